// The tap indicators of a hidden-object scene played in a project: touch taps in an HO-game map show
// "OnHOMissTap" for a miss that punishes nothing and "OnTap" for the others, as the tap settings allow.
#include "ho_test_boxes.h"

#include "core/zull.h"
#include "game/game_fixture.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hud/hud.h"
#include "game/scene/scene_fixture.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace HoTapIndicatorTest {

using namespace Tovik;
using namespace TovikTest;

// Each test builds a project of three texts (project, hall and templates), plays it frame by frame
// and sends it low-level touches or clicks. The indicator templates carry actions that write to
// the shared event log when they play, and Shown turns those entries into short names to compare.
// Start must come before any input, because it clears the log once the first frames have run. Stop
// ends the project, so one test can go through several projects in turn.
std::string G(int map, int n)
{
    // Map 0 is the project, 1 the hall and 2 the templates, so n needs to be unique only within
    // one of them.
    return Guid(138 + map, n);
}

// The rows of the table below fill these fields by position, so a new order of the fields would
// change what the rows mean. With three clicks to punish, a single miss goes unpunished; with one,
// the first miss already starts a punishment.
struct STapSettings {
    bool tapInGame = true;
    bool missTapInHO = true;
    int clickCount = 3;
};

// The first point is the middle of the cup, whose box covers 280 to 320 by 80 to 120. The second
// lies on the backdrop but outside both items and above the inventory, which begins at y 600.
const vec2 kTapCup{300.0f, 100.0f};
const vec2 kTapNothing{700.0f, 400.0f};

class HoTapIndicatorTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CProject> project;

    // The node's class alone decides whether the same hall is played as an HO game or as an
    // ordinary location.
    void Start(const STapSettings& s, bool hoGameNode = true)
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        SceneTest::EventLog().clear();
        const std::string nodes =
            Object("Hall", hoGameNode ? "CProject_HOGame" : "CProject_Location", G(0, 2),
                   Property("Filename", "hall.zullmap")) +
            Object("Templates", "CProject_Templates", G(0, 3), Property("Filename", "templates.zullmap")) +
            Object("Taps", "CProject_TapSettings", G(0, 4),
                   Property("Tap In Game", s.tapInGame ? "1" : "0") +
                       Property("Miss Tap In HO", s.missTapInHO ? "1" : "0"));
        using HoTest::Box;
        // Both items are required, so finding the cup leaves the key to find and the game is not
        // finished by one tap.
        const std::string game =
            Object("Game", "CHOInstance", G(1, 10),
                   Property("HO Scene Root", G(1, 3)) + Property("HO Required Items count", "2") +
                       Property("Built in location", "1"),
                   Object("Cup", "CHOItem", G(1, 11), Box(300, 100) + Property("HO Item name", "CUP")) +
                       Object("Key", "CHOItem", G(1, 12), Box(100, 100) + Property("HO Item name", "KEY")));
        const std::string scene =
            Object("Scene", "CPanel", G(1, 3), "",
                   Object("Backdrop", "CPanel", G(1, 2), Box(512, 384, 1024, 768)) + game);
        const std::string inventory = Object(
            "Inventory", "CHOInventory", G(1, 30),
            Box(400, 650, 800, 100) + Property("ShowVisualsOnHoItemFound", "0") +
                Property("Advanced mode.Click count to punish", std::to_string(s.clickCount)) +
                Property("Advanced mode.Click time to punish", "2") + Property("Punishment Time", "1"));
        // The indicators go into the map's last 2D scene.
        const std::string hall = Map(Object("HallRoot", "CHierarchyRoot", G(1, 1), "",
                                            scene + inventory + Object("HUD", "CHUD", G(1, 60), "") +
                                                Object("Marks", "CScene2D", G(1, 70), "")));
        // The action names are the very strings that Shown looks for in the log, so they must
        // change together.
        const std::string templates = Map(Object(
            "TemplatesRoot", "CHierarchyRoot", G(2, 1), "",
            Object("OnTap", "CTapIndicator", G(2, 2), "", SceneTest::LogAction("OnPlay_tap", G(2, 3))) +
                Object("OnHOMissTap", "CTapIndicator", G(2, 4), "",
                       SceneTest::LogAction("OnPlay_homiss", G(2, 5)))));
        engine.Start({{"ho.zullproject",
                       Map(Object("Ho", "CProject", G(0, 1), Property("StartUp Hierarchy", G(0, 2)), nodes))},
                      {"hall.zullmap", hall},
                      {"templates.zullmap", templates}});
        project = StartTestProject(engine, "ho.zullproject");
        ASSERT_TRUE(project);
        // The punishment reads the current profile's difficulty.
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        ASSERT_TRUE(profiles);
        profiles->SelectProfile(profiles->CreateProfile("HoTapPlayer"));
        if (std::shared_ptr<IProfile> profile = profiles->GetCurrentProfile())
            profile->SetDifficulty(1);
        Frames(3);
        // Whatever was logged while the project started is dropped; from here on the log holds
        // only what the test causes.
        SceneTest::EventLog().clear();
    }
    void TearDown() override { Stop(); }
    // Ends the project and the engine, so that the next case starts afresh.
    void Stop()
    {
        UseFixedTestProfile();
        // Stop can run twice, since TearDown calls it again after a test has already stopped its
        // project. The pointer is null by then.
        if (project)
            project->Shutdown(false);
        project.reset();
        CHUD::ResetInstance();
        engine.Stop();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            project->Update(1.0 / 60);
    }
    std::shared_ptr<CLowLevelInput> Low() { return GameTest::LowLevelInput(); }
    void Touch(const vec2& at)
    {
        // The touch begins and ends in different frames. With the two frames after it, the whole
        // tap takes three frames, or 0.05 s.
        Low()->OnTouchBegin(1, at, 0);
        Frames(1);
        Low()->OnTouchEnd(1, at, 0);
        Frames(2);
    }
    void Click(const vec2& at)
    {
        // The pointer is moved to the place a frame before the button goes down, and the release
        // gets a frame of its own.
        Low()->OnMouseMove(at, 0);
        Frames(1);
        Low()->OnMouseButtonDown(at, 0, 0);
        Frames(1);
        Low()->OnMouseButtonUp(at, 0, 0);
        Frames(2);
    }
    // An object of the hall by its path below the root (the project names the root after its node).
    HierarchyObjectPtr Find(const std::string& path)
    {
        std::shared_ptr<CHierarchy> map = project->GetActiveMap();
        // A project with no active map, or a map without a root, gives null instead of a lookup.
        return map && map->HasRoot() ? map->FindObjectByPath(map->GetRoot()->GetName() + "." + path)
                                     : nullptr;
    }
    std::shared_ptr<CHOInventory> Inventory()
    {
        return CastByClassDescriptor<CHOInventory>(Find("Inventory"));
    }
    std::shared_ptr<CHOInstance> Game() { return CastByClassDescriptor<CHOInstance>(Find("Scene.Game")); }
    // The indicators shown so far: "tap" or "homiss" each.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> shown;
        // Other entries of the log are skipped, and the order in which the indicators played is
        // kept.
        for (const std::string& entry : SceneTest::EventLog())
            if (entry == "OnPlay_tap")
                shown.push_back("tap");
            else if (entry == "OnPlay_homiss")
                shown.push_back("homiss");
        return shown;
    }
};

using Shows = std::vector<std::string>;

TEST_F(HoTapIndicatorTest, TouchTapsShowTheIndicatorTheirKindAndTheSettingsAskFor)
{
    // An unpunished miss shows "homiss" if that setting is on and otherwise falls back to "tap". A
    // find or a punishing miss can show only "tap". So with {false, true, 1} the miss punishes at
    // once, which rules out "homiss", and the tap indicator is off: nothing is shown.
    struct Case {
        const char* name;
        STapSettings settings;
        vec2 at;
        Shows shown;
    } cases[] = {
        {"a miss", {}, kTapNothing, {"homiss"}},
        {"a find", {}, kTapCup, {"tap"}},
        {"a miss without the HO miss indicator", {true, false, 3}, kTapNothing, {"tap"}},
        {"a miss with neither indicator", {false, false, 3}, kTapNothing, {}},
        {"a find without the tap indicator", {false, true, 3}, kTapCup, {}},
        {"a miss that starts a punishment", {true, true, 1}, kTapNothing, {"tap"}},
        {"a punishing miss without the tap indicator", {false, true, 1}, kTapNothing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.settings);
        ASSERT_TRUE(Inventory());
        // Some rows expect no indicator at all, and a game that is not running or an inactive
        // inventory could meet that by accident. These checks rule it out.
        ASSERT_TRUE(Game() && Game()->IsRunning());
        ASSERT_TRUE(Inventory()->IsActive());
        Touch(c.at);
        EXPECT_EQ(Shown(), c.shown);
        // Every row plays a project of its own, so neither misses nor a punishment carry over to
        // the next.
        Stop();
    }
}

TEST_F(HoTapIndicatorTest, ClicksAndTapsOutsideAnHOGameMapShowNoIndicatorOfTheInventory)
{
    Start(STapSettings());
    ASSERT_TRUE(Inventory()->IsActive());
    // The miss count of 1 shows that the click reached the inventory, so the empty list is not due
    // to a lost click. It is also below the three clicks that punish.
    Click(kTapNothing);
    EXPECT_EQ(Inventory()->GetMissTapCount(), 1) << "the click is a miss";
    EXPECT_EQ(Shown(), Shows{}) << "clicks show no indicator";
    // The first project has to end before Start makes another in the same test; the fixture calls
    // TearDown once more at the end.
    TearDown();

    // In a map of another kind the project's own tap feedback answers; the inventory shows nothing.
    Start(STapSettings(), false);
    ASSERT_TRUE(Inventory() && Inventory()->IsActive());
    Touch(kTapNothing);
    EXPECT_EQ(std::count(Shown().begin(), Shown().end(), "homiss"), 0);
}

} // namespace HoTapIndicatorTest
