// The engine texture container ("STEX"): header reading, the converters from DDS, PVR and PKM files,
// level reading for the loaders and the pixel conversions that turn stored levels into 32-bit pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CGfxStream;
class IStreamReader;

inline constexpr uint32_t kTextureContainerTag = 0x58455453u; // "STEX"
inline constexpr uint32_t kTextureContainerHeaderSize = 28;
inline constexpr uint32_t kTextureContainerFormatArgb = 0x42475241u; // "ARGB"

enum ETextureContainerKind : uint8_t {
    TEXTURE_CONTAINER_RAW = 1,
    TEXTURE_CONTAINER_DDS = 2,
    TEXTURE_CONTAINER_PVR = 3,
    TEXTURE_CONTAINER_PKM = 4,
};

struct STextureContainerHeader {
    uint32_t tag = 0;
    uint16_t majorVersion = 0;
    uint16_t minorVersion = 0;
    uint32_t totalSize = 0;
    uint32_t headerSize = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t flags = 0; // bit 0: levels compressed with LZ4
    uint8_t sourceKind = 0;
    uint8_t levelCount = 0;
    uint8_t reserved = 0;
    uint32_t pixelFormat = 0;
};

// One level as the loaders get it: its size and its unpacked bytes.
struct STextureContainerLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> data;
};

// Reads the header and restores the stream position; true when 28 bytes were read, the header size is at
// least 28, the total size equals the stream size and the source kind is 1..4.
bool ReadTextureContainerInfo(const std::shared_ptr<CGfxStream>& stream, uint32_t* width, uint32_t* height);

// Converters: on success out holds the whole container; on failure out is untouched.
bool ConvertDdsToContainer(const std::shared_ptr<CGfxStream>& stream, bool compress,
                           std::vector<uint8_t>& out);
bool ConvertPvrToContainer(const std::shared_ptr<CGfxStream>& stream, bool compress,
                           std::vector<uint8_t>& out);
bool ConvertPkmToContainer(const std::shared_ptr<CGfxStream>& stream, bool compress,
                           std::vector<uint8_t>& out);
// Tries DDS, PVR and PKM in that order, moving the stream back to its start before each further try and
// after the last failure.
bool ConvertTextureToContainer(const std::shared_ptr<CGfxStream>& stream, bool compress,
                               std::vector<uint8_t>& out);
bool ConvertTextureToContainer(const std::shared_ptr<IStreamReader>& stream, bool compress,
                               std::vector<uint8_t>& out);

// Bytes a level of that size unpacks to for the header's kind and format; 0 for a kind or format the
// loaders do not know.
uint64_t TextureContainerLevelSize(const STextureContainerHeader& header, uint32_t width, uint32_t height);

// Reads a whole container from its start: the header checks of ReadTextureContainerInfo, a major version
// of at most 1, a size within the texture limit, then every level, each of the size its kind implies,
// decompressed when the header says so (the block must decode to exactly the unpacked size and be used
// whole). False on any damage, with a logged error.
bool ReadTextureContainer(const std::shared_ptr<CGfxStream>& stream, STextureContainerHeader& header,
                          std::vector<STextureContainerLevel>& levels);

// Turns one level into what the device takes: the texture format code (0 ARGB, 3/5/7 DXT1/3/5) and the
// bytes (32-bit pixels in the byte order B, G, R, A, or the DXT blocks). False for the kinds and formats
// that do not load.
bool ConvertTextureContainerLevel(const STextureContainerHeader& header, const STextureContainerLevel& level,
                                  std::vector<uint8_t>& out, uint32_t& textureFormat);

// Pixel conversions; each writes width x height 32-bit pixels (bytes B, G, R, A) to destination.
// SwapRedBlue reads 4 bytes a pixel (destination may be the source), Expand4444 2 bytes (each 4-bit
// channel widened by bit replication), ExpandIntensity8 1 byte, DecodeEtc1ToArgb (width / 4) x
// (height / 4) blocks of 8 bytes as stored in PKM files, the PVRTC decoders PvrtcDataSize bytes.
void SwapRedBlue(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);
void Expand4444(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);
void ExpandIntensity8(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);
void DecodeEtc1ToArgb(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);
void DecodePvrtc2ToArgb(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);
void DecodePvrtc4ToArgb(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination);

} // namespace Tovik
