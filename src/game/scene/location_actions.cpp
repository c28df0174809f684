// The location sound actions: they act on the location itself, and the swap changes the music only for the
// active map's location.
#include "game/scene/location_actions.h"

#include "audio/music_manager.h"
#include "audio/song.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_project.h"
#include "reflection/class_binder.h"

namespace Tovik {

bool CStartLocationAmbientsAction::Execute()
{
    std::shared_ptr<CLocation> location = m_Target.Lock();
    if (!location)
        return false;
    // Nothing here asks whether the location is in the active map or has been entered; its sounds
    // are started either way.
    location->StartAmbientSounds();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CStartLocationAmbientsAction, 0)
{
    bind.Field("Target", &CStartLocationAmbientsAction::m_Target);
}

bool CStopLocationAmbientsAction::Execute()
{
    std::shared_ptr<CLocation> location = m_Target.Lock();
    if (!location)
        return false;
    // With the flag set the sound objects are deleted from the map instead of stopped, so a later
    // start action does not get them back.
    location->StopAmbientSounds(m_DestroySounds);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CStopLocationAmbientsAction, 0)
{
    bind.Field("Target", &CStopLocationAmbientsAction::m_Target);
    bind.Field("Destroy Sounds", &CStopLocationAmbientsAction::m_DestroySounds);
}

bool CSwapLocationPlaylistAction::Execute()
{
    // Tested before anything else: without a manager the location's playlist stays as it was. This
    // is the only case that returns false; a missing location counts as done.
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    if (!music)
        return false;
    std::shared_ptr<CLocation> location = m_Location.Lock();
    if (!location)
        return true;
    // May be null, which is still handed on and so clears the location's playlist.
    std::shared_ptr<CProject_MusicPlaylist> playlist = m_Playlist.Lock();
    // The location only keeps the new playlist here; the music changes below, when it does.
    location->SwapPlaylist(playlist, false, false);
    if (!playlist || !m_ForceNewTrack)
        return true;
    std::shared_ptr<ILogicProject> project = GetLogicProject(*this);
    std::shared_ptr<CHierarchy> active = project ? project->GetActiveMap() : nullptr;
    // For a location in another map the new playlist is only stored, and the music goes on until
    // that location's enter starts it.
    if (active && location->GetOwner() == active) {
        // Uses the action's own "Replace Immediately", not the location's field of that name. The
        // force argument is true because the test above has let only that case through.
        music->SetPlaylist(playlist, m_ReplaceImmediately, true);
        music->Play();
    }
    return true;
}

TOVIK_IMPLEMENT_CLASS(CSwapLocationPlaylistAction, 0)
{
    bind.Field("Playlist", &CSwapLocationPlaylistAction::m_Playlist);
    bind.Field("Location", &CSwapLocationPlaylistAction::m_Location);
    bind.Field("Force New Track", &CSwapLocationPlaylistAction::m_ForceNewTrack);
    // This and "Force New Track" matter only for the immediate change; neither is written to the
    // location.
    bind.Field("Replace Immediately", &CSwapLocationPlaylistAction::m_ReplaceImmediately);
}

} // namespace Tovik
