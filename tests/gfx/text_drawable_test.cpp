// The text drawable: range sizes in steps of 20 quads, glyph quads and shadows, page batches and their
// draw calls, texts beyond what 16-bit indices reach, pixel snapping, measuring and missing fonts.
#include "font_test_support.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/text_drawable.h"
#include "renderer/renderer.h"

#include <cstring>

using namespace Tovik;
using namespace TovikTest;

namespace {

// Builds texts against a recording backend and checks the vertices, indices, batches and draw
// calls that come out, as well as transforms and metrics. SetUp defines three fonts from one file:
// a plain one, one with a shadow and one shown at half its generated size. MakeText takes a text
// through font, load, text and Prepare; Indices and Vertices then read its ranges back from the
// shared buffers. Some tests change the font instance or call Prepare again, so the order of these
// steps matters.
class TextFixture : public FontFixture {
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        PutFont("sans.ttf");
        std::string text;
        for (char c = ' '; c <= '~'; ++c)
            text += c;
        Define("Default", "sans.ttf", 16, 16, text);
        // Define hands back a reference to the stored description, so the shadow is added in place
        // before any text asks for the font.
        SFontDesc& shadow = Define("Shadow", "sans.ttf", 16, 16, text);
        shadow.hasShadow = true;
        shadow.shadowOffset = {2.0f, 3.0f};
        shadow.shadowColor = {0.0f, 0.0f, 0.0f, 0.5f};
        // Shown at 8 but generated at 16, which gives the text a scale of 0.5.
        Define("Scaled", "sans.ttf", 8, 16, text);
    }

    // Load makes the text hold its font, and Prepare fills the buffer ranges. After a later
    // SetText the caller has to call Prepare again before reading the ranges.
    std::shared_ptr<CGfxText2D> MakeText(const std::string& text, const std::string& font = "Default")
    {
        auto drawable = std::make_shared<CGfxText2D>();
        drawable->SetFont(font);
        drawable->Load();
        drawable->SetText(text);
        drawable->Prepare(renderer->GetBackend());
        return drawable;
    }

    // Returns the whole range widened to 32 bits, including the reserved part behind the last
    // quad, so callers compare only the front. Without a buffer the result is empty.
    std::vector<uint32_t> Indices(const CGfxText2D& text)
    {
        std::shared_ptr<IIndexBuffer> buffer = GetIndexBuffer(text.GetIndexRange());
        std::vector<uint32_t> out;
        if (!buffer)
            return out;
        const SGfxBufferRange& r = text.GetIndexRange();
        for (int32_t i = 0; i < r.Count; ++i) {
            if (buffer->GetIndexSize() == 4)
                out.push_back(buffer->Lock32(uint32_t(r.Start + i), 1)[0]);
            else
                out.push_back(buffer->Lock16(uint32_t(r.Start + i), 1)[0]);
        }
        return out;
    }

    // The count must stay within the text's vertex range, since the copy runs straight from the
    // range's start.
    std::vector<SGfxVertexTex1> Vertices(const CGfxText2D& text, uint32_t count)
    {
        std::shared_ptr<IVertexBuffer> buffer = GetVertexBuffer(text.GetVertexRange());
        std::vector<SGfxVertexTex1> out(count);
        if (buffer)
            std::memcpy(out.data(), buffer->Lock(uint32_t(text.GetVertexRange().Start), count),
                        count * sizeof(SGfxVertexTex1));
        return out;
    }
};

} // namespace

TEST_F(TextFixture, RangesGrowAndShrinkInStepsOfTwentyQuads)
{
    // 21 quads round up to 40, so the ranges hold 40 * 4 = 160 vertices and 40 * 6 = 240 indices.
    // Exactly 20 quads still fit one step, with 80 and 120.
    std::shared_ptr<CGfxText2D> text = MakeText(std::string(21, 'x'));
    EXPECT_EQ(text->GetVertexRange().Count, 160);
    EXPECT_EQ(text->GetIndexRange().Count, 240);
    EXPECT_FALSE(IsDirty(text->GetVertexRange()));
    EXPECT_FALSE(IsDirty(text->GetIndexRange()));
    text->SetText(std::string(20, 'x'));
    text->Prepare(renderer->GetBackend());
    EXPECT_EQ(text->GetVertexRange().Count, 80);
    EXPECT_EQ(text->GetIndexRange().Count, 120);
    text->SetText(std::string(20, 'x'));
    EXPECT_FALSE(IsDirty(text->GetVertexRange())) << "the same text changes nothing";
    text->SetColor(text->GetColor());
    EXPECT_FALSE(IsDirty(text->GetVertexRange())) << "the same colour changes nothing";
    // The colour is stored in each vertex, so a new one means the vertices must be written again.
    text->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(IsDirty(text->GetVertexRange()));
    text->Unload();
    EXPECT_FALSE(HasVertexBuffer(text->GetVertexRange()));
    EXPECT_FALSE(HasIndexBuffer(text->GetIndexRange()));
    EXPECT_NE(text->GetHeldFont(), nullptr) << "the font stays held";
}

TEST_F(TextFixture, GlyphQuadsFollowThePenAndTheAscender)
{
    std::shared_ptr<CGfxText2D> text = MakeText("AV");
    std::shared_ptr<CGfxFont> font = text->GetHeldFont();
    ASSERT_NE(font, nullptr);
    const SGlyph& a = font->FindGlyph('A');
    const SGlyph& v = font->FindGlyph('V');
    const float ascender = float(font->GetInstanceAscender());
    std::vector<SGfxVertexTex1> q = Vertices(*text, 8);
    EXPECT_FLOAT_EQ(q[0].x, float(a.left));
    // y runs downwards from the top of the line, with the baseline at the ascender; top is the
    // glyph's height above that baseline.
    EXPECT_FLOAT_EQ(q[0].y, ascender - a.top);
    EXPECT_FLOAT_EQ(q[1].x, float(a.left + a.width));
    EXPECT_FLOAT_EQ(q[3].y, ascender - a.top + a.height);
    EXPECT_FLOAT_EQ(q[0].u, a.u0);
    EXPECT_FLOAT_EQ(q[1].u, a.u1);
    EXPECT_FLOAT_EQ(q[2].v, a.v1);
    // A and V are a classic kerning pair. The second quad starts at the plain advance plus its own
    // left bearing, so no kerning is applied.
    EXPECT_FLOAT_EQ(q[4].x, float(a.advance + v.left));
    EXPECT_EQ(q[0].color, 0xFFFFFFFFu);
    const std::vector<uint32_t> indices = Indices(*text);
    // The corners go top left, top right, bottom left, bottom right, and the two triangles share
    // the edge from 1 to 2. Only two quads are compared, as the range has room for 20.
    EXPECT_EQ((std::vector<uint32_t>(indices.begin(), indices.begin() + 12)),
              (std::vector<uint32_t>{0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6}));
}

TEST_F(TextFixture, ShadowQuadsComeFirst)
{
    std::shared_ptr<CGfxText2D> text = MakeText("abcdefghij", "Shadow");
    // Ten characters with a shadow each make 20 quads, exactly one step.
    EXPECT_EQ(text->GetVertexRange().Count, 80);
    std::vector<SGfxVertexTex1> q = Vertices(*text, 8);
    // Quads come in pairs, each shadow directly before its own character: vertices 0 to 3 are the
    // shadow of 'a', 4 to 7 the letter itself.
    EXPECT_FLOAT_EQ(q[0].x, q[4].x + 2.0f);
    EXPECT_FLOAT_EQ(q[0].y, q[4].y + 3.0f);
    // Alpha is the top byte, and 0.5 * 255 = 127.5 is cut down to 0x7F.
    EXPECT_EQ(q[0].color, 0x7F000000u);
    EXPECT_EQ(q[4].color, 0xFFFFFFFFu);
    const std::vector<uint32_t> indices = Indices(*text);
    EXPECT_EQ((std::vector<uint32_t>(indices.begin(), indices.begin() + 18)),
              (std::vector<uint32_t>{0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6, 8, 9, 10, 9, 11, 10}));
    ASSERT_EQ(text->GetBatches().size(), 1u);
    EXPECT_EQ(text->GetBatches()[0].TriangleCount, 40);
}

TEST_F(TextFixture, CharactersAreBatchedByPageAndDrawnPageByPage)
{
    // The text will use this same font instance, so the page changes below must be made before
    // MakeText builds the batches.
    std::shared_ptr<CGfxFont> font = renderer->AcquireFont("Default");
    ASSERT_NE(font, nullptr);
    CGfxFontInstance& instance = *font->GetInstance();
    instance.pages.resize(3, instance.pages[0]);
    instance.glyphs['a'].page = 2;
    instance.glyphs['b'].page = 0;
    instance.glyphs['c'].page = 7; // past the pages: drawn with the missing glyph's list
    // Vertices stay in text order and only the indices are grouped by page. Both 'b' quads
    // (vertices 4 to 7 and 12 to 15) come first on page 0, then both 'a' quads on page 2, starting
    // at index 2 * 6 = 12.
    std::shared_ptr<CGfxText2D> text = MakeText("abab");
    const std::vector<SGfxTextBatch>& batches = text->GetBatches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].Page, 0);
    EXPECT_EQ(batches[0].FirstIndex, 0);
    EXPECT_EQ(batches[0].TriangleCount, 4);
    EXPECT_EQ(batches[1].Page, 2);
    EXPECT_EQ(batches[1].FirstIndex, 12);
    const std::vector<uint32_t> indices = Indices(*text);
    EXPECT_EQ((std::vector<uint32_t>(indices.begin(), indices.begin() + 24)),
              (std::vector<uint32_t>{4, 5, 6, 5, 7, 6, 12, 13, 14, 13, 15, 14,
                                     0, 1, 2, 1, 3, 2, 8,  9,  10, 9,  11, 10}));

    Backend().calls.clear();
    // These states are the opposite of what text drawing needs, so the checks below show both that
    // Draw sets its own and that it puts the caller's back.
    Backend().EnableAlphaBlend(false);
    Backend().SetSrcBlend(BLEND_ONE);
    Backend().EnableAlphaTest(true);
    ASSERT_TRUE(text->Draw(renderer->GetBackend()));
    std::vector<RecordedCall> draws = Backend().Of("RenderIndexed");
    ASSERT_EQ(draws.size(), 2u);
    // FirstIndex counts from the start of the text's range, so Draw has to add the range's
    // position in the shared buffer.
    EXPECT_EQ(draws[0].first, uint32_t(text->GetIndexRange().Start));
    EXPECT_EQ(draws[1].first, uint32_t(text->GetIndexRange().Start + 12));
    EXPECT_EQ(draws[0].count, 4u);
    // The indices count from the text's first vertex; the base moves them to its place in the
    // vertex buffer.
    EXPECT_EQ(draws[0].base, text->GetVertexRange().Start);
    EXPECT_EQ(draws[0].vertexCount, uint32_t(text->GetVertexRange().Count));
    EXPECT_EQ(draws[0].src, BLEND_SRC_ALPHA);
    EXPECT_EQ(draws[0].dst, BLEND_INV_SRC_ALPHA);
    EXPECT_FALSE(draws[0].alphaTest);
    EXPECT_EQ(draws[0].texture0, font->GetPageTexture(0)->GetName());
    EXPECT_FALSE(Backend().IsAlphaBlendEnabled());
    EXPECT_EQ(Backend().GetSrcBlend(), BLEND_ONE);
    EXPECT_TRUE(Backend().IsAlphaTestEnabled());

    text->SetText("c");
    text->Prepare(renderer->GetBackend());
    ASSERT_EQ(text->GetBatches().size(), 1u);
    // Pages 0 to 2 exist, so the batch carries 3, one past the last page, and not the glyph's own
    // 7.
    EXPECT_EQ(text->GetBatches()[0].Page, 3);
}

TEST_F(TextFixture, LongTextsSwitchToWideIndices)
{
    struct {
        size_t characters;
        // The rounded range decides, not the highest index used. 16380 characters fill whole steps
        // and give 65520 vertices; 16381 round up to 16400 quads and 65600 vertices, past the
        // 65536 that 16 bits reach, although the last used index would be only 65523.
        bool wide;
    } cases[] = {{16380, false}, {16381, true}, {40000, true}};
    for (const auto& c : cases) {
        std::shared_ptr<CGfxText2D> text = MakeText(std::string(c.characters, 'i'));
        EXPECT_EQ(text->UsesWideIndices(), c.wide) << c.characters;
        const std::vector<uint32_t> indices = Indices(*text);
        // The first index of the last quad. Four further on is that quad's highest vertex, for
        // example 4 * 39999 + 3 = 159999 with 40000 characters, which would be wrong if an index
        // had been cut to 16 bits.
        const size_t last = 6 * c.characters - 6;
        ASSERT_GT(indices.size(), last + 5);
        EXPECT_EQ(indices[last + 4], 4 * (c.characters - 1) + 3) << c.characters;
        ASSERT_EQ(text->GetBatches().size(), 1u);
        EXPECT_EQ(text->GetBatches()[0].TriangleCount, int32_t(2 * c.characters));
    }
}

TEST_F(TextFixture, PixelAlignmentSnapsOnlyUnscaledTexts)
{
    std::shared_ptr<CGfxText2D> text = MakeText("snap");
    IRenderer& r = *renderer->GetBackend();
    r.SetViewTransform(matrix4{});
    text->SetMatrix(TranslationMatrix(10.45f, 3.5f, 0.0f));
    matrix4 m = text->GetTextTransform(r);
    EXPECT_FLOAT_EQ(m(3, 0), 10.0f);
    // An exact half goes down here: 3.5 becomes 3.
    EXPECT_FLOAT_EQ(m(3, 1), 3.0f);
    EXPECT_FLOAT_EQ(m(0, 0), 1.0f);

    text->SetMatrix(MultiplyMatrix(ScaleMatrix(1.2f, 1.2f, 1.0f), TranslationMatrix(10.45f, 3.5f, 0.0f)));
    // With a scale of 1.2 the position keeps its fraction.
    m = text->GetTextTransform(r);
    EXPECT_FLOAT_EQ(m(3, 0), 10.45f);
    EXPECT_FLOAT_EQ(m(0, 0), 1.2f);

    // A quarter turn stays a quarter turn, on whole pixels.
    matrix4 turn;
    turn(0, 0) = 0.0f;
    turn(0, 1) = 1.0f;
    turn(1, 0) = -1.0f;
    turn(1, 1) = 0.0f;
    turn(3, 0) = 5.7f;
    turn(3, 1) = 2.2f;
    text->SetMatrix(turn);
    m = text->GetTextTransform(r);
    EXPECT_FLOAT_EQ(m(0, 1), 1.0f);
    EXPECT_FLOAT_EQ(m(1, 0), -1.0f);
    // 5.7 becomes 6, so snapping goes to the nearest pixel and does not just drop the fraction.
    EXPECT_FLOAT_EQ(m(3, 0), 6.0f);
    EXPECT_FLOAT_EQ(m(3, 1), 2.0f);

    text->SetPixelAlign(false);
    text->SetMatrix(TranslationMatrix(10.45f, 3.5f, 0.0f));
    EXPECT_FLOAT_EQ(text->GetTextTransform(r)(3, 0), 10.45f);
}

TEST_F(TextFixture, FontsOfAnotherSizeAreScaled)
{
    std::shared_ptr<CGfxText2D> text = MakeText("half", "Scaled");
    IRenderer& r = *renderer->GetBackend();
    text->SetMatrix(TranslationMatrix(4.3f, 0.0f, 0.0f));
    const matrix4 m = text->GetTextTransform(r);
    // The font's 8 / 16 goes into the matrix, and because the text is then scaled, x stays at 4.3.
    EXPECT_FLOAT_EQ(m(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(m(3, 0), 4.3f);
    std::shared_ptr<CGfxFont> font = text->GetHeldFont();
    EXPECT_FLOAT_EQ(text->GetTextWidth(), font->MeasureText("half", nullptr, nullptr));
    float ascent = 0, descent = 0;
    font->MeasureText("half", &ascent, &descent);
    // The descent is negative below the baseline, so subtracting it adds it to the height.
    EXPECT_FLOAT_EQ(text->GetTextHeight(), ascent - descent);
    EXPECT_EQ(text->GetFontLineHeight(), font->GetLineHeight());
    EXPECT_FLOAT_EQ(text->GetLineHeight(), float(font->GetLineHeight()));
    EXPECT_EQ(text->GetFontHeight(), font->GetFullHeight());
}

TEST_F(TextFixture, EmptyTextsAndMissingFonts)
{
    auto text = std::make_shared<CGfxText2D>();
    EXPECT_EQ(text->GetFontName(), "Default");
    EXPECT_TRUE(text->GetPixelAlign());
    text->Load();
    Backend().calls.clear();
    // With nothing to draw, Draw succeeds without touching the backend; text without a font makes
    // it return false further down.
    EXPECT_TRUE(text->Draw(renderer->GetBackend()));
    EXPECT_TRUE(Backend().calls.empty());

    // On a loaded text a new name replaces the held font at once, and an unknown name leaves none.
    text->SetFont("Nowhere");
    EXPECT_EQ(text->GetHeldFont(), nullptr);
    text->SetText("abc");
    text->Prepare(renderer->GetBackend());
    EXPECT_FALSE(text->Draw(renderer->GetBackend()));
    EXPECT_FLOAT_EQ(text->GetTextWidth(), 0.0f);
    EXPECT_EQ(text->GetFontHeight(), 0);

    // Not loaded: the metrics come from the renderer's font of that name.
    auto idle = std::make_shared<CGfxText2D>();
    idle->SetText("abc");
    EXPECT_EQ(idle->GetHeldFont(), nullptr);
    EXPECT_GT(idle->GetTextWidth(), 0.0f);
    EXPECT_GT(idle->GetFontAscender(), 0);
    EXPECT_LT(idle->GetFontDescender(), 0);
}
