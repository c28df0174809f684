// The move tokens minigame: one-hop moves by click or drag, the travel of a token, the slots' events and
// links, the solution check, the skip, and the binding blocks.
#include "minigames/tokens/move_tokens_minigame.h"

#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace MoveTokens {

// Moves tokens one hop at a time between linked slots. A click or a released drag gives the token
// a target and hands over the occupancy at once; the token's Update then carries it there, and
// Arrive tells the slot, which fires the events and has the game check the solution. Two
// references must be kept in step: a slot's m_StartingToken is its occupant throughout play, not
// just at the start, and a token's m_CurrentSlot is where it rests or set out from. Locking the
// slots is what stops play, since a locked slot offers no moves.
constexpr int kOverCursorContext = 6;
constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

std::shared_ptr<CCursor> Cursor()
{
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    return engine ? engine->GetCursor() : nullptr;
}

float Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

vec2 Minus(const vec2& a, const vec2& b)
{
    return vec2{a.x - b.x, a.y - b.y};
}

// The unit vector of v; v itself when it has no length.
vec2 Normalised(const vec2& v)
{
    // The length test avoids a division by zero when two slots lie on the same spot.
    const float length = Length(v);
    return length > 0.0f ? vec2{v.x / length, v.y / length} : v;
}

// Whether the two references name the same object (two that name none count as the same).
bool SameTarget(reference_ptr<CMoveTokensMGSlot>& a, reference_ptr<CMoveTokensMGSlot>& b)
{
    return a.Lock() == b.Lock();
}

} // namespace MoveTokens

// Order and length count: {1, 2} does not match {2, 1}, while two empty lists match.
bool AttributesEqual(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    return a == b;
}

// ---- CMoveTokensMGSlot --------------------------------------------------------------------------------

CMoveTokensMGSlot::CMoveTokensMGSlot() = default;
CMoveTokensMGSlot::~CMoveTokensMGSlot() = default;

// Ties the token back to its slot, without which it could not move. As a travelling token already
// occupies its target, entering puts it there at rest, with no placed events.
void CMoveTokensMGSlot::Enter()
{
    CPanel::Enter();
    std::shared_ptr<CMoveTokensMGToken> token = m_StartingToken.Lock();
    if (!token)
        return;
    token->SetCurrentSlot(std::static_pointer_cast<CMoveTokensMGSlot>(GetSelf()));
    token->SetWorldPosition(GetWorldPosition());
    token->Rest();
}

void CMoveTokensMGSlot::OnGfxResourcesLoaded()
{
    CPanel::OnGfxResourcesLoaded();
    SetPivotInCenter(true);
}

void CMoveTokensMGSlot::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (!field || field->GetName() != "Links")
        return;
    // Must run before the loop: it drops a link to this slot itself, and such a link would make
    // the loop append to the very list it is walking.
    RemoveDuplicateLinks();
    std::shared_ptr<CMoveTokensMGSlot> self = std::static_pointer_cast<CMoveTokensMGSlot>(GetSelf());
    for (reference_ptr<CMoveTokensMGSlot>& link : m_Links)
        if (std::shared_ptr<CMoveTokensMGSlot> other = link.Lock()) {
            // Links are made mutual, so linking A to B lets tokens go both ways. Duplicates are
            // then cleared, as B may already have had the link.
            other->m_Links.emplace_back(self);
            other->RemoveDuplicateLinks();
        }
}

// Looks at the lock of this slot only, not at those of the linked ones. The result keeps the order
// of "Links", which decides the target of a drag.
std::vector<std::shared_ptr<CMoveTokensMGSlot>> CMoveTokensMGSlot::GetFreeLinkedSlots()
{
    std::vector<std::shared_ptr<CMoveTokensMGSlot>> free;
    if (m_SlotIsLocked)
        return free;
    for (reference_ptr<CMoveTokensMGSlot>& link : m_Links)
        if (std::shared_ptr<CMoveTokensMGSlot> slot = link.Lock(); slot && !slot->m_StartingToken.Lock())
            free.push_back(slot);
    return free;
}

void CMoveTokensMGSlot::SetOccupant(const std::shared_ptr<CMoveTokensMGToken>& token)
{
    std::shared_ptr<CMoveTokensMGToken> old = m_StartingToken.Lock();
    // Setting the token that is already there fires nothing; DragEnd relies on this when a token
    // goes home.
    if (old && old != token) {
        FireEvent("OnTokenMoved");
        // Fired before the reference changes and judged by the token that leaves: good means a
        // matching token was taken away.
        FireEvent(AttributesEqual(m_Attributes, old->m_Attributes) ? "OnGoodTokenMoved" : "OnBadTokenMoved");
    }
    if (token)
        m_StartingToken = token;
    else
        m_StartingToken.Reset();
}

void CMoveTokensMGSlot::OnTokenArrived()
{
    std::shared_ptr<CMoveTokensMGToken> token = m_StartingToken.Lock();
    // Stricter than IsSatisfied: a token with attributes on a slot without any is reported as bad
    // here, though that slot does not hold up the solution.
    const char* verdict = token && AttributesEqual(m_Attributes, token->m_Attributes) ? "OnGoodTokenPlaced"
                                                                                      : "OnBadTokenPlaced";
    FireEvent("OnTokenPlaced");
    FireEvent(verdict);
    if (std::shared_ptr<CMoveTokensMinigame> game = GetMinigame()) {
        game->FireEvent("OnTokenPlaced");
        game->FireEvent(verdict);
        // Comes after the events and before the sound, so the sound is also played for the winning
        // move.
        game->CheckSolution();
        game->PlayTokenEndMoveSound();
    }
}

bool CMoveTokensMGSlot::IsSatisfied()
{
    // A slot without attributes accepts any token or none, so such slots serve as plain way
    // stations.
    if (m_Attributes.empty())
        return true;
    std::shared_ptr<CMoveTokensMGToken> token = m_StartingToken.Lock();
    return token && AttributesEqual(m_Attributes, token->m_Attributes);
}

void CMoveTokensMGSlot::PlaceSkippedToken()
{
    std::shared_ptr<CMoveTokensMGToken> token = m_GameSkippedToken.Lock();
    if (!token)
        return;
    // Written directly and not through SetOccupant, so a skip fires no moved events. A slot
    // without a skip token keeps its occupant.
    m_StartingToken = token;
    token->SetWorldPosition(GetWorldPosition());
}

void CMoveTokensMGSlot::RemoveDuplicateLinks()
{
    CHierarchyObject* self = this;
    // Keeps the first of equal links: self, B, C, B becomes B, C. After erasing a self link the
    // index stays, because the next entry has moved into its place.
    for (size_t k = 0; k < m_Links.size();) {
        if (m_Links[k].Lock().get() == self) {
            m_Links.erase(m_Links.begin() + std::ptrdiff_t(k));
            continue;
        }
        // Runs from the end, so an erase shifts only entries that were already compared.
        for (size_t later = m_Links.size(); later-- > k + 1;)
            if (MoveTokens::SameTarget(m_Links[k], m_Links[later]))
                m_Links.erase(m_Links.begin() + std::ptrdiff_t(later));
        ++k;
    }
}

void CMoveTokensMGSlot::PlayStartMoveSound()
{
    if (std::shared_ptr<CMoveTokensMinigame> game = GetMinigame())
        game->PlayTokenStartMoveSound();
}

// ---- CMoveTokensMGToken -------------------------------------------------------------------------------

CMoveTokensMGToken::CMoveTokensMGToken() = default;
CMoveTokensMGToken::~CMoveTokensMGToken() = default;

// Ends a move where the token stands: position, slot and events are left to the caller.
void CMoveTokensMGToken::Rest()
{
    m_moving = false;
    m_target.reset();
}

void CMoveTokensMGToken::Update(float dt)
{
    CPanel::Update(dt);
    if (!m_moving)
        return;
    std::shared_ptr<CMoveTokensMGSlot> target = m_target.lock();
    if (!target) {
        // The slot the token was travelling to is gone: the move ends where the token stands, so the
        // token takes input again instead of travelling for ever.
        Rest();
        return;
    }
    // Read anew each time, so the token follows a slot that is itself moving.
    const vec2 to = target->GetWorldPosition();
    const vec2 d = MoveTokens::Minus(to, GetWorldPosition());
    const float step = m_speed * dt;
    // Snaps to the slot once less than one step is left, so the token cannot overshoot and swing
    // about it. At speed 200 and dt 0.05 a step is 10, and from 25 away the token goes to 15, then
    // 5, then arrives.
    if (MoveTokens::Length(d) < step) {
        Arrive(target);
        return;
    }
    const vec2 u = MoveTokens::Normalised(d);
    SetWorldPosition(vec2{GetWorldPosition().x + u.x * step, GetWorldPosition().y + u.y * step});
}

void CMoveTokensMGToken::Arrive(const std::shared_ptr<CMoveTokensMGSlot>& target)
{
    SetWorldPosition(target->GetWorldPosition());
    m_CurrentSlot = target;
    // Comes before the slot is told, because that call runs events and may finish the game, and
    // these should find the token at rest in its new slot.
    Rest();
    target->OnTokenArrived();
}

// While the token travels between slots the answer is true without asking the panel, and remaining
// is not written.
bool CMoveTokensMGToken::IsInFlight(float& remaining) const
{
    return m_moving || CPanel::IsInFlight(remaining);
}

// Completes the move through Arrive, so a cut-short journey still fires its events and gets its
// solution check.
void CMoveTokensMGToken::FinishFlight()
{
    CPanel::FinishFlight();
    if (!m_moving)
        return;
    if (std::shared_ptr<CMoveTokensMGSlot> target = m_target.lock())
        Arrive(target);
    else
        Rest();
}

void CMoveTokensMGToken::OnGfxResourcesLoaded()
{
    CPanel::OnGfxResourcesLoaded();
    SetPivotInCenter(true);
}

// The speed is taken at the start of a move, so a change of "Token Speed" applies from the next
// one. A slot without a game leaves the last speed in place.
void CMoveTokensMGToken::TakeSpeed(const std::shared_ptr<CMoveTokensMGSlot>& slot)
{
    if (std::shared_ptr<CMoveTokensMinigame> game = slot->GetMinigame())
        m_speed = game->GetTokenSpeed();
}

void CMoveTokensMGToken::HandleMouseClick(int32_t kind, const vec2*)
{
    // The widget's own click handling is not run: a token's click is its move.
    if (m_moving || kind != kClickLeft)
        return;
    std::shared_ptr<CMoveTokensMGSlot> slot = m_CurrentSlot.Lock();
    if (!slot)
        return;
    std::vector<std::shared_ptr<CMoveTokensMGSlot>> free = slot->GetFreeLinkedSlots();
    // A click names no direction, so it moves the token only when there is exactly one way to go;
    // with two or more free slots a drag is needed.
    if (free.size() != 1)
        return;
    m_target = free.front();
    m_moving = true;
    TakeSpeed(slot);
    // The old slot is emptied and the new one filled at the start of the journey, so no other
    // token can choose the same target meanwhile. m_CurrentSlot changes only on arrival.
    slot->SetOccupant(nullptr);
    slot->PlayStartMoveSound();
    free.front()->SetOccupant(std::static_pointer_cast<CMoveTokensMGToken>(GetSelf()));
}

// Only picks a target and starts the sound. The token still occupies its slot and m_moving stays
// false until DragEnd decides where it goes.
void CMoveTokensMGToken::DragStart(SDragGestureEventInfo* info)
{
    if (m_moving)
        return;
    std::shared_ptr<CMoveTokensMGSlot> slot = m_CurrentSlot.Lock();
    if (!slot)
        return;
    std::vector<std::shared_ptr<CMoveTokensMGSlot>> free = slot->GetFreeLinkedSlots();
    if (free.empty())
        return;
    TakeSpeed(slot);
    if (info)
        info->offset = vec2{};
    // With several free slots the first in link order is taken, whichever way the pointer moves.
    m_target = free.front();
    slot->PlayStartMoveSound();
}

void CMoveTokensMGToken::DragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CMoveTokensMGSlot> slot = m_CurrentSlot.Lock();
    std::shared_ptr<CMoveTokensMGSlot> target = m_target.lock();
    if (!info || !slot || !target || m_moving)
        return;
    // The token slides only along the segment from its slot to the target.
    const vec2 a = slot->GetWorldPosition();
    const vec2 ab = MoveTokens::Minus(target->GetWorldPosition(), a);
    const vec2 u = MoveTokens::Normalised(ab);
    const vec2 ap = MoveTokens::Minus(info->position, a);
    // Projects the pointer onto the segment and keeps it within the two ends. From slot (0, 0) to
    // target (100, 0), a pointer at (30, 40) gives 30 and the token sits at (30, 0); one at (130,
    // 40) is held at 100.
    const float m = std::max(std::min(u.x * ap.x + u.y * ap.y, MoveTokens::Length(ab)), 0.0f);
    // Written back to the record as well, so the gesture carries the position the token really
    // has.
    info->position = vec2{a.x + m * u.x, a.y + m * u.y};
    SetWorldPosition(info->position);
}

void CMoveTokensMGToken::DragEnd(SDragGestureEventInfo*)
{
    std::shared_ptr<CMoveTokensMGSlot> slot = m_CurrentSlot.Lock();
    std::shared_ptr<CMoveTokensMGSlot> target = m_target.lock();
    // Without a target, as when DragStart found no free slot, there is nothing to decide.
    if (m_moving || !slot || !target)
        return;
    m_moving = true;
    const float whole =
        MoveTokens::Length(MoveTokens::Minus(target->GetWorldPosition(), slot->GetWorldPosition()));
    const float left = MoveTokens::Length(MoveTokens::Minus(target->GetWorldPosition(), GetWorldPosition()));
    // With slots 200 apart and the token 80 along, 120 is left, a share of 0.6, so it returns;
    // exactly half goes on. Slots on the same spot skip the division.
    if (whole != 0.0f && left / whole > 0.5f) {
        // Less than half of the way covered: back home, which stays the occupied slot.
        m_CurrentSlot = target;
        m_target = slot;
        // From here a return is handled as a move from the far slot to home. The far slot was
        // empty and home already holds this token, so neither SetOccupant below fires a moved
        // event, but the arrival still fires the placed events.
        std::swap(slot, target);
    }
    slot->SetOccupant(nullptr);
    target->SetOccupant(std::static_pointer_cast<CMoveTokensMGToken>(GetSelf()));
}

void CMoveTokensMGToken::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CPanel::HandleMouseEnter(from, position);
    // An "Over cursor" of 0 means the token leaves the cursor alone; leaving the token makes the
    // same test.
    if (m_OverCursor != 0)
        if (std::shared_ptr<CCursor> cursor = MoveTokens::Cursor())
            cursor->SetCursorType(MoveTokens::kOverCursorContext, uint32_t(m_OverCursor));
}

void CMoveTokensMGToken::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CPanel::HandleMouseLeave(to, position);
    if (m_OverCursor != 0)
        if (std::shared_ptr<CCursor> cursor = MoveTokens::Cursor())
            cursor->SetImageByName(MoveTokens::kOverCursorContext, std::string());
}

// A token that cannot move, has no game or belongs to a finished one asks for no gestures.
void CMoveTokensMGToken::GetExpectedGestures(std::set<int>& gestures)
{
    if (!CanMove())
        return;
    std::shared_ptr<CMoveTokensMGSlot> slot = m_CurrentSlot.Lock();
    std::shared_ptr<CMoveTokensMinigame> game = slot ? slot->GetMinigame() : nullptr;
    if (!game || game->IsFinished())
        return;
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

// Uses the same free-slot list as the moves themselves, so locking a slot also disables the token
// resting on it.
bool CMoveTokensMGToken::CanMove()
{
    if (m_moving)
        return false;
    std::shared_ptr<CMoveTokensMGSlot> slot = m_CurrentSlot.Lock();
    return slot && !slot->GetFreeLinkedSlots().empty();
}

void CMoveTokensMGToken::SetCurrentSlot(const std::shared_ptr<CMoveTokensMGSlot>& slot)
{
    if (m_CurrentSlot.Lock() != slot)
        m_CurrentSlot = slot;
}

// ---- CMoveTokensMinigame ------------------------------------------------------------------------------

CMoveTokensMinigame::CMoveTokensMinigame() = default;
CMoveTokensMinigame::~CMoveTokensMinigame() = default;

void CMoveTokensMinigame::CollectSlots(std::vector<std::weak_ptr<CMoveTokensMGSlot>>& slots)
{
    CollectInSubtreeOfClass(std::static_pointer_cast<CHierarchyObject>(GetSelf()), slots);
}

// Gives each slot its game, which it needs for the sounds, the token speed and the solution check.
// Slots added later are unknown until the next call.
void CMoveTokensMinigame::TakeSlots(bool unlock)
{
    m_slots.clear();
    CollectSlots(m_slots);
    std::shared_ptr<CMoveTokensMinigame> self = std::static_pointer_cast<CMoveTokensMinigame>(GetSelf());
    for (const std::weak_ptr<CMoveTokensMGSlot>& entry : m_slots)
        if (std::shared_ptr<CMoveTokensMGSlot> slot = entry.lock()) {
            slot->SetMinigame(self);
            if (unlock)
                slot->m_SlotIsLocked = false;
        }
}

// Stops new moves only; a token already travelling still arrives.
void CMoveTokensMinigame::LockSlots()
{
    for (const std::weak_ptr<CMoveTokensMGSlot>& entry : m_slots)
        if (std::shared_ptr<CMoveTokensMGSlot> slot = entry.lock())
            slot->m_SlotIsLocked = true;
}

// The slots must be gathered before the solution check, which would otherwise see an empty list
// and count it as solved.
void CMoveTokensMinigame::PostLoad()
{
    TakeSlots(false);
    CBaseMinigame::PostLoad();
    CheckSolution();
}

// Unlocks the slots, which the check after loading may have locked if the board was already
// solved.
void CMoveTokensMinigame::OnGameStarted()
{
    TakeSlots(true);
    CBaseMinigame::OnGameStarted();
}

void CMoveTokensMinigame::CheckSolution()
{
    for (const std::weak_ptr<CMoveTokensMGSlot>& entry : m_slots) {
        std::shared_ptr<CMoveTokensMGSlot> slot = entry.lock();
        // Slots that no longer exist are passed over, and the first unsatisfied one ends the
        // check.
        if (slot && !slot->IsSatisfied())
            return;
    }
    // Needed although FinishGame locks too, because that returns early when the game is not
    // active.
    LockSlots();
    FinishGame();
}

void CMoveTokensMinigame::FinishGame()
{
    if (!IsActive())
        return;
    LockSlots();
    CBaseMinigame::FinishGame();
}

// All skip tokens are placed before the game ends, and the result is not compared with the
// attributes.
void CMoveTokensMinigame::SolveOnSkip()
{
    if (!IsActive())
        return;
    for (const std::weak_ptr<CMoveTokensMGSlot>& entry : m_slots)
        if (std::shared_ptr<CMoveTokensMGSlot> slot = entry.lock())
            slot->PlaceSkippedToken();
    FinishGame();
}

// Ignored unless the game is active, so a finished board keeps its tokens.
void CMoveTokensMinigame::Reset()
{
    if (IsActive())
        CBaseMinigame::Reset();
}

void CMoveTokensMinigame::PlayTokenStartMoveSound()
{
    if (!m_TokenStartMoveSound.empty())
        PlaySound(m_TokenStartMoveSound);
}

void CMoveTokensMinigame::PlayTokenEndMoveSound()
{
    if (!m_TokenEndMoveSound.empty())
        PlaySound(m_TokenEndMoveSound);
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMoveTokensMGSlot, 0)
{
    // OnPropertyChanged compares against this name, so the two must change together.
    bind.Field("Links", &CMoveTokensMGSlot::m_Links);
    bind.Field("Starting Token", &CMoveTokensMGSlot::m_StartingToken);
    bind.Field("Game Skipped Token", &CMoveTokensMGSlot::m_GameSkippedToken)
        .Description("Token placed in this slot when game is skipped");
    bind.Field("Attributes", &CMoveTokensMGSlot::m_Attributes)
        .Description("List of attributes used to find matching tokens");
    bind.Field("Slot is Locked", &CMoveTokensMGSlot::m_SlotIsLocked, FIELD_EDITOR_1);
    // The names must match the strings used in SetOccupant and OnTokenArrived.
    for (const char* event : {"OnTokenPlaced", "OnGoodTokenPlaced", "OnBadTokenPlaced", "OnTokenMoved",
                              "OnGoodTokenMoved", "OnBadTokenMoved"})
        bind.EventSlot(event).Values(&MakeActionClassList);
}

TOVIK_IMPLEMENT_CLASS(CMoveTokensMGToken, 0)
{
    bind.Field("Current Slot", &CMoveTokensMGToken::m_CurrentSlot, FIELD_EDITOR_1);
    bind.Field("Attributes", &CMoveTokensMGToken::m_Attributes)
        .Description("List of attributes used to find matching slots");
    bind.Field("Over cursor", &CMoveTokensMGToken::m_OverCursor, FIELD_EDITOR_40);
}

TOVIK_IMPLEMENT_CLASS(CMoveTokensMinigame, 0)
{
    bind.Field("Token Start Move Sound", &CMoveTokensMinigame::m_TokenStartMoveSound, FIELD_FILE_NAME)
        .FileFilter(MoveTokens::kSoundFilter);
    bind.Field("Token End Move Sound", &CMoveTokensMinigame::m_TokenEndMoveSound, FIELD_FILE_NAME)
        .FileFilter(MoveTokens::kSoundFilter);
    bind.Field("Token Speed", &CMoveTokensMinigame::m_TokenSpeed);
    // Only the placed events are passed on to the game; the moved ones stay with the slot.
    for (const char* event : {"OnTokenPlaced", "OnGoodTokenPlaced", "OnBadTokenPlaced"})
        bind.EventSlot(event).Values(&MakeActionClassList);
}

} // namespace Tovik
