// Fixture of the achievement tests: the running engine with a real profile folder and a small project
// whose game content holds one room, beside the achievements node and its map (a container with a
// presentation scenario in the room, and three achievements of its own); events go through the node as
// the game reports them.
#pragma once

#include "core/name_tables.h"
#include "hierarchy/hierarchy.h"
#include "support/test_engine.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace Tovik {
class CAchievement;
class CAchievementContainer;
class CProfileManager;
class CProject;
class CProject_Achievements;
} // namespace Tovik

namespace AchievementTest {

// Short names of the event codes and states the tests use.
inline constexpr int kCollect = 5, kUse = 6, kEnter = 1, kLeave = 2, kStart = 3, kFinish = 4, kMove = 8,
                     kRetry = 9;
inline constexpr int kItem = 7, kLevel = 8, kHo = 5, kMg = 9, kAction = 2, kHint = 6;
inline constexpr int kSkip = 512, kCancel = 768, kGood = 1024, kWrong = 1280;
inline constexpr int kIdle = 3, kRunning = 1, kDone = 5;

// The identifier of object n of the fixture's map m.
std::string G(int map, int n);

class AchievementFixture : public ::testing::Test {
public:
    // An object of the room's scene by its path below the scene.
    std::shared_ptr<Tovik::CHierarchyObject> RoomObject(const std::string& path) const;

protected:
    TovikTest::TempDir dir;
    std::optional<TovikTest::ScopedDataHome> dataHome;
    std::unique_ptr<TovikTest::TestEngine> engine;
    std::shared_ptr<Tovik::CProject> project;

    void SetUp() override;
    void TearDown() override;

    // Starts the engine and the project (again, after StopGame: a restart of the program).
    void StartGame();
    void StopGame();

    std::shared_ptr<Tovik::CProfileManager> Manager() const;
    std::shared_ptr<Tovik::CProject_Achievements> Node() const;
    std::shared_ptr<Tovik::CHierarchy> AchievementMap() const;
    std::shared_ptr<Tovik::CHierarchy> Room() const;
    std::shared_ptr<Tovik::CAchievementContainer> Container() const;
    template <class T> std::shared_ptr<T> Ach(const std::string& name) const
    {
        auto map = AchievementMap();
        return map ? Tovik::CastByClassDescriptor<T>(map->FindObjectByPath("Container." + name)) : nullptr;
    }
    // A new achievement of the class below the container, as the editor or a clone makes one.
    template <class T> std::shared_ptr<T> MakeAchievement(const std::string& cls, const std::string& name)
    {
        return Tovik::CastByClassDescriptor<T>(AchievementMap()->CreateObjectByClassName(
            name, cls, Tovik::HierarchyObjectPtr(ContainerObject())));
    }
    // Queues the event with the object named in the room (none for an empty name) at time t, and runs the
    // node's frame.
    void Report(int verb, int result, int subject, const std::string& object, float t);
    // The node's frame alone (events reported meanwhile reach the container).
    void Process();
    // Frames of the whole project.
    void Frames(int n, double dt = 0.1);
    std::string ProfileFolder() const;

private:
    std::shared_ptr<Tovik::CHierarchyObject> ContainerObject() const;
};

} // namespace AchievementTest
