// The demo on a disk that refuses the player's files. A new player made in the players' list is a write of
// the player's like a save, kept when it fails, told where the player is, tried again every few seconds and
// once more at the quit; once room is made a kill keeps the new player, current; with no room ever the quit
// tells the player, and the players saved before stay as they were. A game won on the Puzzles page is told
// over the page the game leads back to until it is answered, kept through the tries the page makes, and
// written once room is made, so that a kill then keeps the win. A kill that left the story's pack ahead of
// the progress file, then a game won on the Puzzles page before Start: the story's step comes back with its
// achievement.
#include "demo_puzzles.h"
#include "file_events.h"

#include "minigames/beams/starfish_minigame.h"

#include "game/diary/achievement.h"
#include "platform/win32/win32_system.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "project/save.h"

#include <sstream>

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
    SetDurableFileLayer(&failing);
    struct SLayerBack {
        ~SLayerBack() { SetDurableFileLayer(nullptr); }
    } layerBack;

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

struct ADemoPuzzleWonOnAFullDisk : DemoPuzzlesFixture {
    ADemoPuzzleWonOnAFullDisk()
        : DemoPuzzlesFixture({10, "Starfish", "StarfishPuzzles", "StarfishScene", {"Starfish"}})
    {
    }
};

TEST_F(ADemoPuzzleWonOnAFullDisk, IsToldOverThePageAndKeptUntilRoomIsMade)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    Project()->WaitForSaveJob();
    const FileEvents::FolderState before = FileEvents::ReadTree(userData.Path());
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    SetDurableFileLayer(&failing);
    struct SLayerBack {
        ~SLayerBack() { SetDurableFileLayer(nullptr); }
    } layerBack;

    ASSERT_NO_FATAL_FAILURE(EnterTheGame(0));
    std::shared_ptr<IHintMinigameQuery> query = GetHintMinigameQuery();
    ASSERT_TRUE(query);
    ASSERT_TRUE(query->SolveMinigame(Game("Starfish")));
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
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

// The save of the shed's door opened, killed at each of its file events; at the next start a game is won on
// the Puzzles page before Start, whose save writes the progress file as a save of its own pack. A kill after
// the story's pack was in place and before its progress file left the pack's copy of the achievements ahead
// of the file: the win's progress file must not tie with it nor pass it without it, so that Start finds the
// door open exactly when "DoorOpened" is earned.
using AKillThenADemoPuzzleWon = ADemoPuzzleWonOnAFullDisk;

TEST_F(AKillThenADemoPuzzleWon, BeforeStartKeepsTheStorysStepWithItsAchievement)
{
    auto doorEarned = [this] {
        std::shared_ptr<CProject_Achievements> node = Project()->GetAchievements();
        std::shared_ptr<CHierarchy> map = node ? node->GetAchievementMap() : nullptr;
        auto achievement = CastByClassDescriptor<CAchievement>(
            map ? map->FindObjectByPathNoCase("Container.DoorOpened") : nullptr);
        return achievement && achievement->IsCompleted();
    };
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
    Play(3.0);
    Project()->WaitForSaveJob();
    FileEvents::CFolderAtEachFileEvent kills(GetDurableFileLayer(), userData.Path());
    kills.TakeNow();
    SetDurableFileLayer(&kills);
    struct SLayerBack {
        ~SLayerBack() { SetDurableFileLayer(nullptr); }
    } layerBack;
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
        ASSERT_NO_FATAL_FAILURE(EnterTheGame(0));
        std::shared_ptr<IHintMinigameQuery> query = GetHintMinigameQuery();
        ASSERT_TRUE(query);
        ASSERT_TRUE(query->SolveMinigame(Game("Starfish")));
        ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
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

} // namespace

} // namespace DemoTest
