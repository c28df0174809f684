// The concentric rings minigame: four rings of a picture turned out of place. Each ring turns one step in
// its own direction per command, with a fixed number of steps a full turn; the picture is whole again when
// every ring stands at a whole turn.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CRotator;

class CFishMinigame : public CBaseMinigame {
    TOVIK_CLASS(CFishMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The most steps a ring may have; a ring outside 2 .. kMaxSteps is refused when the game starts.
    static constexpr int32_t kMaxSteps = 360;
    static constexpr float kDefaultRotationSpeed = 0.2f;

    CFishMinigame();
    ~CFishMinigame() override;

    bool IsInFlight(float& remaining) const override;
    // Ends every running ring turn at once; the game finishes when the rings then stand solved, or the
    // turns were the skip's.
    void FinishFlight() override;
    void Update(float dt) override;
    void FinishGame() override;
    // Scrambles the rings anew on every start.
    // Keeps the rings' rotations and "Rotation speed" in reach of a turn, once per load.
    void InitGame() override;
    void OnGameStarted() override;
    // Turns every ring on to its next whole turn; the update after the turns finishes the game.
    void SolveOnSkip() override;
    virtual bool IsSolved();
    virtual bool IsRingSolved(reference_ptr<CWidget>& ring, bool clockwise, int32_t steps);
    virtual void SolveRing(reference_ptr<CWidget>& ring, bool clockwise, int32_t steps);

    void RotateOutmost();
    void RotateOuter();
    void RotateInner();
    void RotateInmost();

    bool IsTurning() const { return m_remaining > 0.0f; }
    bool IsSettled() const { return m_settled; }

    reference_ptr<CWidget> m_OutmostRing;
    bool m_OutmostClockwise = true;
    int32_t m_OutmostSteps = 8;
    reference_ptr<CWidget> m_OuterRing;
    bool m_OuterClockwise = false;
    int32_t m_OuterSteps = 6;
    reference_ptr<CWidget> m_InnerRing;
    bool m_InnerClockwise = true;
    int32_t m_InnerSteps = 6;
    reference_ptr<CWidget> m_InmostRing;
    bool m_InmostClockwise = false;
    int32_t m_InmostSteps = 4;
    float m_RotationSpeed = kDefaultRotationSpeed;

private:
    struct SRing {
        reference_ptr<CWidget>* ring;
        bool clockwise;
        int32_t steps;
        const char* field;
    };
    // The four rings, outmost first.
    std::vector<SRing> Rings();
    // Whether the ring's step count can be turned through (2 .. kMaxSteps).
    static bool HasValidSteps(int32_t steps) { return steps >= 2 && steps <= kMaxSteps; }
    void RotateRing(reference_ptr<CWidget>& ring, bool clockwise, int32_t steps);
    // Starts the turn of the ring by delta at the game's speed.
    void StartTurn(const std::shared_ptr<CWidget>& ring, float delta);

    float m_remaining = 0.0f;
    bool m_settled = true;
    std::vector<std::shared_ptr<CRotator>> m_rotators;
};

} // namespace Tovik
