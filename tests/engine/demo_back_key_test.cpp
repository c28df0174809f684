// The platform back key in the demo, given to the project as the input dispatch gives it: over the
// new-item window it sends the item into the bar, over an open close-up it closes the zoom, and Escape
// takes neither of these steps.
#include "demo_fixture.h"

#include "game/items/new_object_panel.h"

using namespace Tovik;

namespace {

using DemoBackKeyTest = DemoTest::DemoFixture;

constexpr int kBackKey = 132;
constexpr int kEscapeKey = 23;

TEST_F(DemoBackKeyTest, TheBackKeySendsAPresentedItemIntoTheBarAndClosesAnOpenZoom)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    auto window = InHud<CNewObjectPanel>("NewObject");
    ASSERT_TRUE(window && Key());
    Click(250, 690);
    Play(0.6);
    ASSERT_TRUE(window->IsShown());
    Project()->HandleKey(kBackKey);
    Play(2.5);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInInventory);
    EXPECT_TRUE(KeySlot());

    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    // Escape leaves the close-up open (it is the in-game menu's key); back closes it.
    Project()->HandleKey(kEscapeKey);
    Play(0.6);
    EXPECT_EQ(ZoomScene()->GetContent(), ToolboxZoom());
    Project()->HandleKey(kEscapeKey);
    Play(0.6);
    Project()->HandleKey(kBackKey);
    Play(0.6);
    EXPECT_FALSE(ZoomScene()->GetContent());
    EXPECT_FALSE(ZoomScene()->IsVisibleInTree());
}

} // namespace
