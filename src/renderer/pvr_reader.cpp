// The PVR reader and the PVRTC decoder (2 and 4 bits a pixel, twiddled blocks, bilinear colours).
#include "renderer/pvr_reader.h"

#include "platform/log.h"
#include "renderer/image_bytes.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/renderer_types.h"
#include "renderer/texture_files.h"

#include <algorithm>
#include <cstring>

namespace Tovik {

namespace {

// Loads a PVR image from a stream: the header is read and checked first, then the payload of the
// top level is sized, bounded by the bytes left in the stream and read in one go. Uncompressed
// types are handed over byte for byte, while PVRTC types are handed over as blocks or expanded to
// 4 bytes a pixel when decoding is asked for. The expansion first turns each pixel's modulation
// bits into a blend weight, then interpolates the two block colours and mixes them by that weight.
// A separate peek reports the dimensions and puts the stream back where it was.
constexpr uint32_t kTwiddled = 0x200;
constexpr uint32_t kEnvironmentMap = 0x1000;

// The fields stand in the order of the file's little-endian words, because ParsePvrHeader fills
// them by position; moving one would silently shift the values.
struct PvrHeader {
    uint32_t headerSize, height, width, mipMapCount, flags, dataSize, bitCount;
    uint32_t redMask, greenMask, blueMask, alphaMask, tag, surfaceCount;
};

// Takes 13 words, 52 bytes, from b whatever the header size, so the buffer must be that long even
// for a 44-byte header. Callers then zero tag and surfaceCount, which such a header does not
// carry.
void ParsePvrHeader(const uint8_t* b, PvrHeader& h)
{
    uint32_t* fields = &h.headerSize;
    for (int i = 0; i < 13; ++i)
        fields[i] = Le32(b + 4 * i);
}

// Applies the acceptance checks of the header; the version 1 header has no tag and surface count.
bool PvrHeaderAccepted(const PvrHeader& h)
{
    const bool environment = (h.flags & kEnvironmentMap) != 0;
    bool accepted = false;
    // A surface count of 0 passes as a single surface, but not together with the environment map
    // flag.
    if (h.headerSize == 52)
        accepted = h.surfaceCount == 1 || (h.surfaceCount == 0 && !environment);
    else if (h.headerSize == 44)
        accepted = !environment;
    if (!accepted)
        return false;
    // Only the low byte of flags is the pixel type. Limiting it to 0x10..0x19 here is what keeps
    // the table lookup in PayloadSize within bounds.
    const uint32_t type = h.flags & 0xFF;
    if (type < 0x10 || type > 0x19)
        return false;
    // Uncompressed pixels are passed on in file order without untwiddling, so the flag is accepted
    // only for the two PVRTC types.
    if ((h.flags & kTwiddled) && type != 0x18 && type != 0x19)
        return false;
    return true;
}

// Indexed by type - 0x10 for types 0x10 to 0x17; the PVRTC types 0x18 and 0x19 are sized
// separately and must not reach it.
const uint32_t kBytesPerPixel[8] = {2, 2, 4, 2, 2, 3, 1, 2};

// Payload bytes of the top level; 0 when the size overflows.
uint64_t PayloadSize(const PvrHeader& h)
{
    const uint32_t type = h.flags & 0xFF;
    // PVRTC stores at least two blocks each way, hence the minimum of 16 x 8 pixels here and 8 x 8
    // for type 0x19. A 4 x 4 image of type 0x19 at 4 bits counts as 8 x 8: 8 * 8 * 4 / 8 = 32
    // bytes, four blocks of 8. The bit count comes from the header, so ReadPvr compares the result
    // with PvrtcDataSize before decoding.
    if (type == 0x18)
        return (uint64_t(std::max<uint32_t>(h.width, 16)) * std::max<uint32_t>(h.height, 8) * h.bitCount +
                7) /
               8;
    if (type == 0x19)
        return (uint64_t(std::max<uint32_t>(h.width, 8)) * std::max<uint32_t>(h.height, 8) * h.bitCount + 7) /
               8;
    return uint64_t(kBytesPerPixel[type - 0x10]) * h.width * h.height;
}

// Reads the header through the reader: the size word first, then the rest of a version 1 or 2 header.
bool ReadPvrHeader(PVRRead& reader, PvrHeader& h)
{
    // Zeroed because a 44-byte header leaves the last 8 bytes unread, yet ParsePvrHeader takes
    // them in.
    uint8_t bytes[52] = {};
    if (reader.Read(bytes, 4, 1) != 4)
        return false;
    const uint32_t size = Le32(bytes);
    if (size != 52 && size != 44)
        return false;
    if (reader.Read(bytes + 4, 1, size - 4) != size - 4)
        return false;
    ParsePvrHeader(bytes, h);
    if (size == 44)
        h.tag = h.surfaceCount = 0;
    return true;
}

// Morton address of block (x, y) in a grid of blocksX x blocksY blocks.
uint32_t TwiddleAddress(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY)
{
    // The bits of x and y interleave only as far as the shorter side reaches, y in the even
    // positions and x in the odd ones. The remaining bits of the longer side go on top. In a grid
    // of 8 x 4 blocks, block (5, 1) has 2 interleaved bits: y gives 1, x gives 2, and the leftover
    // 5 >> 2 = 1 adds 16, so the address is 19.
    const uint32_t smaller = std::min(blocksX, blocksY);
    uint32_t bits = 0;
    while ((1u << bits) < smaller)
        ++bits;
    uint32_t address = 0;
    for (uint32_t i = 0; i < bits; ++i) {
        address |= ((y >> i) & 1u) << (2 * i);
        address |= ((x >> i) & 1u) << (2 * i + 1);
    }
    const uint32_t high = blocksX > blocksY ? (x >> bits) : (y >> bits);
    return address | (high << (2 * bits));
}

struct Rgba {
    int c[4];
};

// Colour A (low half, with the mode flag in bit 0) or colour B (high half) of a block.
Rgba BlockColor(uint32_t colorWord, bool colorB)
{
    // Bit 15 of each half chooses between an opaque colour and one with 3 bits of alpha. Colour A
    // gives its lowest bit to the mode flag, so its blue has one bit less than that of colour B: 4
    // instead of 5, or 3 instead of 4.
    const uint32_t w = colorB ? (colorWord >> 16) : (colorWord & 0xFFFF);
    Rgba out;
    if (w & 0x8000) {
        out.c[0] = WidenChannel((w >> 10) & 31, 5);
        out.c[1] = WidenChannel((w >> 5) & 31, 5);
        out.c[2] = colorB ? WidenChannel(w & 31, 5) : WidenChannel((w >> 1) & 15, 4);
        out.c[3] = 255;
    } else {
        out.c[0] = WidenChannel((w >> 8) & 15, 4);
        out.c[1] = WidenChannel((w >> 4) & 15, 4);
        out.c[2] = colorB ? WidenChannel(w & 15, 4) : WidenChannel((w >> 1) & 7, 3);
        out.c[3] = WidenChannel((w >> 12) & 7, 3);
    }
    return out;
}

// Share of colour B in eighths, by 2-bit modulation value; colour A gets the rest. In the
// punch-through table value 2 mixes half and half like value 1, but DecodePvrtc also sets its
// alpha to 0.
const int kWeights4[4] = {0, 3, 5, 8};
const int kWeightsPunch[4] = {0, 4, 4, 8};

} // namespace

// Returns a byte count, not an element count, and callers compare it with the bytes they asked
// for. The product is formed in 64 bits, so a request beyond 32 bits yields 0 instead of a
// truncated read.
uint32_t PVRReadGfxStream::Read(void* destination, uint32_t elementSize, uint32_t count)
{
    const uint64_t bytes = uint64_t(elementSize) * count;
    if (!m_stream || bytes > 0xFFFFFFFFull)
        return 0;
    return m_stream->Read(destination, static_cast<uint32_t>(bytes));
}

// Derived from the dimensions alone, with the same block counts as DecodePvrtc, so this is the
// number of source bytes that decoder may touch. An 8 x 8 image in 2-bit mode has 1 x 2 blocks,
// raised to 2 x 2, thus 32 bytes.
size_t PvrtcDataSize(bool twoBitMode, uint32_t width, uint32_t height)
{
    const uint32_t blocksX = std::max<uint32_t>(2, width / (twoBitMode ? 8 : 4));
    const uint32_t blocksY = std::max<uint32_t>(2, height / 4);
    return size_t(blocksX) * blocksY * 8;
}

// The source must hold PvrtcDataSize bytes and the destination width * height * 4. wrapAround
// decides whether blocks and weights beyond an edge come from the opposite side or repeat the
// edge.
void DecodePvrtc(const uint8_t* source, bool twoBitMode, uint32_t width, uint32_t height, bool wrapAround,
                 uint8_t* destination)
{
    const int blockW = twoBitMode ? 8 : 4;
    const int blockH = 4;
    const uint32_t blocksX = std::max<uint32_t>(2, width / blockW);
    const uint32_t blocksY = std::max<uint32_t>(2, height / blockH);
    const size_t blockCount = size_t(blocksX) * blocksY;
    auto block = [&](int bx, int by, uint32_t& modulation, uint32_t& color) {
        if (wrapAround) {
            // The remainder of a negative number is negative in C++, so the block count is added
            // before the second remainder: with 4 blocks, -1 becomes 3.
            bx = ((bx % int(blocksX)) + int(blocksX)) % int(blocksX);
            by = ((by % int(blocksY)) + int(blocksY)) % int(blocksY);
        } else {
            bx = std::clamp(bx, 0, int(blocksX) - 1);
            by = std::clamp(by, 0, int(blocksY) - 1);
        }
        const uint32_t address = TwiddleAddress(uint32_t(bx), uint32_t(by), blocksX, blocksY);
        // When a side is not a power of two, the interleaved address can exceed the block count.
        // In a 3 x 3 grid block (2, 2) maps to 12; it is read as all zero bits instead of past the
        // data.
        if (address >= blockCount) {
            modulation = color = 0;
            return;
        }
        modulation = Le32(source + size_t(address) * 8);
        color = Le32(source + size_t(address) * 8 + 4);
    };

    // Modulation of every pixel of the block grid: weight 0..8, -1 for a pixel to interpolate, and the
    // punch-through flag.
    const uint32_t gridW = blocksX * blockW;
    const uint32_t gridH = blocksY * blockH;
    std::vector<int8_t> weight(size_t(gridW) * gridH);
    std::vector<uint8_t> punch(size_t(gridW) * gridH);
    std::vector<uint8_t> interpolation(blockCount); // 2-bit mode: 0 four neighbours, 1 horizontal, 2 vertical
    for (uint32_t by = 0; by < blocksY; ++by) {
        for (uint32_t bx = 0; bx < blocksX; ++bx) {
            uint32_t modulation, color;
            block(int(bx), int(by), modulation, color);
            const bool modeFlag = color & 1u;
            for (int y = 0; y < blockH; ++y) {
                for (int x = 0; x < blockW; ++x) {
                    const size_t index = size_t(by * blockH + y) * gridW + bx * blockW + x;
                    int w = 0;
                    bool isPunch = false;
                    if (!twoBitMode) {
                        const unsigned value = (modulation >> (2 * (y * 4 + x))) & 3u;
                        w = modeFlag ? kWeightsPunch[value] : kWeights4[value];
                        isPunch = modeFlag && value == 2;
                    } else if (!modeFlag) {
                        // Without the mode flag each of the 32 pixels has one bit, which selects
                        // pure colour A or pure colour B.
                        w = ((modulation >> (y * 8 + x)) & 1u) ? 8 : 0;
                    } else if (((x ^ y) & 1) == 0) {
                        // With the flag, 2-bit values exist only for the pixels of a checkerboard,
                        // 16 to a block. Halving the pixel index packs them: (3, 1) is pixel 11,
                        // so its value starts at bit 10. The other pixels get -1 and are filled in
                        // below, once the weights of the neighbouring blocks are known.
                        const unsigned value = (modulation >> (2 * ((y * 8 + x) / 2))) & 3u;
                        w = kWeights4[value];
                    } else {
                        w = -1;
                    }
                    weight[index] = static_cast<int8_t>(w);
                    punch[index] = isPunch ? 1 : 0;
                }
            }
            // Recorded per block, since the fill-in pass no longer has the modulation word at
            // hand.
            if (twoBitMode && modeFlag)
                interpolation[size_t(by) * blocksX + bx] = (modulation & 1u) == 0      ? 0
                                                           : (modulation & (1u << 20)) ? 2
                                                                                       : 1;
        }
    }
    if (twoBitMode) {
        auto stored = [&](int x, int y) -> int {
            if (wrapAround) {
                x = ((x % int(gridW)) + int(gridW)) % int(gridW);
                y = ((y % int(gridH)) + int(gridH)) % int(gridH);
            } else {
                x = std::clamp(x, 0, int(gridW) - 1);
                y = std::clamp(y, 0, int(gridH) - 1);
            }
            const int w = weight[size_t(y) * gridW + x];
            // Block sides are even, so the checkerboard continues across blocks and a neighbour of
            // an unfilled pixel has a weight. Clamping at the border is the exception: it can
            // return the unfilled pixel itself, which then counts as the middle weight 4.
            return w < 0 ? 4 : w;
        };
        std::vector<int8_t> resolved(weight);
        for (uint32_t y = 0; y < gridH; ++y) {
            for (uint32_t x = 0; x < gridW; ++x) {
                const size_t index = size_t(y) * gridW + x;
                if (weight[index] >= 0)
                    continue;
                const int ix = int(x), iy = int(y);
                const uint8_t mode = interpolation[size_t(y / blockH) * blocksX + x / blockW];
                int value;
                // The averages round to nearest: weights 3 and 8 give (3 + 8 + 1) / 2 = 6.
                if (mode == 1)
                    value = (stored(ix - 1, iy) + stored(ix + 1, iy) + 1) / 2;
                else if (mode == 2)
                    value = (stored(ix, iy - 1) + stored(ix, iy + 1) + 1) / 2;
                else
                    value = (stored(ix - 1, iy) + stored(ix + 1, iy) + stored(ix, iy - 1) +
                             stored(ix, iy + 1) + 2) /
                            4;
                resolved[index] = static_cast<int8_t>(value);
            }
        }
        // From here on every weight lies in 0..8, which the blend below relies on.
        weight.swap(resolved);
    }

    // Colours A and B bilinearly from the four blocks around each pixel, block centres half a block in.
    const int area = blockW * blockH;
    for (uint32_t y = 0; y < height; ++y) {
        const int py = int(y) - blockH / 2;
        // Division truncates toward zero, so pixels before the first block centre need -1 set
        // explicitly. With 4-pixel blocks, coordinate 1 gives -1, hence block -1 and fraction 3:
        // one part of the block before the edge, three parts of block 0.
        const int by0 = py >= 0 ? py / blockH : -1;
        const int fy = py - by0 * blockH;
        for (uint32_t x = 0; x < width; ++x) {
            const int px = int(x) - blockW / 2;
            const int bx0 = px >= 0 ? px / blockW : -1;
            const int fx = px - bx0 * blockW;
            uint32_t m[4], c[4];
            block(bx0, by0, m[0], c[0]);
            block(bx0 + 1, by0, m[1], c[1]);
            block(bx0, by0 + 1, m[2], c[2]);
            block(bx0 + 1, by0 + 1, m[3], c[3]);
            // The four factors add up to the block area, which is divided out together with the
            // eighths of the modulation weight.
            const int f[4] = {(blockW - fx) * (blockH - fy), fx * (blockH - fy), (blockW - fx) * fy, fx * fy};
            int a[4] = {}, b[4] = {};
            for (int k = 0; k < 4; ++k) {
                const Rgba ca = BlockColor(c[k], false);
                const Rgba cb = BlockColor(c[k], true);
                for (int ch = 0; ch < 4; ++ch) {
                    a[ch] += ca.c[ch] * f[k];
                    b[ch] += cb.c[ch] * f[k];
                }
            }
            // The block counts round down, so the image can be larger than the grid. With a width
            // of 10 and 4-pixel blocks the grid is 8 wide, and columns 8 and 9 reuse the weight of
            // column 7.
            const size_t gridIndex = size_t(std::min(y, gridH - 1)) * gridW + std::min(x, gridW - 1);
            const int w = weight[gridIndex];
            uint8_t* out = destination + (size_t(y) * width + x) * 4;
            for (int ch = 0; ch < 4; ++ch)
                out[ch] = static_cast<uint8_t>((a[ch] * (8 - w) + b[ch] * w) / (8 * area));
            if (punch[gridIndex])
                out[3] = 0;
        }
    }
}

// Leaves out and the optional results untouched on failure, as they are set only after the last
// check. Each result pointer may be null.
bool ReadPvr(const std::shared_ptr<CGfxStream>& stream, uint32_t* width, uint32_t* height, uint32_t* format,
             bool* hasAlpha, std::vector<uint8_t>& out, bool decode)
{
    if (!stream)
        return false;
    PVRReadGfxStream reader(stream);
    PvrHeader h;
    if (!ReadPvrHeader(reader, h) || !PvrHeaderAccepted(h))
        return false;
    const uint32_t type = h.flags & 0xFF;
    const bool pvrtc = type == 0x18 || type == 0x19;
    // Comes before PayloadSize so that the dimensions are bounded before they are multiplied and
    // memory is allocated.
    if (!IsTextureSizeAllowed(h.width, h.height, 4)) {
        TOVIK_LOG(nullptr, LOG_ERROR, "ReadPvr", "PVR size %u x %u refused", h.width, h.height);
        return false;
    }
    const uint64_t payload = PayloadSize(h);
    const uint32_t size = stream->GetSize();
    const uint32_t position = stream->Tell();
    // A position beyond the end counts as nothing left, where the plain subtraction would wrap
    // around. As the payload may not exceed this 32-bit remainder, the narrowing casts below lose
    // nothing.
    const uint64_t left = position < size ? size - position : 0;
    if (payload > left) {
        TOVIK_LOG(nullptr, LOG_ERROR, "ReadPvr", "PVR payload of %llu bytes, %llu in the file at offset %u",
                  static_cast<unsigned long long>(payload), static_cast<unsigned long long>(left), position);
        return false;
    }
    std::vector<uint8_t> data(static_cast<size_t>(payload));
    if (payload && reader.Read(data.data(), 1, static_cast<uint32_t>(payload)) != payload)
        return false;
    uint32_t resultFormat = type - 0x10;
    if (pvrtc && decode) {
        const bool twoBit = type == 0x18;
        // The payload was sized from the header's bit count, which need not fit the type. An 8 x 8
        // image of type 0x19 claiming 1 bit a pixel brings 8 bytes where the decoder reads 32.
        if (data.size() < PvrtcDataSize(twoBit, h.width, h.height)) {
            TOVIK_LOG(nullptr, LOG_ERROR, "ReadPvr", "PVRTC payload of %zu bytes is too short for %u x %u",
                      data.size(), h.width, h.height);
            return false;
        }
        std::vector<uint8_t> pixels(size_t(h.width) * h.height * 4);
        // The 4-bit mode wraps around at the edges, the 2-bit mode clamps.
        DecodePvrtc(data.data(), twoBit, h.width, h.height, !twoBit, pixels.data());
        out.swap(pixels);
        // Decoded pixels are reported as format 2, the 4-byte entry of kBytesPerPixel; undecoded
        // PVRTC keeps 8 or 9.
        resultFormat = 2;
    } else {
        out.swap(data);
    }
    if (format)
        *format = resultFormat;
    if (width)
        *width = h.width;
    if (height)
        *height = h.height;
    if (hasAlpha)
        *hasAlpha = h.alphaMask != 0;
    return true;
}

// Checks the header only: neither the size limit nor the payload length is tested, so ReadPvr may
// still refuse a stream accepted here.
bool ReadPvrInfo(const std::shared_ptr<CGfxStream>& stream, uint32_t* width, uint32_t* height)
{
    if (!stream)
        return false;
    const uint32_t start = stream->Tell();
    uint8_t bytes[52];
    const uint32_t got = stream->Read(bytes, sizeof bytes);
    // Rewinds before any check, so the position is restored on failure too.
    stream->Seek(start);
    if (got < 4)
        return false;
    const uint32_t headerSize = Le32(bytes);
    // A short read is fine as long as the declared header is complete, since a stream with a
    // 44-byte header may hold fewer than 52 bytes.
    if ((headerSize != 52 && headerSize != 44) || got < headerSize)
        return false;
    PvrHeader h;
    ParsePvrHeader(bytes, h);
    if (headerSize == 44)
        h.tag = h.surfaceCount = 0;
    if (!PvrHeaderAccepted(h))
        return false;
    if (width)
        *width = h.width;
    if (height)
        *height = h.height;
    return true;
}

// Returns false when the file cannot be opened; otherwise the result and the outputs are those of
// ReadPvr.
bool ReadPvrFile(const std::string& fileName, uint32_t* width, uint32_t* height, uint32_t* format,
                 bool* hasAlpha, std::vector<uint8_t>& out, bool decode)
{
    std::shared_ptr<IStreamReader> file = OpenTextureFile(fileName, false);
    if (!file)
        return false;
    return ReadPvr(std::make_shared<CGfxStream>(file, false), width, height, format, hasAlpha, out, decode);
}

} // namespace Tovik
