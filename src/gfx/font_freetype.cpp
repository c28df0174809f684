// FreeType rasterisation of font instances: the library, face and stream holders over a graphics stream,
// measuring and packing the glyphs into pages, and drawing the page textures.
#include "gfx/font.h"

#include "filesystem/font_desc.h"
#include "gfx/gfx_file_system.h"
#include "gfx/gfx_renderer.h"
#include "platform/log.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace Tovik {

namespace FontHelpers2 {

// A FreeType stream record reading a graphics stream.
struct sStreamRec {
    FT_StreamRec record{};
    std::shared_ptr<CGfxStream> stream;
};

struct sFace {
    FT_Face face = nullptr;
    std::shared_ptr<sStreamRec> stream;
    ~sFace()
    {
        if (face)
            FT_Done_Face(face);
    }
};

struct sLib {
    FT_Library library = nullptr;
    std::shared_ptr<sFace> face;
    ~sLib()
    {
        face.reset();
        if (library)
            FT_Done_FreeType(library);
    }
};

} // namespace FontHelpers2

// One glyph's coverage, one byte a pixel, rows top down.
struct SGlyphCoverage {
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> bytes;
};

struct SRenderedGlyphs {
    std::map<uint32_t, SGlyphCoverage> glyphs;
};

namespace {

using FontHelpers2::sFace;
using FontHelpers2::sLib;
using FontHelpers2::sStreamRec;

unsigned long ReadStream(FT_Stream record, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    auto* holder = static_cast<std::shared_ptr<CGfxStream>*>(record->descriptor.pointer);
    CGfxStream* stream = holder ? holder->get() : nullptr;
    if (!stream)
        return count == 0 ? 1 : 0;
    if (offset != record->pos || stream->Tell() != offset) {
        if (offset > 0xFFFFFFFFul || !stream->Seek(uint32_t(offset)))
            return count == 0 ? 1 : 0;
    }
    if (count == 0)
        return 0;
    const uint32_t wanted = count > 0xFFFFFFFFul ? 0xFFFFFFFFu : uint32_t(count);
    return stream->Read(buffer, wanted);
}

void CloseStream(FT_Stream record)
{
    auto* holder = static_cast<std::shared_ptr<CGfxStream>*>(record->descriptor.pointer);
    if (holder)
        holder->reset();
}

void QueryLibraryVersionOnce(FT_Library library)
{
    static bool queried = false;
    if (queried)
        return;
    queried = true;
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
}

FT_Int32 LoadFlags(int genSize)
{
    FT_Int32 flags = FT_LOAD_RENDER;
    if (genSize < 8)
        flags |= FT_LOAD_TARGET_MONO;
    return flags;
}

// Opens the font file through the graphics file system at the generation size.
std::shared_ptr<sLib> OpenFace(const std::string& source, int genSize)
{
    std::shared_ptr<CGfxFileSystem> files = GetGfxFileSystem();
    if (!files)
        return {};
    auto streamRec = std::make_shared<sStreamRec>();
    // The whole file is read at once: FreeType reads a face in many small pieces at scattered offsets.
    streamRec->stream = files->OpenGfxStream(source, true);
    if (!streamRec->stream) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CGfxFontInstance::OpenFace", "'%s' does not open", source.c_str());
        return {};
    }
    streamRec->record.size = streamRec->stream->GetSize();
    streamRec->record.pos = 0;
    streamRec->record.descriptor.pointer = &streamRec->stream;
    streamRec->record.read = &ReadStream;
    streamRec->record.close = &CloseStream;

    auto lib = std::make_shared<sLib>();
    if (FT_Init_FreeType(&lib->library) != 0) {
        lib->library = nullptr;
        return {};
    }
    QueryLibraryVersionOnce(lib->library);
    auto face = std::make_shared<sFace>();
    face->stream = streamRec;
    FT_Open_Args args{};
    if (const uint8_t* bytes = streamRec->stream->GetData()) {
        args.flags = FT_OPEN_MEMORY;
        args.memory_base = bytes;
        args.memory_size = FT_Long(streamRec->stream->GetDataSize());
    } else {
        args.flags = FT_OPEN_STREAM;
        args.stream = &streamRec->record;
    }
    if (FT_Open_Face(lib->library, &args, 0, &face->face) != 0) {
        face->face = nullptr;
        TOVIK_LOG(nullptr, LOG_ERROR, "CGfxFontInstance::OpenFace", "'%s' is no font FreeType reads",
                  source.c_str());
        return {};
    }
    lib->face = face;
    if (FT_Set_Char_Size(face->face, 0, FT_F26Dot6(genSize) * 64, 96, 96) != 0) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CGfxFontInstance::OpenFace", "'%s' has no size %d", source.c_str(),
                  genSize);
        return {};
    }
    return lib;
}

// A rendered bitmap as one coverage byte a pixel, rows top down (empty for a pixel mode without coverage).
SGlyphCoverage ToCoverage(const FT_Bitmap& bitmap)
{
    SGlyphCoverage coverage;
    if (!bitmap.buffer ||
        (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY))
        return coverage;
    coverage.width = int(bitmap.width);
    coverage.rows = int(bitmap.rows);
    coverage.bytes.assign(size_t(coverage.width) * size_t(coverage.rows), 0);
    const int pitch = std::abs(bitmap.pitch);
    for (int r = 0; r < coverage.rows; ++r) {
        const int sourceRow = bitmap.pitch >= 0 ? r : coverage.rows - 1 - r;
        const unsigned char* source = bitmap.buffer + size_t(sourceRow) * size_t(pitch);
        uint8_t* target = coverage.bytes.data() + size_t(r) * size_t(coverage.width);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int c = 0; c < coverage.width; ++c)
                target[c] = (source[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
        } else {
            std::copy(source, source + coverage.width, target);
        }
    }
    return coverage;
}

// Copies a glyph's coverage to (x, y) of an 8-bit page, clipped to the glyph's rectangle and the page.
void CopyCoverage(const SGlyphCoverage& coverage, const SGlyph& glyph, int pageWidth, int pageHeight,
                  std::vector<uint8_t>& page)
{
    const int width = std::min<int>({coverage.width, glyph.width, pageWidth - glyph.x});
    const int rows = std::min<int>({coverage.rows, glyph.height, pageHeight - glyph.y});
    if (width <= 0 || rows <= 0 || glyph.x < 0 || glyph.y < 0)
        return;
    for (int r = 0; r < rows; ++r) {
        const uint8_t* source = coverage.bytes.data() + size_t(r) * size_t(coverage.width);
        std::copy(source, source + width,
                  page.data() + size_t(glyph.y + r) * size_t(pageWidth) + size_t(glyph.x));
    }
}

uint32_t SubstituteFor(uint32_t codePoint)
{
    switch (codePoint) {
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
    case 0x2036:
        return 0x22;
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
    case 0x2035:
        return 0x27;
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
        return 0x2D;
    default:
        return 0;
    }
}

} // namespace

bool CGfxFontInstance::BuildFromFontFile(const SFontDesc& definition, const std::set<uint32_t>& codePoints)
{
    if (codePoints.empty() || definition.gensize < 1)
        return false;
    std::shared_ptr<CGfxFileSystem> files = GetGfxFileSystem();
    if (!files || !files->FileExists(definition.source))
        return false;
    std::shared_ptr<IRenderer> backend = GetLowLevelRenderer();
    const bool anySize = backend && backend->HasNpotSupport();
    name = definition.source;

    std::shared_ptr<sLib> lib = OpenFace(definition.source, definition.gensize);
    if (!lib)
        return false;
    FT_Face face = lib->face->face;

    ascender = int16_t(face->size->metrics.ascender >> 6);
    descender = int16_t(face->size->metrics.descender >> 6);
    lineHeight = int16_t(face->size->metrics.height >> 6);
    maxTop = minBottom = 0;
    genSize = int16_t(definition.gensize);
    const FT_Int32 flags = LoadFlags(definition.gensize);

    glyphs.clear();
    pages.clear();
    // Each glyph is rendered once: its size, bearings and advance are measured and its coverage kept for
    // the pages.
    auto rendered = std::make_shared<SRenderedGlyphs>();
    for (uint32_t codePoint : codePoints) {
        SGlyph glyph;
        const FT_UInt index = FT_Get_Char_Index(face, codePoint);
        if (index == 0 || FT_Load_Glyph(face, index, flags) != 0) {
            glyph.state = GLYPH_MISSING;
        } else {
            const FT_GlyphSlot slot = face->glyph;
            glyph.state = GLYPH_MEASURED;
            if (slot->bitmap.buffer) {
                glyph.width = int16_t(std::min<unsigned>(slot->bitmap.width, 0x7FFF));
                glyph.height = int16_t(std::min<unsigned>(slot->bitmap.rows, 0x7FFF));
            }
            rendered->glyphs[codePoint] = ToCoverage(slot->bitmap);
            glyph.top = int16_t(slot->bitmap_top);
            glyph.left = int16_t(slot->bitmap_left);
            glyph.advance = int16_t(slot->advance.x >> 6);
        }
        glyphs[codePoint] = glyph;
    }

    PackFontGlyphs(glyphs, int(codePoints.size()), anySize, pages, [&](uint32_t, SGlyph& glyph) {
        UpdateInk(glyph);
        return true;
    });
    m_rendered = std::move(rendered);
    // The glyph records are final once the instance is built: making the page textures later (on the
    // thread that draws) must not change a record that text laid out elsewhere (on a loading job) reads.
    if (!pages.empty() && pages[0].width > 0 && pages[0].height > 0)
        SettleMissingGlyphs();
    SetMissingGlyph();
    fromSideFile = false;
    valid = true;
    return true;
}

void CGfxFontInstance::SettleMissingGlyphs()
{
    std::vector<uint32_t> unmatched;
    for (auto& [codePoint, glyph] : glyphs) {
        if (glyph.state != GLYPH_MISSING)
            continue;
        const uint32_t replacement = SubstituteFor(codePoint);
        auto found = replacement ? glyphs.find(replacement) : glyphs.end();
        if (found != glyphs.end()) {
            glyph = found->second;
            glyph.state = GLYPH_SUBSTITUTED;
        } else {
            unmatched.push_back(codePoint);
        }
    }
    for (uint32_t codePoint : unmatched)
        glyphs.erase(codePoint);
}

bool CGfxFontInstance::CreateRasterisedPages(IRenderer& backend)
{
    // The coverage rendered while building serves the first pages; a glyph it lacks, and any later
    // pages, are rendered from the font file.
    const std::shared_ptr<SRenderedGlyphs> rendered = std::move(m_rendered);
    m_rendered.reset();
    std::shared_ptr<sLib> lib;
    bool opened = false;
    auto openFace = [&]() -> FT_Face {
        if (!opened) {
            opened = true;
            lib = OpenFace(name, genSize);
        }
        return lib ? lib->face->face : nullptr;
    };
    if (!rendered && !openFace())
        return false;
    const FT_Int32 flags = LoadFlags(genSize);
    bool allMade = true;
    for (size_t p = 0; p < pages.size(); ++p) {
        SGlyphPage& page = pages[p];
        const int width = page.width, height = page.height;
        if (width <= 0 || height <= 0)
            continue;
        std::vector<uint8_t> coverage(size_t(width) * size_t(height), 0);
        // Glyphs missing from the font were never placed; they are settled with the first page (a built
        // instance has settled them already, so this only changes glyphs added since).
        if (p == 0)
            SettleMissingGlyphs();
        for (auto& [codePoint, glyph] : glyphs) {
            if (glyph.page != int16_t(p) || glyph.state == GLYPH_MISSING || glyph.state == GLYPH_SUBSTITUTED)
                continue;
            if (rendered) {
                auto kept = rendered->glyphs.find(codePoint);
                if (kept != rendered->glyphs.end()) {
                    CopyCoverage(kept->second, glyph, width, height, coverage);
                    continue;
                }
            }
            FT_Face face = openFace();
            if (!face || FT_Load_Char(face, codePoint, flags) != 0 || !face->glyph->bitmap.buffer)
                continue;
            CopyCoverage(ToCoverage(face->glyph->bitmap), glyph, width, height, coverage);
        }
        std::vector<uint32_t> pixels(coverage.size());
        for (size_t i = 0; i < coverage.size(); ++i)
            pixels[i] = (uint32_t(coverage[i]) << 24) | 0xFFFFFFu;
        page.texture = backend.CreateTexture(width, height, pixels.data(), 0);
        if (!page.texture) {
            TOVIK_LOG(this, LOG_WARNING, "CGfxFontInstance::CreatePageTextures",
                      "'%s': page %zu of %d x %d has no texture", name.c_str(), p, width, height);
            allMade = false;
        }
    }
    return allMade;
}

} // namespace Tovik
