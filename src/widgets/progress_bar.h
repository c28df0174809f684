// Progress bars: CBaseProgressBar holds a value in 0..1 and raises "OnDone" when it is set to 1;
// CProgressBar draws it as a bar between a background and a foreground image; CProgressScenario shows it
// through a scenario moved to the matching time.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <memory>
#include <string>

namespace Tovik {

class IGfxImage2D;

class CBaseProgressBar : public CWidget {
    TOVIK_CLASS(CBaseProgressBar, CWidget)
public:
    CBaseProgressBar();
    ~CBaseProgressBar() override;

    // A change of "Value": clamped to 0..1 without a further report, OnValueChanged, and "OnDone" at 1.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // Stores the value and reports the change of "Value" even when it is unchanged.
    virtual void SetValue(float value);
    // Runs after each change of "Value".
    virtual void OnValueChanged() {}

    float GetValue() const { return m_Value; }

    float m_Value = 0.0f;
};

class CProgressBar : public CBaseProgressBar {
    TOVIK_CLASS(CProgressBar, CBaseProgressBar)
public:
    CProgressBar();
    ~CProgressBar() override;

    // The widget update, then the bar geometry when it is dirty.
    void Update(float dt) override;
    // Joining a hierarchy makes the three images and sets the size 212 × 33.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    // The base renumbering, then background, bar and foreground in that order from the bottom up.
    void RefreshDrawOrder(bool changed) override;
    void ApplyColorToGfx() override;
    void OnValueChanged() override { m_GeometryDirty = true; }

    bool IsGeometryDirty() const { return m_GeometryDirty; }
    const std::shared_ptr<IGfxImage2D>& GetBackgroundImage() const { return m_BackgroundImage; }
    const std::shared_ptr<IGfxImage2D>& GetForegroundImage() const { return m_ForegroundImage; }
    const std::shared_ptr<IGfxImage2D>& GetBarImage() const { return m_BarImage; }

    float m_TopMargin = 2.0f;
    float m_BottomMargin = 2.0f;
    float m_LeftMargin = 3.0f;
    float m_RightMargin = 3.0f;
    std::string m_BackgroundSource = "progress_background.png";
    std::string m_BarSource = "progress_bar.png";
    std::string m_ForegroundSource = "progress_foreground.png";
    bool m_HorizontalMode = true;
    bool m_WrapBarUV = false;

protected:
    // Sizes, texture rectangle and placement of the images for the value and the margins.
    void RebuildGeometry();
    void ReloadTextures();
    // Each image is shown when its source is named and the bar is visible in the tree.
    void UpdateVisibility();

    bool m_GeometryDirty = true;
    std::shared_ptr<IGfxImage2D> m_BackgroundImage;
    std::shared_ptr<IGfxImage2D> m_ForegroundImage;
    std::shared_ptr<IGfxImage2D> m_BarImage;
};

class CProgressScenario : public CBaseProgressBar {
    TOVIK_CLASS(CProgressScenario, CBaseProgressBar)
public:
    CProgressScenario();
    ~CProgressScenario() override;

    void PostLoad() override;
    void OnValueChanged() override { ApplyValue(); }

    // Moves the target scenario to the value times its duration (also when "Target Scenario" is edited);
    // nothing when it does not resolve.
    void ApplyValue();

    // Typed as a hierarchy object (the stored form, the key, is the same); acted on only when a CScenario.
    reference_ptr<CHierarchyObject> m_TargetScenario;
};

} // namespace Tovik
