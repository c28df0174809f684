// User control of a scene's view: panning drags, pinches, edge scrolling while something is dragged near
// the border, drag blockers, and the conditions that refuse them.
#include "scene_test_fixture.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// Answers from a plain flag, so a test can switch the block on and off in the middle of a gesture.
// It starts out blocking.
class Blocker : public ISceneControlBlocker {
public:
    bool blocking = true;
    bool IsBlockingSceneControl() override { return blocking; }
};

class SceneGestureTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        scene = MakeScene("scene");
        scene->GetLimits().maxZoom = 1;
        // With the factor 4 a pinch can shrink the view to 1024/4 by 768/4 scene units, 256x192.
        scene->GetLimits().maxZoomFactor = 4.0f;
        widget = Make2D("widget", scene);
    }
    // The delta is in screen pixels. A pan divides it by the view's scale and moves the offset the
    // opposite way: at scale 2 a delta of -20 adds 10 to the offset.
    static SSceneGestureInfo Drag(vec2 delta, vec2 position = {512, 384}, vec2 offset = {})
    {
        SSceneGestureInfo g;
        g.gestureId = 1;
        g.position = position;
        g.offset = offset;
        g.delta = delta;
        return g;
    }
    // In these tests the update with step 3 makes the scene report a drag, step 4 moves it, and
    // steps 5 and 6 go with the end and the cancel.
    static SSceneGestureInfo Grab(int step, vec2 position, vec2 offset = {})
    {
        SSceneGestureInfo g;
        g.gestureId = 2;
        g.grabStep = step;
        g.position = position;
        g.offset = offset;
        return g;
    }
    static SSceneGestureInfo Pinch(vec2 position, float scale)
    {
        SSceneGestureInfo g;
        g.gestureId = 3;
        g.position = position;
        g.scale = scale;
        return g;
    }
    // The view half the limits wide, at the given offset.
    void ZoomIn(vec2 offset = {256, 192}) { scene->AnimateView(offset, {512, 384}, 0.0f); }

    // Both pointers are held until the fixture is destroyed, which is after TearDown has shut the
    // hierarchy down.
    std::shared_ptr<CNonWideScene2D> scene;
    std::shared_ptr<CHierarchyObject2D> widget;
};

} // namespace

TEST_F(SceneGestureTest, UnzoomedSceneIsNotPanned)
{
    // The view already covers the full 1024x768, so no offset but zero would keep it inside the
    // limits.
    EXPECT_FALSE(scene->CanUserDrag());
    scene->OnInputGestureStart(nullptr, Drag({}));
    EXPECT_FALSE(scene->IsDragging());
    scene->OnInputGestureUpdate(nullptr, Drag({-50, 0}));
    ExpectVec(scene->GetOffset(), 0, 0);
    // A grab dragged into the border band does not scroll either.
    scene->OnInputGestureUpdate(widget, Grab(3, {512, 10}));
    // At y = 10 the pointer is well inside the top scroll band, a tenth of the height or 76.8
    // pixels. In a zoomed view this point would start a scroll.
    scene->OnInputGestureUpdate(widget, Grab(4, {512, 10}));
    EXPECT_EQ(scene->GetEdgeScrollDirection(), 0);
}

TEST_F(SceneGestureTest, DragOnTheScenePansWithTheFingerUpToTheLimits)
{
    // The scale is 1024/512 = 2, so 10 pixels are 5 units: 20 - 5 = 15. The next 100 pixels would
    // lead to 15 - 50 = -35 and stop at 0. The -2000 on y would lead to 1100 and stops at 768 -
    // 384 = 384, where the bottom of the view meets the limits.
    ZoomIn({20, 100});
    ASSERT_TRUE(scene->CanUserDrag());
    scene->OnInputGestureStart(nullptr, Drag({}));
    EXPECT_TRUE(scene->IsDragging());
    scene->OnInputGestureUpdate(nullptr, Drag({10, 0}));
    ExpectVec(scene->GetOffset(), 15, 100);
    ExpectVec(scene->GetSize(), 512, 384);
    scene->OnInputGestureUpdate(nullptr, Drag({100, 0}));
    ExpectVec(scene->GetOffset(), 0, 100);
    scene->OnInputGestureUpdate(nullptr, Drag({0, -2000}));
    ExpectVec(scene->GetOffset(), 0, 384);
    scene->OnInputGestureEnd(nullptr, Drag({}));
    EXPECT_FALSE(scene->IsDragging());
    // The x offset has room to grow from 0 to 5 here, so its staying at 0 is due to the ended drag
    // and not to a limit.
    scene->OnInputGestureUpdate(nullptr, Drag({-10, 0}));
    ExpectVec(scene->GetOffset(), 0, 384);
}

TEST_F(SceneGestureTest, PinchZoomsAroundItsStartUpToTheMaximum)
{
    scene->OnInputGestureStart(nullptr, Pinch({512, 384}, 1.0f));
    ASSERT_TRUE(scene->IsPinching());
    // Scale 2 halves the size, and the scene point under the centre stays in place: 512 - 512/2 =
    // 256 and 384 - 384/2 = 192.
    scene->OnInputGestureUpdate(nullptr, Pinch({512, 384}, 2.0f));
    ExpectVec(scene->GetSize(), 512, 384);
    ExpectVec(scene->GetOffset(), 256, 192);
    // The zoom is cut to maxZoomFactor, so the size stops at 1024/4 by 768/4.
    scene->OnInputGestureUpdate(nullptr, Pinch({512, 384}, 10.0f));
    ExpectVec(scene->GetSize(), 256, 192);
    scene->OnInputGestureUpdate(nullptr, Pinch({512, 384}, 0.25f));
    ExpectVec(scene->GetSize(), 1024, 768);
    scene->OnInputGestureEnd(nullptr, Pinch({}, 1.0f));
    EXPECT_FALSE(scene->IsPinching());
}

TEST_F(SceneGestureTest, PinchKeepsTheScenePointUnderTheFingers)
{
    // The point is off centre, but the zoomed view still fits the limits: at 1.5 the size is about
    // 682.7x512 and the offset about (66.7, 200). Closer to a border, clamping could shift the
    // view and the point would slip from under the fingers.
    const vec2 fingers{200, 600};
    const vec2 under = scene->ScreenToScene(fingers);
    scene->OnInputGestureStart(nullptr, Pinch(fingers, 1.0f));
    scene->OnInputGestureUpdate(nullptr, Pinch(fingers, 1.5f));
    ExpectVec(scene->SceneToScreen(under), fingers.x, fingers.y);
}

TEST_F(SceneGestureTest, RefusedPinchesAreIgnoredForTheirWholeDuration)
{
    // A pinch that starts on the widget is not taken by the scene, and the later update must not
    // start it either.
    scene->OnInputGestureStart(widget, Pinch({512, 384}, 1.0f));
    EXPECT_FALSE(scene->IsPinching());
    scene->OnInputGestureUpdate(widget, Pinch({512, 384}, 2.0f));
    ExpectVec(scene->GetSize(), 1024, 768);

    scene->GetLimits().maxZoomFactor = 1.0f;
    EXPECT_FALSE(scene->CanUserZoom());
    scene->OnInputGestureStart(nullptr, Pinch({512, 384}, 1.0f));
    EXPECT_FALSE(scene->IsPinching());

    // The factor is restored first, so that the refusal can come only from allowUserZooming.
    scene->GetLimits().maxZoomFactor = 4.0f;
    scene->GetLimits().allowUserZooming = false;
    EXPECT_FALSE(scene->CanUserZoom());
}

TEST_F(SceneGestureTest, GrabNearTheTopBorderScrollsTheViewUp)
{
    ZoomIn();
    scene->OnInputGestureUpdate(widget, Grab(3, {512, 400}));
    ASSERT_TRUE(scene->IsDragging());
    // The speed grows from 0 at the inner edge of the band to 1 at the screen border: 1 - 0.05/0.1
    // = 0.5.
    scene->OnInputGestureUpdate(widget, Grab(4, {512, 0.05f * 768}));
    EXPECT_EQ(scene->GetEdgeScrollDirection(), CBaseScene2D::EDGE_UP);
    EXPECT_NEAR(scene->GetEdgeScrollSpeed(), 0.5f, 1e-4f);
    // Half speed for one second moves the view 150 units, from 192 to 42. The same step again
    // would pass the edge, so it is cut at 0.
    scene->Update(1.0f);
    ExpectVec(scene->GetOffset(), 256, 42);
    // Until the limits' top edge.
    scene->Update(1.0f);
    ExpectVec(scene->GetOffset(), 256, 0);
    // Back inside the inner area the scroll stops.
    scene->OnInputGestureUpdate(widget, Grab(4, {512, 400}));
    EXPECT_EQ(scene->GetEdgeScrollDirection(), 0);
    scene->OnInputGestureEnd(widget, Grab(5, {512, 400}));
    EXPECT_FALSE(scene->IsDragging());
}

TEST_F(SceneGestureTest, EdgeScrollBandsByDirection)
{
    ZoomIn();
    // The bands are a tenth of the screen on each side. At x = 0.025 of the width the speed is 1 -
    // 0.025/0.1 = 0.75. The corner lies in two bands and gets a single direction.
    const struct {
        vec2 point;
        int direction;
        float speed;
    } cases[] = {
        {{512, 0}, CBaseScene2D::EDGE_UP, 1.0f},
        {{512, 768}, CBaseScene2D::EDGE_DOWN, 1.0f},
        {{512, 0.95f * 768}, CBaseScene2D::EDGE_DOWN, 0.5f},
        {{0.025f * 1024, 384}, CBaseScene2D::EDGE_LEFT, 0.75f},
        {{1024, 384}, CBaseScene2D::EDGE_RIGHT, 1.0f},
        {{512, 384}, CBaseScene2D::EDGE_NONE, 0.0f},
        // The top test comes first.
        {{0, 0}, CBaseScene2D::EDGE_UP, 1.0f},
    };
    // The cases share the scene's state, so the EDGE_NONE case, coming after a scroll to the
    // right, also shows that an inner point clears direction and speed.
    for (const auto& c : cases) {
        scene->UpdateEdgeScroll(c.point);
        EXPECT_EQ(scene->GetEdgeScrollDirection(), c.direction) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(scene->GetEdgeScrollSpeed(), c.speed, 1e-4f);
    }
    // A dragged widget whose origin lies in the band scrolls even with the pointer inside.
    scene->UpdateDrag(widget, {900, 384}, {100, 0}, {});
    EXPECT_EQ(scene->GetEdgeScrollDirection(), CBaseScene2D::EDGE_RIGHT);
    scene->StepEdgeScroll(0.5f);
    EXPECT_GT(scene->GetOffset().x, 256.0f);
}

TEST_F(SceneGestureTest, TimedZoomRefusesNewDragsButNotRunningOnes)
{
    ZoomIn();
    scene->OnInputGestureStart(nullptr, Drag({}));
    ASSERT_TRUE(scene->IsDragging());
    scene->AnimateView({0, 0}, {512, 384}, 1.0f);
    EXPECT_FALSE(scene->CanUserDrag());
    EXPECT_FALSE(scene->CanUserZoom());
    // The running drag still pans by 20/2 = 10 units. No Update has run since AnimateView, so the
    // timed change itself has not moved the offset.
    scene->OnInputGestureUpdate(nullptr, Drag({-20, 0}));
    ExpectVec(scene->GetOffset(), 266, 192);
    scene->OnInputGestureEnd(nullptr, Drag({}));

    scene->AnimateView({100, 0}, {512, 384}, 1.0f);
    scene->OnInputGestureStart(nullptr, Drag({}));
    EXPECT_FALSE(scene->IsDragging());
}

TEST_F(SceneGestureTest, BlockedZoomRefusesDragsPinchesAndEdgeScrolling)
{
    ZoomIn();
    scene->UpdateEdgeScroll({512, 0});
    scene->SetZoomBlocked(true);
    EXPECT_FALSE(scene->CanUserDrag());
    EXPECT_FALSE(scene->CanUserZoom());
    // The scroll direction set before the block is kept but has no effect. Once unblocked, the
    // next Update scrolls without a new UpdateEdgeScroll call.
    scene->Update(1.0f);
    ExpectVec(scene->GetOffset(), 256, 192);
    scene->OnInputGestureStart(nullptr, Pinch({512, 384}, 1.0f));
    EXPECT_FALSE(scene->IsPinching());
    scene->SetZoomBlocked(false);
    scene->Update(1.0f);
    ExpectVec(scene->GetOffset(), 256, 0);
}

TEST_F(SceneGestureTest, ActiveDragBlockerStopsScenePanning)
{
    ZoomIn();
    auto blocker = std::make_shared<Blocker>();
    scene->AddDragBlocker(blocker);
    // Adding the same blocker twice must not need two removals: the single RemoveDragBlocker below
    // ends its effect although it is blocking again.
    scene->AddDragBlocker(blocker);
    scene->OnInputGestureStart(nullptr, Drag({}));
    scene->OnInputGestureUpdate(nullptr, Drag({-20, 0}));
    ExpectVec(scene->GetOffset(), 256, 192);
    // The blocker is asked on each update, not just at the start, so the drag begun under the
    // block pans as soon as the flag drops. The blocked 20 pixels are not made up for: the offset
    // goes from 256 to 266.
    blocker->blocking = false;
    scene->OnInputGestureUpdate(nullptr, Drag({-20, 0}));
    ExpectVec(scene->GetOffset(), 266, 192);
    blocker->blocking = true;
    scene->RemoveDragBlocker(blocker);
    scene->OnInputGestureUpdate(nullptr, Drag({-20, 0}));
    ExpectVec(scene->GetOffset(), 276, 192);
    // A blocker that went away is skipped.
    auto gone = std::make_shared<Blocker>();
    scene->AddDragBlocker(gone);
    // This blocker still has its default of blocking, so if the scene kept it alive the offset
    // would stay at 276.
    gone.reset();
    scene->OnInputGestureUpdate(nullptr, Drag({-20, 0}));
    ExpectVec(scene->GetOffset(), 286, 192);
}

TEST_F(SceneGestureTest, CancelEndsLikeEnd)
{
    ZoomIn();
    scene->OnInputGestureStart(nullptr, Drag({}));
    // The edge scroll is set directly, because the cancel has to clear it along with the drag. The
    // second half repeats this for a grab on the widget.
    scene->UpdateEdgeScroll({0, 384});
    scene->OnInputGestureCancel(nullptr, Drag({}));
    EXPECT_FALSE(scene->IsDragging());
    EXPECT_EQ(scene->GetEdgeScrollDirection(), 0);
    scene->OnInputGestureUpdate(widget, Grab(3, {512, 384}));
    scene->UpdateEdgeScroll({0, 384});
    scene->OnInputGestureCancel(widget, Grab(6, {512, 384}));
    EXPECT_FALSE(scene->IsDragging());
    EXPECT_EQ(scene->GetEdgeScrollDirection(), 0);
}
