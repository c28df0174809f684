// The guide's small game (tests/engine/guide_game) played through the real shell on SDL's offscreen driver,
// for the save as one unit: a kill -9 at any file event of the save that follows the tower hatch opened by
// the oil can leaves the hatch's achievement earned exactly when the hatch is open after a restart; and a
// save on a disk that is full or a folder that is read-only is told once in the game's box, keeps the last
// save, and is written by a try after room is made, so that a kill then keeps the step; a save needs room
// for one new story pack at a time, not for the pack and its backup at once; a kill in the first visit of
// the shelf's round keeps what its first enter did, without its remark again, and one after a find keeps the
// find; a save held by the hand is taken only once the list of the item's use has run whole; and a minute of
// play that changes nothing the save keeps writes no file, nor does a save asked when nothing changed. A
// question the story asked of its own (the belfry's first visit, its timer's end) and left open by a kill, a
// window closed or a SIGTERM is asked again after a restart, and once answered never again; a save takes
// no number of the game's seeded random sequence; and in the loft a function of a story object called by a
// list, and a once-only custom action of one remark, are kept by a kill seconds after them, while the bar's
// own open and close called by a hover write nothing; a step taken while the loft's one-shot timer runs is
// written within its delay and kept by a kill at any file event, the timer going on after the load; a long
// flight or fade of the story holds no step's save, which keeps its end, so that a kill during it or after
// its landing comes back with it landed and what its end calls done; another movement the save was held for
// past its limit asks a save when it lands; an item on its way into the bar when a step is written comes
// back in the bar after a kill, with no flight left on the screen; and "Show" of an object already shown
// asks no save.
#include "file_events.h"
#include "guide_player.h"

#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "game/diary/achievement.h"
#include "game/hidden_objects/ho_item.h"
#include "game/items/inventory.h"
#include "game/items/inventory_slot.h"
#include "game/items/item.h"
#include "game/items/item_flight.h"
#include "game/items/item_object.h"
#include "game/scene/active_element.h"
#include "game/scene/comment.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "logic/actions/custom_actions.h"
#include "logic/actions/sound_actions.h"
#include "platform/durable_file.h"
#include "platform/platform_files.h"
#include "platform/random.h"
#include "project/achievements.h"
#include "project/project.h"
#include "project/save.h"
#include "reflection/cast.h"
#include "scenario/timer.h"
#include "support/counting_durable_layer.h"
#include "support/test_game_services.h"
#include "support/test_support.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace GuideSaveTest {

using namespace Tovik;
using namespace FileEvents;
namespace fs = std::filesystem;

// A disk with a given room left beside the player's data folder: a write that would take the folder's files
// past it fails with ENOSPC. The most room the writes took at once beyond the folder at the start is kept.
class CSmallDisk final : public CForwardingLayer {
public:
    CSmallDisk(IDurableFileLayer& real, fs::path folder, std::uintmax_t room)
        : CForwardingLayer(real), m_folder(std::move(folder)), m_start(Used()), m_size(m_start + room)
    {
    }
    bool Write(int handle, const void* data, std::size_t size) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const std::uintmax_t after = Used() + size;
            if (after > m_size) {
                ++refused;
                errno = ENOSPC;
                return false;
            }
            if (after > m_start)
                peak = std::max(peak, after - m_start);
        }
        return CForwardingLayer::Write(handle, data, size);
    }
    std::uintmax_t peak = 0;
    std::atomic<int> refused{0};

private:
    bool Before(ECall) override { return true; }
    // The bytes of every file under the folder, the temporary files of the writes under way included.
    std::uintmax_t Used() const
    {
        std::uintmax_t used = 0;
        std::error_code error;
        for (fs::recursive_directory_iterator it(m_folder, error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file(error))
                used += it->file_size(error);
        return used;
    }

    fs::path m_folder;
    std::uintmax_t m_start, m_size;
    std::mutex m_mutex;
};

// The path below the folder of its file with the name, or "" when there is none.
std::string PathOf(const FolderState& state, const std::string& name)
{
    for (const auto& [path, bytes] : state)
        if (fs::path(path).filename() == name)
            return path;
    return {};
}

class GuideSave : public GuideGame::GuidePlayer {
public:
    bool HatchOpen() const
    {
        std::shared_ptr<CActiveElement> hatch = InTower<CActiveElement>("Hatch");
        return hatch && hatch->GetCurrentState() == "Open";
    }
    std::string TopDialog() const
    {
        std::shared_ptr<CHierarchy> map = Project()->GetActiveMap();
        HierarchyObjectPtr top = map ? map->GetTopDialog() : nullptr;
        return top ? top->GetName() : std::string();
    }
    // Escape's in-game menu, its "Main menu" and the question's "Yes": back at the menu.
    void BackToTheMenuFromTheInGameMenu()
    {
        PressKey(Win32::VKEY_ESCAPE);
        Play(0.5);
        ASSERT_EQ(TopDialog(), "InGameMenu");
        ClickAndWait(512, 450, 1.0); // "Main menu"
        ASSERT_EQ(TopDialog(), "BackQuestion");
        ClickAndWait(392, 430, 2.0); // "Yes"
        ASSERT_EQ(CurrentNode(), "MainMenu");
    }
    // From the menu's Start up to the tower, with the keeper's oil can in the bar, saved (settled), or just
    // after the chat's end, whose save is still to come.
    void UpToTheTowerWithTheOilCan(bool settled = true)
    {
        ClickAndWait(512, 380); // Start
        ASSERT_EQ(CurrentNode(), "Yard");
        ClickAndWait(670, 200); // up the stairs
        ASSERT_EQ(CurrentNode(), "Tower");
        ClickAndWait(140, 460);      // the keeper
        ClickAndWait(400, 130, 1.0); // "I will help."
        ClickAndWait(512, 300, 2.0); // the new-item window
        if (!settled)
            Play(kSoon); // the new item's save is written: the chat's end asks the next
        Click(400, 130); // "Goodbye."
        Play(settled ? 1.0 + kSoon : 0.2);
        ASSERT_EQ(InTower<CItem>("Items.OilCan")->GetObjectState(), CItem::kStateInInventory);
    }
    // A restart over the folder as it is (the game closed first), then Start, which goes on in the tower.
    void RestartInTheTower(const FolderState* folder)
    {
        Close();
        if (folder)
            WriteTree(userData.Path(), *folder);
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        ClickAndWait(512, 380);
        ASSERT_EQ(CurrentNode(), "Tower");
    }
    // The text key the hero's remark shows, empty while it is hidden.
    std::string RemarkKey() const
    {
        std::vector<HierarchyObjectPtr> all;
        if (std::shared_ptr<CHierarchy> map = Project()->GetActiveMap())
            map->CollectObjects(all);
        for (const HierarchyObjectPtr& object : all)
            if (auto remark =
                    object->GetName() == "HeroRemark" ? CastByClassDescriptor<CComment>(object) : nullptr) {
                std::shared_ptr<CLabel> label =
                    remark->IsShown() ? remark->m_CommentTextLabel.Lock() : nullptr;
                return label ? label->GetText() : std::string();
            }
        return std::string();
    }
    template <class T> std::shared_ptr<T> OnTheShelf(const std::string& path) const
    {
        return InPlace<T>("Shelf", "ShelfScene.Shelf." + path);
    }
    // A kill -9 once the save under way is written: a new start over the folder as it is on disk then, and
    // the menu's Start, which goes on in the place.
    void KillAndStartAgainIn(const char* place)
    {
        Project()->WaitForSaveJob();
        const FolderState killed = ReadTree(userData.Path());
        Close();
        WriteTree(userData.Path(), killed);
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        ClickAndWait(512, 380); // Start
        ASSERT_EQ(CurrentNode(), place);
    }
    // A place reached by its cheat word from the yard after the menu's Start.
    void StartAndClimbTo(const char* cheat, const char* place)
    {
        ClickAndWait(512, 380); // Start
        ASSERT_EQ(CurrentNode(), "Yard");
        Project()->ExecuteConsoleLine(cheat);
        Play(1.5);
        ASSERT_EQ(CurrentNode(), place);
    }
    void StartAndClimbToTheBelfry() { StartAndClimbTo("belfry", "Belfry"); }
    bool InTheBelfryShows(const char* name) const
    {
        auto element = InPlace<CActiveElement>("Belfry", std::string("BelfryScene.Belfry.") + name);
        EXPECT_TRUE(element) << name;
        return element && element->IsVisible();
    }
    // A start of the game after it ended, with Start, which goes on in the belfry; then a second and a half.
    void StartAgainInTheBelfry()
    {
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        ClickAndWait(512, 380);
        ASSERT_EQ(CurrentNode(), "Belfry");
    }
    // In the tower with the oil can, on a disk that refuses the saves: the hatch opened with it (its
    // achievement earned), the failed save told and answered, and the game menu's way back to the main menu.
    void OpenTheHatchAndGoToTheMenu()
    {
        ASSERT_NO_FATAL_FAILURE(UseItem(InTower<CItem>("Items.OilCan"), 500, 208));
        ASSERT_TRUE(HatchOpen());
        ASSERT_TRUE(HatchEarned());
        // The step's save is written within its delay, and fails.
        Play(kSoon);
        ASSERT_EQ(TopDialog(), "SaveFailed") << "the player is told";
        ClickAndWait(512, 460); // the box's OK
        ASSERT_NO_FATAL_FAILURE(BackToTheMenuFromTheInGameMenu());
    }
    // The failure's box answered when it is up.
    void AnswerTheBox()
    {
        if (TopDialog() == "SaveFailed")
            ClickAndWait(512, 460); // the box's OK
    }
    template <class T> std::shared_ptr<T> InTheLoft(const std::string& path) const
    {
        return InPlace<T>("Loft", "LoftScene.Loft." + path);
    }
    static constexpr double kSoon = 3.0;
};

using GuideSaveTest = GuideGame::GuideGameCase<GuideSave>;

// The oil can used on the hatch earns its achievement; the save that follows writes the story pack, the
// achievements and the player files. Killed before any call of its writes, after each, or once it is
// written, the game comes back with the hatch open exactly when its achievement is earned: neither before
// the pack is in place, both after it, and both once the save is whole.
TEST_P(GuideSaveTest, AKillAtAnyFileEventOfASaveKeepsTheAchievementExactlyWithItsStep)
{
    ASSERT_NO_FATAL_FAILURE(UpToTheTowerWithTheOilCan());
    ASSERT_FALSE(HatchEarned());

    CFolderAtEachFileEvent kills(GetDurableFileLayer(), userData.Path());
    kills.TakeNow();
    SetDurableFileLayer(&kills);
    ASSERT_NO_FATAL_FAILURE(UseItem(InTower<CItem>("Items.OilCan"), 500, 208));
    ASSERT_TRUE(HatchOpen());
    ASSERT_TRUE(HatchEarned());
    Play(kSoon);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    kills.TakeNow();
    ASSERT_GE(kills.events, 18) << "the pack, the achievements and the player files, each made, written, "
                                   "synced, closed, renamed and its folder synced";
    ASSERT_GE(kills.states.size(), 3u) << "the old save, the new pack in place, the whole new save";
    // Each file of the unit is written once: the pack, the progress file, the player files, each with its
    // backup.
    const std::string player = CurrentPlayer();
    std::map<std::string, int> once;
    for (const std::string& file :
         {std::string("Save_01.zul"), std::string("Save_01_bak.zul"),
          CProject_Achievements::GetProgressFileName(player),
          CProject_Achievements::GetProgressBackupFileName(player), std::string("GlobalProfile.prf"),
          std::string("Profile_01.prf"), std::string("Profile_01_bak.prf")})
        once[file] = 1;
    EXPECT_EQ(kills.renames, once);

    int both = 0, neither = 0;
    for (size_t i = 0; i < kills.states.size(); ++i) {
        SCOPED_TRACE("the folder left by a kill, state " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(RestartInTheTower(&kills.states[i]));
        const bool open = HatchOpen();
        EXPECT_EQ(HatchEarned(), open) << "the achievement is held exactly when its step is";
        (open ? both : neither)++;
    }
    EXPECT_GE(neither, 1) << "a kill before the pack is in place keeps neither";
    EXPECT_GE(both, 2) << "a kill after it keeps both";
    EXPECT_TRUE(HatchOpen()) << "the whole save";
}

// The oil can taken into the hand just after the chat's end, whose save is then due, and held past its delay
// (the hand holds the save), then used on the hatch, whose one list opens it, earns its achievement and
// remarks. The save the hand held is taken in the frame of the click: it holds the whole list. Killed at
// any frame of the seconds after the click, or at any file event of the saves in them, the game comes
// back with the hatch open exactly when its achievement is earned.
TEST_P(GuideSaveTest, AKillAtAnyFrameOrFileEventAfterAnItemUsedKeepsItsListWhole)
{
    ASSERT_NO_FATAL_FAILURE(UpToTheTowerWithTheOilCan(false));
    vec2 slot;
    ASSERT_NO_FATAL_FAILURE(TakeIntoTheHand(InTower<CItem>("Items.OilCan"), slot));
    Play(CSave::kProgressDelay + 0.5);
    ASSERT_TRUE(Project()->GetSave().IsPending()) << "the chat's save waits for the hand";
    ASSERT_FALSE(HatchEarned());

    CFolderAtEachFileEvent kills(GetDurableFileLayer(), userData.Path());
    kills.TakeNow();
    SetDurableFileLayer(&kills);
    ASSERT_NO_FATAL_FAILURE(CarryTheHandTo(slot, 500, 208));
    Click(500, 208);
    bool remarked = false;
    for (int frame = 0; frame < int(kSoon * 60); ++frame) {
        Play(1.0 / 60);
        kills.TakeNow();
        remarked = remarked || RemarkKey() == "TOWER_HATCH_REMARK";
    }
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    kills.TakeNow();
    ASSERT_TRUE(HatchOpen());
    ASSERT_TRUE(HatchEarned());
    EXPECT_TRUE(remarked) << "the list's remark";
    EXPECT_GT(kills.events, 0) << "a save is written after the click";
    ASSERT_GE(kills.states.size(), 3u) << "the old save, the new pack in place, the whole new save";

    int both = 0;
    for (size_t i = 0; i < kills.states.size(); ++i) {
        SCOPED_TRACE("the folder left by a kill, state " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(RestartInTheTower(&kills.states[i]));
        const bool open = HatchOpen();
        EXPECT_EQ(HatchEarned(), open) << "the achievement is held exactly when its step is";
        both += open;
    }
    EXPECT_GE(both, 1);
    EXPECT_TRUE(HatchOpen()) << "the whole save";
}

// A minute in the tower doing what keeps nothing new: the bar brought up under the pointer and left, the
// sill's remark clicked, idle while the room's ambient loop plays its sound every three seconds. No file is
// written. The next step, the hatch opened, is written within its delay. The loop is counted on the game's
// clock: each of its timer's firings, and the sound each one asks for (the sound is mixed by the test's
// frames, so that it ends after as many frames on every machine).
TEST_P(GuideSaveTest, AMinuteOfHoversRemarksAndAnAmbientLoopWritesNothingAndTheNextStepIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(UpToTheTowerWithTheOilCan());
    Project()->WaitForSaveJob();
    auto draught = InPlace<CTimer>("Tower", "TowerScene.Draught");
    auto sigh = InPlace<CPlaySoundAction>("Tower", "TowerScene.Draught.OnTimer.Sigh");
    ASSERT_TRUE(draught && sigh);

    TovikTest::CountingDurableLayer counting(GetDurableFileLayer());
    SetDurableFileLayer(&counting);
    int firings = 0, sighs = 0;
    float left = draught->GetTimeLeft();
    std::shared_ptr<CSoundInstance> last = sigh->GetKeptSound();
    // After every frame: a countdown that went up started again, so the timer fired; a sound kept by the
    // action that is not the one before is the one that firing asked for.
    auto look = [&] {
        const float now = draught->GetTimeLeft();
        firings += now > left;
        left = now;
        std::shared_ptr<CSoundInstance> kept = sigh->GetKeptSound();
        sighs += kept && kept != last;
        last = kept;
    };
    auto play = [&](double seconds) {
        for (int frame = 0; frame < int(seconds * 60 + 0.5); ++frame) {
            Play(1.0 / 60);
            look();
        }
    };
    const double start = PlayedSeconds();
    while (PlayedSeconds() - start < 60.0) {
        MovePointer(300, 740); // the bar comes up
        look();
        play(1.5);
        MovePointer(300, 400);
        look();
        play(1.5);
        Click(640, 500); // the sill
        look();
        play(0.5);
        EXPECT_EQ(RemarkKey(), "TOWER_SILL_REMARK");
        play(6.5);
    }
    Project()->WaitForSaveJob();
    EXPECT_EQ(counting.files, 0) << counting.bytes << " bytes written";
    // Every three seconds of the minute and more the draught fires, and each firing plays its sound.
    EXPECT_GE(firings, 19) << "the ambient loop fires all minute";
    EXPECT_EQ(sighs, firings) << "each firing of the loop plays its sigh";

    ASSERT_NO_FATAL_FAILURE(UseItem(InTower<CItem>("Items.OilCan"), 500, 208, 0.1));
    ASSERT_TRUE(HatchOpen());
    Play(CSave::kProgressDelay + 0.5);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    EXPECT_EQ(counting.Renamed("Save_01.zul"), 1) << "the step is written within its delay";
    ASSERT_NO_FATAL_FAILURE(RestartInTheTower(nullptr));
    EXPECT_TRUE(HatchOpen());
    EXPECT_TRUE(HatchEarned());
}

// A save asked in the yard while nothing it keeps has changed since the last one (the maps, the achievements,
// the player files but for the played time) is not written; the rope taken next (an item into the bar, its
// element hidden) is. (A place with a timer running, as the tower's draught, has a countdown in its map that
// moves on between any two saves.)
TEST_P(GuideSaveTest, ASaveThatKeepsWhatTheLastOneKeptIsNotWritten)
{
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    // The save on arriving holds the yard as entered; one a little later holds it as it has run since.
    Play(kSoon);
    Project()->RequestSave();
    Play(kSoon);
    Project()->WaitForSaveJob();
    TovikTest::CountingDurableLayer counting(GetDurableFileLayer());
    SetDurableFileLayer(&counting);
    Project()->RequestSave();
    ASSERT_TRUE(Project()->GetSave().IsPending());
    Play(kSoon);
    Project()->WaitForSaveJob();
    EXPECT_FALSE(Project()->GetSave().IsPending()) << "the save was taken";
    EXPECT_EQ(counting.files, 0) << counting.bytes << " bytes written";

    ClickAndWait(230, 614, 0.6); // the rope on the ground
    ClickAndWait(512, 300, 2.0); // the new-item window, which sends it into the bar
    ASSERT_EQ(InPlace<CItem>("Yard", "YardScene.Yard.Items.RopeItem")->GetObjectState(),
              CItem::kStateInInventory);
    Play(kSoon);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    EXPECT_EQ(counting.Renamed("Save_01.zul"), 1) << "the rope taken is written";
}

// The same save killed at each of its file events, then, at the next start, the player files written at the
// menu before Start (the options' OK writes them, with the progress file): that write is no later save
// than the pack's copy a kill left ahead of the progress file, so Start still takes the copy back, and the
// hatch is open exactly when its achievement is earned.
TEST_P(GuideSaveTest,
       AKillAtAnyFileEventOfASaveThenThePlayerFilesWrittenAtTheMenuKeepTheAchievementWithItsStep)
{
    ASSERT_NO_FATAL_FAILURE(UpToTheTowerWithTheOilCan());
    CFolderAtEachFileEvent kills(GetDurableFileLayer(), userData.Path());
    kills.TakeNow();
    SetDurableFileLayer(&kills);
    ASSERT_NO_FATAL_FAILURE(UseItem(InTower<CItem>("Items.OilCan"), 500, 208));
    ASSERT_TRUE(HatchEarned());
    Play(kSoon);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    kills.TakeNow();
    ASSERT_GE(kills.states.size(), 3u);

    int both = 0;
    for (size_t i = 0; i < kills.states.size(); ++i) {
        SCOPED_TRACE("the folder left by a kill, state " + std::to_string(i));
        Close();
        WriteTree(userData.Path(), kills.states[i]);
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        // Twice, as a player who opens the options twice would.
        for (int write = 0; write < 2; ++write) {
            ASSERT_TRUE(CProfileManager::GetInstance()->Save());
            Project()->WaitForSaveJob();
            Play(0.2);
        }
        ClickAndWait(512, 380); // Start
        ASSERT_EQ(CurrentNode(), "Tower");
        const bool open = HatchOpen();
        EXPECT_EQ(HatchEarned(), open) << "the achievement is held exactly when its step is";
        both += open;
    }
    EXPECT_GE(both, 2) << "a kill after the pack is in place keeps both";
}

// The shelf's first visit lights its lamp (an element shown, which the story saves) and has the hero remark
// on the dust; the save taken on arriving holds it, with nothing found yet (a remark asks no save). Killed
// while the remark shows, the game comes back in the round with the lamp lit and nothing found, never shows
// the remark again, and the round is won as before.
TEST_P(GuideSaveTest, AKillInTheFirstVisitOfARoundKeepsWhatItsFirstEnterDidAndNeverShowsItsRemarkAgain)
{
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    ClickAndWait(670, 200); // up the stairs
    ASSERT_EQ(CurrentNode(), "Tower");
    ClickAndWait(800, 300); // the shelf
    ASSERT_EQ(CurrentNode(), "Shelf");
    ASSERT_EQ(RemarkKey(), "SHELF_WELCOME");
    ASSERT_TRUE(OnTheShelf<CActiveElement>("Lamp")->IsVisible());

    ASSERT_NO_FATAL_FAILURE(KillAndStartAgainIn("Shelf")) << "the round goes on";
    EXPECT_TRUE(OnTheShelf<CActiveElement>("Lamp")->IsVisible()) << "the first enter's change is kept";
    for (const char* thing : {"Key", "Candle"})
        EXPECT_FALSE(OnTheShelf<CHOItem>(std::string("Boards.Round.") + thing)->IsFound()) << thing;
    for (int frame = 0; frame < int(kSoon * 30); ++frame) {
        Play(1.0 / 30);
        ASSERT_NE(RemarkKey(), "SHELF_WELCOME") << "the first visit's remark is shown again";
    }
    ClickAndWait(224, 312, 1.0); // the key
    ClickAndWait(712, 428, 2.0); // the candle
    EXPECT_TRUE(InTower<CActiveElement>("Candle")->IsVisible()) << "the round is won";
    ExpectNoWarningSince(0);
}

// A find in the shelf's round is a step: killed a few seconds after the key is found, the game comes back in
// the round with the key found and the candle still to find, and the candle wins it as before.
TEST_P(GuideSaveTest, AKillSecondsAfterAFindInARoundKeepsTheFindAndTheRoundGoesOn)
{
    ClickAndWait(512, 380); // Start
    ClickAndWait(670, 200); // up the stairs
    ClickAndWait(800, 300); // the shelf
    ASSERT_EQ(CurrentNode(), "Shelf");
    Play(kSoon);
    ClickAndWait(224, 312, 1.0); // the key
    ASSERT_TRUE(OnTheShelf<CHOItem>("Boards.Round.Key")->IsFound());
    Play(kSoon);
    ASSERT_NO_FATAL_FAILURE(KillAndStartAgainIn("Shelf")) << "the round goes on";
    EXPECT_TRUE(OnTheShelf<CHOItem>("Boards.Round.Key")->IsFound()) << "the find is kept";
    EXPECT_FALSE(OnTheShelf<CHOItem>("Boards.Round.Key")->IsVisibleInTree());
    EXPECT_FALSE(OnTheShelf<CHOItem>("Boards.Round.Candle")->IsFound());
    ClickAndWait(712, 428, 2.0); // the candle
    EXPECT_TRUE(InTower<CActiveElement>("Candle")->IsVisible()) << "the round is won";
    ExpectNoWarningSince(0);
}

// The loft's steps are a game maker's lists that call functions of story objects and use up a once-only
// custom action: the crow flown off (its "Hide" called), the key put out on the floor (its "Show" called),
// the window's remark said once (a custom action of one remark, "Only Once"). Killed 6 s after each, the game
// comes back in the loft with that step and the ones before it, and the remark is never said again.
TEST_P(GuideSaveTest, EachFunctionOfAStoryObjectCalledAndAOnceOnlyRemarkIsKeptByAKillSecondsAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(StartAndClimbTo("loft", "Loft"));
    Play(kSoon);
    const auto crowGone = [this] { return !InTheLoft<CActiveElement>("Crow")->IsVisible(); };
    const auto keyOut = [this] { return InTheLoft<CItem>("Items.Key")->IsVisible(); };
    const auto remarked = [this] {
        auto once = InTheLoft<CCustomAction>("FirstLookOut");
        return once && once->WasExecuted();
    };
    const struct {
        const char* step;
        int x, y;
        std::function<bool()> done;
    } steps[] = {
        {"the crow flown off", 192, 316, crowGone},
        {"the key put out of the chest", 440, 520, keyOut},
        {"the window's remark", 800, 260, remarked},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].step);
        ClickAndWait(steps[i].x, steps[i].y, 0.5);
        ASSERT_TRUE(steps[i].done());
        if (i == 2) {
            EXPECT_EQ(RemarkKey(), "LOFT_WINDOW_REMARK");
        }
        Play(6.0);
        ASSERT_NO_FATAL_FAILURE(KillAndStartAgainIn("Loft"));
        for (size_t kept = 0; kept <= i; ++kept)
            EXPECT_TRUE(steps[kept].done()) << steps[kept].step << " is kept";
        for (size_t later = i + 1; later < std::size(steps); ++later)
            EXPECT_FALSE(steps[later].done()) << steps[later].step << " is still to come";
    }
    ClickAndWait(800, 260, 0.5); // the window again
    for (int frame = 0; frame < int(kSoon * 30); ++frame) {
        Play(1.0 / 30);
        ASSERT_NE(RemarkKey(), "LOFT_WINDOW_REMARK") << "the remark said once is said again";
    }
    ExpectNoWarningSince(0);
}

// Half a minute in the loft doing what keeps nothing: the bar brought up by the pointer over the rafters
// and put away as it leaves them (the bar's own "Open" and "Close" called by the rafters' lists), and hovers
// over the crow, the chest and the window. No file is written; the crow flown off next is.
TEST_P(GuideSaveTest, TheBarsOpenAndCloseAndHoversCalledInTheLoftWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartAndClimbTo("loft", "Loft"));
    Play(kSoon);
    Project()->WaitForSaveJob();
    std::shared_ptr<CInventory> bar = CInventory::GetInstance();
    ASSERT_TRUE(bar);

    TovikTest::CountingDurableLayer counting(GetDurableFileLayer());
    SetDurableFileLayer(&counting);
    bool opened = false, closed = false;
    const double start = PlayedSeconds();
    while (PlayedSeconds() - start < 30.0) {
        MovePointer(512, 70); // the rafters
        Play(1.5);
        opened = opened || bar->IsOpen();
        for (const auto& [x, y] : {std::pair{192, 316}, std::pair{440, 520}, std::pair{800, 260}}) {
            MovePointer(x, y);
            Play(1.0);
        }
        closed = closed || !bar->IsOpen();
    }
    Project()->WaitForSaveJob();
    EXPECT_TRUE(opened) << "the rafters bring the bar up";
    EXPECT_TRUE(closed) << "and put it away";
    EXPECT_EQ(counting.files, 0) << counting.bytes << " bytes written";

    ClickAndWait(192, 316, 0.5); // the crow
    ASSERT_FALSE(InTheLoft<CActiveElement>("Crow")->IsVisible());
    Play(kSoon);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    EXPECT_EQ(counting.Renamed("Save_01.zul"), 1) << "the step is written within its delay";
}

// The lantern hung on the loft's hook starts the ferry's one-shot timer of 30 s ("Use Fast Forward" 1, as
// by default). The step is written within its delay while the timer runs: a timer's countdown is saved with
// its map, so it is no flight the save waits for. Killed at any file event of that save, the game comes
// back with the lantern hung exactly when the ferry's timer runs, and after the whole save the timer goes
// on from where it was: the ferry leaves when its 30 s are up, and that step is kept too.
TEST_P(GuideSaveTest, AStepTakenWhileAOneShotTimerRunsIsWrittenWithinItsDelayAndKeptByAKillAtAnyFileEvent)
{
    ASSERT_NO_FATAL_FAILURE(StartAndClimbTo("loft", "Loft"));
    Play(kSoon);
    Project()->WaitForSaveJob();
    const auto lanternHung = [this] { return InTheLoft<CPanel>("Lantern")->IsVisible(); };
    const auto ferry = [this] { return InTheLoft<CTimer>("FerryTimer"); };
    ASSERT_FALSE(lanternHung());
    ASSERT_FALSE(ferry()->IsActive());

    CFolderAtEachFileEvent kills(GetDurableFileLayer(), userData.Path());
    kills.TakeNow();
    SetDurableFileLayer(&kills);
    ClickAndWait(330, 220, 0.1); // the hook
    ASSERT_TRUE(lanternHung());
    ASSERT_TRUE(ferry()->IsActive());
    Play(CSave::kProgressDelay + 0.5);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    kills.TakeNow();
    EXPECT_EQ(kills.renames["Save_01.zul"], 1) << "the step is written within its delay";
    ASSERT_TRUE(ferry()->IsActive()) << "the ferry still waits";
    ASSERT_GE(kills.states.size(), 3u) << "the old save, the new pack in place, the whole new save";

    int hung = 0, notHung = 0;
    size_t wholeSaveRead = 0;
    for (size_t i = 0; i < kills.states.size(); ++i) {
        SCOPED_TRACE("the folder left by a kill, state " + std::to_string(i));
        wholeSaveRead = warnings.lines().size();
        Close();
        WriteTree(userData.Path(), kills.states[i]);
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        ClickAndWait(512, 380); // Start
        ASSERT_EQ(CurrentNode(), "Loft");
        EXPECT_EQ(ferry()->IsActive(), lanternHung()) << "the step's list is kept whole or not at all";
        (lanternHung() ? hung : notHung)++;
    }
    EXPECT_GE(notHung, 1) << "a kill before the pack is in place";
    EXPECT_GE(hung, 1) << "a kill after it";
    ASSERT_TRUE(lanternHung()) << "the whole save";

    // The countdown goes on after the load from where the save took it.
    const float left = ferry()->GetTimeLeft();
    EXPECT_GT(left, 20.0f);
    EXPECT_LT(left, 30.0f - CSave::kProgressDelay);
    Play(left - 1.0);
    EXPECT_TRUE(InTheLoft<CPanel>("Ferry")->IsVisible()) << "the ferry leaves no sooner than its time";
    Play(2.0);
    EXPECT_FALSE(InTheLoft<CPanel>("Ferry")->IsVisible()) << "the ferry has left";
    EXPECT_FALSE(ferry()->IsActive());
    Play(kSoon);
    ASSERT_NO_FATAL_FAILURE(KillAndStartAgainIn("Loft"));
    EXPECT_FALSE(InTheLoft<CPanel>("Ferry")->IsVisible()) << "its leaving is kept";
    EXPECT_FALSE(ferry()->IsActive());
    ExpectNoWarningSince(wholeSaveRead);
}

// A movement of the story longer than the save's hold, started by a click in the loft: the rope pulled
// lowers the bucket in a flight of 20 s; the owl clicked fades away in 15 s while a feather fades in where
// it sat; the paper plane thrown flies to the sill in 12 s, and its landing unfolds the note it carried
// (its "OnFlightFinished" connected to the note's "Show"). And the moment of the kill: during the movement,
// once the step's save is written; at once after its landing, before anything its end did is written; or
// once the saves after its landing are written.
struct SLoftMovement {
    const char* name;
    enum EKind { kBucket, kOwl, kPlane } kind;
    int x, y;
    double seconds;
};

std::ostream& operator<<(std::ostream& out, const SLoftMovement& movement)
{
    return out << movement.name;
}

struct SKillMoment {
    const char* name;
    bool afterLanding;
    bool savesWritten;
};

class ALoftMovement
    : public GuideGame::GuideGameCase<GuideSave, std::tuple<const char*, SLoftMovement, SKillMoment>> {
public:
    bool UnderWay(const SLoftMovement& movement) const
    {
        if (movement.kind == SLoftMovement::kBucket)
            return InTheLoft<CPanel>("Bucket")->HasActiveFlight();
        if (movement.kind == SLoftMovement::kPlane)
            return InTheLoft<CActiveElement>("Plane")->HasActiveFlight();
        return InTheLoft<CActiveElement>("Owl")->IsFading() && InTheLoft<CPanel>("Feather")->IsFading();
    }
    // Where the movement's end leaves the place, checked whole: the bucket at the foot of its rope; the owl
    // hidden and clear, the feather shown and opaque, both taking input again as before their fades; the
    // plane on the sill and the note unfolded there.
    void ExpectLanded(const SLoftMovement& movement) const
    {
        EXPECT_FALSE(UnderWay(movement)) << "nothing moves on after the restart";
        const auto expectAt = [this](const char* name, const char* end, const char* what) {
            const vec2 at = InTheLoft<CHierarchyObject2D>(name)->GetWorldPosition();
            const vec2 foot = InTheLoft<CPanel>(end)->GetWorldPosition();
            EXPECT_NEAR(at.x, foot.x, 0.5f) << what;
            EXPECT_NEAR(at.y, foot.y, 0.5f) << what;
        };
        if (movement.kind == SLoftMovement::kBucket) {
            expectAt("Bucket", "BucketDown", "the bucket is at the foot of its rope");
            return;
        }
        if (movement.kind == SLoftMovement::kPlane) {
            expectAt("Plane", "TheSill", "the plane is on the sill");
            EXPECT_TRUE(InTheLoft<CPanel>("Note")->IsVisible()) << "the landing's work is done";
            return;
        }
        std::shared_ptr<CActiveElement> owl = InTheLoft<CActiveElement>("Owl");
        EXPECT_FALSE(owl->IsVisible()) << "the owl is gone";
        EXPECT_FLOAT_EQ(owl->GetColor().a, 0.0f);
        EXPECT_TRUE(owl->IsEnabled());
        std::shared_ptr<CPanel> feather = InTheLoft<CPanel>("Feather");
        EXPECT_TRUE(feather->IsVisible()) << "the feather is left";
        EXPECT_FLOAT_EQ(feather->GetColor().a, 1.0f);
        EXPECT_TRUE(feather->IsEnabled());
    }
};

// A movement of the story is no flight the step's save waits for: the step is written within its delay as
// any other, with the movement's end in it, and what its end calls owed. Killed while the movement still
// runs, or at any moment after it has landed, the game comes back with the step kept and the movement
// landed, never half-way, and what its end calls done: the bucket hangs in the air no more, the owl is not
// left half clear, shown and deaf to clicks, the plane's note is unfolded though the save was written
// before its landing.
TEST_P(ALoftMovement, IsKeptLandedByAKillDuringItAndAfterIt)
{
    const SLoftMovement& movement = std::get<1>(GetParam());
    const SKillMoment& kill = std::get<2>(GetParam());
    ASSERT_NO_FATAL_FAILURE(StartAndClimbTo("loft", "Loft"));
    Play(kSoon);
    Project()->WaitForSaveJob();
    TovikTest::CountingDurableLayer counting(GetDurableFileLayer());
    SetDurableFileLayer(&counting);
    ClickAndWait(movement.x, movement.y, 0.1);
    ASSERT_TRUE(UnderWay(movement));
    Play(CSave::kProgressDelay + 0.5);
    Project()->WaitForSaveJob();
    EXPECT_EQ(counting.Renamed("Save_01.zul"), 1) << "the step is written within its delay";
    ASSERT_TRUE(UnderWay(movement)) << "while the movement runs";
    if (movement.kind == SLoftMovement::kPlane) {
        ASSERT_FALSE(InTheLoft<CPanel>("Note")->IsVisible()) << "the note waits for the landing";
    }
    if (kill.afterLanding) {
        Play(movement.seconds);
        ASSERT_FALSE(UnderWay(movement)) << "it has landed";
        if (movement.kind == SLoftMovement::kPlane) {
            ASSERT_TRUE(InTheLoft<CPanel>("Note")->IsVisible()) << "the landing unfolds the note";
        }
        if (kill.savesWritten) {
            Play(kSoon);
            Project()->WaitForSaveJob();
        }
    }
    SetDurableFileLayer(nullptr);
    const size_t restarted = warnings.lines().size();
    ASSERT_NO_FATAL_FAILURE(KillAndStartAgainIn("Loft"));
    ExpectLanded(movement);
    if (movement.kind == SLoftMovement::kBucket) {
        EXPECT_FALSE(InTheLoft<CActiveElement>("Rope")->IsVisible()) << "the rope stays pulled";
    }
    ExpectNoWarningSince(restarted);
}

// Any other movement holds a step's save, up to CSave::kFlightHoldLimit seconds: here a flight the engine
// starts itself (no fly-to action's) takes the feather up the wall in 12 s while the chest is opened. The
// step is written with the feather half-way once the hold is over; the landing asks a save of its own, so
// that a kill after it comes back with the feather where it landed and the chest's key out.
TEST_P(GuideSaveTest, AMovementTheSaveWasHeldForPastItsLimitAsksASaveWhenItLands)
{
    ASSERT_NO_FATAL_FAILURE(StartAndClimbTo("loft", "Loft"));
    Play(kSoon);
    Project()->WaitForSaveJob();
    TovikTest::CountingDurableLayer counting(GetDurableFileLayer());
    SetDurableFileLayer(&counting);
    std::shared_ptr<CPanel> feather = InTheLoft<CPanel>("Feather");
    const vec2 from = feather->GetWorldPosition();
    const vec2 to = {from.x, from.y - 300.0f};
    constexpr double kFlight = 12.0;
    ASSERT_TRUE(feather->StartFlight(from, to, float(kFlight), true, CObject2DFlight::kByTime, nullptr));
    ClickAndWait(440, 520, 0.1); // the chest
    const auto keyOut = [this] { return InTheLoft<CItem>("Items.Key")->IsVisible(); };
    ASSERT_TRUE(keyOut());
    Play(CSave::kProgressDelay + 0.5);
    Project()->WaitForSaveJob();
    EXPECT_EQ(counting.Renamed("Save_01.zul"), 0) << "the flight holds the step's save";
    Play(CSave::kFlightHoldLimit);
    Project()->WaitForSaveJob();
    EXPECT_EQ(counting.Renamed("Save_01.zul"), 1) << "for its limit only";
    ASSERT_TRUE(feather->HasActiveFlight()) << "the step is written with the feather half-way";
    Play(kFlight);
    ASSERT_FALSE(feather->HasActiveFlight()) << "it has landed";
    Play(kSoon);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    EXPECT_EQ(counting.Renamed("Save_01.zul"), 2) << "the landing asks a save";
    const size_t restarted = warnings.lines().size();
    ASSERT_NO_FATAL_FAILURE(KillAndStartAgainIn("Loft"));
    EXPECT_TRUE(keyOut()) << "the step is kept";
    const vec2 at = InTheLoft<CPanel>("Feather")->GetWorldPosition();
    EXPECT_NEAR(at.x, to.x, 0.5f);
    EXPECT_NEAR(at.y, to.y, 0.5f) << "the feather is where it landed";
    ExpectNoWarningSince(restarted);
}

// The moment of a kill after a step's save written while the landing's lantern flies into the bar: at once,
// with the lantern still on its way; or once it has landed, before the landing's own save.
struct SItemFlightKill {
    const char* name;
    double afterTheSave;
};

class AnItemOnItsWayToTheBar
    : public GuideGame::GuideGameCase<GuideSave, std::tuple<const char*, SItemFlightKill>> {
public:
    template <class T> std::shared_ptr<T> OnTheLanding(const std::string& path) const
    {
        return InPlace<T>("Landing", "LandingScene.Landing." + path);
    }
    // The item flights of the maps in play (each a panel that carries an item's picture to the bar).
    int ItemFlights() const
    {
        std::vector<HierarchyObjectPtr> all;
        if (std::shared_ptr<CHierarchy> map = Project()->GetActiveMap())
            map->CollectObjects(all);
        return int(std::count_if(all.begin(), all.end(), [](const HierarchyObjectPtr& object) {
            return CastByClassDescriptor<CItemFlight>(object) != nullptr;
        }));
    }
};

// A flight the engine starts itself holds the step's save of the lantern given on the landing; the lantern
// sent from the new-item window into the bar near the hold's end is on its way when the step is written.
// Killed then, or after its landing before another save, the game comes back with the lantern in its slot of
// the bar, shown there, no flight's panel left standing on the screen, and the crate's lid closed by the
// lantern's own "OnFlightEnd" list, which the save found still to come.
TEST_P(AnItemOnItsWayToTheBar, ComesBackInTheBarAfterAKill)
{
    const SItemFlightKill& kill = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(StartAndClimbTo("landing", "Landing"));
    Play(kSoon);
    Project()->WaitForSaveJob();
    TovikTest::CountingDurableLayer counting(GetDurableFileLayer());
    SetDurableFileLayer(&counting);
    std::shared_ptr<CPanel> ground = OnTheLanding<CPanel>("Ground");
    const vec2 from = ground->GetWorldPosition();
    ASSERT_TRUE(
        ground->StartFlight(from, {from.x, from.y - 40.0f}, 20.0f, true, CObject2DFlight::kByTime, nullptr));
    ClickAndWait(232, 608, 0.6); // the lantern on the crate, shown in the new-item window
    Play(CSave::kProgressDelay + CSave::kFlightHoldLimit - 0.6 - 0.3);
    Project()->WaitForSaveJob();
    ASSERT_EQ(counting.Renamed("Save_01.zul"), 0) << "the engine's flight holds the step's save";
    Click(512, 300); // the window sends the lantern into the bar
    for (int frame = 0; frame < 60 && counting.Renamed("Save_01.zul") == 0; ++frame) {
        Play(1.0 / 30);
        Project()->WaitForSaveJob();
    }
    ASSERT_EQ(counting.Renamed("Save_01.zul"), 1) << "the hold is over";
    ASSERT_EQ(ItemFlights(), 1) << "the step is written with the lantern on its way";
    const auto lidClosed = [this] { return OnTheLanding<CPanel>("CrateLid")->IsVisible(); };
    ASSERT_FALSE(lidClosed()) << "the lid waits for the landing";
    Play(kill.afterTheSave);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    if (kill.afterTheSave > 0.0) {
        ASSERT_EQ(ItemFlights(), 0) << "it has landed";
        ASSERT_TRUE(lidClosed()) << "the landing closes the lid";
        ASSERT_EQ(counting.Renamed("Save_01.zul"), 1) << "and nothing since is written";
    }
    const size_t restarted = warnings.lines().size();
    ASSERT_NO_FATAL_FAILURE(KillAndStartAgainIn("Landing"));
    Play(1.0);
    std::shared_ptr<CItem> lantern = OnTheLanding<CItem>("Items.Lantern");
    EXPECT_EQ(lantern->GetObjectState(), CItem::kStateInInventory) << "the lantern is in the bar";
    EXPECT_TRUE(lantern->IsShownInSlot()) << "and shown in its slot";
    EXPECT_FALSE(lantern->IsFlying());
    auto slot = CastByClassDescriptor<CInventorySlot>(lantern->GetOwnerSlotObject());
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->GetItem(), lantern);
    EXPECT_EQ(ItemFlights(), 0) << "no flight's panel is left standing";
    EXPECT_TRUE(lidClosed()) << "the landing's list has run";
    ExpectNoWarningSince(restarted);
}

// The nail by the loft's wall picked up near the end of the hold of the chest's step, held by a flight the
// engine starts itself: the step is written while the nail's scene object fades out. Killed then, or after
// the fade before another save, the game comes back with the nail in the bar, its scene object gone and
// clear, and the mark its fade's end shows shown: the object is not left half clear and deaf to clicks.
class AnItemObjectFadingOut : public AnItemOnItsWayToTheBar {
public:
    std::shared_ptr<CItemObject> Nail() const { return InTheLoft<CItemObject>("Nail"); }
};

TEST_P(AnItemObjectFadingOut, ComesBackGoneAndItsFadesEndDoneAfterAKill)
{
    const SItemFlightKill& kill = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(StartAndClimbTo("loft", "Loft"));
    Play(kSoon);
    Project()->WaitForSaveJob();
    TovikTest::CountingDurableLayer counting(GetDurableFileLayer());
    SetDurableFileLayer(&counting);
    std::shared_ptr<CPanel> walls = InTheLoft<CPanel>("Walls");
    const vec2 from = walls->GetWorldPosition();
    ASSERT_TRUE(
        walls->StartFlight(from, {from.x, from.y - 40.0f}, 20.0f, true, CObject2DFlight::kByTime, nullptr));
    ClickAndWait(440, 520, 0.1); // the chest: the key put out is a step
    Play(CSave::kProgressDelay + CSave::kFlightHoldLimit - 0.1 - 0.2);
    Project()->WaitForSaveJob();
    ASSERT_EQ(counting.Renamed("Save_01.zul"), 0) << "the engine's flight holds the step's save";
    Click(910, 650); // the nail
    Play(1.0 / 30);
    ASSERT_TRUE(Nail()->IsFading()) << "the nail's object fades out";
    for (int frame = 0; frame < 60 && counting.Renamed("Save_01.zul") == 0; ++frame) {
        Play(1.0 / 30);
        Project()->WaitForSaveJob();
    }
    ASSERT_EQ(counting.Renamed("Save_01.zul"), 1) << "the hold is over";
    ASSERT_TRUE(Nail()->IsFading()) << "the step is written during the fade";
    Play(kill.afterTheSave);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    if (kill.afterTheSave > 0.0) {
        ASSERT_FALSE(Nail()->IsFading()) << "the fade has ended";
        ASSERT_TRUE(InTheLoft<CPanel>("NailMark")->IsVisible());
        ASSERT_EQ(counting.Renamed("Save_01.zul"), 1) << "and nothing since is written";
    }
    const size_t restarted = warnings.lines().size();
    ASSERT_NO_FATAL_FAILURE(KillAndStartAgainIn("Loft"));
    Play(1.0);
    std::shared_ptr<CItemObject> nail = Nail();
    EXPECT_FALSE(nail->IsVisible()) << "the nail is gone from the floor";
    EXPECT_FALSE(nail->IsFading());
    EXPECT_FLOAT_EQ(nail->GetColor().a, 0.0f);
    EXPECT_TRUE(nail->IsEnabled()) << "as before its fade";
    EXPECT_TRUE(InTheLoft<CPanel>("NailMark")->IsVisible()) << "the fade's end has shown its mark";
    EXPECT_EQ(InTheLoft<CItem>("Items.LoftNail")->GetObjectState(), CItem::kStateInInventory)
        << "the nail is in the bar";
    EXPECT_TRUE(InTheLoft<CItem>("Items.Key")->IsVisible()) << "the chest's step is kept";
    ExpectNoWarningSince(restarted);
}

// "Show" of the key already put out of the chest changes nothing the save keeps: the chest opened again
// asks no save. Its first opening did.
TEST_P(GuideSaveTest, AFunctionCalledOnAStoryObjectThatChangesNothingAsksNoSave)
{
    ASSERT_NO_FATAL_FAILURE(StartAndClimbTo("loft", "Loft"));
    Play(kSoon);
    Project()->WaitForSaveJob();
    ASSERT_FALSE(Project()->GetSave().IsPending());
    ClickAndWait(440, 520, 0.1); // the chest
    ASSERT_TRUE(InTheLoft<CItem>("Items.Key")->IsVisible());
    EXPECT_TRUE(Project()->GetSave().IsPending()) << "the key put out is a step";
    Play(kSoon);
    Project()->WaitForSaveJob();
    ASSERT_FALSE(Project()->GetSave().IsPending());
    TovikTest::CountingDurableLayer counting(GetDurableFileLayer());
    SetDurableFileLayer(&counting);
    ClickAndWait(440, 520, 0.1); // the chest again
    EXPECT_FALSE(Project()->GetSave().IsPending()) << "the key shown again is no step";
    Play(kSoon);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    EXPECT_EQ(counting.files, 0) << counting.bytes << " bytes written";
}

// What follows a save that failed on the way to the menu: room made, then the menu's Start, a quit or a
// kill once the game has tried again; the menu's Start before room is made, then room; or no room ever,
// and a quit.
struct SAfterTheMenu {
    const char* what;
    enum EWay { kStart, kQuit, kKillAfterATry, kStartBeforeRoom, kQuitWithNoRoom } way;
};

std::ostream& operator<<(std::ostream& out, const SAfterTheMenu& after)
{
    return out << after.what;
}

class AFailedSaveOnTheWayToTheMenu
    : public GuideGame::GuideGameCase<GuideSave, std::tuple<const char*, SAfterTheMenu>> {};

// The hatch opened on a full disk and the game left for the menu: the switch's save fails too, after the
// part is gone, and what it was to keep stays kept at the menu, not told twice; room made, Start goes on
// with the hatch open, a quit writes it, and so does the try the menu makes every few seconds, so that a
// kill after it keeps the step and its achievement. Start before room is made goes on from the step kept,
// not from the older save on disk, and once room is made the step is written. With no room ever, the quit
// tells the player, and nothing saved before is lost.
TEST_P(AFailedSaveOnTheWayToTheMenu, IsKeptUntilItIsWritten)
{
    const SAfterTheMenu& after = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(UpToTheTowerWithTheOilCan());
    Project()->WaitForSaveJob();
    const FolderState before = ReadTree(userData.Path());

    CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    SetDurableFileLayer(&failing);
    struct SLayerBack {
        ~SLayerBack() { SetDurableFileLayer(nullptr); }
    } layerBack;
    ASSERT_NO_FATAL_FAILURE(OpenTheHatchAndGoToTheMenu());
    EXPECT_TRUE(Project()->GetSave().HasFailed());
    EXPECT_TRUE(Project()->GetSave().HasKeptSave());
    EXPECT_EQ(ReadTree(userData.Path()), before) << "nothing saved before is lost";
    Play(CSave::kRetryDelay + 1.0);
    EXPECT_TRUE(Project()->GetSave().HasKeptSave()) << "still kept after a try that fails";
    EXPECT_EQ(TopDialog(), "") << "the failure is told once";

    FolderState saved;
    switch (after.way) {
    case SAfterTheMenu::kStart:
        failing.failing = false;
        ClickAndWait(512, 380); // Start
        ASSERT_EQ(CurrentNode(), "Tower");
        EXPECT_TRUE(HatchOpen()) << "the game goes on from the step";
        EXPECT_TRUE(HatchEarned());
        Project()->WaitForSaveJob();
        saved = ReadTree(userData.Path());
        break;
    case SAfterTheMenu::kQuit:
        failing.failing = false;
        Close();
        saved = ReadTree(userData.Path());
        break;
    case SAfterTheMenu::kKillAfterATry:
        failing.failing = false;
        Play(CSave::kRetryDelay + 1.0);
        Project()->WaitForSaveJob();
        EXPECT_FALSE(Project()->GetSave().HasFailed());
        EXPECT_FALSE(Project()->GetSave().HasKeptSave());
        saved = ReadTree(userData.Path());
        break;
    case SAfterTheMenu::kStartBeforeRoom:
        ClickAndWait(512, 380); // Start
        ASSERT_EQ(CurrentNode(), "Tower");
        EXPECT_TRUE(HatchOpen()) << "the game goes on from the step kept";
        EXPECT_TRUE(HatchEarned());
        EXPECT_TRUE(Project()->GetSave().HasKeptSave());
        EXPECT_EQ(ReadTree(userData.Path()), before) << "nothing saved before is lost";
        Play(1.0);
        if (TopDialog() == "SaveFailed")
            ClickAndWait(512, 460); // the box's OK
        failing.failing = false;
        Play(CSave::kRetryDelay + 1.0);
        Project()->WaitForSaveJob();
        EXPECT_FALSE(Project()->GetSave().HasFailed());
        EXPECT_TRUE(HatchOpen());
        saved = ReadTree(userData.Path());
        break;
    case SAfterTheMenu::kQuitWithNoRoom: {
        testing::internal::CaptureStderr();
        Close();
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("the disk is full"), std::string::npos) << "the quit tells the player: " << told;
        saved = ReadTree(userData.Path());
        EXPECT_EQ(saved, before) << "nothing saved before is lost";
        break;
    }
    }
    SetDurableFileLayer(nullptr);
    const bool kept = after.way != SAfterTheMenu::kQuitWithNoRoom;
    ASSERT_NO_FATAL_FAILURE(RestartInTheTower(&saved));
    EXPECT_EQ(HatchOpen(), kept) << "the step";
    EXPECT_EQ(HatchEarned(), kept) << "its achievement, with it";
}

// The save stamp of the progress file among the folder's files (0 when it has none).
unsigned long ProgressStampIn(const FolderState& folder, const std::string& player)
{
    const std::string path = PathOf(folder, CProject_Achievements::GetProgressFileName(player));
    const std::string mark = std::string(CProject_Achievements::kSaveStampAttribute) + "=\"";
    const size_t at = path.empty() ? std::string::npos : folder.at(path).find(mark);
    return at == std::string::npos ? 0ul : std::stoul(folder.at(path).substr(at + mark.size()));
}

// The hatch opened on a full disk: its save fails and is kept, the player is told, and she goes back to the
// menu, where a second player is made and she is chosen again while the disk is still full: the hatch's
// achievement is hers in the menu, read from the save kept. Room made, the game's try writes her progress
// file a save later than the one before the hatch, with the achievement; after a restart the hatch is open
// and its achievement earned.
TEST_P(GuideSaveTest, AStepKeptOnAFullDiskIsHersWhenSheIsChosenAgain)
{
    ASSERT_NO_FATAL_FAILURE(UpToTheTowerWithTheOilCan());
    Project()->WaitForSaveJob();
    const std::string player = CurrentPlayer();
    const unsigned long stampBefore = ProgressStampIn(ReadTree(userData.Path()), player);
    ASSERT_GT(stampBefore, 0ul) << "the progress file is saved before";

    CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    CLayerInUse layerInUse(failing);
    ASSERT_NO_FATAL_FAILURE(OpenTheHatchAndGoToTheMenu());
    ASSERT_TRUE(Project()->GetSave().HasKeptSave());
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> first = profiles->GetCurrentProfile();
    std::shared_ptr<IProfile> other = profiles->CreateProfile("Other");
    ASSERT_TRUE(first && other);
    profiles->SelectProfile(other);
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    EXPECT_FALSE(HatchEarned()) << "the other player's own achievements";
    profiles->SelectProfile(first);
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    EXPECT_TRUE(HatchEarned()) << "her achievement in the menu";

    failing.failing = false;
    Play(CSave::kRetryDelay + 1.0);
    Project()->WaitForSaveJob();
    EXPECT_FALSE(Project()->GetSave().HasFailed());
    EXPECT_GT(ProgressStampIn(ReadTree(userData.Path()), player), stampBefore)
        << "her progress file is written a save later than the one before the hatch";
    SetDurableFileLayer(nullptr);
    ASSERT_NO_FATAL_FAILURE(RestartInTheTower(nullptr));
    EXPECT_TRUE(HatchOpen());
    EXPECT_TRUE(HatchEarned());
}

// The kinds of a failing disk: its error, the box's text, and the player's folder kept as it was.
struct SFailingDisk {
    const char* what;
    int error;
    // The box's text key, and words of its text in the game's language.
    const char* key;
    const char* words;
};

std::ostream& operator<<(std::ostream& out, const SFailingDisk& disk)
{
    return out << disk.what;
}

class AFailingDisk : public GuideGame::GuideGameCase<GuideSave, std::tuple<const char*, SFailingDisk>> {};

// The hatch opened on a failing disk: the save fails, the box tells why once (not again at each try), the
// last save stays whole on disk (a kill then comes back with the hatch shut and its achievement not
// earned), and once room is made the next try writes it, so that a kill keeps both.
TEST_P(AFailingDisk, IsToldOnceKeepsTheLastSaveAndATryAfterRoomIsMadeKeepsTheStep)
{
    const SFailingDisk& disk = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(UpToTheTowerWithTheOilCan());
    const FolderState before = ReadTree(userData.Path());

    CFailingDisk failing(GetDurableFileLayer(), disk.error);
    SetDurableFileLayer(&failing);
    ASSERT_NO_FATAL_FAILURE(UseItem(InTower<CItem>("Items.OilCan"), 500, 208));
    ASSERT_TRUE(HatchOpen());
    Play(kSoon);
    EXPECT_GT(failing.refused, 0);
    EXPECT_TRUE(Project()->GetSave().HasFailed());
    ASSERT_EQ(TopDialog(), "SaveFailed") << "the player is told";
    auto box = CastByClassDescriptor<CHierarchyObject>(Project()->GetActiveMap()->GetTopDialog());
    auto label = box ? CastByClassDescriptor<CLabel>(box->FindChild("Text")) : nullptr;
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetText(), disk.key);
    std::string words;
    ASSERT_TRUE(GetEngine()->GetLocaleSystem()->GetText(disk.key, words));
    EXPECT_NE(words.find(disk.words), std::string::npos) << words;
    EXPECT_EQ(ReadTree(userData.Path()), before) << "nothing saved before is lost";
    ClickAndWait(512, 460); // the box's OK
    EXPECT_EQ(TopDialog(), "");
    // Tried again and failing again: the player is not told twice.
    const int refused = failing.refused;
    Play(2 * CSave::kRetryDelay + 1.0);
    EXPECT_GT(failing.refused, refused) << "the save is tried again";
    EXPECT_EQ(TopDialog(), "") << "the failure is told once";
    EXPECT_EQ(ReadTree(userData.Path()), before);

    // Killed now: the last save, whole, without the hatch or its achievement.
    const FolderState killed = ReadTree(userData.Path());
    // Room made: the next try writes the save.
    failing.failing = false;
    Play(CSave::kRetryDelay + 1.0);
    Project()->WaitForSaveJob();
    EXPECT_FALSE(Project()->GetSave().HasFailed());
    const FolderState saved = ReadTree(userData.Path());
    SetDurableFileLayer(nullptr);

    ASSERT_NO_FATAL_FAILURE(RestartInTheTower(&killed));
    EXPECT_FALSE(HatchOpen());
    EXPECT_FALSE(HatchEarned());
    ASSERT_NO_FATAL_FAILURE(RestartInTheTower(&saved));
    EXPECT_TRUE(HatchOpen()) << "the step is kept";
    EXPECT_TRUE(HatchEarned());
}

// A plain file where the player's folder should be: nothing can be written there, and nothing was saved
// before. The first save of the story fails and is told as a folder that cannot be written, with no word
// of a last save kept; the game goes on, and the file stays as it was.
TEST_P(GuideSaveTest, AFileInPlaceOfThePlayersFolderIsToldAsReadOnlyWithNothingSaidToBeKept)
{
    Project()->WaitForSaveJob();
    std::string path = MapProgramDataPath(CProfileManager::GetInstance()->GetProfileFolder());
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    const fs::path folder = path;
    ASSERT_EQ(folder.string().rfind(userData.Path().string(), 0), 0u) << folder;
    Close();
    fs::remove_all(folder);
    TovikTest::WriteFile(folder.string(), "not a folder");
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    Play(kSoon);
    EXPECT_TRUE(Project()->GetSave().HasFailed());
    EXPECT_EQ(Project()->GetSave().GetFailure(), ESaveFailure::kReadOnly);
    ASSERT_EQ(TopDialog(), "SaveFailed") << "the player is told";
    auto box = CastByClassDescriptor<CHierarchyObject>(Project()->GetActiveMap()->GetTopDialog());
    auto label = box ? CastByClassDescriptor<CLabel>(box->FindChild("Text")) : nullptr;
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetText(), std::string("SAVE_FAILED_READ_ONLY") + CSave::kNoneKeptEnding);
    std::string words;
    ASSERT_TRUE(GetEngine()->GetLocaleSystem()->GetText(label->GetText().c_str(), words));
    EXPECT_EQ(words.find("is kept"), std::string::npos) << words;
    EXPECT_NE(words.find("cannot be written"), std::string::npos) << words;
    EXPECT_EQ(TovikTest::ReadFile(folder.string()), "not a folder");
    Close();
    fs::remove(folder);
}

// A second player made on a full disk beside one whose story is saved: her first write fails, and she is
// told that nothing was saved before (the players' list and the other player's files are not her save).
TEST_P(GuideSaveTest, ANewPlayerBesideAPlayerWithASaveIsToldNothingWasSaved)
{
    ASSERT_NO_FATAL_FAILURE(UpToTheTowerWithTheOilCan());
    Project()->WaitForSaveJob();
    ASSERT_TRUE(Project()->GetSave().GetFailure() == ESaveFailure::kNone);
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    const std::string first = CurrentPlayer();
    int slots = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(userData.Path()))
        slots += entry.path().filename().string().rfind("Save", 0) == 0;
    ASSERT_GT(slots, 0) << first << "'s story is saved";
    ASSERT_NO_FATAL_FAILURE(BackToTheMenuFromTheInGameMenu());
    Project()->WaitForSaveJob();

    CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    SetDurableFileLayer(&failing);
    struct SLayerBack {
        ~SLayerBack() { SetDurableFileLayer(nullptr); }
    } layerBack;
    std::shared_ptr<IProfile> ada = profiles->CreateProfile("Ada");
    ASSERT_TRUE(ada);
    profiles->SelectProfile(ada);
    Play(1.0);
    EXPECT_GT(failing.refused, 0);
    ASSERT_EQ(TopDialog(), "SaveFailed") << "the player is told";
    auto box = CastByClassDescriptor<CHierarchyObject>(Project()->GetActiveMap()->GetTopDialog());
    auto label = box ? CastByClassDescriptor<CLabel>(box->FindChild("Text")) : nullptr;
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetText(), std::string("SAVE_FAILED_DISK_FULL") + CSave::kNoneKeptEnding)
        << "Ada has no save";
    Close();
}

// The room left on a disk, in story packs, and whether a save fits in it.
struct SDiskRoom {
    const char* what;
    double packs;
    bool lands;
};

std::ostream& operator<<(std::ostream& out, const SDiskRoom& room)
{
    return out << room.what;
}

class ADiskWithLittleRoom : public GuideGame::GuideGameCase<GuideSave, std::tuple<const char*, SDiskRoom>> {};

// The hatch opened with room left for one more story pack but not for two: the save lands, its pack and its
// backup both hold it, and a restart keeps the step. With less room than one pack the save fails, the last
// save and its backup stay as they were, and a restart comes back to them.
TEST_P(ADiskWithLittleRoom, TakesASaveThatNeedsRoomForOnePackAtATime)
{
    const SDiskRoom& room = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(UpToTheTowerWithTheOilCan());
    const FolderState before = ReadTree(userData.Path());
    const std::string player = CurrentPlayer();
    std::vector<std::string> unit;
    for (const std::string& name : {std::string("Save_01.zul"), std::string("Save_01_bak.zul"),
                                    CProject_Achievements::GetProgressFileName(player),
                                    CProject_Achievements::GetProgressBackupFileName(player)}) {
        unit.push_back(PathOf(before, name));
        ASSERT_FALSE(unit.back().empty()) << name << " is saved before";
    }
    const std::uintmax_t pack = before.at(unit[0]).size();

    CSmallDisk disk(GetDurableFileLayer(), userData.Path(), std::uintmax_t(double(pack) * room.packs));
    SetDurableFileLayer(&disk);
    ASSERT_NO_FATAL_FAILURE(UseItem(InTower<CItem>("Items.OilCan"), 500, 208));
    ASSERT_TRUE(HatchOpen());
    Play(kSoon);
    Project()->WaitForSaveJob();
    const FolderState after = ReadTree(userData.Path());
    const bool failed = Project()->GetSave().HasFailed();
    SetDurableFileLayer(nullptr);
    RecordProperty("pack_bytes", std::to_string(pack));
    RecordProperty("peak_bytes", std::to_string(disk.peak));

    EXPECT_EQ(failed, !room.lands);
    EXPECT_EQ(disk.refused > 0, !room.lands);
    if (room.lands) {
        EXPECT_NE(after.at(unit[0]), before.at(unit[0])) << "the new pack is in place";
        EXPECT_EQ(after.at(unit[1]), after.at(unit[0])) << "its backup is a copy of it";
        EXPECT_EQ(after.at(unit[3]), after.at(unit[2])) << "the achievements' backup is a copy of them";
    } else {
        for (const std::string& file : unit)
            EXPECT_EQ(after.at(file), before.at(file)) << file << " is kept as it was";
    }
    for (const auto& [path, bytes] : after) {
        std::string target;
        EXPECT_FALSE(IsDurableTemporaryName(fs::path(path).filename().string(), target))
            << path << " is left";
    }
    ASSERT_NO_FATAL_FAILURE(RestartInTheTower(&after));
    EXPECT_EQ(HatchOpen(), room.lands);
    EXPECT_EQ(HatchEarned(), room.lands);
}

// ---- a question the story asked of its own

// A way the game ends with a question open, the player answering nothing.
struct SGameEnd {
    const char* name;
    std::function<void(GuideSave&)> end;
};

std::ostream& operator<<(std::ostream& out, const SGameEnd& end)
{
    return out << end.name;
}

const SGameEnd kGameEnds[] = {
    // A crash or a kill -9: the player's files as they are on disk.
    {"AKill",
     [](GuideSave& game) { TovikTest::KeepFolderThrough(game.userData.Path(), [&game] { game.Close(); }); }},
    {"TheWindowClosed", [](GuideSave& game) { ASSERT_NO_FATAL_FAILURE(game.CloseTheWindow()); }},
    {"SIGTERM",
     [](GuideSave& game) {
         ASSERT_EQ(std::raise(SIGTERM), 0);
         ASSERT_NO_FATAL_FAILURE(game.RunToTheEnd());
     }},
};

// Which of the belfry's questions the story asks: the first visit's, or the one its timer asks at its end
// (started by the first one's "Yes"), each with the element its "Yes" shows.
struct SStoryQuestion {
    const char* name;
    const char* dialog;
    const char* shownByYes;
};

std::ostream& operator<<(std::ostream& out, const SStoryQuestion& question)
{
    return out << question.name;
}

class AStoryQuestionLeftOpen
    : public GuideGame::GuideGameCase<GuideSave, std::tuple<const char*, SStoryQuestion, SGameEnd>> {};

// The question stands open 3 s (the saves that follow its ask written), the game ends answering nothing:
// after a restart the question is asked again, and the first one is not once answered; its "Yes" is an
// answer, so a kill after it and a restart find it answered and never ask it again.
TEST_P(AStoryQuestionLeftOpen, IsAskedAgainAfterARestartUntilItIsAnswered)
{
    const SStoryQuestion& question = std::get<1>(GetParam());
    const bool byTimer = std::string(question.name) == "TheTimersEnd";
    ASSERT_NO_FATAL_FAILURE(StartAndClimbToTheBelfry());
    ASSERT_EQ(TopDialog(), "BellQuestion") << "the first visit asks";
    if (byTimer) {
        ClickAndWait(392, 430); // "Yes": the bell rings and the pigeon's timer starts
        ASSERT_EQ(TopDialog(), "");
        ASSERT_TRUE(InTheBelfryShows("Bell"));
        Play(4.5);
        ASSERT_EQ(TopDialog(), "PigeonQuestion") << "the timer's end asks";
    }
    Play(kSoon);
    ASSERT_EQ(TopDialog(), question.dialog);
    const size_t before = warnings.lines().size();
    ASSERT_NO_FATAL_FAILURE(std::get<2>(GetParam()).end(*this));
    ExpectNoWarningSince(before);

    ASSERT_NO_FATAL_FAILURE(StartAgainInTheBelfry());
    EXPECT_EQ(TopDialog(), question.dialog) << "the question left open is asked again";
    EXPECT_FALSE(InTheBelfryShows(question.shownByYes)) << "nobody said yes";
    EXPECT_EQ(InTheBelfryShows("Bell"), byTimer) << "the answer before it is kept";
    const size_t asked = warnings.lines().size();
    ClickAndWait(392, 430); // "Yes"
    EXPECT_EQ(TopDialog(), "");
    EXPECT_TRUE(InTheBelfryShows(question.shownByYes));
    Play(kSoon);
    TovikTest::KeepFolderThrough(userData.Path(), [this] { Close(); });

    ASSERT_NO_FATAL_FAILURE(StartAgainInTheBelfry());
    for (int frame = 0; frame < int(kSoon * 30); ++frame) {
        Play(1.0 / 30);
        ASSERT_NE(TopDialog(), question.dialog) << "a question answered is asked again";
    }
    EXPECT_TRUE(InTheBelfryShows(question.shownByYes)) << "the answer is kept";
    EXPECT_EQ(InTheBelfryShows("Bell"), true);
    ExpectNoWarningSince(asked);
}

// ---- the game's random numbers

// A seeded run draws the same numbers with a save written between its draws as without: the save (its
// unit taken on the main thread, its files written on its job) takes no number of the game's generator.
TEST_P(GuideSaveTest, ASaveTakesNoNumberOfTheGamesSeededSequence)
{
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    Project()->WaitForSaveJob();
    auto draws = [](int count) {
        std::vector<int> numbers;
        for (int i = 0; i < count; ++i)
            numbers.push_back(RandomNumber());
        return numbers;
    };
    SeedRandomNumbers(1234);
    const std::vector<int> unsaved = draws(8);

    const FolderState before = ReadTree(userData.Path());
    SeedRandomNumbers(1234);
    std::vector<int> saved = draws(4);
    Project()->GetSave().Write();
    Project()->GetSave().WaitForJob();
    const std::vector<int> after = draws(4);
    saved.insert(saved.end(), after.begin(), after.end());
    EXPECT_FALSE(Project()->GetSave().HasFailed());
    const FolderState written = ReadTree(userData.Path());
    const std::string slot = PathOf(written, "Save_01.zul");
    ASSERT_FALSE(slot.empty());
    EXPECT_NE(written.at(slot), before.count(slot) ? before.at(slot) : std::string()) << "a pack is written";
    EXPECT_EQ(saved, unsaved);
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, GuideSaveTest, ::testing::Values("xml", "bin"));
INSTANTIATE_TEST_SUITE_P(
    BothMapForms, ALoftMovement,
    ::testing::Combine(
        ::testing::Values("xml", "bin"),
        ::testing::Values(SLoftMovement{"TheBucketsFlight", SLoftMovement::kBucket, 590, 320, 20.0},
                          SLoftMovement{"TheOwlsFade", SLoftMovement::kOwl, 192, 436, 15.0},
                          SLoftMovement{"ThePlanesFlight", SLoftMovement::kPlane, 92, 636, 12.0}),
        ::testing::Values(SKillMoment{"During", false, false}, SKillMoment{"RightAfterLanding", true, false},
                          SKillMoment{"AfterLanding", true, true})),
    [](const testing::TestParamInfo<ALoftMovement::ParamType>& info) {
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name + "_" +
               std::get<2>(info.param).name;
    });
INSTANTIATE_TEST_SUITE_P(BothMapForms, AnItemOnItsWayToTheBar,
                         ::testing::Combine(::testing::Values("xml", "bin"),
                                            ::testing::Values(SItemFlightKill{"During", 0.0},
                                                              SItemFlightKill{"AfterLanding", 2.0})),
                         [](const testing::TestParamInfo<AnItemOnItsWayToTheBar::ParamType>& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });
INSTANTIATE_TEST_SUITE_P(BothMapForms, AnItemObjectFadingOut,
                         ::testing::Combine(::testing::Values("xml", "bin"),
                                            ::testing::Values(SItemFlightKill{"During", 0.0},
                                                              SItemFlightKill{"AfterTheFade", 1.0})),
                         [](const testing::TestParamInfo<AnItemObjectFadingOut::ParamType>& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });
INSTANTIATE_TEST_SUITE_P(
    BothMapForms, AStoryQuestionLeftOpen,
    ::testing::Combine(::testing::Values("xml", "bin"),
                       ::testing::Values(SStoryQuestion{"TheFirstVisit", "BellQuestion", "Bell"},
                                         SStoryQuestion{"TheTimersEnd", "PigeonQuestion", "Pigeon"}),
                       ::testing::ValuesIn(kGameEnds)),
    [](const testing::TestParamInfo<AStoryQuestionLeftOpen::ParamType>& info) {
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name + "_" +
               std::get<2>(info.param).name;
    });
INSTANTIATE_TEST_SUITE_P(
    BothKinds, AFailingDisk,
    ::testing::Combine(
        ::testing::Values("bin"),
        ::testing::Values(SFailingDisk{"DiskFull", ENOSPC, "SAVE_FAILED_DISK_FULL", "the disk is full"},
                          SFailingDisk{"ReadOnly", EROFS, "SAVE_FAILED_READ_ONLY", "cannot be written"},
                          // A data folder that cannot be written: the player's folder could not be made.
                          SFailingDisk{"FolderNotMade", ENOENT, "SAVE_FAILED_READ_ONLY",
                                       "cannot be written"})),
    [](const testing::TestParamInfo<AFailingDisk::ParamType>& info) {
        return std::string(std::get<1>(info.param).what);
    });
INSTANTIATE_TEST_SUITE_P(
    Ways, AFailedSaveOnTheWayToTheMenu,
    ::testing::Combine(::testing::Values("bin"),
                       ::testing::Values(SAfterTheMenu{"Start", SAfterTheMenu::kStart},
                                         SAfterTheMenu{"Quit", SAfterTheMenu::kQuit},
                                         SAfterTheMenu{"KillAfterATry", SAfterTheMenu::kKillAfterATry},
                                         SAfterTheMenu{"StartBeforeRoom", SAfterTheMenu::kStartBeforeRoom},
                                         SAfterTheMenu{"QuitWithNoRoom", SAfterTheMenu::kQuitWithNoRoom})),
    [](const testing::TestParamInfo<AFailedSaveOnTheWayToTheMenu::ParamType>& info) {
        return std::string(std::get<1>(info.param).what);
    });
INSTANTIATE_TEST_SUITE_P(Rooms, ADiskWithLittleRoom,
                         ::testing::Combine(::testing::Values("bin"),
                                            ::testing::Values(SDiskRoom{"OnePackAndAHalf", 1.5, true},
                                                              SDiskRoom{"HalfAPack", 0.5, false})),
                         [](const testing::TestParamInfo<ADiskWithLittleRoom::ParamType>& info) {
                             return std::string(std::get<1>(info.param).what);
                         });

} // namespace GuideSaveTest
