// The new resource information manager: a registry of one record per resource name of a project, filled
// by a refresh over the file index and every map of the project, and mirrored in the resources hierarchy
// (a group node per kind, a state node per usage state, a node per record).
#pragma once

#include "core/string_utils.h"
#include "editor/resource_info.h"
#include "editor/resource_progress.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchy;
class CProject;

using ResourceRegistry = std::map<std::string, ResourceInfoPtr, LessNoCaseFn>;

class INewResourceInformationManager {
public:
    virtual ~INewResourceInformationManager() = default;
    virtual void LoadResources() = 0;
    virtual void Refresh(const std::shared_ptr<CProject>& project) = 0;
    virtual std::shared_ptr<CHierarchy> GetResourcesHierarchy() = 0;
    virtual void SaveResources() = 0;
    virtual ResourceInfoPtr FindResource(const std::string& name) = 0;
    virtual ResourceRegistry& GetResources() = 0;
    virtual void AddListener(IResourceInformationListener* listener) = 0;
    virtual void RemoveListener(IResourceInformationListener* listener) = 0;
    virtual void ClearListeners() = 0;
};

class CNewResourceInformationManager : public INewResourceInformationManager {
public:
    CNewResourceInformationManager();
    ~CNewResourceInformationManager() override;

    void LoadResources() override;
    void Refresh(const std::shared_ptr<CProject>& project) override;
    std::shared_ptr<CHierarchy> GetResourcesHierarchy() override;
    void SaveResources() override;
    ResourceInfoPtr FindResource(const std::string& name) override;
    ResourceRegistry& GetResources() override { return m_registry; }
    void AddListener(IResourceInformationListener* listener) override { m_progress.AddListener(listener); }
    void RemoveListener(IResourceInformationListener* listener) override
    {
        m_progress.RemoveListener(listener);
    }
    void ClearListeners() override { m_progress.ClearListeners(); }

    // The folder a new resources file is written to; empty (the default) for the root folder that holds
    // the startup project. Tools point it at their output folder.
    void SetResourcesFolder(const std::string& folder) { m_resourcesFolder = folder; }
    const std::string& GetResourcesFileName() const { return m_resourcesFileName; }
    // True when the last save wrote the resources file.
    bool LastSaveSucceeded() const { return m_lastSaveOk; }

    // The sweeps of a refresh.
    void GatherFromFileSystem();
    void GatherFromHierarchies(const std::shared_ptr<CProject>& project);
    void GatherFromHierarchy(const std::shared_ptr<CProject>& project,
                             const std::shared_ptr<CHierarchyObject>& node,
                             const std::shared_ptr<CHierarchy>& hierarchy);
    void AddResourceReference(const std::string& name, const SResourceUsage& usage);
    void AddFontReferences(const SResourceUsage& usage);
    void SyncResourcesHierarchy();

private:
    void AddReference(const std::string& name, const SResourceUsage& usage,
                      std::vector<const CResourceInfo*>& expanding);
    void SaveTo(const std::string& folder);

    ResourceRegistry m_registry;
    std::shared_ptr<CHierarchy> m_resources;
    std::string m_resourcesFileName;
    std::string m_resourcesFolder;
    CResourceProgress m_progress;
    float m_current = 0.0f;
    int m_entriesDone = 0;
    int m_entriesTotal = 0;
    bool m_lastSaveOk = false;
};

} // namespace Tovik
