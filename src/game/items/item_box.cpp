// CItemBox: the fit test, inserting, swapping and giving back items, the display panel, the box cursor,
// carrying the inserted item out by a gesture, the list of loaded boxes, and the class's binding block.
#include "game/items/item_box.h"

#include "core/zull.h"
#include "game/items/item.h"
#include "game/items/item_actions.h"
#include "game/items/item_hint_font.h"
#include "game/loaded_list.h"
#include "game/scene/scene_comments.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "logic/logic_project.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "widgets/panel.h"

#include <algorithm>

namespace Tovik {

namespace {

// Boxes enter this list in PostLoad and leave it in DetachAll; the shutdown callback empties what
// is left. IsHeldByActiveBox and FindOtherBoxHolding search it, so a box that has not joined is
// invisible to both.
CLoadedList<CItemBox> s_itemBoxes;

const char kItemBoxInsertableList[] = "Insertable Items";
// One constant serves the event's binding, its firing in TakeItemBack and the walk in
// CollectRemovalGifts, so the three cannot drift apart.
const char kItemBoxRemovedList[] = "Item Removed";
// The trailing space is part of the prefix: FindLegacyProperty expects exactly one digit straight
// after it.
const char kItemBoxLegacyInsertable[] = "Insertable Item ";
constexpr int kItemBoxLegacyInsertableCount = 8;

void ClearItemBoxList()
{
    s_itemBoxes.Clear();
}

std::shared_ptr<CCursor> ItemBoxCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

color MultiplyItemBoxColors(const color& a, const color& b)
{
    return color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

const char* const CItemBox::kDisplayPanelName = "__Box_Display_Panel";

CItemBox::CItemBox()
{
    // The flag is or-ed in, so the bits set by the base constructor stay.
    SetObjectWord(GetObjectWord() | kFirstEnterLeave);
}

CItemBox::~CItemBox() = default;

std::vector<std::shared_ptr<CItemBox>> CItemBox::GetLoadedBoxes()
{
    // The result is a separate vector of strong pointers, so the boxes stay alive while a caller
    // walks it, and a box joining or leaving the list meanwhile does not disturb the loop.
    return s_itemBoxes.Live();
}

bool CItemBox::IsHeldByActiveBox(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return false;
    // An inactive box is passed over even when it holds the item, unlike in FindOtherBoxHolding,
    // which ignores activity.
    for (const auto& box : GetLoadedBoxes())
        if (box->IsActive() && box->GetInsertedItem() == item)
            return true;
    return false;
}

bool CItemBox::MatchesNamePattern(const std::string& pattern, const std::string& name)
{
    if (pattern.empty() || name.empty())
        return false;
    // The test works as a prefix in both directions. Pattern "Key" and name "Key_02" compare 3
    // characters and match, as do pattern "Key_02" and name "Key"; "Key_1" against "Key_02"
    // compares 5 and fails on the last. Case counts.
    const size_t length = std::min(pattern.size(), name.size());
    return pattern.compare(0, length, name, 0, length) == 0;
}

std::shared_ptr<CItemBox> CItemBox::FindOtherBoxHolding(const std::shared_ptr<CItem>& item) const
{
    if (!item)
        return nullptr;
    for (const auto& box : GetLoadedBoxes())
        if (box.get() != this && box->GetInsertedItem() == item)
            return box;
    return nullptr;
}

std::shared_ptr<CItem> CItemBox::GetInsertedItem() const
{
    // The const_cast lets a const method resolve the reference through Lock. The result is null
    // when the box is empty or the reference does not resolve, and callers treat both as an empty
    // box.
    return const_cast<reference_ptr<CItem>&>(m_InsertedItem).Lock();
}

std::shared_ptr<CPanel> CItemBox::GetDisplayPanel() const
{
    return const_cast<reference_ptr<CPanel>&>(m_DisplayPanel).Lock();
}

bool CItemBox::CanInsertItem(const std::shared_ptr<CItem>& item) const
{
    if (!item)
        return false;
    const std::string& name = item->GetName();
    // Either pattern is enough, so a good item fits without being named by the general pattern or
    // the list.
    if (MatchesNamePattern(m_GoodItemPatternName, name) || MatchesNamePattern(m_ItemPatternName, name))
        return true;
    // The list compares the objects themselves, not their names: another item with the same name
    // does not fit by this route.
    for (const auto& entry : m_InsertableItems)
        if (const_cast<reference_ptr<CItem>&>(entry).Lock() == item)
            return true;
    return false;
}

bool CItemBox::MatchesGoodPattern(const std::shared_ptr<CItem>& item) const
{
    return item && MatchesNamePattern(m_GoodItemPatternName, item->GetName());
}

void CItemBox::Update(float dt)
{
    CGameObject::Update(dt);
    // Run on every update, so a change in the item's IsShownInSlot answer reaches the panel
    // without an event.
    RefreshDisplay();
}

bool CItemBox::CollectFontNames(const std::string& fieldName, int contentPart,
                                std::vector<std::string>& fonts, std::string& extraCharacters)
{
    if (CollectBlackBarHintFont(fieldName, "Hint On Insert Item", contentPart, fonts))
        return true;
    return CGameObject::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

void CItemBox::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CGameObject::CollectFontUsage(records);
    std::string font;
    // Both hints are recorded with the same font; when no font name is found, neither is recorded.
    if (GetMinorSceneCommentFontName(font)) {
        records.emplace_back(font, m_HintOnInsertItem);
        records.emplace_back(font, m_HintTextOnSwitcher);
    }
}

std::shared_ptr<CClassField> CItemBox::FindLegacyProperty(const std::string& name, const std::string& group,
                                                          bool& wholeValue)
{
    const std::string prefix = kItemBoxLegacyInsertable;
    // The length test admits one character after the prefix, and the range test below admits '1'
    // to '8'. "Insertable Item 3" is therefore mapped to the list, while "Insertable Item 9" and
    // "Insertable Item 12" go to the base class.
    if (group.empty() && name.size() == prefix.size() + 1 && name.compare(0, prefix.size(), prefix) == 0) {
        const char digit = name.back();
        if (digit >= '1' && digit < '1' + kItemBoxLegacyInsertableCount)
            if (auto field = GetStaticClass()->FindFieldByName(kItemBoxInsertableList, "")) {
                // The old property held one item and the new field is a list, so the value is
                // marked as not being the whole field.
                wholeValue = false;
                return field;
            }
    }
    return CGameObject::FindLegacyProperty(name, group, wholeValue);
}

void CItemBox::DetachAll()
{
    // The box leaves the list before the base class detaches it, so searches no longer meet it
    // while that runs.
    s_itemBoxes.Remove(this);
    CGameObject::DetachAll();
}

void CItemBox::PostLoad()
{
    CGameObject::PostLoad();
    std::shared_ptr<CItemBox> self = std::static_pointer_cast<CItemBox>(GetSelf());
    if (!self)
        return;
    // Joining comes before the early return below, so boxes in the editor and boxes that already
    // have a panel are listed too.
    s_itemBoxes.Add(self);
    std::shared_ptr<CHierarchy> owner = GetOwner();
    // The test is on the reference, not on the resolved panel: a box loaded with a panel reference
    // keeps it and gets no second one.
    if (!owner || owner->IsEditorMode() || !m_DisplayPanel.IsNull())
        return;
    std::shared_ptr<CPanel> panel =
        CastByClassDescriptor<CPanel>(owner->CreateObjectByClassName(kDisplayPanelName, "CPanel", self));
    if (!panel)
        return;
    m_DisplayPanel = reference_ptr<CPanel>(panel);
    const float width = GetWidth();
    const float height = GetHeight();
    panel->SetWidth(width);
    panel->SetHeight(height);
    panel->SetNoInput(true);
    // Half the size is taken off on both axes to centre the panel on the box's origin: a box of
    // 200 by 100 puts it at -100, -50. DoInsertItem repeats this once the panel has the size of an
    // icon.
    panel->SetPosition(vec2{-width / 2.0f, -height / 2.0f});
    if (std::shared_ptr<IProperty> property = panel->FindProperty("Alpha Blend Mode", ""))
        property->SetInt(1);
}

void CItemBox::ApplyColorToGfx()
{
    CGameObject::ApplyColorToGfx();
    std::shared_ptr<CPanel> panel = GetDisplayPanel();
    std::shared_ptr<CItem> item = GetInsertedItem();
    // The product is computed afresh from both source colours, so repeated calls do not darken the
    // panel step by step. An empty box leaves the panel's colour alone.
    if (panel && item)
        panel->SetColor(MultiplyItemBoxColors(GetColor(), item->GetColor()));
}

void CItemBox::RefreshDisplay()
{
    std::shared_ptr<CPanel> panel = GetDisplayPanel();
    if (!panel)
        return;
    std::shared_ptr<CItem> item = GetInsertedItem();
    const bool shown = item && item->IsShownInSlot();
    // Visibility is set only when it differs, since this runs on every update.
    if (panel->IsVisible() != shown)
        panel->SetVisible(shown);
}

void CItemBox::UpdateCursor()
{
    std::shared_ptr<CCursor> cursor = ItemBoxCursor();
    if (!cursor)
        return;
    // The image depends on both the pointer and the content, so this has to be called after either
    // changes; the mouse handlers, UseObject and UseOnObject do so.
    if (m_pointerOver)
        cursor->SetImageByName(kCursorLayer, GetInsertedItem() ? "Hand" : "Close Up");
    else
        cursor->SetImageByName(kCursorLayer, "");
}

bool CItemBox::DoInsertItem(const std::shared_ptr<CItem>& item)
{
    std::shared_ptr<CItemBox> self = std::static_pointer_cast<CItemBox>(GetSelf());
    if (!self)
        return false;
    // A null item counts as unfit here, so InsertItem called with an object that is not a CItem
    // also fires the event.
    if (!CanInsertItem(item)) {
        FireEvent("Unfit Item Clicked");
        return false;
    }
    // Refused before the inventory or the item is touched, and without an event.
    if (item->GetType() == CItem::kTypeMultiple)
        return false;
    std::shared_ptr<IItemInventory> inventory = GetItemInventory();
    if (inventory)
        inventory->ReleaseToItemBox(item);
    item->SetOwnerSlot(self);
    if (FindOtherBoxHolding(item))
        return false;
    if (inventory && inventory->GetSelectedItem() == item)
        inventory->DropSelected(true);
    if (std::shared_ptr<CPanel> panel = GetDisplayPanel()) {
        panel->SetTextureName(item->GetBoxIcon());
        // The order matters: the texture gives the size, and the size gives the centring offset.
        // An icon of 64 by 48 ends at -32, -24.
        panel->FitSizeToTexture();
        panel->SetPosition(vec2{-panel->GetWidth() / 2.0f, -panel->GetHeight() / 2.0f});
        panel->SetColor(MultiplyItemBoxColors(GetColor(), item->GetColor()));
    }
    // The content is stored before the events fire, so actions that look at the box find the new
    // item in it. For a good item the specific event comes before the general one.
    StoreInsertedItem(item);
    RefreshDisplay();
    if (MatchesGoodPattern(item))
        FireEvent("Good Item Inserted");
    FireEvent("Item Inserted");
    // Repeats until MoveDown reports that no further move is possible.
    if (m_AutoMoveOnTop)
        while (MoveDown()) {
        }
    return true;
}

void CItemBox::StoreInsertedItem(const std::shared_ptr<CItem>& item)
{
    if (item)
        m_InsertedItem = reference_ptr<CItem>(item);
    else
        m_InsertedItem.Reset();
    NoteStoryChange(*this);
}

void CItemBox::InsertItem(const std::shared_ptr<CHierarchyObject>& item)
{
    DoInsertItem(CastByClassDescriptor<CItem>(item));
}

bool CItemBox::TakeItemBack()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    std::shared_ptr<CItem> item = GetInsertedItem();
    if (!item)
        return false;
    if (MatchesGoodPattern(item))
        FireEvent("Good Item Removed");
    std::shared_ptr<IItemInventory> inventory = GetItemInventory();
    // The hand has to accept the item before the box lets go of it. Without an inventory, or on a
    // refusal, the box keeps its content and "Item Removed" does not fire.
    if (!inventory || !inventory->HoldStaticItem(item))
        return false;
    StoreInsertedItem(nullptr);
    RefreshDisplay();
    FireEvent(kItemBoxRemovedList);
    return true;
}

void CItemBox::UseObject(const std::shared_ptr<CHierarchyObject>&)
{
    // The strong reference keeps the box alive through the events, whose actions might release it;
    // the cursor update afterwards still uses its members.
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (GetInsertedItem())
        TakeItemBack();
    else
        FireEvent("OnCloseUp");
    UpdateCursor();
}

void CItemBox::UseOnObject(const std::shared_ptr<CHierarchyObject>& object)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    std::shared_ptr<CItem> item = CastByClassDescriptor<CItem>(object);
    if (!item)
        return;
    // Tested before anything moves, so an unfit item leaves the hand, the inserted item and the
    // cursor unchanged.
    if (!CanInsertItem(item)) {
        FireEvent("Unfit Item Clicked");
        return;
    }
    std::shared_ptr<CItem> inserted = GetInsertedItem();
    // Collectable items are never swapped: they go into an empty box or nothing happens.
    if (item->IsCollectable()) {
        if (inserted)
            return;
        DoInsertItem(item);
    } else if (!inserted || inserted == item) {
        DoInsertItem(item);
    } else {
        std::shared_ptr<IItemInventory> inventory = GetItemInventory();
        // Swap of two non-collectable items. The new item must leave the hand first so that
        // TakeItemBack can put the old one there.
        if (inventory && inventory->ReleaseStaticItem(item)) {
            // Read before DoInsertItem makes this box the new item's owner slot; the old item then
            // takes over that place as its own.
            std::shared_ptr<CHierarchyObject2D> place = item->GetHolder();
            if (TakeItemBack()) {
                inserted->SetOwnerSlot(place);
                DoInsertItem(item);
            } else {
                DoInsertItem(inserted);
            }
        }
    }
    UpdateCursor();
}

bool CItemBox::AcceptsItemUse() const
{
    std::shared_ptr<IItemInventory> inventory = GetItemInventory();
    if (!inventory || HoldsGoodItem())
        return false;
    std::shared_ptr<CItem> item = inventory->GetSelectedItem();
    // A box that holds an item takes no collectable item (the use does nothing), so the use of one is
    // refused and the item goes back as after any other refused use.
    if (item && item->IsCollectable() && GetInsertedItem())
        return false;
    // Only the good pattern counts. An item that fits just by the general pattern or the list gets
    // false here, though UseOnObject would insert it. An empty hand gives false as well.
    return MatchesGoodPattern(item);
}

void CItemBox::CollectItems(std::vector<std::shared_ptr<CItem>>& items) const
{
    if (std::shared_ptr<CItem> item = GetInsertedItem())
        items.push_back(item);
}

void CItemBox::CollectRemovalGifts(std::vector<std::shared_ptr<CItem>>& items) const
{
    if (!GetInsertedItem())
        return;
    VisitListMembers(*this, kItemBoxRemovedList, [&](const HierarchyObjectPtr& member) {
        // Members of another class, and targets that are not items, come out as null and are
        // skipped by the test below. Nothing is fired here; the list is only read.
        auto give = CastByClassDescriptor<CAddItemAction>(member);
        std::shared_ptr<CItem> item = give ? CastByClassDescriptor<CItem>(give->m_Target.Lock()) : nullptr;
        if (item && item->GetObjectState() == CItem::kStateInScene && !item->IsInInventory() &&
            give->CanFire())
            items.push_back(std::move(item));
        return true;
    });
}

void CItemBox::ItemReturnedToMap()
{
    if (GetInsertedItem())
        FireEvent("Item Returned");
}

void CItemBox::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CGameObject::HandleMouseEnter(from, position);
    // Set before UpdateCursor, which reads it.
    m_pointerOver = true;
    UpdateCursor();
}

void CItemBox::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CGameObject::HandleMouseLeave(to, position);
    m_pointerOver = false;
    UpdateCursor();
}

void CItemBox::HandleMouseClick(int32_t kind, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CGameObject::HandleMouseClick(kind, position);
    // UseObject ignores its argument, so null is enough; CallUseObject passes the same.
    if (kind == kClickLeft || kind == 3)
        UseObject(nullptr);
}

void CItemBox::GetExpectedGestures(std::set<int>& gestures)
{
    // An occupied box does not ask for the tap of an empty one.
    if (GetInsertedItem()) {
        std::shared_ptr<IItemInventory> inventory = GetItemInventory();
        if (inventory && inventory->UsesDragGesture())
            gestures.insert(1);
        gestures.insert(2);
        return;
    }
    gestures.insert(0);
}

TOVIK_ITEM_TARGET_GESTURES_DEFINE(CItemBox, GetInsertedItem())

TOVIK_IMPLEMENT_CLASS(CItemBox, 0)
{
    // The list of loaded boxes is emptied when the engine shuts down.
    RegisterShutdownCallback(&ClearItemBoxList);
    // The event names bound below are the ones passed to FireEvent in the methods above; where
    // both sides spell out the text, they must be changed together.
    bind.Field("Item Pattern Name", &CItemBox::m_ItemPatternName);
    bind.Field("Good Item Pattern Name", &CItemBox::m_GoodItemPatternName);
    bind.Field("Hint On Insert Item", &CItemBox::m_HintOnInsertItem, FIELD_TEXT);
    bind.Field("Hint text on switcher", &CItemBox::m_HintTextOnSwitcher, FIELD_TEXT);
    bind.Field("Auto Move On Top", &CItemBox::m_AutoMoveOnTop);
    bind.EventSlot("Good Item Inserted").Values(&MakeActionClassList);
    bind.EventSlot("Good Item Removed").Values(&MakeActionClassList);
    bind.EventSlot("OnCloseUp").Values(&MakeActionClassList);
    bind.EventSlot("Item Inserted").Values(&MakeActionClassList);
    bind.EventSlot(kItemBoxRemovedList).Values(&MakeActionClassList);
    bind.EventSlot("Unfit Item Clicked").Values(&MakeActionClassList);
    // FindLegacyProperty looks this field up by the same constant, so old numbered properties
    // depend on this binding.
    bind.Field(kItemBoxInsertableList, &CItemBox::m_InsertableItems);
    bind.Field("Inserted item", &CItemBox::m_InsertedItem).Flags(FIELD_EDITOR_1);
    bind.Field("m_DisplayPanel", &CItemBox::m_DisplayPanel).Flags(FIELD_EDITOR_1);
    bind.EventSlot("Item Returned").Values(&MakeActionClassList);
    bind.Function(MakeFunctionDef("InsertItem", &CItemBox::InsertItem, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("UseOnObject", &CItemBox::UseOnObject));
    bind.Function(MakeFunctionDef("UseObject", &CItemBox::CallUseObject));
    bind.Function(MakeFunctionDef("ItemReturnedToMap", &CItemBox::ItemReturnedToMap));
    bind.Function(MakeFunctionDef("ItemFlightEnd", &CItemBox::ItemFlightEnd));
}

} // namespace Tovik
