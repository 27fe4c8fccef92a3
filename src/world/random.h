#pragma once
// The game's one random sequence: integers from 0 to 32767, the same sequence
// on every run because nothing seeds it. The forest, the tree seeds and the
// Vumos' wandering all draw from it in turn.

const int kRandomMax = 32767;

int gameRand();

// Starts the sequence over; for tests that compare two runs in one process.
void resetGameRandom();

// Where the sequence stands: a game starts from it, and a replay of the game
// puts it back there.
unsigned long gameRandomState();
void setGameRandomState(unsigned long state);

// A value in 0..1 that a number always maps to: variation (a step's pitch, a
// clone's voice) that must not draw from the sequence, which would change
// where every Vumo wanders.
float hashedUnit(unsigned int n);
