// The game map in play, over the running engine: a small project of two locations (a room with a lever, a
// hall with a chest) whose HUD holds the game map, its sheet shown and hidden by a scenario, and the map
// button that toggles it. The fast-forward uses the map only to travel where something is left to do and
// ends with the map hidden when nothing is; one click on the map button always changes what the player
// sees, also after the map was shown and its HUD entered again ("Hide On Enter" on and off).
#include "game/hud/hint_data.h"
#include "game/hud/hint_steps.h"
#include "game/scene/game_map.h"
#include "hierarchy/hierarchy.h"
#include "project/project.h"
#include "project/project_hints.h"
#include "project/project_nodes.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/widget.h"

#include "scene_fixture.h"

#include <gtest/gtest.h>

using namespace Tovik;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;
using TovikTest::Rect;

namespace GameMapPlay {

constexpr int kBase = 9670;

std::string G(int map, int n)
{
    return TovikTest::Guid(map, n, kBase);
}

struct SMapSetup {
    bool hideOnEnter = true;
    // The hall's chest is still to be opened: the map has somewhere to lead.
    bool chestInHall = true;
    // 2 keeps reached places and lets the hints travel; 1 (the default) recomputes them and does not.
    const char* travelMethod = "2";
};

// A location: its scene holds the pointer to the HUD's map, the thing to use (when given) and its mark, and
// a hidden switcher to the other location (the tests walk through it as a player; the hints do not see it,
// so the run travels on the map).
std::string LocationMap(int map, const std::string& thing, bool withThing, const std::string& other)
{
    const std::string object = G(map, 10);
    std::string children =
        Object("MapPointer", "CGameMapPointer", G(map, 3), Property("Game Map", G(4, 20))) +
        Object("Used", "CWidget", G(map, 4), Property("Visible", "0") + Rect(900, 700, 40, 40)) +
        Object("Walk", "CHierarchySwitcher", G(map, 5),
               Property("Visible", "0") + Property("Target", other) + Property("NoFade", "1"));
    if (withThing)
        children +=
            Object(thing, "CActiveElement", object, Rect(100, 100, 50, 50) + Property("Cursor type", "Use"),
                   Object("OnUse", "CHierarchyObject", G(map, 11), "",
                          Object("Mark", "CShowAction", G(map, 12), Property("Target", G(map, 4))) +
                              Object("Gone", "CHideAction", G(map, 13), Property("Target", object))));
    return Map(Object("Root", "CHierarchyRoot", G(map, 1), "",
                      Object("Scene", "CScene2D", G(map, 2), "", children)));
}

// The HUD: the HUD object, the hint system, the game map (travel method 2, a click travels at once through
// the main switcher; both places visited and reachable, the room the current one) whose sheet a scenario of
// a hundredth of a second shows, and the map button whose click toggles the map.
std::string HudMap(const SMapSetup& setup)
{
    const std::string sheet = G(4, 21), scenario = G(4, 30);
    auto place = [](const char* name, int id, const std::string& node) {
        return Object(name, "CGameMapLocation", G(4, id),
                      Rect(id * 10, 300, 128, 96) + Property("Location Reference", node) +
                          Property("Revealed", "1") + Property("Visited", "1") + Property("Reachable", "1"));
    };
    auto key = [](int id, const char* time, const char* state) {
        return Object("Key", "CKeyBool", G(4, id), Property("Time Offset", time) + Property("State", state));
    };
    const std::string map = Object(
        "GameMap", "CGameMap", G(4, 20),
        Property("Main Switcher Reference", G(4, 40)) + Property("Progress Controler", G(4, 22)) +
            Property("Progress target", sheet) + Property("Show Map button", G(4, 50)) +
            Property("Map Click Action Type", "2") + Property("Travel Method", setup.travelMethod) +
            Property("Hide On Enter", setup.hideOnEnter ? "1" : "0") + Property("Last Visited", G(4, 23)),
        Object("MapFade", "CScenarioProgressControler", G(4, 22), Property("Scenario", scenario)) +
            Object("Sheet", "CPanel", sheet, Property("Visible", "0") + Rect(0, 0, 1024, 768),
                   place("RoomPlace", 23, G(0, 4)) + place("HallPlace", 24, G(0, 5))));
    const std::string showing = Object("MapShowing", "CScenario", scenario, "",
                                       Object("SheetShown", "CTrack", G(4, 31),
                                              Property("Object", sheet) + Property("Property", "Visible"),
                                              key(32, "0", "0") + key(33, "0.01", "1")));
    const std::string button =
        Object("MapButton", "CButton", G(4, 50), Rect(960, 20, 64, 64),
               Object("OnClick_Map", "CControlMapAction", G(4, 51), Property("Control Type", "2")));
    return Map(Object("HudRoot", "CHierarchyRoot", G(4, 1), "",
                      Object("HUDScene", "CScene2D", G(4, 2), "",
                             Object("HUD", "CHUD", G(4, 3), Rect(0, 0, 0, 0) + Property("No Input", "1")) +
                                 Object("HintSystem", "CHintSystem", G(4, 4), "") + map + showing +
                                 Object("MapTravel", "CHierarchySwitcher", G(4, 40),
                                        Property("Visible", "0") + Property("No Input", "1")) +
                                 button)));
}

TovikTest::TestEngine::Files ProjectFiles(const SMapSetup& setup)
{
    const std::string menu = G(0, 2), room = G(0, 4), hall = G(0, 5);
    const std::string nodes =
        Object("Menu", "CProject_Hierarchy", menu,
               Property("Filename", "menu.zullmap") + Property("Is Main Menu", "1")) +
        Object("Part", "CProject_GameContent", G(0, 3), Property("Content Type", "0"),
               Object("Room", "CProject_Location", room, Property("Filename", "room.zullmap")) +
                   Object("Hall", "CProject_Location", hall, Property("Filename", "hall.zullmap")) +
                   Object("Hud", "CProject_HUD", G(0, 6), Property("Filename", "hud.zullmap")));
    return {{"places.zullproject",
             Map(Object("Places", "CProject", G(0, 1), Property("StartUp Hierarchy", menu), nodes))},
            {"menu.zullmap", Map(Object("MenuRoot", "CHierarchyRoot", G(1, 1), "",
                                        Object("Scene", "CScene2D", G(1, 2), "",
                                               TovikTest::NoFadeSwitcher("ToRoom", G(1, 3), room, "50"))))},
            {"room.zullmap", LocationMap(2, "Lever", true, hall)},
            {"hall.zullmap", LocationMap(3, "Chest", setup.chestInHall, room)},
            {"hud.zullmap", HudMap(setup)}};
}

class GameMapPlayTest : public ::testing::Test {
protected:
    TovikTest::TestEngine engine;
    std::shared_ptr<CProject> project;

    void Start(const SMapSetup& setup)
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start(ProjectFiles(setup));
        project = TovikTest::StartTestProjectAt(engine, "places.zullproject", "ToRoom", "Room");
        ASSERT_TRUE(project);
    }
    void TearDown() override
    {
        if (project)
            project->Shutdown(false);
        project.reset();
    }
    std::shared_ptr<CHierarchy> Hud() const
    {
        std::shared_ptr<CGameMap> map = GameMap();
        return map ? map->GetOwner() : nullptr;
    }
    std::shared_ptr<CGameMap> GameMap() const
    {
        std::shared_ptr<CHierarchy> room = project->GetActiveMap();
        return room ? FindGameMap(room) : nullptr;
    }
    // What the player sees of the map: its sheet.
    bool SheetSeen() const
    {
        std::shared_ptr<CHierarchy> hud = Hud();
        HierarchyObjectPtr sheet = hud ? hud->FindObjectByPath("HUDScene.GameMap.Sheet") : nullptr;
        return sheet && CHierarchyObject::IsVisibleFlagSet(*sheet);
    }
    void ClickTheMapButton()
    {
        std::shared_ptr<CHierarchy> hud = Hud();
        auto button =
            CastByClassDescriptor<CWidget>(hud ? hud->FindObjectByPath("HUDScene.MapButton") : nullptr);
        ASSERT_TRUE(button);
        const vec2 at{};
        button->HandleMouseClick(CWidget::kClickLeft, &at);
    }
    void Play(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
            project->Update(1.0 / 60);
    }
    bool Used(const char* location) const
    {
        auto content = CastByClassDescriptor<CProject_GameContent>(project->FindChild("Part"));
        std::shared_ptr<CHierarchy> map =
            content
                ? content->GetMapFor(CastByClassDescriptor<CProject_Hierarchy>(content->FindChild(location)))
                : nullptr;
        HierarchyObjectPtr used = map ? map->FindObjectByPath("Scene.Used") : nullptr;
        return used && CHierarchyObject::IsVisibleFlagSet(*used);
    }
    // Runs the fast-forward to its end; the steps it took, by kind and the name of the location the map
    // travelled to or of the object used, "nothing" for a search that found nothing.
    std::vector<std::string> RunToTheEnd()
    {
        return TovikTest::RecordFastForwardRun(*project, [] {
            auto hints = std::dynamic_pointer_cast<CGameProjectHints>(FindProjectHints());
            std::shared_ptr<SHintData> last = hints ? hints->GetLastPerformed() : nullptr;
            if (!last)
                return std::string("nothing");
            if (last->kind == SHintData::GameMap)
                return std::string("map");
            return std::to_string(last->kind) + (last->target ? " " + last->target->GetName() : "");
        });
    }
};

struct SRunCase {
    const char* name;
    SMapSetup setup;
    // The player walks to the hall before the run starts, the room's lever left for later.
    bool walkToHall;
    // The steps before the run's last eleven, which find nothing or change nothing.
    std::vector<std::string> steps;
    const char* endsIn;
    // The warning the run ends with.
    const char* why;
    bool roomUsed;
};

class GameMapRunTest : public GameMapPlayTest, public ::testing::WithParamInterface<SRunCase> {};

// With the chest still to open, the run pulls the lever, shows the map, travels on it to the hall (whose
// entry hides the map), opens the chest and ends; with nothing left in the hall it never shows the map. A
// map whose hints do not travel ("Travel Method" 1, where the room, left with its lever, is no longer
// reachable but keeps its mark) is not shown either: the run finds its step again with nothing changed and
// stops on it, naming it. Each way it ends with the map hidden, as the player found it.
TEST_P(GameMapRunTest, TheRunShowsTheMapOnlyToTravelAndEndsWithItHidden)
{
    const SRunCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(c.setup));
    if (c.walkToHall) {
        TovikTest::SwitchThrough(*project, "Walk");
        ASSERT_EQ(TovikTest::CurrentNodeName(*project), "Hall");
        Play(2);
    }
    TovikTest::LogLineCapture warnings;
    std::vector<std::string> expected = c.steps;
    expected.resize(expected.size() + 11, "nothing");
    EXPECT_EQ(RunToTheEnd(), expected);
    EXPECT_FALSE(project->IsFastForwarding());
    EXPECT_TRUE(warnings.Has({"fast-forward stopped", c.why}))
        << (warnings.lines().empty() ? "no warning" : warnings.lines().back());
    EXPECT_EQ(TovikTest::CurrentNodeName(*project), c.endsIn);
    EXPECT_EQ(Used("Room"), c.roomUsed);
    EXPECT_EQ(Used("Hall"), c.setup.chestInHall);
    ASSERT_TRUE(GameMap());
    EXPECT_FALSE(GameMap()->IsShown());
    EXPECT_FALSE(SheetSeen()) << "the run leaves the map hidden";
}

const std::string kClick = std::to_string(SHintData::Click);

INSTANTIATE_TEST_SUITE_P(
    ChestLeftOrNot, GameMapRunTest,
    ::testing::Values(
        SRunCase{"ChestLeft",
                 {true, true},
                 false,
                 {kClick + " Lever", "map", "map", kClick + " Chest"},
                 "Hall",
                 "found nothing to do",
                 true},
        SRunCase{
            "NothingLeft", {true, false}, false, {kClick + " Lever"}, "Room", "found nothing to do", true},
        SRunCase{"MapThatDoesNotTravel",
                 {true, true, "1"},
                 true,
                 {kClick + " Chest", "map"},
                 "Hall",
                 "changed nothing, each found again in a state of the play it was found in before; the last "
                 "was the step 'use the game map'",
                 false}),
    [](const ::testing::TestParamInfo<SRunCase>& info) { return std::string(info.param.name); });

class GameMapButtonTest : public GameMapPlayTest, public ::testing::WithParamInterface<bool> {};

// One click on the map button shows the hidden map and the next hides it; a map shown when the player walks
// to the other location is hidden on the way with "Hide On Enter", and kept shown without it, and in both
// cases the next click changes what the player sees.
TEST_P(GameMapButtonTest, OneClickOnTheMapButtonAlwaysTogglesWhatThePlayerSees)
{
    const bool hideOnEnter = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start({hideOnEnter, true}));
    EXPECT_FALSE(SheetSeen());
    ClickTheMapButton();
    Play(2);
    EXPECT_TRUE(SheetSeen());
    ClickTheMapButton();
    Play(2);
    EXPECT_FALSE(SheetSeen());
    ClickTheMapButton();
    Play(2);
    ASSERT_TRUE(SheetSeen());
    // Walked to the hall with the map shown.
    TovikTest::SwitchThrough(*project, "Walk");
    ASSERT_EQ(TovikTest::CurrentNodeName(*project), "Hall");
    Play(2);
    EXPECT_EQ(SheetSeen(), !hideOnEnter);
    EXPECT_EQ(GameMap()->IsShown(), SheetSeen()) << "the map knows what the player sees";
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        const bool before = SheetSeen();
        ClickTheMapButton();
        Play(2);
        EXPECT_NE(SheetSeen(), before) << "one click changes what the player sees";
    }
}

INSTANTIATE_TEST_SUITE_P(HideOnEnterOrNot, GameMapButtonTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "HideOnEnter" : "KeptOnEntry");
                         });

} // namespace GameMapPlay
