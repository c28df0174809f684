// The visuals of hidden-object finds in maps read from XML, played through the engine's input routing: a
// copy of the found item flies to its label and the find counts only when it lands, the label's name is
// struck out (at once on labels completed earlier), the effects a game switches off, the end of every
// effect still playing, and the image hint shown while the pointer rests on a label.
#include "ho_test_boxes.h"

#include "game/game_fixture.h"
#include "game/hidden_objects/ho_effects.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hud/hud.h"
#include "game/scene/scene_fixture.h"
#include "hierarchy/hierarchy.h"
#include "input/low_level_input.h"
#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/type_info.h"
#include "scenario/scenario.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace HoEffectsTest {

using namespace Tovik;
using namespace TovikTest;

// Calls FinishAllEffects again from inside the end of a find, and notes how many finds were still flying
// when that call came back.
class CHoEffectsProbe : public CHierarchyObject {
    TOVIK_CLASS(CHoEffectsProbe, CHierarchyObject)
public:
    void FinishAgain();

    static std::weak_ptr<CHOEffects> s_effects;
    static std::weak_ptr<CHOInstance> s_game;
    static std::vector<int> s_pendingAfterInnerCall;
};

std::weak_ptr<CHOEffects> CHoEffectsProbe::s_effects;
std::weak_ptr<CHOInstance> CHoEffectsProbe::s_game;
std::vector<int> CHoEffectsProbe::s_pendingAfterInnerCall;

void CHoEffectsProbe::FinishAgain()
{
    if (std::shared_ptr<CHOEffects> effects = s_effects.lock())
        effects->FinishAllEffects();
    std::shared_ptr<CHOInstance> game = s_game.lock();
    s_pendingAfterInnerCall.push_back(game ? game->GetPendingFinds() : -1);
}

TOVIK_IMPLEMENT_CLASS(CHoEffectsProbe, 0)
{
    bind.Function(MakeFunctionDef("FinishAgain", &CHoEffectsProbe::FinishAgain));
}

std::string G(int n)
{
    return Guid(139, n);
}

using HoTest::Box;

std::string Item(const std::string& object, int id, const std::string& name, int x, int h = 40)
{
    return Object(object, "CHOItem", G(id),
                  Box(x, 100, 40, h) + Property("HO Item name", name) + Property("Texture Name", "cup.png"));
}

std::string Key(const std::string& cls, float time, const std::string& field, const std::string& value,
                int id)
{
    return Object("Key", cls, G(id),
                  Property("Time Offset", std::to_string(time)) + Property("Blend Mode", "1") +
                      Property(field, value));
}

struct Options {
    bool effectsOnCollect = true;
    bool curved = true;
    bool fly = true;
    bool foundTrack = true; // the find's scenario has its track
    std::string secondGame; // a later game of the same scene, when given
};

// A hall: a scene root holding a game of two keys, a cup and a shell at (100, 100) to (400, 100); an
// inventory of 800 x 300 whose pivot sits in its middle, at (400, 650); the image-hint panel and label
// background; and the templates: the find's scenario (its one track scales a placeholder over 0.5 s) and
// the strike-out (its first track colours the label, the second fades in a line over 0.3 s).
std::string Hall(const Options& o)
{
    const std::string own = Item("Key1", 11, "KEY", 100) + Item("Key2", 12, "KEY", 200) +
                            Item("Cup", 13, "CUP", 300, 20) + Item("Shell", 14, "SHELL", 400);
    const std::string game =
        Object("Game", "CHOInstance", G(10),
               Property("HO Scene Root", G(3)) + Property("HO Required Items count", "4") +
                   Property("Built in location", "1") +
                   Property("Show Ho Item effects on collect", o.effectsOnCollect ? "1" : "0") +
                   Property("Order Number", "1"),
               own + SceneTest::LogAction("OnFinished_first", G(15)));
    const std::string backdrop = Object("Backdrop", "CPanel", G(2), Box(512, 384, 1024, 768));
    const std::string scene = Object("Scene", "CPanel", G(3), "", backdrop + game + o.secondGame);
    const std::string inventory = Object(
        "Inventory", "CHOInventory", G(30),
        Property("Position", "400:650") + Property("Pivot", "400:150") + Property("Width", "800") +
            Property("Height", "300") + Property("Use old logic", "1") +
            Property("ShowVisualsOnHoItemFound", "1") + Property("Item fly to inventory", o.fly ? "1" : "0") +
            Property("Use Curved HoItem Flight", o.curved ? "1" : "0") +
            Property("Item found scenario", G(40)) + Property("Inv Item found scenario", G(50)) +
            Property("Image Hint Panel", G(70)) + Property("Image Hint Label Background", G(71)) +
            Property("Image Hint Show Time", "1") + Property("Image Hint Panel Size", "120:80") +
            Property("Image Hint Panel Color", "1:1:1:0.5") +
            Property("Advanced mode.Click count to punish", "0"));
    const std::string found =
        Object("Found", "CScenario", G(40), "",
               Object("Placeholder", "CPanel", G(41), Box(0, 0)) +
                   (o.foundTrack ? Object("Track", "CTrack", G(42),
                                          Property("Object", G(41)) + Property("Property", "Scale"),
                                          Key("CKeyVec2", 0.0f, "Position", "1:1", 43) +
                                              Key("CKeyVec2", 0.5f, "Position", "0.5:0.5", 44))
                                 : std::string()));
    const std::string strike =
        Object("Strike", "CScenario", G(50), "",
               Object("LabelStandIn", "CLabel", G(51), "") +
                   Object("Line", "CPanel", G(55),
                          Property("Width", "10") + Property("Height", "4") +
                              Property("Pivot In Center", "1") + Property("Color", "1:1:1:0")) +
                   Object("Track", "CTrack", G(52), Property("Object", G(51)) + Property("Property", "Color"),
                          Key("CKeyColor", 0.0f, "Color", "1:1:1:1", 53) +
                              Key("CKeyColor", 0.3f, "Color", "1:0:0:1", 54)) +
                   Object("Track", "CTrack", G(56), Property("Object", G(55)) + Property("Property", "Color"),
                          Key("CKeyColor", 0.0f, "Color", "1:1:1:0", 57) +
                              Key("CKeyColor", 0.3f, "Color", "1:1:1:1", 58)));
    const std::string hints = Object("HintPanel", "CPanel", G(70), Property("Visible", "0")) +
                              Object("HintBack", "CPanel", G(71), Property("Visible", "0"));
    const std::string templates = Object("Templates", "CHierarchyObject", G(39), "", found + strike);
    const std::string hud = Object("HUD", "CHUD", G(60), "");
    return Map(Object("Hall", "CHierarchyRoot", G(1), "", scene + inventory + hints + templates + hud));
}

class HoEffectsTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        CHoEffectsProbe::GetStaticClass();
        ASSERT_TRUE(InitializeReflection());
        engine.Start();
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        ASSERT_TRUE(profiles);
        profiles->SelectProfile(profiles->CreateProfile("HoEffectsPlayer"));
    }
    void TearDown() override
    {
        UseFixedTestProfile();
        if (map)
            map->Shutdown();
        map.reset();
        CHUD::ResetInstance();
    }
    void Load(const Options& options = Options())
    {
        map = SceneTest::LoadMapXml(Hall(options));
        ASSERT_TRUE(map);
        map->Activate();
        map->CreateGraphics();
        Frame();
        Frame();
        ASSERT_TRUE(Game() && Game()->IsRunning());
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path)
    {
        return CastByClassDescriptor<T>(map->FindObjectByPath("Hall." + path));
    }
    std::shared_ptr<CHOInstance> Game() { return Find<CHOInstance>("Scene.Game"); }
    std::shared_ptr<CHOInventory> Inventory() { return Find<CHOInventory>("Inventory"); }
    std::shared_ptr<CHOItem> Thing(const std::string& name) { return Find<CHOItem>("Scene.Game." + name); }
    std::shared_ptr<CLowLevelInput> Low() { return GameTest::LowLevelInput(); }
    void Frame(float dt = 0.016f) { GameTest::RunInputFrame(map, dt); }
    void Wait(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.02f)
            Frame(0.02f);
    }
    void MoveTo(const vec2& at)
    {
        Low()->OnMouseMove(at, 0);
        Frame();
    }
    // Presses and releases the left button on the point; the pick happens on the release.
    void Click(const vec2& at)
    {
        MoveTo(at);
        Low()->OnMouseButtonDown(at, 0, 0);
        Frame();
        Low()->OnMouseButtonUp(at, 0, 0);
        Frame();
    }
    // Frames of 16 ms until the game has counted the finds; false when they never come.
    bool WaitForCount(int count)
    {
        for (int i = 0; i < 200 && Game()->GetFoundItems() < count; ++i)
            Frame();
        return Game()->GetFoundItems() == count;
    }
    HierarchyObjectPtr Container(const char* name) { return Inventory()->FindChild(name); }
    // The scenario copies under a container, in tree order.
    std::vector<std::shared_ptr<CScenario>> Copies(const char* name)
    {
        std::vector<std::shared_ptr<CScenario>> copies;
        HierarchyObjectPtr node = Container(name);
        for (unsigned i = 0; node && i < node->GetChildCount(); ++i)
            if (std::shared_ptr<CScenario> copy = CastByClassDescriptor<CScenario>(node->GetChildObject(i)))
                copies.push_back(copy);
        return copies;
    }
    std::shared_ptr<CHOItem> FlyingCopy()
    {
        std::vector<std::shared_ptr<CScenario>> copies = Copies(CHOEffects::kFoundItemsParent);
        for (const std::shared_ptr<CScenario>& copy : copies)
            for (unsigned i = 0; i < copy->GetChildCount(); ++i)
                if (std::shared_ptr<CHOItem> item = CastByClassDescriptor<CHOItem>(copy->GetChildObject(i)))
                    return item;
        return nullptr;
    }
    std::shared_ptr<CLabel> LabelOf(const std::string& name)
    {
        std::shared_ptr<CHOItem> thing = Thing(name);
        return thing ? CastByClassDescriptor<CLabel>(thing->GetLabel()) : nullptr;
    }
    static vec2 CentreOf(CHierarchyObject2D& object)
    {
        return object.LocalToWorld(vec2{object.GetWidth() * 0.5f, object.GetHeight() * 0.5f}, true);
    }
    // The line of a strike-out copy, and the label its first track colours.
    static std::shared_ptr<CPanel> LineOf(const std::shared_ptr<CScenario>& copy)
    {
        return CastByClassDescriptor<CPanel>(copy ? copy->FindChild("Line") : nullptr);
    }
};

const vec2 kKey1{100.0f, 100.0f};
const vec2 kKey2{200.0f, 100.0f};
const vec2 kCup{300.0f, 100.0f};

TEST_F(HoEffectsTest, AFindFliesToItsLabelAcrossFramesAndCountsOnlyWhenItLands)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    std::shared_ptr<CHOItem> cup = Thing("Cup");
    std::shared_ptr<CLabel> label = LabelOf("Cup");
    ASSERT_TRUE(cup && label);
    Click(kCup);
    ASSERT_TRUE(cup->IsFound());
    EXPECT_FALSE(cup->IsInInventory());
    EXPECT_FALSE(cup->IsVisible()) << "the item leaves the scene while its copy flies";
    EXPECT_EQ(Game()->GetFoundItems(), 0) << "the find counts only when its copy lands";
    EXPECT_EQ(Game()->GetPendingFinds(), 1);

    std::shared_ptr<CHOItem> copy = FlyingCopy();
    ASSERT_TRUE(copy) << "a copy of the item flies under the inventory's found items";
    EXPECT_TRUE(copy->IsVisible());
    EXPECT_TRUE(copy->IsFound() && copy->IsInInventory());
    EXPECT_EQ(copy->GetInstance(), nullptr) << "the copy belongs to no game";
    EXPECT_TRUE(copy->HasActiveFlight());
    EXPECT_FLOAT_EQ(copy->GetFlightDuration(), 0.5f) << "the flight lasts as long as the find's scenario";
    EXPECT_EQ(copy->GetParentObject()->FindChild("Placeholder"), nullptr)
        << "the editor's placeholder of the flight is gone";

    // Half way the copy is between the cup and its label, off the straight line to the side the sign of
    // the amplitude gives: positive when the label lies to the left.
    const vec2 from = cup->GetWorldPosition(), to = cup->GetTargetPoint();
    Wait(0.24f);
    EXPECT_EQ(Game()->GetFoundItems(), 0);
    const vec2 mid = copy->GetWorldPosition();
    EXPECT_GT(mid.y, from.y);
    EXPECT_LT(mid.y, to.y);
    const vec2 d{to.x - from.x, to.y - from.y};
    const float side = (mid.x - from.x) * d.y - (mid.y - from.y) * d.x;
    EXPECT_GT(std::fabs(side), 1.0f) << "the way is curved";
    EXPECT_EQ(side > 0.0f, d.x < 0.0f);

    // Landing: the flight ends on the label's centre (the inventory's pivot taken into account), and only
    // then is the find counted and its copy gone.
    copy->FinishFlight();
    EXPECT_NEAR(copy->GetWorldPosition().x, CentreOf(*label).x, 0.01f);
    EXPECT_NEAR(copy->GetWorldPosition().y, CentreOf(*label).y, 0.01f);
    ASSERT_TRUE(WaitForCount(1));
    EXPECT_TRUE(cup->IsInInventory());
    EXPECT_EQ(FlyingCopy(), nullptr) << "the copy went with its scenario";
    EXPECT_TRUE(Copies(CHOEffects::kFoundItemsParent).empty());

    // The name is struck out: the strike-out plays on the label, its line over the label's centre at the
    // label's width.
    std::vector<std::shared_ptr<CScenario>> strikes = Copies(CHOEffects::kTempObjectsParent);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_TRUE(strikes[0]->IsPlaying()) << "the newly completed label plays its strike-out";
    std::shared_ptr<CPanel> line = LineOf(strikes[0]);
    ASSERT_TRUE(line);
    EXPECT_FLOAT_EQ(line->GetWidth(), label->GetWidth());
    EXPECT_NEAR(line->GetWorldPosition().x, CentreOf(*label).x, 0.01f);
    EXPECT_NEAR(line->GetWorldPosition().y, CentreOf(*label).y, 0.01f);
    Wait(0.4f);
    EXPECT_FALSE(strikes[0]->IsPlaying());
    EXPECT_FLOAT_EQ(line->GetColor().a, 1.0f) << "the line is drawn";
    EXPECT_FLOAT_EQ(label->GetColor().g, 0.0f) << "the first track coloured the label";
    EXPECT_EQ(Copies(CHOEffects::kTempObjectsParent).size(), 1u) << "the copy stays after its end";
}

TEST_F(HoEffectsTest, TheNextGameOfTheSceneWaitsForTheLastFindOfTheFirstToLand)
{
    Options options;
    options.secondGame =
        Object("Second", "CHOInstance", G(20),
               Property("HO Scene Root", G(3)) + Property("Order Number", "2") +
                   Property("HO Required Items count", "1") + Property("Built in location", "1"),
               Item("Ball", 21, "BALL", 600) + SceneTest::LogAction("OnFinished_second", G(22)));
    ASSERT_NO_FATAL_FAILURE(Load(options));
    std::shared_ptr<CHOInstance> second = Find<CHOInstance>("Scene.Second");
    ASSERT_TRUE(second);
    for (const vec2& at : {kKey1, kKey2, kCup})
        Click(at);
    ASSERT_TRUE(WaitForCount(3));
    SceneTest::EventLog().clear();
    // The last find takes off: every item is found, but the game is complete only when it lands.
    Click(vec2{400.0f, 100.0f});
    EXPECT_EQ(Game()->GetPendingFinds(), 1);
    EXPECT_TRUE(Game()->IsCompleted(true));
    EXPECT_FALSE(Game()->IsCompleted(false));
    Wait(0.2f);
    EXPECT_TRUE(Game()->IsRunning()) << "the first game plays on while its last find flies";
    EXPECT_FALSE(second->HasStarted()) << "the next game waits for the landing";
    ASSERT_TRUE(WaitForCount(4));
    EXPECT_TRUE(Game()->IsCompleted(false));
    EXPECT_FALSE(Game()->IsRunning());
    EXPECT_EQ(second->GetFoundItems(), 0) << "the landing counts on the game it belongs to";
    Wait(0.1f);
    EXPECT_TRUE(second->IsRunning());
    const std::vector<std::string>& log = SceneTest::EventLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished_first"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished_second"), 0);
}

TEST_F(HoEffectsTest, TheCurvedFlightsAmplitudeIsPositiveOnlyWhenItGoesLeft)
{
    struct Case {
        const char* name;
        vec2 start, end;
        float amplitude;
    } cases[] = {
        {"to the left", {100, 0}, {0, 0}, 25.0f},
        {"to the right", {0, 0}, {100, 0}, -25.0f},
        {"straight below", {0, 0}, {0, 100}, -25.0f},
        {"straight above", {0, 100}, {0, 0}, -25.0f},
        {"up and to the left", {30, 40}, {0, 0}, 12.5f},
        {"down and to the right", {0, 0}, {30, 40}, -12.5f},
        {"nowhere", {5, 5}, {5, 5}, -0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(CHOEffects::CurvedFlightAmplitude(c.start, c.end), c.amplitude);
    }
}

TEST_F(HoEffectsTest, WithoutTheCurveTheFindsScenarioCarriesTheCopyToItsLabel)
{
    Options options;
    options.curved = false;
    ASSERT_NO_FATAL_FAILURE(Load(options));
    Click(kCup);
    std::shared_ptr<CHOItem> copy = FlyingCopy();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->HasActiveFlight()) << "no flight starts without the curve";
    ASSERT_TRUE(WaitForCount(1));
}

TEST_F(HoEffectsTest, AGameWithoutEffectsCountsItsFindAtOnce)
{
    Options options;
    options.effectsOnCollect = false;
    ASSERT_NO_FATAL_FAILURE(Load(options));
    Click(kCup);
    EXPECT_EQ(Game()->GetFoundItems(), 1) << "counted in the frame of the pick";
    EXPECT_TRUE(Thing("Cup")->IsInInventory());
    EXPECT_EQ(FlyingCopy(), nullptr);
    EXPECT_TRUE(Copies(CHOEffects::kFoundItemsParent).empty());

    // The same find asked of the effects directly: nothing plays, so the caller finishes the find itself.
    std::shared_ptr<CHOEffects> effects = Inventory()->GetEffects();
    ASSERT_TRUE(effects);
    std::shared_ptr<CHOItem> key = Thing("Key1");
    EXPECT_FALSE(effects->PlayItemFoundEffects(key, key, "PerformOnFinishedFlightToInventory", false));
    EXPECT_TRUE(key->IsVisible()) << "a find without effects leaves the item to its caller";
}

TEST_F(HoEffectsTest, AFindsScenarioWithoutTracksCountsAtOnceAndLeavesNoCopyOnTheScene)
{
    Options options;
    options.foundTrack = false;
    ASSERT_NO_FATAL_FAILURE(Load(options));
    Click(kCup);
    EXPECT_EQ(Game()->GetFoundItems(), 1) << "nothing carries the copy, so the find counts at once";
    EXPECT_FALSE(Thing("Cup")->IsVisible());
    EXPECT_EQ(FlyingCopy(), nullptr) << "no copy of the found cup stays where it lay";
    EXPECT_TRUE(Copies(CHOEffects::kFoundItemsParent).empty());
}

TEST_F(HoEffectsTest, LabelsCompletedEarlierJumpToTheEndOfTheirStrikeOut)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    Click(kCup);
    ASSERT_TRUE(WaitForCount(1));
    // A find that leaves its name open (one key of two) renews the display: the cup's strike-out is there
    // again, already at its end, and the keys' label has none.
    Click(kKey1);
    ASSERT_TRUE(WaitForCount(2));
    std::vector<std::shared_ptr<CScenario>> strikes = Copies(CHOEffects::kTempObjectsParent);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_FALSE(strikes[0]->IsPlaying()) << "an older label does not play its strike-out again";
    ASSERT_TRUE(LineOf(strikes[0]));
    EXPECT_FLOAT_EQ(LineOf(strikes[0])->GetColor().a, 1.0f);
    EXPECT_NEAR(LineOf(strikes[0])->GetWorldPosition().x, CentreOf(*LabelOf("Cup")).x, 0.01f);

    // The second key completes its name: its label plays, the cup's jumps to the end.
    Click(kKey2);
    ASSERT_TRUE(WaitForCount(3));
    strikes = Copies(CHOEffects::kTempObjectsParent);
    ASSERT_EQ(strikes.size(), 2u);
    int playing = 0;
    for (const std::shared_ptr<CScenario>& strike : strikes) {
        std::shared_ptr<CPanel> line = LineOf(strike);
        ASSERT_TRUE(line);
        const bool overKeys = std::fabs(line->GetWorldPosition().x - CentreOf(*LabelOf("Key1")).x) < 0.01f;
        EXPECT_EQ(strike->IsPlaying(), overKeys);
        playing += strike->IsPlaying() ? 1 : 0;
    }
    EXPECT_EQ(playing, 1);
}

TEST_F(HoEffectsTest, FinishingAllEffectsLandsEveryFlyingFindAndNeverRunsInsideItself)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    std::shared_ptr<CHoEffectsProbe> probe = CastByClassDescriptor<CHoEffectsProbe>(
        map->CreateObjectByClassName("Probe", "CHoEffectsProbe", Inventory()));
    ASSERT_TRUE(probe);
    CHoEffectsProbe::s_effects = Inventory()->GetEffects();
    CHoEffectsProbe::s_game = Game();
    CHoEffectsProbe::s_pendingAfterInnerCall.clear();
    for (const char* name : {"Cup", "Key1"})
        ASSERT_TRUE(Thing(name)->ConnectTrigger(CHOItemBase::kOnFinishedFlight, probe, "FinishAgain"));
    Click(kCup);
    Click(kKey1);
    ASSERT_EQ(Game()->GetPendingFinds(), 2);
    ASSERT_EQ(Game()->GetFoundItems(), 0);

    Inventory()->GetEffects()->FinishAllEffects();
    EXPECT_EQ(Game()->GetFoundItems(), 2) << "both finds landed";
    EXPECT_EQ(Game()->GetPendingFinds(), 0);
    EXPECT_TRUE(Copies(CHOEffects::kFoundItemsParent).empty());
    EXPECT_TRUE(Copies(CHOEffects::kTempObjectsParent).empty()) << "the label copies are cleared too";
    // The call made from the first landing came back at once, with the second find still in the air.
    EXPECT_EQ(CHoEffectsProbe::s_pendingAfterInnerCall, (std::vector<int>{1, 0}));
    map->DeleteObject(probe);
}

TEST_F(HoEffectsTest, TheImageHintShowsOnTheLabelAndHidesAfterThePointerLeftForItsTime)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    std::shared_ptr<CPanel> panel = Find<CPanel>("HintPanel");
    std::shared_ptr<CPanel> back = Find<CPanel>("HintBack");
    std::shared_ptr<CLabel> cupLabel = LabelOf("Cup");
    std::shared_ptr<CLabel> keyLabel = LabelOf("Key1");
    ASSERT_TRUE(panel && back && cupLabel && keyLabel);
    EXPECT_FALSE(cupLabel->GetNoInput()) << "a label with an item to find takes the hover";
    std::shared_ptr<CHOEffects> effects = Inventory()->GetEffects();

    MoveTo(CentreOf(*cupLabel));
    ASSERT_TRUE(panel->IsVisible()) << "resting on the label shows its item's picture";
    EXPECT_TRUE(back->IsVisible());
    // The cup is twice as wide as high: the panel takes the size's width and the cup's proportions.
    EXPECT_FLOAT_EQ(panel->GetWidth(), 120.0f);
    EXPECT_FLOAT_EQ(panel->GetHeight(), 60.0f);
    EXPECT_EQ(panel->GetTextureName(), "cup.png");
    EXPECT_FLOAT_EQ(panel->GetColor().a, 0.5f);
    EXPECT_NEAR(panel->GetWorldPosition().x, Thing("Cup")->GetWorldPosition().x, 0.01f);
    EXPECT_FLOAT_EQ(back->GetWidth(), cupLabel->GetWidth());
    EXPECT_NEAR(back->GetWorldPosition().x, CentreOf(*cupLabel).x, 0.01f);

    // Leaving starts the countdown; the hint stays up for "Image Hint Show Time".
    MoveTo(vec2{900.0f, 400.0f});
    EXPECT_FALSE(back->IsVisible());
    EXPECT_FLOAT_EQ(effects->GetImageHintTimeLeft(), 1.0f - 0.016f);
    Wait(0.5f);
    EXPECT_TRUE(panel->IsVisible());
    Wait(0.6f);
    EXPECT_FALSE(panel->IsVisible()) << "the countdown hid the hint";
    EXPECT_FLOAT_EQ(effects->GetImageHintTimeLeft(), 0.0f);

    // Entering another label during a countdown shows that one at once and ends the countdown.
    MoveTo(CentreOf(*cupLabel));
    MoveTo(vec2{900.0f, 400.0f});
    ASSERT_GT(effects->GetImageHintTimeLeft(), 0.0f);
    MoveTo(CentreOf(*keyLabel));
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_FLOAT_EQ(panel->GetHeight(), 80.0f) << "a key as high as wide takes the size's height";
    EXPECT_FLOAT_EQ(effects->GetImageHintTimeLeft(), 0.0f);
    Wait(1.5f);
    EXPECT_TRUE(panel->IsVisible()) << "no countdown while the pointer rests on the label";

    // A label whose items are all found takes no hover.
    Click(kCup);
    ASSERT_TRUE(WaitForCount(1));
    EXPECT_TRUE(LabelOf("Cup")->GetNoInput());
}

// ---- frog elements -------------------------------------------------------------------------------------

// A frog game of three elements of 100 x 100 in a labels area of 600 x 100: the shell of two icons (its
// items at (100, 100) and (200, 100)), the star and the moon of one icon each (at (300, 100) and
// (400, 100)); each element has its completed picture; no scenarios, so completions fade.
std::string FrogHall()
{
    auto frog = [](const std::string& name, int id, int x, int icon) {
        return Object(name, "CFrogItem", G(id), Box(x, 100) + Property("Frog element image", G(icon)));
    };
    auto element = [](const std::string& name, int id, int x, const std::string& icons) {
        return Object(name, "CFrogElement", G(id),
                      Box(x, 900, 100, 100) + Property("Completed image", G(id + 9)),
                      icons + Object("Completed", "CPanel", G(id + 9), ""));
    };
    const std::string elements =
        element("Shell", 80, 100,
                Object("Left", "CPanel", G(81), "") + Object("Right", "CPanel", G(82), "")) +
        element("Star", 100, 300, Object("Tip", "CPanel", G(101), "")) +
        element("Moon", 120, 500, Object("Horn", "CPanel", G(121), ""));
    const std::string game =
        Object("Game", "CHOInstance", G(10),
               Property("HO Scene Root", G(3)) + Property("FROG Instance", "1") +
                   Property("HO Required Items count", "100") + Property("Built in location", "1"),
               frog("ShellLeft", 11, 100, 81) + frog("ShellRight", 12, 200, 82) +
                   frog("StarTip", 13, 300, 101) + frog("MoonHorn", 14, 400, 121));
    const std::string backdrop = Object("Backdrop", "CPanel", G(2), Box(512, 384, 1024, 768));
    const std::string area =
        Object("Area", "CPanel", G(31),
               Property("Position", "100:0") + Property("Width", "600") + Property("Height", "100"));
    const std::string inventory =
        Object("Inventory", "CHOInventory", G(30),
               Property("Frog Inventory", "1") + Property("ShowVisualsOnHoItemFound", "0") +
                   Property("Position", "0:600") + Property("Width", "800") + Property("Height", "100") +
                   Property("Labels area", G(31)) + Property("Item name spacing", "0.5") +
                   Property("Use old logic", "1") + Property("Advanced mode.Click count to punish", "0"),
               area + elements);
    return Map(Object("Hall", "CHierarchyRoot", G(1), "",
                      Object("Scene", "CPanel", G(3), "", backdrop + game) + inventory +
                          Object("HUD", "CHUD", G(60), "")));
}

TEST_F(HoEffectsTest, FrogElementsStandInACentredRowAndACompletedOneCountsItsFindWhenItHasFadedIn)
{
    map = SceneTest::LoadMapXml(FrogHall());
    ASSERT_TRUE(map);
    map->Activate();
    map->CreateGraphics();
    Frame();
    Frame();
    ASSERT_TRUE(Game() && Game()->IsRunning());
    ASSERT_EQ(Game()->GetRealItemsToFind(), 4);
    std::shared_ptr<CHierarchyObject2D> area = Find<CHierarchyObject2D>("Inventory.Area");
    ASSERT_TRUE(area);
    // free = (600 - 300) / 3 = 100 beats 100 x 0.5, so the gap is 100 and the row starts at 50.
    const char* names[] = {"Shell", "Star", "Moon"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        std::shared_ptr<CFrogElement> element = Find<CFrogElement>(std::string("Inventory.Area.") + names[i]);
        ASSERT_TRUE(element) << "the element stands in the labels area";
        EXPECT_FLOAT_EQ(element->GetPosition().x, 100.0f + 200.0f * float(i));
        EXPECT_FLOAT_EQ(element->GetPosition().y, 50.0f);
        EXPECT_FALSE(element->m_CompletedImage.Lock()->IsVisible());
    }
    std::shared_ptr<CPanel> star = Find<CPanel>("Inventory.Area.Star.Completed");
    std::shared_ptr<CPanel> moon = Find<CPanel>("Inventory.Area.Moon.Completed");
    ASSERT_TRUE(star && moon);

    // The star's one icon completes it: its picture fades in over 1.5 s, and only then is the find counted.
    Click({300.0f, 100.0f});
    EXPECT_TRUE(star->IsVisible());
    EXPECT_EQ(Game()->GetFoundItems(), 0);
    Wait(1.0f);
    EXPECT_EQ(Game()->GetFoundItems(), 0) << "the fade is still running";
    EXPECT_LT(star->GetColor().a, 1.0f);
    Wait(0.8f);
    EXPECT_EQ(Game()->GetFoundItems(), 1);

    // The moon completes the same way; the star, shown again at once, does not count a second time.
    Click({400.0f, 100.0f});
    Wait(1.8f);
    EXPECT_EQ(Game()->GetFoundItems(), 2);
    EXPECT_TRUE(star->IsVisible() && moon->IsVisible());

    // Half the shell leaves it open: no scenario plays on the icon, so the find counts at once.
    Click({100.0f, 100.0f});
    EXPECT_EQ(Game()->GetFoundItems(), 3);
    EXPECT_FALSE(Find<CPanel>("Inventory.Area.Shell.Completed")->IsVisible());
    Wait(0.5f);
    EXPECT_EQ(Game()->GetFoundItems(), 3);
}

} // namespace HoEffectsTest
