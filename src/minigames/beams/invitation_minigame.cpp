// The invitation gears minigame: the placement test of a gear on a pin, the solved test after each gear
// put on, the hand-over of a gear from the box that holds it, the spin of the solved board scaled by each
// gear's width, the skip's flights of the gears to their places, and the binding block.
#include "minigames/beams/invitation_minigame.h"

#include "minigames/framework/board_helpers.h"
#include "minigames/framework/forwarders.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "scenario/key_interpolation.h"

#include <cmath>

namespace Tovik {

namespace InvitationMinigame {
namespace {
constexpr float kSpinTurn = 6.2831855f;
// The spin's easing: the control values before and after the time span.
constexpr float kEaseOvershoot = 0.02f;

float Distance(const vec2& a, const vec2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The item the object's first child is, if it is one.
std::shared_ptr<CItem> FirstChildItem(const std::shared_ptr<CHierarchyObject>& object)
{
    // With no object or no children there is no child 0 to ask for, so the callers get null and
    // pass over that slot.
    if (!object || object->GetChildCount() == 0)
        return nullptr;
    return CastByClassDescriptor<CItem>(object->GetChildObject(0));
}

// The direct children of the object that are pins, in child order.
std::vector<std::shared_ptr<CInvitationPin>> PinsUnder(reference_ptr<CHierarchyObject>& group)
{
    // A group that cannot be locked gives an empty list, so the loops over it do nothing. Child
    // order matters later: SkipSide fills free slots in this order.
    std::vector<std::shared_ptr<CInvitationPin>> pins;
    if (std::shared_ptr<CHierarchyObject> root = group.Lock())
        for (unsigned i = 0; i < root->GetChildCount(); ++i)
            if (auto pin = CastByClassDescriptor<CInvitationPin>(root->GetChildObject(i)))
                pins.push_back(pin);
    return pins;
}
} // namespace
} // namespace InvitationMinigame

// ---- CInvitationGear ----------------------------------------------------------------------------------

CInvitationGear::CInvitationGear() = default;
CInvitationGear::~CInvitationGear() = default;

void CInvitationGear::OnReturnedToMap()
{
    // A used-up gear does not fire the event, but its holder is told of the flight's end either
    // way.
    if (GetObjectState() != kStateUsedUp)
        FireEvent("OnReturnedToMap");
    if (std::shared_ptr<CHierarchyObject2D> holder = GetHolder())
        CallItemHolderFunction(holder, "ItemFlightEnd", std::static_pointer_cast<CItem>(GetSelf()));
}

// ---- CInvitationPin -----------------------------------------------------------------------------------

CInvitationPin::CInvitationPin() = default;
CInvitationPin::~CInvitationPin() = default;

void CInvitationPin::PostLoad()
{
    CItemBox::PostLoad();
    // The pin's own hitmap is remembered before AfterInsert can replace it with a gear's; HandOver
    // and GrabStart put it back from here.
    m_ownHitmapFile = GetHitmapFile();
}

// Tests whether a gear centred on this pin would run into its neighbours. With no game linked
// there are no neighbours to measure against, so a gear of any width passes.
bool CInvitationPin::FitsBesideTheOthers(const std::shared_ptr<CItem>& gear) const
{
    std::shared_ptr<CInvitationMinigame> game = GetGame();
    if (!game || !gear)
        return true;
    const float radius = gear->GetWidth() / 2.0f;
    for (const std::shared_ptr<CInvitationPin>& other : game->Pins()) {
        if (other.get() == this)
            continue;
        // Room starts as the distance between the two pins. If the other pin is empty, the new
        // gear may reach as far as that pin's centre.
        float room = InvitationMinigame::Distance(GetPosition(), other->GetPosition());
        // A held gear takes its radius from the room and the tolerance gives some back. With pins
        // 100 apart, a held gear 120 wide and a tolerance of 5, room is 100 - (60 - 5) = 45, so a
        // gear 90 wide fits and one 92 wide does not.
        if (std::shared_ptr<CItem> held = other->GetInsertedItem())
            room -= held->GetWidth() / 2.0f - game->m_Tolerance;
        if (radius > room)
            return false;
    }
    return true;
}

bool CInvitationPin::CanInsertItem(const std::shared_ptr<CItem>& item) const
{
    // The box's own refusal comes first; the width test can only narrow what the box accepts.
    if (!CItemBox::CanInsertItem(item))
        return false;
    return FitsBesideTheOthers(item);
}

bool CInvitationPin::HoldsValidGear() const
{
    // The const_cast is there because Lock is not callable on a const reference. A pin without a
    // valid gear compares null with null, so it counts as right while it is empty.
    std::shared_ptr<CItem> valid = const_cast<reference_ptr<CItem>&>(m_ValidGear).Lock();
    return GetInsertedItem() == valid;
}

void CInvitationPin::AfterInsert(const std::shared_ptr<CItem>& item)
{
    // The base insertion may have refused the item, so the pin is asked what it holds now. Without
    // this test a refused gear would still change the hitmap and start the solved check.
    if (!item || GetInsertedItem() != item)
        return;
    // The filled pin takes over the gear's hitmap, which has to be loaded again after the file
    // name changes.
    SetHitmapFile(item->GetHitmapFile());
    LoadHitmap();
    if (std::shared_ptr<CInvitationMinigame> game = GetGame())
        game->CheckSolved(*this);
}

void CInvitationPin::InsertItem(const std::shared_ptr<CHierarchyObject>& item)
{
    CItemBox::InsertItem(item);
    AfterInsert(CastByClassDescriptor<CItem>(item));
}

void CInvitationPin::UseOnObject(const std::shared_ptr<CHierarchyObject>& item)
{
    // Using an item on the pin is a second way in besides InsertItem, so it needs the same
    // follow-up for the hitmap and the solved check.
    CItemBox::UseOnObject(item);
    AfterInsert(CastByClassDescriptor<CItem>(item));
}

// Moves a gear here from whichever box holds it. A gear already on this pin returns true early, so
// no removal event is fired and nothing is inserted again.
bool CInvitationPin::HandOver(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return false;
    if (GetInsertedItem() == item)
        return true;
    // The box that holds the gear lets it go first, so no two boxes ever hold one gear; the hand's gear
    // is dropped by the insertion itself.
    if (std::shared_ptr<CItemBox> holder = FindOtherBoxHolding(item)) {
        holder->m_InsertedItem.Reset();
        holder->RefreshDisplay();
        holder->FireEvent("Item Removed");
        // The holder may be a box of another class; just the pins have a hitmap of their own to
        // restore.
        if (auto pin = CastByClassDescriptor<CInvitationPin>(holder)) {
            pin->SetHitmapFile(pin->m_ownHitmapFile);
            pin->LoadHitmap();
        }
    }
    return DoInsertItem(item);
}

void CInvitationPin::GrabStart(SGrabGestureEventInfo* info)
{
    if (std::shared_ptr<CItem> item = GetInsertedItem())
        if (auto owner = CastByClassDescriptor<CInvitationPin>(item->GetOwnerSlotObject())) {
            // The hitmap is restored on the pin that owns the gear's slot, found through the item,
            // and before the base class handles the grab.
            owner->SetHitmapFile(owner->m_ownHitmapFile);
            owner->LoadHitmap();
        }
    CItemBox::GrabStart(info);
}

void CInvitationPin::StartSpin(float duration, float length)
{
    // On a skipped board this is where a gear that flew in is really inserted, since FlyTo moves
    // it without filling the pin. On a pin that already holds its gear, HandOver changes nothing.
    // A refusal is logged and the spin is set up all the same.
    if (std::shared_ptr<CItem> valid = m_ValidGear.Lock())
        if (!HandOver(valid))
            TOVIK_LOG(this, LOG_WARNING, "CInvitationPin::StartSpin",
                      "pin '%s' does not take its \"Valid gear\" '%s'", GetName().c_str(),
                      valid->GetName().c_str());
    SetNoInput(true);
    m_spinElapsed = 0.0f;
    m_spinDuration = duration;
    // Start and target are fixed once, and Update computes the rotation from them instead of
    // adding to the last frame's, so rounding does not build up over the spin.
    m_spinStart = GetRotation();
    const float turn = length * InvitationMinigame::kSpinTurn;
    m_spinTarget = m_RotationDirection ? m_spinStart + turn : m_spinStart - turn;
}

void CInvitationPin::Update(float dt)
{
    CItemBox::Update(dt);
    // With a spin duration of zero no dt of zero or more is below it, so the pin leaves here
    // without turning.
    if (!(dt < m_spinDuration))
        return;
    m_spinElapsed += dt;
    std::shared_ptr<CInvitationMinigame> game = GetGame();
    std::shared_ptr<CItem> gear = GetInsertedItem();
    if (!(m_spinElapsed < m_spinDuration) || !game || !gear)
        return;
    // No gear was found in the slots: nothing to measure the spin by, so no spin.
    const float reference = game->GetReferenceGearWidth();
    if (!(reference > 0.0f))
        return;
    // The curve runs from 0 to the duration, not from 0 to 1, so the result is divided by the
    // duration below. Halfway through a 2 second spin it gives 1, which becomes a progress of 0.5.
    const float eased =
        CatmullRomFloat(-InvitationMinigame::kEaseOvershoot, 0.0f, m_spinDuration,
                        m_spinDuration + InvitationMinigame::kEaseOvershoot, m_spinElapsed / m_spinDuration);
    // The widest slot gear has a factor of 1 and makes the full turn; a gear 50 wide beside a
    // reference of 100 turns half as far in the same time.
    const float factor = gear->GetWidth() / reference;
    SetRotation(m_spinStart + (eased / m_spinDuration) * factor * (m_spinTarget - m_spinStart));
}

// ---- CInvitationMinigame ------------------------------------------------------------------------------

CInvitationMinigame::CInvitationMinigame() = default;
CInvitationMinigame::~CInvitationMinigame() = default;

std::vector<std::shared_ptr<CInvitationPin>> CInvitationMinigame::Pins() const
{
    // Builds a new list with the left pins first, so a caller can walk it without touching the two
    // member lists.
    std::vector<std::shared_ptr<CInvitationPin>> pins = m_leftPins;
    pins.insert(pins.end(), m_rightPins.begin(), m_rightPins.end());
    return pins;
}

bool CInvitationMinigame::IsInFlight(float& remaining) const
{
    // From the solved mark on, the closing spin counts as a flight, which FinishFlight can cut
    // short. The remaining time is left as the caller passed it.
    if (m_solved)
        return true;
    return CBaseMinigame::IsInFlight(remaining);
}

void CInvitationMinigame::DetachAll()
{
    CBaseMinigame::DetachAll();
    // These lists hold strong references; clearing them stops the game from keeping its pins and
    // walkers alive after the detach.
    m_leftPins.clear();
    m_rightPins.clear();
    m_flights.clear();
}

void CInvitationMinigame::InitGame()
{
    // Both times are checked before the spin or a skip flight reads them, with the default handed
    // over as the fallback.
    m_RotationTime = KeepAnimationTime(*this, "CInvitationMinigame::InitGame", "Rotation time",
                                       m_RotationTime, kDefaultRotationTime);
    m_SkipFlightTime = KeepAnimationTime(*this, "CInvitationMinigame::InitGame", "Skip flight time",
                                         m_SkipFlightTime, kDefaultSkipFlightTime);
    std::shared_ptr<CInvitationMinigame> self = std::static_pointer_cast<CInvitationMinigame>(GetSelf());
    // The pin lists must be filled before the linking below, because Pins() is built from them. A
    // pin needs its link to reach the game for the width test, the solved check and the spin.
    m_leftPins = InvitationMinigame::PinsUnder(m_LeftPinGroup);
    m_rightPins = InvitationMinigame::PinsUnder(m_RightPinGroup);
    for (const std::shared_ptr<CInvitationPin>& pin : Pins())
        pin->LinkTo(self);
    // The spin is measured by the widest gear the slots hold as their own (their first child), measured at
    // every set-up, so that a board resumed by a restart turns as the one started from the page.
    m_referenceWidth = 0.0f;
    for (reference_ptr<CHierarchyObject>* container : {&m_LeftContainer, &m_RightContainer})
        for (const std::shared_ptr<CInvitationPin>& slot : InvitationMinigame::PinsUnder(*container))
            if (std::shared_ptr<CItem> gear = InvitationMinigame::FirstChildItem(slot))
                if (gear->GetWidth() > m_referenceWidth)
                    m_referenceWidth = gear->GetWidth();
}

// Turns the gears that lie in the slots as first children into the slots' inserted items. A slot
// whose gear is already inserted, there or in another box, is passed over.
void CInvitationMinigame::OnGameStarted()
{
    for (reference_ptr<CHierarchyObject>* container : {&m_LeftContainer, &m_RightContainer})
        for (const std::shared_ptr<CInvitationPin>& slot : InvitationMinigame::PinsUnder(*container)) {
            // A gear already on a pin (a resume, a loaded save) stays there.
            if (std::shared_ptr<CItem> gear = InvitationMinigame::FirstChildItem(slot))
                if (slot->GetInsertedItem() != gear && !slot->FindOtherBoxHolding(gear))
                    slot->InsertItem(gear);
        }
}

void CInvitationMinigame::CheckSolved(const CInvitationPin& filled)
{
    for (const std::shared_ptr<CInvitationPin>& pin : Pins())
        if (pin.get() != &filled && !pin->HoldsValidGear())
            return;
    // Just the mark is set here; the next pass through Update that sees it starts the spin and
    // later finishes the game.
    m_solved = true;
}

void CInvitationMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    // An empty list must not count as landed, or a board with no skip running would be marked
    // solved at once. When the last flight has finished, the code below starts the spin in this
    // same update.
    if (!m_flights.empty()) {
        bool landed = true;
        for (const std::shared_ptr<CPathWalker>& flight : m_flights)
            landed = landed && flight->IsFinished();
        if (landed) {
            m_flights.clear();
            m_solved = true;
        }
    }
    if (!m_solved)
        return;
    m_winTime += dt;
    // A skip's flight and the spin after it share the skip's longest show.
    const float spin = WasSkipped() ? SkipShowStep(m_RotationTime, 2) : m_RotationTime;
    // The pins are started once. A second start would take the half-turned rotation as a new
    // beginning and set the elapsed time back to zero.
    if (!m_spinStarted) {
        for (const std::shared_ptr<CInvitationPin>& pin : Pins())
            pin->StartSpin(spin, m_RotationLength);
        m_spinStarted = true;
    }
    if (m_winTime > spin)
        FinishGame();
}

// Works in two stages: a call during the skip's flights lands the gears and leaves the spin to
// come, while a call during the spin finishes the game.
void CInvitationMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    if (!m_flights.empty()) {
        // The skip's gears land at once; the next update starts the spin.
        for (const std::shared_ptr<CPathWalker>& flight : m_flights)
            flight->Finish();
        m_flights.clear();
        m_solved = true;
        return;
    }
    if (m_solved) {
        // Cleared before finishing, so that IsInFlight no longer reports the spin and Update stops
        // at its solved test.
        m_solved = false;
        FinishGame();
    }
}

void CInvitationMinigame::FlyTo(const std::shared_ptr<CItem>& gear,
                                const std::shared_ptr<CHierarchyObject2D>& place)
{
    // Nothing flies without both a gear and a place. A walker that was not created is left out of
    // the list as well, because Update and FinishFlight use the entries without a null test.
    if (!gear || !place)
        return;
    gear->SetVisible(true);
    if (std::shared_ptr<CPathWalker> flight =
            AddPathWalker(gear, place->GetWorldPosition(), SkipShowStep(m_SkipFlightTime, 2)))
        m_flights.push_back(flight);
}

// Works in three passes whose order matters: wrong gears leave their pins, then the right gears
// set off from wherever they are, then the wrong ones go to the slots that are free by that time.
void CInvitationMinigame::SkipSide(const std::vector<std::shared_ptr<CInvitationPin>>& pins,
                                   reference_ptr<CHierarchyObject>& container)
{
    std::shared_ptr<IItemInventory> inventory = GetItemInventory();
    // Drops the gear if it is the one selected in the inventory, so it is not in the hand while it
    // flies. Another selected item stays selected.
    const auto dropFromHand = [&](const std::shared_ptr<CItem>& gear) {
        if (inventory && gear && inventory->GetSelectedItem() == gear)
            inventory->DropSelected(true);
    };
    std::vector<std::shared_ptr<CItem>> wrong;
    for (const std::shared_ptr<CInvitationPin>& pin : pins) {
        std::shared_ptr<CItem> held = pin->GetInsertedItem();
        if (held && !pin->HoldsValidGear()) {
            // The pin is emptied now and the gear remembered in the list, so the search for a
            // holder in the next pass no longer finds it here.
            pin->m_InsertedItem.Reset();
            pin->RefreshDisplay();
            pin->FireEvent("Item Removed");
            wrong.push_back(held);
            dropFromHand(pin->m_ValidGear.Lock());
        }
    }
    for (const std::shared_ptr<CInvitationPin>& pin : pins) {
        if (pin->HoldsValidGear())
            continue;
        std::shared_ptr<CItem> valid = pin->m_ValidGear.Lock();
        if (!valid)
            continue;
        // The right gear may still lie in a slot or on a pin of the other side, which SkipSide has
        // not reached yet when the left side is done first. Taking it out here leaves that pin
        // empty for its own gear.
        if (std::shared_ptr<CItemBox> box = pin->FindOtherBoxHolding(valid)) {
            box->m_InsertedItem.Reset();
            box->RefreshDisplay();
            box->FireEvent("Item Removed");
        }
        dropFromHand(valid);
        FlyTo(valid, pin);
    }
    std::vector<std::shared_ptr<CInvitationPin>> slots = InvitationMinigame::PinsUnder(container);
    size_t next = 0;
    for (const std::shared_ptr<CItem>& gear : wrong) {
        // A wrong gear that is another pin's own gear flies there instead.
        bool wanted = false;
        // Pins of both sides are asked, since a wrong gear from the left may belong on the right.
        for (const std::shared_ptr<CInvitationPin>& pin : Pins())
            wanted = wanted || pin->m_ValidGear.Lock() == gear;
        if (wanted)
            continue;
        // The search goes on from the last slot used and steps over filled ones. With slots 0 and
        // 2 filled, the first gear goes to slot 1 and the next to slot 3.
        while (next < slots.size() && slots[next]->GetInsertedItem())
            ++next;
        if (next >= slots.size())
            break;
        FlyTo(gear, slots[next]);
        // The slot is filled at once, while the flight is still running; the right gears, in
        // contrast, wait for StartSpin to be inserted.
        slots[next]->InsertItem(gear);
        ++next;
    }
}

void CInvitationMinigame::SolveOnSkip()
{
    // Input is shut off first, so the player cannot pick up or place a gear while the boxes are
    // being emptied and the gears fly.
    SetNoInput(true);
    SkipSide(m_leftPins, m_LeftContainer);
    SkipSide(m_rightPins, m_RightContainer);
    // Nothing to fly: the board is solved at once.
    if (m_flights.empty())
        m_solved = true;
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CInvitationGear, 0) {}

TOVIK_IMPLEMENT_CLASS(CInvitationPin, 0)
{
    bind.Field("Valid gear", &CInvitationPin::m_ValidGear).Description("Gear required to solve the puzzle");
    // When true the spin raises the rotation value, when false it lowers it by the same amount.
    bind.Field("Rotation direction", &CInvitationPin::m_RotationDirection)
        .Description("Should it rotate clockwise");
}

TOVIK_IMPLEMENT_CLASS(CInvitationMinigame, 0)
{
    bind.Field("Left pin Group", &CInvitationMinigame::m_LeftPinGroup)
        .Description("A group containing all of pins on left side");
    bind.Field("Right pin Group", &CInvitationMinigame::m_RightPinGroup)
        .Description("A group containing all of pins on right side");
    bind.Field("Left container", &CInvitationMinigame::m_LeftContainer)
        .Description("A left group containing slots to fill with their child items");
    bind.Field("Right container", &CInvitationMinigame::m_RightContainer)
        .Description("A right group containing slots to fill with their child items");
    // Counts just beside a pin that holds a gear; a larger value lets two gears overlap further.
    bind.Field("Tolerance", &CInvitationMinigame::m_Tolerance)
        .Description("Distance tolerance, so gears could overlap");
    // InitGame passes this name and "Skip flight time" to KeepAnimationTime as text, so a renamed
    // field has to be changed there too.
    bind.Field("Rotation time", &CInvitationMinigame::m_RotationTime)
        .Description("Time for gears to rotate after solved");
    // Counted in full turns of the widest slot gear; narrower gears make a smaller part of it.
    bind.Field("Rotation length", &CInvitationMinigame::m_RotationLength)
        .Description("How many times should gears rotate");
    bind.Field("Skip flight time", &CInvitationMinigame::m_SkipFlightTime)
        .Description("How long should it take for a gear to fly to correct place after skipping minigame");
}

} // namespace Tovik
