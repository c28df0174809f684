// Fonts: instance keys and rounding, FreeType rasterisation of DejaVu at several sizes, glyph packing,
// shared instances and pages, side files (sound and damaged), metrics, measuring and rebuilding.
#include "font_test_support.h"

#include "gfx/font_rounding.h"

#include "renderer/renderer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

using namespace Tovik;
using namespace TovikTest;

namespace {

// Checks fonts from the plain helpers up to whole fonts drawn with DejaVu. The fixture's tests
// follow one path: PutFont or a side file supplies the data, Define the definition, and then
// either fonts->Get builds the font alone or renderer->AcquireFont also makes its page textures.
// Fonts with the same source and gensize share one instance, which holds the glyphs and pages,
// while size, ascender override and shadow belong to the font. Page textures last while a font in
// use needs them, so tests keep the instance and drop the font to watch them go.
std::string Ascii()
{
    std::string text;
    // The last step takes c to 127, which a signed char still holds, so the loop ends; the result
    // has 95 characters.
    for (char c = ' '; c <= '~'; ++c)
        text += c;
    return text;
}

// No two glyphs of one page share a pixel, and every glyph lies inside its page.
void ExpectPackedCleanly(const CGfxFontInstance& instance)
{
    std::vector<std::pair<uint32_t, const SGlyph*>> placed;
    // Only final glyphs own pixels. A substituted glyph repeats the place of another and would be
    // taken for an overlap.
    for (const auto& [code, g] : instance.glyphs)
        if (g.state == GLYPH_FINAL)
            placed.push_back({code, &g});
    for (size_t i = 0; i < placed.size(); ++i) {
        const SGlyph& a = *placed[i].second;
        ASSERT_GE(a.page, 0);
        ASSERT_LT(a.page, instance.GetPageCount());
        const SGlyphPage& page = instance.pages[size_t(a.page)];
        EXPECT_LE(a.x + a.width, page.width) << placed[i].first;
        EXPECT_LE(a.y + a.height, page.height) << placed[i].first;
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const SGlyph& b = *placed[j].second;
            if (a.page != b.page || a.width == 0 || b.width == 0 || a.height == 0 || b.height == 0)
                continue;
            // The right and bottom edges are exclusive, so neighbours may touch: a glyph at x 0 of
            // width 6 and one at x 6 are apart.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << placed[i].first << " and " << placed[j].first << " overlap";
        }
    }
}

} // namespace

TEST(FontHelpers, KeysCountsAndRounding)
{
    SFontDesc desc;
    desc.source = "fonts/title.ttf";
    desc.gensize = 24;
    // The key is the source in upper case with the dot turned into an underscore, followed by
    // gensize; size takes no part, so fonts of different sizes can share an instance.
    EXPECT_EQ(MakeFontInstanceKey(desc), "FONTS/TITLE_TTF_24");

    // Characters are counted, not bytes: the third text has 5 bytes and 3 characters. Stray
    // continuation bytes, as in the last one, count one each.
    struct {
        const char* text;
        int count;
    } counts[] = {
        {"", 0},        {"abc", 3}, {"\xC3\xA9t\xC3\xA9", 3}, {"\xE2\x80\x9C", 1}, {"\xF0\x9F\x98\x80x", 2},
        {"\x80\x80", 2}};
    for (const auto& c : counts)
        EXPECT_EQ(CountUtf8Chars(c.text), c.count) << c.text;

    // The two roundings differ between a half and roughly 0.6: 2.6 gives 3 by half up but 2 by
    // snap, and 2.7 gives 3 by both. Half up adds 0.5 and cuts toward zero, so -0.7 becomes -0.2
    // and then 0, not -1.
    struct {
        float value;
        int halfUp;
        int snap;
    } rounding[] = {{10.45f, 10, 10}, {3.5f, 4, 3}, {3.39f, 3, 3}, {3.61f, 4, 4},
                    {2.6f, 3, 2},     {2.7f, 3, 3}, {-0.7f, 0, 0}};
    for (const auto& r : rounding) {
        EXPECT_EQ(RoundHalfUp(r.value), r.halfUp) << r.value;
        EXPECT_EQ(RoundSnap(r.value), r.snap) << r.value;
    }
}

TEST(FontHelpers, PageWidthFollowsTheGlyphCountAndSizes)
{
    // The widths expected are powers of two, from 64 for a single small glyph to 1024, where ten
    // thousand glyphs of 40 still stop.
    EXPECT_EQ(ComputeFontPageWidth(10, 10 * 20, 10, 20, 20), 128);
    EXPECT_EQ(ComputeFontPageWidth(200, 200 * 20, 200, 20, 20), 512);
    EXPECT_EQ(ComputeFontPageWidth(1, 5, 1, 5, 5), 64);
    EXPECT_EQ(ComputeFontPageWidth(10000, 10000 * 40, 10000, 40, 40), 1024);
    // The glyphs are narrow, two of 5 pixels; the 300 alone lifts the page to 512, the next power
    // of two.
    EXPECT_EQ(ComputeFontPageWidth(2, 10, 2, 300, 5), 512);
    // One wide glyph among narrow ones widens the page so that it fits.
    EXPECT_EQ(ComputeFontPageWidth(3, 700 + 2, 3, 10, 700), 1024);
}

TEST(FontPacking, GlyphsLargerThanAPageAreRefused)
{
    LogRecorder log;
    std::map<uint32_t, SGlyph> glyphs;
    for (uint32_t c = 'a'; c <= 'z'; ++c) {
        SGlyph g;
        g.width = 12;
        g.height = int16_t(10 + c % 7);
        glyphs[c] = g;
    }
    // Three outsizes: T is too tall and W too wide for a page, while B at 700 still fits and
    // forces a wide one.
    SGlyph tall;
    tall.width = 30;
    tall.height = 2000;
    glyphs['T'] = tall;
    SGlyph wide;
    wide.width = 1500;
    wide.height = 10;
    glyphs['W'] = wide;
    SGlyph broad;
    broad.width = 700;
    broad.height = 10;
    glyphs['B'] = broad;

    std::vector<SGlyphPage> pages;
    int finalised = 0;
    // The callback accepts every glyph and counts the calls. The 27 expected below are the 26
    // letters and B, so a refused glyph is never offered to it.
    PackFontGlyphs(glyphs, int(glyphs.size()), false, pages,
                   [&](uint32_t, SGlyph&) { return ++finalised > 0; });
    EXPECT_EQ(glyphs['T'].state, GLYPH_MISSING);
    EXPECT_EQ(glyphs['W'].state, GLYPH_MISSING);
    EXPECT_TRUE(log.Contains("does not fit a page"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(finalised, 27);
    EXPECT_EQ(glyphs['B'].state, GLYPH_FINAL);
    EXPECT_LE(glyphs['B'].x + glyphs['B'].width, pages[0].width);
    for (uint32_t c = 'a'; c <= 'z'; ++c) {
        EXPECT_EQ(glyphs[c].state, GLYPH_FINAL);
        EXPECT_LE(glyphs[c].x + glyphs[c].width, pages[0].width);
        EXPECT_LE(glyphs[c].y + glyphs[c].height, pages[0].height);
    }
}

TEST(FontPacking, ManyTallGlyphsFillSeveralPages)
{
    std::map<uint32_t, SGlyph> glyphs;
    // Five across and three down is the most a page of 1024 by 1024 could take, so 60 glyphs need
    // at least four.
    for (uint32_t c = 0; c < 60; ++c) {
        SGlyph g;
        g.width = 200;
        g.height = 300;
        glyphs[c] = g;
    }
    std::vector<SGlyphPage> pages;
    int failing = 0;
    // Fails for code 7 on the first call only. Were the packer to ask again the glyph would load,
    // so the missing state below shows that it asks once.
    PackFontGlyphs(glyphs, 60, true, pages,
                   [&](uint32_t code, SGlyph&) { return code != 7 || ++failing > 1; });
    ASSERT_GT(pages.size(), 1u);
    EXPECT_EQ(glyphs[7].state, GLYPH_MISSING); // its glyph could not be loaded
    for (const auto& [code, g] : glyphs) {
        if (code == 7)
            continue;
        ASSERT_EQ(g.state, GLYPH_FINAL) << code;
        EXPECT_LE(g.y + g.height, pages[size_t(g.page)].height);
        EXPECT_LE(pages[size_t(g.page)].height, kFontPageMaxSize);
    }
}

TEST_F(FontFixture, RasterisesDejaVuAndScalesItsMetrics)
{
    PutFont("fonts/sans.ttf");
    // Drawn at 32 and shown at 16, so the instance's measures are halved in the font.
    Define("Title", "fonts/sans.ttf", 16, 32, Ascii() + "\xC3\xA9");
    SFontDesc& overridden = Define("Small", "fonts/sans.ttf", 16, 32, Ascii());
    overridden.hasAscender = true;
    overridden.ascender = 12;

    std::shared_ptr<CGfxFont> font = fonts->Get("title");
    ASSERT_NE(font, nullptr);
    const CGfxFontInstance& instance = *font->GetInstance();
    EXPECT_TRUE(instance.valid);
    EXPECT_FALSE(instance.fromSideFile);
    EXPECT_EQ(instance.key, "FONTS/SANS_TTF_32");
    EXPECT_EQ(instance.name, "fonts/sans.ttf");
    EXPECT_GT(instance.ascender, 0);
    EXPECT_LT(instance.descender, 0);
    // Scaled first and rounded after; the full height is then the difference of the rounded
    // values, so it matches them exactly.
    EXPECT_EQ(font->GetAscender(), RoundHalfUp(instance.ascender * 0.5f));
    EXPECT_EQ(font->GetDescender(), RoundHalfUp(instance.descender * 0.5f));
    EXPECT_EQ(font->GetFullHeight(), font->GetAscender() - font->GetDescender());
    EXPECT_EQ(font->GetInstanceAscender(), instance.ascender);
    EXPECT_GT(font->GetInkTop(), 0);
    EXPECT_LT(font->GetInkBottom(), 0);

    const SGlyph& a = font->FindGlyph('A');
    EXPECT_EQ(a.state, GLYPH_FINAL);
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.advance, a.width / 2);
    EXPECT_EQ(font->FindGlyph(0xE9).state, GLYPH_FINAL);
    // The no-break space has no record of its own: the very same glyph object as the space is
    // returned.
    EXPECT_EQ(&font->FindGlyph(160), &font->FindGlyph(32));
    ExpectPackedCleanly(instance);
    // Get makes no textures; acquiring through the renderer does.
    for (const SGlyphPage& page : instance.pages)
        EXPECT_EQ(page.texture, nullptr);

    std::shared_ptr<CGfxFont> small = fonts->Get("Small");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetAscender(), 12);
    EXPECT_EQ(small->GetInstance(), font->GetInstance());
    EXPECT_EQ(fonts->GetInstanceCount(), 1u);
}

TEST_F(FontFixture, PagesExistWhileAFontIsInUseAndAreShared)
{
    PutFont("sans.ttf");
    Define("A", "sans.ttf", 20, 20, Ascii());
    Define("B", "sans.ttf", 24, 20, Ascii());
    std::shared_ptr<CGfxFont> a = renderer->AcquireFont("A");
    ASSERT_NE(a, nullptr);
    // Held by the test so that the pages can still be looked at after both fonts are gone.
    const std::shared_ptr<CGfxFontInstance> instance = a->GetInstance();
    ASSERT_GE(instance->GetPageCount(), 1);
    std::shared_ptr<ITexture> page0 = instance->pages[0].texture;
    ASSERT_NE(page0, nullptr);
    EXPECT_EQ(page0->GetWidth(), uint16_t(instance->pages[0].width));
    EXPECT_EQ(a->GetPageTexture(0), page0);
    // Past the pages, the renderer's default texture.
    EXPECT_EQ(a->GetPageTexture(instance->GetPageCount()), renderer->GetDefaultTexture());
    EXPECT_EQ(a->GetPageTexture(-1), renderer->GetDefaultTexture());

    const size_t made = Pixels().pixelsOf.size();
    std::shared_ptr<CGfxFont> b = renderer->AcquireFont("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetInstance(), instance);
    EXPECT_EQ(Pixels().pixelsOf.size(), made) << "the second font reuses the pages";
    EXPECT_EQ(b->GetPageTexture(0), page0);

    page0.reset();
    // B still uses the pages, so they stay; they go with the last font, at the reset of b.
    a.reset();
    EXPECT_NE(instance->pages[0].texture, nullptr);
    b.reset();
    EXPECT_EQ(instance->pages[0].texture, nullptr);
    EXPECT_FALSE(instance->ArePagesInUse());
    // Used again: the pages are made again.
    std::shared_ptr<CGfxFont> again = renderer->AcquireFont("a");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(instance->pages[0].texture, nullptr);
}

// The first pages are made from the coverage rendered while the font was built, pages made again after
// their release from the font file: both give the same pixels, in grey and in monochrome sizes.
TEST_F(FontFixture, PagesMadeAgainFromTheFontFileMatchTheFirstOnes)
{
    PutFont("sans.ttf");
    Define("Grey", "sans.ttf", 20, 20, Ascii());
    Define("Mono", "sans.ttf", 7, 7, Ascii());
    for (const char* name : {"Grey", "Mono"}) {
        SCOPED_TRACE(name);
        // Copies the pixels of each page, because the textures they are found by are released
        // before the comparison.
        auto pagesOf = [&](const std::shared_ptr<CGfxFont>& font) {
            std::vector<std::vector<uint32_t>> out;
            for (int p = 0; p < font->GetInstance()->GetPageCount(); ++p)
                out.push_back(Pixels().pixelsOf[font->GetPageTexture(p).get()]);
            return out;
        };
        std::shared_ptr<CGfxFont> font = renderer->AcquireFont(name);
        ASSERT_NE(font, nullptr);
        const std::shared_ptr<CGfxFontInstance> instance = font->GetInstance();
        const std::vector<std::vector<uint32_t>> first = pagesOf(font);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(first[0].empty());
        font.reset();
        // Without this release the second acquire would hand back the first textures and the
        // comparison would prove nothing.
        ASSERT_EQ(instance->pages[0].texture, nullptr);
        font = renderer->AcquireFont(name);
        ASSERT_NE(font, nullptr);
        // The instance outlives its page textures, so the glyph places are the old ones and the
        // new pixels must land on them.
        EXPECT_EQ(font->GetInstance(), instance);
        EXPECT_TRUE(pagesOf(font) == first);
    }
}

TEST_F(FontFixture, SmallSizesRasteriseMonochrome)
{
    PutFont("mono.ttf", "DejaVuSansMono.ttf");
    Define("Tiny", "mono.ttf", 7, 7, "ABCabc123");
    Define("Normal", "mono.ttf", 12, 12, "ABCabc123");
    // Gathers the distinct alpha values of the first page; a font that failed gives an empty set,
    // which fails both checks below without touching a null font.
    auto coverage = [&](const std::string& name) {
        std::shared_ptr<CGfxFont> font = renderer->AcquireFont(name);
        std::set<uint32_t> alphas;
        if (!font)
            return alphas;
        const std::vector<uint32_t>& pixels = Pixels().pixelsOf[font->GetPageTexture(0).get()];
        for (uint32_t p : pixels) {
            // The colour is plain white and the coverage sits in the top byte alone.
            EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu);
            alphas.insert(p >> 24);
        }
        return alphas;
    };
    EXPECT_EQ(coverage("Tiny"), (std::set<uint32_t>{0, 255}));
    std::set<uint32_t> grey = coverage("Normal");
    EXPECT_GT(grey.size(), 2u);
}

TEST_F(FontFixture, PixelsOfAGlyphLieInsideItsRectangle)
{
    PutFont("sans.ttf");
    Define("F", "sans.ttf", 40, 40, "IO.");
    std::shared_ptr<CGfxFont> font = renderer->AcquireFont("F");
    ASSERT_NE(font, nullptr);
    const CGfxFontInstance& instance = *font->GetInstance();
    ASSERT_EQ(instance.GetPageCount(), 1);
    const int W = instance.pages[0].width;
    const std::vector<uint32_t>& pixels = Pixels().pixelsOf[font->GetPageTexture(0).get()];
    ASSERT_EQ(pixels.size(), size_t(W) * size_t(instance.pages[0].height));
    for (size_t i = 0; i < pixels.size(); ++i) {
        if ((pixels[i] >> 24) == 0)
            continue;
        const int x = int(i % size_t(W)), y = int(i / size_t(W));
        bool inside = false;
        for (const auto& [code, g] : instance.glyphs)
            inside |= x >= g.x && x < g.x + g.width && y >= g.y && y < g.y + g.height;
        ASSERT_TRUE(inside) << x << "," << y;
    }
    const SGlyph& o = font->FindGlyph('O');
    EXPECT_NEAR(o.u1 - o.u0, float(o.width) / float(W), 1e-6f);
}

TEST_F(FontFixture, MissingTypographicMarksBorrowThePlainGlyph)
{
    PutFont("sans.ttf");
    Define("F", "sans.ttf", 20, 20, "\"'-A");
    std::shared_ptr<CGfxFont> font = fonts->Get("F");
    ASSERT_NE(font, nullptr);
    CGfxFontInstance& instance = *font->GetInstance();
    // Code points the font file lacks.
    SGlyph missing;
    missing.state = GLYPH_MISSING;
    instance.glyphs[0x201C] = missing;
    instance.glyphs[0x2014] = missing;
    instance.glyphs[0xE777] = missing;

    // The second round acquires the font again on records already settled, which must change
    // nothing.
    for (int round = 0; round < 2; ++round) {
        std::shared_ptr<CGfxFont> used = AcquireAs(font);
        const SGlyph& quote = font->FindGlyph(0x201C);
        const SGlyph& plain = font->FindGlyph('"');
        EXPECT_EQ(quote.state, GLYPH_SUBSTITUTED);
        EXPECT_EQ(quote.x, plain.x);
        EXPECT_EQ(quote.advance, plain.advance);
        EXPECT_EQ(quote.u1, plain.u1);
        EXPECT_EQ(font->FindGlyph(0x2014).x, font->FindGlyph('-').x);
        EXPECT_EQ(instance.glyphs.count(0xE777), 0u);
        EXPECT_EQ(&font->FindGlyph(0xE777), &instance.missingGlyph);
    }
}

// A loading job lays text out with a font while the drawing thread makes the font's pages: the records
// are settled when the font is built, and making the pages changes none of them.
TEST_F(FontFixture, MakingThePagesLeavesTheBuiltGlyphRecordsAsTheyAre)
{
    PutFont("sans.ttf");
    // A private-use code point the font lacks, beside plain ones.
    Define("F", "sans.ttf", 20, 20, "\"-A\xEE\x9D\xB7");
    std::shared_ptr<CGfxFont> font = fonts->Get("F");
    ASSERT_NE(font, nullptr);
    const CGfxFontInstance& instance = *font->GetInstance();
    EXPECT_EQ(instance.glyphs.count(0xE777), 0u);
    EXPECT_EQ(&font->FindGlyph(0xE777), &instance.missingGlyph);
    // A copy of the values and, apart from it, the addresses: text being laid out may hold
    // pointers to the records, so they must neither change nor move.
    const std::map<uint32_t, SGlyph> built = instance.glyphs;
    std::vector<const SGlyph*> addresses;
    for (const auto& entry : instance.glyphs)
        addresses.push_back(&entry.second);
    std::shared_ptr<CGfxFont> used = AcquireAs(font);
    ASSERT_EQ(instance.glyphs.size(), built.size());
    size_t i = 0;
    for (const auto& [code, glyph] : instance.glyphs) {
        SCOPED_TRACE(code);
        ASSERT_EQ(built.count(code), 1u);
        EXPECT_EQ(std::memcmp(&glyph, &built.at(code), sizeof(SGlyph)), 0);
        EXPECT_EQ(&glyph, addresses[i++]);
    }
}

TEST_F(FontFixture, MissingGlyphAndMeasuring)
{
    PutFont("sans.ttf");
    Define("Half", "sans.ttf", 16, 32, "AV ");
    std::shared_ptr<CGfxFont> font = fonts->Get("Half");
    ASSERT_NE(font, nullptr);
    const CGfxFontInstance& instance = *font->GetInstance();
    const SGlyph& m = instance.missingGlyph;
    // The box of the missing glyph comes from the ascender and descender alone. With 30 and -8 the
    // span is 38, giving a width of 19, a height of 37 and an advance of 20.
    const int span = instance.ascender - instance.descender;
    EXPECT_EQ(m.state, GLYPH_PLACED);
    EXPECT_EQ(m.width, span / 2);
    EXPECT_EQ(m.height, span - 1);
    EXPECT_EQ(m.top, instance.ascender);
    EXPECT_EQ(m.advance, m.width + 1);
    // One past the last page, which GetPageTexture answers with the default texture.
    EXPECT_EQ(m.page, instance.GetPageCount());
    EXPECT_EQ(m.u1, 1.0f);

    float ascent = -1.0f, descent = -1.0f;
    // None of x, y and z is in the definition, so three missing glyphs are measured.
    EXPECT_FLOAT_EQ(font->MeasureText("xyz", &ascent, &descent), 3.0f * m.advance * 0.5f);
    EXPECT_FLOAT_EQ(ascent, m.top * 0.5f);
    EXPECT_FLOAT_EQ(descent, float(m.top - m.height) * 0.5f);

    const SGlyph& a = font->FindGlyph('A');
    const SGlyph& v = font->FindGlyph('V');
    // Advances add up without kerning.
    EXPECT_FLOAT_EQ(font->MeasureText("AVA", nullptr, nullptr), (2.0f * a.advance + v.advance) * 0.5f);
    EXPECT_FLOAT_EQ(font->MeasureChars(2, "AVA", nullptr, &descent), (a.advance + v.advance) * 0.5f);
    // A and V stand on the baseline, so nothing reaches below it.
    EXPECT_FLOAT_EQ(descent, 0.0f);
    float positions[3], advances[3];
    // Positions are running sums that start at 0, so the advance of the last character appears in
    // no position.
    font->GetAdvances("AVA", 3, positions, advances);
    EXPECT_FLOAT_EQ(positions[0], 0.0f);
    EXPECT_FLOAT_EQ(positions[1], a.advance * 0.5f);
    EXPECT_FLOAT_EQ(positions[2], (a.advance + v.advance) * 0.5f);
    EXPECT_FLOAT_EQ(advances[1], v.advance * 0.5f);
    font->GetAdvances("A", 1, nullptr, advances);
    EXPECT_FLOAT_EQ(advances[0], a.advance * 0.5f);
}

TEST_F(FontFixture, CreateFailuresAreNotCachedButTheirInstanceIs)
{
    PutFont("sans.ttf");
    Define("NoFile", "absent.ttf", 12, 12, "abc");
    // The gensizes on this font file differ so that each failure has a key of its own; with a
    // shared key the instance count below would be smaller.
    Define("NoChars", "sans.ttf", 12, 13, "");
    Define("NoSize", "sans.ttf", 12, 0, "abc");
    SFontDesc& fixed = Define("NotDynamic", "sans.ttf", 12, 14, "abc");
    // Not dynamic and without a side file, so there is nothing to build from although the font
    // file exists.
    fixed.dynamic = false;
    files->Put("broken.ttf", Bytes(100, 0x5A));
    Define("Broken", "broken.ttf", 12, 12, "abc");
    for (const char* name : {"Unknown", "NoFile", "NoChars", "NoSize", "NotDynamic", "Broken"}) {
        EXPECT_EQ(fonts->Get(name), nullptr) << name;
        EXPECT_EQ(fonts->Find(name), nullptr) << name;
    }
    // Six names but five instances: Unknown has no definition and so no key.
    EXPECT_EQ(fonts->GetInstanceCount(), 5u);
    ASSERT_NE(fonts->FindInstance("ABSENT_TTF_12"), nullptr);
    EXPECT_FALSE(fonts->FindInstance("ABSENT_TTF_12")->valid);
    // The file arrives later, yet the failed instance still holds the key.
    PutFont("absent.ttf");
    EXPECT_EQ(fonts->Get("NoFile"), nullptr);
}

TEST_F(FontFixture, ReleasingAnInstanceCountsDown)
{
    PutFont("sans.ttf");
    Define("F", "sans.ttf", 12, 12, "abc");
    ASSERT_NE(fonts->Get("F"), nullptr);
    // The count falls to zero and the instance leaves the table; a second release of the same key
    // finds nothing and changes nothing.
    fonts->ReleaseInstance("SANS_TTF_12");
    EXPECT_EQ(fonts->FindInstance("SANS_TTF_12"), nullptr);
    fonts->ReleaseInstance("SANS_TTF_12");
    EXPECT_EQ(fonts->GetInstanceCount(), 0u);
}

TEST_F(FontFixture, ChangedDefinitionRebuildsTheFont)
{
    PutFont("sans.ttf");
    Define("F", "sans.ttf", 12, 12, Ascii());
    std::shared_ptr<CGfxFont> font = renderer->AcquireFont("F");
    ASSERT_NE(font, nullptr);
    // Kept alive here so that its address cannot be used again for the new instance, which would
    // make the comparison below meaningless.
    const std::shared_ptr<CGfxFontInstance> before = font->GetInstance();
    EXPECT_FALSE(font->NeedsRebuild());
    definitions["F"].shadowOffset = {2.0f, 2.0f};
    EXPECT_TRUE(font->NeedsRebuild());
    definitions["F"].gensize = 24;
    definitions["F"].size = 24;
    // Rebuilds in place: the font object the caller holds stays and takes a new instance with its
    // pages.
    fonts->RestoreInUse();
    EXPECT_NE(font->GetInstance(), before);
    EXPECT_EQ(font->GetInstance()->genSize, 24);
    EXPECT_EQ(font->GetSize(), 24);
    EXPECT_EQ(font->GetShadowOffset()[0], 2.0f);
    EXPECT_TRUE(font->HasPages());
    EXPECT_NE(font->GetPageTexture(0), renderer->GetDefaultTexture());
    EXPECT_FALSE(font->NeedsRebuild());
    EXPECT_EQ(fonts->FindInstance("SANS_TTF_12"), nullptr);
    // With the definition gone there is nothing to rebuild from, so the font is left as it is.
    definitions.erase("F");
    EXPECT_FALSE(font->NeedsRebuild());
}

TEST_F(FontFixture, ShadowColourTakesTheTintAlpha)
{
    PutFont("sans.ttf");
    SFontDesc& desc = Define("S", "sans.ttf", 12, 12, "a");
    desc.hasShadow = true;
    desc.shadowColor = {1.0f, 0.0f, 0.5f, 0.5f};
    desc.shadowOffset = {1.0f, 2.0f};
    std::shared_ptr<CGfxFont> font = fonts->Get("S");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->HasShadow());
    EXPECT_EQ(font->GetShadowOffset()[1], 2.0f);
    // Alpha is 0.5 * 0.5 = 0.25, or 63.75 of 255, cut to 0x3F; blue at 127.5 is cut to 0x7F.
    EXPECT_EQ(font->GetShadowColorArgb({1.0f, 1.0f, 1.0f, 0.5f}), 0x3FFF007Fu);
}

// ---- side files
// --------------------------------------------------------------------------------------------

namespace {
SGlyph SideGlyph(int16_t x, int16_t width, int16_t top, int16_t height, int16_t advance, int16_t page = 0)
{
    SGlyph g;
    g.state = GLYPH_FINAL;
    g.x = x;
    g.width = width;
    g.top = top;
    g.height = height;
    g.advance = advance;
    g.page = page;
    // Texture coordinates for a page of 64 by 32, the size of the images the tests supply: x 8 and
    // width 6 give u0 0.125 and u1 0.21875.
    g.u0 = x / 64.0f;
    g.u1 = (x + width) / 64.0f;
    g.v1 = height / 32.0f;
    return g;
}
} // namespace

TEST_F(FontFixture, ReadsAPreRenderedFont)
{
    files->Put("pages/side.png", MakeRgbaPng(64, 32, 0xFFFFFFFF));
    files->Put("SIDE_TTF_10.desc", MakeDescFile("pages/side.png", 10, 9, -3, 12,
                                                {{'a', SideGlyph(0, 6, 6, 6, 7)},
                                                 {'b', SideGlyph(8, 6, 9, 12, 7)},
                                                 {'a', SideGlyph(20, 5, 5, 5, 6)}}));
    SFontDesc& desc = Define("Side", "side.ttf", 20, 10, "ab");
    // No font file has been put under this name, so the font can come only from the side file.
    desc.dynamic = false;
    std::shared_ptr<CGfxFont> font = renderer->AcquireFont("Side");
    ASSERT_NE(font, nullptr);
    const CGfxFontInstance& instance = *font->GetInstance();
    EXPECT_TRUE(instance.fromSideFile);
    EXPECT_EQ(instance.name, "pages/side.png");
    EXPECT_EQ(instance.glyphs.size(), 2u);
    EXPECT_EQ(font->FindGlyph('a').x, 20) << "a repeated code point overwrites";
    // The highest top and the lowest bottom both come from b: 9 and 9 - 12 = -3.
    EXPECT_EQ(instance.maxTop, 9);
    EXPECT_EQ(instance.minBottom, -3);
    // Shown at 20 from a size of 10, so measures double: 9 gives 18 and 12 gives 24. The descender
    // becomes -6, to which half up adds 0.5 before cutting.
    EXPECT_EQ(font->GetAscender(), 18);
    EXPECT_EQ(font->GetDescender(), -5); // -5.5 rounds toward zero
    EXPECT_EQ(font->GetLineHeight(), 24);
    ASSERT_EQ(instance.GetPageCount(), 1);
    EXPECT_EQ(instance.pages[0].width, 64);
    EXPECT_EQ(instance.pages[0].height, 32);
    EXPECT_NE(font->GetPageTexture(0), renderer->GetDefaultTexture());
    EXPECT_EQ(instance.missingGlyph.page, 1);

    // In editor mode, or with the renderer option, the side file is not read.
    editorMode = true;
    PutFont("side2.ttf");
    files->Put("SIDE2_TTF_10.desc", files->files["side_ttf_10.desc"]);
    Define("Side2", "side2.ttf", 10, 10, "ab");
    std::shared_ptr<CGfxFont> rasterised = fonts->Get("Side2");
    ASSERT_NE(rasterised, nullptr);
    EXPECT_FALSE(rasterised->GetInstance()->fromSideFile);
    editorMode = false;
    options = kFontOptionNoSideFiles;
    PutFont("side3.ttf");
    files->Put("SIDE3_TTF_10.desc", files->files["side_ttf_10.desc"]);
    Define("Side3", "side3.ttf", 10, 10, "ab");
    ASSERT_NE(fonts->Get("Side3"), nullptr);
    EXPECT_FALSE(fonts->Get("Side3")->GetInstance()->fromSideFile);
}

TEST_F(FontFixture, DamagedSideFilesAreRefused)
{
    // One entry behind a header that starts with the count in four bytes, low byte first, and then
    // a name field up to byte 260.
    const Bytes good = MakeDescFile("page.png", 10, 9, -3, 12, {{'a', SideGlyph(0, 6, 6, 6, 7)}});
    Bytes huge = good;
    // Turns the count of 1 into 0x7F000001.
    huge[3] = 0x7F;
    Bytes oneMore = good;
    oneMore[0] = 2;
    Bytes unterminated = good;
    // Fills all 256 bytes of the name, leaving no zero to end it.
    std::fill(unterminated.begin() + 4, unterminated.begin() + 260, 'x');
    Bytes unnamed = good;
    unnamed[4] = 0;
    // The file has a single page, 0, so 1 and -2 both lie outside it.
    const Bytes pageOne = MakeDescFile("page.png", 10, 9, -3, 12, {{'a', SideGlyph(0, 6, 6, 6, 7, 1)}});
    const Bytes pageNegative = MakeDescFile("page.png", 10, 9, -3, 12, {{'a', SideGlyph(0, 6, 6, 6, 7, -2)}});
    struct {
        const char* what;
        Bytes bytes;
        const char* logged;
    } cases[] = {
        {"header cut", Bytes(good.begin(), good.begin() + 100), "too short"},
        {"huge count", huge, "do not fit"},
        {"count past the entries", oneMore, "do not fit"},
        {"entry cut", Bytes(good.begin(), good.end() - 1), "do not fit"},
        {"name not terminated", unterminated, "not terminated"},
        {"empty name", unnamed, "empty"},
        {"page past the pages", pageOne, "names page 1"},
        {"negative page", pageNegative, "names page -2"},
    };
    files->Put("page.png", MakeRgbaPng(64, 32, 0xFFFFFFFF));
    int size = 10;
    for (const auto& c : cases) {
        LogRecorder log;
        // A new size for each case gives a new key, because a failed instance keeps its key and
        // would answer for the next case.
        ++size;
        const std::string name = "F" + std::to_string(size);
        files->Put("SIDE_TTF_" + std::to_string(size) + ".desc", c.bytes);
        SFontDesc& desc = Define(name, "side.ttf", size, size, "a");
        desc.dynamic = false;
        EXPECT_EQ(fonts->Get(name), nullptr) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    }
    // A dynamic font whose side file is damaged is rasterised instead.
    PutFont("side.ttf");
    files->Put("SIDE_TTF_30.desc", pageOne);
    Define("Dyn", "side.ttf", 30, 30, "a");
    std::shared_ptr<CGfxFont> font = fonts->Get("Dyn");
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->GetInstance()->fromSideFile);
    // The sound file still reads.
    files->Put("SIDE_TTF_40.desc", good);
    Define("Good", "side.ttf", 40, 40, "a");
    ASSERT_NE(fonts->Get("Good"), nullptr);
    EXPECT_TRUE(fonts->Get("Good")->GetInstance()->fromSideFile);
}

TEST_F(FontFixture, SideFilePageWithoutTextureUsesTheDefault)
{
    files->Put("NOPAGE_TTF_10.desc",
               MakeDescFile("gone.png", 10, 9, -3, 12, {{'a', SideGlyph(0, 6, 6, 6, 7)}}));
    SFontDesc& desc = Define("F", "nopage.ttf", 10, 10, "a");
    desc.dynamic = false;
    std::shared_ptr<CGfxFont> font = renderer->AcquireFont("F");
    ASSERT_NE(font, nullptr);
    // The missing image does not fail the font; only its page falls back.
    EXPECT_EQ(font->GetPageTexture(0), renderer->GetDefaultTexture());
}

TEST(FontServices, ReadTheEngineFontRegistryWhileItLives)
{
    auto registry = std::make_shared<CFontRegistry>();
    SFontDesc desc;
    desc.source = "fonts/a.ttf";
    desc.size = 14;
    desc.gensize = 28;
    ASSERT_TRUE(registry->AddFont("Body", desc));
    SGfxFontServices services = MakeFontServices(registry);
    SFontDesc out;
    ASSERT_TRUE(services.getFontDefinition("body", out));
    EXPECT_EQ(out.gensize, 28);
    EXPECT_FALSE(out.characters.empty());
    EXPECT_FALSE(services.getFontDefinition("Title", out));
    std::set<uint32_t> characters;
    EXPECT_FALSE(services.getFontCharacters("fonts/b.ttf", 28, characters));
    // The services do not keep the registry alive: once its last owner lets go, lookups answer
    // false instead of reading a dead object.
    registry.reset();
    EXPECT_FALSE(services.getFontDefinition("Body", out));
}
