// The scene scroller through real mouse input: drags that follow the pointer within the covering clamp,
// the glide back to the origin or onto the target, drags refused over the inventory bar and the HUD, the
// finish event and the action that waits for it, and its map loaded from XML and binary unchanged.
#include "core/stream_memory.h"
#include "core/xml.h"
#include "core/zull.h"
#include "game/hud/hud.h"
#include "game/scene/scene_fixture.h"
#include "game/scene/scene_scroller.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "logic/actions/custom_actions.h"
#include "reflection/function_def.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ScrollerTest {

using namespace Tovik;
using namespace TovikTest;
using SceneTest::EventLog;

// An inventory bar as the scroller asks it: a fixed rectangle of the screen.
class StripInventory : public IScrollerInventory {
public:
    bool BarContainsPoint(const vec2& point) override { return point.y >= 700.0f; }
};

// A scene of the reference view (1024 x 768) holding a panorama twice as wide as the view, a target
// widget on it and the extras given, and two scroller actions, one centring on the target and one returning,
// each with a logging finished action.
std::string ScrollerMap(const std::string& scrollerProperties, const std::string& actionProperties = "",
                        const std::string& sceneExtras = "")
{
    auto guid = [](int n) { return Guid(72, n); };
    return Map(
        Object("Root", "CHierarchyRoot", guid(1), "",
               Object("Scene", "CBaseScene2D", guid(2), "",
                      Object("Pano", "CSceneScroller", guid(3),
                             Property("Width", "2048") + Property("Height", "768") + scrollerProperties,
                             Object("Spot", "CWidget", guid(4),
                                    Property("Position", "1600:300") + Property("Width", "10") +
                                        Property("Height", "10"))) +
                          sceneExtras) +
                   Object("Center", "CSetSceneScrollerAction", guid(5),
                          Property("Target Scroller", guid(3)) + Property("Target Widget", guid(4)) +
                              actionProperties,
                          SceneTest::LogAction("On Finished Actions_centred", guid(6))) +
                   Object("Return", "CSetSceneScrollerAction", guid(7),
                          Property("Target Scroller", guid(3)) + actionProperties,
                          SceneTest::LogAction("On Finished Actions_returned", guid(8)))));
}

class SceneScrollerTest : public ::testing::Test {
protected:
    TovikTest::TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CSceneScroller> pano;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
        EventLog().clear();
    }
    void TearDown() override
    {
        SetScrollerInventory(nullptr);
        if (map)
            map->Shutdown();
        CHUD::ResetInstance();
    }
    void Load(const std::string& scrollerProperties, const std::string& actionProperties = "",
              const std::string& sceneExtras = "")
    {
        map = SceneTest::LoadMapXml(ScrollerMap(scrollerProperties, actionProperties, sceneExtras));
        ASSERT_TRUE(map);
        pano = CastByClassDescriptor<CSceneScroller>(map->FindObjectByPath("Scene.Pano"));
        ASSERT_TRUE(pano);
        map->Activate();
        Frame();
    }
    std::shared_ptr<CNewInput> Input()
    {
        return std::dynamic_pointer_cast<CNewInput>(GetEngine()->GetInput());
    }
    // The queued input dispatched and one frame of the map.
    void Frame(float dt = 0.016f)
    {
        auto input = Input();
        ASSERT_TRUE(input);
        input->Update(map);
        map->Update(dt);
    }
    // A mouse drag through the low-level input: press, moves in steps of 10 units, release.
    void MouseDrag(const vec2& from, const vec2& to, bool release = true)
    {
        auto input = Input();
        ASSERT_TRUE(input);
        std::shared_ptr<CLowLevelInput> low = input->GetLowLevelInput();
        low->OnMouseMove(from, 0);
        Frame();
        low->OnMouseButtonDown(from, 0, 0);
        Frame();
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const int steps = std::max(1, int(std::ceil(std::max(std::fabs(dx), std::fabs(dy)) / 10.0f)));
        for (int i = 1; i <= steps; ++i) {
            const float f = float(i) / float(steps);
            low->OnMouseMove({from.x + dx * f, from.y + dy * f}, 0);
            Frame();
        }
        if (release) {
            low->OnMouseButtonUp(to, 0, 0);
            Frame();
        }
    }
    // Frames until the scroller has stood still for five frames in a row (at most n frames).
    int Settle(int n = 600)
    {
        int still = 0;
        for (int i = 0; i < n; ++i) {
            const vec2 before = pano->GetWorldPosition();
            Frame();
            const vec2 after = pano->GetWorldPosition();
            still = before.x == after.x && before.y == after.y ? still + 1 : 0;
            if (still == 5)
                return i;
        }
        return n;
    }
    float X() { return pano->GetWorldPosition().x; }
    // The scroller's published function of that name exists, and is called.
    bool Call(const std::string& name)
    {
        if (!pano->FindFunction(name))
            return false;
        if (name == "DisableInput")
            pano->DisableInput();
        else if (name == "EnableInput")
            pano->EnableInput();
        else if (name == "DisableConstant")
            pano->DisableConstant();
        else if (name == "EnableConstant")
            pano->EnableConstant();
        else if (name == "AutocenterScreen")
            pano->AutocenterScreen();
        else
            return false;
        return true;
    }
    std::shared_ptr<CActionLogic> Action(const std::string& name)
    {
        return CastByClassDescriptor<CActionLogic>(map->FindObjectByPath(name));
    }
};

TEST_F(SceneScrollerTest, ADragFollowsThePointerWithinTheClampAndGlidesBackToTheOrigin)
{
    Load("");
    EXPECT_TRUE(pano->IsListening());
    // Twice the view wide with the multiplier 2: the panorama moves exactly as far as the pointer, after
    // the few units the drag takes to be recognised.
    MouseDrag({600, 400}, {400, 400}, false);
    EXPECT_TRUE(pano->IsDragging());
    EXPECT_LE(X(), -150.0f);
    EXPECT_GE(X(), -200.0f);
    EXPECT_FLOAT_EQ(pano->GetWorldPosition().y, 0.0f);
    // Far past the edge the clamp keeps the view covered.
    MouseDrag({400, 400}, {-900, 100}, false);
    EXPECT_FLOAT_EQ(X(), -1024.0f);
    EXPECT_FLOAT_EQ(pano->GetWorldPosition().y, 0.0f);
    Input()->GetLowLevelInput()->OnMouseButtonUp({-900, 100}, 0, 0);
    Frame();
    EXPECT_FALSE(pano->IsDragging());
    EXPECT_TRUE(pano->IsGliding());
    // The first drag's start is the origin the glide returns to.
    EXPECT_FLOAT_EQ(pano->GetDestination().x, 0.0f);
    Settle();
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // A later drag returns to the same origin.
    MouseDrag({700, 300}, {300, 300});
    EXPECT_LT(X(), -300.0f);
    Settle();
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_TRUE(EventLog().empty());
}

TEST_F(SceneScrollerTest, TheMultiplierScalesTheDragAndZeroDisablesIt)
{
    struct Case {
        const char* multiplier;
        float low, high;
    };
    const Case cases[] = {
        {"2", -210.0f, -150.0f}, {"1", -105.0f, -75.0f},
        {"-2", 0.0f, 0.0f}, // against the pointer, clamped at the left edge
        {"0", 0.0f, 0.0f},       {"0.0005", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        Load(Property("Scroll Range Multiplier", c.multiplier));
        MouseDrag({600, 400}, {400, 400}, false);
        EXPECT_GE(X(), c.low);
        EXPECT_LE(X(), c.high);
        Input()->GetLowLevelInput()->OnMouseButtonUp({400, 400}, 0, 0);
        Frame();
        map->Shutdown();
        map.reset();
    }
    // A negative multiplier moves against the pointer.
    Load(Property("Scroll Range Multiplier", "-2"));
    MouseDrag({400, 400}, {600, 400}, false);
    EXPECT_LE(X(), -150.0f);
    EXPECT_FALSE(pano->IsGliding());
}

TEST_F(SceneScrollerTest, DragsOverTheBarOrTheHudOrWhileNotListeningAreIgnored)
{
    Load("");
    SetScrollerInventory(std::make_shared<StripInventory>());
    MouseDrag({600, 720}, {400, 720});
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(pano->IsGliding());
    SetScrollerInventory(nullptr);

    // The published switches: input off and on, with "Enable Scrolling" untouched.
    ASSERT_TRUE(Call("DisableInput"));
    EXPECT_FALSE(pano->IsListening());
    MouseDrag({600, 400}, {400, 400});
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_TRUE(pano->m_EnableScrolling);
    ASSERT_TRUE(Call("EnableInput"));
    EXPECT_TRUE(pano->IsListening());

    // A HUD whose scene holds the widget under the pointer.
    auto hudMap = SceneTest::LoadMapXml(Map(Object(
        "Root", "CHierarchyRoot", Guid(73, 1), "",
        Object("Scene", "CBaseScene2D", Guid(73, 2), "",
               Object("HUD", "CHUD", Guid(73, 3), Property("Width", "10") + Property("Height", "10"))))));
    ASSERT_TRUE(hudMap);
    hudMap->Activate();
    ASSERT_TRUE(CHUD::GetInstance());
    // The HUD lives in another scene: drags over the panorama still scroll.
    MouseDrag({600, 400}, {400, 400});
    EXPECT_LT(X(), -100.0f);
    hudMap->Shutdown();

    // A HUD in the panorama's own scene: the widget under the pointer lies in the HUD's scene.
    map->Shutdown();
    Load("", "", Object("HUD", "CHUD", Guid(72, 9), Property("Width", "10") + Property("Height", "10")));
    ASSERT_EQ(CHUD::GetInstance(), map->FindObjectByPath("Scene.HUD"));
    MouseDrag({600, 400}, {400, 400});
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(pano->IsGliding());
}

TEST_F(SceneScrollerTest, LeavingTheLocationStopsListeningAndEnteringStartsItUnlessScrollingIsOff)
{
    Load(Property("Enable Scrolling", "0"));
    EXPECT_FALSE(pano->IsListening());
    MouseDrag({600, 400}, {400, 400});
    EXPECT_FLOAT_EQ(X(), 0.0f);
    map->Shutdown();
    Load("");
    EXPECT_TRUE(pano->IsListening());
    pano->Leave();
    EXPECT_FALSE(pano->IsListening());
    pano->Enter();
    EXPECT_TRUE(pano->IsListening());
}

TEST_F(SceneScrollerTest, TheActionCentresOnItsWidgetAndRunsItsFinishedActionsOnceWhenTheGlideEnds)
{
    Load("");
    ASSERT_TRUE(Action("Center")->Execute());
    EXPECT_TRUE(pano->IsFinishAnnounced());
    // The spot at 1600 is to come to the middle of the view (x 512); the clamp stops the panorama at its
    // right border first, and the glide reports its end there.
    EXPECT_FLOAT_EQ(pano->GetDestination().x, 512.0f - 1600.0f);
    int frames = 0;
    while (EventLog().empty() && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(EventLog(), std::vector<std::string>{"On Finished Actions_centred"});
    EXPECT_FLOAT_EQ(X(), -1024.0f);
    EXPECT_FALSE(pano->IsFinishAnnounced());
    // Settled: no second run, and the action is disconnected from the scroller.
    for (int i = 0; i < 50; ++i)
        Frame();
    EXPECT_EQ(EventLog().size(), 1u);
    // Without a target widget the glide goes to the stored destination, which is now the last one: the
    // scroller stays where the clamp stopped it and the finish comes with the next frame.
    ASSERT_TRUE(Action("Return")->Execute());
    Frame();
    EXPECT_EQ(EventLog(),
              (std::vector<std::string>{"On Finished Actions_centred", "On Finished Actions_returned"}));
    EXPECT_FLOAT_EQ(X(), -1024.0f);
}

TEST_F(SceneScrollerTest, TheFinishedActionsRunWhenTheScrollEndsDespiteADragOrConstantCentring)
{
    struct Case {
        const char* name;
        std::string scrollerProperties;
        std::string actionProperties;
        bool dragDuringGlide;
    };
    const Case cases[] = {
        {"plain", "", "", false},
        {"a drag interrupts the glide", "", "", true},
        {"constant centring left on", Property("Autocenter Target", Guid(72, 4)),
         Property("AutoScrolling", "1"), false},
        {"constant centring switched off",
         Property("Autocenter Target", Guid(72, 4)) + Property("Constant Autocenter", "1"),
         Property("AutoScrolling", "2"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.scrollerProperties, c.actionProperties);
        EventLog().clear();
        // Away from the origin, so that the glide back takes frames.
        pano->SetWorldPosition({-600.0f, 0.0f});
        ASSERT_TRUE(Action("Return")->Execute());
        if (c.dragDuringGlide) {
            Frame();
            MouseDrag({600, 400}, {300, 400});
            EXPECT_TRUE(EventLog().empty());
        }
        Settle();
        for (int i = 0; i < 20; ++i)
            Frame();
        EXPECT_EQ(EventLog(), std::vector<std::string>{"On Finished Actions_returned"});
        map->Shutdown();
        map.reset();
    }
}

TEST_F(SceneScrollerTest, AutocenteringBringsTheTargetToTheMiddleAndConstantCentringKeepsItThere)
{
    Load(Property("Autocenter Target", Guid(72, 4)));
    MouseDrag({600, 400}, {500, 400});
    Settle();
    // The target is beyond the clamp: the panorama stops at the right border.
    EXPECT_FLOAT_EQ(X(), -1024.0f);
    ASSERT_TRUE(Call("EnableConstant"));
    EXPECT_TRUE(pano->m_ConstantAutocenter);
    auto spot = CastByClassDescriptor<CWidget>(map->FindObjectByPath("Scene.Pano.Spot"));
    spot->SetPosition({1000.0f, 300.0f});
    Settle();
    EXPECT_NEAR(spot->GetWorldPosition().x, 512.0f, 2.0f);
    ASSERT_TRUE(Call("DisableConstant"));
    EXPECT_FALSE(pano->m_ConstantAutocenter);
    // The glide of a point: CenterOnPoint brings the global point to the middle.
    pano->CenterOnPoint(false, spot->GetWorldPosition().x - 100.0f, 0.0f);
    Settle();
    EXPECT_NEAR(spot->GetWorldPosition().x, 612.0f, 2.0f);
}

// "Constant Autocenter" is saved: a list's CCallFunctionAction of "EnableConstant" or "DisableConstant" that
// turns it on or off is a step of the story, which asks a save; one that finds it so already is none.
TEST_F(SceneScrollerTest, ConstantCentringTurnedOnOrOffByAListIsAStepOfTheStory)
{
    Load("");
    struct Case {
        const char* function;
        bool before, step;
    } cases[] = {
        {"EnableConstant", false, true},
        {"EnableConstant", true, false},
        {"DisableConstant", true, true},
        {"DisableConstant", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + (c.before ? " while on" : " while off"));
        pano->m_ConstantAutocenter = c.before;
        auto call = CastByClassDescriptor<CCallFunctionAction>(
            map->CreateObjectByClassName("Call", "CCallFunctionAction", map->GetRoot()));
        ASSERT_TRUE(call);
        call->m_Object = pano;
        call->m_Function = c.function;
        EXPECT_TRUE(call->Fire());
        EXPECT_EQ(pano->m_ConstantAutocenter, std::string(c.function) == "EnableConstant");
        EXPECT_EQ(call->IsStoryStep(), c.step);
        map->DeleteObject(call);
    }
}

TEST_F(SceneScrollerTest, InTheEditorNothingListensOrGlides)
{
    const std::string text = ScrollerMap("");
    std::vector<unsigned char> bytes(text.begin(), text.end());
    auto document =
        LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "map.xml"));
    ASSERT_TRUE(document);
    map = CHierarchy::Create(true);
    map->LoadXmlDocument(document, true);
    pano = CastByClassDescriptor<CSceneScroller>(map->FindObjectByPath("Scene.Pano"));
    ASSERT_TRUE(pano);
    pano->Enter();
    EXPECT_FALSE(pano->IsListening());
    pano->EnableInput();
    EXPECT_FALSE(pano->IsListening());
    pano->SetWorldPosition({-300.0f, 0.0f});
    pano->AutocenterScreen();
    pano->CenterOnPoint(true, 10.0f, 10.0f);
    EXPECT_FALSE(pano->IsGliding());
    pano->Update(0.016f);
    EXPECT_FLOAT_EQ(X(), -300.0f);
    ASSERT_TRUE(Action("Center")->Execute());
    EXPECT_FALSE(pano->IsGliding());
}

TEST_F(SceneScrollerTest, TheMapLoadsFromXmlAndBinaryAndSavesBackUnchanged)
{
    map = SceneTest::LoadMapXml(
        ScrollerMap(Property("Autocenter Target", Guid(72, 4)) + Property("Duration", "0.5") +
                        Property("Scroll Range Multiplier", "-1.5") + Property("Enable Scrolling", "0") +
                        Property("Constant Autocenter", "1"),
                    Property("Disable Scrolling", "1") + Property("AutoScrolling", "2")));
    ASSERT_TRUE(map);
    auto copy = SceneTest::ReloadThroughXmlAndBinary(map);
    auto scroller = CastByClassDescriptor<CSceneScroller>(copy->FindObjectByPath("Scene.Pano"));
    auto action = CastByClassDescriptor<CSetSceneScrollerAction>(copy->FindObjectByPath("Center"));
    ASSERT_TRUE(scroller && action);
    EXPECT_FLOAT_EQ(scroller->m_Duration, 0.5f);
    EXPECT_FLOAT_EQ(scroller->m_ScrollRangeMultiplier, -1.5f);
    EXPECT_FALSE(scroller->m_EnableScrolling);
    EXPECT_TRUE(scroller->m_ConstantAutocenter);
    EXPECT_EQ(scroller->m_AutocenterTarget.Lock(), copy->FindObjectByPath("Scene.Pano.Spot"));
    EXPECT_TRUE(action->m_DisableScrolling);
    EXPECT_EQ(action->m_AutoScrolling, 2);
    EXPECT_EQ(action->m_TargetScroller.Lock(), scroller);
}

} // namespace ScrollerTest
