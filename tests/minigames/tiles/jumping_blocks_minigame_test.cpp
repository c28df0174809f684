// The jumping blocks minigame played through the real input routing: blocks pressed beside or two cells
// from the empty field slide or jump into it, and the two groups traded win to "OnFinished" (once); blocks
// too far or off its line stay; a skip finishes and shows the groups traded; pause and resume and a save in
// the middle keep the board; and the editor's button builds the blocks from the fields, rounding half up.
#include "../kit/minigame_kit.h"

#include "hierarchy/hierarchy.h"
#include "minigames/tiles/jumping_blocks_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kJumping = 296;

// A board of 7 x 1 cells of 60 with a gap of 4: the first group on columns 0 to 2, the empty field on
// column 3, the second group on columns 4 to 6 (extra fields may add rows or blocks).
std::string JumpingMap(const std::string& size = "7:1", const std::string& extraBlocks = std::string())
{
    std::string blocks;
    const int types[] = {1, 1, 1, 0, 2, 2, 2};
    for (int x = 0; x < 7; ++x)
        blocks += Object("JumpingBlock" + std::to_string(x), "CJumpingBlock", Guid(kJumping, 20 + x),
                         Property("Position", std::to_string(64 * x) + ":0") + Property("Width", "60") +
                             Property("Height", "60") + Property("Block type", std::to_string(types[x])) +
                             Property("Board position X", std::to_string(x)) +
                             (types[x] == 0 ? Property("Visible", "0") : std::string()));
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kJumping, 1), "",
        Object(
            "Frame", "CWidget", Guid(kJumping, 2), Property("Position", "50:40"),
            Object("Game", "CJumpingBlocksMinigame", Guid(kJumping, 3),
                   Property("Position", "100:60") + Property("Width", "600") + Property("Height", "300"),
                   EventLogs(kJumping, 10, {"OnFinished", "OnSkipped"}) +
                       Object("Blocks", "CJumpingBlocksBoard", Guid(kJumping, 4),
                              Property("Board Size", size) + Property("Block Size", "60") +
                                  Property("Padding", "4") + Property("First Group Fields", "0:0|1:0|2:0") +
                                  Property("Second Group Fields", "4:0|5:0|6:0") +
                                  Property("Empty Field", "3:0"),
                              blocks + extraBlocks)))));
}

// The presses (the pressed block's column) that trade the groups.
const std::vector<int> kJumpingSolution = {2, 4, 5, 3, 1, 0, 2, 4, 6, 5, 3, 1, 2, 4, 3};

} // namespace

class JumpingBlocksTest : public MinigameKit {
protected:
    std::shared_ptr<CJumpingBlocksMinigame> game;
    std::shared_ptr<CJumpingBlocksBoard> board;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(JumpingMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CJumpingBlocksMinigame>("Board.Frame.Game");
        board = Find<CJumpingBlocksBoard>("Board.Frame.Game.Blocks");
        ASSERT_TRUE(game && board);
        Start(game);
    }
    // The block types along the row, "." for the empty field.
    std::string Row() const
    {
        std::string text;
        for (int x = 0; x < board->Columns(); ++x) {
            auto block = board->BlockAt(x, 0);
            text += !block ? '?' : block->m_BlockType == 0 ? '.' : char('0' + block->m_BlockType);
        }
        return text;
    }
    void Press(int column)
    {
        auto block = board->BlockAt(column, 0);
        ASSERT_TRUE(block) << column;
        Tap(block);
    }
    void SolveByHand(size_t from = 0)
    {
        for (size_t i = from; i < kJumpingSolution.size(); ++i) {
            ASSERT_FALSE(game->IsFinished());
            const std::string before = Row();
            Press(kJumpingSolution[i]);
            ASSERT_NE(Row(), before) << "press " << i;
        }
    }
};

TEST_F(JumpingBlocksTest, SlidesAndJumpsTradeTheGroupsToOneFinish)
{
    EXPECT_EQ(Row(), "111.222");
    SolveByHand();
    EXPECT_EQ(Row(), "222.111");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    // The blocks stand where their cells are.
    EXPECT_EQ(board->BlockAt(6, 0)->GetPosition(), (vec2{384.0f, 0.0f}));
}

TEST_F(JumpingBlocksTest, OnlyBlocksOnTheEmptyFieldsLineAtMostTwoCellsAwayMove)
{
    struct Case {
        int press;
        const char* row;
    };
    // From the start (empty on column 3): three cells away stays; two away jumps over a block of its own
    // group; then, with the empty field on column 1, the block beside it slides.
    for (const Case& c : {Case{0, "111.222"}, Case{6, "111.222"}, Case{1, "1.11222"}, Case{0, ".111222"}}) {
        Press(c.press);
        EXPECT_EQ(Row(), c.row) << c.press;
    }
}

TEST_F(JumpingBlocksTest, AJumpOverAHoleMovesAndADiagonalPressDoesNot)
{
    // Two more rows: a block two rows below the empty field with a hole between, and one off its lines.
    auto extra = [](const char* name, int n, int x, int y) {
        return Object(name, "CJumpingBlock", Guid(kJumping, n),
                      Property("Position", std::to_string(64 * x) + ":" + std::to_string(64 * y)) +
                          Property("Width", "60") + Property("Height", "60") + Property("Block type", "1") +
                          Property("Board position X", std::to_string(x)) +
                          Property("Board position Y", std::to_string(y)));
    };
    Open(JumpingMap("7:3", extra("Below", 30, 3, 2) + extra("Aside", 31, 1, 1)));
    Tap(board->BlockAt(1, 1));
    EXPECT_EQ(Row(), "111.222");
    Tap(board->BlockAt(3, 2));
    EXPECT_EQ(Row(), "1111222");
    EXPECT_EQ(board->BlockAt(3, 2)->m_BlockType, CJumpingBlock::kEmpty);
}

TEST_F(JumpingBlocksTest, ASkipFinishesAndShowsTheGroupsTraded)
{
    Press(2);
    std::vector<std::shared_ptr<CJumpingBlock>> blocks;
    board->CollectBlocks(blocks);
    // The second group's first block shows on the first group's first field, and the other way round.
    ExpectSolvedAfterSkip(game, [&] { return blocks[4]->GetPosition() == vec2{0.0f, 0.0f}; });
    EXPECT_EQ(blocks[4]->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(blocks[0]->GetPosition(), (vec2{256.0f, 0.0f}));
}

TEST_F(JumpingBlocksTest, PauseAndResumeAndASaveInTheMiddleKeepTheBoard)
{
    for (size_t i = 0; i < 5; ++i)
        Press(kJumpingSolution[i]);
    const std::string before = Row();
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
        Frame();
    }
    EXPECT_EQ(Row(), before);
    ExpectBoardSurvivesSaveAndLoad([this] { return Row(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    SolveByHand(5);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(JumpingBlocksTest, TheEditorsButtonBuildsTheBlocksFromTheFieldsRoundingHalfUp)
{
    std::shared_ptr<CHierarchy> editor = CHierarchy::Create(true);
    auto built = CastByClassDescriptor<CJumpingBlocksBoard>(
        editor->CreateObjectByClassName("Blocks", "CJumpingBlocksBoard", editor->GetRoot()));
    ASSERT_TRUE(built);
    built->m_BoardSize = {4.0f, 1.0f};
    built->m_FirstGroupFields = {{2.5f, 0.0f}, {-0.5f, 0.0f}, {-0.6f, 0.0f}};
    built->m_SecondGroupFields = {{1.0f, 0.0f}};
    built->m_EmptyField = {1.6f, 0.2f};
    built->m_FirstGroupTexture = "first.png";
    const auto button = CJumpingBlocksBoard::GetStaticClass()->FindField("Generate Board");
    built->OnPropertyChanged(button);
    EXPECT_EQ(built->GetChildCount(), 0u) << "the button off builds nothing";
    built->m_GenerateBoard = true;
    built->OnPropertyChanged(button);
    EXPECT_FALSE(built->m_GenerateBoard);
    std::vector<std::shared_ptr<CJumpingBlock>> blocks;
    built->CollectBlocks(blocks);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0]->GetName(), "JumpingBlock0");
    EXPECT_EQ(blocks[0]->m_BoardPositionX, 3u);
    EXPECT_EQ(blocks[0]->GetTextureName(), "first.png");
    EXPECT_EQ(blocks[1]->m_BoardPositionX, 0u);
    EXPECT_EQ(blocks[2]->m_BlockType, CJumpingBlock::kSecondGroup);
    // (1.6, 0.2) is cell (2, 0): the empty field, hidden, made last.
    EXPECT_EQ(blocks[3]->GetName(), "JumpingBlock3");
    EXPECT_EQ(blocks[3]->m_BoardPositionX, 2u);
    EXPECT_FALSE(blocks[3]->IsVisible());
    EXPECT_EQ(blocks[3]->GetPosition(), (vec2{100.0f, 0.0f}));
    // Built again, the old blocks go.
    built->m_GenerateBoard = true;
    built->OnPropertyChanged(button);
    EXPECT_EQ(built->GetChildCount(), 4u);
    editor->Shutdown();
}

} // namespace MinigameTest
