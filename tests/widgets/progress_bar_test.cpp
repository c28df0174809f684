// Progress bars: the clamped value and "OnDone", the bar's images, geometry for both modes and the UV
// wrap, visibility of named and empty sources, draw order, and the fields through a map.
#include "panel_test_support.h"

#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/progress_bar.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

using ProgressBarTest = PanelTest;

// Puts a recording drawable in place of the bar image (only the geometry pass is looked at).
struct BarAccess : CProgressBar {
    // Naming the member through BarAccess gives access to it, yet the resulting pointer applies to
    // any CProgressBar, so no BarAccess object is ever made. Only m_BarImage is replaced; the
    // bar's drawable list is not touched here. The caller shares the recorder with the bar and
    // reads from it what the geometry pass sent.
    static std::shared_ptr<CScriptedAnimation> InstallBar(CProgressBar& bar)
    {
        auto recorder = std::make_shared<CScriptedAnimation>();
        bar.*(&BarAccess::m_BarImage) = recorder;
        return recorder;
    }
};

// Sets the value through reflection, as an edit of the property would, not through the class's own
// setter. A missing property fails with its name and returns before the null pointer is used, but
// the calling test carries on.
void SetBarFloat(CRttiClass& object, const std::string& name, float value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetFloat(value);
}

void SetBool(CRttiClass& object, const std::string& name, bool value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetBool(value);
}

void SetBarString(CRttiClass& object, const std::string& name, const std::string& value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetString(value);
}

// An action filed under the object's "OnDone" list.
void AddOnDoneAction(CHierarchy& h, const std::shared_ptr<CHierarchyObject>& owner, const std::string& name)
{
    // The list name is the prefix of the object's name, giving "OnDone_a" for "a", and the object
    // is a child of owner. When the list runs, the logic installed by SetUp adds to actions, which
    // is what the tests count.
    h.CreateObjectByClassName("OnDone_" + name, "CHierarchyObject", owner);
}

} // namespace

TEST_F(ProgressBarTest, ClassesRegisterTheirFields)
{
    auto base = FindClassByName("CBaseProgressBar");
    ASSERT_NE(base, nullptr);
    // Class descriptors are compared by pointer, so this asks for the very same registered class,
    // not just an equal name.
    EXPECT_EQ(base->GetBaseClass(), FindClassByName("CWidget"));
    EXPECT_EQ(FindClassByName("CProgressBar")->GetBaseClass(), base);
    EXPECT_EQ(FindClassByName("CProgressScenario")->GetBaseClass(), base);
    auto value = base->FindFieldByName("Value", "");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetDescription(), "Current progress value.");
    auto onDone = base->FindFieldByName("OnDone", "Events");
    ASSERT_NE(onDone, nullptr);
    EXPECT_EQ(onDone->GetGroup(), "Events");
    // Masked, so other flags on the field do not matter.
    EXPECT_NE(onDone->GetFlags() & FIELD_EVENT_SLOT, 0u);

    auto bar = FindClassByName("CProgressBar");
    // The three sources must offer the same file filter; the name is added to each message to tell
    // which one failed.
    for (const char* name : {"Background Source", "Bar Source", "Foreground Source"}) {
        auto field = bar->FindFieldByName(name, "");
        ASSERT_NE(field, nullptr) << name;
        EXPECT_NE(field->GetFlags() & FIELD_FILE_NAME, 0u) << name;
        EXPECT_EQ(field->GetFileFilter(), "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image "
                                          "(*.zullimage);;All image formats (*.dds *.jpg *.jpeg *.png)");
    }
    EXPECT_EQ(bar->FindFieldByName("Wrap Bar UV", "")->GetDescription(),
              "Wrap bar UV so graphics \"don't move\" while progress changes.");
    EXPECT_NE(FindClassByName("CProgressScenario")->FindFieldByName("Target Scenario", ""), nullptr);
}

TEST_F(ProgressBarTest, ValueIsClampedAndOneRaisesOnDoneEveryTime)
{
    auto bar = Make<CBaseProgressBar>("CBaseProgressBar", "bar");
    ASSERT_NE(bar, nullptr);
    AddOnDoneAction(*h, bar, "a");

    // One bar goes through all rows, so actionsAfter is a running total and the order of rows
    // matters. Setting 1 twice counts twice, which shows that an unchanged value still raises the
    // event; 1.5 is stored as 1 and counts as well, while -0.2 becomes 0 and leaves the total at
    // 3.
    struct Case {
        float set;
        float stored;
        size_t actionsAfter;
    } cases[] = {{0.999f, 0.999f, 0}, {1.0f, 1.0f, 1}, {1.0f, 1.0f, 2}, {1.5f, 1.0f, 3}, {-0.2f, 0.0f, 3}};
    for (const Case& c : cases) {
        bar->SetValue(c.set);
        EXPECT_EQ(bar->GetValue(), c.stored) << c.set;
        EXPECT_EQ(actions.size(), c.actionsAfter) << c.set;
    }
    // An edit of the property takes the same path.
    SetBarFloat(*bar, "Value", 7.0f);
    EXPECT_EQ(bar->GetValue(), 1.0f);
    // The property edit is clamped from 7 to 1 and adds the fourth action to the three from the
    // table.
    EXPECT_EQ(actions.size(), 4u);
}

TEST_F(ProgressBarTest, JoiningAHierarchyMakesTheImagesAtTheStandardSize)
{
    auto bar = Make<CProgressBar>("CProgressBar", "bar");
    ASSERT_NE(bar, nullptr);
    // SetUp stores only a.png and b.png, so the size and the texture names below must hold without
    // the standard image files being there.
    EXPECT_EQ(bar->GetWidth(), 212.0f);
    EXPECT_EQ(bar->GetHeight(), 33.0f);
    ASSERT_NE(bar->GetBackgroundImage(), nullptr);
    ASSERT_NE(bar->GetForegroundImage(), nullptr);
    ASSERT_NE(bar->GetBarImage(), nullptr);
    EXPECT_EQ(bar->GetDrawables().size(), 3u);
    EXPECT_EQ(bar->GetBackgroundImage()->GetTextureName(), "progress_background.png");
    EXPECT_EQ(bar->GetBarImage()->GetTextureName(), "progress_bar.png");
    EXPECT_EQ(bar->GetForegroundImage()->GetTextureName(), "progress_foreground.png");
    EXPECT_EQ(bar->GetBarImage()->GetBlendMode(), 1);

    // The images get their sizes in this pass, so they are read only after it.
    bar->Update(0.0f);
    EXPECT_FALSE(bar->IsGeometryDirty());
    EXPECT_EQ(bar->GetBackgroundImage()->GetWidth(), 212.0f);
    EXPECT_EQ(bar->GetForegroundImage()->GetHeight(), 33.0f);
    // Value 0: a bar of no length, still shown.
    EXPECT_EQ(bar->GetBarImage()->GetWidth(), 0.0f);
    EXPECT_TRUE(bar->GetBarImage()->IsVisible());
}

TEST_F(ProgressBarTest, GeometryFollowsValueModeMarginsAndWrap)
{
    // The filled axis is the inner length times the value, and the other axis is the full inner
    // length. The top and bottom margins stay at 2 each: horizontally (212 - 3 - 3) * 0.5 = 103 by
    // 33 - 4 = 29, vertically 100 - 6 = 94 by (200 - 4) * 0.25 = 49. Margins wider than the bar
    // give a negative length, 10 - 16 = -6, which is not clamped.
    struct Case {
        const char* what;
        float width, height, value;
        bool horizontal, wrap;
        float left, right;
        float barWidth, barHeight;
        // Without the wrap the rectangle is cut to the value along the filled axis, so a vertical
        // quarter ends at 0.25; with it the whole texture is used, 0 to 1, whatever the value.
        STextureRect uv;
    } cases[] = {
        {"horizontal half", 212, 33, 0.5f, true, false, 3, 3, 103, 29, {0, 0, 0.5f, 1}},
        {"wrapped half", 212, 33, 0.5f, true, true, 3, 3, 103, 29, {0, 0, 1, 1}},
        {"vertical quarter", 100, 200, 0.25f, false, false, 3, 3, 94, 49, {0, 0, 1, 0.25f}},
        {"margins wider than the bar", 10, 33, 1.0f, true, false, 8, 8, -6, 29, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        // A new bar and recorder for each row, so uvRects starts empty and the count at the end of
        // the loop belongs to this row alone.
        auto bar = Make<CProgressBar>("CProgressBar", "bar");
        ASSERT_NE(bar, nullptr);
        auto recorder = BarAccess::InstallBar(*bar);
        SetBarFloat(*bar, "Width", c.width);
        SetBarFloat(*bar, "Height", c.height);
        SetBool(*bar, "Horizontal Mode", c.horizontal);
        SetBool(*bar, "Wrap Bar UV", c.wrap);
        SetBarFloat(*bar, "Left Margin", c.left);
        SetBarFloat(*bar, "Right Margin", c.right);
        bar->SetValue(c.value);
        // The setters only mark the geometry; the work waits for Update, however many fields were
        // changed.
        EXPECT_TRUE(bar->IsGeometryDirty()) << c.what;
        bar->Update(0.0f);
        EXPECT_FALSE(bar->IsGeometryDirty()) << c.what;
        EXPECT_FLOAT_EQ(recorder->GetWidth(), c.barWidth) << c.what;
        EXPECT_FLOAT_EQ(recorder->GetHeight(), c.barHeight) << c.what;
        // Must stop the test here, as back() on an empty vector is undefined.
        ASSERT_FALSE(recorder->uvRects.empty()) << c.what;
        const STextureRect uv = recorder->uvRects.back();
        EXPECT_FLOAT_EQ(uv.left, c.uv.left) << c.what;
        EXPECT_FLOAT_EQ(uv.top, c.uv.top) << c.what;
        EXPECT_FLOAT_EQ(uv.right, c.uv.right) << c.what;
        EXPECT_FLOAT_EQ(uv.bottom, c.uv.bottom) << c.what;
        // The bar starts at the inner top-left corner.
        EXPECT_EQ(recorder->GetMatrix()(3, 0), c.left) << c.what;
        EXPECT_EQ(recorder->GetMatrix()(3, 1), 2.0f) << c.what;
        EXPECT_FLOAT_EQ(bar->GetBackgroundImage()->GetWidth(), c.width) << c.what;
        bar->Update(0.0f);
        // Still one rectangle after two updates: neither the setters nor the second, unchanged
        // pass sent another.
        EXPECT_EQ(recorder->uvRects.size(), 1u) << c.what << ": rebuilt only when dirty";
    }
}

TEST_F(ProgressBarTest, EmptySourceHidesItsImageAndHidingTheBarHidesAll)
{
    auto bar = Make<CProgressBar>("CProgressBar", "bar");
    ASSERT_NE(bar, nullptr);
    // Held from before the edit, to show that clearing the source keeps the same image object and
    // only hides it.
    auto foreground = bar->GetForegroundImage();
    SetBarString(*bar, "Foreground Source", "");
    EXPECT_EQ(bar->GetForegroundImage(), foreground);
    EXPECT_EQ(foreground->GetTextureName(), "");
    EXPECT_FALSE(foreground->IsVisible());
    EXPECT_TRUE(bar->GetBackgroundImage()->IsVisible());
    SetBarString(*bar, "Bar Source", "a.png");
    EXPECT_EQ(bar->GetBarImage()->GetTextureName(), "a.png");
    EXPECT_TRUE(bar->GetBarImage()->IsVisible());

    // Hiding the bar hides images that have a source too. Showing it again must bring those back
    // but leave the foreground hidden, since its source is still empty.
    bar->Hide();
    EXPECT_FALSE(bar->GetBackgroundImage()->IsVisible());
    EXPECT_FALSE(bar->GetBarImage()->IsVisible());
    bar->MakeVisible();
    EXPECT_TRUE(bar->GetBarImage()->IsVisible());
    EXPECT_FALSE(foreground->IsVisible());
}

TEST_F(ProgressBarTest, DrawOrderPutsTheBarBetweenBackgroundAndForeground)
{
    auto bar = Make<CProgressBar>("CProgressBar", "bar");
    ASSERT_NE(bar, nullptr);
    // As the tree walk numbers it, the object's number comes from the renderer's counter; a bar carried over
    // a board is given a fixed number far above the counter.
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "a fixed number above the counter" : "a number from the counter");
        // Reset on both passes, so that 60000 is far above anything the counter would hand out in
        // the second one. Images numbered straight from the counter would then fall below the
        // background.
        renderer->SetDrawOrderCounter(100);
        const uint32_t order = fixed ? 60000u : uint32_t(renderer->NextDrawOrder());
        bar->SetDrawOrder(order);
        const uint32_t background = bar->GetBackgroundImage()->GetOrder();
        const uint32_t middle = bar->GetBarImage()->GetOrder();
        const uint32_t top = bar->GetForegroundImage()->GetOrder();
        // The background takes the object's own number. For the other two only the strict order is
        // checked, so the size of the steps between them is free to change.
        EXPECT_EQ(background, order);
        EXPECT_LT(background, middle);
        EXPECT_LT(middle, top);
    }
}

TEST_F(ProgressBarTest, ColourReachesEveryImage)
{
    auto bar = Make<CProgressBar>("CProgressBar", "bar");
    ASSERT_NE(bar, nullptr);
    bar->SetColor(color{0.5f, 0.25f, 1.0f, 0.75f});
    // The result is not used; the call is made so that the colour is worked out before the images
    // are read.
    bar->GetEffectiveColor();
    for (const auto& image : {bar->GetBackgroundImage(), bar->GetBarImage(), bar->GetForegroundImage()}) {
        // 0.25 and 0.75 are exact in binary, so they can be compared without a tolerance.
        EXPECT_EQ(image->GetColor().g, 0.25f);
        EXPECT_EQ(image->GetColor().a, 0.75f);
    }
}

TEST_F(ProgressBarTest, FieldsSurviveAMap)
{
    auto bar = Make<CProgressBar>("CProgressBar", "bar");
    ASSERT_NE(bar, nullptr);
    // Each margin gets a different value, so two fields swapped on saving or loading would show.
    // Height is left alone to check that the default of 33 comes through as well.
    SetBarFloat(*bar, "Width", 300.0f);
    SetBarFloat(*bar, "Top Margin", 4.0f);
    SetBarFloat(*bar, "Bottom Margin", 5.0f);
    SetBarFloat(*bar, "Left Margin", 6.0f);
    SetBarFloat(*bar, "Right Margin", 7.0f);
    SetBool(*bar, "Horizontal Mode", false);
    SetBool(*bar, "Wrap Bar UV", true);
    SetBarString(*bar, "Background Source", "a.png");
    SetBarString(*bar, "Bar Source", "b.png");
    SetBarString(*bar, "Foreground Source", "");
    // Below 1, so that setting it raises no OnDone.
    bar->SetValue(0.5f);
    auto scenarioBar = Make<CProgressScenario>("CProgressScenario", "scenario");
    ASSERT_NE(scenarioBar, nullptr);
    auto target = h->CreateObjectByClassName("target", "CHierarchyObject", h->GetRoot());
    scenarioBar->m_TargetScenario = target;
    scenarioBar->SetValue(0.25f);

    auto copy = RoundTrip();
    // Looked up in the copy, so the checks that follow read the loaded bar and not the one still
    // alive in h.
    auto loaded = CastByClassDescriptor<CProgressBar>(copy->FindObjectByPath("bar"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetWidth(), 300.0f);
    EXPECT_EQ(loaded->GetHeight(), 33.0f);
    EXPECT_EQ(loaded->GetValue(), 0.5f);
    EXPECT_EQ(loaded->m_TopMargin, 4.0f);
    EXPECT_EQ(loaded->m_BottomMargin, 5.0f);
    EXPECT_EQ(loaded->m_LeftMargin, 6.0f);
    EXPECT_EQ(loaded->m_RightMargin, 7.0f);
    EXPECT_FALSE(loaded->m_HorizontalMode);
    EXPECT_TRUE(loaded->m_WrapBarUV);
    EXPECT_EQ(loaded->GetBackgroundImage()->GetTextureName(), "a.png");
    EXPECT_EQ(loaded->GetBarImage()->GetTextureName(), "b.png");
    // The empty source has to survive too; falling back to the standard foreground texture on load
    // would make the image visible again.
    EXPECT_FALSE(loaded->GetForegroundImage()->IsVisible());
    // Loading must not add a second set of images to those made when the bar joined the hierarchy.
    EXPECT_EQ(loaded->GetDrawables().size(), 3u);
    // Works out the geometry from the loaded fields, so the sizes below also show that the margins
    // and the mode take effect and are not merely stored.
    loaded->Update(0.0f);
    // Vertical: inner width 300 - 13, inner height (33 - 9) × 0.5.
    EXPECT_FLOAT_EQ(loaded->GetBarImage()->GetWidth(), 287.0f);
    EXPECT_FLOAT_EQ(loaded->GetBarImage()->GetHeight(), 12.0f);

    auto loadedScenario = CastByClassDescriptor<CProgressScenario>(copy->FindObjectByPath("scenario"));
    ASSERT_NE(loadedScenario, nullptr);
    EXPECT_EQ(loadedScenario->GetValue(), 0.25f);
    // The reference must lead to the copy's own target, not back to the object in h, so it is
    // compared with what the copy finds by path.
    EXPECT_EQ(loadedScenario->m_TargetScenario.Lock(), copy->FindObjectByPath("target"));
}
