// IIOManager / CIOManager: the background loader and saver. One job at a time runs on a worker thread
// ("Loader thread" or "Saver thread") behind a gate event; also the factory of asynchronous tasks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IAsyncTask;
class IHierarchy;
class IIOManager;
class IStreamWriter;
class IXMLNode;
class CRttiClass;

// Follows load jobs. OnLoadStarted and OnLoadNotStarted run on the requesting thread, OnLoadFinished on
// the loader thread.
class IIOListener {
public:
    virtual ~IIOListener() = default;
    virtual void OnLoadStarted(const std::shared_ptr<IIOManager>& manager) = 0;
    virtual void OnLoadNotStarted(const std::shared_ptr<IIOManager>& manager) = 0;
    virtual void OnLoadProgress(const std::shared_ptr<IIOManager>&) {}
    virtual void OnLoadFinished(const std::shared_ptr<IIOManager>& manager) = 0;
};

// The load kinds, each running one hierarchy operation on the loader thread.
enum ELoadKind : int {
    LOAD_FILE_AS_CONTENT = 0, // CHierarchy::Load (file name, flag)
    LOAD_XML_DOCUMENT = 1,    // CHierarchy::LoadXmlDoc (document, clear first)
    LOAD_FILE_UNDER = 2,      // CHierarchy::LoadFile (file name, object)
    LOAD_XML_UNDER = 3,       // CHierarchy::LoadXml (document, object)
    LOAD_RUN_HOOKS = 4,       // CHierarchy::RunLoadHooks ()
};

class IIOManager {
public:
    virtual ~IIOManager() = default;
    // Requests: each returns once the worker has taken its arguments, not when the job is done. A request
    // made while a job runs blocks until that job has finished.
    virtual bool LoadXml(const std::shared_ptr<IHierarchy>& hierarchy,
                         const std::shared_ptr<IXMLNode>& document,
                         const std::shared_ptr<CRttiClass>& object) = 0;
    virtual bool LoadFile(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& fileName,
                          const std::shared_ptr<CRttiClass>& object) = 0;
    virtual bool LoadXmlDoc(const std::shared_ptr<IHierarchy>& hierarchy,
                            const std::shared_ptr<IXMLNode>& document, bool clearFirst) = 0;
    virtual bool Load(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& fileName,
                      bool flag) = 0;
    virtual bool RunLoadHooks(const std::shared_ptr<IHierarchy>& hierarchy) = 0;
    virtual bool Save(const std::shared_ptr<IHierarchy>& hierarchy,
                      const std::shared_ptr<IStreamWriter>& writer) = 0;
    virtual bool IsBusy() = 0;
    virtual void WaitUntilIdle() = 0;
    virtual void AddListener(const std::shared_ptr<IIOListener>& listener) = 0;
    virtual void RemoveListener(const std::shared_ptr<IIOListener>& listener) = 0;
    virtual void ClearListeners() = 0;
    virtual std::shared_ptr<IAsyncTask> CreateTask() = 0;
};

class CIOManager : public IIOManager {
public:
    // The live manager, or a new one when none is alive. Main thread only.
    static std::shared_ptr<CIOManager> GetInstance();
    ~CIOManager() override;
    CIOManager(const CIOManager&) = delete;
    CIOManager& operator=(const CIOManager&) = delete;

    bool LoadXml(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& document,
                 const std::shared_ptr<CRttiClass>& object) override;
    bool LoadFile(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& fileName,
                  const std::shared_ptr<CRttiClass>& object) override;
    bool LoadXmlDoc(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& document,
                    bool clearFirst) override;
    bool Load(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& fileName, bool flag) override;
    bool RunLoadHooks(const std::shared_ptr<IHierarchy>& hierarchy) override;
    bool Save(const std::shared_ptr<IHierarchy>& hierarchy,
              const std::shared_ptr<IStreamWriter>& writer) override;
    bool IsBusy() override;
    void WaitUntilIdle() override;
    void AddListener(const std::shared_ptr<IIOListener>& listener) override;
    void RemoveListener(const std::shared_ptr<IIOListener>& listener) override;
    void ClearListeners() override;
    std::shared_ptr<IAsyncTask> CreateTask() override;

private:
    CIOManager();
    struct State;
    struct LoadRequest;
    struct SaveRequest;
    bool RequestLoad(int kind, const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                     const std::shared_ptr<IXMLNode>& document, const bool* flag,
                     const std::shared_ptr<CRttiClass>& object);
    bool StartLoad(int kind, const std::shared_ptr<CIOManager>& manager,
                   const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                   const std::shared_ptr<IXMLNode>& document, const bool* flag,
                   const std::shared_ptr<CRttiClass>& object);
    bool StartSave(const std::shared_ptr<CIOManager>& manager, const std::shared_ptr<IHierarchy>& hierarchy,
                   const std::shared_ptr<IStreamWriter>& writer);
    void NotifyListeners(const std::shared_ptr<CIOManager>& self, int which);
    static int LoaderBody(void* argument, class CThread* thread);
    static int SaverBody(void* argument, class CThread* thread);

    std::unique_ptr<State> m_state;
};

// Runs the work on a task of the engine's I/O manager; false when no task could start, so the caller runs it
// inline.
bool StartIOJob(std::shared_ptr<IAsyncTask>& task, std::function<void()> work);

} // namespace Tovik
