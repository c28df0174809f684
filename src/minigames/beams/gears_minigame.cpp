// The gears and ball path minigame: the gear's timed turn with its blocked pathpoint and solved events, the
// ball's pull towards the pointer along the segments of the pathpoint network, its choice of branch at a
// fork and its finish at an end pathpoint, the skip, and the binding block.
#include "minigames/beams/gears_minigame.h"

#include "core/zull.h"
#include "input/input_service.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Tovik {

namespace GearsMinigame {
namespace {
constexpr float kQuarter = 1.5707964f;
constexpr float kEighth = 0.7853982f;
constexpr float kDegree = 3.1415927f / 180.0f;
// The branch end nearest the ball's side of a segment: parameters below this are its first end.
constexpr float kFirstEndReach = 0.01f;

float Dot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}
} // namespace
} // namespace GearsMinigame

// ---- CGear --------------------------------------------------------------------------------------------

CGear::CGear() = default;
CGear::~CGear() = default;

void CGear::PostLoad()
{
    CPanel::PostLoad();
    for (auto [field, setting] :
         {std::pair{"Solution 1", &m_Solution1}, std::pair{"Solution 2", &m_Solution2},
          std::pair{"gear_current_setting", &m_GearCurrentSetting}})
        *setting = KeepFieldWrapped(*this, "CGear::PostLoad", field, *setting, 360);
}

bool CGear::IsInFlight(float& remaining) const
{
    return m_turn.running || CPanel::IsInFlight(remaining);
}

void CGear::StartTurn(int32_t step, float delta)
{
    // Turns are not queued.
    if (m_turn.running)
        return;
    m_GearCurrentSetting = StepWithWrap(m_GearCurrentSetting, step, 360);
    m_turn.Begin(GetRotation(), delta);
    FireEvent("On not solved");
    SetBlocked(true);
}

void CGear::RotateLeft90()
{
    StartTurn(90, -GearsMinigame::kQuarter);
}

void CGear::RotateLeft45()
{
    StartTurn(45, -GearsMinigame::kEighth);
}

void CGear::RotateRight90()
{
    StartTurn(-90, GearsMinigame::kQuarter);
}

void CGear::RotateRight45()
{
    StartTurn(-45, GearsMinigame::kEighth);
}

void CGear::Update(float dt)
{
    CPanel::Update(dt);
    if (!m_turn.running)
        return;
    float angle = 0.0f;
    if (m_turn.Advance(dt, kTurnSeconds, angle)) {
        SetBlocked(false);
        CheckSolved();
    }
    SetRotation(angle);
}

void CGear::FinishFlight()
{
    CPanel::FinishFlight();
    if (!m_turn.running)
        return;
    const float angle = m_turn.End();
    CheckSolved();
    SetRotation(angle);
    SetBlocked(false);
}

void CGear::CheckSolved()
{
    const bool solved = m_GearCurrentSetting == m_Solution1 || m_GearCurrentSetting == m_Solution2;
    FireEvent(solved ? "On solved" : "On not solved");
}

void CGear::SnapToSolution()
{
    // A running turn ends where it was going first, so the snap starts from a picture that matches the
    // setting and no later frame turns it on.
    if (m_turn.running) {
        SetRotation(m_turn.End());
        SetBlocked(false);
    }
    SetRotation(GetRotation() - float(m_Solution1 - m_GearCurrentSetting) * GearsMinigame::kDegree);
    m_GearCurrentSetting = m_Solution1;
    FireEvent("On solved");
}

// ---- CGearsMinigame -----------------------------------------------------------------------------------

CGearsMinigame::CGearsMinigame() = default;
CGearsMinigame::~CGearsMinigame() = default;

vec2 CGearsMinigame::PointerPosition() const
{
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
}

void CGearsMinigame::CollectPathpoints()
{
    m_pathpoints.clear();
    m_start.reset();
    m_end.reset();
    std::vector<std::weak_ptr<CPathpoint>> found;
    CollectInMapOfClass(*this, found);
    for (const std::weak_ptr<CPathpoint>& entry : found) {
        std::shared_ptr<CPathpoint> point = entry.lock();
        if (!point)
            continue;
        m_pathpoints.push_back(point);
        // A later one replaces an earlier one; one pathpoint may be both.
        if (point->IsStartPathpoint())
            m_start = point;
        if (point->IsEndPathpoint())
            m_end = point;
    }
}

void CGearsMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    m_BallSpeed = KeepFloatFieldWithin(*this, "CGearsMinigame::PostLoad", "Ball speed", m_BallSpeed,
                                       -kSpeedCap, kSpeedCap);
}

void CGearsMinigame::SetUp(bool fromSave)
{
    CollectPathpoints();
    BuildSegments();
    std::shared_ptr<CWidget> ball = m_Ball.Lock();
    const std::shared_ptr<CPathpoint> first = m_BallSegmentFirst.Lock(), second = m_BallSegmentSecond.Lock();
    SegmentPtr saved = fromSave && first && second ? FindSegmentBetween(first, second) : nullptr;
    // The segment is read with its ends in the saved order: the parameter and the speed run along it.
    if (saved && saved->first.lock() != first)
        saved = nullptr;
    if (saved) {
        m_current = saved;
        m_speed = m_BallSpeed;
        if (ball)
            PlaceBallOnSegment(*saved,
                               std::clamp(ProjectOnSegment(ball->GetWorldPosition(), *saved), 0.0f, 1.0f));
    } else {
        std::shared_ptr<CPathpoint> start = m_start.lock();
        m_current = FindSegmentOf(start);
        if (ball && start)
            ball->SetWorldPosition(start->GetWorldPosition());
    }
    m_setUp = true;
    KeepBallInSave();
}

void CGearsMinigame::KeepBallInSave()
{
    const SegmentPtr current = m_current.lock();
    m_BallSegmentFirst = reference_ptr<CPathpoint>(current ? current->first.lock() : nullptr);
    m_BallSegmentSecond = reference_ptr<CPathpoint>(current ? current->second.lock() : nullptr);
    m_BallSpeed = m_speed;
}

void CGearsMinigame::OnGameStarted()
{
    SetUp(false);
}

void CGearsMinigame::OnGameResumed()
{
    SetUp(true);
}

float CGearsMinigame::ProjectOnSegment(const vec2& point, const SSegment& segment) const
{
    const std::shared_ptr<CPathpoint> first = segment.first.lock(), second = segment.second.lock();
    if (!first || !second)
        return 0.0f;
    // Two pathpoints at one place: the end the ball heads for.
    return ProjectOntoSegment(point, first->GetWorldPosition(), second->GetWorldPosition(),
                              m_speed < 0.0f ? 0.0f : 1.0f);
}

void CGearsMinigame::PlaceBallOnSegment(const SSegment& segment, float t)
{
    const std::shared_ptr<CPathpoint> first = segment.first.lock(), second = segment.second.lock();
    std::shared_ptr<CWidget> ball = m_Ball.Lock();
    if (!first || !second || !ball)
        return;
    ball->SetWorldPosition(PointOnSegment(first->GetWorldPosition(), second->GetWorldPosition(), t));
}

float CGearsMinigame::MoveBall(const SSegment& segment, float dt)
{
    const std::shared_ptr<CPathpoint> first = segment.first.lock(), second = segment.second.lock();
    std::shared_ptr<CWidget> ball = m_Ball.Lock();
    if (!first || !second || !ball)
        return 0.0f;
    const vec2 a = first->GetWorldPosition(), b = second->GetWorldPosition();
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // Two pathpoints at one place: the ball stands on them and passes on at once.
    if (!(length > 0.0f)) {
        ball->SetWorldPosition(a);
        return dt;
    }
    const vec2 at = ball->GetWorldPosition();
    const vec2 pointer = PointerPosition();
    const float t0 = ProjectOnSegment(at, segment);
    const float tp = ProjectOnSegment(pointer, segment);
    float acceleration = kAcceleration * dt;
    if (tp < t0)
        acceleration = -acceleration;
    m_speed += acceleration;
    // Slower as the ball nears the pointer: the full speed from kSlowDownDistance away.
    const float d = std::clamp(std::hypot(pointer.x - at.x, pointer.y - at.y), 0.0f, kSlowDownDistance);
    const float limit = d / kSlowDownDistance * kSpeedCap;
    m_speed = std::clamp(m_speed, -limit, limit);
    const SSegmentStep step = StepAlongSegment(t0, m_speed * dt / length, dt);
    // With no movement the ball is kept on the segment, and nothing is passed.
    PlaceBallOnSegment(segment, step.moved ? step.at : std::clamp(t0, 0.0f, 1.0f));
    return step.leftover;
}

void CGearsMinigame::PassPathpoint(float t)
{
    const SegmentPtr current = m_current.lock();
    if (!current)
        return;
    const vec2 pointer = PointerPosition();
    const std::shared_ptr<CPathpoint> p =
        t < GearsMinigame::kFirstEndReach ? current->first.lock() : current->second.lock();
    // A blocked pathpoint holds the ball at the segment's end with its speed.
    if (!p || p->IsBlocked())
        return;
    SegmentPtr chosen = current;
    const vec2 at = p->GetWorldPosition();
    if (p->GetNextPathpointCount() >= 2) {
        float best = std::numeric_limits<float>::lowest();
        for (int i = 0; i < p->GetNextPathpointCount(); ++i) {
            SegmentPtr candidate = FindSegmentBetween(p, p->GetNextPathpoint(i));
            // A link without a segment of the network (it changed since the set-up) leads nowhere.
            if (!candidate)
                continue;
            const std::shared_ptr<CPathpoint> other =
                candidate->first.lock() == p ? candidate->second.lock() : candidate->first.lock();
            if (!other)
                continue;
            const vec2 o = other->GetWorldPosition();
            const float score =
                GearsMinigame::Dot({pointer.x - at.x, pointer.y - at.y}, {o.x - at.x, o.y - at.y});
            if (score > best) {
                chosen = candidate;
                best = score;
            }
        }
    }
    const std::shared_ptr<CPathpoint> other =
        chosen->second.lock() == p ? chosen->first.lock() : chosen->second.lock();
    if (other && other->GetProgress() - p->GetProgress() < 0.0f)
        p->FireEvent("OnPathpointPassedBackward");
    else
        p->FireEvent("OnPathpointPassedForward");
    p->FireEvent("OnPathpointPassed");
    // On a segment of the opposite orientation the ball keeps moving away from the pathpoint.
    m_speed = Segments::SpeedOnto(current, chosen, m_speed);
    m_current = chosen;
}

void CGearsMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (m_Finished)
        return;
    // A game active without a set-up was read back from a save while it ran.
    if (IsActive() && !m_setUp)
        SetUp(true);
    const SegmentPtr current = m_current.lock();
    if (!current || !m_Ball.Lock())
        return;
    const float remaining = MoveBall(*current, dt);
    const std::shared_ptr<CWidget> ball = m_Ball.Lock();
    if (!ball)
        return;
    const float t = ProjectOnSegment(ball->GetWorldPosition(), *current);
    const std::shared_ptr<CPathpoint> first = current->first.lock(), second = current->second.lock();
    if ((t < kEndReach && first && first->IsEndPathpoint()) ||
        (t > 1.0f - kEndReach && second && second->IsEndPathpoint()))
        FinishGame();
    if (remaining > 0.0f)
        PassPathpoint(t);
    KeepBallInSave();
}

void CGearsMinigame::SolveOnSkip()
{
    std::vector<std::weak_ptr<CGear>> gears;
    CollectInSubtreeOfClass(GetSelfObject(), gears);
    for (const std::weak_ptr<CGear>& entry : gears)
        if (std::shared_ptr<CGear> gear = entry.lock())
            gear->SnapToSolution();
    std::shared_ptr<CWidget> ball = m_Ball.Lock();
    std::shared_ptr<CPathpoint> end = m_end.lock();
    if (ball && end)
        ball->SetWorldPosition(end->GetWorldPosition());
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CGear, 0)
{
    bind.Field("Solution 1", &CGear::m_Solution1);
    bind.Field("Solution 2", &CGear::m_Solution2);
    bind.Field("Pathpoint to block", &CGear::m_PathpointToBlock);
    bind.Field("gear_current_setting", &CGear::m_GearCurrentSetting);
    bind.Function(MakeFunctionDef("RotateLeft45", &CGear::RotateLeft45));
    bind.Function(MakeFunctionDef("RotateLeft90", &CGear::RotateLeft90));
    bind.Function(MakeFunctionDef("RotateRight90", &CGear::RotateRight90));
    bind.Function(MakeFunctionDef("RotateRight45", &CGear::RotateRight45));
    bind.EventSlot("On solved").Values(&MakeActionClassList);
    bind.EventSlot("On not solved").Values(&MakeActionClassList);
}

TOVIK_IMPLEMENT_CLASS(CGearsMinigame, 0)
{
    bind.Field("Ball", &CGearsMinigame::m_Ball);
    bind.Field("Ball segment first", &CGearsMinigame::m_BallSegmentFirst, FIELD_EDITOR_1);
    bind.Field("Ball segment second", &CGearsMinigame::m_BallSegmentSecond, FIELD_EDITOR_1);
    bind.Field("Ball speed", &CGearsMinigame::m_BallSpeed, FIELD_EDITOR_1);
}

} // namespace Tovik
