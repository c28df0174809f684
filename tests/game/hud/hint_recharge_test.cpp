// The hint button over a real profile manager: the recharge time by difficulty and the cheat, a charged
// hint that disables the button until its recharge scenario ends, clicks ignored meanwhile, the hints that
// charge nothing, a button without a recharge scenario that still comes back, and a game saved while the
// button recharged that loads with a usable button; one click, one hint, however often the post-load ran.
#include "hint_fixture.h"

#include "../scene/scene_fixture.h"
#include "profiles/profile_fixture.h"
#include "scenario/scenario.h"
#include "support/map_xml.h"
#include "widgets/widget.h"

using namespace Tovik;
using HintTest::ClickElement;
using HintTest::Id;
using HintTest::Plain;
using TovikTest::Object;
using TovikTest::Property;

namespace HintRechargeTest {

// The hint button, a recharge scenario of one second (unless left out) and a log of "Hint invoked".
std::string Button(bool withRecharge)
{
    std::string body = Object("HintButton", "CWidget", Id(300), "");
    // The track moves a separate meter widget between keys at 0 and 1 second. The 2.5 and 5
    // seconds the tests measure therefore do not come from this XML but from the hint system.
    if (withRecharge)
        body += Object("Meter", "CWidget", Id(310), "") +
                Object("Recharge", "CScenario", Id(301), "",
                       Object("Track", "CTrack", Id(302),
                              Property("Object", Id(310)) + Property("Property", "Position"),
                              Object("Start", "CKeyVec2", Id(303), Property("Time Offset", "0")) +
                                  Object("End", "CKeyVec2", Id(304),
                                         Property("Time Offset", "1") + Property("Position", "10:0"))));
    return body;
}

// Must get the same flag as Button; otherwise the field would name a scenario, 301, that the map
// does not contain.
std::string ButtonFields(bool withRecharge)
{
    return Property("Hint button", Id(300)) +
           (withRecharge ? Property("Recharge hint scenario", Id(301)) : "");
}

// Stands on the profile engine's fixture instead of the garden's, because the recharge time
// depends on the current profile's difficulty. It therefore loads its maps itself.
class HintRechargeTest : public TovikTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        TovikTest::ProfileEngineTest::SetUp();
        StartEngine();
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        profile = Manager()->CreateProfile("Ann");
        ASSERT_TRUE(profile);
        // The tests change the difficulty through this pointer, which only affects the hints if
        // the new profile is also the current one.
        ASSERT_EQ(Manager()->GetCurrentProfile(), profile);
        CHintSystem::ResetInstance();
    }
    // The map and the hint system go first, while the engine and the profile manager they were
    // used with are still up.
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        map.reset();
        CHintSystem::ResetInstance();
        TovikTest::ProfileEngineTest::TearDown();
    }
    void Load(const std::string& text)
    {
        if (map)
            map->Shutdown();
        map = SceneTest::LoadMapXml(text);
        ASSERT_TRUE(map);
        map->Activate();
        map->Update(0.0);
        hints = CastByClassDescriptor<CHintSystem>(map->FindObjectByPath("Hints"));
        button = CastByClassDescriptor<CWidget>(map->FindObjectByPath("HintButton"));
        recharge = CastByClassDescriptor<CScenario>(map->FindObjectByPath("Recharge"));
        // The recharge scenario is left out of this check: maps built without one leave the
        // pointer null.
        ASSERT_TRUE(hints && button);
    }
    // The lever (20) would show the hidden gate (30), so there is a hint to find. Showing that
    // hint does not pull the lever, and the same map can serve several clicks in a row.
    void LoadGarden(bool withRecharge, const std::string& fields = "")
    {
        Load(HintTest::GardenMap(Button(withRecharge) + ClickElement("Lever", 20, Id(30), false) +
                                     Plain("Gate", 30, true),
                                 ButtonFields(withRecharge) + fields));
    }
    // A left click on the button, as the input dispatch hands it over.
    void Click()
    {
        const vec2 at{};
        button->HandleMouseClick(CWidget::kClickLeft, &at);
    }

    std::shared_ptr<IProfile> profile;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CHintSystem> hints;
    std::shared_ptr<CWidget> button;
    std::shared_ptr<CScenario> recharge;
};

TEST_F(HintRechargeTest, TheRechargeTimeFollowsTheDifficultyAndTheFields)
{
    LoadGarden(true);
    // Difficulties 2 and 3 share one time, and 7, which has no time of its own, gets the same
    // 0.001 seconds as 0.
    const struct {
        int difficulty;
        float seconds;
    } defaults[] = {{0, 0.001f}, {1, 2.5f}, {2, 5.0f}, {3, 5.0f}, {7, 0.001f}};
    for (const auto& d : defaults) {
        SCOPED_TRACE(d.difficulty);
        profile->SetDifficulty(d.difficulty);
        EXPECT_FLOAT_EQ(hints->GetRechargeTime(), d.seconds);
    }
    hints->m_HintLoadTime = 1.5f;
    // A negative time is not handed on: the result is 0.001 seconds.
    hints->m_HintAdvancedLoadTime = -1.0f;
    profile->SetDifficulty(0);
    EXPECT_FLOAT_EQ(hints->GetRechargeTime(), 1.5f);
    profile->SetDifficulty(1);
    EXPECT_FLOAT_EQ(hints->GetRechargeTime(), 0.001f);
}

TEST_F(HintRechargeTest, AChargedHintDisablesTheButtonUntilItsRechargeEnds)
{
    LoadGarden(true);
    // At difficulty 0 the time of 0.001 seconds counts as no recharge: the button stays usable and
    // the scenario does not start.
    const struct {
        int difficulty;
        bool recharges;
        float seconds;
    } cases[] = {{0, false, 0.0f}, {1, true, 2.5f}, {2, true, 5.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        profile->SetDifficulty(c.difficulty);
        Click();
        ASSERT_FALSE(hints->GetLastHint().empty());
        EXPECT_EQ(button->GetNoInput(), c.recharges);
        EXPECT_EQ(recharge->IsPlaying(), c.recharges);
        // Without a recharge there is nothing further to follow, and the button is ready for the
        // next difficulty.
        if (!c.recharges)
            continue;
        EXPECT_NEAR(recharge->ComputeDuration(), c.seconds, 1e-3f);
        // A click meanwhile shows nothing; a forced hint still does, and the recharge goes on.
        const HintList shown = hints->GetLastHint();
        hints->ShowHint();
        EXPECT_EQ(hints->GetLastHint(), shown);
        // At difficulty 1 this brings the scenario to 1.25 of its 2.5 seconds. The forced hint
        // must leave it there, where a restart would put it back to 0, and the full 2.5 seconds
        // added afterwards carry it past its end.
        recharge->Update(c.seconds / 2);
        EXPECT_TRUE(hints->ForceShowHint());
        // The lists hold pointers to records, so a new search gives an unequal list even though it
        // proposes the same lever.
        EXPECT_NE(hints->GetLastHint(), shown);
        EXPECT_NEAR(recharge->GetTime(), c.seconds / 2, 1e-3f);
        recharge->Update(c.seconds);
        EXPECT_FALSE(recharge->IsPlaying());
        EXPECT_FALSE(button->GetNoInput());
    }
}

TEST_F(HintRechargeTest, DisabledHintsIgnoreTheButtonButNotAForcedHint)
{
    LoadGarden(true);
    hints->Disable();
    hints->ShowHint();
    // No hint has been shown before in this map, so an empty list proves that the request was
    // ignored.
    EXPECT_TRUE(hints->GetLastHint().empty());
    EXPECT_TRUE(hints->ForceShowHint());
    hints->Enable();
    EXPECT_TRUE(hints->IsEnabled());
}

TEST_F(HintRechargeTest, WhenNothingIsFoundTheClickHasNoEffectAtAll)
{
    // Without the lever no action shows the gate, so the search comes back empty. Difficulty 2
    // would otherwise cost a recharge of 5 seconds, which makes a wrongly started one visible.
    Load(HintTest::GardenMap(Button(true) + Plain("Gate", 30, true), ButtonFields(true)));
    profile->SetDifficulty(2);
    Click();
    EXPECT_TRUE(hints->GetLastHint().empty());
    EXPECT_FALSE(button->GetNoInput());
    EXPECT_FALSE(recharge->IsPlaying());
}

TEST_F(HintRechargeTest, WithoutARechargeScenarioTheButtonComesBackAfterTheRechargeTime)
{
    LoadGarden(false);
    profile->SetDifficulty(1);
    Click();
    EXPECT_TRUE(button->GetNoInput());
    // The hint system counts the time itself here: after 2.0 of the 2.5 seconds the button is
    // still disabled, and 0.6 more, 2.6 in total, brings it back.
    hints->Update(2.0f);
    EXPECT_TRUE(button->GetNoInput());
    hints->Update(0.6f);
    EXPECT_FALSE(button->GetNoInput());
}

TEST_F(HintRechargeTest, AGameSavedWhileTheButtonRechargedLoadsWithAUsableButton)
{
    for (bool withRecharge : {true, false}) {
        SCOPED_TRACE(withRecharge);
        LoadGarden(withRecharge);
        profile->SetDifficulty(1);
        Click();
        ASSERT_TRUE(button->GetNoInput());
        // Saved while the button is still disabled, and before the shutdown, so the text holds the
        // state in the middle of a recharge.
        const std::string saved = SceneTest::SaveMapXml(map);
        map->Shutdown();
        // Load shuts down whatever map is still set; clearing it here avoids a second shutdown.
        map.reset();
        Load(saved);
        EXPECT_FALSE(button->GetNoInput());
        if (withRecharge) {
            // Load has looked the scenario up again, so this is the one from the saved text and
            // not the one that was playing.
            ASSERT_TRUE(recharge);
            EXPECT_FALSE(recharge->IsPlaying());
        }
        // The loaded button works.
        Click();
        EXPECT_FALSE(hints->GetLastHint().empty());
        // The profile is still at difficulty 1, so the hint after loading is charged like any
        // other.
        EXPECT_TRUE(button->GetNoInput());
    }
}

TEST_F(HintRechargeTest, EveryHintShownRunsTheHintInvokedActionsAndAFruitlessClickRunsNone)
{
    // Placed as a child of the hint system, where the part of its name before the underscore files
    // it under the "Hint invoked" event.
    const std::string logged = SceneTest::LogAction("Hint invoked_log", Id(45));
    Load(HintTest::GardenMap(Button(true) + Plain("Gate", 30, true), ButtonFields(true), logged));
    SceneTest::EventLog().clear();
    Click();
    EXPECT_TRUE(SceneTest::EventLog().empty());
    Load(
        HintTest::GardenMap(Button(true) + ClickElement("Lever", 20, Id(30), false) + Plain("Gate", 30, true),
                            ButtonFields(true), logged));
    Click();
    // The click may have disabled the button, but a forced hint does not wait for it, so the log
    // gets one entry from each.
    EXPECT_TRUE(hints->ForceShowHint());
    EXPECT_EQ(SceneTest::EventLog(), (std::vector<std::string>{"Hint invoked_log", "Hint invoked_log"}));
    // This fixture's SetUp does not clear the shared log, so the test leaves it empty for the next
    // one.
    SceneTest::EventLog().clear();
}

// The button is connected to the hint once, however often the hint system's post-load runs (as when a
// content part's saved state is put back into its loaded maps): one click shows one hint.
TEST_F(HintRechargeTest, OneClickShowsOneHintAlsoAfterThePostLoadRanAgain)
{
    const std::string logged = SceneTest::LogAction("Hint invoked_log", Id(45));
    Load(HintTest::GardenMap(Button(false) + ClickElement("Lever", 20, Id(30), false) +
                                 Plain("Gate", 30, true),
                             ButtonFields(false), logged));
    hints->PostLoad();
    hints->PostLoad();
    // Drops anything logged during loading and the repeated post-loads, so that only the click
    // counts.
    SceneTest::EventLog().clear();
    Click();
    EXPECT_EQ(SceneTest::EventLog(), (std::vector<std::string>{"Hint invoked_log"}));
    SceneTest::EventLog().clear();
}

TEST_F(HintRechargeTest, InAdvancedAndExpertPlayNothingGlimmers)
{
    Load(HintTest::GardenMap(ClickElement("LeverA", 20, Id(30), false) +
                                 ClickElement("LeverB", 24, Id(30), false) + Button(false) +
                                 Plain("Gate", 30, true),
                             ButtonFields(false)));
    // Difficulty 0 comes last and must find candidates in the same map, which shows that the empty
    // results before it come from the difficulty and not from a lack of levers.
    for (int difficulty : {1, 2, 3, 0}) {
        SCOPED_TRACE(difficulty);
        profile->SetDifficulty(difficulty);
        hints->GlimmerNext();
        EXPECT_EQ(hints->GetGlimmerCandidates().empty(), difficulty != 0);
    }
}

} // namespace HintRechargeTest
