// The sequence minigame played through the real input routing: the drawn sequence is shown (each widget's
// animation forward and back, the widgets taking no taps meanwhile), tapped back in order to "OnFinished";
// a wrong tap resets the attempt after its animation and shows the sequence again; "Used Count" below the
// widgets finishes early; a skip finishes it; a save in the middle loads at its step, and a saved step
// outside the sequence restarts it at 0.
#include "../kit/minigame_kit.h"

#include "minigames/memory/sequence_minigame.h"
#include "scenario/scenario.h"
#include "support/map_xml.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSequence = 73;

std::string SequenceGuid(int n)
{
    return Guid(kSequence, n);
}

// A widget with its animation, a short scenario.
std::string LampAt(const std::string& name, int id, int x)
{
    return Object(name, "CWidget", SequenceGuid(id), SquareAt(x, 300),
                  Object("Glow", "CScenario", SequenceGuid(id + 10),
                         Property("Forced scenario time", "0.1") + Property("Force scenario time", "1")));
}

// Three lamps and one sequence of them, A, C, B; extra fields of the game (a saved state) go in game.
std::string SequenceMap(int usedCount = 3, const std::string& game = "")
{
    return Map(Object(
        "Board", "CHierarchyRoot", SequenceGuid(1), "",
        Object("Game", "CSequenceMinigame", SequenceGuid(2), game,
               Object("Lamps", "CHierarchyObject2D", SequenceGuid(3), "",
                      LampAt("A", 10, 200) + LampAt("B", 11, 500) + LampAt("C", 12, 800)) +
                   Object("Sequences", "CHierarchyObject", SequenceGuid(4), "",
                          Object("Tune", "CSequenceList", SequenceGuid(5),
                                 Property("Sequence", SequenceGuid(10) + "|" + SequenceGuid(12) + "|" +
                                                          SequenceGuid(11)) +
                                     Property("Used Count", std::to_string(usedCount)))) +
                   EventLogs(kSequence, 30, {"OnFinished", "OnSkipped", "OnGoodMove", "OnWrongMove"}))));
}

} // namespace

class SequenceTest : public MinigameKit {
protected:
    std::shared_ptr<CSequenceMinigame> game;
    std::shared_ptr<CWidget> a, b, c;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(SequenceMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CSequenceMinigame>("Board.Game");
        a = Find<CWidget>("Board.Game.Lamps.A");
        b = Find<CWidget>("Board.Game.Lamps.B");
        c = Find<CWidget>("Board.Game.Lamps.C");
        ASSERT_TRUE(game && a && b && c);
        Start(game);
    }
    std::shared_ptr<CScenario> Glow(const std::shared_ptr<CWidget>& lamp) const
    {
        return CastByClassDescriptor<CScenario>(lamp->FindChild("Glow"));
    }
    bool AnyGlowing() const { return Glow(a)->IsPlaying() || Glow(b)->IsPlaying() || Glow(c)->IsPlaying(); }
    // Frames until no animation plays, then one more for the idle update that judges.
    void Settle()
    {
        UntilIdle([this] { return !AnyGlowing(); });
        Frame();
    }
    // The lamps tapped in the sequence's order, each animation seen to its end.
    void TapTheTune()
    {
        for (const std::shared_ptr<CWidget>& lamp : {a, c, b}) {
            Settle();
            Tap(lamp);
        }
        Settle();
    }
    // The step reached, then "+" once finished.
    std::string Board() const
    {
        return std::to_string(game->m_SequenceStep) + (game->IsFinished() ? "+" : "");
    }
};

TEST_F(SequenceTest, TheShowingLocksTheLampsAndTheSequenceTappedBackFinishes)
{
    EXPECT_TRUE(Glow(a)->IsPlaying()); // shown from the start
    EXPECT_TRUE(b->GetNoInput());
    Tap(b); // ignored while shown
    Settle();
    EXPECT_EQ(Raised("OnWrongMove"), 0);
    EXPECT_FALSE(a->GetNoInput());

    Tap(a);
    Settle();
    Tap(c);
    Settle();
    EXPECT_EQ(Board(), "2");
    Tap(b);
    Settle();
    EXPECT_EQ(Board(), "3+");
    EXPECT_EQ(Raised("OnGoodMove"), 3);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(SequenceTest, AWrongTapResetsAfterItsAnimationAndShowsTheSequenceAgain)
{
    Settle();
    Tap(a);
    Settle();
    Tap(b); // C was due
    EXPECT_EQ(Raised("OnWrongMove"), 1);
    Tap(c); // ignored until the reset
    EXPECT_EQ(Raised("OnGoodMove"), 1);
    UntilIdle([this] { return !Glow(b)->IsPlaying(); });
    Frames(2);
    EXPECT_EQ(Board(), "0");
    EXPECT_TRUE(Glow(a)->IsPlaying()); // shown again
    TapTheTune();
    EXPECT_EQ(Board(), "3+");
}

TEST_F(SequenceTest, AUsedCountBelowTheWidgetsFinishesAfterThatManySteps)
{
    Open(SequenceMap(2));
    Settle();
    Tap(a);
    Settle();
    Tap(c);
    Settle();
    EXPECT_EQ(Board(), "2+");
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(SequenceTest, ASkipFinishesIt)
{
    Settle();
    Tap(a);
    ExpectSolvedAfterSkip(game, [this] { return game->IsFinished(); });
}

TEST_F(SequenceTest, ASaveInTheMiddleLoadsAtItsStepAndPlaysOn)
{
    Settle();
    Tap(a);
    Settle();
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Settle();
    Tap(c); // a loaded game, active already, still answers its lamps
    Settle();
    Tap(b);
    Settle();
    EXPECT_EQ(Board(), "3+");
}

TEST_F(SequenceTest, ASavedStepOutsideTheSequenceRestartsItAtZero)
{
    for (const char* step : {"4", "-1", "1000000"}) {
        SCOPED_TRACE(step);
        Open(SequenceMap(3, Property("Active", "1") + Property("Selected Sequence", SequenceGuid(5)) +
                                Property("Sequence Step", step)));
        EXPECT_EQ(Board(), "0");
        TapTheTune();
        EXPECT_EQ(Board(), "3+");
    }
}

} // namespace MinigameTest
