#pragma once
// The building blocks of the generated sound effects: noise that is the same
// on every run, simple filters and the shaping of a finished sound.
#include <cstdint>
#include <vector>

namespace synth
{
// White noise in -1..1 for a seed and a sample index.
float white(std::uint32_t seed, std::uint32_t index);

// A one-pole low-pass filter.
class LowPass
{
public:
    LowPass(double cutoff, int rate); // cutoff in Hz
    float operator()(float in);

private:
    float share;
    float out = 0;
};

// A state-variable band-pass filter that may be retuned at every sample.
class BandPass
{
public:
    void tune(double centre, double q, int rate); // centre in Hz
    float operator()(float in);

private:
    float f = 0, damping = 1;
    float low = 0, band = 0;
};

// Rises linearly over `attack` seconds, then decays with time constant `decay`;
// 0 before t = 0.
double hit(double t, double attack, double decay);

// Scales the samples so that the loudest one reaches `peak`.
void normalise(std::vector<float>& samples, float peak);
// Fades the last `seconds` out to silence, so the sound ends without a click.
void fadeOut(std::vector<float>& samples, int rate, double seconds);
} // namespace synth
