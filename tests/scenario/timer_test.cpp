// Timers: the fields and events they register, countdown and "OnTimer" (trigger before actions), looping
// with repeat counts and random lengths, start/stop/pause and resume, the editor's field reactions, editor
// mode, and the finish a skip of running animations asks for.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "scenario/register_scenario.h"
#include "scenario/timer.h"
#include "support/function_logic.h"
#include "widgets/register_widgets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

// Runs timers in a real hierarchy with the function logic replaced by a recorder, so that events
// can be checked by name and order. Each timer made here gets one child object under each of its
// three event lists, and when an event is raised the name of that child lands in the shared fired
// list. Tests set the fields, start the timer, step it with Update and then look at fired, the
// countdown and the active state. Plain member writes only store a value, while SetProperty goes
// through reflection and so sets off the timer's reaction to the change. The derived fixture
// repeats the setup in editor mode.
class TimerTest : public ::testing::Test {
protected:
    // Declared first, so it is built before SetUp installs the recorder and destroyed after the
    // other members.
    TovikTest::KeepLogic keptLogic;
    void SetUp() override
    {
        // A function-local static runs the registration once for the whole test program, also for
        // the derived fixture, which comes through here too. InitializeReflection has to follow
        // all the Register calls.
        static const bool ready = [] {
            RegisterReflectionClasses();
            RegisterHierarchyClasses();
            RegisterInputClasses();
            RegisterWidgetsClasses();
            RegisterScenarioClasses();
            return InitializeReflection();
        }();
        // A failure here leaves SetUp before the hierarchy is created, which is why TearDown tests
        // h.
        ASSERT_TRUE(ready);
        // The recorder goes in before any timer exists, so no event is missed. It answers
        // LOGIC_TRUE for each action and records a null action as an empty name.
        TovikTest::InstallFunctionLogic([this](const std::shared_ptr<CHierarchyObject>& action) {
            fired.push_back(action ? action->GetName() : std::string());
            return int(LOGIC_TRUE);
        });
        h = CHierarchy::Create(editorMode);
        timer = MakeTimer("T");
    }
    void TearDown() override
    {
        timer.reset();
        if (h)
            h->Shutdown();
        h.reset();
    }

    // The child names carry two parts: the text before the underscore selects the event list, and
    // the timer's name after it tells the timers apart, as in "OnTimer_U". The null check is an
    // EXPECT because a fatal assertion cannot be used in a function that returns a value.
    std::shared_ptr<CTimer> MakeTimer(const std::string& name)
    {
        auto object = h->CreateObjectByClassName(name, "CTimer", h->GetRoot());
        auto made = std::dynamic_pointer_cast<CTimer>(object);
        EXPECT_NE(made, nullptr);
        // One recording action under each event list.
        for (const char* event : {"OnStart", "OnStop", "OnTimer"})
            h->CreateObjectByClassName(std::string(event) + "_" + name, "CHierarchyObject", object);
        return made;
    }

    int Count(const std::string& action) const
    {
        int n = 0;
        for (const auto& name : fired)
            n += name == action ? 1 : 0;
        return n;
    }

    // The overload is chosen by the literal's type, so write 4.0f and not 4: an int converts
    // equally well to float and bool, and the call would not compile. A failed assertion leaves
    // only this helper, not the test that called it.
    void SetProperty(const std::string& name, float value)
    {
        auto property = timer->FindProperty(name, "");
        ASSERT_NE(property, nullptr) << name;
        property->SetFloat(value);
    }
    void SetProperty(const std::string& name, bool value)
    {
        auto property = timer->FindProperty(name, "");
        ASSERT_NE(property, nullptr) << name;
        property->SetBool(value);
    }

    // Read once, when SetUp creates the hierarchy, so a change after that has no effect.
    bool editorMode = false;
    std::shared_ptr<CHierarchy> h;
    std::shared_ptr<CTimer> timer;
    // Grows over the whole test in firing order. Clear it, or compare with an earlier count, to
    // look at a single step.
    std::vector<std::string> fired;
};

class TimerEditorTest : public TimerTest {
protected:
    void SetUp() override
    {
        // Must be set before the base SetUp, which passes it to the hierarchy.
        editorMode = true;
        TimerTest::SetUp();
    }
};

} // namespace

TEST_F(TimerTest, RegistersFieldsEventsAndFunctions)
{
    auto cls = FindClassByName("CTimer");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CHierarchyObject"));
    EXPECT_EQ(cls->FindFieldByName("Timer", "")->GetDescription(),
              "Time in seconds until the Timer stops or loops.");
    EXPECT_EQ(cls->FindFieldByName("Active", "")->GetDescription(),
              "When selected, the Timer is active and counting.");
    // The three status fields are checked for their editor flag, while the event slots below are
    // looked up under the "Events" prefix.
    for (const char* name : {"TimeLeft", "Repeat Left", "TimerPaused"})
        EXPECT_NE(cls->FindFieldByName(name, "")->GetFlags() & FIELD_EDITOR_1, 0u) << name;
    for (const char* name : {"OnStart", "OnStop", "OnTimer"}) {
        auto slot = cls->FindFieldByName(name, "Events");
        ASSERT_NE(slot, nullptr) << name;
        EXPECT_NE(slot->GetFlags() & FIELD_EVENT_SLOT, 0u) << name;
    }
    // The defaults.
    EXPECT_FALSE(timer->IsActive());
    EXPECT_EQ(timer->m_Timer, 10.0f);
    EXPECT_TRUE(timer->m_UseFastForward);

    // "StartTimer" is reachable by name: a second timer's "OnTimer" trigger starts this one.
    auto other = MakeTimer("U");
    ASSERT_TRUE(other->ConnectTrigger("OnTimer", timer, "StartTimer"));
    // With no length the first update is certain to fire.
    other->m_Timer = 0.0f;
    other->Start(true);
    // Drops the "OnStart_U" that the line above recorded, so that just the two entries of the
    // update remain.
    fired.clear();
    other->Update(0.1f);
    EXPECT_TRUE(timer->IsActive());
    // The trigger runs before the actions.
    ASSERT_EQ(fired.size(), 2u);
    // The first timer's start event is raised inside the other timer's trigger, so it is recorded
    // before that timer's own action.
    EXPECT_EQ(fired[0], "OnStart_T");
    EXPECT_EQ(fired[1], "OnTimer_U");
}

TEST_F(TimerTest, CountsDownAndFiresOnce)
{
    timer->m_Timer = 1.0f;
    EXPECT_TRUE(timer->Start(true));
    EXPECT_EQ(Count("OnStart_T"), 1);
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 1.0f);
    timer->Update(0.4f);
    timer->Update(0.4f);
    EXPECT_EQ(Count("OnTimer_T"), 0);
    EXPECT_NEAR(timer->GetTimeLeft(), 0.2f, 1e-6f);
    // After 0.8 s there is 0.2 s left, so this step takes the countdown past zero.
    timer->Update(0.4f);
    EXPECT_EQ(Count("OnTimer_T"), 1);
    EXPECT_FALSE(timer->IsActive());
    // A finished one-shot timer is inactive and ignores further time, however long the step.
    timer->Update(5.0f);
    EXPECT_EQ(Count("OnTimer_T"), 1);
}

TEST_F(TimerTest, ZeroLengthFiresOnTheNextUpdate)
{
    timer->m_Timer = 0.0f;
    timer->Start(true);
    // Even an empty step fires, so a countdown of exactly zero counts as run out.
    timer->Update(0.0f);
    EXPECT_EQ(Count("OnTimer_T"), 1);
}

TEST_F(TimerTest, LoopedWithRepeatCountFiresCountPlusOneTimes)
{
    timer->m_Timer = 1.0f;
    timer->m_Looped = true;
    timer->m_RepeatCount = 2;
    timer->Start(true);
    // Start loads the remaining repeats from the repeat count. The first three updates below fire,
    // two of them using up a repeat, and the other seven find the timer inactive.
    EXPECT_EQ(timer->GetRepeatLeft(), 2);
    for (int i = 0; i < 10; ++i)
        timer->Update(1.0f);
    EXPECT_EQ(Count("OnTimer_T"), 3);
    EXPECT_EQ(timer->GetRepeatLeft(), 0);
    EXPECT_FALSE(timer->IsActive());
}

TEST_F(TimerTest, LoopedWithoutCountRunsUntilStoppedWithRandomLengths)
{
    timer->m_Timer = 1.0f;
    timer->m_IntervalVar = 2.0f;
    timer->m_Looped = true;
    // The same seed is set again before the comparison so that the draws can be replayed. This
    // works only while nothing else calls rand between the start and the last update.
    std::srand(7);
    timer->Start(true);
    std::vector<float> lengths{timer->GetTimeLeft()};
    for (int i = 0; i < 5; ++i) {
        // Each step overshoots by 0.5 s on purpose. Were the excess carried over, the next length
        // would come out 0.5 short of the expected draw.
        timer->Update(timer->GetTimeLeft() + 0.5f);
        lengths.push_back(timer->GetTimeLeft());
    }
    EXPECT_EQ(Count("OnTimer_T"), 5);
    EXPECT_TRUE(timer->IsActive());
    // Each length is drawn afresh in [Timer, Timer + 0.9999 x Interval Var]; the overshoot is dropped.
    std::srand(7);
    for (float length : lengths) {
        // A draw with remainder 5000 gives 1 + 0.5 x 2 = 2.0. The largest, 9999, gives 2.9998, so
        // 3 itself is never reached.
        const float expected = 1.0f + static_cast<float>(std::rand() % 10000) / 10000.0f * 2.0f;
        EXPECT_FLOAT_EQ(length, expected);
        EXPECT_GE(length, 1.0f);
        EXPECT_LT(length, 3.0f);
    }
    timer->StopTimer();
    timer->Update(10.0f);
    EXPECT_EQ(Count("OnTimer_T"), 5);
}

TEST_F(TimerTest, StopPauseAndResume)
{
    timer->m_Timer = 2.0f;
    // Stop raises "OnStop" also on an inactive timer.
    EXPECT_TRUE(timer->Stop());
    EXPECT_EQ(Count("OnStop_T"), 1);
    // Without a reset an inactive, unpaused timer does not start.
    EXPECT_FALSE(timer->Start(false));
    EXPECT_FALSE(timer->IsActive());
    // Pausing needs a running timer, and a second pause below is refused in the same way.
    EXPECT_FALSE(timer->Pause());

    timer->Start(true);
    timer->Update(0.5f);
    EXPECT_TRUE(timer->Pause());
    EXPECT_FALSE(timer->Pause());
    timer->Update(5.0f);
    EXPECT_EQ(Count("OnTimer_T"), 0);
    // 2.0 - 0.5; the 5 s that passed during the pause are not taken off.
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 1.5f);

    // Stopped while paused, then resumed: the stored countdown runs on, no "OnStart".
    timer->Stop();
    EXPECT_TRUE(timer->IsPaused());
    EXPECT_TRUE(timer->Start(false));
    EXPECT_TRUE(timer->IsActive());
    EXPECT_FALSE(timer->IsPaused());
    EXPECT_EQ(Count("OnStart_T"), 1);
    // Exactly the stored 1.5 s, so the resumed countdown ends on this update.
    timer->Update(1.5f);
    EXPECT_EQ(Count("OnTimer_T"), 1);
}

// The trigger restarts the timer from within its own "OnTimer". A one-shot timer is switched off
// after its handlers have run, so the restart is undone.
TEST_F(TimerTest, HandlersThatRestartAOneShotTimerDoNotSurvive)
{
    timer->m_Timer = 0.0f;
    ASSERT_TRUE(timer->ConnectTrigger("OnTimer", timer, "StartTimer"));
    timer->Start(true);
    timer->Update(0.1f);
    EXPECT_FALSE(timer->IsActive());
}

TEST_F(TimerTest, EditorFieldsStartStopAndResetTheCountdown)
{
    SetProperty("Active", true);
    EXPECT_TRUE(timer->IsActive());
    EXPECT_EQ(Count("OnStart_T"), 1);
    // Leaves 7 of the default 10 seconds. Writing the "Timer" field then sets the countdown to the
    // full new length of 4, without stopping the timer.
    timer->Update(3.0f);
    SetProperty("Timer", 4.0f);
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 4.0f);
    EXPECT_TRUE(timer->IsActive());
    SetProperty("Active", false);
    EXPECT_FALSE(timer->IsActive());
    EXPECT_EQ(Count("OnStop_T"), 1);
}

TEST_F(TimerTest, FinishFlightFinishesOnlyARunningOneShotTimer)
{
    // A marker value: the check below shows that IsInFlight leaves its argument untouched even
    // when it returns true.
    float remaining = -1.0f;
    EXPECT_FALSE(timer->IsInFlight(remaining));
    timer->Start(true);
    EXPECT_TRUE(timer->IsInFlight(remaining));
    EXPECT_EQ(remaining, -1.0f);
    timer->FinishFlight();
    EXPECT_EQ(Count("OnTimer_T"), 1);
    EXPECT_FALSE(timer->IsActive());
    EXPECT_FALSE(timer->IsInFlight(remaining));

    // Repeats left: one more round with the remaining countdown.
    timer->m_RepeatCount = 3;
    timer->Start(true);
    timer->Update(4.0f);
    timer->FinishFlight();
    EXPECT_EQ(Count("OnTimer_T"), 2);
    EXPECT_TRUE(timer->IsActive());
    // The finish fires once and drops all three repeats together. The 10 - 4 = 6 seconds left are
    // kept for the last round.
    EXPECT_EQ(timer->GetRepeatLeft(), 0);
    EXPECT_FLOAT_EQ(timer->GetTimeLeft(), 6.0f);

    // Looped, paused or without fast forward: nothing happens.
    for (int variant = 0; variant < 3; ++variant) {
        timer->m_RepeatCount = 0;
        // The timer starts as a plain one-shot and the flags change only afterwards, which shows
        // that they are read at the time of the call and not at the start.
        timer->Start(true);
        timer->m_Looped = variant == 0;
        timer->m_UseFastForward = variant != 1;
        if (variant == 2)
            timer->Pause();
        EXPECT_FALSE(timer->IsInFlight(remaining)) << variant;
        // The count already holds events from the earlier parts, so only the difference matters.
        const int before = Count("OnTimer_T");
        timer->FinishFlight();
        EXPECT_EQ(Count("OnTimer_T"), before) << variant;
        // Both flags go back to their first state so that the next variant differs in one point
        // only.
        timer->m_Looped = false;
        timer->m_UseFastForward = true;
    }
}

TEST_F(TimerEditorTest, EditorModeRaisesNothingAndDoesNotCount)
{
    SetProperty("Active", true);
    EXPECT_TRUE(timer->IsActive());
    // Compared for exact equality below, which holds because the countdown must not be touched at
    // all.
    const float left = timer->GetTimeLeft();
    timer->Update(100.0f);
    EXPECT_EQ(timer->GetTimeLeft(), left);
    timer->Stop();
    // In play mode the same calls would have recorded both a start and a stop.
    EXPECT_TRUE(fired.empty());
}
