// The demo on a disk that refuses the player's files. A new player made in the players' list is a write of
// the player's like a save, kept when it fails, told where the player is, tried again every few seconds and
// once more at the quit; once room is made a kill keeps the new player, current; with no room ever the quit
// tells the player, and the players saved before stay as they were. A game won on the Puzzles page is told
// over the page the game leads back to until it is answered, kept through the tries the page makes, and
// written once room is made, so that a kill then keeps the win. A kill that left the story's pack ahead of
// the progress file, then a game won on the Puzzles page before Start: the story's step comes back with its
// achievement. A start on a full disk tells, keeps and tries again the player files it writes; the players'
// list opened during a save on a slow disk writes through the save's one job. A player whose story is saved
// is told her last save is kept, and a second player failing on the same disk is told too. The story's end on
// a full disk is kept for the player who finished it through the menu, another player made and chosen, and a
// player deleted: once room is made the end is written whole for her (the end's achievement, no slot), the
// other player's files are her own, and nothing of a deleted player is written back.
#include "demo_puzzles.h"
#include "file_events.h"

#include "minigames/beams/starfish_minigame.h"

#include "filesystem/locale_editor.h"
#include "filesystem/locale_system.h"
#include "game/diary/achievement.h"
#include "platform/folder_lock.h"
#include "platform/win32/win32_system.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "project/save.h"
#include "support/log_counter.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace DemoTest {

namespace {

// What follows the new player made on a full disk.
struct SAfterTheNewPlayer {
    const char* what;
    // Room is made before the kill, or never (and the game quits).
    bool roomMade;
};

class ANewPlayerOnAFullDisk : public DemoFixture, public ::testing::WithParamInterface<SAfterTheNewPlayer> {};

TEST_P(ANewPlayerOnAFullDisk, IsToldKeptAndWrittenOnceRoomIsMade)
{
    const SAfterTheNewPlayer& after = GetParam();
    Project()->WaitForSaveJob();
    const FileEvents::FolderState before = FileEvents::ReadTree(userData.Path());
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse layerInUse(failing);

    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(0.5);
    EXPECT_GT(failing.refused, 0);
    EXPECT_TRUE(Project()->GetSave().HasFailed());
    EXPECT_EQ(TopDialog(), "SaveFailed") << "the player is told at the menu";
    EXPECT_EQ(FileEvents::ReadTree(userData.Path()), before) << "nothing saved before is lost";
    Click(512, 460); // the box's OK
    Play(0.5);
    Play(CSave::kRetryDelay + 1.0);
    EXPECT_TRUE(Project()->GetSave().HasKeptSave()) << "kept after a try that fails too";

    FileEvents::FolderState left;
    if (after.roomMade) {
        failing.failing = false;
        Play(CSave::kRetryDelay + 1.0);
        Project()->WaitForSaveJob();
        EXPECT_FALSE(Project()->GetSave().HasFailed());
        left = FileEvents::ReadTree(userData.Path());
    } else {
        testing::internal::CaptureStderr();
        Close();
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("the disk is full"), std::string::npos) << "the quit tells the player: " << told;
        left = FileEvents::ReadTree(userData.Path());
        EXPECT_EQ(left, before) << "nothing saved before is lost";
    }
    SetDurableFileLayer(nullptr);

    Close();
    FileEvents::WriteTree(userData.Path(), left);
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    EXPECT_EQ(profiles->FindProfileByName("Ada") != nullptr, after.roomMade) << "the new player";
    EXPECT_EQ(CurrentPlayer(), after.roomMade ? "Ada" : "Mira") << "the player current when it was written";
    EXPECT_TRUE(profiles->FindProfileByName("Mira")) << "the player saved before";
}

INSTANTIATE_TEST_SUITE_P(Ways, ANewPlayerOnAFullDisk,
                         ::testing::Values(SAfterTheNewPlayer{"RoomMadeThenAKill", true},
                                           SAfterTheNewPlayer{"NoRoomEverThenAQuit", false}),
                         [](const testing::TestParamInfo<SAfterTheNewPlayer>& info) {
                             return std::string(info.param.what);
                         });

// What the player answers the quit's system box on a full disk, ask by ask, and before which answer room is
// made.
struct SQuitBoxAnswers {
    const char* what;
    // The button pressed at each ask: 0 "Try again", 1 "Quit without saving"; -3 stands for an end asked of
    // the game while the box is up (a SIGTERM, a logout).
    std::vector<int> answers;
    // Room is made before this ask is answered (-1: never).
    int roomMadeAt;
    // The player made before the quit is written.
    bool written;
};

class AQuitOnAFullDisk : public DemoFixture, public ::testing::WithParamInterface<SQuitBoxAnswers> {};

// The quit's own save fails: a system box says so and asks to try again (once room is made) or to quit
// without it, as often as the save fails; an end asked answers it at once with one last try.
TEST_P(AQuitOnAFullDisk, AsksToTryAgainOrToQuitWithout)
{
    const SQuitBoxAnswers& given = GetParam();
    Project()->WaitForSaveJob();
    const FileEvents::FolderState before = FileEvents::ReadTree(userData.Path());
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    SetDurableFileLayer(&failing);
    struct SBack {
        ~SBack()
        {
            SetDurableFileLayer(nullptr);
            Win32::SetMessageBoxAnswererForTests(nullptr);
        }
    } back;
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(0.5);
    Click(512, 460); // the in-game box's OK
    Play(0.5);

    std::vector<std::string> texts, captions, buttons;
    Win32::SetMessageBoxAnswererForTests(
        [&](const std::string& text, const std::string& caption, const std::vector<std::string>& words) {
            const std::size_t ask = texts.size();
            texts.push_back(text);
            captions.push_back(caption);
            buttons = words;
            if (int(ask) == given.roomMadeAt)
                failing.failing = false;
            return ask < given.answers.size() ? given.answers[ask] : 1;
        });
    Close();
    Win32::SetMessageBoxAnswererForTests(nullptr);
    SetDurableFileLayer(nullptr);

    ASSERT_EQ(texts.size(), given.answers.size()) << "asked again after each try that failed, and only then";
    for (const std::string& text : texts) {
        EXPECT_NE(text.find("the disk is full"), std::string::npos) << text;
        EXPECT_EQ(text.find("the game tries again"), std::string::npos) << "it does not, unasked: " << text;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 72u) << "the box shows its lines whole: " << line;
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"Try again", "Quit without saving"}));
    EXPECT_EQ(captions.front().rfind("The Lantern Keeper", 0), 0u) << captions.front();
    const FileEvents::FolderState left = FileEvents::ReadTree(userData.Path());
    if (!given.written) {
        EXPECT_EQ(left, before) << "nothing saved before is lost";
    }
    FileEvents::WriteTree(userData.Path(), left);
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    EXPECT_EQ(profiles->FindProfileByName("Ada") != nullptr, given.written) << "the new player";
    EXPECT_EQ(CurrentPlayer(), given.written ? "Ada" : "Mira");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AQuitOnAFullDisk,
    ::testing::Values(SQuitBoxAnswers{"TryAgainBeforeRoomThenOnceRoomIsMade", {0, 0}, 1, true},
                      SQuitBoxAnswers{"QuitWithout", {1}, -1, false},
                      SQuitBoxAnswers{"TryAgainWithoutRoomThenQuitWithout", {0, 1}, -1, false},
                      SQuitBoxAnswers{"AnEndAskedOnceRoomIsMadeHasItsLastTry", {-3}, 0, true},
                      SQuitBoxAnswers{"AnEndAskedOnAFullDiskEnds", {-3}, -1, false}),
    [](const testing::TestParamInfo<SQuitBoxAnswers>& info) { return std::string(info.param.what); });

using AQuitBoxWithoutItsKeys = DemoFixture;

// A game whose texts lack the quit box's keys: its box shows the engine's own English words, and the log
// names each key once as those words shown in its place, though the box asks twice.
TEST_F(AQuitBoxWithoutItsKeys, ShowsTheEnginesWordsAndNamesEachKeyOnceAsThem)
{
    const char* const lacked[] = {"SAVE_FAILED_DISK_FULL_AT_QUIT", "SAVE_TRY_AGAIN", "SAVE_QUIT_WITHOUT"};
    std::shared_ptr<ILocaleEditor> texts = GetEngine()->GetLocaleSystem()->GetEditor();
    TextTable kept;
    texts->CollectTexts(kept);
    for (const char* key : lacked)
        ASSERT_EQ(kept.erase(key), 1u) << key;
    texts->ReplaceTexts(kept);
    Project()->WaitForSaveJob();
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse layerInUse(failing);
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(0.5);
    Click(512, 460); // the in-game box's OK
    Play(0.5);

    std::vector<std::string> shown, buttons;
    TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
    Win32::SetMessageBoxAnswererForTests(
        [&](const std::string& text, const std::string&, const std::vector<std::string>& words) {
            shown.push_back(text);
            buttons = words;
            return shown.size() == 1 ? 0 : 1; // Try again, in vain; then Quit without saving
        });
    Close();
    Win32::SetMessageBoxAnswererForTests(nullptr);

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.front().rfind("The game could not be saved. Make some room", 0), 0u) << shown.front();
    EXPECT_EQ(buttons, (std::vector<std::string>{"Try again", "Quit without saving"}));
    for (const char* key : lacked) {
        const std::string named = std::string("the key \"") + key + "\" is in none of its texts files";
        EXPECT_EQ(log.count({named + ", so the engine's own words are shown in its place"}), 1)
            << key << "; " << log.last();
    }
    EXPECT_EQ(log.count({"shown as it is"}), 0) << log.last();
}

using DemoStartUpTest = DemoFixture;

// A start on a full disk: the player files the start-up writes fail, and are told at the menu, kept and tried
// again as a save's; once room is made the next try writes them.
TEST_F(DemoStartUpTest, OnAFullDiskTellsKeepsAndTriesThePlayerFilesAgain)
{
    Project()->WaitForSaveJob();
    Close();
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse layerInUse(failing);
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    Play(1.0);
    ASSERT_GT(failing.refused, 0) << "the start-up writes the player files";
    EXPECT_TRUE(Project()->GetSave().HasFailed());
    EXPECT_TRUE(Project()->GetSave().HasKeptSave());
    EXPECT_EQ(TopDialog(), "SaveFailed") << "the player is told at the menu";
    Click(512, 460); // the box's OK
    Play(0.5);
    const int refused = failing.refused;
    Play(CSave::kRetryDelay + 1.0);
    EXPECT_GT(failing.refused, refused) << "tried again";
    failing.failing = false;
    Play(CSave::kRetryDelay + 1.0);
    Project()->WaitForSaveJob();
    EXPECT_FALSE(Project()->GetSave().HasFailed());
    EXPECT_FALSE(Project()->GetSave().HasKeptSave());
}

// A disk whose every sync takes a while, which counts the threads holding a file of the player's open at
// once.
class CSlowDisk final : public FileEvents::CForwardingLayer {
public:
    explicit CSlowDisk(IDurableFileLayer& real) : CForwardingLayer(real) {}
    int Create(const std::string& path) override
    {
        const int handle = CForwardingLayer::Create(path);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (handle >= 0) {
            m_open[handle] = std::this_thread::get_id();
            std::set<std::thread::id> writers;
            for (const auto& [open, thread] : m_open)
                writers.insert(thread);
            mostWriters = std::max(mostWriters, int(writers.size()));
            if (std::this_thread::get_id() == m_game)
                ++onTheGamesThread;
        }
        return handle;
    }
    bool Close(int handle) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open.erase(handle);
        }
        return CForwardingLayer::Close(handle);
    }
    int mostWriters = 0;
    int onTheGamesThread = 0;

private:
    bool Before(ECall call) override
    {
        if (call == kOther)
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return true;
    }
    std::mutex m_mutex;
    std::map<int, std::thread::id> m_open;
    const std::thread::id m_game = std::this_thread::get_id();
};

// The players' list opened while the save of the way back to the menu is still being written on a slow disk:
// the list shows, every write of the player's folder goes through the save's one job in order (never two
// writers at once, none on the game's thread), and a kill after it keeps the story's step and the player.
TEST_F(DemoStartUpTest, ThePlayersListOpenedDuringASaveWritesThroughTheSavesJob)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
    Project()->WaitForSaveJob();
    CSlowDisk slow(GetDurableFileLayer());
    FileEvents::CLayerInUse layerInUse(slow);
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_EQ(CurrentNode(), "MainMenu");
    Click(682 + 150, 200 + 40); // the players' list
    Play(0.5);
    EXPECT_EQ(TopDialog(), "Profiles");
    Click(512, 220 + 25); // the first player, chosen
    Play(0.2);
    Click(512, 220 + 25);
    Play(1.0);
    Project()->WaitForSaveJob();
    EXPECT_FALSE(Project()->GetSave().HasFailed());
    SetDurableFileLayer(nullptr);
    EXPECT_EQ(slow.mostWriters, 1) << "one writer of the player's folder at a time";
    EXPECT_EQ(slow.onTheGamesThread, 0) << "nothing written on the game's thread";

    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    EXPECT_EQ(CurrentPlayer(), "Mira");
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    ASSERT_TRUE(Key());
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInInventory) << "the step is kept";
}

struct ADemoPuzzleWonOnAFullDisk : DemoPuzzlesFixture {
    ADemoPuzzleWonOnAFullDisk()
        : DemoPuzzlesFixture({10, "Starfish", "StarfishPuzzles", "StarfishScene", {"Starfish"}})
    {
    }
    // The collection's first game entered and won, back on the page.
    void WinTheFirstGame()
    {
        ASSERT_NO_FATAL_FAILURE(EnterTheGame(0));
        std::shared_ptr<IHintMinigameQuery> query = GetHintMinigameQuery();
        ASSERT_TRUE(query);
        ASSERT_TRUE(query->SolveMinigame(Game("Starfish")));
        ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    }
};

TEST_F(ADemoPuzzleWonOnAFullDisk, IsToldOverThePageAndKeptUntilRoomIsMade)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    Project()->WaitForSaveJob();
    const FileEvents::FolderState before = FileEvents::ReadTree(userData.Path());
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse layerInUse(failing);

    ASSERT_NO_FATAL_FAILURE(WinTheFirstGame());
    Play(1.0);
    EXPECT_GT(failing.refused, 0) << "the win is saved";
    EXPECT_TRUE(Project()->GetSave().HasFailed());
    EXPECT_EQ(TopDialog(), "SaveFailed") << "told over the page the won game led back to";
    EXPECT_EQ(FileEvents::ReadTree(userData.Path()), before) << "nothing saved before is lost";
    Play(CSave::kRetryDelay + 1.0);
    EXPECT_TRUE(Project()->GetSave().HasKeptSave()) << "kept after a try on the page that fails too";
    EXPECT_EQ(TopDialog(), "SaveFailed") << "it stays until it is answered";
    Click(512, 460); // the box's OK
    Play(0.5);
    EXPECT_EQ(TopDialog(), "");

    failing.failing = false;
    Play(CSave::kRetryDelay + 1.0);
    Project()->WaitForSaveJob();
    EXPECT_FALSE(Project()->GetSave().HasFailed());
    SetDurableFileLayer(nullptr);
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    EXPECT_TRUE(Tick("Starfish")->IsVisibleInTree()) << "the win is kept";
}

// Whether the box on top counts the key it shows, in its label's font, among the texts that font must hold
// (the font report and the glyph subset built from it take the texts from there).
bool FailureBoxFontHoldsItsText(CProject& project)
{
    std::shared_ptr<CHierarchy> map = project.GetActiveMap();
    HierarchyObjectPtr box = map ? map->GetTopDialog() : nullptr;
    auto label = box ? CastByClassDescriptor<CLabel>(box->FindChild("Text")) : nullptr;
    if (!label)
        return false;
    std::vector<FontUsageRecord> records;
    box->CollectFontUsage(records);
    const FontUsageRecord shown{label->GetFontName(), label->GetText()};
    return std::find(records.begin(), records.end(), shown) != records.end();
}

// A player whose story is saved wins a game of the Puzzles page on a full disk: she is told that her last
// save is kept (it is: her story's), not that nothing was saved before. She answers the box; a second player
// made on the same full disk, whose first save fails too, is told as well, that nothing was saved before.
// The box's font holds the characters of either text.
TEST_F(ADemoPuzzleWonOnAFullDisk, IsToldToEachPlayerWithWhatSheHasSaved)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(3.0);
    Project()->WaitForSaveJob();
    ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
    Project()->WaitForSaveJob();
    ASSERT_GT(SaveSlotFiles(userData.Path()), 0) << "the story is saved";
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    Project()->WaitForSaveJob();
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse layerInUse(failing);

    ASSERT_NO_FATAL_FAILURE(WinTheFirstGame());
    Play(1.0);
    ASSERT_EQ(TopDialog(), "SaveFailed");
    EXPECT_EQ(FailureBoxText(*Project()), "SAVE_FAILED_DISK_FULL") << "her story's save is kept";
    EXPECT_TRUE(FailureBoxFontHoldsItsText(*Project()));
    Click(512, 460); // the box's OK
    Play(0.5);
    ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
    if (TopDialog() == "SaveFailed") {
        Click(512, 460);
        Play(0.5);
    }
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(1.0);
    EXPECT_EQ(TopDialog(), "SaveFailed") << "the second player is told too";
    EXPECT_EQ(FailureBoxText(*Project()), "SAVE_FAILED_DISK_FULL_NONE_KEPT") << "she has no save at all";
    EXPECT_TRUE(FailureBoxFontHoldsItsText(*Project()));
}

// A player made on a full disk beside a player whose story is saved: her first write fails, and she is told
// that nothing was saved before (the players' list and the other player's files are not her save).
TEST_F(DemoStartUpTest, ANewPlayerBesideAPlayerWithASaveIsToldNothingWasSaved)
{
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    Play(3.0);
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
    Project()->WaitForSaveJob();
    ASSERT_GT(SaveSlotFiles(userData.Path()), 0) << "Mira's story is saved";
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse layerInUse(failing);

    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(1.0);
    ASSERT_EQ(TopDialog(), "SaveFailed");
    EXPECT_EQ(FailureBoxText(*Project()), "SAVE_FAILED_DISK_FULL_NONE_KEPT") << "Ada has no save";
    EXPECT_TRUE(FailureBoxFontHoldsItsText(*Project()));
}

// A first start where the player's folder cannot be made, and what stops it: the box the start-up's player
// files fail with.
struct SFirstStartRefused {
    const char* what;
    // The disk's refusal, and its stand-in for the lock file beside the game's folder.
    int error;
    CFolderLock::ERefusedForTests lock;
    const char* told;
};

class AFirstStartWithoutThePlayersFolder : public DemoFixture,
                                           public ::testing::WithParamInterface<SFirstStartRefused> {};

// A first start where the player's folder cannot be made (a data folder that cannot be written, or a full
// disk): the start-up's player files fail before any player exists, and the box over the name screen says why
// (a full disk as a full disk, not as a folder missing) and that nothing was saved before.
TEST_P(AFirstStartWithoutThePlayersFolder, IsToldWhyAndThatNothingWasSaved)
{
    Close();
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(userData.Path()))
        std::filesystem::remove_all(entry.path());
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), GetParam().error);
    FileEvents::CLayerInUse layerInUse(failing);
    CFolderLock::SetRefusedForTests(GetParam().lock);
    struct SBack {
        ~SBack() { CFolderLock::SetRefusedForTests(CFolderLock::ERefusedForTests::kNothing); }
    } back;
    Make();
    ASSERT_NO_FATAL_FAILURE(Launch());
    Play(2.0);
    EXPECT_GT(failing.refused, 0) << "the start-up writes the player files";
    EXPECT_TRUE(FileEvents::ReadTree(userData.Path()).empty()) << "no file can be made";
    ASSERT_EQ(TopDialog(), "SaveFailed");
    EXPECT_EQ(FailureBoxText(*Project()), GetParam().told) << "nothing was ever saved";
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, AFirstStartWithoutThePlayersFolder,
    ::testing::Values(SFirstStartRefused{"AFolderThatCannotBeWritten", EROFS,
                                         CFolderLock::ERefusedForTests::kCreating,
                                         "SAVE_FAILED_READ_ONLY_NONE_KEPT"},
                      SFirstStartRefused{"AFullDisk", ENOSPC,
                                         CFolderLock::ERefusedForTests::kCreatingWithoutRoom,
                                         "SAVE_FAILED_DISK_FULL_NONE_KEPT"}),
    [](const testing::TestParamInfo<SFirstStartRefused>& info) { return std::string(info.param.what); });

// The save of the shed's door opened, killed at each of its file events; at the next start a game is won on
// the Puzzles page before Start, whose save writes the progress file as a save of its own pack. A kill after
// the story's pack was in place and before its progress file left the pack's copy of the achievements ahead
// of the file: the win's progress file must not tie with it nor pass it without it, so that Start finds the
// door open exactly when "DoorOpened" is earned.
using AKillThenADemoPuzzleWon = ADemoPuzzleWonOnAFullDisk;

TEST_F(AKillThenADemoPuzzleWon, BeforeStartKeepsTheStorysStepWithItsAchievement)
{
    auto doorEarned = [this] { return Earned("DoorOpened"); };
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
    Play(3.0);
    Project()->WaitForSaveJob();
    FileEvents::CFolderAtEachFileEvent kills(GetDurableFileLayer(), userData.Path());
    kills.TakeNow();
    FileEvents::CLayerInUse layerInUse(kills);
    ASSERT_NO_FATAL_FAILURE(UseTheKeyOn(400, 520));
    ASSERT_EQ(Door()->GetCurrentState(), "Open");
    ASSERT_TRUE(doorEarned());
    Play(3.0);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    kills.TakeNow();
    ASSERT_GE(kills.states.size(), 3u) << "the old save, the new pack in place, the whole new save";

    int both = 0;
    for (size_t i = 0; i < kills.states.size(); ++i) {
        SCOPED_TRACE("the folder left by a kill, state " + std::to_string(i));
        Close();
        FileEvents::WriteTree(userData.Path(), kills.states[i]);
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        ASSERT_NO_FATAL_FAILURE(OpenThePage());
        ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
        ASSERT_NO_FATAL_FAILURE(WinTheFirstGame());
        Play(1.0);
        Project()->WaitForSaveJob();
        ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
        ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
        const bool open = Door()->GetCurrentState() == "Open";
        EXPECT_EQ(doorEarned(), open) << "the achievement is held exactly when its step is";
        both += open;
    }
    EXPECT_GE(both, 2) << "a kill after the pack is in place keeps both";
}

// ---- the story's end on a full disk

// Whether a file of that name lies under the folder.
bool HasFileNamed(const std::filesystem::path& folder, const std::string& name)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == name)
            return true;
    return false;
}

using TheDemosEndOnAFullDisk = DemoFixture;

// The end kept, then another player made and chosen before room is made, room made, a kill and a restart:
// the finished player has the end's achievement and her slot is gone, so that Start begins a new game; the
// other player has her own progress, without the end's achievement.
TEST_F(TheDemosEndOnAFullDisk, IsKeptForItsPlayerThroughAnotherPlayerMadeAndChosen)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    Project()->WaitForSaveJob();
    ASSERT_GT(SaveSlotFiles(userData.Path()), 0);
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse layerInUse(failing);
    ASSERT_NO_FATAL_FAILURE(EndTheStoryOn(failing));
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    EXPECT_FALSE(Earned("LanternLit")) << "the new player's own achievements";
    EXPECT_GT(SaveSlotFiles(userData.Path()), 0) << "nothing written yet";
    ASSERT_NO_FATAL_FAILURE(MakeRoom(failing));
    SetDurableFileLayer(nullptr);
    EXPECT_EQ(SaveSlotFiles(userData.Path()), 0) << "the finished story's slot is removed";

    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    EXPECT_EQ(CurrentPlayer(), "Ada");
    EXPECT_FALSE(Earned("LanternLit")) << "the other player's files are her own";
    EXPECT_EQ(SaveSlotFiles(userData.Path()), 0);
    ASSERT_NO_FATAL_FAILURE(ChoosePlayer(0));
    if (CurrentPlayer() != "Mira") {
        ASSERT_NO_FATAL_FAILURE(ChoosePlayer(1));
    }
    ASSERT_EQ(CurrentPlayer(), "Mira");
    Play(0.5);
    EXPECT_TRUE(Earned("LanternLit")) << "the finished player keeps the end's achievement";
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    ASSERT_TRUE(Key() && Lantern());
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInScene) << "Start begins a new game";
    EXPECT_NE(Lantern()->GetCurrentState(), "Lit");
}

// The end kept, another player made, the finished player chosen again and deleted before room is made (the
// other one becomes current): once room is
// made nothing of hers is written back (her progress file, her slot), and a new player of her name begins
// with no achievement of hers.
TEST_F(TheDemosEndOnAFullDisk, KeptForAPlayerDeletedIsNotWrittenBack)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    Project()->WaitForSaveJob();
    const std::string progress = CProject_Achievements::GetProgressFileName("Mira");
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse layerInUse(failing);
    ASSERT_NO_FATAL_FAILURE(EndTheStoryOn(failing));
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    // She is chosen again, and deleted while she is the current player.
    ASSERT_NO_FATAL_FAILURE(ChoosePlayer(0));
    if (CurrentPlayer() != "Mira") {
        ASSERT_NO_FATAL_FAILURE(ChoosePlayer(1));
    }
    ASSERT_EQ(CurrentPlayer(), "Mira");
    Play(0.5);
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> mira = profiles->FindProfileByName("Mira");
    ASSERT_TRUE(mira);
    ASSERT_TRUE(profiles->DeleteProfile(mira));
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    ASSERT_NO_FATAL_FAILURE(MakeRoom(failing));
    SetDurableFileLayer(nullptr);
    EXPECT_FALSE(HasFileNamed(userData.Path(), progress)) << "her progress file is not written back";
    EXPECT_EQ(SaveSlotFiles(userData.Path()), 0) << "nor her slot";

    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    EXPECT_FALSE(profiles->FindProfileByName("Mira"));
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Mira"));
    Play(0.5);
    EXPECT_FALSE(Earned("LanternLit")) << "a new player of her name has none of her achievements";
}

} // namespace

} // namespace DemoTest
