// The trap door in the demo's shed, a puzzle beside the story, played through the real shell: seen once the
// jar lights the shed, never the hint's answer while it is shut; a click leads to its lock of two sickle
// bolts with the HUD's minigame controls, where each bolt is dragged round its pin the way it opens until it
// swings clear; opened, the way leads back into the shed, where the hatch stands open over the empty cellar
// and the hero remarks that the keeper keeps nothing down there.
#include "demo_fixture.h"

#include "game/hud/hud.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/locks/sickle_locks_minigame.h"

#include <cmath>

using namespace Tovik;

namespace {

struct DemoTrapDoorTest : DemoTest::DemoFixture {
    std::shared_ptr<CWidget> TrapDoor() const { return InShed<CWidget>("TrapDoor"); }
    std::shared_ptr<CWidget> OpenTrapDoor() const { return InShed<CWidget>("TrapDoorOpen"); }
    std::shared_ptr<CTrapDoorMinigame> Lock() const
    {
        return In<CTrapDoorMinigame>("TrapDoor", "Shed_TrapDoor.TrapDoorScene.TrapDoorLock");
    }
    // A drag from one point to another about a bolt's pin, then the frames of its glide.
    void DragRound(int fromX, int fromY, int toX, int toY)
    {
        Drag(fromX, fromY, toX, toY);
        Play(1.0);
    }
};

TEST_F(DemoTrapDoorTest, TheLitShedsTrapDoorIsNoStepOfTheStoryAndItsBoltsTurnOpen)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CandleInTheBar));
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    ASSERT_TRUE(TrapDoor() && OpenTrapDoor() && Lock());
    EXPECT_TRUE(TrapDoor()->IsVisibleInTree()) << "the lit shed shows the trap door";
    EXPECT_FALSE(OpenTrapDoor()->IsVisibleInTree());
    EXPECT_FALSE(Lock()->IsActive()) << "the lock waits for the player";

    // The hint leads on with the story, never to the shut trap door.
    ASSERT_NO_FATAL_FAILURE(ExpectTheHintNotToLeadThrough(TrapDoor()));

    // The trap door leads to its lock, set going on the way in, with the HUD's controls and its help line.
    Click(230 + 90, 650 + 45);
    ASSERT_NO_FATAL_FAILURE(WaitFor("TrapDoor"));
    std::shared_ptr<CTrapDoorMinigame> lock = Lock();
    EXPECT_TRUE(lock->IsRunning());
    EXPECT_TRUE(lock->IsShownByHUD());
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud && hud->m_HelpLabel.Lock() && hud->m_MGSkipParent.Lock());
    EXPECT_EQ(hud->m_HelpLabel.Lock()->GetText(), "TRAPDOOR_HELP");
    ASSERT_EQ(lock->GetBoard().images.size(), 2u);

    // The left bolt turns against the clock on the screen's top: dragged down round its pin it swings clear.
    DragRound(480, 400, 320, 470);
    const float clear = 120.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(lock->GetBoard().images[0]->GetWorldRotation(), clear, 1e-3);
    EXPECT_FALSE(lock->IsFinished());
    // The right bolt turns the other way: dragged up round its pin.
    DragRound(704, 400, 544, 330);
    EXPECT_NEAR(lock->GetBoard().images[1]->GetWorldRotation(), -clear, 1e-3);
    EXPECT_TRUE(lock->IsFinished()) << "both bolts clear open the hatch";
    EXPECT_FALSE(lock->WasSkipped());

    // Back in the shed the hatch stands open over the empty cellar, and the hero remarks on it.
    ASSERT_NO_FATAL_FAILURE(WaitFor("Shed"));
    EXPECT_FALSE(TrapDoor()->IsVisibleInTree());
    EXPECT_TRUE(OpenTrapDoor()->IsVisibleInTree());
    std::shared_ptr<CLabel> remark = InHud<CLabel>("HUD.HeroRemark.RemarkText");
    ASSERT_TRUE(remark);
    EXPECT_TRUE(remark->IsVisibleInTree());
    EXPECT_EQ(remark->GetText(), "TRAPDOOR_EMPTY");

    // The lock is no place to go back to: the shed's doorway leads on into the garden.
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
}

} // namespace
