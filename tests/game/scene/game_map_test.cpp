// The game map on small maps of four locations: reachability along connectors and the switchers of the
// scenes (visited, revealed, locked, one-way, kept once reached), the state textures and the first load,
// showing and hiding across frames with and without a progress controller (the switch controller too),
// the click and touch handling with travel, the map actions, FindGameMap, the hint answers, and save and
// load of the map's state.
#include "game_map_test_fixture.h"
#include "scene_fixture.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "game/scene/map_actions.h"
#include "game/scene/progress_controllers.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_services.h"
#include "logic/actions/switch_actions.h"
#include "platform/log.h"
#include "project/project_game_map.h"
#include "project/project_nodes.h"
#include "scenario/hierarchy_switcher.h"
#include "support/hierarchy_answers.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace Tovik;
using GameMapTest::GameMapFixture;
using GameMapTest::SMapWorld;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// The suite names made with "using" (reachability, find, save) are this same class, so a helper
// added here reaches all of them. gtest groups tests by the name written in TEST_F, so each alias
// still reports as its own suite.
class GameMapTestBody : public GameMapFixture {
protected:
    // Enters A (visited and current), as its scene's root does.
    void EnterA() { Location('A')->OnEnterLocation(); }
    // Returns the shared log itself and not a copy: Log().clear() really empties it, and the next
    // comparison sees just what was raised after that point. The entries come from the
    // SceneTest::LogAction objects the tests place in event groups.
    std::vector<std::string>& Log() { return SceneTest::EventLog(); }
    // Looks the switcher up in mapHierarchy at the time of the call, so a pointer taken before
    // another Load belongs to the earlier map and has to be fetched again. Null when the path
    // finds nothing or an object of another class.
    std::shared_ptr<CHierarchySwitcher> Switcher(const std::string& path)
    {
        return CastByClassDescriptor<CHierarchySwitcher>(mapHierarchy->FindObjectByPath(path));
    }
    // The project node of a location: 'B' gives "Node B". Travel is checked by comparing a
    // switcher's target with this node, not with the location on the map.
    std::shared_ptr<CHierarchyObject> Node(char letter)
    {
        return nodes->FindObjectByPath(std::string("Node ") + letter);
    }
};

using GameMapReachabilityTest = GameMapTestBody;

// Each row loads a fresh world, sets its locks, enters A and refreshes once. The result is
// compared as strings of letters, so "AB" means that A and B have the flag and that C and D do
// not.
TEST_F(GameMapReachabilityTest, ConnectorsOpenTheWaysTheScenesSwitchersAllow)
{
    // How a row is written: switchers[i] holds the letters the scene of location i leads to, a
    // small letter standing for a hidden switcher. "A-B" is a two-way road, "A>B" a one-way road
    // from A to B, and lockedRoads holds indices into connectors.
    struct Case {
        const char* name;
        std::vector<std::string> switchers;
        std::vector<std::string> connectors;
        std::string revealed, visited, reachable;
        int travelMethod;
        std::string locked;
        std::set<int> lockedRoads;
        std::string expectReachable, expectRevealed;
    };
    // The rows work in pairs that differ in one field. With roads A-B and B-C and switchers "B"
    // and "C", entering A opens B and the result is "AB". With C revealed at load the same walk
    // ends in "ABC". Locking B when B and C were reachable leaves "A" reachable but "ABC"
    // revealed: a lock takes away reach, not the reveal.
    const Case cases[] = {
        {"a two-way road with a switcher opens the far end",
         {"B", "", "", ""},
         {"A-B"},
         "",
         "",
         "",
         1,
         "",
         {},
         "AB",
         "AB"},
        {"a road without a switcher opens nothing",
         {"", "", "", ""},
         {"A-B"},
         "",
         "",
         "",
         1,
         "",
         {},
         "A",
         "A"},
        {"a hidden switcher opens nothing", {"b", "", "", ""}, {"A-B"}, "", "", "", 1, "", {}, "A", "A"},
        {"a one-way road opens its end from its start",
         {"B", "", "", ""},
         {"A>B"},
         "",
         "",
         "",
         1,
         "",
         {},
         "AB",
         "AB"},
        {"a one-way road is never walked back", {"B", "", "", ""}, {"B>A"}, "", "", "", 1, "", {}, "A", "A"},
        {"the walk stops at a location not revealed",
         {"B", "C", "", ""},
         {"A-B", "B-C"},
         "",
         "",
         "",
         1,
         "",
         {},
         "AB",
         "AB"},
        {"the walk goes on through a revealed location",
         {"B", "C", "", ""},
         {"A-B", "B-C"},
         "C",
         "",
         "",
         1,
         "",
         {},
         "ABC",
         "ABC"},
        {"a visited neighbour opens its own neighbours",
         {"B", "C", "", ""},
         {"A-B", "B-C"},
         "B",
         "B",
         "",
         1,
         "",
         {},
         "ABC",
         "ABC"},
        {"only the starting scene needs the switcher",
         {"B", "", "", ""},
         {"B-A"},
         "B",
         "",
         "",
         1,
         "",
         {},
         "AB",
         "AB"},
        {"a revealed location without a way loses its reach",
         {"", "", "", ""},
         {"A-B"},
         "B",
         "",
         "B",
         1,
         "",
         {},
         "A",
         "AB"},
        {"a locked road opens nothing", {"B", "", "", ""}, {"A-B"}, "", "", "", 1, "", {0}, "A", "A"},
        {"a locked end is never opened", {"B", "", "", ""}, {"A-B"}, "", "", "", 1, "B", {}, "A", "A"},
        {"a newly locked location cuts off what lies behind it",
         {"B", "C", "", ""},
         {"A-B", "B-C"},
         "BC",
         "",
         "BC",
         1,
         "B",
         {},
         "A",
         "ABC"},
        {"the current location is reachable even when locked",
         {"B", "", "", ""},
         {"A-B"},
         "",
         "",
         "",
         1,
         "A",
         {},
         "A",
         "AB"},
        {"method 0 computes reachability as method 1",
         {"B", "", "", ""},
         {"A-B"},
         "",
         "",
         "",
         0,
         "",
         {},
         "AB",
         "AB"},
        {"method 2 keeps a location once reached", {"", "", "", ""}, {}, "B", "", "B", 2, "", {}, "AB", "AB"},
        {"method 2 drops the reach of a locked location",
         {"", "", "", ""},
         {},
         "B",
         "",
         "B",
         2,
         "B",
         {},
         "A",
         "AB"},
        {"method 2 still opens neighbours", {"B", "", "", ""}, {"A-B"}, "", "", "", 2, "", {}, "AB", "AB"},
    };
    // The worlds are loaded anew for each row, so no flag or lock of one row can leak into the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SMapWorld world;
        world.switchers = c.switchers;
        world.connectors = c.connectors;
        world.revealed = c.revealed;
        world.visited = c.visited;
        world.reachable = c.reachable;
        world.travelMethod = c.travelMethod;
        // The locks follow the load because a loaded map starts unlocked, and they precede the
        // entry and the refresh because those are what must see them. A lock set after the refresh
        // would leave the computed reach as it was.
        Load(world);
        for (char letter : c.locked)
            Location(letter)->SetLocked(true);
        // The number is the road's position in the row's connectors: {0} with {"A-B"} locks the
        // road from A to B and leaves both of its ends unlocked.
        for (int road : c.lockedRoads)
            Connector(road)->SetLocked(true);
        EnterA();
        map->RefreshMap();
        EXPECT_EQ(Reachable(), c.expectReachable);
        EXPECT_EQ(Revealed(), c.expectRevealed);
        // Entering is what makes A the last visited location. The refresh must not move that mark,
        // whatever it opens and even when A itself is locked.
        EXPECT_EQ(map->GetLastVisited(), Location('A'));
        // Visibility has to follow the revealed flag for all four letters, also for those the walk
        // never touched. In the first row A and B are visible, and C and D are hidden.
        for (char letter = 'A'; letter <= 'D'; ++letter)
            EXPECT_EQ(Location(letter)->IsVisible(), Location(letter)->m_Revealed) << letter;
    }
}

// B is visited, revealed and reachable from the loaded data, but no location is entered, so the
// refresh has no starting place. It must still use B's road and switcher to open C, and it must
// leave A alone.
TEST_F(GameMapReachabilityTest, WithoutACurrentLocationTheRefreshStillOpensTheVisitedLocationsNeighbours)
{
    SMapWorld world;
    world.switchers = {"", "C", "", ""};
    world.connectors = {"B-C"};
    world.revealed = "B";
    world.visited = "B";
    world.reachable = "B";
    Load(world);
    // Guards the premise of the test: the Visited flag in the loaded data does not by itself make
    // a location the last visited one. With a last visited location the refresh would have a place
    // to start from and would prove something else.
    ASSERT_FALSE(map->GetLastVisited());
    map->RefreshMap();
    // C is opened, and the pass that follows changes nothing without a current location.
    EXPECT_EQ(Reachable(), "BC");
    EXPECT_EQ(Revealed(), "BC");
}

// The flags are written straight into the location, past the walk along the roads, so that each
// combination can be set whatever the roads would produce.
TEST_F(GameMapReachabilityTest, TheTextureFollowsTheState)
{
    struct Case {
        const char* name;
        bool reachable, visited, locked;
        const char* texture;
    };
    // The order of precedence: a location that is locked or not reachable gets the locked texture
    // even when visited. Of the others a visited one is normal and an unvisited one grey. So
    // visited and reachable gives "normal_B", and adding the lock turns it into "locked_B".
    const Case cases[] = {
        {"unreachable", false, false, false, "locked_B"},
        {"reachable", true, false, false, "grey_B"},
        {"visited", true, true, false, "normal_B"},
        {"visited but locked", true, true, true, "locked_B"},
        {"visited, unreachable", false, true, false, "locked_B"},
    };
    Load(SMapWorld());
    // One location serves all rows without a reload, so each row must write all four flags. One
    // left out would keep the value of the row before.
    auto b = Location('B');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->m_Revealed = true;
        b->m_Reachable = c.reachable;
        b->m_Visited = c.visited;
        b->SetLocked(c.locked);
        // The texture is worked out from the flags in this call. The writes above are plain field
        // changes, so without it the texture name would still be that of the previous row.
        b->RefreshAppearance();
        EXPECT_EQ(b->GetTextureName(), c.texture);
        EXPECT_TRUE(b->IsVisible());
    }
    b->Conceal();
    EXPECT_FALSE(b->IsVisible());
    EXPECT_FALSE(b->m_Reachable);
}

TEST_F(GameMapReachabilityTest, TheFirstLoadFillsEmptyTexturesFromThePanelAndHidesUntilRevealed)
{
    Load(SMapWorld());
    // The second map takes its ids from 88, apart from the 87 of the map loaded above, as both are
    // alive at once. Bare and Road lie below the map object while Stray lies beside it, and this
    // placement is all that decides whether the first load is done.
    const std::string text =
        Map(Object("Root", "CHierarchyRoot", Guid(88, 1), "",
                   Object("Map", "CGameMap", Guid(88, 2), "",
                          Object("Bare", "CGameMapLocation", Guid(88, 3),
                                 Property("Texture Name", "plain") + Property("Scale", "2:3")) +
                              Object("Road", "CGameMapConnector", Guid(88, 4), "")) +
                       Object("Stray", "CGameMapLocation", Guid(88, 5), Property("Texture Name", "stray"))));
    auto other = SceneTest::LoadMapXml(text);
    ASSERT_TRUE(other);
    auto bare = CastByClassDescriptor<CGameMapLocation>(other->FindObjectByPath("Map.Bare"));
    auto road = CastByClassDescriptor<CGameMapConnector>(other->FindObjectByPath("Map.Road"));
    auto stray = CastByClassDescriptor<CGameMapLocation>(other->FindObjectByPath("Stray"));
    ASSERT_TRUE(bare && road && stray);
    EXPECT_FALSE(bare->m_FirstLoad);
    // The panel's own "plain" is copied into all four state textures, as none was given. Whatever
    // state the location gets later, it therefore has a texture to show.
    EXPECT_EQ(bare->m_NormalTexture, "plain");
    EXPECT_EQ(bare->m_GreyTexture, "plain");
    EXPECT_EQ(bare->m_OverTexture, "plain");
    EXPECT_EQ(bare->m_LockedTexture, "plain");
    // The panel's scale "2:3" is kept in its own field as 2 by 3.
    EXPECT_EQ(bare->m_SavedScale, (vec2{2.0f, 3.0f}));
    EXPECT_FALSE(bare->IsVisible());
    // Marking as visited also reveals: the location was hidden a line ago and is visible
    // afterwards, with no call to RefreshMap in between.
    bare->MarkVisited();
    EXPECT_EQ(bare->GetTextureName(), "plain");
    EXPECT_TRUE(bare->IsVisible());
    EXPECT_FALSE(road->m_FirstLoad);
    EXPECT_FALSE(road->IsVisible());
    // A location with no map above it keeps its first load and ignores clicks after the widget's events.
    EXPECT_TRUE(stray->m_FirstLoad);
    EXPECT_FALSE(stray->GetOwnerMap());
    // Visited and reachable are set by hand so that the click and the zoom are not turned away for
    // the location's state. What is left to stop them is the lack of a map above it.
    stray->m_Visited = stray->m_Reachable = true;
    stray->HandleMouseClick(0, nullptr);
    stray->Zoom();
    // The fade time belongs to the map, so a location without one must not start a fade: the rate
    // stays at 0.
    EXPECT_EQ(stray->GetOverFadeRate(), 0.0f);
    other->Shutdown();
}

// ---- showing and hiding ----

class GameMapShowTest : public GameMapTestBody {
protected:
    // The groups are found by their names as children of the map, and each logs one word when the
    // showing or the hiding has ended. The log therefore tells both that an end event came and how
    // many times.
    static std::string EndEvents()
    {
        return Object("Show End Action", "CGroup", Guid(87, 60), "",
                      SceneTest::LogAction("shown", Guid(87, 61))) +
               Object("Hide End Action", "CGroup", Guid(87, 62), "",
                      SceneTest::LogAction("hidden", Guid(87, 63)));
    }
    // An empty string loads a map with neither controller nor target. Otherwise the controller
    // passed in must carry the id Guid(87, 50), since the map's reference names it. Id 51 is taken
    // by the target, and 60 to 63 by the end events.
    void LoadWithController(const std::string& controller)
    {
        SMapWorld world;
        world.mapExtra = EndEvents();
        if (!controller.empty()) {
            world.rootExtra = controller + Object("Target", "CHierarchyObject2D", Guid(87, 51), "");
            world.mapProperties =
                Property("Progress Controler", Guid(87, 50)) + Property("Progress target", Guid(87, 51));
        }
        Load(world);
    }
};

TEST_F(GameMapShowTest, WithoutAControllerShowAndHideCompleteInTheCallAndRepeatsChangeNothing)
{
    LoadWithController("");
    // The argument asks for an instant change when true. Here it is false, and the change still
    // completes inside the call, because there is no controller to spread it over frames.
    map->ShowMap(false);
    EXPECT_TRUE(map->IsShown());
    EXPECT_EQ(map->GetShowProgress(), 1.0f);
    map->ShowMap(false);
    EXPECT_EQ(Log(), (std::vector<std::string>{"shown"}));
    map->HideMap(false);
    // Hiding a hidden map does nothing, the instant form included: two calls leave a single
    // "hidden" in the log.
    map->HideMap(true);
    EXPECT_FALSE(map->IsShown());
    EXPECT_EQ(map->GetShowProgress(), 0.0f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"shown", "hidden"}));
}

TEST_F(GameMapShowTest, ATimedControllerMovesTheProgressAcrossFramesAndEndsOnce)
{
    // The colour runs from 0 to 1 in every channel, so the target's alpha equals the show progress
    // and can be compared with the same numbers.
    LoadWithController(
        Object("Fade", "CColorProgressControler", Guid(87, 50),
               Property("Time", "2") + Property("Start", "0:0:0:0") + Property("End", "1:1:1:1")));
    auto target = CastByClassDescriptor<CHierarchyObject2D>(mapHierarchy->FindObjectByPath("Target"));
    map->ShowMap(false);
    // IsShown changes as soon as showing begins, while the progress is still on its way. The
    // "shown" event waits for the end, so the log is empty here.
    EXPECT_TRUE(map->IsShown());
    EXPECT_FLOAT_EQ(map->GetShowRate(), 0.5f);
    EXPECT_TRUE(Log().empty());
    // With a time of 2 seconds the rate is 1 / 2 = 0.5 per second, so one second brings the
    // progress to 0.5.
    map->Update(1.0f);
    EXPECT_FLOAT_EQ(map->GetShowProgress(), 0.5f);
    EXPECT_FLOAT_EQ(target->GetColor().a, 0.5f);
    // The step overshoots: 0.5 + 1.5 * 0.5 = 1.25. The progress has to be cut to exactly 1, the
    // rate set back to 0 and the end event raised once.
    map->Update(1.5f);
    EXPECT_EQ(map->GetShowProgress(), 1.0f);
    EXPECT_EQ(map->GetShowRate(), 0.0f);
    EXPECT_FLOAT_EQ(target->GetColor().a, 1.0f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"shown"}));

    map->HideMap(false);
    // Hiding too flips the flag at its start, with the progress still at 1.
    EXPECT_FALSE(map->IsShown());
    // A second hide while the first runs is ignored.
    map->HideMap(false);
    // Three frames of half a second take 3 * 0.5 * 0.5 = 0.75 off, leaving 0.25. Had the second
    // hide started the run again or doubled its rate, the number would differ.
    for (int frame = 0; frame < 3; ++frame)
        map->Update(0.5f);
    EXPECT_FLOAT_EQ(map->GetShowProgress(), 0.25f);
    EXPECT_EQ(Log().size(), 1u);
    // The first of these frames takes the last 0.25 and ends the hiding. The second finds nothing
    // moving and must not raise "hidden" again.
    map->Update(0.5f);
    map->Update(0.5f);
    EXPECT_EQ(map->GetShowProgress(), 0.0f);
    EXPECT_FLOAT_EQ(target->GetColor().a, 0.0f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"shown", "hidden"}));

    // Instant skips the frames.
    map->ShowMap(true);
    EXPECT_EQ(map->GetShowProgress(), 1.0f);
    EXPECT_EQ(Log().back(), "shown");

    // A time that no frames can follow shows and hides at once.
    auto fade = CastByClassDescriptor<CColorProgressControler>(mapHierarchy->FindObjectByPath("Fade"));
    // One divided by an infinite time is a rate of 0, which would leave the map halfway for good,
    // and a rate from NaN would fail every comparison with the ends. Both have to fall back to the
    // instant change.
    for (float broken : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(broken);
        fade->m_Time = broken;
        Log().clear();
        // Each round hides first because the map is shown when the loop begins and again at the
        // end of each round. Started the other way round, the first call would be a repeat and log
        // nothing.
        map->HideMap(false);
        EXPECT_EQ(map->GetShowProgress(), 0.0f);
        map->ShowMap(false);
        EXPECT_EQ(map->GetShowProgress(), 1.0f);
        EXPECT_EQ(map->GetShowRate(), 0.0f);
        EXPECT_EQ(Log(), (std::vector<std::string>{"hidden", "shown"}));
    }
}

TEST_F(GameMapShowTest, TheSwitchControllerTurnsShowingAndHidingIntoSwitches)
{
    // The controller holds two switchers: the one to the map is started at progress 1 and the one
    // back at progress 0. Both have a target and no fade, so they can become active without
    // further set-up.
    LoadWithController(
        Object("Switch", "CHierarchySwitchController", Guid(87, 50),
               Property("Back Switcher", Guid(87, 53)) + Property("Map Switcher", Guid(87, 54))) +
        Object("Back", "CHierarchySwitcher", Guid(87, 53),
               Property("Target", NodeGuid('A')) + Property("NoFade", "1")) +
        Object("To Map", "CHierarchySwitcher", Guid(87, 54),
               Property("Target", NodeGuid('B')) + Property("NoFade", "1")));
    auto back = Switcher("Back");
    auto toMap = Switcher("To Map");
    map->ShowMap(false);
    // A switch is not spread over frames here: the end event is in the log when ShowMap returns,
    // although false was passed.
    EXPECT_EQ(Log(), (std::vector<std::string>{"shown"}));
    EXPECT_TRUE(toMap->IsActive());
    EXPECT_FALSE(back->IsActive());
    map->HideMap(false);
    EXPECT_TRUE(back->IsActive());
    // The back switcher is still active from the hide above. It is switched off by hand so that
    // the next check can only pass if entering the map starts it again.
    back->SetActiveProperty(false);
    // Entering with "Hide On Enter" applies progress 0, which switches back.
    map->Enter();
    EXPECT_TRUE(back->IsActive());
    EXPECT_FALSE(map->IsShown());
    map->Leave();
}

TEST_F(GameMapShowTest, TheProjectFindsTheMapForItsBackKey)
{
    // The project sees the map through its own interface, and showing and hiding through either
    // side must act on one state.
    LoadWithController("");
    std::shared_ptr<IProjectGameMap> found = FindProjectGameMap(mapHierarchy);
    // The cast turns the map into a pointer to its interface part before comparing, since a base
    // part may lie at another address than the whole object.
    ASSERT_EQ(found.get(), static_cast<IProjectGameMap*>(map.get()));
    EXPECT_FALSE(found->IsMapShown());
    map->ShowMap(true);
    EXPECT_TRUE(found->IsMapShown());
    found->HideMap(false);
    EXPECT_FALSE(map->IsShown());
    // The hierarchy of the project nodes holds no game map, so the search gives null, not a map
    // found elsewhere.
    EXPECT_FALSE(FindProjectGameMap(nodes));
}

// ---- clicks ----

class GameMapClickTest : public GameMapTestBody {
protected:
    // Leaves A visited, reachable and current, and B reachable but not visited, which the click
    // tests rely on as their chosen and refused places. A carries four event groups, so the log
    // shows which of them a click or a hover raised, and in what order.
    void LoadClicks(int clickType, int travelMethod, bool withTravelSwitcher = true)
    {
        SMapWorld world;
        world.switchers = {"B", "", "", ""};
        world.connectors = {"A-B"};
        world.clickType = clickType;
        world.travelMethod = travelMethod;
        world.aChildren = Object("OnLocationClicked", "CGroup", Guid(87, 70), "",
                                 SceneTest::LogAction("clicked", Guid(87, 71))) +
                          Object("OnLocationClickedEx", "CGroup", Guid(87, 72), "",
                                 SceneTest::LogAction("clickedEx", Guid(87, 73))) +
                          Object("OnLocationZoomed", "CGroup", Guid(87, 74), "",
                                 SceneTest::LogAction("zoomed", Guid(87, 75))) +
                          Object("OnLocationUnzoomed", "CGroup", Guid(87, 76), "",
                                 SceneTest::LogAction("unzoomed", Guid(87, 77)));
        // Both switchers and the button exist in each world. Without a travel switcher just the
        // map's reference to it is left out, so the tests can still look "Travel" up and see that
        // nothing aimed it.
        world.rootExtra = Object("Main", "CHierarchySwitcher", Guid(87, 55), Property("NoFade", "1")) +
                          Object("Travel", "CHierarchySwitcher", Guid(87, 56), Property("NoFade", "1")) +
                          Object("Go", "CWidget", Guid(87, 57), Property("Visible", "0"));
        world.mapProperties = Property("Main Switcher Reference", Guid(87, 55)) +
                              Property("Travel Button Reference", Guid(87, 57)) +
                              (withTravelSwitcher ? Property("Travel Switcher Reference", Guid(87, 56)) : "");
        Load(world);
        EnterA();
        map->RefreshMap();
        // Whatever entering and refreshing may have logged is dropped, so that the log starts with
        // the test's own click.
        Log().clear();
    }
};

TEST_F(GameMapClickTest, TheClickTypeDecidesBetweenEventsTravelAndTheTravelButton)
{
    // mainSwitches means that the main switcher is both aimed at the location and started.
    // travelAimed means that the travel switcher has its target and still waits, and buttonShown
    // that the hidden "Go" widget became visible.
    struct Case {
        const char* name;
        int clickType, travelMethod;
        bool travelSwitcher;
        std::vector<std::string> log;
        bool mainSwitches, travelAimed, buttonShown;
    };
    // The plain event comes in all rows, so it says nothing about travel. Travel method 0 rules
    // travel out: type 2 then leaves the main switcher alone, and type 3 neither aims the travel
    // switcher nor shows the button.
    const Case cases[] = {
        {"type 0 raises the plain event only", 0, 1, true, {"clickedEx"}, false, false, false},
        {"type 1 also raises the click", 1, 1, true, {"clickedEx", "clicked"}, false, false, false},
        {"type 2 travels at once", 2, 1, true, {"clickedEx"}, true, false, false},
        {"type 2 with method 0 does not travel", 2, 0, true, {"clickedEx"}, false, false, false},
        {"type 3 aims the travel switcher and shows the button",
         3,
         1,
         true,
         {"clickedEx"},
         false,
         true,
         true},
        {"type 3 without a travel switcher still shows the button",
         3,
         1,
         false,
         {"clickedEx"},
         false,
         false,
         true},
        {"type 3 with method 0 does nothing more", 3, 0, true, {"clickedEx"}, false, false, false},
        {"an unknown type does nothing more", 7, 1, true, {"clickedEx"}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadClicks(c.clickType, c.travelMethod, c.travelSwitcher);
        const vec2 at{1.0f, 1.0f};
        // The clicked place is the current one, which is no reason to refuse it: with type 2 the
        // main switcher is sent to A while the player is in A.
        Location('A')->HandleMouseClick(0, &at);
        EXPECT_EQ(Log(), c.log);
        auto main = Switcher("Main");
        auto travel = Switcher("Travel");
        EXPECT_EQ(main->IsActive(), c.mainSwitches);
        // Comparing the two truth values checks both directions: a row that does not travel also
        // fails if the switcher was aimed at A without being started.
        EXPECT_EQ(main->GetTarget() == Node('A'), c.mainSwitches);
        EXPECT_EQ(travel->GetTarget() == Node('A'), c.travelAimed);
        // Holds for all rows: type 3 just aims this switcher, and starting it is left to the
        // button.
        EXPECT_FALSE(travel->IsActive());
        EXPECT_EQ(mapHierarchy->FindObjectByPath("Go")->IsVisibleInTree(), c.buttonShown);
    }
}

TEST_F(GameMapClickTest, AClickThroughTheInputRoutingTravels)
{
    LoadClicks(2, 1);
    mapHierarchy->Activate();
    mapHierarchy->Update(0.0);
    // The hit test as the engine's.
    TovikTest::UnblockedPicking picking;
    // This test goes through the input manager and not straight to the location's handler, so it
    // also covers the picking and the pairing of press and release into a click.
    CWidgetsInputManager input;
    input.SetHierarchy(mapHierarchy);
    // A has its top-left corner at 100:100 and is 80 wide.
    const vec2 onA{140.0f, 140.0f};
    // The pointer has to arrive before the press: the move raises "zoomed", and press and release
    // on the same spot then make the click. The point 140:140 lies 40 inside the corner at
    // 100:100, the middle of a place 80 wide.
    input.OnMouseMove(onA, 0);
    input.OnMouseButtonDown(onA, 0, 0);
    input.OnMouseButtonUp(onA, 0, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"zoomed", "clickedEx"}));
    EXPECT_TRUE(Switcher("Main")->IsActive());
    EXPECT_EQ(Switcher("Main")->GetTarget(), Node('A'));
    // The point 10:10 lies outside A, so the move ends the hover, and the location unzooms
    // although the click has already started the travel.
    input.OnMouseMove({10.0f, 10.0f}, 0);
    EXPECT_EQ(Log().back(), "unzoomed");
    mapHierarchy->Deactivate();
}

// B is reachable through the road from A but was never entered. Being reachable is not enough: the
// click must leave the main switcher alone until B is visited as well.
TEST_F(GameMapClickTest, OnlyAReachableVisitedLocationCanBeChosen)
{
    LoadClicks(2, 1);
    auto b = Location('B');
    ASSERT_TRUE(b->m_Reachable);
    ASSERT_FALSE(b->m_Visited);
    b->HandleMouseClick(0, nullptr);
    EXPECT_FALSE(Switcher("Main")->IsActive());
    // The one change between the two clicks, so the travel that follows can only come from the
    // visited mark.
    b->MarkVisited();
    b->HandleMouseClick(0, nullptr);
    EXPECT_TRUE(Switcher("Main")->IsActive());
    EXPECT_EQ(Switcher("Main")->GetTarget(), Node('B'));
}

TEST_F(GameMapClickTest, ATouchFirstZoomsAndTheSecondTravels)
{
    LoadClicks(2, 1);
    auto a = Location('A');
    // Button 3 is handled as a touch. A touch has no hover before it, so the first one takes that
    // part and zooms without travelling.
    a->HandleMouseClick(3, nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{"zoomed"}));
    EXPECT_FALSE(a->IsNotZoomed());
    EXPECT_FALSE(Switcher("Main")->IsActive());
    // The second touch closes the zoom before it clicks, hence the order "unzoomed", "clickedEx",
    // and then it travels as a mouse click of type 2 does.
    a->HandleMouseClick(3, nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{"zoomed", "unzoomed", "clickedEx"}));
    EXPECT_TRUE(a->IsNotZoomed());
    EXPECT_TRUE(Switcher("Main")->IsActive());

    // A first touch elsewhere closes the touch zoom; one on the location itself leaves it.
    a->HandleMouseClick(3, nullptr);
    Log().clear();
    // The second argument is the object touched. The location itself must keep its zoom, or the
    // gesture would close it before its own second touch arrived and the travel would never start.
    map->OnGlobalGesture(nullptr, a, vec2{});
    EXPECT_FALSE(a->IsNotZoomed());
    map->OnGlobalGesture(nullptr, Location('B'), vec2{});
    EXPECT_TRUE(a->IsNotZoomed());
    EXPECT_EQ(Log(), (std::vector<std::string>{"unzoomed"}));
}

// With click type 3 the button is the second step, so a touch needs no zoom first: one touch aims
// the travel switcher and no "zoomed" is logged.
TEST_F(GameMapClickTest, WithTheTravelButtonEveryTouchGoesStraightToTheClick)
{
    LoadClicks(3, 1);
    Location('A')->HandleMouseClick(3, nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{"clickedEx"}));
    EXPECT_EQ(Switcher("Travel")->GetTarget(), Node('A'));
}

TEST_F(GameMapClickTest, HoverFadesTheOverImageAtTheMapsRate)
{
    struct Case {
        const char* name;
        const char* fadeTime;
        float rate;
    };
    // The rate is one divided by the fade time: half a second gives 2 per second. A time of 0
    // cannot be divided by, and a large finite rate of 100000 takes its place, which fills the
    // fade in a hundred-thousandth of a second.
    const Case cases[] = {
        {"one second", "1", 1.0f}, {"half a second", "0.5", 2.0f}, {"zero", "0", 100000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadClicks(0, 1);
        // Written after the load, which works because the rate is computed from the map's field
        // when the pointer enters.
        map->m_MouseOverFadeTime = std::stof(c.fadeTime);
        auto a = Location('A');
        a->HandleMouseEnter(nullptr, nullptr);
        EXPECT_FLOAT_EQ(a->GetOverFadeRate(), c.rate);
        // A step of one divided by the rate covers the whole way from 0 to 1, for example 0.5
        // seconds at rate 2. The next update finds the fade complete and sets the rate to 0.
        a->Update(1.0f / c.rate);
        EXPECT_FLOAT_EQ(a->GetOverLevel(), 1.0f);
        a->Update(1.0f);
        EXPECT_EQ(a->GetOverFadeRate(), 0.0f);
        a->HandleMouseLeave(nullptr, nullptr);
        EXPECT_FLOAT_EQ(a->GetOverFadeRate(), -c.rate);
        // Twice the time needed, so the level would run to -1 if it were not held at 0.
        a->Update(2.0f / c.rate);
        EXPECT_EQ(a->GetOverLevel(), 0.0f);
        EXPECT_EQ(Log(), (std::vector<std::string>{"zoomed", "unzoomed"}));
    }
    // A location not visited does not react to the pointer.
    Log().clear();
    // B is still unvisited in the world of the last row, so the pointer must raise no zoom event
    // there.
    Location('B')->HandleMouseEnter(nullptr, nullptr);
    EXPECT_TRUE(Log().empty());
}

// ---- actions ----

class GameMapActionTest : public GameMapTestBody {
protected:
    // Targets are lists of ids joined by "|". Guid(87, 30) and Guid(87, 31) are the first and
    // second road, and Guid(87, 2) the map. "Toggle" gets no reference and no control type, so it
    // runs on its defaults.
    void LoadWithActions()
    {
        SMapWorld world;
        world.switchers = {"B", "", "", ""};
        // The road C-D has no switcher behind it, so C becomes reachable in these tests by being
        // marked and not by the walk.
        world.connectors = {"A-B", "C-D"};
        world.mapExtra = GameMapShowTestEvents();
        world.rootExtra =
            Object("Lock", "CLockMapElementsAction", Guid(87, 80),
                   Property("Targets", LocationGuid('B') + "|" + Guid(87, 30) + "|" + Guid(87, 1))) +
            Object("Mark", "CMarkAsVisitedAction", Guid(87, 81),
                   Property("Targets", LocationGuid('C') + "|" + Guid(87, 31))) +
            Object("Toggle", "CControlMapAction", Guid(87, 82), "") +
            Object("Force", "CForceCurrentMapLocationAction", Guid(87, 83),
                   Property("Location", LocationGuid('B'))) +
            Object("Refresh", "CRefreshMapAction", Guid(87, 84), Property("Map", Guid(87, 2))) +
            Object("Enable", "CEnableMapElementsAction", Guid(87, 85),
                   Property("Map Reference", Guid(87, 2)));
        Load(world);
    }
    static std::string GameMapShowTestEvents()
    {
        return Object("Show End Action", "CGroup", Guid(87, 60), "",
                      SceneTest::LogAction("shown", Guid(87, 61))) +
               Object("Hide End Action", "CGroup", Guid(87, 62), "",
                      SceneTest::LogAction("hidden", Guid(87, 63)));
    }
    // Gives null when the name is missing or the object is of another class than T. The tests use
    // most results without a check, so the name and the class must match what LoadWithActions
    // builds.
    template <class T> std::shared_ptr<T> Action(const std::string& name)
    {
        return CastByClassDescriptor<T>(mapHierarchy->FindObjectByPath(name));
    }
};

// The list mixes a location, a road and an object that is neither. The third must be passed over
// without making the action fail.
TEST_F(GameMapActionTest, LockingChangesLocationsAndConnectorsOnlyAndARefreshShowsIt)
{
    LoadWithActions();
    EnterA();
    map->RefreshMap();
    ASSERT_EQ(Reachable(), "AB");
    auto lock = Action<CLockMapElementsAction>("Lock");
    // Shows that all three ids were read from the property. With a shorter list the foreign target
    // would not be tried at all.
    ASSERT_EQ(lock->m_Targets.size(), 3u);
    EXPECT_TRUE(lock->Execute());
    EXPECT_TRUE(Location('B')->IsLocked());
    EXPECT_TRUE(Connector(0)->IsLocked());
    // Nothing is refreshed until asked.
    EXPECT_EQ(Reachable(), "AB");
    // The lock flags are already set, but the reach is a stored result of the last refresh. This
    // refresh drops B from "AB" to "A" and gives it the locked texture.
    EXPECT_TRUE(Action<CRefreshMapAction>("Refresh")->Execute());
    EXPECT_EQ(Reachable(), "A");
    EXPECT_EQ(Location('B')->GetTextureName(), "locked_B");
    // The same action unlocks when its flag is false. The reach comes back with the next refresh,
    // because the switcher and the road are still there.
    lock->m_Lock = false;
    EXPECT_TRUE(lock->Execute());
    EXPECT_FALSE(Location('B')->IsLocked());
    EXPECT_FALSE(Connector(0)->IsLocked());
    Action<CRefreshMapAction>("Refresh")->Execute();
    EXPECT_EQ(Reachable(), "AB");
}

TEST_F(GameMapActionTest, MarkingVisitedTouchesLocationsOnly)
{
    LoadWithActions();
    // One call sets visited, reachable and revealed and updates the texture, with no refresh and
    // no road leading to C. The road in the same list is passed over and stays hidden.
    EXPECT_TRUE(Action<CMarkAsVisitedAction>("Mark")->Execute());
    auto c = Location('C');
    EXPECT_TRUE(c->m_Visited && c->m_Reachable && c->m_Revealed);
    EXPECT_TRUE(c->IsVisible());
    EXPECT_EQ(c->GetTextureName(), "normal_C");
    EXPECT_FALSE(Connector(1)->IsVisible());
    // No location was entered in this test, so C is the one visited place. Marking does not bring
    // A in.
    EXPECT_EQ(Visited(), "C");
}

TEST_F(GameMapActionTest, TheControlActionTogglesTheMapOfItsHierarchy)
{
    LoadWithActions();
    // The default control type toggles: the first run shows the map and the second hides it.
    auto toggle = Action<CControlMapAction>("Toggle");
    EXPECT_TRUE(toggle->Execute());
    EXPECT_TRUE(map->IsShown());
    EXPECT_TRUE(toggle->Execute());
    EXPECT_FALSE(map->IsShown());
    struct Case {
        int type;
        bool shown;
    };
    // Type 0 shows and type 1 hides, whatever the state was. Type 5 is unknown: it changes nothing
    // and still reports success.
    for (const Case& c : {Case{0, true}, Case{0, true}, Case{1, false}, Case{5, false}}) {
        SCOPED_TRACE(c.type);
        toggle->m_ControlType = c.type;
        EXPECT_TRUE(toggle->Execute());
        EXPECT_EQ(map->IsShown(), c.shown);
    }
    // Four entries for six runs: the toggle gives the first pair, then the first show and the hide
    // the second. The repeated show and the unknown type add nothing.
    EXPECT_EQ(Log(), (std::vector<std::string>{"shown", "hidden", "shown", "hidden"}));

    // In a hierarchy without a map it does nothing and still succeeds.
    auto lone = SceneTest::LoadMapXml(Map(Object("Root", "CHierarchyRoot", Guid(89, 1), "",
                                                 Object("Toggle", "CControlMapAction", Guid(89, 2), ""))));
    ASSERT_TRUE(lone);
    EXPECT_TRUE(CastByClassDescriptor<CControlMapAction>(lone->FindObjectByPath("Toggle"))->Execute());
    lone->Shutdown();
}

// Just one place is current at a time, so forcing B has to clear the mark on A. Both are visited
// afterwards: B becomes visited by being forced, and A stays visited.
TEST_F(GameMapActionTest, ForcingTheCurrentLocationMovesTheYouAreHereMark)
{
    LoadWithActions();
    EnterA();
    EXPECT_TRUE(Location('A')->IsCurrent());
    EXPECT_TRUE(Action<CForceCurrentMapLocationAction>("Force")->Execute());
    EXPECT_FALSE(Location('A')->IsCurrent());
    EXPECT_TRUE(Location('B')->IsCurrent());
    EXPECT_EQ(map->GetLastVisited(), Location('B'));
    EXPECT_EQ(Visited(), "AB");
}

TEST_F(GameMapActionTest, TheMapElementActionRevealsConcealsAndMarksThroughTheLogicService)
{
    LoadWithActions();
    auto enable = Action<CEnableMapElementsAction>("Enable");
    struct Case {
        const char* name;
        std::string target;
        bool enable, mark;
        std::string revealed, visited;
        bool roadShown;
    };
    // The rows build on one another, as the world is loaded once. C revealed in the third row is
    // still there in the rows for the road, so moving or removing a row changes what the later
    // ones must expect. With the map itself as target the four locations follow and the roads do
    // not.
    const Case cases[] = {
        {"reveal one location", LocationGuid('B'), true, false, "B", "", false},
        {"conceal it again", LocationGuid('B'), false, false, "", "", false},
        {"reveal and mark visited", LocationGuid('C'), true, true, "C", "C", false},
        {"show a connector", Guid(87, 30), true, false, "C", "C", true},
        {"hide it", Guid(87, 30), false, false, "C", "C", false},
        {"every location below the map", Guid(87, 2), true, true, "ABCD", "ABCD", false},
        {"no target", "", true, false, "ABCD", "ABCD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty id makes an empty reference. The action then has nothing to act on, and it must
        // leave the state of the row before as it was and still succeed.
        enable->m_MapObjects =
            c.target.empty() ? reference_ptr<CHierarchyObject>() : reference_ptr<CHierarchyObject>(c.target);
        enable->m_Enable = c.enable;
        enable->m_MarkAsVisited = c.mark;
        EXPECT_TRUE(enable->Execute());
        EXPECT_EQ(Revealed(), c.revealed);
        EXPECT_EQ(Visited(), c.visited);
        EXPECT_EQ(Connector(0)->IsVisible(), c.roadShown);
    }
    // Without "Auto Show Connections" an enabled connector stays hidden.
    map->m_AutoShowConnections = false;
    map->EnableElement(true, Connector(0), false);
    EXPECT_FALSE(Connector(0)->IsVisible());
}

// ---- FindGameMap ----

using GameMapFindTest = GameMapTestBody;

// FindGameMap follows a pointer object when there is one and searches for a map just when there is
// none. A pointer may name a map in another hierarchy, as the first row does.
TEST_F(GameMapFindTest, APointerDecidesBeforeTheFirstMap)
{
    Load(SMapWorld());
    struct Case {
        const char* name;
        std::string body;
        bool found;
    };
    const Case cases[] = {
        {"a pointer to the map",
         Object("Pointer", "CGameMapPointer", Guid(90, 2), Property("Game Map", Guid(87, 2))), true},
        {"a pointer without a map beside a map",
         Object("Pointer", "CGameMapPointer", Guid(90, 2), "") + Object("Own", "CGameMap", Guid(90, 3), ""),
         false},
        {"neither", Object("Plain", "CWidget", Guid(90, 2), ""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto other = SceneTest::LoadMapXml(Map(Object("Root", "CHierarchyRoot", Guid(90, 1), "", c.body)));
        ASSERT_TRUE(other);
        // Two checks, since the second row has a map of its own: returning that one would pass the
        // comparison with the expected map, and only the check against null would catch it.
        EXPECT_EQ(FindGameMap(other) == map, c.found);
        EXPECT_EQ(FindGameMap(other) != nullptr, c.found);
        // All rows use the same ids, so each hierarchy is shut down before the next is loaded.
        other->Shutdown();
    }
    EXPECT_EQ(FindGameMap(mapHierarchy), map);
    EXPECT_FALSE(FindGameMap(nullptr));
}

// ---- hints ----

// Answers from a set of hierarchies, and records what the map answers while it is asked.
class CMapHintSearchStandIn : public IGameMapHintSearch {
public:
    // Asks the map back in the middle of its own question. The map's answer must be off at that
    // moment, or a search that in turn consults the map could count the map itself as the action
    // it is looking for.
    bool HasAvailableHint(const std::shared_ptr<CHierarchy>& hierarchy) override
    {
        ++asked;
        if (map)
            mapAnswerDuringSearch = map->HasHintTarget();
        return withAction.count(hierarchy.get()) != 0;
    }
    // The hierarchies are compared by address and not owned here. The tests fill the set with
    // scenes they keep loaded.
    std::set<const CHierarchy*> withAction;
    std::shared_ptr<CGameMap> map;
    // Starts as true so that a search which was never asked cannot pass for a map that kept its
    // answer off.
    bool mapAnswerDuringSearch = true;
    int asked = 0;
};

class GameMapHintTest : public GameMapTestBody {
protected:
    std::shared_ptr<CMapHintSearchStandIn> search = std::make_shared<CMapHintSearchStandIn>();
    // Makes a world in which A leads to B and C, C is already visited, B is not, and nothing leads
    // to D. The hint search is handed over after the load, because it needs the map it is to ask
    // back.
    void LoadHints(int travelMethod, int clickType)
    {
        SMapWorld world;
        world.switchers = {"BC", "", "", ""};
        world.connectors = {"A-B", "A-C"};
        world.travelMethod = travelMethod;
        world.clickType = clickType;
        world.visited = "C";
        world.revealed = "C";
        world.mapExtra = Object("Map Hint Action", "CGroup", Guid(87, 64), "",
                                SceneTest::LogAction("hinted", Guid(87, 65)));
        world.rootExtra = Object("Show", "CWidget", Guid(87, 58), "") +
                          Object("Main", "CHierarchySwitcher", Guid(87, 55), Property("NoFade", "1"));
        world.mapProperties =
            Property("Show Map button", Guid(87, 58)) + Property("Main Switcher Reference", Guid(87, 55));
        Load(world);
        search->map = map;
        SetGameMapHintSearch(search);
    }
};

TEST_F(GameMapHintTest, TheRefreshAsksTheHintSearchWithTheMapsOwnAnswerOff)
{
    LoadHints(1, 0);
    // The scenes are in the order of the letters, so index 1 is B and index 2 is C.
    search->withAction = {scenes[1].get(), scenes[2].get()};
    EnterA();
    map->RefreshMap();
    EXPECT_GT(search->asked, 0);
    EXPECT_FALSE(search->mapAnswerDuringSearch);
    // The mark is set for B as well, which is reachable but not visited. Having an action and
    // showing the icon for it are separate answers.
    EXPECT_TRUE(Location('B')->IsActionAvailable());
    EXPECT_TRUE(Location('C')->IsActionAvailable());
    EXPECT_FALSE(Location('A')->IsActionAvailable());
    EXPECT_FALSE(Location('D')->IsActionAvailable());
    // The icon shows only where the player has been.
    EXPECT_TRUE(Location('C')->IsActionIconShown());
}

// Shown or hidden, the map is worth a hint only where it leads somewhere: a visited place that is neither the
// current one nor the map's own scene has an action (a hidden map's marks as its last refresh left them).
TEST_F(GameMapHintTest, TheMapIsAHintTargetWhenAVisitedPlaceElsewhereHasAnAction)
{
    // The last field has a default, so just the rows about the current place need to give it.
    struct Case {
        const char* name;
        bool useHints, shown;
        bool actionInC;
        bool cIsOwnScene;
        bool expected;
        bool cIsCurrent = false;
    };
    const Case cases[] = {
        {"hints off", false, false, true, false, false},
        {"hidden without an action elsewhere", true, false, false, false, false},
        {"hidden with an action in a visited place", true, false, true, false, true},
        {"shown without an action", true, true, false, false, false},
        {"shown with an action in a visited place", true, true, true, false, true},
        {"shown, the action is in the map's own scene", true, true, true, true, false},
        {"shown, the action is in the current place", true, true, true, false, false, true},
        {"hidden, the action is in the current place", true, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadHints(1, 0);
        map->m_UseHints = c.useHints;
        search->withAction.clear();
        if (c.actionInC)
            search->withAction = {scenes[2].get()};
        if (c.cIsOwnScene)
            Location('C')->m_LocationRoot.SetObject(mapHierarchy->GetRoot());
        // C now leads to the map's own scene, so the action has to be there too. Left on C's
        // former scene, the answer would be false for lack of an action and the rule under test
        // would not be reached.
        if (c.cIsOwnScene)
            search->withAction = {mapHierarchy.get()};
        EnterA();
        // Entering C after A makes C the current place, and an action where the player already
        // stands is nothing to travel for.
        if (c.cIsCurrent)
            Location('C')->OnEnterLocation();
        if (c.shown)
            map->ShowMap(true);
        else
            map->RefreshMap();
        // Asked before CollectHints, so the answer rests on the marks and the shown state alone.
        EXPECT_EQ(map->HasHintTarget(), c.expected);
        Log().clear();
        std::vector<std::shared_ptr<CHierarchyObject>> targets;
        map->CollectHints(&targets);
        if (!c.useHints) {
            EXPECT_TRUE(targets.empty());
            EXPECT_TRUE(Log().empty());
        } else if (!c.shown) {
            // A hidden map offers the widget of "Show Map button" even in the rows where it is no
            // hint target. Whether the map is worth a hint is answered by HasHintTarget, not by
            // this list.
            ASSERT_EQ(targets.size(), 1u);
            EXPECT_EQ(targets[0], mapHierarchy->FindObjectByPath("Show"));
        } else {
            EXPECT_TRUE(targets.empty());
            // A shown map puts nothing in the list. It runs its own hint action instead, and just
            // when there is a place to go, so the log holds one entry or none.
            EXPECT_EQ(Log().size(), c.expected ? 1u : 0u);
        }
    }
}

TEST_F(GameMapHintTest, TheHintTravelsOnlyWhenTheMapKeepsReachedPlacesAndTravelsByClick)
{
    struct Case {
        const char* name;
        int travelMethod, clickType;
        bool travels;
    };
    // Both conditions are needed: travel method 2, and a click type that travels, 2 or 3. The last
    // two rows break one condition each.
    const Case cases[] = {
        {"method 2, type 2", 2, 2, true},
        {"method 2, type 3", 2, 3, true},
        {"method 1", 1, 2, false},
        {"type 1", 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadHints(c.travelMethod, c.clickType);
        search->withAction = {scenes[2].get()};
        EnterA();
        // The first hint shows the hidden map.
        map->TravelToHintedLocation();
        EXPECT_TRUE(map->IsShown());
        EXPECT_FALSE(Switcher("Main")->IsActive());
        // The map is shown by now, so this second call is the one that may travel. It uses the
        // main switcher for click type 3 too, where a click by the player would wait for the
        // travel button.
        map->TravelToHintedLocation();
        EXPECT_EQ(Switcher("Main")->IsActive(), c.travels);
        EXPECT_EQ(Switcher("Main")->GetTarget() == Node('C'), c.travels);
    }
}

TEST_F(GameMapHintTest, TheProfileMonitorRefreshesTheMarksWhileTheMapIsEntered)
{
    LoadHints(1, 0);
    // The monitor is not made with the map but on its first entry.
    EXPECT_FALSE(map->GetProfileMonitor());
    EnterA();
    map->RefreshMap();
    EXPECT_FALSE(Location('C')->IsActionAvailable());
    map->Enter();
    std::shared_ptr<CGameMapPMWraper> monitor = map->GetProfileMonitor();
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->GetMap(), map);
    // Changing what the search answers does not touch the marks by itself. They follow with the
    // next refresh, which the change of difficulty sets off.
    search->withAction = {scenes[2].get()};
    monitor->OnDifficultyChanged(nullptr, 1);
    EXPECT_TRUE(Location('C')->IsActionAvailable());
    EXPECT_TRUE(Location('C')->IsActionIconShown());
    // Other notifications change nothing; after Leave the monitor no longer reaches the map.
    search->withAction.clear();
    monitor->OnProfileSelected(nullptr);
    EXPECT_TRUE(Location('C')->IsActionAvailable());
    map->Leave();
    EXPECT_FALSE(monitor->GetMap());
    // The search has no action left, so a refresh would take the mark from C. That the mark stays
    // shows that the monitor no longer reaches the map.
    monitor->OnDifficultyChanged(nullptr, 2);
    EXPECT_TRUE(Location('C')->IsActionAvailable());
    // Entering again keeps the one monitor.
    map->Enter();
    EXPECT_EQ(map->GetProfileMonitor(), monitor);
    map->Leave();
    // Without a hint system the marks stay as they are.
    SetGameMapHintSearch(nullptr);
    // With the search gone there is no answer to be had, and that must not be read as "no action":
    // the marks keep their last values.
    map->RefreshMap();
    EXPECT_TRUE(Location('C')->IsActionAvailable());
}

namespace {

std::vector<std::string>& PlaceWarnings()
{
    // The log sink is a plain function without data of its own, so its lines go to a list with
    // static lifetime. It outlives each test, and each capture has to clear it first.
    static std::vector<std::string> lines;
    return lines;
}

// Keeps the warnings of the reference check about this one field, so other log lines cannot upset
// the counts. The function name is tested for null before it becomes a string, since a string
// cannot be made from null.
void CollectPlaceWarnings(const void*, int level, const char*, int, const char* function, const char* text)
{
    if (level == LOG_WARNING && function && std::string(function) == "CHierarchy::PostLoadPass" &&
        std::string(text).find("Location Reference") != std::string::npos)
        PlaceWarnings().push_back(text);
}

} // namespace

// A place whose reference names a hidden-object scene's node is refused, and the refusal is logged with the
// checks of every reference, naming the file: from the map's XML, and from its binary twin both when the twin
// is made (as the pack tool makes it) and when the game loads it.
TEST_F(GameMapReachabilityTest, APlaceNamingAHiddenObjectScenesNodeIsLogged)
{
    SMapWorld world;
    // Gives the node of D a class that a location's reference does not accept, while A, B and C
    // keep theirs. Just one refusal per reading is therefore expected.
    world.nodeDClass = "CProject_Hierarchy";
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary twin" : "XML");
        if (binary)
            Load(world); // the nodes and scenes the twin's places name
        // Comes after the plain load of the binary round, which logs the refusal from the XML as
        // well. Without it that line would be counted with those of the twin.
        PlaceWarnings().clear();
        LogSinkFn previous = SetLogSink(&CollectPlaceWarnings);
        if (binary)
            LoadBinaryTwin(world);
        else
            Load(world);
        // The earlier sink is put back before the first check, so an ASSERT that ends the test
        // early cannot leave the collecting sink in place.
        SetLogSink(previous);
        EXPECT_FALSE(Location('D')->GetLocationReference());
        // The XML map is read from memory, under no file name of its own.
        const std::vector<std::string> files =
            binary ? std::vector<std::string>{"map.zullmap: ", "map.zullbin: "}
                   : std::vector<std::string>{"the map: "};
        // The twin gives two lines, one when it is made from "map.zullmap" and one when
        // "map.zullbin" is loaded. The XML gives one.
        ASSERT_EQ(PlaceWarnings().size(), files.size()) << ::testing::PrintToString(PlaceWarnings());
        for (size_t i = 0; i < files.size(); ++i) {
            // Searching backwards from position 0 finds the text just at the very start, so a
            // result of 0 means "begins with". Anything the message adds after this text is left
            // open.
            EXPECT_EQ(PlaceWarnings()[i].rfind(files[i] +
                                                   "object 'D' (CGameMapLocation), field \"Location "
                                                   "Reference\": it names 'Node D' (CProject_Hierarchy), "
                                                   "which is no CProject_Location",
                                               0),
                      0u)
                << PlaceWarnings()[i];
        }
    }
    // The places of project locations give no word.
    PlaceWarnings().clear();
    // The counterpart: the same sink over a world whose four nodes all have the accepted class
    // must collect nothing.
    LogSinkFn previous = SetLogSink(&CollectPlaceWarnings);
    Load(SMapWorld());
    SetLogSink(previous);
    EXPECT_TRUE(PlaceWarnings().empty()) << ::testing::PrintToString(PlaceWarnings());
}

TEST_F(GameMapReachabilityTest, InTheEditorTheMapMeasuresItsIconsAndTheLocationsKeepTheirFirstLoad)
{
    // The editor runs a graphics layer (the engine's null renderer here) that reports the image sizes.
    TovikTest::TestEngine engine;
    // The engine has to run before the editor's hierarchy is loaded, because the icons are
    // measured during that load.
    engine.Start();
    Load(SMapWorld());
    const std::string text =
        Map(Object("Root", "CHierarchyRoot", Guid(88, 1), "",
                   Object("Map", "CGameMap", Guid(88, 2), Property("You Are Here Texture", "missing.png"),
                          Object("Bare", "CGameMapLocation", Guid(88, 3), Property("Texture Name", "plain")) +
                              Object("Road", "CGameMapConnector", Guid(88, 4), ""))));
    std::vector<unsigned char> bytes(text.begin(), text.end());
    auto document =
        LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "map.xml"));
    ASSERT_TRUE(document);
    // The hierarchy is created and loaded as an editor's, which is what separates this test from
    // the first-load test: the same kind of map, but the game's preparations must not take place.
    auto editor = CHierarchy::Create(true);
    editor->LoadXmlDocument(document, true);
    auto editorMap = CastByClassDescriptor<CGameMap>(editor->FindObjectByPath("Map"));
    auto bare = CastByClassDescriptor<CGameMapLocation>(editor->FindObjectByPath("Map.Bare"));
    auto road = CastByClassDescriptor<CGameMapConnector>(editor->FindObjectByPath("Map.Road"));
    ASSERT_TRUE(editorMap && bare && road);
    // Both icons measure 20 by 20 here: one names an image that is not there, the other names
    // none. In a game load an icon without a texture keeps the size 0 by 0.
    EXPECT_EQ(editorMap->m_YouAreHereSize, (vec2{20.0f, 20.0f}));
    EXPECT_EQ(editorMap->m_ActionAvailableSize, (vec2{20.0f, 20.0f}));
    // No progress target is given, so the map takes itself as the target.
    EXPECT_EQ(editorMap->m_ProgressTarget.Lock(), editorMap);
    // The lists are the game's: the editor fills none.
    EXPECT_TRUE(editorMap->GetLocations().empty());
    // The first load is still to come, so "plain" is not copied into the state textures and the
    // road stays visible. In the game both would have changed by now.
    EXPECT_TRUE(bare->m_FirstLoad);
    EXPECT_TRUE(bare->m_NormalTexture.empty());
    EXPECT_TRUE(road->m_FirstLoad);
    EXPECT_TRUE(road->IsVisible());
    editor->Shutdown();
}

// The game map read in the game from its XML and from the binary twin the pack tool writes (a load as the
// editor's) shows the same: the visited current place with its you-are-here pin, its unvisited neighbour in
// grey. A map without icon sizes has them measured in the game; sizes the editor measured into the map stay
// as written when the pack tool, which runs no graphics layer, makes the twin.
TEST_F(GameMapReachabilityTest, TheMapDrawsTheSameFromItsXmlAndFromItsBinaryTwin)
{
    struct SIconCase {
        const char* name;
        std::string properties;
        vec2 pin;
        vec2 action;
    };
    // The first row has no sizes: the pin's absent image is measured as 20 by 20, and the action
    // icon without a texture stays at 0 by 0. The second row gives sizes that differ from 20, so a
    // new measurement would show.
    const std::vector<SIconCase> cases{
        {"no sizes held", Property("You Are Here Texture", "missing.png"), {20.0f, 20.0f}, {0.0f, 0.0f}},
        {"sizes held",
         Property("Action Available Texture", "star.png") + Property("You Are Here Texture", "pin.png") +
             Property("Action Available Size", "24:24") + Property("You Are Here Size", "32:32"),
         {32.0f, 32.0f},
         {24.0f, 24.0f}}};
    for (const SIconCase& icons : cases)
        for (bool binary : {false, true}) {
            SCOPED_TRACE(std::string(icons.name) + (binary ? ", binary twin" : ", XML"));
            SMapWorld world;
            world.switchers = {"B", "", "", ""};
            world.connectors = {"A-B"};
            world.mapProperties = icons.properties;
            // Also needed for the twin, whose places name the nodes and scenes loaded here.
            Load(world);
            if (binary)
                LoadBinaryTwin(world);
            map->Enter();
            EnterA();
            map->RefreshMap();
            EXPECT_EQ(Revealed(), "AB");
            EXPECT_EQ(Reachable(), "AB");
            EXPECT_TRUE(Location('B')->IsVisible());
            EXPECT_EQ(Location('B')->GetTextureName(), "grey_B") << "a place not visited yet is grey";
            EXPECT_EQ(Location('A')->GetTextureName(), "normal_A");
            EXPECT_EQ(map->m_YouAreHereSize, icons.pin);
            EXPECT_EQ(map->m_ActionAvailableSize, icons.action);
            EXPECT_TRUE(Location('A')->IsCurrent()) << "the pin stands on the current place";
            EXPECT_FALSE(Location('B')->IsCurrent());
            map->Leave();
        }
}

// What the player sees of a fresh map, read in the game from its XML and from its binary twin: the visited
// current place in its normal look with the you-are-here pin drawn on it, a neighbour its scene leads to in
// grey, a place revealed by the map's author but not reached in its locked look, a place nothing opens
// hidden, and the roads hidden until the story enables them. The pin follows the player to the next place.
// The engine runs (with its null renderer) so that the places make the drawables the pin is drawn with.
class GameMapFormTest : public GameMapTestBody, public ::testing::WithParamInterface<bool> {
protected:
    TovikTest::TestEngine engine;

    // The engine starts before the fixture sets up and stops after the fixture has torn down, so
    // the map and its drawables never outlive the engine they were made with.
    void SetUp() override
    {
        engine.Start();
        GameMapTestBody::SetUp();
    }
    void TearDown() override
    {
        GameMapTestBody::TearDown();
        engine.Stop();
    }
};

TEST_P(GameMapFormTest, PlacesRoadsAndThePinDrawTheSameFromEitherForm)
{
    SMapWorld world;
    // The scenes of A and B lead to each other. The road A-C has no switcher behind it, so C must
    // stay hidden, while D is revealed by the data and has no way to it.
    world.switchers = {"B", "A", "", ""};
    world.connectors = {"A-B", "A-C"};
    world.revealed = "D";
    world.mapProperties = Property("You Are Here Texture", "missing.png");
    Load(world);
    if (GetParam())
        LoadBinaryTwin(world);
    map->Enter();
    EnterA();
    map->ShowMap(true);
    ASSERT_TRUE(map->IsShown());
    struct SPlaceLook {
        char letter;
        bool visible;
        const char* texture;
        bool pin;
    };
    // An ASSERT inside the lambda ends the lambda and not the test, so a failed first look still
    // lets the later steps run.
    auto expectLooks = [this](const std::vector<SPlaceLook>& looks) {
        for (const SPlaceLook& look : looks) {
            SCOPED_TRACE(std::string("place ") + look.letter);
            auto location = Location(look.letter);
            ASSERT_TRUE(location);
            EXPECT_EQ(location->IsVisible(), look.visible);
            EXPECT_EQ(location->GetTextureName(), look.texture);
            // Each place has a pin drawable of its own, hidden where the player is not. Moving the
            // pin is a change of visibility and not of the drawable, so texture and size are
            // checked on the hidden ones too.
            ASSERT_TRUE(location->GetYouAreHereIcon()) << "every place has a pin to draw";
            EXPECT_EQ(location->GetYouAreHereIcon()->IsVisible(), look.pin);
            EXPECT_EQ(location->GetYouAreHereIcon()->GetTextureName(), "missing.png");
            EXPECT_EQ(location->GetYouAreHereIcon()->GetWidth(), CGameMap::kMissingIconSize);
            EXPECT_EQ(location->GetYouAreHereIcon()->GetHeight(), CGameMap::kMissingIconSize);
        }
    };
    expectLooks({{'A', true, "normal_A", true},
                 {'B', true, "grey_B", false},
                 {'C', false, "locked_C", false},
                 {'D', true, "locked_D", false}});
    EXPECT_FALSE(Connector(0)->IsVisible());
    EXPECT_FALSE(Connector(1)->IsVisible());
    // Enabling one road must not bring the other along, so the second is checked again.
    map->EnableElement(true, Connector(0), false);
    EXPECT_TRUE(Connector(0)->IsVisible());
    EXPECT_FALSE(Connector(1)->IsVisible());

    // No refresh is asked for: entering B alone turns it from grey to normal and moves the pin
    // there. A stays visited and keeps its normal look.
    Location('B')->OnEnterLocation();
    expectLooks({{'A', true, "normal_A", false},
                 {'B', true, "normal_B", true},
                 {'C', false, "locked_C", false},
                 {'D', true, "locked_D", false}});
    map->Leave();
}

INSTANTIATE_TEST_SUITE_P(Forms, GameMapFormTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // These become part of the test names, where gtest accepts letters,
                             // digits and underscores, so there is no space in "BinaryTwin".
                             return info.param ? std::string("BinaryTwin") : std::string("Xml");
                         });

// ---- save and load ----

using GameMapSaveTest = GameMapTestBody;

// The state is made by play and not written into the world: entering A, the refresh that opens B,
// and one enabled road. The reloaded map must bring all of it back without a new refresh.
TEST_F(GameMapSaveTest, TheMapsStateSurvivesSaveAndLoad)
{
    SMapWorld world;
    world.switchers = {"B", "", "", ""};
    world.connectors = {"A-B", "C>D"};
    world.mapProperties = Property("Mouse Over End Scale", "1.5:1.25") + Property("Travel Method", "2");
    // The scale differs in its two parts, and so does the end scale above, so a value read twice
    // or swapped would be noticed.
    world.aProperties = Property("Linked Widgets", Guid(87, 59)) + Property("Scale", "0.5:0.75");
    world.rootExtra = Object("Sign", "CWidget", Guid(87, 59), Property("Visible", "0"));
    Load(world);
    EnterA();
    // Entering shows the linked widgets.
    EXPECT_TRUE(mapHierarchy->FindObjectByPath("Sign")->IsVisibleInTree());
    map->RefreshMap();
    // Makes the two roads differ, one visible and one hidden, so the check after the load can tell
    // a saved state from a default.
    map->EnableElement(true, Connector(0), false);
    mapHierarchy = SceneTest::ReloadThroughXmlAndBinary(mapHierarchy);
    ASSERT_TRUE(mapHierarchy);
    // The pointer still names the map of the hierarchy before the reload, so it has to be fetched
    // again before anything is checked.
    map = CastByClassDescriptor<CGameMap>(mapHierarchy->FindObjectByPath("Map"));
    ASSERT_TRUE(map);
    EXPECT_EQ(Visited(), "A");
    EXPECT_EQ(Revealed(), "AB");
    EXPECT_EQ(Reachable(), "AB");
    EXPECT_EQ(map->GetLastVisited(), Location('A'));
    EXPECT_EQ(map->m_MouseOverEndScale, (vec2{1.5f, 1.25f}));
    EXPECT_EQ(map->m_TravelMethod, 2);
    // Four locations and two roads, no more: the lists are filled by the load, and a second
    // filling would double them.
    EXPECT_EQ(map->GetLocations().size(), 4u);
    EXPECT_EQ(map->GetConnectors().size(), 2u);
    // The first load counts as done and is not repeated. It would otherwise hide the places again
    // and take the saved scale from the panel anew.
    EXPECT_FALSE(Location('A')->m_FirstLoad);
    EXPECT_EQ(Location('A')->m_SavedScale, (vec2{0.5f, 0.75f}));
    // The scene and the node are found again by their ids in hierarchies that stayed loaded, so
    // the references must lead to the very same objects.
    EXPECT_EQ(Location('A')->GetLocationRoot(), scenes[0]->GetRoot());
    EXPECT_EQ(Location('A')->GetLocationReference(), Node('A'));
    ASSERT_EQ(Location('A')->m_LinkedWidgets.size(), 1u);
    EXPECT_EQ(Location('B')->GetTextureName(), "grey_B");
    EXPECT_TRUE(Location('B')->IsVisible());
    EXPECT_FALSE(Location('C')->IsVisible());
    EXPECT_TRUE(Connector(0)->IsVisible());
    EXPECT_FALSE(Connector(1)->IsVisible());
    EXPECT_TRUE(Connector(1)->m_OneWayConnection);
    // The run-time marks are not saved: the loaded map starts hidden and unlocked.
    EXPECT_FALSE(map->IsShown());
    EXPECT_FALSE(Location('A')->IsCurrent());
    // The last visited place is saved while the mark for the current one is not. Entering the map
    // derives the mark from it, and A is current again.
    map->Enter();
    EXPECT_TRUE(Location('A')->IsCurrent());
    map->Leave();
}

} // namespace
