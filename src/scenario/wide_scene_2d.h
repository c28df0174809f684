// The two concrete 2D scene classes: CWideScene2D, the scene of a widescreen-capable project with its
// background image and its limits fitted to the screen, and CNonWideScene2D, the fixed 1024 x 768 scene
// whose zoom limits are edited directly (maps naming "CScene2D" load as it).
#pragma once

#include "scenario/base_scene_2d.h"

namespace Tovik {

class IGfxWideImage2D;

class CWideScene2D : public CBaseScene2D {
    TOVIK_CLASS(CWideScene2D, CBaseScene2D)
public:
    CWideScene2D();
    ~CWideScene2D() override;

    void PrepareRender() override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void DetachAll() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void LoadGfxResources() override;
    void ReleaseGfxResources() override;
    const SZoomLimits& GetOwnZoomLimits() const override;

    // Resources were released (true) or reloaded (false).
    virtual void OnTextureRelease(bool release);
    // The primary limits become the native resolution.
    virtual void ResetPrimaryLimits();
    // The alternative limits: the primary ones cropped to the aspect of the screen.
    void ComputeAlternativeLimits();
    // Shows the current background, making the drawable when needed, or drops it for an empty name.
    void ApplyBackground();
    // Sets "Current Background" through its property, so the change is handled like an edit.
    void SetCurrentBackground(int index);
    void SwapBackground();
    void UpdateZoomPropertyStates();

    const SZoomLimits& GetPrimaryLimits() const { return m_primaryLimits; }
    SZoomLimits& GetPrimaryLimits() { return m_primaryLimits; }
    const SZoomLimits& GetAlternativeLimits() const { return m_alternativeLimits; }
    bool IsUsingPrimaryLimits() const { return m_usePrimaryLimits; }
    void SetUsePrimaryLimits(bool primary) { m_usePrimaryLimits = primary; }
    std::shared_ptr<IGfxWideImage2D> GetBackground() const { return m_background; }

    std::string m_backgroundTexture;
    std::string m_alternativeBackground;
    int m_currentBackground = 0;
    SZoomLimits m_primaryLimits;
    SZoomLimits m_alternativeLimits;

private:
    bool m_usePrimaryLimits = true;
    std::shared_ptr<IGfxWideImage2D> m_background;
};

class CNonWideScene2D : public CBaseScene2D {
    TOVIK_CLASS(CNonWideScene2D, CBaseScene2D)
public:
    CNonWideScene2D();
    ~CNonWideScene2D() override;

    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    vec2 GetNativeResolution() const override { return {1024.0f, 768.0f}; }
    const SZoomLimits& GetOwnZoomLimits() const override { return m_limits; }
    bool IsDeformationAllowed() const override;
    void UpdateZoomPropertyStates();

    SZoomLimits& GetLimits() { return m_limits; }

    SZoomLimits m_limits;

private:
    // Warns, as the map loads (in play and in the pack tool), of limits not of the screen's shape with
    // "Allow deformation" set: the place is shown squeezed, and it has no room to pan.
    void WarnOfASqueezedPlace() const;
};

} // namespace Tovik
