// Casts by reflected class: CastByClass asks the object whether its registered class is T or derives from
// it.
#pragma once

#include "reflection/rtti_class.h"

#include <memory>

namespace Tovik {

// The object seen as a T when its class is T or derives from T; empty otherwise.
template <class T, class U> std::shared_ptr<T> CastByClass(std::shared_ptr<U> object)
{
    if (!object || !object->IsKindOf(T::GetStaticClass()))
        return nullptr;
    if constexpr (std::is_base_of_v<T, U>)
        return std::shared_ptr<T>(std::move(object));
    else
        return std::static_pointer_cast<T>(std::move(object));
}

// The object's own shared pointer as a T, when its class is T or derives from it.
template <class T, class U> std::shared_ptr<T> CastSelfByClass(const U& object)
{
    if (!object.IsKindOf(T::GetStaticClass()))
        return nullptr;
    return std::static_pointer_cast<T>(object.GetSelf());
}

} // namespace Tovik
