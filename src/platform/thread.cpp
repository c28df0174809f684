// Threads, events, critical sections and condition variables over POSIX threads, Linux futexes and the
// C++ standard library.
#include "platform/thread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <vector>

#include <dirent.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Tovik {

// ---------------------------------------------------------------------------------------------------------
// CThread

struct CThread::Block {
    pthread_t thread{};
    bool hasHandle = false;
};

namespace {

// Made by CThread::Start and handed to the new thread, which frees it: the starter does not wait for the
// thread to take it.
struct ThreadStartBlock {
    CThread::ThreadFunction function;
    void* argument;
    CThread* thread;
};

// Every engine thread started and not joined yet: each is joined by the next start once it has ended, and
// the rest at the process's end (JoinEngineThreads), so that none is still ending while the process exits.
struct SStartedThreads {
    std::mutex mutex;
    std::vector<pthread_t> threads;
};

SStartedThreads& StartedThreads()
{
    // Never destroyed: a thread may start while static objects are destroyed.
    static SStartedThreads* started = new SStartedThreads();
    return *started;
}

void* ThreadEntry(void* parameter)
{
    auto* start = static_cast<ThreadStartBlock*>(parameter);
    const CThread::ThreadFunction function = start->function;
    void* const argument = start->argument;
    CThread* const thread = start->thread;
    delete start;
    const int result = function(argument, thread);
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(result));
}

} // namespace

CThread::CThread() : m_block(new Block) {}

CThread::~CThread()
{
    delete m_block;
}

bool CThread::Start(ThreadFunction function, unsigned stackSize, void* argument)
{
    if (!function)
        return false;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return false;
    // The thread is joined by the list of started threads, not by its owner.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_JOINABLE);
    if (stackSize != 0) {
        const long page = sysconf(_SC_PAGESIZE);
        std::size_t size = stackSize < PTHREAD_STACK_MIN ? PTHREAD_STACK_MIN : stackSize;
        if (page > 0)
            size = (size + static_cast<std::size_t>(page) - 1) / static_cast<std::size_t>(page) *
                   static_cast<std::size_t>(page);
        pthread_attr_setstacksize(&attr, size);
    }

    // An earlier handle is overwritten, not closed: callers close it before starting again.
    m_block->hasHandle = false;
    pthread_t thread;
    auto* start = new ThreadStartBlock{function, argument, this};
    const int created = pthread_create(&thread, &attr, &ThreadEntry, start);
    pthread_attr_destroy(&attr);
    if (created != 0) {
        delete start;
        return false;
    }
    m_block->thread = thread;
    m_block->hasHandle = true;
    {
        SStartedThreads& started = StartedThreads();
        std::lock_guard<std::mutex> lock(started.mutex);
        started.threads.erase(
            std::remove_if(started.threads.begin(), started.threads.end(),
                           [](pthread_t ended) { return pthread_tryjoin_np(ended, nullptr) == 0; }),
            started.threads.end());
        started.threads.push_back(thread);
    }
    // A process that does not join them itself (a test's) has the ended ones joined as it exits, before a
    // sanitizer's end counts them as leaked.
    static const bool reapAtExit = std::atexit([] { JoinEngineThreads(0); }) == 0;
    (void)reapAtExit;
    return true;
}

int JoinEngineThreads(unsigned milliseconds)
{
    std::vector<pthread_t> threads;
    {
        SStartedThreads& started = StartedThreads();
        std::lock_guard<std::mutex> lock(started.mutex);
        threads.swap(started.threads);
    }
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += time_t(milliseconds / 1000);
    deadline.tv_nsec += long(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        ++deadline.tv_sec;
        deadline.tv_nsec -= 1000000000L;
    }
    int running = 0;
    for (pthread_t thread : threads) {
        if (pthread_equal(thread, pthread_self()))
            continue;
        const int joined = milliseconds == 0 ? pthread_tryjoin_np(thread, nullptr)
                                             : pthread_timedjoin_np(thread, nullptr, &deadline);
        if (joined != 0) {
            // Still at work past the time given: it is left to the process's end.
            pthread_detach(thread);
            ++running;
        }
    }
    return running;
}

bool CThread::HasHandle() const
{
    return m_block->hasHandle;
}

int CThread::Close()
{
    const bool had = m_block->hasHandle;
    m_block->hasHandle = false;
    m_block->thread = pthread_t{};
    return had ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------------
// CEvent

struct CEvent::Block {
    std::mutex mutex;
    std::condition_variable signal;
    bool manualReset = false;
    bool signalled = false;
};

CEvent::CEvent() : m_block(nullptr) {}

CEvent::~CEvent() = default;

bool CEvent::Create(bool manualReset, bool initiallySignalled)
{
    auto* block = new (std::nothrow) Block;
    if (!block)
        return false;
    block->manualReset = manualReset;
    block->signalled = initiallySignalled;
    m_block = block;
    return true;
}

int CEvent::Set()
{
    if (!m_block)
        return 0;
    // Notified under the lock: a woken waiter may close the event right after, so nothing of the block is
    // touched once the lock is released.
    Block* block = m_block;
    std::lock_guard<std::mutex> lock(block->mutex);
    block->signalled = true;
    if (block->manualReset)
        block->signal.notify_all();
    else
        block->signal.notify_one();
    return 1;
}

int CEvent::Reset()
{
    if (!m_block)
        return 0;
    std::lock_guard<std::mutex> lock(m_block->mutex);
    m_block->signalled = false;
    return 1;
}

int CEvent::Wait()
{
    return Wait(INFINITE_WAIT);
}

int CEvent::Wait(unsigned milliseconds)
{
    if (!m_block)
        return WAIT_RESULT_TIMEOUT;
    std::unique_lock<std::mutex> lock(m_block->mutex);
    const auto isSignalled = [this] { return m_block->signalled; };
    if (milliseconds == INFINITE_WAIT) {
        m_block->signal.wait(lock, isSignalled);
    } else if (!m_block->signal.wait_for(lock, std::chrono::milliseconds(milliseconds), isSignalled)) {
        return WAIT_RESULT_TIMEOUT;
    }
    if (!m_block->manualReset)
        m_block->signalled = false; // an auto-reset event releases one waiter per signal
    return WAIT_RESULT_SIGNALLED;
}

int CEvent::Close()
{
    if (!m_block)
        return 0;
    delete m_block;
    m_block = nullptr;
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// CCriticalSection, CScopedLock

// A lock word that waiting threads sleep on (0 free, 1 held, 2 held and perhaps awaited), with the
// owning thread and its entry count beside it. Taking a free section or entering it again costs a few
// instructions and, for a free one, one atomic exchange: the hierarchy and the object registry take theirs
// several times for every object a map loads. Only a contended section reaches the kernel.
struct CCriticalSection::Section {
    std::atomic<int> state{0};
    std::atomic<uintptr_t> owner{0}; // the owning thread's token, 0 when free
    unsigned depth = 0;              // entries of the owner; touched by the owner only
};

namespace {
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free,
              "the lock word is waited on as a plain int");

// A token for the calling thread: the address of a thread-local byte, distinct among live threads and
// taken without any initialisation.
thread_local char t_threadToken;
uintptr_t ThreadToken()
{
    return reinterpret_cast<uintptr_t>(&t_threadToken);
}

int* Word(std::atomic<int>& state)
{
    return reinterpret_cast<int*>(&state);
}

// Sleeps while the word holds `value` (a change or a wake-up ends it; the caller checks again).
void WaitWhile(std::atomic<int>& state, int value)
{
    syscall(SYS_futex, Word(state), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void WakeOne(std::atomic<int>& state)
{
    syscall(SYS_futex, Word(state), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
} // namespace

CCriticalSection::CCriticalSection() : m_section(new (std::nothrow) Section) {}

CCriticalSection::~CCriticalSection()
{
    delete m_section;
}

void CCriticalSection::Enter()
{
    Section& s = *m_section;
    const uintptr_t self = ThreadToken();
    // Only this thread ever stores its own token, and it clears it before letting go.
    if (s.owner.load(std::memory_order_relaxed) == self) {
        ++s.depth;
        return;
    }
    int seen = 0;
    if (!s.state.compare_exchange_strong(seen, 1, std::memory_order_acquire, std::memory_order_relaxed)) {
        // Held: mark it awaited and sleep until a release finds it free.
        if (seen != 2)
            seen = s.state.exchange(2, std::memory_order_acquire);
        while (seen != 0) {
            WaitWhile(s.state, 2);
            seen = s.state.exchange(2, std::memory_order_acquire);
        }
    }
    s.owner.store(self, std::memory_order_relaxed);
    s.depth = 1;
}

int CCriticalSection::Leave()
{
    Section& s = *m_section;
    if (--s.depth > 0)
        return 0;
    s.owner.store(0, std::memory_order_relaxed);
    if (s.state.exchange(0, std::memory_order_release) == 2)
        WakeOne(s.state);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// CConditionVariable

// A wake-up counter that waiters sleep on: a waiter reads it while still inside the section, and a wake-up
// made after that read has changed it, so the kernel does not let the waiter sleep on the old value.
struct CConditionVariable::Block {
    std::atomic<int> wakeups{0};
};

CConditionVariable::CConditionVariable() : m_block(new Block) {}

CConditionVariable::~CConditionVariable()
{
    delete m_block;
}

void CConditionVariable::Wait(CCriticalSection& section)
{
    const int seen = m_block->wakeups.load(std::memory_order_relaxed);
    section.Leave();
    WaitWhile(m_block->wakeups, seen);
    section.Enter();
}

void CConditionVariable::WakeAll()
{
    m_block->wakeups.fetch_add(1, std::memory_order_relaxed);
    syscall(SYS_futex, Word(m_block->wakeups), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Sleeping and scratch matrices

unsigned GetUsableProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return unsigned(count);
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? unsigned(online) : 1u;
}

bool LowerCurrentThreadPriority()
{
    // A thread's nice value is its own: ten steps up leave it about a tenth of a processor that the
    // process's other threads want, and all of one that they leave idle.
    const id_t self = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, self);
    if (current == -1 && errno != 0)
        return false;
    return setpriority(PRIO_PROCESS, self, std::min(current + 10, 19)) == 0;
}

void NameThisThread(const char* name)
{
    if (!name)
        return;
    // The system keeps 15 bytes and the end.
    char kept[16] = {};
    std::strncpy(kept, name, sizeof kept - 1);
    pthread_setname_np(pthread_self(), kept);
}

int ListOtherThreads(std::string& names)
{
    names.clear();
    const long self = syscall(SYS_gettid);
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0;
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        const long id = std::strtol(entry->d_name, nullptr, 10);
        if (id <= 0 || id == self)
            continue;
        char name[64] = {};
        const std::string commPath = std::string("/proc/self/task/") + entry->d_name + "/comm";
        if (std::FILE* comm = std::fopen(commPath.c_str(), "r")) {
            if (!std::fgets(name, sizeof name, comm))
                name[0] = '\0';
            std::fclose(comm);
        }
        name[std::strcspn(name, "\n")] = '\0';
        names += (count ? ", " : "") + std::string(name[0] ? name : "?") + " " + entry->d_name;
        ++count;
    }
    closedir(tasks);
    return count;
}

void SleepMs(unsigned milliseconds)
{
    timespec request{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * 1000000L};
    timespec remaining{};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}

namespace {
float g_scratchMatrices[8][16];
int g_scratchIndex = 0;
bool g_scratchReady = false;
} // namespace

float* NextScratchMatrix()
{
    if (!g_scratchReady) {
        for (auto& matrix : g_scratchMatrices)
            for (int i = 0; i < 16; ++i)
                matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        g_scratchIndex = 0;
        g_scratchReady = true;
    }
    g_scratchIndex = (g_scratchIndex + 1) % 8;
    return g_scratchMatrices[g_scratchIndex];
}

} // namespace Tovik
