// Timed actions: the window clock (offset, duration, finish and "OnFinished"), seeking, pausing, the
// typed blends with their capture of the start value, and the track that starts its actions.
#include "hierarchy/hierarchy.h"
#include "reflection/function_bind.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/timed_action.h"
#include "scenario/track.h"
#include "scene_test_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Tovik;

namespace {

// Drives timed actions by hand against a small live hierarchy and reads the outcome from the
// property they write. The target is a key object, picked because its value is an ordinary named
// property that a test can set and read through a plain member. MakeAction hangs an action under a
// track, and the track supplies the target object and the property name. A typical test then sets
// the goal value, calls Start, moves the clock with Update, SetTime or ApplyProgress, and compares
// the target's member. The last test drives the track instead, to show that it passes its own
// clock on to the action.
class TimedActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The classes are set up before the hierarchy exists because everything below is created
        // by class name.
        TovikTest::InitSceneClasses();
        h = CHierarchy::Create(false);
        scenario = h->CreateObjectByClassName("Scn", "CScenario", h->GetRoot());
    }
    void TearDown() override
    {
        // The scenario and track members still hold their objects here; they let go only when the
        // fixture is destroyed, after TearDown.
        h->Shutdown();
        h.reset();
    }

    // A track on target's property with one action of the class; the action's "OnFinished" is counted.
    template <class A>
    std::shared_ptr<A> MakeAction(const std::string& className, const HierarchyObjectPtr& target,
                                  const std::string& property, float offset, float duration)
    {
        // The member keeps only the newest track, so after a second MakeAction in one test it no
        // longer refers to the first action's track.
        track = CastByClassDescriptor<CTrack>(h->CreateObjectByClassName("Track", "CTrack", scenario));
        track->SetTargetGuid(*target->GetGuid());
        track->m_PropertyName = property;
        // The action must be a child of the track, since that is where it gets its target. The
        // cast result is used unchecked, so className has to name a class that is A or derives
        // from it.
        auto action = CastByClassDescriptor<A>(h->CreateObjectByClassName("Act", className, track));
        // The window runs from offset to offset + duration on the action's own clock: 2 and 1 give
        // a blend between 2 s and 3 s.
        action->m_TimeOffset = offset;
        action->m_Duration = duration;
        return action;
    }
    std::shared_ptr<CKeyFloat> FloatTarget(float value)
    {
        // CKeyFloat exposes m_Value as the property "Position", which is the name the tests pass
        // to MakeAction.
        auto t = CastByClassDescriptor<CKeyFloat>(h->CreateObjectByClassName("T", "CKeyFloat", h->GetRoot()));
        t->m_Value = value;
        return t;
    }

    std::shared_ptr<CHierarchy> h;
    HierarchyObjectPtr scenario;
    std::shared_ptr<CTrack> track;
};

TEST_F(TimedActionTest, WindowWaitsBlendsAndFinishesOnTheEnd)
{
    auto target = FloatTarget(0.0f);
    auto action = MakeAction<CActionFloat>("CActionFloat", target, "Position", 2.0f, 1.0f);
    action->m_Position = 10.0f;
    ASSERT_TRUE(action->Start());
    struct Step {
        float value;
        bool playing;
    };
    // One row for each 0.5 s step. Up to 2.0 s the window has not moved past its start, so the
    // value stays 0. At 2.5 s progress is (2.5 - 2) / 1 = 0.5, which gives 5, and at 3.0 s the
    // goal is written in the same update that stops the action.
    const Step steps[] = {{0.0f, true}, {0.0f, true}, {0.0f, true},
                          {0.0f, true}, {5.0f, true}, {10.0f, false}};
    target->m_Value = 0.0f;
    for (const Step& s : steps) {
        action->Update(0.5f);
        EXPECT_FLOAT_EQ(target->m_Value, s.value) << action->GetPlayingTime();
        EXPECT_EQ(action->IsPlaying(), s.playing) << action->GetPlayingTime();
    }
}

// With no duration there is no ratio to take as progress, so the first update past the offset has
// to write the whole goal and finish at once.
TEST_F(TimedActionTest, ZeroLengthWindowFinishesOnTheFirstUpdate)
{
    auto target = FloatTarget(1.0f);
    auto action = MakeAction<CActionFloat>("CActionFloat", target, "Position", 0.0f, 0.0f);
    action->m_Position = 4.0f;
    ASSERT_TRUE(action->Start());
    action->Update(0.01f);
    EXPECT_FLOAT_EQ(target->m_Value, 4.0f);
    EXPECT_FALSE(action->IsPlaying());
}

TEST_F(TimedActionTest, SeekPastTheEndWritesButKeepsPlaying)
{
    auto target = FloatTarget(0.0f);
    auto action = MakeAction<CActionFloat>("CActionFloat", target, "Position", 0.0f, 1.0f);
    action->m_Position = 8.0f;
    ASSERT_TRUE(action->Start());
    // 5 s lies far beyond the 1 s window, yet the value is held at the goal of 8 and does not run
    // on to 40. A seek only writes; the decision to finish belongs to Update.
    action->SetTime(5.0f);
    EXPECT_FLOAT_EQ(target->m_Value, 8.0f);
    EXPECT_TRUE(action->IsPlaying());
    // The clock now stands past the end, so even a short step finishes the action.
    action->Update(0.1f);
    EXPECT_FALSE(action->IsPlaying());
}

TEST_F(TimedActionTest, PauseKeepsThePlayingTime)
{
    auto target = FloatTarget(0.0f);
    auto action = MakeAction<CActionFloat>("CActionFloat", target, "Position", 0.0f, 2.0f);
    action->m_Position = 2.0f;
    ASSERT_TRUE(action->Start());
    action->Update(0.5f);
    action->SetPaused(true);
    // This step must be lost. The clock then reaches 0.5 + 0.5 = 1.0 s of 2 s, half of the goal
    // 2.0; had the pause counted, the value below would be 1.5.
    action->Update(0.5f);
    EXPECT_FLOAT_EQ(action->GetPlayingTime(), 0.5f);
    action->SetPaused(false);
    action->Update(0.5f);
    EXPECT_FLOAT_EQ(target->m_Value, 1.0f);
}

// Start has to resolve the target property first, and it reports failure in both ways this can go
// wrong: a name the target does not have, and an action whose parent is no track.
TEST_F(TimedActionTest, StartFailsWithoutATargetProperty)
{
    auto target = FloatTarget(0.0f);
    auto action = MakeAction<CActionFloat>("CActionFloat", target, "NoSuch", 0.0f, 1.0f);
    EXPECT_FALSE(action->Start());
    EXPECT_FALSE(action->IsPlaying());
    // The parent is the root object, so there is no track to ask for a target.
    auto loose =
        CastByClassDescriptor<CAction>(h->CreateObjectByClassName("Loose", "CActionFloat", h->GetRoot()));
    EXPECT_FALSE(loose->Start());
}

TEST_F(TimedActionTest, BoolSwitchesAtHalfAndAcceptsIntProperties)
{
    auto target = CastByClassDescriptor<CKeyBool>(h->CreateObjectByClassName("B", "CKeyBool", h->GetRoot()));
    auto action = MakeAction<CActionBool>("CActionBool", target, "State", 0.0f, 1.0f);
    action->m_State = true;
    ASSERT_TRUE(action->Start());
    // Calling ApplyProgress directly places the progress exactly on each side of the switch: 0.49
    // still shows the start value, while 0.5 already shows the goal.
    action->ApplyProgress(0.0, 0.49);
    EXPECT_FALSE(target->m_State);
    action->ApplyProgress(0.0, 0.5);
    EXPECT_TRUE(target->m_State);

    auto intTarget = FloatTarget(0.0f);
    // The mode is set to 0 first so that the 1 written for true is a visible change.
    intTarget->m_BlendMode = 0;
    auto onInt = MakeAction<CActionBool>("CActionBool", intTarget, "Blend Mode", 0.0f, 1.0f);
    onInt->m_State = true;
    ASSERT_TRUE(onInt->Start());
    onInt->Update(1.0f);
    EXPECT_EQ(intTarget->m_BlendMode, 1);
}

TEST_F(TimedActionTest, Vec2SinEasesAndRelativeMoveTurnsAbsolute)
{
    auto target = CastByClassDescriptor<CKeyVec2>(h->CreateObjectByClassName("V", "CKeyVec2", h->GetRoot()));
    target->m_Position = {0.0f, 0.0f};
    auto sinAction = MakeAction<CActionVec2Sin>("CActionVec2Sin", target, "Position", 0.0f, 1.0f);
    sinAction->m_Position = {1.0f, 2.0f};
    ASSERT_TRUE(sinAction->Start());
    // The eased factor is sin(0.5 x pi / 2) = 0.7071, applied to both components: 1 gives 0.7071
    // and 2 gives 1.4142.
    sinAction->ApplyProgress(0.0, 0.5);
    EXPECT_NEAR(target->m_Position.x, 0.70710677f, 1e-6f);
    EXPECT_NEAR(target->m_Position.y, 1.4142135f, 1e-6f);

    target->m_Position = {10.0f, 10.0f};
    auto rel = MakeAction<CActionVec2>("CActionVec2", target, "Position", 0.0f, 1.0f);
    rel->m_Position = {5.0f, 0.0f};
    // On a relative action the goal is an offset from the captured start: (10, 10) + (5, 0) = (15,
    // 10).
    rel->m_Relative = true;
    ASSERT_TRUE(rel->Start());
    rel->Update(1.0f);
    EXPECT_FLOAT_EQ(target->m_Position.x, 15.0f);
    // The sum is stored back into the action's own goal, which from here on holds (15, 10) and not
    // the offset (5, 0).
    EXPECT_FLOAT_EQ(rel->m_Position.x, 15.0f);
    // The reset makes the next start capture afresh. The stored (15, 10) is then added to the
    // current (15, 10), which gives (30, 20); a goal still holding the offset would have ended at
    // (20, 10).
    rel->ResetInitState();
    ASSERT_TRUE(rel->Start());
    rel->Update(1.0f);
    EXPECT_FLOAT_EQ(target->m_Position.x, 30.0f);
    EXPECT_FLOAT_EQ(target->m_Position.y, 20.0f);
}

TEST_F(TimedActionTest, WrongKindWritesNothingButStillFinishes)
{
    auto target = FloatTarget(3.0f);
    auto action = MakeAction<CActionColor>("CActionColor", target, "Position", 0.0f, 1.0f);
    // Start succeeds because the property exists. That a colour cannot go into a float shows only
    // later: no start value is captured and nothing is written, but the clock still runs out.
    ASSERT_TRUE(action->Start());
    action->Update(2.0f);
    EXPECT_FLOAT_EQ(target->m_Value, 3.0f);
    EXPECT_FALSE(action->IsPlaying());
    EXPECT_FALSE(action->m_Initialized);
}

// A quaternion and its negation are the same rotation, here 45 degrees about z. The blend must
// therefore not move at all; mixing the raw components would pass through zero at the halfway
// point. Even at progress 1 the target keeps the signs of the start, not those of the goal.
TEST_F(TimedActionTest, QuaternionBetweenOppositeSignsKeepsTheStart)
{
    auto target = CastByClassDescriptor<CKeyQuaternion>(
        h->CreateObjectByClassName("Q", "CKeyQuaternion", h->GetRoot()));
    target->m_Rotation = {0.0f, 0.0f, 0.38268343f, 0.9238795f};
    auto action = MakeAction<CActionQuaternion>("CActionQuaternion", target, "Rotation", 0.0f, 1.0f);
    action->m_Rotation = {0.0f, 0.0f, -0.38268343f, -0.9238795f};
    ASSERT_TRUE(action->Start());
    for (double p : {0.25, 0.5, 1.0}) {
        action->ApplyProgress(0.0, p);
        EXPECT_NEAR(target->m_Rotation.z, 0.38268343f, 1e-6f);
        EXPECT_NEAR(target->m_Rotation.w, 0.9238795f, 1e-6f);
    }
}

TEST_F(TimedActionTest, TrackWithoutKeysStartsPausesAndSeeksItsActions)
{
    auto target = FloatTarget(0.0f);
    auto action = MakeAction<CActionFloat>("CActionFloat", target, "Position", 1.0f, 1.0f);
    action->m_Position = 6.0f;
    // A track without keys takes its length from its actions: offset 1 + duration 1.
    EXPECT_FLOAT_EQ(track->GetDuration(), 2.0f);
    track->Start(0.0f, true);
    EXPECT_TRUE(action->IsPlaying());
    // At 1.5 s the action is halfway through its window from 1 to 2, so half of 6 is written.
    track->Update(1.5f);
    EXPECT_FLOAT_EQ(target->m_Value, 3.0f);
    track->SetPaused(true);
    // A paused action does not count as playing, although it goes on later.
    EXPECT_FALSE(action->IsPlaying());
    track->SetPaused(false);
    // Seeking back to the window's start writes progress 0, so the value returns to the captured
    // 0.
    track->SetTime(1.0f);
    EXPECT_FLOAT_EQ(target->m_Value, 0.0f);
    // StopAt applies the state at the given time before it stops, so the goal is reached without
    // another update.
    track->StopAt(2.0f);
    EXPECT_FLOAT_EQ(target->m_Value, 6.0f);
    EXPECT_FALSE(action->IsPlaying());
}

} // namespace
