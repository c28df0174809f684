// Widescreen scenes: the alternative limits fitted to the screen, the choice between the two records, the
// background drawable and its switching; fixed-size scenes.
#include "scene_test_fixture.h"

#include "core/device_type_info.h"
#include "gfx/gfx_image_2d.h"
#include "reflection/property.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// Checks how a widescreen scene derives its alternative limits from the primary ones, and which of
// the two records it then uses. ComputeAlternativeLimits cuts the primary rectangle to 4:3,
// PostLoad does the same and resets the view, and the device or the editor decides which record
// GetOwnZoomLimits returns. The background tests drive one drawable through property writes,
// direct field writes and swaps. A property write takes effect at once, while a direct field write
// needs ApplyBackground, SwapBackground or SetCurrentBackground afterwards.
class WideSceneTest : public SceneFixture {
protected:
    std::shared_ptr<CWideScene2D> MakeWide(const std::string& name = "wide")
    {
        return MakeScene<CWideScene2D>(name, nullptr, "CWideScene2D");
    }
    static void ExpectRect(const SZoomLimits& l, float left, float top, float right, float bottom)
    {
        EXPECT_FLOAT_EQ(l.topLeft.x, left);
        EXPECT_FLOAT_EQ(l.topLeft.y, top);
        EXPECT_FLOAT_EQ(l.bottomRight.x, right);
        EXPECT_FLOAT_EQ(l.bottomRight.y, bottom);
    }
    // Looks in the render list the graphics scene collects, so it proves that the drawable would
    // be drawn and not just that the scene holds a pointer to it. Items are cast to IGfxObject
    // first so that both sides compare as the same interface. The scene's graphics scene must be a
    // CGfxScene2D, as the cast result is used unchecked.
    bool InScene(const std::shared_ptr<CBaseScene2D>& scene, const std::shared_ptr<IGfxObject>& drawable)
    {
        auto gfx = std::dynamic_pointer_cast<CGfxScene2D>(scene->GetGfxScene());
        RenderList list;
        gfx->CollectDrawables(list);
        for (auto& item : list.items)
            if (std::dynamic_pointer_cast<IGfxObject>(item) == drawable)
                return true;
        return false;
    }
};

} // namespace

TEST_F(WideSceneTest, AlternativeLimitsAreCutToTheScreenAspect)
{
    auto scene = MakeWide();
    ASSERT_NE(scene, nullptr);
    ExpectRect(scene->GetPrimaryLimits(), 0, 0, 1024, 768);
    // The cut is centred and the result is in whole units. For 1366 by 768 the 4:3 width is 1024,
    // so (1366 - 1024) / 2 = 171 goes from each side; for 1000 by 768 the height drops to 750,
    // which takes 9 from top and bottom. The last case already has the right aspect and shows the
    // rounding alone: 10.4 becomes 10 and 1034.4 becomes 1034.
    const struct {
        SSceneRect primary;
        SSceneRect alternative;
    } cases[] = {
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}},         {{0, 0, 1366, 768}, {171, 0, 1195, 768}},
        {{0, 0, 2000, 768}, {488, 0, 1512, 768}},       {{0, 0, 1000, 768}, {0, 9, 1000, 759}},
        {{10.4f, 0, 1034.4f, 768}, {10, 0, 1034, 768}},
    };
    for (const auto& c : cases) {
        scene->GetPrimaryLimits().SetRect(c.primary);
        // The zoom factor has to travel with the rectangle, otherwise the two records would allow
        // different zooms.
        scene->GetPrimaryLimits().maxZoomFactor = 3.0f;
        scene->ComputeAlternativeLimits();
        const SZoomLimits& alt = scene->GetAlternativeLimits();
        ExpectRect(alt, c.alternative.left, c.alternative.top, c.alternative.right, c.alternative.bottom);
        EXPECT_FLOAT_EQ(alt.maxZoomFactor, 3.0f);
    }
    scene->ResetPrimaryLimits();
    ExpectRect(scene->GetPrimaryLimits(), 0, 0, 1024, 768);
}

TEST_F(WideSceneTest, DesktopGameUsesThePrimaryLimitsAndHandheldsTheAlternative)
{
    auto desktop = MakeWide("desktop");
    EXPECT_TRUE(desktop->IsUsingPrimaryLimits());
    // Addresses are compared because both records can hold equal values; only identity tells which
    // one is in use.
    EXPECT_EQ(&desktop->GetOwnZoomLimits(), &desktop->GetPrimaryLimits());

    // The device is installed before the second scene is made, so the scene sees it from its
    // creation on.
    SetEngineDevice(CreateDeviceTypeInfo(2, "ipad", "iPad", {}, PLATFORM_IOS));
    auto handheld = MakeWide("handheld");
    EXPECT_FALSE(handheld->IsUsingPrimaryLimits());
    EXPECT_EQ(&handheld->GetOwnZoomLimits(), &handheld->GetAlternativeLimits());

    // In the editor the authored limits are always used.
    h->Shutdown();
    // The iPad device is still installed here, so the editor hierarchy alone accounts for the
    // return to the primary limits.
    h = CHierarchy::Create(true);
    h->GetRoot();
    auto edited = MakeWide("edited");
    EXPECT_TRUE(edited->IsUsingPrimaryLimits());
}

TEST_F(WideSceneTest, PostLoadFitsTheLimitsAndUnzooms)
{
    auto scene = MakeWide();
    scene->GetPrimaryLimits().SetRect({0, 0, 1366, 768});
    scene->SetUsePrimaryLimits(false);
    // A view off the start position makes the reset in PostLoad visible; the expected offset 171
    // is the left edge of the fitted limits.
    scene->SetOffset({40, 40});
    scene->PostLoad();
    ExpectRect(scene->GetAlternativeLimits(), 171, 0, 1195, 768);
    ExpectVec(scene->GetOffset(), 171, 0);
    ExpectVec(scene->GetSize(), 1024, 768);
}

TEST_F(WideSceneTest, CurrentBackgroundIsClampedWhenSetAsAProperty)
{
    auto scene = MakeWide();
    auto property = scene->FindProperty("Current Background", "");
    ASSERT_NE(property, nullptr);
    // The index selects one of two backgrounds, so it is held to 0 or 1. The expected values
    // alternate, so a write that was ignored would leave the previous value and fail.
    const std::pair<int, int> cases[] = {{5, 1}, {-3, 0}, {1, 1}, {0, 0}};
    for (auto [given, stored] : cases) {
        property->SetInt(given);
        EXPECT_EQ(scene->m_currentBackground, stored) << given;
    }
}

TEST_F(WideSceneTest, BackgroundFollowsTheChosenTexture)
{
    auto scene = MakeWide();
    // Setting the property is enough to create the drawable; no ApplyBackground call follows.
    scene->FindProperty("Background Texture", "")->SetString("room.png");
    std::shared_ptr<IGfxWideImage2D> background = scene->GetBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetTextureName(), "room.png");
    EXPECT_FLOAT_EQ(background->GetWidth(), 1024.0f);
    EXPECT_FLOAT_EQ(background->GetHeight(), 768.0f);
    EXPECT_EQ(background->GetOrder(), 0u);
    EXPECT_EQ(background->GetOwner(), scene);
    background->Load();
    EXPECT_TRUE(InScene(scene, background));

    scene->m_alternativeBackground = "night.png";
    scene->SwapBackground();
    EXPECT_EQ(scene->m_currentBackground, 1);
    // The swap keeps the same drawable and changes only its texture, so pointers taken earlier
    // stay valid across it.
    EXPECT_EQ(scene->GetBackground(), background);
    EXPECT_EQ(background->GetTextureName(), "night.png");
    scene->SwapBackground();
    EXPECT_EQ(scene->m_currentBackground, 0);
    EXPECT_EQ(background->GetTextureName(), "room.png");

    // An empty alternative removes the drawable.
    scene->FindProperty("Alternative Background", "")->SetString("");
    // Selecting the empty name leaves no drawable at all, and going back to index 0 has to bring
    // one back from the still stored "room.png".
    scene->SetCurrentBackground(1);
    EXPECT_EQ(scene->GetBackground(), nullptr);
    scene->SetCurrentBackground(0);
    EXPECT_NE(scene->GetBackground(), nullptr);
}

TEST_F(WideSceneTest, BackgroundIsDrawnThroughTheView)
{
    auto scene = MakeWide();
    scene->m_backgroundTexture = "room.png";
    // The field was written directly, past the property, so the drawable has to be brought up to
    // date by hand.
    scene->ApplyBackground();
    auto background = std::dynamic_pointer_cast<CGfxObject>(scene->GetBackground());
    ASSERT_NE(background, nullptr);
    scene->SetOffset({100, 0});
    scene->SetSize({512, 384});
    // A view 512 wide fills 1024, a scale of 2, and the offset of 100 is scaled with it: -100 * 2
    // = -200. Translation sits in row 3 of the matrix.
    const matrix4 world = background->GetWorldMatrix();
    EXPECT_FLOAT_EQ(world(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(world(3, 0), -200.0f);
    // Detaching drops it.
    scene->DetachAll();
    EXPECT_EQ(scene->GetBackground(), nullptr);
}

TEST_F(WideSceneTest, WideSceneBindsItsFields)
{
    auto scene = MakeWide();
    const char* names[] = {"Max zoom",           "Max zoom factor",    "Allow user dragging",
                           "Allow user zooming", "Background Texture", "Alternative Background",
                           "Current Background"};
    for (const char* name : names)
        EXPECT_NE(scene->FindProperty(name, ""), nullptr) << name;
    // The rectangle of a wide scene is not offered as a property, unlike that of a non-wide scene.
    EXPECT_EQ(scene->FindProperty("Top left", ""), nullptr);
    auto texture = scene->FindProperty("Background Texture", "");
    EXPECT_EQ(texture->GetDescription(), "A filename of the texture to use as the scene's background.");
    scene->FindProperty("Max zoom", "")->SetInt(1);
    scene->FindProperty("Max zoom factor", "")->SetFloat(2.5f);
    // The primary record is in use here and yields the factor, while the next check finds the
    // switch in the alternative record too: one property write reaches both.
    EXPECT_FLOAT_EQ(scene->GetMaxZoom(), 2.5f);
    EXPECT_EQ(scene->GetAlternativeLimits().maxZoom, 1);
}

TEST_F(WideSceneTest, NonWideSceneIsAlwaysFourByThree)
{
    auto scene = MakeScene("fixed");
    ExpectVec(scene->GetNativeResolution(), 1024, 768);
    ExpectVec(scene->GetReferenceSize(), 1024, 768);
    EXPECT_TRUE(scene->IsDeformationAllowed());
    // The property writes the same flag that IsDeformationAllowed reads, so the change shows
    // without a reload.
    scene->FindProperty("Allow deformation", "")->SetBool(false);
    EXPECT_FALSE(scene->IsDeformationAllowed());
}
