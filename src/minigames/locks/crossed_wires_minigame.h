// The crossed wires minigame: switches (CCrossedWiresMGButton, check boxes) wired to elements
// (CCrossedWiresMGElement) that count the checked switches feeding them and cross-fade to a picture per
// count; the game (CCrossedWiresMinigame) is solved when every element carries exactly its maximum, and an
// element over its maximum plays its scenario and resets the board.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/check_box.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CCrossedWiresMinigame;
class CScenario;

class CCrossedWiresMGElement : public CPanel {
    TOVIK_CLASS(CCrossedWiresMGElement, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CCrossedWiresMGElement();
    ~CCrossedWiresMGElement() override;

    // A change of "State Textures" shows entry 0, or no picture without one.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    void SetGame(const std::shared_ptr<CCrossedWiresMinigame>& game) { m_game = game; }
    // Outside the editor, once: the child panel "FadeTexture" that shows the old picture fading out, with
    // its fade-out's end connected to "FadeEnd" (a panel kept in a saved map is taken again).
    void PrepareFadePanel();
    // One connection more (fewer), cross-fading from the old count's picture to the new one's when both
    // exist; the count never goes below 0.
    void Connect();
    void Disconnect();
    // The end of a cross-fade: an element over its maximum plays its scenario and asks for a reset; the
    // game counts the fade off, then resets or finishes when the last one ended.
    void FadeEnd();
    // Entry 0 of "State Textures" when there is one, else no picture.
    void ShowFirstState();
    const std::shared_ptr<CPanel>& GetFadePanel() const { return m_fadePanel; }

    std::vector<std::string> m_StateTextures;
    reference_ptr<CScenario> m_MaxExceededScenario;
    float m_FadeTime = 1.0f;
    uint32_t m_MaxActiveConnections = 0;
    uint32_t m_ActiveConnections = 0;

private:
    // The cross-fade from picture from to picture to, counted by the game; nothing without both pictures.
    void CrossFade(uint32_t from, uint32_t to);

    std::weak_ptr<CCrossedWiresMinigame> m_game;
    std::shared_ptr<CPanel> m_fadePanel;
};

class CCrossedWiresMGButton : public CCheckbox {
    TOVIK_CLASS(CCrossedWiresMGButton, CCheckbox)
    TOVIK_MINIGAME_LOOKUP()
public:
    CCrossedWiresMGButton();
    ~CCrossedWiresMGButton() override;

    // While the input is open: the press and tap gestures; none while it is closed.
    void GetExpectedGestures(std::set<int>& gestures) override;
    // Only the left button reaches the check box, and only while the input is open.
    void HandleMouseButtonDown(int32_t key, const vec2* position) override;
    // While the input is open: the check box's click, then the wired elements follow a change of "Checked".
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // The end of a press toggles the box as a click does, with the same gate.
    void HandleGestureEnd(SGestureEventRecord* record) override;

    void SetGame(const std::shared_ptr<CCrossedWiresMinigame>& game) { m_game = game; }
    // The game resolves, runs, and no fade or scenario plays.
    bool IsInputOpen() const;
    // Every wired element connects (checked) or disconnects (unchecked), then the game tests the solution.
    void ApplyToElements();

    bool m_RequiredForSolution = false;
    std::vector<reference_ptr<CCrossedWiresMGElement>> m_ConnectedElements;

private:
    std::weak_ptr<CCrossedWiresMinigame> m_game;
};

class CCrossedWiresMinigame : public CBaseMinigame {
    TOVIK_CLASS(CCrossedWiresMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CCrossedWiresMinigame();
    ~CCrossedWiresMinigame() override;

    // The base's after-load step, then the pieces linked.
    void PostLoad() override;
    // Links the switches and the elements below the game to it; the elements get their fade panels.
    void InitGame() override;
    // The solved picture on every element and exactly the switches of the solution checked, then the finish.
    void SolveOnSkip() override;
    // Every switch off without events, every element at 0 connections and its first picture.
    void Reset() override;

    // The solved flag: every element carries its maximum. A solved board whose move started no fade
    // finishes at once; otherwise the end of the last fade finishes it.
    void CheckSolution();
    // "ScenarioFinished": one over-limit scenario ended; the board resets when nothing else plays.
    void ScenarioFinished();
    void AutoSolve();

    // What the elements report.
    void FadeStarted() { ++m_runningFades; }
    void FadeEnded();
    void ScenarioStarted() { ++m_runningScenarios; }
    void RequestReset() { m_resetPending = true; }

    int GetRunningFades() const { return m_runningFades; }
    int GetRunningScenarios() const { return m_runningScenarios; }
    bool IsSolved() const { return m_solved; }
    bool IsResetPending() const { return m_resetPending; }

private:
    std::vector<std::weak_ptr<CCrossedWiresMGButton>> m_buttons;
    std::vector<std::weak_ptr<CCrossedWiresMGElement>> m_elements;
    int m_runningFades = 0;
    int m_runningScenarios = 0;
    bool m_resetPending = false;
    bool m_solved = false;
};

} // namespace Tovik
