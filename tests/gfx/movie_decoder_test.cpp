// The shared frame copy of the movie decoders: the Y, U, V, A layout of format 11, the 32-bit conversion
// with alpha bytes from the alpha movie, the border column and row, and refused textures.
#include "gfx/movie_decoder.h"
#include "gfx/theora_decoder.h"
#include "gfx/webm_decoder.h"
#include "gfx/yuv_convert.h"

#include "movie_decoder_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Tovik;
using TovikTest::MemoryTexture;

namespace {

// A picture with a distinct luma per pixel and distinct chroma per chroma sample: a 2 x 2 block in 4:2:0,
// or the layout the chroma shifts give.
struct TestPicture {
    TestPicture(int width, int height, int chromaShiftX = 1, int chromaShiftY = 1)
        : w(width), h(height), sx(chromaShiftX), sy(chromaShiftY), cw((width + (1 << sx) - 1) >> sx)
    {
        const int ch = (height + (1 << sy) - 1) >> sy;
        y.resize(static_cast<size_t>(width) * height);
        u.resize(static_cast<size_t>(cw) * ch);
        v.resize(u.size());
        a.resize(y.size());
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                y[row * width + x] = static_cast<uint8_t>(16 + (row * 7 + x * 3) % 200);
                a[row * width + x] = static_cast<uint8_t>((row * 5 + x) % 256);
            }
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = static_cast<uint8_t>(100 + i % 50);
            v[i] = static_cast<uint8_t>(150 - i % 40);
        }
        picture.y = y.data();
        picture.u = u.data();
        picture.v = v.data();
        picture.yStride = width;
        picture.uvStride = cw;
        picture.width = width;
        picture.height = height;
        picture.chromaShiftX = sx;
        picture.chromaShiftY = sy;
        alpha.luma = a.data();
        alpha.stride = width;
        alpha.width = width;
        alpha.height = height;
    }
    uint8_t Y(int x, int row) const { return y[row * w + x]; }
    uint8_t U(int x, int row) const { return u[(row >> sy) * cw + (x >> sx)]; }
    uint8_t V(int x, int row) const { return v[(row >> sy) * cw + (x >> sx)]; }
    uint8_t A(int x, int row) const { return a[row * w + x]; }

    int w, h, sx, sy, cw;
    std::vector<uint8_t> y, u, v, a;
    MoviePicture picture;
    MovieAlphaPlane alpha;
};

} // namespace

TEST(MovieFrameCopy, VideoFormatPacksYuvAndAlphaPerPixel)
{
    TestPicture source(5, 3);
    MemoryTexture texture(5, 3, TEXTURE_FORMAT_YUVA);
    ASSERT_TRUE(CopyMovieFrame(texture, source.picture, &source.alpha, "test"));
    const uint8_t* alphaTable = VideoAlphaTable();
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 5; ++x) {
            const uint8_t* p = texture.At(x, row);
            EXPECT_EQ(p[0], source.Y(x, row));
            EXPECT_EQ(p[1], source.U(x, row));
            EXPECT_EQ(p[2], source.V(x, row));
            EXPECT_EQ(p[3], alphaTable[source.A(x, row)]);
        }
    EXPECT_EQ(texture.locks, 1);
    EXPECT_EQ(texture.unlocks, 1);

    MemoryTexture opaque(5, 3, TEXTURE_FORMAT_YUVA);
    ASSERT_TRUE(CopyMovieFrame(opaque, source.picture, nullptr, "test"));
    EXPECT_EQ(opaque.At(4, 2)[3], 255);
}

TEST(MovieFrameCopy, BorderRepeatsTheLastColumnAndRowAndLeavesTheRest)
{
    // A 320 x 240 frame in a 512 x 256 texture, in both formats.
    TestPicture source(320, 240);
    for (uint32_t format : {TEXTURE_FORMAT_ARGB8888, TEXTURE_FORMAT_YUVA}) {
        MemoryTexture texture(512, 256, format);
        ASSERT_TRUE(CopyMovieFrame(texture, source.picture, &source.alpha, "test"));
        for (int row : {0, 117, 239}) {
            EXPECT_EQ(0, std::memcmp(texture.At(320, row), texture.At(319, row), 4)) << row;
            EXPECT_EQ(texture.At(321, row)[0], 0xCD);
        }
        EXPECT_EQ(0, std::memcmp(texture.At(0, 240), texture.At(0, 239), 321 * 4));
        EXPECT_EQ(texture.At(321, 240)[0], 0xCD);
        EXPECT_EQ(texture.At(0, 241)[0], 0xCD);
        EXPECT_EQ(texture.At(511, 255)[3], 0xCD);
    }
}

TEST(MovieFrameCopy, ColourFormatConvertsInTheTextureByteOrderAndSetsAlpha)
{
    TestPicture source(4, 4);
    const uint8_t* alphaTable = VideoAlphaTable();
    for (bool blueLowest : {true, false}) {
        MemoryTexture texture(6, 5, TEXTURE_FORMAT_ARGB8888, blueLowest);
        ASSERT_TRUE(CopyMovieFrame(texture, source.picture, &source.alpha, "test"));
        const uint32_t sum = YuvToRgbTable()[source.Y(3, 1)] + YuvToRgbTable()[256 + source.U(3, 1)] +
                             YuvToRgbTable()[512 + source.V(3, 1)];
        uint32_t want = blueLowest ? YuvSumToArgb(sum) : YuvSumToAbgr(sum);
        want = (want & 0x00FFFFFFu) | (static_cast<uint32_t>(alphaTable[source.A(3, 1)]) << 24);
        uint32_t got;
        std::memcpy(&got, texture.At(3, 1), 4);
        EXPECT_EQ(got, want) << blueLowest;
        // The border pixels carry the alpha of the pixel they repeat.
        EXPECT_EQ(texture.At(4, 1)[3], alphaTable[source.A(3, 1)]);
        EXPECT_EQ(texture.At(4, 4)[3], alphaTable[source.A(3, 3)]);
        EXPECT_EQ(texture.At(5, 1)[3], 0xCD);
    }
}

TEST(MovieFrameCopy, RefusesOtherFormatsAndToleratesTexturesWithoutPixels)
{
    TestPicture source(4, 4);
    MemoryTexture alphaOnly(4, 4, TEXTURE_FORMAT_A8);
    EXPECT_FALSE(CopyMovieFrame(alphaOnly, source.picture, nullptr, "test"));
    EXPECT_EQ(alphaOnly.locks, 0);

    MemoryTexture noPixels(4, 4, TEXTURE_FORMAT_ARGB8888);
    noPixels.lockFails = true;
    EXPECT_TRUE(CopyMovieFrame(noPixels, source.picture, nullptr, "test"));
    EXPECT_EQ(noPixels.At(0, 0)[0], 0xCD);
}

TEST(MovieFrameCopy, PictureLargerThanTheTextureIsCutAndSmallAlphaIsIgnored)
{
    TestPicture source(40, 30);
    MemoryTexture texture(16, 8, TEXTURE_FORMAT_YUVA);
    ASSERT_TRUE(CopyMovieFrame(texture, source.picture, &source.alpha, "test"));
    EXPECT_EQ(texture.At(15, 7)[0], source.Y(15, 7));
    EXPECT_EQ(texture.pixels[static_cast<size_t>(16) * 4], 0xCD); // the pitch padding stays untouched

    TestPicture small(8, 8);
    MemoryTexture opaque(16, 8, TEXTURE_FORMAT_YUVA);
    ASSERT_TRUE(CopyMovieFrame(opaque, source.picture, &small.alpha, "test"));
    EXPECT_EQ(opaque.At(10, 5)[3], 255);
}

namespace {

struct YuvaCase {
    const char* name;
    int chromaShiftX, chromaShiftY;
    bool withAlpha;
};

class MovieYuvaCopyTest : public testing::TestWithParam<YuvaCase> {};

} // namespace

// A picture wider than a few hundred pixels, of odd size, in each chroma layout, with and without alpha,
// in a texture one column and one row larger: every pixel holds its own luma, its chroma sample's U and V
// and the alpha of its alpha luma (255 without), the border repeats the last column and row.
TEST_P(MovieYuvaCopyTest, EveryPixelHoldsItsOwnSamples)
{
    const YuvaCase& c = GetParam();
    const int width = 517, height = 7;
    TestPicture source(width, height, c.chromaShiftX, c.chromaShiftY);
    MemoryTexture texture(width + 1, height + 1, TEXTURE_FORMAT_YUVA);
    ASSERT_TRUE(CopyMovieFrame(texture, source.picture, c.withAlpha ? &source.alpha : nullptr, "test"));
    int mismatches = 0;
    for (int row = 0; row <= height; ++row)
        for (int x = 0; x <= width; ++x) {
            const int px = std::min(x, width - 1), prow = std::min(row, height - 1);
            const uint8_t want[4] = {source.Y(px, prow), source.U(px, prow), source.V(px, prow),
                                     c.withAlpha ? VideoAlphaTable()[source.A(px, prow)] : uint8_t{255}};
            if (std::memcmp(texture.At(x, row), want, 4) != 0 && ++mismatches < 5)
                ADD_FAILURE() << c.name << " at " << x << "," << row;
        }
    EXPECT_EQ(mismatches, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, MovieYuvaCopyTest,
                         testing::Values(YuvaCase{"420", 1, 1, false}, YuvaCase{"420_alpha", 1, 1, true},
                                         YuvaCase{"422_alpha", 1, 0, true}, YuvaCase{"444", 0, 0, false},
                                         YuvaCase{"444_alpha", 0, 0, true}),
                         [](const testing::TestParamInfo<YuvaCase>& info) { return info.param.name; });

namespace {

class MovieTimingTest : public TovikTest::MovieFilesTest {
protected:
    // The luma at the centre of the frame shown after an absolute update to the time; -1 at the end.
    template <class Decoder> static int LumaAt(Decoder& decoder, float time)
    {
        if (!decoder.Update(time, true))
            return -1;
        MemoryTexture texture(32, 24, TEXTURE_FORMAT_YUVA);
        if (!decoder.CopyFrame(std::shared_ptr<ITexture>(&texture, [](ITexture*) {})))
            return -2;
        return texture.At(16, 12)[0];
    }
};

} // namespace

// One movie of 12 flat frames at 25 a second (luma 40 + 14 n), encoded by ffmpeg as VP8 in WebM and as
// Theora in Ogg: both decoders show, for each time, the first frame that starts at or after it.
TEST_F(MovieTimingTest, BothDecodersShowTheSameFrameAtTheSameTime)
{
    files->files["steps.webm"] = TovikTest::ReadFile(TovikTest::DataPath("gfx/steps.webm"));
    files->files["steps.ogv"] = TovikTest::ReadFile(TovikTest::DataPath("gfx/steps.ogv"));
    auto webm = std::make_shared<CWebmDecoder>();
    auto ogg = std::make_shared<COggDecoder>();
    ASSERT_TRUE(webm->Open("steps.webm") && webm->Initialize());
    ASSERT_TRUE(ogg->Open("steps.ogv") && ogg->Initialize());
    struct Case {
        float time;
        int frame; // -1: the end
    };
    // Forward and backward, at frame starts, between them, and past the last frame's start.
    const Case cases[] = {{0.0f, 0}, {0.04f, 1}, {0.02f, 1},  {0.0401f, 1}, {0.041f, 2},   {0.12f, 3},
                          {0.2f, 5}, {0.19f, 5}, {0.001f, 1}, {0.44f, 11},  {0.3999f, 10}, {0.441f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const int webmLuma = LumaAt(*webm, c.time);
        const int oggLuma = LumaAt(*ogg, c.time);
        if (c.frame < 0) {
            EXPECT_EQ(webmLuma, -1);
            EXPECT_EQ(oggLuma, -1);
            continue;
        }
        EXPECT_NEAR(webmLuma, 40 + 14 * c.frame, 4);
        EXPECT_NEAR(oggLuma, 40 + 14 * c.frame, 4);
    }
}

// A companion with fewer frames ends first: the picture plays to its end with the companion's last alpha,
// in both containers.
TEST_F(MovieTimingTest, ShorterCompanionKeepsItsLastAlphaToTheMoviesEnd)
{
    const std::vector<TovikTest::FlatFrame> frames = {{50, 128, 128}, {100, 90, 160}, {150, 128, 128}};
    files->files["intro.webm"] = TovikTest::MakeWebm(frames, {0, 40, 80}, 32, 24);
    files->files["intro_alpha.webm"] = TovikTest::MakeWebm({{125, 128, 128}}, {0}, 32, 24);
    files->files["intro.ogv"] = TovikTest::MakeOgg(frames, 32, 24, 25);
    files->files["intro_alpha.ogv"] = TovikTest::MakeOgg({{125, 128, 128}}, 32, 24, 25);
    auto webm = std::make_shared<CWebmDecoder>();
    auto ogg = std::make_shared<COggDecoder>();
    ASSERT_TRUE(webm->Open("intro.webm") && webm->Initialize() && webm->HasAlpha());
    ASSERT_TRUE(ogg->Open("intro.ogv") && ogg->Initialize() && ogg->HasAlpha());
    MemoryTexture texture(32, 24, TEXTURE_FORMAT_YUVA);
    std::shared_ptr<ITexture> handle(&texture, [](ITexture*) {});
    for (CMovieDecoder* decoder :
         {static_cast<CMovieDecoder*>(webm.get()), static_cast<CMovieDecoder*>(ogg.get())}) {
        for (const float time : {0.0f, 0.04f, 0.08f}) {
            SCOPED_TRACE(time);
            ASSERT_TRUE(decoder->Update(time, true));
            ASSERT_TRUE(decoder->CopyFrame(handle));
            EXPECT_NEAR(texture.At(3, 3)[0], 50 + 1250 * time, 3);
            EXPECT_NEAR(texture.At(3, 3)[3], 127, 3);
        }
        EXPECT_FALSE(decoder->Update(0.12f, true));
    }
}

// ffmpeg's VP8 from yuva420p keeps each frame's alpha plane as a VP8 frame in the block's additions: with
// no companion, those alpha values are the frame's, in both copy formats.
TEST_F(MovieTimingTest, WebmAlphaInBlockAdditionsIsTheFramesAlpha)
{
    files->files["steps_yuva.webm"] = TovikTest::ReadFile(TovikTest::DataPath("gfx/steps_yuva.webm"));
    auto webm = std::make_shared<CWebmDecoder>();
    ASSERT_TRUE(webm->Open("steps_yuva.webm") && webm->Initialize());
    EXPECT_TRUE(webm->HasAlpha());
    MemoryTexture yuva(32, 24, TEXTURE_FORMAT_YUVA);
    MemoryTexture argb(32, 24, TEXTURE_FORMAT_ARGB8888);
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(webm->Update(0.04f * frame, true));
        ASSERT_TRUE(webm->CopyFrame(std::shared_ptr<ITexture>(&yuva, [](ITexture*) {})));
        ASSERT_TRUE(webm->CopyFrame(std::shared_ptr<ITexture>(&argb, [](ITexture*) {})));
        EXPECT_NEAR(yuva.At(16, 12)[0], 40 + 14 * frame, 4);
        EXPECT_NEAR(yuva.At(16, 12)[3], 10 + 20 * frame, 4);
        EXPECT_EQ(argb.At(16, 12)[3], yuva.At(16, 12)[3]);
    }
    EXPECT_FALSE(webm->Update(0.441f, true)); // the end, as without alpha
    // Played again from the start, after a close and a new start.
    ASSERT_TRUE(webm->Close() && webm->Initialize());
    EXPECT_TRUE(webm->HasAlpha());
    ASSERT_TRUE(webm->Update(0.0f, true));
    ASSERT_TRUE(webm->CopyFrame(std::shared_ptr<ITexture>(&yuva, [](ITexture*) {})));
    EXPECT_NEAR(yuva.At(16, 12)[3], 10, 4);

    // A companion is the alpha the movie names: it goes before the additions.
    files->files["steps_yuva_alpha.webm"] = TovikTest::MakeWebm({{240, 128, 128}}, {0}, 32, 24);
    auto withCompanion = std::make_shared<CWebmDecoder>();
    ASSERT_TRUE(withCompanion->Open("steps_yuva.webm") && withCompanion->Initialize());
    ASSERT_TRUE(withCompanion->Update(0.0f, true));
    ASSERT_TRUE(withCompanion->CopyFrame(std::shared_ptr<ITexture>(&yuva, [](ITexture*) {})));
    EXPECT_EQ(yuva.At(16, 12)[3], 255);
}
