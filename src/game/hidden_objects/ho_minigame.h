// The hidden-object minigames: CHoMinigameBase, a small puzzle played inside a hidden-object scene with its
// start, pause, resume, cancel and win; CHoMinigameBackground, the frame it is shown in with its show and
// hide transitions; and CHoMinigameConfig, the empty base of the per-puzzle configurations.
#pragma once

#include "game/board_kit/minigame_events.h"
#include "game/finished_board_input.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <memory>

namespace Tovik {

class CHOInstance;
class CHoMinigameBackground;
class CScenario;

class CHoMinigameConfig : public CHierarchyObject {
    TOVIK_CLASS(CHoMinigameConfig, CHierarchyObject)
public:
    CHoMinigameConfig();
    ~CHoMinigameConfig() override;
};

// The game events the minigame reports, always in the category "Minigame", are every minigame's
// (SMinigameEvents), and so is the refusal of input of a finished board (IFinishedBoardInput).
class CHoMinigameBase : public CWidget, public SMinigameEvents, public IFinishedBoardInput {
    TOVIK_CLASS(CHoMinigameBase, CWidget)
public:
    CHoMinigameBase();
    ~CHoMinigameBase() override;

    // Entering the location of a running, unpaused minigame reports "Enter" and "Start" once.
    void Enter() override;
    // The hit test of the board: once the minigame is finished (and it takes no input then), a hit on
    // anything under it lands on nothing, save the way back of its map (IFinishedBoardInput).
    HierarchyObjectPtr GetObjectAt(const vec2& point, bool force, bool& found) override;

    // The minigame's own operations, in slot order.
    virtual void ShowMinigame();
    virtual void HideMinigame();
    virtual bool IsMinigameActive() const { return m_MinigameActive; }
    virtual bool IsMinigamePaused() const { return m_MinigamePaused; }
    virtual bool IsMinigameFinished() const { return m_Finished; }
    // The background's answer, or without one whether the minigame is visible in the tree.
    virtual bool IsMinigameShown();
    // The instance's location or zoom is left: a reported entry is closed with "Finish" (cancel) and "Leave".
    virtual void LeaveMinigame();
    virtual bool BlocksHOScene() { return false; }
    // The base can never start; a concrete minigame prepares its board and answers true.
    virtual bool CanStartMinigame() { return false; }
    // The checks of the board as it starts: a field whose value leaves it solved before any move is warned
    // of (WarnStartsSolved: the map, the object, the field). Run once a load, as the round starts and on
    // the first entry of a round resumed from a save (which runs no start). None in the base.
    virtual void CheckStartingBoard() {}
    virtual bool CanPauseMinigame() { return true; }
    virtual bool CanResumeMinigame() { return true; }
    virtual bool OnHOInputChanged() { return false; }
    virtual bool OnBeforeCancel() { return true; }

    // Copies the template background (and a configuration outside it) next to the minigame, re-points the
    // references at the copies and the copied actions that named the attach node at the minigame, and hangs
    // the minigame under the copy. False, with the scene unchanged, without a parent, a background or a copy.
    bool AttachToInstance(const std::shared_ptr<CHOInstance>& instance);

    void StartMinigame();
    void PauseMinigame();
    void ResumeMinigame();
    void CancelMinigame();
    void WinMinigame();

    std::shared_ptr<CHoMinigameBackground> GetBackground();
    std::shared_ptr<CHoMinigameConfig> GetConfig();
    std::shared_ptr<CHOInstance> GetInstance();
    // "Move" with "Good" for kind 1, "Wrong" for kind 2 and no result otherwise, while active.
    void ReportMove(int kind);
    // The instance and its scene root are hidden, or shown again, when the background asks for it.
    void HideHOScene();
    void ShowHOScene();
    bool IsEntryReported() const { return m_entryReported; }

    bool m_MinigameActive = false;
    bool m_Finished = false;
    bool m_MinigamePaused = false;
    bool m_FirstEnter = true;
    reference_ptr<CHoMinigameBackground> m_BackgroundObject;
    reference_ptr<CHoMinigameConfig> m_ConfigObject;
    reference_ptr<CHOInstance> m_HOInstance;

protected:
    const CHierarchyObject& FinishedBoardObject() const override { return *this; }
    bool IsBoardFinished() const override { return IsMinigameFinished(); }

private:
    // CheckStartingBoard, once a load.
    void CheckStartOnce();
    void ReportEntry();
    void ReportExit(bool cancelled);
    void SetHOSceneVisible(const std::shared_ptr<CHoMinigameBackground>& background, bool visible);

    bool m_entryReported = false;
    bool m_startChecked = false;
};

class CHoMinigameBackground : public CWidget {
    TOVIK_CLASS(CHoMinigameBackground, CWidget)
public:
    CHoMinigameBackground();
    ~CHoMinigameBackground() override;

    // The background's own operations, in slot order.
    virtual void ShowMinigame();
    // Pauses the minigame and plays the hide scenario; immediately puts the scenario at its end at once.
    virtual void HideMinigame(bool immediately);
    virtual void HideMinigame() { HideMinigame(false); }
    virtual std::shared_ptr<CHoMinigameBase> GetMinigame();
    virtual bool IsMinigameHidden() const { return m_MinigameHidden; }
    virtual bool IsMinigameShown() const { return !m_MinigameHidden; }

    // Takes the minigame under the attach node (or the background itself) at (0, 0), hidden at once; false
    // when a minigame is attached already.
    bool AttachMinigame(const std::shared_ptr<CHoMinigameBase>& minigame);
    // The ends of the transitions: input back on; the show resumes the minigame, the hide deletes the
    // background from its map once the minigame has finished.
    void ShowMinigameEnd();
    void HideMinigameEnd();

    bool HidesHOScene() const { return m_HideHOWhenGameShown; }

    bool m_MinigameHidden = false;
    bool m_HideHOWhenGameShown = false;
    reference_ptr<CHoMinigameBase> m_Minigame;
    reference_ptr<CWidget> m_MinigameAttachNode;
    reference_ptr<CScenario> m_ShowScenario;
    reference_ptr<CScenario> m_HideScenario;

private:
    std::shared_ptr<CScenario> ShowScenario();
    std::shared_ptr<CScenario> HideScenario();

    // The minigame is hidden as it is attached; nothing changes it.
    bool m_hideOnAttach = true;
};

} // namespace Tovik
