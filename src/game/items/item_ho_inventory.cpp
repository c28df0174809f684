// The item hidden-object inventory: serving one game at a time, its refills, suspension and end; and the
// layout that builds its slots from the template.
#include "game/items/item_ho_inventory.h"

#include "core/string_utils.h"
#include "game/items/item_ho.h"
#include "game/items/item_ho_game.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_owner.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_project.h"
#include "reflection/class_binder.h"
#include "widgets/panel.h"

namespace Tovik {

// Serves one hidden-object game at a time with a row of slots. BeginGame puts a parked layout back
// or builds a new one, Refill binds free slots to listed pick-ups, TakeInstance moves an item into
// a matching slot, and OnInstancePlaced passes the find on to the game. EndGame and Leave clear
// the running game and the layout before they call the game, since the game may call back into the
// inventory. The link to the running game is not a bound field, so after a load the game finds its
// slots again through FindLayoutBuiltFor.
CIHOSInventory::CIHOSInventory() = default;
CIHOSInventory::~CIHOSInventory() = default;

std::shared_ptr<CIHOSInstance> CIHOSInventory::GetRunningGame()
{
    return m_runningGame.Lock();
}

// Searches only the inventory's own children, so a layout parked under a game is not found here.
// The child must also point back to this inventory, and the first that does is returned.
std::shared_ptr<CItemInvSlotsLayout> CIHOSInventory::FindLayoutBuiltFor()
{
    HierarchyObjectPtr self = GetSelfObject();
    for (unsigned i = 0; i < GetChildCount(); ++i)
        if (auto layout = CastByClassDescriptor<CIHOSSlotsLayout>(GetChildObject(i));
            layout && layout->m_Inventory.Lock() == self)
            return layout;
    return nullptr;
}

// BuildSlots takes its count from here, so the running game must be set before the slots are
// built.
int32_t CIHOSInventory::GetItemsCount()
{
    std::shared_ptr<CIHOSInstance> game = GetRunningGame();
    return game ? game->GetItemsCount() : 0;
}

// The template is made on first need and kept in m_SlotTemplate, so later calls return the same
// widget. On null BuildSlots fails, and the start with it.
std::shared_ptr<CWidget> CIHOSInventory::GetSlotTemplate()
{
    if (std::shared_ptr<CWidget> slotTemplate = m_SlotTemplate.Lock())
        return slotTemplate;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner)
        return nullptr;
    auto panel = CastByClassDescriptor<CPanel>(
        owner->CreateObject(CPanel::GetStaticClass(), kTemplateName, GetSelfObject()));
    if (!panel)
        return nullptr;
    panel->SetWidth(100.0f);
    panel->SetHeight(100.0f);
    panel->SetPivotInCenter(true);
    panel->SetNoInput(true);
    panel->SetTextureName(kTemplateTexture);
    panel->SetColor(color{0.0f, 1.0f, 0.0f, 1.0f});
    // The template is only cloned from, so it is kept away from the row; BuildSlots gives each
    // copy its own place.
    panel->SetPosition({-1000.0f, -1000.0f});
    m_SlotTemplate = panel;
    return panel;
}

// On true, CIHOSInstance::Start marks the game running and drops its own link to the parked
// layout.
bool CIHOSInventory::BeginGame(const std::shared_ptr<CIHOSInstance>& game)
{
    if (!game)
        return false;
    if (std::shared_ptr<CIHOSInstance> running = GetRunningGame())
        return running == game;
    HierarchyObjectPtr self = GetSelfObject();
    auto inventory = CastByClassDescriptor<CItemV2Inventory>(self);
    // A parked layout comes back with its slots still bound, so this path needs neither BuildSlots
    // nor Refill.
    if (std::shared_ptr<CItemInvSlotsLayout> parked = game->GetSlotsLayout()) {
        parked->Reparent(self, false);
        parked->SetPosition({0.0f, 0.0f});
        parked->SetVisible(true);
        m_runningGame = game;
        SetLayout(parked);
        SetVisible(true);
        return true;
    }
    std::shared_ptr<CHierarchy> owner = GetOwner();
    auto layout = owner ? CastByClassDescriptor<CItemInvSlotsLayout>(
                              owner->CreateObject(CIHOSSlotsLayout::GetStaticClass(), kLayoutName, self))
                        : nullptr;
    if (!layout)
        return false;
    layout->Bind(inventory);
    layout->SetPosition({0.0f, 0.0f});
    // Set ahead of BuildSlots, which reads the item count through the running game. It is taken
    // back if the building fails, or the next game would be refused.
    m_runningGame = game;
    if (!layout->BuildSlots()) {
        m_runningGame.Reset();
        // A layout without slots serves nothing; it would only pile up with each refused start.
        owner->DeleteObject(layout);
        return false;
    }
    SetLayout(layout);
    Refill();
    SetVisible(true);
    return true;
}

// Works in two passes: it gathers the unassigned, listed instances in pick-up order, then hands
// them to the unbound slots from the left. With four slots, two of them bound, and five
// candidates, the first two candidates go to the two unbound slots and the other three wait for a
// later refill.
void CIHOSInventory::Refill()
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetLayout();
    std::shared_ptr<CIHOSInstance> game = GetRunningGame();
    if (!layout || !game)
        return;
    std::vector<std::weak_ptr<CItemV2Pickup>> pickups;
    game->CollectPickups(pickups);
    std::vector<std::shared_ptr<CIHOSItemInstance>> candidates;
    for (const std::weak_ptr<CItemV2Pickup>& weak : pickups) {
        std::shared_ptr<CItemV2Pickup> pickup = weak.lock();
        if (!pickup)
            continue;
        auto instance = CastByClassDescriptor<CIHOSItemInstance>(pickup->GetInstance());
        // An instance already promised to a slot is left out, so a later refill does not promise
        // it twice. The mark is on the instance, so two instances of one definition can fill two
        // slots.
        if (!instance || instance->m_AssignedToSlot)
            continue;
        auto definition = CastByClassDescriptor<CIHOSItemDef>(instance->GetDefinition());
        if (definition && definition->IsListed())
            candidates.push_back(instance);
    }
    // Walked over a copy: binding a slot may not change the list, but a slot's hooks must not break it.
    std::vector<reference_ptr<CItemV2Owner>> slots = layout->GetSlots();
    // Unbound slots are switched off first; the next loop switches on again those it binds, so
    // slots left over when the candidates run out stay inactive.
    for (reference_ptr<CItemV2Owner>& entry : slots)
        if (auto slot = CastByClassDescriptor<CIHOSItemSlot>(entry.Lock()))
            slot->SetActive(slot->GetSlotDefinition() != nullptr);
    size_t next = 0;
    for (reference_ptr<CItemV2Owner>& entry : slots) {
        if (next >= candidates.size())
            break;
        auto slot = CastByClassDescriptor<CIHOSItemSlot>(entry.Lock());
        // This test stands before the candidate is drawn, so a bound slot does not use one up.
        if (!slot || slot->GetSlotDefinition())
            continue;
        const std::shared_ptr<CIHOSItemInstance>& candidate = candidates[next++];
        slot->SetActive(true);
        slot->SetDefinition(CastByClassDescriptor<CIHOSItemDef>(candidate->GetDefinition()));
        candidate->m_AssignedToSlot = true;
    }
}

// Occupied slots do not count as room, while the instance's present owner is ignored.
bool CIHOSInventory::HasRoomFor(const std::shared_ptr<CItemV2Instance>& instance)
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetLayout();
    if (!instance || !instance->IsKindOf(CIHOSItemInstance::GetStaticClass()) || !layout)
        return false;
    for (reference_ptr<CItemV2Owner>& entry : layout->GetSlots())
        if (std::shared_ptr<CItemV2Owner> slot = entry.Lock(); slot && slot->CanAccept(instance, false, true))
            return true;
    return false;
}

bool CIHOSInventory::TakeInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate)
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetLayout();
    if (!instance || !instance->IsKindOf(CIHOSItemInstance::GetStaticClass()) || !layout)
        return false;
    std::shared_ptr<CItemV2Owner> owner = instance->GetItemOwner();
    std::vector<reference_ptr<CItemV2Owner>> slots = layout->GetSlots();
    for (reference_ptr<CItemV2Owner>& entry : slots) {
        std::shared_ptr<CItemV2Owner> slot = entry.Lock();
        if (!slot)
            continue;
        // An item that already lies in one of these slots counts as taken and is not moved.
        if (slot == owner)
            return true;
        // An owned instance is passed on by its owner, which can then let go of it; only one
        // without an owner is accepted directly.
        const bool taken =
            owner ? owner->GiveInstanceTo(instance, slot, animate, false) : slot->Accept(instance, animate);
        if (taken)
            return true;
    }
    return false;
}

void CIHOSInventory::OnInstancePlaced(const std::shared_ptr<CItemV2Instance>& instance)
{
    std::shared_ptr<CIHOSInstance> game = GetRunningGame();
    if (!game)
        return;
    // An item caught into its slot is a step the player took: the round is saved as it stands once its
    // flight has landed (the final item's finish asks the save of its win).
    NoteStoryChange(*this);
    game->OnInstancePlaced(instance);
}

// May be reached from the placing of an item in one of the layout's own slots, so the layout is
// emptied now but its deletion is left for later.
void CIHOSInventory::EndGame()
{
    std::shared_ptr<CIHOSInstance> game = GetRunningGame();
    std::shared_ptr<CItemInvSlotsLayout> layout = GetLayout();
    if (!game || !layout)
        return;
    // This method and CIHOSInstance::Finish call each other. With the link cleared first, the
    // nested EndGame returns at once; when Finish was the first caller, its finished flag stops
    // the nested Finish.
    m_runningGame.Reset();
    SetLayout(nullptr);
    layout->Clear();
    game->Finish();
    // The slot template copies are the layout's children, so they go with it.
    DeleteItemObjectLater(layout);
    SetVisible(false);
}

void CIHOSInventory::Enter()
{
    CItemV2Inventory::Enter();
    SetVisible(GetRunningGame() && GetLayout());
}

// Game and layout are held in locals, because the members are cleared before Suspend takes the
// layout. The game hands it back through BeginGame on its next start.
void CIHOSInventory::Leave()
{
    CItemV2Inventory::Leave();
    std::shared_ptr<CIHOSInstance> game = GetRunningGame();
    std::shared_ptr<CItemInvSlotsLayout> layout = GetLayout();
    if (!game) {
        SetVisible(false);
        return;
    }
    m_runningGame.Reset();
    SetLayout(nullptr);
    game->Suspend(layout);
}

// ---- layout ----

CIHOSSlotsLayout::CIHOSSlotsLayout() = default;
CIHOSSlotsLayout::~CIHOSSlotsLayout() = default;

// Needs the inventory bound and its running game set. A count of 0 makes no slots and still
// returns true.
bool CIHOSSlotsLayout::BuildSlots()
{
    auto inventory = CastByClassDescriptor<CIHOSInventory>(m_Inventory.Lock());
    if (!inventory)
        return false;
    const float height = inventory->GetHeight();
    const float width = inventory->GetWidth();
    std::shared_ptr<CWidget> slotTemplate = inventory->GetSlotTemplate();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!slotTemplate || !owner)
        return false;
    const int32_t count = inventory->GetItemsCount();
    HierarchyObjectPtr self = GetSelfObject();
    for (int32_t i = 0; i < count; ++i) {
        // The copies sit under the layout, which lies on the inventory at (0, 0) with its size: they are
        // placed in the inventory's units, are parked with the layout while the game is suspended, and
        // are deleted with it when the game ends or goes.
        auto copy = CastByClassDescriptor<CWidget>(owner->Clone(slotTemplate, self));
        if (!copy)
            continue;
        copy->SetName(StringPrintf("__Slot_%03d", int(i)));
        copy->SetNoInput(true);
        // Each copy stands in the middle of its column: with a width of 800 and 4 items a column
        // is 200 wide, and the copies stand at 100, 300, 500 and 700. The division is reached only
        // with a count of at least 1.
        const float column = width / float(count);
        copy->SetPosition({column * float(i) + column * 0.5f, height * 0.5f});
        auto slot = CastByClassDescriptor<CIHOSItemSlot>(
            owner->CreateObject(CIHOSItemSlot::GetStaticClass(), kSlotName, copy));
        if (!slot)
            continue;
        // Slots are added from left to right, and Refill and TakeInstance rely on this order.
        m_Slots.push_back(reference_ptr<CItemV2Owner>(slot));
        slot->SetWidth(copy->GetWidth());
        slot->SetHeight(copy->GetHeight());
        slot->SetPivotInCenter(true);
        slot->SetPosition({0.0f, 0.0f});
        slot->SetInventory(inventory);
    }
    return true;
}

// ---- bindings ----

TOVIK_IMPLEMENT_CLASS(CIHOSInventory, 0) {}

TOVIK_IMPLEMENT_CLASS(CIHOSSlotsLayout, 8) {}

} // namespace Tovik
