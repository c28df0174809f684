// IAsyncTask / CAsyncTask: one function run once on a thread of its own (64 KB stack), followed by the
// creating thread through polling; cancellation is cooperative.
#pragma once

#include <functional>
#include <memory>

namespace Tovik {

class IAsyncTask;
using AsyncTaskFunction = std::function<void(const std::shared_ptr<IAsyncTask>&)>;

class IAsyncTask {
public:
    virtual ~IAsyncTask() = default;
    // Both setters are ignored once the task has started.
    virtual void SetWork(AsyncTaskFunction work, bool cancellable) = 0;
    virtual void SetCompletion(AsyncTaskFunction completion) = 0;
    // True when the thread runs and has taken the functions; blocks until then.
    virtual bool Start(int value) = 0;
    virtual void RequestCancel() = 0;
    virtual bool IsRunning() const = 0;
    // Waits for the work and the completion to end; 0 when finished.
    virtual int Wait() = 0;
    virtual bool IsCancellable() const = 0;
    virtual bool IsCancelRequested() const = 0;
    virtual int GetStartValue() const = 0;
};

class CAsyncTask : public IAsyncTask {
public:
    static constexpr unsigned kStackSize = 65536;

    static std::shared_ptr<CAsyncTask> Create();
    // The tasks of the process whose work or completion is under way (a started task counts from the
    // return of its Start).
    static int CountRunning();
    ~CAsyncTask() override;
    CAsyncTask(const CAsyncTask&) = delete;
    CAsyncTask& operator=(const CAsyncTask&) = delete;

    void SetWork(AsyncTaskFunction work, bool cancellable) override;
    void SetCompletion(AsyncTaskFunction completion) override;
    bool Start(int value) override;
    void RequestCancel() override;
    bool IsRunning() const override;
    int Wait() override;
    bool IsCancellable() const override;
    bool IsCancelRequested() const override;
    int GetStartValue() const override;

private:
    CAsyncTask();
    struct State;
    struct SHandedOver;
    static int Body(void* argument, class CThread* thread);
    std::unique_ptr<State> m_state;
};

} // namespace Tovik
