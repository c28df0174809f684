// Toggle buttons and radio groups: toggling with and without events, the skin of a toggled button, the
// mouse and touch paths alone and in a group, the group's exclusive selection after a load and on
// input, its reset, the editor's look of "Toggled", and the fields kept through a saved map.
#include "button_test_fixture.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/check_box.h"
#include "widgets/radio_group.h"
#include "widgets/toggle_button.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// Names the visible skins in the order up, over, down, joined with a plus sign, or gives "-" if
// there are none. Two images visible at once would read "up+over", so comparing with a single name
// also proves that the others are hidden.
std::string ToggleShown(const CButton& button)
{
    std::string out;
    const std::pair<CButton::ESkin, const char*> skins[] = {
        {CButton::SKIN_UP, "up"}, {CButton::SKIN_OVER, "over"}, {CButton::SKIN_DOWN, "down"}};
    for (const auto& [slot, name] : skins) {
        const auto& image = button.GetSkinImage(slot);
        // A slot without a texture has no image, hence the test for null first.
        if (image && image->IsVisible())
            out += out.empty() ? name : std::string("+") + name;
    }
    return out.empty() ? "-" : out;
}

class ToggleButtonTest : public ButtonTest {
protected:
    std::shared_ptr<CToggleButton> Toggle(const std::string& name, const HierarchyObjectPtr& parent = nullptr,
                                          std::shared_ptr<CHierarchy> in = nullptr)
    {
        auto button = MakeIn<CToggleButton>("CToggleButton", name, parent, in);
        // A button that could not be created is handed back as null, for the caller to assert on.
        if (button) {
            AddAction(button, "OnPressedIn");
            AddAction(button, "OnPressedOut");
        }
        return button;
    }
    void RecordToggles(const std::shared_ptr<CToggleButton>& button)
    {
        // The second trigger is recorded with its argument, so the log shows "(1)" for toggled in
        // and "(0)" for toggled out. Tests that skip this call see the actions alone in their
        // logs.
        Record(button, "OnButtonToggled");
        Record(button, "OnCheckboxToggled", true);
    }
    template <class T> std::shared_ptr<T> Find(const std::shared_ptr<CHierarchy>& in, const std::string& name)
    {
        auto found = in->GetRoot()->FindObjectsOfClass(T::GetStaticClass());
        // The search may return no list, which the loop condition covers. The first object with
        // the name is taken, and null is returned if there is none.
        for (uint32_t i = 0; found && i < found->Count(); ++i)
            if (found->GetObjectAt(i)->GetName() == name)
                return CastByClassDescriptor<T>(found->GetObjectAt(i));
        return nullptr;
    }
};

} // namespace

TEST_F(ToggleButtonTest, ClassesRegisterTheirFieldsAndTriggers)
{
    auto toggle = FindClassByName("CToggleButton");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->GetBaseClass(), FindClassByName("CButton"));
    auto toggled = toggle->FindFieldByName("Toggled", "");
    ASSERT_NE(toggled, nullptr);
    EXPECT_EQ(toggled->GetDescription(), "Flag, wheter the button should be toggled");
    for (const char* name : {"OnPressedIn", "OnPressedOut"}) {
        auto field = toggle->FindFieldByName(name, "Events");
        ASSERT_NE(field, nullptr) << name;
        EXPECT_NE(field->GetFlags() & FIELD_EVENT_SLOT, 0u);
    }
    EXPECT_NE(toggle->FindTriggerDef("OnButtonToggled"), nullptr);
    EXPECT_NE(toggle->FindTriggerDef("OnCheckboxToggled"), nullptr);
    auto group = FindClassByName("CRadioGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetBaseClass(), FindClassByName("CWidget"));
    EXPECT_NE(group->FindFieldByName("OnSelectionChanged", "Events"), nullptr);
}

TEST_F(ToggleButtonTest, LeftButtonDownTogglesALoneButtonInAndOut)
{
    auto button = Toggle("t");
    ASSERT_NE(button, nullptr);
    RecordToggles(button);
    log.clear();

    button->HandleMouseEnter(nullptr, nullptr);
    // The log is emptied again so that entries from the pointer entering do not mix with those of
    // the press.
    log.clear();
    button->HandleMouseButtonDown(CWidget::kKeyLeft, nullptr);
    EXPECT_TRUE(button->IsToggled());
    EXPECT_TRUE(button->IsPressed());
    // The two triggers come first and the action of the event slot last. All of it happens on the
    // button going down, before any release.
    EXPECT_EQ(log, (std::vector<std::string>{"t.OnButtonToggled", "t.OnCheckboxToggled(1)",
                                             "action:t.OnPressedIn"}));
    // The release keeps it toggled; "Pressed" is cleared.
    button->HandleMouseButtonUp(CWidget::kKeyLeft, nullptr);
    EXPECT_TRUE(button->IsToggled());
    EXPECT_FALSE(button->IsPressed());

    log.clear();
    button->HandleMouseButtonDown(CWidget::kKeyLeft, nullptr);
    EXPECT_FALSE(button->IsToggled());
    EXPECT_EQ(log, (std::vector<std::string>{"t.OnButtonToggled", "t.OnCheckboxToggled(0)",
                                             "action:t.OnPressedOut"}));

    // Other buttons neither toggle nor change the look.
    log.clear();
    button->HandleMouseButtonDown(CWidget::kKeyRight, nullptr);
    EXPECT_FALSE(button->IsToggled());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(log.empty());
}

TEST_F(ToggleButtonTest, PressInAndOutRaiseNothingWhenAlreadyInThatStateAndSilentFormsNeverRaise)
{
    auto button = Toggle("t");
    ASSERT_NE(button, nullptr);
    RecordToggles(button);
    log.clear();
    // The button starts out, so there is no change to report.
    button->PressOut();
    EXPECT_TRUE(log.empty());
    button->SetToggled(true);
    // One change gives three entries: two triggers and one action.
    EXPECT_EQ(log.size(), 3u);
    log.clear();
    button->PressIn();
    EXPECT_TRUE(log.empty());

    // The silent forms still change both flags together, toggled and pressed, and leave out only
    // the events.
    button->SetToggledSilently(false);
    EXPECT_FALSE(button->IsToggled());
    EXPECT_FALSE(button->IsPressed());
    button->ToggleSilently();
    EXPECT_TRUE(button->IsToggled());
    EXPECT_TRUE(button->IsPressed());
    // The button is already in, so this must leave it in. Otherwise the next call would toggle it
    // in instead of out.
    button->PressInSilently();
    button->Toggle();
    EXPECT_FALSE(button->IsToggled());
    // The log was last emptied before the silent calls, so finding just the entries of the final
    // toggle proves that those calls raised nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"t.OnButtonToggled", "t.OnCheckboxToggled(0)",
                                             "action:t.OnPressedOut"}));
}

TEST_F(ToggleButtonTest, ToggledButtonShowsItsDownSkinOrTheFirstExistingImage)
{
    auto full = Toggle("full");
    ASSERT_NE(full, nullptr);
    SetString(*full, "Texture Name (up)", "up.png");
    SetString(*full, "Texture Name (over)", "over.png");
    SetString(*full, "Texture Name (down)", "down.png");
    EXPECT_EQ(ToggleShown(*full), "up");
    full->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(ToggleShown(*full), "over");
    full->PressIn();
    EXPECT_EQ(ToggleShown(*full), "down");
    // While toggled, the look no longer depends on the pointer: leaving would otherwise bring back
    // the up image.
    full->HandleMouseLeave(nullptr, nullptr);
    EXPECT_EQ(ToggleShown(*full), "down");
    // "button_down.png" means nothing special here.
    SetString(*full, "Texture Name (down)", "button_down.png");
    full->UpdateSkin();
    EXPECT_EQ(ToggleShown(*full), "down");

    // No down image: the first existing image (up), also while hovered; no over replacement.
    auto partial = Toggle("partial");
    ASSERT_NE(partial, nullptr);
    SetString(*partial, "Texture Name (up)", "up.png");
    SetString(*partial, "Texture Name (over)", "over.png");
    // With the down slot empty, the search for an image starts at the up slot and finds one there.
    partial->PressIn();
    EXPECT_EQ(ToggleShown(*partial), "up");
    partial->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(ToggleShown(*partial), "up");
}

TEST_F(ToggleButtonTest, PressGestureEndClicksThenToggles)
{
    auto button = Toggle("t");
    ASSERT_NE(button, nullptr);
    RecordToggles(button);
    Record(button, "OnMouseLeftClick");
    log.clear();
    SGestureEventRecord record;
    record.kind = GESTURE_PRESS;
    record.id = GESTURE_PRESS;
    button->HandleGestureStart(&record);
    // The start of a press alone does not toggle, as the gesture may still be cancelled.
    EXPECT_FALSE(button->IsToggled());
    button->HandleGestureEnd(&record);
    EXPECT_TRUE(button->IsToggled());
    EXPECT_FALSE(button->IsHovered());
    // The click is raised before the button toggles, so a handler of the click still sees the old
    // state.
    EXPECT_EQ(log, (std::vector<std::string>{"t.OnMouseLeftClick", "t.OnButtonToggled",
                                             "t.OnCheckboxToggled(1)", "action:t.OnPressedIn"}));
    // The touch click itself does nothing.
    log.clear();
    // The toggle belongs to the end of the gesture. If this click toggled as well, a single touch
    // would switch the button in and out again.
    button->HandleMouseClick(CWidget::kClickTouch, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(ToggleButtonTest, GroupKeepsOneButtonToggledOnInput)
{
    auto group = MakeIn<CRadioGroup>("CRadioGroup", "g");
    ASSERT_NE(group, nullptr);
    AddAction(group, "OnSelectionChanged");
    auto a = Toggle("a", group);
    auto b = Toggle("b", group);
    auto c = Toggle("c", group);
    ASSERT_TRUE(a && b && c);
    // The group collects its members when it loads, so this has to follow the creation of the
    // buttons. It also gives each button its link back to the group.
    group->PostLoad();
    ASSERT_EQ(group->GetToggleButtons().size(), 3u);
    EXPECT_EQ(a->GetRadioGroup(), group);
    log.clear();

    b->HandleMouseButtonDown(CWidget::kKeyLeft, nullptr);
    EXPECT_TRUE(b->IsToggled());
    // The buttons' triggers are not recorded in this test, so the log holds only actions. The
    // group reports its selection after the button has gone in.
    EXPECT_EQ(log, (std::vector<std::string>{"action:b.OnPressedIn", "action:g.OnSelectionChanged"}));

    // Pressing the selected button again changes nothing and raises nothing.
    log.clear();
    // A button without a group would come out here; in a group the selected one stays in.
    b->HandleMouseButtonDown(CWidget::kKeyLeft, nullptr);
    EXPECT_TRUE(b->IsToggled());
    EXPECT_TRUE(log.empty());

    // Another button: the old one comes out, in list order, then the selection event once.
    log.clear();
    c->HandleMouseButtonDown(CWidget::kKeyLeft, nullptr);
    EXPECT_FALSE(b->IsToggled());
    EXPECT_TRUE(c->IsToggled());
    EXPECT_EQ(log, (std::vector<std::string>{"action:b.OnPressedOut", "action:c.OnPressedIn",
                                             "action:g.OnSelectionChanged"}));
    log.clear();
    a->HandleMouseButtonDown(CWidget::kKeyLeft, nullptr);
    // The group walks its list once and sets each button on the way. The new button "a" stands
    // before the old "c", so this time the new one goes in before the old one comes out.
    EXPECT_EQ(log, (std::vector<std::string>{"action:a.OnPressedIn", "action:c.OnPressedOut",
                                             "action:g.OnSelectionChanged"}));

    // Touch goes through the group too, and a toggled button's gesture end only clicks.
    SGestureEventRecord record;
    record.kind = GESTURE_PRESS;
    record.id = GESTURE_PRESS;
    log.clear();
    // The end is sent without a start, since the end alone does the toggling.
    c->HandleGestureEnd(&record);
    EXPECT_TRUE(c->IsToggled());
    EXPECT_FALSE(a->IsToggled());
    log.clear();
    c->HandleGestureEnd(&record);
    EXPECT_TRUE(log.empty());

    // A script's SetToggled does not keep the group exclusive; Select does.
    a->SetToggled(true);
    EXPECT_TRUE(a->IsToggled());
    EXPECT_TRUE(c->IsToggled());
    log.clear();
    group->Select(b);
    EXPECT_TRUE(b->IsToggled());
    EXPECT_FALSE(a->IsToggled());
    EXPECT_FALSE(c->IsToggled());
    // One selection clears both buttons that were in, again in list order, and the group's event
    // still comes just once.
    EXPECT_EQ(log, (std::vector<std::string>{"action:a.OnPressedOut", "action:b.OnPressedIn",
                                             "action:c.OnPressedOut", "action:g.OnSelectionChanged"}));

    // The reset leaves none toggled and raises no selection event.
    log.clear();
    group->ResetSelection();
    EXPECT_FALSE(a->IsToggled() || b->IsToggled() || c->IsToggled());
    // Only "b" was in, so only "b" reports a change.
    EXPECT_EQ(log, (std::vector<std::string>{"action:b.OnPressedOut"}));

    // A button whose group is gone behaves as one without a group.
    a->SetRadioGroup(nullptr);
    // The button is out after the reset, so two presses take it in and out again. With a group the
    // second press would have left it in.
    a->HandleMouseButtonDown(CWidget::kKeyLeft, nullptr);
    a->HandleMouseButtonDown(CWidget::kKeyLeft, nullptr);
    EXPECT_FALSE(a->IsToggled());
}

TEST_F(ToggleButtonTest, LoadedGroupKeepsOnlyTheFirstToggledButtonDepthFirst)
{
    auto group = MakeIn<CRadioGroup>("CRadioGroup", "g");
    ASSERT_NE(group, nullptr);
    // The extra level shows that the group also finds members which are not its direct children.
    auto sub = MakeIn<CWidget>("CWidget", "sub", group);
    ASSERT_NE(sub, nullptr);
    auto inner = Toggle("inner", sub);
    auto outer = Toggle("outer", group);
    auto plain = Toggle("plain", group);
    auto box = MakeIn<CCheckbox>("CCheckbox", "box", group);
    ASSERT_TRUE(inner && outer && plain && box);
    // Depth first, "inner" (below "sub") comes before its uncle "outer".
    outer->SetToggledSilently(true);
    inner->SetToggledSilently(true);
    box->SetCheckedSilently(true);
    log.clear();

    auto copy = RoundTrip();
    auto g = Find<CRadioGroup>(copy, "g");
    auto loadedInner = Find<CToggleButton>(copy, "inner");
    auto loadedOuter = Find<CToggleButton>(copy, "outer");
    auto loadedBox = Find<CCheckbox>(copy, "box");
    ASSERT_TRUE(g && loadedInner && loadedOuter && loadedBox);
    EXPECT_TRUE(loadedInner->IsToggled());
    EXPECT_FALSE(loadedOuter->IsToggled());
    // The button that loses must also drop its pressed look, which came with the toggled flag.
    EXPECT_FALSE(loadedOuter->IsPressed());
    // The loaded buttons register their sounds; of the events only the second toggled one's come.
    std::erase_if(log, [](const std::string& entry) { return entry.rfind("register:", 0) == 0; });
    // The group's selection event and the action of "inner" are absent: settling the saved state
    // counts as a change only for the button that is taken out.
    EXPECT_EQ(log, (std::vector<std::string>{"action:outer.OnPressedOut"}));
    // The check box is kept in a list of its own and does not count here.
    ASSERT_EQ(g->GetToggleButtons().size(), 3u);
    EXPECT_EQ(g->GetToggleButtons()[0], loadedInner);
    EXPECT_EQ(loadedInner->GetRadioGroup(), g);
    // Check boxes are collected but left as they are.
    ASSERT_EQ(g->GetCheckboxes().size(), 1u);
    EXPECT_EQ(loadedBox->GetGroup(), g);
    EXPECT_TRUE(loadedBox->IsChecked());

    // Toggle buttons and check boxes of a group do not affect each other.
    log.clear();
    // Selecting "plain" takes the toggled button "inner" out, yet the checked box must stay
    // checked.
    Find<CToggleButton>(copy, "plain")->HandleMouseButtonDown(CWidget::kKeyLeft, nullptr);
    EXPECT_TRUE(loadedBox->IsChecked());
}

TEST_F(ToggleButtonTest, GroupDetachEmptiesItsButtonList)
{
    auto group = MakeIn<CRadioGroup>("CRadioGroup", "g");
    ASSERT_NE(group, nullptr);
    auto a = Toggle("a", group);
    auto box = MakeIn<CCheckbox>("CCheckbox", "box", group);
    // Without this call the button list would still be empty, and the check after the detach would
    // prove nothing.
    group->PostLoad();
    ASSERT_EQ(group->GetToggleButtons().size(), 1u);
    group->DetachAll();
    EXPECT_TRUE(group->GetToggleButtons().empty());
    // The detach clears the list of toggle buttons only; the check box stays listed.
    EXPECT_EQ(group->GetCheckboxes().size(), 1u);
    // The members, cut off from the tree by the call, are detached as the hierarchy would detach them.
    a->DetachAll();
    box->DetachAll();
}

TEST_F(ToggleButtonTest, ToggledPropertyChangesTheLookOnlyInTheEditor)
{
    auto game = Toggle("game");
    ASSERT_NE(game, nullptr);
    SetString(*game, "Texture Name (up)", "up.png");
    log.clear();
    // In a game the property sets the flag alone. The silent setter used in other tests also
    // changes the pressed look.
    SetBool(*game, "Toggled", true);
    EXPECT_TRUE(game->IsToggled());
    EXPECT_FALSE(game->IsPressed());
    EXPECT_FALSE(game->IsHovered());

    // The argument makes this an editor hierarchy, where the same property also has to show its
    // effect.
    auto editor = CHierarchy::Create(true);
    others.push_back(editor);
    editor->CreateGraphics();
    auto edited = MakeIn<CToggleButton>("CToggleButton", "edited", nullptr, editor);
    ASSERT_NE(edited, nullptr);
    // The action gives the log something to catch, so that an empty log at the end means that no
    // event was raised.
    AddAction(edited, "OnPressedIn");
    log.clear();
    SetBool(*edited, "Toggled", true);
    EXPECT_TRUE(edited->IsPressed());
    // In the editor the property sets the hovered flag along with the pressed one, though no
    // pointer is involved, and clears both together.
    EXPECT_TRUE(edited->IsHovered());
    SetBool(*edited, "Toggled", false);
    EXPECT_FALSE(edited->IsPressed());
    EXPECT_FALSE(edited->IsHovered());
    // No events in either case.
    EXPECT_TRUE(log.empty());
}

TEST_F(ToggleButtonTest, XmlMapKeepsTheFieldsOfTheWholeFamily)
{
    auto group = MakeIn<CRadioGroup>("CRadioGroup", "g");
    ASSERT_NE(group, nullptr);
    // The members are created below the group, so the load also has to restore the link between
    // them, not just the fields.
    auto button = Toggle("t", group);
    auto box = MakeIn<CCheckbox>("CCheckbox", "box", group);
    ASSERT_TRUE(button && box);
    SetString(*button, "Texture Name (down)", "down.png");
    SetString(*button, "Caption", "KEY");
    SetInt(*button, "Vertical Align", 1);
    button->FindProperty("Caption offset", "")->SetVec2(vec2{1.5f, 2.0f});
    SetBool(*button, "Plays mechanics sounds", true);
    button->SetToggledSilently(true);
    SetString(*box, "Mark Enabled Texture", "up.png");
    SetInt(*box, "Alpha Blend Mode", 0);
    box->SetCheckedSilently(true);

    auto node = CreateXmlNode();
    h->SaveXml(node);
    std::vector<unsigned char> bytes;
    // The map goes through its written bytes, not the node in memory, so the test covers the XML
    // writer and reader as well.
    node->Save(std::make_shared<CMemoryStreamWriter>(bytes));
    auto copy = CHierarchy::Create(false);
    others.push_back(copy);
    // The copy gets its graphics before it loads, because the images of its widgets are checked
    // further down.
    copy->CreateGraphics();
    copy->LoadXmlDocument(LoadXml(std::make_shared<CMemoryStreamReader>(bytes, "map.zullmap")), true);

    auto t = Find<CToggleButton>(copy, "t");
    auto b = Find<CCheckbox>(copy, "box");
    auto g = Find<CRadioGroup>(copy, "g");
    ASSERT_TRUE(t && b && g);
    EXPECT_EQ(t->m_TextureDown, "down.png");
    EXPECT_EQ(t->GetCaption(), "KEY");
    EXPECT_EQ(t->m_VerticalAlign, 1);
    EXPECT_EQ(t->m_CaptionOffset, (vec2{1.5f, 2.0f}));
    EXPECT_TRUE(t->PlaysMechanicsSounds());
    EXPECT_TRUE(t->IsToggled());
    // The pressed look is back after the load as well, as the toggled button needs it to match its
    // flag.
    EXPECT_TRUE(t->IsPressed());
    // Down is the only texture that was set, so it is the only skin that can show.
    EXPECT_EQ(ToggleShown(*t), "down");
    // The link must lead to the group of the copy, not to the one that was saved.
    EXPECT_EQ(t->GetRadioGroup(), g);
    EXPECT_EQ(b->m_MarkEnabledTexture, "up.png");
    EXPECT_EQ(b->m_AlphaBlendMode, 0);
    EXPECT_TRUE(b->IsChecked());
    // The assertion keeps the next line from reading through a null image.
    ASSERT_NE(b->GetImage(CCheckbox::IMAGE_MARK_ENABLED), nullptr);
    // The mark shows because the loaded box is checked, so the saved state has reached the picture
    // and not just the flag.
    EXPECT_TRUE(b->GetImage(CCheckbox::IMAGE_MARK_ENABLED)->IsVisible());
}
