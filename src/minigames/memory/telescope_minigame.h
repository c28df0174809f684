// The telescope: the player looks through a fixed view at a panorama larger than it and moves the panorama
// under the view, by the pointer (a click on the moving panel starts the move, the view then pans towards
// the pointer) or by dragging (touch). Three zoom levels, each a view group with its clip window, are
// switched by reflected functions; up to six control points fire their own event when they come into the
// control area; a border region pushes the view back; two scale widgets show where the view stands. The
// game never finishes itself: the story logic wired to its events does.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <string>

namespace Tovik {

class CHierarchySwitcher;
class CMinigameObject;
class CWidget;

class CTelescopeMinigame : public CBaseMinigame {
    TOVIK_CLASS(CTelescopeMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // A rectangle in scene coordinates: left, top, right, bottom.
    struct SRect {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };
    static constexpr int kLevels = 3;
    static constexpr int kControlPoints = 6;

    CTelescopeMinigame();
    ~CTelescopeMinigame() override;

    // The per-frame driver: the forwarders, the moving panel's enabling, the move, the panels' input and
    // cursor, and (while active) the control-point test.
    void Update(float dt) override;
    // A mouse move in progress stops first.
    void DetachAll() override;
    // A move in progress stops (the framework's release: a dialog, a pause, a press on the way out).
    void ReleaseGrabbedObject() override;
    void FinishGame() override;
    // The first time: the scales' rest positions, the shown level, the panorama centred and the moving
    // panel wired for the input mode; every time: the move stopped.
    void InitGame() override;
    // The saved level in focus kept on one of the levels, warned of.
    void PostLoad() override;
    // A skip only marks the game skipped: the view stays and the game goes on.
    void SolveOnSkip() override {}

    // Reflected functions.
    void OnMovePanelTap(vec2 position);
    void SwitchToCloseView() { SwitchView(0); }
    void SwitchToMiddleView() { SwitchView(1); }
    void SwitchToFarView() { SwitchView(2); }
    void StartStopMove();
    void StartMove();
    void StopMove();
    void RemoveTelescopeBorder() { m_BorderWidget.Reset(); }
    void SkipToCtrlPoint1() { SkipToCtrlPoint(0); }
    void SkipToCtrlPoint2() { SkipToCtrlPoint(1); }
    void SkipToCtrlPoint3() { SkipToCtrlPoint(2); }
    void SkipToCtrlPoint4() { SkipToCtrlPoint(3); }
    void SkipToCtrlPoint5() { SkipToCtrlPoint(4); }
    void SkipToCtrlPoint6() { SkipToCtrlPoint(5); }
    void ResumeGame() { StartGame(); }
    void PauseTelescope() { PauseGame(); }
    void ViewDragStart();
    void ViewDragEnd();

    // The motion, border, control points and scales.
    void SwitchView(unsigned index);
    void CenterPanorama();
    void SetPanoramaPosition(const vec2& position);
    void MoveStep(float dt);
    void MoveView(const vec2& delta, float dt);
    void ClampToView();
    void SkipToCtrlPoint(unsigned index);
    void UpdateScales();
    bool IsPointerOverControlPoint();
    void CheckControlPoints();

    vec2 GetSceneScale();
    vec2 GetPanoramaPosition();
    vec2 GetCenter();
    SRect RectOf(const std::shared_ptr<CHierarchyObject2D>& object);
    SRect GetViewRect();
    SRect GetControlAreaRect();
    SRect GetPanoramaRect();
    // The engine's rectangle test: never inside a rectangle of width or height 0, all edges inclusive.
    static bool RectContainsPoint(const SRect& rect, const vec2& point);

    bool IsMoving() const { return m_moving; }
    float GetBorderCooldown() const { return m_borderCooldown; }

    std::array<reference_ptr<CWidget>, kLevels> m_ViewGroups;
    std::array<reference_ptr<CWidget>, kLevels> m_ClipWindows;
    reference_ptr<CWidget> m_PanoramaGroup;
    reference_ptr<CHierarchyObject2D> m_CenterOfTelescope;
    vec2 m_PanoramaSize{0.0f, 0.0f};
    float m_MaxSpeedTelescope = 500.0f;
    reference_ptr<CWidget> m_InclinationScale;
    reference_ptr<CWidget> m_DirectionScale;
    std::array<reference_ptr<CWidget>, kControlPoints> m_ControlPoints;
    reference_ptr<CWidget> m_ControlArea;
    reference_ptr<CHierarchyObject2D> m_BorderWidget;
    float m_ActiveCursorAreaRadius = 350.0f;
    std::string m_OverCursor = "telescope_cursor.png";
    std::string m_TelescopeMoveSound;
    float m_TelescopeDistanceToPlaySound = 150.0f;
    reference_ptr<CHierarchySwitcher> m_BackSwitcher;
    reference_ptr<CMinigameObject> m_TelescopeMovingPanel;
    reference_ptr<CWidget> m_TelescopeStopMovingPanel;
    uint32_t m_CurrentFocus = 1;
    vec2 m_DirectionScalePos{0.0f, 0.0f};
    vec2 m_InclinationScalePos{0.0f, 0.0f};
    bool m_DragTelMov = false;

private:
    void ShowView(reference_ptr<CWidget>& view, bool atOnce);
    void HideView(reference_ptr<CWidget>& view, bool atOnce);
    void SetPanelsInput(bool movingPanel, bool stopPanel);
    void SetMovingCursor(bool on);
    void RestoreScalePositions();
    vec2 ToLocal(const vec2& point) { return WorldToLocal(point, true); }

    bool m_moving = false;
    vec2 m_dragStart{0.0f, 0.0f};
    float m_travelled = 0.0f;
    float m_borderCooldown = 0.0f;
    bool m_controlPointInside = false;
    int m_lastControlPoint = -1;
    vec2 m_sceneScale{0.0f, 0.0f};
};

} // namespace Tovik
