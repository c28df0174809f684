// The visit once minigame: the graph text reader and the editor's build of the links, the slots' visits
// and events, the token's tap and drag moves with their travel, refusals and arrivals, the path strips,
// the dead-end reset, the skip, and the binding blocks.
#include "minigames/tokens/visit_once_minigame.h"

#include "core/string_utils.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tovik {

namespace VisitOnce {

float Dot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

// A zero vector comes back as zero instead of being divided by its length, so two slots on the
// same spot or a point on the slot's centre give a direction whose dot product with anything is 0.
vec2 Normalized(vec2 v)
{
    const float length = v.Length();
    return length > 0 ? v * (1.0f / length) : vec2{};
}

template <class T> std::vector<std::shared_ptr<T>> Resolved(std::vector<reference_ptr<T>>& list)
{
    std::vector<std::shared_ptr<T>> out;
    for (reference_ptr<T>& entry : list)
        if (std::shared_ptr<T> object = entry.Lock())
            out.push_back(object);
    return out;
}

} // namespace VisitOnce

// A semicolon marks a comment only as the very first character; a line with blanks before it is
// read as data.
bool IsBlankOrCommentLine(const std::string& line)
{
    if (!line.empty() && line[0] == ';')
        return true;
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Each data line names a node and then the nodes it links to, as 0-based slot indices: "0,1,2"
// gives the pairs (0,1) and (0,2). Faults are gathered in messages and reading goes on, so one bad
// field costs only the links it takes part in. The pairs have one direction here; BuildGraph links
// both ways.
std::vector<std::pair<int, int>> ReadVisitOnceGraph(const std::string& source, size_t slotCount,
                                                    std::string& messages)
{
    std::vector<std::pair<int, int>> links;
    messages.clear();
    if (source.size() > kMaxVisitOnceGraphBytes) {
        messages = "Text of " + std::to_string(source.size()) + " bytes is too long (at most " +
                   std::to_string(kMaxVisitOnceGraphBytes) + ")\n";
        return links;
    }
    // The split works on the unescaped copy, so the line ends it sees are those of the text after
    // unescaping.
    std::string text = source;
    UnescapeString(text);
    std::vector<std::string> lines;
    SplitString(text, "\n", lines, true);
    int n = 1;
    for (const std::string& line : lines) {
        if (IsBlankOrCommentLine(line))
            continue;
        std::vector<std::string> fields;
        SplitString(line, ",", fields, true);
        if (fields.size() < 2) {
            messages += "Line " + std::to_string(n) + " incorrect number of elements \n";
            ++n;
            continue;
        }
        // Stays -1 when the first field is refused; the rest of the line is then still checked for
        // messages but adds no links.
        int node = -1;
        for (size_t i = 0; i < fields.size(); ++i) {
            const int number = std::atoi(fields[i].c_str());
            // Turning the number back into text and comparing rejects whatever atoi would let
            // through: "2x" reads as 2, "01" as 1 and "" as 0, and none of them matches its own
            // text.
            if (fields[i] != std::to_string(number)) {
                messages += "Incorrect symbol " + fields[i] + " in line " + std::to_string(n) + "\n";
                continue;
            }
            // BuildGraph indexes its slot list with these numbers without a further check, so the
            // range must be enforced here.
            if (number < 0 || size_t(number) >= slotCount) {
                messages +=
                    "Incorrect node id: " + std::to_string(number) + " in line " + std::to_string(n) + "\n";
                continue;
            }
            if (i == 0)
                node = number;
            else if (node >= 0)
                links.emplace_back(node, number);
        }
        ++n;
    }
    return links;
}

// ---- slot ---------------------------------------------------------------------------------------------

CVisitOnceMGSlot::CVisitOnceMGSlot() = default;
CVisitOnceMGSlot::~CVisitOnceMGSlot() = default;

void CVisitOnceMGSlot::HandleMouseClick(int32_t kind, const vec2* position)
{
    CWidget::HandleMouseClick(kind, position);
    std::shared_ptr<CVisitOnceMinigame> game = GetMinigame();
    if (game && (kind == 0 || kind == 3))
        game->OnSlotClicked(CastByClassDescriptor<CVisitOnceMGSlot>(GetSelf()));
}

void CVisitOnceMGSlot::PostLoad()
{
    CPanel::PostLoad();
    // The lit lamps are drawn by the slots' overlays, which are not saved: a slot of a game saved after its
    // start (in play, paused, or finished) shows its visit again, made here after the slot's own picture
    // so that it is drawn over it.
    if (!m_Visited || IsInEditorMap())
        return;
    // The game is looked up through the ancestors because the slot's own link to it is set by
    // SetMinigame, which the game calls from its start and from its own PostLoad.
    std::shared_ptr<CVisitOnceMinigame> game = FindAncestorOfClass<CVisitOnceMinigame>(*this);
    if (game && !game->GetFirstTimeStarted())
        ShowVisitedOverlay();
}

// Setting a visit that is already set does nothing, so its checks run once per visit. Clearing
// always hides the overlay and runs no checks, which lets Reset clear the slots one by one without
// activating the final slot or ending the game.
void CVisitOnceMGSlot::SetVisited(bool visited)
{
    if (visited && m_Visited)
        return;
    m_Visited = visited;
    if (!visited) {
        HideVisitedOverlay();
        return;
    }
    ShowVisitedOverlay();
    if (std::shared_ptr<CVisitOnceMinigame> game = GetMinigame()) {
        game->CheckFinalSlotActivation();
        game->CheckWin();
    }
}

// The image is made on first use and kept for later visits. Size, texture, blend mode and colour
// are copied at each call, and the order one above the slot's own puts the lamp over its picture.
void CVisitOnceMGSlot::ShowVisitedOverlay()
{
    m_overlayShown = true;
    if (!m_overlay)
        m_overlay = CreateGfxImage();
    if (!m_overlay)
        return;
    m_overlay->SetSize(GetWidth(), GetHeight());
    m_overlay->SetTextureName(m_VisitedTexture);
    m_overlay->SetBlendMode(m_VisitedTextureMode);
    m_overlay->SetColor(GetEffectiveColor());
    m_overlay->SetOrder(GetDrawOrder() + 1);
    m_overlay->SetVisible(IsVisibleInTree());
}

// The hide follows the base call so that it has the last word: a slot that becomes visible again
// does not light a lamp whose visit was cleared.
void CVisitOnceMGSlot::UpdateGfxVisibility()
{
    CPanel::UpdateGfxVisibility();
    if (m_overlay && !m_overlayShown)
        m_overlay->SetVisible(false);
}

void CVisitOnceMGSlot::HideVisitedOverlay()
{
    m_overlayShown = false;
    if (m_overlay)
        m_overlay->SetVisible(false);
}

void CVisitOnceMGSlot::NotifyTokenMoved()
{
    FireEvent("OnTokenMoved");
    if (std::shared_ptr<CVisitOnceMinigame> game = GetMinigame()) {
        game->FireEvent("OnTokenMoved");
        game->PlayTokenStartMoveSound();
    }
}

// Fires the arrival events, then looks for a dead end: with no linked slot that is both active and
// unvisited, the board resets. Arrive marks the visit first, and that order matters. On a chain
// 0-1-2 with an inactive final slot, reaching 1 activates 2 before this loop runs, so 2 counts as
// a way on; the other way round the board would reset one step before the end.
void CVisitOnceMGSlot::NotifyTokenPlaced()
{
    FireEvent("OnTokenPlaced");
    std::shared_ptr<CVisitOnceMinigame> game = GetMinigame();
    if (!game)
        return;
    game->FireEvent("OnTokenPlaced");
    game->PlayTokenEndMoveSound();
    for (reference_ptr<CVisitOnceMGSlot>& link : m_Links)
        if (std::shared_ptr<CVisitOnceMGSlot> slot = link.Lock())
            if (!slot->m_Inactive && !slot->m_Visited)
                return;
    game->Reset();
}

bool CVisitOnceMGSlot::IsLinkedTo(const std::shared_ptr<CVisitOnceMGSlot>& slot)
{
    // Without this test a null slot would match a link whose slot no longer exists, as both lock
    // to null.
    if (!slot)
        return false;
    for (reference_ptr<CVisitOnceMGSlot>& link : m_Links)
        if (link.Lock() == slot)
            return true;
    return false;
}

// Repeated links are dropped, so a text that names both "0,1" and "1,0" still leaves one entry on
// each side.
void CVisitOnceMGSlot::AddLink(const std::shared_ptr<CVisitOnceMGSlot>& slot)
{
    if (slot && !IsLinkedTo(slot))
        m_Links.emplace_back(slot);
}

// ---- token --------------------------------------------------------------------------------------------

CVisitOnceMGToken::CVisitOnceMGToken() = default;
CVisitOnceMGToken::~CVisitOnceMGToken() = default;

// Standing on a slot counts as visiting it. Setting the slot the token already has is a no-op, so
// a caller that needs the visit made again must first set null, as PlaceTokenOnStart does.
void CVisitOnceMGToken::SetCurrentSlot(const std::shared_ptr<CVisitOnceMGSlot>& slot)
{
    if (m_CurrentSlot.Lock() == slot && slot)
        return;
    m_CurrentSlot = reference_ptr<CVisitOnceMGSlot>(slot);
    if (slot)
        slot->SetVisited(true);
}

bool CVisitOnceMGToken::CanMove()
{
    if (m_moving)
        return false;
    std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    if (!current)
        return false;
    std::shared_ptr<CVisitOnceMinigame> game = current->GetMinigame();
    return game && !game->IsFinished();
}

// Drops every kind of travel but leaves the token where it stands; callers that want it on a slot
// set the position themselves.
void CVisitOnceMGToken::StopMoving()
{
    m_moving = false;
    m_returning = false;
    m_dragging = false;
    m_moveTarget.reset();
    m_pending = vec2{};
}

// Starts a walk that Update carries out. The result tells only whether a real move began: a
// visited or inactive target gives false, yet the token still sets off towards it and is turned
// round by Update. An unlinked or null target has no effect at all.
bool CVisitOnceMGToken::MoveToSlot(const std::shared_ptr<CVisitOnceMGSlot>& target)
{
    std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    if (!current || !CanMove() || !current->IsLinkedTo(target))
        return false;
    if (target->m_Visited || target->m_Inactive) {
        m_moving = true;
        m_returning = true;
        m_moveTarget = target;
        if (std::shared_ptr<CVisitOnceMinigame> game = target->GetMinigame())
            game->FireEvent(target->m_Visited ? "OnTokenMovedToVisitedSlot" : "OnTokenMovedToInactiveSlot");
        return false;
    }
    current->NotifyTokenMoved();
    m_moving = true;
    m_moveTarget = target;
    return true;
}

// Picks the link whose direction lies closest to that of the point, by the largest cosine. With
// links along (1,0) and (0,1) and a direction of (0.8,0.6) the scores are 0.8 and 0.6, so the
// first is taken; on a tie the earlier link stays. It also refreshes the token's speed from the
// game.
std::shared_ptr<CVisitOnceMGSlot> CVisitOnceMGToken::FindCandidateSlot(const vec2& point)
{
    std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    if (!current || current->m_Links.empty())
        return nullptr;
    if (std::shared_ptr<CVisitOnceMinigame> game = current->GetMinigame())
        m_speed = game->m_TokenSpeed;
    std::shared_ptr<CVisitOnceMGSlot> best = current->m_Links[0].Lock();
    if (!best)
        return nullptr;
    const vec2 c = current->GetWorldPosition();
    const vec2 dir = VisitOnce::Normalized(point - c);
    float score = VisitOnce::Dot(dir, VisitOnce::Normalized(best->GetWorldPosition() - c));
    for (size_t i = 1; i < current->m_Links.size(); ++i) {
        std::shared_ptr<CVisitOnceMGSlot> slot = current->m_Links[i].Lock();
        if (!slot)
            continue;
        const float s = VisitOnce::Dot(dir, VisitOnce::Normalized(slot->GetWorldPosition() - c));
        if (s > score) {
            best = slot;
            score = s;
        }
    }
    return best;
}

// A drag announces the move when it is grabbed, since it never passes through MoveToSlot, which
// does so for taps.
void CVisitOnceMGToken::DragStart(SDragGestureEventInfo*)
{
    if (!CanMove())
        return;
    m_dragging = true;
    if (std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot())
        current->NotifyTokenMoved();
}

// Keeps a dragged token on the line to one linked slot. The finger's place is projected on that
// link and handed to Update as m_pending; near the far end the drag turns into a walk that arrives
// by itself. As arriving leaves m_dragging set, the same drag can carry on from the new slot.
void CVisitOnceMGToken::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info || !m_dragging || m_moving || !CanMove())
        return;
    std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    const vec2 p = info->position;
    const vec2 c = current->GetWorldPosition();
    // Within 15 units of the slot's centre no link is chosen and the last choice stands.
    if ((p - c).Length() < 15.0f)
        return;
    std::shared_ptr<CVisitOnceMGSlot> b = FindCandidateSlot(p);
    if (m_moveTarget.lock() != b) {
        // A new link is taken only from the slot itself. While the token is more than 1 unit away
        // (the dot product is a squared distance), it is first sent back to the centre, so it
        // cannot cut across from one link to another.
        const vec2 home = GetWorldPosition() - c;
        if (VisitOnce::Dot(home, home) > 1.0f) {
            m_pending = c;
            return;
        }
        m_moveTarget = b;
    }
    if (!b || b == current || m_moving)
        return;
    const vec2 link = b->GetWorldPosition() - c;
    const float length = link.Length();
    const vec2 u = VisitOnce::Normalized(link);
    // For a link from (0,0) to (100,0) and a finger at (60,30), t is 60 and the token goes to
    // (60,0). The clamp keeps it from passing either slot.
    const float t = std::clamp(VisitOnce::Dot(u, p - c), 0.0f, length);
    const bool free = !b->m_Visited && !b->m_Inactive;
    if (free) {
        info->position = c + u * t;
        m_pending = c + u * t;
    } else if (!(m_cooldown > 0)) {
        // A closed slot gets its event and a short move out and back. The cooldown of 0.5, counted
        // down in Update, keeps a finger that goes on pushing from firing the event at every drag
        // update.
        if (std::shared_ptr<CVisitOnceMinigame> game = current->GetMinigame()) {
            if (b->m_Visited)
                game->FireEvent("OnTokenMovedToVisitedSlot");
            if (b->m_Inactive)
                game->FireEvent("OnTokenMovedToInactiveSlot");
        }
        m_moving = true;
        m_returning = true;
        m_moveTarget = b;
        m_cooldown = 0.5f;
    }
    // Past 95 percent of the link, 96 of 100 units for example, the move is settled and Update
    // finishes it. The length test guards the division when both slots share a place.
    if (free && length > 0 && t / length > 0.95f) {
        m_moveTarget = b;
        m_moving = true;
    }
}

// Decides where a released token goes and leaves the walk to Update. A drag that chose no link
// walks back to its slot.
void CVisitOnceMGToken::DragEnd(SDragGestureEventInfo*)
{
    std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    if (!current) {
        m_dragging = false;
        return;
    }
    if (!m_moveTarget.lock())
        m_moveTarget = current;
    m_pending = vec2{};
    std::shared_ptr<CVisitOnceMGSlot> target = m_moveTarget.lock();
    if (m_moving && target == current)
        return;
    m_dragging = false;
    m_moving = true;
    const float s = (target->GetWorldPosition() - current->GetWorldPosition()).Length();
    const float r = (target->GetWorldPosition() - GetWorldPosition()).Length();
    // The distance left to the target is compared with the whole link. With slots 100 apart, a
    // token 40 along has 0.6 left and returns, while one 70 along has 0.3 left and goes on, unless
    // the target is visited or inactive. Exactly half way, only the target's state decides.
    bool back = target->m_Visited || target->m_Inactive;
    if (s != 0 && r / s != 0.5f)
        back = r / s > 0.5f || back;
    if (back)
        m_moveTarget = current;
}

void CVisitOnceMGToken::GetExpectedGestures(std::set<int>& gestures)
{
    if (!CanMove())
        return;
    gestures.insert(1);
    gestures.insert(0);
}

void CVisitOnceMGToken::Arrive(const std::shared_ptr<CVisitOnceMGSlot>& target)
{
    std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    // The strips must be drawn before the visit below is set: DrawPaths passes over visited slots
    // and would leave out the link just walked.
    if (current)
        if (std::shared_ptr<CVisitOnceMinigame> game = current->GetMinigame())
            game->DrawPaths(current, target);
    SetWorldPosition(target->GetWorldPosition());
    m_CurrentSlot = reference_ptr<CVisitOnceMGSlot>(target);
    // The travel state is cleared before the calls below, because they can reset the board and put
    // the token back on the first slot; clearing it afterwards would overwrite what the reset set
    // up.
    m_moveTarget.reset();
    m_pending = vec2{};
    m_moving = false;
    target->SetVisited(true);
    target->NotifyTokenPlaced();
}

void CVisitOnceMGToken::Update(float dt)
{
    CPanel::Update(dt);
    if (m_cooldown > 0)
        m_cooldown = std::max(0.0f, m_cooldown - dt);
    // A zero vector means that no drag point is waiting. A walk takes precedence, so a point left
    // from the drag does not pull at a moving token.
    if (m_pending != vec2{} && !m_moving) {
        const vec2 d = m_pending - GetWorldPosition();
        if (m_speed * dt <= d.Length()) {
            SetWorldPosition(GetWorldPosition() + VisitOnce::Normalized(d) * (m_speed * dt));
        } else {
            SetWorldPosition(m_pending);
            m_pending = vec2{};
        }
    }
    if (!m_moving)
        return;
    std::shared_ptr<CVisitOnceMGSlot> target = m_moveTarget.lock();
    std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    // A refused move runs until the token is more than 10 units out, then the current slot becomes
    // the target. Reaching it goes through Arrive too, so OnTokenPlaced fires and the dead end
    // test runs again, though the visit is unchanged.
    if (m_returning && target && current &&
        (GetWorldPosition() - current->GetWorldPosition()).Length() > 10.0f) {
        m_moveTarget = current;
        target = current;
        m_returning = false;
    }
    if (!target) {
        // The slot it travelled to is gone: the move ends where the token stands.
        StopMoving();
        return;
    }
    const vec2 d = target->GetWorldPosition() - GetWorldPosition();
    const float step = m_speed * dt;
    // A step longer than the distance left becomes the arrival, so the token never overshoots.
    // With steps of 10 and 25 units to go, it stands at 15, then at 5, and arrives on the third
    // update.
    if (step <= d.Length())
        SetWorldPosition(GetWorldPosition() + VisitOnce::Normalized(d) * step);
    else
        Arrive(target);
}

// The base class is asked only when the token has no travel of its own, and remaining is left
// untouched otherwise.
bool CVisitOnceMGToken::IsInFlight(float& remaining) const
{
    return m_moving || m_pending != vec2{} || CPanel::IsInFlight(remaining);
}

void CVisitOnceMGToken::FinishFlight()
{
    CPanel::FinishFlight();
    // A waiting drag point is dropped without moving the token there, even when no walk is under
    // way.
    m_pending = vec2{};
    if (!m_moving)
        return;
    std::shared_ptr<CVisitOnceMGSlot> current = GetCurrentSlot();
    std::shared_ptr<CVisitOnceMGSlot> target = m_moveTarget.lock();
    // A refused move (a visited or inactive slot) and a walk back end on the slot the token stands on; a
    // walk on arrives, with the visit, its events and the win or dead end it brings.
    if (m_returning || !target || target == current) {
        if (current)
            SetWorldPosition(current->GetWorldPosition());
        StopMoving();
        return;
    }
    Arrive(target);
}

// ---- minigame -----------------------------------------------------------------------------------------

CVisitOnceMinigame::CVisitOnceMinigame() = default;
CVisitOnceMinigame::~CVisitOnceMinigame() = default;

// Slots that no longer exist are left out, so an index into this list can differ from a node
// number of the graph text; BuildGraph reads m_slots directly for that reason.
std::vector<std::shared_ptr<CVisitOnceMGSlot>> CVisitOnceMinigame::GetSlots() const
{
    std::vector<std::shared_ptr<CVisitOnceMGSlot>> slots;
    for (const std::weak_ptr<CVisitOnceMGSlot>& slot : m_slots)
        if (std::shared_ptr<CVisitOnceMGSlot> locked = slot.lock())
            slots.push_back(locked);
    return slots;
}

void CVisitOnceMinigame::CollectSlots(const std::shared_ptr<CHierarchyObject>& root)
{
    CollectInSubtreeOfClass(root, m_slots);
}

// The order of collection carries meaning: the first slot is the start, the last is the final
// slot, and graph numbers are places in this list. With no slots root set, the game's own subtree
// is searched.
void CVisitOnceMinigame::CollectAllSlots()
{
    m_slots.clear();
    std::shared_ptr<CHierarchyObject> root = m_SlotsRoot.Lock();
    CollectSlots(root ? root : CastByClassDescriptor<CHierarchyObject>(GetSelf()));
}

void CVisitOnceMinigame::PlaceTokenOnStart()
{
    std::shared_ptr<CVisitOnceMGToken> token = m_Token.Lock();
    std::vector<std::shared_ptr<CVisitOnceMGSlot>> slots = GetSlots();
    if (!token || slots.empty())
        return;
    token->StopMoving();
    // After a dead end the token may already belong to the first slot. Clearing the slot first
    // makes the call below go through and mark the visit that Reset has just wiped.
    token->SetCurrentSlot(nullptr);
    token->SetWorldPosition(slots.front()->GetWorldPosition());
    token->SetCurrentSlot(slots.front());
}

// Runs on the first start and on each resume. The textures and the link to the game are handed to
// the slots in both cases, and before the token is placed, since the visit made there reaches the
// game through that link.
void CVisitOnceMinigame::OnGameStarted()
{
    CollectAllSlots();
    std::shared_ptr<CVisitOnceMinigame> self = CastByClassDescriptor<CVisitOnceMinigame>(GetSelf());
    std::vector<std::shared_ptr<CVisitOnceMGSlot>> slots = GetSlots();
    for (const std::shared_ptr<CVisitOnceMGSlot>& slot : slots) {
        slot->m_VisitedTexture = m_VisitedSlotTexture;
        slot->m_VisitedTextureMode = m_VisitedTextureMode;
        slot->SetMinigame(self);
    }
    // A resume after a pause keeps the walk so far; only the first start lays out the board.
    std::shared_ptr<CVisitOnceMGToken> token = m_Token.Lock();
    if (!GetFirstTimeStarted() && token && token->GetCurrentSlot())
        return;
    for (const std::shared_ptr<CVisitOnceMGSlot>& slot : slots) {
        slot->m_Visited = false;
        slot->HideVisitedOverlay();
    }
    // This must come before the token is placed. On a board of two slots, visiting the first one
    // activates the last at once; deactivated afterwards, the last would have no further visit
    // left to activate it.
    if (m_FinalSlotStartsInactive && !slots.empty())
        slots.back()->m_Inactive = true;
    PlaceTokenOnStart();
}

void CVisitOnceMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (map && map->IsEditorMode()) {
        BuildGraph();
    } else {
        // The slot list and the slots' links to the game are not bound fields, so a game loaded in
        // play collects and connects them again.
        if (IsActive() && !IsFinished()) {
            CollectAllSlots();
            std::shared_ptr<CVisitOnceMinigame> self = CastByClassDescriptor<CVisitOnceMinigame>(GetSelf());
            for (const std::shared_ptr<CVisitOnceMGSlot>& slot : GetSlots()) {
                slot->m_VisitedTexture = m_VisitedSlotTexture;
                slot->m_VisitedTextureMode = m_VisitedTextureMode;
                slot->SetMinigame(self);
            }
        }
        // The templates only serve as sources for the strips; DrawPaths makes each copy visible
        // itself.
        for (reference_ptr<CPanel>* reference : {&m_VisitedPathTemplate, &m_BlockedPathTemplate})
            if (std::shared_ptr<CPanel> panel = reference->Lock())
                panel->SetVisible(false);
    }
    std::shared_ptr<CVisitOnceMGToken> token = m_Token.Lock();
    // The token is put on its current slot, so one saved part way along a link starts from that
    // slot again.
    if (token && !m_slots.empty())
        if (std::shared_ptr<CVisitOnceMGSlot> current = token->GetCurrentSlot())
            token->SetWorldPosition(current->GetWorldPosition());
}

void CVisitOnceMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!map || !map->IsEditorMode() || !field)
        return;
    const std::string& name = field->GetName();
    if (name != "Graph Connections" && name != "Slots Root" && name != "Refresh")
        return;
    BuildGraph();
    // The field works as a button: setting it rebuilds the links, and it is cleared for the next
    // use.
    m_Refresh = false;
}

void CVisitOnceMinigame::PlayTokenStartMoveSound()
{
    if (!m_TokenStartMoveSound.empty())
        PlaySound(m_TokenStartMoveSound);
}

void CVisitOnceMinigame::PlayTokenEndMoveSound()
{
    if (!m_TokenEndMoveSound.empty())
        PlaySound(m_TokenEndMoveSound);
}

void CVisitOnceMinigame::CheckFinalSlotActivation()
{
    std::vector<std::shared_ptr<CVisitOnceMGSlot>> slots = GetSlots();
    if (!m_FinalSlotStartsInactive || slots.empty() || !slots.back()->m_Inactive)
        return;
    // The last slot is left out of the test, so on a board of one slot nothing is waited for and
    // it activates with the first check.
    for (size_t i = 0; i + 1 < slots.size(); ++i)
        if (!slots[i]->m_Visited)
            return;
    slots.back()->m_Inactive = false;
    FireEvent("OnFinalSlotActivated");
}

void CVisitOnceMinigame::CheckWin()
{
    if (!IsActive() || IsFinished())
        return;
    for (const std::shared_ptr<CVisitOnceMGSlot>& slot : GetSlots())
        if (!slot->m_Visited)
            return;
    CBaseMinigame::FinishGame();
}

// True only when a real walk began; a refused move returns false although the token still goes out
// and back.
bool CVisitOnceMinigame::OnSlotClicked(const std::shared_ptr<CVisitOnceMGSlot>& slot)
{
    std::shared_ptr<CVisitOnceMGToken> token = m_Token.Lock();
    if (!token)
        return false;
    std::shared_ptr<CVisitOnceMGSlot> current = token->GetCurrentSlot();
    if (!current || !current->IsLinkedTo(slot))
        return false;
    return token->MoveToSlot(slot);
}

// Lays a strip along each link of the slot being left that leads to an unvisited slot: the visited
// template towards the target, the blocked one towards the others. With either template missing,
// or for a walk back to the same slot, nothing is drawn.
void CVisitOnceMinigame::DrawPaths(const std::shared_ptr<CVisitOnceMGSlot>& from,
                                   const std::shared_ptr<CVisitOnceMGSlot>& to)
{
    std::shared_ptr<CPanel> visited = m_VisitedPathTemplate.Lock();
    std::shared_ptr<CPanel> blocked = m_BlockedPathTemplate.Lock();
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!from || !visited || !blocked || from == to || !map)
        return;
    for (reference_ptr<CVisitOnceMGSlot>& link : from->m_Links) {
        std::shared_ptr<CVisitOnceMGSlot> slot = link.Lock();
        if (!slot || slot->m_Visited)
            continue;
        std::shared_ptr<CPanel> copy = CastByClassDescriptor<CPanel>(
            map->Clone(slot == to ? visited : blocked, CastByClassDescriptor<CHierarchyObject>(GetSelf())));
        if (!copy)
            continue;
        copy->SetVisible(true);
        const float h = copy->GetHeight();
        // The strip turns about a point half its height in from its end, which sits on the slot's
        // centre. Its width adds one height to the distance, so it reaches half a height past both
        // centres: with height 10 and a local vector of (30,40), the width is 60 and the angle
        // about 53 degrees.
        copy->SetPivot(vec2{h / 2, h / 2});
        copy->SetWorldPosition(from->GetWorldPosition());
        const vec2 v = copy->WorldVectorToLocal(slot->GetWorldPosition() - from->GetWorldPosition());
        copy->SetWidth(h + v.Length());
        copy->SetRotation(std::atan2(v.y, v.x));
        m_Paths.emplace_back(copy);
        while (copy->MoveUp()) {
        }
    }
}

// The strips are objects of the map, so they are deleted through it; emptying the list alone would
// leave them on the screen.
void CVisitOnceMinigame::ClearPaths()
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    for (reference_ptr<CPanel>& path : m_Paths)
        if (std::shared_ptr<CPanel> panel = path.Lock())
            if (map)
                map->DeleteObject(panel);
    m_Paths.clear();
}

// Starts the walk over after a dead end. The visits are cleared and the final slot deactivated
// before the token is placed, because placing it visits the first slot and checks the final one
// again.
void CVisitOnceMinigame::Reset()
{
    if (!IsActive())
        return;
    ClearPaths();
    std::vector<std::shared_ptr<CVisitOnceMGSlot>> slots = GetSlots();
    for (const std::shared_ptr<CVisitOnceMGSlot>& slot : slots)
        slot->SetVisited(false);
    if (std::shared_ptr<CVisitOnceMGToken> token = m_Token.Lock())
        token->SetDragging(false);
    if (m_FinalSlotStartsInactive && !slots.empty()) {
        // The event fires only when the final slot had been activated during this walk.
        if (!slots.back()->m_Inactive)
            FireEvent("OnFinalSlotDeactivated");
        slots.back()->m_Inactive = true;
    }
    PlaceTokenOnStart();
}

void CVisitOnceMinigame::SolveOnSkip()
{
    if (!IsActive())
        return;
    std::vector<std::shared_ptr<CVisitOnceMGSlot>> slots = GetSlots();
    for (const std::shared_ptr<CVisitOnceMGSlot>& slot : slots) {
        // These visits run the usual checks, so the last of them may already finish the game; the
        // test at the end keeps it from being finished twice.
        slot->SetVisited(true);
        slot->m_Inactive = false;
    }
    std::shared_ptr<CVisitOnceMGToken> token = m_Token.Lock();
    if (token && !slots.empty()) {
        token->StopMoving();
        token->SetWorldPosition(slots.back()->GetWorldPosition());
    }
    // A board with no slots has nothing to visit; the skip still ends it.
    if (!IsFinished())
        CBaseMinigame::FinishGame();
}

void CVisitOnceMinigame::ClearLinks()
{
    for (const std::shared_ptr<CVisitOnceMGSlot>& slot : GetSlots())
        slot->m_Links.clear();
}

// Rebuilds the slots' links from the graph text in the editor. Play uses the links stored on the
// slots and does not read the text, so a changed text has effect only through this call.
void CVisitOnceMinigame::BuildGraph()
{
    CollectAllSlots();
    ClearLinks();
    std::vector<std::shared_ptr<CVisitOnceMGSlot>> slots;
    // Slots that are gone stay in the list as null, which keeps every index equal to its node
    // number; pairs that name one are passed over below.
    for (const std::weak_ptr<CVisitOnceMGSlot>& slot : m_slots)
        slots.push_back(slot.lock());
    for (const std::pair<int, int>& link : ReadVisitOnceGraph(m_GraphConnections, slots.size(), m_errors)) {
        const std::shared_ptr<CVisitOnceMGSlot>& a = slots[size_t(link.first)];
        const std::shared_ptr<CVisitOnceMGSlot>& b = slots[size_t(link.second)];
        if (!a || !b)
            continue;
        a->AddLink(b);
        b->AddLink(a);
    }
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CVisitOnceMGSlot, 0)
{
    bind.Field("Links", &CVisitOnceMGSlot::m_Links, FIELD_EDITOR_1);
    // Stored with the slot, this is what PostLoad goes by to light the lamp again.
    bind.Field("Slot has been visited", &CVisitOnceMGSlot::m_Visited, FIELD_EDITOR_1);
    bind.Field("Slot is inactive", &CVisitOnceMGSlot::m_Inactive, FIELD_EDITOR_1);
    bind.Field("Visited Texture", &CVisitOnceMGSlot::m_VisitedTexture, FIELD_EDITOR_1);
    bind.Field("Visited Texture Mode", &CVisitOnceMGSlot::m_VisitedTextureMode, FIELD_EDITOR_1);
    bind.Group("Events");
    // These names must match the strings given to FireEvent in NotifyTokenPlaced and
    // NotifyTokenMoved.
    for (const char* name : {"OnTokenPlaced", "OnTokenMoved"})
        bind.EventSlot(name).Values(&MakeActionClassList);
}

TOVIK_IMPLEMENT_CLASS(CVisitOnceMGToken, 0)
{
    // OnGameStarted tells a resume from a fresh board by this slot, together with the first start
    // flag.
    bind.Field("Current Slot", &CVisitOnceMGToken::m_CurrentSlot, FIELD_EDITOR_1);
    bind.Field("Over cursor", &CVisitOnceMGToken::m_OverCursor);
}

TOVIK_IMPLEMENT_CLASS(CVisitOnceMinigame, 0)
{
    bind.Field("Token Start Move Sound", &CVisitOnceMinigame::m_TokenStartMoveSound);
    bind.Field("Token End Move Sound", &CVisitOnceMinigame::m_TokenEndMoveSound);
    // OnPropertyChanged compares this name, "Slots Root" and "Refresh" as text, so a rename here
    // must be made there too or the links stop being rebuilt.
    bind.Field("Graph Connections", &CVisitOnceMinigame::m_GraphConnections);
    bind.Field("Slots Root", &CVisitOnceMinigame::m_SlotsRoot);
    bind.Field("Token", &CVisitOnceMinigame::m_Token);
    bind.Field("Token Speed", &CVisitOnceMinigame::m_TokenSpeed);
    bind.Field("Final slot starts inactive", &CVisitOnceMinigame::m_FinalSlotStartsInactive)
        .Description(
            "Final slot will be inactive at game start. It will be activated when all other slots are "
            "visited. \n 'OnFinalFlotActivated' event will be invoked during activation");
    bind.Field("Visited Slot Texture", &CVisitOnceMinigame::m_VisitedSlotTexture);
    bind.Field("Visited Texture Mode", &CVisitOnceMinigame::m_VisitedTextureMode);
    bind.Field("Visited Path Template", &CVisitOnceMinigame::m_VisitedPathTemplate);
    bind.Field("Blocked Path Template", &CVisitOnceMinigame::m_BlockedPathTemplate);
    bind.Field("Refresh", &CVisitOnceMinigame::m_Refresh);
    bind.Field("Paths", &CVisitOnceMinigame::m_Paths, FIELD_EDITOR_1);
    bind.Group("Events");
    for (const char* name :
         {"OnFinalSlotActivated", "OnFinalSlotDeactivated", "OnTokenPlaced", "OnTokenMoved"})
        bind.EventSlot(name).Values(&MakeActionClassList);
    bind.EventSlot("OnTokenMovedToVisitedSlot")
        .Description("This event will be invoked when player tries to move token to already visited slot. ")
        .Values(&MakeActionClassList);
    bind.EventSlot("OnTokenMovedToInactiveSlot")
        .Description("This event will be invoked when player tries to move token final slot begore it is "
                     "activated. ")
        .Values(&MakeActionClassList);
}

} // namespace Tovik
