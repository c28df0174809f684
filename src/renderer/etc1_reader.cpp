// The PKM reader and the ETC1 block decoder (individual and differential modes, flipped sub-blocks).
#include "renderer/etc1_reader.h"

#include "platform/log.h"
#include "renderer/image_bytes.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/renderer_types.h"
#include "renderer/texture_files.h"

#include <algorithm>
#include <cstring>

namespace Tovik {

namespace {

// The row is chosen by a sub-block's 3-bit table number, the column by the low bit of the pixel
// index; the high bit of the index supplies the sign.
const int kModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

// PKM header fields are big-endian, unlike those of DDS.
unsigned Be16(const uint8_t* p)
{
    return (unsigned(p[0]) << 8) | p[1];
}

struct PkmHeader {
    unsigned formatType, paddedWidth, paddedHeight, width, height;
};

bool ParseHeader(const uint8_t* b, PkmHeader& h)
{
    // The six bytes cover both the magic and the version, so other PKM versions are refused, as is
    // any format type but 0 at the end.
    if (std::memcmp(b, "PKM 10", 6) != 0)
        return false;
    h.formatType = Be16(b + 6);
    h.paddedWidth = Be16(b + 8);
    h.paddedHeight = Be16(b + 10);
    h.width = Be16(b + 12);
    h.height = Be16(b + 14);
    return h.formatType == 0;
}

uint8_t Clamp(int value)
{
    // A base colour plus a modifier can run from -183 to 438; a plain cast would wrap bright
    // pixels to dark ones.
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// The high word holds base colours, table numbers and mode bits, the low word the pixel indices.
// Width is the row length of the destination in pixels, and all 16 pixels are written, so the
// whole 4 x 4 area must lie inside the image.
void DecodeBlock(uint32_t high, uint32_t low, uint8_t* destination, uint32_t width)
{
    int base[2][3];
    // Differential mode: each channel has a 5-bit base for the first sub-block and a signed 3-bit
    // difference for the second.
    if (high & 2) {
        for (int c = 0; c < 3; ++c) {
            const int shift = 27 - 8 * c;
            const int value = (high >> shift) & 31;
            int delta = (high >> (shift - 3)) & 7;
            // Turns the three bits into -4 to 3: a stored 6 becomes -2.
            if (delta >= 4)
                delta -= 8;
            // The mask keeps the sum in five bits, so 30 + 3 wraps to 1.
            const int second = (value + delta) & 31;
            base[0][c] = WidenChannel(static_cast<uint32_t>(value), 5);
            base[1][c] = WidenChannel(static_cast<uint32_t>(second), 5);
        }
    } else {
        for (int c = 0; c < 3; ++c) {
            // Individual mode packs two independent 4-bit values per channel; a top byte of 0xF0
            // gives red 15 to the first sub-block and 0 to the second.
            const int first = (high >> (28 - 8 * c)) & 15;
            const int second = (high >> (24 - 8 * c)) & 15;
            base[0][c] = WidenChannel(static_cast<uint32_t>(first), 4);
            base[1][c] = WidenChannel(static_cast<uint32_t>(second), 4);
        }
    }
    const unsigned table[2] = {(high >> 5) & 7, (high >> 2) & 7};
    const bool flip = high & 1;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            // Indices run down the columns, not along the rows: the pixel at x = 1, y = 0 is
            // number 4.
            const int k = x * 4 + y;
            // The two bits of an index lie 16 apart, the high one in the upper half of the word.
            const unsigned index = (((low >> (k + 16)) & 1u) << 1) | ((low >> k) & 1u);
            // With flip set the sub-blocks are the top and bottom halves, otherwise the left and
            // right ones.
            const int sub = flip ? (y >= 2) : (x >= 2);
            const int magnitude = kModifiers[table[sub]][index & 1];
            // With table 0, indices 0 to 3 give +2, +8, -2 and -8.
            const int modifier = (index & 2) ? -magnitude : magnitude;
            uint8_t* out = destination + (size_t(y) * width + x) * 4;
            out[0] = Clamp(base[sub][0] + modifier);
            out[1] = Clamp(base[sub][1] + modifier);
            out[2] = Clamp(base[sub][2] + modifier);
            out[3] = 255;
        }
    }
}

} // namespace

uint32_t ETCReadGfxStream::Read(void* destination, uint32_t elementSize, uint32_t count)
{
    // Multiplied in 64 bits so that an oversized request is refused instead of wrapping to a small
    // one. The result is a byte count, which equals the element count only for elements of size 1,
    // as ReadPkm uses.
    const uint64_t bytes = uint64_t(elementSize) * count;
    if (!m_stream || bytes > 0xFFFFFFFFull)
        return 0;
    return m_stream->Read(destination, static_cast<uint32_t>(bytes));
}

void DecodeEtc1(const uint32_t* source, uint8_t* destination, uint32_t width, uint32_t height)
{
    // Partial blocks are dropped here; ReadPkm only passes sizes that are multiples of 4.
    const uint32_t blocksX = width / 4;
    const uint32_t blocksY = height / 4;
    for (uint32_t j = 0; j < blocksY; ++j)
        for (uint32_t i = 0; i < blocksX; ++i) {
            const uint32_t* block = source + (size_t(j) * blocksX + i) * 2;
            DecodeBlock(block[0], block[1], destination + (size_t(j) * 4 * width + size_t(i) * 4) * 4, width);
        }
}

bool ReadPkm(ETCRead& reader, uint32_t* width, uint32_t* height, uint32_t* format, bool* hasAlpha,
             std::vector<uint8_t>& out, bool decode)
{
    uint8_t bytes[16];
    if (reader.Read(bytes, 1, 16) != 16)
        return false;
    PkmHeader h;
    if (!ParseHeader(bytes, h))
        return false;
    // The sizes are handed out before the checks that follow, so a caller may find them set even
    // when the result is false.
    if (width)
        *width = h.paddedWidth;
    if (height)
        *height = h.paddedHeight;
    if (h.paddedWidth != h.width || h.paddedHeight != h.height)
        return false;
    // Checked before the payload is sized and allocated, since the dimensions come straight from
    // the file.
    if (h.width % 4 != 0 || h.height % 4 != 0 || !IsTextureSizeAllowed(h.width, h.height, 4)) {
        TOVIK_LOG(nullptr, LOG_ERROR, "ReadPkm", "PKM size %u x %u refused", h.width, h.height);
        return false;
    }
    // Eight bytes per 4 x 4 block: 64 x 64 pixels take 2048 bytes.
    const size_t payload = size_t(h.width / 4) * (h.height / 4) * 8;
    std::vector<uint8_t> data(payload);
    if (reader.Read(data.data(), 1, static_cast<uint32_t>(payload)) != payload) {
        TOVIK_LOG(nullptr, LOG_ERROR, "ReadPkm", "PKM payload of %zu bytes cut short", payload);
        return false;
    }
    if (decode) {
        std::vector<uint32_t> words(payload / 4);
        for (size_t i = 0; i < words.size(); ++i) {
            const uint8_t* p = data.data() + 4 * i;
            // The block words are big-endian in the file; building them by shifts gives
            // DecodeBlock the same bit positions on any host.
            words[i] = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        }
        std::vector<uint8_t> pixels(size_t(h.width) * h.height * 4);
        DecodeEtc1(words.data(), pixels.data(), h.width, h.height);
        // Swapping only once everything has succeeded leaves out untouched on failure.
        out.swap(pixels);
    } else {
        out.swap(data);
    }
    // 0 marks decoded pixels of 4 bytes, 1 the raw ETC1 blocks.
    if (format)
        *format = decode ? 0 : 1;
    if (hasAlpha)
        *hasAlpha = false;
    return true;
}

bool ReadPkm(const std::shared_ptr<CGfxStream>& stream, uint32_t* width, uint32_t* height, uint32_t* format,
             bool* hasAlpha, std::vector<uint8_t>& out, bool decode)
{
    if (!stream)
        return false;
    uint32_t w = 0, h = 0;
    // Compares the size the header claims with what is left in the stream, before the other
    // overload allocates for it. When the peek fails, that overload reads the header again and
    // decides the result.
    if (ReadPkmInfo(stream, &w, &h)) {
        const uint64_t needed = 16 + uint64_t(w / 4) * (h / 4) * 8;
        const uint32_t size = stream->GetSize();
        const uint32_t position = stream->Tell();
        // Testing the position first keeps the unsigned subtraction from wrapping.
        if (position > size || needed > size - position) {
            TOVIK_LOG(nullptr, LOG_ERROR, "ReadPkm",
                      "PKM of %u x %u needs %llu bytes, %u in the file at offset %u", w, h,
                      static_cast<unsigned long long>(needed), position < size ? size - position : 0,
                      position);
            return false;
        }
    }
    ETCReadGfxStream reader(stream);
    return ReadPkm(reader, width, height, format, hasAlpha, out, decode);
}

bool ReadPkmInfo(const std::shared_ptr<CGfxStream>& stream, uint32_t* width, uint32_t* height)
{
    if (!stream)
        return false;
    const uint32_t start = stream->Tell();
    uint8_t bytes[16];
    const uint32_t got = stream->Read(bytes, sizeof bytes);
    // Rewinds even after a short read, so this is a peek and a following ReadPkm starts at the
    // header again.
    stream->Seek(start);
    PkmHeader h;
    // The byte count is tested first, so a partly filled buffer is not parsed.
    if (got != 16 || !ParseHeader(bytes, h) || h.paddedWidth != h.width || h.paddedHeight != h.height)
        return false;
    if (width)
        *width = h.paddedWidth;
    if (height)
        *height = h.paddedHeight;
    return true;
}

bool ReadPkmFile(const std::string& fileName, uint32_t* width, uint32_t* height, uint32_t* format,
                 bool* hasAlpha, std::vector<uint8_t>& out, bool decode)
{
    std::shared_ptr<IStreamReader> file = OpenTextureFile(fileName, false);
    if (!file)
        return false;
    return ReadPkm(std::make_shared<CGfxStream>(file, false), width, height, format, hasAlpha, out, decode);
}

} // namespace Tovik
