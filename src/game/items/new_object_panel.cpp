// The new-object window: presenting an item, dropping the waiting items into the bar, the input block of
// slot widgets while it shows, the item-area cursor, and the collection of remembered items after a load.
#include "game/items/new_object_panel.h"

#include "core/engine_instance.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/label_variants.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>

namespace Tovik {

namespace {

// Tracks each presented item in two lists: m_waiting drives the open window, and the bound
// m_Uncollected list remembers the item for a later load. Present fills both and shows the item in
// the slot; DropToInventory offers the waiting items to the inventory and forgets those it
// accepts. After a load, PostLoad arms a flag and Enter empties the remembered list into the
// inventory. While items wait, the window reports itself in flight, and FinishFlight resolves that
// by dropping them.
const char kNewObjectUncollected[] = "Uncollected";
const vec2 kNewObjectDefaultWindowPoint{512.0f, 384.0f};

void SetNewObjectCursor(const std::string& preset)
{
    IZull* engine = GetEngine();
    if (std::shared_ptr<CCursor> cursor = engine ? engine->GetCursor() : nullptr)
        cursor->SetImageByName(CNewObjectPanel::kCursorLayer, preset);
}

void PlayNewObjectScenario(reference_ptr<CScenario>& scenario)
{
    if (std::shared_ptr<CScenario> s = scenario.Lock())
        s->Play();
}

} // namespace

CNewObjectPanel::CNewObjectPanel() = default;
CNewObjectPanel::~CNewObjectPanel() = default;

// During a finish pass a reason of 4 or 6 makes the window not busy, while 5 keeps it busy because
// bit 1 is set. Outside such a pass the reason is not considered.
bool CNewObjectPanel::IsBusy() const
{
    if (m_waiting.empty())
        return false;
    if (std::shared_ptr<CHierarchy> owner = GetOwner(); owner && owner->IsFinishingFlights()) {
        const int reason = owner->GetFinishFlightsArgument();
        if ((reason & 4) != 0 && (reason & 1) == 0)
            return false;
    }
    return true;
}

// The save query is answered before the busy test; in the other order, waiting items would make
// the window report a flight to it.
bool CNewObjectPanel::IsInFlight(float& remaining) const
{
    // A step's save may be taken while found items wait in the window: they are kept in its "Uncollected"
    // list, which drops them into the bar at the window's next activation after a load, so a crash before
    // the player clicks the window away keeps what was found.
    if (std::shared_ptr<CHierarchy> owner = GetOwner();
        owner && !owner->IsFinishingFlights() &&
        (owner->GetFinishFlightsArgument() & CHierarchy::kProgressSaveQuery) != 0)
        return CPanel::IsInFlight(remaining);
    if (IsBusy()) {
        // Waiting has no running time of its own, so the remaining time is given as 0 although the
        // answer is true.
        remaining = 0.0f;
        return true;
    }
    return CPanel::IsInFlight(remaining);
}

void CNewObjectPanel::FinishFlight()
{
    // Holds a reference to the window so that it outlives the calls below.
    std::shared_ptr<CRttiClass> keep = GetSelf();
    CPanel::FinishFlight();
    // Tested after the panel has finished. In a pass where IsBusy exempts the window, the items
    // stay waiting and the window is not hidden here.
    if (!IsBusy())
        return;
    DropToInventory();
    // Only the alpha changes. The window is made transparent and hidden directly, without relying
    // on the fade-out scenario to get there.
    color c = GetColor();
    c.a = 0.0f;
    SetColor(c);
    Hide();
}

std::shared_ptr<CClassField> CNewObjectPanel::FindLegacyProperty(const std::string& name,
                                                                 const std::string& group, bool& wholeValue)
{
    // The array size includes the terminating zero, so base is 11. "Uncollected3" has 12
    // characters and is accepted; "Uncollected8" and "Uncollected10" go on to the panel. All eight
    // accepted names lead to the one list field.
    const size_t base = sizeof(kNewObjectUncollected) - 1;
    if (group.empty() && name.size() == base + 1 && name.compare(0, base, kNewObjectUncollected) == 0 &&
        name[base] >= '0' && name[base] <= '7')
        if (std::shared_ptr<CClassField> field = GetClass()->FindFieldByName(kNewObjectUncollected, ""))
            return field;
    return CPanel::FindLegacyProperty(name, group, wholeValue);
}

void CNewObjectPanel::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CPanel::SetHierarchy(hierarchy);
    if (!hierarchy)
        return;
    RegisterMechanicsSound(kOpeningSound);
    RegisterMechanicsSound(kClosingSound);
}

void CNewObjectPanel::PostLoad()
{
    CPanel::PostLoad();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner || owner->IsEditorMode())
        return;
    // Set before the slot is looked up, so remembered items are collected even when the window has
    // no item slot.
    m_collectOnActivation = true;
    std::shared_ptr<CHierarchyObject2D> slot = m_ItemSlot.Lock();
    if (!slot)
        return;
    for (unsigned i = 0; i < slot->GetChildCount(); ++i)
        if (std::shared_ptr<CItem> item = CastByClass<CItem>(slot->GetChildObject(i));
            item && !IsWaiting(*item)) {
            // The waiting list is not bound, so it is rebuilt from the slot's children. The
            // original pick information is not available here, and a default one takes its place.
            m_waiting.push_back({item, SItemPickInfo()});
            WakeInUpdate();
        }
}

void CNewObjectPanel::Enter()
{
    std::shared_ptr<CRttiClass> keep = GetSelf();
    CPanel::Enter();
    if (m_shown)
        if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
            filter->AddDeniedClass(kBlockedClass, kInputFilterLayer);
    if (!m_collectOnActivation)
        return;
    // Without an inventory the flag stays set and the list stays whole, so a later activation
    // tries again.
    std::shared_ptr<IItemInventory> inventory = GetItemInventory();
    if (!inventory)
        return;
    Hide();
    // Each remembered item goes into the bar at once, in the order it was presented, without a flight.
    while (!m_Uncollected.empty()) {
        std::shared_ptr<CItem> item = m_Uncollected.front().Lock();
        // Removed before it is used, so each pass shortens the list, also when the item no longer
        // exists.
        m_Uncollected.erase(m_Uncollected.begin());
        if (!item)
            continue;
        inventory->OnCollected(item, SItemPickInfo());
        // Both flight callbacks are called back to back, so the item still gets its start and end
        // although nothing flies.
        item->CallOnFlightStart();
        item->CallOnFlightEnd();
    }
    m_collectOnActivation = false;
}

// Compares object addresses. An entry whose item is gone yields null and matches nothing.
bool CNewObjectPanel::IsWaiting(const CItem& item) const
{
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&item](const SWaitingItem& entry) { return entry.item.lock().get() == &item; });
}

void CNewObjectPanel::RemoveUncollected(const CItem& item)
{
    for (auto it = m_Uncollected.begin(); it != m_Uncollected.end(); ++it)
        if (it->Lock().get() == &item) {
            m_Uncollected.erase(it);
            // Returns at once because erasing invalidates the iterator; only the first match is
            // removed.
            return;
        }
}

bool CNewObjectPanel::Present(const std::shared_ptr<CItem>& item, const SItemPickInfo& info)
{
    std::shared_ptr<CHierarchyObject2D> slot = m_ItemSlot.Lock();
    // All refusals come before the first change. An item already waiting is refused, so it cannot
    // be listed twice.
    if (!slot || !item || !item->IsCollectable() || IsWaiting(*item))
        return false;
    if (!m_AllowMultipleObjects && !m_waiting.empty())
        return false;
    m_waiting.push_back({item, info});
    WakeInUpdate();
    const std::string picture =
        (info.flags & SItemPickInfo::kCustomTexture) != 0 ? info.texture : item->GetTextureName();
    // The world position is read before the size and pivot change and is set again afterwards, so
    // the slot stays in place. An 80 by 60 item gets the pivot (40, 30).
    const vec2 place = slot->GetWorldPosition();
    if (std::shared_ptr<CPanel> panel = CastByClass<CPanel>(slot))
        panel->SetTextureName(picture);
    slot->SetWidth(item->GetWidth());
    slot->SetHeight(item->GetHeight());
    slot->SetPivot({item->GetWidth() * 0.5f, item->GetHeight() * 0.5f});
    slot->SetWorldPosition(place);
    slot->SetColor(item->GetColor());
    PlayNewObjectScenario(m_FadeInScenario);
    m_shown = true;
    if (std::shared_ptr<CLabel> label = m_ItemNameLabel.Lock())
        label->SetTextKey(item->GetItemName());
    // Appended in order of presentation, which is the order Enter follows after a load.
    m_Uncollected.push_back(reference_ptr<CItem>(item));
    if (std::shared_ptr<IItemInventory> inventory = GetItemInventory())
        inventory->DropSelected(false);
    PlayMechanicsSound(kOpeningSound);
    return true;
}

void CNewObjectPanel::DropToInventory()
{
    std::shared_ptr<CRttiClass> keep = GetSelf();
    // The input block is lifted before the early return below, so slot widgets get input back even
    // when there is nothing to drop or no inventory.
    m_shown = false;
    if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
        filter->ClearEntry(kInputFilterLayer);
    std::shared_ptr<IItemInventory> inventory = GetItemInventory();
    if (m_waiting.empty() || !inventory)
        return;
    std::shared_ptr<CHierarchyObject2D> slot = m_ItemSlot.Lock();
    const vec2 windowPoint = slot ? slot->GetWorldPosition() : kNewObjectDefaultWindowPoint;
    // The flight interface is separate from IItemInventory, so it is asked for at run time; an
    // empty result selects collection without a flight.
    auto flights = std::dynamic_pointer_cast<IItemWindowFlights>(inventory);
    // The entries are taken out first: the collect operation may present another item in this window.
    std::vector<SWaitingItem> entries;
    entries.swap(m_waiting);
    std::vector<SWaitingItem> refused;
    for (SWaitingItem& entry : entries) {
        std::shared_ptr<CItem> item = entry.item.lock();
        if (!item)
            continue;
        if (!inventory->OnCollected(item, entry.info)) {
            // A refused item also stays in m_Uncollected, since only accepted ones are removed
            // from it.
            refused.push_back(entry);
            continue;
        }
        RemoveUncollected(*item);
        if (flights) {
            flights->StartPanelFlight(item, windowPoint, entry.info);
        } else {
            item->CallOnFlightStart();
            item->CallOnFlightEnd();
        }
    }
    // Refused entries go ahead of those presented during the loop: if B is refused and C arrives
    // meanwhile, the list becomes B, C.
    refused.insert(refused.end(), m_waiting.begin(), m_waiting.end());
    m_waiting.swap(refused);
    WakeInUpdate();
    // Called directly so that the hand cursor goes away even if the pointer is still over the item
    // area.
    OnLeaveItemArea();
    if (std::shared_ptr<CPanel> panel = GetItemSlot())
        panel->SetTextureName("");
    PlayNewObjectScenario(m_FadeOutScenario);
    PlayMechanicsSound(kClosingSound);
}

void CNewObjectPanel::OnEnterItemArea()
{
    if (!m_waiting.empty())
        SetNewObjectCursor("Hand");
}

void CNewObjectPanel::OnLeaveItemArea()
{
    SetNewObjectCursor("");
}

std::shared_ptr<CPanel> CNewObjectPanel::GetItemSlot()
{
    return CastByClass<CPanel>(m_ItemSlot.Lock());
}

// fontName is left untouched when the result is false.
bool CNewObjectPanel::GetNameLabelFont(std::string& fontName)
{
    std::shared_ptr<CLabel> label = m_ItemNameLabel.Lock();
    if (!label)
        return false;
    fontName = label->GetFontName();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CNewObjectPanel, 0)
{
    bind.Field("Item slot", &CNewObjectPanel::m_ItemSlot)
        .Description("Select the container which will serve as a slot for the Item.");
    bind.Field("Allow multiple objects", &CNewObjectPanel::m_AllowMultipleObjects)
        .Description("Indicates that the slot can contain more than one Item.");
    bind.Field("Item name label", &CNewObjectPanel::m_ItemNameLabel)
        .Description("Select the label for item name.");
    bind.Field("Fade In Scenario", &CNewObjectPanel::m_FadeInScenario);
    bind.Field("Fade Out Scenario", &CNewObjectPanel::m_FadeOutScenario);
    // Bound under the same constant that FindLegacyProperty looks up, so the older numbered names
    // keep finding this field.
    bind.Field(kNewObjectUncollected, &CNewObjectPanel::m_Uncollected, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("DropToInventory", &CNewObjectPanel::DropToInventory, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("OnEnterItemArea", &CNewObjectPanel::OnEnterItemArea));
    bind.Function(MakeFunctionDef("OnLeaveItemArea", &CNewObjectPanel::OnLeaveItemArea));
}

} // namespace Tovik
