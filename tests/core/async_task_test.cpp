// Asynchronous tasks: start rules, the running flag and count, waiting, cancellation and the task's lifetime.
#include "core/async_task.h"

#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Tovik;

// Runs CAsyncTask through its life: set the work and completion, start, wait or cancel, and let
// go. Work that must still be running during the checks blocks on an event, which the test sets
// when it is done looking. The running count is shared by all tasks, so it is compared with a
// baseline taken first. The functions capture test locals by reference, so a test has to see its
// started task finish before it returns.
TEST(AsyncTask, StartWithoutWorkFails)
{
    auto task = CAsyncTask::Create();
    EXPECT_FALSE(task->Start(5));
    EXPECT_FALSE(task->IsRunning());
    // A refused start doesn't store its value: 0 remains, not 5.
    EXPECT_EQ(task->GetStartValue(), 0);
}

TEST(AsyncTask, RunsWorkThenCompletionOnceAndWaitReturnsZero)
{
    auto task = CAsyncTask::Create();
    const int others = CAsyncTask::CountRunning();
    std::atomic<int> work{0}, completion{0};
    std::atomic<bool> sawSelf{false};
    CEvent release;
    ASSERT_TRUE(release.Create(true, false));
    task->SetWork(
        [&](const std::shared_ptr<IAsyncTask>& self) {
            sawSelf = self.get() == task.get();
            // Holds the task in its running state until the test has made its checks; without this
            // the work could end before IsRunning is read.
            release.Wait();
            ++work;
        },
        false);
    // During the completion the task no longer reports itself as running, but it is still counted,
    // so a zero count means that completions have finished too.
    task->SetCompletion([&](const std::shared_ptr<IAsyncTask>& self) {
        EXPECT_FALSE(self->IsRunning());
        EXPECT_EQ(CAsyncTask::CountRunning(), others + 1) << "the completion counts as the task's";
        ++completion;
    });
    EXPECT_EQ(CAsyncTask::CountRunning(), others);
    ASSERT_TRUE(task->Start(7));
    EXPECT_TRUE(task->IsRunning());
    EXPECT_EQ(CAsyncTask::CountRunning(), others + 1);
    EXPECT_EQ(task->GetStartValue(), 7);
    // Functions can no longer be changed, and a second start is refused.
    task->SetWork([&](const std::shared_ptr<IAsyncTask>&) { work += 100; }, true);
    // The late SetWork passed true here; false shows that the whole call was ignored, not just its
    // function.
    EXPECT_FALSE(task->IsCancellable());
    EXPECT_FALSE(task->Start(8));
    release.Set();
    EXPECT_EQ(task->Wait(), WAIT_RESULT_SIGNALLED);
    // Waiting on a finished task returns the same result again.
    EXPECT_EQ(task->Wait(), WAIT_RESULT_SIGNALLED);
    // A replaced function would have added 100.
    EXPECT_EQ(work.load(), 1);
    EXPECT_EQ(completion.load(), 1);
    EXPECT_TRUE(sawSelf.load());
    EXPECT_FALSE(task->IsRunning());
    EXPECT_EQ(CAsyncTask::CountRunning(), others);
    EXPECT_EQ(task->GetStartValue(), 7);
    release.Close();
}

TEST(AsyncTask, CancelIsCooperativeAndOnlyForCancellableStartedTasks)
{
    auto early = CAsyncTask::Create();
    early->SetWork([](const std::shared_ptr<IAsyncTask>&) {}, true);
    // A request made before the start is dropped, not remembered for later.
    early->RequestCancel();
    EXPECT_FALSE(early->IsCancelRequested());

    auto fixed = CAsyncTask::Create();
    CEvent release;
    ASSERT_TRUE(release.Create(true, false));
    fixed->SetWork([&](const std::shared_ptr<IAsyncTask>&) { release.Wait(); }, false);
    ASSERT_TRUE(fixed->Start(0));
    fixed->RequestCancel();
    EXPECT_FALSE(fixed->IsCancelRequested());
    release.Set();
    fixed->Wait();

    auto task = CAsyncTask::Create();
    std::atomic<bool> stopped{false};
    task->SetWork(
        [&](const std::shared_ptr<IAsyncTask>& self) {
            // Cancelling just raises a flag. The work must poll it and return by itself; a loop
            // without this test would make Wait below hang.
            while (!self->IsCancelRequested())
                SleepMs(1);
            stopped = true;
        },
        true);
    ASSERT_TRUE(task->Start(0));
    task->RequestCancel();
    EXPECT_TRUE(task->IsCancelRequested());
    task->Wait();
    EXPECT_TRUE(stopped.load());
    release.Close();
}

TEST(AsyncTask, DroppedTaskFinishesAndIsDestroyedAfterwards)
{
    std::weak_ptr<CAsyncTask> weak;
    std::atomic<bool> done{false};
    CEvent release;
    ASSERT_TRUE(release.Create(true, false));
    {
        auto task = CAsyncTask::Create();
        weak = task;
        task->SetWork([&](const std::shared_ptr<IAsyncTask>&) { release.Wait(); }, false);
        task->SetCompletion([&](const std::shared_ptr<IAsyncTask>&) { done = true; });
        ASSERT_TRUE(task->Start(0));
    }
    // The last outside reference is gone while the work is blocked, so the running task must be
    // keeping itself alive.
    EXPECT_FALSE(weak.expired());
    release.Set();
    // No pointer is left to call Wait on, so the test polls for up to 5000 sleeps of 1 ms, about 5
    // s or more. Expiry also tells that the functions are finished with the locals they captured.
    for (int i = 0; i < 5000 && !weak.expired(); ++i)
        SleepMs(1);
    EXPECT_TRUE(done.load());
    EXPECT_TRUE(weak.expired());
    release.Close();
}
