// The null backend's texture: sizes from file headers (PVR, PKM, DDS) or from the image library's size
// query, never decoded pixels.
#include "renderer/Source/LowLevel/Null/null_texture.h"

#include "core/stream.h"
#include "platform/log.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"
#include "renderer/etc1_reader.h"
#include "renderer/image_data.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/pvr_reader.h"
#include "renderer/texture_files.h"

#include <stb/stb_image.h>

#include <cstring>
#include <vector>

namespace Tovik {

namespace {

// Past this many levels a DDS chain only adds 1 x 1 levels; a larger count marks a damaged header.
constexpr uint32_t kMaxMipLevels = 32;
// The largest picture file the size query reads into memory (256 MiB).
constexpr uint32_t kMaxPictureFileBytes = 0x10000000u;

// Builds the value byte by byte, so the result does not depend on the host's byte order and the
// pointer needs no alignment. The bytes 7C 00 00 00 give 124. The caller must guarantee four
// readable bytes.
uint32_t ReadLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void AccountWithCurrent(ITexture* texture, bool remove)
{
    // Without a current renderer there is no tally to change, so a texture that outlives its
    // renderer can still be released.
    if (cRendererCommon* renderer = cRendererCommon::GetCurrentRenderer())
        renderer->AccountTexture(texture, remove);
}

// Both limits are inclusive. Zero passes, so Load, Create and CreateEmpty test for a side of at
// least 1 themselves.
bool IsSizeAllowed(uint32_t width, uint32_t height)
{
    uint32_t limit = GetCurrentMaxTextureSize();
    return width <= limit && height <= limit;
}

// The PVR and PKM file readers share this form.
using PayloadFileReader = bool (*)(const std::string&, uint32_t*, uint32_t*, uint32_t*, bool*,
                                   std::vector<uint8_t>&, bool);

// Reads a PVR or PKM file without decoding it and gives its size and payload size; false for a refused
// file or a size beyond the limits.
bool MeasurePayload(PayloadFileReader read, const std::string& name, uint32_t* width, uint32_t* height,
                    uint32_t* dataSize)
{
    uint32_t format = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> payload;
    if (!read(name, width, height, &format, &hasAlpha, payload, false))
        return false;
    // The payload size has to fit the 32-bit data size that textures keep. The data size is
    // written only on success, whereas width and height may already be set when the file is
    // refused.
    if (!IsSizeAllowed(*width, *height) || payload.size() > 0xFFFFFFFFull)
        return false;
    *dataSize = static_cast<uint32_t>(payload.size());
    return true;
}

} // namespace

// Removes the texture from the tally if it is still counted. Release clears m_loaded, so a texture
// released earlier is not removed twice.
cNullTexture::~cNullTexture()
{
    if (m_loaded)
        AccountWithCurrent(this, true);
    m_loaded = 0;
    m_dataSize = 0;
}

void cNullTexture::Release()
{
    // The removal comes before the fields are cleared, so the renderer is handed the texture with
    // its counted data size still in place. A second call finds m_loaded at 0 and skips it.
    if (m_loaded)
        AccountWithCurrent(this, true);
    m_loaded = 0;
    m_dataSize = 0;
}

void cNullTexture::MarkLoaded(uint32_t width, uint32_t height, uint32_t dataSize, uint32_t format)
{
    // The sides are narrowed to 16 bits, so they must be bounded before this call. The callers
    // here do that through IsSizeAllowed.
    m_width = static_cast<uint16_t>(width);
    m_height = static_cast<uint16_t>(height);
    m_dataSize = dataSize;
    m_format = format;
    m_managed = 1;
    m_loaded = 1;
    // Comes last so that the renderer sees the finished size, format and flags when it counts the
    // texture.
    AccountWithCurrent(this, false);
}

bool cNullTexture::Load(const std::string& name)
{
    if (!IsNullRendererCurrent())
        return false;
    // MarkLoaded adds to the tally without taking out an earlier count, so the old contents must
    // be released before a reader can succeed.
    Release();
    // The first reader that accepts the file wins. A reader that refuses changes no field of the
    // texture, so the next one starts from the same state. The PVR and PKM readers refuse a
    // request for mip levels, hence the false.
    if (TryLoadPVR(name, false) || TryLoadPKM(name, false) || TryLoadDXT(name, false))
        return true;

    std::shared_ptr<IStreamReader> stream = OpenTextureFile(name, true);
    if (!stream)
        return false;
    uint32_t size = stream->GetSize();
    // The upper bound is checked before the buffer is allocated, and it also keeps the later cast
    // of the size to int in range.
    if (size == 0 || size > kMaxPictureFileBytes) {
        TOVIK_LOG(this, LOG_ERROR, "cNullTexture::Load", "'%s': picture file of %u bytes refused",
                  name.c_str(), size);
        return false;
    }
    std::vector<uint8_t> bytes(size);
    stream->Seek(0);
    if (stream->Read(bytes.data(), size) != size) {
        TOVIK_LOG(this, LOG_ERROR, "cNullTexture::Load", "'%s': file cut short", name.c_str());
        return false;
    }
    int width = 0;
    int height = 0;
    int components = 0;
    // The check has to pass before the image library sees the bytes. The library's info call then
    // gives the dimensions without decoding the picture.
    if (!IsSafeForStbImage(bytes.data(), bytes.size()) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(size), &width, &height, &components))
        return false;
    if (width < 1 || height < 1 ||
        !IsSizeAllowed(static_cast<uint32_t>(width), static_cast<uint32_t>(height))) {
        TOVIK_LOG(this, LOG_ERROR, "cNullTexture::Load", "'%s': picture size %d x %d refused", name.c_str(),
                  width, height);
        return false;
    }
    // The charge is four bytes a pixel whatever the file's component count: 640 x 480 counts as
    // 1,228,800 bytes.
    MarkLoaded(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
               static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4, TEXTURE_FORMAT_ARGB8888);
    return true;
}

bool cNullTexture::Create(int width, int height, const void* pixels, uint32_t format)
{
    if (!IsNullRendererCurrent())
        return false;
    // The pixels are tested for null but never read; only the sizes and the format are kept.
    // Release runs after the tests, so a refused call leaves the earlier contents alone. A texture
    // made here is not marked loaded and so is not counted.
    if (width < 1 || height < 1 || !pixels)
        return false;
    if (!IsSizeAllowed(static_cast<uint32_t>(width), static_cast<uint32_t>(height)))
        return false;
    Release();
    m_width = static_cast<uint16_t>(width);
    m_height = static_cast<uint16_t>(height);
    m_format = format;
    return true;
}

bool cNullTexture::CreateEmpty(int width, int height)
{
    if (!IsNullRendererCurrent())
        return false;
    if (width < 1 || height < 1 ||
        !IsSizeAllowed(static_cast<uint32_t>(width), static_cast<uint32_t>(height)))
        return false;
    Release();
    m_width = static_cast<uint16_t>(width);
    m_height = static_cast<uint16_t>(height);
    m_managed = 0;
    // Records four bytes a pixel, so 64 x 32 gives 8192, but m_loaded stays 0 after Release and
    // the texture is not added to the tally.
    m_dataSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
    m_format = TEXTURE_FORMAT_ARGB8888;
    return true;
}

// Takes the size from the DDS header and works out the data size from the block layout, so the
// compressed data itself is never read. Fields are set only after the last possible refusal.
bool cNullTexture::TryLoadDXT(const std::string& name, bool withMipLevels)
{
    if (!IsNullRendererCurrent())
        return false;
    std::shared_ptr<IStreamReader> stream = OpenTextureFile(name, false);
    if (!stream)
        return false;
    uint8_t header[128];
    // The 128 bytes are the four magic bytes and the 124-byte DDS header, whose own size field
    // must read 124. A mismatch is refused without a log line, since Load also offers this reader
    // files of other kinds.
    if (stream->Read(header, sizeof(header)) != sizeof(header))
        return false;
    if (ReadLe32(header) != 0x20534444u || ReadLe32(header + 4) != 124 || ReadLe32(header + 80) != 4 ||
        (ReadLe32(header + 108) & 0x1000) == 0)
        return false;
    uint32_t blockSize = 0;
    // DXT1 packs a 4 x 4 pixel block into 8 bytes, DXT3 and DXT5 into 16. Other codes are refused,
    // as the size could not be worked out.
    if (std::memcmp(header + 84, "DXT1", 4) == 0)
        blockSize = 8;
    else if (std::memcmp(header + 84, "DXT3", 4) == 0 || std::memcmp(header + 84, "DXT5", 4) == 0)
        blockSize = 16;
    else
        return false;

    uint32_t width = ReadLe32(header + 16);
    uint32_t height = ReadLe32(header + 12);
    if (!IsSizeAllowed(width, height)) {
        TOVIK_LOG(this, LOG_ERROR, "cNullTexture::TryLoadDXT", "'%s': size %u x %u refused", name.c_str(),
                  width, height);
        return false;
    }
    uint32_t flags = ReadLe32(header + 8);
    uint32_t pitchOrLinear = ReadLe32(header + 20);
    // Both sides are at most the texture size limit, so these products stay well inside 64 bits.
    uint64_t topLevel = static_cast<uint64_t>((height + 3) / 4) * ((width + 3) / 4) * blockSize;
    // The header may state a pitch, which is multiplied by the height, or the whole size of the
    // top level. A 256 x 128 DXT1 picture has 64 x 32 blocks, so the stated size must come to
    // 16,384. A total of zero brings a warning and the computed size is used; another mismatch
    // refuses the file.
    uint64_t declared = 0;
    if (flags & 0x8)
        declared = static_cast<uint64_t>(height) * pitchOrLinear;
    else if (flags & 0x80000)
        declared = pitchOrLinear;
    if (declared == 0) {
        TOVIK_LOG(this, LOG_WARNING, "cNullTexture::TryLoadDXT",
                  "There is no data size specified in '%s' dds file", name.c_str());
    } else if (declared != topLevel) {
        return false;
    }

    uint64_t dataSize = topLevel;
    uint32_t levels = 1;
    // The stored count matters only when the caller wants mip levels and the header flags it as
    // present. A stored 0 still means the top level exists.
    if (withMipLevels && (flags & 0x20000)) {
        levels = ReadLe32(header + 28);
        if (levels == 0)
            levels = 1;
        if (levels > kMaxMipLevels)
            levels = kMaxMipLevels;
    }
    uint32_t w = width;
    uint32_t h = height;
    // Each level halves both sides, stopping at 1, and fills at least one block. An 8 x 4 DXT1
    // picture with three levels takes 16 + 8 + 8 = 32 bytes.
    for (uint32_t level = 1; level < levels; ++level) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        dataSize += static_cast<uint64_t>((h + 3) / 4) * ((w + 3) / 4) * blockSize;
    }
    // The sum is kept in 64 bits so that this test can see a total too large for the 32-bit field.
    if (dataSize > 0xFFFFFFFFull)
        return false;
    m_levelCount = static_cast<uint16_t>(levels);
    MarkLoaded(width, height, static_cast<uint32_t>(dataSize), m_format);
    return true;
}

bool cNullTexture::TryLoadPVR(const std::string& name, bool withMipLevels)
{
    uint32_t width = 0, height = 0, dataSize = 0;
    // The renderer test stands before MeasurePayload, so no file is read when another backend is
    // current. A request for mip levels is refused here too.
    if (withMipLevels || !IsNullRendererCurrent() ||
        !MeasurePayload(ReadPvrFile, name, &width, &height, &dataSize))
        return false;
    // Only the payload's size is kept; the bytes go at once.
    MarkLoaded(width, height, dataSize, TEXTURE_FORMAT_ARGB8888);
    return true;
}

bool cNullTexture::TryLoadPKM(const std::string& name, bool withMipLevels)
{
    uint32_t width = 0, height = 0, dataSize = 0;
    // Follows the same steps as TryLoadPVR, differing only in the reader passed on.
    if (withMipLevels || !IsNullRendererCurrent() ||
        !MeasurePayload(ReadPkmFile, name, &width, &height, &dataSize))
        return false;
    MarkLoaded(width, height, dataSize, TEXTURE_FORMAT_ARGB8888);
    return true;
}

} // namespace Tovik
