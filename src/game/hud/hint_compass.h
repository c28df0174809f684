// CHintCompass, the optional HUD panel whose arrow turns the short way towards the object of the last
// hint, rests for a while and then trembles slightly.
#pragma once

#include "game/hud/hint_data.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>

namespace Tovik {

class CHintCompass : public CPanel {
    TOVIK_CLASS(CHintCompass, CPanel)
public:
    CHintCompass();
    ~CHintCompass() override;

    void Update(float dt) override;
    // Turns the arrow towards a world point.
    virtual void PointTo(float x, float y);
    // Turns it towards the object the record names; nothing when it names none.
    virtual void PointToHint(const std::shared_ptr<SHintData>& record);

    // The signed angle from a to b: positive clockwise on screen (y down), 0 when either is of length 0.
    static float SignedAngle(const vec2& a, const vec2& b);

    float GetStartAngle() const { return m_startAngle; }
    float GetTurnAngle() const { return m_turnAngle; }
    float GetTurnDuration() const { return m_duration; }
    float GetStandStillLeft() const { return m_standStill; }

    reference_ptr<CPanel> m_ArrowPanel;
    float m_RotationSpeed = 0.2f;
    float m_StandStillTime = 1.0f;
    float m_ClockwiseTremble = 1.0f;
    float m_CounterclockwiseTremble = 1.0f;

private:
    float m_startAngle = 0.0f;
    float m_turnAngle = 0.0f;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    float m_standStill = 0.0f;
};

} // namespace Tovik
