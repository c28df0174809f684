// Two small diary panels: CQuessaMapButton (a button whose over image fades in and whose scale grows while
// the pointer rests on it) and CDiaryMapObjective (a picture shown while a named place has work left).
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/button.h"
#include "widgets/panel.h"

#include <vector>

namespace Tovik {

class CProject_Hierarchy;

class CQuessaMapButton : public CButton {
    TOVIK_CLASS(CQuessaMapButton, CButton)
public:
    void Update(float dt) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void ApplyColorToGfx() override;
    // The images are not swapped: every layer follows the button's visibility.
    void UpdateSkin() override;

    float GetHoverProgress() const { return m_hoverProgress; }

    float m_FadeTime = 0.3f;
    float m_OverScale = 1.0f;

private:
    void ApplyOverAlpha();

    float m_hoverProgress = 0.0f;
};

class CDiaryMapObjective : public CPanel {
    TOVIK_CLASS(CDiaryMapObjective, CPanel)
public:
    void Update(float dt) override;
    std::shared_ptr<CClassField> FindLegacyProperty(const std::string& name, const std::string& group,
                                                    bool& wholeValue) override;
    // Shows the panel when one of the places has work left, hides it when none has.
    void Refresh();

    std::vector<reference_ptr<CProject_Hierarchy>> m_Hierarchies;

private:
    bool m_parentWasVisible = false;
};

} // namespace Tovik
