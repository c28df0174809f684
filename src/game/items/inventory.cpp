// The inventory bar: the current inventory, the item in hand and its input filter, its use on scene
// objects, its drop back into the bar or the scene, its removal, the gesture starts and ends on the item
// targets, and the bindings.
#include "game/items/inventory.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "game/game_rooms.h"
#include "game/items/inventory_slot.h"
#include "game/scene/level_settings.h"
#include "game/scene/scene_inventory.h"
#include "game/scene/scene_scroller.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "logic/actions/action_logic.h"
#include "logic/logic_game.h"
#include "platform/thread.h"
#include "project/project_parts.h"
#include "project/project_settings_nodes.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/hud_cursor_context.h"
#include "widgets/widgets_input_manager.h"

namespace Tovik {

namespace {

// The classes rule set 3 of the input filter lets through while an item is in hand, in this order.
const char* const kInvHandAllowedClasses[] = {"CItem",           "CActiveElement",  "CInventorySlot",
                                              "CInventory",      "CPassiveElement", "CItemBox",
                                              "CMinigameObject", "CZoomSwitcher",   "CFullscreenZoomSwitcher",
                                              "CHighLight",      "CHighLightEx",    "CEvidence",
                                              "CZoomScene"};
const char kInvHandBlockedClass[] = "CWidget";
// The glyphs the slot counters draw.
const char kInvCounterGlyphs[] = "01234567890/- ";
const char kInvCounterField[] = "Item Count Charset";
// The item-use game event: the category, the kind and the codes of an accepted and a refused use.
constexpr int kInvUseEventCategory = 6;
constexpr int kInvUseEventKind = 7;
constexpr int kInvUseEventAccepted = 1024;
constexpr int kInvUseEventRefused = 1280;
constexpr int kInvButtonLeft = 0;
constexpr int kInvButtonRight = 1;
constexpr int kInvButtonTouch = 3;
// The grab recogniser's step of a touch grab whose drag ended.
constexpr int kInvGrabStepDragEnded = 5;
const color kInvContextWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The current inventory: published when an inventory attaches (which may happen on the loader thread).
struct SCurrentInventory {
    CCriticalSection lock;
    std::weak_ptr<CInventory> inventory;
};

SCurrentInventory& CurrentInventory()
{
    static SCurrentInventory current;
    return current;
}

// What the scene elements and the scene scrollers ask of the inventory, answered by the current one.
class CInventorySceneView : public ISceneInventory, public IScrollerInventory {
public:
    bool BarContainsPoint(const vec2& point) override
    {
        std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        return inventory && inventory->ContainsPoint(point);
    }
    std::shared_ptr<CHierarchyObject> GetSelectedItem() override
    {
        std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        return inventory ? inventory->GetSelectedItem() : nullptr;
    }
    bool IsCollectable(const std::shared_ptr<CHierarchyObject>& item) override
    {
        auto asItem = std::dynamic_pointer_cast<CItem>(item);
        return asItem && asItem->IsCollectable();
    }
};

bool InvTouchInput()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input && input->IsTouchAvailable();
}

vec2 InvDragOffset()
{
    IZull* engine = GetEngine();
    std::shared_ptr<CPortingManager> porting = engine ? engine->GetPortingManager() : nullptr;
    return porting ? porting->GetDragOffset() : vec2{};
}

std::shared_ptr<CCursor> InvCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

// Whether the object's class is the named class or derives from it; false when no class has that name.
bool InvIsKindOfNamed(const std::shared_ptr<CHierarchyObject>& object, const char* className)
{
    CRTTISystem* rtti = CRTTISystem::Get();
    std::shared_ptr<CClassTypeInfo> cls = rtti ? rtti->FindClass(className) : nullptr;
    return object && cls && object->IsKindOf(cls);
}

// Calls the object's published function of that name with the item as its argument (published as taking
// any object or as taking an item); false when it has none. With call false only whether it has one.
bool InvCallWithItem(const std::shared_ptr<CHierarchyObject>& object, const std::string& name,
                     const std::shared_ptr<CItem>& item, bool call = true)
{
    if (!object)
        return false;
    Function<void(const std::shared_ptr<CHierarchyObject>&)> anyObject;
    if (object->BindFunction(name, anyObject) && anyObject.IsBound()) {
        std::shared_ptr<CHierarchyObject> argument = item;
        if (call)
            CallDelegate2(anyObject, nullptr, &argument);
        return true;
    }
    Function<void(const std::shared_ptr<CItem>&)> anItem;
    if (object->BindFunction(name, anItem) && anItem.IsBound()) {
        std::shared_ptr<CItem> argument = item;
        if (call)
            CallDelegate2(anItem, nullptr, &argument);
        return true;
    }
    return false;
}

bool InvHasUseOnObject(const std::shared_ptr<CHierarchyObject>& object)
{
    return InvCallWithItem(object, "UseOnObject", nullptr, false);
}

// The object's "OnClick": its action list, then its event with its position.
void InvFireClick(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
        return;
    object->FireEvent("OnClick");
    vec2 position;
    if (auto placed = std::dynamic_pointer_cast<CHierarchyObject2D>(object))
        position = placed->GetWorldPosition();
    FireEventWithArg(object.get(), "OnClick", &position);
}

// Takes hold of an item target: its "UseObject" with true, then its "OnClick". False when the target
// publishes no "UseObject" that takes a flag.
bool InvUseTarget(const std::shared_ptr<CWidget>& target)
{
    Function<void(bool)> use;
    if (!target->BindFunction("UseObject", use) || !use.IsBound())
        return false;
    bool argument = true;
    CallDelegate2(use, nullptr, &argument);
    InvFireClick(target);
    return true;
}

// Keeps the hint-probe mode on for a scope, and off again on every way out.
class CInvProbeScope {
public:
    CInvProbeScope() { SetHintProbeMode(true); }
    ~CInvProbeScope() { SetHintProbeMode(false); }
    CInvProbeScope(const CInvProbeScope&) = delete;
    CInvProbeScope& operator=(const CInvProbeScope&) = delete;
};

} // namespace

CInventory::CInventory() = default;
CInventory::~CInventory() = default;

std::shared_ptr<CInventory> CInventory::GetInstance()
{
    SCurrentInventory& current = CurrentInventory();
    CScopedLock guard(current.lock);
    return current.inventory.lock();
}

void CInventory::Publish()
{
    auto self = std::static_pointer_cast<CInventory>(GetSelfObject());
    if (!self)
        return;
    {
        SCurrentInventory& current = CurrentInventory();
        CScopedLock guard(current.lock);
        if (current.inventory.lock())
            return;
        current.inventory = self;
    }
    SetItemInventory(
        std::static_pointer_cast<IItemInventory>(std::static_pointer_cast<ISlotBarInventory>(self)));
    auto view = std::make_shared<CInventorySceneView>();
    SetSceneInventory(view);
    SetScrollerInventory(view);
    CInventoryBase::SetCurrentBar(self);
}

void CInventory::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CInventoryBase::SetHierarchy(hierarchy);
    if (!hierarchy)
        return;
    Publish();
    RegisterMechanicsSounds();
}

void CInventory::DetachAll()
{
    if (GetSelectedItem())
        if (std::shared_ptr<CCursor> cursor = InvCursor())
            cursor->SetImageByName(kHandCursorLayer, "");
    bool wasCurrent = false;
    {
        SCurrentInventory& current = CurrentInventory();
        CScopedLock guard(current.lock);
        std::shared_ptr<CInventory> published = current.inventory.lock();
        if (!published || published.get() == this) {
            wasCurrent = published != nullptr;
            current.inventory.reset();
        }
    }
    if (wasCurrent) {
        SetItemInventory(nullptr);
        SetSceneInventory(nullptr);
        SetScrollerInventory(nullptr);
        if (CInventoryBase::GetCurrentBar().get() == this)
            CInventoryBase::SetCurrentBar(nullptr);
    }
    m_handItem.reset();
    m_handSlot.reset();
    m_grabWidget.reset();
    CInventoryBase::DetachAll();
}

void CInventory::Enter()
{
    CInventoryBase::Enter();
    if (InEditor())
        return;
    m_handItem.reset();
    m_handSlot.reset();
    SortSlots();
    for (const std::shared_ptr<CSlotBase>& base : m_slots) {
        auto slot = std::dynamic_pointer_cast<CInventorySlot>(base);
        std::shared_ptr<CItem> item = slot ? slot->GetItem() : nullptr;
        if (!item || item->GetObjectState() != CItem::kStateInHand)
            continue;
        if (m_handItem.lock()) {
            // Only one item can be in hand; another stored in hand goes back into its slot.
            item->SetObjectState(CItem::kStateInInventory);
            slot->RefreshDisplay();
            continue;
        }
        m_handSlot = slot;
        m_handItem = item;
    }
    if (!m_handItem.lock())
        return;
    // A map saved with an item in hand resumes with it shown and with the hand's input filter; the
    // gesture that carried it is gone, so the item shows as it does under a grab.
    m_handState = InvTouchInput() ? kHandTouchGrab : kHandMouseGrab;
    m_grabWidget = m_handSlot.lock();
    ApplyHandInputFilter();
    RefreshHand();
}

bool CInventory::CollectFontNames(const std::string& fieldName, int contentPart,
                                  std::vector<std::string>& fonts, std::string& extraCharacters)
{
    if (fieldName == kInvCounterField) {
        fonts.push_back(m_Font);
        return true;
    }
    return CInventoryBase::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

void CInventory::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CInventoryBase::CollectFontUsage(records);
    records.emplace_back(m_Font, kInvCounterGlyphs);
}

bool CInventory::IsInFlight(float& remaining) const
{
    if (m_handItem.lock())
        return true;
    return CInventoryBase::IsInFlight(remaining);
}

void CInventory::FinishFlight()
{
    CInventoryBase::FinishFlight();
    if (GetSelectedItem())
        DropSelected(false);
}

// ---- the item in hand ------------------------------------------------------------------------------------

std::shared_ptr<CItem> CInventory::GetSelectedItem()
{
    return m_handItem.lock();
}

void CInventory::SetSelectedItem(const std::shared_ptr<CItem>& item)
{
    m_handItem = item;
}

void CInventory::SelectItem(const std::shared_ptr<CItem>& item)
{
    std::shared_ptr<CItem> held = GetSelectedItem();
    if (!item || item == held || IsLocked() || (held && !held->IsCollectable()))
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (held) {
        // The item in hand goes back into its own slot.
        held->SetObjectState(CItem::kStateInInventory);
        m_handItem.reset();
        if (std::shared_ptr<IItemSlot> slot = held->GetOwnerSlot())
            slot->RefreshItemDisplay();
    }
    std::shared_ptr<CInventorySlot> slot =
        std::dynamic_pointer_cast<CInventorySlot>(item->GetOwnerSlotObject());
    if (slot)
        slot->FireTrigger("OnSelectItem");
    item->SetObjectState(CItem::kStateInHand);
    m_handItem = item;
    m_handSlot = slot;
    m_handTaker.reset();
    ApplyHandInputFilter();
    if (slot) {
        slot->RefreshDisplay();
        // Drawn over the other slots.
        while (slot->MoveDown()) {
        }
    }
    RefreshHand();
    FireEvent("OnItemPickFromInv");
    FireTrigger("OnItemPickFromInv");
    if (ILogicHud* hud = LogicHud())
        hud->RefreshHints();
    PlayMechanicsSound(kPickSound);
}

bool CInventory::HoldStaticItem(const std::shared_ptr<CItem>& item)
{
    if (GetSelectedItem() || !item || item->IsCollectable())
        return false;
    m_handItem = item;
    m_handSlot.reset();
    m_handTaker.reset();
    item->SetObjectState(CItem::kStateInHand);
    RefreshHand();
    ApplyHandInputFilter();
    return true;
}

bool CInventory::ReleaseStaticItem(const std::shared_ptr<CItem>& item)
{
    if (!item || item != GetSelectedItem() || item->IsCollectable())
        return false;
    ClearHandInputFilter();
    m_handItem.reset();
    item->SetObjectState(CItem::kStateInScene);
    RefreshHand();
    return true;
}

std::shared_ptr<CItem> CInventory::TakeSelectedItem()
{
    std::shared_ptr<CItem> item = GetSelectedItem();
    if (!item || item->IsCollectable())
        return nullptr;
    ClearHandInputFilter();
    item->SetObjectState(CItem::kStateInScene);
    m_handItem.reset();
    RefreshHand();
    return item;
}

bool CInventory::ExchangeStaticItem(const std::shared_ptr<CItem>& item)
{
    std::shared_ptr<CItem> held = GetSelectedItem();
    if (!item || !held || item->IsCollectable() || held->IsCollectable())
        return false;
    if (item == held)
        return true;
    InvCallWithItem(held->GetHolder(), "InsertItem", held);
    held->OnFlightStart();
    held->SetObjectState(CItem::kStateInScene);
    held->OnFlightEnd();
    held->OnReturnedToMap();
    m_handItem = item;
    // The new item is in hand like any other, so that it can be used.
    item->SetObjectState(CItem::kStateInHand);
    RefreshHand();
    return true;
}

void CInventory::UseSelectedItemOnObject(const std::shared_ptr<CItem>& item,
                                         const std::shared_ptr<CGameObject>& target)
{
    if (!item || !target)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (item->GetObjectState() != CItem::kStateInHand) {
        if (item->IsCollectable()) {
            SelectItem(item);
        } else if (auto holder = std::dynamic_pointer_cast<CGameObject>(item->GetHolder())) {
            const vec2 origin{};
            holder->HandleMouseClick(CWidget::kClickLeft, &origin);
        }
    }
    if (item->GetObjectState() != CItem::kStateInHand || !InvHasUseOnObject(target))
        return;
    const bool verdict = CheckItemUse(target, item);
    InvCallWithItem(target, "UseOnObject", GetSelectedItem());
    if (!verdict && CItemLogicSettings::DropItemOnWrongMove())
        DropSelected(false);
}

void CInventory::DropSelected(bool immediate)
{
    std::shared_ptr<CItem> item = GetSelectedItem();
    if (!item)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (InvTouchInput())
        ClearCursorContext(true, true);
    ClearHandInputFilter();
    m_handItem.reset();
    if (m_handState == kHandMouseGrab || m_handState == kHandTouchGrab)
        DropInputInteraction();
    FireEvent("OnItemDrop");
    item->FireEvent("OnItemDrop");
    if (!item->IsCollectable()) {
        InvCallWithItem(item->GetHolder(), "InsertItem", item);
        if (!immediate && !item->SkipsFlyAnimation()) {
            StartReturnToMapFlight(item);
            item->SetObjectState(CItem::kStateInScene);
        } else {
            item->OnFlightStart();
            item->SetObjectState(CItem::kStateInScene);
            item->OnFlightEnd();
            item->OnReturnedToMap();
        }
        m_handSlot.reset();
    } else {
        FireEvent("OnItemDropToInv");
        SortSlots();
        auto slot = std::dynamic_pointer_cast<CInventorySlot>(item->GetOwnerSlotObject());
        if (slot)
            slot->PutItem(item);
        m_handSlot.reset();
        if (m_ShowOnObjectCollect)
            Open();
        else
            Close();
        item->SetObjectState(CItem::kStateInInventory);
        if (slot)
            slot->RefreshDisplay();
        if (!immediate)
            StartReturnToSlotFlight(item, SItemPickInfo{});
    }
    RefreshHand();
}

void CInventory::RemoveItem(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (item == GetSelectedItem()) {
        m_handItem.reset();
        m_handSlot.reset();
        ClearCursorContext(true, true);
        DropInputInteraction();
    }
    auto slot = std::dynamic_pointer_cast<CInventorySlot>(item->GetOwnerSlotObject());
    item->ConsumeInstance();
    // An item used up is progress: the next map switch writes the save.
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject()))
        project->RequestSave();
    const int32_t state = item->GetObjectState();
    if (slot && (state == CItem::kStateUsedUp || state == CItem::kStateInScene))
        slot->ClearSlot(true);
    // Another item may still be in hand; its filter stays.
    if (!GetSelectedItem())
        ClearHandInputFilter();
    RelayoutSlots();
    RefreshHand();
}

void CInventory::ReleaseToItemBox(const std::shared_ptr<CItem>& item)
{
    ReleaseItemToBox(item);
}

bool CInventory::ReleaseItemToBox(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return false;
    if (item->IsCollectable()) {
        if (item == GetSelectedItem())
            if (auto slot = std::dynamic_pointer_cast<CInventorySlot>(item->GetOwnerSlotObject())) {
                slot->ClearSlot(true);
                item->SetObjectState(CItem::kStateInHand);
                // The hand no longer holds the item from a slot, and so does not hold the bar open.
                m_handSlot.reset();
                Close();
            }
    }
    item->m_Collectable = false;
    return true;
}

bool CInventory::CheckItemUse(const std::shared_ptr<CGameObject>& target, const std::shared_ptr<CItem>& item)
{
    if (!target)
        return false;
    bool verdict = false;
    {
        CInvProbeScope probe;
        if (target->AcceptsItemUse()) {
            verdict = true;
        } else {
            ClearStaticMap();
            target->TryUseItem();
            verdict = IsHintProbeHit();
        }
    }
    target->ReportGameEventWithParam(kInvUseEventCategory, kInvUseEventKind,
                                     verdict ? kInvUseEventAccepted : kInvUseEventRefused, item, -1.0f);
    return verdict;
}

void CInventory::ApplyHandInputFilter()
{
    ClearHandInputFilter();
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    if (!filter)
        return;
    filter->AddDeniedClass(kInvHandBlockedClass, FILTER_INV_ITEM);
    for (const char* name : kInvHandAllowedClasses)
        filter->AddAllowedClass(name, FILTER_INV_ITEM);
}

void CInventory::ClearHandInputFilter()
{
    if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
        filter->ClearEntry(FILTER_INV_ITEM);
}

// ---- gestures on the item targets ----------------------------------------------------------------------

bool CInventory::UsesDragGesture()
{
    return InvTouchInput();
}

void CInventory::OnHandDragStart(SDragGestureEventInfo* info, const std::shared_ptr<CWidget>& widget,
                                 const std::shared_ptr<CItem>& item)
{
    if (!info || GetSelectedItem() || !widget || !item)
        return;
    if (InterceptDragStart(info, widget, item))
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    info->offset = InvDragOffset();
    m_handState = info->source == GESTURE_SOURCE_MOUSE ? kHandMouseDrag : kHandTouchDrag;
    if (!InvUseTarget(widget))
        return;
    RememberHandTaker(widget);
    if (std::shared_ptr<CItem> inHand = GetSelectedItem(); inHand && InvTouchInput())
        ShowHudCursorContext(inHand->GetDisplayName(), kInvContextWhite, std::string());
}

void CInventory::OnHandGrabStart(SGrabGestureEventInfo* info, const std::shared_ptr<CWidget>& widget,
                                 const std::shared_ptr<CItem>& item)
{
    if (!info || GetSelectedItem() || !widget || !item)
        return;
    if (info->source == GESTURE_SOURCE_MOUSE && info->button != kInvButtonLeft)
        return;
    if (InterceptGrabStart(info, widget, item))
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    PlaceGrabbedItemIcon(info->position + info->offset);
    info->offset = vec2{};
    m_handState = info->source == GESTURE_SOURCE_MOUSE ? kHandMouseGrab : kHandTouchGrab;
    m_grabWidget = widget;
    if (!InvUseTarget(widget))
        return;
    RememberHandTaker(widget);
    std::shared_ptr<CItem> inHand = GetSelectedItem();
    if (inHand && info->source == GESTURE_SOURCE_TOUCH) {
        GameHud().SetCursorContextObject(GetGrabbedItemIconObject());
        ShowHudCursorContext(inHand->GetDisplayName(), kInvContextWhite, std::string());
    }
}

void CInventory::RememberHandTaker(const std::shared_ptr<CWidget>& widget)
{
    std::shared_ptr<CItem> inHand = GetSelectedItem();
    m_handTaker = inHand ? widget : nullptr;
    m_handTakerItem = inHand;
}

bool CInventory::AnswersHandGestureOf(const std::shared_ptr<CWidget>& target)
{
    std::shared_ptr<CWidget> taker = m_handTaker.lock();
    std::shared_ptr<CItem> inHand = GetSelectedItem();
    return !taker || !inHand || m_handTakerItem.lock() != inHand || target == taker;
}

bool CInventory::UseOnPointerObject(const std::shared_ptr<CHierarchyObject>& object, bool clickWithoutUse,
                                    bool& tried)
{
    tried = false;
    if (!object)
        return false;
    if (!InvHasUseOnObject(object)) {
        if (clickWithoutUse)
            InvFireClick(object);
        return false;
    }
    tried = true;
    std::shared_ptr<CItem> item = GetSelectedItem();
    const bool verdict = CheckItemUse(std::dynamic_pointer_cast<CGameObject>(object), item);
    InvCallWithItem(object, "UseOnObject", item);
    InvFireClick(object);
    return verdict;
}

void CInventory::OnHandGrabEnd(SGrabGestureEventInfo* info)
{
    if (!info)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (info->step == kInvGrabStepDragEnded && m_handState != kHandTouchDrag) {
        info->keepGrab = true;
        return;
    }
    ClearCursorContext(false, true);
    if (!GetSelectedItem())
        return;
    bool verdict = false;
    bool tried = false;
    std::shared_ptr<CHierarchyObject> object = info->dropObject;
    if ((info->button == kInvButtonLeft || info->button == kInvButtonTouch) && object) {
        const bool skipped = info->button == kInvButtonTouch && InvIsKindOfNamed(object, "CZoomSwitcher");
        if (!skipped)
            verdict = UseOnPointerObject(object, true, tried);
    }
    if (GetSelectedItem()) {
        std::shared_ptr<CWidget> start = m_grabWidget.lock();
        if (info->source == GESTURE_SOURCE_TOUCH) {
            DropSelected(m_handState == kHandTouchGrab);
        } else if (info->button == kInvButtonRight && m_PropertyPlayerCanDropItem) {
            DropSelected(false);
        } else if (info->button == kInvButtonLeft && m_PropertyPlayerCanDropItem &&
                   (verdict || CItemLogicSettings::DropItemOnWrongMove())) {
            if (verdict)
                info->keepGrab = true;
            else
                DropSelected(false);
        } else if (verdict) {
            info->keepGrab = true;
        } else if (start && start->HitTest(info->position.x, info->position.y)) {
            DropSelected(false);
        } else {
            info->keepGrab = true;
        }
    }
    if (!verdict && info->source == GESTURE_SOURCE_TOUCH)
        ShowMissTap(info->position);
}

void CInventory::OnHandDragEnd(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    ClearCursorContext(true, true);
    if (!GetSelectedItem())
        return;
    bool verdict = false;
    bool tried = false;
    std::shared_ptr<CHierarchyObject> object = info->dropObject;
    if (object && !(info->source == GESTURE_SOURCE_TOUCH && InvIsKindOfNamed(object, "CZoomSwitcher")))
        verdict = UseOnPointerObject(object, false, tried);
    if (!verdict)
        ShowMissTap(info->position + InvDragOffset());
    DropSelected(false);
}

void CInventory::OnHandDragCancel(SDragGestureEventInfo* /*info*/)
{
    DropSelected(false);
    ClearCursorContext(true, true);
}

void CInventory::OnHandGrabCancel(SGrabGestureEventInfo* /*info*/)
{
    if (GetSelectedItem())
        DropSelected(false);
}

bool CInventory::InterceptDragStart(SDragGestureEventInfo* /*info*/,
                                    const std::shared_ptr<CWidget>& /*widget*/,
                                    const std::shared_ptr<CItem>& /*item*/)
{
    return false;
}

bool CInventory::InterceptGrabStart(SGrabGestureEventInfo* /*info*/,
                                    const std::shared_ptr<CWidget>& /*widget*/,
                                    const std::shared_ptr<CItem>& /*item*/)
{
    return false;
}

void CInventory::ShowMissTap(const vec2& position)
{
    std::shared_ptr<IProjectTaps> project = ProjectTaps(GetProject());
    std::shared_ptr<CProject_TapSettings> tap = project ? project->GetTapSettings() : nullptr;
    if (tap && tap->m_missTapInGame)
        project->ShowTapIndicator("OnMissTap", position);
}

void CInventory::ClearCursorContext(bool object, bool text)
{
    if (object)
        GameHud().SetCursorContextObject(nullptr);
    if (text)
        ClearHudCursorContext();
}

void CInventory::DropInputInteraction()
{
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->Reset();
}

// ---- the slots and the items of the bar ----------------------------------------------------------------

void CInventory::RelayoutSlots()
{
    ArrangeSlots();
}

void CInventory::CollectItems(std::vector<std::shared_ptr<CItem>>& items)
{
    for (const std::shared_ptr<CSlotBase>& base : m_slots)
        if (auto slot = std::dynamic_pointer_cast<CInventorySlot>(base))
            if (std::shared_ptr<CItem> item = slot->GetItem())
                items.push_back(item);
    if (std::shared_ptr<CItem> held = GetSelectedItem(); held && !held->IsCollectable())
        items.push_back(held);
}

std::shared_ptr<CInventorySlot> CInventory::FindSlotOf(const std::shared_ptr<CItem>& item) const
{
    if (!item)
        return nullptr;
    for (const std::shared_ptr<CSlotBase>& base : m_slots)
        if (auto slot = std::dynamic_pointer_cast<CInventorySlot>(base); slot && slot->GetItem() == item)
            return slot;
    return nullptr;
}

std::shared_ptr<CNewObjectPanel> CInventory::GetNewObjectPanel()
{
    return std::dynamic_pointer_cast<CNewObjectPanel>(m_ItemPanel.Lock());
}

std::shared_ptr<IItemPresenter> CInventory::GetNewObjectWindow()
{
    return GetNewObjectPanel();
}

TOVIK_IMPLEMENT_CLASS(CInventory, 0)
{
    bind.Field("Item panel", &CInventory::m_ItemPanel);
    bind.Group("Item Flight");
    bind.Field("Averange Speed", &CInventory::m_AverangeSpeed);
    bind.Field("Speed sin multipler", &CInventory::m_SpeedSinMultipler);
    bind.Field("Pause time", &CInventory::m_PauseTime);
    bind.Field("Min flight time", &CInventory::m_MinFlightTime);
    bind.Field("Start Scale", &CInventory::m_StartScale);
    bind.Field("Pause position", &CInventory::m_PausePosition);
    bind.Field("Panel start position", &CInventory::m_PanelStartPosition);
    bind.Field("Particle", &CInventory::m_Particle);
    bind.Field("Flight end Particle", &CInventory::m_FlightEndParticle);
    bind.Group("Item Label");
    bind.Field("Font", &CInventory::m_Font);
    bind.Field("Color", &CInventory::m_Color);
    bind.Field("Completed Color", &CInventory::m_CompletedColor);
    bind.Field("Item Count Charset", &CInventory::m_ItemCountCharset, FIELD_TEXT);
    bind.Group("");
    bind.Field("Show on object collect", &CInventory::m_ShowOnObjectCollect);
    bind.Field("Inv Up Time After Hint", &CInventory::m_InvUpTimeAfterHint);
    bind.Field("Property Player Can Drop Item", &CInventory::m_PropertyPlayerCanDropItem, FIELD_EDITOR_1);
    bind.Group("Events");
    bind.EventSlot("OnItemPickFromInv").Values(&MakeActionClassList);
    bind.EventSlot("OnItemDropToInv").Values(&MakeActionClassList);
    bind.EventSlot("OnHint").Values(&MakeActionClassList);
    bind.Group("");
    bind.Function(MakeFunctionDef("DropSelected", &CInventory::DropSelectedAnimated));
    bind.Function(MakeFunctionDef("OnDropAnimEnded", &CInventory::OnDropAnimEnded));
    bind.Event(MakeTriggerDef<void()>("OnItemPickFromInv"));
    bind.Event(MakeTriggerDef<void()>("OnItemDrop"));
}

} // namespace Tovik
