// CPlayerFinishedGameAction: the content switches of the current profile, the finished mark of the running
// content part and the deletion of its save slot.
#include "project/player_finished_game_action.h"

#include "hierarchy/hierarchy.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/class_binder.h"

namespace Tovik {

bool CPlayerFinishedGameAction::Execute()
{
    auto manager = CProfileManager::GetInstance();
    auto profile = manager ? manager->GetCurrentProfile() : nullptr;
    if (!profile)
        return false;
    if (m_EnableCEContent)
        profile->EnableCEContent();
    if (m_EnableExtras)
        profile->EnableExtras();
    std::shared_ptr<CHierarchy> map = GetOwner();
    std::shared_ptr<CProject> project = map ? map->GetProject() : nullptr;
    auto content = project ? project->GetGameContent() : nullptr;
    if (!content)
        return false;
    const int part = content->GetContentType();
    project->MarkGameContentFinished();
    return manager->DeleteSave(profile, part);
}

TOVIK_IMPLEMENT_CLASS(CPlayerFinishedGameAction, 0)
{
    bind.Field("Enable CE Content", &CPlayerFinishedGameAction::m_EnableCEContent);
    bind.Field("Enable Extras", &CPlayerFinishedGameAction::m_EnableExtras);
}

} // namespace Tovik
