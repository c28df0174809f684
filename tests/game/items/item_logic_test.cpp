// The item actions and conditions that reach the inventory only through the item's own interface: giving
// an item by its definition or its scene pickup with the record each builds, refusing to give an item
// that would wait in a missing new-object window, the box insertion, the object-state and box conditions,
// and the classes read from a map and written back unchanged.
#include "item_fixture.h"

#include "../scene/scene_fixture.h"
#include "game/items/item.h"
#include "game/items/item_actions.h"
#include "game/items/item_box.h"
#include "game/items/item_conditions.h"
#include "game/items/item_object.h"
#include "support/map_xml.h"

using namespace Tovik;
using ItemTest::ItemRoomTest;
using SceneTest::LogAction;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace {

using LogicLog = std::vector<std::string>;

// Every object and reference in these tests builds its guid from this number and a local id, so a
// reference such as Guid(kLogicMap, 2) resolves only when both parts match those given to the
// object.
constexpr int kLogicMap = 72;

// A reference to the object, or the null reference.
template <class T> reference_ptr<T> RefTo(const std::shared_ptr<CHierarchyObject>& object)
{
    // The type must be named at the call, since it cannot be deduced from a base-class pointer.
    // Nothing here checks that the object really is a T, and a non-null object must have a guid
    // because the result of GetGuid is dereferenced.
    return object ? reference_ptr<T>(*object->GetGuid()) : reference_ptr<T>();
}

// A key item, a key lying in the garden, and a lock box for keys that the gold key solves.
std::string KeyAndLock(const std::string& keyProperties = "", const std::string& pickupProperties = "")
{
    // Both keys share the "Key" part of their item names, but only "Key_Gold" meets the good
    // pattern, so Rusty can stand for an unfit item. Local ids 2 to 6 are taken here, and tests
    // that append objects use other ids. The extra properties are added to the gold key and to its
    // pickup only. The log action under the pickup lets a test see whether the pickup event ran.
    return Object("Key", "CItem", Guid(kLogicMap, 2), Property("Item name", "Key_Gold") + keyProperties) +
           Object("Key In Garden", "CItemObject", Guid(kLogicMap, 3),
                  Property("Item reference", Guid(kLogicMap, 2)) + pickupProperties,
                  LogAction("OnPickup_log", Guid(kLogicMap, 4))) +
           Object("Lock", "CItemBox", Guid(kLogicMap, 5),
                  Property("Item Pattern Name", "Key") + Property("Good Item Pattern Name", "Key_Gold")) +
           Object("Rusty", "CItem", Guid(kLogicMap, 6), Property("Item name", "Key_Rusty"));
}

// An add-item action under the garden's "Logic" object.
std::string GiveAction(const std::string& target, const std::string& properties = "")
{
    // This takes ids 20 and 21 and the name "Logic", so a map should hold it once; tests that need
    // another action under "Logic" build that object themselves. An empty target leaves the action
    // without one.
    return Object(
        "Logic", "CHierarchyObject", Guid(kLogicMap, 20), "",
        Object("Give", "CAddItemAction", Guid(kLogicMap, 21), Property("Target", target) + properties));
}

} // namespace

// Fire returns true on both routes: either the window receives the item and the inventory gets no
// collect call, or the inventory collects at once. Either switch is enough to skip the window.
TEST_F(ItemRoomTest, AnItemDefinitionIsGivenWithTheRecordOfTheCollectSwitches)
{
    auto window = std::make_shared<ItemTest::CRecordingWindow>();
    // The number after the item's name is the record, and its parts add up across the rows:
    // instant gives 2, from the cursor 4, presenting 8 and a picture 16. Thus a presented item
    // with a picture has 8 + 16 = 24, and both switches with a picture give 2 + 4 + 16 = 22. The
    // return flight follows the cursor switch, not the instant one.
    struct Case {
        const char* name;
        const char* instant;
        const char* fromCursor;
        const char* texture;
        LogicLog calls;
        LogicLog presented;
    } cases[] = {
        {"presented", "0", "0", "", {}, {"Key 8"}},
        {"presented with a picture", "0", "0", "fly.png", {}, {"Key 24"}},
        {"instant", "1", "0", "", {"collect Key 2"}, {}},
        {"from the cursor", "0", "1", "", {"collect Key 4", "return flight Key"}, {}},
        {"both switches never present", "1", "1", "", {"collect Key 6", "return flight Key"}, {}},
        {"both switches with a picture", "1", "1", "fly.png", {"collect Key 22", "return flight Key"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(KeyAndLock() +
             GiveAction(Guid(kLogicMap, 2), Property("Instant Collect", c.instant) +
                                                Property("Collect From Cursor Position", c.fromCursor) +
                                                Property("Custom Pick Tetxure", c.texture)));
        inventory->window = window;
        // One window object serves all rows and gathers what it is shown, so without this the
        // second row would still see the first row's "Key 8".
        window->presented.clear();
        auto give = Find<CAddItemAction>("Logic.Give");
        ASSERT_TRUE(give);
        EXPECT_TRUE(give->Fire());
        EXPECT_EQ(inventory->Take(), c.calls);
        EXPECT_EQ(window->presented, c.presented);
        // A presented row makes no collect call, so it leaves no inventory record whose texture
        // could be compared.
        if (!c.calls.empty()) {
            EXPECT_EQ(inventory->lastInfo.texture, c.texture);
        }
    }
}

// The refusal must come before any side effect: no inventory call, no game event, and the key
// keeps its in-scene state.
TEST_F(ItemRoomTest, AnItemToBePresentedWithoutANewObjectWindowIsNotGiven)
{
    Load(KeyAndLock() + GiveAction(Guid(kLogicMap, 2)));
    auto give = Find<CAddItemAction>("Logic.Give");
    auto key = Find<CItem>("Key");
    ASSERT_TRUE(give && key);
    inventory->window = nullptr;

    EXPECT_FALSE(give->Fire());
    EXPECT_TRUE(inventory->Take().empty());
    EXPECT_TRUE(TakeGameEvents().empty());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInScene);

    // The instant form does not need the window.
    give->m_InstantCollect = true;
    // The same action and key are used again, which also shows that the refused attempt left both
    // fit for a later one.
    EXPECT_TRUE(give->Fire());
    EXPECT_EQ(inventory->Take(), LogicLog{"collect Key 2"});
}

// When the target is a pickup, the instant switch still counts but the picture comes from the
// pickup. Without the switch the record is 0 and a flight follows; with it the record is 2 and
// there is no flight. The pickup's own picture adds 16 and keeps the flight.
TEST_F(ItemRoomTest, AScenePickupIsPickedUpWithItsOwnRecord)
{
    struct Case {
        const char* name;
        std::string keyProperties;
        std::string pickupProperties;
        bool instant;
        bool result;
        LogicLog calls;
    } cases[] = {
        {"a flight from the pickup", "", "", false, true, {"collect Key 0", "flight Key"}},
        {"instant, the action's texture unused", "", "", true, true, {"collect Key 2"}},
        {"the pickup's picture",
         "",
         Property("Flight item texture", "own.png"),
         false,
         true,
         {"collect Key 16", "flight Key"}},
        {"an item that cannot be carried", Property("Collectable", "0"), "", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(KeyAndLock(c.keyProperties, c.pickupProperties) +
             GiveAction(Guid(kLogicMap, 3), Property("Instant Collect", c.instant ? "1" : "0") +
                                                Property("Custom Pick Tetxure", "ignored.png")));
        auto give = Find<CAddItemAction>("Logic.Give");
        ASSERT_TRUE(give);
        EXPECT_EQ(give->Fire(), c.result);
        EXPECT_EQ(inventory->Take(), c.calls);
        // The pickup event follows success: an item that cannot be carried yields false, no
        // inventory calls and no logged event.
        EXPECT_EQ(TakeLog(), c.result ? LogicLog{"OnPickup_log"} : LogicLog{});
        // The first two rows set no picture on the pickup and the third sets its own, so what all
        // accepted rows share is that the action's picture is absent.
        if (c.result) {
            EXPECT_NE(inventory->lastInfo.texture, "ignored.png");
        }
    }
}

TEST_F(ItemRoomTest, AnAddItemActionWithoutAGivableTargetAnswersFalse)
{
    // A pickup without an item is still asked, and does nothing itself.
    Load(KeyAndLock() + Object("Empty", "CItemObject", Guid(kLogicMap, 10), "") +
         Object("Door", "CGameObject", Guid(kLogicMap, 11), "") + GiveAction(Guid(kLogicMap, 10)));
    auto give = Find<CAddItemAction>("Logic.Give");
    ASSERT_TRUE(give);
    // A true result therefore does not prove that the inventory received anything.
    EXPECT_TRUE(give->Fire());
    EXPECT_TRUE(inventory->Take().empty());

    // Fire fails in all three rows, while ProbeTest tells them apart: it is false when the target
    // is unset or names no object in the map (id 99 is never declared), and true when the target
    // exists, even if its class cannot be given.
    struct Case {
        const char* name;
        std::string target;
        bool probe;
    } cases[] = {
        {"unset", "", false},
        {"gone", Guid(kLogicMap, 99), false},
        {"a game object of another class", Guid(kLogicMap, 11), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(KeyAndLock() + Object("Door", "CGameObject", Guid(kLogicMap, 11), "") + GiveAction(c.target));
        // The action is looked up again after each Load so that the checks run on the one built
        // from this row's map.
        give = Find<CAddItemAction>("Logic.Give");
        ASSERT_TRUE(give);
        EXPECT_FALSE(give->Fire());
        EXPECT_EQ(give->ProbeTest(), c.probe);
        EXPECT_TRUE(inventory->Take().empty());
    }
    // The target here is a proper item that refuses to be carried, so Fire fails although
    // ProbeTest still passes.
    Load(KeyAndLock(Property("Collectable", "0")) + GiveAction(Guid(kLogicMap, 2)));
    give = Find<CAddItemAction>("Logic.Give");
    ASSERT_TRUE(give);
    EXPECT_FALSE(give->Fire());
    EXPECT_TRUE(give->ProbeTest());
    EXPECT_TRUE(inventory->Take().empty());
}

TEST_F(ItemRoomTest, TheObjectStateConditionsTellTheStagesOfAnItemsLife)
{
    Load(KeyAndLock() + Object("Checks", "CHierarchyObject", Guid(kLogicMap, 30), "",
                               Object("OnMap", "CItemOnMapCondition", Guid(kLogicMap, 31),
                                      Property("Item", Guid(kLogicMap, 2))) +
                                   Object("InInv", "CItemInInvCondition", Guid(kLogicMap, 32),
                                          Property("Item", Guid(kLogicMap, 2))) +
                                   Object("UsedUp", "CItemUsedUpCondition", Guid(kLogicMap, 33),
                                          Property("Item", Guid(kLogicMap, 2)))));
    auto key = Find<CItem>("Key");
    std::shared_ptr<CCondition> conditions[] = {Find<CItemOnMapCondition>("Checks.OnMap"),
                                                Find<CItemInInvCondition>("Checks.InInv"),
                                                Find<CItemUsedUpCondition>("Checks.UsedUp")};
    ASSERT_TRUE(key && conditions[0] && conditions[1] && conditions[2]);
    // The conditions match exact values, not ranges: 1 and 2 both count as in the inventory but 3
    // does not, and -1 is used up but -2 is not. For 3 and -2 no condition holds, so their
    // reversed forms all pass.
    struct Case {
        int32_t state;
        bool onMap, inInv, usedUp;
    } cases[] = {
        {0, true, false, false},  {1, false, true, false},  {2, false, true, false},
        {-1, false, false, true}, {3, false, false, false}, {-2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        key->SetObjectState(c.state);
        const bool expected[] = {c.onMap, c.inInv, c.usedUp};
        // The order of the expected values must match the order of the conditions array.
        for (int i = 0; i < 3; ++i) {
            conditions[i]->SetReversed(false);
            EXPECT_EQ(conditions[i]->Check(), expected[i]) << i;
            conditions[i]->SetReversed(true);
            EXPECT_EQ(conditions[i]->Check(), !expected[i]) << i;
        }
    }
    // This is the state set by the last row, so checking the conditions has not altered the item.
    EXPECT_EQ(key->GetObjectState(), -2);

    // Without its item a condition never passes, inverted or not.
    for (auto& condition : conditions) {
        // The cast is valid only while all three conditions derive from CItemStateCondition, as
        // the compiler does not verify the actual object.
        static_cast<CItemStateCondition&>(*condition).m_Item = reference_ptr<CItem>();
        condition->SetReversed(false);
        EXPECT_FALSE(condition->Check());
        condition->SetReversed(true);
        EXPECT_FALSE(condition->Check());
    }
}

// With an item set, the condition compares it with the inserted one; with none set, it asks
// whether the inserted item meets the box's good pattern, so the gold key passes and Rusty does
// not. An unset item and an empty box do not count as equal. Reversing is a plain negation even
// without a box, unlike the object-state conditions, which fail both ways when their item is
// missing.
TEST_F(ItemRoomTest, TheBoxConditionAsksForTheItemOrForTheBoxesGoodPattern)
{
    Load(KeyAndLock() + Object("Checks", "CHierarchyObject", Guid(kLogicMap, 30), "",
                               Object("InBox", "CItemInBoxCondition", Guid(kLogicMap, 31), "")));
    auto condition = Find<CItemInBoxCondition>("Checks.InBox");
    auto lock = Find<CItemBox>("Lock");
    auto key = Find<CItem>("Key");
    auto rusty = Find<CItem>("Rusty");
    ASSERT_TRUE(condition && lock && key && rusty);
    struct Case {
        const char* name;
        bool box;
        std::shared_ptr<CItem> item;
        std::shared_ptr<CItem> inserted;
        bool answer;
        bool reversedAnswer;
    } cases[] = {
        {"no box", false, key, key, false, true},
        {"no box and no item", false, nullptr, nullptr, false, true},
        {"the item inserted", true, key, key, true, false},
        {"another item inserted", true, key, rusty, false, true},
        {"the box empty", true, key, nullptr, false, true},
        {"no item, the box empty", true, nullptr, nullptr, false, true},
        {"no item, a good item inserted", true, nullptr, key, true, false},
        {"no item, an unfit item inserted", true, nullptr, rusty, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        condition->m_ItemBox = RefTo<CItemBox>(c.box ? lock : nullptr);
        condition->m_Item = RefTo<CItem>(c.item);
        // The field is written directly, so any item can be placed without going through the
        // insert action. It is also set in the first row, where the key is in the lock and the
        // answer is false only because the condition has no box.
        lock->m_InsertedItem = RefTo<CItem>(c.inserted);
        condition->SetReversed(false);
        EXPECT_EQ(condition->Check(), c.answer);
        condition->SetReversed(true);
        EXPECT_EQ(condition->Check(), c.reversedAnswer);
        // ProbeTest stays false in every row, including those where Check passes.
        EXPECT_FALSE(condition->ProbeTest());
    }
}

// Each row loads the map afresh, so an item taken by the box in the first row cannot affect the
// later ones. The rejected apple must leave the box empty as well as make Fire return false.
TEST_F(ItemRoomTest, TheInsertActionReportsWhetherTheBoxTookTheItem)
{
    struct Case {
        const char* name;
        std::string item;
        std::string box;
        bool result;
        const char* inserted;
    } cases[] = {
        {"a fitting item", Guid(kLogicMap, 2), Guid(kLogicMap, 5), true, "Key"},
        {"an item of another pattern", Guid(kLogicMap, 7), Guid(kLogicMap, 5), false, "-"},
        {"no item", "", Guid(kLogicMap, 5), false, "-"},
        {"no box", Guid(kLogicMap, 2), "", false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(KeyAndLock() + Object("Apple", "CItem", Guid(kLogicMap, 7), Property("Item name", "Apple")) +
             Object("Logic", "CHierarchyObject", Guid(kLogicMap, 20), "",
                    Object("Insert", "CInsertItemToBox", Guid(kLogicMap, 21),
                           Property("Item", c.item) + Property("ItemBox", c.box))));
        auto insert = Find<CInsertItemToBox>("Logic.Insert");
        auto lock = Find<CItemBox>("Lock");
        ASSERT_TRUE(insert && lock);
        EXPECT_EQ(insert->Fire(), c.result);
        std::shared_ptr<CItem> inserted = lock->GetInsertedItem();
        // The name compared is that of the map object, "Key", not its item name "Key_Gold"; a dash
        // stands for an empty box.
        EXPECT_EQ(inserted ? inserted->GetName() : std::string("-"), c.inserted);
    }
}

TEST_F(ItemRoomTest, TheReferenceOnlyActionNeverActs)
{
    Load(KeyAndLock() + Object("Logic", "CHierarchyObject", Guid(kLogicMap, 20), "",
                               Object("Destroy", "CDestroyZullObjectAction", Guid(kLogicMap, 21),
                                      Property("Target", Guid(kLogicMap, 2)))));
    auto action = Find<CDestroyZullObjectAction>("Logic.Destroy");
    ASSERT_TRUE(action);
    EXPECT_FALSE(action->Fire());
    // The target still resolves, so the false result does not come from a missing reference, and
    // the key has not been removed.
    EXPECT_TRUE(action->m_Target.Lock());
    EXPECT_TRUE(Find<CItem>("Key"));
}
