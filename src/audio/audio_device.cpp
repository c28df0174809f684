// The audio device: creation of the current device, the real device's start-up (the audio system over the
// host's window, then the engine file system as its file access) and its handles, and the null device.
#include "audio/audio_device.h"

#include "audio/audio_file.h"
#include "audio/audio_system.h"
#include "audio/sound.h"
#include "core/zull.h"
#include "platform/host.h"

namespace Tovik {

namespace {

std::shared_ptr<IAudioDevice> g_currentDevice;
IZull* g_engine = nullptr;

} // namespace

bool CreateAudioDevice(const std::shared_ptr<IFileSystem>& fileSystem, IZull* engine, int type)
{
    if (!fileSystem || g_currentDevice || !engine)
        return false;
    std::shared_ptr<IAudioDevice> device;
    if (type == AUDIO_DEVICE_NULL)
        device = std::make_shared<CNullDevice>();
    else
        device = std::make_shared<CAudio2Device>();
    g_engine = engine;
    if (!device->Initialize(fileSystem))
        return false;
    g_currentDevice = std::move(device);
    return g_currentDevice != nullptr;
}

void DestroyAudioDevice()
{
    // The link goes even when no device started: a failed creation left it set, and the engine it points
    // to is about to go.
    g_engine = nullptr;
    if (!g_currentDevice)
        return;
    g_currentDevice->Shutdown();
    g_currentDevice.reset();
}

std::shared_ptr<IAudioDevice> GetAudioDevice()
{
    return g_currentDevice;
}

CAudio2Device::~CAudio2Device()
{
    Shutdown();
}

bool CAudio2Device::Initialize(const std::shared_ptr<IFileSystem>& fileSystem)
{
    if (m_fileSystem || !g_engine)
        return false;
    // An engine started with no window at all (a tool such as the resource tool) plays no sound: it has no
    // device, and that is no error to report.
    IHost* host = g_engine->GetHost();
    void* window = host ? host->GetWindowHandle() : nullptr;
    if (!window)
        return false;
    auto system = std::make_shared<cDSAudioSystem>();
    system->SetSelf(system.get(), system);
    m_audioSystem = system;
    if (!m_audioSystem->Initialize(window))
        return false;
    auto files = std::make_shared<CAudio2FileSystem>(fileSystem);
    m_audioSystem->SetFileSystem(files);
    m_fileSystem = files;
    return true;
}

bool CAudio2Device::Shutdown()
{
    if (m_audioSystem)
        m_audioSystem->Deinitialize();
    m_audioSystem.reset();
    return true;
}

std::shared_ptr<ISoundLow> CAudio2Device::CreateSound()
{
    if (!m_audioSystem || !m_fileSystem)
        return nullptr;
    return std::make_shared<CAudio2Sound>(std::weak_ptr<IAudioSystem>(m_audioSystem));
}

std::shared_ptr<IMusicLow> CAudio2Device::CreateMusic()
{
    if (!m_audioSystem || !m_fileSystem)
        return nullptr;
    auto sound = std::make_shared<CAudio2Sound>(std::weak_ptr<IAudioSystem>(m_audioSystem));
    sound->SetStreamed(true);
    return sound;
}

void CAudio2Device::SetMasterVolume(float volume)
{
    if (m_audioSystem)
        m_audioSystem->SetMasterVolume(volume);
}

float CAudio2Device::GetMasterVolume()
{
    return m_audioSystem ? m_audioSystem->GetMasterVolume() : 1.0f;
}

void CAudio2Device::FadeOut(float seconds)
{
    if (m_audioSystem)
        m_audioSystem->FadeOut(seconds);
}

void CAudio2Device::FadeIn(float seconds)
{
    if (m_audioSystem)
        m_audioSystem->FadeIn(seconds);
}

std::shared_ptr<ISoundLow> CNullDevice::CreateSound()
{
    return std::make_shared<CNullSound>();
}

std::shared_ptr<IMusicLow> CNullDevice::CreateMusic()
{
    return std::make_shared<CNullSound>();
}

} // namespace Tovik
