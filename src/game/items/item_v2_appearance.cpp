// The second-generation item appearances, the appearance presets and the items' settings.
#include "game/items/item_v2_appearance.h"

#include "gfx/gfx_image_2d.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"

namespace Tovik {

CItemV2Appearance::CItemV2Appearance() = default;
CItemV2Appearance::~CItemV2Appearance() = default;

CItemV2SimpleAppearance::CItemV2SimpleAppearance() = default;
CItemV2SimpleAppearance::~CItemV2SimpleAppearance() = default;

void CItemV2SimpleAppearance::LoadGfxResources()
{
    CItemV2Appearance::LoadGfxResources();
    // A repeated load replaces the image. The move empties m_image before the old one is removed,
    // so the member does not point at an image being taken out.
    if (m_image) {
        std::shared_ptr<IGfxImage2D> old = std::move(m_image);
        RemoveGfxObject(old);
    }
    m_image = CreateGfxImage();
    std::shared_ptr<IGfxImage2D> image = m_image;
    if (!image)
        return;
    image->SetTextureName(m_TextureName);
    image->SetBlendMode(1);
    image->SetColor(m_Color);
    // A provisional size; PostLoad replaces it with the widget's own width and height.
    image->SetSize(100.0f, 100.0f);
    image->SetVisible(IsVisibleInTree());
}

void CItemV2SimpleAppearance::ReleaseGfxResources()
{
    m_image.reset();
    CItemV2Appearance::ReleaseGfxResources();
}

// The base class goes first. The image may not exist, in which case there is nothing to bring up
// to date.
void CItemV2SimpleAppearance::PostLoad()
{
    CItemV2Appearance::PostLoad();
    if (std::shared_ptr<IGfxImage2D> image = m_image) {
        image->SetTextureName(m_TextureName);
        image->SetSize(m_Width, m_Height);
    }
}

void CItemV2SimpleAppearance::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CItemV2Appearance::OnPropertyChanged(field);
    std::shared_ptr<IGfxImage2D> image = m_image;
    if (!image || !field)
        return;
    // Only the size is passed on here; a new texture reaches a live image through SetTextureName.
    if (field->GetName() == kPropWidth || field->GetName() == kPropHeight)
        image->SetSize(m_Width, m_Height);
}

// The name is kept even without an image, and LoadGfxResources applies it when it makes one. This
// lets CItemV2Def set the texture right after creating the appearance.
void CItemV2SimpleAppearance::SetTextureName(const std::string& name)
{
    m_TextureName = name;
    if (std::shared_ptr<IGfxImage2D> image = m_image)
        image->SetTextureName(name);
}

CItemAppearancePreset::CItemAppearancePreset() = default;
CItemAppearancePreset::~CItemAppearancePreset() = default;

CItemsSettings::CItemsSettings() = default;
CItemsSettings::~CItemsSettings() = default;

TOVIK_IMPLEMENT_CLASS(CItemV2Appearance, 0) {}

TOVIK_IMPLEMENT_CLASS(CItemV2SimpleAppearance, 8)
{
    bind.Field("Texture Name", &CItemV2SimpleAppearance::m_TextureName, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CItemAppearancePreset, 8)
{
    // The key that CItemV2Def::GetAppearance compares with the requested state. The texture name
    // counts only when "Appearance" does not resolve.
    bind.Field("AppearanceState", &CItemAppearancePreset::m_AppearanceState, FIELD_EDITOR_40);
    bind.Field("TextureName", &CItemAppearancePreset::m_TextureName, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Appearance", &CItemAppearancePreset::m_Appearance);
}

TOVIK_IMPLEMENT_CLASS(CItemsSettings, 2)
{
    bind.Field("Context Template", &CItemsSettings::m_ContextTemplate);
}

} // namespace Tovik
