// The second-generation item pick-up: restocking, picking, and its own picture.
#include "game/items/item_v2.h"
#include "game/items/item_v2_owner.h"
#include "game/items/item_v2_widget.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"

namespace Tovik {

// Supplies instances of one definition, one at a time. Enter fills the pick-up through Refresh and
// Restock; a tap or Pick sends the item away through SendToInventory, which restocks at once until
// the count runs out. The optional picture is kept apart from the item and follows the texture
// name, size and visibility.
CItemV2Pickup::CItemV2Pickup() = default;
CItemV2Pickup::~CItemV2Pickup() = default;

bool CItemV2Pickup::IsInteractive()
{
    if (!CItemV2Owner::IsInteractive())
        return false;
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    // An empty pick-up is not interactive, so Pick does nothing until Restock has filled it.
    return instance && instance->CanBePicked();
}

std::shared_ptr<CItemV2Def> CItemV2Pickup::GetDefinition()
{
    // Unlike the base, this does not ask the held instance, because Restock needs the definition
    // while the pick-up is empty.
    return m_Definition.Lock();
}

void CItemV2Pickup::Restock()
{
    // Entering the scene again with an item still here must not use up the count.
    if (GetInstance())
        return;
    // The count is of instances still to be made. Starting from 2, entering leaves 1, the first
    // send leaves 0 with a second item in place, and the next send finds 0 and fades out. A
    // negative count is never lowered, so it never runs out.
    if (m_PickupsCount == 0) {
        if (m_AutoFadeOut) {
            FadeOut(kFadeOutSeconds);
            SetEnabled(false);
        }
        return;
    }
    std::shared_ptr<CItemV2Def> definition = GetDefinition();
    if (!definition)
        return;
    std::shared_ptr<CItemV2Instance> instance = definition->CreateInstance();
    if (!instance)
        return;
    if (Accept(instance, false)) {
        // Hiding comes after Accept, whose PlaceWidget has just shown the appearance; the next
        // owner's PlaceWidget shows it again.
        if (!m_ShowItem)
            if (std::shared_ptr<CItemV2Widget> widget = GetItemWidget())
                widget->SetAppearanceVisible(false);
        if (m_PickupsCount > 0)
            --m_PickupsCount;
        return;
    }
    // A refused instance has no item owner, so it is deleted instead of being left in the
    // hierarchy.
    if (std::shared_ptr<CHierarchy> owner = instance->GetOwner())
        owner->DeleteObject(instance);
}

bool CItemV2Pickup::SendToInventory(bool animate)
{
    if (!CItemV2Owner::SendToInventory(animate))
        return false;
    Restock();
    return true;
}

bool CItemV2Pickup::Pick()
{
    if (!CanPick())
        return false;
    // Fired while the item is still held, before it is known whether the inventory takes it.
    FireEvent("OnPick");
    return SendToInventory(false);
}

void CItemV2Pickup::Enter()
{
    CItemV2Owner::Enter();
    if (!IsInEditorMap())
        Refresh();
}

void CItemV2Pickup::LoadGfxResources()
{
    CItemV2Owner::LoadGfxResources();
    MakePicture();
}

void CItemV2Pickup::MakePicture()
{
    if (m_picture) {
        // The move empties m_picture, so the return below for an empty name leaves no picture.
        std::shared_ptr<IGfxImage2D> old = std::move(m_picture);
        RemoveGfxObject(old);
    }
    // Without a texture there is no picture at all: an image without one draws a blank square over the
    // item, and the base shows every drawable of a visible object.
    if (m_TextureName.empty())
        return;
    m_picture = CreateGfxImage();
    std::shared_ptr<IGfxImage2D> picture = m_picture;
    if (!picture)
        return;
    picture->SetTextureName(m_TextureName);
    picture->SetBlendMode(1);
    picture->SetColor(m_Color);
    // A starting size; PostLoad and OnPropertyChanged put the widget's own in its place.
    picture->SetSize(100.0f, 100.0f);
    picture->SetVisible(IsVisibleInTree());
}

void CItemV2Pickup::ReleaseGfxResources()
{
    m_picture.reset();
    CItemV2Owner::ReleaseGfxResources();
}

void CItemV2Pickup::PostLoad()
{
    CItemV2Owner::PostLoad();
    if (std::shared_ptr<IGfxImage2D> picture = m_picture) {
        picture->SetTextureName(m_TextureName);
        picture->SetSize(m_Width, m_Height);
    }
}

void CItemV2Pickup::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CItemV2Owner::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // True when picture and name disagree: a picture with an empty name, or a name with no
    // picture. Replacing one name by another falls through and only changes the texture.
    if (name == kPropTextureName && bool(m_picture) == m_TextureName.empty()) {
        // A texture given makes the picture, a texture taken away removes it.
        MakePicture();
        if (std::shared_ptr<IGfxImage2D> picture = m_picture)
            picture->SetSize(m_Width, m_Height);
        return;
    }
    std::shared_ptr<IGfxImage2D> picture = m_picture;
    if (!picture)
        return;
    if (name == kPropWidth || name == kPropHeight) {
        picture->SetSize(m_Width, m_Height);
    } else if (name == kPropTextureName) {
        picture->SetTextureName(m_TextureName);
        picture->SetVisible(IsVisibleInTree());
    }
}

void CItemV2Pickup::UpdateGfxVisibility()
{
    CItemV2Owner::UpdateGfxVisibility();
    // Runs after the base, which shows every drawable of a visible object, so a picture without a
    // texture is hidden again.
    if (std::shared_ptr<IGfxImage2D> picture = m_picture)
        picture->SetVisible(IsVisibleInTree() && !m_TextureName.empty());
}

TOVIK_IMPLEMENT_CLASS(CItemV2Pickup, 0)
{
    bind.Field("Texture Name", &CItemV2Pickup::m_TextureName, FIELD_FILE_NAME).FileFilter(kFilterImages);
    bind.Field("Definition", &CItemV2Pickup::m_Definition);
    bind.Field("Pickups Count", &CItemV2Pickup::m_PickupsCount);
    bind.Field("Show Item", &CItemV2Pickup::m_ShowItem);
    bind.Field("Auto Fade Out", &CItemV2Pickup::m_AutoFadeOut);
    bind.EventSlot("OnPick").Values(&MakeActionClassList);
}

} // namespace Tovik
