// The HUD's mode handlers besides the inventory one: the minigame mode, which brings in the minigame
// controls with the skip button's recharge, and the two hidden-object modes.
#pragma once

#include "game/hud/hud_mode.h"

namespace Tovik {

// Mode 1: the skip button recharging over the minigame's skip time, the controls shown and the hint
// button out of the way; leaving takes the controls out again (at once when asked).
class cMinigameHudModeManager : public cHudModeManager {
public:
    // The recharge bar never starts closer than this to its end when a saved recharge is restored.
    static constexpr float kRestoreMargin = 0.5f;

    cMinigameHudModeManager() : cHudModeManager(kMinigameMode) {}

    void Enter(CHUD* hud, bool immediate) override;
    void Leave(CHUD* hud, bool immediate) override;
};

// Mode 2: the classic hidden-object scene; nothing changes.
class cHOHudModeManager : public cHudModeManager {
public:
    cHOHudModeManager() : cHudModeManager(kHiddenObjectMode) {}
};

// Mode 3: the item hidden-object game; leaving hides the first item hidden-object inventory of the HUD's
// map.
class cIHOSHudModeManager : public cHudModeManager {
public:
    cIHOSHudModeManager() : cHudModeManager(kItemHiddenObjectMode) {}

    void Leave(CHUD* hud, bool immediate) override;
};

} // namespace Tovik
