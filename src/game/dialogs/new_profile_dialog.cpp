// CCreateNewProfileDialog: the proposal, the edit box's character set, OK and the refusal box, and the
// hide that waits for a first profile.
#include "game/dialogs/new_profile_dialog.h"

#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "game/dialogs/profile_dialog.h"
#include "profiles/profile_manager.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "widgets/edit_box.h"

namespace Tovik {

// Asks for the name of a new profile and stays open until there is a current one. Show fills the
// edit box with a proposed name, and OnOKClick passes the text to the profile dialog's
// CreateProfile, then hides the box or shows the refusal. This check governs the cancel button,
// the cancel key and Hide alike. A profile therefore has to be current by the time OnOKClick calls
// Hide, or the box stays.
bool HasCurrentProfile()
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    return manager && manager->GetCurrentProfile();
}

// Falls back to the key itself when the engine, the locale system or the text is missing, so a
// non-empty key gives a usable name.
std::string LocalisedText(const std::string& key)
{
    IZull* engine = GetEngine();
    std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
    std::string text;
    if (locale && locale->GetText(key.c_str(), text))
        return text;
    return key;
}

void CCreateNewProfileDialog::PostLoad()
{
    CDialog::PostLoad();
    const bool editor = IsInEditorMap();
    if (!editor)
        WireButton(m_OKWidget.Lock(), "OnOKClick");
    if (auto cancel = m_CancelWidget.Lock()) {
        // Keeps the colour from the content before Show can replace it with the inactive one.
        m_ActiveCancelColor = cancel->GetColor();
        if (!editor)
            WireButton(cancel, "OnCancelClick");
    }
    if (!editor)
        if (auto box = m_EditBox.Lock())
            box->ConnectTrigger("OnAccept", GetSelf(), "OnOKClick");
}

void CCreateNewProfileDialog::Show(const std::shared_ptr<CHierarchy>& target, float fade)
{
    CDialog::Show(target, fade);
    if (auto box = m_EditBox.Lock()) {
        // The allowed characters belong to the profile dialog and are applied before any text is
        // put in. Without that dialog the edit box keeps the set it has.
        if (auto profiles = CProfileDialog::GetProfileDialog())
            box->SetValidCharset(profiles->m_ValidCharset);
        if (!m_DefaultPlayerName.empty()) {
            box->SetTextAndMoveCaretToEnd(MakeDefaultName());
            box->SetReplaceOnInput(true);
        } else {
            box->SetText("");
        }
    }
    if (auto cancel = m_CancelWidget.Lock()) {
        // Checked at each Show, because a profile may have been made or removed since the last
        // one.
        const bool active = HasCurrentProfile();
        cancel->SetColor(active ? m_ActiveCancelColor : m_InactiveCancelColor);
        cancel->SetEnabled(active);
    }
}

std::string CCreateNewProfileDialog::MakeDefaultName() const
{
    const std::string base = LocalisedText(m_DefaultPlayerName);
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    if (!manager)
        return base;
    std::string name = base;
    // The number is added to the base, not to the last attempt: with "Player" and "Player1" taken,
    // the result is "Player2".
    for (int k = 1; manager->FindProfileByName(name); ++k)
        name = base + std::to_string(k);
    return name;
}

std::string CCreateNewProfileDialog::GetEditBoxFontName() const
{
    std::shared_ptr<CEditBox> box = m_EditBox.Lock();
    return box ? box->GetFontName() : std::string();
}

bool CCreateNewProfileDialog::CanCancelByKey()
{
    return HasCurrentProfile();
}

void CCreateNewProfileDialog::OnOKClick()
{
    PlayClickSound();
    std::shared_ptr<CEditBox> box = m_EditBox.Lock();
    // Without an edit box the name is empty and still goes to CreateProfile, whose result decides.
    const std::string name = box ? box->GetText() : std::string();
    std::shared_ptr<CProfileDialog> profiles = CProfileDialog::GetProfileDialog();
    if (profiles && profiles->CreateProfile(name)) {
        // Set before Hide, so code run by the hide already finds it.
        m_Created = true;
        Hide(false, kFade);
        return;
    }
    // The box is not hidden on a refusal, and the typed name stays for correction.
    if (std::shared_ptr<CDialog> refused = FindProjectDialog("CInfoBadProfileNameDialog"))
        refused->Show(GetOwner(), kFade);
}

void CCreateNewProfileDialog::Hide(bool cancel, float fade)
{
    // Without a current profile the player has to make one: nothing closes the box.
    if (!HasCurrentProfile())
        return;
    CDialog::Hide(cancel, fade);
    // Only a cancel leads back to the profile list; a created profile just closes the box.
    if (cancel)
        if (std::shared_ptr<CDialog> profiles = FindProjectDialog("CProfileDialog"))
            profiles->Show(GetOwner(), fade);
    if (auto box = m_EditBox.Lock())
        box->Clear();
}

TOVIK_IMPLEMENT_CLASS(CCreateNewProfileDialog, 0)
{
    bind.Field("Default Player Name", &CCreateNewProfileDialog::m_DefaultPlayerName, FIELD_TEXT);
    bind.Field("Edit Box", &CCreateNewProfileDialog::m_EditBox)
        .Description("Edit Box ktory ma byc czyszczony");
    bind.Field("OK Widget", &CCreateNewProfileDialog::m_OKWidget);
    bind.Field("Cancel Widget", &CCreateNewProfileDialog::m_CancelWidget);
    bind.Field("Inactive Cancel Color", &CCreateNewProfileDialog::m_InactiveCancelColor);
    // The cancel button has no handler of its own here: the name wired in PostLoad leads to the
    // base class's exit.
    bind.Function(MakeFunctionDef("OnCancelClick", &CDialog::OnExitClick));
    bind.Function(MakeFunctionDef("OnOKClick", &CCreateNewProfileDialog::OnOKClick));
}

} // namespace Tovik
