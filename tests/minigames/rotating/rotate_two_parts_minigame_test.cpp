// The rotate two parts minigame played through the real input routing: buttons whose "OnClick" calls the
// side commands and the state functions turn the pieces 45 degrees at a time until both colours show their
// correct angles, each colour reporting once; a skip finishes it; a pause keeps the board; a save in the
// middle loads into the same board without a new deal.
#include "rotating_board.h"

#include "../../support/log_counter.h"

#include "minigames/rotating/rotate_two_parts_minigame.h"
#include "widgets/button.h"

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
                  OnClickCalls(PartsGuid(id + 1), PartsGuid(2), function));
}

// One piece a group (left and right, yellow and blue), and a button a command; the right yellow and left
// blue pieces' correct rotations as given.
std::string PartsMap(const char* rightYellow = "90", const char* leftBlue = "45")
{
    auto part = [](const std::string& name, int id, int x, int y) {
        return Object(name, "CRotatingPart", PartsGuid(id), SquareAt(x, y));
    };
    return Map(Object(
        "Board", "CHierarchyRoot", PartsGuid(1), "",
        Object("Game", "CRotateTwoPartsMinigame", PartsGuid(2),
               Property("Right Yellow Correct Rotation", rightYellow) +
                   Property("Left Blue Correct Rotation", leftBlue) + Property("Rotate Right Clockwise", "0"),
               part("LeftYellow", 10, 100, 100) + part("RightYellow", 11, 300, 100) +
                   part("LeftBlue", 12, 100, 300) + part("RightBlue", 13, 300, 300) +
                   PartsButton("Left", 20, 100, "RotateLeftPart") +
                   PartsButton("Right", 22, 300, "RotateRightPart") +
                   PartsButton("Yellow", 24, 500, "SetStateYellow") +
                   PartsButton("Blue", 26, 700, "SetStateBlue") +
                   PartsButton("Both", 28, 900, "SetStateBoth") +
                   EventLogs(kTwoParts, 3, {"OnFinished", "OnSkipped", "OnYellowSolved", "OnBlueSolved"}))));
}

} // namespace

class RotateTwoPartsTest : public MinigameKit {
protected:
    std::shared_ptr<CRotateTwoPartsMinigame> game;
    std::shared_ptr<CRotatingPart> leftYellow, rightYellow, leftBlue, rightBlue;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Seed(7);
        Open(PartsMap());
    }
    // Loads the map, fills the four lists when the map does not and starts the game.
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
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
        Start(game);
    }
    void UntilIdle()
    {
        MinigameKit::UntilIdle([this] {
            return !leftYellow->IsTurning() && !rightYellow->IsTurning() && !leftBlue->IsTurning() &&
                   !rightBlue->IsTurning();
        });
    }
    // Taps the side's button until the piece shows its correct angle (at most a full turn).
    void TurnUntilCorrect(const char* side, const std::shared_ptr<CRotatingPart>& part)
    {
        for (int i = 0; i < 8 && part->m_CurrentAngle != part->m_CorrectAngle; ++i) {
            Tap(Command(side));
            EXPECT_TRUE(part->IsTurning());
            UntilIdle();
        }
        EXPECT_EQ(part->m_CurrentAngle, part->m_CorrectAngle);
    }
    // The button of a side command or a state.
    std::shared_ptr<CButton> Command(const char* name)
    {
        return Find<CButton>(std::string("Board.Game.") + name);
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
    Tap(Command("Left"));
    EXPECT_TRUE(leftYellow->IsTurning() && leftBlue->IsTurning());
    EXPECT_FALSE(rightYellow->IsTurning());
    Tap(Command("Left")); // dropped: the turn runs on
    UntilIdle();
    EXPECT_EQ(leftYellow->m_CurrentAngle, (yellowBefore + 45) % 360);
    EXPECT_EQ(leftBlue->m_CurrentAngle, (blueBefore + 45) % 360);

    Tap(Command("Yellow"));
    EXPECT_EQ(game->m_CurrentState, CRotateTwoPartsMinigame::kStateYellow);
    EXPECT_FALSE(leftBlue->IsVisible());
    TurnUntilCorrect("Left", leftYellow);
    TurnUntilCorrect("Right", rightYellow); // the right side turns counter-clockwise
    EXPECT_TRUE(game->m_YellowCorrect);
    EXPECT_EQ(Raised("OnYellowSolved"), 1);
    EXPECT_FALSE(game->IsFinished());

    Tap(Command("Blue"));
    TurnUntilCorrect("Left", leftBlue);
    TurnUntilCorrect("Right", rightBlue);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnBlueSolved"), 1);
    EXPECT_EQ(Raised("OnYellowSolved"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(RotateTwoPartsTest, ASkipDuringATurnPutsEveryPieceOnItsCorrectAngleAndFinishes)
{
    Tap(Command("Right"));
    ASSERT_TRUE(rightYellow->IsTurning());
    ExpectSolvedAfterSkip(game, [this] { return Angles() == "0 90 45 0 "; });
    EXPECT_FALSE(rightYellow->IsTurning());
    EXPECT_TRUE(game->m_YellowCorrect && game->m_BlueCorrect);
    EXPECT_EQ(Raised("OnYellowSolved"), 0);
}

TEST_F(RotateTwoPartsTest, APauseAndAResumeKeepTheBoard)
{
    Tap(Command("Left"));
    UntilIdle();
    const std::string board = Angles();
    game->PauseGame();
    Tap(Command("Right")); // a paused game turns nothing
    EXPECT_FALSE(rightYellow->IsTurning());
    game->StartGame();
    EXPECT_EQ(Angles(), board);
}

TEST_F(RotateTwoPartsTest, ASaveInTheMiddleLoadsIntoTheSameBoardWithoutANewDeal)
{
    Tap(Command("Yellow"));
    TurnUntilCorrect("Left", leftYellow);
    TurnUntilCorrect("Right", rightYellow);
    // Loaded on another seed: a new deal would show.
    ExpectBoardSurvivesSaveAndLoad([this] { return Angles(); },
                                   [this](const std::string& saved, SaveForm form) {
                                       Seed(99);
                                       Open(saved, form);
                                   });
    EXPECT_TRUE(game->m_YellowCorrect);
    EXPECT_EQ(game->m_CurrentState, CRotateTwoPartsMinigame::kStateYellow);
    ASSERT_EQ(game->m_LeftBlueParts.size(), 1u);
    Tap(Command("Blue"));
    TurnUntilCorrect("Left", leftBlue);
    TurnUntilCorrect("Right", rightBlue);
    EXPECT_TRUE(game->IsFinished());
}

// A correct rotation of a whole turn or two is the angle 0, which the pieces reach; one between two
// eighths of a turn, which no turn reaches, is logged at load, naming the map, the game and the field.
TEST_F(RotateTwoPartsTest, AWholeTurnIsTheAngleNoughtAndAnAngleNoTurnReachesIsLogged)
{
    LogLineCapture lines;
    Open(PartsMap("360", "720"));
    EXPECT_FALSE(lines.Has({"Correct Rotation"}));
    EXPECT_EQ(rightYellow->m_CorrectAngle, 0);
    EXPECT_EQ(leftBlue->m_CorrectAngle, 0);
    for (const auto& part : {leftYellow, rightYellow, leftBlue, rightBlue})
        EXPECT_NE(part->m_CurrentAngle, 0) << "a start on the correct angle";
    Tap(Command("Yellow"));
    TurnUntilCorrect("Left", leftYellow);
    TurnUntilCorrect("Right", rightYellow);
    EXPECT_TRUE(game->m_YellowCorrect);
    Tap(Command("Blue"));
    TurnUntilCorrect("Left", leftBlue);
    TurnUntilCorrect("Right", rightBlue);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnSkipped"), 0);

    Open(PartsMap("30", "45"));
    EXPECT_TRUE(lines.Has({"map '", "'Game'", "\"Right Yellow Correct Rotation\" 30", "only a skip"}));
    EXPECT_FALSE(lines.Has({"Left Blue Correct Rotation"}));
}

} // namespace MinigameTest
