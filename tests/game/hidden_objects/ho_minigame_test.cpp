// Hidden-object minigames inside a running hidden-object game: the paired game events of the life cycle, the
// attachment through a copy of the template background (loaded by the instance from its custom map), the
// background's show and hide transitions with and without scenarios, and the background's removal after a
// win.
#include "game/game_fixture.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hidden_objects/ho_minigame.h"
#include "game/hud/hint_search.h"
#include "game/hud/hud.h"
#include "game/scene/scene_fixture.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/io_manager.h"
#include "logic/actions/custom_actions.h"
#include "reflection/class_binder.h"
#include "scenario/scenario.h"
#include "support/hierarchy_answers.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace HoMinigameTest {

using namespace Tovik;
using namespace TovikTest;

// A minigame that can start unless told otherwise.
class CHoTestMinigame : public CHoMinigameBase {
    // Behaves as the base class does except for the two answers below, which tests change directly
    // on the object. The answers are read at each call, so a change in the middle of a test takes
    // effect at once.
    TOVIK_CLASS(CHoTestMinigame, CHoMinigameBase)
public:
    bool CanStartMinigame() override { return m_CanStart; }
    bool BlocksHOScene() override { return m_Blocks; }
    bool m_CanStart = true;
    bool m_Blocks = false;
};

TOVIK_IMPLEMENT_CLASS(CHoTestMinigame, 0)
{
    // Makes the start flag settable from map text under this name. The blocking flag has no such
    // binding, so a map can't set it and a test has to assign it on the object.
    bind.Field("Can Start", &CHoTestMinigame::m_CanStart);
}

std::string G(int n)
{
    // The hall's identifiers use a different first number from the minigame map's, so G(10) and
    // P(10) name different objects even after the custom map has been loaded into the hall.
    return Guid(139, n);
}

// The minigame map's identifiers.
std::string P(int n)
{
    return Guid(140, n);
}

std::string Box(int x, int y, int w = 40, int h = 40)
{
    // The position is written as "x:y", so Box(500, 300) gives "500:300" with the default size of
    // 40 by 40.
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
           Property("Width", std::to_string(w)) + Property("Height", std::to_string(h));
}

// A scenario of one second that moves the widget of the identifier.
std::string Slide(const std::string& name, const std::string& id, const std::string& widget, int n)
{
    // Takes three identifiers in a row from n for the track and its two keys, so callers must
    // leave n to n + 2 free: 21 uses P(21) to P(23). The first key states no position. The last
    // one at "10:0" is the value the immediate hide is checked against.
    return Object(name, "CScenario", id, "",
                  Object("Track", "CTrack", P(n),
                         Property("Object", widget) + Property("Property", "Position"),
                         Object("From", "CKeyVec2", P(n + 1), Property("Time Offset", "0")) +
                             Object("To", "CKeyVec2", P(n + 2),
                                    Property("Time Offset", "1") + Property("Position", "10:0"))));
}

// The minigame, its template background (with the attach node "Holder", an action naming the holder and one
// naming the background itself, and the scenarios when asked for) and a configuration beside them.
std::string MinigameObjects(bool scenarios)
{
    // The attach node names a child of this same background, so a copy of the background needs the
    // reference turned to its own child. The space at the end of the second property's name is
    // part of the name.
    std::string frameFields =
        Property("Minigame Attach Node", P(11)) + Property("Hide HO When Game Shown ", "1") + Box(500, 300);
    std::string frameChildren = Object("Holder", "CWidget", P(11), Box(0, 0)) +
                                Object("ToHolder", "CSolveAction", P(12), Property("Target", P(11))) +
                                Object("ToFrame", "CSolveAction", P(13), Property("Target", P(10)));
    // The scenarios are children of the background, so they are copied with it and tests find them
    // with FindChild on the copy. They move the holder, and so the minigame hanging in it.
    if (scenarios) {
        frameFields += Property("Show Scenario", P(20)) + Property("Hide Scenario", P(30));
        frameChildren += Slide("ShowIt", P(20), P(11), 21) + Slide("HideIt", P(30), P(11), 31);
    }
    // The minigame starts at 50:50 so that a test can see attaching move it to 0:0. The
    // configuration is a sibling of the background, not a child, which makes the attachment copy
    // it separately.
    return Object("Puzzle", "CHoTestMinigame", P(1),
                  Box(50, 50) + Property("Background Object", P(10)) + Property("Config Object", P(40))) +
           Object("Frame", "CHoMinigameBackground", P(10), frameFields, frameChildren) +
           Object("Settings", "CHoMinigameConfig", P(40), "");
}

std::string PuzzleMap(bool scenarios)
{
    return Map(Object("PuzzleRoot", "CHierarchyRoot", P(100), "", MinigameObjects(scenarios)));
}

// A hall with a game of one key to find; its minigame either comes from the custom map into "Node", or
// (inline) stands in "Stage" of the hall itself, named by the game's "Ho Minigame".
std::string Hall(bool inlineMinigame, bool scenarios)
{
    // One required item and one key mean that a single pick completes the count.
    std::string gameFields = Property("HO Scene Root", G(3)) + Property("HO Required Items count", "1") +
                             Property("Built in location", "1");
    // The two forms differ in who binds the minigame. Named directly, it is attached by the
    // fixture's Load; given as a custom map and a target node, it is loaded and bound by the game
    // itself over some frames.
    if (inlineMinigame)
        gameFields += Property("Ho Minigame", P(1));
    else
        gameFields += Property("Minigame hierarchy", G(40)) + Property("Minigame target node", G(41));
    // The game is a child of the panel it names as its scene root, so the tests check the
    // visibility of both when the background hides or shows the scene.
    const std::string game =
        Object("Game", "CHOInstance", G(10), gameFields,
               Object("Key", "CHOItem", G(11), Box(100, 100) + Property("HO Item name", "KEY")));
    const std::string scene = Object("Scene", "CPanel", G(3), "", game);
    // Holds the minigame, its background and its configuration in the inline form, and nothing
    // otherwise. Tests that count the stage's children rely on these three being all it starts
    // with.
    const std::string stage =
        Object("Stage", "CWidget", G(42), "", inlineMinigame ? MinigameObjects(scenarios) : "");
    const std::string inventory =
        Object("Inventory", "CHOInventory", G(30),
               Property("Position", "0:600") + Property("Width", "800") + Property("Height", "100") +
                   Property("Use old logic", "1") + Property("ShowVisualsOnHoItemFound", "0"));
    // The file name must be the one SetUp hands to the engine, since that is where the custom
    // map's text comes from.
    return Map(
        Object("Hall", "CHierarchyRoot", G(1), "",
               scene + Object("Node", "CWidget", G(41), "") + stage +
                   Object("PuzzleMap", "CProject_CustomMap", G(40), Property("Filename", "puzzle.zullmap")) +
                   inventory + Object("HUD", "CHUD", G(60), "")));
}

class HoMinigameTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the map and the project answers that are used
    // with it.
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    std::vector<std::string> events;
    // Built without being installed; SetUp installs it once the engine has started, and TearDown
    // removes it before the map shuts down.
    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> project{TovikTest::kDeferInstall};

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        // The map text names this class by its string, so its descriptor is requested before
        // reflection is initialized.
        CHoTestMinigame::GetStaticClass();
        ASSERT_TRUE(InitializeReflection());
        // The file served for the custom map has no scenarios. A test that needs them has to use
        // the inline form, where Load passes the choice on to Hall.
        engine.Start({{"puzzle.zullmap", PuzzleMap(false)}});
        SceneTest::EventLog().clear();
        project.Install();
        project->reportGameEvent = [this](const std::shared_ptr<CHierarchy>&,
                                          const SGameEventReport& report) {
            // Other categories of game events also arrive here and would upset the exact
            // comparisons of the tests.
            if (report.category != CHoMinigameBase::kCategoryMinigame)
                return;
            // The table is indexed by event code: 1 to 4 and 8 have names, and a code outside 0 to
            // 8 becomes "?". A parameter is added only when it isn't zero, so code 4 gives
            // "Finish" with 0 and "Finish 768" with 768.
            const char* names[] = {"", "Enter", "Leave", "Start", "Finish", "", "", "", "Move"};
            std::string text = report.code >= 0 && report.code <= 8 ? names[report.code] : "?";
            if (report.param)
                text += " " + std::to_string(report.param);
            events.push_back(text);
        };
    }
    void TearDown() override
    {
        // The handler captures the fixture, so it is removed before the shutdown, and whatever the
        // map reports while closing reaches neither it nor the event list.
        project.Uninstall();
        // The map is null when a test failed before loading one.
        if (map)
            map->Shutdown();
        map.reset();
        CHUD::ResetInstance();
    }
    // Returns with the game running and, in the inline form, the minigame attached but not
    // started. In the other form the custom map may still be loading, which is why
    // LoadThroughCustomMap exists.
    void Load(bool inlineMinigame, bool scenarios = false)
    {
        map = SceneTest::LoadMapXml(Hall(inlineMinigame, scenarios));
        // A failed ASSERT leaves only this helper and not the test that called it, so callers that
        // go on to use a pointer check it themselves.
        ASSERT_TRUE(map);
        map->Activate();
        map->CreateGraphics();
        Frame();
        Frame();
        ASSERT_TRUE(Game() && Game()->IsRunning());
        // Attaching moves the minigame out of the stage into the copied background. From then on
        // Puzzle has to reach it through the game, as the path "Stage.Puzzle" no longer leads to
        // it.
        if (inlineMinigame) {
            ASSERT_TRUE(Puzzle()->AttachToInstance(Game()));
        }
    }
    // Frames until the game's custom map has loaded and its minigame is bound.
    void LoadThroughCustomMap()
    {
        Load(false);
        std::shared_ptr<CIOManager> io = GetEngine()->GetIOManager();
        // Waiting for the file work is not enough, because the game takes up the loaded map in a
        // later frame. Each round therefore does both. The limit of 200 turns a load that never
        // binds into a failed assertion, not a hang.
        for (int i = 0; i < 200 && !Game()->HasHoMinigame(); ++i) {
            io->WaitUntilIdle();
            Frame();
        }
        ASSERT_TRUE(Game()->HasHoMinigame());
    }
    // A frame lasts 0.05 seconds by default, so the 30 frames used by the scenario tests make 1.5
    // seconds, past the one second a scenario takes.
    void Frame(float dt = 0.05f) { GameTest::RunInputFrame(map, dt); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path)
    {
        // Paths are given below the root: "Scene.Game" is looked up as "Hall.Scene.Game".
        return CastByClassDescriptor<T>(map->FindObjectByPath("Hall." + path));
    }
    std::shared_ptr<CHOInstance> Game() { return Find<CHOInstance>("Scene.Game"); }
    // The minigame of the game once it is bound, else the one standing in the stage.
    std::shared_ptr<CHoTestMinigame> Puzzle()
    {
        if (std::shared_ptr<CHoMinigameBase> bound = Game()->GetHoMinigame())
            return CastByClassDescriptor<CHoTestMinigame>(bound);
        return Find<CHoTestMinigame>("Stage.Puzzle");
    }
    // Empties the list as it returns it, so each call yields what was reported since the call
    // before. Tests also call it just to drop the events of their preparation.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
};

// ---- the life cycle
// -----------------------------------------------------------------------------------------

TEST_F(HoMinigameTest, EveryPathThroughTheLifeCycleReportsEnterAndStartPairedWithFinishAndLeave)
{
    struct Case {
        const char* steps;
        std::vector<std::string> events;
        bool active, paused, finished;
    };
    // "Finish 768" closes a run that ends without a win, whether by pause, leave or cancel. A win
    // reports "Finish" with no parameter.
    const std::vector<std::string> in = {"Enter", "Start"}, out = {"Finish 768", "Leave"};
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // A paused minigame has already reported its finish, so cancelling or winning it reports an
    // enter and a start first: "start pause cancel" gives in, out, in, out. Cancelling before any
    // start reports nothing and doesn't finish it. Leaving keeps it active and not paused, so
    // entering again works, while entering a paused one does nothing. After a win, further starts,
    // pauses and resumes have no effect.
    const Case cases[] = {
        {"nostart start", {}, false, false, false},
        {"start", in, true, false, false},
        {"start start", in, true, false, false},
        {"start pause", join({in, out}), true, true, false},
        {"start pause pause", join({in, out}), true, true, false},
        {"start pause resume", join({in, out, in}), true, false, false},
        {"cancel", {}, false, false, false},
        {"start cancel", join({in, out}), false, false, true},
        {"start pause cancel", join({in, out, in, out}), false, false, true},
        {"start pause win", join({in, out, in, {"Finish", "Leave"}}), false, false, true},
        {"start win start pause resume", join({in, {"Finish", "Leave"}}), false, false, true},
        {"start leave enter", join({in, out, in}), true, false, false},
        {"start leave leave", join({in, out}), true, false, false},
        {"start pause enter", join({in, out}), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // The cases share one fixture, so the map and HUD of the case before are closed here and
        // every case begins with an unstarted minigame.
        if (map)
            map->Shutdown();
        CHUD::ResetInstance();
        Load(true);
        // The pointer is held for the whole case, because a win or a cancel can unbind the
        // minigame while its flags are still to be read below.
        std::shared_ptr<CHoTestMinigame> puzzle = Puzzle();
        ASSERT_TRUE(puzzle);
        std::shared_ptr<CHOInstance> game = Game();
        TakeEvents();
        // The steps are words separated by spaces and run in order. Start, pause and resume go
        // through the game, as in play; the others call the minigame directly. A new word needs
        // its own branch here.
        std::istringstream steps(c.steps);
        for (std::string step; steps >> step;) {
            if (step == "nostart")
                puzzle->m_CanStart = false;
            else if (step == "start")
                game->StartHoMinigame();
            else if (step == "pause")
                game->PauseHoMinigame();
            else if (step == "resume")
                game->ResumeHoMinigame();
            else if (step == "cancel")
                puzzle->CancelMinigame();
            else if (step == "win")
                puzzle->WinMinigame();
            else if (step == "leave")
                puzzle->LeaveMinigame();
            else if (step == "enter")
                puzzle->Enter();
        }
        EXPECT_EQ(TakeEvents(), c.events);
        EXPECT_EQ(puzzle->IsMinigameActive(), c.active);
        EXPECT_EQ(puzzle->IsMinigamePaused(), c.paused);
        EXPECT_EQ(puzzle->IsMinigameFinished(), c.finished);
    }
}

TEST_F(HoMinigameTest, AMoveIsReportedWithItsResultOnlyWhileTheMinigameRuns)
{
    Load(true);
    std::shared_ptr<CHoTestMinigame> puzzle = Puzzle();
    puzzle->ReportMove(1);
    EXPECT_TRUE(TakeEvents().empty());
    Game()->StartHoMinigame();
    TakeEvents();
    // Kinds 1 and 2 carry a result, 1024 and 1280. Kind 7 has none of its own and is reported like
    // kind 0, as a plain "Move".
    for (int kind : {0, 1, 2, 7})
        puzzle->ReportMove(kind);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Move", "Move 1024", "Move 1280", "Move"}));
}

// ---- attaching
// ----------------------------------------------------------------------------------------------

TEST_F(HoMinigameTest, TheLoadedMinigameHangsInACopyOfItsBackgroundAndTheCopiedActionsNameIt)
{
    LoadThroughCustomMap();
    std::shared_ptr<CHoTestMinigame> puzzle = Puzzle();
    ASSERT_TRUE(puzzle);
    std::shared_ptr<CWidget> node = Find<CWidget>("Node");
    std::shared_ptr<CHoMinigameBackground> templateFrame = Find<CHoMinigameBackground>("Node.Frame");
    ASSERT_TRUE(templateFrame);
    std::shared_ptr<CHoMinigameBackground> frame = puzzle->GetBackground();
    ASSERT_TRUE(frame);
    EXPECT_NE(frame, templateFrame) << "the minigame works in a copy of its template";
    // The copy is placed beside its template. Here that is "Node", since the game loaded the
    // custom map's objects into its target node.
    EXPECT_EQ(frame->GetParentObject(), node);
    EXPECT_EQ(frame->GetMinigame(), puzzle);
    EXPECT_EQ(puzzle->GetInstance(), Game());
    std::shared_ptr<CWidget> holder = CastByClassDescriptor<CWidget>(frame->FindChild("Holder"));
    ASSERT_TRUE(holder);
    EXPECT_EQ(puzzle->GetParentObject(), holder) << "hung under the copy's attach node";
    // The map put the minigame at 50:50. Attaching resets it, so that the holder alone decides
    // where it stands.
    EXPECT_EQ(puzzle->GetPosition().x, 0.0f);
    EXPECT_EQ(puzzle->GetPosition().y, 0.0f);
    EXPECT_TRUE(frame->IsMinigameHidden()) << "attached hidden";

    // The configuration lay outside the template: it is copied under the copied background.
    std::shared_ptr<CHoMinigameConfig> config = puzzle->GetConfig();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->GetParentObject(), frame);
    EXPECT_NE(config, Find<CHoMinigameConfig>("Node.Settings"));

    // The copied action that named the attach node acts on the minigame; the other names the copy.
    std::shared_ptr<CSolveAction> toHolder =
        CastByClassDescriptor<CSolveAction>(frame->FindChild("ToHolder"));
    std::shared_ptr<CSolveAction> toFrame = CastByClassDescriptor<CSolveAction>(frame->FindChild("ToFrame"));
    ASSERT_TRUE(toHolder && toFrame);
    // In the template this action names the holder. In the copy it must reach the minigame that
    // now hangs there, whereas a reference to the background only changes from the template to the
    // copy.
    EXPECT_EQ(toHolder->m_Target.Lock(), puzzle);
    EXPECT_EQ(toFrame->m_Target.Lock(), frame);
    // The template's own actions are left alone.
    std::shared_ptr<CSolveAction> templateAction =
        CastByClassDescriptor<CSolveAction>(templateFrame->FindChild("ToHolder"));
    ASSERT_TRUE(templateAction);
    EXPECT_EQ(templateAction->m_Target.Lock(), templateFrame->FindChild("Holder"));

    // A second load binds nothing new and a second attachment is refused.
    EXPECT_FALSE(frame->AttachMinigame(puzzle));
    EXPECT_EQ(puzzle->GetParentObject(), holder);
    EXPECT_TRUE(Game()->IsMinigameLoaded());
    EXPECT_FALSE(Game()->IsHoSceneCovered()) << "these minigames never block the scene";
}

TEST_F(HoMinigameTest, AttachingWithoutParentOrBackgroundFailsAndChangesNothing)
{
    Load(true);
    // Created by class name with no fields set, so it names no background, which is the one thing
    // the attachment lacks here: the stage is its parent and the game is running.
    std::shared_ptr<CHoMinigameBase> bare = CastByClassDescriptor<CHoMinigameBase>(
        map->CreateObjectByClassName("Bare", "CHoTestMinigame", Find<CWidget>("Stage")));
    ASSERT_TRUE(bare);
    // Counted after the bare minigame was created, so that a background copied by the failed
    // attachment would show as a difference.
    const unsigned before = Find<CWidget>("Stage")->GetChildCount();
    EXPECT_FALSE(bare->AttachToInstance(Game())) << "no background";
    EXPECT_EQ(Find<CWidget>("Stage")->GetChildCount(), before);
    EXPECT_EQ(bare->GetInstance(), nullptr);
}

TEST_F(HoMinigameTest, ACountThatCompletesTheGameCancelsItsPausedMinigameAndTheGameFinishes)
{
    LoadThroughCustomMap();
    std::shared_ptr<CHoTestMinigame> puzzle = Puzzle();
    std::shared_ptr<CHOInstance> game = Game();
    game->StartHoMinigame();
    ASSERT_TRUE(puzzle->IsMinigameActive());
    EXPECT_FALSE(Find<CWidget>("Scene")->IsVisible()) << "the background hides the hidden-object scene";
    EXPECT_FALSE(game->IsVisible());

    // While the minigame runs, a find is counted but does not finish the game.
    std::shared_ptr<CHOItemBase> key = CastByClassDescriptor<CHOItemBase>(game->FindChild("Key"));
    ASSERT_TRUE(key);
    // Pausing shows the scene again but leaves the minigame active, so it still has to be ended
    // before the game can finish.
    game->PauseHoMinigame();
    EXPECT_TRUE(Find<CWidget>("Scene")->IsVisible());
    TakeEvents();
    key->PickItem();
    EXPECT_TRUE(puzzle->IsMinigameFinished()) << "cancelled by the complete count";
    // The events before the pick were dropped, so this is the cancel alone: the paused minigame is
    // entered and started once more so that its finish and leave have their pair.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Enter", "Start", "Finish 768", "Leave"}));
    EXPECT_TRUE(game->IsCompleted(false));
    EXPECT_FALSE(game->IsRunning()) << "the paused minigame let the game finish";
}

// The last find while the minigame runs waits for it: the game ends with the minigame's win, or, when the
// minigame is put away instead, then (it is cancelled), so the game cannot be left complete but unfinished.
TEST_F(HoMinigameTest, AFindWhileTheMinigameRunsWaitsForTheMinigamesWinOrItsPause)
{
    // Both ways must end the game. The map is loaded anew for each, as the first round leaves the
    // game finished.
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "put away");
        if (map)
            map->Shutdown();
        CHUD::ResetInstance();
        LoadThroughCustomMap();
        std::shared_ptr<CHOInstance> game = Game();
        std::shared_ptr<CHoTestMinigame> puzzle = Puzzle();
        game->StartHoMinigame();
        CastByClassDescriptor<CHOItemBase>(game->FindChild("Key"))->PickItem();
        EXPECT_TRUE(game->IsCompleted(false));
        // The count is complete but the game goes on, so completed and running are true together
        // until the minigame ends.
        EXPECT_TRUE(game->IsRunning()) << "the running minigame holds the finish";
        if (win)
            puzzle->WinMinigame();
        else
            game->PauseHoMinigame();
        // An ordinary pause leaves the minigame active and unfinished. With the count already
        // complete, the pause ends in a cancel, which the two checks below tell apart.
        EXPECT_FALSE(game->IsRunning());
        EXPECT_TRUE(puzzle->IsMinigameFinished());
        EXPECT_FALSE(puzzle->IsMinigameActive());
        EXPECT_TRUE(Find<CWidget>("Scene")->IsVisible());
    }
}

TEST_F(HoMinigameTest, AShownMinigameThatBlocksTheSceneTakesTheHintAwayFromTheSceneItems)
{
    LoadThroughCustomMap();
    std::shared_ptr<CHOInstance> game = Game();
    std::shared_ptr<CHoTestMinigame> puzzle = Puzzle();
    std::shared_ptr<IHudHiddenObjects> query = GetHudHiddenObjects();
    ASSERT_TRUE(query);
    // A hint counts here only when the search succeeds and also names an object, since an instance
    // alone would not point at an item of the scene.
    auto hintsAnItem = [&] {
        std::shared_ptr<CHierarchyObject> instance, object;
        return query->FindInstanceHint(map->GetRoot(), instance, object) && object;
    };
    EXPECT_TRUE(hintsAnItem());
    // Set before the start to show that blocking depends on two things: the minigame's answer and
    // its being shown. Changing the answer back at the end uncovers the scene with the minigame
    // still running.
    puzzle->m_Blocks = true;
    EXPECT_FALSE(game->IsHoSceneCovered()) << "not before it runs";
    game->StartHoMinigame();
    EXPECT_TRUE(game->IsHoSceneCovered());
    EXPECT_FALSE(hintsAnItem());
    game->PauseHoMinigame();
    EXPECT_FALSE(game->IsHoSceneCovered()) << "hidden again";
    EXPECT_TRUE(hintsAnItem());
    game->ResumeHoMinigame();
    puzzle->m_Blocks = false;
    EXPECT_FALSE(game->IsHoSceneCovered());
}

TEST_F(HoMinigameTest, AReplayedGameLoadsAndBindsItsMinigameAgain)
{
    LoadThroughCustomMap();
    std::shared_ptr<CHOInstance> game = Game();
    // Keeping this pointer holds the old object in memory, so the new minigame can't receive the
    // same address and the comparison at the end is meaningful.
    std::shared_ptr<CHoTestMinigame> first = Puzzle();
    game->StartHoMinigame();
    first->WinMinigame();
    ASSERT_FALSE(game->IsRunning());
    EXPECT_FALSE(game->HasHoMinigame()) << "the win unloaded the minigame";
    // The reset game has to load the custom map again, so the same wait as after the first load
    // follows. The fixture's helper can't be used for it, as that would build a new hall.
    game->ResetInstance();
    std::shared_ptr<CIOManager> io = GetEngine()->GetIOManager();
    for (int i = 0; i < 200 && !game->HasHoMinigame(); ++i) {
        io->WaitUntilIdle();
        Frame();
    }
    ASSERT_TRUE(game->IsRunning()) << "the reset game started itself again";
    ASSERT_TRUE(game->HasHoMinigame());
    EXPECT_NE(game->GetHoMinigame(), first);
    EXPECT_FALSE(game->GetHoMinigame()->IsMinigameFinished());
}

// ---- showing and hiding
// -------------------------------------------------------------------------------------

TEST_F(HoMinigameTest, WithoutScenariosTheTransitionsEndWithinTheCall)
{
    Load(true);
    std::shared_ptr<CHoTestMinigame> puzzle = Puzzle();
    std::shared_ptr<CHoMinigameBackground> frame = puzzle->GetBackground();
    ASSERT_TRUE(frame);
    Game()->StartHoMinigame();
    EXPECT_TRUE(frame->IsMinigameShown());
    EXPECT_TRUE(frame->IsEnabled());
    Game()->PauseHoMinigame();
    EXPECT_TRUE(frame->IsMinigameHidden());
    // A hidden background is still enabled: input is held off during a transition, not by the
    // hidden state, and without scenarios the transition is over when the call returns.
    EXPECT_TRUE(frame->IsEnabled());
    // The show of a paused minigame resumes it at once.
    frame->ShowMinigame();
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_FALSE(puzzle->IsMinigamePaused());
}

TEST_F(HoMinigameTest, TheScenariosHoldInputOffUntilTheyEndAndAnImmediateHideSeeksToTheEnd)
{
    // Uses the inline form, because the served custom map is built without scenarios.
    Load(true, true);
    std::shared_ptr<CHoTestMinigame> puzzle = Puzzle();
    std::shared_ptr<CHoMinigameBackground> frame = puzzle->GetBackground();
    ASSERT_TRUE(frame);
    // Taken from the copied background; the template has scenarios of the same names that don't
    // play for this minigame.
    std::shared_ptr<CScenario> show = CastByClassDescriptor<CScenario>(frame->FindChild("ShowIt"));
    std::shared_ptr<CScenario> hide = CastByClassDescriptor<CScenario>(frame->FindChild("HideIt"));
    ASSERT_TRUE(show && hide);
    EXPECT_FALSE(hide->IsPlaying()) << "the hide on attach is immediate";
    EXPECT_TRUE(frame->IsEnabled());

    Game()->StartHoMinigame();
    EXPECT_TRUE(show->IsPlaying());
    EXPECT_FALSE(frame->IsEnabled()) << "no input during the show";
    EXPECT_TRUE(puzzle->IsMinigameActive());
    // 30 frames of 0.05 seconds are 1.5 seconds, enough for the one-second scenario to end and
    // input to come back.
    Frames(30);
    EXPECT_FALSE(show->IsPlaying());
    EXPECT_TRUE(frame->IsEnabled());

    // Showing a shown minigame plays nothing.
    frame->ShowMinigame();
    EXPECT_FALSE(show->IsPlaying());

    // Pausing starts the hide scenario, and the resume comes before any frame has run, so the hide
    // is certain to be still playing when it is interrupted.
    Game()->PauseHoMinigame();
    EXPECT_TRUE(hide->IsPlaying());
    EXPECT_FALSE(frame->IsEnabled());
    // The show during the hide stops it and plays the show.
    Game()->ResumeHoMinigame();
    EXPECT_FALSE(hide->IsPlaying());
    EXPECT_TRUE(show->IsPlaying());
    EXPECT_FALSE(puzzle->IsMinigamePaused()) << "the instance resumes it with the show";
    Frames(30);
    EXPECT_TRUE(frame->IsEnabled());

    // An immediate hide puts the hide scenario at its end and ends the transition in the call.
    frame->HideMinigame(true);
    EXPECT_FALSE(hide->IsPlaying());
    EXPECT_FLOAT_EQ(hide->GetTime(), hide->GetDuration());
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(puzzle->IsMinigamePaused());
    // Checks that the hide was moved to its end and not just stopped: the holder must stand at 10,
    // the x of the last key.
    const vec2 at = CastByClassDescriptor<CWidget>(frame->FindChild("Holder"))->GetPosition();
    EXPECT_FLOAT_EQ(at.x, 10.0f) << "the hidden state is the scenario's last key";
}

// ---- after the win
// ------------------------------------------------------------------------------------------

TEST_F(HoMinigameTest, AfterAWinTheBackgroundGoesWithTheMinigameAndTheSceneIsShownAgain)
{
    for (bool scenarios : {false, true}) {
        SCOPED_TRACE(scenarios);
        if (map)
            map->Shutdown();
        CHUD::ResetInstance();
        Load(true, scenarios);
        std::shared_ptr<CHoTestMinigame> puzzle = Puzzle();
        // Both pointers outlive the removal, so the checks below ask the objects whether they are
        // still alive and not whether they can be found.
        std::shared_ptr<CHoMinigameBackground> frame = puzzle->GetBackground();
        ASSERT_TRUE(frame);
        Game()->StartHoMinigame();
        Frames(30);
        ASSERT_FALSE(Find<CWidget>("Scene")->IsVisible());
        puzzle->WinMinigame();
        // Checked before another frame runs: the scene returns within the win itself, even when a
        // hide scenario is still playing over it.
        EXPECT_TRUE(Find<CWidget>("Scene")->IsVisible()) << "the scene is shown again after the win";
        EXPECT_TRUE(Game()->IsVisible());
        EXPECT_FALSE(Game()->IsRunning()) << "the win finishes the game";
        if (scenarios) {
            EXPECT_TRUE(frame->IsAlive()) << "the hide scenario plays first";
            // The background is removed when its hide scenario ends, so the second round needs
            // these frames. Without scenarios it is gone already.
            Frames(30);
        }
        EXPECT_FALSE(frame->IsAlive());
        EXPECT_FALSE(puzzle->IsAlive()) << "the minigame hung inside its background";
        // The stage began with three objects. Attaching took the minigame into a copy of the
        // background, and that copy is gone with it, which leaves two.
        EXPECT_EQ(Find<CWidget>("Stage")->GetChildCount(), 2u) << "the template and the configuration stay";
    }
}

} // namespace HoMinigameTest
