// Second-generation items and zooms: an owner is in the open zoom only while the content it lies in is the
// zoom scene's current content and active (shown); an item dropped on a zoom switcher opens its zoom and
// flies home.
#include "game/hud/zoom_fixture.h"
#include "game/hud/zoom_switcher.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_owner.h"
#include "game/items/item_v2_widget.h"

#include <gtest/gtest.h>

#include <memory>

namespace ItemV2Test {

using namespace Tovik;

class ItemV2ZoomTest : public ZoomTest::ZoomFixture {};

TEST_F(ItemV2ZoomTest, AnOwnerIsInTheOpenZoomOnlyWhileItsContentIsOpenAndActive)
{
    auto inDesk = MakeAs<CItemV2Slot>("CItemV2Slot", "DeskSlot", desk);
    auto inLetter = MakeAs<CItemV2Slot>("CItemV2Slot", "LetterSlot", letter);
    auto outside = MakeAs<CItemV2Slot>("CItemV2Slot", "RoomSlot");
    ASSERT_TRUE(inDesk && inLetter && outside);
    struct Check {
        const char* moment;
        bool desk, letter;
    };
    auto expect = [&](const Check& c) {
        SCOPED_TRACE(c.moment);
        EXPECT_EQ(inDesk->IsInOpenZoom(), c.desk);
        EXPECT_EQ(inLetter->IsInOpenZoom(), c.letter);
        EXPECT_FALSE(outside->IsInOpenZoom());
    };
    expect({"closed", false, false});
    auto drawer = MakeAs<CWidget>("CWidget", "DrawerSpot");
    desk->ShowFrom(drawer);
    // The content counts as open while it is shown, its animations included.
    expect({"opening", true, false});
    scene->AfterShow();
    expect({"open", true, false});
    desk->Hide();
    expect({"closing", true, false});
    scene->AfterHide();
    expect({"closed again", false, false});
}

TEST_F(ItemV2ZoomTest, AnItemDroppedOnAZoomSwitcherOpensItsZoomAndFliesHome)
{
    auto drawer = MakeAs<CZoomSwitcher>("CZoomSwitcher", "Drawer");
    drawer->m_Target = desk;
    auto table = MakeAs<CItemV2Slot>("CItemV2Slot", "Table");
    auto def = MakeAs<CItemV2Def>("CItemV2Def", "Pebble");
    std::shared_ptr<CItemV2Instance> pebble = def->CreateInstance();
    ASSERT_TRUE(pebble && table->Accept(pebble, false));
    std::shared_ptr<CItemV2Widget> widget = pebble->GetWidget(false);
    SetDraggedItemInstance(pebble);
    widget->DropOn(drawer);
    SetDraggedItemInstance(nullptr);
    EXPECT_EQ(scene->GetContent(), desk);
    EXPECT_TRUE(widget->IsFlying());
    EXPECT_EQ(pebble->GetItemOwner(), table);
}

} // namespace ItemV2Test
