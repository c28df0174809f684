// A minigame in a small project played as the game plays it: the minigame switcher of a room leads into
// the minigame's map, whose entry starts the game and gives it the HUD with the skip time of the profile's
// difficulty; the condition on the minigame's end follows it, the hint search finds the minigame in play,
// and the fast-forward finishes it through the framework's own step.
#include "minigame_fixture.h"

#include "core/zull.h"
#include "game/hud/hint_data.h"
#include "game/hud/hint_search.h"
#include "game/hud/hud.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "logic/conditions/scene_conditions.h"
#include "minigames/framework/stage_minigame.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_hints.h"
#include "project/project_nodes.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

std::string ProjectGuid(int map, int n)
{
    return Guid(44 + map, n);
}

std::string ProjectSquare(int x, int y)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) + Property("Width", "80") +
           Property("Height", "80") + Property("Pivot", "40:40") + Property("NoFade", "1");
}

} // namespace

class MinigameProjectTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CProject> project;
    const std::string roomNode = ProjectGuid(0, 2), puzzleNode = ProjectGuid(0, 3);

    void SetUp() override
    {
        ASSERT_TRUE(ClassesReady());
        CHUD::ResetInstance();
        EventLog().clear();
        // Both maps belong to a content part of the main game, so the project plays them as the game does.
        const std::string nodes = Object(
            "Story", "CProject_GameContent", ProjectGuid(0, 4), Property("Content Type", "0"),
            Object("Room", "CProject_Location", roomNode, Property("Filename", "room.zullmap")) +
                Object("Puzzle", "CProject_MiniGame", puzzleNode, Property("Filename", "puzzle.zullmap")));
        const std::string room = Object("PuzzleDoor", "CMinigameSwitcher", ProjectGuid(1, 2),
                                        ProjectSquare(100, 100) + Property("Target", puzzleNode));
        // The puzzle's map: its HUD and hint system, the game that starts when the map is entered, and a
        // condition on its end.
        const std::string puzzle = Object("HUD", "CHUD", ProjectGuid(2, 2), "") +
                                   Object("Hints", "CHintSystem", ProjectGuid(2, 8), "") + PuzzleGame() +
                                   Object("Passed", "CMinigamePassedCondition", ProjectGuid(2, 7),
                                          Property("Minigame", ProjectGuid(2, 3)));
        engine.Start(
            {{"mg.zullproject", Map(Object("Mg", "CProject", ProjectGuid(0, 1),
                                           Property("StartUp Hierarchy", roomNode), nodes))},
             {"room.zullmap", Map(Object("RoomRoot", "CHierarchyRoot", ProjectGuid(1, 1), "", room))},
             {"puzzle.zullmap", Map(Object("PuzzleRoot", "CHierarchyRoot", ProjectGuid(2, 1), "", puzzle))}});
        project = StartTestProject(engine, "mg.zullproject");
        ASSERT_TRUE(project);
        ASSERT_EQ(CurrentNodeName(*project), "Room");
        Frames(2);
    }
    // The game of the puzzle's map, "Game" (ProjectGuid(2, 3)), started when the map is entered.
    virtual std::string PuzzleGame() const
    {
        return Object("Game", "CTestMinigame", ProjectGuid(2, 3),
                      Property("Width", "800") + Property("Height", "600") + Property("No Input", "1") +
                          Property("Minigame Time", "5") + Property("Minigame Advanced Time", "7") +
                          Property("Minigame Expert Time", "9"),
                      Object("OnEnter_start", "CStartMGAction", ProjectGuid(2, 4),
                             Property("Minigame", ProjectGuid(2, 3))) +
                          Object("OnFinished_log", "CMgLogAction", ProjectGuid(2, 5), "") +
                          Object("Piece", "CMinigameObject", ProjectGuid(2, 6), ProjectSquare(400, 300)));
    }
    void TearDown() override
    {
        if (project)
            project->Shutdown(false);
        project.reset();
        UseFixedTestProfile();
        CHUD::ResetInstance();
    }
    void Frames(int count, double dt = 1.0 / 60)
    {
        for (int i = 0; i < count; ++i)
            project->Update(dt);
    }
    std::shared_ptr<CLowLevelInput> Low()
    {
        auto input = std::dynamic_pointer_cast<CNewInput>(GetEngine()->GetInput());
        return input ? input->GetLowLevelInput() : nullptr;
    }
    void Click(const vec2& at)
    {
        Low()->OnMouseMove(at, 0);
        Frames(1);
        Low()->OnMouseButtonDown(at, 0, 0);
        Frames(1);
        Low()->OnMouseButtonUp(at, 0, 0);
        Frames(1);
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        return CastByClassDescriptor<T>(project->GetActiveMap()->FindObjectByPath(path));
    }
    void EnterPuzzle()
    {
        Click({100.0f, 100.0f});
        Frames(120);
        ASSERT_EQ(CurrentNodeName(*project), "Puzzle");
    }
};

TEST_F(MinigameProjectTest, TheMinigameSwitcherOpensAMinigameThatStartsWithTheHudOfItsMap)
{
    EnterPuzzle();
    auto game = Find<CTestMinigame>("Game");
    auto hud = Find<CHUD>("HUD");
    ASSERT_TRUE(game && hud);
    EXPECT_EQ(CHUD::GetInstance(), hud);
    EXPECT_TRUE(game->IsActive());
    EXPECT_EQ(game->inits, 1);
    EXPECT_EQ(game->starts, 1);
    EXPECT_TRUE(game->IsShownByHUD());
    EXPECT_EQ(hud->GetMode(), 1);
    EXPECT_EQ(hud->GetSkipTime(), game->GetMinigameTime());
    auto passed = Find<CMinigamePassedCondition>("Passed");
    ASSERT_TRUE(passed);
    EXPECT_FALSE(passed->Check());
    game->FinishGame();
    EXPECT_TRUE(passed->Check());
    EXPECT_EQ(hud->GetMode(), 0);
}

TEST_F(MinigameProjectTest, TheSkipTimeFollowsTheProfilesDifficulty)
{
    EnterPuzzle();
    auto game = Find<CTestMinigame>("Game");
    ASSERT_TRUE(game);
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    std::shared_ptr<IProfile> profile = profiles->GetCurrentProfile();
    if (!profile)
        profile = profiles->CreateProfile("Tester");
    ASSERT_TRUE(profile);
    struct Case {
        int difficulty;
        float time;
    } cases[] = {{0, 5.0f}, {1, 7.0f}, {2, 9.0f}, {3, 9.0f}, {4, 5.0f}, {-1, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        profile->SetDifficulty(c.difficulty);
        EXPECT_EQ(game->GetMinigameTime(), c.time);
        // The HUD is given the time at the next attach.
        game->PauseGame();
        game->StartGame();
        EXPECT_EQ(Find<CHUD>("HUD")->GetSkipTime(), c.time);
    }
    profile->SetDifficulty(0);
}

TEST_F(MinigameProjectTest, TheHintSearchFindsTheMinigameInPlayAndTheFastForwardSolvesIt)
{
    EnterPuzzle();
    auto game = Find<CTestMinigame>("Game");
    ASSERT_TRUE(game);
    std::shared_ptr<IHintMinigameQuery> query = GetHintMinigameQuery();
    ASSERT_TRUE(query);
    EXPECT_TRUE(query->IsMinigameInPlay(game));
    EXPECT_FALSE(query->IsMinigameInPlay(Find<CGameObject>("Game.Piece")));

    // Headless and at once: no skip time waited for.
    GameEventRecorder recorder;
    project->StepFastForwardOnce();
    Frames(3);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(game->solves, 1);
    EXPECT_EQ(recorder.Take(), "4/512 2");
    EXPECT_EQ(EventLog(), std::vector<std::string>{"OnFinished_log"});
    EXPECT_TRUE(Find<CMinigamePassedCondition>("Passed")->Check());
    // A finished minigame is no longer in play, and the step refuses it.
    EXPECT_FALSE(query->IsMinigameInPlay(game));
    EXPECT_FALSE(query->SolveMinigame(game));
}

// The puzzle is a stage minigame of two plain minigames, its stages, inside it.
class StageProjectTest : public MinigameProjectTest {
protected:
    std::string PuzzleGame() const override
    {
        auto log = [](const std::string& name, int n) {
            return Object(name, "CMgLogAction", ProjectGuid(2, n), "");
        };
        return Object("Game", "CStageMinigame", ProjectGuid(2, 3),
                      Property("Width", "800") + Property("Height", "600") + Property("No Input", "1") +
                          Property("Minigames", ProjectGuid(2, 11) + "|" + ProjectGuid(2, 12)),
                      Object("OnEnter_start", "CStartMGAction", ProjectGuid(2, 4),
                             Property("Minigame", ProjectGuid(2, 3))) +
                          log("OnStageStarted_1_x", 21) + log("OnStageFinished_1_x", 22) +
                          log("OnStageStarted_2_x", 23) + log("OnStageFinished_2_x", 24) +
                          log("OnFinished_log", 5) +
                          Object("First", "CBaseMinigame", ProjectGuid(2, 11), Property("Width", "800")) +
                          Object("Second", "CBaseMinigame", ProjectGuid(2, 12), Property("Width", "800")));
    }
};

TEST_F(StageProjectTest, AStageMinigameOfTwoPlainStagesReportsEachStageAndItsEnd)
{
    EnterPuzzle();
    auto game = Find<CStageMinigame>("Game");
    auto first = Find<CBaseMinigame>("Game.First");
    auto second = Find<CBaseMinigame>("Game.Second");
    ASSERT_TRUE(game && first && second);
    EXPECT_TRUE(game->IsActive());
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(EventLog(), std::vector<std::string>{"OnStageStarted_1_x"});
    EventLog().clear();
    first->FinishGame();
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"OnStageFinished_1_x", "OnStageStarted_2_x"}));
    EventLog().clear();
    second->FinishGame();
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"OnStageFinished_2_x", "OnFinished_log"}));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(Find<CMinigamePassedCondition>("Passed")->Check());
}

// A start action whose "Minigame" resolves to no minigame when the map is entered starts nothing and says so
// once, naming its map, itself and the field: unset, the project's node of the map written where the
// minigame object belongs (the near-twin of a switcher's "Target"), and an identifier no object has.
struct SStartOfNothing {
    const char* name;
    const char* action; // a name of its own for each row: the warning is given once per action
    std::string minigame;
    const char* says;
    const char* section; // of the guide, which the line names
};
void PrintTo(const SStartOfNothing& row, std::ostream* out)
{
    *out << row.name;
}

class StartOfNoMinigameTest : public MinigameProjectTest,
                              public ::testing::WithParamInterface<SStartOfNothing> {
protected:
    std::string PuzzleGame() const override
    {
        const SStartOfNothing& row = GetParam();
        return Object("Game", "CTestMinigame", ProjectGuid(2, 3), Property("No Input", "1"),
                      Object(row.action, "CStartMGAction", ProjectGuid(2, 4),
                             row.minigame.empty() ? "" : Property("Minigame", row.minigame)));
    }
};

TEST_P(StartOfNoMinigameTest, StartsNothingAndSaysOnceWhatItNames)
{
    const SStartOfNothing& row = GetParam();
    LogLineCapture warnings;
    EnterPuzzle();
    auto game = Find<CTestMinigame>("Game");
    ASSERT_TRUE(game);
    EXPECT_FALSE(game->IsActive());
    auto start = Find<CStartMGAction>(std::string("Game.") + row.action);
    ASSERT_TRUE(start);
    EXPECT_FALSE(start->Execute());
    size_t told = 0;
    for (const std::string& line : warnings.lines())
        if (line.find("(CStartMGAction)") != std::string::npos) {
            ++told;
            EXPECT_NE(line.find("the map 'puzzle': "), std::string::npos) << line;
            EXPECT_NE(line.find(std::string("'") + row.action + "'"), std::string::npos) << line;
            EXPECT_NE(line.find("\"Minigame\""), std::string::npos) << line;
            EXPECT_NE(line.find(row.says), std::string::npos) << line;
            EXPECT_NE(line.find(std::string("'") + row.section + "'"), std::string::npos) << line;
        }
    EXPECT_EQ(told, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWrongMinigame, StartOfNoMinigameTest,
    ::testing::Values(SStartOfNothing{"Unset", "OnEnter_startUnset", "", "names no minigame", "A minigame"},
                      SStartOfNothing{"TheMapsProjectNode", "OnEnter_startNode", ProjectGuid(0, 3),
                                      "no minigame of a loaded map", "A minigame"},
                      // A GUID no object has is told of as every action's reference that finds nothing.
                      SStartOfNothing{"NoObject", "OnEnter_startNothing", ProjectGuid(7, 7),
                                      "which no object of a loaded map has", "References between objects"}),
    [](const ::testing::TestParamInfo<SStartOfNothing>& info) { return std::string(info.param.name); });

} // namespace MinigameTest
