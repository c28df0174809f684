// The looks of second-generation items: appearance widgets that item widgets copy into themselves, the
// simple one-image appearance, the presets that choose an appearance by state, and the items' settings.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <memory>
#include <string>

namespace Tovik {

class IGfxImage2D;

// Marks a widget tree as usable as an item look; adds nothing to the widget.
class CItemV2Appearance : public CWidget {
    TOVIK_CLASS(CItemV2Appearance, CWidget)
public:
    CItemV2Appearance();
    ~CItemV2Appearance() override;
};

// One textured image.
class CItemV2SimpleAppearance : public CItemV2Appearance {
    TOVIK_CLASS(CItemV2SimpleAppearance, CItemV2Appearance)
public:
    CItemV2SimpleAppearance();
    ~CItemV2SimpleAppearance() override;

    // Makes the image: "Texture Name", blend mode 1, the colour, 100 x 100, shown with the tree.
    void LoadGfxResources() override;
    void ReleaseGfxResources() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    virtual void SetTextureName(const std::string& name);

    const std::shared_ptr<IGfxImage2D>& GetImage() const { return m_image; }

    std::string m_TextureName;

private:
    std::shared_ptr<IGfxImage2D> m_image;
};

// The appearance of one state: a ready appearance, else a texture to make a simple one from.
class CItemAppearancePreset : public CHierarchyObject {
    TOVIK_CLASS(CItemAppearancePreset, CHierarchyObject)
public:
    CItemAppearancePreset();
    ~CItemAppearancePreset() override;

    int32_t m_AppearanceState = 0;
    std::string m_TextureName;
    reference_ptr<CItemV2Appearance> m_Appearance;
};

// Settings of the item model: a template widget for item contexts, stored and saved.
class CItemsSettings : public CHierarchyObject {
    TOVIK_CLASS(CItemsSettings, CHierarchyObject)
public:
    CItemsSettings();
    ~CItemsSettings() override;

    reference_ptr<CWidget> m_ContextTemplate;
};

} // namespace Tovik
