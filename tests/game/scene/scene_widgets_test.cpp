// The small scene widgets: the eye's pupil following the real pointer, the sudden zoom held on its point
// while its scenario plays (a wide scene on a narrow display shifted, a second start ignored, the view and
// the input given back at the end), the self-animated scale action (its shortest time, one long frame,
// a restart, a target deleted midway), the action that starts a sudden zoom, the group-resolved indicator
// in a real project, and a map of all of them read from XML and binary and saved back unchanged.
#include "core/zull.h"
#include "game/scene/eye_object.h"
#include "game/scene/location_group_indicator.h"
#include "game/scene/scene_fixture.h"
#include "game/scene/sudden_zoom.h"
#include "input/cursor.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "scenario/base_scene_2d.h"
#include "scenario/scenario.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace SceneWidgetsTest {

using namespace Tovik;
using namespace TovikTest;
using SceneTest::EventLog;

constexpr int kMap = 93;

std::string G(int n)
{
    return Guid(kMap, n);
}

// A scenario whose one track animates the target's "Move Radius" between key times 0 and the seconds. It
// keeps its keys as objects in the binary form too, so that the map saves back the same text.
std::string Timed(const std::string& name, int n, const std::string& target, const std::string& seconds)
{
    return Object(name, "CScenarioEx", G(n), "",
                  Object("Track", "CTrack", G(n + 1),
                         Property("Object", target) + Property("Property", "Move Radius"),
                         Object("Key0", "CKeyFloat", G(n + 2), Property("Time Offset", "0")) +
                             Object("Key1", "CKeyFloat", G(n + 3), Property("Time Offset", seconds))));
}

// An eye with its pupil, a wide and a narrow scene each with a sudden zoom and its scenario, a zoom with
// no scene above it, the two actions, and a hierarchy pointer.
std::string Widgets()
{
    const std::string zoom = Property("Zooming Point", "300:200") + Property("Magnification", "2");
    return Map(Object(
        "Root", "CHierarchyRoot", G(1), "",
        Object("Eye", "CEyeObject", G(10),
               Property("Position", "500:300") + Property("Eye Panel", G(11)) +
                   Property("Move Radius", "40")) +
            Object("Pupil", "CPanel", G(11), "") + Object("Button", "CWidget", G(12), "") +
            Object("Wide", "CWideScene2D", G(20), "",
                   Object("Zoom", "CSuddenZoom", G(21), zoom + Property("Sudden Zoom Scenario", G(22)),
                          SceneTest::LogAction("OnEnd_log", G(29))) +
                       Timed("Hold", 22, G(10), "1")) +
            Object("Narrow", "CNonWideScene2D", G(30), "",
                   Object("Zoom", "CSuddenZoom", G(31), zoom + Property("Sudden Zoom Scenario", G(32))) +
                       Timed("Hold", 32, G(10), "1")) +
            Object("Loose", "CSuddenZoom", G(40), Property("Sudden Zoom Scenario", G(22))) +
            Object("Start", "CStartSuddenZoomAction", G(41), Property("Target", G(31))) +
            Object("Grow", "CSuddenZoomAction", G(42),
                   Property("Zoom target", G(11)) + Property("Start scale", "1:1") +
                       Property("End scale", "3:2") + Property("Zoom time", "0.5")) +
            Object("Pointer", "CHierarchyPointer", G(43), "")));
}

class SceneWidgetsTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
        EventLog().clear();
        map = SceneTest::LoadMapXml(Widgets());
        ASSERT_TRUE(map);
        map->Activate();
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        map.reset();
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        return CastByClassDescriptor<T>(map->FindObjectByPath("Root." + path));
    }
    void PointerTo(const vec2& at)
    {
        auto input = std::dynamic_pointer_cast<CNewInput>(GetEngine()->GetInput());
        ASSERT_TRUE(input);
        input->GetLowLevelInput()->OnMouseMove(at, 0);
        input->Update(map);
    }
    static vec2 Centre(const CBaseScene2D& scene)
    {
        const vec2 o = scene.GetOffset(), s = scene.GetSize();
        return {o.x + s.x / 2.0f, o.y + s.y / 2.0f};
    }
    bool WidgetsBlocked()
    {
        CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
        return filter && !filter->IsAllowed(Find<CWidget>("Button"));
    }
};

TEST_F(SceneWidgetsTest, ThePupilFollowsThePointerWithinItsRadius)
{
    auto eye = Find<CEyeObject>("Eye");
    auto pupil = Find<CPanel>("Pupil");
    ASSERT_TRUE(eye && pupil);
    struct Case {
        vec2 pointer, expected;
    } cases[] = {
        {{500, 300}, {500, 300}}, {{520, 290}, {520, 290}}, {{540, 300}, {540, 300}},
        {{600, 300}, {540, 300}}, {{500, 100}, {500, 260}}, {{560, 380}, {524, 332}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << ", " << c.pointer.y);
        PointerTo(c.pointer);
        map->Update(0.016f);
        EXPECT_NEAR(pupil->GetWorldPosition().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(pupil->GetWorldPosition().y, c.expected.y, 1e-3f);
    }
    // Without its pupil the eye moves nothing.
    eye->m_EyePanel.Reset();
    PointerTo({100, 100});
    map->Update(0.016f);
    EXPECT_NEAR(pupil->GetWorldPosition().x, 524.0f, 1e-3f);
}

TEST_F(SceneWidgetsTest, ASuddenZoomHoldsTheViewWhileItsScenarioPlaysAndGivesItBack)
{
    auto wide = Find<CBaseScene2D>("Wide");
    auto zoom = Find<CSuddenZoom>("Wide.Zoom");
    auto hold = Find<CScenario>("Wide.Hold");
    ASSERT_TRUE(wide && zoom && hold);
    const vec2 offset = wide->GetOffset(), size = wide->GetSize();

    EXPECT_TRUE(zoom->Start());
    EXPECT_TRUE(zoom->IsActive());
    EXPECT_TRUE(hold->IsPlaying());
    EXPECT_FALSE(GetEngine()->GetCursor()->GetEntry(CSuddenZoom::kCursorLayer).visible);
    EXPECT_TRUE(WidgetsBlocked());
    map->Update(0.25f);
    // A wide scene on a display that is not wide: 128 units left of the point.
    EXPECT_NEAR(Centre(*wide).x, 172.0f, 1e-3f);
    EXPECT_NEAR(Centre(*wide).y, 200.0f, 1e-3f);
    // Magnification 2: the view is half the zoom limits.
    EXPECT_NEAR(wide->GetSize().x, wide->GetZoomLimits().Width() / 2.0f, 1e-3f);

    // A second start is ignored: the state saved at the first start is the one given back.
    wide->SetOffset(vec2{5.0f, 5.0f});
    EXPECT_FALSE(zoom->Start());
    map->Update(0.25f);
    EXPECT_TRUE(zoom->IsActive());
    EXPECT_TRUE(EventLog().empty());

    map->Update(1.0f);
    EXPECT_FALSE(hold->IsPlaying());
    EXPECT_FALSE(zoom->IsActive());
    EXPECT_NEAR(wide->GetOffset().x, offset.x, 1e-3f);
    EXPECT_NEAR(wide->GetOffset().y, offset.y, 1e-3f);
    EXPECT_NEAR(wide->GetSize().x, size.x, 1e-2f);
    EXPECT_NEAR(wide->GetSize().y, size.y, 1e-2f);
    EXPECT_TRUE(GetEngine()->GetCursor()->GetEntry(CSuddenZoom::kCursorLayer).name.empty());
    EXPECT_FALSE(WidgetsBlocked());
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"OnEnd_log"}));

    // The end disconnected itself: the scenario played again on its own ends nothing.
    EventLog().clear();
    hold->Play();
    map->Update(2.0f);
    EXPECT_TRUE(EventLog().empty());
}

TEST_F(SceneWidgetsTest, ASceneWithItsSuddenZoomDeletedWhileItHoldsGivesTheInputBack)
{
    auto zoom = Find<CSuddenZoom>("Narrow.Zoom");
    ASSERT_TRUE(zoom && zoom->Start());
    EXPECT_TRUE(WidgetsBlocked());
    map->DeleteObject(Find<CBaseScene2D>("Narrow"));
    zoom.reset();
    map->Update(2.0f);
    EXPECT_FALSE(WidgetsBlocked());
    EXPECT_TRUE(GetEngine()->GetCursor()->GetEntry(CSuddenZoom::kCursorLayer).name.empty());
    EXPECT_TRUE(GetEngine()->GetCursor()->GetEntry(CSuddenZoom::kCursorLayer).visible);
}

TEST_F(SceneWidgetsTest, ASuddenZoomInANarrowSceneCentresOnItsPointAndNeedsAScenarioAndAScene)
{
    auto narrow = Find<CBaseScene2D>("Narrow");
    auto start = Find<CStartSuddenZoomAction>("Start");
    ASSERT_TRUE(narrow && start);
    EXPECT_TRUE(start->Execute());
    EXPECT_FALSE(start->Execute()) << "already running";
    map->Update(0.1f);
    EXPECT_NEAR(Centre(*narrow).x, 300.0f, 1e-3f);
    EXPECT_NEAR(Centre(*narrow).y, 200.0f, 1e-3f);
    EXPECT_NEAR(narrow->GetSize().y, narrow->GetZoomLimits().Height() / 2.0f, 1e-3f);
    map->Update(2.0f);
    EXPECT_FALSE(Find<CSuddenZoom>("Narrow.Zoom")->IsActive());

    EXPECT_FALSE(Find<CSuddenZoom>("Loose")->Start()) << "no 2D scene above it";
    auto zoom = Find<CSuddenZoom>("Wide.Zoom");
    zoom->m_SuddenZoomScenario.Reset();
    EXPECT_FALSE(zoom->Start()) << "no scenario";
    EXPECT_FALSE(WidgetsBlocked());
    start->m_Target.Reset();
    EXPECT_FALSE(start->Execute());
}

TEST_F(SceneWidgetsTest, TheScaleActionRunsItsTimeLinearlyAndStopsWhenItsTargetIsGone)
{
    auto grow = Find<CSuddenZoomAction>("Grow");
    auto pupil = Find<CPanel>("Pupil");
    ASSERT_TRUE(grow && pupil);
    struct Case {
        float zoomTime;
        std::vector<float> frames;
        float expectTime;
        vec2 expectScale;
        bool running;
    } cases[] = {
        {0.5f, {0.25f}, 0.5f, {2.0f, 1.5f}, true},   {0.5f, {0.25f, 0.25f}, 0.5f, {3.0f, 2.0f}, false},
        {0.5f, {2.0f}, 0.5f, {3.0f, 2.0f}, false}, // one long frame ends it with "End scale" exactly
        {0.0f, {0.005f}, 0.01f, {2.0f, 1.5f}, true}, {-1.0f, {0.02f}, 0.01f, {3.0f, 2.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoomTime << " over " << c.frames.size() << " frames");
        grow->m_ZoomTime = c.zoomTime;
        pupil->SetScale(vec2{5.0f, 5.0f});
        ASSERT_TRUE(grow->Execute());
        // The field itself is raised, so the raised time is what is saved.
        EXPECT_FLOAT_EQ(grow->m_ZoomTime, c.expectTime);
        EXPECT_NEAR(pupil->GetScale().x, 5.0f, 1e-6f) << "nothing is scaled before the first frame";
        for (float dt : c.frames)
            grow->Update(dt);
        EXPECT_EQ(grow->IsRunning(), c.running);
        EXPECT_NEAR(pupil->GetScale().x, c.expectScale.x, 1e-4f);
        EXPECT_NEAR(pupil->GetScale().y, c.expectScale.y, 1e-4f);
    }
    // Fired again while it runs, it starts over from "Start scale".
    grow->m_ZoomTime = 1.0f;
    grow->Execute();
    grow->Update(0.5f);
    grow->Execute();
    EXPECT_FLOAT_EQ(grow->GetElapsed(), 0.0f);
    grow->Update(0.25f);
    EXPECT_NEAR(pupil->GetScale().x, 1.5f, 1e-4f);

    // The target deleted while the scale animates: the animation stops, nothing else is touched.
    map->DeleteObject(pupil);
    pupil.reset();
    grow->Update(0.25f);
    EXPECT_FALSE(grow->IsRunning());
    grow->Update(0.25f);
    EXPECT_FALSE(grow->Execute());
}

TEST_F(SceneWidgetsTest, AMapOfTheWidgetsLoadsFromXmlAndBinaryAndSavesBackUnchanged)
{
    map = SceneTest::ReloadThroughXmlAndBinary(map);
    auto eye = Find<CEyeObject>("Eye");
    ASSERT_TRUE(eye);
    EXPECT_FLOAT_EQ(eye->m_MoveRadius, 40.0f);
    EXPECT_EQ(eye->m_EyePanel.Lock(), Find<CPanel>("Pupil"));
    auto zoom = Find<CSuddenZoom>("Wide.Zoom");
    ASSERT_TRUE(zoom);
    EXPECT_FLOAT_EQ(zoom->m_ZoomingPoint.x, 300.0f);
    EXPECT_FLOAT_EQ(zoom->m_Magnification, 2.0f);
    EXPECT_EQ(zoom->m_SuddenZoomScenario.Lock(), Find<CScenario>("Wide.Hold"));
    auto grow = Find<CSuddenZoomAction>("Grow");
    ASSERT_TRUE(grow);
    EXPECT_FLOAT_EQ(grow->m_EndScale.x, 3.0f);
    EXPECT_FLOAT_EQ(grow->m_ZoomTime, 0.5f);
    EXPECT_EQ(Find<CStartSuddenZoomAction>("Start")->m_Target.Lock(), Find<CSuddenZoom>("Narrow.Zoom"));
    EXPECT_TRUE(Find<CHierarchyPointer>("Pointer"));
    EXPECT_EQ(Find<CHierarchyPointer>("Pointer")->GetTarget(), nullptr);
}

// ---- the group-resolved indicator in a project --------------------------------------------------------

// Answers from a set of node names that still have something to do, and counts the questions.
class CNamedActionQuery : public ILocationActionQuery {
public:
    bool HasAvailableAction(const std::shared_ptr<CProject_Hierarchy>& node) override
    {
        ++asked;
        return node && open.count(node->GetName()) != 0;
    }
    std::set<std::string> open;
    int asked = 0;
};

class GroupIndicatorTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CNamedActionQuery> query = std::make_shared<CNamedActionQuery>();
    const std::string menuNode = Guid(94, 2), roomNode = Guid(94, 3), hallNode = Guid(94, 4);

    static std::string Pointer(int n, const std::string& node)
    {
        return Object("P" + std::to_string(n), "CHierarchyPointer", Guid(95, n), Property("Target", node));
    }
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        EventLog().clear();
        const std::string nodes =
            Object("Menu", "CProject_Hierarchy", menuNode, Property("Filename", "menu.zullmap")) +
            Object("Room", "CProject_Location", roomNode, Property("Filename", "room.zullmap")) +
            Object("Hall", "CProject_Location", hallNode, Property("Filename", "hall.zullmap"));
        // "Here" has three groups: the hall alone, the room with the menu, and one with no location; the
        // menu's map is in the second. "Elsewhere" lists only the room and the hall.
        const std::string events = SceneTest::LogAction("OnActionsFound_found", Guid(95, 90)) +
                                   SceneTest::LogAction("OnNoActionsFound_resolved", Guid(95, 91));
        const std::string here =
            Object("Here", "CLocationGroupResolvedIndicator", Guid(95, 10), "",
                   Object("GroupA", "CHierarchyObject", Guid(95, 11), "", Pointer(20, hallNode)) +
                       Object("GroupB", "CHierarchyObject", Guid(95, 12), "",
                              Pointer(21, roomNode) + Object("Other", "CPanel", Guid(95, 30), "") +
                                  Pointer(22, menuNode)) +
                       Object("GroupC", "CHierarchyObject", Guid(95, 13), "") + events);
        const std::string elsewhere =
            Object("Elsewhere", "CLocationGroupResolvedIndicator", Guid(95, 40), "",
                   Object("Only", "CHierarchyObject", Guid(95, 41), "",
                          Pointer(23, roomNode) + Pointer(24, hallNode)) +
                       SceneTest::LogAction("OnActionsFound_elsewhere", Guid(95, 92)));
        engine.Start(
            {{"groups.zullproject",
              Map(Object("Groups", "CProject", Guid(94, 1), Property("StartUp Hierarchy", menuNode), nodes))},
             {"menu.zullmap", Map(Object("MenuRoot", "CHierarchyRoot", Guid(96, 1), "", here + elsewhere))},
             {"room.zullmap", Map(Object("RoomRoot", "CHierarchyRoot", Guid(97, 1), ""))},
             {"hall.zullmap", Map(Object("HallRoot", "CHierarchyRoot", Guid(98, 1), ""))}});
        project = TovikTest::StartTestProject(engine, "groups.zullproject");
        ASSERT_TRUE(project);
        ASSERT_TRUE(project->GetActiveMap());
        SetLocationActionQuery(query);
    }
    void TearDown() override
    {
        SetLocationActionQuery(nullptr);
        if (project)
            project->Shutdown(false);
        project.reset();
        UseFixedTestProfile();
    }
    std::shared_ptr<CLocationGroupResolvedIndicator> Indicator(const std::string& name) const
    {
        return CastByClassDescriptor<CLocationGroupResolvedIndicator>(
            project->GetActiveMap()->FindObjectByPath(name));
    }
    void Seconds(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.25f)
            project->Update(0.25);
    }
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log = EventLog();
        EventLog().clear();
        return log;
    }
};

TEST_F(GroupIndicatorTest, TheGroupsFollowTheChildrenAndTheirPointersInOrder)
{
    auto here = Indicator("Here");
    ASSERT_TRUE(here);
    const auto& groups = here->GetGroups();
    // Every child is a group, the two actions of the event lists too (they hold no pointer).
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_EQ(groups[0].size(), 1u);
    ASSERT_EQ(groups[1].size(), 2u);
    EXPECT_EQ(groups[1][0].lock()->GetName(), "Room");
    EXPECT_EQ(groups[1][1].lock()->GetName(), "Menu");
    EXPECT_TRUE(groups[2].empty());
    EXPECT_TRUE(groups[3].empty());
}

TEST_F(GroupIndicatorTest, EachChangeOfTheAnswerRunsItsEventOnceAtMostOnceASecond)
{
    auto here = Indicator("Here");
    ASSERT_TRUE(here);
    // Resolved from the start: the first check finds nothing and runs nothing.
    Seconds(0.5f);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(here->m_Indicate);

    // Only the hall has something: it is in another group, so the menu's group stays resolved.
    query->open = {"Hall"};
    Seconds(2.0f);
    EXPECT_TRUE(TakeLog().empty());

    query->open = {"Room"};
    Seconds(1.5f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnActionsFound_found"}));
    EXPECT_FALSE(here->m_Indicate);
    Seconds(3.0f);
    EXPECT_TRUE(TakeLog().empty()) << "the same answer fires nothing again";

    query->open.clear();
    Seconds(1.5f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnNoActionsFound_resolved"}));
    EXPECT_TRUE(here->m_Indicate);

    // At most once a second: about one question per node of the group each second.
    const int before = query->asked;
    Seconds(4.0f);
    EXPECT_LE(query->asked - before, 2 * 5);
}

TEST_F(GroupIndicatorTest, WithoutAQueryOrAGroupOfItsMapTheIndicatorNeverFires)
{
    query->open = {"Room", "Hall", "Menu"};
    SetLocationActionQuery(nullptr);
    Seconds(2.0f);
    EXPECT_TRUE(TakeLog().empty());
    SetLocationActionQuery(query);
    Seconds(2.0f);
    // "Here" finds actions; "Elsewhere" lists no location of the menu's map and never asks.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnActionsFound_found"}));
    EXPECT_TRUE(Indicator("Elsewhere")->m_Indicate);
}

} // namespace SceneWidgetsTest
