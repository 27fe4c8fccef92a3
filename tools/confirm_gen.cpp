// The hit confirmation: what the player hears at the ears when a shot kills,
// however far off the Vumo fell. A short bright tick, two inharmonic partials
// high above the shot's body, so the shot does not cover it; a head shot adds a
// second, higher tick that rings a little longer ("ti-ding"). Each waits a few
// milliseconds in its file: the shot's crack masks whatever starts with it.
#include "generators.h"
#include "sound_synth.h"
#include "wav_writer.h"

#include <cmath>
#include <vector>

namespace
{
const int kRate = 44100;
const double kTwoPi = 2 * irr::core::PI64;
const double kLead = 0.03;   // seconds of silence before the tick
const double kSecond = 0.05; // the head shot's second tick, after the first

struct Tick
{
    double start;    // seconds into the file
    double low;      // Hz; the upper partial sits at 1.5 times it
    double decay;    // seconds
    double level;
};

std::vector<float> ticks(const std::vector<Tick>& parts, double seconds)
{
    std::vector<float> out(size_t(seconds * kRate), 0.0f);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / kRate;
        double sum = 0;
        for (const Tick& tick : parts)
        {
            const double at = t - tick.start;
            const double level = tick.level * synth::hit(at, 0.001, tick.decay);
            sum += level * (std::sin(kTwoPi * tick.low * at) + 0.6 * std::sin(kTwoPi * 1.5 * tick.low * at));
        }
        out[i] = float(sum);
    }
    synth::normalise(out, 0.8f);
    synth::fadeOut(out, kRate, 0.02);
    return out;
}
} // namespace

bool generateConfirmSounds(const AssetContext& ctx)
{
    const std::vector<float> kill = ticks({{kLead, 1900, 0.03, 1.0}}, 0.16);
    const std::vector<float> head =
        ticks({{kLead, 1900, 0.03, 0.8}, {kLead + kSecond, 2850, 0.06, 1.0}}, 0.26);
    const bool a = writeWav(ctx.path(asset::kKillConfirmSound), kill, kRate);
    const bool b = writeWav(ctx.path(asset::kHeadShotConfirmSound), head, kRate);
    return a && b;
}
