// The sound, music and ambient actions: play a sound script (optionally cutting off the previous sound of
// its group), stop a script's sounds, set the ambient volume, start or stop a location's ambient sounds,
// and steer the music (stop the song, silence it for a while, scale its volume, force a playlist, give a
// location another playlist).
#pragma once

#include "logic/actions/action_logic.h"

#include <memory>
#include <string>

namespace Tovik {

class CProject_MusicPlaylist;
class CSoundInstance;

class CPlaySoundAction : public CActionLogic {
    TOVIK_CLASS(CPlaySoundAction, CActionLogic)
public:
    // A sound is no step of the story.
    bool IsStoryStep() override { return false; }
    CPlaySoundAction();
    ~CPlaySoundAction() override;

    void Leave() override;
    void DetachAll() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    bool Execute() override;

    std::shared_ptr<CSoundInstance> GetKeptSound() const { return m_sound.lock(); }

    std::string m_Sound;
    float m_Pan = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;

protected:
    // Ends the sound the action started last through its fade-out, and forgets it.
    void EndKeptSound();

    std::weak_ptr<CSoundInstance> m_sound;
};

class CPlayUniqueSoundAction : public CPlaySoundAction {
    TOVIK_CLASS(CPlayUniqueSoundAction, CPlaySoundAction)
public:
    bool Execute() override;

    int m_GroupID = 0;
};

class CStopSoundAction : public CActionLogic {
    TOVIK_CLASS(CStopSoundAction, CActionLogic)
public:
    bool IsStoryStep() override { return false; }
    bool Execute() override;

    std::string m_Sound;
    bool m_UseFade = false;
};

class CSetAmbientVolumeAction : public CActionLogic {
    TOVIK_CLASS(CSetAmbientVolumeAction, CActionLogic)
public:
    bool IsStoryStep() override { return false; }
    bool Execute() override;

    float m_Volume = 1.0f;
    float m_FadeTime = 0.0f;
};

class CStopSongAction : public CActionLogic {
    TOVIK_CLASS(CStopSongAction, CActionLogic)
public:
    bool IsStoryStep() override { return false; }
    bool Execute() override;
};

class CStopSongForTimeAction : public CActionLogic {
    TOVIK_CLASS(CStopSongForTimeAction, CActionLogic)
public:
    bool IsStoryStep() override { return false; }
    bool Execute() override;

    float m_SilenceTime = 1.0f;
};

class CSetMusicVolumeMultiplerAction : public CActionLogic {
    TOVIK_CLASS(CSetMusicVolumeMultiplerAction, CActionLogic)
public:
    bool IsStoryStep() override { return false; }
    bool Execute() override;

    float m_Volume = 1.0f;
};

class CForcePlaylistAction : public CActionLogic {
    TOVIK_CLASS(CForcePlaylistAction, CActionLogic)
public:
    bool IsStoryStep() override { return false; }
    bool Execute() override;

    reference_ptr<CProject_MusicPlaylist> m_Playlist;
    bool m_StopOnLocationLeave = false;
};

} // namespace Tovik
