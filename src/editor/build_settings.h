// The build settings tree: how the game is packaged per target platform. Resource-set groups hold resource
// sets (devices, atlas formats, fonts, texts, sound and video encodings), builds name their platform and
// their group, and a few plain nodes carry deployment and location data. Every class is a reflected
// hierarchy object saved with the build file.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <string>
#include <utility>
#include <vector>

namespace Tovik {

using ChildKindList = std::vector<std::pair<std::string, std::string>>;

// The base of the tree: the kinds of child a node offers, three yes/no queries and the platform defaults.
class CBuildSettings : public CHierarchyObject {
    TOVIK_CLASS(CBuildSettings, CHierarchyObject)
public:
    CBuildSettings();
    ~CBuildSettings() override;

    // Appends (class name, label) pairs; never clears the list.
    virtual void GetChildKinds(ChildKindList& kinds) const;
    virtual bool CanHoldChildren() const { return false; }
    virtual bool CanBeRenamed() const { return false; }
    virtual bool CanBeDeleted() const { return false; }
    virtual void ApplyPlatformDefaults() {}
};

class CBuildSettings_Root : public CHierarchyRoot {
    TOVIK_CLASS(CBuildSettings_Root, CHierarchyRoot)
public:
    CBuildSettings_Root();
    ~CBuildSettings_Root() override;
};

class CBuildSettings_ResSetDefinitions : public CBuildSettings {
    TOVIK_CLASS(CBuildSettings_ResSetDefinitions, CBuildSettings)
public:
    CBuildSettings_ResSetDefinitions();
    ~CBuildSettings_ResSetDefinitions() override;
    void GetChildKinds(ChildKindList& kinds) const override;
};

// One group of resource sets for one target platform.
class CBuildSettings_ResSetGroup : public CBuildSettings {
    TOVIK_CLASS(CBuildSettings_ResSetGroup, CBuildSettings)
public:
    CBuildSettings_ResSetGroup();
    ~CBuildSettings_ResSetGroup() override;
    void GetChildKinds(ChildKindList& kinds) const override;
    bool CanHoldChildren() const override { return true; }
    bool CanBeRenamed() const override { return true; }
    bool CanBeDeleted() const override { return true; }

    int GetTargetPlatform() const { return m_targetPlatform; }
    // Stores the platform without announcing a change.
    void SetTargetPlatform(int platform) { m_targetPlatform = platform; }

    int m_targetPlatform = 0;
};

class CBuildSettings_BuildDefinitions : public CBuildSettings {
    TOVIK_CLASS(CBuildSettings_BuildDefinitions, CBuildSettings)
public:
    CBuildSettings_BuildDefinitions();
    ~CBuildSettings_BuildDefinitions() override;
    void GetChildKinds(ChildKindList& kinds) const override;

    std::vector<std::string> m_multivalueGroups;
};

// ---- resource sets --------------------------------------------------------------------------------------

struct SAtlasSettings {
    int containerFormat = 0;
    int textureFormat = 0;
    int maxSize = 1024;
    int frameSize = 1;
    bool dithering = false;
    bool squareOnly = false;
};

struct SSceneZoomSettings {
    float texturesDpiFactor = 1.0f;
    float maxZoomFactor = 1.0f;
};

struct SSoundSettings {
    int containerType = 0;
    int codec = 0;
    int sampleRate = 5;
    bool mono = false;
    int bitRate = 0;

    bool operator==(const SSoundSettings& other) const
    {
        return containerType == other.containerType && codec == other.codec &&
               sampleRate == other.sampleRate && mono == other.mono && bitRate == other.bitRate;
    }
};

struct SSoundPreset {
    std::string name;
    SSoundSettings settings;
};

struct SVideoSettings {
    bool sourceFormat = false;
    int container = 0;
    int codec = 0;
    int referenceBitrate = 4000;
    int minBitrate = 1000;
    float scaleFromOriginal = 1.0f;
};

class CBuildSettings_ResourcesSetBase : public CBuildSettings {
    TOVIK_CLASS(CBuildSettings_ResourcesSetBase, CBuildSettings)
public:
    CBuildSettings_ResourcesSetBase();
    ~CBuildSettings_ResourcesSetBase() override;
    void ApplyPlatformDefaults() override;

    // The parent group's target platform; 0 when the parent is no group.
    int GetTargetPlatform() const;
    std::vector<std::string>& GetSupportedDevices() { return m_supportedDevices; }
    // Replaces out with "Multivalue Groups" and answers "Use custom multivalue groups".
    bool GetMultivalueGroups(std::vector<std::string>& out) const;

    std::vector<std::string> m_supportedDevices;
    bool m_useCustomMultivalueGroups = false;
    std::vector<std::string> m_multivalueGroups;
};

class CBuildSettings_Textures : public CBuildSettings_ResourcesSetBase {
    TOVIK_CLASS(CBuildSettings_Textures, CBuildSettings_ResourcesSetBase)
public:
    static constexpr int kQualityCount = 4;
    static constexpr int kSceneTypeCount = 9;

    CBuildSettings_Textures();
    ~CBuildSettings_Textures() override;
    void ApplyPlatformDefaults() override;

    // The "Max Zoom Factor" of scene types 0 to 8; 1 for any other.
    float GetMaxZoomFactor(unsigned sceneType) const;

    float m_defaultDpi = 100.0f;
    SAtlasSettings m_atlas[kQualityCount];
    bool m_useTovikTextureFormat = false;
    SSceneZoomSettings m_sceneZoom[kSceneTypeCount];
};

class CBuildSettings_Fonts : public CBuildSettings_Textures {
    TOVIK_CLASS(CBuildSettings_Fonts, CBuildSettings_Textures)
public:
    CBuildSettings_Fonts();
    ~CBuildSettings_Fonts() override;
    void ApplyPlatformDefaults() override;
    const std::string& GetFontsDefinitionsFile() const { return m_fontsDefinitionsFile; }

    std::string m_fontsDefinitionsFile;
    float m_defaultGenSizeFactor = 1.0f;
    bool m_fontUseTovikTextureFormat = true;
};

class CBuildSettings_Texts : public CBuildSettings_Fonts {
    TOVIK_CLASS(CBuildSettings_Texts, CBuildSettings_Fonts)
public:
    CBuildSettings_Texts();
    ~CBuildSettings_Texts() override;
    void ApplyPlatformDefaults() override;
    std::vector<std::string>& GetTextFiles() { return m_textFiles; }

    std::vector<std::string> m_textFiles;
};

class CBuildSettings_Sounds : public CBuildSettings_Texts {
    TOVIK_CLASS(CBuildSettings_Sounds, CBuildSettings_Texts)
public:
    static constexpr int kKindCount = 3;
    static constexpr int kPresetCount = 9;

    CBuildSettings_Sounds();
    ~CBuildSettings_Sounds() override;
    void ApplyPlatformDefaults() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // Index of the first preset named exactly so; -1 when none.
    static int FindPreset(const std::string& name);
    // The preset's settings; the fallback settings outside 0 to 8.
    static SSoundSettings GetPreset(int index);
    static const std::vector<SSoundPreset>& GetPresetTable();
    // Writes "Preset" and the five settings of kind 0 "Sound", 1 "VoiceOver" or 2 "Music" through the
    // object's properties; any other kind writes nothing.
    void SetPreset(int kind, int index);
    void ApplyPreset(int kind, const std::string& name);

    int m_presets[kKindCount] = {0, 0, 0};
    SSoundSettings m_sound[kKindCount];
};

class CBuildSettings_Videos : public CBuildSettings_Sounds {
    TOVIK_CLASS(CBuildSettings_Videos, CBuildSettings_Sounds)
public:
    CBuildSettings_Videos();
    ~CBuildSettings_Videos() override;
    void ApplyPlatformDefaults() override;
    SVideoSettings& GetVideoSettings() { return m_video; }

    SVideoSettings m_video;
};

class CBuildSettings_ResourcesSet : public CBuildSettings_Videos {
    TOVIK_CLASS(CBuildSettings_ResourcesSet, CBuildSettings_Videos)
public:
    CBuildSettings_ResourcesSet();
    ~CBuildSettings_ResourcesSet() override;
    bool CanBeRenamed() const override { return true; }
    bool CanBeDeleted() const override { return true; }
};

// ---- builds, parameters, deployment ---------------------------------------------------------------------

class CBuildSettings_Parameters : public CBuildSettings {
    TOVIK_CLASS(CBuildSettings_Parameters, CBuildSettings)
public:
    CBuildSettings_Parameters();
    ~CBuildSettings_Parameters() override;

    bool m_ce = true;
    bool m_finalQuality = true;
    std::string m_languages = "all";
    std::string m_publisher = "VT";
    std::string m_packagesSavePath = "tovikbuild/packs/";
    bool m_enableBuildCache = false;
};

class CBuildSettings_ResourcesSet;

class CBuildSettings_Build : public CBuildSettings_Parameters {
    TOVIK_CLASS(CBuildSettings_Build, CBuildSettings_Parameters)
public:
    CBuildSettings_Build();
    ~CBuildSettings_Build() override;
    bool CanBeRenamed() const override { return true; }
    bool CanBeDeleted() const override { return true; }
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    int GetPlatform() const { return m_platform; }
    void SetPlatform(int platform) { m_platform = platform; }
    const std::vector<std::string>& GetMultivalueGroups() const { return m_multivalueGroups; }
    void SetMultivalueGroups(const std::vector<std::string>& groups) { m_multivalueGroups = groups; }
    void SetResourcesSetsGroup(const std::shared_ptr<CBuildSettings_ResSetGroup>& group);
    std::shared_ptr<CBuildSettings_ResSetGroup> GetResourcesSetsGroup() const;

    // Resource sets anywhere in the group's subtree.
    unsigned GetResourcesSetCount() const;
    // The group's direct child at index, when it is a resource set.
    std::shared_ptr<CBuildSettings_ResourcesSet> GetResourcesSet(unsigned index) const;
    // The group's direct child of that name; "default" is made with the platform defaults when missing.
    std::shared_ptr<CBuildSettings_ResourcesSet> GetResourcesSet(const std::string& name) const;

    int m_platform = 0;
    std::vector<std::string> m_multivalueGroups;
    // Resolving the reference caches the target, also in the const accessors.
    mutable reference_ptr<CBuildSettings_ResSetGroup> m_resourcesSetsGroup;
};

class CBuildSettings_Deployment : public CBuildSettings {
    TOVIK_CLASS(CBuildSettings_Deployment, CBuildSettings)
public:
    CBuildSettings_Deployment();
    ~CBuildSettings_Deployment() override;

    std::vector<std::string> m_filesToCopy;
    std::string m_nantFile;
    std::vector<std::string> m_nantTargets;
};

class CBuildSettings_ResourcesLocation : public CBuildSettings {
    TOVIK_CLASS(CBuildSettings_ResourcesLocation, CBuildSettings)
public:
    CBuildSettings_ResourcesLocation();
    ~CBuildSettings_ResourcesLocation() override;

    std::string m_path;
};

// Touches the sixteen classes of the tree.
void RegisterBuildSettingsClasses();

} // namespace Tovik
