// The demo's dialogs and achievements played through the real shell with clicks, typing and keys: the first
// run's name screen and the players' list, the main menu's quit question, the options with their live
// volumes and Cancel, Escape and the in-game menu over the garden, and the two achievements of the story,
// presented when earned, listed on the achievements screen, kept across a restart and per player.
#include "demo_fixture.h"

#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "game/dialogs/difficulty_dialog.h"
#include "game/diary/achievement.h"
#include "game/diary/achievement_container.h"
#include "game/diary/achievement_panel.h"
#include "platform/win32/win32_types.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "support/dialog_closers.h"
#include "support/log_counter.h"

#include <cmath>

namespace DemoTest {

namespace {

// Screen points of the demo's buttons: the main menu's, and those of the dialogs shown over a map.
constexpr int kMenuX = 682 + 150;
constexpr int kPlayersY = 200 + 40, kOptionsY = 400 + 40, kQuitY = 600 + 40;
constexpr int kYesX = 292 + 100, kNoX = 532 + 100, kQuestionY = 390 + 40;
constexpr int kLeftX = 292 + 100, kRightX = 532 + 100;

// The name of the dialog on top of the active map's stack; empty when none is open.
std::string TopDialogOf(const std::shared_ptr<CHierarchy>& map)
{
    HierarchyObjectPtr top = map ? map->GetTopDialog() : nullptr;
    return top ? top->GetName() : std::string();
}

} // namespace

// The first run, before any name is given: the fixture only starts the game over a fresh folder.
struct DemoFirstRunTest : ::testing::Test, TovikTest::DemoPlayer {
    TovikTest::TempDir userData;
    TovikTest::ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME", std::string(userData.Path())};
    TovikTest::OffscreenVideo video;

    void SetUp() override
    {
        D3D9::ResetControls();
        if (!D3D9::IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        Make();
        ASSERT_NO_FATAL_FAILURE(Launch());
    }
    void TearDown() override { Close(); }
    std::string TopDialog() const { return TopDialogOf(Project()->GetActiveMap()); }
    std::string SlotText(int slot) const
    {
        std::shared_ptr<CHierarchy> map = Project()->GetActiveMap();
        auto label = map ? CastByClassDescriptor<CLabel>(map->FindObjectByPathNoCase(
                               "Menu.MenuScene.Profiles.Slot" + std::to_string(slot)))
                         : nullptr;
        return label ? label->GetText() : std::string("(no slot)");
    }
};

TEST_F(DemoFirstRunTest, TheNameScreenRefusesAnEmptyNameThenThePlayersListMakesAndChoosesPlayers)
{
    Play(2.5);
    ASSERT_EQ(CurrentNode(), "NewProfile");
    ASSERT_EQ(TopDialog(), "NewProfile") << "the start-up check asks a first player for a name";

    // Without a player nothing closes the name screen, neither Escape nor an empty name.
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "NewProfile");
    Click(392 + 120, 430 + 40);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "BadName") << "an empty name is refused with a box";
    Click(392 + 120, 390 + 40);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "NewProfile");
    EXPECT_EQ(CurrentPlayer(), "");

    ASSERT_NO_FATAL_FAILURE(GiveName("Mira"));
    ASSERT_EQ(CurrentNode(), "MainMenu");
    EXPECT_EQ(CurrentPlayer(), "Mira");
    EXPECT_EQ(TopDialog(), "");

    // The players' list from the menu: a second player made there plays at once, and stays in the menu.
    Click(kMenuX, kPlayersY);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "Profiles");
    EXPECT_EQ(SlotText(0), "Mira");
    EXPECT_EQ(SlotText(1), "");
    Click(kLeftX, 450 + 40);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "NewProfile");
    // Only the game's name characters go in: its hyphen does, the slash, the dot and the star do not.
    Type("A/n.n*-Li");
    Click(392 + 120, 430 + 40);
    Play(1.5);
    EXPECT_EQ(CurrentNode(), "MainMenu");
    EXPECT_EQ(CurrentPlayer(), "Ann-Li");
    EXPECT_EQ(TopDialog(), "");

    // A click marks a name, a second one plays as it.
    Click(kMenuX, kPlayersY);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "Profiles");
    EXPECT_EQ(SlotText(0), "Mira");
    EXPECT_EQ(SlotText(1), "Ann-Li");
    Click(512, 220 + 25);
    Play(0.2);
    EXPECT_EQ(CurrentPlayer(), "Ann-Li") << "the first click only marks the name";
    Click(512, 220 + 25);
    Play(0.5);
    EXPECT_EQ(CurrentPlayer(), "Mira");
    EXPECT_EQ(TopDialog(), "");

    // Deleting asks first; "No" keeps the player, "Yes" deletes the marked one.
    Click(kMenuX, kPlayersY);
    Play(0.5);
    Click(512, 290 + 25);
    Play(0.2);
    Click(kRightX, 450 + 40);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "DeleteQuestion");
    Click(kNoX, kQuestionY);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "Profiles");
    EXPECT_EQ(SlotText(1), "Ann-Li");
    Click(kRightX, 450 + 40);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "DeleteQuestion");
    Click(kYesX, kQuestionY);
    Play(0.5);
    EXPECT_EQ(SlotText(0), "Mira");
    EXPECT_EQ(SlotText(1), "");
    ASSERT_TRUE(CProfileManager::GetInstance());
    EXPECT_EQ(CProfileManager::GetInstance()->GetProfileCount(), 1);
    EXPECT_EQ(CurrentPlayer(), "Mira");
    EXPECT_EQ(TopDialog(), "Profiles");
    Click(kRightX, 550 + 40);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "") << "Cancel closes the list";
    EXPECT_TRUE(Quit());
}

// A global profile that says "First_Run" 1 while it lists a player (damaged or edited by hand) would lead
// to the name screen with nothing to ask: the start goes on with the listed player, and the log says why.
TEST_F(DemoFirstRunTest, AFirstRunThatListsAPlayerGoesOnWithThatPlayer)
{
    Play(2.5);
    ASSERT_NO_FATAL_FAILURE(GiveName("Mira"));
    ASSERT_EQ(CurrentPlayer(), "Mira");
    ASSERT_TRUE(Quit());
    Close();
    const std::filesystem::path global = TovikTest::DemoProfileFolder(userData.Path()) / "GlobalProfile.prf";
    std::string text = TovikTest::ReadFile(global.string());
    const std::size_t at = text.find("<First_Run>0<");
    ASSERT_NE(at, std::string::npos) << text;
    text[at + 11] = '1';
    TovikTest::WriteFile(global.string(), text);

    TovikTest::LogLineCapture log;
    Make();
    ASSERT_NO_FATAL_FAILURE(Launch());
    Play(2.5);
    EXPECT_EQ(CurrentNode(), "MainMenu") << "the start stays on the screen of a first player";
    EXPECT_EQ(CurrentPlayer(), "Mira");
    EXPECT_EQ(TopDialog(), "");
    EXPECT_TRUE(log.Has({"GlobalProfile.prf", "\"First_Run\" 1", "'Mira'", "goes on with"}));
    EXPECT_TRUE(Quit());
}

// The game with its first player, in the main menu.
struct DemoDialogsTest : DemoFixture {
    std::shared_ptr<CProject_Achievements> AchievementsNode() const { return Project()->GetAchievements(); }
    std::shared_ptr<CAchievement> Achievement(const std::string& name) const
    {
        std::shared_ptr<CProject_Achievements> node = AchievementsNode();
        std::shared_ptr<CHierarchy> map = node ? node->GetAchievementMap() : nullptr;
        return map ? CastByClassDescriptor<CAchievement>(map->FindObjectByPathNoCase("Container." + name))
                   : nullptr;
    }
    std::shared_ptr<CAchievementContainer> Container() const
    {
        std::shared_ptr<CProject_Achievements> node = AchievementsNode();
        std::shared_ptr<CHierarchy> map = node ? node->GetAchievementMap() : nullptr;
        return map ? CastByClassDescriptor<CAchievementContainer>(map->FindObjectByPathNoCase("Container"))
                   : nullptr;
    }
    void OpenTheDoor()
    {
        // The first entry's greeting and the lantern's highlight pass first, as in the garden's own tests.
        Play(6.0);
        ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
        ASSERT_NO_FATAL_FAILURE(UseTheKeyOn(400, 530));
        Play(1.0);
        ASSERT_EQ(Door()->GetCurrentState(), "Open");
    }
};

TEST_F(DemoDialogsTest, TheQuitQuestionKeepsTheGameOnNoAndEndsItOnYes)
{
    ASSERT_EQ(CurrentNode(), "MainMenu");
    Click(kMenuX, kQuitY);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "QuitQuestion");
    Click(kNoX, kQuestionY);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "");
    EXPECT_EQ(CurrentNode(), "MainMenu");

    // Escape answers the question as "No" too.
    Click(kMenuX, kQuitY);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "QuitQuestion");
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "");

    EXPECT_TRUE(Quit()) << "the loop ends after \"Yes\"";
    EXPECT_EQ(LastMessage().message, std::uint32_t(Win32::MSG_QUIT));
}

TEST_F(DemoDialogsTest, TheOptionsVolumesReachTheManagersLiveCancelPutsThemBackAndOkKeepsThem)
{
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance();
    ASSERT_TRUE(music && sounds);
    const float musicBefore = music->GetVolume();
    const float soundBefore = sounds->GetSoundVolume();
    ASSERT_GT(musicBefore, 0.25f);
    ASSERT_GT(soundBefore, 0.25f);

    struct Case {
        const char* name;
        int closeX;
        bool kept;
    };
    for (const Case& c : {Case{"Cancel", kRightX, false}, Case{"OK", kLeftX, true}}) {
        SCOPED_TRACE(c.name);
        Click(kMenuX, kOptionsY);
        Play(0.5);
        ASSERT_EQ(TopDialog(), "Options");
        // The left arrows of the music bar (twice) and of the sound bar (once) turn the volumes down.
        Click(482 + 16, 250 + 16);
        Play(0.1);
        Click(482 + 16, 250 + 16);
        Play(0.1);
        Click(482 + 16, 320 + 16);
        Play(0.1);
        EXPECT_NEAR(music->GetVolume(), musicBefore - 0.2f, 0.01f) << "the music follows its bar at once";
        EXPECT_NEAR(sounds->GetSoundVolume(), soundBefore - 0.1f, 0.01f);
        Click(c.closeX, 510 + 40);
        Play(0.5);
        EXPECT_EQ(TopDialog(), "");
        const float musicAfter = c.kept ? musicBefore - 0.2f : musicBefore;
        const float soundAfter = c.kept ? soundBefore - 0.1f : soundBefore;
        EXPECT_NEAR(music->GetVolume(), musicAfter, 0.01f);
        EXPECT_NEAR(sounds->GetSoundVolume(), soundAfter, 0.01f);
        std::shared_ptr<IProfile> profile = CProfileManager::GetInstance()->GetCurrentProfile();
        ASSERT_TRUE(profile);
        EXPECT_NEAR(profile->GetMusicVolume(), musicAfter, 0.01f) << "the player's own setting";
    }

    // The kept volumes come back with the player after a restart.
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_NEAR(CMusicManager::GetInstance()->GetVolume(), musicBefore - 0.2f, 0.01f);
    EXPECT_NEAR(CSoundManager::GetInstance()->GetSoundVolume(), soundBefore - 0.1f, 0.01f);
    EXPECT_TRUE(Quit());
}

TEST_F(DemoDialogsTest, TheDifficultyChosenIsThePlayersOnlyWhenBothTheChoiceAndTheOptionsAreAccepted)
{
    std::shared_ptr<IProfile> profile = CProfileManager::GetInstance()->GetCurrentProfile();
    ASSERT_TRUE(profile);
    const int before = profile->GetDifficulty();
    ASSERT_NE(before, CDifficultyLevelDialog::kExpert);
    struct Case {
        const char* name;
        bool choiceAccepted, optionsAccepted;
    };
    for (const Case& c : {Case{"the choice cancelled", false, true},
                          Case{"the options cancelled", true, false}, Case{"both accepted", true, true}}) {
        SCOPED_TRACE(c.name);
        Click(kMenuX, kOptionsY);
        Play(0.5);
        ASSERT_EQ(TopDialog(), "Options");
        auto label = Find<CLabel>("Menu.MenuScene.Options.DifficultyButton.DifficultyButtonLabel");
        ASSERT_TRUE(label);
        const std::string shown = label->GetText();
        EXPECT_FALSE(shown.empty()) << "the options name the current difficulty";
        Click(482 + 125, 380 + 28);
        Play(0.5);
        ASSERT_EQ(TopDialog(), "Difficulty");
        Click(392 + 120, 410 + 35);
        Play(0.2);
        Click(c.choiceAccepted ? kLeftX : kRightX, 510 + 40);
        Play(0.5);
        ASSERT_EQ(TopDialog(), "Options");
        EXPECT_EQ(label->GetText(), c.choiceAccepted ? std::string("DIFFICULTY_EXPERT") : shown);
        EXPECT_EQ(profile->GetDifficulty(), before) << "nothing is kept before the options are";
        Click(c.optionsAccepted ? kLeftX : kRightX, 510 + 40);
        Play(0.5);
        EXPECT_EQ(TopDialog(), "");
        EXPECT_EQ(profile->GetDifficulty(),
                  c.choiceAccepted && c.optionsAccepted ? int(CDifficultyLevelDialog::kExpert) : before);
    }
    // OK wrote the choice at once: a game ended by a crash right after it starts with it.
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    std::shared_ptr<IProfile> again = CProfileManager::GetInstance()->GetCurrentProfile();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetDifficulty(), int(CDifficultyLevelDialog::kExpert));
    EXPECT_TRUE(Quit());
}

TEST_F(DemoDialogsTest, EscapeOpensTheInGameMenuOverTheGardenWhichContinuesOrLeadsBackToTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "InGameMenu");

    // While it is open the garden takes no click: the key in the grass stays where it lies.
    Click(250, 690);
    Play(0.5);
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInScene);
    Click(392 + 120, 270 + 40);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "") << "Continue closes the menu";
    EXPECT_EQ(CurrentNode(), "Garden");

    // Escape closes it again, and its options open over it and give it back when closed.
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "InGameMenu");
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "");
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    Click(392 + 120, 370 + 40);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "Options");
    Click(kRightX, 510 + 40);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "InGameMenu");

    // Back to the menu asks first; "No" stays in the garden, "Yes" leads to the menu.
    Click(392 + 120, 470 + 40);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "BackQuestion");
    Click(kNoX, kQuestionY);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "InGameMenu");
    Click(392 + 120, 470 + 40);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "BackQuestion");
    Click(kYesX, kQuestionY);
    Play(2.0);
    EXPECT_EQ(CurrentNode(), "MainMenu");
    EXPECT_EQ(TopDialog(), "");
    EXPECT_TRUE(Quit());
}

// Alt+Enter switches between full screen and a window; the switch is no reason to pause the game.
TEST_F(DemoDialogsTest, AltEnterSwitchesTheWindowModeWithoutOpeningTheInGameMenu)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    for (int toggle = 0; toggle < 2; ++toggle) {
        Win32::PostWindowMessage(App().GetWindow(), Win32::MSG_SYSKEYDOWN, Win32::VKEY_RETURN,
                                 Win32::LParam(Win32::KEY_BIT_ALT));
        Play(0.5);
        EXPECT_FALSE(App().IsModeSwitchPending());
        EXPECT_EQ(App().GetSuspendCounter(), 0);
        EXPECT_EQ(TopDialog(), "") << "toggle " << toggle;
    }
    // Escape still opens it.
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "InGameMenu");
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

TEST_F(DemoDialogsTest, TheOpenShedIsPresentedListedKeptAfterARestartAndBelongsToItsPlayerOnly)
{
    std::shared_ptr<CAchievement> door = Achievement("DoorOpened");
    ASSERT_TRUE(door);
    EXPECT_FALSE(door->IsCompleted());
    EXPECT_EQ(AchievementsListedAsEarned(), (std::vector<bool>{false, false}));

    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_NO_FATAL_FAILURE(OpenTheDoor());
    EXPECT_TRUE(door->IsCompleted());
    // The announcement is a copy of the HUD's template under its place, for four seconds.
    auto place = InHud<CWidget>("AchievementPlace");
    ASSERT_TRUE(place);
    ASSERT_EQ(place->GetChildCount(), 1u) << "the achievement is announced";
    HierarchyObjectPtr plate = place->GetChildObject(0)->FindChild("Plate");
    auto title = CastByClassDescriptor<CLabel>(plate ? plate->FindChild("Title") : nullptr);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetText(), "ACH_DOOR_TITLE");
    EXPECT_TRUE(title->IsVisibleInTree());
    Play(4.5);
    EXPECT_EQ(place->GetChildCount(), 0u) << "the announcement has ended";
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_EQ(AchievementsListedAsEarned(), (std::vector<bool>{true, false}));

    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(CurrentPlayer(), "Mira");
    EXPECT_EQ(AchievementsListedAsEarned(), (std::vector<bool>{true, false})) << "kept in the player's file";

    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ann"));
    EXPECT_EQ(AchievementsListedAsEarned(), (std::vector<bool>{false, false}))
        << "another player has not earned it";
    ASSERT_NO_FATAL_FAILURE(ChoosePlayer(0));
    EXPECT_EQ(CurrentPlayer(), "Mira");
    EXPECT_EQ(AchievementsListedAsEarned(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(Quit());
}

// The glowworm round played with a hint asked during it (true) or without.
struct DemoSharpEyesTest : DemoDialogsTest, ::testing::WithParamInterface<bool> {};

TEST_P(DemoSharpEyesTest, TheGlowwormRoundEarnsSharpEyesOnlyWithoutAHint)
{
    const bool hinted = GetParam();
    // The key's tutorial on the way to the stage had the hint button pressed before the round; only a hint
    // during it counts.
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::JarInTheBar));
    ASSERT_NO_FATAL_FAILURE(OpenTheFlowerbed());
    ASSERT_NO_FATAL_FAILURE(HoldTheJarOpen());
    if (hinted) {
        Click(872 + 32, 16 + 32);
        Play(4.0);
    }
    ASSERT_NO_FATAL_FAILURE(FillTheJar());
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    std::shared_ptr<CAchievement> sharpEyes = Achievement("GlowwormsWithoutHint");
    ASSERT_TRUE(sharpEyes);
    EXPECT_EQ(sharpEyes->IsCompleted(), !hinted);
    Play(5.0);
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_EQ(AchievementsListedAsEarned(), (std::vector<bool>{true, !hinted}));
    EXPECT_TRUE(Quit());
}

// The suite's prefix starts with "Demo", so that CTest runs the cases after the saved stages of the story.
INSTANTIATE_TEST_SUITE_P(DemoDialogs, DemoSharpEyesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AHintAsked" : "NoHint");
                         });

} // namespace DemoTest

namespace DemoTest {

// The music bar's left arrow, pressed twice: the music 0.2 lower while the options stand open.
void TurnTheMusicDown(DemoDialogsTest& game)
{
    for (int press = 0; press < 2; ++press) {
        game.Click(482 + 16, 250 + 16);
        game.Play(0.1);
    }
}

// The closers of any game, and a run of the game by itself, which stops at the open options.
std::vector<TovikTest::SDialogCloser> OptionsClosers()
{
    std::vector<TovikTest::SDialogCloser> closers = TovikTest::DialogClosers();
    closers.push_back({"ARun", [](TovikTest::DemoPlayer& game) {
                           game.Project()->StartSeededPlay(-1);
                           for (int frame = 0; frame < 600 && game.Project()->IsFastForwarding(); ++frame)
                               game.Play(1.0 / 60);
                           EXPECT_FALSE(game.Project()->IsFastForwarding());
                           ASSERT_NO_FATAL_FAILURE(game.CloseTheWindow());
                       }});
    return closers;
}

struct DemoOptionsLeftOpenTest : DemoDialogsTest, ::testing::WithParamInterface<TovikTest::SDialogCloser> {};

// The options opened over the garden from the in-game menu, the music turned down, and the options left by
// each closer: only OK keeps what the player changed, so after a restart the music is at its old volume, in
// the music manager and in the player's profile.
TEST_P(DemoOptionsLeftOpenTest, KeepTheOldVolume)
{
    const float before = CMusicManager::GetInstance()->GetVolume();
    ASSERT_GT(before, 0.25f);
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "InGameMenu");
    Click(392 + 120, 370 + 40);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "Options");
    TurnTheMusicDown(*this);
    ASSERT_NEAR(CMusicManager::GetInstance()->GetVolume(), before - 0.2f, 0.01f);
    ASSERT_NO_FATAL_FAILURE(GetParam().close(*this));

    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    EXPECT_NEAR(CMusicManager::GetInstance()->GetVolume(), before, 0.01f);
    std::shared_ptr<IProfile> profile = CProfileManager::GetInstance()->GetCurrentProfile();
    ASSERT_TRUE(profile);
    EXPECT_NEAR(profile->GetMusicVolume(), before, 0.01f) << "the player's own setting";
    EXPECT_TRUE(Quit());
}

INSTANTIATE_TEST_SUITE_P(DemoDialogs, DemoOptionsLeftOpenTest, ::testing::ValuesIn(OptionsClosers()),
                         [](const ::testing::TestParamInfo<TovikTest::SDialogCloser>& info) {
                             return std::string(info.param.name);
                         });

// The options over the main menu, the music turned down and the window closed: the restart has the old
// volume. A progress save while they stand open over the garden writes the player's profile without what
// they show: a kill then keeps the old volume too.
TEST_F(DemoDialogsTest, OptionsLeftOpenKeepNothingTheirOkDidNotConfirm)
{
    const float before = CMusicManager::GetInstance()->GetVolume();
    Click(kMenuX, kOptionsY);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "Options");
    TurnTheMusicDown(*this);
    ASSERT_NO_FATAL_FAILURE(CloseTheWindow());
    ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    EXPECT_NEAR(CMusicManager::GetInstance()->GetVolume(), before, 0.01f);

    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    // The first entry's greeting and the lantern's highlight pass first: the save waits for what is in
    // flight.
    Play(6.0);
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    Click(392 + 120, 370 + 40);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "Options");
    TurnTheMusicDown(*this);
    const auto saved = TovikTest::ReadFolderFiles(TovikTest::DemoProfileFolder(userData.Path()));
    Project()->RequestSave();
    Play(4.0);
    ASSERT_EQ(TopDialog(), "Options");
    ASSERT_NE(TovikTest::ReadFolderFiles(TovikTest::DemoProfileFolder(userData.Path())), saved)
        << "no save was taken while the options stood open";
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    EXPECT_NEAR(CMusicManager::GetInstance()->GetVolume(), before, 0.01f);
    EXPECT_TRUE(Quit());
}

} // namespace DemoTest
