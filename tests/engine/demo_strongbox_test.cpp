// The keeper's strongbox under the demo garden's bench, a puzzle beside the story, played through the real
// shell: never the hint's answer while it is shut; a click leads to its lock, a dial of ten digits with the
// HUD's help line, turned by dragging round its middle in the order the keeper's note ends with; opened,
// the way leads back into the garden, where the strongbox stands open and the hero remarks on the keeper's
// old diploma inside.
#include "demo_fixture.h"

#include "game/hud/hint_data.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud.h"
#include "minigames/dials/dial_safe_lock.h"

#include <cmath>
#include <utility>
#include <vector>

using namespace Tovik;

namespace {

constexpr float kDigitAngle = 2.0f * 3.14159265f / 10.0f;
constexpr int kDialX = 512, kDialY = 330;

struct DemoStrongboxTest : DemoTest::DemoFixture {
    std::shared_ptr<CWidget> Strongbox() const { return InGarden<CWidget>("Strongbox"); }
    std::shared_ptr<CWidget> OpenStrongbox() const { return InGarden<CWidget>("StrongboxOpen"); }
    std::shared_ptr<CBaseMinigame> Lock() const
    {
        return In<CBaseMinigame>("Strongbox", "Garden_Strongbox.StrongboxScene.StrongboxLock");
    }
    std::shared_ptr<CNewSafeLockMinigame> Dial() const
    {
        return In<CNewSafeLockMinigame>("Strongbox", "Garden_Strongbox.StrongboxScene.StrongboxLock.Dial");
    }
    void WaitFor(const std::string& node)
    {
        for (int frames = 0; CurrentNode() != node && frames < 300; ++frames)
            Play(1.0 / 60);
        ASSERT_EQ(CurrentNode(), node);
        Play(0.5);
    }
    // A drag round the dial's middle by digits: towards negative angles ("L", raising the digit) for a
    // positive count, the other way ("R") for a negative one; then the snap runs out.
    void Turn(int digits)
    {
        auto at = [](float phi, float radius) {
            return std::pair<int, int>{int(std::lround(kDialX + radius * std::sin(phi))),
                                       int(std::lround(kDialY + radius * std::cos(phi)))};
        };
        std::vector<std::pair<int, int>> path{at(0.0f, 50.0f), at(0.0f, 110.0f)};
        const float total = float(digits) * kDigitAngle;
        const int legs = int(std::ceil(std::fabs(total) / 0.3f));
        for (int i = 1; i <= legs; ++i)
            path.push_back(at(total * float(i) / float(legs), 110.0f));
        DragThrough(path);
        Play(1.0);
    }
};

TEST_F(DemoStrongboxTest, TheStrongboxIsNoStepOfTheStoryAndOpensWithTheNotesCombination)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::MatchesInTheBar));
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_TRUE(Strongbox());
    ASSERT_TRUE(OpenStrongbox());
    EXPECT_TRUE(Strongbox()->IsVisibleInTree()) << "the strongbox stands under the bench";
    EXPECT_FALSE(OpenStrongbox()->IsVisibleInTree());

    // The hint leads on with the story, never to the shut strongbox.
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    ASSERT_TRUE(hints);
    Click(872 + 32, 16 + 32);
    Play(1.0 / 30);
    ASSERT_FALSE(hints->GetLastHint().empty());
    for (const std::shared_ptr<SHintData>& step : hints->GetLastHint()) {
        ASSERT_TRUE(step);
        EXPECT_NE(step->hierarchySwitcher, Strongbox());
        EXPECT_NE(step->target, Strongbox());
    }
    Play(6.0);

    // The strongbox leads to its lock, set going on the way in, with the HUD's help line.
    Click(896 + 28, 630 + 18);
    ASSERT_NO_FATAL_FAILURE(WaitFor("Strongbox"));
    std::shared_ptr<CBaseMinigame> lock = Lock();
    std::shared_ptr<CNewSafeLockMinigame> dial = Dial();
    ASSERT_TRUE(lock && dial);
    EXPECT_TRUE(lock->IsRunning());
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud && hud->m_HelpLabel.Lock());
    EXPECT_EQ(hud->m_HelpLabel.Lock()->GetText(), "STRONGBOX_HELP");

    // The note's last line: right to 3, left to 8, right to 1, left to 6, right to 2.
    Turn(-7);
    EXPECT_EQ(dial->m_CurrentStep, 3);
    EXPECT_EQ(dial->m_EnteredLength, 1);
    Turn(5);
    Turn(-7);
    Turn(5);
    EXPECT_FALSE(dial->m_SequenceCorrupted);
    Turn(-4);
    EXPECT_EQ(dial->m_EnteredLength, 5);
    EXPECT_FALSE(dial->m_SequenceCorrupted);
    ASSERT_NO_FATAL_FAILURE(WaitFor("Garden"));
    EXPECT_TRUE(lock->IsFinished());
    EXPECT_FALSE(lock->WasSkipped());

    // Back in the garden the strongbox stands open, and the hero remarks on the diploma inside.
    EXPECT_FALSE(Strongbox()->IsVisibleInTree());
    EXPECT_TRUE(OpenStrongbox()->IsVisibleInTree());
    std::shared_ptr<CLabel> remark = InHud<CLabel>("HUD.HeroRemark.RemarkText");
    ASSERT_TRUE(remark);
    EXPECT_TRUE(remark->IsVisibleInTree());
    EXPECT_EQ(remark->GetText(), "STRONGBOX_DIPLOMA");
}

} // namespace
