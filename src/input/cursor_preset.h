// CCursorPreset: a scene object holding, for each of the 24 cursor types, the image file, hot spot, hot
// spot type and hint-context offset; it registers itself with the cursor service as the standard or
// the custom preset.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "input/cursor_types.h"

namespace Tovik {

// The look of one cursor type.
struct SCursorTypeRecord {
    std::string imageFile;
    vec2 hotSpot{0.0f, 0.0f};
    int32_t hotSpotType = 0;
    vec2 hintContextOffset{0.0f, 0.0f};
};

class CCursorPreset : public CHierarchyObject {
    TOVIK_CLASS(CCursorPreset, CHierarchyObject)
public:
    CCursorPreset() = default;
    ~CCursorPreset() override;

    void DetachAll() override;
    void OnCreated(bool release) override;
    void PostLoad() override;

    // Fills the image file, hot spot, hot spot type and hint-context offset of a request whose name is a
    // cursor type name; false (nothing changed) for any other name.
    bool Fill(CursorImageDesc& desc) const;

    bool IsCustom() const { return m_CustomPreset; }
    SCursorTypeRecord& GetRecord(int type) { return m_Records[type]; }

    bool m_CustomPreset = false;
    SCursorTypeRecord m_Records[kCursorTypeCount];

private:
    void RegisterWithService();
};

void RegisterCursorClasses();

} // namespace Tovik
