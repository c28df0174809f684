// CGfxChart2D: a scrolling area chart of integer samples (series over a ring of time steps) over
// translucent background bands, drawn untextured from the shared buffers.
#pragma once

#include "gfx/gfx_buffers.h"
#include "gfx/gfx_object.h"

#include <vector>

namespace Tovik {

// Sets out the chart as an interface and its implementation, so that callers can fill and style it
// without handling its buffers. Setup has to come before any samples, since no rows exist until
// then; after that SetValue fills the current row and Advance moves on to the next. The const
// getters of CGfxChart2D let the ring and the buffer ranges be read without changing them.
class IGfxChart2D : public virtual IGfxObject2D {
public:
    virtual bool Setup(uint32_t seriesCount, uint32_t sampleCount) = 0;
    virtual bool SetValue(uint32_t series, uint32_t value) = 0;
    virtual bool Advance(uint32_t steps) = 0;
    virtual uint32_t GetStacked() = 0;
    virtual bool SetStacked(uint32_t stacked) = 0;
    virtual color GetSeriesColor(uint32_t series) = 0;
    virtual bool SetSeriesColor(uint32_t series, const color& value) = 0;
    virtual int32_t GetMinValue() = 0;
    virtual bool SetMinValue(int32_t value) = 0;
    virtual int32_t GetMaxValue() = 0;
    virtual bool SetMaxValue(int32_t value) = 0;
    virtual uint32_t GetBandCount() = 0;
    virtual bool SetBandCount(uint32_t count) = 0;
    virtual float GetWidth() = 0;
    virtual bool SetWidth(float width) = 0;
    virtual float GetHeight() = 0;
    virtual bool SetHeight(float height) = 0;
};

class CGfxChart2D : public CGfxObject2D, public virtual IGfxChart2D {
public:
    ~CGfxChart2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& backend) override;
    bool Draw(const std::shared_ptr<IRenderer>& backend) override;
    // The qualified call goes straight to CGfxObject and passes over any test CGfxObject2D adds.
    bool IsVisibleAndLoaded() override { return CGfxObject::IsVisibleAndLoaded(); }
    bool OnLoad() override;
    bool OnUnload() override;
    void ReleaseDeviceData() override;
    bool ReloadDeviceData() override;

    bool Setup(uint32_t seriesCount, uint32_t sampleCount) override;
    bool SetValue(uint32_t series, uint32_t value) override;
    bool Advance(uint32_t steps) override;
    uint32_t GetStacked() override { return m_stacked; }
    bool SetStacked(uint32_t stacked) override;
    color GetSeriesColor(uint32_t series) override;
    bool SetSeriesColor(uint32_t series, const color& value) override;
    int32_t GetMinValue() override { return m_minValue; }
    bool SetMinValue(int32_t value) override;
    int32_t GetMaxValue() override { return m_maxValue; }
    bool SetMaxValue(int32_t value) override;
    uint32_t GetBandCount() override { return m_bandCount; }
    bool SetBandCount(uint32_t count) override;
    float GetWidth() override { return m_width; }
    bool SetWidth(float width) override;
    float GetHeight() override { return m_height; }
    bool SetHeight(float height) override;

    uint32_t GetVertexCount() const;
    uint32_t GetIndexCount() const;
    uint32_t GetHead() const { return m_head; }
    // row is a row of storage, not a place on screen: column i from the left is row (GetHead() +
    // i) % sample count. Neither argument is checked, so both must be below the counts given to
    // Setup.
    uint32_t GetSample(uint32_t row, uint32_t series) const
    {
        return m_samples[row * m_seriesCount + series];
    }
    const SGfxBufferRange& GetVertexRange() const { return m_vertices; }
    const SGfxBufferRange& GetIndexRange() const { return m_indices; }

private:
    bool BuildVertices();
    bool BuildIndices();

    // Ranges in the shared buffers, held until this chart releases them.
    SGfxBufferRange m_vertices;
    SGfxBufferRange m_indices;
    // Non-zero stacks each series on the one before.
    uint32_t m_stacked = 1;
    int32_t m_minValue = 0;
    int32_t m_maxValue = 60;
    uint32_t m_bandCount = 6;
    uint32_t m_sampleCount = 0;
    uint32_t m_seriesCount = 0;
    // Stays below m_sampleCount once Setup has made rows.
    uint32_t m_head = 0;
    float m_width = 300.0f;
    float m_height = 200.0f;
    std::vector<color> m_seriesColors;
    // Row after row, one value per series, so a row can be copied as one block.
    std::vector<uint32_t> m_samples;
};

} // namespace Tovik
