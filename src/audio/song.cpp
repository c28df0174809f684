// Songs, song links and playlists: a song's delayed start, linear fades and stream handling, and how a
// playlist builds its entries and picks the current and the next song.
#include "audio/song.h"

#include "audio/audio_device.h"
#include "audio/music_manager.h"
#include "audio/sound.h"
#include "audio/sound_instance.h"
#include "core/zull.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/reference_family.h"

#include <algorithm>

namespace Tovik {

// Runs songs as small state machines and lets playlists choose among them. A song is idle, waiting
// for its delay, playing or fading; Play and Stop set that state, and Update advances the delay
// first and the fade only afterwards, so it has to be called regularly for either to progress. The
// level sent to the stream combines the song's volume, the fade and the manager's volume. A
// playlist turns its links into entries in PostLoad and holds the songs weakly, so an entry can
// outlive its song and lookups may answer null.
TOVIK_REFERENCE_FAMILY(CProject_Song);
TOVIK_REFERENCE_FAMILY(CProject_MusicPlaylist);

namespace {

bool IsPlatformType(int type)
{
    IZull* engine = GetEngine();
    return engine && engine->GetPlatformType() == type;
}

constexpr int kPlatformIos = 2;

// A function-local static is built on first use, so a source can be set during static
// initialisation without depending on the order of the source files.
MusicHandleSource& HandleSource()
{
    static MusicHandleSource source;
    return source;
}

// A set source wins even if it returns null; the device is not tried after it. Without a source, a
// missing engine or device also gives null, which LoadStream accepts.
std::shared_ptr<IMusicLow> NewMusicHandle()
{
    if (HandleSource())
        return HandleSource()();
    IZull* engine = GetEngine();
    std::shared_ptr<IAudioDevice> device = engine ? engine->GetAudioDevice() : nullptr;
    return device ? device->CreateMusic() : nullptr;
}

} // namespace

void SetMusicHandleSource(MusicHandleSource source)
{
    HandleSource() = std::move(source);
}

// ---- CProject_Song ----------------------------------------------------------------------------------

CProject_Song::CProject_Song() = default;
CProject_Song::~CProject_Song() = default;

bool CProject_Song::Play(bool looped, float fadeIn, float extraDelay, float startPosition)
{
    // Starting now would cut the fade-out short. The request is stored instead, a later one
    // replaces it, and UpdateFade carries it out when the level reaches 0.
    if (IsFadingOut()) {
        m_restartPending = true;
        m_restartFadeIn = fadeIn;
        m_restartExtraDelay = extraDelay;
        m_startPosition = startPosition;
        return true;
    }
    if (!m_Filename.empty() && !m_stream)
        LoadStream();
    if (m_stream)
        m_stream->SetLooped(looped);
    // With delays from 2 to 6, a random value of 0.5 and an extra delay of 1, this gives 0.5 * 4 +
    // 2 + 1 = 5 seconds.
    const float delay = SoundRandom() * (m_MaxDelay - m_MinDelay) + m_MinDelay + extraDelay;
    // This guard is what allows the immediate branch below to use m_stream without a test. A
    // delayed start is accepted without a stream.
    if (!m_stream && delay <= 0.0f)
        return false;
    if (delay <= 0.0f) {
        m_waiting = false;
        m_stream->PlayFrom(startPosition);
    } else {
        m_waiting = true;
        m_delayRemaining = delay;
        m_startPosition = startPosition;
    }
    if (fadeIn <= 0.0f) {
        m_fading = false;
        m_fadeRate = 1.0f;
        m_fadeLevel = 1.0f;
    } else {
        // The level starts at silence and the rate is per second: a fade-in of 4 seconds rises by
        // 0.25 each second. During a delay the level stays at 0, because Update does not reach the
        // fade until the wait is over.
        m_fading = true;
        m_fadeRate = 1.0f / fadeIn;
        m_fadeLevel = 0.0f;
    }
    if (m_stream)
        SendVolume();
    return true;
}

bool CProject_Song::Stop(float fadeOut)
{
    // Cleared before the stream test, so a delayed start is cancelled even for a song without a
    // stream, although the result is then false.
    m_waiting = false;
    if (!m_stream)
        return false;
    if (fadeOut > 0.0f) {
        m_fading = true;
        // The negative rate is what marks a fade-out: IsFadingOut and UpdateFade both go by its
        // sign. The stream keeps playing until UpdateFade reaches 0 and calls Stop again with no
        // fade.
        m_fadeRate = -1.0f / fadeOut;
        m_fadeLevel = 1.0f;
    } else {
        m_fading = false;
        m_fadeRate = 1.0f;
        m_fadeLevel = 0.0f;
        m_stream->Stop();
    }
    // A new Stop overrides a Play that was stored during the fade-out.
    m_restartPending = false;
    SendVolume();
    return true;
}

bool CProject_Song::IsActive()
{
    if (m_waiting)
        return true;
    return m_stream && m_stream->IsPlaying();
}

float CProject_Song::GetTimeLeft()
{
    if (!m_stream)
        return m_waiting ? m_delayRemaining : 0.0f;
    // A stream of 180 seconds that starts at 10 after a remaining delay of 3 has 180 + 3 - 10 =
    // 173 seconds left.
    if (m_waiting)
        return m_stream->GetLength() + m_delayRemaining - m_startPosition;
    // A paused or fading stream still has time left even if it does not report playing; only a
    // stream in none of these states counts as over.
    if (!m_fading && !m_stream->IsPlaying() && !m_stream->IsPaused())
        return 0.0f;
    return m_stream->GetLength() - m_stream->GetPosition();
}

void CProject_Song::Update(float dt)
{
    CHierarchyObject::Update(dt);
    if (m_waiting) {
        m_delayRemaining -= dt;
        // Returning here holds back the fade as well, so a fade-in is not used up while the song
        // is still silent.
        if (m_delayRemaining > 0.0f)
            return;
        m_delayRemaining = 0.0f;
        m_waiting = false;
        if (m_stream)
            m_stream->PlayFrom(m_startPosition);
    }
    UpdateFade(dt);
}

void CProject_Song::UpdateFade(float dt)
{
    if (!m_fading || !m_stream)
        return;
    // With a fade-out of 2 seconds the rate is -0.5, so an update of 0.1 seconds lowers the level
    // by 0.05. Overshoot is set back to exactly 0 or 1 below.
    m_fadeLevel += dt * m_fadeRate;
    if (m_fadeRate < 0.0f) {
        if (m_fadeLevel <= 0.0f) {
            m_fadeLevel = 0.0f;
            m_fading = false;
            // Stop clears m_restartPending, so the flag has to be read first. By the time Play
            // runs, m_fading is already false; otherwise Play would see a fade-out and store the
            // request again.
            const bool restart = m_restartPending;
            Stop(0.0f);
            if (restart)
                Play(false, m_restartFadeIn, m_restartExtraDelay, m_startPosition);
        }
    } else if (m_fadeLevel >= 1.0f) {
        m_fadeLevel = 1.0f;
        m_fading = false;
    }
    SendVolume();
}

void CProject_Song::SendVolume()
{
    // A volume of 0.8, a fade level of 0.5 and a manager volume of 0.5 send 0.2. SetManagerVolume
    // only stores its value, so this has to be called after it for the change to be heard.
    if (m_stream)
        m_stream->SetVolume(ClampSoundValue(m_Volume * m_fadeLevel * m_managerVolume, 0.0f, 1.0f));
}

void CProject_Song::LoadStream()
{
    if (m_Filename.empty())
        return;
    m_stream = NewMusicHandle();
    if (m_stream) {
        // A handle that cannot load its file is dropped, so m_stream is non-null only for a loaded
        // file and a later Play tries again. A stream that was playing when it was unloaded
        // resumes here on its own.
        if (!m_stream->Load(m_Filename))
            m_stream.reset();
        else if (m_resumeFraction != 0.0f)
            m_stream->PlayFrom(m_stream->GetLength() * m_resumeFraction);
    }
    // The saved position serves one load only, and a failed load uses it up too.
    m_resumeFraction = 0.0f;
}

void CProject_Song::UnloadStream()
{
    m_resumeFraction = 0.0f;
    // The position is kept as a fraction of the length: 45 seconds of 180 is stored as 0.25. It
    // has to be read before the stream stops, and the length test avoids a division by zero. A
    // stream that is not playing leaves 0, so it does not start by itself when loaded again.
    if (m_stream && m_stream->IsPlaying() && m_stream->GetLength() > 0.0f)
        m_resumeFraction = m_stream->GetPosition() / m_stream->GetLength();
    if (m_stream)
        m_stream->Stop();
    m_stream.reset();
}

void CProject_Song::ClampVolume()
{
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
}

void CProject_Song::PostLoad()
{
    CHierarchyObject::PostLoad();
    CMusicManager::RegisterSong(std::static_pointer_cast<CProject_Song>(GetSelf()));
}

void CProject_Song::DetachAll()
{
    CMusicManager::UnregisterSong(std::static_pointer_cast<CProject_Song>(GetSelf()));
    CHierarchyObject::DetachAll();
}

std::string CProject_Song::GetReportFileName() const
{
    std::string name = m_Filename;
    // Only the last three characters are replaced, so "theme.ogg" is reported as "theme.caf". The
    // member m_Filename, which LoadStream uses, stays unchanged.
    if (IsPlatformType(kPlatformIos) && name.find(".ogg") != std::string::npos)
        name.replace(name.size() - 3, 3, "caf");
    return name;
}

TOVIK_IMPLEMENT_CLASS(CProject_Song, 2)
{
    bind.Field("Filename", &CProject_Song::m_Filename, FIELD_FILE_NAME)
        .FileFilter("")
        .Description("Music file to play.");
    bind.Field("Volume", &CProject_Song::m_Volume).OnChange(&CProject_Song::ClampVolume);
    bind.Field("Min Delay", &CProject_Song::m_MinDelay);
    bind.Field("Max Delay", &CProject_Song::m_MaxDelay);
    bind.Field("CE_Only", &CProject_Song::m_CEOnly).Group("Editor Only");
}

// ---- CProject_SongLink ------------------------------------------------------------------------------

CProject_SongLink::CProject_SongLink() = default;
CProject_SongLink::~CProject_SongLink() = default;

std::shared_ptr<CProject_Song> CProject_SongLink::GetSong()
{
    return m_Song.Lock();
}

TOVIK_IMPLEMENT_CLASS(CProject_SongLink, 2)
{
    bind.Field("Song", &CProject_SongLink::m_Song);
    bind.Field("Weight", &CProject_SongLink::m_Weight);
}

// ---- CProject_MusicPlaylist -------------------------------------------------------------------------

namespace {

void SongLinkClassList(std::vector<std::string>& values, CRttiClass*)
{
    // Replaces whatever the list held, leaving song links as the one class offered for the "Songs"
    // slot.
    values.assign(1, "CProject_SongLink");
}

} // namespace

CProject_MusicPlaylist::CProject_MusicPlaylist() = default;
CProject_MusicPlaylist::~CProject_MusicPlaylist() = default;

std::shared_ptr<CProject_Song> CProject_MusicPlaylist::GetCurrentSong() const
{
    // The index may be one past the end, where an unlooped playlist rests when it is finished;
    // that, like a song that no longer exists, gives null.
    if (m_currentIndex >= 0 && m_currentIndex < int(m_entries.size()))
        return m_entries[std::size_t(m_currentIndex)].song.lock();
    return nullptr;
}

std::shared_ptr<CProject_Song> CProject_MusicPlaylist::GetNextSong()
{
    const int count = int(m_entries.size());
    if (count == 0)
        return nullptr;
    if (!m_Random) {
        // The index moves before it is read. As it starts at 0, the first entry comes from
        // GetCurrentSong, and the first call here gives the second. After the last of 3 entries a
        // looped list returns to 0, while an unlooped one stays at 3 and keeps answering null.
        ++m_currentIndex;
        if (m_currentIndex >= count)
            m_currentIndex = m_Looped ? 0 : count;
        return GetCurrentSong();
    }
    // Entries whose song is gone add no weight, here and in the sum below. Both loops have to skip
    // the same entries, or the chances would shift.
    float total = 0.0f;
    for (const SEntry& entry : m_entries) {
        if (!entry.song.expired())
            total += entry.weight;
    }
    const float threshold = SoundRandom() * total;
    // The last entry is the fallback in case rounding leaves the running sum just below the
    // threshold.
    m_currentIndex = count - 1;
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        if (!m_entries[std::size_t(i)].song.expired())
            sum += m_entries[std::size_t(i)].weight;
        // With weights 1 and 3 the total is 4. A random value of 0.5 gives a threshold of 2: the
        // first sum, 1, is too small, the second, 4, reaches it, and index 1 is chosen.
        if (threshold <= sum) {
            m_currentIndex = i;
            break;
        }
    }
    return GetCurrentSong();
}

int CProject_MusicPlaylist::IndexOfSong(const std::shared_ptr<CProject_Song>& song) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // A song linked more than once is found at its first entry.
        if (m_entries[i].song.lock() == song)
            return int(i);
    }
    return -1;
}

void CProject_MusicPlaylist::PostLoad()
{
    CHierarchyObject::PostLoad();
    if (!CMusicManager::GetInstance())
        return;
    // A resource reload runs this again: the entries are rebuilt from the links, never appended twice.
    m_entries.clear();
    const auto field = GetClass()->FindFieldByName("Songs", "");
    const auto links = CollectFieldObjects(std::static_pointer_cast<CHierarchyObject>(GetSelf()), field);
    for (uint32_t i = 0; i < links->Count(); ++i) {
        auto link = CastByClassDescriptor<CProject_SongLink>(links->GetObjectAt(i));
        std::shared_ptr<CProject_Song> song = link ? link->GetSong() : nullptr;
        // Links without a song are left out, so an entry's index can differ from the position of
        // its link in "Songs".
        if (song)
            m_entries.push_back({song, link->m_Weight});
    }
    // Draws a starting entry, so GetCurrentSong does not simply give the first one in a random
    // playlist. An ordered playlist keeps its index.
    if (m_Random)
        GetNextSong();
}

TOVIK_IMPLEMENT_CLASS(CProject_MusicPlaylist, 2)
{
    bind.Field("Playlist Name", &CProject_MusicPlaylist::m_PlaylistName).Description("Name of the playlist.");
    bind.Add(MakeEventField("", "Songs"), FIELD_EVENT_SLOT).Values(SongLinkClassList);
    bind.Field("Fade In Time", &CProject_MusicPlaylist::m_FadeInTime);
    bind.Field("Fade Out Time", &CProject_MusicPlaylist::m_FadeOutTime);
    bind.Field("Delay Time", &CProject_MusicPlaylist::m_DelayTime);
    bind.Field("Random", &CProject_MusicPlaylist::m_Random);
    bind.Field("Looped", &CProject_MusicPlaylist::m_Looped);
    bind.Field("Sync with Cutscene", &CProject_MusicPlaylist::m_SyncWithCutscene);
}

} // namespace Tovik
