// The WebM decoder over VP8 movies made by the test: frame choice by time, relative and absolute steps,
// the end and a restart, the alpha companion, refused sizes, and damaged or cut files.
#include "gfx/webm_decoder.h"

#include "movie_decoder_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Tovik;
using TovikTest::FlatFrame;
using TovikTest::MemoryTexture;
using TovikTest::NearYuva;

namespace {

// A test puts a movie's bytes into the files map under a name and opens the decoder by that name,
// so no movie made here touches the disk.
class WebmDecoderTest : public TovikTest::MovieDecoderTest<CWebmDecoder, 32, 24> {
protected:
    // Three frames at 0, 40 and 80 ms with luma 50, 100 and 150.
    void AddMovie(const std::string& name, int width = 32, int height = 24)
    {
        // Each triple is luma, U and V. Only the middle frame has chroma away from the neutral
        // 128, which lets the colour test notice swapped or missing planes.
        files->files[name] = TovikTest::MakeWebm({{50, 128, 128}, {100, 90, 160}, {150, 128, 128}},
                                                 {0, 40, 80}, width, height);
    }
};

} // namespace

TEST_F(WebmDecoderTest, ReportsSizesAndAnUnknownFrameCount)
{
    // 48 x 32 differs from the default 32 x 24, so the sizes reported below must come from the
    // file.
    AddMovie("intro.webm", 48, 32);
    auto decoder = OpenMovie("intro.webm");
    ASSERT_TRUE(decoder);
    int width = 0, height = 0, count = 0;
    EXPECT_TRUE(decoder->GetSize(width, height));
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 32);
    EXPECT_TRUE(decoder->GetFrameSize(width, height));
    EXPECT_EQ(width, 48);
    // An unknown count is a false result together with -1 written over the 0 that count started
    // with.
    EXPECT_FALSE(decoder->GetFrameCount(count));
    EXPECT_EQ(count, -1);
    EXPECT_FALSE(decoder->HasAlpha());
}

TEST_F(WebmDecoderTest, ShowsTheFirstFrameAtOrAfterTheTime)
{
    AddMovie("intro.webm");
    auto decoder = OpenMovie("intro.webm");
    ASSERT_TRUE(decoder);
    MemoryTexture texture(32, 24, TEXTURE_FORMAT_YUVA);
    // The texture lives on the stack, so the handle gets a deleter that does nothing; the default
    // one would delete a local object.
    std::shared_ptr<ITexture> handle(&texture, [](ITexture*) {});
    EXPECT_FALSE(decoder->CopyFrame(handle)); // nothing decoded yet

    struct Step {
        float time;
        bool absolute;
        bool result;
        float clock;
        int luma;
    };
    // Relative steps add to the clock and absolute ones replace it. The second step puts the clock
    // at 0.02, where the first frame not earlier is the one at 40 ms, luma 100; another 0.02
    // reaches exactly 0.04 and keeps it. Absolute 0 goes back to the first frame. 0.081 lies past
    // the last frame at 80 ms, so Update fails, yet the clock still moves.
    const Step steps[] = {
        {0.0f, false, true, 0.0f, 50},    {0.02f, false, true, 0.02f, 100},
        {0.02f, false, true, 0.04f, 100}, {0.041f, true, true, 0.041f, 150},
        {0.0f, true, true, 0.0f, 50},     {0.081f, true, false, 0.081f, -1},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(decoder->Update(step.time, step.absolute), step.result) << step.time;
        EXPECT_FLOAT_EQ(decoder->GetTime(), step.clock);
        // A luma of -1 marks a step without a picture to check. The tolerance of 3 allows for VP8
        // being lossy.
        if (step.luma >= 0) {
            EXPECT_NEAR(CurrentLuma(*decoder), step.luma, 3) << step.time;
        }
    }
}

TEST_F(WebmDecoderTest, EndOfMovieThenRewindPlaysFromTheStart)
{
    AddMovie("intro.webm");
    auto decoder = OpenMovie("intro.webm");
    ASSERT_TRUE(decoder);
    int updates = 0;
    while (decoder->Update(0.04f, false))
        ++updates;
    EXPECT_EQ(updates, 2); // 0.04 and 0.08; 0.12 is past the last frame
    // Rewind resets the clock even after the end was reached; the first picture is checked after
    // the zero step that follows it.
    EXPECT_TRUE(decoder->Rewind());
    EXPECT_FLOAT_EQ(decoder->GetTime(), 0.0f);
    EXPECT_TRUE(decoder->Advance(0.0f, false));
    EXPECT_NEAR(CurrentLuma(*decoder), 50, 3);
    EXPECT_TRUE(decoder->Close());
    EXPECT_FALSE(decoder->Update(0.0f, false));
}

// vpxenc's two-pass output stores a hidden alternate reference frame as a block of its own, between the
// blocks of the first and the second picture: it feeds the codec and the movie plays on to its end.
TEST_F(WebmDecoderTest, HiddenAlternateReferenceBlocksDoNotEndTheMovie)
{
    // This movie is read from the test data and then served from the same file map as the made
    // ones.
    files->files["altref.webm"] = TovikTest::ReadFile(TovikTest::DataPath("gfx/altref.webm"));
    auto decoder = OpenMovie("altref.webm");
    ASSERT_TRUE(decoder);
    MemoryTexture texture(64, 48, TEXTURE_FORMAT_ARGB8888);
    std::shared_ptr<ITexture> handle(&texture, [](ITexture*) {});
    int shown = 0;
    // The zero step shows the picture at time 0 and each later step moves on by one picture. The
    // bound of 40 ends the loop if the decoder never reports the end.
    for (int step = 0; step < 40 && decoder->Update(step == 0 ? 0.0f : 0.04f, false); ++step) {
        EXPECT_TRUE(decoder->CopyFrame(handle)) << step;
        ++shown;
    }
    EXPECT_EQ(shown, 30); // 1.2 s at 25 frames a second
    // Asking again for the time of the hidden block's picture shows a picture.
    ASSERT_TRUE(decoder->Update(0.04f, true));
    EXPECT_TRUE(decoder->CopyFrame(handle));
}

TEST_F(WebmDecoderTest, CopiesKnownColoursInBothFormats)
{
    AddMovie("intro.webm");
    auto decoder = OpenMovie("intro.webm");
    ASSERT_TRUE(decoder);
    ASSERT_TRUE(decoder->Update(0.04f, true)); // luma 100, U 90, V 160
    // The texture is larger than the 32 x 24 picture, which leaves room for the border: column 32
    // repeats column 31, and column 33 must stay unwritten.
    MemoryTexture yuva(64, 32, TEXTURE_FORMAT_YUVA);
    ASSERT_TRUE(decoder->CopyFrame(std::shared_ptr<ITexture>(&yuva, [](ITexture*) {})));
    EXPECT_TRUE(NearYuva(yuva.At(10, 10), 100, 90, 160, 255));
    EXPECT_EQ(0, std::memcmp(yuva.At(32, 10), yuva.At(31, 10), 4)); // border column
    EXPECT_EQ(yuva.At(33, 10)[0], 0xCD);

    MemoryTexture argb(32, 24, TEXTURE_FORMAT_ARGB8888, true);
    ASSERT_TRUE(decoder->CopyFrame(std::shared_ptr<ITexture>(&argb, [](ITexture*) {})));
    // Y 100, U 90, V 160: red 149, green 86, blue 23 by the table arithmetic.
    EXPECT_NEAR(argb.At(10, 10)[2], 149, 6);
    // The bytes of a pixel run blue, green, red, alpha, so index 1 is green. The tolerance is
    // wider than for luma because the conversion factors enlarge the codec's error.
    EXPECT_NEAR(argb.At(10, 10)[1], 86, 6);
    EXPECT_NEAR(argb.At(10, 10)[0], 23, 6);
    EXPECT_EQ(argb.At(10, 10)[3], 255);

    // A format with alpha alone cannot take the picture, so the copy is refused although a frame
    // is ready.
    MemoryTexture alphaOnly(32, 24, TEXTURE_FORMAT_A8);
    EXPECT_FALSE(decoder->CopyFrame(std::shared_ptr<ITexture>(&alphaOnly, [](ITexture*) {})));
}

TEST_F(WebmDecoderTest, AlphaCompanionLumaBecomesAlpha)
{
    AddMovie("intro.webm");
    // The companion's name has _alpha before the extension. Its luma goes through the video range:
    // 125 becomes alpha 127, and 240 is above the range's white and becomes 255.
    files->files["intro_alpha.webm"] =
        TovikTest::MakeWebm({{125, 128, 128}, {240, 128, 128}, {125, 128, 128}}, {0, 40, 80}, 32, 24);
    auto decoder = OpenMovie("intro.webm");
    ASSERT_TRUE(decoder);
    EXPECT_TRUE(decoder->HasAlpha());
    ASSERT_TRUE(decoder->Update(0.0f, true));
    MemoryTexture texture(32, 24, TEXTURE_FORMAT_YUVA);
    std::shared_ptr<ITexture> handle(&texture, [](ITexture*) {});
    ASSERT_TRUE(decoder->CopyFrame(handle));
    EXPECT_NEAR(texture.At(3, 3)[3], 127, 3);
    // One Update moves both movies: the companion's second frame must arrive with the main movie's
    // second frame.
    ASSERT_TRUE(decoder->Update(0.04f, false));
    ASSERT_TRUE(decoder->CopyFrame(handle));
    EXPECT_EQ(texture.At(3, 3)[3], 255);

    MemoryTexture argb(32, 24, TEXTURE_FORMAT_ARGB8888);
    ASSERT_TRUE(decoder->CopyFrame(std::shared_ptr<ITexture>(&argb, [](ITexture*) {})));
    EXPECT_EQ(argb.At(3, 3)[3], 255);
}

TEST_F(WebmDecoderTest, NameWithoutExtensionLooksForItsCompanionAndAnotherSizeIsDropped)
{
    AddMovie("movie");
    // Without an extension, _alpha goes at the end of the name.
    files->files["movie_alpha"] = TovikTest::MakeWebm({{200, 128, 128}}, {0}, 32, 16);
    auto decoder = std::make_shared<CWebmDecoder>();
    ASSERT_TRUE(decoder->SetSource("movie"));
    // SetSource reports alpha once the companion is found; the sizes are compared in Open, which
    // is why the answer changes after it.
    EXPECT_TRUE(decoder->HasAlpha());
    ASSERT_TRUE(decoder->Open());
    EXPECT_FALSE(decoder->HasAlpha()); // 32 x 16 against 32 x 24: played opaque
    ASSERT_TRUE(decoder->Update(0.0f, true));
    MemoryTexture texture(32, 24, TEXTURE_FORMAT_YUVA);
    ASSERT_TRUE(decoder->CopyFrame(std::shared_ptr<ITexture>(&texture, [](ITexture*) {})));
    EXPECT_EQ(texture.At(3, 3)[3], 255);
}

TEST_F(WebmDecoderTest, RefusesMissingFilesOtherDocumentsAndOversizedFrames)
{
    auto decoder = std::make_shared<CWebmDecoder>();
    EXPECT_FALSE(decoder->Open("missing.webm"));

    files->files["text.webm"] = "not a movie at all, just some text";
    EXPECT_FALSE(std::make_shared<CWebmDecoder>()->Open("text.webm"));

    // A header element that claims gigabytes is refused, not allocated.
    std::string claims = TovikTest::MakeWebm({{50, 128, 128}}, {0}, 16, 16);
    // These bytes are the DocType element's id and the first byte of an eight-byte size. Offset 6
    // is the fifth size byte, worth 2^24 per unit, so 0xC8 claims 200 * 2^24, about 3.4 billion
    // bytes.
    const size_t docType = claims.find("\x42\x82\x01");
    ASSERT_NE(docType, std::string::npos);
    claims[docType + 6] = static_cast<char>(0xC8);
    files->files["claims.webm"] = claims;
    EXPECT_FALSE(std::make_shared<CWebmDecoder>()->Open("claims.webm"));

    // The frames are really 16 x 16 and only the track header claims more. Open accepts such a
    // track; Initialize is the step that refuses its size.
    const std::vector<std::string> frames = TovikTest::EncodeVp8({{50, 128, 128}}, 16, 16);
    files->files["huge.webm"] = TovikTest::MuxWebm(frames, {0}, {16385, 16});
    auto huge = std::make_shared<CWebmDecoder>();
    ASSERT_TRUE(huge->Open("huge.webm"));
    EXPECT_FALSE(huge->Initialize());

    // Key frames larger than the track are refused before the codec sizes itself by them.
    files->files["small_track.webm"] =
        TovikTest::MuxWebm(TovikTest::EncodeVp8({{50, 128, 128}}, 64, 48), {0}, {16, 16});
    auto small = std::make_shared<CWebmDecoder>();
    ASSERT_TRUE(small->Open("small_track.webm"));
    ASSERT_TRUE(small->Initialize());
    // Initialize sees only the 16 x 16 track, so the 64 x 48 key frame is noticed at the first
    // decode.
    EXPECT_FALSE(small->Update(0.0f, true));

    // The low 32 bits of 2^40 are zero, so a width narrowed before the check would look like 0
    // instead of a huge one.
    files->files["vast.webm"] = TovikTest::MuxWebm(frames, {0}, {1ull << 40, 16});
    auto vast = std::make_shared<CWebmDecoder>();
    ASSERT_TRUE(vast->Open("vast.webm"));
    EXPECT_FALSE(vast->Initialize());
}

TEST_F(WebmDecoderTest, CutAndDamagedFilesStopWithoutCrashing)
{
    std::vector<FlatFrame> frames;
    std::vector<int> times;
    for (int i = 0; i < 12; ++i) {
        // Luma rises from 40 to 150 in steps of 10.
        frames.push_back({static_cast<uint8_t>(40 + i * 10), 128, 128});
        times.push_back(i * 40);
    }
    const std::string movie = TovikTest::MakeWebm(frames, times, 32, 24);
    // The small offsets fall near the start of the file, the others in its middle and close to its
    // end.
    const std::vector<std::string> variants =
        CutAndDamaged(movie,
                      {size_t(3), size_t(20), size_t(60), size_t(120), movie.size() / 3, movie.size() / 2,
                       movie.size() - 7, movie.size() - 1},
                      {size_t(70), movie.size() / 2, movie.size() - 30});
    const int played = PlayVariants("cut.webm", variants, false);
    EXPECT_GT(played, 0); // the later cuts still play their first frames
}

TEST_F(WebmDecoderTest, ReaderAnswersPositionedReadsAndTheLength)
{
    files->files["bytes.webm"] = "0123456789";
    CWebmDecoder::MkvReader reader;
    unsigned char buffer[16] = {};
    long long total = 0, available = 0;
    EXPECT_EQ(reader.Read(0, 1, buffer), -1); // no stream yet
    EXPECT_EQ(reader.Length(&total, &available), -1);
    ASSERT_TRUE(reader.Open("bytes.webm"));
    EXPECT_EQ(reader.Length(&total, &available), 0);
    EXPECT_EQ(total, 10);
    EXPECT_EQ(available, 10);
    struct Case {
        long long position;
        long length;
        int result;
    };
    // A read succeeds only when its whole range lies in the 10 bytes: 7 + 4 = 11 fails rather than
    // giving a short read. A length of 0 succeeds even at 12, past the end, while a negative
    // position or length fails.
    const Case cases[] = {{2, 3, 0},  {0, 10, 0}, {9, 0, 0},   {10, 1, -1},
                          {12, 0, 0}, {7, 4, -1}, {-1, 2, -1}, {0, -1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(reader.Read(c.position, c.length, buffer), c.result) << c.position << "+" << c.length;
    ASSERT_EQ(reader.Read(4, 3, buffer), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "456");
    // A failed Open also drops the stream that was open before.
    EXPECT_FALSE(reader.Open("missing.webm"));
    EXPECT_FALSE(reader.HasStream());
}
