// The hidden-object scenes' class list, in registration order, and the installation of their services.
#include "game/hidden_objects/register_hidden_objects.h"

#include "game/hidden_objects/ho_actions.h"
#include "game/hidden_objects/ho_call_equivalents.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hidden_objects/ho_minigame.h"
#include "game/hidden_objects/ho_relief_minigame.h"
#include "game/hidden_objects/ho_survey.h"
#include "logic/logic_services.h"

namespace Tovik {

void RegisterHiddenObjectClasses()
{
    CHOItemBase::GetStaticClass();
    CHOItem::GetStaticClass();
    CFrogItem::GetStaticClass();
    CFrogElement::GetStaticClass();
    CHOInstance::GetStaticClass();
    CHOInventory::GetStaticClass();
    CHOSurvey::GetStaticClass();
    CHoMinigameConfig::GetStaticClass();
    CHoMinigameBase::GetStaticClass();
    CHoMinigameBackground::GetStaticClass();
    CHOReliefMinigameConfig::GetStaticClass();
    CHOReliefMinigame::GetStaticClass();
    CResetHoInstancesAction::GetStaticClass();
    InstallHiddenObjectServices();
    RegisterHiddenObjectCallEquivalents();
}

} // namespace Tovik
