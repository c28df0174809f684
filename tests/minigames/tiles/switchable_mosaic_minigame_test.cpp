// The switchable mosaic played through the real input routing: the cross-shaped board's cells and size, a
// window line dragged a fraction of a cell and released back, or past the turn and onto its new cells, a
// drag too short to take an axis; commands that move a row and a column of their index, a fraction that
// glides and snaps back, malformed commands and lines off the cross ignored; the required cell won by
// drags to one "OnFinished", "One Type" with one picture won at once; a rebuild keeps its six fakes; pause
// and resume and a save in the middle keep the board; a skip finishes it as it stands.
#include "../../support/log_counter.h"
#include "../kit/minigame_kit.h"

#include "minigames/framework/board_helpers.h"
#include "minigames/tiles/switchable_mosaic_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kMosaic = 433;

// A game at (100, 60) in a frame at (50, 40), its board's origin at (150, 100) on the screen; the default
// board (9 x 9 cells, the 3 x 3 window at (3, 3), big pieces of 60, small of 40, margins of 60) with nine
// pictures, or the fields given.
std::string MosaicMap(const std::string& fields = Property("One Type", "0"), int textures = 9)
{
    std::string list;
    for (int i = 0; i < textures; ++i)
        list += (i ? "|" : "") + std::string("mosaic_") + std::to_string(i) + ".png";
    return Map(
        Object("Board", "CHierarchyRoot", Guid(kMosaic, 1), "",
               Object("Frame", "CWidget", Guid(kMosaic, 2), Property("Position", "50:40"),
                      Object("Game", "CSwitchableMosaicMinigame", Guid(kMosaic, 3),
                             Property("Position", "100:60") + Property("Piece Textures", list) + fields,
                             EventLogs(kMosaic, 10, {"OnFinished", "OnSkipped"})))));
}

const vec2 kOrigin{150.0f, 100.0f};

} // namespace

class MosaicTest : public MinigameKit {
protected:
    std::shared_ptr<CSwitchableMosaicMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(MosaicMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CSwitchableMosaicMinigame>("Board.Frame.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CMosaicMGPiece> At(int column, int row) const { return game->FindPiece(column, row); }
    // The types of a line of the board ("." for a cell off the cross).
    std::string Row(int row) const
    {
        std::string text;
        for (int column = 0; column < game->m_PiecesInRow; ++column)
            text += At(column, row) ? char('0' + At(column, row)->m_Type) : '.';
        return text;
    }
    std::string Column(int column) const
    {
        std::string text;
        for (int row = 0; row < game->m_PiecesInColumn; ++row)
            text += At(column, row) ? char('0' + At(column, row)->m_Type) : '.';
        return text;
    }
    std::string Board() const
    {
        std::string text;
        for (int row = 0; row < game->m_PiecesInColumn; ++row)
            text += Row(row) + "/";
        return text;
    }
    // The middle of a cell on the screen.
    vec2 CellCentre(int column, int row) const
    {
        const bool big = game->IsInActiveWindow(column, row);
        const vec2 size = big ? game->m_SizeOfBigPiece : game->m_SizeOfSmallPiece;
        return kOrigin + game->CellPosition(column, row) + size * 0.5f;
    }
    // Every piece on its cell, at rest.
    bool Settled() const
    {
        for (const auto& piece : game->GetPieces())
            if (piece->IsMoving() ||
                piece->GetPosition() != game->CellPosition(piece->m_GridX, piece->m_GridY))
                return false;
        return true;
    }
    void Settle()
    {
        ASSERT_TRUE(UntilIdle([this] { return !game->IsBusy(); }));
        Frame();
        ASSERT_TRUE(Settled());
    }
    size_t Fakes() const
    {
        size_t count = 0;
        for (const auto& piece : SubtreeObjectsOfClass<CMosaicMGPiece>(game))
            count += piece->m_Fake ? 1 : 0;
        return count;
    }
    static std::string Rotated(const std::string& line, int steps)
    {
        std::string out = line;
        const int n = int(line.size());
        for (int i = 0; i < n; ++i)
            out[size_t((i + steps + n) % n)] = line[size_t(i)];
        return out;
    }
};

TEST_F(MosaicTest, TheBoardIsTheCrossThroughTheWindowWithBigPiecesInItAndSizesItself)
{
    EXPECT_EQ(game->GetPieces().size(), 45u);
    EXPECT_EQ(game->GetFakePieces().size(), 6u);
    EXPECT_FALSE(At(0, 0));
    EXPECT_FALSE(game->IsCellShown(2, 2));
    struct MosaicCell {
        int column, row;
        vec2 at;
    };
    for (const MosaicCell& c :
         {MosaicCell{3, 3, {180, 180}}, MosaicCell{2, 4, {80, 250}}, MosaicCell{6, 3, {420, 190}},
          MosaicCell{0, 3, {0, 190}}, MosaicCell{8, 4, {500, 250}}}) {
        SCOPED_TRACE(std::to_string(c.column) + ":" + std::to_string(c.row));
        EXPECT_EQ(game->CellPosition(c.column, c.row), c.at);
        EXPECT_EQ(At(c.column, c.row)->GetPosition(), c.at);
    }
    EXPECT_EQ(At(4, 4)->GetWidth(), 60.0f);
    EXPECT_EQ(At(4, 0)->GetWidth(), 40.0f);
    EXPECT_EQ(game->CellPosition(-1, 4), game->CellPosition(8, 4)) << "an index of -1 wraps";
    EXPECT_EQ(game->GetWidth(), 540.0f);
    EXPECT_EQ(game->GetHeight(), 540.0f);
    // Nine pictures over 45 cells: each type at least once, every piece showing its own.
    for (const auto& piece : game->GetPieces())
        EXPECT_EQ(piece->GetTextureName(), "mosaic_" + std::to_string(piece->m_Type) + ".png");
}

TEST_F(MosaicTest, ARowDraggedPastTheTurnMovesOnACellAndADragReleasedBeforeItGoesBack)
{
    const std::string row = Row(4), column = Column(4);
    // Half a cell and back.
    Drag(CellCentre(4, 4), CellCentre(4, 4) + vec2{30.0f, 0.0f});
    Settle();
    EXPECT_EQ(Row(4), row);
    // A move of four units takes no axis and moves nothing.
    Drag(CellCentre(4, 4), CellCentre(4, 4) + vec2{4.0f, 0.0f}, 2);
    Frame();
    EXPECT_TRUE(Settled());
    // Seven tenths of a cell turns the row by one, the last piece coming round to the first cell.
    Drag(CellCentre(4, 4), CellCentre(4, 4) + vec2{42.0f, 0.0f});
    Settle();
    EXPECT_EQ(Row(4), Rotated(row, 1));
    EXPECT_EQ(Column(4)[4], Rotated(row, 1)[4]);
    EXPECT_EQ(At(3, 4)->GetWidth(), 60.0f) << "the piece that entered the window grew";
    EXPECT_EQ(At(6, 4)->GetWidth(), 40.0f) << "the piece that left it shrank";
    // A column upwards.
    const std::string up = Column(3);
    Drag(CellCentre(3, 5), CellCentre(3, 5) - vec2{0.0f, 45.0f});
    Settle();
    EXPECT_EQ(Column(3), Rotated(up, -1));
    for (const auto& fake : game->GetFakePieces())
        EXPECT_FALSE(fake->IsVisible()) << "the fakes hide at rest";
}

TEST_F(MosaicTest, ADragOfAPreviewPieceMovesNothing)
{
    const std::string board = Board();
    Drag(CellCentre(4, 0), CellCentre(4, 0) + vec2{0.0f, 40.0f});
    Settle();
    EXPECT_EQ(Board(), board);
}

struct MosaicCommandCase {
    const char* command;
    // The row's and the column's turn (the lines of the command's index), or nothing; a "v" command turns
    // the column first.
    int rowSteps, columnSteps;
    bool columnFirst = false;
};

class MosaicCommandTest : public MosaicTest, public ::testing::WithParamInterface<MosaicCommandCase> {};

TEST_P(MosaicCommandTest, ACommandMovesTheRowAndTheColumnOfItsIndexOrNothing)
{
    const MosaicCommandCase& c = GetParam();
    const std::string board = Board();
    const std::string row = Row(4), column = Column(4);
    game->ReceiveCustomValue(c.command);
    Settle();
    if (c.rowSteps == 0 && c.columnSteps == 0) {
        EXPECT_EQ(Board(), board);
        return;
    }
    // One line turns, then the other through the cell they share.
    std::string expectedRow = row, expectedColumn = column;
    if (c.columnFirst) {
        expectedColumn = Rotated(expectedColumn, c.columnSteps);
        expectedRow[4] = expectedColumn[4];
        expectedRow = Rotated(expectedRow, c.rowSteps);
        expectedColumn[4] = expectedRow[4];
    } else {
        expectedRow = Rotated(expectedRow, c.rowSteps);
        expectedColumn[4] = expectedRow[4];
        expectedColumn = Rotated(expectedColumn, c.columnSteps);
        expectedRow[4] = expectedColumn[4];
    }
    EXPECT_EQ(Row(4), expectedRow);
    EXPECT_EQ(Column(4), expectedColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MosaicCommandTest,
    ::testing::Values(MosaicCommandCase{"h:4:1", 1, 1}, MosaicCommandCase{"v:4:-1", -1, -1, true},
                      MosaicCommandCase{"h:4:0.5", 0, 0}, MosaicCommandCase{"h:4:0.7", 1, 1},
                      MosaicCommandCase{"h:0:1", 0, 0}, MosaicCommandCase{"h:-1:1", 0, 0},
                      MosaicCommandCase{"v:9:1", 0, 0}, MosaicCommandCase{"x:4:1", 0, 0},
                      MosaicCommandCase{"h:4", 0, 0}, MosaicCommandCase{"", 0, 0},
                      MosaicCommandCase{"h:a:1", 0, 0}, MosaicCommandCase{"h:4:b", 0, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(MosaicTest, AFractionOfACellGlidesAndSnapsBackWithoutTurningTheCrossingLine)
{
    const std::string board = Board();
    game->ReceiveCustomValue("h:4:0.5");
    Frames(3);
    EXPECT_TRUE(game->IsBusy());
    EXPECT_NE(At(4, 4)->GetPosition(), game->CellPosition(4, 4)) << "the line glides half a cell";
    Settle();
    EXPECT_EQ(Board(), board);
}

TEST_F(MosaicTest, TheRequiredCellWonByDragsFinishesOnce)
{
    Open(MosaicMap(Property("One Type", "0") + Property("Required Positions", "4:4:0")));
    ASSERT_FALSE(game->IsFinished());
    auto zero = std::find_if(game->GetPieces().begin(), game->GetPieces().end(),
                             [](const auto& piece) { return piece->m_Type == 0; });
    ASSERT_NE(zero, game->GetPieces().end());
    auto piece = *zero;
    // Whole cells by drags of window lines: into the window's rows along its column, along its row into
    // column 4, then along column 4 into row 4.
    auto drag = [&](bool vertical, int line, int by) {
        const vec2 from = vertical ? CellCentre(line, 4) : CellCentre(4, line);
        Drag(from, from + (vertical ? vec2{0.0f, 42.0f * float(by)} : vec2{42.0f * float(by), 0.0f}));
        Settle();
    };
    for (int guard = 0; (piece->m_GridY < 3 || piece->m_GridY > 5) && guard < 9; ++guard)
        drag(true, piece->m_GridX, piece->m_GridY < 3 ? 1 : -1);
    for (int guard = 0; piece->m_GridX != 4 && !game->IsFinished() && guard < 9; ++guard)
        drag(false, piece->m_GridY, piece->m_GridX < 4 ? 1 : -1);
    for (int guard = 0; piece->m_GridY != 4 && !game->IsFinished() && guard < 9; ++guard)
        drag(true, 4, piece->m_GridY < 4 ? 1 : -1);
    Frames(2);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(MosaicTest, OneTypeWithOnePictureFinishesOnTheFirstIdleFrame)
{
    Open(MosaicMap(std::string(), 1));
    Frame();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(MosaicTest, AWindowOfMoreRowsOrColumnsThanABoardHasIsKeptToTheMostAndLogged)
{
    for (const char* field : {"Rows", "Columns"}) {
        SCOPED_TRACE(field);
        LogLineCapture lines;
        Open(MosaicMap(Property("One Type", "0") + Property(field, "2147483647")));
        EXPECT_EQ(std::string(field) == "Rows" ? game->m_Rows : game->m_Columns,
                  CSwitchableMosaicMinigame::kMaxSide);
        EXPECT_TRUE(lines.Has({"map '", "'Game'", "\"" + std::string(field) + "\" 2147483647 is above 32"}));
        EXPECT_EQ(int(game->GetPieces().size()), game->CrossCount());
        Frames(5);
    }
}

TEST_F(MosaicTest, ARebuiltBoardKeepsItsSixFakes)
{
    EXPECT_EQ(Fakes(), 6u);
    for (int rows : {2, 3, 1}) {
        game->m_Rows = rows;
        game->OnPropertyChanged(CSwitchableMosaicMinigame::GetStaticClass()->FindField("Rows"));
        EXPECT_EQ(int(game->GetPieces().size()), game->CrossCount());
        EXPECT_EQ(Fakes(), 6u);
    }
}

TEST_F(MosaicTest, PauseAndResumeAndASaveInTheMiddleKeepTheBoard)
{
    game->ReceiveCustomValue("h:3:1");
    Settle();
    const std::string board = Board();
    const size_t children = game->GetChildCount();
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
        Frame();
    }
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(game->GetChildCount(), children);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board() + std::to_string(game->GetChildCount()); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    game->ReceiveCustomValue("h:3:-1");
    Settle();
    EXPECT_NE(Board(), board);
}

TEST_F(MosaicTest, ASkipFinishesTheBoardAsItStands)
{
    game->ReceiveCustomValue("v:5:1");
    Settle();
    const std::string board = Board();
    ExpectSolvedAfterSkip(game, [&] { return Board() == board; });
}

} // namespace MinigameTest
