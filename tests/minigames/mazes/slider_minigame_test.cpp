// The sliding blocks: the board's and the blocks' layout readers, and the game played through the real
// input routing: drags slide a block along one axis as far as every piece may go, the slide that covers
// every "must be covered" cell solves the board and the board's "OnSolved" finishes the game; a skip locks
// the board and finishes, a block whose pivot is off the board is not slid, a board of no size has no cell,
// and a save in the middle loads into the board at its start, as every start of the game does.
#include "../kit/minigame_kit.h"

#include "minigames/mazes/slider_minigame.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSlider = 172;
// SliderMap's default board is 500 by 300 over 5 columns and 3 rows, so a cell is 100 on both
// sides. A change to the default size or to kBoardLayout has to change this too, or the drags
// start and end in the wrong cells.
constexpr float kSliderCell = 100.0f;

std::string SliderGuid(int n)
{
    return Guid(kSlider, n);
}

// The board of the class's default text without its comments: two "must be covered" cells right of two
// fixed cells.
const char kBoardLayout[] = "XXXXXXX\\nX     X\\nX   XcX\\nX   XcX\\nXXXXXXX";

// The layout's "O" is the pivot and the initial grid position is the pivot's cell, not the block's
// top left one. Ids share one number range with SliderMap, which uses 1 to 7 itself and gives its
// event logs 20, so the tests number their blocks 10 and 11.
std::string Block(const std::string& name, int id, int x, int y, const std::string& layout = "O")
{
    return Object(name, "CSliderBlock", SliderGuid(id),
                  Property("Block Layout", layout) +
                      Property("Initial grid position (X)", std::to_string(x)) +
                      Property("Initial grid position (Y)", std::to_string(y)) + Property("No Input", "1"));
}

// The board stands at 0:0, which lets the tests use board coordinates as drag points. Solving ends
// the game only through the OnSolved_finish action under the board, whose target is the game's
// guid, number 2; the log actions beside it are what Raised counts.
std::string SliderMap(const std::string& blocks, const std::string& layout = kBoardLayout,
                      const std::string& width = "500")
{
    return Map(Object("Root", "CHierarchyRoot", SliderGuid(1), "",
                      Object("Game", "CSliderMinigame", SliderGuid(2),
                             Property("Width", "1024") + Property("Height", "768"),
                             Object("Board", "CSliderBoard", SliderGuid(3),
                                    Property("Position", "0:0") + Property("Width", width) +
                                        Property("Height", "300") + Property("Board Layout", layout),
                                    blocks +
                                        Object("OnSolved_finish", "CFinishMinigameAction", SliderGuid(4),
                                               Property("Target", SliderGuid(2))) +
                                        Object("OnSolved_log", "CMgLogAction", SliderGuid(5), "") +
                                        Object("OnSlideBegin_log", "CMgLogAction", SliderGuid(6), "") +
                                        Object("OnSlideEnd_log", "CMgLogAction", SliderGuid(7), "")) +
                                 EventLogs(kSlider, 20, {"OnFinished", "OnSkipped"}))));
}

std::string TwoBlocks()
{
    return Block("A", 10, 0, 0) + Block("B", 11, 2, 0);
}

// A slide found by the search: the block's index, the direction (0 left, 1 right, 2 up, 3 down), cells.
struct SSlide {
    // Index into the search's pieces and state, which must list the blocks in the same order.
    size_t block;
    // The direction also indexes the dx, dy and axis tables, so their order has to match here, in
    // the search and in the test that plays the slides.
    int direction, cells;
};

// A breadth-first search over the blocks' pivot cells, sliding one block along one axis a turn, by the
// layout's rules (the axes of the cells left and entered, other blocks, the "Block Type"), to a state in
// which every "must be covered" cell is covered and every "must be empty" one is not.
std::vector<SSlide> SolveBySlides(const SSliderBoardLayout& layout,
                                  const std::vector<std::vector<std::pair<int, int>>>& pieces,
                                  std::vector<std::pair<int, int>> start)
{
    using State = std::vector<std::pair<int, int>>;
    // Gives each cell the index of the block on it, or -1. Pieces beyond the edge are left out, so
    // a block may reach over the board without writing outside the vector.
    auto covered = [&](const State& s) {
        std::vector<int> owner(layout.cells.size(), -1);
        for (size_t b = 0; b < s.size(); ++b)
            for (const auto& [dx, dy] : pieces[b]) {
                const int c = s[b].first + dx, r = s[b].second + dy;
                if (c >= 0 && r >= 0 && c < layout.columns && r < layout.rows)
                    owner[size_t(r * layout.columns + c)] = int(b);
            }
        return owner;
    };
    // Goal 2 fails on a bare cell and goal 1 on a covered one; goal 0 asks for nothing, so blocks
    // may rest there.
    auto solved = [&](const State& s) {
        const std::vector<int> owner = covered(s);
        for (size_t i = 0; i < layout.cells.size(); ++i)
            if ((layout.cells[i].goal == 2 && owner[i] < 0) || (layout.cells[i].goal == 1 && owner[i] >= 0))
                return false;
        return true;
    };
    // The axis values are bits that match the layout's axes: 1 is horizontal, for left and right,
    // and 2 is vertical, for up and down. A cell with 3 allows both.
    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1}, axis[4] = {1, 1, 2, 2};
    // Holds for each state reached the state before it and the slide that led here. It doubles as
    // the visited set, which keeps the search finite.
    std::map<State, std::pair<State, SSlide>> from;
    std::deque<State> open{start};
    // The start is its own predecessor with a dummy slide. Being in the map already, it cannot be
    // entered again and get a real predecessor, which would make the walk back run in a circle.
    from[start] = {start, {0, 0, 0}};
    while (!open.empty()) {
        State s = open.front();
        open.pop_front();
        if (solved(s)) {
            std::vector<SSlide> slides;
            // Walks back from the solved state and puts each slide in front, so the list comes out
            // in playing order. A start that is already solved gives an empty list.
            while (s != start) {
                slides.insert(slides.begin(), from[s].second);
                s = from[s].first;
            }
            return slides;
        }
        const std::vector<int> owner = covered(s);
        for (size_t b = 0; b < s.size(); ++b)
            for (int d = 0; d < 4; ++d)
                for (int n = 1;; ++n) {
                    bool ok = true;
                    for (const auto& [px, py] : pieces[b]) {
                        // c0 and r0 are the cell this piece leaves in step n, c1 and r1 the cell
                        // it enters.
                        const int c0 = s[b].first + px + dx[d] * (n - 1),
                                  r0 = s[b].second + py + dy[d] * (n - 1);
                        const int c1 = c0 + dx[d], r1 = r0 + dy[d];
                        if (c1 < 0 || r1 < 0 || c1 >= layout.columns || r1 >= layout.rows) {
                            ok = false;
                            break;
                        }
                        const int i0 = r0 * layout.columns + c0, i1 = r1 * layout.columns + c1;
                        // Both cells must allow the axis: a '-' cell can be neither entered nor
                        // left vertically. Cells owned by the moving block count as free, because
                        // its pieces move together; without that an L would block itself.
                        if (!(layout.cells[size_t(i0)].axes & axis[d]) ||
                            !(layout.cells[size_t(i1)].axes & axis[d]) ||
                            (owner[size_t(i1)] >= 0 && owner[size_t(i1)] != int(b))) {
                            ok = false;
                            break;
                        }
                    }
                    if (!ok)
                        break;
                    State next = s;
                    next[b] = {s[b].first + dx[d] * n, s[b].second + dy[d] * n};
                    // emplace keeps an existing entry, so only new states are queued. As the queue
                    // is first in, first out, a state is first reached by the fewest slides, and
                    // the answer is a shortest one.
                    if (from.emplace(next, std::make_pair(s, SSlide{b, d, n})).second)
                        open.push_back(next);
                }
    }
    ADD_FAILURE() << "the board has no solution";
    return {};
}

} // namespace

// ---- the layouts --------------------------------------------------------------------------------------

struct SBoardCase {
    const char* what;
    const char* text;
    bool accepted;
    // Cells inside the frame: a line of 7 characters gives 5 columns, and 5 lines give 3 rows. A
    // rejected text must leave both at 0.
    int columns, rows;
};

class SliderBoardLayoutTest : public ::testing::TestWithParam<SBoardCase> {};

// The size is checked for rejected texts too, so a reader that fails half way must not leave a
// partly filled layout behind.
TEST_P(SliderBoardLayoutTest, ReadsFramedLinesOfTheLegend)
{
    const SBoardCase& c = GetParam();
    SCOPED_TRACE(c.what);
    SSliderBoardLayout layout;
    std::string error;
    EXPECT_EQ(ReadSliderBoardLayout(c.text, layout, error), c.accepted) << error;
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.cells.size(), size_t(c.columns * c.rows));
    if (!c.accepted) {
        EXPECT_FALSE(error.empty());
    }
}

// Rows are separated by a backslash and an n as two characters, while the \r and \t in the second
// case are real control characters. Its lines come down to XXXX, X -X and XXXX, which is 2 columns
// by 1 row.
INSTANTIATE_TEST_SUITE_P(
    Texts, SliderBoardLayoutTest,
    ::testing::Values(SBoardCase{"the board", kBoardLayout, true, 5, 3},
                      SBoardCase{"indented by blanks and tabs, lines ending in CR",
                                 "  XXXX\r\\n\tX -X\\n XXXX", true, 2, 1},
                      SBoardCase{"a comment line between rows, blank lines", "XXXX\\n\\n# note\\nX|vX\\nXXXX",
                                 true, 2, 1},
                      SBoardCase{"two lines of XX: an empty board", "XX\\nXX", true, 0, 0},
                      SBoardCase{"one line of XXX: no cells", "XXX", true, 1, 0},
                      SBoardCase{"only comments: an empty board", "# a\\n#b", true, 0, 0},
                      SBoardCase{"the last line one short", "XXXX\\nX  X\\nXXX", false, 0, 0},
                      SBoardCase{"a row without its frame", "XXXX\\nX   \\nXXXX", false, 0, 0},
                      SBoardCase{"a '#' inside a row", "XXXX\\nX#cX\\nXXXX", false, 0, 0},
                      SBoardCase{"a character outside the legend", "XXXX\\nXa X\\nXXXX", false, 0, 0}),
    [](const ::testing::TestParamInfo<SBoardCase>& info) { return "Case" + std::to_string(info.index); });

TEST(SliderBoardLayout, TheLegendGivesAxesAndGoals)
{
    SSliderBoardLayout layout;
    std::string error;
    ASSERT_TRUE(ReadSliderBoardLayout("XXXXXXXXXXXX\\nX -|XchvCHVX\\nXXXXXXXXXXXX", layout, error)) << error;
    // Axes are bits, 1 horizontal and 2 vertical. Goal 2 is "must be covered" and 1 "must be
    // empty". For example 'h' at index 5 has axes 1 and goal 2, and 'C' at index 7 has axes 3 and
    // goal 1.
    const int axes[10] = {3, 1, 2, 0, 3, 1, 2, 3, 1, 2}, goals[10] = {0, 0, 0, 0, 2, 2, 2, 1, 1, 1};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(layout.cells[size_t(i)].axes, axes[i]) << i;
        EXPECT_EQ(layout.cells[size_t(i)].goal, goals[i]) << i;
    }
}

struct SBlockCase {
    const char* what;
    const char* text;
    bool accepted;
    // Offsets from the pivot as column and row, growing to the right and down, in reading order.
    // The vectors are compared whole, so the order counts; a rejected text must leave none.
    std::vector<std::pair<int, int>> pieces;
};

class SliderBlockLayoutTest : public ::testing::TestWithParam<SBlockCase> {};

TEST_P(SliderBlockLayoutTest, ReadsPiecesAroundThePivot)
{
    const SBlockCase& c = GetParam();
    SCOPED_TRACE(c.what);
    std::vector<std::pair<int, int>> pieces;
    std::string error;
    EXPECT_EQ(ReadSliderBlockLayout(c.text, pieces, error), c.accepted) << error;
    EXPECT_EQ(pieces, c.pieces);
}

// In the L the pivot is at column 2 of its line, so the last line's XX at columns 2 and 3, two
// rows down, gives (0, 2) and (1, 2). In "  O", "X" the second line's X is at column 0, hence 0 -
// 2 = -2. Unlike the board's reader, this one refuses tabs and CR.
INSTANTIATE_TEST_SUITE_P(
    Texts, SliderBlockLayoutTest,
    ::testing::Values(SBlockCase{"an L with comments",
                                 "# L\\n\\n  O\\n  X\\n  XX\\n# end",
                                 true,
                                 {{0, 0}, {0, 1}, {0, 2}, {1, 2}}},
                      SBlockCase{"a piece left of the pivot", "XO", true, {{-1, 0}, {0, 0}}},
                      SBlockCase{"a second O in the pivot's line is a piece", "OO", true, {{0, 0}, {1, 0}}},
                      SBlockCase{"columns count from each line's start", "  O\\nX", true, {{0, 0}, {-2, 1}}},
                      SBlockCase{"a line of spaces is no row", "O\\n   \\nX", true, {{0, 0}, {0, 1}}},
                      SBlockCase{"a space inside the span", "O O", false, {}},
                      SBlockCase{"a second O in another line", "O\\nO", false, {}},
                      SBlockCase{"no pivot", "XX", false, {}},
                      SBlockCase{"a comment only in the first column", "O\\n  # word", false, {}},
                      SBlockCase{"a tab before the shape", "\tO", false, {}},
                      SBlockCase{"a line ending in CR", "O\r\\nX", false, {}},
                      SBlockCase{"another character", "OY", false, {}}),
    [](const ::testing::TestParamInfo<SBlockCase>& info) { return "Case" + std::to_string(info.index); });

// ---- the game -----------------------------------------------------------------------------------------

class SliderTest : public MinigameKit {
protected:
    std::shared_ptr<CSliderMinigame> game;
    std::shared_ptr<CSliderBoard> board;

    // Also used to load a save in the middle of a test, and it then replaces game and board. The
    // assertion leaves only this function, so a failed lookup is reported here while the calling
    // test runs on.
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CSliderMinigame>("Root.Game");
        board = Find<CSliderBoard>("Root.Game.Board");
        ASSERT_TRUE(game && board);
        Start(game);
    }
    // Looks the block up anew on each call, so that after a reload no test holds on to a block of
    // the previous map.
    std::shared_ptr<CSliderBlock> BlockNamed(const std::string& name) const
    {
        return Find<CSliderBlock>("Root.Game.Board." + name);
    }
    // The cell a block's pivot stands on.
    std::pair<int, int> CellOf(const std::string& name) const
    {
        return board->PointToGrid(BlockNamed(name)->m_cachedPosition);
    }
    static vec2 Centre(int column, int row)
    {
        return {(float(column) + 0.5f) * kSliderCell, (float(row) + 0.5f) * kSliderCell};
    }
    // The target is only where the drag ends; the block may stop short of it, so tests check
    // CellOf afterwards.
    void Slide(int fromColumn, int fromRow, int toColumn, int toRow)
    {
        Drag(Centre(fromColumn, fromRow), Centre(toColumn, toRow));
        Frame();
    }
    // The blocks' cells and the board's flags.
    std::string Board() const
    {
        // For example "A@0,0 B@2,0 open". The map must hold both an A and a B, since neither
        // lookup is checked.
        std::string text;
        for (const char* name : {"A", "B"}) {
            const auto [c, r] = CellOf(name);
            text += std::string(name) + "@" + std::to_string(c) + "," + std::to_string(r) + " ";
        }
        return text + (board->IsSolved() ? "solved" : "open") + (board->IsLocked() ? " locked" : "");
    }
};

// Checks the game's sliding rules against a search written separately from them. Its shortest
// answer has four slides: B to (4, 0), B down to (4, 2), A to (4, 0), A down to (4, 1). B has to
// go first, as it stands in A's way.
TEST_F(SliderTest, TheSearchsSlidesPlayedByDragsSolveTheBoardAndFinish)
{
    Open(SliderMap(TwoBlocks()));
    EXPECT_EQ(Board(), "A@0,0 B@2,0 open");
    EXPECT_FALSE(board->GetDebugShapes()); // the game runs without the editor
    SSliderBoardLayout layout;
    std::string error;
    ASSERT_TRUE(ReadSliderBoardLayout(kBoardLayout, layout, error));
    const std::vector<SSlide> slides = SolveBySlides(layout, {{{0, 0}}, {{0, 0}}}, {{0, 0}, {2, 0}});
    ASSERT_FALSE(slides.empty());
    const char* names[2] = {"A", "B"};
    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
    for (const SSlide& slide : slides) {
        const auto [c, r] = CellOf(names[slide.block]);
        Slide(c, r, c + dx[slide.direction] * slide.cells, r + dy[slide.direction] * slide.cells);
        // The game must reach exactly the cell the search names; a block that stopped early would
        // put the later slides out of step.
        EXPECT_EQ(CellOf(names[slide.block]), std::make_pair(c + dx[slide.direction] * slide.cells,
                                                             r + dy[slide.direction] * slide.cells));
    }
    EXPECT_TRUE(board->IsSolved());
    EXPECT_EQ(Raised("OnSolved"), 1);
    // One begin and one end for each drag, however many cells it crosses.
    EXPECT_EQ(Raised("OnSlideBegin"), int(slides.size()));
    EXPECT_EQ(Raised("OnSlideEnd"), int(slides.size()));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(SliderTest, ABlockSlidesAsFarAsTheCellsAllowAndSnapsToThePivotsCell)
{
    Open(SliderMap(TwoBlocks()));
    Slide(0, 0, 4, 0); // stopped by B at (2, 0)
    EXPECT_EQ(CellOf("A"), std::make_pair(1, 0));
    Slide(1, 0, 1, 2);
    EXPECT_EQ(CellOf("A"), std::make_pair(1, 2));
    Slide(1, 2, 4, 2); // the fixed cell at (3, 2) stops it
    EXPECT_EQ(CellOf("A"), std::make_pair(2, 2));
    // The occupancy follows: (1, 0) is free again, (2, 2) is A's.
    EXPECT_FALSE(board->GetBlockAtPoint(Centre(1, 0)));
    EXPECT_EQ(board->GetBlockAtPoint(Centre(2, 2)), BlockNamed("A"));
    // Released half way between two cells: the cell that holds the pivot.
    Drag(Centre(2, 2), vec2{Centre(0, 2).x + 40.0f, Centre(0, 2).y});
    Frame();
    // The release point is x = 50 + 40 = 90, still within column 0, which spans 0 to 100.
    EXPECT_EQ(CellOf("A"), std::make_pair(0, 2));
    EXPECT_FALSE(board->IsSolved());
}

TEST_F(SliderTest, AnLBlockGoesAsFarAsItsMostConstrainedPiece)
{
    // The piece below the pivot meets the fixed cell at (3, 1) once the pivot stands at column 2.
    Open(SliderMap(Block("A", 10, 0, 0, "OX\\nX") + Block("B", 11, 4, 2)));
    // At column 3 the two upper pieces would fit on (3, 0) and (4, 0), so the lower piece alone
    // decides. B at (4, 2) is out of the way.
    Slide(0, 0, 3, 0);
    EXPECT_EQ(CellOf("A"), std::make_pair(2, 0));
}

TEST_F(SliderTest, TheBlockTypeLimitsTheAxes)
{
    Open(SliderMap(Block("A", 10, 0, 0) + Block("B", 11, 2, 1)));
    // Type 1 lets a block slide horizontally but not vertically, and type 0 refuses the vertical
    // slide as well. The cells aimed at below are free and open to both axes, so only the type can
    // hold the blocks back.
    BlockNamed("A")->m_BlockType = 1;
    BlockNamed("B")->m_BlockType = 0;
    Slide(0, 0, 0, 2);
    EXPECT_EQ(CellOf("A"), std::make_pair(0, 0));
    Slide(2, 1, 2, 0);
    EXPECT_EQ(CellOf("B"), std::make_pair(2, 1));
    EXPECT_EQ(Raised("OnSlideEnd"), 2); // a block that cannot move still fires its slide events
    Slide(0, 0, 1, 0);
    EXPECT_EQ(CellOf("A"), std::make_pair(1, 0));
}

TEST_F(SliderTest, ASkipLocksTheBoardAsItIsAndFinishes)
{
    Open(SliderMap(TwoBlocks()));
    Slide(2, 0, 4, 0);
    // The skip moves no block: the goals stay uncovered and the board is locked but not solved.
    // "OnSolved" therefore stays silent, and the finish comes from the skip itself, not from the
    // board's action.
    ExpectSolvedAfterSkip(game, [this] { return board->IsLocked() && !board->IsSolved(); });
    EXPECT_EQ(Raised("OnSolved"), 0);
    EXPECT_EQ(CellOf("B"), std::make_pair(4, 0));
}

TEST_F(SliderTest, ASaveInTheMiddleLoadsIntoTheBoardAsLeftAndPlaysOn)
{
    Open(SliderMap(TwoBlocks()));
    const std::string start = Board();
    Slide(2, 0, 4, 0);
    Slide(4, 0, 4, 2);
    ASSERT_EQ(CellOf("B"), std::make_pair(4, 2));
    const std::string played = Board();
    ASSERT_NE(played, start);
    // The second round saves the game that the first one loaded, so the binary form is also tested
    // on a board that has already been through a load.
    for (SaveForm form : {SaveForm::Xml, SaveForm::Binary}) {
        SCOPED_TRACE(SaveFormName(form));
        const std::string saved = Save(form);
        Open(saved, form);
        EXPECT_EQ(Board(), played); // the blocks stand where the player let them go
    }
    // With B on (4, 2), A's way along row 0 and down to (4, 1) completes the solution. This needs
    // the occupancy and the finish action to work after two loads, not just the positions.
    Slide(0, 0, 4, 0);
    Slide(4, 0, 4, 1);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(SliderTest, AResetAfterALoadPutsTheBlocksBackAtTheirInitialCells)
{
    Open(SliderMap(TwoBlocks()));
    const std::string start = Board();
    Slide(2, 0, 4, 0);
    Open(Save(SaveForm::Xml), SaveForm::Xml);
    ASSERT_NE(Board(), start);
    // The loaded game must still know the initial cells apart from the current ones; otherwise the
    // reset would return B to (4, 0) instead of (2, 0).
    game->Reset();
    EXPECT_EQ(Board(), start);
    // And so they stay over the next save and load.
    Open(Save(SaveForm::Binary), SaveForm::Binary);
    EXPECT_EQ(Board(), start);
}

TEST_F(SliderTest, ABlockWhosePivotIsOffTheBoardStaysAndTheDragEndsWithoutEvents)
{
    // The pivot at column -1, its one piece on (0, 0).
    Open(SliderMap(Block("A", 10, -1, 0, "OX") + Block("B", 11, 2, 0)));
    // The occupancy knows the block by its one piece on the board, so the drag does pick it up,
    // and it is the pivot's place that keeps it still.
    ASSERT_EQ(board->GetBlockAtPoint(Centre(0, 0)), BlockNamed("A"));
    const vec2 before = BlockNamed("A")->GetPosition();
    Slide(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(BlockNamed("A")->GetPosition().x, before.x);
    EXPECT_FLOAT_EQ(BlockNamed("A")->GetPosition().y, before.y);
    // This differs from a block held by its type or its neighbours, whose drag does fire both
    // slide events.
    EXPECT_EQ(Raised("OnSlideBegin"), 0);
    EXPECT_EQ(Raised("OnSlideEnd"), 0);
}

// The layout still has 5 columns, but each is 0 / 5 = 0 wide, so mapping a point must not divide
// by the cell size. Even the board's own corner belongs to no cell, and the skip still has to
// lock.
TEST_F(SliderTest, ABoardOfNoWidthHasNoCellAndMapsNoPoint)
{
    Open(SliderMap(TwoBlocks(), kBoardLayout, "0"));
    EXPECT_EQ(board->PointToGrid(vec2{10.0f, 10.0f}), std::make_pair(-1, -1));
    EXPECT_FALSE(board->GetCellAtPoint(vec2{0.0f, 0.0f}));
    Drag(vec2{50.0f, 50.0f}, vec2{250.0f, 50.0f});
    EXPECT_EQ(Raised("OnSlideBegin"), 0);
    board->Skip();
    EXPECT_TRUE(board->IsLocked());
}

TEST_F(SliderTest, AfterTheSolutionNoBlockSlidesUntilAReset)
{
    Open(SliderMap(TwoBlocks()));
    Slide(2, 0, 4, 0);
    Slide(4, 0, 4, 2);
    Slide(0, 0, 4, 0);
    Slide(4, 0, 4, 1);
    ASSERT_TRUE(board->IsSolved());
    // The cell at (4, 0) is free again and allows the vertical axis, so nothing but the solved
    // state keeps A in place.
    Slide(4, 1, 4, 0);
    EXPECT_EQ(CellOf("A"), std::make_pair(4, 1));
    board->CheckSolved();
    EXPECT_EQ(Raised("OnSolved"), 1); // once a solution
    board->Reset();
    // The reset clears the solved state along with the positions, which the "open" at the end
    // shows.
    EXPECT_EQ(Board(), "A@0,0 B@2,0 open");
}

} // namespace MinigameTest
