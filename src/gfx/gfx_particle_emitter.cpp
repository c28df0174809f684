// CGfxParticleEmitter2D: capacity in steps of 30 particles, vertex and index filling, and drawing.
#include "gfx/gfx_particle_emitter.h"

#include "gfx/gfx_image.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "renderer/renderer.h"

#include <cmath>

namespace Tovik {

namespace {
// Turns each particle into four vertices and draws the lot as triangles, two per quad. Setters
// only store values and mark the vertex range dirty; Prepare then fills the vertices, and Draw
// refuses to run while they are still dirty. Capacity grows and shrinks in whole steps, so small
// changes in the particle count reuse the same ranges. The index pattern depends on capacity
// alone, so it is rewritten after an allocation and not for every new set of particles.
constexpr uint32_t kStep = 30;
// Bounds the shared-buffer request of one emitter.
constexpr uint32_t kMaxParticles = 1u << 20;
} // namespace

CGfxParticleEmitter2D::~CGfxParticleEmitter2D()
{
    ReleaseVertices(m_vertexRange);
    ReleaseIndices(m_indexRange);
}

uint32_t CGfxParticleEmitter2D::GetCapacity() const
{
    return HasVertexBuffer(m_vertexRange) ? uint32_t(m_vertexRange.Count) / 4 : 0;
}

bool CGfxParticleEmitter2D::AllocateRanges(uint32_t capacity)
{
    // Quads past 16384 particles number their vertices beyond 65535: those ranges take 32-bit indices.
    m_wideIndices = capacity > kMaxParticlesFor16BitIndices;
    const bool vertices = AllocateVertices(m_vertexRange, GFX_FORMAT_TEX1, 4 * capacity);
    const bool indices = AllocateIndices(m_indexRange, 6 * capacity, m_wideIndices);
    // Fresh index space holds no quad pattern yet. Prepare handles vertices before indices, so an
    // allocation made inside FillVertices gets its indices in the same pass.
    MarkDirty(m_indexRange);
    return vertices && indices;
}

bool CGfxParticleEmitter2D::OnLoad()
{
    // Without a backend no ranges are taken here; the dirty marks below make a later Prepare
    // allocate them through FillVertices.
    if (GetBackendRenderer()) {
        const uint32_t blocks = uint32_t(m_particles.size()) / kStep + 1;
        AllocateRanges(blocks * kStep);
    }
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    if (renderer)
        m_texture = renderer->GetImageInstance(m_textureName);
    MarkDirty(m_vertexRange);
    MarkDirty(m_indexRange);
    return true;
}

bool CGfxParticleEmitter2D::OnUnload()
{
    ReleaseVertices(m_vertexRange);
    ReleaseIndices(m_indexRange);
    m_texture.reset();
    return true;
}

// The particles stay in memory, so nothing is lost: capacity now reads 0, and the next Prepare
// with particles allocates and fills both ranges again.
void CGfxParticleEmitter2D::ReleaseDeviceData()
{
    ReleaseVertices(m_vertexRange);
    ReleaseIndices(m_indexRange);
    MarkDirty(m_vertexRange);
    MarkDirty(m_indexRange);
}

bool CGfxParticleEmitter2D::ReloadDeviceData()
{
    ReleaseVertices(m_vertexRange);
    MarkDirty(m_vertexRange);
    return true;
}

bool CGfxParticleEmitter2D::SetColor(const color& value)
{
    CGfxObject2D::SetColor(value);
    // The colour is multiplied into each vertex, so a change shows only after the vertices are
    // rewritten.
    MarkDirty(m_vertexRange);
    return true;
}

bool CGfxParticleEmitter2D::SetTextureName(const std::string& name)
{
    m_textureName = name;
    // Texture coordinates are mapped through the image when the vertices are filled, so another
    // image needs new vertices. Before loading, only the name is kept and OnLoad fetches the
    // image.
    MarkDirty(m_vertexRange);
    if (IsLoaded()) {
        std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
        m_texture = renderer ? renderer->GetImageInstance(name) : nullptr;
    }
    return true;
}

bool CGfxParticleEmitter2D::SetParticles(const std::vector<ParticleQuad>& particles)
{
    if (particles.size() > kMaxParticles)
        m_particles.assign(particles.begin(), particles.begin() + kMaxParticles);
    else
        m_particles = particles;
    MarkDirty(m_vertexRange);
    return true;
}

bool CGfxParticleEmitter2D::FillVertices()
{
    const uint32_t n = uint32_t(m_particles.size());
    // Always leaves room for at least one more particle: 29 particles give 30, and 30 give 60.
    // OnLoad uses the same rule, so a first fill after it needs no new allocation unless the step
    // changed.
    const uint32_t capacity = (n / kStep) * kStep + kStep;
    if (capacity != GetCapacity())
        AllocateRanges(capacity);
    if (!HasVertexBuffer(m_vertexRange))
        return false;
    std::vector<SGfxVertexTex1> vertices;
    vertices.reserve(size_t(4) * n);
    for (const ParticleQuad& p : m_particles) {
        const float hw = p.width * 0.5f, hh = p.height * 0.5f;
        const float co = std::cos(p.rotation), si = std::sin(p.rotation);
        const uint32_t packed =
            PackArgb({p.red * m_color.r, p.green * m_color.g, p.blue * m_color.b, p.alpha * m_color.a});
        // The half extents are rotated about the particle's centre. At (10, 20), with width 4,
        // height 2 and no rotation, the corners are (8, 19), (12, 19), (8, 21) and (12, 21), the
        // order the texture coordinates and indices rely on.
        vec2 pos[4] = {{p.x - hw * co + hh * si, p.y - hw * si - hh * co},
                       {p.x + hw * co + hh * si, p.y + hw * si - hh * co},
                       {p.x - hw * co - hh * si, p.y - hw * si + hh * co},
                       {p.x + hw * co - hh * si, p.y + hw * si + hh * co}};
        vec2 uv[4] = {{p.uLeft, p.vTop}, {p.uRight, p.vTop}, {p.uLeft, p.vBottom}, {p.uRight, p.vBottom}};
        if (m_texture)
            m_texture->MapUVs(uv, 4);
        for (int c = 0; c < 4; ++c)
            vertices.push_back({pos[c].x, pos[c].y, 0.0f, packed, uv[c].x, uv[c].y});
    }
    // A failed write returns with the range still dirty, so Draw skips this frame and the next
    // Prepare tries again.
    if (n != 0 && !WriteVertices(m_vertexRange, 0, 4 * n, vertices.data()))
        return false;
    ClearDirty(m_vertexRange);
    return true;
}

bool CGfxParticleEmitter2D::FillIndices()
{
    if (!HasIndexBuffer(m_indexRange))
        return false;
    const uint32_t quads = uint32_t(m_indexRange.Count) / 6;
    bool written = false;
    if (m_wideIndices) {
        std::vector<uint32_t> indices;
        indices.reserve(size_t(6) * quads);
        for (uint32_t i = 0; i < quads; ++i) {
            const uint32_t b = 4 * i;
            // Corners 1 and 2 are shared by both triangles, which wind the same way. The second
            // quad gives 4, 5, 6, 5, 7, 6.
            const uint32_t quad[6] = {b, b + 1, b + 2, b + 1, b + 3, b + 2};
            indices.insert(indices.end(), quad, quad + 6);
        }
        written = WriteIndices32(m_indexRange, 0, 6 * quads, indices.data());
    } else {
        std::vector<uint16_t> indices;
        indices.reserve(size_t(6) * quads);
        for (uint32_t i = 0; i < quads; ++i) {
            // The cast loses nothing: at most 16384 quads come this way, and the last of those
            // would end at vertex 65535.
            const uint16_t b = uint16_t(4 * i);
            const uint16_t quad[6] = {
                b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3), uint16_t(b + 2)};
            indices.insert(indices.end(), quad, quad + 6);
        }
        written = WriteIndices(m_indexRange, 0, 6 * quads, indices.data());
    }
    if (written)
        ClearDirty(m_indexRange);
    return written;
}

bool CGfxParticleEmitter2D::Prepare(const std::shared_ptr<IRenderer>&)
{
    if (m_particles.empty())
        return true;
    if (IsDirty(m_vertexRange))
        FillVertices();
    if (IsDirty(m_indexRange))
        FillIndices();
    return true;
}

bool CGfxParticleEmitter2D::Draw(const std::shared_ptr<IRenderer>& backend)
{
    if (m_particles.empty())
        return true;
    // Also catches particles set since the last Prepare, whose vertices are not written yet.
    if (!backend || !HasVertexBuffer(m_vertexRange) || !HasIndexBuffer(m_indexRange) ||
        GetCapacity() < m_particles.size() || IsDirty(m_vertexRange))
        return false;
    IRenderer& r = *backend;
    SGfxSavedStates saved;
    saved.Save(r);
    r.SetWorldTransform(GetWorldMatrix());
    r.EnableZBuffer(false);
    ApplyBlendMode(r, m_blendMode, m_color);
    if (m_texture && m_texture->GetAlphaTexture())
        SetupAlphaStage(r, 1, m_texture->GetAlphaTexture(), 0);
    r.SetTexture(0, m_texture ? m_texture->GetTexture() : nullptr);
    r.SetVertexBuffer(GetVertexBuffer(m_vertexRange));
    r.SetIndexBuffer(GetIndexBuffer(m_indexRange));
    // Indices count from 0 within the emitter's range, so the range's start is passed as the base
    // vertex. The triangle count follows the live particles, not the capacity: 31 particles draw
    // 62 triangles from room for 60 quads.
    r.RenderIndexed(PRIMITIVE_TRIANGLE_LIST, m_vertexRange.Start, uint32_t(m_vertexRange.Count),
                    uint32_t(m_indexRange.Start), 2 * uint32_t(m_particles.size()));
    saved.Restore(r);
    return true;
}

} // namespace Tovik
