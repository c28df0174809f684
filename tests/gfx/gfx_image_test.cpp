// Images and the image manager: header probes and density, placeholders, usage references that load and
// unload textures, texture-coordinate mapping, atlas entries and registered textures.
#include "gfx_test_support.h"

#include "core/mistake_text.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_resource.h"
#include "renderer/atlas_manager.h"
#include "support/fake_atlas.h"
#include "support/log_counter.h"

using namespace Tovik;
using namespace TovikTest;

namespace {
// Checks how images are found by name, sized, loaded and dropped, using small PNGs built in
// memory. Get hands out an owning reference without loading the texture, while AcquireImage hands
// out a usage reference that loads it and, on the last release, unloads it. The manager keeps its
// own owning reference until a purge or a Store of null, so the tests vary which kind of reference
// goes first. The shutdown flag changes what a release does and is cleared again by the tests that
// set it. Later tests cover mapping, atlas entries, pixels registered from memory and the warning
// for missing pictures.
class ImageFixture : public GfxFixture {
protected:
    std::shared_ptr<CGfxImageManager> Manager() { return renderer->GetImageManager(); }
};
} // namespace

TEST(GfxImageNames, AlphaCompanionNames)
{
    EXPECT_EQ(MakeAlphaName("ui/door.pkm"), "ui/door_alpha.pkm");
    EXPECT_EQ(MakeAlphaName("readme"), "readme_alpha");
    // The suffix goes before the last dot, so the dot in the folder name is left alone; splitting
    // at the first one would give "a_alpha.b/c.png".
    EXPECT_EQ(MakeAlphaName("a.b/c.png"), "a.b/c_alpha.png");
}

TEST(GfxImageHeaders, PhysChunkIsFoundOrRefused)
{
    uint32_t x = 0, y = 0;
    Bytes png = MakeRgbaPng(2, 2, 0xFFFFFFFF, 7874, 3937);
    // The result has three values: 1 for density found, 0 for no density and -1 for a malformed
    // chunk. The two densities differ here so that swapped axes would show.
    EXPECT_EQ(ReadPngPhys(png.data(), uint32_t(png.size()), x, y), 1);
    EXPECT_EQ(x, 7874u);
    EXPECT_EQ(y, 3937u);
    Bytes plain = MakeRgbaPng(2, 2, 0xFFFFFFFF);
    EXPECT_EQ(ReadPngPhys(plain.data(), uint32_t(plain.size()), x, y), 0);
    // A pHYs chunk of the wrong length.
    Bytes bad = png;
    // The PNG signature takes 8 bytes and the IHDR chunk 25, so the next chunk starts at offset
    // 33. Its length is big-endian, which puts the low byte at 33 + 3; a pHYs chunk must hold 9
    // bytes.
    bad[33 + 3] = 8;
    EXPECT_EQ(ReadPngPhys(bad.data(), uint32_t(bad.size()), x, y), -1);
    // Truncated inside a chunk: no read past the end.
    EXPECT_EQ(ReadPngPhys(png.data(), 40, x, y), 0);
}

TEST_F(ImageFixture, DensityScalesTheLogicalSize)
{
    // 7874 pixels per metre is about 200 per inch and halves the logical size: 400x300 pixels
    // become 200x150. The pixel size stays as stored.
    files->Put("dense.png", MakeRgbaPng(400, 300, 0xFF000000, 7874, 7874));
    files->Put("plain.png", MakeRgbaPng(40, 30, 0xFF000000));
    // A density given for one axis only is not used at all: the width stays 40 although its own
    // density is 7874.
    files->Put("half.png", MakeRgbaPng(40, 30, 0xFF000000, 7874, 0));
    std::shared_ptr<CGfxImage> dense = Manager()->Get("dense.png");
    ASSERT_NE(dense, nullptr);
    EXPECT_FALSE(dense->IsPlaceholder());
    EXPECT_EQ(dense->GetWidth(), 200u);
    EXPECT_EQ(dense->GetHeight(), 150u);
    EXPECT_EQ(dense->GetPixelWidth(), 400u);
    EXPECT_EQ(dense->GetPixelHeight(), 300u);
    for (const char* name : {"plain.png", "half.png"}) {
        std::shared_ptr<CGfxImage> image = Manager()->Get(name);
        EXPECT_EQ(image->GetWidth(), 40u) << name;
        EXPECT_EQ(image->GetHeight(), 30u) << name;
    }
}

TEST_F(ImageFixture, MissingOrDamagedFilesGetOnePlaceholderPerName)
{
    // The file exists but has no PNG signature, so it reaches the placeholder by a different path
    // from a name with no file.
    files->Put("junk.png", Bytes(50, 0x41));
    std::shared_ptr<CGfxImage> missing = Manager()->Get("Missing.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->IsPlaceholder());
    EXPECT_EQ(missing->GetWidth(), 0u);
    // Names are matched without regard to case, and the placeholder is kept under its name, so the
    // second request returns the same object rather than another placeholder.
    EXPECT_EQ(Manager()->Get("MISSING.PNG"), missing);
    EXPECT_TRUE(Manager()->Get("junk.png")->IsPlaceholder());
    EXPECT_EQ(Manager()->Get(""), nullptr);
    // A placeholder draws the renderer's fallback texture.
    EXPECT_EQ(missing->GetTexture(), renderer->GetNoTexture());
}

TEST_F(ImageFixture, UsageReferencesLoadAndUnloadTheTexture)
{
    files->Put("pic.png", MakeRgbaPng(8, 4, 0xFF00FF00));
    std::shared_ptr<CGfxImage> image = Manager()->Get("pic.png");
    EXPECT_FALSE(image->HasTexture());
    std::shared_ptr<CGfxImage> first = renderer->AcquireImage("pic.png");
    std::shared_ptr<CGfxImage> second = renderer->AcquireImage("PIC.png");
    // Both usage references point at the object that Get returned; loading fills that object in
    // place and does not replace it.
    EXPECT_EQ(first.get(), image.get());
    EXPECT_TRUE(image->HasTexture());
    EXPECT_TRUE(image->IsInUse());
    // One usage is left, so the texture must stay. Only the next reset, which ends the last usage,
    // unloads it, while the image itself lives on through its owners.
    first.reset();
    EXPECT_TRUE(image->HasTexture());
    second.reset();
    EXPECT_FALSE(image->HasTexture());
    EXPECT_FALSE(image->IsInUse());
}

TEST_F(ImageFixture, PurgeDropsUnusedEntriesAndUsedImagesOutliveTheirOwners)
{
    files->Put("a.png", MakeRgbaPng(2, 2, 0xFFFFFFFF));
    files->Put("b.png", MakeRgbaPng(2, 2, 0xFFFFFFFF));
    // The result is dropped on purpose: the manager alone now owns this image, and nothing uses
    // it, which is what makes it fit for purging.
    Manager()->Get("a.png");
    std::shared_ptr<CGfxImage> used = renderer->AcquireImage("b.png");
    renderer->PurgeUnusedImages();
    EXPECT_EQ(Manager()->Find("a.png"), nullptr);
    EXPECT_NE(Manager()->Find("b.png"), nullptr);
    // Storing null removes the manager's owning reference, leaving the usage reference as the only
    // thing that keeps the image alive.
    Manager()->Store("b.png", nullptr);
    EXPECT_TRUE(used->HasTexture()); // still alive through the usage reference
    used.reset();
}

TEST_F(ImageFixture, ReleasingDuringShutdownNeitherUnloadsNorDestroys)
{
    files->Put("pic.png", MakeRgbaPng(2, 2, 0xFFFFFFFF));
    std::shared_ptr<CGfxImage> owner = Manager()->Get("pic.png");
    std::shared_ptr<CGfxImage> usage = renderer->AcquireImage("pic.png");
    SetGfxShuttingDown(true);
    // Outside shutdown this release would unload the texture, being the last usage. With the flag
    // set the unload is skipped, and the owner still sees its texture.
    usage.reset();
    EXPECT_TRUE(owner->HasTexture());
    SetGfxShuttingDown(false);
}

TEST_F(ImageFixture, ALastUsageReleasedDuringShutdownStillFreesAnImageWithoutOwners)
{
    files->Put("pic.png", MakeRgbaPng(2, 2, 0xFFFFFFFF));
    std::shared_ptr<CGfxImage> usage = renderer->AcquireImage("pic.png");
    // A weak pointer watches the texture without keeping it alive; a shared one would make the
    // final check fail.
    std::weak_ptr<ITexture> texture = usage->GetTexture();
    ASSERT_FALSE(texture.expired());
    Manager()->Store("pic.png", nullptr); // the last owning reference
    SetGfxShuttingDown(true);
    // The image has neither owners nor usages after this line. Skipping the unload during shutdown
    // must not turn into a leak, so the image is still destroyed here.
    usage.reset();
    SetGfxShuttingDown(false);
    EXPECT_TRUE(texture.expired()); // the image was destroyed with its texture
}

TEST_F(ImageFixture, TextureRectangleAndMapping)
{
    const std::vector<uint32_t> pixels(128 * 64, 0xFFFFFFFFu);
    std::shared_ptr<ITexture> texture = Backend().CreateTexture(128, 64, pixels.data(), 0);
    ASSERT_NE(texture, nullptr);
    // The picture fills 100x60 of a 128x64 texture, so the far corner maps to 100 / 128 = 0.78125
    // and 60 / 64 = 0.9375 instead of 1.
    std::shared_ptr<CGfxImage> image = Manager()->CreateFromTexture(texture, 100, 60);
    ASSERT_NE(image, nullptr);
    const vec2 corner = image->MapUV({1.0f, 1.0f});
    EXPECT_FLOAT_EQ(corner.x, 0.78125f);
    EXPECT_FLOAT_EQ(corner.y, 0.9375f);
    EXPECT_EQ(Manager()->CreateFromTexture(nullptr, 1, 1), nullptr);
}

TEST_F(ImageFixture, AtlasEntriesAndRotatedMapping)
{
    auto atlas = std::make_shared<FakeAtlas>();
    // The entry gives the page's file, the rectangle on it, the rotation flag and the picture's
    // size. The page file below is only 4x4, so a width of 64 can come from nowhere but this
    // entry.
    atlas->entries["icon.png"] = {"atlas0.png", {0.5f, 0.0f, 1.0f, 0.25f}, true, 64, 32};
    renderer->SetAtlasManager(atlas);
    files->Put("atlas0.png", MakeRgbaPng(4, 4, 0xFFFFFFFF));
    std::shared_ptr<CGfxImage> image = Manager()->Get("icon.png");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsAtlas());
    // The image carries the name of the page, not the name it was asked for by.
    EXPECT_EQ(image->GetName(), "atlas0.png");
    EXPECT_EQ(image->GetWidth(), 64u);
    vec2 a = image->MapUV({0.0f, 0.0f});
    vec2 b = image->MapUV({1.0f, 1.0f});
    // With the rotation, the picture's top left lands on the rectangle's right top (1, 0) and its
    // bottom right on the left bottom (0.5, 0.25). Unrotated, the results would be (0.5, 0) and
    // (1, 0.25).
    EXPECT_FLOAT_EQ(a.x, 1.0f);
    EXPECT_FLOAT_EQ(a.y, 0.0f);
    EXPECT_FLOAT_EQ(b.x, 0.5f);
    EXPECT_FLOAT_EQ(b.y, 0.25f);
    // Loading keeps the atlas rectangle.
    std::shared_ptr<CGfxImage> usage = renderer->AcquireImage("icon.png");
    EXPECT_TRUE(usage->HasTexture());
    EXPECT_FLOAT_EQ(usage->GetLeft(), 0.5f);
}

TEST_F(ImageFixture, AlphaCompanionIsLoadedOnlyWhereItsFormatLooksForIt)
{
    files->Put("door.png", MakeRgbaPng(4, 4, 0xFFFFFFFF));
    files->Put("door_alpha.png", MakeRgbaPng(4, 4, 0xFFFFFFFF));
    // The general image reader does not look for companions.
    std::shared_ptr<CGfxImage> usage = renderer->AcquireImage("door.png");
    // The companion file is present, so this shows that it was not looked for, not that it was
    // missing.
    EXPECT_FALSE(usage->HasAlpha());
    EXPECT_EQ(usage->GetAlphaTexture(), nullptr);
}

TEST_F(ImageFixture, RegisteredPixelsFillOnlyAnUnboundPlaceholder)
{
    const uint32_t pixels[4] = {0xFFFFFFFF, 0, 0, 0xFFFFFFFF};
    EXPECT_TRUE(renderer->RegisterImage("Code/Pic", pixels, 2, 2));
    EXPECT_TRUE(renderer->IsImageLoaded("code/pic"));
    // The name already has pixels, and registering again does not replace them. The name differs
    // in case from the first call but means the same entry.
    EXPECT_FALSE(renderer->RegisterImage("code/pic", pixels, 2, 2));
    EXPECT_TRUE(renderer->UnloadImage("code/pic"));
    EXPECT_FALSE(renderer->IsImageLoaded("code/pic"));
    // Unloading reports whether there was something to unload. The name is unbound after the first
    // call, so a repeat fails and a new registration succeeds.
    EXPECT_FALSE(renderer->UnloadImage("code/pic"));
    EXPECT_TRUE(renderer->RegisterImage("code/pic", pixels, 2, 2));
}

// A picture of no folder, pack or atlas is named once a run, with the object that asked for it (or, asked
// for by no object, by its own name); a file that exists, an atlas entry, a scene's render texture made in
// play and pixels registered under the name are pictures and give no word.
TEST_F(ImageFixture, AMissingPictureIsNamedOnceWithTheObjectThatAskedForIt)
{
    // These bytes are no valid picture, yet no warning is due: the check asks whether the file
    // exists, not whether it can be decoded.
    files->Put("here.png", Bytes(50, 0x41));
    auto atlas = std::make_shared<FakeAtlas>();
    // The page file is never put into the file system; the atlas entry alone is enough for the
    // name to count as a picture.
    atlas->entries["packed.png"] = {"atlas0.png", {0, 0, 1, 1}, false, 4, 4};
    renderer->SetAtlasManager(atlas);
    auto snapshot = renderer->CreateRenderTexture("Snapshot", 64, 32, false);
    ASSERT_TRUE(snapshot->Create());
    const uint32_t pixels[4] = {0xFFFFFFFF, 0, 0, 0xFFFFFFFF};
    ASSERT_TRUE(renderer->RegisterImage("code/pic", pixels, 2, 2));
    const SMistakePlace box{"rooms/hall.zullmap", "Box", "CPanel", "Texture Name"};
    const struct {
        const char* name;
        SMistakePlace asker;
        const char* says; // nullptr: no word
    } cases[] = {
        {"gone.png", box,
         "rooms/hall.zullmap: object 'Box' (CPanel), field \"Texture Name\": the picture \"gone.png\" does "
         "not "
         "exist in the game's folders or packs, so the placeholder (red and green stripes) is drawn in its "
         "place; see docs/making-a-game.md, "
         "'Checking a game's pictures and texts'"},
        {"lost.png", {}, "lost.png: the picture does not exist in the game's folders or packs"},
        {"here.png", box, nullptr},
        {"packed.png", box, nullptr},
        {"snapshot", box, nullptr},
        {"code/pic", box, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
        EXPECT_EQ(WarnIfPictureMissing(c.name, c.asker, "CPanel::LoadTexture"), c.says != nullptr);
        // The return value says that the picture is missing, not that a line was logged, so it is
        // the same on the repeat while the log count stays at 1.
        EXPECT_EQ(WarnIfPictureMissing(c.name, c.asker, "CPanel::LoadTexture"), c.says != nullptr);
        EXPECT_EQ(log.errors(), c.says ? 1 : 0) << log.last();
        if (c.says) {
            EXPECT_EQ(log.count({c.says}), 1) << log.last();
        }
    }
}
