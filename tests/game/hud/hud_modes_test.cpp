// The HUD's modes: switching between them (the current mode changes nothing, an unknown one is refused),
// the minigame mode's controls with the skip button's recharge and its restored time, leaving at once or
// when the backward showing ends, the end connections made once, the attached minigame behind the two
// buttons, the help panel, and the inventory bar hidden while another mode is current.
#include "game/game_fixture.h"

#include "game/hud/hud.h"
#include "game/hud/hud_mode.h"
#include "game/items/inventory_base.h"
#include "game/minigame_host.h"
#include "game/scene/scene_fixture.h"
#include "reflection/trigger.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "support/map_xml.h"
#include "widgets/label_variants.h"

#include <memory>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

// A minigame as the HUD sees it: counts the skips and records the senders of the guidelines toggles.
class CHudModesMinigame : public IHudMinigame {
public:
    void RequestSkip() override { ++skips; }
    void ToggleGuidelinesPopup(const std::shared_ptr<CHierarchySwitcher>& sender) override
    {
        // The sender is kept as a pointer, not just counted, so that a test can check which
        // switcher the HUD handed over.
        senders.push_back(sender);
    }
    int skips = 0;
    std::vector<std::shared_ptr<CHierarchySwitcher>> senders;
};

// Counts the connections made to the named event of an object. An object without that trigger
// gives 0 as well, so 0 means only that nothing would be called.
unsigned HudModesConnections(const std::shared_ptr<CRttiClass>& object, const char* event)
{
    std::shared_ptr<CTrigger> trigger = object->GetTrigger(std::string_view(event));
    return trigger ? trigger->GetConnectionCount() : 0;
}

// Builds a HUD with its minigame and help fields filled. Tests then clear single fields to see how
// the HUD does without them.
class HudModesTest : public GameTest::GameFixture {
protected:
    std::shared_ptr<CHUD> hud;
    std::shared_ptr<CWidget> skipParent, skipButton, guidelines;
    std::shared_ptr<CScenario> progressBar, showSkip, showHelp;
    std::shared_ptr<CLabel> helpLabel;
    std::shared_ptr<CHierarchySwitcher> popupSwitcher;
    std::shared_ptr<CKeyFloat> animated;
    // The fixture owns the minigame for the whole test. The HUD's own reference does not keep it
    // alive, so a temporary passed to AttachMinigame would be gone at once.
    std::shared_ptr<CHudModesMinigame> minigame = std::make_shared<CHudModesMinigame>();

    void SetUp() override
    {
        GameTest::GameFixture::SetUp();
        hud = MakeAs<CHUD>("CHUD", "HUD");
        // Made before the scenarios, because Timed reads its guid for their tracks.
        animated = MakeAs<CKeyFloat>("CKeyFloat", "Animated");
        skipParent = MakeAs<CWidget>("CWidget", "SkipParent", hud);
        skipButton = MakeAs<CWidget>("CWidget", "Skip", skipParent);
        guidelines = MakeAs<CWidget>("CWidget", "Guidelines", hud);
        helpLabel = MakeAs<CLabel>("CLabel", "Help", hud);
        popupSwitcher = MakeAs<CHierarchySwitcher>("CHierarchySwitcher", "GuidelinesPopup", hud);
        // The three lengths matter to the steps in the tests: a step of 1.0 carries either
        // half-second showing past its end. The bar's one second is only a start value, replaced
        // by the skip time when a minigame is attached.
        progressBar = Timed("ProgressBar", 1.0f);
        showSkip = Timed("ShowSkip", 0.5f);
        showHelp = Timed("ShowHelp", 0.5f);
        // The fields are filled before PostLoad, which connects the clicks of the skip and
        // guidelines buttons. A button assigned later would not be connected by it.
        hud->m_MGSkipParent = skipParent;
        hud->m_MGSkipButton = skipButton;
        hud->m_MGProgressBarScenario = progressBar;
        hud->m_ShowSkipScenario = showSkip;
        hud->m_ShowHelpScenario = showHelp;
        hud->m_HelpLabel = helpLabel;
        hud->m_MGGuidelinesButton = guidelines;
        hud->m_MGGuidelinesPopupSwitcher = popupSwitcher;
        // Hidden at the start, so that a visible skip parent later shows that entering the
        // minigame mode did it.
        skipParent->SetVisible(false);
        hud->PostLoad();
    }
    // A scenario whose one track runs from 0 to the seconds.
    std::shared_ptr<CScenario> Timed(const std::string& name, float seconds)
    {
        auto scenario = MakeAs<CScenario>("CScenario", name, hud);
        auto track = MakeAs<CTrack>("CTrack", "Track", scenario);
        track->SetTargetGuid(*animated->GetGuid());
        track->m_PropertyName = "Position";
        // Two keys, at 0 and at the given seconds, give the track its length: with 0.5 the
        // scenario still plays after a step of 0.3 and has ended after a second one.
        for (float t : {0.0f, seconds}) {
            auto key = MakeAs<CKeyFloat>("CKeyFloat", "Key", track);
            key->SetTimeOffset(t);
            key->SetBlendMode(1);
        }
        return scenario;
    }
    // Steps this one scenario and nothing else, so a test can finish the showing while the
    // recharge bar stays where it was.
    void Run(const std::shared_ptr<CScenario>& scenario, float seconds) { scenario->Update(seconds); }
};

TEST_F(HudModesTest, TheCurrentModeChangesNothingAndAnUnknownModeIsRefused)
{
    EXPECT_EQ(hud->GetMode(), cHudModeManager::kInventoryMode);
    hud->AttachMinigame(3.0f, minigame, 0.0f);
    EXPECT_EQ(hud->GetMode(), cHudModeManager::kMinigameMode);
    EXPECT_TRUE(skipParent->IsVisible());
    EXPECT_TRUE(skipButton->GetNoInput());

    // Entering minigame mode again would disable the button and restart the bar: neither happens.
    hud->EnableSkipMinigameButton();
    // Together with the enabled button this puts the HUD in a state that a fresh entry would
    // overwrite: the bar would be back at 0 and the button without input.
    Run(progressBar, 0.25f);
    // Asking for the current mode counts as success, unlike an unknown mode, though neither
    // changes anything.
    EXPECT_TRUE(hud->SetMode(cHudModeManager::kMinigameMode, false));
    EXPECT_FALSE(skipButton->GetNoInput());
    EXPECT_NEAR(hud->GetProgressBarTime(), 0.25f, 1e-4f);

    // The minigame must survive the refusal too. Since leaving the mode drops it, an unknown mode
    // has to be refused before the current one is left.
    for (int mode : {-1, 4, 100}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(hud->SetMode(mode, false));
        EXPECT_EQ(hud->GetMode(), cHudModeManager::kMinigameMode);
        EXPECT_EQ(hud->GetMinigame(), minigame);
    }
    // The two hidden-object modes are plain; leaving the item one without its inventory changes nothing.
    EXPECT_TRUE(hud->SetMode(cHudModeManager::kHiddenObjectMode, true));
    // Going straight to another mode drops the minigame as well, not only ReturnToInventoryMode.
    EXPECT_EQ(hud->GetMinigame(), nullptr);
    EXPECT_TRUE(hud->SetMode(cHudModeManager::kItemHiddenObjectMode, true));
    EXPECT_TRUE(hud->SetMode(cHudModeManager::kInventoryMode, true));
    EXPECT_EQ(hud->GetMode(), cHudModeManager::kInventoryMode);
}

TEST_F(HudModesTest, TheRechargeBarLastsTheSkipTimeAndStartsFromTheRestoredTime)
{
    // The expected start is the smaller of the restored time and the skip time less 0.5. Restored
    // 4 with skip 3 gives 2.5, while restored 2.5 with skip 6 stays 2.5, being under 5.5.
    struct Case {
        bool restore;
        float restored, skip, expectStart;
    } cases[] = {
        {true, 4.0f, 3.0f, 2.5f},  // no closer than half a second to the end
        {false, 4.0f, 3.0f, 0.0f}, // "Restore Skip Time" clear
        {true, 0.0f, 3.0f, 0.0f},  // nothing saved yet
        {true, 1.0f, 3.0f, 1.0f},  {true, 2.5f, 6.0f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.restore << " " << c.restored << " " << c.skip);
        // Set before attaching, because the start of the bar is chosen while the mode is entered.
        hud->m_RestoreSkipTime = c.restore;
        hud->AttachMinigame(c.skip, minigame, c.restored);
        EXPECT_TRUE(progressBar->IsPlaying());
        EXPECT_NEAR(progressBar->GetDuration(), c.skip, 1e-4f);
        EXPECT_NEAR(hud->GetProgressBarTime(), c.expectStart, 1e-4f);
        EXPECT_TRUE(skipButton->GetNoInput());
        // The button becomes usable when the recharge ends, not before.
        Run(progressBar, c.skip - c.expectStart - 0.1f);
        // In the first case the step was 3 - 2.5 - 0.1 = 0.4, which leaves the bar at 2.9 of 3.
        // The next step of 0.2 takes it past the end.
        EXPECT_TRUE(skipButton->GetNoInput());
        Run(progressBar, 0.2f);
        EXPECT_FALSE(progressBar->IsPlaying());
        EXPECT_FALSE(skipButton->GetNoInput());
        // Each case leaves the mode again, so that the next one really enters it and starts the
        // bar anew.
        hud->ReturnToInventoryMode(true);
        // Leaving takes the input from the button again, although the finished recharge had given
        // it.
        EXPECT_TRUE(skipButton->GetNoInput());
    }
    // However often the mode was entered, the bar's end calls the HUD once.
    EXPECT_EQ(HudModesConnections(progressBar, "OnEnd"), 1u);
}

TEST_F(HudModesTest, LeavingAtOnceHidesTheControlsInTheSameCallOtherwiseWhenTheBackwardShowingEnds)
{
    hud->AttachMinigame(3.0f, minigame, 0.0f);
    Run(showSkip, 1.0f);
    // The forward showing must be over first, or the later check that nothing plays would not tell
    // an immediate leave from a showing still under way.
    ASSERT_FALSE(showSkip->IsPlaying());
    hud->ReturnToInventoryMode(true);
    EXPECT_FALSE(skipParent->IsVisible());
    EXPECT_FALSE(showSkip->IsPlaying());
    // Only the showing was stepped, so the bar was still at the start of its 3 seconds. It is the
    // leave that stops it.
    EXPECT_FALSE(progressBar->IsPlaying());

    hud->AttachMinigame(3.0f, minigame, 0.0f);
    EXPECT_TRUE(skipParent->IsVisible());
    Run(showSkip, 1.0f);
    hud->ReturnToInventoryMode(false);
    EXPECT_TRUE(showSkip->IsPlaying());
    EXPECT_FALSE(showSkip->IsForwardDirection());
    EXPECT_TRUE(skipParent->IsVisible());
    // The backward showing lasts 0.5: after 0.3 it still runs and the controls stay, after 0.6 in
    // all it has ended and they hide.
    Run(showSkip, 0.3f);
    EXPECT_TRUE(skipParent->IsVisible());
    Run(showSkip, 0.3f);
    EXPECT_FALSE(showSkip->IsPlaying());
    EXPECT_FALSE(skipParent->IsVisible());
}

TEST_F(HudModesTest, EnteringAgainAfterALeaveKeepsTheControlsWhenTheForwardShowingEnds)
{
    hud->AttachMinigame(3.0f, minigame, 0.0f);
    Run(showSkip, 1.0f);
    // This leave connects the hiding of the controls to the showing's end. The rest of the test
    // checks that the connection does not outlive the leave.
    hud->ReturnToInventoryMode(false);
    Run(showSkip, 1.0f);
    ASSERT_FALSE(skipParent->IsVisible());
    // Entered again while nothing plays, and once more while the backward showing still runs.
    for (bool midway : {false, true}) {
        SCOPED_TRACE(midway);
        hud->AttachMinigame(3.0f, minigame, 0.0f);
        EXPECT_TRUE(skipParent->IsVisible());
        EXPECT_TRUE(showSkip->IsForwardDirection());
        // A hide connection left from the earlier leave would fire when the forward showing ends
        // and take away the controls just shown.
        EXPECT_EQ(HudModesConnections(showSkip, "OnEnd"), 0u);
        Run(showSkip, 1.0f);
        EXPECT_FALSE(showSkip->IsPlaying());
        EXPECT_TRUE(skipParent->IsVisible());
        // In the first pass this starts the backward showing that the second pass interrupts by
        // attaching again.
        hud->ReturnToInventoryMode(false);
        if (midway)
            Run(showSkip, 0.2f);
    }
}

TEST_F(HudModesTest, WithoutAShowScenarioTheControlsHideAtOnceAndGuidelinesFadeWithThem)
{
    hud->m_ShowSkipScenario.Reset();
    hud->AttachMinigame(3.0f, minigame, 0.0f);
    EXPECT_TRUE(skipParent->IsVisible());
    EXPECT_TRUE(guidelines->IsFading());
    // The argument asks to wait for the backward showing, but without a scenario no end would ever
    // come, so the controls must hide in this call.
    hud->ReturnToInventoryMode(false);
    EXPECT_FALSE(skipParent->IsVisible());

    // Without the guidelines button only the skip parent follows the mode.
    hud->m_MGGuidelinesButton.Reset();
    hud->AttachMinigame(3.0f, minigame, 0.0f);
    EXPECT_TRUE(skipParent->IsVisible());
    hud->ReturnToInventoryMode(true);
    EXPECT_FALSE(skipParent->IsVisible());
}

TEST_F(HudModesTest, TheButtonsReachTheAttachedMinigameOnlyWhileItIsAttached)
{
    // Nothing is attached yet, so both pushes must pass without effect.
    hud->PlayerPushedSkipButton();
    hud->PlayerPushedMgGuidelines();
    EXPECT_EQ(minigame->skips, 0);

    hud->AttachMinigame(3.0f, minigame, 0.0f);
    // Through the buttons' own clicks, connected when the HUD was loaded.
    const vec2 at{10.0f, 10.0f};
    // The handler is called directly, so the click counts although the button is still recharging
    // and has its input off.
    skipButton->HandleMouseClick(CWidget::kClickLeft, &at);
    guidelines->HandleMouseClick(CWidget::kClickLeft, &at);
    EXPECT_EQ(minigame->skips, 1);
    // Stops the test here if no sender came, since the next line reads the first element.
    ASSERT_EQ(minigame->senders.size(), 1u);
    // The sender is the HUD's popup switcher field, not the guidelines button that was clicked.
    EXPECT_EQ(minigame->senders[0], popupSwitcher);

    hud->ReturnToInventoryMode(true);
    EXPECT_EQ(hud->GetMinigame(), nullptr);
    hud->PlayerPushedSkipButton();
    hud->PlayerPushedMgGuidelines();
    EXPECT_EQ(minigame->skips, 1);
    EXPECT_EQ(minigame->senders.size(), 1u);

    // The HUD holds the minigame weakly.
    auto gone = std::make_shared<CHudModesMinigame>();
    hud->AttachMinigame(3.0f, gone, 0.0f);
    // This was the only owner, so the minigame is destroyed while the HUD is still in minigame
    // mode. The push below must cope with that.
    gone.reset();
    EXPECT_EQ(hud->GetMinigame(), nullptr);
    hud->PlayerPushedSkipButton();
}

TEST_F(HudModesTest, TheHelpPanelShowsItsKeyAndLeavingTheMinigameModeHidesIt)
{
    EXPECT_TRUE(hud->ShowHelpText("TXT_HELP"));
    EXPECT_EQ(helpLabel->GetText(), "TXT_HELP");
    EXPECT_TRUE(showHelp->IsPlaying());
    EXPECT_TRUE(showHelp->IsForwardDirection());
    // Ends the forward showing, so that the playing seen after the leave can only be the backward
    // one.
    Run(showHelp, 1.0f);

    hud->AttachMinigame(3.0f, minigame, 0.0f);
    hud->ReturnToInventoryMode(true);
    EXPECT_TRUE(showHelp->IsPlaying());
    EXPECT_FALSE(showHelp->IsForwardDirection());

    hud->m_HelpLabel.Reset();
    // Showing needs the label for its text, while hiding needs only the scenario: without the
    // label the hide still succeeds, and without the scenario it fails too.
    EXPECT_FALSE(hud->ShowHelp(true, "TXT_HELP"));
    EXPECT_TRUE(hud->ShowHelp(false, ""));
    hud->m_ShowHelpScenario.Reset();
    EXPECT_FALSE(hud->ShowHelp(false, ""));
}

TEST_F(HudModesTest, TheInventoryBarHidesFullyWhileAnotherModeIsCurrent)
{
    // The bar lives in a map of its own, apart from the fixture's HUD. It names its hide scenario
    // by guid, and that object comes after it in the map.
    std::shared_ptr<CHierarchy> bars = SceneTest::LoadMapXml(TovikTest::Map(TovikTest::Object(
        "Root", "CHierarchyRoot", TovikTest::Guid(91, 10), "",
        TovikTest::Object("Bar", "CInventoryBase", TovikTest::Guid(91, 11),
                          TovikTest::Property("Full Hide effect scenario", TovikTest::Guid(91, 12))) +
            TovikTest::Object("HideEffect", "CScenario", TovikTest::Guid(91, 12), ""))));
    ASSERT_TRUE(bars);
    auto bar = CastByClassDescriptor<CInventoryBase>(bars->FindObjectByPath("Root.Bar"));
    ASSERT_TRUE(bar);
    // This shared current bar is the link between the HUD and the bar, as no field of the HUD
    // names it.
    CInventoryBase::SetCurrentBar(bar);
    for (int mode : {cHudModeManager::kMinigameMode, cHudModeManager::kHiddenObjectMode,
                     cHudModeManager::kItemHiddenObjectMode}) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(hud->SetMode(mode, true));
        EXPECT_TRUE(bar->IsHidden());
        // Back to the inventory in each pass, so that every mode is entered with the bar showing.
        EXPECT_TRUE(hud->SetMode(cHudModeManager::kInventoryMode, true));
        EXPECT_FALSE(bar->IsHidden());
    }
    // The current bar is static and would outlast this test, so it is cleared before its map is
    // shut down.
    CInventoryBase::SetCurrentBar(nullptr);
    bars->Shutdown();
}

} // namespace
