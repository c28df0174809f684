// The hint search's random draws and the seeded generator behind the automatic play-through.
#include "game/hud/hint_random.h"

#include "platform/random.h"

namespace Tovik {

namespace {
constexpr int kHintSeedRange = 32768;
constexpr int kHintModulus = 32749;
constexpr int kHintMultiplier = 32719;

struct SHintRandomGlobals {
    // Drawn once, the first time the seed is wanted, unless the shell set it before.
    int seed = -1;
    int state = 0;
    bool seeded = false;
};

SHintRandomGlobals& HintRandomGlobals()
{
    static SHintRandomGlobals globals;
    return globals;
}

int NormalisedHintSeed(int seed)
{
    int s = seed % kHintSeedRange;
    return s < 0 ? s + kHintSeedRange : s;
}
} // namespace

void SetHintRandomSeed(int seed)
{
    HintRandomGlobals().seed = NormalisedHintSeed(seed);
}

int GetHintRandomSeed()
{
    SHintRandomGlobals& globals = HintRandomGlobals();
    if (globals.seed < 0)
        globals.seed = RandomNumber15();
    return globals.seed;
}

void SetHintRandomSeeded(bool on)
{
    SHintRandomGlobals& globals = HintRandomGlobals();
    if (on && !globals.seeded)
        globals.state = GetHintRandomSeed();
    globals.seeded = on;
}

bool IsHintRandomSeeded()
{
    return HintRandomGlobals().seeded;
}

int GetHintRandomState()
{
    return HintRandomGlobals().state;
}

void SetHintRandomState(int state)
{
    HintRandomGlobals().state = NormalisedHintSeed(state);
}

int HintRandom(int n)
{
    if (n <= 0)
        return 0;
    SHintRandomGlobals& globals = HintRandomGlobals();
    int r = 0;
    if (globals.seeded) {
        // Products stay below 2^31: the state is below 32768 and the multiplier below 32768.
        globals.state = (globals.state * kHintMultiplier + 3) % kHintModulus;
        r = globals.state;
    } else {
        r = RandomNumber15();
    }
    return r % n;
}

} // namespace Tovik
