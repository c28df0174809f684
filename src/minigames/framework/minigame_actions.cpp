// The minigame actions' work and their binding blocks.
#include "minigames/framework/minigame_actions.h"

#include "core/mistake_text.h"
#include "hierarchy/unresolved_references.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/stage_minigame.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "widgets/widget.h"

namespace Tovik {

bool CStartMGAction::Execute()
{
    std::shared_ptr<CBaseMinigame> minigame = m_Minigame.Lock();
    if (!minigame) {
        // The text differs by cause: a null key means the field was never filled in, while a set
        // key that does not lock names an object that is absent or is no minigame, so its key is
        // printed to help find it.
        const std::string what =
            m_Minigame.IsNull()
                ? std::string("names no minigame, so nothing is started; name the minigame object of its map")
                : "names " + m_Minigame.GetKeyText() +
                      ", which is no minigame of a loaded map, so nothing is started; name the minigame "
                      "object "
                      "itself (not the project's node of its map), in a map that is loaded when the action "
                      "runs";
        // The field name passed here is the one the binding block below gives m_Minigame; keep the
        // two the same so the warning points at the right field.
        WarnOfUnresolvedReference(*this, "Minigame", what, GuideSection::kMinigames,
                                  "CStartMGAction::Execute");
        return false;
    }
    // The action reports success once the call is made, whatever StartGame itself decides.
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
    // An unset reference (the null key) names the minigame the action stands in.
    if (m_Minigame.IsNull())
        return CastByClassDescriptor<CBaseMinigame>(FindOwner());
    // Locking alone is not enough: an object can still be held by someone after it has stopped
    // being alive, and such a one counts as gone.
    if (std::shared_ptr<CBaseMinigame> minigame = m_Minigame.Lock(); minigame && minigame->IsAlive())
        return minigame;
    return nullptr;
}

bool CResetMGAction::Execute()
{
    std::shared_ptr<CBaseMinigame> minigame = ResolveMinigame();
    // With an unset reference and an owner that is no minigame, the action fails without a log
    // line; only a set reference that leads nowhere is reported.
    if (!minigame) {
        // A target that is gone resets nothing: not the minigame around the action either.
        if (!m_Minigame.IsNull())
            TOVIK_LOG(this, LOG_WARNING, "CResetMGAction::Execute",
                      "action '%s': minigame %s is gone, nothing is reset", GetName().c_str(),
                      m_Minigame.GetKeyText().c_str());
        return false;
    }
    minigame->Reset();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CResetMGAction, 0)
{
    bind.Field("Minigame", &CResetMGAction::m_Minigame);
}

bool CFinishMinigameAction::ProbeTest()
{
    // The probe only looks the target up and changes nothing, so it may be asked at any time.
    return m_Target.Lock() != nullptr;
}

bool CFinishMinigameAction::Execute()
{
    // A missing target is passed over, and the result is still true, unlike in the start and reset
    // actions.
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
    // False has two sources: no stage minigame to lock, or StartNextStage itself answering false.
    return stages && stages->StartNextStage();
}

TOVIK_IMPLEMENT_CLASS(CStartNextMgStageAction, 0)
{
    bind.Field("Stage minigame", &CStartNextMgStageAction::m_StageMinigame);
}

} // namespace Tovik
