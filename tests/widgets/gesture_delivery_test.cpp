// Delivery of drags, grabs, zooms, rotations and other gestures to widgets, with drag enter, over,
// leave and drop on the widgets below.
#include "widgets_input_test_support.h"

using namespace Tovik;
using namespace TovikTest;
using Log = std::vector<std::string>;

namespace {

// Mouse and touch input is fed to the gesture manager `m`, and the calls that reach the test
// widgets are compared as an ordered text log. Take hands over the log and empties it, so a test
// calls it once to discard the setup and again to read what its own steps caused. Order is part of
// each such check: an entry that is extra, absent or swapped fails it. Pressed supplies the usual
// starting point for drags, a widget in layer 4 with the mouse held down on it.
class DeliveryTest : public RoutingTest {
protected:
    // A widget that expects drags, pressed with the mouse at (20, 20).
    std::shared_ptr<CRTWidget> Pressed()
    {
        auto w = Widget("W", 10, 10, 50, 50);
        w->expected = {GESTURE_TAP, GESTURE_DRAG};
        w->SetRenderLayer(4);
        Move(20, 20);
        Down(20, 20);
        Take();
        return w;
    }
};

// Targets are found by the dragged widget's origin, while updates report the pointer. At pointer
// 420 the origin is 410, which is over C, so B is left before C is entered, and both happen before
// W's own update. At the end W hears of the drop before C does.
TEST_F(DeliveryTest, DraggingOverTwoWidgetsEntersLeavesAndDrops)
{
    auto b = Widget("B", 200, 0, 100, 100);
    auto c = Widget("C", 400, 0, 100, 100);
    auto w = Pressed();
    Drag(GESTURE_BEGAN, 20, 20);
    // The widget's x less the pointer's: 10 - 20 = -10. Added to the pointer it gives the dragged
    // origin.
    EXPECT_EQ(drag.offset.x, -10.0f);
    EXPECT_EQ(w->GetRenderLayer(), 13);
    Drag(GESTURE_CHANGED, 220, 20); // the dragged origin (210, 10) is over B
    Drag(GESTURE_CHANGED, 230, 20);
    Drag(GESTURE_CHANGED, 420, 20);
    Drag(GESTURE_ENDED, 430, 20);
    EXPECT_EQ(Take(), (Log{"W:dragstart layer13", "B:dragenter W", "W:dragupdate(220,20)", "B:dragover W",
                           "W:dragupdate(230,20)", "B:dragleave W", "C:dragenter W", "W:dragupdate(420,20)",
                           "W:dragend drop C", "C:drop W"}));
    // The drag layer 13 is temporary, and the layer from before the drag comes back.
    EXPECT_EQ(w->GetRenderLayer(), 4);
    EXPECT_EQ(drag.dropObject, c);
}

// The dragged widget must be skipped by picking, or it would hide the widgets beneath it from the
// drop. It can be picked again once the drag ends.
TEST_F(DeliveryTest, TheStartHandlerChoosesTheLayerAndTheDraggedWidgetIsNotPicked)
{
    auto below = Widget("Below", 0, 0, 300, 300);
    h->GetRoot()->RemoveChild(below);
    h->GetRoot()->AddChild(below);
    auto w = Widget("W", 10, 10, 50, 50);
    w->expected = {GESTURE_DRAG};
    w->startLayer = 3;
    Move(20, 20);
    Down(20, 20);
    EXPECT_EQ(h->PickObject({20, 20}, false), w);
    Drag(GESTURE_BEGAN, 20, 20);
    EXPECT_EQ(w->GetRenderLayer(), 3);
    EXPECT_EQ(h->PickObject({20, 20}, false), below);
    Drag(GESTURE_ENDED, 20, 20);
    EXPECT_EQ(h->PickObject({20, 20}, false), w);
    EXPECT_EQ(w->GetRenderLayer(), 7);
}

TEST_F(DeliveryTest, UpdatesAndEndsOfAGestureThatNeverStartedAreNotPassedOn)
{
    Pressed();
    Drag(GESTURE_CHANGED, 30, 30);
    Drag(GESTURE_ENDED, 30, 30);
    EXPECT_EQ(Take(), Log{});
}

// A reset ends the drag without a drop: B is told that the drag has left, then W gets a cancel in
// place of an end. Layer and picking are restored as after a normal end.
TEST_F(DeliveryTest, ADroppedRecordCancelsTheRunningDrag)
{
    auto b = Widget("B", 200, 0, 100, 100);
    auto w = Pressed();
    Drag(GESTURE_BEGAN, 20, 20);
    Drag(GESTURE_CHANGED, 220, 20);
    Take();
    m.Reset();
    EXPECT_EQ(Take(), (Log{"W:leave(0,0) to -", "W:up1(0,0)", "B:dragleave W", "W:dragcancel"}));
    EXPECT_EQ(w->GetRenderLayer(), 4);
    EXPECT_EQ(h->PickObject({20, 20}, false), w);
}

// Neither event is given a scale or rotation here, so the values the widget receives must have
// been filled in from its own state.
TEST_F(DeliveryTest, ZoomAndRotationStartsCarryTheWidgetsScaleAndRotation)
{
    auto w = Widget("W", 10, 10, 100, 100);
    w->expected = {GESTURE_PINCH, GESTURE_ROTATION};
    w->SetScale({2.0f, 3.0f});
    w->SetRotation(0.5f);
    m.BeginSequence(50, 50, false);
    SZoomGestureEventInfo zoom;
    zoom.gestureId = GESTURE_PINCH;
    zoom.phase = GESTURE_BEGAN;
    m.OnGestureStart(kTouchSequenceId, &zoom);
    SRotateGestureEventInfo rotation;
    rotation.gestureId = GESTURE_ROTATION;
    rotation.phase = GESTURE_BEGAN;
    m.OnGestureStart(kTouchSequenceId, &rotation);
    EXPECT_EQ(w->lastStartScale.x, 2.0f);
    EXPECT_EQ(w->lastStartScale.y, 3.0f);
    EXPECT_FLOAT_EQ(w->lastStartRotation, 0.5f);
    m.EndSequence(kTouchSequenceId);
    // Ending the sequence adds no entry for either gesture.
    EXPECT_EQ(Take(), (Log{"W:zoomstart", "W:rotatestart"}));
}

TEST_F(DeliveryTest, DiscreteGesturesAreRecognisedOnTheTarget)
{
    auto w = Widget("W", 10, 10, 100, 100);
    w->expected = {GESTURE_FIRST_TOUCH};
    auto observer = Observer("O");
    m.AddGlobalListener(observer, {GESTURE_FIRST_TOUCH});
    m.BeginSequence(50, 50, false);
    SGestureEventInfo first;
    first.gestureId = GESTURE_FIRST_TOUCH;
    first.phase = GESTURE_RECOGNIZED;
    m.OnGestureRecognized(kTouchSequenceId, &first);
    // A gesture the widget does not expect reaches only the observers.
    SGestureEventInfo press;
    press.gestureId = GESTURE_PRESS;
    press.phase = GESTURE_BEGAN;
    m.OnGestureStart(kTouchSequenceId, &press);
    // The digits are gesture ids and the last word is the target. The widget comes before the
    // observer, and "-" marks the press that found no widget expecting it. The observer hears of
    // that press although it registered for the first touch alone.
    EXPECT_EQ(Take(), (Log{"W:recognized5", "O:global5 W", "O:gesturestart8 -"}));
}

// The running grab takes precedence: W gets no drag start or drag end, just the end of the grab
// when the drag finishes.
TEST_F(DeliveryTest, AMouseDragWhileGrabbingEndsTheGrabAtTheDragsEnd)
{
    auto w = Widget("W", 10, 10, 50, 50);
    w->expected = {GESTURE_GRAB, GESTURE_DRAG};
    Move(20, 20);
    Down(20, 20);
    m.OnTap(kMouseSequenceId, {20, 20}); // expects drag and grab: the tap starts the grab
    Take();
    Drag(GESTURE_BEGAN, 20, 20);
    Drag(GESTURE_ENDED, 300, 300);
    EXPECT_EQ(Take(), (Log{"W:grabend"}));
    EXPECT_FALSE(m.GetMouseRecord() && m.GetMouseRecord()->IsGestureActive(GESTURE_GRAB));
}

TEST_F(DeliveryTest, DebugLinesShowTheFilterAndWhatEachRecordHoldsOpen)
{
    auto w = Pressed();
    Drag(GESTURE_BEGAN, 20, 20);
    const std::string name = w->GetFullName();
    const auto lines = m.GetDebugLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Input filter: NO FILTER");
    EXPECT_EQ(lines[1], "Input filter used widget: W");
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test
    // and leaves the rest of the line free.
    EXPECT_EQ(lines[2].rfind("Mouse over: " + name + " ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "1 down: " + name);
    EXPECT_EQ(lines[4], "Drag (sequence: 999) gesture on: " + name);
}

} // namespace
