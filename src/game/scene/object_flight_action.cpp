// The straight-line mover: its start from the target's place, the delay, the constant-speed step towards a
// fixed or moving destination, and the finish, stop and self-deletion.
#include "game/scene/object_flight_action.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

#include <algorithm>

namespace Tovik {

// Carries one 2D object in a straight line to a point or to another object. Start records the
// target's place and arms the delay, and each Update then counts the delay down or moves
// m_SavedPos one step and writes it to the target. Arrival, a lost target or a call from outside
// ends in Finish, while Stop only drops m_Flying. That flag gates the whole flow, and PlaceOf and
// PutAt keep reads and writes in the same frame of coordinates.
CObjectFlightAction::CObjectFlightAction() = default;
CObjectFlightAction::~CObjectFlightAction() = default;

vec2 CObjectFlightAction::PlaceOf(CHierarchyObject2D& object) const
{
    return m_AbsoluteMode ? object.GetWorldPosition() : object.GetPosition();
}

void CObjectFlightAction::PutAt(CHierarchyObject2D& object, const vec2& place) const
{
    if (m_AbsoluteMode)
        object.SetWorldPosition(place);
    else
        object.SetPosition(place);
}

void CObjectFlightAction::RefreshDestination()
{
    // A resolved object overwrites m_DestinationPos, so a point set by hand lasts only while there
    // is no such object. If the object disappears in mid-flight, its last place read here stays
    // the goal.
    if (std::shared_ptr<CHierarchyObject2D> destination = m_DestinationObject.Lock())
        m_DestinationPos = PlaceOf(*destination);
}

bool CObjectFlightAction::IsInFlight(float& remaining) const
{
    if (m_Flying) {
        const vec2 goal{m_DestinationPos.x + m_DestinationShift.x, m_DestinationPos.y + m_DestinationShift.y};
        const float way = vec2{goal.x - m_SavedPos.x, goal.y - m_SavedPos.y}.Length();
        // With 200 units left at speed 100 and 0.5 s of delay this gives 2.5 s. A speed of zero or
        // less adds no travel time, which also avoids dividing by zero.
        remaining = std::max(m_delayLeft, 0.0f) + (m_FlightSpeed > 0.0f ? way / m_FlightSpeed : 0.0f);
        return true;
    }
    return CHierarchyObject::IsInFlight(remaining);
}

void CObjectFlightAction::FinishFlight()
{
    if (m_Flying)
        Finish();
}

void CObjectFlightAction::Update(float dt)
{
    // The base update or the trigger in Finish may drop the last outside reference, so this one
    // keeps the object alive until the method returns.
    std::shared_ptr<CRttiClass> keep = GetSelf();
    CHierarchyObject::Update(dt);
    if (!m_Flying)
        return;
    m_delayLeft -= dt;
    // The frame that uses up the delay moves by its full dt: with a delay of 0.5 and frames of 0.2
    // s, the third frame leaves -0.1 and takes a whole step.
    if (m_delayLeft > 0.0f)
        return;
    const float step = dt * m_FlightSpeed;
    std::shared_ptr<CHierarchyObject2D> target = m_TargetObject.Lock();
    if (!target) {
        // With the target gone there is nothing to place, but "OnFinished" is still raised.
        Finish();
        return;
    }
    RefreshDestination();
    const vec2 delta{m_DestinationPos.x + m_DestinationShift.x - m_SavedPos.x,
                     m_DestinationPos.y + m_DestinationShift.y - m_SavedPos.y};
    const float way = delta.Length();
    // A target already on its destination has no direction to move in: it has arrived.
    if (step > way || !(way > 0.0f)) {
        Finish();
        return;
    }
    // The step is no longer than the way here, so k never exceeds 1: a step of 10 on a way of 40
    // covers a quarter of delta. An exact fit lands on the goal and finishes in the next update.
    const float k = step / way;
    m_SavedPos = {m_SavedPos.x + delta.x * k, m_SavedPos.y + delta.y * k};
    PutAt(*target, m_SavedPos);
}

void CObjectFlightAction::Stop()
{
    m_Flying = false;
}

void CObjectFlightAction::KillSelf()
{
    if (std::shared_ptr<CHierarchy> owner = GetOwner())
        owner->DeleteObject(GetSelfObject());
}

void CObjectFlightAction::Start(bool run)
{
    if (!run)
        return;
    std::shared_ptr<CHierarchyObject2D> target = m_TargetObject.Lock();
    if (!target)
        return;
    // Starting again in mid-flight restarts from the target's present place with the full delay.
    m_SavedPos = PlaceOf(*target);
    m_Flying = true;
    m_delayLeft = m_Delay;
}

void CObjectFlightAction::SetTarget(const std::shared_ptr<CHierarchyObject2D>& target)
{
    m_TargetObject = target;
}

void CObjectFlightAction::SetDestinationObject(const std::shared_ptr<CHierarchyObject2D>& destination)
{
    m_DestinationObject = destination;
}

void CObjectFlightAction::Finish()
{
    if (!m_Flying)
        return;
    std::shared_ptr<CRttiClass> keep = GetSelf();
    if (std::shared_ptr<CHierarchyObject2D> target = m_TargetObject.Lock()) {
        RefreshDestination();
        m_SavedPos = {m_DestinationPos.x + m_DestinationShift.x, m_DestinationPos.y + m_DestinationShift.y};
        PutAt(*target, m_SavedPos);
    }
    // Cleared before the trigger, so a handler that calls Finish again returns at once and one
    // that calls Start keeps its new move.
    m_Flying = false;
    FireTrigger("OnFinished");
    if (m_DestroyOnFinish)
        KillSelf();
}

TOVIK_IMPLEMENT_CLASS(CObjectFlightAction, 0)
{
    bind.Field("Target Object", &CObjectFlightAction::m_TargetObject);
    bind.Field("Destination Object", &CObjectFlightAction::m_DestinationObject);
    bind.Field("Destination Pos", &CObjectFlightAction::m_DestinationPos);
    bind.Field("Destination Shift", &CObjectFlightAction::m_DestinationShift);
    bind.Field("Destroy on finish", &CObjectFlightAction::m_DestroyOnFinish);
    bind.Field("Flight Speed", &CObjectFlightAction::m_FlightSpeed);
    bind.Field("Delay", &CObjectFlightAction::m_Delay);
    bind.Field("Absolute mode", &CObjectFlightAction::m_AbsoluteMode);
    bind.Field("m_Flying", &CObjectFlightAction::m_Flying, FIELD_EDITOR_1);
    bind.Field("m_SavedPos", &CObjectFlightAction::m_SavedPos, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("Stop", &CObjectFlightAction::Stop, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("KillSelf", &CObjectFlightAction::KillSelf));
    bind.Function(MakeFunctionDef("Finish", &CObjectFlightAction::Finish, FUNCTION_STORY_STEP));
    bind.Event(MakeTriggerDef<void()>("OnFinished"));
}

} // namespace Tovik
