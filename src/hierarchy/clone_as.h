// CloneAs: a copy of an object with its whole subtree, made by the object's own map under a new parent and
// handed back as a T.
#pragma once

#include "hierarchy/hierarchy.h"
#include "platform/log.h"
#include "reflection/cast.h"

#include <memory>

namespace Tovik {

// The copy as a T; empty when the source or the parent is empty, when the source belongs to no map (logged:
// nothing can clone it), or when the copy is no T (the copy then stays where the map put it).
template <class T, class U, class P>
std::shared_ptr<T> CloneAs(std::shared_ptr<U> object, std::shared_ptr<P> parent)
{
    if (!object || !parent)
        return nullptr;
    auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(object->GetHierarchy());
    if (!hierarchy) {
        TOVIK_LOG(object.get(), LOG_ERROR, "CloneAs", "'%s' belongs to no map and cannot be cloned",
                  object->GetName().c_str());
        return nullptr;
    }
    return CastByClass<T>(hierarchy->Clone(object, parent));
}

} // namespace Tovik
