// The built-in device table, parsed from its display-mode and settings texts on first use.
#include "core/device_type_info.h"

#include "core/string_utils.h"

namespace Tovik {

namespace {

// The position is the scene type, and the last name also stands for larger values. SettingsText
// builds setting keys from the first eight names, so changing a spelling here also changes the
// keys under which the factors are found.
const std::string kSceneTypeNames[kSceneTypeCount] = {
    "Location", "HO", "Cutscene", "Minigame", "Diary", "Zoom", "Mainmenu", "Dialog", "Unspecified"};

// Per-scene-type factor lists, one text per scene type 0..7.
const char* const kAtlasOnes[8] = {"1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0"};
// The columns follow kSceneTypeNames: Location, HO, Cutscene, Minigame, Diary, Zoom, Mainmenu,
// Dialog. Here Cutscene and Mainmenu get 0.42, while Diary and Zoom get 0.5.
const char* const kAtlasIPhone[8] = {"0.63", "0.63", "0.42", "0.63", "0.5", "0.5", "0.42", "0.63"};
const char* const kAtlasRetina[8] = {"1.0", "1.0", "0.84", "1.0", "0.84", "1.0", "0.84", "1.0"};
const char* const kAtlasAndroid[8] = {"0.625", "1.0", "0.625", "0.625", "0.625", "0.625", "0.625", "0.625"};
// The factors stay text all the way into the settings, so GetSetting hands back "0.750" with its
// final zero.
const char* const kAtlasAndroidLow[8] = {"0.375", "0.750", "0.375", "0.750",
                                         "0.375", "0.375", "0.375", "0.375"};
const char* const kAtlasKindle[8] = {"0.8", "1.0", "0.8", "1.0", "0.8", "0.8", "0.8", "0.8"};
const char* const kZoomOnes[8] = {"1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0"};
const char* const kZoomPhone[8] = {"2.0", "2.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0"};
const char* const kZoomTablet[8] = {"1.0", "1.8", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0"};
// Only HO, at position 1, differs from 1.0.
const char* const kZoomAndroidPhone[8] = {"1.0", "2.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0"};

// Rows are filled by position, and most columns are plain text pointers, so two swapped values
// would still compile. A new column has to go into the same place in every row.
struct SDeviceRow {
    int id;
    const char* name;
    const char* displayName; // null: the same as the name
    int platform;
    const char* modes;
    const char* drag;
    const char* dictionaries;
    const char* dpi;
    const char* lowResources; // null: no such setting
    const char* const* atlas; // null: no per-scene-type settings
    const char* const* zoom;
};

// The names within a list are parted by commas. A semicolon would end the setting early, because
// ApplySettingsText cuts the whole text at that character.
const char* const kDictDefault = "text.xml";
const char* const kDictMobile = "text.xml,text_ios.xml";
const char* const kDictKindle = "text.xml,text_ios.xml,text_kindle_fire.xml";

// The ids run from 1 without gaps and the list keeps this order, so the device with id n sits at
// index n - 1; iphone, id 3, is at index 2. Display names are not unique: ids 37 and 38 share one,
// so tell devices apart by id or name.
const SDeviceRow kDeviceRows[] = {
    {1, "windows", "Windows", 0, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", kDictDefault, "96.0", nullptr,
     kAtlasOnes, kZoomOnes},
    {2, "macosx", "Mac OS X", 1, "1024x768:1, 1280x768:1", "0:0", kDictDefault, "96.0", nullptr, kAtlasOnes,
     kZoomOnes},
    {3, "iphone", "iPhone", 2, "480x320:1", "-35:-35", kDictMobile, "163.0", "480:320", kAtlasIPhone,
     kZoomPhone},
    {4, "iphone4", "iPhone4", 2, "480x320:2", "-70:-70", kDictMobile, "326.0", nullptr, kAtlasRetina,
     kZoomPhone},
    {5, "iphone4s", "iPhone4s", 2, "480x320:2", "-70:-70", kDictMobile, "326.0", nullptr, kAtlasRetina,
     kZoomPhone},
    {6, "iphone5", "iPhone5", 2, "568x320:2", "-70:-70", kDictMobile, "326.0", nullptr, kAtlasRetina,
     kZoomPhone},
    {7, "ipad", "iPad", 2, "1024x768:1", "-35:-35", kDictMobile, "132.0", "0:0", kAtlasOnes, kZoomTablet},
    {8, "ipad2", "iPad2", 2, "1024x768:1", "-35:-35", kDictMobile, "132.0", "0:0", kAtlasOnes, kZoomTablet},
    {9, "ipad3", "iPad3", 2, "1024x768:2", "-70:-70", kDictMobile, "264.0", "0:0", kAtlasOnes, kZoomTablet},
    {10, "android_smartphone", "Android Smartphone", 3, "800x480:1", "-25:-25", kDictMobile, "233.0",
     "480:320", kAtlasAndroid, kZoomAndroidPhone},
    {11, "android_smartphone_low", "Android Smartphone Low", 3, "480x320:1", "-25:-25", kDictMobile, "181.0",
     "480:320", kAtlasAndroidLow, kZoomAndroidPhone},
    {12, "android_tablet", "Android Tablet", 3, "1280x800:1", "-25:-25", kDictMobile, "149.0", "0:0",
     kAtlasOnes, kZoomTablet},
    {13, "kindle_fire", "Kindle Fire", 3, "1024x580:1", "-70:-70", kDictKindle, "169.0", "0:0", kAtlasKindle,
     kZoomTablet},
    {14, "metro", "Metro", 4, "1024x768:1, 1280x768:1", "-25:-25", "text.xml,text_ios.xml,text_metro.xml",
     "149.0", "0:0", kAtlasOnes, kZoomTablet},
    {15, "Android_ETC_320p_Smartphone", nullptr, 3, "480x320:1", "-25:-25", kDictMobile, "181.0", nullptr,
     nullptr, nullptr},
    {16, "Android_ETC_480p_Smartphone", nullptr, 3, "800x480:1", "-40:-40", kDictMobile, "233.0", nullptr,
     nullptr, nullptr},
    {17, "Android_ETC_720p_Smartphone", nullptr, 3, "1280x720:1", "-70:-70", kDictMobile, "285.0", nullptr,
     nullptr, nullptr},
    {18, "Android_PVR_320p_Smartphone", nullptr, 3, "480x320:1", "-25:-25", kDictMobile, "181.0", nullptr,
     nullptr, nullptr},
    {19, "Android_PVR_480p_Smartphone", nullptr, 3, "800x480:1", "-40:-40", kDictMobile, "233.0", nullptr,
     nullptr, nullptr},
    {20, "Android_PVR_720p_Smartphone", nullptr, 3, "1280x720:1", "-70:-70", kDictMobile, "285.0", nullptr,
     nullptr, nullptr},
    {21, "Android_DDS_320p_Smartphone", nullptr, 3, "480x320:1", "-25:-25", kDictMobile, "181.0", nullptr,
     nullptr, nullptr},
    {22, "Android_DDS_480p_Smartphone", nullptr, 3, "800x480:1", "-40:-40", kDictMobile, "233.0", nullptr,
     nullptr, nullptr},
    {23, "Android_DDS_720p_Smartphone", nullptr, 3, "1280x720:1", "-70:-70", kDictMobile, "285.0", nullptr,
     nullptr, nullptr},
    {24, "Android_ETC_480p_Tablet", nullptr, 3, "800x480:1", "-35:-35", kDictMobile, "169.0", nullptr,
     nullptr, nullptr},
    {25, "Android_ETC_720p_Tablet", nullptr, 3, "1200x800:1", "-35:-35", kDictMobile, "149.0", nullptr,
     nullptr, nullptr},
    {26, "Android_PVR_480p_Tablet", nullptr, 3, "800x480:1", "-35:-35", kDictMobile, "169.0", nullptr,
     nullptr, nullptr},
    {27, "Android_PVR_720p_Tablet", nullptr, 3, "1200x800:1", "-35:-35", kDictMobile, "149.0", nullptr,
     nullptr, nullptr},
    {28, "Android_DDS_480p_Tablet", nullptr, 3, "800x480:1", "-35:-35", kDictMobile, "169.0", nullptr,
     nullptr, nullptr},
    {29, "Android_DDS_720p_Tablet", nullptr, 3, "1200x800:1", "-35:-35", kDictMobile, "149.0", nullptr,
     nullptr, nullptr},
    {30, "kindle_fire_2", "Kindle Fire 2", 3, "1024x580:1", "-70:-70", kDictKindle, "169.0", nullptr, nullptr,
     nullptr},
    {31, "kindle_fire_hd89", "Kindle Fire HD 8,9\"", 3, "1920x1200:1", "-70:-70", kDictKindle, "254.0",
     nullptr, nullptr, nullptr},
    {32, "kindle_fire_hd7", "Kindle Fire HD 7\"", 3, "1280x800:1", "-70:-70", kDictKindle, "216.0", nullptr,
     nullptr, nullptr},
    {33, "Deprecated_Android_Tablet_43", nullptr, 3, "1024x720:1", "-70:-70", kDictKindle, "169.0", nullptr,
     nullptr, nullptr},
    {34, "nook_hd_plus", "NOOK HD+", 3, "1920x1280:1", "-70:-70", kDictDefault, "256.0", nullptr, nullptr,
     nullptr},
    {35, "nook_hd", "NOOK HD", 3, "1440x900:1", "-70:-70", kDictDefault, "243.0", nullptr, nullptr, nullptr},
    {36, "nook_tablet", "NOOK Tablet", 3, "1024x600:1", "-70:-70", kDictDefault, "169.0", nullptr, nullptr,
     nullptr},
    {37, "phone8_480p", "Windows Phone 8", 5, "800x480:1", "-40:-40", kDictDefault, "233.0", nullptr, nullptr,
     nullptr},
    {38, "phone8_720p", "Windows Phone 8", 5, "1280x720:1", "-70:-70", kDictDefault, "332.0", nullptr,
     nullptr, nullptr},
};

// The settings text of a row, in the form "Key = value;Key = value".
std::string SettingsText(const SDeviceRow& row)
{
    // Every row has these three settings. For iphone the text begins "DragOffset =
    // -35:-35;Dictionaries = text.xml,text_ios.xml;DPI = 163.0".
    std::string text =
        std::string("DragOffset = ") + row.drag + ";Dictionaries = " + row.dictionaries + ";DPI = " + row.dpi;
    // A null column leaves the key out, so GetSetting later answers null. That differs from "0:0",
    // which is stored as a value like any other.
    if (row.lowResources)
        text += std::string(";LowResourcesResolution = ") + row.lowResources;
    if (row.atlas) {
        // The bound is the length of the factor lists, not kSceneTypeCount: a ninth step would
        // read past their end. "Unspecified" therefore gets no factor key.
        for (unsigned int scene = 0; scene < 8; ++scene)
            text += ";AtlasDownscaleFactor.SceneType(" + kSceneTypeNames[scene] + ") = " + row.atlas[scene];
    }
    if (row.zoom) {
        // For iphone, scene 1 adds ";MaxZoomFactor.SceneType(HO) = 2.0".
        for (unsigned int scene = 0; scene < 8; ++scene)
            text += ";MaxZoomFactor.SceneType(" + kSceneTypeNames[scene] + ") = " + row.zoom[scene];
    }
    return text;
}

// Takes the text apart into key and value pairs and stores them through SetSetting, so when a key
// occurs twice the later value wins.
void ApplySettingsText(IDeviceTypeInfo& device, const std::string& text)
{
    std::vector<std::string> pieces;
    SplitString(text, ";", pieces, true);
    for (const std::string& piece : pieces) {
        // Without this check an empty piece, as from two semicolons in a row, would be stored
        // under an empty key.
        if (piece.empty())
            continue;
        // Only the first equals sign divides the piece, so a value may itself contain more of
        // them.
        const size_t equals = piece.find('=');
        if (equals == std::string::npos) {
            // A bare name is kept with an empty value, so GetSetting answers "" for it and not
            // null.
            device.SetSetting(piece.c_str(), "");
            continue;
        }
        // The text is written with spaces around the equals sign. "DPI = 96.0" splits into "DPI "
        // and " 96.0", and a lookup of "DPI" would miss the key if the space stayed.
        const std::string key = Trim(piece.substr(0, equals));
        const std::string value = Trim(piece.substr(equals + 1));
        device.SetSetting(key.c_str(), value.c_str());
    }
}

// Turns each row into a device: the modes are parsed first, since the constructor takes them, then
// the settings text is made and read back into the new device.
std::vector<std::shared_ptr<IDeviceTypeInfo>> BuildDeviceTypeList()
{
    std::vector<std::shared_ptr<IDeviceTypeInfo>> list;
    for (const SDeviceRow& row : kDeviceRows) {
        // The name steps in for a null display name because a std::string must not be built from a
        // null pointer.
        auto device = CreateDeviceTypeInfo(row.id, row.name, row.displayName ? row.displayName : row.name,
                                           ParseDisplayModes(row.modes), row.platform);
        ApplySettingsText(*device, SettingsText(row));
        list.push_back(device);
    }
    return list;
}

} // namespace

// Keeps the pieces that pass every check, in their order in the text. If none passes, the result
// is an empty vector and no error is reported.
std::vector<SDisplayMode> ParseDisplayModes(const std::string& text)
{
    std::vector<SDisplayMode> modes;
    std::vector<std::string> pieces;
    SplitString(text, ",", pieces, true);
    for (const std::string& piece : pieces) {
        const size_t x = piece.find('x');
        const size_t colon = piece.find(':');
        // The colon must come after the x. Otherwise the unsigned length colon - x - 1 below would
        // wrap round to a huge number and the height would take in the rest of the piece.
        if (x == std::string::npos || colon == std::string::npos || colon < x)
            continue;
        const std::string width = piece.substr(0, x);
        // In "1280x768:1" the x is at 4 and the colon at 8, so the height is the 8 - 4 - 1 = 3
        // characters from position 5, "768".
        const std::string height = piece.substr(x + 1, colon - x - 1);
        const std::string scale = piece.substr(colon + 1);
        // A new mode for each piece, so numbers read from a piece that then fails cannot leak into
        // the next one.
        SDisplayMode mode;
        if (!ParseInt(width.c_str(), width.size(), mode.width) ||
            !ParseInt(height.c_str(), height.size(), mode.height) ||
            !ParseFloat(scale.c_str(), scale.size(), mode.scale))
            continue;
        // Well-formed numbers can still be unusable: "0x768:1" parses but is dropped here.
        if (mode.width > 0 && mode.height > 0 && mode.scale > 0.0f)
            modes.push_back(mode);
    }
    return modes;
}

// The implementing class lies outside the namespace, yet callers receive it only as the interface,
// with shared ownership.
std::shared_ptr<IDeviceTypeInfo> CreateDeviceTypeInfo(int id, const std::string& name,
                                                      const std::string& displayName,
                                                      const std::vector<SDisplayMode>& modes,
                                                      int platformType)
{
    return std::make_shared<CDeviceTypeInfo>(id, name, displayName, modes, platformType);
}

// The static local is built once, even if several threads make the first call together, and the
// reference stays valid until the program's static objects are destroyed. The list itself is const
// but its devices are not: a SetSetting through an entry is seen by every user of the list, and no
// lock guards it.
const std::vector<std::shared_ptr<IDeviceTypeInfo>>& GetDeviceTypeList()
{
    static const std::vector<std::shared_ptr<IDeviceTypeInfo>> list = BuildDeviceTypeList();
    return list;
}

// The parameter is unsigned, so PLATFORM_NONE, -1, arrives as a very large number and gives
// "UNKNOWN".
const char* GetPlatformName(unsigned int type)
{
    // The order must match EPlatformType, and the bound 6 below must grow along with the list.
    static const char* const names[] = {"Windows", "Mac OS X", "iOS", "Android", "Metro", "Phone8"};
    return type < 6 ? names[type] : "UNKNOWN";
}

const std::string& GetSceneTypeName(unsigned int type)
{
    // Anything past the end is brought back to the last index, so 8 and 12 both give
    // "Unspecified".
    return kSceneTypeNames[type < kSceneTypeCount ? type : kSceneTypeCount - 1];
}

} // namespace Tovik

// Copies the names and modes, so the caller's objects need not outlive the device. The settings
// start out empty.
CDeviceTypeInfo::CDeviceTypeInfo(int id, const std::string& name, const std::string& displayName,
                                 const std::vector<Tovik::SDisplayMode>& modes, int platformType)
    : m_id(id), m_name(name), m_displayName(displayName), m_displayModes(modes), m_platformType(platformType)
{
}

void CDeviceTypeInfo::SetSetting(const char* key, const char* value)
{
    if (!key)
        return;
    // The null check matters because assigning a null pointer to a std::string is undefined.
    m_settings[key] = value ? value : "";
}

// Keys must match exactly, including case. The returned pointer looks into the stored string: it
// holds until the same key is set again or the device is destroyed. Setting other keys does not
// disturb it, since map entries stay in place.
const char* CDeviceTypeInfo::GetSetting(const char* key) const
{
    if (!key)
        return nullptr;
    // A lookup with find adds no entry for an unknown key, which the index operator would do.
    auto it = m_settings.find(key);
    return it != m_settings.end() ? it->second.c_str() : nullptr;
}
