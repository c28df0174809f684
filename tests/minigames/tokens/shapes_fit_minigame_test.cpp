// The shapes fit minigame: the grid and set list texts; a board solved by dragging its blocks onto their
// cells, with the set events of blocks at their designed positions; a skip that sends the blocks home to
// their designed places; a pause and a save in the middle that keep the board; and the boards a designer
// can get wrong: an oversized or empty board text, too few or too many shapes, senders that are no block
// and drops that come while the game is not running.
#include "../kit/minigame_kit.h"

#include "minigames/tokens/shapes_fit_minigame.h"
#include "reflection/delegate.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kShapes = 94;

std::string ShapesGuid(int n)
{
    return Guid(kShapes, n);
}

std::string ShapesRect(int x, int y, int width, int height)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
           Property("Width", std::to_string(width)) + Property("Height", std::to_string(height));
}

// A board of 3 x 2 cells of 100 at (300, 100): block A (2 x 2) belongs at cell (0, 0), block B (1 x 2) at
// cell (2, 0); the shelf runs along y = 520. Set 1 is both blocks, set 2 block B alone.
std::string ShapesMap(const std::string& blocksDesc = "11\\n11|1\\n1", const std::string& extra = "",
                      const std::string& boardWidth = "300")
{
    const std::string blocks = Object("A", "CMinigameObject", ShapesGuid(20),
                                      ShapesRect(0, 0, 200, 200) + Property("Texture Name", "a.png")) +
                               Object("B", "CMinigameObject", ShapesGuid(21),
                                      ShapesRect(200, 0, 100, 200) + Property("Texture Name", "b.png"));
    return Map(Object(
        "Board", "CHierarchyRoot", ShapesGuid(1), "",
        Object(
            "Game", "CShapesFitMinigame", ShapesGuid(2),
            ShapesRect(0, 0, 1024, 768) + Property("Blocks", ShapesGuid(10)) +
                Property("Blocks home parent", ShapesGuid(11)) + Property("Board Rect", ShapesGuid(12)) +
                Property("Unmatched Pieces Board Rect", ShapesGuid(13)) +
                Property("Board Desc", "111\\n111") + Property("Blocks Desc", blocksDesc) +
                Property("Sets of blocks with events", "1,2\\n2") + extra,
            Object("Shelf", "CWidget", ShapesGuid(11), ShapesRect(100, 520, 600, 10)) +
                Object("BoardRect", "CWidget", ShapesGuid(12),
                       ShapesRect(300, 100, std::stoi(boardWidth), 200)) +
                Object("Loose", "CWidget", ShapesGuid(13), ShapesRect(300, 100, 300, 200)) +
                Object("Blocks", "CWidget", ShapesGuid(10), ShapesRect(300, 100, 0, 0), blocks) +
                Object("Stray", "CMinigameObject", ShapesGuid(22),
                       ShapesRect(900, 600, 50, 50) + Property("Texture Name", "s.png")) +
                EventLogs(kShapes, 3,
                          {"OnFinished", "OnSkipped", "OnValidSet_1", "OnInvalidSet_1", "OnValidSet_2"}))));
}

std::string Cells(const ShapeGrid& grid)
{
    std::string text = std::to_string(grid.columns) + "x" + std::to_string(grid.rows) + ":";
    for (int y = 0; y < grid.rows; ++y)
        for (int x = 0; x < grid.columns; ++x)
            text += grid.GetCell(x, y) ? '#' : '.';
    return text;
}

} // namespace

TEST(ShapesFitTexts, GridTextsReadRowsColumnsAndCells)
{
    struct Case {
        const char* text;
        const char* cells;
    } cases[] = {
        {"11\\n.1", "2x2:##.#"}, {"11\\n.1\\n", "2x2:##.#"}, // a trailing row break adds no row
        {"1\r1", "3x1:#.#"},                                 // a carriage return takes a column
        {"1\n", "2x1:##"},                                   // a real line break is an ordinary cell
        {" 0.x", "4x1:...#"},                                // blank, '0' and '.' are empty
        {"1\\", "2x1:##"},                                   // a last backslash is an ordinary cell
        {"\\x", "2x1:##"},       {"", "0x0:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ShapeGrid grid;
        std::string error;
        ASSERT_TRUE(ReadShapeGrid(c.text, grid, error)) << error;
        EXPECT_EQ(Cells(grid), c.cells);
    }
}

TEST(ShapesFitTexts, OversizedGridTextsAreRefused)
{
    for (const std::string& text :
         {std::string(kMaxShapeGridSide + 1, '1'), std::string(kMaxShapeGridTextBytes + 1, '\r'), [] {
              std::string rows;
              for (int i = 0; i <= kMaxShapeGridSide; ++i)
                  rows += "1\\n";
              return rows;
          }()}) {
        ShapeGrid grid;
        std::string error;
        EXPECT_FALSE(ReadShapeGrid(text, grid, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(grid.columns, 0);
        EXPECT_TRUE(grid.cells.empty());
    }
    ShapeGrid largest;
    std::string error;
    EXPECT_TRUE(ReadShapeGrid(std::string(kMaxShapeGridSide, '1'), largest, error));
    EXPECT_EQ(largest.columns, kMaxShapeGridSide);
}

TEST(ShapesFitTexts, SetListsAreCutAtEveryBackslashAndLetterN)
{
    using Sets = std::vector<std::vector<size_t>>;
    struct Case {
        const char* text;
        size_t blocks;
        Sets sets;
    } cases[] = {
        {"1,2\\n3", 5, {{0, 1}, {2}}},
        {" 1 , 2 \\n3,4", 5, {{0, 1}, {2, 3}}},
        {"0,7", 5, {{}}},       // no usable number: a set of no blocks
        {"1n2", 5, {{0}, {1}}}, // any letter n cuts
        {"2,2,x", 5, {{1, 1}}}, // a repeat adds the block again, "x" reads 0
        {"\\\\n  \\", 5, {}},
        {"1\n2", 5, {{0}}}, // a real line break does not cut; atoi stops at it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sets sets;
        std::string error;
        ASSERT_TRUE(ReadBlockSets(c.text, c.blocks, sets, error));
        EXPECT_EQ(sets, c.sets);
    }
    Sets sets;
    std::string error;
    EXPECT_FALSE(ReadBlockSets(std::string(kMaxBlockSetsTextBytes + 1, '1'), 5, sets, error));
    EXPECT_FALSE(error.empty());
}

class ShapesFitTest : public MinigameKit {
protected:
    std::shared_ptr<CShapesFitMinigame> game;
    std::shared_ptr<CMinigameObject> a, b;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(ShapesMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CShapesFitMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
        ASSERT_EQ(game->GetBlocks().size(), 2u);
        a = game->GetBlocks()[0];
        b = game->GetBlocks()[1];
        ASSERT_TRUE(a && b);
    }
    // Drags a block so that its top-left corner lands on the board cell (column, row).
    void DropOn(const std::shared_ptr<CMinigameObject>& block, int column, int row)
    {
        const vec2 centre{300.0f + 100.0f * float(column) + block->GetWidth() / 2,
                          100.0f + 100.0f * float(row) + block->GetHeight() / 2};
        Drag(block, centre);
        Frames(2);
    }
    // "Block positions", "-" for a block not on the board: "0:0 -".
    std::string Board() const
    {
        std::string board;
        for (const vec2& p : game->m_BlockPositions) {
            board += board.empty() ? "" : " ";
            board +=
                p.x < -1.0e9f ? std::string("-") : std::to_string(int(p.x)) + ":" + std::to_string(int(p.y));
        }
        return board;
    }
};

TEST_F(ShapesFitTest, TheBlocksDraggedOntoTheirCellsSolveTheBoardAndFireTheirSets)
{
    EXPECT_EQ(Board(), "- -");
    EXPECT_NEAR(a->GetWorldPosition().y, 520.0f, 0.5f); // laid out on the shelf
    EXPECT_NEAR(b->GetWorldPosition().y, 520.0f, 0.5f);
    DropOn(b, 1, 0); // fits, but A can then not go in: not its designed place
    EXPECT_EQ(Board(), "- 1:0");
    EXPECT_EQ(Raised("OnValidSet_2"), 0);
    DropOn(a, 0, 0); // overlaps B
    EXPECT_EQ(Board(), "- 1:0");
    Drag(a, vec2{200, 620}); // back off the board
    Frames(2);
    DropOn(b, 2, 0);
    EXPECT_EQ(Board(), "- 2:0");
    EXPECT_EQ(Raised("OnValidSet_2"), 1);
    EXPECT_EQ(b->GetParentObject(), Find<CWidget>("Board.Game.BoardRect"));
    EXPECT_FALSE(game->IsFinished());
    DropOn(a, 0, 0);
    EXPECT_EQ(Raised("OnValidSet_1"), 1);
    Frames(2);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(ShapesFitTest, ABlockOffTheBoardIsNotPlacedAndPickingItUpBreaksItsSet)
{
    DropOn(b, 2, 0);
    DropOn(a, 0, 0);
    ASSERT_TRUE(game->IsFinished());
    Open(ShapesMap());
    DropOn(a, 2, 0); // reaches beyond the board
    EXPECT_EQ(Board(), "- -");
    EXPECT_EQ(a->GetParentObject(), Find<CWidget>("Board.Game.Loose"));
    DropOn(a, 0, 0);
    DropOn(b, 2, 0);
    EXPECT_EQ(Raised("OnValidSet_1"), 2); // once for each board
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(ShapesFitTest, ASkipSendsTheBlocksToTheirDesignedPlacesAndFinishes)
{
    DropOn(b, 1, 0);
    ExpectSolvedAfterSkip(game, [this] {
        return std::abs(a->GetWorldPosition().x - 300) < 1 && std::abs(a->GetWorldPosition().y - 100) < 1 &&
               std::abs(b->GetWorldPosition().x - 500) < 1 && Board() == "0:0 0:0";
    });
}

TEST_F(ShapesFitTest, APauseAndASaveInTheMiddleKeepTheBoard)
{
    DropOn(b, 2, 0);
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Board(), "- 2:0");
    ExpectBoardSurvivesSaveAndLoad(
        [this] {
            const vec2 at = b->GetWorldPosition();
            return Board() + " @" + std::to_string(int(at.x)) + "," + std::to_string(int(at.y));
        },
        [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(Raised("OnValidSet_2"), 3); // fired again by each of the two loaded boards
    DropOn(a, 0, 0);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(ShapesFitTest, AnOversizedBoardTextIsRefusedAndLeavesABoardOfNoCells)
{
    ErrorLogCounter errors;
    Open(ShapesMap("11\\n11|1\\n1", Property("Board Desc", std::string(1 << 20, '1'))));
    EXPECT_EQ(errors.count({"Board Desc"}), 1);
    EXPECT_EQ(game->GetBoard().columns, 0);
    EXPECT_TRUE(game->GetBoard().cells.empty());
    DropOn(a, 0, 0); // a board of no cells takes no block
    EXPECT_EQ(Board(), "- -");
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(ShapesFitTest, ABoardOfNoWidthTakesNoBlock)
{
    Open(ShapesMap("11\\n11|1\\n1", "", "0"));
    DropOn(a, 0, 0);
    EXPECT_EQ(Board(), "- -");
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(ShapesFitTest, AMinigameObjectThatIsNoBlockIsIgnored)
{
    std::shared_ptr<CMinigameObject> stray = Find<CMinigameObject>("Board.Game.Stray");
    ASSERT_TRUE(stray);
    game->OnBlockPickUp(SEventCallInfo{stray});
    game->OnBlockDrop(SEventCallInfo{stray});
    Frames(2);
    EXPECT_EQ(Board(), "- -");
    DropOn(b, 2, 0);
    DropOn(a, 0, 0);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(ShapesFitTest, ABlockWithoutAShapeEntryFitsAnywhereAndTheOthersStillWin)
{
    Open(ShapesMap("11\\n11"));
    EXPECT_EQ(Board(), "-");
    DropOn(b, 2, 1);
    EXPECT_EQ(Board(), "-");
    EXPECT_FALSE(game->IsFinished());
    DropOn(a, 0, 0);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(ShapesFitTest, ShapesForNoBlockAreDroppedSoThatTheBoardCanBeSolved)
{
    ErrorLogCounter errors;
    Open(ShapesMap("11\\n11|1\\n1|1|1"));
    EXPECT_EQ(errors.count({"Blocks Desc"}), 1);
    EXPECT_EQ(Board(), "- -");
    DropOn(a, 0, 0);
    DropOn(b, 2, 0);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(ShapesFitTest, ADropWhileTheGameIsNotRunningDoesNothing)
{
    game->OnBlockPickUp(SEventCallInfo{a});
    game->PauseGame();
    a->SetWorldPosition(vec2{300, 100});
    game->OnBlockDrop(SEventCallInfo{a});
    EXPECT_EQ(Board(), "- -");
    game->StartGame();
    Frame();
    DropOn(b, 2, 0);
    EXPECT_EQ(Board(), "- 2:0");
}

} // namespace MinigameTest
