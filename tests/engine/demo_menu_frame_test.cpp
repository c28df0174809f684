// The demo's menu map drawn by the whole engine: started on the demo game as the build packed it, with the
// Direct3D 9 backend over OpenGL on SDL's offscreen driver, the map of a 2D scene with panels and labels of
// our own pictures and texts is loaded, one frame is rendered, read back, written as a PNG and compared with
// its reference.
#include "engine/zull_engine.h"

#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "platform/d3d9/d3d9.h"
#include "platform/host.h"
#include "platform/platform_files.h"
#include "renderer/renderer.h"
#include "support/offscreen_video.h"
#include "support/test_support.h"

#include "support/frame_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace Tovik;

namespace {

// A window handle that resolves to no window: the device draws into its back buffer only.
class BackBufferHost : public IHost {
public:
    WindowHandle GetWindowHandle() override { return reinterpret_cast<WindowHandle>(intptr_t(0x7FFF0000)); }
};

struct DemoMenuFrame : ::testing::Test {
    std::string folder = GetExecutableDirectory() + "/../demo";
    std::string configPath = folder + "/tovik";
    std::string rootPaths = folder + "/Game";
    TovikTest::OffscreenVideo video;
    BackBufferHost host;
    std::shared_ptr<CHierarchy> hierarchy;

    void SetUp() override
    {
        D3D9::ResetControls();
        if (!D3D9::IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
    }
    void TearDown() override
    {
        if (hierarchy)
            hierarchy->Shutdown();
        hierarchy.reset();
        DestroyEngine();
        D3D9::ResetControls();
    }
};

} // namespace

TEST_F(DemoMenuFrame, RendersTheMenuMapLikeItsReference)
{
    SEngineStartParams params;
    params.configPath = configPath.c_str();
    params.rootPaths = rootPaths.c_str();
    params.rendererType = "Direct3D9";
    params.host = &host;
    IZull* engine = CreateEngine(params);
    ASSERT_NE(engine, nullptr) << "startup error: " << GetStartupError();
    auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(engine->GetRenderer());
    ASSERT_TRUE(renderer);
    if (renderer->GetBackend()->GetRendererType() != 0)
        GTEST_SKIP() << "the Direct3D 9 backend did not start";

    hierarchy = engine->CreateHierarchy(false);
    ASSERT_TRUE(hierarchy);
    hierarchy->Load("menu.zullmap", true);
    ASSERT_TRUE(hierarchy->FindObjectByPath("MenuScene.Lantern.Glow"));
    hierarchy->CreateGraphics();
    hierarchy->Activate();
    hierarchy->Update(0.0f);
    hierarchy->Render();

    std::shared_ptr<IRenderTarget> window = renderer->GetBackend()->GetRenderWindow();
    ASSERT_TRUE(window);
    const int width = int(window->GetWidth()), height = int(window->GetHeight());
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    ASSERT_TRUE(window->ReadPixels(reinterpret_cast<uint8_t*>(pixels.data()), uint32_t(pixels.size() * 4)));
    const std::vector<unsigned char> frame = TovikTest::ToRgba(pixels);

    // What the map says, independently of the reference: the sky's top row, the hill in front, a star
    // tinted by its group's forced colour, a star whose own colour multiplies the group's, and the
    // lantern's glass brightened by its additive glow.
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    for (const Probe& p : {Probe{0, 0, 0x141846u}, Probe{10, 760, 0x1C281Eu}, Probe{136, 96, 0xFFF2B8u},
                           Probe{824, 134, 0xB2C1B8u}, Probe{495, 560, 0xFFFFA1u}}) {
        const uint32_t got = pixels[size_t(p.y) * size_t(width) + size_t(p.x)];
        EXPECT_TRUE(TovikTest::NearRgb(got, p.rgb, 6))
            << p.x << "," << p.y << ": " << TovikTest::Hex(got) << " instead of " << TovikTest::Hex(p.rgb);
    }

    // The frame as a picture: beside the test program, or where TOVIK_FRAME_OUT names.
    const char* out = std::getenv("TOVIK_FRAME_OUT");
    const std::string framePath = out ? out : GetExecutableDirectory() + "/demo_menu_frame.png";
    const std::vector<unsigned char> png = TovikTest::EncodePng(frame, width, height);
    ASSERT_FALSE(png.empty());
    {
        std::ofstream file(framePath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        ASSERT_TRUE(file.good()) << framePath;
    }

    std::ifstream in(TovikTest::DataPath("widgets/demo_menu_frame.png"), std::ios::binary);
    ASSERT_TRUE(in.good()) << "the reference picture is missing";
    const std::string reference(std::istreambuf_iterator<char>(in), {});
    int rw = 0, rh = 0, channels = 0;
    unsigned char* expected = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(reference.data()),
                                                    int(reference.size()), &rw, &rh, &channels, 4);
    ASSERT_NE(expected, nullptr);
    std::unique_ptr<unsigned char, void (*)(void*)> hold(expected, stbi_image_free);
    ASSERT_EQ(rw, width);
    ASSERT_EQ(rh, height);

    // Software rasterisers may round a channel differently along edges: allow a small difference per
    // channel, and up to a hundred pixels beyond it (the lantern moved by one pixel differs in about 2,000).
    int worst = 0;
    size_t off = 0;
    for (size_t i = 0; i < frame.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(frame[i + c]) - int(expected[i + c])));
        worst = std::max(worst, d);
        if (d > 8)
            ++off;
    }
    EXPECT_LE(off, size_t(100)) << "worst channel difference " << worst << "; the frame is in " << framePath;
}
