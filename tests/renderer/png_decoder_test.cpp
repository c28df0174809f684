// The PNG decoder and zlib decompressor: every colour type and depth through every filter, Adam7,
// transparency keys, chunk rules, error codes, stb-written files and damaged or truncated input.
#include "renderer/image_test_support.h"
#include "renderer/png_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace Tovik {
namespace {

using namespace image_test;

// The RGBA the decoder must give for the samples (no key, palette of the test).
Bytes ExpectedRgba(const PngSamples& image, const Bytes& palette = {})
{
    // Works out the answer independently of the decoder. Samples are raw values at the image's own
    // depth, with the channels of a pixel side by side.
    Bytes out;
    const unsigned channels = Channels(image.colorType);
    const unsigned maximum = (1u << image.depth) - 1;
    auto to8 = [&](unsigned v) {
        // 16-bit samples keep their high byte, so 0x1234 becomes 0x12. Smaller depths are
        // stretched to the full range: at depth 4 the maximum is 15, and 5 becomes 5 * 255 / 15 =
        // 85.
        return uint8_t(image.depth == 16 ? v >> 8 : image.depth == 8 ? v : v * 255 / maximum);
    };
    for (size_t i = 0; i < size_t(image.width) * image.height; ++i) {
        const unsigned* s = &image.samples[i * channels];
        switch (image.colorType) {
        case 0:
            out.insert(out.end(), {to8(s[0]), to8(s[0]), to8(s[0]), 255});
            break;
        case 2:
            out.insert(out.end(), {to8(s[0]), to8(s[1]), to8(s[2]), 255});
            break;
        case 3:
            // The sample is an index and must not be scaled. It has to be below the number of
            // palette entries, which holds when the palette was built for the same depth.
            out.insert(out.end(), palette.begin() + 4 * s[0], palette.begin() + 4 * s[0] + 4);
            break;
        case 4:
            out.insert(out.end(), {to8(s[0]), to8(s[0]), to8(s[0]), to8(s[1])});
            break;
        case 6:
            out.insert(out.end(), {to8(s[0]), to8(s[1]), to8(s[2]), to8(s[3])});
            break;
        }
    }
    return out;
}

// A palette of 2^depth entries (at most 256) and its PLTE chunk.
Bytes TestPalette(unsigned depth, Bytes& chunk)
{
    const unsigned entries = 1u << std::min(depth, 8u);
    Bytes rgba, plte;
    for (unsigned i = 0; i < entries; ++i) {
        // Red and blue wrap past 255, but green differs for each of the up to 256 entries, so a
        // wrong index always shows as a wrong colour.
        const uint8_t r = uint8_t(i * 7), g = uint8_t(255 - i), b = uint8_t(i * 3 + 1);
        rgba.insert(rgba.end(), {r, g, b, 255});
        plte.insert(plte.end(), {r, g, b});
    }
    // PLTE carries no alpha, so the chunk gets three bytes per entry while the returned table has
    // four, with alpha 255.
    chunk = Chunk("PLTE", plte);
    return rgba;
}

// The error code is left in info, which tests reuse from one call to the next, and only the pixels
// are returned.
Bytes Decode(const Bytes& png, SPngInfo& info)
{
    Bytes out;
    DecodePng(info, png.data(), png.size(), out);
    return out;
}

// One pairing of PNG colour type and bit depth.
struct Format {
    unsigned colorType, depth;
};

TEST(PngDecoder, EveryColourTypeAndDepthThroughEveryFilterAndInterlace)
{
    // These are the 15 pairings that PNG allows; grey takes all five depths, while palette images
    // stop at 8 bits.
    const Format formats[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                              {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    std::srand(7);
    for (const Format& f : formats) {
        for (unsigned filter = 0; filter <= 4; ++filter) {
            for (bool interlace : {false, true}) {
                // Neither side is a multiple of 8, so rows of small samples end inside a byte (13
                // one-bit samples leave 3 bits unused) and the Adam7 passes are cut off at the
                // edges.
                PngSamples image = RandomSamples(13, 9, f.colorType, f.depth);
                Bytes plte, palette;
                if (f.colorType == 3)
                    palette = TestPalette(f.depth, plte);
                SPngInfo info;
                const Bytes out = Decode(MakePng(image, filter, interlace, plte), info);
                SCOPED_TRACE("type " + std::to_string(f.colorType) + " depth " + std::to_string(f.depth) +
                             " filter " + std::to_string(filter) + (interlace ? " interlaced" : ""));
                ASSERT_EQ(info.error, 0);
                EXPECT_EQ(info.width, 13u);
                EXPECT_EQ(info.height, 9u);
                EXPECT_EQ(out, ExpectedRgba(image, palette));
            }
        }
    }
}

TEST(PngDecoder, InterlacedOnePixelDecodesFromTheFirstPass)
{
    // The only pixel belongs to the first pass. The other six are empty and have no data at all,
    // not even a filter byte.
    PngSamples image{1, 1, 6, 8, {10, 20, 30, 40}};
    SPngInfo info;
    EXPECT_EQ(Decode(MakePng(image, 0, true), info), (Bytes{10, 20, 30, 40}));
    EXPECT_EQ(info.error, 0);
}

TEST(PngDecoder, TwoBitGreyScalesToFullRange)
{
    PngSamples image{4, 1, 0, 2, {0, 1, 2, 3}};
    SPngInfo info;
    const Bytes out = Decode(MakePng(image, 0, false), info);
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out[0], 0);
    // Two-bit samples have a maximum of 3, so 1 becomes 1 * 255 / 3 = 85.
    EXPECT_EQ(out[4], 85);
    EXPECT_EQ(out[8], 170);
    EXPECT_EQ(out[12], 255);
}

TEST(PngDecoder, TransparencyKeysAndShortPaletteAlpha)
{
    // Palette of 4 with alpha for the first two entries only.
    Bytes plte;
    // Only the chunk is needed here, so the returned colours are dropped.
    TestPalette(2, plte);
    PngSamples indexed{4, 1, 3, 2, {0, 1, 2, 3}};
    SPngInfo info;
    Bytes out = Decode(MakePng(indexed, 0, false,
                               [&] {
                                   Bytes chunks = plte;
                                   // tRNS goes after PLTE, the order that PNG requires. Entries it
                                   // does not list stay opaque.
                                   Append(chunks, Chunk("tRNS", {10, 20}));
                                   return chunks;
                               }()),
                       info);
    ASSERT_EQ(info.error, 0);
    // Bytes 3, 7, 11 and 15 are the alpha values of the four pixels.
    EXPECT_EQ(out[3], 10);
    EXPECT_EQ(out[7], 20);
    EXPECT_EQ(out[11], 255);
    EXPECT_EQ(out[15], 255);

    // 16-bit grey: only the exact 16-bit sample is transparent, not one with the same high byte.
    PngSamples grey16{3, 1, 0, 16, {0x1234, 0x1235, 0x1234}};
    // Each of these samples becomes 0x12 in the 8-bit output, so a comparison made after the
    // conversion would wrongly clear the middle pixel too.
    out = Decode(MakePng(grey16, 0, false, Chunk("tRNS", {0x12, 0x34})), info);
    ASSERT_EQ(info.error, 0);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[7], 255);
    EXPECT_EQ(out[11], 0);
    EXPECT_TRUE(info.keyDefined);

    // 4-bit grey: the raw sample is compared.
    PngSamples grey4{2, 1, 0, 4, {5, 6}};
    // Grey keys take two bytes at any depth, so {0, 5} means 5. Sample 5 is 85 once stretched, so
    // the match has to come before the scaling.
    out = Decode(MakePng(grey4, 0, false, Chunk("tRNS", {0, 5})), info);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[7], 255);

    // RGB 8: all three must match.
    PngSamples rgb{2, 1, 2, 8, {1, 2, 3, 1, 2, 4}};
    // The second pixel differs from the key in blue alone and must stay opaque.
    out = Decode(MakePng(rgb, 0, false, Chunk("tRNS", {0, 1, 0, 2, 0, 3})), info);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[7], 255);
}

TEST(PngDecoder, ChunkRules)
{
    PngSamples image{2, 2, 6, 8, std::vector<unsigned>(16, 9)};
    SPngInfo info;
    // An unknown ancillary chunk is skipped; a wrong CRC is not checked.
    Bytes ancillary = Chunk("teSt", {1, 2, 3});
    // The last byte of a chunk belongs to its CRC. The small first letter of "teSt" marks the
    // chunk as ancillary, while the capital in "TEST" below makes it critical.
    ancillary.back() ^= 0xFF;
    Decode(MakePng(image, 0, false, ancillary), info);
    EXPECT_EQ(info.error, 0);
    // An unknown critical chunk stops with 69.
    Decode(MakePng(image, 0, false, Chunk("TEST", {1})), info);
    EXPECT_EQ(info.error, 69);
}

TEST(PngDecoder, ErrorCodes)
{
    PngSamples image{2, 2, 6, 8, std::vector<unsigned>(16, 9)};
    const Bytes good = MakePng(image, 0, false);
    // One byte to overwrite in a good file, and the error it must give. Offsets count from the
    // file start: 8 signature bytes, then IHDR with its type at 12, width at 16, height at 20 and
    // the five single-byte fields from 24 to 28.
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
        int error;
    } cases[] = {
        {"signature", 1, 'Q', 28}, {"IHDR type", 12, 'X', 29}, {"colour type", 25, 5, 31},
        {"bit depth", 24, 4, 37},  {"compression", 26, 1, 32}, {"filter method", 27, 1, 33},
        {"interlace", 28, 2, 34},  {"filter byte", 48, 7, 36},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so just one thing is wrong at a time. The chunk CRC
        // is left stale, which works only because the decoder does not check it.
        Bytes png = good;
        png[c.offset] = c.value;
        SPngInfo info;
        const Bytes out = Decode(png, info);
        EXPECT_EQ(info.error, c.error) << c.what;
        // A failed decode must hand back no pixels, not a partial picture.
        EXPECT_TRUE(out.empty()) << c.what;
    }
    SPngInfo info;
    Bytes none;
    DecodePng(info, nullptr, 0, none);
    EXPECT_EQ(info.error, 48);
    // 28 bytes end just before the interlace byte at offset 28, so the header is incomplete. This
    // has its own code, apart from the 48 for no input at all.
    Decode(Bytes(good.begin(), good.begin() + 28), info);
    EXPECT_EQ(info.error, 27);

    // Palette index beyond the palette.
    Bytes plte = Chunk("PLTE", {1, 2, 3});
    PngSamples indexed{2, 1, 3, 8, {0, 1}};
    // The palette has one entry, so index 1 is out of range. The code depends on the depth: 46 for
    // 8-bit indices, 47 for the 2-bit ones below.
    Decode(MakePng(indexed, 0, false, plte), info);
    EXPECT_EQ(info.error, 46);
    PngSamples indexed2{2, 1, 3, 2, {0, 1}};
    Decode(MakePng(indexed2, 0, false, plte), info);
    EXPECT_EQ(info.error, 47);
    // tRNS rules.
    Decode(MakePng(indexed, 0, false,
                   [&] {
                       Bytes c = plte;
                       // Two alpha values for a palette of one entry.
                       Append(c, Chunk("tRNS", {1, 2}));
                       return c;
                   }()),
           info);
    EXPECT_EQ(info.error, 39);
    PngSamples grey{1, 1, 0, 8, {1}};
    // A grey key needs exactly 2 bytes and an RGB key 6; here there is 1, and below 2.
    Decode(MakePng(grey, 0, false, Chunk("tRNS", {1})), info);
    EXPECT_EQ(info.error, 40);
    PngSamples rgb{1, 1, 2, 8, {1, 2, 3}};
    Decode(MakePng(rgb, 0, false, Chunk("tRNS", {1, 2})), info);
    EXPECT_EQ(info.error, 41);
    // RGBA already has an alpha channel, so a key is refused whatever its length.
    Decode(MakePng(image, 0, false, Chunk("tRNS", {1, 2})), info);
    EXPECT_EQ(info.error, 42);
    // Oversized and zero sizes are refused before anything is inflated.
    Bytes huge = good;
    // Offset 16 is the top byte of the big-endian width, so 2 becomes 0x7F000002, over two billion
    // pixels.
    huge[16] = 0x7F;
    Decode(huge, info);
    EXPECT_EQ(info.error, 92);
}

TEST(PngDecoder, ZlibHeaderAndBlockErrors)
{
    Bytes out;
    const Bytes stored = ZlibStored({1, 2, 3});
    EXPECT_EQ(ZlibDecompress(stored, out), 0);
    EXPECT_EQ(out, (Bytes{1, 2, 3}));
    Bytes bad = stored;
    // The two header bytes, read as one big-endian number, must divide by 31. 0x789C does, being
    // 31 * 996, and 0x789D does not.
    bad[1] = 0x9D;
    EXPECT_EQ(ZlibDecompress(bad, out), 24);
    EXPECT_EQ(ZlibDecompress(Bytes{0x78}, out), 53);
    // 0x7918 is 31 * 1000, so it passes the divisibility check and fails on the method alone.
    EXPECT_EQ(ZlibDecompress(Bytes{0x79, 0x18}, out), 25) << "method 9";
    // 0x78BB is 31 * 997 and so passes the first check, but it has bit 0x20 set, which announces a
    // preset dictionary.
    EXPECT_EQ(ZlibDecompress(Bytes{0x78, 0xBB}, out), 26);
    // A valid header with no block after it.
    EXPECT_EQ(ZlibDecompress(Bytes{0x78, 0x9C}, out), 52);
    EXPECT_EQ(ZlibDecompress(Bytes{0x78, 0x9C, 0x07}, out), 20); // final block of type 3
    Bytes nlen = stored;
    // After two header bytes and one block byte come the length at 3 and its complement at 5.
    // Flipping a bit there makes the pair disagree.
    nlen[5] ^= 1;
    EXPECT_EQ(ZlibDecompress(nlen, out), 21);
    // The length bytes 0x10, 0x00 promise 16 bytes and their complement matches, but only two
    // bytes follow.
    Bytes past = {0x78, 0x01, 0x01, 0x10, 0x00, 0xEF, 0xFF, 1, 2};
    EXPECT_EQ(ZlibDecompress(past, out), 23);
    // Wrong Adler-32 is not checked.
    Bytes adler = stored;
    adler.back() ^= 0xFF;
    EXPECT_EQ(ZlibDecompress(adler, out), 0);
    // A back-reference before the start of the output is refused: fixed block, length 3, distance 1.
    EXPECT_EQ(ZlibDecompress(Bytes{0x78, 0x9C, 0x03, 0x02, 0x00}, out), 90);
}

// zlib output (level 9, one dynamic Huffman block) of the text built by LanternText.
const uint8_t kDynamicBlock[] = {
    0x78, 0xDA, 0x8D, 0xD4, 0x3B, 0x0A, 0xC3, 0x40, 0x0C, 0x45, 0xD1, 0x3E, 0xAB, 0x98, 0x05, 0xA4, 0x18,
    0xE9, 0xCD, 0x97, 0xAC, 0x26, 0x98, 0x31, 0x29, 0x1C, 0x1B, 0x1C, 0x67, 0xFF, 0x81, 0x80, 0x5C, 0xCA,
    0xAF, 0xBF, 0x8D, 0x74, 0x90, 0xE6, 0xFD, 0xF9, 0x1E, 0x21, 0x86, 0x6D, 0x0E, 0xC7, 0x6B, 0x84, 0xE5,
    0xB9, 0x1E, 0x63, 0x5F, 0xC3, 0x67, 0x1A, 0xEB, 0xB8, 0x87, 0x69, 0x5B, 0xB6, 0xEF, 0x1E, 0xE2, 0xE3,
    0x36, 0xFF, 0x3B, 0xF1, 0xBB, 0x64, 0x9D, 0xFA, 0x5D, 0xB3, 0x0E, 0x7E, 0x27, 0xD6, 0x25, 0xBF, 0xCB,
    0xD6, 0x65, 0xBF, 0xEB, 0xD6, 0x15, 0xBF, 0x53, 0xEB, 0xAA, 0xDF, 0x15, 0xEB, 0xDA, 0xC5, 0x1C, 0xE7,
    0x02, 0xBB, 0x1F, 0xE2, 0x5C, 0xF4, 0x85, 0x48, 0x3D, 0x43, 0x61, 0xE9, 0x94, 0xB4, 0x13, 0x90, 0x78,
    0x92, 0x48, 0x3D, 0xC9, 0x24, 0x9F, 0x14, 0xD2, 0x4F, 0x2A, 0x09, 0x28, 0x8D, 0x14, 0x94, 0xCE, 0x12,
    0x6A, 0x24, 0x0D, 0x55, 0x48, 0x43, 0x55, 0xD2, 0x50, 0xC1, 0xDE, 0x5F, 0x22, 0x0D, 0x35, 0x93, 0x86,
    0x5A, 0x48, 0x43, 0xAD, 0xA4, 0xA1, 0x36, 0xD2, 0x50, 0x3B, 0x69, 0x88, 0xC8, 0x1A, 0x42, 0x48, 0x43,
    0x28, 0x69, 0x08, 0x90, 0x86, 0x48, 0xA4, 0x21, 0x32, 0xFB, 0x44, 0x0B, 0x69, 0x88, 0x4A, 0x1A, 0xA2,
    0x91, 0x86, 0xE8, 0x97, 0x86, 0x3F, 0xA1, 0xC8, 0x20, 0x26};

// Must match the text packed in kDynamicBlock byte for byte, so changing the wording, the count or
// the colour formula means replacing that table too.
std::string LanternText()
{
    std::string text;
    char line[64];
    for (int i = 0; i < 40; ++i) {
        // The longest line has 42 characters with its newline, which fits in the 64-byte buffer.
        std::snprintf(line, sizeof line, "frame %d of the lantern scene, colour %d;\n", i, (i * 37) % 11);
        text += line;
    }
    return text;
}

TEST(PngDecoder, DynamicHuffmanBlockAndTruncations)
{
    const Bytes zlib(std::begin(kDynamicBlock), std::end(kDynamicBlock));
    Bytes out;
    ASSERT_EQ(ZlibDecompress(zlib, out), 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), LanternText());
    // Output is capped where the caller says, and the rest is not read.
    ASSERT_EQ(ZlibDecompress(zlib.data(), zlib.size(), out, 100), 0);
    EXPECT_EQ(out.size(), 100u);
    EXPECT_EQ(std::string(out.begin(), out.end()), LanternText().substr(0, 100));
    // Every cut point fails cleanly with an error (the trailing checksum is not needed).
    for (size_t cut = 2; cut + 4 < zlib.size(); ++cut) {
        // The shortened data gets a buffer of its own, so a read past the cut would leave the
        // allocation and not quietly find the remaining bytes.
        const int error = ZlibDecompress(Bytes(zlib.begin(), zlib.begin() + cut), out);
        EXPECT_NE(error, 0) << "cut at " << cut;
    }
}

TEST(PngDecoder, StbWrittenFilesDecodeToTheirPixels)
{
    // A fixed seed makes a failing picture come back on the next run.
    std::srand(11);
    for (int components = 1; components <= 4; ++components) {
        const uint32_t w = 37, h = 23;
        Bytes pixels(size_t(w) * h * components);
        // Of every 97 bytes, 50 are random and the rest climb slowly, each value repeated about
        // seven times. The compressor thus meets both noise and repeats.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t((i % 97 < 50) ? std::rand() : (i / 7) & 0xFF);
        SPngInfo info;
        const Bytes out = Decode(WriteStbPng(w, h, components, pixels), info);
        ASSERT_EQ(info.error, 0) << components;
        ASSERT_EQ(out.size(), size_t(w) * h * 4);
        for (size_t p = 0; p < size_t(w) * h; ++p) {
            // One and two components are grey, so the first sample fills red, green and blue; with
            // two, the second is alpha. One and three components get alpha 255.
            const uint8_t* s = &pixels[p * components];
            Bytes expected;
            switch (components) {
            case 1:
                expected = {s[0], s[0], s[0], 255};
                break;
            case 2:
                expected = {s[0], s[0], s[0], s[1]};
                break;
            case 3:
                expected = {s[0], s[1], s[2], 255};
                break;
            default:
                expected = {s[0], s[1], s[2], s[3]};
            }
            ASSERT_EQ(Bytes(out.begin() + 4 * p, out.begin() + 4 * p + 4), expected)
                << components << " pixel " << p;
        }
    }
}

TEST(PngDecoder, TruncatedFilesFailAtEveryCutPoint)
{
    std::srand(3);
    const Bytes png = WriteStbPng(16, 16, 4, [] {
        Bytes p(16 * 16 * 4);
        for (uint8_t& b : p)
            b = uint8_t(std::rand());
        return p;
    }());
    // The last 4 bytes are the CRC of IEND, which is not needed.
    for (size_t cut = 0; cut + 4 < png.size(); ++cut) {
        SPngInfo info;
        const Bytes out = Decode(Bytes(png.begin(), png.begin() + cut), info);
        EXPECT_NE(info.error, 0) << "cut at " << cut;
        EXPECT_TRUE(out.empty()) << "cut at " << cut;
    }
}

TEST(PngDecoder, MissingImageDataIsAnError)
{
    PngSamples image{4, 4, 6, 8, std::vector<unsigned>(64, 1)};
    Bytes filtered = FilteredData(image, 0, false);
    // Four rows of one filter byte and 16 pixel bytes make 68 bytes, and 63 remain. The zlib
    // stream built from them is valid in itself, so the shortage can show only against the size in
    // the header.
    filtered.resize(filtered.size() - 5);
    SPngInfo info;
    Bytes out = Decode(MakePngFromZlib(4, 4, 8, 6, ZlibStored(filtered)), info);
    EXPECT_EQ(info.error, 91);
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace Tovik
