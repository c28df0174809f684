// Scroll bar: fields and defaults, the thumb layout, arrow and track clicks, thumb drags grown by the
// active area offset, the mirrored bottom arrow, draw order, hover images and a map round trip.
#include "panel_test_support.h"

#include "gfx/gfx_matrix.h"
#include "input/gesture_records.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/scroll_bar.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// Fixture for a default vertical bar, 17 wide and 100 long, with a recorder panel hooked to its
// change event. The numbers in the tests rest on its layout: the first arrow covers 0 to 17, the
// last 83 to 100, and a thumb 17 long travels the 49 units left between them. A press on the track
// at y therefore gives the fraction (y - 25.5) / 49, where 25.5 is the thumb's middle at the start
// of its travel.
class ScrollBarTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        bar = Make<CScrollBar>("CScrollBar", "bar");
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // bar without checking it for null.
        ASSERT_NE(bar, nullptr);
        recorder = Make<CScriptedPanel>("CScriptedPanel", "recorder");
        // Each change event adds one entry to the recorder's hooks, and Changes() counts those
        // entries.
        ASSERT_TRUE(bar->ConnectTrigger("On change value", recorder, "RecordStart"));
        // Runs the first layout, so the tests start with placed parts and a clean layout flag.
        bar->Update(0.0f);
    }

    size_t Changes() const { return recorder->hooks.size(); }
    // The translation of a part's transform along the bar's axis.
    float PartOffset(int part, bool horizontal = false) const
    {
        // The matrices keep their translation in row 3, with x in column 0 and y in column 1.
        const matrix4& m = bar->GetPart(part)->GetMatrix();
        return horizontal ? m(3, 0) : m(3, 1);
    }
    // Clicks at a distance along a vertical bar. The x of 8 is well inside the 17 units of width,
    // and the Update applies the layout that the click may have left pending.
    void Click(float along, int kind = CWidget::kClickLeft)
    {
        const vec2 point{8.0f, along};
        bar->HandleMouseClick(kind, &point);
        bar->Update(0.0f);
    }

    std::shared_ptr<CScrollBar> bar;
    std::shared_ptr<CScriptedPanel> recorder;
};

} // namespace

TEST_F(ScrollBarTest, ClassRegistersItsFieldsAndEvent)
{
    auto cls = FindClassByName("CScrollBar");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CWidget"));
    std::vector<std::string> names;
    bool on = false;
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i) {
        const std::string& name = cls->GetField(i)->GetName();
        // Once "Min Value" is met the flag stays set, so fields listed before it are left out and
        // every later one is collected. The comparison below thus checks the order as well as the
        // names.
        on = on || name == "Min Value";
        if (on)
            names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Min Value",
                                               "Max Value",
                                               "Step",
                                               "Value",
                                               "Top Arrow Height",
                                               "Bottom Arrow Height",
                                               "Slider Height",
                                               "Flip Bottom Arrow",
                                               "Horizontal Scrollbar",
                                               "Slider Over Foreground",
                                               "Wrap Bar UV",
                                               "Top Arrow Source",
                                               "Top Arrow Over Source",
                                               "Bottom Arrow Source",
                                               "Bottom Arrow Over Source",
                                               "Slider Source",
                                               "Background Source",
                                               "Foreground Source",
                                               "Sound on drag end",
                                               "Arrow Over Alpha Blend Mode",
                                               "Bar Source"}));
    EXPECT_EQ(cls->FindFieldByName("Min Value", "")->GetDescription(),
              "This property specifies the the minimum value of the scrollbar.");
    auto slider = cls->FindFieldByName("Slider Source", "");
    EXPECT_NE(slider->GetFlags() & FIELD_FILE_NAME, 0u);
    EXPECT_EQ(slider->GetFileFilter(), "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image "
                                       "(*.zullimage);;All image formats (*.dds *.jpg *.jpeg *.png)");
    // The sound is held as a plain string, unlike the image sources, so it must not carry the file
    // name flag.
    EXPECT_EQ(cls->FindFieldByName("Sound on drag end", "")->GetFlags() & FIELD_FILE_NAME, 0u);
    EXPECT_NE(cls->FindFieldByName("Arrow Over Alpha Blend Mode", "")->GetFlags() & FIELD_EDITOR_40, 0u);
    EXPECT_NE(cls->FindTriggerDef("On change value"), nullptr);

    // A new bar: 17 x 100 with the defaults and the eight drawables textured from the sources.
    EXPECT_EQ(bar->GetWidth(), 17.0f);
    EXPECT_EQ(bar->GetHeight(), 100.0f);
    EXPECT_EQ(bar->GetMaxValue(), 1.0f);
    EXPECT_FLOAT_EQ(bar->GetStep(), 0.1f);
    std::set<int> gestures;
    bar->GetExpectedGestures(gestures);
    // Comparing whole sets also fails when the bar asks for a gesture beyond these two.
    EXPECT_EQ(gestures, (std::set<int>{GESTURE_TAP, GESTURE_DRAG}));
    for (int part = 0; part < CScrollBar::PART_COUNT; ++part)
        ASSERT_NE(bar->GetPart(part), nullptr) << part;
    EXPECT_EQ(bar->GetPart(CScrollBar::PART_SLIDER)->GetTextureName(), "scroll_slider.png");
    EXPECT_EQ(bar->GetPart(CScrollBar::PART_TOP_ARROW)->GetTextureName(), "scroll_arrow.png");
    EXPECT_EQ(bar->GetPart(CScrollBar::PART_TOP_ARROW_OVER)->GetBlendMode(), 1);
    // Empty sources hide the decoration and over images; arrows and slider show.
    EXPECT_TRUE(bar->GetPart(CScrollBar::PART_BACKGROUND)->IsVisible());
    EXPECT_FALSE(bar->GetPart(CScrollBar::PART_FOREGROUND)->IsVisible());
    EXPECT_FALSE(bar->GetPart(CScrollBar::PART_BAR)->IsVisible());
    EXPECT_FALSE(bar->GetPart(CScrollBar::PART_TOP_ARROW_OVER)->IsVisible());
    EXPECT_TRUE(bar->GetPart(CScrollBar::PART_SLIDER)->IsVisible());
}

TEST_F(ScrollBarTest, ThumbAndBarFollowTheValueOnceAFrame)
{
    // 100 less two arrows of 17 and a thumb of 17 leaves 49.
    EXPECT_EQ(bar->GetTravel(), 49.0f);
    EXPECT_EQ(PartOffset(CScrollBar::PART_SLIDER), 17.0f);
    EXPECT_EQ(bar->GetPart(CScrollBar::PART_SLIDER)->GetWidth(), 17.0f);
    EXPECT_EQ(bar->GetPart(CScrollBar::PART_SLIDER)->GetHeight(), 17.0f);

    // SetValue raises the event at once but only marks the layout dirty. The thumb keeps its old
    // offset of 17 until the next Update moves it to 17 + 0.5 * 49 = 41.5.
    bar->SetValue(0.5f);
    EXPECT_EQ(Changes(), 1u);
    EXPECT_TRUE(bar->IsLayoutDirty());
    EXPECT_EQ(PartOffset(CScrollBar::PART_SLIDER), 17.0f);
    bar->Update(0.0f);
    EXPECT_FALSE(bar->IsLayoutDirty());
    EXPECT_FLOAT_EQ(PartOffset(CScrollBar::PART_SLIDER), 41.5f);
    // The bar image runs from the end of the first arrow to the middle of the thumb: 24.5 of
    // travel plus half a thumb is 33, so it ends at 50.
    EXPECT_FLOAT_EQ(bar->GetPart(CScrollBar::PART_BAR)->GetHeight(), 24.5f + 8.5f);
    EXPECT_EQ(PartOffset(CScrollBar::PART_BAR), 17.0f);
    EXPECT_EQ(bar->GetPart(CScrollBar::PART_BACKGROUND)->GetHeight(), 100.0f);

    // The same value again is no change: no event, no layout.
    bar->SetValue(0.5f);
    EXPECT_EQ(Changes(), 1u);
    EXPECT_FALSE(bar->IsLayoutDirty());

    // A horizontal bar lays out along x; SetRange moves the thumb through the new fraction.
    bar->SetWidth(100.0f);
    bar->SetHeight(17.0f);
    bar->FindProperty("Horizontal Scrollbar", "")->SetBool(true);
    // The value stays 0.5 while the range doubles, so the fraction drops to 0.25 and the thumb
    // lands at 17 + 12.25 = 29.25.
    bar->SetRange(0.0f, 2.0f);
    bar->Update(0.0f);
    EXPECT_FLOAT_EQ(PartOffset(CScrollBar::PART_SLIDER, true), 17.0f + 0.25f * 49.0f);
    EXPECT_EQ(bar->GetPart(CScrollBar::PART_SLIDER)->GetWidth(), 17.0f);
    EXPECT_EQ(bar->GetPart(CScrollBar::PART_SLIDER)->GetHeight(), 17.0f);

    // Without travel, or with an empty range, the thumb stays by the first arrow.
    bar->SetRange(1.0f, 1.0f);
    bar->Update(0.0f);
    EXPECT_EQ(PartOffset(CScrollBar::PART_SLIDER, true), 17.0f);
    // Restores a usable range, so that the next check depends on the missing travel alone.
    bar->SetRange(0.0f, 1.0f);
    // Two arrows and the thumb need 51 units, so a length of 40 leaves no travel. A point then
    // cannot be turned into a fraction and gives the minimum.
    bar->SetWidth(40.0f);
    bar->Update(0.0f);
    EXPECT_EQ(PartOffset(CScrollBar::PART_SLIDER, true), 17.0f);
    const vec2 point{30.0f, 8.0f};
    bar->SetValueFromPoint(point);
    EXPECT_EQ(bar->GetValue(), 0.0f);
}

TEST_F(ScrollBarTest, ClicksStepByArrowsAndJumpOnTheTrack)
{
    // One click: the value before it, the position along the bar, the kind of click, then the
    // value and the number of change events expected after it.
    struct Case {
        const char* name;
        float start;
        float along;
        int kind;
        float value;
        size_t events;
    };
    const float travel = 49.0f;
    // The edge at 17 still belongs to the first arrow: it steps 0.5 down to 0.4, where the track
    // would have given 0. At 18 the track takes over, and presses outside 25.5 to 74.5 are clamped
    // to the ends of the range. Arrow steps are clamped too: 0.95 + 0.1 stops at 1, and a step
    // down from 0 leaves the value as it was and raises no event.
    const std::vector<Case> cases = {
        {"first arrow at Min changes nothing", 0.0f, 5.0f, CWidget::kClickLeft, 0.0f, 0},
        {"first arrow steps down", 0.5f, 17.0f, CWidget::kClickLeft, 0.4f, 1},
        {"last arrow steps up", 0.5f, 90.0f, CWidget::kClickTouch, 0.6f, 1},
        {"last arrow stops at Max", 0.95f, 83.0f, CWidget::kClickLeft, 1.0f, 1},
        {"track end gives Max", 0.3f, 17.0f + 8.5f + travel, CWidget::kClickLeft, 1.0f, 1},
        {"beyond the track end gives Max", 0.3f, 82.0f, CWidget::kClickLeft, 1.0f, 1},
        {"track start gives Min", 0.3f, 25.5f, CWidget::kClickLeft, 0.0f, 1},
        {"before the track start gives Min", 0.3f, 18.0f, CWidget::kClickLeft, 0.0f, 1},
        {"middle of the track", 0.0f, 25.5f + 0.5f * travel, CWidget::kClickLeft, 0.5f, 1},
        {"right clicks do not scroll", 0.5f, 5.0f, CWidget::kClickRight, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing the field directly bypasses SetValue, so the start value itself raises no event.
        bar->m_Value = c.start;
        // Drops the events of the previous case; without this the counts would add up over the
        // loop.
        recorder->hooks.clear();
        Click(c.along, c.kind);
        EXPECT_FLOAT_EQ(bar->GetValue(), c.value);
        EXPECT_EQ(Changes(), c.events);
    }

    // The arrow zones grow by the active area offset along the axis.
    bar->m_ActiveAreaOffset = vec2{0.0f, 4.0f};
    bar->m_Value = 0.5f;
    // With an offset of 4 the first arrow reaches to 21, so 20 is a step down. Without it the
    // press would fall on the track before 25.5 and give 0.
    Click(20.0f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.4f);
}

TEST_F(ScrollBarTest, ThumbDragStartsOnTheThumbGrownByTheActiveArea)
{
    // The offset widens the thumb at both ends, edges included: 3 makes it 14 to 37, so presses at
    // 14 and 37 both grab it, although 14 lies over the first arrow. With 5 it ends at 39, and 40
    // misses.
    struct Case {
        float offset;
        float press;
        bool drags;
    };
    // The thumb covers 17 .. 34 at Value 0.
    for (const Case& c : std::vector<Case>{{3.0f, 37.0f, true},
                                           {0.0f, 37.0f, false},
                                           {3.0f, 14.0f, true},
                                           {0.0f, 20.0f, true},
                                           {5.0f, 40.0f, false}}) {
        SCOPED_TRACE(c.press);
        bar->m_ActiveAreaOffset = vec2{0.0f, c.offset};
        SDragGestureEventInfo info;
        info.position = vec2{8.0f, c.press};
        bar->HandleDragStart(&info);
        EXPECT_EQ(bar->IsThumbDragged(), c.drags);
        // Cancelling clears the drag before the next case, and is also accepted when no drag was
        // started.
        bar->HandleDragCancel(&info);
        EXPECT_FALSE(bar->IsThumbDragged());
    }

    bar->m_ActiveAreaOffset = vec2{};
    SDragGestureEventInfo info;
    info.position = vec2{8.0f, 25.0f};
    bar->HandleDragStart(&info);
    ASSERT_TRUE(bar->IsThumbDragged());
    // Only the coordinate along the bar counts, so an x far outside it does not disturb the drag.
    // The thumb's middle goes to the pointer: (37.75 - 25.5) / 49 = 0.25. The small distance
    // between the press at 25 and the middle at 25.5 is not carried along.
    info.position = vec2{200.0f, 25.5f + 0.25f * 49.0f};
    bar->HandleDragUpdate(&info);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.25f);
    // The bar itself stays where it is.
    EXPECT_EQ(bar->GetPosition(), vec2{});
    bar->HandleDragEnd(&info);
    EXPECT_FALSE(bar->IsThumbDragged());

    // A drag that did not start on the thumb changes nothing.
    info.position = vec2{8.0f, 80.0f};
    // At 0.25 the thumb covers 29.25 to 46.25, so 80 misses it. Were a drag running, the move to
    // 30 would change the value to about 0.09.
    bar->HandleDragStart(&info);
    info.position = vec2{8.0f, 30.0f};
    bar->HandleDragUpdate(&info);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.25f);
}

TEST_F(ScrollBarTest, BottomArrowIsMirroredInTheLastArrowLength)
{
    // Mirrored, the arrow maps y to 100 - y and leaves x alone, so it still fills 83 to 100 but
    // with its first edge at the end of the bar. Unmirrored, y becomes 83 + y.
    const matrix4& flipped = bar->GetPart(CScrollBar::PART_BOTTOM_ARROW)->GetMatrix();
    EXPECT_EQ(TransformPoint(flipped, vec2{0.0f, 0.0f}).y, 100.0f);
    EXPECT_EQ(TransformPoint(flipped, vec2{0.0f, 17.0f}).y, 83.0f);
    EXPECT_EQ(TransformPoint(flipped, vec2{5.0f, 0.0f}).x, 5.0f);

    bar->FindProperty("Flip Bottom Arrow", "")->SetBool(false);
    // Runs the layout before the matrix is read again.
    bar->Update(0.0f);
    const matrix4& plain = bar->GetPart(CScrollBar::PART_BOTTOM_ARROW_OVER)->GetMatrix();
    EXPECT_EQ(TransformPoint(plain, vec2{0.0f, 0.0f}).y, 83.0f);
    EXPECT_EQ(TransformPoint(plain, vec2{0.0f, 17.0f}).y, 100.0f);
}

TEST_F(ScrollBarTest, SliderDrawsBelowOrAboveTheForeground)
{
    for (bool over : {false, true}) {
        SCOPED_TRACE(over);
        bar->m_SliderOverForeground = over;
        // The field was written directly, so the test asks for the new order itself.
        bar->RefreshDrawOrder(true);
        const uint32_t slider = bar->GetPart(CScrollBar::PART_SLIDER)->GetOrder();
        const uint32_t foreground = bar->GetPart(CScrollBar::PART_FOREGROUND)->GetOrder();
        EXPECT_EQ(slider > foreground, over);
        // The background takes the bar's own order and the other parts checked here lie above it.
        // The over image of the last arrow must stay below both slider and foreground, whichever
        // of those two is on top.
        EXPECT_EQ(bar->GetPart(CScrollBar::PART_BACKGROUND)->GetOrder(), bar->GetDrawOrder());
        EXPECT_GT(bar->GetPart(CScrollBar::PART_BAR)->GetOrder(), bar->GetDrawOrder());
        EXPECT_LT(bar->GetPart(CScrollBar::PART_BOTTOM_ARROW_OVER)->GetOrder(), std::min(slider, foreground));
    }
}

TEST_F(ScrollBarTest, OverImagesFollowTheHoveredArrow)
{
    bar->FindProperty("Top Arrow Over Source", "")->SetString("a.png");
    const auto& topOver = bar->GetPart(CScrollBar::PART_TOP_ARROW_OVER);
    const auto& bottomOver = bar->GetPart(CScrollBar::PART_BOTTOM_ARROW_OVER);
    EXPECT_EQ(topOver->GetTextureName(), "a.png");

    // The far corner of the arrow: its edges count as part of it on both axes.
    const vec2 onTop{17.0f, 17.0f};
    bar->HandleMouseMoveOver(&onTop);
    EXPECT_TRUE(bar->IsTopArrowHovered());
    EXPECT_TRUE(topOver->IsVisible());
    // Hovered, but without an over source the bottom image stays hidden.
    const vec2 onBottom{0.0f, 90.0f};
    // Moving straight from one arrow to the other must clear the first hover without a leave event
    // in between.
    bar->HandleMouseMoveOver(&onBottom);
    EXPECT_FALSE(bar->IsTopArrowHovered());
    EXPECT_TRUE(bar->IsBottomArrowHovered());
    EXPECT_FALSE(topOver->IsVisible());
    EXPECT_FALSE(bottomOver->IsVisible());

    bar->HandleMouseMoveOver(&onTop);
    // The point passed still lies on the arrow, yet leaving ends the hover regardless of it.
    bar->HandleMouseLeave(nullptr, &onTop);
    EXPECT_FALSE(bar->IsTopArrowHovered());
    EXPECT_FALSE(topOver->IsVisible());

    // A hidden bar shows nothing, hovered or not.
    bar->HandleMouseMoveOver(&onTop);
    bar->Hide();
    // Passes the hidden state on to the drawables, overriding the hover set just before.
    bar->UpdateGfxVisibility();
    EXPECT_FALSE(topOver->IsVisible());
    EXPECT_FALSE(bar->GetPart(CScrollBar::PART_SLIDER)->IsVisible());

    // The blend mode of the over images follows its field.
    bar->FindProperty("Arrow Over Alpha Blend Mode", "")->SetInt(2);
    EXPECT_EQ(topOver->GetBlendMode(), 2);
    EXPECT_EQ(bottomOver->GetBlendMode(), 2);
    EXPECT_EQ(bar->GetPart(CScrollBar::PART_SLIDER)->GetBlendMode(), 1);
}

TEST_F(ScrollBarTest, SourcesRetextureAndShowTheDecoration)
{
    // A new source takes effect as the property is set; no Update runs before the checks.
    bar->FindProperty("Bar Source", "")->SetString("b.png");
    EXPECT_EQ(bar->GetPart(CScrollBar::PART_BAR)->GetTextureName(), "b.png");
    EXPECT_TRUE(bar->GetPart(CScrollBar::PART_BAR)->IsVisible());
    bar->FindProperty("Background Source", "")->SetString("a.png");
    EXPECT_EQ(bar->GetPart(CScrollBar::PART_BACKGROUND)->GetTextureName(), "a.png");
    bar->FindProperty("Foreground Source", "")->SetString("a.png");
    EXPECT_TRUE(bar->GetPart(CScrollBar::PART_FOREGROUND)->IsVisible());
    bar->FindProperty("Foreground Source", "")->SetString("");
    EXPECT_FALSE(bar->GetPart(CScrollBar::PART_FOREGROUND)->IsVisible());
}

TEST_F(ScrollBarTest, MapRoundTripKeepsTheFieldsAndRemakesTheDrawables)
{
    // Range, value and step all differ from those of a new bar, so a field lost on the way would
    // show up as its default.
    bar->SetRange(-2.0f, 8.0f);
    bar->SetValue(3.0f);
    bar->SetStep(0.5f);
    bar->FindProperty("Slider Source", "")->SetString("b.png");
    bar->FindProperty("Horizontal Scrollbar", "")->SetBool(true);
    bar->FindProperty("Sound on drag end", "")->SetString("click");

    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CScrollBar>(copy->FindObjectByPath("bar"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetMinValue(), -2.0f);
    EXPECT_EQ(loaded->GetMaxValue(), 8.0f);
    EXPECT_EQ(loaded->GetValue(), 3.0f);
    EXPECT_EQ(loaded->GetStep(), 0.5f);
    EXPECT_TRUE(loaded->IsHorizontal());
    EXPECT_EQ(loaded->m_SoundOnDragEnd, "click");
    // Turning the bar horizontal does not swap its sides: the width is still 17 after loading.
    EXPECT_EQ(loaded->GetWidth(), 17.0f);
    ASSERT_NE(loaded->GetPart(CScrollBar::PART_SLIDER), nullptr);
    // The drawable is textured from the loaded source, not from the default slider image.
    EXPECT_EQ(loaded->GetPart(CScrollBar::PART_SLIDER)->GetTextureName(), "b.png");
    EXPECT_FALSE(loaded->GetPart(CScrollBar::PART_FOREGROUND)->IsVisible());
}
