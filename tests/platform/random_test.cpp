// The engine's random numbers draw from the C library's generator: the same seed gives the same numbers,
// whether it was planted by SeedRandomNumbers or by srand.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Tovik;

namespace {

std::vector<int> LibraryDraws(unsigned seed, int count)
{
    std::srand(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(std::rand());
    return draws;
}

} // namespace

TEST(RandomNumbers, SameSeedGivesTheCLibrarysNumbers)
{
    for (const unsigned seed : {0u, 1u, 7u, 20u, 32767u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        const std::vector<int> expected = LibraryDraws(seed, 64);

        SeedRandomNumbers(seed);
        std::vector<int> full;
        for (int i = 0; i < 64; ++i)
            full.push_back(RandomNumber());
        EXPECT_EQ(full, expected);

        // A test seeds with srand; the engine draws the same sequence after it.
        std::srand(seed);
        for (int i = 0; i < 64; ++i) {
            const int low = RandomNumber15();
            EXPECT_GE(low, 0);
            EXPECT_LE(low, 32767);
            EXPECT_EQ(low, expected[size_t(i)] & 0x7FFF) << "draw " << i;
        }
    }
}
