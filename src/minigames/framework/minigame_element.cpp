// CBaseMinigameElement's reach to its widget and the grid search.
#include "minigames/framework/minigame_element.h"

#include "minigames/framework/minigame_object.h"

namespace Tovik {

// Only a weak pointer is kept, so the element never prolongs its widget's life, and every access
// has to cope with the widget being gone.
CBaseMinigameElement::CBaseMinigameElement(const std::shared_ptr<CMinigameObject>& widget) : m_widget(widget)
{
}
CBaseMinigameElement::~CBaseMinigameElement() = default;

vec2 CBaseMinigameElement::GetPosition() const
{
    // GetWidget is virtual, so a derived element can answer with another widget. The shared
    // pointer it returns keeps the widget alive between the check and the use.
    std::shared_ptr<CMinigameObject> widget = GetWidget();
    return widget ? widget->GetWorldPosition() : vec2{};
}

void CBaseMinigameElement::SetPosition(const vec2& position)
{
    if (std::shared_ptr<CMinigameObject> widget = GetWidget())
        widget->SetWorldPosition(position);
}

float CBaseMinigameElement::GetWidth() const
{
    std::shared_ptr<CMinigameObject> widget = GetWidget();
    return widget ? widget->GetWidth() : 0.0f;
}

float CBaseMinigameElement::GetHeight() const
{
    std::shared_ptr<CMinigameObject> widget = GetWidget();
    return widget ? widget->GetHeight() : 0.0f;
}

void CBaseMinigameElement::Enable()
{
    SetOverCursorEnabled(true);
    SetWidgetInputEnabled(true);
}

// Both parts are undone: cursor type 0 makes the widget drop its image from the over-cursor layer,
// and "No Input" is switched on.
void CBaseMinigameElement::Disable()
{
    SetOverCursorEnabled(false);
    SetWidgetInputEnabled(false);
}

void CBaseMinigameElement::SetWidgetInputEnabled(bool enabled)
{
    if (std::shared_ptr<CMinigameObject> widget = GetWidget())
        widget->SetNoInput(!enabled);
}

void CBaseMinigameElement::SetOverCursorEnabled(bool enabled)
{
    // The type is asked for on each enabling, so a derived element may vary it; the base answers
    // 0, which shows no over-cursor.
    if (std::shared_ptr<CMinigameObject> widget = GetWidget())
        widget->SetOverCursor(enabled ? GetEnabledOverCursor() : 0);
}

} // namespace Tovik
