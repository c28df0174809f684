// Fonts of the graphics layer: glyph records and pages, the font instance (one font file at one generation
// size, read from a pre-rendered side file or rasterised with FreeType), the named font over it, and the
// font manager that caches both.
#pragma once

#include "gfx/gfx_resource.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class IRenderer;
class ITexture;
struct SFontDesc;
struct color;

// Glyph states.
enum : int16_t {
    GLYPH_MEASURED = 0,
    GLYPH_PLACED = 1,
    GLYPH_FINAL = 2,
    GLYPH_MISSING = 3,
    GLYPH_SUBSTITUTED = 4,
};

// One glyph: 36 bytes, the same layout in memory and in the side file.
struct SGlyph {
    int16_t state = GLYPH_MEASURED;
    int16_t width = 0;
    int16_t height = 0;
    int16_t top = 0;  // baseline up to the bitmap's top row
    int16_t left = 0; // pen position to the bitmap's left column
    int16_t advance = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t page = 0;
    int16_t padding = 0;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
};
static_assert(sizeof(SGlyph) == 36, "glyph records are 36 bytes");

struct SGlyphPage {
    int16_t width = 0;
    int16_t height = 0;
    std::shared_ptr<ITexture> texture;
};

// Limits of the glyph pages.
constexpr int kFontPageMinSize = 64;
constexpr int kFontPageMaxSize = 1024;
// The renderer option bit that turns the side files off.
constexpr uint32_t kFontOptionNoSideFiles = 0x8000;

// Source + "_" + generation size, upper-cased, every '.' of the source made '_'.
std::string MakeFontInstanceKey(const SFontDesc& definition);
// Characters by lead byte: 110xxxxx starts 2 bytes, 1110xxxx 3, 11110xxx 4, any other byte 1.
int CountUtf8Chars(const std::string& text);
// The width of the first glyph page for the records still to place.
int ComputeFontPageWidth(int remaining, int64_t sumOfWidths, int codePointCount, int largestHeight,
                         int largestWidth);

// Places the measured glyphs (state 0) on pages, shortest first, and appends the pages. finalise is called
// for each glyph of a finished page (state 1) once its page index, rectangle and state 2 are set; it fills
// the bearings and advance and answers false when the glyph cannot be loaded, which makes it missing.
// A glyph larger than the biggest page is refused as missing. anySize: page heights need not be powers of
// two.
void PackFontGlyphs(std::map<uint32_t, SGlyph>& glyphs, int codePointCount, bool anySize,
                    std::vector<SGlyphPage>& pages, const std::function<bool(uint32_t, SGlyph&)>& finalise);

struct SRenderedGlyphs;

class CGfxFontInstance : public std::enable_shared_from_this<CGfxFontInstance> {
public:
    CGfxFontInstance() = default;
    virtual ~CGfxFontInstance();
    CGfxFontInstance(const CGfxFontInstance&) = delete;
    CGfxFontInstance& operator=(const CGfxFontInstance&) = delete;

    // 160 is looked up as 32; a code point not in the map gives the missing glyph.
    const SGlyph& FindGlyph(uint32_t codePoint) const;
    // The page's texture; the renderer's default texture past the pages or for a page without one.
    std::shared_ptr<ITexture> GetPageTexture(int page) const;
    int GetPageCount() const { return int(pages.size()); }
    // A usage reference of the page textures; they are made when no reference is alive and released with
    // the last one.
    std::shared_ptr<void> AcquirePages();
    bool ArePagesInUse() const { return !m_pagesHandle.expired(); }

    // Reads a side file into this empty instance.
    bool LoadDescFile(const std::string& fileName);
    // Rasterises the code points of the font file at the definition's generation size.
    bool BuildFromFontFile(const SFontDesc& definition, const std::set<uint32_t>& codePoints);
    // Makes the page textures on the backend.
    bool CreatePageTextures(IRenderer& backend);
    void ReleasePageTextures();
    // Sets the missing glyph from the metrics and the page count.
    void SetMissingGlyph();

    std::vector<SGlyphPage> pages;
    std::map<uint32_t, SGlyph> glyphs;
    std::string name;
    int16_t maxTop = 0;
    int16_t minBottom = 0;
    int16_t genSize = 0;
    int16_t ascender = 0;
    int16_t descender = 0;
    int16_t lineHeight = 0;
    int count = 0;
    SGlyph missingGlyph;
    bool fromSideFile = false;
    bool valid = false;
    std::string key;

private:
    void UpdateInk(const SGlyph& glyph);
    // Gives each glyph the font lacks the record of its plain replacement (a typographic quote or dash
    // borrows the straight one) and drops the others, which then read as the missing glyph.
    void SettleMissingGlyphs();
    bool CreateRasterisedPages(IRenderer& backend);

    std::weak_ptr<void> m_pagesHandle;
    // The glyphs' coverage as rendered while the instance was built, kept until the first pages are made
    // from it (later pages render from the font file again).
    std::shared_ptr<SRenderedGlyphs> m_rendered;
};

class IGfxFont {
public:
    virtual ~IGfxFont() = default;
    virtual int GetSize() = 0;
    virtual int GetGenSize() = 0;
    virtual int GetAscender() = 0;
    virtual int GetDescender() = 0;
    virtual int GetLineHeight() = 0;
    virtual int GetFullHeight() = 0;
    virtual int GetInkTop() = 0;
    virtual int GetInkBottom() = 0;
    virtual int GetInkHeight() = 0;
    virtual bool HasShadow() = 0;
    using ShadowOffset = float[2];
    using ShadowColor = float[4];
    virtual const ShadowOffset& GetShadowOffset() = 0;
    virtual const ShadowColor& GetShadowColor() = 0;
    // Per code point: the advance in layout pixels and the sum of the advances before it; either array may
    // be null.
    virtual void GetAdvances(const std::string& text, int count, float* positions, float* advances) = 0;
    virtual float MeasureText(const std::string& text, float* ascent, float* descent) = 0;
    virtual float MeasureChars(int count, const std::string& text, float* ascent, float* descent) = 0;
    virtual bool Rebuild() = 0;
};

class CGfxFontManager;

class CGfxFont : public CGfxResource, public IGfxFont {
public:
    ~CGfxFont() override;

    void Load() override;
    void Unload() override;
    void Restore() override;
    virtual void RefreshMetrics();

    int GetSize() override { return m_size; }
    int GetGenSize() override { return m_genSize; }
    int GetAscender() override { return m_ascender; }
    int GetDescender() override { return m_descender; }
    int GetLineHeight() override { return m_lineHeight; }
    int GetFullHeight() override { return m_ascender - m_descender; }
    int GetInkTop() override { return m_inkTop; }
    int GetInkBottom() override { return m_inkBottom; }
    int GetInkHeight() override { return m_inkTop - m_inkBottom; }
    bool HasShadow() override { return m_hasShadow; }
    const ShadowOffset& GetShadowOffset() override { return m_shadowOffset; }
    const ShadowColor& GetShadowColor() override { return m_shadowColor; }
    void GetAdvances(const std::string& text, int count, float* positions, float* advances) override;
    float MeasureText(const std::string& text, float* ascent, float* descent) override;
    float MeasureChars(int count, const std::string& text, float* ascent, float* descent) override;
    bool Rebuild() override;

    bool NeedsRebuild();
    const SGlyph& FindGlyph(uint32_t codePoint) const;
    std::shared_ptr<ITexture> GetPageTexture(int page) const;
    int GetPageCount() const;
    // The instance's ascender, unscaled.
    int GetInstanceAscender() const;
    // The shadow colour with its alpha times the colour's alpha, packed as 32-bit ARGB.
    uint32_t GetShadowColorArgb(const color& tint) const;

    const std::string& GetName() const { return m_name; }
    const std::shared_ptr<CGfxFontInstance>& GetInstance() const { return m_instance; }
    bool HasPages() const { return m_pages != nullptr; }

private:
    friend class CGfxFontManager;
    friend class CGfxResource;
    CGfxFont() = default;
    void ApplyDefinition(const SFontDesc& definition);

    std::weak_ptr<CGfxFontManager> m_manager;
    std::shared_ptr<CGfxFontInstance> m_instance;
    std::shared_ptr<void> m_pages;
    int16_t m_size = 0;
    int16_t m_genSize = 0;
    int16_t m_ascender = 0;
    int16_t m_descender = 0;
    int16_t m_lineHeight = 0;
    int16_t m_inkTop = 0;
    int16_t m_inkBottom = 0;
    bool m_hasShadow = false;
    float m_shadowOffset[2] = {};
    float m_shadowColor[4] = {};
    std::string m_name;
};

// What the font manager asks of the engine.
struct SGfxFontServices {
    // The font definition of a name; false when there is none.
    std::function<bool(const std::string& name, SFontDesc& out)> getFontDefinition;
    // The characters registered for a font file at a generation size.
    std::function<bool(const std::string& source, int genSize, std::set<uint32_t>& out)> getFontCharacters;
    std::function<bool()> isEditorMode;
    // The renderer's option word (bit 0x8000 turns off the side files).
    std::function<bool(uint32_t bits)> isOptionSet;
};

class CFontRegistry;
// Definitions and characters read from the engine's font registry (held weakly).
SGfxFontServices MakeFontServices(const std::shared_ptr<CFontRegistry>& registry);

class CGfxFontManager : public CResourceManager<CGfxFont>,
                        public std::enable_shared_from_this<CGfxFontManager> {
public:
    explicit CGfxFontManager(SGfxFontServices services = {}) : m_services(std::move(services)) {}
    void SetServices(SGfxFontServices services) { m_services = std::move(services); }

    std::shared_ptr<CGfxFont> Create(const std::string& name) override;
    virtual void ReleaseInstance(const std::string& key);

    bool GetDefinition(const std::string& name, SFontDesc& out) const;
    std::shared_ptr<CGfxFontInstance> FindInstance(const std::string& key) const;
    size_t GetInstanceCount() const { return m_instances.size(); }

private:
    SGfxFontServices m_services;
    std::map<std::string, std::shared_ptr<CGfxFontInstance>> m_instances;
};

} // namespace Tovik
