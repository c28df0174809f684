// The check conditions minigame: the per-frame check of its "Conditions" list, the skip that finishes it,
// and its binding block.
#include "minigames/rotating/check_conditions_minigame.h"

#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

namespace Tovik {

namespace CheckConditionsMinigame {
namespace {
const std::string kConditions = "Conditions";
} // namespace
} // namespace CheckConditionsMinigame

CCheckConditionsMinigame::CCheckConditionsMinigame() = default;
CCheckConditionsMinigame::~CCheckConditionsMinigame() = default;

void CCheckConditionsMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (!IsActive() || IsFinished())
        return;
    if (CheckConditions(CheckConditionsMinigame::kConditions, AllConditionsMustHold()))
        FinishGame();
}

void CCheckConditionsMinigame::SolveOnSkip()
{
    // A skip (and the fast-forward, which solves through the skip) must end the game: left to its
    // conditions, it would stay running until the player met them after all.
    FinishGame();
}

TOVIK_IMPLEMENT_CLASS(CCheckConditionsMinigame, 0)
{
    bind.Flag("All conditions must be true", kAllConditionsMustHold)
        .Description("Indicates that all of the conditions must be true to finish the Minigame.");
    bind.Add(MakeEventField("", CheckConditionsMinigame::kConditions), FIELD_EVENT_SLOT)
        .Values(&MakeConditionClassList)
        .Description("When those Conditions are fulfilled, the minigame is solved.");
}

} // namespace Tovik
