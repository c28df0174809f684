// Tests of loading pictures by name and of wallpapers composed from a background and corner logos, over a
// file system on a scratch game folder.
#include "renderer/picture_saving.h"

#include "core/config.h"
#include "core/porting_manager.h"
#include "filesystem/file_system.h"
#include "platform/jpeg_writer.h"
#include "renderer/image_data.h"
#include "support/stb_image_static.h"
#include "support/test_support.h"

#define STB_IMAGE_WRITE_STATIC
#include "support/stb_image_write_impl.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tovik;

namespace {

// A decoded picture as tightly packed rows of three bytes per pixel, top row first.
struct SDecoded {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    // Does no range check, so x and y must lie inside the picture. With width 4, At(2, 1) starts
    // at byte (1 * 4 + 2) * 3 = 18.
    const unsigned char* At(int x, int y) const
    {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

// Asks stb for three channels whatever the file holds, which is what At relies on. If decoding
// fails, rgb stays empty, so tests assert the size before they read pixels.
SDecoded DecodeFile(const std::string& path)
{
    SDecoded out;
    const std::string bytes = TovikTest::ReadFile(path);
    int channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &out.width, &out.height, &channels, 3);
    if (pixels) {
        out.rgb.assign(pixels, pixels + static_cast<std::size_t>(out.width) * out.height * 3);
        // The buffer belongs to stb and is released here, once its bytes are copied.
        stbi_image_free(pixels);
    }
    return out;
}

// Write callback for stb: context is the std::string handed to the writer, and appending keeps
// what earlier calls delivered.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Gives each test its own scratch folder, with inputs under Game and results under out. Tests put
// their files first, then call Files and run the code on it.
struct PictureSavingFixture : ::testing::Test {
    TovikTest::TempDir dir;
    std::shared_ptr<CConfig> config;
    std::unique_ptr<CFileSystem> fileSystem;
    // Read when the fixture is constructed, before SetUp replaces the global device, so TearDown
    // can put the old one back for later tests.
    DeviceTypePtr savedDevice = GetEngineDevice();

    void SetUp() override
    {
        std::filesystem::create_directories(dir.Path() / "Game");
        std::filesystem::create_directories(dir.Path() / "out");
        config = std::make_shared<CConfig>(dir.File("no_config").c_str());
        config->SetString("FileSystem.RootPaths", dir.File("Game"));
        config->SetString("FileSystem.NoPacks", "1");
        CPortingManager manager;
        SetEngineDevice(manager.GetDeviceTypeByName("windows"));
    }
    void TearDown() override { SetEngineDevice(savedDevice); }

    // Builds the file system once every fixture file is in place.
    IFileSystem* Files()
    {
        // Later calls return the same object without running Init again. The fixture keeps
        // ownership, so the pointer is good only until the test ends.
        if (!fileSystem) {
            SFileSystemServices services;
            services.config = config;
            services.regexMatch = [](const std::string&, const std::string&) { return false; };
            services.setStartupError = [](const char*) {};
            services.resourceState = [](const std::string&) { return 0; };
            fileSystem = std::make_unique<CFileSystem>(services);
            // An ASSERT would not compile here, because it returns without a value and this
            // function returns a pointer.
            EXPECT_TRUE(fileSystem->Init(false, false));
        }
        return fileSystem.get();
    }

    // A solid picture whose first stripe columns are red.
    void PutJpeg(const std::string& name, int width, int height, unsigned char r, unsigned char g,
                 unsigned char b, int stripe = 0)
    {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < width * height; ++i) {
            // i % width is the column, so the red stripe runs down the left edge in each row. The
            // default of 0 gives no stripe.
            if (i % width < stripe)
                pixels.insert(pixels.end(), {255, 0, 0});
            else
                pixels.insert(pixels.end(), {r, g, b});
        }
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(WriteJpegFile(dir.File("Game/" + name), width, height, 3, pixels.data()));
    }

    void PutPng(const std::string& name, int width, int height, unsigned char r, unsigned char g,
                unsigned char b, unsigned char a)
    {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < width * height; ++i)
            pixels.insert(pixels.end(), {r, g, b, a});
        std::string bytes;
        // The last argument is the row stride in bytes, four per pixel with no padding.
        ASSERT_NE(stbi_write_png_to_func(AppendBytes, &bytes, width, height, 4, pixels.data(), width * 4), 0);
        TovikTest::WriteFile(dir.File("Game/" + name), bytes);
    }

    // Ends with a slash so that a file name can be appended directly.
    std::string OutFolder() const { return dir.File("out") + "/"; }
};

} // namespace

TEST(WallpaperNameTest, BaseNameWithoutFoldersAndExtension)
{
    EXPECT_EQ(MakeWallpaperFileName("beach.jpg", 1920, 1080), "VT_beach_1920x1080.jpg");
    // Only the last extension is dropped, so "beach.final.png" keeps "beach.final". The result
    // ends in .jpg whatever the source type was.
    EXPECT_EQ(MakeWallpaperFileName("art/bg/beach.final.png", 1024, 600), "VT_beach.final_1024x600.jpg");
    // A name from data cannot lead out of the user's folder.
    EXPECT_EQ(MakeWallpaperFileName("../../etc/x.jpg", 1366, 768), "VT_x_1366x768.jpg");
    // Backslashes separate folders just as slashes do.
    EXPECT_EQ(MakeWallpaperFileName("..\\..\\x.jpg", 1400, 1050), "VT_x_1400x1050.jpg");
}

TEST_F(PictureSavingFixture, LoadImageFileByExtension)
{
    PutJpeg("photo.jpg", 4, 3, 10, 20, 30);
    PutJpeg("upper.JPG", 4, 3, 10, 20, 30);
    PutJpeg("other.jpeg", 4, 3, 10, 20, 30);
    PutPng("logo.png", 2, 2, 1, 2, 3, 4);
    IFileSystem* files = Files();

    const auto photo = LoadImageFile(files, "photo.jpg");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width, 4);
    EXPECT_EQ(photo->pixelSize, 3u);
    ASSERT_NE(LoadImageFile(files, "upper.JPG"), nullptr);
    // The file holds the same JPEG data as photo.jpg, so only its extension makes the load fail.
    EXPECT_EQ(LoadImageFile(files, "other.jpeg"), nullptr);
    const auto logo = LoadImageFile(files, "logo.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pixelSize, 4u);
    // The file's pixel is {1, 2, 3, 4}, so finding 4 first shows that four-byte pixels are stored
    // with alpha in front.
    EXPECT_EQ(logo->pixels[0], 4);
    EXPECT_EQ(LoadImageFile(files, ""), nullptr);
    EXPECT_EQ(LoadImageFile(files, "missing.jpg"), nullptr);
    EXPECT_EQ(LoadImageFile(nullptr, "photo.jpg"), nullptr);
}

TEST_F(PictureSavingFixture, WallpaperCoversTheTargetAndDrawsTheLogos)
{
    // Slightly wider than the target's shape: 960 x 540 would fit 1920 x 1080 exactly. Doubling
    // the height to 1080 makes the width 2000, so 80 columns must go, 40 on each side.
    PutJpeg("beach.jpg", 1000, 540, 30, 90, 200, 30);
    PutPng("tl.png", 64, 64, 250, 20, 20, 255);
    PutPng("br.png", 64, 32, 20, 250, 20, 255);
    // Width and height are left at their defaults, which the file name and size checked below show
    // to be 1920 x 1080.
    SWallpaperRequest request;
    request.background = "beach.jpg";
    request.topLeft = "tl.png";
    request.bottomRight = "br.png";
    // A logo that cannot be loaded does not fail the wallpaper as long as another one loads. Its
    // corner shows the background, as the check at (1900, 20) confirms.
    request.topRight = "missing.png";
    ASSERT_TRUE(SaveWallpaperToFolder(Files(), request, OutFolder()));

    const SDecoded picture = DecodeFile(OutFolder() + "VT_beach_1920x1080.jpg");
    ASSERT_EQ(picture.width, 1920);
    ASSERT_EQ(picture.height, 1080);
    // JPEG is lossy, so colours are compared with a tolerance below 12 per channel.
    const auto near = [](const unsigned char* pixel, int r, int g, int b) {
        return std::abs(pixel[0] - r) < 12 && std::abs(pixel[1] - g) < 12 && std::abs(pixel[2] - b) < 12;
    };
    EXPECT_TRUE(near(picture.At(960, 540), 30, 90, 200));
    // Scaled to 2000 x 1080 and cropped from x = 40: the 60 red columns keep only their last 20.
    EXPECT_TRUE(near(picture.At(8, 540), 255, 0, 0));
    EXPECT_TRUE(near(picture.At(40, 540), 30, 90, 200));
    EXPECT_TRUE(near(picture.At(20, 20), 250, 20, 20));
    EXPECT_TRUE(near(picture.At(1900, 1070), 20, 250, 20));
    EXPECT_TRUE(near(picture.At(1900, 20), 30, 90, 200));
    // The 64 x 32 logo sits in the bottom rows from y = 1048, so y = 1040 is just above it. Had it
    // been doubled along with the background, it would start at 1016 and cover this point.
    EXPECT_TRUE(near(picture.At(1900, 1040), 30, 90, 200));
}

TEST_F(PictureSavingFixture, WallpaperNeedsABackgroundAndALogo)
{
    PutJpeg("beach.jpg", 100, 60, 30, 90, 200);
    PutPng("logo.png", 8, 8, 1, 2, 3, 255);
    SWallpaperRequest request;
    request.background = "beach.jpg";
    request.width = 160;
    request.height = 90;
    // No logo is named at all; the next request names two that do not exist, and both are refused
    // alike.
    EXPECT_FALSE(SaveWallpaperToFolder(Files(), request, OutFolder()));
    request.topLeft = "missing.png";
    request.bottomLeft = "also_missing.png";
    EXPECT_FALSE(SaveWallpaperToFolder(Files(), request, OutFolder()));
    request.background = "nothing.jpg";
    request.topLeft = "logo.png";
    EXPECT_FALSE(SaveWallpaperToFolder(Files(), request, OutFolder()));
    // Must come before the successful save below, as it proves that the refused requests left no
    // file behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "out"));
    // An unwritable folder reports failure.
    request.background = "beach.jpg";
    EXPECT_FALSE(SaveWallpaperToFolder(Files(), request, dir.File("no/such/") + "/"));
    // bottomLeft still names a missing file, so one logo that loads is enough.
    EXPECT_TRUE(SaveWallpaperToFolder(Files(), request, OutFolder()));
    const SDecoded picture = DecodeFile(OutFolder() + "VT_beach_160x90.jpg");
    // Covering 160 x 90 from 100 x 60 takes a factor of 1.6, which gives 160 x 96, and six rows
    // are cropped.
    EXPECT_EQ(picture.width, 160);
    EXPECT_EQ(picture.height, 90);
}

TEST_F(PictureSavingFixture, BackgroundOfOneRowKeepsItsSize)
{
    PutJpeg("strip.jpg", 50, 1, 30, 90, 200);
    PutPng("logo.png", 2, 1, 1, 2, 3, 255);
    SWallpaperRequest request;
    request.background = "strip.jpg";
    request.topLeft = "logo.png";
    request.width = 1920;
    request.height = 1080;
    ASSERT_TRUE(SaveWallpaperToFolder(Files(), request, OutFolder()));
    // The name carries the requested size even though the picture inside stays 50 x 1.
    const SDecoded picture = DecodeFile(OutFolder() + "VT_strip_1920x1080.jpg");
    EXPECT_EQ(picture.width, 50);
    EXPECT_EQ(picture.height, 1);
}
