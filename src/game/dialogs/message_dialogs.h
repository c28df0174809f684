// The message boxes: CInfoDialog (OK) and CQuestionDialog (OK and Cancel), the boxes that exist only for
// their class name so the code can find the one it needs, the content-only dialogs, and the playing-mode
// dialog with its two buttons.
#pragma once

#include "game/dialogs/dialog.h"
#include "widgets/label_variants.h"

namespace Tovik {

class CInfoDialog : public CDialog {
    TOVIK_CLASS(CInfoDialog, CDialog)
public:
    void PostLoad() override;
    bool CanAcceptByKey() override { return true; }
    virtual void OnOKClick();

    reference_ptr<CWidget> m_OKWidget;
};

class CQuestionDialog : public CDialog {
    TOVIK_CLASS(CQuestionDialog, CDialog)
public:
    void PostLoad() override;
    bool CanAcceptByKey() override { return true; }
    virtual void OnCancelClick();
    virtual void OnOKClick();

    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
};

// Boxes found by class name.
class CInfoListFullDialog : public CInfoDialog {
    TOVIK_CLASS(CInfoListFullDialog, CInfoDialog)
};
class CInfoBadProfileNameDialog : public CInfoDialog {
    TOVIK_CLASS(CInfoBadProfileNameDialog, CInfoDialog)
};
class CInfoNoProfileSelectedDialog : public CInfoDialog {
    TOVIK_CLASS(CInfoNoProfileSelectedDialog, CInfoDialog)
};
class CInfoBadScreenSizeDialog : public CInfoDialog {
    TOVIK_CLASS(CInfoBadScreenSizeDialog, CInfoDialog)
};
// The box that tells the player the game could not be saved: the project sets "Reason Text" to the
// localisation key of why (the disk full, the folder read-only) and shows it; showing puts the key in the
// "Reason Label".
class CInfoSaveFailedDialog : public CInfoDialog {
    TOVIK_CLASS(CInfoSaveFailedDialog, CInfoDialog)
public:
    void Show(const std::shared_ptr<CHierarchy>& target, float fade) override;
    using CInfoDialog::Show;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;

    reference_ptr<CLabel> m_ReasonLabel;
    std::string m_ReasonText = "SAVE_FAILED";
};
class CInfoNoSoundCardDialog : public CInfoDialog {
    TOVIK_CLASS(CInfoNoSoundCardDialog, CInfoDialog)
};
class CQuestionQuitDialog : public CQuestionDialog {
    TOVIK_CLASS(CQuestionQuitDialog, CQuestionDialog)
};
class CQuestionBackToMenuDialog : public CQuestionDialog {
    TOVIK_CLASS(CQuestionBackToMenuDialog, CQuestionDialog)
};
class CMoreInfoDialog : public CDialog {
    TOVIK_CLASS(CMoreInfoDialog, CDialog)
};
class CHelpDialog : public CDialog {
    TOVIK_CLASS(CHelpDialog, CDialog)
};
class CExtrasDialog : public CDialog {
    TOVIK_CLASS(CExtrasDialog, CDialog)
};

// Two buttons whose answers the content files under "OnAccept" and "OnCancel"; Return does nothing.
class CPlayingModeDialog : public CDialog {
    TOVIK_CLASS(CPlayingModeDialog, CDialog)
public:
    void PostLoad() override;
    virtual void OnCancelClick();
    virtual void OnOKClick();

    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
};

} // namespace Tovik
