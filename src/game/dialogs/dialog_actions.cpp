// The dialog actions: show, hide and the in-game menu.
#include "game/dialogs/dialog_actions.h"

#include "game/dialogs/dialog.h"
#include "hierarchy/hierarchy.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"

namespace Tovik {

std::shared_ptr<CHierarchyObject> CShowDialogAction::GetOpenedAnswer()
{
    return m_Dialog.Lock();
}

bool CShowDialogAction::Execute()
{
    std::shared_ptr<CDialog> dialog = m_Dialog.Lock();
    if (!dialog)
        return false;
    dialog->Show(GetOwner(), CDialog::kFade);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CShowDialogAction, 0)
{
    bind.Field("Dialog", &CShowDialogAction::m_Dialog);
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
