// What a hit sounds like. A Vumo's death: a short cry, a voice whose pitch
// breaks downwards through a closing "aw" to "oo", over the thud of its body
// going down. A head shot lays a bright, ringing crack over it. A shot into the
// ground: a dull thump of earth and a patter of falling dirt.
#include "generators.h"
#include "sound_synth.h"
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
const int kRate = 44100;
const double kTwoPi = 2 * irr::core::PI64;

std::vector<float> silence(double seconds)
{
    return std::vector<float>(size_t(seconds * kRate), 0.0f);
}

std::vector<float> deathCry()
{
    std::vector<float> out = silence(0.6);
    const double cryLength = 0.42;
    const int harmonics = 12;
    synth::BandPass mouth, throat;
    synth::LowPass body(300, kRate);
    double voicePhase = 0, thudPhase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / kRate;
        // The voice: a buzz of harmonics falling from 380 Hz towards 170 Hz,
        // with a growl, shaped by two formants that close as it falls.
        const double growl = 1 + 0.04 * std::sin(kTwoPi * 28 * t);
        const double pitch = (170 + 210 * std::exp(-t / 0.15)) * growl;
        voicePhase += kTwoPi * pitch / kRate;
        double buzz = 0;
        for (int k = 1; k <= harmonics; ++k)
            buzz += std::sin(k * voicePhase) / k;
        const double closing = std::min(1.0, t / cryLength);
        mouth.tune(750 - 300 * closing, 5, kRate);
        throat.tune(1250 - 350 * closing, 6, kRate);
        const double voiced = mouth(float(buzz)) + 0.6 * throat(float(buzz));
        const double cryLevel = t < cryLength ? synth::hit(t, 0.015, 0.22) : 0.0;
        const double tail = t < cryLength ? 1.0 : std::max(0.0, 1 - (t - cryLength) / 0.03);

        // The body hits the ground a moment into the cry.
        const double fall = t - 0.09;
        thudPhase += fall > 0 ? kTwoPi * (40 + 30 * std::exp(-fall / 0.02)) / kRate : 0;
        const double thud = std::sin(thudPhase) * synth::hit(fall, 0.002, 0.09);
        const double dust = body(synth::white(401, std::uint32_t(i))) * synth::hit(fall, 0.001, 0.03);

        out[i] = float(voiced * cryLevel * tail + 0.8 * thud + 2.0 * dust);
    }
    synth::normalise(out, 0.85f);
    synth::fadeOut(out, kRate, 0.03);
    return out;
}

std::vector<float> headShotCrack()
{
    std::vector<float> out = silence(0.3);
    // Inharmonic partials ring like struck bone or a helmet; each dies sooner
    // than the one below it.
    const double partials[][3] = {{2450, 1.0, 0.09}, {3980, 0.7, 0.06}, {5630, 0.5, 0.045},
                                  {7100, 0.3, 0.03}};
    float previous = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / kRate;
        const float noise = synth::white(501, std::uint32_t(i));
        const double click = (noise - previous) * std::exp(-t / 0.002);
        previous = noise;
        double ring = 0;
        for (const auto& p : partials)
            ring += p[1] * std::sin(kTwoPi * p[0] * t) * synth::hit(t, 0.0005, p[2]);
        out[i] = float(click + 0.6 * ring);
    }
    synth::normalise(out, 0.7f);
    synth::fadeOut(out, kRate, 0.02);
    return out;
}

std::vector<float> groundThump()
{
    std::vector<float> out = silence(0.3);
    synth::LowPass earth(700, kRate), earthier(700, kRate), dirt(2000, kRate);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / kRate;
        const float noise = synth::white(601, std::uint32_t(i));
        const double thudLevel = synth::hit(t, 0.001, 0.04);
        const double clod = earthier(earth(noise)) * thudLevel;
        phase += kTwoPi * (50 + 30 * std::exp(-t / 0.015)) / kRate;
        const double thump = std::sin(phase) * synth::hit(t, 0.001, 0.05);
        // Crumbs falling back: sparse small clicks after the impact.
        const bool crumb = t > 0.05 && synth::white(602, std::uint32_t(i)) > 0.996f;
        const double patter = dirt(crumb ? noise * 8.0f : 0.0f) * std::exp(-t / 0.12);
        out[i] = float(3.0 * clod + 0.7 * thump + patter);
    }
    synth::normalise(out, 0.6f);
    synth::fadeOut(out, kRate, 0.02);
    return out;
}
} // namespace

bool generateHitSounds(const AssetContext& ctx)
{
    const bool death = writeWav(ctx.path(asset::kVumoDeathSound), deathCry(), kRate);
    const bool head = writeWav(ctx.path(asset::kHeadShotSound), headShotCrack(), kRate);
    const bool ground = writeWav(ctx.path(asset::kGroundHitSound), groundThump(), kRate);
    return death && head && ground;
}
