// Check boxes: the registered fields, the five images shown for each state, checking and unchecking with
// their events, the mouse and touch paths, the exclusive boxes of a radio group, texture changes in and
// out of the editor, and the fields kept through a saved map.
#include "button_test_fixture.h"

#include "gfx/gfx_image_2d.h"
#include "input/gesture_records.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/check_box.h"
#include "widgets/radio_group.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// In the order of CCheckbox::EImage: the saved-map test sets kTextures[i] and then reads image i,
// so reordering this list breaks it.
const char* const kTextures[] = {"Bkg Disabled Texture", "Bkg Enabled Texture", "Over Or Press Texture",
                                 "Mark Disabled Texture", "Mark Enabled Texture"};
// Indexed by the same EImage value as kTextures. The highlight stands between the backgrounds and
// the marks, which is why a full result reads "bkgOn+over+markOn".
const char* const kShortNames[] = {"bkgOff", "bkgOn", "over", "markOff", "markOn"};

// The visible images of a box, in drawing order, joined by "+"; "-" for none.
std::string ShownBoxImages(const CCheckbox& box)
{
    std::string out;
    // Walking the enum upwards gives the drawing order. A missing image and a hidden one are both
    // left out, so tests that need to tell them apart call GetImage themselves.
    for (int i = 0; i < CCheckbox::IMAGE_COUNT; ++i) {
        const auto& image = box.GetImage(CCheckbox::EImage(i));
        if (image && image->IsVisible())
            out += (out.empty() ? "" : "+") + std::string(kShortNames[i]);
    }
    return out.empty() ? "-" : out;
}

class CheckBoxTest : public ButtonTest {
protected:
    // Makes a box whose events are all logged. A failed creation comes back as null before
    // anything touches it, so callers assert on the result first.
    std::shared_ptr<CCheckbox> Box(const std::string& name, const HierarchyObjectPtr& parent = nullptr,
                                   bool withImages = true)
    {
        auto box = MakeIn<CCheckbox>("CCheckbox", name, parent);
        if (!box)
            return box;
        // Outside the editor a texture change alone loads nothing, so the images are built here by
        // hand. UpdateImages then sets which of them are visible for the current state.
        if (withImages) {
            for (const char* field : kTextures)
                SetString(*box, field, "up.png");
            box->RebuildImages();
            box->UpdateImages();
        }
        // Both events get an action and a recorder, so one check logs "action:box.OnCheck" and
        // then "box.OnCheck". OnCheckboxToggled gets a recorder alone, since it is a trigger with
        // no field under "Events".
        AddAction(box, "OnCheck");
        AddAction(box, "OnUncheck");
        Record(box, "OnCheck");
        Record(box, "OnUncheck");
        // The flag makes the recorder log the new state, as in "box.OnCheckboxToggled(1)" after
        // checking.
        Record(box, "OnCheckboxToggled", true);
        return box;
    }
};

} // namespace

TEST_F(CheckBoxTest, ClassRegistersItsFieldsAndTriggers)
{
    auto cls = FindClassByName("CCheckbox");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CWidget"));
    std::vector<std::string> names;
    bool on = false;
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i) {
        const auto& field = cls->GetField(i);
        const std::string full =
            field->GetPrefix().empty() ? field->GetName() : field->GetPrefix() + "." + field->GetName();
        // Latches at the first field of interest: the fields before it are skipped, and all from
        // there on are collected. A field added after "Alpha Blend Mode" therefore has to be added
        // to the expected list too.
        on = on || full == "Alpha Blend Mode";
        if (on)
            names.push_back(full);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha Blend Mode", "Checked", "Bkg Disabled Texture",
                                               "Bkg Enabled Texture", "Over Or Press Texture",
                                               "Mark Disabled Texture", "Mark Enabled Texture",
                                               "Events.OnCheck", "Events.OnUncheck"}));
    EXPECT_NE(cls->FindFieldByName("Alpha Blend Mode", "")->GetFlags() & FIELD_EDITOR_40, 0u);
    EXPECT_EQ(cls->FindFieldByName("Checked", "")->GetGroup(), "");
    for (const char* name : kTextures) {
        auto field = cls->FindFieldByName(name, "");
        EXPECT_NE(field->GetFlags() & FIELD_FILE_NAME, 0u) << name;
        EXPECT_EQ(field->GetGroup(), "") << name;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the filter begins with the PNG entry.
        EXPECT_EQ(field->GetFileFilter().rfind("PNG (*.png);;", 0), 0u) << name;
    }
    for (const char* name : {"OnCheck", "OnUncheck", "OnCheckboxToggled"})
        EXPECT_NE(cls->FindTriggerDef(name), nullptr) << name;

    auto box = MakeIn<CCheckbox>("CCheckbox", "box");
    ASSERT_NE(box, nullptr);
    // The default is 1; the later tests set 0 and 2 so that a change can be told from the default.
    EXPECT_EQ(box->m_AlphaBlendMode, 1);
    std::set<int> gestures;
    box->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int>{GESTURE_PRESS}));
}

TEST_F(CheckBoxTest, ImagesShownFollowVisibilityEnabledCheckedAndHighlight)
{
    // One row per state. Enabled picks the "On" or "Off" pair, checked adds the mark of that pair,
    // and hovered or pressed adds the highlight on an enabled box. Row 5 (from 0) is disabled,
    // checked, hovered and pressed, and still shows just "bkgOff+markOff".
    struct Case {
        bool visible, enabled, checked, hovered, pressed;
        const char* shown;
    };
    const Case cases[] = {
        {true, true, false, false, false, "bkgOn"},     {true, true, true, false, false, "bkgOn+markOn"},
        {true, true, false, true, false, "bkgOn+over"}, {true, true, true, false, true, "bkgOn+over+markOn"},
        {true, false, false, false, false, "bkgOff"},   {true, false, true, true, true, "bkgOff+markOff"},
        {false, true, true, true, false, "-"},
    };
    auto box = Box("box");
    ASSERT_NE(box, nullptr);
    int index = 0;
    for (const Case& c : cases) {
        // Puts the row number into a failure message, as the rows share the same expectation line.
        SCOPED_TRACE(index++);
        box->SetEnabled(c.enabled);
        SetBool(*box, "Visible", c.visible);
        box->SetCheckedSilently(c.checked);
        // Written straight into the fields, and after SetEnabled, because disabling a box clears
        // both flags. Set earlier, the disabled row would no longer prove that UpdateImages itself
        // holds the highlight back.
        box->m_Hovered = c.hovered;
        box->m_Pressed = c.pressed;
        box->UpdateImages();
        EXPECT_EQ(ShownBoxImages(*box), c.shown);
    }

    // A box with no image shows nothing and fails nothing.
    auto bare = Box("bare", nullptr, false);
    ASSERT_NE(bare, nullptr);
    bare->Check();
    bare->HandleMouseEnter(nullptr, nullptr);
    EXPECT_EQ(ShownBoxImages(*bare), "-");
}

TEST_F(CheckBoxTest, LeftClickTogglesWithTheEventsInOrder)
{
    auto box = Box("box");
    ASSERT_NE(box, nullptr);
    // Drops whatever set-up has logged, so that the comparison below sees the click alone.
    log.clear();
    box->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(ShownBoxImages(*box), "bkgOn+markOn");
    EXPECT_EQ(log,
              (std::vector<std::string>{"action:box.OnCheck", "box.OnCheck", "box.OnCheckboxToggled(1)"}));
    log.clear();
    box->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(
        log, (std::vector<std::string>{"action:box.OnUncheck", "box.OnUncheck", "box.OnCheckboxToggled(0)"}));

    // Check and Uncheck in the state asked raise nothing; the silent form never does.
    log.clear();
    // Two clicks have left the box unchecked, so Uncheck has nothing to do. The silent call then
    // checks it, which leaves Check nothing to do either; one empty log covers all three calls.
    box->Uncheck();
    box->SetCheckedSilently(true);
    box->Check();
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(log.empty());
}

TEST_F(CheckBoxTest, RightClickRaisesTheWidgetEventsWithoutTogglingAndAnyButtonHighlights)
{
    auto box = Box("box");
    ASSERT_NE(box, nullptr);
    // Box does not record this widget trigger, so it is added here. With the check events recorded
    // as well, a toggle would show up as extra log lines.
    Record(box, "OnMouseRightClick");
    log.clear();
    box->HandleMouseButtonDown(CWidget::kKeyRight, nullptr);
    EXPECT_TRUE(box->IsPressed());
    EXPECT_EQ(ShownBoxImages(*box), "bkgOn+over");
    box->HandleMouseButtonUp(CWidget::kKeyRight, nullptr);
    EXPECT_EQ(ShownBoxImages(*box), "bkgOn");
    box->HandleMouseClick(CWidget::kClickRight, nullptr);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(log, (std::vector<std::string>{"box.OnMouseRightClick"}));
}

TEST_F(CheckBoxTest, DisablingAHoveredBoxDropsTheHighlightForGood)
{
    auto box = Box("box");
    ASSERT_NE(box, nullptr);
    box->HandleMouseEnter(nullptr, nullptr);
    // Hover and press are both set, so the checks below show that disabling clears the two of
    // them.
    box->HandleMouseButtonDown(CWidget::kKeyLeft, nullptr);
    EXPECT_EQ(ShownBoxImages(*box), "bkgOn+over");
    box->SetEnabled(false);
    EXPECT_FALSE(box->IsHovered());
    EXPECT_FALSE(box->IsPressed());
    EXPECT_EQ(ShownBoxImages(*box), "bkgOff");
    // Enabling again brings back the plain background: the flags were cleared, not just masked
    // while the box was disabled.
    box->SetEnabled(true);
    EXPECT_EQ(ShownBoxImages(*box), "bkgOn");

    // The box itself does not test "Enabled": a disabled box still toggles when it is clicked.
    box->SetEnabled(false);
    box->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(ShownBoxImages(*box), "bkgOff+markOff");

    // Hiding clears the highlight too.
    box->SetEnabled(true);
    box->HandleMouseEnter(nullptr, nullptr);
    box->Hide();
    EXPECT_FALSE(box->IsHovered());
    EXPECT_EQ(ShownBoxImages(*box), "-");
}

TEST_F(CheckBoxTest, PressGestureEndTogglesWithoutClickEvents)
{
    auto box = Box("box");
    ASSERT_NE(box, nullptr);
    // Neither click trigger is expected. They are recorded so that one raised by the gesture would
    // appear in the log and fail the comparison.
    Record(box, "OnMouseLeftClick");
    Record(box, "OnTouchClick");
    log.clear();
    SGestureEventRecord record;
    record.kind = GESTURE_PRESS;
    record.id = GESTURE_PRESS;
    box->HandleGestureStart(&record);
    EXPECT_TRUE(box->IsPressed());
    EXPECT_EQ(ShownBoxImages(*box), "bkgOn+over");
    // The end of the gesture does the toggling; the start just sets the pressed state and the
    // highlight.
    box->HandleGestureEnd(&record);
    EXPECT_FALSE(box->IsPressed());
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(ShownBoxImages(*box), "bkgOn+markOn");
    EXPECT_EQ(log,
              (std::vector<std::string>{"action:box.OnCheck", "box.OnCheck", "box.OnCheckboxToggled(1)"}));

    box->HandleGestureStart(&record);
    // A cancel releases the press without toggling, so the box stays checked from the gesture
    // before.
    box->HandleGestureCancel(&record);
    EXPECT_FALSE(box->IsPressed());
    EXPECT_TRUE(box->IsChecked());

    // Other gestures are ignored.
    SGestureEventRecord tap;
    // The box is checked at this point, so a toggle caused by this record would uncheck it.
    box->HandleGestureEnd(&tap);
    EXPECT_TRUE(box->IsChecked());
}

TEST_F(CheckBoxTest, BoxesOfAGroupAreExclusive)
{
    auto group = MakeIn<CRadioGroup>("CRadioGroup", "g");
    ASSERT_NE(group, nullptr);
    auto first = Box("first", group);
    auto second = Box("second", group);
    ASSERT_TRUE(first && second);
    // Called once both boxes exist below the group; the link from box to group is checked right
    // after it.
    group->PostLoad();
    EXPECT_EQ(first->GetGroup(), group);

    first->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_TRUE(first->IsChecked());
    log.clear();
    second->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_FALSE(first->IsChecked());
    EXPECT_TRUE(second->IsChecked());
    // The box losing its check reports all three of its entries before the newly checked one
    // reports any.
    EXPECT_EQ(log, (std::vector<std::string>{"action:first.OnUncheck", "first.OnUncheck",
                                             "first.OnCheckboxToggled(0)", "action:second.OnCheck",
                                             "second.OnCheck", "second.OnCheckboxToggled(1)"}));

    // Clicking the checked box of a group changes nothing.
    log.clear();
    second->HandleMouseClick(CWidget::kClickLeft, nullptr);
    // Toggle is tried as well as the click, as both must leave the checked box of a group alone.
    second->Toggle();
    EXPECT_TRUE(second->IsChecked());
    EXPECT_TRUE(log.empty());

    // Uncheck called by an action leaves the group with none checked.
    second->Uncheck();
    EXPECT_FALSE(first->IsChecked() || second->IsChecked());

    // The silent form does not uncheck the others.
    first->Check();
    // Leaves two boxes checked at once, a state the last step of this test starts from.
    second->SetCheckedSilently(true);
    EXPECT_TRUE(first->IsChecked());
    EXPECT_TRUE(second->IsChecked());

    // A box that no longer exists is skipped.
    log.clear();
    auto third = Box("third", group);
    group->m_Checkboxes.push_back(third);
    h->DeleteObject(third);
    // Drops the test's own reference, so that this variable does not keep the deleted box alive
    // while its entry is still in the group's list.
    third.reset();
    // The first box is already checked, and Check in that state does nothing. Unchecking it first
    // makes the next call go through the group, past the entry of the deleted box, and uncheck the
    // second box.
    first->Uncheck();
    first->Check();
    EXPECT_FALSE(second->IsChecked());
}

TEST_F(CheckBoxTest, TextureChangesReloadOnlyInTheEditor)
{
    auto box = Box("box");
    ASSERT_NE(box, nullptr);
    // This pointer is kept across the rebuild below. It shows the new texture name afterwards, so
    // RebuildImages reuses the image object instead of replacing it.
    auto image = box->GetImage(CCheckbox::IMAGE_BKG_ENABLED);
    ASSERT_NE(image, nullptr);
    SetString(*box, "Bkg Enabled Texture", "over.png");
    EXPECT_EQ(image->GetTextureName(), "up.png");
    SetString(*box, "Mark Enabled Texture", "");
    EXPECT_NE(box->GetImage(CCheckbox::IMAGE_MARK_ENABLED), nullptr);
    // The next rebuild takes the new names.
    box->RebuildImages();
    EXPECT_EQ(image->GetTextureName(), "over.png");
    EXPECT_EQ(box->GetImage(CCheckbox::IMAGE_MARK_ENABLED), nullptr);

    auto editor = CHierarchy::Create(true);
    others.push_back(editor);
    editor->CreateGraphics();
    auto edited = MakeIn<CCheckbox>("CCheckbox", "edited", nullptr, editor);
    ASSERT_NE(edited, nullptr);
    // Setting the property is enough here: the image exists and is shown with no call to
    // RebuildImages or UpdateImages.
    SetString(*edited, "Bkg Enabled Texture", "up.png");
    ASSERT_NE(edited->GetImage(CCheckbox::IMAGE_BKG_ENABLED), nullptr);
    EXPECT_EQ(ShownBoxImages(*edited), "bkgOn");

    // Size and blend mode reach every image.
    box->SetWidth(12.0f);
    SetInt(*box, "Alpha Blend Mode", 0);
    EXPECT_EQ(image->GetWidth(), 12.0f);
    EXPECT_EQ(image->GetBlendMode(), 0);
}

TEST_F(CheckBoxTest, SavedMapKeepsTheFieldsAndRebuildsTheImages)
{
    auto box = MakeIn<CCheckbox>("CCheckbox", "box");
    ASSERT_NE(box, nullptr);
    // Five different names, so that an image loaded into the wrong slot or drawn in the wrong
    // order cannot pass unnoticed.
    const char* names[] = {"a.png", "b.png", "up.png", "over.png", "down.png"};
    for (int i = 0; i < CCheckbox::IMAGE_COUNT; ++i)
        SetString(*box, kTextures[i], names[i]);
    SetBool(*box, "Checked", true);
    SetInt(*box, "Alpha Blend Mode", 2);

    // The test does not rebuild or update the loaded box itself, so its images and their
    // visibility must already be in place when the copy is returned.
    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CCheckbox>(copy->GetRoot()->FindChild("box"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsChecked());
    EXPECT_EQ(loaded->m_AlphaBlendMode, 2);
    for (int i = 0; i < CCheckbox::IMAGE_COUNT; ++i) {
        auto image = loaded->GetImage(CCheckbox::EImage(i));
        // Stops the test at a missing image, before the lines below would use a null pointer; the
        // index tells which one it was.
        ASSERT_NE(image, nullptr) << i;
        EXPECT_EQ(image->GetTextureName(), names[i]);
        EXPECT_EQ(image->GetBlendMode(), 2);
    }
    EXPECT_EQ(ShownBoxImages(*loaded), "bkgOn+markOn");
    // The images are made in drawing order: the marks after the highlight, after the backgrounds.
    const auto& drawables = loaded->GetDrawables();
    // Takes the texture names of the drawables that are 2D images and passes over any other kind.
    // They must come out as a, b, up, over, down, which is the order of the enum.
    std::vector<std::string> order;
    for (const auto& drawable : drawables)
        if (auto image = std::dynamic_pointer_cast<IGfxImage2D>(drawable))
            order.push_back(image->GetTextureName());
    EXPECT_EQ(order, (std::vector<std::string>(std::begin(names), std::end(names))));
}
