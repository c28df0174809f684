// CProfileDialog: the list of profiles in its labels, highlight and selection, creating and deleting
// through the profile manager, the dialogs it opens, and the published instance.
#include "game/dialogs/profile_dialog.h"

#include "audio/sound_instance.h"
#include "game/dialogs/new_profile_dialog.h"
#include "game/dialogs/profile_checks.h"
#include "hierarchy/hierarchy.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "widgets/label_variants.h"

#include <algorithm>

namespace Tovik {

namespace {

// Weak, so publishing the dialog does not keep it alive. SetHierarchy fills it, DetachAll clears
// it, and the dialog placed last is the one found.
std::weak_ptr<CProfileDialog> s_profileDialog;

} // namespace

CProfileDialog::CProfileDialog() = default;
CProfileDialog::~CProfileDialog() = default;

std::shared_ptr<CProfileDialog> CProfileDialog::GetProfileDialog()
{
    // Null before a dialog is placed and after it is detached or destroyed, so callers have to
    // test the result.
    return s_profileDialog.lock();
}

void CProfileDialog::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CDialog::SetHierarchy(hierarchy);
    s_profileDialog = std::static_pointer_cast<CProfileDialog>(GetSelfObject());
}

void CProfileDialog::DetachAll()
{
    // Only the published dialog withdraws itself; otherwise tearing down an older one would
    // unpublish the one that replaced it.
    if (s_profileDialog.lock().get() == this)
        s_profileDialog.reset();
    CDialog::DetachAll();
}

void CProfileDialog::ReportProfileInUse()
{
    if (auto manager = CProfileManager::GetInstance())
        manager->RequestPlatformCredentials();
}

// The smaller of the manager's limit and the number of labels: a limit of 6 with 4 labels gives 4.
// Without a manager the labels alone decide.
int CProfileDialog::GetUsableSlotCount() const
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    const int labels = int(m_ProfileLabels.size());
    return manager ? std::min(manager->GetMaxProfilesCount(), labels) : labels;
}

int CProfileDialog::ClampSlot(int index) const
{
    // With 4 usable slots, 7 becomes 3 and -3 becomes -1. With none usable the upper bound is
    // itself -1, so the result is either a valid index into the labels or -1, and callers need to
    // test only for negative.
    const int slot = std::min(index, GetUsableSlotCount() - 1);
    return slot < 0 ? -1 : slot;
}

bool CProfileDialog::IsSlotFilled(int slot) const
{
    // Judged by the text on the label, not by the manager, so the mouse handlers ignore a slot
    // that looks empty to the player.
    if (slot < 0 || slot >= int(m_ProfileLabels.size()))
        return false;
    std::shared_ptr<CLabel> label = m_ProfileLabels[size_t(slot)].Lock();
    return label && !label->GetText().empty();
}

// Looks up by remembered name, not by position. If the list showed Ann and Bob and Ann has since
// been deleted elsewhere, slot 1 still finds Bob although he now stands at index 0. Before the
// first refresh no names are remembered and every slot gives null.
std::shared_ptr<IProfile> CProfileDialog::ProfileShownAt(int slot) const
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    if (!manager || slot < 0 || slot >= int(m_ListedNames.size()) || m_ListedNames[size_t(slot)].empty())
        return nullptr;
    return manager->FindProfileByName(m_ListedNames[size_t(slot)]);
}

// Rebuilds the labels and the remembered names from the manager, then brings highlight and
// selection back to its current profile. It also saves, so calling it is more than a redraw.
void CProfileDialog::RefreshProfileList()
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    if (!manager)
        return;
    const int count = manager->GetProfileCount();
    // Past this test the count fits the labels, which keeps the indexing by i below in range.
    if (count > GetUsableSlotCount())
        return;
    m_ListedCount = count;
    m_ListedNames.assign(m_ProfileLabels.size(), std::string());
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<IProfile> profile = manager->GetProfile(i);
        const std::string name = profile ? profile->GetName() : std::string();
        // Kept apart from the label's text because ProfileShownAt searches by the manager's own
        // name. This has to be filled before SelectSlot runs below, or the selection would look up
        // names from the previous list.
        m_ListedNames[size_t(i)] = name;
        if (auto label = m_ProfileLabels[size_t(i)].Lock())
            label->SetTextKey(name);
    }
    // Clears what an earlier, longer list left behind: with 5 labels and 2 profiles, slots 2 to 4
    // are emptied and stop reacting to the mouse.
    for (size_t i = size_t(count); i < m_ProfileLabels.size(); ++i)
        if (auto label = m_ProfileLabels[i].Lock())
            label->SetTextKey("");
    // A highlight the player had moved without selecting is lost here. A negative index clears the
    // highlight and selects nothing.
    const int current = manager->GetCurrentProfileIndex();
    HighlightSlot(current);
    SelectSlot(current);
    manager->Save();
}

void CProfileDialog::HighlightSlot(int index)
{
    // The slot is stored even without a panel, because the delete and select buttons work from it;
    // the panel only makes it visible.
    m_HighlightedSlot = ClampSlot(index);
    std::shared_ptr<CPanel> panel = m_SelectedPanel.Lock();
    if (!panel)
        return;
    std::shared_ptr<CLabel> label =
        m_HighlightedSlot >= 0 ? m_ProfileLabels[size_t(m_HighlightedSlot)].Lock() : nullptr;
    if (label) {
        panel->SetWorldPosition(label->GetWorldPosition());
        panel->MakeVisible();
    } else {
        panel->Hide();
    }
}

// Makes the profile of the slot the manager's current one and updates the active name. The
// highlight is left alone, so callers that want both to move call HighlightSlot too.
void CProfileDialog::SelectSlot(int index)
{
    const int slot = ClampSlot(index);
    // The profile the label showed, found by its name: a stale slot selects nothing rather than whatever
    // profile stands at that index now.
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    // A non-null result also proves that the manager exists, which the call below relies on.
    std::shared_ptr<IProfile> shown = manager ? ProfileShownAt(slot) : nullptr;
    if (shown)
        manager->SelectProfile(shown);
    if (auto active = m_ActiveNameLabel.Lock()) {
        std::shared_ptr<CLabel> label = slot >= 0 ? m_ProfileLabels[size_t(slot)].Lock() : nullptr;
        std::string name = label ? label->GetText() : std::string();
        // A slot that selected nobody leaves the active name naming the current player, not a gone one.
        if (label && !shown && manager) {
            std::shared_ptr<IProfile> current = manager->GetCurrentProfile();
            name = current ? current->GetName() : std::string();
        }
        active->SetTextKey(name);
    }
}

// The first click on a slot highlights it, the second selects it and closes the dialog. With slot
// 0 highlighted, clicking slot 2 only moves the highlight; clicking 2 again chooses it. After a
// refresh the current profile is already highlighted, so one click on it is enough.
void CProfileDialog::ClickSlot(int index)
{
    if (index == m_HighlightedSlot) {
        SelectSlot(index);
        Hide(false, kFade);
    } else {
        HighlightSlot(index);
    }
}

int CProfileDialog::FindLabelIndex(const std::shared_ptr<CRttiClass>& object) const
{
    if (!object)
        return -1;
    for (size_t i = 0; i < m_ProfileLabels.size(); ++i) {
        std::shared_ptr<CLabel> label = m_ProfileLabels[i].Lock();
        // Compares identity, not text. The label is cast to the base type the sender arrives as,
        // so both sides point to the same part of the object.
        if (label && static_cast<CRttiClass*>(label.get()) == object.get())
            return int(i);
    }
    return -1;
}

std::shared_ptr<CDialog> CProfileDialog::OpenChild(const char* className,
                                                   const std::shared_ptr<CHierarchy>& target,
                                                   const char* hideFunction)
{
    // When the project lacks the dialog, null is returned and nothing opens; the openers below
    // ignore the result.
    std::shared_ptr<CDialog> child = FindProjectDialog(className);
    if (!child)
        return nullptr;
    // Connected before the child is shown, so the handler is in place for the whole showing. The
    // handler has to disconnect itself again, as OnNewProfileDialogHide does, because each opening
    // connects anew.
    if (hideFunction)
        child->ConnectTrigger("OnHide", GetSelf(), hideFunction);
    child->Show(target, kFade);
    return child;
}

void CProfileDialog::OpenNewProfileDialog(const std::shared_ptr<CHierarchy>& target)
{
    OpenChild("CCreateNewProfileDialog", target, "OnNewProfileDialogHide");
}

void CProfileDialog::OpenDeleteQuestion(const std::shared_ptr<CHierarchy>& target)
{
    // No hide handler is needed: an accepted question finds this dialog through GetProfileDialog
    // and calls DeleteHighlightedProfile.
    OpenChild("CQuestionDeleteProfileDialog", target, nullptr);
}

void CProfileDialog::OpenListFullInfo(const std::shared_ptr<CHierarchy>& target)
{
    OpenChild("CInfoListFullDialog", target, nullptr);
}

void CProfileDialog::OpenNoProfileSelectedInfo(const std::shared_ptr<CHierarchy>& target)
{
    OpenChild("CInfoNoProfileSelectedDialog", target, nullptr);
}

void CProfileDialog::OnProfileLabelClick(const SEventCallInfo& info)
{
    // All labels share this handler, so the sender tells which slot was clicked. An empty slot
    // neither moves the highlight nor plays the sound.
    const int index = FindLabelIndex(info.sender);
    if (index < 0 || !IsSlotFilled(index))
        return;
    ClickSlot(index);
    PlayNamedSound(m_ProfileClickSound);
}

void CProfileDialog::OnProfileLabelEnter(const SEventCallInfo& info)
{
    const int index = FindLabelIndex(info.sender);
    if (index < 0 || !IsSlotFilled(index))
        return;
    if (static_cast<size_t>(index) < m_LabelEffects.size() && m_LabelEffects[index])
        m_LabelEffects[index]->ResumeEmitting();
    // The playing sound is kept so that leaving the label can cut it short.
    if (!m_ProfileOverSound.empty())
        m_OverSound = PlaySound(m_ProfileOverSound);
}

void CProfileDialog::OnProfileLabelLeave(const SEventCallInfo& info)
{
    // Done before the slot is examined, so the sound stops even if the label was emptied while the
    // mouse was over it.
    if (m_OverSound) {
        m_OverSound->Stop();
        m_OverSound.reset();
    }
    // The over effect stops emitting; its live particles run out on their own.
    const int index = FindLabelIndex(info.sender);
    if (index >= 0 && IsSlotFilled(index) && static_cast<size_t>(index) < m_LabelEffects.size() &&
        m_LabelEffects[index])
        m_LabelEffects[index]->StopEmitters();
}

void CProfileDialog::OnNewProfileClick(const SEventCallInfo&)
{
    PlayClickSound();
    // With 4 usable slots, 3 listed profiles lead to the new-profile dialog in place of this one;
    // with 4 this dialog stays open and the player is told that the list is full.
    if (m_ListedCount < GetUsableSlotCount()) {
        Hide(false, kFade);
        OpenNewProfileDialog(GetOwner());
    } else {
        OpenListFullInfo(GetOwner());
    }
}

void CProfileDialog::OnDeleteProfileClick(const SEventCallInfo&)
{
    PlayClickSound();
    // The highlight decides, not the manager's current profile. This dialog stays open behind the
    // question or the message.
    if (m_HighlightedSlot < 0)
        OpenNoProfileSelectedInfo(GetOwner());
    else
        OpenDeleteQuestion(GetOwner());
}

void CProfileDialog::OnSelectProfileClick(const SEventCallInfo&)
{
    PlayClickSound();
    if (m_HighlightedSlot < 0) {
        OpenNoProfileSelectedInfo(GetOwner());
        return;
    }
    // Ends the same way as the second click on a label: the dialog closes and the highlighted
    // profile becomes the current one.
    Hide(false, kFade);
    SelectSlot(m_HighlightedSlot);
}

void CProfileDialog::OnNewProfileDialogHide(const SEventCallInfo& info)
{
    if (info.sender)
        info.sender->DisconnectTrigger("OnHide", GetSelf(), "OnNewProfileDialogHide");
    auto created = CastByClassDescriptor<CCreateNewProfileDialog>(info.sender);
    // CreateProfile has already refreshed the count, so 1 means that the created profile is the
    // only one. A dialog closed without creating anything reports nothing.
    if (created && created->WasCreated() && m_ListedCount == 1)
        ReportProfileInUse();
}

bool CProfileDialog::CreateProfile(const std::string& name)
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    // Tests the count from the last refresh, independently of the button handler, since this
    // method can be called without going through it.
    if (!manager || m_ListedCount >= GetUsableSlotCount())
        return false;
    // Her files and the choice of her are one write.
    if (!manager->CreateChosenProfile(name))
        return false;
    // Puts the new name into its label and moves highlight and active name to the manager's
    // current profile.
    RefreshProfileList();
    return true;
}

// Returns true only when the manager deleted the profile. The target is used only if the list is
// empty afterwards, as the place where the new-profile dialog opens.
bool CProfileDialog::DeleteHighlightedProfile(const std::shared_ptr<CHierarchy>& target)
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    if (!manager || m_HighlightedSlot < 0)
        return false;
    // The profile whose name the player saw highlighted; none when it has gone meanwhile.
    std::shared_ptr<IProfile> profile = ProfileShownAt(m_HighlightedSlot);
    if (!profile) {
        // The list the player saw is out of date; it is shown as it stands now.
        RefreshProfileList();
        return false;
    }
    const bool deleted = manager->DeleteProfile(profile);
    // Refreshed even when the deletion failed, so the emptiness test below works on the manager's
    // present list.
    RefreshProfileList();
    if (m_ListedCount == 0) {
        Hide(false, kFade);
        OpenNewProfileDialog(target);
    }
    return deleted;
}

void CProfileDialog::Show(const std::shared_ptr<CHierarchy>& target, float fade)
{
    // CheckProfiles marks the check as done, so it runs here at most once, and not at all when the
    // start-up action has already run it. If it opened another dialog, this showing is dropped and
    // a later call goes straight to the base.
    if (!m_CheckDone && CheckProfiles(target))
        return;
    CDialog::Show(target, fade);
}

bool CProfileDialog::CollectFontNames(const std::string& fieldName, int contentPart,
                                      std::vector<std::string>& fonts, std::string& extraCharacters)
{
    // This text must match the name under which the charset field is bound below. For that field
    // the fonts of every place that shows or edits a profile name are added: the list labels, the
    // active name and the edit box of the new-profile dialog.
    if (fieldName != "Valid charset for profile name")
        return CDialog::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
    for (auto& reference : m_ProfileLabels)
        if (auto label = reference.Lock())
            fonts.push_back(label->GetFontName());
    if (auto active = m_ActiveNameLabel.Lock())
        fonts.push_back(active->GetFontName());
    if (auto created =
            std::dynamic_pointer_cast<CCreateNewProfileDialog>(FindProjectDialog("CCreateNewProfileDialog")))
        fonts.push_back(created->GetEditBoxFontName());
    return true;
}

void CProfileDialog::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CDialog::CollectFontUsage(records);
    // A name is typed from the valid characters; a player whose file has lost its name is shown by the
    // game's text for damaged data.
    auto names = [&](const CLabel& label) {
        records.emplace_back(label.GetFontName(), m_ValidCharset);
        records.emplace_back(label.GetFontName(), CProfile::kDamagedNameKey);
    };
    for (auto& reference : m_ProfileLabels)
        if (auto label = reference.Lock())
            names(*label);
    if (auto active = m_ActiveNameLabel.Lock())
        names(*active);
    // Only the valid characters are recorded for the edit box: it is where names are typed, while
    // the text for damaged data belongs to the labels.
    if (auto created =
            std::dynamic_pointer_cast<CCreateNewProfileDialog>(FindProjectDialog("CCreateNewProfileDialog")))
        records.emplace_back(created->GetEditBoxFontName(), m_ValidCharset);
}

void CProfileDialog::PostLoad()
{
    CDialog::PostLoad();
    // In the editor nothing is filled or connected, which also keeps the refresh from saving
    // profiles there.
    if (IsInEditorMap())
        return;
    RefreshProfileList();
    auto self = GetSelf();
    std::shared_ptr<CParticleEffect2D> effect = m_OverEffect.Lock();
    m_LabelEffects.clear();
    for (auto& reference : m_ProfileLabels) {
        std::shared_ptr<CLabel> label = reference.Lock();
        if (!label)
            continue;
        label->ConnectTrigger("OnClick", self, "OnProfileLabelClick");
        label->ConnectTrigger("OnMouseEnter", self, "OnProfileLabelEnter");
        label->ConnectTrigger("OnMouseLeave", self, "OnProfileLabelLeave");
        std::shared_ptr<CParticleEffect2D> copy;
        // Each label gets its own clone, so hovering over one slot does not start the effect on
        // the others. Without an effect, or if it has no owner to clone from, the copy stays null
        // and the label simply has no hover effect.
        if (effect)
            if (std::shared_ptr<CHierarchy> from = effect->GetOwner())
                copy = CastByClassDescriptor<CParticleEffect2D>(from->Clone(effect, label));
        if (copy)
            copy->SetPosition(vec2{0.0f, 0.0f});
        m_LabelEffects.push_back(copy);
    }
    // An unset button is passed over, so a layout may leave out any of the three.
    auto wire = [&](const std::shared_ptr<CWidget>& button, const char* function) {
        if (!button)
            return;
        button->ConnectTrigger("OnClick", self, function);
        button->ConnectTrigger("OnMouseEnter", self, "OnWidgetOver");
    };
    wire(m_NewProfileButton.Lock(), "OnNewProfileClick");
    wire(m_DeleteProfileButton.Lock(), "OnDeleteProfileClick");
    wire(m_SelectProfileButton.Lock(), "OnSelectProfileClick");
}

TOVIK_IMPLEMENT_CLASS(CProfileDialog, 0)
{
    // The function names bound here must match the strings given to ConnectTrigger and
    // DisconnectTrigger, including OnCorruptedProfilesHide, which is connected by
    // ShowCorruptedProfiles.
    bind.Field("Label with active profile name", &CProfileDialog::m_ActiveNameLabel);
    bind.Field("Profile Labels", &CProfileDialog::m_ProfileLabels);
    bind.Field("New Profile Button", &CProfileDialog::m_NewProfileButton);
    bind.Field("Delete Profile Button", &CProfileDialog::m_DeleteProfileButton);
    bind.Field("Select Profile Button", &CProfileDialog::m_SelectProfileButton);
    bind.Field("Selected Panel", &CProfileDialog::m_SelectedPanel);
    bind.Field("Over Effect", &CProfileDialog::m_OverEffect);
    bind.Field("Profile Over Sound", &CProfileDialog::m_ProfileOverSound);
    bind.Field("Profile Click Sound", &CProfileDialog::m_ProfileClickSound);
    bind.Field("Valid charset for profile name", &CProfileDialog::m_ValidCharset, FIELD_TEXT);
    bind.Function(MakeFunctionDef("OnProfileLabelClick", &CProfileDialog::OnProfileLabelClick));
    bind.Function(MakeFunctionDef("OnProfileLabelEnter", &CProfileDialog::OnProfileLabelEnter));
    bind.Function(MakeFunctionDef("OnProfileLabelLeave", &CProfileDialog::OnProfileLabelLeave));
    bind.Function(MakeFunctionDef("OnNewProfileClick", &CProfileDialog::OnNewProfileClick));
    bind.Function(MakeFunctionDef("OnDeleteProfileClick", &CProfileDialog::OnDeleteProfileClick));
    bind.Function(MakeFunctionDef("OnSelectProfileClick", &CProfileDialog::OnSelectProfileClick));
    bind.Function(MakeFunctionDef("OnCorruptedProfilesHide", &CProfileDialog::OnCorruptedProfilesHide));
    bind.Function(MakeFunctionDef("OnNewProfileDialogHide", &CProfileDialog::OnNewProfileDialogHide));
}

} // namespace Tovik
