// The relief minigame played through the real input routing: the board mixed once with slides on the first
// start, solved by a drag and taps to "OnFinished" (once), a skip that sends the pieces home, pause and
// resume and a save in the middle that keep the board, and saved arrangements that do not fit the board.
#include "../kit/minigame_kit.h"

#include "game/hud/hint_search.h"
#include "minigames/tiles/relief_minigame.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

// Passed to every Guid of the map and to EventLogs. The second number tells the objects apart: 1
// to 3 are the root, the frame and the game, and the event logs take theirs from 10, so a new
// object needs a number not yet used.
constexpr int kRelief = 291;

// A board of 4 x 3 pieces of 100 x 100 in a frame moved to (50, 50): the board's top-left corner stands at
// (100, 100) on the screen.
std::string ReliefMap(const std::string& fields = std::string())
{
    // The object names make up the path "Board.Frame.Game" that Open looks up. No piece counts are
    // given, so the 4 x 3 comes from the class itself unless the fields, added last, set others as
    // the one-piece test does.
    return Map(
        Object("Board", "CHierarchyRoot", Guid(kRelief, 1), "",
               Object("Frame", "CWidget", Guid(kRelief, 2), Property("Position", "50:50"),
                      Object("Game", "CReliefMinigame", Guid(kRelief, 3),
                             Property("Position", "50:50") + Property("Width", "400") +
                                 Property("Height", "300") + Property("Relief Image", "relief.png") + fields,
                             EventLogs(kRelief, 10,
                                       {"OnFinished", "OnSkipped", "OnSelect", "OnDeselect", "OnSwap"})))));
}

// The centre of a cell on the screen.
vec2 CellCentre(int column, int row)
{
    // The board's corner at 100 plus half a piece gives 150, then 100 for each cell: cell (2, 1)
    // is pressed at (350, 250).
    return vec2{150.0f + 100.0f * float(column), 150.0f + 100.0f * float(row)};
}

// One part for each piece in home order, holding the cell it stands in as row * 256 + column.
// Piece 6 is home in column 2 of row 1, which is 258; the last, in column 3 of row 2, is 515.
const char* kSolved = "0:1:2:3:256:257:258:259:512:513:514:515";
// The first two pieces exchanged.
const char* kTwoExchanged = "1:0:2:3:256:257:258:259:512:513:514:515";

} // namespace

// Each test begins with a started board whose slides have ended. A test that needs other fields
// calls Open again with its own map.
class ReliefMinigameTest : public MinigameKit {
protected:
    // Replaced by every Open, so the helpers and the lambdas reach it through the fixture and read
    // the board loaded last.
    std::shared_ptr<CReliefMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(ReliefMap());
    }
    // Also the loader handed to the save tests, hence the form. It waits for the slides of the mix
    // to end, since until then the cells read from positions are not settled.
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CReliefMinigame>("Board.Frame.Game");
        ASSERT_TRUE(game);
        Start(game);
        ASSERT_TRUE(UntilIdle([this] { return !AnyMoving(); }));
    }
    bool AnyMoving() const
    {
        const ReliefPieces& pieces = game->GetPieces();
        return std::any_of(pieces.begin(), pieces.end(), [](const auto& piece) { return piece->m_moving; });
    }
    // The cell each piece stands in, in home order.
    std::vector<std::pair<int, int>> Cells() const
    {
        // The division is cut to a whole number, so with pieces 100 wide an x of 200 reads as
        // column 2. A piece still sliding would give a cell it is merely passing, so callers wait
        // for AnyMoving to turn false first.
        std::vector<std::pair<int, int>> cells;
        for (const std::shared_ptr<CHOReliefPiece>& piece : game->GetPieces())
            cells.emplace_back(int(piece->m_position.x / piece->m_cellWidth),
                               int(piece->m_position.y / piece->m_cellHeight));
        return cells;
    }
    std::string Board() const
    {
        std::string text;
        for (const auto& [column, row] : Cells())
            text += std::to_string(column) + "," + std::to_string(row) + " ";
        return text;
    }
    // Puts every piece home, one swap a cell: the first by a drag, the others by two taps.
    void SolveByHand()
    {
        // Only the first swap is a drag, so one solve goes through both ways of moving a piece.
        bool dragged = false;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) {
                // Read afresh for each cell, because a swap also moves the piece that stood in the
                // target. With pieces 0 and 1 exchanged, bringing piece 0 home sends piece 1 to
                // (1, 0), and the next turn has nothing to do. Cells already put right are not
                // touched again, as their own pieces hold them.
                const std::vector<std::pair<int, int>> cells = Cells();
                const std::pair<int, int> at = cells[size_t(row * 4 + column)];
                if (at == std::make_pair(column, row))
                    continue;
                // A piece is still out of place here, so a finish at this point would have come
                // too early.
                ASSERT_FALSE(game->IsFinished());
                if (!dragged) {
                    Drag(CellCentre(at.first, at.second), CellCentre(column, row));
                    dragged = true;
                } else {
                    Tap(CellCentre(at.first, at.second));
                    Tap(CellCentre(column, row));
                }
                ASSERT_TRUE(UntilIdle([this] { return !AnyMoving(); }));
                // One more update after the slides end, so that the finish following the last swap
                // has happened when the caller checks it.
                Frame();
                ASSERT_EQ(Cells()[size_t(row * 4 + column)], std::make_pair(column, row));
            }
    }
};

TEST_F(ReliefMinigameTest, TheFirstStartMixesTheBoardAndADragAndTapsPutItRightToOneFinish)
{
    EXPECT_EQ(game->GetPieces().size(), 12u);
    EXPECT_FALSE(game->IsSolved());
    // The pair swaps move every piece of an even board.
    const std::vector<std::pair<int, int>> cells = Cells();
    // The home cell of piece i is column i % 4 and row i / 4: piece 6 belongs in (2, 1).
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_NE(cells[i], std::make_pair(int(i % 4), int(i / 4))) << "piece " << i;
    SolveByHand();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->m_ReliefFinished);
    EXPECT_EQ(game->m_SaveString, kSolved);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    // The number of swaps depends on the mix, so only a lower bound is checked.
    EXPECT_GE(Raised("OnSwap"), 1);
}

TEST_F(ReliefMinigameTest, TappingTheSelectedPieceDeselectsItAndADropOffTheBoardGlidesBack)
{
    const std::string before = Board();
    Tap(CellCentre(1, 1));
    EXPECT_EQ(Raised("OnSelect"), 1);
    EXPECT_TRUE(game->GetSelectedPiece());
    Tap(CellCentre(1, 1));
    EXPECT_EQ(Raised("OnDeselect"), 1);
    EXPECT_FALSE(game->GetSelectedPiece());
    // The board ends at (500, 400) on the screen, so this drop is over no cell.
    Drag(CellCentre(2, 1), vec2{900.0f, 700.0f});
    ASSERT_TRUE(UntilIdle([this] { return !AnyMoving(); }));
    // One from the second tap and one from the drop, which lets go of the piece without a swap.
    EXPECT_EQ(Raised("OnDeselect"), 2);
    EXPECT_EQ(Raised("OnSwap"), 0);
    EXPECT_EQ(Board(), before);
}

TEST_F(ReliefMinigameTest, ASkipSendsEveryPieceHomeAndFinishes)
{
    // Leaves a piece selected, so the skip has to cope with a selection as well.
    Tap(CellCentre(0, 0));
    ExpectSolvedAfterSkip(game, [this] { return game->IsSolved() && game->m_ReliefFinished; });
    EXPECT_EQ(game->m_SaveString, kSolved);
}

TEST_F(ReliefMinigameTest, TheFastForwardsSolveFinishesAtOnce)
{
    std::shared_ptr<IHintMinigameQuery> query = GetHintMinigameQuery();
    ASSERT_TRUE(query);
    // No frame is run between this call and the checks, so the solve must finish the game within
    // the call itself.
    EXPECT_TRUE(query->SolveMinigame(game));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->IsSolved());
    EXPECT_EQ(game->m_SaveString, kSolved);
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(ReliefMinigameTest, PauseAndResumeKeepTheBoardWithoutMixingAgain)
{
    const std::string before = Board();
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
        Frame();
        // A second mix would show here as sliding pieces, even before the boards are compared.
        EXPECT_FALSE(AnyMoving()) << "cycle " << cycle;
    }
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(game->GetPieces().size(), 12u);
    SolveByHand();
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(ReliefMinigameTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    // Exchanges the first and last cells, so the saved board differs from the one the mix left.
    Tap(CellCentre(0, 0));
    Tap(CellCentre(3, 2));
    ASSERT_TRUE(UntilIdle([this] { return !AnyMoving(); }));
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    SolveByHand(); // plays on from the loaded board
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(ReliefMinigameTest, ASaveBeforeTheFirstMoveKeepsTheMix)
{
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_FALSE(game->IsSolved());
    Frames(3);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(ReliefMinigameTest, ASavedArrangementThatFitsIsRestoredWithoutAMix)
{
    // The second string is the same arrangement with its first part in hexadecimal: 0x1 must read
    // as 1.
    for (const char* saved : {kTwoExchanged, "0x1:0:2:3:256:257:258:259:512:513:514:515"}) {
        SCOPED_TRACE(saved);
        // Two boards finish in this test, so each turn checks the rise in the count and not the
        // total.
        const int finishedBefore = Raised("OnFinished");
        Open(ReliefMap(Property("Save String", saved)));
        EXPECT_EQ(Board(), "1,0 0,0 2,0 3,0 0,1 1,1 2,1 3,1 0,2 1,2 2,2 3,2 ");
        // Piece 1 stands in (0, 0) and piece 0 in (1, 0), so this one swap solves the board.
        Tap(CellCentre(0, 0));
        Tap(CellCentre(1, 0));
        ASSERT_TRUE(UntilIdle([this] { return !AnyMoving(); }));
        Frame();
        EXPECT_TRUE(game->IsFinished());
        EXPECT_EQ(Raised("OnFinished"), finishedBefore + 1);
    }
}

struct BadSaveString {
    const char* what;
    const char* text;
};

class ReliefSavedArrangementTest : public ReliefMinigameTest,
                                   public ::testing::WithParamInterface<BadSaveString> {};

TEST_P(ReliefSavedArrangementTest, OneThatDoesNotFitIsDroppedWithAnErrorAndTheBoardStartsMixed)
{
    // Made before Open, as the string is read while the board is loaded and started.
    ErrorLogCounter errors("CReliefMinigame::ApplySaveString");
    Open(ReliefMap(Property("Randomize On Create", "1") + Property("Save String", GetParam().text)));
    EXPECT_EQ(errors.count({"Game", "Save String"}), 1) << errors.last();
    EXPECT_EQ(game->GetPieces().size(), 12u);
    EXPECT_FALSE(game->IsSolved());
    Frames(3);
    EXPECT_FALSE(game->IsFinished());
    // No part of a refused string may stay on the board: 9999, for one, would be row 39, column
    // 15.
    for (const auto& [column, row] : Cells()) {
        EXPECT_GE(column, 0);
        EXPECT_LT(column, 4);
        EXPECT_GE(row, 0);
        EXPECT_LT(row, 3);
    }
}

// Each text breaks one rule: twelve parts, cells on the board, no cell twice, readable numbers.
// The empty part counts as 0 and so clashes with the 0 after it. Cases are named by index because
// test names cannot hold the spaces of the labels.
INSTANTIATE_TEST_SUITE_P(
    Relief, ReliefSavedArrangementTest,
    ::testing::Values(BadSaveString{"too few parts", "1:0:2"},
                      BadSaveString{"a cell off the board", "1:0:2:3:256:257:258:259:512:513:514:9999"},
                      BadSaveString{"two pieces in one cell", "0:0:2:3:256:257:258:259:512:513:514:515"},
                      BadSaveString{"an empty first part reads cell 0",
                                    ":0:2:3:256:257:258:259:512:513:514:515"},
                      BadSaveString{"a bare 0x", "0x:0:2:3:256:257:258:259:512:513:514:515"},
                      BadSaveString{"no number", "a:0:2:3:256:257:258:259:512:513:514:515"}),
    [](const ::testing::TestParamInfo<BadSaveString>& info) { return "Case" + std::to_string(info.index); });

TEST_F(ReliefMinigameTest, ABoardOfOnePieceWinsAtItsFirstUpdate)
{
    // A single piece has only cell 0 to stand in, so no mix can leave the board unsolved and it
    // wins without a move. The frames Open runs are enough for that.
    Open(ReliefMap(Property("Horizontal Pieces", "1") + Property("Vertical Pieces", "1")));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(game->m_SaveString, "0");
    EXPECT_EQ(Raised("OnFinished"), 1);
}

} // namespace MinigameTest
