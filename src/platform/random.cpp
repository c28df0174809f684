// The engine's random numbers over the C library's rand and srand.
#include "platform/random.h"

#include <cstdlib>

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

} // namespace Tovik
