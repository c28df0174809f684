// The saved stages of the demo's story, one case each, each played from the one before it when this build
// has not saved it yet (CTest runs them as a chain ahead of the demo's cases): after the game is started
// again over the save, the stage is as it was played.
#include "demo_fixture.h"

using namespace Tovik;

namespace {

using DemoStoryStage = DemoTest::DemoFixture;

TEST_F(DemoStoryStage, DoorOpen)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::DoorOpen));
    EXPECT_EQ(Door()->GetCurrentState(), "Open");
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateUsedUp);
}

TEST_F(DemoStoryStage, MatchesInTheBar)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::MatchesInTheBar));
    EXPECT_FALSE(LockedToolbox()->IsVisible()) << "the padlock is off the toolbox";
    EXPECT_TRUE(SlotOf(Item("Matches")));
}

TEST_F(DemoStoryStage, JarInTheBar)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::JarInTheBar));
    EXPECT_TRUE(SlotOf(Item("EmptyJar")));
    EXPECT_TRUE(SlotOf(Item("Matches")));
}

TEST_F(DemoStoryStage, GlowJarInTheBar)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::GlowJarInTheBar));
    EXPECT_TRUE(SlotOf(Item("GlowJar")));
    EXPECT_EQ(Item("EmptyJar")->GetObjectState(), CItem::kStateUsedUp);
}

TEST_F(DemoStoryStage, CandleInTheBar)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CandleInTheBar));
    EXPECT_TRUE(SlotOf(Item("Candle")));
    EXPECT_FALSE(InShed<CWidget>("Darkness")->IsVisible()) << "the shed stays lit";
}

TEST_F(DemoStoryStage, CageOpen)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    EXPECT_TRUE(CageGame()->IsFinished());
    EXPECT_FALSE(Cage()->IsVisible());
    EXPECT_TRUE(CageOpen()->IsVisible()) << "the cage stands open";
    EXPECT_TRUE(Holder()->IsVisible());
    EXPECT_TRUE(SlotOf(Item("Candle")));
}

} // namespace
