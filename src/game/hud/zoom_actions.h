// The zoom actions: animating a 2D scene's view onto a point and back out, forbidding and allowing the
// player's own zoom gestures on it, and counting down a zoom content's "Expired Counter".
#pragma once

#include "core/math_types.h"
#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CBaseScene2D;
class CZoomContent;

class CZoomToPointAction : public CActionLogic {
    TOVIK_CLASS(CZoomToPointAction, CActionLogic)
public:
    // Zooms the scene onto "Position" over "Time"; with "Block zooming" the player's zooming is blocked
    // at once. False when "Target" does not resolve.
    bool Execute() override;

    reference_ptr<CBaseScene2D> m_Target;
    vec2 m_Position;
    float m_Time = 1.0f;
    bool m_BlockZooming = false;
};

class CUnzoomAction : public CActionLogic {
    TOVIK_CLASS(CUnzoomAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CBaseScene2D> m_Target;
    float m_Time = 1.0f;
    bool m_BlockZooming = false;
};

class CBlockZoomingAction : public CActionLogic {
    TOVIK_CLASS(CBlockZoomingAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CBaseScene2D> m_Target;
};

class CUnblockZoomingAction : public CActionLogic {
    TOVIK_CLASS(CUnblockZoomingAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CBaseScene2D> m_Target;
};

class CDecZoomCounterAction : public CActionLogic {
    TOVIK_CLASS(CDecZoomCounterAction, CActionLogic)
public:
    // Lowers the counter of the content (DecExpiredCounter); false without a content.
    bool Execute() override;
    // The probe variant: "OnExpired" is probed at a counter of 1; always true.
    bool ProbeExecute() override;
    // "Target" when set (empty when it does not resolve), else the zoom content the action lies in.
    std::shared_ptr<CZoomContent> FindContent();

    reference_ptr<CZoomContent> m_Target;
};

} // namespace Tovik
