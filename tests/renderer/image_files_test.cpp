// The image readers on pictures made by ImageMagick and nvcompress: BMP files with the larger information
// headers, a short colour table or compressed rows, DDS files in the uncompressed 24- and 32-bit layouts
// and in DXT1, and JPEG decoding that takes only JPEG data.
#include "renderer/image_data.h"
#include "renderer/image_test_support.h"
#include "support/log_counter.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Tovik {
namespace {

using namespace image_test;

Bytes Fixture(const std::string& name)
{
    const std::string text = TovikTest::ReadFile(TovikTest::DataPath("renderer/" + name));
    return Bytes(text.begin(), text.end());
}

using ErrorCounter = TovikTest::ErrorLogCounter;

// A reference picture (colours.png is 20 x 2) as R, G, B bytes.
Bytes ReferenceRgb(const char* name = "colours.png")
{
    auto png = SImageData::LoadPng(MemoryStream(Fixture(name)));
    EXPECT_TRUE(png);
    Bytes rgb;
    if (!png || !png->pixels)
        return rgb;
    for (uint32_t i = 0; i < png->dataSize; i += 4)
        rgb.insert(rgb.end(), {png->pixels[i + 1], png->pixels[i + 2], png->pixels[i + 3]});
    return rgb;
}

TEST(ImageFiles, BmpFromImageMagickReadsWhereTheFileSaysOrIsRefused)
{
    struct Case {
        const char* file;
        bool read;
        const char* reference = "colours.png";
        int width = 20;
    };
    const Case cases[] = {
        {"colours24.bmp", true},                    // 124-byte information header
        {"colours8.bmp", true},                     // the same, with a 256-entry colour table
        {"colours8short.bmp", true},                // a colour table of the 40 colours used
        {"colours8rle.bmp", false},                 // RLE8 rows
        {"colours4.bmp", true, "colours4.png", 19}, // 4 bits a pixel, odd width: half a byte unused a row
        {"colours1.bmp", false},                    // 1 bit a pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ErrorCounter log;
        auto data = SImageData::LoadBmp(MemoryStream(Fixture(c.file)));
        if (!c.read) {
            EXPECT_FALSE(data);
            EXPECT_EQ(log.errors(), 1);
            continue;
        }
        ASSERT_TRUE(data);
        EXPECT_EQ(log.errors(), 0);
        EXPECT_EQ(data->width, c.width);
        EXPECT_EQ(data->height, 2);
        EXPECT_EQ(data->format, "RGB");
        const Bytes reference = ReferenceRgb(c.reference);
        ASSERT_EQ(reference.size(), c.width * 2u * 3);
        ASSERT_EQ(data->dataSize, reference.size());
        EXPECT_EQ(Bytes(data->pixels.get(), data->pixels.get() + data->dataSize), reference);
    }
}

TEST(ImageFiles, DdsUncompressedAndDxt1FromImageMagickAndNvcompress)
{
    const Bytes reference = ReferenceRgb();
    ASSERT_EQ(reference.size(), 20u * 2 * 3);
    struct Case {
        const char* file;
        const char* format;
        int tolerance; // DXT1 keeps two 565 colours a block
    };
    const Case cases[] = {
        {"colours24.dds", "R8G8B8", 0},
        {"colours_rgb.dds", "A8R8G8B8", 0},
        {"colours_bc1.dds", "DXT1", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ErrorCounter log;
        auto data = SImageData::LoadDds(MemoryStream(Fixture(c.file)));
        ASSERT_TRUE(data);
        EXPECT_EQ(log.errors(), 0);
        EXPECT_EQ(data->format, c.format);
        ASSERT_EQ(data->dataSize, 20u * 2 * 4);
        for (uint32_t pixel = 0; pixel < 40; ++pixel) {
            const uint8_t* argb = data->pixels.get() + 4 * pixel;
            ASSERT_EQ(argb[0], 255) << pixel;
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_LE(std::abs(argb[1 + channel] - reference[3 * pixel + channel]), c.tolerance)
                    << pixel << " " << channel;
        }
    }
    // An uncompressed layout the reader does not know (16 bits a pixel) is refused with a message.
    Bytes other = Fixture("colours24.dds");
    other[88] = 16;
    ErrorCounter log;
    EXPECT_FALSE(SImageData::LoadDds(MemoryStream(other)));
    EXPECT_EQ(log.errors(), 1);
}

TEST(ImageFiles, JpegReaderTakesOnlyJpegData)
{
    const Bytes reference = ReferenceRgb();
    auto jpeg = SImageData::LoadJpeg(MemoryStream(Fixture("colours.jpg")));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 20);
    EXPECT_EQ(jpeg->height, 2);
    EXPECT_EQ(jpeg->format, "JPEG");
    // A PNG, a TGA (which has no magic at all) and an 18-byte TGA header claiming 65535 x 65535 pixels are
    // pictures stb_image would read; none of them is a JPEG.
    Bytes tgaHeader(18, 0);
    tgaHeader[2] = 2;
    tgaHeader[12] = tgaHeader[13] = tgaHeader[14] = tgaHeader[15] = 0xFF;
    tgaHeader[16] = 24;
    for (const Bytes& other : {Fixture("colours.png"), Fixture("colours.tga"), tgaHeader}) {
        ErrorCounter log;
        EXPECT_FALSE(SImageData::LoadJpeg(MemoryStream(other)));
        EXPECT_EQ(log.errors(), 1);
    }
}

} // namespace
} // namespace Tovik
