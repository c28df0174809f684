// The demo on a disk that refuses the player's files. A new player made in the players' list is a write of
// the player's like a save, kept when it fails, told where the player is, tried again every few seconds and
// once more at the quit; once room is made a kill keeps the new player, current; with no room ever the quit
// tells the player, and the players saved before stay as they were. A game won on the Puzzles page is told
// over the page the game leads back to until it is answered, kept through the tries the page makes, and
// written once room is made, so that a kill then keeps the win.
#include "demo_puzzles.h"
#include "file_events.h"

#include "minigames/beams/starfish_minigame.h"

#include "profiles/profile_manager.h"
#include "project/save.h"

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

} // namespace

} // namespace DemoTest
