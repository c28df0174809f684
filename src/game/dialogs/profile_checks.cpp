// The start-up checks, the profile dialog's profile check with its corrupted-profile report, and the delete
// question.
#include "game/dialogs/profile_checks.h"

#include "core/zull.h"
#include "game/dialogs/new_profile_dialog.h"
#include "game/dialogs/profile_dialog.h"
#include "hierarchy/hierarchy.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "widgets/label_variants.h"

#include <string>

namespace Tovik {

// ---- the action -------------------------------------------------------------------------------------------

bool CCheckProfilesAction::Execute()
{
    // The step is reset first, so executing the action again starts from the sound card. When
    // nothing has to be waited for, the step goes from 0 to 1 here, to 2 after the profile check
    // in RunSteps, and to 3 on the pass that ends the loop.
    m_Step = 0;
    const bool waits = CheckSoundCard();
    ++m_Step;
    if (!waits)
        RunSteps();
    return true;
}

// Runs the check of the current step and returns whether the caller has to stop. The step advances
// even when a box was opened, so the hide handler carries on with the next check instead of
// repeating this one. Past the last check it returns true as well, which ends a caller's loop.
bool CCheckProfilesAction::RunStep()
{
    if (m_Step != 0 && m_Step != 1) {
        ++m_Step;
        return true;
    }
    const bool waits = m_Step == 0 ? CheckSoundCard() : CheckProfilesStep();
    ++m_Step;
    return waits;
}

// Loops only while the checks open nothing; the first one that waits leaves the rest to a later
// trigger.
void CCheckProfilesAction::RunSteps()
{
    for (;;) {
        if (m_Step != 0 && m_Step != 1) {
            ++m_Step;
            return;
        }
        if (RunStep())
            return;
    }
}

bool CCheckProfilesAction::CheckSoundCard()
{
    // A missing engine is treated like a missing sound device. When the project has no such box,
    // the result is false, so the start goes on to the profiles instead of waiting for a hide that
    // cannot come.
    IZull* engine = GetEngine();
    if (engine && engine->GetAudioDevice())
        return false;
    std::shared_ptr<IProjectDialogs> project = ProjectDialogs(GetProject());
    std::shared_ptr<CDialog> box =
        project ? AsDialog(project->FindDialog("CInfoNoSoundCardDialog")) : nullptr;
    if (!box)
        return false;
    box->Show(GetOwner(), CDialog::kFade);
    // This connection is what resumes the checks: Execute stops with the step at 1, and
    // CurrentDialogHiden continues from there.
    box->ConnectTrigger("OnHide", GetSelf(), "CurrentDialogHiden");
    return true;
}

bool CCheckProfilesAction::CheckProfilesStep()
{
    // Nothing is connected here, because the profile dialog handles the hiding of the dialogs it
    // opens. Without a published profile dialog the step counts as passed.
    std::shared_ptr<CProfileDialog> profiles = CProfileDialog::GetProfileDialog();
    return profiles && profiles->CheckProfiles(GetOwner());
}

void CCheckProfilesAction::CurrentDialogHiden(const SEventCallInfo& info)
{
    // Disconnected before going on, so a later showing of the same box does not advance the steps
    // again.
    if (info.sender)
        info.sender->DisconnectTrigger("OnHide", GetSelf(), "CurrentDialogHiden");
    if (m_Step != 0 && m_Step != 1) {
        ++m_Step;
        return;
    }
    if (!RunStep())
        RunSteps();
}

TOVIK_IMPLEMENT_CLASS(CCheckProfilesAction, 0)
{
    bind.Function(MakeFunctionDef("CurrentDialogHiden", &CCheckProfilesAction::CurrentDialogHiden));
}

// ---- the profile dialog's check ---------------------------------------------------------------------------

bool CProfileDialog::CheckProfiles(const std::shared_ptr<CHierarchy>& target)
{
    // Corrupted profiles are set aside before the list is refreshed, so the count tested below is
    // of those that remain. The result is true when the report is open or a new profile was asked
    // for, and Show then leaves this dialog unshown; with two profiles left and no report it is
    // false.
    ShowCorruptedProfiles(target);
    m_CheckDone = true;
    RefreshProfileList();
    if (m_CorruptedReportOpen || m_ListedCount != 0) {
        ReportProfileInUse();
        return m_CorruptedReportOpen;
    }
    OpenNewProfileDialog(target);
    return true;
}

// Without a report dialog in the project the corrupted profiles are still set aside, but no
// message opens and the check does not wait.
void CProfileDialog::ShowCorruptedProfiles(const std::shared_ptr<CHierarchy>& target)
{
    auto report = std::dynamic_pointer_cast<CInfoCorruptedProfilesDialog>(
        FindProjectDialog("CInfoCorruptedProfilesDialog"));
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    std::vector<std::shared_ptr<IProfile>> corrupted;
    int reported = 0;
    if (manager) {
        // A player is named as the player knows it; a file that no longer holds a name is told by the
        // game's word for a player and the file's number.
        auto name = [base = LocalisedText("CORRUPTED_PROFILE_NAME")](const std::string& known, int number) {
            return known.empty() ? base + " " + std::to_string(number) : known;
        };
        const int count = manager->GetProfileCount();
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<IProfile> profile = manager->GetProfile(i);
            if (!profile || !profile->IsCorrupted())
                continue;
            // Only collected here: setting aside waits until the walk by index is over, so neither
            // the positions nor the reported numbers can shift during it.
            corrupted.push_back(profile);
            // Numbers start at one: a nameless profile at index 2 is reported as the localised
            // word followed by 3.
            if (report)
                report->AddProfileName(name(profile->GetName(), i + 1));
        }
        // The players whose files did not read at all were set aside by the load; they are told of once.
        for (const CProfileManager::SUnreadableProfile& lost : manager->GetUnreadableProfiles())
            if (report)
                report->AddProfileName(name(lost.name, lost.fileNumber));
        // Summed before the unreadable ones are cleared; two corrupted and one unreadable give 3.
        // Names that found no free label are counted too.
        reported = int(corrupted.size() + manager->GetUnreadableProfiles().size());
        manager->ClearUnreadableProfiles();
        // A corrupted profile is set aside, not deleted: its file is kept under a ".damaged" name and its
        // saves stay, for whoever can mend them.
        for (const auto& profile : corrupted) {
            auto read = std::dynamic_pointer_cast<CProfile>(profile);
            const std::string reason = read ? read->GetCorruptionReason() : std::string();
            manager->SetProfileAside(profile, reason.empty() ? "it is corrupted" : reason);
        }
    }
    if (report && reported != 0) {
        report->Show(target, kFade);
        report->ConnectTrigger("OnHide", GetSelf(), "OnCorruptedProfilesHide");
        m_CorruptedReportOpen = true;
    } else {
        m_CorruptedReportOpen = false;
    }
}

// Finishes what CheckProfiles left open while the report was up. If no profile is listed, the
// new-profile dialog opens on the report's owner, or on this dialog's own when the sender is not a
// hierarchy object.
void CProfileDialog::OnCorruptedProfilesHide(const SEventCallInfo& info)
{
    auto sender = CastByClassDescriptor<CHierarchyObject>(info.sender);
    if (sender)
        sender->DisconnectTrigger("OnHide", GetSelf(), "OnCorruptedProfilesHide");
    m_CorruptedReportOpen = false;
    RefreshProfileList();
    if (m_ListedCount != 0)
        ReportProfileInUse();
    else
        OpenNewProfileDialog(sender ? sender->GetOwner() : GetOwner());
}

// ---- the report and the delete question -------------------------------------------------------------------

void CInfoCorruptedProfilesDialog::AddProfileName(const std::string& name)
{
    if (m_NameCount >= int(m_ProfileLabels.size()))
        return;
    if (auto label = m_ProfileLabels[size_t(m_NameCount)].Lock())
        label->SetTextKey(name);
    // The count advances even when the label reference resolves to nothing, so the next name goes
    // to the following label.
    ++m_NameCount;
}

void CInfoCorruptedProfilesDialog::Hide()
{
    CInfoDialog::Hide();
    // Back to zero so that the next report fills the labels from the first one again.
    m_NameCount = 0;
    for (auto& reference : m_ProfileLabels)
        if (auto label = reference.Lock())
            label->SetTextKey("");
}

void CInfoCorruptedProfilesDialog::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CInfoDialog::CollectFontUsage(records);
    for (auto& reference : m_ProfileLabels)
        if (auto label = reference.Lock()) {
            // A nameless player's entry is put together at run time from the localised word, a
            // space and a number, so the font needs the characters of all three.
            records.emplace_back(label->GetFontName(), " 0123456789");
            records.emplace_back(label->GetFontName(), "CORRUPTED_PROFILE_NAME");
        }
}

TOVIK_IMPLEMENT_CLASS(CInfoCorruptedProfilesDialog, 0)
{
    bind.Field("Profile Labels", &CInfoCorruptedProfilesDialog::m_ProfileLabels)
        .Description("A list of Label objects, which will display profile names.");
}

void CQuestionDeleteProfileDialog::OnAccepted()
{
    // The question carries no profile of its own: the slot highlighted at the moment of the answer
    // decides. The owner is passed on as the place for the new-profile dialog, should the last
    // profile go.
    if (std::shared_ptr<CProfileDialog> profiles = CProfileDialog::GetProfileDialog())
        profiles->DeleteHighlightedProfile(GetOwner());
}

TOVIK_IMPLEMENT_CLASS(CQuestionDeleteProfileDialog, 0) {}

} // namespace Tovik
