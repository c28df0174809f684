// CAsyncTask: the task's thread takes the work and completion functions, runs them, and signals the
// finished event; the creator polls the running flag or waits on that event.
#include "core/async_task.h"

#include "platform/thread.h"

#include <atomic>

namespace Tovik {

namespace {

std::atomic<int> g_runningTasks{0};

} // namespace

// What Start hands to the task's thread.
struct CAsyncTask::SHandedOver {
    std::shared_ptr<CAsyncTask> self;
    CAsyncTask* task = nullptr;
};

struct CAsyncTask::State {
    std::weak_ptr<CAsyncTask> self;
    CEvent startedEvent;
    CEvent finishedEvent;
    bool eventsOpen = false;
    AsyncTaskFunction work;
    AsyncTaskFunction completion;
    CThread thread;
    bool cancellable = false;
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> running{false};
    std::atomic<bool> started{false};
    int startValue = 0;
};

CAsyncTask::CAsyncTask() : m_state(std::make_unique<State>()) {}

CAsyncTask::~CAsyncTask()
{
    if (m_state->eventsOpen) {
        m_state->startedEvent.Close();
        m_state->finishedEvent.Close();
    }
    if (m_state->thread.HasHandle())
        m_state->thread.Close();
}

std::shared_ptr<CAsyncTask> CAsyncTask::Create()
{
    std::shared_ptr<CAsyncTask> task(new CAsyncTask());
    task->m_state->self = task;
    return task;
}

void CAsyncTask::SetWork(AsyncTaskFunction work, bool cancellable)
{
    if (m_state->started)
        return;
    m_state->work = std::move(work);
    m_state->cancellable = cancellable;
}

void CAsyncTask::SetCompletion(AsyncTaskFunction completion)
{
    if (m_state->started)
        return;
    m_state->completion = std::move(completion);
}

bool CAsyncTask::Start(int value)
{
    State& s = *m_state;
    if (s.started || !s.work)
        return false;
    if (!s.eventsOpen) {
        if (!s.startedEvent.Create(true, false))
            return false;
        if (!s.finishedEvent.Create(true, false)) {
            s.startedEvent.Close();
            return false;
        }
        s.eventsOpen = true;
    }
    s.startedEvent.Reset();
    s.finishedEvent.Reset();
    s.started = true;
    s.startValue = value;
    // The task runs from here on, as its creator sees it: the thread is not waited for. It holds the task
    // until its body has ended, so that a creator may let the task go at once. (A task made without
    // Create has no reference to hand over: its creator waits until the thread holds the task.)
    auto* handed = new SHandedOver{s.self.lock(), this};
    const bool held = handed->self != nullptr;
    s.running = true;
    ++g_runningTasks;
    if (!s.thread.Start(&CAsyncTask::Body, kStackSize, handed)) {
        delete handed;
        s.running = false;
        --g_runningTasks;
        s.started = false;
        s.startValue = 0;
        s.startedEvent.Close();
        s.finishedEvent.Close();
        s.eventsOpen = false;
        return false;
    }
    if (!held)
        s.startedEvent.Wait();
    return true;
}

int CAsyncTask::Body(void* argument, CThread*)
{
    // What Start handed over: the task, and the reference that keeps it while the body runs.
    auto* handed = static_cast<SHandedOver*>(argument);
    std::shared_ptr<CAsyncTask> self = std::move(handed->self);
    CAsyncTask* task = handed->task;
    delete handed;
    State& s = *task->m_state;
    AsyncTaskFunction work = std::move(s.work);
    AsyncTaskFunction completion = std::move(s.completion);
    s.work = nullptr;
    s.completion = nullptr;
    s.startedEvent.Set();
    std::shared_ptr<IAsyncTask> asTask = self;
    if (work)
        work(asTask);
    s.running = false;
    if (completion)
        completion(asTask);
    // The copies go before the finished event, so what they hold is released when a waiter wakes.
    work = nullptr;
    completion = nullptr;
    --g_runningTasks;
    s.finishedEvent.Set();
    asTask.reset();
    self.reset();
    return 0;
}

int CAsyncTask::CountRunning()
{
    return g_runningTasks;
}

void CAsyncTask::RequestCancel()
{
    if (m_state->started && m_state->cancellable)
        m_state->cancelRequested = true;
}

bool CAsyncTask::IsRunning() const
{
    return m_state->running;
}

int CAsyncTask::Wait()
{
    if (!m_state->eventsOpen)
        return WAIT_RESULT_TIMEOUT;
    return m_state->finishedEvent.Wait();
}

bool CAsyncTask::IsCancellable() const
{
    return m_state->cancellable;
}

bool CAsyncTask::IsCancelRequested() const
{
    return m_state->cancelRequested;
}

int CAsyncTask::GetStartValue() const
{
    return m_state->startValue;
}

} // namespace Tovik
