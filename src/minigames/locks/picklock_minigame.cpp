// The picklock minigame: the wiring of the locks and picklocks, the picklock taken into the hand, the click
// on a lock in each state, the lock opened by the content, the direct insertions, the let-go, and the
// binding block.
#include "minigames/locks/picklock_minigame.h"

#include "core/zull.h"
#include "input/cursor.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/field_arrays.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/panel.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>

namespace Tovik {

namespace PicklockMinigame {
namespace {
// Used both to bind the handler and to connect the clicks, so the two names cannot drift apart.
constexpr char kClicked[] = "LockOrPicklockClicked";
constexpr char kInsertEvent[] = "OnInsertPicklockToLock_";
constexpr char kTryOpenEvent[] = "OnTryOpenLock_";
// "Over cursor" of a lock: "Use" with its picklock inserted, "Close Up" once it is open.
constexpr int kCursorUse = 9;
constexpr int kCursorCloseUp = 7;
constexpr float kInsertFade = 0.5f;

// Indices count from 0 in the code and from 1 in event names: picklock 0 in lock 2 gives
// "OnInsertPicklockToLock_1_3". The binding block builds its action lists with the same function,
// so fired and bound names match.
std::string InsertEventName(int picklock, int lock)
{
    return kInsertEvent + std::to_string(picklock + 1) + "_" + std::to_string(lock + 1);
}

std::string TryOpenEventName(int lock)
{
    return kTryOpenEvent + std::to_string(lock + 1);
}

// Returns null when there is no engine, so callers test the result.
std::shared_ptr<CCursor> EngineCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

void ClearPicklockFilter()
{
    if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
        filter->ClearEntry(FILTER_MINIGAME);
}
} // namespace
} // namespace PicklockMinigame

CPicklockMinigame::CPicklockMinigame() = default;
CPicklockMinigame::~CPicklockMinigame() = default;

// The loop body is empty because MoveDown does the work in the condition, one place per call,
// until it reports that it cannot go further.
void CPicklockMinigame::MoveCurrentLockToEnd()
{
    const int index = std::clamp(int(m_PicklockIndex), 0, kLocks - 1);
    if (std::shared_ptr<CMinigameObject> lock = m_Locks[size_t(index)].Lock())
        while (lock->MoveDown()) {
        }
}

void CPicklockMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    // The state is held to 0 .. 3 and the index to 0 .. 2. The index is clamped again wherever it
    // is used, since it subscripts the arrays directly.
    KeepSavedStateInRange(*this, "CPicklockMinigame::PostLoad",
                          {{"Picklock state", &m_PicklockState, kIdle, kStuck},
                           {"Picklock index", &m_PicklockIndex, 0, kLocks - 1}});
}

void CPicklockMinigame::InitGame()
{
    // Must not run again on a later start: it would hide a picklock that is already inserted and
    // bring back covers that have faded.
    if (!GetFirstTimeInitialized())
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (int i = 0; i < kLocks; ++i) {
        if (std::shared_ptr<CMinigameObject> lock = m_Locks[size_t(i)].Lock())
            lock->ConnectTrigger("OnClick", self, PicklockMinigame::kClicked);
        if (std::shared_ptr<CMinigameObject> picklock = m_Picklocks[size_t(i)].Lock()) {
            picklock->ConnectTrigger("OnClick", self, PicklockMinigame::kClicked);
            picklock->SetVisible(false);
        }
        if (std::shared_ptr<CPanel> cover = m_LockMasks[size_t(i)].Lock())
            cover->SetVisible(true);
    }
    MoveCurrentLockToEnd();
}

void CPicklockMinigame::TakePicklockInHand()
{
    // The map wires a button of its own here (the tray), past the board's hit test: a finished chest gives
    // no picklock into the hand, whose filter would shut every widget but the locks.
    if (RefusesInputAsFinished())
        return;
    const int index = std::clamp(int(m_PicklockIndex), 0, kLocks - 1);
    std::shared_ptr<CMinigameObject> picklock = m_Picklocks[size_t(index)].Lock();
    // Leaves before anything has changed, so an empty slot does not put the game in the in-hand
    // state or block other widgets.
    if (!picklock)
        return;
    // A wrong insertion hides this cursor layer, so it is shown again before the next picklock is
    // put on it.
    if (std::shared_ptr<CCursor> cursor = PicklockMinigame::EngineCursor())
        cursor->SetEntryVisible(CMinigameObject::kGrabCursorLayer, true);
    // The offset is half the picklock's width to the left: a width of 80 gives -40.
    SetGrabCursor(picklock->GetTextureName(), vec2{-0.5f * picklock->GetWidth(), 0.0f});
    m_PicklockState = kInHand;
    picklock->FadeOut(0.0f);
    // While the picklock is held every widget but the three locks is blocked.
    if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter()) {
        // The old entry is cleared first so that taking a picklock twice does not pile up rules.
        // Denying the base widget class blocks everything, and the locks are then allowed one by
        // one.
        filter->ClearEntry(FILTER_MINIGAME);
        filter->AddDeniedClass("CWidget", FILTER_MINIGAME);
        for (reference_ptr<CMinigameObject>& entry : m_Locks)
            if (std::shared_ptr<CMinigameObject> lock = entry.Lock())
                filter->AddAllowedWidget(lock, FILTER_MINIGAME);
    }
}

// Called by name from the content through PL1Inserted to PL3Inserted. It works on the n it is
// given, not on "Picklock index", and unlike the click handler it fires no insertion event.
void CPicklockMinigame::InsertPicklock(int n)
{
    m_PicklockState = kInserted;
    std::shared_ptr<CMinigameObject> picklock = m_Picklocks[size_t(n)].Lock();
    std::shared_ptr<CMinigameObject> lock = m_Locks[size_t(n)].Lock();
    if (picklock) {
        picklock->SetVisible(true);
        picklock->FadeIn(PicklockMinigame::kInsertFade);
    }
    if (lock)
        lock->SetVisible(true);
    SetGrabCursor(std::string());
    if (picklock)
        picklock->SetMoveWithDrag(false);
    if (std::shared_ptr<CPanel> cover = m_LockMasks[size_t(n)].Lock())
        cover->FadeOut(PicklockMinigame::kInsertFade);
    if (lock)
        lock->SetOverCursor(PicklockMinigame::kCursorUse);
    // Without this, the rule set by TakePicklockInHand would go on blocking every widget but the
    // locks.
    PicklockMinigame::ClearPicklockFilter();
    PlaySound(m_InsertGoodSound);
}

// What a click does depends on the state: in hand it tries an insertion, inserted it tries to open
// the current lock, and idle or stuck it does nothing.
void CPicklockMinigame::LockOrPicklockClicked(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> object = CastByClassDescriptor<CMinigameObject>(info.sender);
    if (!IsActive() || RefusesInputAsFinished() || !object)
        return;
    // A picklock stands for its lock.
    int k = -1;
    // The sender is matched by GUID, locks first and then picklocks; the k < 0 condition ends both
    // loops at the first match. A click on the second picklock gives k = 1, just like one on the
    // second lock.
    for (int i = 0; i < kLocks && k < 0; ++i)
        if (!m_Locks[size_t(i)].IsNull() && m_Locks[size_t(i)].GetKey() == *object->GetGuid())
            k = i;
    for (int i = 0; i < kLocks && k < 0; ++i)
        if (!m_Picklocks[size_t(i)].IsNull() && m_Picklocks[size_t(i)].GetKey() == *object->GetGuid())
            k = i;
    // Leaves k at a lock that exists, which the insertion branch relies on when it uses the lock
    // without testing it.
    if (k < 0 || !m_Locks[size_t(k)].Lock())
        return;
    const int p = std::clamp(int(m_PicklockIndex), 0, kLocks - 1);
    if (m_PicklockState == kInHand) {
        if (k == p) {
            // The state changes before the event below is fired, so the content's actions already
            // find the picklock inserted.
            m_PicklockState = kInserted;
            if (std::shared_ptr<CMinigameObject> picklock = m_Picklocks[size_t(p)].Lock()) {
                picklock->SetVisible(true);
                picklock->FadeIn(PicklockMinigame::kInsertFade);
                SetGrabCursor(std::string());
                picklock->SetMoveWithDrag(false);
            }
            if (std::shared_ptr<CPanel> cover = m_LockMasks[size_t(p)].Lock())
                cover->FadeOut(PicklockMinigame::kInsertFade);
            m_Locks[size_t(k)].Lock()->SetOverCursor(PicklockMinigame::kCursorUse);
            PicklockMinigame::ClearPicklockFilter();
            PlaySound(m_InsertGoodSound);
        }
        // Fired for right and wrong locks alike, with the picklock first and the lock second in
        // the name.
        const bool answered = FireEvent(PicklockMinigame::InsertEventName(p, k));
        if (k != p && answered) {
            // Only an answered event makes the picklock stick; with no answer it stays in the
            // hand. The widget filter is left in place here and goes when the picklock is let go
            // or inserted.
            m_PicklockState = kStuck;
            if (std::shared_ptr<CCursor> cursor = PicklockMinigame::EngineCursor())
                cursor->SetEntryVisible(CMinigameObject::kGrabCursorLayer, false);
            PlaySound(m_InsertWrongSound);
        }
    } else if (m_PicklockState == kInserted && k == p) {
        // The state does not change, so each further click fires the event again. Moving on to the
        // next lock is left to LockWasOpened.
        if (FireEvent(PicklockMinigame::TryOpenEventName(k)))
            PlaySound(m_PushUpSound);
    }
}

void CPicklockMinigame::LockWasOpened()
{
    const int index = std::clamp(int(m_PicklockIndex), 0, kLocks - 1);
    // The cursor is set on the lock just opened, so this has to come before the index moves on.
    if (std::shared_ptr<CMinigameObject> lock = m_Locks[size_t(index)].Lock())
        lock->SetOverCursor(PicklockMinigame::kCursorCloseUp);
    // Opening lock 0 moves the index to 1; opening the last lock keeps it at 2, so it remains a
    // valid subscript.
    m_PicklockIndex = std::min(index + 1, kLocks - 1);
    m_PicklockState = kIdle;
    // Run after the index has changed, so it is the next lock that is moved, not the opened one.
    MoveCurrentLockToEnd();
    PlaySound(m_LockOpenedSound);
}

// The index is not touched, so the same picklock can be taken into the hand again.
void CPicklockMinigame::LetGoOfPicklock()
{
    m_PicklockState = kIdle;
    SetGrabCursor(std::string());
    PicklockMinigame::ClearPicklockFilter();
}

void CPicklockMinigame::ReleaseGrabbedObject()
{
    // A picklock stuck in a wrong lock comes back as a held one does, so the game never locks up.
    if (IsActive() && (m_PicklockState == kInHand || m_PicklockState == kStuck))
        LetGoOfPicklock();
}

// Unlike ReleaseGrabbedObject this does not ask whether the game is active. An inserted picklock
// stays inserted in both.
void CPicklockMinigame::Reset()
{
    if (m_PicklockState == kInHand || m_PicklockState == kStuck)
        LetGoOfPicklock();
}

TOVIK_IMPLEMENT_CLASS(CPicklockMinigame, 0)
{
    BindFieldArray(bind, &CPicklockMinigame::m_Picklocks, "", "Picklock ");
    BindFieldArray(bind, &CPicklockMinigame::m_Locks, "", "Lock ");
    BindFieldArray(bind, &CPicklockMinigame::m_LockMasks, "", "Lock Mask ");
    bind.Field("Insert PL into good lock sound", &CPicklockMinigame::m_InsertGoodSound);
    bind.Field("Insert PL into wrong lock sound", &CPicklockMinigame::m_InsertWrongSound);
    bind.Field("Push up picklock sound", &CPicklockMinigame::m_PushUpSound);
    bind.Field("Lock opened sound", &CPicklockMinigame::m_LockOpenedSound);
    bind.Field("Picklock hang", &CPicklockMinigame::m_PicklockHang);
    bind.Field("Picklock state", &CPicklockMinigame::m_PicklockState, FIELD_EDITOR_1);
    bind.Field("Picklock index", &CPicklockMinigame::m_PicklockIndex, FIELD_EDITOR_1);
    bind.Group("Events");
    // The inner loop starts at a, so lists exist only for a picklock's own lock and later ones:
    // 1_1, 1_2, 1_3, 2_2, 2_3 and 3_3. Locks are opened in order, so earlier ones are already
    // done.
    for (int a = 0; a < kLocks; ++a)
        for (int b = a; b < kLocks; ++b)
            ActionList(bind, PicklockMinigame::InsertEventName(a, b));
    for (int n = 0; n < kLocks; ++n)
        ActionList(bind, PicklockMinigame::TryOpenEventName(n));
    bind.Group(std::string());
    bind.Function(MakeFunctionDef(PicklockMinigame::kClicked, &CPicklockMinigame::LockOrPicklockClicked));
    // The functions from here on are called by name from the content, so renaming one here breaks
    // the maps that use it.
    bind.Function(MakeFunctionDef("LockWasOpened", &CPicklockMinigame::LockWasOpened));
    bind.Function(MakeFunctionDef("TakePicklockInHand", &CPicklockMinigame::TakePicklockInHand));
    bind.Function(MakeFunctionDef("PL1Inserted", &CPicklockMinigame::PL1Inserted));
    bind.Function(MakeFunctionDef("PL2Inserted", &CPicklockMinigame::PL2Inserted));
    bind.Function(MakeFunctionDef("PL3Inserted", &CPicklockMinigame::PL3Inserted));
}

} // namespace Tovik
