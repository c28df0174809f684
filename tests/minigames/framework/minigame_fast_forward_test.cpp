// The fast-forward over a small project whose room leads through a minigame switcher into a minigame's map,
// the minigame started in each of the ways a game maker writes it. Written "Active" in its map, the minigame
// is in play from the start: the run goes in, solves it, comes back with its "OnFinished" and pulls the lever
// that waits for it. Started on the way in (the switcher's "OnMove" list, the minigame's own "OnEnter"), it
// is not in play before the player goes there, so the hint system, and the run with it, passes it by (as a
// puzzle beside the story is made): the run ends where it is and warns that it found nothing to do.
#include "minigame_fixture.h"

#include "../kit/minigame_kit.h"

#include "game/hud/hint_data.h"
#include "game/hud/hint_steps.h"
#include "game/hud/hud.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/base_minigame.h"
#include "project/project.h"
#include "project/project_hints.h"
#include "scenario/hierarchy_switcher.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameFastForward {

using namespace Tovik;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

constexpr int kBase = 9690;

std::string G(int map, int n)
{
    return TovikTest::Guid(map, n, kBase);
}

enum class EStart { SwitcherOnMove, MinigameOnEnter, ActiveInItsMap };

struct SStartCase {
    const char* name;
    EStart start;
    // The run goes into the minigame and on to the lever.
    bool played;
    // What the run's warning says of the board it passed by: the object and the list that start it on the
    // way in; empty when the run played it.
    const char* passedBy;
};

std::string Square(int x, int y)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) + Property("Width", "80") +
           Property("Height", "80");
}

// The project: the small project of the kit, whose room leads into the puzzle's map.
TovikTest::TestEngine::Files ProjectFiles(EStart start)
{
    const std::string game = G(3, 3);
    // The room: the way into the puzzle, and a lever that moves once the puzzle is solved.
    const std::string lever = G(2, 20);
    const std::string onMove = start == EStart::SwitcherOnMove ? Object("OnMove_start", "CStartMGAction",
                                                                        G(2, 11), Property("Minigame", game))
                                                               : std::string();
    const std::string room =
        Object("PuzzleDoor", "CMinigameSwitcher", G(2, 10),
               Square(100, 100) + Property("Target", MinigameTest::BoardNodeGuid()) + Property("NoFade", "1"),
               onMove) +
        Object("Lever", "CActiveElement", lever, Square(300, 300) + Property("Cursor type", "Use"),
               Object("OnUse", "CHierarchyObject", G(2, 21), "",
                      Object("Mark", "CShowAction", G(2, 22), Property("Target", G(2, 4)),
                             Object("Conditions_Solved", "CMinigamePassedCondition", G(2, 23),
                                    Property("Minigame", game))) +
                          Object("Gone", "CHideAction", G(2, 24), Property("Target", lever),
                                 Object("Conditions_Solved", "CMinigamePassedCondition", G(2, 25),
                                        Property("Minigame", game))))) +
        Object("Pulled", "CWidget", G(2, 4), Property("Visible", "0") + Square(900, 700));
    // The puzzle: the minigame, which goes back to the room when it is solved.
    std::string gameProperties = Property("Width", "800") + Property("Height", "600") +
                                 Property("Minigame Time", "5") + Property("Minigame Advanced Time", "5") +
                                 Property("Minigame Expert Time", "5");
    std::string gameChildren =
        Object("OnFinished_back", "CSwitchAction", G(3, 5), Property("Target", G(3, 6)));
    if (start == EStart::ActiveInItsMap)
        gameProperties += Property("Active", "1");
    if (start == EStart::MinigameOnEnter)
        gameChildren += Object("OnEnter_start", "CStartMGAction", G(3, 4), Property("Minigame", game));
    const std::string puzzleMap = Map(Object(
        "PuzzleRoot", "CHierarchyRoot", G(3, 1), "",
        Object("Scene", "CScene2D", G(3, 2), "",
               Object("Game", "CBaseMinigame", game, gameProperties, gameChildren) +
                   Object("Back", "CHierarchySwitcher", G(3, 6),
                          Property("Visible", "0") + Property("No Input", "1") +
                              Property("Target", MinigameTest::RoomNodeGuid()) + Property("NoFade", "1")))));
    return MinigameTest::SmallProjectFiles(room, puzzleMap);
}

class MinigameFastForwardTest : public ::testing::TestWithParam<SStartCase> {
protected:
    TovikTest::TestEngine engine;
    std::shared_ptr<CProject> project;

    void SetUp() override
    {
        ASSERT_TRUE(MinigameTest::ClassesReady());
        CHUD::ResetInstance();
        engine.Start(ProjectFiles(GetParam().start));
        project = TovikTest::StartTestProjectAt(engine, MinigameTest::kSmallProjectFile, "ToRoom", "Room");
        ASSERT_TRUE(project);
    }
    void TearDown() override
    {
        if (project)
            project->Shutdown(false);
        project.reset();
        CHUD::ResetInstance();
    }
};

TEST_P(MinigameFastForwardTest, TheRunPlaysAMinigameInPlayAndPassesByOneStartedOnTheWayIn)
{
    TovikTest::LogLineCapture warnings;
    const std::vector<std::string> steps =
        TovikTest::RecordFastForwardRun(*project, TovikTest::LastFastForwardStep);
    std::vector<std::string> expected;
    if (GetParam().played)
        expected = {std::to_string(SHintData::MinigameSwitcher) + " PuzzleDoor",
                    std::to_string(SHintData::Minigame) + " Game",
                    std::to_string(SHintData::Click) + " Lever"};
    expected.resize(expected.size() + 11, "nothing");
    EXPECT_EQ(steps, expected);
    EXPECT_FALSE(project->IsFastForwarding());
    ASSERT_EQ(TovikTest::CurrentNodeName(*project), "Room");
    HierarchyObjectPtr pulled = project->GetActiveMap()->FindObjectByPath("Scene.Pulled");
    ASSERT_TRUE(pulled);
    EXPECT_EQ(CHierarchyObject::IsVisibleFlagSet(*pulled), GetParam().played)
        << "the lever moves once the puzzle is solved";
    EXPECT_TRUE(warnings.Has({"fast-forward stopped", "11 steps in a row found nothing to do"}))
        << (warnings.lines().empty() ? "no warning" : warnings.lines().back());
    const std::string passedBy = GetParam().passedBy;
    if (passedBy.empty()) {
        EXPECT_FALSE(warnings.Has({"started on the way in"}));
    } else {
        EXPECT_TRUE(warnings.Has({"11 steps in a row found nothing to do",
                                  "; the run plays no board started on the way in: " + passedBy}))
            << (warnings.lines().empty() ? "no warning" : warnings.lines().back());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStart, MinigameFastForwardTest,
                         ::testing::Values(SStartCase{"SwitcherOnMove", EStart::SwitcherOnMove, false,
                                                      "'room.Scene.PuzzleDoor' \"OnMove\" starts 'Game'"},
                                           SStartCase{"MinigameOnEnter", EStart::MinigameOnEnter, false,
                                                      "'Board.Scene.Game' \"OnEnter\" starts 'Game'"},
                                           SStartCase{"ActiveInItsMap", EStart::ActiveInItsMap, true, ""}),
                         [](const ::testing::TestParamInfo<SStartCase>& info) { return info.param.name; });

} // namespace MinigameFastForward
