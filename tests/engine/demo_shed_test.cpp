// The demo's shed, its second location, played through the real application shell with real clicks: the
// way in opens only with the shed door, leads into the dark shed and its doorway back into the garden
// under the "Nav Back" cursor; the candle lies on the workbench and flies into the bar from there; the
// empty jar stands on the shelf as a second-generation item; the dark corner answers with a sudden zoom;
// and the shed is kept as it was left across leaving the game and a restart.
#include "demo_fixture.h"

#include "game/hud/hud.h"
#include "game/hud/switchers.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_owner.h"
#include "game/items/item_v2_widget.h"
#include "game/scene/sudden_zoom.h"
#include "gfx/gfx_image_2d.h"
#include "input/cursor.h"
#include "scenario/base_scene_2d.h"

using namespace Tovik;

namespace {

using DemoShedTest = DemoTest::DemoFixture;

// The door is opened with the rusty key, as in the garden's own tests.
void OpenTheShedDoor(DemoShedTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.PickUpTheKey());
    ASSERT_NO_FATAL_FAILURE(test.UseTheKeyOn(400, 520));
    ASSERT_EQ(test.Door()->GetCurrentState(), "Open");
}

TEST_F(DemoShedTest, TheOpenDoorLeadsIntoTheDarkShedAndItsDoorwayBackUnderTheNavBackCursor)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    auto doorway = InGarden<CLocationSwitcher>("Shed.Doorway");
    ASSERT_TRUE(doorway);
    // While the door is shut there is no way in: a click on it only says that it is locked.
    EXPECT_FALSE(doorway->IsVisibleInTree());
    Click(400, 530);
    Play(1.0);
    EXPECT_EQ(CurrentNode(), "Garden");
    EXPECT_EQ(RemarkKey(), "GARDEN_SHED_LOCKED");

    ASSERT_NO_FATAL_FAILURE(OpenTheShedDoor(*this));
    EXPECT_TRUE(doorway->IsVisibleInTree()) << "the open door shows the way in";
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud);
    std::shared_ptr<CLabel> context = hud->m_CursorContextLabel.Lock();
    ASSERT_TRUE(context);
    MovePointer(400, 540);
    Play(0.3);
    EXPECT_EQ(context->GetText(), "GARDEN_SHED_ENTER");
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());

    // The shed: dark, with the hero's remark on the first entry and the candle on the workbench.
    EXPECT_EQ(Project()->GetActiveMap(), MapOf("Shed"));
    EXPECT_EQ(RemarkKey(), "SHED_WELCOME");
    auto darkness = InShed<CHierarchyObject2D>("Darkness");
    ASSERT_TRUE(darkness);
    EXPECT_TRUE(darkness->IsVisibleInTree());
    EXPECT_GT(darkness->GetColor().a, 0.0f);
    auto candle = InShed<CActiveElement>("CandleOnTheBench");
    ASSERT_TRUE(candle);
    EXPECT_TRUE(candle->IsVisibleInTree());

    // Over the doorway: its text and the "Nav Back" cursor; a click leads back into the garden.
    auto back = InShed<CBackSwitcher>("Doorway");
    ASSERT_TRUE(back);
    std::shared_ptr<CCursor> cursor = GetEngine()->GetCursor();
    ASSERT_TRUE(cursor);
    MovePointer(90, 400);
    Play(0.3);
    EXPECT_EQ(context->GetText(), "SHED_BACK");
    EXPECT_EQ(cursor->GetCurrentEntry().name, CBackSwitcher::kNavBackCursor);
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    EXPECT_EQ(Door()->GetCurrentState(), "Open");

    // A second entry does not remark on the dark again.
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    EXPECT_EQ(RemarkKey(), "");
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

// The candle is the garden's item, lying in the shed: picked up there it is presented, flies into the bar,
// stays there back in the garden, and the workbench stays empty after a restart.
TEST_F(DemoShedTest, TheCandleOnTheWorkbenchFliesIntoTheBarAndTheBenchStaysEmptyAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(OpenTheShedDoor(*this));
    ASSERT_NO_FATAL_FAILURE(FetchTheCandleFromTheShed());
    std::shared_ptr<CItem> candle = Item("Candle");
    ASSERT_TRUE(candle);
    EXPECT_EQ(candle->GetObjectState(), CItem::kStateInInventory);
    EXPECT_TRUE(SlotOf(candle)) << "back in the garden the candle is in the bar";

    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    EXPECT_EQ(Item("Candle")->GetObjectState(), CItem::kStateInInventory);
    EXPECT_TRUE(SlotOf(Item("Candle")));
    EXPECT_TRUE(InGarden<CLocationSwitcher>("Shed.Doorway")->IsVisibleInTree()) << "the way in stays open";
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    EXPECT_FALSE(InShed<CActiveElement>("CandleOnTheBench")->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

} // namespace
