// The rotate two parts minigame played through the real input routing: buttons whose "OnClick" calls the
// side commands and the state functions turn the pieces 45 degrees at a time until both colours show their
// correct angles, each colour reporting once; a skip finishes it; a pause keeps the board; a save in the
// middle loads into the same board without a new deal.
#include "rotating_board.h"

#include "minigames/rotating/rotate_two_parts_minigame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kTwoParts = 58;

std::string PartsGuid(int n)
{
    return Guid(kTwoParts, n);
}

std::string PartsButton(const std::string& name, int id, int x, const char* function)
{
    return Object(name, "CButton", PartsGuid(id), SquareAt(x, 500),
                  Object("OnClick_call", "CCallFunctionAction", PartsGuid(id + 1),
                         Property("Object", PartsGuid(2)) + Property("Function", function)));
}

// One piece a group (left and right, yellow and blue), and a button a command.
std::string PartsMap()
{
    auto part = [](const std::string& name, int id, int x, int y) {
        return Object(name, "CRotatingPart", PartsGuid(id), SquareAt(x, y));
    };
    return Map(Object("Board", "CHierarchyRoot", PartsGuid(1), "",
                      Object("Game", "CRotateTwoPartsMinigame", PartsGuid(2),
                             Property("Right Yellow Correct Rotation", "90") +
                                 Property("Left Blue Correct Rotation", "45") +
                                 Property("Rotate Right Clockwise", "0"),
                             part("LeftYellow", 10, 100, 100) + part("RightYellow", 11, 300, 100) +
                                 part("LeftBlue", 12, 100, 300) + part("RightBlue", 13, 300, 300) +
                                 PartsButton("Left", 20, 100, "RotateLeftPart") +
                                 PartsButton("Right", 22, 300, "RotateRightPart") +
                                 PartsButton("Yellow", 24, 500, "SetStateYellow") +
                                 PartsButton("Blue", 26, 700, "SetStateBlue") +
                                 PartsButton("Both", 28, 900, "SetStateBoth") +
                                 Object("OnFinished_log", "CMgLogAction", PartsGuid(3), "") +
                                 Object("OnSkipped_log", "CMgLogAction", PartsGuid(4), "") +
                                 Object("OnYellowSolved_log", "CMgLogAction", PartsGuid(5), "") +
                                 Object("OnBlueSolved_log", "CMgLogAction", PartsGuid(6), ""))));
}

const vec2 kLeftSide{100.0f, 500.0f};
const vec2 kRightSide{300.0f, 500.0f};
const vec2 kYellowState{500.0f, 500.0f};
const vec2 kBlueState{700.0f, 500.0f};

} // namespace

class RotateTwoPartsTest : public RotatingBoardTest {
protected:
    std::shared_ptr<CRotateTwoPartsMinigame> game;
    std::shared_ptr<CRotatingPart> leftYellow, rightYellow, leftBlue, rightBlue;

    void SetUp() override
    {
        RotatingBoardTest::SetUp();
        srand(7);
        Open(PartsMap());
    }
    // Loads the map, fills the four lists when the map does not and starts the game.
    void Open(const std::string& text)
    {
        Load(text);
        game = Find<CRotateTwoPartsMinigame>("Board.Game");
        leftYellow = Find<CRotatingPart>("Board.Game.LeftYellow");
        rightYellow = Find<CRotatingPart>("Board.Game.RightYellow");
        leftBlue = Find<CRotatingPart>("Board.Game.LeftBlue");
        rightBlue = Find<CRotatingPart>("Board.Game.RightBlue");
        ASSERT_TRUE(game && leftYellow && rightYellow && leftBlue && rightBlue);
        if (game->m_LeftYellowParts.empty()) {
            game->m_LeftYellowParts.emplace_back(leftYellow);
            game->m_RightYellowParts.emplace_back(rightYellow);
            game->m_LeftBlueParts.emplace_back(leftBlue);
            game->m_RightBlueParts.emplace_back(rightBlue);
        }
        map->Activate();
        game->StartGame();
        Frame();
    }
    void UntilIdle()
    {
        RotatingBoardTest::UntilIdle([this] {
            return !leftYellow->IsTurning() && !rightYellow->IsTurning() && !leftBlue->IsTurning() &&
                   !rightBlue->IsTurning();
        });
    }
    // Taps the side's button until the piece shows its correct angle (at most a full turn).
    void TurnUntilCorrect(const vec2& side, const std::shared_ptr<CRotatingPart>& part)
    {
        for (int i = 0; i < 8 && part->m_CurrentAngle != part->m_CorrectAngle; ++i) {
            Tap(side);
            EXPECT_TRUE(part->IsTurning());
            UntilIdle();
        }
        EXPECT_EQ(part->m_CurrentAngle, part->m_CorrectAngle);
    }
    std::string Angles() const
    {
        std::string text;
        for (const auto& part : {leftYellow, rightYellow, leftBlue, rightBlue})
            text += std::to_string(part->m_CurrentAngle) + " ";
        return text;
    }
};

TEST_F(RotateTwoPartsTest, TheDealAvoidsEachGroupsCorrectAngleAndTapsSolveBothColours)
{
    EXPECT_TRUE(game->m_Loaded);
    for (const auto& part : {leftYellow, rightYellow, leftBlue, rightBlue}) {
        EXPECT_NE(part->m_CurrentAngle, part->m_CorrectAngle);
        EXPECT_EQ(part->m_CurrentAngle % 45, 0);
    }
    EXPECT_EQ(rightYellow->m_CorrectAngle, 90);

    // In the state "both" one command turns a side's yellow and blue pieces together.
    const int yellowBefore = leftYellow->m_CurrentAngle, blueBefore = leftBlue->m_CurrentAngle;
    Tap(kLeftSide);
    EXPECT_TRUE(leftYellow->IsTurning() && leftBlue->IsTurning());
    EXPECT_FALSE(rightYellow->IsTurning());
    Tap(kLeftSide); // dropped: the turn runs on
    UntilIdle();
    EXPECT_EQ(leftYellow->m_CurrentAngle, (yellowBefore + 45) % 360);
    EXPECT_EQ(leftBlue->m_CurrentAngle, (blueBefore + 45) % 360);

    Tap(kYellowState);
    EXPECT_EQ(game->m_CurrentState, CRotateTwoPartsMinigame::kStateYellow);
    EXPECT_FALSE(leftBlue->IsVisible());
    TurnUntilCorrect(kLeftSide, leftYellow);
    TurnUntilCorrect(kRightSide, rightYellow); // the right side turns counter-clockwise
    EXPECT_TRUE(game->m_YellowCorrect);
    EXPECT_EQ(Logged("OnYellowSolved_log"), 1);
    EXPECT_FALSE(game->IsFinished());

    Tap(kBlueState);
    TurnUntilCorrect(kLeftSide, leftBlue);
    TurnUntilCorrect(kRightSide, rightBlue);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Logged("OnBlueSolved_log"), 1);
    EXPECT_EQ(Logged("OnYellowSolved_log"), 1);
    EXPECT_EQ(Logged("OnFinished_log"), 1);
    EXPECT_EQ(Logged("OnSkipped_log"), 0);
}

TEST_F(RotateTwoPartsTest, ASkipDuringATurnPutsEveryPieceOnItsCorrectAngleAndFinishes)
{
    Tap(kRightSide);
    ASSERT_TRUE(rightYellow->IsTurning());
    game->SkipGame();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Angles(), "0 90 45 0 ");
    EXPECT_FALSE(rightYellow->IsTurning());
    EXPECT_TRUE(game->m_YellowCorrect && game->m_BlueCorrect);
    EXPECT_EQ(Logged("OnSkipped_log"), 1);
    EXPECT_EQ(Logged("OnYellowSolved_log"), 0);
    EXPECT_EQ(Logged("OnFinished_log"), 1);
}

TEST_F(RotateTwoPartsTest, APauseAndAResumeKeepTheBoard)
{
    Tap(kLeftSide);
    UntilIdle();
    const std::string board = Angles();
    game->PauseGame();
    Tap(kRightSide); // a paused game turns nothing
    EXPECT_FALSE(rightYellow->IsTurning());
    game->StartGame();
    EXPECT_EQ(Angles(), board);
}

TEST_F(RotateTwoPartsTest, ASaveInTheMiddleLoadsIntoTheSameBoardWithoutANewDeal)
{
    Tap(kYellowState);
    TurnUntilCorrect(kLeftSide, leftYellow);
    TurnUntilCorrect(kRightSide, rightYellow);
    const std::string board = Angles();
    const std::string saved = SaveMapXml(map);
    Close();
    srand(99);
    Open(saved);
    EXPECT_EQ(Angles(), board);
    EXPECT_TRUE(game->m_YellowCorrect);
    EXPECT_EQ(game->m_CurrentState, CRotateTwoPartsMinigame::kStateYellow);
    ASSERT_EQ(game->m_LeftBlueParts.size(), 1u);
    Tap(kBlueState);
    TurnUntilCorrect(kLeftSide, leftBlue);
    TurnUntilCorrect(kRightSide, rightBlue);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
