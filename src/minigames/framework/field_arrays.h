// Binds each element of a fixed array member as a field of its own, numbered from first ("Label1" ..
// "Label5", "Solution2_0" ..), for games whose maps name a row of like fields; or one element at a time.
#pragma once

#include "reflection/class_binder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Tovik {

// Binds element index of a fixed array member as one field of the given name (the caller places it among
// other fields, say each numbered field beside its own event); a refused index binds nothing.
template <class T, class E, std::size_t N>
FieldBuilder BindFieldArrayElement(ClassBinder<T>& bind, std::array<E, N> T::*member, std::size_t index,
                                   const std::string& prefix, const std::string& name, uint32_t flags = 0)
{
    if (index >= N)
        return FieldBuilder(nullptr);
    const int base = BindDetail::MemberOffset<T>(member);
    return bind.Add(
        MakeSimpleField(static_cast<const E*>(nullptr), prefix, name, base + int(index * sizeof(E)), 0),
        flags);
}

// The whole array, handing each element's field to decorate(builder, number) for its file filter or
// description.
template <class T, class E, std::size_t N, class Decorate>
void BindFieldArray(ClassBinder<T>& bind, std::array<E, N> T::*member, const std::string& prefix,
                    const std::string& stem, int first, uint32_t flags, Decorate&& decorate)
{
    for (std::size_t i = 0; i < N; ++i) {
        FieldBuilder field =
            BindFieldArrayElement(bind, member, i, prefix, stem + std::to_string(first + int(i)), flags);
        decorate(field, first + int(i));
    }
}

template <class T, class E, std::size_t N>
void BindFieldArray(ClassBinder<T>& bind, std::array<E, N> T::*member, const std::string& prefix,
                    const std::string& stem, int first = 1, uint32_t flags = 0)
{
    BindFieldArray(bind, member, prefix, stem, first, flags, [](FieldBuilder&, int) {});
}

} // namespace Tovik
