// The least that the 2D helper shapes need of the graphics layer: a custom 2D drawable built from
// vertices, colours and indices, the 2D scene that draws it, and the renderer that makes it. The graphics
// layer implements these interfaces.
#pragma once

#include <cstdint>
#include <memory>

namespace Tovik {

struct color;

// An object of the graphics layer (a drawable, or a parent for drawables).
class IGfxObject {
public:
    virtual ~IGfxObject() = default;
};

// Primitive kinds of IGfxCustom2D::BeginGeometry.
enum : int {
    GFX_PRIMITIVE_TRIANGLE_LIST = 1,
    GFX_PRIMITIVE_LINE_LIST = 2,
};

class IGfxCustom2D : public IGfxObject {
public:
    virtual void Create() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetParent(const std::shared_ptr<IGfxObject>& parent) = 0;
    virtual void SetDrawOrder(int32_t order) = 0;
    virtual void SetBlendMode(int32_t mode) = 0;
    virtual void BeginGeometry(int primitiveKind) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndGeometry() = 0;
    virtual void EndUpdate() = 0;
    virtual void AddVertex(float x, float y) = 0;
    virtual void AddColor(const color& value) = 0;
    virtual void AddIndex(uint16_t index) = 0;
    virtual void AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) = 0;
};

class IGfxScene2D : public IGfxObject {
public:
    virtual void AddObject(const std::shared_ptr<IGfxObject>& object) = 0;
    virtual void RemoveObject(const std::shared_ptr<IGfxObject>& object) = 0;
};

class IGfxRenderer {
public:
    virtual ~IGfxRenderer() = default;
    virtual std::shared_ptr<IGfxCustom2D> CreateCustom2D() = 0;
};

} // namespace Tovik
