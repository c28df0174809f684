// The clip window: binding the two panels to drawables of the window, and cutting each to the window's
// rectangle every frame with the matching texture coordinates.
#include "game/scene/clip_window.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <algorithm>

namespace Tovik {

// Pairs each of the two panel slots with a drawable that the window owns. Attaching, on load or
// when a panel property changes, creates the drawable and copies the panel's texture, colour and
// blend mode; Update then moves, resizes and cuts it from the region that ComputeClipRegion
// returns. Changes of size or visibility reach the drawables at once through the overrides, and
// the next Update narrows them to the overlap. LockPanel resolves the reference again on each use,
// so a panel that has gone just leaves its drawable hidden.
CClipWindow::CClipWindow() = default;
CClipWindow::~CClipWindow() = default;

std::shared_ptr<CPanel> CClipWindow::LockPanel(int slot)
{
    return slot == 0 ? m_Panel1.Lock() : m_Panel2.Lock();
}

// Update does not copy texture, colour or blend mode, so what is taken from the panel here stays
// until the slot is attached again. The size and texture rectangle are the window's own, as
// starting values that Update replaces once the panel overlaps at the same rotation.
void CClipWindow::AttachPanelImage(int slot, const std::shared_ptr<CPanel>& panel)
{
    if (slot < 0 || slot >= kPanelCount)
        return;
    if (!m_images[slot])
        m_images[slot] = CreateGfxImage();
    std::shared_ptr<IGfxImage2D> image = m_images[slot];
    if (!image)
        return;
    if (!panel) {
        image->SetVisible(false);
        return;
    }
    image->SetBlendMode(panel->GetAlphaBlendMode());
    image->SetColor(panel->GetEffectiveColor());
    image->SetTextureName(panel->GetTextureName());
    image->SetSize(GetWidth(), GetHeight());
    const STextureRect rect = GetTextureRect();
    image->SetUVRect(rect.left, rect.top, rect.right, rect.bottom);
    image->SetVisible(IsVisibleInTree());
    image->SetLayer(uint32_t(GetRenderLayer()));
}

void CClipWindow::PostLoad()
{
    CPanel::PostLoad();
    for (int slot = 0; slot < kPanelCount; ++slot)
        AttachPanelImage(slot, LockPanel(slot));
}

void CClipWindow::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (!field)
        return;
    // These names must match the strings bound at the end of the file, or a changed panel would
    // not be attached again.
    const std::string& name = field->GetName();
    if (name == "Panel 1")
        AttachPanelImage(0, LockPanel(0));
    else if (name == "Panel 2")
        AttachPanelImage(1, LockPanel(1));
    else if (name == "Width" || name == "Height")
        ResizeImages();
}

void CClipWindow::ResizeImages()
{
    for (const std::shared_ptr<IGfxImage2D>& image : m_images)
        if (image)
            image->SetSize(GetWidth(), GetHeight());
}

void CClipWindow::SetHeight(float height)
{
    // The base call comes first because ResizeImages reads the new height back through GetHeight.
    CPanel::SetHeight(height);
    ResizeImages();
}

void CClipWindow::SetWidth(float width)
{
    CPanel::SetWidth(width);
    ResizeImages();
}

void CClipWindow::UpdateGfxVisibility()
{
    CPanel::UpdateGfxVisibility();
    const bool shown = IsVisibleInTree();
    // Overlap is not tested here; Update does that and hides a drawable whose region is empty.
    for (int slot = 0; slot < kPanelCount; ++slot)
        if (m_images[slot])
            m_images[slot]->SetVisible(shown && LockPanel(slot) != nullptr);
}

SClipRegion CClipWindow::ComputeClipRegion(CPanel& panel, bool& sameRotation)
{
    SClipRegion region;
    // An upright rectangle in the window's frame can describe the overlap only when both are
    // turned alike, hence the exact comparison.
    sameRotation = panel.GetWorldRotation() == GetWorldRotation();
    if (!sameRotation)
        return region;
    vec2 corners[4];
    panel.GetWorldCorners(corners);
    vec2 low{0.0f, 0.0f};
    vec2 high{0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        const vec2 local = WorldToLocal(corners[i], true);
        // The first corner seeds both bounds; starting from zero would stretch the box of a
        // distant panel back to the origin.
        low = i == 0 ? local : vec2{std::min(low.x, local.x), std::min(low.y, local.y)};
        high = i == 0 ? local : vec2{std::max(high.x, local.x), std::max(high.y, local.y)};
    }
    // Example: in a window 200 by 100, an unscaled panel spanning x 150 to 350 and y 20 to 80
    // gives the region 150 to 200 by 20 to 80, which is u 0 to 0.25 and v 0 to 1 of the panel.
    region.x0 = std::max(low.x, 0.0f);
    region.y0 = std::max(low.y, 0.0f);
    region.x1 = std::min(high.x, GetWidth());
    region.y1 = std::min(high.y, GetHeight());
    // Panels that only touch along an edge have a zero extent and count as not overlapping.
    if (region.x1 - region.x0 <= 0.0f || region.y1 - region.y0 <= 0.0f)
        return region;
    region.empty = false;
    // The same rectangle in the panel's own frame, as parts of its size.
    const vec2 a = panel.WorldToLocal(LocalToWorld(vec2{region.x0, region.y0}, true), true);
    const vec2 b = panel.WorldToLocal(LocalToWorld(vec2{region.x1, region.y1}, true), true);
    const float w = panel.GetWidth();
    const float h = panel.GetHeight();
    // A panel without width or height would divide by zero, so its texture coordinates stay at 0.
    if (w != 0.0f && h != 0.0f) {
        region.u0 = std::min(a.x, b.x) / w;
        region.u1 = std::max(a.x, b.x) / w;
        region.v0 = std::min(a.y, b.y) / h;
        region.v1 = std::max(a.y, b.y) / h;
    }
    return region;
}

void CClipWindow::Update(float dt)
{
    CPanel::Update(dt);
    for (int slot = 0; slot < kPanelCount; ++slot) {
        std::shared_ptr<IGfxImage2D> image = m_images[slot];
        if (!image)
            continue;
        std::shared_ptr<CPanel> panel = LockPanel(slot);
        if (!panel) {
            image->SetVisible(false);
            continue;
        }
        bool sameRotation = false;
        const SClipRegion region = ComputeClipRegion(*panel, sameRotation);
        if (!sameRotation)
            continue;
        // Set before the empty test, so a drawable hidden earlier returns when its panel slides
        // back in.
        image->SetVisible(IsVisibleInTree());
        if (region.empty) {
            image->SetVisible(false);
            continue;
        }
        const bool atOrigin = region.x0 <= 0.0f && region.y0 <= 0.0f;
        image->SetMatrix(atOrigin ? TranslationMatrix(0.0f, 0.0f, 0.0f)
                                  : TranslationMatrix(region.x0, region.y0, 0.0f));
        image->SetSize(region.x1 - region.x0, region.y1 - region.y0);
        image->SetUVRect(region.u0, region.v0, region.u1, region.v1);
    }
}

TOVIK_IMPLEMENT_CLASS(CClipWindow, 0)
{
    bind.Field("Panel 1", &CClipWindow::m_Panel1);
    bind.Field("Panel 2", &CClipWindow::m_Panel2);
}

} // namespace Tovik
