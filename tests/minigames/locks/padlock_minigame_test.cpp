// The padlock minigame played through the real input routing: taps on the padlock buttons turn the padlock
// a number of positions left or right, the piece where a turn comes to rest flips, and the game finishes
// once every piece is open; a press during a turn is dropped; a right turn from position 0 wraps to the
// last position with the angle brought into one full turn; a padlock without positions or with fewer
// pieces than positions is refused at the start and its buttons do nothing; a skip opens every piece; a
// save in the middle loads into the same board, also of a padlock its map marks as running.
#include "../kit/marked_running_table.h"

#include "minigames/locks/padlock_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kPadlock = 120;
constexpr float kFullTurn = 6.2831855f;

std::string PadlockPiece(int number, int initialState)
{
    return Object("P" + std::to_string(number), "CPadlockPiece", Guid(kPadlock, 20 + number),
                  SquareAt(420 + 60 * number, 120, 40) + Property("Piece number", std::to_string(number)) +
                      Property("Texture - state 0", "closed.png") +
                      Property("Texture - state 1", "open.png") +
                      Property("Initial state", std::to_string(initialState)));
}

std::string PadlockButton(const std::string& name, int id, int x, bool left, int count)
{
    return Object(name, "CPadlockButton", Guid(kPadlock, id),
                  SquareAt(x, 620) + Property("Left rotation", left ? "1" : "0") +
                      Property("Element count", std::to_string(count)));
}

// A padlock of piecesCount positions with the pieces' initial states (1 open); buttons L1 and R1 turn one
// position left and right, L3 three positions left.
std::string PadlockMap(int piecesCount, const std::string& states)
{
    std::string pieces;
    for (size_t i = 0; i < states.size(); ++i)
        pieces += PadlockPiece(int(i), states[i] - '0');
    return Map(
        Object("Board", "CHierarchyRoot", Guid(kPadlock, 1), "",
               Object("Game", "CPadlockMinigame", Guid(kPadlock, 2), "",
                      Object("Padlock", "CPadlockObject", Guid(kPadlock, 10),
                             SquareAt(512, 360, 200) + Property("Pieces count", std::to_string(piecesCount)) +
                                 Property("Piece rotation time", "0.1")) +
                          pieces + PadlockButton("L1", 30, 200, true, 1) +
                          PadlockButton("R1", 31, 400, false, 1) + PadlockButton("L3", 32, 600, true, 3) +
                          EventLogs(kPadlock, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class PadlockTest : public MinigameKit {
protected:
    std::shared_ptr<CPadlockMinigame> game;
    std::shared_ptr<CPadlockObject> padlock;
    std::shared_ptr<CPadlockButton> left1, right1, left3;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        ASSERT_NO_FATAL_FAILURE(FindBoard());
        Start(game);
    }
    void FindBoard()
    {
        game = Find<CPadlockMinigame>("Board.Game");
        padlock = Find<CPadlockObject>("Board.Game.Padlock");
        left1 = Find<CPadlockButton>("Board.Game.L1");
        right1 = Find<CPadlockButton>("Board.Game.R1");
        left3 = Find<CPadlockButton>("Board.Game.L3");
        ASSERT_TRUE(game && padlock && left1 && right1 && left3);
    }
    // The marked-running table's row: two left turns open the two closed pieces.
    std::string MarkedRunningMap() { return MarkedRunning(PadlockMap(4, "1001"), "CPadlockMinigame"); }
    void SolveByHand()
    {
        Press(left1);
        Press(left1);
        Frame();
    }
    void Press(const std::shared_ptr<CPadlockButton>& button)
    {
        Tap(button);
        UntilIdle([this] { return !padlock->IsTurning(); });
    }
    // "2:0110": the position the padlock rests at and the pieces' states.
    std::string Board() const
    {
        std::string board = std::to_string(padlock->m_CurrentPiece) + ":";
        for (const auto& piece : padlock->GetPieces())
            board += std::to_string(piece->m_CurrentState);
        return board;
    }
};

TEST_F(PadlockTest, TurnsThatLandOnTheClosedPiecesOpenThemAndFinish)
{
    Open(PadlockMap(4, "1001"));
    EXPECT_EQ(Board(), "0:1001");
    EXPECT_EQ(padlock->GetPieces()[1]->GetTextureName(), "closed.png");
    Press(left1);
    EXPECT_EQ(Board(), "1:1101");
    EXPECT_EQ(padlock->GetPieces()[1]->GetTextureName(), "open.png");
    EXPECT_NEAR(padlock->GetRotation(), kFullTurn - kFullTurn / 4, 1e-4);
    EXPECT_FALSE(game->IsFinished());
    Press(left1);
    Frame();
    EXPECT_EQ(Board(), "2:1111");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    Press(left1); // every piece open: nothing turns
    EXPECT_EQ(Board(), "2:1111");
}

TEST_F(PadlockTest, APressDuringATurnIsDroppedAndOnlyTheLandingPieceFlips)
{
    Open(PadlockMap(4, "1001"));
    Tap(left3);
    ASSERT_TRUE(padlock->IsTurning());
    Tap(right1); // dropped while the first turn runs
    UntilIdle([this] { return !padlock->IsTurning(); });
    // Three positions left: the passed positions 1 and 2 stay, position 3 flips.
    EXPECT_EQ(Board(), "3:1000");
}

TEST_F(PadlockTest, ARightTurnFromTheFirstPositionWrapsToTheLastWithinOneFullTurn)
{
    Open(PadlockMap(4, "1001"));
    Press(right1);
    EXPECT_EQ(Board(), "3:1000");
    EXPECT_EQ(padlock->m_TargetPiece, 3);
    EXPECT_NEAR(padlock->GetRotation(), kFullTurn / 4, 1e-4);
    Press(right1); // right again: position 2, the angle keeps growing within the full turn
    EXPECT_EQ(Board(), "2:1010");
    EXPECT_NEAR(padlock->GetRotation(), kFullTurn / 2, 1e-4);
}

struct SRefusedPadlock {
    const char* name;
    int piecesCount;
    const char* states;
};

class PadlockRefusedTest : public PadlockTest, public ::testing::WithParamInterface<SRefusedPadlock> {};

TEST_P(PadlockRefusedTest, IsRefusedAtTheStartAndItsButtonsDoNothing)
{
    Open(PadlockMap(GetParam().piecesCount, GetParam().states));
    const std::string before = Board();
    Tap(left1);
    Tap(right1);
    Frames(30);
    EXPECT_FALSE(padlock->IsTurning());
    EXPECT_EQ(Board(), before);
    EXPECT_FALSE(game->IsFinished());
    ExpectSolvedAfterSkip(game, [this] { return padlock->AllPiecesOpen(); });
}

INSTANTIATE_TEST_SUITE_P(Padlocks, PadlockRefusedTest,
                         ::testing::Values(SRefusedPadlock{"NoPositions", 0, "1001"},
                                           SRefusedPadlock{"NegativePositions", -2, "1001"},
                                           SRefusedPadlock{"FewerPiecesThanPositions", 6, "1001"}),
                         [](const ::testing::TestParamInfo<SRefusedPadlock>& info) {
                             return info.param.name;
                         });

TEST_F(PadlockTest, ASkipOpensEveryPieceAtOnceAndFinishes)
{
    Open(PadlockMap(4, "1001"));
    Press(right1);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "3:1111"; });
    EXPECT_EQ(padlock->GetPieces()[2]->GetTextureName(), "open.png");
}

// Started, or marked as running in its map (started when its map is entered): saved after a turn and loaded,
// the padlock keeps its board and its buttons, and plays on.
TEST_F(PadlockTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked as running" : "started");
        EventLog().clear();
        Open(marked ? MarkedRunningMap() : PadlockMap(4, "1001"));
        Press(left1);
        EXPECT_EQ(Board(), "1:1101");
        ExpectBoardSurvivesSaveAndLoad(
            [this] { return Board(); },
            [this](const std::string& saved, SaveForm form) { Open(saved, form); });
        // The initial states applied at the first load only, so the loaded board plays on from where it was.
        Press(left1);
        Frame();
        EXPECT_EQ(Board(), "2:1111");
        EXPECT_TRUE(game->IsFinished());
        EXPECT_EQ(Raised("OnFinished"), 1);
        EXPECT_EQ(Raised("OnSkipped"), 0);
    }
}

TEST(PadlockPieceOrder, ComparesSetPiecesByNumberAndNeverAnEmptyOne)
{
    auto a = std::make_shared<CPadlockPiece>(), b = std::make_shared<CPadlockPiece>();
    a->m_PieceNumber = -1;
    b->m_PieceNumber = 0;
    EXPECT_TRUE(ComparePadlockPieceNumbers(a, b));
    EXPECT_FALSE(ComparePadlockPieceNumbers(b, a));
    b->m_PieceNumber = -1;
    EXPECT_FALSE(ComparePadlockPieceNumbers(a, b));
    EXPECT_FALSE(ComparePadlockPieceNumbers(b, a));
    EXPECT_FALSE(ComparePadlockPieceNumbers(a, nullptr));
    EXPECT_FALSE(ComparePadlockPieceNumbers(nullptr, a));
}

INSTANTIATE_TYPED_TEST_SUITE_P(Padlock, MarkedRunningTable, PadlockTest);

} // namespace MinigameTest
