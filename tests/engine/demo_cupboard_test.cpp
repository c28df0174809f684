// The old cupboard in the demo's shed, a puzzle beside the story, played through the real shell: seen once
// the jar lights the shed, never the hint's answer while it is shut; a click leads to its lock of three
// picture drums with the HUD's minigame controls, where the hint turns the first wrong drum and at last the
// handle; opened, the way leads back into the shed, where the cupboard stands open and the hero remarks on
// the keeper's spare tools.
#include "demo_fixture.h"

#include "game/hud/hud.h"
#include "minigames/rotating/rotating_fields_minigame.h"

using namespace Tovik;

namespace {

struct DemoCupboardTest : DemoTest::DemoFixture {
    std::shared_ptr<CWidget> Cupboard() const { return InShed<CWidget>("Cupboard"); }
    std::shared_ptr<CWidget> OpenCupboard() const { return InShed<CWidget>("CupboardOpen"); }
    std::shared_ptr<CRotatingFieldsMinigame> Lock() const
    {
        return In<CRotatingFieldsMinigame>("Cupboard", "Shed_Cupboard.CupboardScene.CupboardLock");
    }
};

TEST_F(DemoCupboardTest, TheLitShedsCupboardIsNoStepOfTheStoryAndItsLockOpensWithTheHintsMoves)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CandleInTheBar));
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    ASSERT_TRUE(Cupboard() && OpenCupboard() && Lock());
    EXPECT_TRUE(Cupboard()->IsVisibleInTree()) << "the lit shed shows the cupboard";
    EXPECT_FALSE(OpenCupboard()->IsVisibleInTree());
    EXPECT_FALSE(Lock()->IsActive()) << "the lock waits for the player";

    // The hint leads on with the story (back to the garden with the candle), never to the shut cupboard.
    ASSERT_NO_FATAL_FAILURE(ExpectTheHintNotToLeadThrough(Cupboard()));

    // The cupboard leads to its lock, set going on the way in, with the HUD's controls and its help line.
    Click(430 + 50, 372 + 124);
    ASSERT_NO_FATAL_FAILURE(WaitFor("Cupboard"));
    std::shared_ptr<CRotatingFieldsMinigame> lock = Lock();
    EXPECT_TRUE(lock->IsRunning());
    EXPECT_TRUE(lock->IsShownByHUD());
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud && hud->m_HelpLabel.Lock() && hud->m_MGSkipParent.Lock());
    EXPECT_EQ(hud->m_HelpLabel.Lock()->GetText(), "CUPBOARD_HELP");
    EXPECT_TRUE(hud->m_MGSkipParent.Lock()->IsVisibleInTree()) << "the skip applies";

    // Now the lock's own hint applies: each press makes one good move until the handle opens the door.
    for (int press = 0; press < 40 && !lock->IsFinished(); ++press) {
        SCOPED_TRACE(press);
        PressTheHint();
        for (int frames = 0; frames < 120; ++frames) {
            bool turning = false;
            for (const auto& entry : lock->GetFields())
                if (auto field = entry.lock())
                    turning = turning || field->IsTurning();
            if (!turning)
                break;
            Play(1.0 / 30);
        }
    }
    EXPECT_TRUE(lock->IsFinished()) << "the hint's moves open the lock";
    for (const auto& entry : lock->GetFields()) {
        if (auto field = entry.lock()) {
            EXPECT_EQ(field->m_StartTextureNumber, field->m_CorrectTextureNumber);
        }
    }

    // Back in the shed the cupboard stands open, and the hero remarks on the tools inside.
    ASSERT_NO_FATAL_FAILURE(WaitFor("Shed"));
    EXPECT_FALSE(Cupboard()->IsVisibleInTree());
    EXPECT_TRUE(OpenCupboard()->IsVisibleInTree());
    std::shared_ptr<CLabel> remark = InHud<CLabel>("HUD.HeroRemark.RemarkText");
    ASSERT_TRUE(remark);
    EXPECT_TRUE(remark->IsVisibleInTree());
    EXPECT_EQ(remark->GetText(), "CUPBOARD_TOOLS");

    // The lock is no place to go back to: the shed's doorway leads on into the garden.
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
}

} // namespace
