// The owner walk of the diary classes: the first ancestor (not the object itself) of a class.
#pragma once

#include "hierarchy/hierarchy_object.h"

#include <memory>

namespace Tovik {

template <class T> std::shared_ptr<T> FindDiaryAncestor(const CHierarchyObject& object)
{
    for (HierarchyObjectPtr parent = object.GetParentObject(); parent; parent = parent->GetParentObject())
        if (std::shared_ptr<T> found = CastByClassDescriptor<T>(parent))
            return found;
    return nullptr;
}

} // namespace Tovik
