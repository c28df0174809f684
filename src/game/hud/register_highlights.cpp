// The highlight and tutorial classes touched for registration, and the lookup through which the project
// finds the tutorial step being shown.
#include "game/hud/register_highlights.h"

#include "game/hud/highlight.h"
#include "game/hud/highlight_actions.h"
#include "game/hud/multi_highlight.h"
#include "game/hud/tutorial.h"
#include "game/hud/tutorial_kinds.h"
#include "project/project_tutorial.h"

namespace Tovik {

void RegisterHighlightClasses()
{
    CHighLight::GetStaticClass();
    CHighLightEx::GetStaticClass();
    CHighLightSpot::GetStaticClass();
    CTutorialObject::GetStaticClass();
    CGestureTutorialObject::GetStaticClass();
    CLocationSwitcherTutorialObject::GetStaticClass();
    CInvokeHLAction::GetStaticClass();
    CCloseHLAction::GetStaticClass();
    CHideTutorialAction::GetStaticClass();
    CPushGameProgressAction::GetStaticClass();
    CSetDifficultyAction::GetStaticClass();

    SetProjectTutorialLookup(
        []() -> std::shared_ptr<IProjectTutorial> { return CTutorialObject::GetInstance(); });
}

} // namespace Tovik
