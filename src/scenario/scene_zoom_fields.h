// Registration of the fields of an embedded zoom-limits record, for the binding functions of the classes
// that embed one. Included by .cpp files only.
#pragma once

#include "reflection/class_binder.h"
#include "scenario/scene_zoom.h"

namespace Tovik {

// A field of the record `limits` of class T: the field's offset is that of the record plus that of the
// member inside it.
template <class T, class M, class Owner>
FieldBuilder BindLimitsField(ClassBinder<T>& bind, const std::string& name, SZoomLimits Owner::*limits,
                             M SZoomLimits::*member, uint32_t flags = 0)
{
    const int offset = BindDetail::MemberOffset<T>(limits);
    const SZoomLimits* record =
        reinterpret_cast<const SZoomLimits*>(std::uintptr_t(alignof(SZoomLimits)) << 12);
    const int inner =
        int(reinterpret_cast<const char*>(&(record->*member)) - reinterpret_cast<const char*>(record));
    if (!BindDetail::CheckOffset(bind.Class()->GetName(), name, offset) ||
        !BindDetail::CheckOffset(bind.Class()->GetName(), name, offset + inner))
        return FieldBuilder(nullptr);
    return bind.Add(MakeSimpleField(static_cast<const M*>(nullptr), std::string(), name, offset + inner, 0),
                    flags);
}

} // namespace Tovik
