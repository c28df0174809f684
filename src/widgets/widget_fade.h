// WidgetAlphaFade: the alpha fade a widget owns while it fades in or out; it disables the widget for the
// fade, moves the colour's alpha linearly to its target and runs the widget's finishing steps.
#pragma once

#include <cstdint>
#include <memory>

namespace Tovik {

class CWidget;

class WidgetAlphaFade {
public:
    // Reads the widget's alpha, takes the rate that reaches the target in the time (raised to 0.0001),
    // remembers "Enabled", switches a panel's alpha blend mode 0 to 1, disables the widget, and for a
    // fade in makes it visible.
    WidgetAlphaFade(const std::shared_ptr<CWidget>& widget, float seconds, bool fadeIn);
    ~WidgetAlphaFade();
    WidgetAlphaFade(const WidgetAlphaFade&) = delete;
    WidgetAlphaFade& operator=(const WidgetAlphaFade&) = delete;

    // Advances the widget's alpha by rate x dt (clamped to 0..1, colour kept); on reaching the target the
    // fade finishes.
    void Step(float dt);
    // Completes the fade at once, with its finishing steps.
    void Stop() { Step(10000.0f); }
    // Ends the fade where it stands, with none of its finishing steps but the input and blend mode it took.
    void Halt();

    bool IsRunning() const { return m_running; }
    bool IsFadeIn() const { return m_fadeIn; }
    float GetRate() const { return m_rate; }
    // Seconds until the target is reached at the current rate; 0 once finished.
    float GetRemainingTime() const;
    // A fade of the story (a show or hide action's): a save as played writes the widget as the fade leaves
    // it (shown or hidden, its alpha at the target, "Enabled" as before the fade), so that a load finds it
    // there rather than half-faded and disabled.
    void KeepEndInSaves() { m_endInSaves = true; }
    bool KeepsEndInSaves() const { return m_endInSaves; }
    // Kept so, and no action that started the fade owes its end to a load: the widget itself does (a
    // fade the engine starts, as the picked item's scene object's).
    void KeepEndOwedByWidget()
    {
        m_endInSaves = true;
        m_endOwedByWidget = true;
    }
    bool IsEndOwedByWidget() const { return m_endOwedByWidget; }
    bool WasEnabled() const { return m_wasEnabled; }
    // The alpha and object word the widget had before a save's write put the fade's end in their place.
    float m_alphaAside = 0.0f;
    uint32_t m_wordAside = 0;

private:
    void Finish(const std::shared_ptr<CWidget>& widget);
    // The widget's blend mode (when the fade changed it) and input as they were before the fade.
    void GiveBack(CWidget& widget) const;

    // Held weakly: the widget owns its fade, and a fade must not keep a deleted widget alive.
    std::weak_ptr<CWidget> m_widget;
    float m_rate = 1.0f;
    bool m_fadeIn = true;
    bool m_running = true;
    bool m_wasEnabled = true;
    bool m_endInSaves = false;
    bool m_endOwedByWidget = false;
    // The panel's alpha blend mode before the fade, when the fade changed it.
    bool m_restoreBlendMode = false;
    int m_blendMode = 0;
};

} // namespace Tovik
