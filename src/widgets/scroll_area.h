// CScrollArea: the invisible widget that scrolls an anchor object vertically inside its rectangle by
// touch with flings, the mouse wheel, a linked scroll bar and an optional looping auto-scroll, with
// optional snapping to section points and a scroll indicator that fades in and out.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_observer.h"

#include <cstdint>
#include <memory>

namespace Tovik {

class CScrollBar;

class CScrollArea : public CWidget, public IGlobalGestureListener {
    TOVIK_CLASS(CScrollArea, CWidget)
public:
    // Bits of the object word that the area owns.
    static constexpr uint32_t kAutoScroll = 0x80;
    static constexpr uint32_t kAutoScrollLoop = 0x100;
    // The fling physics: the top speed, the deceleration and the speed of a bar-click fling.
    static constexpr float kMaxFlingSpeed = 950.0f;
    static constexpr float kDeceleration = 1000.0f;
    static constexpr float kMinFlingSpeed = 5.0f;

    CScrollArea();
    ~CScrollArea() override;

    // Overrides of the bases.
    void Update(float dt) override;
    void PostLoad() override;
    // Activation and deactivation by the hierarchy.
    void Enter() override;
    void Leave() override;
    void Show(const SEventCallInfo& info) override;
    void MakeVisible() override;
    void Hide() override;
    void UpdateGfxVisibility() override;
    void OnParentChanged(const HierarchyObjectPtr& moved, int distance) override;
    void SetParent(const HierarchyObjectPtr& parent) override;

    // The global-listener hooks the widgets input manager calls for every registered area, wherever the
    // pointer is; positions are world positions.
    void OnGlobalMouseWheel(float delta) override;
    void OnGlobalGestureBegin(SGestureEventRecord* record) override;
    void OnGlobalGestureUpdate(SGestureEventRecord* record) override;
    void OnGlobalGestureEnd(SGestureEventRecord* record) override;
    void OnGlobalGestureCancel(SGestureEventRecord* record) override;

    // Script function run by the linked bar's "On change value".
    void ScrollBarChangedValue();

    // How far the content's top lies above the area's top; 0 without an anchor or overflow.
    float GetScrollOffset();
    // Moves the anchor to that offset (rounded to whole units when asked, clamped to the overflow);
    // false when it had to be clamped or nothing can scroll.
    bool SetScrollOffset(float offset, bool whole, bool syncBar);
    // A fling from the offset with the velocity (units per second), snapped in "Snap Mode".
    void StartScrollAnimation(float offset, float velocity);
    void ScrollWithVelocity(float velocity);
    void ResetScroll();
    // The anchor's height in the area's units and how much of it does not fit.
    float GetContentHeight();
    float GetOverflow();
    void SyncScrollbar(float fraction);

    void RequestListening(bool force);
    void StopListening();

    // Touch scrolling with area-local points.
    void BeginTouchScroll(const vec2& point);
    void DragTouchScroll(const vec2& point);
    void EndTouchScroll(const vec2& point);
    void CancelTouchScroll();

    bool IsAutoScroll() const { return (GetObjectWord() & kAutoScroll) != 0; }
    bool IsAutoScrollLoop() const { return (GetObjectWord() & kAutoScrollLoop) != 0; }
    bool IsAnimating() const { return m_Animating; }
    float GetAnimationTarget() const { return m_AnimTarget; }
    float GetAnimationDuration() const { return m_AnimDuration; }
    bool IsTouchScrolling() const { return m_TouchScrolling; }
    bool IsListeningWanted() const { return m_ListeningWanted; }
    bool IsRegistered() const { return m_Registered; }
    bool IsIndicatorShown() const { return m_IndicatorShown; }
    float GetRestoreTimer() const { return m_RestoreTimer; }

    float m_AutoScrollSpeed = 50.0f;
    float m_AutoScrollRestoreTime = 3.0f;
    bool m_SnapMode = false;
    uint32_t m_SnapTopOffset = 0;
    uint32_t m_SnapBottomOffset = 0;
    uint32_t m_SnapSections = 0;
    reference_ptr<CHierarchyObject2D> m_Anchor;
    reference_ptr<CWidget> m_ScrollbarPanel;
    reference_ptr<CScrollBar> m_Scrollbar;

private:
    // The anchor's top and bottom edges in the area's local space; false without an anchor.
    bool GetAnchorEdges(const std::shared_ptr<CHierarchyObject2D>& anchor, float& top, float& bottom);
    void StopAnimation();
    bool InEditor() const;
    // The event point in the area's local space.
    vec2 EventPoint(const SGestureEventRecord& record);

    bool m_ListeningWanted = false;
    bool m_Registered = false;
    bool m_TouchScrolling = false;
    vec2 m_TouchStart;
    float m_TouchStartOffset = 0.0f;
    float m_LastY = 0.0f;
    uint32_t m_LastTime = 0;
    float m_Velocity = 0.0f;
    bool m_Animating = false;
    float m_AnimStart = 0.0f;
    float m_AnimTarget = 0.0f;
    float m_AnimDuration = 0.0f;
    float m_AnimElapsed = 0.0f;
    bool m_IndicatorShown = false;
    float m_IndicatorIdle = 0.0f;
    bool m_BarSettlePending = false;
    bool m_BarGuard = false;
    float m_RestoreTimer = 0.0f;
};

} // namespace Tovik
