// The single and multi-spot highlights in a map read from XML, played frame by frame with the engine's
// input routing: delay, fades, typing, the shown time and clicks; the flashlight following the pointer,
// reaching its target and gliding to a dropped point; the multi-spot decomposition and its instant fades;
// the invoke and close actions; and the state that travels with a save.
#include "core/zull.h"
#include "game/game_fixture.h"
#include "game/hud/highlight.h"
#include "game/hud/highlight_actions.h"
#include "game/hud/hud.h"
#include "game/hud/multi_highlight.h"
#include "game/items/inventory.h"
#include "game/scene/scene_fixture.h"
#include "gfx/gfx_custom_2d.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/label.h"
#include "widgets/label_variants.h"
#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace HighlightTest {

using namespace Tovik;
using namespace TovikTest;

// Every guid in these maps pairs this number with a small index passed to G, so two objects in one
// map must not share an index. Hall uses 1, 10-12, 20-26, 30-35, 40-45, 50, 51 and 70; the
// older-highlight map uses 1 and 60.
constexpr int kMap = 93;

std::string G(int n)
{
    return Guid(kMap, n);
}

// The pivot is half the size, so Position names the middle of the box and not its corner. Box(300,
// 200) has its pivot at 40:40 and covers 260 to 340 across and 160 to 240 down. An odd size has
// its half rounded down.
std::string Box(int x, int y, int size = 80)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
           Property("Width", std::to_string(size)) + Property("Height", std::to_string(size)) +
           Property("Pivot", std::to_string(size / 2) + ":" + std::to_string(size / 2));
}

// The log actions take consecutive guids from first on: five names from 22 use 22 to 26. A name
// added to a list therefore needs the next index to be free as well.
std::string Logs(const std::vector<std::string>& names, int first)
{
    std::string text;
    for (const std::string& name : names)
        text += SceneTest::LogAction(name, G(first++));
    return text;
}

// A hall with a lamp to point at, a HUD with its highlight parent, a single highlight with a label and a
// multi-spot highlight with two spots, and the actions that start and close them.
std::string Hall(const std::string& highlightFields, const std::string& multiFields = "")
{
    // The lamp's centre, 300:200, is the point the expected holes, rectangles and flashlight
    // positions below are worked out from.
    const std::string lamp = Object("Lamp", "CWidget", G(10), Box(300, 200));
    const std::string chest = Object("Chest", "CWidget", G(11), Box(700, 200));
    const std::string glow = Object("Glow", "CWidget", G(12), Box(0, 0, 20) + Property("No Input", "1"));
    // The C++ literal gives a backslash and the letter n as two separate characters, not a line
    // break, so the caption is six characters long. The typing test counts on this.
    const std::string label =
        Object("Text", "CLabel", G(21), Property("Caption", "AB\\nCD") + Property("Translate text", "1"));
    // The caller's fields come after the fixed ones. The label is a child of the highlight, so it
    // moves with it to the HUD and its path changes too.
    const std::string highlight = Object(
        "Hint", "CHighLight", G(20),
        Property("Target", G(10)) + Property("Label", G(21)) + Property("Radius", "50") + highlightFields,
        label + Logs({"OnShow_log", "OnHLFinished_log", "OnFlashlightReachTarget_log", "OnDropFlashlight_log",
                      "DoFlashlightDrop_log"},
                     22));
    // The fixed fade time of 0 comes before multiFields. Tests that pass their own "Fade time" put
    // a second one after it and expect the later value to hold.
    const std::string multi = Object(
        "Tour", "CHighLightEx", G(30), Property("Fade time", "0") + multiFields,
        Object("SpotLamp", "CHighLightSpot", G(31), Property("Target", G(10)) + Property("Radius", "40")) +
            Object("SpotChest", "CHighLightSpot", G(32),
                   Property("Target", G(11)) + Property("Radius", "40") + Property("Offset", "0:10")) +
            Logs({"OnShow_tour", "OnStepForward_tour", "OnHLFinished_tour"}, 33));
    // InvokeLamp refers to a plain widget and InvokeNothing has no reference at all; together they
    // cover the two ways an invoke action can lack a highlight.
    const std::string actions = Object("Invoke", "CInvokeHLAction", G(40), Property("Highlight", G(20))) +
                                Object("Close", "CCloseHLAction", G(41), Property("Highlight", G(20))) +
                                Object("InvokeTour", "CInvokeHLAction", G(42), Property("Highlight", G(30))) +
                                Object("CloseTour", "CCloseHLAction", G(43), Property("Highlight", G(30))) +
                                Object("InvokeLamp", "CInvokeHLAction", G(44), Property("Highlight", G(10))) +
                                Object("InvokeNothing", "CInvokeHLAction", G(45), "");
    // The highlight parent is only 1 by 1, so a highlight that covers the screen cannot have taken
    // its size from it.
    const std::string hud =
        Object("HUD", "CHUD", G(50), Property("Highlight parent", G(51)),
               Object("Over", "CWidget", G(51), Property("Width", "1") + Property("Height", "1")));
    const std::string bar =
        Object("Bar", "CInventory", G(70),
               Property("Position", "0:668") + Property("Width", "500") + Property("Height", "100"));
    // The name "Hall" is the prefix that Find and Run put before their paths, so renaming this
    // root breaks both.
    return Map(Object("Hall", "CHierarchyRoot", G(1), "",
                      bar + lamp + chest + glow + highlight + multi + actions + hud));
}

// Each test loads a map, runs actions by name, steps frames and compares the event log. The log,
// the HUD instance and the flashlight drop request are reached through static functions and
// outlive a map, so they are cleared around each test.
class HighlightTest : public ::testing::Test {
protected:
    // Declared before the map, so it is destroyed after it.
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;

    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, but TearDown still
        // runs, which is one way it can meet a null map.
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
        SceneTest::EventLog().clear();
        CHighLight::ClearFlashlightDropRequest();
    }
    void TearDown() override
    {
        // The map is shut down while the fixture still holds it, and only then released. Tests
        // that load several maps in a loop do both steps themselves and leave a null pointer here.
        if (map)
            map->Shutdown();
        map.reset();
        CHUD::ResetInstance();
        CHighLight::ClearFlashlightDropRequest();
    }
    void Load(const std::string& text)
    {
        map = SceneTest::LoadMapXml(text);
        ASSERT_TRUE(map);
        // The two highlights are looked up before activation and the first frame, while they are
        // still direct children of the hall.
        m_hint = Find<CHighLight>("Hint");
        m_tour = Find<CHighLightEx>("Tour");
        map->Activate();
        // A frame of zero length runs the update once without using up any of the delays or fades
        // that the tests count.
        Frame(0.0f);
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        // The path follows the object's present place in the tree: the label is "Hint.Text" while
        // the highlight is idle and "HUD.Over.Hint.Text" while it is shown.
        return CastByClassDescriptor<T>(map->FindObjectByPath("Hall." + path));
    }
    // Found when the map loads: both move under the HUD while they are shown.
    std::shared_ptr<CHighLight> Hint() const { return m_hint.lock(); }
    std::shared_ptr<CHighLightEx> Tour() const { return m_tour.lock(); }
    // Weak, so the fixture does not keep a highlight alive once its map is released. They are set
    // only in Load; a test that replaces the map by a copy has to find its highlight again.
    std::weak_ptr<CHighLight> m_hint;
    std::weak_ptr<CHighLightEx> m_tour;
    bool Run(const std::string& action)
    {
        auto object = CastByClassDescriptor<CActionLogic>(map->FindObjectByPath("Hall." + action));
        // False means either that no such action was found or that Execute itself returned false.
        return object && object->Execute();
    }
    std::shared_ptr<CLowLevelInput> Low() { return GameTest::LowLevelInput(); }
    // The tests' arithmetic rests on this default step of a tenth of a second: a time of 0.35, for
    // example, runs out on the fourth frame.
    void Frame(float dt = 0.1f) { GameTest::RunInputFrame(map, dt); }
    void MoveTo(const vec2& at)
    {
        Low()->OnMouseMove(at, 0);
        Frame();
    }
    // Move, press and release each get their own frame, so one click also moves time on by 0.3
    // seconds. Timed tests must allow for that.
    void Click(const vec2& at)
    {
        MoveTo(at);
        Low()->OnMouseButtonDown(at, 0, 0);
        Frame();
        Low()->OnMouseButtonUp(at, 0, 0);
        Frame();
    }
    // Reading empties the log, so each expected list holds just the events since the previous
    // call, and an empty list proves that nothing fired in between.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log = SceneTest::EventLog();
        SceneTest::EventLog().clear();
        return log;
    }
    // Works only while the highlight is shown, because the path leads through the HUD.
    std::string LabelText() { return Find<CLabel>("HUD.Over.Hint.Text")->GetText(); }
};

// ---- the single highlight ------------------------------------------------------------------------------

TEST_F(HighlightTest, AnInvokedHighlightWaitsFadesInTypesItsTextStaysAndFinishesUnderItsOldParent)
{
    // The numbers are chosen for steps of 0.1: the delay of 0.15 ends on the second frame, the
    // fade takes five, and a maximum alpha of 102 out of 255 is an opacity of 0.4.
    Load(Hall(Property("Delay time", "0.15") + Property("Fade time", "0.5") + Property("Max alpha", "102") +
              Property("Show Speed", "10") + Property("Show time", "0.35")));
    auto hint = Hint();
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->IsVisible());
    ASSERT_TRUE(Run("Invoke"));
    // Moved under the HUD's highlight parent, remembering where it came from.
    EXPECT_EQ(hint->GetParentObject(), map->FindObjectByPath("Hall.HUD.Over"));
    // The highlight keeps a reference to its old parent, which is where it is put back at the end.
    EXPECT_EQ(hint->m_ParentObject.Lock().get(), map->GetRoot().get());
    EXPECT_TRUE(hint->m_HLActive);
    EXPECT_TRUE(hint->IsDelaying());
    EXPECT_TRUE(hint->IsVisible());
    EXPECT_FLOAT_EQ(hint->GetWidth(), 1024.0f);
    EXPECT_FLOAT_EQ(hint->GetHeight(), 768.0f);
    // The inventory cannot be used while the highlight runs.
    auto bar = CInventory::GetInstance();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->IsBlocked());

    Frame();
    EXPECT_TRUE(hint->IsDelaying());
    EXPECT_TRUE(TakeLog().empty());
    // The time is now 0.2, past the delay. The show event fires as the fade-in begins, not when it
    // ends, and the label stays empty until the fade is over.
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnShow_log"}));
    EXPECT_TRUE(hint->IsFadingIn());
    EXPECT_EQ(LabelText(), "");

    // 0.4 of opacity over half a second: 0.08 a frame; the highlight's own alpha runs to 1.
    for (int i = 1; i <= 4; ++i) {
        Frame();
        SCOPED_TRACE(i);
        EXPECT_NEAR(hint->GetCurrentAlpha(), 0.08f * float(i), 1e-4f);
        EXPECT_NEAR(hint->GetColor().a, 0.2f * float(i), 1e-4f);
    }
    // The fifth frame completes the half second. The 0.05 seconds by which the delay was overrun
    // are not carried into the fade, or the values above would be higher.
    Frame();
    EXPECT_FALSE(hint->IsFadingIn());
    EXPECT_FLOAT_EQ(hint->GetCurrentAlpha(), 0.4f);
    EXPECT_FLOAT_EQ(hint->GetColor().a, 1.0f);

    // Ten characters a second, one a frame; the cut before "\n" waits, then the pair comes at once.
    const std::vector<std::string> typed = {"A", "AB", "AB", "AB\\n", "AB\\nC", "AB\\nCD"};
    for (size_t i = 0; i < typed.size(); ++i) {
        Frame();
        SCOPED_TRACE(i);
        EXPECT_EQ(LabelText(), typed[i]);
    }
    // The shown time counts only once the text is complete.
    Frame();
    // The show time of 0.35 is not yet reached after three frames, at 0.3; the fourth frame, at
    // 0.4, ends it.
    Frame();
    Frame();
    EXPECT_TRUE(hint->m_HLActive);
    EXPECT_TRUE(TakeLog().empty());
    // Off the project's active map nothing steps a fade-out: it finishes within the frame.
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnHLFinished_log"}));
    EXPECT_FALSE(hint->m_HLActive);
    EXPECT_FALSE(hint->IsVisible());
    // Finding the label by the short path also shows that the highlight is back under the hall.
    EXPECT_FALSE(Find<CLabel>("Hint.Text")->IsVisible());
    EXPECT_EQ(hint->GetParentObject(), map->GetRoot());
    EXPECT_FALSE(bar->IsBlocked());
}

TEST_F(HighlightTest, TheFirstClickCompletesTheTextAndTheNextClosesTheHighlight)
{
    // At one character a second, the few frames before the press add up to less than a second, so
    // any text that appears must come from the click and not from typing.
    Load(Hall(Property("Fade time", "0") + Property("Show Speed", "1")));
    auto hint = Hint();
    ASSERT_TRUE(Run("Invoke"));
    // No frame has run since the action: without a delay, the highlight shows inside the invoke
    // call itself.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnShow_log"}));
    // A fade time of 0: the full alpha at once.
    EXPECT_FALSE(hint->IsFadingIn());
    // The map sets no maximum alpha here, so this is the default, 200 out of 255.
    EXPECT_FLOAT_EQ(hint->GetCurrentAlpha(), 200.0f / 255.0f);
    Frame();
    Frame();
    EXPECT_EQ(LabelText(), "");

    // The click lands on the highlight, not on the lamp under it.
    Click({100.0f, 600.0f});
    EXPECT_EQ(LabelText(), "AB\\nCD");
    EXPECT_TRUE(hint->m_HLActive);
    EXPECT_TRUE(TakeLog().empty());
    Click({100.0f, 600.0f});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnHLFinished_log"}));
    EXPECT_FALSE(hint->m_HLActive);
    // Closing what is not shown changes nothing.
    EXPECT_TRUE(Run("Close"));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(HighlightTest, TheCloseActionAndTheFlightFinishEndAHighlightAsClicksDo)
{
    struct SCase {
        const char* name;
        const char* showSpeed;
        bool finishFlight;
    };
    // A close on unfinished text would only complete it, as the first click does. Speed 0 puts the
    // whole text up at once, so one close is enough; speed 1 leaves it unfinished, and finishing
    // the flight must end the highlight all the same.
    const SCase cases[] = {{"show speed 0, one close", "0", false}, {"flight finished", "1", true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Hall(Property("Fade time", "0.2") + Property("Show Speed", c.showSpeed)));
        auto hint = Hint();
        ASSERT_TRUE(Run("Invoke"));
        if (std::string(c.showSpeed) == "0") {
            EXPECT_EQ(LabelText(), "AB\\nCD");
        }
        float remaining = 0.0f;
        EXPECT_TRUE(hint->IsInFlight(remaining));
        EXPECT_FLOAT_EQ(remaining, 1000.0f);
        // No frame runs after this, so despite the fade time of 0.2 both ways have to hide the
        // highlight and log its finish within the call.
        if (c.finishFlight)
            hint->FinishFlight();
        else
            EXPECT_TRUE(Run("Close"));
        EXPECT_FALSE(hint->m_HLActive);
        EXPECT_FALSE(hint->IsInFlight(remaining));
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnShow_log", "OnHLFinished_log"}));
        // The next case loads a fresh map, so this one is closed here just as TearDown would do
        // it.
        map->Shutdown();
        map.reset();
    }
}

TEST_F(HighlightTest, TheInvokeActionAnswersByItsReferenceNotByTheClassOfItsTarget)
{
    Load(Hall(""));
    // Without a reference the action answers false. With one it answers true, even if the object
    // it points to is no highlight.
    EXPECT_FALSE(Run("InvokeNothing"));
    // A plain widget: true, and nothing changes.
    EXPECT_TRUE(Run("InvokeLamp"));
    EXPECT_FALSE(Hint()->m_HLActive);
    EXPECT_FALSE(Tour()->IsShownActive());
}

TEST_F(HighlightTest, TheMeshHasItsHoleAroundTheTargetAndItsSurroundFromTheSpotTextureEdge)
{
    // A pivot moved since the load keeps its place; the rectangle still covers the screen from its top
    // left corner.
    Load(Hall(Property("Fade time", "0")));
    auto hint = Hint();
    // This pivot and position put the top left corner at 400:300. To cover the screen without
    // moving the pivot point, the highlight must take 600:400 as its pivot, which brings the
    // corner to 0:0.
    hint->SetPivot({200.0f, 100.0f});
    hint->SetWorldPosition({600.0f, 400.0f});
    ASSERT_TRUE(Run("Invoke"));
    Frame();
    EXPECT_EQ(hint->GetPivot(), (vec2{600.0f, 400.0f}));
    EXPECT_EQ(hint->GetWorldPosition(), (vec2{600.0f, 400.0f}));
    EXPECT_EQ(hint->LocalToWorld({0.0f, 0.0f}, true), (vec2{0.0f, 0.0f}));
    // Without a renderer there is no mesh to check and the rest is skipped, but the position
    // checks above have already counted.
    auto mesh = std::dynamic_pointer_cast<CGfxMesh2D>(hint->GetMesh());
    if (!mesh)
        GTEST_SKIP() << "no graphics renderer";
    const std::vector<vec2>& positions = mesh->GetPositions();
    // Eight points are the four corners of the screen and the four of the hole. With the lamp at
    // 300:200 and a radius of 50, the hole runs from 250:150 to 350:250. The 30 indices make ten
    // triangles: eight fill the ring between the two rectangles and two the hole.
    ASSERT_EQ(positions.size(), 8u);
    EXPECT_EQ(positions[0], (vec2{0.0f, 0.0f}));
    EXPECT_EQ(positions[2], (vec2{250.0f, 150.0f}));
    EXPECT_EQ(positions[5], (vec2{350.0f, 250.0f}));
    EXPECT_EQ(positions[7], (vec2{1024.0f, 768.0f}));
    EXPECT_EQ(mesh->GetIndexList().size(), 30u);
}

// ---- the flashlight ------------------------------------------------------------------------------------

TEST_F(HighlightTest, TheFlashlightFollowsThePointerReachesItsTargetOnceAndGlidesToADrop)
{
    Load(Hall(Property("Follow the cursor", "1") + Property("Flashlight Spot", G(12)) +
              Property("Fade time", "0") + Property("Flashlight follow Speed", "100") +
              Property("Show Speed", "0")));
    auto hint = Hint();
    auto glow = Find<CWidget>("Glow");
    // The pointer is placed before the invoke, because the glow is expected at the pointer
    // straight after it, with no frame in between.
    MoveTo({100.0f, 500.0f});
    ASSERT_TRUE(Run("Invoke"));
    // In flashlight mode the highlight takes no input itself, unlike the plain one, which catches
    // the click meant for what lies beneath it.
    EXPECT_TRUE(hint->GetNoInput());
    EXPECT_EQ(glow->GetWorldPosition(), (vec2{100.0f, 500.0f}));
    MoveTo({150.0f, 520.0f});
    EXPECT_EQ(glow->GetWorldPosition(), (vec2{150.0f, 520.0f}));
    // Drops whatever the invoke logged, so that the next list shows only the target event.
    TakeLog();

    // Onto the lamp: reached once, however often the torch passes it again.
    MoveTo({300.0f, 200.0f});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnFlashlightReachTarget_log"}));
    MoveTo({150.0f, 520.0f});
    MoveTo({305.0f, 205.0f});
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(hint->HasReachedTarget());

    // A drop glides at 100 units a second.
    CHighLight::RequestFlashlightDrop({305.0f, 255.0f});
    // The request is static and is picked up by the next frame. From 305:205 to 305:255 is 50
    // units at 10 a frame: the first frame brings the glow to 215 and four more to 255, where the
    // drop ends.
    Frame();
    EXPECT_TRUE(hint->IsDropping());
    EXPECT_NEAR(glow->GetWorldPosition().y, 215.0f, 1e-3f);
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_NEAR(glow->GetWorldPosition().y, 255.0f, 1e-3f);
    EXPECT_FALSE(hint->IsDropping());

    // The right button's key asks for a drop; in flashlight mode the highlight never fades by itself.
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->OnKeyDown(2, 0);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnDropFlashlight_log"}));
    // A hundred frames are ten seconds. The highlight stays active, yet it does not count as in
    // flight as a plain highlight does.
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_TRUE(hint->m_HLActive);
    float remaining = 0.0f;
    EXPECT_FALSE(hint->IsInFlight(remaining));
    // Picking an item from the inventory asks for a drop; the torch does not block the inventory.
    auto bar = CInventory::GetInstance();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->IsBlocked());
    // Fires the inventory's own trigger in place of a real pick. It reaches a different event from
    // the one the right button's key raises.
    bar->FireTrigger("OnItemPickFromInv");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"DoFlashlightDrop_log"}));
    EXPECT_TRUE(hint->IsBlockingSceneControl());
}

// ---- saves and older files -------------------------------------------------------------------------------

TEST_F(HighlightTest, AnActiveHighlightCarriesItsStateThroughASaveAndStartsAgainWhenEntered)
{
    Load(Hall(Property("Fade time", "0.5") + Property("Show Speed", "0")));
    ASSERT_TRUE(Run("Invoke"));
    Frame();
    // The copy replaces the map while the highlight is shown and partly faded in. It is found
    // under the HUD because it was saved there.
    map = SceneTest::CopyThroughBinary(map);
    ASSERT_TRUE(map);
    auto hint = Find<CHighLight>("HUD.Over.Hint");
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->m_HLActive);
    // Checked before activation: the remembered parent must already point to the root of the
    // copied map, or the highlight could not return to its place.
    EXPECT_EQ(hint->m_ParentObject.Lock().get(), map->GetRoot().get());
    TakeLog();
    // Entering the map begins the showing again, with a new show event and a new fade-in, rather
    // than going on from the saved moment.
    map->Activate();
    EXPECT_TRUE(hint->IsFadingIn());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnShow_log"}));
}

TEST_F(HighlightTest, AnOlderHighlightGetsALabelMadeFromItsTextSettings)
{
    // This highlight has text settings but no "Label" reference. The map is never activated, so
    // the label must be made while loading.
    const std::string older =
        Object("Old", "CHighLight", G(60),
               Property("Text", "TXT_OLD") + Property("HL font", "Serif") + Property("Line spacing", "2.5") +
                   Property("Text position", "100:50") + Property("Text width", "300"));
    map = SceneTest::LoadMapXml(Map(Object("Hall", "CHierarchyRoot", G(1), "", older)));
    ASSERT_TRUE(map);
    auto old = Find<CHighLight>("Old");
    ASSERT_TRUE(old);
    auto label = old->m_Label.Lock();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetName(), "HighlightLabel");
    EXPECT_EQ(label->GetText(), "TXT_OLD");
    EXPECT_EQ(label->GetFontName(), "Serif");
    EXPECT_FLOAT_EQ(label->GetLineSpacing(), 2.5f);
    EXPECT_FLOAT_EQ(label->GetWidth(), 300.0f);
    EXPECT_EQ(label->GetWorldPosition(), (vec2{100.0f, 50.0f}));
    // The defaults: a hidden, idle highlight with the spot texture.
    EXPECT_FALSE(old->IsVisible());
    EXPECT_EQ(old->m_SpotTexture, "spot.png");
    EXPECT_FLOAT_EQ(old->m_Radius, 100.0f);
    EXPECT_FLOAT_EQ(old->m_FlashlightFollowSpeed, 1100.0f);
    // With no target the spot sits in the middle of the screen, half of 1024 by 768.
    EXPECT_EQ(old->GetSpotCenter(), (vec2{512.0f, 384.0f}));
}

// ---- the multi-spot highlight
// ------------------------------------------------------------------------------

TEST_F(HighlightTest, TheMultiSpotDecompositionCutsEachBandAroundTheHolesItCrosses)
{
    struct SCase {
        const char* name;
        // Only the number of centres steers the test; the spots really stand where their targets,
        // the lamp and the chest, put them.
        std::vector<vec2> centres;
        float radius;
        std::vector<SHighlightRect> expected;
    };
    // Rectangles are left, top, right, bottom. One hole at 300:200 with radius 40 cuts the screen
    // at heights 160 and 240, and the band between loses 260 to 340. Each spot adds its own top
    // and bottom cut, so two at one height also give bands of no height, such as 0, 160, 1024,
    // 160, and the expected list includes them.
    const SCase cases[] = {
        {"no spots", {}, 40.0f, {{0, 0, 1024, 768}}},
        {"one spot",
         {{300, 200}},
         40.0f,
         {{0, 0, 1024, 160}, {0, 160, 260, 240}, {340, 160, 1024, 240}, {0, 240, 1024, 768}}},
        {"two at one height",
         {{700, 200}, {300, 200}},
         40.0f,
         {{0, 0, 1024, 160},
          {0, 160, 1024, 160},
          {0, 160, 260, 240},
          {340, 160, 660, 240},
          {740, 160, 1024, 240},
          {0, 240, 1024, 240},
          {0, 240, 1024, 768}}},
        {"radius 0 makes no hole", {{300, 200}}, 0.0f, {{0, 0, 1024, 768}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Hall(""));
        auto tour = Tour();
        ASSERT_TRUE(tour);
        // Spots placed by their targets: the lamp and the chest, or none.
        auto lampSpot = Find<CHighLightSpot>("Tour.SpotLamp");
        auto chestSpot = Find<CHighLightSpot>("Tour.SpotChest");
        // Hall moves this spot down by 10, which would give it other cuts than the lamp's. Without
        // the offset both share the heights 160 and 240.
        chestSpot->m_Offset = vec2{};
        if (c.centres.empty()) {
            tour->RemoveChild(lampSpot);
            tour->RemoveChild(chestSpot);
        } else if (c.centres.size() == 1) {
            tour->RemoveChild(chestSpot);
        }
        for (const auto& spot : tour->GetSpots())
            spot->m_Radius = c.radius;
        EXPECT_EQ(tour->DecomposeScreen(), c.expected);
        if (c.centres.size() == 2) {
            // The list is sorted by left edge.
            EXPECT_EQ(tour->GetSpots().front(), lampSpot);
        }
        map->Shutdown();
        map.reset();
    }
}

TEST_F(HighlightTest, AMultiSpotHighlightWithoutFadeTimeShowsAndEndsInOneFrameEvenAPausedOne)
{
    struct SCase {
        const char* name;
        const char* fadeTime;
        float dt;
    };
    // With a fade time of 0 and a frame of length 0, a share computed as elapsed over total would
    // be 0 divided by 0; the check for a number that is not one guards that case. A negative fade
    // time must act like 0.
    const SCase cases[] = {
        {"fade 0, paused frame", "0", 0.0f}, {"fade -1", "-1", 0.1f}, {"fade 0", "0", 0.1f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Hall("", Property("Fade time", c.fadeTime) + Property("Max alpha", "51")));
        auto tour = Tour();
        ASSERT_TRUE(Run("InvokeTour"));
        EXPECT_TRUE(tour->IsVisible());
        EXPECT_EQ(tour->GetParentObject(), map->FindObjectByPath("Hall.HUD.Over"));
        Frame(c.dt);
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnShow_tour"}));
        // 51 out of 255 is 0.2, reached in full after a single frame.
        EXPECT_FLOAT_EQ(tour->GetCurrentAlpha(), 0.2f);
        EXPECT_FALSE(std::isnan(tour->GetColor().a));
        ASSERT_TRUE(Run("CloseTour"));
        Frame(c.dt);
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnHLFinished_tour"}));
        EXPECT_FALSE(tour->IsShownActive());
        EXPECT_FALSE(tour->IsVisible());
        EXPECT_EQ(tour->GetParentObject(), map->GetRoot());
        map->Shutdown();
        map.reset();
    }
}

TEST_F(HighlightTest, EveryClickOnAMultiSpotHighlightStepsForwardAndHideOnClickClosesIt)
{
    // The fade-in lasts five frames. One frame, the move and the press add up to 0.3 seconds, so
    // the click arrives while it is still running.
    Load(
        Hall("", Property("Fade time", "0.5") + Property("Hide on click", "1") + Property("Show time", "0")));
    auto tour = Tour();
    ASSERT_TRUE(Run("InvokeTour"));
    Frame();
    EXPECT_TRUE(tour->IsFadingIn());
    // Even during the fade-in.
    Click({100.0f, 700.0f});
    // The list has no OnShow_tour: the click came before the fade-in was complete, and the step
    // forward is the only event so far.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnStepForward_tour"}));
    EXPECT_TRUE(tour->IsFadingOut());
    // The limit of ten frames, twice the fade time, keeps the test from hanging if the highlight
    // never ends.
    for (int i = 0; i < 10 && tour->IsShownActive(); ++i)
        Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnHLFinished_tour"}));
    EXPECT_FALSE(tour->IsShownActive());
}

TEST_F(HighlightTest, AMultiSpotMeshHasAQuadPerSpotAndPerDarkPiece)
{
    Load(Hall("", Property("Fade time", "0.5")));
    auto tour = Tour();
    ASSERT_TRUE(Run("InvokeTour"));
    Frame();
    // Called directly, so the mesh is brought up to date before it is counted.
    tour->PrepareRender();
    auto mesh = std::dynamic_pointer_cast<CGfxMesh2D>(tour->GetMesh());
    if (!mesh)
        GTEST_SKIP() << "no graphics renderer";
    const size_t pieces = tour->DecomposeScreen().size();
    // The 2 stands for the two spots built in Hall and has to follow if that number changes. Each
    // quad has four points and six indices, and none are shared between quads.
    EXPECT_EQ(mesh->GetPositions().size(), 4 * (2 + pieces));
    EXPECT_EQ(mesh->GetIndexList().size(), 6 * (2 + pieces));
}

} // namespace HighlightTest
