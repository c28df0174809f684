// Samples and sample files: a sample plays its first file and passes everything else to all its files; a
// sample file loads its sound into its handle, hands it the combined level, pitch and pan, and runs fades.
#include "audio/sample.h"

#include "audio/audio_device.h"
#include "audio/sound.h"
#include "audio/sound_manager.h"
#include "core/xml.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {

// Plays sound files through device handles and turns nested volume, pitch and pan settings into
// the values those handles get. A sample pushes its combined settings down to its files, and each
// file combines them with its own, clamps them and sends them on. Play starts a file, after which
// Update must be called regularly: it runs the fades, starts the closing fade-out and stops a
// handle that has faded to silence. CSample plays and stops its first file, while settings,
// updates and forced ends go to all of them.
SoundHandleSource g_handleSource;

float FiniteTime(float seconds, float fallback)
{
    return std::isfinite(seconds) ? seconds : fallback;
}

} // namespace

// A set source wins over the engine's audio device for handles created from then on; existing
// files keep the handle they have.
void SetSoundHandleSource(SoundHandleSource source)
{
    g_handleSource = std::move(source);
}

// ---- sample files ----

CSampleFile::CSampleFile()
{
    CreateHandle();
}

CSampleFile::~CSampleFile()
{
    if (m_handle)
        m_handle->Unload();
}

// Can leave the handle null, for example before the engine exists. The setters still store their
// values then, and SetFileName and LoadData try again.
bool CSampleFile::CreateHandle()
{
    if (g_handleSource) {
        m_handle = g_handleSource();
    } else if (GetEngine()) {
        if (auto device = GetAudioDevice())
            m_handle = device->CreateSound();
    }
    return m_handle != nullptr;
}

void CSampleFile::SetFileName(const std::string& name)
{
    m_fileName = name;
    // Prefers a .caf file of the same name: in "step.wav" the dot is at 4, the four characters
    // from there are replaced, and "step.caf" is used if the sound file system has it. Otherwise
    // the given name stays.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        std::string candidate = name;
        candidate.replace(dot, std::min<std::size_t>(4, name.size() - dot), ".caf");
        auto files = SoundFileSystem();
        if (candidate != name && files && files->FileExists(candidate))
            m_fileName = candidate;
    }
    if (!m_handle)
        CreateHandle();
}

void CSampleFile::LoadData()
{
    if (!m_handle)
        CreateHandle();
    if (m_handle && !m_handle->Load(m_fileName)) {
        SoundNodeLog('E', m_serial, m_depth, "Can't load sample file '%s'", m_fileName.c_str());
        TOVIK_LOG(this, LOG_ERROR, "CSampleFile::LoadData", "Can't load sample file '%s'",
                  m_fileName.c_str());
    }
    // The handle may have been created just now, after the setters ran, so the stored values are
    // sent again. This happens after a failed load too, which is logged and not reported to the
    // caller.
    SetVolume(m_volume);
    SetPan(m_pan);
    SetPitch(m_pitch);
    SetLooped(m_looped);
    m_fading = false;
    if (m_handle)
        m_length = m_handle->GetLength();
}

void CSampleFile::UnloadData()
{
    if (!m_handle)
        return;
    m_paused = m_fading = m_playing = false;
    m_handle->Unload();
}

void CSampleFile::Stop()
{
    if (m_handle)
        m_handle->Stop();
    m_paused = m_fading = m_playing = false;
}

void CSampleFile::SetPaused(bool paused)
{
    // A repeated request for the same state returns here, so the handle does not get a second Play
    // or Pause.
    if (!IsPlaying() || paused == m_paused)
        return;
    m_paused = paused;
    if (m_handle) {
        if (paused)
            m_handle->Pause();
        else
            m_handle->Play();
    }
}

void CSampleFile::SetVolume(float volume)
{
    m_volume = ClampSoundValue(volume, 0.0f, 1.0f);
    if (m_handle)
        m_handle->SetVolume(FullLevel() * m_categoryVolume);
}

void CSampleFile::SetParentVolume(float volume)
{
    m_parentVolume = ClampSoundValue(volume, 0.0f, 1.0f);
    SetVolume(m_volume);
}

void CSampleFile::SetPitch(float pitch)
{
    m_pitch = ClampSoundValue(pitch, 0.5f, 2.0f);
    // The product is clamped and the stored parts are kept: 2.0 times a parent's 1.5 is sent as
    // 2.0, and if the parent drops to 0.5 the file gets 1.0.
    if (m_handle)
        m_handle->SetPitch(ClampSoundValue(m_pitch * m_parentPitch, 0.5f, 2.0f));
}

void CSampleFile::SetParentPitch(float pitch)
{
    m_parentPitch = ClampSoundValue(pitch, 0.5f, 2.0f);
    SetPitch(m_pitch);
}

void CSampleFile::SetPan(float pan)
{
    m_pan = ClampSoundValue(pan, -1.0f, 1.0f);
    if (m_handle)
        m_handle->SetPan(CombinePan(m_parentPan, m_pan));
}

void CSampleFile::SetParentPan(float pan)
{
    m_parentPan = ClampSoundValue(pan, -1.0f, 1.0f);
    SetPan(m_pan);
}

void CSampleFile::SetLooped(bool looped)
{
    m_looped = looped;
    if (m_handle)
        m_handle->SetLooped(looped);
}

void CSampleFile::SetCategoryVolume(float volume)
{
    m_categoryVolume = ClampSoundValue(volume, 0.0f, 1.0f);
    // During a fade the value is just stored, because Update multiplies it in on its next step;
    // sending the full level here would make the fade jump. A file that is not playing gets it in
    // Play.
    if (m_handle && IsPlaying() && !m_fading)
        m_handle->SetVolume(FullLevel() * m_categoryVolume);
}

void CSampleFile::SetFadeInTime(float seconds)
{
    // A time in the file's own script element wins over the one its sample passes down. The
    // attribute's presence decides, not its value: FadeInTime="0" keeps out a sample's 1.5
    // seconds.
    if (!m_fadeInGiven)
        m_fadeInTime = FiniteTime(seconds, 0.0f);
}

void CSampleFile::SetFadeOutTime(float seconds)
{
    if (!m_fadeOutGiven)
        m_fadeOutTime = FiniteTime(seconds, 0.0f);
}

void CSampleFile::SetForcedEndTime(float seconds)
{
    if (!m_forcedEndGiven)
        m_forcedEndTime = FiniteTime(seconds, 2.0f);
}

void CSampleFile::CollectHandles(SoundHandleList& list)
{
    if (m_fileName.empty())
        return;
    if (!m_handle)
        LoadData();
    list.push_back(m_handle);
}

void CSampleFile::CollectFileNames(SoundFileNameList& list)
{
    if (!m_fileName.empty())
        list.push_back(m_fileName);
}

void CSampleFile::StartFade(float from, float to, float seconds)
{
    m_fading = true;
    m_fadeStart = from;
    m_fadeEnd = to;
    m_fadeDuration = m_fadeTimeLeft = seconds;
}

float CSampleFile::FadeLevel() const
{
    // A fade of no length stands at its end; this keeps a zero duration from dividing by zero.
    if (!(m_fadeDuration > 0.0f))
        return m_fadeEnd;
    // In a 2 second fade from 0 to 0.8 with 0.5 left, t is 1.5 / 2 = 0.75 and the level 0.6. The
    // min keeps a time left below zero from overshooting the end level.
    const float t = (m_fadeDuration - m_fadeTimeLeft) / m_fadeDuration;
    return m_fadeStart + (m_fadeEnd - m_fadeStart) * std::min(t, 1.0f);
}

void CSampleFile::Play()
{
    if (IsPlaying())
        return;
    if (!m_handle) {
        SoundNodeLog('I', m_serial, m_depth, "Can't play '%s' - there is no sample loaded",
                     m_fileName.c_str());
        return;
    }
    float start = FullLevel();
    if (m_fadeInTime != 0.0f) {
        StartFade(0.0f, FullLevel(), m_fadeInTime);
        start = 0.0f;
    }
    SoundNodeLog('I', m_serial, m_depth, "CSampleFile::Play sample='%s' , vol=%f , pitch=%f , pan=%f",
                 m_fileName.c_str(), static_cast<double>(m_volume), static_cast<double>(m_pitch),
                 static_cast<double>(m_pan));
    // The volume is set before the handle plays, so a fade-in begins silent and not with a burst
    // at full level.
    m_handle->SetVolume(m_categoryVolume * start);
    SetPan(m_pan);
    SetPitch(m_pitch);
    SetLooped(m_looped);
    m_handle->Play();
    m_playing = true;
    m_paused = false;
}

void CSampleFile::Update(float dt)
{
    if (!IsPlaying() || !m_handle)
        return;
    // Starts the closing fade-out: with a length of 10 and a fade of 3 it begins once the position
    // passes 7. A looped file has no end to fade towards, and a running fade is not replaced.
    if (!m_looped && !m_fading && m_fadeOutTime > 0.0f &&
        m_handle->GetLength() - m_fadeOutTime < m_handle->GetPosition())
        StartFade(FullLevel(), 0.0f, m_fadeOutTime);
    // A running fade counts as playing even if the handle has finished, so it is carried through
    // to its end.
    m_playing = m_fading || m_handle->IsPlaying();
    if (!m_fading)
        return;
    m_fadeTimeLeft -= FiniteTime(dt, 0.0f);
    float level = FadeLevel();
    const bool ended = !(m_fadeDuration > 0.0f) || m_fadeTimeLeft <= 0.0f;
    if (ended) {
        level = m_fadeEnd;
        m_fading = false;
    }
    m_handle->SetVolume(m_categoryVolume * level);
    // Without this a faded-out file would run on unheard. A fade-in that ends above 0 plays on.
    if (ended && level == 0.0f)
        m_handle->Stop();
}

// Fades the file out over m_forcedEndTime so that it does not break off; a paused file, or one
// whose handle is no longer playing, is stopped at once.
void CSampleFile::ForceEnd()
{
    if (IsPlaying() && !m_paused && (!m_handle || m_handle->IsPlaying())) {
        SoundNodeLog('I', m_serial, m_depth, "CSampleFile::ForceEnd()");
        SetLooped(false);
        float level = FullLevel();
        if (m_fading) {
            // A fade already heading to silence is left alone if it ends no later: with a forced
            // end of 2, one with 1.5 seconds left goes on and one with 3 left is replaced. The new
            // fade starts from FadeLevel, the level reached so far, so the volume does not jump.
            if (m_forcedEndTime < m_fadeTimeLeft || m_fadeEnd > 0.0f)
                level = FadeLevel();
            else
                return;
        }
        StartFade(level, 0.0f, m_forcedEndTime);
        return;
    }
    m_paused = m_playing = m_looped = false;
    if (m_handle)
        m_handle->Stop();
}

bool CSampleFile::LoadXml(const std::shared_ptr<IXMLNode>& element)
{
    if (!element)
        return false;
    m_pan = ClampSoundValue(ReadScriptFloat(*element, "Pan", 0.0f), -1.0f, 1.0f);
    m_pitch = ClampSoundValue(ReadScriptFloat(*element, "Pitch", 1.0f), 0.5f, 2.0f);
    m_volume = ClampSoundValue(ReadScriptFloat(*element, "Volume", 1.0f), 0.0f, 1.0f);
    const std::string fileName = element->GetAttribute("FileName");
    m_looped = ReadScriptBool(*element, "Looped", false);
    m_fadeInGiven = element->HasAttribute("FadeInTime");
    m_fadeInTime = FiniteTime(ReadScriptFloat(*element, "FadeInTime", 0.0f), 0.0f);
    m_fadeOutGiven = element->HasAttribute("FadeOutTime");
    m_fadeOutTime = FiniteTime(ReadScriptFloat(*element, "FadeOutTime", 0.0f), 0.0f);
    m_forcedEndGiven = element->HasAttribute("ForcedEndTime");
    m_forcedEndTime = FiniteTime(ReadScriptFloat(*element, "ForcedEndTime", 2.0f), 2.0f);
    SetFileName(fileName);
    SetVolume(m_volume);
    SetPan(m_pan);
    SetPitch(m_pitch);
    SetLooped(m_looped);
    return true;
}

bool CSampleFile::SaveXml(const std::shared_ptr<IXMLNode>& element)
{
    if (!element)
        return false;
    WriteScriptFloat(*element, "Pan", m_pan);
    WriteScriptFloat(*element, "Pitch", m_pitch);
    WriteScriptFloat(*element, "Volume", m_volume);
    element->SetAttribute("FileName", m_fileName);
    element->SetAttribute("Looped", m_looped ? "1" : "0");
    return true;
}

std::shared_ptr<CSampleFile> CSampleFile::Copy(bool shareHandles) const
{
    // Playing, paused and fade states are not copied. With shareHandles a clone replaces the
    // handle the constructor made; otherwise the copy needs its own LoadData.
    auto copy = std::make_shared<CSampleFile>();
    copy->m_length = m_length;
    copy->m_pitch = m_pitch;
    copy->m_pan = m_pan;
    copy->m_volume = m_volume;
    copy->m_parentPitch = m_parentPitch;
    copy->m_parentPan = m_parentPan;
    copy->m_parentVolume = m_parentVolume;
    copy->m_categoryVolume = m_categoryVolume;
    copy->m_looped = m_looped;
    copy->m_fadeInTime = m_fadeInTime;
    copy->m_fadeOutTime = m_fadeOutTime;
    copy->m_forcedEndTime = m_forcedEndTime;
    copy->m_fadeInGiven = m_fadeInGiven;
    copy->m_fadeOutGiven = m_fadeOutGiven;
    copy->m_forcedEndGiven = m_forcedEndGiven;
    copy->m_depth = m_depth;
    copy->m_serial = m_serial;
    copy->m_fadeStart = copy->m_fadeEnd = 0.0f;
    copy->SetFileName(m_fileName);
    if (shareHandles && m_handle)
        copy->m_handle = m_handle->Clone();
    return copy;
}

// ---- samples ----

void CSample::Play()
{
    if (!m_files.empty())
        m_files.front()->Play();
}

void CSample::Stop()
{
    if (!m_files.empty())
        m_files.front()->Stop();
}

void CSample::ForceEnd()
{
    for (auto& file : m_files)
        file->ForceEnd();
}

bool CSample::IsPlaying()
{
    return std::any_of(m_files.begin(), m_files.end(), [](const auto& file) { return file->IsPlaying(); });
}

void CSample::SetVolume(float volume)
{
    // The range goes up to 100 so that a sample can lift a low parent volume: 4 times 0.2 gives
    // 0.8. SetParentVolume caps the product, so 4 times 0.5 arrives as 1.
    m_volume = ClampSoundValue(volume, 0.0f, 100.0f);
    for (auto& file : m_files)
        file->SetParentVolume(m_volume * m_parentVolume);
}

void CSample::SetPitch(float pitch)
{
    // No range is applied here because the file clamps the product: 3 times a parent's 0.5 passes
    // as 1.5, where clamping 3 to 2 first would give 1.
    m_pitch = std::isfinite(pitch) ? pitch : 1.0f;
    for (auto& file : m_files)
        file->SetParentPitch(m_parentPitch * m_pitch);
}

void CSample::SetPan(float pan)
{
    m_pan = ClampSoundValue(pan, -1.0f, 1.0f);
    for (auto& file : m_files)
        file->SetParentPan(CombinePan(m_parentPan, m_pan));
}

void CSample::Update(float dt)
{
    for (auto& file : m_files)
        file->Update(dt);
}

void CSample::LoadData()
{
    for (auto& file : m_files)
        file->LoadData();
}

void CSample::UnloadData()
{
    for (auto& file : m_files)
        file->UnloadData();
}

void CSample::SetPaused(bool paused)
{
    for (auto& file : m_files)
        file->SetPaused(paused);
}

void CSample::SetCategoryVolume(float volume)
{
    for (auto& file : m_files)
        file->SetCategoryVolume(volume);
}

void CSample::CollectHandles(SoundHandleList& list)
{
    for (auto& file : m_files)
        file->CollectHandles(list);
}

void CSample::CollectPlayingHandles(SoundHandleList& list)
{
    // Unlike CollectHandles, this loads nothing and leaves out files without a handle.
    for (auto& file : m_files)
        if (file->IsPlaying() && file->GetHandle())
            list.push_back(file->GetHandle());
}

void CSample::CollectFileNames(SoundFileNameList& list)
{
    for (auto& file : m_files)
        file->CollectFileNames(list);
}

void CSample::StopLooping()
{
    // A file that no longer loops also becomes open to the closing fade-out in
    // CSampleFile::Update.
    for (auto& file : m_files)
        file->SetLooped(false);
}

void CSample::PassFadeInTime()
{
    for (auto& file : m_files)
        file->SetFadeInTime(m_fadeInTime);
}

void CSample::PassFadeOutTime()
{
    for (auto& file : m_files)
        file->SetFadeOutTime(m_fadeOutTime);
}

void CSample::PassForcedEndTime()
{
    for (auto& file : m_files)
        file->SetForcedEndTime(m_forcedEndTime);
}

void CSample::SetSerial(std::int16_t serial)
{
    m_serial = serial;
    for (auto& file : m_files)
        file->SetSerial(serial);
}

std::shared_ptr<ISoundInstance> CSample::Clone(bool shareHandles)
{
    auto copy = std::make_shared<CSample>();
    copy->CopyCommon(*this);
    copy->m_files.reserve(m_files.size());
    for (const auto& file : m_files)
        copy->m_files.push_back(file->Copy(shareHandles));
    return copy;
}

bool CSample::LoadXml(const std::shared_ptr<IXMLNode>& element)
{
    if (!element)
        return false;
    ReadNodeAttributes(*element);
    m_files.clear();
    const unsigned count = element->GetChildCount();
    for (unsigned i = 0; i < count; ++i) {
        // A refused node ends the load with false, and the files read before it stay in m_files.
        if (!CountSoundScriptNode(m_depth + 1))
            return false;
        auto file = std::make_shared<CSampleFile>();
        file->LoadXml(element->GetChild(i));
        file->SetDepth(static_cast<std::int16_t>(m_depth + 1));
        file->SetSerial(m_serial);
        m_files.push_back(file);
    }
    return true;
}

bool CSample::SaveXml(const std::shared_ptr<IXMLNode>& element)
{
    if (!element)
        return false;
    WriteNodeAttributes(*element);
    // Files are written in list order, so the one Play uses comes first again after a reload.
    for (auto& file : m_files) {
        auto child = element->AddChild();
        child->SetName("CSampleFile");
        file->SaveXml(child);
    }
    return true;
}

} // namespace Tovik
