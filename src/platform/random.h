// The engine's one source of random numbers: the C library's process-wide generator, seeded once at
// start-up (tests seed it with srand), so that a seeded run draws the same numbers as the C library would.
#pragma once

namespace Tovik {

// Seeds the generator (the C library's srand).
void SeedRandomNumbers(unsigned seed);

// One draw of the generator (the C library's rand): 0 .. RAND_MAX, which is 2^31 - 1 with glibc.
int RandomNumber();

// One draw kept to 0 .. 32767 (its low 15 bits), for a computation that assumes a generator of that range.
int RandomNumber15();

// A draw from a generator apart from the game's (one a thread, seeded from the system): 0 .. 2^31 - 1. What
// draws it (the pack writer, on the save's job) leaves the game's seeded sequence as it was.
int RandomNumberApart();

// A copy of the generator's whole state, so that a computation that draws numbers only to look ahead (the
// hint search) can leave the sequence exactly where it found it.
struct SRandomState {
    alignas(4) unsigned char words[128] = {};
};
SRandomState SaveRandomState();
void RestoreRandomState(const SRandomState& state);

} // namespace Tovik
