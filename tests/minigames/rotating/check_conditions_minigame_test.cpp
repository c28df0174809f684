// The check conditions minigame played through the real input routing: taps on two check boxes meet the
// conditions filed under its "Conditions" list and it finishes itself; a skip finishes it at once (it used
// to leave it running); a paused game weighs no conditions; a save in the middle loads into the same board.
#include "rotating_board.h"

#include "minigames/rotating/check_conditions_minigame.h"
#include "widgets/check_box.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kConditions = 56;

std::string ConditionGuid(int n)
{
    return Guid(kConditions, n);
}

// Two check boxes beside the game, and one condition a box filed under the game's "Conditions".
std::string ConditionsMap(bool allMustHold)
{
    const std::string game =
        Object("Game", "CCheckConditionsMinigame", ConditionGuid(2),
               Property("No Input", "1") + Property("All conditions must be true", allMustHold ? "1" : "0"),
               Object("Conditions_left", "CIsCheckboxCheckedCondition", ConditionGuid(3),
                      Property("Checkbox", ConditionGuid(10))) +
                   Object("Conditions_right", "CIsCheckboxCheckedCondition", ConditionGuid(4),
                          Property("Checkbox", ConditionGuid(11))) +
                   Object("OnFinished_log", "CMgLogAction", ConditionGuid(5), "") +
                   Object("OnSkipped_log", "CMgLogAction", ConditionGuid(6), ""));
    return Map(Object("Board", "CHierarchyRoot", ConditionGuid(1), "",
                      game + Object("Left", "CCheckbox", ConditionGuid(10), SquareAt(100, 200)) +
                          Object("Right", "CCheckbox", ConditionGuid(11), SquareAt(300, 200))));
}

const vec2 kLeftBox{100.0f, 200.0f};
const vec2 kRightBox{300.0f, 200.0f};

} // namespace

class CheckConditionsTest : public RotatingBoardTest {
protected:
    std::shared_ptr<CCheckConditionsMinigame> game;

    void Open(const std::string& text)
    {
        Load(text);
        game = Find<CCheckConditionsMinigame>("Board.Game");
        ASSERT_TRUE(game);
        map->Activate();
        game->StartGame();
        Frame();
    }
    bool Checked(const char* box) { return Find<CCheckbox>(std::string("Board.") + box)->IsChecked(); }
};

TEST_F(CheckConditionsTest, TapsThatMeetEveryConditionFinishIt)
{
    Open(ConditionsMap(true));
    EXPECT_TRUE(game->AllConditionsMustHold());
    Tap(kLeftBox);
    ASSERT_TRUE(Checked("Left"));
    EXPECT_FALSE(game->IsFinished()); // one of two
    Tap(kRightBox);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Logged("OnFinished_log"), 1);
    EXPECT_EQ(Logged("OnSkipped_log"), 0);
}

TEST_F(CheckConditionsTest, WithAnyConditionEnoughOneTapFinishesIt)
{
    Open(ConditionsMap(false));
    Tap(kRightBox);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(Checked("Left"));
}

TEST_F(CheckConditionsTest, ASkipFinishesItAlthoughItsConditionsDoNotHold)
{
    Open(ConditionsMap(true));
    game->SkipGame();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->IsActive());
    EXPECT_EQ(Logged("OnSkipped_log"), 1);
    EXPECT_EQ(Logged("OnFinished_log"), 1);
}

TEST_F(CheckConditionsTest, APausedGameWeighsNoConditionsAndResumesOnTheSameBoard)
{
    Open(ConditionsMap(true));
    Tap(kLeftBox);
    game->PauseGame();
    Tap(kRightBox);
    EXPECT_FALSE(game->IsFinished());
    game->StartGame();
    EXPECT_TRUE(Checked("Left") && Checked("Right"));
    Frame();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(CheckConditionsTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(ConditionsMap(true));
    Tap(kLeftBox);
    const std::string saved = SaveMapXml(map);
    Close();
    Open(saved);
    EXPECT_TRUE(game->AllConditionsMustHold());
    EXPECT_TRUE(Checked("Left"));
    EXPECT_FALSE(game->IsFinished());
    Tap(kRightBox);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
