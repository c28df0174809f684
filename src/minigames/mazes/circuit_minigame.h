// The electric circuit: fixed fragments, some of them power sources, joined by connectors that conduct
// through some of their four sides and turn a quarter a click; power spreads from the sources through
// every connector whose open sides face fragments on both ends, and the circuit is solved when its three
// targets carry power.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/framework/quarter_turn.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CCircuitConnector;
class CCircuitMinigame;

class CCircuitFragment : public CMinigameObject {
    TOVIK_CLASS(CCircuitFragment, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CCircuitFragment();
    ~CCircuitFragment() override;

    void PostLoad() override;
    virtual void ReceivePower(const std::shared_ptr<CCircuitConnector>& from);
    void EmitPower();
    void UpdatePoweredState();
    void AddConnector(const std::weak_ptr<CCircuitConnector>& connector)
    {
        m_connectors.push_back(connector);
    }
    bool IsPoweredOrSource() const { return m_IsPowered || m_IsPowerSource; }
    size_t GetConnectorCount() const { return m_connectors.size(); }

    bool m_IsPowerSource = false;
    bool m_IsPowered = false;
    bool m_reached = false;

private:
    // Conducts through every listed connector joined to this fragment, but the one the power came from.
    void Spread(const CCircuitConnector* from);

    std::vector<std::weak_ptr<CCircuitConnector>> m_connectors;
};

class CCircuitConnector : public CMinigameObject {
    TOVIK_CLASS(CCircuitConnector, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    enum ESide { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };
    static constexpr float kTurnTime = 0.5f;

    CCircuitConnector();
    ~CCircuitConnector() override;

    void PostLoad() override;
    void Update(float dt) override;
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    std::shared_ptr<CCircuitMinigame> GetMinigame();
    bool IsOpen(int side) const;
    std::shared_ptr<CCircuitFragment> Neighbour(int side);
    bool IsConnectedTo(const CCircuitFragment& fragment);
    void ConductPower(const CCircuitFragment& origin);
    void StartRotation();
    // The skip's turn to "Rotations to solve".
    void TurnToSolution();
    bool IsTurning() const { return m_turn.IsRunning(); }

    reference_ptr<CCircuitFragment> m_UpSide;
    reference_ptr<CCircuitFragment> m_RightSide;
    reference_ptr<CCircuitFragment> m_DownSide;
    reference_ptr<CCircuitFragment> m_LeftSide;
    bool m_FlowUp = false;
    bool m_FlowDown = false;
    bool m_FlowLeft = false;
    bool m_FlowRight = false;
    int32_t m_RotationsToSolve = 0;
    bool m_LoadedFromSave = false;
    float m_InitialRotation = 0.0f;
    int32_t m_RotationState = 0;

private:
    void EndTurn(float angle);
    void DrawEditorLines();

    std::weak_ptr<CCircuitMinigame> m_minigame;
    SQuarterTurn m_turn;
};

class CCircuitMinigame : public CBaseMinigame {
    TOVIK_CLASS(CCircuitMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr float kFinishWait = 1.0f;

    CCircuitMinigame();
    ~CCircuitMinigame() override;

    void InitGame() override;
    void OnGameStarted() override;
    // Every target powered before any turn: the game starts solved (warned of). A game resumed from a save
    // has its power spread here, as a start spreads it.
    void CheckStartingBoard() override;
    void SolveOnSkip() override;
    void Update(float dt) override;
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void DetachAll() override;

    void RecomputePower();
    // Whether the connectors turned to their "Rotations to solve" bring power to the three targets (the
    // board as it stands is kept, and no event fires).
    bool SolutionPowersTargets();
    void CheckIfFinished();
    bool IsWaitingToFinish() const { return m_solvedWait; }
    const std::vector<std::shared_ptr<CCircuitConnector>>& GetConnectors() const { return m_connectors; }

    reference_ptr<CCircuitFragment> m_Target1;
    reference_ptr<CCircuitFragment> m_Target2;
    reference_ptr<CCircuitFragment> m_Target3;

private:
    std::vector<std::shared_ptr<CCircuitConnector>> m_connectors;
    std::vector<std::shared_ptr<CCircuitFragment>> m_fragments;
    std::vector<std::shared_ptr<CCircuitFragment>> m_powerSources;
    bool m_solvedWait = false;
    float m_waitTimer = 0.0f;
};

} // namespace Tovik
