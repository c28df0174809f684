// CGfxAnimatedElement, what a drawable shows instead of a still image when its texture name names a movie
// or an animated image; the audio clock a movie can follow, and the factories that pick the element.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class CGfxImage;
class IRenderer;

// A clock that a movie follows so that its picture stays with a sound: the sound's position in seconds,
// and whether the sound still exists. Made by the audio subsystem.
class IAVSyncTimer {
public:
    virtual ~IAVSyncTimer() = default;
    virtual float GetTime() = 0;
    virtual bool IsActive() = 0;
};

// A rectangle of fractions: the part of the element's unit square or of a source image.
struct SGfxRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
};

class CGfxAnimatedElement {
public:
    CGfxAnimatedElement() = default;
    virtual ~CGfxAnimatedElement() = default;
    CGfxAnimatedElement(const CGfxAnimatedElement&) = delete;
    CGfxAnimatedElement& operator=(const CGfxAnimatedElement&) = delete;

    virtual bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>&) { return false; }
    virtual float GetTimeOfFrame(uint32_t) { return 0.0f; }
    virtual uint32_t GetFrameAtTime(float) { return 0; }
    virtual std::shared_ptr<CGfxImage> GetCurrentImage() { return {}; }
    virtual SGfxRect GetCurrentFrameRect() { return {}; }
    virtual bool Load(const std::string& name) = 0;
    virtual bool OnPlay() { return true; }
    virtual bool OnStop() { return true; }
    virtual bool OnPause() { return true; }
    virtual bool OnResume() { return true; }
    virtual bool SetPosition(uint32_t position)
    {
        m_position = position;
        return true;
    }
    virtual bool OnCropRectChanged() { return true; }
    virtual bool OnColorChanged() { return true; }
    virtual bool OnOpen() { return true; }
    virtual bool OnClose() { return true; }
    virtual void ReleaseDeviceData() {}
    virtual void RestoreDeviceData() {}
    virtual bool Advance(float) { return true; }
    virtual bool Prepare() { return true; }
    virtual bool Draw(IRenderer&) { return true; }

    // Starts from position 0; false when already playing.
    bool Play(bool looped);
    // Each only from the matching state: stop while playing, pause while playing and not paused, resume
    // while playing and paused.
    bool Stop();
    bool Pause();
    bool Resume();
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    bool IsLooped() const { return m_looped; }
    void SetLooped(bool looped) { m_looped = looped; }
    // What the last Tick did.
    bool HasWrapped() const { return m_wrapped; }
    bool HasFinished() const { return m_finished; }
    bool HasFrameChanged() const { return m_frameChanged; }
    uint32_t GetPosition() const { return m_position; }
    uint32_t GetFrameCount() const { return m_frameCount; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    const SGfxRect& GetCropRect() const { return m_cropRect; }
    const color& GetColor() const { return m_color; }
    bool IsOpen() const { return m_open; }
    bool IsSuspended() const { return m_suspended; }
    void SetSuspended(bool suspended) { m_suspended = suspended; }

    bool SetCropRect(const SGfxRect& crop);
    bool SetColor(const color& value);
    // Open when not open, close when open; false when there was nothing to do.
    bool Open();
    bool Close();
    // Clears the per-step flags, then advances by the frame time in seconds.
    bool Tick(float seconds);
    // False while suspended.
    bool PrepareIfActive();
    bool DrawIfActive(IRenderer& renderer);

protected:
    bool m_playing = false;
    bool m_paused = false;
    bool m_looped = false;
    bool m_wrapped = false;
    bool m_finished = false;
    bool m_frameChanged = false;
    bool m_suspended = false;
    bool m_open = false;
    uint32_t m_frameCount = 0;
    uint32_t m_position = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    SGfxRect m_cropRect;
    color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

// The element for a name: a stop motion for an animated image, else a movie; empty for any other name and
// for a file that does not load.
std::shared_ptr<CGfxAnimatedElement> CreateAnimatedElement(const std::string& name);
// Only for a name containing ".zullimage".
std::shared_ptr<CGfxAnimatedElement> CreateStopMotionPanel(const std::string& name);
// Only for a name containing ".ogv" (played from the ".webm" of the same base name when there is one) or
// ".webm".
std::shared_ptr<CGfxAnimatedElement> CreateMoviePanel(const std::string& name);

// The animation controls of a drawable that may show an animated element (the image and the animated
// custom drawable); they answer false or 0 while it shows none.
class IGfxAnimationControls {
public:
    virtual ~IGfxAnimationControls() = default;
    virtual bool Play(bool looped) = 0;
    virtual bool Stop() = 0;
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsLooped() = 0;
    virtual bool SetLooped(bool looped) = 0;
    virtual int GetFrameCount() = 0;
    virtual int GetCurrentFrame() = 0;
    virtual bool SetFrame(int index) = 0;
    virtual bool HasLooped() = 0;
    virtual bool HasFinished() = 0;
    virtual float GetTimeOfFrame(int index) = 0;
    virtual int GetFrameAtTime(float seconds) = 0;
};

// The controls passed on to the element the drawable holds.
class CGfxAnimationControls : public virtual IGfxAnimationControls {
public:
    bool Play(bool looped) override;
    bool Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool IsPlaying() override;
    bool IsPaused() override;
    bool IsLooped() override;
    bool SetLooped(bool looped) override;
    int GetFrameCount() override;
    int GetCurrentFrame() override;
    bool SetFrame(int index) override;
    bool HasLooped() override;
    bool HasFinished() override;
    float GetTimeOfFrame(int index) override;
    int GetFrameAtTime(float seconds) override;

    const std::shared_ptr<CGfxAnimatedElement>& GetAnimation() const { return m_animation; }

protected:
    // Present when the drawable's name denotes a movie or an animated image.
    std::shared_ptr<CGfxAnimatedElement> m_animation;
};

} // namespace Tovik
