// CDifficultyLevelDialog: three radio toggles (or custom widgets) for casual, advanced and expert, with a
// description per level. Opened from the options dialog it only hands its choice back; opened any other way
// it writes the choice into the current profile before a game runs.
#pragma once

#include "game/dialogs/dialog.h"

namespace Tovik {

class CToggleButton;

class CDifficultyLevelDialog : public CDialog {
    TOVIK_CLASS(CDifficultyLevelDialog, CDialog)
public:
    static constexpr int kCasual = 0;
    static constexpr int kAdvanced = 1;
    static constexpr int kExpert = 3;

    void PostLoad() override;
    void MakeVisible() override;
    using CDialog::Hide;
    void Hide(bool cancel, float fade) override;
    void OnExitClick() override;

    virtual void SetOpenedFromOptions() { m_OpenedFromOptions = true; }
    virtual void SetLevel(int level) { m_SelectedLevel = level; }
    virtual void OnCancelClick();
    virtual void OnOKClick();

    int GetSelectedLevel() const { return m_SelectedLevel; }
    bool IsOpenedFromOptions() const { return m_OpenedFromOptions; }

    void OnCasualClick() { SelectLevel(0); }
    void OnAdvancedClick() { SelectLevel(1); }
    void OnExpertClick() { SelectLevel(2); }
    void OnCasualChecked(bool) { OnCasualClick(); }
    void OnAdvancedChecked(bool) { OnAdvancedClick(); }
    void OnExpertChecked(bool) { OnExpertClick(); }

    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
    reference_ptr<CToggleButton> m_CasualToggle;
    reference_ptr<CToggleButton> m_AdvancedToggle;
    reference_ptr<CToggleButton> m_ExpertToggle;
    reference_ptr<CWidget> m_CasualInput;
    reference_ptr<CWidget> m_AdvancedInput;
    reference_ptr<CWidget> m_ExpertInput;
    reference_ptr<CWidget> m_CasualDescription;
    reference_ptr<CWidget> m_AdvancedDescription;
    reference_ptr<CWidget> m_ExpertDescription;

private:
    std::shared_ptr<CToggleButton> Toggle(int slot);
    std::shared_ptr<CWidget> Input(int slot);
    std::shared_ptr<CWidget> Description(int slot);
    // Selects level slot 0 (casual), 1 (advanced) or 2 (expert), radio-style.
    void SelectLevel(int slot);
    // The slot of a level value; -1 for a value that is none of the three.
    static int SlotOf(int level);

    bool m_OpenedFromOptions = false;
    int m_SelectedLevel = 0;
};

} // namespace Tovik
