// The named random draws of the boards.
#include "game/board_kit/board_random.h"

#include "platform/random.h"

namespace Tovik {

// Reduces fresh seeded draws to a fraction or an index below a count; the number of draws a call
// takes shifts the results of later calls.
float BoardRandomFraction()
{
    const int k = RandomNumber15();
    return float(k % 10000) / 10000.0f;
}

int BoardRandomIndex(int count)
{
    if (count <= 0)
        return 0;
    const int index = int(float(count) * BoardRandomFraction());
    return index < count ? index : count - 1;
}

int BoardRandomRemainder(int count)
{
    if (count <= 0)
        return 0;
    return RandomNumber15() % count;
}

size_t PairSwapDraw(size_t count)
{
    // Drawn before the count is tested, so the second draw for the last two entries of
    // PairSwapShuffle, with count 0, still uses up one number.
    const int k = RandomNumber15() % 10000;
    const size_t index = size_t(float(count) * float(k) / 10000.0f);
    return count == 0 ? 0 : (index < count ? index : count - 1);
}

} // namespace Tovik
