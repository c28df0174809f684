// The update walk that passes resting subtrees by, against the walk that updates every object: an object
// given work again, wherever it sits and however it is woken (its own wake, a write by name of a field its
// rest check reads), does the same work on the same frames in both.
#include "hierarchy_fixture.h"

#include "reflection/property.h"
#include "support/update_walk_setting.h"

#include <functional>
#include <string>
#include <vector>

namespace UpdateWalkTest {

using namespace Tovik;
using namespace TovikTest;

// A map of resting objects: one under the root, one three plain holders deep, one under a resting object
// of its own kind, and one under an object that updates every frame.
const char* const kSleepers[] = {"Top", "Holder.Inner.Deep.Sleeper", "Shelf.Sleeper", "Busy.Sleeper"};

std::shared_ptr<CHierarchy> MakeSleepers()
{
    std::shared_ptr<CHierarchy> map = CHierarchy::Create(false);
    map->CreateObjectByClassName("Top", "CHTSleeper", nullptr);
    auto holder = map->CreateObjectByClassName("Holder", "CVisibleObject", nullptr);
    auto inner = map->CreateObjectByClassName("Inner", "CVisibleObject", holder);
    auto deep = map->CreateObjectByClassName("Deep", "CVisibleObject", inner);
    map->CreateObjectByClassName("Sleeper", "CHTSleeper", deep);
    auto shelf = map->CreateObjectByClassName("Shelf", "CHTSleeper", nullptr);
    map->CreateObjectByClassName("Sleeper", "CHTSleeper", shelf);
    auto busy = map->CreateObjectByClassName("Busy", "CHTNode", nullptr);
    map->CreateObjectByClassName("Sleeper", "CHTSleeper", busy);
    return map;
}

TEST_F(HierarchyTest, AnObjectGivenWorkDoesItOnTheSameFramesWhetherRestingObjectsArePassedByOrNot)
{
    struct SWake {
        const char* how;
        std::function<void(CHTSleeper&)> wake;
    };
    const SWake wakes[] = {
        {"its own wake", [](CHTSleeper& sleeper) { sleeper.GiveWork(3); }},
        {"a write by name",
         [](CHTSleeper& sleeper) {
             std::shared_ptr<IProperty> work = sleeper.FindProperty("Work", "");
             ASSERT_NE(work, nullptr);
             work->SetInt(3);
         }},
    };
    for (const char* path : kSleepers)
        for (const SWake& wake : wakes) {
            SCOPED_TRACE(std::string(path) + ", woken by " + wake.how);
            // The work of every frame after the wake, one walk and then the other.
            std::vector<std::string> work[2];
            for (int walk = 0; walk < 2; ++walk) {
                const bool passingBy = walk == 0;
                const ScopedUpdateWalk setting(passingBy);
                std::shared_ptr<CHierarchy> map = MakeSleepers();
                auto sleeper = CastByClassDescriptor<CHTSleeper>(map->FindObjectByPath(path));
                ASSERT_NE(sleeper, nullptr);
                for (int frame = 0; frame < 3; ++frame)
                    map->Update(0.1f);
                EXPECT_EQ(sleeper->IsPassedByInUpdate(), passingBy) << "resting before the wake";
                wake.wake(*sleeper);
                HookLog().clear();
                for (int frame = 0; frame < 5; ++frame) {
                    map->Update(0.1f);
                    for (const std::string& entry : HookLog())
                        if (entry.rfind("work:", 0) == 0)
                            work[walk].push_back(std::to_string(frame) + ":" + entry);
                    HookLog().clear();
                }
                EXPECT_EQ(sleeper->IsPassedByInUpdate(), passingBy) << "resting again once the work is done";
                map->Shutdown();
            }
            const std::string name = std::string(path).substr(std::string(path).rfind('.') + 1);
            const std::vector<std::string> expected = {"0:work:" + name + ":2", "1:work:" + name + ":1",
                                                       "2:work:" + name + ":0"};
            EXPECT_EQ(work[1], expected) << "every object updated";
            EXPECT_EQ(work[0], work[1]) << "resting objects passed by";
        }
}

// The check a save waiting for the map to rest asks every frame: it finds the same object in flight (or
// none) whether resting objects are passed by or not, and with them passed by it asks none of a crowd of
// resting objects.
TEST_F(HierarchyTest, TheInFlightCheckFindsTheSameObjectAndAsksNoRestingObject)
{
    constexpr int kCrowd = 1000;
    auto make = [] {
        std::shared_ptr<CHierarchy> map = MakeSleepers();
        auto crowd = map->CreateObjectByClassName("Crowd", "CVisibleObject", nullptr);
        for (int group = 0; group < kCrowd / 50; ++group) {
            auto holder =
                map->CreateObjectByClassName("Group" + std::to_string(group), "CVisibleObject", crowd);
            for (int i = 0; i < 50; ++i)
                map->CreateObjectByClassName("Sleeper" + std::to_string(i), "CHTSleeper", holder);
        }
        return map;
    };
    // nullptr: nothing is given work.
    std::vector<const char*> flyers(std::begin(kSleepers), std::end(kSleepers));
    flyers.push_back("Crowd.Group19.Sleeper49");
    flyers.push_back(nullptr);
    for (const char* path : flyers) {
        SCOPED_TRACE(path ? path : "nothing in flight");
        std::string found[2][3];
        for (int walk = 0; walk < 2; ++walk) {
            const bool passingBy = walk == 0;
            const ScopedUpdateWalk setting(passingBy);
            std::shared_ptr<CHierarchy> map = make();
            for (int frame = 0; frame < 3; ++frame)
                map->Update(0.1f);
            auto ask = [&] {
                CHTSleeper::s_flightChecks = 0;
                HierarchyObjectPtr flying = map->FindObjectInFlight(CHierarchy::kSaveInPlaceQuery);
                // Every object walked, the crowd is asked when nothing before its end flies.
                if (passingBy) {
                    EXPECT_LT(CHTSleeper::s_flightChecks, 10) << "resting sleepers asked";
                } else if (!flying) {
                    EXPECT_GT(CHTSleeper::s_flightChecks, kCrowd);
                }
                return flying ? flying->GetFullName() : std::string("none");
            };
            if (path) {
                auto sleeper = CastByClassDescriptor<CHTSleeper>(map->FindObjectByPath(path));
                ASSERT_NE(sleeper, nullptr);
                sleeper->GiveWork(2);
            }
            // Right after the wake, a frame later while the work goes on, and once it is done.
            found[walk][0] = ask();
            map->Update(0.1f);
            found[walk][1] = ask();
            map->Update(0.1f);
            map->Update(0.1f);
            found[walk][2] = ask();
            map->Shutdown();
        }
        for (int when = 0; when < 3; ++when) {
            EXPECT_EQ(found[0][when], found[1][when]) << "asked at " << when;
            EXPECT_EQ(found[1][when] != "none", path && when < 2) << found[1][when] << " at " << when;
        }
    }
}

} // namespace UpdateWalkTest
