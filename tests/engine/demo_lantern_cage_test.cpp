// The lantern's brass cage in the demo's garden, played through the real shell from the saved stage with the
// candle in the bar: while the cage is askew the holder refuses the candle with the hero's remark and the
// hint points at the cage; the cage leads into its minigame with the HUD's controls, where each click turns
// a ring one step on until all three latches point up (the hint there gives the help line as the hero's
// remark); put right, the cage stands open and the holder takes the candle. The fast-forward
// puts it right through the minigame's skip and goes on to the lit lantern.
#include "demo_fixture.h"

#include "game/hud/hint_data.h"
#include "game/hud/hint_random.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud.h"

using namespace Tovik;

namespace {

using DemoLanternCageTest = DemoTest::DemoFixture;

TEST_F(DemoLanternCageTest, TheHolderRefusesTheCandleUntilTheCagesRingsAreTurnedUpright)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CandleInTheBar));
    ASSERT_TRUE(Cage() && CageOpen() && ShutHolder() && Holder() && CageGame());
    EXPECT_TRUE(Cage()->IsVisibleInTree()) << "the candle won, the askew cage leads into its minigame";
    EXPECT_FALSE(CageOpen()->IsVisibleInTree());
    EXPECT_FALSE(Holder()->IsVisibleInTree());
    EXPECT_TRUE(CageGame()->IsRunning());

    // The candle is refused with the hero's remark and goes back into the bar.
    std::shared_ptr<CItem> candle = Item("Candle");
    ASSERT_NO_FATAL_FAILURE(Use(candle, 480, 495));
    EXPECT_EQ(RemarkKey(), "GARDEN_CAGE_SHUT");
    EXPECT_EQ(candle->GetObjectState(), CItem::kStateInInventory);
    EXPECT_FALSE(Holder()->GetInsertedItem());
    Play(3.5);
    // Anything else is refused there as on the rest of the lantern, with the wrong use's remark.
    ASSERT_NO_FATAL_FAILURE(Use(Item("Matches"), 480, 495));
    EXPECT_EQ(RemarkKey(), "ITEM_WRONG_USE");
    EXPECT_EQ(Item("Matches")->GetObjectState(), CItem::kStateInInventory);
    Play(3.5);

    // The hint points at the cage.
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    ASSERT_TRUE(hints);
    Click(872 + 32, 16 + 32);
    Play(1.0 / 30);
    ASSERT_FALSE(hints->GetLastHint().empty());
    bool onTheCage = false;
    for (const std::shared_ptr<SHintData>& step : hints->GetLastHint())
        onTheCage =
            onTheCage || (step->kind == SHintData::MinigameSwitcher && step->hierarchySwitcher == Cage());
    EXPECT_TRUE(onTheCage);
    Play(6.0);

    // The lower half of the askew cage leads in as well as its top, and the arrow back out again.
    Click(480, 500);
    ASSERT_NO_FATAL_FAILURE(WaitFor("LanternCage", 1.0));
    Click(24 + 48, 680 + 32);
    ASSERT_NO_FATAL_FAILURE(WaitFor("Garden", 1.0));

    // Into the cage: the HUD shows the minigame's controls and help line; the rings stand askew.
    ASSERT_NO_FATAL_FAILURE(EnterTheCage());
    std::shared_ptr<CLanternMinigame> game = CageGame();
    EXPECT_TRUE(game->IsShownByHUD());
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud && hud->m_HelpLabel.Lock());
    EXPECT_EQ(hud->m_HelpLabel.Lock()->GetText(), "CAGE_HELP");
    int askew[3];
    for (int ring = 0; ring < 3; ++ring) {
        askew[ring] = CageRing(ring)->m_CurrentPosition;
        EXPECT_NE(askew[ring], 0) << ring;
    }

    // The cage has no move the hint could make for the player: the hint answers with the help line as the
    // hero's remark, and leaves the rings as they stand.
    PressTheHint();
    Play(0.2);
    EXPECT_EQ(RemarkKey(), "CAGE_HELP");
    for (int ring = 0; ring < 3; ++ring)
        EXPECT_EQ(CageRing(ring)->m_CurrentPosition, askew[ring]) << ring;
    Play(5.0);
    ASSERT_NO_FATAL_FAILURE(TurnTheCageRingsUpright());
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->WasSkipped());

    // Back in the garden the cage stands open and the holder takes the candle.
    EXPECT_FALSE(Cage()->IsVisibleInTree());
    EXPECT_TRUE(CageOpen()->IsVisibleInTree());
    EXPECT_FALSE(ShutHolder()->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(Use(Item("Candle"), 480, 495));
    EXPECT_EQ(Holder()->GetInsertedItem(), Item("Candle"));
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

TEST_F(DemoLanternCageTest, TheFastForwardPutsTheCageRightThroughItsSkipAndLightsTheLantern)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CandleInTheBar));
    std::shared_ptr<CProject> project = Project();
    SetHintRandomSeed(4242);
    project->StartSeededPlay(40);
    for (int frame = 0; frame < 6000 && project->IsFastForwarding(); ++frame)
        Play(1.0 / 60);
    EXPECT_FALSE(project->IsFastForwarding());
    ASSERT_TRUE(CageGame() && Lantern());
    EXPECT_TRUE(CageGame()->IsFinished());
    EXPECT_FALSE(Cage()->IsVisible());
    EXPECT_EQ(Lantern()->GetCurrentState(), "Lit");
}

} // namespace
