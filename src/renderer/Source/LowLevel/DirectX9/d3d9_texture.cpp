// The Direct3D 9 backend's texture: creation from pixels, render-target textures, locking, and the file
// readers (engine texture container, DDS, PVR, PKM, then the image library).
#include "renderer/Source/LowLevel/DirectX9/d3d9_texture.h"

#include "core/stream.h"
#include "platform/log.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_base_renderer.h"
#include "renderer/etc1_reader.h"
#include "renderer/image_data.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/picture_prefetch.h"
#include "renderer/pvr_reader.h"
#include "renderer/texture_container.h"
#include "renderer/texture_files.h"

#include <stb/stb_image.h>

#include <bit>
#include <cstring>
#include <vector>

namespace Tovik {

using namespace D3D9;

namespace {

// Zero is rejected first, because v & (v - 1) is also 0 for it. For 64 the test is 64 & 63 = 0,
// for 96 it is 96 & 95 = 64, so only the first passes.
bool IsPowerOfTwo(uint32_t v)
{
    return v && (v & (v - 1)) == 0;
}

// Rounds up and keeps exact powers: 100 gives 128, 64 stays 64, and 0 gives 1. The callers pass
// sides that are 16-bit or already held to the device's texture limit.
uint32_t NextPowerOfTwo(uint32_t v)
{
    uint32_t p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Builds the value byte by byte, so neither the alignment of p nor the byte order of the machine
// matters. The bytes 44 44 53 20 (hex) give 0x20534444.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A null name is looked up as an empty one. An empty pointer comes back both when no reader is
// found and when the stream does not open, so callers have one failure to test.
std::shared_ptr<CGfxStream> OpenStream(const char* name, bool readAll)
{
    std::shared_ptr<IStreamReader> reader = OpenTextureFile(name ? name : "", readAll);
    if (!reader)
        return {};
    auto stream = std::make_shared<CGfxStream>(reader, readAll);
    if (!stream->IsOpen())
        return {};
    return stream;
}

// The DDS header rules this backend loads by.
bool DdsHeaderValid(const uint8_t* h, bool fourCcOnly)
{
    // The magic, the header size of 124 and the texture capability bit must all hold. The caller
    // must supply the full 128 bytes, since the checks read up to offset 107 here and the masks
    // below up to 107 as well.
    if (ReadU32(h) != 0x20534444u || ReadU32(h + 4) != 124 || !(ReadU32(h + 108) & 0x1000))
        return false;
    // Pixel format flags of exactly 4 mean a four-character code names the compression. Which
    // codes are accepted is decided later by TryLoadDXT, so a header can pass here and still be
    // refused there.
    uint32_t pf = ReadU32(h + 80);
    if (pf == 4)
        return true;
    if (fourCcOnly || pf != 0x41)
        return false;
    // These masks describe the byte order of A8R8G8B8, which lets TryLoadDXT read uncompressed
    // rows straight into the locked texture without swapping channels.
    return ReadU32(h + 92) == 0x00FF0000u && ReadU32(h + 96) == 0x0000FF00u &&
           ReadU32(h + 100) == 0x000000FFu && ReadU32(h + 104) == 0xFF000000u;
}

// The PVR and PKM stream readers share this form.
using DecodingReader = bool (*)(const std::shared_ptr<CGfxStream>&, uint32_t*, uint32_t*, uint32_t*, bool*,
                                std::vector<uint8_t>&, bool);

// Decodes a PVR or PKM file to pixels while a device is there to take them.
bool DecodeFile(DecodingReader read, const char* fileName, uint32_t* width, uint32_t* height,
                uint32_t* format, std::vector<uint8_t>& pixels)
{
    // The device is tested before the file is opened, so nothing is decoded that could not be
    // uploaded. CreateFromDecoded uses the renderer without a null test of its own and depends on
    // this check.
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !r->GetDevice())
        return false;
    std::shared_ptr<CGfxStream> stream = OpenStream(fileName, false);
    if (!stream)
        return false;
    // The reader has to be given somewhere to report alpha, but the value is dropped: textures
    // made this way keep m_opaque at 0.
    bool alpha = false;
    return read(stream, width, height, format, &alpha, pixels, true);
}

} // namespace

bool DecodeWithImageLibrary(const uint8_t* data, uint32_t size, uint32_t maxTextureSize,
                            SDecodedPicture& picture)
{
    int w = 0, h = 0, components = 0;
    // The library takes the size as an int, hence the 0x7FFFFFFF limit before the casts. The
    // dimensions are read from the header first, so a picture over the texture limit is refused
    // before its pixels are decoded.
    if (!data || size == 0 || size > 0x7FFFFFFF || !IsSafeForStbImage(data, size) ||
        !stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &components) || w <= 0 || h <= 0 ||
        uint32_t(w) > maxTextureSize || uint32_t(h) > maxTextureSize)
        return false;
    // The last argument forces four bytes per pixel whatever the file holds; components only
    // receives the file's own count. The copy below relies on this fixed layout.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &components, 4);
    if (!pixels)
        return false;
    // The product is formed in size_t so that large pictures do not overflow 32 bits.
    const size_t count = size_t(w) * size_t(h);
    picture.width = uint32_t(w);
    picture.height = uint32_t(h);
    picture.pixels.resize(count * 4);
    // Red and blue change places on the way: the texture's words are A8R8G8B8. A pixel is swapped as one
    // word, a loop the compiler turns into vector code.
    uint8_t* out = picture.pixels.data();
    if constexpr (std::endian::native == std::endian::little) {
        for (size_t i = 0; i < count; ++i) {
            // Bytes R=11 G=22 B=33 A=44 (hex) load as 0x44332211. The mask keeps 0x44002200, the
            // shifts move 33 to the bottom and 11 to bits 16 to 23, and 0x44112233 is stored as 33
            // 22 11 44.
            uint32_t v;
            std::memcpy(&v, pixels + i * 4, 4);
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy(out + i * 4, &v, 4);
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            out[i * 4] = pixels[i * 4 + 2];
            out[i * 4 + 1] = pixels[i * 4 + 1];
            out[i * 4 + 2] = pixels[i * 4];
            out[i * 4 + 3] = pixels[i * 4 + 3];
        }
    }
    // The decoded buffer belongs to the image library and must go back through its own free
    // function; the picture keeps only the swapped copy.
    stbi_image_free(pixels);
    return true;
}

// Needs no renderer or device: the size limit comes in as a parameter and the result is plain
// memory. Load later collects such a picture through TakePrefetchedPicture and uploads it with
// CreateFromPicture.
bool DecodePngAhead(const std::string& fileName, uint32_t maxTextureSize, SDecodedPicture& picture)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::shared_ptr<CGfxStream> stream = OpenStream(fileName.c_str(), true);
    // The length is tested before the comparison, so a file shorter than the eight signature bytes
    // is turned down without reading past its data.
    if (!stream || !stream->GetData() || stream->GetDataSize() < sizeof(kSignature) ||
        std::memcmp(stream->GetData(), kSignature, sizeof(kSignature)) != 0)
        return false;
    // The PVR and PKM readers come before the image library and recognise their headers at other
    // offsets; a file either of them takes is left to the ordinary load.
    uint32_t width = 0, height = 0;
    if (ReadPvrInfo(stream, &width, &height))
        return false;
    // The PVR check may have moved the read position, so the PKM check has to start again from the
    // beginning.
    stream->Seek(0);
    if (ReadPkmInfo(stream, &width, &height))
        return false;
    return DecodeWithImageLibrary(stream->GetData(), stream->GetDataSize(), maxTextureSize, picture);
}

namespace {

// True when every one of the width x height A8R8G8B8 pixels (rows stride bytes apart) has alpha 255.
bool AllOpaque(const uint8_t* pixels, size_t width, size_t height, size_t stride)
{
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + y * stride;
        uint32_t all = 0xFFFFFFFFu;
        for (size_t x = 0; x < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, row + x * 4, 4);
            all &= pixel;
        }
        if ((all >> 24) != 0xFFu)
            return false;
    }
    return true;
}

} // namespace

// A virtual call from a destructor runs this class's own Release, so the Direct3D object is freed
// here even if a derived class overrides it.
cD3D9Texture::~cD3D9Texture()
{
    Release();
}

// Returns the object to its unloaded state and may be called repeatedly. The width, height, level
// count and pitch keep their old values, so they mean nothing until the next successful creation.
void cD3D9Texture::Release()
{
    if (m_texture) {
        if (cD3D9BaseRenderer* r = GetCurrentD3D9Renderer()) {
            // Only a texture that was counted in is counted out. Creation paths that fail halfway
            // call Release with m_loaded still 0 and so leave the renderer's totals alone. This
            // must run before the size, format and flags are reset below.
            if (m_loaded)
                r->AccountTexture(this, true);
            // The renderer drops its binding while the Direct3D object still exists. With no
            // current renderer both steps are skipped, but the object is still released.
            r->UnbindTexture(this);
        }
        m_texture->Release();
        m_texture = nullptr;
    }
    m_locked = 0;
    m_opaque = 0;
    m_dataSize = 0;
    m_format = TEXTURE_FORMAT_ARGB8888;
    m_managed = 1;
    m_loaded = 0;
}

bool cD3D9Texture::Create(uint16_t width, uint16_t height, const void* pixels)
{
    return Create(width, height, pixels, TEXTURE_FORMAT_ARGB8888);
}

bool cD3D9Texture::Create(uint16_t width, uint16_t height, const void* pixels, uint32_t format)
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    // Arguments are checked before Release, so a refused call leaves the present texture intact.
    // Once Release has run, a failure leaves the object empty.
    if (!r || !r->GetDevice() || width < 1 || height < 1 ||
        (format != TEXTURE_FORMAT_ARGB8888 && format != TEXTURE_FORMAT_A8))
        return false;
    Release();
    uint32_t w = width, h = height;
    // Without support for other sizes the texture is enlarged and the picture fills its top-left
    // corner: 100 x 60 becomes 128 x 64, and those are the sizes stored afterwards.
    if (!r->HasNpotSupport()) {
        w = NextPowerOfTwo(w);
        h = NextPowerOfTwo(h);
    }
    const uint32_t bpp = format == TEXTURE_FORMAT_A8 ? 1 : 4;
    if (r->GetDevice()->CreateTexture(w, h, 1, 0, format == TEXTURE_FORMAT_A8 ? FMT_A8 : FMT_A8R8G8B8,
                                      POOL_MANAGED, &m_texture, nullptr) < 0) {
        m_texture = nullptr;
        return false;
    }
    // With null pixels the texture is created but not filled, and m_opaque stays 0 from Release.
    if (pixels) {
        LockedRect lr;
        if (m_texture->LockRect(0, &lr, nullptr, 0) < 0) {
            Release();
            return false;
        }
        m_pitch = static_cast<uint32_t>(lr.Pitch);
        const size_t row = size_t(width) * bpp;
        // Rows are copied one at a time because the driver's pitch may be larger than the packed
        // source row.
        for (uint32_t y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t*>(lr.pBits) + size_t(y) * m_pitch,
                        static_cast<const uint8_t*>(pixels) + y * row, row);
        m_texture->UnlockRect(0);
        // A texture padded to a power of two has padding that is not opaque.
        m_opaque = format == TEXTURE_FORMAT_ARGB8888 && w == width && h == height &&
                   AllOpaque(static_cast<const uint8_t*>(pixels), width, height, row);
    }
    MarkLoaded(r, w, h, h * width * bpp, format);
    return true;
}

// The shared last step of the creation paths for one-level managed textures. Release must have run
// earlier in the same call, or the previous contents would stay counted. It leaves m_opaque and
// m_pitch to the caller.
void cD3D9Texture::MarkLoaded(cD3D9BaseRenderer* r, uint32_t width, uint32_t height, uint32_t dataSize,
                              uint32_t format)
{
    m_width = static_cast<uint16_t>(width);
    m_height = static_cast<uint16_t>(height);
    m_levelCount = 1;
    m_dataSize = dataSize;
    m_managed = 1;
    m_loaded = 1;
    m_format = format;
    // Comes last, so that the renderer sees the finished fields; m_loaded is the mark that makes
    // Release undo this count.
    r->AccountTexture(this, false);
}

bool cD3D9Texture::CreateEmpty(uint16_t width, uint16_t height)
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !r->GetDevice() || width < 1 || height < 1)
        return false;
    Release();
    uint32_t w = width, h = height;
    if (!r->HasNpotSupport()) {
        w = NextPowerOfTwo(w);
        h = NextPowerOfTwo(h);
    }
    // Direct3D 9 allows render-target usage only in the default pool. The device format has no
    // alpha channel, although m_format below records the ARGB8888 code.
    if (r->GetDevice()->CreateTexture(w, h, 1, USAGE_RENDERTARGET, FMT_X8R8G8B8, POOL_DEFAULT, &m_texture,
                                      nullptr) < 0) {
        m_texture = nullptr;
        return false;
    }
    m_width = static_cast<uint16_t>(w);
    m_height = static_cast<uint16_t>(h);
    m_levelCount = 1;
    m_dataSize = w * h * 4;
    // No lock ever reports a pitch for this texture, so it is computed: a width of 256 gives 1024
    // bytes.
    m_pitch = w * 4;
    // Marks the texture as not managed, which makes both Lock and UpdateData refuse it.
    m_managed = 0;
    m_format = TEXTURE_FORMAT_ARGB8888;
    m_loaded = 1;
    r->AccountTexture(this, false);
    return true;
}

// Gives direct access to level 0 of a managed 32-bit texture. One lock may be open at a time; a
// second call returns null until Unlock. Compressed, A8 and render-target textures are refused.
void* cD3D9Texture::Lock(uint16_t* pitch)
{
    if (!GetCurrentD3D9Renderer() || !m_texture || m_locked || !m_managed ||
        m_format != TEXTURE_FORMAT_ARGB8888)
        return nullptr;
    LockedRect lr;
    if (m_texture->LockRect(0, &lr, nullptr, 0) < 0)
        return nullptr;
    m_pitch = static_cast<uint32_t>(lr.Pitch);
    if (pitch)
        *pitch = static_cast<uint16_t>(m_pitch);
    m_locked = 1;
    // The caller may write any alpha through the pointer, and Unlock does not scan the pixels
    // again, so the texture stays "not known opaque" until UpdateData or a new creation.
    m_opaque = 0;
    return lr.pBits;
}

// Returns false when no lock is open. Release also clears m_locked, so an Unlock after it does not
// reach the null texture pointer.
bool cD3D9Texture::Unlock()
{
    if (!m_locked)
        return false;
    m_locked = 0;
    m_texture->UnlockRect(0);
    return true;
}

// Replaces the whole of level 0 and works out opacity afresh, which can restore what an earlier
// Lock forgot.
bool cD3D9Texture::UpdateData(const void* pixels, uint16_t width, uint16_t height)
{
    if (!GetCurrentD3D9Renderer() || !pixels || !m_texture || !m_managed ||
        m_format != TEXTURE_FORMAT_ARGB8888)
        return false;
    // The comparison is with the stored size, which includes any padding: a texture created as 100
    // x 60 and enlarged to 128 x 64 accepts only 128 x 64 here.
    if (width != m_width || height != m_height) {
        TOVIK_LOG(this, LOG_ERROR, "cD3D9Texture::UpdateData", "Wrong texture size passed to UpdateData");
        return false;
    }
    LockedRect lr;
    if (m_texture->LockRect(0, &lr, nullptr, 0) < 0)
        return false;
    const size_t row = size_t(width) * 4;
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(lr.pBits) + size_t(y) * lr.Pitch,
                    static_cast<const uint8_t*>(pixels) + y * row, row);
    m_texture->UnlockRect(0);
    m_opaque = AllOpaque(static_cast<const uint8_t*>(pixels), width, height, row);
    return true;
}

// On success the surface carries its own reference, separate from the one this object holds. If
// the device call fails the output is set to null; if there is no texture it is left untouched.
bool cD3D9Texture::GetSurface(Surface** surface)
{
    if (!surface || !m_texture)
        return false;
    if (m_texture->GetSurfaceLevel(0, surface) < 0) {
        *surface = nullptr;
        return false;
    }
    return true;
}

bool cD3D9Texture::Load(const char* fileName)
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !fileName)
        return false;
    // A PNG file decoded ahead: the container, DDS, PVR and PKM readers never take a PNG file (the
    // decoder ahead declines any they would), so the image library's result is the load's result.
    SDecodedPicture picture;
    if (r->TakePrefetchedPicture(fileName, picture))
        return CreateFromPicture(picture);
    // The first reader that succeeds ends the chain, and each one opens the file for itself. The
    // image library is last because it is the general fallback. PVR and PKM get false for mip
    // levels because they refuse the request outright otherwise.
    return LoadContainer(fileName, true) || TryLoadDXT(fileName, true) || TryLoadPVR(fileName, false) ||
           TryLoadPKM(fileName, false) || LoadWithImageLibrary(fileName);
}

// Peeks at the header and puts the read position back, so the caller can go on reading from where
// it was. Only files with a four-character code count; uncompressed ones, which TryLoadDXT does
// load, give false.
bool cD3D9Texture::IsDds(const std::shared_ptr<CGfxStream>& stream)
{
    if (!stream)
        return false;
    uint32_t position = stream->Tell();
    uint8_t h[128];
    uint32_t got = stream->Read(h, sizeof(h));
    stream->Seek(position);
    return got == sizeof(h) && DdsHeaderValid(h, true);
}

// Streams the file's levels directly into the locked texture, with no intermediate buffer.
// Everything up to the format choice is checked before Release; a file that ends early is noticed
// only afterwards and leaves the object empty.
bool cD3D9Texture::TryLoadDXT(const char* fileName, bool withMipLevels)
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !r->GetDevice())
        return false;
    std::shared_ptr<CGfxStream> stream = OpenStream(fileName, false);
    if (!stream)
        return false;
    // Reading all 128 bytes, magic included, leaves the stream at the first byte of level 0.
    uint8_t h[128];
    if (stream->Read(h, sizeof(h)) != sizeof(h) || !DdsHeaderValid(h, false))
        return false;
    const uint32_t height = ReadU32(h + 12), width = ReadU32(h + 16);
    if (width == 0 || height == 0 || width > r->GetMaxTextureSize() || height > r->GetMaxTextureSize())
        return false;
    // Files with odd sizes are refused rather than padded, unlike in Create and CreateFromPicture,
    // because the data goes in level by level as stored.
    if (!r->HasNpotSupport() && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
        return false;
    // The defaults describe uncompressed 32-bit data. A block size of 0 is what marks that case in
    // the rest of the method; otherwise block is the number of bytes per 4 x 4 block.
    uint32_t format = FMT_A8R8G8B8, block = 0, code = TEXTURE_FORMAT_ARGB8888;
    if (ReadU32(h + 80) == 4) {
        switch (ReadU32(h + 84)) {
        case 0x31545844u:
            format = FMT_DXT1, block = 8, code = TEXTURE_FORMAT_DXT1;
            break;
        case 0x33545844u:
            format = FMT_DXT3, block = 16, code = TEXTURE_FORMAT_DXT3;
            break;
        case 0x35545844u:
            format = FMT_DXT5, block = 16, code = TEXTURE_FORMAT_DXT5;
            break;
        default:
            return false;
        }
    }
    uint32_t levels = 1;
    // A count of 0 is raised to 1, since Direct3D takes 0 levels as a request for the complete
    // chain.
    if (withMipLevels && (ReadU32(h + 8) & 0x20000))
        levels = std::max(1u, ReadU32(h + 28));
    // Only a warning: the byte counts below are worked out from the dimensions, so the missing
    // field is not needed to load the file.
    if (block && ReadU32(h + 20) == 0)
        TOVIK_LOG(this, LOG_WARNING, "cD3D9Texture::TryLoadDXT",
                  "There is no data size specified in '%s' dds file", fileName);
    Release();
    if (r->GetDevice()->CreateTexture(width, height, levels, 0, format, POOL_MANAGED, &m_texture, nullptr) <
        0) {
        m_texture = nullptr;
        return false;
    }
    // The loop follows the number of levels the texture really has, so it never locks one that
    // does not exist.
    levels = m_texture->GetLevelCount();
    m_width = static_cast<uint16_t>(width);
    m_height = static_cast<uint16_t>(height);
    m_levelCount = static_cast<uint16_t>(levels);
    m_dataSize = 0;
    uint32_t w = width, hgt = height;
    for (uint32_t level = 0; level < levels; ++level) {
        LockedRect lr;
        if (m_texture->LockRect(level, &lr, nullptr, 0) < 0) {
            Release();
            return false;
        }
        m_pitch = static_cast<uint32_t>(lr.Pitch);
        auto* bits = static_cast<uint8_t*>(lr.pBits);
        bool ok = true;
        uint32_t rows, rowBytes;
        if (block) {
            rowBytes = std::max(1u, w / 4) * block;
            rows = std::max(1u, hgt / 4);
        } else {
            rowBytes = w * 4;
            rows = hgt;
        }
        const uint32_t levelBytes = rowBytes * rows;
        // When the pitch equals the packed row size the level is read in one call; otherwise each
        // row is read to its own pitch offset, and the loop stops at the first short read.
        if (rowBytes == m_pitch) {
            ok = stream->Read(bits, levelBytes) == levelBytes;
        } else {
            for (uint32_t y = 0; y < rows && ok; ++y)
                ok = stream->Read(bits + size_t(y) * m_pitch, rowBytes) == rowBytes;
        }
        // Unlocked before the result is looked at, so a failed read does not release a texture
        // that is still locked.
        m_texture->UnlockRect(level);
        if (!ok) {
            Release();
            return false;
        }
        m_dataSize += block ? levelBytes : m_pitch * hgt;
        // Each side halves separately and stops at 1, so 8 x 2 continues as 4 x 1, 2 x 1 and 1 x
        // 1.
        w = std::max(1u, w / 2);
        hgt = std::max(1u, hgt / 2);
    }
    m_managed = 1;
    m_loaded = 1;
    m_format = code;
    r->AccountTexture(this, false);
    return true;
}

// Unlike TryLoadDXT, this reads and converts all the wanted levels in memory first, so a bad file
// is found before the present texture is released.
bool cD3D9Texture::LoadContainer(const char* fileName, bool withMipLevels)
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !r->GetDevice())
        return false;
    std::shared_ptr<CGfxStream> stream = OpenStream(fileName, true);
    if (!stream)
        return false;
    uint8_t h[28];
    // A cheap test before the full parser runs: the size stored at offset 8 must equal the real
    // file size, so a cut-off or extended file is refused, as is any other file type that does not
    // happen to match.
    if (stream->Read(h, sizeof(h)) != sizeof(h) || ReadU32(h + 12) < 28 ||
        ReadU32(h + 8) != stream->GetSize() || (uint32_t(h[4]) | uint32_t(h[5]) << 8) > 1)
        return false;
    // The parser reads the header itself, so the 28 bytes taken for the test have to be given
    // back.
    stream->Seek(0);
    STextureContainerHeader header;
    std::vector<STextureContainerLevel> levels;
    if (!ReadTextureContainer(stream, header, levels) || levels.empty())
        return false;
    if (header.sourceKind < 1 || header.sourceKind > 4)
        return false;
    if (header.sourceKind >= 2 && !r->HasNpotSupport() &&
        (!IsPowerOfTwo(header.width) || !IsPowerOfTwo(header.height)))
        return false;
    // Every level converts to what the device takes before anything is created.
    uint32_t count = withMipLevels ? std::max<uint32_t>(1, header.levelCount) : 1;
    // The header's count is limited to the levels actually read, which keeps levels[i] in range
    // below.
    count = std::min<uint32_t>(count, static_cast<uint32_t>(levels.size()));
    std::vector<std::vector<uint8_t>> data(count);
    uint32_t code = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t levelCode = 0;
        // One Direct3D texture has one format for its whole chain, so a level that converts to a
        // different code than the first makes the load fail.
        if (!ConvertTextureContainerLevel(header, levels[i], data[i], levelCode) ||
            (i > 0 && levelCode != code))
            return false;
        code = levelCode;
    }
    uint32_t format = code == TEXTURE_FORMAT_DXT1   ? FMT_DXT1
                      : code == TEXTURE_FORMAT_DXT3 ? FMT_DXT3
                      : code == TEXTURE_FORMAT_DXT5 ? FMT_DXT5
                                                    : FMT_A8R8G8B8;
    // The block size also chooses the copy layout: 8 bytes for DXT1, 16 for the other block
    // formats, and 0 for plain pixels at four bytes each.
    const uint32_t block = code == TEXTURE_FORMAT_DXT1 ? 8 : code == TEXTURE_FORMAT_ARGB8888 ? 0 : 16;
    Release();
    if (r->GetDevice()->CreateTexture(header.width, header.height, count, 0, format, POOL_MANAGED, &m_texture,
                                      nullptr) < 0) {
        m_texture = nullptr;
        return false;
    }
    m_width = header.width;
    m_height = header.height;
    m_levelCount = static_cast<uint16_t>(count);
    m_dataSize = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t w = levels[i].width, hgt = levels[i].height;
        // Partial blocks count as whole ones. A DXT1 level of 10 x 6 has (10 + 3) / 4 = 3 blocks
        // per row, 24 bytes, and (6 + 3) / 4 = 2 rows.
        const uint32_t rowBytes = block ? std::max(1u, (w + 3) / 4) * block : w * 4;
        const uint32_t rows = block ? std::max(1u, (hgt + 3) / 4) : hgt;
        // Guards the copies below against reading past the converted data; the product is taken in
        // 64 bits so it cannot wrap.
        if (uint64_t(rowBytes) * rows > data[i].size()) {
            Release();
            return false;
        }
        LockedRect lr;
        if (m_texture->LockRect(i, &lr, nullptr, 0) < 0) {
            Release();
            return false;
        }
        auto* bits = static_cast<uint8_t*>(lr.pBits);
        if (static_cast<uint32_t>(lr.Pitch) == rowBytes)
            std::memcpy(bits, data[i].data(), size_t(rowBytes) * rows);
        else
            for (uint32_t y = 0; y < rows; ++y)
                std::memcpy(bits + size_t(y) * lr.Pitch, data[i].data() + size_t(y) * rowBytes, rowBytes);
        m_texture->UnlockRect(i);
        // Counts the bytes stored in the container, not the converted ones, so for a level that
        // was expanded the figure is smaller than what the texture occupies.
        m_dataSize += static_cast<uint32_t>(levels[i].data.size());
    }
    m_flag = 1;
    m_managed = 1;
    m_loaded = 1;
    m_format = code;
    r->AccountTexture(this, false);
    return true;
}

// Expects a current renderer with a device, non-zero sides and enough pixels, all of which
// TryLoadPVR and TryLoadPKM check first. The source rows are tightly packed. Whatever the source
// layout, the result is 32-bit, and m_opaque stays 0.
bool cD3D9Texture::CreateFromDecoded(uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t pvrCode)
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r->HasNpotSupport() && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
        return false;
    // Code 6 is one byte per pixel, code 0 is two, and anything else is handled as four.
    // TryLoadPVR uses the same rule for its size check, so the two must change together.
    const uint32_t bpp = pvrCode == 6 ? 1 : pvrCode == 0 ? 2 : 4;
    Release();
    if (r->GetDevice()->CreateTexture(width, height, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &m_texture, nullptr) <
        0) {
        m_texture = nullptr;
        return false;
    }
    LockedRect lr;
    if (m_texture->LockRect(0, &lr, nullptr, 0) < 0) {
        Release();
        return false;
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = pixels + size_t(y) * width * bpp;
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + size_t(y) * lr.Pitch);
        if (pvrCode == 0) {
            // Expanded as a picture one row high, so that every row can start at the texture's own
            // pitch.
            Expand4444(width, 1, src, reinterpret_cast<uint8_t*>(dst));
            continue;
        }
        for (uint32_t x = 0; x < width; ++x) {
            if (pvrCode == 6) {
                // A single byte becomes the alpha of a white pixel: 0x80 gives 0x80FFFFFF.
                dst[x] = 0x00FFFFFFu | uint32_t(src[x]) << 24;
            } else {
                uint32_t v = ReadU32(src + x * 4);
                // The same exchange of red and blue as in DecodeWithImageLibrary.
                dst[x] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFF) | ((v & 0xFF) << 16);
            }
        }
    }
    m_texture->UnlockRect(0);
    MarkLoaded(r, width, height, width * height * bpp, TEXTURE_FORMAT_ARGB8888);
    return true;
}

bool cD3D9Texture::TryLoadPVR(const char* fileName, bool withMipLevels)
{
    uint32_t width = 0, height = 0, format = 0;
    std::vector<uint8_t> pixels;
    if (withMipLevels || !DecodeFile(ReadPvr, fileName, &width, &height, &format, pixels))
        return false;
    // Only the layouts CreateFromDecoded can expand go further; any other would be read there as
    // four bytes per pixel.
    if (format != 0 && format != 2 && format != 6)
        return false;
    const uint32_t bpp = format == 6 ? 1 : format == 0 ? 2 : 4;
    // The buffer must cover the whole picture before it is copied: 4 x 4 pixels of format 0 need
    // 32 bytes.
    if (width == 0 || height == 0 || pixels.size() < size_t(width) * height * bpp)
        return false;
    return CreateFromDecoded(width, height, pixels.data(), format);
}

bool cD3D9Texture::TryLoadPKM(const char* fileName, bool withMipLevels)
{
    uint32_t width = 0, height = 0, format = 0;
    std::vector<uint8_t> pixels;
    if (withMipLevels || !DecodeFile(ReadPkm, fileName, &width, &height, &format, pixels))
        return false;
    if (width == 0 || height == 0 || pixels.size() < size_t(width) * height * 4)
        return false;
    // The decoded pixels are four bytes each, so the format the reader reports is not consulted;
    // code 2 selects the 32-bit branch with the red and blue exchange.
    return CreateFromDecoded(width, height, pixels.data(), 2);
}

bool cD3D9Texture::LoadWithImageLibrary(const char* fileName)
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !r->GetDevice())
        return false;
    std::shared_ptr<CGfxStream> stream = OpenStream(fileName, true);
    SDecodedPicture picture;
    // A null or empty buffer from the stream is turned down inside the decoder, so only the stream
    // pointer needs a test here.
    if (!stream ||
        !DecodeWithImageLibrary(stream->GetData(), stream->GetDataSize(), r->GetMaxTextureSize(), picture))
        return false;
    return CreateFromPicture(picture);
}

bool cD3D9Texture::CreateFromPicture(const SDecodedPicture& picture)
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    // The picture may have been decoded earlier, apart from this call, so its sizes and its buffer
    // are checked again against the current device.
    if (!r || !r->GetDevice() || picture.width == 0 || picture.height == 0 ||
        picture.width > r->GetMaxTextureSize() || picture.height > r->GetMaxTextureSize() ||
        picture.pixels.size() < size_t(picture.width) * picture.height * 4)
        return false;
    const uint32_t w = picture.width, h = picture.height;
    uint32_t W = w, H = h;
    if (!r->HasNpotSupport()) {
        W = NextPowerOfTwo(W);
        H = NextPowerOfTwo(H);
    }
    Release();
    if (r->GetDevice()->CreateTexture(W, H, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &m_texture, nullptr) < 0) {
        m_texture = nullptr;
        return false;
    }
    LockedRect lr;
    if (m_texture->LockRect(0, &lr, nullptr, 0) < 0) {
        Release();
        return false;
    }
    const size_t row = size_t(w) * 4;
    const uint8_t* pixels = picture.pixels.data();
    // One copy is enough only when nothing was padded and the pitch has no gap; otherwise the rows
    // go in one by one and any padding is left unwritten.
    if (W == w && H == h && size_t(lr.Pitch) == row)
        std::memcpy(lr.pBits, pixels, row * h);
    else
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(lr.pBits) + size_t(y) * lr.Pitch, pixels + size_t(y) * row,
                        row);
    m_texture->UnlockRect(0);
    MarkLoaded(r, W, H, static_cast<uint32_t>(size_t(w) * h * 4), TEXTURE_FORMAT_ARGB8888);
    // Release cleared the flag, so it is set here from the source pixels. A padded texture is
    // never called opaque, because its extra area does not come from the picture.
    m_opaque = W == w && H == h && AllOpaque(pixels, w, h, row);
    return true;
}

} // namespace Tovik
