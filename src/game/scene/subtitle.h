// CSubtitle, a label that speaks its text whenever it is made visible, and the current-speech slot of the
// spoken comments: at most one spoken text at a time, a new one cuts the old one off, the same text is
// not restarted while it still plays.
#pragma once

#include "widgets/label_variants.h"

#include <memory>
#include <string>

namespace Tovik {

class CSoundInstance;

class CSubtitle : public CLabel {
    TOVIK_CLASS(CSubtitle, CLabel)
public:
    CSubtitle();
    ~CSubtitle() override;

    // The base step, then the recording of the text key (key + ".snd") when the key is not empty; the
    // subtitle keeps no handle to the sound.
    void MakeVisible() override;
};

// Speaks the text key as a voice-over (key + ".snd") unless speech is disallowed or voice-overs are off;
// the same key still playing is left alone; a new line stops the old one only when it could be started.
void PlayCommentSpeech(const std::string& textKey);
// Ends the speech now playing: at once (true) or by its normal stop (false).
void StopCurrentSpeech(bool atOnce);
// The two switches; unless both are on afterwards, the current speech is stopped and forgotten.
void SetSpeechAllowed(bool allowed);
void SetVoiceoversEnabled(bool enabled);
bool IsSpeechAllowed();
bool AreVoiceoversEnabled();
// The speech now held (empty once it ended and went) and the last key asked to speak.
std::shared_ptr<CSoundInstance> GetCurrentSpeech();
std::string GetLastSpeechKey();
// Back to the start state (both switches on, nothing held); for the tests and the engine's shutdown.
void ResetCommentSpeech();

} // namespace Tovik
