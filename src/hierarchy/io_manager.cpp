// CIOManager: the gate that lets one job run at a time, the loader and saver threads with their argument
// hand-over, and the listener list. A hierarchy is marked busy from the request until its job ends, so it
// is not updated, rendered or picked while the worker loads into it or saves it.
#include "hierarchy/io_manager.h"

#include "core/async_task.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "platform/thread.h"

#include <algorithm>
#include <atomic>

namespace Tovik {

namespace {
// Runs loads and saves on worker threads, with the gate passing from hand to hand. A request takes
// the gate on the calling thread, marks the hierarchy busy, starts the worker and spins until the
// worker has copied its arguments. From then on the worker owns the job: it runs the hierarchy
// operation, clears the busy mark, drops its references and opens the gate. If the start fails,
// the requester undoes the mark and opens the gate itself. StartIOJob stands apart: it runs any
// function on an asynchronous task and does not take the gate.
std::weak_ptr<CIOManager> s_instance;

// The label a worker thread gives itself, as the system lists it.
void NameThread(const char* name)
{
    NameThisThread(name);
}
} // namespace

struct CIOManager::State {
    CThread loader;
    CThread saver;
    // Shared by the loader and the saver, so a save also waits for a load and the other way round.
    CEvent gate;
    std::vector<std::shared_ptr<IIOListener>> listeners;
};

// Carries the arguments across to the loader thread. The requester allocates and deletes it; the
// worker may read it only until it sets taken.
struct CIOManager::LoadRequest {
    int kind = 0;
    std::shared_ptr<CIOManager> manager;
    std::shared_ptr<IHierarchy> hierarchy;
    std::string path;
    std::shared_ptr<IXMLNode> document;
    bool flag = false;
    std::shared_ptr<CRttiClass> object;
    std::atomic<int> taken{0};
};

struct CIOManager::SaveRequest {
    std::shared_ptr<CIOManager> manager;
    std::shared_ptr<IHierarchy> hierarchy;
    std::shared_ptr<IStreamWriter> writer;
    std::atomic<int> taken{0};
};

CIOManager::CIOManager() : m_state(std::make_unique<State>())
{
    // The gate starts open, so the first request passes at once. A successful wait closes it
    // again, which is why each wait in this class is matched by a Set.
    m_state->gate.Create(false, true);
}

// A running worker holds a shared pointer to the manager, so this cannot run before the job has
// opened the gate.
CIOManager::~CIOManager()
{
    m_state->gate.Close();
    m_state->listeners.clear();
}

std::shared_ptr<CIOManager> CIOManager::GetInstance()
{
    if (auto live = s_instance.lock())
        return live;
    std::shared_ptr<CIOManager> manager(new CIOManager());
    // Only a weak reference is kept, so the callers own the manager. Once the last of them lets
    // go, the next call builds a new one with an empty listener list.
    s_instance = manager;
    return manager;
}

bool CIOManager::LoadXml(const std::shared_ptr<IHierarchy>& hierarchy,
                         const std::shared_ptr<IXMLNode>& document, const std::shared_ptr<CRttiClass>& object)
{
    return RequestLoad(LOAD_XML_UNDER, hierarchy, std::string(), document, nullptr, object);
}

bool CIOManager::LoadFile(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& fileName,
                          const std::shared_ptr<CRttiClass>& object)
{
    return RequestLoad(LOAD_FILE_UNDER, hierarchy, fileName, nullptr, nullptr, object);
}

bool CIOManager::LoadXmlDoc(const std::shared_ptr<IHierarchy>& hierarchy,
                            const std::shared_ptr<IXMLNode>& document, bool clearFirst)
{
    // Passing the address of a parameter is fine here: StartLoad copies the value into the request
    // before it returns.
    return RequestLoad(LOAD_XML_DOCUMENT, hierarchy, std::string(), document, &clearFirst, nullptr);
}

bool CIOManager::Load(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& fileName, bool flag)
{
    return RequestLoad(LOAD_FILE_AS_CONTENT, hierarchy, fileName, nullptr, &flag, nullptr);
}

bool CIOManager::RunLoadHooks(const std::shared_ptr<IHierarchy>& hierarchy)
{
    return RequestLoad(LOAD_RUN_HOOKS, hierarchy, std::string(), nullptr, nullptr, nullptr);
}

bool CIOManager::RequestLoad(int kind, const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                             const std::shared_ptr<IXMLNode>& document, const bool* flag,
                             const std::shared_ptr<CRttiClass>& object)
{
    m_state->gate.Wait();
    // GetInstance supplies the owning pointer that the worker keeps, so the manager outlives the
    // job even if the callers drop it.
    bool started = StartLoad(kind, GetInstance(), hierarchy, path, document, flag, object);
    // A refused request gives the gate back, so it never blocks the requests after it.
    if (!started)
        m_state->gate.Set();
    return started;
}

// Sends OnLoadStarted for 0, OnLoadNotStarted for 1 and OnLoadFinished for anything else. The gate
// is closed during all three, so a listener must not make a request or call WaitUntilIdle from
// them: it would wait for a gate that its own thread has yet to open.
void CIOManager::NotifyListeners(const std::shared_ptr<CIOManager>& self, int which)
{
    for (size_t i = 0; i < m_state->listeners.size(); ++i) {
        // The copy keeps the listener alive through its call, and indexing with a fresh size check
        // tolerates a callback that changes the list.
        std::shared_ptr<IIOListener> listener = m_state->listeners[i];
        if (!listener)
            continue;
        if (which == 0)
            listener->OnLoadStarted(self);
        else if (which == 1)
            listener->OnLoadNotStarted(self);
        else
            listener->OnLoadFinished(self);
    }
}

bool CIOManager::StartLoad(int kind, const std::shared_ptr<CIOManager>& manager,
                           const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                           const std::shared_ptr<IXMLNode>& document, const bool* flag,
                           const std::shared_ptr<CRttiClass>& object)
{
    // Refused before any listener is told, so a null hierarchy produces no notification.
    if (!hierarchy)
        return false;
    auto* request = new LoadRequest();
    request->kind = kind;
    request->manager = manager;
    request->hierarchy = hierarchy;
    request->path = path;
    request->document = document;
    request->flag = flag ? *flag : false;
    request->object = object;
    if (manager)
        NotifyListeners(manager, 0);
    auto target = std::dynamic_pointer_cast<CHierarchy>(hierarchy);
    // Marked before the thread starts, so there is no moment when the worker loads into a
    // hierarchy that still counts as idle.
    if (target)
        target->BeginBackgroundJob();
    // The handle belongs to the previous load, whose job is over because this request holds the
    // gate.
    if (m_state->loader.HasHandle())
        m_state->loader.Close();
    if (!m_state->loader.Start(&CIOManager::LoaderBody, 0, request)) {
        if (target)
            target->EndBackgroundJob();
        // The worker never ran, so the request is still ours to delete. Listeners already had
        // OnLoadStarted and now get OnLoadNotStarted to close the pair.
        delete request;
        if (manager)
            NotifyListeners(manager, 1);
        return false;
    }
    // The spin is short, as the worker only copies the arguments and names its thread before
    // answering. The acquire load pairs with the worker's release store, so the copies are
    // complete before the request is deleted.
    while (request->taken.load(std::memory_order_acquire) == 0) {
    }
    delete request;
    return true;
}

int CIOManager::LoaderBody(void* argument, CThread*)
{
    auto* request = static_cast<LoadRequest*>(argument);
    std::shared_ptr<CIOManager> manager = request->manager;
    std::shared_ptr<IHierarchy> hierarchy = request->hierarchy;
    const int kind = request->kind;
    const std::string path = request->path;
    const bool flag = request->flag;
    std::shared_ptr<IXMLNode> document = request->document;
    std::shared_ptr<CRttiClass> object = request->object;
    NameThread("Loader thread");
    // From here the requester may delete the request at any time, so the code below uses the local
    // copies only.
    request->taken.store(1, std::memory_order_release);

    auto target = std::dynamic_pointer_cast<CHierarchy>(hierarchy);
    // A hierarchy that is not a CHierarchy loads nothing, yet the job still ends normally:
    // listeners are told and the gate opens.
    if (target) {
        auto parent = CastByClassDescriptor<CHierarchyObject>(object);
        switch (kind) {
        case LOAD_FILE_AS_CONTENT:
            target->Load(path, flag);
            break;
        case LOAD_XML_DOCUMENT:
            target->LoadXmlDoc(document, flag);
            break;
        case LOAD_FILE_UNDER:
            target->LoadFile(path, parent);
            break;
        case LOAD_XML_UNDER:
            target->LoadXml(document, parent);
            break;
        case LOAD_RUN_HOOKS:
            target->RunLoadHooks();
            break;
        default:
            break;
        }
        // The busy mark goes before the listeners are called, so OnLoadFinished finds this job's
        // mark already removed.
        target->EndBackgroundJob();
    }
    // The worker lets go of the caller's objects before the gate opens: once the manager is idle, nothing
    // of the job is left to be destroyed on this thread (which may still be running while the process
    // exits).
    target.reset();
    hierarchy.reset();
    document.reset();
    object.reset();
    if (manager) {
        manager->NotifyListeners(manager, 2);
        manager->m_state->gate.Set();
    }
    return 0;
}

// Follows the same gate protocol as RequestLoad but tells no listeners. True means that the saver
// thread took the job, not that the data has been written.
bool CIOManager::Save(const std::shared_ptr<IHierarchy>& hierarchy,
                      const std::shared_ptr<IStreamWriter>& writer)
{
    m_state->gate.Wait();
    bool started = StartSave(GetInstance(), hierarchy, writer);
    if (!started)
        m_state->gate.Set();
    return started;
}

bool CIOManager::StartSave(const std::shared_ptr<CIOManager>& manager,
                           const std::shared_ptr<IHierarchy>& hierarchy,
                           const std::shared_ptr<IStreamWriter>& writer)
{
    // The manager is required here, which lets SaverBody open the gate without testing the
    // pointer.
    if (!manager || !hierarchy || !writer)
        return false;
    auto* request = new SaveRequest();
    request->manager = manager;
    request->hierarchy = hierarchy;
    request->writer = writer;
    auto target = std::dynamic_pointer_cast<CHierarchy>(hierarchy);
    if (target)
        target->BeginBackgroundJob();
    if (m_state->saver.HasHandle())
        m_state->saver.Close();
    if (!m_state->saver.Start(&CIOManager::SaverBody, 0, request)) {
        if (target)
            target->EndBackgroundJob();
        delete request;
        return false;
    }
    while (request->taken.load(std::memory_order_acquire) == 0) {
    }
    delete request;
    return true;
}

int CIOManager::SaverBody(void* argument, CThread*)
{
    auto* request = static_cast<SaveRequest*>(argument);
    std::shared_ptr<CIOManager> manager = request->manager;
    std::shared_ptr<IHierarchy> hierarchy = request->hierarchy;
    std::shared_ptr<IStreamWriter> writer = request->writer;
    NameThread("Saver thread");
    // As in LoaderBody, the request must not be touched after this store.
    request->taken.store(1, std::memory_order_release);
    if (auto target = std::dynamic_pointer_cast<CHierarchy>(hierarchy)) {
        target->SaveBinaryTo(writer);
        target->EndBackgroundJob();
    }
    // As on the loader thread: the hierarchy and the writer are let go of before the gate opens.
    hierarchy.reset();
    writer.reset();
    manager->m_state->gate.Set();
    return 0;
}

bool CIOManager::IsBusy()
{
    // A zero wait only probes the gate, but success closes it, so it is reopened at once. The
    // answer is a snapshot: another thread may start a job right after it.
    if (m_state->gate.Wait(0) == WAIT_RESULT_SIGNALLED) {
        m_state->gate.Set();
        return false;
    }
    return true;
}

void CIOManager::WaitUntilIdle()
{
    // Passes the gate straight on instead of keeping it, so a new job may begin as soon as this
    // returns.
    if (m_state->gate.Wait() == WAIT_RESULT_SIGNALLED)
        m_state->gate.Set();
}

void CIOManager::AddListener(const std::shared_ptr<IIOListener>& listener)
{
    auto& list = m_state->listeners;
    // A listener added twice is still called once per event, and one RemoveListener is enough to
    // take it out.
    if (std::find(list.begin(), list.end(), listener) == list.end())
        list.push_back(listener);
}

void CIOManager::RemoveListener(const std::shared_ptr<IIOListener>& listener)
{
    auto& list = m_state->listeners;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void CIOManager::ClearListeners()
{
    m_state->listeners.clear();
}

std::shared_ptr<IAsyncTask> CIOManager::CreateTask()
{
    return CAsyncTask::Create();
}

bool StartIOJob(std::shared_ptr<IAsyncTask>& task, std::function<void()> work)
{
    IZull* engine = GetEngine();
    std::shared_ptr<CIOManager> io = engine ? engine->GetIOManager() : nullptr;
    // Without an engine or a manager the task comes out empty and the function answers false.
    task = io ? io->CreateTask() : nullptr;
    if (!task)
        return false;
    // The work is moved into the task, so a caller that wants to run it inline after a false
    // result must have kept its own copy.
    task->SetWork(
        [work = std::move(work)](const std::shared_ptr<IAsyncTask>&) {
            NameThisThread("IO job");
            work();
        },
        false);
    if (task->Start(0))
        return true;
    // Clears the caller's pointer, so a task is left in it only when the work was really started.
    task.reset();
    return false;
}

} // namespace Tovik
