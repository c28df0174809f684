// The demo's shed, its second location, played through the real application shell with real clicks: the
// way in opens only with the shed door, leads into the dark shed and its doorway back into the garden
// under the "Nav Back" cursor; the empty jar on the shelf flies into the bar; the jar of glowworms on the
// hook lights the shed and opens the workbench's hidden-object scene, whose reward flies the candle into the
// bar; the HUD's game map shows both places, the visited ones, the shed padlocked until its door is open,
// travels on a click and closes a zoom left open on the way; the dark corner answers with a sudden zoom; and
// the shed is kept as it was left across leaving the game, closing its window in the shed and a restart.
#include "demo_fixture.h"

#include "core/zull.h"
#include "game/hud/hud.h"
#include "game/hud/switchers.h"
#include "game/scene/game_map.h"
#include "game/scene/game_map_location.h"
#include "game/scene/sudden_zoom.h"
#include "input/cursor.h"
#include "platform/win32/win32_window.h"
#include "scenario/base_scene_2d.h"

using namespace Tovik;

namespace {

using DemoShedTest = DemoTest::DemoFixture;

// The door is opened with the rusty key, as in the garden's own tests.
void OpenTheShedDoor(DemoShedTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.PickUpTheKey());
    ASSERT_NO_FATAL_FAILURE(test.UseTheKeyOn(400, 520));
    ASSERT_EQ(test.Door()->GetCurrentState(), "Open");
}

TEST_F(DemoShedTest, TheOpenDoorLeadsIntoTheDarkShedAndItsDoorwayBackUnderTheNavBackCursor)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    auto doorway = InGarden<CLocationSwitcher>("Shed.Doorway");
    ASSERT_TRUE(doorway);
    // While the door is shut there is no way in: a click on it only says that it is locked.
    EXPECT_FALSE(doorway->IsVisibleInTree());
    Click(400, 530);
    Play(1.0);
    EXPECT_EQ(CurrentNode(), "Garden");
    EXPECT_EQ(RemarkKey(), "GARDEN_SHED_LOCKED");

    ASSERT_NO_FATAL_FAILURE(OpenTheShedDoor(*this));
    EXPECT_TRUE(doorway->IsVisibleInTree()) << "the open door shows the way in";
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud);
    std::shared_ptr<CLabel> context = hud->m_CursorContextLabel.Lock();
    ASSERT_TRUE(context);
    std::shared_ptr<CCursor> cursor = GetEngine()->GetCursor();
    ASSERT_TRUE(cursor);
    MovePointer(400, 540);
    Play(0.3);
    EXPECT_EQ(context->GetText(), "GARDEN_SHED_ENTER");
    EXPECT_EQ(cursor->GetCurrentEntry().name, "Nav Forward") << "the way in points in";
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());

    // The shed: dark, with the hero's remark on the first entry, the jar on the shelf and no way yet onto the
    // workbench.
    EXPECT_EQ(Project()->GetActiveMap(), MapOf("Shed"));
    EXPECT_EQ(RemarkKey(), "SHED_WELCOME");
    auto darkness = InShed<CHierarchyObject2D>("Darkness");
    ASSERT_TRUE(darkness);
    EXPECT_TRUE(darkness->IsVisibleInTree());
    EXPECT_GT(darkness->GetColor().a, 0.0f);
    auto workbench = WorkbenchSwitcher();
    ASSERT_TRUE(workbench && InShed<CActiveElement>("JarOnTheShelf"));
    EXPECT_FALSE(workbench->IsVisibleInTree()) << "the clutter on the workbench is not seen in the dark";
    EXPECT_TRUE(InShed<CActiveElement>("JarOnTheShelf")->IsVisibleInTree());

    // Over the doorway: its text and the "Nav Back" cursor; a click leads back into the garden.
    auto back = InShed<CBackSwitcher>("Doorway");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetTarget(), Project()->FindChild("Story")->FindChild("Garden"));
    MovePointer(90, 400);
    Play(0.3);
    EXPECT_EQ(context->GetText(), "SHED_BACK");
    EXPECT_EQ(cursor->GetCurrentEntry().name, CBackSwitcher::kNavBackCursor);
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    EXPECT_EQ(Door()->GetCurrentState(), "Open");

    // A second entry does not remark on the dark again.
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    EXPECT_EQ(RemarkKey(), "");
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

// The candle is the garden's item, the reward of the workbench's round, which opens only once the jar of
// glowworms hangs on the hook: given there it is presented, flies into the bar, stays there back in the
// garden, and after a restart the shed is still lit and the workbench's scene takes no more clicks.
TEST_F(DemoShedTest, TheLitShedShowsTheCandleWhichFliesIntoTheBarAndTheShedStaysLitAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::GlowJarInTheBar));
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    // The hook answers where it is drawn on the wall: its ring, its shank and its curve.
    std::shared_ptr<CItemBox> hook = InShed<CItemBox>("Hook");
    ASSERT_TRUE(hook);
    for (float y : {222.0f, 260.0f, 296.0f})
        EXPECT_TRUE(hook->HitTest(640.0f, y)) << "at " << y;
    EXPECT_FALSE(hook->HitTest(640.0f, 340.0f)) << "below the hook the bare wall";
    ASSERT_NO_FATAL_FAILURE(HangTheJarOnTheHook());
    ASSERT_NO_FATAL_FAILURE(TakeTheCandleFromTheWorkbench());
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    std::shared_ptr<CItem> candle = Item("Candle");
    ASSERT_TRUE(candle);
    EXPECT_EQ(candle->GetObjectState(), CItem::kStateInInventory);
    EXPECT_TRUE(SlotOf(candle)) << "back in the garden the candle is in the bar";

    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    EXPECT_EQ(Item("Candle")->GetObjectState(), CItem::kStateInInventory);
    EXPECT_TRUE(SlotOf(Item("Candle")));
    EXPECT_TRUE(InGarden<CLocationSwitcher>("Shed.Doorway")->IsVisibleInTree()) << "the way in stays open";
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    ASSERT_TRUE(WorkbenchSwitcher());
    EXPECT_FALSE(WorkbenchSwitcher()->IsInteractive()) << "the round on the workbench is over";
    EXPECT_FALSE(InShed<CWidget>("Darkness")->IsVisible()) << "the shed stays lit";
    EXPECT_TRUE(InShed<CWidget>("GlowwormGlow")->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

std::shared_ptr<CGameMap> GameMap(const DemoShedTest& test)
{
    return test.InHud<CGameMap>("GameMap");
}

std::shared_ptr<CGameMapLocation> OnTheMap(const DemoShedTest& test, const std::string& place)
{
    return test.InHud<CGameMapLocation>("GameMap.Sheet." + place);
}

// The map button in the top right corner, and the map's fade in or out.
void ClickTheMapButton(DemoShedTest& test)
{
    test.Click(976, 48);
    test.Play(0.6);
}

// The HUD's map shows both places: the garden visited and marked as the current place, the shed padlocked
// until its door is open, then open but grey until visited; a click on a visited place travels there, and a
// zoom left open in the garden is left by the map button and closed on the way, its contents given back.
// What was visited is kept across leaving the game and a restart.
TEST_F(DemoShedTest, TheMapShowsBothPlacesKeepsTheShedLockedUntilTheDoorIsOpenAndTravelsOnAClick)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    std::shared_ptr<CGameMap> map = GameMap(*this);
    auto garden = OnTheMap(*this, "Garden");
    auto shed = OnTheMap(*this, "Shed");
    auto sheet = InHud<CWidget>("GameMap.Sheet");
    ASSERT_TRUE(map && garden && shed && sheet);
    EXPECT_FALSE(map->IsShown());
    EXPECT_FALSE(sheet->IsVisibleInTree());

    ASSERT_NO_FATAL_FAILURE(ClickTheMapButton(*this));
    EXPECT_TRUE(map->IsShown());
    EXPECT_TRUE(sheet->IsVisibleInTree());
    EXPECT_FLOAT_EQ(map->GetShowProgress(), 1.0f);
    EXPECT_TRUE(garden->m_Visited);
    EXPECT_TRUE(garden->IsCurrent());
    EXPECT_EQ(garden->GetTextureName(), "map_garden.png");
    EXPECT_TRUE(shed->IsVisibleInTree()) << "the shed is on the map from the start";
    EXPECT_TRUE(shed->IsLocked());
    EXPECT_FALSE(shed->m_Reachable);
    EXPECT_EQ(shed->GetTextureName(), "map_shed_locked.png");
    auto road = InHud<CGameMapConnector>("GameMap.Sheet.Road");
    ASSERT_TRUE(road);
    EXPECT_FALSE(road->IsVisible()) << "no road leads to the shut shed yet";
    // A click on the padlocked shed goes nowhere.
    Click(660, 400);
    Play(1.0);
    EXPECT_EQ(CurrentNode(), "Garden");
    ASSERT_NO_FATAL_FAILURE(ClickTheMapButton(*this));
    EXPECT_FALSE(map->IsShown());
    EXPECT_FALSE(sheet->IsVisibleInTree()) << "the hidden map takes no clicks";

    // The door opens the shed on the map too: reachable, grey until visited.
    ASSERT_NO_FATAL_FAILURE(OpenTheShedDoor(*this));
    EXPECT_FALSE(shed->IsLocked());
    EXPECT_TRUE(shed->m_Reachable);
    EXPECT_FALSE(shed->m_Visited);
    EXPECT_EQ(shed->GetTextureName(), "map_shed_grey.png");
    EXPECT_TRUE(road->IsVisible()) << "the road to the shed shows";
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    ASSERT_NO_FATAL_FAILURE(ClickTheMapButton(*this));
    map = GameMap(*this);
    ASSERT_TRUE(map && map->IsShown());
    EXPECT_TRUE(shed->m_Visited);
    EXPECT_TRUE(shed->IsCurrent());
    EXPECT_FALSE(garden->IsCurrent());
    EXPECT_EQ(shed->GetTextureName(), "map_shed.png");
    // A click on the garden travels back.
    Click(364, 400);
    for (int frames = 0; CurrentNode() != "Garden" && frames < 200; ++frames)
        Play(1.0 / 60);
    ASSERT_EQ(CurrentNode(), "Garden");
    Play(1.0);
    EXPECT_FALSE(GameMap(*this)->IsShown()) << "the map is put away on arrival";
    EXPECT_TRUE(garden->IsCurrent());

    // A zoom left open: the map button is still in reach above it, and the travel closes it.
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    Click(342, 464);
    Play(0.6);
    ASSERT_EQ(ZoomScene()->GetContent(), Note()) << "the note is open over the close-up";
    ASSERT_NO_FATAL_FAILURE(ClickTheMapButton(*this));
    ASSERT_TRUE(GameMap(*this)->IsShown());
    Click(660, 400);
    for (int frames = 0; CurrentNode() != "Shed" && frames < 200; ++frames)
        Play(1.0 / 60);
    ASSERT_EQ(CurrentNode(), "Shed");
    Play(1.0);
    EXPECT_FALSE(CZoomScene::IsAnyZoomOpen());
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    EXPECT_FALSE(ZoomScene()->IsVisibleInTree()) << "the zoom was closed on the way";
    EXPECT_EQ(ToolboxZoom()->GetParentObject(), ZoomNode()) << "and its close-up is the zoom scene's again";
    EXPECT_FALSE(Note()->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    EXPECT_TRUE(MatchesInTheToolbox()->IsVisibleInTree()) << "the matches are still in it";
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());

    // After a restart both places are still visited and the way to the shed is open.
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_NO_FATAL_FAILURE(ClickTheMapButton(*this));
    shed = OnTheMap(*this, "Shed");
    ASSERT_TRUE(shed && GameMap(*this)->IsShown());
    EXPECT_TRUE(OnTheMap(*this, "Garden")->IsCurrent());
    EXPECT_TRUE(shed->m_Visited);
    EXPECT_FALSE(shed->IsLocked());
    EXPECT_EQ(shed->GetTextureName(), "map_shed.png");
    EXPECT_TRUE(InHud<CGameMapConnector>("GameMap.Sheet.Road")->IsVisibleInTree());
    Click(660, 400);
    for (int frames = 0; CurrentNode() != "Shed" && frames < 200; ++frames)
        Play(1.0 / 60);
    ASSERT_EQ(CurrentNode(), "Shed");
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

// The dark corner, clicked, zooms the shed's view suddenly onto it while a spider lowers itself on its
// thread and climbs back; the view holds and takes no clicks meanwhile, and is given back with the hero's
// remark.
TEST_F(DemoShedTest, TheDarkCornerZoomsSuddenlyOntoASpider)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::DoorOpen));
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    Play(4.0);
    auto zoom = InShed<CSuddenZoom>("CornerZoom");
    auto spider = InShed<CHierarchyObject2D>("Spider");
    auto scene = In<CBaseScene2D>("Shed", "Shed.ShedScene");
    ASSERT_TRUE(zoom && spider && scene);
    EXPECT_FALSE(spider->IsVisibleInTree());
    const vec2 scale = scene->GetScale();
    const vec2 offset = scene->GetOffset();

    Click(270, 595);
    Play(0.5);
    EXPECT_TRUE(zoom->IsActive());
    EXPECT_FLOAT_EQ(scene->GetScale().x, 2.5f) << "the view jumps close onto the corner";
    EXPECT_TRUE(spider->IsVisibleInTree());
    EXPECT_GT(spider->GetPosition().y, 520.0f) << "the spider lowers itself";
    // While the zoom holds, a click on the doorway leads nowhere.
    Click(90, 400);
    Play(0.3);
    EXPECT_EQ(CurrentNode(), "Shed");
    Play(1.5);
    EXPECT_FALSE(zoom->IsActive());
    EXPECT_EQ(scene->GetScale(), scale) << "the view is given back";
    EXPECT_EQ(scene->GetOffset(), offset);
    EXPECT_FALSE(spider->IsVisibleInTree());
    EXPECT_EQ(RemarkKey(), "SHED_SPIDER");

    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    EXPECT_EQ(RemarkKey(), "") << "the resumed shed does not remark on the dark again";
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

// Closing the game's window while in the shed saves the story on the way out: the next start goes on in the
// shed, the jar taken from the shelf is in the bar, the way in is open and the shed is a visited place on the
// map.
TEST_F(DemoShedTest, ClosingTheWindowInTheShedKeepsTheShedAsItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::DoorOpen));
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    ASSERT_NO_FATAL_FAILURE(
        PickUpElement("EmptyJar", InShed<CActiveElement>("JarOnTheShelf"), 300, 266, "ITEM_JAR_EMPTY"));
    Tovik::Win32::PostWindowMessage(App().GetWindow(), Tovik::Win32::MSG_CLOSE, 0, 0);
    Tovik::Win32::Message message{};
    bool running = true;
    for (int turn = 0; turn < 2000 && running; ++turn) {
        running = App().RunTurn(message);
        message = Tovik::Win32::Message{};
    }
    ASSERT_FALSE(running) << "closing the window ends the game";
    Close();
    Make();
    Launch();
    Play(2.5);
    ASSERT_EQ(CurrentNode(), "MainMenu");

    // The menu's Start goes on in the shed, where the game was left.
    ASSERT_NO_FATAL_FAILURE(StartAt("Shed"));
    EXPECT_FALSE(InShed<CActiveElement>("JarOnTheShelf")->IsVisibleInTree());
    EXPECT_EQ(Item("EmptyJar")->GetObjectState(), CItem::kStateInInventory);
    EXPECT_TRUE(SlotOf(Item("EmptyJar")));
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    EXPECT_TRUE(InGarden<CLocationSwitcher>("Shed.Doorway")->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(ClickTheMapButton(*this));
    std::shared_ptr<CGameMapLocation> shed = OnTheMap(*this, "Shed");
    ASSERT_TRUE(shed);
    EXPECT_TRUE(shed->m_Visited);
    ASSERT_NO_FATAL_FAILURE(ClickTheMapButton(*this));
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

} // namespace
