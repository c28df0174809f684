// The second-generation item definitions and instances, the dragged and used item, and the destruction of
// an instance.
#include "game/items/item_v2.h"
#include "core/counting.h"

#include "core/string_utils.h"
#include "game/items/item_v2_appearance.h"
#include "game/items/item_v2_inventory.h"
#include "game/items/item_v2_owner.h"
#include "game/items/item_v2_widget.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"

#include <cstring>

namespace Tovik {

namespace {

// Plain state of the main thread, not saved.
reference_ptr<CItemV2Instance> s_itemV2Dragged;
// Holds one instance at a time, so a new MarkAsUsed displaces the earlier one. The slot does not
// have to be emptied when its instance goes: readers go through Lock and treat an unresolved
// reference as no item.
reference_ptr<CItemV2Instance> s_itemV2Used;

// The four 32-bit words of the first 16 bytes of the key, in memory order.
std::string ItemV2InstanceName(const ZULL_GUID& key)
{
    // Copying the key into bytes first gives the words a fixed layout. On a little-endian machine
    // data1 = 0x12345678 becomes words[0] = 12345678, while data2 = 0xAAAA and data3 = 0xBBBB
    // share words[1] as BBBBAAAA.
    uint8_t bytes[16];
    std::memcpy(bytes, &key.data1, 4);
    std::memcpy(bytes + 4, &key.data2, 2);
    std::memcpy(bytes + 6, &key.data3, 2);
    std::memcpy(bytes + 8, key.data4, 8);
    uint32_t words[4];
    for (int i = 0; i < 4; ++i)
        words[i] = uint32_t(bytes[i * 4]) | uint32_t(bytes[i * 4 + 1]) << 8 |
                   uint32_t(bytes[i * 4 + 2]) << 16 | uint32_t(bytes[i * 4 + 3]) << 24;
    // %X writes no leading zeros, so a word of 0x0000000A appears as "A" and names differ in
    // length.
    return StringPrintf("%s_%X_%X_%X_%X", CItemV2Instance::kObjectName, unsigned(words[0]),
                        unsigned(words[1]), unsigned(words[2]), unsigned(words[3]));
}

// An empty or unresolved slot matches nothing, not even an empty instance, because held must be
// set before the two are compared.
bool SameItemV2Instance(reference_ptr<CItemV2Instance>& slot,
                        const std::shared_ptr<CItemV2Instance>& instance)
{
    std::shared_ptr<CItemV2Instance> held = slot.Lock();
    return held && held == instance;
}

// The editor's class drop-down of "Appearances": the preset class and those derived from it.
void MakeItemV2PresetList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CItemAppearancePreset");
    // Puts the base class itself at index 1, behind the first entry. This needs FillClassList to
    // leave at least one entry in values.
    values.insert(values.begin() + 1, "CItemAppearancePreset");
}

} // namespace

// The same constant names the list in GetAppearance and in the class binding below; both must
// agree or the presets are not found.
const char* const CItemV2Def::kAppearancesList = "Appearances";
const char* const CItemV2Def::kMadeAppearanceName = "__DefAppearance";
const char* const CItemV2Instance::kObjectName = "__ItemV2Instance";
const char* const CItemV2Instance::kWidgetName = "__ItemV2Widget";

// ---- definition ----

CItemV2Def::CItemV2Def() = default;
CItemV2Def::~CItemV2Def() = default;

// Creates the bare object, names it, then binds it to this definition. The count rises only after
// a successful bind, so failed attempts use up none of "Max Instances".
std::shared_ptr<CItemV2Instance> CItemV2Def::CreateInstance()
{
    // Zero means no limit. With a limit of 2, two successes bring the count to 2 and the third
    // call returns empty. DestroyItemInstance does not lower the count itself, so this is a count
    // of instances made, not of those alive.
    if (m_MaxInstances != 0 && m_CreatedInstances >= m_MaxInstances)
        return nullptr;
    std::shared_ptr<CItemV2Instance> instance = CreateInstanceObject();
    if (!instance)
        return nullptr;
    // The final name is built from the object's GUID, so it can be given only once the object
    // exists; until then it carries the plain kObjectName.
    instance->SetName(ItemV2InstanceName(*instance->GetGuid()));
    auto self = CastByClassDescriptor<CItemV2Def>(GetSelfObject());
    if (instance->Initialize(self)) {
        CountUp(m_CreatedInstances);
        return instance;
    }
    // The object is already a child of the definition here. Without this deletion an unbound
    // instance would stay in the hierarchy.
    if (std::shared_ptr<CHierarchy> owner = instance->GetOwner())
        owner->DeleteObject(instance);
    return nullptr;
}

// Overridable, so a derived definition can supply another instance class; CreateInstance accepts
// an empty result and still does the naming, binding and counting.
std::shared_ptr<CItemV2Instance> CItemV2Def::CreateInstanceObject()
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner)
        return nullptr;
    return CastByClassDescriptor<CItemV2Instance>(owner->CreateObject(
        CItemV2Instance::GetStaticClass(), CItemV2Instance::kObjectName, GetSelfObject()));
}

// The result is a new object at each call, and all of them share kMadeAppearanceName, so the name
// does not tell one from another. Callers that want to reuse it must keep the reference, as
// GetDefaultAppearance does.
std::shared_ptr<CItemV2SimpleAppearance> CItemV2Def::MakeSimpleAppearance(const std::string& texture)
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner)
        return nullptr;
    auto made = CastByClassDescriptor<CItemV2SimpleAppearance>(
        owner->CreateObject(CItemV2SimpleAppearance::GetStaticClass(), kMadeAppearanceName, GetSelfObject()));
    if (made) {
        made->SetTextureName(texture);
        made->SetPivotInCenter(true);
        made->SetNoInput(true);
        made->SetVisible(false);
    }
    return made;
}

std::shared_ptr<CItemV2Appearance> CItemV2Def::GetDefaultAppearance()
{
    if (std::shared_ptr<CItemV2Appearance> appearance = m_DefaultAppearance.Lock())
        return appearance;
    // Reached when the reference is unset or no longer resolves. Once made, the appearance is
    // returned as it is, so a later change of m_DefaultTextureName does not reach it through this
    // method.
    std::shared_ptr<CItemV2Appearance> made = MakeSimpleAppearance(m_DefaultTextureName);
    if (made)
        m_DefaultAppearance = made;
    return made;
}

std::shared_ptr<CItemV2Appearance> CItemV2Def::GetAppearance(int state)
{
    std::shared_ptr<CItemAppearancePreset> chosen;
    VisitListMembers(*this, kAppearancesList, [&](const HierarchyObjectPtr& member) {
        auto preset = CastByClassDescriptor<CItemAppearancePreset>(member);
        if (preset && preset->m_AppearanceState == state)
            chosen = preset;
        // Returning false ends the walk at the first match. With presets of states 1, 2, 2, asking
        // for state 2 yields the second preset and the third is not looked at.
        return !chosen;
    });
    if (!chosen)
        return GetDefaultAppearance();
    if (std::shared_ptr<CItemV2Appearance> ready = chosen->m_Appearance.Lock())
        return ready;
    // Unlike the default appearance, this one is not stored in the preset, so the caller receives
    // a fresh object.
    return MakeSimpleAppearance(chosen->m_TextureName);
}

// ---- instance ----

CItemV2Instance::CItemV2Instance() = default;
CItemV2Instance::~CItemV2Instance() = default;

bool CItemV2Instance::Initialize(const std::shared_ptr<CItemV2Def>& definition)
{
    // Binding is refused while the present definition still resolves. CreateInstance relies on the
    // false result to delete the object again.
    if (!definition || m_Definition.Lock())
        return false;
    m_Definition = definition;
    m_IsAlive = true;
    return true;
}

std::shared_ptr<CItemV2Def> CItemV2Instance::GetDefinition()
{
    return m_Definition.Lock();
}

std::shared_ptr<CItemV2Owner> CItemV2Instance::GetItemOwner()
{
    return m_ItemOwner.Lock();
}

std::string CItemV2Instance::GetItemName()
{
    std::shared_ptr<CItemV2Def> definition = GetDefinition();
    // The view is copied into a string, so the result stays valid if the definition is later
    // renamed or deleted.
    return definition ? std::string(definition->GetItemName()) : std::string();
}

// Records the reference and nothing more: the owner is not told here, neither the old one nor the
// new one.
void CItemV2Instance::SetItemOwner(const std::shared_ptr<CItemV2Owner>& owner)
{
    if (owner)
        m_ItemOwner = owner;
    else
        m_ItemOwner.Reset();
}

// Searches the hierarchy at each call and keeps no result, so an inventory added or removed later
// is taken into account.
std::shared_ptr<CItemV2Inventory> CItemV2Instance::GetInventory()
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner)
        return nullptr;
    std::shared_ptr<CHierarchyObjectCollection> found =
        owner->FindObjectsOfClass(CItemV2Inventory::GetStaticClass());
    if (!found || found->Count() == 0)
        return nullptr;
    return CastByClassDescriptor<CItemV2Inventory>(found->GetObjectAt(0));
}

void CItemV2Instance::MarkAsUsed()
{
    s_itemV2Used = CastByClassDescriptor<CItemV2Instance>(GetSelfObject());
}

void CItemV2Instance::ClearUsed()
{
    s_itemV2Used.Reset();
}

std::shared_ptr<CItemV2Widget> CItemV2Instance::GetWidget(bool create)
{
    std::shared_ptr<CItemV2Widget> widget = m_Widget.Lock();
    if (widget || !create)
        return widget;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner)
        return nullptr;
    widget = CastByClassDescriptor<CItemV2Widget>(
        owner->CreateObject(CItemV2Widget::GetStaticClass(), kWidgetName, GetSelfObject()));
    if (!widget)
        return nullptr;
    // A widget that refuses the instance is deleted before m_Widget is set, so the next call with
    // create starts afresh instead of returning a widget without an item.
    if (!widget->SetInstance(CastByClassDescriptor<CItemV2Instance>(GetSelfObject()))) {
        owner->DeleteObject(widget);
        return nullptr;
    }
    m_Widget = widget;
    return widget;
}

// ---- process-wide state and destruction ----

std::shared_ptr<CItemV2Instance> GetCurrentItemInstance()
{
    // A dragged reference that no longer resolves falls through to the used item, so a stale drag
    // does not hide it.
    if (std::shared_ptr<CItemV2Instance> dragged = s_itemV2Dragged.Lock())
        return dragged;
    return s_itemV2Used.Lock();
}

void SetDraggedItemInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (instance)
        s_itemV2Dragged = instance;
    else
        s_itemV2Dragged.Reset();
}

std::shared_ptr<CItemV2Instance> GetDraggedItemInstance()
{
    return s_itemV2Dragged.Lock();
}

std::shared_ptr<CItemV2Instance> GetUsedItemInstance()
{
    return s_itemV2Used.Lock();
}

// Order matters: the process-wide slots are emptied first, so the owner's callback no longer finds
// this instance as the current item, and the owner is told while the instance still exists. The
// hierarchy deletes it last.
void DestroyItemInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (!instance)
        return;
    if (SameItemV2Instance(s_itemV2Used, instance))
        s_itemV2Used.Reset();
    if (SameItemV2Instance(s_itemV2Dragged, instance))
        s_itemV2Dragged.Reset();
    if (std::shared_ptr<CItemV2Owner> owner = instance->GetItemOwner())
        owner->OnInstanceRemoved(instance);
    // Passing false keeps this from creating a widget just to delete it.
    if (std::shared_ptr<CItemV2Widget> widget = instance->GetWidget(false))
        DeleteItemObjectLater(widget);
    if (std::shared_ptr<CHierarchy> hierarchy = instance->GetOwner())
        hierarchy->DeleteObject(instance);
}

// Callers must not count on the object surviving the call: without a running project it is deleted
// here and now.
void DeleteItemObjectLater(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
        return;
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(object->GetProject())) {
        project->QueueRemoval(object);
        return;
    }
    if (std::shared_ptr<CHierarchy> owner = object->GetOwner())
        owner->DeleteObject(object);
}

// ---- bindings ----

TOVIK_IMPLEMENT_CLASS(CItemV2Def, 0)
{
    bind.Field("Item Name", &CItemV2Def::m_ItemName, FIELD_TEXT);
    bind.Field("Max Instances", &CItemV2Def::m_MaxInstances);
    bind.Field("Default Texture Name", &CItemV2Def::m_DefaultTextureName, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Default Appearance", &CItemV2Def::m_DefaultAppearance);
    // Registers the list that GetAppearance walks, with the editor's choices supplied by
    // MakeItemV2PresetList.
    bind.Add(MakeEventField("", CItemV2Def::kAppearancesList), FIELD_EVENT_SLOT)
        .Values(&MakeItemV2PresetList);
    bind.Field("Created Instances", &CItemV2Def::m_CreatedInstances, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CItemV2Instance, 8)
{
    // These four are filled in at run time: Initialize sets the definition and the alive flag,
    // GetWidget the widget, SetItemOwner the owner.
    bind.Field("Definition", &CItemV2Instance::m_Definition, FIELD_EDITOR_1);
    bind.Field("Widget", &CItemV2Instance::m_Widget, FIELD_EDITOR_1);
    bind.Field("Item Owner", &CItemV2Instance::m_ItemOwner, FIELD_EDITOR_1);
    bind.Field("IsAlive", &CItemV2Instance::m_IsAlive, FIELD_EDITOR_1);
}

} // namespace Tovik
