// Music as project nodes: a song (one streamed music file with its volume, random start delay and its own
// fades), a song link (one weighted entry of a playlist) and a playlist (song links with fade and delay
// times, and the rule that picks the next song: in order, looped or not, or by weighted chance).
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IMusicLow;

class CProject_Song : public CHierarchyObject {
    TOVIK_CLASS(CProject_Song, CHierarchyObject)
public:
    CProject_Song();
    ~CProject_Song() override;

    // Starts the song at once or after its random delay plus extraDelay, fading in over fadeIn seconds;
    // during a fade-out the request waits for the fade's end.
    virtual bool Play(bool looped, float fadeIn, float extraDelay, float startPosition);
    // Stops at once (fadeOut <= 0) or after fading out; cancels a pending delayed start.
    virtual bool Stop(float fadeOut);
    // Waiting for its delay, or the stream plays.
    virtual bool IsActive();
    // Seconds until the song ends, a pending delay included.
    virtual float GetTimeLeft();
    void Update(float dt) override;
    virtual void UpdateFade(float dt);
    virtual void LoadStream();
    virtual void UnloadStream();
    const std::shared_ptr<IMusicLow>& GetStream() const { return m_stream; }
    void PostLoad() override;
    void DetachAll() override;
    std::string GetReportFileName() const;
    bool IsCEOnly() const { return m_CEOnly; }

    // The music manager's volume times its multiplier; then the stream gets the new level.
    void SetManagerVolume(float volume) { m_managerVolume = volume; }
    void SendVolume();
    bool IsWaiting() const { return m_waiting; }
    bool IsFadingOut() const { return m_fading && m_fadeRate < 0.0f; }
    float GetFadeLevel() const { return m_fadeLevel; }

    float m_Volume = 1.0f;
    float m_MinDelay = 0.0f;
    float m_MaxDelay = 0.0f;
    std::string m_Filename;
    bool m_CEOnly = false;

private:
    // An edited "Volume" is kept between 0 and 1.
    void ClampVolume();

    float m_delayRemaining = 0.0f;
    bool m_waiting = false;
    bool m_fading = false;
    float m_fadeRate = 0.25f;
    float m_fadeLevel = 1.0f;
    float m_managerVolume = 1.0f;
    float m_resumeFraction = 0.0f;
    std::shared_ptr<IMusicLow> m_stream;
    bool m_restartPending = false;
    float m_restartFadeIn = 0.0f;
    float m_restartExtraDelay = 0.0f;
    float m_startPosition = 0.0f;
};

class CProject_SongLink : public CHierarchyObject {
    TOVIK_CLASS(CProject_SongLink, CHierarchyObject)
public:
    CProject_SongLink();
    ~CProject_SongLink() override;

    std::shared_ptr<CProject_Song> GetSong();

    float m_Weight = 1.0f;
    reference_ptr<CProject_Song> m_Song;
};

class CProject_MusicPlaylist : public CHierarchyObject {
    TOVIK_CLASS(CProject_MusicPlaylist, CHierarchyObject)
public:
    struct SEntry {
        std::weak_ptr<CProject_Song> song;
        float weight = 1.0f;
    };

    CProject_MusicPlaylist();
    ~CProject_MusicPlaylist() override;

    std::shared_ptr<CProject_Song> GetCurrentSong() const;
    // Moves on to the next entry (in order, or by weighted chance) and answers its song.
    std::shared_ptr<CProject_Song> GetNextSong();
    virtual int IndexOfSong(const std::shared_ptr<CProject_Song>& song) const;
    void PostLoad() override;

    int GetCurrentIndex() const { return m_currentIndex; }
    void SetCurrentIndex(int index) { m_currentIndex = index; }
    const std::vector<SEntry>& GetEntries() const { return m_entries; }

    float m_FadeInTime = 4.0f;
    float m_FadeOutTime = 4.0f;
    float m_DelayTime = 4.0f;
    std::string m_PlaylistName;
    bool m_Looped = true;
    bool m_Random = false;
    bool m_SyncWithCutscene = false;

private:
    std::vector<SEntry> m_entries;
    int m_currentIndex = 0;
};

// Where songs get their music handles: by default the current audio device. Tools and tests that play music
// over an audio system of their own set a source; an empty function restores the device.
using MusicHandleSource = std::function<std::shared_ptr<IMusicLow>()>;
void SetMusicHandleSource(MusicHandleSource source);

} // namespace Tovik
