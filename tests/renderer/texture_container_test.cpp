// The engine texture container: converters from DDS, PVR and PKM (sizes, fields, LZ4), the header
// query, the level reader with damaged and truncated files, the loaders' conversions.
#include "renderer/image_gfx_stream.h"
#include "renderer/image_test_support.h"
#include "renderer/texture_container.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Tovik {
namespace {

using namespace image_test;

// Builds small DDS, PVR and PKM files in memory, converts them to the engine container and checks
// the result field by field. Most tests then read the container back with ReadTextureContainer and
// pass a level to ConvertTextureContainerLevel, which gives the device pixels and a format number.
// The offsets used are 8 for the total size, 12 for the header size, 16 for the dimensions, 20 to
// 22 for compression, kind and level count, 24 for the format, 28 and 32 for a level's stored and
// unpacked sizes, and 36 for its data.
uint32_t Le32At(const Bytes& b, size_t offset)
{
    uint32_t v;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

// The xor with i >> 5 changes the pattern every 32 bytes, yet the whole repeats after 8192 bytes,
// so a 16384-byte level holds the same half twice and gives LZ4 something to match.
Bytes DxtBlocks(size_t bytes)
{
    Bytes out(bytes);
    for (size_t i = 0; i < bytes; ++i)
        out[i] = uint8_t((i * 7) ^ (i >> 5));
    return out;
}

// The header is thirteen 32-bit words, 52 bytes, and that length is also its first word. Height
// comes before width, and the sixth word is taken from the payload.
Bytes MakePvrFile(uint32_t width, uint32_t height, uint32_t pixelType, uint32_t bitCount, uint32_t alphaMask,
                  const Bytes& payload)
{
    Bytes out;
    for (uint32_t v : {52u, height, width, 0u, pixelType, uint32_t(payload.size()), bitCount, 0u, 0u, 0u,
                       alphaMask, 0x21525650u, 1u})
        Put32Le(out, v);
    Append(out, payload);
    return out;
}

TEST(TextureContainer, DdsDxt1WithoutAndWithCompression)
{
    DdsFields f;
    f.width = 256;
    f.height = 128;
    // 256 x 128 pixels are 64 x 32 blocks of 4 x 4, and a DXT1 block takes 8 bytes: 16384 bytes in
    // all.
    const Bytes blocks = DxtBlocks(64 * 32 * 8);
    const Bytes dds = MakeDds(f, blocks);
    Bytes out;
    ASSERT_TRUE(ConvertDdsToContainer(GfxStream(dds), false, out));
    // 28 bytes of header, 8 bytes for the two level sizes and 16384 bytes of blocks.
    ASSERT_EQ(out.size(), 16420u);
    EXPECT_EQ(Le32At(out, 0), kTextureContainerTag);
    EXPECT_EQ(Le32At(out, 4), 0x00010001u);
    EXPECT_EQ(Le32At(out, 8), 16420u);
    EXPECT_EQ(Le32At(out, 12), 28u);
    EXPECT_EQ(Le32At(out, 16), 256u | (128u << 16));
    EXPECT_EQ(out[20], 0);
    EXPECT_EQ(out[21], 2);
    EXPECT_EQ(out[22], 1);
    EXPECT_EQ(Le32At(out, 24), 0x31545844u);
    EXPECT_EQ(Le32At(out, 28), 16384u);
    EXPECT_EQ(Le32At(out, 32), 16384u);
    EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), out.begin() + 36));

    Bytes packed;
    ASSERT_TRUE(ConvertDdsToContainer(GfxStream(dds), true, packed));
    EXPECT_EQ(packed[20], 1);
    EXPECT_EQ(Le32At(packed, 32), 16384u);
    // The packed length is up to LZ4, so only relations are checked: the stored size plus the 36
    // bytes before the data is the whole file, and the total at offset 8 agrees.
    EXPECT_EQ(Le32At(packed, 28) + 36, packed.size());
    EXPECT_EQ(Le32At(packed, 8), packed.size());

    STextureContainerHeader header;
    std::vector<STextureContainerLevel> levels;
    ASSERT_TRUE(ReadTextureContainer(GfxStream(packed), header, levels));
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].width, 256u);
    EXPECT_EQ(levels[0].data, blocks);
    Bytes device;
    // The converter has to overwrite this start value; 99 left in place would fail the check
    // below.
    uint32_t format = 99;
    ASSERT_TRUE(ConvertTextureContainerLevel(header, levels[0], device, format));
    EXPECT_EQ(format, 3u);
    EXPECT_EQ(device, blocks);
}

TEST(TextureContainer, DdsAcceptedAndRefusedHeaders)
{
    Bytes out = {42};
    DdsFields argb;
    argb.formatFlags = 0x41;
    argb.fourCC = 0;
    argb.red = 0xFF0000;
    argb.green = 0xFF00;
    argb.blue = 0xFF;
    argb.alpha = 0xFF000000u;
    EXPECT_TRUE(ConvertDdsToContainer(GfxStream(MakeDds(argb, Bytes(64, 1))), false, out));
    EXPECT_EQ(Le32At(out, 24), kTextureContainerFormatArgb);
    EXPECT_EQ(Le32At(out, 32), 64u);

    // The marker byte shows whether a refused conversion has touched its output.
    out = {42};
    DdsFields noAlpha = argb;
    noAlpha.alpha = 0;
    DdsFields dxt2;
    dxt2.fourCC = 0x32545844u;
    DdsFields rgbOnly = argb;
    rgbOnly.formatFlags = 0x40;
    DdsFields extraFlag;
    extraFlag.formatFlags = 5;
    DdsFields noCaps;
    noCaps.caps = 0;
    DdsFields badSize;
    badSize.headerSize = 120;
    DdsFields huge;
    huge.width = 1u << 20;
    // The 64 bytes cover a 4 x 4 surface even at 4 bytes per pixel, so for all but the huge width
    // it is the header that causes the refusal. The huge width, 2^20, would not fit the 16 bits
    // the container has for it.
    for (const DdsFields& f : {noAlpha, dxt2, rgbOnly, extraFlag, noCaps, badSize, huge})
        EXPECT_FALSE(ConvertDdsToContainer(GfxStream(MakeDds(f, Bytes(64, 1))), false, out));
    // A level cut short fails and leaves out untouched.
    DdsFields dxt1;
    // 8 x 8 DXT1 needs 2 x 2 blocks of 8 bytes, 32 in all, so 31 bytes are one short.
    dxt1.width = dxt1.height = 8;
    EXPECT_FALSE(ConvertDdsToContainer(GfxStream(MakeDds(dxt1, Bytes(31, 1))), true, out));
    EXPECT_EQ(out, Bytes{42});
    // 6 x 6 DXT5 converts 2 x 2 blocks.
    DdsFields dxt5;
    // A side of 6 rounds up to two blocks, and a DXT5 block takes 16 bytes: 2 x 2 x 16 = 64.
    dxt5.width = dxt5.height = 6;
    dxt5.fourCC = 0x35545844u;
    ASSERT_TRUE(ConvertDdsToContainer(GfxStream(MakeDds(dxt5, Bytes(64, 3))), false, out));
    EXPECT_EQ(Le32At(out, 32), 64u);
}

TEST(TextureContainer, InfoQueryChecksSizeAndKindOnly)
{
    DdsFields f;
    Bytes container;
    ASSERT_TRUE(ConvertDdsToContainer(GfxStream(MakeDds(f, Bytes(8, 1))), false, container));
    uint32_t w = 0, h = 0;
    auto stream = GfxStream(container);
    EXPECT_TRUE(ReadTextureContainerInfo(stream, &w, &h));
    // The query leaves the stream at its start, so the same stream can go on to the full reader.
    EXPECT_EQ(stream->Tell(), 0u);
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 4u);
    Bytes tag = container;
    // The query does not look at the tag, and it accepts null for sizes the caller does not want.
    tag[0] = 'X';
    EXPECT_TRUE(ReadTextureContainerInfo(GfxStream(tag), nullptr, nullptr));
    Bytes longer = container;
    // The header still says 44 bytes while the stream now has 45; the two must be equal.
    longer.push_back(0);
    EXPECT_FALSE(ReadTextureContainerInfo(GfxStream(longer), &w, &h));
    Bytes kind = container;
    kind[21] = 5;
    EXPECT_FALSE(ReadTextureContainerInfo(GfxStream(kind), &w, &h));
    Bytes headerSize = container;
    headerSize[12] = 27;
    EXPECT_FALSE(ReadTextureContainerInfo(GfxStream(headerSize), &w, &h));
    // 27 bytes are one short of the 28-byte header.
    EXPECT_FALSE(
        ReadTextureContainerInfo(GfxStream(Bytes(container.begin(), container.begin() + 27)), &w, &h));
}

TEST(TextureContainer, ConvertTextureTriesEachReaderFromTheStart)
{
    Bytes payload(16);
    for (size_t i = 0; i < 16; ++i)
        payload[i] = uint8_t(i);
    auto pvr = GfxStream(MakePvrFile(2, 2, 0x12, 32, 0xFF, payload));
    Bytes out;
    ASSERT_TRUE(ConvertTextureToContainer(pvr, false, out));
    EXPECT_EQ(out[21], 3);
    // The non-zero alpha mask shows up as the top bit, on top of format 2.
    EXPECT_EQ(Le32At(out, 24), 2u | 0x80000000u);
    EXPECT_EQ(Le32At(out, 8), 36u + 16);

    // From an engine stream, with compression.
    ASSERT_TRUE(ConvertTextureToContainer(MemoryStream(MakePvrFile(2, 2, 0x12, 32, 0, payload)), true, out));
    STextureContainerHeader header;
    std::vector<STextureContainerLevel> levels;
    ASSERT_TRUE(ReadTextureContainer(GfxStream(out), header, levels));
    EXPECT_EQ(levels[0].data, payload);
    Bytes device;
    uint32_t format = 99;
    ASSERT_TRUE(ConvertTextureContainerLevel(header, levels[0], device, format));
    EXPECT_EQ(format, 0u);
    // The first pixel is 0, 1, 2, 3 in the file; its first and third bytes change places for the
    // device.
    EXPECT_EQ(Bytes(device.begin(), device.begin() + 4), (Bytes{2, 1, 0, 3}));

    // A PNG is none of the three and the stream is back at its start.
    PngSamples image{2, 2, 6, 8, std::vector<unsigned>(16, 1)};
    auto png = GfxStream(MakePng(image, 0, false));
    out = {42};
    EXPECT_FALSE(ConvertTextureToContainer(png, true, out));
    // The rewind lets a caller offer the same stream to another loader after the refusal.
    EXPECT_EQ(png->Tell(), 0u);
    EXPECT_EQ(out, Bytes{42});

    // A PKM: kind 4, format 1, its ETC1 level decodes with red and blue swapped.
    Bytes pkm = {'P', 'K', 'M', ' ', '1', '0', 0, 0, 0, 4, 0, 4, 0, 4, 0, 4};
    // In this big-endian ETC1 word the top five bits set red to 31, which widens to 255, and bit 1
    // selects differential mode; green and blue are 0. The zero index word below picks the
    // modifier +2 for each pixel, so the block decodes to red 255 (clamped), green 2, blue 2.
    Put32Be(pkm, (31u << 27) | 2u);
    Put32Be(pkm, 0);
    ASSERT_TRUE(ConvertTextureToContainer(GfxStream(pkm), false, out));
    EXPECT_EQ(out[21], 4);
    EXPECT_EQ(Le32At(out, 24), 1u);
    // The list still holds the PVR level, so levels[0] is the PKM level only because the reader
    // replaces the old contents.
    ASSERT_TRUE(ReadTextureContainer(GfxStream(out), header, levels));
    ASSERT_TRUE(ConvertTextureContainerLevel(header, levels[0], device, format));
    EXPECT_EQ(Bytes(device.begin(), device.begin() + 4), (Bytes{2, 2, 255, 255}));
}

TEST(TextureContainer, FormatsThatConvertButDoNotLoad)
{
    Bytes out;
    ASSERT_TRUE(ConvertPvrToContainer(GfxStream(MakePvrFile(2, 2, 0x13, 16, 0, Bytes(8, 1))), false, out));
    EXPECT_EQ(Le32At(out, 24), 3u);
    STextureContainerHeader header;
    std::vector<STextureContainerLevel> levels;
    ASSERT_TRUE(ReadTextureContainer(GfxStream(out), header, levels));
    Bytes device;
    uint32_t format;
    // A container that reads without error can still have a format with no device conversion, so
    // callers must check this result too.
    EXPECT_FALSE(ConvertTextureContainerLevel(header, levels[0], device, format));
}

TEST(TextureContainer, DamagedContainersAreRefused)
{
    DdsFields f;
    // 16 x 16 DXT1 is 4 x 4 blocks of 8 bytes, which makes the 128 bytes below.
    f.width = f.height = 16;
    Bytes container;
    ASSERT_TRUE(ConvertDdsToContainer(GfxStream(MakeDds(f, DxtBlocks(128))), true, container));
    STextureContainerHeader header;
    std::vector<STextureContainerLevel> levels;
    ASSERT_TRUE(ReadTextureContainer(GfxStream(container), header, levels));

    // Each call gets its own copy of the bytes and a new list, which must stay empty: a failed
    // read hands out no partial levels.
    auto refused = [&](Bytes bytes, const char* what) {
        std::vector<STextureContainerLevel> none;
        EXPECT_FALSE(ReadTextureContainer(GfxStream(bytes), header, none)) << what;
        EXPECT_TRUE(none.empty()) << what;
    };
    // The cuts fall before the header, inside it, inside the level sizes, right before the data
    // and one byte before the end.
    for (size_t cut : {size_t(0), size_t(20), size_t(30), size_t(36), container.size() - 1}) {
        Bytes cutBytes(container.begin(), container.begin() + cut);
        if (cutBytes.size() >= 12) // keep the total size consistent so the level data is what is missing
            std::memcpy(cutBytes.data() + 8, &cut, 4);
        refused(cutBytes, "cut");
    }
    Bytes version = container;
    version[4] = 2;
    refused(version, "version 2");
    Bytes unpacked = container;
    // The unpacked size was 128, 0x80; it now says 127, one less than the level needs.
    unpacked[32] = 0x7F;
    refused(unpacked, "unpacked size");
    Bytes stored = container;
    // The level now claims one stored byte more than the file has.
    stored[28] += 1;
    refused(stored, "stored size");
    Bytes lz4 = container;
    // As an LZ4 token, 0xFF announces at least 15 literals and the next 0xFF adds 255 more, so the
    // block claims at least 270 bytes for a 128-byte level.
    lz4[36] = 0xFF;
    lz4[37] = 0xFF;
    refused(lz4, "LZ4 block");
    Bytes levelCount = container;
    levelCount[22] = 2;
    refused(levelCount, "missing level");
    Bytes huge = container;
    // This sets the width to 65535 while the level still has the data of a 16 x 16 texture.
    huge[16] = 0xFF;
    huge[17] = 0xFF;
    refused(huge, "size");
}

TEST(TextureContainer, PixelConversions)
{
    const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8};
    Bytes out(8);
    SwapRedBlue(2, 1, rgba.data(), out.data());
    EXPECT_EQ(out, (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));
    Bytes inPlace = rgba;
    // Source and destination may be the same buffer, so a pixel's red and blue must both be read
    // before either is written.
    SwapRedBlue(2, 1, inPlace.data(), inPlace.data());
    EXPECT_EQ(inPlace, out);
    // Each 4-bit channel is widened by repeating it, so 0xF is full and 0x0 empty.
    const Bytes v4444 = {0x34, 0x12, 0x0F, 0xF0};
    // The first two bytes form the word 0x1234. Its top digit 1 becomes the fourth byte, 0x11, and
    // 2, 3, 4 become the first three; 0xF00F gives 00 00 FF FF in the same way.
    Bytes px(8);
    Expand4444(2, 1, v4444.data(), px.data());
    EXPECT_EQ(px, (Bytes{0x22, 0x33, 0x44, 0x11, 0x00, 0x00, 0xFF, 0xFF}));
    px.resize(4);
    const Bytes intensity = {0x80};
    // The single channel goes to alpha and the three colour bytes become full white.
    ExpandIntensity8(1, 1, intensity.data(), px.data());
    EXPECT_EQ(px, (Bytes{0xFF, 0xFF, 0xFF, 0x80}));
}

} // namespace
} // namespace Tovik
