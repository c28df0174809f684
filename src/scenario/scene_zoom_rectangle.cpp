// CZoomingRectangle: its limits rectangle, kept in step with the object's place and size, and its binding.
#include "scenario/scene_zoom_rectangle.h"

#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "scenario/base_scene_2d.h"

namespace Tovik {

CZoomingRectangle::CZoomingRectangle()
{
    m_limits.allowDeformation = false;
    m_limits.allowUserDragging = false;
    m_limits.allowUserZooming = false;
}

CZoomingRectangle::~CZoomingRectangle() = default;

void CZoomingRectangle::UpdateLimitsRect()
{
    std::shared_ptr<CBaseScene2D> scene = CastByClassDescriptor<CBaseScene2D>(GetScene());
    const vec2 position = GetWorldPosition();
    const vec2 topLeft = scene ? scene->ScreenToScene(position) : position;
    m_limits.topLeft = topLeft;
    m_limits.bottomRight = {topLeft.x + GetWidth(), topLeft.y + GetHeight()};
    // A project whose "Override Scene Deformation" is set fits the rectangle to the aspect of the scene's
    // own limits, once the project exists.
}

void CZoomingRectangle::PostLoad()
{
    CHierarchyObject2D::PostLoad();
    UpdateLimitsRect();
}

void CZoomingRectangle::OnTransformChanged()
{
    CHierarchyObject2D::OnTransformChanged();
    UpdateLimitsRect();
}

void CZoomingRectangle::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject2D::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Width" || name == "Height")
        UpdateLimitsRect();
    else if (name == "Rotation" && GetRotation() != 0.0f)
        // A zooming rectangle is never rotated.
        SetRotation(0.0f);
}

TOVIK_IMPLEMENT_CLASS(CZoomingRectangle, 0)
{
    bind.Nested("Allow deformation", &CZoomingRectangle::m_limits, &SZoomLimits::allowDeformation)
        .Group("Zooming options");
}

} // namespace Tovik
