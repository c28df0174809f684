// The 2D scene classes, touched for registration before the reflection system is initialised.
#include "scenario/base_scene_2d.h"
#include "scenario/scene_zoom_rectangle.h"
#include "scenario/wide_scene_2d.h"

namespace Tovik {

void RegisterSceneClasses()
{
    CBaseScene2D::GetStaticClass();
    CWideScene2D::GetStaticClass();
    CNonWideScene2D::GetStaticClass();
    CZoomingRectangle::GetStaticClass();
}

} // namespace Tovik
