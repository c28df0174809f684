// The actions through which the story drives minigames: start one, reset one, finish one, and start the
// next stage of a stage minigame.
#pragma once

#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CBaseMinigame;
class CStageMinigame;

class CStartMGAction : public CActionLogic {
    TOVIK_CLASS(CStartMGAction, CActionLogic)
public:
    // Starts the minigame; false when "Minigame" does not resolve.
    bool Execute() override;

    reference_ptr<CBaseMinigame> m_Minigame;
};

class CResetMGAction : public CActionLogic {
    TOVIK_CLASS(CResetMGAction, CActionLogic)
public:
    // Resets the minigame "Minigame" names, or (unset or gone) the action's owner when that is a minigame;
    // false when neither is one.
    bool Execute() override;
    std::shared_ptr<CBaseMinigame> ResolveMinigame();

    reference_ptr<CBaseMinigame> m_Minigame;
};

class CFinishMinigameAction : public CActionLogic {
    TOVIK_CLASS(CFinishMinigameAction, CActionLogic)
public:
    // A reachable target counts as something the player can do.
    bool ProbeTest() override;
    // Finishes the minigame; true also without a target.
    bool Execute() override;

    reference_ptr<CBaseMinigame> m_Target;
};

class CStartNextMgStageAction : public CActionLogic {
    TOVIK_CLASS(CStartNextMgStageAction, CActionLogic)
public:
    bool ProbeTest() override;
    // The stage minigame's StartNextStage; false without one.
    bool Execute() override;

    reference_ptr<CStageMinigame> m_StageMinigame;
};

} // namespace Tovik
