// CToolBox: a panel that slides out and in like a drawer by one box height along its own y axis, moved by a
// drag-widget handle, by scripts, and slid back in by a touch outside it.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/drag_widget.h"
#include "widgets/panel.h"
#include "widgets/widgets_input_observer.h"

#include <cstdint>

namespace Tovik {

class CToolBox : public CPanel, public IGlobalGestureListener {
    TOVIK_CLASS(CToolBox, CPanel)
public:
    // Values of the motion.
    static constexpr uint8_t kStill = 0;
    static constexpr uint8_t kShowing = 1;
    static constexpr uint8_t kHiding = 2;

    CToolBox();
    ~CToolBox() override;

    // Overrides of the bases.
    // True while any part of the box is out, else the panel's test.
    bool IsInFlight(float& remaining) const override;
    // The panel's version, then the box closes at once.
    void FinishFlight() override;
    // The panel update, then one step of the running slide.
    void Update(float dt) override;
    // Wires the handle's events (not in the editor), lays out the track and, in the game, starts hidden.
    void PostLoad() override;

    // The global gesture hook the widgets input manager calls on its global listeners with the recognised
    // gesture, the touched object and the position: a first touch outside the box and its handle slides
    // it back in.
    void OnGlobalGesture(SGestureEventRecord* record, const HierarchyObjectPtr& touched,
                         const vec2& position) override;

    // Slides the box fully out (or jumps there, raising "OnToolBoxShow", when instant). Always true.
    bool Show(bool instant);
    // Slides the box fully in (or jumps there, raising "OnToolBoxHide", when instant). Always true.
    bool Hide(bool instant);
    // Toggle false: slides to the nearer end; toggle true: to the other one.
    void SnapOrToggle(bool toggle);
    // Stops listening for touches, then slides the box in.
    void HideAnimated();
    // Projects the point (parent coordinates) on the track, moves the box there and the handle with it.
    void MoveTo(const vec2& point);
    // Lays out the two ends of the track from the box's size, rotation and position.
    void ComputeTrack();
    void StartListening();
    void StopListening();

    // Script functions wired to the handle's events.
    void OnWidgetDragStart(SDragGestureEventInfo* info);
    void OnWidgetDragUpdate(SDragGestureEventInfo* info);
    void OnWidgetDragEnd(SDragGestureEventInfo* info);
    void OnWidgetDragCancel(SDragGestureEventInfo* info);
    void OnWidgetClick(vec2 position);

    float GetShowRatio() const { return m_ShowRatio; }
    uint8_t GetMotion() const { return m_Motion; }
    bool IsListening() const { return m_Listening; }
    const vec2& GetShownPosition() const { return m_ShownPosition; }
    const vec2& GetHiddenPosition() const { return m_HiddenPosition; }
    float GetMotionDuration() const { return m_MotionDuration; }

    reference_ptr<CDragWidget> m_DragWidget;
    bool m_Listening = false;
    uint8_t m_Motion = kStill;
    vec2 m_ShownPosition;
    vec2 m_HiddenPosition;
    vec2 m_HandleOffset;
    vec2 m_GrabOffset;
    float m_ShowRatio = 1.0f;
    float m_ShowTime = 0.5f;
    float m_HideTime = 1.5f;
    float m_MotionDuration = 0.0f;
    float m_MotionElapsed = 0.0f;
    float m_StartRatio = 0.0f;

private:
    void StartShowing();
    void StartHiding();
    void OnShown();
    void OnHidden();
    // The drag point of a gesture in the box's parent coordinates.
    vec2 DragPoint(const SDragGestureEventInfo& info);
    bool InEditorMode() const;
};

} // namespace Tovik
