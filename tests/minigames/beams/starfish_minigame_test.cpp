// The rotating starfish minigame played through the real input routing: three starfish in a ring of
// connection places, each watched by a pair of notifiers; a tap turns a starfish a fifth of a turn back and
// the notifiers fade to the gem arriving at their arm; with every pair alike the game finishes. A skip puts
// every starfish at step 0; a pause keeps the board; a save in the middle loads into the same steps; a
// rotation time of nothing turns at once.
#include "../../support/log_counter.h"
#include "../kit/marked_running_table.h"
#include "../kit/minigame_kit.h"

#include "minigames/beams/starfish_minigame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kStarfish = 133;

// A starfish of five gems (the first two are its connection arms 0 and 1) at the step given.
std::string Starfish(const std::string& name, int id, int x, const char* gems[5], int initial,
                     const std::string& time = "0.3")
{
    static const char* const fields[5] = {"First gem", "Second gem", "Third gem", "Fourth gem", "Fifth gem"};
    std::string props = SquareAt(x, 300, 160) + Property("Initial state", std::to_string(initial)) +
                        Property("Rotation time", time);
    for (int i = 0; i < 5; ++i)
        props += Property(fields[i], gems[i]);
    return Object(name, "CStarfishObject", Guid(kStarfish, id), props);
}

std::string Notifier(const std::string& name, int id, int x, int starfish, int connection)
{
    return Object(name, "CStarfishNotifier", Guid(kStarfish, id),
                  SquareAt(x, 600, 40) + Property("Starfish object", Guid(kStarfish, starfish)) +
                      Property("Starfish connection", std::to_string(connection)));
}

// Places: A's second arm meets B's first, B's second C's first, C's second A's first; at step 0 each place
// shows one gem twice, and no other step makes a place alike.
std::string StarfishMap(const std::string& timeOfB = "0.3")
{
    const char* a[5] = {"ruby", "pearl", "a2", "a3", "a4"};
    const char* b[5] = {"pearl", "jade", "b2", "b3", "b4"};
    const char* c[5] = {"jade", "ruby", "c2", "c3", "c4"};
    std::string game;
    const char* names[6] = {"StarfishNotifier1a", "StarfishNotifier1b", "StarfishNotifier2a",
                            "StarfishNotifier2b", "StarfishNotifier3a", "StarfishNotifier3b"};
    for (int i = 0; i < 6; ++i)
        game += Property(names[i], Guid(kStarfish, 20 + i));
    return Map(Object("Board", "CHierarchyRoot", Guid(kStarfish, 1), "",
                      Object("Game", "CStarfishMinigame", Guid(kStarfish, 2), game,
                             Starfish("A", 10, 200, a, 2) + Starfish("B", 11, 500, b, 1, timeOfB) +
                                 Starfish("C", 12, 800, c, 3) + Notifier("N1a", 20, 300, 10, 1) +
                                 Notifier("N1b", 21, 400, 11, 0) + Notifier("N2a", 22, 600, 11, 1) +
                                 Notifier("N2b", 23, 700, 12, 0) + Notifier("N3a", 24, 850, 12, 1) +
                                 Notifier("N3b", 25, 150, 10, 0) +
                                 EventLogs(kStarfish, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class StarfishTest : public MinigameKit {
protected:
    std::shared_ptr<CStarfishMinigame> game;
    std::shared_ptr<CStarfishObject> a, b, c;
    std::shared_ptr<CStarfishNotifier> n1a, n1b;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(StarfishMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        ASSERT_NO_FATAL_FAILURE(FindBoard());
        Start(game);
    }
    void FindBoard()
    {
        game = Find<CStarfishMinigame>("Board.Game");
        a = Find<CStarfishObject>("Board.Game.A");
        b = Find<CStarfishObject>("Board.Game.B");
        c = Find<CStarfishObject>("Board.Game.C");
        n1a = Find<CStarfishNotifier>("Board.Game.N1a");
        n1b = Find<CStarfishNotifier>("Board.Game.N1b");
        ASSERT_TRUE(game && a && b && c && n1a && n1b);
    }
    // The marked-running table's row: every starfish turned home.
    std::string MarkedRunningMap() { return MarkedRunning(StarfishMap(), "CStarfishMinigame"); }
    void SolveByHand()
    {
        for (const auto& starfish : {a, b, c})
            TurnHome(starfish);
    }
    bool Resting() const { return !a->IsTurning() && !b->IsTurning() && !c->IsTurning(); }
    // Taps the starfish until it stands at step 0 (at most five taps).
    void TurnHome(const std::shared_ptr<CStarfishObject>& starfish)
    {
        for (int i = 0; i < 5 && starfish->m_CurrentGem != 0; ++i) {
            Tap(starfish);
            UntilIdle([this] { return Resting() && !n1a->m_IsFading && !n1b->m_IsFading; });
        }
        EXPECT_EQ(starfish->m_CurrentGem, 0);
    }
    std::string Board() const
    {
        return std::to_string(a->m_CurrentGem) + std::to_string(b->m_CurrentGem) +
               std::to_string(c->m_CurrentGem);
    }
};

TEST_F(StarfishTest, TapsTurnEveryStarfishHomeAndTheAlikePairsFinishTheGame)
{
    EXPECT_EQ(Board(), "213");
    EXPECT_TRUE(a->m_InitializedStarfish);
    // A's second arm (1) at step 2 holds gem 4; B's first arm (0) at step 1 holds gem 4.
    EXPECT_EQ(n1a->GetTextureName(), "a4");
    EXPECT_EQ(n1b->GetTextureName(), "b4");
    EXPECT_FALSE(n1a->IsMatched());

    // A tap turns A back a step; a tap during the turn is dropped; the notifier shows the arriving gem.
    const float angle = a->GetWorldRotation();
    Tap(a);
    ASSERT_TRUE(a->IsTurning());
    EXPECT_TRUE(n1a->m_IsFading);
    Tap(a);
    UntilIdle([this] { return Resting() && !n1a->m_IsFading; });
    EXPECT_EQ(a->m_CurrentGem, 1);
    EXPECT_NEAR(a->GetWorldRotation(), angle - 6.2831855f / 5.0f, 1e-4f);
    EXPECT_EQ(n1a->GetTextureName(), "ruby"); // arm 1 at step 1: gem 0
    EXPECT_FLOAT_EQ(n1a->GetColor().a, 1.0f);

    TurnHome(a);
    TurnHome(b);
    EXPECT_TRUE(n1a->IsMatched() && n1b->IsMatched());
    EXPECT_FALSE(game->IsFinished());
    TurnHome(c);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    // A finished game takes no more turns.
    Tap(b);
    EXPECT_FALSE(b->IsTurning());
}

TEST_F(StarfishTest, ASkipPutsEveryStarfishAtStepZero)
{
    Tap(b);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "000"; });
    EXPECT_FLOAT_EQ(a->GetWorldRotation(), a->m_BaseRotation);
    EXPECT_EQ(n1a->GetTextureName(), "pearl");
    EXPECT_EQ(n1b->GetTextureName(), "pearl");
}

TEST_F(StarfishTest, APauseAndASaveInTheMiddleKeepTheSteps)
{
    TurnHome(a);
    game->PauseGame();
    Tap(b); // a paused game turns nothing
    EXPECT_FALSE(b->IsTurning());
    game->StartGame();
    EXPECT_EQ(Board(), "013");
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    TurnHome(b);
    TurnHome(c);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(StarfishTest, ARotationTimeOfNothingTurnsAtOnce)
{
    Open(StarfishMap("0"));
    const float angle = b->GetWorldRotation();
    Tap(b);
    Frame();
    EXPECT_FALSE(b->IsTurning());
    EXPECT_EQ(b->m_CurrentGem, 0);
    EXPECT_TRUE(std::isfinite(b->GetWorldRotation()));
    EXPECT_NEAR(b->GetWorldRotation(), angle - 6.2831855f / 5.0f, 1e-4f);
    // Its notifier shows the arriving gem at once, fully.
    auto n2a = Find<CStarfishNotifier>("Board.Game.N2a");
    ASSERT_TRUE(n2a);
    EXPECT_FALSE(n2a->m_IsFading);
    EXPECT_EQ(n2a->GetTextureName(), "jade");
    EXPECT_FLOAT_EQ(n2a->GetColor().a, 1.0f);
}

INSTANTIATE_TYPED_TEST_SUITE_P(Starfish, MarkedRunningTable, StarfishTest);

} // namespace MinigameTest

namespace MinigameTest {

// A step a map or a save gives outside 0 .. 4 stands where its remainder by five does (five steps make a
// full turn), logged naming the map, the starfish and the field, and taken at once: a huge one was counted
// off five at a time at every gem lookup.
TEST_F(StarfishTest, AStepOutsideTheFiveIsTakenAsItsRemainderAndLogged)
{
    struct Case {
        const char* name;
        std::string fields; // in place of A's "Initial state" 2
        int step;
        const char* logged;
    } cases[] = {
        {"huge initial state", Property("Initial state", "2000000002"), 2,
         "\"Initial state\" 2000000002 is above 4"},
        {"saved target far above",
         Property("initialized_starfish", "1") + Property("target_gem", "2000000002"), 2,
         "\"target_gem\" 2000000002 is above 4"},
        {"saved target below", Property("initialized_starfish", "1") + Property("target_gem", "-8"), 2,
         "\"target_gem\" -8 is below 0"},
        {"huge arm", Property("Initial state", "2") + Property("First connection", "-2000000003"), 2,
         nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string text = StarfishMap();
        const std::string initial = Property("Initial state", "2");
        ASSERT_NE(text.find(initial), std::string::npos);
        text.replace(text.find(initial), initial.size(), row.fields);
        LogLineCapture lines;
        Open(text);
        EXPECT_EQ(a->m_CurrentGem, row.step);
        EXPECT_EQ(a->m_TargetGem, row.step);
        if (row.logged) {
            EXPECT_TRUE(lines.Has({"map '", "'A'", row.logged}));
        } else {
            // An arm of -2000000003 holds, at step 2, the gem of -2000000005 reduced into 0 .. 4: gem 0.
            EXPECT_EQ(a->GemAtFirstConnection(), "ruby");
        }
        TurnHome(a);
        TurnHome(b);
        TurnHome(c);
        EXPECT_EQ(Board(), "000");
    }
}

} // namespace MinigameTest
