// The hidden-object actions.
#include "game/hidden_objects/ho_actions.h"

#include "game/hidden_objects/ho_instance.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_binder.h"

namespace Tovik {

bool CResetHoInstancesAction::Execute()
{
    // The owner bounds the reset, so rounds of other maps keep their state; the answer is passed
    // on unchanged.
    return CHOInstance::ResetInstancesOf(GetOwner());
}

TOVIK_IMPLEMENT_CLASS(CResetHoInstancesAction, 0) {}

} // namespace Tovik
