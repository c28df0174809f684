// Hidden-object scenes in maps read from XML, played through the engine's input routing: the game starting
// itself, finds counted and listed, misses punished, the sequence of games, skip, reset and replay, the
// saved state in the middle of a game, and what the conditions, actions and hints learn of a game.
#include "ho_test_boxes.h"

#include "core/zull.h"
#include "effects/particle_effect.h"
#include "game/game_fixture.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hud/hint_search.h"
#include "game/hud/hud.h"
#include "game/scene/scene_fixture.h"
#include "input/cursor.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "logic/logic_game.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "reflection/property.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/label.h"
#include "widgets/label_variants.h"
#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace HoSceneTest {

using namespace Tovik;
using namespace TovikTest;

// Identifiers of the main hall share the first number 137. OtherHall finds them in the map text by
// the "8137:" they produce, so a change of the number here has to be made there too.
std::string G(int n)
{
    return Guid(137, n);
}

using HoTest::Box;

// The item stands at (x, 100), and the click constants further down repeat these coordinates.
// Moving an item means moving its constant, or the click lands on the backdrop and counts as a
// miss.
std::string Item(const std::string& object, int id, const std::string& name, int x, int difficulty = 0)
{
    return Object(object, "CHOItem", G(id),
                  Box(x, 100) + Property("HO Item name", name) +
                      Property("Item difficulty", std::to_string(difficulty)));
}

// Every default describes a game that three clicks win: no pool, no second game, and a punishment
// of 1 second after three misses that are less than 2 seconds apart. A test changes just the
// values it is about and hands the struct to Load, or to Hall when it edits the XML text first.
struct SceneOptions {
    // Counts names, not objects. With 4 and a pool, the game takes KEY, CUP and two pool names,
    // which makes five items to click because KEY stands for two keys. With the default 3 and no
    // pool there are two names and three items.
    int required = 3;
    bool oldLogic = true;
    bool builtIn = true;
    int clickCount = 3;
    float clickTime = 2.0f;
    float punishTime = 1.0f;
    // The extra strings are XML pieces pasted in as they are, so they have to be built with
    // Property or Object.
    std::string instanceExtra; // more properties of the first game
    std::string secondGame;    // a second game under the scene, when given
    std::string pool;          // objects of the pool under the scene
    std::string inventoryChildren;
    std::string inventoryExtra; // more properties of the inventory
    std::string hallExtra;      // more objects of the hall, before the HUD
};

// A hall (1024 x 768): a backdrop over the whole screen, a scene root holding a game whose own items are two
// keys and a cup at (100, 100), (200, 100) and (300, 100), the pool objects, an inventory of 800 x 100 at
// (0, 600) and a HUD.
std::string Hall(const SceneOptions& o)
{
    // Two objects share the name KEY, so the list shows one counted line for them, while the
    // single cup gets a line without a count.
    const std::string own =
        Item("Key1", 11, "KEY", 100) + Item("Key2", 12, "KEY", 200) + Item("Cup", 13, "CUP", 300);
    // The two log actions write their names into the shared event log, and this is how the tests
    // count starts and finishes through Logged.
    const std::string game = Object(
        "Game", "CHOInstance", G(10),
        Property("HO Scene Root", G(3)) + Property("HO Required Items count", std::to_string(o.required)) +
            Property("Built in location", o.builtIn ? "1" : "0") + o.instanceExtra,
        own + SceneTest::LogAction("OnHOStart_log", G(14)) + SceneTest::LogAction("OnFinished_log", G(15)));
    // Box takes the centre, so (512, 384) with 1024 x 768 covers the screen. The scene panel has
    // no box of its own; the backdrop is what lies under a click that hits no item.
    const std::string backdrop = Object("Backdrop", "CPanel", G(2), Box(512, 384, 1024, 768));
    const std::string scene = Object("Scene", "CPanel", G(3), "", backdrop + game + o.secondGame + o.pool);
    // Position is the corner here, not the centre: the inventory covers x from 0 to 800 and y from
    // 600 to 700. ShowVisualsOnHoItemFound is off, and the tests expect a found item to be hidden
    // and counted right after its click.
    const std::string inventory = Object(
        "Inventory", "CHOInventory", G(30),
        Property("Position", "0:600") + Property("Width", "800") + Property("Height", "100") +
            Property("Use old logic", o.oldLogic ? "1" : "0") + Property("ShowVisualsOnHoItemFound", "0") +
            Property("Advanced mode.Click count to punish", std::to_string(o.clickCount)) +
            Property("Advanced mode.Click time to punish", std::to_string(o.clickTime)) +
            Property("Punishment Time", std::to_string(o.punishTime)) + o.inventoryExtra,
        SceneTest::LogAction("OnHoPunish_log", G(31)) + SceneTest::LogAction("OnHoPunishEnd_log", G(32)) +
            o.inventoryChildren);
    // OtherHall removes this object by searching for exactly the same text, and another test
    // inserts an effect in front of it, so the name, class and identifier have to stay in step
    // with them.
    const std::string hud = Object("HUD", "CHUD", G(60), "");
    return Map(Object("Hall", "CHierarchyRoot", G(1), "", scene + inventory + o.hallExtra + hud));
}

// Each test gets a fresh engine, an empty event log and a player profile of its own. A test
// normally calls Load, drives the map with Click, Wait and Frames, and then reads the state
// through Game, Inventory, ItemAt and Logged. Tests that edit the XML or build their own assign
// map themselves and repeat the steps of Load that they need.
class HoSceneTest : public ::testing::Test {
protected:
    // Declared before the map, so it is destroyed after it.
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    vec2 pointer{512.0f, 700.0f};

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
        SceneTest::EventLog().clear();
        // A fixed seed makes choices drawn from rand() repeat from run to run.
        srand(7);
        // The punishment reads the current profile's difficulty; a player of its own gives one.
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        ASSERT_TRUE(profiles);
        profiles->SelectProfile(profiles->CreateProfile("HoScenePlayer"));
        ASSERT_TRUE(Profile());
        // Difficulty 0 is never punished, so the tests of misses need at least 1. Only the table
        // of punishment cases sets another value.
        SetDifficulty(1);
    }
    // The map is shut down and released while the engine member still exists, and the HUD instance
    // is reset last, so that the next test does not meet the HUD of this one.
    void TearDown() override
    {
        UseFixedTestProfile();
        if (map)
            map->Shutdown();
        map.reset();
        CHUD::ResetInstance();
    }
    static std::shared_ptr<IProfile> Profile()
    {
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        return profiles ? profiles->GetCurrentProfile() : nullptr;
    }
    static int Difficulty()
    {
        std::shared_ptr<IProfile> profile = Profile();
        return profile ? profile->GetDifficulty() : 0;
    }
    static void SetDifficulty(int value)
    {
        if (std::shared_ptr<IProfile> profile = Profile())
            profile->SetDifficulty(value);
    }
    // May be called several times in one test: the previous map is shut down before the new one
    // replaces it. The event log is not cleared, so a test that counts events per round clears it
    // itself. A failed assertion in here returns from Load alone; a caller that must stop as well
    // wraps the call in ASSERT_NO_FATAL_FAILURE.
    void Load(const SceneOptions& options = SceneOptions())
    {
        if (map)
            map->Shutdown();
        map = SceneTest::LoadMapXml(Hall(options));
        ASSERT_TRUE(map);
        map->Activate();
        map->CreateGraphics();
        // After these two frames the tests expect the first game to be running already, since it
        // starts itself after an update of the HUD.
        Frame();
        Frame();
    }
    // Paths are given below the root, which is why maps built by hand keep the name Hall for it.
    // The cast gives null for an object of another class, and the label and effect counts rely on
    // that to sort out children.
    template <class T> std::shared_ptr<T> Find(const std::string& path)
    {
        return CastByClassDescriptor<T>(map->FindObjectByPath("Hall." + path));
    }
    std::shared_ptr<CHOInstance> Game(const std::string& name = "Game")
    {
        return Find<CHOInstance>("Scene." + name);
    }
    std::shared_ptr<CHOInventory> Inventory() { return Find<CHOInventory>("Inventory"); }
    // The path names the parent as well: an item of the first game is "Game.Key1", one of the
    // second is "Second.Shell", and a pool object sits directly under the scene.
    std::shared_ptr<CHOItemBase> ItemAt(const std::string& path)
    {
        return Find<CHOItemBase>("Scene." + path);
    }
    std::shared_ptr<CLowLevelInput> Low() { return GameTest::LowLevelInput(); }
    void Frame(float dt = 0.016f) { GameTest::RunInputFrame(map, dt); }
    void Frames(int count = 10)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Time passes in steps of 0.05 seconds, so timers see a run of short updates and not one jump.
    // The wait can overshoot by up to one step; tests keep a clear margin to the limits they
    // check.
    void Wait(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            Frame(0.05f);
    }
    // Move, press and release each get a frame of their own, so the input routing sees them one
    // after the other. A click therefore takes three frames, about 0.05 seconds, which also counts
    // toward the miss window and the punishment time.
    void Click(const vec2& at)
    {
        Low()->OnMouseMove(at, 0);
        Frame();
        Low()->OnMouseButtonDown(at, 0, 0);
        Frame();
        Low()->OnMouseButtonUp(at, 0, 0);
        Frame();
        pointer = at;
    }
    // Counts exact names since the log was last cleared, which SetUp does once per test.
    int Logged(const std::string& name)
    {
        const std::vector<std::string>& log = SceneTest::EventLog();
        return int(std::count(log.begin(), log.end(), name));
    }
    // The texts of the labels under the inventory, in tree order.
    std::vector<std::string> LabelTexts()
    {
        std::vector<std::string> texts;
        std::shared_ptr<CHOInventory> inventory = Inventory();
        // The null check sits in the loop condition, so a missing inventory gives an empty list,
        // and children that are not labels are passed over.
        for (unsigned i = 0; inventory && i < inventory->GetChildCount(); ++i)
            if (std::shared_ptr<CLabel> label = CastByClassDescriptor<CLabel>(inventory->GetChildObject(i)))
                texts.push_back(label->GetText());
        return texts;
    }
};

const vec2 kKey1{100.0f, 100.0f};
const vec2 kKey2{200.0f, 100.0f};
const vec2 kCup{300.0f, 100.0f};
// On the backdrop, away from the items at y = 100 and above the inventory that begins at y = 600,
// so a click here is a miss inside the scene.
const vec2 kNothing{700.0f, 400.0f};

// ---- the game and its finds ----------------------------------------------------------------------------

TEST_F(HoSceneTest, TheGameStartsItselfAndEveryTappedItemIsCountedListedAndHidden)
{
    Load();
    std::shared_ptr<CHOInstance> game = Game();
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->IsRunning()) << "the first game of its scene starts itself after the HUD's update";
    EXPECT_EQ(Logged("OnHOStart_log"), 1);
    // Three objects under two names: the count is of objects, while the list below it has two
    // lines.
    EXPECT_EQ(game->GetRealItemsToFind(), 3);
    EXPECT_EQ(CHOInventory::GetActiveInventory(), Inventory());
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"KEY 0/2", "CUP"}));

    Click(kKey1);
    EXPECT_TRUE(ItemAt("Game.Key1")->IsFound());
    EXPECT_TRUE(ItemAt("Game.Key1")->IsInInventory());
    EXPECT_FALSE(ItemAt("Game.Key1")->IsVisible());
    EXPECT_EQ(game->GetFoundItems(), 1);
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"KEY 1/2", "CUP"}));

    // A right click never picks.
    Low()->OnMouseMove(kCup, 0);
    // The pointer gets its own frame over the cup before the press, as in Click, so the button is
    // the one difference from a click that picks.
    Frame();
    Low()->OnMouseButtonDown(kCup, 1, 0);
    Frame();
    Low()->OnMouseButtonUp(kCup, 1, 0);
    Frame();
    EXPECT_FALSE(ItemAt("Game.Cup")->IsFound());

    // The order of the finds does not matter. The third one completes the game within the frames
    // of its own click, without a further wait.
    Click(kCup);
    Click(kKey2);
    EXPECT_EQ(game->GetFoundItems(), 3);
    EXPECT_FALSE(game->IsRunning());
    EXPECT_TRUE(game->IsCompleted(false));
    EXPECT_EQ(Logged("OnFinished_log"), 1) << "built in its location, the game finishes at the win";
    EXPECT_EQ(CHOInventory::GetActiveInventory(), nullptr);
    // Ten more frames give the automatic start the chance to run again if completion did not hold
    // it back.
    Frames();
    EXPECT_FALSE(game->IsRunning()) << "a finished game does not start again";
}

// Completion and the finish events are separate steps here. With "Built in location" off, the win
// completes the game but leaves its events due, and Leave fires them once and clears that state.
TEST_F(HoSceneTest, AWonGameOutsideItsOwnLocationFiresItsFinishEventsWhenTheLocationIsLeft)
{
    SceneOptions options;
    options.builtIn = false;
    Load(options);
    for (const vec2& at : {kKey1, kKey2, kCup})
        Click(at);
    ASSERT_TRUE(Game()->IsCompleted(false));
    EXPECT_EQ(Logged("OnFinished_log"), 0);
    EXPECT_TRUE(Game()->AreFinishEventsDue());
    Game()->Leave();
    EXPECT_EQ(Logged("OnFinished_log"), 1);
    EXPECT_FALSE(Game()->AreFinishEventsDue());
}

// Leave takes the game off the inventory and marks it to launch on enter, but keeps its finds. The
// start event tells a resume from a fresh start: its count stays at 1, and the two remaining items
// are enough to win.
TEST_F(HoSceneTest, LeavingPausesTheGameAndEnteringResumesItWithoutAFreshStart)
{
    Load();
    Click(kKey1);
    std::shared_ptr<CHOInstance> game = Game();
    game->Leave();
    EXPECT_FALSE(game->IsRunning());
    EXPECT_TRUE(game->IsLaunchOnEnter());
    EXPECT_EQ(Inventory()->GetCurrentInstance(), nullptr);
    game->Enter();
    EXPECT_TRUE(game->IsRunning());
    EXPECT_EQ(Logged("OnHOStart_log"), 1) << "a resumed game does not start afresh";
    EXPECT_EQ(game->GetFoundItems(), 1);
    Click(kKey2);
    Click(kCup);
    EXPECT_TRUE(game->IsCompleted(false));
}

// The hall again as a second map (identifiers of its own, no HUD of its own), to be loaded beside the first.
std::string OtherHall()
{
    // Built from the default options, the same ones the plain Load call uses, so both maps have
    // equal paths and differ in their identifiers.
    std::string text = Hall(SceneOptions());
    const std::string hud = Object("HUD", "CHUD", G(60), "");
    // This text must equal the one Hall writes. If it did not, find would return npos and erase
    // would throw std::out_of_range.
    text.erase(text.find(hud), hud.size());
    const std::string mine = std::to_string(8137) + ":";
    // The replacement does not contain the searched text, so searching again from the same
    // position moves on and the loop ends.
    for (size_t at = text.find(mine); at != std::string::npos; at = text.find(mine, at))
        text.replace(at, mine.size(), std::to_string(8139) + ":");
    return text;
}

// Two maps live side by side here, and activation decides which game runs and which inventory is
// the active one. The order of loading must not matter, so the map that is not shown is loaded
// first.
TEST_F(HoSceneTest, AGameOfAMapLoadedButNotShownWaitsForItsMapAndTheShownMapsGameIsTheRunningOne)
{
    // The other hall is loaded first and not entered, so its list stands first among the lists.
    std::shared_ptr<CHierarchy> other = SceneTest::LoadMapXml(OtherHall());
    ASSERT_TRUE(other);
    // Graphics are created but Activate is not called, so this map is loaded without being the
    // entered one.
    other->CreateGraphics();
    // Load shuts down only the fixture's own map, which is still empty at this point, so the other
    // hall stays loaded.
    Load();
    Frames();
    auto otherGame = CastByClassDescriptor<CHOInstance>(other->FindObjectByPath("Hall.Scene.Game"));
    auto otherInventory = CastByClassDescriptor<CHOInventory>(other->FindObjectByPath("Hall.Inventory"));
    ASSERT_TRUE(otherGame && otherInventory);
    EXPECT_FALSE(otherGame->IsRunning()) << "a game outside the entered map does not start itself";
    EXPECT_TRUE(otherGame->IsLaunchOnEnter());
    ASSERT_TRUE(Game()->IsRunning());
    EXPECT_EQ(Inventory()->GetCurrentInstance(), Game()) << "the game takes the list of its own map";
    EXPECT_EQ(CHOInventory::GetActiveInventory(), Inventory());
    // The waiting game is the hint of its map, with nothing in it to point at before it runs: the hint
    // leads there through the switcher into that map.
    {
        std::shared_ptr<IHudHiddenObjects> hints = GetHudHiddenObjects();
        ASSERT_TRUE(hints);
        std::shared_ptr<CHierarchyObject> instance, object;
        // The query succeeds with an instance and no object: a caller has to accept a null object
        // next to a valid instance.
        EXPECT_TRUE(hints->FindInstanceHint(other->GetRoot(), instance, object));
        EXPECT_EQ(instance, otherGame);
        EXPECT_FALSE(object);
    }
    Click(kKey1);
    EXPECT_TRUE(ItemAt("Game.Key1")->IsFound());

    // Over to the other hall: the left game pauses, the entered one starts with the list of its map.
    map->Deactivate();
    // The shown map is deactivated before the other is activated, and the way back keeps the same
    // order, so the two are never active together.
    other->Activate();
    EXPECT_FALSE(Game()->IsRunning());
    ASSERT_TRUE(otherGame->IsRunning());
    EXPECT_EQ(otherInventory->GetCurrentInstance(), otherGame);
    EXPECT_EQ(CHOInventory::GetActiveInventory(), otherInventory);

    // And back: the first game goes on where it was.
    other->Deactivate();
    map->Activate();
    EXPECT_FALSE(otherGame->IsRunning());
    ASSERT_TRUE(Game()->IsRunning());
    // The key found before the change of maps still counts, so the game was paused and not
    // restarted.
    EXPECT_EQ(Game()->GetFoundItems(), 1);
    EXPECT_EQ(CHOInventory::GetActiveInventory(), Inventory());
    // The second map is a local variable that TearDown does not know, so it is shut down here.
    other->Shutdown();
}

// Both games name the same scene root, and "Order Number" decides which goes first. The later one
// does not start, and does not give up its items, until the earlier one is complete.
TEST_F(HoSceneTest, TheSecondGameOfASceneWaitsUntilTheFirstIsComplete)
{
    SceneOptions options;
    options.instanceExtra = Property("Order Number", "1");
    options.secondGame =
        Object("Second", "CHOInstance", G(20),
               Property("HO Scene Root", G(3)) + Property("Order Number", "2") +
                   Property("HO Required Items count", "1") + Property("Built in location", "1"),
               Item("Shell", 21, "SHELL", 400));
    Load(options);
    ASSERT_TRUE(Game()->IsRunning());
    EXPECT_FALSE(Game("Second")->HasStarted());
    Frames();
    EXPECT_FALSE(Game("Second")->HasStarted()) << "the later game waits while the first one is open";
    // The shell is visible to the pointer but belongs to the waiting game. The same click succeeds
    // at the end of the test, once that game runs.
    Click({400.0f, 100.0f});
    EXPECT_FALSE(ItemAt("Second.Shell")->IsFound()) << "an item of a game not yet started is not taken";
    for (const vec2& at : {kKey1, kKey2, kCup})
        Click(at);
    ASSERT_TRUE(Game()->IsCompleted(false));
    // The second game is not expected to start within the last click; these frames give it the
    // updates it needs.
    Frames();
    ASSERT_TRUE(Game("Second")->IsRunning());
    // The list holds the single new name, so no line of KEY or CUP remains from the first game.
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"SHELL"})) << "the labels of the first game are reused";
    Click({400.0f, 100.0f});
    EXPECT_TRUE(Game("Second")->IsCompleted(false));
}

// One of three items is found before the skip, so completion cannot come from the finds. The skip
// has to fire the finish event once and release the inventory by itself.
TEST_F(HoSceneTest, SkippingFinishesTheGameWithItsEvents)
{
    Load();
    Click(kKey1);
    Inventory()->SkipInstance();
    EXPECT_FALSE(Game()->IsRunning());
    EXPECT_EQ(Logged("OnFinished_log"), 1);
    EXPECT_EQ(Inventory()->GetCurrentInstance(), nullptr);
    Frames();
    EXPECT_FALSE(Game()->IsRunning()) << "a skipped game counts as complete and does not start again";
    EXPECT_TRUE(Game()->IsCompleted(false));
}

// ---- misses and the punishment -------------------------------------------------------------------------

TEST_F(HoSceneTest, QuickMissesPunishAndAFindDuringThePunishmentLeavesTheItemUnfound)
{
    Load();
    std::shared_ptr<CHOInventory> inventory = Inventory();
    // Each round lasts about 0.35 seconds, the click and the wait, far inside the window of 2
    // seconds. The wait after the third miss uses up only about 0.3 of the 1 second of punishment,
    // so the click on the cup still falls into it.
    for (int i = 0; i < 3; ++i) {
        Click(kNothing);
        Wait(0.3f);
    }
    ASSERT_TRUE(inventory->IsPunishing());
    EXPECT_EQ(Logged("OnHoPunish_log"), 1);
    Click(kCup);
    EXPECT_FALSE(ItemAt("Game.Cup")->IsFound()) << "a refused find does not mark the item";
    EXPECT_EQ(Game()->GetFoundItems(), 0);
    // Longer than the full punishment of 1 second, so it is over however much of it had passed
    // before.
    Wait(1.5f);
    EXPECT_FALSE(inventory->IsPunishing());
    EXPECT_EQ(Logged("OnHoPunishEnd_log"), 1);
    // The item refused during the punishment can still be found, so the game can still be won.
    for (const vec2& at : {kCup, kKey1, kKey2})
        Click(at);
    EXPECT_TRUE(Game()->IsCompleted(false));
    EXPECT_FALSE(Game()->IsRunning());
}

TEST_F(HoSceneTest, MissesPunishOnlyWhenEachFollowsThePreviousWithinTheWindow)
{
    struct Case {
        const char* name;
        int difficulty;
        // The number of misses that brings the punishment. With 1 the first miss is enough and the
        // window plays no part; 0 and negative values switch the punishment off.
        int limit;
        float window;
        // Seconds waited after each miss. The real distance is slightly longer because the click
        // itself takes three frames.
        float gap;
        bool punished;
    } cases[] = {
        {"three misses 1.5 s apart in a 2 s window", 1, 3, 2.0f, 1.5f, true},
        {"three misses 2.5 s apart in a 2 s window", 1, 3, 2.0f, 2.5f, false},
        {"a window of 0 never lets the count grow", 1, 3, 0.0f, 0.2f, false},
        {"a limit of 1 punishes at once even without a window", 1, 1, 0.0f, 0.2f, true},
        {"the lowest difficulty is never punished", 0, 3, 2.0f, 0.2f, false},
        {"a limit of 0 means no punishment", 1, 0, 2.0f, 0.2f, false},
        {"a negative limit means no punishment", 1, -2, 2.0f, 0.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDifficulty(c.difficulty);
        SceneOptions options;
        options.clickCount = c.limit;
        options.clickTime = c.window;
        // Long enough that a punishment is still running when it is checked straight after the
        // click that caused it.
        options.punishTime = 3.0f;
        Load(options);
        // The log lasts for the whole test, so without this a punishment of an earlier case would
        // be counted in the next one.
        SceneTest::EventLog().clear();
        bool punished = false;
        for (int i = 0; i < 3; ++i) {
            Click(kNothing);
            // Sampled right after each click and kept, so a punishment seen once is not forgotten
            // during the wait that follows.
            punished = punished || Inventory()->IsPunishing();
            Wait(c.gap);
        }
        EXPECT_EQ(punished, c.punished);
        EXPECT_EQ(Logged("OnHoPunish_log") > 0, c.punished);
        // Punished cases are left out because their 3 seconds may not be over yet, and a find
        // would then be refused.
        if (!c.punished) {
            // Without a punishment every find counts.
            Click(kCup);
            EXPECT_TRUE(ItemAt("Game.Cup")->IsFound());
            EXPECT_EQ(Logged("OnHoPunishEnd_log"), 0);
        }
    }
}

// Two misses stay below the limit of 3, so the count can be read without a punishment. The find
// then sets it to 0, and the tap on the inventory leaves it there.
TEST_F(HoSceneTest, AFindClearsTheMissCountAndATapOutsideTheSceneIsNoMiss)
{
    Load();
    Click(kNothing);
    Click(kNothing);
    EXPECT_EQ(Inventory()->GetMissTapCount(), 2);
    Click(kKey1);
    EXPECT_EQ(Inventory()->GetMissTapCount(), 0);
    Click({400.0f, 650.0f}); // the inventory, outside the scene root
    EXPECT_EQ(Inventory()->GetMissTapCount(), 0);
}

// The same setting exists under two names in a map: with the prefix "Advanced mode." it fills the
// advanced values, and without it the expert ones. The values 4 and 3 differ so that a mix-up
// would show.
TEST_F(HoSceneTest, AnOldMapsUnprefixedPunishLimitLoadsIntoTheExpertValue)
{
    SceneOptions options;
    options.pool = "";
    std::string text = Hall(options);
    const std::string old = Property("Click count to punish", "4") + Property("Click time to punish", "1.5");
    // The old properties go in front of a property that belongs to the inventory, which places
    // them in that object's list. If the marker text changed, find would return npos and insert
    // would throw std::out_of_range.
    text.insert(text.find("<PROPERTY NAME=\"Punishment Time\""), old);
    // The values are filled while loading, so the map is neither activated nor given any frames.
    map = SceneTest::LoadMapXml(text);
    ASSERT_TRUE(map);
    std::shared_ptr<CHOInventory> inventory = Inventory();
    EXPECT_EQ(inventory->m_ExpertClickCount, 4);
    EXPECT_FLOAT_EQ(inventory->m_ExpertClickTime, 1.5f);
    EXPECT_EQ(inventory->m_AdvancedClickCount, 3);
}

// ---- choosing the items, reset and replay --------------------------------------------------------------

std::string Pool()
{
    std::string pool;
    const char* names[] = {"COIN", "RING", "SHELL", "BONE", "LEAF", "FORK"};
    // Six items in a row at x = 400 to 700, with the difficulties 0, 1, 2, 0, 1, 2. Their
    // identifiers 40 to 45 overlap those of the open behaviours further down, so one hall should
    // not take both.
    for (int i = 0; i < 6; ++i)
        pool += Item(std::string("Pool") + std::to_string(i), 40 + i, names[i], 400 + 60 * i, i % 3);
    return pool;
}

// Runs the whole cycle of choosing, winning, resetting and winning again with both ways of
// choosing items. The replay can be won only if the reset also gives the newly chosen pool items
// to the game.
TEST_F(HoSceneTest, TheGameFillsUpFromThePoolAndAResetChoosesAgainSoTheReplayCanFinish)
{
    for (bool oldLogic : {true, false}) {
        SCOPED_TRACE(oldLogic ? "quota choice" : "search");
        SceneOptions options;
        options.required = 4;
        options.oldLogic = oldLogic;
        options.pool = Pool();
        Load(options);
        std::shared_ptr<CHOInstance> game = Game();
        ASSERT_TRUE(game->IsRunning());
        const std::vector<std::weak_ptr<CHOItemBase>>& items = Inventory()->GetItems();
        ASSERT_EQ(items.size(), 5u) << "the two keys, the cup and two pool names";
        EXPECT_EQ(game->GetRealItemsToFind(), 5);
        // Only the search records that the items are assigned; the quota choice leaves this false.
        EXPECT_EQ(game->AreItemsAssigned(), !oldLogic);
        auto findAll = [&] {
            // The items are copied into strong pointers first, so the loop does not depend on the
            // inventory's own list while the clicks change the game and finally end it.
            std::vector<std::shared_ptr<CHOItemBase>> list;
            for (const std::weak_ptr<CHOItemBase>& entry : Inventory()->GetItems())
                list.push_back(entry.lock());
            for (const std::shared_ptr<CHOItemBase>& item : list) {
                ASSERT_TRUE(item);
                // This includes items that came from the pool: once chosen they must name this
                // game as theirs.
                EXPECT_EQ(item->GetInstance(), game) << item->GetName();
                Click(item->GetWorldPosition());
            }
        };
        findAll();
        ASSERT_TRUE(game->IsCompleted(false));

        // The game is complete and no longer running, so the reset takes effect at once. During a
        // running game it would wait for the next leave.
        game->ResetInstance();
        EXPECT_TRUE(game->IsFirstTimeStarted());
        EXPECT_EQ(game->GetFoundItems(), 0);
        Frames();
        ASSERT_TRUE(game->IsRunning()) << "a reset game starts again";
        EXPECT_EQ(Inventory()->GetItems().size(), 5u);
        findAll();
        EXPECT_TRUE(game->IsCompleted(false)) << "every item of the replay belongs to the game again";
        // One finish for the first win and one for the replay. The log is cleared at the end of
        // the round, so the second way of choosing also counts from 0.
        EXPECT_EQ(Logged("OnFinished_log"), 2);
        SceneTest::EventLog().clear();
    }
}

// A request while the game runs only sets the pending state, and the find made so far stays. Leave
// carries the reset out: the count returns to 0 and the key is unfound and visible again.
TEST_F(HoSceneTest, AResetDuringTheGameWaitsForTheNextLeave)
{
    Load();
    Click(kKey1);
    Game()->ResetInstance();
    EXPECT_TRUE(Game()->IsResetPending());
    EXPECT_EQ(Game()->GetFoundItems(), 1);
    Game()->Leave();
    EXPECT_FALSE(Game()->IsResetPending());
    EXPECT_EQ(Game()->GetFoundItems(), 0);
    EXPECT_FALSE(ItemAt("Game.Key1")->IsFound());
    EXPECT_TRUE(ItemAt("Game.Key1")->IsVisible());
}

TEST_F(HoSceneTest, TheResetActionResetsTheInstancesOfItsOwnMapOnly)
{
    Load();
    for (const vec2& at : {kKey1, kKey2, kCup})
        Click(at);
    // The action is created in the map at run time, since the map it acts on is the one it belongs
    // to.
    HierarchyObjectPtr action =
        map->CreateObjectByClassName("Reset", "CResetHoInstancesAction", map->GetRoot());
    ASSERT_TRUE(action);
    std::shared_ptr<CActionLogic> reset = CastByClassDescriptor<CActionLogic>(action);
    ASSERT_TRUE(reset);
    // The result tells whether the action had a game to reset: true here, and false in the other
    // map, which has nothing but a root.
    EXPECT_TRUE(reset->Execute());
    EXPECT_EQ(Game()->GetFoundItems(), 0);
    std::shared_ptr<CHierarchy> other =
        SceneTest::LoadMapXml(Map(Object("Empty", "CHierarchyRoot", Guid(138, 1), "")));
    ASSERT_TRUE(other);
    HierarchyObjectPtr elsewhere =
        other->CreateObjectByClassName("Reset", "CResetHoInstancesAction", other->GetRoot());
    // The first map is still loaded and has a game, so a false result shows that the action does
    // not reach beyond its own map.
    EXPECT_FALSE(CastByClassDescriptor<CActionLogic>(elsewhere)->Execute());
    other->Shutdown();
}

// ---- saved state ---------------------------------------------------------------------------------------

TEST_F(HoSceneTest, AGameSavedInTheMiddleGoesOnAfterLoadingWithItsFindsAndItsChosenItems)
{
    SceneOptions options;
    // The search is the way of choosing that marks its items as assigned, and the saved state has
    // to bring this mark back so that nothing is chosen anew.
    options.oldLogic = false;
    options.required = 4;
    options.pool = Pool();
    Load(options);
    Click(kKey1);
    ASSERT_EQ(Game()->GetFoundItems(), 1);
    // Names are compared, not pointers, because the loaded map consists of new objects.
    std::vector<std::string> chosen;
    for (const std::weak_ptr<CHOItemBase>& entry : Inventory()->GetItems())
        chosen.push_back(entry.lock()->GetName());
    // The copy replaces the fixture's map, so Game, Inventory and ItemAt refer to the loaded one
    // from here on. The steps that Load would do are repeated below, because Load would build a
    // fresh hall.
    map = SceneTest::CopyThroughBinary(map);
    ASSERT_TRUE(map);
    map->Activate();
    map->CreateGraphics();
    Frame();
    Frame();
    std::shared_ptr<CHOInstance> game = Game();
    EXPECT_EQ(game->GetFoundItems(), 1);
    EXPECT_TRUE(game->AreItemsAssigned());
    EXPECT_TRUE(ItemAt("Game.Key1")->IsFound());
    ASSERT_TRUE(game->IsRunning());
    std::vector<std::string> loaded;
    for (const std::weak_ptr<CHOItemBase>& entry : Inventory()->GetItems())
        loaded.push_back(entry.lock()->GetName());
    // The comparison covers the order as well as the names.
    EXPECT_EQ(loaded, chosen) << "the loaded game keeps the items chosen before the save";
    for (const std::weak_ptr<CHOItemBase>& entry : Inventory()->GetItems()) {
        std::shared_ptr<CHOItemBase> item = entry.lock();
        // The key found before the save is skipped, so the win has to count that earlier find
        // together with the new ones.
        if (!item->IsFound())
            Click(item->GetWorldPosition());
    }
    EXPECT_TRUE(game->IsCompleted(false));
}

// ---- what others learn of a game -----------------------------------------------------------------------

TEST_F(HoSceneTest, ConditionsActionsAndHintsSeeTheRunningGame)
{
    Load();
    // The interface through which conditions and actions ask about games. It is used here
    // directly, without building logic objects for it.
    ILogicHiddenObjects* query = LogicHiddenObjects();
    ASSERT_TRUE(query);
    EXPECT_EQ(query->GetRunningInstance(), Game());
    EXPECT_FALSE(query->IsInstancePassed(Game()));

    // Deactivating an item through the actions' service keeps it from being picked.
    std::shared_ptr<CHOItemBase> cup = ItemAt("Game.Cup");
    // An inactive item stays in the game but ignores clicks. It is activated again below, since
    // the loop over the hints needs all three items.
    EXPECT_TRUE(query->SetObjectActive(cup, false));
    EXPECT_FALSE(cup->IsItemActive());
    Click(kCup);
    EXPECT_FALSE(cup->IsFound());
    EXPECT_TRUE(query->SetObjectActive(cup, true));
    EXPECT_TRUE(query->IsHiddenObjectItem(cup));

    // The hint names an item of the running game; clicking it, as the fast-forward does, finds it.
    std::shared_ptr<IHudHiddenObjects> hints = GetHudHiddenObjects();
    ASSERT_TRUE(hints);
    // Asked for the root of another map, the query names nothing: a game running in a map loaded beside the
    // current one is reached through the switcher into its map.
    {
        std::shared_ptr<CHierarchy> other =
            SceneTest::LoadMapXml(Map(Object("Elsewhere", "CHierarchyRoot", Guid(138, 1), "")));
        ASSERT_TRUE(other);
        std::shared_ptr<CHierarchyObject> instance, object;
        EXPECT_FALSE(hints->FindInstanceHint(other->GetRoot(), instance, object));
        EXPECT_FALSE(instance);
        other->Shutdown();
    }
    // One round for each of the three items. Each hint must name an item that is not yet found, so
    // following the hints alone wins the game.
    for (int i = 0; i < 3; ++i) {
        std::shared_ptr<CHierarchyObject> instance, object;
        ASSERT_TRUE(hints->FindInstanceHint(map->GetRoot(), instance, object));
        EXPECT_EQ(instance, Game());
        std::shared_ptr<CHOItemBase> item = CastByClassDescriptor<CHOItemBase>(object);
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->IsFound());
        Click(item->GetWorldPosition());
        EXPECT_TRUE(item->IsFound());
    }
    std::shared_ptr<CHierarchyObject> instance, object;
    // The third find has completed the game, so the query returns false and the game is reported
    // as passed and no longer running.
    EXPECT_FALSE(hints->FindInstanceHint(map->GetRoot(), instance, object)) << "nothing is left to hint";
    EXPECT_TRUE(query->IsInstancePassed(Game()));
    EXPECT_EQ(query->GetRunningInstance(), nullptr);
}

} // namespace HoSceneTest

namespace HoSceneTest {

// The effect in the map is a pattern that the inventory refers to by identifier. Each miss that
// punishes adds a copy of it below the inventory, and a miss during the punishment starts it anew
// with a second event and a second copy.
TEST_F(HoSceneTest, EveryPunishingMissPlaysACopyOfThePunishmentEffectWhereItWasTapped)
{
    std::string text = Hall(SceneOptions());
    const std::string effect = Object("PunishFX", "CParticleEffect2D", G(70), "");
    text.insert(text.find("<OBJECT NAME=\"HUD\""), effect);
    // The position is searched again after the first insertion, so the offset fits the changed
    // text.
    text.insert(text.find("<PROPERTY NAME=\"Punishment Time\""), Property("Punishment FX", G(70)));
    map = SceneTest::LoadMapXml(text);
    ASSERT_TRUE(map);
    map->Activate();
    map->CreateGraphics();
    Frames(2);
    // Counts effects directly below the inventory. The pattern itself stands beside the inventory
    // under the hall and is not included.
    auto copies = [this] {
        int count = 0;
        for (unsigned i = 0; i < Inventory()->GetChildCount(); ++i)
            if (CastByClassDescriptor<CParticleEffect2D>(Inventory()->GetChildObject(i)))
                ++count;
        return count;
    };
    for (int i = 0; i < 3; ++i)
        Click(kNothing);
    ASSERT_TRUE(Inventory()->IsPunishing());
    // The first two misses only raise the count and leave no copy; the third reaches the limit.
    EXPECT_EQ(copies(), 1);
    Click(kNothing);
    EXPECT_EQ(copies(), 2) << "a miss during the punishment renews it with another copy";
    EXPECT_EQ(Logged("OnHoPunish_log"), 2);
}

// The second Load comes within a few frames of the punishing miss, well before its 1 second is
// over. Shutting the old map down has to lift the block on items, or the find in the new scene
// would be refused.
TEST_F(HoSceneTest, AScenePunishingWhenItClosesLeavesNoBlockedItemsToTheNextScene)
{
    Load();
    for (int i = 0; i < 3; ++i)
        Click(kNothing);
    ASSERT_TRUE(Inventory()->IsPunishing());
    Load();
    Click(kCup);
    EXPECT_TRUE(ItemAt("Game.Cup")->IsFound());
}

} // namespace HoSceneTest

namespace HoSceneTest {

// A frog scene: one element holding the icons of two frog items, without a completed picture.
TEST_F(HoSceneTest, AFrogSceneCountsItsFindsAlsoWhenItsElementHasNoCompletedPicture)
{
    // Each frog item points to one picture below the element by its identifier. Finding the item
    // goes with that picture, and the element is reached through it.
    auto frog = [](const std::string& name, int id, int x, int icon) {
        return Object(name, "CFrogItem", G(id), Box(x, 100) + Property("Frog element image", G(icon)));
    };
    const std::string element =
        Object("Shell", "CFrogElement", G(80), Box(500, 650, 200, 100),
               Object("Left", "CPanel", G(81), "") + Object("Right", "CPanel", G(82), ""));
    // One required element, but two items: 81 and 82 are both pictures of the same element, so the
    // game has to count 2 finds.
    const std::string game =
        Object("Game", "CHOInstance", G(10),
               Property("HO Scene Root", G(3)) + Property("FROG Instance", "1") +
                   Property("HO Required Items count", "1") + Property("Built in location", "1"),
               frog("ShellLeft", 11, 100, 81) + frog("ShellRight", 12, 200, 82) +
                   SceneTest::LogAction("OnFinished_log", G(15)));
    const std::string backdrop = Object("Backdrop", "CPanel", G(2), Box(512, 384, 1024, 768));
    // Box(400, 650, 800, 100) is given by its centre and covers the same area as the inventory of
    // the ordinary hall.
    const std::string inventory = Object(
        "Inventory", "CHOInventory", G(30),
        Property("Frog Inventory", "1") + Property("ShowVisualsOnHoItemFound", "0") + Box(400, 650, 800, 100),
        element);
    // Built by hand because Hall writes ordinary items. The object names are kept so that the
    // lookups of the fixture still work.
    map = SceneTest::LoadMapXml(Map(Object("Hall", "CHierarchyRoot", G(1), "",
                                           Object("Scene", "CPanel", G(3), "", backdrop + game) + inventory +
                                               Object("HUD", "CHUD", G(60), ""))));
    ASSERT_TRUE(map);
    map->Activate();
    map->CreateGraphics();
    Frames(2);
    std::shared_ptr<CHOInstance> instance = Game();
    ASSERT_TRUE(instance->IsRunning());
    std::shared_ptr<CFrogItem> left = CastByClassDescriptor<CFrogItem>(ItemAt("Game.ShellLeft"));
    ASSERT_TRUE(left);
    ASSERT_TRUE(left->GetFrogElement());
    EXPECT_EQ(left->GetDisplayName(), left->GetFrogElement()->GetFullName()) << "the element names the item";
    EXPECT_TRUE(left->GetFrogElement()->IsVisible()) << "the game shows its elements";
    EXPECT_EQ(instance->GetRealItemsToFind(), 2) << "both icons of the one element";
    Click({100.0f, 100.0f});
    // One find is not enough even though the required number is 1, as the element has two icons.
    EXPECT_EQ(instance->GetFoundItems(), 1);
    Click({200.0f, 100.0f});
    EXPECT_TRUE(instance->IsCompleted(false));
    EXPECT_EQ(Logged("OnFinished_log"), 1);
}

} // namespace HoSceneTest

namespace HoSceneTest {

// ---- the cursor of a game ------------------------------------------------------------------------------

// A custom cursor preset with its own images for the pointer, the hand and the punishment.
std::string HoCursorPreset()
{
    // The three file names differ, so the resolved name alone shows which image is in use. Without
    // a preset in the map the tests would have no known images to compare with.
    return Object("Cursors", "CCursorPreset", G(90),
                  Property("Custom Preset", "1") + Property("Pointer", "pointer.png") +
                      Property("Hand", "hand.png") + Property("HO Punish", "punish.png"));
}

std::shared_ptr<CCursor> HoTestCursor()
{
    return GetEngine() ? GetEngine()->GetCursor() : nullptr;
}

// A punishment swaps the image behind the type Hand and leaves the type that was asked for alone.
// ResolveImageName shows the mapping and GetCurrentEntry what is displayed, and both have to
// change and return together.
TEST_F(HoSceneTest, APunishmentShowsThePunishImageForTheHandUntilItEnds)
{
    SceneOptions options;
    options.hallExtra = HoCursorPreset();
    Load(options);
    std::shared_ptr<CCursor> cursor = HoTestCursor();
    ASSERT_TRUE(cursor);
    ASSERT_EQ(cursor->ResolveImageName("Hand"), "hand.png");
    // A request for the hand above everything the scene asks for shows what the punishment does to it.
    cursor->SetCursorType(600000, 2);
    ASSERT_EQ(cursor->GetEntry(600000).imageFile, "hand.png");

    for (int i = 0; i < 3; ++i)
        Click(kNothing);
    ASSERT_TRUE(Inventory()->IsPunishing());
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "punish.png");
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "punish.png") << "the shown hand changes at once";
    EXPECT_EQ(cursor->ResolveImageName("Pointer"), "pointer.png") << "other types keep their images";

    // Outlasts the 1 second of punishment, so the image has to come back without any further
    // input.
    Wait(1.5f);
    ASSERT_FALSE(Inventory()->IsPunishing());
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "hand.png");
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "hand.png");

    // Leaving the scene during a punishment gives the hand its image back as well.
    for (int i = 0; i < 3; ++i)
        Click(kNothing);
    ASSERT_EQ(cursor->ResolveImageName("Hand"), "punish.png");
    // Called right after the punishing click, so the time cannot have run out: it is leaving that
    // returns the image.
    Inventory()->Leave();
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "hand.png");
}

TEST_F(HoSceneTest, ARefusedFindKeepsThePunishImageAndTheFindAfterItsEndCounts)
{
    SceneOptions options;
    options.hallExtra = HoCursorPreset();
    options.clickCount = 1;
    options.punishTime = 0.5f;
    Load(options);
    std::shared_ptr<CCursor> cursor = HoTestCursor();
    ASSERT_TRUE(cursor);
    Click(kNothing);
    ASSERT_EQ(cursor->ResolveImageName("Hand"), "punish.png");
    // A find during the punishment is refused and changes nothing.
    Click(kCup);
    EXPECT_FALSE(ItemAt("Game.Cup")->IsFound());
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "punish.png");
    Wait(1.0f);
    Click(kCup);
    EXPECT_TRUE(ItemAt("Game.Cup")->IsFound());
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "hand.png");
}

// The game's own cursor replaces the image of the type Pointer while the game runs. Starting and
// resuming put it in place, and pausing and winning both have to take it away again.
TEST_F(HoSceneTest, ARunningGameShowsItsGameCursorForThePointerUntilItIsPausedOrWon)
{
    SceneOptions options;
    options.hallExtra = HoCursorPreset();
    options.instanceExtra = Property("Ho game cursor", "magnifier.png");
    Load(options);
    std::shared_ptr<CCursor> cursor = HoTestCursor();
    ASSERT_TRUE(cursor);
    ASSERT_TRUE(Game()->IsRunning());
    EXPECT_EQ(cursor->ResolveImageName("Pointer"), "magnifier.png");
    // Asks for the pointer above the scene's own requests, so that the displayed entry can be
    // checked and not just the mapping.
    cursor->SetCursorType(600000, 1);
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "magnifier.png");

    Game()->Leave();
    ASSERT_FALSE(Game()->IsRunning());
    EXPECT_EQ(cursor->ResolveImageName("Pointer"), "pointer.png") << "a paused game gives the image back";
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "pointer.png");
    Game()->Enter();
    ASSERT_TRUE(Game()->IsRunning());
    EXPECT_EQ(cursor->ResolveImageName("Pointer"), "magnifier.png");

    for (const vec2& at : {kKey1, kKey2, kCup})
        Click(at);
    ASSERT_TRUE(Game()->IsCompleted(false));
    EXPECT_EQ(cursor->ResolveImageName("Pointer"), "pointer.png") << "a won game gives the image back";
}

// Without the property "Ho game cursor" the running game must leave the pointer alone and not
// replace it with an empty name.
TEST_F(HoSceneTest, AGameWithoutAGameCursorRunsWithThePointersOwnImage)
{
    SceneOptions options;
    options.hallExtra = HoCursorPreset();
    Load(options);
    ASSERT_TRUE(Game()->IsRunning());
    EXPECT_EQ(HoTestCursor()->ResolveImageName("Pointer"), "pointer.png");
}

// ---- the open movement ---------------------------------------------------------------------------------

// The inventory's "Open Behavior" list holding the behaviours.
std::string HoOpenBehaviors(const std::string& behaviors)
{
    // The list is found under the inventory by its name. Its identifier 40 and those of the moves,
    // 41 and 42, overlap the pool's.
    return Object("Open Behavior", "CHierarchyObject", G(40), "", behaviors);
}

// A linear move between (0, 800) closed and (0, 600) open.
std::string HoOpenMove(int id, const std::string& time, bool active = true)
{
    // At progress p the move puts the inventory at y = 800 - 200 * p, which gives the positions
    // expected below: 600 at 1, 650 at 0.75 and 800 at 0.
    return Object("Move" + std::to_string(id), "CInvOpenBehaviorMove", G(id),
                  Property("Time", time) + Property("Start", "0:800") + Property("End", "0:600") +
                      Property("Linear", "1") + Property("Active", active ? "1" : "0"));
}

// Progress runs from 0, closed, to 1, open, and changes by the rate per second. The rate is 1
// divided by the longest time of the active behaviours: times of 2 and 0.5 give 0.5, and 0.5 alone
// gives 2. Without behaviours, or with times of 0, it is 1.
TEST_F(HoSceneTest, OpenAndCloseMoveTheInventoryAtTheRateOfItsLongestBehaviour)
{
    struct Case {
        const char* name;
        std::string behaviors;
        size_t taken;
        float rate;
    } cases[] = {
        {"no behaviours move at 1 per second", "", 0, 1.0f},
        {"the longest of two behaviours sets the rate", HoOpenMove(41, "2") + HoOpenMove(42, "0.5"), 2, 0.5f},
        {"behaviours that all last 0 seconds move in 1 second", HoOpenMove(41, "0") + HoOpenMove(42, "0"), 2,
         1.0f},
        {"an inactive behaviour is not taken", HoOpenMove(41, "4", false) + HoOpenMove(42, "0.5"), 1, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneOptions options;
        // With no behaviours the list object itself is left out, so the inventory also has to cope
        // with its absence.
        if (!c.behaviors.empty())
            options.inventoryChildren = HoOpenBehaviors(c.behaviors);
        Load(options);
        std::shared_ptr<CHOInventory> inventory = Inventory();
        ASSERT_EQ(inventory->GetOpenBehaviors().size(), c.taken);
        EXPECT_FLOAT_EQ(inventory->GetOpenRate(), c.rate);
        EXPECT_EQ(inventory->GetOpenProgress(), 1.0f);
        if (c.taken > 0) {
            EXPECT_FLOAT_EQ(inventory->GetPosition().y, 600.0f) << "the behaviours show it fully open";
        }

        // Fully open already: opening does nothing.
        inventory->Open();
        EXPECT_FALSE(inventory->IsOpening());
        inventory->Close();
        EXPECT_TRUE(inventory->IsOpening());
        // Dividing by the rate makes each case move by the same share. At a rate of 0.5 the frame
        // lasts 0.5 seconds, and the progress falls by 0.25 to 0.75.
        Frame(0.25f / c.rate);
        EXPECT_NEAR(inventory->GetOpenProgress(), 0.75f, 1e-4f);
        if (c.taken > 0) {
            EXPECT_NEAR(inventory->GetPosition().y, 650.0f, 0.01f);
        }
        // Opening midway turns the movement round.
        inventory->Open();
        // Moves back up by 0.125 from 0.75, so the turn starts at the current progress and not at
        // either end.
        Frame(0.125f / c.rate);
        EXPECT_NEAR(inventory->GetOpenProgress(), 0.875f, 1e-4f);
        inventory->Close();
        // From 0.875 two frames of 0.5 are enough to close. The remaining two check that the
        // progress stays at exactly 0.
        for (int i = 0; i < 4; ++i)
            Frame(0.5f / c.rate);
        EXPECT_EQ(inventory->GetOpenProgress(), 0.0f) << "the progress stops at closed";
        EXPECT_FALSE(inventory->IsOpening());
        if (c.taken > 0) {
            EXPECT_FLOAT_EQ(inventory->GetPosition().y, 800.0f);
        }
        inventory->Close();
        EXPECT_FALSE(inventory->IsOpening()) << "closed already";
        inventory->Open();
        // Two frames reach fully open, and the third checks that it goes no further.
        for (int i = 0; i < 3; ++i)
            Frame(0.5f / c.rate);
        EXPECT_EQ(inventory->GetOpenProgress(), 1.0f);
        EXPECT_FALSE(inventory->IsOpening());
    }
}

// The list of a started game: ten names, each label on a place of its own, whichever logic chooses the
// names and whether the labels hang under a labels area with a size, one without, or the inventory itself.
// The labels here are larger than the text (no font), so no column layout fits and the fallback places them.
TEST_F(HoSceneTest, EveryLabelOfTheListStandsOnAPlaceOfItsOwn)
{
    struct Case {
        const char* name;
        bool oldLogic;
        // XML of the labels area; empty means that the labels hang under the inventory itself.
        std::string area;
    };
    const std::string sized = Object("Area", "CWidget", G(90), Box(400, 50, 600, 80));
    const std::string unsized = Object("Area", "CWidget", G(90), Property("Position", "100:10"));
    const Case cases[] = {{"old logic", true, ""},
                          {"the item-choosing search", false, ""},
                          {"old logic, a labels area", true, sized},
                          {"old logic, a labels area of no size", true, unsized},
                          {"the item-choosing search, a labels area of no size", false, unsized}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneOptions options;
        // The game's own names KEY and CUP leave eight to be taken from the twenty of the pool, so
        // both ways of choosing have to end at ten labels.
        options.required = 10;
        options.oldLogic = c.oldLogic;
        for (int i = 0; i < 20; ++i)
            options.pool +=
                Item("Pool" + std::to_string(i), 100 + i, "THING" + std::to_string(i), 400 + 10 * i, i % 3);
        if (!c.area.empty()) {
            options.inventoryChildren = c.area;
            options.inventoryExtra = Property("Labels area", G(90));
        }
        // Stops the test when loading fails, since the lines below use the map and the inventory
        // without checking them.
        ASSERT_NO_FATAL_FAILURE(Load(options));
        // The labels are direct children of the area when there is one, so they are counted there
        // and not under the inventory.
        std::shared_ptr<CHierarchyObject> container =
            c.area.empty() ? std::static_pointer_cast<CHierarchyObject>(Inventory())
                           : Find<CWidget>("Inventory.Area");
        ASSERT_TRUE(container);
        // Equal positions fall together in the set, so ten entries for ten labels mean that no two
        // share a place.
        std::set<std::pair<float, float>> places;
        int labels = 0;
        for (unsigned i = 0; i < container->GetChildCount(); ++i)
            if (auto label = CastByClassDescriptor<CLabel>(container->GetChildObject(i))) {
                ++labels;
                places.insert({label->GetPosition().x, label->GetPosition().y});
            }
        EXPECT_EQ(labels, 10);
        EXPECT_EQ(places.size(), 10u);
    }
}

// A game that owns more names than it requires lists the required number, by the quota choice and by the
// search alike; with a second game after it, the search hands the surplus own names on to that game.
TEST_F(HoSceneTest, AGameOwningMoreNamesThanItRequiresListsOnlyTheRequiredNumber)
{
    struct Case {
        const char* name;
        bool oldLogic;
        bool secondGame;
        // How many items the second game must have been given. The first lists 10 of its 16 names,
        // which leaves 6, enough for the 4 that the second requires.
        size_t secondListed;
    };
    const Case cases[] = {{"old logic", true, false, 0},
                          {"the item-choosing search", false, false, 0},
                          {"the item-choosing search, a second game", false, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneOptions options;
        options.required = 10;
        options.oldLogic = c.oldLogic;
        // With the keys and the cup the game owns sixteen names.
        for (int i = 0; i < 14; ++i)
            options.pool +=
                Object("Own" + std::to_string(i), "CHOItem", G(100 + i),
                       Box(400 + 10 * i, 100) + Property("HO Item name", "OWN" + std::to_string(i)) +
                           Property("InstanceOwner", G(10)));
        if (c.secondGame)
            options.secondGame = Object("Second", "CHOInstance", G(20),
                                        Property("HO Scene Root", G(3)) + Property("Order Number", "2") +
                                            Property("HO Required Items count", "4"));
        ASSERT_NO_FATAL_FAILURE(Load(options));
        ASSERT_TRUE(Game()->IsRunning());
        // A set of names counts the two keys once, so it can be compared with the required number
        // even when the list holds eleven items.
        std::set<std::string> names;
        for (const std::weak_ptr<CHOItemBase>& entry : Inventory()->GetItems())
            if (std::shared_ptr<CHOItemBase> item = entry.lock())
                names.insert(item->GetDisplayName());
        EXPECT_EQ(names.size(), 10u);
        int labels = 0;
        for (unsigned i = 0; i < Inventory()->GetChildCount(); ++i)
            if (CastByClassDescriptor<CLabel>(Inventory()->GetChildObject(i)))
                ++labels;
        EXPECT_EQ(labels, 10);
        if (c.secondGame) {
            std::vector<std::weak_ptr<CHOItemBase>> second;
            // Asked without starting the second game, which is still waiting for the first to be
            // completed.
            Game("Second")->CollectItemsToCollect(second);
            EXPECT_EQ(second.size(), c.secondListed);
            for (const std::weak_ptr<CHOItemBase>& entry : second) {
                ASSERT_TRUE(entry.lock());
                EXPECT_EQ(names.count(entry.lock()->GetDisplayName()), 0u) << "no name serves two games";
                // The handed-on items belonged to the first game in the map, so the search must
                // also change the game they name as theirs.
                EXPECT_EQ(entry.lock()->GetInstance(), Game("Second"));
            }
        }
    }
}

} // namespace HoSceneTest
