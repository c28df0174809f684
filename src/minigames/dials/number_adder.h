// The number adder: square pieces that carry a number on each side and turn a quarter turn a click, and a
// connector that adds up the number each of its pieces shows on top and reports reaching and losing its
// target total.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Tovik {

class CRotator;

class CAdderElement : public CPanel {
    TOVIK_CLASS(CAdderElement, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The quarter-turn states, named by the side they show on top.
    static constexpr int kStateCount = 4;
    static constexpr float kTurnDuration = 0.5f;

    CAdderElement();
    ~CAdderElement() override;

    // A left click or a touch tap turns the piece a quarter turn, unless its game is not running, busy, the
    // piece still turning or the shown cursor hidden; the widget's own click events run first in any case.
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    // The enclosing minigame: the nearest ancestor that is one (cached while it lives).
    std::shared_ptr<CBaseMinigame> FindMinigame();
    // The number the current rotation state shows on top; "Number up" for a state outside 0..3.
    int32_t ShownNumber() const;
    // Whether the last accepted click's turn still runs.
    bool IsTurning() const;
    // The skip: the "Solution" state, at its exact angle.
    void ApplySolution();

    int32_t m_NumberUp = 0;
    int32_t m_NumberDown = 0;
    int32_t m_NumberLeft = 0;
    int32_t m_NumberRight = 0;
    bool m_LoadedFromSave = false;
    int32_t m_RotationState = 0;
    int32_t m_Solution = 0;

private:
    std::weak_ptr<CBaseMinigame> m_minigame;
    std::shared_ptr<CRotator> m_turn;
};

class CAdderConnector : public CMinigameObject {
    TOVIK_CLASS(CAdderConnector, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CAdderConnector();
    ~CAdderConnector() override;

    // Whether the listed pieces add up to "Solution number"; false, changing nothing, while one turns. Runs
    // "OnCorrectCombinationSet" when the total comes to match and "OnCorrectCombinationFailed" when it stops.
    bool CheckSolved() override;
    // Every listed piece into its "Solution" state; no event runs.
    void ApplySolution() override;
    // The piece operations a check solution minigame polls its connectors by: whether the listed pieces,
    // none turning, add up to "Solution number" (no event runs), and the pieces into their solution states.
    bool IsInSolvedState() const override;
    void SetSolvedState() override { ApplySolution(); }
    // "Solution number", the total the listed pieces show.
    SSolvedStateField SolvedStateField() const override;

    int32_t m_SolutionNumber = 0;
    std::vector<reference_ptr<CAdderElement>> m_ElementsList;
    bool m_CombinationSet = false;

private:
    // The sum of the listed pieces' shown numbers; none while one of them turns.
    std::optional<int32_t> ShownTotal() const;
};

} // namespace Tovik
