// The sampled lookup of curves, the Catmull-Rom spline's evaluation, point editing and adaptive rebuild,
// and the curve record body as packs and other files store it.
#include "scenario/curve.h"

#include "core/stream.h"
#include "platform/log.h"
#include "scenario/key_interpolation.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {

// Sane limits for a stored record: the table is recomputed from the points on reading (cost: samples x
// points), and real curves carry at most 150 samples and a handful of points.
constexpr uint32_t kMaxStoredSamples = 4096;
constexpr uint32_t kMaxStoredPoints = 4096;

unsigned Remaining(IStreamReader& stream)
{
    const unsigned size = stream.GetSize();
    const unsigned position = stream.Tell();
    return position < size ? size - position : 0;
}

} // namespace

// ---- CCurve -------------------------------------------------------------------------------------------

CCurve::CCurve(const std::string& packName, const std::string& name)
    : m_Name(name), m_PackName(packName), m_Samples(10, 0.0f)
{
}

CCurve::~CCurve() = default;

const vec2& CCurve::ZeroPoint()
{
    static const vec2 zero;
    return zero;
}

const vec2& CCurve::GetPoint(unsigned) const
{
    return ZeroPoint();
}

float CCurve::GetValue(float x) const
{
    const size_t n = m_Samples.size();
    // An empty table has no defined value; 0 reads nothing.
    if (n == 0)
        return 0.0f;
    // The margin is the float 0.001 widened to double, compared in double.
    const double margin = static_cast<double>(0.001f);
    if (static_cast<double>(x) <= static_cast<double>(m_MinX) + margin)
        return m_Samples[0];
    if (static_cast<double>(x) >= static_cast<double>(m_MaxX) - margin)
        return m_Samples[n - 1];
    if (n == 1)
        return m_Samples[0];
    const float u = x - m_MinX;
    const float f = static_cast<float>(n - 1) * u / (m_MaxX - m_MinX);
    // Extreme bounds read from a file can overflow the position to infinity (or make it NaN), which no
    // index can take: the table's last value (or its first) stands for it.
    if (!(f < static_cast<float>(n - 1)))
        return f > 0.0f ? m_Samples[n - 1] : m_Samples[0];
    size_t i = f > 0.0f ? static_cast<size_t>(f) : 0;
    // Bounds read as stored may not enclose the table's range; never read past its end.
    if (i > n - 2)
        i = n - 2;
    const float r = f - static_cast<float>(i);
    return (1.0f - r) * m_Samples[i] + r * m_Samples[i + 1];
}

void CCurve::Resample(int count)
{
    m_Samples.clear();
    if (count < 2)
        return;
    m_Samples.reserve(static_cast<size_t>(count));
    const float step = (m_MaxX - m_MinX) / static_cast<float>(count - 1);
    for (int k = 0; k <= count - 2; ++k)
        m_Samples.push_back(Evaluate(m_MinX + static_cast<float>(k) * step));
    m_Samples.push_back(Evaluate(m_MaxX));
}

// ---- CCatmulRomSpline ---------------------------------------------------------------------------------

CCatmulRomSpline::CCatmulRomSpline(const std::string& packName, const std::string& name)
    : CCurve(packName, name)
{
}

CCatmulRomSpline::~CCatmulRomSpline() = default;

float CCatmulRomSpline::Evaluate(float x) const
{
    const size_t n = m_Points.size();
    if (n == 0)
        return 0.0f;
    size_t i = 0;
    while (i < n && !(m_Points[i].x >= x))
        ++i;
    if (i == 0)
        return m_Points[0].y;
    if (i == n)
        return m_Points[n - 1].y;
    const vec2& p1 = m_Points[i - 1];
    const vec2& p2 = m_Points[i];
    const vec2& p0 = i >= 2 ? m_Points[i - 2] : m_Points[0];
    const vec2& p3 = i + 1 < n ? m_Points[i + 1] : m_Points[n - 1];
    const float t = (x - p1.x) / (p2.x - p1.x);
    return CatmullRom(p0, p1, p2, p3, t).y;
}

void CCatmulRomSpline::SortPoints()
{
    std::sort(m_Points.begin(), m_Points.end(), [](const vec2& a, const vec2& b) { return a.x < b.x; });
}

void CCatmulRomSpline::UpdateBounds()
{
    CScopedLock lock(m_Lock);
    if (m_Points.empty()) {
        m_MinX = m_MaxX = m_MinY = m_MaxY = 0.0f;
        return;
    }
    m_MinX = m_Points.front().x;
    m_MaxX = m_Points.back().x;
    m_MinY = 3.4028235e38f;
    m_MaxY = -3.4028235e38f;
    for (const vec2& p : m_Points) {
        m_MinY = std::min(m_MinY, p.y);
        m_MaxY = std::max(m_MaxY, p.y);
    }
}

void CCatmulRomSpline::AddPoint(const vec2& point)
{
    CScopedLock lock(m_Lock);
    m_Points.push_back(point);
    SortPoints();
    UpdateBounds();
    Resample(static_cast<int>(m_Samples.size()));
}

void CCatmulRomSpline::SetPoint(unsigned index, const vec2& point, bool resort)
{
    CScopedLock lock(m_Lock);
    if (index >= m_Points.size())
        m_Points.resize(static_cast<size_t>(index) + 1);
    m_Points[index] = point;
    if (!resort)
        return;
    SortPoints();
    UpdateBounds();
    Resample(static_cast<int>(m_Samples.size()));
}

void CCatmulRomSpline::RemovePoint(unsigned index)
{
    CScopedLock lock(m_Lock);
    if (index >= m_Points.size())
        return;
    m_Points.erase(m_Points.begin() + index);
    UpdateBounds();
    Resample(static_cast<int>(m_Samples.size()));
}

const vec2& CCatmulRomSpline::GetPoint(unsigned index) const
{
    return index < m_Points.size() ? m_Points[index] : ZeroPoint();
}

void CCatmulRomSpline::Rebuild(bool adaptive)
{
    SortPoints();
    UpdateBounds();
    int k = adaptive ? m_InitialSampleCount : static_cast<int>(m_Samples.size());
    for (;;) {
        Resample(k);
        if (!adaptive || k >= m_MaxSampleCount)
            return;
        bool failed = false;
        for (size_t j = 0; j < m_Points.size() && !failed; ++j) {
            const vec2& p = m_Points[j];
            if (std::fabs(p.y - Evaluate(p.x)) > m_Tolerance) {
                failed = true;
            } else if (j + 1 < m_Points.size()) {
                const vec2& q = m_Points[j + 1];
                const float m = (p.x + q.x) * 0.5f;
                const float c = (p.y + q.y) * 0.5f;
                failed = std::fabs(c - Evaluate(m)) > m_Tolerance;
            }
        }
        if (!failed)
            return;
        ++k;
    }
}

bool CCatmulRomSpline::ReadBinary(IStreamReader& stream)
{
    CScopedLock lock(m_Lock);
    const unsigned start = stream.Tell();
    auto fail = [&](const char* what) {
        TOVIK_LOG(this, LOG_ERROR, "CCatmulRomSpline::ReadBinary", "'%s': curve record at offset %u: %s",
                  stream.GetName().c_str(), start, what);
        return false;
    };
    // The name's length is checked against the bytes that remain by the stream's string reader.
    const unsigned nameLengthAt = stream.Tell();
    uint32_t nameLength = 0;
    if (stream.Read(nameLength) != sizeof(nameLength) || nameLength > Remaining(stream))
        return fail("the name is cut short");
    stream.Seek(nameLengthAt);
    std::string name;
    stream.Read(name);
    uint32_t sampleCount = 0;
    if (stream.Read(sampleCount) != sizeof(sampleCount))
        return fail("the sample count is cut short");
    if (sampleCount > kMaxStoredSamples)
        return fail("the sample count is beyond the limit");
    float bounds[4] = {};
    for (float& b : bounds) {
        if (stream.Read(b) != sizeof(b))
            return fail("the bounds are cut short");
    }
    uint32_t pointCount = 0;
    if (stream.Read(pointCount) != sizeof(pointCount))
        return fail("the point count is cut short");
    if (pointCount > kMaxStoredPoints || pointCount > Remaining(stream) / 8)
        return fail("the point count is beyond the bytes that remain");
    std::vector<vec2> points(pointCount);
    for (vec2& p : points) {
        if (stream.Read(p.x) != sizeof(p.x) || stream.Read(p.y) != sizeof(p.y))
            return fail("the points are cut short");
    }
    m_Name = std::move(name);
    m_Samples.resize(sampleCount, 0.0f);
    m_MinX = bounds[0];
    m_MaxX = bounds[1];
    m_MinY = bounds[2];
    m_MaxY = bounds[3];
    m_Points = std::move(points);
    if (!m_Points.empty())
        Resample(static_cast<int>(sampleCount));
    return true;
}

void CCatmulRomSpline::WriteBinary(IStreamWriter& stream) const
{
    const uint32_t pointCount = static_cast<uint32_t>(m_Points.size());
    stream.Write(static_cast<uint32_t>(GetType()));
    // The size field is what the format has always stored, not the body's byte length.
    stream.Write(8u * pointCount + 52u);
    stream.Write(m_Name);
    stream.Write(static_cast<uint32_t>(m_Samples.size()));
    stream.Write(m_MinX);
    stream.Write(m_MaxX);
    stream.Write(m_MinY);
    stream.Write(m_MaxY);
    stream.Write(pointCount);
    for (const vec2& p : m_Points) {
        stream.Write(p.x);
        stream.Write(p.y);
    }
}

} // namespace Tovik
