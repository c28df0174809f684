// The packed Y'CbCr conversion table, its saturation over every input, the converters of the three chroma
// layouts against the table pixel by pixel (every input, and pictures of edge and random values) with their
// border column and row, and the alpha table of alpha movies.
#include "gfx/yuv_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace Tovik;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb FromArgb(uint32_t pixel)
{
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

Rgb FromAbgr(uint32_t pixel)
{
    return {static_cast<int>(pixel & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>((pixel >> 16) & 0xFF)};
}

uint32_t Sum(int y, int u, int v)
{
    const uint32_t* table = YuvToRgbTable();
    return table[y] + table[256 + u] + table[512 + v];
}

int Nearest(double x)
{
    return static_cast<int>(std::floor(x + 0.5));
}

int Clamp(int value)
{
    return std::clamp(value, 0, 255);
}

// The conversion as plain arithmetic: the rounded terms summed per channel, halved where they are in
// half units, then clamped.
Rgb Reference(int y, int u, int v)
{
    const double c = 1.164 * (std::min(y, 239) - 16);
    const int blue = Nearest(c) + Nearest(1.976 * (u - 128));
    const int redHalf = (y >= 16 ? 2 * Nearest(c) : 0) + 2 * Nearest(1.596 * (v - 128));
    const int greenHalf =
        (y >= 16 ? Nearest(2 * c) : 0) + Nearest(-0.766 * (u - 128)) + Nearest(-1.626 * (v - 128));
    auto halve = [](int half) { return static_cast<int>(std::floor(half / 2.0)); };
    return {Clamp(halve(redHalf)), Clamp(halve(greenHalf)), Clamp(blue)};
}

} // namespace

TEST(YuvConvert, TableEntriesPackTheChannelTermsWithTheirBiases)
{
    const uint32_t* table = YuvToRgbTable();
    EXPECT_EQ(table[17], 0x80400801u);
    EXPECT_EQ(table[256 + 128], 0x00000200u);
    EXPECT_EQ(table[512 + 128], 0x00100000u);
}

TEST(YuvConvert, KnownColoursInBothByteOrders)
{
    struct Case {
        int y, u, v;
        Rgb expected;
    };
    const Case cases[] = {
        {126, 128, 128, {128, 128, 128}}, // grey
        {16, 128, 128, {0, 0, 0}},        // black
        {235, 128, 128, {255, 255, 255}}, // white
        {255, 128, 128, {255, 255, 255}},
        {128, 64, 128, {Reference(128, 64, 128).r, Reference(128, 64, 128).g, 4}},
        {128, 128, 200, {245, 72, Reference(128, 128, 200).b}},
        {0, 0, 128, {0, 49, 0}}, // far below the video range: blue clamps to 0 instead of wrapping
    };
    for (const Case& c : cases) {
        const Rgb argb = FromArgb(YuvSumToArgb(Sum(c.y, c.u, c.v)));
        const Rgb abgr = FromAbgr(YuvSumToAbgr(Sum(c.y, c.u, c.v)));
        for (const Rgb& got : {argb, abgr}) {
            EXPECT_EQ(got.r, c.expected.r) << c.y << "," << c.u << "," << c.v;
            EXPECT_EQ(got.g, c.expected.g) << c.y << "," << c.u << "," << c.v;
            EXPECT_EQ(got.b, c.expected.b) << c.y << "," << c.u << "," << c.v;
        }
        EXPECT_EQ(YuvSumToArgb(Sum(c.y, c.u, c.v)) >> 24, 0xFFu);
    }
}

TEST(YuvConvert, EveryInputSaturatesToTheClampedSum)
{
    int mismatches = 0;
    for (int y = 0; y < 256; ++y) {
        for (int u = 0; u < 256; ++u) {
            for (int v = 0; v < 256; ++v) {
                const Rgb got = FromArgb(YuvSumToArgb(Sum(y, u, v)));
                const Rgb want = Reference(y, u, v);
                if (got.r != want.r || got.g != want.g || got.b != want.b) {
                    if (++mismatches < 5)
                        ADD_FAILURE()
                            << "y " << y << " u " << u << " v " << v << ": " << got.r << "," << got.g << ","
                            << got.b << " want " << want.r << "," << want.g << "," << want.b;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(YuvConvert, ConvertsPairsWithSharedChromaAndWritesTheBorder)
{
    // A 3 x 3 picture: odd width and height use their own pair's chroma sample.
    const uint8_t yPlane[3 * 4] = {16, 126, 235, 0, 126, 126, 126, 0, 235, 16, 126, 0};
    const uint8_t uPlane[2 * 2] = {128, 64, 128, 128};
    const uint8_t vPlane[2 * 2] = {128, 128, 200, 128};
    const int pitch = 6 * 4;
    std::vector<uint8_t> out(static_cast<size_t>(pitch) * 5, 0xCD);
    ConvertYuv420ToArgb(out.data(), yPlane, uPlane, vPlane, 3, 3, 4, 2, pitch, YuvToRgbTable(), true, true);

    auto pixel = [&](int x, int y) {
        uint32_t value;
        std::memcpy(&value, out.data() + y * pitch + x * 4, 4);
        return value;
    };
    EXPECT_EQ(pixel(0, 0), YuvSumToArgb(Sum(16, 128, 128)));
    EXPECT_EQ(pixel(1, 0), YuvSumToArgb(Sum(126, 128, 128)));
    EXPECT_EQ(pixel(2, 0), YuvSumToArgb(Sum(235, 64, 128)));
    EXPECT_EQ(pixel(1, 1), YuvSumToArgb(Sum(126, 128, 128)));
    EXPECT_EQ(pixel(0, 2), YuvSumToArgb(Sum(235, 128, 200)));
    EXPECT_EQ(pixel(2, 2), YuvSumToArgb(Sum(126, 128, 128)));
    // Border column and row repeat the last ones; nothing beyond them is written.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(pixel(3, y), pixel(2, y));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixel(x, 3), pixel(x, 2));
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(pixel(4, y), 0xCDCDCDCDu);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(pixel(x, 4), 0xCDCDCDCDu);

    std::vector<uint8_t> abgr(static_cast<size_t>(pitch) * 5, 0xCD);
    ConvertYuv420ToAbgr(abgr.data(), yPlane, uPlane, vPlane, 3, 3, 4, 2, pitch, YuvToRgbTable(), false,
                        false);
    uint32_t value;
    std::memcpy(&value, abgr.data() + 2 * 4, 4);
    EXPECT_EQ(value, YuvSumToAbgr(Sum(235, 64, 128)));
    std::memcpy(&value, abgr.data() + 3 * 4, 4);
    EXPECT_EQ(value, 0xCDCDCDCDu);
}

// Every Y, U, V triple through the converters, a 4:4:4 picture of 256 x 256 pixels (Y by column, U by row)
// for each V, against the table's sum of the same three entries.
TEST(YuvConvert, EveryInputConvertsAsTheTableSumsIt)
{
    std::vector<uint8_t> yPlane(256 * 256), uPlane(256 * 256), vPlane(256 * 256);
    for (int row = 0; row < 256; ++row)
        for (int x = 0; x < 256; ++x) {
            yPlane[row * 256 + x] = static_cast<uint8_t>(x);
            uPlane[row * 256 + x] = static_cast<uint8_t>(row);
        }
    std::vector<uint32_t> argb(256 * 256), abgr(256 * 256);
    int mismatches = 0;
    for (int v = 0; v < 256; ++v) {
        std::fill(vPlane.begin(), vPlane.end(), static_cast<uint8_t>(v));
        ConvertYuvToArgb(reinterpret_cast<uint8_t*>(argb.data()), yPlane.data(), uPlane.data(), vPlane.data(),
                         256, 256, 256, 256, 256 * 4, YuvToRgbTable(), false, false, {0, 0});
        ConvertYuvToAbgr(reinterpret_cast<uint8_t*>(abgr.data()), yPlane.data(), uPlane.data(), vPlane.data(),
                         256, 256, 256, 256, 256 * 4, YuvToRgbTable(), false, false, {0, 0});
        for (int u = 0; u < 256; ++u)
            for (int y = 0; y < 256; ++y) {
                const uint32_t sum = Sum(y, u, v);
                if (argb[u * 256 + y] != YuvSumToArgb(sum) || abgr[u * 256 + y] != YuvSumToAbgr(sum)) {
                    if (++mismatches < 5)
                        ADD_FAILURE() << "y " << y << " u " << u << " v " << v << ": " << std::hex
                                      << argb[u * 256 + y] << " / " << abgr[u * 256 + y] << " want "
                                      << YuvSumToArgb(sum) << " / " << YuvSumToAbgr(sum);
                }
            }
    }
    EXPECT_EQ(mismatches, 0);
}

namespace {

struct PictureCase {
    const char* name;
    SYuvLayout layout;
    int width, height;
    bool padColumn, padRow;
};

class YuvPictureTest : public testing::TestWithParam<PictureCase> {};

} // namespace

// Pictures of a few frames' worth of pixels, with the values at the edges of the range and random ones,
// widths that are odd and not a multiple of any vector or step width, and padded strides: every pixel is
// the table's sum of its own Y and its chroma sample's U and V, the border repeats the last column and row,
// and nothing past them is written. A copy of the table (converted entry by entry) gives the same pixels.
TEST_P(YuvPictureTest, EveryPixelIsTheTableSumOfItsSamples)
{
    const PictureCase& c = GetParam();
    const int chromaWidth = (c.width + (1 << c.layout.shiftX) - 1) >> c.layout.shiftX;
    const int chromaHeight = (c.height + (1 << c.layout.shiftY) - 1) >> c.layout.shiftY;
    const int yStride = c.width + 13, uvStride = chromaWidth + 7;
    const int pitch = (c.width + 3) * 4;
    const uint8_t edges[] = {0, 1, 12, 13, 15, 16, 17, 127, 128, 129, 234, 235, 238, 239, 240, 254, 255};
    std::mt19937 random(static_cast<unsigned>(c.width * 31 + c.height));
    auto sample = [&] {
        const unsigned pick = random() % 64;
        return pick < std::size(edges) ? edges[pick] : static_cast<uint8_t>(random());
    };
    std::vector<uint8_t> yPlane(static_cast<size_t>(yStride) * c.height);
    std::vector<uint8_t> uPlane(static_cast<size_t>(uvStride) * chromaHeight), vPlane(uPlane.size());
    for (auto* plane : {&yPlane, &uPlane, &vPlane})
        for (uint8_t& value : *plane)
            value = sample();
    const std::vector<uint32_t> copy(YuvToRgbTable(), YuvToRgbTable() + 768);

    for (bool blueLowest : {true, false}) {
        auto convert = blueLowest ? ConvertYuvToArgb : ConvertYuvToAbgr;
        auto pack = blueLowest ? YuvSumToArgb : YuvSumToAbgr;
        const size_t bytes = static_cast<size_t>(pitch) * (c.height + 2);
        std::vector<uint8_t> out(bytes, 0xCD), throughCopy(bytes, 0xCD);
        convert(out.data(), yPlane.data(), uPlane.data(), vPlane.data(), c.width, c.height, yStride, uvStride,
                pitch, YuvToRgbTable(), c.padColumn, c.padRow, c.layout);
        convert(throughCopy.data(), yPlane.data(), uPlane.data(), vPlane.data(), c.width, c.height, yStride,
                uvStride, pitch, copy.data(), c.padColumn, c.padRow, c.layout);
        EXPECT_TRUE(out == throughCopy) << c.name << " " << blueLowest;

        auto pixel = [&](int x, int row) {
            uint32_t value;
            std::memcpy(&value, out.data() + static_cast<size_t>(row) * pitch + x * 4, 4);
            return value;
        };
        // The picture pixel that each written pixel shows: the border repeats the last column and row.
        auto expected = [&](int x, int row) {
            x = std::min(x, c.width - 1);
            row = std::min(row, c.height - 1);
            const int chroma = (row >> c.layout.shiftY) * uvStride + (x >> c.layout.shiftX);
            return pack(Sum(yPlane[static_cast<size_t>(row) * yStride + x], uPlane[chroma], vPlane[chroma]));
        };
        int mismatches = 0;
        for (int row = 0; row < c.height + 2; ++row)
            for (int x = 0; x < c.width + 3; ++x) {
                const bool written = (x < c.width || (x == c.width && c.padColumn)) &&
                                     (row < c.height || (row == c.height && c.padRow));
                const uint32_t want = written ? expected(x, row) : 0xCDCDCDCDu;
                if (pixel(x, row) != want && ++mismatches < 5)
                    ADD_FAILURE() << c.name << " " << blueLowest << " at " << x << "," << row << ": "
                                  << std::hex << pixel(x, row) << " want " << want;
            }
        EXPECT_EQ(mismatches, 0) << c.name << " " << blueLowest;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, YuvPictureTest,
                         testing::Values(PictureCase{"420_720p", {1, 1}, 1280, 720, false, false},
                                         PictureCase{"420_odd", {1, 1}, 601, 37, true, true},
                                         PictureCase{"420_one_column", {1, 1}, 1, 5, true, false},
                                         PictureCase{"420_one_row", {1, 1}, 259, 1, false, true},
                                         PictureCase{"422_odd", {1, 0}, 515, 19, true, true},
                                         PictureCase{"444_odd", {0, 0}, 263, 17, true, true}),
                         [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(YuvConvert, AlphaTableFromLuma)
{
    const uint8_t* alpha = VideoAlphaTable();
    const int cases[][2] = {{0, 0}, {15, 0}, {16, 0}, {125, 127}, {233, 253}, {234, 255}, {255, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(alpha[c[0]], c[1]) << "luma " << c[0];
    for (int luma = 17; luma < 256; ++luma)
        EXPECT_GE(alpha[luma], alpha[luma - 1]);
}
