// The harbour minigame: ships sent by a click or a drag along the way to the first free linked harbour,
// the sail there, the docking events and the solved test that locks every harbour, the skip that puts every
// expected ship in its harbour, the two-way links of the editor and the binding blocks.
#include "minigames/boards/harbour_minigame.h"

#include "core/zull.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace HarbourMinigame {
namespace {
// Sends ships between linked harbours: a ship sails straight to the first free harbour linked to
// the one it lies in. A click or a released drag stores the ship in the destination's m_CurShip at
// departure, and Update or FinishFlight later ends the trip in Dock. From there the harbour's
// DockShip fires the events and has the owning minigame test the whole board. TakeUpHarbors must
// run before play: it gives the harbours their owner, the source of speed and sounds, and unlocks
// them.
constexpr char kLinks[] = "Links";
constexpr int32_t kOverCursorContext = 6;
constexpr int32_t kLeftClick = 0;
// FireDocking picks by index: 0 for any docking, 1 for a good and 2 for a bad one. The names must
// match those registered in the binding blocks.
const char* const kDockEvents[] = {"OnShipDocked", "OnGoodShipDocked", "OnBadShipDocked"};

float HarbourDistance(const vec2& a, const vec2& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// Fires "OnShipDocked", then the good or the bad one.
void FireDocking(CHierarchyObject& on, bool good)
{
    on.FireEvent(kDockEvents[0]);
    on.FireEvent(good ? kDockEvents[1] : kDockEvents[2]);
}
} // namespace
} // namespace HarbourMinigame

// ---- CHarborMGShip -----------------------------------------------------------------------------------

CHarborMGShip::CHarborMGShip() = default;
CHarborMGShip::~CHarborMGShip() = default;

bool CHarborMGShip::CanMove()
{
    std::shared_ptr<CHarbor> harbor = m_CurrentHarbor.Lock();
    return !m_moving && harbor && harbor->FindFreeLinkedHarbor();
}

void CHarborMGShip::SetCurrentHarbor(const std::shared_ptr<CHarbor>& harbor)
{
    if (m_CurrentHarbor.Lock() == harbor)
        return;
    m_CurrentHarbor = reference_ptr<CHarbor>(harbor);
    NotifyPropertyChanged(GetStaticClass()->FindFieldByName("Current Harbor", ""));
}

// Both are cleared together: a destination left behind would let DragUpdate and DragEnd act on a
// trip that is over.
void CHarborMGShip::StopMoving()
{
    m_moving = false;
    m_destination.reset();
}

// The speed is copied at departure, so a changed value counts from the next trip; without an owner
// the ship keeps its last speed, 400 at first.
void CHarborMGShip::TakeOwnersSpeed(CHarbor& from)
{
    if (std::shared_ptr<CHarborMinigame> owner = from.GetOwner())
        m_speed = owner->m_ShipSpeed;
}

void CHarborMGShip::GetExpectedGestures(std::set<int>& gestures)
{
    if (!CanMove())
        return;
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

void CHarborMGShip::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    if (kind != HarbourMinigame::kLeftClick || m_moving)
        return;
    std::shared_ptr<CHarbor> from = m_CurrentHarbor.Lock();
    std::shared_ptr<CHarbor> to = from ? from->FindFreeLinkedHarbor() : nullptr;
    if (!to)
        return;
    m_destination = to;
    m_moving = true;
    TakeOwnersSpeed(*from);
    // The old harbour is emptied and the destination takes the ship at once, before it arrives, so
    // FindFreeLinkedHarbor offers that harbour to no second ship. m_CurrentHarbor keeps the old
    // harbour until Dock.
    from->SetCurShip(nullptr);
    from->PlayStartSound();
    to->SetCurShip(std::static_pointer_cast<CHarborMGShip>(GetSelf()));
}

void CHarborMGShip::Update(float dt)
{
    CPanel::Update(dt);
    if (!m_moving)
        return;
    std::shared_ptr<CHarbor> to = m_destination.lock();
    if (!to) {
        // The destination is gone: the trip ends where the ship stands, and it takes commands again.
        StopMoving();
        return;
    }
    const vec2 at = GetWorldPosition(), target = to->GetWorldPosition();
    const float d = HarbourMinigame::HarbourDistance(at, target);
    const float step = m_speed * dt;
    // The ship docks when less than one step is left, so it does not overshoot. At speed 400 and
    // dt 0.016 a step is 6.4: with 100 left the ship moves 6.4 along the line, with 5 left it
    // docks. The second half of the test keeps a zero distance away from the division below.
    if (d < step || !(step > 0.0f && d > 0.0f)) {
        if (!(step > 0.0f) && d > 0.0f)
            return; // no speed: the ship waits where it is
        Dock(to);
        return;
    }
    SetWorldPosition(vec2{at.x + (target.x - at.x) / d * step, at.y + (target.y - at.y) / d * step});
}

// Ends a trip for both Update and FinishFlight. The ship is placed, assigned and stopped before
// the harbour is told, because DockShip fires events and may finish the game, and their handlers
// should find the ship at rest.
void CHarborMGShip::Dock(const std::shared_ptr<CHarbor>& to)
{
    SetWorldPosition(to->GetWorldPosition());
    SetCurrentHarbor(to);
    StopMoving();
    to->DockShip();
}

bool CHarborMGShip::IsInFlight(float& remaining) const
{
    return m_moving || CPanel::IsInFlight(remaining);
}

void CHarborMGShip::FinishFlight()
{
    CPanel::FinishFlight();
    if (!m_moving)
        return;
    // Docks as an ordinary arrival does, with the events and the solved test.
    if (std::shared_ptr<CHarbor> to = m_destination.lock())
        Dock(to);
    else
        StopMoving();
}

// A drag start only picks the destination and the speed. m_moving stays false, so Update leaves
// the ship to the pen, and no harbour's m_CurShip changes until DragEnd.
void CHarborMGShip::DragStart(SDragGestureEventInfo* info)
{
    CPanel::DragStart(info);
    if (!info || m_moving)
        return;
    std::shared_ptr<CHarbor> from = m_CurrentHarbor.Lock();
    std::shared_ptr<CHarbor> to = from ? from->FindFreeLinkedHarbor() : nullptr;
    if (!to)
        return;
    TakeOwnersSpeed(*from);
    info->offset = vec2{0.0f, 0.0f};
    m_destination = to;
    from->PlayStartSound();
}

void CHarborMGShip::DragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CHarbor> from = m_CurrentHarbor.Lock();
    std::shared_ptr<CHarbor> to = m_destination.lock();
    if (!info || !from || !to)
        return;
    const vec2 c = from->GetWorldPosition(), d = to->GetWorldPosition();
    const float length = HarbourMinigame::HarbourDistance(c, d);
    if (!(length > 0.0f))
        return;
    const vec2 n{(d.x - c.x) / length, (d.y - c.y) / length};
    // The pen is projected onto the line between the harbours and kept between its ends. With
    // harbours at (0, 0) and (100, 0), a pen at (30, 40) puts the ship at (30, 0), and one at
    // (-10, 5) puts it at (0, 0).
    const float s = std::clamp((info->position.x - c.x) * n.x + (info->position.y - c.y) * n.y, 0.0f, length);
    info->position = vec2{c.x + s * n.x, c.y + s * n.y};
    SetWorldPosition(info->position);
}

void CHarborMGShip::DragEnd(SDragGestureEventInfo*)
{
    std::shared_ptr<CHarbor> from = m_CurrentHarbor.Lock();
    std::shared_ptr<CHarbor> to = m_destination.lock();
    if (m_moving || !to || !from)
        return;
    m_moving = true;
    const float total = HarbourMinigame::HarbourDistance(from->GetWorldPosition(), to->GetWorldPosition());
    const float remaining = HarbourMinigame::HarbourDistance(GetWorldPosition(), to->GetWorldPosition());
    // With the harbours 200 apart, a ship let go after 80 has 120 left, a share of 0.6, and turns
    // back; after 120 the share is 0.4 and it sails on, as it does at exactly half.
    if (total != 0.0f && remaining / total > 0.5f) {
        // Let go less than halfway: the ship turns back to the harbour it came from.
        SetCurrentHarbor(to);
        // After the swap "to" is the home harbour, which already holds the ship, so SetCurShip
        // fires no leave event there. The way back ends in Dock like any other trip and so fires
        // docking events as well.
        m_destination = from;
        std::swap(from, to);
    }
    from->SetCurShip(nullptr);
    to->SetCurShip(std::static_pointer_cast<CHarborMGShip>(GetSelf()));
}

void CHarborMGShip::DragCancel(SDragGestureEventInfo* info)
{
    DragEnd(info);
}

void CHarborMGShip::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CPanel::HandleMouseEnter(from, position);
    if (m_OverCursor != 0)
        if (std::shared_ptr<CCursor> cursor = MinigameCursor())
            cursor->SetCursorType(HarbourMinigame::kOverCursorContext, uint32_t(m_OverCursor));
}

void CHarborMGShip::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CPanel::HandleMouseLeave(to, position);
    if (m_OverCursor != 0)
        if (std::shared_ptr<CCursor> cursor = MinigameCursor())
            cursor->SetImageByName(HarbourMinigame::kOverCursorContext, std::string());
}

// ---- CHarbor -------------------------------------------------------------------------------------------

CHarbor::CHarbor() = default;
CHarbor::~CHarbor() = default;

// Links are tried in list order, so that order is the priority. The lock, on by default and set
// again at the finish, keeps the ship where it is.
std::shared_ptr<CHarbor> CHarbor::FindFreeLinkedHarbor()
{
    if (m_HarborLocked)
        return nullptr;
    for (reference_ptr<CHarbor>& link : m_Links)
        if (std::shared_ptr<CHarbor> harbor = link.Lock(); harbor && !harbor->m_CurShip.Lock())
            return harbor;
    return nullptr;
}

// The leave events fire before the reference changes, so a handler still finds the leaving ship in
// m_CurShip. Storing the same ship again, or filling an empty harbour, fires none.
void CHarbor::SetCurShip(const std::shared_ptr<CHarborMGShip>& ship)
{
    std::shared_ptr<CHarborMGShip> leaving = m_CurShip.Lock();
    if (leaving && leaving != ship) {
        FireEvent("OnShipLeave");
        FireEvent(leaving == m_DestShip.Lock() ? "OnGoodShipLeave" : "OnBadShipLeave");
    }
    m_CurShip = reference_ptr<CHarborMGShip>(ship);
}

// Two empty references are equal: a harbour that expects no ship is solved while empty and
// unsolved once a ship is put in it.
bool CHarbor::IsSolved()
{
    return m_CurShip.Lock() == m_DestShip.Lock();
}

// The verdict is taken once, before the events, so the harbour and the minigame report the same
// one. The solved test runs only after the handlers of both have been called.
void CHarbor::DockShip()
{
    const bool good = IsSolved();
    HarbourMinigame::FireDocking(*this, good);
    if (std::shared_ptr<CHarborMinigame> owner = GetOwner()) {
        HarbourMinigame::FireDocking(*owner, good);
        owner->CheckSolution();
        owner->PlayDockSound();
    }
}

// Writes m_CurShip directly rather than through SetCurShip, so a skip fires no leave events.
void CHarbor::PlaceDestShip()
{
    std::shared_ptr<CHarborMGShip> ship = m_DestShip.Lock();
    if (!ship)
        return;
    m_CurShip = reference_ptr<CHarborMGShip>(ship);
    ship->SetWorldPosition(GetWorldPosition());
}

void CHarbor::PlayStartSound()
{
    if (std::shared_ptr<CHarborMinigame> owner = GetOwner())
        owner->PlayStartSound();
}

// The harbour's record decides: a ship already stored here but still under way is put in place and
// its trip ended, without docking events.
void CHarbor::Enter()
{
    CPanel::Enter();
    if (std::shared_ptr<CHarborMGShip> ship = m_CurShip.Lock()) {
        ship->SetCurrentHarbor(std::static_pointer_cast<CHarbor>(GetSelf()));
        ship->SetWorldPosition(GetWorldPosition());
        ship->StopMoving();
    }
}

// Keeps the first link to each target, in order, and at most one unresolved entry. For a harbour A
// the list B, A, empty, B, empty becomes B, empty.
void CHarbor::RemoveDuplicateLinks()
{
    std::shared_ptr<CHarbor> self = std::static_pointer_cast<CHarbor>(GetSelf());
    std::vector<reference_ptr<CHarbor>> kept;
    std::vector<std::shared_ptr<CHarbor>> seen;
    bool keptUnresolved = false;
    for (reference_ptr<CHarbor>& link : m_Links) {
        std::shared_ptr<CHarbor> target = link.Lock();
        if (target == self && target)
            continue;
        if (!target) {
            if (keptUnresolved)
                continue;
            keptUnresolved = true;
        } else if (std::find(seen.begin(), seen.end(), target) != seen.end()) {
            continue;
        }
        seen.push_back(target);
        kept.push_back(link);
    }
    m_Links = std::move(kept);
}

void CHarbor::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (!field || field->GetName() != HarbourMinigame::kLinks)
        return;
    std::shared_ptr<CClassField> links = GetStaticClass()->FindFieldByName(HarbourMinigame::kLinks, "");
    RemoveDuplicateLinks();
    NotifyPropertyChangedEx(links, false);
    std::shared_ptr<CHarbor> self = std::static_pointer_cast<CHarbor>(GetSelf());
    // The loop runs over a copy, because the notifications may lead to a change of m_Links, which
    // would invalidate its iterators.
    for (reference_ptr<CHarbor>& link : std::vector<reference_ptr<CHarbor>>(m_Links)) {
        std::shared_ptr<CHarbor> other = link.Lock();
        if (!other)
            continue;
        other->m_Links.emplace_back(self);
        other->RemoveDuplicateLinks();
        other->NotifyPropertyChangedEx(links, false);
    }
}

void CHarbor::PrepareRender()
{
    CPanel::PrepareRender();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!map || !map->IsEditorMode())
        return;
    IZull* core = GetEngine();
    std::shared_ptr<CGfxRenderer> renderer = core ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const vec2 s = GetWorldPosition();
    for (reference_ptr<CHarbor>& link : m_Links) {
        std::shared_ptr<CHarbor> other = link.Lock();
        if (!other)
            continue;
        const vec2 l = other->GetWorldPosition();
        const float length = HarbourMinigame::HarbourDistance(s, l);
        if (!(length > 0.0f))
            continue;
        const vec2 n{(l.x - s.x) / length, (l.y - s.y) / length};
        // The offset lies 5 units to one side of the link's own direction, so the two lines of a
        // two-way link do not cover each other: going right it is (0, 5), going left (0, -5). The
        // red strokes start 15 units back, on either side of the line, and meet at the tip as an
        // arrow head.
        const vec2 o{-n.y * 5.0f, n.x * 5.0f};
        const vec2 tip{l.x + o.x, l.y + o.y};
        renderer->DrawDebugLine(vec2{s.x + o.x, s.y + o.y}, tip, color{0, 1, 0, 1});
        renderer->DrawDebugLine(vec2{l.x - 15.0f * n.x, l.y - 15.0f * n.y}, tip, color{1, 0, 0, 1});
        renderer->DrawDebugLine(vec2{l.x - 15.0f * n.x + 2.0f * o.x, l.y - 15.0f * n.y + 2.0f * o.y}, tip,
                                color{1, 0, 0, 1});
    }
}

// ---- CHarborMinigame -----------------------------------------------------------------------------------

CHarborMinigame::CHarborMinigame() = default;
CHarborMinigame::~CHarborMinigame() = default;

void CHarborMinigame::CollectHarbors(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
        return;
    if (std::shared_ptr<CHarbor> harbor = CastByClassDescriptor<CHarbor>(object))
        m_harbors.push_back(harbor);
    for (unsigned i = 0; i < object->GetChildCount(); ++i)
        CollectHarbors(object->GetChildObject(i));
}

std::vector<std::shared_ptr<CHarbor>> CHarborMinigame::GetHarbors() const
{
    std::vector<std::shared_ptr<CHarbor>> harbors;
    for (const std::weak_ptr<CHarbor>& entry : m_harbors)
        if (std::shared_ptr<CHarbor> harbor = entry.lock())
            harbors.push_back(harbor);
    return harbors;
}

// Clearing first keeps a second start from listing harbours twice. Without an owner a harbour has
// no sounds and no solved test, so this has to come before the first trip.
void CHarborMinigame::TakeUpHarbors()
{
    m_harbors.clear();
    CollectHarbors(GetSelfObject());
    std::shared_ptr<CHarborMinigame> self = std::static_pointer_cast<CHarborMinigame>(GetSelf());
    for (const std::shared_ptr<CHarbor>& harbor : GetHarbors()) {
        harbor->SetOwner(self);
        harbor->m_HarborLocked = false;
    }
}

void CHarborMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    TakeUpHarbors();
}

// The harbour list and the owners are not bound fields, so a game that loads while active has to
// build them again.
void CHarborMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    if (IsActive() && !IsFinished())
        TakeUpHarbors();
}

// One harbour with the wrong ship ends the test. The locks are set here as well because FinishGame
// returns before its own locking when the game is not active.
void CHarborMinigame::CheckSolution()
{
    std::vector<std::shared_ptr<CHarbor>> harbors = GetHarbors();
    for (const std::shared_ptr<CHarbor>& harbor : harbors)
        if (!harbor->IsSolved())
            return;
    for (const std::shared_ptr<CHarbor>& harbor : harbors)
        harbor->m_HarborLocked = true;
    FinishGame();
}

void CHarborMinigame::PlayStartSound()
{
    if (!m_ShipStartSound.empty())
        PlaySound(m_ShipStartSound);
}

void CHarborMinigame::PlayDockSound()
{
    if (!m_ShipDockSound.empty())
        PlaySound(m_ShipDockSound);
}

// The locks come before the base finish, so nothing it sets off can send a ship away.
void CHarborMinigame::FinishGame()
{
    if (!IsActive())
        return;
    for (const std::shared_ptr<CHarbor>& harbor : GetHarbors())
        harbor->m_HarborLocked = true;
    CBaseMinigame::FinishGame();
}

void CHarborMinigame::SolveOnSkip()
{
    if (!IsActive())
        return;
    for (const std::shared_ptr<CHarbor>& harbor : GetHarbors())
        harbor->PlaceDestShip();
    FinishGame();
}

void CHarborMinigame::Reset()
{
    if (IsActive())
        CBaseMinigame::Reset();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CHarborMGShip, 0)
{
    // SetCurrentHarbor finds this field by its bound name, so the two strings must stay the same.
    bind.Field("Current Harbor", &CHarborMGShip::m_CurrentHarbor);
    bind.Field("Over cursor", &CHarborMGShip::m_OverCursor, FIELD_EDITOR_40);
}

TOVIK_IMPLEMENT_CLASS(CHarbor, 0)
{
    bind.Field(HarbourMinigame::kLinks, &CHarbor::m_Links);
    bind.Field("Cur Ship", &CHarbor::m_CurShip);
    bind.Field("Dest Ship", &CHarbor::m_DestShip);
    bind.Field("HarborLocked", &CHarbor::m_HarborLocked, FIELD_EDITOR_1);
    for (const char* event : {"OnShipDocked", "OnGoodShipDocked", "OnBadShipDocked", "OnShipLeave",
                              "OnGoodShipLeave", "OnBadShipLeave"})
        ActionList(bind, event);
}

TOVIK_IMPLEMENT_CLASS(CHarborMinigame, 0)
{
    bind.Field("Ship Start Sound", &CHarborMinigame::m_ShipStartSound, FIELD_FILE_NAME)
        .FileFilter("Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)");
    bind.Field("Ship Dock Sound", &CHarborMinigame::m_ShipDockSound, FIELD_FILE_NAME)
        .FileFilter("Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)");
    bind.Field("Ship Speed", &CHarborMinigame::m_ShipSpeed);
    for (const char* event : {"OnShipDocked", "OnGoodShipDocked", "OnBadShipDocked"})
        ActionList(bind, event);
}

} // namespace Tovik
