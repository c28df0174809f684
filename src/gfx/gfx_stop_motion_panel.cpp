// CGfxStopMotionPanel: reading an animated image, frame timing, the quads of the current frame and its
// cross-faded neighbour (cropped and clipped to the element), and drawing them from the images' textures.
#include "gfx/gfx_stop_motion_panel.h"

#include "core/zull.h"
#include "filesystem/file_system.h"
#include "gfx/font_rounding.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_object.h"
#include "gfx/gfx_renderer.h"
#include "platform/log.h"
#include "platform/random.h"
#include "renderer/animated_image.h"
#include "renderer/renderer.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {
// a + (RandomNumber() % 10000) / 10000 x (b - a).
float RandomRange(float a, float b)
{
    // The remainder runs from 0 to 9999, so the result falls in ten thousand even steps from a to
    // just short of b: with 0 and 4 the largest is 3.9996.
    return a + float(RandomNumber() % 10000) / 10000.0f * (b - a);
}

// The engine's animated-image parser; a renderer made without an engine reads through its own file system.
std::shared_ptr<IZullImageParser> MakeImageParser(const std::shared_ptr<CGfxRenderer>& renderer)
{
    if (IZull* engine = renderer->GetEngine())
        return engine->CreateImageParser();
    // The callback holds the renderer weakly, so the parser does not keep it alive; once the
    // renderer is gone, opening a file gives null.
    std::weak_ptr<CGfxRenderer> weak = renderer;
    return std::make_shared<CZullImageParser>(
        [weak](const std::string& name) -> std::shared_ptr<IStreamReader> {
            std::shared_ptr<CGfxRenderer> owner = weak.lock();
            std::shared_ptr<IFileSystem> files = owner ? owner->GetFileSystem() : nullptr;
            return files ? files->OpenFile(name) : nullptr;
        });
}

vec2 Lerp(const vec2& a, const vec2& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// One frame's quad in the element: corners top-left, top-right, bottom-left, bottom-right.
struct SQuad {
    float x0, y0, x1, y1;
    vec2 uv[4];
};

// Expresses the quad in the crop rectangle and clips it to 0..1, moving the texture coordinates in
// proportion; false when nothing of it remains.
bool CropAndClip(SQuad& quad, const SGfxRect& crop)
{
    // The crop's width and height are divisors and must be positive; RebuildQuads checks that
    // before it calls. Example: a quad over 0..1 with a crop of 0.25..0.75 becomes -0.5..1.5, is
    // clipped to 0..1, and keeps the texture span from s0 = 0.25 to s1 = 0.75.
    const float cw = crop.right - crop.left;
    const float ch = crop.bottom - crop.top;
    const float x0 = (quad.x0 - crop.left) / cw, x1 = (quad.x1 - crop.left) / cw;
    const float y0 = (quad.y0 - crop.top) / ch, y1 = (quad.y1 - crop.top) / ch;
    const float cx0 = std::max(x0, 0.0f), cx1 = std::min(x1, 1.0f);
    const float cy0 = std::max(y0, 0.0f), cy1 = std::min(y1, 1.0f);
    // Written as negated comparisons so that a NaN coordinate is rejected too. Passing this test
    // also proves x0 < x1 and y0 < y1, so the divisions below cannot be by zero.
    if (!(cx0 < cx1) || !(cy0 < cy1))
        return false;
    const float s0 = (cx0 - x0) / (x1 - x0), s1 = (cx1 - x0) / (x1 - x0);
    const float t0 = (cy0 - y0) / (y1 - y0), t1 = (cy1 - y0) / (y1 - y0);
    const vec2* c = quad.uv;
    auto at = [c](float s, float t) { return Lerp(Lerp(c[0], c[1], s), Lerp(c[2], c[3], s), t); };
    // All four corners are computed into a separate array first, because the lambda still reads
    // the old coordinates through a pointer into the quad that is overwritten next.
    const vec2 uv[4] = {at(s0, t0), at(s1, t0), at(s0, t1), at(s1, t1)};
    quad = {cx0, cy0, cx1, cy1, {uv[0], uv[1], uv[2], uv[3]}};
    return true;
}

// Two triangles: top-left, top-right, bottom-left; top-right, bottom-right, bottom-left.
void WriteQuad(SGfxVertexTex1* out, const SQuad& quad, uint32_t packed)
{
    const float xs[4] = {quad.x0, quad.x1, quad.x0, quad.x1};
    const float ys[4] = {quad.y0, quad.y0, quad.y1, quad.y1};
    // Both triangles run the same way round, so culling treats them alike. The indices rely on the
    // corner order of SQuad, where 3 is bottom-right.
    static const int kCorners[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) {
        const int c = kCorners[i];
        out[i] = {xs[c], ys[c], 0.0f, packed, quad.uv[c].x, quad.uv[c].y};
    }
}
} // namespace

// Covers a panel destroyed without OnClose; after OnClose this releases the range a second time.
CGfxStopMotionPanel::~CGfxStopMotionPanel()
{
    ReleaseVertices(m_vertices);
}

// Sums the durations of the frames before the position. With durations 0.5 and 0.25, position 1
// gives 0.5; position 2 is out of range and gives 0, the same as the first frame.
float CGfxStopMotionPanel::GetTimeOfFrame(uint32_t position)
{
    if (position >= m_frames.size())
        return 0.0f;
    float time = 0.0f;
    for (uint32_t i = 0; i < position; ++i)
        time += m_frames[i].duration;
    return time;
}

// Returns the first frame whose end is not before the time, so a time exactly on a border belongs
// to the earlier frame. With durations 0.5 and 0.25, 0.5 gives frame 0, 0.6 gives frame 1, and
// 0.9, past the end, gives 0 again.
uint32_t CGfxStopMotionPanel::GetFrameAtTime(float seconds)
{
    float end = 0.0f;
    for (size_t i = 0; i < m_frames.size(); ++i) {
        end += m_frames[i].duration;
        if (seconds - end <= 0.0f)
            return uint32_t(i);
    }
    return 0;
}

// Null when the source index has no entry, which is the case for every frame while the panel is
// closed, since OnClose empties the image list.
std::shared_ptr<CGfxImage> CGfxStopMotionPanel::ImageOf(const Frame& frame) const
{
    if (frame.source < 0 || size_t(frame.source) >= m_images.size())
        return {};
    return m_images[size_t(frame.source)];
}

std::shared_ptr<CGfxImage> CGfxStopMotionPanel::GetCurrentImage()
{
    return m_position < m_frames.size() ? ImageOf(m_frames[m_position]) : nullptr;
}

SGfxRect CGfxStopMotionPanel::GetCurrentFrameRect()
{
    if (m_position >= m_frames.size())
        return {};
    const Frame& f = m_frames[m_position];
    return {f.left, f.top, f.right, f.bottom};
}

// Everything is checked and built in locals first; members change only after the last failure
// exit, so a failed load leaves the previous animation as it was.
bool CGfxStopMotionPanel::Load(const std::string& name)
{
    const char* function = "CGfxStopMotionPanel::Load";
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    std::shared_ptr<IZullImageParser> parser = renderer ? MakeImageParser(renderer) : nullptr;
    if (!parser || !parser->Parse(name)) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "the animated image '%s' cannot be read", name.c_str());
        return false;
    }
    const std::vector<std::string>& sources = parser->GetSources();
    const std::vector<SAnimatedImageFrame>& frames = parser->GetFrames();
    if (frames.empty() || sources.empty()) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "the animated image '%s' has no frames", name.c_str());
        return false;
    }
    std::vector<Frame> loaded;
    loaded.reserve(frames.size());
    for (const SAnimatedImageFrame& in : frames) {
        // A duration that is not positive would never let the frame end.
        if (in.sourceIndex < 0 || size_t(in.sourceIndex) >= sources.size() || !(in.duration > 0.0f)) {
            TOVIK_LOG(nullptr, LOG_ERROR, function, "the animated image '%s' has a damaged frame %zu",
                      name.c_str(), loaded.size());
            return false;
        }
        loaded.push_back({in.sourceIndex, in.duration, in.left, in.top, in.right, in.bottom, in.width,
                          in.height, in.dx, in.dy});
    }
    std::shared_ptr<IGfxImage> first = renderer->GetImage(sources[0]);
    auto* firstImage = dynamic_cast<CGfxImage*>(first.get());
    // A placeholder counts as missing only while it is not bound. An image that is not a CGfxImage
    // is accepted as it is.
    if (!first || (firstImage && firstImage->IsPlaceholder() && !firstImage->IsBound())) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "the first image '%s' of the animated image '%s' is missing",
                  sources[0].c_str(), name.c_str());
        return false;
    }
    m_blendFrames = parser->GetBlendFrames();
    m_sources = sources;
    m_frames = std::move(loaded);
    const Frame& f = m_frames[0];
    // The panel's size is the first frame's cut-out in pixels: a span of 0 to 0.5 in an image 256
    // wide gives 128. It is taken before the random rotation, so it does not depend on the start
    // frame. A reversed rectangle gives 0.
    m_width = uint32_t(std::max(0, RoundHalfUp((f.right - f.left) * float(first->GetWidth()))));
    m_height = uint32_t(std::max(0, RoundHalfUp((f.bottom - f.top) * float(first->GetHeight()))));
    m_frameCount = uint32_t(m_frames.size());
    if (parser->GetRandomStart()) {
        // Rounding can reach the frame count itself, hence the clamp: with 4 frames, 3.9996 rounds
        // to 4 and becomes 3. The frames are rotated rather than the position moved, so position 0
        // is the random start and the cyclic order is kept.
        const int start =
            std::clamp(RoundHalfUp(RandomRange(0.0f, float(m_frameCount))), 0, int(m_frameCount) - 1);
        std::rotate(m_frames.begin(), m_frames.begin() + start, m_frames.end());
    }
    return true;
}

// Restarts timing at the beginning of the chosen frame. A position out of range still takes
// effect, as a jump to frame 0, but is reported as false.
bool CGfxStopMotionPanel::SetPosition(uint32_t position)
{
    m_blend = 0.0f;
    m_timeInFrame = 0.0f;
    m_dirty = true;
    if (position < m_frameCount) {
        m_position = position;
        return true;
    }
    m_position = 0;
    return false;
}

// The crop is baked into the vertices, so a change shows only after Prepare rebuilds them.
bool CGfxStopMotionPanel::OnCropRectChanged()
{
    m_dirty = true;
    return true;
}

bool CGfxStopMotionPanel::OnColorChanged()
{
    m_dirty = true;
    return true;
}

bool CGfxStopMotionPanel::OnOpen()
{
    // The range's size is fixed here from the blend flag, and RebuildQuads writes 12 vertices
    // while blending, so the flag must already be loaded when the panel opens.
    AllocateVertices(m_vertices, GFX_FORMAT_TEX1, m_blendFrames ? 12 : 6);
    m_images.clear();
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    // A null is stored when there is no renderer, so the list keeps one entry per source and the
    // frames' source indices stay valid.
    for (const std::string& source : m_sources)
        m_images.push_back(renderer ? renderer->AcquireImage(source) : nullptr);
    m_dirty = true;
    return true;
}

bool CGfxStopMotionPanel::OnClose()
{
    ReleaseVertices(m_vertices);
    m_images.clear();
    return true;
}

// The time is counted from the start of the current frame, not of the animation. Frames are
// consumed until the rest fits into one, and the rest then gives the blend factor.
bool CGfxStopMotionPanel::Advance(float seconds)
{
    if (!m_playing || m_paused || m_frames.empty())
        return true;
    if (m_position >= m_frames.size())
        m_position = 0;
    m_timeInFrame += seconds;
    if (m_looped) {
        // Whole rounds are dropped first, so a long step costs no more than one round.
        float round = 0.0f;
        for (const Frame& frame : m_frames)
            round += frame.duration;
        // A whole round ends on the frame it began with, so dropping it leaves the position right.
        // With a round of 0.75 seconds, 1.6 becomes 0.1. The change and wrap flags are set here
        // because the loop below may not run at all.
        if (round > 0.0f && m_timeInFrame >= round) {
            m_timeInFrame = std::fmod(m_timeInFrame, round);
            m_frameChanged = true;
            m_wrapped = true;
        }
    }
    // Bounded: rounding could otherwise leave a remainder that never falls below a tiny duration.
    for (size_t steps = 0; m_timeInFrame >= m_frames[m_position].duration; ++steps) {
        // After the step above less than one round is left, so about one pass over the frames is
        // enough. With 3 frames the loop gives up at step 9 and drops the remaining time.
        if (steps > 2 * m_frames.size() + 2) {
            m_timeInFrame = 0.0f;
            break;
        }
        m_frameChanged = true;
        m_timeInFrame -= m_frames[m_position].duration;
        if (++m_position < m_frameCount)
            continue;
        if (m_looped) {
            m_position = 0;
            m_wrapped = true;
            continue;
        }
        // Without looping, playback stops on the last frame. The time is zeroed so that the blend
        // factor below becomes 0.
        m_position = m_frameCount - 1;
        m_timeInFrame = 0.0f;
        m_playing = false;
        m_finished = true;
        break;
    }
    // Set on every step, even within one frame, because the cross-fade weights in the vertices
    // follow the blend factor.
    m_dirty = true;
    m_blend = m_timeInFrame / m_frames[m_position].duration;
    return true;
}

// Writes the current quad and, while blending, the next frame's quad behind it. A false return
// leaves the panel dirty, so the next Prepare tries again.
bool CGfxStopMotionPanel::RebuildQuads()
{
    if (!HasVertexBuffer(m_vertices) || m_frames.empty())
        return false;
    if (m_position >= m_frames.size())
        m_position = 0;
    // Wraps to frame 0 after the last one, but that pair is blended only when looping; otherwise
    // the last frame is drawn alone.
    const size_t next = (m_position + 1) % m_frames.size();
    m_blendActive = m_blendFrames && (m_looped || m_position + 1 < m_frames.size());
    const Frame* parts[2] = {&m_frames[m_position], &m_frames[next]};
    const int count = m_blendActive ? 2 : 1;
    SQuad quads[2];
    m_nothingToDraw =
        !(m_cropRect.right - m_cropRect.left > 0.0f) || !(m_cropRect.bottom - m_cropRect.top > 0.0f);
    for (int i = 0; i < count && !m_nothingToDraw; ++i) {
        const Frame& f = *parts[i];
        SQuad& q = quads[i];
        q = {f.x,
             f.y,
             f.x + f.width,
             f.y + f.height,
             {{f.left, f.top}, {f.right, f.top}, {f.left, f.bottom}, {f.right, f.bottom}}};
        // The image remaps the corners before clipping, so the clip interpolates coordinates that
        // are already final.
        if (std::shared_ptr<CGfxImage> image = ImageOf(f))
            image->MapUVs(q.uv, 4);
        if (!CropAndClip(q, m_cropRect)) {
            if (i == 0)
                m_nothingToDraw = true;
            else
                q.x1 = q.x0, q.y1 = q.y0; // the neighbour lies outside: its quad has no area
        }
    }
    // The buffer is left untouched, since Draw tests this flag before using it. Clearing the dirty
    // marks avoids repeating the work until something changes.
    if (m_nothingToDraw) {
        m_dirty = false;
        ClearDirty(m_vertices);
        return true;
    }
    SGfxVertexTex1 vertices[12];
    if (m_blendActive) {
        color current = m_color, following = m_color;
        // With blend factor b the weights are 1 - b² and 1 - (1 - b)². They run from 1 and 0 at
        // the start to 0 and 1 at the end, and both are 0.75 halfway.
        current.a = m_color.a * (1.0f - m_blend * m_blend);
        following.a = m_color.a * (1.0f - (1.0f - m_blend) * (1.0f - m_blend));
        WriteQuad(vertices, quads[0], PackArgb(current));
        WriteQuad(vertices + 6, quads[1], PackArgb(following));
    } else {
        WriteQuad(vertices, quads[0], PackArgb(m_color));
    }
    if (!WriteVertices(m_vertices, 0, uint32_t(6 * count), vertices))
        return false;
    m_dirty = false;
    ClearDirty(m_vertices);
    return true;
}

bool CGfxStopMotionPanel::Prepare()
{
    if (m_dirty || IsDirty(m_vertices))
        RebuildQuads();
    return true;
}

// Relies on Prepare having run after the last Advance: the position picks the textures here, while
// the vertices come from the last rebuild.
bool CGfxStopMotionPanel::Draw(IRenderer& renderer)
{
    std::shared_ptr<IVertexBuffer> buffer = GetVertexBuffer(m_vertices);
    if (!buffer || m_nothingToDraw || m_frames.empty() || m_position >= m_frames.size())
        return true;
    renderer.SetVertexBuffer(buffer);
    const int count = m_blendActive ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        // Must pick the neighbour by the same formula as RebuildQuads, or a quad would get another
        // frame's image. Each quad has its own draw call because the two frames may come from
        // different images.
        const Frame& f = m_frames[i == 0 ? m_position : (m_position + 1) % m_frames.size()];
        std::shared_ptr<CGfxImage> image = ImageOf(f);
        std::shared_ptr<ITexture> alpha = image ? image->GetAlphaTexture() : nullptr;
        if (alpha)
            SetupAlphaStage(renderer, 1, alpha, 0);
        renderer.SetTexture(0, image ? image->GetTexture() : nullptr);
        renderer.Render(PRIMITIVE_TRIANGLE_LIST, uint32_t(m_vertices.Start + 6 * i), 2);
        // Stage 1 is switched off again so that this image's alpha does not affect the next quad
        // or later drawing.
        if (alpha) {
            renderer.EnableStage(1, false);
            renderer.SetTexture(1, nullptr);
        }
    }
    return true;
}

} // namespace Tovik
