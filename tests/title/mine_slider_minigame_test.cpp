// The mine slider minigame played through the real input routing: a piece dragged along its row or column
// takes the pieces of its line that can move the same way with it, one cell a drag, and the drag that brings
// the key piece to row 1, column 4 finishes it; a short drag snaps back; walls and the edge stop a piece; a
// skip finishes with the board as it is; a paused game takes no drags; a save in the middle loads into the
// same board; pieces the map puts outside the board or into a taken cell are left out and logged.
#include "title_board.h"

#include "title/mine_slider_minigame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TitleTest {

using namespace Tovik;
using namespace TovikTest;

namespace slider_board {

std::string SliderGuid(int n)
{
    return Guid(74, n);
}

vec2 CellCentre(int row, int column)
{
    return {100.0f + 100.0f * float(column), 100.0f + 100.0f * float(row)};
}

struct SSliderPiece {
    const char* name;
    int row, column;
    bool key;
};

// Row 0: [A][B][ ][C][ ]; row 1: [ ][ ][Key][P][ ]; row 2 empty. The cell (2, 0) has a wall on its right.
const std::vector<SSliderPiece> kPieces = {
    {"A", 0, 0, false}, {"B", 0, 1, false}, {"C", 0, 3, false}, {"Key", 1, 2, true}, {"P", 1, 3, false},
};

std::string SliderMap(const std::vector<SSliderPiece>& pieces)
{
    std::string body;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) {
            const int id = 20 + row * 5 + column;
            const vec2 at = CellCentre(row, column);
            body += Object("Cell" + std::to_string(id), "CMineSliderMinigameOthers", SliderGuid(id),
                           SquareAt(int(at.x), int(at.y), 90) + Property("X", std::to_string(row)) +
                               Property("Y", std::to_string(column)) +
                               Property("isRightBlocked?", row == 2 && column == 0 ? "1" : "0"));
        }
    int id = 50;
    for (const SSliderPiece& piece : pieces) {
        const vec2 at =
            CellCentre(std::max(0, std::min(piece.row, 2)), std::max(0, std::min(piece.column, 4)));
        body += Object(piece.name, "CMineSliderMinigameElement", SliderGuid(id++),
                       SquareAt(int(at.x), int(at.y), 90) + Property("current X", std::to_string(piece.row)) +
                           Property("current Y", std::to_string(piece.column)) +
                           Property("isKey?", piece.key ? "1" : "0"));
    }
    return Map(Object("Board", "CHierarchyRoot", SliderGuid(1), "",
                      Object("Game", "CMineSliderMinigame", SliderGuid(2), "", body + EndLogs(74, 3))));
}

class MineSliderMinigameTest : public TitleBoardTest {
protected:
    std::shared_ptr<CMineSliderMinigame> game;

    void SetUp() override
    {
        TitleBoardTest::SetUp();
        Open(SliderMap(kPieces));
    }
    void Open(const std::string& text, SaveForm form = SaveForm::Xml)
    {
        Load(text, form);
        game = Find<CMineSliderMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CMineSliderMinigameElement> Piece(const std::string& name)
    {
        return Find<CMineSliderMinigameElement>("Board.Game." + name);
    }
    // The piece's cell as "row,column", and whether it stands on that cell's centre.
    std::string At(const std::string& name)
    {
        auto piece = Piece(name);
        const vec2 centre = CellCentre(piece->m_currentX, piece->m_currentY);
        const bool placed = piece->GetPosition() == centre;
        return std::to_string(piece->m_currentX) + "," + std::to_string(piece->m_currentY) +
               (placed ? "" : "?");
    }
    // A drag from the centre of the cell by the offset.
    void DragCell(int row, int column, const vec2& by)
    {
        const vec2 from = CellCentre(row, column);
        Drag(from, {from.x + by.x, from.y + by.y});
    }
};

TEST_F(MineSliderMinigameTest, DragsSlideTheKeyToItsGoalAndFinish)
{
    DragCell(1, 2, {100.0f, 0.0f}); // the key pushes P along to the edge
    EXPECT_EQ(At("Key"), "1,3");
    EXPECT_EQ(At("P"), "1,4");
    DragCell(1, 3, {100.0f, 0.0f}); // nothing free before the edge: back
    EXPECT_EQ(At("Key"), "1,3");
    DragCell(1, 4, {0.0f, 100.0f});
    EXPECT_EQ(At("P"), "2,4");
    EXPECT_FALSE(game->IsFinished());
    DragCell(1, 3, {100.0f, 0.0f});
    EXPECT_EQ(At("Key"), "1,4");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    DragCell(1, 4, {-100.0f, 0.0f}); // a finished game takes no drags
    EXPECT_EQ(At("Key"), "1,4");
}

TEST_F(MineSliderMinigameTest, APieceTakesTheRunOfItsLineThatCanMoveTheSameWay)
{
    DragCell(0, 0, {100.0f, 0.0f});
    EXPECT_EQ(At("A"), "0,1");
    EXPECT_EQ(At("B"), "0,2");
    EXPECT_EQ(At("C"), "0,4");
    EXPECT_EQ(At("Key"), "1,2"); // another row
}

TEST_F(MineSliderMinigameTest, AShortDragSnapsBackWithItsLine)
{
    DragCell(0, 0, {40.0f, 0.0f});
    EXPECT_EQ(At("A"), "0,0");
    EXPECT_EQ(At("B"), "0,1");
    EXPECT_EQ(At("C"), "0,3");
}

TEST_F(MineSliderMinigameTest, AWallOnThePiecesSideStopsIt)
{
    DragCell(1, 2, {0.0f, 100.0f}); // the key down into row 2, column 2
    EXPECT_EQ(At("Key"), "2,2");
    DragCell(2, 2, {-100.0f, 0.0f});
    DragCell(2, 1, {-100.0f, 0.0f});
    EXPECT_EQ(At("Key"), "2,0");
    DragCell(2, 0, {100.0f, 0.0f}); // its cell's right side is a wall
    EXPECT_EQ(At("Key"), "2,0");
    EXPECT_FALSE(Piece("Key")->m_canMoveRight);
}

TEST_F(MineSliderMinigameTest, PiecesShowTheHandCursorOnTheirLayer)
{
    MoveTo(CellCentre(1, 2));
    EXPECT_EQ(CursorLayer(), "Hand");
    MoveTo(CellCentre(2, 2)); // a cell sets no cursor
    EXPECT_EQ(CursorLayer(), "");
}

TEST_F(MineSliderMinigameTest, ASkipFinishesWithTheBoardAsItIs)
{
    DragCell(1, 2, {100.0f, 0.0f});
    ExpectSolvedAfterSkip(game, [this] { return At("Key") == "1,3"; });
}

TEST_F(MineSliderMinigameTest, APausedGameTakesNoDragsAndResumesOnTheSameBoard)
{
    DragCell(1, 2, {100.0f, 0.0f});
    game->PauseGame();
    DragCell(1, 4, {0.0f, 100.0f});
    EXPECT_EQ(At("P"), "1,4");
    game->StartGame();
    DragCell(1, 4, {0.0f, 100.0f});
    EXPECT_EQ(At("P"), "2,4");
}

TEST_F(MineSliderMinigameTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    DragCell(1, 2, {100.0f, 0.0f});
    DragCell(1, 4, {0.0f, 100.0f});
    ExpectBoardSurvivesSaveAndLoad([this] { return At("Key") + " " + At("P") + " " + At("A"); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(At("Key"), "1,3");
    DragCell(1, 3, {100.0f, 0.0f});
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(MineSliderMinigameTest, ASecondInitListsEveryPieceOnce)
{
    game->InitGame();
    game->PauseGame();
    game->StartGame();
    EXPECT_EQ(game->GetPieces().size(), kPieces.size());
}

struct SSliderFault {
    const char* name;
    SSliderPiece extra;
    const char* logged;
};

class MineSliderBoardDataTest : public MineSliderMinigameTest,
                                public ::testing::WithParamInterface<SSliderFault> {
protected:
    void SetUp() override { TitleBoardTest::SetUp(); }
};

TEST_P(MineSliderBoardDataTest, APieceOutsideTheBoardOrInATakenCellIsLeftOutWithALoggedLine)
{
    std::vector<SSliderPiece> pieces = kPieces;
    pieces.push_back(GetParam().extra);
    ErrorLogCounter errors("CTitleMinigame::PlaceOnBoard");
    Open(SliderMap(pieces));
    EXPECT_EQ(errors.errors(), 1);
    EXPECT_EQ(errors.count({"Odd", GetParam().logged}), 1) << errors.last();
    EXPECT_EQ(game->GetPieces().size(), kPieces.size());
    // The board plays on without it, and the piece left out takes no drags.
    DragCell(1, 2, {100.0f, 0.0f});
    DragCell(1, 4, {0.0f, 100.0f});
    DragCell(1, 3, {100.0f, 0.0f});
    EXPECT_TRUE(game->IsFinished());
}

INSTANTIATE_TEST_SUITE_P(Faults, MineSliderBoardDataTest,
                         ::testing::Values(SSliderFault{"RowPastTheEnd", {"Odd", 3, 0, false}, "outside"},
                                           SSliderFault{"ColumnPastTheEnd", {"Odd", 0, 5, false}, "outside"},
                                           SSliderFault{"NegativeRow", {"Odd", -1, 2, false}, "outside"},
                                           SSliderFault{"SecondInACell", {"Odd", 0, 0, false}, "shares"}),
                         [](const ::testing::TestParamInfo<SSliderFault>& info) { return info.param.name; });

} // namespace slider_board
} // namespace TitleTest
