// The claw machine minigame: a claw stepped over a skewed grid of floor points by an on-screen joystick or
// by text commands, lowered with "release"; releasing over the prize grabs it and releasing the prize over
// the chute wins. The claw shrinks towards "Far Scale" on the back rows. Authored scenarios show the claw
// going down, closing and dropping; a step whose scenario is not set ends at once.
#pragma once

#include "core/math_types.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <memory>
#include <set>
#include <string>

namespace Tovik {

class CBaseScene2D;
class CScenario;
class IGfxImage2D;

class CAutomatJoystick : public CWidget {
    TOVIK_CLASS(CAutomatJoystick, CWidget)
    TOVIK_MINIGAME_LOOKUP()
public:
    CAutomatJoystick();
    ~CAutomatJoystick() override;

    void PostLoad() override;
    void Update(float dt) override;
    void PrepareRender() override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    // x -1 left, 1 right, else 0; y -1 up, 1 down, else 0.
    virtual vec2 GetDirection() const;
    const vec2& GetKnob() const { return m_knob; }
    bool IsDragging() const { return m_dragging; }

    std::string m_StickTexture = "pm_drazek.png";
    std::string m_KnobTexture = "pm_galka.png";
    float m_StickWidth = 16.0f;
    float m_KnobRadius = 20.0f;

private:
    vec2 Centre() const;
    float Reach() const;
    vec2 ToLocal(const vec2& scenePoint);
    void CreateImages();
    void PlaceImages();

    int m_order = 0;
    bool m_dragging = false;
    bool m_up = false, m_down = false, m_left = false, m_right = false;
    vec2 m_knob;
    std::shared_ptr<IGfxImage2D> m_stick;
    std::shared_ptr<IGfxImage2D> m_knobImage;
};

class CAutomatMinigame : public CBaseMinigame {
    TOVIK_CLASS(CAutomatMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CAutomatMinigame();
    ~CAutomatMinigame() override;

    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    // The grid's lines and the claw's saved point kept on the grid: lines 1 .. 1000, the claw's column and
    // row within them.
    void PostLoad() override;
    void PrepareRender() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void FinishGame() override;
    void OnGameStarted() override;
    void SolveOnSkip() override;
    void Reset() override;
    bool IsBusy() const override { return m_Moving || m_Animating; }

    // "release", "moveup", "movedown", "moveleft", "moveright"; anything else is ignored.
    virtual void ReceiveCustomValue(const std::string& value);
    void ReleaseClaw();
    void OnClawDown();
    void OnClawAnimEnd();
    // The offset of grid point (column, row) from the minigame's scene position.
    vec2 GetCellOffset(int column, int row) const;

    reference_ptr<CWidget> m_ClawReference;
    reference_ptr<CAutomatJoystick> m_JoystickReference;
    int32_t m_HorizontalLines = 2;
    int32_t m_VerticalLines = 2;
    vec2 m_DropPos{1.0f, 1.0f};
    vec2 m_TargetPos{0.0f, 0.0f};
    vec2 m_FarScale{1.0f, 1.0f};
    float m_SkewAngle1 = 3.1415927f / 6.0f;
    float m_SkewAngle2 = 3.1415927f / 6.0f;
    reference_ptr<CScenario> m_ClawReleaseScenario;
    reference_ptr<CScenario> m_ClawGrabScenario;
    reference_ptr<CScenario> m_ClawDropScenario;
    std::string m_ClawMoveSound;
    bool m_Moving = false;
    bool m_Animating = false;
    bool m_Picked = false;
    int32_t m_ClawPosX = 0;
    int32_t m_ClawPosY = 0;

private:
    // One grid step by (dx, dy), clamped to the grid; a step that changes the point starts the move.
    void Step(int dx, int dy);
    bool IsAt(const vec2& gridPoint) const;
    // Plays the scenario; false when it is not set.
    bool Play(reference_ptr<CScenario>& scenario);
    std::shared_ptr<CBaseScene2D> Scene2D() const;

    vec2 m_clawOffset;
};

} // namespace Tovik
