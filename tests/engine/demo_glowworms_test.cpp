// The flowerbed's glowworm round, played through the real shell with real clicks: the close-up of the
// flowerbed, the round that waits for the empty jar, the jar's three slots filled one glowworm at a time from
// the heap under the leaf, the round kept as it was across leaving the garden and a restart, and its end on
// the last glowworm, the round's final item, which gives the jar of glowworms and leaves nothing of the
// round behind.
#include "demo_fixture.h"

#include "game/items/item_ho.h"
#include "game/items/item_ho_game.h"
#include "game/items/item_ho_inventory.h"
#include "game/items/item_v2_owner.h"
#include "game/items/item_v2_widget.h"
#include "hierarchy/hierarchy_lists.h"

#include <string>

using namespace Tovik;

namespace {

struct DemoGlowwormsTest : DemoTest::DemoFixture {
    std::shared_ptr<CIHOSInstance> Round() const
    {
        return ByGuid<CIHOSInstance>("7002:1:1:0:0:0:0:0:0:7:30");
    }
    std::shared_ptr<CIHOSInventory> JarSlots() const
    {
        return ByGuid<CIHOSInventory>("7002:1:1:0:0:0:0:0:0:7:21");
    }
    // What each slot of the round does, from the left: "-" free, "w" waiting for a glowworm, "h" holding one.
    std::string Slots() const
    {
        std::string text;
        std::shared_ptr<CIHOSInventory> inventory = JarSlots();
        std::shared_ptr<CItemInvSlotsLayout> layout = inventory ? inventory->GetLayout() : nullptr;
        if (layout)
            for (reference_ptr<CItemV2Owner>& entry : layout->GetSlots()) {
                auto slot = CastByClassDescriptor<CIHOSItemSlot>(entry.Lock());
                text += !slot ? '?' : slot->HasInstance() ? 'h' : slot->GetSlotDefinition() ? 'w' : '-';
            }
        return text;
    }
    // The widget of the first glowworm held in a slot.
    std::shared_ptr<CItemV2Widget> CaughtGlowworm() const
    {
        std::shared_ptr<CIHOSInventory> inventory = JarSlots();
        std::shared_ptr<CItemInvSlotsLayout> layout = inventory ? inventory->GetLayout() : nullptr;
        if (layout)
            for (reference_ptr<CItemV2Owner>& entry : layout->GetSlots())
                if (std::shared_ptr<CItemV2Owner> slot = entry.Lock(); slot && slot->HasInstance())
                    return slot->GetItemWidget();
        return nullptr;
    }
    // The glowworms still under the leaf, from the top, "1" for one still there.
    std::string Heap() const
    {
        std::string text;
        for (int i = 0; i < 3; ++i)
            text += UnderTheLeaf(i) ? '1' : '0';
        return text;
    }
    // The last glowworm caught, the round's final item: the round ends as it lands and gives the jar of
    // glowworms, which the new-item window sends into the bar.
    void CatchTheLastAndTakeTheJar()
    {
        ASSERT_NO_FATAL_FAILURE(CatchTheGlowworm(2));
        EXPECT_TRUE(Round()->IsFinished());
        EXPECT_EQ(Slots(), "");
        auto window = InHud<CNewObjectPanel>("NewObject");
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->IsShown());
        Click(512, 300);
        Play(2.5);
        EXPECT_EQ(Item("GlowJar")->GetObjectState(), CItem::kStateInInventory);
    }
    // The slot copies left under the round's inventory or parked under the round.
    int SlotCopies() const
    {
        int count = 0;
        for (const HierarchyObjectPtr& root : {HierarchyObjectPtr(JarSlots()), HierarchyObjectPtr(Round())}) {
            if (!root)
                continue;
            CHierarchyIterator it(root);
            for (auto object = it.Current(); object; it.Next(), object = it.Current())
                if (object->GetName().rfind("__Slot_", 0) == 0)
                    ++count;
        }
        return count;
    }
};

TEST_F(DemoGlowwormsTest,
       TheRoundWaitsForTheJarFillsItsSlotsOneGlowwormAtATimeSurvivesARestartAndEndsOnTheLast)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::JarInTheBar));
    ASSERT_NO_FATAL_FAILURE(OpenTheFlowerbed());
    ASSERT_TRUE(Round() && JarSlots() && JarHeldOpen());

    // Before the jar is held open the round waits: the glowworms shine and take no click, and the bare earth
    // only gives the hero's remark.
    EXPECT_FALSE(Round()->IsRunning());
    EXPECT_EQ(Heap(), "111");
    const vec2 heap = Glowworm(0)->GetWorldPosition();
    Click(int(heap.x), int(heap.y));
    Play(1.5);
    EXPECT_EQ(Heap(), "111") << "they stay where they are";
    Click(512, 574);
    Play(0.5);
    EXPECT_EQ(RemarkKey(), "ZOOM_FLOWERBED_EARTH");

    // The jar used on the bare earth: held open under the flowers, its three slots wait for the glowworms
    // (the last one's slot first, in the order of the heap from the bottom).
    ASSERT_NO_FATAL_FAILURE(Use(Item("EmptyJar"), 512, 574));
    EXPECT_EQ(Item("EmptyJar")->GetObjectState(), CItem::kStateUsedUp);
    EXPECT_TRUE(Round()->IsRunning());
    EXPECT_TRUE(JarHeldOpen()->IsVisibleInTree()) << "the jar is held open";
    EXPECT_EQ(Slots(), "www");
    ASSERT_NO_FATAL_FAILURE(CatchTheGlowworm(0));
    EXPECT_EQ(Slots(), "whw") << "the glowworm flew into the first slot that waits for its kind";
    EXPECT_EQ(Heap(), "011") << "the next one shows beneath it";

    // The caught glowworm, resting under the pointer where it landed, can be dragged out of its slot at
    // once; let go over nothing, it flies back.
    std::shared_ptr<CItemV2Widget> caught = CaughtGlowworm();
    ASSERT_TRUE(caught);
    const vec2 landed = caught->GetWorldPosition();
    MovePointer(int(landed.x), int(landed.y));
    Drag(int(landed.x), int(landed.y), int(landed.x) + 200, int(landed.y) - 100);
    EXPECT_GT(caught->GetWorldPosition().x, landed.x + 150.0f) << "it followed the pointer";
    Play(1.5);
    EXPECT_EQ(Slots(), "whw") << "it is back in its slot";
    EXPECT_NEAR(caught->GetWorldPosition().x, landed.x, 0.5f);
    EXPECT_NEAR(caught->GetWorldPosition().y, landed.y, 0.5f);

    // Left with one glowworm in the jar, through the shed and back, and after a restart: the round is found
    // as it was left.
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(OpenTheFlowerbed());
    EXPECT_TRUE(Round()->IsRunning());
    EXPECT_EQ(Slots(), "whw");
    EXPECT_EQ(Heap(), "011");
    // The pick-ups have no picture of their own: coming back into the garden draws no blank square over
    // the glowworms.
    for (int i = 1; i < 3; ++i) {
        auto pickup = CastByClassDescriptor<CItemV2Pickup>(Glowworm(i));
        ASSERT_TRUE(pickup);
        EXPECT_FALSE(pickup->GetPicture()) << "glowworm " << i;
    }
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_NO_FATAL_FAILURE(OpenTheFlowerbed());
    EXPECT_TRUE(Round()->IsRunning());
    EXPECT_EQ(Slots(), "whw");
    EXPECT_EQ(Heap(), "011");

    // The second glowworm, and the last one, the round's final item: the round ends as it lands, gives the
    // jar of glowworms and leaves no slot behind.
    ASSERT_NO_FATAL_FAILURE(CatchTheGlowworm(1));
    EXPECT_EQ(Slots(), "whh");
    EXPECT_EQ(Heap(), "001");
    ASSERT_NO_FATAL_FAILURE(CatchTheLastAndTakeTheJar());
    EXPECT_FALSE(JarHeldOpen()->IsVisibleInTree()) << "the jar is put away";
    EXPECT_EQ(RemarkKey(), "GLOWWORMS_DONE");
    EXPECT_EQ(SlotCopies(), 0);
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

// A catch is a step the player took: killed 3 s after the first glowworm is caught, and again 3 s after the
// second, with the close-up open and the round under way, the game comes back with the caught ones in the
// jar and the rest under the leaf, the close-up open on the round as it was left, and the round goes on
// to its end on the last.
TEST_F(DemoGlowwormsTest, EachCatchIsKeptByAKillSecondsAfterItAndTheRoundGoesOnToItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::JarInTheBar));
    ASSERT_NO_FATAL_FAILURE(OpenTheFlowerbed());
    ASSERT_NO_FATAL_FAILURE(HoldTheJarOpen());
    const struct {
        const char* slots;
        const char* heap;
    } afterCatch[] = {{"whw", "011"}, {"whh", "001"}};
    for (int caught = 0; caught < 2; ++caught) {
        SCOPED_TRACE("killed after catch " + std::to_string(caught + 1));
        ASSERT_NO_FATAL_FAILURE(CatchTheGlowworm(caught));
        ASSERT_EQ(Slots(), afterCatch[caught].slots);
        Play(3.0);
        ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
        ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
        std::shared_ptr<CZoomScene> scene = ZoomScene();
        ASSERT_TRUE(scene);
        ASSERT_EQ(scene->GetContent(), FlowerbedZoom()) << "the close-up is open on the round";
        ASSERT_TRUE(Round());
        EXPECT_TRUE(Round()->IsRunning()) << "the round goes on";
        EXPECT_FALSE(Round()->IsFinished());
        EXPECT_EQ(Item("EmptyJar")->GetObjectState(), CItem::kStateUsedUp) << "the jar is held open";
        EXPECT_TRUE(JarHeldOpen()->IsVisibleInTree());
        EXPECT_EQ(Slots(), afterCatch[caught].slots) << "the caught ones are caught";
        EXPECT_EQ(Heap(), afterCatch[caught].heap);
    }
    ASSERT_NO_FATAL_FAILURE(CatchTheLastAndTakeTheJar());
    EXPECT_EQ(SlotCopies(), 0);
}

} // namespace
