// The build settings tree through the running engine: the child kinds of each class, the fields as the
// editor and the build file see them, the tree saved and read back as an XML map and as a binary twin, the
// platform presets of the resource sets and the sound presets' reactions, the builds' resource-set access
// and platform check, and the build file made by the build system.
#include "core/config.h"
#include "core/device_type_info.h"
#include "core/editor_mode.h"
#include "core/porting_manager.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "core/zull.h"
#include "editor/build_settings.h"
#include "editor/build_system.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "support/null_editor_listener.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace BuildSettingsTest {

using namespace Tovik;
using namespace TovikTest;

// Keeps the messages sent to the editor listeners in the order they arrive, so a test can check
// how many came as well as their contents. The other callbacks stay as NullEditorListener has
// them.
class MessageListener : public NullEditorListener {
public:
    void OnMessage(int level, const std::string& caption, const std::string& message) override
    {
        messages.push_back({level, caption, message});
    }
    struct Message {
        int level;
        std::string caption, text;
    };
    std::vector<Message> messages;
};

// Members are destroyed in reverse order, so root and tree let go of their objects before the
// engine is torn down. Keep the engine first when adding members.
struct BuildSettings : ::testing::Test {
    TestEngine engine;
    std::shared_ptr<CHierarchy> tree;
    HierarchyObjectPtr root;

    void SetUp() override
    {
        // The project name is set before the start because the build system derives its file name
        // from it: demo.zullproject gives demo.tovikbuilds in the last test.
        engine.SetOptions({{"STARTUP_PROJECT", "demo.zullproject"}});
        engine.Start();
        tree = GetEngine()->CreateHierarchy(true);
        root = tree->CreateObjectByClassName("BuildSystemConfiguration", "CHierarchyRoot", nullptr);
    }

    // The class name passed to the tree comes from T itself, so the created class and the cast
    // can't drift apart. Callers use the result without a null check.
    template <class T> std::shared_ptr<T> Make(const HierarchyObjectPtr& parent, const std::string& name)
    {
        return CastByClassDescriptor<T>(parent->CreateChild(name, T::GetStaticClass()->GetName()));
    }

    // A set has no platform of its own and reports that of the group above it, so the group gets
    // its platform here, before a test calls ApplyPlatformDefaults on the set. Each call adds
    // another group under the root.
    std::shared_ptr<CBuildSettings_ResourcesSet> SetInGroup(int platform)
    {
        auto group = Make<CBuildSettings_ResSetGroup>(root, "group" + std::to_string(platform));
        group->SetTargetPlatform(platform);
        return Make<CBuildSettings_ResourcesSet>(group, "set");
    }
};

TEST_F(BuildSettings, EachClassOffersItsChildKindsAfterWhatTheListHolds)
{
    // A null child marks a class that adds no kind of its own, so its list keeps only the entry it
    // came with.
    const struct {
        const char* cls;
        const char* child;
        const char* label;
    } cases[] = {
        {"CBuildSettings", nullptr, nullptr},
        {"CBuildSettings_ResSetDefinitions", "CBuildSettings_ResSetGroup", "Resources Sets Group"},
        {"CBuildSettings_ResSetGroup", "CBuildSettings_ResourcesSet", "Resources Set"},
        {"CBuildSettings_BuildDefinitions", "CBuildSettings_Build", "Build"},
        {"CBuildSettings_Build", nullptr, nullptr},
        {"CBuildSettings_Parameters", nullptr, nullptr},
        {"CBuildSettings_Deployment", nullptr, nullptr},
        {"CBuildSettings_ResourcesLocation", nullptr, nullptr},
        {"CBuildSettings_Textures", nullptr, nullptr},
        {"CBuildSettings_ResourcesSet", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        auto node = CastByClassDescriptor<CBuildSettings>(root->CreateChild(c.cls, c.cls));
        ASSERT_TRUE(node);
        // The list starts with one entry to show that GetChildKinds appends and doesn't clear: a
        // class with a child kind ends with 2 entries, the others with 1, and the earlier entry
        // stays in front.
        ChildKindList kinds{{"earlier", "entry"}};
        node->GetChildKinds(kinds);
        ASSERT_EQ(kinds.size(), c.child ? 2u : 1u);
        EXPECT_EQ(kinds[0].first, "earlier");
        if (c.child) {
            EXPECT_EQ(kinds[1].first, c.child);
            EXPECT_EQ(kinds[1].second, c.label);
        }
    }
    // The root class is a plain hierarchy root made by name.
    auto other = GetEngine()->CreateHierarchy(true);
    // An object created with a null parent becomes the root of its hierarchy, which is why this
    // part needs a hierarchy other than the fixture's.
    auto buildRoot = other->CreateObjectByClassName("root", "CBuildSettings_Root", nullptr);
    ASSERT_TRUE(buildRoot);
    EXPECT_EQ(other->GetRoot(), buildRoot);
}

TEST_F(BuildSettings, FieldsCarryTheirFullNamesGroupsFlagsAndCounts)
{
    // Only fields declared by the class itself are counted. CBuildSettings_ResourcesSet therefore
    // has 0, although the lookups below find texture, font, text, sound and video fields through
    // it: FindField searches the base classes too. Adding a field to one of these classes means
    // raising its number here.
    const struct {
        const char* cls;
        unsigned own;
    } counts[] = {{"CBuildSettings_ResourcesSetBase", 3},
                  {"CBuildSettings_Textures", 44},
                  {"CBuildSettings_Fonts", 3},
                  {"CBuildSettings_Texts", 1},
                  {"CBuildSettings_Sounds", 18},
                  {"CBuildSettings_Videos", 6},
                  {"CBuildSettings_ResourcesSet", 0},
                  {"CBuildSettings_Parameters", 6},
                  {"CBuildSettings_Build", 3},
                  {"CBuildSettings_Deployment", 3},
                  {"CBuildSettings_ResourcesLocation", 1}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.cls);
        auto cls = FindClassByName(c.cls);
        ASSERT_TRUE(cls);
        EXPECT_EQ(cls->GetOwnFieldCount(), c.own);
    }
    auto set = CBuildSettings_ResourcesSet::GetStaticClass();
    // A full name is the prefix, a dot and the field's name, as in "Sound.Preset". The sound test
    // reaches the same field with the two parts given separately to FindProperty.
    const struct {
        const char* fullName;
        const char* group;
        uint32_t flags;
    } fields[] = {
        {"Supported devices", "", 0x60},
        {"Use custom multivalue groups", "Maps", 0x20},
        {"Default DPI", "Textures", 0x20},
        {"Compressed.Container Format", "Atlas Format", 0x60},
        {"Best Quality.Square Only", "Atlas Format", 0x20},
        {"Use Tovik Texture Format", "Atlas Format", 0x20},
        {"Unspecified.Max Zoom Factor", "Scene Zooming", 0x20},
        {"Fonts Definitions File", "Fonts", 0x24},
        {"Dafault GenSize Factor", "Fonts", 0x20},
        {"Font Atlas Format.Use Tovik Texture Format", "Fonts", 0x20},
        {"Text Files", "Texts", 0x24},
        {"Sound.Preset", "Audio", 0x60},
        {"Music.Bit rate", "Audio", 0x60},
        {"VoiceOver.Mono", "Audio", 0x20},
        {"Source fromat", "Videos", 0x20},
        {"Target format.Container", "Videos", 0x60},
        {"Target format.Scale from original", "Videos", 0x20},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.fullName);
        auto field = set->FindField(f.fullName);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetGroup(), f.group);
        // Only the low eight bits are compared, so higher flag bits may change without failing the
        // test. The values are sums of bits: 0x60 is 0x20 with 0x40, and 0x24 is 0x20 with 0x04.
        EXPECT_EQ(field->GetFlags() & 0xFF, f.flags);
    }
    EXPECT_EQ(set->FindField("HO.Textures DPI factor")->GetDescription(),
              "Factor used to determine target DPI of textures used on scene of type HO");
    EXPECT_EQ(set->FindField("Text Files")->GetFileFilter(), "Localization texts file (*.xml)");
    auto build = CBuildSettings_Build::GetStaticClass();
    EXPECT_EQ(build->FindField("Languages")->GetGroup(), "Parameters");
    EXPECT_EQ(build->FindField("Resources Sets Group")->GetFlags() & 0xFF, 0x20u);
    EXPECT_EQ(FindClassByName("CBuildSettings_ResSetGroup")->FindField("Target platform")->GetFlags() & 0xFF,
              0x60u);
}

TEST_F(BuildSettings, NewNodesStartWithTheirInitialValues)
{
    auto builds = Make<CBuildSettings_BuildDefinitions>(root, "BuildsDefinitons");
    // The definitions node starts with two group names, while a new build under it starts with
    // none, so a build doesn't copy its parent's list.
    EXPECT_EQ(builds->m_multivalueGroups, (std::vector<std::string>{"Tablet", "Smallscreen"}));
    auto build = Make<CBuildSettings_Build>(builds, "b");
    EXPECT_TRUE(build->m_ce);
    EXPECT_TRUE(build->m_finalQuality);
    EXPECT_EQ(build->m_languages, "all");
    EXPECT_EQ(build->m_publisher, "VT");
    EXPECT_EQ(build->m_packagesSavePath, "tovikbuild/packs/");
    EXPECT_FALSE(build->m_enableBuildCache);
    EXPECT_EQ(build->GetPlatform(), 0);
    EXPECT_TRUE(build->GetMultivalueGroups().empty());
    // Without a group every way to a set gives nothing. Even the name "default", for which a build
    // with a group makes a set on demand, returns null here.
    EXPECT_FALSE(build->GetResourcesSetsGroup());
    EXPECT_EQ(build->GetResourcesSetCount(), 0u);
    EXPECT_FALSE(build->GetResourcesSet(0u));
    EXPECT_FALSE(build->GetResourcesSet("default"));

    auto set = Make<CBuildSettings_ResourcesSet>(root, "loose");
    // This set hangs directly under the root with no group above it, and then its platform reads
    // as 0.
    EXPECT_EQ(set->GetTargetPlatform(), 0);
    EXPECT_EQ(set->m_atlas[2].maxSize, 1024);
    // A new set starts on preset 0 for this kind. ApplyPlatformDefaults would move it to 1 for
    // platform 0, so creating a set and applying the defaults are separate steps.
    EXPECT_EQ(set->m_sound[2], CBuildSettings_Sounds::GetPreset(0));
    EXPECT_EQ(set->m_video.referenceBitrate, 4000);
    EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(8), 1.0f);
    // The argument is the index into m_sceneZoom: writing entry 8 changes the answer for 8 and
    // leaves 9 at 1.0.
    set->m_sceneZoom[8].maxZoomFactor = 3.0f;
    EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(8), 3.0f);
    EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(9), 1.0f);
    // The stale entry shows that the output list is replaced. It receives the set's own groups
    // even though the call returns false, here with m_useCustomMultivalueGroups left untouched, so
    // a caller must look at the result and not at whether the list is empty.
    std::vector<std::string> groups{"stale"};
    set->m_multivalueGroups = {"Tablet"};
    EXPECT_FALSE(set->GetMultivalueGroups(groups));
    EXPECT_EQ(groups, (std::vector<std::string>{"Tablet"}));
}

// The same tree read back from its XML map and from its binary twin: values, lists and the build's group.
TEST_F(BuildSettings, TheTreeReadsBackAsSavedInBothForms)
{
    auto sets = Make<CBuildSettings_ResSetDefinitions>(root, "ResourcesSetsDefinitons");
    auto builds = Make<CBuildSettings_BuildDefinitions>(root, "BuildsDefinitons");
    auto group = Make<CBuildSettings_ResSetGroup>(sets, "ios");
    // The platform has to be in place before ApplyPlatformDefaults below, which picks its values
    // by it. Platform 2 gives the text_ios.xml file, preset 3 and the video scale 0.375 that are
    // expected after reading back.
    group->SetTargetPlatform(2);
    auto set = Make<CBuildSettings_ResourcesSet>(group, "all");
    set->ApplyPlatformDefaults();
    // Devices and atlas size are written after the defaults. In the other order the defaults would
    // add their own devices to this list and the comparison with exactly two names would fail.
    set->m_supportedDevices = {"ipad", "iphone"};
    set->m_atlas[1].maxSize = 2048;
    auto build = Make<CBuildSettings_Build>(builds, "ios_build");
    build->SetPlatform(2);
    build->SetMultivalueGroups({"Tablet"});
    build->m_languages = "en;de";
    build->SetResourcesSetsGroup(group);
    builds->m_multivalueGroups = {"Phone"};
    auto deployment = Make<CBuildSettings_Deployment>(root, "deploy");
    deployment->m_filesToCopy = {"readme.txt", "license.txt"};
    deployment->m_nantFile = "build.xml";

    std::vector<unsigned char> xml, binary;
    tree->SaveXmlStream(std::make_shared<CMemoryStreamWriter>(xml));
    ASSERT_TRUE(tree->SaveBinary(std::make_shared<CMemoryStreamWriter>(binary)));
    // The original tree is emptied before a copy is loaded, and each copy is emptied at the end of
    // its round, so the two forms are read one after the other without an earlier tree still
    // filled.
    tree->Clear();

    for (const char* form : {"xml", "binary"}) {
        SCOPED_TRACE(form);
        auto copy = GetEngine()->CreateHierarchy(true);
        if (std::string(form) == "xml")
            copy->LoadXmlDocument(LoadXml(std::make_shared<CMemoryStreamReader>(xml, "b.tovikbuilds")), true);
        else
            copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(binary, "b.bin"), true);
        auto top = copy->GetRoot();
        auto readBuilds =
            CastByClassDescriptor<CBuildSettings_BuildDefinitions>(top->FindChild("BuildsDefinitons"));
        ASSERT_TRUE(readBuilds);
        EXPECT_EQ(readBuilds->m_multivalueGroups, (std::vector<std::string>{"Phone"}));
        auto readBuild = CastByClassDescriptor<CBuildSettings_Build>(readBuilds->FindChild("ios_build"));
        ASSERT_TRUE(readBuild);
        EXPECT_EQ(readBuild->GetPlatform(), 2);
        EXPECT_EQ(readBuild->m_languages, "en;de");
        EXPECT_EQ(readBuild->GetMultivalueGroups(), (std::vector<std::string>{"Tablet"}));
        auto readGroup = readBuild->GetResourcesSetsGroup();
        ASSERT_TRUE(readGroup);
        // The build stores a reference to its group, and the owner check proves that it was
        // resolved to the group inside the copy. The original group is still held by a local
        // pointer and would have another owner.
        EXPECT_EQ(readGroup->GetOwner(), copy);
        EXPECT_EQ(readGroup->GetTargetPlatform(), 2);
        auto readSet = readBuild->GetResourcesSet("all");
        ASSERT_TRUE(readSet);
        EXPECT_EQ(readSet->GetSupportedDevices(), (std::vector<std::string>{"ipad", "iphone"}));
        EXPECT_EQ(readSet->m_atlas[1].maxSize, 2048);
        // These three values were never assigned by the test. They come from the platform defaults
        // applied before saving, so they show that derived values are stored too.
        EXPECT_EQ(readSet->GetTextFiles(), (std::vector<std::string>{"text.xml", "text_ios.xml"}));
        EXPECT_EQ(readSet->m_presets[2], 3);
        EXPECT_FLOAT_EQ(readSet->m_video.scaleFromOriginal, 0.375f);
        auto readDeployment = CastByClassDescriptor<CBuildSettings_Deployment>(top->FindChild("deploy"));
        ASSERT_TRUE(readDeployment);
        EXPECT_EQ(readDeployment->m_filesToCopy, (std::vector<std::string>{"readme.txt", "license.txt"}));
        EXPECT_EQ(readDeployment->m_nantFile, "build.xml");
        copy->Clear();
    }
}

TEST_F(BuildSettings, PlatformDefaultsFollowTheGroupsPlatform)
{
    // The presets are listed by sound kind: index 0 is Sound and index 1 is VoiceOver. In the row
    // of platform 3 the last number is 8, the index that FindPreset returns for "Android Music -
    // Medium Quality". The last column is the zoom factor at index 1, which differs from 1.0 only
    // for platform 2.
    const struct {
        int platform;
        int presets[3];
        float videoScale;
        std::vector<std::string> texts;
        float hoZoom;
    } cases[] = {
        {0, {0, 0, 1}, 0.67f, {"text.xml"}, 1.0f},
        {1, {0, 0, 1}, 0.67f, {"text.xml"}, 1.0f},
        {2, {2, 2, 3}, 0.375f, {"text.xml", "text_ios.xml"}, 2.0f},
        {3, {7, 7, 8}, 0.375f, {"text.xml"}, 1.0f},
        {4, {4, 4, 6}, 0.375f, {"text.xml"}, 1.0f},
        {5, {0, 0, 1}, 0.5f, {"text.xml"}, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        auto set = SetInGroup(c.platform);
        set->ApplyPlatformDefaults();
        for (int kind = 0; kind < 3; ++kind) {
            EXPECT_EQ(set->m_presets[kind], c.presets[kind]);
            // The preset number and the settings record are stored side by side, so both are
            // checked: the defaults must copy the preset's settings and not just note its number.
            EXPECT_EQ(set->m_sound[kind], CBuildSettings_Sounds::GetPreset(c.presets[kind]));
        }
        EXPECT_FLOAT_EQ(set->m_video.scaleFromOriginal, c.videoScale);
        EXPECT_EQ(set->m_video.container, 1);
        EXPECT_EQ(set->m_video.codec, 1);
        EXPECT_EQ(set->GetTextFiles(), c.texts);
        EXPECT_EQ(set->GetFontsDefinitionsFile(), "fonts.zullfont");
        EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(1), c.hoZoom);
        EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(0), 1.0f);
    }
}

TEST_F(BuildSettings, AndroidSetsGetTheFixedAtlasRecordsAndDevicesAreListedOncePerApplication)
{
    auto set = SetInGroup(3);
    set->ApplyPlatformDefaults();
    // Only the first three atlas records get the fixed values. The fourth has formats of its own
    // and is checked after the loop.
    for (int q = 0; q < 3; ++q) {
        SCOPED_TRACE(q);
        EXPECT_EQ(set->m_atlas[q].containerFormat, 2);
        EXPECT_EQ(set->m_atlas[q].textureFormat, 5);
        EXPECT_EQ(set->m_atlas[q].frameSize, 4);
        EXPECT_EQ(set->m_atlas[q].maxSize, 1024);
    }
    EXPECT_EQ(set->m_atlas[3].containerFormat, 1);
    EXPECT_EQ(set->m_atlas[3].textureFormat, 4);
    EXPECT_EQ(set->m_atlas[3].frameSize, 1);

    // Applying the defaults again appends the devices a second time without removing duplicates:
    // with n names after the first call there are 2 * n after the second. Code that reapplies
    // defaults has to clear the list itself if it wants each name once.
    const size_t devices = set->GetSupportedDevices().size();
    set->ApplyPlatformDefaults();
    EXPECT_EQ(set->GetSupportedDevices().size(), 2 * devices);
    for (const auto& name : set->GetSupportedDevices()) {
        // The names must be ones the porting manager knows, and each must belong to platform 3,
        // the platform of the set's group.
        auto device = GetEngine()->GetPortingManager()->GetDeviceTypeByName(name.c_str());
        ASSERT_TRUE(device) << name;
        EXPECT_EQ(device->GetPlatformType(), 3) << name;
    }
}

TEST_F(BuildSettings, SoundPresetsWriteTheirSettingsAndAnEditTurnsTheKindCustom)
{
    auto set = SetInGroup(0);
    // The three sound kinds share field names such as "Preset", and the prefix picks the kind. The
    // edits go through properties because the reactions tested here belong to the property's
    // setter.
    auto property = [&](const char* name, const char* prefix) { return set->FindProperty(name, prefix); };

    // Choosing a preset through its field writes that preset's settings; "Preset" keeps the choice.
    property("Preset", "Sound")->SetInt(3);
    // The choice stays at 3 although the preset has just rewritten the settings, so those writes
    // don't count as edits that would turn the kind custom.
    EXPECT_EQ(set->m_presets[0], 3);
    EXPECT_EQ(set->m_sound[0], CBuildSettings_Sounds::GetPreset(3));
    // Editing a setting of the kind makes it custom; the other kinds keep their presets.
    property("Codec", "Sound")->SetInt(4);
    // Custom is stored as -1. Only the edited setting changes with it; the kind's other values
    // stay as the preset left them.
    EXPECT_EQ(set->m_presets[0], -1);
    EXPECT_EQ(set->m_sound[0].codec, 4);
    EXPECT_EQ(set->m_presets[1], 0);
    // Choosing custom writes nothing else.
    property("Preset", "VoiceOver")->SetInt(-1);
    // The settings remain those of preset 0, the starting preset. They aren't reloaded from
    // GetPreset(-1), which would give the fallback record checked at the end of this test.
    EXPECT_EQ(set->m_sound[1], CBuildSettings_Sounds::GetPreset(0));
    // A field of the videos leaves every preset alone.
    property("Reference bitrate", "Target format")->SetInt(5000);
    EXPECT_EQ(set->m_presets[2], 0);

    // An unknown preset name gives custom with the fallback settings; an unknown kind writes nothing.
    set->ApplyPreset(2, "no such preset");
    // Here the result is also -1, but unlike choosing custom through the field, applying an
    // unknown name overwrites the settings with the fallback record.
    EXPECT_EQ(set->m_presets[2], -1);
    EXPECT_EQ(set->m_sound[2], (SSoundSettings{0, 0, 5, false, 0}));
    // Kinds run from 0 to 2, so 3 is the first value outside the range.
    set->SetPreset(3, 1);
    EXPECT_EQ(CBuildSettings_Sounds::FindPreset("pc sound - high quality"), -1);
    EXPECT_EQ(CBuildSettings_Sounds::FindPreset("Android Music - Medium Quality"), 8);
    // An index past the last preset and the -1 of a failed FindPreset give the same fallback
    // record, so the result of a name lookup can be passed on without a check.
    EXPECT_EQ(CBuildSettings_Sounds::GetPreset(9), (SSoundSettings{0, 0, 5, false, 0}));
    EXPECT_EQ(CBuildSettings_Sounds::GetPreset(-1), (SSoundSettings{0, 0, 5, false, 0}));
}

TEST_F(BuildSettings, ABuildReachesItsGroupsSetsAndWarnsOfAGroupOfAnotherPlatform)
{
    auto listener = std::make_shared<MessageListener>();
    GetEngine()->AddEditorModeListener(listener);
    auto builds = Make<CBuildSettings_BuildDefinitions>(root, "BuildsDefinitons");
    auto build = Make<CBuildSettings_Build>(builds, "mac");
    // The build and both groups get their platforms before the reference is set, because the check
    // compares the two platforms at the moment of the assignment.
    build->SetPlatform(1);
    auto ios = Make<CBuildSettings_ResSetGroup>(root, "ios");
    ios->SetTargetPlatform(2);
    auto mac = Make<CBuildSettings_ResSetGroup>(root, "macgroup");
    mac->SetTargetPlatform(1);
    auto reference = build->FindProperty("Resources Sets Group", "");
    ASSERT_TRUE(reference);

    // The build is on platform 1 and this group on 2, so the assignment through the property sends
    // one message that names both platforms.
    reference->SetGuid(*ios->GetGuid());
    ASSERT_EQ(listener->messages.size(), 1u);
    EXPECT_EQ(listener->messages[0].level, 1);
    EXPECT_EQ(listener->messages[0].caption, "Wrong Resources Sets Group");
    EXPECT_EQ(listener->messages[0].text,
              "Resources Sets Group added to build defines different platform (iOS) than build (Mac OS X)");
    // The message is only a warning: the group of the other platform is assigned all the same.
    EXPECT_EQ(build->GetResourcesSetsGroup(), ios);
    // Neither a group of the build's own platform nor a default-constructed guid may send a
    // message, so the count stays at 1.
    reference->SetGuid(*mac->GetGuid());
    reference->SetGuid(ZULL_GUID());
    EXPECT_EQ(listener->messages.size(), 1u);
    GetEngine()->RemoveEditorModeListener(listener);

    build->SetResourcesSetsGroup(mac);
    // The name is compared with its case. "Default" finds nothing and creates nothing, as the
    // child count of 0 shows, while "default" below makes the set when it is missing.
    EXPECT_FALSE(build->GetResourcesSet("Default"));
    EXPECT_EQ(mac->GetChildCount(), 0u);
    auto made = build->GetResourcesSet("default");
    ASSERT_TRUE(made);
    // The second request finds the set made by the first, so the group still has a single child.
    EXPECT_EQ(build->GetResourcesSet("default"), made);
    EXPECT_EQ(mac->GetChildCount(), 1u);
    // Preset 1 for this kind is the platform default of Mac OS X, where a plain new set has preset
    // 0. The set made on demand has therefore had its platform defaults applied.
    EXPECT_EQ(made->m_presets[2], 1);
    // Sets deeper in the group count, but only direct children are reached by index.
    auto folder = mac->CreateChild("folder", "CBuildSettings");
    Make<CBuildSettings_ResourcesSet>(folder, "nested");
    // The count of 2 covers the default set and the nested one, but the index walks the group's
    // direct children. Index 0 is the default set, index 1 is the folder, which is no resources
    // set and gives null, and index 2 is past the end. A loop up to the count must expect null.
    EXPECT_EQ(build->GetResourcesSetCount(), 2u);
    EXPECT_EQ(build->GetResourcesSet(0u), made);
    EXPECT_FALSE(build->GetResourcesSet(1u));
    EXPECT_FALSE(build->GetResourcesSet(2u));
}

// The cut goes by length and not by the extension. "demo.zullproject" has 16 characters, so
// "demo." stays and gets the new ending; "game/a.proj" has exactly 11 and loses everything, folder
// included; "a.project1" has 10 and gives an empty name.
TEST(BuildFileName, TheTailOfTheProjectNameBecomesTheBuildsEnding)
{
    // A name shorter than the eleven characters it replaces gives none: the project has no build file.
    const struct {
        const char* project;
        const char* build;
    } cases[] = {
        {"project_test.zullproject", "project_test.tovikbuilds"},
        {"demo.zullproject", "demo.tovikbuilds"},
        {"zullproject", "tovikbuilds"},
        {"game/a.proj", "tovikbuilds"},
        {"a.project1", ""},
        {"game", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.project);
        EXPECT_EQ(MakeBuildFileName(c.project), c.build);
    }
}

TEST(BuildSystem, AShortProjectNameLeavesItEmpty)
{
    TestEngine engine;
    engine.SetOptions({{"STARTUP_PROJECT", "a.project1"}});
    engine.Start();
    // The build system takes the project name from the running engine, so it is made after the
    // start. With no file name it has no hierarchy, and even a default build such as "default_pc"
    // isn't made.
    CBuildSystem system;
    EXPECT_FALSE(system.GetHierarchy());
    EXPECT_FALSE(system.GetBuild("default_pc"));
    EXPECT_FALSE(system.Save());
}

// A start with a build name fills the load info from the build's resource set (the first that supports
// the platform) in place of the load-info file, and hands its multivalue groups to the device.
TEST(BuildSystem, AStartWithABuildNameTakesTheBuildsResourceSet)
{
    // The text of the build file is kept outside the block, since the first engine and the
    // temporary folder are gone when the second engine starts.
    std::string buildFile;
    {
        TestEngine maker;
        maker.SetOptions({{"STARTUP_PROJECT", "demo.zullproject"}});
        maker.Start();
        TempDir out;
        CBuildSystem system(out.Path().string());
        auto build = system.GetBuild("default_pc");
        ASSERT_TRUE(build);
        // The build asks for "sd" and the chosen set for "hd". The two differ so that the checks
        // at the end can tell whose list was used.
        build->m_multivalueGroups = {"sd"};
        auto all = build->GetResourcesSet("all");
        ASSERT_TRUE(all);
        // The set "all" exists before "desktop" and would be taken first if it supported the
        // platform. Limiting it to another device makes the search go on to the set that lists
        // "windows".
        all->m_supportedDevices = {"phone"};
        auto own = CastByClassDescriptor<CBuildSettings_ResourcesSet>(
            build->GetResourcesSetsGroup()->CreateChild("desktop", "CBuildSettings_ResourcesSet"));
        ASSERT_TRUE(own);
        own->m_supportedDevices = {"windows"};
        own->m_textFiles = {"story.xml", "menus.xml"};
        // This flag lets the set's own groups take the place of the build's; without it the groups
        // in the load info wouldn't be expected to be "hd".
        own->m_useCustomMultivalueGroups = true;
        own->m_multivalueGroups = {"hd"};
        own->m_fontsDefinitionsFile = "fonts_hd.xml";
        own->m_video.container = 1;
        own->m_sceneZoom[2].maxZoomFactor = 2.5f;
        ASSERT_TRUE(system.Save(out.Path().string()));
        // The file is read while the temporary folder still exists, as both end with this block.
        buildFile = ReadFile(out.File("demo.tovikbuilds"));
    }
    TestEngine engine;
    engine.SetOptions({{"STARTUP_PROJECT", "demo.zullproject"}});
    // The build name is given before Start, because the load info is filled during the start. The
    // file is supplied under the name derived from the project, demo.tovikbuilds.
    engine.SetBuild("default_pc");
    engine.Start({{"demo.tovikbuilds", buildFile}});
    auto loadInfo = GetEngine()->GetLoadInfo();
    EXPECT_EQ(loadInfo->GetTexts(), (std::vector<std::string>{"story.xml", "menus.xml"}));
    EXPECT_EQ(loadInfo->GetFontDescription(), "fonts_hd.xml");
    // The extension follows from the container number saved with the set: container 1 becomes
    // "webm".
    EXPECT_EQ(loadInfo->GetVideoExtension(), "webm");
    EXPECT_FLOAT_EQ(loadInfo->GetZoomFactor(2), 2.5f);
    EXPECT_EQ(loadInfo->GetMultivalueGroups(), (std::vector<std::string>{"hd"}));
    // The result 1 is the position of "hd" in the list passed in, so the device received the
    // groups of the set and not the "sd" of the build.
    EXPECT_EQ(GetEngine()->GetPortingManager()->FindDictionaryIndex({"sd", "hd"}), 1);
}

TEST_F(BuildSettings, TheBuildSystemMakesItsFileAndDefaultBuilds)
{
    TempDir out;
    // The constructor alone creates the file in the given folder: the skeleton is read back below
    // before any call of Save.
    CBuildSystem system(out.Path().string());
    EXPECT_EQ(system.GetFileName(), "demo.tovikbuilds");
    ASSERT_TRUE(system.GetHierarchy());
    // The new file holds the empty skeleton.
    const std::string first = ReadFile(out.File("demo.tovikbuilds"));
    EXPECT_NE(first.find("ResourcesSetsDefinitons"), std::string::npos);
    EXPECT_NE(first.find("BuildsDefinitons"), std::string::npos);

    // Asking for an unknown name gives null, while the names of default builds are made at the
    // first request and found again at the next.
    EXPECT_FALSE(system.GetBuild("release"));
    auto mac = system.GetBuild("default_mac");
    ASSERT_TRUE(mac);
    EXPECT_EQ(mac->GetPlatform(), 1);
    EXPECT_EQ(system.GetBuild("default_mac"), mac);
    auto group = mac->GetResourcesSetsGroup();
    ASSERT_TRUE(group);
    // A default build comes with a resources set group that bears the build's name and platform,
    // and the group already holds the set "all" with the platform's defaults.
    EXPECT_EQ(group->GetName(), "default_mac");
    EXPECT_EQ(group->GetTargetPlatform(), 1);
    auto all = mac->GetResourcesSet("all");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->GetTargetPlatform(), 1);
    EXPECT_EQ(all->GetTextFiles(), (std::vector<std::string>{"text.xml"}));
    EXPECT_EQ(system.GetBuild("default_pc")->GetPlatform(), 0);
    // The skeleton was written before the builds were made, so the file is saved again and must
    // now contain the new build.
    ASSERT_TRUE(system.Save(out.Path().string()));
    EXPECT_NE(ReadFile(out.File("demo.tovikbuilds")).find("default_mac"), std::string::npos);
}

} // namespace BuildSettingsTest
