// CToggleButton: the button that stays pressed in after a press and comes out on the next one, alone or
// as one of the exclusive buttons of a radio group.
#pragma once

#include "widgets/button.h"

#include <memory>

namespace Tovik {

class CRadioGroup;

class CToggleButton : public CButton {
    TOVIK_CLASS(CToggleButton, CButton)
public:
    CToggleButton();
    ~CToggleButton() override;

    // Overrides of the bases.
    void UpdateSkin() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // Toggles when the left button goes down (through the group when there is one).
    void HandleMouseButtonDown(int32_t key, const vec2* position) override;
    // The end of the press gesture clicks, then toggles (through the group when there is one).
    void HandleGestureEnd(SGestureEventRecord* record) override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    // The toggle button's own operations, in slot order.
    // Keeps a weak reference to the group that collected the button.
    virtual void SetRadioGroup(const std::shared_ptr<CRadioGroup>& group);
    // Toggle in or out, with the events; nothing when already in that state.
    virtual void PressIn();
    virtual void PressOut();
    virtual bool IsToggled() const { return m_Toggled; }
    virtual void SetToggled(bool toggled);
    virtual void Toggle();
    // The same without any event; the silent forms run even when the state is already the one asked.
    virtual void SetToggledSilently(bool toggled);
    virtual void ToggleSilently();
    virtual void PressInSilently();
    virtual void PressOutSilently();

    std::shared_ptr<CRadioGroup> GetRadioGroup() const { return m_RadioGroup.lock(); }

    // Fields.
    bool m_Toggled = false;
    std::weak_ptr<CRadioGroup> m_RadioGroup;
};

} // namespace Tovik
