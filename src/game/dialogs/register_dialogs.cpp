// The dialogs' registration: their classes in one list, and the close hook of the dialog stack.
#include "game/dialogs/register_dialogs.h"

#include "game/dialogs/dialog_actions.h"
#include "game/dialogs/difficulty_dialog.h"
#include "game/dialogs/in_game_menu.h"
#include "game/dialogs/new_profile_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/page_container.h"
#include "game/dialogs/profile_checks.h"
#include "game/dialogs/profile_dialog.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_services.h"
#include "project/project_parts.h"

namespace Tovik {

namespace {

// What the dialogs room answers the maps: a dialog closed from the stack runs its own answer between the
// trigger and the event list.
class CDialogServices final : public IHierarchyDialogs {
public:
    void HandleDialogClose(const std::shared_ptr<CHierarchyObject>& object, bool cancel) override
    {
        // An answer to what the story asked is progress: it is not asked again after a restart.
        bool answers = false;
        if (std::shared_ptr<CDialog> dialog = AsDialog(object)) {
            if (cancel)
                dialog->OnCancelled();
            else
                dialog->OnAccepted();
            answers = dialog->NoteAnswered();
        }
        // An answer that runs actions of the story is progress too: it is saved where the player is soon
        // after.
        if (object && !answers)
            VisitListMembers(*object, cancel ? "OnCancel" : "OnAccept", [&](const HierarchyObjectPtr&) {
                answers = true;
                return false;
            });
        if (std::shared_ptr<IProjectPlay> project = ProjectPlay(answers ? object->GetProject() : nullptr))
            project->RequestSave();
    }
    // No answer: nothing of the story changes, so nothing asks a save.
    bool DismissDialog(const std::shared_ptr<CHierarchyObject>& object) override
    {
        IProjectDialog* dialog = AsProjectDialog(object);
        if (dialog)
            dialog->Dismiss();
        return dialog != nullptr;
    }
};

} // namespace

void RegisterDialogClasses()
{
    CDialog::GetStaticClass();
    CShowDialogAction::GetStaticClass();
    CHideDialogAction::GetStaticClass();
    CShowInGameMenuAction::GetStaticClass();
    CInfoDialog::GetStaticClass();
    CInfoListFullDialog::GetStaticClass();
    CInfoBadProfileNameDialog::GetStaticClass();
    CInfoNoProfileSelectedDialog::GetStaticClass();
    CInfoBadScreenSizeDialog::GetStaticClass();
    CInfoSaveFailedDialog::GetStaticClass();
    CInfoNoSoundCardDialog::GetStaticClass();
    CQuestionDialog::GetStaticClass();
    CQuestionQuitDialog::GetStaticClass();
    CQuestionBackToMenuDialog::GetStaticClass();
    CQuestionDeleteProfileDialog::GetStaticClass();
    CCreateNewProfileDialog::GetStaticClass();
    CInfoCorruptedProfilesDialog::GetStaticClass();
    CInGameMenuDialog::GetStaticClass();
    CMoreInfoDialog::GetStaticClass();
    CHelpDialog::GetStaticClass();
    CPlayingModeDialog::GetStaticClass();
    CExtrasDialog::GetStaticClass();
    CProfileDialog::GetStaticClass();
    COptionsDialog::GetStaticClass();
    CDifficultyLevelDialog::GetStaticClass();
    CCheckProfilesAction::GetStaticClass();
    CPageContainer::GetStaticClass();
    CPageNumberLabel::GetStaticClass();
    CPage::GetStaticClass();
    CPageContainerAction::GetStaticClass();
    CShowNextPageAction::GetStaticClass();
    CShowPrevPageAction::GetStaticClass();
    CShowPageAction::GetStaticClass();

    InstallHierarchyDialogs(std::make_shared<CDialogServices>());
}

} // namespace Tovik
