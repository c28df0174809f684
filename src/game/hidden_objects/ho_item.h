// The findable objects of hidden-object scenes: the item base that turns a tap into a find, the item listed
// by a text label, the frog item shown as an icon, and the frog element that gathers frog items' icons.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CFrogElement;
class CHOInstance;
class CLabel;

class CHOItemBase : public CPanel {
    TOVIK_CLASS(CHOItemBase, CPanel)
public:
    // Bits of the object word, saved with the object's other flags. "Item active" takes bit 24, as bit 13
    // holds the panel's looped play state.
    static constexpr uint32_t kItemActive = 0x01000000;
    static constexpr uint32_t kItemFound = 1u << 29;
    static constexpr uint32_t kItemInInventory = 1u << 30;

    static constexpr const char* kOnHoSceneStarted = "OnHoSceneStarted";
    static constexpr const char* kOnHoItemFound = "On HO Item Found";
    static constexpr const char* kOnFinishedFlight = "On HO Item Finished Flight To Inventory";

    CHOItemBase();
    ~CHOItemBase() override;

    // The panel's post-load, then "No Input": items take no input until their game prepares them.
    void PostLoad() override;
    // The widget test over an area enlarged to the project's minimal item size on screen.
    bool HitTest(float x, float y) override;
    // The widget's click events; a left click or a touch on an active item picks it.
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    // The item's own operations, in slot order.
    virtual std::string GetDisplayName() const { return GetName(); }
    // Where the found item's flight aims, in world coordinates.
    virtual vec2 GetTargetPoint();
    // The widget that stands for the item in the inventory display.
    virtual std::shared_ptr<CWidget> GetLabel() const { return nullptr; }
    // The game starts: input on, and "OnHoSceneStarted" on its first start.
    virtual void Prepare(bool firstStart);
    virtual bool IsInZoom() const;
    virtual bool IsFrogItem() const { return false; }
    virtual void OnPicked() {}

    // Marks the item found and hands the find to the active inventory, only when that inventory takes it.
    void PickItem();
    // The find's visuals ended: hidden, marked found and in the inventory, and counted by the inventory.
    void PerformOnFinishedFlightToInventory();
    void Activate();
    void Deactivate();

    void SetInstance(const std::shared_ptr<CHOInstance>& instance);
    std::shared_ptr<CHOInstance> GetInstance();

    bool IsItemActive() const { return (GetObjectWord() & kItemActive) != 0; }
    bool IsFound() const { return (GetObjectWord() & kItemFound) != 0; }
    bool IsInInventory() const { return (GetObjectWord() & kItemInInventory) != 0; }
    void SetItemActive(bool on) { SetWordBits(kItemActive, on); }
    void SetFound(bool on) { SetWordBits(kItemFound, on); }
    void SetInInventory(bool on) { SetWordBits(kItemInInventory, on); }
    int GetDifficulty() const { return m_ItemDifficulty; }

    int32_t m_ItemDifficulty = 0;
    std::string m_HintImage;
    reference_ptr<CHOInstance> m_InstanceOwner;

private:
    void SetWordBits(uint32_t mask, bool on)
    {
        SetObjectWord(on ? GetObjectWord() | mask : GetObjectWord() & ~mask);
    }
};

class CHOItem : public CHOItemBase {
    TOVIK_CLASS(CHOItem, CHOItemBase)
public:
    CHOItem();
    ~CHOItem() override;

    // The base's post-load, then the display name translated from "HO Item name".
    void PostLoad() override;
    std::string GetDisplayName() const override { return m_DisplayName; }
    // The centre of the item's label when it has one, else the item's own position.
    vec2 GetTargetPoint() override;
    std::shared_ptr<CWidget> GetLabel() const override;
    // The label font group of the item names, with the digits the counters use.
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& groups,
                          std::string& characters) override;

    const std::string& GetItemName() const { return m_HOItemName; }
    void SetItemName(const std::string& name);
    void SetLabelWidget(const std::shared_ptr<CLabel>& label) { m_Label = label; }

    std::string m_HOItemName;
    std::string m_DisplayName;
    std::weak_ptr<CLabel> m_Label;
};

class CFrogItem : public CHOItemBase {
    TOVIK_CLASS(CFrogItem, CHOItemBase)
public:
    CFrogItem();
    ~CFrogItem() override;

    // The base's post-load, then the display name (the element's full name, else its own) and the
    // registration with its element.
    void PostLoad() override;
    std::string GetDisplayName() const override { return m_DisplayName; }
    vec2 GetTargetPoint() override;
    std::shared_ptr<CWidget> GetLabel() const override;
    // The base's preparation, then the frog element shows.
    void Prepare(bool firstStart) override;
    bool IsFrogItem() const override { return true; }

    // The first frog element above the item's icon, found once and kept.
    std::shared_ptr<CFrogElement> GetFrogElement();

    reference_ptr<CPanel> m_FrogElementImage;
    std::weak_ptr<CFrogElement> m_FrogElement;
    std::string m_DisplayName;
};

class CFrogElement : public CWidget {
    TOVIK_CLASS(CFrogElement, CWidget)
public:
    CFrogElement();
    ~CFrogElement() override;

    void DetachAll() override;
    // The widget's post-load, the parent remembered; outside the editor the element and its completed
    // picture hide until the frog effects show them.
    void PostLoad() override;

    void AddItem(const std::shared_ptr<CFrogItem>& item);
    const std::vector<std::shared_ptr<CFrogItem>>& GetItems() const { return m_FrogItems; }
    std::shared_ptr<CHierarchyObject> GetHomeParent() const { return m_Parent.lock(); }

    std::weak_ptr<CHierarchyObject> m_Parent;
    std::vector<std::shared_ptr<CFrogItem>> m_FrogItems;
    reference_ptr<CPanel> m_CompletedImage;
};

} // namespace Tovik
