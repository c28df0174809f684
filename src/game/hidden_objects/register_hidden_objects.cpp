// The hidden-object scenes' class list, in registration order, the installation of their services, and the
// hint's reading of the calls of their steps.
#include "game/hidden_objects/register_hidden_objects.h"

#include "game/hidden_objects/ho_actions.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hidden_objects/ho_minigame.h"
#include "game/hidden_objects/ho_relief_minigame.h"
#include "game/hidden_objects/ho_survey.h"
#include "logic/actions/action_logic.h"
#include "logic/actions/call_equivalents.h"
#include "logic/logic_services.h"
#include "reflection/cast.h"

namespace Tovik {

namespace {

// What the hint reads a call of a round's "StartHoGame" and of a thing's "PickItem" as: they equal no action
// of the maps, so each has an action of its own that answers the hint's probe as a step while the call would
// still change something.

// A round started: a step while the round neither runs nor is won.
class CStartRoundEquivalent : public CActionLogic {
public:
    explicit CStartRoundEquivalent(std::weak_ptr<CHOInstance> round) : m_round(std::move(round)) {}
    bool ProbeTest() override
    {
        std::shared_ptr<CHOInstance> round = m_round.lock();
        return round && !round->IsRunning() && !round->IsCompleted(true);
    }

private:
    std::weak_ptr<CHOInstance> m_round;
};

// A thing found: a step while it is not found and its round runs.
class CPickThingEquivalent : public CActionLogic {
public:
    explicit CPickThingEquivalent(std::weak_ptr<CHOItemBase> thing) : m_thing(std::move(thing)) {}
    bool ProbeTest() override
    {
        std::shared_ptr<CHOItemBase> thing = m_thing.lock();
        std::shared_ptr<CHOInstance> round = thing ? thing->GetInstance() : nullptr;
        return round && !thing->IsFound() && round->IsActive();
    }

private:
    std::weak_ptr<CHOItemBase> m_thing;
};

std::shared_ptr<CActionLogic> MakeStartRound(const std::shared_ptr<CHierarchyObject>& object)
{
    std::shared_ptr<CHOInstance> round = CastByClass<CHOInstance>(object);
    return round ? std::make_shared<CStartRoundEquivalent>(round) : nullptr;
}

std::shared_ptr<CActionLogic> MakePickThing(const std::shared_ptr<CHierarchyObject>& object)
{
    std::shared_ptr<CHOItemBase> thing = CastByClass<CHOItemBase>(object);
    return thing ? std::make_shared<CPickThingEquivalent>(thing) : nullptr;
}

} // namespace

void RegisterHiddenObjectClasses()
{
    CHOItemBase::GetStaticClass();
    CHOItem::GetStaticClass();
    CFrogItem::GetStaticClass();
    CFrogElement::GetStaticClass();
    CHOInstance::GetStaticClass();
    CHOInventory::GetStaticClass();
    CHOSurvey::GetStaticClass();
    CHoMinigameConfig::GetStaticClass();
    CHoMinigameBase::GetStaticClass();
    CHoMinigameBackground::GetStaticClass();
    CHOReliefMinigameConfig::GetStaticClass();
    CHOReliefMinigame::GetStaticClass();
    CResetHoInstancesAction::GetStaticClass();
    InstallHiddenObjectServices();
    RegisterCallEquivalent(CHOInstance::GetStaticClass(), "StartHoGame", &MakeStartRound);
    RegisterCallEquivalent(CHOItemBase::GetStaticClass(), "PickItem", &MakePickThing);
}

} // namespace Tovik
