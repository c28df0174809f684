// Buttons: the registered fields, the skin chosen for each state and its fall-backs, the mouse, click and
// press-gesture paths with their events and sounds, the caption's text, placement, colour and order, and
// the fields kept through a saved map. Also the shared fixture of the button family's tests.
#include "button_test_fixture.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/button.h"
#include "widgets/hud_cursor_context.h"

#include <algorithm>

namespace Tovik {

// The recorders, the action hook and the sound hooks all append to this one vector, so a test can
// check not only what happened but in which order. It is built at first use and therefore does not
// depend on the order of static initialisation.
std::vector<std::string>& ButtonLog()
{
    static std::vector<std::string> log;
    return log;
}

// The entry is the recorder's own name, which Record sets to the object and event, such as
// "b.OnMouseEnter".
void CBTRecorder::Note()
{
    ButtonLog().push_back(GetName());
}

void CBTRecorder::NoteBool(bool value)
{
    ButtonLog().push_back(GetName() + (value ? "(1)" : "(0)"));
}

// ConnectTrigger finds its target by function name, so both methods must be bound here under
// exactly the names that Record passes.
TOVIK_IMPLEMENT_CLASS(CBTRecorder, 0)
{
    bind.Function(MakeFunctionDef("Note", &CBTRecorder::Note));
    bind.Function(MakeFunctionDef("NoteBool", &CBTRecorder::NoteBool));
}

} // namespace Tovik

namespace TovikTest {

using namespace Tovik;

// The base fixture comes first because the project hooks and the test files are added to what it
// sets up. The hooks are filled in before Install, and the log is emptied before the test body
// creates its first button.
void ButtonTest::SetUp()
{
    PanelTest::SetUp();
    // The recorder class has to be touched before reflection is initialised, so that it is among
    // the classes known by name. The static makes this happen once a process, however many tests
    // run.
    static bool done = [] {
        CBTRecorder::GetStaticClass();
        return InitializeReflection();
    }();
    ASSERT_TRUE(done);
    log.clear();
    TovikTest::InstallFunctionLogic([](const std::shared_ptr<CHierarchyObject>& action) {
        std::string name = action ? action->GetName() : std::string();
        // AddAction names its objects with a suffix, so "OnClick_1" becomes "OnClick". Without an
        // underscore rfind gives npos and the whole name stays.
        name = name.substr(0, name.rfind('_'));
        // The conditional yields a temporary pointer, and the const reference keeps it alive to
        // the end of the lambda.
        const HierarchyObjectPtr& owner = action ? action->GetParentObject() : nullptr;
        ButtonLog().push_back("action:" + (owner ? owner->GetName() : std::string()) + "." + name);
        return int(LOGIC_TRUE);
    });
    m_project->registerMechanicsSound = [](const std::shared_ptr<CHierarchy>&, const std::string& name) {
        ButtonLog().push_back("register:" + name);
    };
    m_project->playMechanicsSound = [](const std::shared_ptr<CHierarchy>&, const std::string& name) {
        ButtonLog().push_back("sound:" + name);
        return true;
    };
    m_project.Install();
    files->Put("up.png", MakeOpaquePng(4, 4));
    files->Put("over.png", MakeOpaquePng(4, 4));
    files->Put("down.png", MakeOpaquePng(4, 4));
    // This file exists on purpose. When the skin test finds the image hidden, the reason is its
    // name and not a missing texture.
    files->Put("button_down.png", MakeOpaquePng(4, 4));
}

// The base fixture is torn down while the project hooks are still installed. The log is emptied
// last, so nothing written during these steps reaches the next test.
void ButtonTest::TearDown()
{
    PanelTest::TearDown();
    m_project.Uninstall();
    log.clear();
}

// Puts an action into the button's event list by creating a child named after the event. When the
// event fires, the hook from SetUp logs it as "action:b.OnClick". A failing ASSERT leaves only
// this helper, and the calling test goes on.
void ButtonTest::AddAction(const HierarchyObjectPtr& object, const std::string& event)
{
    auto hierarchy = object->GetOwner();
    ASSERT_TRUE(hierarchy);
    ASSERT_TRUE(hierarchy->CreateObjectByClassName(event + "_1", "CHierarchyObject", object));
}

// Connects a recorder to the widget's trigger, the other way an event is delivered. Its entries
// carry no "action:" prefix, so a test that uses both Record and AddAction sees which path ran
// first.
void ButtonTest::Record(const HierarchyObjectPtr& object, const std::string& event, bool withBool)
{
    auto recorder = h->CreateObjectByClassName(object->GetName() + "." + event, "CBTRecorder", nullptr);
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(object->ConnectTrigger(event, recorder, withBool ? "NoteBool" : "Note")) << event;
}

// Writes through the registered property and not the member, so the button's reaction to the
// change runs too. A direct write to a member, as some tests make on purpose, leaves that reaction
// out. SetString and SetInt work the same way.
void ButtonTest::SetBool(CRttiClass& object, const std::string& name, bool value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetBool(value);
}

void ButtonTest::SetString(CRttiClass& object, const std::string& name, const std::string& value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetString(value);
}

void ButtonTest::SetInt(CRttiClass& object, const std::string& name, int value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetInt(value);
}

} // namespace TovikTest

using namespace Tovik;
using namespace TovikTest;

namespace {

// The visible skins of a button: "up", "over", "down" in that order, "-" for none.
std::string Shown(const CButton& button)
{
    // All visible skins are joined, so two images shown at once read as "up+over" and fail a
    // comparison with a single name.
    std::string out;
    const std::pair<CButton::ESkin, const char*> skins[] = {
        {CButton::SKIN_UP, "up"}, {CButton::SKIN_OVER, "over"}, {CButton::SKIN_DOWN, "down"}};
    for (const auto& [slot, name] : skins) {
        // A slot without a texture has no image at all, which counts as not shown.
        const auto& image = button.GetSkinImage(slot);
        if (image && image->IsVisible())
            out += out.empty() ? name : std::string("+") + name;
    }
    return out.empty() ? "-" : out;
}

// Sends the drawable's origin through its matrix, which gives the corner from which the caption is
// drawn.
vec2 CaptionAt(CButton& button)
{
    return TransformPoint(button.GetCaptionText()->GetMatrix(), vec2{0.0f, 0.0f});
}

// A text drawable of a fixed size, for the caption placement.
class CFixedText : public CGfxText2D {
public:
    // The size is given by the test, so the expected positions do not depend on a font's metrics.
    CFixedText(float width, int height) : m_width(width), m_height(height) {}
    float GetTextWidth() override { return m_width; }
    int GetFontHeight() override { return m_height; }

private:
    float m_width;
    int m_height;
};

// Lists the field names from the given first one to the end, with a prefix joined by a dot as in
// "Events.OnMouseEnter". An unknown class or a first name that is never met gives an empty list,
// which fails the comparison.
std::vector<std::string> OwnFieldNames(const std::string& className, const std::string& first)
{
    std::vector<std::string> names;
    auto cls = FindClassByName(className);
    if (!cls)
        return names;
    bool on = false;
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i) {
        const auto& field = cls->GetField(i);
        const std::string full =
            field->GetPrefix().empty() ? field->GetName() : field->GetPrefix() + "." + field->GetName();
        // Once the first name is found the flag stays set, so the later fields are all collected.
        on = on || full == first;
        if (on)
            names.push_back(full);
    }
    return names;
}

// Kind and id are both the press gesture; a test that needs another gesture changes both. Only the
// phase differs between the records built here.
SGestureEventRecord Press(int phase)
{
    SGestureEventRecord record;
    record.kind = GESTURE_PRESS;
    record.id = GESTURE_PRESS;
    record.phase = phase;
    record.x = 7.0f;
    record.y = 9.0f;
    return record;
}

} // namespace

TEST_F(ButtonTest, ClassRegistersItsFieldsInOrderWithTheirGroupsAndFlags)
{
    auto cls = FindClassByName("CButton");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CWidget"));
    // The comparison is exact, so adding, renaming or moving a field of the button fails here
    // until the list is changed with it.
    EXPECT_EQ(OwnFieldNames("CButton", "Font Name"),
              (std::vector<std::string>{"Font Name", "Caption", "Horizontal Align", "Vertical Align",
                                        "Text Color", "Alpha Blend Mode", "Image Color", "Texture Name (up)",
                                        "Texture Name (down)", "Texture Name (over)", "Cursor Context Text",
                                        "Cursor Context Color", "Cursor Context Background Texture", "Cursor",
                                        "Caption offset", "Plays mechanics sounds", "Pressed",
                                        "Events.OnMouseEnter", "Events.OnMouseLeave"}));
    EXPECT_NE(cls->FindFieldByName("Font Name", "")->GetFlags() & FIELD_FONT_NAME, 0u);
    EXPECT_NE(cls->FindFieldByName("Caption", "")->GetFlags() & FIELD_TEXT, 0u);
    EXPECT_NE(cls->FindFieldByName("Cursor Context Text", "")->GetFlags() & FIELD_TEXT, 0u);
    for (const char* name : {"Horizontal Align", "Vertical Align", "Alpha Blend Mode", "Cursor"})
        EXPECT_NE(cls->FindFieldByName(name, "")->GetFlags() & FIELD_EDITOR_40, 0u) << name;
    for (const char* name : {"Texture Name (up)", "Texture Name (down)", "Texture Name (over)",
                             "Cursor Context Background Texture"}) {
        auto field = cls->FindFieldByName(name, "");
        EXPECT_NE(field->GetFlags() & FIELD_FILE_NAME, 0u) << name;
        // Searching with rfind from position 0 can match only at the start, so this tests the
        // beginning of the filter and leaves the rest open.
        EXPECT_EQ(field->GetFileFilter().rfind("PNG (*.png);;", 0), 0u) << name;
        EXPECT_EQ(field->GetGroup(), "Graphics") << name;
    }
    EXPECT_EQ(cls->FindFieldByName("Pressed", "")->GetGroup(), "Logic");
    EXPECT_EQ(cls->FindFieldByName("Pressed", "")->GetDescription(),
              "This flag specifies whether the button is pressed.");
    auto enter = cls->FindFieldByName("OnMouseEnter", "Events");
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->GetGroup(), "Events");
    EXPECT_NE(enter->GetFlags() & FIELD_EVENT_SLOT, 0u);

    auto button = Make<CButton>("CButton", "b");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_Cursor, "Default");
    EXPECT_EQ(button->m_FontName, "Default");
    EXPECT_EQ(button->m_HorizontalAlign, 2);
    EXPECT_EQ(button->m_VerticalAlign, 2);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->PlaysMechanicsSounds());
    SetBool(*button, "Pressed", true);
    SetBool(*button, "Plays mechanics sounds", true);
    // Both flags are kept as bits of the object word: 0x1800 is 0x1000 and 0x0800 together, and
    // the comparison holds only when both are set.
    EXPECT_EQ(button->GetObjectWord() & 0x1800u, 0x1800u);
    // The caption exists from joining the hierarchy; both sounds are registered whatever the flag.
    EXPECT_NE(button->GetCaptionText(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"register:Button_Click", "register:Button_Over"}));
    std::set<int> gestures;
    button->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int>{GESTURE_TAP, GESTURE_PRESS}));
}

TEST_F(ButtonTest, SkinFollowsPressedAndHoveredWithItsFallbacks)
{
    struct Case {
        const char* up;
        const char* over;
        const char* down;
        // Skins shown for (pressed, hovered), (pressed, not hovered), (hovered), (neither).
        const char* shown[4];
    };
    // In the second row there is no down image, so pressed and hovered falls back to "over", while
    // pressed without hover shows "up". The down skin appears only when both conditions hold,
    // unless no other image exists.
    const Case cases[] = {
        {"up.png", "", "", {"up", "up", "up", "up"}},
        {"up.png", "over.png", "", {"over", "up", "over", "up"}},
        {"up.png", "over.png", "down.png", {"down", "up", "over", "up"}},
        // That name counts as no down image: the image exists but stays hidden.
        {"up.png", "over.png", "button_down.png", {"over", "up", "over", "up"}},
        {"up.png", "", "button_down.png", {"up", "up", "up", "up"}},
        // Only a down image: the first existing image shows in every state.
        {"", "", "down.png", {"down", "down", "down", "down"}},
        {"", "", "", {"-", "-", "-", "-"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // The index gives each button a name of its own, as they all join the same hierarchy.
        auto button = Make<CButton>("CButton", "b" + std::to_string(index++));
        ASSERT_NE(button, nullptr);
        SetString(*button, "Texture Name (up)", c.up);
        SetString(*button, "Texture Name (over)", c.over);
        SetString(*button, "Texture Name (down)", c.down);
        const std::pair<bool, bool> states[4] = {{true, true}, {true, false}, {false, true}, {false, false}};
        for (int i = 0; i < 4; ++i) {
            // The member is written directly, which does not choose a new skin. The property is
            // therefore set to the opposite value first, so that the second write is a real change
            // and the skin is chosen again. For the state "hovered only", Pressed goes to true and
            // then back to false.
            button->m_Hovered = states[i].second;
            SetBool(*button, "Pressed", !states[i].first);
            SetBool(*button, "Pressed", states[i].first);
            EXPECT_EQ(Shown(*button), c.shown[i]) << i;
        }
    }
}

TEST_F(ButtonTest, SkinImagesFollowTheirTextureFields)
{
    auto button = Make<CButton>("CButton", "b");
    ASSERT_NE(button, nullptr);
    // The button already has drawables of its own, so the test counts from this number and not
    // from zero.
    const size_t base = button->GetDrawables().size();
    SetString(*button, "Texture Name (up)", "up.png");
    // The copy holds the image alive, so the later comparison can tell a re-textured image from a
    // new one.
    auto up = button->GetSkinImage(CButton::SKIN_UP);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->GetTextureName(), "up.png");
    EXPECT_EQ(button->GetDrawables().size(), base + 1);
    EXPECT_EQ(Shown(*button), "up");

    // A new name re-textures the same image; an empty one removes it.
    SetString(*button, "Texture Name (up)", "over.png");
    EXPECT_EQ(button->GetSkinImage(CButton::SKIN_UP), up);
    EXPECT_EQ(up->GetTextureName(), "over.png");
    SetString(*button, "Texture Name (up)", "");
    EXPECT_EQ(button->GetSkinImage(CButton::SKIN_UP), nullptr);
    EXPECT_EQ(button->GetDrawables().size(), base);

    // Size and blend mode reach every skin.
    SetString(*button, "Texture Name (over)", "over.png");
    SetString(*button, "Texture Name (down)", "down.png");
    // The size and the blend mode are changed after the images were made, so they must be passed
    // on to existing skins, including the hidden ones.
    button->SetWidth(40.0f);
    button->SetHeight(30.0f);
    SetInt(*button, "Alpha Blend Mode", 3);
    for (auto slot : {CButton::SKIN_OVER, CButton::SKIN_DOWN}) {
        auto image = button->GetSkinImage(slot);
        EXPECT_EQ(image->GetWidth(), 40.0f);
        EXPECT_EQ(image->GetHeight(), 30.0f);
        EXPECT_EQ(image->GetBlendMode(), 3);
    }
}

TEST_F(ButtonTest, MouseHoverPressAndLeaveChangeTheSkinAndRaiseTheEvents)
{
    auto button = Make<CButton>("CButton", "b");
    ASSERT_NE(button, nullptr);
    SetString(*button, "Texture Name (up)", "up.png");
    SetString(*button, "Texture Name (over)", "over.png");
    SetString(*button, "Texture Name (down)", "down.png");
    AddAction(button, "OnMouseEnter");
    AddAction(button, "OnMouseLeave");
    Record(button, "OnMouseEnter");
    Record(button, "OnMouseLeave");
    // Creating the button logged the two sound registrations; without this they would stand in
    // front of the events.
    log.clear();

    button->HandleMouseEnter(nullptr, nullptr);
    EXPECT_TRUE(button->IsHovered());
    EXPECT_EQ(Shown(*button), "over");
    // The widget's trigger first, then the button's event list; no sound while the flag is clear.
    EXPECT_EQ(log, (std::vector<std::string>{"b.OnMouseEnter", "action:b.OnMouseEnter"}));

    // The press needs the hover from the enter before it. The last part of this test makes the
    // same press without it and expects no effect.
    button->HandleMouseButtonDown(CWidget::kKeyLeft, nullptr);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(Shown(*button), "down");

    // Leaving while held clears "Pressed": coming back shows over, and the release changes nothing.
    log.clear();
    button->HandleMouseLeave(nullptr, nullptr);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(Shown(*button), "up");
    EXPECT_EQ(log, (std::vector<std::string>{"b.OnMouseLeave", "action:b.OnMouseLeave"}));
    button->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(Shown(*button), "over");
    // The press was already given up when the pointer left, so the late release must keep the
    // hover look and must not drop back to "up".
    button->HandleMouseButtonUp(CWidget::kKeyLeft, nullptr);
    EXPECT_EQ(Shown(*button), "over");
    EXPECT_TRUE(button->IsHovered());

    // Right and middle buttons show no press look.
    button->HandleMouseButtonDown(CWidget::kKeyRight, nullptr);
    button->HandleMouseButtonDown(CWidget::kKeyMiddle, nullptr);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(Shown(*button), "over");

    // A left press without hover shows nothing either.
    button->HandleMouseLeave(nullptr, nullptr);
    button->HandleMouseButtonDown(CWidget::kKeyLeft, nullptr);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(Shown(*button), "up");
}

namespace {
// The HUD's cursor-context label as the button sees it: what was shown and cleared, and its font.
class CButtonTestContext : public IHudCursorContext {
public:
    bool ShowCursorContextText(const std::string& textKey, const color& textColor,
                               const std::string& fontName) override
    {
        // The green part is written in tenths, so 0.5 appears as 5 and shows that the colour came
        // through. The brackets make an empty font name visible.
        shown.push_back("show " + textKey + " " + std::to_string(int(textColor.g * 10)) + " [" + fontName +
                        "]");
        return true;
    }
    void ClearCursorContext() override { shown.push_back("clear"); }
    bool GetCursorContextFontName(std::string& fontName) override
    {
        // A fixed name that no button uses by default, so the font report can only have taken it
        // from the label.
        fontName = "context.fnt";
        return true;
    }
    std::vector<std::string> shown;
};
} // namespace

// A button with a context text shows it in the HUD's label in its colour while hovered and clears it on
// leaving; the font report pairs the text with the label's font. Without a text the label is left alone.
TEST_F(ButtonTest, HoverShowsTheContextTextInTheHudLabelAndTheFontReportNamesItsFont)
{
    auto label = std::make_shared<CButtonTestContext>();
    // The label is global to the process. The former one is kept here and put back at the end, so
    // later tests do not write into this one.
    std::shared_ptr<IHudCursorContext> saved = GetHudCursorContext();
    SetHudCursorContext(label);
    auto button = Make<CButton>("CButton", "b");
    ASSERT_NE(button, nullptr);
    // This first round runs before a context text is set, and not even a clear may reach the
    // label.
    button->HandleMouseEnter(nullptr, nullptr);
    button->HandleMouseLeave(nullptr, nullptr);
    EXPECT_TRUE(label->shown.empty());
    button->m_CursorContextText = "CTX";
    button->m_CursorContextColor = color{1.0f, 0.5f, 0.0f, 1.0f};
    button->m_CursorContextBackgroundTexture = "plate.png";
    button->HandleMouseEnter(nullptr, nullptr);
    button->HandleMouseLeave(nullptr, nullptr);
    // The 5 is the green value 0.5 times ten. The font name is empty: the button passes none of
    // its own to the label.
    EXPECT_EQ(label->shown, (std::vector<std::string>{"show CTX 5 []", "clear"}));
    std::vector<FontUsageRecord> records;
    button->CollectFontUsage(records);
    EXPECT_NE(std::find(records.begin(), records.end(), FontUsageRecord("context.fnt", "CTX")),
              records.end());
    SetHudCursorContext(saved);
}

TEST_F(ButtonTest, PressedSetThroughThePropertyShowsDownOnlyWhileHovered)
{
    auto button = Make<CButton>("CButton", "b");
    ASSERT_NE(button, nullptr);
    SetString(*button, "Texture Name (up)", "up.png");
    SetString(*button, "Texture Name (over)", "over.png");
    SetString(*button, "Texture Name (down)", "down.png");
    // Unlike a left press without hover, which leaves the flag clear, the property does set it.
    // The look still stays "up", because the down skin also needs the hover.
    SetBool(*button, "Pressed", true);
    EXPECT_EQ(Shown(*button), "up");
    button->HandleMouseEnter(nullptr, nullptr);
    // The flag is written again after the enter, so the check does not rest on what the enter
    // alone makes of a flag set earlier.
    SetBool(*button, "Pressed", true);
    EXPECT_EQ(Shown(*button), "down");
}

TEST_F(ButtonTest, ClicksRaiseTheWidgetEventsAndTheClickSoundOnlyForTheLeftButton)
{
    auto button = Make<CButton>("CButton", "b");
    ASSERT_NE(button, nullptr);
    SetBool(*button, "Plays mechanics sounds", true);
    AddAction(button, "OnClick");
    // The touch event is recorded too, so the empty log after the touch click proves that not even
    // its trigger was raised.
    for (const char* event : {"OnMouseLeftClick", "OnMouseRightClick", "OnTouchClick"})
        Record(button, event);
    log.clear();

    button->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"sound:Button_Over"}));
    log.clear();
    // The order is fixed: the widget's trigger first, then the button's action list, then the
    // sound.
    button->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_EQ(log,
              (std::vector<std::string>{"b.OnMouseLeftClick", "action:b.OnClick", "sound:Button_Click"}));
    log.clear();
    // A right click raises its own trigger but neither the "OnClick" list nor the sound, although
    // sounds are switched on.
    button->HandleMouseClick(CWidget::kClickRight, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b.OnMouseRightClick"}));
    log.clear();
    // On touch input the click comes from the press gesture: the touch click does nothing at all.
    button->HandleMouseClick(CWidget::kClickTouch, nullptr);
    EXPECT_TRUE(log.empty());

    SetBool(*button, "Plays mechanics sounds", false);
    button->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b.OnMouseLeftClick", "action:b.OnClick"}));
}

TEST_F(ButtonTest, PressGestureClicksAndShowsTheDownSkinForTwoFrames)
{
    auto button = Make<CButton>("CButton", "b");
    ASSERT_NE(button, nullptr);
    SetString(*button, "Texture Name (up)", "up.png");
    SetString(*button, "Texture Name (over)", "over.png");
    SetString(*button, "Texture Name (down)", "down.png");
    SetBool(*button, "Plays mechanics sounds", true);
    AddAction(button, "OnClick");
    Record(button, "OnMouseLeftClick");
    log.clear();

    // Events of other gestures are ignored.
    SGestureEventRecord tap = Press(GESTURE_BEGAN);
    tap.kind = GESTURE_TAP;
    tap.id = GESTURE_TAP;
    // The start handler itself looks at the kind of gesture. Without that, the start of a tap
    // would already press the button.
    button->HandleGestureStart(&tap);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->GetPressLookFrames(), 0);

    SGestureEventRecord began = Press(GESTURE_BEGAN);
    // No pointer entered the button, so the gesture has to set the hover itself; otherwise the
    // down skin would not be chosen.
    button->HandleGestureStart(&began);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(button->IsHovered());
    EXPECT_EQ(Shown(*button), "down");
    // A tap that ends in the same frame: the click, and the down skin stays for two updates.
    SGestureEventRecord ended = Press(GESTURE_ENDED);
    // The end clears both flags at once, but the down look outlasts them. Without this a quick tap
    // would never be drawn as pressed.
    button->HandleGestureEnd(&ended);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(log,
              (std::vector<std::string>{"b.OnMouseLeftClick", "action:b.OnClick", "sound:Button_Click"}));
    EXPECT_EQ(Shown(*button), "down");
    // The look is counted in updates and not in seconds, so a time step of zero still counts. The
    // first update keeps the down skin and the second returns to "up".
    button->Update(0.0f);
    EXPECT_EQ(Shown(*button), "down");
    button->Update(0.0f);
    EXPECT_EQ(Shown(*button), "up");

    // A cancelled press clicks nothing.
    log.clear();
    button->HandleGestureStart(&began);
    SGestureEventRecord cancelled = Press(GESTURE_CANCELLED);
    // A cancel clears the same two flags as an end, but raises no trigger, runs no action and
    // plays no sound.
    button->HandleGestureCancel(&cancelled);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsHovered());
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, CaptionIsPlacedByTheAlignmentsAndTheOffset)
{
    auto button = Make<CButton>("CButton", "b");
    ASSERT_NE(button, nullptr);
    button->SetWidth(200.0f);
    button->SetHeight(50.0f);
    // The real caption is replaced by one of 80 by 20 in a button of 200 by 50, which leaves 120
    // across and 30 down to share out.
    button->m_CaptionText = std::make_shared<CFixedText>(80.0f, 20);
    struct Case {
        int horizontal;
        int vertical;
        vec2 offset;
        vec2 at;
    };
    // Centred gives half the free space, 60 and 15; the far edge gives all of it, 120 and 30.
    // Across, 0 is left, 1 is right and other values centre; down, 1 is top, 3 is bottom and other
    // values centre. The results fit adding a half and cutting off the fraction: 14.4 becomes 14.9
    // and then 14, while -1.7 becomes -1.2 and then -1.
    const Case cases[] = {
        {2, 2, {0, 0}, {60, 15}},        {1, 3, {0, 0}, {120, 30}}, {2, 2, {4, -2}, {64, 13}},
        {0, 1, {0, 0}, {0, 0}},          {3, 0, {0, 0}, {60, 15}},  {0, 1, {-1.7f, 4.5f}, {-1, 5}},
        {2, 2, {0.4f, -0.6f}, {60, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + "/" + std::to_string(c.vertical));
        SetInt(*button, "Horizontal Align", c.horizontal);
        SetInt(*button, "Vertical Align", c.vertical);
        button->m_CaptionOffset = c.offset;
        // The offset and the caption were written directly, so the layout has to be marked as out
        // of date by hand. The update then places the caption and clears the mark.
        button->m_LayoutDirty = true;
        button->Update(0.0f);
        EXPECT_FALSE(button->IsLayoutDirty());
        EXPECT_EQ(CaptionAt(*button), c.at);
    }
    EXPECT_EQ(PlaceCaptionAxis(0.0f, 0.0f, 0.0f, 4.0f), 4);
    // Half of 9 is 4.5, which goes up to 5. In the next line -1.7 gives -1 and not -2, so the cut
    // is towards zero and not to the nearest whole number.
    EXPECT_EQ(PlaceCaptionAxis(0.5f, 9.0f, 0.0f, 0.0f), 5);
    EXPECT_EQ(PlaceCaptionAxis(0.0f, 0.0f, 0.0f, -1.7f), -1);
}

TEST_F(ButtonTest, CaptionTakesTheTextColourAndDrawsAboveTheSkins)
{
    auto button = Make<CButton>("CButton", "b");
    ASSERT_NE(button, nullptr);
    SetString(*button, "Texture Name (up)", "up.png");
    button->SetCaption("MENU_PLAY");
    EXPECT_EQ(button->GetCaption(), "MENU_PLAY");
    // Without a dictionary the key stands for its text.
    EXPECT_EQ(button->GetCaptionText()->GetText(), "MENU_PLAY");

    auto colour = button->FindProperty("Text Color", "");
    ASSERT_NE(colour, nullptr);
    colour->SetColor(color{1.0f, 0.5f, 0.25f, 1.0f});
    auto imageColour = button->FindProperty("Image Color", "");
    imageColour->SetColor(color{0.5f, 1.0f, 1.0f, 0.5f});
    // The object's own colour has not been changed yet, so both drawables show exactly the colours
    // just set.
    EXPECT_EQ(button->GetCaptionText()->GetColor(), (color{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(button->GetSkinImage(CButton::SKIN_UP)->GetColor(), (color{0.5f, 1.0f, 1.0f, 0.5f}));
    // The object's colour multiplies both.
    button->SetColor(color{0.5f, 0.5f, 0.5f, 1.0f});
    // Called for its effect, not its result: after it the drawables carry the product. The green
    // of the caption is 0.5 times 0.5, so 0.25, and the image keeps its alpha of 0.5 because the
    // object's alpha is 1.
    button->GetEffectiveColor();
    EXPECT_EQ(button->GetCaptionText()->GetColor(), (color{0.5f, 0.25f, 0.125f, 1.0f}));
    EXPECT_EQ(button->GetSkinImage(CButton::SKIN_UP)->GetColor(), (color{0.25f, 0.5f, 0.5f, 0.5f}));

    // The orders are compared only after this refresh, which hands them out again.
    button->RefreshDrawOrder(true);
    EXPECT_GT(button->GetCaptionText()->GetOrder(), button->GetSkinImage(CButton::SKIN_UP)->GetOrder());

    // Hiding the button hides the caption and the skin; showing brings back the selected skin only.
    button->Hide();
    EXPECT_FALSE(button->GetCaptionText()->IsVisible());
    EXPECT_EQ(Shown(*button), "-");
    button->MakeVisible();
    EXPECT_TRUE(button->GetCaptionText()->IsVisible());
    EXPECT_EQ(Shown(*button), "up");
}

TEST_F(ButtonTest, ButtonOutsideAHierarchyHasNoCaptionAndStillLaysOut)
{
    auto cls = FindClassByName("CButton");
    ASSERT_NE(cls, nullptr);
    // Created straight from the class, the button never joins a hierarchy, and joining is what
    // makes the caption.
    auto button = CastByClassDescriptor<CButton>(cls->CreateInstance(ZULL_GUID(), "loose"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetCaptionText(), nullptr);
    // From here on the calls must cope with a missing caption. Rebuilding, setting a text and
    // laying out still do the rest of their work, so the key is stored and the layout mark is
    // cleared.
    button->RebuildVisuals();
    button->SetCaption("KEY");
    EXPECT_EQ(button->GetCaption(), "KEY");
    button->LayoutCaption();
    EXPECT_FALSE(button->IsLayoutDirty());
    // Nothing is checked after these two calls; the test passes when they return without a
    // hierarchy to work with.
    button->HandleMouseEnter(nullptr, nullptr);
    button->HandleMouseClick(CWidget::kClickLeft, nullptr);
}

TEST_F(ButtonTest, SavedMapKeepsTheFieldsAndRebuildsTheVisuals)
{
    auto button = Make<CButton>("CButton", "b");
    ASSERT_NE(button, nullptr);
    SetString(*button, "Texture Name (up)", "up.png");
    SetString(*button, "Texture Name (over)", "over.png");
    SetString(*button, "Texture Name (down)", "down.png");
    SetString(*button, "Caption", "KEY_OK");
    SetString(*button, "Font Name", "Menu");
    SetString(*button, "Cursor", "Hand");
    SetString(*button, "Cursor Context Text", "CTX");
    // Both alignments are 2 by default, so 0 and 3 prove that the values were really saved and not
    // just set again by the constructor.
    SetInt(*button, "Horizontal Align", 0);
    SetInt(*button, "Vertical Align", 3);
    SetInt(*button, "Alpha Blend Mode", 2);
    SetBool(*button, "Plays mechanics sounds", true);
    button->FindProperty("Caption offset", "")->SetVec2(vec2{3.0f, -4.0f});
    button->FindProperty("Text Color", "")->SetColor(color{0.0f, 1.0f, 0.0f, 1.0f});

    // The copy owns the loaded button's hierarchy and stays in scope while the button is examined.
    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CButton>(copy->GetRoot()->FindChild("b"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_TextureUp, "up.png");
    EXPECT_EQ(loaded->m_TextureOver, "over.png");
    EXPECT_EQ(loaded->m_TextureDown, "down.png");
    EXPECT_EQ(loaded->GetCaption(), "KEY_OK");
    EXPECT_EQ(loaded->m_FontName, "Menu");
    EXPECT_EQ(loaded->m_Cursor, "Hand");
    EXPECT_EQ(loaded->m_CursorContextText, "CTX");
    EXPECT_EQ(loaded->m_HorizontalAlign, 0);
    EXPECT_EQ(loaded->m_VerticalAlign, 3);
    EXPECT_EQ(loaded->m_AlphaBlendMode, 2);
    EXPECT_TRUE(loaded->PlaysMechanicsSounds());
    EXPECT_EQ(loaded->m_CaptionOffset, (vec2{3.0f, -4.0f}));
    EXPECT_EQ(loaded->m_TextColor, (color{0.0f, 1.0f, 0.0f, 1.0f}));
    // The visuals are rebuilt after the load.
    for (auto slot : {CButton::SKIN_UP, CButton::SKIN_OVER, CButton::SKIN_DOWN}) {
        ASSERT_NE(loaded->GetSkinImage(slot), nullptr);
        EXPECT_EQ(loaded->GetSkinImage(slot)->GetBlendMode(), 2);
    }
    // The images for all three states exist after the load, but only the one for a button neither
    // pressed nor hovered may be visible.
    EXPECT_EQ(Shown(*loaded), "up");
    ASSERT_NE(loaded->GetCaptionText(), nullptr);
    EXPECT_EQ(loaded->GetCaptionText()->GetText(), "KEY_OK");
    EXPECT_EQ(loaded->GetCaptionText()->GetFontName(), "Menu");
}
