// 2D helper shapes: visual aids that scene objects show to mark an area. The bounding rectangle is drawn
// as an outline of four lines and a translucent fill, two custom drawables of the graphics layer.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <memory>

namespace Tovik {

class CHierarchyObject;
class IGfxCustom2D;
class IGfxScene2D;
class IGfxRenderer;

class IHelper {
public:
    virtual ~IHelper() = default;
};

class IHelper2D : public virtual IHelper {
public:
    virtual void SetVisible(bool visible) = 0;
    virtual void SetPosition(const vec2& position) = 0;
    // Unused by the helpers; kept in the interface for the owners that may give it a meaning.
    virtual void SetValue32(int32_t value) = 0;
    virtual void SetColor(float red, float green, float blue, float alpha) = 0;
    // The code of the helper family (12).
    virtual int32_t GetHelperCode() const = 0;
    // The object the drawables hang under: they take its world transform (the drawables' owner).
    virtual void SetParent(const std::shared_ptr<CHierarchyObject>& parent) = 0;
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual void Reserved3() = 0;
};

// The shared base of the 2D helpers: stores its scene and parent weakly and draws nothing itself.
class CHelper2D : public virtual IHelper2D {
public:
    void SetVisible(bool) override {}
    void SetPosition(const vec2&) override {}
    void SetValue32(int32_t) override {}
    void SetColor(float, float, float, float) override {}
    int32_t GetHelperCode() const override { return 12; }
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override { m_parent = parent; }
    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}

    virtual void SetLayer(int32_t layer);
    virtual void SetScene(std::shared_ptr<IGfxScene2D> scene);

protected:
    std::weak_ptr<IGfxScene2D> m_scene;
    std::weak_ptr<CHierarchyObject> m_parent;
    bool m_hasDrawables = false;
};

class IBoundingRectangle2D : public virtual IHelper2D {
public:
    virtual void SetSize(float width, float height) = 0;
    virtual void SetFillVisible(bool visible) = 0;
    virtual void AttachTo(const std::shared_ptr<CHierarchyObject>& parent) = 0;
};

class CBoundingRectangle2D : public CHelper2D, public IBoundingRectangle2D {
public:
    // Without a renderer the rectangle makes no drawables and its operations only store values.
    explicit CBoundingRectangle2D(const std::shared_ptr<IGfxRenderer>& renderer);

    void SetVisible(bool visible) override;
    void SetPosition(const vec2& position) override;
    void SetValue32(int32_t) override {}
    void SetColor(float red, float green, float blue, float alpha) override;
    int32_t GetHelperCode() const override { return 12; }
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}

    void SetLayer(int32_t layer) override;
    void SetScene(std::shared_ptr<IGfxScene2D> scene) override;

    void SetSize(float width, float height) override;
    void SetFillVisible(bool visible) override;
    void AttachTo(const std::shared_ptr<CHierarchyObject>& parent) override;

    // Draw orders above every scene layer: the fill just below the outline.
    static constexpr int32_t kOutlineOrder = 32490;
    static constexpr int32_t kFillOrder = 32489;

private:
    void Redraw();

    float m_width = 0.0f;
    float m_height = 0.0f;
    color m_color{1.0f, 0.33f, 0.0f, 1.0f};
    vec2 m_position;
    std::shared_ptr<IGfxCustom2D> m_outline;
    std::shared_ptr<IGfxCustom2D> m_fill;
    bool m_built = false;
    bool m_fillShown = true;
    bool m_visible = false;
};

std::shared_ptr<IHelper2D> MakeBoundingRectangle2D(const std::shared_ptr<IGfxRenderer>& renderer);

} // namespace Tovik
