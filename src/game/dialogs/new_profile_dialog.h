// CCreateNewProfileDialog: the box in which the player types a new profile's name. It proposes a numbered
// default name, lets only the profile dialog's characters be typed, creates the profile through the profile
// dialog on OK and reports a refused name; while the player has no current profile it cannot be closed
// any other way.
#pragma once

#include "game/dialogs/dialog.h"

#include <string>

namespace Tovik {

class CEditBox;

class CCreateNewProfileDialog : public CDialog {
    TOVIK_CLASS(CCreateNewProfileDialog, CDialog)
public:
    void PostLoad() override;
    using CDialog::Show;
    void Show(const std::shared_ptr<CHierarchy>& target, float fade) override;
    using CDialog::Hide;
    void Hide(bool cancel, float fade) override;
    bool CanCancelByKey() override;

    void OnOKClick();
    // The proposal: the text of "Default Player Name", numbered from 1 while a profile has that name.
    std::string MakeDefaultName() const;
    std::string GetEditBoxFontName() const;
    bool WasCreated() const { return m_Created; }

    std::string m_DefaultPlayerName;
    // Resolving a reference caches the object, so the const queries resolve it too.
    mutable reference_ptr<CEditBox> m_EditBox;
    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
    color m_InactiveCancelColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    color m_ActiveCancelColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_Created = false;
};

// True when the profile manager exists and has a current profile.
bool HasCurrentProfile();

// The localised text of a key, the key itself when the dictionary lacks it.
std::string LocalisedText(const std::string& key);

} // namespace Tovik
