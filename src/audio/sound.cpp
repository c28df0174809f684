// The real sound handle: it keeps what its user set and forwards it to the audio system's controller,
// remembering the position across a pause.
#include "audio/sound.h"

#include "audio/audio_system.h"
#include "audio/sound_buffer.h"

#include <algorithm>

namespace Tovik {

// Drives one controller of the audio system and remembers volume, pitch, pan and looping itself,
// so they can be set before a file is loaded. Load obtains the controller, and each start sends it
// the remembered settings again. Pausing is done here by saving the position and stopping the
// controller, and Play resumes from there. Without a controller, starts fail and stops do nothing.
bool CAudio2Sound::Load(const std::string& name)
{
    std::shared_ptr<IAudioSystem> system = m_system.lock();
    if (!system)
        return false;
    m_controler = system->LoadSound(name.c_str(), m_streamed);
    if (!m_controler)
        return false;
    m_length = m_controler->GetLength();
    return true;
}

void CAudio2Sound::Unload()
{
    m_controler.reset();
}

void CAudio2Sound::SendSettings()
{
    // Callers have already checked that m_controler exists. The length is read after the pitch is
    // sent because the controller's answer may depend on it.
    m_controler->SetVolume(m_volume);
    m_controler->SetPitch(m_pitch);
    m_length = m_controler->GetLength();
    m_controler->SetPan(m_pan);
}

bool CAudio2Sound::PlayFrom(float seconds)
{
    if (!m_controler)
        return false;
    // An explicit position overrides a pause, so the saved one is no longer used.
    m_paused = false;
    m_controler->SetLooped(m_looped);
    m_controler->PlayFrom(seconds);
    SendSettings();
    return true;
}

bool CAudio2Sound::Play()
{
    if (!m_controler)
        return false;
    m_controler->SetLooped(m_looped);
    // The flag has to be tested before it is cleared below, or a paused sound would start over.
    if (m_paused)
        m_controler->PlayFrom(m_pausePosition);
    else
        m_controler->Play();
    SendSettings();
    m_paused = false;
    return true;
}

void CAudio2Sound::Stop()
{
    if (!m_controler)
        return;
    // Forgets the pause, so the next Play does not resume from the saved position.
    m_paused = false;
    m_controler->Stop();
}

void CAudio2Sound::Pause()
{
    // A second Pause has to leave the first saved position alone, and a sound that is not playing
    // has none worth saving.
    if (!m_controler || m_paused || !m_controler->IsPlaying())
        return;
    // Read before Stop, after which the controller may no longer report where it was.
    m_pausePosition = m_controler->GetPosition();
    m_paused = true;
    m_controler->Stop();
}

bool CAudio2Sound::IsPlaying()
{
    return m_controler && m_controler->IsPlaying();
}

bool CAudio2Sound::IsLooped()
{
    return m_controler && m_controler->IsLooped();
}

float CAudio2Sound::GetPosition()
{
    return m_controler ? m_controler->GetPosition() : 0.0f;
}

void CAudio2Sound::SetVolume(float volume)
{
    // A volume of 1.5 is kept as 1. Without a controller the value waits for the next start.
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_controler)
        m_controler->SetVolume(m_volume);
}

void CAudio2Sound::SetPitch(float pitch)
{
    // A pitch of 3 is kept as 2, and one of 0.1 as 0.5, so GetPitch can differ from what was asked
    // for.
    m_pitch = std::clamp(pitch, 0.5f, 2.0f);
    if (m_controler) {
        m_controler->SetPitch(m_pitch);
        m_length = m_controler->GetLength();
    }
}

void CAudio2Sound::SetPan(float pan)
{
    m_pan = std::clamp(pan, -1.0f, 1.0f);
    if (m_controler)
        m_controler->SetPan(m_pan);
}

void CAudio2Sound::SetLooped(bool looped)
{
    m_looped = looped;
    if (m_controler)
        m_controler->SetLooped(looped);
}

std::shared_ptr<ISoundLow> CAudio2Sound::Clone()
{
    std::shared_ptr<IAudioSystem> system = m_system.lock();
    if (!system || !m_controler)
        return nullptr;
    std::shared_ptr<ISoundControler> controler = system->DuplicateControler(m_controler);
    if (!controler)
        return nullptr;
    // The copy has its own controller but default volume, pitch, pan and looping; a caller that
    // wants the original's settings has to set them on the copy.
    auto copy = std::make_shared<CAudio2Sound>(m_system);
    copy->m_controler = std::move(controler);
    copy->m_length = m_length;
    copy->m_streamed = m_streamed;
    return copy;
}

} // namespace Tovik
