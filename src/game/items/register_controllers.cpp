// The progress controllers, the open behaviours and the scene scroller, registered by name.
#include "game/items/register_controllers.h"

#include "game/items/open_behaviors.h"
#include "game/scene/progress_controllers.h"
#include "game/scene/scene_scroller.h"

namespace Tovik {

void RegisterControllerClasses()
{
    CProgressControler::GetStaticClass();
    CScenarioProgressControler::GetStaticClass();
    CColorProgressControler::GetStaticClass();
    CHierarchySwitchController::GetStaticClass();
    CInvOpenBehavior::GetStaticClass();
    CInvOpenBehaviorScenario::GetStaticClass();
    CInvOpenBehaviorColor::GetStaticClass();
    CInvOpenBehaviorMove::GetStaticClass();
    CInvOpenBehaviorItemsBlock::GetStaticClass();
    CSceneScroller::GetStaticClass();
    CSetSceneScrollerAction::GetStaticClass();
}

} // namespace Tovik
