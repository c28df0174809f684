// CGfxStopMotionPanel: an animated image (".zullimage") played by flipping through frames cut from one or
// more images, optionally cross-fading each frame into the next.
#pragma once

#include "gfx/gfx_animated_element.h"
#include "gfx/gfx_buffers.h"

#include <vector>

namespace Tovik {

class CGfxStopMotionPanel : public CGfxAnimatedElement {
public:
    struct Frame {
        int source = 0;
        float duration = 0.0f;
        // Fractions of the source image.
        float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
        // Fractions of the element.
        float width = 1.0f, height = 1.0f;
        float x = 0.0f, y = 0.0f;
    };

    ~CGfxStopMotionPanel() override;

    float GetTimeOfFrame(uint32_t position) override;
    uint32_t GetFrameAtTime(float seconds) override;
    std::shared_ptr<CGfxImage> GetCurrentImage() override;
    SGfxRect GetCurrentFrameRect() override;
    bool Load(const std::string& name) override;
    bool SetPosition(uint32_t position) override;
    bool OnCropRectChanged() override;
    bool OnColorChanged() override;
    bool OnOpen() override;
    bool OnClose() override;
    // The quads are written again: after a backend switch the buffers behind the range are new.
    void RestoreDeviceData() override { m_dirty = true; }
    bool Advance(float seconds) override;
    bool Prepare() override;
    bool Draw(IRenderer& renderer) override;

    const std::vector<Frame>& GetFrames() const { return m_frames; }
    const std::vector<std::string>& GetSources() const { return m_sources; }
    bool GetBlendFrames() const { return m_blendFrames; }
    bool IsBlendActive() const { return m_blendActive; }
    float GetBlend() const { return m_blend; }
    bool HasNothingToDraw() const { return m_nothingToDraw; }
    const SGfxBufferRange& GetVertexRange() const { return m_vertices; }

private:
    bool RebuildQuads();
    std::shared_ptr<CGfxImage> ImageOf(const Frame& frame) const;

    std::vector<std::string> m_sources;
    std::vector<Frame> m_frames;
    bool m_blendFrames = false;
    bool m_dirty = true;
    bool m_blendActive = false;
    float m_timeInFrame = 0.0f;
    float m_blend = 0.0f;
    bool m_nothingToDraw = false;
    SGfxBufferRange m_vertices;
    std::vector<std::shared_ptr<CGfxImage>> m_images;
};

} // namespace Tovik
