// The dial safe lock: a dial of ten digits turned around its centre by dragging or by a two-finger rotation.
// Each turn snaps to the nearest digit and enters a symbol, "L" or "R" (the turn's direction) and the digit;
// five symbols make the combination, each shown on its label and judged against its step's solution and by
// the distance in digits the turn covered. The dial reports only through its events.
#pragma once

#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/label_variants.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovik {

class CNewSafeLockMinigame : public CMinigameObject {
    TOVIK_CLASS(CNewSafeLockMinigame, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int kSteps = 5;
    static constexpr int kDigits = 10;
    // Turn directions: towards positive angles ("R") and towards negative ones ("L").
    static constexpr int kRight = 1;
    static constexpr int kLeft = 2;

    CNewSafeLockMinigame();
    ~CNewSafeLockMinigame() override;

    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void RotateStart(SRotateGestureEventInfo* info) override;
    void RotateUpdate(SRotateGestureEventInfo* info) override;
    void RotateEnd(SRotateGestureEventInfo* info) override;
    void RotateCancel(SRotateGestureEventInfo* info) override;
    // Drag and rotation, whatever the piece's gesture flags say.
    void GetExpectedGestures(std::set<int>& gestures) override;
    // The widget's click; a locked dial then runs "OnClickWhenAllSet".
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // The reset turn, or the piece's update with the snap and the ticks.
    void Update(float dt) override;
    // The dial on "Current Step"; saved counters outside their ranges restart the entry; the expected
    // distances from the solutions.
    void PostLoad() override;
    bool IsInFlight(float& remaining) const override;
    // For every distinct font of the labels: "LR" and the digits, and each left and right text.
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    void FinishFlight() override;

    virtual bool IsSnapping() const { return m_snapping; }
    // Script function "ForceSolve": enters the five solutions without turning the dial.
    virtual void ForceSolve();
    // Script function "Reset": the dial turns back to 0 by the shorter way and the entry starts again.
    void Reset();

    bool IsSolved() const { return m_solved; }
    bool IsResetting() const { return m_resetting; }

    // The digit a two-character symbol names after its letter, or 0 ("Lx", "L").
    static int SymbolDigit(const std::string& symbol);
    // A value within a digit's thousandth of a whole number becomes that number.
    static float SnapToNearInteger(float x);

    std::array<reference_ptr<CLabel>, kSteps> m_Labels;
    std::array<std::string, kSteps> m_Solutions;
    std::array<std::string, kDigits> m_LeftTexts;
    std::array<std::string, kDigits> m_RightTexts;
    std::string m_StepSound;
    std::string m_ResetSound;
    bool m_IsLocked = false;
    std::array<int32_t, kSteps> m_Distances{};
    int32_t m_LastSymbol = 0;
    int32_t m_EnteredLength = 0;
    bool m_SequenceCorrupted = false;
    int32_t m_CurrentStep = 0;

private:
    void SetSymbol(int digit, int direction);
    void TurnBy(float delta);
    void CommitTurn();
    void StartSnap();
    void SnapStep(float dt);
    void ResetStep(float dt);
    void RecomputeDistances();
    void PlayStepSound();

    bool m_solved = false;
    bool m_dragging = false;
    bool m_rotating = false;
    bool m_snapping = false;
    bool m_resetting = false;
    bool m_atZero = true;
    vec2 m_lastPointer{0.0f, 0.0f};
    float m_startRotation = 0.0f;
    float m_gestureTotal = 0.0f;
    int m_direction = 0;
    float m_snapRemaining = 0.0f;
    float m_snapAmount = 0.0f;
    float m_resetRemaining = 0.0f;
    float m_tickSpacing = 36.0f;
    float m_tickMark = 0.0f;
    float m_tickCooldown = 0.0f;
};

} // namespace Tovik
