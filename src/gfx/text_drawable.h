// The text drawable: CGfxText2D draws one run of text in one font as glyph quads held in the shared vertex
// and index buffers, one indexed draw per glyph page, with the font's drop shadow and pixel snapping.
#pragma once

#include "gfx/gfx_buffers.h"
#include "gfx/gfx_object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CGfxFont;
class IGfxFont;

// The glyphs of one page: a run of the drawable's index range.
struct SGfxTextBatch {
    int32_t Page = 0;
    int32_t FirstIndex = 0;
    int32_t TriangleCount = 0;
};

class IGfxText2D : public virtual IGfxObject2D {
public:
    virtual const std::string& GetText() = 0;
    virtual bool SetText(const std::string& text) = 0;
    virtual const std::string& GetFontName() = 0;
    virtual bool SetFont(const std::string& name) = 0;
    virtual float GetTextWidth() = 0;
    virtual int GetFontHeight() = 0;
    virtual bool SetPixelAlign(bool align) = 0;
    virtual bool GetPixelAlign() = 0;
    virtual std::shared_ptr<IGfxFont> GetFont() = 0;
    virtual int GetFontAscender() = 0;
    virtual int GetFontDescender() = 0;
    virtual int GetFontFullHeight() = 0;
    virtual int GetFontLineHeight() = 0;
    virtual float GetTextAscent() = 0;
    virtual float GetTextDescent() = 0;
    virtual float GetTextHeight() = 0;
    // The font's line height as the distance from one text line to the next.
    virtual float GetLineHeight() = 0;
};

class CGfxText2D : public CGfxObject2D, public virtual IGfxText2D {
public:
    CGfxText2D() = default;
    ~CGfxText2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& backend) override;
    bool Draw(const std::shared_ptr<IRenderer>& backend) override;
    bool OnLoad() override;
    bool OnUnload() override;
    bool ReloadDeviceData() override;
    bool SetColor(const color& value) override;

    const std::string& GetText() override { return m_text; }
    bool SetText(const std::string& text) override;
    const std::string& GetFontName() override { return m_fontName; }
    bool SetFont(const std::string& name) override;
    float GetTextWidth() override;
    int GetFontHeight() override;
    bool SetPixelAlign(bool align) override;
    bool GetPixelAlign() override { return m_pixelAlign; }
    std::shared_ptr<IGfxFont> GetFont() override;
    int GetFontAscender() override;
    int GetFontDescender() override;
    int GetFontFullHeight() override;
    int GetFontLineHeight() override;
    float GetTextAscent() override;
    float GetTextDescent() override;
    float GetTextHeight() override;
    float GetLineHeight() override { return float(GetFontLineHeight()); }

    // The world transform the glyphs are drawn with.
    matrix4 GetTextTransform(IRenderer& backend);

    const std::vector<SGfxTextBatch>& GetBatches() const { return m_batches; }
    const SGfxBufferRange& GetVertexRange() const { return m_vertices; }
    const SGfxBufferRange& GetIndexRange() const { return m_indices; }
    bool UsesWideIndices() const { return m_wideIndices; }
    const std::shared_ptr<CGfxFont>& GetHeldFont() const { return m_font; }

private:
    std::shared_ptr<CGfxFont> FontForMetrics();
    void Measure();
    // The quad count the ranges are sized for: one quad per character (two with a shadow), in steps of 20.
    uint32_t QuadCapacity(CGfxFont& font) const;
    bool BuildVertices();
    bool BuildIndices();

    std::string m_text;
    std::string m_fontName = "Default";
    float m_textWidth = 0.0f;
    float m_textAscent = 0.0f;
    float m_textDescent = 0.0f;
    bool m_layoutDirty = false;
    bool m_pixelAlign = true;
    bool m_wideIndices = false;
    std::vector<SGfxTextBatch> m_batches;
    SGfxBufferRange m_vertices;
    SGfxBufferRange m_indices;
    std::shared_ptr<CGfxFont> m_font;
};

} // namespace Tovik
