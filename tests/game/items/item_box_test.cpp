// Item boxes: the name patterns, inserting with its events and refusals, giving back and swapping through
// the hand, the display panel and its visibility, older files' list names, and a map of the room's classes
// through XML and binary with the item states kept.
#include "item_fixture.h"

#include "../scene/scene_fixture.h"
#include "core/zull.h"
#include "game/items/item.h"
#include "game/items/item_box.h"
#include "game/items/item_object.h"
#include "input/cursor.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <regex>

using namespace Tovik;
using ItemTest::ItemRoomTest;
using SceneTest::LogAction;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace {

using BoxLog = std::vector<std::string>;

// A lock at (300, 300) of 60 x 60 for keys, solved by the gold key, with a log action under each event list.
std::string LockBox(const std::string& properties = "")
{
    // Key_Gold fits both patterns, Key_Iron only the wider "Key", and Stone neither, so the item's
    // name alone decides which event lists a test should see. The log actions take identifiers 31
    // to 37, and anything loaded beside the lock needs other numbers.
    return Object(
        "Lock", "CItemBox", Guid(70, 30),
        Property("Item Pattern Name", "Key") + Property("Good Item Pattern Name", "Key_Gold") +
            Property("Position", "300:300") + Property("Width", "60") + Property("Height", "60") + properties,
        LogAction("Good Item Inserted_log", Guid(70, 31)) + LogAction("Good Item Removed_log", Guid(70, 32)) +
            LogAction("OnCloseUp_log", Guid(70, 33)) + LogAction("Item Inserted_log", Guid(70, 34)) +
            LogAction("Item Removed_log", Guid(70, 35)) + LogAction("Unfit Item Clicked_log", Guid(70, 36)) +
            LogAction("Item Returned_log", Guid(70, 37)));
}

// The name is also what the box's patterns are compared with, so renaming an item can change a
// test's result. The number must be unique within the map; the fixture's root already uses 1.
std::string BoxItem(const std::string& name, int n, const std::string& properties = "")
{
    return Object(name, "CItem", Guid(70, n), properties);
}

// The XML text without its object identifiers, which every load into a fresh map gives anew.
std::string BoxXmlWithoutGuids(std::string text)
{
    // The search goes on from the same position, because the erased text closes up and the next
    // attribute may begin right there. The marker is 7 characters long, so at + 7 is the first
    // character of the value. Without a closing quote the rest of the text is erased, which ends
    // the loop.
    for (size_t at = text.find(" GUID=\""); at != std::string::npos; at = text.find(" GUID=\"", at)) {
        const size_t end = text.find('"', at + 7);
        text.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    }
    // Reference values are keys too: eleven numbers joined by colons.
    static const std::regex key("-?[0-9]+(:[0-9]+){10}");
    // Ten repeats after the first number are needed, so a position such as 300:300 or a colour of
    // four numbers stays in the text and is still compared. Only the presence of a reference
    // survives, not its target.
    return std::regex_replace(text, key, "#");
}

} // namespace

// "Ke" fits "Key" because two characters are compared, while "Kex" differs in the third. An empty
// string on either side would leave nothing to compare and so fit everything; the cases demand a
// refusal instead. Case matters.
TEST_F(ItemRoomTest, NamePatternsCompareOverTheShorterLength)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"Key", "Key", true}, {"Key", "Key_Gold", true}, {"Key", "Ke", true},   {"Key", "Kex", false},
        {"", "Key", false},   {"Key", "", false},        {"key", "Key", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " / " << c.name);
        EXPECT_EQ(CItemBox::MatchesNamePattern(c.pattern, c.name), c.matches);
    }
}

// Each case loads a fresh map, so the box starts empty. The cases cover both ways to fit, the
// pattern and the list, and separate an unfit item, which logs a refusal, from a multiple-instance
// item, which logs nothing.
TEST_F(ItemRoomTest, InsertingFitsByPatternOrListAndRunsTheGoodEventFirst)
{
    struct Case {
        const char* item;
        const char* type;
        bool listed;
        bool inserted;
        BoxLog log;
    } cases[] = {
        {"Key_Gold", "0", false, true, {"Good Item Inserted_log", "Item Inserted_log"}},
        {"Key_Iron", "0", false, true, {"Item Inserted_log"}},
        {"Stone", "0", false, false, {"Unfit Item Clicked_log"}},
        {"Stone", "0", true, true, {"Item Inserted_log"}},
        // A multiple-instance item is never inserted, not even a matching one, and silently.
        {"Key_Gold", "2", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.type << " " << c.listed);
        // Identifier 2 belongs to the item itself, so the listed case lets Stone in although its
        // name fits no pattern.
        Load(BoxItem(c.item, 2, Property("Type", c.type)) +
             LockBox(c.listed ? Property("Insertable Items", Guid(70, 2)) : ""));
        auto box = Find<CItemBox>("Lock");
        auto item = Find<CItem>(c.item);
        ASSERT_TRUE(box && item);
        TakeLog();
        EXPECT_EQ(box->DoInsertItem(item), c.inserted);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(box->GetInsertedItem() == item, c.inserted);
        if (c.inserted) {
            EXPECT_EQ(item->GetOwnerSlotObject(), box);
            // The recording inventory clears the collectable flag in ReleaseToItemBox, so this
            // check also depends on the box having made that call.
            EXPECT_FALSE(item->IsCollectable());
            // The hand is empty, so no drop may be recorded. The recorder is not emptied between
            // cases, which means the refused Stone before the listed one must not have left a call
            // either.
            EXPECT_EQ(inventory->Take(), BoxLog{"release to box " + std::string(c.item)});
        }
    }
}

// The key lies in the hand here, so the release to the box is followed by an immediate drop.
// Second Lock would fit the key by its pattern, yet it must refuse it while the first lock holds
// it.
TEST_F(ItemRoomTest, AnItemInHandIsPutDownAndAnotherBoxKeepsItsItem)
{
    Load(BoxItem("Key_Gold", 2) + LockBox() +
         Object("Second Lock", "CItemBox", Guid(70, 40), Property("Item Pattern Name", "Key")));
    auto key = Find<CItem>("Key_Gold");
    auto lock = Find<CItemBox>("Lock");
    auto second = Find<CItemBox>("Second Lock");
    ASSERT_TRUE(key && lock && second);
    inventory->hand = key;
    ASSERT_TRUE(lock->DoInsertItem(key));
    EXPECT_EQ(inventory->Take(), (BoxLog{"release to box Key_Gold", "drop now"}));
    EXPECT_EQ(second->FindOtherBoxHolding(key), lock);
    EXPECT_FALSE(second->DoInsertItem(key));
    EXPECT_FALSE(second->GetInsertedItem());
    EXPECT_EQ(lock->GetInsertedItem(), key);
}

// The lock is loaded before Shelf and Vase, so it can be the last child only if the insertion
// moved it there.
TEST_F(ItemRoomTest, AutoMoveOnTopPutsTheBoxLastAmongItsSiblings)
{
    Load(BoxItem("Key_Gold", 2) + LockBox(Property("Auto Move On Top", "1")) +
         Object("Shelf", "CPanel", Guid(70, 41), "") + Object("Vase", "CPanel", Guid(70, 42), ""));
    auto box = Find<CItemBox>("Lock");
    ASSERT_TRUE(box->DoInsertItem(Find<CItem>("Key_Gold")));
    auto parent = box->GetParentObject();
    EXPECT_EQ(parent->GetChild(parent->GetChildCount() - 1), box);
}

// Giving back goes through HoldStaticItem, which the recording inventory refuses when the hand is
// busy or the item is collectable. Item Removed_log goes with the item really leaving; the good
// list alone does not show that.
TEST_F(ItemRoomTest, ClickingTheBoxGivesAStaticItemBackIntoAnEmptyHandOnly)
{
    struct Case {
        const char* label;
        const char* item;
        bool collectable;
        bool handBusy;
        bool givenBack;
        BoxLog log;
    } cases[] = {
        {"static good item, empty hand",
         "Key_Gold",
         false,
         false,
         true,
         {"Good Item Removed_log", "Item Removed_log"}},
        {"static item, empty hand", "Key_Iron", false, false, true, {"Item Removed_log"}},
        {"static item, busy hand", "Key_Iron", false, true, false, {}},
        {"collectable good item stays", "Key_Gold", true, false, false, {"Good Item Removed_log"}},
        {"collectable item stays", "Key_Iron", true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Load(BoxItem(c.item, 2) + BoxItem("Other", 3, Property("Collectable", "0")) + LockBox());
        auto box = Find<CItemBox>("Lock");
        auto item = Find<CItem>(c.item);
        ASSERT_TRUE(box && item);
        ASSERT_TRUE(box->DoInsertItem(item));
        // The insertion has already cleared this flag through the inventory, so the case's value
        // has to be set afterwards or the collectable rows would test static items.
        item->m_Collectable = c.collectable;
        // The hand is filled directly, without HoldStaticItem, so no call is recorded and the
        // item's state stays as it was.
        inventory->hand = c.handBusy ? Find<CItem>("Other") : nullptr;
        TakeLog();
        box->UseObject(nullptr);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(box->GetInsertedItem() == nullptr, c.givenBack);
        // Both ends are checked: an item given back leaves the box and lies in the hand, and a
        // refused one must not end up in both or neither.
        EXPECT_EQ(inventory->hand == item, c.givenBack);
    }

    // An empty box runs its close-up list.
    Load(LockBox());
    Find<CItemBox>("Lock")->UseObject(nullptr);
    EXPECT_EQ(TakeLog(), BoxLog{"OnCloseUp_log"});
}

TEST_F(ItemRoomTest, UsingItemsOnTheBoxInsertsSwapsOrRefuses)
{
    // Iron Spot refers to identifier 4, which is Key_Brass and not Key_Iron. This gives the brass
    // key a place in the scene that the iron key can take over in the swap.
    Load(BoxItem("Key_Iron", 2, Property("Collectable", "0")) + BoxItem("Key_Gold", 3) +
         BoxItem("Key_Brass", 4, Property("Collectable", "0")) + BoxItem("Stone", 5) +
         Object("Iron Spot", "CItemObject", Guid(70, 6), Property("Item reference", Guid(70, 4))) +
         LockBox());
    auto box = Find<CItemBox>("Lock");
    auto iron = Find<CItem>("Key_Iron");
    auto gold = Find<CItem>("Key_Gold");
    auto brass = Find<CItem>("Key_Brass");
    ASSERT_TRUE(box && iron && gold && brass);

    box->UseOnObject(Find<CItem>("Stone"));
    EXPECT_EQ(TakeLog(), BoxLog{"Unfit Item Clicked_log"});
    // Offering nothing must be harmless and must not count as an unfit item.
    box->UseOnObject(nullptr);
    EXPECT_TRUE(TakeLog().empty());

    // A static item goes into the empty box.
    box->UseOnObject(iron);
    EXPECT_EQ(box->GetInsertedItem(), iron);
    TakeLog();
    // A collectable item on a box that holds one changes nothing.
    box->UseOnObject(gold);
    EXPECT_EQ(box->GetInsertedItem(), iron);
    EXPECT_TRUE(TakeLog().empty());

    // A static item that is not in the hand does not swap.
    inventory->Take();
    box->UseOnObject(brass);
    EXPECT_EQ(box->GetInsertedItem(), iron);
    // ReleaseStaticItem is asked and returns false because the brass key is not in the hand. The
    // swap has to stop there, before the iron key is taken out.
    EXPECT_EQ(inventory->Take(), BoxLog{"release Key_Brass"});

    // The static item in the hand swaps with the one inside, which takes the offered item's place.
    inventory->hand = brass;
    // HoldStaticItem would set this state; since the hand was filled directly, the test sets it
    // too.
    brass->SetObjectState(CItem::kStateInHand);
    box->UseOnObject(brass);
    EXPECT_EQ(box->GetInsertedItem(), brass);
    // The brass key has to leave the hand before the iron one enters, since HoldStaticItem refuses
    // a busy hand.
    EXPECT_EQ(inventory->hand, iron);
    EXPECT_EQ(iron->GetOwnerSlotObject(), Find<CHierarchyObject2D>("Iron Spot"));
    EXPECT_EQ(brass->GetOwnerSlotObject(), box);
    // Neither key fits "Key_Gold", as both differ from it at the fifth character, so the good
    // lists stay silent. Removal is logged before insertion.
    EXPECT_EQ(TakeLog(), (BoxLog{"Item Removed_log", "Item Inserted_log"}));
}

// AcceptsItemUse asks about the item in the hand, so the hand is changed step by step: empty, a
// key that merely fits, then the good one.
TEST_F(ItemRoomTest, TheBoxAcceptsTheGoodItemInHandUntilItHoldsOne)
{
    Load(BoxItem("Key_Gold", 2) + BoxItem("Key_Iron", 3) + LockBox());
    auto box = Find<CItemBox>("Lock");
    auto gold = Find<CItem>("Key_Gold");
    ASSERT_TRUE(box && gold);
    EXPECT_FALSE(box->AcceptsItemUse());
    inventory->hand = Find<CItem>("Key_Iron");
    EXPECT_FALSE(box->AcceptsItemUse());
    inventory->hand = gold;
    EXPECT_TRUE(box->AcceptsItemUse());
    // Holding another item, the box takes no collectable item, the good one neither.
    auto iron = Find<CItem>("Key_Iron");
    iron->m_Collectable = false;
    ASSERT_TRUE(box->DoInsertItem(iron));
    EXPECT_FALSE(box->AcceptsItemUse());
    box->UseOnObject(gold);
    EXPECT_EQ(box->GetInsertedItem(), iron);
    // Clearing the reference directly empties the box without its removal events, making room for
    // the gold key.
    box->m_InsertedItem.Reset();
    ASSERT_TRUE(box->DoInsertItem(gold));
    // Inserting an item from the hand puts it down, so it is placed there again. With an empty
    // hand the next check would fail to show that the full box is the reason.
    inventory->hand = gold;
    EXPECT_FALSE(box->AcceptsItemUse());
    EXPECT_TRUE(box->HoldsGoodItem());
    // With no current inventory there is no hand to ask, and the answer must be a plain false.
    SetItemInventory(nullptr);
    EXPECT_FALSE(box->AcceptsItemUse());
}

TEST_F(ItemRoomTest, TheDisplayPanelIsMadeOnceAndFollowsTheItemInFlight)
{
    Load(BoxItem("Key_Gold", 2, Property("Color", "1:0.5:1:1")) + LockBox(Property("Color", "0.5:1:1:1")));
    auto box = Find<CItemBox>("Lock");
    ASSERT_TRUE(box);
    auto panel = box->GetDisplayPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetName(), "__Box_Display_Panel");
    EXPECT_EQ(panel->GetParentObject(), box);
    EXPECT_FLOAT_EQ(panel->GetWidth(), 60.0f);
    // Minus half of the 60 x 60 size, which centres the panel on the box's own position.
    EXPECT_EQ(panel->GetPosition(), (vec2{-30.0f, -30.0f}));
    EXPECT_TRUE(panel->GetNoInput());

    auto key = Find<CItem>("Key_Gold");
    key->m_ItemBoxIconImage = "gold_box.png";
    ASSERT_TRUE(box->DoInsertItem(key));
    EXPECT_EQ(panel->GetTextureName(), "gold_box.png");
    // The item's and the box's colours are multiplied channel by channel: 1 x 0.5, 0.5 x 1, 1 x 1
    // and 1 x 1 give 0.5, 0.5, 1, 1.
    EXPECT_EQ(panel->GetColor(), (color{0.5f, 0.5f, 1.0f, 1.0f}));
    EXPECT_TRUE(panel->IsVisible());
    key->OnFlightStart();
    // The flight calls are made on the item alone; the box's next Update is what brings the
    // panel's visibility in line.
    box->Update(0.016f);
    EXPECT_FALSE(panel->IsVisible());
    key->OnFlightEnd();
    box->Update(0.016f);
    EXPECT_TRUE(panel->IsVisible());

    // Saved and loaded again, the box keeps its panel and makes no second one.
    auto copy = SceneTest::CopyThroughBinary(map);
    map->Shutdown();
    map = copy;
    // The earlier pointers belong to the map that was shut down, so the box must be looked up
    // again in the copy.
    box = Find<CItemBox>("Lock");
    ASSERT_TRUE(box && box->GetDisplayPanel());
    int panels = 0;
    for (unsigned i = 0; i < box->GetChildCount(); ++i)
        panels += box->GetChild(i)->GetName() == "__Box_Display_Panel";
    EXPECT_EQ(panels, 1);
}

TEST_F(ItemRoomTest, AnOlderFilesNumberedListNamesFillTheList)
{
    // Niche sets no pattern, so its items have to come from the list. Names 8 and 9 both refer to
    // Shell, and the list must still end with two entries.
    Load(BoxItem("Stone", 2) + BoxItem("Shell", 3) +
         Object("Niche", "CItemBox", Guid(70, 30),
                Property("Insertable Item 3", Guid(70, 2)) + Property("Insertable Item 8", Guid(70, 3)) +
                    Property("Insertable Item 9", Guid(70, 3))));
    auto box = Find<CItemBox>("Niche");
    ASSERT_TRUE(box);
    ASSERT_EQ(box->m_InsertableItems.size(), 2u);
    EXPECT_TRUE(box->CanInsertItem(Find<CItem>("Stone")));
    EXPECT_TRUE(box->CanInsertItem(Find<CItem>("Shell")));
}

TEST_F(ItemRoomTest, AMapOfItemsObjectsAndBoxesLoadsFromXmlAndBinaryAndSavesBackWithTheStates)
{
    const std::string body =
        BoxItem("Lost", 2, Property("Object state", "-1")) + BoxItem("Lying", 3, Property("Type", "1")) +
        BoxItem("Carried", 4, Property("Object state", "1") + Property("instances Collected", "2")) +
        BoxItem("Held", 5, Property("Object state", "2") + Property("Collectable", "0")) +
        Object("Lying Spot", "CItemObject", Guid(70, 6),
               Property("Item reference", Guid(70, 3)) + Property("Flight item texture", "fly.png") +
                   Property("Pick Up Hint", "hint"),
               LogAction("OnPickup_log", Guid(70, 7))) +
        LockBox(Property("Insertable Items", Guid(70, 3)));
    Load(body);
    auto box = Find<CItemBox>("Lock");
    ASSERT_TRUE(box);
    // Setting the reference directly skips the insertion, so Held keeps the state 2 it was loaded
    // with and no event list runs.
    box->m_InsertedItem = reference_ptr<CItem>(Find<CItem>("Held"));
    const std::string saved = BoxXmlWithoutGuids(SceneTest::SaveMapXml(map));

    auto copy = SceneTest::CopyThroughBinary(map);
    ASSERT_TRUE(copy);
    map->Shutdown();
    map = copy;
    EXPECT_EQ(BoxXmlWithoutGuids(SceneTest::SaveMapXml(map)), saved);
    // Lying has no state in its XML and must come out as 0; the other three were given theirs.
    struct Case {
        const char* item;
        int state;
    } cases[] = {{"Lost", -1}, {"Lying", 0}, {"Carried", 1}, {"Held", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        auto item = Find<CItem>(c.item);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetObjectState(), c.state);
    }
    EXPECT_EQ(Find<CItem>("Carried")->GetCollectedCount(), 2);
    // The compared texts have their references blanked, so only these lookups prove that the links
    // lead to the right objects after the copy.
    EXPECT_EQ(Find<CItemBox>("Lock")->GetInsertedItem(), Find<CItem>("Held"));
    EXPECT_EQ(Find<CItemObject>("Lying Spot")->GetItem(), Find<CItem>("Lying"));
}

// The cursor layers of scene item objects (9) and boxes (7), with the engine's own cursor.
class ItemCursorTest : public ItemRoomTest {
protected:
    void SetUp() override
    {
        ItemRoomTest::SetUp();
        engine.Start();
    }
    void TearDown() override
    {
        // The map is shut down while the engine still runs, the reverse of the order in SetUp.
        ItemRoomTest::TearDown();
        engine.Stop();
    }
    // An entry whose priority differs from the asked layer counts as no cursor and gives an empty
    // name.
    std::string Layer(int32_t layer) const
    {
        const CursorImageDesc entry = GetEngine()->GetCursor()->GetEntry(layer);
        return entry.priority == layer ? entry.name : std::string();
    }
    TovikTest::TestEngine engine;
};

TEST_F(ItemCursorTest, HoverCursorsOfObjectsAndBoxes)
{
    Load(BoxItem("Key_Gold", 2) + LockBox() +
         Object("Key Spot", "CItemObject", Guid(70, 50),
                Property("Item reference", Guid(70, 2)) + Property("No Input", "1")));
    auto spot = Find<CItemObject>("Key Spot");
    auto box = Find<CItemBox>("Lock");
    ASSERT_TRUE(spot && box);
    // An inactive object sets nothing on entry, and leaving always clears its layer.
    spot->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(Layer(CItemObject::kCursorLayer), "");
    spot->SetNoInput(false);
    spot->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(Layer(CItemObject::kCursorLayer), "Pick Up");
    spot->HandleMouseLeave(nullptr, nullptr);
    EXPECT_EQ(Layer(CItemObject::kCursorLayer), "");

    box->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(Layer(CItemBox::kCursorLayer), "Close Up");
    box->InsertItem(Find<CItem>("Key_Gold"));
    box->UseOnObject(nullptr);
    // Neither the insertion nor the empty use refreshes the cursor. It turns to "Hand" only when
    // UpdateCursor sees a static item that the empty hand could take.
    EXPECT_EQ(Layer(CItemBox::kCursorLayer), "Close Up");
    box->UpdateCursor();
    EXPECT_EQ(Layer(CItemBox::kCursorLayer), "Hand");
    box->HandleMouseLeave(nullptr, nullptr);
    EXPECT_EQ(Layer(CItemBox::kCursorLayer), "");
}
