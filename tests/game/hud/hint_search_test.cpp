// The hint search over small garden maps: one table of cases per record kind, each record carried out
// through the game's play-through side and its effect checked; the order of switchers and the records of
// a target found behind them; tree order without shuffling and one choice per seed with it; availability
// questions that do not cross diary-map switchers; and a search that leaves the game exactly as it found
// it.
#include "hint_fixture.h"

#include "../items/item_v2_fixture.h"
#include "../scene/scene_fixture.h"
#include "game/diary/book.h"
#include "game/hud/hint_random.h"
#include "game/hud/hint_search.h"
#include "game/hud/hint_steps.h"
#include "game/hud/register_hints.h"
#include "game/items/item_box.h"
#include "game/items/item_object.h"
#include "game/scene/active_element.h"
#include "game/scene/game_map.h"
#include "logic/actions/action_logic.h"
#include "project/project_hints.h"
#include "scenario/hierarchy_switcher.h"
#include "support/map_xml.h"
#include "widgets/widget.h"

#include <cstdlib>
#include <functional>
#include <set>

using namespace Tovik;
using HintTest::ClickElement;
using HintTest::Id;
using HintTest::Plain;
using HintTest::UseElement;
using HintTest::ZoomContent;
using HintTest::ZoomSwitcher;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace HintSearchTest {

using Names = std::vector<std::string>;

Names NamesOf(const HintList& records)
{
    Names names;
    for (const auto& record : records)
        names.push_back(HintTest::HintMapTest::NameOf(*record));
    return names;
}

bool IsShown(const std::shared_ptr<CHierarchyObject>& object)
{
    auto widget = CastByClassDescriptor<CWidget>(object);
    return widget && widget->IsVisibleInTree();
}

// An apple lying in the garden, collectable, to be picked up.
std::string Apple()
{
    return Object("Apple", "CItem", Id(12),
                  Property("Item name", "Apple") + Property("Collectable", "1") +
                      Property("Object state", "0") + Property("Item Object", Id(80))) +
           Object("AppleSpot", "CItemObject", Id(80),
                  Property("Position", "700:500") + Property("Width", "40") + Property("Height", "40") +
                      Property("Item reference", Id(12)) + Property("Pick Up Hint", "HINT_APPLE"));
}

class HintSearchTest : public HintTest::HintMapTest {};

// The second-generation items in the garden: the definitions of a key and a coin, a chest whose use shows
// the gate only with a key in use, a shelf of two slots, the hidden gate and the body.
std::string ItemInstances(const std::string& body)
{
    const std::string box = Property("Width", "80") + Property("Height", "80") + Property("Pivot", "40:40");
    const std::string slot = box + Property("Inventory", Id(220));
    return Object("KeyDef", "CItemV2Def", Id(200), Property("Default Texture Name", "key.png")) +
           Object("CoinDef", "CItemV2Def", Id(201), Property("Default Texture Name", "coin.png")) +
           Object("Chest", "CActiveElement", Id(210),
                  Property("Position", "300:500") + Property("Width", "80") + Property("Height", "80"),
                  Object("OnUseItem_open", "CShowAction", Id(211), Property("Target", Id(30)),
                         Object("Conditions_key", "CIsItemPickedV2Condition", Id(212),
                                Property("Item Definition", Id(200))))) +
           Object("Shelf", "CItemV2ShelfInventory", Id(220),
                  Property("Position", "0:600") + Property("Width", "1024") + Property("Height", "168"),
                  Object("Layout", "CItemInvSlotsLayout", Id(221),
                         Property("Width", "1024") + Property("Height", "168") +
                             Property("Slots", Id(222) + "|" + Id(223)),
                         Object("A", "CItemV2InvSlot", Id(222), Property("Position", "100:40") + slot) +
                             Object("B", "CItemV2InvSlot", Id(223), Property("Position", "200:40") + slot))) +
           Plain("Gate", 30, true) + body;
}

std::string CoinLying()
{
    return Object("CoinPickup", "CItemV2Pickup", Id(202),
                  Property("Position", "700:500") + Property("Width", "80") + Property("Height", "80") +
                      Property("Pivot", "40:40") + Property("Definition", Id(201)));
}

// A game map in the garden, hidden, taking part in the hints when asked.
std::string HiddenGameMap(bool useHints)
{
    return Object("Map", "CGameMap", Id(230), Property("Use Hints", useHints ? "1" : "0"));
}

TEST_F(HintSearchTest, EachKindIsFoundAndCarriedOutAsThePlayerWouldTakeTheStep)
{
    struct Case {
        const char* name;
        std::string body;
        Names expected;
        // What carrying out the last record changed; empty where the step needs a zoom scene to show the
        // zoom, which the garden has not (the zoom tests open one).
        std::function<void(HintSearchTest&)> check;
    };
    const Case cases[] = {
        {"a click that shows the gate",
         ClickElement("Lever", 20, Id(30), true) + Plain("Gate", 30, true),
         {"1:Lever"},
         [](HintSearchTest& t) {
             EXPECT_TRUE(IsShown(t.map->FindObjectByPath("Gate")));
             EXPECT_FALSE(IsShown(t.map->FindObjectByPath("Lever")));
         }},
        {"the rusty key used on the door",
         UseElement("Door", 50, 10),
         {"2:Door"},
         [](HintSearchTest& t) { EXPECT_EQ(t.TakeLog(), (Names{"Actions_Door_used"})); }},
        {"an item use comes before a click",
         ClickElement("Lever", 20, Id(30), false) + Plain("Gate", 30, true) + UseElement("Door", 50, 10),
         {"2:Door"},
         [](HintSearchTest& t) { EXPECT_EQ(t.TakeLog(), (Names{"Actions_Door_used"})); }},
        {"the rusty key put into the lock box that waits for it",
         Object("Lock", "CItemBox", Id(90),
                Property("Good Item Pattern Name", "Key") + Property("Position", "600:300") +
                    Property("Width", "60") + Property("Height", "60")),
         {"2:Lock"},
         [](HintSearchTest& t) {
             auto lock = t.Find<CItemBox>("Lock");
             ASSERT_TRUE(lock);
             EXPECT_EQ(lock->GetInsertedItem(), t.key);
         }},
        {"the apple picked up",
         Apple(),
         {"0:AppleSpot"},
         [](HintSearchTest& t) {
             auto spot = t.Find<CItemObject>("AppleSpot");
             ASSERT_TRUE(spot);
             EXPECT_FALSE(spot->CanBePicked());
         }},
        {"a lever behind a zoom switcher",
         ZoomSwitcher("Drawer", 60, 70) +
             ZoomContent("DrawerView", 70, ClickElement("Lever", 20, Id(30), true)) + Plain("Gate", 30, true),
         {"1:Lever", "6:Drawer"},
         nullptr},
        {"a lever behind two zoom switchers",
         ZoomSwitcher("Drawer", 60, 70) +
             ZoomContent("DrawerView", 70,
                         ZoomSwitcher("Box", 62, 72) +
                             ZoomContent("BoxView", 72, ClickElement("Lever", 20, Id(30), true))) +
             Plain("Gate", 30, true),
         {"1:Lever", "6:Drawer"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.body);
        HintList records = Search();
        ASSERT_EQ(NamesOf(records), c.expected);
        if (records.back()->kind == SHintData::UseItem) {
            EXPECT_EQ(records.back()->item, key);
        }
        EXPECT_TRUE(CGameProjectHints::PerformHintStep(*records.back()));
        map->Update(0.0);
        if (!c.check)
            continue;
        c.check(*this);
        // The step changed the game: the same record is not proposed again.
        HintList after = Search();
        if (!after.empty()) {
            EXPECT_NE(NamesOf(after), c.expected);
        }
    }
}

// The guide's recipe of a box whose item the player wants back in the bar: the hook holds the rusty key,
// and taking it out runs its "Item Removed" list, which takes the key out of the hand and gives its
// stand-in, the spare key, into the bar. Taking it out is a step only where the story needs the spare key
// (an object takes its use), and only when nothing else is to be done; carried out as the player's click on
// the hook, it puts the spare key into the bar, whose use is the next step.
TEST_F(HintSearchTest, ABoxIsAStepWhenAnObjectTakesWhatTakingItsItemOutGives)
{
    const std::string hook = HintTest::StandInHook();
    struct Case {
        const char* name;
        std::string body;
        Names expected;
    };
    const Case cases[] = {
        {"a door that takes the spare key", hook + UseElement("Door", 50, 95), {"12:Hook"}},
        {"nothing takes the spare key", hook, {}},
        {"a click comes before the hook",
         hook + UseElement("Door", 50, 95) + ClickElement("Lever", 20, Id(30), true) +
             Plain("Gate", 30, true),
         {"1:Lever"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.body);
        auto box = Find<CItemBox>("Hook");
        auto spare = Find<CItem>("SpareKey");
        ASSERT_TRUE(box && spare);
        ASSERT_TRUE(box->DoInsertItem(key));
        HintList records = Search();
        ASSERT_EQ(NamesOf(records), c.expected);
        if (c.expected != Names{"12:Hook"})
            continue;
        EXPECT_EQ(records.back()->item, spare) << "the record names what the hook gives";
        EXPECT_FALSE(bar->GetSelectedItem()) << "the search leaves the hand empty";
        EXPECT_TRUE(CGameProjectHints::PerformHintStep(*records.back()));
        map->Update(0.0);
        EXPECT_FALSE(box->GetInsertedItem());
        EXPECT_EQ(key->GetObjectState(), CItem::kStateUsedUp);
        EXPECT_EQ(spare->GetObjectState(), CItem::kStateInInventory);
        EXPECT_EQ(NamesOf(Search()), (Names{"2:Door"})) << "the spare key's use is the next step";
        // Carried out with the hook empty, the step does nothing.
        EXPECT_FALSE(CGameProjectHints::PerformHintStep(*records.back()));
    }
}

// The steps of the second-generation items and of the game map: each found where it is the step to take,
// after the steps that come before it, and carried out; a plain instance held in an inventory is no item
// to use.
TEST_F(HintSearchTest, ItemInstancesAndTheGameMapAreFoundInTheirTurnAndCarriedOut)
{
    ASSERT_TRUE(ItemV2Test::ItemV2ClassesReady());
    struct Case {
        const char* name;
        std::string body;
        // The definition of an instance placed in slot A before the search, if any.
        const char* inSlot;
        Names expected;
        std::function<void(HintSearchTest&, const SHintData&)> check;
    };
    // The records' names, an instance named by the owner it lies in (its own name is made up).
    auto described = [](const HintList& records) {
        Names names = NamesOf(records);
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i]->itemInstance && records[i]->itemInstance->GetItemOwner())
                names[i] = std::to_string(records[i]->kind) + ":" +
                           records[i]->itemInstance->GetItemOwner()->GetName();
        return names;
    };
    auto gateShown = [](HintSearchTest& t, const SHintData&) {
        EXPECT_TRUE(IsShown(t.map->FindObjectByPath("Gate")));
    };
    const Case cases[] = {
        // A plain instance can always be picked, so it is never tried on an object: the chest that would
        // open for the key in the shelf is no step.
        {"a plain key held in the shelf is not tried on the chest", ItemInstances(""), "KeyDef", {}, nullptr},
        {"the coin lying in the garden picked up onto the shelf",
         ItemInstances(CoinLying()),
         nullptr,
         {"11:CoinPickup"},
         [](HintSearchTest& t, const SHintData& record) {
             ASSERT_TRUE(record.itemInstance);
             EXPECT_EQ(record.itemInstance->GetDefinition(), t.Find<CItemV2Def>("CoinDef"));
             std::shared_ptr<CItemV2Owner> owner = record.itemInstance->GetItemOwner();
             EXPECT_TRUE(owner == t.Find<CItemV2Owner>("Shelf.Layout.A") ||
                         owner == t.Find<CItemV2Owner>("Shelf.Layout.B"))
                 << (owner ? owner->GetName() : "no owner");
         }},
        {"a click comes before picking up an instance",
         ItemInstances(CoinLying() + ClickElement("Lever", 20, Id(30), true)),
         nullptr,
         {"1:Lever"},
         gateShown},
        // The map is offered only where it leads to a place with something to do (the game map's play tests
        // travel on one).
        {"a hidden map that leads nowhere is not offered once nothing else is to be done",
         Plain("Gate", 30, true) + HiddenGameMap(true),
         nullptr,
         {},
         nullptr},
        {"a map that takes no part in the hints",
         Plain("Gate", 30, true) + HiddenGameMap(false),
         nullptr,
         {},
         nullptr},
        {"anything to do in the garden comes before the map",
         ClickElement("Lever", 20, Id(30), true) + Plain("Gate", 30, true) + HiddenGameMap(true),
         nullptr,
         {"1:Lever"},
         gateShown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.body);
        std::shared_ptr<CItemV2Instance> placed;
        if (c.inSlot) {
            placed = Find<CItemV2Def>(c.inSlot)->CreateInstance();
            ASSERT_TRUE(placed && Find<CItemV2Owner>("Shelf.Layout.A")->Accept(placed, false));
        }
        HintList records = Search();
        ASSERT_EQ(described(records), c.expected);
        if (records.empty())
            continue;
        const SHintData& step = *records.back();
        EXPECT_EQ(GetCurrentItemInstance(), nullptr) << "the search leaves no instance in use";
        EXPECT_TRUE(CGameProjectHints::PerformHintStep(step));
        map->Update(0.0);
        c.check(*this, step);
        // The step changed the game: the same record is not proposed again.
        HintList after = Search();
        if (!after.empty()) {
            EXPECT_NE(described(after), c.expected);
        }
    }
}

// A step that names nothing does nothing; the run that found it goes on, except for a kind of no meaning.
TEST_F(HintSearchTest, AnEmptyGardenGivesNoRecordAndTheStepsOfNothingDoNothing)
{
    Load(Plain("Gate", 30, false));
    EXPECT_TRUE(Search().empty());
    HintList records;
    EXPECT_FALSE(hints->FindNextStep(records));
    EXPECT_TRUE(records.empty());
    const struct {
        const char* name;
        int32_t kind;
        bool known;
    } kinds[] = {{"pick-up of nothing", SHintData::PickUp, true},
                 {"click on nothing", SHintData::Click, true},
                 {"item use without an item", SHintData::UseItem, true},
                 {"minigame", SHintData::Minigame, true},
                 {"found object of no game", SHintData::HOInstance, true},
                 {"no switcher", SHintData::HierarchySwitcher, true},
                 {"no zoom switcher", SHintData::ZoomSwitcher, true},
                 {"no minigame switcher", SHintData::MinigameSwitcher, true},
                 {"close without a zoom", SHintData::CloseZoom, true},
                 {"map without a map", SHintData::GameMap, true},
                 {"instance use without an instance", SHintData::UseItemInstance, true},
                 {"pick-up of no instance", SHintData::PickUpInstance, true},
                 {"taking out of no box", SHintData::TakeFromBox, true},
                 {"a kind of no meaning", 13, false},
                 {"a negative kind", -1, false}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        SHintData record;
        record.kind = k.kind;
        EXPECT_FALSE(CGameProjectHints::PerformHintStep(record));
        EXPECT_EQ(CGameProjectHints::IsKnownKind(k.kind), k.known);
    }
}

TEST_F(HintSearchTest, WithoutShufflingTheFirstUsefulObjectInTreeOrderWins)
{
    Load(ClickElement("LeverA", 20, Id(30), false) + ClickElement("LeverB", 24, Id(30), false) +
         Plain("Gate", 30, true));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(NamesOf(Search()), (Names{"1:LeverA"}));
}

// An element whose item-use lists hold only use-item actions is offered only their items; one whose lists
// hold an action that answers whatever is in the hand (showing the hidden gate) is offered the bar's first.
TEST_F(HintSearchTest, AnItemUseIsOfferedTheItemsTheElementsActionsTake)
{
    const auto door = [](const std::string& lists) {
        return Object("Door", "CActiveElement", Id(50),
                      Property("Position", "500:300") + Property("Width", "80") + Property("Height", "80"),
                      lists);
    };
    const auto use = [](const std::string& name, int id, const std::string& target) {
        return Object(name, "CUseItemAction", Id(id), target.empty() ? "" : Property("Target", target),
                      SceneTest::LogAction("Actions_" + name, Id(id + 1)));
    };
    struct Case {
        const char* name;
        std::string body;
        // "key", "gem" or empty for no record.
        std::string offered;
    };
    const Case cases[] = {
        {"the door takes the gem, the bar's second item", door(use("OnUseItem_gem", 51, Id(11))), "gem"},
        {"each item through its own action: the bar's order wins",
         door(use("OnUseItem_gem", 51, Id(11)) + use("OnUseItem_key", 53, Id(10))), "key"},
        {"a use-item action without a target takes nothing", door(use("OnUseItem_none", 51, "")), ""},
        {"another action beside the gem's answers any item in the hand",
         door(use("OnUseItem_gem", 51, Id(11)) +
              Object("OnUseItem_show", "CShowAction", Id(55), Property("Target", Id(30)))) +
             Plain("Gate", 30, true),
         "key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.body);
        HintList records = Search();
        if (c.offered.empty()) {
            EXPECT_TRUE(records.empty());
            continue;
        }
        ASSERT_EQ(NamesOf(records), (Names{"2:Door"}));
        EXPECT_EQ(records.back()->item, c.offered == "key" ? key : gem);
        EXPECT_FALSE(bar->GetSelectedItem());
    }
}

TEST_F(HintSearchTest, TheSeededSearchMakesOneChoicePerSeed)
{
    std::string levers;
    for (int i = 0; i < 6; ++i)
        levers += ClickElement("Lever" + std::to_string(i), 100 + 4 * i, Id(30), false,
                               std::to_string(100 + 50 * i) + ":300");
    Load(levers + Plain("Gate", 30, true));
    std::set<std::string> chosen;
    for (int seed : {1, 2, 3, 77, 1234, 32767}) {
        SCOPED_TRACE(seed);
        SetHintRandomSeed(seed);
        HintList first;
        ASSERT_TRUE(hints->FindNextStepSeeded(first));
        for (int again = 0; again < 3; ++again) {
            HintList next;
            ASSERT_TRUE(hints->FindNextStepSeeded(next));
            EXPECT_EQ(NamesOf(next), NamesOf(first));
        }
        chosen.insert(NamesOf(first).back());
    }
    // The seeds do choose: not every seed falls on the same lever.
    EXPECT_GT(chosen.size(), 1u);
    EXPECT_FALSE(IsHintRandomSeeded());
}

TEST_F(HintSearchTest, ZoomAndHiddenObjectSwitchersComeBeforeLocationSwitchersLaterZoomsFirst)
{
    // Two zoom switchers lead to two drawers, each with a lever: the later switcher in tree order wins.
    Load(ZoomSwitcher("Left", 60, 70, "100:100") + ZoomSwitcher("Right", 61, 71, "200:100") +
         ZoomContent("LeftView", 70, ClickElement("LeverL", 20, Id(30), false)) +
         ZoomContent("RightView", 71, ClickElement("LeverR", 24, Id(30), false)) + Plain("Gate", 30, true));
    EXPECT_EQ(NamesOf(Search()), (Names{"1:LeverR", "6:Right"}));
}

// A second map, the shed, that a location switcher of the garden leads to through a project node.
class HintSwitcherTest : public HintTest::HintMapTest {
protected:
    void SetUp() override
    {
        HintTest::HintMapTest::SetUp();
        saved = InstallSwitcherProject(std::make_shared<SShedNode>(*this));
    }
    void TearDown() override
    {
        InstallSwitcherProject(saved);
        if (shed)
            shed->Shutdown();
        shed.reset();
        HintTest::HintMapTest::TearDown();
    }
    void LoadShed(bool withLever)
    {
        const std::string lever =
            Object("ShedLever", "CActiveElement", Guid(78, 2),
                   Property("Position", "300:300") + Property("Width", "80") + Property("Height", "80"),
                   Object("OnUse_show", "CShowAction", Guid(78, 3), Property("Target", Guid(78, 4)))) +
            Object("Lamp", "CWidget", Guid(78, 4), Property("Visible", "0"));
        shed = SceneTest::LoadMapXml(TovikTest::Map(
            Object("Shed", "CHierarchyRoot", Guid(78, 1), "", withLever ? lever : std::string())));
        ASSERT_TRUE(shed);
        shed->Activate();
        shed->Update(0.0);
    }
    static std::string Door(const char* cls, const std::string& extra = "")
    {
        return Object("ShedNode", "CHierarchyObject", Id(90), "") +
               Object("ToShed", cls, Id(91),
                      Property("Position", "900:400") + Property("Width", "80") + Property("Height", "80") +
                          Property("Target", Id(90)) + Property("NoFade", "1") + extra);
    }

    // The project's answer for the node "ShedNode": the shed map.
    struct SShedNode : ISwitcherProject {
        explicit SShedNode(HintSwitcherTest& test) : test(test) {}
        std::shared_ptr<CHierarchy> GetNodeHierarchy(const CHierarchyObject&,
                                                     const std::shared_ptr<CHierarchyObject>& node) override
        {
            return node && node->GetName() == "ShedNode" ? test.shed : nullptr;
        }
        HintSwitcherTest& test;
    };

    std::shared_ptr<ISwitcherProject> saved;
    std::shared_ptr<CHierarchy> shed;
};

TEST_F(HintSwitcherTest, ATargetInAnotherMapIsFoundThroughItsSwitcherWhichIsThenTaken)
{
    const struct {
        const char* name;
        const char* cls;
        int32_t kind;
    } doors[] = {{"a location switcher", "CLocationSwitcher", SHintData::HierarchySwitcher},
                 {"a minigame switcher", "CMinigameSwitcher", SHintData::MinigameSwitcher}};
    for (const auto& door : doors) {
        SCOPED_TRACE(door.name);
        LoadShed(true);
        Load(Door(door.cls));
        HintList records = Search();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(NamesOf(records).front(), "1:ShedLever");
        EXPECT_EQ(records.back()->kind, door.kind);
        auto toShed = Find<CHierarchySwitcher>("ToShed");
        ASSERT_TRUE(toShed);
        EXPECT_EQ(records.back()->hierarchySwitcher, toShed);
        EXPECT_FALSE(toShed->IsActive());
        EXPECT_TRUE(CGameProjectHints::PerformHintStep(*records.back()));
        // The switch is requested of the project, as a click on the door does.
        EXPECT_TRUE(toShed->IsActive());
    }
}

TEST_F(HintSwitcherTest, AvailabilityQuestionsDoNotCrossDiaryMapSwitchersNorCloseZooms)
{
    LoadShed(true);
    Load(Door("CLocationSwitcher"));
    EXPECT_TRUE(hints->HasAvailableHint(shed));
    // The location switcher is on the diary's map: the garden itself has nothing to do.
    EXPECT_FALSE(hints->HasAvailableHint(map));
    EXPECT_FALSE(hints->HasAvailableHint(nullptr));
    // A minigame switcher is never on the diary's map, so the question crosses it.
    Load(Door("CMinigameSwitcher"));
    EXPECT_TRUE(hints->HasAvailableHint(map));
    // A switcher whose shed has nothing to do leads nowhere useful.
    LoadShed(false);
    Load(Door("CMinigameSwitcher"));
    EXPECT_FALSE(hints->HasAvailableHint(map));
    EXPECT_TRUE(Search().empty());
}

TEST_F(HintSearchTest, ACollectableItemOutsideTheBarIsNeverProposedForUse)
{
    // The door takes the apple, which still lies in the garden: picking it up is the step.
    Load(Apple() + UseElement("Door", 50, 12));
    EXPECT_EQ(NamesOf(Search()), (Names{"0:AppleSpot"}));
    EXPECT_FALSE(bar->GetSelectedItem());
}

TEST_F(HintSearchTest, TheSearchLeavesTheGameAsItFoundIt)
{
    Load(ClickElement("LeverA", 20, Id(30), false) + ClickElement("LeverB", 24, Id(30), false) +
         Plain("Gate", 30, true) + UseElement("Door", 50, 11) + Apple() + ZoomSwitcher("Drawer", 60, 70) +
         ZoomContent("DrawerView", 70, ClickElement("Lever", 120, Id(30), true)));
    bar->SelectItem(key);
    ASSERT_EQ(bar->GetSelectedItem(), key);
    const std::string before = SceneTest::SaveMapXml(map);
    const struct {
        const char* name;
        std::function<bool(HintList&)> search;
    } searches[] = {
        {"the hint button's search",
         [this](HintList& out) { return hints->FindHints(map->GetRoot(), out, true, true); }},
        {"the play-through's search", [this](HintList& out) { return hints->FindNextStep(out); }},
        {"the seeded search", [this](HintList& out) { return hints->FindNextStepSeeded(out); }},
        {"an availability question", [this](HintList&) { return hints->HasAvailableHint(map); }},
    };
    SetHintRandomSeed(99);
    for (const auto& s : searches) {
        SCOPED_TRACE(s.name);
        srand(5);
        const int expected = rand();
        srand(5);
        const int seedState = GetHintRandomState();
        HintList records;
        EXPECT_TRUE(s.search(records));
        EXPECT_EQ(rand(), expected);
        EXPECT_EQ(GetHintRandomState(), seedState);
        EXPECT_FALSE(IsHintProbeMode());
        EXPECT_FALSE(IsHintProbeHit());
        EXPECT_EQ(bar->GetSelectedItem(), key);
        EXPECT_EQ(SceneTest::SaveMapXml(map), before);
        EXPECT_TRUE(TakeLog().empty());
    }
}

// The search keeps what it gathered under a root from one search to the next: an element moved into or out
// of the root, or deleted, counts from the next search on, and a deleted one is not kept alive.
TEST_F(HintSearchTest, WhatTheSearchGathersFollowsTheTreeFromSearchToSearch)
{
    Load(ZoomContent("DrawerView", 70, Plain("Note", 71, false)) + ClickElement("Lever", 20, Id(30), false) +
         Plain("Gate", 30, true));
    auto drawer = Find<CHierarchyObject>("DrawerView");
    auto lever = Find<CHierarchyObject>("Lever");
    ASSERT_TRUE(drawer && lever);
    const auto searchIn = [this](const std::shared_ptr<CHierarchyObject>& root) {
        HintList records;
        hints->FindHints(root, records, true, false);
        return NamesOf(records);
    };
    EXPECT_EQ(searchIn(map->GetRoot()), (Names{"1:Lever"}));
    EXPECT_EQ(searchIn(drawer), Names{});
    ASSERT_TRUE(lever->Reparent(drawer, false));
    EXPECT_EQ(searchIn(drawer), (Names{"1:Lever"}));
    // Inside the hidden drawer the lever is no step from the garden.
    EXPECT_EQ(searchIn(map->GetRoot()), Names{});
    ASSERT_TRUE(lever->Reparent(map->GetRoot(), false));
    EXPECT_EQ(searchIn(drawer), Names{});
    EXPECT_EQ(searchIn(map->GetRoot()), (Names{"1:Lever"}));
    const std::weak_ptr<CHierarchyObject> gone = lever;
    map->DeleteObject(lever);
    lever.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(searchIn(map->GetRoot()), Names{});
}

// A garden of branches for the kept search: a hidden store with a spare lever, the scene's two branches
// (a plug whose only action is filed under no event, and a crank that shows the gate), the door that takes
// the apple, a drawer with a knob and the apple, and two hidden widgets.
std::string GardenOfBranches()
{
    const auto group = [](const std::string& name, int id, const std::string& body, bool hidden = false) {
        return Object(name, "CWidget", Id(id), hidden ? Property("Visible", "0") : "", body);
    };
    const std::string plug =
        Object("Plug", "CActiveElement", Id(110),
               Property("Position", "200:300") + Property("Width", "80") + Property("Height", "80"),
               Object("OnIdle_show", "CShowAction", Id(111), Property("Target", Id(30))));
    return group("Store", 100, ClickElement("Spare", 24, Id(30), false), true) +
           group("Scene", 101,
                 group("Left", 102, plug) + group("Right", 103, ClickElement("Crank", 20, Id(30), false))) +
           UseElement("Door", 50, 12) + ZoomSwitcher("Drawer", 60, 70) +
           ZoomContent("DrawerView", 70, ClickElement("Knob", 28, Id(30), false) + Apple()) +
           Plain("Gate", 30, true) + Plain("Hidden0", 104, true) + Plain("Hidden1", 105, true);
}

// The search keeps what it gathered under each branch of a root: after any change of the tree between two
// searches, the search that kept its objects answers as a search that never searched before.
TEST_F(HintSearchTest, AKeptSearchAnswersAsAFreshOneAfterEachChangeOfTheTree)
{
    struct Case {
        const char* name;
        std::function<void(HintSearchTest&)> change;
        Names expected;
    };
    const auto find = [](HintSearchTest& t, const std::string& path) {
        HierarchyObjectPtr found = t.map->FindObjectByPath(path);
        EXPECT_TRUE(found) << path;
        return found;
    };
    const auto show = [](const HierarchyObjectPtr& object, bool visible) {
        auto widget = CastByClassDescriptor<CWidget>(object);
        ASSERT_TRUE(widget);
        widget->SetVisible(visible);
    };
    const Names drawer{"1:Knob", "6:Drawer"};
    const Case cases[] = {
        {"nothing changed", [](HintSearchTest&) {}, {"1:Crank"}},
        {"two hidden widgets of the root swapped",
         [&](HintSearchTest& t) { EXPECT_TRUE(t.map->GetRoot()->MoveChildDown(find(t, "Hidden0"))); },
         {"1:Crank"}},
        {"the scene's branches swapped",
         [&](HintSearchTest& t) { EXPECT_TRUE(find(t, "Scene")->MoveChildDown(find(t, "Scene.Left"))); },
         {"1:Crank"}},
        {"a copy of the spare lever added in front of the plug",
         [&](HintSearchTest& t) {
             const HierarchyObjectPtr left = find(t, "Scene.Left");
             const HierarchyObjectPtr copy = t.map->Clone(find(t, "Store.Spare"), left);
             ASSERT_TRUE(copy);
             EXPECT_TRUE(left->MoveChildUp(copy));
         },
         {"1:Spare"}},
        {"the crank removed", [&](HintSearchTest& t) { t.map->DeleteObject(find(t, "Scene.Right.Crank")); },
         drawer},
        {"the crank's action removed",
         [&](HintSearchTest& t) { t.map->DeleteObject(find(t, "Scene.Right.Crank.OnUse_show")); }, drawer},
        {"the plug's action renamed into its click event",
         [&](HintSearchTest& t) {
             EXPECT_TRUE(find(t, "Scene.Left.Plug.OnIdle_show")->SetName("OnUse_show"));
         },
         {"1:Plug"}},
        {"the crank's action renamed out of its click event",
         [&](HintSearchTest& t) {
             EXPECT_TRUE(find(t, "Scene.Right.Crank.OnUse_show")->SetName("OnIdle_show"));
         },
         drawer},
        {"the spare lever moved from the store into the left branch",
         [&](HintSearchTest& t) {
             EXPECT_TRUE(find(t, "Store.Spare")->Reparent(find(t, "Scene.Left"), false));
         },
         {"1:Spare"}},
        {"the crank moved into the drawer behind the knob",
         [&](HintSearchTest& t) {
             EXPECT_TRUE(find(t, "Scene.Right.Crank")->Reparent(find(t, "DrawerView"), false));
         },
         drawer},
        {"the knob moved out of the drawer into the left branch",
         [&](HintSearchTest& t) {
             EXPECT_TRUE(find(t, "DrawerView.Knob")->Reparent(find(t, "Scene.Left"), false));
         },
         {"1:Knob"}},
        {"the right branch hidden", [&](HintSearchTest& t) { show(find(t, "Scene.Right"), false); }, drawer},
        {"the store shown", [&](HintSearchTest& t) { show(find(t, "Store"), true); }, {"1:Spare"}},
        {"the apple taken into the bar",
         [&](HintSearchTest& t) {
             SHintData pick;
             pick.kind = SHintData::PickUp;
             pick.pickUpObject = CastByClassDescriptor<CGameObject>(find(t, "DrawerView.AppleSpot"));
             ASSERT_TRUE(pick.pickUpObject);
             EXPECT_TRUE(CGameProjectHints::PerformHintStep(pick));
             t.map->Update(0.0);
         },
         {"2:Door"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(GardenOfBranches());
        const HierarchyObjectPtr root = map->GetRoot();
        const HierarchyObjectPtr drawerView = find(*this, "DrawerView");
        ASSERT_TRUE(root && drawerView);
        // The hint system's search gathers the root and the drawer before the change.
        HintList records;
        ASSERT_TRUE(hints->FindHints(root, records, true, false));
        ASSERT_EQ(NamesOf(records), (Names{"1:Crank"}));
        hints->HasHintInside(drawerView);
        c.change(*this);
        HintList kept;
        hints->FindHints(root, kept, true, false);
        HintList fresh;
        CPAHintLogic().Search(root, fresh, true, false);
        EXPECT_EQ(NamesOf(kept), NamesOf(fresh));
        EXPECT_EQ(NamesOf(kept), c.expected);
        EXPECT_EQ(hints->HasHintInside(drawerView), CPAHintLogic().HasHintInside(drawerView));
    }
}

TEST_F(HintSearchTest, ThePlayThroughFindsTheGameSideThroughTheProjectOnlyWithAHud)
{
    const std::string garden = ClickElement("Lever", 20, Id(30), true) + Plain("Gate", 30, true);
    Load(garden);
    EXPECT_FALSE(FindProjectHints());
    Load(garden + Object("HUD", "CHUD", Id(95), ""));
    std::shared_ptr<IProjectHints> side = FindProjectHints();
    ASSERT_TRUE(side);
    EXPECT_TRUE(side->IsHudEnabled());
    EXPECT_FALSE(side->PerformLastHintAction());
    for (bool seeded : {false, true}) {
        SCOPED_TRACE(seeded);
        ASSERT_TRUE(side->CollectHintActions(seeded));
        EXPECT_EQ(NamesOf(static_cast<CGameProjectHints&>(*side).GetRecords()), (Names{"1:Lever"}));
    }
    EXPECT_TRUE(side->PerformLastHintAction());
    map->Update(0.0);
    EXPECT_TRUE(IsShown(map->FindObjectByPath("Gate")));
    // The step carried out is kept only weakly: the records go, so no object outlives its map for them.
    EXPECT_TRUE(static_cast<CGameProjectHints&>(*side).GetRecords().empty());
    auto last = static_cast<CGameProjectHints&>(*side).GetLastPerformed();
    ASSERT_TRUE(last);
    EXPECT_EQ(NamesOf({last}), (Names{"1:Lever"}));
    // Nothing is left to do: the search fails and the old step is gone.
    EXPECT_FALSE(side->CollectHintActions(false));
    EXPECT_FALSE(side->PerformLastHintAction());
    // A hidden HUD takes no part.
    Find<CWidget>("HUD")->SetVisible(false);
    EXPECT_FALSE(side->IsHudEnabled());
}

// A book of four pages with its two arrows; the lever lies on page 2 and "Requied" marks page 3. The arrow
// towards a page with something to do (or a required page not seen) is the step, until a spread holding
// something to do is on show: then that comes first. Asking changes nothing.
TEST_F(HintSearchTest, TheBooksArrowLeadsToThePageThatHoldsSomethingToDo)
{
    std::string pages, list;
    for (int i = 0; i < 4; ++i) {
        const int n = 300 + 10 * i;
        const std::string x = i % 2 == 0 ? "600" : "400";
        const std::string lever = i == 2 ? ClickElement("Lever", n + 1, Id(30), true, x + ":300") : "";
        pages +=
            Object("Page" + std::to_string(i), "CBookPage", Id(n),
                   Property("Position", x + ":300") + Property("Width", "200") + Property("Height", "300") +
                       Property("Pivot", "100:150") + (i == 3 ? Property("Requied", "1") : ""),
                   lever);
        list += (i ? "|" : "") + Id(n);
    }
    const std::string arrow = Property("Width", "60") + Property("Height", "60") + Property("Pivot", "30:30");
    const std::string book =
        Object("Book", "CBook", Id(299),
               Property("Pages", list) + Property("Page switchers", Id(350) + "|" + Id(351)) +
                   Property("Current page number", "0"),
               pages) +
        Object("Next", "CBookPageSwitcher", Id(350), Property("Position", "900:600") + arrow) +
        Object("Prev", "CBookPageSwitcher", Id(351),
               Property("Switcher type", "1") + Property("Position", "100:600") + arrow);
    Load(book + Plain("Gate", 30, true));
    auto bookObject = Find<CBook>("Book");
    auto next = Find<CBookPageSwitcher>("Next");
    auto prev = Find<CBookPageSwitcher>("Prev");
    ASSERT_TRUE(bookObject && next && prev);
    const struct {
        int page;    // the current page
        bool nextIs; // the forward arrow is a hint target
        bool prevIs;
        bool onShow; // the shown spread holds the lever
    } cases[] = {{0, true, false, false}, {1, false, false, true}, {3, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        bookObject->m_CurrentPage = c.page;
        for (int i = 0; i < 4; ++i) {
            auto page = Find<CBookPage>("Book.Page" + std::to_string(i));
            page->m_Active = i == c.page || (c.page % 2 == 1 && i == c.page + 1);
            page->m_Visited = page->m_Visited || page->m_Active;
        }
        EXPECT_EQ(bookObject->IsHintOnShownPage(), c.onShow);
        EXPECT_EQ(next->HasHintAction(), c.nextIs);
        EXPECT_EQ(prev->HasHintAction(), c.prevIs);
        EXPECT_FALSE(IsShown(map->FindObjectByPath("Gate"))) << "a question never pulls the lever";
        EXPECT_TRUE(TakeLog().empty());
        EXPECT_FALSE(IsHintProbeMode());
    }
    // Nothing left on page 2 and page 3 seen: no arrow leads anywhere.
    Find<CWidget>("Book.Page2.Lever")->SetVisible(false);
    bookObject->m_CurrentPage = 0;
    EXPECT_FALSE(next->HasHintAction());
}

} // namespace HintSearchTest
