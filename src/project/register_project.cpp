// The project folder's registration: every class of the folder, then the services it installs.
#include "project/register_project.h"

#include "project/achievements.h"
#include "project/mechanics_sounds.h"
#include "project/player_finished_game_action.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "project/project_resource_nodes.h"
#include "project/project_settings_nodes.h"

namespace Tovik {

// Calls GetStaticClass on one class after another and drops what it returns, so the calls count
// only for their effect. The list is kept by hand: a class added to the folder is touched here
// only once it gets a line of its own. Nothing is checked or reported back to the caller, and no
// guard stops a second call from running the whole list and the install again.
void RegisterProjectClasses()
{
    CProject_GameContent::GetStaticClass();
    CProject_Group::GetStaticClass();
    CProject_Hierarchy::GetStaticClass();
    CProject_HOGame::GetStaticClass();
    CProject_Location::GetStaticClass();
    CProject_Items::GetStaticClass();
    CProject_MiniGame::GetStaticClass();
    // CProject stands among its node classes, not ahead of them; the sequence is itself the
    // registration order, so sorting or grouping these lines would change it.
    CProject::GetStaticClass();
    CProject_Diary::GetStaticClass();
    CProject_Zoom::GetStaticClass();
    CProject_InGameMenu::GetStaticClass();
    CProject_HUD::GetStaticClass();
    CProject_ResourcesRoot::GetStaticClass();
    CProject_Resources::GetStaticClass();
    CProject_TextureResources::GetStaticClass();
    CProject_TextureResourcesUsed::GetStaticClass();
    CProject_TextureResourcesUnused::GetStaticClass();
    CProject_Resource::GetStaticClass();
    CProject_FontResource::GetStaticClass();
    CProject_SoundResource::GetStaticClass();
    CProject_VideoResource::GetStaticClass();
    CProject_TextureResource::GetStaticClass();
    CPlatformGroupBinding::GetStaticClass();
    CProject_PortingSettings::GetStaticClass();
    CProject_CutScene::GetStaticClass();
    CProject_StrategyGuide::GetStaticClass();
    CProject_Dialogs::GetStaticClass();
    CProject_Templates::GetStaticClass();
    CProject_TapSettings::GetStaticClass();
    CProject_Settings::GetStaticClass();
    CProject_StartupMap::GetStaticClass();
    CProject_Dashboard::GetStaticClass();
    CProject_CustomMap::GetStaticClass();
    CProject_CutSceneWorkingThread::GetStaticClass();
    CProject_Achievements::GetStaticClass();
    CProject_MechanicsSounds::GetStaticClass();
    CPlayerFinishedGameAction::GetStaticClass();
    // Last, so that each class above has been touched by the time the services are installed.
    InstallProjectServices();
}

} // namespace Tovik
