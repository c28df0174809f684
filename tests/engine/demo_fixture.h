// The demo game played through the real shell for the tests of its locations: a fresh player's folder, the
// first name given, and the lookups and moves a player makes in the garden, the shed and the HUD (picking
// items up, using them from the bar, the padlock on the toolbox and the toolbox's zoom, restarting the game),
// and the saved stages of the story that a test starts from instead of playing the way there.
#pragma once

#include "demo_story.h"
#include "file_events.h"

#include "audio/song.h"
#include "core/guid.h"
#include "core/zull.h"
#include "game/diary/achievement.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hud/hint_data.h"
#include "game/hud/hint_system.h"
#include "game/hud/ho_switcher.h"
#include "game/hud/hud.h"
#include "game/hud/switchers.h"
#include "game/hud/tutorial.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/items/inventory.h"
#include "game/items/inventory_slot.h"
#include "game/items/item.h"
#include "game/items/item_box.h"
#include "game/items/item_v2_owner.h"
#include "game/items/new_object_panel.h"
#include "game/scene/active_element.h"
#include "game/scene/comment.h"
#include "game/scene/location.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "minigames/beams/lantern_minigame.h"
#include "minigames/framework/base_minigame.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_types.h"
#include "platform/win32/win32_window.h"
#include "project/achievements.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "project/save.h"
#include "support/offscreen_video.h"
#include "support/test_game_services.h"
#include "support/test_support.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace DemoTest {

using namespace Tovik;

// The text key of the failure's box on top.
inline std::string FailureBoxText(CProject& project)
{
    std::shared_ptr<CHierarchy> map = project.GetActiveMap();
    HierarchyObjectPtr box = map ? map->GetTopDialog() : nullptr;
    auto label = box ? CastByClassDescriptor<CLabel>(box->FindChild("Text")) : nullptr;
    return label ? label->GetText() : std::string();
}

// The files of the player's save slots under the per-user folder.
inline int SaveSlotFiles(const std::filesystem::path& folder)
{
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename().string().rfind("Save", 0) == 0)
            ++count;
    return count;
}

struct DemoFixture : ::testing::Test, TovikTest::DemoPlayer {
    TovikTest::TempDir userData;
    // The player's files go to a fresh per-user folder, so every test starts as a first run.
    TovikTest::ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME", std::string(userData.Path())};
    TovikTest::OffscreenVideo video;

    void SetUp() override
    {
        D3D9::ResetControls();
        if (!D3D9::IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        Make();
        ASSERT_NO_FATAL_FAILURE(Launch());
        ASSERT_NO_FATAL_FAILURE(EnterTheFirstName("Mira"));
        Play(1.0);
    }
    void TearDown() override { Close(); }
    void Restart()
    {
        ASSERT_TRUE(Quit());
        Close();
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    }
    // A new start of the game with the player's files as they are, to the menu.
    void LaunchToTheMenu()
    {
        Make();
        ASSERT_NO_FATAL_FAILURE(Launch());
        Play(2.5);
        ASSERT_EQ(CurrentNode(), "MainMenu");
    }

    // A SIGTERM to the process (a desktop's log-out, a plain kill), which ends the game as its quit does.
    void EndBySignal()
    {
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    }
    // Ends the game as a crash or a kill -9 does: the player's files stay as they are on disk at this moment,
    // whatever the shell would write on its way out; then starts it again, to the menu.
    void AbandonAndStartAgain()
    {
        TovikTest::KeepFolderThrough(userData.Path(), [this] { Close(); });
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    }
    // ---- a disk that refuses the player's files

    // The failure's box answered when it is up.
    void AnswerTheBox()
    {
        if (TopDialog() == "SaveFailed") {
            Click(512, 460); // the box's OK
            Play(0.5);
        }
    }
    // The candle put in while the disk holds the save's job (the frames go on meanwhile, as the game's do),
    // and its step's save taken: it waits on the held job.
    void PutTheCandleInWhileTheJobIsHeld()
    {
        WaitForBackgroundWork(false);
        ASSERT_NO_FATAL_FAILURE(Use(Item("Candle"), 480, 495));
        for (int frames = 0; Project()->IsStorySaveDue() && frames < 600; ++frames)
            Play(1.0 / 60);
        ASSERT_FALSE(Project()->IsStorySaveDue()) << "the candle's save is taken";
        ASSERT_TRUE(Project()->IsSaveJobRunning());
    }
    // The candle put in and the lantern lit on the failing disk: their saves fail, the end's too, and are
    // kept; then the plate's "Main menu".
    void EndTheStoryOn(FileEvents::CFailingDisk& failing)
    {
        ASSERT_NO_FATAL_FAILURE(Use(Item("Candle"), 480, 495));
        // The candle's save fails first, and is told.
        Play(CSave::kProgressDelay + 1.0);
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        ASSERT_NO_FATAL_FAILURE(Use(Item("Matches"), 480, 445));
        Play(6.5);
        ASSERT_TRUE(Earned("LanternLit"));
        EXPECT_GT(failing.refused, 0);
        EXPECT_TRUE(Project()->GetSave().HasKeptSave());
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        ASSERT_NO_FATAL_FAILURE(LeaveByTheClosingPlate());
        Play(1.0);
        ASSERT_EQ(CurrentNode(), "MainMenu");
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    }
    // Room made: the next try writes what is kept.
    void MakeRoom(FileEvents::CFailingDisk& failing)
    {
        failing.failing = false;
        Play(CSave::kRetryDelay + 1.0);
        Project()->WaitForSaveJob();
        EXPECT_FALSE(Project()->GetSave().HasFailed());
        EXPECT_FALSE(Project()->GetSave().HasKeptSave());
    }

    // ---- the players' list of the main menu

    // Whether the current player has earned the achievement of that name ("DoorOpened", "LanternLit").
    bool Earned(const std::string& name) const
    {
        std::shared_ptr<CProject_Achievements> node = Project()->GetAchievements();
        std::shared_ptr<CHierarchy> map = node ? node->GetAchievementMap() : nullptr;
        auto achievement = CastByClassDescriptor<CAchievement>(
            map ? map->FindObjectByPathNoCase("Container." + name) : nullptr);
        return achievement && achievement->IsCompleted();
    }
    // Opens the achievements screen from the menu's Achievements and answers whether each entry shows as
    // earned.
    std::vector<bool> AchievementsListedAsEarned()
    {
        Click(682 + 150, 500 + 40);
        Play(0.5);
        std::vector<bool> earned;
        EXPECT_EQ(TopDialog(), "AchievementsScreen");
        HierarchyObjectPtr screen = Project()->GetActiveMap()->GetTopDialog();
        if (!screen)
            return earned;
        for (int i = 0; i < 2; ++i) {
            const std::string entry = "Entry" + std::to_string(i);
            HierarchyObjectPtr panel = screen->FindChild(entry);
            auto unlocked =
                CastByClassDescriptor<CHierarchyObject2D>(panel ? panel->FindChild("Unlocked") : nullptr);
            auto locked =
                CastByClassDescriptor<CHierarchyObject2D>(panel ? panel->FindChild("Locked") : nullptr);
            EXPECT_TRUE(unlocked && locked) << entry;
            if (!unlocked || !locked)
                return earned;
            EXPECT_NE(unlocked->IsVisible(), locked->IsVisible()) << entry;
            earned.push_back(unlocked->IsVisible());
        }
        Click(392 + 120, 566 + 40);
        Play(0.5);
        EXPECT_EQ(TopDialog(), "");
        return earned;
    }
    // The name of the dialog on top of the active map's stack; empty when none is open.
    std::string TopDialog() const
    {
        std::shared_ptr<CHierarchy> map = Project()->GetActiveMap();
        HierarchyObjectPtr top = map ? map->GetTopDialog() : nullptr;
        return top ? top->GetName() : std::string();
    }
    // A new player made through the players' list of the menu, who then plays.
    void MakePlayer(const std::string& name)
    {
        Click(682 + 150, 200 + 40);
        Play(0.5);
        ASSERT_EQ(TopDialog(), "Profiles");
        Click(292 + 100, 450 + 40);
        Play(0.5);
        ASSERT_EQ(TopDialog(), "NewProfile");
        Type(name);
        Click(392 + 120, 430 + 40);
        Play(1.5);
        ASSERT_EQ(CurrentPlayer(), name);
        ASSERT_EQ(CurrentNode(), "MainMenu");
    }
    // The player of that place of the players' list, chosen with two clicks on the name (and the failure's
    // box a full disk brings up with the choice answered, when asked).
    void ChoosePlayer(int slot, bool answerTheBox = false)
    {
        Click(682 + 150, 200 + 40);
        Play(0.5);
        ASSERT_EQ(TopDialog(), "Profiles");
        Click(512, 220 + 70 * slot + 25);
        Play(0.2);
        Click(512, 220 + 70 * slot + 25);
        Play(0.5);
        if (answerTheBox) {
            ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        }
        ASSERT_EQ(TopDialog(), "");
    }
    // The menu's Start, and frames until the game goes on in the node, its fade-in over.
    void StartAt(const std::string& node)
    {
        Click(712 + 120, 300 + 40);
        for (int frames = 0; CurrentNode() == "MainMenu" && frames < 200; ++frames)
            Play(1.0 / 60);
        ASSERT_EQ(CurrentNode(), node);
        Play(1.0);
    }

    // Frames until the node is the current one, then the given time for its fade-in to settle.
    void WaitFor(const std::string& node, double settle = 0.5)
    {
        for (int frames = 0; CurrentNode() != node && frames < 300; ++frames)
            Play(1.0 / 60);
        ASSERT_EQ(CurrentNode(), node);
        Play(settle);
    }
    // One press of the HUD's hint button, the light bulb left of the map button.
    void PressTheHint()
    {
        Click(872 + 32, 16 + 32);
        Play(1.0 / 30);
    }
    // A puzzle beside the story is no step of it: a press of the hint leads on with the story, never through
    // the puzzle's switcher; then the hint's effect is let play out.
    void ExpectTheHintNotToLeadThrough(const std::shared_ptr<CWidget>& switcher)
    {
        std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
        ASSERT_TRUE(hints);
        PressTheHint();
        ASSERT_FALSE(hints->GetLastHint().empty());
        for (const std::shared_ptr<SHintData>& step : hints->GetLastHint()) {
            ASSERT_TRUE(step);
            EXPECT_NE(step->hierarchySwitcher, switcher);
        }
        Play(6.0);
    }
    // The pointer over the point shows the cursor and no name in the HUD's label, whatever "Cursor Context
    // Text" the switcher there holds; moved off to the bare point, the cursor is the place's again.
    void ExpectTheCursorAndNoNameUnderThePointer(int x, int y, const char* cursorName, int bareX, int bareY)
    {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        std::shared_ptr<CCursor> cursor = GetEngine()->GetCursor();
        ASSERT_TRUE(hud && cursor);
        MovePointer(bareX, bareY);
        Play(0.3);
        const std::string bareCursor = cursor->GetCurrentEntry().name;
        MovePointer(x, y);
        Play(0.3);
        EXPECT_EQ(cursor->GetCurrentEntry().name, cursorName);
        EXPECT_FALSE(hud->IsCursorContextShown());
        MovePointer(bareX, bareY);
        Play(0.3);
        EXPECT_EQ(cursor->GetCurrentEntry().name, bareCursor);
        EXPECT_FALSE(hud->IsCursorContextShown());
    }

    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        std::shared_ptr<CHierarchy> map = Project()->GetActiveMap();
        return map ? CastByClassDescriptor<T>(map->FindObjectByPathNoCase(path)) : nullptr;
    }
    // The map loaded for a location of the story, current or not.
    std::shared_ptr<CHierarchy> MapOf(const char* location) const
    {
        HierarchyObjectPtr story = Project()->FindChild("Story");
        auto node = CastByClassDescriptor<CProject_Hierarchy>(story ? story->FindChild(location) : nullptr);
        return node ? Project()->GetNodeHierarchy(node) : nullptr;
    }
    template <class T> std::shared_ptr<T> In(const char* location, const std::string& path) const
    {
        std::shared_ptr<CHierarchy> map = MapOf(location);
        return map ? CastByClassDescriptor<T>(map->FindObjectByPathNoCase(path)) : nullptr;
    }
    // An object of the garden's location, also while the player is elsewhere.
    template <class T> std::shared_ptr<T> InGarden(const std::string& name) const
    {
        return In<T>("Garden", "Garden.GardenScene.Garden." + name);
    }
    template <class T> std::shared_ptr<T> InShed(const std::string& name) const
    {
        return In<T>("Shed", "Shed.ShedScene.Shed." + name);
    }
    // An object of the HUD scene, which lies in the map of the current location (under its root, whose name
    // may differ from the location's).
    template <class T> std::shared_ptr<T> InHud(const std::string& path) const
    {
        std::shared_ptr<CHierarchy> map = Project()->GetActiveMap();
        HierarchyObjectPtr root = map ? map->GetRoot() : nullptr;
        return Find<T>((root ? root->GetName() : CurrentNode()) + ".HUDScene." + path);
    }
    // An object of the garden by its key, wherever it lies now (a zoom content moves between its home and
    // the zoom scene).
    template <class T> std::shared_ptr<T> ByGuid(const char* key) const
    {
        std::shared_ptr<CHierarchy> map = Project()->GetActiveMap();
        ZULL_GUID guid = ParseGuidText(key);
        guid.scope = map ? map->GetRoot()->GetGuidScope() : 0;
        return map ? CastByClassDescriptor<T>(map->FindObjectByGuid(&guid)) : nullptr;
    }
    std::shared_ptr<CZoomScene> ZoomScene() const { return InHud<CZoomScene>("ZoomScene"); }
    std::shared_ptr<CWidget> ZoomHolder() const { return InHud<CWidget>("ZoomScene.ZoomHolder"); }
    std::shared_ptr<CWidget> ZoomNode() const
    {
        return InHud<CWidget>("ZoomScene.ZoomHolder.ZoomContentNode");
    }
    std::shared_ptr<CWidget> PopUpNode() const
    {
        return InHud<CWidget>("ZoomScene.PopUpHolder.PopUpContentNode");
    }
    std::shared_ptr<CZoomContent> ToolboxZoom() const
    {
        return ByGuid<CZoomContent>("7002:1:1:0:0:0:0:0:0:3:10");
    }
    std::shared_ptr<CZoomContent> Note() const { return ByGuid<CZoomContent>("7002:1:1:0:0:0:0:0:0:3:20"); }
    std::shared_ptr<CActiveElement> MatchesInTheToolbox() const
    {
        return ByGuid<CActiveElement>("7002:1:1:0:0:0:0:0:0:0:232");
    }
    // ---- the padlock on the toolbox: its minigame's map and three number wheels of six digits each

    static constexpr int kPadlockCode[3] = {3, 1, 5};
    static constexpr int kWheelX[3] = {422, 512, 602};
    static constexpr int kWheelY = 440;
    // The padlocked toolbox on the bench, the way into the padlock's minigame.
    std::shared_ptr<CWidget> LockedToolbox() const { return InGarden<CWidget>("Padlock"); }
    std::shared_ptr<CBaseMinigame> PadlockGame() const
    {
        return In<CBaseMinigame>("Padlock", "Padlock.PadlockScene.Padlock");
    }
    std::shared_ptr<CWidget> WheelDigit(int wheel, int digit) const
    {
        return In<CWidget>("Padlock", "Padlock.PadlockScene.Padlock.Wheels.Wheel" +
                                          std::to_string(wheel + 1) + ".Digit" + std::to_string(digit));
    }
    // The digit the wheel shows, 0 when it shows none.
    int ShownDigit(int wheel) const
    {
        for (int digit = 1; digit <= 6; ++digit)
            if (std::shared_ptr<CWidget> face = WheelDigit(wheel, digit); face && face->IsVisible())
                return digit;
        return 0;
    }
    // From the garden: a click on the locked toolbox and the switch into the padlock's minigame.
    void EnterThePadlock()
    {
        Click(966, 584);
        for (int frames = 0; CurrentNode() != "Padlock" && frames < 200; ++frames)
            Play(1.0 / 60);
        ASSERT_EQ(CurrentNode(), "Padlock");
        Play(1.0);
    }
    // A click on the wheel, which turns it on by one digit.
    void TurnTheWheel(int wheel)
    {
        Click(kWheelX[wheel], kWheelY);
        Play(0.1);
    }
    void TurnTheWheelTo(int wheel, int digit)
    {
        for (int turns = 0; ShownDigit(wheel) != digit && turns < 6; ++turns)
            ASSERT_NO_FATAL_FAILURE(TurnTheWheel(wheel));
        ASSERT_EQ(ShownDigit(wheel), digit);
    }
    void WaitForTheGarden()
    {
        for (int frames = 0; CurrentNode() != "Garden" && frames < 300; ++frames)
            Play(1.0 / 60);
        ASSERT_EQ(CurrentNode(), "Garden");
        Play(1.0);
    }
    // ---- the lantern's brass cage: its minigame's map of three rings, each a latch to turn upright

    static constexpr int kCageRingY[3] = {190, 384, 578};
    // The cage over the lantern, the way into its minigame once the candle is won.
    std::shared_ptr<CWidget> Cage() const { return InGarden<CWidget>("Lantern.Cage"); }
    std::shared_ptr<CWidget> CageOpen() const { return InGarden<CWidget>("Lantern.CageOpen"); }
    std::shared_ptr<CItemBox> ShutHolder() const { return InGarden<CItemBox>("Lantern.ShutHolder"); }
    std::shared_ptr<CLanternMinigame> CageGame() const
    {
        return In<CLanternMinigame>("LanternCage", "Lantern_Cage.LanternCageScene.Cage");
    }
    std::shared_ptr<CLanternPart> CageRing(int ring) const
    {
        static const char* const names[3] = {"RingTop", "RingMiddle", "RingBottom"};
        return In<CLanternPart>("LanternCage",
                                std::string("Lantern_Cage.LanternCageScene.Cage.") + names[ring]);
    }
    // A click on the cage over the lantern's glass, and the fades into its minigame.
    void EnterTheCage()
    {
        Click(480, 440);
        for (int frames = 0; CurrentNode() != "LanternCage" && frames < 300; ++frames)
            Play(1.0 / 60);
        ASSERT_EQ(CurrentNode(), "LanternCage");
        Play(1.0);
    }
    // In the cage's minigame: each ring clicked, one step at a time, until its latch points up; the last one
    // opens the cage's door and the way leads back into the garden.
    void TurnTheCageRingsUpright()
    {
        for (int ring = 0; ring < 3; ++ring) {
            std::shared_ptr<CLanternPart> part = CageRing(ring);
            ASSERT_TRUE(part);
            for (int clicks = 0; clicks < 8 && part->m_CurrentPosition != 0; ++clicks) {
                Click(512, kCageRingY[ring]);
                Play(0.05);
                for (int frames = 0; part->IsTurning() && frames < 120; ++frames)
                    Play(1.0 / 60);
            }
            ASSERT_EQ(part->m_CurrentPosition, 0) << ring;
        }
        ASSERT_NO_FATAL_FAILURE(WaitForTheGarden());
    }
    void PutTheCageRight()
    {
        ASSERT_NO_FATAL_FAILURE(EnterTheCage());
        ASSERT_NO_FATAL_FAILURE(TurnTheCageRingsUpright());
        ASSERT_TRUE(CageGame()->IsFinished());
        ASSERT_FALSE(Cage()->IsVisible());
    }
    // Into the padlock's minigame, the wheels turned to the code, and back in the garden, where the toolbox,
    // free of its padlock, has opened by itself.
    void UnlockTheToolbox()
    {
        ASSERT_NO_FATAL_FAILURE(EnterThePadlock());
        for (int wheel = 0; wheel < 3; ++wheel)
            ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(wheel, kPadlockCode[wheel]));
        ASSERT_NO_FATAL_FAILURE(WaitForTheGarden());
        ASSERT_FALSE(LockedToolbox()->IsVisible());
        ASSERT_EQ(ZoomScene()->GetContent(), ToolboxZoom());
        ASSERT_FALSE(ZoomScene()->IsBusy());
    }
    // The toolbox on the bench, clicked, and its close-up grown into the middle of the screen; the first time
    // the padlock on it is opened first, after which the toolbox opens by itself.
    void OpenTheToolbox()
    {
        std::shared_ptr<CZoomScene> scene = ZoomScene();
        ASSERT_TRUE(scene && ToolboxZoom() && LockedToolbox());
        if (LockedToolbox()->IsVisible()) {
            ASSERT_NO_FATAL_FAILURE(UnlockTheToolbox());
            return;
        }
        Click(966, 584);
        Play(0.6);
        ASSERT_EQ(scene->GetContent(), ToolboxZoom());
        ASSERT_FALSE(scene->IsBusy());
    }
    // A click beside the close-up, in the top left corner (the HUD, active after a cutscene, takes no click
    // there), and its shrinking back into the toolbox.
    void CloseTheZoom()
    {
        Click(40, 40);
        Play(0.6);
        ASSERT_FALSE(ZoomScene()->IsVisibleInTree());
        ASSERT_FALSE(ZoomScene()->GetContent());
    }
    void PickUpTheMatches()
    {
        ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
        ASSERT_NO_FATAL_FAILURE(PickUpElement("Matches", MatchesInTheToolbox(), 622, 444, "ITEM_MATCHES"));
        ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    }
    std::shared_ptr<CLocation> Location() const { return Find<CLocation>("Garden.GardenScene.Garden"); }
    std::shared_ptr<CComment> Remark() const { return InHud<CComment>("HUD.HeroRemark"); }
    // The remarks of the minigames, on their plate in the minigame strip at the top.
    std::shared_ptr<CComment> MinigameRemark() const { return InHud<CComment>("MinigameRemark"); }
    // The text key the hero's remark shows (at the bottom, or in a minigame's strip), empty while both are
    // hidden.
    std::string RemarkKey() const
    {
        for (const std::shared_ptr<CComment>& remark : {MinigameRemark(), Remark()}) {
            if (!remark || !remark->IsShown())
                continue;
            std::shared_ptr<CLabel> label = remark->m_CommentTextLabel.Lock();
            return label ? label->GetText() : std::string();
        }
        return std::string();
    }
    std::shared_ptr<CItem> Item(const std::string& name) const { return InGarden<CItem>("Items." + name); }
    std::shared_ptr<CItem> Key() const { return Item("RustyKey"); }
    std::shared_ptr<CActiveElement> Door() const { return InGarden<CActiveElement>("Shed.Door"); }
    std::shared_ptr<CActiveElement> Lantern() const { return InGarden<CActiveElement>("Lantern"); }
    std::shared_ptr<CItemBox> Holder() const { return InGarden<CItemBox>("Lantern.Holder"); }
    // The slot that holds the item, null when none does.
    std::shared_ptr<CInventorySlot> SlotOf(const std::shared_ptr<CItem>& item) const
    {
        std::shared_ptr<CInventory> bar = CInventory::GetInstance();
        return bar ? bar->FindSlotOf(item) : nullptr;
    }
    std::shared_ptr<CInventorySlot> KeySlot() const { return SlotOf(Key()); }
    // A click on an item lying in the current location, the new-object window shown with its name, a click on
    // the window, and the item's flight into the bar, which has slid up for it.
    void PickUp(const std::string& itemName, const std::string& lyingName, int x, int y, const char* textKey)
    {
        PickUpElement(itemName, InGarden<CActiveElement>(lyingName), x, y, textKey);
    }
    void PickUpElement(const std::string& itemName, const std::shared_ptr<CActiveElement>& lying, int x,
                       int y, const char* textKey)
    {
        std::shared_ptr<CItem> item = Item(itemName);
        auto window = InHud<CNewObjectPanel>("NewObject");
        std::shared_ptr<CInventory> bar = CInventory::GetInstance();
        ASSERT_TRUE(item && window && bar);
        ASSERT_EQ(item->GetObjectState(), CItem::kStateInScene);
        Click(x, y);
        Play(0.6);
        EXPECT_TRUE(window->IsShown());
        EXPECT_TRUE(window->IsVisibleInTree());
        std::shared_ptr<CLabel> name = window->m_ItemNameLabel.Lock();
        ASSERT_TRUE(name);
        EXPECT_EQ(name->GetText(), textKey);
        ASSERT_TRUE(lying);
        EXPECT_FALSE(lying->IsVisibleInTree()) << "the item left its place";
        Click(512, 300);
        Play(0.3);
        EXPECT_FALSE(window->IsShown());
        EXPECT_GT(bar->GetOpenProgress(), 0.0f) << "the bar slides up for the flight";
        Play(2.0);
        EXPECT_FALSE(window->IsVisibleInTree()) << "the window has faded out";
        EXPECT_EQ(item->GetObjectState(), CItem::kStateInInventory);
        ASSERT_TRUE(SlotOf(item));
    }
    // The rusty key picked up. The first key in the bar brings up the tutorial of the hint button, which
    // takes no other click: it is answered as a player would, with a press on the button, and the ring that
    // answers fades and the button recharges before the test goes on.
    void PickUpTheKey()
    {
        ASSERT_NO_FATAL_FAILURE(PickUp("RustyKey", "KeyInTheGrass", 250, 690, "ITEM_KEY_RUSTY"));
        ASSERT_NO_FATAL_FAILURE(AnswerTheHintTutorial());
    }
    std::shared_ptr<CTutorialObject> HintTutorial() const
    {
        return InGarden<CTutorialObject>("HintTutorial");
    }
    void AnswerTheHintTutorial()
    {
        std::shared_ptr<CTutorialObject> tutorial = HintTutorial();
        if (!tutorial || !tutorial->IsShown())
            return;
        Click(904, 48);
        Play(4.0);
        ASSERT_FALSE(tutorial->IsShown());
    }
    // Brings the pointer down to the item's slot, so that the bar slides up, takes the item out of its slot
    // with a click (it then hangs on the pointer), carries it to the point and clicks there.
    void Use(const std::shared_ptr<CItem>& item, int x, int y)
    {
        std::shared_ptr<CInventorySlot> slot = SlotOf(item);
        std::shared_ptr<CInventory> bar = CInventory::GetInstance();
        ASSERT_TRUE(slot && bar);
        MovePointer(int(slot->GetWorldPosition().x), 740);
        Play(0.8);
        ASSERT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
        const vec2 at = slot->GetWorldPosition();
        Click(int(at.x), int(at.y));
        Play(0.1);
        ASSERT_EQ(bar->GetSelectedItem(), item);
        EXPECT_EQ(item->GetObjectState(), CItem::kStateInHand);
        for (int step = 1; step <= 10; ++step)
            MovePointer(int(at.x) + (x - int(at.x)) * step / 10, int(at.y) + (y - int(at.y)) * step / 10);
        EXPECT_EQ(bar->GetSelectedItem(), item) << "the item follows the pointer";
        Click(x, y);
        Play(0.5);
    }
    void UseTheKeyOn(int x, int y) { Use(Key(), x, y); }
    // From the menu of a new game: into the garden, its first moments played, the rusty key picked up and the
    // shed door opened with it.
    void OpenTheShedDoorInANewGame()
    {
        ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
        Play(6.0);
        ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
        ASSERT_NO_FATAL_FAILURE(UseTheKeyOn(400, 520));
    }
    // Through the open shed door into the shed (its fade-out and fade-in), and back out of its doorway.
    void EnterTheShed()
    {
        Click(400, 530);
        for (int frames = 0; CurrentNode() != "Shed" && frames < 200; ++frames)
            Play(1.0 / 60);
        ASSERT_EQ(CurrentNode(), "Shed");
        Play(1.0);
    }
    void LeaveTheShed()
    {
        Click(90, 400);
        for (int frames = 0; CurrentNode() != "Garden" && frames < 200; ++frames)
            Play(1.0 / 60);
        ASSERT_EQ(CurrentNode(), "Garden");
        Play(1.0);
    }
    std::shared_ptr<CZoomContent> FlowerbedZoom() const
    {
        return ByGuid<CZoomContent>("7002:1:1:0:0:0:0:0:0:7:10");
    }
    // The glowworms under the leaf, from the one on top to the one at the bottom.
    std::shared_ptr<CWidget> Glowworm(int index) const
    {
        static const char* const keys[] = {"7002:1:1:0:0:0:0:0:0:7:31", "7002:1:1:0:0:0:0:0:0:7:32",
                                           "7002:1:1:0:0:0:0:0:0:7:33"};
        return ByGuid<CWidget>(keys[index]);
    }
    // Into the shed, the empty jar picked up from the shelf into the bar, and back into the garden.
    void FetchTheJarFromTheShed()
    {
        ASSERT_NO_FATAL_FAILURE(EnterTheShed());
        ASSERT_NO_FATAL_FAILURE(
            PickUpElement("EmptyJar", InShed<CActiveElement>("JarOnTheShelf"), 300, 266, "ITEM_JAR_EMPTY"));
        ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    }
    // The flowerbed on the lawn, clicked, and its close-up grown into the middle of the screen.
    void OpenTheFlowerbed()
    {
        std::shared_ptr<CZoomScene> scene = ZoomScene();
        ASSERT_TRUE(scene && FlowerbedZoom());
        Click(660, 700);
        Play(0.6);
        ASSERT_EQ(scene->GetContent(), FlowerbedZoom());
        ASSERT_FALSE(scene->IsBusy());
    }
    std::shared_ptr<CWidget> JarHeldOpen() const { return ByGuid<CWidget>("7002:1:1:0:0:0:0:0:0:7:20"); }
    // A click on the glowworm on top of the ones under the leaf, and its flight into its slot in the jar.
    void CatchTheGlowworm(int index)
    {
        std::shared_ptr<CWidget> glowworm = Glowworm(index);
        ASSERT_TRUE(glowworm);
        ASSERT_TRUE(glowworm->IsVisibleInTree()) << "glowworm " << index << " shines";
        const vec2 at = glowworm->GetWorldPosition();
        Click(int(at.x), int(at.y));
        Play(1.5);
    }
    // In the flowerbed's close-up: the empty jar used on the bare earth, each glowworm caught from the top of
    // the heap, and the jar of glowworms that the last one gives sent into the bar.
    void CatchTheGlowworms()
    {
        ASSERT_NO_FATAL_FAILURE(HoldTheJarOpen());
        ASSERT_NO_FATAL_FAILURE(FillTheJar());
    }
    // The empty jar used on the bare earth: held open there, it starts the round.
    void HoldTheJarOpen()
    {
        ASSERT_NO_FATAL_FAILURE(Use(Item("EmptyJar"), 512, 574));
        EXPECT_EQ(Item("EmptyJar")->GetObjectState(), CItem::kStateUsedUp) << "the jar is held open";
    }
    // Whether the glowworm still shines under the leaf, not caught yet.
    bool UnderTheLeaf(int index) const
    {
        auto pickup = CastByClassDescriptor<CItemV2Owner>(Glowworm(index));
        return pickup && pickup->HasInstance() && pickup->IsVisibleInTree();
    }
    // Each glowworm still under the leaf caught into the jar held open (all three in a round just begun; the
    // rest in one that a save kept in its middle), and the jar of glowworms sent into the bar.
    void FillTheJar()
    {
        for (int i = 0; i < 3; ++i) {
            if (UnderTheLeaf(i)) {
                ASSERT_NO_FATAL_FAILURE(CatchTheGlowworm(i));
            }
        }
        std::shared_ptr<CItem> jar = Item("GlowJar");
        auto window = InHud<CNewObjectPanel>("NewObject");
        ASSERT_TRUE(jar && window);
        EXPECT_TRUE(window->IsShown()) << "the round's end gives the jar of glowworms";
        Click(512, 300);
        Play(2.5);
        ASSERT_EQ(jar->GetObjectState(), CItem::kStateInInventory);
        ASSERT_TRUE(SlotOf(jar));
    }
    // The jar of glowworms hung on the shed's hook (the shed must be current), which lights the shed.
    void HangTheJarOnTheHook()
    {
        ASSERT_NO_FATAL_FAILURE(Use(Item("GlowJar"), 640, 262));
        Play(1.0);
        auto darkness = InShed<CWidget>("Darkness");
        ASSERT_TRUE(darkness);
        ASSERT_FALSE(darkness->IsVisible()) << "the shed is lit";
    }
    // The whole way to the candle from the open shed door: the jar from the shed, the glowworms of the
    // flowerbed, the jar of glowworms on the shed's hook, the hidden-object round on the lit workbench, whose
    // reward sends the candle into the bar, and back through the shed into the garden.
    void FetchTheCandleFromTheShed()
    {
        ASSERT_NO_FATAL_FAILURE(FetchTheJarFromTheShed());
        ASSERT_NO_FATAL_FAILURE(OpenTheFlowerbed());
        ASSERT_NO_FATAL_FAILURE(CatchTheGlowworms());
        ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
        ASSERT_NO_FATAL_FAILURE(EnterTheShed());
        ASSERT_NO_FATAL_FAILURE(HangTheJarOnTheHook());
        ASSERT_NO_FATAL_FAILURE(TakeTheCandleFromTheWorkbench());
        ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    }
    // ---- the saved stages of the story, each played from the one before it

    enum class Stage {
        // From a first run's menu: into the garden, the lantern looked at (its cutscene plays once), the
        // rusty key picked up and the shed door opened with it.
        DoorOpen,
        // The padlock on the toolbox opened and the matches picked up from it.
        MatchesInTheBar,
        // The empty jar fetched from the shed.
        JarInTheBar,
        // The glowworms of the flowerbed caught into the jar.
        GlowJarInTheBar,
        // The jar of glowworms hung on the shed's hook and the candle won on the workbench.
        CandleInTheBar,
        // The lantern's brass cage put right, so that its holder takes the candle.
        CageOpen,
    };
    static const char* StageName(Stage stage)
    {
        static const char* const names[] = {"DoorOpen",        "MatchesInTheBar", "JarInTheBar",
                                            "GlowJarInTheBar", "CandleInTheBar",  "CageOpen"};
        return names[static_cast<int>(stage)];
    }
    // The game started again over the stage as the player's save keeps it (played there and saved first when
    // this build has no such stage yet), and from the menu's start button into the garden.
    void StartFrom(Stage stage)
    {
        const std::string name = StageName(stage);
        std::filesystem::path saved = SavedStoryStage(name);
        if (saved.empty()) {
            ASSERT_NO_FATAL_FAILURE(PlayTheWayTo(stage));
            ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
            ASSERT_TRUE(Quit());
            Close();
            ASSERT_NO_FATAL_FAILURE(SaveStoryStage(name, userData.Path()));
            saved = SavedStoryStage(name);
        } else {
            Close();
        }
        ASSERT_NO_FATAL_FAILURE(CopyStoryStage(saved, userData.Path()));
        Make();
        ASSERT_NO_FATAL_FAILURE(Launch());
        Play(2.5);
        ASSERT_EQ(CurrentNode(), "MainMenu");
        ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    }
    // The way to the stage from the one before it (the first from the menu), ending in the garden.
    void PlayTheWayTo(Stage stage)
    {
        switch (stage) {
        case Stage::DoorOpen:
            ASSERT_EQ(CurrentNode(), "MainMenu");
            ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
            Play(6.0);
            Click(480, 470);
            Play(6.0);
            ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
            ASSERT_NO_FATAL_FAILURE(UseTheKeyOn(400, 520));
            ASSERT_EQ(Door()->GetCurrentState(), "Open");
            return;
        case Stage::MatchesInTheBar:
            ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::DoorOpen));
            ASSERT_NO_FATAL_FAILURE(PickUpTheMatches());
            return;
        case Stage::JarInTheBar:
            ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::MatchesInTheBar));
            ASSERT_NO_FATAL_FAILURE(FetchTheJarFromTheShed());
            return;
        case Stage::GlowJarInTheBar:
            ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::JarInTheBar));
            ASSERT_NO_FATAL_FAILURE(OpenTheFlowerbed());
            ASSERT_NO_FATAL_FAILURE(CatchTheGlowworms());
            ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
            return;
        case Stage::CandleInTheBar:
            ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::GlowJarInTheBar));
            ASSERT_NO_FATAL_FAILURE(EnterTheShed());
            ASSERT_NO_FATAL_FAILURE(HangTheJarOnTheHook());
            ASSERT_NO_FATAL_FAILURE(TakeTheCandleFromTheWorkbench());
            ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
            return;
        case Stage::CageOpen:
            ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CandleInTheBar));
            ASSERT_NO_FATAL_FAILURE(PutTheCageRight());
            return;
        }
    }

    std::shared_ptr<CProject_MusicPlaylist> Playlist(const char* name) const
    {
        HierarchyObjectPtr music = Project()->FindChild("Music");
        return CastByClassDescriptor<CProject_MusicPlaylist>(music ? music->FindChild(name) : nullptr);
    }

    // ---- the hidden-object scene on the shed's workbench ----
    std::shared_ptr<CHOSwitcher> WorkbenchSwitcher() const { return InShed<CHOSwitcher>("Workbench"); }
    template <class T> std::shared_ptr<T> OnTheWorkbench(const std::string& name) const
    {
        return In<T>("Workbench", "Workbench.WorkbenchScene.Workbench." + name);
    }
    std::shared_ptr<CHOInstance> WorkbenchRound() const { return OnTheWorkbench<CHOInstance>("Bench.Round"); }
    std::shared_ptr<CHOInventory> WorkbenchList() const { return OnTheWorkbench<CHOInventory>("List"); }
    std::shared_ptr<CHOItem> Thing(const std::string& name) const
    {
        return OnTheWorkbench<CHOItem>("Bench.Round." + name);
    }
    // The things hidden on the workbench, in the order of the map.
    static const std::vector<std::string>& ThingNames()
    {
        static const std::vector<std::string> names{"Hammer",   "Spoon",   "Bell",   "Feather",
                                                    "Scissors", "Cup",     "Pencil", "Horseshoe",
                                                    "Apple",    "Glasses", "Bottle", "Button"};
        return names;
    }
    // In the lit shed: a click on the workbench, and the fades into its hidden-object scene.
    void EnterTheWorkbench()
    {
        Click(760, 455);
        for (int frames = 0; CurrentNode() != "Workbench" && frames < 200; ++frames)
            Play(1.0 / 60);
        ASSERT_EQ(CurrentNode(), "Workbench");
        Play(1.0);
    }
    // The arrow in the bottom left corner, and the fades back into the shed.
    void LeaveTheWorkbench()
    {
        Click(44, 620);
        for (int frames = 0; CurrentNode() != "Shed" && frames < 200; ++frames)
            Play(1.0 / 60);
        ASSERT_EQ(CurrentNode(), "Shed");
        Play(1.0);
    }
    // A click on a thing still lying on the workbench, which finds it.
    void FindTheThing(const std::string& name)
    {
        std::shared_ptr<CHOItem> thing = Thing(name);
        ASSERT_TRUE(thing);
        ASSERT_TRUE(thing->IsVisibleInTree()) << name << " lies on the bench";
        const vec2 at = thing->GetWorldPosition();
        Click(int(at.x), int(at.y));
        // The thing flies to its name in the list, which is then struck out.
        Play(0.7);
        ASSERT_TRUE(thing->IsFound()) << name;
    }
    // The round's reward: the window that presents the candle, clicked, and the candle's flight into the bar.
    void TakeTheCandleFromItsWindow()
    {
        Play(0.6);
        auto window = InHud<CNewObjectPanel>("NewObject");
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->IsShown()) << "the round's end gives the candle";
        Click(512, 300);
        Play(2.5);
        ASSERT_EQ(Item("Candle")->GetObjectState(), CItem::kStateInInventory);
        ASSERT_TRUE(SlotOf(Item("Candle")));
    }
    // Every thing found, and the round's reward taken.
    void FindEverythingOnTheWorkbench()
    {
        for (const std::string& name : ThingNames()) {
            if (!Thing(name)->IsFound()) {
                ASSERT_NO_FATAL_FAILURE(FindTheThing(name));
            }
        }
        ASSERT_NO_FATAL_FAILURE(TakeTheCandleFromItsWindow());
    }
    // From the lit shed: into the workbench's scene, every thing found there, and back into the shed.
    void TakeTheCandleFromTheWorkbench()
    {
        ASSERT_NO_FATAL_FAILURE(EnterTheWorkbench());
        ASSERT_NO_FATAL_FAILURE(FindEverythingOnTheWorkbench());
        ASSERT_NO_FATAL_FAILURE(LeaveTheWorkbench());
    }
};

// A fixture of the demo on a touch screen: the game's input source takes touches where the system names one.
template <class Fixture> struct OnATouchScreen : Fixture {
    using Fixture::Fixture;
    void SetUp() override
    {
        Win32::OverrideSystemMetric(Win32::METRIC_DIGITIZER,
                                    Win32::DIGITIZER_READY | Win32::DIGITIZER_INTEGRATED_TOUCH);
        Fixture::SetUp();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        Win32::ClearSystemMetricOverrides();
    }
};

} // namespace DemoTest
