// The gears on two kinds of pin place: a gear set on and lifted off its pin, the drop of a carried gear on
// a pin (with the swap of the gear there) or into a put-down area, the grabs, drags and right click that
// carry the gears, and the binding block.
#include "minigames/beams/gears2_minigame.h"

#include "effects/particle_effect.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"

#include <cmath>

namespace Tovik {

namespace Gears2Minigame {
namespace {
// The steps of a touch grab after which a failed drop sends the gear home instead of keeping it in hand.
bool IsDragStep(int step)
{
    // GrabEnd asks this twice: these steps rule out a swap and choose ReturnHome after a refused
    // drop. With step 2, for example, a swap is allowed and a refused gear can stay in hand.
    return step == 3 || step == 4 || step == 5;
}
} // namespace
} // namespace Gears2Minigame

// ---- the pin and the put-down area --------------------------------------------------------------------

CGear2Pin::CGear2Pin() = default;
CGear2Pin::~CGear2Pin() = default;

CGear2PutDownArea::CGear2PutDownArea() = default;
CGear2PutDownArea::~CGear2PutDownArea() = default;

void CGear2PutDownArea::PrepareRender()
{
    CHierarchyObject2D::PrepareRender();
    DrawGearAreaOutline(*this, GetWorldPosition(), {GetWidth(), GetHeight()});
}

// ---- CGear2Object -------------------------------------------------------------------------------------

CGear2Object::CGear2Object() = default;
CGear2Object::~CGear2Object() = default;

void CGear2Object::Update(float dt)
{
    CPanel::Update(dt);
    // The layer follows m_held on each update, so the grab and drag handlers of this class only
    // need to flip the flag.
    SetRenderLayer(m_held ? kCarriedGearLayer : kRestingGearLayer);
}

bool CGear2Object::HitTest(float x, float y)
{
    const vec2 at = GetWorldPosition();
    // The test is strict and round: with the centre at (100, 100) and a radius of 40, the point
    // (130, 130) is about 42.4 away and misses, though it lies inside the enclosing square.
    return std::hypot(x - at.x, y - at.y) < m_Radius;
}

void CGear2Object::GetExpectedGestures(std::set<int>& gestures)
{
    if (!IsMovable())
        return;
    if (IsGearTouchInput()) {
        gestures.insert(GESTURE_DRAG);
        gestures.insert(GESTURE_GRAB);
    } else {
        gestures.insert(GESTURE_GRAB);
    }
}

void CGear2Object::AttachToPin(const std::shared_ptr<CGear2Pin>& pin, bool fireEvent)
{
    // The link lives on the gear alone. The old pin gets no event here, and TryAttachGear learns
    // which pin is taken by scanning the gears.
    m_AttachedPin = reference_ptr<CGear2Pin>(pin);
    if (!pin)
        return;
    // The gear is moved before the event fires, so a listener already finds it on the pin.
    SetWorldPosition(pin->GetWorldPosition());
    if (fireEvent)
        pin->FireEvent("OnGearAttached");
}

void CGear2Object::DetachAndMove(const std::shared_ptr<CHierarchyObject2D>& area, const vec2& point)
{
    m_AttachedPin.Reset();
    if (area)
        SetWorldPosition(point);
}

void CGear2Object::TakeOverHome(const vec2& home, const std::shared_ptr<CGear2Pin>& pin)
{
    // The home is a position in the parent's space, so it means the same place for both gears only
    // when their parents share that space.
    m_home = home;
    m_AttachedPin = reference_ptr<CGear2Pin>(pin);
    m_homeHandedOver = true;
}

vec2 CGear2Object::HomeInScene()
{
    std::shared_ptr<CHierarchyObject2D> parent = CastByClassDescriptor<CHierarchyObject2D>(GetParentObject());
    return parent ? parent->LocalToWorld(m_home, false) : m_home;
}

void CGear2Object::ReturnHome()
{
    // m_home is local to the parent, hence SetPosition and not SetWorldPosition. The pin link was
    // kept during the carry, so the event below goes to the pin the gear was lifted from and pairs
    // with its "OnGearDetached".
    SetPosition(m_home);
    if (std::shared_ptr<CGears2Minigame> game = GetGame())
        game->RebuildGearContacts();
    if (std::shared_ptr<CGear2Pin> pin = GetAttachedPin())
        pin->FireEvent("OnGearAttached");
}

void CGear2Object::GrabStart(SGrabGestureEventInfo* info)
{
    // A displaced gear keeps the home that TakeOverHome wrote. Its own position is the pin it has
    // just lost, which would be no place to return to.
    if (!m_homeHandedOver)
        m_home = GetPosition();
    m_homeHandedOver = false;
    m_held = true;
    // GrabEnd drops the gear at info->position alone, with no offset added, unlike DragEnd.
    if (info)
        info->offset = vec2{0.0f, 0.0f};
    if (std::shared_ptr<CGears2Minigame> game = GetGame()) {
        // m_held must be set before this rebuild: the pin link still stands, so the flag is what
        // marks the gear as lifted.
        game->RebuildGearContacts();
        if (info && info->source == GESTURE_SOURCE_TOUCH) {
            ShowSelectedGearFx();
            game->ShowSelection(SelfGear());
            game->SetSelectedGear(SelfGear());
        }
    }
    // The gear keeps its pin while carried, so that a failed drop can bring it back there.
    if (std::shared_ptr<CGear2Pin> pin = GetAttachedPin())
        pin->FireEvent("OnGearDetached");
}

void CGear2Object::GrabUpdate(SGrabGestureEventInfo* info)
{
    if (!m_held || !info)
        return;
    CPanel::GrabUpdate(info);
    // Only the visuals go at this step. The gear stays the game's selected gear until GrabEnd
    // clears it.
    if (info->step == 3) {
        HideSelectedGearFx();
        if (std::shared_ptr<CGears2Minigame> game = GetGame())
            game->HideSelection();
    }
}

void CGear2Object::GrabEnd(SGrabGestureEventInfo* info)
{
    if (!m_held || !info)
        return;
    // The flag drops before the attempts below, because a successful TryAttachGear rebuilds the
    // contacts and must find the gear at rest.
    m_held = false;
    HideSelectedGearFx();
    const std::shared_ptr<CGear2Object> self = SelfGear();
    const vec2 point = info->position;
    std::shared_ptr<CGears2Minigame> game = GetGame();
    if (game) {
        game->SetSelectedGear(nullptr);
        game->HideSelection();
        const bool swap = !Gears2Minigame::IsDragStep(info->step);
        // A pin is tried first, then an area without force. If both refuse, the branches below
        // decide between going home, a forced put-down and staying in hand.
        if (game->TryAttachGear(self, point, swap) || game->PutDownGear(self, point, false))
            return;
    }
    if (Gears2Minigame::IsDragStep(info->step)) {
        ReturnHome();
    } else if (m_grabCancelled) {
        if (game)
            game->PutDownGear(self, point, true);
        m_grabCancelled = false;
    } else {
        // A grab ended by a tap where nothing takes the gear: the player keeps carrying it.
        m_held = true;
        // keepGrab goes with the restored m_held: GrabUpdate and the next GrabEnd return at once
        // for a gear that is not held.
        info->keepGrab = true;
    }
}

void CGear2Object::GrabCancel(SGrabGestureEventInfo* info)
{
    // The flag makes GrabEnd force the gear into an area where it would otherwise keep it in hand.
    // A pin or area at the point is still tried first, and a drag step still sends the gear home.
    m_grabCancelled = true;
    GrabEnd(info);
}

void CGear2Object::DragStart(SDragGestureEventInfo* info)
{
    std::shared_ptr<CGears2Minigame> game = GetGame();
    if (game)
        if (std::shared_ptr<CGear2Object> selected = game->GetSelectedGear();
            selected && selected.get() != this) {
            // The point is read before TryAttachGear, which moves the gear onto the candidate pin
            // even when it then refuses. The put-down therefore still uses the place where the
            // gear stood.
            const vec2 at = selected->GetWorldPosition();
            if (!game->TryAttachGear(selected, at, false))
                game->PutDownGear(selected, at, true);
        }
    m_home = GetPosition();
    m_held = true;
    if (info)
        info->offset = GearDragOffset();
    if (game)
        game->RebuildGearContacts();
    if (std::shared_ptr<CGear2Pin> pin = GetAttachedPin())
        pin->FireEvent("OnGearDetached");
}

void CGear2Object::DragEnd(SDragGestureEventInfo* info)
{
    if (!m_held || !info)
        return;
    m_held = false;
    // The offset given out in DragStart is added back, so the drop counts where the gear is shown.
    // A pointer at (200, 150) with an offset of (0, -40) drops at (200, 110).
    const vec2 point{info->position.x + info->offset.x, info->position.y + info->offset.y};
    const std::shared_ptr<CGear2Object> self = SelfGear();
    // A drag never swaps: a pin with a gear on it refuses the drop, and the gear goes into an area
    // or back home.
    if (std::shared_ptr<CGears2Minigame> game = GetGame())
        if (game->TryAttachGear(self, point, false) || game->PutDownGear(self, point, false))
            return;
    ReturnHome();
}

void CGear2Object::DragCancel(SDragGestureEventInfo* info)
{
    // A cancelled drag ends like a finished one, so the gear may still settle on a pin or in an
    // area at the last point.
    DragEnd(info);
}

void CGear2Object::HandleMouseButtonDown(int32_t key, const vec2* position)
{
    CPanel::HandleMouseButtonDown(key, position);
    if (key != kKeyRight || !m_held)
        return;
    HideSelectedGearFx();
    if (std::shared_ptr<CGears2Minigame> game = GetGame()) {
        // Without a click position the gear's own place is used. Force is on because the click
        // ends the carry, however far the nearest area is.
        game->PutDownGear(SelfGear(), position ? *position : GetWorldPosition(), true);
        game->RebuildGearContacts();
    }
    if (std::shared_ptr<CGear2Pin> pin = GetAttachedPin())
        pin->FireEvent("OnGearAttached");
    m_held = false;
}

// ---- CGears2Minigame ----------------------------------------------------------------------------------

CGears2Minigame::CGears2Minigame() = default;
CGears2Minigame::~CGears2Minigame() = default;

void CGears2Minigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    if (Tovik::IsInEditorMap(*this))
        return;
    CollectPieces(false);
    RebuildGearContacts();
}

void CGears2Minigame::FinishGame()
{
    // The locks come before the framework's finish, so whatever that sets off already finds every
    // gear locked.
    for (const GearPtr& gear : Gears())
        gear->m_GearLocked = true;
    CBaseMinigame::FinishGame();
}

bool CGears2Minigame::TryAttachGear(const std::shared_ptr<CGear2Object>& gear, const vec2& point,
                                    bool swapAllowed)
{
    vec2 p;
    // This failure is silent; "OnAttachFailed" is kept for refusals by the pins and the gears on
    // them.
    if (!gear || !ToScreen(point, p))
        return false;
    std::shared_ptr<CGear2Pin> chosen;
    // Without pins the gear is measured where it is dropped and sits on no pin.
    vec2 at = p;
    if (m_UsePins) {
        // The filter accepts every pin, occupied ones included, since the loop below decides
        // between a swap and a refusal.
        chosen = ChoosePin(*gear, p, [](const std::shared_ptr<CGear2Pin>&) { return true; });
        if (!chosen) {
            gear->FireEvent("OnAttachFailed");
            return false;
        }
        // The gear moves before the checks and is not moved back on refusal; callers place it
        // afterwards. A nested call for a displaced gear also relies on it, as it measures this
        // gear at its new pin while the link still names the old one.
        gear->SetWorldPosition(chosen->GetWorldPosition());
        at = ScreenOf(chosen);
    }
    std::shared_ptr<CGear2Object> displaced;
    for (const GearPtr& other : Gears()) {
        if (other == gear)
            continue;
        // The gear to be swapped out is no obstacle. Without a swap it falls through to the
        // overlap test, where two gears on one centre are refused. By the quarter rule, radii of
        // 40 and 60 may overlap by 10, so centres 90 apart pass and 85 apart do not.
        if (swapAllowed && chosen && other->GetAttachedPin() == chosen && chosen->IsEnabled())
            displaced = other;
        else if (other->GetAttachedPin() &&
                 GearsOverlapTooFar(at, gear->m_Radius, ScreenOf(other), other->m_Radius)) {
            gear->FireEvent("OnAttachFailed");
            return false;
        }
    }
    if (m_UsePins && CoversAnotherPin(chosen, gear->m_Radius, false)) {
        gear->FireEvent("OnAttachFailed");
        return false;
    }
    // Nothing about the displaced gear changes until all checks have passed, so a refusal leaves
    // it on its pin.
    if (displaced) {
        // This must run before AttachToPin overwrites the moving gear's link. If A comes from pin
        // 1 and lands on pin 2, B receives A's home and pin 1, and only then does A take pin 2.
        displaced->TakeOverHome(gear->GetHome(), gear->GetAttachedPin());
        if (IsGearTouchInput()) {
            const vec2 home = displaced->HomeInScene();
            // The nested call allows no swap, so it displaces no further gear and the recursion
            // stops after one level.
            if (!TryAttachGear(displaced, home, false))
                PutDownGear(displaced, home, true);
        } else if (std::shared_ptr<IWidgetsInputManager> manager = MinigameWidgetsInputManager()) {
            manager->HandOverGrab(displaced);
        }
    }
    if (chosen) {
        gear->AttachToPin(chosen, true);
    } else {
        // The null area makes this only drop the pin link; the next line does the move.
        gear->DetachAndMove(nullptr, point);
        gear->SetWorldPosition(point);
    }
    RebuildGearContacts();
    return true;
}

bool CGears2Minigame::PutDownGear(const std::shared_ptr<CGear2Object>& gear, const vec2& point, bool force)
{
    vec2 p;
    // The area test works in screen units, so the converted point p is passed on, not the scene
    // point.
    if (!gear || !ToScreen(point, p))
        return false;
    return LayIntoArea(gear, p, force);
}

// ---- the action ---------------------------------------------------------------------------------------

CGears2MGChangeGearLockedAction::CGears2MGChangeGearLockedAction() = default;
CGears2MGChangeGearLockedAction::~CGears2MGChangeGearLockedAction() = default;

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CGear2Pin, 0)
{
    BindPin(bind);
}

TOVIK_IMPLEMENT_CLASS(CGear2Object, 0)
{
    BindGear(bind);
}

TOVIK_IMPLEMENT_CLASS(CGears2Minigame, 0)
{
    // When this is off, TryAttachGear picks no pin and skips the covering test, and an accepted
    // gear rests unlinked at the drop point.
    bind.Field("Use Pins", &CGears2Minigame::m_UsePins);
    bind.Field("Finish Gears", &CGears2Minigame::m_FinishGears);
    BindSelection(bind, false);
    BindHighlight(bind, false);
}

TOVIK_IMPLEMENT_CLASS(CGears2MGChangeGearLockedAction, 0)
{
    BindAction(bind);
}

TOVIK_IMPLEMENT_CLASS(CGear2PutDownArea, 0) {}

} // namespace Tovik
