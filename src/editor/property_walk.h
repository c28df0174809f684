// A walk over the properties of an object that makes a property view only for the fields whose property
// kind the caller wants: the resource passes look at a few kinds of the many fields every object has.
#pragma once

#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/rtti_class.h"
#include "reflection/type_info.h"

#include <memory>

namespace Tovik {

// Calls visit(property) for each field of the object, in field order, whose property kind wanted(kind)
// accepts.
template <class Wanted, class Visit>
void ForEachPropertyOfKind(CRttiClass& object, Wanted wanted, Visit visit)
{
    const auto& cls = object.GetClass();
    if (!cls)
        return;
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i) {
        const auto& field = cls->GetField(i);
        if (!field || !wanted(field->GetPropertyKind()))
            continue;
        if (auto property = MakeFieldProperty(&object, field))
            visit(property);
    }
}

} // namespace Tovik
