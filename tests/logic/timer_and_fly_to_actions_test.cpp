// The timer actions (start with and without a reset, stop, pause, and a target that does not resolve) and
// the fly-to actions (by time, by speed, along a sine wave), run through the real timers and flights.
#include "logic_fixture.h"

#include "hierarchy/hierarchy_object_2d.h"
#include "logic/actions/fly_to_actions.h"
#include "logic/actions/timer_actions.h"
#include "scenario/timer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tovik;
using namespace TovikTest;

namespace {

// Runs timer and fly-to actions against real objects: a fixture builds the target and the actions,
// a test fires them, then steps the target by hand with Update. Because time moves only through
// those calls, the expected countdowns and positions are exact sums. Each check looks at two
// separate things, the answer of Fire and the state of the target afterwards, since an action can
// answer true and still leave its target idle. State carries over from step to step within a test,
// so the order of the calls matters.
class TimerActionsTest : public LogicTest {
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        timer = MakeAs<CTimer>("CTimer", "Timer");
        timer->m_Timer = 2.0f;
        start = MakeAs<CStartTimerAction>("CStartTimerAction", "Start");
        stop = MakeAs<CStopTimerAction>("CStopTimerAction", "Stop");
        pause = MakeAs<CPauseTimerAction>("CPauseTimerAction", "Pause");
        // All three actions aim at the same timer, so each one meets the state the previous one
        // left behind.
        start->m_TargetTimer = reference_ptr<CTimer>(timer);
        stop->m_TargetTimer = reference_ptr<CTimer>(timer);
        pause->m_TargetTimer = reference_ptr<CTimer>(timer);
    }
    void TearDown() override
    {
        // The fixture lets go of its own references before the base class tears down, so none of
        // them outlives it.
        timer.reset();
        start.reset();
        stop.reset();
        pause.reset();
        LogicTest::TearDown();
    }

    std::shared_ptr<CTimer> timer;
    std::shared_ptr<CStartTimerAction> start;
    std::shared_ptr<CStopTimerAction> stop;
    std::shared_ptr<CPauseTimerAction> pause;
};

TEST_F(TimerActionsTest, StartPauseResumeAndStopDriveTheTimer)
{
    // Without a reset an inactive, unpaused timer is not started.
    start->m_ForceResetTimer = false;
    EXPECT_FALSE(start->Fire());
    EXPECT_FALSE(timer->IsActive());
    EXPECT_FALSE(pause->Fire()) << "an inactive timer cannot be paused";

    start->m_ForceResetTimer = true;
    EXPECT_TRUE(start->Fire());
    EXPECT_TRUE(timer->IsActive());
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 2.0f);
    timer->Update(0.5f);
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 1.5f);

    EXPECT_TRUE(pause->Fire());
    EXPECT_TRUE(timer->IsPaused());
    EXPECT_FALSE(pause->Fire()) << "a paused timer is not paused again";
    timer->Update(1.0f);
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 1.5f) << "a paused timer does not count";

    // Resuming keeps the countdown.
    start->m_ForceResetTimer = false;
    // The same setting that was refused on the inactive timer works here, because the timer is
    // paused and has a countdown to go on with.
    EXPECT_TRUE(start->Fire());
    EXPECT_FALSE(timer->IsPaused());
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 1.5f);

    EXPECT_TRUE(stop->Fire());
    EXPECT_FALSE(timer->IsActive());
    EXPECT_TRUE(stop->Fire()) << "stopping an inactive timer still answers true";

    // A reset start after a pause draws a fresh countdown.
    start->m_ForceResetTimer = true;
    // The stop left the timer inactive, so this start begins at 2.0. After 0.5 the pause holds it
    // at 1.5, and the second start must give 2.0 again; 1.5 would mean it had only resumed.
    EXPECT_TRUE(start->Fire());
    timer->Update(0.5f);
    EXPECT_TRUE(pause->Fire());
    EXPECT_TRUE(start->Fire());
    EXPECT_FALSE(timer->IsPaused());
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 2.0f);
}

TEST_F(TimerActionsTest, AStartedTimerRunsItsOnTimerList)
{
    Action("Ring", Make("CHierarchyObject", "OnTimer", timer));
    // The reset flag is not set in this test: the start relies on the action's default, which has
    // to start an inactive timer.
    EXPECT_TRUE(start->Fire());
    timer->Update(1.0f);
    EXPECT_TRUE(ExecutionLog().empty());
    // Two updates of 1.0 use up the 2.0 exactly, and reaching zero is enough to run the list and
    // end the timer.
    timer->Update(1.0f);
    EXPECT_EQ(ExecutionLog(), std::vector<std::string>{"Ring"});
    EXPECT_FALSE(timer->IsActive());
}

TEST_F(TimerActionsTest, AMissingTimerOrAnObjectOfAnotherClassAnswersFalse)
{
    auto other = Make("CHierarchyObject", "NotATimer");
    struct Case {
        const char* what;
        reference_ptr<CTimer> target;
    };
    auto gone = MakeAs<CTimer>("CTimer", "Gone");
    // The reference is taken while the timer still exists. After the deletion the local pointer is
    // dropped too, so the test itself does not keep the object alive.
    reference_ptr<CTimer> goneRef(gone);
    h->DeleteObject(gone);
    gone.reset();
    reference_ptr<CTimer> wrongClass;
    // Setting the key by hand makes a timer reference name an object that exists but is no timer.
    wrongClass.SetKey(*other->GetGuid());
    for (const Case& c : {Case{"empty", {}}, Case{"deleted", goneRef}, Case{"other class", wrongClass}}) {
        SCOPED_TRACE(c.what);
        start->m_TargetTimer = c.target;
        stop->m_TargetTimer = c.target;
        pause->m_TargetTimer = c.target;
        EXPECT_FALSE(start->Fire());
        EXPECT_FALSE(stop->Fire());
        EXPECT_FALSE(pause->Fire());
    }
}

TEST_F(TimerActionsTest, TimerActionsAreNoHintProbeTargets)
{
    Condition("Conditions", start, true)->probe = true;
    SetHintProbeMode(true);
    start->Fire();
    EXPECT_FALSE(IsHintProbeHit());
    EXPECT_FALSE(timer->IsActive());
}

// Puts the flyer at the origin and the goal 100 units along x, so the x position reads directly as
// the percentage of a straight flight done.
class FlyToActionsTest : public LogicTest {
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        flyer = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "Flyer");
        goal = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "Goal");
        flyer->SetPosition({0.0f, 0.0f});
        goal->SetPosition({100.0f, 0.0f});
    }
    void TearDown() override
    {
        flyer.reset();
        goal.reset();
        LogicTest::TearDown();
    }
    // Builds an action that is ready but not fired, so a test can still change its fields. Type 0
    // takes the value as a duration, type 1 as a speed.
    template <class A> std::shared_ptr<A> FlyTo(const char* className, int type, float value)
    {
        auto action = MakeAs<A>(className, "Fly");
        action->m_TargetObject2D = reference_ptr<CHierarchyObject2D>(flyer);
        action->m_EndPositionObject2D = reference_ptr<CHierarchyObject2D>(goal);
        action->m_Type = type;
        action->m_TypeValue = value;
        return action;
    }

    std::shared_ptr<CHierarchyObject2D> flyer;
    std::shared_ptr<CHierarchyObject2D> goal;
};

TEST_F(FlyToActionsTest, ByTimeAndBySpeedReachTheEndObjectsPositionAtStart)
{
    struct Case {
        const char* what;
        int type;
        float value;
        float duration;
    };
    for (const Case& c : {Case{"by time", 0, 2.0f, 2.0f}, Case{"by speed", 1, 25.0f, 4.0f}}) {
        SCOPED_TRACE(c.what);
        // Both positions are set again each round, as the previous one leaves the flyer at 100 and
        // the goal at (500, 500).
        flyer->SetPosition({0.0f, 0.0f});
        goal->SetPosition({100.0f, 0.0f});
        auto fly = FlyTo<CFlyToAction>("CFlyToAction", c.type, c.value);
        EXPECT_TRUE(fly->Fire());
        ASSERT_TRUE(flyer->HasActiveFlight());
        // By speed the duration is length over speed: 100 / 25 = 4.
        EXPECT_FLOAT_EQ(flyer->GetFlightDuration(), c.duration);
        // The end point was read at the start: moving the end object later changes nothing.
        goal->SetPosition({500.0f, 500.0f});
        flyer->Update(c.duration / 4.0f);
        EXPECT_NEAR(flyer->GetWorldPosition().x, 25.0f, 1e-3f);
        EXPECT_NEAR(flyer->GetWorldPosition().y, 0.0f, 1e-3f);
        // Together with the first quarter this runs 1.25 durations; the flyer must stop on the end
        // point and not overshoot.
        flyer->Update(c.duration);
        EXPECT_FALSE(flyer->HasActiveFlight());
        EXPECT_FLOAT_EQ(flyer->GetWorldPosition().x, 100.0f);
        h->DeleteObject(fly);
    }
}

TEST_F(FlyToActionsTest, ASineFlightSwingsToOneSideAndLandsOnTheLine)
{
    // One arc (one half wave) of amplitude 10 to the side of (d.y, -d.x) = (0, -100).
    auto fly = FlyTo<CFlyToSinAction>("CFlyToSinAction", 0, 1.0f);
    fly->m_Amplitude = 10.0f;
    fly->m_Repetitions = 1;
    EXPECT_TRUE(fly->Fire());
    // Half of the one-second flight is the peak of the arc: halfway along x, and the full
    // amplitude towards negative y.
    flyer->Update(0.5f);
    EXPECT_NEAR(flyer->GetWorldPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(flyer->GetWorldPosition().y, -10.0f, 1e-3f);
    flyer->Update(0.6f);
    EXPECT_FLOAT_EQ(flyer->GetWorldPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(flyer->GetWorldPosition().y, 0.0f);

    // By speed the sine path is longer than the straight line.
    flyer->SetPosition({0.0f, 0.0f});
    fly->m_Type = 1;
    fly->m_TypeValue = 10.0f;
    fly->m_Repetitions = 2;
    EXPECT_TRUE(fly->Fire());
    // With two arcs the path counts as 100 + 28.28 = 128.28 long, so at speed 10 it takes about
    // 12.83 instead of 10.
    EXPECT_NEAR(flyer->GetFlightDuration(), (100.0f + 10.0f * 2.0f * std::sqrt(2.0f)) / 10.0f, 1e-4f);

    // Amplitude 0 moves exactly like the straight action.
    flyer->SetPosition({0.0f, 0.0f});
    fly->m_Type = 0;
    fly->m_TypeValue = 1.0f;
    fly->m_Amplitude = 0.0f;
    // The flight by speed was never run to its end, so this one has to take over; otherwise 0.3
    // would not bring the flyer to 30.
    EXPECT_TRUE(fly->Fire());
    flyer->Update(0.3f);
    EXPECT_NEAR(flyer->GetWorldPosition().x, 30.0f, 1e-3f);
    EXPECT_NEAR(flyer->GetWorldPosition().y, 0.0f, 1e-6f);
}

TEST_F(FlyToActionsTest, MissingObjectsAnswerFalseAndRefusedFlightsAnswerTrue)
{
    auto fly = FlyTo<CFlyToAction>("CFlyToAction", 0, 1.0f);
    fly->m_EndPositionObject2D = {};
    EXPECT_FALSE(fly->Fire());
    fly->m_EndPositionObject2D = reference_ptr<CHierarchyObject2D>(goal);
    fly->m_TargetObject2D = {};
    EXPECT_FALSE(fly->Fire());
    // Both references are whole again, so the cases below differ only in type and value.
    fly->m_TargetObject2D = reference_ptr<CHierarchyObject2D>(flyer);

    struct Case {
        const char* what;
        int type;
        float value;
    };
    for (const Case& c :
         {Case{"unknown type", 2, 1.0f}, Case{"zero time", 0, 0.0f}, Case{"negative speed", 1, -5.0f}}) {
        SCOPED_TRACE(c.what);
        fly->m_Type = c.type;
        fly->m_TypeValue = c.value;
        // With both objects found Fire answers true even if no flight begins, so only the flyer's
        // state shows the refusal.
        EXPECT_TRUE(fly->Fire());
        EXPECT_FALSE(flyer->HasActiveFlight());
        EXPECT_FLOAT_EQ(flyer->GetWorldPosition().x, 0.0f);
    }
    // By speed with the end on the start point the straight flight has no length and does not start.
    goal->SetPosition({0.0f, 0.0f});
    // The speed is valid, so the length alone decides: the refused flights left the flyer at the
    // origin, where the goal now is too.
    fly->m_Type = 1;
    fly->m_TypeValue = 10.0f;
    EXPECT_TRUE(fly->Fire());
    EXPECT_FALSE(flyer->HasActiveFlight());
}

} // namespace
