// The slots of the bar: registering with the bar above, the display panel and icon, the item with its
// counter text, the gestures handed to the inventory, and the slots' bindings.
#include "game/items/inventory_slot.h"

#include "core/zull.h"
#include "effects/particle_effect.h"
#include "game/items/inventory_base.h"
#include "game/items/item.h"
#include "game/items/slot_bar_inventory.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "renderer/renderer_types.h"
#include "widgets/hud_cursor_context.h"

#include <cstdlib>

namespace Tovik {

namespace {

// Enter gives this name to the panel it creates under the slot. SetIcon later draws in that panel,
// reached through m_DisplayPanel and not by name.
const char kSlotDisplayPanelName[] = "__Slot_Display_Panel";
const char kSlotHandCursor[] = "Hand";
// Neutral tint: ClearSlot puts it on the counter text so that no completed tint stays behind, and
// the hover name is shown in it.
const color kSlotWhite{1.0f, 1.0f, 1.0f, 1.0f};

bool IsSlotInEditor(const CHierarchyObject& object)
{
    // A slot that belongs to no hierarchy counts as outside the editor.
    std::shared_ptr<CHierarchy> owner = object.GetOwner();
    return owner && owner->IsEditorMode();
}

bool IsSlotTouchInput()
{
    // Without an engine or an input service the answer is false, so GetExpectedGestures then asks
    // for no drag.
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input && input->IsTouchAvailable();
}

std::shared_ptr<CCursor> SlotCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

} // namespace

// ---- CSlotBase -----------------------------------------------------------------------------------------

CSlotBase::CSlotBase() = default;
CSlotBase::~CSlotBase() = default;

ISlotBarInventory* CSlotBase::GetOwnerInventory() const
{
    // The lock is released on return, so the raw pointer is good only as long as something else
    // keeps the bar alive. Callers here use it within one call and don't store it.
    std::shared_ptr<CInventoryBase> owner = m_owner.lock();
    return owner ? owner->GetSlotBarInventory() : nullptr;
}

void CSlotBase::SetParent(const HierarchyObjectPtr& parent)
{
    // The old bar is left before the base class changes the parent. A reparent within the same bar
    // therefore also goes through unregister and register.
    std::shared_ptr<CSlotBase> self = std::static_pointer_cast<CSlotBase>(GetSelfObject());
    if (std::shared_ptr<CInventoryBase> owner = m_owner.lock())
        owner->UnregisterSlot(self);
    CMovablePanel::SetParent(parent);
    m_owner.reset();
    // The walk starts at the new parent itself, so a bar that is the direct parent is found first.
    // With a null parent the loop doesn't run and the slot is left without an owner.
    for (HierarchyObjectPtr above = parent; above; above = above->GetParentObject())
        if (std::shared_ptr<CInventoryBase> bar = CastByClassDescriptor<CInventoryBase>(above)) {
            m_owner = bar;
            if (self)
                bar->RegisterSlot(self);
            // Stopping here keeps the slot in one bar: under bar B inside bar A it registers with
            // B alone.
            break;
        }
}

void CSlotBase::Enter()
{
    CMovablePanel::Enter();
    // A panel that is already set, by a loaded m_DisplayPanel or by an earlier Enter, is kept, so
    // entering again adds no second one.
    if (IsSlotInEditor(*this) || m_DisplayPanel.Lock())
        return;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    std::shared_ptr<CPanel> panel = owner ? CastByClassDescriptor<CPanel>(owner->CreateObjectByClassName(
                                                kSlotDisplayPanelName, "CPanel", GetSelfObject()))
                                          : nullptr;
    if (!panel)
        return;
    m_DisplayPanel = panel;
    panel->SetWidth(GetWidth());
    panel->SetHeight(GetHeight());
    // The panel lies over the slot but takes no input, which leaves the pointer to the slot.
    panel->SetNoInput(true);
    panel->SetPivot(vec2{GetWidth() / 2.0f, GetHeight() / 2.0f});
    panel->SetPosition(vec2{});
    panel->SetAlphaBlendMode(1);
}

void CSlotBase::SetIcon(const std::string& textureName)
{
    std::shared_ptr<CPanel> panel = GetDisplayPanel();
    if (!panel)
        return;
    // An empty name also clears the texture. CItem::kNoTexture is not empty, so an item without an
    // icon takes the path below and the panel is shown.
    if (textureName.empty()) {
        panel->SetVisible(false);
        panel->SetTextureName("");
        return;
    }
    panel->SetTextureName(textureName);
    // The size must be fitted before the pivot is set, because the pivot is half of the new size:
    // a texture of 80 by 60 gives a pivot of 40:30.
    panel->FitSizeToTexture();
    panel->SetVisible(true);
    panel->SetPivot(vec2{panel->GetWidth() / 2.0f, panel->GetHeight() / 2.0f});
    panel->SetPosition(vec2{});
}

// ---- CInventorySlot ------------------------------------------------------------------------------------

CInventorySlot::CInventorySlot() = default;
CInventorySlot::~CInventorySlot() = default;

std::shared_ptr<CItem> CInventorySlot::GetItem() const
{
    // Resolving the reference only refreshes its cache.
    return const_cast<reference_ptr<CItem>&>(m_Item).Lock();
}

ISlotBarInventory* CInventorySlot::GetActiveOwnerInventory() const
{
    std::shared_ptr<CInventoryBase> owner = GetOwnerBar();
    ISlotBarInventory* inventory = owner ? owner->GetSlotBarInventory() : nullptr;
    // A non-null inventory implies a non-null owner, so the two owner calls after it need no null
    // check of their own. The order of the conditions matters for that.
    return inventory && owner->IsOpen() && !owner->IsLocked() ? inventory : nullptr;
}

bool CInventorySlot::IsItemTakeable() const
{
    std::shared_ptr<CItem> item = GetItem();
    return item && item->IsShownInSlot() && !IsMoving();
}

bool CInventorySlot::LoadUnknownProperty(const std::string& name, const std::string& group,
                                         const std::string& text)
{
    if (name == "Counter margin" && group.empty()) {
        // The text "12" gives an offset of 12:0, and text that doesn't start with a number gives
        // 0:0 because atoi returns 0. Returning true tells the caller that the property was
        // handled.
        m_CounterOffset = vec2{float(std::atoi(text.c_str())), 0.0f};
        return true;
    }
    return CSlotBase::LoadUnknownProperty(name, group, text);
}

void CInventorySlot::Enter()
{
    // The base goes first because it creates the display panel that RefreshDisplay fills at the
    // end.
    CSlotBase::Enter();
    if (!m_counterText)
        m_counterText = CreateGfxText();
    if (std::shared_ptr<IGfxText2D> text = m_counterText) {
        text->SetColor(GetEffectiveColor());
        AttachToScene(GetGfxScene(), false);
        text->SetVisible(GetItem() != nullptr);
        // Placeholder text, so PlaceCounter has something to measure. RefreshCounter replaces it
        // when the slot has an item; in an empty slot it stays, but hidden.
        text->SetText("1/1");
        PlaceCounter();
        RefreshCounter();
    }
    RefreshDisplay();
}

void CInventorySlot::DetachAll()
{
    // Later counter calls find no text and return early, and the next Enter creates a new one.
    m_counterText.reset();
    CSlotBase::DetachAll();
}

void CInventorySlot::Update(float dt)
{
    CSlotBase::Update(dt);
    // This method owns the enabled state: a resting slot that was disabled elsewhere is enabled
    // again on the next update, and a gliding one is disabled.
    const bool moving = IsMoving();
    if (IsEnabled() && moving)
        SetEnabled(false);
    else if (!IsEnabled() && !moving)
        SetEnabled(true);
    std::shared_ptr<CItem> item = GetItem();
    // Visibility is worked out anew on each update, so the icon follows the item into the hand or
    // through a flight without a call from the item.
    if (std::shared_ptr<CPanel> panel = GetDisplayPanel())
        panel->SetVisible(item && item->IsShownInSlot() && IsVisibleInTree());
    RefreshCounterVisibility();
    // The flag starts true, so the first update refreshes the counter even if Enter ran before the
    // slot had its owner inventory.
    if (m_counterDirty) {
        RefreshCounter();
        m_counterDirty = false;
    }
}

void CInventorySlot::RefreshCounterVisibility()
{
    std::shared_ptr<IGfxText2D> text = m_counterText;
    if (!text)
        return;
    std::shared_ptr<CItem> item = GetItem();
    text->SetVisible(item && item->IsCounterShown() && IsVisibleInTree());
}

void CInventorySlot::UpdateGfxVisibility()
{
    // The counter text keeps its own visibility, so it has to be set again after the slot's has
    // changed.
    CSlotBase::UpdateGfxVisibility();
    RefreshCounterVisibility();
}

void CInventorySlot::PrepareRender()
{
    CSlotBase::PrepareRender();
    // The counter is a drawable of the slot, so it follows the slot into the render scene.
    if (m_counterText)
        AttachToScene(GetGfxScene(), false);
}

void CInventorySlot::PlaceCounter()
{
    std::shared_ptr<IGfxText2D> text = m_counterText;
    if (!text || !GetOwnerInventory())
        return;
    matrix4 place;
    // With a slot 80 wide, text 24 wide and an offset of 5:0, x is 80 - 24 - 5 = 51; with height
    // 80 and text 16 high, y is 64. The text size enters the sum, so font and text must be set
    // first.
    place.m[12] = GetWidth() - text->GetTextWidth() - m_CounterOffset.x;
    place.m[13] = GetHeight() - text->GetTextHeight() - m_CounterOffset.y;
    text->SetMatrix(place);
}

void CInventorySlot::RefreshCounter()
{
    std::shared_ptr<IGfxText2D> text = m_counterText;
    ISlotBarInventory* inventory = GetOwnerInventory();
    std::shared_ptr<CItem> item = GetItem();
    // An empty slot keeps its last text and tint; RefreshCounterVisibility is what hides them.
    if (!text || !inventory || !item)
        return;
    text->SetFont(inventory->GetCounterFont());
    text->SetText(item->GetCounterText());
    color tint = GetEffectiveColor();
    if (item->IsCompleted()) {
        const color completed = inventory->GetCompletedColor();
        // The colours are multiplied channel by channel, so a fade of the slot carries over: alpha
        // 0.5 times a completed alpha of 1 stays 0.5.
        tint = color{tint.r * completed.r, tint.g * completed.g, tint.b * completed.b, tint.a * completed.a};
    }
    text->SetColor(tint);
    PlaceCounter();
}

void CInventorySlot::RefreshDisplay()
{
    // CItem::RefreshOwnerSlot arrives here through RefreshItemDisplay. An empty slot returns
    // without touching the panel, since ClearSlot has already removed the icon.
    std::shared_ptr<CItem> item = GetItem();
    if (!item)
        return;
    SetIcon(item->GetInventoryIcon());
    if (std::shared_ptr<CPanel> panel = GetDisplayPanel()) {
        panel->SetColor(item->GetColor());
        panel->SetLooped(true);
        panel->Play();
    }
    RefreshCounter();
}

bool CInventorySlot::PutItem(const std::shared_ptr<CItem>& item)
{
    std::shared_ptr<CItem> held = GetItem();
    // An occupied slot is never changed here; a second item, or null, gets false and the held item
    // stays.
    if (held)
        return held == item;
    if (!item)
        return false;
    // Holds the slot alive until the end of the call, whatever the item and the inventory do in
    // between.
    std::shared_ptr<CRttiClass> self = GetSelf();
    m_Item = item;
    SetIcon(item->GetInventoryIcon());
    // Slot and item must point at each other: the item refreshes its display and finds the dock
    // particle's slot through this reference.
    item->SetOwnerSlot(std::static_pointer_cast<CHierarchyObject2D>(GetSelfObject()));
    item->SetObjectState(CItem::kStateInInventory);
    if (ISlotBarInventory* inventory = GetOwnerInventory())
        inventory->RefreshHand();
    if (std::shared_ptr<CPanel> panel = GetDisplayPanel())
        panel->SetColor(item->GetColor());
    RefreshCounter();
    return true;
}

std::shared_ptr<CItem> CInventorySlot::ClearSlot(bool relayout)
{
    std::shared_ptr<CItem> item = GetItem();
    if (!item)
        return nullptr;
    std::shared_ptr<CRttiClass> self = GetSelf();
    // Only the item's link to the slot is cut here. Its object state is left alone, so a caller
    // that removes the item for good must set that itself.
    item->SetOwnerSlot(nullptr);
    ISlotBarInventory* inventory = GetOwnerInventory();
    if (inventory)
        inventory->RefreshHand();
    if (std::shared_ptr<IGfxText2D> text = m_counterText) {
        text->SetVisible(false);
        text->SetColor(kSlotWhite);
    }
    SetIcon("");
    // GetItem still returns the item up to this line, also while RefreshHand runs. The local
    // pointer keeps it for the return value.
    m_Item = reference_ptr<CItem>();
    // The layout runs last so that it finds the slot already empty.
    if (relayout && inventory)
        inventory->RelayoutSlots();
    return item;
}

bool CInventorySlot::IsItemInFlight() const
{
    std::shared_ptr<CItem> item = GetItem();
    return item && item->IsFlying();
}

void CInventorySlot::StartDockParticle()
{
    // The landing effect: a copy of the inventory's effect under the slot, which removes itself once it
    // has stopped. Each copy gets a name of its own.
    static unsigned s_dockParticleCount = 0;
    ISlotBarInventory* inventory = GetOwnerInventory();
    // Each step passes null on: with no inventory, no effect set or no hierarchy there is no copy,
    // and the item lands without an effect.
    auto particle =
        inventory ? CastByClassDescriptor<CParticleEffect2D>(inventory->GetFlightEndParticle()) : nullptr;
    std::shared_ptr<CHierarchy> owner = particle ? GetOwner() : nullptr;
    auto copy =
        owner ? CastByClassDescriptor<CParticleEffect2D>(owner->Clone(particle, GetSelfObject())) : nullptr;
    if (!copy)
        return;
    // The count is shared by all slots, so copies under different slots differ in name too.
    copy->SetName("____ITEM__DOCK__PARTCLE_" + std::to_string(s_dockParticleCount++));
    copy->SetPosition({0.0f, 0.0f});
    copy->SetAutoDelete(true);
    copy->Play();
}

// ---- the item and the hand -----------------------------------------------------------------------------

void CInventorySlot::UseObject()
{
    ISlotBarInventory* inventory = GetOwnerInventory();
    std::shared_ptr<CItem> item = GetItem();
    // With an item already in the hand nothing happens here; an exchange goes through UseOnObject.
    if (!inventory || !item || !item->IsShownInSlot() || inventory->GetSelectedItem())
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    inventory->SelectItem(item);
    // The pointer is still over the slot after the take, so no leave event would remove the hover
    // name yet.
    ClearHudCursorContext();
}

void CInventorySlot::UseOnObject(const std::shared_ptr<CItem>& item)
{
    ISlotBarInventory* inventory = GetOwnerInventory();
    if (!item || !inventory)
        return;
    std::shared_ptr<CItem> held = GetItem();
    // A held item that doesn't show, such as one still in flight, blocks other items. The item
    // itself passes, so it can be put back into its own slot.
    if (held && !held->IsShownInSlot() && held != item)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    // An empty slot and the item's own slot both end in a drop. Another item that shows in the
    // slot goes on to the exchange below, which only hand state 1 allows.
    if (!held || held == item) {
        inventory->DropSelected(false);
        return;
    }
    if (inventory->GetHandState() == 1)
        inventory->SelectItem(held);
}

// ---- gestures and hover --------------------------------------------------------------------------------

void CInventorySlot::GetExpectedGestures(std::set<int>& gestures)
{
    // With a closed or locked bar the caller's set is left as it came, so the slot asks for
    // nothing.
    if (!GetActiveOwnerInventory())
        return;
    const bool takeable = IsItemTakeable();
    if (takeable && IsSlotTouchInput())
        gestures.insert(GESTURE_DRAG);
    // A takeable item gives grab, plus drag on touch; an empty slot, a gliding one or a hidden
    // item gives tap alone.
    gestures.insert(takeable ? GESTURE_GRAB : GESTURE_TAP);
}

TOVIK_ITEM_TARGET_GESTURES_DEFINE(CInventorySlot, GetItem())

void CInventorySlot::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CSlotBase::HandleMouseEnter(from, position);
    ISlotBarInventory* inventory = GetActiveOwnerInventory();
    std::shared_ptr<CItem> item = GetItem();
    // These are the conditions of UseObject, with an open and unlocked bar on top, so the hand
    // cursor appears where a take can work.
    if (!inventory || !item || !item->IsShownInSlot() || inventory->GetSelectedItem())
        return;
    if (std::shared_ptr<CCursor> cursor = SlotCursor())
        cursor->SetImageByName(kCursorLayer, kSlotHandCursor);
    ShowHudCursorContext(item->GetDisplayName(), kSlotWhite);
}

void CInventorySlot::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CSlotBase::HandleMouseLeave(to, position);
    // None of the checks from the enter are repeated: the bar may have closed or the item may have
    // been taken since, and the cursor and name must still be reset.
    if (std::shared_ptr<CCursor> cursor = SlotCursor())
        cursor->SetImageByName(kCursorLayer, "");
    ClearHudCursorContext();
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSlotBase, 0)
{
    bind.Field("m_DisplayPanel", &CSlotBase::m_DisplayPanel, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CInventorySlot, 0)
{
    bind.Field("m_ContentFlight", &CInventorySlot::m_ContentFlight, FIELD_EDITOR_1);
    bind.Field("Item", &CInventorySlot::m_Item, FIELD_EDITOR_1);
    // Properties are loaded by this text. A renamed one needs a branch in LoadUnknownProperty, as
    // "Counter margin" has, or stored values no longer reach the field.
    bind.Field("Counter Offset", &CInventorySlot::m_CounterOffset);
    bind.Event(MakeTriggerDef<void()>("OnSelectItem"));
    bind.Function(MakeFunctionDef("UseOnObject", &CInventorySlot::UseOnObject));
    bind.Function(MakeFunctionDef("UseObject", &CInventorySlot::UseObject));
}

} // namespace Tovik
