// The inventory's collecting and item flights in a map read from XML: the free slot chosen and the bar slid
// to it, a second part revealing its slot, a new slot when all are full, the four flight set-ups with the
// values they hand to the flight, the flight names, the auto-hide rule, and the item in hand shown on the
// cursor, on the drag panel and on the grabbed-item icon.
#include "game/scene/scene_fixture.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "game/items/grabbed_item_icon.h"
#include "game/items/inventory.h"
#include "game/items/inventory_slot.h"
#include "game/items/item.h"
#include "game/items/item_actions.h"
#include "game/items/item_flight.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "reflection/cast.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

constexpr int kCollectMap = 62;

// An inventory bar whose slots panel shows five slots of 80 (the bar makes 20 on its first enter), a pause
// point at 600:300, a flight root, the items Key (collectable, 160 by 40), Rope (collectable, in parts) and
// Stone (not collectable), a scene object under the key, and a grabbed-item icon.
std::string CollectMap(const std::string& inventoryProperties = "", const std::string& more = "")
{
    const std::string slot = Property("Width", "80") + Property("Height", "80") + Property("Pivot", "40:40");
    const std::string item = Property("Width", "160") + Property("Height", "40");
    return Map(Object(
        "Root", "CHierarchyRoot", Guid(kCollectMap, 1), "",
        Object("Inventory", "CInventory", Guid(kCollectMap, 2),
               Property("Position", "0:668") + Property("Width", "500") + Property("Height", "100") +
                   Property("Slots panel", Guid(kCollectMap, 4)) +
                   Property("Item Flight Root", Guid(kCollectMap, 10)) +
                   Property("Pause position", Guid(kCollectMap, 11)) + inventoryProperties,
               Object("Panel", "CPanel", Guid(kCollectMap, 4),
                      Property("Position", "10:10") + Property("Width", "410") + Property("Height", "90"),
                      Object("SlotA", "CInventorySlot", Guid(kCollectMap, 5),
                             Property("Position", "40:40") + slot) +
                          Object("SlotB", "CInventorySlot", Guid(kCollectMap, 6),
                                 Property("Position", "120:40") + slot))) +
            Object("Flights", "CWidget", Guid(kCollectMap, 10), "") +
            Object("Pause", "CHierarchyObject2D", Guid(kCollectMap, 11), Property("Position", "600:300")) +
            Object("Key", "CItem", Guid(kCollectMap, 20), item + Property("Hotspot Offset", "5:7")) +
            Object("Rope", "CItem", Guid(kCollectMap, 21),
                   item + Property("Type", "1") + Property("Parts Needed", "2")) +
            Object("Stone", "CItem", Guid(kCollectMap, 22), item + Property("Collectable", "0")) +
            Object("KeyInScene", "CPanel", Guid(kCollectMap, 23),
                   Property("Position", "300:200") + Property("Rotation", "0.5")) +
            Object("Grabbed", "CGrabbedItemIcon", Guid(kCollectMap, 24), "",
                   Object("Icon", "CPanel", Guid(kCollectMap, 25), "")) +
            more));
}

class InventoryCollectTest : public ::testing::Test {
protected:
    TovikTest::TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CInventory> inventory;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        CGrabbedItemIcon::ResetInstance();
    }
    void Load(const std::string& inventoryProperties = "", const std::string& more = "")
    {
        map = SceneTest::LoadMapXml(CollectMap(inventoryProperties, more));
        ASSERT_TRUE(map);
        inventory = Find<CInventory>("Root.Inventory");
        ASSERT_TRUE(inventory);
        map->Activate();
        map->Update(0.1f);
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        return CastByClassDescriptor<T>(map->FindObjectByPath(path));
    }
    std::shared_ptr<CItem> Item(const std::string& name) const { return Find<CItem>("Root." + name); }
    std::shared_ptr<CInventorySlot> SlotAt(size_t index) const
    {
        return CastByClass<CInventorySlot>(inventory->GetSlots().at(index));
    }
    std::vector<std::shared_ptr<CItemFlight>> Flights(const std::string& root = "Root.Flights") const
    {
        std::vector<std::shared_ptr<CItemFlight>> flights;
        HierarchyObjectPtr parent = map->FindObjectByPath(root);
        for (unsigned i = 0; parent && i < parent->GetChildCount(); ++i)
            if (auto flight = CastByClass<CItemFlight>(parent->GetChildObject(i)))
                flights.push_back(flight);
        return flights;
    }
    // Fills the first count slots with stand-in items.
    void FillSlots(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            auto filler = CastByClass<CItem>(
                map->CreateObjectByClassName("Filler" + std::to_string(i), "CItem", map->GetRoot()));
            ASSERT_TRUE(filler);
            ASSERT_TRUE(SlotAt(i)->PutItem(filler));
            filler->SetObjectState(CItem::kStateInInventory);
        }
    }
};

TEST_F(InventoryCollectTest, CollectingPutsTheItemInTheFirstFreeSlotAndOpensTheBar)
{
    Load();
    FillSlots(1);
    std::shared_ptr<CItem> key = Item("Key");
    ASSERT_TRUE(inventory->OnCollected(key, SItemPickInfo()));
    EXPECT_EQ(SlotAt(1)->GetItem(), key);
    EXPECT_EQ(key->GetOwnerSlotObject(), SlotAt(1));
    EXPECT_EQ(key->GetPendingInstances(), 1);
    EXPECT_TRUE(inventory->IsAnimating());
    EXPECT_GT(inventory->GetOpenVelocity(), 0.0f);
    EXPECT_FALSE(inventory->IsAnySlotMoving()) << "a slot in view needs no slide";
    EXPECT_FALSE(inventory->OnCollected(nullptr, SItemPickInfo()));
}

// The bar above has no "Item panel": an item given to be shown first in the new-item window stays in the
// scene, and the action says why, once, naming itself and the item.
TEST_F(InventoryCollectTest, AnItemToBeShownWithoutTheInventorysItemPanelStaysAndTheActionSaysWhy)
{
    Load("", Object("KeyInTheGrass", "CActiveElement", Guid(kCollectMap, 30), "",
                    Object("OnUse", "CHierarchyObject", Guid(kCollectMap, 31), "",
                           Object("Give", "CAddItemAction", Guid(kCollectMap, 32),
                                  Property("Target", Guid(kCollectMap, 20))))));
    TovikTest::LogLineCapture warnings;
    auto give = Find<CAddItemAction>("Root.KeyInTheGrass.OnUse.Give");
    ASSERT_TRUE(give);
    EXPECT_FALSE(give->Fire());
    EXPECT_EQ(Item("Key")->GetObjectState(), CItem::kStateInScene);
    EXPECT_EQ(SlotAt(0)->GetItem(), nullptr);
    EXPECT_TRUE(warnings.Has({"'Give' (CAddItemAction)", "'Key'",
                              "the inventory 'Inventory' (CInventory) of the map", "has no \"Item panel\"",
                              "CNewObjectPanel", "\"Instant Collect\"", "What the HUD holds"}))
        << (warnings.lines().empty() ? std::string("no warning") : warnings.lines().front());
    const size_t told = warnings.lines().size();
    EXPECT_FALSE(give->Fire());
    EXPECT_EQ(warnings.lines().size(), told) << "told once";
    // Given at once, the item needs no window.
    give->m_InstantCollect = true;
    EXPECT_TRUE(give->Fire());
    EXPECT_EQ(SlotAt(0)->GetItem(), Item("Key"));
}

// With no inventory in play at all, the action says that no map in play holds one, not that a HUD's
// inventory lacks its window.
TEST_F(InventoryCollectTest, AnItemToBeShownWithNoInventoryInPlaySaysThatNoneIsThere)
{
    Load("", Object("KeyInTheGrass", "CActiveElement", Guid(kCollectMap, 30), "",
                    Object("OnUse", "CHierarchyObject", Guid(kCollectMap, 31), "",
                           Object("GiveWithNoBar", "CAddItemAction", Guid(kCollectMap, 32),
                                  Property("Target", Guid(kCollectMap, 20))))));
    map->DeleteObject(inventory);
    inventory.reset();
    ASSERT_FALSE(CInventory::GetInstance());
    TovikTest::LogLineCapture warnings;
    auto give = Find<CAddItemAction>("Root.KeyInTheGrass.OnUse.GiveWithNoBar");
    ASSERT_TRUE(give);
    EXPECT_FALSE(give->Fire());
    EXPECT_EQ(Item("Key")->GetObjectState(), CItem::kStateInScene);
    EXPECT_TRUE(
        warnings.Has({"'GiveWithNoBar' (CAddItemAction)", "'Key'", "no map in play holds a CInventory",
                      "\"Item panel\"", "\"Instant Collect\"", "What the HUD holds"}))
        << (warnings.lines().empty() ? std::string("no warning") : warnings.lines().front());
}

TEST_F(InventoryCollectTest, AFreeSlotOutOfViewSlidesTheBarByItsDistanceToTheNearestVisibleSlotBeforeIt)
{
    Load();
    // Five slots show; with seven full the first free one is the eighth, three past the last in view.
    FillSlots(7);
    std::shared_ptr<CItem> key = Item("Key");
    ASSERT_TRUE(inventory->OnCollected(key, SItemPickInfo()));
    EXPECT_EQ(SlotAt(7)->GetItem(), key);
    EXPECT_FLOAT_EQ(SlotAt(7)->GetTargetPosition().x, 360.0f);
    EXPECT_FLOAT_EQ(SlotAt(0)->GetTargetPosition().x, -200.0f);
}

TEST_F(InventoryCollectTest, WithEverySlotFullANewSlotIsMadeAtTheEndWithoutScrolling)
{
    Load();
    const size_t count = inventory->GetSlots().size();
    FillSlots(count);
    std::shared_ptr<CItem> key = Item("Key");
    ASSERT_TRUE(inventory->OnCollected(key, SItemPickInfo()));
    ASSERT_EQ(inventory->GetSlots().size(), count + 1);
    EXPECT_EQ(SlotAt(count)->GetItem(), key);
    EXPECT_FALSE(inventory->IsAnySlotMoving());
}

TEST_F(InventoryCollectTest, ASecondPartRevealsTheSlotItIsInAndTakesNoNewSlot)
{
    Load();
    std::shared_ptr<CItem> rope = Item("Rope");
    ASSERT_TRUE(inventory->OnCollected(rope, SItemPickInfo()));
    rope->SetObjectState(CItem::kStateInInventory);
    ASSERT_EQ(SlotAt(0)->GetItem(), rope);
    ASSERT_TRUE(inventory->OnCollected(rope, SItemPickInfo()));
    EXPECT_EQ(rope->GetPendingInstances(), 2);
    EXPECT_FALSE(SlotAt(1)->GetItem());
    EXPECT_FLOAT_EQ(inventory->GetKeepOpenTime(), 3.0f) << "revealed for \"Inv Up Time After Hint\"";
}

TEST_F(InventoryCollectTest, AFlightFromTheSceneRestsAtThePausePointThenFliesToTheSlotAtTheIconsScale)
{
    Load();
    std::shared_ptr<CItem> key = Item("Key");
    ASSERT_TRUE(inventory->OnCollected(key, SItemPickInfo()));
    SItemPickInfo info;
    info.object = Find<CHierarchyObject2D>("Root.KeyInScene");
    inventory->StartItemFlight(key, info);
    std::vector<std::shared_ptr<CItemFlight>> flights = Flights();
    ASSERT_EQ(flights.size(), 1u);
    std::shared_ptr<CItemFlight> flight = flights.front();
    EXPECT_EQ(flight->GetName(), "____ITEM__FLIGHT__0__");
    EXPECT_TRUE(flight->IsRunning());
    EXPECT_FLOAT_EQ(flight->GetEase(), 1.0f) << "the flight keeps its ease within 0..1";
    EXPECT_FLOAT_EQ(flight->GetSpeed(), 200.0f);
    EXPECT_EQ(flight->GetFlownObject(), key);
    const auto& legs = flight->GetLegs();
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_FLOAT_EQ(legs[0].position.x, 600.0f);
    EXPECT_FLOAT_EQ(legs[0].position.y, 300.0f);
    EXPECT_FLOAT_EQ(legs[0].holdTime, 0.25f);
    EXPECT_EQ(legs[1].target.lock(), SlotAt(0));
    // The key has no icon: the slot's 80 by 80 stands in for the texture; min(80/160, 80/40).
    EXPECT_FLOAT_EQ(legs[1].scale.x, 0.5f);
    EXPECT_FLOAT_EQ(legs[1].scale.y, 0.5f);
    // The flight starts on the picked object (its picture placed by the item's hot-spot offset 5:7).
    EXPECT_NEAR(flight->GetControlPoint(1).x, 300.0f - 5.0f, 1e-3f);
    EXPECT_NEAR(flight->GetControlPoint(1).y, 200.0f - 7.0f, 1e-3f);

    // With an icon texture of 40 by 10 the icon's own ratio decides: min(40/160, 10/40).
    const std::vector<uint32_t> pixels(40 * 10, 0xffffffffu);
    ASSERT_TRUE(GetEngine()->GetRenderer()->RegisterImage("key_icon.png", pixels.data(), 40, 10));
    key->m_IconImage = "key_icon.png";
    const vec2 scale = inventory->GetArrivalScale(key, SlotAt(0));
    EXPECT_FLOAT_EQ(scale.x, 0.25f);
    EXPECT_FLOAT_EQ(scale.y, 0.25f);
}

TEST_F(InventoryCollectTest, FlightsStartWhereThePartsSayOrNotAtAll)
{
    Load();
    std::shared_ptr<CItem> key = Item("Key");
    // Without an owner slot no flight starts.
    inventory->StartItemFlight(key, SItemPickInfo());
    inventory->StartPanelFlight(key, vec2{100.0f, 100.0f}, SItemPickInfo());
    EXPECT_TRUE(Flights().empty());

    ASSERT_TRUE(inventory->OnCollected(key, SItemPickInfo()));
    // Without a picked object the flight starts at 0:768; with flag 16 it shows the record's picture.
    SItemPickInfo custom;
    custom.flags = SItemPickInfo::kCustomTexture;
    custom.texture = "key_special.png";
    inventory->StartItemFlight(key, custom);
    ASSERT_EQ(Flights().size(), 1u);
    std::shared_ptr<CItemFlight> fromScene = Flights().front();
    EXPECT_NEAR(fromScene->GetControlPoint(1).x, 0.0f - 5.0f, 1e-3f);
    EXPECT_NEAR(fromScene->GetControlPoint(1).y, 768.0f - 7.0f, 1e-3f);
    EXPECT_EQ(fromScene->GetTextureName(), "key_special.png");

    // Out of the window: from the window's point (no "Panel start position"), renamed with the item's
    // name and moved one level up, out of the flight root.
    inventory->StartPanelFlight(key, vec2{512.0f, 300.0f}, SItemPickInfo());
    std::shared_ptr<CItemFlight> fromPanel =
        CastByClass<CItemFlight>(map->FindObjectByPath("Root.____ITEM__FLIGHT__1__Key"));
    ASSERT_TRUE(fromPanel);
    EXPECT_NEAR(fromPanel->GetControlPoint(1).x, 512.0f - 5.0f, 1e-3f);
    EXPECT_NEAR(fromPanel->GetControlPoint(1).y, 300.0f - 7.0f, 1e-3f);
    ASSERT_EQ(fromPanel->GetLegs().size(), 1u);

    // The return flights need an item in the bar or the hand.
    key->SetObjectState(CItem::kStateInScene);
    inventory->StartReturnToSlotFlight(key, SItemPickInfo());
    inventory->StartReturnToMapFlight(key);
    EXPECT_EQ(Flights().size(), 1u);
}

TEST_F(InventoryCollectTest, EightyFlightsUnderOneRootGetDistinctNamesAndFreedNamesAreReused)
{
    Load();
    std::set<std::string> names;
    std::vector<std::shared_ptr<CItemFlight>> made;
    for (int i = 0; i < 80; ++i) {
        std::shared_ptr<CItemFlight> flight = inventory->CreateItemFlight(Item("Key"));
        ASSERT_TRUE(flight);
        names.insert(flight->GetName());
        made.push_back(flight);
    }
    EXPECT_EQ(names.size(), 80u);
    EXPECT_EQ(made[5]->GetParentObject(), map->FindObjectByPath("Root.Flights"));
    map->DeleteObject(made[5]);
    EXPECT_EQ(inventory->CreateItemFlight(Item("Key"))->GetName(), "____ITEM__FLIGHT__5__");
    // A non-collectable item without a static flight root flies under the inventory (no HUD here).
    EXPECT_EQ(inventory->CreateItemFlight(Item("Stone"))->GetParentObject(), inventory);
}

TEST_F(InventoryCollectTest, ThePauseAndPanelPointsDefaultToTheScreenCentre)
{
    Load(Property("Pause position", ""));
    EXPECT_FLOAT_EQ(inventory->GetPausePosition().x, 512.0f);
    EXPECT_FLOAT_EQ(inventory->GetPausePosition().y, 384.0f);
    EXPECT_FLOAT_EQ(inventory->GetPanelStartPosition().x, 512.0f);
    EXPECT_FLOAT_EQ(inventory->GetPanelStartPosition().y, 384.0f);
    EXPECT_FALSE(inventory->GetFlightParticle());
}

TEST_F(InventoryCollectTest, TheBarDoesNotHideItselfWhileAnItemFliesOrTheBarIsKeptOpen)
{
    Load();
    EXPECT_TRUE(inventory->CanAutoHide());
    std::shared_ptr<CItem> key = Item("Key");
    ASSERT_TRUE(inventory->OnCollected(key, SItemPickInfo()));
    key->CallOnFlightStart();
    EXPECT_TRUE(inventory->HasBusySlot());
    EXPECT_FALSE(inventory->CanAutoHide());
    key->CallOnFlightEnd();
    EXPECT_FALSE(inventory->HasBusySlot());
    EXPECT_TRUE(inventory->CanAutoHide());
    inventory->ShowItemSlot(key);
    EXPECT_FALSE(inventory->CanAutoHide()) << "kept open after a reveal";
}

// ---- the item in hand ------------------------------------------------------------------------------------

TEST_F(InventoryCollectTest, AMouseGrabShowsTheItemOnCursorLayerTwelveAndAnEmptyHandClearsIt)
{
    Load();
    std::shared_ptr<CCursor> cursor = GetEngine()->GetCursor();
    ASSERT_TRUE(cursor);
    std::shared_ptr<CItem> key = Item("Key");
    key->m_IconImage = "key_icon.png";
    inventory->SetSelectedItem(key);
    inventory->SetHandState(CInventory::kHandMouseGrab);
    inventory->RefreshHand();
    CursorImageDesc entry = cursor->GetEntry(CInventory::kHandCursorLayer);
    EXPECT_EQ(entry.name, key->GetHandIcon());
    EXPECT_FLOAT_EQ(entry.hotSpot.x, 5.0f);
    EXPECT_FLOAT_EQ(entry.hotSpot.y, 7.0f);

    inventory->SetSelectedItem(nullptr);
    inventory->RefreshHand();
    EXPECT_TRUE(cursor->GetEntry(CInventory::kHandCursorLayer).name.empty());
}

TEST_F(InventoryCollectTest, ADragShowsTheDragPanelWithThePivotOnTheHotspotAndTheHandPositionFollowsIt)
{
    Load();
    std::shared_ptr<CItem> key = Item("Key");
    inventory->SetSelectedItem(key);
    inventory->SetHandState(CInventory::kHandTouchDrag);
    EXPECT_EQ(inventory->GetHandPosition().x, 0.0f) << "no panel yet";
    inventory->RefreshHand();
    std::shared_ptr<CPanel> panel = inventory->GetDragPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetName(), CInventory::kDragPanelName);
    // Made beside the grabbed-item icon, without input, with the alpha blend mode 1.
    EXPECT_EQ(panel->GetParentObject(), map->FindObjectByPath("Root"));
    EXPECT_TRUE(panel->GetNoInput());
    EXPECT_EQ(panel->GetAlphaBlendMode(), 1);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_FLOAT_EQ(panel->GetPivot().x, 5.0f + panel->GetWidth() * 0.5f);

    SDragGestureEventInfo drag;
    drag.position = vec2{250.0f, 330.0f};
    inventory->OnHandDragUpdate(&drag);
    const vec2 offset = GetEngine()->GetPortingManager()->GetDragOffset();
    const vec2 expected{drag.position.x + offset.x, drag.position.y + offset.y};
    EXPECT_NEAR(inventory->GetHandPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(inventory->GetHandPosition().y, expected.y, 1e-3f);

    // A drop: the hand emptied and the panel hidden, but the panel keeps its place for the flight.
    inventory->SetSelectedItem(nullptr);
    inventory->RefreshHand();
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_NEAR(panel->GetWorldPosition().x, expected.x, 1e-3f);
    // A second refresh makes no second panel.
    inventory->SetSelectedItem(key);
    inventory->RefreshHand();
    EXPECT_EQ(inventory->GetDragPanel(), panel);

    inventory->SetHandState(CInventory::kHandNoGesture);
    EXPECT_EQ(inventory->GetHandPosition().x, 0.0f);
    EXPECT_EQ(inventory->GetHandPosition().y, 0.0f);
}

TEST_F(InventoryCollectTest, ATouchGrabOpensTheBarShowsTheIconOnTheSlotAndTurnsIntoADragOffTheSlot)
{
    GetEngine()->GetInput()->SetInputMode(INPUT_MODE_DEVELOPER_TOUCH);
    Load();
    std::shared_ptr<CItem> key = Item("Key");
    ASSERT_TRUE(inventory->OnCollected(key, SItemPickInfo()));
    inventory->Close();
    map->Update(5.0f);
    inventory->SetSelectedItem(key);
    inventory->SetHandState(CInventory::kHandTouchGrab);
    inventory->RefreshHand();
    std::shared_ptr<CGrabbedItemIcon> icon = CGrabbedItemIcon::GetInstance();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_EQ(icon->GetFollowedObject(), SlotAt(0));
    EXPECT_GT(inventory->GetOpenVelocity(), 0.0f) << "the bar opens for a collectable item";
    map->Update(0.016f);
    EXPECT_NEAR(inventory->GetHandPosition().x, SlotAt(0)->GetWorldPosition().x, 1e-3f);
}

} // namespace
