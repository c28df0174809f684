// CCursorObject: showing a cursor image as a drawable at the pointer, the drawable cache, following the
// pointer, and the class registration.
#include "input/cursor_object.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/cursor_services.h"
#include "reflection/class_binder.h"

namespace Tovik {

// Draws the cursor as an object in the scene. SetImage gets a drawable from the cache by way of
// FindDrawable, hands it to the renderer and sets size, pivot, scale and rotation, while
// PrepareRender moves the object to the pointer. The visible flag is stored apart from the
// drawable, so it carries over to the next image. The renderer and the cursor service are fetched
// at each use and may be absent.
CCursorObject::CCursorObject()
{
    SetRenderLayer(14);
}

CCursorObject::~CCursorObject() = default;

void CCursorObject::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::SetHierarchy(hierarchy);
    if (hierarchy && !hierarchy->IsEditorMode()) {
        // The default type is the lowest entry whenever a cursor object is present.
        if (std::shared_ptr<CCursor> service = CursorServices::CursorService())
            service->SetImageByName(-1, GetCursorTypeName(0));
    }
}

void CCursorObject::SetVisible(bool visible)
{
    m_visible = visible;
    if (m_drawable)
        m_drawable->SetVisible(visible);
    // Moves the object at once, so that it does not wait at its old place for the next
    // PrepareRender.
    if (visible)
        FollowPointer();
}

std::shared_ptr<IGfxImage2D> CCursorObject::FindDrawable(const std::string& name)
{
    if (name.empty())
        return nullptr;
    auto found = m_cache.find(name);
    if (found != m_cache.end())
        return found->second;
    // A failed look-up leaves no cache entry, so the same name is tried afresh on the next
    // request.
    if (!CursorServices::FileExists(name) && !CursorServices::AtlasContains(name))
        return nullptr;
    std::shared_ptr<IGfxImage2D> drawable = CreateGfxImage();
    if (!drawable)
        return nullptr;
    drawable->SetTextureName(name);
    drawable->SetVisible(false);
    m_cache[name] = drawable;
    return drawable;
}

bool CCursorObject::SetImage(const std::string& name, const vec2& hotSpot, const vec2& scale, float rotation,
                             const color& colour)
{
    std::shared_ptr<IGfxRenderer> renderer = CursorServices::Renderer();
    if (name.empty()) {
        if (renderer)
            renderer->SetCursorImage(nullptr);
        return false;
    }
    if (m_drawable) {
        // The cache still owns the old drawable, so dropping m_drawable alone would leave it
        // visible.
        m_drawable->SetVisible(false);
        m_drawable.reset();
    }
    m_drawable = FindDrawable(name);
    if (renderer)
        renderer->SetCursorImage(m_drawable);
    if (!m_drawable)
        return false;
    // The texture size also turns the centre-based hot spot into a pivot: with a width of 32, a
    // hot spot x of -16 gives 0 and 0 gives 16.
    const float width = m_drawable->GetTextureWidth();
    const float height = m_drawable->GetTextureHeight();
    m_imageSize = vec2{width, height};
    m_drawable->SetSize(width, height);
    m_drawable->SetVisible(m_visible);
    m_drawable->SetColor(colour);
    // The hot spot measured from the image's upper-left corner.
    SetPivot(vec2{float(int(hotSpot.x + width / 2.0f + 0.5f)), float(int(hotSpot.y + height / 2.0f + 0.5f))});
    SetScale(scale);
    SetWorldRotation(rotation);
    return true;
}

void CCursorObject::FollowPointer()
{
    const vec2 offset = CursorServices::TransformerOffset();
    const vec2 scale = CursorServices::TransformerScale();
    // A degenerate transformer has no way back to window coordinates.
    if (scale.x == 0.0f || scale.y == 0.0f)
        return;
    const vec2 p = CursorServices::PointerPosition();
    // With offset 10, scale 2 and pointer 100 on one axis, the result is 10 + 100 / 2 = 60.
    SetWorldPosition(vec2{offset.x + p.x / scale.x, offset.y + p.y / scale.y});
}

void CCursorObject::Update(float dt)
{
    CHierarchyObject2D::Update(dt);
    if (std::shared_ptr<IGfxRenderer> renderer = CursorServices::Renderer())
        renderer->SetCursorHotSpot(m_Pivot);
}

void CCursorObject::PrepareRender()
{
    CHierarchyObject2D::PrepareRender();
    if (m_visible) {
        if (std::shared_ptr<IGfxRenderer> renderer = CursorServices::Renderer())
            renderer->SetCursorImage(m_drawable);
    }
    FollowPointer();
}

TOVIK_IMPLEMENT_CLASS(CCursorObject, CLASS_MARK_8) {}

} // namespace Tovik
