// The second-generation item animations and flights.
#include "game/items/item_v2_flight.h"

#include "game/items/item_v2_widget.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {

constexpr float kItemV2Pi = 3.1415927f;

} // namespace

// ---- animation ----

CItemV2Animation::CItemV2Animation() = default;
CItemV2Animation::~CItemV2Animation() = default;

// Advances progress and hands it to Apply. Once m_Finished is set, Apply is no longer called from
// here; a widget that has gone also ends the animation, without a last Apply.
void CItemV2Animation::Update(float dt)
{
    CHierarchyObject::Update(dt);
    if (m_Finished)
        return;
    if (!m_Widget.Lock()) {
        m_Finished = true;
        return;
    }
    // With speed 2 and dt 0.25 progress gains 0.5, so the second update lands on 1. The clamp
    // makes Apply receive exactly 1 on the last step, which the curve flight uses to land. A speed
    // of zero or less never finishes from a start at 0.
    m_Progress = std::clamp(m_Progress + dt * m_ProgressSpeed, 0.0f, 1.0f);
    Apply(m_Progress);
    m_Finished = m_Progress >= 1.0f;
}

// ---- flight base ----

CItemV2Flight::CItemV2Flight() = default;
CItemV2Flight::~CItemV2Flight() = default;

// The base flight accepts the request but stores nothing; flights that move a widget override both
// starts.
bool CItemV2Flight::StartToTarget(const std::shared_ptr<CItemV2Widget>&, float, float, float,
                                  const std::shared_ptr<CHierarchyObject2D>&)
{
    return true;
}

bool CItemV2Flight::Start(const std::shared_ptr<CItemV2Widget>&, float, float, float, float, float)
{
    return true;
}

// ---- curve flight ----

CItemV2CurveFlight::CItemV2CurveFlight() = default;
CItemV2CurveFlight::~CItemV2CurveFlight() = default;

// Passes through q1 at t = 0 and q2 at t = 1; q0 and q3 only shape the bend. At t = 0.5 the
// weights are -0.0625, 0.5625, 0.5625 and -0.0625, so the curve bows away from the outer points.
vec2 CItemV2CurveFlight::CatmullRom(const vec2& q0, const vec2& q1, const vec2& q2, const vec2& q3, float t)
{
    const float w0 = t * (t * (2.0f - t) - 1.0f) / 2.0f;
    const float w1 = (t * t * (3.0f * t - 5.0f) + 2.0f) / 2.0f;
    const float w2 = t * (t * (4.0f - 3.0f * t) + 1.0f) / 2.0f;
    const float w3 = t * t * (t - 1.0f) / 2.0f;
    return {q0.x * w0 + q1.x * w1 + q2.x * w2 + q3.x * w3, q0.y * w0 + q1.y * w1 + q2.y * w2 + q3.y * w3};
}

bool CItemV2CurveFlight::Start(const std::shared_ptr<CItemV2Widget>& widget, float destRot, float destScaleX,
                               float destScaleY, float destPosX, float destPosY)
{
    if (!widget)
        return false;
    m_Widget = widget;
    m_StartScale = widget->GetScale();
    m_StartRot = widget->GetRotation();
    m_StartPos = widget->GetPosition();
    m_DestScale = {destScaleX, destScaleY};
    m_DestRot = destRot;
    m_DestPos = {destPosX, destPosY};
    // Clears the target of an earlier flight, or Apply would go on steering towards it.
    // StartToTarget therefore sets its target after this call.
    m_DestTarget.Reset();
    m_E = m_DestPos;
    m_P0 = m_StartPos;

    // The screen's corners in the space the widget moves in.
    float width = 1024.0f;
    if (std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject()))
        width = float(project->GetSceneWidth());
    const float height = 768.0f;
    std::shared_ptr<CHierarchyObject2D> space = widget->GetParent2D();
    // The nearest 2D parent serves only when it is also the direct parent; otherwise the widget's
    // own space is used.
    if (!space || space.get() != widget->GetParentObject().get())
        space = widget;
    const vec2 l0 = space->WorldToLocal({0.0f, 0.0f}, false);
    const vec2 l1 = space->WorldToLocal({width, height}, false);

    const vec2 d = m_E - m_P0;
    const float len = d.Length();
    vec2 n;
    if (len != 0.0f)
        n = {d.x / len, d.y / len};
    // The side is chosen so that its y is never negative, whether the flight goes left or right.
    // The control points thus shift towards smaller y and the path bows towards larger y.
    vec2 side{-n.y, n.x};
    if (m_E.x < m_P0.x)
        side = {n.y, -n.x};
    // The outer points start a third of the path beyond each end, before they are shifted
    // sideways.
    const vec2 a = m_P0 + (d * (-0.33333334f));
    const vec2 b = m_P0 + (d * 1.3333334f);
    m_Distance = len;

    // From (0,0) to (400,0) the bend is 1000, both control points get y = -1000, and the middle of
    // the path is (200,125).
    float bend = 2.5f * len;
    float sum = 0.0f;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        m_C1 = a - (side * bend);
        m_C2 = b - (side * bend);
        sum = 0.0f;
        vec2 prev = m_P0;
        bool passed = true;
        for (int i = 1; i <= kSamples; ++i) {
            const vec2 p = CatmullRom(m_C1, m_P0, m_E, m_C2, float(i) * 0.1f);
            // A sample beyond the bottom, left or right edge flattens the bend by a quarter and
            // starts a new attempt: 2.5, then 1.875 times the length. The top is not tested, as
            // the bow does not lean that way. If no attempt passes, the last control points tried
            // stay in use.
            if (p.y > l1.y || p.x < l0.x || p.x > l1.x) {
                bend *= 0.75f;
                passed = false;
                break;
            }
            sum += (p - prev).Length();
            prev = p;
        }
        if (passed)
            break;
    }
    // With no measured length, as when start and end coincide, the straight distance stays.
    if (sum != 0.0f)
        m_Distance = sum;
    return true;
}

bool CItemV2CurveFlight::StartToTarget(const std::shared_ptr<CItemV2Widget>& widget, float destRot,
                                       float destScaleX, float destScaleY,
                                       const std::shared_ptr<CHierarchyObject2D>& target)
{
    if (!target)
        return false;
    const vec2 at = target->GetPosition();
    if (!Start(widget, destRot, destScaleX, destScaleY, at.x, at.y))
        return false;
    m_DestTarget = target;
    return true;
}

void CItemV2CurveFlight::Apply(float x)
{
    std::shared_ptr<CItemV2Widget> widget = m_Widget.Lock();
    if (!widget)
        return;
    // The target is read again at each step, so a moving one is followed, though the control
    // points stay as Start set them. If it disappears, the last known position remains the
    // destination.
    if (std::shared_ptr<CHierarchyObject2D> target = m_DestTarget.Lock())
        m_DestPos = target->GetWorldPosition();
    m_E = m_DestPos;
    x = std::clamp(x, 0.0f, 1.0f);
    // Slow at both ends and fast in the middle, but not exact: s is about 0.001 at x = 0 and about
    // 1.005 at x = 1. That is why the last step sets the destination directly instead of taking it
    // from the curve.
    const float s = 0.5f + 0.5f * std::atan(kItemV2Pi * x - 1.55f);
    if (x >= 1.0f) {
        widget->SetPosition(m_DestPos);
        return;
    }
    widget->SetPosition(CatmullRom(m_C1, m_P0, m_E, m_C2, s));
    // Scale and rotation follow their own easing: e is 0 at x = 0, about 0.15 at 0.25 and 0.5 at
    // 0.5.
    const float e = (std::sin(kItemV2Pi * x - kItemV2Pi * 0.5f) + 1.0f) * 0.5f;
    widget->SetScale(m_StartScale + ((m_DestScale - m_StartScale) * e));
    widget->SetRotation(m_StartRot + (m_DestRot - m_StartRot) * e);
}

// ---- bindings ----

TOVIK_IMPLEMENT_CLASS(CItemV2Animation, 8)
{
    bind.Field("Widget", &CItemV2Animation::m_Widget, FIELD_EDITOR_1);
    bind.Field("Progress", &CItemV2Animation::m_Progress, FIELD_EDITOR_1);
    bind.Field("Progress Speed", &CItemV2Animation::m_ProgressSpeed, FIELD_EDITOR_1);
    bind.Field("Finished", &CItemV2Animation::m_Finished, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CItemV2Flight, 8) {}

TOVIK_IMPLEMENT_CLASS(CItemV2CurveFlight, 8)
{
    bind.Field("Start Scale", &CItemV2CurveFlight::m_StartScale, FIELD_EDITOR_1);
    bind.Field("Dest Scale", &CItemV2CurveFlight::m_DestScale, FIELD_EDITOR_1);
    bind.Field("Start Rot", &CItemV2CurveFlight::m_StartRot, FIELD_EDITOR_1);
    bind.Field("Dest Rot", &CItemV2CurveFlight::m_DestRot, FIELD_EDITOR_1);
    bind.Field("Distance", &CItemV2CurveFlight::m_Distance, FIELD_EDITOR_1);
    bind.Field("Sinus Multipler", &CItemV2CurveFlight::m_SinusMultipler, FIELD_EDITOR_1);
    bind.Field("Start Pos", &CItemV2CurveFlight::m_StartPos, FIELD_EDITOR_1);
    bind.Field("Dest Pos", &CItemV2CurveFlight::m_DestPos, FIELD_EDITOR_1);
    bind.Field("Dest Target", &CItemV2CurveFlight::m_DestTarget, FIELD_EDITOR_1);
}

} // namespace Tovik
