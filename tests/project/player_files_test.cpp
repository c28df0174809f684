// The demo game over a real profile folder whose files the game itself wrote for two players, each file
// then damaged as a player's disk or hands may damage it: every case (one test of its own) is played into the
// garden and out and quit through the real application shell, and afterwards every file the players had is
// still there byte for byte or set aside under a ".damaged" name, the working folder holds nothing, and the
// next run goes on from the menu. A damaged player file is read from its backup, or else named to the player
// in the damaged-players box, with the player's save slot kept.
#include "support/test_game_services.h"

#include "hierarchy/hierarchy.h"
#include "platform/application.h"
#include "platform/d3d9/d3d9.h"
#include "platform/platform_files.h"
#include "platform/win32/win32_window.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "support/log_counter.h"
#include "support/offscreen_video.h"
#include "support/test_support.h"
#include "widgets/label_variants.h"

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

// The progress files of the two players (their names in upper-case hexadecimal) and their backups, which a
// game with an achievements node writes beside their profiles.
constexpr const char kAnnProgress[] = "416E6E.ach";
constexpr const char kBobProgress[] = "426F62.ach";
constexpr const char kAnnProgressBackup[] = "416E6E_bak.ach";
constexpr const char kBobProgressBackup[] = "426F62_bak.ach";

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
        for (const char* name :
             {"GlobalProfile.prf", "Profile_01.prf", "Profile_01_bak.prf", "Profile_02.prf",
              "Profile_02_bak.prf", "Save_01.zul", "Save_01_bak.zul", "Save_02.zul", "Save_02_bak.zul"})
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
        // The first name the damaged-players box gives, shown by the start's check or by the players'
        // list; empty when no box is to come.
        const char* named = "";
        // The save index the player goes on with, the slot of their game (0: not asked).
        int saveIndex = 0;
        // A text the game's log is to carry.
        const char* logged = "";
        friend void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }
    };

    // The damaged-players box: on a first run the start's check shows it over the name screen; otherwise
    // the players' list of the menu shows it first. Its first name is the one given; OK closes it.
    void ExpectTheBoxToName(const std::string& name)
    {
        constexpr int kMenuX = 682 + 150, kPlayersY = 200 + 40;
        constexpr int kOkX = 392 + 120, kOkY = 500 + 40, kCloseX = 522 + 120, kCloseY = 550 + 40;
        const bool firstRun = CurrentNode() == "NewProfile";
        if (!firstRun) {
            Click(kMenuX, kPlayersY);
            Play(0.5);
        }
        HierarchyObjectPtr box = Project()->GetActiveMap()->GetTopDialog();
        ASSERT_TRUE(box);
        ASSERT_EQ(box->GetName(), "Damaged");
        auto first = CastByClassDescriptor<CLabel>(box->FindChild("Name0"));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->GetText(), name);
        Click(kOkX, kOkY);
        Play(0.5);
        HierarchyObjectPtr next = Project()->GetActiveMap()->GetTopDialog();
        if (!firstRun && next && next->GetName() == "Profiles") {
            Click(kCloseX, kCloseY);
            Play(0.5);
            next = Project()->GetActiveMap()->GetTopDialog();
        }
        EXPECT_EQ(next ? next->GetName() : std::string(), firstRun ? "NewProfile" : "");
    }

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
        TovikTest::LogLineCapture log;
        ASSERT_NO_FATAL_FAILURE(StartGame());
        if (*c.named) {
            ASSERT_NO_FATAL_FAILURE(ExpectTheBoxToName(c.named));
        }
        if (CurrentNode() == "NewProfile") {
            ASSERT_NO_FATAL_FAILURE(GiveName(c.player));
        }
        if (c.saveIndex != 0) {
            auto player = CProfileManager::GetInstance()->GetCurrentCProfile();
            ASSERT_TRUE(player);
            EXPECT_EQ(player->GetSaveIndex(), c.saveIndex) << "the player goes on in the slot of their game";
        }
        if (*c.logged) {
            EXPECT_TRUE(log.Has({c.logged})) << "the log does not say: " << c.logged;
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

const std::vector<std::string> kAnnPlays = {"GlobalProfile.prf", "Profile_01.prf",  "Profile_01_bak.prf",
                                            "Save_01.zul",       "Save_01_bak.zul", kAnnProgress,
                                            kAnnProgressBackup};
const std::vector<std::string> kBobPlays = {"GlobalProfile.prf", "Profile_02.prf",  "Profile_02_bak.prf",
                                            "Save_02.zul",       "Save_02_bak.zul", kBobProgress,
                                            kBobProgressBackup};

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

// Ann's profile file damaged while its backup is whole: she plays on as herself, in her own slot, and the
// damaged file is kept aside. With both profiles' files damaged, both players are read from their backups.
using ADamagedProfile = PlayerFilesCaseTest;
TEST_P(ADamagedProfile, IsReadFromItsBackupAndThePlayerGoesOnWithTheirGame)
{
    RunCase(GetParam());
}
const char kAnn[] = "Profile_01.prf";
const char kFromBackup[] = "is read from its backup";
void BothProfilesGarbage(PlayerFilesTest&, const std::filesystem::path& folder)
{
    for (const char* name : {"Profile_01.prf", "Profile_02.prf"})
        TovikTest::WriteFile((folder / name).string(), Garbage(""));
}
PlayerFilesTest::Case FromBackup(const char* what, PlayerFilesTest::Damage damage)
{
    PlayerFilesTest::Case c{what, kAnn, std::move(damage), "Ann", kAnnPlays, {}};
    c.saveIndex = 1;
    c.logged = kFromBackup;
    return c;
}
INSTANTIATE_TEST_SUITE_P(PlayerFiles, ADamagedProfile,
                         ::testing::Values(FromBackup("garbage", Overwrite(kAnn, Garbage)),
                                           FromBackup("truncated", Overwrite(kAnn, Truncated)),
                                           FromBackup("empty", Overwrite(kAnn, Emptied)),
                                           FromBackup("larger than the size limit", Oversize(kAnn)),
                                           FromBackup("one digit", Overwrite(kAnn, OneDigit)),
                                           FromBackup("both profiles garbage", BothProfilesGarbage)),
                         CaseName);

// Ann's profile damaged with no backup to mend it (gone, or her save slot and its backup damaged): the file
// is set aside or kept, her save and progress stay untouched under their own names, which no new player
// takes, the damaged-players box names her (by the name the file still holds, else as "Player 1"), and Bob
// goes on with his own game. With both profiles lost the box comes before the name screen, and the new
// player goes on under a save index of its own.
using ADamagedProfileWithoutABackup = PlayerFilesCaseTest;
TEST_P(ADamagedProfileWithoutABackup, IsNamedToThePlayerAndItsSaveStays)
{
    RunCase(GetParam());
}
PlayerFilesTest::Damage WithoutBackups(PlayerFilesTest::Damage damage)
{
    return [=](PlayerFilesTest& test, const std::filesystem::path& folder) {
        for (const char* name : {"Profile_01_bak.prf", "Profile_02_bak.prf"})
            std::filesystem::remove(folder / name);
        damage(test, folder);
    };
}
void SlotAndBackupDamaged(PlayerFilesTest&, const std::filesystem::path& folder)
{
    for (const char* name : {"Save_01.zul", "Save_01_bak.zul"}) {
        const std::string path = (folder / name).string();
        TovikTest::WriteFile(path, FlipMiddle(TovikTest::ReadFile(path)));
    }
}
PlayerFilesTest::Case Lost(const char* what, const char* damaged, PlayerFilesTest::Damage damage,
                           const char* named, const char* logged = "")
{
    PlayerFilesTest::Case c{what, damaged, WithoutBackups(std::move(damage)), "Bob", kBobPlays, {}};
    c.named = named;
    c.saveIndex = 2;
    c.logged = logged;
    return c;
}
PlayerFilesTest::Case BothLost()
{
    PlayerFilesTest::Case c{"both profiles garbage", kAnn, WithoutBackups(BothProfilesGarbage), "Cid",
                            {"GlobalProfile.prf"},   {}};
    c.named = "Player 1";
    c.saveIndex = 3;
    return c;
}
INSTANTIATE_TEST_SUITE_P(
    PlayerFiles, ADamagedProfileWithoutABackup,
    ::testing::Values(Lost("garbage", kAnn, Overwrite(kAnn, Garbage), "Player 1"),
                      Lost("truncated", kAnn, Overwrite(kAnn, Truncated), "Ann"),
                      Lost("empty", kAnn, Overwrite(kAnn, Emptied), "Player 1"),
                      Lost("larger than the size limit", kAnn, Oversize(kAnn), "Player 1"),
                      Lost("one digit", kAnn, Overwrite(kAnn, OneDigit), "Ann",
                           "its check value does not match"),
                      Lost("slot and backup damaged", "Save_01.zul", SlotAndBackupDamaged, "Ann",
                           "a save slot and its backup are both damaged; it is kept as"),
                      BothLost()),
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
                                                                  "Profile_01_bak.prf", kAnnProgress,
                                                                  kAnnProgressBackup},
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
