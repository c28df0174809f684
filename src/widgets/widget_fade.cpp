// The widget alpha fade: set-up, per-frame step and the finishing steps.
#include "widgets/widget_fade.h"

#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {

// The panel's "Alpha Blend Mode" property, reached by field name so the fade needs nothing of the panel
// class but its registered name; empty for any other widget.
std::shared_ptr<IProperty> FindPanelBlendMode(CWidget& widget)
{
    static const char* const kPanelClass = "CPanel";
    auto panel = FindClassByName(kPanelClass);
    if (!panel || !widget.IsKindOf(panel))
        return nullptr;
    return widget.FindProperty("Alpha Blend Mode", "");
}

} // namespace

WidgetAlphaFade::WidgetAlphaFade(const std::shared_ptr<CWidget>& widget, float seconds, bool fadeIn)
    : m_widget(widget), m_fadeIn(fadeIn)
{
    if (!(seconds >= 0.0001f))
        seconds = 0.0001f;
    if (!widget) {
        m_running = false;
        return;
    }
    const float alpha = widget->GetColor().a;
    const float remaining = fadeIn ? 1.0f - alpha : alpha;
    m_rate = remaining > 0.0f ? remaining / seconds : 1.0f;
    if (!fadeIn)
        m_rate = -m_rate;

    m_wasEnabled = widget->IsEnabled();
    if (auto mode = FindPanelBlendMode(*widget)) {
        m_blendMode = mode->AsInt();
        if (m_blendMode == 0) {
            mode->SetInt(1);
            m_restoreBlendMode = true;
        }
    }
    widget->SetEnabled(false);
    if (fadeIn)
        widget->MakeVisible();
}

WidgetAlphaFade::~WidgetAlphaFade() = default;

float WidgetAlphaFade::GetRemainingTime() const
{
    if (!m_running || m_rate == 0.0f)
        return 0.0f;
    auto widget = m_widget.lock();
    if (!widget)
        return 0.0f;
    const float alpha = widget->GetColor().a;
    const float distance = m_fadeIn ? 1.0f - alpha : alpha;
    return std::max(0.0f, distance / std::fabs(m_rate));
}

void WidgetAlphaFade::Step(float dt)
{
    if (!m_running)
        return;
    // Held for the step: a connection of the finishing events may drop the widget's last owner.
    std::shared_ptr<CWidget> widget = m_widget.lock();
    if (!widget)
        return;
    color c = widget->GetColor();
    c.a = std::clamp(c.a + m_rate * dt, 0.0f, 1.0f);
    widget->SetColor(c);
    if ((m_rate < 0.0f && c.a <= 0.0f) || (m_rate > 0.0f && c.a >= 1.0f))
        Finish(widget);
}

void WidgetAlphaFade::Halt()
{
    if (!m_running)
        return;
    m_running = false;
    if (std::shared_ptr<CWidget> widget = m_widget.lock())
        GiveBack(*widget);
}

void WidgetAlphaFade::GiveBack(CWidget& widget) const
{
    if (m_restoreBlendMode)
        if (auto mode = FindPanelBlendMode(widget))
            mode->SetInt(m_blendMode);
    widget.SetEnabled(m_wasEnabled);
}

void WidgetAlphaFade::Finish(const std::shared_ptr<CWidget>& widget)
{
    m_running = false;
    if (!m_fadeIn)
        widget->Hide();
    GiveBack(*widget);
    if (m_fadeIn)
        widget->NotifyFadeInFinished();
    else
        widget->NotifyFadeOutFinished();
}

} // namespace Tovik
