// The sound, music and ambient actions. Each does its work at once through the sound manager, the music
// manager or the location, and answers false when the manager it needs is missing.
#include "logic/actions/sound_actions.h"

#include "audio/music_manager.h"
#include "audio/song.h"
#include "audio/sound_instance.h"
#include "audio/sound_manager.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_project.h"
#include "logic/logic_services.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"

#include <algorithm>
#include <map>

namespace Tovik {

namespace {

// Each action here fetches its manager when it runs, hands over its own field values and fails if
// there is no manager. Playing a sound takes more steps: CPlaySoundAction can skip the sound and
// still succeed, keeps a weak reference to the one it started, and ends it on Leave or DetachAll.
// CPlayUniqueSoundAction wraps that run with a process-wide table keyed by group ID, stopping the
// group's previous sound before and recording the kept one after.
const char kSoundFilter[] = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

// The engine keeps a copy of this instance from its creation to its shutdown, so both answer alike.
std::shared_ptr<CSoundManager> EngineSoundManager()
{
    return CSoundManager::GetInstance();
}

// The group table of the unique sounds: one per process, entries only inserted or overwritten.
std::map<int, std::weak_ptr<CSoundInstance>>& UniqueSoundGroups()
{
    // Built on the first call and shared by all unique-sound actions, so two actions with the same
    // group ID cut each other off.
    static std::map<int, std::weak_ptr<CSoundInstance>> groups;
    return groups;
}

bool IsFastForwarding(const CHierarchyObject& object)
{
    std::shared_ptr<ILogicProject> project = GetLogicProject(object);
    // Without a project the answer is false, and sounds play as usual.
    return project && project->IsFastForwarding();
}

} // namespace

// ---- CPlaySoundAction, CPlayUniqueSoundAction -------------------------------------------------------

CPlaySoundAction::CPlaySoundAction() = default;
CPlaySoundAction::~CPlaySoundAction() = default;

bool CPlaySoundAction::Execute()
{
    std::shared_ptr<CSoundManager> sounds = EngineSoundManager();
    if (!sounds)
        return false;
    // Comes after the manager check, so a missing manager still gives false during fast-forward. A
    // sound skipped here or by the next test counts as done.
    if (IsFastForwarding(*this))
        return true;
    if (std::shared_ptr<CHierarchy> hierarchy = GetOwner(); hierarchy && hierarchy->IsFinishingFlights())
        return true;
    // An empty result is stored as well, which drops the reference to any earlier sound. The
    // action still answers true, so a sound that did not start does not count as a failure.
    std::shared_ptr<CSoundInstance> sound = sounds->PlaySound(m_Sound);
    m_sound = sound;
    if (sound) {
        sound->SetVolume(m_Volume);
        sound->SetPitch(m_Pitch);
        sound->SetPan(m_Pan);
    }
    return true;
}

void CPlaySoundAction::EndKeptSound()
{
    // The sound may already be gone, hence the lock. Since the reference is cleared either way,
    // Leave followed by DetachAll ends the sound once and finds nothing the second time.
    if (std::shared_ptr<CSoundInstance> sound = m_sound.lock())
        sound->ForceEnd();
    m_sound.reset();
}

void CPlaySoundAction::Leave()
{
    CActionLogic::Leave();
    EndKeptSound();
}

void CPlaySoundAction::DetachAll()
{
    CActionLogic::DetachAll();
    EndKeptSound();
}

// Brings an edited value back into range after the base class has handled the change; a pitch of
// 3, for example, is limited to 2. Fields are matched by their bound names, so renaming one in the
// binding block means renaming it here too.
void CPlaySoundAction::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CActionLogic::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Pan")
        m_Pan = ClampSoundValue(m_Pan, -1.0f, 1.0f);
    else if (name == "Pitch")
        m_Pitch = ClampSoundValue(m_Pitch, 0.5f, 2.0f);
    else if (name == "Volume")
        m_Volume = ClampSoundValue(m_Volume, 0.0f, 1.0f);
}

TOVIK_IMPLEMENT_CLASS(CPlaySoundAction, 0)
{
    bind.Field("Sound", &CPlaySoundAction::m_Sound, FIELD_FILE_NAME).FileFilter(kSoundFilter);
    bind.Field("Pan", &CPlaySoundAction::m_Pan);
    bind.Field("Pitch", &CPlaySoundAction::m_Pitch);
    bind.Field("Volume", &CPlaySoundAction::m_Volume);
}

// The previous sound of the group is stopped before the base class decides whether to play, so the
// group falls silent even if the new sound is then skipped or the manager is missing.
bool CPlayUniqueSoundAction::Execute()
{
    auto& groups = UniqueSoundGroups();
    auto found = groups.find(m_GroupID);
    if (found != groups.end()) {
        if (std::shared_ptr<CSoundInstance> previous = found->second.lock())
            previous->Stop();
    }
    const bool result = CPlaySoundAction::Execute();
    // Has to follow the base call, which is what sets m_sound. The entry is created on the group's
    // first use and overwritten later; being weak, it keeps no sound alive.
    groups[m_GroupID] = m_sound;
    return result;
}

TOVIK_IMPLEMENT_CLASS(CPlayUniqueSoundAction, 0)
{
    bind.Field("Group ID", &CPlayUniqueSoundAction::m_GroupID);
}

// ---- stopping sounds and the ambient volume ---------------------------------------------------------

bool CStopSoundAction::Execute()
{
    std::shared_ptr<CSoundManager> sounds = EngineSoundManager();
    if (!sounds)
        return false;
    // The sound is named by its string alone, so no link to the action that started it is needed.
    sounds->StopSound(m_Sound, m_UseFade);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CStopSoundAction, 0)
{
    bind.Field("Sound", &CStopSoundAction::m_Sound, FIELD_FILE_NAME).FileFilter(kSoundFilter);
    bind.Field("Use Fade", &CStopSoundAction::m_UseFade);
}

bool CSetAmbientVolumeAction::Execute()
{
    std::shared_ptr<CSoundManager> sounds = EngineSoundManager();
    if (!sounds)
        return false;
    sounds->FadeAmbientVolume(m_Volume, m_FadeTime);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CSetAmbientVolumeAction, 0)
{
    bind.Field("Volume", &CSetAmbientVolumeAction::m_Volume);
    bind.Field("Fade Time", &CSetAmbientVolumeAction::m_FadeTime);
}

// ---- music ------------------------------------------------------------------------------------------

bool CStopSongAction::Execute()
{
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    if (!music)
        return false;
    music->Stop();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CStopSongAction, 0) {}

bool CStopSongForTimeAction::Execute()
{
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    if (!music)
        return false;
    music->StopForTime(m_SilenceTime);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CStopSongForTimeAction, 0)
{
    bind.Field("Silence time", &CStopSongForTimeAction::m_SilenceTime);
}

bool CSetMusicVolumeMultiplerAction::Execute()
{
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    if (!music)
        return false;
    music->SetVolumeMultiplier(m_Volume);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CSetMusicVolumeMultiplerAction, 0)
{
    bind.Field("Volume", &CSetMusicVolumeMultiplerAction::m_Volume);
}

bool CForcePlaylistAction::Execute()
{
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    if (!music)
        return false;
    // Looked up before anything is changed, so an action without a playlist fails and leaves the
    // music as it was.
    std::shared_ptr<CProject_MusicPlaylist> playlist = m_Playlist.Lock();
    if (!playlist)
        return false;
    // The playlist is put in place before Play is called, so that playback is requested with the
    // forced list already set.
    music->ForcePlaylist(playlist, m_StopOnLocationLeave);
    music->Play();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CForcePlaylistAction, 0)
{
    bind.Field("Playlist", &CForcePlaylistAction::m_Playlist);
    bind.Field("Stop On Location Leave", &CForcePlaylistAction::m_StopOnLocationLeave);
}

} // namespace Tovik
