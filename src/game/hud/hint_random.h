// The hint search's random draws: the C library's generator, or while the seeded mode is on a small
// generator of its own from a process-wide seed, so that the automatic play-through makes the same choices
// for the same seed.
#pragma once

namespace Tovik {

// A number in 0 .. n-1 (0 for n <= 0): r mod n, r from the C library's generator (0 .. 32767), or in the
// seeded mode the next value of s <- (s * 32719 + 3) mod 32749.
int HintRandom(int n);

// The process-wide seed, in 0 .. 32767 (a value outside is brought into range by its remainder).
void SetHintRandomSeed(int seed);
int GetHintRandomSeed();

// The seeded mode, and the generator's current value (the seed it started from, advanced by each draw).
void SetHintRandomSeeded(bool on);
bool IsHintRandomSeeded();
int GetHintRandomState();
void SetHintRandomState(int state);

} // namespace Tovik
