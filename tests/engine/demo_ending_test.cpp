// The demo's ending, played through the real shell from the saved stage with the candle in the bar and the
// lantern's cage put right: the lit
// lantern plays the closing cutscene (the fireflies come back, the keeper's thanks), which finishes the game
// for the player (the lantern's achievement, the save slot gone, the game no longer started) and shows the
// closing plate whose button leads to the menu; the menu's Start then begins a new game. The inventory bar
// stays down under the cutscene's Skip button, and the plate's title clear of the achievement's banner;
// behind the plate the garden names nothing and takes no click, and its arrow back is put away.
#include "demo_fixture.h"
#include "file_events.h"

#include "effects/particle_effect.h"
#include "game/diary/achievement.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud.h"
#include "game/items/inventory.h"
#include "logic/cutscene_invoker.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"

#include <filesystem>

namespace DemoTest {

using DemoEndingTest = DemoFixture;

TEST_F(DemoEndingTest, TheLitLanternEndsTheGameAndTheMenusStartBeginsANewOne)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    auto ending = In<CCutsceneInvoker>("Garden", "Garden.GardenScene.EndingCutscene");
    auto thanks = In<CLabel>("Garden", "Garden.GardenScene.KeepersThanks");
    auto plate = In<CWidget>("Garden", "Garden.GardenScene.EndPlate");
    auto fireflies = InGarden<CParticleEffect2D>("LanternFireflies");
    ASSERT_TRUE(ending && thanks && plate && fireflies);
    auto lit = [this] { return Earned("LanternLit"); };
    EXPECT_FALSE(lit());
    std::shared_ptr<IProfile> player = CProfileManager::GetInstance()->GetCurrentProfile();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->IsGameStarted(0));
    EXPECT_GT(SaveSlotFiles(userData.Path()), 0);

    ASSERT_NO_FATAL_FAILURE(Use(Item("Candle"), 480, 495));
    ASSERT_NO_FATAL_FAILURE(Use(Item("Matches"), 480, 445));
    ASSERT_EQ(Lantern()->GetCurrentState(), "Lit");
    // The closing cutscene: the fireflies come out and the keeper's thanks show; nothing is finished yet.
    EXPECT_TRUE(ending->IsPlaying());
    Play(2.0);
    EXPECT_TRUE(ending->IsPlaying());
    EXPECT_TRUE(fireflies->IsPlaying());
    EXPECT_GT(thanks->GetColor().a, 0.9f) << "the keeper's thanks";
    EXPECT_FALSE(plate->IsVisibleInTree());
    EXPECT_FALSE(lit());
    Play(4.0);
    // Its end finishes the game: the achievement, the slot gone, and the closing plate.
    EXPECT_FALSE(ending->IsPlaying());
    EXPECT_LT(thanks->GetColor().a, 0.1f);
    EXPECT_TRUE(lit());
    EXPECT_TRUE(plate->IsVisibleInTree());
    EXPECT_EQ(SaveSlotFiles(userData.Path()), 0) << "the finished game's slot is deleted";
    EXPECT_TRUE(fireflies->IsPlaying()) << "the fireflies stay round the lantern";
    // The HUD's buttons take no part behind the closing plate: they are put away, and a click where the
    // hint button stood gives no hint.
    for (const char* name : {"HintButton", "DiaryButton", "MapButton"}) {
        auto button = InHud<CWidget>(name);
        ASSERT_TRUE(button) << name;
        EXPECT_FALSE(button->IsVisibleInTree()) << name;
    }
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    ASSERT_TRUE(hints);
    const size_t hintsBefore = hints->GetLastHint().size();
    PressTheHint();
    Play(0.5);
    EXPECT_EQ(hints->GetLastHint().size(), hintsBefore) << "no hint behind the plate";
    EXPECT_EQ(RemarkKey(), "");
    // The lit lantern is no longer cold: its click says it burns (behind the plate no pointer reaches it).
    ASSERT_TRUE(Lantern());
    Lantern()->UseObject(nullptr);
    Play(0.2);
    EXPECT_EQ(RemarkKey(), "GARDEN_LANTERN_LIT");

    // The plate's button leads to the menu, and leaving writes no slot of the finished game.
    ASSERT_NO_FATAL_FAILURE(LeaveByTheClosingPlate());
    Play(1.0);
    EXPECT_FALSE(player->IsGameStarted(0)) << "the finished game is over for the player";
    EXPECT_EQ(SaveSlotFiles(userData.Path()), 0);

    // Start begins a new game: the key lies in the grass and the lantern is cold.
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    ASSERT_TRUE(Key() && Lantern());
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInScene);
    EXPECT_NE(Lantern()->GetCurrentState(), "Lit");
    EXPECT_TRUE(player->IsGameStarted(0));
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(lit()) << "the achievement stays the player's";
    EXPECT_TRUE(Quit());
}

// Behind the closing plate the garden is still drawn but takes no part: the pointer over the lantern, the
// tree or the shed's doorway beside the plate has the HUD name nothing, a click there gives no remark, and
// the arrow back to the menu is put away (the plate's own button leads there).
TEST_F(DemoEndingTest, BehindTheClosingPlateNothingIsNamedAndTheArrowBackIsPutAway)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    auto plate = In<CWidget>("Garden", "Garden.GardenScene.EndPlate");
    auto arrow = In<CWidget>("Garden", "Garden.GardenScene.BackToMenu");
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(plate && arrow && hud);
    EXPECT_TRUE(arrow->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(Use(Item("Candle"), 480, 495));
    ASSERT_NO_FATAL_FAILURE(Use(Item("Matches"), 480, 445));
    Play(6.5);
    ASSERT_TRUE(plate->IsVisibleInTree());
    EXPECT_FALSE(arrow->IsVisibleInTree()) << "the arrow back is put away beside the plate";
    struct Place {
        const char* what;
        int x, y;
    };
    for (const Place& place : {Place{"the lantern", 480, 470}, Place{"the tree", 150, 450},
                               Place{"the shed's doorway", 400, 520}, Place{"the arrow", 60, 710}}) {
        SCOPED_TRACE(place.what);
        MovePointer(500, 100);
        Play(0.2);
        MovePointer(place.x, place.y);
        Play(0.3);
        EXPECT_FALSE(hud->IsCursorContextShown()) << hud->m_CursorContextLabel.Lock()->GetText();
        Click(place.x, place.y);
        Play(0.3);
        EXPECT_EQ(RemarkKey(), "");
        EXPECT_EQ(CurrentNode(), "Garden");
    }
    // The plate's button still leads to the menu.
    ASSERT_NO_FATAL_FAILURE(LeaveByTheClosingPlate());
    EXPECT_TRUE(Quit());
}

// The pointer brought down to the closing cutscene's Skip button in the bottom right corner finds the
// button, not the inventory bar (which the matches just came from); the skip ends the cutscene, and the
// closing plate's title shows below the banner that announces the lantern's achievement meanwhile.
TEST_F(DemoEndingTest, TheClosingCutscenesSkipStaysClearOfTheBarAndThePlatesTitleOfTheBanner)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    auto ending = In<CCutsceneInvoker>("Garden", "Garden.GardenScene.EndingCutscene");
    auto plate = In<CWidget>("Garden", "Garden.GardenScene.EndPlate");
    auto title = In<CWidget>("Garden", "Garden.GardenScene.EndPlate.EndTitle");
    auto skip = In<CWidget>("Garden", "Garden.GardenScene.SkipButton");
    std::shared_ptr<CInventory> bar = CInventory::GetInstance();
    ASSERT_TRUE(ending && plate && title && skip && bar);
    ASSERT_NO_FATAL_FAILURE(Use(Item("Candle"), 480, 495));
    ASSERT_NO_FATAL_FAILURE(Use(Item("Matches"), 480, 445));
    ASSERT_TRUE(ending->IsPlaying());
    const vec2 at = skip->GetWorldPosition() + vec2{skip->GetWidth() / 2, skip->GetHeight() / 2};
    MovePointer(int(at.x), int(at.y));
    Play(1.0);
    EXPECT_NEAR(bar->GetOpenProgress(), 0.0f, 1e-4f) << "the bar stays down under the Skip button";
    EXPECT_TRUE(skip->IsVisibleInTree());
    Click(int(at.x), int(at.y));
    Play(0.3);
    EXPECT_FALSE(ending->IsPlaying()) << "the Skip button took the click";
    ASSERT_TRUE(plate->IsVisibleInTree());

    // The achievement's banner is up now, at the top of the screen; the plate's title lies below it.
    auto place = InHud<CWidget>("AchievementPlace");
    auto banner = InHud<CWidget>("AchievementTemplates.AchievementShow.Plate");
    ASSERT_TRUE(place && banner);
    EXPECT_GE(title->GetWorldPosition().y, place->GetWorldPosition().y + banner->GetHeight());

    // After the cutscene the bar comes up for the pointer again.
    MovePointer(500, 300);
    Play(0.5);
    MovePointer(480, 740);
    Play(1.0);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
    ASSERT_NO_FATAL_FAILURE(LeaveByTheClosingPlate());
    EXPECT_TRUE(Quit());
}

// The end of the story written as one unit: the lantern's achievement and the player files first, then the
// finished game's slot removed, all on the save's job; the end's progress file records it. Killed at each
// file event of it, the game comes back either before the end (the slot, without the achievement) or after
// it (the achievement, no slot): a start that finds the end's progress file
// beside the slot finishes the removal, and the game is no longer started. Never a step before the end with
// its achievement, nor a new game without it.
TEST_F(DemoEndingTest, AKillAtAnyFileEventOfTheEndComesBackBeforeOrAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    FileEvents::CFolderAtEachFileEvent kills(GetDurableFileLayer(), userData.Path());
    kills.TakeNow();
    SetDurableFileLayer(&kills);
    struct SLayerBack {
        ~SLayerBack() { SetDurableFileLayer(nullptr); }
    } layerBack;
    ASSERT_NO_FATAL_FAILURE(Use(Item("Candle"), 480, 495));
    ASSERT_NO_FATAL_FAILURE(Use(Item("Matches"), 480, 445));
    Play(6.5);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    kills.TakeNow();
    ASSERT_TRUE(Earned("LanternLit"));
    ASSERT_EQ(SaveSlotFiles(userData.Path()), 0) << "the finished game's slot is deleted";
    ASSERT_GE(kills.states.size(), 3u);

    int finishedAtTheStart = 0;
    for (size_t i = 0; i < kills.states.size(); ++i) {
        SCOPED_TRACE("the folder left by a kill, state " + std::to_string(i));
        Close();
        FileEvents::WriteTree(userData.Path(), kills.states[i]);
        const bool slotLeft = SaveSlotFiles(userData.Path()) > 0;
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        Play(0.5);
        Project()->WaitForSaveJob();
        const bool slot = SaveSlotFiles(userData.Path()) > 0;
        const bool earned = Earned("LanternLit");
        EXPECT_NE(slot, earned) << "before the end without its achievement, or after it with it";
        std::shared_ptr<IProfile> player = CProfileManager::GetInstance()->GetCurrentProfile();
        ASSERT_TRUE(player);
        if (slotLeft && earned) {
            EXPECT_FALSE(player->IsGameStarted(0)) << "the game the start finished is no longer started";
            ++finishedAtTheStart;
        }
    }
    EXPECT_GE(finishedAtTheStart, 1) << "the end's progress file in place beside the slot";
    EXPECT_FALSE(SaveSlotFiles(userData.Path()) > 0) << "the whole end";
}

// The candle put in while the disk holds the save's job, its step's save taken and held, then the lantern
// lit: the story's end plays and finishes without a wait for the held job nor a write on the game's thread
// (its unit goes behind the step's). Let go, the end lands whole: the achievement, the slot removed, after a
// restart too.
TEST_F(DemoEndingTest, TheEndWaitsNotForAStepsSaveStillOnItsJob)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    // (No story pack ends the holding: the held disk's pack is none of the folder's.)
    FileEvents::CHeldDisk held(GetDurableFileLayer(), userData.Path(), "none", false);
    {
        FileEvents::CLayerInUse inUse(held);
        held.HoldTheJob();
        ASSERT_NO_FATAL_FAILURE(PutTheCandleInWhileTheJobIsHeld());
        ASSERT_NO_FATAL_FAILURE(Use(Item("Matches"), 480, 445));
        Play(6.5);
        EXPECT_TRUE(Earned("LanternLit")) << "the end is played";
        EXPECT_TRUE(Project()->IsSaveJobRunning()) << "the candle's save is still held";
        EXPECT_FALSE(held.boundReached) << "the game's thread waited for the held job";
        EXPECT_EQ(held.onGameThread, 0) << "the game's thread wrote a file";
        held.LetTheJobGo();
        WaitForBackgroundWork();
        Project()->WaitForSaveJob();
    }
    Play(0.5);
    EXPECT_FALSE(Project()->GetSave().HasFailed());
    EXPECT_EQ(SaveSlotFiles(userData.Path()), 0) << "the finished game's slot is deleted";
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    EXPECT_TRUE(Earned("LanternLit")) << "after a restart";
    EXPECT_EQ(SaveSlotFiles(userData.Path()), 0) << "after a restart";
}

} // namespace DemoTest
