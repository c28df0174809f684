// CCheckConditionsMinigame: a minigame that finishes itself in the first frame, while it is active, in which
// the conditions filed under its "Conditions" list hold (all of them, or any one).
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"

#include <cstdint>

namespace Tovik {

class CCheckConditionsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CCheckConditionsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The bit of the object word behind "All conditions must be true".
    static constexpr uint32_t kAllConditionsMustHold = 0x20000000;

    CCheckConditionsMinigame();
    ~CCheckConditionsMinigame() override;

    // Evaluates the conditions every frame while active and finishes when they hold.
    void Update(float dt) override;
    // The skip finishes the game, whatever its conditions say.
    void SolveOnSkip() override;
    // Nothing to start again: the conditions decide.
    void Reset() override {}

    bool AllConditionsMustHold() const { return (GetObjectWord() & kAllConditionsMustHold) != 0; }
};

} // namespace Tovik
