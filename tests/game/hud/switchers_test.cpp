// The placed switchers in a map read from XML, played through the engine's input routing: which kinds
// switch with failing conditions or an item in hand, their hover cursors and context texts (loaded and
// placed anew), the back switcher's targets, the minigame switcher's cursor upgrade, glimmering switched off
// after a visit and kept across save and load, the kind answers the project and the hint search read, and
// a HUD as large as the screen over them that leaves them their clicks in every state of its flags.
#include "core/zull.h"
#include "game/exit_game_switcher.h"
#include "game/game_fixture.h"
#include "game/hud/hud.h"
#include "game/hud/switchers.h"
#include "game/scene/scene_fixture.h"
#include "input/cursor.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SwitchersTest {

using namespace Tovik;
using namespace TovikTest;

constexpr int kMap = 92;

std::string G(int n)
{
    return Guid(kMap, n);
}

// A square of 80 units centred on the point.
std::string At(int x, int y)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) + Property("Width", "80") +
           Property("Height", "80") + Property("Pivot", "40:40");
}

// A switcher with its context text and one condition of its own.
std::string Switcher(const std::string& name, const std::string& cls, int n, int x, int y,
                     const std::string& extra = "")
{
    return Object(name, cls, G(n), At(x, y) + Property("Cursor Context Text", "TXT_" + name) + extra,
                  Object("Conditions_gate", "CSceneFixedCondition", G(n + 1), Property("Value", "1")));
}

// One switcher of each kind in a row, a second row for the back switcher's targets and the loaded cursor
// cases, a HUD with its context label, and three project nodes to point at.
std::string Street()
{
    const std::string row =
        Switcher("Door", "CLocationSwitcher", 10, 100, 100) +
        Switcher("Back", "CBackSwitcher", 12, 250, 100,
                 Property("Cursor", "Walk") + Property("Custom Cursor", "door.png")) +
        Switcher("Closeup", "CFullscreenZoomSwitcher", 14, 400, 100,
                 Property("Turn off glimmering after visit", "1")) +
        Switcher("Game", "CMinigameSwitcher", 16, 550, 100) +
        Switcher("NewGame", "CForceNewGameSwitcher", 18, 700, 100) +
        Switcher("Quit", "CExitGameSwitcher", 20, 850, 100) +
        Switcher("Path", "CLocationSwitcher", 22, 100, 300, Property("Is On Diary Map", "0")) +
        Switcher("FixedGame", "CMinigameSwitcher", 24, 250, 300,
                 Property("FixedSwitcher", "1") + Property("Cursor", "Puzzle")) +
        Switcher("Strict", "CBackSwitcher", 26, 400, 300, Property("Can back to HO", "0"));
    const std::string nodes = Object("Nodes", "CHierarchyObject", G(60), "",
                                     Object("Room", "CProject_Location", G(61), "") +
                                         Object("Cellar", "CProject_HOGame", G(62), "") +
                                         Object("Menu", "CProject_Hierarchy", G(63), ""));
    const std::string hud = Object("HUD", "CHUD", G(50), Property("Cursor context label", G(51)),
                                   Object("Context", "CLabel", G(51), ""));
    return Map(Object("Street", "CHierarchyRoot", G(1), "", row + nodes + hud));
}

const char* const kRow[] = {"Door", "Back", "Closeup", "Game", "NewGame", "Quit"};

// The items room as the switchers see it: the player holds an item while the test says so.
struct SSwitchersHand : ISwitcherItems {
    bool held = false;
    bool IsItemInHand() override { return held; }
};

class SwitchersTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<ISwitcherItems> savedItems;

    // Installs a hand for the switchers; the room's own comes back after the test.
    bool& HoldItems()
    {
        auto hand = std::make_shared<SSwitchersHand>();
        std::shared_ptr<ISwitcherItems> previous = InstallSwitcherItems(hand);
        if (!savedItems)
            savedItems = previous;
        return hand->held;
    }

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
        map = SceneTest::LoadMapXml(Street());
        ASSERT_TRUE(map);
        map->Activate();
        Frame();
    }
    void TearDown() override
    {
        if (savedItems)
            InstallSwitcherItems(savedItems);
        if (map)
            map->Shutdown();
        map.reset();
        CHUD::ResetInstance();
    }
    template <class T = CHierarchySwitcher> std::shared_ptr<T> Find(const std::string& name) const
    {
        return CastByClassDescriptor<T>(map->FindObjectByPath("Street." + name));
    }
    std::shared_ptr<CLowLevelInput> Low() { return GameTest::LowLevelInput(); }
    void Frame()
    {
        auto input = std::dynamic_pointer_cast<CNewInput>(GetEngine()->GetInput());
        ASSERT_TRUE(input);
        input->Update(map);
        map->Update(0.016f);
    }
    void MoveTo(const vec2& at)
    {
        Low()->OnMouseMove(at, 0);
        Frame();
    }
    void Click(const vec2& at)
    {
        MoveTo(at);
        Low()->OnMouseButtonDown(at, 0, 0);
        Frame();
        Low()->OnMouseButtonUp(at, 0, 0);
        Frame();
    }
    vec2 Where(const std::string& name) const { return Find(name)->GetWorldPosition(); }
    std::string HoverCursor() { return GetEngine()->GetCursor()->GetEntry(3).name; }
    std::string ContextText() { return Find<CLabel>("HUD.Context")->GetText(); }
    void SetConditions(bool value)
    {
        for (const char* name : kRow)
            Find<SceneTest::CSceneFixedCondition>(std::string(name) + ".Conditions_gate")->m_Value = value;
    }
};

TEST_F(SwitchersTest, EachKindSwitchesOnAClickAsItsConditionsAndTheItemInHandAllow)
{
    bool& itemInHand = HoldItems();
    struct Round {
        bool conditions, item;
        const char* active; // the switchers of the row whose request a click raised
    } rounds[] = {
        {true, false, "Door Back Closeup Game NewGame Quit"},
        {false, false, "Game"},
        {true, true, "Closeup Game"},
        {false, true, "Game"},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(testing::Message() << "conditions " << round.conditions << ", item " << round.item);
        SetConditions(round.conditions);
        itemInHand = round.item;
        std::string active;
        for (const char* name : kRow) {
            auto switcher = Find(name);
            switcher->SetActiveProperty(false);
            Click(Where(name));
            if (switcher->IsActive())
                active += active.empty() ? name : std::string(" ") + name;
            switcher->SetActiveProperty(false);
        }
        EXPECT_EQ(active, round.active);
    }
}

TEST_F(SwitchersTest, HoverShowsEachKindsCursorAndContextTextAndLeavingGivesTheLayerUp)
{
    struct Case {
        const char* name;
        const char* cursor;
        bool context;
    } cases[] = {
        {"Door", "Default", true},
        {"Back", "Nav Back", true}, // whatever its "Cursor" and "Custom
                                    // Cursor" say
        {"Closeup", "Default", true},
        {"Game", "Close Up", false}, // loaded before "FixedSwitcher" existed:
                                     // upgraded once
        {"FixedGame", "Puzzle", false},
        {"NewGame", "Default", false},
        {"Quit", "Default", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(Where(c.name));
        EXPECT_EQ(HoverCursor(), c.cursor);
        EXPECT_EQ(ContextText(), c.context ? "TXT_" + std::string(c.name) : std::string());
        MoveTo({980.0f, 700.0f});
        EXPECT_EQ(HoverCursor(), "");
        EXPECT_EQ(ContextText(), "");
    }
    // A back switcher that takes no input shows the base's cursor, not "Nav Back".
    auto back = Find<CBackSwitcher>("Back");
    back->SetNoInput(true);
    back->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(HoverCursor(), "door.png");
    back->HandleMouseLeave(nullptr, nullptr);
    EXPECT_EQ(HoverCursor(), "");
}

// The street's HUD grown as large as the screen, over the row: whatever state its flags are in (as a map
// writes them, as a hidden-object round's finish or the black bars leave them), a click on the HUD's own
// area goes on to the door beneath, which shows its name and switches; a switcher inside the HUD takes its
// click while the HUD is enabled, and none while it is deactivated.
TEST_F(SwitchersTest, AHudAsLargeAsTheScreenLeavesTheClicksOnItsOwnAreaToTheSwitchersBeneath)
{
    auto hud = CastByClassDescriptor<CHUD>(map->FindObjectByPath("Street.HUD"));
    ASSERT_TRUE(hud);
    hud->SetWidth(1024.0f);
    hud->SetHeight(768.0f);
    auto bars = CastByClassDescriptor<CWidget>(map->CreateObjectByClassName("Bars", "CWidget", hud));
    ASSERT_TRUE(bars);
    hud->m_BlackbarsWidget = bars;
    auto inside = CastByClassDescriptor<CHierarchySwitcher>(
        map->CreateObjectByClassName("HudDoor", "CLocationSwitcher", hud));
    ASSERT_TRUE(inside);
    inside->SetPosition(vec2{700.0f, 500.0f});
    inside->SetWidth(80.0f);
    inside->SetHeight(80.0f);
    const vec2 insideAt{740.0f, 540.0f};

    struct Case {
        const char* name;
        void (*set)(CHUD&);
        bool active;   // what IsActive answers
        bool controls; // whether the switcher inside the HUD takes its click
    } cases[] = {
        {"activated, as a map without \"No Input\" and a round's finish leave it", [](CHUD&) {}, true, true},
        {"\"No Input\" set, as the guide's map writes it", [](CHUD& h) { h.SetNoInput(true); }, false, true},
        {"deactivated", [](CHUD& h) { h.Deactivate(); }, false, false},
        {"black bars shown", [](CHUD& h) { h.ShowBlackbars(); }, false, false},
        {"black bars hidden again",
         [](CHUD& h) {
             h.ShowBlackbars();
             h.HideBlackbars();
         },
         true, true},
        {"disabled with its input on",
         [](CHUD& h) {
             h.SetNoInput(false);
             h.SetEnabled(false);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->Activate();
        bars->SetVisible(false);
        c.set(*hud);
        EXPECT_EQ(hud->IsActive(), c.active);
        MoveTo(Where("Door"));
        EXPECT_EQ(ContextText(), "TXT_Door");
        Click(Where("Door"));
        EXPECT_TRUE(Find("Door")->IsActive());
        Click(insideAt);
        EXPECT_EQ(inside->IsActive(), c.controls);
        Find("Door")->SetActiveProperty(false);
        inside->SetActiveProperty(false);
        MoveTo({980.0f, 700.0f});
    }
}

TEST_F(SwitchersTest, SwitchersPlacedAnewTakeTheirClassCursorAndTheCloseUpShowsNoContextText)
{
    struct Case {
        const char* cls;
        const char* cursor;
        bool context;
    } cases[] = {
        {"CLocationSwitcher", "Default", true},
        {"CBackSwitcher", "Nav Back", true},
        {"CFullscreenZoomSwitcher", "Close Up", false},
        {"CMinigameSwitcher", "Close Up", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        const std::string name = "New" + std::to_string(n++);
        auto placed = CastByClassDescriptor<CHierarchySwitcher>(
            map->CreateObjectByClassName(name, c.cls, map->FindObjectByPath("Street")));
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->IsFixedSwitcher(),
                  std::string(c.cls) != "CLocationSwitcher" && std::string(c.cls) != "CBackSwitcher");
        placed->SetPosition(vec2{700.0f, 500.0f});
        placed->SetWidth(80.0f);
        placed->SetHeight(80.0f);
        placed->m_CursorContextText = "TXT_NEW";
        MoveTo({740.0f, 540.0f});
        EXPECT_EQ(HoverCursor(), c.cursor);
        EXPECT_EQ(ContextText(), c.context ? "TXT_NEW" : "");
        MoveTo({980.0f, 700.0f});
        map->DeleteObject(placed);
        Frame();
    }
}

TEST_F(SwitchersTest, TheBackSwitcherRefusesAHiddenObjectGameOnlyWhenToldTo)
{
    auto room = map->FindObjectByPath("Street.Nodes.Room");
    auto cellar = map->FindObjectByPath("Street.Nodes.Cellar");
    auto menu = map->FindObjectByPath("Street.Nodes.Menu");
    struct Case {
        const char* switcher;
        HierarchyObjectPtr offered;
        HierarchyObjectPtr expected;
    } cases[] = {
        {"Back", room, room},      {"Back", cellar, cellar}, {"Back", nullptr, cellar},
        {"Strict", room, room},    {"Strict", cellar, room}, {"Strict", menu, menu},
        {"Strict", nullptr, menu}, {"Door", cellar, cellar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.switcher << " offered "
                                        << (c.offered ? c.offered->GetName() : std::string("nothing")));
        auto switcher = Find(c.switcher);
        switcher->SetTarget(c.offered);
        EXPECT_EQ(switcher->GetTarget(), c.expected);
    }
    // The target is a field: it travels with the map.
    map = SceneTest::ReloadThroughXmlAndBinary(map);
    EXPECT_EQ(Find("Strict")->GetTarget(), map->FindObjectByPath("Street.Nodes.Menu"));
    EXPECT_EQ(Find("Back")->GetTarget(), map->FindObjectByPath("Street.Nodes.Cellar"));
}

TEST_F(SwitchersTest, TheKindAnswersFollowTheClass)
{
    struct Case {
        const char* name;
        bool onDiaryMap, glimmers, back, exit, newGame;
    } cases[] = {
        {"Door", true, false, false, false, false}, {"Path", false, false, false, false, false},
        {"Back", true, false, true, false, false},  {"Closeup", false, true, false, false, false},
        {"Game", false, true, false, false, false}, {"NewGame", true, false, false, false, true},
        {"Quit", true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto switcher = Find(c.name);
        EXPECT_EQ(switcher->IsOnDiaryMap(), c.onDiaryMap);
        EXPECT_EQ(switcher->CanGlimmer(), c.glimmers);
        EXPECT_EQ(switcher->IsBackSwitch(), c.back);
        EXPECT_EQ(switcher->IsExitGameSwitch(), c.exit);
        EXPECT_EQ(switcher->IsForceNewGameSwitch(), c.newGame);
        // A hidden switcher is not active, so nothing glimmers then.
        switcher->SetVisible(false);
        EXPECT_FALSE(switcher->CanGlimmer());
        switcher->SetVisible(true);
    }
}

TEST_F(SwitchersTest, AVisitTurnsGlimmeringOffWhenAskedAndTheMarkSurvivesSaveAndLoad)
{
    Click(Where("Closeup"));
    Click(Where("Game"));
    EXPECT_TRUE(Find("Closeup")->IsActive());
    EXPECT_TRUE(Find("Game")->IsActive());
    EXPECT_FALSE(Find("Closeup")->CanGlimmer());
    EXPECT_TRUE(Find("Game")->CanGlimmer()) << "its flag is clear";
    Find("Closeup")->SetActiveProperty(false);
    Find("Game")->SetActiveProperty(false);

    map = SceneTest::ReloadThroughXmlAndBinary(map);
    map->Activate();
    EXPECT_FALSE(Find("Closeup")->CanGlimmer());
    EXPECT_TRUE(Find("Game")->CanGlimmer());
    // The upgraded cursor and "FixedSwitcher" were saved: the minigame switcher keeps them.
    EXPECT_EQ(Find("Game")->m_Cursor, "Close Up");
    EXPECT_TRUE(Find("Game")->IsFixedSwitcher());
    EXPECT_EQ(Find("FixedGame")->m_Cursor, "Puzzle");
    EXPECT_FALSE(Find("Path")->IsOnDiaryMap());
    EXPECT_FALSE(Find<CBackSwitcher>("Strict")->m_CanBackToHO);
    EXPECT_TRUE(Find<CBackSwitcher>("Back")->m_CanBackToHO);
}

} // namespace SwitchersTest

// ---- through the project's map switching ---------------------------------------------------------------

namespace SwitchersProjectTest {

using namespace Tovik;
using namespace TovikTest;

class SwitchersProjectTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CProject> project;
    const std::string menuNode = Guid(99, 2), roomNode = Guid(99, 3), cellarNode = Guid(99, 4);

    static std::string Square(int x)
    {
        return Property("Position", std::to_string(x) + ":100") + Property("Width", "80") +
               Property("Height", "80") + Property("NoFade", "1");
    }
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        const std::string nodes =
            Object("Menu", "CProject_Hierarchy", menuNode, Property("Filename", "menu.zullmap")) +
            Object("Room", "CProject_Location", roomNode, Property("Filename", "room.zullmap")) +
            Object("Cellar", "CProject_HOGame", cellarNode, Property("Filename", "cellar.zullmap"));
        // The menu's door leads to the room, its quit switcher ends the game. In the room the first back
        // switcher names the cellar, a hidden-object game, which the project then offers to every back
        // switcher of the map: the strict one keeps the menu.
        const std::string menu =
            Object("Door", "CLocationSwitcher", Guid(100, 2), Square(100) + Property("Target", roomNode)) +
            Object("Quit", "CExitGameSwitcher", Guid(100, 3), Square(300) + Property("Target", roomNode));
        const std::string room =
            Object("Back", "CBackSwitcher", Guid(101, 2), Square(100) + Property("Target", cellarNode)) +
            Object("Strict", "CBackSwitcher", Guid(101, 3),
                   Square(300) + Property("Target", menuNode) + Property("Can back to HO", "0"));
        engine.Start({{"switch.zullproject", Map(Object("Switch", "CProject", Guid(99, 1),
                                                        Property("StartUp Hierarchy", menuNode), nodes))},
                      {"menu.zullmap", Map(Object("MenuRoot", "CHierarchyRoot", Guid(100, 1), "", menu))},
                      {"room.zullmap", Map(Object("RoomRoot", "CHierarchyRoot", Guid(101, 1), "", room))},
                      {"cellar.zullmap", Map(Object("CellarRoot", "CHierarchyRoot", Guid(102, 1), ""))}});
        project = TovikTest::StartTestProject(engine, "switch.zullproject");
        ASSERT_TRUE(project);
        ASSERT_EQ(Current(), "Menu");
    }
    void TearDown() override
    {
        if (project)
            project->Shutdown(false);
        project.reset();
        UseFixedTestProfile();
    }
    std::string Current() const
    {
        auto node = project->GetCurrentNode();
        return node ? node->GetName() : std::string();
    }
    std::shared_ptr<CHierarchySwitcher> Switcher(const std::string& path) const
    {
        return CastByClassDescriptor<CHierarchySwitcher>(project->GetActiveMap()->FindObjectByPath(path));
    }
    // A left click on the switcher, then frames until the project consumed its request.
    void ClickAndRun(const std::string& path)
    {
        auto switcher = Switcher(path);
        ASSERT_TRUE(switcher) << path;
        const vec2 at = switcher->GetWorldPosition();
        switcher->HandleMouseClick(CWidget::kClickLeft, &at);
        for (int frame = 0; frame < 600 && switcher->IsActive(); ++frame)
            project->Update(1.0 / 60);
        for (int frame = 0; frame < 30; ++frame)
            project->Update(1.0 / 60);
    }
};

TEST_F(SwitchersProjectTest, ADoorLeadsOnTheBackSwitchersTakeTheProjectsTargetAndQuitEntersNothing)
{
    ClickAndRun("Door");
    ASSERT_EQ(Current(), "Room");
    EXPECT_EQ(Switcher("Back")->GetTarget()->GetName(), "Cellar");
    EXPECT_EQ(Switcher("Strict")->GetTarget()->GetName(), "Menu");

    ClickAndRun("Strict");
    ASSERT_EQ(Current(), "Menu");

    // The exit switcher's request ends the game: its target is not entered.
    ClickAndRun("Quit");
    EXPECT_EQ(Current(), "Menu");
    EXPECT_FALSE(Switcher("Quit")->IsActive());
}

} // namespace SwitchersProjectTest
