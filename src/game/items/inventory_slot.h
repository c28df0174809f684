// The places of the slot bar: CSlotBase, a gliding panel that registers with the nearest bar above it and
// keeps a display panel for an icon, and CInventorySlot, the slot of an item with its counter text, which
// hands every pointer gesture on it to the current inventory.
#pragma once

#include "core/math_types.h"
#include "game/items/item.h"
#include "game/scene/scene_buttons.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <set>
#include <string>

namespace Tovik {

class CInventoryBase;
class IGfxText2D;
class ISlotBarInventory;

class CSlotBase : public CMovablePanel {
    TOVIK_CLASS(CSlotBase, CMovablePanel)
public:
    CSlotBase();
    ~CSlotBase() override;

    // The panel's enter; then, outside the editor, a display panel when none is set.
    void Enter() override;
    // Leaves the old bar, then registers with the nearest bar above the new parent.
    void SetParent(const HierarchyObjectPtr& parent) override;

    virtual bool IsOccupied() const { return false; }
    virtual std::shared_ptr<CPanel> GetDisplayPanel() const
    {
        // Resolving the reference only refreshes its cache.
        return const_cast<reference_ptr<CPanel>&>(m_DisplayPanel).Lock();
    }
    // Shows the texture in the display panel, sized to it and centred; an empty name hides the panel.
    virtual void SetIcon(const std::string& textureName);

    std::shared_ptr<CInventoryBase> GetOwnerBar() const { return m_owner.lock(); }
    // The inventory the owner bar is, or empty (no owner, or a plain bar).
    ISlotBarInventory* GetOwnerInventory() const;

    reference_ptr<CPanel> m_DisplayPanel;

private:
    std::weak_ptr<CInventoryBase> m_owner;
};

class CInventorySlot : public CSlotBase, public IItemSlot {
    TOVIK_CLASS(CInventorySlot, CSlotBase)
public:
    // The cursor layer of the hover cursor over a slot.
    static constexpr int32_t kCursorLayer = 11;

    CInventorySlot();
    ~CInventorySlot() override;

    // Disabled while gliding; the icon and counter shown only while the item shows in the slot.
    void Update(float dt) override;
    void PrepareRender() override;
    // The older name of "Counter Offset": "Counter margin" n gives n:0.
    bool LoadUnknownProperty(const std::string& name, const std::string& group,
                             const std::string& text) override;
    void Enter() override;
    void DetachAll() override;
    void UpdateGfxVisibility() override;
    TOVIK_ITEM_TARGET_GESTURES_DECLARE()
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // Only while the owner inventory is open and unlocked: grab (and drag on touch) for a takeable item,
    // a tap otherwise.
    void GetExpectedGestures(std::set<int>& gestures) override;
    bool IsOccupied() const override { return GetItem() != nullptr; }

    // Takes the slot's item into the hand; the item in hand used on the slot.
    virtual void UseObject();
    virtual void UseOnObject(const std::shared_ptr<CItem>& item);
    // Places the counter text its offset away from the slot's lower right corner.
    virtual void PlaceCounter();

    std::shared_ptr<CItem> GetItem() const;
    // Fills an empty slot (true also for the item it holds already; false for a second item).
    bool PutItem(const std::shared_ptr<CItem>& item);
    // Empties the slot; the item it held, or empty.
    std::shared_ptr<CItem> ClearSlot(bool relayout);
    void RefreshDisplay();
    void RefreshCounter();
    bool IsItemInFlight() const;
    void StartDockParticle() override;
    void RefreshItemDisplay() override { RefreshDisplay(); }

    const std::shared_ptr<IGfxText2D>& GetCounterText() const { return m_counterText; }

    bool m_ContentFlight = false;
    reference_ptr<CItem> m_Item;
    vec2 m_CounterOffset;

private:
    // The item can be taken from this slot: it shows in the slot and the slot does not glide.
    bool IsItemTakeable() const;
    // The owner inventory when it is open and not locked.
    ISlotBarInventory* GetActiveOwnerInventory() const;
    void RefreshCounterVisibility();

    bool m_counterDirty = true;
    std::shared_ptr<IGfxText2D> m_counterText;
};

} // namespace Tovik
