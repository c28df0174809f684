// CInGameMenuDialog: the pause menu of a running game (continue, options, help, back to the main menu).
// The project keeps the game paused while it stands in the active map; the dialogs it opens stack above it.
#pragma once

#include "game/dialogs/dialog.h"

namespace Tovik {

struct SEventCallInfo;

class CInGameMenuDialog : public CDialog {
    TOVIK_CLASS(CInGameMenuDialog, CDialog)
public:
    void PostLoad() override;

    void OnContinueClick();
    void OnOptionsClick();
    void OnHelpClick();
    void OnQuitClick();
    // A child's "OnDialogHide": the menu shows itself again over the child's map.
    void OnChildHide(const SEventCallInfo& info);
    // The back-to-menu question was accepted: the menu closes as accepted.
    void OnQuitToMenu(const SEventCallInfo& info);

    reference_ptr<CWidget> m_ContinueWidget;
    reference_ptr<CWidget> m_OptionsWidget;
    reference_ptr<CWidget> m_HelpWidget;
    reference_ptr<CWidget> m_BackToMenuWidget;

private:
    void ShowChild(const char* className);
};

} // namespace Tovik
