// The node classes of the editor's resource hierarchy: the root, the groups that sort the entries, and one
// item node per resource file with the settings a designer may change for that file (atlas placement and
// downscaling of a texture, conversion scales of a movie, the category of a sound).
#pragma once

#include "hierarchy/hierarchy_object.h"

namespace Tovik {

class CProject_ResourcesRoot : public CHierarchyRoot {
    TOVIK_CLASS(CProject_ResourcesRoot, CHierarchyRoot)
public:
    CProject_ResourcesRoot();
    ~CProject_ResourcesRoot() override;
};

class CProject_Resources : public CHierarchyObject {
    TOVIK_CLASS(CProject_Resources, CHierarchyObject)
public:
    CProject_Resources();
    ~CProject_Resources() override;
};

class CProject_TextureResources : public CProject_Resources {
    TOVIK_CLASS(CProject_TextureResources, CProject_Resources)
public:
    CProject_TextureResources();
    ~CProject_TextureResources() override;
};

class CProject_TextureResourcesUsed : public CProject_Resources {
    TOVIK_CLASS(CProject_TextureResourcesUsed, CProject_Resources)
public:
    CProject_TextureResourcesUsed();
    ~CProject_TextureResourcesUsed() override;
};

class CProject_TextureResourcesUnused : public CProject_Resources {
    TOVIK_CLASS(CProject_TextureResourcesUnused, CProject_Resources)
public:
    CProject_TextureResourcesUnused();
    ~CProject_TextureResourcesUnused() override;
};

// One resource file of a kind without settings (hit maps, other files); the object name names the file.
class CProject_Resource : public CHierarchyObject {
    TOVIK_CLASS(CProject_Resource, CHierarchyObject)
public:
    CProject_Resource();
    ~CProject_Resource() override;
};

class CProject_FontResource : public CProject_Resource {
    TOVIK_CLASS(CProject_FontResource, CProject_Resource)
public:
    CProject_FontResource();
    ~CProject_FontResource() override;
};

class CProject_SoundResource : public CProject_Resource {
    TOVIK_CLASS(CProject_SoundResource, CProject_Resource)
public:
    CProject_SoundResource();
    ~CProject_SoundResource() override;
    void SetSoundCategory(int category) { m_soundCategory = category; }

    int m_soundCategory = 0;
};

// A movie: "Force source format" keeps the source as it is, which means both scales are 1.
class CProject_VideoResource : public CProject_Resource {
    TOVIK_CLASS(CProject_VideoResource, CProject_Resource)
public:
    static constexpr float kMinScale = 0.05f;
    static constexpr float kMaxScale = 3.0f;

    CProject_VideoResource();
    ~CProject_VideoResource() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    bool IsForceSourceFormat() const { return m_forceSourceFormat; }
    // The stored scales clamped to [0.05, 3]; the fields keep what was stored.
    float GetSizeScale() const;
    float GetBitrateScale() const;

    bool m_forceSourceFormat = false;
    float m_sizeScale = 1.0f;
    float m_bitrateScale = 1.0f;
};

// A texture. A texture shrunk by 2, 4 or 8 in its atlas is never sharpened.
class CProject_TextureResource : public CProject_Resource {
    TOVIK_CLASS(CProject_TextureResource, CProject_Resource)
public:
    CProject_TextureResource();
    ~CProject_TextureResource() override;
    void PostLoad() override;

    bool IsExcludedFromAtlas() const { return m_excludeFromAtlas; }
    bool IsForceCommonGroup() const { return m_forceCommonGroup; }
    bool IsSharpenIfScaled() const { return m_sharpenIfScaled; }
    // The divisor of "Atlas downscale factor": 1, 2, 4, 8, 1/2, 1/4, 1/8 by index; 1 for any other index.
    float GetDownscaleFactor() const;
    int GetAtlasCategoryIndex() const { return m_atlasCategory + 1; }
    // The names of the seven downscale indexes, in index order.
    static const char* const kDownscaleNames[7];

    bool m_excludeFromAtlas = false;
    bool m_forceCommonGroup = false;
    int m_atlasDownscaleFactor = 0;
    bool m_sharpenIfScaled = true;
    int m_atlasCategory = 0;

private:
    void ApplySharpenRule();
};

} // namespace Tovik
