// The demo game over a real profile folder whose files the game itself wrote for two players, each file
// then damaged as a player's disk or hands may damage it: every case (one test of its own) is played into the
// garden and out and quit through the real application shell, and afterwards every file the players had is
// still there byte for byte or set aside under a ".damaged" name, the working folder holds nothing, and the
// next run goes on from the menu.
#include "support/test_game_services.h"

#include "platform/application.h"
#include "platform/d3d9/d3d9.h"
#include "platform/platform_files.h"
#include "platform/win32/win32_window.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "support/offscreen_video.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Tovik;
using namespace Tovik::Win32;

namespace {

using FolderFiles = std::map<std::string, std::string>;

// The progress files of the two players (their names in upper-case hexadecimal), which a game with an
// achievements node writes beside their profiles.
constexpr const char kAnnProgress[] = "416E6E.ach";
constexpr const char kBobProgress[] = "426F62.ach";

// The fixture plays the demo as its player does (DemoPlayer's clicks, typing and ways through the game).
struct PlayerFilesTest : ::testing::Test, TovikTest::DemoPlayer {
    TovikTest::OffscreenVideo video;
    std::unique_ptr<TovikTest::ScopedDataHome> dataHome;
    std::filesystem::path savedWorkingFolder;

    // The players' files as the game wrote them: Ann played the garden, then Bob, then Ann was chosen
    // again and the game quit. Made once for all cases.
    static std::unique_ptr<TovikTest::TempDir>& Pristine()
    {
        static std::unique_ptr<TovikTest::TempDir> dir;
        return dir;
    }
    static void TearDownTestSuite() { Pristine().reset(); }

    void SetUp() override
    {
        D3D9::ResetControls();
        if (!D3D9::IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        savedWorkingFolder = std::filesystem::current_path();
    }
    void TearDown() override
    {
        StopGame();
        SetMaxReadableFileSize(0);
        dataHome.reset();
        if (!savedWorkingFolder.empty())
            std::filesystem::current_path(savedWorkingFolder);
    }
    static std::filesystem::path ProfileFolder(const std::filesystem::path& dataFolder)
    {
        return TovikTest::DemoProfileFolder(dataFolder);
    }
    void UseDataFolder(const std::filesystem::path& dataFolder)
    {
        dataHome.reset();
        dataHome = std::make_unique<TovikTest::ScopedDataHome>(dataFolder.string());
    }
    void StartGame()
    {
        Make();
        ASSERT_NO_FATAL_FAILURE(Launch());
        Play(2.5);
    }
    void StopGame() { Close(); }
    bool Quit()
    {
        const bool ended = DemoPlayer::Quit();
        StopGame();
        return ended;
    }
    // From the menu into the garden, the firefly sent to the lantern, and back to the menu, which saves.
    void PlayTheGarden()
    {
        ASSERT_EQ(CurrentNode(), "MainMenu");
        ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
        Click(480, 470);
        Play(0.2);
        Click(820 + 90, 690 + 28);
        Play(2.0);
        ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    }
    void MakePristineFiles()
    {
        if (Pristine())
            return;
        auto dir = std::make_unique<TovikTest::TempDir>();
        UseDataFolder(dir->Path());
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_NO_FATAL_FAILURE(GiveName("Ann"));
        ASSERT_NO_FATAL_FAILURE(PlayTheGarden());
        auto manager = CProfileManager::GetInstance();
        auto ann = manager->GetCurrentProfile();
        auto bob = manager->CreateProfile("Bob");
        ASSERT_TRUE(bob);
        manager->SelectProfile(bob);
        ASSERT_NO_FATAL_FAILURE(PlayTheGarden());
        manager->SelectProfile(ann);
        manager->Save();
        ASSERT_TRUE(Quit());
        const FolderFiles files = TovikTest::ReadFolderFiles(ProfileFolder(dir->Path()));
        for (const char* name : {"GlobalProfile.prf", "Profile_01.prf", "Profile_02.prf", "Save_01.zul",
                                 "Save_01_bak.zul", "Save_02.zul", "Save_02_bak.zul"})
            ASSERT_TRUE(files.count(name)) << name << " was not written by the game; it wrote " << [&] {
                std::string names;
                for (const auto& file : files)
                    names += file.first + " ";
                return names;
            }();
        Pristine() = std::move(dir);
    }

    // How a case damages the files before the game starts.
    using Damage = std::function<void(PlayerFilesTest& test, const std::filesystem::path& profileFolder)>;
    struct Case {
        const char* what;
        // The file the damage is about; its bytes must be kept, in place or set aside.
        const char* damaged;
        Damage damage;
        // The player the run goes on with, and the files that run may write anew.
        const char* player;
        std::vector<std::string> played;
        // Files the start-up is expected to remove (leftovers of cut-short writes).
        std::vector<std::string> removed;
        friend void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }
    };

    // Copies the pristine files into a fresh data folder, damages them, plays and quits, then checks that
    // nothing the players had is lost and that the next run goes on from the menu.
    void RunCase(const Case& c)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(MakePristineFiles());
        TovikTest::TempDir data;
        TovikTest::TempDir work;
        UseDataFolder(data.Path());
        const std::filesystem::path profiles = ProfileFolder(data.Path());
        std::filesystem::create_directories(profiles);
        for (const auto& [name, bytes] : TovikTest::ReadFolderFiles(ProfileFolder(Pristine()->Path())))
            TovikTest::WriteFile((profiles / name).string(), bytes);
        c.damage(*this, profiles);
        const FolderFiles before = TovikTest::ReadFolderFiles(profiles);

        // The game runs with an empty working folder, which it must leave empty.
        std::filesystem::current_path(work.Path());
        ASSERT_NO_FATAL_FAILURE(StartGame());
        if (CurrentNode() == "NewProfile") {
            ASSERT_NO_FATAL_FAILURE(GiveName(c.player));
        }
        ASSERT_NO_FATAL_FAILURE(PlayTheGarden());
        // When no player can go on, the name screen asks for one, and no save makes a player of its own.
        EXPECT_EQ(CurrentPlayer(), c.player);
        ASSERT_TRUE(Quit());
        std::filesystem::current_path(savedWorkingFolder);
        EXPECT_TRUE(std::filesystem::is_empty(work.Path())) << "the game left files in the working folder";

        const FolderFiles after = TovikTest::ReadFolderFiles(profiles);
        auto kept = [&](const std::string& name, const std::string& bytes) {
            for (const auto& [other, content] : after)
                if ((other == name || other.rfind(name + ".damaged", 0) == 0) && content == bytes)
                    return true;
            return false;
        };
        for (const auto& [name, bytes] : before) {
            SCOPED_TRACE(name);
            const bool removed = std::find(c.removed.begin(), c.removed.end(), name) != c.removed.end();
            const bool played = std::find(c.played.begin(), c.played.end(), name) != c.played.end();
            if (removed) {
                EXPECT_FALSE(after.count(name)) << "a leftover of a cut-short write stayed";
            } else if (name == c.damaged || !played) {
                EXPECT_TRUE(kept(name, bytes)) << "the file is neither unchanged nor set aside";
            }
            if (played && !removed) {
                EXPECT_TRUE(after.count(name)) << "a file of the player's is gone";
            }
        }

        // The next run goes on from the menu with the same player, who can play again.
        ASSERT_NO_FATAL_FAILURE(StartGame());
        EXPECT_EQ(CurrentNode(), "MainMenu");
        EXPECT_EQ(CurrentPlayer(), c.player);
        ASSERT_NO_FATAL_FAILURE(PlayTheGarden());
        ASSERT_TRUE(Quit());
        dataHome.reset();
    }
};

PlayerFilesTest::Damage Overwrite(const std::string& name,
                                  const std::function<std::string(std::string)>& change)
{
    return [=](PlayerFilesTest&, const std::filesystem::path& folder) {
        const std::string path = (folder / name).string();
        TovikTest::WriteFile(path, change(TovikTest::ReadFile(path)));
    };
}
std::string Garbage(const std::string&)
{
    return std::string("\x13\x37 not what the game wrote \xff\xfe", 30);
}
std::string Truncated(const std::string& bytes)
{
    return bytes.substr(0, bytes.size() / 2);
}
std::string Emptied(const std::string&)
{
    return std::string();
}
// The size limit of the players' files, lowered for the oversized case (the game's own is 64 MB), and a
// file grown past it.
constexpr std::int32_t kLoweredFileSizeLimit = 256 * 1024;
PlayerFilesTest::Damage Oversize(const std::string& name)
{
    return [=](PlayerFilesTest&, const std::filesystem::path& folder) {
        SetMaxReadableFileSize(kLoweredFileSizeLimit);
        const std::string path = (folder / name).string();
        TovikTest::WriteFile(path, TovikTest::ReadFile(path) + std::string(kLoweredFileSizeLimit, ' '));
    };
}
PlayerFilesTest::Damage Delete(const std::string& name)
{
    return [=](PlayerFilesTest&, const std::filesystem::path& folder) {
        std::filesystem::remove(folder / name);
    };
}
// One digit of the played time changed, so that the check value no longer matches.
std::string OneDigit(const std::string& bytes)
{
    std::string text = bytes;
    const size_t at = text.find("<PlayedTime_SE>");
    if (at != std::string::npos) {
        char& digit = text[at + 15];
        digit = digit == '9' ? '1' : char(digit + 1);
    }
    return text;
}
std::string FlipMiddle(const std::string& bytes)
{
    std::string text = bytes;
    if (!text.empty())
        text[text.size() / 2] ^= 0x5A;
    return text;
}

const std::vector<std::string> kAnnPlays = {"GlobalProfile.prf", "Profile_01.prf", "Save_01.zul",
                                            "Save_01_bak.zul", kAnnProgress};
const std::vector<std::string> kBobPlays = {"GlobalProfile.prf", "Profile_02.prf", "Save_02.zul",
                                            "Save_02_bak.zul", kBobProgress};

// A case's name for its test: the words of what it does, each capitalised, without the spaces.
std::string CaseName(const testing::TestParamInfo<PlayerFilesTest::Case>& info)
{
    std::string name;
    bool upper = true;
    for (const char* c = info.param.what; *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

struct PlayerFilesCaseTest : PlayerFilesTest, ::testing::WithParamInterface<PlayerFilesTest::Case> {};

// The global profile damaged or gone: the players are found from their profile files, Ann goes on with her
// own save, and Bob's files stay as they were.
using ADamagedOrMissingGlobalProfile = PlayerFilesCaseTest;
TEST_P(ADamagedOrMissingGlobalProfile, KeepsEveryPlayersFiles)
{
    RunCase(GetParam());
}
const char kGlobal[] = "GlobalProfile.prf";
INSTANTIATE_TEST_SUITE_P(
    PlayerFiles, ADamagedOrMissingGlobalProfile,
    ::testing::Values(
        PlayerFilesTest::Case{"garbage", kGlobal, Overwrite(kGlobal, Garbage), "Ann", kAnnPlays, {}},
        PlayerFilesTest::Case{"truncated", kGlobal, Overwrite(kGlobal, Truncated), "Ann", kAnnPlays, {}},
        PlayerFilesTest::Case{"empty", kGlobal, Overwrite(kGlobal, Emptied), "Ann", kAnnPlays, {}},
        PlayerFilesTest::Case{"larger than the size limit", kGlobal, Oversize(kGlobal), "Ann", kAnnPlays, {}},
        PlayerFilesTest::Case{"deleted", kGlobal, Delete(kGlobal), "Ann", kAnnPlays, {}}),
    CaseName);

// Ann's profile damaged: it is set aside, or kept in place when it still reads but is corrupted; her save,
// backup and progress stay untouched and Bob goes on with his own. With both profiles damaged the game asks
// for a name, and the new player goes on under a save index of its own.
using ADamagedProfile = PlayerFilesCaseTest;
TEST_P(ADamagedProfile, IsSetAsideOrKeptAndItsSaveStays)
{
    RunCase(GetParam());
}
const char kAnn[] = "Profile_01.prf";
void BothProfilesGarbage(PlayerFilesTest&, const std::filesystem::path& folder)
{
    for (const char* name : {"Profile_01.prf", "Profile_02.prf"})
        TovikTest::WriteFile((folder / name).string(), Garbage(""));
}
void SlotAndBackupDamaged(PlayerFilesTest&, const std::filesystem::path& folder)
{
    for (const char* name : {"Save_01.zul", "Save_01_bak.zul"}) {
        const std::string path = (folder / name).string();
        TovikTest::WriteFile(path, FlipMiddle(TovikTest::ReadFile(path)));
    }
}
INSTANTIATE_TEST_SUITE_P(
    PlayerFiles, ADamagedProfile,
    ::testing::Values(
        PlayerFilesTest::Case{"garbage", kAnn, Overwrite(kAnn, Garbage), "Bob", kBobPlays, {}},
        PlayerFilesTest::Case{"truncated", kAnn, Overwrite(kAnn, Truncated), "Bob", kBobPlays, {}},
        PlayerFilesTest::Case{"empty", kAnn, Overwrite(kAnn, Emptied), "Bob", kBobPlays, {}},
        PlayerFilesTest::Case{"larger than the size limit", kAnn, Oversize(kAnn), "Bob", kBobPlays, {}},
        PlayerFilesTest::Case{"one digit", kAnn, Overwrite(kAnn, OneDigit), "Bob", kBobPlays, {}},
        PlayerFilesTest::Case{
            "slot and backup damaged", "Save_01.zul", SlotAndBackupDamaged, "Bob", kBobPlays, {}},
        PlayerFilesTest::Case{
            "both profiles garbage", kAnn, BothProfilesGarbage, "Cid", {"GlobalProfile.prf"}, {}}),
    CaseName);

// A profile that lost its save index, and leftovers of cut-short writes: Ann goes on, and her old save and
// everything that is not a leftover of the game's own writes stay.
using ALostSaveIndexOrLeftoversOfCutShortWrites = PlayerFilesCaseTest;
TEST_P(ALostSaveIndexOrLeftoversOfCutShortWrites, KeepThePlayersFiles)
{
    RunCase(GetParam());
}
void NoSaveIndex(PlayerFilesTest& test, const std::filesystem::path&)
{
    ASSERT_NO_FATAL_FAILURE(test.StartGame());
    auto manager = CProfileManager::GetInstance();
    auto annProfile = manager->GetCurrentCProfile();
    ASSERT_TRUE(annProfile);
    annProfile->SetSaveIndex(-1);
    manager->Save();
    test.StopGame();
}
void Leftovers(PlayerFilesTest&, const std::filesystem::path& folder)
{
    for (const char* name : {"Profile_01.prf.tmp", "Save_01.zul.tmp", "GlobalProfile.prf.tmp"})
        TovikTest::WriteFile((folder / name).string(), "cut short");
    TovikTest::WriteFile((folder / "letter.tmp").string(), "not the game's");
}
INSTANTIATE_TEST_SUITE_P(PlayerFiles, ALostSaveIndexOrLeftoversOfCutShortWrites,
                         ::testing::Values(PlayerFilesTest::Case{"no save index",
                                                                 "Save_01.zul",
                                                                 NoSaveIndex,
                                                                 "Ann",
                                                                 {"GlobalProfile.prf", "Profile_01.prf",
                                                                  kAnnProgress},
                                                                 {}},
                                           PlayerFilesTest::Case{"leftovers",
                                                                 "letter.tmp",
                                                                 Leftovers,
                                                                 "Ann",
                                                                 kAnnPlays,
                                                                 {"Profile_01.prf.tmp", "Save_01.zul.tmp",
                                                                  "GlobalProfile.prf.tmp"}}),
                         CaseName);

} // namespace
