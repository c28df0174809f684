// CGfxImage and CGfxImageManager: image set-up from atlas entries and file headers, texture loading on first
// use, texture-coordinate mapping and the registration of textures made elsewhere.
#include "gfx/gfx_image.h"

#include "core/mistake_text.h"
#include "core/stream_memory.h"
#include "gfx/gfx_file_system.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "platform/log.h"
#include "renderer/atlas_manager.h"
#include "renderer/etc1_reader.h"
#include "renderer/image_data.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/pvr_reader.h"
#include "renderer/renderer.h"
#include "renderer/texture_container.h"

#include <cctype>

namespace Tovik {

namespace {
// Each byte is widened to uint32_t before the shift; an 8-bit value would otherwise become a
// signed int, and a top byte of 0x80 or more would be shifted into the sign bit.
uint32_t ReadBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Adding 0.5 before the cast rounds to the nearest whole number: 200 pixels at a density of 7874
// give 100.0002 and so 100. perUnit must not be zero, which ProbeHeader checks before calling.
uint32_t DensityCorrected(uint32_t pixels, uint32_t perUnit)
{
    return static_cast<uint32_t>(double(pixels) * 3937.0078125 / double(perUnit) + 0.5);
}
} // namespace

// Walks the PNG chunks up to the image data. Returns 1 with both densities filled in, 0 when there
// is no density chunk or the data is no well-formed PNG, and -1 when the chunk has the wrong
// length. The outputs are written only when 1 is returned.
int ReadPngPhys(const uint8_t* data, uint32_t size, uint32_t& perUnitX, uint32_t& perUnitY)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data || size < 8)
        return 0;
    for (int i = 0; i < 8; ++i)
        if (data[i] != kSignature[i])
            return 0;
    uint32_t offset = 8;
    // A chunk takes 12 bytes besides its data: length, type and checksum. offset stays at or below
    // size, so the unsigned subtraction cannot wrap.
    while (size - offset >= 12) {
        const uint32_t length = ReadBigEndian32(data + offset);
        const uint8_t* type = data + offset + 4;
        // Comparing against the bytes left, rather than adding length to offset, avoids overflow
        // with a huge length. It also keeps the reads below and the next offset inside the buffer.
        if (length > size - offset - 12)
            return 0;
        // The PNG standard puts pHYs before the first IDAT, so there is no need to walk the pixel
        // data.
        if (type[0] == 'I' && type[1] == 'D' && type[2] == 'A' && type[3] == 'T')
            return 0;
        if (type[0] == 'p' && type[1] == 'H' && type[2] == 'Y' && type[3] == 's') {
            if (length != 9)
                return -1;
            perUnitX = ReadBigEndian32(data + offset + 8);
            perUnitY = ReadBigEndian32(data + offset + 12);
            return 1;
        }
        // The 13-byte IHDR at offset 8, for example, moves the offset on by 25 to 33.
        offset += 12 + length;
    }
    return 0;
}

// The suffix goes before the last dot, so "hero.png" gives "hero_alpha.png"; a name without a dot
// gets it at the end.
std::string MakeAlphaName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name + "_alpha";
    return name.substr(0, dot) + "_alpha" + name.substr(dot);
}

// For an atlas picture m_name is the atlas texture, so this names the alpha file of the whole
// atlas, not of the single picture.
std::string CGfxImage::GetAlphaName() const
{
    return MakeAlphaName(m_name);
}

// Drops the textures of locked images too, unlike Unload.
void CGfxImage::Invalidate()
{
    m_texture.reset();
    m_alphaTexture.reset();
}

void CGfxImage::Unload()
{
    // A locked image got its texture from outside, and Load refuses locked images, so a texture
    // dropped here could not be loaded again.
    if (m_locked)
        return;
    m_texture.reset();
    m_alphaTexture.reset();
}

// The picture may fill only the top left part of its texture: 100 pixels in a texture 128 wide
// give a right edge of 0.78125. Without a texture, or with a zero size, the edge is 1, which also
// avoids dividing by zero.
void CGfxImage::SetRectFromTexture()
{
    m_left = 0.0f;
    m_top = 0.0f;
    const uint16_t textureWidth = m_texture ? m_texture->GetWidth() : 0;
    const uint16_t textureHeight = m_texture ? m_texture->GetHeight() : 0;
    m_right = textureWidth ? float(m_pixelWidth) / float(textureWidth) : 1.0f;
    m_bottom = textureHeight ? float(m_pixelHeight) / float(textureHeight) : 1.0f;
}

namespace {
// The manager's entries for textures made in play are stored and looked up under lowered names, so
// letter case does not matter. The cast is needed because tolower is undefined for negative char
// values.
std::string Lowered(const std::string& name)
{
    std::string lowered = name;
    for (char& c : lowered)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}
} // namespace

bool GfxPictureExists(const std::string& name)
{
    if (name.empty())
        return false;
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    // A picture made in play under the name (a scene's render texture) is one too.
    std::shared_ptr<CGfxImageManager> images = renderer ? renderer->GetImageManager() : nullptr;
    // An unbound placeholder only reserves the name and has no picture yet, so the search goes on
    // to the atlas and the files.
    if (std::shared_ptr<CGfxImage> made = images ? images->Find(Lowered(name)) : nullptr)
        if (made->IsPlaceholder() && made->IsBound())
            return true;
    std::shared_ptr<IZullAtlasManager> atlas = renderer ? renderer->GetAtlasManager() : nullptr;
    std::string atlasTexture;
    rect uv;
    bool flipped = false;
    int32_t width = 0, height = 0, uniWidth = 0, uniHeight = 0;
    if (atlas && atlas->GetTextureInfo(name, atlasTexture, uv, flipped, width, height, uniWidth, uniHeight))
        return true;
    // GfxFileExists also answers true when there is no file system to ask, so no picture is
    // reported missing then.
    if (GfxFileExists(name))
        return true;
    // A movie asked for as "intro.ogv" also counts as present when only "intro.webm" is there.
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && name.compare(dot, std::string::npos, ".ogv") == 0 &&
           GfxFileExists(name.substr(0, dot) + ".webm");
}

// The result tells whether the picture is missing, not whether a message was written: repeated
// calls for a missing name still return true.
bool WarnIfPictureMissing(const std::string& name, const SMistakePlace& asker, const char* function)
{
    if (name.empty() || GfxPictureExists(name))
        return false;
    // Each missing picture is named once in a run: a picture the game draws each frame is asked for again
    // and again.
    if (!IsFirstMention("picture", name))
        return true;
    // Without an asker the message opens with the picture's own name.
    const bool asked = !asker.file.empty() || !asker.object.empty();
    const SMistakePlace where = asked ? asker : SMistakePlace{name, "", "", ""};
    const std::string picture = asked ? "the picture \"" + name + "\"" : std::string("the picture");
    TOVIK_LOG(nullptr, LOG_WARNING, function, "%s",
              FormatMistake(where,
                            picture + " does not exist in the game's folders or packs, so the placeholder "
                                      "(red and green stripes) is drawn in its place",
                            GuideSection::kPicturesAndTexts)
                  .c_str());
    return true;
}

void CGfxImage::Load()
{
    if (m_locked || m_name.empty())
        return;
    std::shared_ptr<IRenderer> backend = GetLowLevelRenderer();
    if (!backend)
        return;
    m_texture = backend->CreateTexture(m_name.c_str());
    // A picture that exists but did not load is told of by its reader; one that does not exist is named.
    if (!m_texture)
        WarnIfPictureMissing(m_name, {}, "CGfxImage::Load");
    // m_hasAlpha was settled when the image was set up, so no alpha file is looked for here.
    if (m_texture && m_hasAlpha)
        m_alphaTexture = backend->CreateTexture(GetAlphaName().c_str());
    // The texture's real size is known only now. An atlas picture keeps the rectangle from its
    // atlas entry, which this would overwrite.
    if (m_texture && !m_atlas)
        SetRectFromTexture();
}

// Maps a point of the picture, 0 to 1 on both axes, into its rectangle in the texture. In a
// rotated entry the picture's x runs down the texture and its y runs from right to left: with a
// rectangle from (0.5, 0) to (0.75, 0.5), the point (0.25, 0) lands on (0.75, 0.125).
vec2 CGfxImage::MapUV(const vec2& p)
{
    if (!m_rotated)
        return {m_left + (m_right - m_left) * p.x, m_top + (m_bottom - m_top) * p.y};
    return {m_left + (1.0f - p.y) * (m_right - m_left), m_top + (m_bottom - m_top) * p.x};
}

// Overwrites the points, so the same array must not be passed twice.
void CGfxImage::MapUVs(vec2* points, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        points[i] = MapUV(points[i]);
}

std::shared_ptr<ITexture> CGfxImage::GetTexture()
{
    if (m_texture)
        return m_texture;
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    return renderer ? renderer->GetNoTexture() : nullptr;
}

// Finds the picture's size by trying one format after another, PNG last. The alpha check uses
// m_name, so InitFromFile sets that first.
bool CGfxImage::ProbeHeader(const std::string& name)
{
    std::shared_ptr<CGfxStream> stream = OpenGfxStream(name, true);
    if (!stream)
        return false;
    uint32_t width = 0, height = 0;
    bool checkAlpha = false;
    if (ReadTextureContainerInfo(stream, &width, &height)) {
        checkAlpha = true;
    } else if (ReadPvrInfo(stream, &width, &height)) {
    } else if (ReadPkmInfo(stream, &width, &height)) {
        checkAlpha = true;
    } else {
        // The readers tried above may have moved the stream's position.
        stream->Seek(0);
        const uint8_t* data = stream->GetData();
        const uint32_t size = stream->GetDataSize();
        if (!data || size == 0)
            return false;
        uint32_t perUnitX = 0, perUnitY = 0;
        const int phys = ReadPngPhys(data, size, perUnitX, perUnitY);
        if (phys < 0) {
            TOVIK_LOG(this, LOG_ERROR, "CGfxImage::InitFromFile", "'%s': invalid pHYs", name.c_str());
            return false;
        }
        auto reader = std::make_shared<CMemoryStreamReader>(data, size, name.c_str());
        std::shared_ptr<SImageHeader> header = SImageHeader::ReadPng(reader);
        if (!header || header->width <= 0 || header->height <= 0 || header->width > 0xFFFF ||
            header->height > 0xFFFF)
            return false;
        m_pixelWidth = m_width = uint32_t(header->width);
        m_pixelHeight = m_height = uint32_t(header->height);
        // A zero density would divide by zero in DensityCorrected; such a picture keeps its pixel
        // size. Otherwise only m_width and m_height change, since SetRectFromTexture needs the
        // true pixel counts.
        if (phys > 0 && perUnitX != 0 && perUnitY != 0) {
            m_width = DensityCorrected(m_pixelWidth, perUnitX);
            m_height = DensityCorrected(m_pixelHeight, perUnitY);
        }
        return true;
    }
    m_pixelWidth = m_width = width & 0xFFFF;
    m_pixelHeight = m_height = height & 0xFFFF;
    if (checkAlpha)
        m_hasAlpha = GfxFileExists(GetAlphaName());
    return true;
}

// Sets up name, size and rectangle only; the texture itself waits for Load. An atlas entry wins
// over a loose file of the same name.
bool CGfxImage::InitFromFile(const std::string& name)
{
    if (name.empty())
        return false;
    m_name = name;
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    std::shared_ptr<IZullAtlasManager> atlas = renderer ? renderer->GetAtlasManager() : nullptr;
    if (atlas) {
        std::string atlasTexture;
        rect uv;
        bool flipped = false;
        int32_t width = 0, height = 0, uniWidth = 0, uniHeight = 0;
        if (atlas->GetTextureInfo(name, atlasTexture, uv, flipped, width, height, uniWidth, uniHeight)) {
            // From here on the image stands for the atlas texture, which Load opens; the alpha
            // check below depends on this new name.
            m_name = atlasTexture;
            m_left = uv.x0;
            m_top = uv.y0;
            m_right = uv.x1;
            m_bottom = uv.y1;
            m_rotated = flipped;
            // Negative sizes become 0 instead of wrapping to huge unsigned values.
            m_pixelWidth = uint32_t(width > 0 ? width : 0);
            m_pixelHeight = uint32_t(height > 0 ? height : 0);
            m_width = uint32_t(uniWidth > 0 ? uniWidth : 0);
            m_height = uint32_t(uniHeight > 0 ? uniHeight : 0);
            m_atlas = true;
            m_hasAlpha = GfxFileExists(GetAlphaName());
            return true;
        }
    }
    if (!GfxFileExists(name))
        return false;
    m_atlas = false;
    m_width = m_height = m_pixelWidth = m_pixelHeight = 0;
    if (!ProbeHeader(name))
        m_width = m_height = m_pixelWidth = m_pixelHeight = 0;
    // Without a file system the existence check above passes, but ProbeHeader then cannot open the
    // file, and the zero sizes make the set-up fail here.
    return m_pixelWidth != 0 && m_pixelHeight != 0;
}

bool CGfxImage::InitFromTexture(const std::shared_ptr<ITexture>& texture, uint32_t width, uint32_t height)
{
    if (!texture)
        return false;
    m_width = m_pixelWidth = width;
    m_height = m_pixelHeight = height;
    // Locking keeps Load and Unload away from a texture that has no file behind it.
    m_locked = true;
    m_atlas = false;
    m_texture = texture;
    SetBound(true);
    // Needs the texture and the pixel sizes set above.
    SetRectFromTexture();
    return true;
}

bool CGfxImage::InitFromRenderTexture(CGfxRenderTexture& renderTexture)
{
    m_locked = true;
    m_atlas = false;
    m_width = m_pixelWidth = renderTexture.GetWidth();
    m_height = m_pixelHeight = renderTexture.GetHeight();
    m_texture = renderTexture.GetTexture();
    // The image stays unbound here, so BindRenderTexture can be tried again later.
    if (!m_texture)
        return false;
    SetBound(true);
    SetRectFromTexture();
    return true;
}

// Undoes a binding. The placeholder flag is left alone, so the manager's entry can be bound again
// under the same name.
bool CGfxImage::Reset()
{
    m_locked = false;
    m_atlas = false;
    SetBound(false);
    m_width = m_height = m_pixelWidth = m_pixelHeight = 0;
    m_texture.reset();
    m_left = m_top = 0.0f;
    m_right = m_bottom = 1.0f;
    return true;
}

std::shared_ptr<CGfxImage> CGfxImageManager::Create(const std::string& name)
{
    std::shared_ptr<CGfxImage> image = CGfxResource::MakeOwned<CGfxImage>();
    if (!image->InitFromFile(name))
        return {};
    return image;
}

std::shared_ptr<CGfxImage> CGfxImageManager::CreatePlaceholder()
{
    std::shared_ptr<CGfxImage> image = CGfxResource::MakeOwned<CGfxImage>();
    image->SetPlaceholder(true);
    image->SetBound(false);
    return image;
}

std::shared_ptr<CGfxImage> CGfxImageManager::CreateFromTexture(const std::shared_ptr<ITexture>& texture,
                                                               uint32_t width, uint32_t height)
{
    std::shared_ptr<CGfxImage> image = CGfxResource::MakeOwned<CGfxImage>();
    if (!image->InitFromTexture(texture, width, height))
        return {};
    return image;
}

// Gives the source's texture a name of its own. The entry shares the texture, not the image
// object, and a name held by a file picture or a bound placeholder is refused.
bool CGfxImageManager::RegisterImage(const std::string& name, const std::shared_ptr<CGfxImage>& source)
{
    if (!source)
        return false;
    const std::string lowered = Lowered(name);
    std::shared_ptr<CGfxImage> entry = Find(lowered);
    if (!entry) {
        entry = CreatePlaceholder();
        Store(lowered, entry);
    }
    if (!entry->IsPlaceholder() || entry->IsBound())
        return false;
    return entry->InitFromTexture(source->GetTexture(), source->GetWidth(), source->GetHeight());
}

// Only an unbound placeholder can take the texture, so a second render texture of the same name is
// refused until UnbindRenderTexture frees the entry.
bool CGfxImageManager::BindRenderTexture(CGfxRenderTexture& renderTexture)
{
    std::shared_ptr<CGfxImage> entry = Get(Lowered(renderTexture.GetName()));
    if (!entry || !entry->IsPlaceholder() || entry->IsBound())
        return false;
    return entry->InitFromRenderTexture(renderTexture);
}

bool CGfxImageManager::UnbindRenderTexture(const std::string& name)
{
    std::shared_ptr<CGfxImage> entry = Get(Lowered(name));
    if (!entry || !entry->IsPlaceholder() || !entry->IsBound())
        return false;
    return entry->Reset();
}

} // namespace Tovik
