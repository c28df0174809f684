// Scenario playback: the clock forward and backward, the end, loop and auto delete, the forced end time,
// pause, seek, finishing at once, direction changes, the timeline edits, and the scenario variants.
#include "core/stream_memory.h"
#include "core/xml.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_services.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "scene_test_fixture.h"
#include "support/function_logic.h"
#include "widgets/progress_bar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

using Log = std::vector<std::string>;

// One scenario in a hierarchy, with helpers for keyed float tracks on a target key's "Position", and a log
// of the action lists and triggers the scenario raises.
class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TovikTest::InitSceneClasses();
        h = CHierarchy::Create(false);
        scenario = MakeScenario("Scn");
        // A key object under the root, outside any track, serves as the thing the tracks write to.
        // The tests read the result from its m_Value.
        target =
            CastByClassDescriptor<CKeyFloat>(h->CreateObjectByClassName("Target", "CKeyFloat", h->GetRoot()));
        // A fatal failure here makes GoogleTest skip the test body, so the tests may use both
        // pointers without checking them again.
        ASSERT_TRUE(scenario && target);
        // Every action run is logged by name; an action under a probe logs the probe, which a trigger
        // started.
        TovikTest::InstallFunctionLogic([this](const std::shared_ptr<CHierarchyObject>& action) {
            // The cast gives null when the action's parent is not a scenario. Such an action falls
            // to the other branch and is logged under its own name.
            auto parent = CastByClassDescriptor<CScenario>(action->GetParentObject());
            // With a start position of 0, rfind can only match at the front of the name, so this
            // is a prefix test: "ProbeOnEnd" matches, "Scn" does not.
            if (parent && parent->GetName().rfind("Probe", 0) == 0) {
                log.push_back(parent->GetName());
                // Play has no effect on a scenario that is already playing. Stopping the probe
                // here lets the next trigger start it again, which the loop test needs to see
                // "ProbeOnLoop" logged in both rounds.
                parent->Stop();
            } else {
                log.push_back(action->GetName());
            }
            return int(LOGIC_TRUE);
        });
        // The scenario runs its action lists by event name, and here each list holds a single
        // group. "OnPlay_a" in the log therefore means that the OnPlay list ran once.
        for (const char* name : {"OnPlay_a", "OnPlayBackward_a", "OnEnd_a", "OnLoop_a"})
            h->CreateObjectByClassName(name, "CGroup", scenario);
        // The triggers "OnEnd" and "OnLoop" start probes whose play actions log them.
        for (const char* trigger : {"OnEnd", "OnLoop"}) {
            // The probe's name is put together from the trigger's, so the log tells which trigger
            // fired: "OnEnd" gives "ProbeOnEnd".
            auto probe = MakeScenario(std::string("Probe") + trigger);
            h->CreateObjectByClassName("OnPlay_p", "CGroup", probe);
            EXPECT_TRUE(scenario->ConnectTrigger(std::string_view(trigger), probe, "Play"));
        }
    }
    void TearDown() override
    {
        // The fixture still holds pointers to the scenario and the target at this point, so the
        // hierarchy is shut down explicitly and not left to the last reference.
        h->Shutdown();
        h.reset();
    }

    std::shared_ptr<CScenario> MakeScenario(const std::string& name, const std::string& cls = "CScenario")
    {
        return CastByClassDescriptor<CScenario>(h->CreateObjectByClassName(name, cls, h->GetRoot()));
    }
    // A linear float track with keys (time, value) on the target's "Position".
    std::shared_ptr<CTrack> MakeTrack(std::initializer_list<std::pair<float, float>> keys,
                                      const std::shared_ptr<CScenario>& on = nullptr)
    {
        // Without an explicit owner the track goes under the fixture's current scenario. A test
        // that replaces that member must do so before it calls this.
        auto track =
            CastByClassDescriptor<CTrack>(h->CreateObjectByClassName("Track", "CTrack", on ? on : scenario));
        // Tracks made here all write to the same target. A test that needs the values of two
        // tracks apart has to give one of them another target afterwards.
        track->SetTargetGuid(*target->GetGuid());
        track->m_PropertyName = "Position";
        for (auto [time, value] : keys) {
            auto key =
                CastByClassDescriptor<CKeyFloat>(h->CreateObjectByClassName("Key", "CKeyFloat", track));
            key->SetTimeOffset(time);
            key->m_Value = value;
            // Mode 1 gives the straight line between keys on which the expected values rest: keys
            // (0, 0) and (2, 10) give 2.5 at time 0.5.
            key->SetBlendMode(1);
        }
        return track;
    }
    void Set(uint32_t bit, bool on)
    {
        // Only the given bit changes; the scenario's other flags in the same word keep their
        // state.
        scenario->SetObjectWord(on ? (scenario->GetObjectWord() | bit) : (scenario->GetObjectWord() & ~bit));
    }
    bool Has(uint32_t bit) const { return (scenario->GetObjectWord() & bit) != 0; }
    void SetForcedTime(float t) { scenario->FindProperty("Forced scenario time", "")->SetFloat(t); }
    // The fixture's own pointer keeps the object alive after deletion, so its guid can still be
    // read. Deleted means that the hierarchy no longer finds that guid.
    bool IsDeleted() const { return h->FindObjectByGuid(scenario->GetGuid()) == nullptr; }

    std::shared_ptr<CHierarchy> h;
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CKeyFloat> target;
    Log log;
    TovikTest::KeepLogic keptLogic;
};

TEST_F(ScenarioTest, ForwardPlayEndsOnlyWhenTheTimePassesTheDuration)
{
    MakeTrack({{0.0f, 0.0f}, {2.0f, 10.0f}});
    scenario->Play();
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_EQ(log, (Log{"OnPlay_a"}));
    EXPECT_FLOAT_EQ(scenario->GetDuration(), 2.0f);
    // Four steps of 0.5 add up to exactly 2.0, with no rounding. The clock then equals the
    // duration without passing it, so the scenario must still be playing after the fourth step.
    for (int i = 1; i <= 4; ++i) {
        scenario->Update(0.5f);
        EXPECT_TRUE(scenario->IsPlaying()) << i;
        EXPECT_FLOAT_EQ(scenario->GetTime(), 0.5f * float(i));
    }
    EXPECT_FLOAT_EQ(target->m_Value, 10.0f);
    scenario->Update(0.5f);
    EXPECT_FALSE(scenario->IsPlaying());
    // Running past the end does not pull the clock back to the duration, unlike a seek with
    // SetTime, which clamps.
    EXPECT_FLOAT_EQ(scenario->GetTime(), 2.5f);
    // The trigger goes before the action list.
    EXPECT_EQ(log, (Log{"OnPlay_a", "ProbeOnEnd", "OnEnd_a"}));
    // An update of a stopped scenario raises nothing, so the log stays at its three entries.
    scenario->Update(0.5f);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(IsDeleted());
}

TEST_F(ScenarioTest, LoopWrapsToTheStartRunningPlayActionsThenLoopAndNeverEnd)
{
    MakeTrack({{0.0f, 0.0f}, {2.0f, 10.0f}});
    Set(CScenario::kAutoLoop, true);
    scenario->Play();
    // The first four steps reach 2.0 and the fifth takes the clock to 2.5, past the end, which
    // makes it wrap.
    for (int i = 0; i < 5; ++i)
        scenario->Update(0.5f);
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.0f); // the overshoot is lost
    EXPECT_EQ(log, (Log{"OnPlay_a", "OnPlay_a", "ProbeOnLoop", "OnLoop_a"}));
    for (int i = 0; i < 5; ++i)
        scenario->Update(0.5f);
    // The first round leaves four entries. The second starts from 0 and adds three more when it
    // wraps: OnPlay_a, ProbeOnLoop and OnLoop_a.
    EXPECT_EQ(log.size(), 7u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnEnd_a"), 0);
}

TEST_F(ScenarioTest, AutoDeleteEndsOnceRaisesEndAndDeletesEvenWhenLooped)
{
    MakeTrack({{0.0f, 0.0f}, {1.0f, 10.0f}});
    // Both flags are on to show which one wins: with auto delete set, the scenario ends and goes
    // away instead of wrapping.
    Set(CScenario::kAutoLoop, true);
    scenario->SetAutoDelete(true);
    scenario->Play();
    scenario->Update(0.6f);
    EXPECT_FALSE(IsDeleted());
    // The clock is now at 1.2, past the duration of 1.0, so this update ends the scenario, raises
    // its end and deletes it.
    scenario->Update(0.6f);
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_EQ(log, (Log{"OnPlay_a", "ProbeOnEnd", "OnEnd_a"}));
    EXPECT_TRUE(IsDeleted());
    // Deletion also takes the object out of its parent's children; it is not merely dropped from
    // the guid lookup.
    EXPECT_EQ(scenario->GetParentObject(), nullptr);
}

TEST_F(ScenarioTest, AutoDeleteInsideTheHierarchyUpdateLeavesTheSiblingsRunning)
{
    MakeTrack({{0.0f, 0.0f}, {1.0f, 10.0f}});
    auto sibling = MakeScenario("Sibling");
    scenario->SetAutoDelete(true);
    scenario->Play();
    sibling->Play();
    // The updates go through the root, so the scenario is deleted while its parent is walking over
    // the children. It ends in the second step, at 1.5, and the third step must cope with its
    // absence.
    for (int i = 0; i < 3; ++i)
        h->GetRoot()->Update(0.75f);
    EXPECT_TRUE(IsDeleted());
    EXPECT_FALSE(sibling->IsPlaying()); // no tracks: it ended on its first update
    // Exactly one end is expected: the step after the deletion must not reach the scenario again.
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnEnd_a"), 1);
}

TEST_F(ScenarioTest, ForcedTimeEndsThePlaybackEarlyAndLeavesTheTracks)
{
    MakeTrack({{0.0f, 0.0f}, {3.0f, 30.0f}});
    Set(CScenario::kForceTime, true);
    SetForcedTime(1.0f);
    scenario->Play();
    // The forced end follows the same rule as the duration: at exactly 1.0 the scenario plays on,
    // and it takes 1.25 to end it.
    scenario->Update(1.0f);
    EXPECT_TRUE(scenario->IsPlaying());
    scenario->Update(0.25f);
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_EQ(log.back(), "OnEnd_a");
    // The tracks stepped with this frame before the end test and are stopped where they were.
    EXPECT_FLOAT_EQ(target->m_Value, 12.5f);
    // The last key is at time 3, but the stopped tracks no longer step, so the value does not move
    // on towards 30.
    scenario->Update(0.25f);
    EXPECT_FLOAT_EQ(target->m_Value, 12.5f);
}

TEST_F(ScenarioTest, BackwardPlayStartsAtTheDurationOrTheForcedTimeAndEndsAtZero)
{
    MakeTrack({{0.0f, 0.0f}, {2.0f, 20.0f}});
    Set(CScenario::kForceTime, true);
    SetForcedTime(1.0f);
    // Play with the direction already backward ignores the forced time.
    scenario->SetForwardFlag(false);
    scenario->Play();
    EXPECT_FLOAT_EQ(scenario->GetTime(), 2.0f);
    EXPECT_EQ(log, (Log{"OnPlayBackward_a"}));
    scenario->Stop();
    // The direction is put back to forward so that PlayBackward has to turn it round itself; that
    // is the case in which the forced time gives the starting point.
    scenario->SetForwardFlag(true);
    scenario->PlayBackward();
    EXPECT_FALSE(scenario->IsForwardDirection());
    EXPECT_FLOAT_EQ(scenario->GetTime(), 1.0f);
    scenario->Update(0.5f);
    EXPECT_TRUE(scenario->IsPlaying());
    // The clock went from 1.0 down to 0.5, and at 10 units a second the track gives 5 there.
    EXPECT_FLOAT_EQ(target->m_Value, 5.0f);
    scenario->Update(0.5f); // time 0: backward ends at <= 0
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_FLOAT_EQ(target->m_Value, 0.0f);
    // Two starts but only one end: the Stop between them raised neither the trigger nor the action
    // list.
    EXPECT_EQ(log, (Log{"OnPlayBackward_a", "OnPlayBackward_a", "ProbeOnEnd", "OnEnd_a"}));
}

TEST_F(ScenarioTest, WithoutTracksTheDurationIsZero)
{
    scenario->Play();
    // The two directions test their end differently. With a duration of 0, a step of 0 leaves a
    // forward scenario playing, while the same step ends a backward one, because 0 counts as its
    // end.
    scenario->Update(0.0f); // forward: time 0 is not past the end
    EXPECT_TRUE(scenario->IsPlaying());
    scenario->Update(0.01f);
    EXPECT_FALSE(scenario->IsPlaying());
    scenario->PlayBackward();
    scenario->Update(0.0f);
    EXPECT_FALSE(scenario->IsPlaying());
}

TEST_F(ScenarioTest, SetTimeClampsSeeksAndStopsAtTheEnd)
{
    MakeTrack({{0.0f, 0.0f}, {2.0f, 10.0f}});
    struct Case {
        float seek;
        bool looped;
        bool playing;
        float time;
        const char* raised; // the last entry of the log, or "" for nothing raised
    };
    // A seek to exactly 2.0 ends the scenario, though playing up to 2.0 does not. In the looped
    // case a seek past the end does not wrap either: the scenario stops at 2.0 and raises the loop
    // events in place of the end events.
    const Case cases[] = {
        {-3.0f, false, true, 0.0f, ""},        {1.0f, false, true, 1.0f, ""},
        {2.0f, false, false, 2.0f, "OnEnd_a"}, {5.0f, false, false, 2.0f, "OnEnd_a"},
        {5.0f, true, false, 2.0f, "OnLoop_a"},
    };
    for (const Case& c : cases) {
        Set(CScenario::kAutoLoop, c.looped);
        // Stop before Play gives each case a fresh start from 0, since Play alone would leave a
        // running scenario where it is. The log is cleared afterwards to drop the entry of the
        // play action.
        scenario->Stop();
        scenario->Play();
        log.clear();
        scenario->SetTime(c.seek);
        EXPECT_EQ(scenario->IsPlaying(), c.playing) << c.seek;
        EXPECT_FLOAT_EQ(scenario->GetTime(), c.time) << c.seek;
        if (*c.raised) {
            EXPECT_EQ(log, (Log{c.looped ? "ProbeOnLoop" : "ProbeOnEnd", c.raised})) << c.seek;
        } else {
            EXPECT_TRUE(log.empty()) << c.seek;
        }
    }
    // A seek past the end stops a stopped scenario too, and backward at 0.
    scenario->SetForwardFlag(false);
    // The last case left the scenario stopped, so what is logged from here on comes from the seek
    // alone.
    log.clear();
    Set(CScenario::kAutoLoop, false);
    scenario->SetTime(0.0f);
    EXPECT_EQ(log, (Log{"ProbeOnEnd", "OnEnd_a"}));
    EXPECT_FLOAT_EQ(target->m_Value, 0.0f);
}

TEST_F(ScenarioTest, SeekingBackDoesNotRestartATrackThatReachedItsLastKey)
{
    auto shortTrack = MakeTrack({{0.0f, 0.0f}, {1.0f, 10.0f}});
    MakeTrack({{0.0f, 0.0f}, {3.0f, 30.0f}});
    // The second track writes the same target; give the short one its own.
    auto other =
        CastByClassDescriptor<CKeyFloat>(h->CreateObjectByClassName("Other", "CKeyFloat", h->GetRoot()));
    shortTrack->SetTargetGuid(*other->GetGuid());
    scenario->Play();
    // At 1.5 the short track is past its last key at 1.0, while the long one keeps the scenario
    // going until 3.0.
    scenario->Update(1.5f);
    EXPECT_FALSE(shortTrack->IsRunning());
    EXPECT_FLOAT_EQ(other->m_Value, 10.0f);
    scenario->SetTime(0.5f);
    scenario->Update(0.1f);
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_FALSE(shortTrack->IsRunning());
    // At time 0.6 the short track would give 6 if it had been started again; the 10 shows that the
    // seek left it finished.
    EXPECT_FLOAT_EQ(other->m_Value, 10.0f);
}

TEST_F(ScenarioTest, PauseHoldsTheClockAndOnlyReplayRestartsAPausedScenario)
{
    MakeTrack({{0.0f, 0.0f}, {2.0f, 10.0f}});
    scenario->Pause(); // stopped: no effect
    EXPECT_FALSE(scenario->IsPaused());
    scenario->Replay(); // stopped: no effect
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_TRUE(log.empty());

    scenario->Play();
    scenario->Update(0.5f);
    scenario->Pause();
    EXPECT_TRUE(scenario->IsPaused());
    scenario->Update(0.5f);
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(target->m_Value, 2.5f);
    // Play does not resume a paused scenario. Unpause goes on from the held time, and Replay
    // starts over from 0.
    scenario->Play(); // already playing: stays paused
    EXPECT_TRUE(scenario->IsPaused());
    scenario->Unpause();
    scenario->Update(0.5f);
    EXPECT_FLOAT_EQ(scenario->GetTime(), 1.0f);
    EXPECT_FLOAT_EQ(target->m_Value, 5.0f);

    scenario->Pause();
    log.clear();
    scenario->Replay();
    EXPECT_FALSE(scenario->IsPaused());
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.0f);
    // Replay runs the play actions again but raises no end for the run it cuts off.
    EXPECT_EQ(log, (Log{"OnPlay_a"}));

    // Stop keeps the paused member; the next Play clears it.
    scenario->Pause();
    scenario->Stop();
    EXPECT_TRUE(scenario->IsPaused());
    scenario->Play();
    EXPECT_FALSE(scenario->IsPaused());
}

TEST_F(ScenarioTest, RewindFinishesAtOnceUnlessLoopedOrStopped)
{
    MakeTrack({{0.0f, 0.0f}, {2.0f, 10.0f}});
    // Despite its name, Rewind takes a playing scenario to its end. On a stopped one it does
    // nothing, hence the empty log.
    scenario->Rewind();
    EXPECT_TRUE(log.empty());

    Set(CScenario::kAutoLoop, true);
    scenario->Play();
    float remaining = -1.0f;
    // A looped scenario has no end to wait for, so it does not count as in flight, and Rewind
    // below leaves it playing.
    EXPECT_FALSE(scenario->IsInFlight(remaining));
    scenario->Rewind();
    EXPECT_TRUE(scenario->IsPlaying());

    Set(CScenario::kAutoLoop, false);
    scenario->Update(0.5f);
    EXPECT_TRUE(scenario->IsInFlight(remaining));
    // What remains is the distance to the end in the playing direction: 2.0 - 0.5 = 1.5.
    EXPECT_FLOAT_EQ(remaining, 1.5f);
    log.clear();
    scenario->Rewind();
    EXPECT_FALSE(scenario->IsPlaying());
    // The clock stood at 0.5, yet the target receives the last key's value: finishing early leaves
    // the same state as playing to the end.
    EXPECT_FLOAT_EQ(target->m_Value, 10.0f);
    EXPECT_EQ(log, (Log{"ProbeOnEnd", "OnEnd_a"}));
}

TEST_F(ScenarioTest, FinishingFlightsSkipsScenariosAndHonoursSkipOnlyWhenForced)
{
    MakeTrack({{0.0f, 0.0f}, {2.0f, 10.0f}});
    scenario->SetSkipOnlyWhenForced(true);
    scenario->Play();
    float remaining = 0.0f;
    EXPECT_FALSE(scenario->IsInFlight(remaining));
    // With 0 a scenario marked to be skipped only when forced is passed over; with 1 it is
    // finished as well.
    h->FinishAllFlights(0);
    EXPECT_TRUE(scenario->IsPlaying());
    h->FinishAllFlights(1);
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_FLOAT_EQ(target->m_Value, 10.0f);

    // Backward with auto delete: the first key's value, then the scenario is gone.
    scenario->SetSkipOnlyWhenForced(false);
    scenario->SetAutoDelete(true);
    scenario->PlayBackward();
    scenario->Update(0.5f);
    EXPECT_TRUE(scenario->IsInFlight(remaining));
    // Backward play began at 2.0 and is now at 1.5. The end lies at 0, so the time left equals the
    // clock.
    EXPECT_FLOAT_EQ(remaining, 1.5f);
    h->FinishAllFlights(0);
    EXPECT_FLOAT_EQ(target->m_Value, 0.0f);
    EXPECT_TRUE(IsDeleted());
}

TEST_F(ScenarioTest, ChangeDirectionTurnsTheClockAround)
{
    MakeTrack({{0.0f, 0.0f}, {2.0f, 20.0f}});
    scenario->Play();
    scenario->Update(1.0f);
    // Turning round during play keeps the clock at 1.0 and lets it run down from there, without
    // starting again at the duration.
    scenario->SetDirection(false);
    EXPECT_FALSE(scenario->IsForwardDirection());
    scenario->Update(0.5f);
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(target->m_Value, 5.0f);
    scenario->Update(0.5f);
    EXPECT_FALSE(scenario->IsPlaying());
    // PlayForward from stopped turns the direction back.
    scenario->PlayForward();
    EXPECT_TRUE(scenario->IsForwardDirection());
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.0f);
}

TEST_F(ScenarioTest, DurationIsCachedUntilComputedAgain)
{
    auto track = MakeTrack({{0.0f, 0.0f}, {2.0f, 10.0f}});
    // Adding a track does not update the cached duration, so it reads 0 until something computes
    // it. Play does so too, which is why other tests can read it right after starting.
    EXPECT_FLOAT_EQ(scenario->GetDuration(), 0.0f);
    EXPECT_FLOAT_EQ(scenario->ComputeDuration(), 2.0f);
    MakeTrack({{0.0f, 0.0f}, {4.0f, 10.0f}});
    EXPECT_FLOAT_EQ(scenario->GetDuration(), 2.0f);
    EXPECT_FLOAT_EQ(scenario->ComputeDuration(), 4.0f);
    EXPECT_EQ(scenario->GetTrackCount(), 2u);
    // Tracks are listed in the order of their creation, and an index past the last one gives null.
    EXPECT_EQ(scenario->GetTrack(0), track);
    EXPECT_EQ(scenario->GetTrack(2), nullptr);
    // Removing a track takes it off the list.
    h->DeleteObject(track);
    EXPECT_EQ(scenario->GetTrackCount(), 1u);
    EXPECT_FLOAT_EQ(scenario->ComputeDuration(), 4.0f);
}

TEST_F(ScenarioTest, SetDurationAndShiftKeysMoveTheKeyTimes)
{
    auto track = MakeTrack({{0.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 10.0f}});
    // The key times are scaled by the new duration over the old, here 4 / 2, so the keys move to
    // 0, 2 and 4. No duration was computed before this call, so it cannot depend on the cache
    // being filled.
    scenario->SetDuration(4.0f);
    EXPECT_FLOAT_EQ(scenario->GetDuration(), 4.0f);
    float t = 0.0f;
    ASSERT_TRUE(track->GetKeyTime(1, t));
    EXPECT_FLOAT_EQ(t, 2.0f);

    // Keys after the one at time 2 move by -3, never below 0.
    scenario->ShiftKeysAfter(2.0f, -3.0f);
    ASSERT_TRUE(track->GetKeyTime(0, t));
    EXPECT_FLOAT_EQ(t, 0.0f);
    ASSERT_TRUE(track->GetKeyTime(2, t));
    EXPECT_FLOAT_EQ(t, 2.0f);
    ASSERT_TRUE(track->GetKeyTime(1, t));
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_FLOAT_EQ(scenario->GetDuration(), 2.0f);

    // A scenario without duration keeps its keys.
    auto empty = MakeScenario("Empty");
    // With a duration of 0 there is no factor to scale by, so the call leaves the duration at 0.
    empty->SetDuration(3.0f);
    EXPECT_FLOAT_EQ(empty->GetDuration(), 0.0f);
}

TEST_F(ScenarioTest, AutostartOnEnterAndRestartAfterLoad)
{
    MakeTrack({{0.0f, 0.0f}, {2.0f, 10.0f}});
    // A new scenario already has these two flags set. Autostart Once is what makes Enter clear the
    // Autostart flag below, so that the scenario starts by itself a single time.
    EXPECT_TRUE(Has(CScenario::kAutostartOnce));
    EXPECT_TRUE(Has(CScenario::kForward));
    Set(CScenario::kAutostart, true);
    scenario->Enter();
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_FALSE(Has(CScenario::kAutostart));

    // A scenario stored while playing restarts from its beginning.
    scenario->Update(1.0f);
    // PostLoad is called on the live object, which is still marked as playing at time 1.0, just as
    // one read from a save would be.
    scenario->PostLoad();
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.0f);
}

// A presentation's copy (a scenario that deletes itself at its end, as an achievement's banner) read back
// playing from a save into a map not being played has been shown: its first update puts it at its end and
// raises its end, it plays nothing again. Copied into a map being played, it restarts as any other.
TEST_F(ScenarioTest, AnAutoDeletingScenarioReadBackPlayingEndsAtItsFirstUpdate)
{
    MakeTrack({{0.0f, 0.0f}, {2.0f, 10.0f}});
    scenario->SetAutoDelete(true);
    scenario->Play();
    scenario->Update(0.5f);
    log.clear();
    // The outcome rests on the hierarchy not being active; the second half repeats the steps in an
    // active one and gets a restart.
    ASSERT_FALSE(h->IsActive());
    scenario->PostLoad();
    EXPECT_TRUE(log.empty()) << "it plays again";
    // The step is tiny on purpose: 0.01 could not play the scenario from 0.5 to its end at 2.0, so
    // the final value must come from the jump to the end.
    scenario->Update(0.01f);
    EXPECT_FLOAT_EQ(target->m_Value, 10.0f) << "its end is set";
    EXPECT_EQ(log, (Log{"ProbeOnEnd", "OnEnd_a"}));
    EXPECT_TRUE(IsDeleted());

    // The first scenario is gone, so the fixture's member is replaced; MakeTrack then puts its
    // track under the new one. The new scenario has no action lists or probes, so only its clock
    // is checked.
    scenario = MakeScenario("Shown");
    MakeTrack({{0.0f, 0.0f}, {2.0f, 10.0f}});
    scenario->SetAutoDelete(true);
    h->Activate();
    scenario->Play();
    scenario->Update(0.5f);
    scenario->PostLoad();
    EXPECT_TRUE(scenario->IsPlaying()) << "a copy in the played map restarts";
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.0f);
    scenario->Update(0.5f);
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.5f);
}

TEST_F(ScenarioTest, OldLoopNameIsReadIntoAutoLoop)
{
    bool whole = false;
    auto field = scenario->FindLegacyProperty("Auo loop", "", whole);
    ASSERT_NE(field, nullptr);
    // The old name leads to the very same field as the current one. The match includes the
    // category: the same name under "Events" finds nothing.
    EXPECT_EQ(field, scenario->GetClass()->FindFieldByName("Auto loop", ""));
    EXPECT_EQ(scenario->FindLegacyProperty("Auo loop", "Events", whole), nullptr);
}

TEST_F(ScenarioTest, OldLoopNameLoadsFromAStoredScenario)
{
    for (const char* cls : {"CScenario", "CScenarioEx", "CFaderScenario"}) {
        auto source = MakeScenario(std::string("Src") + cls, cls);
        source->SetAutoLoop(true);
        auto node = CreateXmlNode();
        node->SetName("OBJECT");
        ASSERT_TRUE(source->SaveXml(node));
        auto w = std::make_shared<CMemoryStreamWriter>();
        node->Save(w);
        std::string text(w->GetData().begin(), w->GetData().end());
        // The search includes the quotes so that only the whole name matches. Its 11 characters
        // are the nine of the name and the two quotes.
        size_t at = text.find("\"Auto loop\"");
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, 11, "\"Auo loop\"");
        auto parsed =
            LoadXml(std::make_shared<CMemoryStreamReader>(text.data(), unsigned(text.size()), "m.xml"));
        ASSERT_NE(parsed, nullptr);
        auto copy = MakeScenario(std::string("Copy") + cls, cls);
        // The flag is off before loading, so finding it on afterwards shows that the old name was
        // read.
        EXPECT_FALSE(copy->IsAutoLoop());
        ASSERT_TRUE(copy->LoadXml(parsed, GuidRemapMap()));
        EXPECT_TRUE(copy->IsAutoLoop()) << cls;
    }
}

TEST_F(ScenarioTest, ProbeEventsAndPreviewLeaveThePlaybackAlone)
{
    MakeTrack({{0.0f, 0.0f}, {2.0f, 10.0f}});
    struct Case {
        bool forward;
        bool looped;
        Log expected;
    };
    const Case cases[] = {
        {true, false, {"OnPlay_a", "OnEnd_a"}},
        {true, true, {"OnPlay_a", "OnLoop_a"}},
        {false, false, {"OnPlayBackward_a", "OnEnd_a"}},
    };
    for (const Case& c : cases) {
        log.clear();
        scenario->SetForwardFlag(c.forward);
        // The call gives back false even in the round that turns the loop on, so its result is not
        // the new setting. The flag is cleared at the end of each round to start the next one from
        // the same state.
        EXPECT_EQ(scenario->SetAutoLoop(c.looped), false);
        scenario->FirePlayAndEndEvents();
        EXPECT_EQ(log, c.expected); // action lists only, no triggers
        EXPECT_FALSE(scenario->IsPlaying());
        scenario->SetAutoLoop(false);
    }
    // The preview writes the track's value for time 1.0 to the target but leaves the scenario's
    // own clock at 0.
    scenario->PreviewAtTime(1.0f);
    EXPECT_FLOAT_EQ(target->m_Value, 5.0f);
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.0f);
}

TEST_F(ScenarioTest, ClassesAndFieldsAreRegistered)
{
    auto cls = scenario->GetClass();
    for (const char* name :
         {"Time indicator", "Forced scenario time", "Auto delete", "Auto loop", "Force scenario time",
          "Forward direction", "Autostart", "Autostart Once", "Playing"})
        EXPECT_NE(cls->FindFieldByName(name, ""), nullptr) << name;
    for (const char* name : {"OnPlay", "OnPlayBackward", "OnEnd", "OnLoop"})
        EXPECT_NE(cls->FindFieldByName(name, "Events"), nullptr) << name;
    for (const char* name : {"Play", "PlayBackward", "PlayForward", "ChangeDirection", "Pause", "Unpause",
                             "Rewind", "Stop", "Replay"})
        EXPECT_NE(scenario->FindFunction(name), nullptr) << name;
    EXPECT_NE(cls->FindTriggerDef("OnEnd"), nullptr);
    EXPECT_NE(cls->FindTriggerDef("OnLoop"), nullptr);
    // OnPlay exists as an action list but not as a trigger. Only OnEnd and OnLoop can be connected
    // to another object's function, which is why the fixture has probes for just those two.
    EXPECT_EQ(cls->FindTriggerDef("OnPlay"), nullptr);
    EXPECT_FLOAT_EQ(scenario->GetForcedTime(), 10.0f);

    auto group = h->CreateObjectByClassName("G", "CGroup", h->GetRoot());
    ASSERT_NE(group, nullptr);
    // The cast checks the object's class and gives null for one that is not a scenario.
    EXPECT_FALSE(CastByClassDescriptor<CScenario>(group));

    auto fader = CastByClassDescriptor<CFaderScenario>(MakeScenario("Fader", "CFaderScenario"));
    ASSERT_NE(fader, nullptr);
    fader->FindProperty("Direction", "")->SetInt(1);
    fader->FindProperty("Type", "")->SetInt(2);
    EXPECT_EQ(fader->GetFadeDirection(), 1);
    EXPECT_EQ(fader->GetFadeType(), 2);
    EXPECT_TRUE(fader->GetClass()->FindFieldByName("Type", "")->GetFlags() & 0x40);
}

TEST_F(ScenarioTest, OnlyThePlainScenarioLetsItsTracksPackKeys)
{
    auto ex = MakeScenario("Ex", "CScenarioEx");
    ASSERT_NE(ex, nullptr);
    EXPECT_TRUE(scenario->AllowsKeyPacking());
    EXPECT_FALSE(ex->AllowsKeyPacking());
    // The two tracks hold the same keys and differ only in their owner, so the answer comes from
    // the scenario above the track.
    EXPECT_TRUE(MakeTrack({{0.0f, 0.0f}, {1.0f, 1.0f}})->CanPackKeys());
    EXPECT_FALSE(MakeTrack({{0.0f, 0.0f}, {1.0f, 1.0f}}, ex)->CanPackKeys());
}

TEST_F(ScenarioTest, CloneForTargetPointsTheClonedTracksAtTheTarget)
{
    MakeTrack({{0.0f, 0.0f}, {1.0f, 10.0f}});
    auto other =
        CastByClassDescriptor<CKeyFloat>(h->CreateObjectByClassName("Other", "CKeyFloat", h->GetRoot()));
    auto clone = scenario->CloneForTarget(h->GetRoot(), other);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->GetTrackCount(), 1u);
    EXPECT_EQ(clone->GetTrack(0)->GetTarget(), other);
    // The source must keep its own target; only the clone's track is pointed elsewhere.
    EXPECT_EQ(scenario->GetTrack(0)->GetTarget(), target);
}

TEST_F(ScenarioTest, ProgressScenarioSeeksItsScenarioToTheValueTimesTheDuration)
{
    MakeTrack({{0.0f, 0.0f}, {2.0f, 10.0f}});
    auto bar = CastByClassDescriptor<CProgressScenario>(
        h->CreateObjectByClassName("Bar", "CProgressScenario", h->GetRoot()));
    ASSERT_NE(bar, nullptr);
    bar->m_TargetScenario = scenario;
    // Setting the value computes the scenario's duration, which nothing had done before, and then
    // seeks: 0.25 * 2.0 = 0.5. The scenario is never started, so no play action is logged.
    bar->FindProperty("Value", "")->SetFloat(0.25f);
    EXPECT_FLOAT_EQ(scenario->GetDuration(), 2.0f);
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.5f);
    EXPECT_TRUE(log.empty());
    // The full value seeks to the end, which ends the timeline.
    bar->FindProperty("Value", "")->SetFloat(1.0f);
    EXPECT_FLOAT_EQ(scenario->GetTime(), 2.0f);
    EXPECT_FLOAT_EQ(target->m_Value, 10.0f);
    // The seek to the end raises the end events although the scenario was not playing.
    EXPECT_EQ(log, (Log{"ProbeOnEnd", "OnEnd_a"}));
}

} // namespace

// A copy for another target, and a plain copy of the scenario or of a subtree holding it, plays as long as
// its source, also once the source's keys have gone into their track's packed store (as in a map read from
// its binary form, or written once): the copy carries them.
TEST_F(ScenarioTest, ACopyForATargetKeepsTheKeysAlsoWhenTheyArePacked)
{
    MakeTrack({{0.0f, 0.0f}, {1.5f, 10.0f}, {3.0f, 0.0f}});
    auto parent = h->CreateObjectByClassName("Copies", "CHierarchyObject", h->GetRoot());
    // The unpacked round has to come first: packing takes the key objects away from the source
    // track, and nothing here brings them back.
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed);
        if (packed) {
            auto writer = std::make_shared<CMemoryStreamWriter>();
            // Writing the track's custom data is what packs it: the keys move into its store and
            // stop being child objects.
            ASSERT_TRUE(scenario->GetTrack(0)->WriteCustomData(writer));
            ASSERT_EQ(scenario->GetTrack(0)->GetChildCount(), 0u) << "the keys went into the store";
        }
        ASSERT_FLOAT_EQ(scenario->ComputeDuration(), 3.0f);
        std::shared_ptr<CScenario> copy = scenario->CloneForTarget(parent, target);
        ASSERT_TRUE(copy && copy->GetTrack(0));
        EXPECT_FLOAT_EQ(copy->ComputeDuration(), 3.0f);
        // The count covers packed keys too, so it is 3 in both rounds, even when the source track
        // has no key children left.
        EXPECT_EQ(copy->GetTrack(0)->GetKeyCount(), 3u);
        copy->Play();
        // This step lands on the middle key, where the value is 10. A copy that had lost its keys
        // would have a duration of 0 and would end here instead of playing on.
        copy->Update(1.5f);
        EXPECT_TRUE(copy->IsPlaying());
        EXPECT_FLOAT_EQ(target->m_Value, 10.0f);
        auto plain = CastByClassDescriptor<CScenario>(h->Clone(scenario, parent));
        ASSERT_TRUE(plain && plain->GetTrack(0));
        EXPECT_FLOAT_EQ(plain->ComputeDuration(), 3.0f);
        auto holder = h->CreateObjectByClassName("Holder", "CHierarchyObject", parent);
        // The plain copy is moved under a holder, and the holder is then cloned, so the scenario
        // is copied as part of a subtree and not as the object passed to Clone.
        ASSERT_TRUE(h->Reparent(plain, holder, false));
        HierarchyObjectPtr holderCopy = h->Clone(holder, parent);
        auto nested = CastByClassDescriptor<CScenario>(holderCopy ? holderCopy->GetChildObject(0) : nullptr);
        ASSERT_TRUE(nested && nested->GetTrack(0));
        EXPECT_FLOAT_EQ(nested->ComputeDuration(), 3.0f) << "a scenario inside a copied subtree";
    }
}
