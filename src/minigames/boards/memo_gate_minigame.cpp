// The memo gate minigame: the gems' point physics inside their boundary, their drags and grabs, the
// creation and dealing of the gems, the step queue of the feedback, the commands, and the binding blocks.
// Finishing the transitions lands the gems in flight and keeps the game.
#include "minigames/boards/memo_gate_minigame.h"

#include "core/porting_manager.h"
#include "core/string_utils.h"
#include "core/zull.h"
#include "effects/particle_effect.h"
#include "game/board_kit/board_random.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/boards/boards_filters.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace MemoGate {
namespace {

// Upper bound on the edge tests in one StepPhysics call. Each bounce starts the round of edges
// again, so without the bound a gem thrown back and forth between two edges in a corner could hold
// the loop for very long.
constexpr int kMaxEdgeTests = 50;
// Share of one step's gravity below which a gem that has just bounced counts as at rest, see
// StepPhysics.
constexpr float kRestFactor = 0.8f;
// Seconds that must have passed since a gem's last hit sound before the next one plays.
constexpr float kHitSoundGap = 0.3f;
// Distances inside are negative, so a dragged point less than 0.1 inside an edge is already put
// onto that edge by ClampToBoundary.
constexpr float kClampMargin = -0.1f;
// Depth a bounced point is pushed inward. A point exactly on an edge mirrors onto itself at
// distance 0, which still fails the "< 0" test; after the push it lies at -0.01 and passes.
constexpr float kPushIn = 0.01f;
constexpr int kLandingSteps = 600; // ten seconds of sixtieths: a falling gem has reached the floor by then
// Land uses a fixed step, so where a gem comes to lie does not depend on the frame rate.
constexpr float kLandingStep = 1.0f / 60.0f;
// Listed in the order top-left, top-right, bottom-right, bottom-left with y growing downward. The
// order matters: SEdge takes its outward normal from the direction of travel, and the reverse
// order would turn inside into outside.
const vec2 kDefaultCorners[4] = {{128.0f, 128.0f}, {896.0f, 128.0f}, {896.0f, 640.0f}, {128.0f, 640.0f}};

float Dot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

float GemLength(const vec2& v)
{
    return std::sqrt(Dot(v, v));
}

// One edge of the boundary: its start, unit direction and unit normal (zero for an edge of no length).
struct SEdge {
    vec2 a, d, n;
    // Stays true when both ends coincide; d, n and b then keep their defaults and are not used.
    bool degenerate = true;
    SEdge(const vec2& from, const vec2& to) : a(from)
    {
        const vec2 along{to.x - from.x, to.y - from.y};
        const float length = GemLength(along);
        if (length > 0.0f) {
            degenerate = false;
            d = vec2{along.x / length, along.y / length};
            // The direction turned by a quarter so that it points outward for corners in the order
            // of kDefaultCorners. The top edge from (128, 128) to (896, 128) has d = (1, 0) and n
            // = (0, -1), so the point (500, 300) lies at distance -172, inside.
            n = vec2{along.y / length, -along.x / length};
            b = to;
        }
    }
    // Signed distance of the point (negative inside).
    float Distance(const vec2& p) const { return degenerate ? 0.0f : Dot(n, vec2{p.x - b.x, p.y - b.y}); }
    // Foot of the perpendicular on the endless line through the edge; t is not held between the
    // ends. For the top edge, (500, 100) gives t = 372 and the foot (500, 128).
    vec2 Project(const vec2& p) const
    {
        if (degenerate)
            return a;
        const float t = Dot(vec2{p.x - a.x, p.y - a.y}, d);
        return vec2{a.x + d.x * t, a.y + d.y * t};
    }
    // End of the edge, the point Distance measures from; any point of the line would give the same
    // result.
    vec2 b;
};

// Null while the library has no core, so callers must test the result.
std::shared_ptr<CPortingManager> Porting()
{
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    return core ? core->GetPortingManager() : nullptr;
}

// The permutation of the step list: k from n down to 1, one of the first k entries drawn (a fresh draw
// modulo k) moves to the end.
template <class T> void Permute(std::vector<T>& list)
{
    // The entries not yet drawn stay in front, in the first k places. With [A, B, C] and the draws
    // 0, 1, 0 the list becomes [B, C, A], [B, A, C] and [A, C, B]. An empty list makes no draw,
    // and the loop stops at k = 0 before the unsigned counter could wrap.
    for (size_t k = list.size(); k >= 1; --k) {
        const size_t i = size_t(BoardRandomRemainder(int(k)));
        T chosen = list[i];
        list.erase(list.begin() + std::ptrdiff_t(i));
        list.push_back(chosen);
    }
}

} // namespace
} // namespace MemoGate

// ---- the gem ------------------------------------------------------------------------------------------

CMemoGem::CMemoGem() = default;
CMemoGem::~CMemoGem() = default;

// The own-slot mark was true of the former home only, so a new home clears it.
void CMemoGem::SetHomeSlot(const std::shared_ptr<CWidget>& slot)
{
    m_homeSlot = slot;
    m_inOwnSlot = false;
}

void CMemoGem::SetBoundary(const std::shared_ptr<CWidget>& boundary)
{
    m_Boundry = boundary;
}

// A push wakes a resting gem: with m_settled cleared, IsMoving can report it as in flight again.
void CMemoGem::AddVelocity(float x, float y)
{
    m_velocity = vec2{m_velocity.x + x, m_velocity.y + y};
    m_settled = false;
}

// Rebuilds the state of a gem from the slots found for its saved indexes. A gem with no inserted
// slot becomes free, yet starts as settled with no speed, so it does not count as in flight right
// after loading.
void CMemoGem::TakeUpSaved(const std::shared_ptr<CWidget>& home, const std::shared_ptr<CWidget>& inserted)
{
    m_homeSlot = home;
    m_insertedSlot = inserted;
    m_free = !inserted;
    // The test for a slot comes first, since two null pointers would compare equal and pass for a
    // gem in its home.
    m_inOwnSlot = inserted && inserted == home;
    m_held = false;
    m_velocity = m_pointerVelocity = vec2();
    m_settled = true;
}

// Makes the slot the gem's new home and shows the gem there, but as free, not inserted: the player
// has yet to bring it back. Physics and input stay off until the "release" command turns input on
// and sets physics by the game's own switch.
void CMemoGem::PlaceInto(const std::shared_ptr<CWidget>& slot)
{
    m_homeSlot = slot;
    m_insertedSlot.reset();
    m_free = true;
    m_inOwnSlot = false;
    // Each deal arms the first-hit effect anew, so the gem reports one first hit per deal.
    m_firstHitPending = true;
    m_UseSimplePhysics = false;
    SetNoInput(true);
    if (slot)
        SetWorldPosition(slot->GetWorldPosition());
}

// Plays the referenced effect itself, not a clone as PlayEffectAt does, so that StopGrabEffect can
// reach the same object at the end of the grab.
void CMemoGem::StartGrabEffect()
{
    if (std::shared_ptr<CParticleEffect2D> effect = m_GrabFX.Lock()) {
        effect->SetWorldPosition(GetWorldPosition());
        effect->Play();
    }
}

void CMemoGem::StopGrabEffect()
{
    if (std::shared_ptr<CParticleEffect2D> effect = m_GrabFX.Lock())
        effect->StopEmitters();
}

// Gives the corners in walking order around the boundary, which the edges in ClampToBoundary and
// StepPhysics rely on. Without a boundary widget the fixed default rectangle is used.
void CMemoGem::BoundaryCorners(vec2 corners[4])
{
    if (std::shared_ptr<CWidget> boundary = m_Boundry.Lock()) {
        vec2 world[4];
        boundary->GetWorldCorners(world); // top-left, top-right, bottom-left, bottom-right
        corners[0] = world[0];
        corners[1] = world[1];
        // The widget lists its bottom corners left before right; swapping them keeps neighbours in
        // the array joined by a side instead of a diagonal.
        corners[2] = world[3];
        corners[3] = world[2];
        return;
    }
    for (int i = 0; i < 4; ++i)
        corners[i] = MemoGate::kDefaultCorners[i];
}

// Each edge works on the point the earlier edges have already moved, so a point beyond a corner is
// corrected twice. In the default rectangle (100, 100) goes to (100, 128) at the top edge and then
// to (128, 128) at the left one.
vec2 CMemoGem::ClampToBoundary(vec2 point)
{
    vec2 corners[4];
    BoundaryCorners(corners);
    for (int i = 0; i < 4; ++i) {
        const MemoGate::SEdge edge(corners[i], corners[(i + 1) % 4]);
        if (edge.Distance(point) >= MemoGate::kClampMargin)
            point = edge.Project(point);
    }
    return point;
}

// Advances the gem by one step in one of three ways: a held gem only has its pointer speed
// measured, a free one falls and bounces, and one lying in a slot stays put. Update calls it while
// physics is on, Land calls it in a row to finish a fall.
void CMemoGem::StepPhysics(float dt)
{
    m_sinceHitSound += dt;
    const vec2 position = GetWorldPosition();
    if (m_held) {
        // A zero dt would divide by zero below. With m_AddMouseSpeed off the pointer speed keeps
        // the zero BeginHold gave it, so a released gem falls from rest.
        if (dt != 0.0f && m_AddMouseSpeed) {
            const vec2 v{(position.x - m_previous.x) / dt, (position.y - m_previous.y) / dt};
            // A running mean in which each older step counts half as much as the next. A pointer
            // moving steadily at 400 reads 200, 300 and 350 after three steps, so a throw follows
            // the last few moves and not a single jerky one.
            m_pointerVelocity = vec2{(m_pointerVelocity.x + v.x) * 0.5f, (m_pointerVelocity.y + v.y) * 0.5f};
            m_previous = position;
        }
        return;
    }
    if (!m_free)
        return;
    vec2 corners[4];
    BoundaryCorners(corners);
    const MemoGate::SEdge edges[4] = {{corners[0], corners[1]},
                                      {corners[1], corners[2]},
                                      {corners[2], corners[3]},
                                      {corners[3], corners[0]}};
    // The speed gravity adds in this step. It is kept apart because the rest test after a bounce
    // compares against it.
    const vec2 g{m_GravityAcceleration.x * dt, m_GravityAcceleration.y * dt};
    m_velocity = vec2{m_velocity.x + g.x, m_velocity.y + g.y};
    const vec2 old = position;
    vec2 p{old.x + m_velocity.x * dt, old.y + m_velocity.y * dt};
    int bounces = 0;
    // The index moves on only when the point is inside the current edge, and a bounce sets it back
    // to 0, since the correction at one edge can carry the point over another already tested. The
    // loop ends once all four edges pass in a row or the test bound is reached.
    for (int tests = 0, i = 0; tests < MemoGate::kMaxEdgeTests && i < 4; ++tests) {
        const MemoGate::SEdge& edge = edges[i];
        if (edge.Distance(p) < 0.0f) {
            ++i;
            continue;
        }
        // The share of the speed kept, taken within 0 .. 1.
        const float speed = MemoGate::GemLength(m_velocity) * std::clamp(m_SpeedHitMultipler, 0.0f, 1.0f);
        // Mirrors the overshoot back inside. With the top edge at y = 128, a point at (500, 100)
        // has its foot at (500, 128) and is mirrored to (500, 156); the push then makes it (500,
        // 156.01).
        const vec2 q = edge.Project(p);
        p = vec2{2.0f * q.x - p.x, 2.0f * q.y - p.y};
        if (edge.Distance(p) < MemoGate::kPushIn)
            p = vec2{p.x - MemoGate::kPushIn * edge.n.x, p.y - MemoGate::kPushIn * edge.n.y};
        // Keeps the part of the velocity along the edge and turns round the part across it. At the
        // bottom edge, d = (-1, 0), the velocity (30, 40) gives along = -30 and the mirrored (30,
        // -40). With a hit multiplier of 0.5 the speed drops from 50 to 25, so the result is (15,
        // -20).
        const float along = MemoGate::Dot(edge.d, m_velocity);
        vec2 mirrored{2.0f * edge.d.x * along - m_velocity.x, 2.0f * edge.d.y * along - m_velocity.y};
        // A gem without speed has no direction to scale; the test avoids dividing by zero.
        const float length = MemoGate::GemLength(mirrored);
        m_velocity = length > 0.0f ? vec2{mirrored.x / length * speed, mirrored.y / length * speed} : vec2();
        ++bounces;
        i = 0;
    }
    // Rest is judged only after a bounce, so a gem that is slow at the top of its arc is not
    // stopped in mid-air.
    if (bounces > 0) {
        // The velocity the gem would have after the next step's gravity; if even that is small,
        // further hops would hardly show.
        const vec2 next{m_velocity.x + g.x, m_velocity.y + g.y};
        bool inside = true;
        for (const MemoGate::SEdge& edge : edges)
            inside = inside && edge.Distance(old) < 0.0f;
        // If gravity adds 10 per step, a gem whose next speed is below 8 comes to rest. It goes
        // back to its old position, which is why that position must lie strictly inside all four
        // edges.
        if (MemoGate::kRestFactor * MemoGate::GemLength(g) > MemoGate::GemLength(next) && inside) {
            m_velocity = vec2();
            p = old;
            m_settled = true;
        }
        // The position test keeps a gem that was just put to rest silent, as p then equals old.
        // The first-hit report sits under the same condition and so goes out together with a
        // played hit sound.
        if (!m_HitSound.empty() && m_sinceHitSound > MemoGate::kHitSoundGap &&
            (p.x != old.x || p.y != old.y)) {
            PlaySound(m_HitSound);
            m_sinceHitSound = 0.0f;
            std::shared_ptr<CMemoGateMinigame> game = m_minigame.lock();
            // The mark is cleared only once a game has received the report.
            if (m_firstHitPending && game) {
                game->OnGemFirstHit(CastByClassDescriptor<CMemoGem>(GetSelfObject()));
                m_firstHitPending = false;
            }
        }
    }
    SetWorldPosition(p);
}

// Tells whether the gem still counts as in flight, for the game's IsInFlight and for Land.
// m_settled matters only here; StepPhysics goes on moving a free gem whatever the mark says.
bool CMemoGem::IsMoving() const
{
    return m_UseSimplePhysics && m_free && !m_held && !m_settled;
}

// Runs the rest of a fall at once through the same physics, so the gem ends where normal frames
// could have taken it. Gems that are held, settled, in a slot or without physics are left as they
// are.
void CMemoGem::Land()
{
    // The bounce step can keep a gem hopping on the floor for ever; after the bound it lies still there.
    for (int i = 0; i < MemoGate::kLandingSteps && IsMoving(); ++i)
        StepPhysics(MemoGate::kLandingStep);
    if (IsMoving()) {
        m_velocity = vec2();
        m_settled = true;
    }
}

void CMemoGem::Update(float dt)
{
    CPanel::Update(dt);
    if (m_UseSimplePhysics)
        StepPhysics(dt);
}

void CMemoGem::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_GRAB);
    gestures.insert(GESTURE_DRAG);
}

// Common start of a drag and a grab. It takes the gem out of its slot at once, so a gem in the
// hand does not count as being home.
void CMemoGem::BeginHold()
{
    m_held = true;
    m_free = false;
    m_inOwnSlot = false;
    m_insertedSlot.reset();
    // Without this the first measured pointer speed would span the jump from wherever m_previous
    // was last set.
    m_previous = GetWorldPosition();
    m_velocity = m_pointerVelocity = vec2();
    // Turned on even if the game's own physics switch is off: Update must reach StepPhysics to
    // measure the pointer speed, and the gem must be able to fall when released.
    m_UseSimplePhysics = true;
    if (!m_PickSound.empty())
        PlaySound(m_PickSound);
}

// Common end of a drag and a grab. The gem is first set free with the pointer's speed, and only a
// drop on one of the game's slots overrides that; a cancel, a drop elsewhere or a lost game leaves
// it flying.
void CMemoGem::EndHold(const std::shared_ptr<CHierarchyObject>& dropTarget, bool dropped)
{
    m_held = false;
    m_free = true;
    m_velocity = m_pointerVelocity;
    m_pointerVelocity = vec2();
    m_settled = false;
    if (!dropped)
        return;
    std::shared_ptr<CMemoGateMinigame> game = m_minigame.lock();
    std::shared_ptr<CWidget> slot = CastByClassDescriptor<CWidget>(dropTarget);
    if (!game || !slot || !game->IsSlot(slot))
        return;
    // Local positions can be copied directly because the gems live under the same root as the
    // slots.
    SetPosition(slot->GetPosition());
    m_free = false;
    m_insertedSlot = slot;
    m_inOwnSlot = slot == m_homeSlot.lock();
    // Called only after the slot and the own-slot mark are set, since OnGemInserted reads the mark
    // on this gem and the others to decide whether the board is solved.
    game->OnGemInserted(CastByClassDescriptor<CMemoGem>(GetSelfObject()), slot);
    if (!m_InsertSound.empty())
        PlaySound(m_InsertSound);
}

// Stores the platform's drag offset in the gesture, where DragUpdate adds it to every pointer
// position. Without a porting manager the offset stays as it came.
void CMemoGem::DragStart(SDragGestureEventInfo* info)
{
    if (info)
        if (std::shared_ptr<CPortingManager> porting = MemoGate::Porting())
            info->offset = porting->GetDragOffset();
    BeginHold();
}

// A grab carries the gem at the pointer itself, without offset, and unlike a drag it shows the
// grab effect.
void CMemoGem::GrabStart(SGrabGestureEventInfo* info)
{
    if (info)
        info->offset = vec2();
    BeginHold();
    StartGrabEffect();
}

// The clamped position is written back into the gesture record as well as to the gem, so both
// agree on where the gem is.
void CMemoGem::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    info->position =
        ClampToBoundary(vec2{info->position.x + info->offset.x, info->position.y + info->offset.y});
    SetWorldPosition(info->position);
}

void CMemoGem::GrabUpdate(SGrabGestureEventInfo* info)
{
    if (!info)
        return;
    info->position = ClampToBoundary(info->position);
    SetWorldPosition(info->position);
}

// An end without a hold, such as one after a cancel, does nothing. Without a record there is no
// drop target, and the gem simply flies on.
void CMemoGem::DragEnd(SDragGestureEventInfo* info)
{
    if (m_held)
        EndHold(info ? info->dropObject : nullptr, true);
}

void CMemoGem::GrabEnd(SGrabGestureEventInfo* info)
{
    if (!m_held)
        return;
    StopGrabEffect();
    EndHold(info ? info->dropObject : nullptr, true);
}

// A cancelled gem does not return to the slot it came from; BeginHold has cleared that slot, and
// the gem is let go where it is with the pointer's speed.
void CMemoGem::DragCancel(SDragGestureEventInfo* /*info*/)
{
    if (m_held)
        EndHold(nullptr, false);
}

void CMemoGem::GrabCancel(SGrabGestureEventInfo* /*info*/)
{
    if (!m_held)
        return;
    StopGrabEffect();
    EndHold(nullptr, false);
}

// ---- the minigame -------------------------------------------------------------------------------------

CMemoGateMinigame::CMemoGateMinigame() = default;
CMemoGateMinigame::~CMemoGateMinigame() = default;

// Gems that no longer exist are left out, so an index in the result need not match one in m_gems.
// The strong pointers keep the gems alive while a caller loops over them, even if it deletes them
// from the map.
std::vector<std::shared_ptr<CMemoGem>> CMemoGateMinigame::GetGems() const
{
    std::vector<std::shared_ptr<CMemoGem>> gems;
    for (const std::weak_ptr<CMemoGem>& entry : m_gems)
        if (std::shared_ptr<CMemoGem> gem = entry.lock())
            gems.push_back(gem);
    return gems;
}

// Null is turned away first because a slot that no longer exists also locks to null and would
// match it.
bool CMemoGateMinigame::IsSlot(const std::shared_ptr<CHierarchyObject>& widget) const
{
    if (!widget)
        return false;
    for (const std::weak_ptr<CWidget>& slot : m_slots)
        if (slot.lock() == widget)
            return true;
    return false;
}

// The delay counts from the moment the step before it has run, not from the time of queueing.
void CMemoGateMinigame::QueueStep(const std::string& name, float delay)
{
    m_steps.push_back({name, delay});
}

void CMemoGateMinigame::PlayNamedSound(const std::string& name)
{
    if (!name.empty())
        PlaySound(name);
}

// Plays a clone and leaves the referenced effect as a template, so several gems can show the same
// effect at the same time. Each clone deletes itself, as nothing here keeps a pointer to it.
void CMemoGateMinigame::PlayEffectAt(const std::shared_ptr<CMemoGem>& gem,
                                     reference_ptr<CParticleEffect2D>& effect)
{
    std::shared_ptr<CParticleEffect2D> source = effect.Lock();
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!gem || !source || !map)
        return;
    std::shared_ptr<CParticleEffect2D> copy =
        CastByClassDescriptor<CParticleEffect2D>(map->Clone(source, GetSelfObject()));
    if (!copy)
        return;
    copy->SetWorldPosition(gem->GetWorldPosition());
    copy->SetAutoDelete(true);
    copy->Play();
}

void CMemoGateMinigame::PlayEffectOnGems(reference_ptr<CParticleEffect2D>& effect)
{
    for (const std::shared_ptr<CMemoGem>& gem : GetGems())
        PlayEffectAt(gem, effect);
}

float CMemoGateMinigame::EffectTime() const
{
    // A skip's wait before the gems fade and their fade share the skip's longest show.
    return WasSkipped() ? SkipShowStep(m_AppearEffectTime, 2) : m_AppearEffectTime;
}

// With a fade time of zero the gems are switched at once instead of being faded.
void CMemoGateMinigame::SetGemsVisible(bool show)
{
    const float fade = EffectTime();
    for (const std::shared_ptr<CMemoGem>& gem : GetGems()) {
        if (fade > 0.0f) {
            if (show)
                gem->FadeIn(fade);
            else
                gem->FadeOut(fade);
        } else {
            gem->SetVisible(show);
        }
    }
}

// Switches input and physics together. It works only while the game is active, so it has to be
// called before the game is finished.
void CMemoGateMinigame::SetGemsEnabled(bool on)
{
    if (!IsActive())
        return;
    for (const std::shared_ptr<CMemoGem>& gem : GetGems()) {
        gem->SetNoInput(!on);
        gem->SetPhysicsEnabled(on);
    }
}

// Gives the game its gems once; later calls find them in m_gems and succeed at once, leaving only
// the dealing to do. False tells OnGameStarted not to deal or queue anything.
bool CMemoGateMinigame::CreateGems()
{
    if (!m_gems.empty())
        return true;
    std::shared_ptr<CHierarchyObject> root = m_ObjectsRoot.Lock();
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!root || m_Textures.empty() || !map)
        return false;
    // The gems live under "Objects Root" beside the slots: a game saved while running brings its gems
    // back there, and they are taken up again rather than counted as slots or made twice.
    std::vector<std::shared_ptr<CWidget>> slots;
    std::vector<std::shared_ptr<CMemoGem>> saved;
    CollectRoot(slots, saved);
    // Stored before the shuffle below, in the order of the root's children. The saved slot indexes
    // count in this order, so a shuffled m_slots would send loaded gems to the wrong homes.
    m_slots.assign(slots.begin(), slots.end());
    const std::shared_ptr<CMemoGem> reference = m_ReferenceGem.Lock();
    // No gem or no slot: the board's check says so.
    const size_t count = std::min(size_t(uint32_t(m_NumOfGems)), slots.size());
    // Only the local list is shuffled. It gives each gem a different first slot, and DealGems
    // draws again before play.
    MemoGate::Permute(slots);
    const std::shared_ptr<CMemoGateMinigame> self = CastByClassDescriptor<CMemoGateMinigame>(GetSelfObject());
    for (size_t t = 0; t < count; ++t) {
        HierarchyObjectPtr made;
        // Gems already under the root are used first and only the rest are made. With five wanted
        // and three present, t = 0 to 2 take those up and t = 3 and 4 are cloned or created.
        if (t < saved.size())
            made = saved[t];
        else if (reference)
            made = map->Clone(reference, root);
        else
            made = root->CreateChild(StringPrintf("Gem %d", int(t)), "CMemoGem");
        std::shared_ptr<CMemoGem> gem = CastByClassDescriptor<CMemoGem>(made);
        if (!gem)
            return false;
        m_gems.push_back(gem);
        gem->SetWorldPosition(slots[t]->GetWorldPosition());
        gem->SetWidth(2.0f * m_GemRadius);
        gem->SetHeight(2.0f * m_GemRadius);
        // The pictures repeat when there are more gems than textures: five gems with three
        // textures get 0, 1, 2, 0, 1.
        gem->SetTextureName(m_Textures[t % m_Textures.size()]);
        gem->SetAlphaBlendMode(1);
        gem->SetHomeSlot(slots[t]);
        gem->SetMinigame(self);
        gem->SetPivotInCenter(true);
        gem->SetForceColor(true);
        // Fully transparent at first, so the gem is not seen before the queued appear steps.
        gem->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        gem->SetVisible(true);
        gem->SetBoundary(m_GemBoundryWidget.Lock());
    }
    return true;
}

// Sorts the root's children into slots and gems, keeping their order. The reference gem goes into
// neither list, as it is only the pattern for clones.
void CMemoGateMinigame::CollectRoot(std::vector<std::shared_ptr<CWidget>>& slots,
                                    std::vector<std::shared_ptr<CMemoGem>>& gems)
{
    std::shared_ptr<CHierarchyObject> root = m_ObjectsRoot.Lock();
    const std::shared_ptr<CMemoGem> reference = m_ReferenceGem.Lock();
    for (unsigned i = 0; root && i < root->GetChildCount(); ++i) {
        const HierarchyObjectPtr& child = root->GetChildObject(i);
        // Gems are tested for before widgets so that none of them is counted as a slot.
        if (std::shared_ptr<CMemoGem> gem = CastByClassDescriptor<CMemoGem>(child)) {
            if (gem != reference)
                gems.push_back(gem);
        } else if (std::shared_ptr<CWidget> slot = CastByClassDescriptor<CWidget>(child)) {
            slots.push_back(slot);
        }
    }
}

// Takes up the deal a save holds in place of a new one. Nothing is changed until all checks have
// passed, so after a false result PostLoad can deal from scratch.
bool CMemoGateMinigame::TakeUpSavedDeal()
{
    if (!m_gems.empty() || !m_ObjectsRoot.Lock() || !GetOwner())
        return false;
    std::vector<std::shared_ptr<CWidget>> slots;
    std::vector<std::shared_ptr<CMemoGem>> saved;
    CollectRoot(slots, saved);
    // An index of -1, meaning no slot, or one past the end gives null, so a save that does not fit
    // the board cannot reach outside the list.
    const auto slotAt = [&slots](int32_t index) {
        return index >= 0 && size_t(index) < slots.size() ? slots[size_t(index)] : nullptr;
    };
    const size_t count = std::min(size_t(uint32_t(m_NumOfGems)), slots.size());
    // A deal is whole: as many gems as the game deals, each with a slot of its own.
    std::set<std::shared_ptr<CWidget>> homes;
    // The set counts different homes. Three gems with the saved homes 0, 2 and 2 give only two,
    // which is fewer than the three needed, and the deal is refused.
    for (const std::shared_ptr<CMemoGem>& gem : saved)
        if (std::shared_ptr<CWidget> home = slotAt(gem->m_SavedHomeSlot))
            homes.insert(home);
    if (count == 0 || saved.size() < count || homes.size() < count)
        return false;
    // CreateGems does not run on this path, so the slot list that IsSlot and KeepDealInSave need
    // is set here.
    m_slots.assign(slots.begin(), slots.end());
    const std::shared_ptr<CMemoGateMinigame> self = CastByClassDescriptor<CMemoGateMinigame>(GetSelfObject());
    for (size_t t = 0; t < count; ++t) {
        const std::shared_ptr<CMemoGem>& gem = saved[t];
        m_gems.push_back(gem);
        // Only the links to slots, game and boundary are rebuilt; position, size and picture stay
        // as loaded.
        gem->TakeUpSaved(slotAt(gem->m_SavedHomeSlot), slotAt(gem->m_SavedInSlot));
        gem->SetMinigame(self);
        gem->SetBoundary(m_GemBoundryWidget.Lock());
    }
    return true;
}

// Turns the slot pointers into indexes that can be saved. A gem whose home is the third slot and
// which lies in the first gets 2 and 0; one lying in no slot gets -1. TakeUpSavedDeal reads them
// back against the same child order.
void CMemoGateMinigame::KeepDealInSave()
{
    const auto indexOf = [this](const std::shared_ptr<CWidget>& slot) {
        for (size_t i = 0; slot && i < m_slots.size(); ++i)
            if (m_slots[i].lock() == slot)
                return int32_t(i);
        return int32_t(-1);
    };
    for (const std::shared_ptr<CMemoGem>& gem : GetGems()) {
        gem->m_SavedHomeSlot = indexOf(gem->GetHomeSlot());
        gem->m_SavedInSlot = indexOf(gem->GetInsertedSlot());
    }
}

// Draws pictures and places separately, so neither gives away the other. Existing gems are dealt
// anew, none is made here.
void CMemoGateMinigame::DealGems()
{
    if (!IsActive() || m_Textures.empty())
        return;
    // A copy is shuffled, so the order of the game's own texture list is kept.
    std::vector<std::string> textures = m_Textures;
    MemoGate::Permute(textures);
    std::vector<std::shared_ptr<CWidget>> slots;
    for (const std::weak_ptr<CWidget>& entry : m_slots)
        slots.push_back(entry.lock());
    MemoGate::Permute(slots);
    for (size_t i = 0; i < m_gems.size() && i < slots.size(); ++i)
        if (std::shared_ptr<CMemoGem> gem = m_gems[i].lock()) {
            gem->SetTextureName(textures[i % textures.size()]);
            gem->PlaceInto(slots[i]);
        }
}

// Carries out one queued step by its name. A name not listed here does nothing, so the strings
// passed to QueueStep must match these exactly.
void CMemoGateMinigame::RunStep(const std::string& name)
{
    if (name == "appeareffect") {
        PlayEffectOnGems(m_AppearEffect);
        PlayNamedSound(m_AppearSound);
    } else if (name == "appeareffect2") {
        PlayEffectOnGems(m_AppearEffect2);
    } else if (name == "disappeareffect") {
        PlayEffectOnGems(m_DisappearEffect);
        PlayNamedSound(m_DisappearSound);
        SetGemsVisible(false);
    } else if (name == "goodeffect") {
        PlayEffectOnGems(m_GoodEffect);
        PlayNamedSound(m_GoodSound);
    } else if (name == "badeffect") {
        PlayEffectOnGems(m_BadEffect);
        PlayNamedSound(m_BadSound);
    } else if (name == "show") {
        SetGemsVisible(true);
    } else if (name == "hide") {
        SetGemsVisible(false);
    } else if (name == "reset") {
        // Reset queues this between "hide" and "show", so the new places and pictures are dealt
        // out of the player's sight.
        DealGems();
    } else if (name == "OnGemsReady") {
        FireEvent("GemsReady");
    } else if (name == "FinishGame") {
        FinishGame();
    }
}

void CMemoGateMinigame::UpdateSequence(float dt)
{
    float x = dt;
    while (!m_steps.empty() && x >= 0.0f) {
        m_steps.front().delay -= x;
        if (m_steps.front().delay > 0.0f)
            break;
        x = -m_steps.front().delay;
        const std::string name = m_steps.front().name;
        // Removed before it runs. "OnGemsReady" is queued last, so a handler that sends "release"
        // during its event finds the queue empty and is not turned away by ReceiveCustomValue.
        m_steps.pop_front();
        RunStep(name);
    }
}

// The common ending of a solved board and of a skip. "hide" waits for the time the fade begun by
// "disappeareffect" takes, and only then is the game finished.
void CMemoGateMinigame::QueueSuccess()
{
    QueueStep("goodeffect", 0.0f);
    QueueStep("disappeareffect", 0.0f);
    QueueStep("hide", EffectTime());
    QueueStep("FinishGame", 0.0f);
}

// Runs a command given as text: "release", "check" or "reset". Commands that arrive while steps
// are still queued are dropped, not kept for later.
void CMemoGateMinigame::ReceiveCustomValue(const std::string& value)
{
    if (!m_steps.empty())
        return;
    if (value == "release") {
        for (const std::shared_ptr<CMemoGem>& gem : GetGems()) {
            gem->SetNoInput(false);
            gem->SetPhysicsEnabled(m_UseSimplePhysics);
            // Each part of the push is from -100 to 99. Drawing them in separate statements fixes
            // the order of the two draws, which function arguments would not.
            const float y = float(BoardRandomRemainder(200) - 100);
            const float x = float(BoardRandomRemainder(200) - 100);
            gem->AddVelocity(x, y);
        }
    } else if (value == "check" && IsActive()) {
        // Every gem shows its own good or bad effect first, even after a wrong one is found. If
        // one is not home, play goes on unchanged.
        bool allHome = true;
        for (const std::shared_ptr<CMemoGem>& gem : GetGems()) {
            PlayEffectAt(gem, gem->IsInOwnSlot() ? m_GoodEffect : m_BadEffect);
            allHome = allHome && gem->IsInOwnSlot();
        }
        if (!allHome)
            return;
        PlayEffectOnGems(m_GoodEffect);
        SetGemsEnabled(false);
        // The gems stay in sight for the effect's time before the finish; the disappear steps of
        // QueueSuccess are not used here.
        QueueStep("FinishGame", m_AppearEffectTime);
    } else if (value == "reset" && IsActive()) {
        Reset();
    }
}

// A gem in a wrong slot gets no reaction. The first other gem found away from home means the board
// is not solved, and only this gem shows the good effect; when none is left, the success steps
// play it on all gems.
void CMemoGateMinigame::OnGemInserted(const std::shared_ptr<CMemoGem>& gem,
                                      const std::shared_ptr<CWidget>& /*slot*/)
{
    if (!gem || !gem->IsInOwnSlot())
        return;
    for (const std::shared_ptr<CMemoGem>& other : GetGems())
        if (!other->IsInOwnSlot()) {
            PlayEffectAt(gem, m_GoodEffect);
            return;
        }
    QueueSuccess();
}

void CMemoGateMinigame::OnGemFirstHit(const std::shared_ptr<CMemoGem>& gem)
{
    PlayEffectAt(gem, m_GemHitParticle);
}

// The queued steps have no delay, so the next update runs them in order. The gems then hang in
// their slots, closed to input, until "release" arrives.
void CMemoGateMinigame::OnGameStarted()
{
    if (!CreateGems())
        return;
    DealGems();
    QueueStep("appeareffect", 0.0f);
    QueueStep("appeareffect2", 0.0f);
    QueueStep("show", 0.0f);
    QueueStep("OnGemsReady", 0.0f);
}

void CMemoGateMinigame::CheckStartingBoard()
{
    // The gems as they will be played, made at the start or taken up from a save: none was made from a
    // root and pictures that make them, for want of a count or of slots.
    if (!m_gems.empty() || !m_ObjectsRoot.Lock() || m_Textures.empty() || !GetOwner())
        return;
    if (m_NumOfGems == 0)
        WarnTakesNoMove(*this, "CMemoGateMinigame::CheckStartingBoard", "Num Of Gems", "0 places no gem");
    else if (m_slots.empty())
        WarnTakesNoMove(*this, "CMemoGateMinigame::CheckStartingBoard", "Objects Root",
                        "holds no slot for a gem");
}

void CMemoGateMinigame::Enter()
{
    // A game its map marks as running and that was never started gets its deal from the start the
    // framework runs on this entry.
    // A game loaded from a save made while it ran was dealt by its post-load: the load's own entry starts it
    // no second time (one deal, one "GemsReady"); a later entry deals anew.
    const bool startedByThisEntry = IsMarkedRunningButNeverStarted();
    const bool startedByPostLoad = m_startedByPostLoad;
    // Used up by this one entry, so the next one deals anew.
    m_startedByPostLoad = false;
    // The base entry may start the game itself, so both marks are read before it; afterwards they
    // could no longer tell who dealt.
    CBaseMinigame::Enter();
    if (IsActive() && !startedByThisEntry && !startedByPostLoad)
        OnGameStarted();
}

void CMemoGateMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    // Checked before the game is dealt, so the queued steps and fades work with the time kept
    // here.
    m_AppearEffectTime = KeepAnimationTime(*this, "CMemoGateMinigame::PostLoad", "Appear Effect Time",
                                           m_AppearEffectTime, kDefaultAppearEffectTime);
    if (IsActive() && !IsMarkedRunningButNeverStarted()) {
        // The deal the save holds is the one the player was to remember; a save without one deals anew.
        if (!TakeUpSavedDeal())
            OnGameStarted();
        // Set for a restored deal as well as a new one; otherwise the entry after loading would
        // deal over it.
        m_startedByPostLoad = true;
    }
}

void CMemoGateMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    UpdateSequence(dt);
    // Comes after the sequence, so a "reset" step that deals in this frame is already in the saved
    // fields when the frame ends.
    KeepDealInSave();
}

void CMemoGateMinigame::SolveOnSkip()
{
    if (!IsActive())
        return;
    // A sequence under way (a reset's, or a player's success) runs to its end at once, so that the skip's
    // own steps alone make its show; a success among them finishes the game there.
    while (!m_steps.empty()) {
        const std::string name = m_steps.front().name;
        m_steps.pop_front();
        RunStep(name);
    }
    // One of the steps just run may have been "FinishGame", which leaves nothing to solve.
    if (!IsActive())
        return;
    // Only the positions are changed. The gems are not marked as inserted, which does no harm to
    // the ending, as QueueSuccess does not look at the marks.
    for (const std::shared_ptr<CMemoGem>& gem : GetGems())
        if (std::shared_ptr<CWidget> home = gem->GetHomeSlot())
            gem->SetWorldPosition(home->GetWorldPosition());
    // Stops the gems from falling out of their homes or being picked up while the success steps
    // play.
    SetGemsEnabled(false);
    QueueSuccess();
}

void CMemoGateMinigame::Reset()
{
    if (!IsActive() || !m_steps.empty())
        return;
    QueueStep("badeffect", 0.0f);
    QueueStep("disappeareffect", 0.0f);
    QueueStep("hide", m_AppearEffectTime);
    QueueStep("reset", 0.0f);
    QueueStep("appeareffect", 0.0f);
    QueueStep("appeareffect2", 0.0f);
    QueueStep("show", 0.0f);
    QueueStep("OnGemsReady", 0.0f);
}

// The list is emptied even without a map, so CreateGems builds a new set on the next start.
void CMemoGateMinigame::DeleteGems()
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    for (const std::shared_ptr<CMemoGem>& gem : GetGems())
        if (map)
            map->DeleteObject(gem);
    m_gems.clear();
}

// The order matters: the gems are disabled while the game is still active and they still exist,
// and the base class finishes last. A second call finds the game inactive and does nothing.
void CMemoGateMinigame::FinishGame()
{
    if (!IsActive())
        return;
    SetGemsEnabled(false);
    if (m_ClearGemsOnEnd)
        DeleteGems();
    CBaseMinigame::FinishGame();
}

bool CMemoGateMinigame::IsInFlight(float& remaining) const
{
    // Only gems that fall or bounce are in flight; gems lying in slots or held keep the game as it is.
    if (IsActive())
        for (const std::shared_ptr<CMemoGem>& gem : GetGems())
            if (gem->IsMoving()) {
                // A fixed value is reported, as the time until a bouncing gem lies still is not
                // worked out.
                remaining = 1000.0f;
                return true;
            }
    return CBaseMinigame::IsInFlight(remaining);
}

// Land passes over gems that are not moving, so those in slots or in the hand stay where they are.
void CMemoGateMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    // The gems in flight land where they are going; the game in progress stays as it is.
    for (const std::shared_ptr<CMemoGem>& gem : GetGems())
        gem->Land();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMemoGem, 0)
{
    bind.Field("Use Simple Physics", &CMemoGem::m_UseSimplePhysics);
    bind.Field("Add Mouse Speed", &CMemoGem::m_AddMouseSpeed);
    bind.Field("Gravity Acceleration", &CMemoGem::m_GravityAcceleration);
    bind.Field("Speed Hit Multipler", &CMemoGem::m_SpeedHitMultipler);
    bind.Field("Boundry", &CMemoGem::m_Boundry);
    bind.Field("Hit Sound", &CMemoGem::m_HitSound, FIELD_FILE_NAME).FileFilter(BoardsFilters::kSound);
    bind.Field("Pick Sound", &CMemoGem::m_PickSound, FIELD_FILE_NAME).FileFilter(BoardsFilters::kSound);
    bind.Field("Insert Sound", &CMemoGem::m_InsertSound, FIELD_FILE_NAME).FileFilter(BoardsFilters::kSound);
    bind.Field("Grab FX", &CMemoGem::m_GrabFX)
        .Description("Provide a looped or infinite effect to be played, while the Gem is grabbed.");
    // Bound as fields so that the deal travels with a save. They are not settings: KeepDealInSave
    // overwrites them on every update of the game.
    bind.Field("Home slot saved", &CMemoGem::m_SavedHomeSlot, FIELD_EDITOR_1);
    bind.Field("Inserted slot saved", &CMemoGem::m_SavedInSlot, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CMemoGateMinigame, 0)
{
    bind.Field("Textures", &CMemoGateMinigame::m_Textures, FIELD_FILE_NAME).FileFilter(BoardsFilters::kImage);
    bind.Field("Objects Root", &CMemoGateMinigame::m_ObjectsRoot);
    bind.Field("Gem Radius", &CMemoGateMinigame::m_GemRadius);
    bind.Field("Gem Boundry Widget", &CMemoGateMinigame::m_GemBoundryWidget);
    bind.Field("Use Simple Physics", &CMemoGateMinigame::m_UseSimplePhysics);
    bind.Field("Appear Effect", &CMemoGateMinigame::m_AppearEffect);
    bind.Field("Appear Effect 2", &CMemoGateMinigame::m_AppearEffect2);
    bind.Field("Disappear Effect", &CMemoGateMinigame::m_DisappearEffect);
    bind.Field("Good Effect", &CMemoGateMinigame::m_GoodEffect);
    bind.Field("Bad Effect", &CMemoGateMinigame::m_BadEffect);
    bind.Field("Reference Gem", &CMemoGateMinigame::m_ReferenceGem);
    bind.Field("Num Of Gems", &CMemoGateMinigame::m_NumOfGems);
    bind.Field("Gem Hit particle", &CMemoGateMinigame::m_GemHitParticle);
    bind.Field("Appear Sound", &CMemoGateMinigame::m_AppearSound, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kSound);
    bind.Field("Disappear Sound", &CMemoGateMinigame::m_DisappearSound, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kSound);
    bind.Field("Good Sound", &CMemoGateMinigame::m_GoodSound, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kSound);
    bind.Field("Bad Sound", &CMemoGateMinigame::m_BadSound, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kSound);
    bind.Field("Clear Gems On End", &CMemoGateMinigame::m_ClearGemsOnEnd);
    bind.Field("Appear Effect Time", &CMemoGateMinigame::m_AppearEffectTime);
    // Makes the commands callable by name through the binding.
    bind.Function(MakeFunctionDef("ReceiveCustomValue", &CMemoGateMinigame::ReceiveCustomValue));
    for (const char* event : {"GemsReady", "InCodeReset"})
        bind.EventSlot(event).Values(&MakeActionClassList);
}

} // namespace Tovik
