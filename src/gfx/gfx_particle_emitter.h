// CGfxParticleEmitter2D: the particles of a particle effect as coloured, rotated, textured quads in the
// shared buffers, drawn with one indexed call.
#pragma once

#include "gfx/gfx_buffers.h"
#include "gfx/gfx_object.h"

#include <string>
#include <vector>

namespace Tovik {

class CGfxImage;

// One live particle: 14 floats.
struct ParticleQuad {
    float x = 0.0f, y = 0.0f;
    float unused = 0.0f;
    float rotation = 0.0f;
    float width = 0.0f, height = 0.0f;
    float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
    float uLeft = 0.0f, vTop = 0.0f, uRight = 1.0f, vBottom = 1.0f;
};

class IGfxParticleEmitter2D : public virtual IGfxObject2D {
public:
    virtual const std::string& GetTextureName() = 0;
    virtual bool SetTextureName(const std::string& name) = 0;
    // The particles of this frame, in drawing order.
    virtual bool SetParticles(const std::vector<ParticleQuad>& particles) = 0;
};

class CGfxParticleEmitter2D : public CGfxObject2D, public virtual IGfxParticleEmitter2D {
public:
    ~CGfxParticleEmitter2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& backend) override;
    bool Draw(const std::shared_ptr<IRenderer>& backend) override;
    bool OnLoad() override;
    bool OnUnload() override;
    void ReleaseDeviceData() override;
    bool ReloadDeviceData() override;
    bool SetColor(const color& value) override;

    const std::string& GetTextureName() override { return m_textureName; }
    bool SetTextureName(const std::string& name) override;
    bool SetParticles(const std::vector<ParticleQuad>& particles) override;

    // Particles the ranges hold room for.
    uint32_t GetCapacity() const;
    const SGfxBufferRange& GetVertexRange() const { return m_vertexRange; }
    const SGfxBufferRange& GetIndexRange() const { return m_indexRange; }
    bool UsesWideIndices() const { return m_wideIndices; }

    // Above this many particles the quads' vertex numbers no longer fit 16-bit indices.
    static constexpr uint32_t kMaxParticlesFor16BitIndices = 0x10000 / 4;

private:
    bool FillVertices();
    bool FillIndices();
    bool AllocateRanges(uint32_t capacity);

    std::string m_textureName;
    std::vector<ParticleQuad> m_particles;
    std::shared_ptr<CGfxImage> m_texture;
    SGfxBufferRange m_vertexRange;
    SGfxBufferRange m_indexRange;
    bool m_wideIndices = false;
};

} // namespace Tovik
