// The graphics renderer front-end: set-up and fallback, renderer types, switching, draw order and floor,
// display modes, the placeholder texture, device events and shutdown.
#include "gfx_test_support.h"

#include "gfx/gfx_image.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_scene.h"

using namespace Tovik;
using namespace TovikTest;

// Checks the renderer front-end against recording backends, looking at which backend numbers were
// asked for, what was drawn and which pixels were uploaded. A backend factory that tests can
// replace lets them make set-up or switching fail. Geometry is followed through the Dirty flag of
// a drawable's vertex range: a restored device sets it, and the next frame clears it by rewriting
// the vertices. To draw, a test passes a scene to RenderScene and then calls Render. The current
// renderer is also reachable process-wide, and Shutdown must clear that.
TEST(GfxRendererTypes, TypesMapToBackendNumbers)
{
    // Types -1, 1, 5, 6 and 7 keep their own number. The others tried, such as 3, 8 and the
    // negative -5, come out as 0, so an unlisted type still gets a backend.
    const int table[][2] = {{-1, -1}, {0, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 0},
                            {5, 5},   {6, 6}, {7, 7}, {8, 0}, {-5, 0}};
    for (const auto& row : table)
        EXPECT_EQ(CGfxRenderer::MapRendererType(row[0]), row[1]) << row[0];
}

TEST(GfxRendererSetUp, FailingBackendFallsBackToTheNullBackend)
{
    // Only Init differs from the recording backend, so the object can be created and the failure
    // comes at initialisation.
    struct FailingRenderer : RecordingRenderer {
        bool Init(const OsData&, int, int) override { return false; }
    };
    std::vector<int> numbers;
    CGfxRenderer::SetBackendFactory([&](int number) -> std::shared_ptr<IRenderer> {
        numbers.push_back(number);
        if (number == 0)
            return std::make_shared<FailingRenderer>();
        return std::make_shared<RecordingRenderer>();
    });
    std::shared_ptr<IGfxRenderer> renderer;
    CreateGfxRenderer(renderer, nullptr, 3);
    ASSERT_NE(renderer, nullptr);
    // Type 3 maps to backend 0, whose Init fails, and the renderer then asks for -1, the null
    // backend.
    EXPECT_EQ(numbers, (std::vector<int>{0, -1}));
    // The requested type is kept, although the null backend is the one running.
    EXPECT_EQ(renderer->GetRendererType(), 3);
    EXPECT_EQ(GetGfxRenderer(), renderer);
    renderer->Shutdown();
    // The local pointer still holds the renderer, so it is Shutdown, not destruction, that clears
    // the process-wide pointers.
    EXPECT_EQ(GetGfxRenderer(), nullptr);
    EXPECT_EQ(GetBackendRenderer(), nullptr);
    // The factory captures a local vector by reference and must not stay installed after this test
    // returns.
    CGfxRenderer::SetBackendFactory({});
}

TEST_F(GfxFixture, DrawOrderCounterAndDrawFloor)
{
    renderer->SetDrawOrderCounter(1);
    // The counter returns its current value and then steps, so the value set is the first one
    // handed out.
    EXPECT_EQ(renderer->NextDrawOrder(), 1);
    EXPECT_EQ(renderer->NextDrawOrder(), 2);
    EXPECT_TRUE(renderer->RaiseDrawFloor(8, 0));
    EXPECT_FALSE(renderer->RaiseDrawFloor(7, 0));
    // The layer sits in the top four bits: 8 << 28 is 0x80000000. Layer 7 gives 0x70000000, which
    // is below that, so the call above was refused and left the floor unchanged.
    EXPECT_EQ(renderer->GetDrawFloor(), 0x80000000u);
    renderer->Render();
    // Layer 7 was refused before Render and is accepted now, because a frame resets the floor.
    // Within one layer the second argument decides: 5 is above 4.
    EXPECT_TRUE(renderer->RaiseDrawFloor(7, 4));
    EXPECT_TRUE(renderer->RaiseDrawFloor(7, 5));
    EXPECT_FALSE(renderer->RaiseDrawFloor(16, 0)); // layer 16 shifts out to layer 0
}

TEST_F(GfxFixture, FindDisplayModePicksTheLargestFittingModeOfTheAdapter)
{
    Backend().modes = {{800, 600, 60, 0}, {1280, 1024, 60, 0}, {1024, 768, 60, 0}};
    int width = 0, height = 0;
    // 1280x1024 does not fit into 1024x768, and of the two modes that do, the larger wins although
    // it is listed last.
    ASSERT_TRUE(renderer->FindDisplayMode(1024, 768, 0, width, height));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    // The modes listed belong to adapter 0, so adapter 1 has none to offer.
    EXPECT_FALSE(renderer->FindDisplayMode(1024, 768, 1, width, height));
}

TEST_F(GfxFixture, PlaceholderTextureIsBuiltOnceAndRegistered)
{
    std::shared_ptr<ITexture> texture = renderer->GetNoTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(renderer->GetNoTexture(), texture);
    EXPECT_EQ(texture->GetWidth(), 32);
    EXPECT_TRUE(renderer->IsImageLoaded("__NO_TEX__"));
    std::shared_ptr<IGfxImage> image = renderer->GetImage("__no_tex__");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 32u);
    // The pixels: the letters and the stripes with their gaps.
    const std::vector<uint32_t>& pixels = Backend().lastPixels;
    ASSERT_EQ(pixels.size(), 32u * 32u);
    EXPECT_EQ(pixels[0], 0u);                   // x + y = 0: gap
    EXPECT_EQ(pixels[1], 0xFF4CFF4Cu);          // odd: stripe B
    EXPECT_EQ(pixels[2], 0xFFFF4C4Cu);          // even: stripe A
    // Pixels are stored row by row, so the index is row * 32 + column. The letters are drawn over
    // the stripes: 2 + 3 is odd and would otherwise give stripe B.
    EXPECT_EQ(pixels[3 * 32 + 2], 0xFF7F00CCu); // row 3 column 2 is part of the N
    EXPECT_EQ(pixels[31 * 32 + 31], 0xFFFF4C4Cu);
}

TEST(GfxRendererAlone, PlaceholderNeedsABackend)
{
    // This renderer was never initialised and has no backend to create a texture with; the call
    // returns null instead of failing.
    CGfxRenderer renderer;
    EXPECT_EQ(renderer.GetNoTexture(), nullptr);
}

TEST_F(GfxFixture, VSyncOnlyChangesWhenTheValueDoes)
{
    // False means that nothing changed: VSync is already on at this point.
    EXPECT_FALSE(renderer->SetVSync(true));
    EXPECT_TRUE(renderer->SetVSync(false));
    EXPECT_FALSE(renderer->IsVSyncEnabled());
}

TEST_F(GfxFixture, SwitchingKeepsTypesAndRebuildsGeometry)
{
    // The type is already -1, so the switch succeeds without creating a second backend.
    EXPECT_TRUE(renderer->SwitchRenderer(-1));
    EXPECT_EQ(backends.size(), 1u);
    ASSERT_TRUE(renderer->SwitchRenderer(5));
    EXPECT_EQ(backendNumbers.back(), 5);
    auto image = renderer->CreateImage2D();
    image->Load();
    auto drawable = std::dynamic_pointer_cast<CGfxImage2D>(image);
    ASSERT_TRUE(HasVertexBuffer(drawable->GetVertexRange()));
    // Disabling switches to the null backend but remembers type 5, which enabling then brings back
    // without being told.
    ASSERT_TRUE(renderer->DisableRendering());
    EXPECT_EQ(renderer->GetRendererType(), -1);
    EXPECT_EQ(backendNumbers.back(), -1);
    ASSERT_TRUE(renderer->EnableRendering());
    EXPECT_EQ(renderer->GetRendererType(), 5);
    EXPECT_EQ(backendNumbers.back(), 5);
    // The drawable holds a live range in the new backend's buffers and its vertices are written.
    std::shared_ptr<IVertexBuffer> buffer = GetVertexBuffer(drawable->GetVertexRange());
    ASSERT_NE(buffer, nullptr);
    // No frame has been rendered since the switch, so the switch itself wrote the vertices into
    // the new buffer.
    EXPECT_FALSE(drawable->GetVertexRange().Dirty);
    EXPECT_TRUE(renderer->IsImageLoaded("__NO_TEX__"));
}

TEST_F(GfxFixture, FailedSwitchLeavesNoBackendAndTypesUnchanged)
{
    // The factory yields nothing for any number, so the null backend cannot step in either.
    CGfxRenderer::SetBackendFactory([](int) { return std::shared_ptr<IRenderer>(); });
    EXPECT_FALSE(renderer->SwitchRenderer(1));
    EXPECT_EQ(renderer->GetRendererType(), -1);
    EXPECT_EQ(renderer->GetBackend(), nullptr);
    EXPECT_FALSE(renderer->Render());
    // Drawables can still be created with no backend present, so callers get an object even after
    // a failed switch.
    EXPECT_NE(renderer->CreateImage2D(), nullptr);
}

TEST_F(GfxFixture, DeviceRestoredEventRebuildsTheGeometry)
{
    auto image = renderer->CreateImage2D();
    image->Load();
    auto drawable = std::dynamic_pointer_cast<CGfxImage2D>(image);
    auto scene = renderer->CreateScene2D();
    scene->AddObject(image);
    renderer->RenderScene(nullptr, nullptr, scene);
    renderer->Render();
    // The first frame must have written the vertices, or the later checks could not tell a new
    // Dirty flag from the initial one.
    ASSERT_FALSE(drawable->GetVertexRange().Dirty);
    renderer->OnRendererEvent(2); // ignored
    EXPECT_FALSE(drawable->GetVertexRange().Dirty);
    renderer->OnRendererEvent(1);
    EXPECT_TRUE(drawable->GetVertexRange().Dirty);
    renderer->RenderScene(nullptr, nullptr, scene);
    renderer->Render();
    EXPECT_FALSE(drawable->GetVertexRange().Dirty);
    EXPECT_EQ(Backend().Draws().size(), 2u);
}

TEST_F(GfxFixture, AdapterInvalidAtFrameStartRebuildsTheSameBackend)
{
    // The type is set on the backend itself, and the rebuild asks the factory for this same
    // number.
    Backend().type = 0;
    Backend().adapterInvalid = true;
    renderer->Render();
    EXPECT_EQ(backends.size(), 2u);
    EXPECT_EQ(backendNumbers.back(), 0);
}

TEST_F(GfxFixture, FullScreenDrawsTheGameThroughTheFullScreenTexture)
{
    ASSERT_TRUE(renderer->SetFullScreen(true));
    // Asking for the mode already in force counts as success.
    EXPECT_TRUE(renderer->SetFullScreen(true));
    ASSERT_NE(renderer->GetFullScreenTexture(), nullptr);
    EXPECT_TRUE(renderer->IsImageLoaded("__FS_TEX__"));
    auto scene = renderer->CreateScene2D();
    auto image = renderer->CreateImage2D();
    image->Load();
    scene->AddObject(image);
    renderer->RenderScene(nullptr, nullptr, scene);
    renderer->Render();
    // Two targets: the game into the texture, then the texture's image into the window.
    EXPECT_EQ(Backend().Of("BeginScene").size(), 2u);
    ASSERT_EQ(Backend().Draws().size(), 2u);
    // The order matters: the game is drawn into the texture first, and only then is the texture
    // drawn to the window.
    EXPECT_EQ(Backend().Draws()[1].texture0, "__FS_TEX__");
    ASSERT_TRUE(renderer->SetFullScreen(false));
    EXPECT_EQ(renderer->GetFullScreenTexture(), nullptr);
    EXPECT_FALSE(renderer->IsImageLoaded("__FS_TEX__"));
}

TEST_F(GfxFixture, ShutdownClearsTheProcessWideRenderer)
{
    EXPECT_NE(GetGfxRenderer(), nullptr);
    EXPECT_TRUE(renderer->Shutdown());
    EXPECT_EQ(GetGfxRenderer(), nullptr);
    EXPECT_EQ(GetVertexBufferManager(), nullptr);
    renderer.reset();
}

TEST_F(GfxFixture, FontsAndTextsComeFromTheRenderer)
{
    EXPECT_NE(renderer->GetFontManager(), nullptr);
    EXPECT_EQ(renderer->GetFont(""), nullptr);
    EXPECT_NE(renderer->CreateText2D(), nullptr);
    EXPECT_TRUE(renderer->ReloadFonts());
}

TEST_F(GfxFixture, FullScreenPictureKeepsTheAspectAndIsCentred)
{
    // The display is 1280x720 and the game 800x600. The smaller of the scales 1.6 and 1.2 is used,
    // giving 960x720 and a left margin of (1280 - 960) / 2 = 160.
    renderer->SetResolution(1280, 720, 800, 600);
    ASSERT_TRUE(renderer->SetFullScreen(true));
    renderer->Render();
    auto image = renderer->GetFullScreenImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 960.0f);
    EXPECT_EQ(image->GetHeight(), 720.0f);
    EXPECT_EQ(image->GetMatrix()(3, 0), 160.0f);
    EXPECT_EQ(image->GetMatrix()(3, 1), 0.0f);
    renderer->SetKeepAspect(false);
    // The picture is laid out again during a frame, so the new setting is checked after Render.
    // Without the aspect it is stretched to the full 1280 and the margin is gone.
    renderer->Render();
    EXPECT_EQ(image->GetWidth(), 1280.0f);
    EXPECT_EQ(image->GetMatrix()(3, 0), 0.0f);
    int width = 0, height = 0;
    ASSERT_TRUE(renderer->GetDisplaySize(width, height));
    EXPECT_EQ(width, 1280);
}
