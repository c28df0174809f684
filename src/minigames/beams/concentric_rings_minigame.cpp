// The concentric rings minigame: the one-step turn of a ring on its command, the scramble on every start,
// the solution test once the turns have ended, the skip that turns every ring on to a whole turn, and the
// binding block.
#include "minigames/beams/concentric_rings_minigame.h"

#include "game/board_kit/board_random.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/forwarders.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

#include <cmath>

namespace Tovik {

namespace ConcentricRings {
namespace {
constexpr double kRingTurn = 6.283185307179586;
// A quotient of angle and step this close to a whole number is that number: a ring that ended its turn a
// rounding error short of a step stands on the step.
constexpr double kStepTolerance = 1.0e-3;

// The ring's angle in steps, truncated towards zero as the steps are counted.
int64_t StepIndex(float angle, int32_t steps)
{
    double q = double(angle) / (kRingTurn / double(steps));
    const double nearest = std::round(q);
    if (std::fabs(q - nearest) < kStepTolerance)
        q = nearest;
    return int64_t(q);
}

// One field of a ring's group: its full name is the group and the name joined by a point.
template <class M>
FieldBuilder RingField(ClassBinder<CFishMinigame>& bind, const std::string& group, const std::string& name,
                       M CFishMinigame::*member)
{
    bind.Group(group);
    const int offset = BindDetail::MemberOffset<CFishMinigame>(member);
    return bind.Add(MakeSimpleField(static_cast<const M*>(nullptr), group, name, offset, 0));
}
} // namespace
} // namespace ConcentricRings

CFishMinigame::CFishMinigame() = default;
CFishMinigame::~CFishMinigame()
{
    m_rotators.clear();
}

std::vector<CFishMinigame::SRing> CFishMinigame::Rings()
{
    return {{&m_OutmostRing, m_OutmostClockwise, m_OutmostSteps, "Outmost Ring"},
            {&m_OuterRing, m_OuterClockwise, m_OuterSteps, "Outer Ring"},
            {&m_InnerRing, m_InnerClockwise, m_InnerSteps, "Inner Ring"},
            {&m_InmostRing, m_InmostClockwise, m_InmostSteps, "Inmost Ring"}};
}

bool CFishMinigame::IsInFlight(float& remaining) const
{
    if (m_remaining > 0.0f)
        return true;
    return CBaseMinigame::IsInFlight(remaining);
}

void CFishMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    if (!(m_remaining > 0.0f))
        return;
    for (const std::shared_ptr<CRotator>& rotator : m_rotators)
        rotator->Finish();
    m_rotators.clear();
    m_remaining = -1.0f;
    m_settled = true;
    // The turns landed: a board they solve (the skip's turns, or the player's last move) is finished;
    // a board left or saved in the middle of a player's turn is not.
    if (WasSkipped() || IsSolved())
        FinishGame();
}

void CFishMinigame::StartTurn(const std::shared_ptr<CWidget>& ring, float delta)
{
    // A speed of nothing would never end a turn: the ring then turns at once.
    float duration = 0.0f;
    if (m_RotationSpeed > 0.0f)
        duration = std::fabs(delta / (m_RotationSpeed * float(ConcentricRings::kRingTurn)));
    // A skip's rings turn together, in no longer than the skip's show whatever the "Rotation speed".
    if (WasSkipped())
        duration = SkipShowStep(duration);
    m_rotators.push_back(AddRotator(ring, delta, duration, 0.0f));
    m_settled = false;
    if (duration > m_remaining)
        m_remaining = duration;
}

void CFishMinigame::RotateRing(reference_ptr<CWidget>& ring, bool clockwise, int32_t steps)
{
    std::shared_ptr<CWidget> widget = ring.Lock();
    if (!widget || !HasValidSteps(steps))
        return;
    const float angle = widget->GetRotation();
    const double step = ConcentricRings::kRingTurn / double(steps);
    const int64_t k = ConcentricRings::StepIndex(angle, steps) + (clockwise ? 1 : -1);
    StartTurn(widget, float(double(k) * step - double(angle)));
}

void CFishMinigame::RotateOutmost()
{
    RotateRing(m_OutmostRing, m_OutmostClockwise, m_OutmostSteps);
}

void CFishMinigame::RotateOuter()
{
    RotateRing(m_OuterRing, m_OuterClockwise, m_OuterSteps);
}

void CFishMinigame::RotateInner()
{
    RotateRing(m_InnerRing, m_InnerClockwise, m_InnerSteps);
}

void CFishMinigame::RotateInmost()
{
    RotateRing(m_InmostRing, m_InmostClockwise, m_InmostSteps);
}

bool CFishMinigame::IsRingSolved(reference_ptr<CWidget>& ring, bool, int32_t steps)
{
    std::shared_ptr<CWidget> widget = ring.Lock();
    // A ring that is not there, or whose steps were refused, counts as in place.
    if (!widget || !HasValidSteps(steps))
        return true;
    return ConcentricRings::StepIndex(widget->GetRotation(), steps) % steps == 0;
}

bool CFishMinigame::IsSolved()
{
    for (SRing& ring : Rings())
        if (!IsRingSolved(*ring.ring, ring.clockwise, ring.steps))
            return false;
    return true;
}

void CFishMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (m_remaining > 0.0f) {
        m_remaining -= dt;
        return;
    }
    if (m_settled)
        return;
    if (IsSolved())
        FinishGame();
    m_settled = true;
    m_rotators.clear();
}

void CFishMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    for (SRing& ring : Rings())
        if (std::shared_ptr<CWidget> widget = ring.ring->Lock())
            widget->SetNoInput(true);
}

void CFishMinigame::InitGame()
{
    constexpr const char* kWhere = "CFishMinigame::InitGame";
    // A ring turned beyond what a float angle can still turn by a step never stands on a whole turn.
    KeepBoardRotationsInReach(
        *this, kWhere, {m_OutmostRing.Lock(), m_OuterRing.Lock(), m_InnerRing.Lock(), m_InmostRing.Lock()});
    // A skip turns a ring by up to one whole turn.
    m_RotationSpeed =
        KeepAnimationSpeed(*this, kWhere, "Rotation speed", m_RotationSpeed, 1.0f, kDefaultRotationSpeed);
}

void CFishMinigame::OnGameStarted()
{
    // Scrambled on the game's first start only ("FirstTimeStarted" is saved with the game), so that a
    // resume after a pause or a loaded save keeps the rings where the player left them.
    if (!GetFirstTimeStarted())
        return;
    for (SRing& ring : Rings()) {
        std::shared_ptr<CWidget> widget = ring.ring->Lock();
        if (!widget)
            continue;
        if (!HasValidSteps(ring.steps)) {
            TOVIK_LOG(
                this, LOG_ERROR, "CFishMinigame::OnGameStarted",
                "'%s': \"%s.Possible steps\" is %d (2 .. %d); the ring is left in place and counts as solved",
                GetName().c_str(), ring.field, ring.steps, kMaxSteps);
            continue;
        }
        const int r = BoardRandomRemainder(ring.steps - 1) + 1;
        float angle = float(double(r) * ConcentricRings::kRingTurn / double(ring.steps));
        if (!ring.clockwise)
            angle = -angle;
        widget->SetRotation(angle);
    }
    if (!(m_RotationSpeed > 0.0f))
        TOVIK_LOG(this, LOG_WARNING, "CFishMinigame::OnGameStarted",
                  "'%s': \"Rotation speed\" is %g; the rings turn at once", GetName().c_str(),
                  double(m_RotationSpeed));
}

void CFishMinigame::SolveRing(reference_ptr<CWidget>& ring, bool clockwise, int32_t steps)
{
    std::shared_ptr<CWidget> widget = ring.Lock();
    if (!widget || !HasValidSteps(steps))
        return;
    const double angle = widget->GetRotation();
    // Whole turns counted as the steps are, so a ring a rounding error short of a turn stands on it.
    const double full = double(ConcentricRings::StepIndex(float(angle), 1));
    const double rest = angle - full * ConcentricRings::kRingTurn;
    const double delta = clockwise ? ConcentricRings::kRingTurn - rest : -ConcentricRings::kRingTurn - rest;
    StartTurn(widget, float(delta));
}

void CFishMinigame::SolveOnSkip()
{
    // A player's turn still running ends first, so that each ring turns on from where it rests and the
    // skip's turns alone make the show.
    for (const std::shared_ptr<CRotator>& rotator : m_rotators)
        rotator->Finish();
    m_rotators.clear();
    m_remaining = 0.0f;
    for (SRing& ring : Rings())
        SolveRing(*ring.ring, ring.clockwise, ring.steps);
    // With no ring to turn the update that follows finds the board as it is.
    m_settled = false;
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CFishMinigame, 0)
{
    using ConcentricRings::RingField;
    const char* clockwise = "False, if ring should rotate counterclockwise";
    const char* steps = "Number of steps possible for this ring";
    RingField(bind, "Outmost Ring", "Outmost Ring", &CFishMinigame::m_OutmostRing)
        .Description("Object which represents the outermost ring");
    RingField(bind, "Outmost Ring", "Rotates clockwise", &CFishMinigame::m_OutmostClockwise)
        .Description(clockwise);
    RingField(bind, "Outmost Ring", "Possible steps", &CFishMinigame::m_OutmostSteps).Description(steps);
    RingField(bind, "Outer Ring", "Outer Ring", &CFishMinigame::m_OuterRing)
        .Description("Object which represents almost outermost ring");
    RingField(bind, "Outer Ring", "Rotates clockwise", &CFishMinigame::m_OuterClockwise)
        .Description(clockwise);
    RingField(bind, "Outer Ring", "Possible steps", &CFishMinigame::m_OuterSteps).Description(steps);
    RingField(bind, "Inner Ring", "Inner Ring", &CFishMinigame::m_InnerRing)
        .Description("Object which represents almost innermost ring");
    RingField(bind, "Inner Ring", "Rotates clockwise", &CFishMinigame::m_InnerClockwise)
        .Description(clockwise);
    RingField(bind, "Inner Ring", "Possible steps", &CFishMinigame::m_InnerSteps).Description(steps);
    RingField(bind, "Inmost Ring", "Inmost Ring", &CFishMinigame::m_InmostRing)
        .Description("Object which represents the innermost ring");
    RingField(bind, "Inmost Ring", "Rotates clockwise", &CFishMinigame::m_InmostClockwise)
        .Description(clockwise);
    RingField(bind, "Inmost Ring", "Possible steps", &CFishMinigame::m_InmostSteps).Description(steps);
    bind.Group(std::string());
    bind.Field("Rotation speed", &CFishMinigame::m_RotationSpeed)
        .Description("How fast should rings rotate [rotations per second]");
    bind.Function(MakeFunctionDef("RotateOutmost", &CFishMinigame::RotateOutmost));
    bind.Function(MakeFunctionDef("RotateOuter", &CFishMinigame::RotateOuter));
    bind.Function(MakeFunctionDef("RotateInner", &CFishMinigame::RotateInner));
    bind.Function(MakeFunctionDef("RotateInmost", &CFishMinigame::RotateInmost));
}

} // namespace Tovik
