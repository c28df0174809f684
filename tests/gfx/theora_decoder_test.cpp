// The Ogg decoder over Theora movies made by the test: frame choice by granule time, the end and a
// restart, the alpha companion, the copy of a picture with an offset, refused sizes, damaged or cut files.
#include "gfx/theora_decoder.h"

#include "gfx/yuv_convert.h"
#include "movie_decoder_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tovik;
using TovikTest::FlatFrame;
using TovikTest::MemoryTexture;
using TovikTest::NearYuva;

namespace {

class OggDecoderTest : public TovikTest::MovieDecoderTest<COggDecoder, 32, 32> {
protected:
    // Three frames at 25 a second with luma 50, 100 and 150.
    void AddMovie(const std::string& name, int width = 32, int height = 32)
    {
        files->files[name] =
            TovikTest::MakeOgg({{50, 128, 128}, {100, 90, 160}, {150, 128, 128}}, width, height, 25);
    }
};

} // namespace

TEST_F(OggDecoderTest, ReportsPictureAndFrameSizesAndAnUnknownFrameCount)
{
    AddMovie("intro.ogv", 40, 24);
    auto decoder = OpenMovie("intro.ogv");
    ASSERT_TRUE(decoder);
    int width = 0, height = 0, count = 0;
    EXPECT_TRUE(decoder->GetSize(width, height));
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 24);
    EXPECT_TRUE(decoder->GetFrameSize(width, height));
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 32);
    EXPECT_TRUE(decoder->GetFrameCount(count));
    EXPECT_EQ(count, -1);
    EXPECT_FLOAT_EQ(decoder->GetTime(), 0.0f);

    COggDecoder empty;
    EXPECT_FALSE(empty.GetSize(width, height));
    EXPECT_FALSE(empty.GetFrameSize(width, height));
    EXPECT_FALSE(empty.Update(0.0f, true));
    EXPECT_FLOAT_EQ(empty.GetTime(), 0.0f);
}

TEST_F(OggDecoderTest, ShowsTheFirstFrameStartingAtOrAfterTheTime)
{
    AddMovie("intro.ogv");
    auto decoder = OpenMovie("intro.ogv");
    ASSERT_TRUE(decoder);
    EXPECT_EQ(CurrentLuma(*decoder), -1); // nothing decoded yet

    // Frame n starts at n / 25 s and ends at (n + 1) / 25 s; the clock gives the shown frame's end.
    struct Step {
        float time;
        bool absolute;
        bool result;
        float frameTime;
        int luma;
    };
    const Step steps[] = {
        {0.0f, true, true, 0.04f, 50},    {0.04f, true, true, 0.08f, 100}, {0.0f, false, true, 0.08f, 100},
        {0.01f, false, true, 0.12f, 150}, {0.0f, true, true, 0.04f, 50},   {0.02f, true, true, 0.08f, 100},
        {0.081f, true, false, 0.12f, -1},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(decoder->Update(step.time, step.absolute), step.result) << step.time;
        EXPECT_NEAR(decoder->GetTime(), step.frameTime, 1e-6) << step.time;
        if (step.luma >= 0) {
            EXPECT_NEAR(CurrentLuma(*decoder), step.luma, 3) << step.time;
        }
    }
}

TEST_F(OggDecoderTest, EndOfMovieThenRewindPlaysFromTheStart)
{
    AddMovie("intro.ogv");
    auto decoder = OpenMovie("intro.ogv");
    ASSERT_TRUE(decoder);
    int updates = 0;
    while (updates < 10 && decoder->Update(0.04f, false))
        ++updates;
    EXPECT_EQ(updates, 2); // 0.04 and 0.08; no frame starts at 0.12 or later
    EXPECT_TRUE(decoder->Rewind());
    EXPECT_FLOAT_EQ(decoder->GetTime(), 0.0f);
    EXPECT_TRUE(decoder->Advance(0.0f, false));
    EXPECT_NEAR(CurrentLuma(*decoder), 50, 3);
    EXPECT_TRUE(decoder->Close());
    EXPECT_FALSE(decoder->Update(0.0f, false));
}

TEST_F(OggDecoderTest, CopiesKnownColoursInBothFormats)
{
    AddMovie("intro.ogv");
    auto decoder = OpenMovie("intro.ogv");
    ASSERT_TRUE(decoder);
    ASSERT_TRUE(decoder->Update(0.04f, true)); // the second frame: luma 100, U 90, V 160
    MemoryTexture yuva(32, 32, TEXTURE_FORMAT_YUVA);
    ASSERT_TRUE(decoder->CopyFrame(std::shared_ptr<ITexture>(&yuva, [](ITexture*) {})));
    EXPECT_TRUE(NearYuva(yuva.At(10, 10), 100, 90, 160, 255));

    MemoryTexture abgr(32, 32, TEXTURE_FORMAT_ARGB8888, false);
    ASSERT_TRUE(decoder->CopyFrame(std::shared_ptr<ITexture>(&abgr, [](ITexture*) {})));
    // Red in the lowest byte: red 149, green 86, blue 23.
    EXPECT_NEAR(abgr.At(10, 10)[0], 149, 6);
    EXPECT_NEAR(abgr.At(10, 10)[1], 86, 6);
    EXPECT_NEAR(abgr.At(10, 10)[2], 23, 6);
}

// Four coloured quarters encoded by ffmpeg in each chroma layout Theora has (4:4:4 is ffmpeg's choice
// for RGB sources): every quarter keeps its colour in both texture formats.
TEST_F(OggDecoderTest, FinerChromaLayoutsKeepTheirColours)
{
    struct Quarter {
        int x, y;
        uint8_t red, green, blue;
    };
    const Quarter quarters[] = {
        {8, 8, 255, 0, 0}, {24, 8, 0, 255, 0}, {8, 24, 0, 0, 255}, {24, 24, 255, 255, 0}};
    for (const char* layout : {"420", "422", "444"}) {
        SCOPED_TRACE(layout);
        const std::string name = std::string("quads") + layout + ".ogv";
        files->files[name] = TovikTest::ReadFile(TovikTest::DataPath("gfx/" + name));
        auto decoder = OpenMovie(name);
        ASSERT_TRUE(decoder);
        ASSERT_TRUE(decoder->Update(0.0f, true));
        MemoryTexture abgr(32, 32, TEXTURE_FORMAT_ARGB8888, false);
        ASSERT_TRUE(decoder->CopyFrame(std::shared_ptr<ITexture>(&abgr, [](ITexture*) {})));
        MemoryTexture yuva(32, 32, TEXTURE_FORMAT_YUVA);
        ASSERT_TRUE(decoder->CopyFrame(std::shared_ptr<ITexture>(&yuva, [](ITexture*) {})));
        for (const Quarter& quarter : quarters) {
            SCOPED_TRACE(testing::Message() << quarter.x << "," << quarter.y);
            const uint8_t* pixel = abgr.At(quarter.x, quarter.y);
            EXPECT_NEAR(pixel[0], quarter.red, 12);
            EXPECT_NEAR(pixel[1], quarter.green, 12);
            EXPECT_NEAR(pixel[2], quarter.blue, 12);
            // Studio-range chroma of the quarter's colour (BT.601).
            const double u = 128 + (-0.148 * quarter.red - 0.291 * quarter.green + 0.439 * quarter.blue);
            const double v = 128 + (0.439 * quarter.red - 0.368 * quarter.green - 0.071 * quarter.blue);
            EXPECT_NEAR(yuva.At(quarter.x, quarter.y)[1], u, 6);
            EXPECT_NEAR(yuva.At(quarter.x, quarter.y)[2], v, 6);
        }
    }
}

// A sharp colour edge one pixel off the 4:2:0 grid, in each layout that can hold it: in 4:2:2 between rows
// 16 and 17 (every chroma row is its own), in 4:4:4 also between columns 16 and 17. Every pixel around the
// corner keeps the colour of its own side in both texture formats.
TEST_F(OggDecoderTest, ChromaIsReadAtTheClipsOwnResolution)
{
    struct Layout {
        const char* name;
        int format;
        int shiftX;
        int shiftY;
    };
    const Layout layouts[] = {{"4:2:2", TH_PF_422, 1, 0}, {"4:4:4", TH_PF_444, 0, 0}};
    // Luma 110 throughout; up to row 16 and column 16 the chroma gives a red, beyond it a blue.
    const uint8_t luma = 110;
    const uint8_t inside[2] = {80, 210};
    const uint8_t outside[2] = {210, 80};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const int chromaWidth = 32 >> layout.shiftX;
        const int chromaHeight = 32 >> layout.shiftY;
        // Whether the chroma sample that pixel (x, y) reads lies on the red side.
        auto red = [&](int x, int y) {
            return ((x >> layout.shiftX) << layout.shiftX) <= 16 &&
                   ((y >> layout.shiftY) << layout.shiftY) <= 16;
        };
        TovikTest::OggPlanes planes{std::vector<uint8_t>(32 * 32, luma), {}, {}};
        for (int cy = 0; cy < chromaHeight; ++cy)
            for (int cx = 0; cx < chromaWidth; ++cx) {
                const uint8_t* chroma = red(cx << layout.shiftX, cy << layout.shiftY) ? inside : outside;
                planes.u.push_back(chroma[0]);
                planes.v.push_back(chroma[1]);
            }
        files->files["edge.ogv"] = TovikTest::MakeOggFrames({planes}, 32, 32, 25, layout.format);
        auto decoder = OpenMovie("edge.ogv");
        ASSERT_TRUE(decoder);
        ASSERT_TRUE(decoder->Update(0.0f, true));
        MemoryTexture abgr(32, 32, TEXTURE_FORMAT_ARGB8888, false);
        ASSERT_TRUE(decoder->CopyFrame(std::shared_ptr<ITexture>(&abgr, [](ITexture*) {})));
        MemoryTexture yuva(32, 32, TEXTURE_FORMAT_YUVA);
        ASSERT_TRUE(decoder->CopyFrame(std::shared_ptr<ITexture>(&yuva, [](ITexture*) {})));
        const uint32_t* table = YuvToRgbTable();
        for (int y = 14; y < 20; ++y)
            for (int x = 14; x < 20; ++x) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                const uint8_t* chroma = red(x, y) ? inside : outside;
                EXPECT_NEAR(yuva.At(x, y)[1], chroma[0], 16);
                EXPECT_NEAR(yuva.At(x, y)[2], chroma[1], 16);
                const uint32_t expected =
                    YuvSumToAbgr(table[luma] + table[256 + chroma[0]] + table[512 + chroma[1]]);
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(abgr.At(x, y)[channel], (expected >> (8 * channel)) & 0xFF, 32) << channel;
            }
    }
}

TEST_F(OggDecoderTest, PictureOffsetCopyStopsAtThePlaneEdge)
{
    // A 24 x 20 picture at (8, 4) in a 32 x 32 frame: the copy reads 24 columns and 28 rows from the offset.
    files->files["offset.ogv"] = TovikTest::MakeOgg({{80, 128, 128}}, 24, 20, 25, 8, 4);
    auto decoder = OpenMovie("offset.ogv");
    ASSERT_TRUE(decoder);
    int width = 0, height = 0;
    ASSERT_TRUE(decoder->GetFrameSize(width, height));
    ASSERT_EQ(width, 32);
    ASSERT_EQ(height, 32);
    ASSERT_TRUE(decoder->Update(0.0f, true));
    MemoryTexture texture(32, 32, TEXTURE_FORMAT_YUVA);
    ASSERT_TRUE(decoder->CopyFrame(std::shared_ptr<ITexture>(&texture, [](ITexture*) {})));
    EXPECT_TRUE(NearYuva(texture.At(0, 0), 80, 128, 128, 255));
    EXPECT_EQ(0, std::memcmp(texture.At(24, 3), texture.At(23, 3), 4)); // border column
    EXPECT_EQ(texture.At(25, 3)[0], 0xCD);                              // beyond the plane: untouched
    EXPECT_EQ(0, std::memcmp(texture.At(0, 28), texture.At(0, 27), 25 * 4));
    EXPECT_EQ(texture.At(0, 29)[0], 0xCD);
}

TEST_F(OggDecoderTest, AlphaCompanionLumaBecomesAlphaAndAnotherSizeIsDropped)
{
    AddMovie("intro.ogv");
    files->files["intro_alpha.ogv"] =
        TovikTest::MakeOgg({{125, 128, 128}, {240, 128, 128}, {125, 128, 128}}, 32, 32, 25);
    auto decoder = OpenMovie("intro.ogv");
    ASSERT_TRUE(decoder);
    EXPECT_TRUE(decoder->HasAlpha());
    ASSERT_TRUE(decoder->Update(0.0f, true));
    MemoryTexture texture(32, 32, TEXTURE_FORMAT_YUVA);
    std::shared_ptr<ITexture> handle(&texture, [](ITexture*) {});
    ASSERT_TRUE(decoder->CopyFrame(handle));
    EXPECT_NEAR(texture.At(3, 3)[3], 127, 3);
    ASSERT_TRUE(decoder->Update(0.04f, true));
    ASSERT_TRUE(decoder->CopyFrame(handle));
    EXPECT_EQ(texture.At(3, 3)[3], 255);

    AddMovie("other.ogv");
    files->files["other_alpha.ogv"] = TovikTest::MakeOgg({{200, 128, 128}}, 32, 48, 25);
    auto opaque = OpenMovie("other.ogv");
    ASSERT_TRUE(opaque);
    EXPECT_FALSE(opaque->HasAlpha());
    ASSERT_TRUE(opaque->Update(0.0f, true));
    ASSERT_TRUE(opaque->CopyFrame(handle));
    EXPECT_EQ(texture.At(3, 3)[3], 255);
}

TEST_F(OggDecoderTest, RefusesMissingFilesOtherDataAndOversizedFrames)
{
    auto decoder = std::make_shared<COggDecoder>();
    EXPECT_FALSE(decoder->Open(""));
    ASSERT_TRUE(decoder->Open("missing.ogv"));
    EXPECT_FALSE(decoder->Initialize());

    files->files["text.ogv"] = std::string(10000, 'x');
    EXPECT_FALSE(OpenMovie("text.ogv"));

    const std::string movie = TovikTest::MakeOgg({{50, 128, 128}}, 32, 32, 25);
    files->files["huge.ogv"] = TovikTest::PatchOggSize(movie, 16400, 32);
    EXPECT_FALSE(OpenMovie("huge.ogv"));
    files->files["fine.ogv"] = TovikTest::PatchOggSize(movie, 32, 32);
    EXPECT_TRUE(OpenMovie("fine.ogv")); // the patch itself keeps a valid file
}

TEST_F(OggDecoderTest, CutAndDamagedFilesStopWithoutCrashing)
{
    std::vector<FlatFrame> frames;
    for (int i = 0; i < 12; ++i)
        frames.push_back({static_cast<uint8_t>(40 + i * 10), 128, 128});
    const std::string movie = TovikTest::MakeOgg(frames, 32, 32, 25);
    const std::vector<std::string> variants =
        CutAndDamaged(movie,
                      {size_t(3), size_t(30), size_t(100), movie.size() / 3, movie.size() / 2,
                       movie.size() - 7, movie.size() - 1},
                      {size_t(40), movie.size() / 2, movie.size() - 30});
    // Restarting a damaged file must not crash either.
    const int played = PlayVariants("cut.ogv", variants, true);
    EXPECT_GT(played, 0);
}
