// Tests of the device table and the porting manager: table rows, name lookups, dictionaries, drag offset and
// screen density.
#include "core/porting_manager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tovik;

namespace {

// Makes a device the engine's current one for a block, then puts the earlier one back. The engine
// device is global state, so without this a test would hand its device on to the tests after it.
struct DeviceScope {
    // This initialiser runs before the constructor body, so it reads the old device before
    // SetEngineDevice replaces it.
    DeviceTypePtr saved = GetEngineDevice();
    explicit DeviceScope(const DeviceTypePtr& device) { SetEngineDevice(device); }
    ~DeviceScope() { SetEngineDevice(saved); }
};

// Turns a missing setting into the text "<null>", since building a std::string from a null pointer
// is undefined. It also tells a missing key from one stored with an empty value.
std::string Setting(const DeviceTypePtr& device, const char* key)
{
    const char* value = device->GetSetting(key);
    return value ? value : "<null>";
}

} // namespace

TEST(DeviceTable, Rows)
{
    const auto& list = GetDeviceTypeList();
    // Fatal on a mismatch, because the fixed indexes below could otherwise reach past the end of
    // the list.
    ASSERT_EQ(list.size(), 38u);
    // Ids run from 1 without gaps in list order, so id n sits at index n - 1, and id 38 at index
    // 37.
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->GetId(), static_cast<int>(i + 1));

    struct Row {
        int id;
        const char* name;
        const char* display;
        int platform;
        size_t modes;
        const char* drag;
        const char* dpi;
        const char* lowResources;
    };
    const Row rows[] = {
        {1, "windows", "Windows", 0, 3, "0:0", "96.0", "<null>"},
        {3, "iphone", "iPhone", 2, 1, "-35:-35", "163.0", "480:320"},
        {7, "ipad", "iPad", 2, 1, "-35:-35", "132.0", "0:0"},
        {14, "metro", "Metro", 4, 2, "-25:-25", "149.0", "0:0"},
        {15, "Android_ETC_320p_Smartphone", "Android_ETC_320p_Smartphone", 3, 1, "-25:-25", "181.0",
         "<null>"},
        {31, "kindle_fire_hd89", "Kindle Fire HD 8,9\"", 3, 1, "-70:-70", "254.0", "<null>"},
        {32, "kindle_fire_hd7", "Kindle Fire HD 7\"", 3, 1, "-70:-70", "216.0", "<null>"},
        {38, "phone8_720p", "Windows Phone 8", 5, 1, "-70:-70", "332.0", "<null>"},
    };
    for (const Row& row : rows) {
        const auto& device = list[static_cast<size_t>(row.id - 1)];
        EXPECT_STREQ(device->GetName(), row.name);
        EXPECT_STREQ(device->GetDisplayName(), row.display);
        EXPECT_EQ(device->GetPlatformType(), row.platform);
        EXPECT_EQ(device->GetDisplayModes().size(), row.modes) << row.name;
        EXPECT_EQ(Setting(device, "DragOffset"), row.drag);
        EXPECT_EQ(Setting(device, "DPI"), row.dpi);
        EXPECT_EQ(Setting(device, "LowResourcesResolution"), row.lowResources);
    }
    const auto& windows = list[0]->GetDisplayModes();
    EXPECT_EQ(windows[2].width, 1366);
    EXPECT_EQ(windows[2].height, 768);
    EXPECT_EQ(windows[2].scale, 1.0f);
    EXPECT_EQ(list[3]->GetDisplayModes()[0].scale, 2.0f);

    // Settings are compared as text, so "0.750" must keep its last zero. Indexes are again id - 1:
    // list[2] is iphone, list[6] is ipad.
    EXPECT_EQ(Setting(list[2], "AtlasDownscaleFactor.SceneType(Cutscene)"), "0.42");
    EXPECT_EQ(Setting(list[10], "AtlasDownscaleFactor.SceneType(Minigame)"), "0.750");
    EXPECT_EQ(Setting(list[6], "MaxZoomFactor.SceneType(HO)"), "1.8");
    EXPECT_EQ(Setting(list[9], "MaxZoomFactor.SceneType(HO)"), "2.0");
    EXPECT_EQ(Setting(list[14], "MaxZoomFactor.SceneType(HO)"), "<null>");
}

TEST(DeviceTable, DisplayModeParsing)
{
    // Two of the six entries survive, the first and the last. A missing height, a zero scale, a
    // missing scale and a word without numbers each drop their own entry without ending the parse.
    const auto modes = ParseDisplayModes("800x600:1, 640x:1, 1024x768:0, 100x100, junk, 320x240:1.5");
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].width, 800);
    EXPECT_EQ(modes[1].scale, 1.5f);
}

TEST(DeviceTable, Settings)
{
    auto device = CreateDeviceTypeInfo(99, "test", "Test", {}, 0);
    // A null key is ignored, while a null value is stored as an empty string, so the key then
    // exists. A later value for the same key replaces it.
    device->SetSetting(nullptr, "x");
    device->SetSetting("key", nullptr);
    EXPECT_STREQ(device->GetSetting("key"), "");
    device->SetSetting("key", "value");
    EXPECT_STREQ(device->GetSetting("key"), "value");
    EXPECT_EQ(device->GetSetting("KEY"), nullptr);
    EXPECT_EQ(device->GetSetting(nullptr), nullptr);
}

TEST(DeviceNames, PlatformAndSceneTypes)
{
    EXPECT_STREQ(GetPlatformName(0), "Windows");
    EXPECT_STREQ(GetPlatformName(5), "Phone8");
    EXPECT_STREQ(GetPlatformName(6), "UNKNOWN");
    // The cast turns -1, which GetEnginePlatformType gives when no device is set, into the largest
    // unsigned value, so it counts as an unknown platform.
    EXPECT_STREQ(GetPlatformName(static_cast<unsigned>(-1)), "UNKNOWN");
    EXPECT_EQ(GetSceneTypeName(1), "HO");
    EXPECT_EQ(GetSceneTypeName(7), "Dialog");
    EXPECT_EQ(GetSceneTypeName(12), "Unspecified");
}

TEST(PortingManager, Lookups)
{
    CPortingManager manager;
    // The lookup compares the internal name, respecting case; "Windows" is the display name of
    // device 1.
    EXPECT_EQ(manager.GetDeviceTypeByName("Windows"), nullptr);
    EXPECT_EQ(manager.GetDeviceTypeByName(nullptr), nullptr);
    auto windows = manager.GetDeviceTypeByName("windows");
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->GetId(), 1);
    EXPECT_EQ(manager.GetDeviceTypeById(13)->GetName(), std::string("kindle_fire"));
    EXPECT_EQ(manager.GetDeviceTypeById(0), nullptr);
    EXPECT_EQ(manager.GetDeviceTypes().size(), 38u);
    EXPECT_TRUE(manager.AdjustScenesOnLoad());
}

TEST(PortingManager, PlatformQuestions)
{
    CPortingManager manager;
    {
        DeviceScope none(nullptr);
        EXPECT_EQ(GetEnginePlatformType(), -1);
        EXPECT_FALSE(IsDesktopPlatform());
        EXPECT_FALSE(IsMobilePlatform());
    }
    {
        DeviceScope windows(manager.GetDeviceTypeByName("windows"));
        EXPECT_TRUE(IsDesktopPlatform());
        EXPECT_TRUE(IsPlatform(0));
        EXPECT_FALSE(IsMobilePlatform());
    }
    DeviceScope phone(manager.GetDeviceTypeByName("phone8_480p"));
    EXPECT_TRUE(IsMobilePlatform());
    EXPECT_FALSE(IsDesktopPlatform());
}

TEST(PortingManager, DragOffsetFollowsDeviceAndHand)
{
    CPortingManager manager;
    bool leftHanded = false;
    // The lambda captures by reference, so flipping leftHanded changes the next GetDragOffset
    // without setting the query again.
    manager.SetLeftHandedQuery([&] { return leftHanded; });
    {
        DeviceScope windows(manager.GetDeviceTypeByName("windows"));
        EXPECT_EQ(manager.GetDragOffset(), (vec2{0, 0}));
        leftHanded = true;
        // Left-handed use flips the sign of x. Negative zero compares equal to zero, so this holds
        // for either sign.
        EXPECT_EQ(manager.GetDragOffset(), (vec2{-0.0f, 0}));
    }
    DeviceScope ipad(manager.GetDeviceTypeByName("ipad"));
    leftHanded = false;
    EXPECT_EQ(manager.GetDragOffset(), (vec2{-35, -35}));
    leftHanded = true;
    EXPECT_EQ(manager.GetDragOffset(), (vec2{35, -35}));
}

TEST(PortingManager, ScreenDpi)
{
    CPortingManager manager;
    const float input = 110.0f;
    {
        DeviceScope phone(manager.GetDeviceTypeByName("iphone4"));
        // With true the device's own DPI setting counts, with false the passed value, and a null
        // pointer then gives 96. Without a device, true gives 96 even though an input of 110 is at
        // hand.
        EXPECT_FLOAT_EQ(GetScreenDpi(true, &input), 326.0f);
        EXPECT_FLOAT_EQ(GetScreenDpi(false, &input), 110.0f);
        EXPECT_FLOAT_EQ(GetScreenDpi(false, nullptr), 96.0f);
    }
    DeviceScope none(nullptr);
    EXPECT_FLOAT_EQ(GetScreenDpi(true, &input), 96.0f);
}

TEST(PortingManager, Dictionaries)
{
    CPortingManager manager;
    auto kindle = manager.GetDeviceTypeByName("kindle_fire");
    auto ipad = manager.GetDeviceTypeByName("ipad");
    {
        DeviceScope device(kindle);
        EXPECT_EQ(manager.GetDeviceDictionariesText(), "text.xml;text_ios.xml;text_kindle_fire.xml");
    }
    {
        DeviceScope none(nullptr);
        EXPECT_EQ(manager.GetDeviceDictionariesText(), "");
    }
    EXPECT_TRUE(manager.GetDictionaries().empty());

    manager.SetDeviceDictionaries(ipad, "text.xml, text_ios.xml");
    manager.SetDeviceDictionaries(kindle, "text_kindle_fire.xml,text.xml");
    manager.SetDevice(ipad);
    ASSERT_EQ(manager.GetDictionaries().size(), 2u);
    EXPECT_EQ(manager.GetDictionaries()[1], "text_ios.xml");
    // Changing the list of the selected device shows at once, without a second SetDevice.
    manager.SetDeviceDictionaries(ipad, "only.xml");
    ASSERT_EQ(manager.GetDictionaries().size(), 1u);

    std::vector<std::string> all{"stale"};
    // The output is replaced, so "stale" goes. The three names are the union without repeats:
    // only.xml from ipad, text_kindle_fire.xml and text.xml from kindle.
    manager.GetAllDictionaries(all);
    EXPECT_EQ(all.size(), 3u);

    DeviceScope device(ipad);
    manager.SetDeviceDictionaries(ipad, "text.xml,text_ios.xml");
    // The result is an index into the argument. The device lists text.xml first, so it wins
    // although the argument names it second.
    EXPECT_EQ(manager.FindDictionaryIndex({"text_ios.xml", "text.xml"}), 1);
    EXPECT_EQ(manager.FindDictionaryIndex({"other.xml"}), -1);
    EXPECT_EQ(manager.FindDictionaryIndex({}), -1);
    manager.SetDictionaries({"text_ios.xml"});
    // The manager's list now holds text_ios.xml alone, so text.xml no longer matches and position
    // 1 is the answer.
    EXPECT_EQ(manager.FindDictionaryIndex({"text.xml", "text_ios.xml"}), 1);

    manager.SetLabel("label");
    EXPECT_EQ(manager.GetLabel(), "label");
    EXPECT_FALSE(manager.IsMarked());
}
