// The audio system: the sound output object, the decoder prototypes, the file access, every loaded sound
// buffer and the buffers playing, the housekeeping pass of the working thread, and the output gain with
// its fades; the process-wide audio lock and the published audio system.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CCriticalSection;
class CThread;
class IAudioFile;
class IAudioFileSystem;
class IDecoder;
class ISoundControler;
class cSoundBuffer;

namespace DSound {
class IDevice;
}

class IAudioSystem {
public:
    virtual ~IAudioSystem() = default;
    virtual bool Initialize(void* window) = 0;
    virtual bool Deinitialize() = 0;
    virtual std::shared_ptr<ISoundControler> LoadSound(const char* name, bool streamed) = 0;
    virtual std::shared_ptr<ISoundControler>
    DuplicateControler(const std::shared_ptr<ISoundControler>& controler) = 0;
    virtual void SetFileSystem(std::shared_ptr<IAudioFileSystem> fileSystem) = 0;
    virtual void AddDecoder(std::shared_ptr<IDecoder> decoder) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float GetMasterVolume() = 0;
    virtual void FadeOut(float seconds) = 0;
    virtual void FadeIn(float seconds) = 0;
};

class cAudioSystem : public IAudioSystem {
public:
    cAudioSystem();
    ~cAudioSystem() override;

    void SetFileSystem(std::shared_ptr<IAudioFileSystem> fileSystem) override;
    void AddDecoder(std::shared_ptr<IDecoder> decoder) override;
    void SetMasterVolume(float volume) override;
    float GetMasterVolume() override { return m_masterVolume; }
    void FadeOut(float seconds) override;
    void FadeIn(float seconds) override;

    // Stores the weak self-reference when self is this object.
    void SetSelf(const IAudioSystem* self, std::weak_ptr<cAudioSystem> weakSelf);
    // Levels 0 progress, 1 one file failed, 2 set-up failed; the messages go to the engine log.
    void Log(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // One pass of the working thread; the caller holds the audio lock.
    void Update();
    virtual bool IsRunning() = 0;
    virtual void ApplyVolume(float factor) = 0;

    // For the sound buffers.
    std::shared_ptr<IDecoder> FindDecoder(const std::shared_ptr<IAudioFile>& file);
    void AddToActive(const std::shared_ptr<cSoundBuffer>& buffer);
    const std::shared_ptr<IAudioFileSystem>& GetFileAccess() const { return m_fileAccess; }

    // For tests: the buffer lists' sizes and the fade gain.
    std::size_t GetOwnedCount() const { return m_owned.size(); }
    std::size_t GetActiveCount() const { return m_active.size(); }
    float GetFadeGain() const { return m_fadeGain; }

protected:
    bool StartWorkingThread();
    void ClearLists();

    std::shared_ptr<IAudioFileSystem> m_fileAccess;
    std::weak_ptr<cAudioSystem> m_self;
    std::vector<std::weak_ptr<cSoundBuffer>> m_active;
    std::vector<std::shared_ptr<cSoundBuffer>> m_owned;
    std::vector<std::shared_ptr<IDecoder>> m_decoders;
    float m_fadeGain = 1.0f;
    float m_fadeTarget = 1.0f;
    float m_fadeSpeed = 1.0f;
    float m_masterVolume = 1.0f;
    std::unique_ptr<CThread> m_thread;
};

class cDSAudioSystem : public cAudioSystem {
public:
    cDSAudioSystem();
    ~cDSAudioSystem() override;

    bool Initialize(void* window) override;
    bool Deinitialize() override;
    std::shared_ptr<ISoundControler> LoadSound(const char* name, bool streamed) override;
    std::shared_ptr<ISoundControler>
    DuplicateControler(const std::shared_ptr<ISoundControler>& controler) override;
    bool IsRunning() override { return m_directSound != nullptr; }
    void ApplyVolume(float factor) override;

    DSound::IDevice* GetDirectSound() const { return m_directSound; }

private:
    void* m_module = nullptr;
    DSound::IDevice* m_directSound = nullptr;
};

// The process-wide audio lock, entered recursively by its holder.
CCriticalSection& GetAudioLock();
// The running audio system, published by a successful Initialize and cleared by Deinitialize.
std::shared_ptr<cAudioSystem> GetPublishedAudioSystem();
// Master volume x fade gain, applied to every buffer's volume.
float GetOutputFactor();

// Runs the working thread's exception guard's log step: the stack dump goes to the first free
// "./Out/AudioCrash%03d.txt". Answers 1.
int WriteAudioCrashLog(void* exceptionContext);

} // namespace Tovik
