// A game map's place reached through a location's back switcher, played by clicks through the real shell
// (tests/data/engine/gamemap): the hall's only way to the cellar is a CBackSwitcher, and a back switcher
// is pointed at the node the player came from at every entry of its map. After a visit to the cellar the
// hall's door leads to the cellar again, and the map's mark of the cellar takes the player there; after a
// visit to the puzzle minigame it leads into the puzzle, so the map marks the cellar locked and its click
// leads nowhere, unless the puzzle's node has "Force No Back" 1. The cellar quits the game on its second
// entry, so a click on its mark that gets there ends the loop.
#include "support/copied_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace GameMapBackTest {

using namespace Tovik;

struct SWayCase {
    const char* what;
    bool throughThePuzzle; // hall -> puzzle -> hall before the map's click
    bool forceNoBack;      // "Force No Back" 1 on the puzzle's node
    bool reachesTheCellar;
};

class GameMapBackTest : public ::testing::TestWithParam<SWayCase>, public TovikTest::CopiedGamePlayer {
protected:
    void SetUp() override
    {
        if (!CopyGame("engine/gamemap"))
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        const std::string filename = "<PROPERTY NAME=\"Filename\">puzzle.zullmap</PROPERTY>";
        if (GetParam().forceNoBack) {
            ASSERT_TRUE(EditGame("Game/gamemap.zullproject", filename,
                                 filename + "<PROPERTY NAME=\"Force No Back\">1</PROPERTY>"));
        }
        ASSERT_NO_FATAL_FAILURE(LaunchCopy());
        Play(1.5);
        ASSERT_EQ(CurrentNode(), "Hall");
    }
    void TearDown() override { Close(); }
    void ClickAndWait(int x, int y, const char* expectedNode)
    {
        Click(x, y);
        Play(2.0);
        ASSERT_EQ(CurrentNode(), expectedNode);
    }
};

TEST_P(GameMapBackTest, TheMapsMarkLeadsThroughTheBackSwitcherOnlyWhenItStillPointsThere)
{
    const SWayCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ClickAndWait(200, 300, "Cellar")); // the hall's door
    ASSERT_NO_FATAL_FAILURE(ClickAndWait(200, 300, "Hall"));   // the cellar's door
    if (c.throughThePuzzle) {
        ASSERT_NO_FATAL_FAILURE(ClickAndWait(800, 300, "Puzzle")); // the box
        ASSERT_NO_FATAL_FAILURE(ClickAndWait(500, 100, "Hall"));   // the puzzle's arrow back
    }
    Click(664, 608); // the cellar's mark on the game map
    if (c.reachesTheCellar) {
        EXPECT_TRUE(PlayUntilTheLoopEnds()) << "the mark did not lead to the cellar";
    } else {
        Play(2.0);
        EXPECT_EQ(CurrentNode(), "Hall") << "the locked mark led somewhere";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, GameMapBackTest,
                         ::testing::Values(SWayCase{"AfterTheCellar", false, false, true},
                                           SWayCase{"AfterThePuzzleWithoutForceNoBack", true, false, false},
                                           SWayCase{"AfterThePuzzleWithForceNoBack", true, true, true}),
                         [](const ::testing::TestParamInfo<SWayCase>& info) {
                             return std::string(info.param.what);
                         });

} // namespace GameMapBackTest
