// The location's enter and leave steps (volumes, playlist, ambient sounds), its playlist swap and its
// binding block.
#include "game/scene/location.h"

#include "audio/music_manager.h"
#include "audio/scene_sounds.h"
#include "audio/song.h"
#include "audio/sound_manager.h"
#include "game/scene/scene_binding.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "project/project_parts.h"
#include "reflection/property.h"

namespace Tovik {

namespace {
// Used for the ambient volume on the way in and on the way out; the music multiplier is set
// without a fade time.
constexpr float kLocationVolumeFadeSeconds = 1.0f;

// The editor's chooser of "Ambient Sounds": the ambient sound class and the classes derived from it.
void MakeAmbientSoundClassList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CAmbientSound");
    // Goes in second place, or first when the list is empty: {A, B} becomes {A, CAmbientSound, B}.
    values.insert(values.begin() + (values.empty() ? 0 : 1), "CAmbientSound");
}
} // namespace

CLocation::CLocation() = default;
CLocation::~CLocation() = default;

void CLocation::Enter()
{
    if (std::shared_ptr<CSoundManager> sound = CSoundManager::GetInstance()) {
        // Saved even when the location sets no volume of its own, because Leave writes it back
        // without asking. With 0.8 playing and 0.3 set here, 0.8 is kept, the volume fades to 0.3,
        // and Leave fades it back to 0.8.
        m_savedAmbientVolume = sound->GetAmbientVolume();
        // Zero means "keep the current volume", so a location cannot ask for silence through this
        // field.
        if (m_AmbientSoundsVolume != 0.0f)
            sound->FadeAmbientVolume(m_AmbientSoundsVolume, kLocationVolumeFadeSeconds);
    }
    if (std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance()) {
        m_savedMusicMultiplier = music->GetVolumeMultiplier();
        if (m_MusicVolume != 0.0f)
            music->SetVolumeMultiplier(m_MusicVolume);
    }
    // The enter events run before StartPlaylist, so their actions can still change the playlist or
    // what its conditions test.
    CLogicObject::Enter();
    StartPlaylist();
}

void CLocation::Leave()
{
    // Overwrites whatever volume was set during the visit. Without an Enter before it, the saved
    // values are still their defaults of 1.0.
    if (std::shared_ptr<CSoundManager> sound = CSoundManager::GetInstance())
        sound->FadeAmbientVolume(m_savedAmbientVolume, kLocationVolumeFadeSeconds);
    if (std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
        music->SetVolumeMultiplier(m_savedMusicMultiplier);
    CLogicObject::Leave();
    StopSounds();
}

void CLocation::ApplyClassDefaults()
{
    // Compares the exact class name, so an object of a derived class returns here although it
    // inherits this method.
    if (GetClass()->GetName() != "CLocation")
        return;
    if (std::shared_ptr<IProperty> noInput = FindProperty("No Input", ""))
        noInput->SetBool(true);
}

void CLocation::StartPlaylist()
{
    std::shared_ptr<CProject_MusicPlaylist> playlist = m_LocationPlaylist.Lock();
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    // The conditions are evaluated only when there is both a playlist and a music manager. The
    // ambient sounds below start whatever the outcome.
    if (playlist && music && CheckConditions("Playlist Condition", m_AllConditionsMustBeTrue)) {
        music->SetPlaylist(playlist, m_ReplaceImmediately, m_ForceNewTrack);
        music->Play();
    }
    StartAmbientSounds();
}

void CLocation::StopSounds()
{
    // False keeps the sound objects in the map, so the next enter can start them again.
    StopAmbientSounds(false);
    if (std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
        music->RestorePlaylistOnLeave();
}

bool CLocation::CollectAmbientSounds(std::vector<std::shared_ptr<CAmbientSound>>& out)
{
    VisitListMembers(*this, "Ambient Sounds", [&out](const std::shared_ptr<CHierarchyObject>& member) {
        if (auto sound = CastByClassDescriptor<CAmbientSound>(member))
            out.push_back(std::move(sound));
        return true;
    });
    // Tells about the whole vector, including entries the caller had put in before the call; the
    // callers here pass an empty one.
    return !out.empty();
}

void CLocation::StartAmbientSounds()
{
    std::vector<std::shared_ptr<CAmbientSound>> sounds;
    CollectAmbientSounds(sounds);
    for (const auto& sound : sounds)
        sound->Start();
}

void CLocation::StopAmbientSounds(bool remove)
{
    std::vector<std::shared_ptr<CAmbientSound>> sounds;
    // The sounds are gathered first, so deleting them does not disturb a list being walked, and
    // the vector keeps each one alive until the loop ends.
    CollectAmbientSounds(sounds);
    // Looked up only for removal. Without an owner map the removing branch does nothing, and it
    // does not call Stop either.
    std::shared_ptr<CHierarchy> owner = remove ? GetOwner() : nullptr;
    for (const auto& sound : sounds) {
        if (!remove)
            sound->Stop();
        else if (owner)
            owner->DeleteObject(sound);
    }
}

void CLocation::SwapPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool forceNewTrack,
                             bool replaceImmediately)
{
    // Stored before any test, so a null playlist clears the old one and a location outside the
    // active map uses the new one at its next enter.
    m_LocationPlaylist = playlist;
    if (!playlist || !forceNewTrack)
        return;
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    if (!music || !project || !IsOwnedBy(project->GetActiveMap()))
        return;
    // Unlike StartPlaylist, this does not consult "Playlist Condition". The flags are the
    // caller's, not the location's own fields.
    music->SetPlaylist(playlist, replaceImmediately, forceNewTrack);
    music->Play();
}

TOVIK_IMPLEMENT_CLASS(CLocation, 0)
{
    bind.Field("Ambient Sounds Volume", &CLocation::m_AmbientSoundsVolume).Flags(FIELD_EDITOR_1);
    bind.Field("Music Volume", &CLocation::m_MusicVolume).Flags(FIELD_EDITOR_1);
    BindPrefixedField(bind, "Music", "Location Playlist", &CLocation::m_LocationPlaylist);
    BindPrefixedField(bind, "Music", "Replace Immediately", &CLocation::m_ReplaceImmediately);
    BindPrefixedField(bind, "Music", "Force New Track", &CLocation::m_ForceNewTrack);
    // CollectAmbientSounds and StartPlaylist look these two slots up by name, so the strings must
    // stay the same in both places.
    bind.Add(MakeEventField("", "Ambient Sounds"), FIELD_EVENT_SLOT).Values(&MakeAmbientSoundClassList);
    bind.Add(MakeEventField("", "Playlist Condition"), FIELD_EVENT_SLOT).Values(&MakeConditionClassList);
    bind.Field("All conditions must be true", &CLocation::m_AllConditionsMustBeTrue);
}

} // namespace Tovik
