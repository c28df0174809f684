// The inventory's collecting of found items into the bar, the four item flights it starts (from the scene,
// out of the new-object window, back into a slot and back to the scene), the hint highlight of an item in
// the bar, its auto-hide rule, its per-frame cheat key and the mechanics sounds it declares.
#include "game/items/inventory.h"

#include "core/zull.h"
#include "game/items/inventory_slot.h"
#include "game/items/item_flight.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/input_service.h"
#include "logic/logic_game.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "reflection/cast.h"
#include "reflection/class_field.h"
#include "reflection/type_info.h"
#include "scenario/base_scene_2d.h"
#include "widgets/panel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Tovik {

namespace {

// The classes whose named items the item cheat collects, with the field naming the item; a condition
// marked as a bad item condition is skipped.
const char kCheatConditionClass[] = "CItemPickedCondition";
const char kCheatConditionItemField[] = "Item";
const char kCheatConditionBadField[] = "Is bad Item condition";
const char kCheatActionClass[] = "CUseItemAction";
const char kCheatActionItemField[] = "Target";
// The particle effects the flights carry and start on landing.
const char kParticleEffectClass[] = "CParticleEffect2D";

// The item a reference field of the object names, resolved; empty when the class has no such field or the
// reference leads nowhere.
std::shared_ptr<CItem> ResolveCollectItemField(CRttiClass& object, const char* fieldName)
{
    std::shared_ptr<CClassField> field = object.GetClass()->FindFieldByName(fieldName, "");
    std::string key;
    if (!field || !field->ToString(&object, key) || key.empty())
        return nullptr;
    reference_ptr<CItem> reference(key);
    return reference.IsNull() ? nullptr : reference.Lock();
}

bool ReadCollectBoolField(CRttiClass& object, const char* fieldName)
{
    std::shared_ptr<CClassField> field = object.GetClass()->FindFieldByName(fieldName, "");
    std::string text;
    return field && field->ToString(&object, text) && (text == "1" || text == "true");
}

// The size of the 2D scene the object lies in; false when it lies in none.
bool FindCollectSceneSize(const CHierarchyObject& object, vec2& size)
{
    std::shared_ptr<CBaseScene2D> scene = CastByClass<CBaseScene2D>(object.GetScene());
    if (!scene)
        return false;
    size = scene->GetSize();
    return size.x != 0.0f && size.y != 0.0f;
}

// The object when its class is the named one or derives from it; empty while that class is not registered.
std::shared_ptr<CHierarchyObject> CollectKindOf(const std::shared_ptr<CHierarchyObject>& object,
                                                const char* className)
{
    std::shared_ptr<CClassTypeInfo> cls = object ? FindClassByName(className) : nullptr;
    return cls && object->IsKindOf(cls) ? object : nullptr;
}

// Every object of the named class in the map; nothing while the class is not registered.
std::vector<HierarchyObjectPtr> CollectObjectsOfClass(CHierarchy& map, const char* className)
{
    std::vector<HierarchyObjectPtr> found;
    std::shared_ptr<CClassTypeInfo> cls = FindClassByName(className);
    HierarchyObjectPtr root = map.GetRoot();
    if (!cls || !root)
        return found;
    if (std::shared_ptr<CHierarchyObjectCollection> objects = root->FindObjectsOfClass(cls))
        for (uint32_t i = 0; i < objects->Count(); ++i)
            found.push_back(objects->GetObjectAt(i));
    return found;
}

bool IsSceneDeformationOverridden()
{
    std::shared_ptr<IProjectDisplay> project = ProjectDisplay(RunningProject());
    return project && project->IsSceneDeformationOverridden();
}

} // namespace

// ---- Collecting -------------------------------------------------------------------------------------------

bool CInventory::OnCollected(const std::shared_ptr<CItem>& item, const SItemPickInfo& /*info*/)
{
    if (!item)
        return false;
    // Held for the actions: they may change the map.
    std::shared_ptr<CRttiClass> self = GetSelf();
    FireEvent("OnCollected");
    if (item->GetObjectState() > CItem::kStateInScene) {
        // Another part or instance of an item the bar or the hand holds already.
        item->AddPendingInstance();
        ShowItemSlot(item);
        return true;
    }
    if (!item->IsCollectable())
        return HoldStaticItem(item);

    TimedOpen();
    SortSlots();
    std::shared_ptr<CInventorySlot> target;
    int index = 0;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        std::shared_ptr<CInventorySlot> slot = CastByClass<CInventorySlot>(m_slots[i]);
        if (slot && !slot->GetItem()) {
            target = slot;
            index = int(i);
            break;
        }
    }
    if (!target) {
        target = CastByClass<CInventorySlot>(CreateSlot());
        index = 0;
        if (!target)
            return false;
    }
    int scroll = 0;
    if (!IsSlotVisible(target, true))
        for (int i = std::min(index, int(m_slots.size())) - 1; i >= 0; --i)
            if (IsSlotVisible(m_slots[size_t(i)], true)) {
                scroll = index - i;
                break;
            }
    if (!target->PutItem(item))
        return false;
    if (m_ShowOnObjectCollect)
        TimedOpen();
    item->AddPendingInstance();
    if (scroll != 0 && !IsSlotVisible(target, true))
        SlideSlots(0, int(m_slots.size()) - 1, scroll);
    return true;
}

void CInventory::ShowItemSlot(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return;
    if (std::shared_ptr<CSlotBase> slot = CastByClass<CSlotBase>(item->GetOwnerSlotObject()))
        RevealSlot(slot, m_InvUpTimeAfterHint);
}

void CInventory::HighlightItemForHint(const std::shared_ptr<CItem>& item)
{
    if (!item)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    ShowItemSlot(item);
    TimedOpen();
    FireEvent("OnHint");
}

// ---- The flights
// -------------------------------------------------------------------------------------------

std::shared_ptr<CItemFlight> CInventory::CreateItemFlight(const std::shared_ptr<CItem>& item)
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner)
        return nullptr;
    HierarchyObjectPtr parent;
    if (!item || item->IsCollectable())
        parent = m_ItemFlightRoot.Lock();
    else
        parent = m_StaticItemFlightRoot.Lock();
    if (!parent)
        if (ILogicHud* hud = LogicHud())
            parent = hud->GetHud();
    if (!parent)
        parent = GetSelfObject();
    std::string name;
    for (int n = 0; n < kFlightNameTries; ++n) {
        name = kFlightNamePrefix + std::to_string(n) + "__";
        if (!parent->FindChild(name))
            break;
    }
    std::shared_ptr<CItemFlight> flight =
        CastByClass<CItemFlight>(owner->CreateObjectByClassName(name, "CItemFlight", parent));
    // A flying item takes no input: it never comes between the pointer and a button (a press on the way
    // out of a game that sent the item in the hand flying back).
    if (flight)
        flight->SetNoInput(true);
    return flight;
}

void CInventory::ApplyFlightSpeed(CItemFlight& flight) const
{
    flight.SetEase(m_SpeedSinMultipler);
    flight.SetMinDuration(m_MinFlightTime);
    flight.SetSpeed(m_AverangeSpeed);
}

void CInventory::StartItemFlight(const std::shared_ptr<CItem>& item, const SItemPickInfo& info)
{
    std::shared_ptr<CHierarchyObject2D> slot = item ? item->GetOwnerSlotObject() : nullptr;
    if (!slot)
        return;
    std::shared_ptr<CItemFlight> flight = CreateItemFlight(item);
    if (!flight)
        return;
    flight->SetStartScale(vec2{m_StartScale, m_StartScale});
    ApplyFlightSpeed(*flight);
    if (info.object) {
        flight->SetStartPosition(info.object->GetWorldPosition());
        flight->SetStartRotation(info.object->GetWorldRotation());
    } else {
        flight->SetStartPosition(vec2{kNoObjectStartX, kNoObjectStartY});
        flight->SetStartRotation(0.0f);
    }
    flight->SetupFromItem(item, false);
    flight->SetParticleEnabled(true);
    flight->SetParticleTemplate(CastByClass<CHierarchyObject2D>(GetFlightParticle()));
    const vec2 arrival = GetArrivalScale(item, slot);
    flight->AddLegToPoint(GetPausePosition(), 1.0f, 1.0f, m_PauseTime);
    flight->AddLegToObject(slot, arrival.x, arrival.y, 0.0f);
    flight->Start();
    ApplyFlightTexture(*flight, info);
}

void CInventory::StartPanelFlight(const std::shared_ptr<CItem>& item, const vec2& windowPoint,
                                  const SItemPickInfo& info)
{
    std::shared_ptr<CHierarchyObject2D> slot = item ? item->GetOwnerSlotObject() : nullptr;
    if (!slot)
        return;
    std::shared_ptr<CItemFlight> flight = CreateItemFlight(item);
    if (!flight)
        return;
    flight->SetStartScale(vec2{1.0f, 1.0f});
    ApplyFlightSpeed(*flight);
    // Without its own start object the flight starts where the window showed the item.
    flight->SetStartPosition(m_PanelStartPosition.IsNull() ? windowPoint : GetPanelStartPosition());
    flight->SetupFromItem(item, false);
    flight->SetParticleEnabled(true);
    flight->SetParticleTemplate(CastByClass<CHierarchyObject2D>(GetFlightParticle()));
    const vec2 arrival = GetArrivalScale(item, slot);
    flight->AddLegToObject(slot, arrival.x, arrival.y, 0.0f);
    flight->Start();
    flight->SetName(flight->GetName() + item->GetName());
    HierarchyObjectPtr parent = flight->GetParentObject();
    HierarchyObjectPtr above = parent ? parent->GetParentObject() : nullptr;
    if (std::shared_ptr<CHierarchy> owner = GetOwner(); owner && above)
        owner->Reparent(flight, above, true);
    ApplyFlightTexture(*flight, info);
}

void CInventory::StartReturnToSlotFlight(const std::shared_ptr<CItem>& item, const SItemPickInfo& info)
{
    std::shared_ptr<CHierarchyObject2D> slot = item ? item->GetOwnerSlotObject() : nullptr;
    if (!slot || item->GetObjectState() <= CItem::kStateInScene)
        return;
    std::shared_ptr<CItemFlight> flight = CreateItemFlight(item);
    if (!flight)
        return;
    flight->SetupFromItem(item, true);
    flight->SetStartScale(vec2{1.0f, 1.0f});
    ApplyFlightSpeed(*flight);
    vec2 start = GetHandPosition();
    if ((info.flags & SItemPickInfo::kFromCursor) != 0) {
        IZull* engine = GetEngine();
        if (std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr)
            start = input->GetLastInputPosition();
    }
    flight->SetStartPosition(start);
    flight->SetParticleTemplate(CastByClass<CHierarchyObject2D>(GetFlightParticle()));
    flight->AddLegToObject(slot, 1.0f, 1.0f, 0.0f);
    flight->Start();
    flight->ConnectTrigger("OnFinished", GetSelf(), "OnDropAnimEnded");
    ApplyFlightTexture(*flight, info);
}

void CInventory::StartReturnToMapFlight(const std::shared_ptr<CItem>& item)
{
    if (!item || item->GetObjectState() <= CItem::kStateInScene)
        return;
    std::shared_ptr<CItemFlight> flight = CreateItemFlight(item);
    if (!flight)
        return;
    flight->SetupFromItem(item, true);
    const vec2 ratio = GetSceneRatio(item, flight);
    flight->SetStartScale(ratio);
    ApplyFlightSpeed(*flight);
    flight->SetStartPosition(GetHandPosition());
    flight->SetParticleTemplate(CastByClass<CHierarchyObject2D>(GetFlightParticle()));
    flight->AddLegToObject(item->GetHolder(), ratio.x, ratio.y, 0.0f);
    flight->Start();
    flight->ConnectTrigger("OnFinished", item, "OnReturnedToMap");
}

void CInventory::ApplyFlightTexture(CItemFlight& flight, const SItemPickInfo& info)
{
    if ((info.flags & SItemPickInfo::kCustomTexture) != 0)
        flight.SetTextureName(info.texture);
}

vec2 CInventory::GetPausePosition()
{
    if (std::shared_ptr<CHierarchyObject2D> point = m_PausePosition.Lock())
        return point->GetWorldPosition();
    return vec2{kDefaultPointX, kDefaultPointY};
}

vec2 CInventory::GetPanelStartPosition()
{
    if (std::shared_ptr<CHierarchyObject2D> point = m_PanelStartPosition.Lock())
        return point->GetWorldPosition();
    return vec2{kDefaultPointX, kDefaultPointY};
}

std::shared_ptr<CHierarchyObject> CInventory::GetFlightParticle()
{
    return CollectKindOf(m_Particle.Lock(), kParticleEffectClass);
}

std::shared_ptr<CHierarchyObject> CInventory::GetFlightEndParticle()
{
    return CollectKindOf(m_FlightEndParticle.Lock(), kParticleEffectClass);
}

vec2 CInventory::GetArrivalScale(const std::shared_ptr<CItem>& item,
                                 const std::shared_ptr<CHierarchyObject2D>& slot)
{
    if (!item)
        return vec2{1.0f, 1.0f};
    float width = slot ? slot->GetWidth() : 0.0f;
    float height = slot ? slot->GetHeight() : 0.0f;
    IZull* engine = GetEngine();
    std::shared_ptr<CGfxRenderer> renderer = engine ? engine->GetRenderer() : nullptr;
    const std::string icon = item->GetInventoryIcon();
    // A name the renderer holds no texture for answers its placeholder's size: the slot stands in.
    const bool named = icon != CItem::kNoTexture && !icon.empty();
    if (std::shared_ptr<IGfxImage> image =
            named && renderer && renderer->IsImageLoaded(icon) ? renderer->GetImage(icon) : nullptr) {
        width = float(image->GetWidth());
        height = float(image->GetHeight());
    }
    // An item without a size has no ratio to its icon: it arrives at its own size.
    if (item->GetWidth() == 0.0f || item->GetHeight() == 0.0f)
        return vec2{1.0f, 1.0f};
    const float scale = std::min(width / item->GetWidth(), height / item->GetHeight());
    return vec2{scale, scale};
}

vec2 CInventory::GetSceneRatio(const std::shared_ptr<CItem>& item,
                               const std::shared_ptr<CHierarchyObject>& flight)
{
    vec2 ratio{1.0f, 1.0f};
    if (!item)
        return ratio;
    vec2 itemScene, ownScene;
    const bool ignoreScene = IsSceneDeformationOverridden() && item->IsCollectable();
    // The two scenes' sizes give the ratio only together: a scene size alone is no scale.
    if (!ignoreScene && FindCollectSceneSize(*item, itemScene) && FindCollectSceneSize(*this, ownScene))
        ratio = vec2{itemScene.x / ownScene.x, itemScene.y / ownScene.y};
    if (!item->IsCollectable())
        ratio = ScaleToParentSpace(flight, ratio);
    return ratio;
}

void CInventory::OnDropAnimEnded()
{
    PlayMechanicsSound(kPutSound);
}

// ---- The bar's own rules and the frame
// ---------------------------------------------------------------------

bool CInventory::CanAutoHide()
{
    if (!CInventoryBase::CanAutoHide())
        return false;
    return !GetHandSlot() && !HasBusySlot() && m_keepOpenTime <= 0.0f;
}

bool CInventory::HasBusySlot()
{
    for (const std::shared_ptr<CSlotBase>& slot : m_slots)
        if (std::shared_ptr<CInventorySlot> inventorySlot = CastByClass<CInventorySlot>(slot))
            if (inventorySlot->IsItemInFlight())
                return true;
    return false;
}

void CInventory::Update(float dt)
{
    CInventoryBase::Update(dt);
    ShowWhetherTheBarTakesTheHand();
    if (InEditor() || !IsCheatProfileActive())
        return;
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    if (input && input->WasKeyPressed(kCheatKey))
        GrantCheatItems();
}

void CInventory::GrantCheatItems()
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    std::vector<std::shared_ptr<CItem>> items;
    for (const HierarchyObjectPtr& condition : CollectObjectsOfClass(*owner, kCheatConditionClass))
        if (condition && !ReadCollectBoolField(*condition, kCheatConditionBadField))
            if (std::shared_ptr<CItem> item = ResolveCollectItemField(*condition, kCheatConditionItemField))
                items.push_back(item);
    for (const HierarchyObjectPtr& action : CollectObjectsOfClass(*owner, kCheatActionClass))
        if (action)
            if (std::shared_ptr<CItem> item = ResolveCollectItemField(*action, kCheatActionItemField))
                items.push_back(item);
    for (const std::shared_ptr<CItem>& item : items)
        item->CheatCollect();
}

void CInventory::RegisterMechanicsSounds()
{
    if (!InEditor())
        return;
    RegisterMechanicsSound(kPickSound);
    RegisterMechanicsSound(kPutSound);
    RegisterMechanicsSound(kHintSound);
}

} // namespace Tovik
