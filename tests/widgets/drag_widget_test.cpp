// The drag widget: following a drag and staying where it is dropped or cancelled, the press and hover
// states, and the highlight events raised once per change by the frame update.
#include "panel_test_support.h"

#include "input/gesture_records.h"
#include "reflection/class_field.h"
#include "reflection/type_info.h"
#include "widgets/drag_widget.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

class DragWidgetTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        widget = Make<CDragWidget>("CDragWidget", "handle");
        ASSERT_NE(widget, nullptr);
        h->CreateObjectByClassName("OnLightUp_1", "CHierarchyObject", widget);
        h->CreateObjectByClassName("OnTurnOff_1", "CHierarchyObject", widget);
    }

    static SGestureEventRecord Gesture(int id)
    {
        SGestureEventRecord record;
        record.id = id;
        return record;
    }

    std::shared_ptr<CDragWidget> widget;
};

} // namespace

TEST_F(DragWidgetTest, RegistersItsTwoEventSlotsAndExpectsTapPressAndDrag)
{
    auto cls = FindClassByName("CDragWidget");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CWidget"));
    for (const char* name : {"OnLightUp", "OnTurnOff"}) {
        auto field = cls->FindFieldByName(name, "Events");
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->GetGroup(), "Events");
        EXPECT_NE(field->GetFlags() & FIELD_EVENT_SLOT, 0u);
    }
    std::set<int> gestures;
    widget->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int>{GESTURE_TAP, GESTURE_DRAG, GESTURE_PRESS}));
}

TEST_F(DragWidgetTest, HoverAndLeaveWithinOneFrameRaiseNothing)
{
    widget->HandleMouseEnter(nullptr, nullptr);
    widget->HandleMouseLeave(nullptr, nullptr);
    widget->Update(0.016f);
    EXPECT_TRUE(actions.empty());
    EXPECT_FALSE(widget->IsLit());
}

TEST_F(DragWidgetTest, PressDragAndReleaseOverTheWidgetLightsUpOnceAndTurnsOffAfterLeaving)
{
    widget->HandleMouseEnter(nullptr, nullptr);
    widget->Update(0.016f);
    EXPECT_EQ(actions, (std::vector<std::string>{"OnLightUp_1"}));

    SGestureEventRecord press = Gesture(GESTURE_PRESS);
    widget->DispatchGestureStart(&press);
    EXPECT_TRUE(widget->IsPressed());
    widget->Update(0.016f);
    SDragGestureEventInfo drag;
    drag.position = vec2{40.0f, 30.0f};
    widget->HandleDragStart(&drag);
    EXPECT_TRUE(widget->IsDragged());
    widget->Update(0.016f);
    widget->HandleDragEnd(&drag);
    widget->DispatchGestureEnd(&press);
    widget->Update(0.016f);
    EXPECT_EQ(actions.size(), 1u);

    widget->HandleMouseLeave(nullptr, nullptr);
    widget->Update(0.016f);
    widget->Update(0.016f);
    EXPECT_EQ(actions, (std::vector<std::string>{"OnLightUp_1", "OnTurnOff_1"}));
    EXPECT_FALSE(widget->IsLit());
}

TEST_F(DragWidgetTest, OnlyThePressGestureMarksThePressedState)
{
    for (int id : {GESTURE_TAP, GESTURE_DRAG, GESTURE_LONG_PRESS, GESTURE_FIRST_TOUCH}) {
        SGestureEventRecord other = Gesture(id);
        widget->DispatchGestureStart(&other);
        EXPECT_FALSE(widget->IsPressed()) << id;
    }
    SGestureEventRecord press = Gesture(GESTURE_PRESS);
    widget->DispatchGestureStart(&press);
    SGestureEventRecord tap = Gesture(GESTURE_TAP);
    widget->DispatchGestureEnd(&tap);
    EXPECT_TRUE(widget->IsPressed());
    widget->DispatchGestureCancel(&press);
    EXPECT_FALSE(widget->IsPressed());
    // Pressed and released between two frames: no event.
    widget->Update(0.016f);
    EXPECT_TRUE(actions.empty());
}

TEST_F(DragWidgetTest, FollowsTheDragAndStaysWhereItIsDropped)
{
    widget->SetPosition(vec2{10.0f, 10.0f});
    SDragGestureEventInfo drag;
    drag.position = vec2{50.0f, 60.0f};
    drag.offset = vec2{-5.0f, -8.0f};
    widget->HandleDragStart(&drag);
    widget->HandleDragUpdate(&drag);
    EXPECT_EQ(widget->GetWorldPosition(), (vec2{45.0f, 52.0f}));
    drag.position = vec2{70.0f, 90.0f};
    widget->HandleDragEnd(&drag);
    EXPECT_EQ(widget->GetWorldPosition(), (vec2{65.0f, 82.0f}));
    EXPECT_FALSE(widget->IsDragged());
}

TEST_F(DragWidgetTest, CancelledDragLeavesTheWidgetAtItsLastFollowedPosition)
{
    SDragGestureEventInfo drag;
    drag.position = vec2{20.0f, 30.0f};
    widget->HandleDragStart(&drag);
    widget->HandleDragUpdate(&drag);
    drag.position = vec2{200.0f, 300.0f};
    widget->HandleDragCancel(&drag);
    EXPECT_EQ(widget->GetWorldPosition(), (vec2{20.0f, 30.0f}));
    EXPECT_FALSE(widget->IsDragged());
    widget->Update(0.016f);
    // Started and cancelled between two frames: never lit.
    EXPECT_TRUE(actions.empty());
}
