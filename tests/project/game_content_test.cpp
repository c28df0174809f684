// Tests of content parts on a small fixture game: a main menu, a loading and a saving screen (cut-scene
// workers), and a content part with two locations, a cut scene, a zoom and a separate HUD map. Loading
// fresh and from the save slot, saving, unloading and loading again object for object, backups, damaged
// slots, the played-time clock, the background jobs behind the worker screens, the settle loop before a
// save, shutdown, and power cuts at every write and sync of one save.
#include "core/zull.h"

#include "support/log_counter.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "support/zull_pack.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "filesystem/file_system.h"
#include "filesystem/package.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/io_manager.h"
#include "logic/actions/state_actions.h"
#include "platform/durable_file.h"
#include "platform/platform_files.h"
#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_back_key.h"
#include "project/project_game_map.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "project/project_tutorial.h"
#include "project/save.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/keyframe.h"
#include "scenario/track.h"
#include "support/hierarchy_answers.h"
#include "support/test_support.h"
#include "widgets/progress_bar.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Tovik;
namespace fs = std::filesystem;

using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

std::string Guid(int map, int n)
{
    return TovikTest::Guid(map, n, 8100);
}

std::string Switcher(int map, int n, const std::string& name, const std::string& target)
{
    return TovikTest::NoFadeSwitcher(name, Guid(map, n), target, "50");
}

std::string Panel(int map, int n, const std::string& name, const std::string& extra = "")
{
    return Object(name, "CPanel", Guid(map, n), Property("Width", "10") + Property("Height", "10") + extra);
}

// The whole tree of a map as XML text: equal texts mean every object and every field are equal.
std::string Dump(const std::shared_ptr<CHierarchy>& map)
{
    if (!map)
        return "<no map>";
    std::vector<unsigned char> bytes;
    map->SaveXmlStream(std::make_shared<CMemoryStreamWriter>(bytes));
    // Objects read from an XML map take fresh identifiers; the references between them follow.
    static const std::regex guid(" GUID=\"[-0-9:]*\"");
    return std::regex_replace(std::string(bytes.begin(), bytes.end()), guid, "");
}

size_t Connections(const std::shared_ptr<CRttiClass>& object, const char* event)
{
    auto trigger = object->GetTrigger(std::string_view(event));
    return trigger ? trigger->GetConnectionCount() : 0;
}

// Frames (with a little time for the workers) until the condition holds, at most about a minute.
template <class Condition> void RunFramesUntil(const std::shared_ptr<CProject>& project, Condition done)
{
    for (int frame = 0; frame < 60000 && !done(); ++frame) {
        project->Update(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

struct GameContentFixture : ::testing::Test {
    TovikTest::TempDir dir;
    std::optional<TovikTest::ScopedDataHome> dataHome;
    std::shared_ptr<CProject> project;
    const std::string menu = Guid(0, 2), loading = Guid(0, 3), saving = Guid(0, 4), part = Guid(0, 5),
                      room = Guid(0, 6), hall = Guid(0, 7), movie = Guid(0, 8), bar = Guid(4, 3);
    uint32_t now = 1000;
    // The fixed test profile while it answers.
    CFixedTestProfile* fixedProfile = nullptr;
    // The engine's own profile manager answers, with the per-user data folder inside the test's folder;
    // otherwise the fixed test profile keeps its slots in <test>/profile/.
    bool realProfiles = false;
    // The start option "USE_SAVE" when not negative, and the game variables' document when not empty.
    int useSave = -1;
    std::string variables;
    // The name of the HUD map's scene, which the engine finds the HUD by.
    std::string hudSceneName = "HUDScene";
    // More objects of the hall's scene.
    std::string hallExtra;

    std::string Folder() const
    {
        // The project's default company and game names, and its collector's edition.
        return realProfiles ? dir.File("data") + "/Vantora/UNKNOWN_GAME_NAME/CE/profile/"
                            : dir.File("profile") + "/";
    }
    std::string SlotFile(const std::string& name) const { return Folder() + name + ".zul"; }
    // The part saved as the players' saves are: the whole unit taken now and written on the save's job,
    // which is waited for.
    void SaveThePart(const std::shared_ptr<CProject_GameContent>& content)
    {
        project->GetSave().WritePart(content);
        project->GetSave().WaitForJob();
    }

    void SetUp() override
    {
        ASSERT_EQ(GetEngine(), nullptr);
        if (realProfiles)
            dataHome.emplace(dir.File("data"));
        CProject_GameContent::SetMillisecondClock([this] { return now; });

        const std::string nodes =
            Object("Menu", "CProject_Hierarchy", menu,
                   Property("Filename", "menu.zullmap") + Property("Is Main Menu", "1")) +
            Object("Loading", "CProject_CutSceneWorkingThread", loading,
                   Property("Filename", "loading.zullmap") + Property("Job Type", "0") +
                       Property("Content", part) + Property("Progress bar", bar)) +
            Object("Saving", "CProject_CutSceneWorkingThread", saving,
                   Property("Filename", "saving.zullmap") + Property("Job Type", "1")) +
            Object("Part", "CProject_GameContent", part, Property("Content Type", "0"),
                   Object("Room", "CProject_Location", room, Property("Filename", "room.zullmap"),
                          Object("CloseUp", "CProject_Zoom", Guid(0, 9),
                                 Property("Filename", "closeup.zullmap"))) +
                       Object("Hall", "CProject_Location", hall, Property("Filename", "hall.zullmap")) +
                       Object("Movie", "CProject_CutScene", movie, Property("Filename", "movie.zullmap")) +
                       Object("Hud", "CProject_HUD", Guid(0, 10), Property("Filename", "hud.zullmap"))) +
            Object("Extras", "CProject_GameContent", Guid(0, 11), Property("Content Type", "2")) +
            Object("Graft", "CProject_CustomMap", Guid(0, 12), Property("Filename", "graft.zullmap"));
        const std::string projectFile =
            Map(Object("Fixture", "CProject", Guid(0, 1), Property("StartUp Hierarchy", menu), nodes));
        auto scene = [](int map, const std::string& children) {
            return Map(Object("Root", "CHierarchyRoot", Guid(map, 1), "",
                              Object("Scene", "CScene2D", Guid(map, 2), "", children)));
        };
        TovikTest::WriteZullPack(
            dir.Path().string(), "Game",
            {{"loadinfo.xml",
              "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul\"/></languages><device "
              "name=\"windows\" packages=\"Game\"/></loadinfo>"},
             {"fixture.zullproject", projectFile},
             {"menu.zullmap",
              scene(1, Switcher(1, 3, "ToRoom", room) + Switcher(1, 4, "ToLoading", loading))},
             {"room.zullmap",
              scene(2, Panel(2, 3, "Lamp", Property("Color", "1:0.5:0.25:1")) +
                           Switcher(2, 4, "ToMovie", movie) + Switcher(2, 5, "ToSaving", saving) +
                           Switcher(2, 6, "ToHall", hall))},
             {"hall.zullmap", scene(3, Panel(3, 3, "Chair") + Panel(3, 4, "Table") + hallExtra)},
             {"loading.zullmap", scene(4, Object("Bar", "CProgressBar", bar, "") + Panel(4, 4, "Marker"))},
             {"saving.zullmap", scene(5, Panel(5, 3, "Marker") + Switcher(5, 4, "ToRoom", room))},
             {"movie.zullmap", scene(6, Switcher(6, 3, "ToHall", hall))},
             {"closeup.zullmap", scene(7, Panel(7, 3, "Detail"))},
             {"graft.zullmap",
              Map(Object("GraftRoot", "CHierarchyRoot", Guid(9, 1), "",
                         Panel(9, 2, "First") + Panel(9, 3, "Second") + Panel(9, 4, "Third")))},
             {"hud.zullmap",
              Map(Object("HudRoot", "CHierarchyRoot", Guid(8, 1), "",
                         Object("TopScene2D", "CScene2D", Guid(8, 2), "") +
                             Object(hudSceneName, "CScene2D", Guid(8, 3), "", Panel(8, 4, "Inventory"))))}});
        TovikTest::WriteFile(dir.File("engine.zull"), "<CONFIG/>");
        static std::string configPath, rootPaths;
        configPath = dir.File("engine");
        rootPaths = dir.File("Game");
        SEngineStartParams params;
        params.configPath = configPath.c_str();
        params.rootPaths = rootPaths.c_str();
        params.rendererType = "Null";
        params.useSave = useSave;
        static std::string variablesPath;
        variablesPath = dir.File("game.json");
        if (!variables.empty()) {
            TovikTest::WriteFile(variablesPath, variables);
            params.variablesPath = variablesPath.c_str();
        }
        IZull* engine = CreateEngine(params);
        ASSERT_NE(engine, nullptr) << GetStartupError();
        if (!realProfiles) {
            fixedProfile = &UseFixedTestProfile();
            fixedProfile->SetFolder(Folder());
        }
        project = LoadProject(*engine, "fixture.zullproject", 0, false);
        ASSERT_TRUE(project);
        project->Start();
        ASSERT_TRUE(project->LoadStartup());
        for (int i = 0; i < 100000 && project->HasStartupJob(); ++i)
            project->Update(0.0);
        ASSERT_FALSE(project->HasStartupJob());
    }
    void TearDown() override
    {
        if (project)
            project->Shutdown(false);
        project.reset();
        DestroyEngine();
        SetDurableFileLayer(nullptr);
        CProject_GameContent::SetMillisecondClock(nullptr);
        fixedProfile = nullptr;
        UseFixedTestProfile();
        dataHome.reset();
    }

    std::shared_ptr<CProject_GameContent> Part() const
    {
        return CastByClassDescriptor<CProject_GameContent>(project->FindChild("Part"));
    }
    std::shared_ptr<CProject_Hierarchy> Node(const std::string& name) const
    {
        auto found = project->FindChild(name);
        if (!found)
            found = Part()->FindChild(name);
        return CastByClassDescriptor<CProject_Hierarchy>(found);
    }
    std::shared_ptr<CHierarchy> MapOf(const std::string& name) const { return Part()->GetMapFor(Node(name)); }
    std::string Current() const { return TovikTest::CurrentNodeName(*project); }
    void SwitchBy(const std::string& switcher) { TovikTest::SwitchThrough(*project, switcher); }
    // The state every object of the part's maps is in, map by map.
    std::map<std::string, std::string> PartState() const
    {
        std::map<std::string, std::string> state;
        for (const char* name : {"Room", "Hall", "Movie"})
            state[name] = Dump(MapOf(name));
        state["HUD"] = Dump(Part()->GetHudMap());
        return state;
    }
    // Changes one object of each kind: a field, a deleted object, a new one.
    void PlayAFewMoves()
    {
        auto lamp = CastByClassDescriptor<CWidget>(MapOf("Room")->FindObjectByPath("Scene.Lamp"));
        ASSERT_TRUE(lamp);
        lamp->SetColor(color{0.0f, 1.0f, 0.0f, 1.0f});
        auto hallMap = MapOf("Hall");
        hallMap->DeleteObject(hallMap->FindObjectByPath("Scene.Chair"));
        ASSERT_TRUE(hallMap->CreateObjectByClassName("Vase", "CPanel", hallMap->FindObjectByPath("Scene")));
    }
};

} // namespace

namespace {

// A disk in memory that knows what a power cut keeps: a file's bytes as they were at its last sync, a name
// as it was at its folder's last sync. Every call is also made on the real disk, so the save can read back
// what it wrote; after the cut, Restore writes the surviving state of the watched files to the real disk.
// The call numbered `cutAt` and every later one fail and change nothing.
class CPowerCutLayer final : public IDurableFileLayer {
public:
    CPowerCutLayer(IDurableFileLayer& real, const std::vector<std::string>& watched) : m_real(real)
    {
        for (const std::string& path : watched) {
            m_watched.push_back(path);
            if (!fs::exists(path))
                continue;
            const int inode = ++m_lastInode;
            const std::string bytes = TovikTest::ReadFile(path);
            m_inodes[inode] = {bytes, bytes};
            m_live[path] = m_kept[path] = inode;
        }
    }
    int calls = 0;
    int cutAt = -1;

    int Create(const std::string& path) override
    {
        if (!Step())
            return -1;
        const int handle = m_real.Create(path);
        if (handle >= 0) {
            m_handles[handle] = ++m_lastInode;
            m_inodes[m_lastInode] = {};
            m_live[path] = m_lastInode;
        }
        return handle;
    }
    bool Write(int handle, const void* data, std::size_t size) override
    {
        if (!Step() || !m_real.Write(handle, data, size))
            return false;
        m_inodes[m_handles[handle]].live.append(static_cast<const char*>(data), size);
        return true;
    }
    // The model decides what a sync keeps, so the real disk is not made to wait for it.
    bool Sync(int handle) override
    {
        if (!Step())
            return false;
        Inode& inode = m_inodes[m_handles[handle]];
        inode.kept = inode.live;
        return true;
    }
    bool Close(int handle) override
    {
        const bool ok = Step() && m_real.Close(handle);
        m_handles.erase(handle);
        return ok;
    }
    bool Rename(const std::string& from, const std::string& to) override
    {
        if (!Step() || !m_real.Rename(from, to))
            return false;
        m_renamed[to] = m_inodes[m_live[from]].live;
        m_live[to] = m_live[from];
        m_live.erase(from);
        return true;
    }
    bool Remove(const std::string& path) override
    {
        if (!Step() || !m_real.Remove(path))
            return false;
        m_live.erase(path);
        return true;
    }
    bool SyncFolder(const std::string&) override
    {
        if (!Step())
            return false;
        m_kept = m_live;
        return true;
    }

    // What a restart finds under the path; "-" for no file.
    std::string Survivor(const std::string& path) const
    {
        auto name = m_kept.find(path);
        return name == m_kept.end() ? "-" : m_inodes.at(name->second).kept;
    }
    // The whole content of the file that was renamed onto the path; "-" when none was.
    std::string Renamed(const std::string& path) const
    {
        auto it = m_renamed.find(path);
        return it == m_renamed.end() ? "-" : it->second;
    }
    void Restore() const
    {
        for (const std::string& path : m_watched) {
            fs::remove(path);
            const std::string kept = Survivor(path);
            if (kept != "-")
                TovikTest::WriteFile(path, kept);
        }
    }

private:
    struct Inode {
        std::string live, kept;
    };
    bool Step()
    {
        const int index = calls++;
        return cutAt < 0 || index < cutAt;
    }

    IDurableFileLayer& m_real;
    std::vector<std::string> m_watched;
    std::map<int, Inode> m_inodes;
    std::map<int, int> m_handles;
    std::map<std::string, int> m_live, m_kept;
    std::map<std::string, std::string> m_renamed;
    int m_lastInode = 0;
};

} // namespace

TEST_F(GameContentFixture, TheTableHoldsTheMapNodesOfThePartAndTheHudFile)
{
    std::set<std::string> names;
    for (const auto& [node, entry] : Part()->GetHierarchyTable()) {
        names.insert(node->GetName());
        EXPECT_TRUE(entry.contentEntry);
        EXPECT_FALSE(entry.map);
    }
    // Zooms are read into zoom groups, the HUD node names the separate HUD file.
    EXPECT_EQ(names, (std::set<std::string>{"Room", "Hall", "Movie"}));
    EXPECT_EQ(Part()->GetHudFileName(), "hud.zullmap");
}

struct MisnamedHudSceneFixture : GameContentFixture {
    MisnamedHudSceneFixture() { hudSceneName = "HudScene"; }
};

TEST_F(MisnamedHudSceneFixture, AHudMapWithoutItsSceneIsNamedInAWarning)
{
    TovikTest::LogLineCapture log;
    Part()->Load(false);
    EXPECT_FALSE(Part()->GetHudScene());
    EXPECT_TRUE(log.Has({"hud.zullmap", "no object named \"HUDScene\"", "What the HUD holds"}));
}

TEST_F(GameContentFixture, AFreshLoadReadsEveryMapOnceAndTheSeparateHud)
{
    auto content = Part();
    EXPECT_FALSE(content->Load(false)) << "no map of the part holds a HUDScene";
    EXPECT_TRUE(content->IsLoaded());
    EXPECT_FLOAT_EQ(content->GetLoadProgress(), 1.0f);
    for (const char* name : {"Room", "Hall", "Movie"}) {
        ASSERT_TRUE(MapOf(name)) << name;
        EXPECT_TRUE(MapOf(name)->HasRoot()) << name;
    }
    ASSERT_TRUE(content->GetHudMap());
    auto hud = content->GetHudScene();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->GetName(), "HUDScene");
    // "TopScene2D" is moved to the end of its siblings so that it draws above the HUD.
    auto root = content->GetHudMap()->GetRoot();
    EXPECT_EQ(root->GetChildObject(root->GetChildCount() - 1)->GetName(), "TopScene2D");
    EXPECT_TRUE(GetProjectProfiles().IsGameStarted(0));

    // A second load touches nothing.
    auto roomMap = MapOf("Room");
    content->Load(false);
    EXPECT_EQ(MapOf("Room"), roomMap);

    // A part without maps is loaded at once, with its progress at 0.
    auto extras = CastByClassDescriptor<CProject_GameContent>(project->FindChild("Extras"));
    extras->Load(false);
    EXPECT_TRUE(extras->IsLoaded());
    EXPECT_FLOAT_EQ(extras->GetLoadProgress(), 0.0f);
}

TEST_F(GameContentFixture, SavingUnloadingAndLoadingAgainRestoresEveryObject)
{
    auto content = Part();
    content->Load(false);
    const auto fresh = PartState();
    PlayAFewMoves();
    const auto played = PartState();
    ASSERT_NE(played, fresh);

    SaveThePart(content);
    ASSERT_TRUE(fs::exists(SlotFile("Save_01")));
    // With backups on, the backup is a copy of the pack just written; no temporary file is left.
    EXPECT_EQ(TovikTest::ReadFile(SlotFile("Save_01_bak")), TovikTest::ReadFile(SlotFile("Save_01")));
    EXPECT_FALSE(fs::exists(DurableTemporaryPath(SlotFile("Save_01"))));

    content->Unload();
    EXPECT_FALSE(content->IsLoaded());
    EXPECT_FALSE(MapOf("Room"));
    EXPECT_FLOAT_EQ(content->GetLoadProgress(), 0.0f);

    content->Load(true);
    EXPECT_EQ(PartState(), played);
    // The slot's checked bytes served the load and are let go when it ends; the slot stays mounted.
    std::vector<std::string> names;
    GetEngine()->GetFileSystem()->GetFileList(names);
    size_t slotEntries = 0;
    for (const std::string& name : names) {
        const SFileEntry& entry = GetEngine()->GetFileSystem()->GetFileEntry(name);
        if (entry.pack && entry.pack->GetBasePath() == Folder() + "Save_01") {
            ++slotEntries;
            EXPECT_EQ(entry.pack->GetKeptBytes(), nullptr) << name;
        }
    }
    EXPECT_GT(slotEntries, 0u);

    // A fresh start ignores the save.
    content->Unload();
    content->Load(false);
    EXPECT_EQ(PartState(), fresh);
}

// The hall holds a curtain that a fader scenario darkens: one track of two colour keys, which a binary
// write of the map could pack into a key store.
struct CurtainFixture : GameContentFixture {
    CurtainFixture()
    {
        const std::string track = Object(
            "Track", "CTrack", Guid(3, 12), Property("Object", Guid(3, 10)) + Property("Property", "Color"),
            Object("Clear", "CKeyColor", Guid(3, 13),
                   Property("Time Offset", "0") + Property("Blend Mode", "1") +
                       Property("Color", "1:1:1:0")) +
                Object("Dark", "CKeyColor", Guid(3, 14),
                       Property("Time Offset", "1.5") + Property("Blend Mode", "1") +
                           Property("Color", "0:0:0:1")));
        hallExtra =
            Object("Curtain", "CPanel", Guid(3, 10), Property("Width", "10") + Property("Height", "10"),
                   Object("Fade", "CFaderScenario", Guid(3, 11),
                          Property("Direction", "1") + Property("Type", "0"), track));
    }
    std::shared_ptr<CTrack> Track() const
    {
        return CastByClassDescriptor<CTrack>(MapOf("Hall")->FindObjectByPath("Scene.Curtain.Fade.Track"));
    }
    // The objects of the hall, its root with them.
    size_t HallObjects() const
    {
        std::vector<HierarchyObjectPtr> open{MapOf("Hall")->GetRoot()};
        size_t count = 0;
        while (!open.empty()) {
            HierarchyObjectPtr object = open.back();
            open.pop_back();
            ++count;
            for (unsigned i = 0; i < object->GetChildCount(); ++i)
                open.push_back(object->GetChildObject(i));
        }
        return count;
    }
    // The colour keys of the track as objects of the map, by name.
    std::vector<std::string> KeyObjects() const
    {
        std::vector<std::string> names;
        if (std::shared_ptr<CTrack> track = Track())
            for (unsigned i = 0; i < track->GetChildCount(); ++i)
                if (auto key = CastByClassDescriptor<CKeyColor>(track->GetChildObject(i)))
                    names.push_back(key->GetName());
        return names;
    }
};

TEST_F(CurtainFixture, ASaveLeavesTheFadersKeysInTheLiveMapAndTheSavedCopyLoadsBackWithThem)
{
    auto content = Part();
    content->Load(false);
    const std::vector<std::string> keys{"Clear", "Dark"};
    ASSERT_EQ(KeyObjects(), keys);
    // The curtain is half dark when the game is saved.
    std::shared_ptr<CTrack> track = Track();
    track->Start(0.0f, true);
    track->Update(0.75f);
    const auto played = PartState();
    const size_t objects = HallObjects();

    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        SaveThePart(content);
        EXPECT_EQ(KeyObjects(), keys);
        EXPECT_FALSE(Track()->HasKeyStore());
        EXPECT_EQ(HallObjects(), objects);
        EXPECT_EQ(PartState(), played);
    }
    // The fade goes on from where it was, to the dark key.
    Track()->Update(1.0f);
    color shade;
    ASSERT_TRUE(Track()->GetKeyColor(1, shade));
    EXPECT_FLOAT_EQ(shade.a, 1.0f);

    content->Unload();
    content->Load(true);
    EXPECT_EQ(KeyObjects(), keys);
    EXPECT_EQ(HallObjects(), objects);
    EXPECT_EQ(Track()->GetKeyCount(), 2u);
}

TEST_F(GameContentFixture, DamagedOrMissingSlotsFallBackToTheBackupThenToAFreshStart)
{
    auto content = Part();
    content->Load(false);
    const auto fresh = PartState();
    PlayAFewMoves();
    const auto played = PartState();
    SaveThePart(content);
    content->Unload();
    const std::string pack = TovikTest::ReadFile(SlotFile("Save_01"));

    struct Case {
        const char* what;
        std::string slot;   // the main pack's bytes; "-" for none
        std::string backup; // the backup's bytes; "-" for none
        bool restored;
        bool fromBackup;
    };
    std::string flipped = pack;
    flipped[flipped.size() / 2] ^= 0x40;
    const Case cases[] = {
        {"main slot damaged, backup good", flipped, pack, true, true},
        {"main slot cut short, backup good", pack.substr(0, pack.size() / 3), pack, true, true},
        {"main slot missing, backup good", "-", pack, true, true},
        {"main slot good", pack, "-", true, false},
        {"both damaged", flipped, pack.substr(0, 100), false, false},
        {"nothing saved", "-", "-", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, bytes] : {std::pair{"Save_01", c.slot}, std::pair{"Save_01_bak", c.backup}}) {
            fs::remove(SlotFile(name));
            if (bytes != "-")
                TovikTest::WriteFile(SlotFile(name), bytes);
        }
        TovikTest::ErrorLogCounter warnings("CProject_GameContent::Load", LOG_WARNING);
        content->Load(true);
        EXPECT_EQ(PartState(), c.restored ? played : fresh);
        EXPECT_EQ(warnings.count({"its backup", "Save_01_bak.zul", "Save_01.zul"}), c.fromBackup ? 1 : 0)
            << "the backup read is logged, naming both files";
        content->Unload();
    }
}

TEST_F(GameContentFixture, BackupsOffDropTheOldBackupOnlyAfterTheNewSlotIsComplete)
{
    auto content = Part();
    content->Load(false);
    SaveThePart(content);
    ASSERT_TRUE(fs::exists(SlotFile("Save_01_bak")));
    ASSERT_TRUE(fixedProfile);
    fixedProfile->SetBackupsEnabled(false);

    // A save that cannot be written keeps the slot and the backup.
    const std::string before = TovikTest::ReadFile(SlotFile("Save_01"));
    PlayAFewMoves();
    {
        CPowerCutLayer failing(GetDurableFileLayer(), {});
        failing.cutAt = 0;
        SetDurableFileLayer(&failing);
        SaveThePart(content);
        SetDurableFileLayer(nullptr);
    }
    EXPECT_EQ(TovikTest::ReadFile(SlotFile("Save_01")), before);
    EXPECT_TRUE(fs::exists(SlotFile("Save_01_bak")));

    SaveThePart(content);
    EXPECT_NE(TovikTest::ReadFile(SlotFile("Save_01")), before);
    EXPECT_FALSE(fs::exists(SlotFile("Save_01_bak")));
}

TEST_F(GameContentFixture, NothingIsWrittenForADisabledOrFinishedPartButThePlayedTimeIs)
{
    SwitchBy("ToRoom");
    auto content = Part();
    struct Case {
        const char* what;
        bool disabled, finished;
    };
    const Case cases[] = {
        {"save disabled", true, false},
        {"finished", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        content->m_saveDisabled = c.disabled;
        if (c.finished)
            content->MarkFinished();
        const uint32_t before = content->GetPlayedTime();
        now += 1500;
        project->Update(0.0);
        ASSERT_EQ(content->GetPlayedTime(), before + 1500);
        SaveThePart(content);
        EXPECT_FALSE(fs::exists(SlotFile("Save_01")));
        EXPECT_EQ(GetProjectProfiles().PlayedTime(0), content->GetPlayedTime());
        content->m_saveDisabled = false;
    }
}

TEST_F(GameContentFixture, ThePlayedTimeClockCountsOnlyTheCurrentRunningPartAndSaturates)
{
    SwitchBy("ToRoom");
    auto content = Part();
    ASSERT_EQ(project->GetGameContent(), content);
    const uint32_t start = content->GetPlayedTime();
    now += 250;
    content->Update(0.0);
    EXPECT_EQ(content->GetPlayedTime(), start + 250);

    // While the application is inactive the clock stands still, and the time away is not counted later.
    project->OnSuspend(false);
    now += 1000;
    content->Update(0.0);
    project->OnSuspend(true);
    now += 10;
    content->Update(0.0);
    EXPECT_EQ(content->GetPlayedTime(), start + 260);

    // Another content part's clock does not count while this one is current.
    auto extras = CastByClassDescriptor<CProject_GameContent>(project->FindChild("Extras"));
    const uint32_t extrasBefore = extras->GetPlayedTime();
    now += 500;
    extras->Update(0.0);
    EXPECT_EQ(extras->GetPlayedTime(), extrasBefore);

    // The sum stops at the largest value instead of wrapping.
    GetProjectProfiles().SetPlayedTime(0, 0xFFFFFF00u);
    content->Unload();
    content->Load(false);
    EXPECT_EQ(content->GetPlayedTime(), 0xFFFFFF00u);
    now += 1000;
    content->Update(0.0);
    EXPECT_EQ(content->GetPlayedTime(), 0xFFFFFFFFu);
}

TEST_F(GameContentFixture, LeavingThePartForTheMenuSavesItAndEnteringItAgainResumes)
{
    SwitchBy("ToRoom");
    PlayAFewMoves();
    SwitchBy("ToSaving");
    // The saving screen's job writes the part as it is now, then unloads it.
    ASSERT_TRUE(Part()->IsLoaded());
    const auto played = PartState();
    RunFramesUntil(project, [&] { return !Part()->IsLoaded(); });
    EXPECT_FALSE(Part()->IsLoaded());
    EXPECT_FALSE(project->GetGameContent());
    EXPECT_EQ(Connections(project, "UpdateWorkingThread"), 0u);
    EXPECT_EQ(Connections(Part(), "JobCompleted"), 0u);
    ASSERT_TRUE(fs::exists(SlotFile("Save_01")));

    Part()->Load(true);
    EXPECT_EQ(PartState(), played);
}

TEST_F(GameContentFixture, TheLoadingScreenRunsTheLoadJobShowsItsProgressAndFiresOnJobCompleted)
{
    // An action under the worker's "OnJobCompleted" hides the loading screen's marker.
    auto worker = Node("Loading");
    auto own = project->GetOwner();
    auto slot = own->CreateObjectByClassName("OnJobCompleted", "CHierarchyObject", worker);
    auto hide =
        std::static_pointer_cast<CHideAction>(own->CreateObjectByClassName("Hide", "CHideAction", slot));
    ASSERT_TRUE(hide);

    SwitchBy("ToLoading");
    auto marker = CastByClassDescriptor<CWidget>(project->GetActiveMap()->FindObjectByPath("Scene.Marker"));
    auto progress =
        CastByClassDescriptor<CBaseProgressBar>(project->GetActiveMap()->FindObjectByPath("Scene.Bar"));
    ASSERT_TRUE(marker && progress);
    hide->m_Targets.emplace_back(marker);
    marker->MakeVisible();
    ASSERT_EQ(Connections(project, "UpdateWorkingThread"), 1u);

    RunFramesUntil(project, [&] { return !marker->IsVisible(); });
    EXPECT_FALSE(marker->IsVisible()) << "\"OnJobCompleted\" never fired";
    EXPECT_TRUE(Part()->IsLoaded());
    EXPECT_TRUE(MapOf("Room")->HasRoot());
    EXPECT_EQ(Connections(project, "UpdateWorkingThread"), 0u);
    EXPECT_EQ(Connections(Part(), "JobCompleted"), 0u);
    // The bar follows the job to its end.
    project->Update(1.0 / 60);
    EXPECT_FLOAT_EQ(progress->GetValue(), 1.0f);
}

TEST_F(GameContentFixture, ALoadWorkerWithoutAContentCompletesDuringItsEntry)
{
    auto worker = std::static_pointer_cast<CProject_CutSceneWorkingThread>(Node("Loading"));
    worker->m_content.Reset();
    worker->OnEnter(Part());
    EXPECT_EQ(Connections(project, "UpdateWorkingThread"), 0u);
    // A save worker ignores its own "Content" and takes the one it is handed.
    auto saver = std::static_pointer_cast<CProject_CutSceneWorkingThread>(Node("Saving"));
    saver->OnEnter(nullptr);
    EXPECT_EQ(Connections(project, "UpdateWorkingThread"), 0u);
    saver->OnEnter(Part());
    EXPECT_EQ(Connections(project, "UpdateWorkingThread"), 1u);
}

TEST_F(GameContentFixture, ASaveFromALocationPlaysAQueuedCutSceneThroughFirst)
{
    SwitchBy("ToRoom");
    auto toMovie =
        CastByClassDescriptor<CHierarchySwitcher>(project->GetActiveMap()->FindObjectByPath("Scene.ToMovie"));
    toMovie->SetActiveProperty(true);
    project->SaveGame(false, false);
    EXPECT_EQ(Current(), "Movie");
    EXPECT_EQ(project->GetActiveMap(), MapOf("Movie"));
    project->WaitForSaveJob();
    EXPECT_TRUE(fs::exists(SlotFile("Save_01")));

    // A finished part is not settled (nor saved).
    SwitchBy("ToHall");
    Part()->MarkFinished();
    auto hallMap = project->GetActiveMap();
    project->SaveGame(false, false);
    EXPECT_EQ(Current(), "Hall");
    EXPECT_EQ(project->GetActiveMap(), hallMap);
}

TEST_F(GameContentFixture, LeavingALevelOfThePartReportsItAsAGameEvent)
{
    SwitchBy("ToRoom");
    std::vector<SGameEventReport> reports;
    {
        TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> project;
        project->reportGameEvent = [&](const std::shared_ptr<CHierarchy>&, const SGameEventReport& report) {
            reports.push_back(report);
        };
        SwitchBy("ToHall");
    }
    // Action Leave (2), category Level (8), the room's node, untimed.
    const auto leave = std::find_if(reports.begin(), reports.end(),
                                    [](const SGameEventReport& r) { return r.category == 8 && r.code == 2; });
    ASSERT_NE(leave, reports.end());
    EXPECT_EQ(leave->object, Node("Room"));
    EXPECT_FALSE(leave->timed);
}

namespace {

// Counts the durable writes of save packs and passes every call on to the real layer, but refuses to create
// the files whose path holds `refused` when it is given.
class CCountingLayer final : public IDurableFileLayer {
public:
    explicit CCountingLayer(IDurableFileLayer& real, std::string refused = {})
        : m_real(real), m_refused(std::move(refused))
    {
    }
    int packsCreated = 0;
    int Create(const std::string& path) override
    {
        if (!m_refused.empty() && path.find(m_refused) != std::string::npos)
            return -1;
        if (path.find("Save_01.zul") != std::string::npos)
            ++packsCreated;
        return m_real.Create(path);
    }
    bool Write(int h, const void* d, std::size_t n) override { return m_real.Write(h, d, n); }
    bool Sync(int h) override { return m_real.Sync(h); }
    bool Close(int h) override { return m_real.Close(h); }
    bool Rename(const std::string& a, const std::string& b) override { return m_real.Rename(a, b); }
    bool Remove(const std::string& p) override { return m_real.Remove(p); }
    bool SyncFolder(const std::string& f) override { return m_real.SyncFolder(f); }

private:
    IDurableFileLayer& m_real;
    std::string m_refused;
};

} // namespace

TEST_F(GameContentFixture, ABackupThatCannotBeWrittenLeavesTheNewSlotAndTheOldBackup)
{
    auto content = Part();
    content->Load(false);
    SaveThePart(content);
    const std::string oldPack = TovikTest::ReadFile(SlotFile("Save_01"));
    PlayAFewMoves();
    const auto played = PartState();
    // The backup's temporary file cannot be made; the slot's can.
    CCountingLayer noBackup(GetDurableFileLayer(), "_bak");
    SetDurableFileLayer(&noBackup);
    SaveThePart(content);
    SetDurableFileLayer(nullptr);
    EXPECT_NE(TovikTest::ReadFile(SlotFile("Save_01")), oldPack);
    EXPECT_EQ(TovikTest::ReadFile(SlotFile("Save_01_bak")), oldPack);
    content->Unload();
    content->Load(true);
    EXPECT_EQ(PartState(), played);
}

TEST_F(GameContentFixture, ShutdownInsideThePartSavesItOnceAndReleasesEveryMap)
{
    SwitchBy("ToRoom");
    PlayAFewMoves();
    const auto played = PartState();
    CCountingLayer counting(GetDurableFileLayer());
    SetDurableFileLayer(&counting);
    auto content = Part();
    project->Shutdown(false);
    SetDurableFileLayer(nullptr);
    EXPECT_EQ(counting.packsCreated, 1);
    EXPECT_FALSE(content->IsLoaded());
    EXPECT_FALSE(project->GetActiveMap());
    EXPECT_FALSE(project->GetCurrentNode());
    EXPECT_TRUE(project->GetHierarchyTable().empty());
    ASSERT_TRUE(fixedProfile);
    EXPECT_GE(fixedProfile->GetProfileSaves(), 1);
    project.reset();
    DestroyEngine();

    // The next run resumes where this one ended. The HUD scene was saved inside the room's map, where it
    // was shown, so no separate HUD map is read; the cursor object shown in it is the running game's and
    // was left out of the save.
    SetUp();
    Part()->Load(true);
    auto resumed = PartState(), expected = played;
    EXPECT_EQ(resumed.at("HUD"), "<no map>");
    resumed.erase("HUD");
    expected.erase("HUD");
    ASSERT_NE(expected.at("Room").find("CCursorObject"), std::string::npos);
    static const std::regex cursor("\\s*<OBJECT CLASSNAME=\"CCursorObject\"[^>]*/>");
    expected["Room"] = std::regex_replace(expected["Room"], cursor, "");
    EXPECT_EQ(resumed, expected);
}

TEST_F(GameContentFixture, QuittingFromAPartThatIsNeverSavedWritesNoPackButStillSavesTheProfiles)
{
    SwitchBy("ToRoom");
    auto content = Part();
    content->m_saveDisabled = true;
    project->Shutdown(false);
    EXPECT_FALSE(fs::exists(SlotFile("Save_01")));
    EXPECT_FALSE(content->IsLoaded());
    ASSERT_TRUE(fixedProfile);
    EXPECT_GE(fixedProfile->GetProfileSaves(), 1);
}

TEST_F(GameContentFixture, APowerCutAtAnyWriteOrSyncOfASaveLeavesTheOldOrTheNewSave)
{
    auto content = Part();
    content->Load(false);
    SaveThePart(content);
    const auto oldState = PartState();
    const std::string oldPack = TovikTest::ReadFile(SlotFile("Save_01"));
    PlayAFewMoves();
    const auto newState = PartState();

    const std::string slot = ToOsPath(ToAbsolutePath(SlotFile("Save_01")));
    const std::string backup = ToOsPath(ToAbsolutePath(SlotFile("Save_01_bak")));
    const std::vector<std::string> watched{slot, backup, DurableTemporaryPath(slot),
                                           DurableTemporaryPath(backup)};
    IDurableFileLayer& real = GetDurableFileLayer();
    // The calls of one whole save, counted without a cut.
    int total = 0;
    {
        CPowerCutLayer count(real, watched);
        SetDurableFileLayer(&count);
        std::srand(7);
        SaveThePart(content);
        SetDurableFileLayer(nullptr);
        total = count.calls;
    }
    ASSERT_GE(total, 12) << "two files, each created, written, synced, closed, renamed and its folder synced";
    const std::string newPack = TovikTest::ReadFile(SlotFile("Save_01"));
    ASSERT_NE(newPack, oldPack);

    for (int cut = 0; cut <= total; ++cut) {
        SCOPED_TRACE("power cut before call " + std::to_string(cut));
        // The old save on disk, the new state in memory; the check start of the pack drawn the same way.
        for (const std::string& path : {slot, backup})
            TovikTest::WriteFile(path, oldPack);
        fs::remove(watched[2]);
        fs::remove(watched[3]);
        CPowerCutLayer layer(real, watched);
        layer.cutAt = cut;
        SetDurableFileLayer(&layer);
        std::srand(7);
        SaveThePart(content);
        SetDurableFileLayer(nullptr);
        layer.Restore();
        for (const std::string& path : {slot, backup}) {
            const std::string left = layer.Survivor(path);
            EXPECT_TRUE(left == oldPack || left == layer.Renamed(path))
                << path << " holds " << left.size() << " bytes";
        }
        // The backup, written and synced beside the slot, replaces the old one only after the new slot.
        if (layer.Survivor(backup) != oldPack) {
            EXPECT_EQ(layer.Survivor(slot), layer.Renamed(slot)) << "a new backup beside the old slot";
        }
        // The slot loads: the old state or the new one, never a mixture or a fresh start.
        content->Unload();
        content->Load(true);
        const auto loaded = PartState();
        EXPECT_TRUE(loaded == oldState || loaded == newState);
        if (cut == total) {
            EXPECT_EQ(loaded, newState);
        }
        // The new state back in memory for the next round.
        content->Unload();
        TovikTest::WriteFile(slot, newPack);
        content->Load(true);
        ASSERT_EQ(PartState(), newState);
    }
}

// ---- a save process killed at random moments
// ----------------------------------------------------------------
//
// A child process (this test binary again, running the disabled case below) resumes the part from the slot
// and saves it over and over, one more step each time; the parent kills it with SIGKILL at a random moment
// of its saving, again and again. After every kill the slot must load, with at least the progress of the
// last kill: an interrupted save leaves the old or the new save, never a damaged one or none.
// TOVIK_SAVE_KILLS sets the number of kills (a soak run takes 10000).

namespace {

const char* const kChildFolder = "TOVIK_SAVE_LOOP_FOLDER";

int LampStep(const std::shared_ptr<CHierarchy>& room)
{
    auto lamp =
        CastByClassDescriptor<CHierarchyObject2D>(room ? room->FindObjectByPath("Scene.Lamp") : nullptr);
    return lamp ? int(lamp->GetPosition().x) : -1;
}

} // namespace

TEST_F(GameContentFixture, DISABLED_ChildSavesInALoop)
{
    const char* folder = std::getenv(kChildFolder);
    ASSERT_TRUE(folder);
    const std::string target = folder;
    ASSERT_TRUE(fixedProfile);
    fixedProfile->SetFolder(target);
    auto content = Part();
    content->Load(true);
    auto lamp = CastByClassDescriptor<CHierarchyObject2D>(MapOf("Room")->FindObjectByPath("Scene.Lamp"));
    ASSERT_TRUE(lamp);
    TovikTest::WriteFile(target + "ready", "1");
    for (int step = LampStep(MapOf("Room")) + 1;; ++step) {
        lamp->SetPosition(vec2{float(step), 0.0f});
        SaveThePart(content);
    }
}

TEST_F(GameContentFixture, ASaveKilledAtRandomMomentsAlwaysLeavesALoadableSlot)
{
    const char* kills = std::getenv("TOVIK_SAVE_KILLS");
    const int rounds = kills ? std::max(1, std::atoi(kills)) : 200;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string folder = Folder();
    fs::create_directories(folder);
    // The child's environment, made before any fork: only exec runs between fork and exec.
    // Each child is killed, so its own scratch folders would stay behind: they go into this test's folder,
    // which goes with the test.
    const std::string childTemp = folder + "child-tmp";
    fs::create_directories(childTemp);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::string_view(*entry).rfind("TMPDIR=", 0) != 0)
            environment.emplace_back(*entry);
    environment.push_back(std::string(kChildFolder) + "=" + folder);
    environment.push_back("TMPDIR=" + childTemp);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::srand(20);
    int lastStep = -1, resumed = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        fs::remove(folder + "ready");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            execle(self.c_str(), self.c_str(), "--gtest_also_run_disabled_tests",
                   "--gtest_filter=GameContentFixture.DISABLED_ChildSavesInALoop",
                   static_cast<char*>(nullptr), envp.data());
            _exit(127);
        }
        for (int wait = 0; wait < 20000 && !fs::exists(folder + "ready"); ++wait)
            usleep(500);
        // Somewhere inside one of the saves that follow: a small save takes well under a millisecond to a
        // few milliseconds, so the kill lands before, inside and between the writes, syncs and renames.
        usleep(useconds_t(std::rand() % 8000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << status;

        auto content = Part();
        content->Load(true);
        const int step = LampStep(MapOf("Room"));
        content->Unload();
        if (fs::exists(SlotFile("Save_01"))) {
            EXPECT_GE(step, 1) << "a slot is there but did not load";
            EXPECT_GE(step, lastStep) << "progress went back";
            lastStep = std::max(lastStep, step);
            ++resumed;
        }
    }
    // Most kills come after at least one complete save.
    EXPECT_GT(resumed, rounds / 2);
    EXPECT_GT(lastStep, 0);
}

// ---- the custom map node
// ----------------------------------------------------------------------------------

namespace {

// Holds the loader thread at the end of its next load until released, so the I/O manager stays busy.
class CHoldingLoadListener final : public IIOListener {
public:
    void OnLoadStarted(const std::shared_ptr<IIOManager>&) override {}
    void OnLoadNotStarted(const std::shared_ptr<IIOManager>&) override {}
    void OnLoadFinished(const std::shared_ptr<IIOManager>&) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
    }
    void WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false, m_released = false;
};

} // namespace

TEST_F(GameContentFixture, ACustomMapGraftsItsObjectsUnderTheRequesterInFileOrderThenFiresOnLoad)
{
    auto graft = CastByClassDescriptor<CProject_CustomMap>(project->FindChild("Graft"));
    ASSERT_TRUE(graft);
    std::shared_ptr<CIOManager> io = GetEngine()->GetIOManager();
    EXPECT_FALSE(graft->RequestLoad(nullptr, nullptr));
    EXPECT_EQ(graft->GetLoadState(), CProject_CustomMap::kIdle);

    // "OnLoad" hides a flag of the menu.
    auto menuMap = project->GetActiveMap();
    auto target = menuMap->FindObjectByPath("Scene");
    auto flag = std::static_pointer_cast<CWidget>(menuMap->CreateObjectByClassName("Flag", "CPanel", target));
    ASSERT_TRUE(flag && target);
    flag->MakeVisible();
    ASSERT_TRUE(graft->AcquireTrigger("OnLoad")->Connect(flag, "Hide"));
    auto run = [&] {
        for (int frame = 0; frame < 60000 && graft->GetLoadState() != CProject_CustomMap::kIdle; ++frame) {
            graft->Update(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(graft->GetLoadState(), CProject_CustomMap::kIdle);
    };

    // While another load keeps the I/O manager busy, the request waits.
    {
        auto holder = std::make_shared<CHoldingLoadListener>();
        io->AddListener(holder);
        auto other = GetEngine()->CreateHierarchy(false);
        ASSERT_TRUE(io->Load(other, "hall.zullmap", true));
        holder->WaitUntilHeld();
        io->RemoveListener(holder);
        ASSERT_TRUE(graft->RequestLoad(target, nullptr));
        for (int frame = 0; frame < 5; ++frame)
            graft->Update(0.0f);
        EXPECT_EQ(graft->GetLoadState(), CProject_CustomMap::kLoadRequested);
        holder->Release();
        io->WaitUntilIdle();
        other->Clear();
    }
    const unsigned before = target->GetChildCount();
    run();
    // The file's root stays behind; its three children arrive in file order, after what was there.
    std::vector<std::string> names;
    for (unsigned i = before; i < target->GetChildCount(); ++i)
        names.push_back(target->GetChildObject(i)->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second", "Third"}));
    for (unsigned i = before; i < target->GetChildCount(); ++i)
        EXPECT_EQ(target->GetChildObject(i)->GetOwner(), menuMap);
    EXPECT_FALSE(flag->IsVisible()) << "\"OnLoad\" did not fire";

    // A requester whose object and map go away while the file loads gets nothing, and no "OnLoad" fires.
    flag->MakeVisible();
    auto gone = GetEngine()->CreateHierarchy(false);
    auto holder = std::make_shared<CHoldingLoadListener>();
    io->AddListener(holder);
    ASSERT_TRUE(graft->RequestLoad(gone->GetRoot(), nullptr));
    graft->Update(0.0f);
    ASSERT_EQ(graft->GetLoadState(), CProject_CustomMap::kLoading);
    holder->WaitUntilHeld();
    io->RemoveListener(holder);
    gone->Shutdown();
    gone.reset();
    holder->Release();
    run();
    EXPECT_TRUE(flag->IsVisible());
}

namespace {

// A game map as the project's key handling sees it: counts the hides it is asked for.
struct SBackKeyGameMap : IProjectGameMap {
    bool IsMapShown() const override { return shown; }
    void HideMap(bool instant) override
    {
        shown = false;
        hides.push_back(instant);
    }
    bool shown = true;
    std::vector<bool> hides;
};

} // namespace

TEST_F(GameContentFixture, TheBackKeyHidesAShownGameMapOfTheActiveMapInsideAContentPart)
{
    auto gameMap = std::make_shared<SBackKeyGameMap>();
    std::vector<std::shared_ptr<CHierarchy>> asked;
    SetProjectGameMapLookup(
        [&](const std::shared_ptr<CHierarchy>& hierarchy) -> std::shared_ptr<IProjectGameMap> {
            asked.push_back(hierarchy);
            return gameMap;
        });
    constexpr int escape = 23, back = 132;
    // The main menu lies in no content part: its map is not asked.
    project->HandleKey(back);
    EXPECT_TRUE(asked.empty());
    SwitchBy("ToRoom");
    ASSERT_TRUE(project->GetGameContent());
    // Escape leaves the map alone; back hides it, not instantly, and a hidden map is not hidden again.
    project->HandleKey(escape);
    EXPECT_TRUE(gameMap->hides.empty());
    project->HandleKey(back);
    EXPECT_EQ(gameMap->hides, std::vector<bool>{false});
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), project->GetActiveMap());
    project->HandleKey(back);
    EXPECT_EQ(gameMap->hides.size(), 1u);
    SetProjectGameMapLookup(nullptr);
}

namespace {

// A tutorial step as the project sees it.
struct SShownTutorial : IProjectTutorial {
    bool IsTutorialShown() const override { return shown; }
    bool shown = true;
};

} // namespace

TEST_F(GameContentFixture, AShownTutorialStepTakesTheEscapeAndBackKeysBeforeTheGameMapAndTheMenu)
{
    auto gameMap = std::make_shared<SBackKeyGameMap>();
    SetProjectGameMapLookup(
        [&](const std::shared_ptr<CHierarchy>&) -> std::shared_ptr<IProjectGameMap> { return gameMap; });
    auto tutorial = std::make_shared<SShownTutorial>();
    SetProjectTutorialLookup([&]() -> std::shared_ptr<IProjectTutorial> { return tutorial; });
    constexpr int escape = 23, back = 132;
    SwitchBy("ToRoom");
    ASSERT_TRUE(project->GetGameContent());
    project->HandleKey(back);
    project->HandleKey(escape);
    EXPECT_TRUE(gameMap->hides.empty());
    // Once the step is hidden the back key reaches the map again.
    tutorial->shown = false;
    project->HandleKey(back);
    EXPECT_EQ(gameMap->hides, std::vector<bool>{false});
    SetProjectTutorialLookup(nullptr);
    SetProjectGameMapLookup(nullptr);
}

TEST_F(GameContentFixture, TheBackKeyAsksTheGameFoldersStepsInOrderUntilOneTakesIt)
{
    std::vector<std::string> asked;
    std::string taker;
    // A step that records its asking and takes the key when it is the taker.
    struct SStep : IProjectItems, IProjectHud {
        std::vector<std::string>& asked;
        std::string& taker;
        const char* name;
        SStep(std::vector<std::string>& a, std::string& t, const char* n) : asked(a), taker(t), name(n) {}
        bool TakeBackKey() override
        {
            asked.push_back(name);
            return taker == name;
        }
    };
    std::shared_ptr<IProjectItems> itemsBefore =
        InstallProjectItems(std::make_shared<SStep>(asked, taker, "new item"));
    std::shared_ptr<IProjectHud> hudBefore = InstallProjectHud(std::make_shared<SStep>(asked, taker, "zoom"));
    constexpr int escape = 23, back = 132;
    // Outside a content part the zoom is not asked.
    project->HandleKey(back);
    EXPECT_EQ(asked, (std::vector<std::string>{"new item"}));
    SwitchBy("ToRoom");
    ASSERT_TRUE(project->GetGameContent());
    struct Case {
        const char* taker;
        std::vector<std::string> asked;
    };
    for (const Case& c : {Case{"new item", {"new item"}}, Case{"zoom", {"new item", "zoom"}},
                          Case{"none", {"new item", "zoom"}}}) {
        SCOPED_TRACE(c.taker);
        asked.clear();
        taker = c.taker;
        project->HandleKey(back);
        EXPECT_EQ(asked, c.asked);
    }
    // Escape is no back key for them.
    asked.clear();
    project->HandleKey(escape);
    EXPECT_TRUE(asked.empty());
    InstallProjectItems(itemsBefore);
    InstallProjectHud(hudBefore);
}

// ---- save slots of the real player profiles
// -----------------------------------------------------------------
//
// The engine's own profile manager answers the content part, with the per-user data folder inside the
// test's folder: the slots and the profile files are those the game writes for its players.

namespace {

struct ProfileSavesFixture : GameContentFixture {
    ProfileSavesFixture() { realProfiles = true; }

    static std::shared_ptr<CProfileManager> Manager() { return CProfileManager::GetInstance(); }
    // A key of a profile file as it stands on disk.
    std::string ProfileKey(int number, const char* key) const
    {
        auto root = ReadXmlFile(Folder() + CProfileManager::GetProfileFileName(number));
        auto child = root ? root->FindChild(key) : nullptr;
        return child ? child->GetValue() : "<missing>";
    }
    // The maps of the part; the HUD map is left out, since a restored part carries the HUD inside the map
    // it was shown in.
    // Entering a map again clears its first-enter flag, which is left out too.
    std::map<std::string, std::string> MapsState() const
    {
        auto state = PartState();
        state.erase("HUD");
        static const std::regex firstEnter("\\s*<PROPERTY NAME=\"FirstEnter\">0</PROPERTY>");
        for (auto& [name, text] : state)
            text = std::regex_replace(text, firstEnter, "");
        return state;
    }
    // Enters the room, plays, and leaves through the saving screen until its job has written the part.
    void PlayAndLeave(const std::function<void()>& moves)
    {
        SwitchBy("ToRoom");
        if (moves)
            moves();
        SwitchBy("ToSaving");
        RunFramesUntil(project, [&] { return !Part()->IsLoaded(); });
        ASSERT_FALSE(Part()->IsLoaded());
    }
    void RedLamp()
    {
        auto lamp = CastByClassDescriptor<CWidget>(MapOf("Room")->FindObjectByPath("Scene.Lamp"));
        ASSERT_TRUE(lamp);
        lamp->SetColor(color{1.0f, 0.0f, 0.0f, 1.0f});
    }
    // Quits and starts the game again over the same folders.
    void Restart()
    {
        TearDown();
        SetUp();
    }
};

} // namespace

TEST_F(ProfileSavesFixture, EachProfileSavesIntoItsOwnSlotAndResumesItsOwnGame)
{
    auto manager = Manager();
    ASSERT_TRUE(manager);
    auto ann = manager->CreateProfile("Ann");
    auto bob = manager->CreateProfile("Bob");
    ASSERT_EQ(manager->GetCurrentProfile(), ann);

    std::map<std::string, std::string> fresh, annState, bobState;
    PlayAndLeave([&] {
        fresh = MapsState();
        PlayAFewMoves();
        annState = MapsState();
    });
    ASSERT_TRUE(fs::exists(SlotFile("Save_01")));
    EXPECT_FALSE(fs::exists(SlotFile("Save_02")));
    const std::string annPack = TovikTest::ReadFile(SlotFile("Save_01"));

    // Bob has no save yet: he starts afresh, and his game goes to his own slot.
    manager->SelectProfile(bob);
    PlayAndLeave([&] {
        EXPECT_EQ(MapsState(), fresh);
        RedLamp();
        bobState = MapsState();
    });
    ASSERT_NE(bobState, annState);
    EXPECT_TRUE(fs::exists(SlotFile("Save_02")));
    EXPECT_EQ(TovikTest::ReadFile(SlotFile("Save_01")), annPack);

    for (const auto& [profile, expected] : {std::pair{ann, annState}, std::pair{bob, bobState}}) {
        SCOPED_TRACE(profile->GetName());
        manager->SelectProfile(profile);
        PlayAndLeave([&] { EXPECT_EQ(MapsState(), expected); });
    }
}

TEST_F(ProfileSavesFixture, ADeletedProfileTakesItsSlotsAlongAndANewProfileReusesItsIndex)
{
    auto manager = Manager();
    auto ann = manager->CreateProfile("Ann");
    auto bob = manager->CreateProfile("Bob");
    std::map<std::string, std::string> fresh;
    PlayAndLeave([&] {
        fresh = MapsState();
        PlayAFewMoves();
    });
    manager->SelectProfile(bob);
    PlayAndLeave([&] { RedLamp(); });
    for (const char* slot : {"Save_01", "Save_01_bak", "Save_02", "Save_02_bak"})
        ASSERT_TRUE(fs::exists(SlotFile(slot))) << slot;

    ASSERT_TRUE(manager->DeleteProfile(ann));
    // The deletion is written on the save's job, as every write of the player's folder is.
    project->WaitForSaveJob();
    EXPECT_FALSE(fs::exists(SlotFile("Save_01")));
    EXPECT_FALSE(fs::exists(SlotFile("Save_01_bak")));
    EXPECT_TRUE(fs::exists(SlotFile("Save_02")));

    // The freed index goes to the next new profile, who starts afresh.
    auto cid = manager->CreateProfile("Cid");
    ASSERT_TRUE(cid);
    EXPECT_EQ(std::static_pointer_cast<CProfile>(cid)->GetSaveIndex(), 1);
    manager->SelectProfile(cid);
    PlayAndLeave([&] { EXPECT_EQ(MapsState(), fresh); });
    EXPECT_TRUE(fs::exists(SlotFile("Save_01")));
}

TEST_F(ProfileSavesFixture, WithoutAProfileTheDeveloperProfileIsMadeAndTheGameResumesAfterARestart)
{
    ASSERT_EQ(Manager()->GetProfileCount(), 0);
    SwitchBy("ToRoom");
    ASSERT_TRUE(Manager()->GetCurrentProfile());
    EXPECT_EQ(Manager()->GetCurrentProfile()->GetName(), "developer");
    PlayAFewMoves();
    const auto played = MapsState();
    now += 4321;
    project->Update(0.0);
    const uint32_t playedTime = Part()->GetPlayedTime();
    ASSERT_GE(playedTime, 4321u);
    // Quitting inside the part saves it and the profile, with the part's played time and started flag.
    project->Shutdown(false);
    EXPECT_TRUE(fs::exists(SlotFile("Save_01")));
    EXPECT_EQ(ProfileKey(1, "Player_name"), "developer");
    EXPECT_EQ(ProfileKey(1, "PlayedTime_SE"), std::to_string(playedTime));
    EXPECT_EQ(ProfileKey(1, "GameStarted_SE"), "1");
    EXPECT_EQ(ProfileKey(1, "GameStarted_CE"), "0");

    Restart();
    ASSERT_TRUE(Manager()->GetCurrentProfile());
    EXPECT_EQ(Manager()->GetCurrentProfile()->GetName(), "developer");
    SwitchBy("ToRoom");
    EXPECT_EQ(MapsState(), played);
    EXPECT_EQ(Part()->GetPlayedTime(), playedTime);

    // A finished part starts a new game next time: its started flag is cleared in the profile file.
    Part()->MarkFinished();
    SwitchBy("ToSaving");
    RunFramesUntil(project, [&] { return !Part()->IsLoaded(); });
    project->Shutdown(false);
    EXPECT_EQ(ProfileKey(1, "GameStarted_SE"), "0");
}

TEST_F(ProfileSavesFixture, TheBackupFollowsTheGamesBackupSetting)
{
    struct Case {
        const char* variables;
        bool backup;
    };
    // The second case finds the backup of the first and drops it.
    const Case cases[] = {{"{}", true}, {R"({"disable_profile_backups": "1"})", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variables);
        variables = c.variables;
        Restart();
        if (!Manager()->GetCurrentProfile())
            Manager()->CreateProfile("Ann");
        PlayAndLeave([&] { PlayAFewMoves(); });
        ASSERT_TRUE(fs::exists(SlotFile("Save_01")));
        EXPECT_EQ(fs::exists(SlotFile("Save_01_bak")), c.backup);
        if (c.backup) {
            EXPECT_EQ(TovikTest::ReadFile(SlotFile("Save_01_bak")), TovikTest::ReadFile(SlotFile("Save_01")));
        }
    }
}

// "USE_SAVE" 0 turns saving off: the part always starts afresh and no way out of it writes a pack, while
// the profiles are still kept.
TEST_F(ProfileSavesFixture, WithSavingOffNoPackIsReadOrWrittenButTheProfilesAreKept)
{
    Manager()->CreateProfile("Ann");
    std::map<std::string, std::string> fresh;
    PlayAndLeave([&] {
        fresh = MapsState();
        PlayAFewMoves();
    });
    project->Shutdown(false);
    const std::string pack = TovikTest::ReadFile(SlotFile("Save_01"));
    ASSERT_FALSE(pack.empty());
    auto slotUnchanged = [&] { return TovikTest::ReadFile(SlotFile("Save_01")) == pack; };

    useSave = 0;
    Restart();
    ASSERT_TRUE(project->IsSavingDisabled());
    ASSERT_TRUE(Manager()->GetCurrentProfile());

    // Entering starts afresh; leaving through the saving screen unloads at once and writes nothing.
    SwitchBy("ToRoom");
    EXPECT_EQ(MapsState(), fresh);
    PlayAFewMoves();
    SwitchBy("ToSaving");
    EXPECT_FALSE(Part()->IsLoaded());
    EXPECT_TRUE(slotUnchanged());

    // A save asked from outside a switch (as suspending the game does) and quitting inside the part write
    // no pack either; the profile file is written.
    SwitchBy("ToRoom");
    EXPECT_EQ(MapsState(), fresh);
    PlayAFewMoves();
    project->SaveGame(false, false);
    project->SaveState();
    EXPECT_TRUE(slotUnchanged());
    fs::remove(Folder() + "Profile_01.prf");
    project->Shutdown(false);
    EXPECT_TRUE(slotUnchanged());
    EXPECT_EQ(ProfileKey(1, "Player_name"), "Ann");

    // The loading screen's job reads the part afresh, and quitting from the loading screen with the part
    // loaded does not save it.
    Restart();
    SwitchBy("ToLoading");
    RunFramesUntil(project, [&] { return Part()->IsLoaded() && !Part()->IsJobRunning(); });
    ASSERT_TRUE(Part()->IsLoaded());
    // The room has not been entered, so only the hall compares (the HUD is shown in the room).
    EXPECT_EQ(MapsState().at("Hall"), fresh.at("Hall"));
    project->Shutdown(false);
    EXPECT_TRUE(slotUnchanged());
}
