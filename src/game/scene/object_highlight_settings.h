// CObjectHighlightSettings: the one settings object of the hover highlight of active and passive
// elements, zoom switchers and minigame objects (on or off, strength, fade times), published while attached.
#pragma once

#include "hierarchy/hierarchy_object.h"

#include <memory>

namespace Tovik {

// One kind of object's highlight: "Enabled", "Intensity" and the fade times.
struct SHighlightGroup {
    bool enabled = false;
    float intensity = 0.5f;
    float fadeInTime = 0.25f;
    float fadeOutTime = 0.25f;
};

class CObjectHighlightSettings : public CHierarchyObject {
    TOVIK_CLASS(CObjectHighlightSettings, CHierarchyObject)
public:
    CObjectHighlightSettings();
    ~CObjectHighlightSettings() override;

    // Publishes this object, replacing whatever was published (the last one created or loaded wins); a
    // loaded one only once its fields are read, since frames read them while a map loads in the background.
    void OnCreated(bool loading) override;
    void PostLoad() override;
    // Empties the slot, whichever object it held.
    void DetachAll() override;

    static std::shared_ptr<CObjectHighlightSettings> GetInstance();

    SHighlightGroup m_ActiveElement;
    SHighlightGroup m_PasiveElement;
    SHighlightGroup m_ZoomSwitcher;
    // Its fade times are not reflected: they stay 0.25 s.
    SHighlightGroup m_MinigameObject{true, 1.0f, 0.25f, 0.25f};
};

} // namespace Tovik
