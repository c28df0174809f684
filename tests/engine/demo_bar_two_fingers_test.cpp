// The inventory bar of the demo's garden under two fingers on a touch screen, through the real shell from
// the saved stage where the lantern's holder takes the candle: the item a finger carries out of the bar
// answers only that finger, so a second finger's gesture from another slot does not use it where that
// finger lifts, and the first finger's let-go still does.
#include "demo_fixture.h"

#include "game/items/inventory.h"
#include "game/items/inventory_slot.h"
#include "game/items/item_box.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_types.h"

#include <utility>
#include <vector>

using namespace Tovik;

namespace BarFingers {

constexpr int kCarryingFinger = 1;
constexpr int kSecondFinger = 2;
// The lantern's holder in the garden.
constexpr int kHolderX = 480;
constexpr int kHolderY = 495;

struct DemoBarTwoFingersTest : DemoTest::OnATouchScreen<DemoTest::DemoFixture> {
    // The finger moved from one point to another in even steps, a frame each.
    void MoveFingerFromTo(int finger, const vec2& from, const vec2& to, int steps = 8)
    {
        for (int i = 1; i <= steps; ++i) {
            const vec2 at = from + (to - from) * (float(i) / float(steps));
            MoveFinger(finger, int(at.x), int(at.y));
            Play(1.0 / 30);
        }
    }
    // The bar brought up and at rest, the candle and the matches in their slots.
    void BringUpTheBar()
    {
        std::shared_ptr<CInventory> bar = CInventory::GetInstance();
        ASSERT_TRUE(bar);
        ASSERT_TRUE(SlotOf(Item("Candle")) && SlotOf(Item("Matches")));
        const vec2 slot = SlotOf(Item("Candle"))->GetWorldPosition();
        MovePointer(int(slot.x), 740);
        Play(0.8);
        ASSERT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f) << "the bar came up";
        for (int frames = 0; bar->IsAnySlotMoving() && frames < 120; ++frames)
            Play(1.0 / 30);
    }
    // The first finger takes the candle out of its slot and carries it up over the garden.
    vec2 CarryTheCandleUp()
    {
        const vec2 from = SlotOf(Item("Candle"))->GetWorldPosition();
        const vec2 to{from.x, 560.0f};
        PutFingerDown(kCarryingFinger, int(from.x), int(from.y));
        Play(1.0 / 30);
        MoveFingerFromTo(kCarryingFinger, from, to);
        return to;
    }
};

TEST_F(DemoBarTwoFingersTest, ASecondFingerLiftedOverTheHolderDoesNotPutTheFirstOnesCandleIntoIt)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    ASSERT_NO_FATAL_FAILURE(BringUpTheBar());
    std::shared_ptr<CInventory> bar = CInventory::GetInstance();
    std::shared_ptr<CItem> candle = Item("Candle");
    const vec2 carried = CarryTheCandleUp();
    ASSERT_EQ(bar->GetSelectedItem(), candle);

    // The second finger comes down on the matches and is carried up to the holder, where it lifts.
    const vec2 matches = SlotOf(Item("Matches"))->GetWorldPosition();
    PutFingerDown(kSecondFinger, int(matches.x), int(matches.y));
    Play(1.0 / 30);
    MoveFingerFromTo(kSecondFinger, matches, vec2{float(kHolderX), float(kHolderY)});
    LiftFinger(kSecondFinger, kHolderX, kHolderY);
    Play(0.5);
    EXPECT_FALSE(Holder()->GetInsertedItem())
        << "the second finger put the first one's candle into the holder";
    EXPECT_EQ(bar->GetSelectedItem(), candle) << "the candle stays with the first finger";

    // The first finger carries it on to the holder and lets go there: the holder takes it.
    MoveFingerFromTo(kCarryingFinger, carried, vec2{float(kHolderX), float(kHolderY)});
    LiftFinger(kCarryingFinger, kHolderX, kHolderY);
    Play(0.5);
    EXPECT_EQ(Holder()->GetInsertedItem(), candle) << "the first finger's let-go over the holder uses it";
    EXPECT_FALSE(bar->GetSelectedItem());
}

} // namespace BarFingers
