// CItemBox, a receptacle in a scene: it decides by name patterns and a list whether an item fits, shows the
// inserted item on a child display panel, raises its insert and remove events and gives a non-collectable
// item back into the hand. Loaded boxes sit in one process-wide list.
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

class CItemBox : public CGameObject {
    TOVIK_CLASS(CItemBox, CGameObject)
public:
    // The cursor layer of the box's cursor.
    static constexpr int32_t kCursorLayer = 7;
    // The name of the display panel the box makes for itself.
    static const char* const kDisplayPanelName;

    CItemBox();
    ~CItemBox() override;

    // The panel's update, then the display follows the inserted item.
    void Update(float dt) override;
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // "Insertable Item 1" to "Insertable Item 8" of older files go into "Insertable Items".
    std::shared_ptr<CClassField> FindLegacyProperty(const std::string& name, const std::string& group,
                                                    bool& wholeValue) override;
    void DetachAll() override;
    // Joins the list of loaded boxes and, outside the editor, makes its display panel when it has none.
    void PostLoad() override;
    // The display panel takes the box's colour times the inserted item's.
    void ApplyColorToGfx() override;
    // A drag or grab start carries the inserted item (the inventory takes it); the rest is handed on.
    TOVIK_ITEM_TARGET_GESTURES_DECLARE()
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // With an item inserted: drag (when the inventory uses it) and grab; else a tap.
    void GetExpectedGestures(std::set<int>& gestures) override;
    // With an item inserted gives it back, else runs "OnCloseUp"; then the cursor.
    void UseObject(const std::shared_ptr<CHierarchyObject>& context) override;
    // The player uses an item from the hand on the box.
    void UseOnObject(const std::shared_ptr<CHierarchyObject>& item) override;
    // Whether the item in hand is the good item and the box would take it: not while it holds the good
    // item, nor a collectable item while it holds any.
    bool AcceptsItemUse() const override;
    // The patterns decide by the item's name, so any item in the hand might be the good one.
    bool ListItemUseCandidates(std::vector<std::shared_ptr<CHierarchyObject>>& out) const override
    {
        out.clear();
        return false;
    }
    std::string GetHintText() const override { return m_HintOnInsertItem; }
    std::string GetSwitcherHintText() const override { return m_HintTextOnSwitcher; }

    virtual void CollectItems(std::vector<std::shared_ptr<CItem>>& items) const;
    // The items that taking the inserted item out would give now: the targets of the "Item Removed" list's
    // CAddItemAction members whose conditions hold, where they are items that lie in no slot or hand and
    // are not used up (a stand-in for the inserted item, given into the bar). None while the box is empty.
    void CollectRemovalGifts(std::vector<std::shared_ptr<CItem>>& items) const;
    // Runs "Item Returned" while an item is inserted.
    virtual void ItemReturnedToMap();
    virtual void InsertItem(const std::shared_ptr<CHierarchyObject>& item);
    // The patterns, then the list.
    virtual bool CanInsertItem(const std::shared_ptr<CItem>& item) const;
    virtual void ItemFlightEnd() { RefreshDisplay(); }

    // Inserting: false when the item does not fit, is a multiple-instance item or another box holds it.
    bool DoInsertItem(const std::shared_ptr<CItem>& item);
    // Gives the inserted item back into the hand; false when the hand does not take it.
    bool TakeItemBack();
    void RefreshDisplay();
    void UpdateCursor();
    bool MatchesGoodPattern(const std::shared_ptr<CItem>& item) const;
    bool HoldsGoodItem() const { return MatchesGoodPattern(GetInsertedItem()); }
    std::shared_ptr<CItem> GetInsertedItem() const;
    std::shared_ptr<CPanel> GetDisplayPanel() const;
    bool IsPointerOver() const { return m_pointerOver; }
    // The first loaded box other than this one that holds the item.
    std::shared_ptr<CItemBox> FindOtherBoxHolding(const std::shared_ptr<CItem>& item) const;

    void CallUseObject(bool) { UseObject(nullptr); }

    // Whether some loaded box is active and holds the item.
    static bool IsHeldByActiveBox(const std::shared_ptr<CItem>& item);
    static std::vector<std::shared_ptr<CItemBox>> GetLoadedBoxes();
    // The name test of both patterns: equal over the length of the shorter; empty never matches.
    static bool MatchesNamePattern(const std::string& pattern, const std::string& name);

    std::string m_ItemPatternName;
    std::string m_GoodItemPatternName;
    std::string m_HintOnInsertItem;
    std::string m_HintTextOnSwitcher;
    bool m_AutoMoveOnTop = false;
    std::vector<reference_ptr<CItem>> m_InsertableItems;
    reference_ptr<CItem> m_InsertedItem;
    reference_ptr<CPanel> m_DisplayPanel;

private:
    // The one place the box's content changes in play: the story saves it, so the save is asked.
    void StoreInsertedItem(const std::shared_ptr<CItem>& item);

    bool m_pointerOver = false;
};

} // namespace Tovik
