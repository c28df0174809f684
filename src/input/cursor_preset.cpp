// CCursorPreset: registration with the cursor service, filling requests by type name, and the class
// registration with its 97 fields.
#include "input/cursor_preset.h"

#include "input/cursor.h"
#include "input/cursor_object.h"
#include "input/cursor_services.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/simple_field.h"

namespace Tovik {

// Supplies the look of each cursor type to requests that name one. The preset registers with the
// cursor service on creation and again after loading, in the custom or the standard slot as
// m_CustomPreset says, and DetachAll passes null to the slot. Fill then copies one record into a
// request. The type index ties the name table, m_Records and the bound fields together.
CCursorPreset::~CCursorPreset() = default;

void CCursorPreset::RegisterWithService()
{
    std::shared_ptr<CCursor> service = CursorServices::CursorService();
    if (!service)
        return;
    // The service is given a shared pointer to this object, so without a self object nothing is
    // registered.
    auto self = std::static_pointer_cast<CCursorPreset>(GetSelfObject());
    if (!self)
        return;
    if (m_CustomPreset)
        service->SetCustomPreset(self);
    else
        service->SetStandardPreset(self);
}

void CCursorPreset::DetachAll()
{
    CHierarchyObject::DetachAll();
    // The service keeps a preset that is still alive; one that is gone simply stops being used.
    if (std::shared_ptr<CCursor> service = CursorServices::CursorService()) {
        if (m_CustomPreset)
            service->SetCustomPreset(nullptr);
        else
            service->SetStandardPreset(nullptr);
    }
}

void CCursorPreset::OnCreated(bool release)
{
    CHierarchyObject::OnCreated(release);
    if (!release)
        RegisterWithService();
}

void CCursorPreset::PostLoad()
{
    CHierarchyObject::PostLoad();
    // Loading can change m_CustomPreset, which picks the slot, so registration is repeated with
    // the loaded value.
    RegisterWithService();
}

bool CCursorPreset::Fill(CursorImageDesc& desc) const
{
    const int type = GetCursorTypeIndex(desc.name);
    // An unmatched name comes back as 25, not as a negative number, so the upper bound is the test
    // that rejects it: "Hand" gives 2 and passes, "hand" gives 25 and fails.
    if (type < 0 || type >= kCursorTypeCount)
        return false;
    const SCursorTypeRecord& record = m_Records[type];
    desc.imageFile = record.imageFile;
    desc.hotSpot = record.hotSpot;
    desc.hotSpotType = record.hotSpotType;
    desc.hintContextOffset = record.hintContextOffset;
    return true;
}

TOVIK_IMPLEMENT_CLASS(CCursorPreset, CLASS_FLAG_FIELDS)
{
    bind.Field("Custom Preset", &CCursorPreset::m_CustomPreset)
        .Description("When this value is set, the preset will be marked as custom.");
    // Each type adds four fields named after its table entry, such as "Hand", "Hand HotSpot",
    // "Hand Hint Context Offset" and "Hand HotSpot Type", so a changed type name also changes its
    // field names.
    for (int type = 0; type < kCursorTypeCount; ++type) {
        const std::string& name = GetCursorTypeName(uint32_t(type));
        bind.Nested(name, &CCursorPreset::m_Records, size_t(type), &SCursorTypeRecord::imageFile,
                    FIELD_FILE_NAME)
            .FileFilter(kFilterCursors);
        bind.Nested(name + " HotSpot", &CCursorPreset::m_Records, size_t(type), &SCursorTypeRecord::hotSpot);
        bind.Nested(name + " Hint Context Offset", &CCursorPreset::m_Records, size_t(type),
                    &SCursorTypeRecord::hintContextOffset);
        bind.Nested(name + " HotSpot Type", &CCursorPreset::m_Records, size_t(type),
                    &SCursorTypeRecord::hotSpotType, FIELD_EDITOR_40);
    }
}

void RegisterCursorClasses()
{
    CCursorPreset::GetStaticClass();
    CCursorObject::GetStaticClass();
}

} // namespace Tovik
