// The hidden-object items: picking, the find's arrival, activation, the enlarged hit area, display names
// and the frog items' elements.
#include "game/hidden_objects/ho_item.h"

#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_survey.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "project/project_parts.h"
#include "project/project_settings_nodes.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "widgets/label_variants.h"

namespace Tovik {

namespace {

// Turns a click on an item into a find that is recorded in two stages. PickItem marks the item
// found and hands it to the active inventory; PerformOnFinishedFlightToInventory later hides it,
// marks it as in the inventory and reports it again. The state shared by these steps is kept in
// bits of the object word. Items load with input off and take clicks once Prepare has run. Frog
// items also climb from their icon to the frog element above it, register there on load and show
// it when the game starts.
std::string TranslateItemName(const std::string& key)
{
    IZull* engine = GetEngine();
    std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
    if (!locale || key.empty())
        return key;
    std::string text;
    return locale->GetText(key.c_str(), text) ? text : key;
}

bool InEditor(const CHierarchyObject& object)
{
    std::shared_ptr<CHierarchy> owner = object.GetOwner();
    return owner && owner->IsEditorMode();
}

} // namespace

// ---- CHOItemBase ---------------------------------------------------------------------------------------

CHOItemBase::CHOItemBase()
{
    // The bit is or-ed in, so whatever the base constructors put in the word stays.
    SetObjectWord(GetObjectWord() | kItemActive);
}

CHOItemBase::~CHOItemBase() = default;

void CHOItemBase::PostLoad()
{
    CPanel::PostLoad();
    SetNoInput(true);
}

bool CHOItemBase::HitTest(float x, float y)
{
    // One centimetre applies when the project has no tap settings.
    float minCm = 1.0f;
    if (std::shared_ptr<IProjectTaps> project = ProjectTaps(GetProject()))
        if (std::shared_ptr<CProject_TapSettings> tap = project->GetTapSettings())
            minCm = tap->m_minimalHOItemSizeCm;
    const vec2 grow = GetMinimumSizeOffset(minCm);
    // The growth is added to the item's own active area offset, axis by axis: an offset of {4, 0}
    // with a growth of {6, 3} tests with {10, 3}.
    const vec2 offset{GetActiveAreaOffset().x + grow.x, GetActiveAreaOffset().y + grow.y};
    const vec2 point{x, y};
    return HitTestWithOffset(&point, &offset, true);
}

void CHOItemBase::HandleMouseClick(int32_t kind, const vec2* position)
{
    // The base runs first and for each kind of click, so its events fire even when the item is
    // inactive or a survey blocks the pick.
    CPanel::HandleMouseClick(kind, position);
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    // While a survey is active the click opens its question instead of a pick.
    std::shared_ptr<CHOSurvey> survey = CHOSurvey::GetInstance();
    if (IsItemActive() && (!survey || !survey->IsSurveyActive()))
        PickItem();
}

vec2 CHOItemBase::GetTargetPoint()
{
    return GetWorldPosition();
}

void CHOItemBase::Prepare(bool firstStart)
{
    // Input comes back on with each call, while the event below is limited to the first start, so
    // resuming a game does not repeat it.
    SetNoInput(false);
    if (firstStart)
        FireEvent(kOnHoSceneStarted);
}

bool CHOItemBase::IsInZoom() const
{
    return FindZoomContentAbove() != nullptr;
}

void CHOItemBase::PickItem()
{
    // PickItem is also bound as a function, so it repeats its own checks and does not rely on
    // HandleMouseClick. A second pick of the same item ends here, before any event fires.
    if (IsFound())
        return;
    std::shared_ptr<CHOInstance> instance = GetInstance();
    if (!instance || !instance->IsActive())
        return;
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    if (!inventory)
        return;
    // The inventory's acceptance is asked before the mark: a find it would ignore (a punishment, another
    // game running) leaves the item unfound, so its game can still reach its count.
    if (!inventory->AcceptsFind(*this))
        return;
    // The mark comes before the trigger and the event, so their handlers see IsFound() as true,
    // and a handler that calls PickItem again returns at the top. The inventory hears of the find
    // last, after OnPicked.
    SetFound(true);
    FireTrigger(kOnHoItemFound);
    FireEvent(kOnHoItemFound);
    OnPicked();
    inventory->OnItemFound(CastByClassDescriptor<CHOItemBase>(GetSelfObject()));
}

void CHOItemBase::PerformOnFinishedFlightToInventory()
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    // Without an active inventory nothing changes: the item stays visible, its bits stay as they
    // were and the trigger does not fire.
    if (!inventory)
        return;
    SetVisible(false);
    // The found bit is set again because this function can be called by name without a preceding
    // PickItem; the item then still ends with both bits set.
    SetFound(true);
    SetInInventory(true);
    inventory->OnItemInInventory(CastByClassDescriptor<CHOItemBase>(GetSelfObject()));
    // Fired after the inventory has been told, so listeners run once OnItemInInventory has
    // returned.
    FireTrigger(kOnFinishedFlight);
}

void CHOItemBase::Deactivate()
{
    // A found item keeps its active bit, and a repeated call leaves early, so the inventory is
    // notified of real changes only.
    if (!IsItemActive() || IsFound())
        return;
    // The bit flips before the notification, so an inventory that reads IsItemActive() gets the
    // new value. With no inventory the change still holds.
    SetItemActive(false);
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
        inventory->OnItemActivationChanged(CastByClassDescriptor<CHOItemBase>(GetSelfObject()));
}

void CHOItemBase::Activate()
{
    if (IsItemActive() || IsFound())
        return;
    SetItemActive(true);
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
        inventory->OnItemActivationChanged(CastByClassDescriptor<CHOItemBase>(GetSelfObject()));
}

void CHOItemBase::SetInstance(const std::shared_ptr<CHOInstance>& instance)
{
    if (instance)
        m_InstanceOwner.SetObject(instance);
    else
        m_InstanceOwner.Reset();
}

std::shared_ptr<CHOInstance> CHOItemBase::GetInstance()
{
    return m_InstanceOwner.IsNull() ? nullptr : m_InstanceOwner.Lock();
}

// ---- CHOItem -------------------------------------------------------------------------------------------

CHOItem::CHOItem() = default;
CHOItem::~CHOItem() = default;

void CHOItem::PostLoad()
{
    CHOItemBase::PostLoad();
    m_DisplayName = TranslateItemName(m_HOItemName);
}

// The key and the translated text change together. GetDisplayName returns the stored text without
// translating, so assigning m_HOItemName alone leaves the old name on display.
void CHOItem::SetItemName(const std::string& name)
{
    m_HOItemName = name;
    m_DisplayName = TranslateItemName(name);
}

vec2 CHOItem::GetTargetPoint()
{
    std::shared_ptr<CLabel> label = m_Label.lock();
    if (!label)
        return CHOItemBase::GetTargetPoint();
    // The centre is taken in the label's local space and then converted: a label 120 wide and 30
    // high gives the local point (60, 15).
    return label->LocalToWorld(vec2{label->GetWidth() * 0.5f, label->GetHeight() * 0.5f}, false);
}

std::shared_ptr<CWidget> CHOItem::GetLabel() const
{
    return m_Label.lock();
}

bool CHOItem::CollectFontNames(const std::string& fieldName, int contentPart,
                               std::vector<std::string>& groups, std::string& characters)
{
    if (fieldName != "HO Item name")
        return CHOItemBase::CollectFontNames(fieldName, contentPart, groups, characters);
    // The group name gets a suffix for the content part. Only the digits and the slash are added
    // to the characters here, not the letters of the item names.
    groups.push_back("HOItemList" + GetContentTypeSuffix(contentPart));
    characters += "0123456789/";
    return true;
}

// ---- CFrogItem -----------------------------------------------------------------------------------------

CFrogItem::CFrogItem() = default;
CFrogItem::~CFrogItem() = default;

void CFrogItem::PostLoad()
{
    CHOItemBase::PostLoad();
    // The element is found through the icon, so an item with no icon, or with no frog element
    // above it, shows its own full name and registers nowhere.
    std::shared_ptr<CFrogElement> element = GetFrogElement();
    m_DisplayName = element ? element->GetFullName() : GetFullName();
    if (element)
        element->AddItem(CastByClassDescriptor<CFrogItem>(GetSelfObject()));
}

vec2 CFrogItem::GetTargetPoint()
{
    std::shared_ptr<CPanel> image = m_FrogElementImage.Lock();
    return image ? image->GetWorldPosition() : GetWorldPosition();
}

std::shared_ptr<CWidget> CFrogItem::GetLabel() const
{
    // The cast is there to call Lock on the reference from a const getter; no member is assigned.
    return const_cast<CFrogItem*>(this)->m_FrogElementImage.Lock();
}

void CFrogItem::Prepare(bool firstStart)
{
    CHOItemBase::Prepare(firstStart);
    // Undoes the hiding done in CFrogElement::PostLoad, on each start and not just the first.
    if (std::shared_ptr<CFrogElement> element = GetFrogElement())
        element->SetVisible(true);
}

std::shared_ptr<CFrogElement> CFrogItem::GetFrogElement()
{
    // The cache is weak: if the element has been destroyed, the search below runs again. A failed
    // search stores nothing, so a later call retries.
    if (std::shared_ptr<CFrogElement> cached = m_FrogElement.lock())
        return cached;
    std::shared_ptr<CPanel> image = m_FrogElementImage.Lock();
    if (!image)
        return nullptr;
    // The climb starts at the icon's parent, so the icon itself is not considered, and the nearest
    // frog element wins.
    for (HierarchyObjectPtr up = image->GetParentObject(); up; up = up->GetParentObject())
        if (std::shared_ptr<CFrogElement> element = CastByClassDescriptor<CFrogElement>(up)) {
            m_FrogElement = element;
            return element;
        }
    return nullptr;
}

// ---- CFrogElement --------------------------------------------------------------------------------------

CFrogElement::CFrogElement() = default;
CFrogElement::~CFrogElement() = default;

void CFrogElement::DetachAll()
{
    CWidget::DetachAll();
    // The element holds its items by shared pointers, so clearing the list releases its share in
    // them. Items point back weakly, so the two do not keep each other alive.
    m_FrogItems.clear();
}

void CFrogElement::PostLoad()
{
    CWidget::PostLoad();
    // Remembered at load, before any later move, because CHOFrogMechanics::OnInstanceFinished
    // returns the element to this parent.
    m_Parent = GetParentObject();
    // In the editor both pictures keep their visibility; the parent is already stored by then.
    if (InEditor(*this))
        return;
    if (std::shared_ptr<CPanel> completed = m_CompletedImage.Lock())
        completed->SetVisible(false);
    SetVisible(false);
}

void CFrogElement::AddItem(const std::shared_ptr<CFrogItem>& item)
{
    // Null is ignored, but duplicates are not filtered: adding an item twice lists it twice.
    if (item)
        m_FrogItems.push_back(item);
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CHOItemBase, 0x04)
{
    bind.Flag("Item active", CHOItemBase::kItemActive).Description("Item active");
    bind.Flag("Item found", CHOItemBase::kItemFound, FIELD_EDITOR_1);
    bind.Flag("Item in inventory", CHOItemBase::kItemInInventory, FIELD_EDITOR_1);
    bind.Field("Item difficulty", &CHOItemBase::m_ItemDifficulty).Description("Difficulty of the HO item");
    bind.Field("Hint image", &CHOItemBase::m_HintImage, FIELD_FILE_NAME)
        .Description("Hint image")
        .FileFilter("PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image "
                    "formats (*.dds *.jpg *.jpeg *.png)");
    bind.Field("InstanceOwner", &CHOItemBase::m_InstanceOwner, FIELD_EDITOR_1);
    bind.Group("Events");
    bind.EventSlot(CHOItemBase::kOnHoSceneStarted).Values(MakeActionClassList);
    // The found name is registered as an event slot here and as a trigger below, matching the
    // FireEvent and FireTrigger calls in PickItem. The finished flight is a trigger only.
    bind.EventSlot(CHOItemBase::kOnHoItemFound).Values(MakeActionClassList);
    bind.Group("");
    bind.Event(MakeTriggerDef<void()>(CHOItemBase::kOnHoItemFound));
    bind.Event(MakeTriggerDef<void()>(CHOItemBase::kOnFinishedFlight));
    bind.Function(MakeFunctionDef("PerformOnFinishedFlightToInventory",
                                  &CHOItemBase::PerformOnFinishedFlightToInventory));
    bind.Function(MakeFunctionDef("PickItem", &CHOItemBase::PickItem, FUNCTION_STORY_STEP));
}

TOVIK_IMPLEMENT_CLASS(CHOItem, 0)
{
    // CollectFontNames compares against this exact field name, so the two strings must change
    // together.
    bind.Field("HO Item name", &CHOItem::m_HOItemName, FIELD_TEXT).Description("HO item name");
}

TOVIK_IMPLEMENT_CLASS(CFrogItem, 0)
{
    bind.Field("Frog element image", &CFrogItem::m_FrogElementImage);
}

TOVIK_IMPLEMENT_CLASS(CFrogElement, 0)
{
    bind.Field("Completed image", &CFrogElement::m_CompletedImage);
}

} // namespace Tovik
