// A walk over the properties of an object that makes a property view only for the fields whose property
// kind the caller wants and that hold a value: the resource passes look at a few kinds of the many fields
// every object has, and most of those are empty.
#pragma once

#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/rtti_class.h"
#include "reflection/type_info.h"

#include <memory>
#include <string>

namespace Tovik {

// Calls visit(property) for each field of the object, in field order, whose property kind wanted(kind)
// accepts, leaving out the fields that read as an empty text and the vectors without elements: the
// resource passes read nothing from them.
template <class Wanted, class Visit>
void ForEachFilledPropertyOfKind(CRttiClass& object, Wanted wanted, Visit visit)
{
    const auto& cls = object.GetClass();
    if (!cls)
        return;
    std::string text;
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i) {
        const auto& field = cls->GetField(i);
        if (!field || !wanted(field->GetPropertyKind()))
            continue;
        if (field->IsVector() ? field->Size(&object) == 0 : field->ToString(&object, text) && text.empty())
            continue;
        if (auto property = MakeFieldProperty(&object, field))
            visit(property);
    }
}

} // namespace Tovik
