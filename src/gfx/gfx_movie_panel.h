// CGfxMoviePanel: plays a WebM or Ogg movie through a movie decoder into a texture of its own and draws it
// as one quad; it may follow an audio clock.
#pragma once

#include "gfx/gfx_animated_element.h"
#include "gfx/gfx_buffers.h"

namespace Tovik {

class CMovieDecoder;
class ITexture;

class CGfxMoviePanel : public CGfxAnimatedElement {
public:
    explicit CGfxMoviePanel(std::shared_ptr<CMovieDecoder> decoder);
    ~CGfxMoviePanel() override;

    bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) override;
    // Hundredths of a second; divided rather than multiplied by 0.01 so that the time converts back to
    // the same position.
    float GetTimeOfFrame(uint32_t position) override { return float(position) / 100.0f; }
    uint32_t GetFrameAtTime(float seconds) override;
    bool Load(const std::string& name) override;
    bool OnStop() override;
    bool SetPosition(uint32_t position) override;
    bool OnColorChanged() override;
    bool OnOpen() override;
    bool OnClose() override;
    void ReleaseDeviceData() override;
    void RestoreDeviceData() override;
    bool Advance(float seconds) override;
    bool Prepare() override;
    bool Draw(IRenderer& renderer) override;

    // Brings the synced time towards the clock's time: it follows the frame time while within 0.1 s of
    // the clock's time less 0.1 s, waits while up to 0.5 s ahead, and jumps to it otherwise.
    static float SyncToTimer(float synced, float dt, float timerTime);

    const std::shared_ptr<ITexture>& GetTexture() const { return m_texture; }
    const SGfxBufferRange& GetVertexRange() const { return m_vertices; }
    const std::shared_ptr<CMovieDecoder>& GetDecoder() const { return m_decoder; }
    bool IsDecoderReady() const { return m_ready; }
    int GetFrameWidth() const { return m_frameWidth; }
    int GetFrameHeight() const { return m_frameHeight; }

private:
    void CreateDeviceData();
    void TakeDecoderTime();

    std::shared_ptr<CMovieDecoder> m_decoder;
    std::string m_fileName;
    // Set by a close: the next open opens the file again before it initialises the decoder.
    bool m_closed = false;
    // The decoder was initialised by the last open; decoding is skipped otherwise.
    bool m_ready = false;
    bool m_geometryDirty = true;
    bool m_framePending = true;
    SGfxBufferRange m_vertices;
    std::shared_ptr<ITexture> m_texture;
    std::shared_ptr<IAVSyncTimer> m_timer;
    float m_syncedTime = 0.0f;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_firstFrameShown = false;
    bool m_uploadedOnce = false;
};

} // namespace Tovik
