// The 2D helper base and the bounding rectangle.
#include "gfx/shapes2d.h"

#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"

namespace Tovik {

namespace {
// Primitive kinds of a custom drawable's building pass.
constexpr int kTriangleList = 1;
constexpr int kLineList = 2;
} // namespace

void CHelper2D::SetLayer(int32_t) {}

// Only releases the passed reference; the base leaves m_scene unset, and the rectangle's override
// is what stores it.
void CHelper2D::SetScene(std::shared_ptr<IGfxScene2D> scene)
{
    scene.reset();
}

// The rectangle starts hidden and without geometry: the first call that sets position, colour or
// size builds it.
CBoundingRectangle2D::CBoundingRectangle2D(const std::shared_ptr<IGfxRenderer>& renderer)
{
    if (!renderer)
        return;
    // The flag means that both drawables exist. The other methods test it alone before using
    // either pointer, so a partial failure below has to clear all three.
    m_hasDrawables = true;
    m_outline = renderer->CreateCustom2D();
    m_fill = renderer->CreateCustom2D();
    if (!m_outline || !m_fill) {
        // A renderer that cannot make the drawables leaves the rectangle without any.
        m_outline.reset();
        m_fill.reset();
        m_hasDrawables = false;
        return;
    }
    // Loading acquires the drawables' resources; they draw only while loaded.
    m_outline->Load();
    m_outline->SetOrder(uint32_t(kOutlineOrder));
    m_fill->Load();
    m_fill->SetOrder(uint32_t(kFillOrder));
    m_fill->SetBlendMode(1);
    SetVisible(false);
}

// The state is remembered even without drawables. The fill shows only when the rectangle is
// visible and its fill is switched on, whichever of the two was set last.
void CBoundingRectangle2D::SetVisible(bool visible)
{
    m_visible = visible;
    if (!m_hasDrawables)
        return;
    m_outline->SetVisible(visible);
    m_fill->SetVisible(visible && m_fillShown);
}

void CBoundingRectangle2D::SetFillVisible(bool visible)
{
    m_fillShown = visible;
    if (m_hasDrawables)
        m_fill->SetVisible(m_visible && visible);
}

void CBoundingRectangle2D::SetPosition(const vec2& position)
{
    m_position = position;
    Redraw();
}

void CBoundingRectangle2D::SetColor(float red, float green, float blue, float alpha)
{
    m_color = color{red, green, blue, alpha};
    Redraw();
}

void CBoundingRectangle2D::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
    Redraw();
}

void CBoundingRectangle2D::SetParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    m_parent = parent;
    AttachTo(parent);
}

// Changes only the owner of the drawables; m_parent keeps the object given to SetParent.
void CBoundingRectangle2D::AttachTo(const std::shared_ptr<CHierarchyObject>& parent)
{
    if (m_hasDrawables) {
        m_outline->SetOwner(parent);
        m_fill->SetOwner(parent);
    }
}

void CBoundingRectangle2D::SetLayer(int32_t layer)
{
    // Unsigned sums: any layer wraps instead of overflowing; the drawables keep the low 28 bits.
    if (m_hasDrawables) {
        m_outline->SetOrder(uint32_t(layer) + uint32_t(kOutlineOrder));
        m_fill->SetOrder(uint32_t(layer) + uint32_t(kFillOrder));
    }
}

void CBoundingRectangle2D::SetScene(std::shared_ptr<IGfxScene2D> scene)
{
    if (m_hasDrawables) {
        // The old scene is held weakly and may already be gone, in which case there is nothing to
        // remove. Passing null just takes the rectangle out of its scene.
        if (std::shared_ptr<IGfxScene2D> old = m_scene.lock()) {
            old->RemoveObject(m_outline);
            old->RemoveObject(m_fill);
        }
        if (scene) {
            scene->AddObject(m_outline);
            scene->AddObject(m_fill);
        }
    }
    m_scene = scene;
}

// Rebuilds both shapes from the stored values. The first call creates the geometry with Begin and
// End; later ones go through BeginUpdate and EndUpdate, and always write the same number of
// vertices and indices.
void CBoundingRectangle2D::Redraw()
{
    if (!m_hasDrawables)
        return;
    const bool building = !m_built;
    if (building) {
        m_outline->Begin(kLineList);
        m_fill->Begin(kTriangleList);
    } else {
        m_outline->BeginUpdate();
        m_fill->BeginUpdate();
    }
    const float x = m_position.x;
    const float y = m_position.y;
    const float w = m_width;
    const float h = m_height;

    // The outline's left and top edges lie one pixel outside the fill. At position (10, 20) with
    // size 30 by 40 it runs from (9, 19) to (40, 60), and the fill from (10, 20) to (40, 60).
    const float outline[4][2] = {{x - 1.0f, y - 1.0f}, {x + w, y - 1.0f}, {x + w, y + h}, {x - 1.0f, y + h}};
    for (const auto& corner : outline) {
        m_outline->AddVertex(corner[0], corner[1]);
        m_outline->AddColor(m_color);
    }
    // The fill takes a quarter of the outline's alpha: 1.0 becomes 0.25.
    const color fillColor{m_color.r, m_color.g, m_color.b, m_color.a * 0.25f};
    const float fill[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (const auto& corner : fill) {
        m_fill->AddVertex(corner[0], corner[1]);
        m_fill->AddColor(fillColor);
    }
    // Four separate lines, the last of which leads back to corner 0 and closes the outline.
    for (uint16_t index : {0, 1, 1, 2, 2, 3, 3, 0})
        m_outline->AddIndex(index);
    m_fill->AddQuad(0, 1, 2, 3);

    if (building) {
        m_outline->End();
        m_fill->End();
        m_built = true;
    } else {
        m_outline->EndUpdate();
        m_fill->EndUpdate();
    }
}

std::shared_ptr<IHelper2D> MakeBoundingRectangle2D(const std::shared_ptr<IGfxRenderer>& renderer)
{
    return std::make_shared<CBoundingRectangle2D>(renderer);
}

} // namespace Tovik
