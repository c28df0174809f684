// Meshes built by the caller: CGfxCustom2D (two textures, two UV sets, format 37) and CGfxAnimatedCustom2D
// (one texture, one UV set, format 21), fed by a building pass or an in-place update pass.
#pragma once

#include "gfx/gfx_animated_element.h"
#include "gfx/gfx_buffers.h"
#include "gfx/gfx_object.h"

#include <string>
#include <vector>

namespace Tovik {

class CGfxAnimatedElement;
class CGfxImage;

// The geometry both mesh drawables build.
class IGfxMesh2D : public virtual IGfxObject2D {
public:
    // Grows the arrays for update passes (colours are cut to the vertex count).
    virtual bool Resize(int primitiveType, uint32_t vertexCount, uint32_t primitiveCount) = 0;
    virtual bool Begin(int primitiveType) = 0;
    virtual bool End() = 0;
    virtual bool BeginUpdate() = 0;
    virtual bool EndUpdate() = 0;
    virtual bool Clear() = 0;
    virtual bool AddVertex(float x, float y) = 0;
    virtual bool AddVertex(const vec2& point) = 0;
    // AddVertex for each of the points in order, stopping at the first that fails; one call for a mesh
    // whose positions change every frame.
    virtual bool AddVertices(const vec2* points, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            if (!AddVertex(points[i]))
                return false;
        return true;
    }
    virtual bool AddColor(const color& value) = 0;
    virtual bool AddUV(float u, float v) = 0;
    virtual bool AddIndex(uint16_t index) = 0;
    virtual bool AddTriangle(uint16_t a, uint16_t b, uint16_t c) = 0;
    virtual bool AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) = 0;
    virtual uint32_t GetPrimitiveCount() = 0;
    virtual bool SetPrimitiveCount(uint32_t count) = 0;
};

class IGfxCustom2D : public virtual IGfxMesh2D {
public:
    virtual bool AddUV2(float u, float v) = 0;
    virtual bool SetFirstTextureName(const std::string& name) = 0;
    virtual bool SetSecondTextureName(const std::string& name) = 0;
    virtual bool GetUseFirstTexture() = 0;
    virtual bool SetUseFirstTexture(bool use) = 0;
    virtual bool GetUseSecondTexture() = 0;
    virtual bool SetUseSecondTexture(bool use) = 0;
    virtual uint32_t GetSecondAlphaOp() = 0;
    virtual bool SetSecondAlphaOp(uint32_t op) = 0;
    virtual uint32_t GetSecondColorOp() = 0;
    virtual bool SetSecondColorOp(uint32_t op) = 0;
};

class IGfxAnimatedCustom2D : public virtual IGfxMesh2D, public virtual IGfxAnimationControls {
public:
    virtual bool SetTextureName(const std::string& name) = 0;
};

// The shared part of both mesh drawables.
class CGfxMesh2D : public CGfxObject2D, public virtual IGfxMesh2D {
public:
    ~CGfxMesh2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& backend) override;
    bool OnUnload() override;
    bool ReloadDeviceData() override;
    void ReleaseDeviceData() override;
    void RecreateDeviceData() override;
    bool SetColor(const color& value) override;

    bool Resize(int primitiveType, uint32_t vertexCount, uint32_t primitiveCount) override;
    bool Begin(int primitiveType) override;
    bool End() override;
    bool BeginUpdate() override;
    bool EndUpdate() override;
    bool Clear() override;
    bool AddVertex(float x, float y) override { return AddVertex(vec2{x, y}); }
    bool AddVertex(const vec2& point) override;
    bool AddVertices(const vec2* points, uint32_t count) override;
    bool AddColor(const color& value) override;
    bool AddUV(float u, float v) override;
    bool AddIndex(uint16_t index) override;
    bool AddTriangle(uint16_t a, uint16_t b, uint16_t c) override;
    bool AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) override;
    uint32_t GetPrimitiveCount() override { return m_primitiveCount; }
    bool SetPrimitiveCount(uint32_t count) override;

    // Writes the mesh into the shared buffers now.
    bool BuildGeometry();

    const std::vector<vec2>& GetPositions() const { return m_positions; }
    const std::vector<uint16_t>& GetIndexList() const { return m_indices; }
    const SGfxBufferRange& GetVertexRange() const { return m_vertexRange; }
    const SGfxBufferRange& GetIndexRange() const { return m_indexRange; }
    bool IsGeometryChanged() const { return m_geometryChanged; }

protected:
    CGfxMesh2D(uint32_t format, int uvSets) : m_format(format), m_uvSets(uvSets) {}

    virtual void ReleaseImages() = 0;
    // The image whose mapping applies to UV set 0 or 1; may be empty.
    virtual CGfxImage* GetUVImage(int set) = 0;
    // A vertex's texture coordinates of the set in the texture: through the image's mapping when there is
    // one.
    virtual vec2 MapMeshUV(int set, CGfxImage* image, const vec2& uv);
    bool DrawMesh(IRenderer& r, uint8_t savedStages);
    template <class T> bool AppendOrWrite(std::vector<T>& list, uint32_t& counter, const T& value);
    uint32_t IndicesPerPrimitive() const { return m_primitiveType == 2 ? 2u : 3u; }

    uint32_t m_format;
    int m_uvSets;
    SGfxBufferRange m_vertexRange;
    SGfxBufferRange m_indexRange;
    int m_primitiveType = 0;
    std::vector<vec2> m_positions;
    std::vector<color> m_colors;
    std::vector<uint16_t> m_indices;
    std::vector<float> m_uv[2];
    bool m_updating = false;
    bool m_building = false;
    bool m_geometryChanged = false;
    uint32_t m_positionCounter = 0, m_colorCounter = 0, m_indexCounter = 0, m_uvCounter[2] = {0, 0};
    uint32_t m_primitiveCount = 0;
};

class CGfxCustom2D : public CGfxMesh2D, public virtual IGfxCustom2D {
public:
    CGfxCustom2D() : CGfxMesh2D(GFX_FORMAT_TEX2, 2) {}

    bool Draw(const std::shared_ptr<IRenderer>& backend) override;
    bool IsVisibleAndLoaded() override;
    bool OnLoad() override;

    bool AddUV2(float u, float v) override;
    bool SetFirstTextureName(const std::string& name) override;
    bool SetSecondTextureName(const std::string& name) override;
    bool GetUseFirstTexture() override { return m_useFirst; }
    bool SetUseFirstTexture(bool use) override;
    bool GetUseSecondTexture() override { return m_useSecond; }
    bool SetUseSecondTexture(bool use) override;
    uint32_t GetSecondAlphaOp() override { return m_secondAlphaOp; }
    bool SetSecondAlphaOp(uint32_t op) override;
    uint32_t GetSecondColorOp() override { return m_secondColorOp; }
    bool SetSecondColorOp(uint32_t op) override;

private:
    void ReleaseImages() override;
    CGfxImage* GetUVImage(int set) override;

    bool m_useFirst = true;
    bool m_useSecond = false;
    uint32_t m_secondAlphaOp = 0;
    uint32_t m_secondColorOp = 0;
    std::string m_firstName, m_secondName;
    std::shared_ptr<CGfxImage> m_firstImage, m_secondImage;
};

class CGfxAnimatedCustom2D : public CGfxMesh2D,
                             public virtual IGfxAnimatedCustom2D,
                             public CGfxAnimationControls {
public:
    CGfxAnimatedCustom2D() : CGfxMesh2D(GFX_FORMAT_TEX1, 1) {}
    ~CGfxAnimatedCustom2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& backend) override;
    bool Draw(const std::shared_ptr<IRenderer>& backend) override;
    bool OnLoad() override;
    bool OnUnload() override;
    void ReleaseDeviceData() override;
    void RecreateDeviceData() override;
    // Advances the animation by the frame time.
    void Update(float seconds) override;
    bool IsAtRest() const override { return !m_animation; }

    bool SetTextureName(const std::string& name) override;
    // A new frame changes the mesh's texture coordinates.
    bool SetFrame(int index) override;

private:
    void ReleaseImages() override { m_image.reset(); }
    CGfxImage* GetUVImage(int set) override;
    // A stop motion's coordinates lie in its current frame, which is cut from the frame's image; a movie's
    // span its picture, which may be smaller than its texture.
    vec2 MapMeshUV(int set, CGfxImage* image, const vec2& uv) override;

    std::string m_textureName;
    std::shared_ptr<CGfxImage> m_image;
};

} // namespace Tovik
