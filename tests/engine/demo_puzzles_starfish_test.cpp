// The rotating starfish on the demo's "Puzzles" page (a game of the beams collection in a map of its own),
// played through the real shell with real clicks: it opens from its tab, each starfish is clicked round a
// fifth of a turn at a time until it stands at home, the three alike pairs finish it by play and its tick
// shows on the page; the fast-forward's solve finishes it with every starfish at home.
#include "demo_puzzles.h"

#include "minigames/beams/starfish_minigame.h"

using namespace Tovik;
using namespace DemoTest;

namespace {

const char* const kStarfish[] = {"A", "B", "C"};

struct DemoStarfishPuzzlesTest : DemoPuzzlesFixture {
    DemoStarfishPuzzlesTest()
        : DemoPuzzlesFixture({10, "Starfish", "StarfishPuzzles", "StarfishScene", {"Starfish"}})
    {
    }

    bool Resting() const
    {
        for (const char* name : kStarfish)
            if (InGame<CStarfishObject>("Starfish", name)->IsTurning())
                return false;
        return true;
    }
    // Each starfish clicked, a step at a time, until its home step: never more than four clicks.
    void SolveTheStarfish()
    {
        for (const char* name : kStarfish) {
            SCOPED_TRACE(name);
            auto starfish = InGame<CStarfishObject>("Starfish", name);
            ASSERT_TRUE(starfish);
            EXPECT_GE(starfish->m_CurrentGem, 1) << "the first start sets it off home";
            EXPECT_LE(starfish->m_CurrentGem, 3);
            for (int clicks = 0; clicks < CStarfishObject::kArms && starfish->m_CurrentGem != 0; ++clicks) {
                ClickAt(starfish->GetWorldPosition());
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !Resting(); }));
                // (Two clicks on one spot within the double-click time are one double click.)
                Play(0.5);
            }
            EXPECT_EQ(starfish->m_CurrentGem, 0);
        }
    }
};

TEST_F(DemoStarfishPuzzlesTest, TheStarfishClickedHomeFinishTheGameAndShowTheTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int) { SolveTheStarfish(); });
}

TEST_F(DemoStarfishPuzzlesTest, TheFastForwardsSolvePutsEveryStarfishHome)
{
    FastForwardEveryGame({}, [this](int) {
        for (const char* name : kStarfish)
            EXPECT_EQ(InGame<CStarfishObject>("Starfish", name)->m_CurrentGem, 0) << name;
    });
}

} // namespace
