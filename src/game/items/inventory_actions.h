// The actions on the inventory bar itself: blocking or releasing it, freezing an auto-hiding bar open or
// shut, and switching its auto hiding. Each does nothing and answers false while no bar is attached.
#pragma once

#include "logic/actions/action_logic.h"

namespace Tovik {

class CBlockInventoryAction : public CActionLogic {
    TOVIK_CLASS(CBlockInventoryAction, CActionLogic)
public:
    // "Block": the bar is blocked by this action and closed; cleared: this action's own block is released.
    bool Execute() override;

    bool m_Block = true;
};

class CFreezeInventoryAction : public CActionLogic {
    TOVIK_CLASS(CFreezeInventoryAction, CActionLogic)
public:
    // Hands "Freeze" and "As Slided in" to the bar, which may ignore the request.
    bool Execute() override;

    bool m_Freeze = false;
    bool m_AsSlidedIn = false;
};

class CSetInventoryAutoHidingAction : public CActionLogic {
    TOVIK_CLASS(CSetInventoryAutoHidingAction, CActionLogic)
public:
    bool Execute() override;

    bool m_EnableAutoHiding = true;
};

} // namespace Tovik
