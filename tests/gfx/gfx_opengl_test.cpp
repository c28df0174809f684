// The graphics layer on the Direct3D 9 backend over OpenGL (SDL's offscreen driver): frames of image
// drawables and 2D objects read back from the window.
#include "gfx_opengl_support.h"

#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"

using namespace Tovik;
using namespace TovikTest;

namespace {
class OpenGlFixture : public OpenGlSceneTest<::testing::Test> {
protected:
    static constexpr int kSize = 32;

    void SetUp() override
    {
        files->Put("red.png", MakeRgbaPng(8, 8, 0xFFFF0000));
        files->Put("half.png", MakeRgbaPng(8, 8, 0x800000FF));
        StartRenderer(kSize, kSize);
    }
    std::shared_ptr<IGfxImage2D> Image(const std::string& name, float x, float y, float w, float h)
    {
        auto image = renderer->CreateImage2D();
        image->SetTextureName(name);
        image->SetSize(w, h);
        image->SetAbsoluteMatrix(TranslationMatrix(x, y, 0));
        image->Load();
        return Keep(image);
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y)
    {
        return px[size_t(y) * kSize + size_t(x)];
    }
};
} // namespace

TEST_F(OpenGlFixture, ImagesDrawInKeyOrderWithTheirBlendModes)
{
    Image("red.png", 4, 4, 16, 16);
    auto over = Image("half.png", 12, 12, 16, 16);
    over->SetOrder(1);
    std::vector<uint32_t> px = Frame();
    ASSERT_EQ(px.size(), size_t(kSize * kSize));
    EXPECT_TRUE(NearRgb(At(px, 1, 1), 0xFF000000u, 2)) << Hex(At(px, 1, 1));
    EXPECT_TRUE(NearRgb(At(px, 8, 8), 0xFFFF0000u, 2)) << Hex(At(px, 8, 8));
    // Half-transparent blue over red, then over black.
    EXPECT_TRUE(NearRgb(At(px, 16, 16), 0xFF7F0080u, 3)) << Hex(At(px, 16, 16));
    EXPECT_TRUE(NearRgb(At(px, 24, 24), 0xFF000080u, 3)) << Hex(At(px, 24, 24));
    // Opaque mode ignores the alpha.
    over->SetBlendMode(0);
    px = Frame();
    EXPECT_TRUE(NearRgb(At(px, 16, 16), 0xFF0000FFu, 2)) << Hex(At(px, 16, 16));
}

TEST_F(OpenGlFixture, MissingImageShowsThePlaceholder)
{
    Image("nowhere.png", 0, 0, 32, 32);
    std::vector<uint32_t> px = Frame();
    // The top-left texel of the placeholder is a transparent gap; its neighbour a green stripe.
    EXPECT_TRUE(NearRgb(At(px, 1, 0), 0xFF4CFF4Cu, 8)) << Hex(At(px, 1, 0));
}

TEST_F(OpenGlFixture, MeshWithVertexColours)
{
    auto mesh = renderer->CreateCustom2D();
    mesh->SetUseFirstTexture(false);
    mesh->Begin(1);
    mesh->AddVertex(0, 0);
    mesh->AddVertex(32, 0);
    mesh->AddVertex(32, 32);
    mesh->AddVertex(0, 32);
    for (int i = 0; i < 4; ++i)
        mesh->AddColor({0.0f, 1.0f, 0.0f, 1.0f});
    mesh->AddQuad(0, 1, 2, 3);
    ASSERT_TRUE(mesh->End());
    mesh->Load();
    scene->AddObject(mesh);
    std::vector<uint32_t> px = Frame();
    EXPECT_TRUE(NearRgb(At(px, 16, 16), 0xFF00FF00u, 2)) << Hex(At(px, 16, 16));
}

TEST_F(OpenGlFixture, LostDeviceSkipsAFrameAndTheResetRebuildsTheGeometry)
{
    auto image = Image("red.png", 0, 0, 32, 32);
    auto drawable = std::dynamic_pointer_cast<CGfxImage2D>(image);
    std::vector<uint32_t> px = Frame();
    ASSERT_TRUE(NearRgb(At(px, 16, 16), 0xFFFF0000u, 2)) << Hex(At(px, 16, 16));

    D3D9::Controls().cooperativeLevel = D3D9::ERR_DEVICE_LOST;
    renderer->RenderScene(nullptr, nullptr, scene);
    renderer->Render();
    // The reset announces the re-created device: the drawable takes a fresh range, which the next frame's
    // preparation rewrites.
    D3D9::Controls().cooperativeLevel = D3D9::ERR_DEVICE_NOT_RESET;
    px = Frame();
    EXPECT_GE(D3D9::Controls().resetCalls, 1);
    EXPECT_TRUE(drawable->GetVertexRange().Dirty);
    px = Frame();
    EXPECT_FALSE(drawable->GetVertexRange().Dirty);
    EXPECT_TRUE(NearRgb(At(px, 16, 16), 0xFFFF0000u, 2)) << Hex(At(px, 16, 16));
    D3D9::ResetControls();
}
