// CHOMinigame: the base of the minigames whose board takes the place of a hidden-object instance's item
// search. The instance starts, pauses, resumes and wins it instead of the HUD: it never attaches to the
// HUD, hands the screen over with the hidden-object inventory's panel (faded out while the board runs, in
// while it is paused, left or finished) and ends the instance after its win scenario.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Tovik {

class CHOInventory;
class CScenario;
class CWidget;

class CHOMinigame : public CBaseMinigame {
    TOVIK_CLASS(CHOMinigame, CBaseMinigame)
public:
    CHOMinigame();
    ~CHOMinigame() override;

    void Update(float dt) override;
    void Enter() override;
    // Made anew (not loaded), the game is marked "Dont touch HUD".
    void OnCreated(bool loading) override;
    // Its resources loaded (a loaded map's too, after its fields were read), the game is marked "Dont touch
    // HUD" as well: the hidden-object instance stands in for the HUD whatever the map says.
    void OnGfxResourcesLoaded() override;
    // Outside the editor the first post-load marks the game loaded and paused; a restored game keeps its
    // saved pause state.
    void PostLoad() override;
    bool IsActive() const override { return m_IsMgActive; }
    // Toggles the hint screen; no "OnShowHint".
    void ShowHint() override;
    void AttachToHUD() override {}
    void DetachFromHUD(bool) override {}
    // Ends the run: the game goes inactive and the panel fades in; no "Finished", no "OnFinished".
    void FinishGame() override;
    void OnGameStarted() override;
    // The instance's skip only hands the screen back; the board and every flag stay.
    void SolveOnSkip() override;

    // ---- the hidden-object hooks -----------------------------------------------------------------------

    void SetHOPaused(bool pause) override;
    // Paused, or one of the four scenarios that are set plays.
    bool IsHOBusy() override;
    // Never run by the HUD.
    bool IsRunning() override { return false; }
    // The instance may finish: the game is paused or won.
    bool IsHOPausedOrWon() override { return m_IsPaused || m_won; }
    // Starts the win: the win scenario, else won at once.
    void PlayHOWin() override;
    // The instance's location or zoom is left.
    void CloseHOMinigame() override;
    bool IsHOMinigame() override { return true; }

    // "Hint screen" resolves and is shown.
    virtual bool IsHintScreenVisible();

    bool IsWon() const { return m_won; }
    bool IsWinRequested() const { return m_winRequested; }

    reference_ptr<CScenario> m_ActivateScenario;
    reference_ptr<CScenario> m_DeactivateScenario;
    reference_ptr<CScenario> m_WinGameScenario;
    reference_ptr<CScenario> m_StartGameScenario;
    bool m_LoadedFromSave = false;
    bool m_IsPaused = false;
    bool m_StartScenarioPlayed = false;
    reference_ptr<CWidget> m_HintScreen;
    bool m_ShowHOVisuals = false;
    bool m_IsMgActive = false;

protected:
    // The active hidden-object inventory's panel faded in or out; nothing without an active inventory.
    static void FadeHOPanel(bool in);

private:
    bool m_won = false;
    bool m_winRequested = false;
};

} // namespace Tovik
