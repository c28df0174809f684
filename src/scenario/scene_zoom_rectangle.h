// CZoomingRectangle: a 2D object of a map whose rectangle supplies the zoom limits of the scene above it
// (the scene's "ExternalZoomingRectangle").
#pragma once

#include "hierarchy/hierarchy_object_2d.h"
#include "scenario/scene_zoom.h"

namespace Tovik {

class CZoomingRectangle : public CHierarchyObject2D {
    TOVIK_CLASS(CZoomingRectangle, CHierarchyObject2D)
public:
    CZoomingRectangle();
    ~CZoomingRectangle() override;

    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void OnTransformChanged() override;

    // Recomputes the limits rectangle from the object's place on the screen and its size.
    void UpdateLimitsRect();
    const SZoomLimits& GetLimits() const { return m_limits; }
    SZoomLimits& GetLimits() { return m_limits; }

    SZoomLimits m_limits;
};

} // namespace Tovik
