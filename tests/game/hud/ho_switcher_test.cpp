// The hidden-object switcher in a project of a street and a cellar, played through the project's frames and
// the engine's real input routing: its input follows the item hidden-object game of its target map (paused
// frames leave it, the interactivity question refreshes it), a missing particle effect is skipped, a click
// switches when no item is held and opens its mini hidden-object zoom in every case, and its cursor default.
#include "core/zull.h"
#include "game/game_fixture.h"
#include "game/hud/ho_switcher.h"
#include "game/hud/hud.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/items/item_ho_game.h"
#include "game/items/item_ho_inventory.h"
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

#include <memory>
#include <string>
#include <vector>

namespace HoSwitcherTest {

using namespace Tovik;
using namespace TovikTest;

std::string G(int map, int n)
{
    return Guid(94 + map, n);
}

std::string Square(int x, int y)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) + Property("Width", "80") +
           Property("Height", "80") + Property("NoFade", "1");
}

// The items room as the switchers see it: the player holds an item while the test says so.
struct SHoSwitcherHand : ISwitcherItems {
    bool held = false;
    bool IsItemInHand() override { return held; }
};

class HoSwitcherTest : public ::testing::Test {
protected:
    // The per-user data folder is the test's own, so the players found there are only those it makes.
    TempDir dataDir;
    ScopedDataHome dataHome{dataDir.Path().string()};
    TestEngine engine;
    std::shared_ptr<CProject> project;
    std::shared_ptr<ISwitcherItems> savedItems;

    // Installs a hand for the switchers; the room's own comes back after the test.
    bool& HoldItems()
    {
        auto hand = std::make_shared<SHoSwitcherHand>();
        std::shared_ptr<ISwitcherItems> previous = InstallSwitcherItems(hand);
        if (!savedItems)
            savedItems = previous;
        return hand->held;
    }
    const std::string streetNode = G(0, 2), cellarNode = G(0, 3), attic = G(0, 4);

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        CZoomScene::ResetSceneList();
        const std::string nodes =
            Object("Street", "CProject_Location", streetNode, Property("Filename", "street.zullmap")) +
            Object("Cellar", "CProject_HOGame", cellarNode, Property("Filename", "cellar.zullmap")) +
            Object("Attic", "CProject_HOGame", attic, Property("Filename", "attic.zullmap"));
        // In the street: the cellar door with a particle that is no effect and a mini zoom, loaded before
        // "FixedSwitcher" existed and with a condition that fails; the attic door, whose map holds no game,
        // saved fixed with a cursor of its own; a zoom scene for the mini zoom.
        const std::string street =
            Object("CellarDoor", "CHOSwitcher", G(1, 2),
                   Square(100, 100) + Property("Target", cellarNode) + Property("Particle", G(1, 6)) +
                       Property("Mini Ho Zoom", G(1, 5)),
                   Object("Conditions_gate", "CSceneFixedCondition", G(1, 3), Property("Value", "0"))) +
            Object("AtticDoor", "CHOSwitcher", G(1, 4),
                   Square(300, 100) + Property("Target", attic) + Property("FixedSwitcher", "1") +
                       Property("Cursor", "Puzzle")) +
            Object("MiniHO", "CZoomContent", G(1, 5),
                   Property("Visible", "0") + Property("Content Node", G(1, 1)) + Property("Shared", "1") +
                       Property("Width", "300") + Property("Height", "200")) +
            Object("Sparkle", "CPanel", G(1, 6), "") +
            Object("Zoom", "CZoomScene", G(1, 7),
                   Property("Visible", "0") + Property("Content Node", G(1, 9)),
                   Object("Holder", "CWidget", G(1, 8), Property("Visible", "0"),
                          Object("Node", "CWidget", G(1, 9), "")));
        // In the cellar: a game of one slot whose final item is the cup lying at (400, 300), its inventory
        // and the way back.
        const std::string cellar =
            Object("Cup", "CIHOSItemDef", G(2, 5), Property("Default Texture Name", "cup.png")) +
            Object("Game", "CIHOSInstance", G(2, 2),
                   Property("Items Count", "1") + Property("Final Item", G(2, 5)),
                   Object("CupPickup", "CItemV2Pickup", G(2, 6),
                          Property("Position", "400:300") + Property("Width", "80") +
                              Property("Height", "80") + Property("Pivot", "40:40") +
                              Property("Definition", G(2, 5))) +
                       SceneTest::LogAction("OnFinished_log", G(2, 7))) +
            Object("Inventory", "CIHOSInventory", G(2, 3),
                   Property("Position", "0:600") + Property("Width", "800") + Property("Height", "100")) +
            Object("Back", "CBackSwitcher", G(2, 4), Square(100, 100) + Property("Target", streetNode));
        engine.Start({{"ho.zullproject", Map(Object("Ho", "CProject", G(0, 1),
                                                    Property("StartUp Hierarchy", streetNode), nodes))},
                      {"street.zullmap", Map(Object("StreetRoot", "CHierarchyRoot", G(1, 1), "", street))},
                      {"cellar.zullmap", Map(Object("CellarRoot", "CHierarchyRoot", G(2, 1), "", cellar))},
                      {"attic.zullmap", Map(Object("AtticRoot", "CHierarchyRoot", G(3, 1), ""))}});
        project = StartTestProject(engine, "ho.zullproject");
        ASSERT_TRUE(project);
        ASSERT_EQ(Current(), "Street");
        Frames(2);
    }
    void TearDown() override
    {
        if (savedItems)
            InstallSwitcherItems(savedItems);
        if (project)
            project->Shutdown(false);
        project.reset();
        UseFixedTestProfile();
        CZoomScene::ResetSceneList();
    }
    std::string Current() const
    {
        auto node = project->GetCurrentNode();
        return node ? node->GetName() : std::string();
    }
    std::shared_ptr<CHOSwitcher> Door(const std::string& name) const
    {
        return CastByClassDescriptor<CHOSwitcher>(project->GetActiveMap()->FindObjectByPath(name));
    }
    std::shared_ptr<CIHOSInstance> CellarGame() const
    {
        for (const std::shared_ptr<CIHOSInstance>& game : CIHOSInstance::GetRegisteredGames())
            if (game->GetName() == "Game")
                return game;
        return nullptr;
    }
    void Frames(int count, double dt = 1.0 / 60)
    {
        for (int i = 0; i < count; ++i)
            project->Update(dt);
    }
    std::shared_ptr<CLowLevelInput> Low() { return GameTest::LowLevelInput(); }
    void Click(const vec2& at)
    {
        Low()->OnMouseMove(at, 0);
        Frames(1);
        Low()->OnMouseButtonDown(at, 0, 0);
        Frames(1);
        Low()->OnMouseButtonUp(at, 0, 0);
        Frames(1);
    }
    // A click, then frames until the project has consumed any switch it asked for.
    void ClickAndRun(const vec2& at)
    {
        Click(at);
        Frames(240);
    }
    std::shared_ptr<CIHOSInventory> CellarInventory() const
    {
        auto game = CellarGame();
        return game ? game->m_Inventory.Lock() : nullptr;
    }
    static bool TakesInput(const std::shared_ptr<CHOSwitcher>& door) { return !door->GetNoInput(); }
};

TEST_F(HoSwitcherTest, TheDoorTakesInputWhileItsItemGameIsNotFinishedAndPausedFramesLeaveItAsItIs)
{
    auto door = Door("CellarDoor");
    ASSERT_TRUE(door);
    ASSERT_EQ(door->GetInstances().size(), 1u) << "the item game of the cellar";
    EXPECT_EQ(door->GetInstances()[0]->GetInstance(), CellarGame());
    EXPECT_EQ(door->GetInstances()[0]->GetOrderNumber(), 0);
    EXPECT_TRUE(door->GetInstances()[0]->IsStarted()) << "from the beginning, not yet entered";
    EXPECT_TRUE(TakesInput(door));
    EXPECT_TRUE(door->IsInteractive());
    // The door to a map without a game never takes input.
    EXPECT_FALSE(TakesInput(Door("AtticDoor")));
    EXPECT_FALSE(Door("AtticDoor")->IsInteractive());

    CellarGame()->Finish();
    EXPECT_TRUE(door->GetInstances()[0]->IsFinished());
    Frames(3, 0.0);
    EXPECT_TRUE(TakesInput(door)) << "a paused frame changes nothing";
    EXPECT_FALSE(door->IsInteractive()) << "the question refreshes";
    EXPECT_FALSE(TakesInput(door));
    Frames(2);
    EXPECT_FALSE(TakesInput(door));
}

// At every difficulty, also the one that keeps the switchers' particles off, the door's input follows its
// game: a door left without input while its game runs takes input again at the next question, and the
// game finished (at that last difficulty) takes it away.
TEST_F(HoSwitcherTest, AtEveryDifficultyTheDoorsInputFollowsItsGame)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    std::shared_ptr<IProfile> profile = profiles->CreateProfile("Ann");
    ASSERT_TRUE(profile);
    ASSERT_EQ(profiles->GetCurrentProfile(), profile);
    auto door = Door("CellarDoor");
    ASSERT_TRUE(door && CellarGame());
    for (int difficulty : {0, 1, 2, CHOSwitcher::kNoParticleDifficulty}) {
        SCOPED_TRACE(difficulty);
        profile->SetDifficulty(difficulty);
        Frames(2);
        EXPECT_TRUE(TakesInput(door));
        door->SetNoInput(true);
        EXPECT_TRUE(door->IsInteractive()) << "the question refreshes";
        EXPECT_TRUE(TakesInput(door));
    }
    CellarGame()->Finish();
    EXPECT_FALSE(door->IsInteractive());
    EXPECT_FALSE(TakesInput(door));
    Frames(2);
    EXPECT_FALSE(TakesInput(door));
    profile->SetDifficulty(0);
}

TEST_F(HoSwitcherTest, TheGameIsSuspendedWhenItsLocationIsLeftResumesUnchangedAndItsEndLeadsBack)
{
    SceneTest::EventLog().clear();
    const vec2 door{140.0f, 140.0f}, back{140.0f, 140.0f}, cup{400.0f, 300.0f};
    ClickAndRun(door);
    ASSERT_EQ(Current(), "Cellar");
    auto game = CellarGame();
    ASSERT_TRUE(game && game->IsRunning());
    std::shared_ptr<CItemInvSlotsLayout> layout = CellarInventory()->GetLayout();
    ASSERT_TRUE(layout);
    EXPECT_TRUE(CellarInventory()->IsVisible());

    ClickAndRun(back);
    ASSERT_EQ(Current(), "Street");
    EXPECT_FALSE(game->IsRunning());
    EXPECT_EQ(game->GetSlotsLayout(), layout);
    EXPECT_EQ(layout->GetParentObject(), game);
    EXPECT_TRUE(SceneTest::EventLog().empty());
    EXPECT_TRUE(TakesInput(Door("CellarDoor"))) << "a suspended game is not over";

    ClickAndRun(door);
    ASSERT_EQ(Current(), "Cellar");
    EXPECT_TRUE(game->IsRunning());
    EXPECT_EQ(CellarInventory()->GetLayout(), layout) << "the same slots come back";
    ASSERT_EQ(layout->GetSlots().size(), 1u);

    // The final item flies into its slot; the game ends and its back switcher leads out, and "OnFinished"
    // fires as the cellar is left.
    ClickAndRun(cup);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Current(), "Street");
    EXPECT_EQ(SceneTest::EventLog(), (std::vector<std::string>{"OnFinished_log"}));
    Frames(2);
    EXPECT_FALSE(TakesInput(Door("CellarDoor")));
    EXPECT_EQ(layout->GetOwner(), nullptr) << "deleted with its slots at the project's update";
}

TEST_F(HoSwitcherTest, AClickSwitchesUnlessAnItemIsHeldAndOpensTheMiniZoomEitherWay)
{
    bool& itemInHand = HoldItems();
    itemInHand = true;
    auto door = Door("CellarDoor");
    auto mini = CastByClassDescriptor<CZoomContent>(project->GetActiveMap()->FindObjectByPath("MiniHO"));
    ASSERT_TRUE(door && mini);
    const vec2 at = door->GetWorldPosition() + vec2{40.0f, 40.0f};
    Click(at);
    EXPECT_FALSE(door->IsActive()) << "no switch with an item in hand";
    EXPECT_EQ(Current(), "Street");
    EXPECT_EQ(CZoomScene::GetActiveZoomContent(), mini);
    EXPECT_EQ(mini->GetOpenInfo().Source.lock(), door);

    mini->Hide();
    Frames(60);
    itemInHand = false;
    // Its failing condition is not asked.
    Click(at);
    for (int frame = 0; frame < 600 && door->IsActive(); ++frame)
        Frames(1);
    Frames(30);
    EXPECT_EQ(Current(), "Cellar");
    EXPECT_TRUE(CellarGame()->IsRunning()) << "the game starts as its map is entered";
}

TEST_F(HoSwitcherTest, TheDoorsAreNeverOnTheDiaryMapAndTakeTheCloseUpCursorUnlessSavedWithTheirOwn)
{
    EXPECT_FALSE(Door("CellarDoor")->IsOnDiaryMap());
    EXPECT_TRUE(Door("CellarDoor")->CheckSwitchConditions());
    EXPECT_EQ(Door("CellarDoor")->m_Cursor, "Close Up");
    EXPECT_TRUE(Door("CellarDoor")->IsFixedSwitcher());
    EXPECT_EQ(Door("AtticDoor")->m_Cursor, "Puzzle");
    auto placed = CastByClassDescriptor<CHOSwitcher>(project->GetActiveMap()->CreateObjectByClassName(
        "NewDoor", "CHOSwitcher", project->GetActiveMap()->GetRoot()));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->m_Cursor, "Close Up");
    EXPECT_TRUE(placed->IsFixedSwitcher());
    // A classic instance added at run time is listed; with no hidden-object scenes it counts as not started.
    auto stand = project->GetActiveMap()->CreateObjectByClassName("Stand", "CHierarchyObject",
                                                                  project->GetActiveMap()->GetRoot());
    placed->AddHoInstance(stand);
    ASSERT_EQ(placed->GetInstances().size(), 1u);
    EXPECT_FALSE(placed->GetInstances()[0]->IsStarted());
    EXPECT_FALSE(placed->IsInteractive());
}

} // namespace HoSwitcherTest
