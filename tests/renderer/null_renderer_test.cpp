// The null backend: its factories and resources, texture files measured without decoding (DDS headers and
// picture sizes), size limits, and the rule that null resources act only under a null current renderer.
#include "renderer_test_support.h"
#include "support/test_support.h"

#include "platform/log.h"

using namespace Tovik;
using TovikTest::NullRendererTest;
using TovikTest::PutU32;

namespace {

// The defaults make a DDS that loads. DXT1 stores 4 x 4 blocks of 8 bytes, so 5 x 3 pixels round
// up to 2 x 1 blocks, the 16 bytes in pitchOrLinear. Each test changes only the fields it is
// about.
struct DdsSpec {
    const char* fourCC = "DXT1";
    uint32_t width = 5;
    uint32_t height = 3;
    uint32_t flags = 0x80000;
    uint32_t pitchOrLinear = 16;
    uint32_t formatFlags = 4;
    uint32_t caps = 0x1000;
    uint32_t mipCount = 0;
};

// Builds the 128 header bytes and no pixel data, which is enough for a backend that only measures.
// Each resize pads with zeros up to the next field, so the fields must be written in offset order;
// height comes before width.
std::string MakeNullDds(const DdsSpec& s)
{
    std::string out;
    PutU32(out, 0x20534444u);
    PutU32(out, 124);
    PutU32(out, s.flags);
    PutU32(out, s.height);
    PutU32(out, s.width);
    PutU32(out, s.pitchOrLinear);
    PutU32(out, 0);          // depth
    PutU32(out, s.mipCount); // offset 28
    out.resize(76, '\0');
    PutU32(out, 32);            // pixel format size, offset 76
    PutU32(out, s.formatFlags); // offset 80
    // Exactly four characters are copied, so fourCC must point to at least that many.
    out.append(s.fourCC, 4);    // offset 84
    out.resize(108, '\0');
    PutU32(out, s.caps); // offset 108
    out.resize(128, '\0');
    return out;
}

// The start of a PNG: signature and IHDR, enough for the size query.
std::string MakePngHeader(uint32_t width, uint32_t height)
{
    std::string out = "\x89PNG\r\n\x1a\n";
    auto be32 = [&](uint32_t v) {
        for (int i = 3; i >= 0; --i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // The length of the IHDR data: two 4-byte sides and the five bytes added below.
    be32(13);
    out += "IHDR";
    be32(width);
    be32(height);
    // The explicit length is needed because the bytes contain zeros, which would end a plain C
    // string after the second byte.
    out += std::string("\x08\x06\x00\x00\x00", 5);
    // Zero takes the place of the CRC; the size query in PictureSizeFromImageLibrary accepts the
    // header with it.
    be32(0);
    return out;
}

// A renderer that reports the device backend's type, to be current instead of a null one.
class DeviceTypeRenderer : public cNullRenderer {
public:
    // Everything else stays null behaviour, so a test can make another backend current without
    // needing a graphics device.
    int GetRendererType() override { return RENDERER_DIRECT3D9; }
};

std::string g_lastLog;
// Keeps only the latest message; a later one replaces it, so a test must clear g_lastLog first and
// compare after the one call it watches.
void CaptureLog(const void*, int, const char*, int, const char*, const char* message)
{
    g_lastLog = message;
}

// Each case changes a copy of the valid base header, and the lambdas run at once while the table
// is built. A refused file must leave the texture unloaded with data size 0.
TEST_F(NullRendererTest, DdsHeadersAndDataSizes)
{
    struct Case {
        const char* what;
        DdsSpec spec;
        bool loads;
        uint32_t dataSize;
    };
    DdsSpec base;
    std::vector<Case> cases = {
        {"linear size 16", base, true, 16},
        {"linear size 24",
         [&] {
             DdsSpec s = base;
             // The header implies 16 bytes, so a declared size of 24 contradicts it and the file
             // is refused.
             s.pitchOrLinear = 24;
             return s;
         }(),
         false, 0},
        {"no declared size",
         [&] {
             DdsSpec s = base;
             // Zero means that no size was declared, which is accepted: the size is worked out
             // from the sides and the format instead.
             s.pitchOrLinear = 0;
             return s;
         }(),
         true, 16},
        {"pitch flag",
         [&] {
             DdsSpec s = base;
             s.flags = 0x8;
             s.pitchOrLinear = 0;
             return s;
         }(),
         true, 16},
        {"format flags 5",
         [&] {
             DdsSpec s = base;
             s.formatFlags = 5;
             return s;
         }(),
         false, 0},
        {"no texture cap",
         [&] {
             DdsSpec s = base;
             s.caps = 0;
             return s;
         }(),
         false, 0},
        {"DXT5",
         [&] {
             DdsSpec s = base;
             s.fourCC = "DXT5";
             // DXT5 blocks take 16 bytes, so the same 2 x 1 blocks need 32.
             s.pitchOrLinear = 32;
             return s;
         }(),
         true, 32},
        {"unknown code",
         [&] {
             DdsSpec s = base;
             s.fourCC = "ATI2";
             return s;
         }(),
         false, 0},
        {"too wide",
         [&] {
             DdsSpec s = base;
             s.width = 16385;
             // With no declared size the refusal cannot come from a size mismatch, only from the
             // width.
             s.pitchOrLinear = 0;
             return s;
         }(),
         false, 0},
        {"huge sides",
         [&] {
             DdsSpec s = base;
             // In 32 bits, rounding this side up to blocks wraps: 0xFFFFFFFF + 3 is 2, which gives
             // 0 blocks. The sides must be refused before such a sum is trusted.
             s.width = s.height = 0xFFFFFFFFu;
             s.pitchOrLinear = 0;
             return s;
         }(),
         false, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        std::string name = "t" + std::to_string(index++) + ".dds";
        fileSystem->files[name] = MakeNullDds(c.spec);
        // The texture is loaded directly rather than through the renderer, so its state can still
        // be read after a failed load.
        cNullTexture texture;
        EXPECT_EQ(texture.TryLoadDXT(name, false), c.loads) << c.what;
        EXPECT_EQ(texture.GetDataSize(), c.dataSize) << c.what;
        EXPECT_EQ(texture.IsLoaded(), c.loads) << c.what;
        if (c.loads) {
            EXPECT_EQ(texture.GetWidth(), c.spec.width) << c.what;
            EXPECT_EQ(texture.GetHeight(), c.spec.height) << c.what;
        }
    }
}

TEST_F(NullRendererTest, DdsWithoutDeclaredSizeLogs)
{
    DdsSpec s;
    s.pitchOrLinear = 0;
    fileSystem->files["a.dds"] = MakeNullDds(s);
    // The sink is global, so the previous one is put back before the message is compared. The
    // check in between is an EXPECT, which does not leave the test early; an ASSERT there could
    // skip the restore.
    LogSinkFn previous = SetLogSink(&CaptureLog);
    g_lastLog.clear();
    cNullTexture texture;
    EXPECT_TRUE(texture.TryLoadDXT("a.dds", false));
    SetLogSink(previous);
    EXPECT_EQ(g_lastLog, "There is no data size specified in 'a.dds' dds file");
}

// The second argument of TryLoadDXT decides whether the lower levels count towards the data size
// or only the top one.
TEST_F(NullRendererTest, DdsMipLevels)
{
    DdsSpec s;
    s.width = s.height = 256;
    s.pitchOrLinear = 32768;
    s.flags = 0x80000 | 0x20000;
    s.mipCount = 9;
    fileSystem->files["m.dds"] = MakeNullDds(s);
    cNullTexture with;
    ASSERT_TRUE(with.TryLoadDXT("m.dds", true));
    // 256 x 256 is 64 x 64 blocks of 8 bytes, 32768. Each level is a quarter of the one before
    // down to 4 x 4; the 2 x 2 and 1 x 1 levels still take a whole block, hence three times 8.
    EXPECT_EQ(with.GetDataSize(), 32768u + 8192 + 2048 + 512 + 128 + 32 + 8 + 8 + 8);
    cNullTexture without;
    ASSERT_TRUE(without.TryLoadDXT("m.dds", false));
    EXPECT_EQ(without.GetDataSize(), 32768u);
    // A damaged level count is bounded, not walked for billions of levels.
    s.mipCount = 0xFFFFFFFFu;
    fileSystem->files["m2.dds"] = MakeNullDds(s);
    cNullTexture huge;
    EXPECT_TRUE(huge.TryLoadDXT("m2.dds", true));
}

TEST_F(NullRendererTest, ShortAndDamagedFilesFailCleanly)
{
    std::string dds = MakeNullDds(DdsSpec{});
    // The whole header is 128 bytes, so the cuts run from an empty file to one that lacks just the
    // last byte.
    for (size_t cut : {0u, 1u, 4u, 64u, 127u}) {
        fileSystem->files["short.dds"] = dds.substr(0, cut);
        EXPECT_FALSE(renderer->CreateTexture("short.dds")) << cut;
    }
    std::string png = MakePngHeader(4, 4);
    // The cuts leave the signature alone, the signature with the chunk length, and a header that
    // ends after the width, before the height.
    for (size_t cut : {8u, 12u, 20u}) {
        fileSystem->files["short.png"] = png.substr(0, cut);
        EXPECT_FALSE(renderer->CreateTexture("short.png")) << cut;
    }
    fileSystem->files["noise.bin"] = std::string(300, '\x5a');
    EXPECT_FALSE(renderer->CreateTexture("noise.bin"));
    // Found by the texture loader's fuzz target: a JPEG whose Huffman tables claim more than 256 codes
    // (stb_image would write past its tables) is refused before stb_image reads it.
    const std::string overflow =
        TovikTest::ReadFile(TovikTest::DataPath("renderer/jpeg_huffman_overflow.bin")).substr(1);
    // Makes sure that the refusal below is about the damaged tables and not about an empty file.
    ASSERT_FALSE(overflow.empty());
    fileSystem->files["tables.png"] = overflow;
    EXPECT_FALSE(renderer->CreateTexture("tables.png"));
    EXPECT_FALSE(renderer->CreateTexture("missing.png"));
    // None of the failed loads above may leave a texture in the statistics.
    EXPECT_EQ(renderer->GetStatistics().textureCount, 0u);
}

// The file holds no image data, so the sides can come only from the header. The data size is
// counted at 4 bytes a pixel: 30 x 20 x 4 = 2400.
TEST_F(NullRendererTest, PictureSizeFromImageLibrary)
{
    fileSystem->files["p.png"] = MakePngHeader(30, 20);
    std::shared_ptr<ITexture> t = renderer->CreateTexture("p.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetWidth(), 30);
    EXPECT_EQ(t->GetHeight(), 20);
    EXPECT_EQ(t->GetDataSize(), 30u * 20 * 4);
    EXPECT_TRUE(t->IsLoaded());
    EXPECT_TRUE(t->IsManaged());
    EXPECT_TRUE(t->GetName().empty());
    EXPECT_EQ(renderer->GetStatistics().textureCount, 1u);
    EXPECT_EQ(renderer->GetStatistics().textureBytes, 2400u);

    fileSystem->files["big.png"] = MakePngHeader(16385, 2);
    EXPECT_FALSE(renderer->CreateTexture("big.png"));
}

TEST_F(NullRendererTest, PvrAndPkmPayloadSizes)
{
    std::string pvr;
    // Eleven 32-bit values make up the 44-byte header, whose first value is its own length. The
    // sixth, 16, matches the payload added below and is the data size expected.
    for (uint32_t v : {44u, 2u, 2u, 0u, 0x12u, 16u, 32u, 0u, 0u, 0u, 0xFFu})
        PutU32(pvr, v);
    pvr += std::string(16, '\x7f');
    fileSystem->files["a.pvr"] = pvr;
    std::shared_ptr<ITexture> a = renderer->CreateTexture("a.pvr");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetDataSize(), 16u);
    EXPECT_EQ(a->GetWidth(), 2);

    // The PKM header is 16 bytes with big-endian sides, 16 x 8, given twice. The second string
    // needs its length because it starts with zero bytes. 4 x 2 blocks of 8 bytes make the 64
    // bytes of payload.
    std::string pkm = std::string("PKM 10") + std::string("\x00\x00\x00\x10\x00\x08\x00\x10\x00\x08", 10);
    pkm += std::string(64, '\x11');
    fileSystem->files["b.pkm"] = pkm;
    std::shared_ptr<ITexture> b = renderer->CreateTexture("b.pkm");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetDataSize(), 64u);
    EXPECT_EQ(b->GetWidth(), 16);
    EXPECT_EQ(b->GetHeight(), 8);

    cNullTexture texture;
    // The null texture's own PVR and PKM loaders refuse the very files that CreateTexture has just
    // accepted.
    EXPECT_FALSE(texture.TryLoadPVR("a.pvr", true));
    EXPECT_FALSE(texture.TryLoadPKM("b.pkm", true));
}

// The renderer does not keep a texture alive: a second request by name returns the same object
// while a caller holds it, and once the last reference goes the name is no longer found and the
// count drops to 0.
TEST_F(NullRendererTest, TextureByNameIsSharedWhileAlive)
{
    fileSystem->files["a.dds"] = MakeNullDds(DdsSpec{});
    std::shared_ptr<ITexture> first = renderer->CreateTexture("a.dds");
    ASSERT_TRUE(first);
    EXPECT_EQ(renderer->CreateTexture("a.dds"), first);
    EXPECT_EQ(renderer->FindTexture("a.dds"), first);
    ITexture* old = first.get();
    first.reset();
    EXPECT_EQ(renderer->GetStatistics().textureCount, 0u);
    EXPECT_FALSE(renderer->FindTexture("a.dds"));
    std::shared_ptr<ITexture> again = renderer->CreateTexture("a.dds");
    ASSERT_TRUE(again);
    (void)old;
    EXPECT_EQ(renderer->GetStatistics().textureCount, 1u);
}

TEST_F(NullRendererTest, TexturesFromPixels)
{
    EXPECT_FALSE(renderer->CreateTexture(4, 4, nullptr, 0));
    uint32_t pixels[4] = {};
    EXPECT_FALSE(renderer->CreateTexture(0, 4, pixels));
    // The array holds four values, so a width like this has to be refused before any pixels are
    // read.
    EXPECT_FALSE(renderer->CreateTexture(16385, 1, pixels));
    std::shared_ptr<ITexture> t = renderer->CreateTexture(2, 2, pixels);
    ASSERT_TRUE(t);
    // The refused calls above used up no number: the first texture that succeeds gets 0000 and the
    // next one 0001.
    EXPECT_EQ(t->GetName(), "##DYN##RES##0000");
    // Textures made from pixels report no data size, unlike those loaded from files.
    EXPECT_EQ(t->GetDataSize(), 0u);
    EXPECT_EQ(t->GetWidth(), 2);
    EXPECT_EQ(t->GetType(), RES_TEXTURE);
    EXPECT_EQ(t->Lock(nullptr), nullptr);
    EXPECT_FALSE(t->Unlock());
    EXPECT_TRUE(t->GetFlag());
    EXPECT_EQ(renderer->FindTexture("##DYN##RES##0000"), t);
    std::shared_ptr<ITexture> alpha = renderer->CreateTexture(2, 2, pixels, TEXTURE_FORMAT_A8);
    EXPECT_EQ(alpha->GetFormat(), TEXTURE_FORMAT_A8);
    EXPECT_EQ(alpha->GetName(), "##DYN##RES##0001");
}

TEST_F(NullRendererTest, RenderTextures)
{
    std::shared_ptr<IRenderTarget> named = renderer->CreateRenderTexture(64, 32, "scene");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->GetType(), RES_RENDER_TEXTURE);
    EXPECT_FALSE(named->IsManaged());
    std::shared_ptr<ITexture> texture = named->GetTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetName(), "scene");
    EXPECT_EQ(texture->GetDataSize(), 64u * 32 * 4);
    EXPECT_FALSE(texture->IsManaged());
    EXPECT_EQ(renderer->FindTexture("scene"), texture);
    // One render texture takes two registry entries, the target and the texture it draws into.
    EXPECT_EQ(renderer->GetRegistrySize(), 2u);

    std::shared_ptr<IRenderTarget> unnamed = renderer->CreateRenderTexture(8, 8, nullptr);
    ASSERT_TRUE(unnamed);
    // The named target took no generated name, so numbering starts here at 0000.
    EXPECT_EQ(unnamed->GetTexture()->GetName(), "##DYN##RES##0000");

    EXPECT_TRUE(named->Resize(128, 16));
    EXPECT_EQ(named->GetWidth(), 128);
    // Resizing the target also resizes the texture handed out earlier, so a caller may keep its
    // pointer.
    EXPECT_EQ(texture->GetDataSize(), 128u * 16 * 4);
    EXPECT_FALSE(named->Resize(0, 16));
    EXPECT_FALSE(named->ReadPixels(nullptr, 0));
    EXPECT_TRUE(named->CopyToTexture(true));

    EXPECT_FALSE(renderer->CreateRenderTexture(0, 32, "zero"));
    EXPECT_FALSE(renderer->CreateRenderTexture(-5, 32, "negative"));
    EXPECT_FALSE(renderer->CreateRenderTexture(70000, 32, "wide"));
    // A refused render texture must not leave its name behind in the registry.
    EXPECT_FALSE(renderer->FindTexture("wide"));
}

TEST_F(NullRendererTest, RenderWindows)
{
    std::shared_ptr<IRenderTarget> window = renderer->GetRenderWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetWidth(), 800);
    EXPECT_EQ(window->GetHeight(), 600);
    EXPECT_EQ(window->GetType(), RES_RENDER_WINDOW);
    EXPECT_FALSE(window->GetTexture());
    EXPECT_FALSE(window->Resize(0, 10));
    // Asking for the size the window already has counts as success, while a zero side is refused.
    EXPECT_TRUE(window->Resize(800, 600));
    EXPECT_TRUE(window->Resize(640, 480));
    EXPECT_EQ(window->GetWidth(), 640);
    // The default window is not in the registry.
    EXPECT_EQ(renderer->GetRegistrySize(), 0u);

    // A default window already exists, so this call neither replaces nor resizes it: the same
    // object stays at 640.
    renderer->CreateDefaultWindow(1024, 768);
    EXPECT_EQ(renderer->GetRenderWindow(), window);
    EXPECT_EQ(window->GetWidth(), 640);

    std::shared_ptr<IRenderTarget> extra = renderer->CreateRenderWindow(OsWinData(5));
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->GetWidth(), 0);
    EXPECT_EQ(renderer->GetRegistrySize(), 1u);
}

// Init has already made the default window at 1024 x 768, so the later call with 800 x 600 has no
// effect. The test uses its own renderer to choose that first size.
TEST(NullRenderer, DefaultWindowKeepsItsFirstSize)
{
    cNullRenderer r;
    ASSERT_TRUE(r.Init(OsWinData(), 1024, 768));
    r.CreateDefaultWindow(800, 600);
    EXPECT_EQ(r.GetRenderWindow()->GetWidth(), 1024);
    EXPECT_EQ(r.GetRenderWindow()->GetHeight(), 768);
}

TEST_F(NullRendererTest, VertexBuffers)
{
    // The typed null pointer selects the overload that takes a vertex definition.
    EXPECT_FALSE(renderer->CreateVertexBuffer(std::shared_ptr<IVertexDef>(), 10));
    std::shared_ptr<IVertexBuffer> vb = renderer->CreateVertexBuffer(VERTEX_POSITION | VERTEX_DIFFUSE, 10);
    ASSERT_TRUE(vb);
    EXPECT_EQ(vb->GetCount(), 10u);
    // Three floats of position take 12 bytes and the diffuse colour 4, so a vertex is 16 bytes and
    // the colour starts at 12.
    EXPECT_EQ(vb->GetStride(), 16u);
    EXPECT_EQ(vb->GetElementOffset(VERTEX_DIFFUSE), 12u);
    EXPECT_EQ(vb->Lock(10, 1), nullptr);
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which a plain start + count check would let through.
    EXPECT_EQ(vb->Lock(0xFFFFFFFFu, 2), nullptr);
    uint8_t* first = static_cast<uint8_t*>(vb->Lock(0, 1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(vb->Lock(9, 1)), first + 9 * 16);
    uint8_t data[32];
    for (int i = 0; i < 32; ++i)
        data[i] = static_cast<uint8_t>(i);
    EXPECT_TRUE(vb->Write(8, 2, data));
    // Byte 15 of vertex 8 must be byte 15 of the source. Reading it through the earlier pointer
    // shows that Write fills the same memory that Lock hands out.
    EXPECT_EQ(first[8 * 16 + 31 - 16], 31 - 16);
    EXPECT_FALSE(vb->Write(9, 2, data));
    // The null buffers never enter the statistics.
    EXPECT_EQ(renderer->GetStatistics().vertexBufferCount, 0u);

    auto* buffer = dynamic_cast<cNullVertexBuffer*>(vb.get());
    ASSERT_NE(buffer, nullptr);
    // A buffer that already has storage refuses a second Create.
    EXPECT_FALSE(buffer->Create(vb->GetVertexDef(), 4));
    vb->Release();
    EXPECT_EQ(vb->GetCount(), 0u);
    // After Release even an empty range cannot be locked.
    EXPECT_EQ(vb->Lock(0, 0), nullptr);
}

TEST_F(NullRendererTest, IndexBuffers)
{
    std::shared_ptr<IIndexBuffer> ib = renderer->CreateIndexBuffer(6, false);
    ASSERT_TRUE(ib);
    EXPECT_EQ(ib->GetIndexSize(), 2);
    // Each buffer answers only to the lock of its own index width; the other returns null instead
    // of reinterpreting the memory.
    EXPECT_EQ(ib->Lock32(0, 1), nullptr);
    uint16_t indices[3] = {1, 2, 3};
    EXPECT_TRUE(ib->Write16(3, 3, indices));
    EXPECT_EQ(ib->Lock16(0, 6)[5], 3);
    EXPECT_FALSE(ib->Write16(4, 3, indices));
    EXPECT_EQ(ib->Lock16(6, 1), nullptr);

    std::shared_ptr<IIndexBuffer> ib32 = renderer->CreateIndexBuffer(4, true);
    ASSERT_TRUE(ib32);
    EXPECT_EQ(ib32->GetIndexSize(), 4);
    EXPECT_EQ(ib32->Lock16(0, 1), nullptr);
    // 70000 does not fit in 16 bits, so reading it back shows that the index is stored in full.
    uint32_t wide[1] = {70000};
    EXPECT_TRUE(ib32->Write32(3, 1, wide));
    EXPECT_EQ(ib32->Lock32(3, 1)[0], 70000u);

    auto* buffer = dynamic_cast<cNullIndexBuffer*>(ib.get());
    EXPECT_FALSE(buffer->Create(2, false));
}

TEST_F(NullRendererTest, FramesAndBackendOperations)
{
    EXPECT_TRUE(renderer->BeginScene());
    renderer->Clear(true, true);
    renderer->Render(PRIMITIVE_TRIANGLE_LIST);
    EXPECT_TRUE(renderer->EndScene());
    std::vector<DisplayMode> modes;
    EXPECT_TRUE(renderer->EnumerateDisplayModes(modes));
    EXPECT_TRUE(modes.empty());
    // The null backend accepts the request but never enters full screen, so the return value alone
    // does not tell the mode.
    EXPECT_TRUE(renderer->SetFullScreen(true));
    EXPECT_FALSE(renderer->IsFullScreen());
    EXPECT_FALSE(renderer->IsAdapterInvalid());
    EXPECT_FALSE(renderer->StoreWindowSnapshot(10, 10));
    EXPECT_FALSE(renderer->DrawWindowSnapshot());
    EXPECT_FALSE(renderer->CreateReservedResource("x"));
}

// The buffer and window are made while the null renderer is current, because creation is refused
// later. Once another backend is current, existing null resources refuse work as well.
TEST_F(NullRendererTest, NullResourcesFailUnderAnotherBackend)
{
    fileSystem->files["a.dds"] = MakeNullDds(DdsSpec{});
    std::shared_ptr<IVertexBuffer> vb = renderer->CreateVertexBuffer(VERTEX_POSITION, 4);
    std::shared_ptr<IRenderTarget> window = renderer->GetRenderWindow();
    ASSERT_TRUE(vb);
    {
        DeviceTypeRenderer device;
        ASSERT_TRUE(device.Init(OsWinData(), 320, 200));
        ASSERT_EQ(cRendererCommon::GetCurrentRenderer(), &device);
        // The same default DDS loads in other tests, so the refusal here comes from the current
        // renderer and not from the file.
        EXPECT_FALSE(renderer->CreateTexture("a.dds"));
        uint32_t pixel = 0;
        EXPECT_FALSE(renderer->CreateTexture(1, 1, &pixel));
        EXPECT_FALSE(renderer->CreateVertexBuffer(VERTEX_POSITION, 4));
        EXPECT_FALSE(renderer->CreateIndexBuffer(4, false));
        EXPECT_FALSE(renderer->CreateRenderWindow(OsWinData(3)));
        EXPECT_FALSE(renderer->CreateRenderTexture(8, 8, "rt"));
        EXPECT_EQ(vb->Lock(0, 1), nullptr);
        EXPECT_FALSE(window->Resize(100, 100));
        cNullTexture texture;
        EXPECT_FALSE(texture.TryLoadDXT("a.dds", false));
        EXPECT_FALSE(texture.CreateEmpty(4, 4));
    }
    // The device renderer's shutdown cleared the current renderer.
    EXPECT_EQ(cRendererCommon::GetCurrentRenderer(), nullptr);
}

} // namespace
