// Each dialog's accept and cancel paths with the settings they touch, in the running game: the options
// dialog's live volumes reaching the sound and music managers and the snapshot its cancel paths put back,
// the pending difficulty, the difficulty dialog's two ways of being opened and its OK events in the menu and
// in a game, the playing-mode dialog's answers, the in-game menu with its children, the back-to-menu
// question and the action that opens it, and a page container turned by its buttons.
#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "game/dialogs/dialog_fixture.h"
#include "game/dialogs/difficulty_dialog.h"
#include "game/dialogs/in_game_menu.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/page_container.h"
#include "hierarchy/hierarchy.h"
#include "logic/actions/action_logic.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "support/map_xml.h"
#include "widgets/check_box.h"
#include "widgets/label_variants.h"
#include "widgets/scroll_bar.h"
#include "widgets/toggle_button.h"

#include <filesystem>

using namespace Tovik;
using namespace DialogTest;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace DialogsCases {

// Builds the dialogs map and the menu map as text, starts a game over both, and plays the user
// with clicks, key presses and a run of frames before reading the managers, the profile and the
// dialog stack. The string builders join widgets to dialogs by guid, and the fixture passes their
// output to StartGame and then selects a fresh profile that the dialogs under test read and write.
// A dialog is shown over the menu map, so the checks ask that map for its top dialog. Nearly every
// input is followed by 12 frames, which let fades and closings finish before the next check.
constexpr int kMap = 8800;

// Makes an object's guid from a small number, so a property such as "OK Widget" reaches its button
// by repeating the number. Both maps draw on the same numbers: 1 to 9 for the options, 20 to 33
// for the difficulty dialog, 40 to 56 for the menu dialogs, 60 to 70 for the menu map. A new
// object needs a free one.
std::string G(int n)
{
    return Guid(0, n, kMap);
}

// `extra` is appended after the box, among the object's own properties and not its children, which
// is how the two markers of the difficulty dialog start out invisible.
std::string Widget(const std::string& name, const std::string& cls, int n, const std::string& x,
                   const std::string& y, const std::string& extra = "")
{
    return Object(name, cls, G(n), Box(x, y) + extra);
}

// Dialogs begin invisible, so one that a test sees open was opened by that test's own action.
std::string Hidden()
{
    return Property("Visible", "0") + Box("100", "100", "600");
}

std::string OptionsDialog()
{
    // Each property holds the guid of a child listed below it: G(2) is the "Music" bar, G(8) the
    // OK button. No voice-over bar is linked, and the volume test counts on that when it expects
    // the sound bar to drive the voice-overs.
    return Object(
        "Options", "COptionsDialog", G(1),
        Hidden() + Property("Music volume scrollbar", G(2)) + Property("Sound volume scrollbar", G(3)) +
            Property("Cursor checkbox", G(4)) + Property("Tutorial enabled checkbox", G(5)) +
            Property("Change difficulty button", G(6)) + Property("Current difficulty label", G(7)) +
            Property("OK Widget", G(8)) + Property("Cancel Widget", G(9)),
        Widget("Music", "CScrollBar", 2, "20", "20") + Widget("Sound", "CScrollBar", 3, "80", "20") +
            Widget("Cursor", "CCheckbox", 4, "140", "20") + Widget("Tutorial", "CCheckbox", 5, "200", "20") +
            Widget("ChangeDifficulty", "CButton", 6, "260", "20") +
            Widget("DifficultyText", "CLabel", 7, "320", "20") + Widget("OK", "CButton", 8, "20", "300") +
            Widget("Cancel", "CButton", 9, "100", "300"));
}

std::string DifficultyDialog()
{
    // The spaces at the start, middle or end of some property names belong to the key text that
    // goes into the map, so trimming them changes the key. Every level has a toggle (23 to 25) and
    // a description label (26 to 28), linked in the same order.
    return Object(
        "Difficulty", "CDifficultyLevelDialog", G(20),
        Hidden() + Property("OK Widget", G(21)) + Property("Cancel Widget", G(22)) +
            Property(" Casual Checkbox", G(23)) + Property("Advanced Checkbox", G(24)) +
            Property("Expert Checkbox", G(25)) + Property("Description Labels. Casual ", G(26)) +
            Property("Description Labels.Advanced ", G(27)) + Property("Description Labels.Expert ", G(28)),
        Widget("DifficultyOK", "CButton", 21, "20", "300") +
            Widget("DifficultyCancel", "CButton", 22, "100", "300") +
            Widget("CasualToggle", "CToggleButton", 23, "20", "20") +
            Widget("AdvancedToggle", "CToggleButton", 24, "80", "20") +
            Widget("ExpertToggle", "CToggleButton", 25, "140", "20") +
            Widget("CasualText", "CLabel", 26, "20", "100") +
            Widget("AdvancedText", "CLabel", 27, "20", "150") +
            Widget("ExpertText", "CLabel", 28, "20", "200") +
            // Each of the two OK events shows a marker of its own.
            Widget("InGameMark", "CWidget", 30, "300", "100", Property("Visible", "0")) +
            Widget("BeforeStartMark", "CWidget", 31, "300", "150", Property("Visible", "0")) +
            Object("OnAcceptInGame_Mark", "CShowAction", G(32), Property("Target", G(30))) +
            Object("OnAcceptBeforeGameStart_Mark", "CShowAction", G(33), Property("Target", G(31))));
}

std::string MenuDialogs()
{
    // The menu links only its four buttons. Options, Help and BackQuestion, which those buttons
    // open, are separate dialogs of the same map and no property here points to them, so a map for
    // the menu's tests has to include all of them.
    return Object("InGameMenu", "CInGameMenuDialog", G(40),
                  Hidden() + Property("Continue Widget", G(41)) + Property("Options Widget", G(42)) +
                      Property("Help Widget", G(43)) + Property("Back To Menu Widget Widget", G(44)),
                  Widget("Continue", "CButton", 41, "20", "20") +
                      Widget("OptionsButton", "CButton", 42, "20", "80") +
                      Widget("HelpButton", "CButton", 43, "20", "140") +
                      Widget("BackButton", "CButton", 44, "20", "200")) +
           Object("Help", "CHelpDialog", G(50), Hidden()) +
           Object("BackQuestion", "CQuestionBackToMenuDialog", G(51),
                  Hidden() + Property("OK Widget", G(52)) + Property("Cancel Widget", G(53)),
                  Widget("BackOK", "CButton", 52, "300", "300") +
                      Widget("BackCancel", "CButton", 53, "400", "300")) +
           Object("PlayingMode", "CPlayingModeDialog", G(54),
                  Hidden() + Property("OK Widget", G(55)) + Property("Cancel Widget", G(56)),
                  Widget("ModeOK", "CButton", 55, "300", "300") +
                      Widget("ModeCancel", "CButton", 56, "400", "300"));
}

std::string Pages()
{
    // The pages share one box and lie on top of each other, so a test tells them apart by the
    // current page number and not by position.
    auto page = [](const std::string& name, int n) {
        return Object(name, "CPage", G(n), Box("0", "0", "100"));
    };
    // Three CPage children and one CPanel stand in the book. With "Has Common Page" set, the panel
    // "Frame" is expected to stay visible on every page and to be left out of the count, which is
    // 3 and not 4.
    return Object("Book", "CPageContainer", G(60),
                  Box("600", "500", "200") + Property("Next Page Button", G(64)) +
                      Property("Prev Page Button", G(65)) + Property("Has Common Page", "1"),
                  page("First", 61) + page("Second", 62) + page("Third", 63) +
                      Object("Frame", "CPanel", G(66), Box("0", "0", "10"))) +
           Widget("Next", "CButton", 64, "900", "700") + Widget("Prev", "CButton", 65, "820", "700") +
           Object("PageNumber", "CPageNumberLabel", G(67),
                  Box("700", "700") + Property("Page Container", G(60)) +
                      Property("Display Page Count", "1")) +
           Object("TurnNext", "CShowNextPageAction", G(68), Property("Page Container", G(60))) +
           Object("GoToNone", "CShowPageAction", G(69),
                  Property("Page Container", G(60)) + Property("Page Numebr", "0"));
}

class DialogsTest : public DialogEngineTest {
protected:
    // Every test begins in the menu. A test that needs another start calls TearDown and then
    // DialogEngineTest::SetUp, bypassing this override, which would first start the default game.
    void SetUp() override
    {
        DialogEngineTest::SetUp();
        StartDialogs(false);
    }
    // Starts the game over the menu map, or over a location of the game's content when in game.
    void StartDialogs(bool inGame)
    {
        // The first argument fills the dialogs map, the second the menu map's scene. The pages and
        // the ShowMenu action are in the second, so tests reach them through InMenu with a
        // "Scene." prefix.
        StartGame(OptionsDialog() + DifficultyDialog() + MenuDialogs(),
                  Pages() + Object("ShowMenu", "CShowInGameMenuAction", G(70), ""), "{}", inGame);
        // A fatal assertion returns only from the function it stands in, so a failed StartGame
        // would otherwise run on into the profile calls below.
        if (HasFatalFailure())
            return;
        // The created profile must also be the current one: the tests set and read values through
        // this pointer, while the dialogs work on the selected profile. The check after the
        // selection proves that the two are the same object.
        profile = Profiles()->CreateProfile("Ann");
        ASSERT_TRUE(profile);
        Profiles()->SelectProfile(profile);
        ASSERT_EQ(Profiles()->GetCurrentProfile(), profile);
    }
    // Opens a dialog over the menu map and runs the fade to its end, since clicks should meet a
    // dialog that is fully shown. The assertion inside ends this helper only; the calling test
    // goes on.
    void ShowOpen(const std::shared_ptr<CDialog>& dialog)
    {
        dialog->Show(Menu(), CDialog::kFade);
        Frames(12);
        ASSERT_TRUE(dialog->IsShown());
    }
    // Looked up again at each call, also while the dialog stands open over the menu map, so the
    // lookup has to find it there as well as at home.
    std::shared_ptr<COptionsDialog> Options() { return InDialogs<COptionsDialog>("Options"); }
    std::shared_ptr<CDifficultyLevelDialog> Difficulty()
    {
        return InDialogs<CDifficultyLevelDialog>("Difficulty");
    }
    // Gives an empty string when the label is missing, so the comparison fails with a readable
    // mismatch instead of going through a null pointer.
    std::string DifficultyText()
    {
        return Options()->FindChild("DifficultyText")
                   ? CastByClassDescriptor<CLabel>(Options()->FindChild("DifficultyText"))->GetText()
                   : "";
    }

    // Replaced by each StartDialogs call. After a restart it refers to the new game's profile, so
    // values must be set on it again.
    std::shared_ptr<IProfile> profile;
};

// Runs the same changes once for each way of closing. The starting values (0.8, 0.6, 0.5) and the
// moved ones (0.3, 0.2) differ throughout, so each final reading shows whether the snapshot or the
// live value won.
TEST_F(DialogsTest, OptionsVolumesActLiveAndEveryCancelPathPutsTheSnapshotBack)
{
    auto music = CMusicManager::GetInstance();
    auto sounds = CSoundManager::GetInstance();
    ASSERT_TRUE(music);
    ASSERT_TRUE(sounds);
    struct Case {
        const char* path;
        bool restores;
    };
    // "Dismissed": closed by no answer of the player's (the map left, the game's end).
    const Case cases[] = {
        {"Cancel", true}, {"Escape", true}, {"OK", false}, {"Return", false}, {"Dismissed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Set anew in every round and before the dialog opens: the OK and Return rounds leave 0.3
        // and 0.2 behind, and the snapshot must hold the starting values.
        music->SetVolume(0.8f);
        sounds->SetSoundVolume(0.6f);
        // Deliberately unequal to the sound volume. If a cancel put the sound snapshot into the
        // voice-overs, the result would be 0.6 and the check for 0.5 would catch it.
        sounds->SetVoiceOverVolume(0.5f);
        profile->SetMusicVolume(0.8f);
        profile->SetSoundVolume(0.6f);
        profile->SetTutorialEnabled(true);
        auto options = Options();
        ASSERT_TRUE(options);
        ShowOpen(options);
        auto musicBar = CastByClassDescriptor<CScrollBar>(options->FindChild("Music"));
        auto soundBar = CastByClassDescriptor<CScrollBar>(options->FindChild("Sound"));
        EXPECT_FLOAT_EQ(musicBar->GetValue(), 0.8f);
        EXPECT_FLOAT_EQ(soundBar->GetValue(), 0.6f);
        // Moving a bar reaches the managers and the profile at once; without a voice-over bar the sound bar
        // drives the voice-overs too.
        musicBar->SetValue(0.3f);
        soundBar->SetValue(0.2f);
        EXPECT_FLOAT_EQ(music->GetVolume(), 0.3f);
        EXPECT_FLOAT_EQ(sounds->GetSoundVolume(), 0.2f);
        EXPECT_FLOAT_EQ(sounds->GetVoiceOverVolume(), 0.2f);
        EXPECT_FLOAT_EQ(profile->GetMusicVolume(), 0.3f);
        EXPECT_FLOAT_EQ(profile->GetVoiceoversVolume(), 0.2f);
        Click(options->FindChild("Tutorial"));
        EXPECT_FALSE(profile->IsTutorialEnabled());

        // Copied into a std::string so that == compares the text; on two char pointers it would
        // compare addresses.
        const std::string path = c.path;
        if (path == "Cancel" || path == "OK")
            Click(options->FindChild(path));
        else if (path == "Dismissed")
            Menu()->DismissDialogs();
        else
            Press(path == "Escape" ? kEscape : kEnter);
        Frames(12);
        EXPECT_FALSE(Menu()->GetTopDialog());
        EXPECT_FLOAT_EQ(music->GetVolume(), c.restores ? 0.8f : 0.3f);
        EXPECT_FLOAT_EQ(sounds->GetSoundVolume(), c.restores ? 0.6f : 0.2f);
        EXPECT_FLOAT_EQ(sounds->GetVoiceOverVolume(), c.restores ? 0.5f : 0.2f);
        EXPECT_FLOAT_EQ(profile->GetMusicVolume(), c.restores ? 0.8f : 0.3f);
        EXPECT_FLOAT_EQ(profile->GetSoundVolume(), c.restores ? 0.6f : 0.2f);
        // The tutorial was on before the click turned it off, so "restored" and "enabled" coincide
        // and `restores` serves as the expected value.
        EXPECT_EQ(profile->IsTutorialEnabled(), c.restores);
    }
}

// A write of the maps and the player's files while the options stand open: for it the dialog stands hidden
// at home, out of the map it covers, and the profile holds the snapshot; afterwards everything stands as the
// player left it, the dialog open in its place.
TEST_F(DialogsTest, OptionsStandAsideForAWriteAndComeBackAsTheyWere)
{
    ASSERT_TRUE(CMusicManager::GetInstance());
    CMusicManager::GetInstance()->SetVolume(0.8f);
    profile->SetMusicVolume(0.8f);
    auto options = Options();
    ASSERT_TRUE(options);
    // Taken before the dialog is shown, because showing hands it to the menu map and GetOwner then
    // no longer names its home.
    std::shared_ptr<CHierarchy> home = options->GetOwner();
    ShowOpen(options);
    HierarchyObjectPtr parent = options->GetParentObject();
    ASSERT_TRUE(parent);
    ASSERT_EQ(options->GetOwner(), Menu());
    // The position among the parent's children is kept so that the return can be checked for the
    // exact place and not just for the same parent.
    const int place = parent->GetChildIndex(options);
    CastByClassDescriptor<CScrollBar>(options->FindChild("Music"))->SetValue(0.3f);
    // Fatal, because the later check for 0.8 proves a restored snapshot only if the live value had
    // really reached the profile first.
    ASSERT_FLOAT_EQ(profile->GetMusicVolume(), 0.3f);

    options->SetAsideForWrite(true);
    // An index of -1 means the dialog is not among the parent's children at all.
    EXPECT_EQ(parent->GetChildIndex(options), -1) << "the covered map is written with the dialog in it";
    EXPECT_EQ(options->GetOwner(), home);
    // At home it is expected as the last child: in a root of six children, at index 5.
    EXPECT_EQ(home->GetRoot()->GetChildIndex(options), int(home->GetRoot()->GetChildCount()) - 1);
    // The owner must change for the whole subtree, not for the dialog alone, so one child is
    // checked here and again after the return.
    EXPECT_EQ(options->FindChild("Music")->GetOwner(), home);
    EXPECT_FALSE(options->IsVisible());
    EXPECT_FLOAT_EQ(profile->GetMusicVolume(), 0.8f);

    options->SetAsideForWrite(false);
    EXPECT_EQ(parent->GetChildIndex(options), place);
    EXPECT_EQ(home->GetRoot()->GetChildIndex(options), -1);
    EXPECT_EQ(options->GetOwner(), Menu());
    EXPECT_EQ(options->FindChild("Music")->GetOwner(), Menu());
    EXPECT_TRUE(options->IsShown());
    EXPECT_FLOAT_EQ(profile->GetMusicVolume(), 0.3f);
    // Accepting after the return shows that the dialog still works: 0.3 must survive the close and
    // not fall back to the 0.8 written meanwhile.
    Click(options->FindChild("OK"));
    Frames(12);
    EXPECT_FLOAT_EQ(profile->GetMusicVolume(), 0.3f);
}

// Follows a chosen level through two dialogs: the difficulty dialog's OK only hands it to the
// options, and the options' own answer decides whether it reaches the profile.
TEST_F(DialogsTest, ALevelChosenInTheDifficultyDialogWaitsForTheOptionsOK)
{
    for (const char* close : {"Cancel", "OK"}) {
        SCOPED_TRACE(close);
        // Levels are numbers in the profile: in these tests 0 is Casual, 1 Advanced and 3 Expert.
        // Expert is not 2, so a toggle's position in the row cannot stand for its level.
        profile->SetDifficulty(1);
        auto options = Options();
        ShowOpen(options);
        EXPECT_EQ(DifficultyText(), "Advanced");
        Click(options->FindChild("ChangeDifficulty"));
        Frames(12);
        auto difficulty = Difficulty();
        ASSERT_TRUE(difficulty);
        ASSERT_EQ(Menu()->GetTopDialog(), difficulty);
        EXPECT_TRUE(difficulty->IsOpenedFromOptions());
        EXPECT_TRUE(
            CastByClassDescriptor<CToggleButton>(difficulty->FindChild("AdvancedToggle"))->IsToggled());
        Click(difficulty->FindChild("ExpertToggle"));
        EXPECT_EQ(difficulty->GetSelectedLevel(), 3);
        EXPECT_FALSE(
            CastByClassDescriptor<CToggleButton>(difficulty->FindChild("AdvancedToggle"))->IsToggled());
        EXPECT_TRUE(difficulty->FindChild("ExpertText")->IsVisibleInTree());
        EXPECT_FALSE(difficulty->FindChild("AdvancedText")->IsVisibleInTree());
        // Return leaves the difficulty dialog open.
        Press(kEnter);
        EXPECT_EQ(Menu()->GetTopDialog(), difficulty);
        Click(difficulty->FindChild("DifficultyOK"));
        Frames(12);
        EXPECT_EQ(Menu()->GetTopDialog(), options);
        EXPECT_EQ(DifficultyText(), "Expert");
        // The pending state: the options' label already reads Expert while the profile still holds
        // 1.
        EXPECT_EQ(profile->GetDifficulty(), 1);
        Click(options->FindChild(close));
        Frames(12);
        // With OK the pending 3 is written; with Cancel the profile keeps 1. The conversion to
        // std::string makes this a comparison of text.
        EXPECT_EQ(profile->GetDifficulty(), std::string(close) == "OK" ? 3 : 1);
    }
}

// Without the options beneath it there is no second answer to wait for, so the dialog's own OK
// writes the level straight to the profile.
TEST_F(DialogsTest, TheDifficultyDialogOpenedByItselfWritesTheProfileOnOKAndEscapeCancelsIt)
{
    profile->SetDifficulty(0);
    auto difficulty = Difficulty();
    ShowOpen(difficulty);
    EXPECT_FALSE(difficulty->IsOpenedFromOptions());
    EXPECT_TRUE(CastByClassDescriptor<CToggleButton>(difficulty->FindChild("CasualToggle"))->IsToggled());
    EXPECT_TRUE(difficulty->FindChild("CasualText")->IsVisibleInTree());
    Click(difficulty->FindChild("AdvancedToggle"));
    // Clicking the pressed toggle again keeps it pressed.
    Click(difficulty->FindChild("AdvancedToggle"));
    EXPECT_TRUE(CastByClassDescriptor<CToggleButton>(difficulty->FindChild("AdvancedToggle"))->IsToggled());
    Press(kEscape);
    Frames(12);
    EXPECT_FALSE(Menu()->GetTopDialog());
    EXPECT_EQ(profile->GetDifficulty(), 0);

    ShowOpen(difficulty);
    // Reopening must start from the profile's level: the Advanced choice was dropped by Escape, so
    // 0 is selected and not 1.
    EXPECT_EQ(difficulty->GetSelectedLevel(), 0);
    Click(difficulty->FindChild("ExpertToggle"));
    Click(difficulty->FindChild("DifficultyOK"));
    Frames(12);
    EXPECT_EQ(profile->GetDifficulty(), 3);
}

// Crosses two conditions, game running or not and opened from the options or not, and checks after
// OK which marker is visible and what the profile holds.
TEST_F(DialogsTest, TheDifficultyDialogsOKEventsTellAGameRunningFromOneNotStartedYet)
{
    struct Case {
        bool inGame;
        bool fromOptions;
        bool inGameEvent;
        bool beforeStartEvent;
        int written; // the profile's difficulty after the OK
    };
    // The before-start event needs the menu and a dialog opened by itself; the in-game event needs
    // a running game and the options beneath. The other two combinations fire neither. `written`
    // depends only on the way of opening: 3 when opened by itself, 0 when the options still hold
    // the choice back.
    const Case cases[] = {
        {false, false, false, true, 3},
        {false, true, false, false, 0},
        {true, false, false, false, 3},
        {true, true, true, false, 0},
    };
    // Remembers which kind of start is running, beginning with the fixture's menu start. As the
    // cases are sorted by it, the game restarts once, before the third case; mixing them would
    // restart it more often.
    bool inGame = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inGame ? "in game, " : "in the menu, ") +
                     (c.fromOptions ? "from the options" : "by itself"));
        if (c.inGame != inGame) {
            // A fresh start over an empty player folder.
            const std::string folder = ProfileFolder();
            TearDown();
            // The folder's name is read while the fixture is still up, and the folder is removed
            // between the two runs, when no game is using it.
            std::filesystem::remove_all(folder);
            DialogEngineTest::SetUp();
            StartDialogs(c.inGame);
            ASSERT_FALSE(HasFatalFailure());
            inGame = c.inGame;
        }
        ASSERT_EQ(bool(project->GetGameContent()), c.inGame);
        profile->SetDifficulty(0);
        // Fetched after the possible restart, since a pointer from an earlier round would belong
        // to the game that was torn down.
        auto difficulty = Difficulty();
        if (c.fromOptions) {
            ShowOpen(Options());
            Click(Options()->FindChild("ChangeDifficulty"));
            Frames(12);
            ASSERT_TRUE(difficulty->IsOpenedFromOptions());
        } else {
            ShowOpen(difficulty);
        }
        auto inGameMark = difficulty->FindChild("InGameMark");
        auto beforeStartMark = difficulty->FindChild("BeforeStartMark");
        ASSERT_TRUE(inGameMark && beforeStartMark);
        // A cancelled choice fires neither.
        Click(difficulty->FindChild("ExpertToggle"));
        Click(difficulty->FindChild("DifficultyCancel"));
        Frames(12);
        EXPECT_FALSE(CastByClassDescriptor<CWidget>(inGameMark)->IsVisible());
        EXPECT_FALSE(CastByClassDescriptor<CWidget>(beforeStartMark)->IsVisible());
        if (c.fromOptions) {
            // Cancelling the difficulty dialog leaves the options open below it, so the second
            // opening uses the button again; showing the options once more would be wrong here.
            Click(Options()->FindChild("ChangeDifficulty"));
            Frames(12);
        } else {
            ShowOpen(difficulty);
        }
        Click(difficulty->FindChild("ExpertToggle"));
        Click(difficulty->FindChild("DifficultyOK"));
        Frames(12);
        EXPECT_EQ(CastByClassDescriptor<CWidget>(inGameMark)->IsVisible(), c.inGameEvent);
        EXPECT_EQ(CastByClassDescriptor<CWidget>(beforeStartMark)->IsVisible(), c.beforeStartEvent);
        EXPECT_EQ(profile->GetDifficulty(), c.written);
        // The mark of having come from the options must not outlast the closing, or the next
        // opening by itself would be taken for one from the options.
        EXPECT_FALSE(difficulty->IsOpenedFromOptions());
        if (c.fromOptions) {
            Click(Options()->FindChild("Cancel"));
            Frames(12);
        }
        EXPECT_FALSE(Menu()->GetTopDialog());
        // Cases can share one running game, and a marker stays visible once shown. Left alone, the
        // first case's before-start marker would fail the second case, which expects it hidden.
        CastByClassDescriptor<CWidget>(inGameMark)->Hide();
        CastByClassDescriptor<CWidget>(beforeStartMark)->Hide();
    }
}

TEST_F(DialogsTest, ThePlayingModeDialogAcceptsOnOKAndCancelsOnCancelOrEscape)
{
    auto mode = InDialogs<CDialog>("PlayingMode");
    ASSERT_TRUE(mode);
    // Watched once for all rounds; only the log is cleared in each, so every comparison sees the
    // entries of a single closing.
    Watch(mode);
    struct Case {
        const char* close;
        const char* answer;
    };
    const Case cases[] = {{"ModeOK", "accept"}, {"ModeCancel", "cancel"}, {"Escape", "cancel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.close);
        Log().clear();
        ShowOpen(mode);
        EXPECT_EQ(Menu()->GetTopDialog(), mode);
        if (std::string(c.close) == "Escape")
            Press(kEscape);
        else
            Click(mode->FindChild(c.close));
        Frames(12);
        EXPECT_FALSE(Menu()->GetTopDialog());
        // The whole log is compared, so order and number count too: the answer first, then the
        // hiding, then the return home, each exactly once.
        EXPECT_EQ(Log(), (std::vector<std::string>{std::string("PlayingMode:") + c.answer,
                                                   "PlayingMode:dialoghide", "PlayingMode:home"}));
    }
}

TEST_F(DialogsTest, TheShowInGameMenuActionOpensTheInGameMenuOverItsOwnMap)
{
    auto action = InMenu<CActionLogic>("Scene.ShowMenu");
    ASSERT_TRUE(action);
    auto menu = InDialogs<CInGameMenuDialog>("InGameMenu");
    ASSERT_TRUE(menu);
    // The return value tells whether a menu was opened: true here, false on the second call below.
    EXPECT_TRUE(action->Execute());
    Frames(12);
    EXPECT_EQ(Menu()->GetTopDialog(), menu);
    EXPECT_TRUE(menu->IsShown());
    // Again while it is open: the menu is away from the dialogs' map, the action finds none there and the
    // one menu stays on the stack.
    EXPECT_FALSE(action->Execute());
    Frames(12);
    EXPECT_EQ(Menu()->GetTopDialog(), menu);
    Click(menu->FindChild("Continue"));
    Frames(12);
    EXPECT_FALSE(Menu()->GetTopDialog());
}

TEST_F(DialogsTest, TheShowInGameMenuActionDoesNothingWithoutAnInGameMenu)
{
    // Replaces the fixture's game with one whose dialogs map holds only the options, so the action
    // has no in-game menu to find. No profile is made, as nothing here reads one.
    TearDown();
    DialogEngineTest::SetUp();
    StartGame(OptionsDialog(), Object("ShowMenu", "CShowInGameMenuAction", G(70), ""));
    ASSERT_FALSE(HasFatalFailure());
    auto action = InMenu<CActionLogic>("Scene.ShowMenu");
    ASSERT_TRUE(action);
    EXPECT_FALSE(action->Execute());
    Frames(12);
    EXPECT_FALSE(Menu()->GetTopDialog());
}

TEST_F(DialogsTest, TheInGameMenuOpensItsChildrenOverItselfAndClosesOnTheAcceptedQuestion)
{
    auto menu = InDialogs<CInGameMenuDialog>("InGameMenu");
    ASSERT_TRUE(menu);
    // Only the menu is watched, so the log stays free of entries from the options, the help and
    // the question.
    Watch(menu);
    ShowOpen(menu);
    // Options over the menu; Escape closes the options only.
    Click(menu->FindChild("OptionsButton"));
    Frames(12);
    EXPECT_EQ(Menu()->GetTopDialog(), Options());
    Press(kEscape);
    Frames(12);
    EXPECT_EQ(Menu()->GetTopDialog(), menu);
    Click(menu->FindChild("HelpButton"));
    Frames(12);
    EXPECT_EQ(Menu()->GetTopDialog(), InDialogs<CDialog>("Help"));
    Press(kEscape);
    Frames(12);

    // A cancelled question leaves the menu open; an accepted one closes it as accepted.
    auto question = InDialogs<CDialog>("BackQuestion");
    Click(menu->FindChild("BackButton"));
    Frames(12);
    ASSERT_EQ(Menu()->GetTopDialog(), question);
    Click(question->FindChild("BackCancel"));
    Frames(12);
    EXPECT_EQ(Menu()->GetTopDialog(), menu);
    // Opening and closing three children has sent the menu no answer and no hiding; being covered
    // does not count as being closed.
    EXPECT_TRUE(Log().empty());
    Click(menu->FindChild("BackButton"));
    Frames(12);
    Click(question->FindChild("BackOK"));
    Frames(12);
    EXPECT_FALSE(Menu()->GetTopDialog());
    // The accepted question closes the menu below it, which then vanishes at once as well.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"InGameMenu:home", "InGameMenu:accept", "InGameMenu:dialoghide"}));

    // Continue closes it as accepted too; Escape as cancelled.
    Log().clear();
    // The log is read once after two closings, so it holds two runs of three entries, and only the
    // first entry of each differs: accept for Continue, cancel for Escape.
    ShowOpen(menu);
    Click(menu->FindChild("Continue"));
    Frames(12);
    ShowOpen(menu);
    Press(kEscape);
    Frames(12);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"InGameMenu:accept", "InGameMenu:dialoghide", "InGameMenu:home",
                                        "InGameMenu:cancel", "InGameMenu:dialoghide", "InGameMenu:home"}));
}

TEST_F(DialogsTest, APageContainerTurnsItsPagesAndFadesItsButtonsByThePagesBeyond)
{
    auto book = InMenu<CPageContainer>("Scene.Book");
    ASSERT_TRUE(book);
    auto label = InMenu<CPageNumberLabel>("Scene.PageNumber");
    auto next = InMenu<CWidget>("Scene.Next");
    auto prev = InMenu<CWidget>("Scene.Prev");
    EXPECT_EQ(book->GetPageCount(), 3u);
    // Page numbers start at 1, so the first page has nothing before it and the Prev button is
    // hidden from the beginning.
    EXPECT_EQ(book->GetCurrentPage(), 1u);
    EXPECT_TRUE(book->FindChild("Frame")->IsVisibleInTree());
    EXPECT_FALSE(prev->IsVisibleInTree());
    EXPECT_TRUE(next->IsVisibleInTree());
    EXPECT_EQ(label->GetText(), "1 / 3");

    auto turn = InMenu<CActionLogic>("Scene.TurnNext");
    struct Step {
        uint32_t page;
        bool prevShown, nextShown;
    };
    // The third step repeats page 3: turning beyond the last page succeeds as an action but leaves
    // page, buttons and label as they were.
    for (const Step& s : {Step{2, true, true}, Step{3, true, false}, Step{3, true, false}}) {
        SCOPED_TRACE(s.page);
        EXPECT_TRUE(turn->Execute());
        // The buttons fade, so their visibility is read only after the frames have run.
        Frames(12);
        EXPECT_EQ(book->GetCurrentPage(), s.page);
        EXPECT_EQ(prev->IsVisibleInTree(), s.prevShown);
        EXPECT_EQ(next->IsVisibleInTree(), s.nextShown);
        EXPECT_EQ(label->GetText(), std::to_string(s.page) + " / 3");
        EXPECT_TRUE(book->FindChild("Frame")->IsVisibleInTree());
    }
    // Page number 0 is no page.
    EXPECT_TRUE(InMenu<CActionLogic>("Scene.GoToNone")->Execute());
    Frames(12);
    EXPECT_EQ(book->GetCurrentPage(), 3u);
    // A jump from page 3 straight to 1, without passing page 2; both buttons must follow, Prev
    // going and Next coming back.
    book->ShowFirstPage();
    Frames(12);
    EXPECT_EQ(book->GetCurrentPage(), 1u);
    EXPECT_FALSE(prev->IsVisibleInTree());
    EXPECT_TRUE(next->IsVisibleInTree());
}

} // namespace DialogsCases
