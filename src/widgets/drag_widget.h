// CDragWidget: a widget the player drags around, which follows the pointer and stays where it is dropped,
// and a highlight source that raises "OnLightUp" and "OnTurnOff" as it starts and stops being active.
#pragma once

#include "widgets/widget.h"

namespace Tovik {

class CDragWidget : public CWidget {
    TOVIK_CLASS(CDragWidget, CWidget)
public:
    CDragWidget();
    ~CDragWidget() override;

    // The widget update, then the highlight: "OnLightUp" once the widget becomes hovered, pressed or
    // dragged, "OnTurnOff" once none of these holds; at most one event a frame.
    void Update(float dt) override;
    // The drag hooks: start marks the widget dragged, end places it at the drop point, cancel leaves it
    // where the last update put it. The update keeps the widget's follow rule.
    void DragStart(SDragGestureEventInfo* info) override { BeginDrag(info); }
    void DragEnd(SDragGestureEventInfo* info) override { EndDrag(info); }
    void DragCancel(SDragGestureEventInfo* info) override { CancelDrag(info); }
    // A press gesture (8) marks the widget pressed until it ends or is cancelled.
    void HandleGestureStart(SGestureEventRecord* record) override { OnPressBegin(record); }
    void HandleGestureEnd(SGestureEventRecord* record) override { OnPressEnd(record); }
    void HandleGestureCancel(SGestureEventRecord* record) override { OnPressEnd(record); }
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // Tap, press and drag.
    void GetExpectedGestures(std::set<int>& gestures) override;

    void BeginDrag(SDragGestureEventInfo* info);
    void EndDrag(SDragGestureEventInfo* info);
    void CancelDrag(SDragGestureEventInfo* info);
    void OnPressBegin(SGestureEventRecord* record);
    void OnPressEnd(SGestureEventRecord* record);

    bool IsLit() const { return m_Lit; }
    bool IsDragged() const { return m_Dragged; }
    bool IsPressed() const { return m_Pressed; }
    bool IsHovered() const { return m_Hovered; }

private:
    bool m_Lit = false;
    bool m_Dragged = false;
    bool m_Pressed = false;
    bool m_Hovered = false;
};

} // namespace Tovik
