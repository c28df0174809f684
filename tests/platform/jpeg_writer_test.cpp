// Tests of the JPEG writer: the file decodes back to its size and near its colours, and refused
// arguments or unwritable paths report failure.
#include "platform/jpeg_writer.h"

#include "support/stb_image_static.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace Tovik;

namespace {

// Checks WriteJpegFile by round trip and by refusal. Solid builds tightly packed three-byte pixels
// of one colour; the tests hand them to the writer with a path, then read the file back, look at
// its markers, decode it with stb_image or check that the folder stayed empty. A single flat
// colour keeps the error of the lossy coding small, so a narrow tolerance is enough.
std::vector<unsigned char> Solid(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back(r);
        pixels.push_back(g);
        pixels.push_back(b);
    }
    return pixels;
}

} // namespace

TEST(JpegWriterTest, WritesADecodableFileOfTheRightSize)
{
    TovikTest::TempDir dir;
    const std::string path = dir.File("out.jpg");
    const auto pixels = Solid(37, 21, 200, 40, 90);
    ASSERT_TRUE(WriteJpegFile(path, 37, 21, 3, pixels.data()));
    const std::string bytes = TovikTest::ReadFile(path);
    ASSERT_GT(bytes.size(), 4u);
    // Start of image, and a baseline frame header.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
    // FF C0 marks a baseline frame and FF C2 a progressive one. Inside the coded picture data an
    // FF byte is followed by 00 or a restart marker, so neither pair turns up there by chance.
    EXPECT_NE(bytes.find("\xFF\xC0"), std::string::npos);
    EXPECT_EQ(bytes.find("\xFF\xC2"), std::string::npos);

    int width = 0, height = 0, channels = 0;
    unsigned char* decoded =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 3);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 37);
    EXPECT_EQ(height, 21);
    // The middle pixel, row 10 and column 18: (10 * 37 + 18) * 3 = 1164 is the offset of its red
    // byte.
    const int center = (10 * 37 + 18) * 3;
    EXPECT_NEAR(decoded[center], 200, 6);
    EXPECT_NEAR(decoded[center + 1], 40, 6);
    EXPECT_NEAR(decoded[center + 2], 90, 6);
    stbi_image_free(decoded);
}

TEST(JpegWriterTest, OverwritesAnExistingFile)
{
    TovikTest::TempDir dir;
    const std::string path = dir.File("out.jpg");
    TovikTest::WriteFile(path, std::string(100000, 'x'));
    const auto pixels = Solid(8, 8, 1, 2, 3);
    ASSERT_TRUE(WriteJpegFile(path, 8, 8, 3, pixels.data()));
    // An 8 x 8 picture needs far fewer than 100000 bytes, so a size still at 100000 would mean the
    // old file's tail survived.
    EXPECT_LT(TovikTest::ReadFile(path).size(), 100000u);
}

TEST(JpegWriterTest, RefusesBadArgumentsAndUnwritablePaths)
{
    TovikTest::TempDir dir;
    const auto pixels = Solid(4, 4, 1, 2, 3);
    EXPECT_FALSE(WriteJpegFile(dir.File("a.jpg"), 4, 4, 4, pixels.data()));
    EXPECT_FALSE(WriteJpegFile(dir.File("b.jpg"), 0, 4, 3, pixels.data()));
    EXPECT_FALSE(WriteJpegFile(dir.File("c.jpg"), 4, 4, 3, nullptr));
    SJpegWriteParams params;
    params.quality = 0;
    EXPECT_FALSE(WriteJpegFile(dir.File("d.jpg"), 4, 4, 3, pixels.data(), params));
    EXPECT_FALSE(WriteJpegFile(dir.File("missing/e.jpg"), 4, 4, 3, pixels.data()));
    EXPECT_FALSE(WriteJpegFile("", 4, 4, 3, pixels.data()));
    // No refused call may leave a file behind, not even an empty one.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}
