// CItemObject: the pick-up, showing again after a flight, the pick-up cursor, carrying a non-collectable
// item out by a gesture, the list of loaded objects, and the class's binding block.
#include "game/items/item_object.h"

#include "core/zull.h"
#include "game/items/item.h"
#include "game/items/item_hint_font.h"
#include "game/loaded_list.h"
#include "game/scene/scene_comments.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "widgets/widget_fade.h"

namespace Tovik {

namespace {

// Puts an item into a scene as an object that can be clicked and picked up. A click runs UseObject
// and then OnPickup, which hands the item a description of the pick-up, fires the event, cuts the
// input and fades the object out; ItemFlightEnd reverses this when the object is to show again.
// Objects are in this process-wide list from PostLoad until DetachAll, which lets an item's object
// be found without walking the scene. A fade-out cut short by a save is remembered as a bit in the
// object word, and Update fires its end later.
CLoadedList<CItemObject> s_itemObjects;

const char kItemObjectNoItemName[] = "No Item Related";
const char kItemObjectPickUpCursor[] = "Pick Up";

std::shared_ptr<CCursor> ItemObjectCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

} // namespace

// The bit is joined to the word the base has set up, so the other bits stay.
CItemObject::CItemObject()
{
    SetObjectWord(GetObjectWord() | kFirstEnterLeave);
}

CItemObject::~CItemObject() = default;

std::vector<std::shared_ptr<CItemObject>> CItemObject::GetLoadedObjects()
{
    return s_itemObjects.Live();
}

// The null test matters: objects without an item also return null from GetItem, so a search for
// null would match one of them. If several objects share an item, the first in the list is
// returned.
std::shared_ptr<CItemObject> CItemObject::FindLoadedObjectOf(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return nullptr;
    for (const auto& object : GetLoadedObjects())
        if (object->GetItem() == item)
            return object;
    return nullptr;
}

// Returns true when the field is one of the two hint fields, after adding the font name made of
// "BlackBar" and the suffix of the content part. The caller names its own hint field, so other
// classes can share the rule.
bool CollectBlackBarHintFont(const std::string& fieldName, const char* ownHintField, int contentPart,
                             std::vector<std::string>& fonts)
{
    if (fieldName != ownHintField && fieldName != "Hint text on switcher")
        return false;
    fonts.push_back("BlackBar" + CHierarchyObject::GetContentTypeSuffix(contentPart));
    return true;
}

bool CItemObject::CollectFontNames(const std::string& fieldName, int contentPart,
                                   std::vector<std::string>& fonts, std::string& extraCharacters)
{
    if (CollectBlackBarHintFont(fieldName, "Pick Up Hint", contentPart, fonts))
        return true;
    return CGameObject::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

// Both hints are shown in the scene comment font, so their texts are recorded under it; when no
// font name is found, neither is recorded.
void CItemObject::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CGameObject::CollectFontUsage(records);
    std::string font;
    if (GetMinorSceneCommentFontName(font)) {
        records.emplace_back(font, m_PickUpHint);
        records.emplace_back(font, m_HintTextOnSwitcher);
    }
}

// Leaves the list before the base detaches, so a walk over the loaded objects does not meet one
// that is half taken apart.
void CItemObject::DetachAll()
{
    s_itemObjects.Remove(this);
    CGameObject::DetachAll();
}

void CItemObject::PostLoad()
{
    CGameObject::PostLoad();
    std::shared_ptr<CItemObject> self = std::static_pointer_cast<CItemObject>(GetSelf());
    if (!self)
        return;
    s_itemObjects.Add(self);
    if (std::shared_ptr<CItem> item = GetItem())
        item->SetItemObject(self);
}

// The cast is needed because the reference is locked through a non-const object. Null means no
// item is set, and callers test for it.
std::shared_ptr<CItem> CItemObject::GetItem() const
{
    return const_cast<reference_ptr<CItem>&>(m_ItemReference).Lock();
}

std::string CItemObject::GetItemDisplayName() const
{
    std::shared_ptr<CItem> item = GetItem();
    return item ? item->GetDisplayName() : std::string(kItemObjectNoItemName);
}

bool CItemObject::CanBePicked() const
{
    std::shared_ptr<CItem> item = GetItem();
    return item && item->IsCollectable() && IsActive();
}

void CItemObject::CollectItems(std::vector<std::shared_ptr<CItem>>& items) const
{
    if (std::shared_ptr<CItem> item = GetItem())
        items.push_back(item);
}

// The argument is not used. Scene comments are hidden even when OnPickup then refuses the pick-up.
void CItemObject::UseObject(const std::shared_ptr<CHierarchyObject>&)
{
    HideAllSceneComments();
    OnPickup(false);
}

// Leaves the object untouched when it has no item or when an item is selected in the inventory. A
// missing inventory does not stop the pick-up.
void CItemObject::OnPickup(bool instant)
{
    std::shared_ptr<CItemObject> self = std::static_pointer_cast<CItemObject>(GetSelf());
    if (!self)
        return;
    std::shared_ptr<IItemInventory> inventory = GetItemInventory();
    if (inventory && inventory->GetSelectedItem())
        return;
    std::shared_ptr<CItem> item = GetItem();
    if (!item)
        return;
    // PostLoad made this link for the item loaded with the object, but InsertItem changes the item
    // without linking it back, so it is made again here.
    item->SetItemObject(self);
    SItemPickInfo info;
    info.object = self;
    info.texture = m_FlightItemTexture;
    if (!m_FlightItemTexture.empty())
        info.flags |= SItemPickInfo::kCustomTexture;
    if (instant) {
        info.flags |= SItemPickInfo::kInstant;
        item->PickUp(info);
    } else {
        // The object is turned to the start rotation only while PickUp runs, so the item finds it
        // at that angle. With a rotation of 0.5 and a start rotation of 0, PickUp sees 0 and the
        // object is back at 0.5 afterwards.
        const float kept = GetWorldRotation();
        SetWorldRotation(m_StartRotation);
        item->PickUp(info);
        SetWorldRotation(kept);
    }
    // Fired after the item has been told and before the fade starts. The local self keeps the
    // object alive if an action lets go of it.
    FireEvent("OnPickup");
    DisableInput();
    SetNoInput(true);
    FadeOutDefault();
    KeepFadeEndInSaves(true);
}

// When a save falls into a running fade that still owes its end, the debt is written into the
// object word, so the end is not lost with the fade.
bool CItemObject::PutLandingInSave(bool landed)
{
    // Put back, the base restores the whole object word, this bit with it.
    const bool put = CGameObject::PutLandingInSave(landed);
    // Must follow the base call: the bit has to be added after the base has kept the word it will
    // later restore.
    if (landed && put && IsFading() && m_Fade->IsEndOwedByWidget())
        SetObjectWord(GetObjectWord() | kFadeEndOwed);
    return put;
}

// An object with an unfired fade end is not at rest, even if the base finds it so.
bool CItemObject::IsAtRest() const
{
    return !IsEndOwed(kFadeEndOwed) && CGameObject::IsAtRest();
}

// Pays the debt that PutLandingInSave noted, after the base's own update.
void CItemObject::Update(float dt)
{
    CGameObject::Update(dt);
    FireOwedEnd(kFadeEndOwed, [this] { FireFadeEnd(false); });
}

// Gives back the input that OnPickup took and makes the object fully opaque, keeping its red,
// green and blue.
void CItemObject::ItemFlightEnd()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    SetNoInput(false);
    SetEnabled(true);
    // The fade is stopped first: stopping completes it, and a completed fade-out leaves alpha 0.
    StopFade();
    color value = GetColor();
    value.a = 1.0f;
    SetColor(value);
    SetVisible(true);
    ApplyColorToGfx();
    if (!m_ResizeOnFlightEnd)
        return;
    std::shared_ptr<CItem> item = GetItem();
    // Resizes only when the object shows the item's box icon, as InsertItem leaves it; an object
    // with a picture of its own keeps its size.
    if (item && GetTextureName() == item->GetBoxIcon())
        FitSizeToTexture();
}

// Anything that is not an item, and the item already held, is ignored. The picture is set through
// the reflected property when there is one, otherwise directly.
void CItemObject::InsertItem(const std::shared_ptr<CHierarchyObject>& object)
{
    std::shared_ptr<CItem> item = CastByClassDescriptor<CItem>(object);
    if (!item || item == GetItem())
        return;
    m_ItemReference = reference_ptr<CItem>(item);
    if (std::shared_ptr<IProperty> property = FindProperty(kPropTextureName, ""))
        property->SetString(item->GetBoxIcon());
    else
        SetTextureName(item->GetBoxIcon());
}

void CItemObject::ShowDraggedItem()
{
    if (std::shared_ptr<IItemInventory> inventory = GetItemInventory())
        inventory->ShowDraggedItem(true);
}

void CItemObject::HideDraggedItem()
{
    if (std::shared_ptr<IItemInventory> inventory = GetItemInventory())
        inventory->ShowDraggedItem(false);
}

// Entering an inactive object leaves the cursor as it is. Leaving does not ask IsActive, so an
// object that went inactive under the mouse does not keep its pick-up cursor.
void CItemObject::UpdateCursor(bool over)
{
    std::shared_ptr<CCursor> cursor = ItemObjectCursor();
    if (!cursor)
        return;
    if (over && IsActive())
        cursor->SetImageByName(kCursorLayer, kItemObjectPickUpCursor);
    else if (!over)
        cursor->SetImageByName(kCursorLayer, "");
}

void CItemObject::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    // Held because the base handler may release the last other reference, and the cursor is
    // updated after it.
    std::shared_ptr<CRttiClass> self = GetSelf();
    CGameObject::HandleMouseEnter(from, position);
    UpdateCursor(true);
}

void CItemObject::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CGameObject::HandleMouseLeave(to, position);
    UpdateCursor(false);
}

void CItemObject::HandleMouseClick(int32_t kind, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CGameObject::HandleMouseClick(kind, position);
    if (kind == kClickLeft || kind == 3)
        UseObject(nullptr);
}

// A collectable item, or none at all, expects gesture 0 alone. An item that is not collectable
// expects 2, and also 1 when the inventory uses dragging; the early return keeps 0 out.
void CItemObject::GetExpectedGestures(std::set<int>& gestures)
{
    std::shared_ptr<CItem> item = GetItem();
    if (item && !item->IsCollectable()) {
        std::shared_ptr<IItemInventory> inventory = GetItemInventory();
        if (inventory && inventory->UsesDragGesture())
            gestures.insert(1);
        gestures.insert(2);
        return;
    }
    gestures.insert(0);
}

void CItemObject::ApplyClassDefaults()
{
    CGameObject::ApplyClassDefaults();
    // Derived classes run this too, but the centred pivot is a default of this exact class, so
    // they are left with what the base gave them.
    if (GetClass() != GetStaticClass())
        return;
    if (std::shared_ptr<IProperty> property = FindProperty("Pivot In Center", ""))
        property->SetBool(true);
}

TOVIK_ITEM_TARGET_GESTURES_DEFINE(CItemObject, GetItem())

TOVIK_IMPLEMENT_CLASS(CItemObject, 0)
{
    bind.EventSlot("OnPickup").Values(&MakeActionClassList);
    bind.Field("Item reference", &CItemObject::m_ItemReference);
    bind.Field("Flight item texture", &CItemObject::m_FlightItemTexture, FIELD_FILE_NAME)
        .FileFilter("PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image "
                    "formats (*.dds *.jpg *.jpeg *.png)");
    bind.Field("Start rotation", &CItemObject::m_StartRotation).Step(0.01f);
    // CollectFontNames compares this name and "Hint text on switcher" as plain strings, so a
    // renamed field must be renamed there too or its font is no longer collected.
    bind.Field("Pick Up Hint", &CItemObject::m_PickUpHint, FIELD_TEXT)
        .Description("Text to show, when this item is highlighted by HintSystem.");
    bind.Field("Hint text on switcher", &CItemObject::m_HintTextOnSwitcher, FIELD_TEXT);
    bind.Field("Resize On Flight End", &CItemObject::m_ResizeOnFlightEnd);
    bind.Function(MakeFunctionDef("ItemFlightEnd", &CItemObject::ItemFlightEnd, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("ShowDraggedItem", &CItemObject::ShowDraggedItem));
    bind.Function(MakeFunctionDef("HideDraggedItem", &CItemObject::HideDraggedItem));
    bind.Function(MakeFunctionDef("UseObject", &CItemObject::CallUseObject));
    bind.Function(MakeFunctionDef("InsertItem", &CItemObject::InsertItem, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("UseOnObject", &CItemObject::UseOnObject));
}

} // namespace Tovik
