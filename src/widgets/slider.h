// Sliders: CSlider, a panel with a track of states along its local y axis (straight or a sine curve), and
// CSliderElement, the knob dragged along it, which glides to a state and raises "OnSliderValueChanged".
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <string>

namespace Tovik {

class CSliderElement : public CPanel {
    TOVIK_CLASS(CSliderElement, CPanel)
public:
    CSliderElement();
    ~CSliderElement() override;

    // Each raises the knob's event of that stage with the gesture record.
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    // Tap and drag.
    void GetExpectedGestures(std::set<int>& gestures) override;
};

class CSlider : public CPanel {
    TOVIK_CLASS(CSlider, CPanel)
public:
    // Track shapes of "Slider type".
    static constexpr int kTypeStraight = 0;
    static constexpr int kTypeHalfSine = 1;
    static constexpr int kTypeFullSine = 2;

    CSlider();
    ~CSlider() override;

    // Overrides of the bases.
    // The panel update, then the knob placed or moved one step of its glide.
    void Update(float dt) override;
    // Wires the knob's events to the drag functions (not in the editor) and places the knob.
    void PostLoad() override;
    void DragStart(SDragGestureEventInfo* info) override { DoDragStart(info); }
    void DragUpdate(SDragGestureEventInfo* info) override { DoDragUpdate(info); }
    void DragEnd(SDragGestureEventInfo* info) override { DoDragEnd(info); }
    void DragCancel(SDragGestureEventInfo* info) override { DoDragCancel(info); }
    // A click on the track sends the knob to the state under it; the click events are not raised.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // Tap and drag.
    void GetExpectedGestures(std::set<int>& gestures) override;

    // The slider's own operations, in slot order.
    virtual void DoDragStart(SDragGestureEventInfo* info);
    virtual void DoDragUpdate(SDragGestureEventInfo* info);
    virtual void DoDragEnd(SDragGestureEventInfo* info);
    virtual void DoDragCancel(SDragGestureEventInfo* info);

    // The track fraction of a state: 0 below 0, 1 at or above the count, state / (count - 1).
    float StateToFraction(int state) const;
    // The point of the track at fraction f, before its y is scaled by the height.
    vec2 PositionAt(float f) const;
    // Places the knob at the track fraction (nothing when the knob does not resolve).
    void PlaceKnob(float f);
    // The track fraction of a world point; false for a slider of no height.
    bool TrackFraction(const vec2& worldPoint, float& out);

    int GetCurrentState() const { return m_CurrentState; }
    int GetShownState() const { return m_ShownState; }
    float GetRemaining() const { return m_Remaining; }
    float GetGlidePosition() const { return m_Position; }
    bool IsDragging() const { return m_Dragging; }
    bool IsDirty() const { return m_Dirty; }

    int m_SliderType = 0;
    int m_StatesCount = 3;
    reference_ptr<CSliderElement> m_SliderPanel;
    float m_Remaining = 0.0f;
    int m_CurrentState = 0;
    int m_ShownState = 0;
    float m_Speed = 1.2f;
    bool m_Dragging = false;
    // Zero keeps the sine shapes straight until a radius is chosen.
    float m_Radius = 0.0f;
    float m_Position = 0.0f;
    bool m_Dirty = false;
    std::string m_SetSound;

private:
    // A write of "Current state" has the knob placed again at the next update.
    void MarkDirty() { m_Dirty = true; }
    // The distance below which the knob counts as arrived.
    static constexpr float kArrived = 0.0001f;
    bool IsGliding() const;
};

} // namespace Tovik
