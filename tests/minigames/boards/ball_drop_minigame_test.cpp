// The ball drop minigame: its board text read and generated into rows, balls and buttons, then played
// through the real input routing (a tap on a row's arrow shifts it, a drag moves it and snaps it to whole
// blocks) until every proper ball has fallen to the bottom row; the shift limit, a busy board, the drag's
// snapping, a ball that is not proper, the skip, a pause and a save in the middle.
#include "../kit/minigame_kit.h"

#include "input/gesture_records.h"
#include "minigames/boards/ball_drop_minigame.h"
#include "reflection/class_field.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kDrop = 242;
constexpr float kBlock = 40.0f;

std::string DropGuid(int n)
{
    return Guid(kDrop, n);
}

std::string DropMap()
{
    return Map(
        Object("Board", "CHierarchyRoot", DropGuid(1), "",
               Object("Game", "CBallDropMinigame", DropGuid(2),
                      Property("Position", "300:200") + Property("Block Size", "40"),
                      EventLogs(kDrop, 3, {"OnFinished", "OnSkipped", "OnNotProperBallReachedBottomRow"}))));
}

// ---- the board text --------------------------------------------------------------------------------

struct SDropTextCase {
    const char* name;
    std::string text;
    std::string rows; // each row's cells, then its balls after a colon: "1001:1 1001:"
};

std::string DescribeDropRows(const std::vector<SBallDropRow>& rows)
{
    std::string out;
    for (const SBallDropRow& row : rows) {
        if (!out.empty())
            out += ' ';
        for (int32_t cell : row.cells)
            out += char('0' + cell);
        out += ':';
        for (int ball : row.balls)
            out += std::to_string(ball);
    }
    return out;
}

class BallDropText : public ::testing::TestWithParam<SDropTextCase> {};

TEST_P(BallDropText, ReadsCellsAndBalls)
{
    std::vector<SBallDropRow> rows;
    std::string error;
    ASSERT_TRUE(ReadBallDropBoard(GetParam().text, rows, error)) << error;
    EXPECT_EQ(DescribeDropRows(rows), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Texts, BallDropText,
                         ::testing::Values(SDropTextCase{"Escaped", "#@_#\\n#__#", "1001:1 1001:"},
                                           SDropTextCase{"RealBreaks", "#@_#\n#__#", "1001:1 1001:"},
                                           // Other characters take no column: the ball is the second cell.
                                           SDropTextCase{"OtherCharactersTakeNoColumn", "#.@", "10:1"},
                                           SDropTextCase{"EmptyRow", "#@\n\n__", "10:1 : 00:"},
                                           SDropTextCase{"TrailingBreakAddsAnEmptyRow", "_@\n", "00:1 :"},
                                           SDropTextCase{"EmptyText", "", ""}),
                         [](const ::testing::TestParamInfo<SDropTextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(BallDropTextCaps, ABoardOverTheSizeCapsIsRefused)
{
    std::vector<SBallDropRow> rows;
    std::string error;
    EXPECT_FALSE(ReadBallDropBoard("#\n" + std::string(200, '_'), rows, error));
    EXPECT_NE(error.find("row 2"), std::string::npos) << error;
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(ReadBallDropBoard(std::string(200, '.') + "_", rows, error)); // only cells count
}

} // namespace

// ---- the game --------------------------------------------------------------------------------------

class BallDropTest : public MinigameKit {
protected:
    std::shared_ptr<CBallDropMinigame> game;

    // The board typed as the editor does, saved, and opened from that save as a game would.
    void Generate(const std::string& text)
    {
        Load(DropMap());
        game = Find<CBallDropMinigame>("Board.Game");
        ASSERT_TRUE(game);
        game->m_BoardDescription = text;
        game->OnPropertyChanged(CBallDropMinigame::GetStaticClass()->FindField("Board description"));
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBallDropMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
        UntilIdle(game);
    }
    void GenerateAndStart(const std::string& text)
    {
        Generate(text);
        Open(Save(SaveForm::Xml));
    }
    std::shared_ptr<CBDBall> Ball(int n)
    {
        return Find<CBDBall>("Board.Game.Balls.Ball" + std::to_string(n));
    }
    std::shared_ptr<CBDBlocksRow> Row(int n)
    {
        return Find<CBDBlocksRow>("Board.Game.Rows.Row" + std::to_string(n));
    }
    std::shared_ptr<CBDControllButton> Button(const char* side, int row)
    {
        return Find<CBDControllButton>(std::string("Board.Game.Buttons.ControllButton") + side +
                                       std::to_string(row));
    }
    // Row and cell of a ball: "1:2".
    std::string Where(int n)
    {
        std::shared_ptr<CBDBall> ball = Ball(n);
        return ball ? std::to_string(ball->m_CurrentRow) + ":" + std::to_string(ball->m_PositionInRow)
                    : "none";
    }
    void Press(const char* side, int row)
    {
        Tap(Button(side, row));
        UntilIdle(game);
    }
};

TEST_F(BallDropTest, TheTextGeneratesRowsBallsAndButtons)
{
    Generate("#@_#\\n#__#\\n");
    std::shared_ptr<CBDBlocksRow> row0 = Row(0), row2 = Row(2);
    ASSERT_TRUE(row0 && Row(1) && row2);
    EXPECT_EQ(row0->m_BlocksInRow, (std::vector<int32_t>{1, 0, 0, 1}));
    EXPECT_EQ(row0->GetWidth(), 4 * kBlock);
    EXPECT_EQ(Row(1)->GetPosition(), vec2(0.0f, kBlock));
    EXPECT_TRUE(row2->m_BlocksInRow.empty()); // the empty last row: no cells, two buttons
    EXPECT_EQ(row2->m_RowNumber, 2);
    ASSERT_TRUE(Button("L", 2) && Button("R", 2));
    std::shared_ptr<CBDBall> ball = Ball(0);
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->GetPosition(), vec2(kBlock, 0.0f));
    EXPECT_EQ(ball->m_StartPosition, vec2(kBlock, 0.0f));
    EXPECT_EQ(Where(0), "0:1");
    EXPECT_TRUE(ball->m_ProperBall);
    EXPECT_EQ(ball->m_ConnectedMinigame.Lock(), game);
    std::shared_ptr<CBDControllButton> left = Button("L", 0), right = Button("R", 0);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetPosition(), vec2(-kBlock, 0.0f));
    EXPECT_EQ(right->GetPosition(), vec2(4 * kBlock, 0.0f));
    EXPECT_TRUE(left->m_IsLeft);
    EXPECT_FALSE(right->m_IsLeft);
    EXPECT_EQ(right->m_ConnectedRow.Lock(), row0);

    // A refused text keeps the board.
    ErrorLogCounter errors("CBallDropMinigame::GenerateBoard");
    game->m_BoardDescription = "#\\n" + std::string(300, '#');
    game->OnPropertyChanged(CBallDropMinigame::GetStaticClass()->FindField("Board description"));
    EXPECT_EQ(errors.errors(), 1);
    EXPECT_TRUE(Row(2));
}

TEST_F(BallDropTest, ABallOverAnOpenCellFallsAtTheStartAndFinishes)
{
    GenerateAndStart("#@_#\\n#__#");
    EXPECT_EQ(Where(0), "1:1");
    EXPECT_EQ(Ball(0)->GetPosition(), vec2(kBlock, kBlock));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(BallDropTest, AShiftThenADragBringTheBallDownAndFinish)
{
    // The ball sits on a block; row 1 shifted left opens under it, then row 1 dragged two blocks right
    // carries it over the bottom row's one open cell.
    GenerateAndStart("#@##\\n##_#\\n###_");
    EXPECT_EQ(Where(0), "0:1");
    Press("L", 1);
    EXPECT_EQ(Row(1)->m_CurrentShift, -1);
    EXPECT_EQ(Where(0), "1:2"); // counted within its row
    EXPECT_FALSE(game->IsFinished());
    const vec2 from = ScreenPositionOf(Row(1)) + vec2(60.0f, 0.0f);
    Drag(from, from + vec2(2 * kBlock + 8.0f, 0.0f), 12);
    UntilIdle(game);
    EXPECT_EQ(Row(1)->m_CurrentShift, 1);
    EXPECT_EQ(Row(1)->GetPosition().x, kBlock);
    EXPECT_EQ(Where(0), "2:3");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(BallDropTest, ARowShiftsNoFurtherThanTheLimitAndNotWhileItMoves)
{
    // Row 1 is open only at column 0.
    GenerateAndStart("#@##\\n_###\\n____\\n#");
    Press("R", 0);
    Press("R", 0);
    EXPECT_EQ(Row(0)->m_CurrentShift, 2);
    Press("R", 0); // a third step passes "Max Row Shift"
    EXPECT_EQ(Row(0)->m_CurrentShift, 2);
    EXPECT_EQ(Row(0)->GetPosition().x, 2 * kBlock);
    EXPECT_EQ(Where(0), "0:1"); // the ball travels with its row
    EXPECT_EQ(Ball(0)->GetPosition().x, 3 * kBlock);
    Press("L", 0);
    Press("L", 0);
    // The second press comes while the row still moves: it does nothing.
    Tap(Button("L", 0));
    Tap(Button("L", 0));
    UntilIdle(game);
    EXPECT_EQ(Row(0)->m_CurrentShift, -1);
    EXPECT_EQ(Where(0), "2:0"); // over column 0 it fell through row 1 onto row 3's block
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(BallDropTest, ARowPlacedBeyondItsRangeSnapsToItsNearerEndWhenADragEnds)
{
    GenerateAndStart("#@##\\n_###\\n____\\n#");
    const float y = Row(0)->GetPosition().y;
    const struct {
        float x;
        int shift;
    } cases[] = {{1e30f, 2},
                 {-1e30f, -2},
                 {std::numeric_limits<float>::infinity(), 2},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {kBlock + 3.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Row(0)->SetPosition(vec2{c.x, y});
        Row(0)->DragEnd(nullptr);
        EXPECT_EQ(Row(0)->m_CurrentShift, c.shift);
        EXPECT_EQ(Row(0)->GetPosition().x, float(c.shift) * kBlock);
    }
}

TEST_F(BallDropTest, RowsPlacesAndShiftsOffTheBoardInASaveAreKeptToItsSideAndLogged)
{
    Generate("_@\\n_@\\n#_\\n#_\\n##");
    Row(0)->m_CurrentShift = 2147483647;
    Ball(0)->m_CurrentRow = 2147483647;
    Ball(0)->m_PositionInRow = -2147483647 - 1;
    game->m_MaxRowShift = -2147483647 - 1;
    LogLineCapture lines;
    Open(Save(SaveForm::Xml));
    EXPECT_EQ(Row(0)->m_CurrentShift, 128);
    EXPECT_EQ(Ball(0)->m_CurrentRow, 128);
    EXPECT_EQ(Ball(0)->m_PositionInRow, -128);
    EXPECT_EQ(game->m_MaxRowShift, -128);
    EXPECT_TRUE(lines.Has({"map '", "'Row0'", "\"Current Shift\" 2147483647 is above 128"}));
    EXPECT_TRUE(lines.Has({"'Ball0'", "\"Position In Row\" -2147483648 is below -128"}));
    EXPECT_TRUE(lines.Has({"'Game'", "\"Max Row Shift\""}));
    game->ShiftRow(Row(0), true);
    Frames(10);
}

TEST_F(BallDropTest, TwoBallsInAColumnFallTogetherAndStack)
{
    Generate("_@\\n_@\\n#_\\n#_\\n##");
    Ball(0)->m_ProperBall = false; // keeps the game running once they land
    Open(Save(SaveForm::Xml));
    EXPECT_EQ(Where(0), "2:1");
    EXPECT_EQ(Where(1), "3:1");
}

TEST_F(BallDropTest, ABallThatIsNotProperOnTheBottomRowRaisesItsEventAndHoldsTheFinish)
{
    Generate("@#@\\n___");
    Ball(1)->m_ProperBall = false;
    Open(Save(SaveForm::Xml));
    EXPECT_EQ(Where(0), "1:0");
    EXPECT_EQ(Where(1), "1:2");
    EXPECT_FALSE(game->IsFinished());
    EXPECT_GE(Raised("OnNotProperBallReachedBottomRow"), 1);
    // The registered reset puts both back; they fall again at the next drop.
    game->ResetBoard();
    EXPECT_EQ(Where(1), "0:2");
    EXPECT_EQ(Ball(1)->GetPosition(), vec2(2 * kBlock, 0.0f));
}

TEST_F(BallDropTest, ASkipPutsTheProperBallsOnTheBottomRowAndFinishes)
{
    Generate("@@#@\\n####\\n#__#");
    Ball(1)->m_ProperBall = false;
    Open(Save(SaveForm::Xml));
    Press("R", 0);
    ExpectSolvedAfterSkip(game, [this] {
        return Ball(0)->GetPosition() == vec2(kBlock, 2 * kBlock) &&
               Ball(2)->GetPosition() == vec2(2 * kBlock, 2 * kBlock) &&
               Ball(1)->GetPosition() == vec2(kBlock, 0.0f);
    });
    EXPECT_EQ(Row(0)->m_CurrentShift, 0);
}

TEST_F(BallDropTest, APausedGameIgnoresPressesAndResumes)
{
    GenerateAndStart("#@##\\n##_#");
    game->PauseGame();
    Press("L", 1);
    EXPECT_EQ(Row(1)->m_CurrentShift, 0);
    game->StartGame();
    Press("L", 1);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(BallDropTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    GenerateAndStart("#@##\\n##_#\\n###_");
    Press("L", 1);
    ExpectBoardSurvivesSaveAndLoad(
        [this] {
            return Where(0) + " " + std::to_string(Row(1)->m_CurrentShift) + " " +
                   std::to_string(Row(1)->GetPosition().x);
        },
        [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Press("R", 1);
    Press("R", 1);
    EXPECT_EQ(Where(0), "2:3");
    EXPECT_TRUE(game->IsFinished());
}

// The drag's end snaps the row to the nearest whole block, halves rounding up.
struct SSnapCase {
    float blocks;
    int shift;
};

class BallDropSnap : public BallDropTest, public ::testing::WithParamInterface<SSnapCase> {};

TEST_P(BallDropSnap, TheDraggedRowSnapsToTheNearestBlock)
{
    GenerateAndStart("#@##\\n####");
    std::shared_ptr<CBDBlocksRow> row = Row(0);
    SDragGestureEventInfo info;
    info.position = vec2(400.0f, 220.0f);
    row->DragStart(&info);
    ASSERT_TRUE(game->IsDragging());
    EXPECT_EQ(info.renderLayer, 7);
    info.position.x += GetParam().blocks * kBlock;
    row->DragUpdate(&info);
    EXPECT_FLOAT_EQ(Ball(0)->GetPosition().x, kBlock + GetParam().blocks * kBlock); // carried along
    row->DragEnd(&info);
    EXPECT_FALSE(game->IsDragging());
    EXPECT_EQ(row->m_CurrentShift, GetParam().shift);
    EXPECT_FLOAT_EQ(row->GetPosition().x, float(GetParam().shift) * kBlock);
    EXPECT_FLOAT_EQ(Ball(0)->GetPosition().x, kBlock + float(GetParam().shift) * kBlock);
}

INSTANTIATE_TEST_SUITE_P(Drags, BallDropSnap,
                         ::testing::Values(SSnapCase{1.6f, 2}, SSnapCase{1.5f, 2}, SSnapCase{-1.5f, -1},
                                           SSnapCase{0.4f, 0}));

} // namespace MinigameTest
