// The audio system and its sound-output back end: set-up of the output with the decoder prototypes and
// the working thread, loading and duplicating sounds, the per-pass housekeeping of the buffer lists, the
// output gain with fades, and the working thread itself with its crash log.
#include "audio/audio_system.h"

#include "audio/audio_file.h"
#include "audio/caf_decoder.h"
#include "audio/decoder.h"
#include "audio/sound_buffer.h"
#include "audio/vorbis_decoder.h"
#include "platform/dsound/dsound.h"
#include "platform/log.h"
#include "platform/thread.h"
#include "platform/win32/win32_system.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace Tovik {

namespace {

// Weak, so that being published does not keep a system alive.
std::weak_ptr<cAudioSystem> g_published;
// Written by ApplyVolume and read through GetOutputFactor, which takes no lock; hence the atomic.
// Relaxed order is enough because no other data is published along with the value.
std::atomic<float> g_outputFactor{1.0f};

// The nominal period of the working thread, in seconds, by which fades step.
constexpr float kPassSeconds = 0.004f;
constexpr unsigned kThreadStack = 0x10000;

// Drops the int result so that the log writer fits the handler's signature.
void WriteAudioCrashLogFromSignal(void* context)
{
    WriteAudioCrashLog(context);
}

// Runs Update about every 4 ms until the system is gone or no longer running. The argument is a
// heap-allocated shared pointer that this thread takes over and deletes.
int WorkingThread(void* argument, CThread*)
{
    // A crash in this thread first writes its own stack dump; the process-wide handling follows.
    Win32::SetThreadCrashWriter(&WriteAudioCrashLogFromSignal);
    NameThisThread("Audio thread");
    std::weak_ptr<cAudioSystem> weak;
    {
        auto* strong = static_cast<std::shared_ptr<cAudioSystem>*>(argument);
        weak = *strong;
        delete strong; // the thread never keeps the audio system alive
    }
    for (;;) {
        {
            CScopedLock lock(GetAudioLock());
            // A strong reference is held for one pass only. It is declared after the lock and so
            // released before it: should it be the last one, the system is torn down with the
            // audio lock still held.
            std::shared_ptr<cAudioSystem> system = weak.lock();
            if (!system || !system->IsRunning())
                break;
            // On the manual clock of tests the passes are run by whoever mixes the output.
            if (!DSound::IsOutputManual())
                system->Update();
        }
        // Sleeps outside the inner scope, so that the audio lock is free for other threads between
        // passes.
        SleepMs(4);
    }
    Win32::SetThreadCrashWriter(nullptr);
    return 0;
}

} // namespace

CCriticalSection& GetAudioLock()
{
    static CCriticalSection* lock = new CCriticalSection; // the working thread may outlive static objects
    return *lock;
}

std::shared_ptr<cAudioSystem> GetPublishedAudioSystem()
{
    return g_published.lock();
}

float GetOutputFactor()
{
    return g_outputFactor.load(std::memory_order_relaxed);
}

int WriteAudioCrashLog(void*)
{
    Win32::WriteNumberedStackDump("./Out/AudioCrash%03d.txt");
    return 1;
}

// ---- Format-independent system ---------------------------------------------------------------------------

cAudioSystem::cAudioSystem() : m_thread(std::make_unique<CThread>()) {}

cAudioSystem::~cAudioSystem() = default;

// Initialize and StartWorkingThread both fail until this reference is stored. The comparison keeps
// the reference of a different object from being taken for this one.
void cAudioSystem::SetSelf(const IAudioSystem* self, std::weak_ptr<cAudioSystem> weakSelf)
{
    if (self == this)
        m_self = std::move(weakSelf);
}

void cAudioSystem::Log(int level, const char* format, ...)
{
    char message[1024];
    va_list values;
    va_start(values, format);
    // A message longer than 1023 characters is cut, not overrun. It is then passed on as an
    // argument to "%s", so a percent sign in a file name is not read as a format.
    std::vsnprintf(message, sizeof(message), format, values);
    va_end(values);
    const int engineLevel = level >= 2 ? LOG_ERROR : (level == 1 ? LOG_WARNING : LOG_PROGRESS);
    TOVIK_LOG(this, engineLevel, "cAudioSystem::Log", "%s", message);
}

void cAudioSystem::SetFileSystem(std::shared_ptr<IAudioFileSystem> fileSystem)
{
    m_fileAccess = std::move(fileSystem);
}

void cAudioSystem::AddDecoder(std::shared_ptr<IDecoder> decoder)
{
    if (decoder)
        m_decoders.push_back(std::move(decoder));
}

// Asks the prototypes in the order they were added and answers the first that accepts the file.
// The result is the shared prototype itself, not a clone.
std::shared_ptr<IDecoder> cAudioSystem::FindDecoder(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return nullptr;
    for (const auto& prototype : m_decoders) {
        if (prototype->Probe(file))
            return prototype;
    }
    Log(1, "Can't find decoder for file '%s'", file->GetName().c_str());
    return nullptr;
}

// The flag keeps a buffer from being listed twice. Update clears it when it drops the buffer,
// after which the buffer can be added again.
void cAudioSystem::AddToActive(const std::shared_ptr<cSoundBuffer>& buffer)
{
    if (!buffer || buffer->HasFlag(cSoundBuffer::FLAG_ACTIVE))
        return;
    m_active.push_back(buffer);
    buffer->SetFlag(cSoundBuffer::FLAG_ACTIVE, true);
}

void cAudioSystem::Update()
{
    for (std::size_t i = 0; i < m_active.size();) {
        std::shared_ptr<cSoundBuffer> buffer = m_active[i].lock();
        if (!buffer) {
            // Erasing moves the next entry into position i, so the index stays where it is.
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (buffer->IsPlaying()) {
            if (buffer->IsStreamed())
                buffer->Refill();
            ++i;
            continue;
        }
        // A buffer that no longer plays is stopped and leaves the active list, but stays in
        // m_owned until nothing else refers to it.
        buffer->Stop();
        m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
        buffer->SetFlag(cSoundBuffer::FLAG_ACTIVE, false);
    }
    for (std::size_t j = 0; j < m_owned.size();) {
        // A count of one means that only this list still holds the buffer; the weak entries in
        // m_active do not count.
        if (m_owned[j].use_count() == 1) {
            m_owned[j]->Release();
            m_owned.erase(m_owned.begin() + static_cast<std::ptrdiff_t>(j));
            continue;
        }
        ++j;
    }
    // FadeOut(2) sets a speed of 0.5, so a pass moves the gain by 0.5 x 0.004 = 0.002 and a full
    // fade takes 500 passes, nominally two seconds. The min and max stop exactly on the target,
    // which ends the stepping.
    if (m_fadeGain != m_fadeTarget && m_fadeSpeed != 0.0f) {
        const float step = m_fadeSpeed * kPassSeconds;
        if (m_fadeGain < m_fadeTarget)
            m_fadeGain = std::min(m_fadeTarget, m_fadeGain + step);
        else
            m_fadeGain = std::max(m_fadeTarget, m_fadeGain - step);
    }
    // Runs on every pass, not just during a fade, and is what carries the stepped gain to the
    // buffers. The lock is already held here and is entered a second time.
    SetMasterVolume(m_masterVolume);
}

// The volume and fade calls come from the main thread and the working thread's pass alike (which walks the
// buffers); the audio lock, which the pass holds, orders them.
void cAudioSystem::SetMasterVolume(float volume)
{
    CScopedLock lock(GetAudioLock());
    m_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(m_masterVolume * m_fadeGain);
}

void cAudioSystem::FadeOut(float seconds)
{
    CScopedLock lock(GetAudioLock());
    // A zero or negative time takes effect at once and never reaches the division below. Gain and
    // target are then equal, so Update has nothing to step.
    if (seconds <= 0.0f) {
        m_fadeGain = m_fadeTarget = 0.0f;
        m_fadeSpeed = 1.0f;
        SetMasterVolume(m_masterVolume);
        return;
    }
    // The speed is meant for the full range from 1 to 0 and the fade starts at the present gain:
    // from 0.5, FadeOut(2) is done after one second.
    m_fadeSpeed = 1.0f / seconds;
    m_fadeTarget = 0.0f;
}

void cAudioSystem::FadeIn(float seconds)
{
    CScopedLock lock(GetAudioLock());
    if (seconds <= 0.0f) {
        m_fadeGain = m_fadeTarget = 1.0f;
        m_fadeSpeed = 1.0f;
        SetMasterVolume(m_masterVolume);
        return;
    }
    // The gain is not reset, so a fade in that interrupts a fade out turns round at the level
    // reached.
    m_fadeSpeed = 1.0f / seconds;
    m_fadeTarget = 1.0f;
}

bool cAudioSystem::StartWorkingThread()
{
    std::shared_ptr<cAudioSystem> self = m_self.lock();
    if (!self)
        return false;
    // The heap copy keeps the system alive until the thread has made its own weak reference. The
    // thread deletes it; if the thread does not start, it is deleted here.
    auto* argument = new std::shared_ptr<cAudioSystem>(std::move(self));
    if (!m_thread->Start(&WorkingThread, kThreadStack, argument)) {
        delete argument;
        return false;
    }
    return true;
}

// Releases the owned buffers even when controlers still refer to them, unlike Update, which waits
// until the list is the last holder.
void cAudioSystem::ClearLists()
{
    for (const auto& decoder : m_decoders)
        decoder->Close();
    m_decoders.clear();
    m_active.clear();
    for (const auto& buffer : m_owned)
        buffer->Release();
    m_owned.clear();
}

// ---- Sound-output back end -------------------------------------------------------------------------------

// Each system holds its own module handle, so that the end of one system never takes the library from
// another that is still running.
cDSAudioSystem::cDSAudioSystem() : m_module(DSound::OpenModule("dsound.dll")) {}

cDSAudioSystem::~cDSAudioSystem()
{
    // The sound object comes from the module, so it has to be released before the module is
    // closed.
    Deinitialize();
    if (m_module)
        DSound::CloseModule(m_module);
    m_module = nullptr;
}

// The audio lock is held throughout, so the new thread's first pass waits until set-up has
// finished or been undone. Fails when another system is published or when SetSelf has not been
// called.
bool cDSAudioSystem::Initialize(void* window)
{
    CScopedLock lock(GetAudioLock());
    const std::shared_ptr<cAudioSystem> published = g_published.lock();
    if ((published && published.get() != this) || !m_self.lock())
        return false;
    auto create =
        reinterpret_cast<DSound::CreateFunction>(DSound::FindFunction(m_module, "DirectSoundCreate"));
    if (!create) {
        Log(2, "Can't load direct sound dll");
        return false;
    }
    if (!DSound::IsLiveWindow(window)) {
        Log(2, "Invalid handle passed to 'Initialize' function");
        return false;
    }
    Log(0, "Initialize of Direct Sound audio system ...");
    // A repeated call on a running system succeeds without adding the decoders or starting the
    // thread a second time.
    if (m_directSound)
        return true;
    if (DSound::Failed(create(nullptr, &m_directSound, nullptr)) || !m_directSound) {
        m_directSound = nullptr;
        Log(2, "Can't create Direct Sound object");
        return false;
    }
    Log(0, "Direct Sound object created ... OK");
    if (DSound::Failed(m_directSound->SetCooperativeLevel(window, DSound::DSSCL_PRIORITY))) {
        Log(2, "Can't set cooperative level");
        m_directSound->Release();
        m_directSound = nullptr;
        return false;
    }
    Log(0, "Cooperative level set ... OK");
    // Replaces whatever file access was set before, so a caller that wants another one sets it
    // after Initialize.
    SetFileSystem(std::make_shared<cAudioFileSystem>());
    AddDecoder(std::make_shared<cWaveDecoder>());
    AddDecoder(std::make_shared<cVorbisDecoder>());
    AddDecoder(std::make_shared<cCaffDecoder>());
    if (!StartWorkingThread()) {
        Log(2, "Can't create working thread");
        // Undoes the steps above: the lists are cleared and the sound object is released.
        Deinitialize();
        return false;
    }
    Log(0, "Working thread created ... OK");
    g_published = m_self;
    return true;
}

bool cDSAudioSystem::Deinitialize()
{
    CScopedLock lock(GetAudioLock());
    // The buffers are released before the sound object. Clearing m_directSound afterwards makes
    // IsRunning false, which ends the working thread at its next pass.
    ClearLists();
    if (m_directSound)
        m_directSound->Release();
    m_directSound = nullptr;
    // In the destructor the weak reference has already expired and can no longer yield this
    // object, hence the second test. A different system that is still alive stays published.
    if (g_published.lock().get() == this || g_published.expired())
        g_published.reset();
    Log(0, "Deinitialize of Direct Sound audio system ... OK");
    return true;
}

std::shared_ptr<ISoundControler> cDSAudioSystem::LoadSound(const char* name, bool streamed)
{
    if (!name || !m_fileAccess || !m_directSound)
        return nullptr;
    CScopedLock lock(GetAudioLock());
    auto buffer = std::make_shared<cDSSoundBuffer>();
    if (!buffer->Load(name, streamed)) {
        Log(1, "Can't load audio file '%s'", name);
        return nullptr;
    }
    m_owned.push_back(buffer);
    return std::make_shared<cSoundControler>(buffer);
}

std::shared_ptr<ISoundControler>
cDSAudioSystem::DuplicateControler(const std::shared_ptr<ISoundControler>& controler)
{
    CScopedLock lock(GetAudioLock());
    // A null controler and one of another class both end up as null here.
    auto* source = dynamic_cast<cSoundControler*>(controler.get());
    if (!source || !source->GetBuffer())
        return nullptr;
    auto copy = source->GetBuffer()->Duplicate(*this);
    if (!copy)
        return nullptr;
    m_owned.push_back(copy);
    return std::make_shared<cSoundControler>(copy);
}

void cDSAudioSystem::ApplyVolume(float factor)
{
    // The factor is stored first, then each buffer is given its own volume again so that the new
    // factor reaches it.
    g_outputFactor.store(factor, std::memory_order_relaxed);
    for (const auto& buffer : m_owned)
        buffer->SetVolume(buffer->GetVolume());
}

} // namespace Tovik
