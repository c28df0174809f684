// The resource information records: one record per resource of a project (texture, sound, video,
// localised text, font, hit map, image container, lip-sync character and text, extras), with its state,
// where it is used, the settings of its node in the resources hierarchy, and the classification of a
// resource name into a kind by its extension.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchy;
class CHierarchyObject;
class CProject;
class CProject_Hierarchy;
class IProperty;

enum EResourceState : int { RESOURCE_USED = 0, RESOURCE_UNUSED = 1, RESOURCE_MISSING = 2 };

// "used", "unused", "missing"; "Unknown" for any other value.
const char* GetResourceStateName(int state);

// Where a name was met: any handle may be empty; all empty means the name came from the file index.
struct SResourceUsage;

// What the records read of a usage's project node, the same for every name met in the node's map: the
// node's game content type, whether a game content holds it and that content's name and type, and the
// texture usage group it gives.
struct SResourceNodeFacts {
    int contentType = 4;
    bool inContent = false;
    std::string contentName;
    int contentNodeType = 0;
    std::string textureGroup = "common";
};

// The facts of a node (an empty node gives the facts of no node).
SResourceNodeFacts MakeResourceNodeFacts(const std::shared_ptr<CHierarchyObject>& node);

struct SResourceUsage {
    std::shared_ptr<CProject> project;
    std::shared_ptr<CHierarchyObject> node;
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CHierarchyObject> object;
    std::shared_ptr<IProperty> property;
    // A sweep that meets many names in one map fills these once: the facts of the node and the object's
    // full name. When they are empty the records work them out from the node and the object.
    const SResourceNodeFacts* nodeFacts = nullptr;
    const std::string* objectFullName = nullptr;

    bool IsEmpty() const { return !project && !node && !hierarchy && !object && !property; }
};

// What build and check tools receive from a record.
class IResourceBuildContext {
public:
    virtual ~IResourceBuildContext() = default;
    virtual std::string GetOutputFolder() = 0;
    virtual void AddPackFile(std::string target, const std::string& variant, const std::string& path) = 0;
    virtual void AddMessage(const std::string& heading, const std::string& text, int level) = 0;
};

using ResourceBuildContextPtr = std::shared_ptr<IResourceBuildContext>;

class CResourceInfo {
public:
    explicit CResourceInfo(int kind) : m_kind(kind) {}
    virtual ~CResourceInfo() = default;
    CResourceInfo(const CResourceInfo&) = delete;
    CResourceInfo& operator=(const CResourceInfo&) = delete;

    virtual bool Validate(const ResourceBuildContextPtr& context);
    virtual void AddUsage(const SResourceUsage& usage);
    virtual void BindProjectNode(const std::shared_ptr<CHierarchyObject>& node) { m_node = node; }
    virtual void StoreToProjectNode(const std::shared_ptr<CHierarchyObject>&) {}
    virtual const char* GetNodeClassName() const { return "CProject_Resource"; }
    virtual const char* GetGroupName() const { return "others"; }
    virtual const char* GetGroupClassName() const { return "CProject_Resources"; }
    virtual bool GetDependencies(std::vector<std::string>&) { return false; }
    virtual std::string GetRedirectName() const { return std::string(); }
    void ReportMissing(const ResourceBuildContextPtr& context) const;
    virtual void AddToPack(const ResourceBuildContextPtr&, const std::string&, const std::string&) {}

    int GetKind() const { return m_kind; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetPath() const { return m_path; }
    void SetPath(const std::string& path) { m_path = path; }
    bool IsInLanguageRoot() const { return m_inLanguageRoot; }
    void SetInLanguageRoot(bool in) { m_inLanguageRoot = in; }
    const std::vector<std::string>& GetContentNames() const { return m_contentNames; }
    const std::vector<int>& GetContentTypes() const { return m_contentTypes; }
    const std::vector<std::string>& GetUsers() const { return m_users; }
    std::shared_ptr<CHierarchyObject> GetProjectNode() const { return m_node.lock(); }

    // Places the record's node in the resources tree below root: group, state node, own node.
    void SyncProjectNode(const std::shared_ptr<CHierarchy>& hierarchy,
                         const std::shared_ptr<CHierarchyObject>& root);

protected:
    // The file path the file system gives for the name; empty when it has none.
    std::string IndexedPath() const;

    int m_kind;
    int m_state = RESOURCE_UNUSED;
    std::string m_name;
    std::string m_path;
    bool m_inLanguageRoot = false;
    std::vector<std::string> m_contentNames;
    std::vector<int> m_contentTypes;
    std::vector<std::string> m_users;
    std::weak_ptr<CHierarchyObject> m_node;
};

using ResourceInfoPtr = std::shared_ptr<CResourceInfo>;

class CTextureResourceInfo : public CResourceInfo {
public:
    CTextureResourceInfo() : CResourceInfo(0) {}
    bool Validate(const ResourceBuildContextPtr& context) override;
    void AddUsage(const SResourceUsage& usage) override;
    void BindProjectNode(const std::shared_ptr<CHierarchyObject>& node) override;
    void StoreToProjectNode(const std::shared_ptr<CHierarchyObject>& node) override;
    const char* GetNodeClassName() const override { return "CProject_TextureResource"; }
    const char* GetGroupName() const override { return "textures"; }
    const char* GetGroupClassName() const override { return "CProject_TextureResources"; }
    void AddToPack(const ResourceBuildContextPtr& context, const std::string& target,
                   const std::string& variant) override;

    int m_atlasCategory = 0;
    bool m_excludeFromAtlas = false;
    bool m_forceCommonGroup = false;
    float m_scale = 1.0f;
    bool m_sharpenIfScaled = true;
    int m_width = 100;
    int m_height = 100;
    float m_density = 100.0f;
    std::vector<std::string> m_groups;
    std::vector<int> m_sceneTypes;
    bool m_usedPlain = false;
    bool m_usedMarked = false;
    bool m_usedByCursor = false;
};

class CSoundResourceInfo : public CResourceInfo {
public:
    CSoundResourceInfo() : CResourceInfo(1) {}
    void AddUsage(const SResourceUsage& usage) override;
    void StoreToProjectNode(const std::shared_ptr<CHierarchyObject>& node) override;
    const char* GetNodeClassName() const override { return "CProject_SoundResource"; }
    const char* GetGroupName() const override { return "sounds"; }
    bool GetDependencies(std::vector<std::string>& out) override;

    int m_category = 0;
};

class CVideoResourceInfo : public CResourceInfo {
public:
    CVideoResourceInfo() : CResourceInfo(2) {}
    void BindProjectNode(const std::shared_ptr<CHierarchyObject>& node) override;
    const char* GetNodeClassName() const override { return "CProject_VideoResource"; }
    const char* GetGroupName() const override { return "videos"; }
    std::string GetRedirectName() const override;

    bool m_forceSourceFormat = false;
    float m_sizeScale = 1.0f;
    float m_bitrateScale = 1.0f;
};

class CLocalizedTextResourceInfo : public CResourceInfo {
public:
    CLocalizedTextResourceInfo() : CResourceInfo(3) {}
    const char* GetGroupName() const override { return "texts"; }
    bool GetDependencies(std::vector<std::string>& out) override;
    std::string GetRedirectName() const override;
};

class CFontResourceInfo : public CResourceInfo {
public:
    CFontResourceInfo() : CResourceInfo(4) {}
    bool Validate(const ResourceBuildContextPtr& context) override;
    const char* GetNodeClassName() const override { return "CProject_FontResource"; }
    const char* GetGroupName() const override { return "fonts"; }
    void AddText(const std::string& text) { m_texts.insert(text); }
    const std::set<std::string>& GetTexts() const { return m_texts; }

private:
    std::set<std::string> m_texts;
};

class CHitmapResourceInfo : public CResourceInfo {
public:
    CHitmapResourceInfo() : CResourceInfo(5) {}
    const char* GetGroupName() const override { return "hitmaps"; }
    void AddToPack(const ResourceBuildContextPtr& context, const std::string& target,
                   const std::string& variant) override;
};

class CImageContainerResourceInfo : public CResourceInfo {
public:
    CImageContainerResourceInfo() : CResourceInfo(6) {}
    const char* GetGroupName() const override { return "containers"; }
    bool GetDependencies(std::vector<std::string>& out) override;
    std::string GetRedirectName() const override;
    void AddToPack(const ResourceBuildContextPtr& context, const std::string& target,
                   const std::string& variant) override;
};

class CLipCharacterResourceInfo : public CResourceInfo {
public:
    CLipCharacterResourceInfo() : CResourceInfo(7) {}
    const char* GetGroupName() const override { return "lipsync characters"; }
    void AddToPack(const ResourceBuildContextPtr& context, const std::string& target,
                   const std::string& variant) override;
};

class CLipTextResourceInfo : public CResourceInfo {
public:
    CLipTextResourceInfo() : CResourceInfo(8) {}
    void AddUsage(const SResourceUsage& usage) override;
    const char* GetGroupName() const override { return "lipsync texts"; }
    void AddToPack(const ResourceBuildContextPtr& context, const std::string& target,
                   const std::string& variant) override;

    std::string m_characterFile;
};

class CExtrasResourceInfo : public CResourceInfo {
public:
    CExtrasResourceInfo() : CResourceInfo(9) {}
    const char* GetGroupName() const override { return "exrtas"; }
    void AddToPack(const ResourceBuildContextPtr& context, const std::string& target,
                   const std::string& variant) override;
};

// The kind a name stands for (0 to 9 but never 4, fonts being named by objects), or -1 for none: tried by
// its lower-cased extension, and for a localisation key by the property that holds it.
int ClassifyResourceName(const std::string& name, const std::shared_ptr<CHierarchyObject>& object,
                         const std::shared_ptr<IProperty>& property);
// A new record of a kind; empty for -1 or an unknown kind.
ResourceInfoPtr CreateResourceInfo(int kind);

} // namespace Tovik
