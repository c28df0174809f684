// The message boxes' buttons, wired after loading, and the classes known only by name.
#include "game/dialogs/message_dialogs.h"

#include "project/save.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

namespace Tovik {

// Gives the message boxes their buttons and registers the box classes. PostLoad wires OK and
// Cancel by function name outside editor maps, and the handlers play the click and hide the box,
// with false for OK and true for Cancel. Classes with an empty binding add no fields or functions,
// just a class name to be found by. The save-failed box also carries a text key that has to be set
// before Show, which passes it to the label.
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

// Derives from CDialog directly, not from CInfoDialog, so it wires an OK button of its own.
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
    // The handlers are virtual, so a call through these member pointers reaches an override in a
    // derived box.
    bind.Function(MakeFunctionDef("OnCancelClick", &CQuestionDialog::OnCancelClick));
    bind.Function(MakeFunctionDef("OnOKClick", &CQuestionDialog::OnOKClick));
}

TOVIK_IMPLEMENT_CLASS(CInfoListFullDialog, 0) {}
// The new-profile dialog looks this box up by its class name as a string, so a rename has to be
// made there too.
TOVIK_IMPLEMENT_CLASS(CInfoBadProfileNameDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CInfoNoProfileSelectedDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CInfoBadScreenSizeDialog, 0) {}

// The label gets its key before the base class shows the box, so an earlier reason does not
// appear. Without a label the box is shown all the same.
void CInfoSaveFailedDialog::Show(const std::shared_ptr<CHierarchy>& target, float fade)
{
    if (std::shared_ptr<CLabel> label = m_ReasonLabel.Lock())
        label->SetTextKey(m_ReasonText);
    CInfoDialog::Show(target, fade);
}

// Lists one record per possible key in the label's font, since m_ReasonText holds just one of them
// at a time.
void CInfoSaveFailedDialog::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CInfoDialog::CollectFontUsage(records);
    // Every key the game can give the box (the words of a failure at the quit go to a system box instead).
    if (std::shared_ptr<CLabel> label = m_ReasonLabel.Lock())
        for (const std::string& key : CSave::GetFailureBoxTextKeys())
            records.emplace_back(label->GetFontName(), key);
}

TOVIK_IMPLEMENT_CLASS(CInfoSaveFailedDialog, 0)
{
    bind.Field("Reason Label", &CInfoSaveFailedDialog::m_ReasonLabel)
        .Description("The Label that shows why the game could not be saved.");
    bind.Field("Reason Text", &CInfoSaveFailedDialog::m_ReasonText)
        .Description(
            "The text key of why the game could not be saved; the game sets it before it shows the box.");
}
TOVIK_IMPLEMENT_CLASS(CInfoNoSoundCardDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CQuestionQuitDialog, 0) {}
// The in-game menu asks for this class, and for CHelpDialog, by name.
TOVIK_IMPLEMENT_CLASS(CQuestionBackToMenuDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CMoreInfoDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CHelpDialog, 0) {}
TOVIK_IMPLEMENT_CLASS(CExtrasDialog, 0) {}

// Wired like CQuestionDialog but derived from CDialog, so it does not take over that class's
// CanAcceptByKey.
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
