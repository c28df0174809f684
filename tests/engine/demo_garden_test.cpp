// The demo's garden as a location of the game layer, played through the real application shell with real
// clicks and pointer moves: its music and ambience follow entering and leaving, the hero's welcome comes
// only on the first entry (also after a restart), the lantern and the apple tree answer the pointer with
// the HUD's label, their cursors and the hero's remarks, the lantern's cutscene is framed by the HUD's
// black bars, the grass sways, the keeper chats when clicked and then walks his path, and the cat on the
// wall belongs to the collector's edition; the rusty key in the grass is presented, flies into the inventory
// bar, is taken out of its slot, refused by the lantern and used on the shed door, which opens, and the
// door, the key and the bar come back as they were after leaving the garden and a restart; the candle,
// fetched from the shed's workbench through the open door, goes into the lantern's holder (and back into the
// hand on a click), and the matches light the lantern once the candle stands in it; the toolbox on the bench
// opens as a zoom with the matches and the keeper's note (a pop-up over the zoom), and a zoom left open is
// closed on leaving.
#include "demo_fixture.h"

#include "audio/music_manager.h"
#include "audio/scene_sounds.h"
#include "audio/sound_instance.h"
#include "core/guid.h"
#include "core/zull.h"
#include "game/hud/hud.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/hud/zoom_switcher.h"
#include "game/items/inventory.h"
#include "game/items/inventory_slot.h"
#include "game/items/item.h"
#include "game/items/item_box.h"
#include "game/items/new_object_panel.h"
#include "game/scene/active_element.h"
#include "game/scene/chat.h"
#include "game/scene/chat_panel.h"
#include "game/scene/comment.h"
#include "game/scene/graph.h"
#include "game/scene/graph_character.h"
#include "game/scene/location.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "logic/cutscene_invoker.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win32/win32_window.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/property.h"
#include "support/offscreen_video.h"
#include "support/test_game_services.h"
#include "support/test_support.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

using namespace Tovik;

namespace {

using DemoGardenTest = DemoTest::DemoFixture;

TEST_F(DemoGardenTest, TheGardensMusicAndWelcomeFollowEnteringAndLeavingAlsoAfterARestart)
{
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    ASSERT_TRUE(music);
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_TRUE(Location());
    EXPECT_EQ(music->GetPlaylist(), Playlist("GardenMusic")) << "the location's playlist plays on entering";
    ASSERT_TRUE(Remark());
    EXPECT_EQ(RemarkKey(), "GARDEN_WELCOME") << "the first entry greets";
    Play(6.0);
    EXPECT_EQ(RemarkKey(), "") << "the welcome fades after its time";
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_EQ(music->GetPlaylist(), Playlist("MenuMusic"));

    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    EXPECT_EQ(music->GetPlaylist(), Playlist("GardenMusic"));
    EXPECT_EQ(RemarkKey(), "") << "a second entry does not greet again";
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());

    // The mark of the first entry travels with the save.
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    EXPECT_EQ(RemarkKey(), "") << "the resumed garden does not greet again";
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

TEST_F(DemoGardenTest, TheLanternAndTheTreeAnswerThePointerAndTheCutsceneShowsTheBlackBars)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    auto lantern = InGarden<CActiveElement>("Lantern");
    auto tree = InGarden<CPassiveElement>("OldTree");
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(lantern && tree && hud);
    std::shared_ptr<CLabel> context = hud->m_CursorContextLabel.Lock();
    std::shared_ptr<CWidget> bars = hud->m_BlackbarsWidget.Lock();
    std::shared_ptr<CCursor> cursor = GetEngine()->GetCursor();
    ASSERT_TRUE(context && bars && cursor);
    EXPECT_EQ(lantern->GetCurrentState(), "Default");
    std::vector<std::string> states;
    lantern->GetStateNames(states);
    EXPECT_EQ(states, (std::vector<std::string>{"Default", "Cold", "Lit"}));

    // Over the lantern: its name for the label beside the pointer (which the offscreen window, never
    // under a real pointer, keeps hidden), the close-up cursor, the highlight fading in.
    MovePointer(480, 470);
    Play(0.5);
    EXPECT_TRUE(lantern->IsPointerOver());
    EXPECT_TRUE(hud->IsCursorContextShown());
    EXPECT_EQ(context->GetText(), "GARDEN_LANTERN");
    EXPECT_EQ(cursor->GetCurrentEntry().name, "Close Up");
    EXPECT_GT(lantern->GetHoverHighlight().level, 0.5f);
    // Over the empty sky the label goes.
    MovePointer(500, 100);
    Play(0.5);
    EXPECT_FALSE(lantern->IsPointerOver());
    EXPECT_FALSE(hud->IsCursorContextShown());

    // The tree: its name, and a click gives the hero's remark.
    MovePointer(200, 380);
    Play(0.3);
    EXPECT_EQ(context->GetText(), "GARDEN_TREE");
    Click(200, 380);
    Play(0.2);
    EXPECT_EQ(RemarkKey(), "GARDEN_TREE_REMARK");

    // The lantern: the hero says what it needs, and its cutscene plays between the black bars.
    auto cutscene = Find<CCutsceneInvoker>("Garden.GardenScene.LanternCutscene");
    ASSERT_TRUE(cutscene);
    EXPECT_FALSE(bars->IsVisible());
    Click(480, 470);
    Play(0.2);
    EXPECT_EQ(RemarkKey(), "GARDEN_LANTERN_COLD") << "a new remark replaces the last one";
    EXPECT_TRUE(cutscene->IsPlaying());
    EXPECT_TRUE(bars->IsVisible());
    // The inventory bar stays down while the cutscene plays, and comes up for the pointer after it.
    std::shared_ptr<CInventory> bar = CInventory::GetInstance();
    ASSERT_TRUE(bar);
    MovePointer(480, 740);
    Play(0.8);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 0.0f);
    Play(2.7);
    EXPECT_FALSE(cutscene->IsPlaying());
    EXPECT_FALSE(bars->IsVisible());
    MovePointer(500, 300);
    MovePointer(480, 740);
    Play(0.8);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);

    // The whole drawn lantern answers a click, its lower half (where the candle's holder sits) too: each
    // click after the tree's remark brings the lantern's own.
    MovePointer(500, 300);
    Play(3.0);
    const struct {
        int x, y;
    } points[] = {{480, 432}, {480, 470}, {480, 485}, {480, 505}, {480, 514}, {466, 495}, {494, 495}};
    for (const auto& at : points) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        Click(200, 380);
        Play(0.2);
        ASSERT_EQ(RemarkKey(), "GARDEN_TREE_REMARK");
        Click(at.x, at.y);
        Play(0.2);
        EXPECT_EQ(RemarkKey(), "GARDEN_LANTERN_COLD");
    }
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

TEST_F(DemoGardenTest, TheGrassSwaysTheKeeperChatsAndWalksHisPathAndTheCatIsTheCollectorsOwn)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    auto tuft = InGarden<CHierarchyObject2D>("Tuft1");
    auto keeper = InGarden<CGraphCharacter>("Keeper");
    auto gate = InGarden<CGraphNode>("Paths.Gate");
    auto bench = InGarden<CGraphNode>("Paths.Bench");
    auto cat = InGarden<CHierarchyObject2D>("CollectorsCat.Cat");
    ASSERT_TRUE(tuft && keeper && gate && bench && cat);

    const float before = tuft->GetRotation();
    Play(0.5);
    EXPECT_NE(tuft->GetRotation(), before) << "the waver turns the tuft";

    // The keeper stands at the gate. A click opens his chat; an option's answer follows, and thanking him
    // ends the chat, after which he walks along the lawn to the bench; the next chat sends him back.
    std::shared_ptr<CChatPanel> panel = CChatPanel::GetInstance();
    auto chat = InGarden<CChat>("KeeperChat");
    ASSERT_TRUE(panel && chat);
    auto talk = [&](int option, const char* answer) {
        const vec2 at = keeper->GetWorldPosition();
        Click(int(at.x), int(at.y) - 60);
        Play(1.2);
        ASSERT_EQ(panel->GetChat(), chat);
        ASSERT_TRUE(panel->GetCurrentState());
        EXPECT_EQ(panel->GetCurrentState()->GetName(), "Ask");
        EXPECT_EQ(panel->GetShownOptions().size(), 2u);
        EXPECT_FALSE(keeper->IsMoving()) << "he waits for the end of the chat";
        Click(400, 276 + 76 + 14 + 34 * option);
        Play(1.2);
        ASSERT_TRUE(panel->GetCurrentState());
        EXPECT_EQ(panel->GetCurrentState()->GetName(), answer);
        Click(400, 276 + 76 + 14);
        Play(0.8);
        EXPECT_EQ(panel->GetChat(), nullptr);
    };
    EXPECT_TRUE(keeper->IsInNode(gate));
    ASSERT_NO_FATAL_FAILURE(talk(0, "Shed"));
    Play(0.2);
    EXPECT_TRUE(keeper->IsMoving());
    Play(4.0);
    EXPECT_TRUE(keeper->IsInNode(bench));
    EXPECT_NEAR(keeper->GetWorldPosition().x, bench->GetWorldPosition().x, 0.5f);
    ASSERT_NO_FATAL_FAILURE(talk(1, "Toolbox"));
    Play(4.5);
    EXPECT_TRUE(keeper->IsInNode(gate));

    // The demo is the collector's edition, so the cat sits on the wall; a standard edition hides it.
    EXPECT_TRUE(cat->IsVisibleInTree());
    std::shared_ptr<IProperty> edition = Project()->FindProperty("is_ce", "");
    ASSERT_TRUE(edition);
    edition->SetBool(false);
    EXPECT_FALSE(cat->IsVisibleInTree());
    edition->SetBool(true);
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

TEST_F(DemoGardenTest, TheRustyKeyFliesIntoTheBarIsRefusedByTheLanternAndOpensTheShedDoor)
{
    TovikTest::ScopedEnvironmentVariable output("SDL_AUDIODRIVER", "dummy");
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    std::shared_ptr<CItem> key = Key();
    std::shared_ptr<CActiveElement> door = Door();
    std::shared_ptr<CInventory> bar = CInventory::GetInstance();
    ASSERT_TRUE(key && door && bar);
    EXPECT_EQ(door->GetCurrentState(), "Default");
    ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
    // Left alone, the bar hides itself again.
    MovePointer(600, 200);
    Play(4.0);
    EXPECT_NEAR(bar->GetOpenProgress(), 0.0f, 1e-4f);

    // The lantern takes no key: the hero says so and the key goes back to its slot.
    std::shared_ptr<CInventorySlot> slot = KeySlot();
    HierarchyObjectPtr sounds = Project()->FindChild("MechanicsSounds");
    sounds = sounds ? sounds->FindChild("Mechanics Sounds") : nullptr;
    auto wrongUse =
        CastByClassDescriptor<CMechanicsSound>(sounds ? sounds->FindChild("Item_Wrong_Use") : nullptr);
    ASSERT_TRUE(wrongUse);
    EXPECT_FALSE(wrongUse->GetLastSound());
    ASSERT_NO_FATAL_FAILURE(UseTheKeyOn(480, 470));
    EXPECT_EQ(RemarkKey(), "ITEM_WRONG_USE");
    EXPECT_TRUE(wrongUse->GetLastSound()) << "the refusal plays its sound";
    EXPECT_FALSE(bar->GetSelectedItem());
    EXPECT_EQ(key->GetObjectState(), CItem::kStateInInventory);
    Play(1.0);
    EXPECT_EQ(KeySlot(), slot);
    EXPECT_EQ(door->GetCurrentState(), "Default");

    // The shed door takes it: the key is used up and the door stands open.
    ASSERT_NO_FATAL_FAILURE(UseTheKeyOn(400, 520));
    EXPECT_EQ(door->GetCurrentState(), "Open");
    EXPECT_EQ(key->GetObjectState(), CItem::kStateUsedUp);
    EXPECT_FALSE(bar->GetSelectedItem());
    EXPECT_FALSE(KeySlot());
    Play(3.0);
    EXPECT_NEAR(bar->GetOpenProgress(), 0.0f, 1e-4f) << "the bar hides itself after the use";

    // Leaving the garden saves it; after a restart the door is still open and the key gone.
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_TRUE(Door() && Key());
    EXPECT_EQ(Door()->GetCurrentState(), "Open");
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateUsedUp);
    EXPECT_FALSE(KeySlot());
    EXPECT_FALSE(InGarden<CActiveElement>("KeyInTheGrass")->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

TEST_F(DemoGardenTest, TheKeyInTheBarStaysInTheBarAfterLeavingTheGardenAndARestart)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_TRUE(Key());
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInInventory);
    std::shared_ptr<CInventorySlot> slot = KeySlot();
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->GetItem(), Key());
    EXPECT_FALSE(InGarden<CActiveElement>("KeyInTheGrass")->IsVisibleInTree());
    EXPECT_EQ(Door()->GetCurrentState(), "Default");
    // It still opens the door.
    ASSERT_NO_FATAL_FAILURE(UseTheKeyOn(400, 520));
    EXPECT_EQ(Door()->GetCurrentState(), "Open");
    Play(3.0);
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

TEST_F(DemoGardenTest, TheCandleGoesIntoTheLanternsHolderAndTheMatchesLightIt)
{
    // The candle and the matches in the bar, the shed's door open and the lantern's cage put right.
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    std::shared_ptr<CItem> candle = Item("Candle");
    std::shared_ptr<CItem> matches = Item("Matches");
    ASSERT_TRUE(candle && matches && Holder() && Lantern());
    ASSERT_EQ(Door()->GetCurrentState(), "Open");
    ASSERT_TRUE(SlotOf(candle) && SlotOf(matches));

    // Without the candle in its holder the matches do nothing to the lantern.
    ASSERT_NO_FATAL_FAILURE(Use(matches, 480, 445));
    EXPECT_EQ(RemarkKey(), "ITEM_WRONG_USE");
    EXPECT_EQ(matches->GetObjectState(), CItem::kStateInInventory);
    EXPECT_EQ(Lantern()->GetCurrentState(), "Default");
    // The holder takes no matches either, and takes the candle, which a click gives back into the hand.
    Play(3.5);
    ASSERT_NO_FATAL_FAILURE(Use(matches, 480, 495));
    EXPECT_FALSE(Holder()->GetInsertedItem());
    EXPECT_EQ(matches->GetObjectState(), CItem::kStateInInventory);
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(Use(candle, 480, 495));
    EXPECT_EQ(Holder()->GetInsertedItem(), candle);
    EXPECT_FALSE(SlotOf(candle)) << "the candle left the bar";
    // It stands inside the lantern's glass (x 464 to 496, y 446 to 502 on the screen), clear of the frame,
    // the cage and the base: the candle fills the top 40 of its picture's 68 rows, the rest is clear.
    auto shown = CastByClassDescriptor<CWidget>(Holder()->FindChild("__Box_Display_Panel"));
    ASSERT_TRUE(shown && shown->IsVisibleInTree());
    const vec2 corner = shown->GetWorldPosition();
    EXPECT_GE(corner.x, 464.0f);
    EXPECT_LE(corner.x + shown->GetWidth(), 496.0f);
    EXPECT_GE(corner.y, 446.0f);
    EXPECT_LE(corner.y + shown->GetHeight() * 40.0f / 68.0f, 502.0f);
    std::shared_ptr<CInventory> bar = CInventory::GetInstance();
    ASSERT_TRUE(bar);
    Click(480, 495);
    Play(0.2);
    EXPECT_EQ(bar->GetSelectedItem(), candle) << "the holder gives the candle back into the hand";
    EXPECT_FALSE(Holder()->GetInsertedItem());
    Click(480, 495);
    Play(0.5);
    ASSERT_EQ(Holder()->GetInsertedItem(), candle);
    EXPECT_FALSE(bar->GetSelectedItem());

    // The holder keeps the candle over a restart, and the workbench's round and the toolbox stay done.
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_TRUE(Lantern() && Holder());
    EXPECT_EQ(Holder()->GetInsertedItem(), Item("Candle"));
    ASSERT_TRUE(WorkbenchRound());
    EXPECT_TRUE(WorkbenchRound()->IsCompleted(false)) << "the workbench's round stays over";
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    EXPECT_FALSE(MatchesInTheToolbox()->IsVisibleInTree()) << "the toolbox stays empty";
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    candle = Item("Candle");
    matches = Item("Matches");
    bar = CInventory::GetInstance();
    ASSERT_TRUE(candle && matches && bar);

    // Now the matches light the lantern, are used up, and the holder keeps the candle; used on the candle in
    // its holder they light it as on the lantern's glass (the ending's test uses the glass).
    ASSERT_NO_FATAL_FAILURE(Use(matches, 480, 495));
    EXPECT_NE(RemarkKey(), "ITEM_WRONG_USE");
    EXPECT_EQ(Lantern()->GetCurrentState(), "Lit");
    EXPECT_EQ(matches->GetObjectState(), CItem::kStateUsedUp);
    Click(480, 495);
    Play(0.3);
    EXPECT_FALSE(bar->GetSelectedItem()) << "the lit lantern keeps its candle";
    EXPECT_EQ(Holder()->GetInsertedItem(), candle);
    // The lit lantern ends the game (the ending has a test of its own); the candle stays in the holder.
    Play(6.0);
    EXPECT_EQ(Lantern()->GetCurrentState(), "Lit");
    EXPECT_EQ(Holder()->GetInsertedItem(), candle);
    ASSERT_NO_FATAL_FAILURE(LeaveByTheClosingPlate());
    EXPECT_TRUE(Quit());
}

// With a hidden cheat profile current, F2 in the garden collects every item that an item condition or a
// use-item action of the garden names (the key and the matches), and nothing else (the candle).
TEST_F(DemoGardenTest, F2OfACheatProfileCollectsTheItemsTheGardensLogicNames)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    std::shared_ptr<IProfile> cheat = profiles->CreateProfile("zoqwunt");
    ASSERT_TRUE(cheat);
    profiles->SelectProfile(cheat);
    ASSERT_TRUE(IsCheatProfileActive());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_TRUE(Key() && Item("Matches") && Item("Candle"));
    using namespace Tovik::Win32;
    constexpr WParam kF2 = 0x71;
    PostWindowMessage(App().GetWindow(), MSG_KEYDOWN, kF2, 0);
    Play(0.05);
    PostWindowMessage(App().GetWindow(), MSG_KEYUP, kF2, 0);
    Play(3.0);
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInInventory);
    EXPECT_EQ(Item("Matches")->GetObjectState(), CItem::kStateInInventory);
    EXPECT_TRUE(KeySlot());
    EXPECT_TRUE(SlotOf(Item("Matches")));
    EXPECT_EQ(Item("Candle")->GetObjectState(), CItem::kStateInScene);
    // The key in the bar brings the tutorial of the hint button, which holds back the way out until the
    // button is pressed.
    ASSERT_NO_FATAL_FAILURE(AnswerTheHintTutorial());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

// The toolbox on the bench opens as a close-up that grows out of it over several frames, taking no clicks
// until it has grown; inside, the keeper's note opens as a pop-up over the close-up and folds again on a
// click, and the matches are picked up from the toolbox; a click beside the close-up shrinks it back, and
// the close-up and the note return to the garden when it is left. After a restart the toolbox is as it was
// left: the matches are in the bar and no longer in the toolbox.
TEST_F(DemoGardenTest, TheToolboxOpensAsAZoomWithTheKeepersNoteAndTheMatches)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    std::shared_ptr<CZoomScene> scene = ZoomScene();
    std::shared_ptr<CZoomContent> toolbox = ToolboxZoom();
    std::shared_ptr<CZoomContent> note = Note();
    std::shared_ptr<CWidget> holder = ZoomHolder();
    ASSERT_TRUE(scene && toolbox && note && holder);
    EXPECT_FALSE(scene->IsVisibleInTree());
    EXPECT_FALSE(CZoomScene::IsAnyZoomOpen());
    EXPECT_EQ(toolbox->GetParentObject(), ZoomNode()) << "the scene has taken the close-up over";
    EXPECT_EQ(note->GetParentObject(), PopUpNode());

    // The padlock on the toolbox is opened first, which opens the toolbox once by itself; closed again.
    ASSERT_NO_FATAL_FAILURE(UnlockTheToolbox());
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());

    // The opening: the close-up grows from the toolbox for a third of a second and is busy meanwhile.
    Click(966, 584);
    Play(1.0 / 60);
    EXPECT_TRUE(scene->IsVisibleInTree());
    EXPECT_EQ(scene->GetContent(), toolbox);
    EXPECT_TRUE(scene->IsBusy());
    EXPECT_LT(holder->GetScale().x, 0.5f);
    EXPECT_GT(holder->GetPosition().x, 600.0f) << "it starts at the toolbox";
    Click(342, 464);
    Play(0.05);
    EXPECT_EQ(scene->GetContent(), toolbox) << "a click on the note while the close-up grows opens nothing";
    Click(960, 120);
    Play(0.05);
    EXPECT_EQ(scene->GetContent(), toolbox) << "nor does a click beside it close it";
    Play(0.5);
    EXPECT_FALSE(scene->IsBusy());
    EXPECT_FLOAT_EQ(holder->GetScale().x, 1.0f);
    EXPECT_EQ(holder->GetPosition(), (vec2{512.0f, 384.0f}));
    EXPECT_TRUE(CZoomScene::IsAnyZoomOpen());
    EXPECT_TRUE(MatchesInTheToolbox()->IsVisibleInTree());

    // The note opens over the close-up and folds on a click; the close-up stays open beneath.
    Click(342, 464);
    Play(0.6);
    EXPECT_EQ(scene->GetContent(), note);
    EXPECT_TRUE(note->IsVisibleInTree());
    EXPECT_TRUE(toolbox->IsVisibleInTree());
    std::shared_ptr<CLabel> text =
        Find<CLabel>("Garden.HUDScene.ZoomScene.PopUpHolder.PopUpContentNode.KeepersNote.Text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "NOTE_KEEPER");
    EXPECT_EQ(note->GetWorldPosition(), (vec2{312.0f, 234.0f}))
        << "the note lies in the middle of the screen";
    Click(512, 384);
    Play(0.6);
    EXPECT_EQ(scene->GetContent(), toolbox);
    EXPECT_FALSE(note->IsVisibleInTree());
    EXPECT_TRUE(toolbox->IsVisibleInTree());
    EXPECT_TRUE(ByGuid<CPopupSwitcher>("7002:1:1:0:0:0:0:0:0:3:12")->IsVisibleInTree())
        << "the note stays in the toolbox, to be read again";

    // The matches, picked up inside the close-up, fly into the bar.
    ASSERT_NO_FATAL_FAILURE(PickUpElement("Matches", MatchesInTheToolbox(), 622, 444, "ITEM_MATCHES"));
    EXPECT_EQ(scene->GetContent(), toolbox) << "the close-up stays open";

    // A click beside the close-up shrinks it back into the toolbox.
    Click(960, 120);
    Play(1.0 / 60);
    EXPECT_TRUE(scene->IsBusy());
    Play(0.6);
    EXPECT_FALSE(scene->IsVisibleInTree());
    EXPECT_FALSE(CZoomScene::IsAnyZoomOpen());
    EXPECT_FALSE(toolbox->IsVisibleInTree());

    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(2.0);
    EXPECT_EQ(Item("Matches")->GetObjectState(), CItem::kStateInInventory);
    EXPECT_TRUE(SlotOf(Item("Matches")));
    EXPECT_FALSE(ZoomScene()->IsVisibleInTree());
    // The lantern's cutscene leaves the HUD active.
    Click(480, 470);
    Play(4.0);
    ASSERT_TRUE(Find<CHUD>("Garden.HUDScene.HUD")->IsActive());
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    EXPECT_FALSE(MatchesInTheToolbox()->IsVisibleInTree()) << "the toolbox is as it was left";
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

// A close-up left open when the garden is left is closed on the way out and given back to the garden: the
// garden comes back with the zoom shut and the close-up ready to open again, also after a restart.
TEST_F(DemoGardenTest, AZoomLeftOpenIsClosedOnLeavingAndOpensAgainLater)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    Click(342, 464);
    Play(0.6);
    ASSERT_EQ(ZoomScene()->GetContent(), Note());
    // The close-up covers the garden's arrow; the arrow's own click leads out of the garden.
    std::shared_ptr<CWidget> arrow = Find<CWidget>("Garden.GardenScene.BackToMenu");
    ASSERT_TRUE(arrow);
    arrow->HandleMouseClick(CWidget::kClickLeft, nullptr);
    for (int frames = 0; CurrentNode() != "MainMenu" && frames < 300; ++frames)
        Play(1.0 / 60);
    ASSERT_EQ(CurrentNode(), "MainMenu");

    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    std::shared_ptr<CZoomScene> scene = ZoomScene();
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->IsVisibleInTree()) << "the zoom was closed on leaving";
    EXPECT_FALSE(scene->m_WasVisible);
    EXPECT_FALSE(ToolboxZoom()->IsVisibleInTree());
    EXPECT_FALSE(Note()->IsVisibleInTree());
    EXPECT_EQ(ToolboxZoom()->GetParentObject(), ZoomNode());
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    EXPECT_TRUE(MatchesInTheToolbox()->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());

    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    EXPECT_FALSE(ZoomScene()->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    Click(342, 464);
    Play(0.6);
    EXPECT_EQ(ZoomScene()->GetContent(), Note());
    Click(512, 384);
    Play(0.6);
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

} // namespace
