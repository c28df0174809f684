// The message boxes: CInfoDialog (OK) and CQuestionDialog (OK and Cancel), the boxes that exist only for
// their class name so the code can find the one it needs, the content-only dialogs, and the playing-mode
// dialog with its two buttons.
#pragma once

#include "game/dialogs/dialog.h"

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
