// The sound manager: sound scripts loaded once and kept as templates, copies of them played and updated
// each frame, the sound, voice-over and ambient volumes (the last one fadable), and the debug log.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CSoundInstance;
class IFileSystem;
class ISoundInstance;
class IStreamReader;
class IStreamWriter;

class ISoundManager {
public:
    virtual ~ISoundManager() = default;
    virtual std::shared_ptr<CSoundInstance> PlayInstance(const std::shared_ptr<ISoundInstance>& instance) = 0;
    virtual std::shared_ptr<CSoundInstance> PlaySound(const std::string& name) = 0;
    virtual std::shared_ptr<CSoundInstance> PlaySoundText(const std::string& text) = 0;
    virtual void StopSound(const std::string& name, bool fadeOut) = 0;
    virtual void StopAllSounds() = 0;
    virtual void SetActive(bool active) = 0;
    virtual void ReloadAllScripts() = 0;
    virtual void Update(float dt) = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual void FadeAmbientVolume(float target, float seconds) = 0;
    virtual void SetVoiceOverVolume(float volume) = 0;
    virtual bool CanLoadScript(const std::string& name) = 0;
    virtual void SetLogStream(const std::shared_ptr<IStreamWriter>& stream) = 0;
    virtual void CollectSoundFiles(const std::string& name, std::vector<std::string>& list) = 0;
};

class CSoundManager : public ISoundManager {
public:
    using Instance = std::shared_ptr<CSoundInstance>;

    std::shared_ptr<CSoundInstance> PlayInstance(const std::shared_ptr<ISoundInstance>& instance) override;
    Instance PlaySound(const std::string& name) override { return PlaySoundByName(name); }
    Instance PlaySoundText(const std::string& text) override;
    void StopSound(const std::string& name, bool fadeOut) override;
    void StopAllSounds() override;
    void SetActive(bool active) override;
    void ReloadAllScripts() override;
    void Update(float dt) override;
    void SetSoundVolume(float volume) override;
    void FadeAmbientVolume(float target, float seconds) override;
    void SetVoiceOverVolume(float volume) override;
    bool CanLoadScript(const std::string& name) override;
    void SetLogStream(const std::shared_ptr<IStreamWriter>& stream) override { m_log = stream; }
    void CollectSoundFiles(const std::string& name, std::vector<std::string>& list) override;
    virtual Instance ReloadScript(const std::string& name);
    virtual void DisableSound();
    virtual void UnloadInstanceData(const std::shared_ptr<ISoundInstance>& instance);
    virtual float GetSoundVolume() const { return m_soundVolume; }
    virtual float GetAmbientVolume() const;
    virtual float GetVoiceOverVolume() const { return m_voiceOverVolume; }
    virtual void UnloadAllData();
    virtual void LoadPlayingData();
    virtual void ExecuteConsoleCommand(const std::string& text);
    virtual int GetPlayingCount() const { return static_cast<int>(m_playing.size()); }
    virtual Instance GetOrLoadScript(const std::string& name);
    virtual Instance StartInstance(const Instance& instance, bool loadData);
    virtual Instance PlaySoundByName(const std::string& name);
    virtual Instance PlayVoiceOver(const std::string& name);
    virtual void FadeOutAllSounds();
    virtual void PauseAllSounds(bool paused);
    virtual Instance LoadSoundScript(const std::shared_ptr<IStreamReader>& stream, const std::string& name);
    virtual Instance LoadScriptFile(const std::string& name);
    virtual Instance FindScript(const std::string& name) const;
    virtual bool UnloadScript(const std::string& name);
    virtual void SetAmbientVolume(float volume);

    static std::shared_ptr<CSoundManager> GetInstance();

    // Where scripts and the debug log are found: the given file system, else the engine's.
    void SetFileSystem(std::shared_ptr<IFileSystem> files) { m_files = std::move(files); }
    std::shared_ptr<IFileSystem> Files() const;
    const std::shared_ptr<IStreamWriter>& GetLogStream() const { return m_log; }
    bool IsDisabled() const { return m_disabled; }

private:
    Instance PlayCopy(const std::string& name, bool voiceOver);

    std::map<std::string, Instance> m_scripts;
    std::vector<Instance> m_playing;
    bool m_disabled = false;
    bool m_inactive = false;
    float m_soundVolume = 0.7f;
    float m_ambientVolume = 1.0f;
    float m_ambientTarget = 1.0f;
    float m_ambientRate = 0.0f;
    float m_voiceOverVolume = 0.7f;
    unsigned m_nextSerial = 0;
    std::shared_ptr<IStreamWriter> m_log;
    std::shared_ptr<IFileSystem> m_files;
};

// Live instances of one script at most, its template included.
constexpr int kMaxLiveSoundInstances = 10;

// The engine's creation calls CreateSoundManager right after the audio device (then DisableSound when
// "NO_SOUND" is 1), IZull::GetSoundManager answers the instance, the project update calls
// UpdateSoundManager, and shutdown calls ReleaseSoundManager before the music manager goes.
void CreateSoundManager();
void ReleaseSoundManager();
void UpdateSoundManager(float dt);
// Writes one printf-style line and "\r\n" to the manager's log stream, when there is one.
void SoundLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool SoundLogEnabled();
// The file system sounds are found in: the manager's, else the engine's; empty without either.
std::shared_ptr<IFileSystem> SoundFileSystem();

} // namespace Tovik
