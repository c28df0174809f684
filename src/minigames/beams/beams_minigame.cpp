// The light beams minigame: the pool of beams under the play area's "Beam Root", the clipping of a beam to
// the play area and its first hit, the sources' emission and the mirrors' reflections traced depth first,
// the targets' test, the click that turns a piece, and the binding block.
#include "minigames/beams/beams_minigame.h"

#include "core/string_utils.h"
#include "effects/particle_effect.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "platform/random.h"
#include "reflection/class_binder.h"
#include "reflection/trigger.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace BeamsMinigame {
namespace {
// Runs a board on which beams leave sources, turn at mirrors and have to meet the targets. A trace
// asks each source for a pooled beam, clips it to the play area, cuts it at its nearest hit and
// hands it to the piece there; a mirror then takes another beam and repeats the steps. Withdrawal
// follows the same chain through each beam's target and returns the beams to the pool. A trace
// only adds beams and hits, so a withdrawal has to come before it. Hit tests work in world
// coordinates.
constexpr float kTwoPi = 6.2831855f;
// Serves both as a distance and as a difference of fractions along a side, so its meaning depends
// on the test that uses it.
constexpr float kEpsilon = 0.001f;
// The height of a beam made without a template; a cloned beam keeps the height of its template.
constexpr float kBeamHeight = 5.0f;
// Passed to Update in one step whenever a beam's geometry changes. The warm-up draws random
// numbers, which is why CheckStartingBoard saves and restores their state around its trace.
constexpr float kParticleWarmUp = 100.0f;
// The group under the play area that holds the beams.
constexpr char kBeamRootName[] = "Beam Root";

// The square is enough to compare distances; callers that need a length take the root themselves.
float DistanceSquared(const vec2& a, const vec2& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Every particle effect of the subtree, the root first, depth first.
void CollectEffects(const std::shared_ptr<CHierarchyObject>& root,
                    std::vector<std::weak_ptr<CParticleEffect2D>>& out)
{
    CollectInSubtreeOfClass(root, out);
}
} // namespace
} // namespace BeamsMinigame

// ---- geometry -----------------------------------------------------------------------------------------

bool IntersectSegments(const vec2& a1, const vec2& a2, const vec2& b1, const vec2& b2, vec2& at)
{
    // The cross product of the two directions. It is zero for parallel segments and for one
    // without length, so segments that overlap on one line count as not meeting.
    const float d = (a2.x - a1.x) * (b2.y - b1.y) - (a2.y - a1.y) * (b2.x - b1.x);
    if (d == 0.0f)
        return false;
    // ua and ub are the fractions along each segment at which the lines cross. For (0,0)-(10,0)
    // and (4,-2)-(4,2), d is 40, ua is 16/40 = 0.4 and ub is 20/40 = 0.5, which gives the point
    // (4,0).
    const float ua = ((b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x)) / d;
    const float ub = ((a2.x - a1.x) * (a1.y - b1.y) - (a2.y - a1.y) * (a1.x - b1.x)) / d;
    // Both ends belong to the segment, so a touch at an end point is a hit. On a miss the output
    // point stays unwritten.
    if (ua < 0.0f || ua > 1.0f || ub < 0.0f || ub > 1.0f)
        return false;
    at = {a1.x + ua * (a2.x - a1.x), a1.y + ua * (a2.y - a1.y)};
    return true;
}

bool IntersectSegmentQuad(const vec2& s, const vec2& e, const vec2& q0, const vec2& q1, const vec2& q2,
                          const vec2& q3, vec2& at)
{
    // The corners come in rows, q0 q1 and then q2 q3, so the outline runs q0, q1, q3, q2. Taking
    // them in index order would test the diagonals in place of two sides.
    const vec2 sides[4][2] = {{q0, q1}, {q1, q3}, {q3, q2}, {q2, q0}};
    bool found = false;
    float best = 0.0f;
    for (const auto& side : sides) {
        vec2 p;
        if (!IntersectSegments(s, e, side[0], side[1], p))
            continue;
        const float d = BeamsMinigame::DistanceSquared(p, s);
        // A line through the quad crosses two sides; the crossing nearer to s is where the beam
        // enters. At equal distances, as at a corner, the earlier side stays.
        if (!found || d < best) {
            found = true;
            best = d;
            at = p;
        }
    }
    return found;
}

// Compares how far along the side p lies by x and by y; on a slanted side the two fractions agree.
// For (0,0)-(10,20) and p (5,10) both are 0.5, so the point is on it. A side without length gives
// -1 for both and fails every test.
bool PointOnSegment(const vec2& a, const vec2& b, const vec2& p)
{
    using BeamsMinigame::kEpsilon;
    float dx = b.x - a.x, dy = b.y - a.y;
    if (std::fabs(dx) <= kEpsilon)
        dx = 0.0f;
    if (std::fabs(dy) <= kEpsilon)
        dy = 0.0f;
    // A flat axis gives no fraction, so -1 marks it as out of range and the tests below judge the
    // side by its other axis. For (4,0)-(4,10) and p (4,3), tx is -1 and ty is 0.3, and the second
    // test accepts it.
    const float tx = dx != 0.0f ? (p.x - a.x) / dx : -1.0f;
    const float ty = dy != 0.0f ? (p.y - a.y) / dy : -1.0f;
    if (std::fabs(tx - ty) < kEpsilon && tx >= 0.0f && tx <= 1.0f)
        return true;
    if (dx == 0.0f && std::fabs(p.x - a.x) < kEpsilon && ty >= 0.0f && ty <= 1.0f)
        return true;
    return dy == 0.0f && std::fabs(p.y - a.y) < kEpsilon && tx >= 0.0f && tx <= 1.0f;
}

// Gives the orientation of the side as a line, between -pi/2 and pi/2, so swapping the ends does
// not change a slanted side's angle. For a (0,0) and b (3,3), A is 3pi/4 and B is -pi/4; they do
// not match, and the last line returns pi/4. With the ends swapped both are pi/4 and B is
// returned.
float LineAngle(const vec2& a, const vec2& b)
{
    const float d = std::sqrt(BeamsMinigame::DistanceSquared(a, b));
    if (!(d > 0.0f))
        return 0.0f; // a side of no length has no orientation
    // The clamp keeps a quotient that rounding pushed just past 1 from turning the angle into a
    // NaN.
    const float A = std::acos(std::clamp((a.x - b.x) / d, -1.0f, 1.0f));
    const float B = std::asin(std::clamp((a.y - b.y) / d, -1.0f, 1.0f));
    if (std::fabs(A - B) <= 0.01f || std::fabs(A + B) <= 0.01f)
        return B;
    return std::asin(std::clamp((b.y - a.y) / d, -1.0f, 1.0f));
}

// ---- CBeamsMGBeam -------------------------------------------------------------------------------------

CBeamsMGBeam::CBeamsMGBeam() = default;
CBeamsMGBeam::~CBeamsMGBeam() = default;

// Places and sizes the beam from m_start and m_end but does not turn it: the rotation is set by
// the code that emits the beam.
void CBeamsMGBeam::UpdateGeometry()
{
    const float h = GetHeight();
    SetPivot(vec2{h / 2.0f, h / 2.0f});
    SetWorldPosition(m_start);
    // The width is measured in the parent's space, so a scaled play area does not stretch the beam
    // past its end.
    const vec2 a = WorldToParent(m_start, false), b = WorldToParent(m_end, false);
    // The pivot lies half a height inside the beam, and the width makes up for that. A length of
    // 100 with a height of 5 gives 102.5, of which 2.5 lie behind the start.
    SetWidth(std::sqrt(BeamsMinigame::DistanceSquared(a, b)) + h / 2.0f);
    std::vector<std::weak_ptr<CParticleEffect2D>> effects;
    BeamsMinigame::CollectEffects(GetSelfObject(), effects);
    for (const std::weak_ptr<CParticleEffect2D>& entry : effects)
        if (std::shared_ptr<CParticleEffect2D> effect = entry.lock()) {
            // The emission area has to follow the new size, and the warm-up comes after it so that
            // the particles are spread along the beam as it now is.
            effect->SetGenMapSize(vec2{GetWidth(), GetHeight()});
            effect->SetPosition(vec2{GetWidth() * 0.5f, 0.0f});
            effect->Update(BeamsMinigame::kParticleWarmUp);
        }
}

void CBeamsMGBeam::SetEnd(const vec2& point)
{
    m_end = point;
    UpdateGeometry();
}

void CBeamsMGBeam::SetColorComponents(uint8_t red, uint8_t green, uint8_t blue)
{
    m_red = red, m_green = green, m_blue = blue;
    SetColor(color{float(red), float(green), float(blue), 1.0f});
}

// Clears the links as well as the looks. ReleaseBeam calls this, so whatever still needs the
// beam's source or target, such as ending its hit, must be done before the release.
void CBeamsMGBeam::ResetForPool()
{
    m_start = {0.0f, 0.0f};
    m_end = {0.0f, 10.0f};
    SetWorldPosition(m_start);
    const vec2 a = WorldToParent(m_start, false), b = WorldToParent(m_end, false);
    SetWidth(std::sqrt(BeamsMinigame::DistanceSquared(a, b)) + GetHeight() / 2.0f);
    SetVisible(false);
    m_source.reset();
    m_origin.reset();
    m_target.reset();
}

bool CBeamsMGBeam::IntersectElement(const std::shared_ptr<CBeamsMGElement>& element, vec2& at) const
{
    if (!element)
        return false;
    vec2 c[4];
    element->GetWorldCorners(c);
    return IntersectSegmentQuad(m_start, m_end, c[0], c[1], c[2], c[3], at);
}

// ---- CBeamsMGBoundingBox ------------------------------------------------------------------------------

CBeamsMGBoundingBox::CBeamsMGBoundingBox() = default;
CBeamsMGBoundingBox::~CBeamsMGBoundingBox() = default;

// Appends to m_elements, so it is meant to run once for a box. The order found here is also the
// order in which sources emit, and it decides between pieces hit at equal distance.
void CBeamsMGBoundingBox::Init()
{
    std::shared_ptr<CBeamsMGBoundingBox> self = std::static_pointer_cast<CBeamsMGBoundingBox>(GetSelf());
    std::vector<std::weak_ptr<CBeamsMGElement>> found;
    CollectInSubtreeOfClass(GetSelfObject(), found);
    for (const std::weak_ptr<CBeamsMGElement>& entry : found)
        if (std::shared_ptr<CBeamsMGElement> element = entry.lock()) {
            m_elements.push_back(element);
            // The link back is what lets a piece find the pool, the bounds and the owner; a piece
            // without a box ignores clicks and emits nothing.
            element->SetBox(self);
        }
    if (std::shared_ptr<CBeamsMGBeam> beamTemplate = m_BeamTemplate.Lock())
        beamTemplate->SetVisible(false);
    // A map saved while the beams ran holds their root and the beams as they were drawn, but not what each
    // one hit: the root is taken up again, and its beams are kept as drawn until the next trace, which
    // pools them (so that no load adds a second root, nor leaves old beams drawn beside the new ones).
    for (unsigned i = 0; i < GetChildCount() && !m_beamRoot; ++i) {
        const HierarchyObjectPtr& child = GetChildObject(i);
        if (child && child->GetName() == BeamsMinigame::kBeamRootName && child->GetClassName() == "CGroup")
            m_beamRoot = child;
    }
    for (unsigned i = 0; m_beamRoot && i < m_beamRoot->GetChildCount(); ++i)
        if (auto beam = CastByClassDescriptor<CBeamsMGBeam>(m_beamRoot->GetChildObject(i)))
            m_saved.push_back(beam);
}

// A box that was given no owner is free to run, and so is one whose owner is gone. Otherwise the
// beams and the clicks wait for the minigame to be active.
bool CBeamsMGBoundingBox::OwnerAllows() const
{
    if (!m_hasOwner)
        return true;
    std::shared_ptr<CBeamsMinigame> owner = m_owner.lock();
    return !owner || owner->IsActive();
}

// Tries the pool first, then a clone of the template, then a plain beam. The result is null when
// the pool is empty and nothing can be made, so callers test it. A beam handed out is listed in
// m_active, and ReleaseBeam accepts no other.
std::shared_ptr<CBeamsMGBeam> CBeamsMGBoundingBox::AcquireBeam()
{
    std::shared_ptr<CHierarchy> map = CHierarchyObject::GetOwner();
    if (!m_beamRoot && map) {
        m_beamRoot = map->CreateObjectByClassName(BeamsMinigame::kBeamRootName, "CGroup", GetSelfObject());
        // The empty loop repeats MoveUp until it reports that the group can move no further.
        if (m_beamRoot)
            while (m_beamRoot->MoveUp()) {
            }
    }
    std::shared_ptr<CBeamsMGBeam> beam;
    if (!m_free.empty()) {
        beam = m_free.front();
        m_free.erase(m_free.begin());
        beam->SetVisible(true);
    } else if (std::shared_ptr<CBeamsMGBeam> beamTemplate = m_BeamTemplate.Lock(); beamTemplate && map) {
        beam = CastByClassDescriptor<CBeamsMGBeam>(map->Clone(beamTemplate, m_beamRoot));
        if (beam) {
            std::vector<std::weak_ptr<CParticleEffect2D>> effects;
            BeamsMinigame::CollectEffects(GetSelfObject(), effects);
            for (const std::weak_ptr<CParticleEffect2D>& entry : effects)
                if (std::shared_ptr<CParticleEffect2D> effect = entry.lock())
                    effect->SetGenMap(m_BeamGenerationHitmap);
            beam->SetVisible(true);
        }
    }
    // Reached without a template and also when cloning it failed, so a board can still show beams.
    if (!beam && map) {
        beam = CastByClassDescriptor<CBeamsMGBeam>(
            map->CreateObjectByClassName("Beam", "CBeamsMGBeam", m_beamRoot));
        if (beam) {
            beam->SetTextureName("_whiteTex.png");
            beam->SetHeight(BeamsMinigame::kBeamHeight);
        }
    }
    if (beam)
        m_active.push_back(beam);
    return beam;
}

// A beam that is not in use is ignored, so it cannot enter the pool twice. Pass a pointer of your
// own, not the entry in m_active, because that entry is erased before the beam is used.
void CBeamsMGBoundingBox::ReleaseBeam(const std::shared_ptr<CBeamsMGBeam>& beam)
{
    auto it = std::find(m_active.begin(), m_active.end(), beam);
    if (it == m_active.end())
        return;
    m_active.erase(it);
    beam->ResetForPool();
    m_free.push_back(beam);
}

// Follows the beam from its start to the edge of the play area, in the box's own coordinates, and
// returns the point in world coordinates. The beam's m_start and rotation must be set beforehand,
// since both are read here.
vec2 CBeamsMGBoundingBox::ClipToBounds(const std::shared_ptr<CBeamsMGBeam>& beam)
{
    const vec2 p = WorldToLocal(beam->m_start, false);
    const float w = GetWidth(), h = GetHeight();
    const float a = beam->GetWorldRotation() - GetWorldRotation();
    const float s = std::sin(a), c = std::cos(a);
    vec2 exit;
    // A beam along an axis is handled apart, because the distances below divide by both the sine
    // and the cosine.
    if (s == 0.0f) {
        exit = {c > 0.0f ? w : 0.0f, p.y};
    } else if (c == 0.0f) {
        exit = {p.x, s > 0.0f ? h : 0.0f};
    } else {
        // Distances along the beam to the lines of the four edges; a negative one lies behind the
        // start. In a 100 by 80 box with p (50,20), c 0.6 and s 0.8, tR is 83.3 and tB is 75 while
        // tL and tT are negative, so t is 75 and the exit is (95,80).
        const float tL = -p.x / c, tT = -p.y / s, tR = (w - p.x) / c, tB = (h - p.y) / s;
        float t;
        if (tL > 0.0f && (tL < tT || tT < 0.0f) && (tL < tB || tB < 0.0f))
            t = tL;
        else if (tT > 0.0f && (tT < tR || tR < 0.0f))
            t = tT;
        else if (tR > 0.0f && (tR < tB || tB < 0.0f))
            t = tR;
        else
            t = tB;
        exit = {p.x + t * c, p.y + t * s};
    }
    return LocalToWorld(exit, false);
}

std::shared_ptr<CBeamsMGElement> CBeamsMGBoundingBox::FindFirstHit(const std::shared_ptr<CBeamsMGBeam>& beam,
                                                                   vec2& at)
{
    // Starts from the beam's clipped end, so a piece counts only if it is hit strictly nearer than
    // that. With no hit, the result is null and the point is the clipped end.
    at = beam->m_end;
    std::shared_ptr<CBeamsMGElement> best;
    const std::shared_ptr<CBeamsMGElement> origin = beam->m_origin.lock();
    // During a trace the pieces stand still: their corners are taken once for every beam of the pass.
    const bool cached = m_cornersCached && m_corners.size() == m_elements.size();
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const std::shared_ptr<CBeamsMGElement>& element = m_elements[i];
        // A reflected beam starts on a side of its own mirror and would otherwise hit it at once.
        if (element == origin)
            continue;
        vec2 own[4];
        const vec2* c = own;
        if (cached)
            c = m_corners[i].data();
        else
            element->GetWorldCorners(own);
        vec2 p;
        if (IntersectSegmentQuad(beam->m_start, beam->m_end, c[0], c[1], c[2], c[3], p) &&
            BeamsMinigame::DistanceSquared(p, beam->m_start) <
                BeamsMinigame::DistanceSquared(at, beam->m_start)) {
            at = p;
            best = element;
        }
    }
    return best;
}

// Finishes the game when the trace lights every target. A box without a living owner still shows
// its beams but finishes nothing.
void CBeamsMGBoundingBox::EmitBeams()
{
    if (!TraceBeams())
        return;
    std::shared_ptr<CBeamsMinigame> owner = m_owner.lock();
    if (owner && AllTargetsLit())
        owner->FinishGame();
}

// Traces without judging the board, which lets CheckStartingBoard look at it before anything
// finishes. The old beams must have been withdrawn. The result is false when the owner does not
// allow a trace, and nothing has changed then.
bool CBeamsMGBoundingBox::TraceBeams()
{
    if (!OwnerAllows())
        return false;
    // Beams taken over from a save are in neither list of the pool, so they are reset and added to
    // m_free directly; ReleaseBeam would ignore them.
    for (const std::shared_ptr<CBeamsMGBeam>& beam : m_saved) {
        beam->ResetForPool();
        m_free.push_back(beam);
    }
    m_saved.clear();
    m_corners.resize(m_elements.size());
    for (size_t i = 0; i < m_elements.size(); ++i)
        m_elements[i]->GetWorldCorners(m_corners[i].data());
    m_cornersCached = true;
    // One call follows a whole chain: the beam's hit reaches a mirror, whose StartHit emits the
    // next beam before returning. When the loop ends, every hit is recorded.
    for (const std::shared_ptr<CBeamsMGElement>& element : m_elements)
        if (element->GetClassName() == "CBeamsMGSource")
            std::static_pointer_cast<CBeamsMGSource>(element)->EmitBeam();
    // Outside a trace the pieces may turn, so later searches must read fresh corners.
    m_cornersCached = false;
    return true;
}

// A board with no targets counts as lit. The answer rests on the hits recorded by the last trace.
bool CBeamsMGBoundingBox::AllTargetsLit() const
{
    for (const std::shared_ptr<CBeamsMGElement>& element : m_elements)
        if (element->GetClassName() == "CBeamsMGTarget" &&
            !std::static_pointer_cast<CBeamsMGTarget>(element)->IsSatisfied())
            return false;
    return true;
}

// Each source takes back its own chain, so the mirrors need no call here.
void CBeamsMGBoundingBox::WithdrawBeams()
{
    if (!OwnerAllows())
        return;
    for (const std::shared_ptr<CBeamsMGElement>& element : m_elements)
        if (element->GetClassName() == "CBeamsMGSource")
            std::static_pointer_cast<CBeamsMGSource>(element)->WithdrawBeam();
}

// ---- CBeamsMGElement ----------------------------------------------------------------------------------

CBeamsMGElement::CBeamsMGElement() = default;
CBeamsMGElement::~CBeamsMGElement() = default;

void CBeamsMGElement::HandleMouseClick(int32_t kind, const vec2* position)
{
    std::shared_ptr<CBeamsMGBoundingBox> owningBox = m_box.lock();
    if (!owningBox || !owningBox->OwnerAllows())
        return;
    CPanel::HandleMouseClick(kind, position);
    // With no turn to make the board is unchanged, so the beams stay as they are.
    if (!m_CanBeRotated || m_RotationAngle == 0.0f)
        return;
    if (kind == kClickLeft)
        SetRotation(GetRotation() + m_RotationAngle);
    else if (kind == kClickRight)
        SetRotation(GetRotation() - m_RotationAngle);
    std::shared_ptr<CBeamsMGBoundingBox> box = m_box.lock();
    // The old beams can be withdrawn after the turn because withdrawal follows the recorded links
    // and not the geometry. The new trace then finds the piece at its new angle.
    box->WithdrawBeams();
    box->EmitBeams();
}

void CBeamsMGElement::StartHit(const std::shared_ptr<CBeamsMGBeam>&)
{
    FireTrigger("OnStartHit");
    FireEvent("OnStartHit");
}

void CBeamsMGElement::EndHit(const std::shared_ptr<CBeamsMGBeam>&)
{
    FireTrigger("OnEndHit");
    FireEvent("OnEndHit");
}

// The beam is listed before StartHit, so handlers of the event already find the hit recorded.
void CBeamsMGElement::AddHitBeam(const std::shared_ptr<CBeamsMGBeam>& beam)
{
    m_hitting.push_back(beam);
    StartHit(beam);
}

// EndHit runs while the beam is still listed; a beam that does not hit this piece fires no event.
void CBeamsMGElement::RemoveHitBeam(const std::shared_ptr<CBeamsMGBeam>& beam)
{
    auto it = std::find(m_hitting.begin(), m_hitting.end(), beam);
    if (it == m_hitting.end())
        return;
    EndHit(beam);
    // The end of the hit may have changed the list: the entry is looked up again.
    it = std::find(m_hitting.begin(), m_hitting.end(), beam);
    if (it != m_hitting.end())
        m_hitting.erase(it);
}

// ---- CBeamsMGSource -----------------------------------------------------------------------------------

CBeamsMGSource::CBeamsMGSource() = default;
CBeamsMGSource::~CBeamsMGSource() = default;

// Emits this source's beam at generation 0 and follows it to its first hit. The source is both the
// beam's origin, which the hit search skips, and its m_source, which the mirrors pass on.
void CBeamsMGSource::EmitBeam()
{
    std::shared_ptr<CBeamsMGBoundingBox> box = m_box.lock();
    if (!box)
        return;
    std::shared_ptr<CBeamsMGBeam> beam = box->AcquireBeam();
    if (!beam)
        return;
    m_emitted.push_back(beam);
    auto self = std::static_pointer_cast<CBeamsMGElement>(GetSelf());
    beam->m_source = self;
    beam->m_origin = self;
    beam->m_generation = 0;
    beam->SetColorComponents(m_Red, m_Green, m_Blue);
    beam->m_start = GetWorldPosition();
    // The beam begins without length so that it can be placed first. Its rotation comes next,
    // because ClipToBounds needs it to find the end.
    beam->m_end = beam->m_start;
    beam->UpdateGeometry();
    beam->SetRotation(GetRotation());
    beam->SetEnd(box->ClipToBounds(beam));
    vec2 at;
    if (std::shared_ptr<CBeamsMGElement> hit = box->FindFirstHit(beam, at)) {
        // The end is moved to the hit before the piece is told, since a mirror finds the side that
        // was struck from m_end.
        beam->SetEnd(at);
        beam->m_target = hit;
        hit->AddHitBeam(beam);
    }
}

void CBeamsMGSource::WithdrawBeam()
{
    std::shared_ptr<CBeamsMGBoundingBox> box = m_box.lock();
    if (!box || m_emitted.empty())
        return;
    std::shared_ptr<CBeamsMGBeam> beam = m_emitted.front();
    // The hit ends first, which makes a mirror withdraw the beams behind this one. Releasing the
    // beam earlier would clear the target and the source that this relies on.
    if (std::shared_ptr<CBeamsMGElement> target = beam->m_target.lock())
        target->RemoveHitBeam(beam);
    m_emitted.clear();
    box->ReleaseBeam(beam);
}

// ---- CBeamsMGTarget -----------------------------------------------------------------------------------

CBeamsMGTarget::CBeamsMGTarget() = default;
CBeamsMGTarget::~CBeamsMGTarget() = default;

// Every required source and every required color must be matched by some beam that hits now, but
// one beam may meet several requirements. With both lists empty the target is satisfied without a
// beam.
bool CBeamsMGTarget::IsSatisfied()
{
    for (reference_ptr<CBeamsMGElement>& entry : m_RequiredBeamSources) {
        std::shared_ptr<CBeamsMGElement> source = entry.Lock();
        bool met = false;
        for (const std::shared_ptr<CBeamsMGBeam>& beam : m_hitting)
            met = met || (source && beam->m_source.lock() == source);
        if (!met)
            return false;
    }
    for (const color& wanted : m_RequiredBeamColors) {
        bool met = false;
        for (const std::shared_ptr<CBeamsMGBeam>& beam : m_hitting) {
            const color c = beam->GetColor();
            // The comparison is exact in all four components, and SetColorComponents stores the
            // bytes unscaled with an alpha of 1: a red of 255 is 255.0 here.
            met = met || (c.r == wanted.r && c.g == wanted.g && c.b == wanted.b && c.a == wanted.a);
        }
        if (!met)
            return false;
    }
    return true;
}

// ---- CBeamsMGMirror -----------------------------------------------------------------------------------

CBeamsMGMirror::CBeamsMGMirror() = default;
CBeamsMGMirror::~CBeamsMGMirror() = default;

// Reflects the beam when it struck a side that is switched on. A hit on a side that is off returns
// before the base class fires OnStartHit.
void CBeamsMGMirror::StartHit(const std::shared_ptr<CBeamsMGBeam>& incoming)
{
    std::shared_ptr<CBeamsMGBoundingBox> box = m_box.lock();
    // This limit ends the recursion between mirrors that face each other: a beam of generation
    // kMaxGeneration is still reflected, and the one it yields is not.
    if (!box || incoming->m_generation > kMaxGeneration)
        return;
    vec2 c[4];
    GetWorldCorners(c);
    // The sides in the order of the wall table, each with the field that switches it.
    const struct {
        vec2 a, b;
        bool on;
    } sides[4] = {{c[0], c[1], m_Top}, {c[1], c[3], m_Left}, {c[3], c[2], m_Bottom}, {c[2], c[0], m_Right}};
    // Where two sides share a corner, the earlier one in the table is taken.
    const auto side = std::find_if(std::begin(sides), std::end(sides),
                                   [&](const auto& s) { return PointOnSegment(s.a, s.b, incoming->m_end); });
    if (side == std::end(sides) || !side->on)
        return;
    const float theta = LineAngle(side->a, side->b);
    // The angle of reflection is twice the side's angle less the beam's. A side at pi/4 turns a
    // beam at 0 to pi/2; a side at 0 turns one at pi/2 to -pi/2, which becomes 3pi/2 below.
    float r = 2.0f * theta - incoming->GetWorldRotation();
    if (r > BeamsMinigame::kTwoPi)
        r -= BeamsMinigame::kTwoPi;
    if (r < 0.0f)
        r += BeamsMinigame::kTwoPi;
    std::shared_ptr<CBeamsMGBeam> beam = box->AcquireBeam();
    if (beam) {
        m_emitted.push_back(beam);
        beam->m_source = incoming->m_source;
        beam->m_origin = std::static_pointer_cast<CBeamsMGElement>(GetSelf());
        beam->SetColorComponents(incoming->m_red, incoming->m_green, incoming->m_blue);
        // The generation grows by one at each mirror, and EndHit uses the number to find this beam
        // again.
        beam->m_generation = incoming->m_generation + 1;
        beam->m_start = incoming->m_end;
        beam->m_end = beam->m_start;
        beam->UpdateGeometry();
        beam->SetRotation(r);
        beam->SetEnd(box->ClipToBounds(beam));
        vec2 at;
        if (std::shared_ptr<CBeamsMGElement> hit = box->FindFirstHit(beam, at)) {
            beam->SetEnd(at);
            beam->m_target = hit;
            hit->AddHitBeam(beam);
        }
    }
    CBeamsMGElement::StartHit(incoming);
}

// Undoes one reflection, and through RemoveHitBeam those that follow it, so the far end of the
// chain is released first. OnEndHit fires only if a reflected beam was found.
void CBeamsMGMirror::EndHit(const std::shared_ptr<CBeamsMGBeam>& incoming)
{
    auto it = std::find_if(m_emitted.begin(), m_emitted.end(), [&](const std::shared_ptr<CBeamsMGBeam>& e) {
        // One chain can strike the same mirror several times, so the source alone would not tell
        // its beams apart; the generation does.
        return e->m_source.lock() == incoming->m_source.lock() &&
               e->m_generation == incoming->m_generation + 1;
    });
    if (it == m_emitted.end())
        return;
    // A copy, because the entry in m_emitted is erased below while the beam is still needed for
    // the calls before that.
    std::shared_ptr<CBeamsMGBeam> beam = *it;
    if (std::shared_ptr<CBeamsMGElement> target = beam->m_target.lock())
        target->RemoveHitBeam(beam);
    if (std::shared_ptr<CBeamsMGBoundingBox> box = m_box.lock())
        box->ReleaseBeam(beam);
    it = std::find(m_emitted.begin(), m_emitted.end(), beam);
    if (it != m_emitted.end())
        m_emitted.erase(it);
    CBeamsMGElement::EndHit(incoming);
}

// ---- CBeamsMinigame -----------------------------------------------------------------------------------

CBeamsMinigame::CBeamsMinigame() = default;
CBeamsMinigame::~CBeamsMinigame() = default;

void CBeamsMinigame::InitGame()
{
    if (std::shared_ptr<CBeamsMGBoundingBox> box = m_BoundingBox.Lock()) {
        box->Init();
        box->SetOwner(std::static_pointer_cast<CBeamsMinigame>(GetSelf()));
        // Lets OwnerAllows tell a box that belongs to a minigame from one that stands alone.
        box->m_hasOwner = true;
    }
}

// The withdrawal clears what an earlier start left, so starting again does not stack a second set
// of beams on the first.
void CBeamsMinigame::OnGameStarted()
{
    if (std::shared_ptr<CBeamsMGBoundingBox> box = m_BoundingBox.Lock()) {
        box->WithdrawBeams();
        box->EmitBeams();
    }
}

// Warns when the board is solved before a move. After a normal start it reads the hits that
// OnGameStarted recorded; a board that is not fully lit ends the check.
void CBeamsMinigame::CheckStartingBoard()
{
    constexpr const char* kWhere = "CBeamsMinigame::CheckStartingBoard";
    std::shared_ptr<CBeamsMGBoundingBox> box = m_BoundingBox.Lock();
    if (!box)
        return;
    // A game resumed from a save runs no start, and a save keeps no trace: its beams are traced here, as
    // its start traces them, so that the check and the player see the board as it stands. The game's
    // sequence of random numbers is left as it was (the particles of a beam warm up with draws that are put
    // back), so that a resume draws nothing a later shuffle would have drawn.
    const bool resumed = !StartRanSinceLoad();
    if (resumed) {
        const SRandomState numbers = SaveRandomState();
        box->WithdrawBeams();
        // Calls TraceBeams and not EmitBeams, so that the warning is given before the game
        // finishes.
        box->TraceBeams();
        RestoreRandomState(numbers);
    }
    if (!box->AllTargetsLit())
        return;
    // The widest turn of the board as a whole (the room, the game and the widgets that hold it) is named:
    // the pieces are laid out for the board standing upright.
    std::shared_ptr<CHierarchyObject2D> turned;
    // Climbs from the box through its parents and keeps the largest turn by size. Of the rotations
    // 0.1, -0.3 and 0.3 it keeps -0.3, since an equal one further up does not replace it.
    for (HierarchyObjectPtr object = box; object; object = object->GetParentObject())
        if (auto placed = CastByClassDescriptor<CHierarchyObject2D>(object))
            if (placed->GetRotation() != 0.0f &&
                (!turned || !(std::fabs(placed->GetRotation()) <= std::fabs(turned->GetRotation()))))
                turned = placed;
    if (turned)
        WarnStartsSolved(*turned, kWhere, "Rotation",
                         StringPrintf("%g turns the whole board, whose beams then light every target before "
                                      "any move",
                                      double(turned->GetRotation())));
    else
        WarnStartsSolved(*this, kWhere, "Bounding Box",
                         "holds a room whose beams light every target before any move");
    // Then it finishes, as a start that lights every target does.
    if (resumed)
        FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CBeamsMGBeam, 0) {}

TOVIK_IMPLEMENT_CLASS(CBeamsMGElement, 0)
{
    bind.Field("Can be rotated", &CBeamsMGElement::m_CanBeRotated);
    // An angle of 0 leaves the piece fixed even if it can be rotated.
    bind.Field("Rotation angle", &CBeamsMGElement::m_RotationAngle, FIELD_ANGLE);
    bind.Group("Active walls");
    // The four switches are bound for every piece; the mirror reads them to decide which sides
    // reflect.
    bind.Field("Left", &CBeamsMGElement::m_Left);
    bind.Field("Top", &CBeamsMGElement::m_Top);
    bind.Field("Right", &CBeamsMGElement::m_Right);
    bind.Field("Bottom", &CBeamsMGElement::m_Bottom);
    bind.Group("Events");
    // Each event is bound twice under one name, as an action list and as a trigger, and StartHit
    // and EndHit fire both.
    ActionList(bind, "OnStartHit");
    ActionList(bind, "OnEndHit");
    bind.Event(MakeTriggerDef<void()>("OnStartHit"));
    bind.Event(MakeTriggerDef<void()>("OnEndHit"));
}

TOVIK_IMPLEMENT_CLASS(CBeamsMGSource, 0)
{
    bind.Group("Beam Color Components");
    bind.Field("Red", &CBeamsMGSource::m_Red);
    bind.Field("Green", &CBeamsMGSource::m_Green);
    bind.Field("Blue", &CBeamsMGSource::m_Blue);
}

TOVIK_IMPLEMENT_CLASS(CBeamsMGTarget, 0)
{
    // The two lists add up: a target has to meet both, and an empty list asks for nothing.
    bind.Field("Required beam sources", &CBeamsMGTarget::m_RequiredBeamSources);
    bind.Field("Required beam colors", &CBeamsMGTarget::m_RequiredBeamColors);
}

TOVIK_IMPLEMENT_CLASS(CBeamsMGMirror, 0) {}

TOVIK_IMPLEMENT_CLASS(CBeamsMGBoundingBox, 0)
{
    bind.Field("Beam Template", &CBeamsMGBoundingBox::m_BeamTemplate);
    bind.Field("Beam Generation Hitmap", &CBeamsMGBoundingBox::m_BeamGenerationHitmap, FIELD_FILE_NAME)
        .FileFilter("Hitmap BMP (*.bmp)");
}

TOVIK_IMPLEMENT_CLASS(CBeamsMinigame, 0)
{
    bind.Field("Bounding Box", &CBeamsMinigame::m_BoundingBox);
}

} // namespace Tovik
