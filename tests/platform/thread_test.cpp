// Thread start hand-over, events and their waits, recursive critical sections, condition variables and the
// scratch matrix ring.
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <pthread.h>
#include <thread>
#include <vector>

using namespace Tovik;

namespace {

// What one started thread saw.
struct StartRecord {
    std::atomic<void*> argument{nullptr};
    std::atomic<CThread*> thread{nullptr};
    std::atomic<std::size_t> stackSize{0};
    CEvent done;
};

int RecordStart(void* argument, CThread* thread)
{
    auto* record = static_cast<StartRecord*>(argument);
    record->argument = argument;
    record->thread = thread;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        std::size_t size = 0;
        pthread_attr_getstacksize(&attr, &size);
        record->stackSize = size;
        pthread_attr_destroy(&attr);
    }
    record->done.Set();
    return 7;
}

int ReturnAtOnce(void*, CThread*)
{
    return 0;
}

// Starts a thread from a frame of its own and scribbles over the stack after returning, so a thread that
// read its start block late would see garbage.
bool StartFromOwnFrame(CThread& thread, StartRecord& record)
{
    volatile char padding[256];
    std::memset(const_cast<char*>(padding), 0, sizeof(padding));
    return thread.Start(&RecordStart, 65536, &record);
}

void ScribbleStack()
{
    volatile char junk[4096];
    std::memset(const_cast<char*>(junk), 0xCD, sizeof(junk));
}

} // namespace

TEST(CThread, StartDeliversArgumentAndThreadEvenWhenScheduledLate)
{
    // Keep every core busy so the new threads are scheduled late.
    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores * 2; ++i)
        spinners.emplace_back([&stop] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });

    constexpr int kThreads = 16;
    std::vector<CThread> threads(kThreads);
    std::vector<StartRecord> records(kThreads);
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_TRUE(records[i].done.Create(true, false));
        ASSERT_TRUE(StartFromOwnFrame(threads[i], records[i]));
        ScribbleStack();
        EXPECT_TRUE(threads[i].HasHandle());
    }
    stop = true;
    for (auto& spinner : spinners)
        spinner.join();

    for (int i = 0; i < kThreads; ++i) {
        ASSERT_EQ(records[i].done.Wait(5000), 0);
        EXPECT_EQ(records[i].argument.load(), &records[i]);
        EXPECT_EQ(records[i].thread.load(), &threads[i]);
        // The requested stack size is the one the thread runs on.
        EXPECT_GE(records[i].stackSize.load(), 65536u);
        EXPECT_LT(records[i].stackSize.load(), 1024u * 1024u);
        EXPECT_EQ(threads[i].Close(), 1);
        EXPECT_FALSE(threads[i].HasHandle());
        records[i].done.Close();
    }
}

TEST(CThread, ImmediateReturnAndDefaultStack)
{
    CThread thread;
    EXPECT_TRUE(thread.Start(&ReturnAtOnce, 0, nullptr));
    EXPECT_TRUE(thread.HasHandle());
    thread.Close();

    // An earlier handle is closed by the caller before the object starts again.
    StartRecord record;
    ASSERT_TRUE(record.done.Create(true, false));
    EXPECT_TRUE(thread.Start(&RecordStart, 0, &record));
    EXPECT_EQ(record.done.Wait(5000), 0);
    EXPECT_EQ(record.thread.load(), &thread);
    thread.Close();
    record.done.Close();
}

// What an engine thread does after it told its owner it is done (its thread-local objects destroyed, its
// stack let go) is over once JoinEngineThreads has answered: nothing of it still ends as the process exits.
// One that never ends is left running at the deadline, and counted.
std::atomic<int> g_endedWhole{0};
struct SAtThreadEnd {
    ~SAtThreadEnd()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ++g_endedWhole;
    }
};
thread_local SAtThreadEnd t_atEnd;

TEST(CThread, JoinEngineThreadsWaitsForThreadsStillEnding)
{
    struct SDone {
        CEvent told;
        std::atomic<bool> stop{false};
    } done;
    ASSERT_TRUE(done.told.Create(true, false));
    const int before = g_endedWhole.load();
    CThread ending;
    ASSERT_TRUE(ending.Start(
        [](void* argument, CThread*) {
            auto* d = static_cast<SDone*>(argument);
            (void)&t_atEnd;
            d->told.Set();
            return 0;
        },
        0, &done));
    ending.Close();
    ASSERT_EQ(done.told.Wait(), WAIT_RESULT_SIGNALLED);
    EXPECT_EQ(JoinEngineThreads(5000), 0);
    EXPECT_EQ(g_endedWhole.load(), before + 1) << "the thread was still ending";

    CThread forever;
    ASSERT_TRUE(forever.Start(
        [](void* argument, CThread*) {
            auto* d = static_cast<SDone*>(argument);
            while (!d->stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return 0;
        },
        0, &done));
    forever.Close();
    EXPECT_EQ(JoinEngineThreads(50), 1) << "left to run";
    done.stop.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    done.told.Close();
}

// A thread still running is listed by the name it gave itself, and no more once it has ended and been
// joined: what the game's exit names when something of it outlives the joins.
TEST(CThread, AThreadStillRunningIsListedByItsName)
{
    struct SHeld {
        CEvent named;
        CEvent release;
    } held;
    ASSERT_TRUE(held.named.Create(true, false));
    ASSERT_TRUE(held.release.Create(true, false));
    CThread lingering;
    ASSERT_TRUE(lingering.Start(
        [](void* argument, CThread*) {
            auto* h = static_cast<SHeld*>(argument);
            NameThisThread("Lingering one, named too long to be kept whole");
            h->named.Set();
            h->release.Wait();
            return 0;
        },
        0, &held));
    lingering.Close();
    ASSERT_EQ(held.named.Wait(5000), WAIT_RESULT_SIGNALLED);
    std::string names;
    EXPECT_GE(ListOtherThreads(names), 1);
    EXPECT_NE(names.find("Lingering one, "), std::string::npos) << names;
    EXPECT_EQ(names.find("Lingering one, n"), std::string::npos) << "15 bytes are kept: " << names;
    held.release.Set();
    EXPECT_EQ(JoinEngineThreads(5000), 0);
    ListOtherThreads(names);
    EXPECT_EQ(names.find("Lingering"), std::string::npos) << names;
    held.named.Close();
    held.release.Close();
}

TEST(CThread, CloseWithoutThread)
{
    CThread thread;
    EXPECT_FALSE(thread.HasHandle());
    EXPECT_EQ(thread.Close(), 0);
    EXPECT_FALSE(thread.HasHandle());
}

TEST(CEvent, WaitResults)
{
    CEvent none;
    EXPECT_EQ(none.Wait(0), 2); // no event: failure
    EXPECT_EQ(none.Set(), 0);

    CEvent autoReset;
    ASSERT_TRUE(autoReset.Create(false, false));
    EXPECT_EQ(autoReset.Wait(0), 2);
    EXPECT_EQ(autoReset.Wait(20), 2);
    EXPECT_NE(autoReset.Set(), 0);
    EXPECT_EQ(autoReset.Wait(0), 0);
    EXPECT_EQ(autoReset.Wait(0), 2); // the signal was consumed
    EXPECT_NE(autoReset.Close(), 0);
    EXPECT_EQ(autoReset.Close(), 0);

    CEvent manual;
    ASSERT_TRUE(manual.Create(true, true));
    EXPECT_EQ(manual.Wait(0), 0);
    EXPECT_EQ(manual.Wait(0), 0); // stays set
    EXPECT_NE(manual.Reset(), 0);
    EXPECT_EQ(manual.Wait(0), 2);
    manual.Close();
}

TEST(CEvent, InfiniteWaitReturnsWhenSetLater)
{
    CEvent event;
    ASSERT_TRUE(event.Create(false, false));
    std::thread setter([&event] {
        SleepMs(30);
        event.Set();
    });
    EXPECT_EQ(event.Wait(), 0);
    setter.join();
    event.Close();
}

TEST(CEvent, ManualResetReleasesEveryWaiter)
{
    CEvent event;
    ASSERT_TRUE(event.Create(true, false));
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (event.Wait(5000) == 0)
                ++released;
        });
    SleepMs(20);
    event.Set();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released.load(), 3);
    event.Close();
}

TEST(CCriticalSection, RecursiveEntryIsFreedByMatchingLeaves)
{
    CCriticalSection section;
    CEvent acquired;
    ASSERT_TRUE(acquired.Create(true, false));

    section.Enter();
    section.Enter();
    EXPECT_EQ(section.Leave(), 0);
    std::thread other([&] {
        CScopedLock lock(section);
        acquired.Set();
    });
    // Still held once by this thread: the other one must wait.
    EXPECT_EQ(acquired.Wait(50), 2);
    section.Leave();
    EXPECT_EQ(acquired.Wait(5000), 0);
    other.join();
    acquired.Close();
}

// Threads that take the section at once, each entering it twice, never lose an update of the plain counter
// it guards, and every waiter is woken when the section is let go (a lost wake-up hangs the case).
TEST(CCriticalSection, ContendedEntriesExcludeEachOtherAndAllFinish)
{
    CCriticalSection section;
    constexpr int kThreads = 4, kRounds = 20000;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                CScopedLock outer(section);
                const long seen = counter;
                {
                    CScopedLock inner(section);
                    if (i % 64 == 0)
                        std::this_thread::yield(); // let the others find it held and wait
                    counter = seen + 1;
                }
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, long(kThreads) * kRounds);
}

// A waiter sleeps with the section free (the waker gets in), comes back holding it, and sees the change.
TEST(CConditionVariable, WaitLeavesTheSectionAndReturnsWithItOnWakeUp)
{
    CCriticalSection section;
    CConditionVariable changed;
    bool ready = false;
    std::atomic<bool> wokenHolding{false};
    std::thread waiter([&] {
        CScopedLock lock(section);
        changed.Wait(section, [&] { return ready; });
        // Still held: another thread cannot enter until this one leaves.
        std::atomic<bool> entered{false};
        std::thread probe([&] {
            CScopedLock other(section);
            entered = true;
        });
        SleepMs(20);
        wokenHolding = !entered;
        section.Leave();
        probe.join();
        section.Enter();
    });
    SleepMs(20);
    {
        CScopedLock lock(section);
        ready = true;
        changed.WakeAll();
    }
    waiter.join();
    EXPECT_TRUE(wokenHolding.load());
}

// Producers and consumers hand items over through one section and one condition variable, waking all
// waiters on every change; a lost wake-up leaves a consumer asleep and hangs the case.
TEST(CConditionVariable, HandOverBetweenManyThreadsLosesNoWakeUp)
{
    CCriticalSection section;
    CConditionVariable changed;
    constexpr int kProducers = 3, kConsumers = 3, kItems = 3000;
    int queued = 0, produced = 0, consumed = 0;
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back([&] {
            for (int i = 0; i < kItems; ++i) {
                CScopedLock lock(section);
                changed.Wait(section, [&] { return queued < 4; });
                ++queued;
                ++produced;
                changed.WakeAll();
            }
        });
    for (int c = 0; c < kConsumers; ++c)
        threads.emplace_back([&] {
            for (int i = 0; i < kItems; ++i) {
                CScopedLock lock(section);
                changed.Wait(section, [&] { return queued > 0; });
                --queued;
                ++consumed;
                changed.WakeAll();
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(produced, kProducers * kItems);
    EXPECT_EQ(consumed, kConsumers * kItems);
    EXPECT_EQ(queued, 0);
}

TEST(ScratchMatrix, RingOfEightIdentities)
{
    float* first = NextScratchMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(first[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    std::vector<float*> seen{first};
    for (int call = 2; call <= 8; ++call) {
        float* next = NextScratchMatrix();
        for (float* earlier : seen)
            EXPECT_NE(next, earlier) << call;
        seen.push_back(next);
    }
    EXPECT_EQ(NextScratchMatrix(), first); // the ninth call
}
