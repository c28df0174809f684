// The minigame framework's class list, and its answers to the conditions and to the hint search.
#include "minigames/framework/register_framework.h"

#include "game/hud/hint_search.h"
#include "logic/logic_game.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/cipher_slide_field.h"
#include "minigames/framework/hidden_object_minigame.h"
#include "minigames/framework/minigame_actions.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/pathpoint.h"
#include "minigames/framework/stage_minigame.h"

namespace Tovik {

namespace {

// What the framework answers the conditions and the hint search.
class CMinigameServices final : public IHintMinigameQuery, public ILogicMinigames {
public:
    int IsMinigameFinished(const std::shared_ptr<CHierarchyObject>& object) override
    {
        std::shared_ptr<CBaseMinigame> minigame = CastByClassDescriptor<CBaseMinigame>(object);
        return minigame ? int(minigame->IsFinished()) : -1;
    }

    bool IsMinigameInPlay(const std::shared_ptr<CGameObject>& object) override
    {
        // A map may hold several running games of which one is shown (a collection's map): a game put away
        // keeps running but is not the one played, and a hint for it would move a board nobody sees.
        std::shared_ptr<CBaseMinigame> minigame = CastByClassDescriptor<CBaseMinigame>(object);
        return minigame && minigame->IsRunning() && minigame->IsVisibleInTree();
    }

    bool SolveMinigame(const std::shared_ptr<CGameObject>& object) override
    {
        std::shared_ptr<CBaseMinigame> minigame = CastByClassDescriptor<CBaseMinigame>(object);
        if (!minigame || !minigame->IsRunning())
            return false;
        // As the player's skip, but without waiting for the skip time: whatever is held is dropped and
        // every animation ends at once, before and after the minigame's own solve.
        minigame->ReleaseGrabbedObject();
        minigame->FinishFlight();
        minigame->SkipGame();
        minigame->FinishFlight();
        return minigame->IsFinished();
    }

    std::shared_ptr<CGameObject> MinigameLeftToStart(const std::shared_ptr<CHierarchyObject>& action) override
    {
        std::shared_ptr<CStartMGAction> start = CastByClassDescriptor<CStartMGAction>(action);
        std::shared_ptr<CBaseMinigame> minigame = start ? start->m_Minigame.Lock() : nullptr;
        if (!minigame || minigame->IsFinished() || IsMinigameInPlay(minigame))
            return nullptr;
        return minigame;
    }
};

} // namespace

std::span<const MinigameClassGetter> MinigameFrameworkClasses()
{
    // One line a class.
    // clang-format off
    static const MinigameClassGetter classes[] = {
        &CBaseMinigame::GetStaticClass,
        &CMinigameObject::GetStaticClass,
        &CStageMinigame::GetStaticClass,
        &CMultiMinigame::GetStaticClass,
        &CStartMGAction::GetStaticClass,
        &CResetMGAction::GetStaticClass,
        &CFinishMinigameAction::GetStaticClass,
        &CStartNextMgStageAction::GetStaticClass,
        &CPathpoint::GetStaticClass,
        &CHOMinigame::GetStaticClass,
        &CCipherSlideField::GetStaticClass,
    };
    // clang-format on
    return classes;
}

void RegisterMinigameFrameworkClasses()
{
    TouchMinigameClassList(MinigameFrameworkClasses());
}

void InstallMinigameFrameworkServices()
{
    auto answers = std::make_shared<CMinigameServices>();
    InstallLogicMinigames(answers);
    SetHintMinigameQuery(answers);
}

} // namespace Tovik
