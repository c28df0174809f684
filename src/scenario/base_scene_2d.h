// CBaseScene2D: the root of a 2D scene of a map. It owns the graphics scene its subtree draws into, maps
// its view (an offset and a size in scene units) onto the screen, zooms and pans that view within its
// zoom limits, and renders itself into the windows of its hierarchy or into the shared render texture.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "renderer/renderer_types.h"
#include "scenario/scene_zoom.h"
#include "widgets/widgets_input_observer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IDeviceTypeInfo;
class IGfxRenderTexture;
class CZoomingRectangle;

// The one render texture the scenes of the process share: made by the first scene that asks for a
// capture, destroyed by any scene's DetachAll. Main thread only.
std::shared_ptr<IGfxRenderTexture>& SharedSceneRenderTexture();

// An object that can veto the user's panning of a scene while it is active (the highlight effect while it
// follows the cursor).
class ISceneControlBlocker {
public:
    virtual ~ISceneControlBlocker() = default;
    virtual bool IsBlockingSceneControl() = 0;
};

// What the scene reads of a gesture the widgets input manager reports to its observers: the gesture id
// (1 drag, 2 grab, 3 pinch), for a grab the step that produced it (3 a drag began, 4 moved, 5 ended,
// 6 cancelled), the pointer or pinch centre in screen units, the dragged widget's origin relative to the
// pointer, the movement since the last step, and the pinch's ratio of finger distances since its start.
struct SSceneGestureInfo {
    int gestureId = 0;
    int grabStep = 0;
    vec2 position;
    vec2 offset;
    vec2 delta;
    float scale = 1.0f;
};

class CBaseScene2D : public CHierarchyObject, public IWidgetsInputObserver {
    TOVIK_CLASS(CBaseScene2D, CHierarchyObject)
public:
    // Edge-scroll directions.
    enum EEdgeScroll : uint8_t {
        EDGE_NONE = 0,
        EDGE_UP = 1,
        EDGE_DOWN = 2,
        EDGE_LEFT = 3,
        EDGE_RIGHT = 4,
    };

    CBaseScene2D();
    ~CBaseScene2D() override;

    // Hierarchy object hooks.
    const matrix4& GetWorldMatrix() override { return GetTransform(); }
    std::shared_ptr<IGfxScene2D> GetGfxScene() const override { return m_gfxScene; }
    void Update(float dt) override;
    void PrepareRender() override;
    void OnParentChanged(const HierarchyObjectPtr& moved, int distance) override;
    // The location became active or inactive.
    void Enter() override;
    void Leave() override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void DetachAll() override;
    void PostLoad() override;
    void SetParent(const HierarchyObjectPtr& parent) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // Input-observer hooks: the scene sees every drag, grab and pinch while it is active.
    virtual void OnInputGestureStart(const HierarchyObjectPtr& widget, const SSceneGestureInfo& gesture);
    virtual void OnInputGestureUpdate(const HierarchyObjectPtr& widget, const SSceneGestureInfo& gesture);
    virtual void OnInputGestureEnd(const HierarchyObjectPtr& widget, const SSceneGestureInfo& gesture);
    virtual void OnInputGestureCancel(const HierarchyObjectPtr& widget, const SSceneGestureInfo& gesture);
    // The widgets input manager's observer hooks, read into the scene's gesture form.
    void OnInputGestureStart(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;
    void OnInputGestureUpdate(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;
    void OnInputGestureEnd(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;
    void OnInputGestureCancel(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;

    // View and coordinates.
    virtual vec2 GetNativeResolution() const;
    virtual vec2 GetOffset() const { return m_offset; }
    virtual void SetOffset(const vec2& offset);
    virtual vec2 GetSize() const { return m_size; }
    virtual void SetSize(const vec2& size);
    virtual vec2 GetScale() const;
    virtual void SetScale(const vec2& scale);
    virtual const SZoomLimits& GetOwnZoomLimits() const;
    virtual bool IsDeformationAllowed() const;
    virtual void UpdateEditorFrames() {}
    virtual void CreateEditorFrames();
    // The screen size in reference units.
    vec2 GetReferenceSize() const;
    vec2 ScreenToScene(const vec2& point) const;
    vec2 SceneToScreen(const vec2& point) const;
    vec2 SceneVectorToScreen(const vec2& vector) const;
    // Scene-to-screen matrix, rebuilt when the view changed.
    virtual const matrix4& GetTransform();

    // Scene settings.
    int GetSceneType() const { return m_sceneType; }
    void SetRenderTextureDownscale(int downscale);
    const std::string& GetRenderTextureName() const { return m_renderTextureName; }
    int GetRenderTextureDownscale() const { return m_renderTextureDownscale; }
    bool IsRenderTextureRequested() const { return m_renderTextureDirty; }
    float GetAtlasDownscaleFactor();
    float GetMaxZoomFactor();

    // Zoom operations (times in seconds; 0 = at once).
    const SZoomLimits& GetZoomLimits() const;
    float GetMaxZoom() const;
    void ClampViewRect(SSceneRect& rect, const vec2& align) const;
    bool AnimateView(const vec2& offset, const vec2& size, float time);
    void StepViewAnimation(float dt);
    bool ZoomToRect(const SSceneRect& rect, float time, bool clamp);
    bool ZoomToPoint(const vec2& centre, float time, const vec2& zoom, bool clamp);
    bool ZoomToPointUniform(const vec2& centre, float time, float zoom, bool clamp);
    bool ZoomToPointMax(const vec2& centre, float time);
    bool ZoomAtPoint(const vec2& anchor, float time, const vec2& zoom, bool clamp);
    bool Unzoom(float time);
    void SetZoomingRectangle(const reference_ptr<CZoomingRectangle>& rectangle, float time);
    void SetZoomBlocked(bool blocked) { m_zoomBlocked = blocked; }
    bool IsZoomBlocked() const { return m_zoomBlocked; }
    bool IsViewAnimating() const { return m_viewAnimating; }

    // User panning, pinching and edge scrolling.
    bool CanUserDrag() const;
    bool CanUserZoom() const;
    bool BeginPinch(const HierarchyObjectPtr& widget, const vec2& position);
    void UpdatePinch(float scale);
    void UpdateDrag(const HierarchyObjectPtr& widget, const vec2& position, const vec2& offset,
                    const vec2& delta);
    void UpdateEdgeScroll(const vec2& point);
    void StepEdgeScroll(float dt);
    void StopEdgeScroll() { m_edgeScrollDirection = EDGE_NONE; }
    void AddDragBlocker(const std::shared_ptr<ISceneControlBlocker>& blocker);
    void RemoveDragBlocker(const std::shared_ptr<ISceneControlBlocker>& blocker);
    int GetEdgeScrollDirection() const { return m_edgeScrollDirection; }
    float GetEdgeScrollSpeed() const { return m_edgeScrollSpeed; }
    bool IsDragging() const { return m_dragging; }
    bool IsPinching() const { return m_pinching; }

    std::string m_renderTextureName;
    reference_ptr<CZoomingRectangle> m_externalZoomingRectangle;
    int m_renderTextureDownscale = 1;
    int m_sceneType = 0;
    int m_textureDownscalePolicy = 0;

protected:
    bool IsEditorModeHierarchy() const;
    // Puts the drawables of every 2D object below into the graphics scene; nested scenes keep theirs.
    void AttachSubtreeToScene(const std::shared_ptr<IGfxScene2D>& scene);

private:
    void RebuildTransform();
    void MarkTransformDirty();
    void RefreshParentScene();
    // The direction and speed of the edge scroll for a box in screen units.
    void SetEdgeScrollFromBox(const SSceneRect& box);
    // True while a close-up is shown over the scene.
    bool IsCloseUpOpen() const;
    // The objections shared by CanUserDrag and CanUserZoom.
    bool IsUserControlBlocked() const;

    bool m_renderTextureDirty = false;
    std::shared_ptr<IGfxScene2D> m_gfxScene;
    vec2 m_offset{0.0f, 0.0f};
    vec2 m_size{1024.0f, 768.0f};
    matrix4 m_transform;
    bool m_transformDirty = true;
    bool m_viewAnimating = false;
    float m_viewAnimDuration = 0.0f;
    float m_viewAnimElapsed = 0.0f;
    vec2 m_viewAnimStartOffset, m_viewAnimStartSize, m_viewAnimTargetOffset, m_viewAnimTargetSize;
    bool m_zoomBlocked = false;
    uint8_t m_edgeScrollDirection = EDGE_NONE;
    bool m_pinching = false;
    bool m_dragging = false;
    std::vector<std::weak_ptr<ISceneControlBlocker>> m_dragBlockers;
    float m_edgeScrollSpeed = 0.0f;
    vec2 m_pinchAnchor;
    vec2 m_pinchStartZoom;
    std::weak_ptr<CBaseScene2D> m_parentScene;
    std::weak_ptr<IDeviceTypeInfo> m_atlasFactorDevice;
    float m_atlasDownscaleFactor = -1.0f;
    std::weak_ptr<IDeviceTypeInfo> m_maxZoomDevice;
    float m_maxZoomFactor = 1.0f;
};

} // namespace Tovik
