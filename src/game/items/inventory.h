// CInventory, the inventory bar of the classic item model: the slot bar whose slots hold items, the current
// inventory every item user reaches, the item in hand (taken from a slot or straight from the scene), its
// input filter, its use on a scene object, its drop back into the bar or the scene, and the collecting of
// found items with the flights of their icons.
#pragma once

#include "core/math_types.h"
#include "game/items/inventory_base.h"
#include "game/items/new_object_panel.h"
#include "game/items/open_behaviors.h"
#include "game/items/slot_bar_inventory.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CGameObject;
class CInventorySlot;
class CItemFlight;
class CNewObjectPanel;
class CPanel;

class CInventory : public CInventoryBase,
                   public ISlotBarInventory,
                   public IItemWindowFlights,
                   public IInventoryItemsOpen {
    TOVIK_CLASS(CInventory, CInventoryBase)
public:
    // "HandState": how the current hand gesture shows the item.
    static constexpr int kHandMouseDrag = 0;
    static constexpr int kHandMouseGrab = 1;
    static constexpr int kHandTouchDrag = 2;
    static constexpr int kHandTouchGrab = 3;
    static constexpr int kHandNoGesture = 4;
    // The cursor layer of the item in hand.
    static constexpr int kHandCursorLayer = 12;
    // The tint of the picture in hand while it lies over the bar, which does not take it (an item that
    // is not collectable, as one taken out of an item box, goes back where it came from).
    static constexpr color kRefusedHandTint{0.55f, 0.55f, 0.55f, 0.6f};
    // The defaults of the pause and panel start positions, and the start of a flight from the scene
    // without a picked object.
    static constexpr float kDefaultPointX = 512.0f;
    static constexpr float kDefaultPointY = 384.0f;
    static constexpr float kNoObjectStartX = 0.0f;
    static constexpr float kNoObjectStartY = 768.0f;
    // Flight object names are this prefix, a number below kFlightNameTries and "__".
    static constexpr const char* kFlightNamePrefix = "____ITEM__FLIGHT__";
    static constexpr int kFlightNameTries = 100;
    static constexpr const char* kDragPanelName = "drag_item_panel";
    static constexpr const char* kPickSound = "Item_Pick_from_Inventory";
    static constexpr const char* kPutSound = "Item_Putting_in_Inventory";
    static constexpr const char* kHintSound = "Hint_New_Evidence_Available";
    // The engine key of the item cheat (F2).
    static constexpr int kCheatKey = 83;

    CInventory();
    ~CInventory() override;

    // The current inventory: the first attached while it lives; empty when there is none.
    static std::shared_ptr<CInventory> GetInstance();

    // ---- The hierarchy object and the bar ------------------------------------------------------------

    // The bar's update; then, outside the editor and under the cheat profile, F2 grants the cheat items.
    void Update(float dt) override;
    // Attaching publishes the inventory as the current one when there is none; in the editor the
    // inventory's mechanics sounds are declared.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // Clears the hand's cursor image, withdraws the current inventory when it is this one, empties the
    // hand, then the bar's detach.
    void DetachAll() override;
    // The bar's activation; then the item stored in state 2 in a slot becomes the item in hand again, shown
    // and with its input filter.
    void Enter() override;
    // The counters' font for "Item Count Charset", with the counter glyphs.
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // True while an item is in hand, else the panel's answer.
    bool IsInFlight(float& remaining) const override;
    // The panel's finish, then the item in hand is put back.
    void FinishFlight() override;
    // The bar's rules; and not while an item is in hand, a slot holds a flying item or the bar is kept open.
    bool CanAutoHide() override;
    ISlotBarInventory* GetSlotBarInventory() override { return this; }
    // The items-block behaviour and the bar share the open flag.
    void SetOpen(bool open) override { CInventoryBase::SetOpen(open); }

    // ---- The item in hand -----------------------------------------------------------------------------

    std::shared_ptr<CItem> GetSelectedItem() override;
    // Changes the hand without filter or redraw.
    void SetSelectedItem(const std::shared_ptr<CItem>& item);
    std::shared_ptr<CInventorySlot> GetHandSlot() const { return m_handSlot.lock(); }
    int GetHandState() override { return m_handState; }
    void SetHandState(int state) { m_handState = state; }
    // Whether the item in hand is shown refused: it is not collectable and the pointer lies over the bar.
    bool IsHandRefusedOverBar() const { return m_handRefusedOverBar; }
    // Takes a collectable item from its slot into the hand (the held one goes back to its own slot).
    void SelectItem(const std::shared_ptr<CItem>& item) override;
    bool HoldStaticItem(const std::shared_ptr<CItem>& item) override;
    bool ReleaseStaticItem(const std::shared_ptr<CItem>& item) override;
    // Lets go of a non-collectable item in hand and returns it; empty otherwise.
    std::shared_ptr<CItem> TakeSelectedItem();
    // Swaps the non-collectable item in hand for another one.
    bool ExchangeStaticItem(const std::shared_ptr<CItem>& item);
    // Takes the item into the hand when needed and uses it on the target through its "UseOnObject".
    void UseSelectedItemOnObject(const std::shared_ptr<CItem>& item,
                                 const std::shared_ptr<CGameObject>& target);
    // Puts the item in hand back: a collectable one into its slot, another to its holder.
    void DropSelected(bool immediate) override;
    // The registered "DropSelected": with the drop animation.
    void DropSelectedAnimated() { DropSelected(false); }
    // Takes an item out of play after it was used or destroyed.
    void RemoveItem(const std::shared_ptr<CItem>& item);
    void ReleaseToItemBox(const std::shared_ptr<CItem>& item) override;
    // False for an empty item; otherwise as ReleaseToItemBox, true.
    bool ReleaseItemToBox(const std::shared_ptr<CItem>& item);
    // Whether the verdict of using the item on the target is yes: the target's item-use reaction run as a
    // hint probe (or its acceptance of every item); reports the item-use game event.
    static bool CheckItemUse(const std::shared_ptr<CGameObject>& target, const std::shared_ptr<CItem>& item);
    // Rule set 3 of the widgets input filter: only what can take an item gets input.
    void ApplyHandInputFilter();
    void ClearHandInputFilter();
    // Whether the player may put the item in hand back ("Property Player Can Drop Item").
    bool CanPlayerDropItem() const { return m_PropertyPlayerCanDropItem; }
    void SetPlayerCanDropItem(bool allowed) { m_PropertyPlayerCanDropItem = allowed; }

    // ---- Gestures on the item targets (slots, item objects, boxes) ------------------------------------

    bool UsesDragGesture() override;
    void ShowDraggedItem(bool show) override { SetDraggedItemShown(show); }
    void OnHandDragStart(SDragGestureEventInfo* info, const std::shared_ptr<CWidget>& widget,
                         const std::shared_ptr<CItem>& item) override;
    void OnHandDragUpdate(SDragGestureEventInfo* info) override;
    void OnHandDragEnd(SDragGestureEventInfo* info) override;
    void OnHandDragCancel(SDragGestureEventInfo* info) override;
    void OnHandGrabStart(SGrabGestureEventInfo* info, const std::shared_ptr<CWidget>& widget,
                         const std::shared_ptr<CItem>& item) override;
    void OnHandGrabUpdate(SGrabGestureEventInfo* info) override;
    void OnHandGrabEnd(SGrabGestureEventInfo* info) override;
    void OnHandGrabCancel(SGrabGestureEventInfo* info) override;
    bool AnswersHandGestureOf(const std::shared_ptr<CWidget>& target) override;
    // A drag or grab start a derived inventory takes over; this one takes none.
    virtual bool InterceptDragStart(SDragGestureEventInfo* info, const std::shared_ptr<CWidget>& widget,
                                    const std::shared_ptr<CItem>& item);
    virtual bool InterceptGrabStart(SGrabGestureEventInfo* info, const std::shared_ptr<CWidget>& widget,
                                    const std::shared_ptr<CItem>& item);
    // The widget the current grab started on.
    std::shared_ptr<CWidget> GetGrabWidget() const { return m_grabWidget.lock(); }
    // The gesture's target becomes the one the item in hand answers (none when the hand stayed empty).
    void RememberHandTaker(const std::shared_ptr<CWidget>& widget);

    // ---- The slots and the items of the bar ----------------------------------------------------------

    // Lays the slots out again after an item left the bar.
    void RelayoutSlots() override;
    // Every item a slot holds, then a non-collectable item in hand.
    void CollectItems(std::vector<std::shared_ptr<CItem>>& items);
    // The slot that holds the item, or empty.
    std::shared_ptr<CInventorySlot> FindSlotOf(const std::shared_ptr<CItem>& item) const;
    // "Item panel" resolved as the new-object window.
    std::shared_ptr<CNewObjectPanel> GetNewObjectPanel();
    std::shared_ptr<IItemPresenter> GetNewObjectWindow() override;
    std::string GetCounterFont() override { return m_Font; }
    color GetCompletedColor() override { return m_CompletedColor; }

    // ---- Collecting into the bar and the item flights --------------------------------------------------

    // The collect operation: true when the item was taken in.
    bool OnCollected(const std::shared_ptr<CItem>& item, const SItemPickInfo& info) override;
    // Flights from the scene, out of the new-object window, back into the slot and back to the scene.
    void StartItemFlight(const std::shared_ptr<CItem>& item, const SItemPickInfo& info) override;
    void StartPanelFlight(const std::shared_ptr<CItem>& item, const vec2& windowPoint,
                          const SItemPickInfo& info) override;
    void StartReturnToSlotFlight(const std::shared_ptr<CItem>& item, const SItemPickInfo& info) override;
    virtual void StartReturnToMapFlight(const std::shared_ptr<CItem>& item);
    // A new flight under the flight root that fits the item, with a name no sibling carries.
    virtual std::shared_ptr<CItemFlight> CreateItemFlight(const std::shared_ptr<CItem>& item);
    vec2 GetPausePosition();
    vec2 GetPanelStartPosition();
    std::shared_ptr<CHierarchyObject> GetFlightParticle();
    std::shared_ptr<CHierarchyObject> GetFlightEndParticle() override;
    // The scale at which an item's icon arrives in the slot, and the ratio of the item's scene to the bar's.
    vec2 GetArrivalScale(const std::shared_ptr<CItem>& item, const std::shared_ptr<CHierarchyObject2D>& slot);
    vec2 GetSceneRatio(const std::shared_ptr<CItem>& item, const std::shared_ptr<CHierarchyObject>& flight);
    // Reveals the item's slot for "Inv Up Time After Hint" seconds.
    void ShowItemSlot(const std::shared_ptr<CItem>& item);
    // The hint system points at an item in the bar.
    void HighlightItemForHint(const std::shared_ptr<CItem>& item);
    // Whether a slot holds an item that is flying.
    bool HasBusySlot();
    void GrantCheatItems();
    // In the editor, declares the inventory's mechanics sounds.
    void RegisterMechanicsSounds();
    // The registered "OnDropAnimEnded": a return flight landed.
    void OnDropAnimEnded();

    // ---- Showing the item in hand ----------------------------------------------------------------------

    // Shows the item in hand as HandState says (cursor image, drag panel or grabbed-item icon), or removes
    // every presentation with an empty hand.
    void RefreshHand() override;
    void SetDraggedItemShown(bool show);
    void EnsureDragPanel();
    std::shared_ptr<CPanel> GetDragPanel() const { return m_dragPanel.lock(); }
    // Where the item in hand is shown; the return flights start here.
    vec2 GetHandPosition();
    // A grab start's part of the grabbed-item icon: it moves to the point; and the icon itself (the
    // HUD's cursor-context object of a touch grab), empty when there is none.
    void PlaceGrabbedItemIcon(const vec2& position);
    std::shared_ptr<CHierarchyObject2D> GetGrabbedItemIconObject();

    // ---- Reflected fields ------------------------------------------------------------------------------

    reference_ptr<CHierarchyObject> m_ItemPanel;
    float m_PauseTime = 0.25f;
    reference_ptr<CHierarchyObject2D> m_PausePosition;
    reference_ptr<CHierarchyObject2D> m_PanelStartPosition;
    reference_ptr<CHierarchyObject> m_Particle;
    reference_ptr<CHierarchyObject> m_FlightEndParticle;
    std::string m_Font = "Default";
    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    color m_CompletedColor{0.0f, 0.0f, 1.0f, 1.0f};
    std::string m_ItemCountCharset;
    bool m_ShowOnObjectCollect = true;
    float m_InvUpTimeAfterHint = 3.0f;
    bool m_PropertyPlayerCanDropItem = true;

protected:
    // The item in hand, its slot (empty for a non-collectable item) and the gesture that shows it.
    std::weak_ptr<CItem> m_handItem;
    std::weak_ptr<CInventorySlot> m_handSlot;
    int m_handState = kHandNoGesture;
    std::weak_ptr<CWidget> m_grabWidget;
    // The target of the drag or grab that took the item in hand, with that item: the hand answers only
    // that target's gestures while it holds the item (empty when the item came by other means).
    std::weak_ptr<CWidget> m_handTaker;
    std::weak_ptr<CItem> m_handTakerItem;
    std::weak_ptr<CPanel> m_dragPanel;
    bool m_handRefusedOverBar = false;

private:
    // The steps of the use on the object under the pointer that the gesture ends share: the verdict, the
    // object's "UseOnObject" with the item in hand and its "OnClick". False when no use was tried.
    bool UseOnPointerObject(const std::shared_ptr<CHierarchyObject>& object, bool clickWithoutUse,
                            bool& tried);
    // The tap indicator for a missed tap, when the project's tap settings ask for it.
    void ShowMissTap(const vec2& position);
    // The HUD's cursor-context text and object cleared.
    void ClearCursorContext(bool object, bool text);
    // The widgets input manager drops its current press-to-release interaction.
    void DropInputInteraction();
    void Publish();

    // The shared steps of the flights: the speed settings, and the record's own picture.
    void ApplyFlightSpeed(CItemFlight& flight) const;
    static void ApplyFlightTexture(CItemFlight& flight, const SItemPickInfo& info);
    // The presentation of the item in hand: refresh (RefreshHand) or, without it, the variations of
    // SetDraggedItemShown; removed altogether with an empty hand.
    void ShowHand(bool refresh);
    void HideHandPresentation();
    // The colour the picture in hand is drawn in: the item's, tinted while it is refused over the bar.
    color HandColor(const CItem& item) const;
    // Follows the pointer: an item that is not collectable is shown refused while the pointer lies over
    // the bar or its slots panel, and shown as it is again when the pointer leaves them.
    void ShowWhetherTheBarTakesTheHand();
    // The ratio of the item's scene to the bar's; anyItem for the dragged item's rule.
    vec2 GetHandScale(const CItem& item, bool anyItem) const;
};

} // namespace Tovik
