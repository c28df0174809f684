// The user's control of a 2D scene's view: panning with a drag, zooming with a pinch, scrolling by itself
// while something is dragged near the screen border, and the gesture hooks that drive them.
#include "scenario/base_scene_2d.h"

#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "input/input_service.h"

#include <algorithm>

namespace Tovik {

namespace {

// Edge-scroll velocity at full speed, in scene units per second, by direction 1 up to 4 right.
constexpr vec2 kEdgeScrollVectors[5] = {
    {0.0f, 0.0f}, {0.0f, -300.0f}, {0.0f, 300.0f}, {-300.0f, 0.0f}, {300.0f, 0.0f}};

constexpr float kBorderBand = 0.1f;

} // namespace

bool CBaseScene2D::IsUserControlBlocked() const
{
    if (IsCloseUpOpen() || m_zoomBlocked || m_viewAnimating)
        return true;
    // The porting settings allow view control on every platform of this build. A paused project, a
    // hidden-object scene that blocks scene control and an open diary also object once those subsystems
    // exist.
    return false;
}

bool CBaseScene2D::CanUserDrag() const
{
    const SZoomLimits& limits = GetZoomLimits();
    const float dw = limits.Width() - m_size.x, dh = limits.Height() - m_size.y;
    if (dw * dw + dh * dh <= 0.25f)
        return false;
    return limits.allowUserDragging && !IsUserControlBlocked();
}

bool CBaseScene2D::CanUserZoom() const
{
    const SZoomLimits& limits = GetZoomLimits();
    return GetMaxZoom() > 1.0f && limits.allowUserZooming && !IsUserControlBlocked();
}

bool CBaseScene2D::BeginPinch(const HierarchyObjectPtr& widget, const vec2& position)
{
    // A pinch that starts on a widget belongs to that widget.
    if (widget || !CanUserZoom())
        return false;
    const SZoomLimits& limits = GetZoomLimits();
    m_pinchStartZoom = {limits.Width() / m_size.x, limits.Height() / m_size.y};
    m_pinchAnchor = ScreenToScene(position);
    return true;
}

void CBaseScene2D::UpdatePinch(float scale)
{
    ZoomAtPoint(m_pinchAnchor, 0.0f, {m_pinchStartZoom.x * scale, m_pinchStartZoom.y * scale}, true);
}

void CBaseScene2D::SetEdgeScrollFromBox(const SSceneRect& box)
{
    // The window of the platform input source; the screen in reference units stands for it where no
    // source is attached.
    vec2 window = GetReferenceSize();
    if (IZull* engine = GetEngine()) {
        if (auto input = engine->GetInput()) {
            // A window without area (minimised) has no band to scroll in: the reference screen stays.
            if (auto source = input->GetInputSource();
                source && source->GetWindowSize().x > 0.0f && source->GetWindowSize().y > 0.0f)
                window = source->GetWindowSize();
        }
    }
    const float bandW = kBorderBand * window.x, bandH = kBorderBand * window.y;
    if (box.top < bandH) {
        m_edgeScrollDirection = EDGE_UP;
        m_edgeScrollSpeed = 1.0f - box.top / bandH;
    } else if (box.bottom > window.y - bandH) {
        m_edgeScrollDirection = EDGE_DOWN;
        m_edgeScrollSpeed = (box.bottom - (window.y - bandH)) / bandH;
    } else if (box.left < bandW) {
        m_edgeScrollDirection = EDGE_LEFT;
        m_edgeScrollSpeed = 1.0f - box.left / bandW;
    } else if (box.right > window.x - bandW) {
        m_edgeScrollDirection = EDGE_RIGHT;
        m_edgeScrollSpeed = (box.right - (window.x - bandW)) / bandW;
    } else {
        m_edgeScrollDirection = EDGE_NONE;
        m_edgeScrollSpeed = 0.0f;
    }
}

void CBaseScene2D::UpdateDrag(const HierarchyObjectPtr& widget, const vec2& position, const vec2& offset,
                              const vec2& delta)
{
    for (const std::weak_ptr<ISceneControlBlocker>& weak : m_dragBlockers)
        if (std::shared_ptr<ISceneControlBlocker> blocker = weak.lock())
            if (blocker->IsBlockingSceneControl())
                return;
    if (!widget) {
        // A drag on the scene itself: the view follows the finger.
        const vec2 ref = GetReferenceSize();
        const vec2 v{-delta.x / ref.x * m_size.x, -delta.y / ref.y * m_size.y};
        SSceneRect view = SSceneRect::Span({m_offset.x + v.x, m_offset.y + v.y},
                                           {m_offset.x + m_size.x + v.x, m_offset.y + m_size.y + v.y});
        ClampViewRect(view, {0.5f, 0.5f});
        AnimateView(view.TopLeft(), view.Size(), 0.0f);
        return;
    }
    // Something is dragged: the box from the pointer to the dragged widget's origin decides the scroll.
    SetEdgeScrollFromBox(SSceneRect::Span(position, {position.x + offset.x, position.y + offset.y}));
}

void CBaseScene2D::UpdateEdgeScroll(const vec2& point)
{
    SetEdgeScrollFromBox({point.x, point.y, point.x, point.y});
}

void CBaseScene2D::StepEdgeScroll(float dt)
{
    if (m_edgeScrollDirection == EDGE_NONE || m_edgeScrollDirection > EDGE_RIGHT || dt == 0.0f ||
        !CanUserDrag())
        return;
    const vec2& direction = kEdgeScrollVectors[m_edgeScrollDirection];
    const vec2 v{direction.x * m_edgeScrollSpeed * dt, direction.y * m_edgeScrollSpeed * dt};
    ZoomToRect({m_offset.x + v.x, m_offset.y + v.y, m_offset.x + m_size.x + v.x, m_offset.y + m_size.y + v.y},
               0.0f, true);
}

void CBaseScene2D::AddDragBlocker(const std::shared_ptr<ISceneControlBlocker>& blocker)
{
    if (!blocker)
        return;
    for (const std::weak_ptr<ISceneControlBlocker>& weak : m_dragBlockers)
        if (weak.lock() == blocker)
            return;
    m_dragBlockers.push_back(blocker);
}

void CBaseScene2D::RemoveDragBlocker(const std::shared_ptr<ISceneControlBlocker>& blocker)
{
    auto same = [&](const std::weak_ptr<ISceneControlBlocker>& weak) { return weak.lock() == blocker; };
    m_dragBlockers.erase(std::remove_if(m_dragBlockers.begin(), m_dragBlockers.end(), same),
                         m_dragBlockers.end());
}

// ---- Gesture hooks ----------------------------------------------------------------------------------

void CBaseScene2D::OnInputGestureStart(const HierarchyObjectPtr& widget, const SSceneGestureInfo& gesture)
{
    if (gesture.gestureId == 1)
        m_dragging = CanUserDrag();
    else if (gesture.gestureId == 3)
        m_pinching = BeginPinch(widget, gesture.position);
}

void CBaseScene2D::OnInputGestureUpdate(const HierarchyObjectPtr& widget, const SSceneGestureInfo& gesture)
{
    if (gesture.gestureId == 1) {
        if (m_dragging)
            UpdateDrag(widget, gesture.position, gesture.offset, gesture.delta);
    } else if (gesture.gestureId == 3) {
        if (m_pinching)
            UpdatePinch(gesture.scale);
    } else if (gesture.gestureId == 2) {
        // A grab steps like a drag of the grabbed widget. While the inventory's hand holds an item, the
        // drag counts as one on the scene (no widget) once the inventory exists.
        if (gesture.grabStep == 3)
            m_dragging = CanUserDrag();
        else if (gesture.grabStep == 4 && m_dragging)
            UpdateDrag(widget, gesture.position, gesture.offset, gesture.delta);
    }
}

void CBaseScene2D::OnInputGestureEnd(const HierarchyObjectPtr&, const SSceneGestureInfo& gesture)
{
    if (gesture.gestureId == 1) {
        if (m_dragging) {
            m_edgeScrollDirection = EDGE_NONE;
            m_dragging = false;
        }
    } else if (gesture.gestureId == 3) {
        m_pinching = false;
    } else if (gesture.gestureId == 2) {
        if ((gesture.grabStep == 5 || gesture.grabStep == 6) && m_dragging) {
            StopEdgeScroll();
            m_dragging = false;
        }
    }
}

void CBaseScene2D::OnInputGestureCancel(const HierarchyObjectPtr& widget, const SSceneGestureInfo& gesture)
{
    OnInputGestureEnd(widget, gesture);
}

} // namespace Tovik
