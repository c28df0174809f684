// CGfxText2D: measuring, glyph quads and their page batches in the shared buffers, drawing page by page and
// the pixel-snapped text transform.
#include "gfx/text_drawable.h"

#include "core/string_utils.h"
#include "gfx/font.h"
#include "gfx/font_rounding.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "renderer/renderer.h"

#include <cmath>

namespace Tovik {

namespace {

// Turns a UTF-8 string into textured glyph quads in shared vertex and index ranges and draws them
// with one indexed call per glyph page. Setters only record the new value and mark the ranges
// dirty; Prepare rebuilds whatever is dirty, and Draw uses what Prepare left behind, so Prepare
// has to run first. BuildVertices and BuildIndices run separately but share one layout: character
// i owns the i-th group of four vertices, or of eight when the font has a shadow. Measuring runs
// apart from this, on demand, and also works before a font is held.
constexpr uint32_t kQuadStep = 20;
// Vertices a 16-bit index reaches from the start of the range.
constexpr uint32_t kShortIndexVertices = 65536;

// Returns the number of code points, not bytes. The position of a code point in out is the
// character number from which both builders derive its quad, so they must decode the text the same
// way.
uint32_t DecodeAll(const std::string& text, std::vector<uint32_t>& out)
{
    out.clear();
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    while (cursor < end)
        out.push_back(DecodeUtf8Char(cursor, end));
    return uint32_t(out.size());
}

bool SameColor(const color& a, const color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

namespace {
// A usage reference of the named font from the graphics renderer; empty without one.
std::shared_ptr<CGfxFont> AcquireRendererFont(const std::string& name)
{
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    return renderer ? renderer->AcquireFont(name) : nullptr;
}
} // namespace

// The ranges lie in shared buffers, so they have to be handed back explicitly; destroying the
// range members does not do it here.
CGfxText2D::~CGfxText2D()
{
    ReleaseIndices(m_indices);
    ReleaseVertices(m_vertices);
}

// Prefers the held font. Otherwise it looks the name up without storing the result in m_font, so
// measuring a drawable that is not loaded takes no usage reference. Null when there is no
// renderer.
std::shared_ptr<CGfxFont> CGfxText2D::FontForMetrics()
{
    if (m_font)
        return m_font;
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    return renderer ? renderer->FindFont(m_fontName) : nullptr;
}

std::shared_ptr<IGfxFont> CGfxText2D::GetFont()
{
    return FontForMetrics();
}

// Caches width, ascent and descent until the text or font changes. Without a font the flag stays
// set, so the getters return the previous values (0 at first) and the next call tries again.
void CGfxText2D::Measure()
{
    if (!m_layoutDirty)
        return;
    std::shared_ptr<CGfxFont> font = FontForMetrics();
    if (!font)
        return;
    m_textWidth = font->MeasureText(m_text, &m_textAscent, &m_textDescent);
    m_layoutDirty = false;
}

bool CGfxText2D::SetText(const std::string& text)
{
    if (text == m_text)
        return true;
    m_text = text;
    m_layoutDirty = true;
    // Both ranges go stale: the vertices hold positions and texture coordinates, and the indices
    // are grouped by the pages the new characters fall on.
    MarkDirty(m_vertices);
    MarkDirty(m_indices);
    return true;
}

bool CGfxText2D::SetFont(const std::string& name)
{
    if (name == m_fontName)
        return true;
    m_fontName = name;
    if (IsLoaded())
        m_font = AcquireRendererFont(m_fontName);
    m_layoutDirty = true;
    MarkDirty(m_vertices);
    MarkDirty(m_indices);
    return true;
}

// The colour is written into every vertex, and the shadow colour is derived from it, so a change
// takes effect only after the next Prepare.
bool CGfxText2D::SetColor(const color& value)
{
    if (SameColor(value, m_color))
        return true;
    CGfxObject2D::SetColor(value);
    MarkDirty(m_vertices);
    MarkDirty(m_indices);
    return true;
}

bool CGfxText2D::SetPixelAlign(bool align)
{
    m_pixelAlign = align;
    return true;
}

float CGfxText2D::GetTextWidth()
{
    Measure();
    return m_textWidth;
}

float CGfxText2D::GetTextAscent()
{
    Measure();
    return m_textAscent;
}

float CGfxText2D::GetTextDescent()
{
    Measure();
    return m_textDescent;
}

// Descent is signed, negative below the baseline: an ascent of 12 and a descent of -3 give a
// height of 15.
float CGfxText2D::GetTextHeight()
{
    Measure();
    return m_textAscent - m_textDescent;
}

int CGfxText2D::GetFontHeight()
{
    std::shared_ptr<CGfxFont> font = FontForMetrics();
    return font ? font->GetFullHeight() : 0;
}

int CGfxText2D::GetFontAscender()
{
    std::shared_ptr<CGfxFont> font = FontForMetrics();
    return font ? font->GetAscender() : 0;
}

int CGfxText2D::GetFontDescender()
{
    std::shared_ptr<CGfxFont> font = FontForMetrics();
    return font ? font->GetDescender() : 0;
}

int CGfxText2D::GetFontFullHeight()
{
    return GetFontHeight();
}

int CGfxText2D::GetFontLineHeight()
{
    std::shared_ptr<CGfxFont> font = FontForMetrics();
    return font ? font->GetLineHeight() : 0;
}

bool CGfxText2D::OnLoad()
{
    if (!m_font)
        m_font = AcquireRendererFont(m_fontName);
    MarkDirty(m_vertices);
    MarkDirty(m_indices);
    return true;
}

// Gives up the buffer ranges but keeps m_font, so ReloadDeviceData can load again without looking
// the font up. OnLoad allocates nothing itself; it marks the ranges dirty for the next Prepare.
bool CGfxText2D::OnUnload()
{
    ReleaseIndices(m_indices);
    ReleaseVertices(m_vertices);
    return true;
}

bool CGfxText2D::ReloadDeviceData()
{
    OnUnload();
    return OnLoad();
}

// Rounding up lets small edits to the text reuse the same ranges. With 23 characters and a shadow
// there are 46 quads, (46 + 19) / 20 * 20 = 60, so 240 vertices and 360 indices; anything from 41
// to 60 quads keeps that size. Empty text gives 0.
uint32_t CGfxText2D::QuadCapacity(CGfxFont& font) const
{
    uint64_t quads = uint64_t(CountUtf8Chars(m_text));
    if (font.HasShadow())
        quads *= 2;
    return uint32_t((quads + kQuadStep - 1) / kQuadStep * kQuadStep);
}

// Returns with the range still dirty on every failure, because ClearDirty comes last; the next
// Prepare then repeats the build.
bool CGfxText2D::BuildVertices()
{
    if (!m_font)
        return false;
    CGfxFont& font = *m_font;
    const uint32_t capacity = QuadCapacity(font);
    if (!HasVertexBuffer(m_vertices) || m_vertices.Count != int32_t(4 * capacity)) {
        if (!AllocateVertices(m_vertices, GFX_FORMAT_TEX1, 4 * capacity))
            return false;
        MarkDirty(m_vertices);
    }
    if (!HasVertexBuffer(m_vertices))
        return false;

    const uint32_t packed = PackArgb(m_color);
    const uint32_t shadow = font.GetShadowColorArgb(m_color);
    const bool hasShadow = font.HasShadow();
    const float dx = font.GetShadowOffset()[0];
    const float dy = font.GetShadowOffset()[1];
    const float ascender = float(font.GetInstanceAscender());

    std::vector<uint32_t> codePoints;
    DecodeAll(m_text, codePoints);
    std::vector<SGfxVertexTex1> vertices;
    vertices.reserve(codePoints.size() * (hasShadow ? 8 : 4));
    // Corner order is top left, top right, bottom left, bottom right. The index pattern in
    // BuildIndices depends on it.
    auto quad = [&](float x0, float y0, float x1, float y1, const SGlyph& g, uint32_t colour) {
        vertices.push_back({x0, y0, 0.0f, colour, g.u0, g.v0});
        vertices.push_back({x1, y0, 0.0f, colour, g.u1, g.v0});
        vertices.push_back({x0, y1, 0.0f, colour, g.u0, g.v1});
        vertices.push_back({x1, y1, 0.0f, colour, g.u1, g.v1});
    };
    float pen = 0.0f;
    for (uint32_t codePoint : codePoints) {
        const SGlyph& g = font.FindGlyph(codePoint);
        // The pen advances along the line while y counts down from its top, with the baseline at
        // ascender. With an ascender of 20, a glyph whose top is 15 starts at y = 5.
        const float x0 = pen + float(g.left);
        const float x1 = x0 + float(g.width);
        const float y0 = ascender - float(g.top);
        const float y1 = y0 + float(g.height);
        // The shadow quad goes in before its glyph, so it takes vertices 8i to 8i+3 and the glyph
        // 8i+4 to 8i+7. BuildIndices relies on this order, which also draws each glyph over its
        // own shadow.
        if (hasShadow)
            quad(x0 + dx, y0 + dy, x1 + dx, y1 + dy, g, shadow);
        quad(x0, y0, x1, y1, g, packed);
        pen += float(g.advance);
    }
    if (!vertices.empty() && !WriteVertices(m_vertices, 0, uint32_t(vertices.size()), vertices.data()))
        return false;
    ClearDirty(m_vertices);
    return true;
}

bool CGfxText2D::BuildIndices()
{
    if (!m_font)
        return false;
    CGfxFont& font = *m_font;
    m_batches.clear();
    const uint32_t capacity = QuadCapacity(font);
    // Past what 16-bit indices reach from the range's first vertex, the indices are 32-bit.
    const bool wide = 4 * uint64_t(capacity) > kShortIndexVertices;
    // A change of index width needs a new range even if the count matches. The limit is 16384
    // quads: a capacity of 16380 needs 65520 vertices and stays 16-bit, while 16400 needs 65600
    // and becomes 32-bit.
    if (!HasIndexBuffer(m_indices) || m_indices.Count != int32_t(6 * capacity) || wide != m_wideIndices) {
        if (!AllocateIndices(m_indices, 6 * capacity, wide))
            return false;
        m_wideIndices = wide;
        MarkDirty(m_indices);
    }
    if (!HasIndexBuffer(m_indices))
        return false;

    std::vector<uint32_t> codePoints;
    const uint32_t characters = DecodeAll(m_text, codePoints);
    const bool hasShadow = font.HasShadow();
    // One list per page, and one more for the glyphs on no page (the missing glyph).
    const int pageCount = font.GetPageCount();
    std::vector<std::vector<uint32_t>> byPage(size_t(pageCount) + 1);
    for (uint32_t i = 0; i < characters; ++i) {
        int page = font.FindGlyph(codePoints[i]).page;
        if (page < 0 || page > pageCount)
            page = pageCount;
        byPage[size_t(page)].push_back(i);
    }

    std::vector<uint32_t> indices;
    indices.reserve(size_t(characters) * (hasShadow ? 12 : 6));
    auto quad = [&](uint32_t b) {
        // Two triangles, 0-1-2 and 1-3-2, share the diagonal from top right to bottom left and
        // have the same winding.
        for (uint32_t offset : {0u, 1u, 2u, 1u, 3u, 2u})
            indices.push_back(b + offset);
    };
    for (int page = 0; page <= pageCount; ++page) {
        const std::vector<uint32_t>& list = byPage[size_t(page)];
        if (list.empty())
            continue;
        // Three characters with a shadow make 3 * 2 * 2 = 12 triangles, or 36 indices. FirstIndex
        // is taken before they are appended and counts from the start of this drawable's range;
        // Draw adds the range start.
        const int32_t triangles = int32_t(list.size()) * 2 * (hasShadow ? 2 : 1);
        m_batches.push_back({page, int32_t(indices.size()), triangles});
        for (uint32_t i : list) {
            if (hasShadow) {
                quad(8 * i);
                quad(8 * i + 4);
            } else {
                quad(4 * i);
            }
        }
    }
    bool written = true;
    if (!indices.empty()) {
        if (wide) {
            written = WriteIndices32(m_indices, 0, uint32_t(indices.size()), indices.data());
        } else {
            // Narrowing loses nothing here, since wide is false only when the whole capacity fits
            // in 16 bits.
            std::vector<uint16_t> shortIndices(indices.begin(), indices.end());
            written = WriteIndices(m_indices, 0, uint32_t(shortIndices.size()), shortIndices.data());
        }
    }
    if (!written)
        return false;
    ClearDirty(m_indices);
    return true;
}

// The result of either build is not passed on; a range whose build failed simply stays dirty.
// Empty text skips both builds and may leave old batches in place, which Draw avoids by making the
// same test.
bool CGfxText2D::Prepare(const std::shared_ptr<IRenderer>&)
{
    if (m_text.empty())
        return true;
    if (IsDirty(m_vertices))
        BuildVertices();
    if (IsDirty(m_indices))
        BuildIndices();
    return true;
}

matrix4 CGfxText2D::GetTextTransform(IRenderer& backend)
{
    matrix4 m = GetWorldMatrix();
    const int size = m_font ? m_font->GetSize() : 0;
    const int genSize = m_font ? m_font->GetGenSize() : 0;
    // Glyphs are laid out at the generated size, so a font requested at another size is scaled
    // before the world transform: size 16 from 32 gives 0.5.
    if (m_font && size != genSize && genSize != 0) {
        const float s = float(size) / float(genSize);
        m = MultiplyMatrix(ScaleMatrix(s, s, 1.0f), m);
    }
    if (!m_pixelAlign)
        return m;
    const matrix4 vm = MultiplyMatrix(backend.GetViewTransform(), m);
    const float g = float(genSize);
    const float tx = g * vm(0, 0) + g * vm(1, 0);
    const float ty = g * vm(0, 1) + g * vm(1, 1);
    const float ex = g - std::fabs(tx);
    const float ey = g - std::fabs(ty);
    // Snapping applies only when the view and world transforms show the glyphs at about their
    // generated size along the axes. With a generated size of 20, a scale of 1.01 gives an error
    // of -0.2 on both axes, 0.08 squared, and snaps; 1.02 gives 0.32 and keeps the transform.
    if (ex * ex + ey * ey > 0.25f)
        return m;
    matrix4 exact;
    exact(3, 0) = float(RoundSnap(m(3, 0)));
    exact(3, 1) = float(RoundSnap(m(3, 1)));
    exact(3, 2) = 0.0f;
    // The signs of tx and ty pick the quarter turn, replacing nearly exact rotation values with 0,
    // 1 and -1. When both are non-negative no rotation cell is written, so exact keeps its initial
    // ones.
    if (tx >= 0.0f && ty < 0.0f) {
        exact(0, 0) = 0.0f;
        exact(0, 1) = -1.0f;
        exact(1, 0) = 1.0f;
        exact(1, 1) = 0.0f;
    } else if (tx < 0.0f && ty >= 0.0f) {
        exact(0, 0) = 0.0f;
        exact(0, 1) = 1.0f;
        exact(1, 0) = -1.0f;
        exact(1, 1) = 0.0f;
    } else if (tx < 0.0f && ty < 0.0f) {
        exact(0, 0) = -1.0f;
        exact(1, 1) = -1.0f;
    }
    return exact;
}

bool CGfxText2D::Draw(const std::shared_ptr<IRenderer>& backend)
{
    if (m_text.empty())
        return true;
    std::shared_ptr<IVertexBuffer> vertexBuffer = GetVertexBuffer(m_vertices);
    std::shared_ptr<IIndexBuffer> indexBuffer = GetIndexBuffer(m_indices);
    if (!backend || !vertexBuffer || !m_font || !indexBuffer)
        return false;
    IRenderer& r = *backend;
    // These states belong to whoever draws next, so they are read before the batches and written
    // back after them. The blend setters return the factors they replace.
    const StageArg colorArg = r.GetColorArg(0, 0);
    const color constColor = r.GetStageConstColor(0);
    const StageOp colorOp = r.GetColorOp(0);
    const bool alphaTest = r.IsAlphaTestEnabled();
    const bool alphaBlend = r.IsAlphaBlendEnabled();
    r.EnableAlphaTest(false);
    r.EnableAlphaBlend(true);
    const BlendFactor src = r.SetSrcBlend(BLEND_SRC_ALPHA);
    const BlendFactor dst = r.SetDstBlend(BLEND_INV_SRC_ALPHA);

    r.SetWorldTransform(GetTextTransform(r));
    r.SetIndexBuffer(indexBuffer);
    r.SetVertexBuffer(vertexBuffer);
    for (const SGfxTextBatch& batch : m_batches) {
        r.SetTexture(0, m_font->GetPageTexture(batch.Page));
        // The indices count from this drawable's first vertex, so m_vertices.Start is passed as
        // the base; this is what lets 16-bit indices work anywhere in a large shared buffer.
        r.RenderIndexed(PRIMITIVE_TRIANGLE_LIST, m_vertices.Start, uint32_t(m_vertices.Count),
                        uint32_t(m_indices.Start + batch.FirstIndex), uint32_t(batch.TriangleCount));
    }

    r.EnableAlphaTest(alphaTest);
    r.EnableAlphaBlend(alphaBlend);
    r.SetSrcBlend(src);
    r.SetDstBlend(dst);
    r.SetColorArg(0, 0, colorArg);
    r.SetStageConstColor(0, constColor);
    r.SetColorOp(0, colorOp);
    return true;
}

} // namespace Tovik
