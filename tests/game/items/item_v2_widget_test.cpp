// The second-generation item widget through the engine's real input routing: a tap on a pick-up flies its
// item into the inventory, a drag moves an item between inventory slots or flies it back from an occupied
// one, a grab carries an item to a door that uses it up, and the hover shows the hand cursor.
#include "core/zull.h"
#include "game/game_fixture.h"
#include "game/hud/hud.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_fixture.h"
#include "game/items/item_v2_owner.h"
#include "game/items/item_v2_widget.h"
#include "game/scene/scene_fixture.h"
#include "input/cursor.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ItemV2Test {

using namespace Tovik;
using namespace TovikTest;

namespace {

// Where things sit on the screen: the centres of the pick-ups, the table, the door and the three slots.
const vec2 kLampSpot{100.0f, 100.0f};
const vec2 kCoinSpot{300.0f, 100.0f};
const vec2 kDoor{700.0f, 300.0f};
const vec2 kSlotA{100.0f, 640.0f};
const vec2 kSlotB{200.0f, 640.0f};
const vec2 kSlotC{300.0f, 640.0f};
const vec2 kNowhere{600.0f, 500.0f};

} // namespace

class ItemV2WidgetTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    vec2 pointer{512.0f, 384.0f};

    void SetUp() override
    {
        ASSERT_TRUE(ItemV2ClassesReady());
        engine.Start();
        SceneTest::EventLog().clear();
        map = SceneTest::LoadMapXml(RoomMap());
        ASSERT_TRUE(map);
        map->Activate();
        // As the game does: the item widgets turn about their centres once graphics exist.
        map->CreateGraphics();
        Frame();
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        map.reset();
        SetDraggedItemInstance(nullptr);
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path)
    {
        return CastByClassDescriptor<T>(map->FindObjectByPath(path));
    }
    std::shared_ptr<CItemV2InvSlot> Slot(const std::string& name)
    {
        return Find<CItemV2InvSlot>("Inventory.Layout." + name);
    }
    std::shared_ptr<CLowLevelInput> Low() { return GameTest::LowLevelInput(); }
    void Frame(float dt = 0.016f) { GameTest::RunInputFrame(map, dt); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // The pointer moved from where it is in ten steps, a frame each, as a hand moves it.
    void MoveTo(const vec2& to)
    {
        const vec2 from = pointer;
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            const float f = float(i) / float(steps);
            Low()->OnMouseMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, 0);
            Frame();
        }
        pointer = to;
    }
    void Click(const vec2& at)
    {
        MoveTo(at);
        Low()->OnMouseButtonDown(at, 0, 0);
        Frame();
        Low()->OnMouseButtonUp(at, 0, 0);
        Frame();
    }
    // Pressed at from, carried to to with the button held, released there.
    void Drag(const vec2& from, const vec2& to)
    {
        MoveTo(from);
        Low()->OnMouseButtonDown(from, 0, 0);
        Frame();
        MoveTo(to);
        Low()->OnMouseButtonUp(to, 0, 0);
        Frame();
    }
    // A key made and placed in the slot without a flight.
    std::shared_ptr<CItemV2Instance> KeyIn(const std::shared_ptr<CItemV2Owner>& owner)
    {
        std::shared_ptr<CItemV2Instance> key = Find<CItemV2Def>("Defs.Key")->CreateInstance();
        EXPECT_TRUE(key && owner->Accept(key, false));
        return key;
    }
    // A flight takes a second per 500 units of its path: enough frames for the longest here.
    void Settle() { Frames(200); }
};

TEST_F(ItemV2WidgetTest, ATapOnAPickUpFliesItsItemIntoTheFirstFreeSlotAndATapThereDoesNothing)
{
    auto pickup = Find<CItemV2Pickup>("LampPickup");
    std::shared_ptr<CItemV2Instance> lamp = pickup->GetInstance();
    ASSERT_TRUE(lamp);
    std::shared_ptr<CItemV2Widget> widget = lamp->GetWidget(false);
    std::set<int> gestures;
    widget->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int>{0}));

    Click(kLampSpot);
    EXPECT_EQ(lamp->GetItemOwner(), Slot("A"));
    EXPECT_TRUE(widget->IsFlying());
    EXPECT_FALSE(widget->IsEnabled());
    // The lamp pick-up's one lamp is gone: it fades out and takes no more input.
    EXPECT_EQ(pickup->m_PickupsCount, 0);
    EXPECT_FALSE(pickup->IsEnabled());
    Settle();
    EXPECT_FALSE(widget->IsFlying());
    EXPECT_TRUE(widget->IsEnabled());
    EXPECT_EQ(widget->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(widget->m_SelectedAppearance, 2);
    EXPECT_GE(Find<CItemV2ShelfInventory>("Inventory")->placed, 1);
    gestures.clear();
    widget->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int>{0, 1, 2}));

    // A click on the slot's item is a grab now, not a tap that sends it anywhere; a second click on
    // nothing puts it back.
    Click(kSlotA);
    Click(kNowhere);
    Settle();
    EXPECT_EQ(lamp->GetItemOwner(), Slot("A"));
    EXPECT_EQ(widget->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_FALSE(GetCurrentItemInstance());
}

TEST_F(ItemV2WidgetTest, AnInactiveOrHiddenOwnerOffersNoGestureAndATapOnItChangesNothing)
{
    auto pickup = Find<CItemV2Pickup>("CoinPickup");
    std::shared_ptr<CItemV2Instance> coin = pickup->GetInstance();
    ASSERT_TRUE(coin);
    std::shared_ptr<CItemV2Widget> widget = coin->GetWidget(false);
    // "Show Item" is set on the coin pick-up: its coin is seen while it rests.
    EXPECT_TRUE(widget->m_AppearanceVisible);
    pickup->SetActive(false);
    std::set<int> gestures;
    widget->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
    Click(kCoinSpot);
    Settle();
    EXPECT_EQ(coin->GetItemOwner(), pickup);
    EXPECT_EQ(pickup->m_PickupsCount, 2);
    pickup->SetActive(true);
    pickup->SetVisible(false);
    gestures.clear();
    widget->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
}

TEST_F(ItemV2WidgetTest, DraggingAnItemToAFreeSlotMovesItAndToAnOccupiedOneFliesItBack)
{
    std::shared_ptr<CItemV2Instance> key = KeyIn(Slot("A"));
    std::shared_ptr<CItemV2Widget> widget = key->GetWidget(false);
    Drag(kSlotA, kSlotB);
    EXPECT_EQ(key->GetItemOwner(), Slot("B"));
    EXPECT_FALSE(GetCurrentItemInstance());
    Settle();
    EXPECT_EQ(widget->GetParentObject(), Slot("B"));
    EXPECT_EQ(widget->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(widget->GetRenderLayer(), 7);

    // Onto an occupied slot: refused, the key flies home to B.
    std::shared_ptr<CItemV2Instance> other = KeyIn(Slot("A"));
    Drag(kSlotB, kSlotA);
    EXPECT_EQ(key->GetItemOwner(), Slot("B"));
    EXPECT_EQ(other->GetItemOwner(), Slot("A"));
    EXPECT_TRUE(widget->IsFlying());
    Settle();
    EXPECT_EQ(widget->GetPosition(), (vec2{0.0f, 0.0f}));
    // Onto the slot that refuses keys, and onto nothing: home again.
    Drag(kSlotB, kSlotC);
    Settle();
    EXPECT_EQ(key->GetItemOwner(), Slot("B"));
    Drag(kSlotB, kNowhere);
    Settle();
    EXPECT_EQ(key->GetItemOwner(), Slot("B"));
    EXPECT_EQ(widget->GetPosition(), (vec2{0.0f, 0.0f}));
}

TEST_F(ItemV2WidgetTest, AKeyDraggedOntoTheDoorIsUsedUpThereAndALampComesBack)
{
    std::shared_ptr<CItemV2Instance> key = KeyIn(Slot("A"));
    std::shared_ptr<CItemV2Widget> keyWidget = key->GetWidget(false);
    Drag(kSlotA, kDoor);
    // The door's "OnUseItem" destroyed the key; its log action saw it as the item in use.
    EXPECT_FALSE(key->IsAlive());
    EXPECT_FALSE(Slot("A")->HasInstance());
    EXPECT_EQ(SceneTest::EventLog(), (std::vector<std::string>{"OnUseItem_log"}));
    EXPECT_FALSE(GetCurrentItemInstance());
    Frame();
    EXPECT_FALSE(keyWidget->IsAlive());

    // A lamp is not a key: the door's destroy action does not run and the lamp flies back.
    SceneTest::EventLog().clear();
    Click(kLampSpot);
    Settle();
    std::shared_ptr<CItemV2Instance> lamp = Slot("A")->GetInstance();
    ASSERT_TRUE(lamp);
    Drag(kSlotA, kDoor);
    EXPECT_TRUE(lamp->IsAlive());
    EXPECT_EQ(SceneTest::EventLog(), (std::vector<std::string>{"OnUseItem_log"}));
    EXPECT_TRUE(lamp->GetWidget(false)->IsFlying());
    Settle();
    EXPECT_EQ(lamp->GetItemOwner(), Slot("A"));
}

TEST_F(ItemV2WidgetTest, AGrabCarriesAnItemWithTheCursorHiddenAndPutsItDownWhereTheSecondClickFalls)
{
    std::shared_ptr<CItemV2Instance> key = KeyIn(Slot("A"));
    std::shared_ptr<CCursor> cursor = GetEngine()->GetCursor();
    ASSERT_TRUE(cursor);
    Click(kSlotA);
    EXPECT_EQ(GetCurrentItemInstance(), key);
    EXPECT_EQ(key->GetWidget(false)->GetRenderLayer(), 12);
    EXPECT_FALSE(cursor->IsEntryVisible(CItemV2Widget::kCursorLayer));
    MoveTo(kSlotB);
    Click(kSlotB);
    EXPECT_FALSE(GetCurrentItemInstance());
    EXPECT_EQ(key->GetItemOwner(), Slot("B"));
    Settle();
    EXPECT_EQ(key->GetWidget(false)->GetPosition(), (vec2{0.0f, 0.0f}));
}

TEST_F(ItemV2WidgetTest, HoveringAnItemThatCanBeTakenNamesItBesideTheCursorAndADragClearsTheName)
{
    auto hud = CastByClassDescriptor<CHUD>(map->CreateObject(CHUD::GetStaticClass(), "HUD", map->GetRoot()));
    auto label = CastByClassDescriptor<CLabel>(map->CreateObject(CLabel::GetStaticClass(), "Context", hud));
    ASSERT_TRUE(hud && label);
    hud->m_CursorContextLabel = label;
    hud->PostLoad();
    ASSERT_EQ(CHUD::GetInstance(), hud);

    MoveTo(kLampSpot);
    EXPECT_TRUE(hud->IsCursorContextShown());
    EXPECT_EQ(label->GetText(), "LAMP_NAME");
    MoveTo(kNowhere);
    EXPECT_FALSE(hud->IsCursorContextShown());

    // An inactive pick-up's item is not named.
    Find<CItemV2Owner>("LampPickup")->SetActive(false);
    MoveTo(kLampSpot);
    EXPECT_FALSE(hud->IsCursorContextShown());
    MoveTo(kNowhere);

    // A key in a slot is named on hover, and the name goes when the drag starts.
    std::shared_ptr<CItemV2Instance> key = KeyIn(Slot("A"));
    MoveTo(kSlotA);
    EXPECT_TRUE(hud->IsCursorContextShown());
    EXPECT_EQ(label->GetText(), "KEY_NAME");
    Low()->OnMouseButtonDown(kSlotA, 0, 0);
    Frame();
    MoveTo(kSlotB);
    EXPECT_EQ(GetCurrentItemInstance(), key);
    EXPECT_FALSE(hud->IsCursorContextShown());
    Low()->OnMouseButtonUp(kSlotB, 0, 0);
    Frame();
    EXPECT_EQ(key->GetItemOwner(), Slot("B"));
    CHUD::ResetInstance();
}

} // namespace ItemV2Test
