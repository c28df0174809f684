// The item actions and conditions on a real inventory bar: the hand conditions and their hint-probe
// answers, the use-item action run from a scene element's item-use list and probed by the inventory's
// item-use check, taking an item away, dropping the item in the hand, and the bar's block, freeze and
// auto-hiding actions.
#include "../scene/scene_fixture.h"

#include "game/items/inventory.h"
#include "game/items/inventory_actions.h"
#include "game/items/inventory_slot.h"
#include "game/items/item.h"
#include "game/items/item_actions.h"
#include "game/items/item_conditions.h"
#include "game/scene/active_element.h"
#include "hierarchy/hierarchy.h"
#include "reflection/cast.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

using namespace Tovik;
using SceneTest::LogAction;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

using HandLog = std::vector<std::string>;

// The first half of the ids in this map. A reference property holds the same Guid pair as its
// object, so Guid(kHandMap, 10) under "Item" or "Target" means the key. ShedMap takes 1 to 6, 9 to
// 11 and 20 to 22; objects passed in as extra need other numbers. No object has 99, which the
// destroy test uses as a target that cannot be found.
constexpr int kHandMap = 73;

// A bar at 0:768 that slides open to 0:668 in two seconds, with two slots holding the rusty key and a gem,
// and a shed door whose item-use list uses the key.
std::string ShedMap(const std::string& useProperties, const std::string& barProperties = "",
                    const std::string& extra = "")
{
    // The properties both slots share; position and item are set per slot below.
    const std::string slot = Property("Width", "80") + Property("Height", "80") + Property("Pivot", "40:40");
    // The link between slot and item is written from both sides: the slot names its "Item" and the
    // item names its "Owner Slot", so change the two together. With "Object state" 1 the tests
    // find both items as kStateInInventory straight after loading. The useProperties text ends up
    // on the door's use action, barProperties on the inventory, and extra becomes siblings of the
    // bar, which is why paths such as "Checks.Picked" start at the top.
    return Map(Object(
        "Shed", "CHierarchyRoot", Guid(kHandMap, 1), "",
        Object(
            "Bar", "CInventory", Guid(kHandMap, 2),
            Property("Position", "0:768") + Property("Width", "500") + Property("Height", "100") +
                Property("Slots panel", Guid(kHandMap, 4)) + barProperties,
            Object("Open Behavior", "CHierarchyObject", Guid(kHandMap, 3), "",
                   Object("Move", "CInvOpenBehaviorMove", Guid(kHandMap, 9),
                          Property("Time", "2") + Property("Start", "0:768") + Property("End", "0:668") +
                              Property("Linear", "1"))) +
                Object("Panel", "CPanel", Guid(kHandMap, 4),
                       Property("Position", "10:10") + Property("Width", "410") + Property("Height", "90"),
                       Object("SlotA", "CInventorySlot", Guid(kHandMap, 5),
                              Property("Position", "40:40") + Property("Item", Guid(kHandMap, 10)) + slot) +
                           Object("SlotB", "CInventorySlot", Guid(kHandMap, 6),
                                  Property("Position", "120:40") + Property("Item", Guid(kHandMap, 11)) +
                                      slot))) +
            Object("Key", "CItem", Guid(kHandMap, 10),
                   Property("Item name", "Key_Rusty") + Property("Owner Slot", Guid(kHandMap, 5)) +
                       Property("Object state", "1") + Property("instances Collected", "1")) +
            Object("Gem", "CItem", Guid(kHandMap, 11),
                   Property("Item name", "Gem") + Property("Owner Slot", Guid(kHandMap, 6)) +
                       Property("Object state", "1") + Property("instances Collected", "1")) +
            Object("Door", "CActiveElement", Guid(kHandMap, 20),
                   Property("Position", "300:300") + Property("Width", "100") + Property("Height", "200"),
                   Object("OnUseItem_key", "CUseItemAction", Guid(kHandMap, 21),
                          Property("Target", Guid(kHandMap, 10)) + useProperties,
                          LogAction("Actions_opened", Guid(kHandMap, 22)))) +
            extra));
}

// Loads a shed map and keeps shared pointers to the objects the tests touch most. A test that
// deletes the bar must also reset the bar member before it expects the inventory instance to be
// gone.
class ItemHandLogicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        // The log is shared by the tests of the process, so entries left by an earlier one are
        // dropped first.
        SceneTest::EventLog().clear();
    }
    // The map may still be null here, when SetUp or the loading failed, hence the check. Shutdown
    // comes before the pointer is released.
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        map.reset();
    }
    // Can be called several times in one test, as the loop over the use-item cases does: the
    // previous map is shut down before the next one is read, and the members are then pointed at
    // the new objects.
    void Load(const std::string& text)
    {
        if (map)
            map->Shutdown();
        map = SceneTest::LoadMapXml(text);
        ASSERT_TRUE(map);
        map->Activate();
        // A frame of zero length gives the map its first update without moving any animation, so
        // the seconds counted in the tests start from 0.
        map->Update(0.0);
        bar = CastByClass<CInventory>(map->FindObjectByPath("Bar"));
        key = Find<CItem>("Key");
        gem = Find<CItem>("Gem");
        door = Find<CActiveElement>("Door");
        ASSERT_TRUE(bar && key && gem && door);
        // The conditions and bar actions name no inventory in their properties; they depend on
        // this instance. The check makes sure it is the bar just loaded and not one from a
        // previous map.
        ASSERT_EQ(CInventory::GetInstance(), bar);
    }
    // The path starts below the root object: "Door.OnUseItem_key" is the action inside the door,
    // without a leading "Shed".
    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        return CastByClass<T>(map->FindObjectByPath(path));
    }
    // Copies the log and empties it, so a later check sees just the entries written since this
    // call.
    HandLog TakeLog()
    {
        HandLog log = SceneTest::EventLog();
        SceneTest::EventLog().clear();
        return log;
    }

    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CInventory> bar;
    std::shared_ptr<CItem> key;
    std::shared_ptr<CItem> gem;
    std::shared_ptr<CActiveElement> door;
};

// A condition object of the class under the map's "Checks" object, with the given properties.
std::string Check(const std::string& name, const std::string& cls, int n, const std::string& properties)
{
    // The object gets no children; n must be an id the map does not use yet.
    return Object(name, cls, Guid(kHandMap, n), properties);
}

} // namespace

TEST_F(ItemHandLogicTest, ThePickedConditionFollowsTheHandAndAnswersTheProbeByItsFlags)
{
    // "Picked" is tied to the key, while "Completed" has no item set and therefore asks about
    // whatever is in the hand.
    Load(ShedMap("", "",
                 Object("Checks", "CHierarchyObject", Guid(kHandMap, 30), "",
                        Check("Picked", "CItemPickedCondition", 31, Property("Item", Guid(kHandMap, 10))) +
                            Check("Completed", "CItemIsCompletedCondition", 32, ""))));
    auto picked = Find<CItemPickedCondition>("Checks.Picked");
    auto completed = Find<CItemIsCompletedCondition>("Checks.Completed");
    ASSERT_TRUE(picked && completed);

    // The expected answers are those of the conditions without reversal; the reversed ones are
    // worked out from them in the loop.
    struct Step {
        const char* name;
        std::shared_ptr<CItem> hand;
        bool picked;
        bool completed;
    };
    // The order matters a little: the gem is selected while the key is still in hand, so the last
    // step also covers one item replacing another without a drop in between.
    const Step steps[] = {
        {"empty hand", nullptr, false, false},
        {"the key in hand", key, true, true},
        {"another item in hand", gem, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The empty hand is reached by a drop and not by selecting null. In the first step there
        // is nothing to drop, and the hand simply stays empty.
        if (s.hand)
            bar->SelectItem(s.hand);
        else
            bar->DropSelected(true);
        ASSERT_EQ(bar->GetSelectedItem(), s.hand);
        // The conditions are the same objects in each round and the previous round left them
        // reversed, so both are set back first.
        picked->SetReversed(false);
        completed->SetReversed(false);
        EXPECT_EQ(picked->Check(), s.picked);
        EXPECT_EQ(completed->Check(), s.completed);
        // The probe answer does not look at the hand.
        EXPECT_TRUE(picked->ProbeTest());
        // Reversal turns the picked check around: with the gem in hand it goes from false to true.
        // The probe answer becomes false in all three steps, since it follows the flag and not the
        // hand. For the completeness check the empty hand gives false both ways, so there reversal
        // is not a plain negation.
        picked->SetReversed(true);
        completed->SetReversed(true);
        EXPECT_EQ(picked->Check(), !s.picked);
        EXPECT_FALSE(picked->ProbeTest());
        // Without a target and with an empty hand the completeness question cannot be asked.
        EXPECT_EQ(completed->Check(), s.hand ? !s.completed : false);
    }
    // The two remaining reasons for a negative probe are tried one at a time: first the bad-item
    // flag with the item still set, then a missing item with the flag cleared again.
    picked->SetReversed(false);
    picked->m_IsBadItemCondition = true;
    EXPECT_FALSE(picked->ProbeTest());
    picked->m_Item = reference_ptr<CItem>();
    picked->m_IsBadItemCondition = false;
    EXPECT_FALSE(picked->ProbeTest());
}

TEST_F(ItemHandLogicTest, WithoutAnInventoryTheHandConditionsNeverPass)
{
    Load(ShedMap("", "",
                 Object("Checks", "CHierarchyObject", Guid(kHandMap, 30), "",
                        Check("Picked", "CItemPickedCondition", 31, Property("Item", Guid(kHandMap, 10))) +
                            Check("Completed", "CItemIsCompletedCondition", 32, ""))));
    auto picked = Find<CItemPickedCondition>("Checks.Picked");
    auto completed = Find<CItemIsCompletedCondition>("Checks.Completed");
    ASSERT_TRUE(picked && completed);
    // The key goes into the hand first, so a picked condition would pass if the bar were still
    // there.
    bar->SelectItem(key);
    // Deleting removes the bar from the map, and the reset drops the reference the fixture holds;
    // the assertion after it confirms that no instance is left.
    map->DeleteObject(bar);
    bar.reset();
    ASSERT_FALSE(CInventory::GetInstance());
    // Both directions are tried because a missing inventory must give false even when reversed,
    // not the negation of false.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        picked->SetReversed(reversed);
        completed->SetReversed(reversed);
        EXPECT_FALSE(picked->Check());
        EXPECT_FALSE(completed->Check());
    }
}

TEST_F(ItemHandLogicTest, TheUseItemActionConsumesReturnsOrKeepsTheItemByItsActionValue)
{
    // The "Action" values are strings because they are pasted into the map text. 0 uses the key
    // up, 1 puts it back into the inventory and 2 leaves it in the hand.
    const struct {
        const char* name;
        const char* action;
        int32_t keyState;
        bool keyInHand;
    } cases[] = {
        {"removed", "0", CItem::kStateUsedUp, false},
        {"dropped back", "1", CItem::kStateInInventory, false},
        {"left in hand", "2", CItem::kStateInHand, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh map: the run before it may have used up the key and has switched
        // off the door's input.
        Load(ShedMap(Property("Action", c.action) + Property("Deactivate Owner", "1")));
        bar->SelectItem(key);
        ASSERT_EQ(bar->GetSelectedItem(), key);
        auto use = Find<CUseItemAction>("Door.OnUseItem_key");
        ASSERT_TRUE(use);
        // The action resolves its "Target" guid to the same object as the fixture's key, so the
        // later checks on the key speak about the right item.
        EXPECT_EQ(use->GetTargetItem(), key);
        // The door's item-use list, as the player's use of the key runs it.
        EXPECT_TRUE(door->FireEvent("OnUseItem"));
        // The entry comes from the logging child of the use action. Taking the log also empties it
        // for the next case.
        EXPECT_EQ(TakeLog(), HandLog{"Actions_opened"});
        EXPECT_EQ(bar->GetSelectedItem() == key, c.keyInHand);
        EXPECT_EQ(key->GetObjectState(), c.keyState);
        // "Deactivate Owner" takes effect with all three action values, whatever happens to the
        // key.
        EXPECT_TRUE(door->GetNoInput());
    }
}

TEST_F(ItemHandLogicTest, TheUseItemActionActsOnlyWithItsItemInHand)
{
    Load(ShedMap(Property("Action", "0") + Property("Deactivate Owner", "1")));
    auto use = Find<CUseItemAction>("Door.OnUseItem_key");
    ASSERT_TRUE(use);
    // The first try has an empty hand, the second the wrong item. The log is read once after both,
    // so neither may have run the child actions.
    EXPECT_FALSE(use->Fire());
    bar->SelectItem(gem);
    EXPECT_FALSE(use->Fire());
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(bar->GetSelectedItem(), gem);
    EXPECT_EQ(gem->GetObjectState(), CItem::kStateInHand);
    // The map sets "Deactivate Owner", so a door that still takes input shows that the action
    // stopped before this step too.
    EXPECT_FALSE(door->GetNoInput());
}

TEST_F(ItemHandLogicTest, TheItemUseCheckProbesTheUseActionWithoutConsumingTheItem)
{
    Load(ShedMap(Property("Action", "0") + Property("Deactivate Owner", "1")));
    bar->SelectItem(key);
    // The use action is set to consume the key and deactivate the door. A real use would therefore
    // change the hand, the key's state and the door's input, and the checks below find none of
    // these changed.
    EXPECT_TRUE(CInventory::CheckItemUse(door, key));
    // The check must leave the probe mode switched off, as the mode is global and not part of the
    // call.
    EXPECT_FALSE(IsHintProbeMode());
    // The probe hit at the probe test: "Actions" were not run, and nothing was used up.
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(bar->GetSelectedItem(), key);
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInHand);
    EXPECT_FALSE(door->GetNoInput());

    // The gem is in hand and is also the item asked about; the answer is false because the door's
    // list wants the key.
    bar->SelectItem(gem);
    EXPECT_FALSE(CInventory::CheckItemUse(door, gem));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ItemHandLogicTest, TheProbeStepsOfTheUseActionRunItsListAndLeaveTheItem)
{
    Load(ShedMap(Property("Action", "0")));
    auto use = Find<CUseItemAction>("Door.OnUseItem_key");
    ASSERT_TRUE(use);
    bar->SelectItem(key);
    // Unlike the inventory's check above, this step does run the child actions, so the log gets
    // its entry. The item step is left out: with "Action" 0 a real run would have used the key up.
    EXPECT_TRUE(use->ProbeExecute());
    EXPECT_EQ(TakeLog(), HandLog{"Actions_opened"});
    EXPECT_EQ(bar->GetSelectedItem(), key);
    bar->SelectItem(gem);
    // With the wrong item both probe steps refuse, and the list inside is not run.
    EXPECT_FALSE(use->ProbeExecute());
    EXPECT_FALSE(use->ProbeTest());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ItemHandLogicTest, TheDestroyAndDropActionsTakeTheirItemOrTheOneInHand)
{
    // The targets come in three kinds: one that exists, one whose id 99 belongs to no object, and
    // one that is not set. An unset target means the item in hand, whereas a set target that
    // cannot be found must not fall back to it.
    const std::string actions = Object(
        "Logic", "CHierarchyObject", Guid(kHandMap, 40), "",
        Object("DestroyKey", "CDestroyItemAction", Guid(kHandMap, 41),
               Property("Target", Guid(kHandMap, 10))) +
            Object("DestroyGone", "CDestroyItemAction", Guid(kHandMap, 42),
                   Property("Target", Guid(kHandMap, 99))) +
            Object("DestroyHeld", "CDestroyItemAction", Guid(kHandMap, 43), "") +
            Object("DropKey", "CDropItemAction", Guid(kHandMap, 44), Property("Target", Guid(kHandMap, 10))) +
            Object("DropAny", "CDropItemAction", Guid(kHandMap, 45), ""));
    Load(ShedMap("", "", actions));
    auto destroyKey = Find<CDestroyItemAction>("Logic.DestroyKey");
    auto destroyGone = Find<CDestroyItemAction>("Logic.DestroyGone");
    auto destroyHeld = Find<CDestroyItemAction>("Logic.DestroyHeld");
    auto dropKey = Find<CDropItemAction>("Logic.DropKey");
    auto dropAny = Find<CDropItemAction>("Logic.DropAny");
    ASSERT_TRUE(destroyKey && destroyGone && destroyHeld && dropKey && dropAny);

    // Nothing in hand: nothing to drop or to destroy without a target.
    EXPECT_FALSE(destroyHeld->Fire());
    EXPECT_FALSE(dropAny->Fire());
    // The key sits in its slot. A drop with a target needs that very item in the hand.
    EXPECT_FALSE(dropKey->Fire());
    // A target that is set but gone takes nothing away, and says so.
    EXPECT_FALSE(destroyGone->Fire());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInInventory);
    EXPECT_EQ(gem->GetObjectState(), CItem::kStateInInventory);

    // The gem in hand: the key's drop refuses, any drop returns the gem to its slot.
    bar->SelectItem(gem);
    EXPECT_FALSE(dropKey->Fire());
    // The refused drop leaves the hand as it was, so the next drop, which has no target, still
    // finds the gem.
    EXPECT_EQ(bar->GetSelectedItem(), gem);
    EXPECT_TRUE(dropAny->Fire());
    EXPECT_FALSE(bar->GetSelectedItem());
    EXPECT_EQ(gem->GetObjectState(), CItem::kStateInInventory);

    // Destroying without a target uses up the item in hand; with a target, that item.
    bar->SelectItem(gem);
    EXPECT_TRUE(destroyHeld->Fire());
    EXPECT_FALSE(bar->GetSelectedItem());
    EXPECT_EQ(gem->GetObjectState(), CItem::kStateUsedUp);
    // The key was not in the hand at any point here: destroying by target also takes an item out
    // of its slot, while dropping by target does not.
    EXPECT_TRUE(destroyKey->Fire());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateUsedUp);
    // A used-up item no longer occupies a slot.
    EXPECT_FALSE(bar->FindSlotOf(key));

    // Without an inventory every one of them answers false.
    map->DeleteObject(bar);
    bar.reset();
    ASSERT_FALSE(CInventory::GetInstance());
    // The two action classes are brought to their common base so that one loop can fire them. The
    // raw pointers stay valid because the shared pointers above outlive the loop.
    for (auto* action :
         {static_cast<CActionLogic*>(destroyKey.get()), static_cast<CActionLogic*>(destroyHeld.get()),
          static_cast<CActionLogic*>(dropAny.get())})
        EXPECT_FALSE(action->Fire());
}

TEST_F(ItemHandLogicTest, BlockingIsCountedPerActionObject)
{
    // "BlockA" and "BlockB" leave "Block" at its default, which blocks; "ReleaseA" sets it to 0.
    // Despite its name it is an object of its own and cannot stand in for "BlockA".
    const std::string actions =
        Object("Logic", "CHierarchyObject", Guid(kHandMap, 40), "",
               Object("BlockA", "CBlockInventoryAction", Guid(kHandMap, 41), "") +
                   Object("ReleaseA", "CBlockInventoryAction", Guid(kHandMap, 42), Property("Block", "0")) +
                   Object("BlockB", "CBlockInventoryAction", Guid(kHandMap, 43), ""));
    Load(ShedMap("", "", actions));
    auto blockA = Find<CBlockInventoryAction>("Logic.BlockA");
    auto releaseA = Find<CBlockInventoryAction>("Logic.ReleaseA");
    auto blockB = Find<CBlockInventoryAction>("Logic.BlockB");
    ASSERT_TRUE(blockA && releaseA && blockB);

    // Twice by the same action counts once; its own release unblocks.
    EXPECT_TRUE(blockA->Fire());
    // The bar remembers who blocks it, not how often. After both calls the holders are {A}, so one
    // release by A is enough.
    EXPECT_TRUE(blockA->Fire());
    EXPECT_TRUE(bar->IsBlocked());
    // Turning the flag on the same object makes its next call a release. A separate action would
    // count as another holder.
    blockA->m_Block = false;
    EXPECT_TRUE(blockA->Fire());
    EXPECT_FALSE(bar->IsBlocked());

    // Another action's release does not lift a block it did not place.
    blockA->m_Block = true;
    EXPECT_TRUE(blockA->Fire());
    // The holders are now {A, B}. ReleaseA takes nothing away, A's own release leaves {B}, and B's
    // leaves none, which is when the bar becomes free.
    EXPECT_TRUE(blockB->Fire());
    // The call answers true although it lifts nothing: the result does not tell whether the bar is
    // free.
    EXPECT_TRUE(releaseA->Fire());
    EXPECT_TRUE(bar->IsBlocked());
    blockA->m_Block = false;
    EXPECT_TRUE(blockA->Fire());
    EXPECT_TRUE(bar->IsBlocked());
    blockB->m_Block = false;
    EXPECT_TRUE(blockB->Fire());
    EXPECT_FALSE(bar->IsBlocked());

    // A blocked bar does not open.
    blockA->m_Block = true;
    EXPECT_TRUE(blockA->Fire());
    // Without the block, half a second of the two-second linear slide would give a progress of
    // 0.25. It has to stay at 0.
    bar->TimedOpen();
    map->Update(0.5);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 0.0f);
}

TEST_F(ItemHandLogicTest, BlockingClosesAnOpenBarAtOnce)
{
    Load(ShedMap("", "",
                 Object("Logic", "CHierarchyObject", Guid(kHandMap, 40), "",
                        Object("Block", "CBlockInventoryAction", Guid(kHandMap, 41), ""))));
    auto block = Find<CBlockInventoryAction>("Logic.Block");
    ASSERT_TRUE(block);
    // The animation does not clamp: it ends at or beyond either end.
    bar->TimedOpen();
    // The slide takes 2 seconds, so one step of 2.5 carries it past the end. The check therefore
    // asks for at least 1 and not for exactly 1.
    map->Update(2.5);
    ASSERT_GE(bar->GetOpenProgress(), 1.0f);
    EXPECT_TRUE(block->Fire());
    // No update has run since the block, so the closing has started within the call itself. The
    // negative velocity tells it from an opening slide.
    EXPECT_TRUE(bar->IsAnimating());
    EXPECT_LT(bar->GetOpenVelocity(), 0.0f);
    // At half the way per second this step covers 1.25, enough to come back from wherever the
    // opening step could have ended.
    map->Update(2.5);
    EXPECT_LE(bar->GetOpenProgress(), 0.0f);
    EXPECT_FALSE(bar->IsAnimating());
}

TEST_F(ItemHandLogicTest, FreezingIsIgnoredByABarThatIsBlockedOrNotAutoHiding)
{
    // The last action leaves "Enable auto hiding" at its default, which switches it on.
    const std::string actions =
        Object("Logic", "CHierarchyObject", Guid(kHandMap, 40), "",
               Object("FreezeOpen", "CFreezeInventoryAction", Guid(kHandMap, 41),
                      Property("Freeze", "1") + Property("As Slided in", "1")) +
                   Object("Unfreeze", "CFreezeInventoryAction", Guid(kHandMap, 42), Property("Freeze", "0")) +
                   Object("Block", "CBlockInventoryAction", Guid(kHandMap, 43), "") +
                   Object("NoAutoHide", "CSetInventoryAutoHidingAction", Guid(kHandMap, 44),
                          Property("Enable auto hiding", "0")) +
                   Object("AutoHide", "CSetInventoryAutoHidingAction", Guid(kHandMap, 45), ""));
    Load(ShedMap("", "", actions));
    auto freezeOpen = Find<CFreezeInventoryAction>("Logic.FreezeOpen");
    auto unfreeze = Find<CFreezeInventoryAction>("Logic.Unfreeze");
    auto block = Find<CBlockInventoryAction>("Logic.Block");
    auto noAutoHide = Find<CSetInventoryAutoHidingAction>("Logic.NoAutoHide");
    auto autoHide = Find<CSetInventoryAutoHidingAction>("Logic.AutoHide");
    ASSERT_TRUE(freezeOpen && unfreeze && block && noAutoHide && autoHide);

    // Frozen open: the bar slides in and stays; unfreezing closes it, at once here since nothing holds it
    // open.
    EXPECT_TRUE(freezeOpen->Fire());
    EXPECT_TRUE(bar->IsFrozen());
    map->Update(5.0);
    // The first update ends the slide. The second shows that the bar does not close by itself
    // while frozen.
    map->Update(5.0);
    EXPECT_GE(bar->GetOpenProgress(), 1.0f);
    EXPECT_TRUE(unfreeze->Fire());
    EXPECT_FALSE(bar->IsFrozen());
    EXPECT_TRUE(bar->IsAnimating());
    EXPECT_LT(bar->GetOpenVelocity(), 0.0f);

    // Blocked or without auto hiding the request changes nothing, and the action still acts.
    EXPECT_TRUE(block->Fire());
    // The action answers true and yet the bar is not frozen. Its result says that there was a bar
    // to ask, so callers have to look at IsFrozen for the outcome.
    EXPECT_TRUE(freezeOpen->Fire());
    EXPECT_FALSE(bar->IsFrozen());
    // The block is lifted before auto hiding goes off, so the second refusal has the missing auto
    // hiding as its one cause.
    block->m_Block = false;
    EXPECT_TRUE(block->Fire());
    EXPECT_TRUE(noAutoHide->Fire());
    EXPECT_TRUE(freezeOpen->Fire());
    EXPECT_FALSE(bar->IsFrozen());
    EXPECT_TRUE(autoHide->Fire());
    // Switching auto hiding on or off shows in this flag of the bar: a bar that may not close does
    // not hide.
    EXPECT_TRUE(bar->m_CanBeClosed);
}

TEST_F(ItemHandLogicTest, SwitchingAutoHidingOffSlidesAClosedBarIn)
{
    Load(ShedMap("", "",
                 Object("Logic", "CHierarchyObject", Guid(kHandMap, 40), "",
                        Object("NoAutoHide", "CSetInventoryAutoHidingAction", Guid(kHandMap, 44),
                               Property("Enable auto hiding", "0")))));
    auto noAutoHide = Find<CSetInventoryAutoHidingAction>("Logic.NoAutoHide");
    ASSERT_TRUE(noAutoHide);
    ASSERT_FLOAT_EQ(bar->GetOpenProgress(), 0.0f);
    EXPECT_TRUE(noAutoHide->Fire());
    EXPECT_FALSE(bar->m_CanBeClosed);
    map->Update(1.0);
    // One of the slide's two seconds has passed and the move is linear: 1 / 2 = 0.5.
    EXPECT_NEAR(bar->GetOpenProgress(), 0.5f, 1e-4);
    // Makes 2.5 seconds in total, beyond the end of the slide.
    map->Update(1.5);
    EXPECT_GE(bar->GetOpenProgress(), 1.0f);
    EXPECT_FALSE(bar->IsAnimating());
    // It stays in: closing is ignored now.
    const float open = bar->GetOpenProgress();
    bar->Close();
    map->Update(2.0);
    // Compared with the recorded value and not with 1, because the slide may stop slightly beyond
    // its end.
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), open);
}

TEST_F(ItemHandLogicTest, TheBarActionsAnswerFalseWithoutABar)
{
    Load(ShedMap(
        "", "",
        Object("Logic", "CHierarchyObject", Guid(kHandMap, 40), "",
               Object("Block", "CBlockInventoryAction", Guid(kHandMap, 41), "") +
                   Object("Freeze", "CFreezeInventoryAction", Guid(kHandMap, 42), Property("Freeze", "1")) +
                   Object("AutoHide", "CSetInventoryAutoHidingAction", Guid(kHandMap, 43), ""))));
    // The actions are looked up while the bar still exists and kept as their common base class.
    // The loop checks each pointer before it fires.
    std::shared_ptr<CActionLogic> actions[] = {Find<CBlockInventoryAction>("Logic.Block"),
                                               Find<CFreezeInventoryAction>("Logic.Freeze"),
                                               Find<CSetInventoryAutoHidingAction>("Logic.AutoHide")};
    // Deletes the bar alone; the actions stay in the map and have to cope without it.
    map->DeleteObject(bar);
    bar.reset();
    ASSERT_FALSE(CInventory::GetInstance());
    for (const auto& action : actions) {
        ASSERT_TRUE(action);
        EXPECT_FALSE(action->Fire());
    }
}

TEST_F(ItemHandLogicTest, AnItemToBePresentedByABarWithoutItemPanelStaysInTheScene)
{
    // The apple gets neither an owner slot nor an object state, so it starts out lying in the
    // scene. The bar is loaded without an "Item panel", and that leaves the give action no window
    // to present the item in.
    Load(ShedMap("", "",
                 Object("Apple", "CItem", Guid(kHandMap, 12), Property("Item name", "Apple")) +
                     Object("Logic", "CHierarchyObject", Guid(kHandMap, 40), "",
                            Object("Give", "CAddItemAction", Guid(kHandMap, 41),
                                   Property("Target", Guid(kHandMap, 12))))));
    auto apple = Find<CItem>("Apple");
    auto give = Find<CAddItemAction>("Logic.Give");
    ASSERT_TRUE(apple && give);
    ASSERT_FALSE(bar->GetNewObjectPanel());
    EXPECT_FALSE(give->Fire());
    // Gives a collection that was merely put off the time to show itself.
    map->Update(0.5);
    EXPECT_EQ(apple->GetObjectState(), CItem::kStateInScene);
    EXPECT_FALSE(bar->FindSlotOf(apple));
    // Collected at once it needs no window.
    give->m_InstantCollect = true;
    // Target and bar are as before and just the flag differs, so the missing window was what made
    // the first attempt fail.
    EXPECT_TRUE(give->Fire());
}

TEST_F(ItemHandLogicTest, TheFontReportOfAnAddItemActionNamesTheItemInTheWindowsLabelFont)
{
    // The font comes from the label that the window names by guid, not from the window itself.
    const std::string window = Object(
        "Window", "CNewObjectPanel", Guid(kHandMap, 50), Property("Item name label", Guid(kHandMap, 51)),
        Object("Name", "CLabel", Guid(kHandMap, 51), Property("Font Name", "names.fnt")));
    // "GiveDoor" is aimed at the door, which is an active element and no item.
    const std::string give = Object(
        "Logic", "CHierarchyObject", Guid(kHandMap, 40), "",
        Object("Give", "CAddItemAction", Guid(kHandMap, 41), Property("Target", Guid(kHandMap, 10))) +
            Object("GiveDoor", "CAddItemAction", Guid(kHandMap, 42), Property("Target", Guid(kHandMap, 20))));
    // The bar property ties the window to the inventory. The action knows just its target and
    // reaches the label through the bar's item panel.
    Load(ShedMap("", Property("Item panel", Guid(kHandMap, 50)), window + give));
    auto action = Find<CAddItemAction>("Logic.Give");
    auto other = Find<CAddItemAction>("Logic.GiveDoor");
    ASSERT_TRUE(action && other);
    std::vector<FontUsageRecord> records;
    // The action is not fired: the report is drawn from the properties, pairing the label's font
    // with the item's name.
    action->CollectFontUsage(records);
    EXPECT_EQ(records, (std::vector<FontUsageRecord>{{"names.fnt", "Key_Rusty"}}));
    records.clear();
    // A target that is no item names nothing.
    other->CollectFontUsage(records);
    EXPECT_TRUE(records.empty());
}
