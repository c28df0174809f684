// The catch prey minigame played through the real input routing: presses lock free blocks, the prey steps
// along its shortest free route to the edge (or to a free neighbour when fenced in), is caught with no
// free neighbour to "OnFinished" (once), or escapes and a new board is dealt; locked blocks and the prey
// ignore presses; a save in the middle and pause and resume keep the board; a skip finishes it.
#include "../kit/marked_running_table.h"

#include "minigames/tiles/catch_prey_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kCatch = 299;

// A board of 5 x 5 blocks of 60 under a game at (100, 60) in a frame at (50, 40), odd rows shifted 30.
// types: 25 characters row by row, '.' free, '#' locked, 'P' the prey.
std::string CatchMap(const std::string& types)
{
    std::string blocks;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const char c = types[size_t(y * 5 + x)];
            const int type = c == '#' ? 1 : c == 'P' ? 2 : 0;
            blocks += Object("Element_" + std::to_string(x) + "_" + std::to_string(y), "CCatchPreyBlock",
                             Guid(kCatch, 20 + y * 5 + x),
                             SquareAt(60 * x + (y % 2 ? 30 : 0), 64 * y, 60) +
                                 Property("BoardPositionX", std::to_string(x)) +
                                 Property("BoardPositionY", std::to_string(y)) +
                                 Property("BlockType", std::to_string(type)));
        }
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kCatch, 1), "",
        Object("Frame", "CWidget", Guid(kCatch, 2), Property("Position", "50:40"),
               Object("Game", "CCatchPreyMinigame", Guid(kCatch, 3),
                      Property("Position", "100:60") + Property("Width", "400") + Property("Height", "400") +
                          Property("Board Width", "5") + Property("Board Height", "5") +
                          Property("Block size", "60:60") + Property("Row Horizontal Shift", "30") +
                          Property("Row Vertical Shift", "4") + Property("Blocks Locked At Start", "0"),
                      EventLogs(kCatch, 10, {"OnFinished", "OnSkipped"}) + blocks))));
}

// The prey fenced in the middle with two free cells beside it, to its left and its right.
const char* kFenced = "#####"
                      "#####"
                      "#.P.#"
                      "#####"
                      "#####";
const char* kOpen = "....."
                    "....."
                    "..P.."
                    "....."
                    ".....";

} // namespace

class CatchPreyTest : public MinigameKit {
protected:
    std::shared_ptr<CCatchPreyMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(CatchMap(kFenced));
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        ASSERT_NO_FATAL_FAILURE(FindBoard());
        Start(game);
    }
    void FindBoard()
    {
        game = Find<CCatchPreyMinigame>("Board.Frame.Game");
        ASSERT_TRUE(game);
    }
    // The marked-running table's row: both ways out of the fenced prey locked.
    std::string MarkedRunningMap() { return MarkedRunning(CatchMap(kFenced), "CCatchPreyMinigame"); }
    void SolveByHand()
    {
        Press(1, 2);
        Press(2, 2);
    }
    void Press(uint32_t x, uint32_t y)
    {
        auto block = game->BlockAt(x, y);
        ASSERT_TRUE(block) << x << ":" << y;
        Tap(block);
    }
    std::string Board() const
    {
        std::string text;
        for (uint32_t y = 0; y < 5; ++y)
            for (uint32_t x = 0; x < 5; ++x) {
                auto block = game->BlockAt(x, y);
                text += !block ? '?' : block->m_BlockType == 1 ? '#' : block->m_BlockType == 2 ? 'P' : '.';
            }
        return text;
    }
};

TEST_F(CatchPreyTest, LockingBothWaysOutCatchesThePreyToOneFinish)
{
    Press(1, 2); // the prey's one free neighbour left is to its right: it goes there
    EXPECT_EQ(Board().substr(10, 5), "##.P#");
    EXPECT_FALSE(game->IsFinished());
    Press(2, 2); // its old cell, the last free neighbour
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(CatchPreyTest, LockedBlocksAndThePreyIgnorePresses)
{
    const std::string before = Board();
    Press(0, 0);
    Press(2, 2);
    EXPECT_EQ(Board(), before);
}

TEST_F(CatchPreyTest, ThePreyTakesTheFirstEdgeOfItsBreadthFirstSearchAndEscapesToANewBoard)
{
    Open(CatchMap(kOpen));
    Press(4, 4);
    // From (2, 2) the search meets the edge first at (1, 0), found from (1, 1): the prey steps there.
    EXPECT_EQ(game->GetPrey()->m_BoardPositionX, 1u);
    EXPECT_EQ(game->GetPrey()->m_BoardPositionY, 1u);
    Press(4, 3);
    // On the edge at (1, 0): escaped, a new board is dealt with the prey back in the middle.
    EXPECT_EQ(Board(), kOpen);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_TRUE(game->IsActive());
}

TEST_F(CatchPreyTest, PauseAndResumeAndASaveInTheMiddleKeepTheBoard)
{
    Press(1, 2);
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
        Frame();
    }
    EXPECT_EQ(Board().substr(10, 5), "##.P#");
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Press(2, 2);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(CatchPreyTest, ASkipFinishes)
{
    Press(1, 2);
    ExpectSolvedAfterSkip(game, nullptr);
}

INSTANTIATE_TYPED_TEST_SUITE_P(CatchPrey, MarkedRunningTable, CatchPreyTest);

} // namespace MinigameTest
