// Threads and synchronisation for the engine: thread start with argument hand-over, events, recursive
// critical sections with a scoped lock, condition variables over them, sleeping, and the ring of scratch
// 4 x 4 matrices.
#pragma once

#include <string>

namespace Tovik {

class CThread {
public:
    // The thread's body; its result becomes the thread's exit code.
    using ThreadFunction = int (*)(void* argument, CThread* thread);

    CThread();
    ~CThread(); // frees the record only: the thread keeps running (JoinEngineThreads waits for it)
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Starts function(argument, this) on a new thread with the given stack size in bytes (0: the system's
    // default) and returns once the new thread has taken its arguments. False when no thread was made.
    bool Start(ThreadFunction function, unsigned stackSize, void* argument);
    bool HasHandle() const;
    // Forgets the thread (it keeps running); nonzero when there was one.
    int Close();

private:
    struct Block;
    Block* m_block;
};

// Waits, at most the milliseconds given in all, for every thread CThread started to end, and joins it, so
// that none is still ending (its stack going) while the process exits; the owners have told theirs to stop
// before. Answers the threads still running at the deadline, left to run to the process's end (with 0
// milliseconds only the ended ones are joined). A process that does not call it has the ended ones joined
// as it exits.
int JoinEngineThreads(unsigned milliseconds);

// Names the calling thread as the system lists it (at most 15 bytes are kept), so that a thread still
// running where none should is named.
void NameThisThread(const char* name);
// The process's threads other than the caller, as the system lists them: their count, and names with
// each its name and number ("audio 1234, loader 1240"). 0 where the system lists none.
int ListOtherThreads(std::string& names);

// Wait results of CEvent::Wait.
enum : int {
    WAIT_RESULT_SIGNALLED = 0,
    WAIT_RESULT_ABANDONED = 1,
    WAIT_RESULT_TIMEOUT = 2, // time-out or failure
};

class CEvent {
public:
    static constexpr unsigned INFINITE_WAIT = 0xFFFFFFFFu;

    CEvent();
    ~CEvent(); // the owner calls Close first
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    bool Create(bool manualReset, bool initiallySignalled);
    int Set();   // nonzero on success
    int Reset(); // nonzero on success
    int Wait();  // without a time limit
    int Wait(unsigned milliseconds);
    int Close(); // nonzero when an event was closed

private:
    struct Block;
    Block* m_block;
};

// Mutual exclusion that the owning thread may enter recursively.
class CCriticalSection {
public:
    CCriticalSection();
    ~CCriticalSection();
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Enter();
    int Leave(); // returns 0

private:
    struct Section;
    Section* m_section;
};

// Enters a critical section for the lifetime of the lock.
class CScopedLock {
public:
    explicit CScopedLock(CCriticalSection& section) : m_section(&section) { m_section->Enter(); }
    ~CScopedLock() { m_section->Leave(); }
    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;

private:
    CCriticalSection* m_section;
};

// Threads wait here, inside a critical section, for a change that another thread makes inside the same
// section and announces with WakeAll. A wait may also end without a wake-up, so the waiter checks its
// condition again in a loop (Wait's predicate form does that).
class CConditionVariable {
public:
    CConditionVariable();
    ~CConditionVariable();
    CConditionVariable(const CConditionVariable&) = delete;
    CConditionVariable& operator=(const CConditionVariable&) = delete;

    // Leaves the section, which the caller has entered exactly once, sleeps until a wake-up, and enters it
    // again. A WakeAll made after the caller entered the section is never missed.
    void Wait(CCriticalSection& section);
    template <typename Predicate> void Wait(CCriticalSection& section, Predicate done)
    {
        while (!done())
            Wait(section);
    }
    // Wakes every thread waiting now.
    void WakeAll();

private:
    struct Block;
    Block* m_block;
};

void SleepMs(unsigned milliseconds);

// The processors this process may run on (its affinity, so a process pinned to two cores gets 2); at least 1.
unsigned GetUsableProcessorCount();

// Gives the calling thread a lower scheduling priority than the process's other threads, for background
// work (decoding ahead) that must not hold back the thread drawing the frames; false when refused.
bool LowerCurrentThreadPriority();

// The next of a ring of eight process-wide 4 x 4 matrices (16 floats, row after row), for matrix
// functions that return a matrix by pointer. The caller fills it and uses it before eight further calls
// recycle it. Main thread only.
float* NextScratchMatrix();

} // namespace Tovik
