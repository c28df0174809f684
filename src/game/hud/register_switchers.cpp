// The switchers' and small scene widgets' class list, in registration order.
#include "game/hud/register_switchers.h"

#include "game/exit_game_switcher.h"
#include "game/hud/ho_switcher.h"
#include "game/hud/switchers.h"
#include "game/scene/eye_object.h"
#include "game/scene/location_group_indicator.h"
#include "game/scene/sudden_zoom.h"

namespace Tovik {

// Calls GetStaticClass on each switcher, scene widget and action class in turn and ignores the
// results, as the calls are made for their effect alone. They run in the order written, so where a
// new class is inserted decides its place in the sequence.
void RegisterSwitcherClasses()
{
    CLocationSwitcher::GetStaticClass();
    CBackSwitcher::GetStaticClass();
    CFullscreenZoomSwitcher::GetStaticClass();
    CMinigameSwitcher::GetStaticClass();
    CHOSwitcher::GetStaticClass();
    CExitGameSwitcher::GetStaticClass();
    CForceNewGameSwitcher::GetStaticClass();
    CEyeObject::GetStaticClass();
    CHierarchyPointer::GetStaticClass();
    CSuddenZoom::GetStaticClass();
    CLocationGroupResolvedIndicator::GetStaticClass();
    CStartSuddenZoomAction::GetStaticClass();
    CSuddenZoomAction::GetStaticClass();
}

} // namespace Tovik
