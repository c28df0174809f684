// Tests of the picture operations against known pixels: layout conversions, bilinear resizing, cropping
// and alpha blending, and their refusals.
#include "renderer/image_data_ops.h"

#include "renderer/image_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Tovik;

namespace {

// Checks the picture operations on tiny pictures whose bytes can be worked out by hand.
// MakePicture wraps given bytes in a record, Gradient builds an RGB picture whose colours tell the
// position of a pixel, and PixelBytes copies the result out for comparison. Conversions answer
// null when they refuse, resizing and cropping hand back the input pointer, and blending changes
// its destination in place or leaves it alone.
ImageDataPtr MakePicture(int width, int height, uint32_t bytesPerPixel, const std::vector<uint8_t>& bytes,
                         const char* format)
{
    auto image = std::make_shared<SImageData>();
    image->width = width;
    image->height = height;
    image->pixelSize = bytesPerPixel;
    // The size comes from the bytes given, not from width, height and pixel size, which lets a
    // test build a record that is too short for its dimensions.
    image->dataSize = static_cast<uint32_t>(bytes.size());
    image->format = format;
    image->levelCount = 1;
    image->dpi = 72.0f;
    image->pixels = std::make_unique<uint8_t[]>(bytes.size());
    std::memcpy(image->pixels.get(), bytes.data(), bytes.size());
    return image;
}

std::vector<uint8_t> PixelBytes(const ImageDataPtr& image)
{
    return std::vector<uint8_t>(image->pixels.get(), image->pixels.get() + image->dataSize);
}

// An "RGB" picture whose pixel (x, y) is (x, y, x + y) scaled by ten.
ImageDataPtr Gradient(int width, int height)
{
    std::vector<uint8_t> bytes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The values stay below 256 for the small pictures used here; an x or y above 25 would
            // wrap.
            bytes.push_back(static_cast<uint8_t>(x * 10));
            bytes.push_back(static_cast<uint8_t>(y * 10));
            bytes.push_back(static_cast<uint8_t>((x + y) * 10));
        }
    return MakePicture(width, height, 3, bytes, "RGB");
}

} // namespace

TEST(ImageDataOpsTest, ConversionsDropAndAddAlpha)
{
    // Alpha is the first byte of a pixel. The second pixel has alpha 0, yet its colours must come
    // through unchanged.
    const auto argb = MakePicture(2, 1, 4, {255, 10, 20, 30, 0, 40, 50, 60}, "ARGB");
    const auto rgb = ConvertToRGB(argb);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->format, "RGB");
    EXPECT_EQ(rgb->pixelSize, 3u);
    EXPECT_EQ(rgb->dataSize, 6u);
    EXPECT_EQ(rgb->dpi, 72.0f);
    EXPECT_EQ(rgb->levelCount, 1u);
    EXPECT_EQ(PixelBytes(rgb), (std::vector<uint8_t>{10, 20, 30, 40, 50, 60}));
    // The input is left alone.
    EXPECT_EQ(PixelBytes(argb), (std::vector<uint8_t>{255, 10, 20, 30, 0, 40, 50, 60}));

    const auto back = ConvertToARGB(rgb);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->format, "ARGB");
    EXPECT_EQ(back->dataSize, 8u);
    // The alpha lost on the way to RGB is not recovered: both pixels come back as 255, including
    // the one that had 0.
    EXPECT_EQ(PixelBytes(back), (std::vector<uint8_t>{255, 10, 20, 30, 255, 40, 50, 60}));

    // Same layout: a new copy with the layout's name.
    const auto copy = ConvertToRGB(rgb);
    EXPECT_NE(copy, rgb);
    EXPECT_EQ(PixelBytes(copy), PixelBytes(rgb));
    EXPECT_EQ(ConvertToARGB(back)->format, "ARGB");
}

TEST(ImageDataOpsTest, ConversionsRefuseEmptyAndShortRecords)
{
    EXPECT_EQ(ConvertToRGB(nullptr), nullptr);
    EXPECT_EQ(ConvertToARGB(nullptr), nullptr);
    // 4 x 4 pixels of 3 bytes need 48 bytes, and the record holds 3.
    auto shortRecord = MakePicture(4, 4, 3, {1, 2, 3}, "RGB");
    EXPECT_EQ(ConvertToRGB(shortRecord), nullptr);
    EXPECT_EQ(ConvertToARGB(shortRecord), nullptr);
}

TEST(ImageDataOpsTest, ResizeIsBilinearWithTheSizeMinusOneScale)
{
    const auto picture = Gradient(2, 2);
    const auto one = ResizeImage(picture, 1, 1);
    ASSERT_NE(one, picture);
    // With a single target pixel only position (0, 0) is sampled, so the result is the top left
    // pixel and not an average.
    EXPECT_EQ(PixelBytes(one), (std::vector<uint8_t>{0, 0, 0}));

    // 3 x 1 -> 4 x 1 needs a 2-row source; use 3 x 2: sx = 2/4 = 0.5, sy = 1/1.
    const auto wide = ResizeImage(Gradient(3, 2), 4, 1);
    ASSERT_EQ(wide->width, 4);
    ASSERT_EQ(wide->height, 1);
    EXPECT_EQ(wide->format, "RGB");
    // The columns are sampled at 0, 0.5, 1 and 1.5, which gives red 0, 5, 10 and 15. The source's
    // last column, with red 20, is never reached.
    EXPECT_EQ(PixelBytes(wide), (std::vector<uint8_t>{0, 0, 0, 5, 0, 5, 10, 0, 10, 15, 0, 15}));

    const auto tall = ResizeImage(Gradient(2, 3), 1, 3);
    // sy = 2/3: rows at 0, 0.667, 1.333 -> green 0, 6.67, 13.33 truncated.
    EXPECT_EQ(PixelBytes(tall), (std::vector<uint8_t>{0, 0, 0, 0, 6, 6, 0, 13, 13}));
}

TEST(ImageDataOpsTest, ResizeReturnsTheInputWhenItRefuses)
{
    const auto picture = Gradient(4, 3);
    // A refusal is recognised by the pointer: the same record comes back, also when the size is
    // already right.
    EXPECT_EQ(ResizeImage(picture, 4, 3), picture);
    EXPECT_EQ(ResizeImage(picture, 0, 3), picture);
    EXPECT_EQ(ResizeImage(picture, 5, -1), picture);
    const auto row = Gradient(4, 1);
    // A source of one row is refused, as bilinear sampling needs a second one.
    EXPECT_EQ(ResizeImage(row, 8, 2), row);
    const auto argb = ConvertToARGB(picture);
    // Only the pixel layout differs from the pictures that resize, so ARGB input must be converted
    // first.
    EXPECT_EQ(ResizeImage(argb, 8, 6), argb);
    EXPECT_EQ(ResizeImage(nullptr, 8, 6), nullptr);
    // A target too large to hold is refused, not allocated.
    EXPECT_EQ(ResizeImage(picture, 1000000, 1000000), picture);
}

TEST(ImageDataOpsTest, CropCopiesTheRectangle)
{
    const auto picture = Gradient(4, 3);
    const auto part = CropImage(picture, 1, 1, 2, 2);
    ASSERT_NE(part, picture);
    EXPECT_EQ(part->width, 2);
    EXPECT_EQ(part->height, 2);
    EXPECT_EQ(part->dpi, 72.0f);
    // The copy starts at pixel (1, 1), which is 10, 10, 20, and goes on row by row.
    EXPECT_EQ(PixelBytes(part), (std::vector<uint8_t>{10, 10, 20, 20, 10, 30, 10, 20, 30, 20, 20, 40}));
    EXPECT_EQ(CropImage(picture, 0, 0, 4, 3), picture);
}

TEST(ImageDataOpsTest, CropReturnsTheInputForRectanglesOutside)
{
    const auto picture = Gradient(4, 3);
    // The first two rectangles start inside but end outside: 1 + 4 exceeds the width of 4, and 1 +
    // 3 the height of 3. They are not clipped. The others have a negative corner, an empty side or
    // a start below the last row.
    const int rects[][4] = {{1, 0, 4, 1}, {0, 1, 1, 3}, {-1, 0, 1, 1}, {0, -1, 1, 1},
                            {4, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 0},  {0, 3, 1, 1}};
    for (const auto& r : rects)
        EXPECT_EQ(CropImage(picture, r[0], r[1], r[2], r[3]), picture) << r[0] << "," << r[1] << "," << r[2];
    EXPECT_EQ(CropImage(nullptr, 0, 0, 1, 1), nullptr);
}

TEST(ImageDataOpsTest, BlendUsesTheSourceAlpha)
{
    const auto destination = MakePicture(2, 1, 3, {0, 100, 200, 0, 100, 200}, "RGB");
    const auto logo = MakePicture(1, 1, 4, {128, 255, 0, 100}, "ARGB");
    BlendImage(destination, logo, 1, 0);
    // 255 x 128/255 = 128; 100 x (1 - 128/255) = 49.8; 200 x 0.498 + 100 x 0.502 = 149.8.
    EXPECT_EQ(PixelBytes(destination), (std::vector<uint8_t>{0, 100, 200, 128, 49, 149}));

    const auto opaque = MakePicture(1, 1, 4, {255, 1, 2, 3}, "ARGB");
    BlendImage(destination, opaque, 0, 0);
    const auto clear = MakePicture(1, 1, 4, {0, 9, 9, 9}, "ARGB");
    BlendImage(destination, clear, 1, 0);
    // The opaque pixel replaced the left one completely, and the one with alpha 0 left the earlier
    // blend on the right as it was.
    EXPECT_EQ(PixelBytes(destination), (std::vector<uint8_t>{1, 2, 3, 128, 49, 149}));
}

TEST(ImageDataOpsTest, BlendDrawsNothingThatDoesNotFit)
{
    const std::vector<uint8_t> original = {0, 0, 0, 0, 0, 0};
    const auto destination = MakePicture(2, 1, 3, original, "RGB");
    // The logo is opaque and not black, so a single pixel drawn by any call below would change the
    // zeros.
    const auto logo = MakePicture(2, 1, 4, {255, 9, 9, 9, 255, 9, 9, 9}, "ARGB");
    // Two columns starting at 1 would end past the width of 2. The column that would fit is not
    // drawn either.
    BlendImage(destination, logo, 1, 0);
    BlendImage(destination, logo, 0, 1);
    BlendImage(destination, logo, -1, 0);
    // A logo without an alpha channel is refused even where it fits.
    BlendImage(destination, ConvertToRGB(logo), 0, 0);
    BlendImage(destination, nullptr, 0, 0);
    BlendImage(nullptr, logo, 0, 0);
    EXPECT_EQ(PixelBytes(destination), original);
}
