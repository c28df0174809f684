// CRadioGroup: the invisible widget above a set of toggle buttons and check boxes that keeps at most one
// of its toggle buttons toggled and, apart from them, at most one of its check boxes checked.
#pragma once

#include "widgets/widget.h"

#include <memory>
#include <vector>

namespace Tovik {

class CCheckbox;
class CToggleButton;

class CRadioGroup : public CWidget {
    TOVIK_CLASS(CRadioGroup, CWidget)
public:
    CRadioGroup();
    ~CRadioGroup() override;

    // Collects the toggle buttons and check boxes of the subtree; of the buttons saved toggled only the
    // first stays toggled.
    void PostLoad() override;
    // The base detach, then the toggle-button list is emptied.
    void DetachAll() override;

    // Makes that button the group's only toggled one and raises "OnSelectionChanged".
    void Select(const std::shared_ptr<CToggleButton>& button);
    // Toggles every button of the group out; raises no "OnSelectionChanged".
    void ResetSelection();
    // Unchecks every other check box of the group that still exists.
    void UncheckOthers(const std::shared_ptr<CCheckbox>& box);

    const std::vector<std::shared_ptr<CToggleButton>>& GetToggleButtons() const { return m_ToggleButtons; }
    const std::vector<std::weak_ptr<CCheckbox>>& GetCheckboxes() const { return m_Checkboxes; }

    std::vector<std::shared_ptr<CToggleButton>> m_ToggleButtons;
    std::vector<std::weak_ptr<CCheckbox>> m_Checkboxes;
};

} // namespace Tovik
