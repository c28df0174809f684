// Resource name resolution: the data files a resource name stands for, the video a movie description
// (".tovikmovie") picks for the current device or quality, the atlas switch, the resource handler table,
// the porting manager made on first use, and small helpers of the resource reports.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CPortingManager;
class IConfig;
class IDeviceTypeInfo;
class IFileSystem;
class ILoadInfo;

// What resource name resolution asks of the engine; the engine core fills it from its managers. A hook
// left empty stands for a manager that does not exist.
struct SResourceNameServices {
    std::shared_ptr<IFileSystem> fileSystem;
    std::shared_ptr<ILoadInfo> loadInfo;
    std::shared_ptr<IConfig> config;
    // The engine's device; when unset, the one set with SetEngineDevice.
    std::function<std::shared_ptr<IDeviceTypeInfo>()> device;
    // Parses an animated image and appends its frame source names in frame order.
    std::function<bool(const std::string& name, std::vector<std::string>& frames)> imageFrames;
    // The effect cache: finds (loading when absent) a particle effect and appends its emitters' texture
    // names in order.
    std::function<bool(const std::string& name, std::vector<std::string>& textures)> effectTextures;
    // The sound manager: appends the sample file names of a sound script.
    std::function<void(const std::string& name, std::vector<std::string>& files)> soundFiles;
};

// The selection of ResolveMovieSource that picks overrides by device; other values pick by quality.
constexpr int kMovieSelectByDevice = 6;

class CResourceNames {
public:
    explicit CResourceNames(SResourceNameServices services = {});
    void SetServices(SResourceNameServices services) { m_services = std::move(services); }

    // Appends the data files of an animated image, a particle effect, a movie description or a movie file.
    bool GetResourceFiles(const std::string& name, std::vector<std::string>& list);
    // The video to play for a movie name; out is changed only on success (and in the video-extension
    // case, where it holds the name tried).
    bool ResolveMovieSource(const std::string& name, std::string& out, int selection);
    bool GetSoundFiles(const std::string& name, std::vector<std::string>& list);
    // The "UseAtlas" setting; stored as false when missing.
    bool UseAtlas();
    std::shared_ptr<CPortingManager> GetPortingManager();

private:
    SResourceNameServices m_services;
    std::shared_ptr<CPortingManager> m_portingManager;
};

// Resource handlers by name (byte-wise order); the table does not own them. An empty name or a null
// handler is ignored; a later handler of a name replaces the earlier one.
void RegisterResourceHandler(const std::string& name, void* handler);
// The table, or null before the first registration.
const std::map<std::string, void*>* GetResourceHandlers();

// The atlas category number of a texture quality index: 1..4 for 0..3, else 1.
int GetAtlasCategoryIndex(unsigned int index);

// Replaces every byte of text that is one of characters by the replacement; inserted replacements are not
// searched again.
void ReplaceAnyOf(std::string& text, const std::string& characters, const std::string& replacement);

} // namespace Tovik
