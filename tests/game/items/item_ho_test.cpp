// The item hidden-object game in a map read from XML, played through the engine's input routing: the slots
// it builds and lays out, the refills in pick-up order, finds flying into their slots, the final item and
// the back switcher, suspension and resumption across leaving the map and a save, the slot template copies
// going with their game, the cheat keys, the registry, the game's actions and what the hint search makes of
// its items.
#include "core/zull.h"
#include "game/game_fixture.h"
#include "game/hud/hint_steps.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud.h"
#include "game/hud/switchers.h"
#include "game/items/item_ho.h"
#include "game/items/item_ho_game.h"
#include "game/items/item_ho_inventory.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_appearance.h"
#include "game/items/item_v2_widget.h"
#include "game/scene/scene_fixture.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "logic/actions/custom_actions.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ItemHoTest {

using namespace Tovik;
using namespace TovikTest;

// Counts its published "Solve" calls; "SolveWith" takes an argument, so it is no "Solve" of the action's.
class CItemHoSolvable : public CHierarchyObject {
    TOVIK_CLASS(CItemHoSolvable, CHierarchyObject)
public:
    // The counter tells how often the reflected call arrived.
    void Solve() { ++solved; }
    int solved = 0;
};

// Publishes the same name "Solve", but with a string parameter. The stored text stays empty as
// long as the function is not called with one.
class CItemHoWrongSolve : public CHierarchyObject {
    TOVIK_CLASS(CItemHoWrongSolve, CHierarchyObject)
public:
    void Solve(const std::string& how) { last = how; }
    std::string last;
};

TOVIK_IMPLEMENT_CLASS(CItemHoSolvable, 0)
{
    // The solve action finds the function by this published name, so the string and not the C++
    // name is what has to match.
    bind.Function(MakeFunctionDef("Solve", &CItemHoSolvable::Solve));
}

TOVIK_IMPLEMENT_CLASS(CItemHoWrongSolve, 0)
{
    bind.Function(MakeFunctionDef("Solve", &CItemHoWrongSolve::Solve));
}

bool ItemHoClassesReady()
{
    // The lambda runs once per process and its result is kept, a failure included; each test's
    // SetUp asks again and gets the stored answer.
    static const bool ready = [] {
        if (!SceneTest::SceneClassesReady())
            return false;
        // The descriptors of both test classes are requested before InitializeReflection runs.
        // Keep a new test class above that call as well.
        CItemHoSolvable::GetStaticClass();
        CItemHoWrongSolve::GetStaticClass();
        return InitializeReflection();
    }();
    return ready;
}

std::string G(int n)
{
    // Hall itself uses the numbers 1 to 7, 30, 40 to 44, 50, 51, 60 and 61. Objects given through
    // HallOptions need others.
    return Guid(93, n);
}

std::string Box(int x, int y, int size = 80)
{
    // The pivot is half the size, 40:40 for the default 80, so the position is the middle of the
    // box and a tap at the same coordinates hits it.
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
           Property("Width", std::to_string(size)) + Property("Height", std::to_string(size)) +
           Property("Pivot", std::to_string(size / 2) + ":" + std::to_string(size / 2));
}

// The three strings take finished map text, which Hall pastes in unchanged; left empty they add
// nothing.
struct HallOptions {
    int itemsCount = 2;
    bool autoStart = true;
    std::string gameExtra;      // more children of the game
    std::string extra;          // more objects of the hall
    std::string inventoryExtra; // more properties of the inventory
};

// A hall (1024 x 768) with four definitions (the cup with a waiting picture of its own, the key, the
// unlisted coin and the ring that ends the game), a game whose pick-ups of the cup, the key and the ring
// lie under it at (100, 100), (250, 100), (400, 100) and whose coin lies on a shelf of its additional roots
// at (550, 100); the inventory of 800 x 100 at (0, 600), and a HUD with its context label.
std::string Hall(const HallOptions& o = HallOptions())
{
    // The cup alone has a preset for appearance state 3. The other definitions fall back to their
    // default texture when a slot shows what it waits for.
    const std::string defs =
        Object("Defs", "CHierarchyObject", G(2), "",
               Object("Cup", "CIHOSItemDef", G(3),
                      Property("Item Name", "CUP_NAME") + Property("Default Texture Name", "cup.png"),
                      Object("Appearances_help", "CItemAppearancePreset", G(4),
                             Property("AppearanceState", "3") + Property("TextureName", "cup_help.png"))) +
                   Object("Key", "CIHOSItemDef", G(5),
                          Property("Item Name", "KEY_NAME") + Property("Default Texture Name", "key.png")) +
                   Object("Coin", "CIHOSItemDef", G(6),
                          Property("Item Name", "COIN_NAME") + Property("Default Texture Name", "coin.png") +
                              Property("Listed", "0")) +
                   Object("Ring", "CIHOSItemDef", G(7),
                          Property("Item Name", "RING_NAME") + Property("Default Texture Name", "ring.png")));
    // The def argument is the id of a definition above: 3 the cup, 5 the key, 6 the coin, 7 the
    // ring. The pick-ups lie in one row at y 100.
    auto pickup = [](const char* name, int id, int x, int def) {
        return Object(name, "CItemV2Pickup", G(id), Box(x, 100) + Property("Definition", G(def)));
    };
    // The order of the pick-ups matters: the slots take the items as cup, key, ring, and many
    // expectations below rely on it. "Final Item" is the ring.
    const std::string game = Object(
        "Game", "CIHOSInstance", G(40),
        Property("Items Count", std::to_string(o.itemsCount)) +
            Property("Auto Start", o.autoStart ? "1" : "0") + Property("Final Item", G(7)) +
            Property("Additional Items Roots", G(50)),
        pickup("CupPickup", 41, 100, 3) + pickup("KeyPickup", 42, 250, 5) + pickup("RingPickup", 43, 400, 7) +
            SceneTest::LogAction("OnFinished_log", G(44)) + o.gameExtra);
    // The shelf lies outside the game object, so the coin belongs to the game just through
    // "Additional Items Roots".
    const std::string shelf =
        Object("Shelf", "CHierarchyObject", G(50), "", pickup("CoinPickup", 51, 550, 6));
    const std::string inventory = Object("Inventory", "CIHOSInventory", G(30),
                                         Property("Position", "0:600") + Property("Width", "800") +
                                             Property("Height", "100") + o.inventoryExtra);
    const std::string hud = Object("HUD", "CHUD", G(60), Property("Cursor context label", G(61)),
                                   Object("Context", "CLabel", G(61), ""));
    return Map(Object("Hall", "CHierarchyRoot", G(1), "", defs + game + shelf + inventory + hud + o.extra));
}

// Every object of the map whose name starts with the prefix.
int CountNamed(const std::shared_ptr<CHierarchy>& map, const std::string& prefix)
{
    // Searches the whole map and not the inventory alone, so copies that were parked elsewhere or
    // left behind are counted too.
    std::vector<HierarchyObjectPtr> all;
    map->CollectObjects(all);
    int count = 0;
    // A backward search from position 0 can match at the very start and nowhere else, so this is a
    // test for the prefix: "__Slot_" counts "__Slot_000" and "__Slot_001".
    for (const HierarchyObjectPtr& object : all)
        if (object->GetName().rfind(prefix, 0) == 0)
            ++count;
    return count;
}

// Runs a hall in a real engine and plays it through simulated mouse and key events. The helpers
// look objects up by path on each call, so after a new Load or a reload they return the objects of
// the new map, while pointers a test kept from before belong to the old one.
class ItemHoTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    // Where the last simulated move ended, at first the middle of the 1024 x 768 hall. MoveTo
    // starts from here.
    vec2 pointer{512.0f, 384.0f};

    void SetUp() override
    {
        ASSERT_TRUE(ItemHoClassesReady());
        engine.Start();
        SceneTest::EventLog().clear();
    }
    // The HUD, the hint system and the dragged item are global instances that outlive the map.
    // They are reset after its shutdown so that the next test starts without them.
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        map.reset();
        CHUD::ResetInstance();
        CHintSystem::ResetInstance();
        SetDraggedItemInstance(nullptr);
    }
    // Activation comes first and is what starts a game with "Auto Start"; then the graphics are
    // created and one frame is run, so a test begins with the slots already built.
    void Load(const HallOptions& options = HallOptions())
    {
        if (map)
            map->Shutdown();
        map = SceneTest::LoadMapXml(Hall(options));
        ASSERT_TRUE(map);
        map->Activate();
        map->CreateGraphics();
        Frame();
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path)
    {
        // The root's name is added here, so callers write "Defs.Cup" and not "Hall.Defs.Cup".
        return CastByClassDescriptor<T>(map->FindObjectByPath("Hall." + path));
    }
    std::shared_ptr<CIHOSInstance> Game() { return Find<CIHOSInstance>("Game"); }
    std::shared_ptr<CIHOSInventory> Inventory() { return Find<CIHOSInventory>("Inventory"); }
    std::shared_ptr<CIHOSItemDef> Def(const std::string& name) { return Find<CIHOSItemDef>("Defs." + name); }
    std::shared_ptr<CItemV2Pickup> Pickup(const std::string& path) { return Find<CItemV2Pickup>(path); }
    // The slots of the layout the inventory shows, in index order.
    std::vector<std::shared_ptr<CIHOSItemSlot>> Slots()
    {
        // Without a layout the list is empty. Tests that index into it need a game whose slots are
        // on the inventory, not parked.
        std::vector<std::shared_ptr<CIHOSItemSlot>> slots;
        std::shared_ptr<CItemInvSlotsLayout> layout = Inventory()->GetLayout();
        if (layout)
            for (reference_ptr<CItemV2Owner>& entry : layout->GetSlots())
                slots.push_back(CastByClassDescriptor<CIHOSItemSlot>(entry.Lock()));
        return slots;
    }
    // The definition names the slots wait for or hold, "-" for a free one.
    std::string SlotDefinitions()
    {
        // With four slots and three listed items the result is "Cup Key Ring -". A slot that waits
        // and one that holds its item read the same here, so tests look at GetInstance to tell
        // them apart.
        std::string text;
        for (const std::shared_ptr<CIHOSItemSlot>& slot : Slots()) {
            std::shared_ptr<CIHOSItemDef> definition = slot ? slot->GetSlotDefinition() : nullptr;
            text += (text.empty() ? "" : " ") + (definition ? definition->GetName() : std::string("-"));
        }
        return text;
    }
    std::shared_ptr<CLowLevelInput> Low() { return GameTest::LowLevelInput(); }
    void Frame(float dt = 0.016f) { GameTest::RunInputFrame(map, dt); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Moves in ten steps with a frame after each, as a hand would, and not in one jump. The last
    // step has f = 1 and lands exactly on the goal. The way there passes over whatever lies
    // between.
    void MoveTo(const vec2& to)
    {
        const vec2 from = pointer;
        for (int i = 1; i <= 10; ++i) {
            const float f = float(i) / 10.0f;
            Low()->OnMouseMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, 0);
            Frame();
        }
        pointer = to;
    }
    // Press and release get a frame each, so the input routing sees them as two separate events.
    void Click(const vec2& at)
    {
        MoveTo(at);
        Low()->OnMouseButtonDown(at, 0, 0);
        Frame();
        Low()->OnMouseButtonUp(at, 0, 0);
        Frame();
    }
    // A tap on the pick-up, then frames until any flight has landed.
    void Pick(const vec2& at)
    {
        Click(at);
        // 200 frames of 0.016 seconds are 3.2 seconds of game time. Tests that want to look at an
        // item in flight call Click instead.
        Frames(200);
    }
    std::string ContextText() { return Find<CLabel>("HUD.Context")->GetText(); }
};

// These repeat the positions given to the pick-ups in Hall; move both together.
const vec2 kCup{100.0f, 100.0f};
const vec2 kKey{250.0f, 100.0f};
const vec2 kRing{400.0f, 100.0f};
const vec2 kCoin{550.0f, 100.0f};

// ---- slots and layout ----------------------------------------------------------------------------------

TEST_F(ItemHoTest, TheGameBuildsItsCountOfSlotsEvenlyAcrossTheInventoryFromTheGreenDefaultTemplate)
{
    // The slots share the width of 800 evenly and sit in the middle of their share, at (i + 0.5) *
    // 800 / count. Four slots give shares of 200 and middles at 100, 300, 500 and 700, one slot
    // gives 400. A count of 0 is allowed and leaves an empty layout.
    struct Case {
        int count;
        std::vector<float> xs;
    } cases[] = {{4, {100.0f, 300.0f, 500.0f, 700.0f}}, {1, {400.0f}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        HallOptions options;
        options.itemsCount = c.count;
        Load(options);
        ASSERT_TRUE(Game()->IsRunning()) << "a game without slots begins all the same";
        // The HUD mode reads 3 while a game runs and goes back to 0 when it is finished or left.
        EXPECT_EQ(CHUD::GetInstance()->GetMode(), 3);
        std::shared_ptr<CItemInvSlotsLayout> layout = Inventory()->GetLayout();
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->GetName(), "__Layout");
        EXPECT_EQ(layout->GetParentObject(), Inventory());
        EXPECT_TRUE(Inventory()->IsVisible());
        auto made = Find<CPanel>("Inventory._Slot_Template");
        ASSERT_TRUE(made);
        // The inventory stores the template it made in the same field a designer would fill, so
        // the copying has one source in both cases.
        EXPECT_EQ(Inventory()->m_SlotTemplate.Lock(), made);
        EXPECT_EQ(made->GetWidth(), 100.0f);
        EXPECT_EQ(made->GetHeight(), 100.0f);
        EXPECT_EQ(made->GetColor(), (color{0.0f, 1.0f, 0.0f, 1.0f}));
        EXPECT_EQ(made->GetTextureName(), "_whiteTex.png");
        // The template itself is kept far outside the screen; the player sees its copies.
        EXPECT_EQ(made->GetPosition(), (vec2{-1000.0f, -1000.0f}));
        std::vector<std::shared_ptr<CIHOSItemSlot>> slots = Slots();
        // Fatal on purpose, since the loop below indexes the expected positions by slot.
        ASSERT_EQ(slots.size(), c.xs.size());
        for (size_t i = 0; i < slots.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(slots[i]);
            // Two objects make up one visible slot: a copy of the template, which carries the
            // number and the place, and inside it the item slot, which has the copy's size and
            // sits at its origin.
            auto copy = CastByClassDescriptor<CWidget>(slots[i]->GetParentObject());
            ASSERT_TRUE(copy);
            char name[16];
            // The index is padded to three digits, so slot 0 becomes "__Slot_000". That is 10
            // characters and the end mark, which fits the buffer.
            std::snprintf(name, sizeof name, "__Slot_%03d", int(i));
            EXPECT_EQ(copy->GetName(), name);
            // The copy takes no input itself, leaving the pointer to the slot inside.
            EXPECT_TRUE(copy->GetNoInput());
            // The position is relative to the inventory, so y 50 is the middle of its height of
            // 100.
            EXPECT_EQ(copy->GetPosition(), (vec2{c.xs[i], 50.0f}));
            EXPECT_EQ(slots[i]->GetName(), "InvItemSlot");
            EXPECT_EQ(slots[i]->GetWidth(), 100.0f);
            EXPECT_EQ(slots[i]->GetHeight(), 100.0f);
            EXPECT_EQ(slots[i]->GetPosition(), (vec2{0.0f, 0.0f}));
            EXPECT_EQ(slots[i]->m_Inventory.Lock(), Inventory());
        }
    }
}

TEST_F(ItemHoTest, ADesignersTemplateIsCopiedForEverySlotAndNoDefaultIsMade)
{
    HallOptions options;
    options.inventoryExtra = Property("Slot Template", G(70));
    // The panel has a size unlike the default of 100 x 100, so the slots' 60 x 40 can come from
    // nowhere else.
    options.extra = Object("Frame", "CPanel", G(70), Property("Width", "60") + Property("Height", "40"));
    Load(options);
    EXPECT_FALSE(Find<CPanel>("Inventory._Slot_Template"));
    std::vector<std::shared_ptr<CIHOSItemSlot>> slots = Slots();
    ASSERT_EQ(slots.size(), 2u);
    for (const auto& slot : slots) {
        EXPECT_EQ(slot->GetWidth(), 60.0f);
        EXPECT_EQ(slot->GetHeight(), 40.0f);
    }
}

// ---- refills -------------------------------------------------------------------------------------------

TEST_F(ItemHoTest, FreeSlotsTakeTheWaitingItemsInPickUpOrderAndOnlyThoseItemsCanBePicked)
{
    HallOptions options;
    // Three slots for four items, one of them unlisted.
    options.itemsCount = 3;
    Load(options);
    // The coin is not listed: the third slot takes the ring, and the coin waits.
    EXPECT_EQ(SlotDefinitions(), "Cup Key Ring");
    for (const auto& slot : Slots())
        EXPECT_TRUE(slot->IsOwnerActive());
    EXPECT_TRUE(Pickup("Game.CupPickup")->IsInteractive());
    EXPECT_FALSE(Pickup("Shelf.CoinPickup")->IsInteractive());
    // The coin's instance already exists on its pick-up. What keeps it from being picked is that
    // no slot has been assigned to it.
    auto coin = CastByClassDescriptor<CIHOSItemInstance>(Pickup("Shelf.CoinPickup")->GetInstance());
    ASSERT_TRUE(coin);
    EXPECT_FALSE(coin->m_AssignedToSlot);
    EXPECT_FALSE(coin->CanBePicked());

    // Listing the coin offers it at once; with no free slot it waits.
    auto action = CastByClassDescriptor<CChangeIHOSListedStateAction>(
        map->CreateObject(CChangeIHOSListedStateAction::GetStaticClass(), "List", map->GetRoot()));
    // The action's listed flag is left at its default, which lists the definition.
    action->m_Definition = Def("Coin");
    EXPECT_TRUE(action->Execute());
    EXPECT_TRUE(Def("Coin")->IsListed());
    // The coin is on offer now, but the three slots wait for other items and are not reassigned.
    EXPECT_EQ(SlotDefinitions(), "Cup Key Ring");

    // Destroying the found cup frees its slot, which takes the coin.
    Pick(kCup);
    std::shared_ptr<CItemV2Instance> cup = Slots()[0]->GetInstance();
    ASSERT_TRUE(cup);
    // The refill happens inside this call: no frame is run before the slot is seen waiting for the
    // coin.
    DestroyItemInstance(cup);
    EXPECT_EQ(SlotDefinitions(), "Coin Key Ring");
    EXPECT_TRUE(coin->m_AssignedToSlot);
    EXPECT_TRUE(coin->CanBePicked());

    // Unlisting a definition a slot waits for leaves the slot waiting.
    action->m_Definition = Def("Key");
    action->m_Listed = false;
    EXPECT_TRUE(action->Execute());
    // Listing decides what a refill may hand out next; it does not take back an assignment already
    // made.
    EXPECT_EQ(SlotDefinitions(), "Coin Key Ring");
}

TEST_F(ItemHoTest, WithMoreSlotsThanItemsTheRightMostStayFreeAndInactive)
{
    HallOptions options;
    // One slot more than there are listed items: the unlisted coin does not fill the gap.
    options.itemsCount = 4;
    Load(options);
    EXPECT_EQ(SlotDefinitions(), "Cup Key Ring -");
    EXPECT_FALSE(Slots()[3]->IsOwnerActive());
    EXPECT_TRUE(Slots()[2]->IsOwnerActive());
}

// ---- finds ---------------------------------------------------------------------------------------------

TEST_F(ItemHoTest, AFoundItemFliesIntoTheSlotWaitingForItAndTheHelpPictureGoesWhenItLands)
{
    Load();
    std::vector<std::shared_ptr<CIHOSItemSlot>> slots = Slots();
    ASSERT_EQ(slots.size(), 2u);
    // The waiting pictures: the cup's own state-3 look, the key's default look, each scaled to its slot.
    auto cupHelp = slots[0]->m_HelpAppearance.Lock();
    // Kept as a strong pointer, so the picture can still be asked about after the game has deleted
    // it.
    auto keyHelp = slots[1]->m_HelpAppearance.Lock();
    ASSERT_TRUE(cupHelp && keyHelp);
    EXPECT_EQ(cupHelp->GetParentObject(), slots[0]);
    EXPECT_TRUE(cupHelp->IsVisible());
    EXPECT_EQ(CastByClassDescriptor<CItemV2SimpleAppearance>(cupHelp)->m_TextureName, "cup_help.png");
    EXPECT_EQ(CastByClassDescriptor<CItemV2SimpleAppearance>(keyHelp)->m_TextureName, "key.png");
    EXPECT_EQ(cupHelp->GetScale(), (vec2{1.0f, 1.0f})) << "an appearance of no size keeps scale 1";

    // Hovering a waiting slot names the wanted item.
    const vec2 slotKey = slots[1]->GetWorldPosition();
    // Two slots share the 800, so their middles lie at 200 and 600. The second is at (600, 650) in
    // the hall, as the inventory starts at y 600.
    MoveTo(slotKey);
    EXPECT_EQ(ContextText(), "KEY_NAME");
    // Well above the inventory, so no slot is under the pointer.
    MoveTo({600.0f, 400.0f});
    EXPECT_EQ(ContextText(), "");

    // The ring is wanted by no slot: a tap does nothing.
    Pick(kRing);
    EXPECT_TRUE(Pickup("Game.RingPickup")->HasInstance());

    // A plain click without the long wait: the next checks need the key still on its way.
    Click(kKey);
    std::shared_ptr<CItemV2Instance> key = slots[1]->GetInstance();
    ASSERT_TRUE(key);
    // The slot holds the instance from the moment it accepts it, while the widget is still flying.
    // Holding an item and showing it are two stages.
    ASSERT_TRUE(key->GetWidget(false)->IsFlying());
    EXPECT_TRUE(slots[1]->m_HelpAppearance.Lock()) << "shown while the item flies in";
    // This takes ten frames, and the flight must not be disturbed by them. The context text goes
    // by what the slot holds, not by what can be seen.
    MoveTo(slotKey);
    EXPECT_EQ(ContextText(), "") << "a slot that accepted its item names nothing";
    Frames(200);
    EXPECT_FALSE(slots[1]->m_HelpAppearance.Lock());
    // The local pointer keeps the object alive, so its deletion shows in the missing owner and not
    // in a null pointer.
    EXPECT_FALSE(keyHelp->GetOwner()) << "the help picture is deleted";
    EXPECT_EQ(slots[1]->GetSlotDefinition(), Def("Key"));
    EXPECT_EQ(slots[1]->GetInstance(), key);
    // A second key would not fit the holding slot.
    auto second = Def("Key")->CreateInstance();
    // Just the first of the two flags differs between these calls. With it set, the occupied slot
    // accepts a second key.
    EXPECT_FALSE(slots[1]->CanAccept(second, false, true));
    EXPECT_TRUE(slots[1]->CanAccept(second, true, true));
    // The one slot for the key is full, and the other waits for the cup. A fitting definition is
    // needed, not simply a free place.
    EXPECT_FALSE(Inventory()->HasRoomFor(second));
    EXPECT_TRUE(Game()->IsRunning());
}

TEST_F(ItemHoTest, GivingTheHeldItemAwayFreesTheSlotWithoutARefill)
{
    HallOptions options;
    // The table is an ordinary slot outside the game and its inventory.
    options.extra = Object("Table", "CItemV2Slot", G(80), Box(700, 300));
    Load(options);
    Pick(kCup);
    std::shared_ptr<CIHOSItemSlot> slot = Slots()[0];
    std::shared_ptr<CItemV2Instance> cup = slot->GetInstance();
    ASSERT_TRUE(cup);
    ASSERT_TRUE(slot->GiveInstanceTo(cup, Find<CItemV2Owner>("Table"), false, false));
    // The ring still waits for a slot and is not given this one. Compare destroying a held item,
    // where the freed slot takes the next waiting item at once.
    EXPECT_EQ(SlotDefinitions(), "- Key");
    EXPECT_FALSE(slot->GetInstance());
}

TEST_F(ItemHoTest, TheFinalItemEndsTheGameWhateverElseWasFoundAndTakesItsSlotsAndCopiesAlong)
{
    HallOptions options;
    options.itemsCount = 3;
    Load(options);
    // The cup's slot is still waiting when the ring is found later, so the end of the game does
    // not depend on full slots.
    Pick(kKey);
    EXPECT_TRUE(Game()->IsRunning()) << "an item that is not the final one never ends the game";
    EXPECT_TRUE(SceneTest::EventLog().empty());
    Pick(kRing);
    EXPECT_TRUE(Game()->IsFinished());
    EXPECT_FALSE(Game()->IsRunning());
    // Both flags are switched off by the finish, which keeps the next activation of the map from
    // starting the game again; the end of the test goes through that.
    EXPECT_FALSE(Game()->m_AutoStart);
    EXPECT_FALSE(Game()->m_Enabled);
    EXPECT_EQ(SceneTest::EventLog(), (std::vector<std::string>{"OnFinished_log"}));
    EXPECT_EQ(CHUD::GetInstance()->GetMode(), 0);
    EXPECT_FALSE(Inventory()->IsVisible());
    EXPECT_FALSE(Inventory()->GetRunningGame());
    EXPECT_FALSE(Inventory()->TakesPartInHints());
    // Nothing of the game is left in the inventory but its template.
    Frames(2);
    // Counted over the whole map after two more frames, so copies moved out of the inventory
    // instead of deleted would show up here.
    EXPECT_EQ(CountNamed(map, "__Layout"), 0);
    EXPECT_EQ(CountNamed(map, "__Slot_"), 0);
    EXPECT_EQ(CountNamed(map, "InvItemSlot"), 0);
    // The template belongs to the inventory and not to the game, so a later game can copy it
    // again.
    EXPECT_TRUE(Find<CPanel>("Inventory._Slot_Template"));
    // Finished for good.
    EXPECT_FALSE(Game()->Start());
    Game()->Finish();
    // The second Finish must not fire the event again.
    EXPECT_EQ(SceneTest::EventLog().size(), 1u);
    map->Deactivate();
    map->Activate();
    EXPECT_FALSE(Game()->IsRunning());
}

TEST_F(ItemHoTest, WithBackSwitchersTheFirstSwitchesAndOnFinishedWaitsForTheLeave)
{
    HallOptions options;
    // One switcher lies inside another object and the second directly under the root. The search
    // has to go into children and then stop at its first find.
    options.extra = Object("Exit", "CHierarchyObject", G(81), "",
                           Object("Out", "CBackSwitcher", G(82), Box(900, 300) + Property("Target", G(84)))) +
                    Object("Second", "CBackSwitcher", G(83), Box(900, 500) + Property("Target", G(84))) +
                    Object("Node", "CProject_Location", G(84), "");
    Load(options);
    // Finished directly, without playing to the ring.
    Game()->Finish();
    EXPECT_TRUE(Find<CBackSwitcher>("Exit.Out")->IsActive());
    EXPECT_FALSE(Find<CBackSwitcher>("Second")->IsActive());
    // With a switcher present the event is held back at the finish and fires when the map is left.
    EXPECT_TRUE(SceneTest::EventLog().empty());
    map->Deactivate();
    EXPECT_EQ(SceneTest::EventLog(), (std::vector<std::string>{"OnFinished_log"}));
    // Coming back and leaving once more must not bring the held event a second time.
    map->Activate();
    map->Deactivate();
    EXPECT_EQ(SceneTest::EventLog().size(), 1u) << "fired once";
}

// ---- suspension and resumption -------------------------------------------------------------------------

TEST_F(ItemHoTest, LeavingTheMapParksTheSlotsInTheGameAndASaveAndAReturnBringThemBackUnchanged)
{
    HallOptions options;
    options.itemsCount = 3;
    Load(options);
    Pick(kCup);
    // The name is noted and not the pointer, because the reload below creates new objects.
    const std::string cupName = Slots()[0]->GetInstance()->GetName();
    Def("Coin")->SetListed(true); // a refill on the return would give it out: none runs

    map->Deactivate();
    // On leaving, the layout with the slots moves from the inventory to the game, hidden. This way
    // it is saved with its game and the inventory is free.
    std::shared_ptr<CItemInvSlotsLayout> parked = Game()->GetSlotsLayout();
    ASSERT_TRUE(parked);
    EXPECT_EQ(parked->GetParentObject(), Game());
    EXPECT_FALSE(parked->IsVisible());
    EXPECT_FALSE(Game()->IsRunning());
    // This sets a suspended game apart from a finished one: it is not running but still requested,
    // so the next activation resumes it.
    EXPECT_TRUE(Game()->m_Enabled);
    EXPECT_FALSE(Inventory()->GetLayout());
    EXPECT_EQ(CHUD::GetInstance()->GetMode(), 0);
    EXPECT_FALSE(Inventory()->IsVisibleInTree());
    EXPECT_TRUE(SceneTest::EventLog().empty());

    // From here on map is a new hierarchy, and parked belongs to the old one.
    map = SceneTest::ReloadThroughXmlAndBinary(map);
    ASSERT_TRUE(map);
    // The same three steps as in Load, which is not used because it would read the hall from its
    // original text.
    map->Activate();
    map->CreateGraphics();
    Frame();
    ASSERT_TRUE(Game()->IsRunning());
    // The layout has been handed back. It sits on the inventory or in the game, not in both.
    EXPECT_FALSE(Game()->GetSlotsLayout());
    std::shared_ptr<CItemInvSlotsLayout> layout = Inventory()->GetLayout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->GetParentObject(), Inventory());
    EXPECT_TRUE(layout->IsVisible());
    EXPECT_TRUE(Inventory()->IsVisible());
    // The coin was listed before the leave, so a build from scratch or a refill would have a
    // fourth candidate; the old assignment has to survive.
    EXPECT_EQ(SlotDefinitions(), "Cup Key Ring");
    EXPECT_EQ(Slots()[0]->GetInstance()->GetName(), cupName);
    // The first slot holds its cup and needs no waiting picture, the second still waits and has
    // one.
    EXPECT_FALSE(Slots()[0]->m_HelpAppearance.Lock());
    EXPECT_TRUE(Slots()[1]->m_HelpAppearance.Lock());
    // Exactly the saved three: a second set built beside them would give six.
    EXPECT_EQ(CountNamed(map, "__Slot_"), 3);
    EXPECT_EQ(CountNamed(map, "__Layout"), 1);
    // The game goes on where it was: the key still flies into its slot.
    Pick(kKey);
    EXPECT_EQ(Slots()[1]->GetInstance()->GetDefinition(), Def("Key"));
    Pick(kRing);
    EXPECT_TRUE(Game()->IsFinished());
}

// A save taken while the game runs in the shown map holds the game "Running" and its slots on the
// inventory, which keeps no link to the game: loaded and entered, the game takes its slots back and goes on.
TEST_F(ItemHoTest, ASaveTakenWhileTheGameRunsLoadsWithTheGameGoingOnInItsSlots)
{
    HallOptions options;
    options.itemsCount = 3;
    Load(options);
    Pick(kCup);
    const std::string cupName = Slots()[0]->GetInstance()->GetName();
    ASSERT_TRUE(Game()->IsRunning());

    // The map is not deactivated first, unlike in the test above, so the save has the layout on
    // the inventory and the game marked as running.
    map = SceneTest::ReloadThroughXmlAndBinary(map);
    ASSERT_TRUE(map);
    map->Activate();
    map->CreateGraphics();
    Frame();
    ASSERT_TRUE(Game()->IsRunning());
    // This link is not in the save and has to be made again when the map is entered.
    EXPECT_EQ(Inventory()->GetRunningGame(), Game());
    EXPECT_TRUE(Inventory()->TakesPartInHints());
    std::shared_ptr<CItemInvSlotsLayout> layout = Inventory()->GetLayout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->GetParentObject(), Inventory());
    // The slots are in use on the inventory and not parked in the game.
    EXPECT_FALSE(Game()->GetSlotsLayout());
    EXPECT_EQ(SlotDefinitions(), "Cup Key Ring");
    EXPECT_EQ(Slots()[0]->GetInstance()->GetName(), cupName);
    EXPECT_EQ(CountNamed(map, "__Layout"), 1) << "the saved slots are taken back, none are built anew";
    EXPECT_EQ(CountNamed(map, "__Slot_"), 3);
    Pick(kKey);
    EXPECT_EQ(Slots()[1]->GetInstance()->GetDefinition(), Def("Key"));
    Pick(kRing);
    EXPECT_TRUE(Game()->IsFinished());
}

TEST_F(ItemHoTest, ASecondGameIsRefusedWhileOneIsServedAndAnotherGameLaterShowsOnlyItsOwnCopies)
{
    HallOptions options;
    // The second game has no pick-ups of its own and asks for three slots against the first game's
    // two, so the later counts tell whose copies are left.
    options.extra =
        Object("Other", "CIHOSInstance", G(90), Property("Items Count", "3") + Property("Auto Start", "0"));
    Load(options);
    auto other = Find<CIHOSInstance>("Other");
    // Asking again for the game already served is accepted; a different game or none is refused.
    EXPECT_TRUE(Inventory()->BeginGame(Game()));
    EXPECT_FALSE(Inventory()->BeginGame(other));
    EXPECT_FALSE(Inventory()->BeginGame(nullptr));
    // True here does not mean that the game runs. IsRunning has to be asked for that.
    EXPECT_TRUE(other->Start()) << "refused by the inventory, still requested";
    EXPECT_FALSE(other->IsRunning());
    EXPECT_TRUE(other->m_Enabled);

    Game()->Finish();
    // A frame passes between the games so that the copies of the first one are gone before the
    // second builds its own.
    Frame();
    EXPECT_TRUE(other->Start());
    EXPECT_TRUE(other->IsRunning());
    // Three and not five: none of the two earlier copies may be left over.
    EXPECT_EQ(CountNamed(map, "__Slot_"), 3);
    EXPECT_EQ(CountNamed(map, "InvItemSlot"), 3);
}

TEST_F(ItemHoTest, DeletingASuspendedGameTakesItsParkedSlotsAndCopiesAlongAndLeavesTheRegistry)
{
    Load();
    const std::vector<std::shared_ptr<CIHOSInstance>> games = CIHOSInstance::GetRegisteredGames();
    // The registry is global and may hold other games, so the test compares with this count and
    // not with a fixed number.
    const size_t before = games.size();
    EXPECT_NE(std::find(games.begin(), games.end(), Game()), games.end()) << "a loaded game is registered";
    map->Deactivate();
    // The copies are still in the map, now below the suspended game, which is why deleting the
    // game has to remove them.
    ASSERT_EQ(CountNamed(map, "__Slot_"), 2);
    map->DeleteObject(Game());
    EXPECT_EQ(CountNamed(map, "__Slot_"), 0);
    EXPECT_EQ(CountNamed(map, "__Layout"), 0);
    // The registry is read anew, since the list above is a copy that still contains the deleted
    // game.
    EXPECT_EQ(CIHOSInstance::GetRegisteredGames().size(), before - 1);
}

// ---- starting ------------------------------------------------------------------------------------------

TEST_F(ItemHoTest, WithoutAutoStartTheGameWaitsForItsActionAndAMapWithoutInventoryKeepsItRequested)
{
    HallOptions options;
    options.autoStart = false;
    // The action names the game by its id, 40.
    options.extra = Object("StartIt", "CStartIHOSInstanceAction", G(91), Property("Instance", G(40)));
    Load(options);
    EXPECT_FALSE(Game()->IsRunning());
    EXPECT_FALSE(Game()->m_Enabled);
    // The pick-ups are in the map but do not react until the game has given their items to slots.
    EXPECT_FALSE(Pickup("Game.CupPickup")->IsInteractive());
    auto start = Find<CStartIHOSInstanceAction>("StartIt");
    EXPECT_TRUE(start->Execute());
    EXPECT_TRUE(Game()->IsRunning());
    EXPECT_FALSE(start->Execute()) << "a running game does not start again";
    // Without a target the action has nothing to start and answers false.
    start->m_Instance.Reset();
    EXPECT_FALSE(start->Execute());

    // Without an inventory the start answers false and the game stays requested.
    map->DeleteObject(Find<CHierarchyObject>("Inventory"));
    // A new game is created because the first one has already been started.
    auto loose = CastByClassDescriptor<CIHOSInstance>(
        map->CreateObject(CIHOSInstance::GetStaticClass(), "Loose", map->GetRoot()));
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->Start());
    // The request is kept just as when the inventory is busy with another game, but the answer
    // differs: false without an inventory, true with one that refuses.
    EXPECT_TRUE(loose->m_Enabled);
    EXPECT_FALSE(loose->IsRunning());
}

TEST_F(ItemHoTest, TheFinishActionEndsTheGameAimedAtTheGameOrAtItsInventory)
{
    // The shelf stands for an object that is neither a game nor an inventory, and the empty string
    // for no target at all.
    struct Case {
        const char* target;
        bool result, finished;
    } cases[] = {
        {"Game", true, true}, {"Inventory", true, true}, {"Shelf", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Loading does not clear the log, so an "OnFinished_log" from the case before would be
        // counted again.
        SceneTest::EventLog().clear();
        Load();
        auto action = CastByClassDescriptor<CFinishIHOSInstanceAction>(
            map->CreateObject(CFinishIHOSInstanceAction::GetStaticClass(), "FinishIt", map->GetRoot()));
        // Looks at the first character, so the empty name leaves the target unset.
        if (*c.target)
            action->m_Instance = Find<CHierarchyObject>(c.target);
        EXPECT_EQ(action->Execute(), c.result);
        EXPECT_EQ(Game()->IsFinished(), c.finished);
        EXPECT_EQ(SceneTest::EventLog().size(), c.finished ? 1u : 0u);
        // The default hall has two slots, and a game that was not finished keeps both.
        EXPECT_EQ(CountNamed(map, "__Slot_"), c.finished ? 0 : 2);
    }
    // Aimed at an inventory that serves nothing: true, and nothing happens.
    auto action = CastByClassDescriptor<CFinishIHOSInstanceAction>(
        map->CreateObject(CFinishIHOSInstanceAction::GetStaticClass(), "Again", map->GetRoot()));
    // The last case had no target, so its game is still running and is finished here by hand.
    Game()->Finish();
    action->m_Instance = Inventory();
    EXPECT_TRUE(action->Execute());
}

TEST_F(ItemHoTest, TheCheatKeysFinishTheGameOnlyForACheatProfile)
{
    Load();
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    // Down and up are sent with a frame after each, so the key is seen as pressed in one frame and
    // released in the next.
    auto press = [this](int key) {
        Low()->OnKeyDown(key, 0);
        Frame();
        Low()->OnKeyUp(key, 0);
        Frame();
    };
    // The first press is made with an ordinary profile and must do nothing.
    press(int(CIHOSInstance::kKeyF1));
    EXPECT_FALSE(Game()->IsFinished());
    // The profile is recognised as a cheat profile by its name, which the assertion confirms
    // before the key is tried.
    profiles->SelectProfile(profiles->CreateProfile("ZOQWUNT"));
    ASSERT_TRUE(IsCheatProfileActive());
    // The space key here and F1 elsewhere, so both keys are covered.
    press(int(CIHOSInstance::kKeySpace));
    EXPECT_TRUE(Game()->IsFinished());
    // A game that is not started finishes as well.
    HallOptions waiting;
    waiting.autoStart = false;
    // A new map, because the game above is finished for good. The cheat profile stays selected
    // across the load.
    Load(waiting);
    press(int(CIHOSInstance::kKeyF1));
    EXPECT_TRUE(Game()->IsFinished());
    // The profile manager outlives the test, so an ordinary profile is selected again before the
    // fixed test profile is restored. Otherwise later tests would run with the cheat keys on.
    profiles->SelectProfile(profiles->CreateProfile("ItemHoPlayer"));
    UseFixedTestProfile();
}

// ---- hints ---------------------------------------------------------------------------------------------

// While the game runs, an item waiting for a free slot is the step to pick up, and a found item in its
// slot, which cannot be picked again, is the item to use on the chest that wants it; the step uses it
// there. Once the game is over its inventory takes no part.
TEST_F(ItemHoTest, WhileTheGameRunsTheHintsPickUpWaitingItemsAndUseFoundOnes)
{
    HallOptions options;
    // The chest reacts to an item through its "OnUseItem" action, whose condition names the cup's
    // definition, id 3.
    options.extra = Object("Hints", "CHintSystem", G(70), "") +
                    Object("Chest", "CActiveElement", G(71), Box(700, 300),
                           Object("OnUseItem_cupUsed", "CSceneLogAction", G(72), "",
                                  Object("Conditions_cup", "CIsItemPickedV2Condition", G(73),
                                         Property("Item Definition", G(3)))));
    Load(options);
    std::shared_ptr<CHintSystem> hints = Find<CHintSystem>("Hints");
    ASSERT_TRUE(hints && Game()->IsRunning());
    // Starts from an empty list on each call, so the searches do not add up.
    auto search = [&]() {
        HintList records;
        hints->FindHints(map->GetRoot(), records, true, false);
        return records;
    };
    HintList records = search();
    // The key waits as well, but the search returns one step, the first in pick-up order.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->kind, SHintData::PickUpInstance);
    EXPECT_EQ(records[0]->itemInstance, Pickup("Game.CupPickup")->GetInstance());

    Pick(kCup);
    std::shared_ptr<CItemV2Instance> cup = Slots()[0]->GetInstance();
    ASSERT_TRUE(cup);
    // An item lying in its slot cannot be picked again, so a search going by that answer alone
    // would miss it. It has to be offered as an item to use.
    EXPECT_FALSE(cup->CanBePicked());
    records = search();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->kind, SHintData::UseItemInstance);
    EXPECT_EQ(records[0]->itemInstance, cup);
    EXPECT_EQ(records[0]->target, Find<CGameObject>("Chest"));
    EXPECT_TRUE(SceneTest::EventLog().empty()) << "the search only asks";
    // Now the step is really carried out, and the chest's action writes its entry.
    EXPECT_TRUE(CGameProjectHints::PerformHintStep(*records[0]));
    EXPECT_EQ(SceneTest::EventLog(), (std::vector<std::string>{"OnUseItem_cupUsed"}));
    EXPECT_FALSE(GetCurrentItemInstance()) << "the instance is not left in use";

    SceneTest::EventLog().clear();
    Game()->Finish();
    Frames(5);
    ASSERT_FALSE(Game()->IsRunning());
    // Other kinds of steps may still be found, or none. What must be gone are the two that concern
    // the game's items.
    for (const auto& record : search()) {
        EXPECT_NE(record->kind, SHintData::UseItemInstance);
        EXPECT_NE(record->kind, SHintData::PickUpInstance);
    }
}

// ---- "Solve" -------------------------------------------------------------------------------------------

TEST_F(ItemHoTest, TheSolveActionCallsATargetsSolveAndAnswersTrueAlsoWithoutOne)
{
    Load();
    auto solvable = CastByClassDescriptor<CItemHoSolvable>(
        map->CreateObject(CItemHoSolvable::GetStaticClass(), "Puzzle", map->GetRoot()));
    auto wrong = CastByClassDescriptor<CItemHoWrongSolve>(
        map->CreateObject(CItemHoWrongSolve::GetStaticClass(), "Other", map->GetRoot()));
    auto action = CastByClassDescriptor<CSolveAction>(
        map->CreateObject(CSolveAction::GetStaticClass(), "SolveIt", map->GetRoot()));
    ASSERT_TRUE(solvable && wrong && action);
    // The missing target is the one case here where the action answers false.
    EXPECT_FALSE(action->Execute()) << "no target";
    action->m_Target = solvable;
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(solvable->solved, 1);
    action->m_Target = wrong;
    // The answer is true although the function with a parameter is not called, so the result does
    // not prove that something was solved.
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(wrong->last, "");
    // A game as target is accepted too and goes on running: finishing it is the work of its own
    // action.
    action->m_Target = Game();
    EXPECT_TRUE(action->Execute());
    EXPECT_TRUE(Game()->IsRunning());
}

} // namespace ItemHoTest
