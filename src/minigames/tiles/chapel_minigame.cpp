// The chapel minigame: the heads and their missing-head objects, the wiring of their events (only the
// game's own connections are replaced), the scramble, the pick and place of click mode, the drags of touch
// mode, the particle effects, the scene's "HeadInserted", the win test, the release, the skip, the old
// property name and the binding block.
#include "minigames/tiles/chapel_minigame.h"

#include "core/porting_manager.h"
#include "core/string_utils.h"
#include "core/zull.h"
#include "effects/particle_effect.h"
#include "game/board_kit/board_random.h"
#include "game/board_kit/unsolved_start.h"
#include "game/items/inventory.h"
#include "game/scene/logic_object.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "logic/actions/custom_actions.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/forwarders.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/type_info.h"

#include <cmath>

namespace Tovik {

namespace Chapel {

// The handler names below serve twice: the binding block registers the functions under them and
// InitGame connects the widgets' events by them, so both sides must go on using the same constant.
const char kHeadInserted[] = "HeadInserted";
const char kHeadPressed[] = "HeadPressed";
const char kGameObjectPressed[] = "HeadGameObjectPressed";
const char kExpectedGestures[] = "OnMGGetExpectedGestures";
const char kDragStart[] = "HeadDragStart";
const char kDragUpdate[] = "HeadDragUpdate";
const char kDragEnd[] = "HeadDragEnd";
const char kDragCancel[] = "HeadDragCancel";
const char kOnHeadPick[] = "OnHeadPick";
const char kOnHeadInsert[] = "OnHeadInsert";
const char kMissingEffectField[] = "Missing Head Inserted Particle Effect";
// The name older maps stored that field under.
const char kOldMissingEffectName[] = "head inserted Particle Effect";

// The touch events of a head and the functions they lead to.
struct SDragWire {
    const char* event;
    const char* function;
};
// InitGame walks this table to connect the touch events or to take them off. A new row also needs
// a function bound under its name in the binding block.
const SDragWire kDragWires[] = {{"OnDragStart", kDragStart},
                                {"OnDragUpdate", kDragUpdate},
                                {"OnDragEnd", kDragEnd},
                                {"OnDragCancel", kDragCancel},
                                {"OnGetExpectedGestures", kExpectedGestures}};

} // namespace Chapel

// ---- CHeadElement -------------------------------------------------------------------------------------

CHeadElement::CHeadElement(const std::shared_ptr<CMinigameObject>& widget, bool firstInitialisation)
    : CBaseMinigameElement(widget)
{
    // Later initialisations keep the stored place: by then the heads may have been mixed, and
    // storing again would turn a mixed place into the head's home.
    if (firstInitialisation && widget)
        widget->SetSavedPosition(widget->GetWorldPosition());
}

bool CHeadElement::IsMoving() const
{
    // The walker is held weakly, so one that is gone counts the same as a finished one.
    std::shared_ptr<CPathWalker> walker = m_moveWalker.lock();
    return walker && !walker->IsFinished();
}

void CHeadElement::FinishMove()
{
    if (std::shared_ptr<CPathWalker> walker = m_moveWalker.lock())
        walker->Finish();
}

vec2 CHeadElement::GetPosition() const
{
    // A walking head answers with its destination, so an exchange or a home test made during the
    // walk works with the final places. Code that needs the head at rest must ask IsMoving as
    // well.
    if (std::shared_ptr<CPathWalker> walker = m_moveWalker.lock(); walker && !walker->IsFinished())
        return walker->GetEndPosition();
    return CBaseMinigameElement::GetPosition();
}

void CHeadElement::SetPosition(const vec2& position)
{
    CBaseMinigameElement::SetPosition(position);
}

vec2 CHeadElement::GetSavedPosition() const
{
    std::shared_ptr<CMinigameObject> widget = GetWidget();
    return widget ? widget->GetSavedPosition() : vec2{};
}

bool CHeadElement::IsEmpty() const
{
    std::shared_ptr<CMinigameObject> widget = GetWidget();
    return !widget || widget->IsTextureEmpty();
}

bool CHeadElement::IsInPlace() const
{
    // A head whose widget is gone counts as home, so it cannot hold up the win. An empty one
    // counts as away, so a head in the cursor or a missing head does hold it up.
    if (!GetWidget())
        return true;
    if (IsEmpty())
        return false;
    const vec2 at = GetPosition(), home = GetSavedPosition();
    // The comparison is strict: with a home at (100, 100), a head at (103, 103) is about 4.24 away
    // and in place, while one at (103, 104) is exactly 5 away and is not.
    return std::hypot(at.x - home.x, at.y - home.y) < CChapelMinigame::kInPlaceDistance;
}

void CHeadElement::ClearTexture()
{
    if (std::shared_ptr<CMinigameObject> widget = GetWidget())
        widget->ClearTexture();
}

void CHeadElement::RestoreTexture()
{
    if (std::shared_ptr<CMinigameObject> widget = GetWidget())
        widget->RestoreTexture();
}

void CHeadElement::SetGameObject(const std::shared_ptr<CGameObject>& object)
{
    // An object already used up is not linked, so a head set up again after its object went
    // inactive keeps its picture.
    if (!object || !object->IsActive())
        return;
    m_gameObject = object;
    ClearTexture();
}

bool CHeadElement::HasActiveGameObject() const
{
    std::shared_ptr<CGameObject> object = m_gameObject.lock();
    return object && object->IsActive();
}

bool CHeadElement::CheckInserted()
{
    std::shared_ptr<CGameObject> object = m_gameObject.lock();
    if (!object || object->IsActive())
        return false;
    // Dropping the link makes the change happen once: a second call finds no object and returns
    // false, so HeadInserted does not play the effect again for this head.
    m_gameObject.reset();
    RestoreTexture();
    object->SetNoInput(true);
    return true;
}

// ---- CChapelMinigame: set-up ---------------------------------------------------------------------------

CChapelMinigame::CChapelMinigame() = default;
CChapelMinigame::~CChapelMinigame() = default;

std::shared_ptr<CClassField> CChapelMinigame::FindLegacyProperty(const std::string& name,
                                                                 const std::string& group, bool& wholeValue)
{
    // The old name differs only in letter case from "Head Inserted Particle Effect", which is
    // bound to another field. The comparison has to stay case-sensitive, or that field's value
    // would land in the wrong effect.
    if (group.empty() && name == Chapel::kOldMissingEffectName)
        if (std::shared_ptr<CClassField> field =
                GetStaticClass()->FindFieldByName(Chapel::kMissingEffectField, ""))
            return field;
    return CBaseMinigame::FindLegacyProperty(name, group, wholeValue);
}

void CChapelMinigame::DetachAll()
{
    // The held head is a second owner of its element beside the list, so both are let go here.
    m_heads.clear();
    m_held.reset();
    CBaseMinigame::DetachAll();
}

void CChapelMinigame::InitGame()
{
    using namespace Chapel;
    std::shared_ptr<IInput> input = MinigameInput();
    // Read before the widgets are wired, because the loop below chooses between connecting and
    // disconnecting the drag events by it.
    m_touchMode = input && input->IsTouchAvailable();
    // A head or the game turned beyond what a float angle keeps would take its flights off their places.
    KeepBoardRotationsInReach(*this, "CChapelMinigame::InitGame");
    m_heads.clear();
    m_held.reset();
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (const std::shared_ptr<CMinigameObject>& widget :
         SubtreeObjectsOfClass<CMinigameObject>(GetSelfObject())) {
        // On the first start the constructor stores the widget's present position as home. The
        // whole loop therefore has to run before Shuffle moves anything.
        auto head = std::make_shared<CHeadElement>(widget, GetFirstTimeInitialized());
        const std::vector<std::shared_ptr<CGameObject>> objects = SubtreeObjectsOfClass<CGameObject>(widget);
        if (!objects.empty()) {
            // Just the first game object found under the widget is linked. Its press is wired even
            // when SetGameObject ignores it as inactive.
            head->SetGameObject(objects.front());
            RewireOwnEvent(*objects.front(), "OnMouseLeftButtonDown", self, {kGameObjectPressed},
                           kGameObjectPressed);
        }
        m_heads.push_back(head);
        // Only the game's own connections are replaced: the designer's actions on these events stay.
        RewireOwnEvent(*widget, "OnMouseLeftButtonDown", self, {kHeadPressed}, kHeadPressed);
        // Without touch the drag connections are removed rather than merely not made, so those
        // left by an earlier set-up in touch mode do not stay live.
        for (const SDragWire& wire : kDragWires) {
            if (m_touchMode)
                RewireOwnEvent(*widget, wire.event, self, {wire.function}, wire.function);
            else
                DisconnectOwnEvent(*widget, wire.event, self, {wire.function});
        }
        if (m_touchMode) {
            // HeadDragUpdate places the widget itself and adds the drag offset itself, so the
            // widget's own drag movement and offset are switched off.
            widget->SetMoveWithDrag(false);
            widget->SetDragWithOffset(false);
        }
    }
    // Later starts skip the mix and keep the heads where they stand. After a first start the heads
    // stay disabled until OnGameStarted enables them.
    if (GetFirstTimeInitialized()) {
        Shuffle();
        EnableHeads(false);
    }
}

bool CChapelMinigame::IsShuffleCandidate(const HeadPtr& head) const
{
    // With the flag set, missing and hidden heads take part too. Without it they keep their
    // places, and the exchanges run among the visible heads that show a picture.
    if (m_CanShuffleKeyElement)
        return true;
    std::shared_ptr<CMinigameObject> widget = head->GetWidget();
    return !head->IsEmpty() && !head->HasActiveGameObject() && widget && widget->IsVisible();
}

void CChapelMinigame::Shuffle()
{
    // The draws repeat until they land on a head that may move, so fewer than two such heads (every head
    // missing or hidden, say) would draw for ever: then nothing is exchanged.
    size_t candidates = 0;
    for (const HeadPtr& head : m_heads)
        if (IsShuffleCandidate(head))
            ++candidates;
    if (m_heads.size() < 2 || candidates < 2)
        return;
    const int count = int(m_heads.size());
    const auto exchange = [](const HeadPtr& first, const HeadPtr& second) {
        const vec2 at = first->GetPosition();
        first->SetPosition(second->GetPosition());
        second->SetPosition(at);
    };
    const auto scramble = [&] {
        for (int round = 0; round < kShuffleRounds; ++round) {
            int a = BoardRandomRemainder(count);
            // The draw repeats until it hits a head that may move. The candidate count above
            // guarantees an end, also for the second draw, which must differ from the first.
            while (!IsShuffleCandidate(m_heads[size_t(a)]))
                a = BoardRandomRemainder(count);
            int b = BoardRandomRemainder(count);
            while (b == a || !IsShuffleCandidate(m_heads[size_t(b)]))
                b = BoardRandomRemainder(count);
            exchange(m_heads[size_t(a)], m_heads[size_t(b)]);
            // With the flag set the mix stops as soon as no head is home: two heads far apart are
            // done after the first exchange. Without the flag, heads that may not move can stay
            // home, so the full count of rounds is run.
            if (m_CanShuffleKeyElement && !AnyHeadInPlace())
                break;
        }
    };
    // An even number of exchanges can bring every head home (100 exchanges of two heads always do): the
    // forced move is one more exchange of two heads that may move.
    const auto nudge = [&] {
        for (size_t a = 0; a < m_heads.size(); ++a)
            for (size_t b = a + 1; b < m_heads.size(); ++b)
                if (IsShuffleCandidate(m_heads[a]) && IsShuffleCandidate(m_heads[b])) {
                    exchange(m_heads[a], m_heads[b]);
                    // The first exchange that breaks the solved state is kept. One that does not
                    // is undone before the next pair is tried: two homes 3 apart, for instance,
                    // leave both heads within the tolerance even when swapped.
                    if (!CheckWin())
                        return;
                    exchange(m_heads[a], m_heads[b]);
                }
    };
    scramble();
    // A mix that leaves every head home is warned of by the board's check.
    KeepRandomStartUnsolved(
        scramble, [this] { return CheckWin(); }, nudge);
}

void CChapelMinigame::CheckStartingBoard()
{
    // CheckWin is true for a game without heads, so that case is left out before the warning.
    if (m_heads.empty() || !CheckWin())
        return;
    WarnStartsSolved(*this, "CChapelMinigame::CheckStartingBoard", "Can Shuffle Key Element",
                     StringPrintf("%d: no exchange of the heads that may move takes them out of their places",
                                  int(m_CanShuffleKeyElement)));
}

bool CChapelMinigame::AnyHeadInPlace() const
{
    for (const HeadPtr& head : m_heads) {
        // A missing head counts by where it stands, its picture shown for the test only.
        const bool missing = head->HasActiveGameObject();
        if (missing)
            head->RestoreTexture();
        // The result is kept in a variable so that the picture can be cleared again before the
        // early return. The picture is needed at all because IsInPlace turns down an empty head
        // before it looks at the distance.
        const bool inPlace = head->IsInPlace();
        if (missing)
            head->ClearTexture();
        if (inPlace)
            return true;
    }
    return false;
}

void CChapelMinigame::EnableHeads(bool enable)
{
    for (const HeadPtr& head : m_heads) {
        // Enabling also shows heads the map had hidden. Disabling leaves the visibility as it is,
        // so the heads remain on screen after the win.
        if (std::shared_ptr<CMinigameObject> widget = head->GetWidget(); widget && enable)
            widget->MakeVisible();
        if (enable)
            head->Enable();
        else
            head->Disable();
    }
}

void CChapelMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    EnableHeads(true);
}

CChapelMinigame::HeadPtr CChapelMinigame::FindHead(const std::shared_ptr<CMinigameObject>& widget) const
{
    // Without this test a null widget would match the first head whose own widget is gone.
    if (!widget)
        return nullptr;
    for (const HeadPtr& head : m_heads)
        if (head->GetWidget() == widget)
            return head;
    return nullptr;
}

void CChapelMinigame::MoveHeadTo(const HeadPtr& head, const vec2& point, float duration)
{
    std::shared_ptr<CMinigameObject> widget = head ? head->GetWidget() : nullptr;
    if (!widget)
        return;
    if (duration > 0.0f) {
        // From here on the head's GetPosition answers with the point, although the widget is still
        // on its way.
        head->SetMoveWalker(AddPathWalker(widget, point, duration));
    } else {
        widget->SetWorldPosition(point);
        // The old walker is forgotten, so the head no longer counts as moving and GetPosition
        // reads the widget again.
        head->SetMoveWalker(nullptr);
    }
}

// ---- play ---------------------------------------------------------------------------------------------

bool CChapelMinigame::CheckWin() const
{
    // IsInPlace judges a walking head by its destination, so IsMoving is tested as well: the win
    // waits until the last walk has ended. An empty list counts as won.
    for (const HeadPtr& head : m_heads)
        if (head->IsMoving() || !head->IsInPlace())
            return false;
    return true;
}

void CChapelMinigame::FinishIfSolved()
{
    if (!IsActive() || !CheckWin())
        return;
    EnableHeads(false);
    FinishGame();
}

void CChapelMinigame::Update(float dt)
{
    // The win test comes after the base update, so whatever that update moved is judged in the
    // same call.
    CBaseMinigame::Update(dt);
    FinishIfSolved();
}

void CChapelMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    FinishIfSolved();
}

bool CChapelMinigame::HasItemInHand() const
{
    std::shared_ptr<CInventory> inventory = GetInventory();
    return inventory && inventory->GetSelectedItem();
}

void CChapelMinigame::PlayEffect(reference_ptr<CParticleEffect2D>& field, const HeadPtr& head)
{
    std::shared_ptr<CParticleEffect2D> effect = field.Lock();
    std::shared_ptr<CMinigameObject> widget = head ? head->GetWidget() : nullptr;
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!effect || !widget || !map)
        return;
    // A copy plays and removes itself; the effect the field names stays as the designer left it.
    auto copy = CastByClassDescriptor<CParticleEffect2D>(map->Clone(effect, effect->GetParentObject()));
    if (!copy)
        return;
    copy->SetAutoDelete(true);
    // The position is taken once, at the call. The effect stays there when the head moves on, so
    // callers play it before or after a move depending on the place they want.
    copy->SetWorldPosition(widget->GetWorldPosition());
    copy->Play();
}

void CChapelMinigame::HeadPressed(const SEventCallInfo& info)
{
    // A press with an inventory item selected is left alone, so using an item on a head does not
    // pick the head up.
    if (!IsActive() || HasItemInHand())
        return;
    if (HeadPtr head = FindHead(CastByClassDescriptor<CMinigameObject>(info.sender)))
        HeadClicked(head);
}

void CChapelMinigame::HeadGameObjectPressed(const SEventCallInfo& info)
{
    if (!IsActive())
        return;
    std::shared_ptr<CGameObject> object = CastByClassDescriptor<CGameObject>(info.sender);
    if (!object)
        return;
    // The press arrives from the object, not from the head, so the head is looked up through the
    // object's direct parent. From there it counts as a click on the head itself.
    if (HeadPtr head = FindHead(CastByClassDescriptor<CMinigameObject>(object->GetParentObject())))
        HeadClicked(head);
}

void CChapelMinigame::HeadClicked(const HeadPtr& head)
{
    // While this is set, the drag start, update and end do nothing, so a head carried by clicks is
    // not moved by drag events as well.
    m_clickHold = true;
    if (head->IsMoving())
        return;
    if (m_held)
        PlacePickedHead(head);
    else
        PickHead(head);
}

void CChapelMinigame::PickHead(const HeadPtr& head)
{
    std::shared_ptr<CMinigameObject> widget = head->GetWidget();
    // An empty head has nothing to take, so a click on a missing head without one in the cursor
    // picks nothing.
    if (!widget || head->IsEmpty())
        return;
    // The cursor's picture is read from the widget before ClearTexture empties it. Emptying the
    // head also makes a second click on its own place count as a click on an empty place.
    SetGrabCursor(widget->GetTextureNameOrCopy());
    m_held = head;
    head->ClearTexture();
    FireEvent(Chapel::kOnHeadPick);
    RestrictInputToMinigame(true);
    if (m_pickEffect)
        PlayEffect(m_HeadPickedParticleEffect, head);
}

void CChapelMinigame::AfterInsert(const HeadPtr& placed)
{
    if (std::shared_ptr<CCustomAction> action = m_InsertHeadAction.Lock())
        action->Trigger(false);
    // The place is judged by the end of the walk, so a head still flying home is locked at once
    // and cannot be taken again.
    if (m_IdiotMode && placed && placed->IsInPlace())
        if (std::shared_ptr<CMinigameObject> widget = placed->GetWidget())
            widget->SetNoInput(true);
}

void CChapelMinigame::PlacePickedHead(const HeadPtr& target)
{
    // A copy of its own, because m_held is reset or replaced below while AfterInsert still needs
    // the head that was put down.
    HeadPtr held = m_held;
    // Played before the target is moved, so the effect shows at the clicked place and not at the
    // one the held head came from.
    PlayEffect(m_HeadInsertedParticleEffect, target);
    const vec2 former = target->GetPosition();
    // The two heads trade places, so each place keeps exactly one. With the held head from (100,
    // 0) and the target at (300, 0), the target goes to (100, 0) and the held one to (300, 0).
    // When both are the same head, nothing moves.
    MoveHeadTo(target, held->GetPosition(), 0.0f);
    if (target->IsEmpty()) {
        // An empty place (or the held head itself): the held head goes there, out of the cursor.
        MoveHeadTo(held, former, 0.0f);
        held->RestoreTexture();
        if (std::shared_ptr<CMinigameObject> widget = held->GetWidget())
            widget->HandleMouseEnter(nullptr, nullptr);
        m_held.reset();
        SetGrabCursor(std::string());
        FireEvent(Chapel::kOnHeadInsert);
        RestrictInputToMinigame(false);
        m_clickHold = false;
    } else {
        // A real head: the held one flies from the pointer to its place, and the clicked one is taken.
        std::shared_ptr<IInput> input = MinigameInput();
        // The picked head's widget stayed at its old place while the cursor showed the picture, so
        // it is first put at the pointer for the flight to start there.
        if (input)
            held->SetPosition(input->GetPointerPosition());
        MoveHeadTo(held, former, kFlyBackTime);
        held->RestoreTexture();
        m_held.reset();
        // The insert effect has already played for this click, so the pick effect is held back
        // while the clicked head is taken.
        m_pickEffect = false;
        PickHead(target);
        m_pickEffect = true;
    }
    AfterInsert(held);
}

// ---- touch mode -----------------------------------------------------------------------------------------

void CChapelMinigame::OnMGGetExpectedGestures(const SEventCallInfo& info)
{
    if (!m_touchMode || m_clickHold)
        return;
    std::shared_ptr<CMinigameObject> widget = CastByClassDescriptor<CMinigameObject>(info.sender);
    if (!widget)
        return;
    bool moving = false;
    for (const HeadPtr& head : m_heads)
        moving = moving || head->IsMoving();
    // One walking head bars the drag, whichever widget asks. A carried head is thus not pulled
    // along by a walk at the same time.
    widget->SetAllowDrag(!moving);
}

void CChapelMinigame::HeadDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    if (!IsActive() || HasItemInHand() || m_clickHold)
        return;
    std::shared_ptr<CMinigameObject> widget = CastByClassDescriptor<CMinigameObject>(info.sender);
    HeadPtr head = FindHead(widget);
    if (!head)
        return;
    // Unlike PickHead, this leaves the picture on the widget, since the widget itself follows the
    // finger. The start is kept for the way back and, after a drop on another head, as that head's
    // new place.
    m_held = head;
    m_start = head->GetPosition();
    // Drawn above the other heads while it is carried.
    while (widget->MoveDown()) {
    }
    FireEvent(Chapel::kOnHeadPick);
    if (drag) {
        IZull* core = TovikMinigamesObjectsLibrary::GetCore();
        std::shared_ptr<CPortingManager> porting = core ? core->GetPortingManager() : nullptr;
        // The offset is stored in the drag record, where HeadDragUpdate adds it: a finger at (200,
        // 300) with an offset of (0, -40) puts the head at (200, 260).
        drag->offset = porting ? porting->GetDragOffset() : vec2{0.0f, 0.0f};
    }
}

void CChapelMinigame::HeadDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    if (!m_held || m_clickHold || !drag)
        return;
    if (std::shared_ptr<CMinigameObject> widget = CastByClassDescriptor<CMinigameObject>(info.sender))
        widget->SetWorldPosition(vec2{drag->position.x + drag->offset.x, drag->position.y + drag->offset.y});
}

void CChapelMinigame::HeadDragEnd(const SEventCallInfo&, SDragGestureEventInfo*)
{
    if (!m_held || m_clickHold)
        return;
    HeadPtr held = m_held;
    std::shared_ptr<CMinigameObject> widget = held->GetWidget();
    std::shared_ptr<CMinigameObject> dropped =
        widget ? CastByClassDescriptor<CMinigameObject>(widget->GetDropTarget()) : nullptr;
    // A drop on the head itself, on nothing or on an object that is not a head gives no target,
    // and the head flies back to its start.
    HeadPtr target = dropped != widget ? FindHead(dropped) : nullptr;
    if (target) {
        // The target's position has to be read before the target is sent off. Once it walks,
        // GetPosition answers with m_start, and both heads would end on the same place.
        MoveHeadTo(held, target->GetPosition(), 0.0f);
        while (dropped->MoveDown()) {
        }
        // The dropped head is at its place at once, while the other needs 0.4 seconds to come
        // back. The win test holds until then because that head still counts as moving.
        MoveHeadTo(target, m_start, kSwapTime);
        FireEvent(Chapel::kOnHeadInsert);
        AfterInsert(held);
    } else {
        MoveHeadTo(held, m_start, kFlyBackTime);
    }
    m_held.reset();
}

void CChapelMinigame::HeadDragCancel(const SEventCallInfo&, SDragGestureEventInfo*)
{
    if (!m_held)
        return;
    MoveHeadTo(m_held, m_start, kFlyBackTime);
    m_held.reset();
}

// ---- missing heads, release and skip ----------------------------------------------------------------------

void CChapelMinigame::HeadInserted()
{
    // The held head is passed over and keeps its link, so a later call can still give it its
    // picture.
    for (const HeadPtr& head : m_heads)
        if (head != m_held && head->CheckInserted())
            PlayEffect(m_MissingHeadInsertedParticleEffect, head);
}

void CChapelMinigame::ReleaseGrabbedObject()
{
    CBaseMinigame::ReleaseGrabbedObject();
    if (!m_held)
        return;
    std::shared_ptr<CMinigameObject> widget = m_held->GetWidget();
    // A dragged head has left its place and flies back. A head in the cursor never moved its
    // widget, so showing the picture again is enough.
    if (widget && widget->GetAllowDrag() && !m_clickHold) {
        MoveHeadTo(m_held, m_start, kFlyBackTime);
    } else {
        PlayEffect(m_HeadInsertedParticleEffect, m_held);
        m_held->RestoreTexture();
        SetGrabCursor(std::string());
    }
    m_held.reset();
    // Putting a head back fires the insert event too, so the designer's actions see an end to the
    // pick as they do after a placing.
    FireEvent(Chapel::kOnHeadInsert);
    RestrictInputToMinigame(false);
    m_clickHold = false;
}

void CChapelMinigame::SolveOnSkip()
{
    // A head in the cursor goes back first, so that it shows again and can come home.
    ReleaseGrabbedObject();
    for (const HeadPtr& head : m_heads) {
        // A running walk is ended before the home test, so the head does not get a second walk
        // while the first still moves it. The new walk then starts from where the first one ends.
        head->FinishMove();
        if (!head->IsInPlace())
            MoveHeadTo(head, head->GetSavedPosition(), kSkipTime);
        if (std::shared_ptr<CMinigameObject> widget = head->GetWidget())
            widget->SetEnabled(false);
    }
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CChapelMinigame, 0)
{
    using namespace Chapel;
    // FindLegacyProperty looks this field up by the same constant, so a rename here carries over
    // to the lookup of the old name.
    bind.Field(kMissingEffectField, &CChapelMinigame::m_MissingHeadInsertedParticleEffect)
        .Description("Select a Particle Effect to be played when a head is placed correctly.");
    bind.Field("Head Inserted Particle Effect", &CChapelMinigame::m_HeadInsertedParticleEffect);
    bind.Field("Head Picked Particle Effect", &CChapelMinigame::m_HeadPickedParticleEffect);
    // Shuffle runs on the first start with the flag off as well. The flag decides whether missing
    // and hidden heads are exchanged too.
    bind.Field("Can Shuffle Key Element", &CChapelMinigame::m_CanShuffleKeyElement)
        .Description("When this flag is set, the inital layout can be randomized.");
    bind.Field("Insert head action", &CChapelMinigame::m_InsertHeadAction)
        .Description("Select a custom action to be fired when a head is inserted.");
    bind.Field("Idiot mode", &CChapelMinigame::m_IdiotMode);
    bind.Function(MakeFunctionDef(kHeadInserted, &CChapelMinigame::HeadInserted));
    bind.Function(MakeFunctionDef(kHeadPressed, &CChapelMinigame::HeadPressed));
    bind.Function(MakeFunctionDef(kGameObjectPressed, &CChapelMinigame::HeadGameObjectPressed));
    bind.Function(MakeFunctionDef(kExpectedGestures, &CChapelMinigame::OnMGGetExpectedGestures));
    bind.Function(MakeFunctionDef(kDragStart, &CChapelMinigame::HeadDragStart));
    bind.Function(MakeFunctionDef(kDragUpdate, &CChapelMinigame::HeadDragUpdate));
    bind.Function(MakeFunctionDef(kDragEnd, &CChapelMinigame::HeadDragEnd));
    bind.Function(MakeFunctionDef(kDragCancel, &CChapelMinigame::HeadDragCancel));
    bind.Group("Events");
    // PickHead and HeadDragStart fire the first event, and placing, dropping or releasing a head
    // fires the second. Both use these constants, so the slots and the calls keep the same names.
    bind.EventSlot(kOnHeadPick).Values(&MakeActionClassList);
    bind.EventSlot(kOnHeadInsert).Values(&MakeActionClassList);
    bind.Group(std::string());
}

} // namespace Tovik
