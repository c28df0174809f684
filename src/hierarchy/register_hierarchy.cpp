// The hierarchy folder's registration.
#include "hierarchy/register_hierarchy.h"

#include "gfx/gfx_object.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_services.h"

namespace Tovik {

void RegisterHierarchyClasses()
{
    RegisterHierarchyObjectClasses();
    RegisterHierarchyObject2DClass();
    // A drawable's owner is a hierarchy object; its world matrix is the one the object's class computes.
    SetOwnerWorldMatrixService([](CHierarchyObject& owner) -> matrix4 { return owner.GetWorldMatrix(); });

    SHierarchyServices& services = GetHierarchyServices();
    // The world position of a 2D object, which CHierarchy::Reparent keeps when asked and the console
    // prints; other objects have none.
    services.getWorldPosition = [](const std::shared_ptr<CHierarchyObject>& object, vec2& out) {
        auto object2D = CastByClassDescriptor<CHierarchyObject2D>(object);
        if (!object2D)
            return false;
        out = object2D->GetWorldPosition();
        return true;
    };
    services.setWorldPosition = [](const std::shared_ptr<CHierarchyObject>& object, const vec2& position) {
        if (auto object2D = CastByClassDescriptor<CHierarchyObject2D>(object))
            object2D->SetWorldPosition(position);
    };
}

} // namespace Tovik
