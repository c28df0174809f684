// 2D scenes: the view and its transform, 2D objects placed through it, the render targets and scene lists
// of a frame, nested scenes, the shared render texture, and the per-scene-type factors.
#include "scene_test_fixture.h"

#include "core/device_type_info.h"
#include "gfx/gfx_image_2d.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "scenario/render_window.h"

#include <cmath>

using namespace Tovik;
using namespace TovikTest;

namespace {

// Each call makes a separate device with the same id and names, so only the instance and its
// settings tell two of them apart.
std::shared_ptr<IDeviceTypeInfo> MakeDevice(int platform = PLATFORM_WINDOWS)
{
    return CreateDeviceTypeInfo(1, "test", "Test", {}, platform);
}

class SceneViewTest : public SceneFixture {};

} // namespace

TEST_F(SceneViewTest, FreshSceneShowsTheNativeResolutionOneToOne)
{
    auto scene = MakeScene("scene");
    ASSERT_NE(scene, nullptr);
    ExpectVec(scene->GetReferenceSize(), 1024, 768);
    ExpectVec(scene->GetOffset(), 0, 0);
    ExpectVec(scene->GetSize(), 1024, 768);
    ExpectVec(scene->GetScale(), 1, 1);
    // At scale 1 and offset 0 both mappings leave a point as it is, including the far corner of
    // the view.
    for (const vec2& p : {vec2{0, 0}, vec2{17.5f, 300}, vec2{1024, 768}}) {
        ExpectVec(scene->ScreenToScene(p), p.x, p.y);
        ExpectVec(scene->SceneToScreen(p), p.x, p.y);
    }
    EXPECT_TRUE(matrix4::Equals(scene->GetTransform(), matrix4{}));
}

TEST_F(SceneViewTest, ZoomedViewMapsPointsBothWays)
{
    auto scene = MakeScene("scene");
    // The view starts at (100, 50) and its scale is 1024/512 = 2. So (356, 242) lands at (256*2,
    // 192*2) = (512, 384), and the far screen corner maps back to (100 + 512, 50 + 384). A vector
    // is only scaled and ignores the offset.
    scene->SetOffset({100, 50});
    scene->SetSize({512, 384});
    ExpectVec(scene->SceneToScreen({100, 50}), 0, 0);
    ExpectVec(scene->SceneToScreen({356, 242}), 512, 384);
    ExpectVec(scene->ScreenToScene({1024, 768}), 612, 434);
    ExpectVec(scene->SceneVectorToScreen({10, 10}), 20, 20);
    ExpectVec(scene->GetScale(), 2, 2);
    // The matrix maps row vectors exactly as SceneToScreen does.
    const matrix4& m = scene->GetTransform();
    const vec2 p{356, 242};
    // The translation sits in row 3 and is the negated offset times the scale, (-200, -100): 356*2
    // - 200 = 512 and 242*2 - 100 = 384.
    ExpectVec({p.x * m(0, 0) + p.y * m(1, 0) + m(3, 0), p.x * m(0, 1) + p.y * m(1, 1) + m(3, 1)}, 512, 384);
    for (const vec2& q : {vec2{3, 4}, vec2{700, 10}})
        ExpectVec(scene->ScreenToScene(scene->SceneToScreen(q)), q.x, q.y);
    // Setting the scale changes the size instead of storing a second value: 1024/4 = 256 and 768/4
    // = 192.
    scene->SetScale({4, 4});
    ExpectVec(scene->GetSize(), 256, 192);
}

TEST_F(SceneViewTest, ObjectsBelowTheSceneFollowItsView)
{
    auto scene = MakeScene("scene");
    // The group is a plain object without a 2D placement, so the object has to find its scene
    // through a parent that is not a 2D object.
    auto group = h->CreateObjectByClassName("group", "CHierarchyObject", scene);
    auto object = Make2D("object", group);
    ASSERT_NE(object, nullptr);
    object->SetPosition({200, 100});
    ExpectVec(object->GetWorldPosition(), 200, 100);
    // The image is made before the view changes, so its matrix below is right only if the change
    // reaches drawables that already exist.
    auto image = object->CreateGfxImage();
    ASSERT_NE(image, nullptr);

    scene->SetOffset({100, 50});
    scene->SetSize({512, 384});
    // The cached world values below the scene were invalidated by the view change.
    ExpectVec(object->GetWorldPosition(), 200, 100);
    const matrix4 world = std::dynamic_pointer_cast<CGfxObject>(image)->GetWorldMatrix();
    EXPECT_FLOAT_EQ(world(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(world(3, 0), 200.0f);
    EXPECT_FLOAT_EQ(world(3, 1), 100.0f);
    // The object registered its drawable in the scene's graphics scene.
    EXPECT_EQ(object->GetGfxScene(), scene->GetGfxScene());
}

TEST_F(SceneViewTest, ObjectsMovedToAnotherSceneFollowThatView)
{
    auto near = MakeScene("near");
    auto far = MakeScene("far");
    far->SetOffset({100, 50});
    far->SetSize({512, 384});
    auto group = h->CreateObjectByClassName("group", "CHierarchyObject", near);
    auto object = Make2D("object", group);
    ASSERT_NE(object, nullptr);
    object->SetPosition({200, 100});
    // Reading the position here fills the cached world value, so the moves below have to
    // invalidate it.
    ExpectVec(object->GetWorldPosition(), 200, 100);

    // The group carries the object into the zoomed scene: its view places the object from then on.
    ASSERT_TRUE(h->MoveObject(group, far));
    ExpectVec(object->GetWorldPosition(), 200, 100);
    // The position alone cannot show the move, since (200, 100) maps to itself in the far view as
    // well. A point 10 units to the right does: (210 - 100)*2 = 220. With the offset back at 0 it
    // becomes 210*2 = 420, and y becomes 100*2 = 200.
    ExpectVec(object->LocalToWorld({10, 0}, true), 220, 100);
    far->SetOffset({0, 0});
    ExpectVec(object->LocalToWorld({10, 0}, true), 420, 200);
    // Under a 2D object the object follows that one, and out of every scene nothing else places it.
    auto holder = Make2D("holder", near);
    // The near scene still has its one-to-one view, so the holder's position is simply added: 200
    // + 7 and 100 + 8.
    holder->SetPosition({7, 8});
    ASSERT_TRUE(h->MoveObject(group, holder));
    ExpectVec(object->GetWorldPosition(), 207, 108);
    ASSERT_TRUE(h->MoveObject(group, h->GetRoot()));
    ExpectVec(object->GetWorldPosition(), 200, 100);
    ExpectVec(object->LocalToWorld({10, 0}, true), 210, 100);
}

TEST_F(SceneViewTest, SettingTheSameViewNotifiesNothing)
{
    auto scene = MakeScene("scene");
    auto object = Make2D("object", scene);
    object->SetPosition({10, 10});
    ExpectVec(object->GetWorldPosition(), 10, 10);
    // A change the object's caches are not told of shows whether the scene invalidated them.
    object->m_Position = {50, 50};
    scene->SetOffset({0, 0});
    scene->SetSize({1024, 768});
    ExpectVec(object->GetWorldPosition(), 10, 10);
    scene->SetOffset({5, 0});
    ExpectVec(object->GetWorldPosition(), 45, 50);
}

TEST_F(SceneViewTest, RenderTextureDownscaleIsClamped)
{
    auto scene = MakeScene("scene");
    // The stored value is kept within 1 to 16: -5 becomes 1 and 40 becomes 16. The setter also
    // requests a capture, even when the value had to be clamped.
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {16, 16}, {40, 16}};
    for (auto [given, stored] : cases) {
        scene->SetRenderTextureDownscale(given);
        EXPECT_EQ(scene->GetRenderTextureDownscale(), stored) << given;
        EXPECT_TRUE(scene->IsRenderTextureRequested());
    }
}

TEST_F(SceneViewTest, RenderTextureIsSizedByTheDownscale)
{
    const struct {
        int downscale;
        uint32_t width, height;
    } cases[] = {{1, 1024, 768}, {3, 341, 256}, {16, 64, 48}};
    for (const auto& c : cases) {
        // Without this reset the scene would render into the texture of the previous case and keep
        // its size.
        SharedSceneRenderTexture().reset();
        auto scene = MakeScene("scene");
        scene->m_renderTextureName = "capture";
        scene->SetRenderTextureDownscale(c.downscale);
        scene->PrepareRender();
        std::shared_ptr<IGfxRenderTexture> texture = SharedSceneRenderTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetWidth(), c.width);
        EXPECT_EQ(texture->GetHeight(), c.height);
        EXPECT_EQ(texture->GetName(), "capture");
        EXPECT_TRUE(texture->IsCreated());
        auto view = std::dynamic_pointer_cast<CGfxRenderTexture>(texture)->GetViewMatrix();
        // The view matrix shrinks x and y by the exact 1/downscale, so for 3 it is a true third
        // although the width was cut to 341. Depth keeps its scale.
        EXPECT_FLOAT_EQ(view(0, 0), 1.0f / float(c.downscale));
        EXPECT_FLOAT_EQ(view(1, 1), 1.0f / float(c.downscale));
        EXPECT_FLOAT_EQ(view(2, 2), 1.0f);
        // The texture is the first target of the frame, then the main window.
        const auto& requests = renderer->GetRenderRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].target, texture);
        EXPECT_TRUE(requests[1].target->IsMainWindow() || requests[1].target == renderer->GetMainWindow());
        // Render empties the request list and Clear removes this case's scene, so the next case
        // counts from zero.
        renderer->Render();
        h->Clear();
        h->GetRoot();
    }
}

TEST_F(SceneViewTest, OneRequestCapturesExactlyOneFrame)
{
    auto scene = MakeScene("scene");
    scene->m_renderTextureName = "capture";
    // Without a request nothing is made.
    scene->PrepareRender();
    EXPECT_EQ(SharedSceneRenderTexture(), nullptr);
    renderer->Render();

    scene->SetRenderTextureDownscale(2);
    scene->PrepareRender();
    std::shared_ptr<IGfxRenderTexture> texture = SharedSceneRenderTexture();
    ASSERT_NE(texture, nullptr);
    // PrepareRender uses up the request. On the next frame the texture still exists but is no
    // longer a target, and the scene goes to the main window only.
    EXPECT_FALSE(scene->IsRenderTextureRequested());
    EXPECT_EQ(CountRequests(scene->GetGfxScene(), texture), 1);
    renderer->Render();

    scene->PrepareRender();
    EXPECT_EQ(CountRequests(scene->GetGfxScene(), texture), 0);
    EXPECT_EQ(CountRequests(scene->GetGfxScene()), 1);
}

TEST_F(SceneViewTest, TheFirstSceneMakesTheSharedTextureAndAnyDetachDestroysIt)
{
    auto first = MakeScene("first");
    auto second = MakeScene("second");
    first->m_renderTextureName = "first";
    second->m_renderTextureName = "second";
    first->SetRenderTextureDownscale(1);
    first->PrepareRender();
    std::shared_ptr<IGfxRenderTexture> texture = SharedSceneRenderTexture();
    ASSERT_NE(texture, nullptr);
    renderer->Render();

    second->SetRenderTextureDownscale(4);
    // The texture exists already, so the second scene's name and downscale of 4 are ignored: it
    // stays 1024 wide and named "first". The second scene is still drawn into it.
    second->PrepareRender();
    EXPECT_EQ(SharedSceneRenderTexture(), texture);
    EXPECT_EQ(texture->GetName(), "first");
    EXPECT_EQ(texture->GetWidth(), 1024u);
    EXPECT_EQ(CountRequests(second->GetGfxScene(), texture), 1);
    renderer->Render();

    // No name: a scene still renders into a texture another scene made.
    auto third = MakeScene("third");
    third->SetRenderTextureDownscale(1);
    third->PrepareRender();
    EXPECT_EQ(CountRequests(third->GetGfxScene(), texture), 1);
    renderer->Render();

    // The deleted scene did not make the texture, yet its leaving destroys it. The local pointer
    // keeps the object itself alive, so that IsCreated can still be asked.
    h->DeleteObject(second);
    EXPECT_EQ(SharedSceneRenderTexture(), nullptr);
    EXPECT_FALSE(texture->IsCreated());
}

TEST_F(SceneViewTest, EditorModeMakesNoRenderTexture)
{
    // SetUp has already built a hierarchy outside editor mode, so it is replaced here. Name and
    // request are both given, which leaves editor mode as the only reason for the missing texture.
    h->Shutdown();
    h = CHierarchy::Create(true);
    h->GetRoot();
    auto scene = MakeScene("scene");
    scene->m_renderTextureName = "capture";
    scene->SetRenderTextureDownscale(1);
    scene->PrepareRender();
    EXPECT_EQ(SharedSceneRenderTexture(), nullptr);
}

TEST_F(SceneViewTest, HierarchyWithoutRenderWindowsRendersIntoTheMainTargetOncePerFrame)
{
    auto scene = MakeScene("scene");
    ASSERT_NE(scene->GetGfxScene(), nullptr);
    // The call goes to the root, so the request shows that preparing travels down to the scene.
    h->GetRoot()->PrepareRender();
    const auto& requests = renderer->GetRenderRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, renderer->GetMainWindow());
    ASSERT_EQ(requests[0].scenes.size(), 1u);
    EXPECT_EQ(requests[0].scenes[0], scene->GetGfxScene());
    // Render ends the frame and empties the list, which requests refers to, so its entries must be
    // read before this call.
    EXPECT_TRUE(renderer->Render());
    EXPECT_TRUE(renderer->GetRenderRequests().empty());
}

TEST_F(SceneViewTest, SceneRendersIntoEveryLiveRenderWindowOfItsHierarchy)
{
    auto scene = MakeScene("scene");
    auto a = std::make_shared<CRenderWindow>();
    auto b = std::make_shared<CRenderWindow>();
    ASSERT_TRUE(a->Init(0));
    ASSERT_TRUE(b->Init(0));
    auto gone = std::make_shared<CRenderWindow>();
    h->AddRenderWindow(a);
    h->AddRenderWindow(gone);
    h->AddRenderWindow(b);
    // The hierarchy does not keep its windows alive: the expired one still takes up a slot, so the
    // count stays 3 and index 1 gives null. An index past the end gives null too. The expired slot
    // gets no request, and neither does the main window once there are live ones.
    gone.reset();
    EXPECT_EQ(h->GetRenderWindowCount(), 3u);
    EXPECT_EQ(h->GetRenderWindow(1), nullptr);
    EXPECT_EQ(h->GetRenderWindow(7), nullptr);
    scene->PrepareRender();
    const auto& requests = renderer->GetRenderRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, a->GetGfxWindow());
    EXPECT_EQ(requests[1].target, b->GetGfxWindow());
}

TEST_F(SceneViewTest, NestedSceneIsDrawnThroughTheEnclosingOne)
{
    auto outer = MakeScene("outer");
    auto holder = Make2D("holder", outer);
    auto inner = MakeScene("inner", holder);
    // An object belongs to its nearest scene above: this one draws in the inner scene, while the
    // holder draws in the outer one.
    auto object = Make2D("object", inner);
    auto image = object->CreateGfxImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(object->GetGfxScene(), inner->GetGfxScene());
    EXPECT_EQ(holder->GetGfxScene(), outer->GetGfxScene());

    // Prepared on its own, a nested scene asks for nothing, because it is drawn as part of the
    // enclosing scene. Preparing from the root gives two requests, the outer scene before the
    // inner one.
    inner->PrepareRender();
    EXPECT_TRUE(renderer->GetRenderRequests().empty());
    renderer->Render();

    h->GetRoot()->PrepareRender();
    const auto& requests = renderer->GetRenderRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].scenes[0], outer->GetGfxScene());
    EXPECT_EQ(requests[1].scenes[0], inner->GetGfxScene());
    EXPECT_EQ(requests[1].target, renderer->GetMainWindow());
    renderer->Render();

    // Moved out of the enclosing scene, the inner scene's graphics scene leaves it.
    ASSERT_TRUE(h->Reparent(inner, h->GetRoot(), false));
    std::vector<std::shared_ptr<IGfxScene>> nested;
    outer->GetGfxScene()->CollectScenes(nested);
    EXPECT_TRUE(nested.empty());
}

TEST_F(SceneViewTest, NestedSceneCaptureRendersOnlyIntoTheTexture)
{
    auto outer = MakeScene("outer");
    auto inner = MakeScene("inner", outer);
    inner->m_renderTextureName = "capture";
    inner->SetRenderTextureDownscale(1);
    // The capture is the one case here where a nested scene makes a request itself. It does not
    // add the main window, which is left to the enclosing scene.
    inner->PrepareRender();
    const auto& requests = renderer->GetRenderRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, SharedSceneRenderTexture());
}

TEST_F(SceneViewTest, AtlasDownscaleFactorByPolicyAndDevice)
{
    auto scene = MakeScene("scene");
    scene->m_sceneType = 1;
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 1.0f);
    auto device = MakeDevice();
    SetEngineDevice(device);
    // No key yet: 1.0, not cached, so a key added later is found.
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 1.0f);
    // The key is built from the name of the scene type, here HO for the value 1.
    device->SetSetting("AtlasDownscaleFactor.SceneType(HO)", "0.75");
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 0.75f);
    // Cached for this device.
    device->SetSetting("AtlasDownscaleFactor.SceneType(HO)", "0.25");
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 0.75f);
    // Another device is asked again.
    auto other = MakeDevice();
    other->SetSetting("AtlasDownscaleFactor.SceneType(HO)", "0.5");
    // The new device has the same id and names as the first, so the cached value is tied to the
    // device instance.
    SetEngineDevice(other);
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 0.5f);
    // Policy 1 gives 1.0 whatever the device's setting says.
    scene->m_textureDownscalePolicy = 1;
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 1.0f);
    other->SetSetting("AtlasDownscaleFactor.SceneType(HO)", "3");
    // The setting now reads 3, but the factor under policy 2 stays at 0.5.
    scene->m_textureDownscalePolicy = 2;
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 0.5f);
}

TEST_F(SceneViewTest, MaxZoomFactorReadsTheDeviceBySceneTypeName)
{
    // Text that is not a number gives 1.0. Type 12 is looked up under Unspecified, and type 0 does
    // not find the HO key, so it falls back to 1.0.
    const struct {
        int type;
        const char* key;
        const char* text;
        float expected;
    } cases[] = {
        {1, "MaxZoomFactor.SceneType(HO)", "2.5", 2.5f},
        {1, "MaxZoomFactor.SceneType(HO)", "many", 1.0f},
        {12, "MaxZoomFactor.SceneType(Unspecified)", "3", 3.0f},
        {7, "MaxZoomFactor.SceneType(Dialog)", "1.5", 1.5f},
        {0, "MaxZoomFactor.SceneType(HO)", "4", 1.0f},
    };
    for (const auto& c : cases) {
        auto scene = MakeScene("scene");
        scene->m_sceneType = c.type;
        // Each case gets a new scene and a new device, so no factor or setting carries over from
        // the case before.
        auto device = MakeDevice();
        device->SetSetting(c.key, c.text);
        SetEngineDevice(device);
        EXPECT_FLOAT_EQ(scene->GetMaxZoomFactor(), c.expected) << c.key << " " << c.text;
        h->DeleteObject(scene);
    }
    // Without a device the factor is 1.0.
    SetEngineDevice(nullptr);
    auto scene = MakeScene("plain");
    EXPECT_FLOAT_EQ(scene->GetMaxZoomFactor(), 1.0f);
}

TEST_F(SceneViewTest, ClassesAreRegisteredWithTheirFields)
{
    // CScene2D is a second registered name for the non-wide scene: both lead to the same class
    // descriptor.
    EXPECT_EQ(FindClassByName("CScene2D"), CNonWideScene2D::GetStaticClass());
    auto base = FindClassByName("CBaseScene2D");
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(CWideScene2D::GetStaticClass()->IsKindOf(base));
    auto scene = MakeScene<CBaseScene2D>("base", nullptr, "CBaseScene2D");
    ASSERT_NE(scene, nullptr);
    // Properties are found by these exact strings, spaces included; they differ from the names of
    // the C++ fields.
    const char* names[] = {"Scene Type", "Texture Downscale Policy", "Render Texture Name",
                           "Render Texture Downscale", "ExternalZoomingRectangle"};
    for (const char* name : names)
        EXPECT_NE(scene->FindProperty(name, ""), nullptr) << name;
    auto property = scene->FindProperty("Scene Type", "");
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->GetGroup(), "Atlas");
    auto downscale = scene->FindProperty("Render Texture Downscale", "");
    int value = 0;
    downscale->GetInt(value);
    EXPECT_EQ(value, 1);
}

TEST(SceneWithoutRenderer, HasNoGraphicsSceneAndRendersNothing)
{
    // This test uses no fixture, so it registers the classes and shuts its hierarchy down itself.
    // It relies on earlier fixtures having cleared the renderer and the shared texture.
    InitSceneClasses();
    auto h = CHierarchy::Create(false);
    auto scene = CastByClassDescriptor<CBaseScene2D>(
        h->CreateObjectByClassName("scene", "CNonWideScene2D", h->GetRoot()));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetGfxScene(), nullptr);
    // Name and request are both set, so the missing renderer is what keeps the texture from being
    // made.
    scene->m_renderTextureName = "capture";
    scene->SetRenderTextureDownscale(1);
    scene->PrepareRender();
    EXPECT_EQ(SharedSceneRenderTexture(), nullptr);
    EXPECT_EQ(CRenderWindow().GetGfxWindow(), nullptr);
    CRenderWindow window;
    EXPECT_FALSE(window.Init(0));
    h->Shutdown();
}
