// The music manager: which playlist is current, which song plays and which follows, the switch before a
// song's end with its fade and delay times, forced playlists and the return from them, the music volume
// with its multiplier, and the audio-video sync timer that follows the current song.
#pragma once

#include "gfx/gfx_animated_element.h"
#include "reflection/reference_ptr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchyObject;
class CProject_MusicPlaylist;
class CProject_Song;

class IMusicManager {
public:
    virtual ~IMusicManager() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void SetPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool replaceImmediately,
                             bool forceNewTrack) = 0;
    virtual void ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                               bool stopOnLocationLeave) = 0;
    virtual void NextSong() = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool IsDisabled() = 0;
};

class CMusicManager : public IMusicManager {
public:
    CMusicManager();
    ~CMusicManager() override;

    void Play() override;
    void Stop() override { StopPlayback(true); }
    void SetPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool replaceImmediately,
                     bool forceNewTrack) override;
    void ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                       bool stopOnLocationLeave) override;
    void NextSong() override;
    void SetActive(bool active) override;
    bool IsDisabled() override { return m_disabled; }
    virtual void StopPlayback(bool restore);
    virtual void Pause();
    virtual void StopForTime(float seconds);
    virtual void RestorePlaylistOnLeave();
    virtual void Update(float dt);
    virtual void Disable() { m_disabled = true; }
    virtual std::shared_ptr<CProject_MusicPlaylist> GetPlaylist();
    virtual void SetVolume(float volume);
    virtual void SetVolumeMultiplier(float multiplier);
    virtual float GetVolumeMultiplier() const { return m_volumeMultiplier; }
    virtual float GetVolume() const { return m_volume; }
    virtual float GetSongPosition();
    virtual void UnloadData();
    virtual void LoadData();
    virtual void ExecuteConsoleCommand(const std::string& text);

    static void RegisterSong(const std::shared_ptr<CProject_Song>& song);
    static void UnregisterSong(const std::shared_ptr<CProject_Song>& song);
    static void CreateInstance();
    static std::shared_ptr<CMusicManager> GetInstance();
    static void UpdateInstance(float dt);
    static void DestroyInstance();

    bool IsPlaying() const { return m_playing; }
    bool IsForced() const { return m_forced; }
    std::shared_ptr<CProject_Song> GetCurrentSong() const { return m_currentSong.lock(); }
    std::shared_ptr<CProject_Song> GetNextSongQueued() const { return m_nextSong.lock(); }
    float GetFadeOutRemaining() const { return m_fadeOutRemaining; }

private:
    // The delay and start offset of a start: on mobile platforms a new song waits for the fade-out.
    float StartDelay() const;
    float StartOffset() const;
    void ApplyVolume(const std::shared_ptr<CProject_Song>& song) const;
    // Fade, delay and fade-out times from the new playlist (the fade-out from the old one when given).
    void TakeTimes(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                   const std::shared_ptr<CProject_MusicPlaylist>& old);
    // On mobile platforms a cutscene-synced playlist cuts every active song off at once.
    void CutOffForCutscene(const std::shared_ptr<CProject_MusicPlaylist>& playlist);
    void StopCurrentWithFade();
    void TakeSongsFrom(const std::shared_ptr<CProject_MusicPlaylist>& playlist);

    reference_ptr<CProject_MusicPlaylist> m_currentPlaylist;
    reference_ptr<CProject_MusicPlaylist> m_rememberedPlaylist;
    std::weak_ptr<CProject_Song> m_currentSong;
    std::weak_ptr<CProject_Song> m_nextSong;
    bool m_playing = false;
    bool m_plainRestart = false;
    bool m_stopOnLocationLeave = false;
    bool m_disabled = false;
    bool m_forced = false;
    float m_fadeInTime = 0.0f;
    float m_fadeOutTime = 0.0f;
    float m_delayTime = 0.0f;
    float m_volume = 0.7f;
    float m_volumeMultiplier = 1.0f;
    float m_fadeOutRemaining = 0.0f;
    std::vector<std::weak_ptr<CProject_Song>> m_registeredSongs;
    bool m_active = true;
};

// What the music manager asks of the project above this folder: whether the game of the object's project is
// paused (for playlists that follow the cutscenes). Installed by the project; without it the game is never
// paused.
class IMusicProject {
public:
    virtual ~IMusicProject() = default;
    virtual bool IsGamePaused(const CHierarchyObject& object) = 0;
};
// Installs the project's answer (empty uninstalls it) and gives back the one it replaces.
std::shared_ptr<IMusicProject> InstallMusicProject(std::shared_ptr<IMusicProject> project);
IMusicProject* MusicProject();

// A movie clock that follows the current song's position, shifted by an offset, never below 0.
class CAVSyncTimer : public IAVSyncTimer {
public:
    explicit CAVSyncTimer(float offset) : m_offset(offset) {}
    float GetTime() override;
    // True unless the audio device's output is not settled (neither device ever is), so the clock can be
    // followed.
    bool IsActive() override { return IsAvailable(); }
    bool IsAvailable();
    float GetOffset() const { return m_offset; }

private:
    float m_offset;
};

} // namespace Tovik
