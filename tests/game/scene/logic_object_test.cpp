// Enter and leave of logic objects: the order of the first-time and the every-time lists, the mark that a
// save keeps across a restart (and the map's entered mark the load restores), the level actions' once-only
// event, the item logic settings' slot and the game object's activity and glimmer answers.
#include "scene_fixture.h"

#include "game/scene/level_settings.h"
#include "game/scene/logic_object.h"
#include "logic/logic_game.h"
#include "logic/logic_services.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

using namespace Tovik;
using SceneTest::EventLog;
using SceneTest::LogAction;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

using LogicEvents = std::vector<std::string>;

class LogicObjectTest : public ::testing::Test {
protected:
    std::shared_ptr<CHierarchy> map;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        EventLog().clear();
        const std::string events =
            LogAction("OnFirstEnter_a", Guid(1, 3)) + LogAction("OnEnter_a", Guid(1, 4)) +
            LogAction("OnFirstLeave_a", Guid(1, 5)) + LogAction("OnLeave_a", Guid(1, 6));
        map = SceneTest::LoadMapXml(Map(Object("Garden", "CHierarchyRoot", Guid(1, 1), "",
                                               Object("Bench", "CLogicObject", Guid(1, 2), "", events))));
        ASSERT_TRUE(map);
    }
    void TearDown() override
    {
        for (auto* h : {&map, &restarted})
            if (*h)
                (*h)->Shutdown();
    }
    std::shared_ptr<CLogicObject> Bench(const std::shared_ptr<CHierarchy>& h)
    {
        return CastByClassDescriptor<CLogicObject>(h->FindObjectByPath("Bench"));
    }
    LogicEvents TakeLog()
    {
        LogicEvents log = EventLog();
        EventLog().clear();
        return log;
    }
    std::shared_ptr<CHierarchy> restarted;
};

TEST_F(LogicObjectTest, FirstTimeListsRunUntilTheFirstLeaveAndNeverAfterASaveAndRestart)
{
    auto bench = Bench(map);
    ASSERT_TRUE(bench);
    EXPECT_TRUE(bench->IsFirstEnterLeave());
    EXPECT_FALSE(map->WasEntered());

    map->Activate();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnFirstEnter_a", "OnEnter_a"}));
    EXPECT_TRUE(map->WasEntered());
    // A second enter without a leave runs the first-time list again: only a leave clears the mark.
    bench->Enter();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnFirstEnter_a", "OnEnter_a"}));

    map->Deactivate();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnFirstLeave_a", "OnLeave_a"}));
    EXPECT_FALSE(bench->IsFirstEnterLeave());
    map->Activate();
    map->Deactivate();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnEnter_a", "OnLeave_a"}));

    // The save and a restart: the mark is read back clear, the load marks the map entered, no event runs.
    restarted = SceneTest::CopyThroughBinary(map);
    auto loaded = Bench(restarted);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->IsFirstEnterLeave());
    EXPECT_TRUE(restarted->WasEntered());
    EXPECT_TRUE(TakeLog().empty());
    ASSERT_TRUE(LogicScene());
    EXPECT_TRUE(LogicScene()->IsMapVisited(restarted));
    restarted->Activate();
    restarted->Deactivate();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnEnter_a", "OnLeave_a"}));
}

// A save during the first visit (the map entered, not yet left, as a save where the player stands writes it):
// the enter before the save showed the first-enter list, so the reload's enter runs only "OnEnter"; the first
// leave still runs its list and clears the mark for good.
TEST_F(LogicObjectTest, ASaveBeforeTheFirstLeaveRunsTheFirstEnterListOnceAndKeepsTheFirstLeave)
{
    map->Activate();
    TakeLog();
    restarted = SceneTest::CopyThroughBinary(map);
    EXPECT_FALSE(restarted->WasEntered());
    restarted->Activate();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnEnter_a"}));
    restarted->Deactivate();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnFirstLeave_a", "OnLeave_a"}));
    restarted->Activate();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnEnter_a"}));
}

// A map saved before it was ever entered runs the first-time lists at the enter after its load.
TEST_F(LogicObjectTest, ASaveBeforeTheFirstEnterKeepsTheFirstTimeLists)
{
    restarted = SceneTest::CopyThroughBinary(map);
    restarted->Activate();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnFirstEnter_a", "OnEnter_a"}));
}

// The save taken as a switch arrives in the map, right after its first enter in the same frame, before any
// update: it holds the map as entered, with its root's mark, so the enter after a reload of that save runs
// no first-time list again, and the first leave still runs its own.
TEST_F(LogicObjectTest, TheSaveOfTheArrivalRightAfterTheFirstEnterHoldsTheMapAsEntered)
{
    map->Activate();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnFirstEnter_a", "OnEnter_a"}));
    restarted = SceneTest::CopyThroughBinary(map);
    auto root = CastByClassDescriptor<CHierarchyRoot>(restarted->GetRoot());
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->IsFirstEnterPassed());
    restarted->Activate();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnEnter_a"}));
    restarted->Deactivate();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnFirstLeave_a", "OnLeave_a"}));
}

TEST_F(LogicObjectTest, LeavingAnObjectNeverEnteredRunsTheFirstLeaveAndClearsTheMark)
{
    auto bench = Bench(map);
    bench->Leave();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnFirstLeave_a", "OnLeave_a"}));
    bench->Enter();
    EXPECT_EQ(TakeLog(), (LogicEvents{"OnEnter_a"}));
}

TEST(LevelActionsTest, FiresOnceAcrossASaveUnlessEveryEnterIsAsked)
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    struct Case {
        const char* onlyOnce;
        int firedInTwoEnters;
        int firedAfterReload;
    };
    for (const Case& c : {Case{"1", 1, 0}, Case{"0", 2, 1}}) {
        SCOPED_TRACE(c.onlyOnce);
        auto map = SceneTest::LoadMapXml(Map(
            Object("Room", "CHierarchyRoot", Guid(2, 1), "",
                   Object("Level", "CLevelActions", Guid(2, 2), Property("On enter only once", c.onlyOnce)) +
                       Object("Counter", "CSceneCounter", Guid(2, 3), ""))));
        auto connect = [](const std::shared_ptr<CHierarchy>& h) {
            return h->FindObjectByPath("Level")->ConnectTrigger("On level enter",
                                                                h->FindObjectByPath("Counter"), "Count");
        };
        ASSERT_TRUE(connect(map));
        SceneTest::CounterCalls() = 0;
        for (int i = 0; i < 2; ++i) {
            map->Activate();
            map->Deactivate();
        }
        EXPECT_EQ(SceneTest::CounterCalls(), c.firedInTwoEnters);
        auto loaded = SceneTest::CopyThroughBinary(map);
        auto copy = CastByClassDescriptor<CLevelActions>(loaded->FindObjectByPath("Level"));
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->m_OnEnterAlreadyInvoked);
        // The connection is saved with the map and comes back with it.
        SceneTest::CounterCalls() = 0;
        loaded->Activate();
        EXPECT_EQ(SceneTest::CounterCalls(), c.firedAfterReload);
        loaded->Shutdown();
        map->Shutdown();
    }
}

TEST(ItemLogicSettingsTest, TheLastAttachedSettingsAnswerWhileTheyLive)
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    EXPECT_FALSE(CItemLogicSettings::DropItemOnWrongMove());
    auto map = CHierarchy::Create(false);
    auto first = CastByClassDescriptor<CItemLogicSettings>(
        map->CreateObjectByClassName("First", "CItemLogicSettings", map->GetRoot()));
    first->m_DropItemOnWrongMove = true;
    EXPECT_TRUE(CItemLogicSettings::DropItemOnWrongMove());
    auto second = CastByClassDescriptor<CItemLogicSettings>(
        map->CreateObjectByClassName("Second", "CItemLogicSettings", map->GetRoot()));
    EXPECT_FALSE(CItemLogicSettings::DropItemOnWrongMove());
    // Detaching the first, which is no longer published, leaves the second in place.
    map->DeleteObject(first);
    EXPECT_FALSE(CItemLogicSettings::DropItemOnWrongMove());
    second->m_DropItemOnWrongMove = true;
    EXPECT_TRUE(CItemLogicSettings::DropItemOnWrongMove());
    map->DeleteObject(second);
    second.reset();
    EXPECT_FALSE(CItemLogicSettings::DropItemOnWrongMove());
    map->Shutdown();
}

TEST(GameObjectTest, ActiveAndGlimmeringFollowVisibilityInputEnabledAndTheFlag)
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    auto map = CHierarchy::Create(false);
    auto parent =
        CastByClassDescriptor<CWidget>(map->CreateObjectByClassName("Parent", "CWidget", map->GetRoot()));
    auto object =
        CastByClassDescriptor<CGameObject>(map->CreateObjectByClassName("Lantern", "CGameObject", parent));
    ASSERT_TRUE(parent && object);
    EXPECT_TRUE(object->IsActive());
    EXPECT_TRUE(object->CanGlimmer());
    EXPECT_FLOAT_EQ(object->GetDefaultFadeTime(), 0.35f);
    object->EnableGlimmering(false);
    EXPECT_FALSE(object->CanGlimmer());
    EXPECT_TRUE(object->IsActive());
    object->EnableGlimmering(true);

    ILogicScene* logic = LogicScene();
    ASSERT_TRUE(logic);
    EXPECT_TRUE(logic->IsGameObject(object));
    EXPECT_FALSE(logic->IsGameObject(parent));
    EXPECT_TRUE(logic->SetObjectActive(object, false));
    EXPECT_TRUE(object->GetNoInput());
    EXPECT_FALSE(object->IsActive());
    EXPECT_FALSE(object->CanGlimmer());
    EXPECT_EQ(logic->IsLogicObjectActive(object), 0);
    EXPECT_FALSE(logic->SetObjectActive(parent, false));
    object->SetInputEnabled(true);
    EXPECT_EQ(logic->IsLogicObjectActive(object), 1);
    EXPECT_EQ(logic->IsLogicObjectActive(parent), -1);

    parent->SetVisible(false);
    EXPECT_FALSE(object->IsActive());
    parent->SetVisible(true);
    object->SetEnabled(false);
    EXPECT_FALSE(object->IsActive());
    map->Shutdown();
}

} // namespace
