// The player's save slots under damage, played through the demo game's real shell over a profile folder the
// game wrote itself: a slot that does not load (a map of another format version, a map that is not one, a
// slot copied from another profile) is set aside untouched and the game goes on from the backup or afresh;
// a save whose map cannot be written whole leaves the slot and its backup as they were; the profile
// written with a save carries that save's played time.
#include "support/test_game_services.h"

#include "core/zull.h"
#include "filesystem/package.h"
#include "filesystem/package_stream.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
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
#include "support/zull_pack.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Tovik;
using namespace Tovik::Win32;

namespace SaveSlotSafetyTest {

namespace fs = std::filesystem;

// The files of a folder by name, with their bytes.
using Folder = std::map<std::string, std::string>;
using Entries = std::vector<std::pair<std::string, std::string>>;

Folder ReadFolder(const std::string& path)
{
    return TovikTest::ReadFolderFiles(path);
}

void WriteFolder(const std::string& path, const Folder& files)
{
    fs::remove_all(path);
    fs::create_directories(path);
    for (const auto& [name, bytes] : files)
        TovikTest::WriteFile(path + name, bytes);
}

// The entries of a pack file's bytes, read with the engine's own loader.
Entries ReadPack(const TovikTest::TempDir& scratch, const std::string& bytes)
{
    const std::string base = scratch.File("read_back");
    TovikTest::WriteFile(base + ".zul", bytes);
    auto loader = std::make_shared<CPackageLoader>(base);
    FileIndex index;
    Entries entries;
    if (!loader->ReadIndex(index, true))
        return entries;
    for (const auto& [name, entry] : index) {
        CStreamReaderPackage stream(entry);
        std::string data(entry.size, '\0');
        if (stream.Read(data.data(), entry.size) != entry.size)
            return {};
        entries.emplace_back(entry.name, data);
    }
    return entries;
}

// The bytes of a pack holding the entries, written with the engine's pack writer (a valid check value).
std::string WritePack(const TovikTest::TempDir& scratch, const Entries& entries)
{
    TovikTest::WriteZullPack(scratch.Path().string(), "written", entries);
    return TovikTest::ReadFile(scratch.File("written.zul"));
}

// The slot's bytes with its binary map changed by `change` and the pack written again, so that its check
// value holds and only the map inside is wrong.
std::string WithMapChanged(const TovikTest::TempDir& scratch, const std::string& pack,
                           const std::function<void(std::string&)>& change)
{
    Entries entries = ReadPack(scratch, pack);
    int maps = 0;
    std::string names;
    for (auto& [name, bytes] : entries) {
        names += " " + name;
        if (name.ends_with("_garden.zullbin")) {
            change(bytes);
            ++maps;
        }
    }
    EXPECT_EQ(maps, 1) << "the demo's slot holds the garden's binary map:" << names;
    return WritePack(scratch, entries);
}

// The slot's bytes without the maps whose names hold `part`, written again with a valid check value: a slot
// written before the game gained those maps.
std::string WithoutMaps(const TovikTest::TempDir& scratch, const std::string& pack, const std::string& part)
{
    Entries kept;
    size_t dropped = 0;
    for (auto& entry : ReadPack(scratch, pack)) {
        if (entry.first.find(part) != std::string::npos && entry.first.find("garden") == std::string::npos)
            ++dropped;
        else
            kept.push_back(std::move(entry));
    }
    EXPECT_GT(dropped, 0u) << "the demo's slot holds a map named after " << part;
    return WritePack(scratch, kept);
}

// The fixture plays the demo as its player does (DemoPlayer's clicks, typing and ways through the game).
struct SaveSlotSafetyFixture : ::testing::Test, TovikTest::DemoPlayer {
    TovikTest::TempDir userData;
    TovikTest::TempDir scratch;
    std::optional<TovikTest::ScopedDataHome> dataHome;
    TovikTest::OffscreenVideo video;

    std::string ProfileFolder() const { return TovikTest::DemoProfileFolder(userData.Path()).string() + "/"; }

    void SetUp() override
    {
        dataHome.emplace(userData.Path().string());
        D3D9::ResetControls();
        if (!D3D9::IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
    }
    void TearDown() override
    {
        Close();
        dataHome.reset();
    }
    // Starts the game in a fresh shell, as the player does.
    void Launch()
    {
        Make();
        ASSERT_NO_FATAL_FAILURE(DemoPlayer::Launch());
    }
    // Closes the game through the menu's quit button and destroys the shell; true when the loop ended.
    bool Quit()
    {
        const bool ended = DemoPlayer::Quit();
        Close();
        return ended;
    }
    // The lantern's cutscene, skipped; the firefly then flies to the lantern.
    void SendTheFireflyToTheLantern()
    {
        Click(480, 470);
        Play(0.2);
        Click(820 + 90, 690 + 28);
        Play(4.5);
    }
    // The firefly of the garden on screen; none when the garden is empty.
    std::shared_ptr<CHierarchyObject2D> Firefly() const
    {
        auto map = Project()->GetActiveMap();
        return CastByClassDescriptor<CHierarchyObject2D>(
            map ? map->FindObjectByPathNoCase("Garden.GardenScene.Firefly") : nullptr);
    }
    static bool SamePlace(const vec2& a, const vec2& b)
    {
        return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
    }
};

} // namespace SaveSlotSafetyTest

using SaveSlotSafetyTest::SaveSlotSafetyFixture;

// Two players' profile folder as the game writes it: Mira has sent the firefly to the lantern, Bob has only
// looked at the garden; each left it through the arrow, which saved it into the player's own slot.
TEST_F(SaveSlotSafetyFixture, ASlotThatDoesNotLoadIsKeptAsideAndAFailedSaveKeepsBothCopies)
{
    using SaveSlotSafetyTest::Folder;
    vec2 start, perched;
    {
        ASSERT_NO_FATAL_FAILURE(Launch());
        ASSERT_NO_FATAL_FAILURE(EnterTheFirstName("Mira"));
        ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
        ASSERT_TRUE(Firefly());
        start = Firefly()->GetWorldPosition();
        ASSERT_NO_FATAL_FAILURE(SendTheFireflyToTheLantern());
        perched = Firefly()->GetWorldPosition();
        ASSERT_FALSE(SamePlace(start, perched));
        ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
        auto manager = CProfileManager::GetInstance();
        auto mira = manager->GetCurrentProfile();
        auto bob = manager->CreateProfile("Bob");
        ASSERT_TRUE(mira && bob);
        manager->SelectProfile(bob);
        ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
        ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
        manager->SelectProfile(mira);
        ASSERT_TRUE(Quit());
    }
    const Folder players = SaveSlotSafetyTest::ReadFolder(ProfileFolder());
    for (const char* name : {"Profile_01.prf", "Profile_02.prf", "Save_01.zul", "Save_01_bak.zul",
                             "Save_02.zul", "Save_02_bak.zul"})
        ASSERT_TRUE(players.count(name)) << name;
    // The slot of a binary map: the container's magic, then (after two words) the map block's tag and
    // version.
    const std::string slot = players.at("Save_01.zul");
    auto version2 = [&](std::string& map) {
        ASSERT_GT(map.size(), 14u);
        ASSERT_EQ(map[12], 7);
        ASSERT_EQ(map[13], 1);
        map[13] = 2;
    };
    auto badMagic = [&](std::string& map) { map[0] = char(map[0] ^ 0x5A); };
    const std::string slotOfVersion2 = SaveSlotSafetyTest::WithMapChanged(scratch, slot, version2);
    const std::string slotOfBadMagic = SaveSlotSafetyTest::WithMapChanged(scratch, slot, badMagic);
    const std::string slotWithoutTheShed = SaveSlotSafetyTest::WithoutMaps(scratch, slot, "shed");

    struct Case {
        const char* what;
        // The player's files as the game finds them on its next start.
        std::map<std::string, std::string> replaced;
        // The garden gets a branch of objects nested deeper than a binary map holds before it is left.
        bool deepBranch;
        // The files that do not load, kept under "<name>.damaged".
        std::set<std::string> setAside;
        // Whether the garden comes back with the firefly at the lantern (else afresh).
        bool resumed;
    };
    const Case cases[] = {
        {"the slot's map block is of a later version; the backup is good",
         {{"Save_01.zul", slotOfVersion2}},
         false,
         {"Save_01.zul"},
         true},
        {"the slot's map is not a binary map; the backup is good",
         {{"Save_01.zul", slotOfBadMagic}},
         false,
         {"Save_01.zul"},
         true},
        {"both copies hold a map of a later version",
         {{"Save_01.zul", slotOfVersion2}, {"Save_01_bak.zul", slotOfVersion2}},
         false,
         {"Save_01.zul", "Save_01_bak.zul"},
         false},
        {"the slot and its backup are copies of another profile's",
         {{"Save_01.zul", players.at("Save_02.zul")}, {"Save_01_bak.zul", players.at("Save_02_bak.zul")}},
         false,
         {"Save_01.zul", "Save_01_bak.zul"},
         false},
        {"the garden cannot be written whole", {}, true, {}, true},
        {"the slot was written before the game had the shed's maps: they start fresh, the garden resumes",
         {{"Save_01.zul", slotWithoutTheShed}, {"Save_01_bak.zul", slotWithoutTheShed}},
         false,
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder before = players;
        for (const auto& [name, bytes] : c.replaced)
            before[name] = bytes;
        SaveSlotSafetyTest::WriteFolder(ProfileFolder(), before);

        // The player starts the game, finds the menu and the garden, plays and leaves it.
        ASSERT_NO_FATAL_FAILURE(Launch());
        Play(2.5);
        ASSERT_EQ(CurrentNode(), "MainMenu");
        ASSERT_EQ(CProfileManager::GetInstance()->GetCurrentProfile()->GetName(), "Mira");
        ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
        ASSERT_TRUE(Firefly()) << "the garden is empty";
        EXPECT_TRUE(SamePlace(Firefly()->GetWorldPosition(), c.resumed ? perched : start));
        if (c.deepBranch) {
            auto map = Project()->GetActiveMap();
            HierarchyObjectPtr parent = map->FindObjectByPathNoCase("Garden.GardenScene");
            for (int depth = 0; parent && depth < 120; ++depth)
                parent = map->CreateObjectByClassName("Branch" + std::to_string(depth), "CPanel", parent);
            ASSERT_TRUE(parent);
        } else if (!c.resumed) {
            ASSERT_NO_FATAL_FAILURE(SendTheFireflyToTheLantern());
            EXPECT_TRUE(SamePlace(Firefly()->GetWorldPosition(), perched));
        }
        ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
        ASSERT_TRUE(Quit());

        // Every file the player had is still there as it was, or kept aside; only Mira's own profile files
        // (the profile and its backup) and the slot that loaded (or was replaced by a fresh game's) are
        // written again.
        const Folder after = SaveSlotSafetyTest::ReadFolder(ProfileFolder());
        std::set<std::string> written = {"GlobalProfile.prf", "Profile_01.prf", "Profile_01_bak.prf"};
        if (!c.deepBranch)
            written.insert({"Save_01.zul", "Save_01_bak.zul"});
        for (const auto& [name, bytes] : before) {
            SCOPED_TRACE(name);
            if (c.setAside.count(name)) {
                ASSERT_TRUE(after.count(name + ".damaged"));
                EXPECT_TRUE(after.at(name + ".damaged") == bytes) << "the refused file was changed";
            }
            ASSERT_TRUE(after.count(name)) << "the file is gone";
            if (!written.count(name) && !name.ends_with(".ach")) {
                EXPECT_TRUE(after.at(name) == bytes) << "the file was changed";
            }
        }
        for (const auto& [name, bytes] : after) {
            const bool keptAside =
                name.ends_with(".damaged") && c.setAside.count(name.substr(0, name.size() - 8));
            EXPECT_TRUE(before.count(name) || keptAside) << "unexpected file " << name;
        }
        if (c.deepBranch) {
            EXPECT_TRUE(after.at("Save_01.zul") == before.at("Save_01.zul"));
            EXPECT_TRUE(after.at("Save_01_bak.zul") == before.at("Save_01_bak.zul"));
        }

        // The player goes on: the next start resumes the garden as it was left, from a slot that loads.
        ASSERT_NO_FATAL_FAILURE(Launch());
        Play(2.5);
        ASSERT_EQ(CurrentNode(), "MainMenu");
        ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
        ASSERT_TRUE(Firefly()) << "the garden is empty";
        EXPECT_TRUE(SamePlace(Firefly()->GetWorldPosition(), perched));
        ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
        ASSERT_TRUE(Quit());
        EXPECT_EQ(SaveSlotSafetyTest::ReadFolder(ProfileFolder()).size(), after.size())
            << "the slot written by the last run was refused";
    }
}

// Leaving the garden saves it: the profile file written with that save holds the time played up to it,
// not the time of the save before.
TEST_F(SaveSlotSafetyFixture, TheProfileWrittenWithASaveCarriesThatSavesPlayedTime)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(EnterTheFirstName("Mira"));
    // The played time runs on the wall clock, so only its growth from one save to the next is certain.
    int before = 0;
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
        Play(2.0);
        ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
        auto profile = CProfileManager::GetInstance()->GetCurrentCProfile();
        ASSERT_TRUE(profile);
        const int played = profile->GetPlayedTime(0);
        EXPECT_GT(played, before);
        before = played;
        const std::string file = TovikTest::ReadFile(ProfileFolder() + "Profile_01.prf");
        EXPECT_NE(file.find("<PlayedTime_SE>" + std::to_string(played) + "</PlayedTime_SE>"),
                  std::string::npos)
            << file;
    }
    ASSERT_TRUE(Quit());
}

// The load job behind a loading screen refuses a slot as the switch's own load does: polled from the frame,
// it sets the slot aside and reads the backup in a second job.
TEST_F(SaveSlotSafetyFixture, TheLoadJobSetsASlotOfALaterVersionAsideAndReadsTheBackup)
{
    vec2 perched;
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(EnterTheFirstName("Mira"));
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_NO_FATAL_FAILURE(SendTheFireflyToTheLantern());
    perched = Firefly()->GetWorldPosition();
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_TRUE(Quit());
    const std::string slot = ProfileFolder() + "Save_01.zul";
    const std::string damaged = SaveSlotSafetyTest::WithMapChanged(scratch, TovikTest::ReadFile(slot),
                                                                   [](std::string& map) { map[13] = 2; });
    TovikTest::WriteFile(slot, damaged);

    ASSERT_NO_FATAL_FAILURE(Launch());
    Play(2.5);
    ASSERT_EQ(CurrentNode(), "MainMenu");
    auto story = CastByClassDescriptor<CProject_GameContent>(Project()->FindChild("Story"));
    ASSERT_TRUE(story);
    // The part's load runs on the loader's thread: waited for within a generous bound of the wall clock.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(45);
    while (!(story->IsLoaded() && !story->IsJobRunning()) && std::chrono::steady_clock::now() < giveUp) {
        story->PollAsyncLoading();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(story->IsLoaded()) << "the story part was not loaded within 45 s";
    auto garden = story->GetMapFor(CastByClassDescriptor<CProject_Hierarchy>(story->FindChild("Garden")));
    ASSERT_TRUE(garden && garden->HasRoot());
    auto firefly = CastByClassDescriptor<CHierarchyObject2D>(
        garden->FindObjectByPathNoCase("Garden.GardenScene.Firefly"));
    ASSERT_TRUE(firefly);
    EXPECT_TRUE(SamePlace(firefly->GetWorldPosition(), perched));
    EXPECT_EQ(TovikTest::ReadFile(slot + ".damaged"), damaged);
    EXPECT_FALSE(std::filesystem::exists(slot));
    story->Unload();
    ASSERT_TRUE(Quit());
}
