// The hierarchy folder's registration.
#include "hierarchy/register_hierarchy.h"

#include "gfx/gfx_object.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"

namespace Tovik {

void RegisterHierarchyClasses()
{
    RegisterHierarchyObjectClasses();
    RegisterHierarchyObject2DClass();
    // A drawable's owner is a hierarchy object; its world matrix is the one the object's class computes.
    SetOwnerWorldMatrixService([](CHierarchyObject& owner) -> matrix4 { return owner.GetWorldMatrix(); });
    SetOwnerWakeService([](CHierarchyObject& owner) { owner.WakeInUpdate(); });
}

} // namespace Tovik
