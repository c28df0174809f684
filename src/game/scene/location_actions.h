// The actions on a location's sounds: starting and stopping its ambient sounds, and swapping its playlist.
#pragma once

#include "game/scene/location.h"
#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CProject_MusicPlaylist;

// Starts the location's ambient sounds; false without a location.
class CStartLocationAmbientsAction : public CActionLogic {
    TOVIK_CLASS(CStartLocationAmbientsAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CLocation> m_Target;
};

// Stops the location's ambient sounds, removing their objects with "Destroy Sounds"; false without a
// location.
class CStopLocationAmbientsAction : public CActionLogic {
    TOVIK_CLASS(CStopLocationAmbientsAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CLocation> m_Target;
    bool m_DestroySounds = false;
};

// Gives the location a playlist of its own (none clears it); with "Force New Track" the music changes at
// once when the location is in the active map. False without a music manager.
class CSwapLocationPlaylistAction : public CActionLogic {
    TOVIK_CLASS(CSwapLocationPlaylistAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CProject_MusicPlaylist> m_Playlist;
    reference_ptr<CLocation> m_Location;
    bool m_ForceNewTrack = false;
    bool m_ReplaceImmediately = false;
};

} // namespace Tovik
