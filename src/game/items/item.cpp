// CItem: pick-up routing, flight arrival, instances and counters, icon choice, slot display, and the
// class's binding block; the slot of the current inventory.
#include "game/items/item.h"
#include "core/counting.h"

#include "game/items/item_box.h"
#include "game/items/item_object.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/reference_ptr.h"
#include "reflection/trigger.h"
#include "widgets/hud_cursor_context.h"

namespace Tovik {

namespace {

// A weak reference, so this global doesn't keep the inventory alive. Once the inventory is gone
// GetItemInventory returns null and PickUp does nothing.
std::weak_ptr<IItemInventory> s_itemInventory;

// The game event of a pick-up: category Item, action Collect.
constexpr int kItemEventCategory = 7;
constexpr int kItemEventCollect = 5;

const char kItemFindingSound[] = "Item_Finding";
const char kItemStaticFindingSound[] = "Item_Static_Finding";
const char kItemImageFilter[] = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;"
                                "All image formats (*.dds *.jpg *.jpeg *.png)";

} // namespace

// Stands in for a missing icon in the slot and the box. It is not empty, so CSlotBase::SetIcon
// doesn't take it as a request to hide the panel.
const char* const CItem::kNoTexture = "__NO_TEX__";

void SetItemInventory(const std::shared_ptr<IItemInventory>& inventory)
{
    s_itemInventory = inventory;
}

std::shared_ptr<IItemInventory> GetItemInventory()
{
    return s_itemInventory.lock();
}

bool CallItemHolderFunction(const std::shared_ptr<CHierarchyObject>& object, const std::string& name,
                            const std::shared_ptr<CItem>& item)
{
    if (!object)
        return false;
    Function<void()> call;
    object->BindFunction(name, call);
    // True means that the holder has a function of this name and it was called; it says nothing
    // about what the function did.
    if (!call.IsBound())
        return false;
    CallDelegate1(call, item);
    return true;
}

CItem::CItem()
{
    // The bit is added to the word with OR because the same word also holds other state, such as
    // the owed flight ends.
    SetObjectWord(GetObjectWord() | kFirstEnterLeave);
}

CItem::~CItem() = default;

bool CItem::CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                             std::string& extraCharacters)
{
    // Both names are drawn in the cursor context, so they need its font for the given content
    // part. Other fields are left to the base class.
    if (fieldName == "Item name" || fieldName == "Item name (multiple instances)") {
        fonts.push_back("CursorContext" + GetContentTypeSuffix(contentPart));
        return true;
    }
    return CGameObject::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

void CItem::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CGameObject::CollectFontUsage(records);
    std::string font;
    if (GetHudCursorContextFontName(font)) {
        // Both names are recorded because GetDisplayName can pick either, depending on how many
        // instances are collected.
        records.emplace_back(font, m_ItemName);
        records.emplace_back(font, m_ItemNameMultiple);
    }
}

void CItem::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CGameObject::SetHierarchy(hierarchy);
    // A null hierarchy means the item is leaving one, and then there are no sounds to register.
    if (!hierarchy)
        return;
    RegisterMechanicsSound(kItemFindingSound);
    RegisterMechanicsSound(kItemStaticFindingSound);
}

void CItem::PostLoad()
{
    CGameObject::PostLoad();
    // Only references that the load left empty are filled, so a stored owner slot is not
    // overwritten by the object found here.
    if (m_OwnerSlot.IsNull() || m_ItemObject.IsNull()) {
        std::shared_ptr<CItem> self = std::static_pointer_cast<CItem>(GetSelf());
        if (std::shared_ptr<CItemObject> object = CItemObject::FindLoadedObjectOf(self)) {
            // An item without a slot gets its scene object as owner, which lets GetHolder and the
            // landing calls reach that object.
            if (m_OwnerSlot.IsNull())
                m_OwnerSlot = reference_ptr<CHierarchyObject2D>(object);
            if (m_ItemObject.IsNull())
                m_ItemObject = reference_ptr<CItemObject>(object);
        }
    }
    // A count of -1 means not set. It becomes 1, so the group icon, if there is one, applies from
    // the first collected instance.
    if (m_GroupIconCount == -1)
        m_GroupIconCount = 1;
}

WidgetPtr CItem::GetLinkedWidget()
{
    return CastByClassDescriptor<CWidget>(GetOwnerSlotObject());
}

void CItem::ApplyClassDefaults()
{
    CGameObject::ApplyClassDefaults();
    // Only a plain CItem gets these values; a derived class keeps its own defaults.
    if (GetClass() != GetStaticClass())
        return;
    if (std::shared_ptr<IProperty> property = FindProperty("No Input", ""))
        property->SetBool(true);
    if (std::shared_ptr<IProperty> property = FindProperty("Pivot In Center", ""))
        property->SetBool(true);
}

bool CItem::IsActive() const
{
    // The order decides: a used up item is inactive whatever holds it, and one in the inventory or
    // hand is active without asking the box or the base class.
    if (m_ObjectState == kStateUsedUp)
        return false;
    if (m_ObjectState == kStateInInventory || m_ObjectState == kStateInHand)
        return true;
    std::shared_ptr<CItem> self = std::static_pointer_cast<CItem>(GetSelf());
    if (self && CItemBox::IsHeldByActiveBox(self))
        return true;
    return CGameObject::IsActive();
}

void CItem::CheatCollect()
{
    if (!IsCheatProfileActive() || !m_Collectable)
        return;
    // Allowed for an item not yet taken from the scene, and for one of several instances while
    // some are left, even if earlier ones are already in the inventory.
    if (!(m_ObjectState <= kStateInScene || (m_Type != kTypeSingle && m_InstancesLeft > 0)))
        return;
    if (m_Type == kTypeParts && m_InstancesCollected >= m_PartsNeeded)
        return;
    // Leaves the set one short: with 5 needed and 1 collected, the difference is 4, so collected
    // becomes 4. The 64-bit subtraction can't overflow.
    if (m_Type == kTypeParts && int64_t(m_PartsNeeded) - m_InstancesCollected > 1) {
        m_InstancesCollected = m_PartsNeeded - 1;
        m_InstancesLeft = 0;
    }
    SItemPickInfo info;
    // With the instant flag PickUp runs flight start and end in the same call for a collected
    // item, so nothing flies.
    info.flags = SItemPickInfo::kInstant;
    PickUp(info);
}

void CItem::DecrementCounter()
{
    CountDown(m_ItemCounter);
    // Going from 2 to 1 fires the change event and from 1 to 0 the finished event, never both.
    // Below zero neither fires.
    if (m_ItemCounter > 0)
        FireEvent("OnItemCounterChange");
    else if (m_ItemCounter == 0)
        FireEvent("OnItemCounterFinished");
}

void CItem::PickUp(const SItemPickInfo& info)
{
    std::shared_ptr<IItemInventory> inventory = GetItemInventory();
    // Without an inventory, or for a used up item, the pick-up ends here with no sound, event or
    // save request.
    if (!inventory || m_ObjectState == kStateUsedUp)
        return;
    std::shared_ptr<CItem> self = std::static_pointer_cast<CItem>(GetSelf());
    if (!self)
        return;
    bool picked = false;
    // A presented item goes to the window, and OnCollected is not called in this branch.
    if ((info.flags & SItemPickInfo::kPresent) && m_Collectable) {
        if (std::shared_ptr<IItemPresenter> window = inventory->GetNewObjectWindow()) {
            window->Present(self, info);
            // False leaves the finding sound out for a presented item; the branch below plays it.
            OnPickedFromLocation(false);
            picked = true;
        }
    } else if (inventory->OnCollected(self, info)) {
        picked = true;
        // The cursor flag is tested before the instant one, so an item with both flies back to its
        // slot. For an item that isn't collectable neither flag counts.
        if ((info.flags & SItemPickInfo::kFromCursor) && m_Collectable) {
            inventory->StartReturnToSlotFlight(self, info);
        } else if ((info.flags & SItemPickInfo::kInstant) && m_Collectable) {
            // Both calls are made so that listeners get the same two events in the same order as
            // with a real flight, and the flight count returns to where it was.
            OnFlightStart();
            OnFlightEnd();
        } else {
            // An item that can't be kept still flies, but its object in the scene is hidden first.
            if (!m_Collectable && info.object)
                info.object->Hide();
            inventory->StartItemFlight(self, info);
        }
        OnPickedFromLocation(true);
    }
    // A find is progress: the next map switch writes the save.
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(picked ? GetProject() : nullptr))
        project->RequestSave();
    // Category Item, action Collect: the listeners of game events count a pick-up by these two numbers.
    ReportGameEvent(kItemEventCategory, kItemEventCollect, self, -1.0f);
}

void CItem::OnReturnedToMap()
{
    if (m_ObjectState == kStateUsedUp)
        return;
    std::shared_ptr<CItem> self = std::static_pointer_cast<CItem>(GetSelf());
    FireEvent("OnReturnedToMap");
    // The holder is looked up after the event, so a handler that moves the item decides who is
    // told. It gets the flight end first, then the return.
    if (std::shared_ptr<CHierarchyObject2D> holder = GetHolder()) {
        CallItemHolderFunction(holder, "ItemFlightEnd", self);
        CallItemHolderFunction(holder, "ItemReturnedToMap", self);
    }
}

int32_t CItem::GetFlightEndsOwed() const
{
    if (!IsEndOwed(kFlightEndOwed))
        return 0;
    // The flag stands for the first owed end and the bit field for the further ones: flag set and
    // field 2 means 3.
    return 1 + int32_t((GetObjectWord() & kMoreFlightEndsOwed) >> kMoreFlightEndsOwedShift);
}

void CItem::SetFlightEndsOwed(int32_t count)
{
    // Both parts are cleared first, so a count of zero or less leaves nothing owed. A count of 3
    // sets the flag and stores 2.
    uint32_t word = GetObjectWord() & ~(kFlightEndOwed | kMoreFlightEndsOwed);
    // The limit keeps the number inside its bit field; a larger one would spill into other bits of
    // the word.
    if (count > kMostFlightEndsOwed)
        count = kMostFlightEndsOwed;
    if (count > 0)
        word |= kFlightEndOwed | (uint32_t(count - 1) << kMoreFlightEndsOwedShift);
    SetObjectWord(word);
}

bool CItem::PutLandingInSave(bool landed)
{
    bool put = CGameObject::PutLandingInSave(landed);
    const uint32_t owedBits = kFlightEndOwed | kMoreFlightEndsOwed;
    if (!landed) {
        // Values are put aside only when instances are pending, so the restore needs the same
        // test; otherwise it would write stale numbers. The pending count must not change between
        // the two calls.
        if (m_pendingInstances > 0) {
            m_InstancesCollected = m_collectedAside;
            m_InstancesLeft = m_leftAside;
            // Only the owed bits are put back. Other bits of the word keep whatever they have
            // become in the meantime.
            SetObjectWord((GetObjectWord() & ~owedBits) | m_flightEndsOwedAside);
        }
        return put;
    }
    if (m_pendingInstances <= 0)
        return put;
    // Pending instances are booked as landed: with 1 collected, 3 left and 2 pending, the counts
    // become 3 and 1. The earlier values are kept for the call with false.
    m_collectedAside = m_InstancesCollected;
    m_leftAside = m_InstancesLeft;
    m_flightEndsOwedAside = GetObjectWord() & owedBits;
    for (int32_t i = 0; i < m_pendingInstances; ++i) {
        CountUp(m_InstancesCollected);
        CountDown(m_InstancesLeft);
    }
    // The counts are now booked, but the landing's events are not. Each pending instance is
    // therefore added as an owed end, which Update carries out later.
    SetFlightEndsOwed(GetFlightEndsOwed() + m_pendingInstances);
    return true;
}

bool CItem::IsAtRest() const
{
    // Landings still owed count as work to do, so the item doesn't pass for idle before Update has
    // run them.
    return !IsEndOwed(kFlightEndOwed) && CGameObject::IsAtRest();
}

void CItem::Update(float dt)
{
    CGameObject::Update(dt);
    // Read before the call and captured, because GetFlightEndsOwed gives 0 once the flag is down.
    const int32_t owed = GetFlightEndsOwed();
    FireOwedEnd(kFlightEndOwed, [this, owed] {
        SetObjectWord(GetObjectWord() & ~kMoreFlightEndsOwed);
        // RunLandingCalls and not OnFlightEnd: the instances were already counted in
        // PutLandingInSave, and OnFlightEnd could count them a second time.
        for (int32_t i = 0; i < owed; ++i)
            RunLandingCalls();
    });
}

void CItem::OnFlightStart()
{
    // Counted before the event, so a handler that asks IsShownInSlot already sees the flight.
    ++m_flightsInProgress;
    FireEvent("OnFlightStart");
}

void CItem::OnFlightEnd()
{
    // One landing books one instance: with 1 collected and 2 pending, the result is 2 and 1. This
    // comes before the landing calls because the slot's icon and counter text are built from the
    // count. A flight without a pending instance changes no counts.
    if (m_pendingInstances > 0) {
        CountUp(m_InstancesCollected);
        --m_InstancesLeft;
        --m_pendingInstances;
    }
    RunLandingCalls();
}

void CItem::RunLandingCalls()
{
    std::shared_ptr<CItem> self = std::static_pointer_cast<CItem>(GetSelf());
    // The effect belongs to an item that has left the scene; a landing in any earlier state goes
    // without it.
    if (m_ObjectState > kStateInScene)
        SpawnDockParticle();
    RefreshOwnerSlot();
    // An arrival without a started flight (an instant collect, an owed landing after a load) never counts
    // below zero.
    if (m_flightsInProgress > 0)
        --m_flightsInProgress;
    FireEvent("OnFlightEnd");
    // The owner is read after the event, so the call goes to the slot or object that holds the
    // item once the handlers are done.
    if (std::shared_ptr<CHierarchyObject2D> owner = GetOwnerSlotObject())
        CallItemHolderFunction(owner, "ItemFlightEnd", self);
}

void CItem::SetOwnerSlot(const std::shared_ptr<CHierarchyObject2D>& slot)
{
    if (slot)
        m_OwnerSlot = reference_ptr<CHierarchyObject2D>(slot);
    else
        m_OwnerSlot.Reset();
}

void CItem::SetItemObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    // An object of another type leaves m_ItemObject empty, yet it can still become the owner
    // below.
    std::shared_ptr<CItemObject> itemObject = CastByClassDescriptor<CItemObject>(object);
    if (itemObject)
        m_ItemObject = reference_ptr<CItemObject>(itemObject);
    else
        m_ItemObject.Reset();
    // Fills an empty owner only, so a slot set by CInventorySlot::PutItem is not replaced by the
    // scene object.
    if (m_OwnerSlot.IsNull() && object)
        m_OwnerSlot = reference_ptr<CHierarchyObject2D>(object);
}

bool CItem::IsCompleted() const
{
    if (m_Type == kTypeParts)
        return m_InstancesCollected >= m_PartsNeeded;
    // Items not made of parts are complete with the first collected instance, which is also when
    // the slot starts to tint their counter.
    return m_InstancesCollected > 0;
}

std::shared_ptr<CHierarchyObject2D> CItem::GetOwnerSlotObject() const
{
    return const_cast<reference_ptr<CHierarchyObject2D>&>(m_OwnerSlot).Lock();
}

std::shared_ptr<IItemSlot> CItem::GetOwnerSlot() const
{
    // Empty when the owner is no IItemSlot, which the callers take as having no slot to refresh or
    // to show an effect in.
    return std::dynamic_pointer_cast<IItemSlot>(GetOwnerSlotObject());
}

std::shared_ptr<CItemObject> CItem::GetItemObject() const
{
    return const_cast<reference_ptr<CItemObject>&>(m_ItemObject).Lock();
}

std::shared_ptr<CHierarchyObject2D> CItem::GetHolder() const
{
    if (std::shared_ptr<CHierarchyObject2D> owner = GetOwnerSlotObject())
        return owner;
    return GetItemObject();
}

std::string CItem::GetInventoryIcon() const
{
    const bool parts = m_Type == kTypeParts;
    const bool groupReached = m_InstancesCollected >= m_GroupIconCount;
    if (parts && IsCompleted() && !m_CompletedIconImage.empty())
        return m_CompletedIconImage;
    // With a group count of 3, two instances give the plain icon and three the group icon. A
    // complete set of parts takes the group icon even below that count, if it has no completed
    // icon.
    if (!m_GroupIconImage.empty() &&
        ((parts && IsCompleted()) || ((parts || m_Type == kTypeMultiple) && groupReached)))
        return m_GroupIconImage;
    if (!m_IconImage.empty())
        return m_IconImage;
    return kNoTexture;
}

namespace {

// The icon rules the box and the hand share: the completed icon, then the group icon with the group count
// counted for part items only, then the plain icon; empty when none applies.
std::string ItemBoxOrHandIcon(const CItem& item)
{
    const bool parts = item.m_Type == CItem::kTypeParts;
    const bool completed = item.IsCompleted();
    if (parts && completed && !item.m_CompletedIconImage.empty())
        return item.m_CompletedIconImage;
    if (!item.m_GroupIconImage.empty() && parts &&
        (completed || item.m_InstancesCollected >= item.m_GroupIconCount))
        return item.m_GroupIconImage;
    return item.m_IconImage;
}

} // namespace

std::string CItem::GetBoxIcon() const
{
    // The box's own image wins over all the others, whatever the count.
    if (!m_ItemBoxIconImage.empty())
        return m_ItemBoxIconImage;
    std::string icon = ItemBoxOrHandIcon(*this);
    return icon.empty() ? std::string(kNoTexture) : icon;
}

std::string CItem::GetHandIcon() const
{
    std::string icon = ItemBoxOrHandIcon(*this);
    // The hand falls back to the item's own texture, unlike the slot and the box, which use
    // kNoTexture.
    return icon.empty() ? GetTextureName() : icon;
}

const std::string& CItem::GetDisplayName() const
{
    // The result is a reference to a member, so it is valid only while the item lives. With one
    // instance, or without a plural name, the plain name is used.
    if (m_InstancesCollected > 1 && !m_ItemNameMultiple.empty())
        return m_ItemNameMultiple;
    return m_ItemName;
}

std::string CItem::GetCounterText() const
{
    // Parts read as collected of needed, such as "2/5"; other items show the bare number, such as
    // "3".
    if (m_Type == kTypeParts)
        return std::to_string(m_InstancesCollected) + "/" + std::to_string(m_PartsNeeded);
    return std::to_string(m_InstancesCollected);
}

bool CItem::IsShownInSlot() const
{
    // With 3 instances, taking the item in hand leaves the rest visible in the slot; with 1, or
    // for the other types, the slot looks empty.
    if (m_ObjectState == kStateInHand)
        return m_Type == kTypeMultiple && m_InstancesCollected > 1;
    if (m_Type == kTypeSingle)
        return m_flightsInProgress <= 0;
    // A flight that brings a pending instance doesn't hide those already there: 1 collected, 1
    // flying and 1 pending shows. With nothing pending the flight carries the collected one
    // itself, so the slot hides it.
    const bool asParts = m_InstancesCollected >= 1 && !(m_flightsInProgress > 0 && m_pendingInstances <= 0);
    if (m_Type == kTypeParts)
        return asParts;
    // Two or more instances show whatever is flying.
    if (m_InstancesCollected > 1)
        return true;
    return m_InstancesCollected == 1 && asParts;
}

bool CItem::IsCounterShown() const
{
    // A single item of the multiple type has no number, while parts show theirs from the first one
    // on, as in "1/3".
    return IsShownInSlot() && m_Type != kTypeSingle && (m_Type != kTypeMultiple || m_InstancesCollected > 1);
}

void CItem::SpawnDockParticle()
{
    if (m_DockParticleSpawned)
        return;
    std::shared_ptr<IItemSlot> slot = GetOwnerSlot();
    if (!slot)
        return;
    // Set only once a slot is found, so a landing without one leaves the effect for a later
    // landing. The flag is a bound field, and the effect comes once per item.
    m_DockParticleSpawned = true;
    slot->StartDockParticle();
}

void CItem::OnPickedFromLocation(bool playSound)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    FireTrigger("OnPickedFromLocation");
    FireEvent("OnPickedFromLocation");
    // The sound depends on whether the item can be kept; both sounds were registered in
    // SetHierarchy.
    if (playSound)
        PlayMechanicsSound(m_Collectable ? kItemFindingSound : kItemStaticFindingSound);
}

int32_t CItem::ConsumeInstance()
{
    if (m_Type != kTypeMultiple) {
        // A single item or a set of parts is spent whole, whatever its count. This drops only the
        // item's side of the link; the slot still refers to the item until ClearSlot.
        SetOwnerSlot(nullptr);
        m_ObjectState = kStateUsedUp;
        m_InstancesCollected = 0;
    } else {
        CountDown(m_InstancesCollected);
        // From 3 to 2 the item goes back to the inventory. From 1 to 0 it gives up its slot,
        // unless an instance is still pending, which needs that slot to land in.
        if (m_InstancesCollected < 1 && m_pendingInstances <= 0) {
            SetOwnerSlot(nullptr);
            // With instances left the item returns to the scene state, so it can be collected
            // again; otherwise it is used up.
            m_ObjectState = m_InstancesLeft >= 1 ? kStateInScene : kStateUsedUp;
        } else {
            m_ObjectState = kStateInInventory;
        }
        // Updates icon and counter for the new count. If the slot was given up just above, there
        // is none to refresh and this does nothing.
        RefreshOwnerSlot();
    }
    return m_InstancesCollected;
}

void CItem::RefreshOwnerSlot() const
{
    if (std::shared_ptr<IItemSlot> slot = GetOwnerSlot())
        slot->RefreshItemDisplay();
}

TOVIK_IMPLEMENT_CLASS(CItem, 0)
{
    bind.Field("Collectable", &CItem::m_Collectable)
        .Description("Flag that indicates whether object can be in the inventory.");
    bind.Field("Item name", &CItem::m_ItemName, FIELD_TEXT);
    bind.Field("Item name (multiple instances)", &CItem::m_ItemNameMultiple, FIELD_TEXT);
    bind.Field("Icon Image", &CItem::m_IconImage, FIELD_FILE_NAME)
        .Group("Graphics")
        .FileFilter(kItemImageFilter);
    bind.Field("Group Icon Image", &CItem::m_GroupIconImage, FIELD_FILE_NAME)
        .Group("Graphics")
        .FileFilter(kItemImageFilter);
    bind.Field("Completed Icon Image", &CItem::m_CompletedIconImage, FIELD_FILE_NAME)
        .Group("Graphics")
        .FileFilter(kItemImageFilter);
    bind.Field("Item Box Icon Image", &CItem::m_ItemBoxIconImage, FIELD_FILE_NAME)
        .Group("Graphics")
        .FileFilter(kItemImageFilter);
    bind.Field("Hotspot Offset", &CItem::m_HotspotOffset);
    bind.Field("Parts Needed", &CItem::m_PartsNeeded);
    bind.Field("Group Icon Count", &CItem::m_GroupIconCount);
    bind.Field("instances left", &CItem::m_InstancesLeft);
    bind.Field("Skip fly animation", &CItem::m_SkipFlyAnimation);
    bind.Field("Type", &CItem::m_Type).Flags(FIELD_EDITOR_40);
    bind.Field("Object state", &CItem::m_ObjectState).Flags(FIELD_EDITOR_1);
    bind.Field("Dock Particle Spawned", &CItem::m_DockParticleSpawned).Flags(FIELD_EDITOR_1);
    // The collected count is bound, while m_pendingInstances and m_flightsInProgress are not.
    // PutLandingInSave therefore has to turn pending instances into counts and owed ends.
    bind.Field("instances Collected", &CItem::m_InstancesCollected).Flags(FIELD_EDITOR_1);
    bind.Field("Item Counter", &CItem::m_ItemCounter).Flags(FIELD_EDITOR_1);
    bind.Field("Owner Slot", &CItem::m_OwnerSlot).Flags(FIELD_EDITOR_1);
    bind.Field("Item Object", &CItem::m_ItemObject).Flags(FIELD_EDITOR_1);
    bind.Group("Logic");
    // These names must match the strings given to FireEvent in the methods above.
    bind.EventSlot("OnPickedFromLocation").Values(&MakeActionClassList);
    bind.EventSlot("OnReturnedToMap").Values(&MakeActionClassList);
    bind.EventSlot("OnFlightStart").Values(&MakeActionClassList);
    bind.EventSlot("OnFlightEnd").Values(&MakeActionClassList);
    bind.EventSlot("OnItemCounterChange").Values(&MakeActionClassList);
    bind.EventSlot("OnItemCounterFinished").Values(&MakeActionClassList);
    bind.EventSlot("OnItemDrop").Values(&MakeActionClassList);
    bind.Function(MakeFunctionDef("OnReturnedToMap", &CItem::CallOnReturnedToMap));
    bind.Function(MakeFunctionDef("OnFlightEnd", &CItem::CallOnFlightEnd));
    bind.Function(MakeFunctionDef("OnFlightStart", &CItem::CallOnFlightStart));
    // This is the trigger that OnPickedFromLocation fires with FireTrigger, next to the event slot
    // of the same name.
    bind.Event(MakeTriggerDef<void()>("OnPickedFromLocation"));
    bind.Event(MakeTriggerDef<void()>("OnDroppedToInventory"));
}

} // namespace Tovik
