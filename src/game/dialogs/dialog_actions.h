// The actions that open and close dialogs from the content's events: show a dialog over the action's map,
// hide one as accepted or cancelled, and open the project's in-game menu. None of them acts in the hint
// probe.
#pragma once

#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CDialog;

class CShowDialogAction : public CActionLogic {
    TOVIK_CLASS(CShowDialogAction, CActionLogic)
public:
    bool ProbeTest() override { return false; }
    // Shows the dialog over the action's own map; false when "Dialog" does not resolve.
    bool Execute() override;
    // The dialog it shows.
    std::shared_ptr<CHierarchyObject> GetOpenedAnswer() override;

    reference_ptr<CDialog> m_Dialog;
};

class CHideDialogAction : public CActionLogic {
    TOVIK_CLASS(CHideDialogAction, CActionLogic)
public:
    bool ProbeTest() override { return false; }
    // Hides the dialog, cancelled by "Is Cancel"; false when "Dialog" does not resolve.
    bool Execute() override;

    reference_ptr<CDialog> m_Dialog;
    bool m_IsCancel = false;
};

class CShowInGameMenuAction : public CActionLogic {
    TOVIK_CLASS(CShowInGameMenuAction, CActionLogic)
public:
    bool ProbeTest() override { return false; }
    // Shows the project's in-game menu over the action's map; false without one.
    bool Execute() override;
};

} // namespace Tovik
