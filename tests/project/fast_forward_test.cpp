// Tests of the fast-forward on a small fixture game (a main menu, a content part with two locations and a
// HUD map) with a scripted hint side installed through the project's lookup: the fast-forward action and
// its stop conditions, the single step, the seeded run's step limit, the end after ten fruitless steps
// (nothing found, a disabled HUD; the same step found again is a step unless it changed nothing), the wait
// while the view changes, the main menu, drawing and graphics with and without resources, and the effects
// the rest of the project honours meanwhile.
#include "core/zull.h"

#include "support/map_xml.h"
#include "support/test_engine.h"
#include "support/zull_pack.h"

#include "hierarchy/hierarchy.h"
#include "logic/actions/action_logic.h"
#include "logic/actions/fast_forward_action.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_hints.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/timer.h"
#include "support/log_counter.h"
#include "support/test_support.h"
#include "widgets/check_box.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <deque>
#include <functional>

using namespace Tovik;

using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

std::string FastForwardGuid(int map, int n)
{
    return TovikTest::Guid(map, n, 8300);
}

// A switcher into the hall behind a fade-out of a second and a half (the room's curtain darkening).
std::string FadingDoor(const std::string& hall)
{
    const std::string track =
        Object("Track", "CTrack", FastForwardGuid(2, 42),
               Property("Object", FastForwardGuid(2, 40)) + Property("Property", "Color"),
               Object("Key", "CKeyColor", FastForwardGuid(2, 43),
                      Property("Time Offset", "0") + Property("Blend Mode", "1")) +
                   Object("Key", "CKeyColor", FastForwardGuid(2, 44),
                          Property("Time Offset", "1.5") + Property("Blend Mode", "1") +
                              Property("Color", "0:0:0:1")));
    const std::string fader = Object("Fade", "CFaderScenario", FastForwardGuid(2, 41),
                                     Property("Direction", "1") + Property("Type", "0"), track);
    return Object("Curtain", "CPanel", FastForwardGuid(2, 40),
                  Property("Width", "1024") + Property("Height", "768") + Property("No Input", "1"), fader) +
           Object("FadingDoor", "CHierarchySwitcher", FastForwardGuid(2, 45),
                  Property("Width", "50") + Property("Height", "50") + Property("Target", hall));
}

// The hint side as the fast-forward sees it, played from a script: each search takes the next entry of
// `found` ("" finds nothing) and, once the script is used up, finds `then`.
class CScriptedHints final : public IProjectHints {
public:
    bool hudEnabled = true;
    bool viewChanging = false;
    std::deque<std::string> found;
    std::string then;
    // Runs when a step is carried out; answers whether its kind could be carried out.
    std::function<bool(const std::string&)> perform;

    int searches = 0;
    std::vector<bool> seededSearches;
    std::vector<std::string> performed;

    bool IsHudEnabled() const override { return hudEnabled; }
    bool IsViewChanging() const override { return viewChanging; }
    bool CollectHintActions(bool seeded) override
    {
        ++searches;
        seededSearches.push_back(seeded);
        if (!found.empty()) {
            m_last = found.front();
            found.pop_front();
        } else {
            m_last = then;
        }
        return !m_last.empty();
    }
    bool PerformLastHintAction() override
    {
        performed.push_back(m_last);
        return perform ? perform(m_last) : true;
    }
    std::string DescribeFoundStep() const override { return "'" + m_last + "'"; }
    void AppendHudState(std::vector<unsigned char>& state) const override
    {
        state.insert(state.end(), hudState.begin(), hudState.end());
    }
    std::string DescribeOpenAnswer(const std::shared_ptr<CHierarchy>&) const override { return openAnswer; }
    std::string DescribeOpenDialog(const std::shared_ptr<CHierarchy>&) const override
    {
        return openAnswer.rfind("the dialog", 0) == 0 ? openAnswer : std::string();
    }
    std::string DescribeAnswerOpeners(const std::vector<std::shared_ptr<CHierarchy>>& maps) const override
    {
        placesNamed = maps.size();
        return openers;
    }
    // The chat or dialog that stands open, as the game's side describes it; empty for none.
    std::string openAnswer;
    // What the game's side says of the objects that open a chat or a dialog, and the number of places it was
    // last asked about.
    std::string openers;
    mutable size_t placesNamed = 0;
    // What the HUD's map holds, as far as the fixture's steps change it.
    std::string hudState;

private:
    std::string m_last;
};

// Counts the frames the active map draws.
class CDrawCounter final : public IRenderCallback {
public:
    void OnHierarchyRender() override { ++frames; }
    int frames = 0;
};

struct FastForwardFixture : ::testing::Test {
    TovikTest::TempDir dir;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CScriptedHints> hints = std::make_shared<CScriptedHints>();
    bool hudPresent = true;
    const std::string menu = FastForwardGuid(0, 2), part = FastForwardGuid(0, 3),
                      room = FastForwardGuid(0, 4), hall = FastForwardGuid(0, 5), box = FastForwardGuid(2, 3);

    void SetUp() override
    {
        ASSERT_EQ(GetEngine(), nullptr);
        const std::string nodes =
            Object("Menu", "CProject_Hierarchy", menu,
                   Property("Filename", "menu.zullmap") + Property("Is Main Menu", "1")) +
            Object("Part", "CProject_GameContent", part, Property("Content Type", "0"),
                   Object("Room", "CProject_Location", room, Property("Filename", "room.zullmap")) +
                       Object("Hall", "CProject_Location", hall, Property("Filename", "hall.zullmap")) +
                       Object("Hud", "CProject_HUD", FastForwardGuid(0, 6),
                              Property("Filename", "hud.zullmap")));
        const std::string projectFile = Map(
            Object("Fixture", "CProject", FastForwardGuid(0, 1), Property("StartUp Hierarchy", menu), nodes));
        auto scene = [](int map, const std::string& children) {
            return Map(Object("Root", "CHierarchyRoot", FastForwardGuid(map, 1), "",
                              Object("Scene", "CScene2D", FastForwardGuid(map, 2), "", children)));
        };
        // The room's fast-forward actions: one that stops once the box is checked, one without stop
        // conditions, and one that draws and loads meanwhile.
        auto checked = [this](int n) {
            return Object("Stop Conditions_" + std::to_string(n), "CIsCheckboxCheckedCondition",
                          FastForwardGuid(2, n), Property("Checkbox", box));
        };
        const std::string actions =
            Object("UntilChecked", "CFastForwardAction", FastForwardGuid(2, 10), "", checked(11)) +
            Object("NoStop", "CFastForwardAction", FastForwardGuid(2, 12), "") +
            Object("WithResources", "CFastForwardAction", FastForwardGuid(2, 13),
                   Property("With Resources", "1"), checked(14));
        TovikTest::WriteZullPack(
            dir.Path().string(), "Game",
            {{"loadinfo.xml",
              "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul\"/></languages><device "
              "name=\"windows\" packages=\"Game\"/></loadinfo>"},
             {"fixture.zullproject", projectFile},
             {"menu.zullmap",
              scene(1, TovikTest::NoFadeSwitcher("ToRoom", FastForwardGuid(1, 3), room, "50"))},
             {"room.zullmap",
              scene(2, Object("Box", "CCheckbox", box, "") +
                           Object("Clock", "CTimer", FastForwardGuid(2, 5), Property("Timer", "100")) +
                           TovikTest::NoFadeSwitcher("ToHall", FastForwardGuid(2, 4), hall, "50") +
                           FadingDoor(hall) + actions)},
             {"hall.zullmap",
              scene(3, TovikTest::NoFadeSwitcher("ToRoom", FastForwardGuid(3, 3), room, "50"))},
             {"hud.zullmap", Map(Object("HudRoot", "CHierarchyRoot", FastForwardGuid(4, 1), "",
                                        Object("HUDScene", "CScene2D", FastForwardGuid(4, 2), "")))}});
        TovikTest::WriteFile(dir.File("engine.zull"), "<CONFIG/>");
        static std::string configPath, rootPaths;
        configPath = dir.File("engine");
        rootPaths = dir.File("Game");
        SEngineStartParams params;
        params.configPath = configPath.c_str();
        params.rootPaths = rootPaths.c_str();
        params.rendererType = "Null";
        IZull* engine = CreateEngine(params);
        ASSERT_NE(engine, nullptr) << GetStartupError();
        UseFixedTestProfile().SetFolder(dir.File("profile") + "/");
        SetProjectHintsLookup(
            [this]() -> std::shared_ptr<IProjectHints> { return hudPresent ? hints : nullptr; });
        project = LoadProject(*engine, "fixture.zullproject", 0, false);
        ASSERT_TRUE(project);
        project->Start();
        ASSERT_TRUE(project->LoadStartup());
        for (int i = 0; i < 100000 && project->HasStartupJob(); ++i)
            project->Update(0.0);
        ASSERT_FALSE(project->HasStartupJob());
    }
    void TearDown() override
    {
        SetProjectHintsLookup(nullptr);
        if (project)
            project->Shutdown(false);
        project.reset();
        DestroyEngine();
        UseFixedTestProfile();
    }

    std::string Current() const { return TovikTest::CurrentNodeName(*project); }
    void SwitchBy(const std::string& switcher) { TovikTest::SwitchThrough(*project, switcher); }
    void EnterRoom()
    {
        SwitchBy("ToRoom");
        ASSERT_EQ(Current(), "Room");
        ASSERT_TRUE(project->IsContentLoaded());
    }
    std::shared_ptr<CHierarchy> MapOf(const std::string& name) const
    {
        auto content = CastByClassDescriptor<CProject_GameContent>(project->FindChild("Part"));
        return content->GetMapFor(CastByClassDescriptor<CProject_Hierarchy>(content->FindChild(name)));
    }
    std::shared_ptr<CFastForwardAction> Action(const std::string& name) const
    {
        return CastByClassDescriptor<CFastForwardAction>(MapOf("Room")->FindObjectByPath("Scene." + name));
    }
    std::shared_ptr<CCheckbox> Box() const
    {
        return CastByClassDescriptor<CCheckbox>(MapOf("Room")->FindObjectByPath("Scene.Box"));
    }
    // Frames of 1/60 s while the project fast-forwards, at most the limit; the number of frames run.
    int FramesWhileFastForwarding(int limit)
    {
        int frames = 0;
        while (frames < limit && project->IsFastForwarding()) {
            project->Update(1.0 / 60);
            ++frames;
        }
        return frames;
    }
};

} // namespace

TEST_F(FastForwardFixture, TheActionRunsTheGameUntilItsStopConditionsHold)
{
    EnterRoom();
    struct Case {
        const char* name;
        const char* action;
        bool checkedBefore;
        // The steps the run carries out before it ends.
        std::vector<std::string> performed;
    };
    const Case cases[] = {
        {"the stop conditions hold after the third step", "UntilChecked", false, {"a", "b", "check"}},
        {"they hold already: nothing is done", "UntilChecked", true, {}},
        {"an empty list holds at once", "NoStop", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box()->SetCheckedSilently(c.checkedBefore);
        hints->found = {"a", "b", "check", "d", "e"};
        hints->performed.clear();
        hints->searches = 0;
        hints->perform = [this](const std::string& step) {
            if (step == "check")
                Box()->SetCheckedSilently(true);
            return true;
        };
        std::shared_ptr<CFastForwardAction> action = Action(c.action);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->StopConditionsHold(), c.checkedBefore || std::string(c.action) == "NoStop");
        ASSERT_TRUE(action->Fire());
        EXPECT_TRUE(project->IsFastForwarding());
        EXPECT_FALSE(project->IsFastForwardingWithResources());
        EXPECT_LT(FramesWhileFastForwarding(100), 100);
        EXPECT_EQ(hints->performed, c.performed);
        // The frame that finds the conditions holding searches no more.
        EXPECT_EQ(hints->searches, int(c.performed.size()));
    }
}

TEST_F(FastForwardFixture, AStopActionThatIsGoneStopsNothing)
{
    EnterRoom();
    hints->then = "";
    ASSERT_TRUE(Action("NoStop")->Fire());
    MapOf("Room")->DeleteObject(Action("NoStop"));
    ASSERT_FALSE(Action("NoStop"));
    // The run goes on until the hints run dry.
    EXPECT_EQ(FramesWhileFastForwarding(100), 11);
    EXPECT_EQ(hints->searches, 11);
}

TEST_F(FastForwardFixture, ARunThatEndedOtherwiseForgetsItsStopAction)
{
    EnterRoom();
    hints->then = "";
    ASSERT_TRUE(Action("UntilChecked")->Fire());
    EXPECT_EQ(FramesWhileFastForwarding(100), 11);
    // The action's conditions hold now, but a later single step is not the action's run.
    Box()->SetCheckedSilently(true);
    hints->found = {"a"};
    project->StepFastForwardOnce();
    EXPECT_TRUE(project->FastForwardStep());
    EXPECT_EQ(hints->performed, std::vector<std::string>{"a"});
}

TEST_F(FastForwardFixture, ASingleStepCarriesOutOneStepAfterFruitlessSearches)
{
    EnterRoom();
    hints->found = {"", "", "", "a"};
    project->StepFastForwardOnce();
    ASSERT_TRUE(project->IsFastForwarding());
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(project->FastForwardStep());
        EXPECT_EQ(project->IsFastForwarding(), step < 4);
    }
    EXPECT_EQ(hints->performed, std::vector<std::string>{"a"});
    // A single step that ended with nothing found leaves no single step behind for the next run.
    project->StepFastForwardOnce();
    for (int step = 0; step < 11; ++step)
        project->FastForwardStep();
    ASSERT_FALSE(project->IsFastForwarding());
    EXPECT_EQ(hints->performed.size(), 1u);
    hints->found = {"c", "d"};
    project->FastForwardUntil({}, true);
    EXPECT_TRUE(project->FastForwardStep());
    EXPECT_TRUE(project->FastForwardStep());
    EXPECT_TRUE(project->IsFastForwarding());
}

TEST_F(FastForwardFixture, MoreThanTenFruitlessStepsInARowEndTheRun)
{
    EnterRoom();
    struct Case {
        const char* name;
        bool hudEnabled;
        std::deque<std::string> found;
        std::string then;
        // Steps that return true before the one that ends the run.
        int goingOn;
    };
    const Case cases[] = {
        {"nothing is found", true, {}, "", 10},
        {"the HUD does not take input", false, {"a", "b"}, "c", 10},
        {"a step in between starts the count again", true, {"", "", "", "", "", "b"}, "", 16},
        // The same step found again with nothing changed since it came up counts with them.
        {"the same step again with nothing changed", true, {"a", "a"}, "", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hints->hudEnabled = c.hudEnabled;
        hints->found = c.found;
        hints->then = c.then;
        // Each run begins with a step of its own, then finds what the case gives.
        hints->found.push_front("start-" + std::string(c.name));
        project->FastForwardUntil({}, false);
        hints->hudEnabled = true;
        ASSERT_TRUE(project->FastForwardStep());
        hints->hudEnabled = c.hudEnabled;
        for (int step = 1; step <= c.goingOn; ++step) {
            SCOPED_TRACE(step);
            ASSERT_TRUE(project->FastForwardStep());
            ASSERT_TRUE(project->IsFastForwarding());
        }
        EXPECT_FALSE(project->FastForwardStep());
        EXPECT_FALSE(project->IsFastForwarding());
        EXPECT_EQ(project->GetFastForwardFailureCount(), 11);
    }
    hints->hudEnabled = true;
}

// A step found again with the play (the active map and the HUD's map) as it was when it came up before
// changed nothing: more than ten of those in a row end the run as fruitless searches do, with a warning
// that names the step. So does a step that undoes itself (a box checked and unchecked: the third time it
// comes up the box is as it was the first time). A step that changes the play each time it is carried out
// again (a wheel turned a notch further, a mark added to the HUD) is a step of the run every time.
TEST_F(FastForwardFixture, TheSameStepFoundAgainAndAgainWithNothingChangedEndsTheRunAndIsLogged)
{
    EnterRoom();
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> perform;
        bool ends;
        // The "pull"s carried out before the first fruitless one: the first, and with the box checked and
        // unchecked the second, which comes up in a state of its own.
        int fresh;
    };
    const Case cases[] = {
        {"nothing changes", [](const std::string&) { return true; }, true, 1},
        {"the box checked and unchecked",
         [this](const std::string&) {
             Box()->SetCheckedSilently(!Box()->IsChecked());
             return true;
         },
         true, 2},
        {"the HUD's map changes",
         [this](const std::string&) {
             hints->hudState += 'x';
             return true;
         },
         false, 2},
        {"the box moved on",
         [this](const std::string&) {
             Box()->SetPosition(vec2{Box()->GetPosition().x + 1.0f, Box()->GetPosition().y});
             return true;
         },
         false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TovikTest::ErrorLogCounter warnings("CProject::FastForwardStep", LOG_WARNING);
        hints->found = {std::string("start-") + c.name};
        hints->then = "pull";
        hints->perform = c.perform;
        hints->performed.clear();
        project->FastForwardUntil({}, false);
        ASSERT_TRUE(project->FastForwardStep());
        for (int step = 1; step <= c.fresh; ++step)
            ASSERT_TRUE(project->FastForwardStep());
        EXPECT_EQ(project->GetFastForwardFailureCount(), 0);
        for (int step = 1; step <= 10; ++step) {
            SCOPED_TRACE(step);
            ASSERT_TRUE(project->FastForwardStep());
            EXPECT_EQ(project->GetFastForwardFailureCount(), c.ends ? step : 0);
        }
        EXPECT_EQ(project->FastForwardStep(), !c.ends);
        EXPECT_EQ(project->IsFastForwarding(), !c.ends);
        // Carried out each time it came up, but not the time it ended the run.
        EXPECT_EQ(hints->performed.size(), size_t(1 + c.fresh + (c.ends ? 10 : 11)));
        EXPECT_EQ(warnings.count({"'pull'", "changed nothing"}), c.ends ? 1 : 0) << warnings.last();
        if (project->IsFastForwarding()) {
            hints->found = {""};
            hints->then = "";
            FramesWhileFastForwarding(100);
        }
        ASSERT_FALSE(project->IsFastForwarding());
    }
    hints->perform = nullptr;
}

// Steps that take the play round a loop of states (a dial turned through all its notches, a walk round the
// same places) bring it back to where it was however long the loop: once round, every step is found again
// in a state it was found in before, and eleven of those in a row end the run with the warning that names
// the step. A loop longer than any fixed count of recent steps ends as a short one does.
TEST_F(FastForwardFixture, ARunRoundALoopOfPlayStatesEndsWhateverTheLoopsLength)
{
    EnterRoom();
    for (int length : {2, 8, 16, 17, 32}) {
        SCOPED_TRACE(length);
        TovikTest::ErrorLogCounter warnings("CProject::FastForwardStep", LOG_WARNING);
        int notch = 0;
        hints->hudState = "dial 0";
        hints->found = {};
        hints->then = "turn the dial";
        hints->perform = [&](const std::string&) {
            notch = (notch + 1) % length;
            hints->hudState = "dial " + std::to_string(notch);
            return true;
        };
        hints->performed.clear();
        project->FastForwardUntil({}, false);
        int goingOn = 0;
        while (goingOn < 2000 && project->FastForwardStep())
            ++goingOn;
        // Once round the loop, then ten more steps found again; the eleventh ends the run.
        EXPECT_EQ(goingOn, length + 10);
        EXPECT_FALSE(project->IsFastForwarding());
        EXPECT_EQ(project->GetFastForwardFailureCount(), 11);
        EXPECT_EQ(warnings.count({"changed nothing", "the last was the step 'turn the dial'"}), 1)
            << warnings.last();
    }
    hints->perform = nullptr;
    hints->hudState.clear();
}

// Each run counts its fruitless steps, its waits and the steps it has seen afresh: a second run in the same
// game after one that ran dry, or one that went round in circles, plays as long as the first, and takes
// again the step that the first found again and again.
TEST_F(FastForwardFixture, ASecondRunStartsWithFreshCounts)
{
    EnterRoom();
    struct Case {
        const char* name;
        std::string then;
        // Frames of each run until it ends.
        int frames;
    };
    const Case cases[] = {
        {"a run that found nothing to do", "", 11},
        {"a run that found the same step again and again", "pull", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(run);
            TovikTest::ErrorLogCounter warnings("CProject::FastForwardStep", LOG_WARNING);
            hints->then = c.then;
            hints->performed.clear();
            ASSERT_TRUE(Action("UntilChecked")->Fire());
            ASSERT_TRUE(project->IsFastForwarding());
            EXPECT_EQ(FramesWhileFastForwarding(100), c.frames);
            EXPECT_EQ(project->GetFastForwardFailureCount(), 11);
            EXPECT_EQ(hints->performed.size(), c.then.empty() ? 0u : 11u);
            EXPECT_EQ(warnings.count({"11 steps in a row"}), 1) << warnings.last();
        }
    }
}

// A run that stops short while a chat or a dialog waits for an answer (which no step gives) names it in its
// warning, and names the step that opened it when a step of the run did; a step that opened one which has
// closed again by the stop is named as the last step's opening. A run with nothing open says nothing more.
TEST_F(FastForwardFixture, ARunThatStopsShortNamesTheChatOrDialogLeftWaitingForAnAnswer)
{
    EnterRoom();
    struct Case {
        const char* name;
        // Open before the run starts, and opened by the run's step "talk" (closed again by "close").
        std::string openBefore, openedByTalk;
        std::deque<std::string> steps;
        // Parts the warning holds.
        std::vector<std::string> parts;
    };
    const std::string chat = "the chat 'room.Scene.Chat' at its state 'Ask'";
    const Case cases[] = {
        {"nothing open: the warning says nothing of answers", "", "", {"a"}, {"found nothing to do"}},
        {"a chat the player opened before the run",
         chat,
         "",
         {"a"},
         {"found nothing to do; " + chat + " stands open; a run and the hint choose no chat option"}},
        {"a dialog the run's own step opened: the run stops at once, taking no step under it",
         "",
         "the dialog 'Notice' (CInfoDialog) shown over room",
         {"a", "talk", "b"},
         {"fast-forward stopped: the dialog 'Notice' (CInfoDialog) shown over room waits for an answer, "
          "opened "
          "by the step 'talk'; a run and the hint"}},
        {"a dialog open before the run: the run takes no step",
         "the dialog 'Question' (CQuestionDialog) shown over room",
         "",
         {"a"},
         {"fast-forward stopped: the dialog 'Question' (CQuestionDialog) shown over room waits for an "
          "answer; a "
          "run and the hint choose no chat option and answer no dialog"}},
        {"one the last step opened, closed again at the stop",
         "",
         chat,
         {"talk"},
         {"found nothing to do; the last step, 'talk', opened " + chat + "; a run and the hint"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hints->openAnswer = c.openBefore;
        hints->performed.clear();
        hints->found = c.steps;
        hints->then = "";
        const std::string opened = c.openedByTalk;
        const bool closesAtTheStop = std::string(c.name).find("closed again") != std::string::npos;
        hints->perform = [this, opened](const std::string& step) {
            if (step == "talk")
                hints->openAnswer = opened;
            return true;
        };
        TovikTest::LogLineCapture warnings;
        project->FastForwardUntil({}, false);
        if (closesAtTheStop) {
            // The chat the last step opened closes by itself before the searches run dry.
            while (project->FastForwardStep() && !hints->found.empty())
                ;
            hints->openAnswer.clear();
        }
        while (project->FastForwardStep())
            ;
        EXPECT_FALSE(project->IsFastForwarding());
        ASSERT_EQ(warnings.lines().size(), 1u);
        const std::string& line = warnings.lines().front();
        for (const std::string& part : c.parts)
            EXPECT_NE(line.find(part), std::string::npos) << line;
        if (line.find("waits for an answer") != std::string::npos) {
            EXPECT_EQ(std::count(hints->performed.begin(), hints->performed.end(), "b"), 0) << line;
        }
        if (c.openBefore.rfind("the dialog", 0) == 0) {
            EXPECT_TRUE(hints->performed.empty()) << line;
        }
        if (c.openBefore.empty() && c.openedByTalk.empty()) {
            EXPECT_EQ(line.find("answer"), std::string::npos) << line;
        }
    }
    hints->perform = nullptr;
    hints->openAnswer.clear();
}

// Every warning of a run that stops short ends with what the game's side says of the objects, in the places
// the run reached, whose lists open a chat or a dialog: the steps the run does not take.
TEST_F(FastForwardFixture, ARunThatStopsShortNamesTheObjectsThatOpenAChatOrADialog)
{
    EnterRoom();
    const std::string openers = "the run opens no chat: 'room.Scene.Hedda' opens 'HeddaChat'";
    hints->openers = openers;
    hints->found = {"a"};
    hints->then = "";
    TovikTest::LogLineCapture warnings;
    project->FastForwardUntil({}, false);
    while (project->FastForwardStep())
        ;
    hints->openers.clear();
    ASSERT_EQ(warnings.lines().size(), 1u);
    EXPECT_NE(warnings.lines().front().find("11 steps in a row found nothing to do; " + openers),
              std::string::npos)
        << warnings.lines().front();
    EXPECT_EQ(hints->placesNamed, 1u) << "the room the run played in";
}

// While a zoom opens or closes the run takes no step and counts nothing (for up to thirty seconds of frames);
// the step after it is the first of the count again.
TEST_F(FastForwardFixture, WhileTheViewChangesNoStepIsTakenAndNothingCountsAsFruitless)
{
    EnterRoom();
    hints->found = {"open the zoom"};
    hints->then = "";
    hints->perform = [this](const std::string& step) {
        hints->viewChanging = step == "open the zoom";
        return true;
    };
    project->FastForwardUntil({}, false);
    ASSERT_TRUE(project->FastForwardStep());
    const int steps = project->GetFastForwardStepCount();
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(project->FastForwardStep());
        EXPECT_TRUE(project->IsFastForwarding());
    }
    EXPECT_EQ(hints->searches, 1);
    EXPECT_EQ(project->GetFastForwardStepCount(), steps);
    EXPECT_EQ(project->GetFastForwardFailureCount(), 0);
    hints->viewChanging = false;
    hints->found = {"in the zoom"};
    EXPECT_TRUE(project->FastForwardStep());
    EXPECT_EQ(hints->performed, (std::vector<std::string>{"open the zoom", "in the zoom"}));
    EXPECT_EQ(project->GetFastForwardFailureCount(), 0);
}

// A view change that never ends (a zoom scene whose opening calls nothing at its end) is waited for thirty
// seconds of frames; then the run ends and says what it waited for.
TEST_F(FastForwardFixture, AViewChangeThatNeverEndsEndsTheRunWithAWarning)
{
    EnterRoom();
    hints->found = {"open the zoom"};
    hints->then = "";
    hints->perform = [this](const std::string&) {
        hints->viewChanging = true;
        return true;
    };
    project->FastForwardUntil({}, false);
    ASSERT_TRUE(project->FastForwardStep());
    TovikTest::LogLineCapture warnings;
    int frames = 0;
    while (project->FastForwardStep() && frames < 5000)
        ++frames;
    EXPECT_EQ(frames, 1800);
    EXPECT_FALSE(project->IsFastForwarding());
    EXPECT_TRUE(warnings.Has({"fast-forward stopped after 1800 frames", "opening or closing", "AfterShow"}))
        << (warnings.lines().empty() ? "" : warnings.lines().back());
    EXPECT_EQ(hints->searches, 1);
    // A later run starts its wait from nothing.
    project->FastForwardUntil({}, false);
    EXPECT_TRUE(project->FastForwardStep());
    EXPECT_TRUE(project->IsFastForwarding());
}

TEST_F(FastForwardFixture, ASeededRunEndsAtItsStepLimitWithoutAskingTheHints)
{
    EnterRoom();
    ASSERT_EQ(project->GetFastForwardStepCount(), 0);
    hints->then = "step";
    int n = 0;
    hints->perform = [&n, this](const std::string&) {
        // Every step is a new one.
        hints->then = "step " + std::to_string(++n);
        return true;
    };
    project->StartSeededPlay(5);
    EXPECT_FALSE(project->IsFastForwardingWithResources());
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(project->FastForwardStep());
    }
    EXPECT_FALSE(project->FastForwardStep());
    EXPECT_FALSE(project->IsFastForwarding());
    EXPECT_EQ(hints->searches, 5);
    EXPECT_EQ(hints->performed.size(), 5u);
    EXPECT_EQ(hints->seededSearches, std::vector<bool>(5, true));
    EXPECT_EQ(project->GetFastForwardStepCount(), 5);

    // No limit: the count never ends it.
    project->StartSeededPlay(-1);
    for (int step = 0; step < 50; ++step)
        ASSERT_TRUE(project->FastForwardStep()) << step;
    EXPECT_TRUE(project->IsFastForwarding());
    EXPECT_EQ(project->GetFastForwardStepCount(), 55);

    // A seeded run that ended otherwise leaves no seeded search behind.
    hints->then = "";
    for (int step = 0; step < 20 && project->IsFastForwarding(); ++step)
        project->FastForwardStep();
    ASSERT_FALSE(project->IsFastForwarding());
    hints->seededSearches.clear();
    hints->found = {"x"};
    project->StepFastForwardOnce();
    EXPECT_TRUE(project->FastForwardStep());
    EXPECT_EQ(hints->seededSearches, std::vector<bool>{false});
    // A limit the count has passed ends the run at its first step.
    project->StartSeededPlay(10);
    EXPECT_FALSE(project->FastForwardStep());
    EXPECT_EQ(hints->seededSearches.size(), 1u);
}

TEST_F(FastForwardFixture, WithoutAContentPartOrAHudTheStepDoesNotRunAndTheRunStaysOn)
{
    // The main menu: no content part is loaded.
    ASSERT_FALSE(project->IsContentLoaded());
    project->FastForwardUntil({}, false);
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_FALSE(project->FastForwardStep());
    EXPECT_TRUE(project->IsFastForwarding());
    EXPECT_EQ(hints->searches, 0);
    EXPECT_EQ(project->GetFastForwardStepCount(), 0);
    hudPresent = false;

    // In the part without a HUD.
    EnterRoom();
    for (int frame = 0; frame < 20; ++frame)
        project->Update(1.0 / 60);
    EXPECT_TRUE(project->IsFastForwarding());
    EXPECT_EQ(hints->searches, 0);
    hudPresent = true;
    hints->found = {"a"};
    project->Update(1.0 / 60);
    EXPECT_EQ(hints->performed, std::vector<std::string>{"a"});
}

TEST_F(FastForwardFixture, AStepOfAKindTheHintSideCannotCarryOutEndsTheRun)
{
    EnterRoom();
    hints->then = "unknown";
    hints->perform = [](const std::string& step) { return step != "unknown"; };
    project->FastForwardUntil({}, false);
    EXPECT_FALSE(project->FastForwardStep());
    EXPECT_FALSE(project->IsFastForwarding());
}

TEST_F(FastForwardFixture, WithoutResourcesNothingIsDrawnAndMapsMakeTheirGraphicsWhenTheRunEnds)
{
    EnterRoom();
    struct Case {
        const char* action;
        bool withResources;
    };
    const Case cases[] = {{"UntilChecked", false}, {"WithResources", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Box()->SetCheckedSilently(false);
        // Step one goes to the hall, step two comes back, step three checks the box.
        hints->found = {"to hall", "to room", "check"};
        hints->then = "";
        hints->performed.clear();
        hints->perform = [this](const std::string& step) {
            if (step == "check") {
                Box()->SetCheckedSilently(true);
            } else {
                const char* switcher = step == "to hall" ? "Scene.ToHall" : "Scene.ToRoom";
                CastByClassDescriptor<CHierarchySwitcher>(project->GetActiveMap()->FindObjectByPath(switcher))
                    ->DoSwitchTarget();
            }
            return true;
        };
        MapOf("Hall")->ReleaseGraphics();
        ASSERT_TRUE(Action(c.action)->Fire());
        EXPECT_EQ(project->IsFastForwardingWithResources(), c.withResources);
        auto counter = std::make_shared<CDrawCounter>();
        project->GetActiveMap()->AddRenderCallback(counter);
        project->Render();
        EXPECT_EQ(counter->frames, c.withResources ? 1 : 0);
        project->GetActiveMap()->RemoveRenderCallback(counter);

        for (int frame = 0; frame < 10 && Current() != "Hall"; ++frame)
            project->Update(1.0 / 60);
        ASSERT_EQ(Current(), "Hall");
        EXPECT_EQ(MapOf("Hall")->AreGraphicsCreated(), c.withResources);
        for (int frame = 0; frame < 10 && Current() != "Room"; ++frame)
            project->Update(1.0 / 60);
        ASSERT_EQ(Current(), "Room");
        EXPECT_EQ(MapOf("Room")->AreGraphicsCreated(), c.withResources);
        EXPECT_LT(FramesWhileFastForwarding(10), 10);
        EXPECT_EQ(hints->performed, (std::vector<std::string>{"to hall", "to room", "check"}));
        // The map the run ended in makes its graphics.
        EXPECT_TRUE(MapOf("Room")->AreGraphicsCreated());
    }
}

TEST_F(FastForwardFixture, WhileFastForwardingNothingPausesAndASaveWaitsForTheRunsEnd)
{
    EnterRoom();
    // A save asked for before the run waits through the switches of the run.
    project->RequestSave();
    ASSERT_TRUE(project->IsSavePending());
    hints->found = {"to hall", "again"};
    hints->then = "";
    hints->perform = [this](const std::string& step) {
        // Asked for during the run, a save is not requested at all, nor for a game the run won.
        project->RequestSave();
        project->RequestSaveOfWin();
        if (step == "to hall")
            CastByClassDescriptor<CHierarchySwitcher>(
                project->GetActiveMap()->FindObjectByPath("Scene.ToHall"))
                ->DoSwitchTarget();
        return true;
    };
    project->FastForwardUntil({}, false);
    for (int frame = 0; frame < 10 && Current() != "Hall"; ++frame) {
        project->Update(1.0 / 60);
        EXPECT_FALSE(project->IsGamePaused());
    }
    ASSERT_EQ(Current(), "Hall");
    EXPECT_TRUE(project->IsSavePending());
    EXPECT_EQ(FramesWhileFastForwarding(20), 11);
    SwitchBy("ToRoom");
    EXPECT_FALSE(project->IsSavePending());
    hints->found = {"one more"};
    project->StepFastForwardOnce();
    project->Update(1.0 / 60);
    EXPECT_FALSE(project->IsFastForwarding());
    EXPECT_FALSE(project->IsSavePending());
    EXPECT_EQ(hints->performed, (std::vector<std::string>{"to hall", "again", "one more"}));
}

TEST_F(FastForwardFixture, TheActionStartsNothingWhenProbedOrOutsideAProject)
{
    EnterRoom();
    std::shared_ptr<CFastForwardAction> action = Action("UntilChecked");
    SetHintProbeMode(true);
    ClearStaticMap();
    action->Fire();
    SetHintProbeMode(false);
    EXPECT_FALSE(project->IsFastForwarding());

    // Taken out of its map, the action has no project to start.
    MapOf("Room")->DeleteObject(action);
    EXPECT_FALSE(action->Execute());
    EXPECT_FALSE(project->IsFastForwarding());
}

TEST_F(FastForwardFixture, AfterEveryStepTheActiveMapsFlightsComplete)
{
    EnterRoom();
    auto clock = CastByClassDescriptor<CTimer>(MapOf("Room")->FindObjectByPath("Scene.Clock"));
    ASSERT_TRUE(clock);
    struct Case {
        const char* name;
        std::deque<std::string> found;
    };
    const Case cases[] = {{"a step was carried out", {"a"}}, {"nothing was found", {""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A hundred-second countdown runs out within the frame of the step.
        clock->Start(true);
        hints->found = c.found;
        hints->then = "b";
        project->FastForwardUntil({}, false);
        project->Update(1.0 / 60);
        EXPECT_FALSE(clock->IsActive());
        // Without the fast-forward the countdown takes its time.
        project->StepFastForwardOnce();
        for (int frame = 0; frame < 5 && project->IsFastForwarding(); ++frame)
            project->Update(1.0 / 60);
        ASSERT_FALSE(project->IsFastForwarding());
        clock->Start(true);
        project->Update(1.0 / 60);
        EXPECT_TRUE(clock->IsActive());
        clock->Stop();
    }
}

TEST_F(FastForwardFixture, WhileASwitchFadesOutNoStepIsTakenAndTheRunGoesOnInTheNextMap)
{
    EnterRoom();
    auto door =
        CastByClassDescriptor<CHierarchySwitcher>(MapOf("Room")->FindObjectByPath("Scene.FadingDoor"));
    ASSERT_TRUE(door);
    hints->found = {"through the fading door"};
    hints->then = "a step in the hall";
    hints->perform = [&door](const std::string& step) {
        if (step == "through the fading door")
            door->DoSwitchTarget();
        return true;
    };
    project->StartSeededPlay(-1);
    int frames = 0;
    for (; frames < 120 && Current() == "Room"; ++frames) {
        project->Update(1.0 / 60);
        if (Current() != "Room")
            break;
        SCOPED_TRACE(frames);
        // The search found the door once; the frames of the fade search nothing in the room.
        EXPECT_EQ(hints->searches, 1);
        EXPECT_EQ(project->GetFastForwardFailureCount(), 0);
    }
    ASSERT_EQ(Current(), "Hall");
    EXPECT_LT(frames, 10) << "the fade completes with the step's flights";
    // The frame of the switch takes the first step in the hall.
    EXPECT_EQ(hints->performed, (std::vector<std::string>{"through the fading door", "a step in the hall"}));
    EXPECT_EQ(project->GetFastForwardStepCount(), 2);
    EXPECT_EQ(project->GetFastForwardFailureCount(), 0);
}

// The frame's pause check finds the place's dialogs and menus once for its tree as it stands: an in-game menu
// made in the place after its frames have run pauses the game from the next frame, and its removal resumes
// it.
TEST_F(FastForwardFixture, AMenuMadeInThePlaceAfterItsFramesPausesTheGameAndItsRemovalResumesIt)
{
    EnterRoom();
    for (int frame = 0; frame < 5; ++frame)
        project->Update(1.0 / 60);
    ASSERT_FALSE(project->IsGamePaused());
    std::shared_ptr<CHierarchy> map = project->GetActiveMap();
    HierarchyObjectPtr menu = map->CreateObjectByClassName("LateMenu", project->m_inGameMenuClassName,
                                                           map->FindObjectByPath("Scene"));
    ASSERT_TRUE(menu);
    project->Update(1.0 / 60);
    EXPECT_TRUE(project->IsGamePaused());
    map->DeleteObject(menu);
    menu.reset();
    project->Update(1.0 / 60);
    EXPECT_FALSE(project->IsGamePaused());
}
