// CHighLight: a full-screen darkening with one bright square spot over a target widget, an optional text
// that types itself into a label, fades in and out; in flashlight mode the spot follows the pointer as a
// torch until it rests on the target.
#pragma once

#include "core/math_types.h"
#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"
#include "scenario/base_scene_2d.h"
#include "widgets/widgets_input_observer.h"

#include <memory>
#include <string>

namespace Tovik {

class CLabel;
class IGfxCustom2D;

class CHighLight : public CLogicObject, public IWidgetsInputObserver, public ISceneControlBlocker {
    TOVIK_CLASS(CHighLight, CLogicObject)
public:
    static constexpr float kDefaultRadius = 100.0f;
    static constexpr int kDefaultMaxAlpha = 200;
    static constexpr float kDefaultFadeTime = 0.3f;
    static constexpr float kDefaultShowSpeed = 50.0f;
    static constexpr float kDefaultFollowSpeed = 1100.0f;
    // The spot centre when the target does not resolve.
    static constexpr float kDefaultCentreX = 512.0f;
    static constexpr float kDefaultCentreY = 384.0f;

    CHighLight();
    ~CHighLight() override;

    // Overrides of the bases.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    void Enter() override;
    void Leave() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void ApplyColorToGfx() override;
    void RefreshTexts() override;
    void FadeOut(float seconds) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void HandleKeyDown(int key) override;
    bool IsActive() const override { return m_HLActive; }
    bool IsFollowingCursor() const override { return m_HLActive && m_FollowTheCursor; }
    bool LoadUnknownProperty(const std::string& name, const std::string& group,
                             const std::string& text) override;
    // While active in flashlight mode the scene leaves its view to the highlight's edge scrolling.
    bool IsBlockingSceneControl() override { return m_HLActive && m_FollowTheCursor; }

    // The listener hooks of flashlight mode.
    void OnInputMouseMove(const std::shared_ptr<CWidget>& widget, const vec2& position,
                          uint32_t modifiers) override;
    void OnInputGestureUpdate(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;
    void OnInputGestureEnd(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;
    void OnInputGestureCancel(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;

    virtual bool IsFollowTheCursor() const { return m_FollowTheCursor; }

    // Starts or restarts the highlight; ignored while a fade-in runs.
    void Activate();
    // As a click: the first completes the text, the next starts the fade-out.
    void Close();
    // Published "OnAnyItemSelected": in flashlight mode while active, fires "DoFlashlightDrop".
    void OnAnyItemSelected();
    // Makes the running flashlight glide to that global point at its next step.
    static void RequestFlashlightDrop(const vec2& globalPosition);
    // Forgets a pending drop request (the tests).
    static void ClearFlashlightDropRequest();

    vec2 GetSpotCenter();
    vec2 GetFlashlightTarget();
    float GetFullAlpha() const;
    float GetCurrentAlpha() const { return m_currentAlpha; }
    bool IsDelaying() const { return m_delaying; }
    bool IsFadingIn() const { return m_fadingIn; }
    bool IsFadingOut() const { return m_fadingOut; }
    bool IsDropping() const { return m_dropping; }
    bool HasReachedTarget() const { return m_reached; }
    const vec2& GetFlashlightPosition() const { return m_flashlightPosition; }
    const STextureRect& GetBackgroundRect() const { return m_backgroundRect; }
    const std::shared_ptr<IGfxCustom2D>& GetMesh() const { return m_mesh; }

    // Fields.
    reference_ptr<CWidget> m_Target;
    vec2 m_Offset;
    float m_Radius = kDefaultRadius;
    float m_ShowSpeed = kDefaultShowSpeed;
    float m_TextEnterDelay = 0.0f;
    float m_ShowTime = 7.0f;
    int32_t m_MaxAlpha = kDefaultMaxAlpha;
    float m_DelayTime = 0.0f;
    reference_ptr<CLabel> m_Label;
    std::string m_BackgroundTexture;
    std::string m_SpotTexture = "spot.png";
    float m_FadeTime = kDefaultFadeTime;
    bool m_FollowTheCursor = false;
    bool m_MoveHLToHUD = true;
    reference_ptr<CHierarchyObject2D> m_FlashlightSpot;
    bool m_CatchInput = true;
    float m_FlashlightFollowSpeed = kDefaultFollowSpeed;
    bool m_HLActive = false;
    reference_ptr<IHierarchyObject> m_ParentObject;

private:
    void LayOut();
    void Show();
    void Step(float dt);
    void FadeInStep(float dt);
    void BeginFadeOut();
    void Finish(bool fire);
    void ApplyAlpha();
    void ApplyMeshAlpha();
    // True while something is left to type.
    bool TypeTextStep(float dt);
    void PlaceFlashlight(const vec2& position);
    // Fires "OnFlashlightReachTarget" once when the object under the point is the target.
    void CheckReached(const vec2& point);
    void EnsureLabel();
    void RecreateMesh();
    void RefreshMesh();
    void RebuildGeometry();
    // The scene point of the screen's top left corner, (0, 0) outside a scene.
    vec2 ScreenOrigin() const;
    std::shared_ptr<CBaseScene2D> FindScene2D() const;
    vec2 NativeResolution() const;
    bool InEditor() const;
    void RegisterInputListener(bool on);
    void RegisterSceneBlocker(bool on);
    void SetTargetPointFrom(const vec2& globalPoint);

    float m_currentAlpha = 0.0f;
    bool m_delaying = false;
    bool m_fadingIn = false;
    bool m_fadingOut = false;
    float m_delayTimer = 0.0f;
    float m_shownTimer = 0.0f;
    float m_typedTime = 0.0f;
    float m_textDelayTimer = 0.0f;
    std::string m_shownTextKey;
    bool m_following = false;
    bool m_pointerMoved = false;
    bool m_dropping = false;
    bool m_reached = false;
    vec2 m_targetPoint;
    vec2 m_flashlightPosition;
    vec2 m_dragOffset;
    float m_scaleReference = 100.0f;
    std::shared_ptr<IGfxCustom2D> m_mesh;
    STextureRect m_backgroundRect;
    bool m_listening = false;
    // Read back shown from a save: the next update ends the highlight.
    bool m_endOnUpdate = false;
    std::weak_ptr<CBaseScene2D> m_blockedScene;
    // Label settings of files of an older layout.
    std::string m_legacyTextKey;
    std::string m_legacyFontName;
    float m_legacyTextWidth = 450.0f;
    float m_legacyLineSpacing = 0.0f;
    vec2 m_legacyTextPosition{341.0f, 231.0f};
};

} // namespace Tovik
