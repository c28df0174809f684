// The sequence minigame: a repeat-after-me game. One of the sequences filed under "Sequences" is drawn at
// the start and shown by playing its widgets' scenarios one after another (forward, then backward); the
// player then clicks the widgets in the same order. A wrong click resets the attempt once the animations
// are over; repeating "Used Count" steps finishes the game.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <vector>

namespace Tovik {

class CHierarchyObjectCollection;
class CScenario;
class CWidget;

// One sequence of the game: its widgets in the order shown and clicked, and how many leading ones count.
class CSequenceList : public CHierarchyObject {
    TOVIK_CLASS(CSequenceList, CHierarchyObject)
public:
    CSequenceList();
    ~CSequenceList() override;

    std::vector<reference_ptr<CWidget>> m_Sequence;
    int32_t m_UsedCount = 0;
};

class CSequenceMinigame : public CBaseMinigame {
    TOVIK_CLASS(CSequenceMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSequenceMinigame();
    ~CSequenceMinigame() override;

    // Busy for 1000 s while an animation plays or the player is in the middle of the sequence.
    bool IsInFlight(float& remaining) const override;
    // Throws a partial attempt away.
    void FinishFlight() override;
    void Update(float dt) override;
    // Reattaches the saved sequence; a saved "Sequence Step" outside the sequence restarts it at 0.
    void PostLoad() override;
    void FinishGame() override;
    // Draws a sequence, attaches it and shows it (at once or after "Sequence Show Delay").
    void OnGameStarted() override;
    // No sequence list filed, or the drawn one playing no step: the game starts won (warned of).
    void CheckStartingBoard() override;
    void SolveOnSkip() override;
    // Rewinds the animations and restarts the attempt, showing the sequence again when so configured.
    void Reset() override;
    virtual void OnClickObject(const SEventCallInfo& info);

    void ShowSequence();
    void PlayReversed(const SEventCallInfo& info);
    void PlayNext(const SEventCallInfo& info);

    bool m_ShowSequenceAfterReset = true;
    bool m_RewindObjectsAfterFinish = false;
    float m_SequenceShowDelay = 0.0f;
    int32_t m_SequenceStep = 0;
    reference_ptr<CSequenceList> m_SelectedSequence;

private:
    // The sequence lists filed under "Sequences".
    std::shared_ptr<CHierarchyObjectCollection> FiledSequenceLists();
    void AttachSelectedSequence();
    void SetSequenceNoInput(bool on);
    void RewindScenarios();
    void DropScenarioEnds();
    bool AnyScenarioPlaying() const;
    std::shared_ptr<CScenario> FirstScenario() const;

    bool m_showing = false;
    bool m_pendingShow = false;
    bool m_noWrongMove = true;
    float m_delayTimer = 0.0f;
    std::vector<std::weak_ptr<CWidget>> m_widgets;
    std::vector<std::weak_ptr<CScenario>> m_scenarios;
};

} // namespace Tovik
