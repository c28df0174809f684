// The lantern minigame played through the real input routing: pieces scrambled once per saved game away
// from state 0, turned one state a tap until every piece stands in state 0; a skip (also in mid-turn) ends
// on state 0; a pause keeps the board; a save in the middle loads without a new scramble; a refused state
// count and a speed of nothing.
#include "../kit/minigame_kit.h"

#include "minigames/beams/lantern_minigame.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kLantern = 131;
constexpr float kLanternTurn = 6.2831855f;

std::string LanternPart(const std::string& name, int id, int x, int states, const std::string& more = "")
{
    return Object(name, "CLanternPart", Guid(kLantern, id),
                  SquareAt(x, 300, 120) + Property("States count", std::to_string(states)) +
                      Property("Rotate speed", "360") + more);
}

// Three pieces of 4, 6 and 1 states; an extra piece may be added by a case.
std::string LanternMap(const std::string& extra = "")
{
    return Map(Object("Board", "CHierarchyRoot", Guid(kLantern, 1), "",
                      Object("Game", "CLanternMinigame", Guid(kLantern, 2), "",
                             LanternPart("Top", 10, 200, 4) + LanternPart("Middle", 11, 450, 6) +
                                 LanternPart("Bottom", 12, 700, 1) + extra +
                                 EventLogs(kLantern, 3, {"OnFinished", "OnSkipped"}))));
}

// The angle folded into 0 .. 2 pi.
float LanternFolded(float angle)
{
    float folded = std::fmod(angle, kLanternTurn);
    return folded < 0.0f ? folded + kLanternTurn : folded;
}

} // namespace

class LanternTest : public MinigameKit {
protected:
    std::shared_ptr<CLanternMinigame> game;
    std::shared_ptr<CLanternPart> top, middle, bottom;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Seed(5);
        Open(LanternMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CLanternMinigame>("Board.Game");
        top = Find<CLanternPart>("Board.Game.Top");
        middle = Find<CLanternPart>("Board.Game.Middle");
        bottom = Find<CLanternPart>("Board.Game.Bottom");
        ASSERT_TRUE(game && top && middle && bottom);
        Start(game);
    }
    bool Resting() const { return !top->IsTurning() && !middle->IsTurning() && !bottom->IsTurning(); }
    void TapAndSettle(const std::shared_ptr<CLanternPart>& part)
    {
        Tap(part);
        EXPECT_TRUE(part->IsTurning() || part->m_CurrentRotate == 0.0f);
        UntilIdle([this] { return Resting(); });
    }
    // Taps the piece until it stands in state 0 (at most its state count).
    void TurnHome(const std::shared_ptr<CLanternPart>& part)
    {
        for (int i = 0; i < part->m_StatesCount && part->m_CurrentPosition != 0; ++i)
            TapAndSettle(part);
        EXPECT_EQ(part->m_CurrentPosition, 0);
    }
    std::string Board() const
    {
        std::string text;
        for (const auto& part : {top, middle, bottom})
            text += std::to_string(part->m_CurrentPosition) + " ";
        return text;
    }
};

TEST_F(LanternTest, TheScrambleAvoidsStateZeroAndTapsTurnEveryPieceHome)
{
    EXPECT_TRUE(game->m_IsLoaded);
    for (const auto& part : {top, middle, bottom}) {
        SCOPED_TRACE(part->GetName());
        EXPECT_GE(part->m_CurrentPosition, 1);
        EXPECT_FLOAT_EQ(part->GetRotation(),
                        kLanternTurn * float(part->m_CurrentPosition) / float(part->m_StatesCount));
        EXPECT_FLOAT_EQ(part->m_InitialPos, part->GetRotation());
    }
    EXPECT_LT(top->m_CurrentPosition, 4);
    EXPECT_EQ(bottom->m_CurrentPosition, 1); // a piece of one state starts one turn out

    // One tap turns a piece one state on, smoothly; a tap during the turn is dropped.
    const int before = middle->m_CurrentPosition;
    const float angle = middle->GetRotation();
    Tap(middle);
    ASSERT_TRUE(middle->IsTurning());
    Tap(middle);
    UntilIdle([this] { return Resting(); });
    EXPECT_EQ(middle->m_CurrentPosition, (before + 1) % 6);
    EXPECT_NEAR(middle->GetRotation(), angle + kLanternTurn / 6.0f, 1e-4f);

    TurnHome(top);
    TurnHome(middle);
    EXPECT_FALSE(game->IsFinished());
    TurnHome(bottom);
    Frame();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    for (const auto& part : {top, middle, bottom})
        EXPECT_NEAR(LanternFolded(part->GetRotation() + 1e-3f), 1e-3f, 2e-3f) << part->GetName();

    // After the finish a click turns no piece, and the game stays finished.
    TapAndSettle(top);
    EXPECT_FALSE(top->IsTurning());
    EXPECT_EQ(top->m_CurrentPosition, 0);
    Frame();
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(LanternTest, ASkipAlsoInMidTurnEndsEveryPieceOnStateZero)
{
    Tap(middle);
    ASSERT_TRUE(middle->IsTurning());
    ExpectSolvedAfterSkip(game, [this] { return Resting() && Board() == "0 0 0 "; });
    for (const auto& part : {top, middle, bottom})
        EXPECT_NEAR(LanternFolded(part->GetRotation() + 1e-3f), 1e-3f, 2e-3f) << part->GetName();
}

TEST_F(LanternTest, ForcingTheTurnsToEndFinishesASkipAtOnce)
{
    // The skip path of the hint and the fast-forward: every turn ends at once, before and after the solve.
    Tap(top);
    ASSERT_TRUE(top->IsTurning());
    float remaining = 0.0f;
    EXPECT_TRUE(game->IsInFlight(remaining));
    game->FinishFlight();
    EXPECT_FALSE(top->IsTurning());
    game->SkipGame();
    game->FinishFlight();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Board(), "0 0 0 ");
    EXPECT_FALSE(game->IsInFlight(remaining));
}

TEST_F(LanternTest, APauseAndAResumeKeepTheScramble)
{
    TapAndSettle(top);
    const std::string board = Board();
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Board(), board);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(LanternTest, ASaveInTheMiddleLoadsIntoTheSameBoardWithoutANewScramble)
{
    TurnHome(top);
    Tap(middle); // saved in mid-turn: the turn goes on after the load
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) {
                                       Seed(99);
                                       Open(saved, form);
                                   });
    EXPECT_TRUE(game->m_IsLoaded);
    UntilIdle([this] { return Resting(); });
    TurnHome(middle);
    TurnHome(bottom);
    Frame();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(LanternTest, APieceOfNoStatesIsRefusedAndAPieceOfNoSpeedTurnsAtOnce)
{
    ErrorLogCounter warnings("CLanternMinigame::PostLoad", LOG_WARNING);
    Open(LanternMap(
        LanternPart("Broken", 13, 900, 0) +
        Object("Still", "CLanternPart", Guid(kLantern, 14),
               SquareAt(100, 600, 80) + Property("States count", "2") + Property("Rotate speed", "0"))));
    auto broken = Find<CLanternPart>("Board.Game.Broken");
    auto still = Find<CLanternPart>("Board.Game.Still");
    ASSERT_TRUE(broken && still);
    // Each named with its map, the piece and the field.
    const std::string named = "map '" + map->GetName() + "', '";
    EXPECT_EQ(warnings.count({named + "Broken': \"States count\" 0 is outside 1 .. 360", "left out"}), 1)
        << warnings.last();
    EXPECT_EQ(warnings.count({named + "Still': \"Rotate speed\" 0", "turns at once"}), 1) << warnings.last();
    EXPECT_EQ(warnings.errors(), 2) << warnings.last();
    EXPECT_EQ(broken->m_CurrentPosition, 0); // left out: not scrambled, never turns
    Tap(broken);
    EXPECT_FALSE(broken->IsTurning());
    EXPECT_EQ(game->GetParts().size(), 4u);

    EXPECT_EQ(still->m_CurrentPosition, 1);
    Tap(still);
    Frame();
    EXPECT_EQ(still->m_CurrentPosition, 0);
    EXPECT_FALSE(still->IsTurning());
}

} // namespace MinigameTest
