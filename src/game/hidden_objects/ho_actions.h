// The action on hidden-object instances: resetting every instance of the action's own map.
#pragma once

#include "logic/actions/action_logic.h"

namespace Tovik {

class CResetHoInstancesAction : public CActionLogic {
    TOVIK_CLASS(CResetHoInstancesAction, CActionLogic)
public:
    // True when the map holds at least one instance (each reset, or marked for a reset while it runs).
    bool Execute() override;
};

} // namespace Tovik
