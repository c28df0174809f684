// The engine's random numbers over the C library's rand and srand.
#include "platform/random.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <stdlib.h>

namespace Tovik {

void SeedRandomNumbers(unsigned seed)
{
    std::srand(seed);
}

int RandomNumber()
{
    return std::rand();
}

int RandomNumber15()
{
    return std::rand() & 0x7FFF;
}

int RandomNumberApart()
{
    thread_local std::minstd_rand generator{std::random_device{}()};
    return int(generator() & 0x7FFFFFFF);
}

namespace {
// The C library keeps rand's state in the table random() works on: by default 31 words of the additive
// generator behind one word that records its kind and its position. Switching to another table writes the
// position into that word, so the table then holds the whole state; the engine never gives the generator a
// table of another size.
constexpr size_t kRandomStateBytes = sizeof(SRandomState::words);
alignas(4) char g_randomScratch[kRandomStateBytes];
} // namespace

SRandomState SaveRandomState()
{
    SRandomState state;
    char* live = initstate(1, g_randomScratch, kRandomStateBytes);
    if (!live)
        return state;
    std::memcpy(state.words, live, kRandomStateBytes);
    setstate(live);
    return state;
}

void RestoreRandomState(const SRandomState& state)
{
    char* live = initstate(1, g_randomScratch, kRandomStateBytes);
    if (!live)
        return;
    std::memcpy(live, state.words, kRandomStateBytes);
    setstate(live);
}

} // namespace Tovik
