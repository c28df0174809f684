// How the inventory shows the item in hand: the cursor image of a mouse grab, the drag panel that follows a
// drag, the grabbed-item icon of a touch grab, where the item counts as being, and the moves of the
// presentation while the gesture goes on.
#include "game/items/inventory.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "game/game_rooms.h"
#include "game/items/grabbed_item_icon.h"
#include "game/items/inventory_slot.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "project/project_parts.h"
#include "reflection/cast.h"
#include "scenario/base_scene_2d.h"
#include "widgets/panel.h"

namespace Tovik {

namespace {

std::shared_ptr<IInput> HandInput()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetInput() : nullptr;
}

bool IsHandTouchDevice()
{
    std::shared_ptr<IInput> input = HandInput();
    return input && input->IsTouchAvailable();
}

// A zero offset without a porting manager leaves the drag panel exactly at the gesture's position.
vec2 HandDragOffset()
{
    IZull* engine = GetEngine();
    std::shared_ptr<CPortingManager> porting = engine ? engine->GetPortingManager() : nullptr;
    return porting ? porting->GetDragOffset() : vec2{};
}

// On a touch device the HUD's context label stands beside the object that shows the item.
void SetHandContextObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    if (!IsHandTouchDevice())
        return;
    GameHud().SetCursorContextObject(object);
}

// A scene with a zero width or height counts as no size, which keeps the divisions in GetHandScale
// away from zero.
bool HandSceneSize(const CHierarchyObject& object, vec2& size)
{
    std::shared_ptr<CBaseScene2D> scene = CastByClass<CBaseScene2D>(object.GetScene());
    if (!scene)
        return false;
    size = scene->GetSize();
    return size.x != 0.0f && size.y != 0.0f;
}

bool IsHandSceneDeformationOverridden()
{
    std::shared_ptr<IProjectDisplay> project = ProjectDisplay(RunningProject());
    return project && project->IsSceneDeformationOverridden();
}

} // namespace

// The scale is the item's scene size over the inventory's, per axis: an item from a 2048 by 1536
// scene, shown by an inventory in a 1024 by 768 one, gets 2, 2. If either size can't be found the
// item keeps scale 1, since one scene size alone gives no ratio.
vec2 CInventory::GetHandScale(const CItem& item, bool anyItem) const
{
    const bool overridden = IsHandSceneDeformationOverridden();
    // Refreshing the hand scales only items that are not collectable; showing a dragged item scales any
    // item, unless the project keeps collectable items undeformed.
    if (overridden && (!anyItem || item.IsCollectable()))
        return vec2{1.0f, 1.0f};
    if (!anyItem && item.IsCollectable())
        return vec2{1.0f, 1.0f};
    vec2 itemScene, ownScene;
    if (HandSceneSize(item, itemScene) && HandSceneSize(*this, ownScene))
        return vec2{itemScene.x / ownScene.x, itemScene.y / ownScene.y};
    return vec2{1.0f, 1.0f};
}

// Takes down all three presentations whatever the hand state is, and leaves that state and the
// item in hand alone, so a later ShowHand can bring the right one back. The drag panel is only
// hidden, so EnsureDragPanel finds it again.
void CInventory::HideHandPresentation()
{
    CGrabbedItemIcon::HideIcon();
    IZull* engine = GetEngine();
    if (std::shared_ptr<CCursor> cursor = engine ? engine->GetCursor() : nullptr)
        cursor->SetImage(kHandCursorLayer, "", vec2{1.0f, 1.0f}, vec2{0.0f, 0.0f}, 0.0f);
    if (std::shared_ptr<CPanel> panel = m_dragPanel.lock())
        panel->SetVisible(false);
}

// Chooses the presentation by m_handState, so the state must be set before the call. An empty hand
// hides everything. In the drag states only a refresh sets the panel's scale; showing the item
// again keeps the scale the panel has.
void CInventory::ShowHand(bool refresh)
{
    std::shared_ptr<CItem> item = GetSelectedItem();
    if (!item) {
        HideHandPresentation();
        return;
    }
    vec2 scale = GetHandScale(*item, !refresh);
    switch (m_handState) {
    case kHandMouseDrag:
    case kHandTouchDrag: {
        EnsureDragPanel();
        std::shared_ptr<CPanel> panel = m_dragPanel.lock();
        // The panel can still be absent here, when the inventory has no owning hierarchy or the
        // object could not be created.
        if (!panel)
            return;
        // The panel inherits its ancestors' scales, so they are divided out: a ratio of 2 under a
        // parent scaled by 0.5 becomes 4 and still looks like 2 on screen.
        if (refresh && !item->IsCollectable())
            scale = ScaleToParentSpace(panel, scale);
        panel->SetTextureName(item->GetHandIcon());
        panel->FitSizeToTexture();
        // Needs the size fitted just above. The hotspot offset counts from the middle of the
        // image: a 64 by 48 icon with an offset of 10, -4 gets its pivot at 42, 20.
        panel->SetPivot(
            (item->GetHotspotOffset() + vec2{panel->GetWidth() * 0.5f, panel->GetHeight() * 0.5f}));
        panel->SetVisible(true);
        panel->SetColor(m_handRefusedOverBar ? kRefusedHandTint : color{1.0f, 1.0f, 1.0f, 1.0f});
        if (refresh)
            panel->SetScale(scale);
        break;
    }
    case kHandMouseGrab: {
        IZull* engine = GetEngine();
        std::shared_ptr<CCursor> cursor = engine ? engine->GetCursor() : nullptr;
        if (!cursor)
            return;
        CursorImageDesc desc;
        desc.priority = kHandCursorLayer;
        desc.name = item->GetHandIcon();
        desc.hotSpot = item->GetHotspotOffset();
        desc.hotSpotType = 0;
        desc.scale = vec2{1.0f, 1.0f};
        desc.rotation = 0.0f;
        desc.colour = HandColor(*item);
        cursor->SetEntry(desc);
        break;
    }
    case kHandTouchGrab: {
        std::shared_ptr<CGrabbedItemIcon> icon = CGrabbedItemIcon::GetInstance();
        if (refresh) {
            // Tested before ShowIcon below, so the bar opens only when a refresh finds the icon
            // not yet up, and later refreshes leave the bar as it is.
            if (!CGrabbedItemIcon::IsIconShown() && item->IsCollectable())
                Open();
            if (!item->IsCollectable() && icon)
                scale = ScaleToParentSpace(icon, scale);
        }
        CGrabbedItemIcon::ShowIcon(item->GetHandIcon(), scale, item->GetOwnerSlotObject());
        break;
    }
    default:
        break;
    }
}

// The tint multiplies the item's own colour component by component, so 0.5 under a tint component
// of 0.8 gives 0.4, and a half-transparent item stays see-through. The drag panel takes the plain
// tint instead.
color CInventory::HandColor(const CItem& item) const
{
    const color own = item.GetColor();
    if (!m_handRefusedOverBar)
        return own;
    return color{own.r * kRefusedHandTint.r, own.g * kRefusedHandTint.g, own.b * kRefusedHandTint.b,
                 own.a * kRefusedHandTint.a};
}

// Runs from Update each frame, but touches the presentation only when the answer changes. Only an
// item that is not collectable can be refused, while the pointer is over the inventory or its
// slots panel.
void CInventory::ShowWhetherTheBarTakesTheHand()
{
    std::shared_ptr<CItem> item = GetSelectedItem();
    bool refused = false;
    if (item && !item->IsCollectable() && !InEditor() && IsVisibleInTree()) {
        std::shared_ptr<IInput> input = HandInput();
        const vec2 pointer = input ? input->GetPointerPosition() : vec2{-1.0f, -1.0f};
        std::shared_ptr<CPanel> slots = m_SlotsPanel.Lock();
        refused = HitTest(pointer.x, pointer.y) || (slots && slots->HitTest(pointer.x, pointer.y));
    }
    if (refused == m_handRefusedOverBar)
        return;
    // Stored before the item is tested, so that an emptied hand clears the flag and the next item
    // does not start tinted. HandColor below reads it too.
    m_handRefusedOverBar = refused;
    if (!item)
        return;
    // Only the colour of what shows the item now changes: a presentation hidden for the moment stays so.
    if (m_handState == kHandMouseGrab) {
        IZull* engine = GetEngine();
        std::shared_ptr<CCursor> cursor = engine ? engine->GetCursor() : nullptr;
        if (!cursor)
            return;
        CursorImageDesc desc = cursor->GetEntry(kHandCursorLayer);
        // HideHandPresentation empties the entry's name, so a hidden cursor image fails this test
        // and is not put back.
        if (desc.name == item->GetHandIcon()) {
            desc.colour = HandColor(*item);
            cursor->SetEntry(desc);
        }
    } else if (std::shared_ptr<CPanel> panel = m_dragPanel.lock()) {
        panel->SetColor(refused ? kRefusedHandTint : color{1.0f, 1.0f, 1.0f, 1.0f});
    }
}

void CInventory::RefreshHand()
{
    ShowHand(true);
}

void CInventory::SetDraggedItemShown(bool show)
{
    if (!show) {
        HideHandPresentation();
        return;
    }
    ShowHand(false);
}

// The panel is held weakly, so one destroyed with its hierarchy is made anew on the next call. It
// becomes a sibling of the grabbed-item icon, or of the inventory when there is no icon; without a
// parent there it goes under the inventory itself.
void CInventory::EnsureDragPanel()
{
    if (!m_dragPanel.expired())
        return;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner)
        return;
    HierarchyObjectPtr chosen = GetSelfObject();
    if (std::shared_ptr<CGrabbedItemIcon> icon = CGrabbedItemIcon::GetInstance())
        chosen = icon;
    HierarchyObjectPtr parent = chosen ? chosen->GetParentObject() : nullptr;
    if (!parent)
        parent = GetSelfObject();
    std::shared_ptr<CPanel> panel =
        CastByClass<CPanel>(owner->CreateObjectByClassName(kDragPanelName, "CPanel", parent));
    if (!panel)
        return;
    panel->SetNoInput(true);
    // Hidden until ShowHand has given it a texture, size and pivot.
    panel->SetVisible(false);
    panel->SetAlphaBlendMode(1);
    m_dragPanel = panel;
}

// Where the return flights start. For the mouse this is the middle of the image, not its hotspot:
// a pointer at 300, 200 with a hotspot offset of 10, -4 gives 290, 204.
vec2 CInventory::GetHandPosition()
{
    switch (m_handState) {
    case kHandMouseDrag:
    case kHandMouseGrab: {
        std::shared_ptr<IInput> input = HandInput();
        const vec2 pointer = input ? input->GetPointerPosition() : vec2{};
        std::shared_ptr<CItem> item = GetSelectedItem();
        if (!item)
            return pointer;
        return vec2{pointer.x - item->GetHotspotOffset().x, pointer.y - item->GetHotspotOffset().y};
    }
    case kHandTouchDrag:
        // Read from the panel because its position already includes the drag offset added by the
        // update handlers.
        if (std::shared_ptr<CPanel> panel = m_dragPanel.lock())
            return panel->GetWorldPosition();
        return vec2{};
    case kHandTouchGrab:
        if (std::shared_ptr<CGrabbedItemIcon> icon = CGrabbedItemIcon::GetInstance())
            return icon->GetWorldPosition();
        return vec2{};
    default:
        return vec2{};
    }
}

void CInventory::PlaceGrabbedItemIcon(const vec2& position)
{
    if (std::shared_ptr<CGrabbedItemIcon> icon = CGrabbedItemIcon::GetInstance())
        icon->SetWorldPosition(position);
}

std::shared_ptr<CHierarchyObject2D> CInventory::GetGrabbedItemIconObject()
{
    return CGrabbedItemIcon::GetInstance();
}

void CInventory::OnHandGrabUpdate(SGrabGestureEventInfo* info)
{
    std::shared_ptr<CItem> item = GetSelectedItem();
    if (!info || !item)
        return;
    std::shared_ptr<CWidget> widget = GetGrabWidget();
    if (info->step == 3 && widget && widget->HitTest(info->position.x, info->position.y)) {
        // The finger left the icon on the slot: the item now follows it on the drag panel.
        m_handItem.reset();
        // Refreshing with the hand emptied takes the old presentation down before the state
        // changes; the local pointer keeps the item meanwhile.
        RefreshHand();
        m_handItem = item;
        m_handState = kHandTouchDrag;
        // Needs both the item and the new state in place. It also creates the drag panel, so the
        // lookup below finds it within this same call.
        RefreshHand();
    }
    std::shared_ptr<CPanel> panel = m_dragPanel.lock();
    if (!panel)
        return;
    if (m_handState == kHandTouchDrag) {
        SetHandContextObject(panel);
        panel->SetWorldPosition(HandDragOffset() + info->position);
    } else if (m_handState == kHandMouseGrab) {
        // ShowHand makes no panel for a mouse grab, so this moves one only if it exists already.
        panel->SetWorldPosition(info->position + info->offset);
    }
}

// Only moves the panel that ShowHand has made; until then the update is ignored. With an offset of
// 0, -60 a finger at 100, 300 puts the panel at 100, 240.
void CInventory::OnHandDragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CPanel> panel = m_dragPanel.lock();
    if (!info || !GetSelectedItem() || !panel)
        return;
    SetHandContextObject(panel);
    panel->SetWorldPosition(HandDragOffset() + info->position);
}

} // namespace Tovik
