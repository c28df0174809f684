// Hit masks: the threshold and down-scale of a decoded picture, the growth of thin strokes, the 1-bit BMP
// file written and read (bottom-up, inverted palette, damaged files), the point and n-th-pixel queries.
#include "widgets/hitmap_image.h"

#include "core/stream_memory.h"
#include "renderer/image_data.h"
#include "support/memory_file_system.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

using namespace Tovik;

namespace {

using Bytes = std::vector<unsigned char>;

// A picture of 4-byte pixels, alpha first, every alpha 0 until set.
struct Picture {
    SImageData image;

    Picture(int width, int height, uint32_t pixelSize = 4)
    {
        image.width = width;
        image.height = height;
        image.pixelSize = pixelSize;
        image.dataSize = uint32_t(width * height * 4);
        image.pixels = std::make_unique<uint8_t[]>(image.dataSize);
        std::memset(image.pixels.get(), 0, image.dataSize);
    }
    void Alpha(int x, int y, uint8_t alpha) { image.pixels[size_t(y * image.width + x) * 4] = alpha; }
};

// The mask as rows of '#' and '.'.
std::vector<std::string> Rows(const CHitmapImage& mask)
{
    std::vector<std::string> rows;
    for (unsigned y = 0; y < mask.GetHeight(); ++y) {
        std::string row;
        for (unsigned x = 0; x < mask.GetWidth(); ++x)
            row += mask.TestPixel(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

Bytes Save(const CHitmapImage& mask)
{
    CMemoryStreamWriter writer;
    EXPECT_TRUE(mask.SaveBmp(writer));
    return writer.GetData();
}

std::unique_ptr<CHitmapImage> Load(const Bytes& bytes)
{
    CMemoryStreamReader reader(bytes, "test_hitmap.bmp");
    return std::make_unique<CHitmapImage>(reader);
}

uint32_t U32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void Set16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void Set32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A hand-made 1-bit BMP: width, signed height, rows given top row first (each of stride bytes), written
// top-down for a negative height and bottom-up for a positive one; palette entries as given.
Bytes MakeBmp(int32_t width, int32_t height, const std::vector<Bytes>& topRowsFirst,
              uint32_t palette0 = 0xFF000000u, uint32_t palette1 = 0xFFFFFFFFu)
{
    Bytes b(62, 0);
    Set16(b, 0, 0x4D42);
    Set32(b, 10, 62);
    Set32(b, 14, 40);
    Set32(b, 18, uint32_t(width));
    Set32(b, 22, uint32_t(height));
    Set16(b, 26, 1);
    Set16(b, 28, 1);
    Set32(b, 54, palette0);
    Set32(b, 58, palette1);
    if (height < 0) {
        for (const Bytes& row : topRowsFirst)
            b.insert(b.end(), row.begin(), row.end());
    } else {
        for (auto it = topRowsFirst.rbegin(); it != topRowsFirst.rend(); ++it)
            b.insert(b.end(), it->begin(), it->end());
    }
    Set32(b, 2, uint32_t(b.size()));
    return b;
}

// 5 x 3: an L shape; row stride 4 bytes.
const std::vector<Bytes> kLRows = {{0x80, 0, 0, 0}, {0x80, 0, 0, 0}, {0xF8, 0, 0, 0}};
const std::vector<std::string> kLShape = {"#....", "#....", "#####"};

} // namespace

TEST(HitmapImageBuild, ThresholdIsAboveFiftyOnTheLargestAlphaOfEachBlock)
{
    // With a scale of 11 or more the clean-up does nothing, so the mask is the threshold alone.
    Picture picture(44, 11);
    picture.Alpha(10, 10, 51); // last pixel of block 0
    picture.Alpha(11, 0, 50);  // block 1: 50 is not enough
    picture.Alpha(22, 5, 255);
    picture.Alpha(23, 5, 10); // block 2: the largest counts
    CHitmapImage mask(picture.image, 11);
    ASSERT_TRUE(mask.IsValid());
    EXPECT_EQ(mask.GetWidth(), 4u);
    EXPECT_EQ(mask.GetHeight(), 1u);
    EXPECT_EQ(Rows(mask), (std::vector<std::string>{"#.#."}));
    EXPECT_EQ(mask.GetStride(), 4u);
    EXPECT_EQ(mask.GetSetPixelCount(), 2u);
    ASSERT_NE(mask.GetHeader(), nullptr);
    EXPECT_EQ(mask.GetHeader()->format, "BMP");
    EXPECT_EQ(mask.GetHeader()->pixelSize, 1u);
    EXPECT_EQ(mask.GetHeader()->dataSize, 4u);
    EXPECT_EQ(mask.GetHeader()->levelCount, 0u);
}

TEST(HitmapImageBuild, OnePixelLineBecomesAStrokeSeveralPixelsWide)
{
    Picture picture(40, 40);
    for (int y = 5; y < 35; ++y)
        picture.Alpha(20, y, 255);
    CHitmapImage mask(picture.image, 1);
    ASSERT_TRUE(mask.IsValid());
    const std::string middle = Rows(mask)[20];
    // Grown by 8 cells on either side of the line (four passes of reach 2).
    EXPECT_EQ(middle, std::string(12, '.') + std::string(17, '#') + std::string(11, '.'));
    EXPECT_TRUE(mask.TestPixel(20, 0));  // the ends grow too
    EXPECT_FALSE(mask.TestPixel(0, 20)); // far from the line
}

TEST(HitmapImageBuild, SmallGapsClose)
{
    // Two blocks one pixel apart form one area.
    Picture picture(30, 30);
    for (int y = 10; y < 20; ++y)
        for (int x = 8; x < 22; ++x)
            if (x != 15)
                picture.Alpha(x, y, 200);
    CHitmapImage mask(picture.image, 1);
    ASSERT_TRUE(mask.IsValid());
    for (int y = 10; y < 20; ++y)
        EXPECT_TRUE(mask.TestPixel(15, unsigned(y))) << y;
}

TEST(HitmapImageBuild, UnusableInputGivesNoMask)
{
    Picture rgb(8, 8, 3);
    rgb.Alpha(1, 1, 255);
    EXPECT_FALSE(CHitmapImage(rgb.image, 1).IsValid());

    Picture picture(8, 8);
    picture.Alpha(1, 1, 255);
    EXPECT_FALSE(CHitmapImage(picture.image, 0).IsValid());
    EXPECT_FALSE(CHitmapImage(picture.image, 9).IsValid()); // smaller than one mask pixel
    picture.image.dataSize = 100;                           // fewer bytes than 8 x 8 pixels
    EXPECT_FALSE(CHitmapImage(picture.image, 1).IsValid());

    CHitmapImage none(rgb.image, 1);
    EXPECT_FALSE(none.Test(0.5f, 0.5f));
    EXPECT_EQ(none.GetWidth(), 0u);
    CMemoryStreamWriter writer;
    EXPECT_FALSE(none.SaveBmp(writer));
    EXPECT_TRUE(writer.GetData().empty());
}

TEST(HitmapImageFile, WritesTheHeaderAndRoundTrips)
{
    // 100 x 60 at scale 2 gives 50 x 30: stride 8, 240 bytes of rows, 302 bytes in all.
    Picture picture(100, 60);
    for (int y = 20; y < 40; ++y)
        for (int x = 30; x < 70; ++x)
            picture.Alpha(x, y, 255);
    CHitmapImage mask(picture.image, 2);
    ASSERT_TRUE(mask.IsValid());
    const Bytes file = Save(mask);
    ASSERT_EQ(file.size(), 302u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 2), 302u);
    EXPECT_EQ(U32(file, 6), 0u);
    EXPECT_EQ(U32(file, 10), 62u);
    EXPECT_EQ(U32(file, 14), 40u);
    EXPECT_EQ(U32(file, 18), 50u);
    EXPECT_EQ(int32_t(U32(file, 22)), -30);
    EXPECT_EQ(U32(file, 26), 0x00010001u); // planes 1, one bit per pixel
    EXPECT_EQ(U32(file, 30), 0u);
    EXPECT_EQ(U32(file, 34), 240u);
    EXPECT_EQ(U32(file, 38), 2835u);
    EXPECT_EQ(U32(file, 42), 2835u);
    EXPECT_EQ(U32(file, 46), 0u);
    EXPECT_EQ(U32(file, 50), 0u);
    EXPECT_EQ(U32(file, 54), 0xFF000000u);
    EXPECT_EQ(U32(file, 58), 0xFFFFFFFFu);
    EXPECT_TRUE(std::equal(mask.GetBits().begin(), mask.GetBits().end(), file.begin() + 62));

    auto loaded = Load(file);
    ASSERT_TRUE(loaded->IsValid());
    EXPECT_EQ(loaded->GetWidth(), 50u);
    EXPECT_EQ(loaded->GetHeight(), 30u);
    EXPECT_EQ(loaded->GetBits(), mask.GetBits());
    EXPECT_EQ(loaded->GetSetPixelCount(), mask.GetSetPixelCount());
}

TEST(HitmapImageFile, BottomUpTopDownAndInvertedPaletteLoadTheSameMask)
{
    struct Case {
        const char* what;
        Bytes file;
    };
    const std::vector<Bytes> inverted = {
        {0x7F, 0xFF, 0xFF, 0xFF}, {0x7F, 0xFF, 0xFF, 0xFF}, {0x07, 0xFF, 0xFF, 0xFF}};
    const Case cases[] = {
        {"top-down", MakeBmp(5, -3, kLRows)},
        {"bottom-up", MakeBmp(5, 3, kLRows)},
        {"white, black palette", MakeBmp(5, -3, inverted, 0xFFFFFFFFu, 0xFF000000u)},
        // Padding bits set in the file are cleared.
        {"padding set", MakeBmp(5, 3, {{0x87, 0xFF, 0, 1}, {0x80, 0, 0, 0}, {0xFF, 0, 0, 0x80}})},
    };
    for (const Case& c : cases) {
        auto mask = Load(c.file);
        ASSERT_TRUE(mask->IsValid()) << c.what;
        EXPECT_EQ(Rows(*mask), kLShape) << c.what;
        EXPECT_EQ(mask->GetSetPixelCount(), 7u) << c.what;
        for (unsigned char padding : {mask->GetBits()[0], mask->GetBits()[4], mask->GetBits()[8]})
            EXPECT_EQ(padding & 0x07, 0) << c.what;
    }
}

TEST(HitmapImageFile, PaletteIsIgnoredWhenRowsDoNotStartAt62)
{
    // Rows at 70: the palette says white, black, but the bits are taken as they are.
    Bytes file = MakeBmp(5, -3, kLRows, 0xFFFFFFFFu, 0xFF000000u);
    file.insert(file.begin() + 62, 8, 0);
    Set32(file, 10, 70);
    auto mask = Load(file);
    ASSERT_TRUE(mask->IsValid());
    EXPECT_EQ(Rows(*mask), kLShape);
}

TEST(HitmapImageFile, DamagedFilesAreRefused)
{
    const Bytes good = MakeBmp(5, -3, kLRows);
    ASSERT_TRUE(Load(good)->IsValid());
    struct Case {
        const char* what;
        size_t at;
        int width; // 2 or 4 bytes
        uint32_t value;
    };
    const Case cases[] = {
        {"magic", 0, 2, 0x4D43},
        {"info header below 40", 14, 4, 39},
        {"info header of 64", 14, 4, 64},
        {"width 0", 18, 4, 0},
        {"negative width", 18, 4, uint32_t(-5)},
        {"height 0", 22, 4, 0},
        {"two planes", 26, 2, 2},
        {"four bits per pixel", 28, 2, 4},
        {"compressed", 30, 4, 1},
        {"rows beyond the file", 22, 4, uint32_t(-4)},
        {"huge width", 18, 4, 0x7FFFFFFF},
        {"huge height", 22, 4, 0x80000000u},
        {"offset beyond the file", 10, 4, 0xFFFFFFF0u},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        if (c.width == 2)
            Set16(bad, c.at, uint16_t(c.value));
        else
            Set32(bad, c.at, c.value);
        auto mask = Load(bad);
        EXPECT_FALSE(mask->IsValid()) << c.what;
        EXPECT_FALSE(mask->Test(0.0f, 0.0f)) << c.what;
        EXPECT_EQ(mask->GetWidth(), 0u) << c.what;
    }
    for (size_t size :
         {size_t(0), size_t(1), size_t(30), size_t(53), size_t(57), size_t(62), good.size() - 1}) {
        const Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(size));
        EXPECT_FALSE(Load(cut)->IsValid()) << "cut to " << size;
    }
    // A stream that announces more bytes than it delivers.
    TovikTest::ShortReader shortReader(std::string(good.begin(), good.end() - 4), 4, "short.bmp");
    EXPECT_FALSE(CHitmapImage(shortReader).IsValid());
}

TEST(HitmapImageQueries, TestClampsToTheLastColumnAndRow)
{
    // 8 x 2: only the last column of the bottom row is set.
    auto mask = Load(MakeBmp(8, -2, {{0x00, 0, 0, 0}, {0x01, 0, 0, 0}}));
    ASSERT_TRUE(mask->IsValid());
    EXPECT_TRUE(mask->Test(1.0f, 1.0f));
    EXPECT_TRUE(mask->Test(0.875f, 0.5f));
    EXPECT_FALSE(mask->Test(0.874f, 0.5f));
    EXPECT_FALSE(mask->Test(1.0f, 0.49f));
    EXPECT_TRUE(mask->Test(-0.5f, -0.5f)); // negative values land on the last column and row
    EXPECT_TRUE(mask->TestPixel(100, 100));
    EXPECT_FALSE(mask->TestPixel(6, 1));

    CHitMap holder(std::move(mask));
    EXPECT_TRUE(holder.Test(1.0f, 1.0f));
    EXPECT_EQ(holder.GetWidth(), 8u);
    EXPECT_EQ(holder.GetHeight(), 2u);
    CHitMap empty(nullptr);
    EXPECT_FALSE(empty.Test(1.0f, 1.0f));
    EXPECT_EQ(empty.GetWidth(), 0u);
    EXPECT_EQ(empty.GetSetPixelCount(), 0u);
    unsigned x = 0, y = 0;
    EXPECT_FALSE(empty.GetNthSetPixel(0, x, y));
}

TEST(HitmapImageQueries, NthSetPixelVisitsEverySetPixelOnce)
{
    // 40 x 3, so rows have two 32-pixel groups.
    const std::vector<Bytes> rows = {
        {0x81, 0, 0, 0x01, 0xC0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0x00, 0x10, 0, 0, 0x01, 0, 0, 0}};
    auto mask = Load(MakeBmp(40, -3, rows));
    ASSERT_TRUE(mask->IsValid());
    const std::set<std::pair<unsigned, unsigned>> expected = {{0, 0},  {7, 0},  {31, 0}, {32, 0},
                                                              {33, 0}, {11, 2}, {39, 2}};
    ASSERT_EQ(mask->GetSetPixelCount(), expected.size());
    std::set<std::pair<unsigned, unsigned>> seen;
    for (uint32_t n = 0; n < mask->GetSetPixelCount(); ++n) {
        unsigned x = 99, y = 99;
        ASSERT_TRUE(mask->GetNthSetPixel(n, x, y)) << n;
        seen.insert({x, y});
    }
    EXPECT_EQ(seen, expected);
    unsigned x = 0, y = 0;
    EXPECT_FALSE(mask->GetNthSetPixel(uint32_t(expected.size()), x, y));
    // Within a group the count starts at its right end.
    ASSERT_TRUE(mask->GetNthSetPixel(0, x, y));
    EXPECT_EQ(x, 31u);
    EXPECT_EQ(y, 0u);
}
