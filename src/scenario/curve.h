// Curves: ICurve, the named x-to-y curve; CCurve, its bounds and the table of samples at equal x steps
// behind the fast GetValue; CCatmulRomSpline, the uniform Catmull-Rom spline through control points.
#pragma once

#include "core/math_types.h"
#include "platform/thread.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tovik {

class IStreamReader;
class IStreamWriter;

class ICurve {
public:
    virtual ~ICurve() = default;
    virtual const std::string& GetName() const = 0;
    virtual std::string GetPackName() const = 0;
    virtual int GetType() const = 0;
    virtual float GetMinX() const = 0;
    virtual float GetMaxX() const = 0;
    virtual float GetMinY() const = 0;
    virtual float GetMaxY() const = 0;
    // The exact value of the curve at x.
    virtual float Evaluate(float x) const = 0;
    // The value from the sample table: the per-frame path.
    virtual float GetValue(float x) const = 0;
    virtual void Resample(int count) = 0;
    // The curve record body; false, with a logged error, when the body is damaged or cut short.
    virtual bool ReadBinary(IStreamReader& stream) = 0;
    // The whole curve record: type, size field and body.
    virtual void WriteBinary(IStreamWriter& stream) const = 0;
    virtual void AddPoint(const vec2& point) = 0;
    virtual void SetPoint(unsigned index, const vec2& point, bool resort) = 0;
    virtual void RemovePoint(unsigned index) = 0;
    // The point at index, or a shared zero point when the index is out of range.
    virtual const vec2& GetPoint(unsigned index) const = 0;
    virtual unsigned GetPointCount() const = 0;
    virtual void Rebuild(bool adaptive) = 0;
};

class CCurve : public ICurve {
public:
    CCurve(const std::string& packName, const std::string& name);
    ~CCurve() override;
    CCurve(const CCurve&) = delete;
    CCurve& operator=(const CCurve&) = delete;

    const std::string& GetName() const override { return m_Name; }
    std::string GetPackName() const override { return m_PackName; }
    int GetType() const override { return 0; }
    float GetMinX() const override { return m_MinX; }
    float GetMaxX() const override { return m_MaxX; }
    float GetMinY() const override { return m_MinY; }
    float GetMaxY() const override { return m_MaxY; }
    float Evaluate(float) const override { return 0.0f; }
    float GetValue(float x) const override;
    void Resample(int count) override;
    bool ReadBinary(IStreamReader&) override { return false; }
    void WriteBinary(IStreamWriter&) const override {}
    void AddPoint(const vec2&) override {}
    void SetPoint(unsigned, const vec2&, bool) override {}
    void RemovePoint(unsigned) override {}
    const vec2& GetPoint(unsigned) const override;
    unsigned GetPointCount() const override { return 0; }
    void Rebuild(bool) override {}

    const std::vector<float>& GetSamples() const { return m_Samples; }

protected:
    static const vec2& ZeroPoint();

    std::string m_Name;
    std::string m_PackName;
    float m_MinX = 0.0f;
    float m_MaxX = 1.0f;
    float m_MinY = 0.0f;
    float m_MaxY = 1.0f;
    std::vector<float> m_Samples;
    mutable CCriticalSection m_Lock;
    float m_Tolerance = 0.05f;
    int32_t m_MaxSampleCount = 150;
    int32_t m_InitialSampleCount = 10;
};

class CCatmulRomSpline : public CCurve {
public:
    static constexpr int kType = 1;

    CCatmulRomSpline(const std::string& packName, const std::string& name);
    ~CCatmulRomSpline() override;

    int GetType() const override { return kType; }
    float Evaluate(float x) const override;
    bool ReadBinary(IStreamReader& stream) override;
    void WriteBinary(IStreamWriter& stream) const override;
    void AddPoint(const vec2& point) override;
    void SetPoint(unsigned index, const vec2& point, bool resort) override;
    void RemovePoint(unsigned index) override;
    const vec2& GetPoint(unsigned index) const override;
    unsigned GetPointCount() const override { return static_cast<unsigned>(m_Points.size()); }
    void Rebuild(bool adaptive) override;

private:
    void SortPoints();
    void UpdateBounds();

    std::vector<vec2> m_Points;
};

} // namespace Tovik
