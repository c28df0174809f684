// The music manager: playlist switches, the per-frame switch before a song ends, forced playlists, the
// stops, pauses and silences the actions ask for, volumes, console words; and the audio-video sync timer.
#include "audio/music_manager.h"

#include "audio/audio_device.h"
#include "audio/song.h"
#include "audio/sound.h"
#include "core/zull.h"
#include "filesystem/lookup.h"

#include <algorithm>
#include <utility>

namespace Tovik {

namespace {

// Keeps one shared manager that moves between songs and playlists with fades and start delays, and
// a clock that reads the current song's position. A playlist switch copies the playlist's times
// and takes or queues its songs; StartDelay and StartOffset then shape the next song's start.
// Update counts the running fade-out down and calls NextSong when the current song is near its end
// or gone. While a playlist is forced, SetPlaylist calls are held in m_rememberedPlaylist. Songs
// are held weakly, so they are locked before use.
std::shared_ptr<CMusicManager> g_music;

bool IsMobilePlatform()
{
    IZull* engine = GetEngine();
    const int type = engine ? engine->GetPlatformType() : 0;
    return type >= 2 && type <= 5;
}

} // namespace

namespace {

std::shared_ptr<IMusicProject>& MusicProjectSlot()
{
    static std::shared_ptr<IMusicProject> project;
    return project;
}

} // namespace

std::shared_ptr<IMusicProject> InstallMusicProject(std::shared_ptr<IMusicProject> project)
{
    std::swap(MusicProjectSlot(), project);
    return project;
}

IMusicProject* MusicProject()
{
    return MusicProjectSlot().get();
}

CMusicManager::CMusicManager() = default;
CMusicManager::~CMusicManager() = default;

// ---- the singleton ----------------------------------------------------------------------------------

void CMusicManager::CreateInstance()
{
    if (!g_music)
        g_music = std::make_shared<CMusicManager>();
}

std::shared_ptr<CMusicManager> CMusicManager::GetInstance()
{
    return g_music;
}

void CMusicManager::UpdateInstance(float dt)
{
    if (g_music)
        g_music->Update(dt);
}

void CMusicManager::DestroyInstance()
{
    // Stops first, because other holders of the shared pointer can keep the object alive and its
    // song would play on.
    if (!g_music)
        return;
    g_music->Stop();
    g_music.reset();
}

void CMusicManager::RegisterSong(const std::shared_ptr<CProject_Song>& song)
{
    if (g_music)
        g_music->m_registeredSongs.push_back(song);
}

// Expired entries met on the way to the match are dropped too; those behind it wait for a later
// call.
void CMusicManager::UnregisterSong(const std::shared_ptr<CProject_Song>& song)
{
    if (!g_music)
        return;
    auto& songs = g_music->m_registeredSongs;
    for (auto it = songs.begin(); it != songs.end();) {
        std::shared_ptr<CProject_Song> registered = it->lock();
        if (!registered) {
            it = songs.erase(it);
            continue;
        }
        if (registered == song) {
            songs.erase(it);
            return;
        }
        ++it;
    }
}

// ---- helpers ----------------------------------------------------------------------------------------

float CMusicManager::StartDelay() const
{
    // With a delay of 1 and 3 seconds of fade-out left, mobile platforms get max(1, 3) = 3. Others
    // get 1, and the two songs overlap for 2 seconds.
    return IsMobilePlatform() ? std::max(m_delayTime, m_fadeOutRemaining) : m_delayTime;
}

// Gives the part of the wait beyond the playlist's own delay: 3 seconds left with a delay of 1
// gives 2. A shorter fade-out gives 0, not a negative offset.
float CMusicManager::StartOffset() const
{
    return IsMobilePlatform() ? std::max(0.0f, m_fadeOutRemaining - m_delayTime) : 0.0f;
}

void CMusicManager::ApplyVolume(const std::shared_ptr<CProject_Song>& song) const
{
    song->SetManagerVolume(m_volume * m_volumeMultiplier);
    song->SendVolume();
}

// The fade-out time comes from the playlist being left, because StopCurrentWithFade applies it to
// the old song. SetPlaylist and ForcePlaylist store the new playlist's value once the switch is
// done.
void CMusicManager::TakeTimes(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                              const std::shared_ptr<CProject_MusicPlaylist>& old)
{
    m_fadeInTime = playlist->m_FadeInTime;
    m_fadeOutTime = old ? old->m_FadeOutTime : playlist->m_FadeOutTime;
    m_delayTime = playlist->m_DelayTime;
}

void CMusicManager::CutOffForCutscene(const std::shared_ptr<CProject_MusicPlaylist>& playlist)
{
    if (!m_playing || !playlist->m_SyncWithCutscene || !IsMobilePlatform())
        return;
    m_fadeOutTime = 0.0f;
    for (const auto& weak : m_registeredSongs) {
        std::shared_ptr<CProject_Song> song = weak.lock();
        if (song && song->IsActive())
            song->Stop(0.0f);
    }
    // m_playing stays true with no current song. If SetPlaylist then merely queues a song, the
    // next Update finds none current and starts it through NextSong.
    m_currentSong.reset();
    m_fadeOutRemaining = 0.0f;
}

void CMusicManager::StopCurrentWithFade()
{
    if (std::shared_ptr<CProject_Song> song = m_currentSong.lock()) {
        song->Stop(m_fadeOutTime);
        // The larger time wins, so a short fade does not shorten the countdown of a longer one
        // still running: 1 second against 2.5 left keeps 2.5.
        m_fadeOutRemaining = std::max(m_fadeOutTime, m_fadeOutRemaining);
    }
}

void CMusicManager::TakeSongsFrom(const std::shared_ptr<CProject_MusicPlaylist>& playlist)
{
    m_currentSong = playlist->GetCurrentSong();
    m_nextSong = playlist->GetNextSong();
}

std::shared_ptr<CProject_MusicPlaylist> CMusicManager::GetPlaylist()
{
    return m_currentPlaylist.Lock();
}

// ---- playing ----------------------------------------------------------------------------------------

void CMusicManager::Play()
{
    std::shared_ptr<CProject_MusicPlaylist> playlist = m_currentPlaylist.Lock();
    if (m_disabled || m_playing || !playlist)
        return;
    if (!m_currentSong.lock())
        TakeSongsFrom(playlist);
    if (std::shared_ptr<CProject_Song> song = m_currentSong.lock()) {
        // After Pause the song comes back without fade, delay or offset. The result becomes
        // m_playing, so a song that does not start leaves the manager stopped, which ForcePlaylist
        // checks.
        m_playing = m_plainRestart ? song->Play(false, 0.0f, 0.0f, 0.0f)
                                   : song->Play(true, m_fadeInTime, StartDelay(), StartOffset());
        ApplyVolume(song);
    }
    m_plainRestart = false;
}

void CMusicManager::NextSong()
{
    if (!m_playing)
        return;
    StopCurrentWithFade();
    m_currentSong = m_nextSong;
    std::shared_ptr<CProject_MusicPlaylist> playlist = m_currentPlaylist.Lock();
    m_nextSong = playlist ? playlist->GetNextSong() : nullptr;
    std::shared_ptr<CProject_Song> current = m_currentSong.lock();
    if (current) {
        ApplyVolume(current);
        current->Play(false, m_fadeInTime, StartDelay(), StartOffset());
        return;
    }
    if (m_nextSong.lock()) {
        NextSong();
        return;
    }
    // No live song is queued, which also ends a forced playlist. The flag must drop first, or
    // SetPlaylist would just remember the playlist again. With m_playing still true, a different
    // remembered playlist has its song queued for the next Update to start.
    m_forced = false;
    if (std::shared_ptr<CProject_MusicPlaylist> remembered = m_rememberedPlaylist.Lock())
        SetPlaylist(remembered, false, false);
    else
        m_playing = false;
}

void CMusicManager::Update(float dt)
{
    // Runs before the m_playing check, so a stopped song's fade still counts down and a later
    // start waits for what is left.
    if (m_fadeOutRemaining > 0.0f)
        m_fadeOutRemaining -= dt;
    if (!m_playing)
        return;
    std::shared_ptr<CProject_MusicPlaylist> playlist = m_currentPlaylist.Lock();
    std::shared_ptr<CProject_Song> song = m_currentSong.lock();
    // The m_active test keeps a stream paused by SetActive(false) from being restarted here on the
    // next frame.
    if (playlist && playlist->m_SyncWithCutscene && song && m_active) {
        IMusicProject* project = MusicProject();
        const bool paused = project && project->IsGamePaused(*playlist);
        const std::shared_ptr<IMusicLow>& stream = song->GetStream();
        if (paused) {
            if (stream && (song->IsWaiting() || stream->IsPlaying()))
                stream->Pause();
        } else if (!song->IsActive() && stream) {
            stream->Play();
        }
    }
    // The switch comes early by the fade-out time: with a fade of 3 it happens once 3 seconds or
    // less remain, so the old song fades over its own ending. IsFadingOut keeps a song already on
    // its way out from causing a second switch.
    if (!song)
        NextSong();
    else if (m_fadeOutTime >= song->GetTimeLeft() && !song->IsFadingOut())
        NextSong();
}

// Outside a forced playlist there are four outcomes: a stopped manager takes the songs without
// starting them, the same playlist plays on, a soft switch queues the new song behind the playing
// one, and otherwise the old song fades while the new one starts. forceNewTrack rules out the
// second and third.
void CMusicManager::SetPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                                bool replaceImmediately, bool forceNewTrack)
{
    if (!playlist)
        return;
    if (m_forced) {
        m_rememberedPlaylist = reference_ptr<CProject_MusicPlaylist>(playlist);
        return;
    }
    m_rememberedPlaylist = reference_ptr<CProject_MusicPlaylist>();
    m_stopOnLocationLeave = false;
    std::shared_ptr<CProject_MusicPlaylist> old = m_currentPlaylist.Lock();
    m_currentPlaylist = reference_ptr<CProject_MusicPlaylist>(playlist);
    TakeTimes(playlist, old);
    CutOffForCutscene(playlist);
    if (!m_playing) {
        TakeSongsFrom(playlist);
    } else if (old == playlist && !forceNewTrack) {
        // The same playlist plays on; only its times were read again.
    } else if (!forceNewTrack && (!replaceImmediately || playlist->IndexOfSong(m_currentSong.lock()) != -1)) {
        // Also reached with replaceImmediately when the new playlist contains the playing song,
        // which is then not interrupted.
        m_nextSong = playlist->GetCurrentSong();
    } else {
        StopPlayback(false);
        TakeSongsFrom(playlist);
        Play();
    }
    m_fadeOutTime = playlist->m_FadeOutTime;
}

void CMusicManager::ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                                  bool stopOnLocationLeave)
{
    if (!playlist)
        return;
    std::shared_ptr<CProject_MusicPlaylist> old = m_currentPlaylist.Lock();
    // A second force keeps the first remembered playlist, so forcing two in a row over a normal
    // one still returns to the normal one.
    if (old && !m_forced)
        m_rememberedPlaylist = reference_ptr<CProject_MusicPlaylist>(old);
    m_forced = true;
    m_stopOnLocationLeave = stopOnLocationLeave;
    m_currentPlaylist = reference_ptr<CProject_MusicPlaylist>(playlist);
    playlist->SetCurrentIndex(0);
    TakeTimes(playlist, old);
    if (!m_playing) {
        TakeSongsFrom(playlist);
    } else {
        CutOffForCutscene(playlist);
        if (m_playing) {
            StopPlayback(false);
            TakeSongsFrom(playlist);
            Play();
            std::shared_ptr<CProject_MusicPlaylist> remembered = m_rememberedPlaylist.Lock();
            if (!m_playing && m_forced && remembered) {
                m_forced = false;
                SetPlaylist(remembered, false, true);
            }
        }
    }
    m_fadeOutTime = playlist->m_FadeOutTime;
    if (!m_playing)
        Play();
}

void CMusicManager::StopPlayback(bool restore)
{
    if (!m_playing)
        return;
    StopCurrentWithFade();
    m_playing = false;
    m_plainRestart = false;
    // The remembered playlist becomes current but stays silent: m_playing is already false, so
    // SetPlaylist just takes its songs for a later Play. m_forced must be cleared before that
    // call.
    if (restore) {
        m_forced = false;
        if (std::shared_ptr<CProject_MusicPlaylist> remembered = m_rememberedPlaylist.Lock())
            SetPlaylist(remembered, false, false);
        m_rememberedPlaylist = reference_ptr<CProject_MusicPlaylist>();
    }
}

void CMusicManager::RestorePlaylistOnLeave()
{
    if (!m_playing || !m_stopOnLocationLeave || !m_forced)
        return;
    m_forced = false;
    if (std::shared_ptr<CProject_MusicPlaylist> remembered = m_rememberedPlaylist.Lock())
        SetPlaylist(remembered, true, false);
    else
        Stop();
}

void CMusicManager::StopForTime(float seconds)
{
    std::shared_ptr<CProject_Song> song = m_currentSong.lock();
    if (!m_playing || !song)
        return;
    StopCurrentWithFade();
    // The silence is simply the start delay of the same song. m_playing stays true, so Update
    // keeps watching it.
    song->Play(false, m_fadeInTime, seconds, 0.0f);
}

void CMusicManager::Pause()
{
    if (!m_playing)
        return;
    std::shared_ptr<CProject_Song> song = m_currentSong.lock();
    if (song && song->GetStream())
        song->GetStream()->Pause();
    // Update stops switching songs, and the next Play brings this one back plainly. LoadData also
    // tests m_plainRestart to decide whether to resume.
    m_playing = false;
    m_plainRestart = true;
}

void CMusicManager::SetActive(bool active)
{
    std::shared_ptr<CProject_Song> song = m_currentSong.lock();
    if (!m_playing || !song || !song->GetStream())
        return;
    if (active)
        song->GetStream()->Play();
    else
        song->GetStream()->Pause();
    m_active = active;
}

// ---- volumes and data -------------------------------------------------------------------------------

void CMusicManager::SetVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    // std::clamp lets NaN through, and NaN is the one value unequal to itself, so it ends as 0.
    if (!(m_volume == m_volume))
        m_volume = 0.0f;
    if (std::shared_ptr<CProject_Song> song = m_currentSong.lock())
        ApplyVolume(song);
}

void CMusicManager::SetVolumeMultiplier(float multiplier)
{
    m_volumeMultiplier = std::clamp(multiplier, 0.0f, 1.0f);
    if (!(m_volumeMultiplier == m_volumeMultiplier))
        m_volumeMultiplier = 0.0f;
    if (std::shared_ptr<CProject_Song> song = m_currentSong.lock())
        ApplyVolume(song);
}

float CMusicManager::GetSongPosition()
{
    std::shared_ptr<CProject_Song> song = m_currentSong.lock();
    if (song && song->GetStream() && song->GetStream()->IsPlaying())
        return song->GetStream()->GetPosition();
    return 0.0f;
}

void CMusicManager::UnloadData()
{
    for (const auto& weak : m_registeredSongs) {
        if (std::shared_ptr<CProject_Song> song = weak.lock())
            song->UnloadStream();
    }
    if (m_playing)
        Pause();
}

void CMusicManager::LoadData()
{
    for (const auto& weak : m_registeredSongs) {
        if (std::shared_ptr<CProject_Song> song = weak.lock())
            song->LoadStream();
    }
    if (m_plainRestart)
        Play();
}

void CMusicManager::ExecuteConsoleCommand(const std::string& text)
{
    const std::vector<std::string> words = RegexSearch("[.A-Za-z0-9_-]+\\b", text);
    if (words.empty())
        return;
    const std::string& word = words.front();
    if (word == "unloaddata")
        UnloadData();
    else if (word == "loaddata")
        LoadData();
    else if (word == "next")
        NextSong();
    else if (word == "disable")
        Disable();
}

// ---- CAVSyncTimer -----------------------------------------------------------------------------------

float CAVSyncTimer::GetTime()
{
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    if (!music)
        return 0.0f;
    // With an offset of -2, position 5 gives 3, while position 1.5 gives -0.5 and so 0.
    const float t = music->GetSongPosition() + m_offset;
    return t > 0.0f ? t : 0.0f;
}

bool CAVSyncTimer::IsAvailable()
{
    // Only a device whose output is not settled keeps the clock from being followed; without one nothing
    // does.
    IZull* engine = GetEngine();
    std::shared_ptr<IAudioDevice> device = engine ? engine->GetAudioDevice() : nullptr;
    return !device || !device->Unsettled();
}

} // namespace Tovik
