/*
 * Turns hashed noise into shaped sound: the filters take one sample per call and keep state
 * between calls, so each signal needs its own filter, fed in order.
 */
#include "sound_synth.h"

#include "noise.h"

#include <irrlicht.h>

#include <algorithm>
#include <cmath>

namespace synth
{
float white(std::uint32_t seed, std::uint32_t index)
{
    return 2.0f * noise::hashPair(seed, index) - 1.0f;
}

LowPass::LowPass(double cutoff, int rate)
    : share(float(1.0 - std::exp(-2.0 * irr::core::PI64 * cutoff / rate)))
{
}

float LowPass::operator()(float in)
{
    out += share * (in - out);
    return out;
}

void BandPass::tune(double centre, double q, int rate)
{
    f = float(2.0 * std::sin(irr::core::PI64 * centre / rate));
    damping = float(1.0 / q);
}

float BandPass::operator()(float in)
{
    // Uses the band value of the previous call; the new low then feeds high, so the order of these
    // updates matters.
    low += f * band;
    const float high = in - low - damping * band;
    band += f * high;
    return band;
}

double hit(double t, double attack, double decay)
{
    if (t < 0)
        return 0;
    // The decay already runs during the attack, so the peak stays below 1: attack 0.01 and decay
    // 0.1 give about 0.90.
    return std::min(1.0, t / attack) * std::exp(-t / decay);
}

void normalise(std::vector<float>& samples, float peak)
{
    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // Silence stays as it is, avoiding a division by zero.
    if (loudest > 0)
        for (float& s : samples)
            s *= peak / loudest;
}

void fadeOut(std::vector<float>& samples, int rate, double seconds)
{
    // A fade longer than the sound covers all of it; the last sample (i = 0) becomes exactly 0.
    const size_t frames = std::min(samples.size(), size_t(seconds * rate));
    for (size_t i = 0; i < frames; ++i)
        samples[samples.size() - 1 - i] *= float(i) / float(frames);
}
} // namespace synth
