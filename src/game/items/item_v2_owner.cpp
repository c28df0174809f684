// The second-generation item owners: the hand-over protocol, the plain slot and the inventory slot.
#include "game/items/item_v2_owner.h"

#include "game/game_rooms.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_inventory.h"
#include "game/items/item_v2_widget.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_binder.h"

namespace Tovik {

// Moves item instances between owners while keeping their links in step: the owner's instance and
// widget references, the instance's own owner, and the parents in the hierarchy. GiveInstanceTo
// lets go of the instance and then calls the target's Accept, which takes only a free instance
// into an empty owner; a refusal ends in RestoreInstance. Taps reach the inventory through
// SendToInventory, while inventory slots take drops and set their own widget permissions.
CItemV2Owner::CItemV2Owner() = default;
CItemV2Owner::~CItemV2Owner() = default;

std::shared_ptr<CItemV2Owner> CItemV2Owner::SelfOwner() const
{
    // A shared_ptr built straight from this would start a second count, so the object's own handle
    // is cast instead.
    return CastByClassDescriptor<CItemV2Owner>(GetSelfObject());
}

std::shared_ptr<CItemV2Instance> CItemV2Owner::GetInstance()
{
    return m_ItemInstance.Lock();
}

std::shared_ptr<CItemV2Widget> CItemV2Owner::GetItemWidget()
{
    return m_ItemWidget.Lock();
}

std::shared_ptr<CItemV2Def> CItemV2Owner::GetDefinition()
{
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    return instance ? instance->GetDefinition() : nullptr;
}

bool CItemV2Owner::HasInstance()
{
    return GetInstance() != nullptr;
}

// Each flag switches off one test; null is refused regardless. An instance owned by slot A and
// offered to empty slot B fails with (false, false) but passes with ignoreOwner true.
bool CItemV2Owner::CanAccept(const std::shared_ptr<CItemV2Instance>& instance, bool ignoreOccupied,
                             bool ignoreOwner)
{
    if (!instance)
        return false;
    if (!ignoreOccupied && GetInstance())
        return false;
    if (!ignoreOwner && instance->GetItemOwner())
        return false;
    return true;
}

bool CItemV2Owner::CanPut(const std::shared_ptr<CItemV2Instance>& instance)
{
    return CanAccept(instance, false, false);
}

bool CItemV2Owner::IsInteractive()
{
    return IsOwnerActive() && IsVisibleInTree();
}

bool CItemV2Owner::Accept(const std::shared_ptr<CItemV2Instance>& instance, bool animate)
{
    if (!CanPut(instance))
        return false;
    std::shared_ptr<CItemV2Owner> self = SelfOwner();
    instance->Reparent(self, false);
    instance->SetItemOwner(self);
    m_ItemInstance = instance;
    std::shared_ptr<CItemV2Widget> widget = instance->GetWidget(true);
    if (widget)
        m_ItemWidget = widget;
    else
        m_ItemWidget.Reset();
    if (widget) {
        widget->SetScale({1.0f, 1.0f});
        widget->SetWidth(GetWidth());
        widget->SetHeight(GetHeight());
        // Passing true keeps the widget's place on the screen, so a flight starts where the item
        // was last seen. Without a flight, PlaceWidget moves it to (0, 0).
        widget->Reparent(self, true);
        if (animate)
            widget->FlyToOwner();
        else
            PlaceWidget(widget);
        // Set on every accept, so an override that wants other permissions must apply them after
        // calling this base.
        widget->SetAllowClick(true);
        widget->SetAllowDrag(false);
        widget->SetAllowGrab(false);
    }
    return true;
}

void CItemV2Owner::PlaceWidget(const std::shared_ptr<CItemV2Widget>& widget)
{
    if (!widget)
        return;
    widget->SetAppearanceVisible(true);
    widget->SetScale({1.0f, 1.0f});
    widget->SetWidth(GetWidth());
    widget->SetHeight(GetHeight());
    // The state comes from a virtual call: 1 here, 2 in an inventory slot, so the look is chosen
    // by the owner.
    widget->SelectAppearance(GetAppearanceState());
    widget->SetPosition({0.0f, 0.0f});
}

// A swap is two hand-overs. If A holds x and B holds y, A lets go of x, B gives y to the now empty
// A, and then B accepts x. The inner call passes allowSwap false and finds its target empty, so it
// goes no deeper.
bool CItemV2Owner::GiveInstanceTo(const std::shared_ptr<CItemV2Instance>& instance,
                                  const std::shared_ptr<CItemV2Owner>& target, bool animate, bool allowSwap)
{
    std::shared_ptr<CItemV2Instance> current = GetInstance();
    if (!current || instance != current || !target || target.get() == this)
        return false;
    std::shared_ptr<CItemV2Instance> swapped = target->GetInstance();
    if (swapped && !allowSwap)
        return false;
    // Both flags are true because the target's occupancy was judged just above and the instance
    // still belongs to this owner.
    if (!target->CanAccept(current, true, true))
        return false;
    // With a swap, both sides must take what they are given before anything moves, so that a refusal
    // leaves each instance with the owner it had.
    if (swapped && !CanAccept(swapped, true, true))
        return false;
    // Both are taken before the references are reset, since the widget is needed again if the
    // hand-over has to be undone.
    std::shared_ptr<CItemV2Widget> widget = GetItemWidget();
    std::shared_ptr<CItemV2Owner> self = SelfOwner();
    // The references here and the instance's owner must be cleared before any Accept, because
    // CanPut refuses an occupied owner or an owned instance.
    m_ItemInstance.Reset();
    m_ItemWidget.Reset();
    current->SetItemOwner(nullptr);
    // Two widgets of one name cannot sit under one owner: while the swapped item arrives here, the
    // outgoing widget waits under its own instance, keeping its place on the screen.
    if (swapped && widget)
        widget->Reparent(current, true);
    // When this fails, only the outgoing instance is put back here; the inner call handles the
    // swapped one.
    if (swapped && !target->GiveInstanceTo(swapped, self, animate, false)) {
        RestoreInstance(current, widget);
        return false;
    }
    if (!target->Accept(current, animate)) {
        // The target refused after all: the instance comes back here, and a swapped instance goes back.
        if (swapped) {
            std::shared_ptr<CItemV2Instance> back = GetInstance();
            if (back == swapped)
                GiveInstanceTo(swapped, target, animate, false);
        }
        if (!GetInstance())
            RestoreInstance(current, widget);
        return false;
    }
    return true;
}

void CItemV2Owner::RestoreInstance(const std::shared_ptr<CItemV2Instance>& instance,
                                   const std::shared_ptr<CItemV2Widget>& widget)
{
    std::shared_ptr<CItemV2Owner> self = SelfOwner();
    if (instance->GetParentObject().get() != this)
        instance->Reparent(self, false);
    // The links are set directly, not through Accept, so no acceptance test can refuse the return,
    // and the widget is neither resized nor given new permissions.
    instance->SetItemOwner(self);
    m_ItemInstance = instance;
    if (widget) {
        m_ItemWidget = widget;
        if (widget->GetParentObject().get() != this)
            widget->Reparent(self, true);
    }
}

bool CItemV2Owner::SendToInventory(bool animate)
{
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    if (!instance)
        return false;
    std::shared_ptr<CItemV2Inventory> inventory = instance->GetInventory();
    if (!inventory)
        return false;
    return inventory->TakeInstance(instance, animate);
}

void CItemV2Owner::OnWidgetClicked(const std::shared_ptr<CItemV2Widget>& widget)
{
    // Comparing with the held widget drops clicks from one that has already moved to another
    // owner.
    if (!m_Active || !widget || widget != GetItemWidget())
        return;
    SendToInventory(true);
}

bool CItemV2Owner::IsInOpenZoom()
{
    // An owner outside any zoom leaves here, so a missing content is never matched with a closed
    // zoom.
    HierarchyObjectPtr content = FindZoomContentAbove();
    if (!content)
        return false;
    // The open zoom's content, when that content is active.
    std::shared_ptr<CHierarchyObject> open = GameHud().GetActiveZoomContent();
    return open && open == content;
}

// ---- inventory slot ----

CItemV2InvSlot::CItemV2InvSlot() = default;
CItemV2InvSlot::~CItemV2InvSlot() = default;

bool CItemV2InvSlot::Accept(const std::shared_ptr<CItemV2Instance>& instance, bool animate)
{
    if (!CItemV2Owner::Accept(instance, animate))
        return false;
    if (std::shared_ptr<CItemV2Widget> widget = GetItemWidget()) {
        // These must follow the base Accept, which has just allowed clicks and forbidden dragging
        // and grabbing.
        widget->SetAllowClick(false);
        widget->SetAllowDrag(true);
        widget->SetAllowGrab(true);
    }
    return true;
}

// The inventory hears of the item after its widget is at rest. Accept calls this directly only
// without animation; otherwise it calls FlyToOwner.
void CItemV2InvSlot::PlaceWidget(const std::shared_ptr<CItemV2Widget>& widget)
{
    CItemV2Owner::PlaceWidget(widget);
    if (!widget)
        return;
    if (std::shared_ptr<CItemV2Inventory> inventory = m_Inventory.Lock())
        inventory->OnInstancePlaced(widget->GetInstance());
}

bool CItemV2InvSlot::CanAcceptDrop(const std::shared_ptr<CItemV2Instance>& instance)
{
    // A dropped instance may still belong to another owner, so ownership is ignored, but occupancy
    // is not: dropping an item on the slot that already holds it is refused.
    return CanAccept(instance, false, true);
}

bool CItemV2InvSlot::OnInstanceDropped(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (!CanAcceptDrop(instance))
        return false;
    // An owned instance has to leave through its owner, since Accept would refuse it.
    if (std::shared_ptr<CItemV2Owner> owner = instance->GetItemOwner())
        return owner->GiveInstanceTo(instance, SelfOwner(), true, false);
    return Accept(instance, true);
}

void CItemV2InvSlot::SetInventory(const std::shared_ptr<CItemV2Inventory>& inventory)
{
    if (inventory)
        m_Inventory = inventory;
    else
        m_Inventory.Reset();
}

CItemV2Slot::CItemV2Slot() = default;
CItemV2Slot::~CItemV2Slot() = default;

// ---- bindings ----

TOVIK_IMPLEMENT_CLASS(CItemV2Owner, 4)
{
    bind.Field("Item Instance", &CItemV2Owner::m_ItemInstance, FIELD_EDITOR_1);
    bind.Field("Item Widget", &CItemV2Owner::m_ItemWidget, FIELD_EDITOR_1);
    bind.Field("Active", &CItemV2Owner::m_Active);
}

TOVIK_IMPLEMENT_CLASS(CItemV2Slot, 0) {}

TOVIK_IMPLEMENT_CLASS(CItemV2InvSlot, 8)
{
    bind.Field("Inventory", &CItemV2InvSlot::m_Inventory, FIELD_EDITOR_1);
}

} // namespace Tovik
