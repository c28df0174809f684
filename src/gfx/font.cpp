// Font instances, fonts and the font manager: glyph lookup, side files, page usage references, scaled
// metrics and text measuring. The FreeType rasterisation lives in font_freetype.cpp.
#include "gfx/font.h"
#include "gfx/font_rounding.h"

#include "core/math_types.h"
#include "core/string_utils.h"
#include "filesystem/font_desc.h"
#include "gfx/gfx_buffers.h"
#include "gfx/gfx_file_system.h"
#include "gfx/gfx_renderer.h"
#include "platform/log.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/renderer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Tovik {

namespace {

// Builds glyph tables, packs glyphs into texture pages and measures text with them. The manager
// turns a font name into a definition and shares one instance, holding glyphs and pages, among the
// fonts whose source and generated size give the same key. An instance is filled from a side file
// or from the font file; its textures exist only while some font holds the handle from
// AcquirePages. Each font adds its own display size, metrics and shadow, and scales the instance's
// pixel values by size over generated size.
constexpr uint32_t kDescHeaderSize = 284;
// A 4-byte code point followed by the 36 bytes that ReadGlyph takes.
constexpr uint32_t kDescEntrySize = 40;
constexpr uint32_t kDescNameSize = 256;
// More entries than Unicode has code points cannot come from a sound file.
constexpr uint32_t kDescMaxEntries = 0x110000;

// Built from single bytes, so the result depends on neither the host's byte order nor the
// alignment of p. The bytes FF FF give -1.
int16_t ReadI16(const uint8_t* p)
{
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
}

uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

float ReadF32(const uint8_t* p)
{
    const uint32_t bits = ReadU32(p);
    float value;
    // Copying the bits is the defined way to reinterpret them; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Needs 36 readable bytes at p. Bytes 18 and 19, between the page and the first texture
// coordinate, are not read.
SGlyph ReadGlyph(const uint8_t* p)
{
    SGlyph g;
    g.state = ReadI16(p + 0);
    g.width = ReadI16(p + 2);
    g.height = ReadI16(p + 4);
    g.top = ReadI16(p + 6);
    g.left = ReadI16(p + 8);
    g.advance = ReadI16(p + 10);
    g.x = ReadI16(p + 12);
    g.y = ReadI16(p + 14);
    g.page = ReadI16(p + 16);
    g.u0 = ReadF32(p + 20);
    g.v0 = ReadF32(p + 24);
    g.u1 = ReadF32(p + 28);
    g.v1 = ReadF32(p + 32);
    return g;
}

// Converts a metric from the generated size to the display size: 40 at generated size 32 and size
// 24 becomes 30. A generated size of 0 leaves it unscaled.
int16_t Scale(int16_t value, int size, int genSize)
{
    if (genSize == 0)
        return value;
    return int16_t(RoundHalfUp(float(value) * float(size) / float(genSize)));
}

float ScaleFactor(int size, int genSize)
{
    return genSize == 0 ? 1.0f : float(size) / float(genSize);
}

bool IsOptionSet(const SGfxFontServices& services, uint32_t bits)
{
    return services.isOptionSet && services.isOptionSet(bits);
}

} // namespace

// The display size is not part of the key, so definitions that differ only in it share an
// instance. "arial.ttf" at 32 gives "ARIAL_TTF_32", which is also the base name of the side file.
std::string MakeFontInstanceKey(const SFontDesc& definition)
{
    std::string source = definition.source;
    std::replace(source.begin(), source.end(), '.', '_');
    std::string key = source + "_" + std::to_string(definition.gensize);
    for (char& c : key)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// Steps by lead byte alone, so a character cut short at the end still counts as one.
// Utf8LeadLength must not return 0, or the loop would not end.
int CountUtf8Chars(const std::string& text)
{
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = Utf8LeadLength(lead);
        i += length;
        ++count;
    }
    return count;
}

int RoundHalfUp(float value)
{
    return int(value + 0.5f);
}

// Fractions near one half go down, so small float errors around .5 do not flip the result by a
// pixel: 7.55 gives 7 here but 8 from RoundHalfUp, while 7.7 gives 8 from both.
int RoundSnap(float value)
{
    const float truncated = float(int(value));
    const float fraction = value - truncated;
    if (fraction > 0.4f && fraction < 0.6f)
        return int(truncated);
    return RoundHalfUp(value);
}

// Aims at a roughly square page: the rounded-up square root of the glyph count, times the average
// width, raised to a power of two. 100 glyphs with 2000 pixels of width in all give 10 * 20 = 200
// and so 256, if the page limits allow it.
int ComputeFontPageWidth(int remaining, int64_t sumOfWidths, int codePointCount, int largestHeight,
                         int largestWidth)
{
    int n = 0;
    while (int64_t(n) * n < remaining)
        ++n;
    const int64_t average = codePointCount > 0 ? sumOfWidths / codePointCount : 0;
    const int64_t estimate = int64_t(n) * average;
    int64_t width = 1;
    while (width < estimate && width < kFontPageMaxSize)
        width <<= 1;
    // A page is never narrower than its tallest glyph, nor than its widest one.
    const int needed = std::max(largestHeight, largestWidth);
    if (width < needed) {
        width = 1;
        while (width < needed && width < kFontPageMaxSize)
            width <<= 1;
    }
    return int(std::clamp<int64_t>(width, kFontPageMinSize, kFontPageMaxSize));
}

// Places the measured glyphs shortest first, left to right, each one just below whatever already
// lies in its columns, and opens a new page when one is full. Glyphs in another state are skipped.
// The new pages are appended to those already in the list.
void PackFontGlyphs(std::map<uint32_t, SGlyph>& glyphs, int codePointCount, bool anySize,
                    std::vector<SGlyphPage>& pages, const std::function<bool(uint32_t, SGlyph&)>& finalise)
{
    struct Record {
        uint32_t codePoint;
        // Points into the caller's map, whose nodes stay put; finalise must not erase entries from
        // it.
        SGlyph* glyph;
    };
    std::vector<Record> remaining;
    int64_t sumOfWidths = 0;
    int largestHeight = 0, largestWidth = 0;
    for (auto& [codePoint, glyph] : glyphs) {
        if (glyph.state != GLYPH_MEASURED)
            continue;
        // Rejected before packing: a glyph taller than a page could not be placed even on an empty
        // one.
        if (glyph.width > kFontPageMaxSize || glyph.height > kFontPageMaxSize || glyph.width < 0 ||
            glyph.height < 0) {
            TOVIK_LOG(nullptr, LOG_ERROR, "PackFontGlyphs",
                      "glyph %u of %d x %d pixels does not fit a page of %d x %d; drawn as missing",
                      codePoint, int(glyph.width), int(glyph.height), kFontPageMaxSize, kFontPageMaxSize);
            glyph.state = GLYPH_MISSING;
            continue;
        }
        sumOfWidths += glyph.width;
        largestHeight = std::max(largestHeight, int(glyph.height));
        largestWidth = std::max(largestWidth, int(glyph.width));
        remaining.push_back({codePoint, &glyph});
    }
    // The stable sort keeps glyphs of equal height in code point order, so the same input gives
    // the same layout.
    std::stable_sort(remaining.begin(), remaining.end(),
                     [](const Record& a, const Record& b) { return a.glyph->height < b.glyph->height; });

    while (!remaining.empty()) {
        // Only the glyph count shrinks from page to page; the average width is still that of the
        // whole set.
        const int W = ComputeFontPageWidth(int(remaining.size()), sumOfWidths, codePointCount, largestHeight,
                                           largestWidth);
        std::vector<Record> onPage;
        int x = 0, usedHeight = 0;
        while (!remaining.empty()) {
            size_t pick = 0;
            bool fits = false;
            for (size_t i = 0; i < remaining.size(); ++i) {
                // Takes the first glyph in height order that still fits to the right, so a
                // narrower one may fill the end of a row ahead of its turn.
                if (x + remaining[i].glyph->width < W) {
                    pick = i;
                    fits = true;
                    break;
                }
            }
            if (!fits)
                x = 0;
            SGlyph& g = *remaining[pick].glyph;
            int y = 0;
            for (const Record& q : onPage) {
                // The first test includes the column just past the new glyph, so a neighbour
                // touching it there also pushes it down.
                if (x + g.width >= q.glyph->x && x < q.glyph->x + q.glyph->width)
                    y = std::max(y, q.glyph->y + q.glyph->height);
            }
            if (y > 0)
                ++y;
            if (y + g.height > kFontPageMaxSize)
                break;
            g.x = int16_t(x);
            g.y = int16_t(y);
            g.state = GLYPH_PLACED;
            x += g.width + 1;
            usedHeight = std::max(usedHeight, y + g.height);
            onPage.push_back(remaining[pick]);
            remaining.erase(remaining.begin() + std::ptrdiff_t(pick));
        }
        // Guards against an endless outer loop if a pass places nothing.
        if (onPage.empty())
            break;
        // At least 1, because the texture coordinates below divide by H even when the glyphs have
        // no height.
        int H = std::max(usedHeight, 1);
        // Without free texture sizes the height goes up to a power of two: 100 becomes 128.
        if (!anySize) {
            int rounded = 1;
            while (rounded < H)
                rounded <<= 1;
            H = rounded;
        }
        const int16_t pageIndex = int16_t(pages.size());
        // A second pass is needed because the v coordinates depend on the final page height.
        for (const Record& r : onPage) {
            SGlyph& g = *r.glyph;
            g.page = pageIndex;
            g.u0 = float(g.x) / float(W);
            g.v0 = float(g.y) / float(H);
            g.u1 = float(g.x + g.width) / float(W);
            g.v1 = float(g.y + g.height) / float(H);
            g.state = GLYPH_FINAL;
            // The callback sees the glyph with its page and coordinates set; if it fails, the
            // glyph is marked missing but its space on the page stays taken.
            if (finalise && !finalise(r.codePoint, g))
                g.state = GLYPH_MISSING;
        }
        pages.push_back(SGlyphPage{int16_t(W), int16_t(H), nullptr});
    }
}

// ---- CGfxFontInstance ---------------------------------------------------------------------------------

CGfxFontInstance::~CGfxFontInstance() = default;

const SGlyph& CGfxFontInstance::FindGlyph(uint32_t codePoint) const
{
    // A no-break space (160) is looked up as an ordinary space. An unknown code point gets
    // missingGlyph, so callers always have a glyph to measure.
    if (codePoint == 160)
        codePoint = 32;
    auto found = glyphs.find(codePoint);
    return found == glyphs.end() ? missingGlyph : found->second;
}

std::shared_ptr<ITexture> CGfxFontInstance::GetPageTexture(int page) const
{
    // missingGlyph carries a page number one past the last page, so it ends up at the default
    // texture below, as does a page whose texture was not made.
    if (page >= 0 && page < int(pages.size()) && pages[size_t(page)].texture)
        return pages[size_t(page)].texture;
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    return renderer ? renderer->GetDefaultTexture() : nullptr;
}

// Fonts on the same instance share one handle, and the textures go when the last copy is dropped.
// The instance must itself be held by a shared_ptr for shared_from_this to work. Without a
// renderer the handle is still made, and glyphs draw with the default texture.
std::shared_ptr<void> CGfxFontInstance::AcquirePages()
{
    if (std::shared_ptr<void> alive = m_pagesHandle.lock())
        return alive;
    if (std::shared_ptr<IRenderer> backend = GetLowLevelRenderer())
        CreatePageTextures(*backend);
    std::shared_ptr<CGfxFontInstance> self = shared_from_this();
    // The instance keeps only a weak link to this handle, and that link keeps the deleter alive: the
    // deleter drops its hold on the instance once it has run, or the two would keep each other forever.
    std::shared_ptr<void> family(self.get(), [self](void*) mutable {
        self->ReleasePageTextures();
        self.reset();
    });
    m_pagesHandle = family;
    return family;
}

// Glyphs, page sizes and metrics stay, so a later AcquirePages only has to make the textures
// again.
void CGfxFontInstance::ReleasePageTextures()
{
    for (SGlyphPage& page : pages)
        page.texture.reset();
}

void CGfxFontInstance::UpdateInk(const SGlyph& glyph)
{
    maxTop = std::max(maxTop, glyph.top);
    // The lowest ink row relative to the baseline: top 5 with height 8 gives -3.
    minBottom = std::min(minBottom, int16_t(glyph.top - glyph.height));
}

// Makes up a box from the font's height: ascender 24 and descender -8 give a width of 16, a height
// of 31 and an advance of 17. Ascender, descender and pages must be set before the call.
void CGfxFontInstance::SetMissingGlyph()
{
    SGlyph g;
    g.state = GLYPH_PLACED;
    g.width = int16_t((ascender - descender) / 2);
    g.height = int16_t(ascender - descender - 1);
    g.top = ascender;
    g.left = 0;
    g.advance = int16_t(g.width + 1);
    g.x = 0;
    g.y = 0;
    // One past the last page on purpose, so that GetPageTexture falls back to the default texture,
    // which the coordinates 0 to 1 cover whole.
    g.page = int16_t(pages.size());
    g.u0 = 0.0f;
    g.v0 = 0.0f;
    g.u1 = 1.0f;
    g.v1 = 1.0f;
    missingGlyph = g;
}

// Checks the entire file into local variables and touches the instance only once the last entry
// has passed, so a failed load leaves it as it was.
bool CGfxFontInstance::LoadDescFile(const std::string& fileName)
{
    std::shared_ptr<CGfxFileSystem> files = GetGfxFileSystem();
    if (!files || !files->FileExists(fileName))
        return false;
    std::shared_ptr<CGfxStream> stream = files->OpenGfxStream(fileName, true);
    if (!stream)
        return false;
    const uint32_t size = stream->GetSize();
    if (size < kDescHeaderSize) {
        TOVIK_LOG(this, LOG_ERROR, "CGfxFontInstance::LoadDescFile",
                  "'%s': %u bytes, too short for the header", fileName.c_str(), size);
        return false;
    }
    uint8_t header[kDescHeaderSize];
    if (stream->Read(header, kDescHeaderSize) != kDescHeaderSize) {
        TOVIK_LOG(this, LOG_ERROR, "CGfxFontInstance::LoadDescFile", "'%s': header cut short at offset 0",
                  fileName.c_str());
        return false;
    }
    const uint32_t entries = ReadU32(header);
    const uint32_t remaining = size - kDescHeaderSize;
    // Bounding the count first also keeps the later offsets within 32 bits: 0x110000 entries of 40
    // bytes are about 44.6 million. Extra bytes after the entries are accepted.
    if (entries > kDescMaxEntries || uint64_t(entries) * kDescEntrySize > remaining) {
        TOVIK_LOG(this, LOG_ERROR, "CGfxFontInstance::LoadDescFile",
                  "'%s': %u glyph entries at offset 0 do not fit the %u bytes after the header",
                  fileName.c_str(), entries, remaining);
        return false;
    }
    const char* nameField = reinterpret_cast<const char*>(header + 4);
    // Looks for the end inside the field, so that a name without a terminator cannot run on into
    // the metrics that follow it.
    const void* terminator = std::memchr(nameField, 0, kDescNameSize);
    if (!terminator || terminator == nameField) {
        TOVIK_LOG(this, LOG_ERROR, "CGfxFontInstance::LoadDescFile",
                  "'%s': the page texture name at offset 4 is %s", fileName.c_str(),
                  terminator ? "empty" : "not terminated");
        return false;
    }
    const std::string textureName(nameField, static_cast<const char*>(terminator));

    // A side file describes one glyph page; every entry must lie on it.
    constexpr int pageCount = 1;
    std::map<uint32_t, SGlyph> read;
    // Starting at 0 keeps the baseline inside the ink range, even when no glyph reaches it.
    int16_t top = 0, bottom = 0;
    uint8_t entry[kDescEntrySize];
    for (uint32_t i = 0; i < entries; ++i) {
        const uint32_t offset = kDescHeaderSize + i * kDescEntrySize;
        if (stream->Read(entry, kDescEntrySize) != kDescEntrySize) {
            TOVIK_LOG(this, LOG_ERROR, "CGfxFontInstance::LoadDescFile", "'%s': entry cut short at offset %u",
                      fileName.c_str(), offset);
            return false;
        }
        const uint32_t codePoint = ReadU32(entry);
        const SGlyph glyph = ReadGlyph(entry + 4);
        if (glyph.page < 0 || glyph.page >= pageCount) {
            TOVIK_LOG(this, LOG_ERROR, "CGfxFontInstance::LoadDescFile",
                      "'%s': glyph %u at offset %u names page %d of a font with %d page", fileName.c_str(),
                      codePoint, offset, int(glyph.page), pageCount);
            return false;
        }
        // A code point listed twice keeps its last entry, though both count toward the ink range.
        read[codePoint] = glyph;
        top = std::max(top, glyph.top);
        bottom = std::min(bottom, int16_t(glyph.top - glyph.height));
    }

    glyphs = std::move(read);
    maxTop = top;
    minBottom = bottom;
    genSize = ReadI16(header + 260);
    ascender = ReadI16(header + 264);
    descender = ReadI16(header + 266);
    lineHeight = ReadI16(header + 268);
    pages.assign(pageCount, SGlyphPage{});
    name = textureName;
    // Depends on the metrics and on the page list assigned above; with one page the missing glyph
    // gets page 1.
    SetMissingGlyph();
    fromSideFile = true;
    valid = true;
    return true;
}

bool CGfxFontInstance::CreatePageTextures(IRenderer& backend)
{
    if (!fromSideFile)
        return CreateRasterisedPages(backend);
    if (pages.empty())
        return false;
    std::shared_ptr<ITexture> texture = backend.CreateTexture(name.c_str());
    if (!texture) {
        TOVIK_LOG(this, LOG_WARNING, "CGfxFontInstance::CreatePageTextures", "'%s': no page texture",
                  name.c_str());
        return false;
    }
    // The side file gives no page size, so it is taken from the loaded texture. The glyphs already
    // carry normalised coordinates and need no change.
    pages[0].width = int16_t(texture->GetWidth());
    pages[0].height = int16_t(texture->GetHeight());
    pages[0].texture = texture;
    return true;
}

// ---- CGfxFont ------------------------------------------------------------------------------------------

CGfxFont::~CGfxFont() = default;

void CGfxFont::Load()
{
    if (m_instance)
        m_pages = m_instance->AcquirePages();
}

// The textures are freed only if no other font still holds the same handle.
void CGfxFont::Unload()
{
    m_pages.reset();
}

void CGfxFont::Restore()
{
    if (NeedsRebuild())
        Rebuild();
}

// Sets the sizes first because Scale reads them, then derives the metrics from the instance, then
// lets explicit values in the definition replace them. Those are taken as display pixels and are
// not scaled.
void CGfxFont::ApplyDefinition(const SFontDesc& definition)
{
    m_size = int16_t(definition.size);
    m_genSize = int16_t(definition.gensize);
    if (m_instance) {
        m_ascender = Scale(m_instance->ascender, m_size, m_genSize);
        m_descender = Scale(m_instance->descender, m_size, m_genSize);
        m_lineHeight = Scale(m_instance->lineHeight, m_size, m_genSize);
        m_inkTop = Scale(m_instance->maxTop, m_size, m_genSize);
        m_inkBottom = Scale(m_instance->minBottom, m_size, m_genSize);
    }
    if (definition.hasAscender)
        m_ascender = int16_t(definition.ascender);
    if (definition.hasDescender)
        m_descender = int16_t(definition.descender);
    if (definition.hasLineHeight)
        m_lineHeight = int16_t(definition.lineHeight);
    m_hasShadow = definition.hasShadow;
    m_shadowOffset[0] = definition.shadowOffset.x;
    m_shadowOffset[1] = definition.shadowOffset.y;
    m_shadowColor[0] = definition.shadowColor.r;
    m_shadowColor[1] = definition.shadowColor.g;
    m_shadowColor[2] = definition.shadowColor.b;
    m_shadowColor[3] = definition.shadowColor.a;
}

// If the manager is gone or no longer knows the name, the font keeps the metrics it has.
void CGfxFont::RefreshMetrics()
{
    std::shared_ptr<CGfxFontManager> manager = m_manager.lock();
    SFontDesc definition;
    if (manager && manager->GetDefinition(m_name, definition))
        ApplyDefinition(definition);
}

bool CGfxFont::NeedsRebuild()
{
    std::shared_ptr<CGfxFontManager> manager = m_manager.lock();
    SFontDesc definition;
    // A definition that cannot be found is no reason to rebuild, so the font stays usable as it
    // is.
    if (!manager || !manager->GetDefinition(m_name, definition))
        return false;
    if (definition.size != m_size || definition.gensize != m_genSize)
        return true;
    if (!m_instance || definition.source != m_instance->name)
        return true;
    if (definition.shadowColor.r != m_shadowColor[0] || definition.shadowColor.g != m_shadowColor[1] ||
        definition.shadowColor.b != m_shadowColor[2] || definition.shadowColor.a != m_shadowColor[3])
        return true;
    return definition.shadowOffset.x != m_shadowOffset[0] || definition.shadowOffset.y != m_shadowOffset[1];
}

// Lets go of the old instance and has the manager make a new one under the current definition. If
// that fails, the old instance stays in use and gets its pages back, and the result is false.
bool CGfxFont::Rebuild()
{
    std::shared_ptr<CGfxFontManager> manager = m_manager.lock();
    m_pages.reset();
    if (manager && m_instance)
        manager->ReleaseInstance(m_instance->key);
    RefreshMetrics();
    if (!manager)
        return false;
    std::shared_ptr<CGfxFont> made = manager->Create(m_name);
    if (made && made->m_instance) {
        m_instance = made->m_instance;
        // Runs a second time because the first pass scaled the metrics of the old instance.
        RefreshMetrics();
    }
    if (m_instance)
        m_pages = m_instance->AcquirePages();
    return made != nullptr;
}

// Needs an instance, which Create gives each font it returns.
const SGlyph& CGfxFont::FindGlyph(uint32_t codePoint) const
{
    return m_instance->FindGlyph(codePoint);
}

std::shared_ptr<ITexture> CGfxFont::GetPageTexture(int page) const
{
    return m_instance->GetPageTexture(page);
}

int CGfxFont::GetPageCount() const
{
    return m_instance ? m_instance->GetPageCount() : 0;
}

int CGfxFont::GetInstanceAscender() const
{
    return m_instance ? m_instance->ascender : 0;
}

uint32_t CGfxFont::GetShadowColorArgb(const color& tint) const
{
    // Only the tint's alpha is used: the shadow fades with the text but keeps its own colour. A
    // shadow alpha of 0.5 under a tint alpha of 0.5 gives 0.25.
    return PackArgb(color{m_shadowColor[0], m_shadowColor[1], m_shadowColor[2], m_shadowColor[3] * tint.a});
}

// Adds up unrounded advances and scales once at the end: advances 10 and 12 at size 16 and
// generated size 32 give 22 * 0.5 = 11. Stops at count or at the end of the text, whichever comes
// first. The ascent is never below 0 nor the descent above it.
float CGfxFont::MeasureChars(int count, const std::string& text, float* ascent, float* descent)
{
    float width = 0.0f;
    int top = 0, bottom = 0;
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < count && cursor < end; ++i) {
        const SGlyph& glyph = FindGlyph(DecodeUtf8Char(cursor, end));
        width += float(glyph.advance);
        top = std::max(top, int(glyph.top));
        bottom = std::min(bottom, int(glyph.top) - int(glyph.height));
    }
    const float scale = ScaleFactor(m_size, m_genSize);
    if (ascent)
        *ascent = float(top) * scale;
    if (descent)
        *descent = float(bottom) * scale;
    return width * scale;
}

float CGfxFont::MeasureText(const std::string& text, float* ascent, float* descent)
{
    return MeasureChars(CountUtf8Chars(text), text, ascent, descent);
}

// Writes count entries into each array given, and either may be null. With advances 10 and 12 at
// half scale, positions are 0 and 5 and advances 5 and 6.
void CGfxFont::GetAdvances(const std::string& text, int count, float* positions, float* advances)
{
    const float scale = ScaleFactor(m_size, m_genSize);
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    float position = 0.0f;
    for (int i = 0; i < count; ++i) {
        // Past the end of the text, code point 0 stands in, so the remaining entries are filled
        // too.
        const uint32_t codePoint = cursor < end ? DecodeUtf8Char(cursor, end) : 0;
        const float advance = float(FindGlyph(codePoint).advance) * scale;
        if (positions)
            positions[i] = position;
        if (advances)
            advances[i] = advance;
        position += advance;
    }
}

// ---- CGfxFontManager -----------------------------------------------------------------------------------

bool CGfxFontManager::GetDefinition(const std::string& name, SFontDesc& out) const
{
    return m_services.getFontDefinition && m_services.getFontDefinition(name, out);
}

std::shared_ptr<CGfxFontInstance> CGfxFontManager::FindInstance(const std::string& key) const
{
    auto found = m_instances.find(key);
    return found == m_instances.end() ? nullptr : found->second;
}

std::shared_ptr<CGfxFont> CGfxFontManager::Create(const std::string& name)
{
    SFontDesc definition;
    if (!GetDefinition(name, definition))
        return {};
    const std::string key = MakeFontInstanceKey(definition);
    std::shared_ptr<CGfxFontInstance> instance = FindInstance(key);
    if (!instance) {
        std::set<uint32_t> codePoints;
        if (m_services.getFontCharacters)
            m_services.getFontCharacters(definition.source, definition.gensize, codePoints);
        instance = std::make_shared<CGfxFontInstance>();
        const bool editor = m_services.isEditorMode && m_services.isEditorMode();
        if (!editor && !IsOptionSet(m_services, kFontOptionNoSideFiles)) {
            // Outside the editor the side file comes first, and the font file is rasterised only
            // for a dynamic font whose side file did not load. In the editor, or with side files
            // switched off, it is always rasterised.
            if (!instance->LoadDescFile(key + ".desc") && definition.dynamic)
                instance->BuildFromFontFile(definition, codePoints);
        } else {
            instance->BuildFromFontFile(definition, codePoints);
        }
        instance->count = 1;
        instance->key = key;
        // Stored even when loading failed, so further requests for this key return nothing without
        // trying the files again.
        m_instances[key] = instance;
    }
    if (!instance->valid)
        return {};
    std::shared_ptr<CGfxFont> font = CGfxResource::MakeOwned<CGfxFont>();
    // Weak, so fonts do not keep the manager alive; weak_from_this gives a usable link only if a
    // shared_ptr owns the manager.
    font->m_manager = weak_from_this();
    font->m_name = name;
    font->m_instance = instance;
    font->ApplyDefinition(definition);
    return font;
}

// Removes only the manager's own reference; fonts that still hold the instance keep it alive. An
// unknown key is ignored.
void CGfxFontManager::ReleaseInstance(const std::string& key)
{
    auto found = m_instances.find(key);
    if (found == m_instances.end() || found->second->count <= 0)
        return;
    if (--found->second->count == 0)
        m_instances.erase(found);
}

SGfxFontServices MakeFontServices(const std::shared_ptr<CFontRegistry>& registry)
{
    // The callbacks hold the registry weakly and report failure once it is gone. The editor and
    // option callbacks are not set here; Create and IsOptionSet take an unset one as "no".
    std::weak_ptr<CFontRegistry> weak = registry;
    SGfxFontServices services;
    services.getFontDefinition = [weak](const std::string& name, SFontDesc& out) {
        std::shared_ptr<CFontRegistry> fonts = weak.lock();
        return fonts && fonts->GetFontDesc(name, out);
    };
    services.getFontCharacters = [weak](const std::string& source, int genSize, std::set<uint32_t>& out) {
        std::shared_ptr<CFontRegistry> fonts = weak.lock();
        return fonts && fonts->GetFontCharset(source, genSize, out);
    };
    return services;
}

} // namespace Tovik
