// CItemObject, the picture of an item lying in a location: a click picks the item up, a non-collectable
// item is carried out by a drag or grab, and a flight back onto it shows it again. Loaded objects sit in one
// process-wide list through which an item finds the object that stands for it.
#pragma once

#include "game/items/item.h"
#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CItem;

class CItemObject : public CGameObject {
    TOVIK_CLASS(CItemObject, CGameObject)
public:
    // The cursor layer of the pick-up cursor.
    static constexpr int32_t kCursorLayer = 9;
    // The end of the pick-up's fade is owed: a save as played writes the object as the fade leaves it
    // (hidden, clear) with this bit, and a load fires the fade's end ("OnHide", "OnFadeOutFinished") once,
    // at the object's first update, as the fade's end would have.
    static constexpr uint32_t kFadeEndOwed = 1u << 27;

    CItemObject();
    ~CItemObject() override;

    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // Leaves the list of loaded objects, then detaches.
    void DetachAll() override;
    // Joins the list of loaded objects and tells its item that it stands for it.
    void PostLoad() override;
    // A drag or grab start carries the item (the inventory takes it); the rest is handed on.
    TOVIK_ITEM_TARGET_GESTURES_DECLARE()
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // A left click or a touch uses the object (picks the item up).
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // Drag (when the inventory uses it) and grab for a non-collectable item; a tap otherwise.
    void GetExpectedGestures(std::set<int>& gestures) override;
    void ApplyClassDefaults() override;
    // The pick-up's fade under way is written landed, its end owed (kFadeEndOwed).
    bool PutLandingInSave(bool landed) override;
    bool IsAtRest() const override;
    void Update(float dt) override;
    // Hides every comment, then picks the item up (not instant).
    void UseObject(const std::shared_ptr<CHierarchyObject>& context) override;
    // The logic object's item use.
    void UseOnObject(const std::shared_ptr<CHierarchyObject>& item) override
    {
        CGameObject::UseOnObject(item);
    }
    std::string GetSwitcherHintText() const override { return m_HintTextOnSwitcher; }
    // The item exists, is collectable, and the object is active.
    bool CanBePicked() const override;
    std::string GetPickUpHint() const override { return m_PickUpHint; }

    // Appends the object's item when it has one.
    virtual void CollectItems(std::vector<std::shared_ptr<CItem>>& items) const;
    virtual const std::string& GetFlightTexture() const { return m_FlightItemTexture; }
    virtual std::shared_ptr<CItem> GetItem() const;
    // The item's display name, or "No Item Related".
    virtual std::string GetItemDisplayName() const;
    // The pick-up: nothing while an item is in the hand or without an item. The object fades out, a fade
    // that holds no save: a save taken during it writes the object hidden with the fade's end owed.
    virtual void OnPickup(bool instant);
    // The object shows itself again (a flight of its item ended on it).
    virtual void ItemFlightEnd();
    // Takes another item: the reference and the item's box icon as the texture.
    virtual void InsertItem(const std::shared_ptr<CHierarchyObject>& item);

    // The registered forms of the calls by name.
    void CallUseObject(bool) { UseObject(nullptr); }
    void ShowDraggedItem();
    void HideDraggedItem();

    // The loaded objects still alive, in load order.
    static std::vector<std::shared_ptr<CItemObject>> GetLoadedObjects();
    // The first loaded object whose "Item reference" is the item.
    static std::shared_ptr<CItemObject> FindLoadedObjectOf(const std::shared_ptr<CItem>& item);

    reference_ptr<CItem> m_ItemReference;
    std::string m_FlightItemTexture;
    float m_StartRotation = 0.0f;
    std::string m_PickUpHint;
    std::string m_HintTextOnSwitcher;
    bool m_ResizeOnFlightEnd = false;

private:
    void UpdateCursor(bool over);
};

} // namespace Tovik
