// The achievement fixture: its project, room and achievements map, the engine started over a real profile
// folder, and the events reported through the achievements node.
#include "game/diary/achievement_fixture.h"

#include "core/zull.h"
#include "game/diary/achievement.h"
#include "game/diary/achievement_container.h"
#include "game/scene/scene_fixture.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "support/map_xml.h"

namespace AchievementTest {

using namespace Tovik;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

// The project file uses map 0, the room 2 and the achievements map 3, so one map can name an
// object of another by repeating its pair of numbers. G(2, 3) is the room's Target wherever it is
// written.
std::string G(int map, int n)
{
    return TovikTest::Guid(map, n, 9400);
}

namespace {

// The startup hierarchy is the guid of the Room node, and both file names have to match the ones
// StartGame hands to the engine.
std::string ProjectFile()
{
    const std::string nodes =
        Object("Part", "CProject_GameContent", G(0, 2), Property("Content Type", "0"),
               Object("Room", "CProject_Location", G(0, 3), Property("Filename", "room.zullmap"))) +
        Object("Achievements", "CProject_Achievements", G(0, 4), Property("Filename", "ach.zullmap"));
    return Map(Object("AchProject", "CProject", G(0, 1), Property("StartUp Hierarchy", G(0, 3)), nodes));
}

std::string RoomMap()
{
    // The presentation: a scenario of half a second holding the title label and the icon it shows.
    const std::string scenario =
        Object("Show", "CScenario", G(2, 6),
               Property("Force scenario time", "1") + Property("Forced scenario time", "0.5"),
               Object("Title", "CLabel", G(2, 4), "") + Object("Icon", "CPanel", G(2, 5), ""));
    // All five lie side by side below the scene. When a test nests Inner in Outer, the nesting
    // comes from its Enter and Leave events and not from this tree.
    const std::string objects = Object("A", "CWidget", G(2, 7), "") + Object("B", "CWidget", G(2, 8), "") +
                                Object("C", "CWidget", G(2, 9), "") +
                                Object("Outer", "CWidget", G(2, 10), "") +
                                Object("Inner", "CWidget", G(2, 11), "");
    return Map(Object("RoomRoot", "CHierarchyRoot", G(2, 1), "",
                      Object("Scene", "CScene2D", G(2, 2), "",
                             Object("Target", "CWidget", G(2, 3), "") + scenario + objects)));
}

std::string AchievementsMap()
{
    // Type 5 and category 7 are kCollect and kItem, so Items also counts the item events a test
    // reports for an achievement of its own, and completes at the second one.
    const std::string achievements =
        Object("Items", "CBasicAchievement", G(3, 3),
               Property("Type", "5") + Property("Category", "7") + Property("Count", "2") +
                   Property("Title", "ach_items")) +
        Object("Deed", "CEventAchievement", G(3, 4),
               Property("Title", "ach_deed") + Property("Icon Name", "deed.png")) +
        Object("Clean", "CFinishHiddenObjectAchievement", G(3, 5),
               Property("Allow Hints", "0") + Property("Title", "ach_clean"));
    // These four guids belong to the room's map, not to this one, and have to change together with
    // RoomMap.
    const std::string presentation = Property("Scenario Target", G(2, 3)) + Property("Scenario", G(2, 6)) +
                                     Property("Title Label", G(2, 4)) + Property("Icon", G(2, 5));
    return Map(Object("AchRoot", "CHierarchyRoot", G(3, 1), "",
                      Object("Container", "CAchievementContainer", G(3, 2), presentation, achievements)));
}

} // namespace

// The data home is set before StartGame because the profiles are loaded there.
void AchievementFixture::SetUp()
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    dataHome.emplace((dir.Path() / "data").string());
    StartGame();
}

// The game stops while the data home still stands, the reverse of the order in SetUp.
void AchievementFixture::TearDown()
{
    StopGame();
    dataHome.reset();
}

// The data home is left alone here, so a second start within one test finds the profile files that
// the first run wrote.
void AchievementFixture::StartGame()
{
    engine = std::make_unique<TovikTest::TestEngine>();
    engine->Start({{"ach.zullproject", ProjectFile()},
                   {"room.zullmap", RoomMap()},
                   {"ach.zullmap", AchievementsMap()}});
    // A fatal assertion leaves only the function it stands in, so a failure inside Start has to be
    // asked for here before going on.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    auto manager = Manager();
    ASSERT_TRUE(manager);
    // The names come before Load, and Load before the project starts, since the project's first
    // frame already reads the current profile's progress.
    manager->SetCompanyName("Co");
    manager->SetGameFolderName("Game");
    manager->Load();
    project = TovikTest::StartTestProject(*engine, "ach.zullproject");
    ASSERT_TRUE(project);
    ASSERT_TRUE(project->GetActiveMap());
    // The first frame gives the node its map and loads the current profile's progress.
    Frames(1);
    ASSERT_TRUE(Node());
    ASSERT_TRUE(Container());
}

// The null checks let this run after a StartGame that ended early at an assertion, and also a
// second time. The project is shut down and released while the engine still runs.
void AchievementFixture::StopGame()
{
    if (project)
        project->Shutdown(false);
    project.reset();
    if (engine)
        engine->Stop();
    engine.reset();
    UseFixedTestProfile();
}

std::shared_ptr<CProfileManager> AchievementFixture::Manager() const
{
    return CProfileManager::GetInstance();
}

std::shared_ptr<CProject_Achievements> AchievementFixture::Node() const
{
    return project ? project->GetAchievements() : nullptr;
}

// Nothing is cached: the map is asked for through the node each time, so after a restart the tests
// get the new project's objects. A missing project or node gives null.
std::shared_ptr<CHierarchy> AchievementFixture::AchievementMap() const
{
    auto node = Node();
    return node ? node->GetAchievementMap() : nullptr;
}

std::shared_ptr<CHierarchy> AchievementFixture::Room() const
{
    return project ? project->GetActiveMap() : nullptr;
}

std::shared_ptr<CHierarchyObject> AchievementFixture::ContainerObject() const
{
    auto map = AchievementMap();
    return map ? map->FindObjectByPath("Container") : nullptr;
}

std::shared_ptr<CAchievementContainer> AchievementFixture::Container() const
{
    return CastByClassDescriptor<CAchievementContainer>(ContainerObject());
}

std::shared_ptr<CHierarchyObject> AchievementFixture::RoomObject(const std::string& path) const
{
    auto room = Room();
    return room ? room->FindObjectByPath("Scene." + path) : nullptr;
}

// An empty name sends an event without an object, while an unknown name fails the test and sends
// nothing. The inner event takes the codes and the object, the outer one adds the time. Events
// queued while this one is judged wait for the next Process.
void AchievementFixture::Report(int verb, int result, int subject, const std::string& object, float t)
{
    HierarchyObjectPtr target = object.empty() ? nullptr : RoomObject(object);
    ASSERT_TRUE(object.empty() || target) << object;
    Node()->OnGameEvent(SGameEvent(SGameEvent(verb, result, subject, target), t));
    Process();
}

void AchievementFixture::Process()
{
    Node()->ProcessGameEvents();
}

void AchievementFixture::Frames(int n, double dt)
{
    for (int i = 0; i < n; ++i)
        project->Update(dt);
}

std::string AchievementFixture::ProfileFolder() const
{
    auto manager = Manager();
    return manager ? manager->GetProfileFolder() : std::string();
}

} // namespace AchievementTest
