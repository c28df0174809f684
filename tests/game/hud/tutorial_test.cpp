// Tutorial steps in a map read from XML, played with the engine's input routing: waiting for their
// conditions, the input filter that admits only the targets, the step's own widgets and the HUD's menu
// button, target events, skipping, hiding finished or rolled back, a hidden step that still gives up the
// filter, leaving and entering, the profile's tutorial switch, older files, the gesture and location-switcher
// steps, the tutorial, difficulty and progress actions, and a step held back while the game plays itself.
#include "core/zull.h"
#include "game/game_fixture.h"
#include "game/hud/highlight_actions.h"
#include "game/hud/hud.h"
#include "game/hud/tutorial.h"
#include "game/hud/tutorial_kinds.h"
#include "game/scene/scene_fixture.h"
#include "input/gesture_records.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_tutorial.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/check_box.h"
#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TutorialTest {

using namespace Tovik;
using namespace TovikTest;

// The map half of each id built by G; the number passed to G tells the objects of one map apart,
// so it may be used once per map.
constexpr int kMap = 94;

std::string G(int n)
{
    return Guid(kMap, n);
}

// The pivot is the middle of the 80 by 80 square, so Position is its centre: the lamp at 300:200
// covers 260 to 340 across. ClickOn relies on this, since it clicks at the widget's world
// position.
std::string Square(int x, int y)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) + Property("Width", "80") +
           Property("Height", "80") + Property("Pivot", "40:40");
}

// A widget that logs "<name>" when it is clicked.
std::string Button(const std::string& name, int n, int x, int y)
{
    // Takes two ids: n for the widget and n + 1 for its log action. Buttons must therefore be
    // numbered at least two apart, as 10, 12 and 14 are in Hall.
    return Object(name, "CWidget", G(n), Square(x, y), SceneTest::LogAction("OnClick_" + name, G(n + 1)));
}

// Makes one log action per event, using eight ids in a row from first: Hall passes 30, so 30 to 37
// are taken. The part of the name before the underscore is the event the action hangs on, and the
// whole name is what the tests expect in the log.
std::string StepLogs(const std::string& step, int first)
{
    std::string text;
    for (const char* event : {"OnClickTarget1", "OnClickTarget2", "OnShow", "OnHide", "OnCommit",
                              "OnRollBack", "OnGestureRecognized", "On Miss Tap"})
        text += SceneTest::LogAction(std::string(event) + "_" + step, G(first++));
    return text;
}

// A hall with three buttons, a HUD with its menu button, and a tutorial step of the class whose targets are
// the lamp and the door, under a layer that can be hidden; its gate condition starts closed.
std::string Hall(const std::string& stepClass, const std::string& stepFields, const std::string& skip)
{
    // The buttons are siblings of the layer, not its children, so hiding the layer hides the step
    // and leaves them clickable.
    const std::string buttons =
        Button("Lamp", 10, 300, 200) + Button("Door", 12, 500, 200) + Button("Chest", 14, 700, 400);
    // stepFields comes after the default properties, so a test can give one again and replace it:
    // the gesture test passes an empty Targets to get a step without targets. The fade time of 0.2
    // is two frames of 0.1, which is why the tests run three frames to see a fade through. The
    // step names G(21) as its skip button, so whatever is passed as skip must carry that id.
    const std::string step =
        Object("Step", stepClass, G(20),
               Property("Visible", "0") + Property("Fade Time", "0.2") +
                   Property("Targets", G(10) + "|" + G(12)) + Property("Skip button", G(21)) + stepFields,
               skip + StepLogs("step", 30) +
                   Object("Activate Conditions_gate", "CSceneFixedCondition", G(29), Property("Value", "0")));
    const std::string layer = Object("Layer", "CWidget", G(19), Property("No Input", "1"), step);
    const std::string hud =
        Object("HUD", "CHUD", G(50), Property("Menu button", G(51)), Button("Menu", 51, 900, 50));
    // HideStep leaves Finish at its default, which is true, so it ends the step for good, while
    // RollStep turns it off and lets the step come back. ShowStep is written with the older class
    // name and no Show field. NoStep has no tutorial to act on, so running it is expected to fail.
    const std::string actions =
        Object("HideStep", "CHideTutorialAction", G(60),
               Property("Tutorial", G(20)) + Property("Show", "0")) +
        Object("RollStep", "CHideTutorialAction", G(61),
               Property("Tutorial", G(20)) + Property("Show", "0") + Property("Finish", "0")) +
        Object("ShowStep", "CShowHideTutorialAction", G(62), Property("Tutorial", G(20))) +
        Object("NoStep", "CHideTutorialAction", G(63), "") +
        Object("Casual", "CSetDifficultyAction", G(64), Property("Difficulty", "3")) +
        Object("Progress", "CPushGameProgressAction", G(65), "");
    return Map(Object("Hall", "CHierarchyRoot", G(1), "", buttons + layer + hud + actions));
}

// Carries the id that the step's "Skip button" property points to. The check box that takes its
// place in one test uses the same id.
std::string SkipButton()
{
    return Object("Skip", "CWidget", G(21), Square(100, 600));
}

// Holds the engine, the loaded map and the step under test. The shown step, the HUD and the input
// filter are reached through global accessors and outlive a single map, so they are reset around
// each test; otherwise one test's step could still block the clicks of the next.
class TutorialTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CTutorialObject> step;

    // The scene classes are checked before the engine starts, and the shared event log is emptied
    // so that a test reads its own lines only.
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
        SceneTest::EventLog().clear();
        CTutorialObject::ResetInstance();
    }
    // The step reference goes first, then the map is shut down and released, and the global state
    // is cleared last, when no map object is left to use it. The map is null when loading failed,
    // hence the check.
    void TearDown() override
    {
        step.reset();
        if (map)
            map->Shutdown();
        map.reset();
        CHUD::ResetInstance();
        CTutorialObject::ResetInstance();
        if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
            filter->ClearAll();
    }
    // Loads the text, activates the map and runs one frame. It looks for the step under Layer, so
    // a map laid out differently, like the one with eight single targets, has to be loaded by
    // hand.
    void Load(const std::string& text)
    {
        map = SceneTest::LoadMapXml(text);
        ASSERT_TRUE(map);
        map->Activate();
        step = Find<CTutorialObject>("Layer.Step");
        ASSERT_TRUE(step);
        Frame();
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        HierarchyObjectPtr found = map->FindObjectByPath("Hall." + path);
        // A map that a project loaded names its root after its file, and its paths start below the root.
        if (!found)
            found = map->FindObjectByPath(path);
        return CastByClassDescriptor<T>(found);
    }
    // Returns false both when there is no action at that path and when the action itself reports
    // failure.
    bool Run(const std::string& action)
    {
        auto object = Find<CActionLogic>(action);
        return object && object->Execute();
    }
    // Only sets the condition's value; the step notices it in a later frame, so a test has to run
    // frames after calling this.
    void Open(bool open)
    {
        Find<SceneTest::CSceneFixedCondition>("Layer.Step.Activate Conditions_gate")->m_Value = open;
    }
    std::shared_ptr<CLowLevelInput> Low() { return GameTest::LowLevelInput(); }
    void Frame(float dt = 0.1f) { GameTest::RunInputFrame(map, dt); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Move, press and release each get a frame of their own, so the input is handled one stage at
    // a time. A click therefore also moves the map on by 0.3 seconds, longer than the step's fade
    // of 0.2.
    void Click(const vec2& at)
    {
        Low()->OnMouseMove(at, 0);
        Frame();
        Low()->OnMouseButtonDown(at, 0, 0);
        Frame();
        Low()->OnMouseButtonUp(at, 0, 0);
        Frame();
    }
    void ClickOn(const std::string& name) { Click(Find<CWidget>(name)->GetWorldPosition()); }
    // Copies the log and empties it, so each check sees only what was logged since the previous
    // call.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log = SceneTest::EventLog();
        SceneTest::EventLog().clear();
        return log;
    }
    // Shows the compulsory step through its gate and lets its fade-in run out.
    void ShowStep()
    {
        Open(true);
        Frame();
        Frames(3);
    }
    // Gives the current profile, making and selecting one if there is none, with its tutorial
    // switch set as asked. Returns null without a profile manager, and the callers then skip their
    // test. Only steps that are not compulsory are tested against the switch; the compulsory ones
    // show without a call to this.
    std::shared_ptr<IProfile> Profile(bool tutorials)
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        if (!manager)
            return nullptr;
        std::shared_ptr<IProfile> profile = manager->GetCurrentProfile();
        if (!profile) {
            profile = manager->CreateProfile("Tutor");
            manager->SelectProfile(profile);
        }
        if (profile)
            profile->SetTutorialEnabled(tutorials);
        return profile;
    }
};

// ---- showing, the filter, targets and hiding -------------------------------------------------------------

TEST_F(TutorialTest, AShownStepAdmitsOnlyItsTargetsItsOwnWidgetsAndTheMenuButtonUntilItHidesFinished)
{
    Load(Hall("CTutorialObject", Property("Compulsory", "1"), SkipButton()));
    // The gate is still closed, so the step stays hidden however many frames pass, and the chest
    // can be clicked because no filter is set yet.
    Frames(3);
    EXPECT_FALSE(step->IsShown());
    EXPECT_TRUE(TakeLog().empty());
    ClickOn("Chest");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnClick_Chest"}));

    ShowStep();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnShow_step"}));
    EXPECT_TRUE(step->IsShown());
    EXPECT_EQ(CTutorialObject::GetInstance(), step);
    EXPECT_TRUE(IsProjectTutorialShown());
    EXPECT_TRUE(step->GetNoInput());

    struct SCase {
        const char* widget;
        std::vector<std::string> log;
    };
    // The chest is in neither the step nor its targets, so its click is swallowed. A target logs
    // two lines, the step's event before the button's own click. The menu button is no target, so
    // it logs its own click alone.
    const SCase cases[] = {
        {"Chest", {}},
        {"Lamp", {"OnClickTarget1_step", "OnClick_Lamp"}},
        {"Door", {"OnClickTarget2_step", "OnClick_Door"}},
        {"HUD.Menu", {"OnClick_Menu"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.widget);
        ClickOn(c.widget);
        EXPECT_EQ(TakeLog(), c.log);
    }

    ASSERT_TRUE(Run("HideStep"));
    // The finished flag is set as soon as the action runs, but the events wait for the fade-out:
    // the log is still empty here, and OnHide and OnCommit arrive in that order within the next
    // three frames.
    EXPECT_TRUE(step->IsFinished());
    EXPECT_TRUE(TakeLog().empty());
    Frames(3);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnHide_step", "OnCommit_step"}));
    EXPECT_FALSE(step->IsShown());
    EXPECT_FALSE(CTutorialObject::GetInstance());
    EXPECT_FALSE(IsProjectTutorialShown());
    // The filter is gone and the targets no longer report to the step.
    ClickOn("Chest");
    ClickOn("Lamp");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnClick_Chest", "OnClick_Lamp"}));
    // A finished step never shows again.
    Frames(3);
    // The gate was left open by ShowStep, so it is the finished flag and not a failed condition
    // that keeps the step hidden.
    EXPECT_FALSE(step->IsShown());
}

TEST_F(TutorialTest, ARolledBackStepShowsAgainWhenItsConditionsHold)
{
    Load(Hall("CTutorialObject", Property("Compulsory", "1"), SkipButton()));
    ShowStep();
    TakeLog();
    ASSERT_TRUE(Run("RollStep"));
    Frames(3);
    // The gate is still open, so three frames are enough for the whole round: the fade-out ends
    // with OnHide and OnRollBack, and the step then shows anew. OnCommit is absent because nothing
    // was finished.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnHide_step", "OnRollBack_step", "OnShow_step"}));
    EXPECT_FALSE(step->IsFinished());
    EXPECT_EQ(CTutorialObject::GetInstance(), step);
}

TEST_F(TutorialTest, AStepHiddenWhileNotVisibleStillEndsAndLeavesNoWidgetWithoutInput)
{
    Load(Hall("CTutorialObject", Property("Compulsory", "1"), SkipButton()));
    ShowStep();
    TakeLog();
    // Hiding the parent makes the step count as not shown, yet it keeps its filter: the click on
    // the chest below is still swallowed until the step is told to hide.
    Find<CWidget>("Layer")->Hide();
    EXPECT_FALSE(step->IsShown());
    ClickOn("Chest");
    EXPECT_TRUE(TakeLog().empty());

    ASSERT_TRUE(Run("HideStep"));
    Frames(3);
    // No fade-out and no events, but the step is finished and the filter is given up.
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(step->IsFinished());
    EXPECT_FALSE(CTutorialObject::GetInstance());
    ClickOn("Chest");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnClick_Chest"}));
}

TEST_F(TutorialTest, LeavingTheLocationEndsTheShownStepAndEnteringRestoresIt)
{
    Load(Hall("CTutorialObject", Property("Compulsory", "1"), SkipButton()));
    ShowStep();
    TakeLog();
    // Deactivating gives up the instance and the filter at once, without frames and without
    // OnHide, so the next log holds the chest's click alone.
    map->Deactivate();
    EXPECT_FALSE(CTutorialObject::GetInstance());
    ClickOn("Chest");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnClick_Chest"}));
    map->Activate();
    // The step is back right after activation, before any frame has run. It does not log OnShow a
    // second time, and its filter works again: of the two clicks that follow, only the lamp's gets
    // through.
    EXPECT_EQ(CTutorialObject::GetInstance(), step);
    ClickOn("Chest");
    ClickOn("Lamp");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnClickTarget1_step", "OnClick_Lamp"}));
}

TEST_F(TutorialTest, TheSkipButtonSwitchesTutorialsOffAndASkipCheckBoxOnlyTogglesThem)
{
    Load(Hall("CTutorialObject", "", SkipButton()));
    // The switch may be set after loading because the closed gate has kept the step from deciding
    // yet. This step is not compulsory, so it needs tutorials enabled to show.
    std::shared_ptr<IProfile> profile = Profile(true);
    if (!profile)
        GTEST_SKIP() << "no profile manager";
    ShowStep();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnShow_step"}));
    ClickOn("Layer.Step.Skip");
    // A plain skip button does two things in one click: it turns the profile's tutorial switch off
    // and finishes the step, which then fades out like one hidden by an action.
    EXPECT_FALSE(profile->IsTutorialEnabled());
    EXPECT_TRUE(step->IsFinished());
    Frames(3);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnHide_step", "OnCommit_step"}));

    // The first map is shut down before Load replaces it, since TearDown only reaches the map held
    // last.
    map->Shutdown();
    Load(Hall("CTutorialObject", "",
              Object("Skip", "CCheckbox", G(21), Square(100, 600) + Property("Checked", "1"))));
    // The skip click above turned tutorials off; without turning them on again this step would be
    // finished without showing.
    profile->SetTutorialEnabled(true);
    ShowStep();
    TakeLog();
    auto box = Find<CCheckbox>("Layer.Step.Skip");
    ASSERT_TRUE(box);
    ClickOn("Layer.Step.Skip");
    // Checks that switch and box are opposites after the click rather than expecting a fixed
    // value. Unlike the button, the box leaves the step shown and unfinished.
    EXPECT_EQ(profile->IsTutorialEnabled(), !box->IsChecked());
    EXPECT_TRUE(step->IsShown());
    EXPECT_FALSE(step->IsFinished());
}

TEST_F(TutorialTest, AStepThatMayNotShowIsFinishedWithoutShowing)
{
    Load(Hall("CTutorialObject", "", SkipButton()));
    std::shared_ptr<IProfile> profile = Profile(false);
    if (!profile)
        GTEST_SKIP() << "no profile manager";
    // With the switch off, the open gate makes the step finish instead of show. It logs no event
    // and sets no filter, so the chest answers as usual.
    Open(true);
    Frames(3);
    EXPECT_TRUE(step->IsFinished());
    EXPECT_FALSE(step->IsShown());
    EXPECT_TRUE(TakeLog().empty());
    ClickOn("Chest");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnClick_Chest"}));
}

// The hall as the one location of a project, so that the project can play the game by itself over it.
class TutorialPlayedTest : public TutorialTest {
protected:
    std::shared_ptr<CProject> project;

    // Replaces the base SetUp, because the engine has to start with the project and map files
    // already in place. The same id is used for the location node and the project's "StartUp
    // Hierarchy", which makes the hall the location that opens first.
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        SceneTest::EventLog().clear();
        CTutorialObject::ResetInstance();
        const std::string node = G(90);
        engine.Start({{"tutorial.zullproject",
                       Map(Object("Tutorial", "CProject", G(91), Property("StartUp Hierarchy", node),
                                  Object("HallNode", "CProject_Location", node,
                                         Property("Filename", "hall.zullmap"))))},
                      {"hall.zullmap", Hall("CTutorialObject", Property("Compulsory", "1"), SkipButton())}});
    }
    // The map belongs to the project here, so it is closed through Stop and not by the base
    // TearDown, which would shut the map down directly.
    void TearDown() override
    {
        Stop();
        UseFixedTestProfile();
        CHUD::ResetInstance();
        CTutorialObject::ResetInstance();
        if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
            filter->ClearAll();
    }
    // Takes the map from the project instead of loading it. Its root is named after the file, so
    // the step is found by the second lookup in Find. One update runs with the gate closed, before
    // the test changes anything.
    void Start()
    {
        project = StartTestProject(engine, "tutorial.zullproject");
        ASSERT_TRUE(project);
        map = project->GetActiveMap();
        ASSERT_TRUE(map);
        step = Find<CTutorialObject>("Layer.Step");
        ASSERT_TRUE(step);
        project->Update(0.1);
    }
    // Drops the references to the step and the map before the project that owns them shuts down.
    // It runs after each pass of the loop and again from TearDown, so it has to accept a project
    // that is already gone.
    void Stop()
    {
        step.reset();
        map.reset();
        if (project)
            project->Shutdown(false);
        project.reset();
        CTutorialObject::ResetInstance();
    }
};

// A compulsory step whose conditions come true while the game plays itself is held back and counts as
// done, so that no step takes every click from the run; in the player's own play the same step shows.
TEST_F(TutorialPlayedTest, AStepDueWhileTheGamePlaysItselfIsHeldBackAndCountsAsDone)
{
    // The pass with the player's own play comes first and proves that the step would show under
    // these conditions; the second pass differs only in the fast-forwarding.
    for (bool playingItself : {false, true}) {
        SCOPED_TRACE(playingItself ? "playing itself" : "the player's play");
        // A failed ASSERT inside Start returns from Start alone, so the macro is needed to stop
        // the test before it uses a null step.
        ASSERT_NO_FATAL_FAILURE(Start());
        EXPECT_FALSE(step->IsShown()) << "the gate is closed";
        if (playingItself)
            project->FastForwardUntil({}, false);
        Open(true);
        for (int frame = 0; frame < 4; ++frame)
            project->Update(0.1);
        // The project has no content part to search, so the run goes on through these frames.
        EXPECT_EQ(project->IsFastForwarding(), playingItself);
        EXPECT_EQ(step->IsShown(), !playingItself);
        EXPECT_EQ(step->IsFinished(), playingItself);
        EXPECT_EQ(CTutorialObject::GetInstance() == step, !playingItself);
        const std::vector<std::string> log = TakeLog();
        // Searches for the one line instead of comparing the whole log, so other events logged
        // during the run do not matter.
        EXPECT_EQ(std::find(log.begin(), log.end(), "OnShow_step") != log.end(), !playingItself);
        Stop();
    }
}

TEST_F(TutorialTest, AFinishedStepStaysFinishedThroughASaveAndARolledBackOneWaitsAgain)
{
    struct SCase {
        const char* name;
        const char* action;
        bool finished;
    };
    const SCase cases[] = {{"finished", "HideStep", true}, {"rolled back", "RollStep", false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Hall("CTutorialObject", Property("Compulsory", "1"), SkipButton()));
        ShowStep();
        // The gate is closed before the step is hidden. Left open, it would show the rolled-back
        // step again within the three frames below, and the save would hold a shown step.
        Open(false);
        ASSERT_TRUE(Run(c.action));
        Frames(3);
        // The old step belongs to the map that is about to be replaced, so it is released and then
        // looked up again in the copy.
        step.reset();
        map = SceneTest::CopyThroughBinary(map);
        ASSERT_TRUE(map);
        step = Find<CTutorialObject>("Layer.Step");
        ASSERT_TRUE(step);
        EXPECT_EQ(step->IsFinished(), c.finished);
        map->Activate();
        // Throws away the lines logged before the save, such as OnShow and OnHide, so that the
        // last check sees only what the copy does.
        TakeLog();
        Open(true);
        Frames(3);
        EXPECT_EQ(step->IsShown(), !c.finished);
        EXPECT_EQ(TakeLog(),
                  c.finished ? std::vector<std::string>{} : std::vector<std::string>{"OnShow_step"});
        // Each case loads its own map, so the cleanup of TearDown is repeated here; a leftover
        // instance would otherwise carry over into the next case.
        step.reset();
        map->Shutdown();
        map.reset();
        CTutorialObject::ResetInstance();
    }
}

// ---- actions and older files
// ---------------------------------------------------------------------------------

TEST_F(TutorialTest, TheOldShowHideNameLoadsAShowingActionWhileANewActionHides)
{
    Load(Hall("CTutorialObject", Property("Compulsory", "1"), SkipButton()));
    auto show = Find<CHideTutorialAction>("ShowStep");
    ASSERT_TRUE(show);
    // The file gives ShowStep no Show field, so the true value comes from the older class name. An
    // action created under the present name, as at the end of this test, starts with false.
    EXPECT_TRUE(show->m_Show);
    EXPECT_TRUE(show->m_Finish);
    EXPECT_FALSE(Run("NoStep"));
    // The gate is closed and no frame is run, so the action shows the step at once without asking
    // its conditions.
    ASSERT_TRUE(Run("ShowStep"));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnShow_step"}));
    EXPECT_TRUE(step->IsShown());

    auto made = CastByClassDescriptor<CHideTutorialAction>(
        map->GetRoot()->CreateChild("Made", "CHideTutorialAction"));
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->m_Show);
    EXPECT_TRUE(made->m_Finish);
}

// Loads by hand because the step sits directly under the root and the ninth target has to be added
// between loading and activation. The step has no gate, so it shows by itself once frames run.
TEST_F(TutorialTest, EightSingleTargetsOfAnOlderFileLoadIntoTheListAndANinthTargetFiresNothing)
{
    std::string targets;
    std::string buttons;
    // For i = 3 this writes Target3 with G(106) and a button B3 with the same id at x = 360. The
    // ids go up in twos, since each button also uses the next one for its log action.
    for (int i = 1; i <= 8; ++i) {
        targets += Property("Target" + std::to_string(i), G(100 + 2 * i));
        buttons += Button("B" + std::to_string(i), 100 + 2 * i, 60 + 100 * i, 500);
    }
    map = SceneTest::LoadMapXml(
        Map(Object("Hall", "CHierarchyRoot", G(1), "",
                   buttons + Button("B9", 120, 950, 650) +
                       Object("Step", "CTutorialObject", G(20),
                              Property("Visible", "0") + Property("Compulsory", "1") + targets,
                              SceneTest::LogAction("OnClickTarget3_step", G(30)) +
                                  SceneTest::LogAction("OnClickTarget8_step", G(31))))));
    ASSERT_TRUE(map);
    step = Find<CTutorialObject>("Step");
    ASSERT_TRUE(step);
    ASSERT_EQ(step->m_Targets.size(), 8u);
    // The list counts from zero, so Target3 ends up at index 2.
    EXPECT_EQ(step->m_Targets[2].Lock(), Find<CWidget>("B3"));
    step->m_Targets.emplace_back(Find<CWidget>("B9"));
    map->Activate();
    Frames(4);
    ASSERT_TRUE(step->IsShown());
    ClickOn("B3");
    ClickOn("B8");
    ClickOn("B9");
    // The ninth target is admitted by the filter, as its own click shows, but brings no line from
    // the step. OnShow is missing because this step has no log action for it.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnClickTarget3_step", "OnClick_B3", "OnClickTarget8_step",
                                                   "OnClick_B8", "OnClick_B9"}));
}

TEST_F(TutorialTest, TheDifficultyAndProgressActionsNeedAProfileAndAContentPart)
{
    Load(Hall("CTutorialObject", "", SkipButton()));
    // Without a project there is no content part to count.
    EXPECT_FALSE(Run("Progress"));
    std::shared_ptr<IProfile> profile = Profile(true);
    if (!profile)
        GTEST_SKIP() << "no profile manager";
    // Starts from a difficulty other than 3, so the value checked below must come from the action.
    profile->SetDifficulty(0);
    ASSERT_TRUE(Run("Casual"));
    EXPECT_EQ(profile->GetDifficulty(), 3);
}

// ---- gesture and location-switcher steps
// ----------------------------------------------------------------------

TEST_F(TutorialTest, AGestureStepCountsItsGesturesAnywhereAndAPinchByItsFinalScale)
{
    Load(Hall("CGestureTutorialObject",
              Property("Compulsory", "1") + Property("Targets", "") + Property("Gesture Names", "0|3|2") +
                  Property("Pinch Type", "1"),
              SkipButton()));
    auto gesture = CastByClassDescriptor<CGestureTutorialObject>(step);
    ASSERT_TRUE(gesture);
    // The list keeps the order of the file: "0|3|2" becomes 0, 3, 2. The filter further down holds
    // the same numbers as a sorted set.
    ASSERT_EQ(gesture->m_GestureNames, (std::vector<int>{0, 3, 2}));
    ShowStep();
    TakeLog();
    // A tap on nothing.
    Click({200.0f, 700.0f});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnGestureRecognized_step"}));

    CWidgetsInputManager* manager = GetEngineWidgetsInputManager();
    ASSERT_TRUE(manager);
    struct SCase {
        const char* name;
        float scale;
        int phase;
        bool fires;
    };
    // The final scale decides: with this pinch type 1.3 counts and 0.8 does not. A cancelled pinch
    // is judged in the same way as one that ended, so 1.3 fires there too.
    const SCase cases[] = {{"pinch in ends", 0.8f, GESTURE_ENDED, false},
                           {"pinch out ends", 1.3f, GESTURE_ENDED, true},
                           {"pinch out cancelled", 1.3f, GESTURE_CANCELLED, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SZoomGestureEventInfo pinch;
        pinch.gestureId = GESTURE_PINCH;
        pinch.phase = c.phase;
        pinch.factor = c.scale;
        pinch.position = vec2{200.0f, 700.0f};
        if (c.phase == GESTURE_ENDED)
            manager->OnGestureEnd(77, &pinch);
        else
            manager->OnGestureCancel(77, &pinch);
        EXPECT_EQ(TakeLog(), c.fires ? std::vector<std::string>{"OnGestureRecognized_step"}
                                     : std::vector<std::string>{});
    }
    // Grab is allowed by the filter but not asked of the input manager.
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    ASSERT_TRUE(filter);
    ASSERT_FALSE(filter->GetEntries().empty());
    EXPECT_EQ(filter->GetEntries().back().allowedGestures, (std::set<int>{0, 2, 3}));
    // Opens a touch on the empty spot to ask which gestures the manager would wait for. The step
    // asks for 0, 2 and 3, and 2 is left out of the answer. The touch is closed after the query so
    // that it does not stay open in the manager.
    const int touch = manager->BeginSequence(200.0f, 700.0f, false);
    std::set<int> expected;
    manager->GetExpectedGestures(touch, expected);
    manager->EndSequence(touch);
    EXPECT_EQ(expected, (std::set<int>{0, 3}));
}

TEST_F(TutorialTest, AGestureStepWithTargetsCountsOnlyGesturesOnThemAndSkipsWhileADialogIsOpen)
{
    Load(Hall("CGestureTutorialObject", Property("Compulsory", "1") + Property("Block If Dialog Opened", "1"),
              SkipButton()));
    ShowStep();
    TakeLog();
    // Targets are not connected to their clicks: the tap reaches the step through the listener hook.
    ClickOn("Door");
    // The order differs from a plain step: the button's own click comes first, then the target
    // event and the recognised gesture. A tap beside the targets, tried next, gives nothing.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"OnClick_Door", "OnClickTarget2_step", "OnGestureRecognized_step"}));
    Click({200.0f, 700.0f});
    EXPECT_TRUE(TakeLog().empty());
    map->PushDialog(Find<CWidget>("Chest"), 0.0f);
    auto gesture = CastByClassDescriptor<CGestureTutorialObject>(step);
    // Calls the step directly with a valid target, so the empty log comes from the step's own
    // check for an open dialog and not from where the input was routed.
    gesture->OnGesture(Find<CWidget>("Door"));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(TutorialTest, ALocationSwitcherStepReportsEveryTapThatMissesItsTargets)
{
    Load(Hall("CLocationSwitcherTutorialObject", Property("Compulsory", "1"), SkipButton()));
    ShowStep();
    TakeLog();
    ClickOn("Door");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnClickTarget2_step", "OnClick_Door"}));
    ClickOn("Chest");
    // The filter still keeps the click from the chest, so its OnClick is absent and the miss is
    // the only line. A tap on no widget at all is reported in the same way.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"On Miss Tap_step"}));
    Click({200.0f, 700.0f});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"On Miss Tap_step"}));
    ASSERT_TRUE(Run("HideStep"));
    Frames(3);
    // Drops the lines logged while hiding, so the last check shows that the hidden step no longer
    // reports taps beside its targets.
    TakeLog();
    Click({200.0f, 700.0f});
    EXPECT_TRUE(TakeLog().empty());
}

} // namespace TutorialTest
