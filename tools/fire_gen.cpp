// The gun shot: a short synthesized 16-bit mono PCM WAV file. A sharp crack of
// bright noise, a body of darker noise, a falling low thump for weight, and a
// quiet tail that dies out well before the next shot (one per second).
#include "generators.h"
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
const int kRate = 44100;
const double kLength = 0.6; // seconds

// A fixed-seed generator, so the shot is the same on every run.
class Noise
{
public:
    float next()
    {
        state = state * 1664525u + 22695477u;
        return float(state >> 8) / float(1 << 23) - 1.0f;
    }

private:
    uint32_t state = 0x2545F491u;
};

std::vector<float> synthesize()
{
    const int frames = int(kLength * kRate);
    std::vector<float> out(frames);
    Noise noise;
    float dark = 0, darker = 0, previous = 0;
    double thumpPhase = 0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = double(i) / kRate;
        const float white = noise.next();
        // One-pole low-passes: the body and the tail are noise with the top cut.
        dark += 0.18f * (white - dark);
        darker += 0.05f * (dark - darker);
        const float bright = white - previous; // a first difference tilts towards the highs
        previous = white;

        const double crack = 0.9 * bright * std::exp(-t / 0.006);
        const double body = 2.2 * dark * std::exp(-t / 0.05);
        const double tail = 3.0 * darker * std::exp(-t / 0.16);
        const double thumpFrequency = 45 + 110 * std::exp(-t / 0.03);
        thumpPhase += 2 * irr::core::PI64 * thumpFrequency / kRate;
        const double thump = 0.9 * std::sin(thumpPhase) * std::exp(-t / 0.07);

        const double attack = std::min(1.0, t / 0.0008);
        const double fadeOut = std::min(1.0, (kLength - t) / 0.05);
        // A soft clip keeps the peak punchy instead of letting it overflow.
        out[i] = float(std::tanh(1.6 * (crack + body + tail + thump)) * attack * fadeOut);
    }
    return out;
}
} // namespace

bool generateFireSound(const AssetContext& ctx)
{
    return writeWav(ctx.path(asset::kFireSound), synthesize(), kRate);
}
