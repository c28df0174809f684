// The new-object window: presenting and its refusals, dropping into the inventory with a refused item, the
// input block of slot widgets and the item-area cursor through the engine, the finish pass, older names of
// "Uncollected", and items shown when a save was taken reaching the inventory after a load, in order.
#include "game/game_fixture.h"
#include "game/scene/scene_fixture.h"

#include "core/guid.h"
#include "core/zull.h"
#include "game/items/item.h"
#include "game/items/new_object_panel.h"
#include "hierarchy/hierarchy_services.h"
#include "input/cursor.h"
#include "reflection/cast.h"
#include "scenario/scenario.h"
#include "support/hierarchy_answers.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/label_variants.h"
#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

using PanelLog = std::vector<std::string>;

// The inventory bar as the window sees it: its collect operation (refusing the items named in refused),
// its drop of the item in hand and its flight out of the window, each written into the log.
class CWindowTestInventory : public IItemInventory, public IItemWindowFlights {
public:
    bool OnCollected(const std::shared_ptr<CItem>& item, const SItemPickInfo& info) override
    {
        log.push_back("collect " + item->GetName() + " " + std::to_string(info.flags));
        return refused.count(item->GetName()) == 0;
    }
    void StartPanelFlight(const std::shared_ptr<CItem>& item, const vec2& from,
                          const SItemPickInfo& info) override
    {
        log.push_back("fly " + item->GetName() + " from " + std::to_string(int(from.x)) + ":" +
                      std::to_string(int(from.y)) + " " + std::to_string(info.flags));
    }
    void DropSelected(bool immediate) override { log.push_back(immediate ? "drop now" : "drop"); }

    void StartReturnToSlotFlight(const std::shared_ptr<CItem>&, const SItemPickInfo&) override {}
    void StartItemFlight(const std::shared_ptr<CItem>&, const SItemPickInfo&) override {}
    std::shared_ptr<IItemPresenter> GetNewObjectWindow() override { return nullptr; }
    std::shared_ptr<CItem> GetSelectedItem() override { return nullptr; }
    void ReleaseToItemBox(const std::shared_ptr<CItem>&) override {}
    bool ReleaseStaticItem(const std::shared_ptr<CItem>&) override { return false; }
    bool HoldStaticItem(const std::shared_ptr<CItem>&) override { return false; }
    bool UsesDragGesture() override { return false; }
    void ShowDraggedItem(bool) override {}
    void OnHandDragStart(SDragGestureEventInfo*, const std::shared_ptr<CWidget>&,
                         const std::shared_ptr<CItem>&) override
    {
    }
    void OnHandDragUpdate(SDragGestureEventInfo*) override {}
    void OnHandDragEnd(SDragGestureEventInfo*) override {}
    void OnHandDragCancel(SDragGestureEventInfo*) override {}
    void OnHandGrabStart(SGrabGestureEventInfo*, const std::shared_ptr<CWidget>&,
                         const std::shared_ptr<CItem>&) override
    {
    }
    void OnHandGrabUpdate(SGrabGestureEventInfo*) override {}
    void OnHandGrabEnd(SGrabGestureEventInfo*) override {}
    void OnHandGrabCancel(SGrabGestureEventInfo*) override {}

    PanelLog log;
    std::set<std::string> refused;
};

// A window with its item slot at 300:200, a name label, a fade-in and a fade-out scenario, and three items
// (Key, Coin, Map) beside it; window properties added as given.
std::string WindowMap(const std::string& windowProperties, const std::string& slotChildren = "")
{
    const auto item = [](const std::string& name, int n, const std::string& texture) {
        return Object(name, "CItem", Guid(71, n),
                      Property("Texture Name", texture) + Property("Width", "40") + Property("Height", "20") +
                          Property("Item name", "ITEM_" + name));
    };
    return Map(
        Object("Root", "CHierarchyRoot", Guid(71, 1), "",
               Object("Window", "CNewObjectPanel", Guid(71, 2),
                      Property("Item slot", Guid(71, 3)) + Property("Item name label", Guid(71, 4)) +
                          Property("Fade In Scenario", Guid(71, 5)) +
                          Property("Fade Out Scenario", Guid(71, 6)) + windowProperties,
                      Object("Slot", "CPanel", Guid(71, 3), Property("Position", "300:200"), slotChildren) +
                          Object("Name", "CLabel", Guid(71, 4), Property("Font Name", "title.fnt")) +
                          Object("FadeIn", "CScenario", Guid(71, 5), "") +
                          Object("FadeOut", "CScenario", Guid(71, 6), "")) +
                   item("Key", 10, "key.png") + item("Coin", 11, "coin.png") + item("Map", 12, "map.png")));
}

class NewObjectPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        project->playMechanicsSound = [this](const std::shared_ptr<CHierarchy>&, const std::string& cue) {
            sounds.push_back(cue);
            return true;
        };
        project.Install();
        inventory = std::make_shared<CWindowTestInventory>();
        SetItemInventory(inventory);
    }
    void TearDown() override
    {
        SetItemInventory(nullptr);
        if (map)
            map->Shutdown();
        project.Uninstall();
    }
    void Load(const std::string& text)
    {
        if (map)
            map->Shutdown();
        map = SceneTest::LoadMapXml(text);
        ASSERT_TRUE(map);
        Bind();
    }
    void Bind()
    {
        window = CastByClassDescriptor<CNewObjectPanel>(map->FindObjectByPath("Window"));
        slot = CastByClassDescriptor<CPanel>(map->FindObjectByPath("Window.Slot"));
        ASSERT_TRUE(window && slot);
    }
    std::shared_ptr<CItem> Item(const std::string& name)
    {
        return CastByClassDescriptor<CItem>(map->FindObjectByPath(name));
    }
    std::vector<std::string> Uncollected()
    {
        std::vector<std::string> names;
        for (auto& entry : window->m_Uncollected)
            names.push_back(entry.Lock() ? entry.Lock()->GetName() : "?");
        return names;
    }
    std::vector<std::string> Waiting() const
    {
        std::vector<std::string> names;
        for (const auto& entry : window->GetWaitingItems())
            names.push_back(entry.item.lock() ? entry.item.lock()->GetName() : "?");
        return names;
    }

    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> project{TovikTest::kDeferInstall};
    PanelLog sounds;
    std::shared_ptr<CWindowTestInventory> inventory;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CNewObjectPanel> window;
    std::shared_ptr<CPanel> slot;
};

TEST_F(NewObjectPanelTest, PresentingShowsThePictureNameAndPlaysTheFadeIn)
{
    Load(WindowMap(""));
    auto key = Item("Key");
    key->SetColor({1, 0, 0, 1});
    sounds.clear();
    ASSERT_TRUE(window->Present(key, SItemPickInfo()));
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(slot->GetTextureName(), "key.png");
    EXPECT_FLOAT_EQ(slot->GetWidth(), 40);
    EXPECT_FLOAT_EQ(slot->GetHeight(), 20);
    EXPECT_EQ(slot->GetPivot(), (vec2{20, 10}));
    EXPECT_EQ(slot->GetWorldPosition(), (vec2{300, 200}));
    EXPECT_EQ(slot->GetColor(), (color{1, 0, 0, 1}));
    auto label = CastByClassDescriptor<CLabel>(map->FindObjectByPath("Window.Name"));
    EXPECT_EQ(label->GetText(), "ITEM_Key");
    EXPECT_TRUE(CastByClassDescriptor<CScenario>(map->FindObjectByPath("Window.FadeIn"))->IsPlaying());
    EXPECT_EQ(Uncollected(), (std::vector<std::string>{"Key"}));
    EXPECT_EQ(inventory->log, (PanelLog{"drop"}));
    EXPECT_EQ(sounds, (PanelLog{"Item_Finding_Window_Opening"}));
    std::string font;
    EXPECT_TRUE(window->GetNameLabelFont(font));
    EXPECT_EQ(font, "title.fnt");

    // A record with the custom-texture flag shows its texture instead of the item's.
    SItemPickInfo custom;
    custom.flags = SItemPickInfo::kCustomTexture;
    custom.texture = "coin_big.png";
    ASSERT_TRUE(window->Present(Item("Coin"), custom));
    EXPECT_EQ(slot->GetTextureName(), "coin_big.png");
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"Key", "Coin"}));
}

TEST_F(NewObjectPanelTest, RefusedPresentationsLeaveTheWindowUnchanged)
{
    struct Case {
        const char* what;
        std::string properties;
        std::string item;
        bool presentKeyFirst;
        bool collectable;
    };
    const Case cases[] = {
        {"no item slot", Property("Item slot", "0:0:0:0:0:0:0:0:0:0:0"), "Coin", false, true},
        {"no item", "", "", false, true},
        {"a non-collectable item", "", "Coin", false, false},
        {"the same item twice", "", "Key", true, true},
        {"one at a time, one waits", Property("Allow multiple objects", "0"), "Coin", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(WindowMap(c.properties));
        if (c.presentKeyFirst) {
            ASSERT_TRUE(window->Present(Item("Key"), SItemPickInfo()));
        }
        std::shared_ptr<CItem> item = c.item.empty() ? nullptr : Item(c.item);
        if (item)
            item->m_Collectable = c.collectable;
        const auto waiting = Waiting();
        const auto uncollected = Uncollected();
        const std::string texture = slot->GetTextureName();
        sounds.clear();
        inventory->log.clear();
        EXPECT_FALSE(window->Present(item, SItemPickInfo()));
        EXPECT_EQ(Waiting(), waiting);
        EXPECT_EQ(Uncollected(), uncollected);
        EXPECT_EQ(slot->GetTextureName(), texture);
        EXPECT_TRUE(sounds.empty());
        EXPECT_TRUE(inventory->log.empty());
    }
}

TEST_F(NewObjectPanelTest, DroppingFliesTheAcceptedItemsAndKeepsARefusedOne)
{
    Load(WindowMap(""));
    SItemPickInfo fromScene;
    fromScene.flags = SItemPickInfo::kPresent;
    for (const char* name : {"Key", "Coin", "Map"}) {
        ASSERT_TRUE(window->Present(Item(name), fromScene));
    }
    inventory->refused = {"Coin"};
    inventory->log.clear();
    sounds.clear();
    window->DropToInventory();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(inventory->log, (PanelLog{"collect Key 8", "fly Key from 300:200 8", "collect Coin 8",
                                        "collect Map 8", "fly Map from 300:200 8"}));
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"Coin"}));
    EXPECT_EQ(Uncollected(), (std::vector<std::string>{"Coin"}));
    EXPECT_EQ(slot->GetTextureName(), "");
    EXPECT_TRUE(CastByClassDescriptor<CScenario>(map->FindObjectByPath("Window.FadeOut"))->IsPlaying());
    EXPECT_EQ(sounds, (PanelLog{"Item_Finding_Window_Closing"}));

    // With nothing left that the inventory takes, or no inventory, a drop only closes the window.
    struct Case {
        const char* what;
        bool withInventory;
    };
    for (const Case& c : {Case{"no inventory", false}, Case{"nothing waiting", true}}) {
        SCOPED_TRACE(c.what);
        if (!c.withInventory) {
            SetItemInventory(nullptr);
        } else {
            SetItemInventory(inventory);
            inventory->refused.clear();
            window->DropToInventory();
            ASSERT_TRUE(window->GetWaitingItems().empty());
        }
        slot->SetTextureName("still.png");
        sounds.clear();
        inventory->log.clear();
        window->DropToInventory();
        EXPECT_FALSE(window->IsShown());
        EXPECT_EQ(slot->GetTextureName(), "still.png");
        EXPECT_TRUE(sounds.empty());
        EXPECT_TRUE(inventory->log.empty());
    }
    EXPECT_TRUE(window->m_Uncollected.empty());
}

TEST_F(NewObjectPanelTest, FinishPassDropsTheItemsExceptForAMapSwitch)
{
    Load(WindowMap(""));
    ASSERT_TRUE(window->Present(Item("Key"), SItemPickInfo()));
    float remaining = 0;
    EXPECT_TRUE(window->IsInFlight(remaining));
    // A map switch's pass (reason 4) leaves the window as it is.
    map->FinishAllFlights(4);
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"Key"}));
    EXPECT_TRUE(window->IsVisible());
    // Reason 5 has bit 1 as well: the window counts as busy and is dropped.
    map->FinishAllFlights(5);
    EXPECT_TRUE(window->GetWaitingItems().empty());
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FLOAT_EQ(window->GetColor().a, 0.0f);
    EXPECT_EQ(inventory->log, (PanelLog{"drop", "collect Key 0", "fly Key from 300:200 0"}));
    EXPECT_FALSE(window->IsInFlight(remaining));
}

// A save waiting for the map to rest asks it each frame whether anything is in flight, passing resting
// objects by: the window is in flight while items wait, however long after its fade-in, and at rest once they
// are dropped.
TEST_F(NewObjectPanelTest, TheWaitingSaveFindsTheWindowInFlightWhileItemsWait)
{
    // The window's scenarios (which never rest) stand beside it, and it has no name label (which does not
    // rest without a renderer), so that nothing but its waiting items keeps it from resting.
    Load(Map(Object("Root", "CHierarchyRoot", Guid(71, 1), "",
                    Object("Window", "CNewObjectPanel", Guid(71, 2),
                           Property("Item slot", Guid(71, 3)) + Property("Fade In Scenario", Guid(71, 5)) +
                               Property("Fade Out Scenario", Guid(71, 6)),
                           Object("Slot", "CPanel", Guid(71, 3), Property("Position", "300:200"))) +
                        Object("FadeIn", "CScenario", Guid(71, 5), "") +
                        Object("FadeOut", "CScenario", Guid(71, 6), "") +
                        Object("Key", "CItem", Guid(71, 10),
                               Property("Texture Name", "key.png") + Property("Width", "40") +
                                   Property("Height", "20") + Property("Item name", "ITEM_Key")))));
    constexpr int kSaveQuery = 8 | CHierarchy::kSaveInPlaceQuery;
    auto frames = [this](int count) {
        for (int frame = 0; frame < count; ++frame)
            map->Update(0.1f);
    };
    frames(50);
    EXPECT_EQ(map->FindObjectInFlight(kSaveQuery), nullptr);
    ASSERT_TRUE(window->Present(Item("Key"), SItemPickInfo()));
    frames(100);
    EXPECT_EQ(map->FindObjectInFlight(kSaveQuery), window);
    map->FinishAllFlights(5);
    frames(50);
    EXPECT_EQ(map->FindObjectInFlight(kSaveQuery), nullptr);
}

TEST_F(NewObjectPanelTest, ItemsShownWhenTheGameWasSavedReachTheInventoryAtTheNextActivation)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        Load(WindowMap(""));
        for (const char* name : {"Map", "Key", "Coin"}) {
            ASSERT_TRUE(window->Present(Item(name), SItemPickInfo()));
        }
        std::shared_ptr<CHierarchy> saved =
            binary ? SceneTest::CopyThroughBinary(map) : SceneTest::LoadMapXml(SceneTest::SaveMapXml(map));
        ASSERT_TRUE(saved);
        map->Shutdown();
        map = saved;
        Bind();
        EXPECT_EQ(Uncollected(), (std::vector<std::string>{"Map", "Key", "Coin"}));
        EXPECT_TRUE(window->CollectsOnActivation());
        EXPECT_FALSE(window->IsShown());
        inventory->log.clear();
        map->Activate();
        EXPECT_EQ(inventory->log, (PanelLog{"collect Map 0", "collect Key 0", "collect Coin 0"}));
        EXPECT_TRUE(window->m_Uncollected.empty());
        EXPECT_FALSE(window->IsVisible());
        EXPECT_FALSE(window->CollectsOnActivation());
        EXPECT_EQ(Item("Key")->GetFlightsInProgress(), 0);
        // Once collected, a later activation collects nothing more.
        map->Deactivate();
        inventory->log.clear();
        map->Activate();
        EXPECT_TRUE(inventory->log.empty());
    }
}

TEST_F(NewObjectPanelTest, OlderNamesOfTheListAndItemsUnderTheSlotAfterLoading)
{
    Load(WindowMap(Property("Uncollected3", Guid(71, 11)) + Property("Uncollected0", Guid(71, 10)) +
                       Property("Uncollected8", Guid(71, 12)) + Property("XUncollected1", Guid(71, 12)),
                   Object("Spare", "CItem", Guid(71, 20), "")));
    EXPECT_EQ(Uncollected(), (std::vector<std::string>{"Coin", "Key"}));
    // The item placed under the slot waits in the window, with no record of its own.
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"Spare"}));
    EXPECT_EQ(window->GetWaitingItems().front().info.flags, 0u);
    // An unresolved entry is dropped without effect when the list is collected.
    window->m_Uncollected.insert(window->m_Uncollected.begin(), reference_ptr<CItem>());
    map->Activate();
    EXPECT_EQ(inventory->log, (PanelLog{"collect Coin 0", "collect Key 0"}));
}

// ---- through the engine: the input filter and the cursor -----------------------------------------------

class NewObjectPanelEngineTest : public NewObjectPanelTest {
protected:
    void SetUp() override
    {
        NewObjectPanelTest::SetUp();
        engine.Start();
    }
    void TearDown() override
    {
        NewObjectPanelTest::TearDown();
        engine.Stop();
    }
    // The classes the window's filter layer keeps from input, or none when the layer is absent.
    std::vector<std::string> BlockedOnWindowLayer()
    {
        for (const auto& entry : GetEngineActiveWidgetsFilter()->GetEntries())
            if (entry.key == CNewObjectPanel::kInputFilterLayer)
                return entry.deniedClasses;
        return {};
    }
    std::string CursorOnItemArea()
    {
        return GetEngine()->GetCursor()->GetEntry(CNewObjectPanel::kCursorLayer).name;
    }
    TovikTest::TestEngine engine;
};

TEST_F(NewObjectPanelEngineTest, AShownWindowKeepsSlotWidgetsFromInputUntilItIsDropped)
{
    ASSERT_NE(GetEngineActiveWidgetsFilter(), nullptr);
    Load(WindowMap(""));
    map->Activate();
    EXPECT_TRUE(BlockedOnWindowLayer().empty());
    ASSERT_TRUE(window->Present(Item("Key"), SItemPickInfo()));
    map->Deactivate();
    map->Activate();
    EXPECT_EQ(BlockedOnWindowLayer(), (std::vector<std::string>{"CSlotBase"}));
    // The slots are kept from input; other widgets, the window among them, still take it.
    EXPECT_TRUE(GetEngineActiveWidgetsFilter()->IsAllowed(window));

    window->OnEnterItemArea();
    EXPECT_EQ(CursorOnItemArea(), "Hand");
    window->OnLeaveItemArea();
    EXPECT_EQ(CursorOnItemArea(), "");

    window->DropToInventory();
    EXPECT_TRUE(BlockedOnWindowLayer().empty());
    EXPECT_EQ(CursorOnItemArea(), "");
    // Entering the item area with nothing waiting sets no cursor; a later activation blocks nothing.
    window->OnEnterItemArea();
    EXPECT_EQ(CursorOnItemArea(), "");
    map->Deactivate();
    map->Activate();
    EXPECT_TRUE(BlockedOnWindowLayer().empty());
}

} // namespace
