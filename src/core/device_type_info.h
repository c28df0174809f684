// Device types: the built-in table of the target devices the engine can run as (display modes, platform
// type and named settings such as "DPI" or "Dictionaries"), and the scene and platform type names.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// Platform types.
enum EPlatformType : int {
    PLATFORM_NONE = -1,
    PLATFORM_WINDOWS = 0,
    PLATFORM_MACOSX = 1,
    PLATFORM_IOS = 2,
    PLATFORM_ANDROID = 3,
    PLATFORM_METRO = 4,
    PLATFORM_PHONE8 = 5,
};

// Scene types; 8 and above are "Unspecified".
constexpr unsigned int kSceneTypeCount = 9;

struct SDisplayMode {
    int width = 0;
    int height = 0;
    float scale = 1.0f;
};

class IDeviceTypeInfo {
public:
    virtual ~IDeviceTypeInfo() = default;
    virtual int GetId() const = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetDisplayName() const = 0;
    virtual int GetPlatformType() const = 0;
    virtual const std::vector<SDisplayMode>& GetDisplayModes() const = 0;
    // A null key does nothing; a null value stores "". Creates or replaces the entry.
    virtual void SetSetting(const char* key, const char* value) = 0;
    // The value, or null when the key is null or absent.
    virtual const char* GetSetting(const char* key) const = 0;
};

// A new device type with no settings.
std::shared_ptr<IDeviceTypeInfo> CreateDeviceTypeInfo(int id, const std::string& name,
                                                      const std::string& displayName,
                                                      const std::vector<SDisplayMode>& modes,
                                                      int platformType);

// The process-wide list of the 38 built-in device types, built on the first call.
const std::vector<std::shared_ptr<IDeviceTypeInfo>>& GetDeviceTypeList();

// Parses a display-mode text such as "1024x768:1, 1280x768:1"; malformed pieces are skipped.
std::vector<SDisplayMode> ParseDisplayModes(const std::string& text);

// "Windows", "Mac OS X", "iOS", "Android", "Metro", "Phone8"; "UNKNOWN" for anything else.
const char* GetPlatformName(unsigned int type);
// "Location", "HO", "Cutscene", "Minigame", "Diary", "Zoom", "Mainmenu", "Dialog"; "Unspecified" for 8 and
// above.
const std::string& GetSceneTypeName(unsigned int type);

} // namespace Tovik

// The one implementation of the device type interface.
class CDeviceTypeInfo : public Tovik::IDeviceTypeInfo {
public:
    CDeviceTypeInfo(int id, const std::string& name, const std::string& displayName,
                    const std::vector<Tovik::SDisplayMode>& modes, int platformType);

    int GetId() const override { return m_id; }
    const char* GetName() const override { return m_name.c_str(); }
    const char* GetDisplayName() const override { return m_displayName.c_str(); }
    int GetPlatformType() const override { return m_platformType; }
    const std::vector<Tovik::SDisplayMode>& GetDisplayModes() const override { return m_displayModes; }
    void SetSetting(const char* key, const char* value) override;
    const char* GetSetting(const char* key) const override;

private:
    int m_id;
    std::string m_name;
    std::string m_displayName;
    std::vector<Tovik::SDisplayMode> m_displayModes;
    int m_platformType;
    std::map<std::string, std::string> m_settings;
};
