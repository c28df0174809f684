// CItem, the definition and live state of one inventory item (names, icons, parts and instances, where it
// is and who holds it), the pick-up record handed around on its way in, and the small interfaces through
// which an item reaches the inventory bar, its slot and the new-object window.
#pragma once

#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CItem;
class CItemObject;
struct SDragGestureEventInfo;
struct SGrabGestureEventInfo;

// The pick-up record: how a picked item goes in, from which scene object and with which flight picture.
struct SItemPickInfo {
    // Collect at once, without a flight.
    static constexpr uint32_t kInstant = 0x02;
    // Collect with a flight from the cursor position.
    static constexpr uint32_t kFromCursor = 0x04;
    // Present the item in the new-object window first.
    static constexpr uint32_t kPresent = 0x08;
    // "texture" replaces the item's icon for the flight.
    static constexpr uint32_t kCustomTexture = 0x10;

    uint32_t flags = 0;
    // The picked scene object; empty when the item is not picked from a scene.
    std::shared_ptr<CHierarchyObject2D> object;
    std::string texture;
};

// The new-object window as the item sees it.
class IItemPresenter {
public:
    virtual ~IItemPresenter() = default;
    // Shows the item until it is dropped into the bar; false when the window refuses it.
    virtual bool Present(const std::shared_ptr<CItem>& item, const SItemPickInfo& info) = 0;
};

// An inventory slot as its item sees it.
class IItemSlot {
public:
    virtual ~IItemSlot() = default;
    // Shows the item's current icon and counter again.
    virtual void RefreshItemDisplay() = 0;
    // Starts the slot's dock particle.
    virtual void StartDockParticle() = 0;
};

// The inventory bar as the items, the scene item objects and the item boxes see it; the inventory installs
// it (SetItemInventory) and every call site does nothing while none is installed.
class IItemInventory {
public:
    virtual ~IItemInventory() = default;

    // The collect operation: runs the inventory's own actions and decides whether and where the item goes.
    virtual bool OnCollected(const std::shared_ptr<CItem>& item, const SItemPickInfo& info) = 0;
    // The drop animation: the item flies from the cursor position back to its slot.
    virtual void StartReturnToSlotFlight(const std::shared_ptr<CItem>& item, const SItemPickInfo& info) = 0;
    // The flight of a picked item from the record's scene object to the item's slot.
    virtual void StartItemFlight(const std::shared_ptr<CItem>& item, const SItemPickInfo& info) = 0;
    // The bar's new-object window; empty when it has none.
    virtual std::shared_ptr<IItemPresenter> GetNewObjectWindow() = 0;

    // The item in hand, empty when the hand is empty.
    virtual std::shared_ptr<CItem> GetSelectedItem() = 0;
    // Puts the item in hand back (at once, or with its drop animation).
    virtual void DropSelected(bool immediate) = 0;
    // An item goes into an item box: a collectable item in the hand leaves its slot, and the item stops
    // being collectable.
    virtual void ReleaseToItemBox(const std::shared_ptr<CItem>& item) = 0;
    // Lets go of a non-collectable item in the hand; false when the item is not the one in the hand.
    virtual bool ReleaseStaticItem(const std::shared_ptr<CItem>& item) = 0;
    // Takes a non-collectable item into the empty hand; false otherwise.
    virtual bool HoldStaticItem(const std::shared_ptr<CItem>& item) = 0;
    // Whether items are carried by a drag gesture as well as by a grab.
    virtual bool UsesDragGesture() = 0;
    // Shows or hides the icon of the item being carried.
    virtual void ShowDraggedItem(bool show) = 0;

    // A drag or grab that starts on a scene object or a box carries the item; the further gestures are
    // handed on unchanged.
    virtual void OnHandDragStart(SDragGestureEventInfo* info, const std::shared_ptr<CWidget>& widget,
                                 const std::shared_ptr<CItem>& item) = 0;
    virtual void OnHandDragUpdate(SDragGestureEventInfo* info) = 0;
    virtual void OnHandDragEnd(SDragGestureEventInfo* info) = 0;
    virtual void OnHandDragCancel(SDragGestureEventInfo* info) = 0;
    virtual void OnHandGrabStart(SGrabGestureEventInfo* info, const std::shared_ptr<CWidget>& widget,
                                 const std::shared_ptr<CItem>& item) = 0;
    virtual void OnHandGrabUpdate(SGrabGestureEventInfo* info) = 0;
    virtual void OnHandGrabEnd(SGrabGestureEventInfo* info) = 0;
    virtual void OnHandGrabCancel(SGrabGestureEventInfo* info) = 0;
    // Whether the further gestures of the target (update, end, cancel) reach the item in hand: an item
    // taken by a drag or a grab answers only that gesture's target, so a second finger's gesture on
    // another target neither lets it go nor uses it.
    virtual bool AnswersHandGestureOf(const std::shared_ptr<CWidget>& /*target*/) { return true; }
};

// Installs the current inventory (an empty pointer withdraws it). Only a weak pointer is kept.
void SetItemInventory(const std::shared_ptr<IItemInventory>& inventory);
// The current inventory while it lives, else empty.
std::shared_ptr<IItemInventory> GetItemInventory();

// The eight gesture hooks of an item target (a scene item object, an item box, an inventory slot): a drag or
// grab that starts on the target hands the current inventory the target and the item it holds (the expression
// itemOf, evaluated on the target; empty when it holds none), and the further gestures go on unchanged. The
// first macro declares the overrides in the class, the second defines them.
#define TOVIK_ITEM_TARGET_GESTURES_DECLARE()                                                                 \
    void DragStart(SDragGestureEventInfo* info) override;                                                    \
    void DragUpdate(SDragGestureEventInfo* info) override;                                                   \
    void DragEnd(SDragGestureEventInfo* info) override;                                                      \
    void DragCancel(SDragGestureEventInfo* info) override;                                                   \
    void GrabStart(SGrabGestureEventInfo* info) override;                                                    \
    void GrabUpdate(SGrabGestureEventInfo* info) override;                                                   \
    void GrabEnd(SGrabGestureEventInfo* info) override;                                                      \
    void GrabCancel(SGrabGestureEventInfo* info) override;

#define TOVIK_ITEM_TARGET_GESTURE_FORWARD(Class, Hook, Info, Call)                                           \
    void Class::Hook(Info* info)                                                                             \
    {                                                                                                        \
        if (std::shared_ptr<IItemInventory> inventory = GetItemInventory())                                  \
            inventory->Call;                                                                                 \
    }

// The further gestures of a carry reach the inventory only while the item in hand answers the target.
#define TOVIK_ITEM_TARGET_GESTURE_FOLLOW(Class, Hook, Info, Call)                                            \
    void Class::Hook(Info* info)                                                                             \
    {                                                                                                        \
        std::shared_ptr<IItemInventory> inventory = GetItemInventory();                                      \
        if (inventory &&                                                                                     \
            inventory->AnswersHandGestureOf(std::static_pointer_cast<CWidget>(GetSelfObject())))             \
            inventory->Call;                                                                                 \
    }

#define TOVIK_ITEM_TARGET_GESTURES_DEFINE(Class, itemOf)                                                     \
    TOVIK_ITEM_TARGET_GESTURE_FORWARD(                                                                       \
        Class, DragStart, SDragGestureEventInfo,                                                             \
        OnHandDragStart(info, std::static_pointer_cast<CWidget>(GetSelfObject()), itemOf))                   \
    TOVIK_ITEM_TARGET_GESTURE_FOLLOW(Class, DragUpdate, SDragGestureEventInfo, OnHandDragUpdate(info))       \
    TOVIK_ITEM_TARGET_GESTURE_FOLLOW(Class, DragEnd, SDragGestureEventInfo, OnHandDragEnd(info))             \
    TOVIK_ITEM_TARGET_GESTURE_FOLLOW(Class, DragCancel, SDragGestureEventInfo, OnHandDragCancel(info))       \
    TOVIK_ITEM_TARGET_GESTURE_FORWARD(                                                                       \
        Class, GrabStart, SGrabGestureEventInfo,                                                             \
        OnHandGrabStart(info, std::static_pointer_cast<CWidget>(GetSelfObject()), itemOf))                   \
    TOVIK_ITEM_TARGET_GESTURE_FOLLOW(Class, GrabUpdate, SGrabGestureEventInfo, OnHandGrabUpdate(info))       \
    TOVIK_ITEM_TARGET_GESTURE_FOLLOW(Class, GrabEnd, SGrabGestureEventInfo, OnHandGrabEnd(info))             \
    TOVIK_ITEM_TARGET_GESTURE_FOLLOW(Class, GrabCancel, SGrabGestureEventInfo, OnHandGrabCancel(info))

class CItem : public CGameObject {
    TOVIK_CLASS(CItem, CGameObject)
public:
    // "Type".
    static constexpr int32_t kTypeSingle = 0;
    static constexpr int32_t kTypeParts = 1;
    static constexpr int32_t kTypeMultiple = 2;
    // "Object state".
    static constexpr int32_t kStateUsedUp = -1;
    static constexpr int32_t kStateInScene = 0;
    static constexpr int32_t kStateInInventory = 1;
    static constexpr int32_t kStateInHand = 2;
    // The texture name that stands for no texture.
    static const char* const kNoTexture;

    CItem();
    ~CItem() override;

    // The names are cursor-context texts, drawn with the HUD's cursor-context label font.
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // Attaching lists the finding sounds the item plays.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // Links the item to its loaded scene object and repairs a "Group Icon Count" of -1.
    void PostLoad() override;
    // The landing of instances on their way into the bar is owed: a save as played writes them counted in,
    // as their landing counts them, with this bit and, in kMoreFlightEndsOwed, how many landings beyond the
    // first are owed; a load (which keeps no flight, so finds them in the bar) runs at the item's first
    // update what each of those landings would have run, once a landing. A save that holds the bit alone
    // owes one landing.
    static constexpr uint32_t kFlightEndOwed = 1u << 27;
    static constexpr unsigned kMoreFlightEndsOwedShift = 28;
    static constexpr uint32_t kMoreFlightEndsOwed = 7u << kMoreFlightEndsOwedShift;
    // The most landings the word can owe; instances beyond them on their way at a save are counted in, but
    // their landings' calls are not run after the load.
    static constexpr int32_t kMostFlightEndsOwed = 8;
    int32_t GetFlightEndsOwed() const;
    bool PutLandingInSave(bool landed) override;
    bool IsAtRest() const override;
    void Update(float dt) override;
    // The item stands for its owner slot (tutorials point at the slot).
    bool HasLinkedWidget() override { return true; }
    WidgetPtr GetLinkedWidget() override;
    void ApplyClassDefaults() override;
    // Used up: inactive; in the bar or the hand: active; in a scene: held by an active box, or shown.
    bool IsActive() const override;
    bool CanGlimmer() const override { return false; }

    virtual void CheatCollect();
    virtual void DecrementCounter();
    virtual void AddPendingInstance()
    {
        ++m_pendingInstances;
        NoteMovementUnderWay();
    }
    virtual void PickUp(const SItemPickInfo& info);
    virtual void OnReturnedToMap();
    virtual void OnFlightStart();
    virtual void OnFlightEnd();
    virtual void SetOwnerSlot(const std::shared_ptr<CHierarchyObject2D>& slot);
    virtual void SetItemObject(const std::shared_ptr<CHierarchyObject2D>& object);
    virtual void SetObjectState(int32_t state) { m_ObjectState = state; }
    virtual void SetItemCounter(int32_t counter) { m_ItemCounter = counter; }
    virtual bool IsFlying() const { return m_flightsInProgress > 0; }
    virtual bool IsCollectable() const { return m_Collectable; }
    virtual bool IsCompleted() const;
    // The owner as an inventory slot; empty when the holder is something else.
    virtual std::shared_ptr<IItemSlot> GetOwnerSlot() const;
    virtual std::shared_ptr<CHierarchyObject2D> GetOwnerSlotObject() const;
    // The owner slot object when there is one, else the scene object.
    virtual std::shared_ptr<CHierarchyObject2D> GetHolder() const;
    virtual bool IsInInventory() const { return GetOwnerSlot() != nullptr; }
    virtual const vec2& GetHotspotOffset() const { return m_HotspotOffset; }
    virtual std::string GetInventoryIcon() const;
    virtual std::string GetBoxIcon() const;
    virtual std::string GetHandIcon() const;
    virtual const std::string& GetDisplayName() const;
    virtual const std::string& GetItemName() const { return m_ItemName; }
    virtual std::string GetCounterText() const;
    virtual int32_t GetType() const { return m_Type; }
    virtual int32_t GetObjectState() const { return m_ObjectState; }
    virtual int32_t GetPartsNeeded() const { return m_PartsNeeded; }
    virtual int32_t GetCollectedCount() const { return m_InstancesCollected; }
    virtual bool IsShownInSlot() const;
    virtual bool IsCounterShown() const;
    virtual bool SkipsFlyAnimation() const { return m_SkipFlyAnimation; }
    virtual void SpawnDockParticle();
    virtual void OnPickedFromLocation(bool playSound);
    // Uses one instance up; the collected count afterwards.
    virtual int32_t ConsumeInstance();

    // The scene object that stands for the item, resolved.
    std::shared_ptr<CItemObject> GetItemObject() const;
    int32_t GetFlightsInProgress() const { return m_flightsInProgress; }
    int32_t GetPendingInstances() const { return m_pendingInstances; }

    // The reflected functions without arguments (a flight and the holders call them by name).
    void CallOnReturnedToMap() { OnReturnedToMap(); }
    void CallOnFlightEnd() { OnFlightEnd(); }
    void CallOnFlightStart() { OnFlightStart(); }

    bool m_Collectable = true;
    std::string m_ItemName = "NO NAME";
    std::string m_ItemNameMultiple;
    std::string m_IconImage;
    std::string m_GroupIconImage;
    std::string m_CompletedIconImage;
    std::string m_ItemBoxIconImage;
    vec2 m_HotspotOffset;
    int32_t m_PartsNeeded = 0;
    int32_t m_GroupIconCount = 1;
    int32_t m_InstancesLeft = 1;
    bool m_SkipFlyAnimation = false;
    int32_t m_Type = kTypeSingle;
    int32_t m_ObjectState = kStateInScene;
    bool m_DockParticleSpawned = false;
    int32_t m_InstancesCollected = 0;
    int32_t m_ItemCounter = 0;
    reference_ptr<CHierarchyObject2D> m_OwnerSlot;
    reference_ptr<CItemObject> m_ItemObject;

private:
    // Refreshes the owner inventory slot when there is one.
    void RefreshOwnerSlot() const;
    void SetFlightEndsOwed(int32_t count);
    // What a landing in the bar runs once its instance is counted: the dock particle, the slot refreshed, the
    // item's "OnFlightEnd" list and its holder's "ItemFlightEnd"; a live landing and an owed one alike.
    void RunLandingCalls();

    int32_t m_flightsInProgress = 0;
    int32_t m_pendingInstances = 0;
    // The counts the item had before a save's write put its landing in their place.
    int32_t m_collectedAside = 0;
    int32_t m_leftAside = 0;
    uint32_t m_flightEndsOwedAside = 0;
};

// Calls the object's reflected function of that name without arguments, with the item as the sender;
// nothing when the object is empty or has no such function. True when it was called.
bool CallItemHolderFunction(const std::shared_ptr<CHierarchyObject>& object, const std::string& name,
                            const std::shared_ptr<CItem>& item);

} // namespace Tovik
