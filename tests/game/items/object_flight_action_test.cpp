// The object flight action: a map of movers through XML and binary, the constant-speed step, the delay,
// a destination object that moves, parent-relative mode, stop and finish, a vanishing target and the
// self-deletion after finishing.
#include "game/game_fixture.h"
#include "game/scene/scene_fixture.h"

#include "core/guid.h"
#include "game/scene/object_flight_action.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// The XML text with every identifier replaced by the object's name, as a load into a fresh map gives new
// identifiers.
std::string MoverXmlByNames(std::string text, const std::shared_ptr<CHierarchy>& map)
{
    for (const char* name : {"Root", "Layer", "Layer.Box", "Goal", "Counter", "Mover"}) {
        HierarchyObjectPtr object = map->FindObjectByPath(name);
        if (!object)
            continue;
        const std::string guid = FormatGuidText(*object->GetGuid());
        for (size_t at = text.find(guid); at != std::string::npos; at = text.find(guid, at))
            text.replace(at, guid.size(), name);
    }
    return text;
}

// A root with a moved layer holding the target, a destination object and a mover with the given
// properties, whose "OnFinished" counts.
std::string MoverMap(const std::string& properties)
{
    return Map(Object("Root", "CHierarchyRoot", Guid(61, 1), "",
                      Object("Layer", "CHierarchyObject2D", Guid(61, 2), Property("Position", "100:0"),
                             Object("Box", "CHierarchyObject2D", Guid(61, 3), Property("Position", "0:0"))) +
                          Object("Goal", "CHierarchyObject2D", Guid(61, 4), Property("Position", "400:300")) +
                          Object("Counter", "CSceneCounter", Guid(61, 5), "") +
                          Object("Mover", "CObjectFlightAction", Guid(61, 6),
                                 Property("Target Object", Guid(61, 3)) + properties)));
}

class ObjectFlightActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        SceneTest::CounterCalls() = 0;
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
    }
    void Load(const std::string& properties)
    {
        map = SceneTest::LoadMapXml(MoverMap(properties));
        ASSERT_TRUE(map);
        mover = CastByClassDescriptor<CObjectFlightAction>(map->FindObjectByPath("Mover"));
        box = CastByClassDescriptor<CHierarchyObject2D>(map->FindObjectByPath("Layer.Box"));
        goal = CastByClassDescriptor<CHierarchyObject2D>(map->FindObjectByPath("Goal"));
        ASSERT_TRUE(mover && box && goal);
        mover->ConnectTrigger("OnFinished", map->FindObjectByPath("Counter"), "Count");
    }
    void Run(int n, float dt)
    {
        for (int i = 0; i < n; ++i)
            map->Update(dt);
    }

    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CObjectFlightAction> mover;
    std::shared_ptr<CHierarchyObject2D> box, goal;
};

TEST_F(ObjectFlightActionTest, MapOfMoversLoadsAndSavesBackUnchanged)
{
    Load(Property("Destination Object", Guid(61, 4)) + Property("Destination Pos", "5:6") +
         Property("Destination Shift", "1:2") + Property("Destroy on finish", "1") +
         Property("Flight Speed", "250") + Property("Delay", "0.5") + Property("Absolute mode", "0") +
         Property("m_Flying", "1") + Property("m_SavedPos", "7:8"));
    EXPECT_EQ(mover->m_DestinationObject.Lock(), goal);
    EXPECT_EQ(mover->m_DestinationPos, (vec2{5, 6}));
    EXPECT_EQ(mover->m_DestinationShift, (vec2{1, 2}));
    EXPECT_TRUE(mover->m_DestroyOnFinish);
    EXPECT_FLOAT_EQ(mover->m_FlightSpeed, 250);
    EXPECT_FLOAT_EQ(mover->m_Delay, 0.5f);
    EXPECT_FALSE(mover->m_AbsoluteMode);
    EXPECT_TRUE(mover->m_Flying);
    EXPECT_EQ(mover->m_SavedPos, (vec2{7, 8}));
    const std::string text = MoverXmlByNames(SceneTest::SaveMapXml(map), map);
    auto copy = SceneTest::CopyThroughBinary(map);
    EXPECT_EQ(MoverXmlByNames(SceneTest::SaveMapXml(copy), copy), text);
    copy->Shutdown();

    // The defaults of a fresh mover.
    auto fresh = CObjectFlightAction();
    EXPECT_FLOAT_EQ(fresh.m_FlightSpeed, 100.0f);
    EXPECT_FLOAT_EQ(fresh.m_Delay, 0.0f);
    EXPECT_TRUE(fresh.m_AbsoluteMode);
    EXPECT_FALSE(fresh.m_DestroyOnFinish);
    EXPECT_FALSE(fresh.m_Flying);
}

TEST_F(ObjectFlightActionTest, MovesAtConstantSpeedAfterItsDelayAndFinishesOnTheDestination)
{
    Load(Property("Destination Pos", "400:0") + Property("Destination Shift", "0:40") +
         Property("Flight Speed", "100") + Property("Delay", "0.5"));
    mover->Start();
    EXPECT_TRUE(mover->IsFlying());
    EXPECT_EQ(mover->m_SavedPos, (vec2{100, 0}));
    // The delay keeps the target where it was until the frame that reaches half a second.
    Run(3, 0.125f);
    EXPECT_EQ(box->GetWorldPosition(), (vec2{100, 0}));
    // From then on 12.5 units per 0.125 s along the line to 400:40.
    Run(2, 0.125f);
    const float k = 25.0f / vec2{300, 40}.Length();
    EXPECT_NEAR(box->GetWorldPosition().x, 100 + 300 * k, 1e-3f);
    EXPECT_NEAR(box->GetWorldPosition().y, 40 * k, 1e-3f);
    float remaining = 0;
    EXPECT_TRUE(mover->IsInFlight(remaining));
    EXPECT_NEAR(remaining, (vec2{300, 40}.Length() - 25) / 100, 1e-3f);
    Run(40, 0.1f);
    EXPECT_FALSE(mover->IsFlying());
    EXPECT_EQ(box->GetWorldPosition(), (vec2{400, 40}));
    EXPECT_EQ(SceneTest::CounterCalls(), 1);
    EXPECT_TRUE(mover->IsAlive());
}

TEST_F(ObjectFlightActionTest, FollowsADestinationObjectInWorldOrParentPlaces)
{
    struct Case {
        const char* what;
        bool absolute;
        vec2 worldEnd;
    };
    // In parent mode the goal's own position (400:300) is taken as a place in the box's parent (moved by
    // 100:0).
    const Case cases[] = {{"world places", true, {450, 200}}, {"parent places", false, {550, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneTest::CounterCalls() = 0;
        Load(Property("Destination Object", Guid(61, 4)) + Property("Flight Speed", "1000") +
             Property("Absolute mode", c.absolute ? "1" : "0"));
        mover->Start();
        Run(1, 0.1f);
        goal->SetPosition({450, 200});
        Run(20, 0.1f);
        EXPECT_EQ(box->GetWorldPosition(), c.worldEnd);
        EXPECT_EQ(SceneTest::CounterCalls(), 1);
    }
}

TEST_F(ObjectFlightActionTest, StopFinishAndIdleCalls)
{
    Load(Property("Destination Pos", "500:0"));
    // Neither finishing nor starting without a run does anything while idle.
    mover->Finish();
    mover->Start(false);
    EXPECT_FALSE(mover->IsFlying());
    EXPECT_EQ(SceneTest::CounterCalls(), 0);
    EXPECT_EQ(box->GetWorldPosition(), (vec2{100, 0}));

    mover->Start();
    Run(3, 0.1f);
    mover->Stop();
    EXPECT_FALSE(mover->IsFlying());
    EXPECT_EQ(box->GetWorldPosition(), (vec2{130, 0}));
    Run(3, 0.1f);
    EXPECT_EQ(box->GetWorldPosition(), (vec2{130, 0}));
    EXPECT_EQ(SceneTest::CounterCalls(), 0);

    // Finishing at once, as the hierarchy's finish pass does, puts the target on the destination.
    mover->Start();
    map->FinishAllFlights(0);
    EXPECT_EQ(box->GetWorldPosition(), (vec2{500, 0}));
    EXPECT_EQ(SceneTest::CounterCalls(), 1);

    // A target already on its destination finishes on a paused frame, with no direction to divide by.
    mover->Start();
    map->Update(0.0f);
    EXPECT_FALSE(mover->IsFlying());
    EXPECT_EQ(box->GetWorldPosition(), (vec2{500, 0}));
    EXPECT_EQ(SceneTest::CounterCalls(), 2);
}

TEST_F(ObjectFlightActionTest, AVanishedTargetFinishesAndDestroyOnFinishDeletesTheMover)
{
    Load(Property("Destination Pos", "500:0") + Property("Destroy on finish", "1"));
    mover->Start();
    Run(2, 0.1f);
    map->DeleteObject(box);
    map->Update(0.1f);
    EXPECT_FALSE(mover->IsFlying());
    EXPECT_EQ(SceneTest::CounterCalls(), 1);
    EXPECT_FALSE(mover->IsAlive());
    EXPECT_EQ(map->FindObjectByPath("Mover"), nullptr);
}

} // namespace
