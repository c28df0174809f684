// CGfxAnimatedElement's play state, opening and per-frame steps, and the factories that pick a stop motion
// or a movie (WebM or Ogg) for a name.
#include "gfx/gfx_animated_element.h"

#include "gfx/gfx_file_system.h"
#include "gfx/gfx_movie_panel.h"
#include "gfx/gfx_stop_motion_panel.h"
#include "gfx/theora_decoder.h"
#include "gfx/webm_decoder.h"
#include "platform/log.h"

#include <algorithm>

namespace Tovik {

// The flags and the position are set before OnPlay, so an override sees the element already
// playing at 0. False means either that it was playing already, paused included, or that the hook
// answered false.
bool CGfxAnimatedElement::Play(bool looped)
{
    if (m_playing)
        return false;
    m_looped = looped;
    m_playing = true;
    m_paused = false;
    SetPosition(0);
    return OnPlay();
}

// A paused element still counts as playing, so it can be stopped directly. The position is left
// where it was; Play is what rewinds.
bool CGfxAnimatedElement::Stop()
{
    if (!m_playing)
        return false;
    m_playing = false;
    m_paused = false;
    return OnStop();
}

// m_playing stays true here, which is why Play answers false on a paused element and Resume is the
// way back.
bool CGfxAnimatedElement::Pause()
{
    if (!m_playing || m_paused)
        return false;
    m_paused = true;
    return OnPause();
}

bool CGfxAnimatedElement::Resume()
{
    if (!m_playing || !m_paused)
        return false;
    m_paused = false;
    return OnResume();
}

bool CGfxAnimatedElement::SetCropRect(const SGfxRect& crop)
{
    m_cropRect = crop;
    return OnCropRectChanged();
}

bool CGfxAnimatedElement::SetColor(const color& value)
{
    m_color = value;
    return OnColorChanged();
}

bool CGfxAnimatedElement::Open()
{
    if (m_open)
        return false;
    m_open = true;
    return OnOpen();
}

bool CGfxAnimatedElement::Close()
{
    if (!m_open)
        return false;
    m_open = false;
    return OnClose();
}

// The flags are cleared before Advance so that they describe this step alone. An override of
// Advance raises them, and a caller has to read them before the next Tick.
bool CGfxAnimatedElement::Tick(float seconds)
{
    m_frameChanged = false;
    m_wrapped = false;
    m_finished = false;
    return Advance(seconds);
}

// Prepare is not called at all while suspended; otherwise its own result is passed on.
bool CGfxAnimatedElement::PrepareIfActive()
{
    return !m_suspended && Prepare();
}

bool CGfxAnimatedElement::DrawIfActive(IRenderer& renderer)
{
    return !m_suspended && Draw(renderer);
}

// A stop motion that fails to load also falls through to CreateMoviePanel, which answers empty
// unless the name contains a movie extension too.
std::shared_ptr<CGfxAnimatedElement> CreateAnimatedElement(const std::string& name)
{
    if (std::shared_ptr<CGfxAnimatedElement> element = CreateStopMotionPanel(name))
        return element;
    return CreateMoviePanel(name);
}

// The match is case-sensitive and finds the text anywhere in the name, not just at its end. A
// failed load answers empty without a log line.
std::shared_ptr<CGfxAnimatedElement> CreateStopMotionPanel(const std::string& name)
{
    if (name.find(".zullimage") == std::string::npos)
        return {};
    auto panel = std::make_shared<CGfxStopMotionPanel>();
    if (!panel->Load(name))
        return {};
    return panel;
}

std::shared_ptr<CGfxAnimatedElement> CreateMoviePanel(const std::string& name)
{
    std::shared_ptr<CGfxMoviePanel> panel;
    if (name.find(".ogv") != std::string::npos) {
        // A WebM file of the same base name is played in place of the Ogg one.
        const std::string webm = name.substr(0, name.rfind('.')) + ".webm";
        // The name is cut at its last dot, so "intro.ogv" looks for "intro.webm".
        std::shared_ptr<CGfxFileSystem> files = GetGfxFileSystem();
        if (files && files->FileExists(webm)) {
            auto webmPanel = std::make_shared<CGfxMoviePanel>(std::make_shared<CWebmDecoder>());
            // If the WebM file exists but does not load, control goes on to the Ogg decoder with
            // the original name.
            if (webmPanel->Load(webm))
                return webmPanel;
        }
        panel = std::make_shared<CGfxMoviePanel>(std::make_shared<COggDecoder>());
    } else if (name.find(".webm") != std::string::npos) {
        panel = std::make_shared<CGfxMoviePanel>(std::make_shared<CWebmDecoder>());
    } else {
        return {};
    }
    if (!panel->Load(name)) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CreateMoviePanel", "the movie '%s' cannot be opened", name.c_str());
        return {};
    }
    return panel;
}

bool CGfxAnimationControls::Play(bool looped)
{
    return m_animation && m_animation->Play(looped);
}

bool CGfxAnimationControls::Stop()
{
    return m_animation && m_animation->Stop();
}

bool CGfxAnimationControls::Pause()
{
    return m_animation && m_animation->Pause();
}

bool CGfxAnimationControls::Resume()
{
    return m_animation && m_animation->Resume();
}

bool CGfxAnimationControls::IsPlaying()
{
    return m_animation && m_animation->IsPlaying();
}

bool CGfxAnimationControls::IsPaused()
{
    return m_animation && m_animation->IsPaused();
}

bool CGfxAnimationControls::IsLooped()
{
    return m_animation && m_animation->IsLooped();
}

// The result tells whether there is an element to set, not the value that was set.
bool CGfxAnimationControls::SetLooped(bool looped)
{
    if (!m_animation)
        return false;
    m_animation->SetLooped(looped);
    return true;
}

int CGfxAnimationControls::GetFrameCount()
{
    return m_animation ? int(m_animation->GetFrameCount()) : 0;
}

int CGfxAnimationControls::GetCurrentFrame()
{
    return m_animation ? int(m_animation->GetPosition()) : 0;
}

// A negative index becomes 0 before the cast, since -1 as uint32_t would be 4294967295. The upper
// end is not limited here.
bool CGfxAnimationControls::SetFrame(int index)
{
    return m_animation && m_animation->SetPosition(uint32_t(std::max(index, 0)));
}

// This reports the wrap flag of the last Tick, whereas IsLooped reports the play setting.
bool CGfxAnimationControls::HasLooped()
{
    return m_animation && m_animation->HasWrapped();
}

bool CGfxAnimationControls::HasFinished()
{
    return m_animation && m_animation->HasFinished();
}

// Negative indices are raised to 0 as in SetFrame.
float CGfxAnimationControls::GetTimeOfFrame(int index)
{
    return m_animation ? m_animation->GetTimeOfFrame(uint32_t(std::max(index, 0))) : 0.0f;
}

int CGfxAnimationControls::GetFrameAtTime(float seconds)
{
    return m_animation ? int(m_animation->GetFrameAtTime(seconds)) : 0;
}

} // namespace Tovik
