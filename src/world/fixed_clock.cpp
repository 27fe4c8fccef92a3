#include "fixed_clock.h"

namespace
{
// A frame time given as a float (1/60 s, say) is off by a nanosecond or so;
// frames that add up to a whole step must still make it.
const double kSlack = 1e-7;
} // namespace

int FixedClock::advance(float frameSeconds)
{
    if (frameSeconds > 0.0f)
        owed += frameSeconds;
    int steps = 0;
    while (owed + kSlack >= kStep && steps < kMaxStepsPerFrame)
    {
        owed -= kStep;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame && owed > kStep)
        owed = 0.0;
    return steps;
}
