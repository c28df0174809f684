// The maze: the board text's reader (rows split only by backslash-n, the legend, the padding), the wall
// tiles' textures, and the game played through the real input routing: clicks lay and turn arrows, GO runs
// the character along them, a failed run walks back and leaves a clean board, the run that ends on the
// finish with every key finishes the game; a skip finishes it (one during a run with the character at rest
// where its step lands), a board without a start takes no run, and a save in the middle loads into the same
// board.
#include "../kit/minigame_kit.h"

#include "gfx/gfx_image_2d.h"
#include "minigames/mazes/maze_minigame.h"
#include "support/log_counter.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <tuple>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kMaze = 171;
constexpr float kMazeCell = 100.0f;

std::string MazeGuid(int n)
{
    return Guid(kMaze, n);
}

// A text row of the grid: the layout's characters, 'c' at the start.
std::string Rows(const SMazeBoardLayout& layout)
{
    std::string text;
    for (size_t r = 0; r < layout.rows.size(); ++r) {
        std::string row = layout.rows[r];
        if (int(r) == layout.startRow)
            row[size_t(layout.startColumn)] = 'c';
        text += row + "|";
    }
    return text;
}

// The test board: a key to take on the way, a wall to go round, the finish at the left.
//   ....      the free row above
//   c.k.      start, key
//   ##..
//   f...      finish
//   ....      the free row below, and one more for an even count
//   ....
const char kBoard[] = "c.k\\n11.\\nf..";

std::string PatternWidget(const std::string& name, int id)
{
    return Object(name, "CWidget", MazeGuid(id),
                  SquareAt(-200, -200, 40) + Property("Visible", "0") + Property("No Input", "1"));
}

// An empty key pattern leaves "Key Pattern Object" out.
std::string MazeMap(const std::string& board = kBoard, const std::string& keyPattern = MazeGuid(10),
                    const std::string& arrowsLaid = "")
{
    const std::string game = MazeGuid(2);
    return Map(Object(
        "Board", "CHierarchyRoot", MazeGuid(1), "",
        Object("Game", "CMazeMinigame", game,
               Property("Position", "0:0") + Property("Width", "400") + Property("Height", "600") +
                   Property("Board", board) +
                   (keyPattern.empty() ? "" : Property("Key Pattern Object", keyPattern)) +
                   Property("Arrow Pattern Object", MazeGuid(11)) + Property("Character", MazeGuid(12)) +
                   Property("GO button", MazeGuid(13)) + Property("Character move time", "0.1") +
                   (arrowsLaid.empty() ? "" : Property("Arrows laid", arrowsLaid)),
               PatternWidget("Key", 10) + PatternWidget("Arrow", 11) +
                   Object("Hero", "CWidget", MazeGuid(12), SquareAt(0, 0, 40) + Property("No Input", "1")) +
                   EventLogs(kMaze, 20,
                             {"OnFinished", "OnSkipped", "OnCharacterStartMove", "OnCharacterReturn",
                              "OnCharacterStop", "OnCharacterMoveRight", "OnCharacterMoveDown",
                              "OnCharacterMoveLeft", "OnCharacterMoveUp"})) +
            Object("Go", "CWidget", MazeGuid(13), SquareAt(700, 100, 80))));
}

// The cells' moves a breadth-first search finds from the start to the finish through every key of a
// layout, as arrows: the cells where the direction changes and the direction each must show. Fails the
// test when there is no way.
struct SArrow {
    int column, row, direction;
};

std::vector<SArrow> SolveByArrows(const SMazeBoardLayout& layout)
{
    // The state: the cell, the run direction, the keys taken (a mask); a step either keeps the direction or
    // turns it on an arrow laid on the cell (a cell is given at most one arrow, and an arrow acts once).
    const int rows = int(layout.rows.size()), cols = int(layout.GetColumnCount());
    std::vector<std::pair<int, int>> keys;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (layout.rows[size_t(r)][size_t(c)] == SMazeBoardLayout::kKey)
                keys.emplace_back(c, r);
    const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    struct SNode {
        int c, r, d, mask;
        std::vector<SArrow> arrows;
    };
    std::deque<SNode> open{{layout.startColumn, layout.startRow, 0, 0, {}}};
    std::set<std::tuple<int, int, int, int>> seen;
    while (!open.empty()) {
        SNode node = open.front();
        open.pop_front();
        if (!seen.insert({node.c, node.r, node.d, node.mask}).second)
            continue;
        if (layout.rows[size_t(node.r)][size_t(node.c)] == SMazeBoardLayout::kFinish) {
            if (node.mask == (1 << keys.size()) - 1)
                return node.arrows;
            continue;
        }
        for (size_t k = 0; k < keys.size(); ++k)
            if (keys[k] == std::make_pair(node.c, node.r))
                node.mask |= 1 << k;
        bool hasArrow = false;
        for (const SArrow& a : node.arrows)
            hasArrow = hasArrow || (a.column == node.c && a.row == node.r);
        for (int d = 0; d < 4; ++d) {
            if (d != node.d && hasArrow)
                continue;
            const int c = node.c + dx[d], r = node.r + dy[d];
            if (c < 0 || r < 0 || c >= cols || r >= rows || layout.rows[size_t(r)][size_t(c)] == '#')
                continue;
            SNode next{c, r, d, node.mask, node.arrows};
            if (d != node.d)
                next.arrows.push_back({node.c, node.r, d});
            open.push_back(std::move(next));
        }
    }
    ADD_FAILURE() << "the board has no way through every key to the finish";
    return {};
}

} // namespace

// ---- the board text -----------------------------------------------------------------------------------

struct SMazeTextCase {
    const char* what;
    const char* text;
    const char* rows;
    int startColumn, startRow;
};

class MazeBoardTextTest : public ::testing::TestWithParam<SMazeTextCase> {};

TEST_P(MazeBoardTextTest, ReadsTheGridAsTheLegendSays)
{
    const SMazeTextCase& c = GetParam();
    SMazeBoardLayout layout;
    std::string error;
    ASSERT_TRUE(ReadMazeBoard(c.text, layout, error)) << error;
    EXPECT_EQ(Rows(layout), c.rows);
    EXPECT_EQ(layout.startColumn, c.startColumn);
    EXPECT_EQ(layout.startRow, c.startRow);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MazeBoardTextTest,
    ::testing::Values(SMazeTextCase{"empty", "", "..|..|..|..|", -1, -1},
                      SMazeTextCase{"three rows padded to four columns, six rows", "1c1\\n1k1\\n1f1",
                                    "....|#c#.|#k#.|#f#.|....|....|", 1, 1},
                      SMazeTextCase{"a real line break is skipped: one row", "1c\n1\n1",
                                    "....|#c##|....|....|", 1, 1},
                      SMazeTextCase{"every spelling of the legend", "0 .1xXkKfF",
                                    "..........|...###kkff|..........|..........|", -1, -1},
                      SMazeTextCase{"the last start wins", "c.C", "....|..c.|....|....|", 2, 1},
                      SMazeTextCase{"unequal rows padded on the right, the longest last", "1\\n111",
                                    "....|#...|###.|....|", -1, -1},
                      SMazeTextCase{"other characters add no cell", "1?\\\\#1", "..|##|..|..|", -1, -1}),
    [](const ::testing::TestParamInfo<SMazeTextCase>& info) { return "Case" + std::to_string(info.index); });

TEST(MazeBoardText, ATextOverTheBoundsIsRefusedAndReadsAsEmpty)
{
    for (const std::string& text : {std::string(SMazeBoardLayout::kMaxTextBytes + 1, '1'),
                                    std::string(SMazeBoardLayout::kMaxColumns + 1, '1'), [] {
                                        std::string rows;
                                        for (size_t r = 0; r < SMazeBoardLayout::kMaxRows; ++r)
                                            rows += "1\\n";
                                        return rows;
                                    }()}) {
        SMazeBoardLayout layout;
        std::string error;
        EXPECT_FALSE(ReadMazeBoard(text, layout, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Rows(layout), "..|..|..|..|");
    }
}

// ---- the game -----------------------------------------------------------------------------------------

class MazeTest : public MinigameKit {
protected:
    std::shared_ptr<CMazeMinigame> game;
    std::shared_ptr<CWidget> hero, go;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(MazeMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CMazeMinigame>("Board.Game");
        hero = Find<CWidget>("Board.Game.Hero");
        go = Find<CWidget>("Board.Go");
        ASSERT_TRUE(game && hero && go);
        Start(game);
    }
    void TapCell(int column, int row)
    {
        Tap(vec2{(float(column) + 0.5f) * kMazeCell, (float(row) + 0.5f) * kMazeCell});
    }
    // Lays an arrow showing the direction on the cell: clicks until it shows it.
    void LayArrow(int column, int row, int direction)
    {
        for (int i = 0; i < 4; ++i) {
            TapCell(column, row);
            std::shared_ptr<CMazeBlock> cell = game->CellAt(column, row);
            ASSERT_TRUE(cell && !cell->arrowWidget.expired());
            if (cell->direction == direction)
                return;
        }
        FAIL() << "the arrow on " << column << "," << row << " never shows " << direction;
    }
    // The arrows of the way through kBoard laid, and the run pressed and played until it rests.
    void LayTheWayAndRun()
    {
        SMazeBoardLayout layout;
        std::string error;
        ASSERT_TRUE(ReadMazeBoard(kBoard, layout, error)) << error;
        for (const SArrow& arrow : SolveByArrows(layout))
            ASSERT_NO_FATAL_FAILURE(LayArrow(arrow.column, arrow.row, arrow.direction));
        RunToIdle();
    }
    int Copies(const std::string& name) const
    {
        int count = 0;
        for (unsigned i = 0; i < game->GetChildCount(); ++i)
            count += game->GetChildObject(i)->GetName() == name ? 1 : 0;
        return count;
    }
    int VisibleKeys() const
    {
        int count = 0;
        for (size_t r = 0; r < game->GetRowCount(); ++r)
            for (size_t c = 0; c < game->GetColumnCount(); ++c) {
                std::shared_ptr<CWidget> key = game->CellAt(int(c), int(r))->keyWidget.lock();
                count += key && key->IsVisibleInTree() ? 1 : 0;
            }
        return count;
    }
    // The board as the save check compares it: the grid, the character's cell and the keys shown.
    // The arrows on the board, one a cell: its cell, its direction, where it stands and how it is turned.
    std::string Arrows() const
    {
        std::string text;
        for (size_t r = 0; r < game->GetRowCount(); ++r)
            for (size_t c = 0; c < game->GetColumnCount(); ++c)
                if (std::shared_ptr<CWidget> arrow = game->CellAt(int(c), int(r))->arrowWidget.lock()) {
                    const vec2 at = arrow->GetWorldPosition();
                    text += std::to_string(c) + ":" + std::to_string(r) + " points " +
                            std::to_string(game->CellAt(int(c), int(r))->direction) + " at " +
                            std::to_string(int(std::lround(at.x))) + ":" +
                            std::to_string(int(std::lround(at.y))) + " turned " +
                            std::to_string(int(std::lround(arrow->GetRotation() * 100.0f))) + "|";
                }
        return text;
    }
    std::string Board() const
    {
        std::string text;
        for (size_t r = 0; r < game->GetRowCount(); ++r) {
            for (size_t c = 0; c < game->GetColumnCount(); ++c) {
                std::shared_ptr<CMazeBlock> cell = game->CellAt(int(c), int(r));
                text += cell == game->GetCurrentCell() ? 'c'
                        : cell->wall                   ? '#'
                        : cell->key                    ? 'k'
                        : cell->finish                 ? 'f'
                                                       : '.';
            }
            text += '|';
        }
        return text + " keys " + std::to_string(VisibleKeys()) + " at " +
               std::to_string(int(hero->GetPosition().x)) + "," + std::to_string(int(hero->GetPosition().y));
    }
    void RunToIdle()
    {
        Tap(go);
        UntilIdle(game);
        Frames(20); // the keys' fades end
    }
};

TEST_F(MazeTest, TheBoardIsBuiltWithTilesKeysAndTheCharacterOnTheStart)
{
    EXPECT_EQ(game->GetColumnCount(), 4u);
    EXPECT_EQ(game->GetRowCount(), 6u);
    EXPECT_EQ(game->GetTiles().size(), 6u); // two tiles a row pair, three row pairs
    EXPECT_EQ(VisibleKeys(), 1);
    EXPECT_EQ(Copies("Maze key copy"), 1);
    // Three quarters of a cell right and down of the start cell's corner.
    EXPECT_FLOAT_EQ(hero->GetPosition().x, 75.0f);
    EXPECT_FLOAT_EQ(hero->GetPosition().y, 175.0f);
}

TEST_F(MazeTest, TheWallTilesTakeTheTextureOfTheirBlocksWallCode)
{
    game->m_TextureFiles.clear();
    for (int code = 0; code < 16; ++code)
        game->m_TextureFiles.push_back("wall" + std::to_string(code) + ".png");
    // The block at (0, 2): walls at (0, 2) and (1, 2), none below: 8 + 4.
    EXPECT_EQ(game->GetTileTexture(0, 2), "wall12.png");
    EXPECT_EQ(game->GetTileTexture(2, 2), "wall0.png");
    EXPECT_EQ(game->GetTileTexture(0, 0), "wall0.png");
    game->m_TextureFiles.resize(12); // no entry for code 12
    EXPECT_EQ(game->GetTileTexture(0, 2), "");
}

TEST_F(MazeTest, AClickLaysAnArrowAtTheFirstOpenDirectionAndTurnsItClockwise)
{
    TapCell(2, 1); // down is open: a new arrow shows down
    std::shared_ptr<CMazeBlock> cell = game->CellAt(2, 1);
    ASSERT_FALSE(cell->arrowWidget.expired());
    EXPECT_EQ(cell->direction, 1);
    EXPECT_EQ(Copies("Maze arrow copy"), 1);
    TapCell(2, 1);
    EXPECT_EQ(cell->direction, 2); // left is open
    TapCell(2, 1);
    EXPECT_EQ(cell->direction, 3); // up is open
    TapCell(2, 1);
    EXPECT_EQ(cell->direction, 0);
    EXPECT_EQ(Copies("Maze arrow copy"), 1);
    // A wall, the finish and a click beside the board change nothing.
    TapCell(0, 2);
    TapCell(0, 3);
    Tap(vec2{650.0f, 300.0f});
    EXPECT_EQ(Copies("Maze arrow copy"), 1);
}

TEST_F(MazeTest, ARunIntoTheEdgeWalksBackAndLeavesACleanBoard)
{
    TapCell(1, 1); // below (1, 1) is a wall: the arrow shows left, back to the start and off the board
    game->m_CharacterMoveTime = 1.0f;
    Tap(go);
    EXPECT_EQ(game->GetRunState(), CMazeMinigame::kRunning);
    EXPECT_EQ(Raised("OnCharacterStartMove"), 1);
    TapCell(2, 1); // taken by no one while the character runs
    EXPECT_TRUE(game->CellAt(2, 1)->arrowWidget.expired());
    Tap(go); // nor a second GO
    UntilIdle(game);
    EXPECT_EQ(Raised("OnCharacterStartMove"), 1);
    EXPECT_EQ(Raised("OnCharacterReturn"), 1);
    EXPECT_EQ(Raised("OnCharacterStop"), 1);
    // Right, left on the arrow; the way back names the backward directions: right, left.
    EXPECT_EQ(Raised("OnCharacterMoveRight"), 2);
    EXPECT_EQ(Raised("OnCharacterMoveLeft"), 2);
    EXPECT_EQ(Copies("Maze arrow copy"), 0);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(game->GetCurrentCell(), game->CellAt(0, 1));
}

TEST_F(MazeTest, ACollectedKeyShowsAgainAfterAFailedRun)
{
    // Right from the start over the key to the edge: the key is taken, the run turns back.
    RunToIdle();
    EXPECT_EQ(game->GetKeysCollected(), 1);
    EXPECT_EQ(Raised("OnCharacterMoveRight"), 3);
    EXPECT_EQ(Raised("OnCharacterMoveLeft"), 3);
    EXPECT_EQ(Raised("OnCharacterReturn"), 1);
    EXPECT_EQ(VisibleKeys(), 1);
    EXPECT_EQ(Copies("Maze key copy"), 1);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(MazeTest, ABreadthFirstSolutionPlayedByClicksFinishesTheGame)
{
    SMazeBoardLayout layout;
    std::string error;
    ASSERT_TRUE(ReadMazeBoard(kBoard, layout, error)) << error;
    const std::vector<SArrow> arrows = SolveByArrows(layout);
    ASSERT_FALSE(arrows.empty());
    for (const SArrow& arrow : arrows)
        LayArrow(arrow.column, arrow.row, arrow.direction);
    RunToIdle();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(Raised("OnCharacterReturn"), 0);
}

TEST_F(MazeTest, AFinishReachedWithoutTheKeyTurnsBackAndShowsTheKeyAgain)
{
    // Right to (1, 1), down is a wall; so start down... the start cell (0, 1) has a wall below: an arrow up
    // then left on the free top row misses the key. Here: up from the start, right along the top row, down
    // at (3, 0) to (3, 3), left to the finish: the key at (2, 1) is passed by.
    LayArrow(0, 1, 3);
    LayArrow(0, 0, 0);
    LayArrow(3, 0, 1);
    LayArrow(3, 3, 2);
    Tap(go);
    UntilIdle(game);
    Frames(20);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(Raised("OnCharacterReturn"), 1);
    EXPECT_EQ(Raised("OnCharacterStop"), 1);
    EXPECT_EQ(VisibleKeys(), 1);
    EXPECT_EQ(Copies("Maze arrow copy"), 0);
    EXPECT_EQ(game->GetCurrentCell(), game->CellAt(0, 1));
    EXPECT_TRUE(game->GetPathHistory().empty());
}

TEST_F(MazeTest, ASkipFinishesTheGame)
{
    TapCell(2, 1);
    ExpectSolvedAfterSkip(game, [] { return true; });
}

// A skip while the character runs, with nothing held and with a finger of a touch screen resting on the
// board: the game ends where the skip found it, and nothing of it walks on after the finish.
class MazeSkipDuringARunTest : public MazeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MazeSkipDuringARunTest, LeavesTheCharacterAtRestAfterTheFinish)
{
    const bool fingerHeld = GetParam();
    TapCell(1, 1); // the arrow shows left: right onto it, then back past the start and off the board
    game->m_CharacterMoveTime = 1.0f;
    Tap(go);
    Frames(10);
    ASSERT_EQ(game->GetRunState(), CMazeMinigame::kRunning);
    auto low = GameTest::LowLevelInput();
    ASSERT_TRUE(low);
    const vec2 finger{250.0f, 250.0f};
    if (fingerHeld) {
        low->OnTouchBegin(1, finger, 1);
        Frame();
    }
    game->SkipGame();
    UntilIdle([this] { return game->IsFinished(); });
    const std::string atTheFinish = Board();
    Frames(90);
    EXPECT_EQ(Board(), atTheFinish) << "the character walked on after the finish";
    EXPECT_EQ(game->GetRunState(), CMazeMinigame::kIdle);
    if (fingerHeld) {
        low->OnTouchEnd(1, finger, 1);
        Frames(30);
        EXPECT_EQ(Board(), atTheFinish) << "the finger's lift moved the character";
    }
}

INSTANTIATE_TEST_SUITE_P(Maze, MazeSkipDuringARunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("AFingerOnTheBoard")
                                               : std::string("NothingHeld");
                         });

TEST_F(MazeTest, ABoardWithoutAStartTakesNoRun)
{
    Open(MazeMap("..k\\n11.\\nf.."));
    EXPECT_FALSE(game->GetCurrentCell());
    Tap(go);
    Frames(5);
    EXPECT_EQ(game->GetRunState(), CMazeMinigame::kIdle);
    EXPECT_EQ(Raised("OnCharacterStartMove"), 0);
}

// Key cells without a key pattern can never be taken (no key is shown, so every run turns back): the load
// says so; a board without key cells needs no pattern.
TEST_F(MazeTest, KeyCellsWithoutAKeyPatternWarnAtLoad)
{
    struct Case {
        const char* name;
        const char* board;
        std::string pattern;
        int warnings;
    };
    const Case cases[] = {
        {"key cells and a pattern", kBoard, MazeGuid(10), 0},
        {"key cells and no pattern", kBoard, "", 1},
        {"no key cells and no pattern", "c..\\n11.\\nf..", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLogCounter log("CMazeMinigame::PostLoad", LOG_WARNING);
        Open(MazeMap(c.board, c.pattern));
        EXPECT_EQ(log.count({"Board.Game", "\"Key Pattern Object\"", "1 key cell"}), c.warnings)
            << log.last();
        EXPECT_EQ(log.errors(), c.warnings);
    }
}

TEST_F(MazeTest, ASaveInTheMiddleLoadsIntoTheSameBoardWithoutStaleCopies)
{
    TapCell(2, 1);
    TapCell(2, 3);
    TapCell(2, 3);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board() + Arrows(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    // The arrows are laid again where they pointed; the copies the save held are gone, and one key shows.
    EXPECT_EQ(Copies("Maze arrow copy") + Copies("Maze arrow copy_1"), 2);
    EXPECT_EQ(Copies("Maze key copy"), 1);
    ASSERT_NO_FATAL_FAILURE(LayTheWayAndRun());
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(MazeTest, LeavingRemovesEveryArrowAndKeyAndEnteringShowsTheKeysAgain)
{
    TapCell(2, 1);
    const std::string laid = Arrows();
    game->Leave();
    EXPECT_EQ(Copies("Maze arrow copy"), 0);
    EXPECT_EQ(Copies("Maze key copy"), 0);
    game->Enter();
    EXPECT_EQ(Copies("Maze key copy"), 1);
    EXPECT_EQ(VisibleKeys(), 1);
    EXPECT_EQ(Arrows(), laid) << "the entry lays the player's arrows again";
}

// A maze won by its run keeps its character on the finish and the arrows the run did not pick up, left and
// entered again, or saved and read back.
TEST_F(MazeTest, AFinishedMazeShowsItsCharacterOnTheFinishAfterAnEntryOrALoad)
{
    TapCell(3, 2); // an arrow off the way, which the run does not pick up
    ASSERT_NO_FATAL_FAILURE(LayTheWayAndRun());
    ASSERT_TRUE(game->IsFinished());
    const auto shown = [this] {
        const vec2 at = hero->GetWorldPosition();
        return std::to_string(int(std::lround(at.x))) + ":" + std::to_string(int(std::lround(at.y))) + " " +
               Arrows();
    };
    const std::string finished = shown();
    ASSERT_NE(finished.find("3:2 points"), std::string::npos) << finished;
    game->Leave();
    game->Enter();
    EXPECT_EQ(shown(), finished);
    ExpectBoardSurvivesSaveAndLoad(shown,
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
}

// "Arrows laid" of a damaged save: an entry of no free cell, of a cell named twice or of no direction is
// dropped with a warning naming the map and the board; the rest is laid.
TEST_F(MazeTest, ArrowsLaidOfNoFreeCellOrNoDirectionAreDroppedWithAWarning)
{
    struct Case {
        const char* name;
        const char* arrows;
        const char* laid;
        int warnings;
    };
    const Case cases[] = {
        {"a free cell", "1|1|1", "1:1 points 1", 0},
        {"a wall", "0|2|1|1|1|1", "1:1 points 1", 1},
        {"the finish", "0|3|0", "", 1},
        {"off the grid", "9|9|0|-1|0|0", "", 1},
        {"no direction", "1|1|4", "", 1},
        {"a cell named twice", "1|1|1|1|1|3", "1:1 points 1", 1},
        {"a number short", "1|1|1|2", "1:1 points 1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLogCounter log("CMazeMinigame::InitGame", LOG_WARNING);
        Open(MazeMap(kBoard, MazeGuid(10), c.arrows));
        std::string laid;
        for (size_t r = 0; r < game->GetRowCount(); ++r)
            for (size_t col = 0; col < game->GetColumnCount(); ++col)
                if (std::shared_ptr<CMazeBlock> cell = game->CellAt(int(col), int(r));
                    !cell->arrowWidget.expired())
                    laid += std::to_string(col) + ":" + std::to_string(r) + " points " +
                            std::to_string(cell->direction);
        EXPECT_EQ(laid, c.laid);
        EXPECT_EQ(log.count({"Board.Game", "\"Arrows laid\""}), c.warnings) << log.last();
        EXPECT_EQ(log.errors(), c.warnings);
    }
}

} // namespace MinigameTest
