// Items: counter texts, names, icon choice and slot display by type and count, the pick-up routes of each
// record flag with the game event a pick-up reports, flight arrival, using instances up, the counter, the
// return to the map, and the links an item takes from its scene object after loading.
#include "item_fixture.h"

#include "../scene/scene_fixture.h"
#include "core/stream_memory.h"
#include "game/items/item.h"
#include "game/items/item_box.h"
#include "game/items/item_object.h"
#include "hierarchy/save_as_played.h"
#include "support/map_xml.h"

using namespace Tovik;
using ItemTest::ItemRoomTest;
using SceneTest::LogAction;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace {

using ItemLog = std::vector<std::string>;

// An item with a log action under each of its event lists.
std::string LoggedItem(const std::string& name, int n, const std::string& properties = "")
{
    // The item takes GUIDs 70/n to 70/(n + 6), so with n = 2 the next free number is 9. Each
    // action logs a name made from its own list, which lets a test read from the log which lists
    // ran and in what order.
    return Object(name, "CItem", Guid(70, n), properties,
                  LogAction("OnPickedFromLocation_log", Guid(70, n + 1)) +
                      LogAction("OnFlightStart_log", Guid(70, n + 2)) +
                      LogAction("OnFlightEnd_log", Guid(70, n + 3)) +
                      LogAction("OnReturnedToMap_log", Guid(70, n + 4)) +
                      LogAction("OnItemCounterChange_log", Guid(70, n + 5)) +
                      LogAction("OnItemCounterFinished_log", Guid(70, n + 6)));
}

} // namespace

TEST_F(ItemRoomTest, DefaultsOfAnItem)
{
    Load(Object("Key", "CItem", Guid(70, 2), ""));
    auto key = Find<CItem>("Key");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->IsCollectable());
    EXPECT_EQ(key->GetItemName(), "NO NAME");
    EXPECT_EQ(key->m_GroupIconCount, 1);
    EXPECT_EQ(key->m_InstancesLeft, 1);
    EXPECT_EQ(key->GetType(), CItem::kTypeSingle);
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInScene);
    EXPECT_TRUE(key->IsFirstEnterLeave());
    EXPECT_FLOAT_EQ(key->GetDefaultFadeTime(), 0.35f);
    EXPECT_FALSE(key->CanGlimmer());
    EXPECT_TRUE(key->HasLinkedWidget());
}

TEST_F(ItemRoomTest, CounterTextAndDisplayNameFollowTypeAndCount)
{
    Load(Object("Gem", "CItem", Guid(70, 2), ""));
    auto gem = Find<CItem>("Gem");
    ASSERT_TRUE(gem);
    gem->m_ItemName = "gem";
    struct Case {
        // Type 0 is a single item, 1 a parts item and 2 one of multiple instances. Only type 1
        // shows the needed count, without a cap: 12 of 10 reads "12/10". The plural name needs
        // type 2, more than one instance and a text; 3 instances with an empty plural keep "gem".
        int type;
        int collected;
        int needed;
        const char* multiple;
        const char* counter;
        const char* name;
    } cases[] = {
        {1, 2, 5, "", "2/5", "gem"},   {0, 1, 0, "gems", "1", "gem"}, {2, 2, 0, "gems", "2", "gems"},
        {2, 1, 0, "gems", "1", "gem"}, {2, 3, 0, "", "3", "gem"},     {1, 12, 10, "", "12/10", "gem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.collected << " " << c.multiple);
        gem->m_Type = c.type;
        gem->m_InstancesCollected = c.collected;
        gem->m_PartsNeeded = c.needed;
        gem->m_ItemNameMultiple = c.multiple;
        EXPECT_EQ(gem->GetCounterText(), c.counter);
        EXPECT_EQ(gem->GetDisplayName(), c.name);
    }
}

// The three getters share one order: the completed icon, then the group icon, then the plain one,
// each passed over when it does not apply. They differ at the ends: the box puts its own icon
// before the plain one, and without an icon the bar and the box answer "__NO_TEX__" while the hand
// falls back to the item's texture.
TEST_F(ItemRoomTest, IconChoiceForTheBarTheBoxAndTheHand)
{
    Load(Object("Gem", "CItem", Guid(70, 2), Property("Texture Name", "own.png")));
    auto gem = Find<CItem>("Gem");
    ASSERT_TRUE(gem);
    struct Case {
        const char* label;
        int type;
        int collected;
        int needed;
        // For a parts item 2 collected with a group count of 2 gives g.png, 1 gives i.png. Once
        // all parts are there the count no longer matters: 3 of 3 with a group count of 9 takes
        // c.png, or g.png if there is no completed icon.
        int groupCount;
        const char* icon;
        const char* group;
        const char* completed;
        const char* box;
        const char* inventoryIcon;
        const char* boxIcon;
        const char* handIcon;
    } cases[] = {
        {"nothing set", 0, 1, 0, 1, "", "", "", "", "__NO_TEX__", "__NO_TEX__", "own.png"},
        {"plain icon", 0, 1, 0, 1, "i.png", "g.png", "c.png", "", "i.png", "i.png", "i.png"},
        {"box icon first", 0, 1, 0, 1, "i.png", "", "", "b.png", "i.png", "b.png", "i.png"},
        {"completed part item", 1, 3, 3, 9, "i.png", "g.png", "c.png", "", "c.png", "c.png", "c.png"},
        {"completed without its icon", 1, 3, 3, 9, "i.png", "g.png", "", "", "g.png", "g.png", "g.png"},
        {"part item at the group count", 1, 2, 3, 2, "i.png", "g.png", "c.png", "", "g.png", "g.png",
         "g.png"},
        {"part item below the group count", 1, 1, 3, 2, "i.png", "g.png", "c.png", "", "i.png", "i.png",
         "i.png"},
        // The group count decides for multiple instances in the bar only.
        {"instances at the group count", 2, 2, 0, 2, "i.png", "g.png", "c.png", "", "g.png", "i.png",
         "i.png"},
        {"single item never groups", 0, 5, 0, 1, "i.png", "g.png", "", "", "i.png", "i.png", "i.png"},
        {"only a group icon", 2, 0, 0, 2, "", "g.png", "", "", "__NO_TEX__", "__NO_TEX__", "own.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All eight fields are set in each row because the item is reused; one left out would keep
        // the value of the row before.
        gem->m_Type = c.type;
        gem->m_InstancesCollected = c.collected;
        gem->m_PartsNeeded = c.needed;
        gem->m_GroupIconCount = c.groupCount;
        gem->m_IconImage = c.icon;
        gem->m_GroupIconImage = c.group;
        gem->m_CompletedIconImage = c.completed;
        gem->m_ItemBoxIconImage = c.box;
        EXPECT_EQ(gem->GetInventoryIcon(), c.inventoryIcon);
        EXPECT_EQ(gem->GetBoxIcon(), c.boxIcon);
        EXPECT_EQ(gem->GetHandIcon(), c.handIcon);
    }
}

TEST_F(ItemRoomTest, SlotDisplayByStateTypeCountAndFlights)
{
    Load(Object("Gem", "CItem", Guid(70, 2), ""));
    auto gem = Find<CItem>("Gem");
    ASSERT_TRUE(gem);
    struct Case {
        int state;
        int type;
        int collected;
        // A flight that no pending instance stands for takes one off the collected count when the
        // slot is judged: 2 collected with 1 flight is shown, 1 with 1 is not. State 2 takes one
        // off a multiple item in the same way.
        int flights;
        // Pending instances balance flights: a part with 1 collected, 1 flight and 1 pending is
        // shown, since the flying one is not among the collected yet.
        int pending;
        bool shown;
        // The counter goes by type as well: a shown parts item has it even at 1, a multiple item
        // only from 2 collected, and a single item not at all. The flight in {1, 2, 2, 1, 0}
        // leaves it on.
        bool counter;
    } cases[] = {
        {1, 0, 1, 0, 0, true, false},  {1, 0, 1, 1, 0, false, false}, {2, 0, 1, 0, 0, false, false},
        {1, 1, 0, 0, 0, false, false}, {1, 1, 1, 0, 0, true, true},   {1, 1, 1, 1, 0, false, false},
        {1, 1, 1, 1, 1, true, true},   {1, 2, 0, 0, 0, false, false}, {1, 2, 1, 0, 0, true, false},
        {1, 2, 2, 1, 0, true, true},   {1, 2, 1, 1, 0, false, false}, {2, 2, 2, 0, 0, true, true},
        {2, 2, 1, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.type << " " << c.collected << " " << c.flights
                                        << " " << c.pending);
        // Flights and pending instances are raised here only through calls, so a fresh load brings
        // both back to zero for the next row.
        Load(Object("Gem", "CItem", Guid(70, 2), ""));
        gem = Find<CItem>("Gem");
        gem->m_ObjectState = c.state;
        gem->m_Type = c.type;
        gem->m_InstancesCollected = c.collected;
        for (int i = 0; i < c.flights; ++i)
            gem->OnFlightStart();
        for (int i = 0; i < c.pending; ++i)
            gem->AddPendingInstance();
        EXPECT_EQ(gem->IsShownInSlot(), c.shown);
        EXPECT_EQ(gem->IsCounterShown(), c.counter);
    }
}

// Flag 8 hands a collectable item to the window, with no collect call and no sound. The other
// routes ask the bar to collect and go on only if it accepts: 4 asks for a return flight, 2 makes
// no flight and runs both flight lists at once, 0 flies the item from the scene.
TEST_F(ItemRoomTest, EachPickUpFlagTakesItsRouteAndReportsACollectEventOfTheItemCategory)
{
    struct Case {
        const char* label;
        uint32_t flags;
        bool collectable;
        bool window;
        // The answer the bar gives to the collect call. False ends the pick-up there: no flight,
        // no list, no sound.
        bool accepts;
        ItemLog calls;
        // The flight lists are missing from the flight rows because the bar here only records the
        // request. The instant route runs both lists itself, before the pick-up list.
        ItemLog log;
        ItemLog sounds;
        ItemLog presented;
    } cases[] = {
        {"shown in the window", 8, true, true, true, {}, {"OnPickedFromLocation_log"}, {}, {"Key 8"}},
        {"no window: nothing", 8, true, false, true, {}, {}, {}, {}},
        {"a static item skips the window",
         8,
         false,
         true,
         true,
         {"collect Key 8", "flight Key"},
         {"OnPickedFromLocation_log"},
         {"Item_Static_Finding"},
         {}},
        {"from the cursor",
         4,
         true,
         false,
         true,
         {"collect Key 4", "return flight Key"},
         {"OnPickedFromLocation_log"},
         {"Item_Finding"},
         {}},
        {"instant",
         2,
         true,
         false,
         true,
         {"collect Key 2"},
         {"OnFlightStart_log", "OnFlightEnd_log", "OnPickedFromLocation_log"},
         {"Item_Finding"},
         {}},
        {"a flight from the scene",
         0,
         true,
         false,
         true,
         {"collect Key 0", "flight Key"},
         {"OnPickedFromLocation_log"},
         {"Item_Finding"},
         {}},
        {"refused by the bar", 0, true, false, false, {"collect Key 0"}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Load(LoggedItem("Key", 2, Property("Collectable", c.collectable ? "1" : "0")));
        auto key = Find<CItem>("Key");
        ASSERT_TRUE(key);
        auto window = std::make_shared<ItemTest::CRecordingWindow>();
        inventory->window = c.window ? window : nullptr;
        inventory->accepts = c.accepts;
        inventory->Take();
        TakeLog();
        TakeSounds();
        TakeGameEvents();
        SItemPickInfo info;
        info.flags = c.flags;
        key->PickUp(info);
        EXPECT_EQ(inventory->Take(), c.calls);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(TakeSounds(), c.sounds);
        EXPECT_EQ(window->presented, c.presented);
        // Category 7 (Item) with action 5 (Collect), on every route.
        EXPECT_EQ(TakeGameEvents(), ItemLog{"7/5 Key"});
    }
}

TEST_F(ItemRoomTest, AUsedUpItemOrAMissingBarTakesNoPickUpAndReportsNothing)
{
    Load(LoggedItem("Key", 2, Property("Object state", "-1")));
    auto key = Find<CItem>("Key");
    ASSERT_TRUE(key);
    key->PickUp(SItemPickInfo{});
    EXPECT_TRUE(inventory->Take().empty());
    EXPECT_TRUE(TakeGameEvents().empty());

    // Put back in the scene, so that only the missing bar can stop the second try.
    key->m_ObjectState = CItem::kStateInScene;
    SetItemInventory(nullptr);
    key->PickUp(SItemPickInfo{});
    // A bar that refuses an item still leads to a collect event; with no bar there is none.
    EXPECT_TRUE(TakeGameEvents().empty());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ItemRoomTest, AStaticItemHidesThePickedObjectBeforeItsFlight)
{
    Load(Object("Log", "CItem", Guid(70, 2), Property("Collectable", "0")) +
         Object("Log In Scene", "CItemObject", Guid(70, 3), Property("Item reference", Guid(70, 2))));
    auto item = Find<CItem>("Log");
    auto object = Find<CItemObject>("Log In Scene");
    ASSERT_TRUE(item && object);
    // Checked first, so that the hiding below can only come from the pick-up. No update runs in
    // between, which means the object is gone at once instead of fading.
    ASSERT_TRUE(object->IsVisible());
    SItemPickInfo info;
    info.object = object;
    item->PickUp(info);
    EXPECT_FALSE(object->IsVisible());
    EXPECT_EQ(inventory->Take(), (ItemLog{"collect Log 0", "flight Log"}));
}

TEST_F(ItemRoomTest, FlightArrivalCountsAPendingInstanceAndTellsTheHolder)
{
    Load(LoggedItem("Coin", 2, Property("Type", "2") + Property("instances left", "3")) +
         Object("Coin In Scene", "CItemObject", Guid(70, 20),
                Property("Item reference", Guid(70, 2)) + Property("Texture Name", "coin.png")));
    auto coin = Find<CItem>("Coin");
    auto object = Find<CItemObject>("Coin In Scene");
    ASSERT_TRUE(coin && object);
    // The scene object takes the item's link after loading and becomes its holder.
    EXPECT_EQ(coin->GetItemObject(), object);
    EXPECT_EQ(coin->GetHolder(), object);

    // Hidden by hand as after a pick-up, so that its return below can only come from the landing.
    object->SetVisible(false);
    object->SetNoInput(true);
    // The instance is made pending before its flight starts; the landing then turns it into a
    // collected one: collected 0 to 1, left 3 to 2, pending 1 to 0.
    coin->AddPendingInstance();
    coin->OnFlightStart();
    EXPECT_TRUE(coin->IsFlying());
    coin->OnFlightEnd();
    EXPECT_FALSE(coin->IsFlying());
    EXPECT_EQ(coin->GetCollectedCount(), 1);
    EXPECT_EQ(coin->m_InstancesLeft, 2);
    EXPECT_EQ(coin->GetPendingInstances(), 0);
    EXPECT_EQ(TakeLog(), (ItemLog{"OnFlightStart_log", "OnFlightEnd_log"}));
    // The holder's "ItemFlightEnd" showed the object again.
    EXPECT_TRUE(object->IsVisible());
    EXPECT_FALSE(object->GetNoInput());

    // An arrival without a pending instance counts nothing, and never counts flights below zero.
    coin->OnFlightEnd();
    EXPECT_EQ(coin->GetCollectedCount(), 1);
    EXPECT_EQ(coin->GetFlightsInProgress(), 0);
    // Had the extra landing taken the flights to -1, this start would bring them to 0 and the item
    // would not count as flying.
    coin->OnFlightStart();
    EXPECT_TRUE(coin->IsFlying());

    // A count a damaged save left at the top of its range counts no further up.
    Load(LoggedItem("Coin", 2, Property("Type", "2") + Property("instances Collected", "2147483647")));
    coin = Find<CItem>("Coin");
    ASSERT_TRUE(coin);
    // One more would be 2147483648, past the range of the count, so the landing must leave it
    // where it is.
    coin->AddPendingInstance();
    coin->OnFlightStart();
    coin->OnFlightEnd();
    EXPECT_EQ(coin->GetCollectedCount(), INT32_MAX);
}

// A map saved as played while instances of an item fly into the bar is read back with them counted in, as
// their landings count them, and shown in the slot (a load keeps no flight); the item in play keeps its
// counts, and its landings count them once.
TEST_F(ItemRoomTest, AnItemSavedWithInstancesOnTheirWayIsReadBackWithThemCounted)
{
    struct Case {
        const char* what;
        int type;
        int collected;
        int flying;
        // Collected plus flying, for example 1 + 1 = 2. The value serves twice: for the copy read
        // back and for the item in play once its flights have landed.
        int collectedRead;
    } cases[] = {
        {"a single item on its way", 0, 0, 1, 1},
        {"a second instance of a multiple item", 2, 1, 1, 2},
        {"two instances of a multiple item", 2, 0, 2, 2},
        {"a part of a parts item", 1, 1, 1, 2},
        {"a multiple item at rest", 2, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(Object("Gem", "CItem", Guid(70, 2),
                    Property("Type", std::to_string(c.type)) + Property("Parts Needed", "3") +
                        Property("instances left", "4") + Property("Object state", "1") +
                        Property("instances Collected", std::to_string(c.collected))));
        std::shared_ptr<CItem> gem = Find<CItem>("Gem");
        ASSERT_TRUE(gem);
        for (int i = 0; i < c.flying; ++i) {
            gem->AddPendingInstance();
            gem->OnFlightStart();
        }
        std::vector<unsigned char> played;
        ASSERT_TRUE(SaveBinaryAsPlayed(*map, std::make_shared<CMemoryStreamWriter>(played)));
        // Saving must not settle the flights in the live item; otherwise the landings at the end
        // of the row would count the same instances again.
        EXPECT_EQ(gem->GetCollectedCount(), c.collected) << "the item in play keeps its counts";
        EXPECT_EQ(gem->m_InstancesLeft, 4);

        auto copy = CHierarchy::Create(false);
        copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(played, "map.zullbin"), true);
        auto read = CastByClassDescriptor<CItem>(copy->FindObjectByPath("Gem"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetCollectedCount(), c.collectedRead);
        EXPECT_EQ(read->m_InstancesLeft, 4 - c.flying);
        EXPECT_FALSE(read->IsFlying());
        EXPECT_TRUE(read->IsShownInSlot());
        copy->Shutdown();

        for (int i = 0; i < c.flying; ++i)
            gem->OnFlightEnd();
        EXPECT_EQ(gem->GetCollectedCount(), c.collectedRead) << "the landings count as before";
    }
}

// Instances of an item of several on their way into the bar when a map is saved as played: the load runs
// what each landing would have run, once a landing, as the live landings do: the item's "OnFlightEnd" list
// and its holder's "ItemFlightEnd". A save that kept only that an end was owed (one bit, as older saves
// hold) owes one landing.
TEST_F(ItemRoomTest, EveryLandingASaveFoundOwedRunsItsCallsOnceAfterTheLoad)
{
    struct Case {
        const char* what;
        int type;
        int flying;
        // Adds one landing to those in flight: with two on their way, 1 + 2 = 3. It brings no
        // instance to count.
        bool oneEndOwedBefore;
        int landings;
    } cases[] = {
        {"one instance of a multiple item", CItem::kTypeMultiple, 1, false, 1},
        {"two instances of a multiple item", CItem::kTypeMultiple, 2, false, 2},
        {"three instances of a multiple item", CItem::kTypeMultiple, 3, false, 3},
        {"one part of a parts item", CItem::kTypeParts, 1, false, 1},
        {"two parts of a parts item", CItem::kTypeParts, 2, false, 2},
        {"three parts of a parts item", CItem::kTypeParts, 3, false, 3},
        {"a save that kept one end owed", CItem::kTypeMultiple, 0, true, 1},
        {"one end owed and two more on their way", CItem::kTypeMultiple, 2, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The owner slot is the holder whose "ItemFlightEnd" raises CounterCalls. Its GUID 70/30
        // lies clear of the item's log actions, 70/3 to 70/8.
        Load(LoggedItem("Gem", 2,
                        Property("Type", std::to_string(c.type)) + Property("Parts Needed", "5") +
                            Property("instances left", "5") + Property("Object state", "1") +
                            Property("Owner Slot", Guid(70, 30))) +
             Object("Slot", "CSceneItemHolder", Guid(70, 30), ""));
        std::shared_ptr<CItem> gem = Find<CItem>("Gem");
        ASSERT_TRUE(gem);
        if (c.oneEndOwedBefore)
            gem->SetObjectWord(gem->GetObjectWord() | CItem::kFlightEndOwed);
        for (int i = 0; i < c.flying; ++i) {
            gem->AddPendingInstance();
            gem->OnFlightStart();
        }
        std::vector<unsigned char> played;
        ASSERT_TRUE(SaveBinaryAsPlayed(*map, std::make_shared<CMemoryStreamWriter>(played)));
        // The counts start here, after the save, so that only calls made by the copy are seen.
        // CounterCalls is shared by the rows and has to be reset by hand.
        TakeLog();
        SceneTest::CounterCalls() = 0;

        auto copy = CHierarchy::Create(false);
        copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(played, "map.zullbin"), true);
        auto read = CastByClassDescriptor<CItem>(copy->FindObjectByPath("Gem"));
        ASSERT_TRUE(read);
        // Loading only notes how many ends are owed; the lists run in the updates that follow.
        EXPECT_EQ(read->GetFlightEndsOwed(), c.landings);
        // The second update is there to catch a call that runs twice: by its end the log must hold
        // exactly one entry for each landing.
        copy->Update(0.0f);
        copy->Update(0.0f);
        EXPECT_EQ(TakeLog(), ItemLog(size_t(c.landings), "OnFlightEnd_log"))
            << "the item's list, once a landing";
        EXPECT_EQ(SceneTest::CounterCalls(), c.landings) << "the holder's call, once a landing";
        EXPECT_EQ(read->GetFlightEndsOwed(), 0);
        // Running an owed end adds no instance, since the save has already counted those in
        // flight. In the row with nothing flying one end runs and the count stays 0.
        EXPECT_EQ(read->GetCollectedCount(), c.flying) << "counted once, by the save";
        EXPECT_FALSE(read->IsFlying());
        copy->Shutdown();
    }
}

// Single and parts items are used up as a whole, 3 parts going to 0 at once; a multiple item loses
// one. When that was its last, what remains decides: an instance still pending keeps state 1 and
// the slot, instances left in the scenes give state 0, and nothing left gives -1.
TEST_F(ItemRoomTest, ConsumingInstancesByTypeCountAndWaitingInstances)
{
    struct Case {
        const char* label;
        int type;
        int collected;
        int left;
        int pending;
        // What ConsumeInstance returns, the collected count after the step. At INT32_MIN one less
        // would overflow, so the value stays, and the item ends used up.
        int count;
        int state;
        bool ownerKept;
    } cases[] = {
        {"a single item is used up", 0, 1, 0, 0, 0, -1, false},
        {"a part item is used up whole", 1, 3, 0, 0, 0, -1, false},
        {"instances remain in the bar", 2, 3, 0, 0, 2, 1, true},
        {"the last one, more in the scenes", 2, 1, 2, 0, 0, 0, false},
        {"the last one, none left", 2, 1, 0, 0, 0, -1, false},
        {"the last one, one still flying in", 2, 1, 0, 1, 0, 1, true},
        // A count a damaged save left at the bottom of its range steps no further down.
        {"a count saved at its bottom end", 2, INT32_MIN, 0, 0, INT32_MIN, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Load(Object("Coin", "CItem", Guid(70, 2),
                    Property("Type", std::to_string(c.type)) + Property("Object state", "1") +
                        Property("instances Collected", std::to_string(c.collected)) +
                        Property("instances left", std::to_string(c.left))) +
             Object("Slot", "CPanel", Guid(70, 3), ""));
        auto coin = Find<CItem>("Coin");
        ASSERT_TRUE(coin);
        coin->SetOwnerSlot(Find<CHierarchyObject2D>("Slot"));
        for (int i = 0; i < c.pending; ++i)
            coin->AddPendingInstance();
        EXPECT_EQ(coin->ConsumeInstance(), c.count);
        EXPECT_EQ(coin->GetObjectState(), c.state);
        EXPECT_EQ(coin->GetOwnerSlotObject() != nullptr, c.ownerKept);
    }
}

// From 3 the step to 2 runs the change list; from 1 the step to 0 runs the finished list alone. At
// 0 the counter still goes to -1, but no list runs.
TEST_F(ItemRoomTest, TheCounterRunsItsListsDownToZeroOnly)
{
    struct Case {
        int from;
        int after;
        ItemLog log;
    } cases[] = {
        {3, 2, {"OnItemCounterChange_log"}},
        {1, 0, {"OnItemCounterFinished_log"}},
        {0, -1, {}},
        // A counter a damaged save left at the bottom of its range steps no further down.
        {INT32_MIN, INT32_MIN, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Load(LoggedItem("Key", 2));
        auto key = Find<CItem>("Key");
        ASSERT_TRUE(key);
        key->SetItemCounter(c.from);
        key->DecrementCounter();
        EXPECT_EQ(key->m_ItemCounter, c.after);
        EXPECT_EQ(TakeLog(), c.log);
    }
}

TEST_F(ItemRoomTest, ReturningToTheMapTellsTheHolderUnlessUsedUp)
{
    // The pattern is the item's own name, so the box accepts the key and becomes its holder.
    Load(LoggedItem("Key", 2, Property("Object state", "1")) +
         Object("Lock", "CItemBox", Guid(70, 20), Property("Item Pattern Name", "Key"),
                LogAction("Item Returned_log", Guid(70, 21))));
    auto key = Find<CItem>("Key");
    auto box = Find<CItemBox>("Lock");
    ASSERT_TRUE(key && box);
    ASSERT_TRUE(box->DoInsertItem(key));
    EXPECT_EQ(key->GetHolder(), box);
    TakeLog();
    // The item's own list runs before the holder's.
    key->OnReturnedToMap();
    EXPECT_EQ(TakeLog(), (ItemLog{"OnReturnedToMap_log", "Item Returned_log"}));

    // The key was not taken out of the box, so it is the used-up state alone that silences both
    // lists.
    key->SetObjectState(CItem::kStateUsedUp);
    key->OnReturnedToMap();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ItemRoomTest, LoadingLinksTheFirstSceneObjectOfTheItemAndRepairsTheGroupCount)
{
    // A group icon count of -1 is loaded on purpose: the item must come out with 1, the default.
    Load(Object("Key", "CItem", Guid(70, 2), Property("Group Icon Count", "-1")) +
         Object("First", "CItemObject", Guid(70, 3), Property("Item reference", Guid(70, 2))) +
         Object("Shelf", "CPanel", Guid(70, 4), ""));
    auto key = Find<CItem>("Key");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->m_GroupIconCount, 1);
    EXPECT_EQ(key->GetItemObject(), Find<CItemObject>("First"));
    // The scene object is taken as the owner too, since the item was loaded without an owner slot.
    EXPECT_EQ(key->GetOwnerSlotObject(), Find<CHierarchyObject2D>("First"));
    // An owner set before stays; the scene object only fills an empty one.
    auto slot = Find<CHierarchyObject2D>("Shelf");
    key->SetOwnerSlot(slot);
    key->SetItemObject(Find<CItemObject>("First"));
    EXPECT_EQ(key->GetOwnerSlotObject(), slot);
    // A scene object is no inventory slot: the item is not in the bar.
    EXPECT_FALSE(key->IsInInventory());
}

TEST_F(ItemRoomTest, ActivityFollowsTheStateAndTheBoxesHoldingTheItem)
{
    // Loaded invisible, so visibility cannot be what makes the key active below.
    Load(Object("Key", "CItem", Guid(70, 2), Property("Visible", "0")) +
         Object("Lock", "CItemBox", Guid(70, 3), Property("Item Pattern Name", "Key")));
    auto key = Find<CItem>("Key");
    auto box = Find<CItemBox>("Lock");
    ASSERT_TRUE(key && box);
    EXPECT_FALSE(key->IsActive());
    for (int state : {1, 2}) {
        key->SetObjectState(state);
        EXPECT_TRUE(key->IsActive());
    }
    // Back to the state that was inactive above, so that now the box alone must make the
    // difference.
    key->SetObjectState(CItem::kStateInScene);
    ASSERT_TRUE(box->DoInsertItem(key));
    EXPECT_TRUE(key->IsActive());
    // The box still has the key, yet the used-up state wins.
    key->SetObjectState(CItem::kStateUsedUp);
    EXPECT_FALSE(key->IsActive());
}
