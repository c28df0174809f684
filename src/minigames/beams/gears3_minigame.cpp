// The gears on three kinds of pin place: a gear set on and lifted off a pin that remembers it, the drop of
// a gear into a put-down area, on a storage pin or on a board pin (with the gear there sent back or handed
// to the pointer), the grabs, drags and taps that carry the gears, and the binding block.
#include "minigames/beams/gears3_minigame.h"

#include "effects/particle_effect.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"

#include <cmath>

namespace Tovik {

namespace Gears3Minigame {
namespace {
// Whether any corner of the gear's rectangle lies in the area.
bool OverlapsArea(const std::shared_ptr<CGears3Object>& gear, const std::shared_ptr<CGears3PutDownArea>& area)
{
    // Only the four corners count. A gear spanning 0 to 100 on both axes does not overlap an area
    // spanning 40 to 60 inside it. The corners come from the gear's current place, so the caller
    // must move it to the drop point first.
    vec2 corners[4];
    gear->GetWorldCorners(corners);
    for (const vec2& corner : corners)
        if (IsPointInsideWidget(corner, area))
            return true;
    return false;
}
} // namespace
} // namespace Gears3Minigame

// ---- the pin and the put-down area --------------------------------------------------------------------

CGears3Pin::CGears3Pin() = default;
CGears3Pin::~CGears3Pin() = default;

CGears3PutDownArea::CGears3PutDownArea() = default;
CGears3PutDownArea::~CGears3PutDownArea() = default;

// ---- CGears3Object ------------------------------------------------------------------------------------

CGears3Object::CGears3Object() = default;
CGears3Object::~CGears3Object() = default;

void CGears3Object::GetExpectedGestures(std::set<int>& gestures)
{
    if (!IsMovable())
        return;
    // Touch carries a gear by drag or by two taps, the latter handled in HandleMouseClick; other
    // input uses the grab handlers.
    if (IsGearTouchInput()) {
        gestures.insert(GESTURE_DRAG);
        gestures.insert(GESTURE_TAP);
    } else {
        gestures.insert(GESTURE_GRAB);
    }
}

void CGears3Object::DetachFromPin(bool fireEvent)
{
    if (std::shared_ptr<CGears3Pin> pin = GetAttachedPin()) {
        // Pin and gear point at each other. The pin's side is cleared only when it still names
        // this gear, so a late detach cannot wipe out a successor.
        if (pin->GetHeldGear().get() == this)
            pin->SetHeldGear(nullptr);
        // The event fires before the gear's own link is reset: a listener finds the pin free,
        // while the gear still names it.
        if (fireEvent)
            pin->FireEvent("OnGearDetached");
    }
    m_AttachedPin.Reset();
}

void CGears3Object::AttachToPin(const std::shared_ptr<CGears3Pin>& pin, bool fireEvent)
{
    // Leaving the old pin first frees its slot. It also means that attaching to the same pin again
    // finds no other gear to evict, and that a null pin amounts to a plain detach.
    DetachFromPin(false);
    m_AttachedPin = reference_ptr<CGears3Pin>(pin);
    if (!pin)
        return;
    // The previous gear loses its link here but is not moved. Finding it a new place is up to the
    // caller, as TryAttachGear does with its displaced gear.
    if (std::shared_ptr<CGears3Object> held = pin->GetHeldGear(); held && held.get() != this)
        held->DetachFromPin(true);
    pin->SetHeldGear(SelfGear());
    SetWorldPosition(pin->GetWorldPosition());
    if (fireEvent)
        pin->FireEvent("OnGearAttached");
}

void CGears3Object::DetachAndMove(const std::shared_ptr<CHierarchyObject2D>& area, const vec2& point)
{
    DetachFromPin(false);
    if (area)
        SetWorldPosition(point);
}

void CGears3Object::GrabStart(SGrabGestureEventInfo* info)
{
    if (info)
        info->offset = vec2{0.0f, 0.0f};
    m_held = true;
    // The pin is given up as soon as the gear is lifted, so another gear may take it meanwhile.
    // The way back is therefore a new attempt at m_home and not a remembered pin.
    DetachFromPin(true);
    if (std::shared_ptr<CGears3Minigame> game = GetGame()) {
        // The home is the grab point in the game's own space, so it keeps its meaning if the game
        // moves in the scene during the carry.
        m_home = game->HomeOf(info ? info->position : GetWorldPosition());
        game->RebuildGearContacts();
    }
}

void CGears3Object::GrabEnd(SGrabGestureEventInfo* info)
{
    m_held = false;
    const vec2 point = info ? info->position : GetWorldPosition();
    if (std::shared_ptr<CGears3Minigame> game = GetGame()) {
        const std::shared_ptr<CGears3Object> self = SelfGear();
        // There are three tries in order: the drop point, where a gear already on the pin passes
        // to the pointer; then the home, where one is not handed over; and last a forced put-down.
        if (!game->TryAttachGear(self, point, true) &&
            !game->TryAttachGear(self, game->SceneOfHome(m_home), false))
            game->PutDownGear(self, point, true);
    }
    // The home is cleared only after the attempts, because they need it for the way back.
    m_home = vec2{0.0f, 0.0f};
}

void CGears3Object::GrabCancel(SGrabGestureEventInfo* info)
{
    m_held = false;
    const vec2 point = info ? info->position : GetWorldPosition();
    if (std::shared_ptr<CGears3Minigame> game = GetGame()) {
        const std::shared_ptr<CGears3Object> self = SelfGear();
        // A cancelled grab skips the drop point and tries the home first; the point serves only
        // the forced put-down.
        if (!game->TryAttachGear(self, game->SceneOfHome(m_home), false))
            game->PutDownGear(self, point, true);
    }
    m_home = vec2{0.0f, 0.0f};
}

void CGears3Object::DragStart(SDragGestureEventInfo* info)
{
    m_held = true;
    DetachFromPin(true);
    if (info) {
        info->offset = GearDragOffset();
        info->renderLayer = kCarriedGearLayer;
    }
    // This class has no per-update layer switch, so each handler that lifts or sets down a gear
    // has to set the layer itself.
    SetRenderLayer(kCarriedGearLayer);
    std::shared_ptr<CGears3Minigame> game = GetGame();
    if (!game)
        return;
    m_home = game->HomeOf(info ? info->position : GetWorldPosition());
    // A gear lifted by a tap may still be waiting when another is dragged. It is settled first, so
    // that two gears are not carried at once.
    if (std::shared_ptr<CGears3Object> selected = game->GetSelectedGear();
        selected && selected.get() != this) {
        selected->HideSelectedGearFx();
        game->HideSelection();
        if (std::shared_ptr<CGears3Pin> pin = selected->GetAttachedPin())
            pin->FireEvent("OnGearAttached");
        game->SetSelectedGear(nullptr);
        // The gear a tap lifted is set down again where it stands (as a second tap would), so it does not
        // stay lifted off its pin, out of every train.
        selected->SetHeld(false);
        selected->SetRenderLayer(kRestingGearLayer);
        // Its own place is both the target and the fallback, with its home tried in between. The
        // home is cleared only afterwards, because TryAttachGear reads it to find a place for a
        // gear this one displaces.
        game->PlaceGear(selected, selected->GetWorldPosition(), selected->GetHome(),
                        selected->GetWorldPosition());
        selected->SetHome(vec2{0.0f, 0.0f});
    } else if (selected) {
        // The selected gear itself dragged: the drag carries it on.
        selected->HideSelectedGearFx();
        game->HideSelection();
        game->SetSelectedGear(nullptr);
    }
    // This final rebuild covers both the gear just lifted and the one that may have been set down
    // above.
    game->RebuildGearContacts();
}

void CGears3Object::DragEnd(SDragGestureEventInfo* info)
{
    SetRenderLayer(kRestingGearLayer);
    m_held = false;
    const vec2 point = info ? vec2{info->position.x + info->offset.x, info->position.y + info->offset.y}
                            : GetWorldPosition();
    // The drop point is passed twice: it is tried for a pin or area first and, if the home refuses
    // too, is where the forced put-down starts.
    if (std::shared_ptr<CGears3Minigame> game = GetGame())
        game->PlaceGear(SelfGear(), point, m_home, point);
    m_home = vec2{0.0f, 0.0f};
}

void CGears3Object::DragCancel(SDragGestureEventInfo* info)
{
    SetRenderLayer(kRestingGearLayer);
    m_held = false;
    const vec2 point = info ? vec2{info->position.x + info->offset.x, info->position.y + info->offset.y}
                            : GetWorldPosition();
    if (std::shared_ptr<CGears3Minigame> game = GetGame()) {
        const std::shared_ptr<CGears3Object> self = SelfGear();
        // Unlike DragEnd, a cancel does not try the drop point for a pin; the gear goes back
        // towards its home.
        if (!game->TryAttachGear(self, game->SceneOfHome(m_home), false))
            game->PutDownGear(self, point, true);
    }
    m_home = vec2{0.0f, 0.0f};
}

void CGears3Object::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    std::shared_ptr<CGears3Minigame> game = GetGame();
    if (kind != kClickTouch || !game)
        return;
    const std::shared_ptr<CGears3Object> self = SelfGear();
    std::shared_ptr<CGears3Object> selected = game->GetSelectedGear();
    // The first tap lifts this gear. It stays where it is drawn but is off its pin and counts as
    // held until a second tap, or the drag of another gear, sets it down.
    if (!selected) {
        game->SetSelectedGear(self);
        SetRenderLayer(kCarriedGearLayer);
        ShowSelectedGearFx();
        game->ShowSelection(self);
        DetachFromPin(true);
        m_held = true;
        // A tap carries no drag point, so the home is the gear's own centre, which detaching did
        // not move.
        m_home = game->HomeOf(GetWorldPosition());
        game->RebuildGearContacts();
        return;
    }
    selected->HideSelectedGearFx();
    game->HideSelection();
    selected->SetHeld(false);
    selected->SetRenderLayer(kRestingGearLayer);
    game->SetSelectedGear(nullptr);
    // The selected gear tapped again goes back where it stands; another is placed here (a swap when the
    // pin allows it).
    const vec2 target = GetWorldPosition();
    // If A was lifted from pin 1 and B on pin 2 is tapped, A goes for pin 2 and B is sent to A's
    // home at pin 1. If A itself is tapped again, target is A's own place.
    game->PlaceGear(selected, target, selected->GetHome(), selected->GetWorldPosition());
    m_home = vec2{0.0f, 0.0f};
}

// ---- CGears3Minigame ----------------------------------------------------------------------------------

CGears3Minigame::CGears3Minigame() = default;
CGears3Minigame::~CGears3Minigame() = default;

void CGears3Minigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    if (Tovik::IsInEditorMap(*this))
        return;
    CollectPieces(true);
    SetNoInput(false);
    // Pins take no input themselves, which leaves a tap on an empty one to the game, whose
    // HandleMouseClick places the selected gear.
    for (const std::shared_ptr<CGears3Pin>& pin : Pins())
        pin->SetNoInput(true);
    HideSelection();
    RebuildGearContacts();
}

void CGears3Minigame::HandleMouseClick(int32_t kind, const vec2* position)
{
    CBaseMinigame::HandleMouseClick(kind, position);
    std::shared_ptr<CGears3Object> selected = GetSelectedGear();
    // A tap with nothing selected does nothing here; lifting a gear is the gear's own handler's
    // work.
    if (kind != kClickTouch || !selected || !position)
        return;
    selected->SetRenderLayer(kRestingGearLayer);
    selected->HideSelectedGearFx();
    HideSelection();
    SetSelectedGear(nullptr);
    selected->SetHeld(false);
    const vec2 home = selected->GetHome();
    selected->SetHome(vec2{0.0f, 0.0f});
    // The tapped point serves as target and fallback, so if both pin attempts fail the gear is
    // forced down near the tap and not near its old place.
    PlaceGear(selected, *position, home, *position);
}

void CGears3Minigame::FinishGame()
{
    for (const GearPtr& gear : Gears()) {
        gear->m_GearLocked = true;
        gear->SetNoInput(true);
    }
    CBaseMinigame::FinishGame();
}

void CGears3Minigame::PlaceGear(const std::shared_ptr<CGears3Object>& gear, const vec2& point,
                                const vec2& home, const vec2& fallback)
{
    // A refusal by the pins fires "OnAttachFailed" within each attempt, so a gear that ends up
    // back home has still reported the failed drop. Both calls pass false, so a displaced gear is
    // sent on and not handed to the pointer.
    if (!TryAttachGear(gear, point, false) && !TryAttachGear(gear, SceneOfHome(home), false))
        PutDownGear(gear, fallback, true);
}

bool CGears3Minigame::TryAttachGear(const std::shared_ptr<CGears3Object>& gear, const vec2& point,
                                    bool handToPointer)
{
    vec2 p;
    if (!gear || !ToScreen(point, p))
        return false;
    // Nested calls made for a displaced gear never place further gears.
    const bool replace = m_replaceDisplacedGears;
    m_replaceDisplacedGears = false;
    // The guard restores the flag on every return path below. A nested call puts back the false it
    // found, so the flag rises again only when the outermost call ends.
    struct SRestore {
        bool& flag;
        bool value;
        ~SRestore() { flag = value; }
    } restore{m_replaceDisplacedGears, replace};

    const vec2 was = gear->GetWorldPosition();
    // The gear is moved on trial because the area test reads its world corners. If no area is met,
    // it goes back before a pin is chosen.
    gear->SetWorldPosition(point);
    for (const std::shared_ptr<CGears3PutDownArea>& area : Areas())
        if (Gears3Minigame::OverlapsArea(gear, area))
            return PutDownGear(gear, point, true);
    gear->SetWorldPosition(was);

    // A pin with an unlocked gear remains a candidate, since that gear can be displaced; one with
    // a locked gear is passed over in favour of another pin.
    std::shared_ptr<CGears3Pin> chosen = ChoosePin(*gear, p, [](const std::shared_ptr<CGears3Pin>& pin) {
        std::shared_ptr<CGears3Object> held = pin->GetHeldGear();
        return !held || !held->m_GearLocked;
    });
    if (!chosen) {
        gear->FireEvent("OnAttachFailed");
        return false;
    }
    gear->SetWorldPosition(chosen->GetWorldPosition());
    // The old gear is remembered now because AttachToPin replaces the pin's held gear. A gear
    // landing on a pin that still names it must not count as displaced by itself.
    std::shared_ptr<CGears3Object> displaced = chosen->GetHeldGear();
    if (displaced == gear)
        displaced.reset();
    // Storage pins skip both tests below, so gears may lie closely packed there.
    if (!FindAncestorOfClass<CGears3PutDownArea>(*chosen)) {
        const vec2 at = ScreenOf(chosen);
        for (const GearPtr& other : Gears()) {
            // The displaced gear is about to leave, so it does not block the newcomer.
            if (other == gear || other == displaced)
                continue;
            std::shared_ptr<CGears3Pin> pin = other->GetAttachedPin();
            if (pin && pin->IsEnabled() &&
                GearsOverlapTooFar(at, gear->m_Radius, ScreenOf(other), other->m_Radius)) {
                gear->FireEvent("OnAttachFailed");
                return false;
            }
        }
        if (CoversAnotherPin(chosen, gear->m_Radius, true)) {
            gear->FireEvent("OnAttachFailed");
            return false;
        }
    }
    gear->AttachToPin(chosen, true);
    if (displaced) {
        if (handToPointer) {
            if (std::shared_ptr<IWidgetsInputManager> manager = MinigameWidgetsInputManager())
                manager->HandOverGrab(displaced);
        } else if (replace) {
            // The moving gear's home still holds its starting place here, as attaching does not
            // touch it. If that place refuses, the displaced gear is forced down from where it
            // stands.
            if (!TryAttachGear(displaced, SceneOfHome(gear->GetHome()), false))
                PutDownGear(displaced, displaced->GetWorldPosition(), true);
        }
    }
    // This runs after the displaced gear has been dealt with, so the contacts reflect both new
    // places.
    RebuildGearContacts();
    return true;
}

void CGears3Minigame::CheckStartingBoard()
{
    // If the framework's check has already warned, this one stays silent.
    if (WarnIfDrivenAtTheStart())
        return;
    // A loose gear goes on a pin of the board (outside the storage) that allows it and holds no locked
    // gear, unless it would cover another enabled pin there; one with no such pin has no place to go.
    std::shared_ptr<CGears3Object> first;
    for (const GearPtr& gear : Gears()) {
        if (gear->m_GearLocked)
            continue;
        // The first loose gear is kept only so that the warning can name one; a board without
        // loose gears gives no warning.
        if (!first)
            first = gear;
        for (const std::shared_ptr<CGears3Pin>& pin : Pins()) {
            if (!pin->IsEnabled() || !pin->Allows(gear->m_GearBitMask) ||
                FindAncestorOfClass<CGears3PutDownArea>(*pin))
                continue;
            if (std::shared_ptr<CGears3Object> held = pin->GetHeldGear(); held && held->m_GearLocked)
                continue;
            // One loose gear with one fitting pin is enough to pass. Overlap with other gears is
            // not tested, as those may be moved during play.
            if (!CoversAnotherPin(pin, gear->m_Radius, true))
                return;
        }
    }
    if (first)
        WarnTakesNoMove(*first, "CGears3Minigame::CheckStartingBoard", "Radius",
                        StringPrintf("%g, and the radius of every other loose gear, covers another pin on "
                                     "every pin of the board the gear may go on",
                                     double(first->m_Radius)));
}

bool CGears3Minigame::PutDownGear(const std::shared_ptr<CGears3Object>& gear, const vec2& point, bool force)
{
    vec2 p;
    if (!gear || !ToScreen(point, p))
        return false;
    std::shared_ptr<CGears3Pin> best;
    float bestDistance = 0.0f;
    for (const std::shared_ptr<CGears3PutDownArea>& area : Areas())
        for (const std::shared_ptr<CGears3Pin>& pin : SubtreeObjectsOfClass<CGears3Pin>(area)) {
            // Only free storage pins count, so a put-down never evicts a gear.
            if (pin->GetHeldGear())
                continue;
            const SGearRestArea rect{ScreenOf(pin),
                                     GearSceneSizeToScreen(*this, {pin->GetWidth(), pin->GetHeight()})};
            float distance = 0.0f;
            // Pin rectangle, point and distance are all in screen units. The strict comparison
            // keeps the first pin found when two are equally near.
            if (GearRestAreaTakes(rect, p, gear->m_Radius, force, distance) &&
                (!best || distance < bestDistance)) {
                best = pin;
                bestDistance = distance;
            }
        }
    if (best) {
        gear->AttachToPin(best, true);
        RebuildGearContacts();
        return true;
    }
    // With no free storage pin to take it, the gear is laid into an area itself; the result can
    // still be false.
    return LayIntoArea(gear, p, force);
}

// ---- the action ---------------------------------------------------------------------------------------

CGears3MGChangeGearLockedAction::CGears3MGChangeGearLockedAction() = default;
CGears3MGChangeGearLockedAction::~CGears3MGChangeGearLockedAction() = default;

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CGears3Pin, 0)
{
    BindPin(bind);
}

TOVIK_IMPLEMENT_CLASS(CGears3Object, 0)
{
    BindGear(bind);
}

TOVIK_IMPLEMENT_CLASS(CGears3Minigame, 0)
{
    // The list is a member of the base, not of this class, and is bound here under its own name.
    bind.Field("Finish Gears", &CGears3Minigame::m_FinishGears);
    BindHighlight(bind, true);
    BindSelection(bind, true);
}

TOVIK_IMPLEMENT_CLASS(CGears3MGChangeGearLockedAction, 0)
{
    BindAction(bind);
}

TOVIK_IMPLEMENT_CLASS(CGears3PutDownArea, 0) {}

} // namespace Tovik
