// CSuddenZoom holds a 2D scene's view zoomed onto a point while its scenario plays, and gives the view back
// when the scenario ends; CStartSuddenZoomAction starts one. CSuddenZoomAction animates the scale of any 2D
// object between two values by itself, frame by frame.
#pragma once

#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Tovik {

class CBaseScene2D;
class CHierarchyObject2D;
class CScenario;

class CSuddenZoom : public CHierarchyObject {
    TOVIK_CLASS(CSuddenZoom, CHierarchyObject)
public:
    // The cursor layer hidden and the widgets' input filter entry that blocks every widget while the zoom
    // holds.
    static constexpr int kCursorLayer = 14;
    static constexpr int kInputFilterEntry = 8;
    // The shift of the zoom point in a wide scene shown on a display that is not wide.
    static constexpr float kNarrowDisplayShift = -128.0f;

    CSuddenZoom();
    ~CSuddenZoom() override;

    // Plays the scenario with its end connected to "OnScenarioEnd", saves the scene's view and blocks
    // input; false (and nothing done) when already active, without a 2D scene above or without the
    // scenario.
    bool Start();
    // Published "OnScenarioEnd": gives the view back (when the scene still lives), lifts the blocks and
    // raises "OnEnd".
    void OnScenarioEnd();
    // While active, holds the view on the zoom point.
    void Update(float dt) override;
    // A zoom deleted or unloaded while it holds lifts its cursor and input blocks, which nothing else would.
    void DetachAll() override;

    bool IsActive() const { return m_active; }
    // The point the view is centred on: "Zooming Point", shifted left in a wide scene on a narrow display.
    vec2 GetZoomCentre(const CBaseScene2D& scene) const;

    vec2 m_ZoomingPoint{0.0f, 0.0f};
    float m_Magnification = 1.0f;
    reference_ptr<CScenario> m_SuddenZoomScenario;

private:
    void ReleaseBlocks();

    bool m_active = false;
    std::weak_ptr<CBaseScene2D> m_scene;
    vec2 m_savedOffset{0.0f, 0.0f};
    vec2 m_savedScale{1.0f, 1.0f};
};

class CStartSuddenZoomAction : public CActionLogic {
    TOVIK_CLASS(CStartSuddenZoomAction, CActionLogic)
public:
    // What the sudden zoom's Start answers; false without a target.
    bool Execute() override;

    reference_ptr<CSuddenZoom> m_Target;
};

class CSuddenZoomAction : public CActionLogic {
    TOVIK_CLASS(CSuddenZoomAction, CActionLogic)
public:
    // The shortest animation; a smaller "Zoom time" is raised to it when the action runs.
    static constexpr float kMinZoomTime = 0.01f;

    CSuddenZoomAction();
    ~CSuddenZoomAction() override;

    // Starts (or restarts) the animation from "Start scale"; false without a target.
    bool Execute() override;
    // Advances the animation and applies the scale, linear from "Start scale" to "End scale". A target
    // that is gone stops the animation.
    void Update(float dt) override;

    bool IsRunning() const { return m_running; }
    float GetElapsed() const { return m_elapsed; }

    reference_ptr<CHierarchyObject2D> m_ZoomTarget;
    vec2 m_StartScale{1.0f, 1.0f};
    vec2 m_EndScale{2.0f, 2.0f};
    float m_ZoomTime = 0.3f;

private:
    bool m_running = false;
    float m_elapsed = 0.0f;
};

} // namespace Tovik
