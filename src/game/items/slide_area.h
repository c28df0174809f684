// The two widgets that bring the slot bar in and out without a button: CInventorySlideArea, an invisible
// strip that runs its actions when the pointer enters or leaves it and opens or closes the bar on touch
// taps and flicks, and CInventoryGrabWidget, the bar's handle, dragged to drag the bar and clicked to
// toggle it.
#pragma once

#include "game/scene/scene_buttons.h"
#include "reflection/reference_ptr.h"
#include "widgets/widgets_input_observer.h"

#include <memory>
#include <set>

namespace Tovik {

class CInventoryBase;

class CInventorySlideArea : public CNoInputButton, public IWidgetsInputObserver {
    TOVIK_CLASS(CInventorySlideArea, CNoInputButton)
public:
    CInventorySlideArea();
    ~CInventorySlideArea() override;

    // The widget update, then the hover tracking: "OnMouseEnter" and "OnMouseLeave" as the pointer comes
    // and goes (the whole strip below the top edge counts).
    void Update(float dt) override;
    // With touch input the area listens to taps and flicks while its location is entered.
    void Enter() override;
    void Leave() override;
    void DetachAll() override;

    // A tap on the area opens the bar for a while; an upward flick from it does too, a downward one
    // closes it.
    void OnGlobalTap(const vec2& position);
    void OnGestureRecognized(SGestureEventInfo* record);
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;

    bool IsPointerOver() const { return m_pointerOver; }
    bool IsListening() const { return m_listening; }

private:
    void StopListening();

    bool m_pointerOver = false;
    bool m_listening = false;
};

class CInventoryGrabWidget : public CWidget {
    TOVIK_CLASS(CInventoryGrabWidget, CWidget)
public:
    CInventoryGrabWidget();
    ~CInventoryGrabWidget() override;

    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    // Opens a bar that is less than half open (with the timed hide), else closes it; the widget's own
    // click events are not raised.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    reference_ptr<CInventoryBase> m_Inventory;
};

} // namespace Tovik
