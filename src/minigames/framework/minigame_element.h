// CBaseMinigameElement, a plain logical element (not a scene object) that stands for one piece of a board
// and reaches the piece's widget through a weak pointer; the collections derive their board elements from it.
#pragma once

#include "core/math_types.h"

#include <memory>

namespace Tovik {

class CMinigameObject;

class CBaseMinigameElement {
public:
    explicit CBaseMinigameElement(const std::shared_ptr<CMinigameObject>& widget = nullptr);
    virtual ~CBaseMinigameElement();

    virtual std::shared_ptr<CMinigameObject> GetWidget() const { return m_widget.lock(); }
    // The widget's global position ((0, 0) without a widget).
    virtual vec2 GetPosition() const;
    virtual void SetPosition(const vec2& position);
    virtual float GetWidth() const;
    virtual float GetHeight() const;
    virtual bool IsWidgetGone() const { return m_widget.expired(); }
    virtual bool CheckState() { return false; }
    virtual void Enable();
    virtual void Disable();
    // The cursor type the widget shows while enabled.
    virtual int GetEnabledOverCursor() const { return 0; }
    // Whether the element stands where the solution wants it, and whether it is in the state the solution
    // wants; never for the base element.
    virtual bool IsInPlace() const { return false; }
    virtual bool IsCorrect() const { return false; }

    void SetWidget(const std::shared_ptr<CMinigameObject>& widget) { m_widget = widget; }
    // Sets the widget's "No Input" to the opposite.
    void SetWidgetInputEnabled(bool enabled);
    void SetOverCursorEnabled(bool enabled);

private:
    std::weak_ptr<CMinigameObject> m_widget;
};

} // namespace Tovik
