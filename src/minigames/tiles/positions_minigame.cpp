// The positions minigame: the pieces' slots, straight and curved paths, the drag along them and the glide
// to a slot, the state textures; the game's one-time set-up, the first start's random slots, the check that
// judges the pieces one after another (waiting for the check effect no longer than the effect lasts), the
// skip, the editor's track drawing and configuration messages, the check action, and the binding blocks.
#include "minigames/tiles/positions_minigame.h"

#include "core/zull.h"
#include "effects/effect_instance.h"
#include "effects/particle_effect.h"
#include "game/board_kit/board_random.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Tovik {

namespace Positions {

const char kSoundFilter[] = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
const color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
// The distance gap under which a dragged piece's side is judged from the pointer instead of the piece.
constexpr float kSideTieDistance = 5.0f;
// Half the width of a slot's cross: the arms run from -5 to +5 around the slot.
constexpr float kCross = 5.0f;
// A little beyond the effect's own duration, so that an effect that ends by itself ends its visit.
constexpr float kEffectGrace = 0.1f;

float Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A zero vector stays zero instead of dividing by zero, so two slots on the same point give a
// curve handle of no length and not an invalid one.
vec2 Unit(const vec2& v)
{
    const float length = Length(v);
    return length > 0.0f ? vec2{v.x / length, v.y / length} : vec2{0.0f, 0.0f};
}

float Dot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

// Null when there is no core, so callers test the result before drawing.
std::shared_ptr<CGfxRenderer> Renderer()
{
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    return core ? core->GetRenderer() : nullptr;
}

// Whether the effect plays without an end of its own: looped, or with an emitter that emits for ever.
bool EndsNever(const CParticleEffect2D& effect)
{
    return effect.IsLooped() || !effect.HasOnlyEndingEmitters();
}

// How long one run of the effect lasts: its longest emitter's time and the longest life of a particle
// born at its end, at the effect's speed.
float OwnDuration(const CParticleEffect2D& effect)
{
    const std::shared_ptr<CEffectInstance2D>& description = effect.GetDescription();
    // The negated comparison also catches a multiplier that is not a number. With a duration of 0
    // the check waits for the grace time alone.
    if (!description || !(effect.m_TimeMultiplier > 0.0f))
        return 0.0f;
    float longest = 0.0f;
    for (const SEmitterDesc& emitter : description->m_Emitters) {
        const float life = emitter.lifeTime.useRandom ? std::max(emitter.lifeTime.min, emitter.lifeTime.max)
                                                      : emitter.lifeTime.value;
        // Negative times count as 0. An emitter running 2 seconds with particles living 1.5 makes
        // 3.5, and a time multiplier of 2 brings the run down to 1.75 seconds.
        longest = std::max(longest, std::max(emitter.duration, 0.0f) + std::max(life, 0.0f));
    }
    return longest / effect.m_TimeMultiplier;
}

// A path's point that stands for no path at all is never the nearer one.
float DistanceTo(const std::vector<vec2>& points, const vec2& on, const vec2& from)
{
    // EvaluatePath gives the point (0, 0) for a missing path, which could happen to lie close to
    // the piece. The infinite distance keeps that point from being chosen.
    return points.empty() ? std::numeric_limits<float>::infinity() : Length(on - from);
}

} // namespace Positions

// ---- CPositionsMinigameElement -----------------------------------------------------------------------

CPositionsMinigameElement::CPositionsMinigameElement() = default;
CPositionsMinigameElement::~CPositionsMinigameElement() = default;

// Draws a slot and puts the piece there at once. A piece without slots gets -1, an index that the
// slot range tests in the other methods reject.
int CPositionsMinigameElement::RandomizeStartingPosition()
{
    const unsigned count = GetSlotCount();
    if (count == 0) {
        m_StartingPosition = -1;
        return -1;
    }
    m_StartingPosition = BoardRandomRemainder(int(count));
    MoveToSlot(unsigned(m_StartingPosition), true);
    return m_StartingPosition;
}

int CPositionsMinigameElement::RandomizeFinalPosition()
{
    const int count = int(GetSlotCount());
    if (count == 0) {
        m_FinalPosition = -1;
        return -1;
    }
    if (count == 1) {
        // No other slot to draw: the piece's only slot is its correct one.
        m_FinalPosition = 0;
        return 0;
    }
    // One draw among the slots other than the current one.
    int slot = BoardRandomRemainder(count - 1);
    // Draws at or above the current slot move up by one to step over it. With 5 slots and the
    // piece on 2, the draw covers 0 to 3: 0 and 1 stay, 2 becomes 3 and 3 becomes 4.
    if (m_StartingPosition >= 0 && m_StartingPosition < count && slot >= m_StartingPosition)
        ++slot;
    m_FinalPosition = slot;
    return slot;
}

vec2 CPositionsMinigameElement::GetSlotPosition(unsigned index) const
{
    return index < m_Slots.size() ? m_Slots[index] : vec2{0.0f, 0.0f};
}

// Gives two points for a straight path, four for a curve, and none when either slot does not
// exist. Callers rely on that last case: from slot 0 they ask for current - 1, which wraps to a
// huge unsigned number and fails the range test, just as the slot after the last does.
std::vector<vec2> CPositionsMinigameElement::BuildPathControlPoints(unsigned from, unsigned to) const
{
    const unsigned count = GetSlotCount();
    if (from >= count || to >= count)
        return {};
    const vec2 p0 = m_Slots[from], p3 = m_Slots[to];
    if (!m_BezierPath)
        return {p0, p3};
    // For neighbouring slots d is 1 or -1, so the two outer indexes are the slots just before and
    // just after the segment in the direction of travel. They are signed because the one before
    // slot 0 is -1. Where an outer slot is missing, the segment's own end stands in for it.
    const long d = long(to) - long(from);
    const long before = long(from) - d, after = long(to) + d;
    const vec2 pointBefore = before >= 0 && before < long(count) ? m_Slots[size_t(before)] : p0;
    const vec2 pointAfter = after >= 0 && after < long(count) ? m_Slots[size_t(after)] : p3;
    const float length = Positions::Length(p3 - p0);
    // Each handle runs parallel to the line between its slot's two neighbours. Adjoining segments
    // therefore have opposite handles at the slot they share, and the track passes through it
    // without a kink. Swapping from and to swaps the same handles, so the way back follows the
    // same curve.
    const vec2 p1 = p0 + Positions::Unit(p3 - pointBefore) * (length * kHandleFactor);
    const vec2 p2 = p3 + Positions::Unit(p0 - pointAfter) * (length * kHandleFactor);
    return {p0, p1, p2, p3};
}

// Evaluates a line, or a cubic Bezier curve whose weights at t = 0.5 are 1/8, 3/8, 3/8 and 1/8.
// The number of points has to fit the piece's path mode, and any other number, none included,
// gives (0, 0).
vec2 CPositionsMinigameElement::EvaluatePath(std::vector<vec2> points, float t) const
{
    if (!m_BezierPath && points.size() == 2)
        return points[0] + (points[1] - points[0]) * t;
    if (m_BezierPath && points.size() == 4) {
        const float u = 1.0f - t;
        return points[0] * (u * u * u) + points[1] * (3.0f * u * u * t) + points[2] * (3.0f * u * t * t) +
               points[3] * (t * t * t);
    }
    return vec2{0.0f, 0.0f};
}

vec2 CPositionsMinigameElement::GetPathPoint(unsigned from, unsigned to, float t) const
{
    return EvaluatePath(BuildPathControlPoints(from, to), t);
}

// Returns how far along the path the point lies, from -1 to 1, measured on the straight chord even
// for a curve. A negative result means there is no path or the point lies beside neither axis
// range of the chord. The result is used both as the t of EvaluatePath and as the measure for
// changing slots.
float CPositionsMinigameElement::ProjectOnPath(unsigned from, unsigned to, const vec2& point) const
{
    const std::vector<vec2> points = BuildPathControlPoints(from, to);
    if (points.size() != (m_BezierPath ? 4u : 2u))
        return -1.0f;
    const vec2 a = points.front(), b = points.back();
    // Both candidates start one chord behind the start.
    vec2 onY = a * 2.0f - b, onX = onY;
    const float minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    const float minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    // Takes the chord's point at the pointer's height, and the next test does the same for its x.
    // The strict comparisons of the ends keep a level or an upright chord from dividing by zero. A
    // candidate that is not replaced keeps its starting point and ends up as -1.
    if (minY < maxY && point.y >= minY && point.y <= maxY)
        onY = a + (b - a) * ((point.y - a.y) / (b.y - a.y));
    if (minX < maxX && point.x >= minX && point.x <= maxX)
        onX = a + (b - a) * ((point.x - a.x) / (b.x - a.x));
    const float length = Positions::Length(b - a);
    const vec2 unit = Positions::Unit(b - a);
    float kx = std::clamp(Positions::Dot(unit, onX - a), -length, length);
    float ky = std::clamp(Positions::Dot(unit, onY - a), -length, length);
    // When both ends coincide the length is 0, and both shares stay 0 instead of being divided by
    // it.
    if (length > 0.0f) {
        kx /= length;
        ky /= length;
    }
    // When both candidates lie ahead, the chord's longer axis decides, as it is the less sensitive
    // to small pointer moves. For a chord from (0, 0) to (100, 20) and a pointer at (50, 5), x
    // gives 0.5 and y gives 0.25, so the result is 0.5.
    if (kx > 0.0f && ky > 0.0f)
        return maxY - minY > maxX - minX ? ky : kx;
    // Otherwise the larger share wins. For the same chord and a pointer at (50, 40), y stays at -1
    // and x still gives 0.5.
    return std::max(kx, ky);
}

// Either puts the piece on the slot now or only sets a glide up for Update to carry out. An index
// outside the slots is ignored, and that covers a slot of -1, which becomes a huge number when
// cast to unsigned.
void CPositionsMinigameElement::MoveToSlot(unsigned index, bool atOnce)
{
    if (index >= GetSlotCount())
        return;
    if (atOnce || !m_AnimateMove) {
        // The flag tells OnPropertyChanged that the game is moving the piece. A "Position" change
        // met while it is set is not taken for an edit, which would drag the whole track along.
        m_placing = true;
        SetPosition(m_Slots[index]);
        m_placing = false;
        m_progress = 1.0f;
        // Despite its name, the starting position is also the slot the piece is on now. It is
        // rewritten by every move and is what the check compares.
        m_StartingPosition = int32_t(index);
        m_targetSlot = int(index);
        m_moving = false;
        if (std::shared_ptr<CPositionsMinigame> game = m_Minigame.Lock())
            game->PlayEndMoveSound();
        return;
    }
    m_targetSlot = int(index);
    // A negative progress marks a glide that has not begun. Update replaces it with the piece's
    // real place on the path, so a piece let go halfway continues from there.
    m_progress = -1.0f;
    m_moving = true;
}

void CPositionsMinigameElement::PostLoad()
{
    CPanel::PostLoad();
    KeepSavedStateInRange(
        *this, "CPositionsMinigameElement::PostLoad",
        {{"Current texture", &m_CurrentTexture, CPositionsMinigame::kDefault, CPositionsMinigame::kWrong}});
}

void CPositionsMinigameElement::Update(float dt)
{
    CPanel::Update(dt);
    if (!m_moving)
        return;
    const int count = int(GetSlotCount());
    const int current = m_StartingPosition;
    // The slots can be fewer than when the glide was set up, so both ends are tested each frame,
    // and a glide that no longer fits is given up.
    if (current < 0 || current >= count || m_targetSlot < 0 || m_targetSlot >= count) {
        m_moving = false;
        return;
    }
    // One segment at a time towards the target.
    const int next = m_targetSlot > current + 1   ? current + 1
                     : m_targetSlot < current - 1 ? current - 1
                                                  : m_targetSlot;
    const std::vector<vec2> points = BuildPathControlPoints(unsigned(current), unsigned(next));
    // ProjectOnPath can answer below 0, and the floor of 0 then starts the segment at its
    // beginning.
    if (m_progress < 0.0f)
        m_progress = std::max(0.0f, ProjectOnPath(unsigned(current), unsigned(next), GetPosition()));
    const float step = kGlideSpeed * dt;
    m_placing = true;
    // The last step lands exactly on the slot, whatever the frame time. The time left over is not
    // carried into the next segment.
    if (step > 1.0f - m_progress) {
        SetPosition(EvaluatePath(points, 1.0f));
        m_StartingPosition = next;
        // A later segment of a longer glide starts at its beginning and takes its own two seconds.
        m_moving = next != m_targetSlot;
        m_progress = m_moving ? 0.0f : 1.0f;
    } else {
        m_progress += step;
        SetPosition(EvaluatePath(points, m_progress));
    }
    m_placing = false;
}

// Turns the slot distance into a picture. With a near distance of 1 and the final slot 4, slot 4
// is correct, 3 and 5 are near, and 2 is wrong. The state is kept in m_CurrentTexture, from which
// SetupElements restores the picture.
void CPositionsMinigameElement::UpdateStateTexture()
{
    std::shared_ptr<CPositionsMinigame> game = m_Minigame.Lock();
    if (!game)
        return;
    const unsigned distance = unsigned(std::abs(long(m_StartingPosition) - long(m_FinalPosition)));
    const int state = distance == 0                                  ? CPositionsMinigame::kCorrect
                      : distance > unsigned(game->GetNearDistance()) ? CPositionsMinigame::kWrong
                                                                     : CPositionsMinigame::kNear;
    SetTextureName(game->GetElementTexture(state));
    m_CurrentTexture = state;
}

// With fire false this is a silent comparison of slots. With it true, the piece also shows its
// state and raises the event for the actions attached to it.
bool CPositionsMinigameElement::CheckState(bool fire)
{
    if (fire) {
        UpdateStateTexture();
        FireEvent("OnCheckState");
    }
    return m_StartingPosition == m_FinalPosition;
}

// The drag handlers all pass through here. Null means that the game is gone, not active or in the
// middle of a check, so a drag cannot change a slot while the pieces are being judged.
std::shared_ptr<CPositionsMinigame> CPositionsMinigameElement::PlayingMinigame()
{
    std::shared_ptr<CPositionsMinigame> game = m_Minigame.Lock();
    return game && game->IsActive() && !game->IsChecking() ? game : nullptr;
}

vec2 CPositionsMinigameElement::PointerInParent(const SDragGestureEventInfo& info)
{
    return WorldToParent(info.position, false);
}

// Picks the side of the current slot the piece is being dragged to and returns the candidate point
// on each side. A missing neighbour has an empty path and counts as infinitely far. With neither
// neighbour the answer is false.
bool CPositionsMinigameElement::NearerNext(const vec2& pointer, float tPrev, float tNext, vec2& onPrev,
                                           vec2& onNext)
{
    const unsigned current = unsigned(m_StartingPosition);
    const std::vector<vec2> prevPath = BuildPathControlPoints(current, current - 1);
    const std::vector<vec2> nextPath = BuildPathControlPoints(current, current + 1);
    onPrev = EvaluatePath(prevPath, tPrev);
    onNext = EvaluatePath(nextPath, tNext);
    float dp = Positions::DistanceTo(prevPath, onPrev, GetPosition());
    float dn = Positions::DistanceTo(nextPath, onNext, GetPosition());
    // With the previous side 12 away and the next 4, the gap of 8 lets the piece's own place
    // decide. With 6 and 4 the gap is only 2, as happens close to the slot where both paths meet,
    // and the pointer decides.
    if (dp - dn < Positions::kSideTieDistance) {
        dp = Positions::DistanceTo(prevPath, onPrev, pointer);
        dn = Positions::DistanceTo(nextPath, onNext, pointer);
    }
    // A negative share means the pointer is not ahead on the next path, so that side is refused
    // even when it is the nearer.
    return dn < dp && tNext >= 0.0f;
}

void CPositionsMinigameElement::DragStart(SDragGestureEventInfo*)
{
    std::shared_ptr<CPositionsMinigame> game = PlayingMinigame();
    if (!game)
        return;
    // Picking a piece up takes away the picture the last check gave it, as that verdict no longer
    // holds once the piece moves.
    SetTextureName(game->GetElementTexture(CPositionsMinigame::kDefault));
    m_CurrentTexture = CPositionsMinigame::kDefault;
    game->PlayStartMoveSound();
}

void CPositionsMinigameElement::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info || !PlayingMinigame())
        return;
    const vec2 pointer = PointerInParent(*info);
    // At slot 0 prev wraps and its share comes out as -1, as does the share of next at the last
    // slot. Both cases are turned away below before the wrapped number could be stored as a slot.
    const unsigned current = unsigned(m_StartingPosition), prev = current - 1, next = current + 1;
    float tp = ProjectOnPath(current, prev, pointer);
    float tn = ProjectOnPath(current, next, pointer);
    vec2 onPrev, onNext;
    m_placing = true;
    if (NearerNext(pointer, tp, tn, onPrev, onNext)) {
        if (!m_AnimateMove) {
            // Rounds to 0 or 1, so a piece that does not animate jumps: a share of 0.4 leaves it
            // on its slot and 0.6 puts it on the next. The point has to be computed again for the
            // rounded share.
            tn = std::floor(tn + 0.5f);
            onNext = GetPathPoint(current, next, tn);
        }
        // Past this share the neighbour becomes the current slot in mid-drag. The next update
        // measures from there, which lets one drag run along many slots.
        if (tn >= kSwitchShare)
            m_StartingPosition = int32_t(next);
        SetPosition(onNext);
    } else if (tp < 0.0f) {
        // Off the path backwards: home at once.
        m_placing = false;
        MoveToSlot(current, true);
    } else {
        if (!m_AnimateMove) {
            tp = std::floor(tp + 0.5f);
            onPrev = GetPathPoint(current, prev, tp);
        }
        if (tp >= kSwitchShare)
            m_StartingPosition = int32_t(prev);
        SetPosition(onPrev);
    }
    m_placing = false;
}

void CPositionsMinigameElement::DragEnd(SDragGestureEventInfo* info)
{
    if (!info || !PlayingMinigame())
        return;
    const vec2 pointer = PointerInParent(*info);
    const unsigned current = unsigned(m_StartingPosition), prev = current - 1, next = current + 1;
    // Each path is measured from both ends: the first share tells how far the pointer is from the
    // current slot, the second how far from the neighbour.
    const float tpo = ProjectOnPath(current, prev, pointer), tpi = ProjectOnPath(prev, current, pointer);
    const float tno = ProjectOnPath(current, next, pointer), tni = ProjectOnPath(next, current, pointer);
    if (tno <= 0.0f && tpo <= 0.0f) {
        // Released at or behind its slot: a piece left between slots by the drag goes back to it.
        if (current < GetSlotCount() && GetPosition() != m_Slots[current])
            MoveToSlot(current, false);
        return;
    }
    vec2 onPrev, onNext;
    if (NearerNext(pointer, tpo, tno, onPrev, onNext)) {
        if (tno <= tni) {
            // Nearer the slot it came from: back along the same path, from where it stands.
            m_StartingPosition = int32_t(next);
            MoveToSlot(current, false);
        } else {
            MoveToSlot(next, false);
        }
    } else if (tpo <= tpi) {
        m_StartingPosition = int32_t(prev);
        MoveToSlot(current, false);
    } else {
        MoveToSlot(prev, false);
    }
}

void CPositionsMinigameElement::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

// Keeps piece and track together while editing, in both directions: moving the piece shifts the
// slots, and editing the slots or the starting position moves the piece.
void CPositionsMinigameElement::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (!field || m_placing || !IsInEditorMap())
        return;
    const std::string& name = field->GetName();
    const int count = int(GetSlotCount());
    const bool valid = m_StartingPosition >= 0 && m_StartingPosition < count;
    if (name == "Position" && valid) {
        // The whole track follows the piece.
        const vec2 offset = GetPosition() - m_Slots[size_t(m_StartingPosition)];
        for (vec2& slot : m_Slots)
            slot = slot + offset;
    } else if ((name == "Starting position" || name == "Slots") && valid &&
               m_Slots[size_t(m_StartingPosition)] != vec2{0.0f, 0.0f}) {
        m_placing = true;
        SetPosition(m_Slots[size_t(m_StartingPosition)]);
        m_placing = false;
    }
}

void CPositionsMinigameElement::PrepareRender()
{
    CPanel::PrepareRender();
    if (!IsInEditorMap())
        return;
    std::shared_ptr<CGfxRenderer> renderer = Positions::Renderer();
    if (!renderer)
        return;
    auto cross = [&](const vec2& at) {
        renderer->DrawDebugLine(vec2{at.x - Positions::kCross, at.y - Positions::kCross},
                                vec2{at.x + Positions::kCross, at.y + Positions::kCross}, Positions::kYellow);
        renderer->DrawDebugLine(vec2{at.x - Positions::kCross, at.y + Positions::kCross},
                                vec2{at.x + Positions::kCross, at.y - Positions::kCross}, Positions::kYellow);
    };
    // Written as i + 1 < count because the count is unsigned: count - 1 would wrap for a piece
    // with no slots.
    for (unsigned i = 0; i + 1 < GetSlotCount(); ++i) {
        const std::vector<vec2> points = BuildPathControlPoints(i, i + 1);
        if (points.size() != (m_BezierPath ? 4u : 2u))
            break;
        const vec2 from = ParentToWorld(points.front(), false), to = ParentToWorld(points.back(), false);
        cross(from);
        cross(to);
        if (!m_BezierPath) {
            renderer->DrawDebugLine(from, to, Positions::kGreen);
            continue;
        }
        // About one line for every 10 units of the straight distance. A distance of 95 gives 10
        // lines: the loop draws nine of them, and the line after it closes the curve exactly on
        // the slot.
        const int pieces = std::max(1, int(std::ceil(Positions::Length(to - from) / 10.0f)));
        vec2 last = from;
        for (int k = 1; k < pieces; ++k) {
            const vec2 at = ParentToWorld(EvaluatePath(points, float(k) / float(pieces)), false);
            renderer->DrawDebugLine(last, at, Positions::kGreen);
            last = at;
        }
        renderer->DrawDebugLine(last, to, Positions::kGreen);
    }
}

// ---- CPositionsMinigame ------------------------------------------------------------------------------

CPositionsMinigame::CPositionsMinigame() : m_ElementTextures(4) {}
CPositionsMinigame::~CPositionsMinigame() = default;

std::vector<CPositionsMinigame::ElementPtr> CPositionsMinigame::ResolvedElements()
{
    std::vector<ElementPtr> out;
    for (auto& entry : m_Elements)
        if (ElementPtr piece = entry.Lock())
            out.push_back(piece);
    return out;
}

std::string CPositionsMinigame::GetElementTexture(int state) const
{
    return state >= 0 && size_t(state) < m_ElementTextures.size() ? m_ElementTextures[size_t(state)]
                                                                  : std::string();
}

void CPositionsMinigame::PlayStartMoveSound()
{
    if (!m_StartMoveSound.empty())
        PlaySound(m_StartMoveSound);
}

void CPositionsMinigame::PlayEndMoveSound()
{
    if (!m_EndMoveSound.empty())
        PlaySound(m_EndMoveSound);
}

void CPositionsMinigame::PlayCheckEffect(const vec2& worldPosition)
{
    std::shared_ptr<CParticleEffect2D> effect = m_OnCheckFX.Lock();
    if (!effect)
        return;
    effect->SetWorldPosition(worldPosition);
    effect->ResumeEmitting();
}

// Runs once, from the game's start or from the first render, whichever comes first. If the render
// came first, slots drawn later still take effect, because RandomizeStartingPosition moves the
// piece itself.
void CPositionsMinigame::SetupElements()
{
    if (m_setUp)
        return;
    std::shared_ptr<CPositionsMinigame> self = CastByClassDescriptor<CPositionsMinigame>(GetSelf());
    for (const ElementPtr& piece : ResolvedElements()) {
        // The link back to the game comes first: MoveToSlot uses it for its sound, and without it
        // PlayingMinigame would refuse every drag.
        piece->m_Minigame = self;
        piece->MoveToSlot(unsigned(piece->GetCurrentSlot()), true);
        piece->SetTextureName(GetElementTexture(piece->m_CurrentTexture));
    }
    // Exactly one connection of the effect's end to the next step of the check.
    if (std::shared_ptr<CParticleEffect2D> effect = m_OnCheckFX.Lock())
        effect->ConnectTriggerOnce("OnStop", GetSelf(), "PerformCheck");
    m_setUp = true;
}

void CPositionsMinigame::OnGameStarted()
{
    // Slots are drawn on the game's first start only ("FirstTimeStarted" is saved, and so are the pieces'
    // slots): a start after a pause or a load resumes the board.
    if (GetFirstTimeStarted())
        for (const ElementPtr& piece : ResolvedElements()) {
            if (m_RandomizeStartingPositions)
                piece->RandomizeStartingPosition();
            // The solution is drawn after the starting slot, because the draw leaves out the slot
            // the piece is on at that moment.
            if (m_RandomizeSolution)
                piece->RandomizeFinalPosition();
        }
    SetupElements();
}

// Begins again from the first piece even if a check is already running. All of the check's state
// is set before CheckNext, which may judge every piece and finish the game within this one call.
void CPositionsMinigame::StartCheck()
{
    if (!IsActive())
        return;
    m_allCorrect = true;
    m_checking = true;
    m_checkIndex = 0;
    m_waitingForEffect = false;
    CheckNext();
}

void CPositionsMinigame::PerformCheck()
{
    // Called by the check effect's end: only the end of the effect's visit of a piece goes on.
    if (!m_checking || (m_OnCheckFX.Lock() && !m_waitingForEffect))
        return;
    CheckNext();
}

// Judges pieces until one has an effect to wait for, then returns. The effect's end, through
// PerformCheck, or the time limit in Update calls it again. The index has already advanced by
// then, so the check goes on with the following piece.
void CPositionsMinigame::CheckNext()
{
    m_waitingForEffect = false;
    while (m_checking) {
        if (m_checkIndex >= m_Elements.size()) {
            m_checking = false;
            if (m_allCorrect)
                FinishGame();
            return;
        }
        // An entry that does not resolve is not judged.
        ElementPtr piece = m_Elements[m_checkIndex++].Lock();
        if (!piece)
            continue;
        if (!piece->CheckState(true))
            m_allCorrect = false;
        std::shared_ptr<CParticleEffect2D> effect = m_OnCheckFX.Lock();
        if (!effect)
            continue;
        // The next piece is judged when the effect's visit ends, and no later than its own duration; an
        // effect without an end of its own does not hold the check.
        const bool endless = Positions::EndsNever(*effect);
        if (!endless) {
            // The wait is set up before the effect plays. PerformCheck ignores an end that arrives
            // while nothing is being waited for, so one raised during the call below would
            // otherwise be lost.
            m_waitingForEffect = true;
            m_effectTimeLeft = Positions::OwnDuration(*effect) + Positions::kEffectGrace;
        }
        PlayCheckEffect(piece->GetWorldPosition());
        if (!endless)
            return;
    }
}

void CPositionsMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (!m_waitingForEffect)
        return;
    m_effectTimeLeft -= dt;
    if (m_effectTimeLeft > 0.0f)
        return;
    // The effect outlived its own duration: it is ended, and its end goes on with the check (at once here
    // when the effect is gone or its end reaches no step of the check).
    const size_t judged = m_checkIndex;
    if (std::shared_ptr<CParticleEffect2D> effect = m_OnCheckFX.Lock())
        effect->Stop();
    // Stopping the effect may already have taken the check further through PerformCheck. If the
    // index was 2 before the stop and is 3 now, the next piece has been judged, and another step
    // here would cut its effect's visit short.
    if (m_waitingForEffect && m_checkIndex == judged)
        CheckNext();
}

void CPositionsMinigame::PlaceAllAtFinal()
{
    for (auto& entry : m_Elements) {
        ElementPtr piece = entry.Lock();
        if (!piece)
            break;
        // Pieces already on their final slot are left alone, so they do not play the end-of-move
        // sound again.
        if (piece->GetCurrentSlot() != piece->GetFinalSlot())
            piece->MoveToSlot(unsigned(piece->GetFinalSlot()), true);
        piece->UpdateStateTexture();
    }
}

void CPositionsMinigame::FinishGame()
{
    if (!IsActive())
        return;
    // Clearing the check first keeps a late end of the effect from judging pieces after the game
    // is over.
    m_checking = false;
    m_waitingForEffect = false;
    // A carried piece is put down first, so that its let-go does not take it off the place given it here.
    EndCarriesOfTheBoard(false);
    PlaceAllAtFinal();
    CBaseMinigame::FinishGame();
}

void CPositionsMinigame::SolveOnSkip()
{
    if (IsActive())
        FinishGame();
}

void CPositionsMinigame::Reset()
{
    if (IsActive())
        CBaseMinigame::Reset();
}

bool CPositionsMinigame::IsBusy() const
{
    if (m_checking)
        return true;
    // The cast is needed because ResolvedElements is not const. Nothing is changed through it
    // here.
    for (const ElementPtr& piece : const_cast<CPositionsMinigame*>(this)->ResolvedElements())
        if (piece->IsMoving())
            return true;
    return false;
}

bool CPositionsMinigame::IsInFlight(float& remaining) const
{
    return IsBusy() || CBaseMinigame::IsInFlight(remaining);
}

// Brings everything under way to its end in one call: gliding pieces jump to their target slots,
// then the running check is played out.
void CPositionsMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    for (const ElementPtr& piece : ResolvedElements())
        if (piece->IsMoving())
            piece->MoveToSlot(unsigned(piece->GetTargetSlot()), true);
    // Each visit ends at once, so the check runs to its end.
    while (m_waitingForEffect) {
        // With no time left, Update ends the current visit, and each pass moves the check on by at
        // least one step, so the loop ends. With three pieces and the effect on the first, two
        // passes judge the others and the third finds the list finished.
        m_effectTimeLeft = 0.0f;
        Update(0.0f);
    }
}

void CPositionsMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (!field || field->GetName() != "Element textures" || m_ElementTextures.empty())
        return;
    for (const ElementPtr& piece : ResolvedElements())
        piece->SetTextureName(m_ElementTextures.front());
}

// Compares the pieces found under the minigame with the "Elements" list and gathers messages for
// the editor. It only reads the configuration and changes nothing.
std::vector<std::string> CPositionsMinigame::ConfigurationErrors()
{
    std::vector<std::string> errors;
    const std::vector<ElementPtr> found = SubtreeObjectsOfClass<CPositionsMinigameElement>(GetSelfObject());
    if (found.empty())
        errors.push_back("No elements have been found in minigame hierarchy");
    for (size_t i = 0; i < found.size(); ++i) {
        bool connected = false;
        for (auto& entry : m_Elements) {
            ElementPtr piece = entry.Lock();
            // The list is walked once for every piece found, so empty entries are reported on the
            // first walk only. Three pieces and one empty entry give one message, not three.
            if (!piece && i == 0)
                errors.push_back("Minigame contains empty place for elements");
            connected = connected || piece == found[i];
        }
        if (!connected)
            errors.push_back(found[i]->GetName() + " not connected to minigame");
    }
    for (const ElementPtr& piece : found) {
        vec2 previous{-100.0f, -100.0f};
        for (const vec2& slot : piece->m_Slots) {
            // Only slots next to each other are compared, as they would make a segment of no
            // length. Slots A, B, A pass, while A, A is reported, once per piece.
            if (slot == previous) {
                errors.push_back(piece->GetName() + ": slots have identical position");
                break;
            }
            previous = slot;
        }
    }
    if (std::any_of(m_ElementTextures.begin(), m_ElementTextures.end(),
                    [](const std::string& name) { return name.empty(); }))
        errors.push_back("One of state textures has not been defined");
    return errors;
}

void CPositionsMinigame::PrepareRender()
{
    CBaseMinigame::PrepareRender();
    if (!m_setUp)
        SetupElements();
    // The messages are gathered anew at every render while they are shown, so a corrected setting
    // disappears from the list at once.
    if (!m_DisplayErrors || !IsInEditorMap())
        return;
    if (std::shared_ptr<CGfxRenderer> renderer = Positions::Renderer())
        for (const std::string& error : ConfigurationErrors())
            renderer->DrawDebugText(error, Positions::kYellow);
}

// ---- CPositionMGCheckStateAction ---------------------------------------------------------------------

bool CPositionMGCheckStateAction::Execute()
{
    // Only starts the check and does not wait for its outcome. The result is true even when the
    // game is gone or not active, in which case nothing is started.
    if (std::shared_ptr<CPositionsMinigame> game = m_Minigame.Lock())
        game->StartCheck();
    return true;
}

// ---- bindings ----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CPositionsMinigameElement, 0)
{
    // Several of these names are used as text elsewhere: OnPropertyChanged compares "Starting
    // position" and "Slots", and CheckState raises "OnCheckState". Renaming one here means
    // renaming it there.
    bind.Field("Starting position", &CPositionsMinigameElement::m_StartingPosition)
        .Description("Only used if 'Randomize Starting Positions' is set to false");
    bind.Field("Final position", &CPositionsMinigameElement::m_FinalPosition)
        .Description("Only used if 'Randomize Solution' is set to false");
    bind.Field("Bezier path", &CPositionsMinigameElement::m_BezierPath)
        .Description(
            "If set to true element will move along Bezier curve. In other case straight lines will be "
            "used");
    bind.Field("Animate move", &CPositionsMinigameElement::m_AnimateMove)
        .Description(
            "When set to false element will only jump from slot to slot rather than move along path");
    bind.Field("Slots", &CPositionsMinigameElement::m_Slots)
        .Description("List of slots defining correct positons for this element");
    bind.Field("Current texture", &CPositionsMinigameElement::m_CurrentTexture, FIELD_EDITOR_1);
    bind.Field("Minigame", &CPositionsMinigameElement::m_Minigame, FIELD_EDITOR_1);
    bind.Group("Events");
    bind.EventSlot("OnCheckState").Values(&MakeActionClassList);
    bind.Group(std::string());
}

TOVIK_IMPLEMENT_CLASS(CPositionsMinigame, 0)
{
    bind.Field("Randomize Starting Positions", &CPositionsMinigame::m_RandomizeStartingPositions);
    bind.Field("Randomize Solution", &CPositionsMinigame::m_RandomizeSolution);
    bind.Field("Near Distance", &CPositionsMinigame::m_NearDistance)
        .Description("Number of slots where position is considered 'near correct slot'.");
    bind.Field("Display Errors", &CPositionsMinigame::m_DisplayErrors)
        .Description("Configuration errors will be shown in editor");
    bind.Field("Start Move Sound", &CPositionsMinigame::m_StartMoveSound, FIELD_FILE_NAME)
        .FileFilter(Positions::kSoundFilter);
    bind.Field("End Move Sound", &CPositionsMinigame::m_EndMoveSound, FIELD_FILE_NAME)
        .FileFilter(Positions::kSoundFilter);
    bind.Field("OnCheck FX", &CPositionsMinigame::m_OnCheckFX).FileFilter("Effect (*.tovikeffect)");
    bind.Field("Element textures", &CPositionsMinigame::m_ElementTextures, FIELD_FILE_NAME)
        .Description("Textures used by element to display diffrent states. Default,Correct, Near, Wrong");
    bind.Field("Elements", &CPositionsMinigame::m_Elements)
        .Description("List of elements connected with this Minigame");
    // SetupElements connects the effect's "OnStop" to this name. Without the binding, the check
    // would move on only through the time limit in Update.
    bind.Function(MakeFunctionDef("PerformCheck", &CPositionsMinigame::PerformCheck));
}

TOVIK_IMPLEMENT_CLASS(CPositionMGCheckStateAction, 0)
{
    bind.Field("Minigame", &CPositionMGCheckStateAction::m_Minigame);
}

} // namespace Tovik
