// CHighLightEx: a darkening of the screen with one square hole per CHighLightSpot below it, each following
// its target widget; every click on it steps the designer's explanation forward. Its mesh is rebuilt every
// frame from a decomposition of the screen into dark rectangles around the holes.
#pragma once

#include "core/math_types.h"
#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IGfxCustom2D;

// One hole of a multi-spot highlight; it has no drawing of its own.
class CHighLightSpot : public CHierarchyObject {
    TOVIK_CLASS(CHighLightSpot, CHierarchyObject)
public:
    CHighLightSpot();
    ~CHighLightSpot() override;

    // The target's global position plus "Offset"; (512, 384) when the target does not resolve.
    vec2 GetCenter();

    reference_ptr<CWidget> m_Target;
    vec2 m_Offset;
    float m_Radius = 100.0f;
};

// A dark rectangle of the decomposition, global units.
struct SHighlightRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool operator==(const SHighlightRect& other) const = default;
};

class CHighLightEx : public CLogicObject {
    TOVIK_CLASS(CHighLightEx, CLogicObject)
public:
    CHighLightEx();
    ~CHighLightEx() override;

    // Overrides of the bases.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void RemoveChildAt(unsigned index) override;
    void AddChild(const HierarchyObjectPtr& child) override;
    void Update(float dt) override;
    void PrepareRender() override;
    void DetachAll() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void ApplyColorToGfx() override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    // Lays out and starts the fade-in; only while neither a fade-in runs nor the highlight is active.
    virtual void Activate();
    // Starts the fade-out; only while active and not fading out already.
    virtual void Close();

    // The dark rectangles of the screen around the spots (the spot list is sorted by left edge).
    std::vector<SHighlightRect> DecomposeScreen();

    float GetFullAlpha() const { return float(m_MaxAlpha) / 255.0f; }
    float GetCurrentAlpha() const { return m_currentAlpha; }
    bool IsShownActive() const { return m_active; }
    bool IsFadingIn() const { return m_fadingIn; }
    bool IsFadingOut() const { return m_fadingOut; }
    const std::vector<std::shared_ptr<CHighLightSpot>>& GetSpots() const { return m_spots; }
    const std::shared_ptr<IGfxCustom2D>& GetMesh() const { return m_mesh; }

    std::string m_SpotTexture = "spot.png";
    float m_ShowTime = 0.0f;
    int32_t m_MaxAlpha = 200;
    bool m_HideOnClick = false;
    float m_FadeTime = 0.3f;
    reference_ptr<IHierarchyObject> m_ParentObject;

private:
    void LayOut();
    void StepFade(float dt);
    void Finish();
    void ApplyFadeColor();
    void RebuildSpots();
    void CreateMesh();
    void BuildMesh();
    bool InEditor() const;

    float m_currentAlpha = 0.0f;
    bool m_fadingIn = false;
    bool m_fadingOut = false;
    bool m_active = false;
    float m_shownTimer = 0.0f;
    std::vector<std::shared_ptr<CHighLightSpot>> m_spots;
    std::shared_ptr<IGfxCustom2D> m_mesh;
};

} // namespace Tovik
