// The scene buttons and listeners in maps read from XML, with the running engine's input where they read
// it: the image button's looks, events and sounds by mouse and by the touch press, the flick listener's
// registration, gates and directions through the widgets input manager, the no-input button's pointer
// test, and the mechanics sounds declared in the editor.
#include "scene_fixture.h"

#include "game/scene/scene_buttons.h"
#include "hierarchy/hierarchy_services.h"
#include "input/gesture_records.h"
#include "input/input_event_queue.h"
#include "input/new_input.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "reflection/class_field.h"
#include "support/hierarchy_answers.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tovik;
using SceneTest::EventLog;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// The mechanics sounds played and declared while the test runs, passed on to the answers installed before.
class SoundRecorder {
public:
    // Sets two answers that note the name and then hand the call on, so the test watches without
    // changing what happens. Both lambdas capture this, so the recorder has to stay at its
    // address; the fixture creates it in place and holds it by unique_ptr.
    SoundRecorder()
    {
        m_project->playMechanicsSound = [this](const std::shared_ptr<CHierarchy>& map,
                                               const std::string& name) {
            played.push_back(name);
            // The name is noted before this point, so played also holds sounds that nobody played.
            // Without earlier answers the result is false.
            return m_project->previous && m_project->previous->PlayMechanicsSound(map, name);
        };
        m_project->registerMechanicsSound = [this](const std::shared_ptr<CHierarchy>& map,
                                                   const std::string& name) {
            declared.push_back(name);
            if (m_project->previous)
                m_project->previous->RegisterMechanicsSound(map, name);
        };
    }

    std::vector<std::string> played;
    std::vector<std::string> declared;

private:
    // Declared after the vectors, so it is destroyed before them and the lambdas it holds never
    // outlive the lists they write to.
    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> m_project;
};

// The number n becomes part of the Guid and must be free in the map: Load uses 1, 2 and 20 to 22,
// and the tests pass 3 to 5.
std::string Look(const std::string& name, int n)
{
    return Object(name, "CPanel", Guid(40, n), Property("Width", "10") + Property("Height", "10"));
}

class ImageButtonTest : public ::testing::Test {
protected:
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CImageButton> button;
    // Installed once the classes are registered, since the registration installs the hooks it wraps.
    std::unique_ptr<SoundRecorder> recorder;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        recorder = std::make_unique<SoundRecorder>();
        // The event log is shared by the tests of the process, so entries of an earlier one have
        // to go.
        EventLog().clear();
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        // The recorder goes after the map, which therefore shuts down with the recorder's answers
        // still installed.
        recorder.reset();
    }
    // A button with the looks given (every one visible as saved) and a log action under its events.
    void Load(const std::string& looks,
              const std::string& properties = Property("Plays mechanics sounds", "1"))
    {
        // The part before the underscore names the event list an action belongs to, and the whole
        // name is what it logs: entering the button logs "OnEnter_log".
        const std::string actions = SceneTest::LogAction("OnEnter_log", Guid(40, 20)) +
                                    SceneTest::LogAction("OnLeave_log", Guid(40, 21)) +
                                    SceneTest::LogAction("OnClick_log", Guid(40, 22));
        map = SceneTest::LoadMapXml(Map(Object(
            "Root", "CHierarchyRoot", Guid(40, 1), "",
            Object("Button", "CImageButton", Guid(40, 2),
                   Property("Width", "100") + Property("Height", "40") + properties, looks + actions))));
        ASSERT_TRUE(map);
        button = CastByClassDescriptor<CImageButton>(map->FindObjectByPath("Button"));
        ASSERT_TRUE(button);
    }
    // The names of the looks now visible, in child order.
    std::string Shown() const
    {
        // Visible looks are joined by "+", so Out and Press together give "Out+Press" and no look
        // gives an empty string. A comparison with "Over" therefore also proves the other two
        // hidden. A look the button does not have counts as hidden.
        std::string shown;
        for (const char* name : {"Out", "Over", "Press"})
            if (auto look = CastByClassDescriptor<CVisibleObject>(button->FindChild(name));
                look && look->IsVisible())
                shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    }
    static SGestureEventRecord Press(int phase, int source = GESTURE_SOURCE_TOUCH)
    {
        // The records go straight to the button's handlers, so no recogniser or hit test takes
        // part. The source matters: a touch press drives the button, while a mouse press is left
        // alone.
        SGestureEventRecord record;
        record.kind = source;
        record.id = GESTURE_PRESS;
        record.phase = phase;
        record.x = 30.0f;
        record.y = 20.0f;
        return record;
    }
};

TEST_F(ImageButtonTest, TheMouseWalksTheLooksAndRaisesTheEventsAndSounds)
{
    Load(Look("Out", 3) + Look("Over", 4) + Look("Press", 5));
    EXPECT_EQ(Shown(), "Out"); // the load shows the idle look only
    // One point serves all the steps. Whether the pointer counts as over the button follows from
    // the enter and leave calls, not from this position.
    const vec2 at{30.0f, 20.0f};
    // The steps share one button and each starts from the state the previous one left, so their
    // order matters. "left up" returns to Over because "enter" came before; after "leave" the same
    // release returns to Out.
    struct Step {
        const char* what;
        std::function<void()> run;
        const char* shown;
        std::vector<std::string> log;
        std::vector<std::string> sounds;
    } steps[] = {
        {"enter", [&] { button->HandleMouseEnter(nullptr, &at); }, "Over", {"OnEnter_log"}, {"Button_Over"}},
        {"left down", [&] { button->HandleMouseButtonDown(CWidget::kKeyLeft, &at); }, "Press", {}, {}},
        {"right down", [&] { button->HandleMouseButtonDown(CWidget::kKeyRight, &at); }, "Press", {}, {}},
        {"left up", [&] { button->HandleMouseButtonUp(CWidget::kKeyLeft, &at); }, "Over", {}, {}},
        {"left click",
         [&] { button->HandleMouseClick(CWidget::kClickLeft, &at); },
         "Over",
         {"OnClick_log"},
         {"Button_Click"}},
        {"right click", [&] { button->HandleMouseClick(CWidget::kClickRight, &at); }, "Over", {}, {}},
        {"touch click", [&] { button->HandleMouseClick(CWidget::kClickTouch, &at); }, "Over", {}, {}},
        {"leave", [&] { button->HandleMouseLeave(nullptr, &at); }, "Out", {"OnLeave_log"}, {}},
        {"left down outside",
         [&] { button->HandleMouseButtonDown(CWidget::kKeyLeft, &at); },
         "Press",
         {},
         {}},
        {"left up outside", [&] { button->HandleMouseButtonUp(CWidget::kKeyLeft, &at); }, "Out", {}, {}},
    };
    for (Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The log and the sounds are emptied before a step, so its expected lists hold that step
        // alone. The look is carried over on purpose.
        EventLog().clear();
        recorder->played.clear();
        step.run();
        EXPECT_EQ(Shown(), step.shown);
        EXPECT_EQ(EventLog(), step.log);
        EXPECT_EQ(recorder->played, step.sounds);
    }
}

TEST_F(ImageButtonTest, ATapShowsPressForTwoFramesAndClicksOnceAsALeftClick)
{
    Load(Look("Out", 3) + Look("Over", 4) + Look("Press", 5));
    SGestureEventRecord began = Press(GESTURE_BEGAN);
    // A touch has no hover of its own, so the start of the press stands for the enter: the event,
    // the sound and the hover flag come with the Press look.
    button->HandleGestureStart(&began);
    EXPECT_EQ(Shown(), "Press");
    EXPECT_TRUE(button->IsPointerOver());
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"OnEnter_log"}));
    EXPECT_EQ(recorder->played, (std::vector<std::string>{"Button_Over"}));

    // The finger is lifted in the same frame: the release and the click follow, the look stays.
    SGestureEventRecord ended = Press(GESTURE_ENDED);
    // The end raises the leave before the click and clears the hover, but the Press look stays, or
    // a tap within one frame would never be seen.
    button->HandleGestureEnd(&ended);
    EXPECT_EQ(Shown(), "Press");
    EXPECT_FALSE(button->IsPointerOver());
    // The log was not cleared since the start, so the enter is still its first entry.
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"OnEnter_log", "OnLeave_log", "OnClick_log"}));
    EXPECT_EQ(recorder->played, (std::vector<std::string>{"Button_Over", "Button_Click"}));

    // The first update keeps Press and the second brings Out back with the countdown at 0. The
    // third shows that a finished countdown changes nothing more.
    button->Update(0.016f);
    EXPECT_EQ(Shown(), "Press");
    button->Update(0.016f);
    EXPECT_EQ(Shown(), "Out");
    EXPECT_EQ(button->GetPressCountdown(), 0);
    button->Update(0.016f);
    EXPECT_EQ(Shown(), "Out");
}

TEST_F(ImageButtonTest, ACancelledPressReleasesWithoutAClickAndAMousePressIsLeftToTheMouse)
{
    Load(Look("Out", 3) + Look("Press", 5));
    SGestureEventRecord began = Press(GESTURE_BEGAN);
    button->HandleGestureStart(&began);
    SGestureEventRecord cancelled = Press(GESTURE_CANCELLED);
    button->HandleGestureCancel(&cancelled);
    // The cancel undoes the hover like a normal end, but no click follows.
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"OnEnter_log", "OnLeave_log"}));
    // A second cancel finds no hover and does nothing.
    button->HandleGestureCancel(&cancelled);
    EXPECT_EQ(EventLog().size(), 2u);

    // The mouse's own press gesture changes nothing: the mouse clicks through its button events.
    EventLog().clear();
    // Both phases are sent with the mouse as their source. Were they not ignored, one mouse click
    // would raise its events twice, once by the gesture and once by the button handlers.
    for (int phase : {GESTURE_BEGAN, GESTURE_ENDED}) {
        SGestureEventRecord mouse = Press(phase, GESTURE_SOURCE_MOUSE);
        if (phase == GESTURE_BEGAN)
            button->HandleGestureStart(&mouse);
        else
            button->HandleGestureEnd(&mouse);
    }
    EXPECT_TRUE(EventLog().empty());

    std::set<int> gestures;
    button->GetExpectedGestures(gestures);
    // The whole set is compared, so a further gesture asked for by the button would fail here as
    // well.
    EXPECT_EQ(gestures, (std::set<int>{GESTURE_TAP, GESTURE_PRESS}));
}

TEST_F(ImageButtonTest, MissingLooksFallBackOverToOutAndPressToTheHoverLook)
{
    // The three columns give the look expected for each state. With Out and Over only, Press shows
    // Over; with Out and Press only, Over shows Out and Press its own look; with Out alone, all
    // three states show Out.
    struct Case {
        const char* what;
        std::string looks;
        const char *out, *over, *press;
    } cases[] = {
        {"all three", Look("Out", 3) + Look("Over", 4) + Look("Press", 5), "Out", "Over", "Press"},
        {"only out", Look("Out", 3), "Out", "Out", "Out"},
        {"out and over", Look("Out", 3) + Look("Over", 4), "Out", "Over", "Over"},
        {"out and press", Look("Out", 3) + Look("Press", 5), "Out", "Out", "Press"},
        {"none", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.looks);
        // The states are set directly, so only the choice of the look is tested and no event is
        // needed.
        button->SetVisualState("Over");
        EXPECT_EQ(Shown(), c.over);
        button->SetVisualState("Press");
        EXPECT_EQ(Shown(), c.press);
        button->SetVisualState("Out");
        EXPECT_EQ(Shown(), c.out);
        // "Pressed" is not one of the state names, and an unknown state hides all the looks rather
        // than keeping the last one.
        button->SetVisualState("Pressed");
        EXPECT_EQ(Shown(), "");
        // Load replaces the map pointer, so each turn shuts its own map down. The reset keeps
        // TearDown from shutting the last one down again.
        map->Shutdown();
        map.reset();
    }
}

TEST_F(ImageButtonTest, WithoutTheSoundFlagTheEventsStillFireSilently)
{
    // The empty string replaces the default argument, which would have switched the sounds on.
    Load(Look("Out", 3) + Look("Over", 4), "");
    EXPECT_FALSE(button->PlaysMechanicsSounds());
    const vec2 at{30.0f, 20.0f};
    button->HandleMouseEnter(nullptr, &at);
    button->HandleMouseClick(CWidget::kClickLeft, &at);
    SGestureEventRecord began = Press(GESTURE_BEGAN);
    // The mouse is already over the button, yet the start of the touch raises the enter again;
    // that is why "OnEnter_log" stands twice in the expected list.
    button->HandleGestureStart(&began);
    button->HandleMouseLeave(nullptr, &at);
    EXPECT_TRUE(recorder->played.empty());
    EXPECT_EQ(EventLog(),
              (std::vector<std::string>{"OnEnter_log", "OnClick_log", "OnEnter_log", "OnLeave_log"}));
}

TEST_F(ImageButtonTest, WidgetChildrenTakeNoInputAndTheEditorDeclaresTheSounds)
{
    Load(Look("Out", 3));
    // This look came with the loaded map, while the widget below is attached during play; both
    // have to end up without input, or they would take the pointer from the button.
    auto out = CastByClassDescriptor<CWidget>(button->FindChild("Out"));
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->GetNoInput());
    auto added = CastByClassDescriptor<CWidget>(map->CreateObjectByClassName("Later", "CWidget", button));
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->GetNoInput());
    // The log actions are no widgets and stay as they are.
    EXPECT_TRUE(recorder->declared.empty()); // not in play

    // The second hierarchy is made in editor mode, where creating the button is enough to declare
    // its sounds, the click before the hover. The list was checked to be empty just before, so
    // both entries come from here.
    auto editor = CHierarchy::Create(true);
    auto inEditor = editor->CreateObjectByClassName("Button", "CImageButton", editor->GetRoot());
    ASSERT_TRUE(inEditor);
    EXPECT_EQ(recorder->declared, (std::vector<std::string>{"Button_Click", "Button_Over"}));
    // The fixture only knows its own map, so this hierarchy has to be shut down by the test.
    editor->Shutdown();
}

// ---- flick listener -------------------------------------------------------------------------------------

class FlickListenerTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the map and the listener that use its input.
    TovikTest::TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CFlickListener> listener;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        // The classes are registered before the engine starts.
        engine.Start();
        EventLog().clear();
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
    }
    std::shared_ptr<IWidgetsInputManager> Manager() const
    {
        // Asked from the engine on each call and not kept, so it is only valid after Start.
        return GetEngine()->GetInput()->GetWidgetsInputManager();
    }
    // A listener at (100, 100) of 200 x 100 with the properties given, entered and updated once.
    void Load(const std::string& properties)
    {
        // Tests call Load in a loop. The old map is shut down first, because its listener would
        // otherwise stay registered and could answer the next flick.
        if (map)
            map->Shutdown();
        // The listener covers x from 100 to 300 and y from 100 to 200, so a flick from (150, 150)
        // hits it and one from (50, 150) passes on its left.
        map = SceneTest::LoadMapXml(
            Map(Object("Root", "CHierarchyRoot", Guid(41, 1), "",
                       Object("Swipe", "CFlickListener", Guid(41, 2),
                              Property("Position", "100:100") + Property("Width", "200") +
                                  Property("Height", "100") + properties,
                              SceneTest::LogAction("OnFlick_log", Guid(41, 3))))));
        ASSERT_TRUE(map);
        listener = CastByClassDescriptor<CFlickListener>(map->FindObjectByPath("Swipe"));
        ASSERT_TRUE(listener);
        // Entering only marks the registration as wanted and the update carries it out, so both
        // calls are needed before a flick can arrive. No time has to pass for it.
        map->Activate();
        map->Update(0.0);
    }
    // A recognised flick from the point with the velocity, as the recognisers report it to the manager.
    bool Flick(const vec2& from, const vec2& velocity)
    {
        // Cleared first, so the result tells whether this very flick ran the OnFlick action.
        EventLog().clear();
        SFlickGestureEventInfo record;
        record.gestureId = GESTURE_FLICK;
        record.phase = GESTURE_RECOGNIZED;
        record.position = from;
        record.velocity = velocity;
        // The record skips the recognisers, so velocities they might never report, such as zero,
        // can be tried as well.
        Manager()->OnGestureRecognized(123, &record);
        return !EventLog().empty();
    }
};

TEST_F(FlickListenerTest, TheDirectionDecidesByTheDominantAxisAndADiagonalCountsAsAny)
{
    // Direction 0 wants a flick with negative x, 1 positive x, 2 negative y and 3 positive y; 4
    // takes anything, even no movement. The larger component decides: (2, 1) has its larger part
    // in x and fires for 1. With equal parts, as in (-3, -3) or (-5, 5), no axis wins and only 4
    // fires.
    struct Case {
        int direction;
        vec2 velocity;
        bool fires;
    } cases[] = {
        {4, {1, 1}, true},   {4, {0, 0}, true},   {1, {1, 1}, false},   {1, {2, 1}, true},
        {1, {-2, 1}, false}, {0, {-3, 1}, true},  {0, {-3, -3}, false}, {2, {1, -5}, true},
        {3, {0, 5}, true},   {3, {0, -5}, false}, {1, {0, 0}, false},   {3, {-5, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.direction << " (" << c.velocity.x << ", " << c.velocity.y << ")");
        Load(Property("Direction", std::to_string(c.direction)));
        // Makes sure that a flick that does not fire was refused for its direction and not for
        // lack of a registration.
        ASSERT_TRUE(listener->IsRegistered());
        EXPECT_EQ(Flick({150, 150}, c.velocity), c.fires);
    }
}

TEST_F(FlickListenerTest, RegistrationWaitsForTheUpdateAndEndsWithHideLeaveAndDetach)
{
    Load("");
    EXPECT_TRUE(listener->IsRegistered());
    // The listener asks every gesture sequence for flicks.
    std::set<int> gestures;
    Manager()->GetExpectedGestures(999, gestures);
    EXPECT_TRUE(gestures.count(GESTURE_FLICK));

    listener->Hide();
    // Hiding takes the listener out at once, while showing it has to wait for the next update.
    EXPECT_FALSE(listener->IsRegistered());
    EXPECT_FALSE(Flick({150, 150}, {5, 0}));

    listener->MakeVisible();
    EXPECT_FALSE(listener->IsRegistered()); // deferred to the update
    EXPECT_FALSE(Flick({150, 150}, {5, 0}));
    map->Update(0.0);
    EXPECT_TRUE(listener->IsRegistered());
    EXPECT_TRUE(Flick({150, 150}, {5, 0}));

    // A hidden parent: the visibility refresh unregisters it, showing the parent again registers it.
    listener->SetVisible(false);
    // SetVisible behaves like Hide and MakeVisible: off at once, back with an update.
    EXPECT_FALSE(listener->IsRegistered());
    listener->SetVisible(true);
    map->Update(0.0);
    EXPECT_TRUE(listener->IsRegistered());

    // Leaving the map ends the registration although the listener is still visible, and entering
    // again needs an update as after a load.
    map->Deactivate();
    EXPECT_FALSE(listener->IsRegistered());
    map->Activate();
    map->Update(0.0);
    EXPECT_TRUE(listener->IsRegistered());
    map->Shutdown();
    map.reset();
    // The fixture's own pointer keeps the listener alive after its map is gone, so it can still be
    // asked.
    EXPECT_FALSE(listener->IsRegistered());
}

TEST_F(FlickListenerTest, TheGatesOfAFlick)
{
    // Each row changes one gate against the plain case. "No Input" alone does not stop a flick; it
    // counts only together with "Input Active". A dialog stops the listener only when "Blocked By
    // Dialogs" is set, and that property does nothing while no dialog is open.
    struct Case {
        const char* what;
        std::string properties;
        vec2 from;
        bool dialog;
        bool fires;
    } cases[] = {
        {"plain", "", {150, 150}, false, true},
        {"missed", "", {50, 150}, false, false},
        {"disabled", Property("Enabled", "0"), {150, 150}, false, false},
        {"no input ignored", Property("No Input", "1"), {150, 150}, false, true},
        {"no input with input active",
         Property("No Input", "1") + Property("Input Active", "1"),
         {150, 150},
         false,
         false},
        {"input active", Property("Input Active", "1"), {150, 150}, false, true},
        {"dialog not blocking", "", {150, 150}, true, true},
        {"blocked by the dialog", Property("Blocked By Dialogs", "1"), {150, 150}, true, false},
        {"blocking without a dialog", Property("Blocked By Dialogs", "1"), {150, 150}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.properties);
        // Declared outside the branch so that the dialog is still held when the flick is sent.
        std::shared_ptr<CHierarchyObject> dialog;
        if (c.dialog) {
            dialog = map->CreateObjectByClassName("Dialog", "CWidget", map->GetRoot());
            map->PushDialog(dialog, 0.0f);
            // With the dialog proven to be on top, a flick that fires does so because the listener
            // ignores dialogs.
            ASSERT_TRUE(map->GetTopDialog());
        }
        EXPECT_EQ(Flick(c.from, {5, 0}), c.fires);
    }
}

TEST_F(FlickListenerTest, InTheEditorItNeverRegisters)
{
    auto editor = CHierarchy::Create(true);
    auto swipe = CastByClassDescriptor<CFlickListener>(
        editor->CreateObjectByClassName("Swipe", "CFlickListener", editor->GetRoot()));
    ASSERT_TRUE(swipe);
    // Goes through the steps that register a listener in play: hiding, showing, entering and
    // updating.
    swipe->Hide();
    swipe->MakeVisible();
    swipe->Enter();
    swipe->Update(0.0f);
    // The wish is recorded in the editor too; only the registration itself does not take place.
    EXPECT_TRUE(swipe->IsRegistrationWanted());
    EXPECT_FALSE(swipe->IsRegistered());
    editor->Shutdown();
}

// ---- no-input button ------------------------------------------------------------------------------------

class NoInputButtonTest : public ::testing::Test {
protected:
    // First member, so the engine outlives the map and the button when the fixture is destroyed.
    TovikTest::TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CNoInputButton> area;
    std::shared_ptr<SceneTest::CSceneCounter> enters, leaves, moves;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
        // The area covers 100 to 200 on both axes and sits in a holder, so that tests can disable
        // or hide its parent without touching the area.
        map = SceneTest::LoadMapXml(
            Map(Object("Root", "CHierarchyRoot", Guid(42, 1), "",
                       Object("Holder", "CWidget", Guid(42, 2), "",
                              Object("Area", "CNoInputButton", Guid(42, 3),
                                     Property("Position", "100:100") + Property("Width", "100") +
                                         Property("Height", "100"))) +
                           Object("Enters", "CSceneCounter", Guid(42, 4), "") +
                           Object("Leaves", "CSceneCounter", Guid(42, 5), "") +
                           Object("Moves", "CSceneCounter", Guid(42, 6), ""))));
        ASSERT_TRUE(map);
        area = CastByClassDescriptor<CNoInputButton>(map->FindObjectByPath("Holder.Area"));
        ASSERT_TRUE(area);
        // The flag under test: with it set, the button has to find the pointer by its own check.
        area->SetNoInput(true);
        // The three connections end in one shared call count, so a test sees how many events ran
        // but not which; the steps are laid out so that the order tells them apart.
        ASSERT_TRUE(area->ConnectTrigger("OnMouseEnter", map->FindObjectByPath("Enters"), "Count"));
        ASSERT_TRUE(area->ConnectTrigger("OnMouseLeave", map->FindObjectByPath("Leaves"), "Count"));
        ASSERT_TRUE(area->ConnectTrigger("OnMouseMoveOver", map->FindObjectByPath("Moves"), "Count"));
        SceneTest::CounterCalls() = 0;
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        // One test narrows this rectangle, so a very wide one is put back after each test.
        GetEngine()->GetInput()->GetPositionsTransformer().SetInsideRect({-100000.0f, -100000.0f},
                                                                         {100000.0f, 100000.0f});
    }
    // The pointer moved there, dispatched, and one frame of the map.
    void PointerTo(const vec2& at)
    {
        auto input = std::dynamic_pointer_cast<CNewInput>(GetEngine()->GetInput());
        ASSERT_TRUE(input);
        // The order matters: the move is recorded, the input's update dispatches it for the map,
        // and the map's update lets the button compare the new position with its area.
        input->GetLowLevelInput()->OnMouseMove(at, 0);
        input->Update(map);
        map->Update(0.016);
    }
    int Calls()
    {
        // Reading also sets the count back to zero, so each call returns only the events since the
        // last one.
        const int calls = SceneTest::CounterCalls();
        SceneTest::CounterCalls() = 0;
        return calls;
    }
};

TEST_F(NoInputButtonTest, ThePointerEntersMovesOverAndLeavesWhileTheButtonKeepsNoInput)
{
    // Each step raises one event (enter, move-over or leave) except the first, outside.
    struct Step {
        const char* what;
        vec2 at;
        bool inside;
        int events;
    } steps[] = {
        {"outside", {50, 50}, false, 0}, {"in", {150, 150}, true, 1},    {"still in", {160, 150}, true, 1},
        {"out", {250, 150}, false, 1},   {"away", {260, 150}, false, 0}, {"back in", {110, 190}, true, 1},
    };
    // The steps build on each other. Moving to (150, 150) is an enter, on to (160, 150) a
    // move-over, and to (250, 150), right of the area, a leave. The next step outside raises
    // nothing, and (110, 190) enters again.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        PointerTo(step.at);
        EXPECT_EQ(area->IsPointerInside(), step.inside);
        EXPECT_EQ(Calls(), step.events);
        // The button must not get its events by switching its own input on for a while.
        EXPECT_TRUE(area->GetNoInput());
    }
}

TEST_F(NoInputButtonTest, AParentThatTakesNoInputOrIsHiddenKeepsThePointerOut)
{
    auto holder = CastByClassDescriptor<CWidget>(map->FindObjectByPath("Holder"));
    struct Case {
        const char* what;
        bool enabled, visible;
        bool inside;
    } cases[] = {
        {"plain", true, true, true},
        {"parent disabled", false, true, false},
        {"parent hidden", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both flags are written in each case, so nothing carries over from the case before.
        holder->SetEnabled(c.enabled);
        holder->SetVisible(c.visible);
        // Disabling or hiding the parent reaches the button at once, before any pointer move or
        // update.
        EXPECT_EQ(area->IsActiveInTree(), c.inside);
        PointerTo({150, 150});
        EXPECT_EQ(area->IsPointerInside(), c.inside);
        EXPECT_EQ(Calls(), c.inside ? 1 : 0);
        // Takes the pointer out again, so that the next case starts from outside and its move
        // counts as an enter. The call below throws away the leave this may raise.
        PointerTo({10, 10});
        Calls();
    }
}

TEST_F(NoInputButtonTest, APointerOutsideTheGameViewDoesNotCount)
{
    // The view now ends at 120, inside the button's area. The point (150, 150) is over the button
    // but outside the view and does not count, while (110, 110) lies in both.
    GetEngine()->GetInput()->GetPositionsTransformer().SetInsideRect({0, 0}, {120, 120});
    PointerTo({150, 150});
    EXPECT_FALSE(area->IsPointerInside());
    EXPECT_EQ(Calls(), 0);
    PointerTo({110, 110});
    EXPECT_TRUE(area->IsPointerInside());
    EXPECT_EQ(Calls(), 1);
}

// ---- current-location notifier --------------------------------------------------------------------------

class LocationNotifierTest : public ::testing::Test {
protected:
    // First member, so the engine is destroyed after the project that runs on it.
    TovikTest::TestEngine engine;
    std::shared_ptr<CProject> project;
    // Used twice, as the ids of the project's nodes and as the "Hierarchy" values of the
    // notifiers; this is what ties a notifier to a map.
    const std::string menuNode = Guid(43, 2), roomNode = Guid(43, 3);

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        const std::string nodes =
            Object("Menu", "CProject_Hierarchy", menuNode, Property("Filename", "menu.zullmap")) +
            Object("Room", "CProject_Location", roomNode, Property("Filename", "room.zullmap"));
        // All three notifiers live in the menu's map: Here points at that map's node, There at the
        // other map's node, and Nowhere at none.
        const std::string notifiers =
            Object("Here", "CCurrentLocationNotifier", Guid(44, 3), Property("Hierarchy", menuNode)) +
            Object("There", "CCurrentLocationNotifier", Guid(44, 4), Property("Hierarchy", roomNode)) +
            Object("Nowhere", "CCurrentLocationNotifier", Guid(44, 5), "");
        // The project starts with the menu node, so the active map is the one that holds the
        // notifiers.
        engine.Start({{"notifier.zullproject", Map(Object("Notifier", "CProject", Guid(43, 1),
                                                          Property("StartUp Hierarchy", menuNode), nodes))},
                      {"menu.zullmap", Map(Object("MenuRoot", "CHierarchyRoot", Guid(44, 1), "",
                                                  Object("Holder", "CPanel", Guid(44, 2), "", notifiers)))},
                      {"room.zullmap", Map(Object("RoomRoot", "CHierarchyRoot", Guid(45, 1), ""))}});
        project = TovikTest::StartTestProject(engine, "notifier.zullproject");
        ASSERT_TRUE(project);
        ASSERT_TRUE(project->GetActiveMap());
    }
    void TearDown() override
    {
        // The project is null when SetUp stopped before it was started.
        if (project)
            project->Shutdown(false);
        project.reset();
        UseFixedTestProfile();
    }
    std::shared_ptr<CCurrentLocationNotifier> Notifier(const std::string& name) const
    {
        // Looked up in the active map on each call, so it relies on the menu still being the
        // active one.
        return CastByClassDescriptor<CCurrentLocationNotifier>(
            project->GetActiveMap()->FindObjectByPath("Holder." + name));
    }
    std::shared_ptr<CWidget> Holder() const
    {
        return CastByClassDescriptor<CWidget>(project->GetActiveMap()->FindObjectByPath("Holder"));
    }
    // "Here", "There" and "Nowhere" that are visible, in that order.
    std::string Shown() const
    {
        std::string shown;
        // The fixed order of the names makes the text comparable: Here and Nowhere visible give
        // "Here+Nowhere".
        for (const char* name : {"Here", "There", "Nowhere"})
            if (Notifier(name)->IsVisible())
                shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    }
    // One frame of the whole project; the notifiers decide in a frame and not in the SetVisible
    // call itself.
    void Frame() { project->Update(1.0 / 60); }
};

TEST_F(LocationNotifierTest, ANotifierShowsOnlyInTheMapOfItsNodeEachTimeItsParentTurnsVisible)
{
    // The first frame with a visible parent already counts as the parent turning visible.
    Frame();
    // The map loaded for "Room" is another map; a notifier without a node keeps its visibility.
    EXPECT_EQ(Shown(), "Here+Nowhere");

    // While the parent stays visible nothing is decided again.
    Notifier("There")->SetVisible(true);
    // Both are now the reverse of what a decision would give, so a new one would show in the next
    // check.
    Notifier("Here")->SetVisible(false);
    Frame();
    EXPECT_EQ(Shown(), "There+Nowhere");

    // The parent hidden and shown again: every notifier with a node decides again, each time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Holder()->SetVisible(false);
        // This frame lets the notifiers see the parent hidden before it is shown again.
        Frame();
        // Shown reads each notifier's own flag, so hiding the parent does not empty the text.
        EXPECT_EQ(Shown(), "There+Nowhere");
        Holder()->SetVisible(true);
        Frame();
        EXPECT_EQ(Shown(), "Here+Nowhere");
        // Reversed again, so that the second round cannot pass on the result of the first.
        Notifier("There")->SetVisible(true);
        Notifier("Here")->SetVisible(false);
    }
}

TEST_F(LocationNotifierTest, ANodeWithoutALoadedMapLeavesTheNotifierAsItIsAndItsOwnNodeShowsIt)
{
    auto menu = CastByClassDescriptor<CProject_Hierarchy>(project->FindChild("Menu"));
    ASSERT_TRUE(menu);
    // A node of the project that has no map: a new one, not in the project's table.
    auto lone = CastByClassDescriptor<CProject_Hierarchy>(
        project->GetOwner()->CreateObjectByClassName("Lone", "CProject_Hierarchy", project));
    ASSERT_TRUE(lone);
    // The case depends on this: the node exists but no map belongs to it.
    ASSERT_FALSE(project->GetMapFor(lone));
    auto there = Notifier("There");
    there->m_Hierarchy = lone;
    // Set visible beforehand, because a decision that this is another map would hide it; staying
    // visible proves that none was made.
    there->SetVisible(true);
    Holder()->SetVisible(false);
    Frame();
    Holder()->SetVisible(true);
    Frame();
    EXPECT_TRUE(there->IsVisible());
    // Pointed at the node of its own map, the same notifier shows itself after being hidden.
    there->m_Hierarchy = menu;
    // Hidden beforehand, so only a decision in its favour can make it visible at the end.
    there->SetVisible(false);
    Holder()->SetVisible(false);
    Frame();
    Holder()->SetVisible(true);
    Frame();
    EXPECT_TRUE(there->IsVisible());
}

} // namespace
