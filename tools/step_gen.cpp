// Footsteps on grass: four short takes. Each is the heel coming down (a soft,
// low thud and the crunch of flattened grass with a few stalks snapping), then
// the toe rolling off a moment later. The takes differ in their noise, the
// time to the toe, the thud's pitch and the brightness of the crunch.
#include "generators.h"
#include "sound_synth.h"
#include "wav_writer.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
const int kRate = 44100;
const double kLength = 0.22; // seconds
const float kPeak = 0.7f;

struct Take
{
    std::uint32_t seed;
    double toe;    // seconds from heel to toe
    double thud;   // Hz
    double crunch; // centre of the crunch band, Hz
};

const Take kTakes[] = {
    {301, 0.060, 92, 2600},
    {302, 0.072, 104, 3100},
    {303, 0.054, 86, 2300},
    {304, 0.066, 98, 2850},
};

std::vector<float> synthesize(const Take& take)
{
    const int frames = int(kLength * kRate);
    std::vector<float> out(size_t(frames), 0.0f);
    synth::BandPass grass, snaps;
    grass.tune(take.crunch, 1.2, kRate);
    snaps.tune(take.crunch * 1.6, 2.0, kRate);
    synth::LowPass dull(900, kRate);
    double phase = 0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = double(i) / kRate;
        const float noise = synth::white(take.seed, std::uint32_t(i));
        // Grass gives way under the heel, then again, less, under the toe.
        const double press = synth::hit(t, 0.004, 0.035) + 0.55 * synth::hit(t - take.toe, 0.004, 0.03);
        const double crunch = grass(noise) * press;
        // Now and then a stalk snaps: a lone click, brighter than the crunch.
        const bool snap = synth::white(take.seed + 1000, std::uint32_t(i)) > 0.992f;
        const double stalks = snaps(snap ? noise * 6.0f : 0.0f) * synth::hit(t, 0.002, 0.06);
        const double weight = dull(noise) * synth::hit(t, 0.002, 0.02);
        phase += 2 * irr::core::PI64 * take.thud * (1 + 0.5 * std::exp(-t / 0.01)) / kRate;
        const double thud = std::sin(phase) * synth::hit(t, 0.003, 0.025);
        out[size_t(i)] = float(1.4 * crunch + 0.5 * stalks + 1.5 * weight + 0.5 * thud);
    }
    synth::normalise(out, kPeak);
    synth::fadeOut(out, kRate, 0.02);
    return out;
}
} // namespace

bool generateFootsteps(const AssetContext& ctx)
{
    bool written = true;
    for (size_t i = 0; i < sizeof kTakes / sizeof kTakes[0]; ++i)
        written = writeWav(ctx.path(asset::kStepSounds[i]), synthesize(kTakes[i]), kRate) && written;
    return written;
}
