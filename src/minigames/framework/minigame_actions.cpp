// The minigame actions' work and their binding blocks.
#include "minigames/framework/minigame_actions.h"

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/stage_minigame.h"
#include "reflection/class_binder.h"
#include "widgets/widget.h"

namespace Tovik {

bool CStartMGAction::Execute()
{
    std::shared_ptr<CBaseMinigame> minigame = m_Minigame.Lock();
    if (!minigame)
        return false;
    minigame->StartGame();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CStartMGAction, 0)
{
    bind.Field("Minigame", &CStartMGAction::m_Minigame)
        .Description("Select a Minigame to be started by this action.");
}

std::shared_ptr<CBaseMinigame> CResetMGAction::ResolveMinigame()
{
    // A reference that names no live minigame counts as unset: the owner is the target then.
    if (std::shared_ptr<CBaseMinigame> minigame = m_Minigame.Lock(); minigame && minigame->IsAlive())
        return minigame;
    return CastByClassDescriptor<CBaseMinigame>(FindOwner());
}

bool CResetMGAction::Execute()
{
    std::shared_ptr<CBaseMinigame> minigame = ResolveMinigame();
    if (!minigame)
        return false;
    minigame->Reset();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CResetMGAction, 0)
{
    bind.Field("Minigame", &CResetMGAction::m_Minigame);
}

bool CFinishMinigameAction::ProbeTest()
{
    return m_Target.Lock() != nullptr;
}

bool CFinishMinigameAction::Execute()
{
    if (std::shared_ptr<CBaseMinigame> minigame = m_Target.Lock())
        minigame->FinishGame();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CFinishMinigameAction, 0)
{
    bind.Field("Target", &CFinishMinigameAction::m_Target);
}

bool CStartNextMgStageAction::ProbeTest()
{
    return m_StageMinigame.Lock() != nullptr;
}

bool CStartNextMgStageAction::Execute()
{
    std::shared_ptr<CStageMinigame> stages = m_StageMinigame.Lock();
    return stages && stages->StartNextStage();
}

TOVIK_IMPLEMENT_CLASS(CStartNextMgStageAction, 0)
{
    bind.Field("Stage minigame", &CStartNextMgStageAction::m_StageMinigame);
}

} // namespace Tovik
