// The progress controllers and the inventory bar's open behaviours: durations, the clamped and eased
// progress applied at set times by an owner's clock, the move's inverse for a dragged point, the items
// block, the switch controller's ends, and a map of every kind that loads and saves back unchanged.
#include "core/stream_memory.h"
#include "game/items/open_behaviors.h"
#include "game/scene/progress_controllers.h"
#include "game/scene/scene_fixture.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_binder.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "support/map_xml.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ProgressTest {

using namespace Tovik;
using namespace TovikTest;

// A bar that keeps the open flag the items-block behaviour sets.
class CProgressBarStandIn : public CWidget, public IInventoryItemsOpen {
    TOVIK_CLASS(CProgressBarStandIn, CWidget)
public:
    // Counts every call, even one that repeats the current flag, so a test can tell a target that
    // was told to close from one that was not called at all.
    void SetOpen(bool open) override
    {
        m_open = open;
        ++m_calls;
    }
    bool m_open = false;
    int m_calls = 0;
};

TOVIK_IMPLEMENT_CLASS(CProgressBarStandIn, 0) {}

// A switcher that logs its switch instead of switching maps.
class CProgressLogSwitcher : public CHierarchySwitcher {
    TOVIK_CLASS(CProgressLogSwitcher, CHierarchySwitcher)
public:
    // The logged object name tells which reference the controller followed, "Back" or "Forth". The
    // loaded map stays in place, so one test can go through many switches.
    void SwitchToTarget() override { SceneTest::EventLog().push_back(GetName()); }
};

TOVIK_IMPLEMENT_CLASS(CProgressLogSwitcher, 0) {}

bool ProgressClassesReady()
{
    static const bool ready = [] {
        if (!SceneTest::SceneClassesReady())
            return false;
        CProgressBarStandIn::GetStaticClass();
        CProgressLogSwitcher::GetStaticClass();
        return InitializeReflection();
    }();
    return ready;
}

// Every kind of controller and behaviour under one root, with fields away from their defaults, beside a
// 2D target, a plain object, a bar stand-in inside a moved parent and two logging switchers.
std::string ProgressMap()
{
    // All identifiers share the first number and differ in the second. A reference is written with
    // the same call as the object it names: "Map Switcher" with guid(7) points at "Forth".
    auto guid = [](int n) { return Guid(71, n); };
    // What is left out matters as well: "Controler" is the one object with "Active" set to 0, the
    // scenario kinds name no scenario and "Move" does not set its linear flag. The duration and
    // reload tests rely on these gaps.
    return Map(Object(
        "Root", "CHierarchyRoot", guid(1), "",
        Object("Target", "CHierarchyObject2D", guid(2), "") +
            Object("Plain", "CHierarchyObject", guid(3), "") +
            Object("Holder", "CWidget", guid(4), Property("Position", "100:50"),
                   Object("Bar", "CProgressBarStandIn", guid(5), "")) +
            Object("Back", "CProgressLogSwitcher", guid(6), "") +
            Object("Forth", "CProgressLogSwitcher", guid(7), "") +
            Object("Controler", "CProgressControler", guid(10), Property("Active", "0")) +
            Object("ScenarioControler", "CScenarioProgressControler", guid(11), "") +
            Object("ColorControler", "CColorProgressControler", guid(12),
                   Property("Time", "2") + Property("Start", "0:0:0:0") + Property("End", "1:0.5:0.25:1")) +
            Object("Switch", "CHierarchySwitchController", guid(13),
                   Property("Back Switcher", guid(6)) + Property("Map Switcher", guid(7))) +
            Object("Behavior", "CInvOpenBehavior", guid(20), "") +
            Object("ScenarioBehavior", "CInvOpenBehaviorScenario", guid(21), "") +
            Object("ColorBehavior", "CInvOpenBehaviorColor", guid(22),
                   Property("Time", "0.5") + Property("Start", "1:1:1:0") + Property("End", "1:1:1:1")) +
            Object("Move", "CInvOpenBehaviorMove", guid(23),
                   Property("Time", "0.75") + Property("Start", "0:0") + Property("End", "400:0")) +
            Object("Block", "CInvOpenBehaviorItemsBlock", guid(24),
                   Property("Time", "3") + Property("Block Threshold", "0.5"))));
}

class ProgressControllerTest : public ::testing::Test {
protected:
    // Loaded anew for each test, so colours, thresholds and flags changed by one test do not reach
    // the next.
    std::shared_ptr<CHierarchy> map;

    void SetUp() override
    {
        ASSERT_TRUE(ProgressClassesReady());
        map = SceneTest::LoadMapXml(ProgressMap());
        ASSERT_TRUE(map);
        // The event log is shared by the whole process. It is emptied after the load, so a test
        // starts without entries from earlier tests or from loading.
        SceneTest::EventLog().clear();
    }
    void TearDown() override
    {
        // gtest runs TearDown even when an ASSERT in SetUp stopped the test, and the map may still
        // be null then.
        if (map)
            map->Shutdown();
    }
    // Looks an object up by its dotted path and casts it. EXPECT is used because gtest's ASSERT
    // macros need a function that returns void; a wrong path or class is reported with the path,
    // and the caller receives null.
    template <class T> std::shared_ptr<T> Get(const std::string& path)
    {
        auto object = CastByClassDescriptor<T>(map->FindObjectByPath(path));
        EXPECT_TRUE(object) << path;
        return object;
    }
    std::shared_ptr<CHierarchyObject2D> Target() { return Get<CHierarchyObject2D>("Target"); }
};

// Compares channel by channel, so a failure names the channel that differs; the caller's
// SCOPED_TRACE tells which case it was.
void ExpectColor(const color& actual, const color& expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

TEST_F(ProgressControllerTest, EachKindReportsItsDuration)
{
    struct Case {
        const char* path;
        float duration;
    };
    // Three sources of a duration: the plain kinds report 1, the scenario kinds and the switch
    // report 0 (no scenario is set here), and the rest report the "Time" written in the map, such
    // as 0.75 for "Move".
    const Case cases[] = {
        {"Controler", 1.0f}, {"ScenarioControler", 0.0f}, {"ColorControler", 2.0f}, {"Switch", 0.0f},
        {"Behavior", 1.0f},  {"ScenarioBehavior", 0.0f},  {"ColorBehavior", 0.5f},  {"Move", 0.75f},
        {"Block", 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HierarchyObjectPtr object = map->FindObjectByPath(c.path);
        ASSERT_TRUE(object);
        // Controllers and behaviours are reached through two different base classes, so both casts
        // are tried. The final branch keeps an object that is neither from passing without any
        // check.
        if (auto controler = CastByClassDescriptor<CProgressControler>(object))
            EXPECT_FLOAT_EQ(controler->GetDuration(), c.duration);
        else if (auto behavior = CastByClassDescriptor<CInvOpenBehavior>(object))
            EXPECT_FLOAT_EQ(behavior->GetDuration(), c.duration);
        else
            ADD_FAILURE() << "neither a controller nor a behaviour";
    }
    // "Controler" is switched off in the map text. The other two do not mention "Active", so they
    // show that an object is active unless told otherwise.
    EXPECT_FALSE(Get<CProgressControler>("Controler")->IsActive());
    EXPECT_TRUE(Get<CProgressControler>("ColorControler")->IsActive());
    EXPECT_TRUE(Get<CInvOpenBehavior>("Move")->IsActive());
}

TEST_F(ProgressControllerTest, TheColourKindsBlendClampedProgressAndTheControllerSkipsNonTwoDTargets)
{
    auto controler = Get<CColorProgressControler>("ColorControler");
    auto behavior = Get<CInvOpenBehaviorColor>("ColorBehavior");
    struct Case {
        float progress;
        color expected;
    };
    // The start colour is all zeros, so the expected colour is the end colour times the clamped
    // progress: 0.5 gives green 0.5 * 0.5 = 0.25 and blue 0.25 * 0.5 = 0.125. Values past either
    // end give that end exactly, and a NaN counts as the start instead of spreading into the
    // channels.
    const Case cases[] = {
        {1.5f, {1.0f, 0.5f, 0.25f, 1.0f}},   {-1.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
        {0.5f, {0.5f, 0.25f, 0.125f, 0.5f}}, {1.02f, {1.0f, 0.5f, 0.25f, 1.0f}},
        {-0.01f, {0.0f, 0.0f, 0.0f, 0.0f}},  {std::nanf(""), {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        controler->SetProgress(c.progress, Target());
        ExpectColor(Target()->GetColor(), c.expected);
    }
    // The behaviour's own colours on the same target.
    behavior->SetProgress(0.25f, Target());
    // Start and end differ in alpha alone, 0 to 1, so a quarter of the way leaves white at alpha
    // 0.25.
    ExpectColor(Target()->GetColor(), {1.0f, 1.0f, 1.0f, 0.25f});
    // Objects without a colour are left alone, and so is no object at all.
    controler->SetProgress(1.0f, map->FindObjectByPath("Plain"));
    behavior->SetProgress(1.0f, map->FindObjectByPath("Plain"));
    controler->SetProgress(1.0f, nullptr);
    behavior->SetProgress(1.0f, nullptr);
    // At progress 1 the controller would have written (1, 0.5, 0.25, 1) and the behaviour alpha 1.
    // The unchanged 0.25 shows that none of the four calls reached the earlier target.
    ExpectColor(Target()->GetColor(), {1.0f, 1.0f, 1.0f, 0.25f});
}

TEST_F(ProgressControllerTest, AnOwnersClockFadesOverTheControllersTime)
{
    // The owner's rule: progress += dt / duration each frame, then apply; "Time" 2 at 0.25 s frames.
    auto controler = Get<CColorProgressControler>("ColorControler");
    // With a duration of 2, a frame of 0.25 s adds 0.25 / 2 = 0.125 to the progress.
    const float duration = controler->GetDuration();
    float progress = 0.0f;
    const struct {
        int frame;
        // Alpha runs from 0 to 1, so it equals the progress: 4 frames give 0.5 and 8 give 1. The
        // ninth frame brings the progress to 1.125, and the alpha stays at 1 because SetProgress
        // clamps. All sums are exact in binary, so no rounding builds up.
        float alpha;
    } checks[] = {{1, 0.125f}, {4, 0.5f}, {8, 1.0f}, {9, 1.0f}};
    int frame = 0;
    for (const auto& check : checks) {
        // Frame count and progress carry over between checks; the loop plays just the frames still
        // needed to reach the next one.
        while (frame < check.frame) {
            progress += 0.25f / duration;
            controler->SetProgress(progress, Target());
            ++frame;
        }
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(Target()->GetColor().a, check.alpha);
    }
}

TEST_F(ProgressControllerTest, TheMoveEasesItsPathAndMapsADraggedPointBack)
{
    auto move = Get<CInvOpenBehaviorMove>("Move");
    auto bar = Get<CProgressBarStandIn>("Holder.Bar");
    struct Case {
        float progress;
        bool linear;
        float x;
    };
    // Eased progress follows (1 - cos(pi * p)) / 2. At 0.25 that is (1 - 0.7071068) / 2 =
    // 0.1464466, so x is about 58.58, while the linear path gives 0.25 * 400 = 100. Both forms
    // agree at 0, 0.5 and 1, which is why a quarter is tested. Progress is clamped before it is
    // eased, or 1.02 would turn back from the end.
    const Case cases[] = {
        {0.0f, false, 0.0f},   {0.5f, false, 200.0f},  {0.25f, false, 400.0f * 0.1464466f},
        {1.0f, false, 400.0f}, {1.02f, false, 400.0f}, {-0.01f, false, 0.0f},
        {0.25f, true, 100.0f}, {2.0f, true, 400.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + (c.linear ? " linear" : " eased"));
        move->m_Linear = c.linear;
        move->SetProgress(c.progress, bar);
        // The position is relative to the parent: x is 0 at the start although "Holder" stands at
        // 100.
        EXPECT_NEAR(bar->GetPosition().x, c.x, 0.01f);
        EXPECT_FLOAT_EQ(bar->GetPosition().y, 0.0f);
    }

    // The dragged point comes in screen coordinates; the bar's parent stands at (100, 50).
    move->m_Linear = false;
    // The parent's position comes off first: (300, 50) - (100, 50) = (200, 0). That is half of the
    // 400 long path, and the ease maps one half to one half.
    EXPECT_NEAR(move->ProgressFromPosition(300.0f, 50.0f, bar), 0.5f, 1e-5f);
    const float quarter = move->ProgressFromPosition(200.0f, 90.0f, bar);
    // The point becomes (100, 40) in the parent. Projecting it onto the horizontal path drops the
    // 40 and leaves 100 / 400 = 0.25 of the way; undoing the ease gives acos(1 - 2 * 0.25) / pi =
    // 1/3.
    EXPECT_NEAR(quarter, 1.0f / 3.0f, 1e-4f);
    move->SetProgress(quarter, bar);
    // Applying the measured progress puts the bar back under the dragged x: (1 - cos(pi / 3)) / 2
    // = 0.25, and 0.25 * 400 = 100. This round trip holds as long as both methods use the same
    // curve.
    EXPECT_NEAR(bar->GetPosition().x, 100.0f, 0.01f);
    // Beyond the ends, and across the path, the projection is clamped.
    EXPECT_FLOAT_EQ(move->ProgressFromPosition(-500.0f, 50.0f, bar), 0.0f);
    // 900 - 100 = 800 is twice the path, and the answer is still 1.
    EXPECT_FLOAT_EQ(move->ProgressFromPosition(900.0f, -300.0f, bar), 1.0f);
    move->m_Linear = true;
    // On a linear move the projected share is the progress itself, with no ease to undo: (200 -
    // 100) / 400 = 0.25.
    EXPECT_NEAR(move->ProgressFromPosition(200.0f, 50.0f, bar), 0.25f, 1e-5f);
    // Without a target there is nothing to measure.
    EXPECT_FLOAT_EQ(move->ProgressFromPosition(300.0f, 50.0f, nullptr), 0.0f);
    // A target without a 2D parent takes the point as it comes.
    EXPECT_NEAR(move->ProgressFromPosition(100.0f, 0.0f, Target()), 0.25f, 1e-5f);
}

TEST_F(ProgressControllerTest, AMoveWithoutLengthAnswersZeroAndKeepsItsTargetAtTheStart)
{
    auto move = Get<CInvOpenBehaviorMove>("Move");
    auto bar = Get<CProgressBarStandIn>("Holder.Bar");
    // With equal ends the path has length zero, and a projection would divide by that length. The
    // expected answer is 0 for any point, not a NaN.
    move->m_Start = {30.0f, 40.0f};
    move->m_End = {30.0f, 40.0f};
    for (bool linear : {false, true}) {
        move->m_Linear = linear;
        // Less the parent's (100, 50), the second point is (30, 40), exactly the start. The others
        // lie off it, one of them far away.
        for (const vec2& point : {vec2{0.0f, 0.0f}, vec2{130.0f, 90.0f}, vec2{5000.0f, -5000.0f}}) {
            SCOPED_TRACE(std::to_string(point.x) + (linear ? " linear" : " eased"));
            EXPECT_FLOAT_EQ(move->ProgressFromPosition(point.x, point.y, bar), 0.0f);
        }
        // Any progress between two equal ends gives the same place, so 0.7 lands on (30, 40) with
        // either curve.
        move->SetProgress(0.7f, bar);
        EXPECT_FLOAT_EQ(bar->GetPosition().x, 30.0f);
        EXPECT_FLOAT_EQ(bar->GetPosition().y, 40.0f);
    }
}

TEST_F(ProgressControllerTest, TheItemsBlockOpensTheBarOnlyPastItsThreshold)
{
    auto block = Get<CInvOpenBehaviorItemsBlock>("Block");
    auto bar = Get<CProgressBarStandIn>("Holder.Bar");
    struct Case {
        float threshold;
        float progress;
        bool open;
    };
    // The comparison is strict: progress equal to the threshold leaves the bar closed. Progress is
    // clamped first, so a threshold of 1 cannot be passed even by 3. A closed case after an open
    // one, such as 0.01 at 0 after 0.5 at 1.02, shows that the bar is told to close again.
    const Case cases[] = {
        {0.5f, 0.4f, false},  {0.5f, 0.5f, false},  {0.5f, 0.6f, true},    {0.5f, 1.02f, true},
        {0.01f, 0.0f, false}, {0.01f, 0.02f, true}, {0.01f, -0.5f, false}, {1.0f, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.threshold) + " at " + std::to_string(c.progress));
        block->m_BlockThreshold = c.threshold;
        block->SetProgress(c.progress, bar);
        EXPECT_EQ(bar->m_open, c.open);
    }
    // A target that is not an inventory bar is left alone.
    const int calls = bar->m_calls;
    block->SetProgress(1.0f, Target());
    block->SetProgress(1.0f, nullptr);
    // The call count is compared because the last case left the bar closed, and a stray
    // SetOpen(false) would not show in m_open.
    EXPECT_EQ(bar->m_calls, calls);
}

TEST_F(ProgressControllerTest, TheSwitchControllerSwitchesOnlyAtOrPastItsEnds)
{
    auto controller = Get<CHierarchySwitchController>("Switch");
    struct Case {
        float progress;
        std::vector<std::string> switched;
    };
    // At 1 or more the "Map Switcher" is used, at 0 or less the "Back Switcher", and anything
    // between, even 0.999, uses neither. Two calls in a row past the same end both switch, so the
    // controller does not remember that it has switched.
    const Case cases[] = {
        {0.5f, {}}, {2.0f, {"Forth"}}, {1.0f, {"Forth"}}, {-0.1f, {"Back"}}, {0.0f, {"Back"}}, {0.999f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        SceneTest::EventLog().clear();
        // The target may be null, since this controller acts through its own two references.
        controller->SetProgress(c.progress, nullptr);
        EXPECT_EQ(SceneTest::EventLog(), c.switched);
    }
    // Unresolved switchers do nothing.
    controller->m_MapSwitcher.Reset();
    SceneTest::EventLog().clear();
    controller->SetProgress(1.0f, nullptr);
    EXPECT_TRUE(SceneTest::EventLog().empty());
}

TEST_F(ProgressControllerTest, TheScenarioKindsScrubTheirScenarioAndWithoutOneDoNothing)
{
    auto controler = Get<CScenarioProgressControler>("ScenarioControler");
    auto behavior = Get<CInvOpenBehaviorScenario>("ScenarioBehavior");
    // Without a scenario: duration 0 and no effect.
    controler->SetProgress(0.5f, Target());
    behavior->SetProgress(0.5f, Target());

    // A scenario of 2 s whose track moves a float key from 0 to 10.
    auto scenario =
        CastByClassDescriptor<CScenario>(map->CreateObjectByClassName("Scn", "CScenario", map->GetRoot()));
    auto target =
        CastByClassDescriptor<CKeyFloat>(map->CreateObjectByClassName("Moved", "CKeyFloat", map->GetRoot()));
    auto track = CastByClassDescriptor<CTrack>(map->CreateObjectByClassName("Track", "CTrack", scenario));
    ASSERT_TRUE(scenario && target && track);
    // The track addresses its target by identifier and property name, not by pointer, so the
    // target must exist before this line.
    track->SetTargetGuid(*target->GetGuid());
    track->m_PropertyName = "Position";
    for (auto [time, value] : {std::pair{0.0f, 0.0f}, std::pair{2.0f, 10.0f}}) {
        auto key = CastByClassDescriptor<CKeyFloat>(map->CreateObjectByClassName("Key", "CKeyFloat", track));
        key->SetTimeOffset(time);
        key->m_Value = value;
        key->SetBlendMode(1);
    }
    // Called once both keys are in place; the duration comes out as 2, the time of the last key.
    scenario->ComputeDuration();
    controler->m_Scenario = scenario;
    behavior->m_Scenario = scenario;
    EXPECT_FLOAT_EQ(controler->GetDuration(), 2.0f);
    EXPECT_FLOAT_EQ(behavior->GetDuration(), 2.0f);

    struct Case {
        float progress;
        float time;
    };
    // Progress times the duration is the scenario time: 0.25 * 2 = 0.5 s. A negative progress is
    // clamped to time 0.
    const Case cases[] = {{0.25f, 0.5f}, {0.5f, 1.0f}, {-0.2f, 0.0f}, {0.75f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        controler->SetProgress(c.progress, nullptr);
        EXPECT_FLOAT_EQ(scenario->GetTime(), c.time);
        // The key goes from 0 to 10 in 2 s, which is 5 per second: at 0.5 s the value is 2.5.
        EXPECT_NEAR(target->m_Value, c.time * 5.0f, 1e-4f);
        // The behaviour drives the same scenario with mirrored progress, so it also moves it away
        // from the controller's time before the next case. For -0.2 it is given 1.2, which is
        // clamped to the full 2 s.
        behavior->SetProgress(1.0f - c.progress, nullptr);
        EXPECT_FLOAT_EQ(scenario->GetTime(), 2.0f * (1.0f - std::clamp(c.progress, 0.0f, 1.0f)));
    }
}

TEST_F(ProgressControllerTest, TheMapLoadsFromXmlAndBinaryAndSavesBackUnchanged)
{
    auto copy = SceneTest::ReloadThroughXmlAndBinary(map);

    // The values survived the binary form.
    auto color = CastByClassDescriptor<CColorProgressControler>(copy->FindObjectByPath("ColorControler"));
    auto move = CastByClassDescriptor<CInvOpenBehaviorMove>(copy->FindObjectByPath("Move"));
    auto block = CastByClassDescriptor<CInvOpenBehaviorItemsBlock>(copy->FindObjectByPath("Block"));
    auto controler = CastByClassDescriptor<CProgressControler>(copy->FindObjectByPath("Controler"));
    auto toggle = CastByClassDescriptor<CHierarchySwitchController>(copy->FindObjectByPath("Switch"));
    ASSERT_TRUE(color && move && block && controler && toggle);
    EXPECT_FLOAT_EQ(color->m_Time, 2.0f);
    ExpectColor(color->m_End, {1.0f, 0.5f, 0.25f, 1.0f});
    EXPECT_FLOAT_EQ(move->m_End.x, 400.0f);
    // The map text does not set the linear flag, so this is the default after both reloads.
    EXPECT_FALSE(move->m_Linear);
    EXPECT_FLOAT_EQ(block->m_BlockThreshold, 0.5f);
    EXPECT_FALSE(controler->IsActive());
    // The reference must resolve to the copy's own "Forth", not to the object in the first map.
    EXPECT_EQ(toggle->m_MapSwitcher.Lock(), copy->FindObjectByPath("Forth"));
}

TEST_F(ProgressControllerTest, FreshObjectsCarryTheDefaults)
{
    auto color = CastByClassDescriptor<CInvOpenBehaviorColor>(
        map->CreateObjectByClassName("Fresh", "CInvOpenBehaviorColor", map->GetRoot()));
    auto move = CastByClassDescriptor<CInvOpenBehaviorMove>(
        map->CreateObjectByClassName("FreshMove", "CInvOpenBehaviorMove", map->GetRoot()));
    auto block = CastByClassDescriptor<CInvOpenBehaviorItemsBlock>(
        map->CreateObjectByClassName("FreshBlock", "CInvOpenBehaviorItemsBlock", map->GetRoot()));
    ASSERT_TRUE(color && move && block);
    EXPECT_TRUE(color->IsActive());
    EXPECT_FLOAT_EQ(color->GetDuration(), 1.0f);
    ExpectColor(color->m_Start, {1.0f, 1.0f, 1.0f, 1.0f});
    // The defaults differ from the values in ProgressMap(), such as 400 for the move's end and 0.5
    // for the threshold, so the reload test cannot pass on defaults for those.
    EXPECT_FLOAT_EQ(move->m_Start.x, 1.0f);
    EXPECT_FLOAT_EQ(move->m_End.y, 1.0f);
    EXPECT_FALSE(move->m_Linear);
    EXPECT_FLOAT_EQ(block->m_BlockThreshold, 0.01f);
}

} // namespace ProgressTest
