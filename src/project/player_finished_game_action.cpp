// CPlayerFinishedGameAction: the content switches of the current profile, the finished mark of the running
// content part and the deletion of its save slot.
#include "project/player_finished_game_action.h"

#include "core/zull.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "project/save.h"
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
    // The finished game's slot goes with the save of the end, once its achievements and the player files
    // are in place: a crash on the way keeps the slot, never an end without its achievement. The packs
    // leave the file system now, so that nothing reads them any more.
    const std::string folder = manager->GetProfileFolder();
    std::vector<std::string> packs{folder + profile->GetSaveFileName(part),
                                   folder + profile->GetBackupFileName(part)};
    if (IZull* engine = GetEngine())
        if (std::shared_ptr<IFileSystem> files = engine->GetFileSystem())
            for (const std::string& pack : packs)
                files->UnmountPack(pack);
    manager->NotifyMonitors([&](IProfileMonitor& monitor) { monitor.OnSaveSlotDeleted(profile, part); });
    project->GetSave().RequestStoryEnd(std::move(packs));
    return true;
}

TOVIK_IMPLEMENT_CLASS(CPlayerFinishedGameAction, 0)
{
    bind.Field("Enable CE Content", &CPlayerFinishedGameAction::m_EnableCEContent);
    bind.Field("Enable Extras", &CPlayerFinishedGameAction::m_EnableExtras);
}

} // namespace Tovik
