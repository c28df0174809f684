// CLocation: the logic object at the top of a location's map; entering it sets the location's ambient
// and music volumes, starts its playlist (when its conditions hold) and its ambient sounds, and leaving it
// stops them and puts the volumes back.
#pragma once

#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <vector>

namespace Tovik {

class CAmbientSound;
class CProject_MusicPlaylist;

class CLocation : public CLogicObject {
    TOVIK_CLASS(CLocation, CLogicObject)
public:
    CLocation();
    ~CLocation() override;

    // Remembers and sets the volumes, the logic object's enter, then StartPlaylist.
    void Enter() override;
    // Puts the remembered volumes back, the logic object's leave, then StopSounds.
    void Leave() override;
    // A location made as "CLocation" itself takes no input; derived classes keep the widget default.
    void ApplyClassDefaults() override;

    // Hands the playlist to the music manager when its conditions hold; then the ambient sounds start.
    virtual void StartPlaylist();
    virtual void StopSounds();
    // Stops each ambient sound, or with remove takes each out of the map.
    virtual void StopAmbientSounds(bool remove);
    virtual void StartAmbientSounds();
    // Stores the playlist; in the active map with forceNewTrack the music changes at once.
    virtual void SwapPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool forceNewTrack,
                              bool replaceImmediately);
    // Appends the ambient sounds filed under "Ambient Sounds" (others skipped); true when out holds any.
    virtual bool CollectAmbientSounds(std::vector<std::shared_ptr<CAmbientSound>>& out);

    float GetSavedAmbientVolume() const { return m_savedAmbientVolume; }
    float GetSavedMusicMultiplier() const { return m_savedMusicMultiplier; }

    float m_AmbientSoundsVolume = 0.0f;
    float m_MusicVolume = 0.0f;
    reference_ptr<CProject_MusicPlaylist> m_LocationPlaylist;
    bool m_ReplaceImmediately = false;
    bool m_ForceNewTrack = false;
    bool m_AllConditionsMustBeTrue = false;

private:
    float m_savedAmbientVolume = 1.0f;
    float m_savedMusicMultiplier = 1.0f;
};

} // namespace Tovik
