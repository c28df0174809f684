// The number adder played through the real input routing: a tap turns a piece a quarter turn on the game's
// rotator, taps during a turn and with the cursor hidden are dropped, the connector adds the shown numbers
// and runs its events once on reaching and once on losing the target (here the reaching one finishes the
// game), a skip finishes and the solve puts every piece into its solved state, and a save in the middle
// loads into the same board without running the reached event again; a check solution minigame that lists
// the connector finishes once the pieces add up, and its skip turns them into their solved states.
#include "../kit/minigame_kit.h"

#include "core/zull.h"
#include "input/cursor.h"
#include "minigames/dials/number_adder.h"
#include "minigames/locks/check_solution_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kAdder = 163;
constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;

std::string AdderGuid(int n)
{
    return Guid(kAdder, n);
}

std::string PieceAt(const std::string& name, int id, int x, int up, int right, int down, int left,
                    int solution)
{
    return Object(
        name, "CAdderElement", AdderGuid(id),
        SquareAt(x, 200) + Property("Texture Name", "piece.png") + Property("Number up", std::to_string(up)) +
            Property("Number right", std::to_string(right)) + Property("Number down", std::to_string(down)) +
            Property("Number left", std::to_string(left)) + Property("Solution", std::to_string(solution)));
}

// Two pieces; the connector wants 23: A's "down" (two taps) and B's "right" (one tap). Reaching it finishes
// the game through the designer's action under "OnCorrectCombinationSet".
std::string AdderMap()
{
    const std::string connector = Object(
        "Sum", "CAdderConnector", AdderGuid(20), SquareAt(300, 400) + Property("Solution number", "23"),
        Object("OnCorrectCombinationSet_finish", "CFinishMinigameAction", AdderGuid(21),
               Property("Target", AdderGuid(2))) +
            EventLogs(kAdder, 22, {"OnCorrectCombinationSet", "OnCorrectCombinationFailed"}));
    return Map(Object("Board", "CHierarchyRoot", AdderGuid(1), "",
                      Object("Game", "CBaseMinigame", AdderGuid(2), "",
                             PieceAt("A", 10, 100, 1, 2, 3, 4, 2) + PieceAt("B", 11, 300, 10, 20, 30, 40, 1) +
                                 connector + EventLogs(kAdder, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class NumberAdderTest : public MinigameKit {
protected:
    std::shared_ptr<CBaseMinigame> game;
    std::shared_ptr<CAdderElement> a, b;
    std::shared_ptr<CAdderConnector> sum;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(AdderMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBaseMinigame>("Board.Game");
        a = Find<CAdderElement>("Board.Game.A");
        b = Find<CAdderElement>("Board.Game.B");
        sum = Find<CAdderConnector>("Board.Game.Sum");
        ASSERT_TRUE(game && a && b && sum);
        if (sum->m_ElementsList.empty()) {
            sum->m_ElementsList.emplace_back(a);
            sum->m_ElementsList.emplace_back(b);
        }
        Start(game);
    }
    // A tap, the turn run out, then the check the polling minigame makes each frame.
    bool TapAndCheck(const std::shared_ptr<CAdderElement>& piece)
    {
        Tap(piece);
        UntilIdle([this] { return !a->IsTurning() && !b->IsTurning(); });
        return sum->CheckSolved();
    }
    std::string Board() const
    {
        return std::to_string(a->m_RotationState) + std::to_string(b->m_RotationState) +
               (sum->m_CombinationSet ? "+" : "-");
    }
};

TEST_F(NumberAdderTest, TapsTurnThePiecesAndTheTargetTotalFinishesTheGame)
{
    EXPECT_FALSE(sum->CheckSolved()); // 1 + 10
    EXPECT_FALSE(TapAndCheck(a));
    EXPECT_NEAR(a->GetWorldRotation(), kQuarter, 1e-4f);
    EXPECT_FALSE(TapAndCheck(a));
    EXPECT_NEAR(a->GetWorldRotation(), 2 * kQuarter, 1e-4f);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_TRUE(TapAndCheck(b)); // 3 + 20
    EXPECT_EQ(Board(), "21+");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnCorrectCombinationSet"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_TRUE(sum->CheckSolved()); // a matching check again runs nothing
    EXPECT_EQ(Raised("OnCorrectCombinationSet"), 1);
}

TEST_F(NumberAdderTest, ATapDuringATurnIsDroppedAndTheConnectorWaitsForTheTurn)
{
    b->m_RotationState = 1; // A's "down" alone is missing
    Tap(a);
    ASSERT_TRUE(a->IsTurning());
    Tap(a);
    EXPECT_EQ(a->m_RotationState, 1);
    a->m_RotationState = 2; // the total matches, but A still turns
    EXPECT_FALSE(sum->CheckSolved());
    EXPECT_EQ(Raised("OnCorrectCombinationSet"), 0);
    UntilIdle([this] { return !a->IsTurning(); });
    EXPECT_TRUE(sum->CheckSolved());
}

TEST_F(NumberAdderTest, LosingTheTotalRunsTheFailedEventOnceAndReachingItAgainRunsTheSetEventAgain)
{
    game->m_Finished = true; // keep the board running past the finishing action
    a->m_RotationState = 2;
    b->m_RotationState = 1;
    EXPECT_TRUE(sum->CheckSolved());
    game->m_Finished = false;
    EXPECT_FALSE(TapAndCheck(b));
    EXPECT_FALSE(sum->CheckSolved());
    EXPECT_EQ(Raised("OnCorrectCombinationFailed"), 1);
    for (int i = 0; i < 3; ++i)
        TapAndCheck(b);
    EXPECT_EQ(b->m_RotationState, 1);
    EXPECT_EQ(Raised("OnCorrectCombinationSet"), 2);
    EXPECT_EQ(Raised("OnCorrectCombinationFailed"), 1);
}

TEST_F(NumberAdderTest, RightClicksAndAHiddenCursorTurnNothing)
{
    a->HandleMouseClick(CWidget::kClickRight, nullptr);
    a->HandleMouseClick(CWidget::kClickMiddle, nullptr);
    EXPECT_EQ(a->m_RotationState, 0);
    a->HandleMouseClick(CWidget::kClickTouch, nullptr);
    EXPECT_EQ(a->m_RotationState, 1);
    UntilIdle([this] { return !a->IsTurning(); });
    std::shared_ptr<CCursor> cursor = GetEngine()->GetCursor();
    ASSERT_TRUE(cursor);
    cursor->GetCurrentEntryRef().visible = false;
    Tap(a);
    cursor->GetCurrentEntryRef().visible = true;
    EXPECT_EQ(a->m_RotationState, 1);
}

TEST_F(NumberAdderTest, AStateOutsideTheFourCountsUpAndItsNextTapWrapsToTheFirst)
{
    a->m_RotationState = 7;
    b->m_RotationState = 1;
    EXPECT_FALSE(sum->CheckSolved()); // 1 ("Number up") + 20
    Tap(a);
    EXPECT_EQ(a->m_RotationState, 0);
}

TEST_F(NumberAdderTest, APausedGameIgnoresTapsAndResumesOnTheSameBoard)
{
    TapAndCheck(a);
    game->PauseGame();
    Tap(b);
    EXPECT_EQ(Board(), "10-");
    game->StartGame();
    TapAndCheck(a);
    EXPECT_TRUE(TapAndCheck(b));
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(NumberAdderTest, ASkipFinishesAndTheSolvePutsEveryPieceInItsSolvedState)
{
    TapAndCheck(b);
    TapAndCheck(b);
    ExpectSolvedAfterSkip(game, nullptr);
    sum->ApplySolution(); // what the polling minigame's skip does with each connector
    EXPECT_EQ(Board(), "21-");
    EXPECT_NEAR(a->GetWorldRotation(), 2 * kQuarter, 1e-4f);
    EXPECT_TRUE(sum->CheckSolved());
}

TEST_F(NumberAdderTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    TapAndCheck(a);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    ASSERT_EQ(sum->m_ElementsList.size(), 2u);
    EXPECT_EQ(sum->m_ElementsList[1].Lock(), b);
    EXPECT_NEAR(a->GetWorldRotation(), kQuarter, 1e-4f);
    TapAndCheck(a);
    EXPECT_TRUE(TapAndCheck(b));
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(NumberAdderTest, AReachedTotalSavedDoesNotRunItsEventAgainAfterTheLoad)
{
    game->m_Finished = true;
    a->m_RotationState = 2;
    b->m_RotationState = 1;
    EXPECT_TRUE(sum->CheckSolved());
    game->m_Finished = false;
    Open(Save(SaveForm::Binary), SaveForm::Binary);
    EXPECT_TRUE(sum->m_CombinationSet);
    EXPECT_TRUE(sum->CheckSolved());
    EXPECT_EQ(Raised("OnCorrectCombinationSet"), 1);
}

// The connector as one of a check solution minigame's "Connectors": the shell polls it every frame and
// finishes once the taps bring the shown numbers to the target, with no check made by the test.
class AdderUnderCheckSolutionTest : public MinigameKit {
protected:
    std::shared_ptr<CCheckSolutionMinigame> game;
    std::shared_ptr<CAdderElement> a, b;

    void SetUp() override
    {
        MinigameKit::SetUp();
        const std::string connector =
            Object("Sum", "CAdderConnector", AdderGuid(60),
                   SquareAt(300, 400) + Property("Solution number", "23") +
                       Property("Elements list", AdderGuid(50) + "|" + AdderGuid(51)));
        Load(Map(Object(
            "Board", "CHierarchyRoot", AdderGuid(40), "",
            Object("Game", "CCheckSolutionMinigame", AdderGuid(41), Property("Connectors", AdderGuid(60)),
                   PieceAt("A", 50, 100, 1, 2, 3, 4, 2) + PieceAt("B", 51, 300, 10, 20, 30, 40, 1) +
                       connector + EventLogs(kAdder, 42, {"OnFinished", "OnSkipped"})))));
        game = Find<CCheckSolutionMinigame>("Board.Game");
        a = Find<CAdderElement>("Board.Game.A");
        b = Find<CAdderElement>("Board.Game.B");
        ASSERT_TRUE(game && a && b);
        Start(game);
    }
    void TapAndWait(const std::shared_ptr<CAdderElement>& piece)
    {
        Tap(piece);
        UntilIdle([this] { return !a->IsTurning() && !b->IsTurning(); });
        Frame();
    }
};

TEST_F(AdderUnderCheckSolutionTest, TheShellFinishesOnceThePiecesAddUp)
{
    EXPECT_FALSE(game->IsFinished()); // 1 + 10
    TapAndWait(a);
    TapAndWait(a);
    EXPECT_FALSE(game->IsFinished()); // 3 + 10
    TapAndWait(b);
    EXPECT_TRUE(game->IsFinished()); // 3 + 20
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(AdderUnderCheckSolutionTest, TheShellsSkipTurnsThePiecesIntoTheirSolution)
{
    ExpectSolvedAfterSkip(game, [this] { return a->m_RotationState == 2 && b->m_RotationState == 1; });
}

} // namespace MinigameTest
