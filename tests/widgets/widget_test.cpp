// The widget base: defaults and flag bits, registration order, the tag, change reports, the widescreen
// fit, fades with their events, map round trips of a widget, and where a loaded map's child pictures stand.
#include "widget_test_fixture.h"

#include "core/guid.h"
#include "core/porting_manager.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "widgets/widget_component.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace Tovik;
using namespace TovikTest;

namespace {

std::vector<std::string> ExpectedLog(std::initializer_list<const char*> items)
{
    return std::vector<std::string>(items.begin(), items.end());
}

TEST_F(WidgetTest, NewWidgetHasTheDocumentedDefaults)
{
    auto w = Widget("w");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->IsVisible());
    EXPECT_TRUE(w->IsEnabled());
    EXPECT_FALSE(w->GetNoInput());
    EXPECT_FALSE(w->IsFitWidescreen());
    EXPECT_TRUE(w->IsTagEmpty());
    EXPECT_EQ(w->GetActiveAreaOffset(), (vec2{0, 0}));
    EXPECT_TRUE(w->GetHitmapFile().empty());
    EXPECT_FALSE(w->GetHitmap());
    EXPECT_FALSE(w->IsFading());
    // The mask leaves three flags of the word in view, so other bits in it do not matter here. Of
    // the three, just kEnabled may be set.
    EXPECT_EQ(w->GetObjectWord() & (CWidget::kEnabled | CWidget::kNoInput | CWidget::kFitWidescreen),
              CWidget::kEnabled);
    std::set<int> gestures;
    w->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int>{GESTURE_TAP}));
    EXPECT_FALSE(w->HasLinkedWidget());
    EXPECT_FALSE(w->GetLinkedWidget());
}

TEST_F(WidgetTest, ClassRegistersItsFieldsFunctionsAndEventsInOrder)
{
    auto cls = CWidget::GetStaticClass();
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->GetName(), "CWidget");
    EXPECT_EQ(cls->GetBaseClass(), CHierarchyObject2D::GetStaticClass());
    EXPECT_EQ(cls->GetClassFlags(), 0u);
    std::vector<std::string> fields;
    // GetFullName joins category and name, so the click slot appears as "Events.OnClick", while
    // FindFieldByName below takes the two apart. The comparison is on order too: moving a
    // registration fails the test, not just adding or dropping one.
    for (unsigned i = 0; i < cls->GetOwnFieldCount(); ++i)
        fields.push_back(cls->GetOwnField(i)->GetFullName());
    EXPECT_EQ(fields, ExpectedLog({"No Input", "Enabled", "FitWidescreen", "Tag", "Active Area Offset",
                                   "Hitmap file", "WidgetComponents", "Events.OnClick"}));
    EXPECT_EQ(cls->FindFieldByName("No Input", "")->GetBitMask(), CWidget::kNoInput);
    EXPECT_EQ(cls->FindFieldByName("FitWidescreen", "")->GetBitMask(), CWidget::kFitWidescreen);
    auto offset = cls->FindFieldByName("Active Area Offset", "");
    EXPECT_EQ(offset->GetCharParam(), 1);
    EXPECT_FLOAT_EQ(offset->GetStep(), 0.5f);
    EXPECT_TRUE(cls->FindFieldByName("Hitmap file", "")->GetFlags() & FIELD_FILE_NAME);
    EXPECT_TRUE(cls->FindFieldByName("WidgetComponents", "")->GetFlags() & FIELD_EVENT_SLOT);
    auto onClick = cls->FindFieldByName("OnClick", "Events");
    ASSERT_TRUE(onClick);
    EXPECT_EQ(onClick->GetGroup(), "Logic");
    EXPECT_TRUE(cls->FindFieldByName("Tag", "")->GetGroup().empty());

    // The component list offers the component classes.
    std::vector<std::string> values;
    // The provider is called with null for its second argument and must fill the list without it.
    // "..." has to come first; where the component class stands after that is not checked.
    cls->FindFieldByName("WidgetComponents", "")->GetValueListProvider()(values, nullptr);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), "...");
    EXPECT_NE(std::find(values.begin(), values.end(), "CWidgetHitmapComponent"), values.end());

    auto show = cls->FindFunction("Show");
    ASSERT_TRUE(show);
    EXPECT_EQ(show->GetOwnerClass(), cls);
    EXPECT_TRUE(cls->FindFunction("Hide"));

    std::vector<std::string> events;
    // The count takes in the events of the base classes, so the test collects them all and
    // compares the tail. The size check before that matters: with fewer events than expected,
    // end() minus that number would point before the beginning of the vector.
    for (unsigned i = 0; i < cls->GetTriggerDefCount(); ++i)
        if (auto def = cls->GetTriggerDef(i))
            events.push_back(def->GetName());
    const auto expected = ExpectedLog({"OnMouseEnter",
                                       "OnMouseLeave",
                                       "OnMouseMoveOver",
                                       "OnMouseButtonDown",
                                       "OnMouseLeftButtonDown",
                                       "OnMouseRightButtonDown",
                                       "OnMouseMiddleButtonDown",
                                       "OnMouseButtonUp",
                                       "OnMouseLeftButtonUp",
                                       "OnMouseRightButtonUp",
                                       "OnMouseMiddleButtonUp",
                                       "OnClick",
                                       "OnTouchClick",
                                       "OnMouseClick",
                                       "OnMouseLeftClick",
                                       "OnMouseRightClick",
                                       "OnMouseMiddleClick",
                                       "OnRotateStart",
                                       "OnRotateUpdate",
                                       "OnRotateEnd",
                                       "OnRotateCancel",
                                       "OnZoomStart",
                                       "OnZoomUpdate",
                                       "OnZoomEnd",
                                       "OnZoomCancel",
                                       "OnFadeInFinished",
                                       "OnFadeOutFinished",
                                       "OnDragStart",
                                       "OnDragUpdate",
                                       "OnDragEnd",
                                       "OnDragCancel",
                                       "OnGrabStart",
                                       "OnGrabUpdate",
                                       "OnGrabEnd",
                                       "OnGrabCancel"});
    // The class's own events follow those of its bases.
    ASSERT_GE(events.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(events.end() - long(expected.size()), events.end()), expected);
}

// Leading spaces and a sign are taken, reading stops at the first other character, and 0 comes
// back when no digit was found, so "3.9" gives 3. The tag itself keeps its full text.
TEST_F(WidgetTest, TagReadsAsIntegerWithAtoiRules)
{
    struct Case {
        const char* tag;
        int value;
    } cases[] = {{"12abc", 12}, {"abc", 0}, {" -7", -7}, {"", 0}, {"+5", 5}, {"3.9", 3}};
    auto w = Widget("w");
    for (const auto& c : cases) {
        w->SetTag(c.tag);
        EXPECT_EQ(w->GetTagAsInt(), c.value) << c.tag;
        EXPECT_EQ(w->GetTag(), c.tag);
        EXPECT_EQ(w->IsTagEmpty(), *c.tag == 0);
    }
}

// Changes counts the reports under a field's name. A setter called twice with one new value must
// report once, and setting the value that the widget already has must report nothing.
TEST_F(WidgetTest, SettersReportAChangeOnlyWhenTheValueDiffers)
{
    auto w = Widget("w");
    w->SetNoInput(true);
    w->SetNoInput(true);
    EXPECT_EQ(w->Changes("No Input"), 1);
    EXPECT_TRUE(w->GetNoInput());
    EXPECT_FALSE(w->IsInputEnabled());

    w->SetEnabled(true); // already set
    EXPECT_EQ(w->Changes("Enabled"), 0);
    w->SetEnabled(false);
    w->SetEnabled(false);
    EXPECT_EQ(w->Changes("Enabled"), 1);
    EXPECT_FALSE(w->IsEnabled());
    EXPECT_FALSE(w->AcceptsInput());

    w->SetVisible(true); // already visible
    EXPECT_EQ(w->Changes("Visible"), 0);
    w->SetVisible(false);
    w->SetVisible(false);
    EXPECT_EQ(w->Changes("Visible"), 1);
    EXPECT_FALSE(w->IsVisible());

    w->SetTag("a");
    w->SetTag("a");
    EXPECT_EQ(w->Changes("Tag"), 1);
    w->SetHitmapFile("x_hitmap.bmp");
    w->SetHitmapFile("x_hitmap.bmp");
    EXPECT_EQ(w->Changes("Hitmap file"), 1);
}

// The horizontal result is the screen's aspect divided by 4:3, capped just below 1.25, whatever
// the old x was. The vertical one keeps the widget's proportions: y * ratio / x. At 1024 x 768 the
// ratio is 1, so {2, 1} becomes {1, 0.5}. At 1280 x 1024 it is 1.25 / 1.3333 = 0.9375.
TEST(WidescreenFit, ScaleFollowsTheScreenAspectUpToTheCap)
{
    struct Case {
        vec2 screen, scale, expected;
    } cases[] = {
        {{1920, 1080}, {1, 1}, {1.2499999f, 1.2499999f}},
        {{1920, 1080}, {2, 1}, {1.2499999f, 0.62499995f}},
        {{1024, 768}, {1, 1}, {1, 1}},
        {{1024, 768}, {2, 1}, {1, 0.5f}},
        {{1280, 1024}, {1, 1}, {0.9375f, 0.9375f}}, // narrower than 4:3 shrinks
    };
    for (const auto& c : cases) {
        const vec2 s = ComputeWidescreenScale(c.screen, c.scale);
        // Compared exactly, because EXPECT_FLOAT_EQ allows a few units in the last place and would
        // accept 1.25 for the cap.
        EXPECT_EQ(s.x, c.expected.x) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(s.y, c.expected.y) << c.screen.x << "x" << c.screen.y;
    }
    // The cap is the float below 1.25, not 1.25.
    EXPECT_LT(ComputeWidescreenScale({1920, 1080}, {1, 1}).x, 1.25f);
}

// The device type is engine-wide state that the tests here replace. It is saved when the fixture
// is built and put back in TearDown, so later tests do not run with the last device used here.
class WidescreenTest : public WidgetTest {
protected:
    DeviceTypePtr saved = GetEngineDevice();
    void TearDown() override
    {
        SetEngineDevice(saved);
        WidgetTest::TearDown();
    }
    // Builds a widget of scale {2, 1} on the named device and returns its scale after PostLoad.
    // The result shows at once whether the fit ran: {1, 0.5} if it did, {2, 1} if not.
    vec2 FitAfterLoad(const char* device, bool fit, bool editor)
    {
        CPortingManager manager;
        SetEngineDevice(manager.GetDeviceTypeByName(device));
        auto hierarchy = editor ? CHierarchy::Create(true) : h;
        auto w =
            std::static_pointer_cast<CWidget>(hierarchy->CreateObjectByClassName("w", "CWidget", nullptr));
        w->SetScale({2, 1});
        if (fit)
            w->SetObjectWord(w->GetObjectWord() | CWidget::kFitWidescreen);
        // The widget was created, not loaded from a map, so the load hook is called by hand, after
        // the scale and the flag are set.
        w->PostLoad();
        const vec2 scale = w->GetScale();
        if (editor)
            hierarchy->Shutdown();
        return scale;
    }
};

TEST_F(WidescreenTest, FitsOnlyOnPhonesAndTabletsOutsideTheEditor)
{
    // Without an input source the reference screen 1024 x 768 gives the ratio 1.
    EXPECT_EQ(FitAfterLoad("iphone", true, false), (vec2{1, 0.5f}));
    EXPECT_EQ(FitAfterLoad("android_smartphone", true, false), (vec2{1, 0.5f}));
    EXPECT_EQ(FitAfterLoad("phone8_480p", true, false), (vec2{1, 0.5f}));
    EXPECT_EQ(FitAfterLoad("windows", true, false), (vec2{2, 1}));
    EXPECT_EQ(FitAfterLoad("macosx", true, false), (vec2{2, 1}));
    EXPECT_EQ(FitAfterLoad("metro", true, false), (vec2{2, 1}));
    EXPECT_EQ(FitAfterLoad("iphone", false, false), (vec2{2, 1}));
    EXPECT_EQ(FitAfterLoad("iphone", true, true), (vec2{2, 1}));

    // A widget squashed to nothing horizontally keeps its scale instead of an infinite one.
    auto w = std::static_pointer_cast<CWidget>(h->CreateObjectByClassName("flat", "CWidget", nullptr));
    w->SetScale({0, 1});
    w->SetObjectWord(w->GetObjectWord() | CWidget::kFitWidescreen);
    w->PostLoad();
    EXPECT_EQ(w->GetScale(), (vec2{0, 1}));
}

// ---- fades ----

TEST_F(WidgetTest, FadeOutRunsToZeroThenHidesAndRestoresEnabled)
{
    auto w = Widget("w");
    Record(w, "OnFadeOutFinished");
    w->FadeOut(1.0f);
    EXPECT_TRUE(w->IsFading());
    EXPECT_FALSE(w->IsEnabled()); // disabled while fading
    float remaining = 0;
    // IsInFlight also hands back the time left: alpha 1 at a rate of 1 per second leaves 1 second.
    EXPECT_TRUE(w->IsInFlight(remaining));
    EXPECT_FLOAT_EQ(remaining, 1.0f);
    w->Update(0.5f);
    EXPECT_FLOAT_EQ(w->GetColor().a, 0.5f);
    EXPECT_TRUE(w->IsVisible());
    EXPECT_TRUE(WidgetLog().empty());
    w->Update(0.5f);
    EXPECT_FLOAT_EQ(w->GetColor().a, 0.0f);
    EXPECT_FALSE(w->IsFading());
    EXPECT_FALSE(w->IsVisible());
    EXPECT_TRUE(w->IsEnabled());
    EXPECT_EQ(WidgetLog(), ExpectedLog({"OnFadeOutFinished", "FadeOutDone"}));
    EXPECT_FALSE(w->IsInFlight(remaining));
}

TEST_F(WidgetTest, FadeKeepsADisabledWidgetDisabled)
{
    auto w = Widget("w");
    // The fade clears Enabled itself while it runs, so it has to remember the value it found. Here
    // that value is false, and finishing must not turn it into true.
    w->SetEnabled(false);
    w->FadeOut(0.1f);
    w->StopFade();
    EXPECT_FALSE(w->IsEnabled());
}

TEST_F(WidgetTest, FadeInOfAnOpaqueWidgetFinishesOnTheNextUpdate)
{
    auto w = Widget("w");
    w->SetVisible(false);
    Record(w, "OnFadeInFinished");
    // Alpha is 1 already, but FadeIn does not finish on the spot. The rate is still 1 / 2 = 0.5
    // per second, and the next step, however short, is clamped at 1 and finishes. Listeners hear
    // the event from Update, not from inside FadeIn.
    w->FadeIn(2.0f);
    EXPECT_TRUE(w->IsVisible()); // made visible at once
    EXPECT_TRUE(WidgetLog().empty());
    w->Update(0.001f);
    EXPECT_FALSE(w->IsFading());
    EXPECT_EQ(WidgetLog(), ExpectedLog({"OnFadeInFinished", "FadeInDone"}));
}

TEST_F(WidgetTest, FadeInFromTransparentReachesOneInTheGivenTime)
{
    auto w = Widget("w");
    w->SetAlpha(0.0f);
    w->FadeIn(0.4f);
    // The rate is 1 / 0.4 = 2.5 per second, so each 0.1 adds 0.25. Three updates give 0.75, still
    // short of the target, and the last one would give 1.25.
    w->Update(0.1f);
    EXPECT_NEAR(w->GetColor().a, 0.25f, 1e-6);
    w->Update(0.1f);
    w->Update(0.1f);
    EXPECT_TRUE(w->IsFading());
    w->Update(0.2f); // overshoot is clamped
    EXPECT_FLOAT_EQ(w->GetColor().a, 1.0f);
    EXPECT_FALSE(w->IsFading());
    EXPECT_TRUE(w->IsVisible());
}

TEST_F(WidgetTest, StartingAFadeCompletesTheRunningOneFirst)
{
    auto w = Widget("w");
    w->SetAlpha(0.0f);
    Record(w, "OnFadeInFinished");
    Record(w, "OnFadeOutFinished");
    w->FadeIn(1.0f);
    w->Update(0.25f);
    // FadeOut first completes the fade in: alpha jumps from 0.25 to 1, and the event and the hook
    // come at once. The new fade then runs at -1 per second, so 0.5 seconds bring it to 0.5.
    w->FadeOut(1.0f);
    EXPECT_EQ(WidgetLog(), ExpectedLog({"OnFadeInFinished", "FadeInDone"}));
    EXPECT_FLOAT_EQ(w->GetColor().a, 1.0f); // the fade out starts from 1
    EXPECT_TRUE(w->IsFading());
    EXPECT_FALSE(w->IsEnabled());
    w->Update(0.5f);
    EXPECT_FLOAT_EQ(w->GetColor().a, 0.5f);
}

TEST_F(WidgetTest, StopFadeAndFinishFlightCompleteAtOnceWithTheirEvents)
{
    auto w = Widget("w");
    Record(w, "OnFadeOutFinished");
    w->FadeOut(5.0f);
    // Stopping means finishing: the widget ends hidden with Enabled restored, as after the full 5
    // seconds, and both log entries are written before StopFade returns.
    w->StopFade();
    EXPECT_FALSE(w->IsFading());
    EXPECT_FALSE(w->IsVisible());
    EXPECT_TRUE(w->IsEnabled());
    EXPECT_EQ(WidgetLog(), ExpectedLog({"OnFadeOutFinished", "FadeOutDone"}));
    w->StopFade(); // nothing runs: nothing happens
    EXPECT_EQ(WidgetLog().size(), 2u);

    WidgetLog().clear();
    w->SetAlpha(0.0f);
    w->FadeIn(5.0f);
    w->FinishFlight();
    EXPECT_FLOAT_EQ(w->GetColor().a, 1.0f);
    EXPECT_EQ(WidgetLog(), ExpectedLog({"FadeInDone"}));
}

TEST_F(WidgetTest, AFadeStartedByTheFinishingStepRunsOn)
{
    auto w = Widget("w");
    // Makes FadeInDone start a fade out of 1 second from inside the finishing step of the fade in.
    // The code that finishes a fade must not clear the new one when the hook returns, or IsFading
    // below would be false.
    w->m_fadeOutFromDone = 1.0f;
    w->FadeIn(0.5f);
    w->Update(0.1f); // alpha 1 already: finishes, and FadeInDone starts a fade out
    EXPECT_TRUE(w->IsFading());
    EXPECT_FALSE(w->IsEnabled());
    w->Update(0.5f);
    EXPECT_FLOAT_EQ(w->GetColor().a, 0.5f);
    w->Update(0.5f);
    EXPECT_FALSE(w->IsVisible());
    EXPECT_TRUE(w->IsEnabled());
    EXPECT_EQ(WidgetLog(), ExpectedLog({"FadeInDone", "FadeOutDone"}));
}

TEST_F(WidgetTest, DestroyingAFadingWidgetRaisesNothing)
{
    auto w = Widget("w");
    Record(w, "OnFadeOutFinished");
    w->FadeOut(1.0f);
    // Destruction is not completion: once the root and the test have let go of the widget, neither
    // the event nor the hook may come.
    h->GetRoot()->RemoveChild(w);
    w.reset();
    EXPECT_TRUE(WidgetLog().empty());
}

TEST_F(WidgetTest, HierarchyHooksReachTheWidget)
{
    auto w = Widget("dialog");
    EXPECT_EQ(GetWidgetInputState(*w), WIDGET_ACCEPTED);
    w->SetEnabled(false); // "Enabled" is the walk's gate, not this state
    EXPECT_EQ(GetWidgetInputState(*w), WIDGET_ACCEPTED);
    w->SetEnabled(true);
    w->SetNoInput(true);
    EXPECT_EQ(GetWidgetInputState(*w), WIDGET_NO_INPUT);
    w->SetNoInput(false);
    auto plain = h->CreateObjectByClassName("plain", "CWTAction", nullptr);
    EXPECT_EQ(GetWidgetInputState(*plain), WIDGET_NONE);

    // A dialog opened with a fade time fades in.
    w->SetVisible(false);
    // Starting hidden and at alpha 0 shows both effects of the dialog's fade: visible at once, and
    // alpha 1 when the fade is stopped.
    w->SetAlpha(0.0f);
    h->PushDialog(w, 0.5f);
    EXPECT_TRUE(w->IsFading());
    EXPECT_TRUE(w->IsVisible());
    w->StopFade();
    EXPECT_FLOAT_EQ(w->GetColor().a, 1.0f);
}

// ---- map forms ----

class WidgetMapTest : public WidgetTest {
protected:
    // Each value set here differs from a new widget's default, so a field that gets lost on the
    // way shows up in Check. Visible is left alone and must come back set. The child action shows
    // that children and their link to the event survive.
    std::shared_ptr<CWidget> BuildSample()
    {
        auto w = std::static_pointer_cast<CWidget>(h->CreateObjectByClassName("Door", "CWidget", nullptr));
        w->SetTag("17 doors");
        w->m_ActiveAreaOffset = {-2.5f, 4};
        w->SetHitmapFile("door_hitmap.bmp");
        w->SetNoInput(true);
        w->SetEnabled(false);
        w->SetObjectWord(w->GetObjectWord() | CWidget::kFitWidescreen);
        h->CreateObjectByClassName("OnClick_1", "CWTAction", w);
        return w;
    }
    void Check(const std::shared_ptr<CHierarchy>& copy)
    {
        auto w = CastByClassDescriptor<CWidget>(copy->FindObjectByPath("Door"));
        // A failing ASSERT returns from Check, not from the test, so the caller still shuts the
        // copy down.
        ASSERT_TRUE(w);
        EXPECT_EQ(w->GetTag(), "17 doors");
        EXPECT_EQ(w->GetActiveAreaOffset(), (vec2{-2.5f, 4}));
        EXPECT_EQ(w->GetHitmapFile(), "door_hitmap.bmp");
        EXPECT_TRUE(w->GetNoInput());
        EXPECT_FALSE(w->IsEnabled());
        EXPECT_TRUE(w->IsFitWidescreen());
        EXPECT_TRUE(w->IsVisible());
        WidgetLog().clear();
        // The handler is called directly, so NoInput and the cleared Enabled do not hold the click
        // back. The point is null, and with no recorder on this widget the action's entry is the
        // whole log.
        w->HandleMouseClick(CWidget::kClickLeft, nullptr);
        EXPECT_EQ(WidgetLog(), ExpectedLog({"action:OnClick_1"}));
    }
};

TEST_F(WidgetMapTest, XmlRoundTripKeepsTheWidgetFields)
{
    BuildSample();
    auto node = CreateXmlNode();
    h->SaveXml(node);
    std::vector<unsigned char> bytes;
    node->Save(std::make_shared<CMemoryStreamWriter>(bytes));
    // The source is emptied before the copy is loaded, so what Check finds can come from the bytes
    // alone.
    h->Clear();
    auto copy = CHierarchy::Create(false);
    copy->LoadXmlDocument(LoadXml(std::make_shared<CMemoryStreamReader>(bytes, "map.zullmap")), true);
    Check(copy);
    copy->Shutdown();
}

TEST_F(WidgetMapTest, BinaryRoundTripKeepsTheWidgetFields)
{
    BuildSample();
    std::vector<unsigned char> bytes;
    h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    h->Clear();
    auto copy = CHierarchy::Create(false);
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
    Check(copy);
    copy->Shutdown();
}

// A lamp centred on its place ("Pivot In Center" with its middle as pivot) and two pictures of its size
// under it, as a map stores them: the light with its own middle as pivot covers the lamp; the shadow, with
// no pivot, is placed by its upper left corner on the lamp's pivot, half a lamp down and right.
TEST_F(WidgetMapTest, LoadedChildPicturesStandOnTheirParentsPivot)
{
    // Writes one OBJECT element with the fields in its SCHEMA and the children after it, inside
    // the element. The nesting makes Light and Shadow reachable as "Lamp.Light" and "Lamp.Shadow".
    // Each call generates a GUID of its own.
    auto object = [](const char* name, const std::string& fields, const std::string& children = "") {
        return std::string("<OBJECT NAME=\"") + name + "\" CLASSNAME=\"CWidget\" GUID=\"" +
               FormatGuidText(ZULL_GUID::Generate()) + "\"><SCHEMA>" + fields + "</SCHEMA>" + children +
               "</OBJECT>";
    };
    auto field = [](const char* name, const char* value) {
        return std::string("<PROPERTY NAME=\"") + name + "\">" + value + "</PROPERTY>";
    };
    const std::string size = field("Width", "130") + field("Height", "130");
    const std::string text =
        "<HIERARCHY>" +
        object("Lamp",
               field("Position", "272:400") + size + field("Pivot", "65:65") + field("Pivot In Center", "1"),
               object("Light", field("Position", "0:0") + size + field("Pivot", "65:65") +
                                   field("Pivot In Center", "1")) +
                   object("Shadow", size)) +
        "</HIERARCHY>";
    std::vector<unsigned char> bytes(text.begin(), text.end());
    h->LoadXmlDocument(LoadXml(std::make_shared<CMemoryStreamReader>(bytes, "lamp.zullmap")), true);
    auto lamp = CastByClassDescriptor<CWidget>(h->FindObjectByPath("Lamp"));
    auto light = CastByClassDescriptor<CWidget>(h->FindObjectByPath("Lamp.Light"));
    auto shadow = CastByClassDescriptor<CWidget>(h->FindObjectByPath("Lamp.Shadow"));
    ASSERT_TRUE(lamp && light && shadow);
    EXPECT_TRUE(lamp->IsPivotInCenter());
    EXPECT_TRUE(light->IsPivotInCenter());
    EXPECT_EQ(lamp->GetPivot(), (vec2{65, 65}));
    EXPECT_EQ(light->GetPivot(), (vec2{65, 65}));

    // Corner 0 is the upper left and corner 3 the lower right. The trace adds the widget's name to
    // a failure, since the same lines check three widgets.
    const auto expectCorners = [](const std::shared_ptr<CWidget>& widget, vec2 upperLeft, vec2 lowerRight) {
        SCOPED_TRACE(widget->GetName());
        vec2 corners[4];
        widget->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, upperLeft.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, upperLeft.y, 1e-3f);
        EXPECT_NEAR(corners[3].x, lowerRight.x, 1e-3f);
        EXPECT_NEAR(corners[3].y, lowerRight.y, 1e-3f);
    };
    // The lamp starts at 272 - 65 = 207 and 400 - 65 = 335, and 130 more gives 337 and 465. The
    // light stands at 0:0 from the lamp's pivot and is drawn back by its own 65, so it lands on
    // the same square. The shadow has no pivot to draw it back and starts at 272,400.
    expectCorners(lamp, {207, 335}, {337, 465});
    expectCorners(light, {207, 335}, {337, 465});
    expectCorners(shadow, {272, 400}, {402, 530});

    // The flag read from the map keeps the pivot in the middle from then on: the light grown to 150 has
    // its pivot in its new middle, and its left edge stays where it was.
    light->SetWidth(150);
    // The pivot's x moves from 65 to 150 / 2 = 75, while y stays at 65 because the height is
    // unchanged. With the left edge held at 207 the right one is 207 + 150 = 357.
    EXPECT_EQ(light->GetPivot(), (vec2{75, 65}));
    expectCorners(light, {207, 335}, {357, 465});
}

} // namespace
