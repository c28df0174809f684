// The padlock on the demo's toolbox, played through the real shell with real clicks: the locked toolbox
// leads into the padlock's minigame, which hands itself to the HUD with its controls; each wheel turns with
// a tick through its six digits, a wrong code keeps the padlock shut and the chalked code opens it, and the
// garden then shows the toolbox free of its padlock and opens it. The HUD's skip button takes no click
// before the skip time of the player's difficulty and solves the padlock after it. Wheels left in the middle
// stay as they were, also after a restart, and an opened padlock stays open. The hint turns the first wheel
// that is off the code.
#include "demo_fixture.h"

#include "game/hud/hud.h"
#include "logic/actions/sound_actions.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenario/scenario.h"

using namespace Tovik;

namespace {

// The skip button in the HUD's top left corner.
constexpr int kSkipX = 80;
constexpr int kSkipY = 40;

struct DemoPadlockTest : DemoTest::DemoFixture {
    std::shared_ptr<CWidget> Toolbox() const { return InGarden<CWidget>("Toolbox"); }
    std::shared_ptr<CWidget> Controls() const { return InHud<CWidget>("MinigameControls"); }
    std::shared_ptr<CWidget> SkipButton() const { return InHud<CWidget>("MinigameControls.Skip"); }
    std::shared_ptr<CWidget> Padlock(const char* path) const
    {
        return In<CWidget>("Padlock", std::string("Padlock.PadlockScene.Padlock.") + path);
    }
    // The arrow in the bottom left corner of the padlock's screen, back into the garden. The pointer rests on
    // it first, as a player's does: the arrow lies clear of the inventory bar, which would otherwise slide up
    // over it and take the click.
    void LeaveThePadlock()
    {
        MovePointer(24 + 48, 680 + 32);
        Play(1.0);
        Click(24 + 48, 680 + 32);
        ASSERT_NO_FATAL_FAILURE(WaitForTheGarden());
    }
    // The minigame runs and is the one the HUD shows its controls for, with its help line.
    void ExpectThePadlockInPlay()
    {
        std::shared_ptr<CBaseMinigame> game = PadlockGame();
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        ASSERT_TRUE(game && hud && Controls());
        EXPECT_TRUE(game->IsRunning());
        EXPECT_FALSE(game->IsFinished());
        EXPECT_TRUE(game->IsShownByHUD());
        EXPECT_TRUE(Controls()->IsVisibleInTree()) << "the HUD shows the minigame's controls";
        std::shared_ptr<CLabel> help = hud->m_HelpLabel.Lock();
        ASSERT_TRUE(help);
        EXPECT_EQ(help->GetText(), "PADLOCK_HELP");
    }
    // Back in the garden after the padlock's end: the HUD has left its minigame mode, the padlock is gone
    // from the toolbox, and the toolbox has opened by itself.
    void ExpectTheToolboxUnlockedAndOpen()
    {
        ASSERT_EQ(CurrentNode(), "Garden");
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        ASSERT_TRUE(hud);
        EXPECT_FALSE(hud->GetMinigame());
        EXPECT_FALSE(Controls()->IsVisibleInTree());
        EXPECT_FALSE(LockedToolbox()->IsVisible());
        EXPECT_TRUE(Toolbox()->IsVisible());
        EXPECT_EQ(ZoomScene()->GetContent(), ToolboxZoom()) << "the toolbox opened by itself";
        EXPECT_TRUE(MatchesInTheToolbox()->IsVisibleInTree());
    }
};

TEST_F(DemoPadlockTest, TheLockedToolboxLeadsIntoThePadlockWhoseChalkedCodeOpensItAndTheToolbox)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_TRUE(LockedToolbox() && Toolbox() && PadlockGame());
    EXPECT_TRUE(LockedToolbox()->IsVisibleInTree());
    EXPECT_FALSE(Toolbox()->IsVisibleInTree()) << "the toolbox itself waits for its padlock to come off";
    EXPECT_FALSE(PadlockGame()->IsShownByHUD());
    EXPECT_FALSE(Controls()->IsVisibleInTree());
    // Over the padlock the pointer takes the close-up cursor, and no name shows: a minigame switcher shows
    // none.
    ASSERT_NO_FATAL_FAILURE(ExpectTheCursorAndNoNameUnderThePointer(966, 584, "Close Up", 500, 100));

    ASSERT_NO_FATAL_FAILURE(EnterThePadlock());
    ASSERT_NO_FATAL_FAILURE(ExpectThePadlockInPlay());
    EXPECT_TRUE(Padlock("Shackle")->IsVisibleInTree());
    EXPECT_FALSE(Padlock("ShackleOpen")->IsVisibleInTree());
    for (int wheel = 0; wheel < 3; ++wheel)
        EXPECT_EQ(ShownDigit(wheel), 1) << "wheel " << wheel;

    // A wheel goes round through its six digits and back to the first, with a tick at every turn (the
    // sound the shown digit's click started, while it plays).
    for (int turn = 1; turn <= 6; ++turn) {
        SCOPED_TRACE(turn);
        auto tick = In<CPlaySoundAction>("Padlock", "Padlock.PadlockScene.Padlock.Wheels.Wheel2.Digit" +
                                                        std::to_string(turn) + ".OnClick.Turn");
        ASSERT_TRUE(tick);
        Click(kWheelX[1], kWheelY);
        Play(1.0 / 60);
        EXPECT_TRUE(tick->GetKeptSound()) << "the wheel ticks as it turns";
        Play(0.1);
        EXPECT_EQ(ShownDigit(1), turn % 6 + 1);
        EXPECT_EQ(ShownDigit(0), 1) << "the other wheels stay";
        EXPECT_EQ(ShownDigit(2), 1);
    }

    // Each code one digit off the chalked one keeps the padlock shut: the wrong wheel is turned first, then
    // the others to the code.
    for (int wrong = 0; wrong < 3; ++wrong) {
        SCOPED_TRACE(wrong);
        ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(wrong, kPadlockCode[wrong] % 6 + 1));
        for (int wheel = 0; wheel < 3; ++wheel) {
            if (wheel != wrong) {
                ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(wheel, kPadlockCode[wheel]));
            }
        }
        Play(0.5);
        EXPECT_FALSE(PadlockGame()->IsFinished());
        EXPECT_EQ(CurrentNode(), "Padlock");
        EXPECT_TRUE(Padlock("Shackle")->IsVisibleInTree());
    }

    // The last wheel turned to the code opens the padlock: the wheels are still, the shackle springs open,
    // and the way leads back into the garden.
    ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(2, kPadlockCode[2]));
    EXPECT_TRUE(PadlockGame()->IsFinished());
    EXPECT_FALSE(PadlockGame()->IsRunning());
    EXPECT_FALSE(Padlock("Wheels")->IsVisible());
    EXPECT_FALSE(Padlock("Shackle")->IsVisible());
    EXPECT_TRUE(Padlock("ShackleOpen")->IsVisible());
    ASSERT_NO_FATAL_FAILURE(WaitForTheGarden());
    ASSERT_NO_FATAL_FAILURE(ExpectTheToolboxUnlockedAndOpen());

    // From now on the toolbox opens as a close-up on a click, as any zoom does.
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
}

// The skip time follows the player's difficulty, and the HUD's skip button takes no click while its bar
// charges: a click just before the time leaves the padlock shut, one after it solves it.
TEST_F(DemoPadlockTest, TheSkipButtonIsRefusedBeforeTheDifficultysSkipTimeAndSolvesThePadlockAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    std::shared_ptr<IProfile> profile = CProfileManager::GetInstance()->GetCurrentProfile();
    ASSERT_TRUE(profile);
    struct Case {
        int difficulty;
        float skipTime;
    } cases[] = {{1, 20.0f}, {2, 30.0f}, {3, 30.0f}, {0, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        profile->SetDifficulty(c.difficulty);
        ASSERT_NO_FATAL_FAILURE(EnterThePadlock());
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        ASSERT_TRUE(hud);
        EXPECT_FLOAT_EQ(hud->GetSkipTime(), c.skipTime);
        std::shared_ptr<CScenario> charge = hud->m_MGProgressBarScenario.Lock();
        ASSERT_TRUE(charge);
        EXPECT_TRUE(charge->IsPlaying());
        if (c.difficulty != 0) {
            ASSERT_NO_FATAL_FAILURE(LeaveThePadlock());
        }
    }

    // The normal difficulty's ten seconds: the entry took one of them.
    ASSERT_NO_FATAL_FAILURE(ExpectThePadlockInPlay());
    Play(8.0);
    EXPECT_TRUE(SkipButton()->GetNoInput()) << "the button is still charging";
    Click(kSkipX, kSkipY);
    Play(0.5);
    EXPECT_FALSE(PadlockGame()->IsFinished()) << "a click on the charging button does nothing";
    EXPECT_EQ(CurrentNode(), "Padlock");
    Play(1.5);
    EXPECT_FALSE(SkipButton()->GetNoInput()) << "the button has charged";
    Click(kSkipX, kSkipY);
    Play(1.0 / 60);
    EXPECT_TRUE(PadlockGame()->IsFinished()) << "the skip solves the padlock";
    EXPECT_EQ(ShownDigit(0), 1) << "with the wheels as they were";
    EXPECT_TRUE(Padlock("ShackleOpen")->IsVisible());
    ASSERT_NO_FATAL_FAILURE(WaitForTheGarden());
    ASSERT_NO_FATAL_FAILURE(ExpectTheToolboxUnlockedAndOpen());
}

// The hint pressed in the padlock makes one good move: the first wheel that does not show its chalked digit
// turns on by one (round from its last digit to its first), the others stay; the move that brings the last
// wheel to the code opens the padlock. A minigame's hint starts no recharge, so each press makes a move.
TEST_F(DemoPadlockTest, TheHintTurnsTheFirstWheelOffTheCodeOnByOne)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(EnterThePadlock());
    struct Case {
        int before[3];
        int after[3];
    } cases[] = {
        {{1, 1, 1}, {2, 1, 1}}, // the first wheel is off the code
        {{4, 1, 1}, {5, 1, 1}}, // past its digit it goes on round, one digit only
        {{6, 1, 1}, {1, 1, 1}}, // from its last digit to its first
        {{3, 2, 1}, {3, 3, 1}}, // the first wheel right, the second is next
        {{3, 1, 6}, {3, 1, 1}}, // the first two right, the third goes round
        {{2, 4, 4}, {3, 4, 4}}, // only the first wheel off the code turns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before[0] << c.before[1] << c.before[2]);
        // The first wheel is set last, off the code until then, so that no code passed on the way opens
        // the padlock.
        ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(0, kPadlockCode[0] % 6 + 1));
        for (int wheel : {2, 1, 0})
            ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(wheel, c.before[wheel]));
        PressTheHint();
        Play(0.1);
        for (int wheel = 0; wheel < 3; ++wheel)
            EXPECT_EQ(ShownDigit(wheel), c.after[wheel]) << "wheel " << wheel;
        EXPECT_FALSE(PadlockGame()->IsFinished());
    }

    // Pressed on, the hint opens the padlock, one wheel turn a press.
    ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(0, 1));
    ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(1, 1));
    ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(2, 1));
    int presses = 0;
    while (!PadlockGame()->IsFinished() && presses < 20) {
        PressTheHint();
        Play(0.1);
        ++presses;
    }
    EXPECT_TRUE(PadlockGame()->IsFinished());
    EXPECT_FALSE(PadlockGame()->WasSkipped());
    EXPECT_EQ(presses, (3 - 1) + (5 - 1)) << "two turns of the first wheel and four of the third";
    ASSERT_NO_FATAL_FAILURE(WaitForTheGarden());
    ASSERT_NO_FATAL_FAILURE(ExpectTheToolboxUnlockedAndOpen());
}

// Wheels turned and left in the middle stay as they were, while the HUD leaves its minigame mode in the
// garden; coming back, also after a restart, the padlock plays on from there, and once opened it stays
// open after a restart (the toolbox then opens only on a click).
TEST_F(DemoPadlockTest, WheelsLeftInTheMiddleAndAnOpenedPadlockStayAsTheyWereAlsoAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(EnterThePadlock());
    ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(0, 3));
    ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(1, 2));
    ASSERT_NO_FATAL_FAILURE(LeaveThePadlock());
    EXPECT_FALSE(CHUD::GetInstance()->GetMinigame()) << "the garden's HUD is out of its minigame mode";
    EXPECT_FALSE(Controls()->IsVisibleInTree());
    EXPECT_TRUE(LockedToolbox()->IsVisibleInTree());
    EXPECT_FALSE(PadlockGame()->IsFinished());

    ASSERT_NO_FATAL_FAILURE(EnterThePadlock());
    ASSERT_NO_FATAL_FAILURE(ExpectThePadlockInPlay());
    EXPECT_EQ(ShownDigit(0), 3);
    EXPECT_EQ(ShownDigit(1), 2);
    EXPECT_EQ(ShownDigit(2), 1);
    ASSERT_NO_FATAL_FAILURE(LeaveThePadlock());

    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_TRUE(LockedToolbox());
    EXPECT_TRUE(LockedToolbox()->IsVisibleInTree()) << "still padlocked after the restart";
    ASSERT_NO_FATAL_FAILURE(EnterThePadlock());
    ASSERT_NO_FATAL_FAILURE(ExpectThePadlockInPlay());
    EXPECT_EQ(ShownDigit(0), 3);
    EXPECT_EQ(ShownDigit(1), 2);
    EXPECT_EQ(ShownDigit(2), 1);
    ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(1, kPadlockCode[1]));
    ASSERT_NO_FATAL_FAILURE(TurnTheWheelTo(2, kPadlockCode[2]));
    ASSERT_NO_FATAL_FAILURE(WaitForTheGarden());
    ASSERT_NO_FATAL_FAILURE(ExpectTheToolboxUnlockedAndOpen());
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());

    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_TRUE(PadlockGame() && LockedToolbox() && Toolbox());
    EXPECT_TRUE(PadlockGame()->IsFinished()) << "solved stays solved";
    EXPECT_FALSE(LockedToolbox()->IsVisibleInTree());
    EXPECT_TRUE(Toolbox()->IsVisibleInTree());
    EXPECT_FALSE(ZoomScene()->IsVisibleInTree()) << "the toolbox opens by itself only once";
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    EXPECT_TRUE(MatchesInTheToolbox()->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(CloseTheZoom());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

} // namespace
