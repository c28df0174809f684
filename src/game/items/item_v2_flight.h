// The flights of second-generation item widgets: an animation from progress 0 to 1, the flight base, and
// the curved flight that keeps its path on the screen while it scales and turns the widget.
#pragma once

#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Tovik {

class CHierarchyObject2D;
class CItemV2Widget;

class CItemV2Animation : public CHierarchyObject {
    TOVIK_CLASS(CItemV2Animation, CHierarchyObject)
public:
    CItemV2Animation();
    ~CItemV2Animation() override;

    // Children first; then the progress advances and is shown until it reaches 1 or the widget is gone.
    void Update(float dt) override;
    virtual void Apply(float /*progress*/) {}
    virtual bool IsFinished() const { return m_Finished; }
    virtual void SetProgressSpeed(float speed) { m_ProgressSpeed = speed; }

    reference_ptr<CItemV2Widget> m_Widget;
    float m_Progress = 0.0f;
    float m_ProgressSpeed = 1.0f;
    bool m_Finished = false;
};

// A flight that does nothing by itself: both starts answer true, the distance is 1.
class CItemV2Flight : public CItemV2Animation {
    TOVIK_CLASS(CItemV2Flight, CItemV2Animation)
public:
    CItemV2Flight();
    ~CItemV2Flight() override;

    virtual bool StartToTarget(const std::shared_ptr<CItemV2Widget>& widget, float destRot, float destScaleX,
                               float destScaleY, const std::shared_ptr<CHierarchyObject2D>& target);
    virtual bool Start(const std::shared_ptr<CItemV2Widget>& widget, float destRot, float destScaleX,
                       float destScaleY, float destPosX, float destPosY);
    virtual float GetDistance() const { return 1.0f; }
};

// A Catmull-Rom path from the widget's place to the destination, bent to one side and flattened until it
// stays on the screen; position follows an arctangent law, scale and rotation a sine ease.
class CItemV2CurveFlight : public CItemV2Flight {
    TOVIK_CLASS(CItemV2CurveFlight, CItemV2Flight)
public:
    static constexpr int kAttempts = 10;
    static constexpr int kSamples = 9;

    CItemV2CurveFlight();
    ~CItemV2CurveFlight() override;

    void Apply(float progress) override;
    bool StartToTarget(const std::shared_ptr<CItemV2Widget>& widget, float destRot, float destScaleX,
                       float destScaleY, const std::shared_ptr<CHierarchyObject2D>& target) override;
    bool Start(const std::shared_ptr<CItemV2Widget>& widget, float destRot, float destScaleX,
               float destScaleY, float destPosX, float destPosY) override;
    float GetDistance() const override { return m_Distance; }

    // The uniform Catmull-Rom segment from q1 to q2, in single precision per coordinate.
    static vec2 CatmullRom(const vec2& q0, const vec2& q1, const vec2& q2, const vec2& q3, float t);

    // The curve points: before the start, the start, the end and after the end.
    vec2 m_C1, m_P0, m_E, m_C2;

    vec2 m_StartScale;
    vec2 m_DestScale;
    float m_StartRot = 0.0f;
    float m_DestRot = 0.0f;
    float m_Distance = 0.0f;
    float m_SinusMultipler = 1.0f;
    vec2 m_StartPos;
    vec2 m_DestPos;
    reference_ptr<CHierarchyObject2D> m_DestTarget;
};

} // namespace Tovik
