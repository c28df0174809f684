// Tests of pack building: the per-file packing rules by platform and device, and the folders that become
// packs.
#include "filesystem/directory_iterator.h"
#include "filesystem/file_system.h"
#include "filesystem/package.h"

#include "core/config.h"
#include "core/porting_manager.h"
#include "filesystem/load_info.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace Tovik;

namespace {

// Switches the engine's global device for one block. The member initialiser reads the current
// device before the constructor body replaces it, and the destructor puts it back even when an
// assertion leaves the test early.
struct DeviceScope {
    DeviceTypePtr saved = GetEngineDevice();
    explicit DeviceScope(const char* name) { SetEngineDevice(CPortingManager().GetDeviceTypeByName(name)); }
    ~DeviceScope() { SetEngineDevice(saved); }
};

// Asks the packing rules about a bare name. The size is the same non-zero value for each row, so
// the answer depends on the name, the selection and the device set at the time of the call.
bool Packs(const char* name, const SPackSelection& selection)
{
    SDirectoryEntry entry;
    entry.name = name;
    entry.size = 10;
    return CPackageCreator::ShouldPackFile(entry, selection);
}

} // namespace

// Runs a table of file names through the packing rules under four devices. Some rules look at the
// files beside the asked one or inside the file, so a small game folder is written first.
TEST(PackRules, ByPlatformAndDevice)
{
    TovikTest::TempDir dir;
    const std::string root = dir.File("Game");
    std::filesystem::create_directories(root);
    // These files influence rows with related names. Intro.webm, game.zullbinproj and
    // fx.tovikeffect go with Intro.OGV, game.zullproject and fx.zull_effect, which are refused,
    // while other.zullproject and other.zull_effect have no such partner and are packed.
    TovikTest::WriteFile(root + "/Intro.webm", "w");
    TovikTest::WriteFile(root + "/game.zullbinproj", "p");
    TovikTest::WriteFile(root + "/fx.tovikeffect", "e");
    // The content decides for XML: a file that opens with a GROUP element is refused. tiny.xml has
    // only five bytes, fewer than "<GROUP", and must be judged without trouble.
    TovikTest::WriteFile(root + "/group.xml", "<GROUP NAME=\"x\">");
    TovikTest::WriteFile(root + "/tiny.xml", "<a/> ");
    // No file called "none" is created in the folder, so the settings that matter are the ones set
    // below, before the file system is initialised.
    auto config = std::make_shared<CConfig>(dir.File("none").c_str());
    config->SetString("FileSystem.RootPaths", root);
    config->SetString("FileSystem.NoPacks", "1");
    SFileSystemServices services;
    services.config = config;
    CFileSystem fs(services);
    ASSERT_TRUE(fs.Init(false, false));

    SPackSelection selection;
    // The selection holds a plain pointer to the file system, and its callbacks capture known by
    // reference, so both must outlive its use in the loop.
    selection.fileSystem = &fs;
    // The set compares case-sensitively, which is why the movie is listed in both spellings.
    const std::set<std::string> known = {"known.png", "Intro.OGV", "intro.ogv",    "s.snd",      "s.wav",
                                         "s.caf",     "m.ogg",     "m.tovikmovie", "sliced.png", "atlas.png"};
    // State 0 for a known name and 2 for the rest is the only difference between known.png, which
    // is packed, and unknown.png, which is not.
    selection.resourceState = [&](const std::string& name) { return known.count(name) ? 0 : 2; };
    selection.isInAtlas = [](const std::string& name) { return name == "atlas.png"; };
    // atlas.png and sliced.png are known resources, yet their non-zero slice kinds go with a
    // refusal on each device.
    selection.atlasSliceKind = [](const std::string& name) {
        return name == "atlas.png" ? 1 : name == "sliced.png" ? 3 : 0;
    };

    // One name with the expected answer for each device; the ios column is checked with "ipad" and
    // the android column with "android_tablet".
    struct Row {
        const char* name;
        bool windows;
        bool ios;
        bool android;
        bool kindle;
    };
    // Compare neighbouring rows to see a rule. Font textures depend on the device by extension,
    // while button.dds goes everywhere. Sounds split the same way: s.wav for Windows and Android,
    // s.caf for iOS and Kindle, s.snd for all four.
    const Row rows[] = {
        {"readme", false, false, false, false},
        {"a.desc", true, true, true, true},
        {"font_main.dds", true, false, true, true},
        {"Font_Main.pvr", false, true, true, true},
        {"font_main.pkm", false, false, true, true},
        {"button.dds", true, true, true, true},
        {"known.png", true, true, true, true},
        {"unknown.png", false, false, false, false},
        {"atlas.png", false, false, false, false},
        {"sliced.png", false, false, false, false},
        {"s.snd", true, true, true, true},
        {"s.wav", true, false, true, false},
        {"s.caf", false, true, false, true},
        {"m.ogg", true, false, true, true},
        {"level1.zullbin", true, true, true, true},
        {"level1.zullmap", false, false, false, false},
        {"x.zullimage", true, true, true, true},
        {"fx.zull_effect", false, false, false, false},
        {"other.zull_effect", true, true, true, true},
        {"Intro.OGV", false, false, false, false},
        {"intro_alpha.webm", true, true, true, true},
        {"outro.webm", false, false, false, false},
        {"m.tovikmovie", true, true, true, true},
        {"group.xml", false, false, false, false},
        {"tiny.xml", true, true, true, true},
        {"absent.xml", true, true, true, true},
        {"fonts.zullfont", true, true, true, true},
        {"game.zullproject", false, false, false, false},
        {"other.zullproject", true, true, true, true},
        {"x.tovikatlas", true, true, true, true},
        {"notes.txt", false, false, false, false},
    };
    for (const Row& row : rows) {
        {
            // Each device has its own block, so the previous one is restored before the next is
            // set.
            DeviceScope device("windows");
            EXPECT_EQ(Packs(row.name, selection), row.windows) << row.name << " windows";
        }
        {
            DeviceScope device("ipad");
            EXPECT_EQ(Packs(row.name, selection), row.ios) << row.name << " ios";
        }
        {
            DeviceScope device("android_tablet");
            EXPECT_EQ(Packs(row.name, selection), row.android) << row.name << " android";
        }
        {
            DeviceScope device("kindle_fire");
            EXPECT_EQ(Packs(row.name, selection), row.kindle) << row.name << " kindle";
        }
    }
}

TEST(PackBuilding, FoldersThatBecomePacks)
{
    TovikTest::TempDir dir;
    // Only Game and Extra become root paths below. The other folders are variants by suffix, plus
    // Empty, which belongs to neither root.
    const char* folders[] = {"Game",          "Game_hires",    "Game_lores", "Extra",          "Extra_hires",
                             "Game_en",       "Game_hires_en", "Extra_en",   "Extra_hires_en", "Game_de",
                             "Game_lores_de", "Extra_de",      "Game_fr",    "Empty"};
    for (const char* folder : folders) {
        std::filesystem::create_directories(dir.File(folder) + "/sub/.svn");
        // The file is named after its folder, so an index read back later shows which folder its
        // pack was made from.
        TovikTest::WriteFile(dir.File(folder) + "/sub/" + folder + ".zullbin", folder);
        TovikTest::WriteFile(dir.File(folder) + "/sub/.svn/hidden.zullbin", "hidden");
        // A zero-byte file cannot be stored in a pack. It has to be skipped during the build, not
        // make the build fail.
        TovikTest::WriteFile(dir.File(folder) + "/empty.zullbin", "");
    }
    auto config = std::make_shared<CConfig>(dir.File("none").c_str());
    config->SetString("FileSystem.RootPaths", dir.File("Game") + ";" + dir.File("Extra"));
    config->SetString("FileSystem.NoPacks", "1");
    SFileSystemServices services;
    services.config = config;
    CFileSystem fs(services);
    ASSERT_TRUE(fs.Init(false, false));
    // The list has a space after its comma, and the German packs are still expected, so the names
    // must be trimmed.
    EXPECT_TRUE(fs.BuildPacks("en, de", true, true, true));

    // Four of the fourteen folders are left out: Game_lores and Game_lores_de, Game_fr, whose
    // language was not asked for, and Empty, which is under no root.
    const std::set<std::string> expected = {"Game",    "Game_hires",    "Extra",    "Extra_hires",
                                            "Game_en", "Game_hires_en", "Extra_en", "Extra_hires_en",
                                            "Game_de", "Extra_de"};
    for (const char* folder : folders) {
        const bool built = std::filesystem::exists(dir.File(folder) + ".zul");
        // Comparing two booleans catches a missing pack as well as one that should not have been
        // built.
        EXPECT_EQ(built, expected.count(folder) == 1) << folder;
    }
    // Each pack holds the folder's one packable file and nothing from ".svn".
    FileIndex index;
    ASSERT_TRUE(std::make_shared<CPackageLoader>(dir.File("Game_hires_en"))->ReadIndex(index, true));
    ASSERT_EQ(index.size(), 1u);
    // The key is the bare file name; the "sub" folder the file was found in is not part of it.
    EXPECT_EQ(index.begin()->first, "Game_hires_en.zullbin");

    CPackageCreator creator;
    // An empty path is an error, whereas a folder that does not exist counts as success with
    // nothing to pack.
    EXPECT_FALSE(creator.CreateFromDirectory("", SPackSelection()));
    EXPECT_TRUE(creator.CreateFromDirectory(dir.File("Empty_missing"), SPackSelection()));
}
