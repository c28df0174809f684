// The concentric rings minigame played through the real input routing: each ring's click calls the game's
// command for it; the rings start scrambled (once per game) and a tap turns a ring one step in its own
// direction until every ring stands at a whole turn; a skip turns every ring on to one; forcing the turns
// to finish ends the game; a save in the middle loads into the same board; a ring of fewer than 2 steps is
// refused at the start and counts as in place.
#include "../rotating/rotating_board.h"

#include "minigames/beams/concentric_rings_minigame.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kRings = 132;
constexpr double kRingsTurn = 6.283185307179586;

std::string Ring(const std::string& name, int id, int x, const char* command)
{
    return Object(name, "CPanel", Guid(kRings, id), SquareAt(x, 300, 120),
                  OnClickCalls(Guid(kRings, id + 1), Guid(kRings, 2), command));
}

// Four rings of 8 (clockwise), 6 (counter-clockwise), 3 (clockwise) and the inmost's steps.
std::string RingsMap(int inmostSteps = 4)
{
    const std::string game =
        Property("Outmost Ring.Outmost Ring", Guid(kRings, 10)) +
        Property("Outer Ring.Outer Ring", Guid(kRings, 12)) +
        Property("Inner Ring.Inner Ring", Guid(kRings, 14)) + Property("Inner Ring.Possible steps", "3") +
        Property("Inmost Ring.Inmost Ring", Guid(kRings, 16)) +
        Property("Inmost Ring.Possible steps", std::to_string(inmostSteps)) + Property("Rotation speed", "2");
    return Map(
        Object("Board", "CHierarchyRoot", Guid(kRings, 1), "",
               Object("Game", "CFishMinigame", Guid(kRings, 2), game,
                      Ring("Outmost", 10, 150, "RotateOutmost") + Ring("Outer", 12, 400, "RotateOuter") +
                          Ring("Inner", 14, 650, "RotateInner") + Ring("Inmost", 16, 900, "RotateInmost") +
                          EventLogs(kRings, 3, {"OnFinished", "OnSkipped"}))));
}

// The ring's angle in steps, rounded.
long RingSteps(const std::shared_ptr<CPanel>& ring, int steps)
{
    return std::lround(double(ring->GetRotation()) / (kRingsTurn / steps));
}

} // namespace

class ConcentricRingsTest : public MinigameKit {
protected:
    std::shared_ptr<CFishMinigame> game;
    std::shared_ptr<CPanel> outmost, outer, inner, inmost;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Seed(11);
        Open(RingsMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CFishMinigame>("Board.Game");
        outmost = Find<CPanel>("Board.Game.Outmost");
        outer = Find<CPanel>("Board.Game.Outer");
        inner = Find<CPanel>("Board.Game.Inner");
        inmost = Find<CPanel>("Board.Game.Inmost");
        ASSERT_TRUE(game && outmost && outer && inner && inmost);
        Start(game);
    }
    void Settle()
    {
        UntilIdle([this] { return !game->IsTurning() && game->IsSettled(); });
    }
    // Taps the ring until it stands at a whole turn (at most its steps).
    void TurnHome(const std::shared_ptr<CPanel>& ring, int steps)
    {
        for (int i = 0; i < steps && RingSteps(ring, steps) % steps != 0; ++i) {
            Tap(ring);
            EXPECT_TRUE(game->IsTurning());
            Settle();
        }
        EXPECT_EQ(RingSteps(ring, steps) % steps, 0);
    }
    std::string Board() const
    {
        return std::to_string(RingSteps(outmost, 8)) + " " + std::to_string(RingSteps(outer, 6)) + " " +
               std::to_string(RingSteps(inner, 3)) + " " + std::to_string(RingSteps(inmost, 4));
    }
};

TEST_F(ConcentricRingsTest, TheScrambleTurnsEveryRingOutAndTapsTurnThemHome)
{
    const struct {
        std::shared_ptr<CPanel> ring;
        int steps;
        bool clockwise;
    } rings[] = {{outmost, 8, true}, {outer, 6, false}, {inner, 3, true}, {inmost, 4, false}};
    for (const auto& ring : rings) {
        SCOPED_TRACE(ring.ring->GetName());
        const long at = RingSteps(ring.ring, ring.steps);
        EXPECT_NE(at, 0);
        EXPECT_LT(std::labs(at), ring.steps);
        EXPECT_EQ(at > 0, ring.clockwise); // a counter-clockwise ring starts at a negative angle
    }

    // A tap turns the counter-clockwise ring one step down.
    const long before = RingSteps(outer, 6);
    Tap(outer);
    Settle();
    EXPECT_EQ(RingSteps(outer, 6), before - 1);

    for (const auto& ring : rings)
        TurnHome(ring.ring, ring.steps);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_TRUE(outmost->GetNoInput());
}

TEST_F(ConcentricRingsTest, ASkipTurnsEveryRingOnToAWholeTurn)
{
    TurnHome(inner, 3); // a ring already home makes a full circle
    const float innerBefore = inner->GetRotation();
    ExpectSolvedAfterSkip(game, [this] { return game->IsSolved(); });
    EXPECT_NEAR(inner->GetRotation(), innerBefore + float(kRingsTurn), 1e-3f);
}

// The turns forced to their ends (as a switch away or a save's settle forces them) land on their steps; the
// game finishes only when they leave the rings solved: a player's turn of an unsolved board plays on, the
// last turn home and the skip's turns finish it.
TEST_F(ConcentricRingsTest, ForcingTheTurnsToFinishLandsThemAndFinishesOnlyASolvedBoard)
{
    const long before = RingSteps(outmost, 8);
    Tap(outmost);
    ASSERT_TRUE(game->IsTurning());
    game->FinishFlight();
    EXPECT_FALSE(game->IsTurning());
    EXPECT_FALSE(game->IsFinished()) << "a turn that leaves the board unsolved wins nothing";
    EXPECT_EQ(RingSteps(outmost, 8), before + 1);
    EXPECT_NEAR(outmost->GetRotation(), float(double(before + 1) * kRingsTurn / 8.0), 1e-4f);
    Frame();
    EXPECT_FALSE(game->IsFinished());

    // Every ring but the inmost home, then its last turn forced: the board is solved and finishes.
    TurnHome(outmost, 8);
    TurnHome(outer, 6);
    TurnHome(inner, 3);
    for (int i = 0; i < 4 && RingSteps(inmost, 4) % 4 != 0; ++i) {
        Tap(inmost);
        ASSERT_TRUE(game->IsTurning());
        game->FinishFlight();
        Frame();
    }
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(ConcentricRingsTest, ForcingTheSkipsTurnsToFinishEndsTheGame)
{
    Tap(outmost);
    Frame();
    game->SkipGame();
    ASSERT_TRUE(game->IsTurning());
    game->FinishFlight();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->IsTurning());
    EXPECT_TRUE(game->IsSolved());
    EXPECT_EQ(Raised("OnSkipped"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(ConcentricRingsTest, APauseAndASaveInTheMiddleKeepTheBoardWithoutANewScramble)
{
    Tap(outmost);
    Settle();
    const std::string board = Board();
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Board(), board);

    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) {
                                       Seed(99);
                                       Open(saved, form);
                                   });
    TurnHome(outmost, 8);
    TurnHome(outer, 6);
    TurnHome(inner, 3);
    TurnHome(inmost, 4);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(ConcentricRingsTest, ARingOfFewerThanTwoStepsIsRefusedAtTheStartAndCountsAsInPlace)
{
    for (int steps : {1, 0, -3}) {
        SCOPED_TRACE(steps);
        ErrorLogCounter errors("CFishMinigame::OnGameStarted");
        Open(RingsMap(steps));
        EXPECT_EQ(errors.count({"Inmost Ring.Possible steps"}), 1);
        EXPECT_FLOAT_EQ(inmost->GetRotation(), 0.0f);
        Tap(inmost);
        EXPECT_FALSE(game->IsTurning());
        reference_ptr<CWidget> ring(inmost);
        EXPECT_TRUE(game->IsRingSolved(ring, false, steps));
        TurnHome(outmost, 8);
        TurnHome(outer, 6);
        TurnHome(inner, 3);
        EXPECT_TRUE(game->IsFinished());
    }
}

} // namespace MinigameTest
