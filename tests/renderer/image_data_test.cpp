// The image-data readers: PNG (pixel order, failures give an empty image), the PNG header query with its
// DPI, JPEG through stb_image, DDS (A8R8G8B8 and the DXT block modes with their 5:6:5 widening) and BMP
// (bottom-up and top-down rows, OS/2 headers refused), with refused headers and files cut short.
#include "platform/log.h"
#include "renderer/image_data.h"
#include "renderer/image_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Tovik {
namespace {

using namespace image_test;

Bytes Pixels(const SImageData& image)
{
    return Bytes(image.pixels.get(), image.pixels.get() + image.dataSize);
}

TEST(ImageData, PngGivesArgbPixels)
{
    PngSamples image{1, 1, 6, 8, {10, 20, 30, 40}};
    auto data = SImageData::LoadPng(MemoryStream(MakePng(image, 0, false)));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->width, 1);
    EXPECT_EQ(data->height, 1);
    EXPECT_EQ(data->pixelSize, 4u);
    EXPECT_EQ(data->levelCount, 1u);
    EXPECT_EQ(data->format, "PNG");
    EXPECT_EQ(Pixels(*data), (Bytes{40, 10, 20, 30}));
}

TEST(ImageData, PngThatDoesNotDecodeGivesAnEmptyImage)
{
    PngSamples image{8, 8, 2, 8, std::vector<unsigned>(192, 5)};
    const Bytes png = MakePng(image, 1, false);
    Bytes badFilter = png;
    badFilter[48] = 9;
    for (const Bytes& bytes : {Bytes{}, badFilter, Bytes(png.begin(), png.begin() + 40),
                               Bytes(png.begin(), png.begin() + 60), Bytes(png.begin(), png.end() - 20)}) {
        auto data = SImageData::LoadPng(MemoryStream(bytes));
        ASSERT_TRUE(data);
        EXPECT_EQ(data->width, 0);
        EXPECT_EQ(data->height, 0);
        EXPECT_EQ(data->dataSize, 0u);
        EXPECT_FALSE(data->pixels);
    }
}

TEST(ImageData, PngHeaderQueryReadsDpiFromPhys)
{
    PngSamples image{3, 2, 6, 8, std::vector<unsigned>(24, 1)};
    Bytes phys;
    Put32Be(phys, 2835);
    Put32Be(phys, 2835);
    phys.push_back(1);
    auto header = SImageHeader::ReadPng(MemoryStream(MakePng(image, 0, false, Chunk("pHYs", phys))));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 3);
    EXPECT_EQ(header->height, 2);
    EXPECT_EQ(header->dataSize, 24u);
    EXPECT_EQ(header->pixelSize, 4u);
    EXPECT_EQ(header->format, "PNG");
    EXPECT_NEAR(header->dpi, 72.009f, 1e-3);

    header = SImageHeader::ReadPng(MemoryStream(MakePng(image, 0, false)));
    EXPECT_EQ(header->width, 3);
    EXPECT_EQ(header->dpi, 0.0f);

    // A pHYs after the image data does not count; one of the wrong length fails the query.
    Bytes late = MakePng(image, 0, false);
    const Bytes physChunk = Chunk("pHYs", phys);
    late.insert(late.end() - 12, physChunk.begin(), physChunk.end());
    EXPECT_EQ(SImageHeader::ReadPng(MemoryStream(late))->dpi, 0.0f);
    Bytes shortPhys(phys.begin(), phys.end() - 1);
    header = SImageHeader::ReadPng(MemoryStream(MakePng(image, 0, false, Chunk("pHYs", shortPhys))));
    EXPECT_EQ(header->dpi, 0.0f);
    EXPECT_EQ(header->width, 0);

    // Not a picture at all.
    header = SImageHeader::ReadPng(MemoryStream(Bytes{1, 2, 3}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 0);
}

TEST(ImageData, JpegDecodesToRgb)
{
    const uint32_t w = 16, h = 8;
    Bytes rgb(w * h * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 200;
        rgb[i + 1] = 100;
        rgb[i + 2] = 50;
    }
    auto data = SImageData::LoadJpeg(MemoryStream(WriteStbJpeg(w, h, rgb)));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->width, 16);
    EXPECT_EQ(data->height, 8);
    EXPECT_EQ(data->pixelSize, 3u);
    EXPECT_EQ(data->dataSize, w * h * 3);
    EXPECT_EQ(data->format, "JPEG");
    const Bytes pixels = Pixels(*data);
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_NEAR(pixels[i], rgb[i], 4) << i;
    EXPECT_FALSE(SImageData::LoadJpeg(MemoryStream(Bytes{0xFF, 0xD8, 0xFF, 0x00})));
    // A Huffman table whose counts add up to more than 256 codes is refused before stb_image sees it.
    Bytes tables = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
    tables.insert(tables.end(), 16, 0xFF);
    EXPECT_FALSE(SImageData::LoadJpeg(MemoryStream(tables)));
    EXPECT_EQ(SImageHeader::ReadPng(MemoryStream(tables))->width, 0);
    EXPECT_FALSE(SImageData::LoadJpeg(MemoryStream(Bytes{})));
}

// One DXT colour block: endpoints c0, c1 (RGB565) and sixteen 2-bit indices.
Bytes ColorBlock(uint16_t c0, uint16_t c1, uint32_t indices)
{
    Bytes b;
    Put16Le(b, c0);
    Put16Le(b, c1);
    Put32Le(b, indices);
    return b;
}

TEST(ImageData, DdsArgbRowsHonourThePitch)
{
    DdsFields f;
    f.width = 2;
    f.height = 2;
    f.formatFlags = 0x41;
    f.fourCC = 0;
    f.bitCount = 32;
    f.red = 0xFF0000;
    f.green = 0xFF00;
    f.blue = 0xFF;
    f.alpha = 0xFF000000u;
    f.pitchOrLinearSize = 12; // 4 bytes of padding a row
    f.mipMapCount = 9;
    const Bytes rows = {1, 2,  3,  4,  5,  6,  7,  8,  0xEE, 0xEE, 0xEE, 0xEE,
                        9, 10, 11, 12, 13, 14, 15, 16, 0xEE, 0xEE, 0xEE, 0xEE};
    auto data = SImageData::LoadDds(MemoryStream(MakeDds(f, rows)));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->format, "A8R8G8B8");
    EXPECT_EQ(data->levelCount, 10u);
    EXPECT_EQ(Pixels(*data), (Bytes{4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9, 16, 15, 14, 13}));

    // A pitch below the row size, rows past the end of the file, and every cut of the file fail.
    f.pitchOrLinearSize = 4;
    EXPECT_FALSE(SImageData::LoadDds(MemoryStream(MakeDds(f, rows))));
    f.pitchOrLinearSize = 12;
    const Bytes file = MakeDds(f, rows);
    for (size_t cut : {size_t(0), size_t(3), size_t(64), size_t(127), size_t(130), file.size() - 1}) {
        auto cutData = SImageData::LoadDds(MemoryStream(Bytes(file.begin(), file.begin() + cut)));
        EXPECT_FALSE(cutData) << cut;
    }
}

TEST(ImageData, DdsDxtBlockModes)
{
    DdsFields f;
    // DXT1 with c0 == c1: three-colour mode, index 3 is transparent black, index 2 the average.
    const uint16_t red = 0xF800, blue = 0x001F;
    Bytes block = ColorBlock(red, red, 0xFFFFFFFEu); // pixel 0 index 2, others 3
    auto data = SImageData::LoadDds(MemoryStream(MakeDds(f, block)));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->format, "DXT1");
    EXPECT_EQ(data->levelCount, 1u);
    Bytes pixels = Pixels(*data);
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 4), (Bytes{255, 255, 0, 0}));
    EXPECT_EQ(Bytes(pixels.begin() + 4, pixels.begin() + 8), (Bytes{0, 0, 0, 0}));

    // DXT1 four-colour mode: c0 > c1, index 2 = (2 c0 + c1) / 3, index 3 = (c0 + 2 c1) / 3.
    block = ColorBlock(red, blue, 0x0000000Eu); // pixel 0 index 2, pixel 1 index 3
    pixels = Pixels(*SImageData::LoadDds(MemoryStream(MakeDds(f, block))));
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 4), (Bytes{255, 170, 0, 85}));
    EXPECT_EQ(Bytes(pixels.begin() + 4, pixels.begin() + 8), (Bytes{255, 85, 0, 170}));
    EXPECT_EQ(Bytes(pixels.begin() + 8, pixels.begin() + 12), (Bytes{255, 255, 0, 0}));

    // DXT3: explicit alpha nibbles times 17, colour part always four-colour.
    f.fourCC = 0x33545844u;
    Bytes dxt3 = {0x21, 0xF0, 0, 0, 0, 0, 0, 0};
    Append(dxt3, ColorBlock(red, red, 0));
    pixels = Pixels(*SImageData::LoadDds(MemoryStream(MakeDds(f, dxt3))));
    EXPECT_EQ(pixels[0], 17);
    EXPECT_EQ(pixels[4], 34);
    EXPECT_EQ(pixels[8], 0);
    EXPECT_EQ(pixels[12], 255);

    // DXT5 with a0 == a1: four interpolated values, then 0 and 255 at indices 6 and 7.
    f.fourCC = 0x35545844u;
    Bytes dxt5 = {100, 100, 6 | (7 << 3), 0, 0, 0, 0, 0};
    Append(dxt5, ColorBlock(blue, blue, 0));
    auto dxt5Data = SImageData::LoadDds(MemoryStream(MakeDds(f, dxt5)));
    ASSERT_TRUE(dxt5Data);
    EXPECT_EQ(dxt5Data->format, "DXT5");
    pixels = Pixels(*dxt5Data);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[4], 255);
    EXPECT_EQ(pixels[8], 100);
    // a0 > a1: index 2 is (6 a0 + a1) / 7.
    Bytes dxt5b = {210, 0, 2, 0, 0, 0, 0, 0};
    Append(dxt5b, ColorBlock(blue, blue, 0));
    EXPECT_EQ(Pixels(*SImageData::LoadDds(MemoryStream(MakeDds(f, dxt5b))))[0], 180);
}

// The 5:6:5 endpoints widen to 8 bits as graphics hardware widens them, by repeating their top bits, so
// full channels are 255 and a picture decoded here matches the same texture sampled on the GPU.
TEST(ImageData, DxtEndpointsWidenByBitReplication)
{
    struct Case {
        uint16_t color;
        uint8_t red, green, blue;
    };
    const Case cases[] = {
        {0xFFFF, 255, 255, 255}, {0x0000, 0, 0, 0},       {0x8410, 132, 130, 132}, // 16, 32, 16
        {0x0841, 8, 8, 8},       {0x7BEF, 123, 125, 123}, {0xF81F, 255, 0, 255},
    };
    DdsFields f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color);
        const Bytes pixels =
            Pixels(*SImageData::LoadDds(MemoryStream(MakeDds(f, ColorBlock(c.color, c.color, 0)))));
        EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 4), (Bytes{255, c.red, c.green, c.blue}));
    }
}

TEST(ImageData, DdsRefusedHeadersAndSizes)
{
    DdsFields f;
    const Bytes block = ColorBlock(0xF800, 0, 0);
    EXPECT_FALSE(SImageData::LoadDds(MemoryStream(Bytes{'D', 'D', 'S', 'X'})));
    Bytes notDds = MakeDds(f, block);
    notDds[3] = 'X';
    EXPECT_FALSE(SImageData::LoadDds(MemoryStream(notDds)));
    DdsFields huge = f;
    huge.width = 1u << 20;
    EXPECT_FALSE(SImageData::LoadDds(MemoryStream(MakeDds(huge, block))));
    DdsFields zero = f;
    zero.height = 0;
    EXPECT_FALSE(SImageData::LoadDds(MemoryStream(MakeDds(zero, block))));
    DdsFields other = f;
    other.fourCC = 0x32545844u; // "DXT2"
    EXPECT_FALSE(SImageData::LoadDds(MemoryStream(MakeDds(other, block))));
    // 8 x 4 needs two blocks; one is too short.
    DdsFields wide = f;
    wide.width = 8;
    EXPECT_FALSE(SImageData::LoadDds(MemoryStream(MakeDds(wide, block))));
    // 6 x 6 reads 2 x 2 blocks and cuts them at the edges.
    DdsFields odd = f;
    odd.width = odd.height = 6;
    Bytes four;
    for (int i = 0; i < 4; ++i)
        Append(four, block);
    auto data = SImageData::LoadDds(MemoryStream(MakeDds(odd, four)));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->dataSize, 6u * 6 * 4);
    // Neither an uncompressed layout the reader knows nor a four-character code: refused.
    DdsFields plain = f;
    plain.formatFlags = 0x40;
    EXPECT_FALSE(SImageData::LoadDds(MemoryStream(MakeDds(plain, block))));
}

// The errors logged while it lives.
class BmpLogLines {
public:
    BmpLogLines() : m_previous(SetLogSink(&Sink)) { Lines().clear(); }
    ~BmpLogLines() { SetLogSink(m_previous); }
    BmpLogLines(const BmpLogLines&) = delete;
    BmpLogLines& operator=(const BmpLogLines&) = delete;
    std::vector<std::string> messages() const { return Lines(); }

private:
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Sink(const void*, int level, const char*, int, const char*, const char* message)
    {
        if (level >= LOG_ERROR)
            Lines().emplace_back(message);
    }
    LogSinkFn m_previous;
};

Bytes MakeBmp(int32_t width, int32_t height, unsigned bits, uint32_t compression, const Bytes& palette,
              const Bytes& rows)
{
    Bytes out = {'B', 'M'};
    Put32Le(out, 54 + uint32_t(palette.size() + rows.size()));
    Put32Le(out, 0);
    Put32Le(out, 54 + uint32_t(palette.size()));
    Put32Le(out, 40);
    Put32Le(out, uint32_t(width));
    Put32Le(out, uint32_t(height));
    Put16Le(out, 1);
    Put16Le(out, bits);
    Put32Le(out, compression);
    for (int i = 0; i < 5; ++i)
        Put32Le(out, 0);
    Append(out, palette);
    Append(out, rows);
    return out;
}

TEST(ImageData, Bmp24And8BitRowsBottomUp)
{
    // 2 x 2, rows of 6 bytes padded to 8, bottom row first.
    const Bytes rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    auto data = SImageData::LoadBmp(MemoryStream(MakeBmp(2, 2, 24, 0, {}, rows)));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->format, "RGB");
    EXPECT_EQ(data->pixelSize, 24u);
    EXPECT_EQ(data->dataSize, 12u);
    EXPECT_EQ(data->levelCount, 1u);
    EXPECT_EQ(Pixels(*data), (Bytes{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));

    Bytes palette(1024, 0);
    palette[4 * 1] = 30; // B
    palette[4 * 1 + 1] = 20;
    palette[4 * 1 + 2] = 10;
    const Bytes indexRows = {1, 0, 0, 0, 0, 1, 0, 0};
    data = SImageData::LoadBmp(MemoryStream(MakeBmp(2, 2, 8, 0, palette, indexRows)));
    ASSERT_TRUE(data);
    EXPECT_EQ(Pixels(*data), (Bytes{0, 0, 0, 10, 20, 30, 10, 20, 30, 0, 0, 0}));
    // Compressed rows (RLE8, an unknown code) are not read as plain rows.
    for (uint32_t compression : {1u, 3u, 7u})
        EXPECT_FALSE(SImageData::LoadBmp(MemoryStream(MakeBmp(2, 2, 8, compression, palette, indexRows))));
}

// 4-bit rows: the left pixel in the high nibble, a row padded to 4 bytes, a colour table of 16 entries or
// of the colour count.
TEST(ImageData, Bmp4BitRowsIndexTheColourTableByNibble)
{
    Bytes palette(64, 0);
    for (uint8_t i = 0; i < 16; ++i)
        palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = static_cast<uint8_t>(16 * i);
    // 3 x 2: two bytes of nibbles a row, the last low nibble unused, padded to 4 bytes.
    const Bytes rows = {0x12, 0x3F, 0, 0, 0xF0, 0xAE, 0, 0};
    auto data = SImageData::LoadBmp(MemoryStream(MakeBmp(3, 2, 4, 0, palette, rows)));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->format, "RGB");
    EXPECT_EQ(Pixels(*data),
              (Bytes{240, 240, 240, 0, 0, 0, 160, 160, 160, 16, 16, 16, 32, 32, 32, 48, 48, 48}));
    // A colour table of four entries: the indexes past it give black.
    Bytes file = MakeBmp(3, 2, 4, 0, Bytes(palette.begin(), palette.begin() + 16), rows);
    file[46] = 4;
    data = SImageData::LoadBmp(MemoryStream(file));
    ASSERT_TRUE(data);
    EXPECT_EQ(Pixels(*data), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 16, 16, 32, 32, 32, 48, 48, 48}));
}

// A negative height stores the rows from the top down, as many tools write them.
TEST(ImageData, BmpTopDownRowsAreReadInTheirOrder)
{
    const Bytes rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    auto data = SImageData::LoadBmp(MemoryStream(MakeBmp(2, -2, 24, 0, {}, rows)));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->width, 2);
    EXPECT_EQ(data->height, 2);
    EXPECT_EQ(data->dataSize, 12u);
    EXPECT_EQ(Pixels(*data), (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
    // Rows cut short are refused in this order too.
    EXPECT_FALSE(SImageData::LoadBmp(MemoryStream(MakeBmp(2, -3, 24, 0, {}, rows))));
}

// An OS/2 bitmap's 12-byte core header keeps 16-bit sizes and its bit count where a Windows header keeps
// the width: it is refused as what it is, whatever its bytes would mean read as the longer header.
TEST(ImageData, BmpOs2CoreHeaderIsRefusedByName)
{
    Bytes file = {'B', 'M'};
    Put32Le(file, 14 + 12 + 8 + 16);
    Put32Le(file, 0);
    Put32Le(file, 14 + 12);
    Put32Le(file, 12);
    Put16Le(file, 2); // width
    Put16Le(file, 2); // height
    Put16Le(file, 1); // planes
    Put16Le(file, 24);
    Append(file, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0});
    for (const size_t size : {file.size(), size_t(30)}) {
        SCOPED_TRACE(size);
        std::vector<std::string> messages;
        {
            BmpLogLines lines;
            EXPECT_FALSE(SImageData::LoadBmp(MemoryStream(Bytes(file.begin(), file.begin() + size))));
            messages = lines.messages();
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("OS/2"), std::string::npos) << messages[0];
        EXPECT_EQ(messages[0].find("bits a pixel"), std::string::npos) << messages[0];
    }
}

TEST(ImageData, BmpRefusedAndCutShort)
{
    const Bytes rows(16, 1);
    // Bit depths the reader does not take are refused by name, with the file's.
    for (const unsigned bits : {1u, 2u, 16u, 32u}) {
        SCOPED_TRACE(bits);
        std::vector<std::string> messages;
        {
            BmpLogLines lines;
            EXPECT_FALSE(SImageData::LoadBmp(MemoryStream(MakeBmp(2, 2, bits, 0, {}, rows))));
            messages = lines.messages();
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("'test': " + std::to_string(bits) + "-bit pixels"), std::string::npos)
            << messages[0];
    }
    EXPECT_FALSE(SImageData::LoadBmp(MemoryStream(MakeBmp(2, INT32_MIN, 24, 0, {}, rows))));
    EXPECT_FALSE(SImageData::LoadBmp(MemoryStream(MakeBmp(100000, 1, 24, 0, {}, rows))));
    Bytes notBmp = MakeBmp(2, 2, 24, 0, {}, rows);
    notBmp[0] = 'X';
    EXPECT_FALSE(SImageData::LoadBmp(MemoryStream(notBmp)));
    const Bytes file = MakeBmp(2, 2, 8, 0, Bytes(1024, 0), Bytes(8, 0));
    for (size_t cut : {size_t(1), size_t(20), size_t(53), size_t(600), file.size() - 1})
        EXPECT_FALSE(SImageData::LoadBmp(MemoryStream(Bytes(file.begin(), file.begin() + cut)))) << cut;
    EXPECT_EQ(BmpCompressionName(1), "RLE8");
    EXPECT_EQ(BmpCompressionName(5), "PNG");
    EXPECT_EQ(BmpCompressionName(6), "Unknown");
}

} // namespace
} // namespace Tovik
