// The message boxes' buttons, wired after loading, and the classes known only by name.
#include "game/dialogs/message_dialogs.h"

#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

namespace Tovik {

void CInfoDialog::PostLoad()
{
    CDialog::PostLoad();
    if (!IsInEditorMap())
        WireButton(m_OKWidget.Lock(), "OnOKClick");
}

void CInfoDialog::OnOKClick()
{
    PlayClickSound();
    Hide(false, kFade);
}

TOVIK_IMPLEMENT_CLASS(CInfoDialog, 0)
{
    bind.Field("OK Widget", &CInfoDialog::m_OKWidget);
    bind.Function(MakeFunctionDef("OnOKClick", &CInfoDialog::OnOKClick));
}

void CQuestionDialog::PostLoad()
{
    CDialog::PostLoad();
    if (IsInEditorMap())
        return;
    WireButton(m_OKWidget.Lock(), "OnOKClick");
    WireButton(m_CancelWidget.Lock(), "OnCancelClick");
}

void CQuestionDialog::OnCancelClick()
{
    PlayClickSound();
    Hide(true, kFade);
}

void CQuestionDialog::OnOKClick()
{
    PlayClickSound();
    Hide(false, kFade);
}

TOVIK_IMPLEMENT_CLASS(CQuestionDialog, 0)
{
    bind.Field("OK Widget", &CQuestionDialog::m_OKWidget);
    bind.Field("Cancel Widget", &CQuestionDialog::m_CancelWidget);
    bind.Function(MakeFunctionDef("OnCancelClick", &CQuestionDialog::OnCancelClick));
    bind.Function(MakeFunctionDef("OnOKClick", &CQuestionDialog::OnOKClick));
}

TOVIK_IMPLEMENT_CLASS(CInfoListFullDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CInfoBadProfileNameDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CInfoNoProfileSelectedDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CInfoBadScreenSizeDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CInfoNoSoundCardDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CQuestionQuitDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CQuestionBackToMenuDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CMoreInfoDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CHelpDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CExtrasDialog, 0) {}

void CPlayingModeDialog::PostLoad()
{
    CDialog::PostLoad();
    if (IsInEditorMap())
        return;
    WireButton(m_OKWidget.Lock(), "OnOKClick");
    WireButton(m_CancelWidget.Lock(), "OnCancelClick");
}

void CPlayingModeDialog::OnCancelClick()
{
    PlayClickSound();
    Hide(true, kFade);
}

void CPlayingModeDialog::OnOKClick()
{
    PlayClickSound();
    Hide(false, kFade);
}

TOVIK_IMPLEMENT_CLASS(CPlayingModeDialog, 0)
{
    bind.Field("OK Widget", &CPlayingModeDialog::m_OKWidget);
    bind.Field("Cancel Widget", &CPlayingModeDialog::m_CancelWidget);
    bind.Function(MakeFunctionDef("OnCancelClick", &CPlayingModeDialog::OnCancelClick));
    bind.Function(MakeFunctionDef("OnOKClick", &CPlayingModeDialog::OnOKClick));
}

} // namespace Tovik
