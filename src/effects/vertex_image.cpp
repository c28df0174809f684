// CVertexImage: the row and column grid of the control points, the column filling, the regularity test and
// the mesh of unshared quads sent to the drawable.
#include "effects/vertex_image.h"

#include "gfx/gfx_custom_2d.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tovik {

namespace {

// The mesh's vertex numbers are 16-bit.
constexpr size_t kVertexImageMaxVertices = 65536;

struct SVertexImagePoint {
    vec2 p;
    size_t line = 0;
};

} // namespace

bool SameLine(float a, float b, float limit)
{
    if (a == b)
        return true;
    if (a == 0.0f || b == 0.0f || a == limit || b == limit)
        return false;
    return std::fabs(a - b) < 10.0f;
}

CVertexImage::CVertexImage(std::shared_ptr<IGfxAnimatedCustom2D> drawable) : m_drawable(std::move(drawable))
{
}

CVertexImage::~CVertexImage() = default;

bool CVertexImage::BuildFromPoints(const std::vector<vec2>& points, float width, float height)
{
    if (!m_drawable || points.empty())
        return false;
    Build(points, width, height);
    if (!IsRegular())
        return false;
    SetTexCoords(width, height);
    EmitMesh(true);
    return true;
}

void CVertexImage::Build(const std::vector<vec2>& points, float width, float height)
{
    m_meshSent = false;
    m_rows.clear();
    if (points.empty())
        return;
    std::vector<SVertexImagePoint> work;
    work.reserve(points.size() + 2);
    // A coordinate that is not a number would break the ordering; such a point stands at 0 and drives
    // nothing.
    for (const vec2& p : points)
        work.push_back({vec2{std::isfinite(p.x) ? p.x : 0.0f, std::isfinite(p.y) ? p.y : 0.0f}});
    work.push_back({vec2{0.0f, 0.0f}});
    work.push_back({vec2{std::isfinite(width) ? width : 0.0f, std::isfinite(height) ? height : 0.0f}});

    // Joining y values within 10 units is not transitive, so it cannot serve as a sort order by itself:
    // the points are first put on lines (walking them by y, a point joins the line of the one before it
    // when the two lie on one line), then sorted by line and x.
    std::sort(work.begin(), work.end(), [](const SVertexImagePoint& a, const SVertexImagePoint& b) {
        return a.p.y < b.p.y || (a.p.y == b.p.y && a.p.x < b.p.x);
    });
    for (size_t i = 1; i < work.size(); ++i)
        work[i].line = work[i - 1].line + (SameLine(work[i - 1].p.y, work[i].p.y, height) ? 0 : 1);
    std::sort(work.begin(), work.end(), [](const SVertexImagePoint& a, const SVertexImagePoint& b) {
        if (a.line != b.line)
            return a.line < b.line;
        if (a.p.x != b.p.x)
            return a.p.x < b.p.x;
        return a.p.y < b.p.y;
    });
    work.erase(std::unique(work.begin(), work.end(),
                           [](const SVertexImagePoint& a, const SVertexImagePoint& b) { return a.p == b.p; }),
               work.end());

    for (size_t i = 0; i < work.size(); ++i) {
        if (i == 0 || work[i].line != work[i - 1].line)
            m_rows.emplace_back();
        const auto found = std::find(points.begin(), points.end(), work[i].p);
        m_rows.back().push_back({work[i].p.x, work[i].p.y, 0.0f, 0.0f, int(found - points.begin())});
    }

    // Column filling: every vertex is a column that every other row must have; a row that lacks it gets a
    // fixed vertex there. Filled vertices become columns for the rows processed later.
    for (size_t t = 0; t < m_rows.size(); ++t) {
        for (size_t k = 0; k < m_rows[t].size(); ++k) {
            const float e = m_rows[t][k].x;
            for (size_t g = 0; g < m_rows.size(); ++g) {
                if (g == t)
                    continue;
                std::vector<SVertex>& row = m_rows[g];
                for (size_t j = 0; j < row.size(); ++j) {
                    const SVertex& p = row[j];
                    if (SameLine(p.x, e, width))
                        break;
                    const bool last = j + 1 == row.size();
                    if (p.x - e <= 10.0f && !last)
                        continue;
                    const SVertex filled{e, p.y, 0.0f, 0.0f, -1};
                    if (p.x - e > 10.0f)
                        row.insert(row.begin() + std::ptrdiff_t(j), filled);
                    else
                        row.push_back(filled);
                    break;
                }
            }
        }
    }
}

bool CVertexImage::IsRegular()
{
    bool regular = true;
    for (size_t i = 1; i < m_rows.size(); ++i)
        if (m_rows[i].size() != m_rows[i - 1].size())
            regular = false;
    if (regular && m_rows.size() >= 2 &&
        4 * (m_rows.size() - 1) * (m_rows[0].size() - 1) > kVertexImageMaxVertices) {
        TOVIK_LOG(this, LOG_ERROR, "CVertexImage::IsRegular",
                  "a grid of %zu x %zu points is too large to draw", m_rows[0].size(), m_rows.size());
        regular = false;
    }
    if (regular)
        return true;
    m_meshSent = false;
    m_rows.clear();
    m_drawable.reset();
    return false;
}

void CVertexImage::SetTexCoords(float width, float height)
{
    m_meshSent = false;
    for (std::vector<SVertex>& row : m_rows)
        for (SVertex& vertex : row) {
            vertex.u = vertex.x / width;
            vertex.v = vertex.y / height;
        }
}

void CVertexImage::EmitMesh(bool full)
{
    if (!m_drawable)
        return;
    IGfxAnimatedCustom2D& drawable = *m_drawable;
    if (full)
        drawable.Begin(1);
    else
        drawable.BeginUpdate();
    // Every frame of a waving cloth comes here: the positions alone are written, in one call, when the
    // rest is in place.
    if (!full && m_meshSent) {
        m_positions.clear();
        for (size_t i = 0; i + 1 < m_rows.size(); ++i) {
            const std::vector<SVertex>& top = m_rows[i];
            const std::vector<SVertex>& bottom = m_rows[i + 1];
            for (size_t j = 0; j + 1 < top.size() && j + 1 < bottom.size(); ++j)
                for (const SVertex* v : {&top[j], &top[j + 1], &bottom[j + 1], &bottom[j]})
                    m_positions.push_back({v->x, v->y});
        }
        drawable.AddVertices(m_positions.data(), uint32_t(m_positions.size()));
        drawable.EndUpdate();
        return;
    }
    uint32_t b = 0;
    for (size_t i = 0; i + 1 < m_rows.size(); ++i) {
        const std::vector<SVertex>& top = m_rows[i];
        const std::vector<SVertex>& bottom = m_rows[i + 1];
        for (size_t j = 0; j + 1 < top.size() && j + 1 < bottom.size(); ++j) {
            for (const SVertex* v : {&top[j], &top[j + 1], &bottom[j + 1], &bottom[j]}) {
                drawable.AddVertex(v->x, v->y);
                drawable.AddUV(v->u, v->v);
            }
            drawable.AddQuad(uint16_t(b), uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 3));
            b += 4;
        }
    }
    if (full)
        m_meshSent = drawable.End();
    else
        drawable.EndUpdate();
}

bool CVertexImage::UpdatePositions(const std::vector<vec2>& points)
{
    if (!m_drawable)
        return false;
    for (std::vector<SVertex>& row : m_rows)
        for (SVertex& vertex : row)
            if (vertex.index >= 0 && size_t(vertex.index) < points.size()) {
                vertex.x = points[size_t(vertex.index)].x;
                vertex.y = points[size_t(vertex.index)].y;
            }
    EmitMesh(false);
    return true;
}

} // namespace Tovik
