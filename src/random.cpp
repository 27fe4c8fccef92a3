#include "random.h"

namespace
{
// The classic portable linear congruential generator of the C standard's example.
unsigned long state = 1;
} // namespace

int gameRand()
{
    state = state * 1103515245ul + 12345ul;
    return static_cast<int>((state / 65536ul) % 32768ul);
}

void resetGameRandom()
{
    state = 1;
}
