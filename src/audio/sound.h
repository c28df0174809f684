// Sound and music handles: what the sound and music managers hold for one playable sound file. The real
// handle drives a sound controller of the audio system; the null handle is silent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

// Lets managers work with sound and music through one common interface, whether or not there is
// real output. Sounds add cloning to it, and music adds nothing but a distinct type. The real
// handle keeps its settings and reaches the audio system through a controller that exists only
// between a successful load and an unload. The null handle accepts every call and keeps no state,
// so its users need no separate path for silence.
class IAudioSystem;
class ISoundControler;

class ISfxBase {
public:
    virtual ~ISfxBase() = default;
    virtual bool Load(const std::string& name) = 0;
    virtual void Unload() = 0;
    virtual bool PlayFrom(float seconds) = 0;
    virtual bool Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Unsettled(std::int32_t) = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsLoaded() = 0;
    virtual bool IsLooped() = 0;
    virtual float GetLength() = 0;
    virtual float GetPosition() = 0;
    virtual float GetPitch() = 0;
    virtual float GetPan() = 0;
    virtual float GetVolume() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void SetLooped(bool looped) = 0;
};

// The inheritance is virtual because a concrete handle is both a sound and a music handle. It then
// contains one ISfxBase, and a single override of each method serves both interfaces.
class ISoundLow : public virtual ISfxBase {
public:
    virtual std::shared_ptr<ISoundLow> Clone() = 0;
};

// A separate type without members of its own, so a function that expects music cannot be given a
// plain ISoundLow by mistake.
class IMusicLow : public virtual ISfxBase {};

class CAudio2Sound : public ISoundLow, public IMusicLow {
public:
    // The system is held weakly, so a handle does not keep it alive. Load and Clone lock it when
    // they need it and fail once it is gone.
    explicit CAudio2Sound(std::weak_ptr<IAudioSystem> system) : m_system(std::move(system)) {}

    bool Load(const std::string& name) override;
    void Unload() override;
    bool PlayFrom(float seconds) override;
    bool Play() override;
    void Stop() override;
    void Pause() override;
    void Unsettled(std::int32_t) override {}
    bool IsPlaying() override;
    bool IsPaused() override { return m_paused; }
    // Having a controller is what loaded means here; there is no separate flag that could disagree
    // with it.
    bool IsLoaded() override { return m_controler != nullptr; }
    bool IsLooped() override;
    // Answers the stored length, which is refreshed on load, start and pitch change and is still
    // available after Unload.
    float GetLength() override { return m_length; }
    float GetPosition() override;
    float GetPitch() override { return m_pitch; }
    float GetPan() override { return m_pan; }
    float GetVolume() override { return m_volume; }
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void SetLooped(bool looped) override;
    std::shared_ptr<ISoundLow> Clone() override;
    // Only Load passes this on to the audio system, so it has to be set before loading; a later
    // change does not affect the current controller.
    void SetStreamed(bool streamed) { m_streamed = streamed; }

private:
    // Sends looping is not part of it: volume, pitch (refreshing the length) and pan.
    void SendSettings();

    std::shared_ptr<ISoundControler> m_controler;
    std::weak_ptr<IAudioSystem> m_system;
    float m_length = 0.0f;
    float m_volume = 1.0f;
    float m_pan = 0.0f;
    float m_pitch = 1.0f;
    bool m_paused = false;
    bool m_streamed = false;
    // The wanted state, sent at each start. IsLooped asks the controller instead and so answers
    // false while nothing is loaded.
    bool m_looped = false;
    // Meaningful only while m_paused is true.
    float m_pausePosition = 0.0f;
};

// Load and both starts report success, yet the handle never reports playing and its length is 0.
// Code that waits for the sound to end therefore goes on at once.
class CNullSound : public ISoundLow, public IMusicLow {
public:
    bool Load(const std::string&) override { return true; }
    void Unload() override {}
    bool PlayFrom(float) override { return true; }
    bool Play() override { return true; }
    void Stop() override {}
    void Pause() override {}
    void Unsettled(std::int32_t) override {}
    bool IsPlaying() override { return false; }
    bool IsPaused() override { return false; }
    bool IsLoaded() override { return true; }
    bool IsLooped() override { return false; }
    float GetLength() override { return 0.0f; }
    float GetPosition() override { return 0.0f; }
    float GetPitch() override { return 0.0f; }
    float GetPan() override { return 0.0f; }
    float GetVolume() override { return 1.0f; }
    void SetVolume(float) override {}
    void SetPitch(float) override {}
    void SetPan(float) override {}
    void SetLooped(bool) override {}
    // There is nothing to duplicate, so callers of Clone have to handle null here just as they do
    // for a real handle without a controller.
    std::shared_ptr<ISoundLow> Clone() override { return nullptr; }
};

} // namespace Tovik
