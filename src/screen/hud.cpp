#include "hud.h"

#include <cmath>
#include <cwchar>

using namespace irr;

namespace
{
const float kGaugeRadius = 8.0f;
const int kGaugeX = 450;
const int kGaugeY = 15;
const float kGaugeStep = 0.19634955f; // a sixteenth of a half turn
const double kLongestTime = 1e9;      // seconds; a damaged score file may hold anything
} // namespace

float blendOf(float fade)
{
    // The fade may overshoot 0 or 1 by its last step, by a whole second's worth
    // after a stall; the blend stays within 0..1 so the HUD never slides away.
    const float f = core::clamp(fade, 0.0f, 1.0f);
    return f * f * (3.0f - 2.0f * f);
}

int hudOffset(float s)
{
    return static_cast<int>(s * -50.0f);
}

int gaugePoints(float multiplier, int offset, core::position2d<s32>* points)
{
    const float end = (multiplier - std::floor(multiplier)) * 6.2831855f - 1.5707964f;
    int count = 0;
    points[count++] = core::position2d<s32>(kGaugeX, offset + kGaugeY - 8);
    for (float a = -0.5f * core::PI; a <= end && count < kMaxGaugePoints; a += kGaugeStep)
    {
        points[count++] = core::position2d<s32>(
            kGaugeX + static_cast<s32>(std::cos(a) * kGaugeRadius),
            offset + kGaugeY + static_cast<s32>(std::sin(a) * kGaugeRadius));
    }
    return count;
}

void formatScoreTime(float time, wchar_t* text, int size)
{
    // Round the whole time to seconds first, so 59.6 s reads 1:00 and never 0:60.
    double t = std::fabs(static_cast<double>(time));
    if (!(t < kLongestTime)) // also a time that is not a number
        t = kLongestTime;
    const long long seconds = std::llround(t);
    text[0] = 0;
    std::swprintf(text, static_cast<size_t>(size), L"%lld:%02lld", seconds / 60, seconds % 60);
    text[size - 1] = 0;
}
