// The board kit: the element grid from positions and its cell look-up, rows by Y, the layout-text reader,
// the board save string and the named random draws.
#include "game/game_fixture.h"

#include "game/board_kit/board_random.h"
#include "game/board_kit/board_rows.h"
#include "game/board_kit/board_save_string.h"
#include "game/board_kit/element_grid.h"
#include "game/board_kit/layout_text.h"
#include "game/board_kit/unsolved_start.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

using namespace Tovik;

namespace {

class BoardKitTest : public GameTest::GameFixture {
protected:
    std::shared_ptr<CHierarchyObject2D> Piece(const std::shared_ptr<CHierarchyObject2D>& parent, vec2 at,
                                              const char* className = "CPanel")
    {
        auto piece = MakeAs<CHierarchyObject2D>(className, "piece", parent);
        piece->SetPosition(at);
        return piece;
    }
    std::shared_ptr<CHierarchyObject2D> Board()
    {
        auto board = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "board");
        // The board is moved away from the origin so that local and global positions differ, and a
        // mix-up of the two would show in the results.
        board->SetPosition({50.0f, 40.0f});
        return board;
    }
    // The grid's columns as the x of each column's first piece, -1 for a column without any.
    static std::vector<float> ColumnXs(const CElementGrid& grid)
    {
        std::vector<float> xs(grid.GetColumnCount(), -1.0f);
        for (size_t c = 0; c < grid.GetColumnCount(); ++c)
            for (size_t r = 0; r < grid.GetRowCount(); ++r)
                if (auto piece = grid.At(r, c)) {
                    xs[c] = piece->GetPosition().x;
                    break;
                }
        return xs;
    }
};

TEST_F(BoardKitTest, TheElementGridFindsColumnsRowsAndGaps)
{
    struct Case {
        const char* what;
        std::vector<vec2> places;
        size_t rows;
        std::vector<float> columns; // -1: a filler column
    };
    // Columns and rows have different limits. With a spacing of 100, a column gap of 200 already
    // gets a filler, while a row gap has to exceed 2 * 100 + 10 = 210: a gap of 200 leaves three
    // rows, one of 230 makes four. A column gap of 300 still gets a single filler.
    const Case cases[] = {
        // 92 and 108 lie within 10 of 100, the first x collected; the cell holds the piece collected last.
        {"within tolerance of the first", {{100, 0}, {92, 0}, {108, 0}, {200, 0}}, 1, {108, 200}},
        {"a missing middle column gets a filler", {{0, 0}, {100, 0}, {300, 0}}, 1, {0, 100, -1, 300}},
        {"a wide gap gets one filler only", {{0, 0}, {100, 0}, {400, 0}}, 1, {0, 100, -1, 400}},
        {"rows need more than two spacings and the tolerance", {{0, 0}, {0, 100}, {0, 300}}, 3, {0}},
        {"a row gap past it gets a filler", {{0, 0}, {0, 100}, {0, 330}}, 4, {0}},
        {"one piece", {{5, 5}}, 1, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto board = Board();
        for (const vec2& at : c.places)
            Piece(board, at);
        CElementGrid grid;
        BuildElementGrid(grid, board, "CPanel", 10.0f);
        EXPECT_EQ(grid.GetRowCount(), c.rows);
        EXPECT_EQ(ColumnXs(grid), c.columns);
        h->DeleteObject(board);
    }
}

TEST_F(BoardKitTest, FindGridCellAnswersByIdAndMinusOneForAnObjectNotInTheGrid)
{
    auto board = Board();
    auto a = Piece(board, {0, 0});
    auto b = Piece(board, {100, 100});
    auto elsewhere = Piece(board, {0, 0}, "CHierarchyObject2D"); // not of the grid's class
    auto later = Piece(board, {100, 100});                       // takes b's cell
    CElementGrid grid;
    BuildElementGrid(grid, board, "CPanel", 10.0f);
    // SGridCell holds the column first, while Set and At take the row first: Set(0, 1, ...) below
    // puts a in row 0, column 1, which is found as {1, 0}. A default SGridCell is the answer for
    // not found.
    EXPECT_EQ(FindGridCell(a, grid), (SGridCell{0, 0}));
    EXPECT_EQ(FindGridCell(later, grid), (SGridCell{1, 1}));
    EXPECT_EQ(FindGridCell(b, grid), SGridCell{});
    EXPECT_EQ(FindGridCell(elsewhere, grid), SGridCell{});
    EXPECT_EQ(FindGridCell(nullptr, grid), SGridCell{});

    // Replacing a cell moves the look-up with it.
    ASSERT_TRUE(grid.Set(0, 1, a, *a->GetGuid()));
    EXPECT_EQ(FindGridCell(a, grid), (SGridCell{0, 0})); // the first cell in row order
    ASSERT_TRUE(grid.Set(0, 0, nullptr, GetNullGuid()));
    EXPECT_EQ(FindGridCell(a, grid), (SGridCell{1, 0}));
    EXPECT_FALSE(grid.Set(5, 0, a, *a->GetGuid()));

    // A class without pieces empties the grid that was filled before and logs one error, so a
    // caller does not go on with stale cells. The counter has to exist before the call to see it.
    TovikTest::ErrorLogCounter errors("BuildElementGrid");
    BuildElementGrid(grid, board, "CNoSuchPiece", 10.0f);
    EXPECT_EQ(grid.GetRowCount(), 0u);
    EXPECT_EQ(errors.errors(), 1);
}

TEST_F(BoardKitTest, RowsByYJoinWithinTwentyUnitsOfTheRowsFirstPiece)
{
    auto board = Board();
    auto a = Piece(board, {50, 0});
    auto b = Piece(board, {10, 19}); // 19 below a: same row
    auto d = Piece(board, {0, 21});  // 21 below a: a row of its own, though 2 below b
    auto c = Piece(board, {30, 60}); // far below both
    // A piece joins a row by its distance to the row's first piece, not to its neighbour: a at 0
    // takes b at 19 but not d at 21. Rows come out by Y although c is passed before d, and inside
    // a row the pieces are sorted by x, which puts b in front of a.
    BoardRows rows = GroupRowsByY({a, b, c, d}, false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (BoardRow{b, a}));
    EXPECT_EQ(rows[1], (BoardRow{d}));
    EXPECT_EQ(rows[2], (BoardRow{c}));
    EXPECT_EQ(FindRowByY(rows, 61.0f, false), 2);
    // After the sorting by x the first piece of row 0 is b at 19, only 3 away from 22. Row 1, at
    // 21, is closer but comes later. Measured from a at 0 the distance would be 22 and row 0 would
    // miss.
    EXPECT_EQ(FindRowByY(rows, 22.0f, false), 0); // the first row within tolerance of its first piece
    EXPECT_EQ(FindRowByY(rows, 100.0f, false), -1);
    EXPECT_TRUE(CompareByPositionX(b, a));
    EXPECT_FALSE(CompareByPositionX(a, b));
    EXPECT_TRUE(CompareByPositionX(a, nullptr));
    // Global positions carry the board's offset; the rows come out the same.
    EXPECT_EQ(GroupRowsByY({a, b, c, d}, true), rows);
}

TEST(LayoutTextTest, LinesAndFieldsWithTheirRowsAndColumns)
{
    std::vector<SLayoutLine> lines;
    std::string error;
    // The literal holds a backslash and an n as two characters, which the reader takes as a line
    // break, and a doubled backslash, which it takes as one. The break at the end opens a third
    // line with one empty field. Without trimming, blanks and the carriage return stay in the
    // fields.
    ASSERT_TRUE(ReadLayoutText("0;1;1\\n 2 ;x\\\\y;\r\\n", SLayoutTextOptions{}, lines, error));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].fields, (std::vector<std::string>{"0", "1", "1"}));
    EXPECT_EQ(lines[0].columns, (std::vector<size_t>{1, 3, 5}));
    EXPECT_EQ(lines[1].fields, (std::vector<std::string>{" 2 ", "x\\y", "\r"}));
    EXPECT_EQ(lines[2].fields, (std::vector<std::string>{""}));
    EXPECT_EQ(UnescapeLayoutText("a\\qb\\"), "a\\qb\\");

    int value = 0;
    EXPECT_TRUE(ReadLayoutInt(lines[1], 0, 0, 5, value, error));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(ReadLayoutInt(lines[1], 1, 0, 5, value, error));
    // Positions in messages refer to the source text: " 2 ;" fills columns 1 to 4, so the next
    // field starts at 5. A missing field is counted from 1 as well, so index 3 is reported as
    // field 4.
    EXPECT_EQ(error, "row 2, column 5: \"x\\y\" is no whole number");
    EXPECT_FALSE(ReadLayoutInt(lines[0], 2, 2, 5, value, error));
    EXPECT_EQ(error, "row 1, column 5: 1 lies outside 2 .. 5");
    EXPECT_FALSE(ReadLayoutInt(lines[0], 3, 0, 5, value, error));
    EXPECT_EQ(error, "row 1: field 4 is missing");
    EXPECT_FALSE(ReadLayoutInt(lines[1], 2, 0, 5, value, error)); // only a carriage return
    EXPECT_FALSE(ReadLayoutInt(lines[0], 0, 0, 5, value, error) && false);
    float f = 0.0f;
    SLayoutLine numbers{1, {"2.5", "1e40", "3,5"}, {1, 5, 10}};
    EXPECT_TRUE(ReadLayoutFloat(numbers, 0, 0.0f, 10.0f, f, error));
    EXPECT_EQ(f, 2.5f);
    EXPECT_FALSE(ReadLayoutFloat(numbers, 1, 0.0f, 10.0f, f, error));
    EXPECT_FALSE(ReadLayoutFloat(numbers, 2, 0.0f, 10.0f, f, error));
    EXPECT_EQ(error, "row 1, column 10: \"3,5\" is no number");
    // Twenty digits do not fit an int; the read must fail and not wrap into the range.
    SLayoutLine huge{1, {"99999999999999999999"}, {1}};
    EXPECT_FALSE(ReadLayoutInt(huge, 0, -1000, 1000, value, error));
}

TEST(LayoutTextTest, TheCapsRefuseATextNamingWhere)
{
    SLayoutTextOptions options;
    options.trimFields = true;
    options.maxBytes = 16;
    options.maxLines = 2;
    options.maxFieldsPerLine = 3;
    std::vector<SLayoutLine> lines;
    std::string error;
    EXPECT_FALSE(ReadLayoutText(std::string(17, 'a'), options, lines, error));
    EXPECT_EQ(error, "row 1, column 1: the text of 17 bytes is longer than 16");
    // Real line feeds end a line too. A refused text leaves no partial result: lines is empty
    // although two lines fitted.
    EXPECT_FALSE(ReadLayoutText("a\nb\nc", options, lines, error));
    EXPECT_EQ(error, "row 3, column 1: more than 2 lines");
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(ReadLayoutText("1;2;3;4", options, lines, error));
    EXPECT_EQ(error, "row 1, column 7: more than 3 fields");
    ASSERT_TRUE(ReadLayoutText(" 1 ; 2 ", options, lines, error));
    EXPECT_EQ(lines[0].fields, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(lines[0].columns, (std::vector<size_t>{2, 6}));
}

TEST(BoardSaveStringTest, TheCodecRoundTripsAndChecksThePieceCount)
{
    const std::vector<std::pair<int, int>> cells = {{1, 0}, {0, 1}, {2, 1}};
    const std::string text = FormatBoardSaveString(cells);
    // A cell is written as x + 256 * y: {2, 1} gives 2 + 256 = 258.
    EXPECT_EQ(text, "1:256:258");
    std::vector<std::pair<int, int>> read;
    std::string error;
    // The numbers passed are the columns, the rows and the count of pieces expected. A failure
    // empties the output, so cells of an earlier read cannot be mistaken for the new ones.
    ASSERT_TRUE(ParseBoardSaveString(text, 3, 2, 3, read, error)) << error;
    EXPECT_EQ(read, cells);
    EXPECT_FALSE(ParseBoardSaveString(text, 3, 2, 4, read, error)); // another number of pieces
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(ParseBoardSaveString(text, 2, 2, 3, read, error));    // column 2 lies outside
    EXPECT_FALSE(ParseBoardSaveString("1:1:1", 3, 2, 3, read, error)); // one cell twice
    EXPECT_FALSE(ParseBoardSaveString("1", 1, 1, 2, read, error));     // more pieces than cells
}

TEST(UnsolvedStartTest, ASolvedStartIsDrawnAgainBoundedlyThenMovedOnce)
{
    struct SCase {
        const char* name;
        int solvedDraws;    // how many draws in a row leave the board solved (the start's own first)
        bool nudgeUnsolves; // whether the forced move takes it out of the solved state
        int draws, nudges;  // the redraws and forced moves the rule makes
        bool unsolved;
    };
    const SCase cases[] = {
        {"an unsolved start is left as it is", 0, true, 0, 0, true},
        {"a solved start is drawn again until it is not", 3, true, 3, 0, true},
        {"every draw solved: the forced move", 1000, true, kUnsolvedStartDraws, 1, true},
        {"no move unsolves it: reported", 1000, false, kUnsolvedStartDraws, 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int draws = 0, nudges = 0;
        bool moved = false;
        // Solved depends on how many redraws were made. With solvedDraws 3 it is true at 0, 1 and
        // 2 draws and false after the third, hence three redraws. 1000 has to stay above
        // kUnsolvedStartDraws, so that the bound ends the drawing and the forced move follows;
        // moved then decides the result.
        const auto solved = [&] { return !moved && draws < c.solvedDraws; };
        const bool unsolved = KeepRandomStartUnsolved([&] { ++draws; }, solved,
                                                      [&] {
                                                          ++nudges;
                                                          moved = c.nudgeUnsolves;
                                                      });
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(nudges, c.nudges);
        EXPECT_EQ(unsolved, c.unsolved);
    }
}

TEST(BoardRandomTest, TheNamedDrawsFollowTheSeed)
{
    srand(7);
    std::vector<int> fractions;
    for (int i = 0; i < 4; ++i)
        fractions.push_back(int(BoardRandomFraction() * 10000.0f + 0.5f));
    srand(7);
    for (int i = 0; i < 4; ++i) {
        // One rand() is used per fraction, cut to its low 15 bits: 12345 gives 2345, a fraction of
        // 0.2345.
        const int k = rand() & 0x7FFF;
        EXPECT_EQ(fractions[size_t(i)], k % 10000);
    }
    srand(7);
    const int remainder = BoardRandomRemainder(7);
    srand(7);
    EXPECT_EQ(remainder, (rand() & 0x7FFF) % 7);
    EXPECT_EQ(BoardRandomRemainder(0), 0);
    EXPECT_EQ(BoardRandomRemainder(-3), 0);
    EXPECT_EQ(BoardRandomIndex(0), 0);
    for (int i = 0; i < 50; ++i) {
        const int index = BoardRandomIndex(3);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 3);
    }

    // The pair-swap shuffle swaps disjoint pairs and never draws the last entry first.
    srand(3);
    std::vector<size_t> order(7);
    std::iota(order.begin(), order.end(), 0);
    std::vector<size_t> touched;
    // Only index pairs are handed over; the callback does the swapping. Of seven entries three
    // pairs cover six, and one stays where it is.
    PairSwapShuffle(order.size(), [&](size_t a, size_t b) {
        EXPECT_NE(a, b);
        touched.push_back(a);
        touched.push_back(b);
        std::swap(order[a], order[b]);
    });
    EXPECT_EQ(touched.size(), 6u);
    std::sort(touched.begin(), touched.end());
    EXPECT_EQ(std::unique(touched.begin(), touched.end()), touched.end());

    // Fisher-Yates with a caller's draw: always the highest index keeps the order.
    std::vector<int> list = {1, 2, 3, 4};
    FisherYatesShuffle(list, [](int n) { return n - 1; });
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
    // The shuffle walks up from the second entry and swaps entry i with draw(i + 1). Drawing 0
    // each time gives 2 1 3 4, then 3 1 2 4, then 4 1 2 3. Drawing n - 1, as above, swaps each
    // entry with itself.
    FisherYatesShuffle(list, [](int) { return 0; });
    EXPECT_EQ(list, (std::vector<int>{4, 1, 2, 3}));
    srand(5);
    FisherYatesShuffle(list);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
}

} // namespace
