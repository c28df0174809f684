// CGfxMoviePanel: decoder set-up on open, the video texture and its quad, playback by frame time or by an
// audio clock, and the texture's loss and return with the device.
#include "gfx/gfx_movie_panel.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "gfx/movie_decoder.h"
#include "platform/log.h"
#include "renderer/renderer.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {
// Hundredths of a second, truncated and held to the 32-bit range.
uint32_t ToHundredths(float seconds)
{
    const float value = seconds * 100.0f;
    // Written as a negated test so that NaN gives 0 as well as negative times.
    if (!(value > 0.0f))
        return 0;
    // This is the largest float below 2^32; converting anything beyond the range to uint32_t is
    // undefined. An ordinary value is cut, not rounded: 1.239 s gives 123.
    if (value >= 4294967040.0f)
        return 0xFFFFFFFFu;
    return uint32_t(value);
}
} // namespace

CGfxMoviePanel::CGfxMoviePanel(std::shared_ptr<CMovieDecoder> decoder) : m_decoder(std::move(decoder)) {}

// m_ready guards against a second close: OnClose clears it, and a failed OnOpen has already closed
// the decoder.
CGfxMoviePanel::~CGfxMoviePanel()
{
    ReleaseVertices(m_vertices);
    if (m_decoder && m_ready)
        m_decoder->Close();
}

bool CGfxMoviePanel::SetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer)
{
    m_timer = timer;
    return true;
}

uint32_t CGfxMoviePanel::GetFrameAtTime(float seconds)
{
    return ToHundredths(seconds);
}

// Only opens the file; the decoder is initialized in OnOpen. The name is kept for opening it again
// after a close.
bool CGfxMoviePanel::Load(const std::string& name)
{
    if (name.empty() || !m_decoder)
        return false;
    m_fileName = name;
    return m_decoder->Open(name);
}

// The position follows the time the decoder really reached, which may differ from the one asked
// for. Callers check m_decoder first.
void CGfxMoviePanel::TakeDecoderTime()
{
    m_position = ToHundredths(m_decoder->GetTime());
}

bool CGfxMoviePanel::OnStop()
{
    if (m_decoder && m_ready) {
        m_decoder->Rewind();
        TakeDecoderTime();
    }
    return true;
}

// Seeks by absolute time and copies the frame at once, because Prepare uploads nothing more for a
// paused movie after its first frame.
bool CGfxMoviePanel::SetPosition(uint32_t position)
{
    m_position = position;
    if (m_decoder && m_ready) {
        m_decoder->Update(GetTimeOfFrame(position), true);
        if (m_texture)
            m_decoder->CopyFrame(m_texture);
        TakeDecoderTime();
    }
    m_geometryDirty = true;
    return true;
}

bool CGfxMoviePanel::OnColorChanged()
{
    m_geometryDirty = true;
    return true;
}

void CGfxMoviePanel::CreateDeviceData()
{
    // Dropped first, so that each failure below leaves no texture and Draw shows nothing.
    m_texture.reset();
    std::shared_ptr<IRenderer> backend = GetLowLevelRenderer();
    if (!backend || m_frameWidth <= 0 || m_frameHeight <= 0)
        return;
    if (AllocateVertices(m_vertices, GFX_FORMAT_TEX1, 6))
        MarkDirty(m_vertices);
    // The video format lets the backend convert the colours; 32-bit colour is converted while copying.
    m_texture = backend->CreateTexture(m_frameWidth, m_frameHeight, nullptr, TEXTURE_FORMAT_YUVA);
    if (!m_texture)
        m_texture = backend->CreateTexture(m_frameWidth, m_frameHeight, nullptr, TEXTURE_FORMAT_ARGB8888);
    if (!m_texture)
        TOVIK_LOG(nullptr, LOG_WARNING, "CGfxMoviePanel::CreateDeviceData",
                  "no %dx%d texture for the movie '%s': it is not shown", m_frameWidth, m_frameHeight,
                  m_fileName.c_str());
}

// Returns true even when the movie cannot be played: the sizes then stay zero, no texture is made
// and the panel draws nothing.
bool CGfxMoviePanel::OnOpen()
{
    m_ready = false;
    m_frameWidth = m_frameHeight = 0;
    m_width = m_height = 0;
    m_frameCount = 0;
    if (m_decoder) {
        // A decoder closed by an earlier close forgets its file (the Ogg one), so it is opened again.
        if (m_closed && !m_decoder->Open(m_fileName)) {
            TOVIK_LOG(nullptr, LOG_ERROR, "CGfxMoviePanel::OnOpen", "the movie '%s' cannot be opened again",
                      m_fileName.c_str());
        } else if (!m_decoder->Initialize()) {
            TOVIK_LOG(nullptr, LOG_ERROR, "CGfxMoviePanel::OnOpen", "the movie '%s' cannot be played",
                      m_fileName.c_str());
            // Closed here because m_ready stays false, and the later close paths skip a decoder
            // that is not ready.
            m_decoder->Close();
        } else {
            m_ready = true;
        }
    }
    // Two sizes are kept: the picture's, which is shown, and the decoded frame's, which sizes the
    // texture and may be larger.
    if (m_ready) {
        int width = 0, height = 0;
        if (m_decoder->GetSize(width, height) && width > 0 && height > 0) {
            m_width = uint32_t(width);
            m_height = uint32_t(height);
        }
        if (m_decoder->GetFrameSize(width, height) && width > 0 && height > 0) {
            m_frameWidth = width;
            m_frameHeight = height;
        }
        int count = -1;
        m_decoder->GetFrameCount(count);
        m_frameCount = uint32_t(count);
    }
    // Needs the frame size read above. The flags after it make Prepare decode and upload a first
    // frame even if playback has not started.
    CreateDeviceData();
    m_geometryDirty = true;
    m_framePending = true;
    m_firstFrameShown = false;
    m_uploadedOnce = false;
    return true;
}

bool CGfxMoviePanel::OnClose()
{
    ReleaseVertices(m_vertices);
    m_texture.reset();
    if (m_decoder && m_ready)
        m_decoder->Close();
    m_ready = false;
    m_closed = true;
    return true;
}

void CGfxMoviePanel::ReleaseDeviceData()
{
    m_texture.reset();
}

void CGfxMoviePanel::RestoreDeviceData()
{
    if (!m_open)
        return;
    CreateDeviceData();
    m_geometryDirty = true;
    m_framePending = true;
    // The new texture has no picture, and a paused movie would not get one from Prepare, so the
    // current frame is decoded and copied here.
    if (m_texture && m_decoder && m_ready) {
        m_decoder->Update(GetTimeOfFrame(m_position), true);
        m_decoder->CopyFrame(m_texture);
    }
}

// Keeps the picture 0.1 s behind the timer. At timer 2.15 the target is 2.05: from 2.0 with dt
// 0.02 it runs on to 2.02; from 2.35 it is 0.32 ahead and holds at 2.35 until the timer catches
// up; from 1.0 it is too far behind and jumps to 2.05.
float CGfxMoviePanel::SyncToTimer(float synced, float dt, float timerTime)
{
    if (timerTime <= 0.1f)
        return 0.0f;
    const float target = timerTime - 0.1f;
    const float d = synced + dt - target;
    if (std::fabs(d) <= 0.1f)
        return synced + dt;
    if (d > 0.0f && d <= 0.5f)
        return std::max(synced, target);
    return target;
}

bool CGfxMoviePanel::Advance(float seconds)
{
    bool absolute = false;
    if (m_timer) {
        // Tells the decoder whether it gets a moment or a step. A timer no longer active is
        // dropped, and playback goes on by frame time.
        absolute = m_timer->IsActive();
        if (!absolute)
            m_timer.reset();
    }
    if (!m_decoder || !m_ready || !m_playing || m_paused)
        return true;
    float time = seconds;
    if (m_timer) {
        m_syncedTime = SyncToTimer(m_syncedTime, seconds, m_timer->GetTime());
        time = m_syncedTime;
    }
    // A false result is taken as the end of the movie: it either starts over or stops as finished.
    if (m_decoder->Update(time, absolute)) {
        m_framePending = true;
        TakeDecoderTime();
        return true;
    }
    if (m_looped) {
        m_decoder->Rewind();
        m_wrapped = true;
        m_decoder->Update(0.0f, false);
        TakeDecoderTime();
        return true;
    }
    m_playing = false;
    m_paused = false;
    m_finished = true;
    return true;
}

bool CGfxMoviePanel::Prepare()
{
    if ((m_geometryDirty || IsDirty(m_vertices)) && HasVertexBuffer(m_vertices) && m_texture &&
        m_texture->GetWidth() > 0 && m_texture->GetHeight() > 0) {
        // The texture may be larger than the picture: the quad shows only the picture's part.
        const float u = float(m_width) / float(m_texture->GetWidth());
        // A picture 540 high in a texture 720 high gives 0.75, which leaves the unused rows out.
        const float v = float(m_height) / float(m_texture->GetHeight());
        const uint32_t packed = PackArgb(m_color);
        const SGfxVertexTex1 quad[6] = {
            {0.0f, 0.0f, 0.0f, packed, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, packed, u, 0.0f},
            {0.0f, 1.0f, 0.0f, packed, 0.0f, v},    {1.0f, 0.0f, 0.0f, packed, u, 0.0f},
            {1.0f, 1.0f, 0.0f, packed, u, v},       {0.0f, 1.0f, 0.0f, packed, 0.0f, v},
        };
        // Both marks are cleared only after a successful write, so a failed one is repeated at the
        // next Prepare.
        if (WriteVertices(m_vertices, 0, 6, quad)) {
            m_geometryDirty = false;
            ClearDirty(m_vertices);
        }
    }
    if (!m_decoder || !m_ready)
        return true;
    // Runs once per open, so that there is a picture before Advance has moved the decoder.
    if (!m_firstFrameShown) {
        if (m_decoder->Update(0.0f, false)) {
            m_framePending = true;
            TakeDecoderTime();
        }
        m_firstFrameShown = true;
    }
    if (m_framePending && m_texture) {
        // While stopped or paused only the very first frame is uploaded. Without a texture the
        // pending mark stays set until one exists.
        if ((m_playing && !m_paused) || !m_uploadedOnce) {
            m_decoder->CopyFrame(m_texture);
            m_uploadedOnce = true;
        }
        m_framePending = false;
    }
    return true;
}

// Sets neither transform nor blending: the caller must have done so, and its scale gives the unit
// quad its size. Having nothing to show still counts as success.
bool CGfxMoviePanel::Draw(IRenderer& renderer)
{
    std::shared_ptr<IVertexBuffer> buffer = GetVertexBuffer(m_vertices);
    if (!buffer || !m_texture)
        return true;
    renderer.SetTexture(0, m_texture);
    renderer.SetVertexBuffer(buffer);
    renderer.Render(PRIMITIVE_TRIANGLE_LIST, uint32_t(m_vertices.Start), 2);
    return true;
}

} // namespace Tovik
