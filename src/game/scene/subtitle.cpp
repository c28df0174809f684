// The subtitle label and the current-speech slot shared by comments, comment actions and highlights.
#include "game/scene/subtitle.h"

#include "audio/sound_instance.h"
#include "audio/sound_manager.h"
#include "platform/thread.h"
#include "reflection/class_binder.h"

namespace Tovik {

namespace {

// The slot is main-thread state; the lock only keeps a stray call from another thread (a cutscene ending
// during a load) from tearing it.
struct SCommentSpeechSlot {
    // The functions that use the slot take this lock first. DropSpeechUnlessAllowed does not, and
    // relies on its caller holding it.
    CCriticalSection lock;
    // Weak, so the slot never keeps a sound alive. Once its owners let it go, lock() gives an
    // empty pointer, which is treated as nothing playing.
    std::weak_ptr<CSoundInstance> current;
    std::string lastKey;
    bool speechAllowed = true;
    bool voiceoversEnabled = true;
};

// The slot is built on the first call, so it does not depend on the initialization order of other
// statics.
SCommentSpeechSlot& SpeechSlot()
{
    static SCommentSpeechSlot slot;
    return slot;
}

// Stops and forgets the current speech unless both switches are on; called with the lock held.
void DropSpeechUnlessAllowed(SCommentSpeechSlot& slot)
{
    if (slot.speechAllowed && slot.voiceoversEnabled)
        return;
    if (std::shared_ptr<CSoundInstance> playing = slot.current.lock())
        if (playing->IsPlaying())
            playing->Stop();
    // Only the handle is dropped. The last key stays, but with no current sound it cannot hold
    // back a later request for the same key.
    slot.current.reset();
}

} // namespace

CSubtitle::CSubtitle() = default;
CSubtitle::~CSubtitle() = default;

void CSubtitle::MakeVisible()
{
    CLabel::MakeVisible();
    // An empty text would otherwise ask for a sound named just ".snd".
    if (GetText().empty())
        return;
    if (std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance())
        sounds->PlaySound(GetText() + ".snd");
}

void PlayCommentSpeech(const std::string& textKey)
{
    SCommentSpeechSlot& slot = SpeechSlot();
    CScopedLock guard(slot.lock);
    // A refused request changes nothing, so the last key still names the previous accepted one.
    if (!slot.speechAllowed || !slot.voiceoversEnabled)
        return;
    std::shared_ptr<CSoundInstance> current = slot.current.lock();
    // All three conditions are needed: a line that has finished may be spoken again with the same
    // key, and a different key goes on to replace the playing line.
    if (current && current->IsPlaying() && textKey == slot.lastKey)
        return;
    std::shared_ptr<CSoundInstance> next;
    // An empty key starts nothing and lets the playing line go on, yet it is still recorded below.
    // So after "a", then an empty key, a new request for "a" starts it again even while it plays.
    if (!textKey.empty())
        if (std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance())
            next = sounds->PlayVoiceOver(textKey + ".snd");
    if (next) {
        if (current && current->IsPlaying())
            current->Stop();
        slot.current = next;
    }
    // Recorded even when no sound could be started: this is the last key accepted, not necessarily
    // the one being heard.
    slot.lastKey = textKey;
}

void StopCurrentSpeech(bool atOnce)
{
    SCommentSpeechSlot& slot = SpeechSlot();
    CScopedLock guard(slot.lock);
    std::shared_ptr<CSoundInstance> current = slot.current.lock();
    // The slot keeps its handle and last key after a stop. A repeated key is then judged by
    // whether the sound is still playing.
    if (!current || !current->IsPlaying())
        return;
    if (atOnce)
        current->ForceEnd();
    else
        current->Stop();
}

void SetSpeechAllowed(bool allowed)
{
    SCommentSpeechSlot& slot = SpeechSlot();
    CScopedLock guard(slot.lock);
    slot.speechAllowed = allowed;
    DropSpeechUnlessAllowed(slot);
}

void SetVoiceoversEnabled(bool enabled)
{
    SCommentSpeechSlot& slot = SpeechSlot();
    CScopedLock guard(slot.lock);
    slot.voiceoversEnabled = enabled;
    // Turning this switch on while speech is disallowed still drops the current speech, because
    // both must be on.
    DropSpeechUnlessAllowed(slot);
}

bool IsSpeechAllowed()
{
    CScopedLock guard(SpeechSlot().lock);
    return SpeechSlot().speechAllowed;
}

bool AreVoiceoversEnabled()
{
    CScopedLock guard(SpeechSlot().lock);
    return SpeechSlot().voiceoversEnabled;
}

std::shared_ptr<CSoundInstance> GetCurrentSpeech()
{
    CScopedLock guard(SpeechSlot().lock);
    // The returned pointer is a strong one, so the sound stays alive as long as the caller holds
    // it.
    return SpeechSlot().current.lock();
}

std::string GetLastSpeechKey()
{
    CScopedLock guard(SpeechSlot().lock);
    return SpeechSlot().lastKey;
}

void ResetCommentSpeech()
{
    SCommentSpeechSlot& slot = SpeechSlot();
    CScopedLock guard(slot.lock);
    // This only forgets the sound and does not stop it.
    slot.current.reset();
    slot.lastKey.clear();
    slot.speechAllowed = true;
    slot.voiceoversEnabled = true;
}

TOVIK_IMPLEMENT_CLASS(CSubtitle, 0) {}

} // namespace Tovik
