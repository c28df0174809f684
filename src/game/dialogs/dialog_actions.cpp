// The dialog actions: show, hide and the in-game menu.
#include "game/dialogs/dialog_actions.h"

#include "game/dialogs/dialog.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/property.h"

namespace Tovik {

// Runs the content's dialog actions: each resolves its dialog, returns false when there is none,
// and otherwise shows or hides it with CDialog::kFade. The show action also keeps a flag for an
// unanswered story dialog. Execute raises it, Ask then registers the action with the dialog as its
// asker, NoteAnswered lowers it, and Enter reads it to ask again.
std::shared_ptr<CHierarchyObject> CShowDialogAction::GetOpenedAnswer()
{
    return m_Dialog.Lock();
}

bool CShowDialogAction::Execute()
{
    std::shared_ptr<CDialog> dialog = m_Dialog.Lock();
    if (!dialog)
        return false;
    // Nothing fires a list of the story's own again after a restart: its dialog waits for the answer.
    if (IsStoryOwnListRunning())
        SetAwaitingAnswer(true);
    // Comes after the flag is set, because Ask reads the flag; the other way round the dialog
    // would be shown with no asker registered.
    Ask(dialog);
    return true;
}

void CShowDialogAction::Enter()
{
    CActionLogic::Enter();
    if (!m_AwaitingAnswer)
        return;
    std::shared_ptr<CDialog> dialog = m_Dialog.Lock();
    // A dialog that does not resolve leaves the flag standing, so the next Enter tries again.
    if (dialog && !dialog->IsOnStack())
        Ask(dialog);
}

void CShowDialogAction::Ask(const std::shared_ptr<CDialog>& dialog)
{
    dialog->Show(GetOwner(), CDialog::kFade);
    if (m_AwaitingAnswer)
        dialog->SetStoryAsker(std::static_pointer_cast<CShowDialogAction>(GetSelf()));
}

void CShowDialogAction::NoteAnswered()
{
    SetAwaitingAnswer(false);
}

void CShowDialogAction::SetAwaitingAnswer(bool awaiting)
{
    if (m_AwaitingAnswer == awaiting)
        return;
    // Must be the name bound below; if the lookup finds nothing, the member is written directly
    // and no change is announced.
    if (std::shared_ptr<IProperty> field = FindProperty("Awaiting Answer", ""))
        field->SetBool(awaiting);
    else
        m_AwaitingAnswer = awaiting;
}

TOVIK_IMPLEMENT_CLASS(CShowDialogAction, 0)
{
    bind.Field("Dialog", &CShowDialogAction::m_Dialog);
    bind.Field("Awaiting Answer", &CShowDialogAction::m_AwaitingAnswer, FIELD_EDITOR_1);
}

bool CHideDialogAction::Execute()
{
    std::shared_ptr<CDialog> dialog = m_Dialog.Lock();
    if (!dialog)
        return false;
    dialog->Hide(m_IsCancel, CDialog::kFade);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CHideDialogAction, 0)
{
    bind.Field("Dialog", &CHideDialogAction::m_Dialog);
    bind.Field("Is Cancel", &CHideDialogAction::m_IsCancel);
}

bool CShowInGameMenuAction::Execute()
{
    std::shared_ptr<IProjectDialogs> project = ProjectDialogs(GetProject());
    std::shared_ptr<CDialog> menu = project ? AsDialog(project->FindInGameMenu()) : nullptr;
    if (!menu)
        return false;
    menu->Show(GetOwner(), CDialog::kFade);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CShowInGameMenuAction, 0) {}

} // namespace Tovik
