// The tool box: its track, starting hidden in the game, timed slides and their end events, the handle's
// drag, release and click, the touch outside, flights, the editor and the map round trip.
#include "panel_test_support.h"

#include "input/gesture_records.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/tool_box.h"

#include <cmath>

using namespace Tovik;
using namespace TovikTest;

namespace {

// A box 80 x 50 at (100, 200) with its handle just below it, both under the root.
class ToolBoxTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        box = Make<CToolBox>("CToolBox", "box");
        ASSERT_NE(box, nullptr);
        box->SetWidth(80.0f);
        box->SetHeight(50.0f);
        box->SetPosition(vec2{100.0f, 200.0f});
        handle = Make<CDragWidget>("CDragWidget", "handle");
        ASSERT_NE(handle, nullptr);
        handle->SetWidth(20.0f);
        handle->SetHeight(10.0f);
        handle->SetPosition(vec2{130.0f, 250.0f});
        // The handle reference has to be in place before PostLoad runs, because that is the state
        // a loaded map would bring. Load therefore comes later, in the tests that need it.
        box->m_DragWidget = handle;
        auto listener = Make<CScriptedPanel>("CScriptedPanel", "listener");
        this->listener = listener;
        ASSERT_TRUE(box->ConnectTrigger("OnToolBoxShow", listener, "RecordStart"));
        ASSERT_TRUE(box->ConnectTrigger("OnToolBoxHide", listener, "RecordEnd"));
        // Children named after an event with a suffix are the event's actions. When the event is
        // raised their names land in actions, while the trigger connections above land in
        // listener->hooks, so both routes can be checked apart.
        h->CreateObjectByClassName("OnToolBoxShow_1", "CHierarchyObject", box);
        h->CreateObjectByClassName("OnToolBoxHide_1", "CHierarchyObject", box);
    }

    // The box as loaded in the game, with the events of the load forgotten.
    void Load()
    {
        // PostLoad itself sends the box to its hidden end and raises the hide event. Without the
        // two clears, each test would find that event ahead of its own.
        box->PostLoad();
        actions.clear();
        listener->hooks.clear();
    }

    // Moves the box to that ratio of its track.
    void MoveToRatio(float ratio)
    {
        // Interpolates linearly between the ends of the track, so the track must already be
        // computed. After Load the ends are y 150 and y 200, and ratio 0.5 gives y 175. Both axes
        // are blended, so a turned track works too.
        const vec2 hidden = box->GetHiddenPosition();
        const vec2 shown = box->GetShownPosition();
        box->MoveTo(vec2{hidden.x + ratio * (shown.x - hidden.x), hidden.y + ratio * (shown.y - hidden.y)});
    }

    void Run(float seconds, float dt = 0.01f)
    {
        // The box gets many small steps instead of one large one. Adding up 0.01 in floats is not
        // exact, so callers ask for a little more time than the slide lasts.
        for (float t = 0.0f; t < seconds; t += dt)
            box->Update(dt);
    }

    static void ExpectNear(const vec2& a, const vec2& b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }

    std::shared_ptr<CToolBox> box;
    std::shared_ptr<CDragWidget> handle;
    std::shared_ptr<CScriptedPanel> listener;
};

} // namespace

TEST_F(ToolBoxTest, RegistersItsFieldsEventsAndFunctions)
{
    auto cls = FindClassByName("CToolBox");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CPanel"));
    for (const char* name : {"Drag Widget", "Show Anim Time", "Hide Anim Time", "ShowRatio"})
        EXPECT_NE(cls->FindFieldByName(name, ""), nullptr) << name;
    EXPECT_NE(cls->FindFieldByName("ShowRatio", "")->GetFlags() & FIELD_EDITOR_1, 0u);
    for (const char* name : {"OnToolBoxShow", "OnToolBoxHide"}) {
        // Each event needs two registrations: the slot field, which carries the event flag, and
        // the trigger definition under the same name. ConnectTrigger in SetUp uses these names.
        auto slot = cls->FindFieldByName(name, "Events");
        ASSERT_NE(slot, nullptr) << name;
        EXPECT_NE(slot->GetFlags() & FIELD_EVENT_SLOT, 0u);
        EXPECT_NE(cls->FindTriggerDef(name), nullptr) << name;
    }
    for (const char* name : {"OnWidgetDragStart", "OnWidgetDragUpdate", "OnWidgetDragEnd",
                             "OnWidgetDragCancel", "OnWidgetClick"})
        EXPECT_NE(cls->FindFunction(name), nullptr) << name;
    // Other tests build on these defaults: a full show lasts 0.5 and a full hide 1.5. The ratio of
    // 1 makes a new box count as shown, so the position given in SetUp is its shown end.
    EXPECT_FLOAT_EQ(box->m_ShowTime, 0.5f);
    EXPECT_FLOAT_EQ(box->m_HideTime, 1.5f);
    EXPECT_FLOAT_EQ(box->GetShowRatio(), 1.0f);
}

TEST_F(ToolBoxTest, BoxSavedShownStartsTheGameHiddenOneHeightBelow)
{
    box->PostLoad();
    ExpectNear(box->GetShownPosition(), vec2{100.0f, 200.0f});
    // The track is one box height long: 200 - 50 = 150.
    ExpectNear(box->GetHiddenPosition(), vec2{100.0f, 150.0f});
    ExpectNear(box->GetPosition(), vec2{100.0f, 150.0f});
    // Compared exactly, not within a tolerance: at an end the ratio has to be the end value
    // itself.
    EXPECT_EQ(box->GetShowRatio(), 0.0f);
    EXPECT_EQ(listener->hooks, (std::vector<std::string>{"OnEnd"}));
    EXPECT_EQ(actions, (std::vector<std::string>{"OnToolBoxHide_1"}));
    // The handle travels with the box.
    ExpectNear(handle->GetWorldPosition(), vec2{130.0f, 200.0f});
}

TEST_F(ToolBoxTest, TrackFollowsTheSavedRatioAndTheRotation)
{
    struct Case {
        float ratio;
        float rotation;
        vec2 hidden;
        vec2 shown;
    };
    const float quarter = 1.5707964f;
    // The saved ratio decides which end the current position is: up to and including 0.5 it is the
    // hidden end, above that the shown end. At 0.5, y 200 is hidden and shown is 200 + 50 = 250;
    // at 0.51, y 200 is shown and hidden is 150. A quarter turn changes the offset (0, 50) into
    // (-50, 0), so a shown end at x 100 has its hidden end at x 150.
    for (const Case& c : {Case{0.5f, 0.0f, {100.0f, 200.0f}, {100.0f, 250.0f}},
                          Case{0.0f, 0.0f, {100.0f, 200.0f}, {100.0f, 250.0f}},
                          Case{0.51f, 0.0f, {100.0f, 150.0f}, {100.0f, 200.0f}},
                          Case{1.0f, quarter, {150.0f, 200.0f}, {100.0f, 200.0f}},
                          Case{0.0f, quarter, {100.0f, 200.0f}, {50.0f, 200.0f}}}) {
        box->SetPosition(vec2{100.0f, 200.0f});
        box->SetRotation(c.rotation);
        // The ratio is written straight to the field so that the box does not move. ComputeTrack
        // then reads the position, rotation and ratio set just above, which is why every case sets
        // all three again.
        box->m_ShowRatio = c.ratio;
        box->ComputeTrack();
        ExpectNear(box->GetHiddenPosition(), c.hidden);
        ExpectNear(box->GetShownPosition(), c.shown);
    }
}

TEST_F(ToolBoxTest, ShowSlidesOutEasedAndRaisesTheShowEventsAtTheEnd)
{
    Load();
    EXPECT_TRUE(box->Show(false));
    EXPECT_EQ(box->GetMotion(), CToolBox::kShowing);
    EXPECT_FLOAT_EQ(box->GetMotionDuration(), 0.5f);
    box->Update(0.25f);
    ExpectNear(box->GetPosition(), vec2{100.0f, 175.0f}); // halfway at half time
    box->Update(0.1f);
    // At 0.35 of 0.5 the box is past the middle. Only that much is checked, so the exact shape of
    // the easing stays free as long as it passes the middle at half time.
    EXPECT_GT(box->GetShowRatio(), 0.5f);
    EXPECT_TRUE(actions.empty());
    // The three steps add up to 0.25 + 0.1 + 0.15 = 0.5, the whole show time, so the slide ends
    // within this update and only now raises its events.
    box->Update(0.15f);
    ExpectNear(box->GetPosition(), vec2{100.0f, 200.0f});
    EXPECT_EQ(box->GetShowRatio(), 1.0f);
    EXPECT_EQ(box->GetMotion(), CToolBox::kStill);
    EXPECT_EQ(listener->hooks, (std::vector<std::string>{"OnStart"}));
    EXPECT_EQ(actions, (std::vector<std::string>{"OnToolBoxShow_1"}));
    EXPECT_TRUE(box->IsListening());

    // A fully shown box: Show does nothing; Show instant raises the events again.
    box->Show(false);
    EXPECT_EQ(box->GetMotion(), CToolBox::kStill);
    box->Update(0.1f);
    EXPECT_EQ(actions.size(), 1u);
    box->Show(true);
    EXPECT_EQ(actions, (std::vector<std::string>{"OnToolBoxShow_1", "OnToolBoxShow_1"}));

    // Hiding from half-open takes half the hide time.
    MoveToRatio(0.5f);
    box->Hide(false);
    // The duration shrinks with the distance left: 1.5 * 0.5 = 0.75. The run of 0.8 below leaves
    // some slack for rounding.
    EXPECT_FLOAT_EQ(box->GetMotionDuration(), 0.75f);
    Run(0.8f);
    EXPECT_EQ(box->GetShowRatio(), 0.0f);
    EXPECT_EQ(actions.back(), "OnToolBoxHide_1");
}

TEST_F(ToolBoxTest, InstantActionsJumpToEitherEnd)
{
    Load();
    // An instant action needs no Update: the box, its handle and the events are all done when the
    // call returns.
    box->Show(true);
    ExpectNear(box->GetPosition(), vec2{100.0f, 200.0f});
    ExpectNear(handle->GetWorldPosition(), vec2{130.0f, 250.0f});
    box->Hide(true);
    ExpectNear(box->GetPosition(), vec2{100.0f, 150.0f});
    EXPECT_EQ(listener->hooks, (std::vector<std::string>{"OnStart", "OnEnd"}));
    // Hiding a hidden box without instant starts nothing.
    box->Hide(false);
    EXPECT_EQ(box->GetMotion(), CToolBox::kStill);
}

TEST_F(ToolBoxTest, ZeroShowTimeCompletesInTheNextUpdate)
{
    Load();
    box->FindProperty("Show Anim Time", "")->SetFloat(0.0f);
    box->Show(false);
    // A duration of zero leaves nothing to divide the elapsed time by, yet even a tiny step has to
    // land exactly on 1 and raise the event once.
    box->Update(0.001f);
    EXPECT_EQ(box->GetShowRatio(), 1.0f);
    EXPECT_EQ(actions, (std::vector<std::string>{"OnToolBoxShow_1"}));
}

TEST_F(ToolBoxTest, ClickOnTheHandleTogglesAndReleaseSnapsToTheNearerEnd)
{
    Load();
    struct Case {
        float ratio;
        bool click;
        uint8_t motion;
    };
    // Click and release split at the same 0.5 as the saved ratio, but in opposite directions. At
    // 0.5 the box counts as hidden, so a click opens it and a release lets it fall back; at 0.51 a
    // click closes it and a release opens it.
    for (const Case& c : {Case{0.5f, true, CToolBox::kShowing}, Case{0.51f, true, CToolBox::kHiding},
                          Case{0.5f, false, CToolBox::kHiding}, Case{0.51f, false, CToolBox::kShowing}}) {
        MoveToRatio(c.ratio);
        // A cancelled drag settles the box just as a release does. It is given no event info, so
        // the choice of end rests on the ratio alone.
        if (c.click)
            box->OnWidgetClick(vec2{});
        else
            box->OnWidgetDragCancel(nullptr);
        EXPECT_EQ(box->GetMotion(), c.motion) << c.ratio << " " << c.click;
    }
}

TEST_F(ToolBoxTest, DraggingTheHandleMovesTheBoxAlongItsTrack)
{
    Load();
    box->Show(false);
    // Stopping early in the slide leaves room for the 0.4 added below; nearer the end the ratio
    // would be cut off at 1.
    box->Update(0.1f);
    // The handle's events reach the box: the start stops the slide where it is.
    SDragGestureEventInfo drag;
    drag.position = handle->GetWorldPosition();
    handle->HandleDragStart(&drag);
    EXPECT_EQ(box->GetMotion(), CToolBox::kStill);
    const float before = box->GetShowRatio();
    // The track is 50 long, so a move of 20 along it changes the ratio by 20 / 50 = 0.4.
    drag.position.y += 20.0f;
    drag.position.x += 33.0f; // across the track: ignored
    handle->HandleDragUpdate(&drag);
    EXPECT_NEAR(box->GetShowRatio(), before + 0.4f, 1e-4f);
    EXPECT_NEAR(box->GetPosition().x, 100.0f, 1e-4f);
    EXPECT_NEAR(handle->GetWorldPosition().x, 130.0f, 1e-4f);
    // Beyond the end the box stays at the end; the release slides it to the nearer end.
    drag.position.y += 200.0f;
    handle->HandleDragEnd(&drag);
    // Already at an end, the box has nowhere to slide after the release and stays still.
    EXPECT_EQ(box->GetShowRatio(), 1.0f);
    EXPECT_EQ(box->GetMotion(), CToolBox::kStill);

    // The last drag ran far past the end of the track, so the new one starts from where the handle
    // really is. Only the movement since the start counts.
    drag.position = handle->GetWorldPosition();
    handle->HandleDragStart(&drag);
    drag.position.y -= 30.0f;
    // No update comes between start and end, so the end event must apply its own position first: 1
    // - 30 / 50 = 0.4. That is below the middle, and the release hides the box.
    handle->HandleDragEnd(&drag);
    EXPECT_NEAR(box->GetShowRatio(), 0.4f, 1e-4f);
    EXPECT_EQ(box->GetMotion(), CToolBox::kHiding);
}

TEST_F(ToolBoxTest, TouchOutsideSlidesTheBoxInButTouchesOnItOrItsHandleDoNot)
{
    auto child = h->CreateObjectByClassName("child", "CHierarchyObject", box);
    auto elsewhere = Make<CDragWidget>("CDragWidget", "elsewhere");
    elsewhere->SetPosition(vec2{500.0f, 500.0f});
    Load();
    box->Show(true);
    ASSERT_TRUE(box->IsListening());
    SGestureEventRecord touch;
    touch.id = GESTURE_FIRST_TOUCH;
    // A touch counts as outside only if both the touched object and the point are off the box and
    // its handle. Here the point is far away, but the object is a child of the box.
    box->OnGlobalGesture(&touch, child, vec2{510.0f, 510.0f});
    box->OnGlobalGesture(&touch, elsewhere, vec2{110.0f, 210.0f}); // inside the box
    box->OnGlobalGesture(&touch, nullptr, vec2{135.0f, 255.0f});   // on the handle
    SGestureEventRecord tap;
    // Only the first touch closes the box; a tap at a far point with no object under it is
    // ignored.
    tap.id = GESTURE_TAP;
    box->OnGlobalGesture(&tap, nullptr, vec2{510.0f, 510.0f});
    EXPECT_EQ(box->GetMotion(), CToolBox::kStill);
    EXPECT_TRUE(box->IsListening());

    box->OnGlobalGesture(&touch, elsewhere, vec2{510.0f, 510.0f});
    EXPECT_EQ(box->GetMotion(), CToolBox::kHiding);
    // Listening ends as soon as the hide begins, not when the slide is over, so a second touch
    // cannot start it again.
    EXPECT_FALSE(box->IsListening());
}

TEST_F(ToolBoxTest, OpenBoxIsInFlightAndFinishingClosesIt)
{
    Load();
    float remaining = 0.0f;
    EXPECT_FALSE(box->IsInFlight(remaining));
    box->Show(false);
    box->Update(0.1f);
    EXPECT_TRUE(box->IsInFlight(remaining));
    // Finishing does not complete the show that is under way. It jumps to the hidden end, so the
    // hide event is raised and the show event never is.
    box->FinishFlight();
    EXPECT_EQ(box->GetShowRatio(), 0.0f);
    EXPECT_EQ(box->GetMotion(), CToolBox::kStill);
    ExpectNear(box->GetPosition(), vec2{100.0f, 150.0f});
    EXPECT_EQ(actions, (std::vector<std::string>{"OnToolBoxHide_1"}));
    EXPECT_FALSE(box->IsInFlight(remaining));
}

TEST_F(ToolBoxTest, BoxWithoutHandleStillSlides)
{
    box->m_DragWidget = std::shared_ptr<CDragWidget>();
    Load();
    box->Show(false);
    Run(0.6f);
    EXPECT_EQ(box->GetShowRatio(), 1.0f);
    // A box of no height keeps its ratio when moved.
    box->SetHeight(0.0f);
    box->ComputeTrack();
    // With no height both ends of the track coincide, and a position can no longer be turned into
    // a ratio without dividing by zero. The ratio of 1 must survive the move.
    box->MoveTo(vec2{0.0f, 0.0f});
    EXPECT_EQ(box->GetShowRatio(), 1.0f);
}

TEST_F(ToolBoxTest, MapRoundTripKeepsTheFieldsAndTheLoadedBoxStartsHidden)
{
    // Both times differ from the defaults of 0.5 and 1.5, so finding them in the copy proves that
    // they were saved.
    box->FindProperty("Show Anim Time", "")->SetFloat(0.25f);
    box->FindProperty("Hide Anim Time", "")->SetFloat(0.75f);
    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CToolBox>(copy->FindObjectByPath("box"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->m_ShowTime, 0.25f);
    EXPECT_FLOAT_EQ(loaded->m_HideTime, 0.75f);
    EXPECT_EQ(loaded->GetShowRatio(), 0.0f);
    // The original was never put through PostLoad, so it is saved shown at y 200. The copy is
    // loaded for the game and moves down to 150.
    ExpectNear(loaded->GetPosition(), vec2{100.0f, 150.0f});
    auto loadedHandle = loaded->m_DragWidget.Lock();
    ASSERT_NE(loadedHandle, nullptr);
    // The reference must resolve to the handle in the copied hierarchy; pointing at the original
    // would tie the two maps together.
    EXPECT_NE(loadedHandle, handle);
    ExpectNear(loadedHandle->GetWorldPosition(), vec2{130.0f, 200.0f});
    // The loaded handle is wired to the loaded box.
    loadedHandle->HandleMouseClick(CWidget::kClickLeft, nullptr);
    // The loaded box has ratio 0, so the click opens it.
    EXPECT_EQ(loaded->GetMotion(), CToolBox::kShowing);
}

TEST_F(ToolBoxTest, InTheEditorTheBoxStaysWhereItIsAndDoesNotListen)
{
    auto editor = CHierarchy::Create(true);
    others.push_back(editor);
    editor->CreateGraphics();
    auto edited = CastByClassDescriptor<CToolBox>(
        editor->CreateObjectByClassName("box", "CToolBox", editor->GetRoot()));
    ASSERT_NE(edited, nullptr);
    edited->SetHeight(50.0f);
    edited->SetPosition(vec2{10.0f, 20.0f});
    // This action gives a hide event something to record. Without it, actions would be empty even
    // if PostLoad had raised the event.
    editor->CreateObjectByClassName("OnToolBoxHide_1", "CHierarchyObject", edited);
    edited->PostLoad();
    ExpectNear(edited->GetPosition(), vec2{10.0f, 20.0f});
    EXPECT_EQ(edited->GetShowRatio(), 1.0f);
    EXPECT_TRUE(actions.empty());
    edited->Show(true);
    // In the game an instant show starts listening for touches outside; in the editor it must not.
    EXPECT_FALSE(edited->IsListening());
}
