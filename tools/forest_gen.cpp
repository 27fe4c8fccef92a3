// The forest's own sound: wind in the pines rising and falling in gusts, and
// now and then a bird, as one seamless loop. Everything in it repeats with the
// loop's length: the noise is a fixed stretch played round and round, the gusts
// are waves that fit the loop a whole number of times, and the filters run
// once round before the recorded pass, so the loop's end flows into its start
// just as any sample flows into the next.
#include "generators.h"
#include "sound_synth.h"
#include "wav_writer.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
const int kRate = 22050; // the wind has little above 5 kHz, nor do the birds
const int kFrames = 8 * kRate;
const double kLength = double(kFrames) / kRate;
const double kTwoPi = 2 * irr::core::PI64;
const float kPeak = 0.8f;
const float kBirdLevel = 0.7f; // against the wind's root mean square

// The gusts, about 0.45 to 1: waves of 2 and 3 cycles a loop.
double gust(double t)
{
    return 0.72 + 0.17 * std::sin(kTwoPi * 2 * t / kLength + 0.7) +
           0.11 * std::sin(kTwoPi * 3 * t / kLength + 2.1);
}

std::vector<float> wind()
{
    std::vector<float> out(kFrames);
    synth::LowPass rush(250, kRate), rushier(250, kRate);
    synth::BandPass hiss, needles;
    needles.tune(3000, 0.8, kRate);
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int i = 0; i < kFrames; ++i)
        {
            const double t = double(i) / kRate;
            const double g = gust(t);
            const float noise = synth::white(701, std::uint32_t(i));
            // The needles hiss higher and brighter as the wind grows.
            hiss.tune(700 + 1000 * (g - 0.45), 0.7, kRate);
            const double sigh = hiss(noise);
            const double roar = rushier(rush(noise)) * 1.5;
            const double rustle = needles(noise) * 0.3 * g;
            out[size_t(i)] = float((sigh + roar + rustle) * g);
        }
    }
    return out;
}

// One chirp: a quick sweep between two pitches under a smooth swell.
void chirp(std::vector<float>& out, double start, double length, double from, double to,
           float level)
{
    double phase = 0;
    const int first = int(start * kRate), frames = int(length * kRate);
    for (int i = 0; i < frames; ++i)
    {
        const double u = double(i) / frames;
        phase += kTwoPi * (from + (to - from) * u) / kRate;
        const double swell = std::sin(irr::core::PI64 * u);
        out[size_t(first + i)] += level * float(std::sin(phase) * swell * swell);
    }
}

// Two calls, well inside the loop: three rising chirps, and later a falling
// trill of five.
void birds(std::vector<float>& out, float level)
{
    for (int k = 0; k < 3; ++k)
        chirp(out, 1.9 + 0.16 * k, 0.08, 3600 + 150 * k, 4500 + 150 * k, level);
    for (int k = 0; k < 5; ++k)
        chirp(out, 5.3 + 0.09 * k, 0.06, 4700 - 120 * k, 3400 - 120 * k, 0.8f * level);
}
} // namespace

bool generateForestSound(const AssetContext& ctx)
{
    std::vector<float> out = wind();
    double energy = 0;
    for (float s : out)
        energy += double(s) * s;
    birds(out, kBirdLevel * float(std::sqrt(energy / kFrames)));
    synth::normalise(out, kPeak);
    return writeWav(ctx.path(asset::kForestSound), out, kRate);
}
