// The texture information manager: which texture, image and movie files the project's maps use, which
// exist in the file index, which nobody uses and which are missing; the used-texture dump, the HTML
// texture report, and the "textures" branch of a resources hierarchy kept in line with what it found.
#pragma once

#include "editor/resource_progress.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Tovik {

class CHierarchy;
class CHierarchyObject;
class CProject;
class CProject_Hierarchy;
class CProject_ResourcesRoot;
class IStreamWriter;

struct TextureDescriptor {
    TextureDescriptor(const std::string& name, bool flagged);
    void AddGroup(const std::string& group);
    void AddObject(const std::string& fullName);

    int32_t AtlasCategory = 1;
    bool ExcludeFromAtlas = false;
    bool ForceCommonGroup = false;
    std::vector<std::string> Groups;
    std::string RootFolder;
    std::vector<std::string> Objects;
    uint32_t FileSize = 0;
    std::string GivenName;
    std::string Name;
    bool FlaggedProperty = false;
    bool OnDisk = false;
    bool IsHitmap = false;
    float AtlasDownscaleFactor = 1.0f;
    float SceneDownscaleFactor = 1.0f;

private:
    // The hashes of the names in Groups and in Objects, made once a list is long (a texture shared by
    // every map has many groups and users), for the membership tests of AddGroup and AddObject: a new
    // hash is a new name; only a known one needs a look at the names.
    std::unordered_set<std::size_t> m_groupHashes;
    std::unordered_set<std::size_t> m_objectHashes;
};

using TextureDescriptorPtr = std::shared_ptr<TextureDescriptor>;
using TextureMap = std::map<std::string, TextureDescriptorPtr>;

class ITextureInformationManager {
public:
    virtual ~ITextureInformationManager() = default;
    virtual std::shared_ptr<CHierarchy> LoadResourcesHierarchy(const std::string& fileName) = 0;
    virtual void LoadUsedTextures(const std::string& resourcesFileName) = 0;
    virtual void WriteUsedTextures(const std::shared_ptr<IStreamWriter>& writer) = 0;
    virtual std::shared_ptr<CHierarchy>
    CreateResourcesHierarchy(const std::string& fileName, const std::shared_ptr<CHierarchy>& project) = 0;
    virtual std::shared_ptr<CHierarchy>
    UpdateResourcesHierarchy(const std::shared_ptr<CHierarchy>& resources,
                             const std::shared_ptr<CHierarchy>& project) = 0;
    virtual void AddListener(IResourceInformationListener* listener) = 0;
    virtual void RemoveListener(IResourceInformationListener* listener) = 0;
    virtual void ClearListeners() = 0;
    virtual const std::vector<std::string>& GetErrors() = 0;
    virtual void GetUsedTextures(std::vector<TextureDescriptorPtr>& out) = 0;
    virtual void Reset() = 0;
    virtual int GetTextureState(const std::string& name) = 0;
    virtual TextureDescriptorPtr FindTexture(const std::string& name) = 0;
};

class CTextureInformationManager : public ITextureInformationManager {
public:
    enum EStage { STAGE_FILES = 0, STAGE_HIERARCHIES, STAGE_UNUSED, STAGE_FINALIZE, STAGE_SYNC, STAGE_COUNT };

    CTextureInformationManager();
    ~CTextureInformationManager() override;
    // The process's manager: the living one, or a new one when none lives.
    static std::shared_ptr<CTextureInformationManager> Create();

    std::shared_ptr<CHierarchy> LoadResourcesHierarchy(const std::string& fileName) override;
    void LoadUsedTextures(const std::string& resourcesFileName) override;
    void WriteUsedTextures(const std::shared_ptr<IStreamWriter>& writer) override;
    // Empty when the refreshed hierarchy could not be saved.
    std::shared_ptr<CHierarchy> CreateResourcesHierarchy(const std::string& fileName,
                                                         const std::shared_ptr<CHierarchy>& project) override;
    std::shared_ptr<CHierarchy> UpdateResourcesHierarchy(const std::shared_ptr<CHierarchy>& resources,
                                                         const std::shared_ptr<CHierarchy>& project) override;
    void AddListener(IResourceInformationListener* listener) override { m_progress.AddListener(listener); }
    void RemoveListener(IResourceInformationListener* listener) override
    {
        m_progress.RemoveListener(listener);
    }
    void ClearListeners() override { m_progress.ClearListeners(); }
    const std::vector<std::string>& GetErrors() override { return m_errors; }
    void GetUsedTextures(std::vector<TextureDescriptorPtr>& out) override;
    void Reset() override;
    int GetTextureState(const std::string& name) override;
    TextureDescriptorPtr FindTexture(const std::string& name) override;
    virtual bool Gather(const std::shared_ptr<CHierarchy>& project);
    virtual void SynchronizeTextureResources(const std::shared_ptr<CHierarchyObject>& root);

    void WriteTextureReport();

    // The folder of "texturesDump.html" ("dumps/" by default) and the folder a new resources hierarchy is
    // saved to (empty, the default, for the root folder that holds the startup project).
    void SetReportFolder(const std::string& folder) { m_reportFolder = folder; }
    void SetResourcesFolder(const std::string& folder) { m_resourcesFolder = folder; }

    const TextureMap& GetAllTextures() const { return m_all; }
    const TextureMap& GetUsedTextureMap() const { return m_used; }
    const TextureMap& GetUnusedTextureMap() const { return m_unused; }
    const TextureMap& GetMissingTextureMap() const { return m_missing; }

    // The passes of a gathering.
    void GatherFromFileSystem();
    void GatherFromHierarchies();
    // The pictures the splash screen shows, which the game variables name and no map does.
    void GatherFromSplashScreen();
    void GatherFromProjectNode(const std::shared_ptr<CProject_Hierarchy>& node, const std::string& group);
    void GatherFromHierarchy(const std::shared_ptr<CHierarchy>& hierarchy, const std::string& group);
    void RecordTextureReference(const std::string& group, const std::shared_ptr<CHierarchyObject>& object,
                                const std::string& fileName, bool hitmap, bool flagged);
    TextureDescriptorPtr FindOrCreateTexture(const std::string& name, const std::string& group);
    static std::string GetTopNodeGroupName(const std::shared_ptr<CHierarchyObject>& node);
    static std::string GetNodeGroupName(const std::shared_ptr<CHierarchyObject>& node);
    void FinalizeTextures();

    // The synchronisation steps of the "textures" branch.
    void BuildTextureResources(const std::shared_ptr<CHierarchyObject>& root);
    void SyncTextureResources(const std::shared_ptr<CHierarchyObject>& textures);
    static int GetTextureResourceState(const std::shared_ptr<CHierarchyObject>& node);
    void MoveTextureResource(const std::shared_ptr<CHierarchyObject>& textures, int state,
                             const std::shared_ptr<CHierarchyObject>& node);

    // The overall progress of the stages, 0 to 100.
    float ComputeProgress() const;

private:
    // The object a reference comes from, with its full name made once for all of its references.
    struct SReferrer;

    void SetStage(int stage, float fraction);
    void RecordReference(const std::string& group, SReferrer& referrer, const std::string& fileName,
                         bool hitmap, bool flagged);
    void RecordComposite(const std::string& localGroup, SReferrer& referrer, const std::string& name);
    TextureDescriptor* FindOrCreate(const std::string& name, const std::string& group);
    std::shared_ptr<CHierarchy> RefreshResourcesHierarchy(const std::shared_ptr<CHierarchy>& resources,
                                                          const std::shared_ptr<CHierarchy>& project);

    CResourceProgress m_progress;
    float m_stage[STAGE_COUNT] = {0, 0, 0, 0, 0};
    TextureMap m_all, m_used, m_unused, m_missing;
    std::shared_ptr<CHierarchy> m_projectHierarchy;
    std::shared_ptr<CProject> m_project;
    std::vector<std::shared_ptr<CProject_Hierarchy>> m_visited;
    std::vector<std::string> m_errors;
    std::string m_reportFolder = "dumps/";
    std::string m_resourcesFolder;
};

} // namespace Tovik
