// The engine texture container: header reader, converters (one allocation of the worst-case size,
// compressed straight into it), level reader and the pixel conversions of the loaders.
#include "renderer/texture_container.h"

#include "core/string_utils.h"
#include "platform/log.h"
#include "renderer/dds_decoder.h"
#include "renderer/etc1_reader.h"
#include "renderer/image_bytes.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/pvr_reader.h"
#include "renderer/renderer_types.h"

#include <algorithm>
#include <cstring>

namespace Tovik {

namespace {

// Each level is preceded by two little-endian 32-bit numbers: the bytes stored in the container,
// then the bytes they unpack to.
constexpr uint32_t kLevelRecordSize = 8;
constexpr uint32_t kMaxContainerLevels = 16;

// Writes byte by byte, lowest first, so the container's layout does not depend on the processor's
// byte order or on the alignment of p.
void Put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Keeps only the low 16 bits, so a side passed here must be below 65536; 70000 would be stored as
// 4464.
void Put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Only decodes; judging the values is left to HeaderAccepted and ReadTextureContainer. The offsets
// mirror the writes in BuildContainer, so a layout change has to be made in both.
void ParseHeader(const uint8_t* b, STextureContainerHeader& h)
{
    h.tag = Le32(b);
    h.majorVersion = Le16(b + 4);
    h.minorVersion = Le16(b + 6);
    h.totalSize = Le32(b + 8);
    h.headerSize = Le32(b + 12);
    h.width = Le16(b + 16);
    h.height = Le16(b + 18);
    h.flags = b[20];
    h.sourceKind = b[21];
    h.levelCount = b[22];
    h.reserved = b[23];
    h.pixelFormat = Le32(b + 24);
}

// The checks shared by the quick size query and the full reader. Version, level count and texture
// size are checked by ReadTextureContainer alone.
bool HeaderAccepted(const STextureContainerHeader& h, uint32_t streamSize)
{
    return h.headerSize >= kTextureContainerHeaderSize && h.totalSize == streamSize && h.sourceKind >= 1 &&
           h.sourceKind <= 4;
}

// Builds a container of one level from the level's bytes: header, record, and the data compressed
// straight into the one output buffer or copied.
bool BuildContainer(uint32_t width, uint32_t height, bool compress, uint8_t kind, uint32_t format,
                    const std::vector<uint8_t>& level, std::vector<uint8_t>& out, const char* function)
{
    // Checked before the narrowing below, so that the 32-bit level size holds the real length.
    if (level.size() >= kLz4SizeLimit) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "level of %zu bytes is too large", level.size());
        return false;
    }
    const uint32_t levelSize = static_cast<uint32_t>(level.size());
    // The max keeps at least one byte of room whatever the bound returns, so the compressor has a
    // place to write even for an empty level.
    const size_t room = compress ? static_cast<size_t>(std::max(Lz4CompressBound(levelSize), 1)) : levelSize;
    // Sized for the worst case; the part the compressor leaves unused is cut off when the result
    // is copied to out.
    std::vector<uint8_t> buffer(kTextureContainerHeaderSize + kLevelRecordSize + room);
    uint8_t* h = buffer.data();
    Put32(h, kTextureContainerTag);
    Put16(h + 4, 1);
    Put16(h + 6, 1);
    Put32(h + 12, kTextureContainerHeaderSize);
    Put16(h + 16, width);
    Put16(h + 18, height);
    h[20] = compress ? 1 : 0;
    h[21] = kind;
    h[22] = 1;
    h[23] = 0;
    Put32(h + 24, format);
    uint8_t* record = h + kTextureContainerHeaderSize;
    uint32_t stored = levelSize;
    if (compress) {
        const int packed = Lz4Compress(level.data(), record + kLevelRecordSize, levelSize);
        // A result below 1 means failure. Returning here leaves out as the caller passed it.
        if (packed < 1) {
            TOVIK_LOG(nullptr, LOG_ERROR, function, "LZ4 compression of %u bytes failed", levelSize);
            return false;
        }
        stored = static_cast<uint32_t>(packed);
    } else if (levelSize) {
        // Skipped for an empty level, whose data() may be null, a pointer memcpy must not be
        // given.
        std::memcpy(record + kLevelRecordSize, level.data(), levelSize);
    }
    Put32(record, stored);
    Put32(record + 4, levelSize);
    // The stored size is known only after compression, so the record and the total are filled in
    // last. An uncompressed 4 x 4 ARGB level has 64 bytes, giving 28 + 8 + 64 = 100.
    const uint32_t total = kTextureContainerHeaderSize + kLevelRecordSize + stored;
    Put32(h + 8, total);
    out.assign(buffer.begin(), buffer.begin() + total);
    return true;
}

// Halves the side once per level and stops at 1: 256 at level 3 gives 32, while 5 at level 3
// shifts down to 0 and becomes 1. Shifting a 32-bit value by 32 or more is undefined, hence the
// test on level.
uint32_t LevelSide(uint32_t top, uint32_t level)
{
    const uint32_t side = level < 32 ? top >> level : 0;
    return side ? side : 1;
}

} // namespace

bool ReadTextureContainerInfo(const std::shared_ptr<CGfxStream>& stream, uint32_t* width, uint32_t* height)
{
    if (!stream)
        return false;
    const uint32_t start = stream->Tell();
    uint8_t bytes[kTextureContainerHeaderSize];
    const uint32_t got = stream->Read(bytes, sizeof bytes);
    // Done before the length check, so the position is restored after a short read too.
    stream->Seek(start);
    if (got != sizeof bytes)
        return false;
    STextureContainerHeader h;
    ParseHeader(bytes, h);
    if (!HeaderAccepted(h, stream->GetSize()))
        return false;
    // Either pointer may be null when the caller wants only one side or just the yes or no.
    if (width)
        *width = h.width;
    if (height)
        *height = h.height;
    return true;
}

bool ConvertDdsToContainer(const std::shared_ptr<CGfxStream>& stream, bool compress,
                           std::vector<uint8_t>& out)
{
    if (!stream)
        return false;
    const char* const function = "ConvertDdsToContainer";
    uint8_t raw[kDdsHeaderBytes];
    if (stream->Read(raw, sizeof raw) != sizeof raw)
        return false;
    SDdsHeader h;
    ParseDdsHeader(raw, h);
    // Fails without a log entry, since ConvertTextureToContainer also hands PVR and PKM files to
    // this function. Refusals of the header, masks or size further down are logged.
    if (h.magic != kDdsMagic)
        return false;
    if (h.size != 124 || (h.formatFlags != 4 && h.formatFlags != 0x41) || !(h.caps & 0x1000)) {
        TOVIK_LOG(nullptr, LOG_ERROR, function,
                  "DDS header (size %u, pixel flags 0x%x, %u bits) is not converted", h.size, h.formatFlags,
                  h.rgbBitCount);
        return false;
    }
    uint32_t format = 0;
    int kind = 0;
    // Flags of 4 select the format by its four-character code; 0x41 means plain 32-bit pixels,
    // accepted only with the exact masks tested below. kind stays 0 for those.
    if (h.formatFlags == 4) {
        kind = DxtKind(h.fourCC);
        if (kind == 0)
            return false;
        format = h.fourCC;
    } else {
        if (h.redMask != 0xFF0000u || h.greenMask != 0xFF00u || h.blueMask != 0xFFu ||
            h.alphaMask != 0xFF000000u) {
            TOVIK_LOG(nullptr, LOG_ERROR, function, "DDS pixel masks are not A8R8G8B8");
            return false;
        }
        format = kTextureContainerFormatArgb;
    }
    if (!IsTextureSizeAllowed(h.width, h.height, 4)) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "DDS size %u x %u refused", h.width, h.height);
        return false;
    }
    // Computed in 64 bits, because the product of two 32-bit sides and 4 may not fit in 32. A 256
    // x 256 ARGB picture needs 262144 bytes.
    const uint64_t levelSize = kind ? DxtDataSize(kind, h.width, h.height) : uint64_t(h.width) * h.height * 4;
    const uint32_t size = stream->GetSize();
    const uint32_t position = stream->Tell();
    // The position is compared first so that size - position cannot wrap. Testing the level
    // against the remaining bytes before the allocation keeps a damaged header from asking for
    // more memory than the file could fill.
    if (position > size || levelSize > size - position) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "DDS level of %llu bytes, %u in the file at offset %u",
                  static_cast<unsigned long long>(levelSize), position < size ? size - position : 0,
                  position);
        return false;
    }
    // Only the top level is taken; whatever follows it in the file stays unread.
    std::vector<uint8_t> level(static_cast<size_t>(levelSize));
    if (stream->Read(level.data(), static_cast<uint32_t>(levelSize)) != levelSize)
        return false;
    return BuildContainer(h.width, h.height, compress, TEXTURE_CONTAINER_DDS, format, level, out, function);
}

bool ConvertPvrToContainer(const std::shared_ptr<CGfxStream>& stream, bool compress,
                           std::vector<uint8_t>& out)
{
    uint32_t width = 0, height = 0, format = 0;
    bool alpha = false;
    std::vector<uint8_t> payload;
    // Formats above 9 are refused because TextureContainerLevelSize gives 0 for them, and a
    // container holding one could not be read back.
    if (!ReadPvr(stream, &width, &height, &format, &alpha, payload, false) || format > 9)
        return false;
    // The top bit of the stored format records the alpha flag, so format 2 with alpha becomes
    // 0x80000002. Readers must mask that bit off before using the number as an index.
    return BuildContainer(width, height, compress, TEXTURE_CONTAINER_PVR, format | (alpha ? 0x80000000u : 0),
                          payload, out, "ConvertPvrToContainer");
}

bool ConvertPkmToContainer(const std::shared_ptr<CGfxStream>& stream, bool compress,
                           std::vector<uint8_t>& out)
{
    uint32_t width = 0, height = 0, format = 0;
    bool alpha = false;
    std::vector<uint8_t> payload;
    if (!ReadPkm(stream, &width, &height, &format, &alpha, payload, false) || format > 1)
        return false;
    return BuildContainer(width, height, compress, TEXTURE_CONTAINER_PKM, 1, payload, out,
                          "ConvertPkmToContainer");
}

bool ConvertTextureToContainer(const std::shared_ptr<CGfxStream>& stream, bool compress,
                               std::vector<uint8_t>& out)
{
    if (!stream)
        return false;
    // A converter that refuses the stream may already have read part of it, so each try has to
    // begin from this remembered position. After a success the stream is left where the converter
    // stopped.
    const uint32_t start = stream->Tell();
    if (ConvertDdsToContainer(stream, compress, out))
        return true;
    stream->Seek(start);
    if (ConvertPvrToContainer(stream, compress, out))
        return true;
    stream->Seek(start);
    if (ConvertPkmToContainer(stream, compress, out))
        return true;
    stream->Seek(start);
    return false;
}

bool ConvertTextureToContainer(const std::shared_ptr<IStreamReader>& stream, bool compress,
                               std::vector<uint8_t>& out)
{
    if (!stream)
        return false;
    // The wrapper is a CGfxStream pointer, so this calls the overload above and does not recurse.
    // It lives only for the duration of the conversion.
    return ConvertTextureToContainer(std::make_shared<CGfxStream>(stream, false), compress, out);
}

// The reader compares each level record with this result, and ConvertTextureContainerLevel relies
// on it to bound what the pixel loops read. A new format therefore needs its size here first.
uint64_t TextureContainerLevelSize(const STextureContainerHeader& header, uint32_t width, uint32_t height)
{
    const uint64_t pixels = uint64_t(width) * height;
    switch (header.sourceKind) {
    case TEXTURE_CONTAINER_RAW:
        return pixels * 4;
    case TEXTURE_CONTAINER_DDS:
        if (header.pixelFormat == kTextureContainerFormatArgb)
            return pixels * 4;
        return DxtDataSize(DxtKind(header.pixelFormat), width, height);
    case TEXTURE_CONTAINER_PVR: {
        // Whole bytes per pixel for formats 0 to 7; a 10 x 10 level of format 5 takes 300 bytes.
        static const uint32_t kBytes[8] = {2, 2, 4, 2, 2, 3, 1, 2};
        const uint32_t index = header.pixelFormat & 0x7FFFFFFFu;
        if (index < 8)
            return pixels * kBytes[index];
        // Formats 8 and 9 take 2 and 4 bits a pixel with a minimum area. A 4 x 4 level counts as
        // 16 x 8 in format 8 and as 8 x 8 in format 9, 32 bytes either way; adding 7 rounds up to
        // whole bytes.
        if (index == 8)
            return (uint64_t(std::max<uint32_t>(width, 16)) * std::max<uint32_t>(height, 8) * 2 + 7) / 8;
        if (index == 9)
            return (uint64_t(std::max<uint32_t>(width, 8)) * std::max<uint32_t>(height, 8) * 4 + 7) / 8;
        return 0;
    }
    case TEXTURE_CONTAINER_PKM:
        // Counts whole 4 x 4 blocks only: 64 x 32 gives 16 * 8 * 8 = 1024 bytes. A side below 4
        // gives 0, which ReadTextureContainer refuses.
        if (header.pixelFormat == 1)
            return uint64_t(width / 4) * (height / 4) * 8;
        if (header.pixelFormat == 0)
            return pixels * 4;
        return 0;
    default:
        return 0;
    }
}

bool ReadTextureContainer(const std::shared_ptr<CGfxStream>& stream, STextureContainerHeader& header,
                          std::vector<STextureContainerLevel>& levels)
{
    const char* const function = "ReadTextureContainer";
    if (!stream)
        return false;
    const uint32_t start = stream->Tell();
    uint8_t bytes[kTextureContainerHeaderSize];
    if (stream->Read(bytes, sizeof bytes) != sizeof bytes)
        return false;
    STextureContainerHeader h;
    ParseHeader(bytes, h);
    const uint32_t size = stream->GetSize();
    // The container has to begin at offset 0, because its total size is compared with that of the
    // whole stream.
    if (start != 0 || !HeaderAccepted(h, size) || h.majorVersion > 1) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "not a texture container of a known version");
        return false;
    }
    if (!IsTextureSizeAllowed(h.width, h.height, 4) || h.levelCount == 0 ||
        h.levelCount > kMaxContainerLevels) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "size %u x %u with %u levels refused", h.width, h.height,
                  h.levelCount);
        return false;
    }
    const bool compressed = h.flags & 1;
    // Levels are collected here and handed over only at the end, so a failure at any level leaves
    // the caller's header and levels unchanged.
    std::vector<STextureContainerLevel> result(h.levelCount);
    std::vector<uint8_t> packed;
    for (uint32_t i = 0; i < h.levelCount; ++i) {
        STextureContainerLevel& level = result[i];
        level.width = LevelSide(h.width, i);
        level.height = LevelSide(h.height, i);
        uint8_t record[kLevelRecordSize];
        const uint32_t offset = stream->Tell();
        if (stream->Read(record, sizeof record) != sizeof record) {
            TOVIK_LOG(nullptr, LOG_ERROR, function, "level record %u cut short at offset %u", i, offset);
            return false;
        }
        const uint32_t stored = Le32(record);
        const uint32_t unpacked = Le32(record + 4);
        const uint64_t expected = TextureContainerLevelSize(h, level.width, level.height);
        const uint32_t left = size - stream->Tell();
        // Both sizes are bounded before any buffer is resized: unpacked by what the format
        // implies, stored by the bytes left. Without compression the two must be equal. An 8 x 8
        // ARGB level must declare 256 unpacked bytes.
        if (expected == 0 || unpacked != expected || stored > left || (!compressed && stored != unpacked) ||
            unpacked >= kLz4SizeLimit) {
            TOVIK_LOG(nullptr, LOG_ERROR, function,
                      "level %u at offset %u: stored %u, unpacked %u, %llu expected, %u bytes left", i,
                      offset, stored, unpacked, static_cast<unsigned long long>(expected), left);
            return false;
        }
        level.data.resize(unpacked);
        if (compressed) {
            // The buffer is shared by all levels, which saves an allocation when a later level is
            // smaller.
            packed.resize(stored);
            // The decompressor's result is compared with the packed size, not the unpacked one, so
            // a block that ends before its stored bytes do is refused.
            if (stream->Read(packed.data(), stored) != stored ||
                Lz4Decompress(packed.data(), stored, level.data.data(), unpacked) !=
                    static_cast<int>(stored)) {
                TOVIK_LOG(nullptr, LOG_ERROR, function, "level %u at offset %u does not decompress", i,
                          offset);
                return false;
            }
        } else if (stream->Read(level.data.data(), stored) != stored) {
            return false;
        }
    }
    header = h;
    levels.swap(result);
    return true;
}

bool ConvertTextureContainerLevel(const STextureContainerHeader& header, const STextureContainerLevel& level,
                                  std::vector<uint8_t>& out, uint32_t& textureFormat)
{
    const uint32_t w = level.width;
    const uint32_t h = level.height;
    // The conversions below get no source length, so this test is what keeps them inside the data.
    // The empty test is needed too: an unknown kind has size 0, which an empty level would match.
    if (level.data.size() != TextureContainerLevelSize(header, w, h) || level.data.empty())
        return false;
    const size_t pixelBytes = size_t(w) * h * 4;
    switch (header.sourceKind) {
    case TEXTURE_CONTAINER_RAW:
        out = level.data;
        textureFormat = TEXTURE_FORMAT_ARGB8888;
        return true;
    case TEXTURE_CONTAINER_DDS:
        switch (header.pixelFormat) {
        case kFourCcDxt1:
            textureFormat = TEXTURE_FORMAT_DXT1;
            break;
        case kFourCcDxt3:
            textureFormat = TEXTURE_FORMAT_DXT3;
            break;
        case kFourCcDxt5:
            textureFormat = TEXTURE_FORMAT_DXT5;
            break;
        case kTextureContainerFormatArgb:
            textureFormat = TEXTURE_FORMAT_ARGB8888;
            break;
        default:
            return false;
        }
        out = level.data;
        return true;
    case TEXTURE_CONTAINER_PVR: {
        // The alpha flag in the top bit plays no part in choosing the converter. Formats 1, 3, 4,
        // 5 and 7 have a known size, so their containers can be read, but their levels are refused
        // here.
        const uint32_t index = header.pixelFormat & 0x7FFFFFFFu;
        void (*convert)(uint32_t, uint32_t, const uint8_t*, uint8_t*) = nullptr;
        switch (index) {
        case 0:
            convert = Expand4444;
            break;
        case 2:
            convert = SwapRedBlue;
            break;
        case 6:
            convert = ExpandIntensity8;
            break;
        case 8:
            convert = DecodePvrtc2ToArgb;
            break;
        case 9:
            convert = DecodePvrtc4ToArgb;
            break;
        default:
            return false;
        }
        // The PVRTC decoders read PvrtcDataSize bytes, so the level must hold at least that many
        // besides matching the container's own size rule.
        if ((index == 8 || index == 9) && level.data.size() < PvrtcDataSize(index == 8, w, h))
            return false;
        // This overwrites out before the source is read, so out must not be the level's own data
        // vector.
        out.assign(pixelBytes, 0);
        convert(w, h, level.data.data(), out.data());
        textureFormat = TEXTURE_FORMAT_ARGB8888;
        return true;
    }
    case TEXTURE_CONTAINER_PKM:
        out.assign(pixelBytes, 0);
        // Formats other than 0 and 1 have size 0 and were turned away by the test at the top, so
        // the else branch handles format 1 alone.
        if (header.pixelFormat == 0)
            SwapRedBlue(w, h, level.data.data(), out.data());
        else
            DecodeEtc1ToArgb(w, h, level.data.data(), out.data());
        textureFormat = TEXTURE_FORMAT_ARGB8888;
        return true;
    default:
        return false;
    }
}

// Alpha and green stay in place while the two outer colour bytes trade places: 0x80112233 becomes
// 0x80332211. Each pixel is read whole before it is written at the same offset, which is why
// converting in place works.
void SwapRedBlue(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination)
{
    const size_t count = size_t(width) * height;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = Le32(source + 4 * i);
        Put32(destination + 4 * i, (p & 0xFF00FF00u) | ((p >> 16) & 0xFF) | ((p & 0xFF) << 16));
    }
}

void Expand4444(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination)
{
    const size_t count = size_t(width) * height;
    for (size_t i = 0; i < count; ++i) {
        // The pixel 0xF84C yields the bytes 0x88, 0x44, 0xCC, 0xFF. The shifts leave higher bits
        // in the argument, so this relies on WidenChannel using only the low four.
        const unsigned v = source[2 * i] | (source[2 * i + 1] << 8);
        uint8_t* out = destination + 4 * i;
        out[0] = WidenChannel(v >> 8, 4);
        out[1] = WidenChannel(v >> 4, 4);
        out[2] = WidenChannel(v, 4);
        out[3] = WidenChannel(v >> 12, 4);
    }
}

// The source byte becomes the alpha of a white pixel: 0x40 gives 0x40FFFFFF, stored as FF FF FF
// 40.
void ExpandIntensity8(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination)
{
    const size_t count = size_t(width) * height;
    for (size_t i = 0; i < count; ++i)
        Put32(destination + 4 * i, (uint32_t(source[i]) << 24) | 0xFFFFFFu);
}

void DecodeEtc1ToArgb(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination)
{
    // Two 32-bit words for each 8-byte block; an 8 x 8 picture has four blocks, so 8 words.
    const size_t words = size_t(width / 4) * (height / 4) * 2;
    std::vector<uint32_t> native(words);
    for (size_t i = 0; i < words; ++i) {
        const uint8_t* p = source + 4 * i;
        // PKM data keeps the highest byte first, while DecodeEtc1 is given words in the
        // processor's order: bytes 12 34 56 78 become 0x12345678.
        native[i] = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
    DecodeEtc1(native.data(), destination, width, height);
    // The decoder's pixels have red and blue the other way round from the B, G, R, A order
    // promised to callers, so they are swapped in place. The PVRTC decoders below end with the
    // same step.
    SwapRedBlue(width, height, destination, destination);
}

void DecodePvrtc2ToArgb(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination)
{
    DecodePvrtc(source, true, width, height, false, destination);
    SwapRedBlue(width, height, destination, destination);
}

void DecodePvrtc4ToArgb(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination)
{
    DecodePvrtc(source, false, width, height, true, destination);
    SwapRedBlue(width, height, destination, destination);
}

} // namespace Tovik
