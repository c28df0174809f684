// A line of text drawn on the Direct3D 9 backend over OpenGL (SDL's offscreen driver), read back and
// compared with a reference made by compositing the same FreeType glyph bitmaps on the CPU.
#include "font_test_support.h"

#include "gfx/gfx_matrix.h"
#include "gfx/gfx_scene.h"
#include "gfx/text_drawable.h"
#include "platform/d3d9/d3d9.h"
#include "platform/host.h"
#include "renderer/renderer.h"
#include "support/offscreen_video.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>

using namespace Tovik;
using namespace TovikTest;

namespace {

// Draws one line of text through the real renderer and checks it pixel by pixel against a picture
// made on the CPU. TextOpenGlFixture starts the renderer on a fake file system that holds the
// font, and answers the font manager's requests from its own definition; Frame renders the scene
// once and returns the window's pixels. ReferenceImage opens the same font file directly with
// FreeType. Both sides must agree on window size, font, point size and whole-pixel origin, so a
// change to one of these belongs in both.
class TextBackBufferHost : public IHost {
public:
    WindowHandle GetWindowHandle() override { return reinterpret_cast<WindowHandle>(intptr_t(0x7FFF0000)); }
};

constexpr int kWidth = 96;
constexpr int kHeight = 32;
const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// White text over black, as coverage 0..255 per pixel.
std::vector<int> ReferenceImage(const std::string& text, int genSize, int originX, int originY)
{
    std::vector<int> image(size_t(kWidth) * kHeight, 0);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return {};
    // FreeType takes the size in 64ths of a point, and width 0 means the same as the height. Size
    // 16 becomes 1024, which at 96 dpi is 16 * 96 / 72 = 21.33 pixels per em.
    if (FT_New_Face(library, kFontPath, 0, &face) != 0 ||
        FT_Set_Char_Size(face, 0, genSize * 64, 96, 96) != 0) {
        // Closing the library also frees a face that opened but refused the size.
        FT_Done_FreeType(library);
        return {};
    }
    const int ascender = int(face->size->metrics.ascender >> 6);
    int pen = 0;
    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned r = 0; r < bitmap.rows; ++r) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = originX + pen + slot->bitmap_left + int(col);
                // bitmap_top counts upwards from the baseline while image rows count downwards,
                // hence the subtraction.
                const int y = originY + ascender - slot->bitmap_top + int(r);
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                    continue;
                const int a = bitmap.buffer[r * unsigned(bitmap.pitch) + col];
                int& out = image[size_t(y) * kWidth + size_t(x)];
                // White goes over what is already there, since neighbouring glyph bitmaps can
                // overlap. Over black the result is a itself; 128 over 128 gives 128 + 127 * 128 /
                // 255 = 191.
                out = a + (255 - a) * out / 255;
            }
        }
        // The pen moves by whole pixels and without kerning, so the drawn text matches only if it
        // is laid out the same way.
        pen += int(slot->advance.x >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return image;
}

class TextOpenGlFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!D3D9::IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        std::ifstream in(kFontPath, std::ios::binary);
        ASSERT_TRUE(in.good()) << "Debian's fonts-dejavu-core is missing";
        files->Put("sans.ttf", Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        renderer = std::make_shared<CGfxRenderer>();
        renderer->SetFileSystem(files);
        renderer->SetResolution(kWidth, kHeight, kWidth, kHeight);
        ASSERT_TRUE(renderer->Init(renderer, &host, 3));
        if (renderer->GetBackend()->GetRendererType() != 0)
            GTEST_SKIP() << "the Direct3D 9 backend did not start";
        definition.source = "sans.ttf";
        // Equal sizes keep the text at scale 1; a scaled text would not be snapped to whole
        // pixels.
        definition.size = 16;
        definition.gensize = 16;
        definition.dynamic = true;
        for (uint32_t c = 32; c < 127; ++c)
            definition.characters.insert(c);
        SGfxFontServices services;
        // The callbacks ignore the font name, so "Body" in the test resolves to this definition.
        services.getFontDefinition = [this](const std::string&, SFontDesc& out) {
            out = definition;
            return true;
        };
        services.getFontCharacters = [this](const std::string&, int, std::set<uint32_t>& out) {
            out = definition.characters;
            return true;
        };
        fonts = renderer->GetFontManager();
        fonts->SetServices(services);
        scene = renderer->CreateScene2D();
    }
    void TearDown() override
    {
        // The fixture's own handles go first, so that none of them outlives the renderer's
        // shutdown.
        text.reset();
        scene.reset();
        fonts.reset();
        // TearDown also runs after SetUp has skipped or failed, possibly before the renderer was
        // made.
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
    }
    std::vector<uint32_t> Frame()
    {
        auto viewport = renderer->CreateViewport();
        viewport->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
        renderer->RenderScene(nullptr, viewport, scene);
        EXPECT_TRUE(renderer->Render());
        std::shared_ptr<IRenderTarget> window = renderer->GetBackend()->GetRenderWindow();
        std::vector<uint32_t> pixels(size_t(window->GetWidth()) * window->GetHeight());
        EXPECT_TRUE(
            window->ReadPixels(reinterpret_cast<uint8_t*>(pixels.data()), uint32_t(pixels.size() * 4)));
        return pixels;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    OffscreenVideo video;
    TextBackBufferHost host;
    std::shared_ptr<FakeFileSystem> files = std::make_shared<FakeFileSystem>();
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CGfxFontManager> fonts;
    std::shared_ptr<IGfxScene2D> scene;
    std::shared_ptr<CGfxText2D> text;
    SFontDesc definition;
};

} // namespace

TEST_F(TextOpenGlFixture, ALineOfTextMatchesTheReferenceImage)
{
    const std::string line = "Tovik 42!";
    text = std::make_shared<CGfxText2D>();
    text->SetFont("Body");
    text->SetText(line);
    text->SetAbsoluteMatrix(TranslationMatrix(5.45f, 4.0f, 0.0f)); // snapped to x = 5
    text->Load();
    ASSERT_NE(text->GetHeldFont(), nullptr);
    scene->AddObject(text);

    const std::vector<uint32_t> px = Frame();
    ASSERT_EQ(px.size(), size_t(kWidth) * kHeight);
    const std::vector<int> reference = ReferenceImage(line, 16, 5, 4);
    ASSERT_EQ(reference.size(), px.size());
    int lit = 0, off = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        const int expected = reference[i];
        // Counts the reference pixels above half coverage, because an almost empty reference would
        // also match a blank frame.
        lit += expected > 128;
        // White text on black has its coverage in each colour channel; the top byte is not
        // compared.
        for (int shift : {0, 8, 16}) {
            const int got = Channel(px[i], shift);
            if (std::abs(got - expected) > 12) {
                ++off;
                ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << ": " << Hex(px[i]) << " for "
                              << expected;
                break;
            }
        }
        if (off > 8)
            break;
    }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(off, 0);
}
