// The zoom classes touched for registration.
#include "game/hud/register_zooms.h"

#include "game/hud/zoom_actions.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/hud/zoom_switcher.h"

namespace Tovik {

// Calls GetStaticClass on each zoom scene, content, switcher and action class in turn and ignores
// the results. The calls run in the order written, so a class added here takes its place in that
// sequence.
void RegisterZoomClasses()
{
    CZoomScene::GetStaticClass();
    CZoomContent::GetStaticClass();
    CPopUpContent::GetStaticClass();
    CMiniZoomContent::GetStaticClass();
    CZoomGroup::GetStaticClass();
    CZoomSwitcher::GetStaticClass();
    CPopupSwitcher::GetStaticClass();
    CSGPopupSwitcher::GetStaticClass();
    CZoomToPointAction::GetStaticClass();
    CUnzoomAction::GetStaticClass();
    CBlockZoomingAction::GetStaticClass();
    CUnblockZoomingAction::GetStaticClass();
    CDecZoomCounterAction::GetStaticClass();
}

} // namespace Tovik
