
// Scroll area: offsets and clamping, the fling physics and snapping, touch scrolling through the global
// gesture hooks, the wheel, the scroll bar link both ways, auto-scroll with its pause, the indicator,
// listening and a map round trip.
#include "panel_test_support.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "reflection/property.h"
#include "support/tick_clock.h"
#include "widgets/scroll_area.h"
#include "widgets/scroll_bar.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

class ScrollAreaTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        area = Make<CScrollArea>("CScrollArea", "area");
        ASSERT_NE(area, nullptr);
        area->SetWidth(200.0f);
        area->SetHeight(400.0f);
        content = Make<CWidget>("CWidget", "content");
        ASSERT_NE(content, nullptr);
        content->SetWidth(200.0f);
        content->SetHeight(1000.0f);
        area->m_Anchor = content;
    }

    // Runs frames until the animation ends (at most 10 s of them).
    void RunAnimation(float dt = 0.01f)
    {
        for (int i = 0; i < 1000 && area->IsAnimating(); ++i)
            area->Update(dt);
    }
    std::shared_ptr<CScrollBar> LinkBar()
    {
        auto bar = Make<CScrollBar>("CScrollBar", "bar");
        area->m_Scrollbar = bar;
        area->PostLoad();
        return bar;
    }
    static SGestureEventRecord Touch(float y, int id = GESTURE_SIMPLE_TOUCH)
    {
        SGestureEventRecord record;
        record.id = id;
        record.x = 50.0f;
        record.y = y;
        return record;
    }
    // Five milliseconds on the engine's clock, which the test drives.
    static void Pause() { ScopedTickClock::Advance(5); }

    ScopedTickClock ticks;
    std::shared_ptr<CScrollArea> area;
    std::shared_ptr<CWidget> content;
};

} // namespace

TEST_F(ScrollAreaTest, ClassRegistersItsFieldsAndFunction)
{
    auto cls = FindClassByName("CScrollArea");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CWidget"));
    for (const char* name : {"Auto Scroll", "Auto Scroll Loop", "Auto Scroll Speed",
                             "Auto Scroll Restore Time", "Snap Mode", "Snap Top Offset", "Snap Bottom Offset",
                             "Snap Sections", "Anchor to move", "Scrollbar panel", "Scrollbar"})
        EXPECT_NE(cls->FindFieldByName(name, ""), nullptr) << name;
    EXPECT_NE(cls->FindFunction("ScrollBarChangedValue"), nullptr);
    EXPECT_FALSE(area->IsAutoScroll());
    EXPECT_TRUE(area->IsAutoScrollLoop());
    EXPECT_EQ(area->m_AutoScrollSpeed, 50.0f);
    EXPECT_EQ(area->m_AutoScrollRestoreTime, 3.0f);
}

TEST_F(ScrollAreaTest, OffsetsAreClampedToTheOverflow)
{
    EXPECT_EQ(area->GetOverflow(), 600.0f);
    EXPECT_TRUE(area->SetScrollOffset(300.0f, false, true));
    EXPECT_EQ(area->GetScrollOffset(), 300.0f);
    EXPECT_EQ(content->GetPosition(), (vec2{0.0f, -300.0f}));
    EXPECT_FALSE(area->SetScrollOffset(700.0f, false, true));
    EXPECT_EQ(area->GetScrollOffset(), 600.0f);
    EXPECT_FALSE(area->SetScrollOffset(-5.0f, false, true));
    EXPECT_EQ(area->GetScrollOffset(), 0.0f);
    EXPECT_TRUE(area->SetScrollOffset(10.6f, true, true));
    EXPECT_EQ(area->GetScrollOffset(), 11.0f);

    // The anchor keeps its x and may sit anywhere; an area placed elsewhere measures in its own space.
    content->SetPosition(vec2{30.0f, 0.0f});
    area->SetPosition(vec2{0.0f, 100.0f});
    EXPECT_TRUE(area->SetScrollOffset(50.0f, false, false));
    EXPECT_EQ(content->GetPosition(), (vec2{30.0f, 50.0f}));
    EXPECT_EQ(area->GetScrollOffset(), 50.0f);

    // Content that fits, or no anchor: nothing scrolls.
    content->SetHeight(300.0f);
    const vec2 before = content->GetPosition();
    EXPECT_FALSE(area->SetScrollOffset(20.0f, false, true));
    EXPECT_EQ(content->GetPosition(), before);
    EXPECT_EQ(area->GetScrollOffset(), 0.0f);
    area->m_Anchor = std::shared_ptr<CWidget>();
    EXPECT_FALSE(area->SetScrollOffset(20.0f, false, true));
    EXPECT_EQ(area->GetScrollOffset(), 0.0f);
}

TEST_F(ScrollAreaTest, FlingDeceleratesAndIsCapped)
{
    area->StartScrollAnimation(0.0f, 2000.0f);
    EXPECT_FLOAT_EQ(area->GetAnimationDuration(), 0.95f);
    EXPECT_FLOAT_EQ(area->GetAnimationTarget(), 451.25f);
    area->Update(0.95f * 0.25f);
    // Eased by the square root of the progress: half way after a quarter of the time.
    EXPECT_NEAR(area->GetScrollOffset(), 451.25f * 0.5f, 0.01f);
    RunAnimation();
    EXPECT_NEAR(area->GetScrollOffset(), 451.25f, 0.01f);

    // A fling that runs into the end stops there.
    area->StartScrollAnimation(500.0f, 950.0f);
    area->Update(0.5f);
    EXPECT_FALSE(area->IsAnimating());
    EXPECT_EQ(area->GetScrollOffset(), 600.0f);

    area->ScrollWithVelocity(-475.0f);
    EXPECT_FLOAT_EQ(area->GetAnimationTarget(), 600.0f - 112.8125f);
}

TEST_F(ScrollAreaTest, SnapModeSnapsToTheNearerSectionPoint)
{
    content->SetHeight(1600.0f);
    area->m_SnapMode = true;
    area->m_SnapSections = 4;
    struct Case {
        float from;
        float target;
        float duration;
    };
    for (const Case& c : std::vector<Case>{{500.0f, 400.0f, 0.75f},
                                           {700.0f, 800.0f, 0.75f},
                                           {600.0f, 400.0f, 0.5f},
                                           {1300.0f, 1200.0f, 0.75f},
                                           {1500.0f, 1600.0f, 0.75f},
                                           {100.0f, 0.0f, 0.75f}}) {
        SCOPED_TRACE(c.from);
        area->StartScrollAnimation(c.from, 0.0f);
        EXPECT_FLOAT_EQ(area->GetAnimationTarget(), c.target);
        EXPECT_FLOAT_EQ(area->GetAnimationDuration(), c.duration);
    }
    // 1600 lies beyond the overflow: the move there is clamped to 1200.
    area->StartScrollAnimation(1500.0f, 0.0f);
    RunAnimation();
    EXPECT_EQ(area->GetScrollOffset(), 1200.0f);

    // A top offset is one more point; the sections then divide the rest.
    area->m_SnapTopOffset = 400;
    area->m_SnapSections = 2;
    area->StartScrollAnimation(900.0f, 0.0f);
    EXPECT_FLOAT_EQ(area->GetAnimationTarget(), 1000.0f);
}

TEST_F(ScrollAreaTest, TouchScrollsFollowsAndFlings)
{
    // Only simple touches inside the area that takes input start a touch scroll.
    auto other = Touch(200.0f, GESTURE_DRAG);
    area->OnGlobalGestureBegin(&other);
    EXPECT_FALSE(area->IsTouchScrolling());
    auto outside = Touch(450.0f);
    area->OnGlobalGestureBegin(&outside);
    EXPECT_FALSE(area->IsTouchScrolling());
    area->SetNoInput(true);
    auto inside = Touch(200.0f);
    area->OnGlobalGestureBegin(&inside);
    EXPECT_FALSE(area->IsTouchScrolling());
    area->SetNoInput(false);

    // A slow release leaves the content where the finger left it.
    area->OnGlobalGestureBegin(&inside);
    ASSERT_TRUE(area->IsTouchScrolling());
    Pause();
    auto moved = Touch(150.0f);
    area->OnGlobalGestureUpdate(&moved);
    EXPECT_EQ(area->GetScrollOffset(), 50.0f);
    Pause();
    area->OnGlobalGestureUpdate(&moved);
    area->OnGlobalGestureEnd(&moved);
    EXPECT_FALSE(area->IsTouchScrolling());
    EXPECT_TRUE(area->IsAnimating());
    EXPECT_EQ(area->GetAnimationTarget(), 50.0f);
    RunAnimation();
    EXPECT_EQ(area->GetScrollOffset(), 50.0f);

    // A fast upward release flings the content on at the top speed.
    area->OnGlobalGestureBegin(&inside);
    Pause();
    auto fast = Touch(100.0f);
    area->OnGlobalGestureUpdate(&fast);
    EXPECT_EQ(area->GetScrollOffset(), 150.0f);
    area->OnGlobalGestureEnd(&fast);
    EXPECT_FLOAT_EQ(area->GetAnimationTarget(), 150.0f + 451.25f);

    // A new touch stops the fling where it is; a cancel settles from there.
    area->Update(0.1f);
    const float at = area->GetScrollOffset();
    area->OnGlobalGestureBegin(&inside);
    EXPECT_FALSE(area->IsAnimating());
    auto cancel = Touch(0.0f);
    area->OnGlobalGestureCancel(&cancel);
    EXPECT_FALSE(area->IsTouchScrolling());
    EXPECT_EQ(area->GetAnimationTarget(), at);

    // In Snap Mode a slow release snaps.
    content->SetHeight(1600.0f);
    area->m_SnapMode = true;
    area->m_SnapSections = 4;
    area->SetScrollOffset(0.0f, false, false);
    area->BeginTouchScroll(vec2{50.0f, 300.0f});
    Pause();
    area->DragTouchScroll(vec2{50.0f, 0.0f});
    Pause();
    area->DragTouchScroll(vec2{50.0f, 0.0f});
    area->EndTouchScroll(vec2{50.0f, 0.0f});
    EXPECT_EQ(area->GetAnimationTarget(), 400.0f);
}

TEST_F(ScrollAreaTest, WheelMovesAtOnceAndCancelsTheAnimation)
{
    area->SetScrollOffset(100.0f, false, true);
    area->StartScrollAnimation(100.0f, 900.0f);
    area->OnGlobalMouseWheel(30.0f);
    EXPECT_FALSE(area->IsAnimating());
    EXPECT_EQ(area->GetScrollOffset(), 70.0f);
    area->OnGlobalMouseWheel(-1000.0f);
    EXPECT_EQ(area->GetScrollOffset(), 600.0f);
}

TEST_F(ScrollAreaTest, ScrollBarDrivesAndFollowsTheContent)
{
    auto bar = LinkBar();
    area->Update(0.0f);

    // Moving the content sets the bar without the bar flinging the content back.
    area->SetScrollOffset(300.0f, false, true);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    EXPECT_FALSE(area->IsAnimating());

    // An arrow click flings 112.8 units towards the bar's value, not by the bar's step.
    const vec2 lastArrow{8.0f, 95.0f};
    bar->HandleMouseClick(CWidget::kClickLeft, &lastArrow);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.6f);
    ASSERT_TRUE(area->IsAnimating());
    EXPECT_FLOAT_EQ(area->GetAnimationTarget(), 300.0f + 112.8125f);
    const vec2 firstArrow{8.0f, 5.0f};
    area->SetScrollOffset(400.0f, false, false);
    bar->HandleMouseClick(CWidget::kClickLeft, &firstArrow);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(area->GetAnimationTarget(), 400.0f - 112.8125f);
    RunAnimation();

    // Dragging the thumb moves the content exactly; the release settles (snaps in Snap Mode).
    content->SetHeight(1600.0f);
    area->m_SnapMode = true;
    area->m_SnapSections = 4;
    area->SetScrollOffset(0.0f, false, true);
    bar->Update(0.0f);
    SDragGestureEventInfo info;
    info.position = vec2{8.0f, 20.0f};
    bar->HandleDragStart(&info);
    ASSERT_TRUE(bar->IsThumbDragged());
    info.position = vec2{8.0f, 25.5f + 49.0f * 0.375f};
    bar->HandleDragUpdate(&info);
    EXPECT_EQ(area->GetScrollOffset(), 450.0f);
    EXPECT_FALSE(area->IsAnimating());
    area->Update(0.01f);
    EXPECT_FALSE(area->IsAnimating());
    bar->HandleDragEnd(&info);
    area->Update(0.0f);
    ASSERT_TRUE(area->IsAnimating());
    EXPECT_EQ(area->GetAnimationTarget(), 400.0f);
    RunAnimation();
    EXPECT_EQ(area->GetScrollOffset(), 400.0f);
}

TEST_F(ScrollAreaTest, AutoScrollLoopsAndPausesAfterATouch)
{
    area->ResetScroll();
    area->FindProperty("Auto Scroll", "")->SetBool(true);
    area->Update(1.0f);
    EXPECT_FLOAT_EQ(area->GetScrollOffset(), 50.0f);
    area->SetScrollOffset(590.0f, false, false);
    area->Update(0.5f);
    EXPECT_EQ(area->GetScrollOffset(), 0.0f);

    // Without the loop it stays at the end.
    area->FindProperty("Auto Scroll Loop", "")->SetBool(false);
    area->SetScrollOffset(590.0f, false, false);
    area->Update(0.5f);
    EXPECT_EQ(area->GetScrollOffset(), 600.0f);
    area->FindProperty("Auto Scroll Loop", "")->SetBool(true);

    // A touch pauses it for the restore time after the release.
    area->SetScrollOffset(100.0f, false, false);
    area->BeginTouchScroll(vec2{50.0f, 200.0f});
    area->Update(1.0f);
    EXPECT_EQ(area->GetScrollOffset(), 100.0f);
    area->EndTouchScroll(vec2{50.0f, 200.0f});
    area->Update(0.0f);
    EXPECT_FALSE(area->IsAnimating());
    EXPECT_EQ(area->GetRestoreTimer(), 3.0f);
    for (int i = 0; i < 3; ++i)
        area->Update(1.0f);
    EXPECT_EQ(area->GetScrollOffset(), 100.0f);
    area->Update(1.0f);
    EXPECT_FLOAT_EQ(area->GetScrollOffset(), 150.0f);
}

TEST_F(ScrollAreaTest, IndicatorFadesInOnMovementAndOutAfterRest)
{
    auto panel = Make<CWidget>("CWidget", "indicator");
    panel->SetWidth(10.0f);
    panel->SetHeight(40.0f);
    area->m_ScrollbarPanel = panel;
    area->ResetScroll();
    EXPECT_FALSE(panel->IsVisible());

    area->SetScrollOffset(300.0f, false, true);
    EXPECT_TRUE(area->IsIndicatorShown());
    EXPECT_TRUE(panel->IsFading());
    EXPECT_EQ(panel->GetPosition(), (vec2{190.0f, 180.0f}));
    area->Update(0.3f);
    EXPECT_TRUE(area->IsIndicatorShown());
    area->Update(0.3f);
    EXPECT_FALSE(area->IsIndicatorShown());
    EXPECT_TRUE(panel->IsFading());

    // A panel as tall as the area is not placed, and the bar is then not synchronised either.
    auto bar = LinkBar();
    panel->SetHeight(400.0f);
    area->SetScrollOffset(600.0f, false, true);
    EXPECT_EQ(bar->GetValue(), 0.0f);
    EXPECT_EQ(panel->GetPosition().y, 0.0f);
}

TEST_F(ScrollAreaTest, ListeningFollowsVisibilityAndActivation)
{
    area->RequestListening(true);
    EXPECT_TRUE(area->IsListeningWanted());
    EXPECT_FALSE(area->IsRegistered());
    area->Update(0.0f);
    EXPECT_TRUE(area->IsRegistered());
    area->Hide();
    EXPECT_FALSE(area->IsListeningWanted());
    EXPECT_FALSE(area->IsRegistered());
    area->MakeVisible();
    area->Update(0.0f);
    EXPECT_TRUE(area->IsRegistered());

    // Activation resets the scroll; deactivation stops listening.
    area->SetScrollOffset(200.0f, false, false);
    area->Enter();
    EXPECT_EQ(area->GetScrollOffset(), 0.0f);
    area->Leave();
    EXPECT_FALSE(area->IsRegistered());
}

TEST_F(ScrollAreaTest, EditorModeNeverScrollsNorRegisters)
{
    auto editor = CHierarchy::Create(true);
    others.push_back(editor);
    editor->CreateGraphics();
    auto edited = CastByClassDescriptor<CScrollArea>(
        editor->CreateObjectByClassName("area", "CScrollArea", editor->GetRoot()));
    ASSERT_NE(edited, nullptr);
    edited->RequestListening(false);
    edited->Update(0.1f);
    EXPECT_FALSE(edited->IsRegistered());
    auto record = Touch(100.0f);
    edited->OnGlobalGestureBegin(&record);
    EXPECT_FALSE(edited->IsTouchScrolling());
}

TEST_F(ScrollAreaTest, MapRoundTripResolvesTheLinksAndResets)
{
    auto bar = Make<CScrollBar>("CScrollBar", "bar");
    area->m_Scrollbar = bar;
    area->m_SnapSections = 3;
    area->FindProperty("Auto Scroll", "")->SetBool(true);
    area->SetScrollOffset(250.0f, false, false);

    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CScrollArea>(copy->FindObjectByPath("area"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsAutoScroll());
    EXPECT_TRUE(loaded->IsAutoScrollLoop());
    EXPECT_EQ(loaded->m_SnapSections, 3u);
    auto loadedContent = CastByClassDescriptor<CHierarchyObject2D>(copy->FindObjectByPath("content"));
    auto loadedBar = CastByClassDescriptor<CScrollBar>(copy->FindObjectByPath("bar"));
    ASSERT_NE(loadedBar, nullptr);
    EXPECT_EQ(loaded->m_Anchor.Lock(), loadedContent);
    EXPECT_EQ(loaded->m_Scrollbar.Lock(), loadedBar);
    // Loading outside the editor resets the scroll, and the bar is connected.
    EXPECT_EQ(loaded->GetScrollOffset(), 0.0f);
    loadedBar->SetValue(1.0f);
    EXPECT_TRUE(loaded->IsAnimating());
    EXPECT_FLOAT_EQ(loaded->GetAnimationTarget(), 112.8125f);
}
