// The ambient and mechanics sound objects, both played through the sound manager.
#include "audio/scene_sounds.h"

#include "audio/sound_instance.h"
#include "audio/sound_manager.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_services.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

namespace Tovik {

namespace {

// Starts and stops sounds for two kinds of scene object through the CSoundManager singleton, and
// reports failure from a start when there is no manager. The ambient sound watches what it started
// through a weak pointer, so it never prolongs that instance's life. The mechanics sound owns its
// last instance and replays from it, which makes the file name matter only while no instance is
// held.
bool IsOwnerFastForwarding(const CHierarchyObject& object)
{
    IHierarchyProject* project = HierarchyProject();
    std::shared_ptr<CHierarchy> owner = object.GetOwner();
    return owner && project && project->IsFastForwarding(owner);
}

} // namespace

// ---- CAmbientSound ----------------------------------------------------------------------------------

CAmbientSound::CAmbientSound()
{
    // The bit is added to the object word so its other flags survive. A new object thus requires
    // all its conditions until the flag is cleared.
    SetObjectWord(GetObjectWord() | kAllConditions);
}

CAmbientSound::~CAmbientSound() = default;

void CAmbientSound::DetachAll()
{
    CHierarchyObject::DetachAll();
    Stop();
}

bool CAmbientSound::Start()
{
    std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance();
    if (!sounds)
        return false;
    // Conditions come before the test for a playing sound, so a failed condition returns false
    // even while an earlier sound is still running.
    if (!CheckConditions("Conditions", AllConditionsMustHold()))
        return false;
    // Without this test a second Start would lay another sound over the first and lose the only
    // link to it, leaving Stop unable to end the first one.
    if (std::shared_ptr<CSoundInstance> playing = m_playing.lock(); playing && playing->IsPlaying())
        return true;
    // Skipping counts as success, but m_playing gets no new sound, so a Start after the
    // fast-forward can still play.
    if (IsOwnerFastForwarding(*this))
        return true;
    std::shared_ptr<CSoundInstance> sound = sounds->PlaySound(m_Sound);
    // Stored before the null test, so a failed start also drops the link to a finished sound.
    m_playing = sound;
    if (!sound)
        return false;
    sound->SetVolume(m_Volume);
    sound->SetPitch(m_Pitch);
    sound->SetPan(m_Pan);
    return true;
}

bool CAmbientSound::Stop()
{
    std::shared_ptr<CSoundInstance> playing = m_playing.lock();
    if (!playing)
        return false;
    playing->ForceEnd();
    // Dropping the link at once lets the next Start begin a new instance even if the old one is
    // still fading out.
    m_playing.reset();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CAmbientSound, 0)
{
    bind.Field("Sound", &CAmbientSound::m_Sound);
    bind.Field("Pan", &CAmbientSound::m_Pan);
    bind.Field("Pitch", &CAmbientSound::m_Pitch);
    bind.Field("Volume", &CAmbientSound::m_Volume);
    bind.Flag("All conditions must be true", CAmbientSound::kAllConditions)
        .Description("Indicates that all of the conditions must be true to fire the action.");
    bind.Add(MakeEventField("", "Conditions"), FIELD_EVENT_SLOT).Values(MakeConditionClassList);
}

// ---- CMechanicsSound --------------------------------------------------------------------------------

CMechanicsSound::CMechanicsSound() = default;
CMechanicsSound::~CMechanicsSound() = default;

bool CMechanicsSound::Play()
{
    std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance();
    if (!sounds)
        return false;
    // A cue whose file could not be loaded keeps nothing, so the next play tries the file again.
    m_last = m_last ? sounds->PlayInstance(m_last) : sounds->PlaySound(m_SoundFile);
    return m_last != nullptr;
}

void CMechanicsSound::Preload()
{
    std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance();
    // A held instance means Play no longer goes through the file name, so there is nothing to
    // prepare.
    if (!sounds || m_last)
        return;
    if (auto script = sounds->GetOrLoadScript(m_SoundFile))
        script->LoadData();
}

TOVIK_IMPLEMENT_CLASS(CMechanicsSound, 0)
{
    bind.Field("Sound File", &CMechanicsSound::m_SoundFile, FIELD_FILE_NAME)
        .FileFilter("Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)");
}

} // namespace Tovik
