// cHudModeManager: the handler of one HUD mode (0 inventory, 1 minigame, 2 hidden-object, 3 the item
// hidden-object mode), entered and left when the HUD switches between its modes. The base does nothing.
#pragma once

#include "game/game_rooms.h"

namespace Tovik {

class CHUD;

class cHudModeManager {
public:
    static constexpr int kInventoryMode = kHudInventoryMode;
    static constexpr int kMinigameMode = kHudMinigameMode;
    static constexpr int kHiddenObjectMode = kHudHiddenObjectMode;
    static constexpr int kItemHiddenObjectMode = kHudItemHiddenObjectMode;

    explicit cHudModeManager(int type) : m_type(type) {}
    virtual ~cHudModeManager() = default;

    // The argument asks the handler to finish its change at once.
    virtual void Enter(CHUD* /*hud*/, bool /*immediate*/) {}
    virtual void Leave(CHUD* /*hud*/, bool /*immediate*/) {}
    virtual int GetType() const { return m_type; }

private:
    int m_type;
};

} // namespace Tovik
