// DXT1, DXT3 and DXT5 block decoding into A, R, G, B pixels, and the fixed fields of the DDS header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Tovik {

// The 128-byte start of a DDS file (magic and header), little-endian fields.
struct SDdsHeader {
    uint32_t magic = 0;
    uint32_t size = 0;
    uint32_t flags = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t pitchOrLinearSize = 0;
    uint32_t depth = 0;
    uint32_t mipMapCount = 0;
    uint32_t formatSize = 0;
    uint32_t formatFlags = 0;
    uint32_t fourCC = 0;
    uint32_t rgbBitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    uint32_t caps = 0;
    uint32_t caps2 = 0;
};

inline constexpr uint32_t kDdsMagic = 0x20534444u;   // "DDS "
inline constexpr uint32_t kFourCcDxt1 = 0x31545844u; // "DXT1"
inline constexpr uint32_t kFourCcDxt3 = 0x33545844u; // "DXT3"
inline constexpr uint32_t kFourCcDxt5 = 0x35545844u; // "DXT5"
inline constexpr size_t kDdsHeaderBytes = 128;

// Fills the header from 128 bytes.
void ParseDdsHeader(const uint8_t* bytes, SDdsHeader& header);

// The kind of DXT compression a four-character code names: 1, 3 or 5, or 0 for any other code.
int DxtKind(uint32_t fourCC);

// Decodes ((width + 3) / 4) x ((height + 3) / 4) blocks of the given kind (8 bytes a block for DXT1,
// 16 for DXT3 and DXT5), left to right, then top to bottom, into width x height pixels of 4 bytes
// (A, R, G, B); blocks that reach past the right or bottom edge are cut there. source must hold
// DxtDataSize(kind, width, height) bytes.
void DecodeDxt(int kind, const uint8_t* source, uint32_t width, uint32_t height, uint8_t* argb);

// Bytes of the top level of a DXT image; 0 for an unknown kind.
size_t DxtDataSize(int kind, uint32_t width, uint32_t height);

} // namespace Tovik
