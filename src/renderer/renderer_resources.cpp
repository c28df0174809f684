// The vertex definition's element layout.
#include "renderer/renderer_resources.h"

namespace Tovik {

// Packs the flagged elements without gaps by advancing a running offset, and answers later offset
// queries from the stored results.
cVertexDef::cVertexDef(uint32_t flags) : m_flags(flags)
{
    uint32_t offset = 0;
    if (flags & VERTEX_POSITION) {
        m_positionOffset = offset;
        offset += 12;
    }
    if (flags & VERTEX_NORMAL) {
        m_normalOffset = offset;
        offset += 12;
    }
    if (flags & VERTEX_DIFFUSE) {
        m_diffuseOffset = offset;
        offset += 4;
    }
    if (flags & VERTEX_SPECULAR) {
        m_specularOffset = offset;
        offset += 4;
    }
    // Compared as a whole value, so a mask holding both texture bits (0x30) adds no coordinates.
    uint32_t tex = flags & VERTEX_TEX_MASK;
    if (tex == VERTEX_TEX1 || tex == VERTEX_TEX2) {
        m_texCoordOffset = offset;
        offset += tex == VERTEX_TEX1 ? 8 : 16;
    }
    // Position, diffuse and TEX1 land at 0, 12 and 16, giving a stride of 24.
    m_stride = offset;
}

// An absent element also yields 0, the offset of a leading element, so check GetFlags first.
uint32_t cVertexDef::GetElementOffset(uint32_t element)
{
    switch (element) {
    case VERTEX_POSITION:
        return m_positionOffset;
    case VERTEX_NORMAL:
        return m_normalOffset;
    case VERTEX_DIFFUSE:
        return m_diffuseOffset;
    case VERTEX_SPECULAR:
        return m_specularOffset;
    case VERTEX_TEX1:
        return m_texCoordOffset;
    default:
        return 0;
    }
}

} // namespace Tovik
