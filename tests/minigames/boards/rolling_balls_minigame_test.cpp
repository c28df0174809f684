// The rolling balls minigame: its board text read and generated into pieces, then played through the real
// input routing (a tap selects a ball, a tap on an arrow rolls it to its stop cell) to the finish; the
// skip, the reset during a roll, a pause, a save in the middle, and a roll that cannot fly, which ends at
// once instead of blocking every later move.
#include "../kit/minigame_kit.h"

#include "minigames/boards/rolling_balls_minigame.h"
#include "reflection/class_field.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kRolling = 241;

std::string RollGuid(int n)
{
    return Guid(kRolling, n);
}

std::string RollingMap(const std::string& size, const std::string& speed)
{
    return Map(Object("Board", "CHierarchyRoot", RollGuid(1), "",
                      Object("Game", "CRollingBallsMinigame", RollGuid(2),
                             Property("Position", "100:100") + Property("Object size", size) +
                                 Property("Ball speed", speed),
                             EventLogs(kRolling, 3, {"OnFinished", "OnSkipped"}))));
}

// ---- the board text --------------------------------------------------------------------------------

struct SBoardTextCase {
    const char* name;
    std::string text;
    unsigned width, height;
    std::string pieces; // kind, column, row and counter of each piece: "B0,0,1 W2,0,3"
};

std::string DescribeRollingBoard(const SRollingBallsBoard& board)
{
    std::string out;
    for (const SRollingBallsPiece& piece : board.pieces) {
        if (!out.empty())
            out += ' ';
        out += piece.kind == SRollingBallsPiece::Wall   ? 'W'
               : piece.kind == SRollingBallsPiece::Ball ? 'B'
                                                        : 'F';
        out += std::to_string(piece.column) + "," + std::to_string(piece.row) + "," +
               std::to_string(piece.counter);
    }
    return out;
}

class RollingBallsText : public ::testing::TestWithParam<SBoardTextCase> {};

TEST_P(RollingBallsText, ReadsRowsAndPieces)
{
    const SBoardTextCase& c = GetParam();
    SRollingBallsBoard board;
    std::string error;
    ASSERT_TRUE(ReadRollingBallsBoard(c.text, board, error)) << error;
    EXPECT_EQ(board.width, c.width);
    EXPECT_EQ(board.height, c.height);
    EXPECT_EQ(DescribeRollingBoard(board), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(Texts, RollingBallsText,
                         ::testing::Values(
                             // Typed on one line with the escape: the counter runs over both rows.
                             SBoardTextCase{"Escaped", "#.@\\n..._", 4, 2, "W0,0,1 B2,0,3 F3,1,7"},
                             SBoardTextCase{"RealBreaks", "#.@\n..._", 4, 2, "W0,0,1 B2,0,3 F3,1,7"},
                             SBoardTextCase{"OtherCharactersAreEmpty", "x.O-@", 5, 1, "B4,0,5"},
                             SBoardTextCase{"UnequalRows", "@\n...#\n_", 4, 3, "B0,0,1 W3,1,5 F0,2,6"},
                             SBoardTextCase{"CarriageReturnKept", "@\r\n_", 2, 2, "B0,0,1 F0,1,3"},
                             SBoardTextCase{"TrailingBreakAddsARow", "@_\n", 2, 2, "B0,0,1 F1,0,2"},
                             SBoardTextCase{"DoubledBackslashIsOne", "@\\\\_", 3, 1, "B0,0,1 F2,0,3"},
                             SBoardTextCase{"EmptyRowsCount", "\n\n@", 1, 3, "B0,2,1"},
                             SBoardTextCase{"EmptyText", "", 0, 0, ""}),
                         [](const ::testing::TestParamInfo<SBoardTextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(RollingBallsTextCaps, ABoardOverTheSizeCapsIsRefusedWithItsRow)
{
    SRollingBallsBoard board;
    std::string error;
    EXPECT_FALSE(ReadRollingBallsBoard("@\n" + std::string(200, '.'), board, error));
    EXPECT_NE(error.find("row 2"), std::string::npos) << error;
    EXPECT_TRUE(board.pieces.empty());
    std::string tall;
    for (int i = 0; i < 300; ++i)
        tall += "@\n";
    EXPECT_FALSE(ReadRollingBallsBoard(tall, board, error));
    EXPECT_EQ(board.height, 0u);
}

} // namespace

// ---- the game --------------------------------------------------------------------------------------

class RollingBallsTest : public MinigameKit {
protected:
    std::shared_ptr<CRollingBallsMinigame> game;

    // Loads the map, types the board text as the editor does (the field's change generates the pieces),
    // saves the generated map and opens it from that save, as a game would.
    void Generate(const std::string& text, const std::string& size = "60", const std::string& speed = "600")
    {
        Load(RollingMap(size, speed));
        game = Find<CRollingBallsMinigame>("Board.Game");
        ASSERT_TRUE(game);
        game->m_BoardDescription = text;
        game->OnPropertyChanged(CRollingBallsMinigame::GetStaticClass()->FindField("Board description"));
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CRollingBallsMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    void GenerateAndStart(const std::string& text, const std::string& size = "60",
                          const std::string& speed = "600")
    {
        Generate(text, size, speed);
        Open(Save(SaveForm::Xml));
    }
    std::shared_ptr<CRBBall> Ball(int counter)
    {
        return Find<CRBBall>("Board.Game.Balls.Ball" + std::to_string(counter));
    }
    std::shared_ptr<CRBMoveButton> Button(const char* name)
    {
        return Find<CRBMoveButton>(std::string("Board.Game.MoveButtons.MoveButton_") + name);
    }
    std::string Cell(const std::shared_ptr<CRBBall>& ball) const
    {
        return std::to_string(ball->m_BoardPositionX) + "," + std::to_string(ball->m_BoardPositionY);
    }
    // The arrow buttons shown: "UD.R" for up, down and right.
    std::string Shown()
    {
        std::string out;
        for (const char* name : {"Up", "Down", "Left", "Right"}) {
            std::shared_ptr<CRBMoveButton> button = Button(name);
            out += button && button->IsVisible() ? name[0] : '.';
        }
        return out;
    }
    // Taps the arrow and waits for the roll to end.
    void Roll(const char* name)
    {
        Tap(Button(name));
        UntilIdle(game);
    }
};

TEST_F(RollingBallsTest, TheTextGeneratesNamedPiecesAndHiddenButtons)
{
    Generate("#.@\\n..._");
    EXPECT_TRUE(Find<CRBObstacle>("Board.Game.Obstacles.Obstacle1"));
    EXPECT_TRUE(Find<CRBFinishPoint>("Board.Game.FinishPoints.FinishPoint7"));
    std::shared_ptr<CRBBall> ball = Ball(3);
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->GetPosition(), vec2(120.0f, 0.0f));
    EXPECT_EQ(ball->m_BoardStartPositionX, 2);
    EXPECT_EQ(game->m_BoardWidth, 4u);
    EXPECT_EQ(game->m_BoardHeight, 2u);
    for (const char* name : {"Up", "Down", "Left", "Right"}) {
        ASSERT_TRUE(Button(name)) << name;
        EXPECT_FALSE(Button(name)->IsVisible()) << name;
    }
    EXPECT_EQ(Button("Right")->m_ButtonType, CRBMoveButton::kRight);

    // A new text replaces the pieces and shrinks the board; an empty one leaves the groups and buttons.
    game->m_BoardDescription = "@";
    game->OnPropertyChanged(CRollingBallsMinigame::GetStaticClass()->FindField("Board description"));
    EXPECT_FALSE(Find<CRBBall>("Board.Game.Balls.Ball3"));
    EXPECT_TRUE(Ball(1));
    EXPECT_EQ(game->m_BoardWidth, 1u);
    EXPECT_EQ(game->m_BoardHeight, 1u);
    game->m_BoardDescription = "";
    game->OnPropertyChanged(CRollingBallsMinigame::GetStaticClass()->FindField("Board description"));
    EXPECT_EQ(game->m_BoardWidth, 0u);
    EXPECT_EQ(game->m_BoardHeight, 0u);
    EXPECT_FALSE(Ball(1));
    EXPECT_TRUE(Button("Up"));
    ASSERT_TRUE(map->FindObjectByPath("Board.Game.Balls"));
    EXPECT_EQ(map->FindObjectByPath("Board.Game.Balls")->GetChildCount(), 0u);
}

TEST_F(RollingBallsTest, ARefusedTextIsLoggedAndKeepsTheBoard)
{
    Generate("@_");
    ErrorLogCounter errors("CRollingBallsMinigame::GenerateBoard");
    game->m_BoardDescription = std::string(500, '#');
    game->OnPropertyChanged(CRollingBallsMinigame::GetStaticClass()->FindField("Board description"));
    EXPECT_EQ(errors.errors(), 1);
    EXPECT_NE(errors.last().find("Board description"), std::string::npos) << errors.last();
    EXPECT_TRUE(Ball(1));
    EXPECT_EQ(game->m_BoardWidth, 2u);
}

TEST_F(RollingBallsTest, TapsRollTheBallToItsStopsAndTheLastMoveFinishes)
{
    // The ball rolls right to the wall, down to the edge, right onto the finish point.
    GenerateAndStart("@.#\\n.._");
    std::shared_ptr<CRBBall> ball = Ball(1);
    ASSERT_TRUE(ball);
    Tap(ball);
    EXPECT_EQ(Shown(), ".D.R"); // no button over the edge
    Roll("Right");
    EXPECT_EQ(Cell(ball), "1,0");
    EXPECT_EQ(ball->GetPosition(), vec2(60.0f, 0.0f));
    EXPECT_EQ(Shown(), ".DL."); // the wall on the right; the selection stays
    Roll("Down");
    EXPECT_EQ(Cell(ball), "1,1");
    EXPECT_FALSE(game->IsFinished());
    Roll("Right");
    EXPECT_EQ(Cell(ball), "2,1");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Shown(), "....");
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(RollingBallsTest, ABallRollsOverFinishPointsStopsBeforeABallAndIgnoresTapsWhileRolling)
{
    GenerateAndStart("@_._.@");
    std::shared_ptr<CRBBall> first = Ball(1), second = Ball(6);
    ASSERT_TRUE(first && second);
    Tap(first);
    Tap(Button("Right"));
    ASSERT_TRUE(game->IsBusy());
    Tap(second); // ignored while a ball rolls
    EXPECT_EQ(game->GetSelectedBall(), first);
    UntilIdle(game);
    EXPECT_EQ(Cell(first), "4,0");
    // Tapping the selected ball clears the selection.
    Tap(first);
    EXPECT_FALSE(game->GetSelectedBall());
    EXPECT_EQ(Shown(), "....");
}

TEST_F(RollingBallsTest, PatternsMatchExactly)
{
    Generate("@_");
    Ball(1)->m_Pattern = "Red";
    Find<CRBFinishPoint>("Board.Game.FinishPoints.FinishPoint2")->m_CorrectPattern = "red";
    Open(Save(SaveForm::Xml));
    Tap(Ball(1));
    Roll("Right");
    EXPECT_EQ(Cell(Ball(1)), "1,0");
    EXPECT_FALSE(game->IsFinished()); // letter case differs
    Find<CRBFinishPoint>("Board.Game.FinishPoints.FinishPoint2")->m_CorrectPattern = "Red";
    EXPECT_TRUE(game->IsBoardSolved());
}

TEST_F(RollingBallsTest, ASkipFillsTheFinishPointsItCanAndFinishes)
{
    Generate("@.._._");
    Ball(1)->m_Pattern = "A";
    Find<CRBFinishPoint>("Board.Game.FinishPoints.FinishPoint4")->m_CorrectPattern = "A";
    Find<CRBFinishPoint>("Board.Game.FinishPoints.FinishPoint6")->m_CorrectPattern = "A";
    Open(Save(SaveForm::Xml));
    ExpectSolvedAfterSkip(game, [this] { return Ball(1)->GetPosition() == vec2(180.0f, 0.0f); });
    EXPECT_EQ(Cell(Ball(1)), "0,0"); // the board position stays
}

TEST_F(RollingBallsTest, ResetDuringARollEndsItThenPutsEveryBallBack)
{
    GenerateAndStart("@..\\n._.");
    std::shared_ptr<CRBBall> ball = Ball(1);
    Tap(ball);
    Tap(Button("Right"));
    ASSERT_TRUE(ball->HasActiveFlight());
    game->ResetBoard();
    EXPECT_FALSE(game->IsBusy());
    EXPECT_EQ(Cell(ball), "0,0");
    EXPECT_EQ(ball->GetPosition(), vec2(0.0f, 0.0f));
    EXPECT_FALSE(game->GetSelectedBall());
    EXPECT_EQ(Shown(), "....");
    EXPECT_FALSE(game->IsFinished());
    Tap(ball);
    Roll("Down");
    EXPECT_EQ(Cell(ball), "0,1");
}

TEST_F(RollingBallsTest, APausedGameIgnoresTapsAndResumes)
{
    GenerateAndStart("@._");
    game->PauseGame();
    Tap(Ball(1));
    EXPECT_FALSE(game->GetSelectedBall());
    game->StartGame();
    Tap(Ball(1));
    Roll("Right");
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(RollingBallsTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    GenerateAndStart("@..\\n_..");
    Tap(Ball(1));
    Roll("Right");
    ExpectBoardSurvivesSaveAndLoad(
        [this] { return Cell(Ball(1)) + " " + std::to_string(Ball(1)->GetPosition().x); },
        [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Tap(Ball(1));
    Roll("Down");
    Roll("Left");
    EXPECT_EQ(Cell(Ball(1)), "0,1");
    EXPECT_TRUE(game->IsFinished());
}

// A roll that cannot fly ends at once, logged, and the next move plays (called as the pieces' taps call
// it: a board of no size cannot be tapped).
struct SNoFlightCase {
    const char* size;
    const char* speed;
};

class RollingBallsNoFlight : public RollingBallsTest, public ::testing::WithParamInterface<SNoFlightCase> {};

TEST_P(RollingBallsNoFlight, TheRollEndsAtOnceAndTheGameGoesOn)
{
    GenerateAndStart("@..\\n.._", GetParam().size, GetParam().speed);
    std::shared_ptr<CRBBall> ball = Ball(1);
    ErrorLogCounter warnings("CRollingBallsMinigame::MoveSelectedBall", LOG_WARNING);
    game->SelectBall(ball);
    game->MoveSelectedBall(Button("Right"));
    EXPECT_FALSE(game->IsBusy());
    EXPECT_EQ(Cell(ball), "2,0");
    EXPECT_EQ(warnings.errors(), 1);
    game->MoveSelectedBall(Button("Down"));
    EXPECT_EQ(Cell(ball), "2,1");
    EXPECT_TRUE(game->IsFinished());
}

INSTANTIATE_TEST_SUITE_P(Settings, RollingBallsNoFlight,
                         ::testing::Values(SNoFlightCase{"60", "0"}, SNoFlightCase{"60", "-5"},
                                           SNoFlightCase{"0", "600"}));

} // namespace MinigameTest
