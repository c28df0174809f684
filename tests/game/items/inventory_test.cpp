// The inventory bar with real items in a map read from XML, driven through the engine's input routing frame
// by frame: the current inventory, taking an item out of its slot by a mouse grab or a touch drag, its use on
// an accepting and a refusing object (the hint-probe verdict decides), the right-click drop, the hand's input
// filter, static items taken from the scene, removal, and the item states across save and load.
#include "core/stream_memory.h"
#include "core/zull.h"
#include "game/game_fixture.h"
#include "game/items/inventory.h"
#include "game/items/inventory_slot.h"
#include "game/items/item.h"
#include "game/items/item_box.h"
#include "game/scene/active_element.h"
#include "game/scene/level_settings.h"
#include "game/scene/scene_fixture.h"
#include "game/scene/scene_inventory.h"
#include "game/scene/scene_scroller.h"
#include "hierarchy/hierarchy_services.h"
#include "input/gesture_records.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "logic/logic_game.h"
#include "scenario/hierarchy_switcher.h"
#include "support/hierarchy_answers.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace InventoryTest {

using namespace Tovik;
using namespace TovikTest;
using SceneTest::EventLog;
using Log = std::vector<std::string>;

constexpr int kMap = 83;

std::string G(int n)
{
    return Guid(kMap, n);
}

std::string Square(const std::string& position, int size)
{
    const std::string s = std::to_string(size);
    return Property("Position", position) + Property("Width", s) + Property("Height", s) +
           Property("Pivot", std::to_string(size / 2) + ":" + std::to_string(size / 2));
}

// A garden with a shed that takes any item (its use actions answer the hint probe), a fence that refuses
// every item (its use action does not), a plain sign widget, a rock lying in the scene (a static item held
// by its item object), and an inventory bar at the bottom whose two slots hold the key and the rope.
std::string Garden(const std::string& inventoryProperties = "", const std::string& keyState = "1",
                   const std::string& extras = "")
{
    const std::string accepting = Object("OnUseItem_open", "CSceneLogAction", G(11), "",
                                         Object("Conditions_yes", "CSceneFixedCondition", G(12),
                                                Property("Value", "1") + Property("Probe", "1"))) +
                                  Object("OnUseStaticItem_take", "CSceneLogAction", G(18), "",
                                         Object("Conditions_yes", "CSceneFixedCondition", G(19),
                                                Property("Value", "1") + Property("Probe", "1")));
    const std::string refusing =
        Object("OnUseItem_no", "CSceneLogAction", G(14), "",
               Object("Conditions_no", "CSceneFixedCondition", G(15), Property("Value", "0")));
    const std::string slot = Property("Width", "80") + Property("Height", "80") + Property("Pivot", "40:40");
    return Map(Object(
        "Garden", "CHierarchyRoot", G(1), "",
        Object("Shed", "CActiveElement", G(10), Square("600:300", 100), accepting) +
            Object("Fence", "CActiveElement", G(13), Square("300:300", 100), refusing) +
            Object("Sign", "CWidget", G(16), Square("100:100", 60)) +
            Object("RockObject", "CItemObject", G(17),
                   Square("800:150", 60) + Property("Item reference", G(32))) +
            Object("Items", "CHierarchyObject", G(30), "",
                   Object("Key", "CItem", G(31),
                          Property("Object state", keyState) + Property("Owner Slot", G(41)) +
                              Property("Item name", "KEY_NAME")) +
                       Object("Rock", "CItem", G(32),
                              Property("Collectable", "0") + Property("Object state", "0") +
                                  Property("Item Object", G(17))) +
                       Object("Rope", "CItem", G(33),
                              Property("Object state", "1") + Property("Owner Slot", G(42)))) +
            Object("Inventory", "CInventory", G(20),
                   Property("Position", "0:600") + Property("Width", "1024") + Property("Height", "168") +
                       Property("Slots panel", G(40)) + inventoryProperties,
                   Object("Panel", "CPanel", G(40), Property("Width", "1024") + Property("Height", "168"),
                          Object("SlotA", "CInventorySlot", G(41),
                                 Property("Position", "100:80") + slot + Property("Item", G(31))) +
                              Object("SlotB", "CInventorySlot", G(42),
                                     Property("Position", "200:80") + slot + Property("Item", G(33)))) +
                       SceneTest::LogAction("OnItemPickFromInv_picked", G(21)) +
                       SceneTest::LogAction("OnItemDropToInv_dropped", G(22))) +
            extras));
}

// Where the slots sit on the screen.
const vec2 kSlotA{100.0f, 680.0f};
const vec2 kSlotB{200.0f, 680.0f};
const vec2 kShed{600.0f, 300.0f};
const vec2 kFence{300.0f, 300.0f};
const vec2 kEmpty{500.0f, 100.0f};

class InventoryTest : public ::testing::Test {
protected:
    TovikTest::TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CInventory> inventory;
    std::shared_ptr<CItem> key, rope, rock;
    Log sounds;
    Log gameEvents;
    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> project{TovikTest::kDeferInstall};

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
        EventLog().clear();
        project->playMechanicsSound = [this](const std::shared_ptr<CHierarchy>&, const std::string& cue) {
            sounds.push_back(cue);
            return true;
        };
        project->reportGameEvent = [this](const std::shared_ptr<CHierarchy>&,
                                          const SGameEventReport& report) {
            gameEvents.push_back(std::to_string(report.category) + "/" + std::to_string(report.param) + "/" +
                                 std::to_string(report.code) + " " +
                                 (report.object ? report.object->GetName() : std::string("-")));
        };
        project.Install();
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        map.reset();
        project.Uninstall();
    }
    void Load(const std::string& text)
    {
        if (map)
            map->Shutdown();
        map = SceneTest::LoadMapXml(text);
        ASSERT_TRUE(map);
        Start();
    }
    // The loaded map entered, its objects found and one frame run.
    void Start()
    {
        inventory = CastByClassDescriptor<CInventory>(map->FindObjectByPath("Inventory"));
        ASSERT_TRUE(inventory);
        key = CastByClassDescriptor<CItem>(map->FindObjectByPath("Items.Key"));
        rope = CastByClassDescriptor<CItem>(map->FindObjectByPath("Items.Rope"));
        rock = CastByClassDescriptor<CItem>(map->FindObjectByPath("Items.Rock"));
        ASSERT_TRUE(key && rope && rock);
        map->Activate();
        Frame();
        sounds.clear();
        gameEvents.clear();
        EventLog().clear();
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path)
    {
        return CastByClassDescriptor<T>(map->FindObjectByPath(path));
    }
    std::shared_ptr<CLowLevelInput> Low() { return GameTest::LowLevelInput(); }
    void Frame(float dt = 0.016f) { GameTest::RunInputFrame(map, dt); }
    // The pointer moved there in steps of 20 units, a frame each.
    void MoveTo(const vec2& from, const vec2& to)
    {
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            const float f = float(i) / float(steps);
            Low()->OnMouseMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, 0);
            Frame();
        }
    }
    void Click(const vec2& at, int button = 0)
    {
        Low()->OnMouseMove(at, 0);
        Frame();
        Low()->OnMouseButtonDown(at, button, 0);
        Frame();
        Low()->OnMouseButtonUp(at, button, 0);
        Frame();
    }
    // The key taken out of its slot by a mouse grab and carried to the point.
    void GrabKeyTo(const vec2& to)
    {
        Click(kSlotA);
        ASSERT_EQ(inventory->GetSelectedItem(), key);
        MoveTo(kSlotA, to);
    }
    // Whether the engine's filter lets the widget take input now.
    bool Allowed(const std::string& path)
    {
        CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
        return filter && filter->IsAllowed(Find<CWidget>(path));
    }
    Log TakeSounds()
    {
        Log taken = sounds;
        sounds.clear();
        return taken;
    }
    Log TakeLog()
    {
        Log taken = EventLog();
        EventLog().clear();
        return taken;
    }
};

TEST_F(InventoryTest, TheFirstInventoryAttachedStaysCurrentAndADetachedOneMakesRoomForTheNext)
{
    Load(Garden());
    std::shared_ptr<CHierarchy> second = SceneTest::LoadMapXml(Garden());
    ASSERT_TRUE(second);
    auto other = CastByClassDescriptor<CInventory>(second->FindObjectByPath("Inventory"));
    ASSERT_TRUE(other);
    EXPECT_EQ(CInventory::GetInstance(), inventory);
    EXPECT_EQ(GetItemInventory().get(), static_cast<IItemInventory*>(inventory.get()));
    EXPECT_EQ(CInventoryBase::GetCurrentBar(), inventory);
    // The second one detached changes nothing; the first detached withdraws every view of it.
    second->Shutdown();
    EXPECT_EQ(CInventory::GetInstance(), inventory);
    map->Shutdown();
    map.reset();
    EXPECT_FALSE(CInventory::GetInstance());
    EXPECT_FALSE(GetItemInventory());
    EXPECT_FALSE(GetSceneInventory());
    EXPECT_FALSE(GetScrollerInventory());
    Load(Garden());
    EXPECT_EQ(CInventory::GetInstance(), inventory);
    ASSERT_TRUE(GetSceneInventory());
    EXPECT_TRUE(GetScrollerInventory()->BarContainsPoint(kSlotA));
    EXPECT_FALSE(GetScrollerInventory()->BarContainsPoint(kShed));
}

TEST_F(InventoryTest, AMouseGrabTakesTheKeyIntoTheHandWithItsFilterAndARightClickPutsItBack)
{
    Load(Garden());
    Low()->OnMouseMove(kSlotA, 0);
    Frame();
    EXPECT_TRUE(Allowed("Sign"));
    Click(kSlotA);
    EXPECT_EQ(inventory->GetSelectedItem(), key);
    EXPECT_EQ(inventory->GetHandSlot(), Find<CInventorySlot>("Inventory.Panel.SlotA"));
    EXPECT_EQ(inventory->GetHandState(), CInventory::kHandMouseGrab);
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInHand);
    EXPECT_EQ(TakeSounds(), Log{CInventory::kPickSound});
    EXPECT_EQ(TakeLog(), Log{"OnItemPickFromInv_picked"});
    // The slot taken from is drawn over the others.
    auto panel = Find<CPanel>("Inventory.Panel");
    EXPECT_EQ(panel->GetChildIndex(Find<CInventorySlot>("Inventory.Panel.SlotA")),
              int(panel->GetChildCount()) - 1);
    // While the key is in hand only what can take an item gets input.
    EXPECT_FALSE(Allowed("Sign"));
    EXPECT_TRUE(Allowed("Shed"));
    EXPECT_TRUE(Allowed("Inventory.Panel.SlotB"));
    EXPECT_TRUE(SwitcherItems()->IsItemInHand());
    EXPECT_FALSE(LogicItems()->HandAllowsFollower());

    MoveTo(kSlotA, kEmpty);
    Click(kEmpty, 1);
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInInventory);
    EXPECT_EQ(Find<CInventorySlot>("Inventory.Panel.SlotA")->GetItem(), key);
    EXPECT_EQ(TakeLog(), Log{"OnItemDropToInv_dropped"});
    EXPECT_TRUE(Allowed("Sign"));
    EXPECT_FALSE(SwitcherItems()->IsItemInHand());
    EXPECT_TRUE(LogicItems()->HandAllowsFollower());
}

TEST_F(InventoryTest, ALeftReleaseFollowsTheVerdictOfTheHintProbeTakenBeforeTheUse)
{
    struct Case {
        const char* name;
        vec2 target;
        bool dropOnWrongMove;
        bool canDrop;
        Log log;
        bool stillInHand;
    } cases[] = {
        // The shed's use would run: it runs, and the key stays in hand for another use.
        {"accepted", kShed, false, true, {"OnUseItem_open"}, true},
        {"accepted, drop on wrong move", kShed, true, true, {"OnUseItem_open"}, true},
        // The fence refuses: the key stays in hand, or goes back when the level says so.
        {"refused", kFence, false, true, {}, true},
        {"refused, drop on wrong move", kFence, true, true, {"OnItemDropToInv_dropped"}, false},
        // Empty ground: nothing is used, the key stays in hand and follows the pointer.
        {"nothing under the pointer", kEmpty, false, true, {}, true},
        // Without the player's drop, a release on the slot the grab started on still puts it back.
        {"back on its own slot, no player drop", kSlotA, true, false, {"OnItemDropToInv_dropped"}, false},
        {"on the fence, no player drop", kFence, true, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Garden(std::string(Property("Property Player Can Drop Item", c.canDrop ? "1" : "0")), "1",
                    Object("Settings", "CItemLogicSettings", G(50),
                           Property("Drop Item On Wrong Move", c.dropOnWrongMove ? "1" : "0"))));
        ASSERT_EQ(CItemLogicSettings::DropItemOnWrongMove(), c.dropOnWrongMove);
        GrabKeyTo(c.target);
        TakeLog();
        TakeSounds();
        gameEvents.clear();
        Click(c.target);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(inventory->GetSelectedItem() == key, c.stillInHand);
        EXPECT_EQ(key->GetObjectState(), c.stillInHand ? CItem::kStateInHand : CItem::kStateInInventory);
        if (c.target.x == kShed.x) {
            EXPECT_EQ(gameEvents, Log{"6/7/1024 Key"});
        }
        if (c.target.x == kFence.x) {
            EXPECT_EQ(gameEvents, Log{"6/7/1280 Key"});
        }
    }
}

// The slot's drag hooks as the gesture layer calls them for a touch drag: start on the slot, the end over
// the object under the finger.
TEST_F(InventoryTest, ATouchDragOutOfASlotUsesTheKeyWhereItEndsAndAlwaysPutsItBack)
{
    struct Case {
        const char* name;
        const char* target;
        Log log;
        const char* event;
    } cases[] = {
        {"on the shed",
         "Shed",
         {"OnItemPickFromInv_picked", "OnUseItem_open", "OnItemDropToInv_dropped"},
         "6/7/1024 Key"},
        {"on the fence", "Fence", {"OnItemPickFromInv_picked", "OnItemDropToInv_dropped"}, "6/7/1280 Key"},
        {"on the sign, which takes no item",
         "Sign",
         {"OnItemPickFromInv_picked", "OnItemDropToInv_dropped"},
         nullptr},
        {"on empty ground", nullptr, {"OnItemPickFromInv_picked", "OnItemDropToInv_dropped"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Garden());
        auto slot = Find<CInventorySlot>("Inventory.Panel.SlotA");
        SDragGestureEventInfo drag;
        drag.source = GESTURE_SOURCE_TOUCH;
        drag.position = kSlotA;
        drag.offset = vec2{5.0f, 5.0f};
        slot->DragStart(&drag);
        EXPECT_EQ(inventory->GetSelectedItem(), key);
        EXPECT_EQ(inventory->GetHandState(), CInventory::kHandTouchDrag);
        // The device has no drag offset of its own.
        EXPECT_EQ(drag.offset, (vec2{0.0f, 0.0f}));
        slot->DragUpdate(&drag);
        drag.dropObject = c.target ? Find<CHierarchyObject>(c.target) : nullptr;
        slot->DragEnd(&drag);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(gameEvents, c.event ? Log{c.event} : Log{});
        EXPECT_FALSE(inventory->GetSelectedItem());
        EXPECT_EQ(key->GetObjectState(), CItem::kStateInInventory);
        EXPECT_EQ(slot->GetItem(), key);
    }
}

TEST_F(InventoryTest, AGestureStartWithAnItemInHandOrWithoutAnItemChangesNothing)
{
    Load(Garden());
    auto slotA = Find<CInventorySlot>("Inventory.Panel.SlotA");
    auto slotB = Find<CInventorySlot>("Inventory.Panel.SlotB");
    SGrabGestureEventInfo grab;
    grab.source = GESTURE_SOURCE_MOUSE;
    // A mouse grab with another button than the left one takes nothing.
    for (int button : {1, 2, 3}) {
        SCOPED_TRACE(button);
        grab.button = button;
        slotA->GrabStart(&grab);
        EXPECT_FALSE(inventory->GetSelectedItem());
        EXPECT_EQ(inventory->GetHandState(), CInventory::kHandNoGesture);
    }
    grab.button = 0;
    slotA->GrabStart(&grab);
    ASSERT_EQ(inventory->GetSelectedItem(), key);
    EXPECT_EQ(inventory->GetHandState(), CInventory::kHandMouseGrab);
    // With the key in hand a touch drag on the rope's slot leaves the hand state and the record alone.
    SDragGestureEventInfo drag;
    drag.source = GESTURE_SOURCE_TOUCH;
    drag.offset = vec2{7.0f, 7.0f};
    inventory->OnHandDragStart(&drag, slotB, rope);
    EXPECT_EQ(inventory->GetSelectedItem(), key);
    EXPECT_EQ(inventory->GetHandState(), CInventory::kHandMouseGrab);
    EXPECT_EQ(drag.offset, (vec2{7.0f, 7.0f}));
    // Nor does a start without a widget or an item.
    inventory->DropSelected(true);
    inventory->OnHandDragStart(&drag, slotB, nullptr);
    inventory->OnHandDragStart(&drag, nullptr, rope);
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_EQ(drag.offset, (vec2{7.0f, 7.0f}));
    // A touch grab goes on whatever its button word holds, and a cancel puts the item back.
    grab.source = GESTURE_SOURCE_TOUCH;
    grab.button = 1;
    slotB->GrabStart(&grab);
    EXPECT_EQ(inventory->GetSelectedItem(), rope);
    EXPECT_EQ(inventory->GetHandState(), CInventory::kHandTouchGrab);
    slotB->GrabCancel(&grab);
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_EQ(rope->GetObjectState(), CItem::kStateInInventory);
}

TEST_F(InventoryTest, AUseThatConsumesTheItemStaysAcceptedAndEmptiesTheSlot)
{
    Load(Garden());
    GrabKeyTo(kShed);
    TakeLog();
    // The shed's reaction uses the key up while it runs; the verdict was taken before.
    auto shed = Find<CActiveElement>("Shed");
    EXPECT_TRUE(CInventory::CheckItemUse(shed, key));
    inventory->RemoveItem(key);
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateUsedUp);
    EXPECT_FALSE(Find<CInventorySlot>("Inventory.Panel.SlotA")->GetItem());
    EXPECT_TRUE(Allowed("Sign"));
    // The slots close the gap.
    Frame();
    EXPECT_EQ(inventory->GetSlots().front()->IsOccupied(), true);
}

TEST_F(InventoryTest, RemovingAnItemWhileAnotherIsInHandKeepsTheHandAndItsFilter)
{
    Load(Garden());
    GrabKeyTo(kEmpty);
    inventory->RemoveItem(rope);
    EXPECT_EQ(rope->GetObjectState(), CItem::kStateUsedUp);
    EXPECT_EQ(inventory->GetSelectedItem(), key);
    EXPECT_FALSE(Allowed("Sign"));
}

TEST_F(InventoryTest, RemovingAMultipleItemKeepsItsSlotWhileAnInstanceIsLeftInTheBar)
{
    struct Case {
        const char* name;
        int32_t instancesLeft;
        int32_t finalState;
    } cases[] = {{"more to find in the scene", 1, CItem::kStateInScene},
                 {"none left", 0, CItem::kStateUsedUp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Garden());
        auto slot = Find<CInventorySlot>("Inventory.Panel.SlotB");
        rope->m_Type = CItem::kTypeMultiple;
        rope->m_InstancesCollected = 2;
        rope->m_InstancesLeft = c.instancesLeft;
        inventory->RemoveItem(rope);
        EXPECT_EQ(rope->GetObjectState(), CItem::kStateInInventory);
        EXPECT_EQ(slot->GetItem(), rope);
        inventory->RemoveItem(rope);
        EXPECT_EQ(rope->GetObjectState(), c.finalState);
        EXPECT_FALSE(slot->GetItem());
    }
}

TEST_F(InventoryTest, GrabbingAnotherSlotWithTheKeyInHandPutsTheKeyBackIntoItsOwnSlot)
{
    Load(Garden());
    GrabKeyTo(kSlotB);
    Click(kSlotB);
    EXPECT_EQ(inventory->GetSelectedItem(), rope);
    EXPECT_EQ(rope->GetObjectState(), CItem::kStateInHand);
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInInventory);
    EXPECT_EQ(Find<CInventorySlot>("Inventory.Panel.SlotA")->GetItem(), key);
    EXPECT_EQ(Find<CInventorySlot>("Inventory.Panel.SlotB")->GetItem(), rope);
    EXPECT_EQ(inventory->GetHandSlot(), Find<CInventorySlot>("Inventory.Panel.SlotB"));
    // Selecting the item already in hand does nothing.
    TakeSounds();
    TakeLog();
    inventory->SelectItem(rope);
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(InventoryTest, NothingIsTakenWhileTheBarIsBlockedOrAStaticItemIsInHand)
{
    Load(Garden());
    auto blocker = Find<CHierarchyObject>("Sign");
    inventory->AddBlocker(blocker);
    inventory->SelectItem(key);
    EXPECT_FALSE(inventory->GetSelectedItem());
    inventory->RemoveBlocker(blocker);
    ASSERT_TRUE(inventory->HoldStaticItem(rock));
    inventory->SelectItem(key);
    EXPECT_EQ(inventory->GetSelectedItem(), rock);
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInInventory);
}

TEST_F(InventoryTest, StaticItemsGoIntoTheHandAndBackToTheirHolder)
{
    Load(Garden());
    // Only a non-collectable item, and only into an empty hand.
    EXPECT_FALSE(inventory->HoldStaticItem(key));
    EXPECT_FALSE(inventory->HoldStaticItem(nullptr));
    ASSERT_TRUE(inventory->HoldStaticItem(rock));
    EXPECT_EQ(rock->GetObjectState(), CItem::kStateInHand);
    EXPECT_FALSE(inventory->GetHandSlot());
    EXPECT_FALSE(inventory->HoldStaticItem(rock));
    EXPECT_FALSE(Allowed("Sign"));
    std::vector<std::shared_ptr<CItem>> items;
    inventory->CollectItems(items);
    EXPECT_EQ(items, (std::vector<std::shared_ptr<CItem>>{key, rope, rock}));
    // Released: no longer in hand, back in the scene.
    EXPECT_FALSE(inventory->ReleaseStaticItem(key));
    EXPECT_TRUE(inventory->ReleaseStaticItem(rock));
    EXPECT_EQ(rock->GetObjectState(), CItem::kStateInScene);
    EXPECT_TRUE(Allowed("Sign"));
    // Taken: the same, and the item handed over.
    ASSERT_TRUE(inventory->HoldStaticItem(rock));
    EXPECT_EQ(inventory->TakeSelectedItem(), rock);
    EXPECT_EQ(rock->GetObjectState(), CItem::kStateInScene);
    EXPECT_FALSE(inventory->TakeSelectedItem());
    // Dropped at once: the item's holder takes it back and it returns to the map.
    ASSERT_TRUE(inventory->HoldStaticItem(rock));
    inventory->DropSelected(true);
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_EQ(rock->GetObjectState(), CItem::kStateInScene);
    EXPECT_FALSE(rock->IsFlying());
}

TEST_F(InventoryTest, AnExchangedStaticItemIsInHandAndCanBeUsed)
{
    Load(Garden(
        std::string(), "1",
        Object("Pebble", "CItem", G(34), Property("Collectable", "0") + Property("Object state", "0"))));
    auto pebble = Find<CItem>("Pebble");
    ASSERT_TRUE(pebble);
    EXPECT_FALSE(inventory->ExchangeStaticItem(pebble));
    ASSERT_TRUE(inventory->HoldStaticItem(rock));
    EXPECT_FALSE(inventory->ExchangeStaticItem(key));
    EXPECT_TRUE(inventory->ExchangeStaticItem(rock));
    EXPECT_EQ(LogicItems()->SwapStaticItem(pebble), 1);
    EXPECT_EQ(inventory->GetSelectedItem(), pebble);
    EXPECT_EQ(rock->GetObjectState(), CItem::kStateInScene);
    EXPECT_EQ(pebble->GetObjectState(), CItem::kStateInHand);
    EXPECT_EQ(LogicItems()->SwapStaticItem(Find<CHierarchyObject>("Sign")), -1);
    // Used on the shed straight away.
    TakeLog();
    inventory->UseSelectedItemOnObject(pebble, Find<CActiveElement>("Shed"));
    EXPECT_EQ(TakeLog(), Log{"OnUseStaticItem_take"});
    ASSERT_FALSE(gameEvents.empty());
    EXPECT_EQ(gameEvents.back(), "6/7/1024 Pebble");
}

TEST_F(InventoryTest, UsingAnItemStillInItsSlotTakesItIntoTheHandFirst)
{
    Load(Garden());
    inventory->UseSelectedItemOnObject(key, Find<CActiveElement>("Shed"));
    EXPECT_EQ(inventory->GetSelectedItem(), key);
    EXPECT_EQ(TakeLog(), (Log{"OnItemPickFromInv_picked", "OnUseItem_open"}));
    // A target without "UseOnObject" uses nothing; the item stays in hand.
    inventory->DropSelected(true);
    auto plain = std::dynamic_pointer_cast<CGameObject>(
        map->CreateObjectByClassName("Plain", "CGameObject", map->GetRoot()));
    ASSERT_TRUE(plain);
    TakeLog();
    inventory->UseSelectedItemOnObject(rope, plain);
    EXPECT_EQ(inventory->GetSelectedItem(), rope);
    EXPECT_EQ(TakeLog(), Log{"OnItemPickFromInv_picked"});
}

TEST_F(InventoryTest, ADroppedKeyClosesTheBarWhenShowOnCollectIsOff)
{
    struct Case {
        const char* show;
        bool opening;
    } cases[] = {{"1", true}, {"0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show);
        Load(Garden(Property("Show on object collect", c.show)));
        inventory->SetOpenProgress(0.5f);
        inventory->SelectItem(key);
        inventory->DropSelected(true);
        EXPECT_TRUE(inventory->IsAnimating());
        EXPECT_EQ(inventory->GetOpenVelocity() > 0.0f, c.opening);
    }
}

TEST_F(InventoryTest, ADialogOpeningPutsTheItemInHandBack)
{
    Load(Garden());
    inventory->SelectItem(key);
    LogicItems()->DropItemInHand();
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInInventory);
    LogicItems()->SetRightClickDrop(false);
    EXPECT_FALSE(inventory->CanPlayerDropItem());
    LogicItems()->SetRightClickDrop(true);
    EXPECT_TRUE(inventory->CanPlayerDropItem());
}

TEST_F(InventoryTest, AFinishPassPutsTheItemInHandBackSoThatASwitchNeverCarriesIt)
{
    Load(Garden());
    inventory->SelectItem(key);
    float remaining = 0.0f;
    EXPECT_TRUE(inventory->IsInFlight(remaining));
    map->FinishAllFlights(0);
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInInventory);
    EXPECT_FALSE(key->IsFlying());
    ASSERT_TRUE(inventory->HoldStaticItem(rock));
    map->FinishAllFlights(0);
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_EQ(rock->GetObjectState(), CItem::kStateInScene);
    EXPECT_FALSE(rock->IsFlying());
}

TEST_F(InventoryTest, AnItemInHandWhenSavedIsInHandAfterTheLoadShownAndFiltered)
{
    Load(Garden());
    inventory->SelectItem(key);
    std::shared_ptr<CHierarchy> saved = SceneTest::CopyThroughBinary(map);
    ASSERT_TRUE(saved);
    map->Shutdown();
    map = saved;
    Start();
    EXPECT_EQ(inventory->GetSelectedItem(), key);
    EXPECT_EQ(inventory->GetHandSlot(), Find<CInventorySlot>("Inventory.Panel.SlotA"));
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInHand);
    EXPECT_NE(inventory->GetHandState(), CInventory::kHandNoGesture);
    EXPECT_FALSE(Allowed("Sign"));
    // Put back, the next save keeps it in its slot.
    inventory->DropSelected(false);
    std::shared_ptr<CHierarchy> again = SceneTest::CopyThroughBinary(map);
    ASSERT_TRUE(again);
    map->Shutdown();
    map = again;
    Start();
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInInventory);
    EXPECT_EQ(Find<CInventorySlot>("Inventory.Panel.SlotA")->GetItem(), key);
}

TEST_F(InventoryTest, TheItemStatesSurviveSaveAndLoad)
{
    struct Case {
        const char* state;
        int32_t expected;
        bool inHand;
    } cases[] = {{"-1", CItem::kStateUsedUp, false},
                 {"0", CItem::kStateInScene, false},
                 {"1", CItem::kStateInInventory, false},
                 {"2", CItem::kStateInHand, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Load(Garden(std::string(), c.state));
        std::shared_ptr<CHierarchy> saved = SceneTest::CopyThroughBinary(map);
        ASSERT_TRUE(saved);
        map->Shutdown();
        map = saved;
        Start();
        EXPECT_EQ(key->GetObjectState(), c.expected);
        EXPECT_EQ(inventory->GetSelectedItem() == key, c.inHand);
    }
}

TEST_F(InventoryTest, TwoItemsStoredInHandResumeWithTheFirstInBarOrderAndTheOtherInItsSlot)
{
    Load(Garden());
    key->SetObjectState(CItem::kStateInHand);
    rope->SetObjectState(CItem::kStateInHand);
    inventory->Enter();
    EXPECT_EQ(inventory->GetSelectedItem(), key);
    EXPECT_EQ(rope->GetObjectState(), CItem::kStateInInventory);
}

TEST_F(InventoryTest, ReleasingTheKeyInHandToABoxEmptiesItsSlotAndClosesTheBar)
{
    Load(Garden());
    inventory->SelectItem(key);
    inventory->SetOpenProgress(1.0f);
    EXPECT_FALSE(inventory->ReleaseItemToBox(nullptr));
    EXPECT_TRUE(inventory->ReleaseItemToBox(key));
    EXPECT_FALSE(key->IsCollectable());
    EXPECT_FALSE(Find<CInventorySlot>("Inventory.Panel.SlotA")->GetItem());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInHand);
    EXPECT_TRUE(inventory->IsAutoCloseArmed() || inventory->GetOpenVelocity() < 0.0f);
    // A rope in its slot only stops being collectable.
    EXPECT_TRUE(inventory->ReleaseItemToBox(rope));
    EXPECT_FALSE(rope->IsCollectable());
    EXPECT_EQ(Find<CInventorySlot>("Inventory.Panel.SlotB")->GetItem(), rope);
}

TEST_F(InventoryTest, AKeyReleasedOverAHookGoesIntoItAndComesBackIntoTheHand)
{
    Load(
        Garden(std::string(), "1",
               Object("Hook", "CItemBox", G(60), Square("450:450", 80) + Property("Item Pattern Name", "Key"),
                      SceneTest::LogAction("Item Inserted_hung", G(61)) +
                          SceneTest::LogAction("Item Removed_taken", G(62)))));
    auto hook = Find<CItemBox>("Hook");
    ASSERT_TRUE(hook);
    GrabKeyTo(vec2{450.0f, 450.0f});
    TakeLog();
    Click(vec2{450.0f, 450.0f});
    // The key hangs in the box: out of its slot and the hand, no longer collectable, back in the scene.
    EXPECT_EQ(hook->GetInsertedItem(), key);
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_FALSE(key->IsCollectable());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInScene);
    EXPECT_FALSE(Find<CInventorySlot>("Inventory.Panel.SlotA")->GetItem());
    EXPECT_TRUE(Allowed("Sign"));
    const Log hung = TakeLog();
    EXPECT_NE(std::find(hung.begin(), hung.end(), "Item Inserted_hung"), hung.end());
    // A click on the box gives the key back into the empty hand, as a static item.
    Click(vec2{450.0f, 450.0f});
    EXPECT_EQ(inventory->GetSelectedItem(), key);
    EXPECT_FALSE(hook->GetInsertedItem());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInHand);
    EXPECT_FALSE(Allowed("Sign"));
    // Saved and loaded in between, nothing of it is lost.
    std::shared_ptr<CHierarchy> saved = SceneTest::CopyThroughBinary(map);
    ASSERT_TRUE(saved);
    EXPECT_EQ(CastByClassDescriptor<CItem>(saved->FindObjectByPath("Items.Key"))->GetObjectState(),
              CItem::kStateInHand);
    saved->Shutdown();
}

TEST_F(InventoryTest, ABoxThatHoldsAnItemKeepsItAndASecondItemUsedOnItGoesBack)
{
    // The box takes keys and ropes, the rope is its good item; a refused use puts the item back, as in the
    // demo.
    Load(Garden(
        std::string(), "1",
        Object("Socket", "CItemBox", G(63),
               Square("450:450", 80) + Property("Item Pattern Name", "Key") +
                   Property("Good Item Pattern Name", "Rope"),
               SceneTest::LogAction("Item Inserted_in", G(64)) +
                   SceneTest::LogAction("Good Item Inserted_good", G(65))) +
            Object("ItemLogic", "CItemLogicSettings", G(66), Property("Drop Item On Wrong Move", "1"))));
    auto socket = Find<CItemBox>("Socket");
    auto slotB = Find<CInventorySlot>("Inventory.Panel.SlotB");
    ASSERT_TRUE(socket && slotB);
    key->m_ItemBoxIconImage = "key_box.png";
    rope->m_ItemBoxIconImage = "rope_box.png";
    // The key goes in first.
    ASSERT_TRUE(socket->DoInsertItem(key));
    ASSERT_EQ(socket->GetInsertedItem(), key);
    ASSERT_TRUE(socket->GetDisplayPanel());
    EXPECT_EQ(socket->GetDisplayPanel()->GetTextureName(), "key_box.png");
    TakeLog();

    // The rope, used on the box that holds the key, changes nothing there and goes back into its slot.
    inventory->SetOpenProgress(1.0f);
    Click(kSlotB);
    ASSERT_EQ(inventory->GetSelectedItem(), rope);
    MoveTo(kSlotB, vec2{450.0f, 450.0f});
    Click(vec2{450.0f, 450.0f});
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(socket->GetInsertedItem(), key);
    EXPECT_EQ(socket->GetDisplayPanel()->GetTextureName(), "key_box.png");
    EXPECT_TRUE(rope->IsCollectable());
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_EQ(rope->GetObjectState(), CItem::kStateInInventory);
    EXPECT_EQ(slotB->GetItem(), rope);
    EXPECT_EQ(rope->GetOwnerSlotObject(), slotB);
    const Log used = TakeLog();
    EXPECT_EQ(std::find(used.begin(), used.end(), "Item Inserted_in"), used.end());
    EXPECT_EQ(std::find(used.begin(), used.end(), "Good Item Inserted_good"), used.end());
}

TEST_F(InventoryTest, TheSlotsMadeOnTheFirstEnterHoldNoItem)
{
    Load(Garden());
    ASSERT_EQ(inventory->GetSlots().size(), CInventoryBase::kCreatedSlotCount);
    int holdingKey = 0;
    for (const std::shared_ptr<CSlotBase>& slot : inventory->GetSlots())
        if (auto itemSlot = std::dynamic_pointer_cast<CInventorySlot>(slot);
            itemSlot && itemSlot->GetItem() == key)
            ++holdingKey;
    EXPECT_EQ(holdingKey, 1);
    auto reference = std::dynamic_pointer_cast<CInventorySlot>(inventory->m_RefSlot.Lock());
    ASSERT_TRUE(reference);
    EXPECT_FALSE(reference->GetItem());
    EXPECT_EQ(key->GetOwnerSlotObject(), Find<CInventorySlot>("Inventory.Panel.SlotA"));
}

TEST_F(InventoryTest, TheCounterFontIsReportedForTheCharsetField)
{
    Load(Garden(Property("Font", "Counter")));
    std::vector<std::string> fonts;
    std::string extra;
    EXPECT_TRUE(inventory->CollectFontNames("Item Count Charset", 0, fonts, extra));
    EXPECT_EQ(fonts, Log{"Counter"});
    std::vector<FontUsageRecord> usage;
    inventory->CollectFontUsage(usage);
    ASSERT_FALSE(usage.empty());
    EXPECT_EQ(usage.back(), (FontUsageRecord{"Counter", "01234567890/- "}));
}

TEST_F(InventoryTest, TheMapLoadsFromXmlAndBinaryAndSavesBackUnchanged)
{
    Load(Garden(Property("Averange Speed", "321") + Property("Inv Up Time After Hint", "4.5") +
                Property("Property Player Can Drop Item", "0") + Property("Completed Color", "1:0:0:1")));
    const std::string saved = SceneTest::SaveMapXml(map);
    std::vector<unsigned char> bytes;
    map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    map->Shutdown();
    map.reset();
    std::shared_ptr<CHierarchy> copy = CHierarchy::Create(false);
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "garden.zullbin"), true);
    EXPECT_EQ(SceneTest::SaveMapXml(copy), saved);
    auto copied = CastByClassDescriptor<CInventory>(copy->FindObjectByPath("Inventory"));
    ASSERT_TRUE(copied);
    EXPECT_FLOAT_EQ(copied->m_AverangeSpeed, 321.0f);
    EXPECT_FLOAT_EQ(copied->m_InvUpTimeAfterHint, 4.5f);
    EXPECT_FALSE(copied->m_PropertyPlayerCanDropItem);
    EXPECT_FLOAT_EQ(copied->GetCompletedColor().r, 1.0f);
    EXPECT_FLOAT_EQ(copied->GetCompletedColor().b, 0.0f);
    copy->Shutdown();
    std::shared_ptr<CHierarchy> again = SceneTest::LoadMapXml(saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(SceneTest::SaveMapXml(again), saved);
    again->Shutdown();
}

} // namespace InventoryTest

namespace InventoryTest {

// The bar takes back only what came out of it: the key taken out of the hook (a box), no longer
// collectable, goes back into the hook wherever it is let go, so its picture in hand is shown refused
// (tinted) while the pointer lies over the bar, and as it is over the scene; the rope taken out of its slot
// may go back into the bar and is never shown refused.
TEST_F(InventoryTest, AnItemTakenOutOfABoxIsShownRefusedWhileThePointerIsOverTheBar)
{
    Load(Garden(
        std::string(), "1",
        Object("Hook", "CItemBox", G(60), Square("450:450", 80) + Property("Item Pattern Name", "Key"))));
    auto hook = Find<CItemBox>("Hook");
    ASSERT_TRUE(hook);
    key->m_IconImage = "key_icon.png";
    rope->m_IconImage = "rope_icon.png";
    inventory->SetOpenProgress(1.0f);
    ASSERT_TRUE(hook->DoInsertItem(key));
    const auto handColour = [] {
        return GetEngine()->GetCursor()->GetEntry(CInventory::kHandCursorLayer).colour;
    };
    const color white{1.0f, 1.0f, 1.0f, 1.0f};
    struct Step {
        const char* what;
        vec2 to;
        bool refused;
    };
    const Step fromTheBox[] = {{"over the scene", kEmpty, false},
                               {"over the bar beside the slots", vec2{700.0f, 700.0f}, true},
                               {"over a slot", kSlotB, true},
                               {"back over the scene", kFence, false}};
    Click(vec2{450.0f, 450.0f});
    ASSERT_EQ(inventory->GetSelectedItem(), key);
    ASSERT_FALSE(key->IsCollectable());
    ASSERT_EQ(GetEngine()->GetCursor()->GetEntry(CInventory::kHandCursorLayer).name, "key_icon.png");
    vec2 at{450.0f, 450.0f};
    for (const Step& step : fromTheBox) {
        SCOPED_TRACE(std::string("the hook's key ") + step.what);
        MoveTo(at, step.to);
        at = step.to;
        EXPECT_EQ(inventory->IsHandRefusedOverBar(), step.refused);
        EXPECT_EQ(handColour(), step.refused ? CInventory::kRefusedHandTint : white);
    }
    // Let go over the scene, the key goes back into the hook, and the next item in hand starts untinted.
    Click(kFence, 1);
    for (int i = 0; i < 30; ++i)
        Frame();
    ASSERT_FALSE(inventory->GetSelectedItem());
    EXPECT_EQ(hook->GetInsertedItem(), key);
    inventory->SetOpenProgress(1.0f);
    Click(kSlotB);
    ASSERT_EQ(inventory->GetSelectedItem(), rope);
    SCOPED_TRACE("the rope from its slot");
    EXPECT_FALSE(inventory->IsHandRefusedOverBar());
    EXPECT_EQ(handColour(), white);
    MoveTo(kSlotB, vec2{700.0f, 700.0f});
    EXPECT_FALSE(inventory->IsHandRefusedOverBar());
    EXPECT_EQ(handColour(), white);
}

} // namespace InventoryTest

namespace InventoryTest {

// The guide's recipe of a box whose item the player wants back in the bar: the box's "Item Removed" list
// takes the item in the hand away and gives a stand-in of it, which goes into the bar and which the box
// takes again by its pattern.
TEST_F(InventoryTest, ABoxWhoseRemovedListGivesAStandInPutsTheStandInIntoTheBar)
{
    Load(Garden(
        std::string(), "1",
        Object("KeyAgain", "CItem", G(70), Property("Object state", "0")) +
            Object("Hook", "CItemBox", G(60), Square("450:450", 80) + Property("Item Pattern Name", "Key"),
                   Object("Item Removed", "CHierarchyObject", G(61), "",
                          Object("TakeTheKeyAway", "CDestroyItemAction", G(62), "") +
                              Object("GiveTheStandIn", "CAddItemAction", G(63),
                                     Property("Target", G(70)) + Property("Instant Collect", "1"))))));
    auto hook = Find<CItemBox>("Hook");
    auto again = Find<CItem>("KeyAgain");
    ASSERT_TRUE(hook && again);
    ASSERT_TRUE(hook->DoInsertItem(key));
    Click(vec2{450.0f, 450.0f});
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_FALSE(hook->GetInsertedItem());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateUsedUp);
    EXPECT_EQ(again->GetObjectState(), CItem::kStateInInventory);
    EXPECT_TRUE(again->IsCollectable());
    EXPECT_TRUE(std::dynamic_pointer_cast<CInventorySlot>(again->GetOwnerSlotObject()));
    EXPECT_TRUE(Allowed("Sign"));
    // The box takes the stand-in by its pattern.
    EXPECT_TRUE(hook->CanInsertItem(again));
}

} // namespace InventoryTest
