// CGfxChart2D: ring of samples, band and series geometry, and drawing.
#include "gfx/gfx_chart_2d.h"

#include "renderer/renderer.h"

#include <cstring>

namespace Tovik {

namespace {
// Keeps a ring of integer sample rows and turns it, together with horizontal background bands,
// into one indexed triangle list. The setters only store values and set dirty marks; Prepare
// rebuilds the marked range or ranges, and Draw submits what was built last. m_head is the row
// SetValue writes to and also the first column drawn, so SetValue followed by Advance brings the
// new value to the right edge. BuildVertices and BuildIndices must agree on one layout: the bands
// first, then column by column a top and a base vertex for each series.
struct SChartVertex {
    float x, y, z;
    uint32_t color;
};

std::vector<SChartVertex>& VertexScratch()
{
    static std::vector<SChartVertex> scratch;
    return scratch;
}

std::vector<uint16_t>& IndexScratch()
{
    static std::vector<uint16_t> scratch;
    return scratch;
}

// Series and sample counts are kept small enough that every index fits 16 bits.
constexpr uint64_t kMaxChartVertices = 0x10000;
} // namespace

CGfxChart2D::~CGfxChart2D()
{
    ReleaseVertices(m_vertices);
    ReleaseIndices(m_indices);
}

// Two vertices per sample of a series and four per band: 6 bands with 2 series of 10 samples give
// (20 + 12) * 2 = 64.
uint32_t CGfxChart2D::GetVertexCount() const
{
    return (m_sampleCount * m_seriesCount + 2 * m_bandCount) * 2;
}

uint32_t CGfxChart2D::GetIndexCount() const
{
    // Without samples the subtraction would wrap around to a huge count. Each quad takes six
    // indices.
    const uint32_t columns = m_sampleCount > 0 ? m_sampleCount - 1 : 0;
    return (columns * m_seriesCount + m_bandCount) * 6;
}

// The limit is tested before a field changes, so a refused size leaves the chart as it was.
// Colours of series that remain are kept, and added series start white.
bool CGfxChart2D::Setup(uint32_t seriesCount, uint32_t sampleCount)
{
    // Every vertex must be reachable by a 16-bit index.
    if ((uint64_t(sampleCount) * seriesCount + 2ull * m_bandCount) * 2 > kMaxChartVertices)
        return false;
    m_seriesCount = seriesCount;
    m_sampleCount = sampleCount;
    m_seriesColors.resize(seriesCount, color{1.0f, 1.0f, 1.0f, 1.0f});
    m_samples.resize(size_t(seriesCount) * sampleCount, 0);
    m_head = 0;
    MarkDirty(m_vertices);
    MarkDirty(m_indices);
    return true;
}

bool CGfxChart2D::SetValue(uint32_t series, uint32_t value)
{
    if (series >= m_seriesCount)
        return false;
    m_samples[size_t(m_head) * m_seriesCount + series] = value;
    MarkDirty(m_vertices);
    return true;
}

// Rows passed over on the way receive a copy of the current row. With 4 rows, head 1 and steps 3,
// rows 2 and 3 repeat row 1 and the head lands on row 0, whose old values stay until SetValue
// replaces them.
bool CGfxChart2D::Advance(uint32_t steps)
{
    if (m_sampleCount == 0)
        return false;
    for (uint32_t k = 1; k < steps; ++k) {
        const uint32_t row = (m_head + k) % m_sampleCount;
        // After a full turn the target is the head row itself, which memmove allows and memcpy
        // does not.
        std::memmove(&m_samples[size_t(row) * m_seriesCount], &m_samples[size_t(m_head) * m_seriesCount],
                     sizeof(uint32_t) * m_seriesCount);
    }
    m_head = uint32_t((uint64_t(m_head) + steps) % m_sampleCount);
    MarkDirty(m_vertices);
    return true;
}

bool CGfxChart2D::SetStacked(uint32_t stacked)
{
    m_stacked = stacked;
    MarkDirty(m_vertices);
    return true;
}

color CGfxChart2D::GetSeriesColor(uint32_t series)
{
    return series < m_seriesColors.size() ? m_seriesColors[series] : color{1.0f, 1.0f, 1.0f, 1.0f};
}

bool CGfxChart2D::SetSeriesColor(uint32_t series, const color& value)
{
    if (series >= m_seriesColors.size())
        return false;
    m_seriesColors[series] = value;
    MarkDirty(m_vertices);
    return true;
}

bool CGfxChart2D::SetMinValue(int32_t value)
{
    m_minValue = value;
    MarkDirty(m_vertices);
    return true;
}

bool CGfxChart2D::SetMaxValue(int32_t value)
{
    m_maxValue = value;
    MarkDirty(m_vertices);
    return true;
}

bool CGfxChart2D::SetBandCount(uint32_t count)
{
    if ((uint64_t(m_sampleCount) * m_seriesCount + 2ull * count) * 2 > kMaxChartVertices)
        return false;
    m_bandCount = count;
    // The band count changes both sizes.
    MarkDirty(m_vertices);
    MarkDirty(m_indices);
    return true;
}

bool CGfxChart2D::SetWidth(float width)
{
    m_width = width;
    MarkDirty(m_vertices);
    return true;
}

bool CGfxChart2D::SetHeight(float height)
{
    m_height = height;
    MarkDirty(m_vertices);
    return true;
}

bool CGfxChart2D::BuildVertices()
{
    const uint32_t count = GetVertexCount();
    if (count == 0)
        return false;
    if (!HasVertexBuffer(m_vertices) || m_vertices.Count != int32_t(count)) {
        if (!AllocateVertices(m_vertices, GFX_FORMAT_COLOR, count))
            return false;
    }
    std::vector<SChartVertex>& v = VertexScratch();
    v.clear();
    v.reserve(count);
    const float W = m_width, H = m_height;
    const uint32_t n = m_bandCount, L = m_sampleCount, S = m_seriesCount;
    const uint32_t bandColor = PackArgb({1.0f, 1.0f, 1.0f, 0.6f});
    for (uint32_t i = 0; i < n; ++i) {
        const float y0 = H * float(i) / float(n);
        // Each band reaches one unit into the next: at height 200 with 6 bands the first ends at
        // 34.3 and the second starts at 33.3.
        const float y1 = H * float(i + 1) / float(n) + 1.0f;
        v.push_back({0.0f, y0, 0.0f, bandColor});
        v.push_back({W, y0, 0.0f, bandColor});
        v.push_back({0.0f, y1, 0.0f, bandColor});
        v.push_back({W, y1, 0.0f, bandColor});
    }
    const float range = float(m_maxValue - m_minValue);
    for (uint32_t i = 0; i < L; ++i) {
        const float x = L > 1 ? W * float(i) / float(L - 1) : 0.0f;
        const uint32_t row = (m_head + i) % L;
        float base = H;
        for (uint32_t j = 0; j < S; ++j) {
            const float value = float(m_samples[size_t(row) * S + j]);
            // At height 200 with limits 0 and 60, a value of 30 rises 100 units above its base. An
            // empty range gives flat series instead of a division by zero.
            const float top = range != 0.0f ? base - H * value / range : base;
            const uint32_t packed = PackArgb(m_seriesColors[j]);
            v.push_back({x, top, 0.0f, packed});
            v.push_back({x, base, 0.0f, packed});
            // When stacked, the next series stands on this one's top; otherwise each starts from
            // the bottom edge.
            if (m_stacked)
                base = top;
        }
    }
    if (!WriteVertices(m_vertices, 0, uint32_t(v.size()), v.data()))
        return false;
    // Reached only after a successful write, so the next Prepare tries a failed build again.
    ClearDirty(m_vertices);
    return true;
}

bool CGfxChart2D::BuildIndices()
{
    const uint32_t count = GetIndexCount();
    if (count == 0)
        return false;
    if (!HasIndexBuffer(m_indices) || m_indices.Count != int32_t(count)) {
        if (!AllocateIndices(m_indices, count, false))
            return false;
    }
    std::vector<uint16_t>& idx = IndexScratch();
    idx.clear();
    idx.reserve(count);
    const uint32_t n = m_bandCount, L = m_sampleCount, S = m_seriesCount;
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t q = uint16_t(4 * i);
        // The corners run top left, top right, bottom left, bottom right; both triangles share the
        // edge from q + 1 to q + 2.
        const uint16_t band[6] = {
            q, uint16_t(q + 1), uint16_t(q + 2), uint16_t(q + 2), uint16_t(q + 1), uint16_t(q + 3)};
        idx.insert(idx.end(), band, band + 6);
    }
    if (L != 1) {
        for (uint32_t i = 0; i + 1 < L; ++i) {
            for (uint32_t j = 0; j < S; ++j) {
                // f is the top vertex of series j in column i, f + 1 its base, and g the same top
                // one column on. With 6 bands and 2 series, i = 1 and j = 0 give f = 28 and g =
                // 32.
                const uint16_t f = uint16_t(4 * n + 2 * (i * S + j));
                const uint16_t g = uint16_t(f + 2 * S);
                const uint16_t tri[6] = {uint16_t(f + 1), uint16_t(g + 1), f, f, uint16_t(g + 1), g};
                idx.insert(idx.end(), tri, tri + 6);
            }
        }
    }
    if (!WriteIndices(m_indices, 0, uint32_t(idx.size()), idx.data()))
        return false;
    ClearDirty(m_indices);
    return true;
}

bool CGfxChart2D::Prepare(const std::shared_ptr<IRenderer>&)
{
    if (IsDirty(m_vertices))
        BuildVertices();
    if (IsDirty(m_indices))
        BuildIndices();
    return true;
}

bool CGfxChart2D::Draw(const std::shared_ptr<IRenderer>& backend)
{
    if (!backend || !HasVertexBuffer(m_vertices) || !HasIndexBuffer(m_indices))
        return false;
    IRenderer& r = *backend;
    const bool zBuffer = r.IsZBufferEnabled();
    r.SetWorldTransform(GetWorldMatrix());
    r.EnableZBuffer(false);
    r.SetTexture(0, nullptr);
    r.SetVertexBuffer(GetVertexBuffer(m_vertices));
    r.SetIndexBuffer(GetIndexBuffer(m_indices));
    const uint32_t columns = m_sampleCount > 0 ? m_sampleCount - 1 : 0;
    // The indices count from the range's first vertex, so Start goes in as the base. The last
    // argument counts triangles, two per quad.
    r.RenderIndexed(PRIMITIVE_TRIANGLE_LIST, m_vertices.Start, uint32_t(m_vertices.Count),
                    uint32_t(m_indices.Start), 2 * (columns * m_seriesCount + m_bandCount));
    r.EnableZBuffer(zBuffer);
    return true;
}

bool CGfxChart2D::OnLoad()
{
    MarkDirty(m_vertices);
    MarkDirty(m_indices);
    return true;
}

bool CGfxChart2D::OnUnload()
{
    ReleaseVertices(m_vertices);
    ReleaseIndices(m_indices);
    return true;
}

void CGfxChart2D::ReleaseDeviceData()
{
    ReleaseVertices(m_vertices);
    ReleaseIndices(m_indices);
    MarkDirty(m_vertices);
    MarkDirty(m_indices);
}

bool CGfxChart2D::ReloadDeviceData()
{
    // The index data depends only on the counts, not on colours or samples, so its range is kept.
    ReleaseVertices(m_vertices);
    MarkDirty(m_vertices);
    return true;
}

} // namespace Tovik
