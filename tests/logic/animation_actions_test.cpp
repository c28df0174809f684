// Scenario actions: play with direction and new duration, the probe of the lists a play would run, the
// editor's copy of the duration, stop with and without the jump to the end, and the seek, each with the
// events the scenario raises; targets that are gone or of another class.
#include "logic_fixture.h"

#include "logic/actions/animation_actions.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Tovik;
using namespace TovikTest;

namespace {

using Log = std::vector<std::string>;

// Builds one scenario holding a recording action for each of its four lists, plus a keyed float
// object for tracks to drive. The helpers create actions already aimed at that scenario, so a test
// fires one and then compares the scenario's state, the key times and ExecutionLog with what it
// expects.
class AnimationActionsTest : public LogicTest {
protected:
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CKeyFloat> animated;
    Log triggers;

    // The base fixture is set up first because the objects below are made with its helpers. Each
    // recording action is a child of the scenario and is named after its list plus "_list", which
    // is the text the tests look for.
    void SetUp() override
    {
        LogicTest::SetUp();
        scenario = MakeAs<CScenario>("CScenario", "Scn");
        animated = MakeAs<CKeyFloat>("CKeyFloat", "Animated");
        // Recording actions in the scenario's lists log their names in ExecutionLog.
        for (const char* list : {"OnPlay", "OnPlayBackward", "OnEnd", "OnLoop"})
            Action(std::string(list) + "_list", scenario);
    }
    // A linear float track with keys at the given times.
    std::shared_ptr<CTrack> Track(std::initializer_list<float> times)
    {
        // The track is parented to the scenario and each key to its track; the animated object is
        // referenced only by GUID and property name.
        auto track = MakeAs<CTrack>("CTrack", "Track", scenario);
        track->SetTargetGuid(*animated->GetGuid());
        track->m_PropertyName = "Position";
        for (float t : times) {
            auto key = MakeAs<CKeyFloat>("CKeyFloat", "Key", track);
            key->SetTimeOffset(t);
            key->SetBlendMode(1);
        }
        return track;
    }
    // Reads the times back through the track, so tests see what an action did to the keys.
    static std::vector<float> KeyTimes(CTrack& track)
    {
        std::vector<float> times;
        for (unsigned i = 0; i < track.GetKeyCount(); ++i) {
            // Starts at -1, a time no test expects, so a GetKeyTime call that leaves it unwritten
            // makes the comparison fail.
            float t = -1.0f;
            track.GetKeyTime(i, t);
            times.push_back(t);
        }
        return times;
    }
    std::shared_ptr<CPlayAnimationAction> Play(uint32_t flags = 0, float time = 0.0f)
    {
        auto play = MakeAs<CPlayAnimationAction>("CPlayAnimationAction", "Play");
        play->m_Target = scenario;
        // The flags are OR-ed into the object word, so bits the new action already carries are
        // kept.
        play->SetObjectWord(play->GetObjectWord() | flags);
        play->m_Time = time;
        return play;
    }
    std::shared_ptr<CStopAnimAction> Stop(bool jumpToEnd)
    {
        auto stop = MakeAs<CStopAnimAction>("CStopAnimAction", "Stop");
        stop->m_Scenario = scenario;
        stop->m_JumpToEnd = jumpToEnd;
        return stop;
    }
    std::shared_ptr<CSetScenarioTimeAction> Seek(float time)
    {
        auto seek = MakeAs<CSetScenarioTimeAction>("CSetScenarioTimeAction", "Seek");
        seek->m_Target = scenario;
        seek->m_Time = time;
        return seek;
    }
    void SetLooped(bool on) { scenario->SetAutoLoop(on); }
};

// Connects the scenario's "OnEnd" and "OnLoop" triggers to recorders through published functions.
class CTriggerRecorder : public CHierarchyObject {
    TOVIK_CLASS(CTriggerRecorder, CHierarchyObject)
public:
    void End() { log.push_back("OnEnd trigger"); }
    void Loop() { log.push_back("OnLoop trigger"); }
    Log log;
};

// These published names are the strings ConnectTrigger is given in the fixture below; renaming one
// here makes that set-up fail its assertion.
TOVIK_IMPLEMENT_CLASS(CTriggerRecorder, 0)
{
    bind.Function(MakeFunctionDef("End", &CTriggerRecorder::End));
    bind.Function(MakeFunctionDef("Loop", &CTriggerRecorder::Loop));
}

// Adds a second channel of evidence: the recorder logs triggers, while ExecutionLog logs the
// actions in the lists. A test can thus tell that an event reached both.
class AnimationEventsTest : public AnimationActionsTest {
protected:
    std::shared_ptr<CTriggerRecorder> recorder;

    void SetUp() override
    {
        AnimationActionsTest::SetUp();
        // The static initializer runs once per process, however many tests use the fixture, and
        // touches the recorder's class before reflection is initialized. The stored result is
        // asserted again in each test's set-up.
        static const bool ready = [] {
            CTriggerRecorder::GetStaticClass();
            return InitializeReflection();
        }();
        ASSERT_TRUE(ready);
        recorder = MakeAs<CTriggerRecorder>("CTriggerRecorder", "Recorder");
        ASSERT_TRUE(scenario->ConnectTrigger(std::string_view("OnEnd"), recorder, "End"));
        ASSERT_TRUE(scenario->ConnectTrigger(std::string_view("OnLoop"), recorder, "Loop"));
    }
};

// The old duration is 4 and the new one 2, so key times are halved: 1 becomes 0.5 and 4 becomes 2.
// On the second firing the duration is already 2, the ratio is 1 and nothing moves; halving again
// would give 0, 0.25 and 1.
TEST_F(AnimationActionsTest, SetTimeStretchesTheKeysOnceAndPlays)
{
    auto track = Track({0.0f, 1.0f, 4.0f});
    auto play = Play(CPlayAnimationAction::kSetTime, 2.0f);
    EXPECT_TRUE(play->Fire());
    EXPECT_EQ(KeyTimes(*track), (std::vector<float>{0.0f, 0.5f, 2.0f}));
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_EQ(ExecutionLog(), (Log{"OnPlay_list"}));
    // Stopped so that the second firing starts the scenario afresh instead of finding it already
    // playing.
    scenario->Stop();
    EXPECT_TRUE(play->Fire());
    EXPECT_EQ(KeyTimes(*track), (std::vector<float>{0.0f, 0.5f, 2.0f}));
}

TEST_F(AnimationActionsTest, SetTimeOfZeroDurationsNeverDividesByZero)
{
    // A new duration of 0 puts every key at 0; a scenario without a timeline keeps its keys.
    auto track = Track({0.0f, 1.0f, 4.0f});
    EXPECT_TRUE(Play(CPlayAnimationAction::kSetTime, 0.0f)->Fire());
    EXPECT_EQ(KeyTimes(*track), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    scenario->Stop();
    // The timeline now has length 0, so a plain ratio would be 3 / 0, and multiplying a key time
    // of 0 by that infinity gives NaN. The keys must stay at 0 instead.
    EXPECT_TRUE(Play(CPlayAnimationAction::kSetTime, 3.0f)->Fire());
    for (float t : KeyTimes(*track))
        EXPECT_EQ(t, 0.0f);
    EXPECT_FALSE(std::isnan(scenario->GetDuration()));
}

TEST_F(AnimationActionsTest, SetDirectionReversesAPlayingScenarioAtItsTime)
{
    Track({0.0f, 4.0f});
    scenario->Play();
    scenario->Update(1.0f);
    // Drops the OnPlay_list entry left by the direct Play call, so anything logged later comes
    // from the action.
    ExecutionLog().clear();
    auto play = Play(CPlayAnimationAction::kSetDirection | CPlayAnimationAction::kBackward);
    EXPECT_TRUE(play->Fire());
    EXPECT_FALSE(scenario->IsForwardDirection());
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_FLOAT_EQ(scenario->GetTime(), 1.0f);
    // The play request did nothing: no list ran.
    EXPECT_TRUE(ExecutionLog().empty());
    // Time now runs backward from 1.0, so a step of 0.5 lands on 0.5; forward it would be 1.5.
    scenario->Update(0.5f);
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.5f);
}

TEST_F(AnimationActionsTest, PlayingScenarioIsNotRestarted)
{
    Track({0.0f, 4.0f});
    scenario->Play();
    scenario->Update(1.5f);
    EXPECT_TRUE(Play()->Fire());
    EXPECT_FLOAT_EQ(scenario->GetTime(), 1.5f);
    // The single entry comes from the direct Play call above, as the log is not cleared; a restart
    // would add a second one and lose the time of 1.5.
    EXPECT_EQ(ExecutionLog(), (Log{"OnPlay_list"}));
}

TEST_F(AnimationActionsTest, ProbeRunsTheListsAPlayWouldRunWithoutPlaying)
{
    Track({0.0f, 2.0f});
    struct Case {
        bool looped;
        bool backward;
        Log lists;
    } cases[] = {
        {true, false, {"OnPlay_list", "OnLoop_list"}},
        {false, false, {"OnPlay_list", "OnEnd_list"}},
        {false, true, {"OnPlayBackward_list", "OnEnd_list"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.looped ? "looped" : "once") + (c.backward ? " backward" : " forward"));
        SetLooped(c.looped);
        // Each case starts out forward, so a backward result can come only from the action's own
        // flags.
        scenario->SetDirection(true);
        auto play =
            Play(c.backward ? CPlayAnimationAction::kSetDirection | CPlayAnimationAction::kBackward : 0);
        ExecutionLog().clear();
        SetHintProbeMode(true);
        ClearStaticMap();
        EXPECT_TRUE(play->Fire());
        SetHintProbeMode(false);
        // The lists' actions were probed, not executed; the scenario did not start.
        EXPECT_TRUE(ExecutionLog().empty());
        // A name is added once per recorded probe, so a list probed twice appears twice and fails
        // the comparison. Both sides are sorted, which means the order of probing is not checked.
        Log probed;
        for (unsigned i = 0; i < scenario->GetChildCount(); ++i)
            if (auto a = CastByClassDescriptor<CRecordingAction>(scenario->GetChildObject(i)))
                for (int n = 0; n < a->probed; ++n)
                    probed.push_back(a->GetName());
        std::sort(probed.begin(), probed.end());
        Log expected = c.lists;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(probed, expected);
        EXPECT_FALSE(scenario->IsPlaying());
        // The recording actions outlive the loop pass, so their counters are zeroed or the next
        // case would count these probes too.
        for (unsigned i = 0; i < scenario->GetChildCount(); ++i)
            if (auto a = CastByClassDescriptor<CRecordingAction>(scenario->GetChildObject(i)))
                a->probed = 0;
        h->DeleteObject(play);
    }
}

TEST_F(AnimationActionsTest, ChoosingAScenarioCopiesItsDurationIntoTime)
{
    Track({0.0f, 3.5f});
    auto play = MakeAs<CPlayAnimationAction>("CPlayAnimationAction", "Play");
    // The target is set through the reflected property, and that is the route on which the
    // duration is copied; other tests assign m_Target directly.
    play->FindProperty("Target", "")->SetGuid(*scenario->GetGuid());
    EXPECT_FLOAT_EQ(play->m_Time, 3.5f);
    // Another kind of target leaves "Time" alone.
    auto other = Make("CHierarchyObject", "Other");
    // Differs from 3.5, so copying the earlier scenario's duration again would be noticed.
    play->m_Time = 1.0f;
    play->FindProperty("Target", "")->SetGuid(*other->GetGuid());
    EXPECT_FLOAT_EQ(play->m_Time, 1.0f);
}

// Jumping to the end counts as a finish even with looping on: OnEnd is raised once and OnLoop not
// at all, though both are connected. The loop setting itself survives the stop.
TEST_F(AnimationEventsTest, StopWithJumpToEndFinishesALoopingScenarioOnce)
{
    Track({0.0f, 2.0f});
    SetLooped(true);
    scenario->Play();
    scenario->Update(0.5f);
    ExecutionLog().clear();
    EXPECT_TRUE(Stop(true)->Fire());
    EXPECT_EQ(recorder->log, (Log{"OnEnd trigger"}));
    EXPECT_EQ(ExecutionLog(), (Log{"OnEnd_list"}));
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_TRUE(scenario->IsAutoLoop());

    // Not playing: nothing is raised.
    recorder->log.clear();
    ExecutionLog().clear();
    EXPECT_TRUE(Stop(true)->Fire());
    EXPECT_TRUE(recorder->log.empty());
    EXPECT_TRUE(ExecutionLog().empty());
}

TEST_F(AnimationEventsTest, StopWithoutJumpRaisesNothing)
{
    Track({0.0f, 2.0f});
    scenario->Play();
    scenario->Update(0.5f);
    ExecutionLog().clear();
    EXPECT_TRUE(Stop(false)->Fire());
    EXPECT_FALSE(scenario->IsPlaying());
    // The time stays where the scenario was halted instead of moving to the end at 2.0.
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.5f);
    EXPECT_TRUE(recorder->log.empty());
    EXPECT_TRUE(ExecutionLog().empty());
}

// The seek time is clamped to the timeline, here 0 to 2, and the direction decides which edge is
// the end. Seeking to -1 gives 0 both ways: forward that is the start and play goes on, backward
// it is the finish and OnEnd is raised. Seeking forward to 5 gives 2 and finishes.
TEST_F(AnimationEventsTest, SeekClampsNegativeTimesAndFinishesAtTheEnd)
{
    Track({0.0f, 2.0f});
    struct Case {
        bool forward;
        float time;
        bool playingAfter;
        float timeAfter;
        Log raised;
    } cases[] = {
        {true, -1.0f, true, 0.0f, {}},
        {true, 1.0f, true, 1.0f, {}},
        {true, 5.0f, false, 2.0f, {"OnEnd trigger", "OnEnd_list"}},
        {false, -1.0f, false, 0.0f, {"OnEnd trigger", "OnEnd_list"}},
        {false, 1.5f, true, 1.5f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.forward ? "forward " : "backward ") + std::to_string(c.time));
        if (c.forward)
            scenario->PlayForward();
        else
            scenario->PlayBackward();
        // Cleared after the start, so the entries made by starting are not taken for events of the
        // seek.
        ExecutionLog().clear();
        recorder->log.clear();
        EXPECT_TRUE(Seek(c.time)->Fire());
        EXPECT_EQ(scenario->IsPlaying(), c.playingAfter);
        EXPECT_FLOAT_EQ(scenario->GetTime(), c.timeAfter);
        // Trigger entries are placed before list entries whatever order they were raised in, so
        // the expected logs say nothing about the order between the two.
        Log raised = recorder->log;
        raised.insert(raised.end(), ExecutionLog().begin(), ExecutionLog().end());
        EXPECT_EQ(raised, c.raised);
        scenario->Stop();
    }
}

TEST_F(AnimationActionsTest, TargetsThatAreGoneOrOfAnotherKindFail)
{
    auto plain = Make("CHierarchyObject", "Plain");
    auto play = MakeAs<CPlayAnimationAction>("CPlayAnimationAction", "Play");
    auto stop = MakeAs<CStopAnimAction>("CStopAnimAction", "Stop");
    auto seek = MakeAs<CSetScenarioTimeAction>("CSetScenarioTimeAction", "Seek");
    auto jump = MakeAs<CJumpToAnimationTimeAction>("CJumpToAnimationTimeAction", "Jump");
    // Unset.
    EXPECT_FALSE(play->Fire());
    EXPECT_FALSE(stop->Fire());
    EXPECT_FALSE(seek->Fire());
    EXPECT_FALSE(jump->Fire());
    // An unset target must fail in probe mode as well; the mode is switched off again before the
    // remaining checks.
    SetHintProbeMode(true);
    EXPECT_FALSE(play->Fire());
    SetHintProbeMode(false);
    // Neither a scenario nor a panel.
    play->m_Target = plain;
    stop->m_Scenario = plain;
    EXPECT_FALSE(play->Fire());
    EXPECT_FALSE(stop->Fire());
    // Gone.
    play->m_Target = scenario;
    seek->m_Target = scenario;
    // The object is deleted while both actions still target it. Resetting the fixture's own
    // pointer as well keeps the test from holding the scenario alive.
    h->DeleteObject(scenario);
    scenario.reset();
    EXPECT_FALSE(play->Fire());
    EXPECT_FALSE(seek->Fire());
}

} // namespace
