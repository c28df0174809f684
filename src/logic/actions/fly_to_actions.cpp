// Straight and sine fly-to actions.
#include "logic/actions/fly_to_actions.h"

#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/object_2d_flight.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

namespace Tovik {

// Execute resolves both objects, takes a flight from the virtual CreateFlight and hands it to the
// target, so the sine variant replaces only the flight object and inherits the rest. The action
// keeps a weak reference to that flight, through which IsMovementUnderWay later tells whether the
// movement still runs. FireMovementEnd goes through the target alone and does not need the flight.
bool CFlyToAction::Execute()
{
    std::shared_ptr<CHierarchyObject2D> target = m_TargetObject2D.Lock();
    if (!target)
        return false;
    std::shared_ptr<CHierarchyObject2D> end = m_EndPositionObject2D.Lock();
    if (!end)
        return false;
    std::shared_ptr<CObject2DFlight> flight = CreateFlight();
    if (!flight)
        return false;
    // The flight is a step of the story: a save taken while it runs keeps the object where it lands, and
    // this action with the landing's events owed.
    flight->KeepEndInSaves();
    // A second run overwrites this reference, so IsMovementUnderWay then answers for the newer
    // flight only.
    m_flight = flight;
    NoteMovementUnderWay();
    target->StartFlight(target->GetWorldPosition(), end->GetWorldPosition(), m_TypeValue, true, m_Type,
                        flight);
    return true;
}

bool CFlyToAction::IsMovementUnderWay() const
{
    std::shared_ptr<CObject2DFlight> flight = m_flight.lock();
    // An expired reference and a flight that no longer runs both give false.
    return flight && flight->IsRunning();
}

void CFlyToAction::FireMovementEnd()
{
    // The target is resolved again because it may have gone since Execute; in that case nothing
    // fires.
    if (std::shared_ptr<CHierarchyObject2D> target = m_TargetObject2D.Lock())
        target->FireFlightFinished();
}

std::shared_ptr<CObject2DFlight> CFlyToAction::CreateFlight()
{
    return std::make_shared<CObject2DFlight>();
}

TOVIK_IMPLEMENT_CLASS(CFlyToAction, 0)
{
    bind.Field("Target Object2D", &CFlyToAction::m_TargetObject2D);
    bind.Field("End Position Object2D", &CFlyToAction::m_EndPositionObject2D);
    bind.Field("Type", &CFlyToAction::m_Type, FIELD_EDITOR_40);
    bind.Field("Type Value", &CFlyToAction::m_TypeValue);
}

std::shared_ptr<CObject2DFlight> CFlyToSinAction::CreateFlight()
{
    return std::make_shared<CObject2DSinFlight>(m_Amplitude, m_Repetitions);
}

TOVIK_IMPLEMENT_CLASS(CFlyToSinAction, 0)
{
    bind.Field("Amplitude", &CFlyToSinAction::m_Amplitude).Step(0.5f).CharParam(2);
    bind.Field("Repetitions", &CFlyToSinAction::m_Repetitions);
}

} // namespace Tovik
