// The audio device: the one object through which the engine reaches sound output. The real device owns
// the audio system and hands out sound and music handles; the null device hands out silent ones.
#pragma once

#include <memory>

namespace Tovik {

class IFileSystem;
class IMusicLow;
class ISoundLow;
class IZull;
class IAudioFileSystem;
class cDSAudioSystem;

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual bool Initialize(const std::shared_ptr<IFileSystem>& fileSystem) = 0;
    virtual bool Shutdown() = 0;
    virtual std::shared_ptr<ISoundLow> CreateSound() = 0;
    virtual std::shared_ptr<IMusicLow> CreateMusic() = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float GetMasterVolume() = 0;
    virtual void FadeOut(float seconds) = 0;
    virtual void FadeIn(float seconds) = 0;
    virtual bool Unsettled() { return false; }
};

class CAudio2Device : public IAudioDevice {
public:
    ~CAudio2Device() override;
    bool Initialize(const std::shared_ptr<IFileSystem>& fileSystem) override;
    bool Shutdown() override;
    std::shared_ptr<ISoundLow> CreateSound() override;
    std::shared_ptr<IMusicLow> CreateMusic() override;
    void SetMasterVolume(float volume) override;
    float GetMasterVolume() override;
    void FadeOut(float seconds) override;
    void FadeIn(float seconds) override;

    const std::shared_ptr<cDSAudioSystem>& GetAudioSystem() const { return m_audioSystem; }

private:
    std::shared_ptr<IAudioFileSystem> m_fileSystem;
    std::shared_ptr<cDSAudioSystem> m_audioSystem;
};

class CNullDevice : public IAudioDevice {
public:
    bool Initialize(const std::shared_ptr<IFileSystem>&) override { return true; }
    bool Shutdown() override { return true; }
    std::shared_ptr<ISoundLow> CreateSound() override;
    std::shared_ptr<IMusicLow> CreateMusic() override;
    void SetMasterVolume(float volume) override { m_masterVolume = volume; }
    float GetMasterVolume() override { return m_masterVolume; }
    void FadeOut(float) override {}
    void FadeIn(float) override {}

private:
    float m_masterVolume = 0.0f;
};

// Device types: 2 makes the null device, anything else the real one.
constexpr int AUDIO_DEVICE_NULL = 2;

// Creates and initialises the current device; false (and nothing made current) without a file system or
// an engine, when a device exists already, or when the device does not start.
bool CreateAudioDevice(const std::shared_ptr<IFileSystem>& fileSystem, IZull* engine, int type);
void DestroyAudioDevice();
std::shared_ptr<IAudioDevice> GetAudioDevice();

} // namespace Tovik
