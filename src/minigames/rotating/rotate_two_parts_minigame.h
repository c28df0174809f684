// The rotate two parts minigame: pieces in a yellow and a blue set, each split into a left and a right group;
// a command turns one side's pieces of the chosen colours by 45 degrees, and the game finishes once both
// colours show their correct angles.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CRotateTwoPartsMinigame;

// One piece: turns at 1 radian a second until its 45-degree turn is played.
class CRotatingPart : public CPanel {
    TOVIK_CLASS(CRotatingPart, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRotatingPart();
    ~CRotatingPart() override;

    bool IsInFlight(float& remaining) const override;
    // Completes a running turn at once (and so runs the solution test).
    void FinishFlight() override;
    void Update(float dt) override;

    // Starts a 45-degree turn unless one is running; false when one is.
    bool StartTurn(bool clockwise);
    void RotateStep(float step);
    // The angle from the rotation, then the owner's solution test.
    void FinishRotation();
    std::shared_ptr<CRotateTwoPartsMinigame> GetMinigame();
    // On the given angle at once; a running turn is dropped.
    void PlaceAt(int32_t degrees);

    bool IsTurning() const { return m_remaining > 0.0f; }

    int32_t m_CurrentAngle = 180;
    int32_t m_CorrectAngle = 0;

private:
    bool m_clockwise = true;
    float m_remaining = 0.0f;
    std::weak_ptr<CRotateTwoPartsMinigame> m_minigame;
};

class CRotateTwoPartsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CRotateTwoPartsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    enum EState : int32_t { kStateYellow = 0, kStateBlue = 1, kStateBoth = 2 };
    using PartList = std::vector<reference_ptr<CRotatingPart>>;

    CRotateTwoPartsMinigame();
    ~CRotateTwoPartsMinigame() override;

    // Deals a random start to each group, once ("Loaded").
    void InitGame() override;
    // The saved colour that turns kept on one of the three, warned of.
    void PostLoad() override;
    // Every piece on its correct angle, both colours solved, then FinishGame.
    void SolveOnSkip() override;

    void RotateLeftPart();
    void RotateRightPart();
    void SetStateYellow();
    void SetStateBlue();
    void SetStateBoth();
    void RefreshStateVisibility();
    // The solution test, run when a piece's turn ends.
    void CheckSolved();

    PartList m_LeftYellowParts, m_RightYellowParts, m_LeftBlueParts, m_RightBlueParts;
    uint32_t m_LeftYellowCorrectRotation = 0, m_RightYellowCorrectRotation = 0;
    uint32_t m_LeftBlueCorrectRotation = 0, m_RightBlueCorrectRotation = 0;
    bool m_RotateLeftClockwise = true;
    bool m_RotateRightClockwise = true;
    bool m_YellowCorrect = false;
    bool m_BlueCorrect = false;
    int32_t m_CurrentState = kStateBoth;
    bool m_Loaded = false;

private:
    void RotateSide(PartList& yellow, PartList& blue, bool clockwise);
    void SetState(int32_t state);
};

} // namespace Tovik
