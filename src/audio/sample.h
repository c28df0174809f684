// The leaves of a sound script tree: a sample owns sound files, and a sample file owns the one sound handle
// through which a script reaches the output, with its fade-in, end fade-out and forced-end fade.
#pragma once

#include "audio/sound_instance.h"

#include <functional>

namespace Tovik {

// Keeps one sound file's own volume, pitch and pan in separate fields from the values set for its
// parent, so both sides can change independently, and multiplies the two volumes into the full
// level. The playing, pausing and fading state sits beside the single m_handle it concerns.
// CSample offers much the same operations to the rest of the script tree as container content and
// holds its files in a vector. Handles come from the source declared at the end, so a custom
// source has to be set before the files create theirs.
class CSampleFile {
public:
    CSampleFile();
    // A member-wise copy would point at the same m_handle, and two files would then drive one
    // sound. Duplicates are made through Copy, where the caller states whether loaded data is
    // shared.
    CSampleFile(const CSampleFile&) = delete;
    CSampleFile& operator=(const CSampleFile&) = delete;
    virtual ~CSampleFile();

    virtual void Play();
    virtual void Stop();
    // A paused file still counts as playing, so a caller waiting for the end of the sound does not
    // mistake a pause for it.
    virtual bool IsPlaying() const { return m_paused || m_playing; }
    virtual void LoadData();
    virtual void UnloadData();
    virtual bool IsValid() const { return true; }
    virtual void SetVolume(float volume);
    virtual void SetPitch(float pitch);
    virtual void SetPan(float pan);
    virtual void SetLooped(bool looped);
    virtual void SetParentVolume(float volume);
    virtual void SetParentPitch(float pitch);
    virtual void SetParentPan(float pan);
    virtual void SetFadeInTime(float seconds);
    virtual void SetFadeOutTime(float seconds);
    virtual void SetForcedEndTime(float seconds);
    virtual void SetCategoryVolume(float volume);
    virtual bool LoadXml(const std::shared_ptr<IXMLNode>& element);
    virtual bool SaveXml(const std::shared_ptr<IXMLNode>& element);
    virtual void Update(float dt);
    virtual void SetPaused(bool paused);
    virtual void ForceEnd();
    virtual float GetLength() const { return m_length; }
    virtual void SetFileName(const std::string& name);
    virtual void CollectHandles(SoundHandleList& list);
    virtual void CollectFileNames(SoundFileNameList& list);
    virtual bool CreateHandle();

    // A copy by the rules of a script copy; with shareHandles its handle shares this file's loaded data.
    std::shared_ptr<CSampleFile> Copy(bool shareHandles) const;

    const std::string& GetFileName() const { return m_fileName; }
    const std::shared_ptr<ISoundLow>& GetHandle() const { return m_handle; }
    bool IsFading() const { return m_fading; }
    bool IsLooped() const { return m_looped; }
    float GetFadeInTime() const { return m_fadeInTime; }
    float GetFadeOutTime() const { return m_fadeOutTime; }
    float GetForcedEndTime() const { return m_forcedEndTime; }
    float GetParentVolume() const { return m_parentVolume; }
    float GetParentPan() const { return m_parentPan; }
    float GetParentPitch() const { return m_parentPitch; }
    float GetCategoryVolume() const { return m_categoryVolume; }
    void SetDepth(std::int16_t depth) { m_depth = depth; }
    void SetSerial(std::int16_t serial) { m_serial = serial; }

private:
    // A parent volume of 0.5 and an own volume of 0.8 give 0.4. The category volume is not
    // included, so code that needs it has to apply it separately.
    float FullLevel() const { return m_parentVolume * m_volume; }
    float FadeLevel() const;
    void StartFade(float from, float to, float seconds);

    std::string m_fileName;
    float m_length = 0.0f;
    float m_pitch = 1.0f;
    float m_pan = 0.0f;
    float m_volume = 1.0f;
    float m_parentPitch = 1.0f;
    float m_parentPan = 0.0f;
    float m_parentVolume = 1.0f;
    float m_categoryVolume = 1.0f;
    // Ownership is shared: whoever copies the pointer from GetHandle keeps the handle alive even
    // after this file is gone.
    std::shared_ptr<ISoundLow> m_handle;
    bool m_looped = false;
    bool m_fading = false;
    bool m_playing = false;
    // The defaults describe a rise from 0 to 1, but they mean nothing by themselves: m_fading
    // tells whether a fade is under way.
    float m_fadeStart = 0.0f;
    float m_fadeEnd = 1.0f;
    float m_fadeTimeLeft = 0.0f;
    float m_fadeDuration = 0.0f;
    float m_fadeInTime = 0.0f;
    float m_fadeOutTime = 0.0f;
    // The default is two seconds, while the fade-in and fade-out times default to zero.
    float m_forcedEndTime = 2.0f;
    // These flags are kept beside the times because a time of 0 cannot show by itself whether it
    // was given or is just the default.
    bool m_fadeInGiven = false;
    bool m_fadeOutGiven = false;
    bool m_forcedEndGiven = false;
    bool m_paused = false;
    std::int16_t m_depth = 0;
    std::int16_t m_serial = 0;
};

// CSampleFile does not derive from CContainerContent although many method names match. The
// override checks here therefore say nothing about CSampleFile, and a signature changed in one
// class has to be compared with the other by hand; IsPlaying, for one, is const only there.
class CSample : public CContainerContent {
public:
    const char* GetClassName() const override { return "CSample"; }
    void Play() override;
    void Stop() override;
    void ForceEnd() override;
    bool IsPlaying() override;
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void CollectHandles(SoundHandleList& list) override;
    void CollectPlayingHandles(SoundHandleList& list) override;
    void CollectFileNames(SoundFileNameList& list) override;
    void Update(float dt) override;
    void LoadData() override;
    void UnloadData() override;
    std::shared_ptr<ISoundInstance> Clone(bool shareHandles) override;
    bool LoadXml(const std::shared_ptr<IXMLNode>& element) override;
    bool SaveXml(const std::shared_ptr<IXMLNode>& element) override;
    void StopLooping() override;
    void SetPaused(bool paused) override;
    void SetCategoryVolume(float volume) override;
    void SetSerial(std::int16_t serial) override;

    // The list is read-only but the files in it are not: a caller can change a file's settings
    // through its pointer, though not add or remove files.
    const std::vector<std::shared_ptr<CSampleFile>>& GetFiles() const { return m_files; }

protected:
    void PassFadeInTime() override;
    void PassFadeOutTime() override;
    void PassForcedEndTime() override;

private:
    std::vector<std::shared_ptr<CSampleFile>> m_files;
};

// Where sample files get their handles: by default the current audio device. Tools and tests that play
// scripts over an audio system of their own set a source; an empty function restores the device.
using SoundHandleSource = std::function<std::shared_ptr<ISoundLow>()>;
void SetSoundHandleSource(SoundHandleSource source);

} // namespace Tovik
