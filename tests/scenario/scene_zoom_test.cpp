// Scene view zoom: aspect fitting, the clamping of views to the zoom limits, timed view changes and their
// easing, the zoom operations, external zooming rectangles, and the wide and non-wide scene limits.
#include "scene_test_fixture.h"

#include "core/device_type_info.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "reflection/property.h"
#include "scenario/scene_zoom_rectangle.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// Checks how a scene's view, kept as an offset and a size, is fitted, clamped and moved within its
// zoom limits. Zoom calls turn a point and a factor into a view rectangle, clamp it if asked, and
// apply it at once for a duration of zero or over later Update calls otherwise. The limits come
// from the scene itself or from an external zooming rectangle while one is set. PostLoad and Leave
// both return the view to the start position.
class SceneZoomTest : public SceneFixture {
protected:
    // A non-wide scene whose limits allow a zoom of maxZoom.
    std::shared_ptr<CNonWideScene2D> MakeZoomable(float maxZoom, const HierarchyObjectPtr& parent = nullptr)
    {
        auto scene = MakeScene("scene", parent);
        // The factor is set together with maxZoom = 1, which makes the limits supply the maximum
        // instead of the scene type.
        scene->GetLimits().maxZoom = 1;
        scene->GetLimits().maxZoomFactor = maxZoom;
        return scene;
    }
    // Compares edges rather than offset and size, so that expected views read like the limits they
    // are clamped to; the tolerance absorbs float error from the divisions by zoom and aspect.
    static void ExpectView(CBaseScene2D& scene, float left, float top, float right, float bottom)
    {
        const vec2 o = scene.GetOffset(), s = scene.GetSize();
        EXPECT_NEAR(o.x, left, 1e-3f);
        EXPECT_NEAR(o.y, top, 1e-3f);
        EXPECT_NEAR(o.x + s.x, right, 1e-3f);
        EXPECT_NEAR(o.y + s.y, bottom, 1e-3f);
    }
};

} // namespace

TEST(FitToAspect, ShrinksOrGrowsAboutTheCentre)
{
    // Shrinking cuts the side that is too long, expanding grows the one that is too short. For
    // 1000 by 768 at 4:3, shrinking gives a height of 750 and so 9 off top and bottom, while
    // expanding gives a width of 1024 and so 12 more on each side. The 1030 wide case has an
    // aspect of about 1.341 against 1.333, inside the tolerance.
    const struct {
        SSceneRect in;
        float aspect;
        int mode;
        SSceneRect out;
    } cases[] = {
        {{0, 0, 1000, 768}, 4.0f / 3.0f, FIT_SHRINK, {0, 9, 1000, 759}},
        {{0, 0, 1000, 768}, 4.0f / 3.0f, FIT_EXPAND, {-12, 0, 1012, 768}},
        {{0, 0, 2048, 768}, 4.0f / 3.0f, FIT_SHRINK, {512, 0, 1536, 768}},
        {{0, 0, 768, 1024}, 1.0f, FIT_EXPAND, {-128, 0, 896, 1024}},
        // Within 0.01 of the aspect nothing changes.
        {{0, 0, 1030, 768}, 4.0f / 3.0f, FIT_SHRINK, {0, 0, 1030, 768}},
        {{0, 0, 1024, 768}, 4.0f / 3.0f, FIT_EXPAND, {0, 0, 1024, 768}},
    };
    for (const auto& c : cases) {
        SSceneRect r = c.in;
        FitToAspect(r, c.aspect, c.mode);
        EXPECT_NEAR(r.left, c.out.left, 1e-3f);
        EXPECT_NEAR(r.top, c.out.top, 1e-3f);
        EXPECT_NEAR(r.right, c.out.right, 1e-3f);
        EXPECT_NEAR(r.bottom, c.out.bottom, 1e-3f);
    }
}

TEST_F(SceneZoomTest, ZoomToPointIsClampedToTheLimits)
{
    // A maximum of 2 makes 512 by 384 the smallest clamped view. Zoom 4 asks for 256 by 192 and is
    // raised to that size; zoom 2 about (0, 0) asks for -256 to 256 across and is moved to 0 to
    // 512 without changing size.
    auto scene = MakeZoomable(2.0f);
    const struct {
        vec2 centre;
        vec2 zoom;
        bool clamp;
        float left, top, right, bottom;
    } cases[] = {
        // Raised to the smallest view around the centre.
        {{512, 384}, {4, 4}, true, 256, 192, 768, 576},
        // Shifted back inside the limits.
        {{0, 0}, {2, 2}, true, 0, 0, 512, 384},
        {{1024, 768}, {2, 2}, true, 512, 384, 1024, 768},
        // Less than the whole limits becomes the whole limits.
        {{512, 384}, {0.5f, 0.5f}, true, 0, 0, 1024, 768},
        // Unclamped, the view is what was asked.
        {{0, 0}, {4, 4}, false, -128, -96, 128, 96},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(scene->ZoomToPoint(c.centre, 0.0f, c.zoom, c.clamp));
        ExpectView(*scene, c.left, c.top, c.right, c.bottom);
    }
    // The view takes the smallest size, 512 by 384, about the point: 300 - 256 = 44 and 300 - 192
    // = 108. It lies inside the limits, so nothing is shifted.
    scene->ZoomToPointMax({300, 300}, 0.0f);
    ExpectView(*scene, 44, 108, 556, 492);
    scene->ZoomToPointUniform({512, 384}, 0.0f, 1.5f, true);
    EXPECT_NEAR(scene->GetSize().x, 1024.0f / 1.5f, 1e-3f);
}

TEST_F(SceneZoomTest, UnzoomKeepsTheScreenAspectWithoutDeformation)
{
    auto scene = MakeZoomable(1.0f);
    SZoomLimits& limits = scene->GetLimits();
    limits.topLeft = {0, 0};
    limits.bottomRight = {2048, 768};
    // The alignment places the view in the room left over: the 4:3 view is 1024 wide in limits of
    // 2048, so 0 puts it at 0 and 1 at 1024. There is no spare height, so the vertical value has
    // no effect.
    limits.startPositionAlign = {0, 0};
    limits.allowDeformation = false;
    EXPECT_FALSE(scene->IsDeformationAllowed());
    EXPECT_TRUE(scene->Unzoom(0.0f));
    ExpectView(*scene, 0, 0, 1024, 768);
    limits.startPositionAlign = {1, 0};
    scene->Unzoom(0.0f);
    ExpectView(*scene, 1024, 0, 2048, 768);
    // With deformation allowed the whole limits are shown.
    limits.allowDeformation = true;
    scene->Unzoom(0.0f);
    ExpectView(*scene, 0, 0, 2048, 768);
}

TEST_F(SceneZoomTest, ClampKeepsTheAspectOfTheRequestedView)
{
    auto scene = MakeZoomable(2.0f);
    // Too wide: cut to the limits' width, then cropped back to the asked aspect.
    SSceneRect r{-100, 0, 1948, 768};
    scene->ClampViewRect(r, {0.5f, 0.5f});
    // The cut to the limits leaves 1024 by 768; restoring the asked aspect of 2048 / 768 lowers
    // the height to 384, which is still the smallest height allowed at zoom 2.
    EXPECT_NEAR(r.Width() / r.Height(), 2048.0f / 768.0f, 1e-3f);
    EXPECT_NEAR(r.Width(), 1024.0f, 1e-3f);
    EXPECT_GE(r.left, 0.0f);
    EXPECT_LE(r.right, 1024.0f);
}

TEST_F(SceneZoomTest, TimedViewChangeEasesInAndOut)
{
    auto scene = MakeZoomable(2.0f);
    EXPECT_TRUE(scene->AnimateView({100, 0}, {512, 384}, 1.0f));
    EXPECT_TRUE(scene->IsViewAnimating());
    // Starting a timed change moves nothing; the first step comes with the next Update.
    ExpectVec(scene->GetOffset(), 0, 0);
    scene->Update(0.25f);
    // The easing is 3t^2 - 2t^3: at t = 0.25 it gives 0.1875 - 0.03125 = 0.15625 of the way to
    // 100. At t = 0.5 it gives one half, so the width is midway between 1024 and 512.
    EXPECT_NEAR(scene->GetOffset().x, 15.625f, 1e-3f);
    scene->Update(0.25f);
    EXPECT_NEAR(scene->GetOffset().x, 50.0f, 1e-3f);
    EXPECT_NEAR(scene->GetSize().x, 768.0f, 1e-3f);
    // The steps now add up to 1.25 s for a 1 s change, so the view must stop exactly on its target
    // and not run past it.
    scene->Update(0.75f);
    EXPECT_FALSE(scene->IsViewAnimating());
    ExpectVec(scene->GetOffset(), 100, 0);
    ExpectVec(scene->GetSize(), 512, 384);
    // The transform follows the view at the end of the update.
    EXPECT_FLOAT_EQ(scene->GetTransform()(0, 0), 2.0f);
}

TEST_F(SceneZoomTest, NewViewChangeReplacesARunningOne)
{
    auto scene = MakeZoomable(2.0f);
    scene->AnimateView({100, 0}, {1024, 768}, 1.0f);
    scene->Update(0.5f);
    // A new timed change starts from the view at that moment.
    scene->AnimateView({0, 0}, {1024, 768}, 1.0f);
    scene->Update(0.5f);
    // The first change had reached 50 when it was replaced, so half of the way back to 0 is 25.
    // Starting from the old target of 100 would give 50 here.
    EXPECT_NEAR(scene->GetOffset().x, 25.0f, 1e-3f);
    // An immediate change stops it.
    scene->AnimateView({10, 10}, {512, 384}, 0.0f);
    EXPECT_FALSE(scene->IsViewAnimating());
    // A further update would move the view if the replaced change were still running.
    scene->Update(0.5f);
    ExpectVec(scene->GetOffset(), 10, 10);
}

TEST_F(SceneZoomTest, ZoomAtPointKeepsTheAnchorOnScreen)
{
    auto scene = MakeZoomable(4.0f);
    const vec2 anchor{300, 200};
    const vec2 before = scene->SceneToScreen(anchor);
    // The view becomes (150, 100) with size 512 by 384, which keeps the anchor at the same share
    // of the width: 150 / 512 = 300 / 1024. It lies inside the limits, so clamping does not
    // disturb the anchor.
    scene->ZoomAtPoint(anchor, 0.0f, {2, 2}, true);
    ExpectVec(scene->GetSize(), 512, 384);
    const vec2 after = scene->SceneToScreen(anchor);
    ExpectVec(after, before.x, before.y);
    // Factors are absolute and do not multiply the current zoom: 3 gives a width of 1024 / 3, and
    // the later 0.5 asks for twice the limits although the scene is zoomed in at that point.
    scene->ZoomAtPoint(anchor, 0.0f, {3, 3}, true);
    ExpectVec(scene->SceneToScreen(anchor), before.x, before.y);
    // Zooming out past the limits returns to the whole limits.
    scene->ZoomAtPoint(anchor, 0.0f, {0.5f, 0.5f}, true);
    ExpectView(*scene, 0, 0, 1024, 768);
}

TEST_F(SceneZoomTest, MaximumZoomComesFromTheSceneTypeUnlessSetInTheLimits)
{
    auto scene = MakeScene("scene");
    scene->m_sceneType = 3;
    EXPECT_FLOAT_EQ(scene->GetMaxZoom(), 1.0f);
    auto device = CreateDeviceTypeInfo(1, "test", "Test", {}, PLATFORM_WINDOWS);
    device->SetSetting("MaxZoomFactor.SceneType(Minigame)", "3");
    // The scene already exists when the device changes, so the maximum must be looked up when
    // asked for, not kept from creation.
    SetEngineDevice(device);
    EXPECT_FLOAT_EQ(scene->GetMaxZoom(), 3.0f);
    scene->GetLimits().maxZoom = 1;
    // The value is lower than the device's 3, which shows that the limits replace the setting and
    // that the larger of the two is not simply taken.
    scene->GetLimits().maxZoomFactor = 1.5f;
    EXPECT_FLOAT_EQ(scene->GetMaxZoom(), 1.5f);
}

TEST_F(SceneZoomTest, ExternalZoomingRectangleSuppliesTheLimits)
{
    auto scene = MakeZoomable(4.0f);
    auto rectangle = CastByClassDescriptor<CZoomingRectangle>(
        h->CreateObjectByClassName("zoom", "CZoomingRectangle", scene));
    ASSERT_NE(rectangle, nullptr);
    EXPECT_FALSE(rectangle->GetLimits().allowDeformation);
    EXPECT_FALSE(rectangle->GetLimits().allowUserDragging);
    rectangle->SetPosition({100, 50});
    rectangle->SetWidth(400);
    rectangle->SetHeight(300);
    // The limits are the position plus the size: 100 + 400 = 500 and 50 + 300 = 350.
    rectangle->UpdateLimitsRect();
    ExpectVec(rectangle->GetLimits().topLeft, 100, 50);
    ExpectVec(rectangle->GetLimits().bottomRight, 500, 350);
    // A move is taken up when the object's transform is rebuilt.
    rectangle->SetPosition({120, 50});
    rectangle->Update(0.0f);
    ExpectVec(rectangle->GetLimits().topLeft, 120, 50);
    rectangle->SetPosition({100, 50});
    rectangle->Update(0.0f);

    rectangle->GetLimits().allowDeformation = true;
    scene->SetZoomingRectangle(reference_ptr<CZoomingRectangle>(rectangle), 0.0f);
    // The scene hands out the rectangle's own record, not a copy, so later changes to the
    // rectangle count for the scene as well.
    EXPECT_EQ(&scene->GetZoomLimits(), &rectangle->GetLimits());
    ExpectView(*scene, 100, 50, 500, 350);

    // The rectangle's own place is in scene units also when the scene is zoomed.
    scene->SetOffset({50, 0});
    scene->SetSize({512, 384});
    // Under this view the corner (100, 50) is drawn at (100, 100), so the y value would give away
    // limits taken from the drawn place.
    rectangle->UpdateLimitsRect();
    ExpectVec(rectangle->GetLimits().topLeft, 100, 50);

    // An empty reference gives the scene its own limits back, and the view follows them in the
    // same call.
    scene->SetZoomingRectangle(reference_ptr<CZoomingRectangle>(), 0.0f);
    EXPECT_EQ(&scene->GetZoomLimits(), &scene->GetOwnZoomLimits());
    ExpectView(*scene, 0, 0, 1024, 768);

    // A rectangle that goes away leaves the scene with its own limits.
    scene->m_externalZoomingRectangle = reference_ptr<CZoomingRectangle>(rectangle);
    h->DeleteObject(rectangle);
    // The test's own pointer has to go too, or it would keep the deleted object alive; the scene's
    // reference must not do so.
    rectangle.reset();
    EXPECT_EQ(&scene->GetZoomLimits(), &scene->GetOwnZoomLimits());
}

TEST_F(SceneZoomTest, ZoomingRectangleIsNeverRotated)
{
    auto scene = MakeZoomable(2.0f);
    auto rectangle = CastByClassDescriptor<CZoomingRectangle>(
        h->CreateObjectByClassName("zoom", "CZoomingRectangle", scene));
    auto rotation = rectangle->FindProperty("Rotation", "");
    ASSERT_NE(rotation, nullptr);
    // The property accepts the write but the rotation stays 0, so the limits can remain an upright
    // rectangle.
    rotation->SetFloat(0.5f);
    EXPECT_FLOAT_EQ(rectangle->GetRotation(), 0.0f);
    auto width = rectangle->FindProperty("Width", "");
    ASSERT_NE(width, nullptr);
    // Writing the width through the property refreshes the limits by itself, without a call to
    // UpdateLimitsRect.
    width->SetFloat(250.0f);
    EXPECT_NEAR(rectangle->GetLimits().Width(), 250.0f, 1e-3f);
}

TEST_F(SceneZoomTest, NonWideSceneLimitsAreItsFields)
{
    auto scene = MakeScene("scene");
    ExpectVec(scene->GetNativeResolution(), 1024, 768);
    auto topLeft = scene->FindProperty("Top left", "");
    auto bottomRight = scene->FindProperty("Bottom right", "");
    auto maxZoom = scene->FindProperty("Max zoom", "");
    auto factor = scene->FindProperty("Max zoom factor", "");
    ASSERT_NE(topLeft, nullptr);
    ASSERT_NE(bottomRight, nullptr);
    ASSERT_NE(maxZoom, nullptr);
    ASSERT_NE(factor, nullptr);
    EXPECT_EQ(topLeft->GetGroup(), "Visible rect");
    EXPECT_EQ(maxZoom->GetGroup(), "Zooming options");
    vec2 value;
    bottomRight->GetVec2(value);
    ExpectVec(value, 1024, 768);
    // The values are written through the properties and read back through GetZoomLimits, which
    // shows that both reach the same record.
    topLeft->SetVec2({100, 0});
    bottomRight->SetVec2({900, 600});
    maxZoom->SetInt(1);
    factor->SetFloat(2.0f);
    ExpectVec(scene->GetZoomLimits().topLeft, 100, 0);
    EXPECT_FLOAT_EQ(scene->GetMaxZoom(), 2.0f);
    scene->Unzoom(0.0f);
    // The limits are 800 by 600, already 4:3, so the whole of them is shown whether or not
    // deformation is allowed.
    ExpectView(*scene, 100, 0, 900, 600);
    // The alias of the old class name makes the same class.
    auto old = MakeScene("old", nullptr, "CScene2D");
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->IsClass(CNonWideScene2D::GetStaticClass()));
}

TEST_F(SceneZoomTest, LoadedSceneStartsUnzoomedAtItsStartPosition)
{
    auto scene = MakeZoomable(2.0f);
    scene->GetLimits().bottomRight = {2048, 768};
    scene->GetLimits().startPositionAlign = {0, 0.5f};
    scene->GetLimits().allowDeformation = false;
    scene->SetOffset({30, 30});
    scene->PostLoad();
    ExpectView(*scene, 0, 0, 1024, 768);
    // Leaving the location unzooms as well.
    scene->SetOffset({500, 0});
    // The view at 500 still lies inside the 2048 wide limits, so clamping alone would leave it
    // there; only the unzoom in Leave brings it back to 0.
    scene->Leave();
    ExpectView(*scene, 0, 0, 1024, 768);
}

TEST_F(SceneZoomTest, MapRoundTripKeepsTheLimitsAndStartsAtTheStartPosition)
{
    auto scene = MakeZoomable(2.0f);
    scene->GetLimits().SetRect({0, 0, 2048, 768});
    // This alignment must survive the round trip without moving the final view, since showing the
    // whole limits leaves no room to align in.
    scene->GetLimits().startPositionAlign = {1, 0.5f};
    scene->m_sceneType = 5;
    auto object = Make2D("object", scene);
    // The image gives the object something to draw, for the later check that the loaded object
    // joins the graphics scene of its loaded parent.
    object->CreateGfxImage();
    auto node = CreateXmlNode();
    h->SaveXml(node);
    std::vector<unsigned char> bytes;
    node->Save(std::make_shared<CMemoryStreamWriter>(bytes));
    // The original is cleared before loading, so the copy can depend on nothing but the saved
    // bytes.
    h->Clear();

    auto copy = CHierarchy::Create(false);
    copy->LoadXmlDocument(LoadXml(std::make_shared<CMemoryStreamReader>(bytes, "map.zullmap")), true);
    auto loaded = CastByClassDescriptor<CNonWideScene2D>(copy->FindObjectByPath("scene"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_sceneType, 5);
    EXPECT_FLOAT_EQ(loaded->GetLimits().bottomRight.x, 2048.0f);
    EXPECT_FLOAT_EQ(loaded->GetMaxZoom(), 2.0f);
    // Loading ends unzoomed: deformation is allowed, so the whole limits are shown.
    ExpectView(*loaded, 0, 0, 2048, 768);
    auto loadedObject = CastByClassDescriptor<CHierarchyObject2D>(copy->FindObjectByPath("scene.object"));
    ASSERT_NE(loadedObject, nullptr);
    EXPECT_EQ(loadedObject->GetGfxScene(), loaded->GetGfxScene());
    // This hierarchy is local to the test and is shut down here.
    copy->Shutdown();
}
