// cInventoryHudModeManager: the HUD's inventory mode, in which the inventory bar is shown; leaving the mode
// hides the bar fully and entering it brings the bar back.
#pragma once

#include "game/hud/hud_mode.h"

namespace Tovik {

class cInventoryHudModeManager : public cHudModeManager {
public:
    cInventoryHudModeManager() : cHudModeManager(kInventoryMode) {}

    // With a current inventory, its bar comes back from full hiding; nothing without one.
    void Enter(CHUD* hud, bool immediate) override;
    // With a current inventory, its bar hides fully; nothing without one.
    void Leave(CHUD* hud, bool immediate) override;
};

} // namespace Tovik
