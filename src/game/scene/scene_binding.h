// A binding helper of the scene classes: a member field whose full name carries a prefix ("Music.Location
// Playlist", "ActiveElement.Enabled"), so that fields of one display name stay apart.
#pragma once

#include "reflection/class_binder.h"
#include "reflection/simple_field.h"

#include <string>

namespace Tovik {

template <class T, class M, class Owner>
FieldBuilder BindPrefixedField(ClassBinder<T>& bind, const std::string& prefix, const std::string& name,
                               M Owner::*member, uint32_t flags = 0)
{
    const int offset = BindDetail::MemberOffset<T>(member);
    if (!BindDetail::CheckOffset(bind.Class()->GetName(), name, offset))
        return FieldBuilder(nullptr);
    return bind.Add(MakeSimpleField(static_cast<const M*>(nullptr), prefix, name, offset, 0), flags);
}

} // namespace Tovik
