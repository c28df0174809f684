// CFastForwardAction: lets the game play itself along the hints until its own "Stop Conditions" hold.
#pragma once

#include "logic/actions/action_logic.h"

namespace Tovik {

class CFastForwardAction : public CActionLogic {
    TOVIK_CLASS(CFastForwardAction, CActionLogic)
public:
    // Starts the project's fast-forward with this action as its stop target (firing again while it runs
    // replaces the target and the with-resources choice); false without a project.
    bool Execute() override;
    // Every condition of "Stop Conditions" passes; an empty list passes at once.
    bool StopConditionsHold();

    bool m_WithResources = false;
};

} // namespace Tovik
