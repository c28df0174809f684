// CInGameMenuDialog: its buttons, the child dialogs over it and the back-to-menu question.
#include "game/dialogs/in_game_menu.h"

#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

namespace Tovik {

// Turns the menu's four buttons into closing the menu, opening another project dialog over it, or
// asking before the return to the main menu. PostLoad wires the buttons by function name, and the
// dialogs are looked up by class name. The quit path takes two steps: OnQuitClick connects to the
// question's "OnAccept" and shows it, then OnQuitToMenu removes that connection and closes the
// menu.
void CInGameMenuDialog::PostLoad()
{
    CDialog::PostLoad();
    if (IsInEditorMap())
        return;
    WireButton(m_ContinueWidget.Lock(), "OnContinueClick");
    WireButton(m_OptionsWidget.Lock(), "OnOptionsClick");
    WireButton(m_HelpWidget.Lock(), "OnHelpClick");
    WireButton(m_BackToMenuWidget.Lock(), "OnQuitClick");
}

void CInGameMenuDialog::OnContinueClick()
{
    PlayClickSound();
    Hide(false, kFade);
}

// Leaves the menu itself shown. When the project has no dialog of that class, only the click is
// heard.
void CInGameMenuDialog::ShowChild(const char* className)
{
    PlayClickSound();
    if (std::shared_ptr<CDialog> child = FindProjectDialog(className))
        child->Show(GetOwner(), kFade);
}

void CInGameMenuDialog::OnOptionsClick()
{
    ShowChild("COptionsDialog");
}

void CInGameMenuDialog::OnHelpClick()
{
    ShowChild("CHelpDialog");
}

void CInGameMenuDialog::OnQuitClick()
{
    PlayClickSound();
    std::shared_ptr<CDialog> question = FindProjectDialog("CQuestionBackToMenuDialog");
    if (!question)
        return;
    // Connected before the question is shown, so the menu is already listening when the answer
    // comes.
    question->ConnectTrigger("OnAccept", GetSelf(), "OnQuitToMenu");
    question->Show(GetOwner(), kFade);
}

void CInGameMenuDialog::OnQuitToMenu(const SEventCallInfo& info)
{
    // Undoes the connection from OnQuitClick, which makes it anew at each quit click.
    if (info.sender)
        info.sender->DisconnectTrigger("OnAccept", GetSelf(), "OnQuitToMenu");
    Hide(false, kFade);
}

void CInGameMenuDialog::OnChildHide(const SEventCallInfo& info)
{
    auto sender = CastByClassDescriptor<CHierarchyObject>(info.sender);
    // The menu needs the sender's owner as the map to show over, so any other sender is ignored.
    if (!sender)
        return;
    sender->DisconnectTrigger("OnDialogHide", GetSelf(), "OnChildHide");
    Show(sender->GetOwner(), kFade);
}

TOVIK_IMPLEMENT_CLASS(CInGameMenuDialog, 0)
{
    bind.Field("Continue Widget", &CInGameMenuDialog::m_ContinueWidget);
    bind.Field("Options Widget", &CInGameMenuDialog::m_OptionsWidget);
    bind.Field("Help Widget", &CInGameMenuDialog::m_HelpWidget);
    bind.Field("Back To Menu Widget Widget", &CInGameMenuDialog::m_BackToMenuWidget);
    bind.Function(MakeFunctionDef("OnContinueClick", &CInGameMenuDialog::OnContinueClick));
    bind.Function(MakeFunctionDef("OnOptionsClick", &CInGameMenuDialog::OnOptionsClick));
    bind.Function(MakeFunctionDef("OnHelpClick", &CInGameMenuDialog::OnHelpClick));
    bind.Function(MakeFunctionDef("OnQuitClick", &CInGameMenuDialog::OnQuitClick));
    bind.Function(MakeFunctionDef("OnChildHide", &CInGameMenuDialog::OnChildHide));
    bind.Function(MakeFunctionDef("OnQuitToMenu", &CInGameMenuDialog::OnQuitToMenu));
}

} // namespace Tovik
