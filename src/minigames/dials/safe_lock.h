// The safe lock: a second combination dial of ten positions, turned by moving the pointer around its centre
// with the left button held, one direction at a time (alternating from symbol to symbol); the release
// enters the digit under the dial as "L"/"R" and the digit on the next of five labels.
#pragma once

#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/label_variants.h"

#include <array>
#include <cstdint>
#include <string>

namespace Tovik {

class CSafeLock : public CMinigameObject {
    TOVIK_CLASS(CSafeLock, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int kSteps = 5;
    static constexpr int kPositions = 10;
    // Directions: either (only for "FirstRotation"), towards positive angles ("R"), towards negative ("L").
    static constexpr int kAny = 0;
    static constexpr int kRight = 1;
    static constexpr int kLeft = 2;

    CSafeLock();
    ~CSafeLock() override;

    // A left press takes hold of the dial.
    void HandleMouseButtonDown(int32_t key, const vec2* position) override;
    // The release enters the digit under the dial; while held, the dial follows the pointer one way. A
    // hold its board's finish comes into is undone: the dial back where it was taken, no digit entered.
    void Update(float dt) override;
    void PostLoad() override;
    // Script function "Reset": a new sequence from position 0 with no direction chosen.
    void Reset();

    int GetDialPosition() const { return m_position; }
    int GetEnteredCount() const { return m_entered; }
    int GetRequiredDirection() const { return m_direction; }
    bool IsCorrupted() const { return m_corrupted; }

    std::array<reference_ptr<CLabel>, kSteps> m_Labels;
    std::array<int32_t, kSteps> m_Solutions{};
    std::string m_StepSound;
    int32_t m_FirstRotation = kRight;

private:
    void SetSymbol(int digit, int direction);
    void SnapToPosition();

    // The dial as the press took hold of it: its rotation, angle, position and required direction.
    struct SHeldFrom {
        float rotation = 0.0f;
        float angle = 0.0f;
        int position = 0;
        int direction = 0;
    };
    SHeldFrom m_heldFrom;
    bool m_pressed = false;
    vec2 m_lastPointer{0.0f, 0.0f};
    float m_angle = 0.0f;
    int m_position = 0;
    int m_direction = 0;
    int m_entered = 0;
    bool m_corrupted = false;
};

} // namespace Tovik
