// Scroll image: the page and dot drawables, the cropped two-page layout, swipe releases and page
// animations with wrap-around, the automatic turn and its press pause, page dots and a map round trip.
#include "panel_test_support.h"

#include "gfx/gfx_image_2d.h"
#include "input/gesture_records.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/scroll_image.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// Each test starts with a carousel of three images in which the first and third share a file name.
// Page sizes below come from a widget 100 pixels wide and high, so one page of travel equals 100
// pixels of pointer movement.
class ScrollImageTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        files->Put("dot.png", MakeOpaquePng(10, 6));
        files->Put("used.png", MakeOpaquePng(10, 6));
        carousel = Make<CScrollImage>("CScrollImage", "carousel");
        ASSERT_NE(carousel, nullptr);
        SetImages({"a.png", "b.png", "a.png"});
    }

    void SetImages(const std::vector<std::string>& images)
    {
        // The list is written straight to the member, bypassing the property, so the change notice
        // for "Images" has to be sent by hand. The tests read the pages and dots right after it,
        // with no update in between.
        carousel->m_Images = images;
        carousel->NotifyPropertyChanged(CScrollImage::GetStaticClass()->FindFieldByName("Images", ""));
    }
    void EnableDots()
    {
        carousel->FindProperty("Used Dot Filename", "")->SetString("used.png");
        carousel->FindProperty("Unused Dot Filename", "")->SetString("dot.png");
    }
    // Swipes from the middle to the given position and releases with the horizontal velocity.
    void Swipe(float position, float velocity, bool cancel = false)
    {
        SDragGestureEventInfo info;
        info.position = vec2{50.0f, 50.0f};
        carousel->HandleDragStart(&info);
        // The content follows the pointer, so a higher page position means a pointer further left.
        // Going from 0 to 0.2 puts the pointer at 50 - 0.2 * 100 = 30. The position is read after
        // the drag start, which is where the swipe continues from.
        info.position = vec2{50.0f - (position - carousel->GetPagePosition()) * 100.0f, 50.0f};
        info.velocity = vec2{velocity, 0.0f};
        carousel->HandleDragUpdate(&info);
        // The cancel gets the same record, velocity included, so a case can show that a cancel
        // ignores a fast movement.
        if (cancel)
            carousel->HandleDragCancel(&info);
        else
            carousel->HandleDragEnd(&info);
    }
    void RunAnimation()
    {
        // The cap of 1000 steps, 10 seconds in all, turns an animation that never ends into a
        // failed check instead of a hang.
        for (int i = 0; i < 1000 && carousel->IsAnimating(); ++i)
            carousel->Update(0.01f);
    }
    std::vector<bool> PageVisibility() const
    {
        std::vector<bool> shown;
        for (const auto& page : carousel->GetPages())
            shown.push_back(page->IsVisible());
        return shown;
    }
    static SGestureEventRecord Press(int id = GESTURE_PRESS)
    {
        SGestureEventRecord record;
        record.id = id;
        return record;
    }

    std::shared_ptr<CScrollImage> carousel;
};

} // namespace

TEST_F(ScrollImageTest, ClassFieldsAndDrawablesPerImage)
{
    auto cls = FindClassByName("CScrollImage");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CWidget"));
    for (const char* name : {"Auto Scroll", "Auto Scroll Time", "Dots Position In Percent",
                             "Used Dot Filename", "Unused Dot Filename"})
        EXPECT_NE(cls->FindFieldByName(name, ""), nullptr) << name;
    auto images = cls->FindFieldByName("Images", "");
    ASSERT_NE(images, nullptr);
    EXPECT_NE(images->GetFlags() & FIELD_FILE_NAME, 0u);
    EXPECT_EQ(carousel->m_AutoScrollTime, 2.0f);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(carousel->m_DotsPositionInPercent, (vec2{50.0f, 85.0f}));
    std::set<int> gestures;
    carousel->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int>{GESTURE_TAP, GESTURE_DRAG, GESTURE_PRESS}));

    ASSERT_EQ(carousel->GetPages().size(), 3u);
    EXPECT_EQ(carousel->GetPages()[1]->GetTextureName(), "b.png");
    EXPECT_TRUE(carousel->GetDots().empty());
    EXPECT_EQ(PageVisibility(), (std::vector<bool>{true, false, false}));

    // One dot name is not enough; both make a centred row of dots at the percent position.
    carousel->FindProperty("Used Dot Filename", "")->SetString("used.png");
    EXPECT_TRUE(carousel->GetDots().empty());
    carousel->FindProperty("Unused Dot Filename", "")->SetString("dot.png");
    ASSERT_EQ(carousel->GetDots().size(), 3u);
    // Three dots of width 10 make a row of 30. Centred on 50 percent of the width it starts at 50
    // - 15 = 35, and each dot follows 10 further on.
    const float xs[3] = {35.0f, 45.0f, 55.0f};
    for (int i = 0; i < 3; ++i) {
        const auto& dot = carousel->GetDots()[size_t(i)];
        EXPECT_EQ(dot->GetMatrix()(3, 0), xs[i]) << i;
        EXPECT_EQ(dot->GetMatrix()(3, 1), 85.0f) << i;
        EXPECT_EQ(dot->GetWidth(), 10.0f);
        EXPECT_EQ(dot->GetHeight(), 6.0f);
        EXPECT_EQ(dot->GetBlendMode(), 1);
        // The position is still 0, so the first dot carries the used picture.
        EXPECT_EQ(dot->GetTextureName(), i == 0 ? "used.png" : "dot.png");
    }

    // Fewer images drop the surplus pages and dots; none shows nothing.
    SetImages({"b.png", "a.png"});
    ASSERT_EQ(carousel->GetPages().size(), 2u);
    EXPECT_EQ(carousel->GetPages()[0]->GetTextureName(), "b.png");
    EXPECT_EQ(carousel->GetDots().size(), 2u);
    SetImages({});
    EXPECT_TRUE(carousel->GetPages().empty());
    EXPECT_TRUE(carousel->GetDots().empty());
    // No check follows these two calls. They only have to return when there is no page to show and
    // no count to wrap by.
    carousel->SetPagePosition(1.5f);
    carousel->Update(0.1f);
}

TEST_F(ScrollImageTest, TwoPagesShareTheWidgetWhileBetweenPages)
{
    // At 2.25 the last page has a quarter of its width pushed out on the left, and page 0 follows
    // it because the list wraps.
    carousel->SetPagePosition(2.25f);
    EXPECT_EQ(PageVisibility(), (std::vector<bool>{true, false, true}));
    const auto& current = carousel->GetPages()[2];
    const auto& next = carousel->GetPages()[0];
    EXPECT_EQ(current->GetWidth(), 75.0f);
    EXPECT_EQ(current->GetHeight(), 100.0f);
    EXPECT_EQ(current->GetMatrix()(3, 0), 0.0f);
    // The next page is one pixel wider than its share of 25 and starts one pixel earlier. It still
    // ends at 74 + 26 = 100 but overlaps the current page, which ends at 75.
    EXPECT_EQ(next->GetWidth(), 26.0f);
    EXPECT_EQ(next->GetMatrix()(3, 0), 74.0f);

    // A position below zero wraps: -0.5 lies between the last and the first page.
    carousel->SetPagePosition(-0.5f);
    // With three pages -0.5 is the same place as 2.5, so the same two pages show as before, now
    // with half the width each.
    EXPECT_EQ(PageVisibility(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(carousel->GetPages()[2]->GetWidth(), 50.0f);

    // The visibility refresh keeps the current page and its neighbour only.
    carousel->SetPagePosition(1.0f);
    carousel->UpdateGfxVisibility();
    // On a whole position the neighbour has no share of the widget, so just one page is visible.
    EXPECT_EQ(PageVisibility(), (std::vector<bool>{false, true, false}));
    carousel->Hide();
    // Moving the position of a hidden widget must not bring its pages back, though 1.5 would show
    // two of them.
    carousel->SetPagePosition(1.5f);
    EXPECT_EQ(PageVisibility(), (std::vector<bool>{false, false, false}));
}

TEST_F(ScrollImageTest, SwipeReleasesAnimateToAWholePage)
{
    struct Case {
        const char* name;
        float start;
        float position;
        float velocity;
        bool cancel;
        // The target is not wrapped and may lie outside the list, such as -1 or 3. The field "end"
        // holds the same page after wrapping, 2 or 0.
        float target;
        // The time is half a second per page still to go: from 0.2 to 1 is 0.8 pages, hence 0.4
        // seconds.
        float duration;
        float end;
    };
    // Speeds of 401 and 500 turn the page in the direction of the movement, however short the way.
    // At 100 the nearest page wins, so 0.4 goes back to 0 even though the pointer was moving
    // towards the next page.
    const std::vector<Case> cases = {
        {"fast to the left", 0.0f, 0.2f, -500.0f, false, 1.0f, 0.4f, 1.0f},
        {"slow back", 0.0f, 0.4f, -100.0f, false, 0.0f, 0.2f, 0.0f},
        {"slow on", 0.0f, 0.6f, 100.0f, false, 1.0f, 0.2f, 1.0f},
        {"fast to the right from the first", 0.0f, -0.2f, 500.0f, false, -1.0f, 0.4f, 2.0f},
        {"fast to the left from the last", 2.0f, 2.3f, -401.0f, false, 3.0f, 0.35f, 0.0f},
        {"cancel goes to the nearest", 0.0f, 0.7f, -900.0f, true, 1.0f, 0.15f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        carousel->SetPagePosition(c.start);
        Swipe(c.position, c.velocity, c.cancel);
        EXPECT_FALSE(carousel->IsSwiping());
        ASSERT_TRUE(carousel->IsAnimating());
        // The release itself does not move the page, and a swipe is not wrapped: the case released
        // at -0.2 still reads -0.2 here.
        EXPECT_NEAR(carousel->GetPagePosition(), c.position, 1e-5f);
        EXPECT_FLOAT_EQ(carousel->GetAnimationTarget(), c.target);
        EXPECT_NEAR(carousel->GetAnimationDuration(), c.duration, 1e-5f);
        RunAnimation();
        // The comparison is exact, as the animation has to finish on the whole page itself and not
        // merely close to it.
        EXPECT_EQ(carousel->GetPagePosition(), c.end);
    }

    // Half way through the animation the eased position is half way.
    carousel->SetPagePosition(0.0f);
    carousel->AnimateToNextPage();
    // A whole page takes 0.5 seconds, so this is half the time. An easing that is symmetrical
    // passes through the middle there.
    carousel->Update(0.25f);
    EXPECT_FLOAT_EQ(carousel->GetPagePosition(), 0.5f);
    // A swipe stops the animation where it is and continues from there.
    SDragGestureEventInfo info;
    info.position = vec2{50.0f, 50.0f};
    carousel->HandleDragStart(&info);
    EXPECT_FALSE(carousel->IsAnimating());
    EXPECT_TRUE(carousel->IsSwiping());
    // Ten pixels to the left add 0.1 page to the 0.5 where the animation was stopped.
    info.position = vec2{40.0f, 50.0f};
    carousel->HandleDragUpdate(&info);
    EXPECT_FLOAT_EQ(carousel->GetPagePosition(), 0.6f);
}

TEST_F(ScrollImageTest, AutoScrollTurnsWrapsAndPausesWhilePressed)
{
    carousel->FindProperty("Auto Scroll", "")->SetBool(true);
    carousel->PostLoad();
    // The interval is the default of 2 seconds: 1.9 is just short of it, and the next 0.2 carries
    // it past.
    carousel->Update(1.9f);
    EXPECT_FALSE(carousel->IsAnimating());
    carousel->Update(0.2f);
    ASSERT_TRUE(carousel->IsAnimating());
    EXPECT_EQ(carousel->GetAnimationTarget(), 1.0f);
    RunAnimation();
    EXPECT_EQ(carousel->GetPagePosition(), 1.0f);

    // From the last image the turn wraps to the first.
    carousel->SetPagePosition(2.0f);
    // This is longer than a whole interval, so the turn is due whatever the countdown had left.
    carousel->Update(2.1f);
    RunAnimation();
    EXPECT_EQ(carousel->GetPagePosition(), 0.0f);

    // A press holds it; the release restarts the whole interval. Other gestures do not count.
    auto press = Press();
    carousel->HandleGestureStart(&press);
    EXPECT_TRUE(carousel->IsPressed());
    // Five intervals pass under the press without a turn.
    carousel->Update(10.0f);
    EXPECT_FALSE(carousel->IsAnimating());
    auto tap = Press(GESTURE_TAP);
    // The end of a tap must not release a press that is still held.
    carousel->HandleGestureEnd(&tap);
    EXPECT_TRUE(carousel->IsPressed());
    carousel->Update(1.0f);
    // A cancel counts as a release, just as a normal end would, and the countdown starts again
    // from the full 2 seconds.
    carousel->HandleGestureCancel(&press);
    EXPECT_FALSE(carousel->IsPressed());
    EXPECT_EQ(carousel->GetCountdown(), 2.0f);
    carousel->Update(1.9f);
    EXPECT_FALSE(carousel->IsAnimating());
    carousel->Update(0.2f);
    EXPECT_TRUE(carousel->IsAnimating());
}

TEST_F(ScrollImageTest, UsedDotMarksThePageThePositionRoundsTo)
{
    EnableDots();
    // Gives the index of the used dot, -1 if there is none and 99 if there are several. Comparing
    // the result with an index therefore also proves that just one dot is marked.
    auto used = [this] {
        int index = -1;
        for (size_t i = 0; i < carousel->GetDots().size(); ++i)
            if (carousel->GetDots()[i]->GetTextureName() == "used.png")
                index = index < 0 ? int(i) : 99;
        return index;
    };
    EXPECT_EQ(used(), 0);
    // Not during a swipe: only when the animation ends.
    SDragGestureEventInfo info;
    info.position = vec2{50.0f, 50.0f};
    carousel->HandleDragStart(&info);
    // The pointer moves 70 pixels left, which puts the page position at 0.7. That already rounds
    // to page 1, yet the dots must not change before the animation is over.
    info.position = vec2{-20.0f, 50.0f};
    carousel->HandleDragUpdate(&info);
    EXPECT_EQ(used(), 0);
    carousel->HandleDragEnd(&info);
    RunAnimation();
    EXPECT_EQ(used(), 1);
    carousel->SetPagePosition(1.6f);
    // The dots are refreshed by hand after the position is set directly; 1.6 rounds to 2.
    carousel->UpdateDots();
    EXPECT_EQ(used(), 2);
}

TEST_F(ScrollImageTest, MapRoundTripKeepsTheImageList)
{
    EnableDots();
    carousel->FindProperty("Auto Scroll", "")->SetBool(true);
    // The value differs from the default of 2, so a field lost on the way would show in the
    // countdown below.
    carousel->FindProperty("Auto Scroll Time", "")->SetFloat(4.0f);

    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CScrollImage>(copy->FindObjectByPath("carousel"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Images, (std::vector<std::string>{"a.png", "b.png", "a.png"}));
    EXPECT_TRUE(loaded->IsAutoScroll());
    // The countdown of the loaded widget starts from the loaded time, not from the default.
    EXPECT_EQ(loaded->GetCountdown(), 4.0f);
    ASSERT_EQ(loaded->GetPages().size(), 3u);
    EXPECT_EQ(loaded->GetPages()[1]->GetTextureName(), "b.png");
    // The pages and dots are built again from the loaded names, with the first dot marked as used.
    ASSERT_EQ(loaded->GetDots().size(), 3u);
    EXPECT_EQ(loaded->GetDots()[0]->GetTextureName(), "used.png");
}
