// The reference template instances of the zooms: the zoom scene (the project's "Common ZoomScene" and a
// node's "Custom ZoomScene" resolve to it), a zoom content, the twelve animation keys of the zoom scene,
// and the 2D scene of the zoom actions.
#include "reflection/reference_family.h"

#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "scenario/base_scene_2d.h"
#include "scenario/keyframe.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CZoomScene);
TOVIK_REFERENCE_FAMILY(CZoomContent);
TOVIK_REFERENCE_FAMILY(CKeyVec2);
TOVIK_REFERENCE_FAMILY(CKeyFloat);
TOVIK_REFERENCE_FAMILY(CBaseScene2D);

} // namespace Tovik
