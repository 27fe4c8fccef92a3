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

unsigned long gameRandomState()
{
    return state;
}

void setGameRandomState(unsigned long value)
{
    state = value;
}

float hashedUnit(unsigned int n)
{
    // A 32-bit integer mix: nearby numbers give unrelated values.
    n ^= n >> 16;
    n *= 0x7feb352du;
    n ^= n >> 15;
    n *= 0x846ca68bu;
    n ^= n >> 16;
    return static_cast<float>(n >> 8) / 16777216.0f;
}
