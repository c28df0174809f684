// The actions that run lists: group, random (seeded with srand), if-else, and the delay with its replays,
// its finish, re-firing, the probe cap and a delay fired again by its own actions.
#include "logic_fixture.h"

#include "logic/actions/list_actions.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Tovik;
using namespace TovikTest;

namespace {

class ListActionsTest : public LogicTest {
protected:
    // Builds the delay under the root by setting its fields directly. The defaults give a single
    // run; with looped set, replays counts the runs after the first, and 0 sets no limit.
    std::shared_ptr<CDelayAction> Delay(float delay, bool looped = false, int replays = 0,
                                        float intervalConst = 0, float intervalVar = 0)
    {
        auto d = MakeAs<CDelayAction>("CDelayAction", "Delay");
        d->m_Delay = delay;
        // The flag is or-ed in to keep the other bits of the object word.
        d->SetObjectWord(looped ? d->GetObjectWord() | CDelayAction::kLooped : d->GetObjectWord());
        d->m_ReplayNumber = replays;
        d->m_IntervalConst = intervalConst;
        d->m_IntervalVar = intervalVar;
        return d;
    }
};

TEST_F(ListActionsTest, GroupFiresEveryMemberAndAlwaysReportsTrue)
{
    auto group = MakeAs<CGroupAction>("CGroupAction", "G");
    EXPECT_TRUE(group->Fire());
    // The members answer false on purpose: neither the walk through the list nor the group's own
    // answer may depend on them.
    Action("Actions_1", group, false);
    auto blocked = Action("Actions_2", group);
    // The condition hangs below "Actions_2" and blocks that member only, so the log goes from
    // "Actions_1" straight to "Actions_3".
    Condition("Conditions_no", blocked, false);
    Action("Actions_3", group, false);
    EXPECT_TRUE(group->Fire());
    EXPECT_EQ(ExecutionLog(), (std::vector<std::string>{"Actions_1", "Actions_3"}));
}

TEST_F(ListActionsTest, RandomDrawsOneMemberAndFailsOnPlainObjects)
{
    auto random = MakeAs<CRandomAction>("CRandomAction", "R");
    // With no member to draw, the firing fails.
    EXPECT_FALSE(random->Fire());

    auto action = Action("Actions_a", random);
    Make("CHierarchyObject", "Actions_b", random);
    srand(7);
    int trues = 0;
    const int draws = 200;
    for (int i = 0; i < draws; ++i)
        trues += random->Fire() ? 1 : 0;
    // Every true is one run of the action; a draw of the plain object fires nothing.
    EXPECT_EQ(action->executed, trues);
    // Two members should share the 200 draws about evenly. The bounds of 50 and 150 are wide, so
    // the test doesn't depend on the exact numbers rand gives.
    EXPECT_GT(trues, draws / 4);
    EXPECT_LT(trues, draws * 3 / 4);

    // The same seed draws the same sequence.
    std::vector<bool> first, second;
    for (auto* run : {&first, &second}) {
        srand(42);
        for (int i = 0; i < 20; ++i)
            run->push_back(random->Fire());
    }
    EXPECT_EQ(first, second);
}

// The conditions choose the branch here and don't stop the action: with "ff" it still fires, runs
// "false" and reports true. An empty set of conditions under AND counts as holding.
TEST_F(ListActionsTest, IfElseChoosesItsBranchAndIsNeverBlocked)
{
    struct Case {
        const char* conditions; // 't' true, 'f' false
        bool allMustHold;
        const char* branch;
    } cases[] = {
        {"", true, "true"},   {"ff", true, "false"}, {"tf", true, "false"},
        {"tt", true, "true"}, {"ft", false, "true"}, {"ff", false, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.conditions) + (c.allMustHold ? " AND" : " OR"));
        // The log is shared by the whole binary, so each case clears it before comparing.
        ExecutionLog().clear();
        auto ifElse = MakeAs<CIfElseAction>("CIfElseAction", "If");
        ifElse->SetAllConditionsMustHold(c.allMustHold);
        int i = 0;
        for (const char* m = c.conditions; *m; ++m)
            Condition("Conditions_" + std::to_string(i++), ifElse, *m == 't');
        // Both branch actions answer false, so the true expected from Fire can't come from them.
        Action("true", Make("CHierarchyObject", "On True Actions", ifElse), false);
        Action("false", Make("CHierarchyObject", "On False Actions", ifElse), false);
        EXPECT_TRUE(ifElse->Fire());
        EXPECT_EQ(ExecutionLog(), std::vector<std::string>{c.branch});
        h->DeleteObject(ifElse);
    }
}

TEST_F(ListActionsTest, IfElseProbesTheChosenBranch)
{
    auto ifElse = MakeAs<CIfElseAction>("CIfElseAction", "If");
    auto asks = Condition("Conditions_c", ifElse, false);
    // The condition's probe answer and its evaluation are set apart: probe stays true throughout
    // while answer changes from false to true, which shows that the hit needs both.
    asks->probe = true;
    auto onTrue = Action("OnTrue", Make("CHierarchyObject", "On True Actions", ifElse));
    auto onFalse = Action("OnFalse", Make("CHierarchyObject", "On False Actions", ifElse));
    SetHintProbeMode(true);
    ClearStaticMap();
    // The condition answers the probe but does not hold: no hit, the false branch is probed.
    EXPECT_TRUE(ifElse->Fire());
    EXPECT_FALSE(IsHintProbeHit());
    EXPECT_EQ(onFalse->probed, 1);
    EXPECT_EQ(onTrue->probed, 0);
    asks->answer = true;
    EXPECT_TRUE(ifElse->Fire());
    EXPECT_TRUE(IsHintProbeHit());
    EXPECT_TRUE(ExecutionLog().empty());
}

TEST_F(ListActionsTest, DelayOfZeroRunsDuringTheFiring)
{
    // No Update is called: the run has to happen inside Fire and leave no countdown behind.
    auto delay = Delay(0);
    Action("Actions_1", delay);
    EXPECT_TRUE(delay->Fire());
    EXPECT_EQ(ExecutionLog().size(), 1u);
    EXPECT_FALSE(delay->IsCounting());
    float remaining = -1;
    EXPECT_FALSE(delay->IsInFlight(remaining));
}

TEST_F(ListActionsTest, LoopedDelayRunsThenReplaysAtItsIntervals)
{
    auto delay = Delay(2, true, 2, 1, 0);
    auto action = Action("Actions_1", delay);
    std::vector<float> runTimes;
    // The callback doesn't know the time, so it pushes a placeholder that the loop below replaces
    // with t. Two runs within one step would leave a -1 in the list and fail the comparison.
    action->onExecute = [&] { runTimes.push_back(-1); };
    ASSERT_TRUE(delay->Fire());
    float t = 0;
    // Sixteen steps of 0.5 reach 8 seconds, well past the last run at 4, so a replay too many
    // would be seen. Halves are exact in a float, which allows comparing the times with ==.
    for (int step = 0; step < 16; ++step) {
        t += 0.5f;
        const int before = action->executed;
        delay->Update(0.5f);
        if (action->executed != before)
            runTimes.back() = t;
    }
    EXPECT_EQ(runTimes, (std::vector<float>{2.0f, 3.0f, 4.0f}));
    EXPECT_FALSE(delay->IsCounting());
}

TEST_F(ListActionsTest, DelayRunsAtMostOncePerUpdateAndDropsTheOvershoot)
{
    auto delay = Delay(1, true, 0, 1, 0);
    auto action = Action("Actions_1", delay);
    delay->Fire();
    // Five seconds pass on a delay of 1, yet there is one run, and the 4 seconds left over don't
    // count toward the next interval, which starts at its full 1.0.
    delay->Update(5.0f);
    EXPECT_EQ(action->executed, 1);
    float remaining = 0;
    ASSERT_TRUE(delay->IsInFlight(remaining));
    EXPECT_FLOAT_EQ(remaining, 1.0f);
}

TEST_F(ListActionsTest, RandomIntervalStaysInItsRange)
{
    // A delay of 0 does its first run inside Fire, so the time left afterwards is the drawn
    // interval: from 1 up to, but not including, 1 + 2.
    auto delay = Delay(0, true, 0, 1, 2);
    Action("Actions_1", delay);
    srand(3);
    for (int i = 0; i < 50; ++i) {
        delay->Fire();
        ASSERT_TRUE(delay->IsCounting());
        EXPECT_GE(delay->m_TimeLeftToFire, 1.0f);
        EXPECT_LT(delay->m_TimeLeftToFire, 3.0f);
    }
}

TEST_F(ListActionsTest, FiringACountingDelayRunsThePendingActionsAndRestarts)
{
    auto delay = Delay(2);
    auto action = Action("Actions_1", delay);
    delay->Fire();
    delay->Update(1.5f);
    EXPECT_EQ(action->executed, 0);
    // Half a second is still to go. The second Fire runs the pending actions at once and starts
    // again from the full 2 seconds.
    delay->Fire();
    EXPECT_EQ(action->executed, 1);
    EXPECT_TRUE(delay->IsCounting());
    EXPECT_FLOAT_EQ(delay->m_TimeLeftToFire, 2.0f);
}

TEST_F(ListActionsTest, FinishingRunsWhatTheDelayStillOwes)
{
    struct Case {
        bool looped;
        int replays;
        int updatesFirst; // runs that happen before the finish
        int expected;     // runs in total
    } cases[] = {
        {false, 0, 0, 1}, // a plain delay: the pending run
        {true, 0, 0, 1},  // an unlimited loop: the pending run only
        {true, 3, 0, 4},  // the pending run and the three replays it owes
        {true, 3, 2, 4},  // two runs done, the pending one and one replay left
        {true, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.replays) + (c.looped ? " looped" : "") + " after " +
                     std::to_string(c.updatesFirst));
        auto delay = Delay(1, c.looped, c.replays, 1, 0);
        auto action = Action("Actions_1", delay);
        delay->Fire();
        for (int i = 0; i < c.updatesFirst; ++i)
            delay->Update(1.0f);
        EXPECT_EQ(action->executed, c.updatesFirst);
        // Each case adds up to expected: with 3 replays there are 4 runs in all, so after two
        // updates the finish does the other two.
        delay->FinishFlight();
        EXPECT_EQ(action->executed, c.expected);
        EXPECT_FALSE(delay->IsCounting());
        // A long update after the finish must find nothing left to run.
        delay->Update(10.0f);
        EXPECT_EQ(action->executed, c.expected);
        h->DeleteObject(delay);
    }
}

TEST_F(ListActionsTest, DelayFiredByItsOwnActionsStartsANewCycleInsteadOfRecursing)
{
    for (float seconds : {0.0f, 1.0f}) {
        SCOPED_TRACE(seconds);
        auto delay = Delay(seconds);
        auto action = Action("Actions_1", delay);
        // The action is a child of the delay, so a callback owning the delay would form a cycle of
        // shared pointers and keep both alive.
        std::weak_ptr<CDelayAction> weak = delay;
        action->onExecute = [weak] {
            if (auto d = weak.lock())
                d->Fire();
        };
        // With 0 seconds the first run happens in this call; with 1 second it waits for the update
        // below.
        delay->Fire();
        if (seconds > 0)
            delay->Update(seconds);
        EXPECT_EQ(action->executed, 1);
        // The designed loop goes on, one run per cycle.
        ASSERT_TRUE(delay->IsCounting());
        EXPECT_FLOAT_EQ(delay->m_TimeLeftToFire, seconds);
        // The cycle started from inside a run waits for an update even at a delay of 0, so a small
        // step is enough to trigger it.
        delay->Update(seconds > 0 ? seconds : 0.01f);
        EXPECT_EQ(action->executed, 2);
        // Finishing runs the pending cycle once and ends the loop.
        delay->FinishFlight();
        // The action fires the delay again during the finish as well, and that must not leave a
        // new countdown running.
        EXPECT_EQ(action->executed, 3);
        EXPECT_FALSE(delay->IsCounting());
        h->DeleteObject(delay);
    }
}

TEST_F(ListActionsTest, CopiedDelayResumesItsRunningState)
{
    auto delay = Delay(3, true, 4, 1, 0);
    Action("Actions_1", delay);
    delay->Fire();
    delay->Update(3.0f); // the first run; replays left 3
    // The interval of 1 began after the first run, so 0.25 of it leaves the 0.75 expected in the
    // copy.
    delay->Update(0.25f);
    // A copy goes through the stored form of the fields, like a map saved and loaded again.
    auto copy = CastByClassDescriptor<CDelayAction>(h->Clone(delay, h->GetRoot()));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsCounting());
    EXPECT_TRUE(copy->IsLooped());
    EXPECT_FLOAT_EQ(copy->m_TimeLeftToFire, 0.75f);
    EXPECT_EQ(copy->m_ReplaysLeft, 3);
    auto copied = CastByClassDescriptor<CRecordingAction>(copy->FindChild("Actions_1"));
    ASSERT_NE(copied, nullptr);
    copy->Update(0.75f);
    // The copy's action starts with its own count of 0, so the 1 comes from the copy's update and
    // not from the run of the original.
    EXPECT_EQ(copied->executed, 1);
}

TEST_F(ListActionsTest, ProbeOfADelayThatLeadsBackToItselfIsCapped)
{
    auto delay = Delay(5);
    auto back = Action("Actions_1", delay, false);
    std::weak_ptr<CDelayAction> weak = delay;
    std::vector<bool> answers;
    // Each probe of the action fires the delay again, which probes the action again. An answer is
    // pushed only once its nested Fire has returned, so the innermost one, the refusal, comes
    // first and the ten true answers follow as the calls unwind.
    back->onProbe = [&, weak] {
        if (auto d = weak.lock())
            answers.push_back(d->Fire());
    };
    SetHintProbeMode(true);
    ClearStaticMap();
    EXPECT_TRUE(delay->Fire());
    EXPECT_EQ(back->probed, 11);
    // Ten nested firings passed the probe on; the eleventh visit was refused.
    ASSERT_EQ(answers.size(), 11u);
    EXPECT_FALSE(answers.front());
    EXPECT_EQ(std::count(answers.begin(), answers.end(), true), 10);
    EXPECT_FALSE(delay->IsCounting());
    EXPECT_TRUE(ExecutionLog().empty());

    // After clearing, the same probe goes to its full depth again; the count from the first pass
    // must not shorten the second.
    ClearStaticMap();
    answers.clear();
    back->probed = 0;
    EXPECT_TRUE(delay->Fire());
    EXPECT_EQ(back->probed, 11);
}

} // namespace
