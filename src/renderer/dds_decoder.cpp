// DXT block decoding: RGB565 endpoints widened by bit replication, the three- and four-colour modes of DXT1,
// the explicit 4-bit alpha of DXT3 and the interpolated alpha of DXT5.
#include "renderer/dds_decoder.h"

#include "renderer/image_bytes.h"

#include <cstring>

namespace Tovik {

namespace {

// Decodes the 16 colours of one block's colour part into rgba (R, G, B, A per pixel).
void DecodeColorBlock(const uint8_t* block, bool threeColorAllowed, uint8_t rgba[16][4])
{
    // The raw 16-bit endpoints are kept because their numeric order, compared before widening,
    // selects the colour mode below.
    const unsigned c0 = block[0] | (block[1] << 8);
    const unsigned c1 = block[2] | (block[3] << 8);
    uint8_t colors[4][4];
    auto expand = [](unsigned c, uint8_t* out) {
        out[0] = WidenChannel(c >> 11, 5);
        // The shifted value still carries the red bits above the six green ones, so this relies on
        // WidenChannel looking only at the low bits it is told to use.
        out[1] = WidenChannel(c >> 5, 6);
        out[2] = WidenChannel(c, 5);
        out[3] = 255;
    };
    expand(c0, colors[0]);
    expand(c1, colors[1]);
    // Equal endpoints also land here. Colour 2 is the halfway mix (255 and 0 give 127) and colour
    // 3 is transparent black. DXT3 and DXT5 pass false because their alpha comes from a separate
    // block, so endpoint order means nothing for their colours.
    if (threeColorAllowed && c0 <= c1) {
        for (int k = 0; k < 3; ++k) {
            colors[2][k] = static_cast<uint8_t>((colors[0][k] + colors[1][k]) / 2);
            colors[3][k] = 0;
        }
        colors[2][3] = 255;
        colors[3][3] = 0;
    } else {
        // Colours 2 and 3 lie one and two thirds of the way from c0 to c1, rounded down: 255 and 0
        // give 170 and 85.
        for (int k = 0; k < 3; ++k) {
            colors[2][k] = static_cast<uint8_t>((2 * colors[0][k] + colors[1][k]) / 3);
            colors[3][k] = static_cast<uint8_t>((colors[0][k] + 2 * colors[1][k]) / 3);
        }
        colors[2][3] = colors[3][3] = 255;
    }
    // Two bits per pixel, row by row from the lowest bits: a first index byte of 0xE4 gives pixels
    // 0 to 3 the colours 0, 1, 2 and 3.
    const uint32_t indices = Le32(block + 4);
    for (int i = 0; i < 16; ++i)
        std::memcpy(rgba[i], colors[(indices >> (2 * i)) & 3], 4);
}

// Overwrites only the alpha byte, so it has to run after DecodeColorBlock, which writes all four
// bytes of each pixel.
void DecodeDxt3Alpha(const uint8_t* block, uint8_t rgba[16][4])
{
    for (int i = 0; i < 16; ++i) {
        // The even pixel sits in the low half of its byte: 0xA3 gives pixel 0 the value 3 (alpha
        // 51) and pixel 1 the value 10 (alpha 170).
        const unsigned nibble = (block[i / 2] >> ((i & 1) * 4)) & 15;
        rgba[i][3] = static_cast<uint8_t>(nibble * 17);
    }
}

void DecodeDxt5Alpha(const uint8_t* block, uint8_t rgba[16][4])
{
    const unsigned a0 = block[0];
    const unsigned a1 = block[1];
    unsigned values[8] = {a0, a1};
    // The order of the two endpoints picks the palette. Here six steps lie between them: 210 and 0
    // give 180, 150, 120, 90, 60 and 30.
    if (a0 > a1) {
        for (unsigned k = 1; k <= 6; ++k)
            values[1 + k] = ((7 - k) * a0 + k * a1) / 7;
    } else {
        // Only four steps are mixed, which frees the last two entries for exact 0 and 255:
        // endpoints 0 and 100 give 20, 40, 60 and 80.
        for (unsigned k = 1; k <= 4; ++k)
            values[1 + k] = ((5 - k) * a0 + k * a1) / 5;
        values[6] = 0;
        values[7] = 255;
    }
    // The 3-bit indices cross byte borders (pixel 2 uses bits 6 to 8), so all 48 bits are gathered
    // into one integer first.
    uint64_t bits = 0;
    for (int k = 0; k < 6; ++k)
        bits |= uint64_t(block[2 + k]) << (8 * k);
    for (int i = 0; i < 16; ++i)
        rgba[i][3] = static_cast<uint8_t>(values[(bits >> (3 * i)) & 7]);
}

} // namespace

void ParseDdsHeader(const uint8_t* b, SDdsHeader& h)
{
    h.magic = Le32(b);
    h.size = Le32(b + 4);
    h.flags = Le32(b + 8);
    h.height = Le32(b + 12);
    h.width = Le32(b + 16);
    h.pitchOrLinearSize = Le32(b + 20);
    h.depth = Le32(b + 24);
    h.mipMapCount = Le32(b + 28);
    // The jump from offset 28 to 76 skips the reserved words of the header.
    h.formatSize = Le32(b + 76);
    h.formatFlags = Le32(b + 80);
    h.fourCC = Le32(b + 84);
    h.rgbBitCount = Le32(b + 88);
    h.redMask = Le32(b + 92);
    h.greenMask = Le32(b + 96);
    h.blueMask = Le32(b + 100);
    h.alphaMask = Le32(b + 104);
    h.caps = Le32(b + 108);
    h.caps2 = Le32(b + 112);
}

int DxtKind(uint32_t fourCC)
{
    switch (fourCC) {
    case kFourCcDxt1:
        return 1;
    case kFourCcDxt3:
        return 3;
    case kFourCcDxt5:
        return 5;
    default:
        return 0;
    }
}

size_t DxtDataSize(int kind, uint32_t width, uint32_t height)
{
    // Partial blocks count as whole ones: 5 x 5 pixels take 2 x 2 blocks, 32 bytes for kind 1 and
    // 64 for kinds 3 and 5. Widening to size_t before adding 3 keeps the sum from wrapping in 32
    // bits where size_t is 64 bits wide.
    const size_t blocks = ((size_t(width) + 3) / 4) * ((size_t(height) + 3) / 4);
    if (kind == 1)
        return blocks * 8;
    if (kind == 3 || kind == 5)
        return blocks * 16;
    return 0;
}

void DecodeDxt(int kind, const uint8_t* source, uint32_t width, uint32_t height, uint8_t* argb)
{
    // Every kind other than 1 is treated as a 16-byte block, and below every kind other than 1 and
    // 3 as DXT5, so a 0 from DxtKind must be turned away before calling.
    const size_t blockBytes = kind == 1 ? 8 : 16;
    const uint32_t blocksX = (width + 3) / 4;
    const uint32_t blocksY = (height + 3) / 4;
    uint8_t rgba[16][4];
    for (uint32_t by = 0; by < blocksY; ++by) {
        for (uint32_t bx = 0; bx < blocksX; ++bx) {
            const uint8_t* block = source + (size_t(by) * blocksX + bx) * blockBytes;
            if (kind == 1) {
                DecodeColorBlock(block, true, rgba);
            } else {
                // The first 8 bytes of a 16-byte block hold alpha and the last 8 hold colour.
                DecodeColorBlock(block + 8, false, rgba);
                if (kind == 3)
                    DecodeDxt3Alpha(block, rgba);
                else
                    DecodeDxt5Alpha(block, rgba);
            }
            for (uint32_t y = 0; y < 4; ++y) {
                const uint32_t py = by * 4 + y;
                // All 16 pixels are decoded even for an edge block; the excess is dropped here. At
                // width 6 the second block column writes only x = 4 and 5, so nothing spills into
                // the next row.
                if (py >= height)
                    break;
                for (uint32_t x = 0; x < 4; ++x) {
                    const uint32_t px = bx * 4 + x;
                    if (px >= width)
                        break;
                    uint8_t* out = argb + (size_t(py) * width + px) * 4;
                    const uint8_t* c = rgba[y * 4 + x];
                    out[0] = c[3];
                    out[1] = c[0];
                    out[2] = c[1];
                    out[3] = c[2];
                }
            }
        }
    }
}

} // namespace Tovik
