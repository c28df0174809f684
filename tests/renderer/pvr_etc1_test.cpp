// The PVR and PKM readers: accepted and refused headers, payload sizes, decoded PVRTC and ETC1 pixels,
// restored positions of the header queries and payloads cut short.
#include "renderer/etc1_reader.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/image_test_support.h"
#include "renderer/pvr_reader.h"
#include "renderer/texture_files.h"

#include <gtest/gtest.h>

namespace Tovik {
namespace {

using namespace image_test;

struct PvrFields {
    uint32_t headerSize = 52, width = 2, height = 2, flags = 0x12, bitCount = 32, alphaMask = 0,
             surfaceCount = 1;
};

Bytes MakePvr(const PvrFields& f, const Bytes& payload)
{
    Bytes out;
    Put32Le(out, f.headerSize);
    Put32Le(out, f.height);
    Put32Le(out, f.width);
    Put32Le(out, 0);
    Put32Le(out, f.flags);
    Put32Le(out, uint32_t(payload.size()));
    Put32Le(out, f.bitCount);
    for (int i = 0; i < 3; ++i)
        Put32Le(out, 0);
    Put32Le(out, f.alphaMask);
    if (f.headerSize == 52) {
        Put32Le(out, 0x21525650u);
        Put32Le(out, f.surfaceCount);
    }
    Append(out, payload);
    return out;
}

Bytes MakePkm(uint32_t width, uint32_t height, const Bytes& payload, uint32_t paddedWidth = 0,
              uint32_t type = 0)
{
    Bytes out = {'P', 'K', 'M', ' ', '1', '0'};
    Put16Be(out, type);
    Put16Be(out, paddedWidth ? paddedWidth : width);
    Put16Be(out, height);
    Put16Be(out, width);
    Put16Be(out, height);
    Append(out, payload);
    return out;
}

struct PvrResult {
    bool ok = false;
    uint32_t width = 0, height = 0, format = 99;
    bool alpha = false;
    Bytes out;
};

PvrResult ReadPvrBytes(const Bytes& file, bool decode)
{
    PvrResult r;
    r.ok = ReadPvr(GfxStream(file), &r.width, &r.height, &r.format, &r.alpha, r.out, decode);
    return r;
}

TEST(PvrReader, HeaderAcceptance)
{
    const Bytes payload(16, 7);
    struct Case {
        const char* what;
        PvrFields fields;
        bool accepted;
    } cases[] = {
        {"version 2, one surface", {}, true},
        {"two surfaces", {52, 2, 2, 0x12, 32, 0, 2}, false},
        {"no surface count, environment map", {52, 2, 2, 0x1012, 32, 0, 0}, false},
        {"no surface count", {52, 2, 2, 0x12, 32, 0, 0}, true},
        {"version 1", {44, 2, 2, 0x12, 32, 0, 0}, true},
        {"version 1 environment map", {44, 2, 2, 0x1012, 32, 0, 0}, false},
        {"other header size", {48, 2, 2, 0x12, 32, 0, 1}, false},
        {"twiddled RGBA 8888", {52, 2, 2, 0x212, 32, 0, 1}, false},
        {"twiddled PVRTC", {52, 8, 8, 0x219, 4, 0, 1}, true},
        {"pixel type 0x1A", {52, 2, 2, 0x1A, 32, 0, 1}, false},
        {"pixel type 0x0F", {52, 2, 2, 0x0F, 32, 0, 1}, false},
        {"beyond the texture limit", {52, 100000, 2, 0x12, 32, 0, 1}, false},
    };
    for (const Case& c : cases) {
        const Bytes file = MakePvr(
            c.fields, c.fields.flags & 0x10 && (c.fields.flags & 0xFF) >= 0x18 ? Bytes(32, 0) : payload);
        EXPECT_EQ(ReadPvrBytes(file, false).ok, c.accepted) << c.what;
        uint32_t w = 0, h = 0;
        auto stream = GfxStream(file);
        EXPECT_EQ(ReadPvrInfo(stream, &w, &h), c.accepted || c.fields.width == 100000) << c.what;
        EXPECT_EQ(stream->Tell(), 0u) << c.what;
    }
}

TEST(PvrReader, PayloadSizesAndFormats)
{
    // Version 1 RGBA 8888 2 x 2: exactly its 16 payload bytes, format 2, alpha from the mask.
    Bytes payload(16);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = uint8_t(i);
    PvrResult r =
        ReadPvrBytes(MakePvr({44, 2, 2, 0x12, 32, 0xFF, 0}, Bytes(payload.begin(), payload.end())), true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out, payload);
    EXPECT_EQ(r.format, 2u);
    EXPECT_TRUE(r.alpha);
    // PVRTC 2 bpp 8 x 8 with bit count 2: 32 bytes; 4 bpp 4 x 4 with bit count 4: 32 bytes.
    r = ReadPvrBytes(MakePvr({52, 8, 8, 0x18, 2, 0, 1}, Bytes(32, 1)), false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out.size(), 32u);
    EXPECT_EQ(r.format, 8u);
    r = ReadPvrBytes(MakePvr({52, 4, 4, 0x19, 4, 0, 1}, Bytes(32, 1)), false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out.size(), 32u);
    EXPECT_EQ(r.format, 9u);
    // Decoding an RGBA 4444 file returns the 2-byte pixels unchanged with format 0.
    r = ReadPvrBytes(MakePvr({52, 2, 2, 0x10, 16, 0, 1}, Bytes{1, 2, 3, 4, 5, 6, 7, 8}), true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(r.format, 0u);
}

TEST(PvrReader, PayloadCutShortFailsAndLeavesOutputs)
{
    const Bytes file = MakePvr({}, Bytes(16, 3));
    for (size_t cut : {size_t(0), size_t(3), size_t(30), size_t(51), size_t(52), file.size() - 1}) {
        PvrResult r;
        r.out = {42};
        r.ok = ReadPvr(GfxStream(Bytes(file.begin(), file.begin() + cut)), &r.width, &r.height, &r.format,
                       &r.alpha, r.out, false);
        EXPECT_FALSE(r.ok) << cut;
        EXPECT_EQ(r.out, Bytes{42}) << cut;
        EXPECT_EQ(r.format, 99u) << cut;
    }
    // A huge bit count asks for more bytes than the file has.
    EXPECT_FALSE(ReadPvrBytes(MakePvr({52, 8, 8, 0x19, 0x7FFFFFFF, 0, 1}, Bytes(32, 0)), false).ok);
}

// A PVRTC block: modulation word, then colour word (colour B high, colour A low with the mode flag).
Bytes PvrtcBlocks(size_t count, uint32_t modulation, uint32_t color)
{
    Bytes out;
    for (size_t i = 0; i < count; ++i) {
        Put32Le(out, modulation);
        Put32Le(out, color);
    }
    return out;
}

TEST(PvrReader, PvrtcDecodesUniformBlocks)
{
    // Colour A and B both opaque red: every pixel red whatever the modulation.
    PvrResult r =
        ReadPvrBytes(MakePvr({52, 8, 8, 0x19, 4, 0, 1}, PvrtcBlocks(4, 0x5A5A5A5A, 0xFC00FC00u)), true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.format, 2u);
    ASSERT_EQ(r.out.size(), 8u * 8 * 4);
    for (size_t i = 0; i < r.out.size(); i += 4)
        ASSERT_EQ(Bytes(r.out.begin() + i, r.out.begin() + i + 4), (Bytes{255, 0, 0, 255})) << i;

    // A opaque black, B opaque white: modulation 3 gives B, 0 gives A.
    const uint32_t blackWhite = 0xFFFF8000u;
    r = ReadPvrBytes(MakePvr({52, 8, 8, 0x19, 4, 0, 1}, PvrtcBlocks(4, 0xFFFFFFFFu, blackWhite)), true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Bytes(r.out.begin(), r.out.begin() + 4), (Bytes{255, 255, 255, 255}));
    r = ReadPvrBytes(MakePvr({52, 8, 8, 0x19, 4, 0, 1}, PvrtcBlocks(4, 0, blackWhite)), true);
    EXPECT_EQ(Bytes(r.out.begin(), r.out.begin() + 4), (Bytes{0, 0, 0, 255}));
    // Punch-through mode: value 2 gives alpha 0.
    r = ReadPvrBytes(MakePvr({52, 8, 8, 0x19, 4, 0, 1}, PvrtcBlocks(4, 0xAAAAAAAAu, blackWhite | 1u)), true);
    EXPECT_EQ(r.out[3], 0);
    // 2 bpp, one bit a pixel: all set gives B.
    r = ReadPvrBytes(MakePvr({52, 16, 8, 0x18, 2, 0, 1}, PvrtcBlocks(4, 0xFFFFFFFFu, blackWhite)), true);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.out.size(), 16u * 8 * 4);
    EXPECT_EQ(Bytes(r.out.begin(), r.out.begin() + 4), (Bytes{255, 255, 255, 255}));
}

TEST(Etc1Reader, HeaderAcceptanceAndPayload)
{
    uint32_t w = 0, h = 0, format = 9;
    bool alpha = true;
    Bytes out;
    // 16 x 8 undecoded: 64 bytes, format 1.
    const Bytes payload(64, 0x11);
    ASSERT_TRUE(ReadPkm(GfxStream(MakePkm(16, 8, payload)), &w, &h, &format, &alpha, out, false));
    EXPECT_EQ(w, 16u);
    EXPECT_EQ(h, 8u);
    EXPECT_EQ(format, 1u);
    EXPECT_FALSE(alpha);
    EXPECT_EQ(out, payload);
    // Image width 6 with padded width 8: refused, the sizes already stored.
    w = h = 0;
    EXPECT_FALSE(ReadPkm(GfxStream(MakePkm(6, 8, Bytes(32, 0), 8)), &w, &h, &format, &alpha, out, false));
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(h, 8u);
    // Format type 1, a wrong magic, a size that is not a multiple of 4, and short payloads are refused.
    EXPECT_FALSE(ReadPkm(GfxStream(MakePkm(8, 8, Bytes(32, 0), 0, 1)), &w, &h, &format, &alpha, out, false));
    Bytes magic = MakePkm(8, 8, Bytes(32, 0));
    magic[4] = '2';
    EXPECT_FALSE(ReadPkm(GfxStream(magic), &w, &h, &format, &alpha, out, false));
    EXPECT_FALSE(ReadPkm(GfxStream(MakePkm(6, 6, Bytes(32, 0))), &w, &h, &format, &alpha, out, true));
    const Bytes file = MakePkm(8, 8, Bytes(32, 0));
    out = {42};
    for (size_t cut : {size_t(0), size_t(10), size_t(15), size_t(16), file.size() - 1})
        EXPECT_FALSE(
            ReadPkm(GfxStream(Bytes(file.begin(), file.begin() + cut)), &w, &h, &format, &alpha, out, true))
            << cut;
    EXPECT_EQ(out, Bytes{42});
    // The header query restores the position.
    auto stream = GfxStream(file);
    w = h = 0;
    EXPECT_TRUE(ReadPkmInfo(stream, &w, &h));
    EXPECT_EQ(stream->Tell(), 0u);
    EXPECT_EQ(w, 8u);
}

// An ETC1 block as two big-endian words.
Bytes Etc1Block(uint32_t high, uint32_t low)
{
    Bytes out;
    Put32Be(out, high);
    Put32Be(out, low);
    return out;
}

TEST(Etc1Reader, DecodesIndividualDifferentialAndFlippedBlocks)
{
    uint32_t w, h, format;
    bool alpha;
    Bytes out;
    // Individual mode: base colours 8 and 2 (x 17), tables 0 and 7, side by side (no flip).
    // Pixel (1,0) has index 2 (-2), pixel (0,1) index 1 (+8), the rest index 0.
    const uint32_t high = 0x82828200u | (0u << 5) | (7u << 2);
    const uint32_t low = (1u << (4 + 16)) | (1u << 1);
    ASSERT_TRUE(ReadPkm(GfxStream(MakePkm(4, 4, Etc1Block(high, low))), &w, &h, &format, &alpha, out, true));
    EXPECT_EQ(format, 0u);
    ASSERT_EQ(out.size(), 64u);
    auto pixel = [&](int x, int y) {
        return Bytes(out.begin() + (y * 4 + x) * 4, out.begin() + (y * 4 + x) * 4 + 4);
    };
    EXPECT_EQ(pixel(0, 0), (Bytes{138, 138, 138, 255}));
    EXPECT_EQ(pixel(1, 0), (Bytes{134, 134, 134, 255}));
    EXPECT_EQ(pixel(0, 1), (Bytes{144, 144, 144, 255}));
    EXPECT_EQ(pixel(3, 0), (Bytes{81, 81, 81, 255}));
    // Flipped: the second sub-block is the lower half.
    ReadPkm(GfxStream(MakePkm(4, 4, Etc1Block(high | 1u, 0))), &w, &h, &format, &alpha, out, true);
    EXPECT_EQ(pixel(3, 0), (Bytes{138, 138, 138, 255}));
    EXPECT_EQ(pixel(0, 3), (Bytes{81, 81, 81, 255}));
    // Differential: red 31 with delta -4 gives 255 and 222; the modifier +2 clamps at 255.
    const uint32_t diff = (31u << 27) | (4u << 24) | 2u;
    ReadPkm(GfxStream(MakePkm(4, 4, Etc1Block(diff, 0))), &w, &h, &format, &alpha, out, true);
    EXPECT_EQ(pixel(0, 0), (Bytes{255, 2, 2, 255}));
    EXPECT_EQ(pixel(3, 0), (Bytes{224, 2, 2, 255}));
    // Every decoded pixel is opaque.
    ReadPkm(GfxStream(MakePkm(8, 4, Bytes(16, 0xA5))), &w, &h, &format, &alpha, out, true);
    for (size_t i = 3; i < out.size(); i += 4)
        ASSERT_EQ(out[i], 255);
}

TEST(PvrReader, FileFormsOpenThroughTheTextureFileAccess)
{
    const Bytes pvr = MakePvr({}, Bytes(16, 5));
    const Bytes pkm = MakePkm(4, 4, Bytes(8, 0));
    TextureFileOpener previous =
        SetTextureFileOpener([&](const std::string& name, bool) -> std::shared_ptr<IStreamReader> {
            if (name == "a.pvr")
                return MemoryStream(pvr);
            if (name == "a.pkm")
                return MemoryStream(pkm);
            return nullptr;
        });
    uint32_t w = 0, h = 0, format = 0;
    bool alpha = false;
    Bytes out;
    EXPECT_TRUE(ReadPvrFile("a.pvr", &w, &h, &format, &alpha, out, false));
    EXPECT_EQ(out, Bytes(16, 5));
    EXPECT_FALSE(ReadPvrFile("b.pvr", &w, &h, &format, &alpha, out, false));
    EXPECT_TRUE(ReadPkmFile("a.pkm", &w, &h, &format, &alpha, out, true));
    EXPECT_EQ(out.size(), 64u);
    EXPECT_FALSE(ReadPkmFile("b.pkm", &w, &h, &format, &alpha, out, true));
    SetTextureFileOpener(previous);
}

} // namespace
} // namespace Tovik
