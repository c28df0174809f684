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
    // Shows the dialog over the action's own map; false when "Dialog" does not resolve. Fired by a list of
    // the story's own (a first enter, a timer's end), the dialog waits for its answer: until the player
    // gives one it is asked again, whatever ends the game in between.
    bool Execute() override;
    // A dialog still waiting for its answer is asked again when its map is entered (after a restart, or
    // on coming back to the place) unless it stands open already.
    void Enter() override;
    // The dialog it shows.
    std::shared_ptr<CHierarchyObject> GetOpenedAnswer() override;
    // The player answered the dialog it asked: nothing is left to ask.
    void NoteAnswered();
    bool IsAwaitingAnswer() const override { return m_AwaitingAnswer; }

    reference_ptr<CDialog> m_Dialog;
    // Set while the dialog it asked for the story waits for the player's answer; saved with the map.
    bool m_AwaitingAnswer = false;

private:
    void Ask(const std::shared_ptr<CDialog>& dialog);
    // Written through the field, so the change is announced like an edit.
    void SetAwaitingAnswer(bool awaiting);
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
