// The Direct3D 9 backend's device life: scripted device loss and reset with resource reload, display-mode
// sorting and full-screen fitting, v-sync, resizing, textures and their readers, and shutdown.
#include "d3d9_backend_support.h"

#include "../image_test_support.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_texture.h"

namespace D3D9BackendTest {
namespace {

// Drives the renderer through a Direct3D 9 device whose answers are scripted, and checks what it
// then reports and draws. The tests write the device's next behaviour into D3D9::Controls(), call
// the renderer, and read its return values, its statistics and the call counters kept in the same
// controls. Settings that must be in place when the renderer starts go into a BeforeInit override;
// the others change in mid-test. Texture tests put file contents into the files map, partly built
// by MakeDds, load them by name and compare formats, sizes or the words read by TextureWords.
class Callback : public IRendererCallback {
public:
    std::vector<int> events;
    void OnRendererEvent(int event) override { events.push_back(event); }
};

using D3D9BackendLifeTest = BackendFixture;

TEST_F(D3D9BackendLifeTest, LostDeviceSkipsTheFrameThenResetReloads)
{
    auto callback = std::make_shared<Callback>();
    renderer->SetCallback(callback);
    std::vector<uint32_t> white(4, 0xFFFFFFFFu);
    std::shared_ptr<ITexture> managed = renderer->CreateTexture(2, 2, white.data());
    std::shared_ptr<IRenderTarget> target = renderer->CreateRenderTexture(8, 8, "lost");
    ASSERT_NE(target, nullptr);

    D3D9::Controls().cooperativeLevel = D3D9::ERR_DEVICE_LOST;
    // True does not mean that a scene is open: callers have to ask IsInScene, and the EndScene
    // below answers false.
    EXPECT_TRUE(renderer->BeginScene()) << "a lost device skips the frame";
    EXPECT_FALSE(renderer->IsInScene());
    EXPECT_FALSE(renderer->IsDeviceUsable());
    // The counter is read before Render and compared after it, which proves that the draw never
    // reached the device.
    uint32_t draws = D3D9::Controls().drawCalls;
    renderer->SetVertexBuffer(quad);
    renderer->Render(PRIMITIVE_TRIANGLE_LIST);
    EXPECT_EQ(D3D9::Controls().drawCalls, draws);
    EXPECT_FALSE(renderer->EndScene());
    EXPECT_EQ(target->GetTexture()->IsLoaded(), false) << "render textures are released";
    EXPECT_TRUE(managed->IsLoaded()) << "managed textures survive";

    D3D9::Controls().cooperativeLevel = D3D9::ERR_DEVICE_NOT_RESET;
    ASSERT_TRUE(renderer->BeginScene());
    EXPECT_EQ(D3D9::Controls().resetCalls, 1);
    // The whole list is compared, so loss and reset together raise exactly one event, with the
    // value 1.
    EXPECT_EQ(callback->events, std::vector<int>{1});
    EXPECT_TRUE(target->GetTexture()->IsLoaded()) << "render textures are re-created";
    // Taking the diffuse colour alone and blending with ONE and ZERO makes the result the quad's
    // own colour, whatever the target held before. The mask in the last check leaves alpha out of
    // the comparison.
    renderer->SetColorArg(0, 0, STAGEARG_DIFFUSE);
    renderer->SetColorOp(0, STAGEOP_SELECT_ARG1);
    renderer->SetSrcBlend(BLEND_ONE);
    renderer->SetDstBlend(BLEND_ZERO);
    FillQuad(0, 0, kSize, kSize, 0xFF00FF00u);
    renderer->SetVertexBuffer(quad);
    renderer->Render(PRIMITIVE_TRIANGLE_LIST);
    ASSERT_TRUE(renderer->EndScene());
    EXPECT_EQ(ReadWindow()[100] & 0xFFFFFF, 0x00FF00u) << "the state is sent again after the reset";
}

TEST_F(D3D9BackendLifeTest, FailingResetsStopAfterFiveTries)
{
    D3D9::Controls().cooperativeLevel = D3D9::ERR_DEVICE_NOT_RESET;
    // -1 keeps the resets failing through all the tries below, and setting 0 later lets them
    // succeed.
    D3D9::Controls().failingResets = -1;
    EXPECT_FALSE(renderer->BeginScene());
    EXPECT_EQ(D3D9::Controls().resetCalls, 5);
    // NeedsReload stays true after the failed frame and is cleared by the next BeginScene that
    // succeeds, without any other call from the user.
    EXPECT_TRUE(renderer->NeedsReload());
    // The lock was released: another thread's frame can proceed.
    renderer->Lock();
    renderer->Unlock();
    D3D9::Controls().failingResets = 0;
    ASSERT_TRUE(renderer->BeginScene());
    EXPECT_FALSE(renderer->NeedsReload());
    EXPECT_TRUE(renderer->EndScene());
}

class D3D9BackendModeTest : public BackendFixture {
protected:
    void BeforeInit() override
    {
        D3D9::TestControls& c = D3D9::Controls();
        c.fakeModes = true;
        // The modes are given in an order that differs from the sorted one, and 1366 x 768 appears
        // twice so that its refresh rates decide its places.
        c.modes[0] = {1280, 720, 60, D3D9::FMT_X8R8G8B8};
        c.modes[1] = {1360, 768, 60, D3D9::FMT_X8R8G8B8};
        c.modes[2] = {1366, 768, 59, D3D9::FMT_X8R8G8B8};
        c.modes[3] = {1366, 768, 75, D3D9::FMT_X8R8G8B8};
        c.modeCount = 4;
    }
};

TEST_F(D3D9BackendModeTest, ModesSortByRefreshThenSizeAndFullScreenFits)
{
    const auto& modes = renderer->GetDisplayModeList();
    ASSERT_EQ(modes.size(), 4u);
    // Higher refresh rates come first, and within one rate the smaller size does: 75, then 1280
    // and 1360 at 60, then 59. The size 1366 x 768 is therefore both first and last.
    const uint16_t expected[4][3] = {{1366, 768, 75}, {1280, 720, 60}, {1360, 768, 60}, {1366, 768, 59}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(modes[i].width, expected[i][0]) << i;
        EXPECT_EQ(modes[i].height, expected[i][1]) << i;
        EXPECT_EQ(modes[i].refreshRate, expected[i][2]) << i;
    }
    std::vector<DisplayMode> all;
    ASSERT_TRUE(renderer->EnumerateDisplayModes(all));
    EXPECT_EQ(all.front().width, 1366);
    EXPECT_EQ(all.front().refreshRate, 75);

    EXPECT_FALSE(renderer->SetFullScreen(true, 1366, 768)) << "answers the state before";
    EXPECT_TRUE(renderer->IsFullScreen());
    // The request for 1366 x 768 ends at 1360 x 768, although the list holds the requested size at
    // 75 and 59 Hz. Callers must read the present parameters to learn the size in use.
    EXPECT_EQ(renderer->GetPresentParameters().BackBufferWidth, 1360u);
    EXPECT_EQ(renderer->GetPresentParameters().BackBufferHeight, 768u);
    int resets = D3D9::Controls().resetCalls;
    // The return value is the state before the call, so true here means that it was already full
    // screen. The new size is ignored along with the call.
    EXPECT_TRUE(renderer->SetFullScreen(true, 800, 600));
    EXPECT_EQ(D3D9::Controls().resetCalls, resets) << "no reset when the state is unchanged";
    EXPECT_EQ(renderer->GetPresentParameters().BackBufferWidth, 1360u);
    EXPECT_TRUE(renderer->SetFullScreen(false));
    EXPECT_FALSE(renderer->IsFullScreen());
    // Leaving full screen without a size keeps the fitted width of 1360 for the window.
    EXPECT_EQ(renderer->GetRenderWindow()->GetWidth(), 1360);
}

TEST_F(D3D9BackendLifeTest, ResizeAndVSync)
{
    int resets = D3D9::Controls().resetCalls;
    // Asking for the current size succeeds without a reset, while a real change costs exactly one.
    EXPECT_TRUE(renderer->Resize(kSize, kSize));
    EXPECT_EQ(D3D9::Controls().resetCalls, resets);
    EXPECT_TRUE(renderer->Resize(32, 24));
    EXPECT_EQ(D3D9::Controls().resetCalls, resets + 1);
    EXPECT_EQ(renderer->GetRenderWindow()->GetWidth(), 32);
    EXPECT_EQ(renderer->GetRenderWindow()->GetHeight(), 24);
    EXPECT_TRUE(renderer->SetVSync(false));
    EXPECT_FALSE(renderer->IsVSyncEnabled());
    EXPECT_EQ(renderer->GetPresentParameters().PresentationInterval, D3D9::PRESENT_INTERVAL_IMMEDIATE);

    // A device that cannot draw keeps the size for the next reset.
    D3D9::Controls().cooperativeLevel = D3D9::ERR_DEVICE_LOST;
    // The frame is begun first so that the renderer has met the lost device before Resize is
    // called.
    renderer->BeginScene();
    // False reports that the size is not applied yet, but the present parameters already hold 40.
    EXPECT_FALSE(renderer->Resize(40, 40));
    EXPECT_EQ(renderer->GetPresentParameters().BackBufferWidth, 40u);
}

class D3D9BackendNoVSyncTest : public BackendFixture {
protected:
    void BeforeInit() override
    {
        D3D9::Controls().noVSync = true;
        D3D9::Controls().pow2Only = true;
    }
};

TEST_F(D3D9BackendNoVSyncTest, VSyncIsRefusedAndTexturesRoundToPowersOfTwo)
{
    EXPECT_FALSE(renderer->IsVSyncEnabled());
    int resets = D3D9::Controls().resetCalls;
    // Unlike SetFullScreen, SetVSync does not answer the earlier state: turning v-sync off on an
    // ordinary device gives true, and this refusal gives false without touching the device.
    EXPECT_FALSE(renderer->SetVSync(true));
    EXPECT_EQ(D3D9::Controls().resetCalls, resets);
    EXPECT_FALSE(renderer->HasNpotSupport());

    std::vector<uint32_t> pixels(300 * 200, 0xFF102030u);
    std::shared_ptr<ITexture> t = renderer->CreateTexture(300, 200, pixels.data());
    ASSERT_NE(t, nullptr);
    // Each side goes up to the next power of two: 300 becomes 512 and 200 becomes 256.
    EXPECT_EQ(t->GetWidth(), 512);
    EXPECT_EQ(t->GetHeight(), 256);
    // The expected size is the source row of 300 x 4 = 1200 bytes times the rounded height of 256,
    // not the 2048 bytes of a locked row times that height.
    EXPECT_EQ(t->GetDataSize(), 256u * 1200);
    uint16_t pitch = 0;
    auto* bits = static_cast<uint32_t*>(t->Lock(&pitch));
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(pitch, 2048);
    // A row is 2048 / 4 = 512 words, so this is the last source pixel, (299, 199). The word after
    // it lies in the padding, which must be zero.
    EXPECT_EQ(bits[pitch / 4 * 199 + 299], 0xFF102030u);
    EXPECT_EQ(bits[pitch / 4 * 199 + 300], 0u);
    EXPECT_EQ(t->Lock(&pitch), nullptr) << "already locked";
    EXPECT_TRUE(t->Unlock());
    EXPECT_FALSE(t->Unlock());
}

using D3D9BackendTextureTest = BackendFixture;

TEST_F(D3D9BackendTextureTest, CreationRulesAndUpdates)
{
    EXPECT_EQ(renderer->CreateTexture(4, 4, nullptr, TEXTURE_FORMAT_YUVA), nullptr);
    EXPECT_EQ(renderer->CreateTexture(0, 4, nullptr, TEXTURE_FORMAT_ARGB8888), nullptr);
    std::shared_ptr<ITexture> alpha = renderer->CreateTexture(4, 4, nullptr, TEXTURE_FORMAT_A8);
    ASSERT_NE(alpha, nullptr);
    // One byte a pixel: 4 x 4 = 16.
    EXPECT_EQ(alpha->GetDataSize(), 16u);
    auto* a8 = static_cast<cD3D9Texture*>(alpha.get());
    std::vector<uint32_t> pixels(16, 0xFFFFFFFFu);
    EXPECT_FALSE(a8->UpdateData(pixels.data(), 4, 4)) << "only 32-bit textures update";
    uint16_t pitch = 0;
    // An A8 texture refuses Lock as well as UpdateData.
    EXPECT_EQ(alpha->Lock(&pitch), nullptr);

    std::shared_ptr<ITexture> argb = renderer->CreateTexture(4, 4, nullptr);
    // This pointer does not own the texture and must not be used after argb.reset() below.
    auto* t = static_cast<cD3D9Texture*>(argb.get());
    // An update has to match the texture's size exactly; 4 x 3 on a 4 x 4 texture is refused, not
    // applied in part.
    EXPECT_FALSE(t->UpdateData(pixels.data(), 4, 3));
    EXPECT_TRUE(t->UpdateData(pixels.data(), 4, 4));
    // The two refused creations are not counted. A texture made without a file name leaves the
    // count as soon as its last reference goes.
    EXPECT_EQ(renderer->GetStatistics().textureCount, 2u);
    argb.reset();
    EXPECT_EQ(renderer->GetStatistics().textureCount, 1u);
}

// A DDS file of the given size, pixel format and mip chain with zeroed data.
std::string MakeDds(uint32_t width, uint32_t height, uint32_t formatFlags, uint32_t fourCc, uint32_t blueMask,
                    uint32_t mipCount, bool mipFlag, size_t dataBytes)
{
    // 128 bytes are the 4-byte signature and the 124-byte header; fields that are not written
    // below stay zero.
    std::string f(128 + dataBytes, '\0');
    auto put = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
    put(0, 0x20534444u);
    put(4, 124);
    // The flag and the count at offset 28 are set separately, so a file can state a mip count
    // without declaring it valid.
    put(8, mipFlag ? 0x20000u : 0u);
    // In a DDS header the height comes before the width.
    put(12, height);
    put(16, width);
    put(20, 1);
    put(28, mipCount);
    put(80, formatFlags);
    put(84, fourCc);
    put(92, 0x00FF0000u);
    put(96, 0x0000FF00u);
    put(100, blueMask);
    put(104, 0xFF000000u);
    put(108, 0x1000);
    return f;
}

TEST_F(D3D9BackendTextureTest, DdsFilesLoadWithTheirMipChains)
{
    // DXT1 takes 8 bytes for a 4 x 4 block, so 256 x 256 needs 64 x 64 x 8 = 32768. The sizes
    // shrink by four down to 4 x 4; the levels of 4, 2 and 1 pixels take a whole block each, which
    // gives the final 24.
    files["mips.dds"] =
        MakeDds(256, 256, 4, 0x31545844u, 0, 9, true, 32768 + 8192 + 2048 + 512 + 128 + 32 + 24);
    // The header still says nine levels, but without the flag only the first is loaded.
    files["one.dds"] = MakeDds(256, 256, 4, 0x31545844u, 0, 9, false, 32768);
    // A 2 x 2 DXT5 picture still fills one whole block of 16 bytes.
    files["small.dds"] = MakeDds(2, 2, 4, 0x35545844u, 0, 1, false, 16);
    files["argb.dds"] = MakeDds(4, 2, 0x41, 0, 0xFF, 1, false, 32);
    // This differs from argb.dds only in lacking the alpha bit in its format flags, and mask.dds
    // only in its blue mask. Either change is enough for a refusal.
    files["rgb.dds"] = MakeDds(4, 2, 0x40, 0, 0xFF, 1, false, 32);
    files["mask.dds"] = MakeDds(4, 2, 0x41, 0, 0xFF00, 1, false, 32);
    // 1000 bytes stand where the first level needs 32768.
    files["short.dds"] = MakeDds(256, 256, 4, 0x31545844u, 0, 1, false, 1000);

    std::shared_ptr<ITexture> mips = renderer->CreateTexture("mips.dds");
    ASSERT_NE(mips, nullptr);
    EXPECT_EQ(static_cast<cD3D9Texture*>(mips.get())->GetLevelCount(), 9);
    EXPECT_EQ(mips->GetDataSize(), 32768u + 8192 + 2048 + 512 + 128 + 32 + 24);
    EXPECT_EQ(mips->GetFormat(), TEXTURE_FORMAT_DXT1);
    EXPECT_EQ(renderer->CreateTexture("mips.dds"), mips) << "a live texture is found by name";

    std::shared_ptr<ITexture> one = renderer->CreateTexture("one.dds");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(static_cast<cD3D9Texture*>(one.get())->GetLevelCount(), 1);
    std::shared_ptr<ITexture> small = renderer->CreateTexture("small.dds");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetDataSize(), 16u);
    EXPECT_EQ(small->GetFormat(), TEXTURE_FORMAT_DXT5);
    std::shared_ptr<ITexture> argb = renderer->CreateTexture("argb.dds");
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->GetFormat(), TEXTURE_FORMAT_ARGB8888);
    EXPECT_EQ(renderer->CreateTexture("rgb.dds"), nullptr);
    EXPECT_EQ(renderer->CreateTexture("mask.dds"), nullptr);
    EXPECT_EQ(renderer->CreateTexture("short.dds"), nullptr);
    EXPECT_EQ(renderer->CreateTexture("missing.png"), nullptr);
}

// The words of a texture's first level, row after row.
std::vector<uint32_t> TextureWords(ITexture& texture)
{
    uint16_t pitch = 0;
    auto* bits = static_cast<const uint8_t*>(texture.Lock(&pitch));
    std::vector<uint32_t> words;
    // When Lock gives null the loop is skipped and the result is empty.
    for (uint32_t y = 0; bits && y < texture.GetHeight(); ++y)
        for (uint32_t x = 0; x < texture.GetWidth(); ++x) {
            uint32_t w = 0;
            // Rows are stepped by the pitch, since a locked row can be longer than the width times
            // four.
            std::memcpy(&w, bits + size_t(y) * pitch + x * 4, 4);
            words.push_back(w);
        }
    texture.Unlock();
    return words;
}

TEST_F(D3D9BackendTextureTest, PngFilesDecodedAheadGiveTheTexturesOfTheOrdinaryLoad)
{
    image_test::Bytes rgba;
    // 37 is odd, so the 60 byte values all differ even after wrapping at 256, and a swapped
    // channel, pixel or row shows up.
    for (int i = 0; i < 5 * 3 * 4; ++i)
        rgba.push_back(uint8_t(i * 37 + 11));
    const image_test::Bytes png = image_test::WriteStbPng(5, 3, 4, rgba);
    // The same bytes get two names, because a second request for one name would return the live
    // texture instead of loading again.
    files["ahead.png"] = files["plain.png"] = std::string(png.begin(), png.end());
    image_test::Bytes damaged = png;
    damaged.resize(png.size() / 2);
    files["cut.png"] = std::string(damaged.begin(), damaged.end());
    files["a.dds"] = MakeDds(4, 4, 4, 0x31545844u, 0, 1, false, 8);

    // A good PNG, a cut one, a DDS and a missing file go in together; plain.png is left out as the
    // reference.
    renderer->PrefetchTextures({"ahead.png", "cut.png", "a.dds", "missing.png"});
    std::shared_ptr<ITexture> ahead = renderer->CreateTexture("ahead.png");
    std::shared_ptr<ITexture> plain = renderer->CreateTexture("plain.png");
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(ahead->GetWidth(), plain->GetWidth());
    EXPECT_EQ(ahead->GetHeight(), plain->GetHeight());
    EXPECT_EQ(ahead->GetDataSize(), plain->GetDataSize());
    EXPECT_EQ(ahead->GetFormat(), plain->GetFormat());
    EXPECT_EQ(TextureWords(*ahead), TextureWords(*plain));
    // The first pixel is 11, 48, 85, 122 in RGBA order, which makes the word 0x7A0B3055.
    EXPECT_EQ(TextureWords(*ahead)[0],
              uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2])
        << "A8R8G8B8 words";
    EXPECT_EQ(renderer->CreateTexture("cut.png"), nullptr) << "a damaged file still fails";
    std::shared_ptr<ITexture> dds = renderer->CreateTexture("a.dds");
    ASSERT_NE(dds, nullptr) << "files other than PNG take their own readers";
    EXPECT_EQ(dds->GetFormat(), TEXTURE_FORMAT_DXT1);
    EXPECT_EQ(renderer->CreateTexture("missing.png"), nullptr);
    renderer->DropPrefetchedTextures();
}

TEST_F(D3D9BackendTextureTest, DroppedFileTexturesComeBackFromTheCache)
{
    files["a.dds"] = MakeDds(4, 4, 4, 0x31545844u, 0, 1, false, 8);
    std::shared_ptr<ITexture> t = renderer->CreateTexture("a.dds");
    ASSERT_NE(t, nullptr);
    // The raw pointer is kept only to compare addresses. The cache holds the texture after the
    // last outside reference is dropped.
    ITexture* raw = t.get();
    t.reset();
    EXPECT_EQ(renderer->GetStatistics().textureCacheCount, 1u);
    // With the files gone, a second load from disk would fail, so the texture can only come from
    // the cache.
    files.clear();
    std::shared_ptr<ITexture> again = renderer->CreateTexture("a.dds");
    EXPECT_EQ(again.get(), raw);
}

TEST_F(D3D9BackendLifeTest, ShutdownTwiceAndDrawingAfterwards)
{
    EXPECT_TRUE(renderer->Shutdown());
    EXPECT_EQ(renderer->GetDevice(), nullptr);
    EXPECT_EQ(cRendererCommon::GetCurrentRenderer(), nullptr);
    EXPECT_TRUE(renderer->Shutdown());
    // After shutdown BeginScene answers false, whereas a lost device answers true and skips the
    // frame.
    EXPECT_FALSE(renderer->BeginScene());
    EXPECT_FALSE(renderer->EndScene());
    // The vertex buffer is released after the device has gone, which must work too.
    quad.reset();
}

} // namespace
} // namespace D3D9BackendTest
