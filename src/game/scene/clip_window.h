// CClipWindow: a panel that shows two other panels only inside its own rectangle, by drawing a copy of
// each panel's texture cut to the window, for sliding and reveal effects.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>

namespace Tovik {

class IGfxImage2D;

// The part of a panel a window shows: the rectangle in the window's local frame and the same part in the
// panel's texture coordinates. Empty when they do not overlap.
struct SClipRegion {
    bool empty = true;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
};

class CClipWindow : public CPanel {
    TOVIK_CLASS(CClipWindow, CPanel)
public:
    static constexpr int kPanelCount = 2;

    CClipWindow();
    ~CClipWindow() override;

    // The panel's update, then each panel's drawable follows the part of the panel inside the window.
    void Update(float dt) override;
    // Binds both panels.
    void PostLoad() override;
    // A new "Panel 1" or "Panel 2" is bound again; a new width or height resizes both drawables.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // A drawable shows while its panel resolves and the window is visible in the tree.
    void UpdateGfxVisibility() override;
    void SetHeight(float height) override;
    void SetWidth(float width) override;
    // Makes the slot's drawable once and copies the panel's look and the window's size into it; without a
    // panel the drawable is hidden.
    virtual void AttachPanelImage(int slot, const std::shared_ptr<CPanel>& panel);

    // The part of the panel inside the window; empty when the panel's world rotation differs from the
    // window's (the caller then leaves its drawable as it was) or when they do not overlap.
    SClipRegion ComputeClipRegion(CPanel& panel, bool& sameRotation);
    const std::shared_ptr<IGfxImage2D>& GetPanelImage(int slot) const { return m_images[slot]; }

    reference_ptr<CPanel> m_Panel1;
    reference_ptr<CPanel> m_Panel2;

private:
    std::shared_ptr<CPanel> LockPanel(int slot);
    void ResizeImages();

    std::shared_ptr<IGfxImage2D> m_images[kPanelCount];
};

} // namespace Tovik
