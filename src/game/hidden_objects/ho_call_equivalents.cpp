// What the hint reads a call of a hidden-object round's or thing's step as: a round's "StartHoGame" and a
// thing's "PickItem" equal no action of the maps, so each has an action of its own here that answers the
// hint's probe as a step while the call would still change something.
#include "game/hidden_objects/ho_call_equivalents.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_item.h"
#include "logic/actions/action_logic.h"
#include "logic/actions/call_equivalents.h"
#include "reflection/cast.h"

namespace Tovik {

namespace {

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

void RegisterHiddenObjectCallEquivalents()
{
    RegisterCallEquivalent(CHOInstance::GetStaticClass(), "StartHoGame", &MakeStartRound);
    RegisterCallEquivalent(CHOItemBase::GetStaticClass(), "PickItem", &MakePickThing);
}

} // namespace Tovik
