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
                   EventLogs(kConditions, 5, {"OnFinished", "OnSkipped"}));
    return Map(Object("Board", "CHierarchyRoot", ConditionGuid(1), "",
                      game + Object("Left", "CCheckbox", ConditionGuid(10), SquareAt(100, 200)) +
                          Object("Right", "CCheckbox", ConditionGuid(11), SquareAt(300, 200))));
}

} // namespace

class CheckConditionsTest : public MinigameKit {
protected:
    std::shared_ptr<CCheckConditionsMinigame> game;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CCheckConditionsMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CCheckbox> Box(const char* name) { return Find<CCheckbox>(std::string("Board.") + name); }
    bool Checked(const char* name) { return Box(name)->IsChecked(); }
    std::string Board() { return std::string(Checked("Left") ? "1" : "0") + (Checked("Right") ? "1" : "0"); }
};

TEST_F(CheckConditionsTest, TapsThatMeetEveryConditionFinishIt)
{
    Open(ConditionsMap(true));
    EXPECT_TRUE(game->AllConditionsMustHold());
    Tap(Box("Left"));
    ASSERT_TRUE(Checked("Left"));
    EXPECT_FALSE(game->IsFinished()); // one of two
    Tap(Box("Right"));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(CheckConditionsTest, WithAnyConditionEnoughOneTapFinishesIt)
{
    Open(ConditionsMap(false));
    Tap(Box("Right"));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(Checked("Left"));
}

TEST_F(CheckConditionsTest, ASkipFinishesItAlthoughItsConditionsDoNotHold)
{
    Open(ConditionsMap(true));
    ExpectSolvedAfterSkip(game, nullptr);
}

TEST_F(CheckConditionsTest, APausedGameWeighsNoConditionsAndResumesOnTheSameBoard)
{
    Open(ConditionsMap(true));
    Tap(Box("Left"));
    game->PauseGame();
    Tap(Box("Right"));
    EXPECT_FALSE(game->IsFinished());
    game->StartGame();
    EXPECT_TRUE(Checked("Left") && Checked("Right"));
    Frame();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(CheckConditionsTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(ConditionsMap(true));
    Tap(Box("Left"));
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_TRUE(game->AllConditionsMustHold());
    EXPECT_EQ(Board(), "10");
    EXPECT_FALSE(game->IsFinished());
    Tap(Box("Right"));
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
