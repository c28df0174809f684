// The ladle tracing game: the symbols gathered from "Symbols parent", the choice and show of a symbol with
// the connections it makes (and removes again, only its own), the order test of each entered piece and the
// reset of the trace, the timeline of a traced symbol, the pointer tracing without a ladle; the focus
// objects; the ladle's take-up and put-down, its gestures and flight back; and the binding blocks.
#include "minigames/dials/grog_minigame.h"

#include "core/string_utils.h"
#include "core/zull.h"
#include "game/board_kit/board_random.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "scenario/scenario.h"
#include "scenario/track.h"

#include <algorithm>

namespace Tovik {

namespace GrogMinigame {

// Checks that the player enters the pieces of a shown symbol in order, and goes on to further
// symbols until enough are done. Tracing works by hover: a ladle or a bare pointer drag ends in
// MoveHover, whose focus events reach OnPieceEnter and OnMaskLeave through triggers that
// SetActiveSymbol connects for the shown symbol. OnPieceEnter lights a piece or resets the trace,
// and after the last piece it starts the timeline in Update, which fades and counts the symbol,
// then chooses the next or finishes the game. PostLoad must gather the symbols before any of this
// can work.
constexpr const char* kPieceEnter = "OnPieceEnter";
constexpr const char* kMaskLeave = "OnMaskLeave";

std::shared_ptr<CCursor> Cursor()
{
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    return engine ? engine->GetCursor() : nullptr;
}

// The widget a focus object's symbol shows and hides it by: its parent, when that is a widget.
std::shared_ptr<CWidget> Container(const CGrogFocusObject& focus)
{
    return CastByClassDescriptor<CWidget>(focus.GetParentObject());
}

// Moves the hover onto the object: its entry first, then the leave of the one before. False, after the leave,
// when the object is no focus object (the pointer left them all).
bool MoveHover(std::weak_ptr<CGrogFocusObject>& hovered, const std::shared_ptr<CHierarchyObject>& object)
{
    std::shared_ptr<CGrogFocusObject> f = CastByClassDescriptor<CGrogFocusObject>(object);
    std::shared_ptr<CGrogFocusObject> previous = hovered.lock();
    if (!f) {
        // The hovered object is held weakly, so one that was destroyed gets no leave and counts as
        // none.
        if (previous)
            previous->FireFocusLeave();
        hovered.reset();
        return false;
    }
    // Staying on the same object fires nothing; a second enter would find the piece already active
    // and reset the trace.
    if (f == previous)
        return true;
    f->FireFocusEnter();
    if (previous)
        previous->FireFocusLeave();
    hovered = f;
    return true;
}

} // namespace GrogMinigame

// ---- CGrogFocusObject ---------------------------------------------------------------------------------

CGrogFocusObject::CGrogFocusObject() = default;
CGrogFocusObject::~CGrogFocusObject() = default;

void CGrogFocusObject::SetFocused(bool on)
{
    if (on == m_focused)
        return;
    if (on)
        FireFocusEnter();
    else
        FireFocusLeave();
    m_focused = on;
}

std::shared_ptr<CGrogMinigame> CGrogFocusObject::LadlelessGame() const
{
    // Gives null when the game has a ladle, which then does the tracing, so the gesture, movement
    // and release below act only in a game without one.
    std::shared_ptr<CGrogMinigame> game = FindAncestorOfClass<CGrogMinigame>(*this);
    return game && !game->GetLadle() ? game : nullptr;
}

void CGrogFocusObject::GetExpectedGestures(std::set<int>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    if (LadlelessGame())
        gestures.insert(GESTURE_DRAG);
}

// A drag begun on a focus object comes here and not to the game, so it must be passed on: as this
// object while the pointer is over it, otherwise through the game's own pick.
void CGrogFocusObject::DragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CGrogMinigame> game = LadlelessGame();
    if (!game || !info)
        return;
    // The input routing keeps the object a drag started on out of its picks; over it, it is the one.
    if (IsPointInsideWidget(info->position, std::static_pointer_cast<CHierarchyObject2D>(GetSelf())))
        game->SetHoveredObject(GetSelf() ? std::static_pointer_cast<CHierarchyObject>(GetSelf()) : nullptr);
    else
        game->DragUpdate(info);
}

void CGrogFocusObject::DragEnd(SDragGestureEventInfo* info)
{
    if (std::shared_ptr<CGrogMinigame> game = LadlelessGame())
        game->DragEnd(info);
}

// ---- CGrogMinigame ------------------------------------------------------------------------------------

CGrogMinigame::CGrogMinigame() = default;
CGrogMinigame::~CGrogMinigame() = default;

void CGrogMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    // The symbols come first because the saved index is checked against their number. The
    // completed count comes last because its limit depends on the corrected state and number to
    // generate.
    BuildSymbols();
    if (m_SymbolsToGenerate < 1) {
        // The count is reached by equality as symbols are completed: below 1 it never would be.
        TOVIK_LOG(this, LOG_WARNING, "CGrogMinigame::PostLoad",
                  "game \"%s\": \"Symbols to generate\" is %d; the game finishes after 1 symbol",
                  GetName().c_str(), int(m_SymbolsToGenerate));
        m_SymbolsToGenerate = 1;
    }
    if (m_ActiveSymbol < -1 || m_ActiveSymbol >= int32_t(m_symbols.size())) {
        TOVIK_LOG(
            this, LOG_ERROR, "CGrogMinigame::PostLoad",
            "game \"%s\": saved \"active_symbol\" %d names none of the %d symbols; a symbol is chosen anew",
            GetName().c_str(), int(m_ActiveSymbol), int(m_symbols.size()));
        m_ActiveSymbol = -1;
        m_State = kTracing;
    }
    if (m_State < kTracing || m_State > kFadingIn) {
        TOVIK_LOG(this, LOG_ERROR, "CGrogMinigame::PostLoad",
                  "game \"%s\": saved \"state\" %d is outside 0..3; the symbol is traced again",
                  GetName().c_str(), int(m_State));
        m_State = kTracing;
    }
    KeepCompletedCount();
}

void CGrogMinigame::KeepCompletedCount()
{
    constexpr const char* kWhere = "CGrogMinigame::PostLoad";
    // A game still running has completed fewer symbols than it generates; the symbol past tracing is being
    // completed, and with it the count may be reached.
    const int32_t most = m_State == kTracing ? m_SymbolsToGenerate - 1 : m_SymbolsToGenerate;
    // With 3 symbols to generate, a game still tracing may hold 0 to 2 completed, and one past
    // tracing or finished 0 to 3.
    m_Completed = int32_t(
        KeepFieldWithin(*this, kWhere, "completed", m_Completed, 0, m_Finished ? m_SymbolsToGenerate : most));
}

// Changes no field itself; it looks for starts that would finish without a move. With 3 to
// generate, a first start in kTraced with 2 completed is one, since Update will add the third. The
// second test leaves out kFadingIn because Update has already counted that symbol.
void CGrogMinigame::CheckStartingBoard()
{
    constexpr const char* kWhere = "CGrogMinigame::CheckStartingBoard";
    // The count as it will be played: a symbol past tracing that completes it finishes the game as it fades
    // out, before any move.
    if (m_State != kTracing && m_Completed >= m_SymbolsToGenerate) {
        WarnStartsSolved(*this, kWhere, "completed",
                         StringPrintf("%d reaches the %d symbols to generate", int(m_Completed),
                                      int(m_SymbolsToGenerate)));
        return;
    }
    // A map that starts the game with a symbol traced or fading out (a save holds one the player traced, so
    // only a first start asks): that symbol's fade completes it with no move, and the last one short of the
    // count finishes the game. "state" did it, "completed" beside it.
    if (GetFirstTimeStarted() && (m_State == kTraced || m_State == kFadingOut) &&
        m_Completed + 1 >= m_SymbolsToGenerate)
        WarnStartsSolved(
            *this, kWhere, "state",
            StringPrintf("%d has a symbol %s that completes itself, and with \"completed\" %d that "
                         "reaches the %d symbols to generate",
                         int(m_State), m_State == kTraced ? "traced" : "fading out", int(m_Completed),
                         int(m_SymbolsToGenerate)));
}

// Makes one list for each direct child of the parent, even an empty one, so that a symbol's index
// is its child's position. It appends without clearing, so it must run once.
void CGrogMinigame::BuildSymbols()
{
    std::shared_ptr<CHierarchyObject> parent = m_SymbolsParent.Lock();
    if (!parent)
        return;
    for (unsigned i = 0; i < parent->GetChildCount(); ++i) {
        std::vector<std::weak_ptr<CGrogFocusObject>> symbol;
        CollectInSubtreeOfClass(parent->GetChildObject(i), symbol);
        // Masks are sorted in with the pieces, and OnPieceEnter takes the last entry for the end
        // of the symbol, so a mask must not have a higher order number than the last piece. Equal
        // numbers keep their subtree order.
        std::stable_sort(
            symbol.begin(), symbol.end(),
            [](const std::weak_ptr<CGrogFocusObject>& a, const std::weak_ptr<CGrogFocusObject>& b) {
                std::shared_ptr<CGrogFocusObject> x = a.lock(), y = b.lock();
                return x && y && x->m_OrderNumber < y->m_OrderNumber;
            });
        m_symbols.push_back(std::move(symbol));
    }
}

const std::vector<std::weak_ptr<CGrogFocusObject>>* CGrogMinigame::Shown() const
{
    // Null stands for no shown symbol, which -1 selects on purpose. The pointer leads into
    // m_symbols and holds only while that vector is unchanged.
    if (m_ActiveSymbol < 0 || m_ActiveSymbol >= int32_t(m_symbols.size()))
        return nullptr;
    return &m_symbols[size_t(m_ActiveSymbol)];
}

void CGrogMinigame::SetActiveSymbol(int index)
{
    if (index >= int(m_symbols.size()))
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    // The old symbol must be taken down before m_ActiveSymbol changes, because Shown reads that
    // field. Only the first entry's container is hidden, so the focus objects of a symbol must
    // share one parent widget.
    if (const auto* shown = Shown()) {
        // Only the connections this game made go; the designer's on the same events stay.
        for (const std::weak_ptr<CGrogFocusObject>& entry : *shown)
            if (std::shared_ptr<CGrogFocusObject> focus = entry.lock()) {
                focus->DisconnectTrigger("OnFocusLeave", self, GrogMinigame::kMaskLeave);
                focus->DisconnectTrigger("OnFocusEnter", self, GrogMinigame::kPieceEnter);
            }
        if (!shown->empty())
            if (std::shared_ptr<CGrogFocusObject> first = shown->front().lock())
                if (std::shared_ptr<CWidget> container = GrogMinigame::Container(*first))
                    container->SetVisible(false);
    }
    m_ActiveSymbol = index;
    const auto* shown = Shown();
    if (!shown)
        return;
    for (const std::weak_ptr<CGrogFocusObject>& entry : *shown) {
        std::shared_ptr<CGrogFocusObject> focus = entry.lock();
        if (!focus)
            continue;
        // A mask reports the pointer leaving it, every other type the pointer entering. Whatever
        // is connected here must also be disconnected above.
        if (focus->m_Type != CGrogFocusObject::kMask)
            focus->ConnectTriggerOnce("OnFocusEnter", self, GrogMinigame::kPieceEnter);
        else
            focus->ConnectTriggerOnce("OnFocusLeave", self, GrogMinigame::kMaskLeave);
        if (std::shared_ptr<CWidget> container = GrogMinigame::Container(*focus)) {
            container->SetVisible(true);
            container->SetAlpha(0.0f);
        }
    }
}

void CGrogMinigame::ChooseNextSymbol()
{
    const int count = int(m_symbols.size());
    int index = count == 0 ? -1 : 0;
    // With several symbols the draw is repeated until it differs from the shown one: with 3
    // symbols and index 1 shown, a draw of 1 is thrown away. A single symbol must bypass the loop,
    // which could not end once that symbol is shown.
    if (count > 1)
        do
            index = BoardRandomIndex(count);
        while (index == m_ActiveSymbol);
    SetActiveSymbol(index);
    OnMaskLeave();
}

void CGrogMinigame::OnMaskLeave()
{
    const auto* shown = Shown();
    // Once the last piece is lit, leaving the symbol while it waits or fades out must not undo it.
    // kFadingIn is let through, so that ChooseNextSymbol can prepare the new symbol from Update.
    if (!shown || m_State == kTraced || m_State == kFadingOut)
        return;
    for (const std::weak_ptr<CGrogFocusObject>& entry : *shown)
        if (std::shared_ptr<CGrogFocusObject> focus = entry.lock();
            focus && focus->m_Type == CGrogFocusObject::kSymbolPiece) {
            focus->SetVisible(true);
            focus->SetAlpha(0.0f);
            focus->m_Active = false;
        }
    HighlightPiece(GetPieceByOrder(0));
}

void CGrogMinigame::LightPiece(CGrogFocusObject& piece)
{
    piece.SetVisible(true);
    piece.SetAlpha(1.0f);
    piece.m_Active = true;
}

// With pieces 0, 1 and 2, entering 2 straight after 0 finds 1 not active and resets the trace.
// Entering 1 a second time resets it too, because 1 is already active. The order numbers of a
// symbol must start at 0 and have no gap, or the trace cannot reach its end.
void CGrogMinigame::OnPieceEnter(const SEventCallInfo& info)
{
    const auto* shown = Shown();
    std::shared_ptr<CGrogFocusObject> p = CastByClassDescriptor<CGrogFocusObject>(info.sender);
    if (!shown || m_State != kTracing || !p)
        return;
    const int n = p->m_OrderNumber;
    // Piece 0 starts the trace at any moment; if it is already lit, all pieces go out first. The
    // branch returns before the test for the last piece, so a symbol needs at least a piece 1 to
    // be completed.
    if (n == 0) {
        if (p->m_Active)
            OnMaskLeave();
        LightPiece(*p);
        FireEvent("OnFirstSymbolSet");
        HighlightPiece(GetPieceByOrder(1));
        return;
    }
    std::shared_ptr<CGrogFocusObject> q = GetPieceByOrder(n - 1);
    if (q && q->m_Active && !p->m_Active) {
        LightPiece(*p);
        HighlightPiece(GetPieceByOrder(n + 1));
        std::shared_ptr<CGrogFocusObject> last = shown->empty() ? nullptr : shown->back().lock();
        if (last && n == last->m_OrderNumber) {
            m_State = kTraced;
            m_stateTimer = 0.0f;
        }
        return;
    }
    OnMaskLeave();
}

// The first match in the sorted list wins, masks included. A number that no entry has gives null,
// which makes HighlightPiece stop the scenario and show nothing.
std::shared_ptr<CGrogFocusObject> CGrogMinigame::GetPieceByOrder(int n) const
{
    if (const auto* shown = Shown())
        for (const std::weak_ptr<CGrogFocusObject>& entry : *shown)
            if (std::shared_ptr<CGrogFocusObject> focus = entry.lock(); focus && focus->m_OrderNumber == n)
                return focus;
    return nullptr;
}

void CGrogMinigame::HighlightPiece(const std::shared_ptr<CGrogFocusObject>& piece)
{
    std::shared_ptr<CScenario> scenario = m_HighlightScenario.Lock();
    if (!scenario)
        return;
    // Stopped before its tracks get their new target, and left stopped when there is no piece to
    // point at, as after the last one.
    if (scenario->IsPlaying())
        scenario->Stop();
    if (!piece)
        return;
    for (unsigned i = 0; i < scenario->GetTrackCount(); ++i)
        if (std::shared_ptr<CTrack> track = scenario->GetTrack(i))
            track->SetTargetGuid(*piece->GetGuid());
    scenario->Play();
}

void CGrogMinigame::SetHoveredObject(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!GrogMinigame::MoveHover(m_hoveredFocus, object))
        OnMaskLeave();
}

void CGrogMinigame::GetExpectedGestures(std::set<int>& gestures)
{
    if (!m_Ladle.Lock())
        gestures.insert(GESTURE_DRAG);
}

void CGrogMinigame::DragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!info || m_Ladle.Lock() || !map)
        return;
    SetHoveredObject(map->PickObject(info->position, false));
}

void CGrogMinigame::DragEnd(SDragGestureEventInfo*)
{
    // Lifting the pointer gives up an unfinished trace; a finished one is kept by the state test
    // in OnMaskLeave.
    if (!m_Ladle.Lock())
        OnMaskLeave();
}

void CGrogMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (m_State == kTracing)
        return;
    // The timer runs on from the last piece through the later states and is not set back between
    // them, so each limit is a sum. With a delay of 1 and a fade of 0.5, the fade-out starts after
    // 1 second, the symbol is counted after 1.5 and tracing opens after 2.
    m_stateTimer += dt;
    const auto* shown = Shown();
    if (m_State == kTraced) {
        if (m_stateTimer > m_SwitchDelay) {
            m_State = kFadingOut;
            if (shown)
                for (const std::weak_ptr<CGrogFocusObject>& entry : *shown)
                    if (std::shared_ptr<CGrogFocusObject> focus = entry.lock())
                        focus->FadeOut(m_FadeTime);
        }
    } else if (m_State == kFadingOut) {
        if (m_stateTimer > m_SwitchDelay + m_FadeTime) {
            ++m_Completed;
            // Must be set before ChooseNextSymbol: its OnMaskLeave returns at once in kFadingOut
            // and would leave the new symbol's pieces as they were.
            m_State = kFadingIn;
            // At or past the count: a count reached while the game was paused (its finish refused) is
            // finished by the next symbol.
            if (m_Completed >= m_SymbolsToGenerate) {
                FinishGame();
            } else {
                FireEvent("OnSymbolComplete");
                ChooseNextSymbol();
                // Only the masks fade in; the pieces wait at alpha 0 until they are entered.
                if (const auto* next = Shown())
                    for (const std::weak_ptr<CGrogFocusObject>& entry : *next)
                        if (std::shared_ptr<CGrogFocusObject> focus = entry.lock();
                            focus && focus->m_Type == CGrogFocusObject::kMask) {
                            focus->SetAlpha(0.0f);
                            focus->FadeIn(m_FadeTime);
                        }
            }
        }
    } else if (m_stateTimer > 2.0f * m_FadeTime + m_SwitchDelay) {
        m_State = kTracing;
    }
}

void CGrogMinigame::OnGameStarted()
{
    ChooseNextSymbol();
    OnMaskLeave();
}

void CGrogMinigame::FinishGame()
{
    if (!IsActive())
        return;
    // The symbol goes first, so that the OnMaskLeave called by PutDown finds nothing shown and
    // does not start the highlight again.
    SetActiveSymbol(-1);
    if (std::shared_ptr<CGrogLadleObject> ladle = m_Ladle.Lock())
        ladle->PutDown();
    CBaseMinigame::FinishGame();
}

void CGrogMinigame::ReleaseGrabbedObject()
{
    if (std::shared_ptr<CGrogLadleObject> ladle = m_Ladle.Lock())
        ladle->PutDown();
    CBaseMinigame::ReleaseGrabbedObject();
}

bool CGrogMinigame::IsInFlight(float& remaining) const
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    // While the map finishes flights with bit 0x8 in its argument, an active game counts as a
    // flight even if nothing moves. The remaining time is not written on this path.
    if (map && map->IsFinishingFlights() && (map->GetFinishFlightsArgument() & 0x8) != 0 && IsActive())
        return true;
    return CBaseMinigame::IsInFlight(remaining);
}

void CGrogMinigame::FinishFlight()
{
    // A fast-forward ends the game here without reporting the finish (no win by play, no leave): the entry
    // is held unreported for the finish and restored after it.
    const bool reported = IsEntryReported();
    SetEntryReported(false);
    FinishGame();
    SetEntryReported(reported);
    CBaseMinigame::FinishFlight();
}

// ---- CGrogLadleObject ---------------------------------------------------------------------------------

CGrogLadleObject::CGrogLadleObject() = default;
CGrogLadleObject::~CGrogLadleObject() = default;

std::shared_ptr<CGrogMinigame> CGrogLadleObject::GetMinigame()
{
    // Held weakly and looked up again when gone. Only the direct parent is tried, so a ladle
    // placed deeper finds no game.
    if (std::shared_ptr<CGrogMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CGrogMinigame> parent = CastByClassDescriptor<CGrogMinigame>(GetParentObject());
    m_minigame = parent;
    return parent;
}

void CGrogLadleObject::ApplyRestingGestures()
{
    // At rest a gesture is allowed only when clicks are overridden. Otherwise both are off, and
    // the ladle must first be taken up, which lets TakeUp allow one of them.
    SetAllowGrab(!m_UseDrag && m_OverrideOnClick);
    SetAllowDrag(m_UseDrag && m_OverrideOnClick);
}

void CGrogLadleObject::PostLoad()
{
    CMinigameObject::PostLoad();
    ApplyRestingGestures();
}

void CGrogLadleObject::TakeUp()
{
    // TakeUp works as a switch, for scripts as well as clicks: on a taken ladle it puts the ladle
    // down.
    if (m_taken) {
        PutDown();
        return;
    }
    m_taken = true;
    if (std::shared_ptr<CGrogMinigame> game = GetMinigame())
        game->SetGrabCursor(m_CursorTexture, m_CursorHotspot);
    if (std::shared_ptr<CCursor> cursor = GrogMinigame::Cursor())
        cursor->SetEntryVisible(kPickUpEntry, false);
    SetHideCursorOnGrab(true);
    SetAllowGrab(!m_UseDrag);
    SetAllowDrag(m_UseDrag);
    FireEvent("OnLadleTaken");
}

void CGrogLadleObject::PutDown()
{
    // A ladle in the middle of a grab stays taken; GrabEnd clears the flag, and a later call goes
    // through. The flag covers grabs and not drags.
    if (!m_taken || m_grabbing)
        return;
    if (std::shared_ptr<CCursor> cursor = GrogMinigame::Cursor())
        cursor->RemoveEntry(kPickUpEntry);
    m_taken = false;
    std::shared_ptr<CGrogMinigame> game = GetMinigame();
    if (game)
        game->SetGrabCursor(std::string(), vec2{0.0f, 0.0f});
    ApplyRestingGestures();
    if (game)
        game->OnMaskLeave();
    FireEvent("OnLadlePutDown");
}

void CGrogLadleObject::ResetTrace(bool reset)
{
    // The flag lets callers hand over m_CancelWhenOutOfBounds directly; Leave passes true to reset
    // whatever the option says.
    if (!reset)
        return;
    if (std::shared_ptr<CGrogMinigame> game = GetMinigame())
        game->OnMaskLeave();
}

void CGrogLadleObject::HandleMouseClick(int32_t kind, const vec2* position)
{
    // Calls the widget's handler directly and so passes over any handling in CMinigameObject.
    CWidget::HandleMouseClick(kind, position);
    if (m_OverrideOnClick)
        return;
    std::shared_ptr<CGrogMinigame> game = GetMinigame();
    if (game && game->IsActive() && (kind == kClickLeft || kind == kClickTouch))
        TakeUp();
}

void CGrogLadleObject::Update(float dt)
{
    CMinigameObject::Update(dt);
    // The right button puts down a ladle that works by clicks. With the override set, that is left
    // to PutDown's other callers.
    if (m_OverrideOnClick || !m_taken)
        return;
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    if (input && input->WasKeyReleased(kRightMouseKey))
        PutDown();
}

void CGrogLadleObject::Leave()
{
    if (std::shared_ptr<CCursor> cursor = GrogMinigame::Cursor())
        cursor->RemoveEntry(kPickUpEntry);
    ResetTrace(true);
    CMinigameObject::Leave();
}

void CGrogLadleObject::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CMinigameObject::HandleMouseEnter(from, position);
    if (m_Cursor != "Default")
        if (std::shared_ptr<CCursor> cursor = GrogMinigame::Cursor())
            cursor->SetTypeImageByName(kHoverCursorType, m_Cursor);
}

void CGrogLadleObject::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CMinigameObject::HandleMouseLeave(to, position);
    if (m_Cursor != "Default")
        if (std::shared_ptr<CCursor> cursor = GrogMinigame::Cursor())
            cursor->SetTypeImageByName(kHoverCursorType, std::string());
}

void CGrogLadleObject::SetHoveredObject(const std::shared_ptr<CHierarchyObject>& object)
{
    // With the option off, the trace survives outside the focus objects. Leaving a mask still
    // resets it, through the mask's own leave event.
    if (!GrogMinigame::MoveHover(m_hoveredFocus, object))
        ResetTrace(m_CancelWhenOutOfBounds);
}

void CGrogLadleObject::BeginGesture(const char* event)
{
    m_gestureStart = GetPosition();
    FireEvent(event);
}

void CGrogLadleObject::EndGesture(const char* event)
{
    StartFlight(GetPosition(), m_gestureStart, m_FlightAnimationTime, false, 0);
    // Releasing the ladle counts as leaving the path, so the same option decides whether the trace
    // is kept.
    ResetTrace(m_CancelWhenOutOfBounds);
    FireEvent(event);
}

void CGrogLadleObject::DragStart(SDragGestureEventInfo* info)
{
    CMinigameObject::DragStart(info);
    BeginGesture("OnDragStart");
}

void CGrogLadleObject::DragUpdate(SDragGestureEventInfo* info)
{
    CMinigameObject::DragUpdate(info);
    if (info)
        SetHoveredObject(info->overTarget);
}

void CGrogLadleObject::DragEnd(SDragGestureEventInfo* info)
{
    CMinigameObject::DragEnd(info);
    EndGesture("OnDragEnd");
}

void CGrogLadleObject::GrabStart(SGrabGestureEventInfo* info)
{
    CMinigameObject::GrabStart(info);
    // Set before the event, so that a handler of "OnGrabStart" that calls PutDown is refused.
    m_grabbing = true;
    BeginGesture("OnGrabStart");
}

void CGrogLadleObject::GrabUpdate(SGrabGestureEventInfo* info)
{
    CMinigameObject::GrabUpdate(info);
    if (info)
        SetHoveredObject(info->overTarget);
}

void CGrogLadleObject::GrabEnd(SGrabGestureEventInfo* info)
{
    CMinigameObject::GrabEnd(info);
    // Cleared before the event, so that a handler of "OnGrabEnd" can put the ladle down.
    m_grabbing = false;
    EndGesture("OnGrabEnd");
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CGrogFocusObject, 0)
{
    bind.Field("Order number", &CGrogFocusObject::m_OrderNumber);
    bind.Field("active", &CGrogFocusObject::m_Active, FIELD_EDITOR_1);
    bind.Field("Type", &CGrogFocusObject::m_Type, FIELD_EDITOR_40);
    // SetActiveSymbol connects to these two triggers by name, so a rename must be made in both
    // places.
    bind.Event(MakeTriggerDef<void()>("OnFocusEnter"));
    bind.Event(MakeTriggerDef<void()>("OnFocusLeave"));
}

TOVIK_IMPLEMENT_CLASS(CGrogMinigame, 0)
{
    bind.Field("Symbols parent", &CGrogMinigame::m_SymbolsParent);
    bind.Field("Symbols to generate", &CGrogMinigame::m_SymbolsToGenerate);
    bind.Field("active_symbol", &CGrogMinigame::m_ActiveSymbol, FIELD_EDITOR_1);
    bind.Field("completed", &CGrogMinigame::m_Completed, FIELD_EDITOR_1);
    bind.Field("Ladle", &CGrogMinigame::m_Ladle)
        .Description(
            "Select a GrogLadleObject, which will be used as a pointer to repeat the shape. If no object "
            "is selected, the minigame will use the cursor/finger on touch devices.");
    bind.Field("Fade time", &CGrogMinigame::m_FadeTime);
    bind.Field("state", &CGrogMinigame::m_State, FIELD_EDITOR_1);
    bind.Field("Switch delay", &CGrogMinigame::m_SwitchDelay);
    bind.Field("Highlight scenario", &CGrogMinigame::m_HighlightScenario);
    ActionList(bind, "OnSymbolComplete");
    ActionList(bind, "OnFirstSymbolSet");
    // The connections made in SetActiveSymbol call these two functions by the same constants;
    // under other names the focus events would not reach the game.
    bind.Function(MakeFunctionDef(GrogMinigame::kPieceEnter, &CGrogMinigame::OnPieceEnter));
    bind.Function(MakeFunctionDef(GrogMinigame::kMaskLeave, &CGrogMinigame::OnMaskLeave));
}

TOVIK_IMPLEMENT_CLASS(CGrogLadleObject, 0)
{
    bind.Field("Cursor texture", &CGrogLadleObject::m_CursorTexture);
    bind.Field("Cursor hotspot", &CGrogLadleObject::m_CursorHotspot);
    bind.Field("Flight animation time", &CGrogLadleObject::m_FlightAnimationTime);
    bind.Field("Cancel when out of bounds", &CGrogLadleObject::m_CancelWhenOutOfBounds)
        .Description(
            "When selected, the pattern will reset if the pointer moves out of the designated path.");
    bind.Field("Use drag", &CGrogLadleObject::m_UseDrag)
        .Description("When selected, the ladle will be controlled by the drag gesture instead of grab.");
    bind.Field("Cursor", &CGrogLadleObject::m_Cursor, FIELD_EDITOR_40);
    bind.Field("Override OnClick behavior", &CGrogLadleObject::m_OverrideOnClick)
        .Description("When selected, the ladle will not respond to click or tap.");
    for (const char* event :
         {"OnLadleTaken", "OnLadlePutDown", "OnGrabStart", "OnGrabEnd", "OnDragStart", "OnDragEnd"})
        ActionList(bind, event);
    bind.Function(MakeFunctionDef("PutDown", &CGrogLadleObject::PutDown));
    bind.Function(MakeFunctionDef("TakeUp", &CGrogLadleObject::TakeUp));
}

} // namespace Tovik
