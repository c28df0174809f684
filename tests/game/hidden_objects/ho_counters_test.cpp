// A hidden-object game's counters as a map or a save gives them: a game not yet played whose counters make it
// complete (or that asks for no item) is warned of once at load, naming the map, the game and the field, and
// does not stay open with nothing to find; a negative count of finds is taken as none, so the game still
// finishes on its last find; counts as large as an int holds are played without overflow; a game played,
// won and saved says nothing when it is loaded. The hint reads a call of a thing's "PickItem" and of the
// game's "StartHoGame" by what they would still change.
#include "ho_test_boxes.h"

#include "game/game_fixture.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hud/hud.h"
#include "game/scene/scene_fixture.h"
#include "input/low_level_input.h"
#include "logic/actions/custom_actions.h"
#include "profiles/profile_manager.h"
#include "reflection/cast.h"
#include "support/hint_probe.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace HoCountersTest {

using namespace Tovik;
using namespace TovikTest;

std::string G(int n)
{
    return Guid(139, n);
}

constexpr char kStartsSolved[] = "; the game starts solved";

// A hall: a scene root holding the game "Game" (its fields given) whose own items are a key at (100, 100)
// and a cup at (200, 100), another game when given, an inventory of the old choice and a HUD.
std::string Hall(const std::string& gameFields, const std::string& secondGame = "")
{
    const std::string items =
        Object("Key", "CHOItem", G(11), HoTest::Box(100, 100) + Property("HO Item name", "KEY")) +
        Object("Cup", "CHOItem", G(12), HoTest::Box(200, 100) + Property("HO Item name", "CUP"));
    const std::string game =
        Object("Game", "CHOInstance", G(10),
               Property("HO Scene Root", G(3)) + Property("Built in location", "1") + gameFields, items);
    const std::string scene =
        Object("Scene", "CPanel", G(3), "",
               Object("Backdrop", "CPanel", G(2), HoTest::Box(512, 384, 1024, 768)) + game + secondGame);
    const std::string inventory =
        Object("Inventory", "CHOInventory", G(30),
               Property("Position", "0:600") + Property("Width", "800") + Property("Height", "100") +
                   Property("Use old logic", "1") + Property("ShowVisualsOnHoItemFound", "0"));
    return Map(
        Object("Hall", "CHierarchyRoot", G(1), "", scene + inventory + Object("HUD", "CHUD", G(60), "")));
}

class HoCountersTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
        srand(7);
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        ASSERT_TRUE(profiles);
        profiles->SelectProfile(profiles->CreateProfile("HoCountersPlayer"));
    }
    void TearDown() override
    {
        UseFixedTestProfile();
        if (map)
            map->Shutdown();
        map.reset();
        CHUD::ResetInstance();
    }
    void Show()
    {
        ASSERT_TRUE(map);
        map->Activate();
        map->CreateGraphics();
        Frames(2);
    }
    void Load(const std::string& text)
    {
        if (map)
            map->Shutdown();
        map = SceneTest::LoadMapXml(text);
        Show();
    }
    std::shared_ptr<CHOInstance> Game(const std::string& name = "Game")
    {
        return CastByClassDescriptor<CHOInstance>(map->FindObjectByPath("Hall.Scene." + name));
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            GameTest::RunInputFrame(map, 0.016f);
    }
    void Click(const vec2& at)
    {
        std::shared_ptr<CLowLevelInput> low = GameTest::LowLevelInput();
        low->OnMouseMove(at, 0);
        Frames(1);
        low->OnMouseButtonDown(at, 0, 0);
        Frames(1);
        low->OnMouseButtonUp(at, 0, 0);
        Frames(1);
    }
    void FindBoth()
    {
        Click({100.0f, 100.0f});
        Click({200.0f, 100.0f});
    }
};

struct SCounterRow {
    const char* name;
    std::string fields;
    // The field the one warning names, and what it says.
    const char* field;
    const char* said;
};

class HoCountersRowTest : public HoCountersTest, public ::testing::WithParamInterface<SCounterRow> {};

TEST_P(HoCountersRowTest, AGameOfCountersThatMakeItCompleteBeforePlayIsWarnedOfOnceAtLoad)
{
    const SCounterRow& row = GetParam();
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Load(Hall(row.fields));
    std::shared_ptr<CHOInstance> game = Game();
    ASSERT_TRUE(game);
    const std::string named = "map '" + map->GetName() + "', 'Game': \"" + row.field + "\" ";
    EXPECT_EQ(log.count({named, row.said}), 1) << log.last();
    EXPECT_EQ(log.count({kStartsSolved}), std::string(row.said) == kStartsSolved ? 1 : 0) << log.last();
    if (std::string(row.said) == kStartsSolved) {
        EXPECT_TRUE(game->IsCompleted(false)) << "complete before any find";
        EXPECT_FALSE(game->IsRunning()) << "no game stays open with nothing to find";
        return;
    }
    // A count brought into range: the game plays its two finds to its finish.
    ASSERT_TRUE(game->IsRunning());
    FindBoth();
    EXPECT_TRUE(game->IsCompleted(false));
    EXPECT_FALSE(game->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Counters, HoCountersRowTest,
    ::testing::Values(SCounterRow{"ItemsToFindNone", Property("RealHoItemsToFound", "0"),
                                  "RealHoItemsToFound", kStartsSolved},
                      SCounterRow{"ItemsToFindBelowNone", Property("RealHoItemsToFound", "-5"),
                                  "RealHoItemsToFound", kStartsSolved},
                      SCounterRow{"ItemsToFindReachedByTheFinds",
                                  Property("RealHoItemsToFound", "2") + Property("FoundItems", "2"),
                                  "RealHoItemsToFound", kStartsSolved},
                      SCounterRow{"FindsAsManyAsAnIntHolds", Property("FoundItems", "2147483647"),
                                  "FoundItems", kStartsSolved},
                      SCounterRow{"RequiredItemsNone", Property("HO Required Items count", "0"),
                                  "HO Required Items count", kStartsSolved},
                      SCounterRow{"RequiredItemsBelowNone", Property("HO Required Items count", "-3"),
                                  "HO Required Items count", kStartsSolved},
                      SCounterRow{"FindsBelowNone", Property("FoundItems", "-4"), "FoundItems",
                                  "-4 is below 0; 0 is used"}),
    [](const ::testing::TestParamInfo<SCounterRow>& info) { return std::string(info.param.name); });

TEST_F(HoCountersTest, TheGameAsMeantAndAGameWonAndSavedSayNothing)
{
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Load(Hall(Property("HO Required Items count", "2")));
    ASSERT_TRUE(Game()->IsRunning());
    FindBoth();
    ASSERT_TRUE(Game()->IsCompleted(false));
    // The won game's counters are those of a complete one: loaded from its save they are no slip.
    map = SceneTest::CopyThroughBinary(map);
    Show();
    ASSERT_TRUE(Game());
    EXPECT_TRUE(Game()->IsCompleted(false));
    EXPECT_FALSE(Game()->IsRunning());
    EXPECT_EQ(log.count({"map '"}), 0) << log.last();
}

TEST_F(HoCountersTest, AGameAskingForAsManyItemsAsAnIntHoldsTakesEveryNameAndPlaysToItsFinish)
{
    // The newer choice sums the counts of the games before each one: the second game's share starts past
    // every name there is, so it is given none.
    const std::string second =
        Object("Second", "CHOInstance", G(20),
               Property("HO Scene Root", G(3)) + Property("Order Number", "2") +
                   Property("HO Required Items count", "2147483647") + Property("Built in location", "1"),
               Object("Shell", "CHOItem", G(21), HoTest::Box(400, 100) + Property("HO Item name", "SHELL")));
    std::string text = Hall(Property("HO Required Items count", "2147483647"), second);
    const std::string oldChoice = Property("Use old logic", "1");
    text.replace(text.find(oldChoice), oldChoice.size(), Property("Use old logic", "0"));
    Load(text);
    ASSERT_TRUE(Game()->IsRunning());
    EXPECT_EQ(Game()->GetRealItemsToFind(), 2);
    FindBoth();
    EXPECT_TRUE(Game()->IsCompleted(false));
    EXPECT_FALSE(Game()->IsRunning());
    // Given nothing to find, the second game counts as complete and is not left open.
    Frames(5);
    EXPECT_EQ(Game("Second")->GetRealItemsToFind(), 0);
    EXPECT_TRUE(Game("Second")->IsCompleted(false));
    EXPECT_FALSE(Game("Second")->IsRunning());
}

// In the hint's probe a call of a thing's "PickItem" is a step while the thing is not found and its game
// runs, and a call of the game's "StartHoGame" is none while the game runs or once it is won; the probe
// finds nothing.
TEST_F(HoCountersTest, TheHintReadsACallOfAGamesStepByWhatItWouldStillChange)
{
    Load(Hall(Property("HO Required Items count", "2")));
    ASSERT_TRUE(Game()->IsRunning());
    auto key = CastByClassDescriptor<CHOItemBase>(map->FindObjectByPath("Hall.Scene.Game.Key"));
    ASSERT_TRUE(key);
    auto call = CastByClass<CCallFunctionAction>(
        CCallFunctionAction::GetStaticClass()->CreateInstance(GetNullGuid(), "Call"));
    ASSERT_TRUE(call);
    const auto probe = [&](const HierarchyObjectPtr& object, const char* function) {
        call->m_Object = object;
        call->m_Function = function;
        return FiresAProbeHit(*call);
    };
    EXPECT_TRUE(probe(key, "PickItem"));
    EXPECT_FALSE(key->IsFound()) << "the probe finds nothing";
    EXPECT_FALSE(probe(Game(), "StartHoGame")) << "the game runs";
    FindBoth();
    ASSERT_TRUE(Game()->IsCompleted(false));
    EXPECT_FALSE(probe(key, "PickItem")) << "found";
    EXPECT_FALSE(probe(Game(), "StartHoGame")) << "won";
}

} // namespace HoCountersTest
