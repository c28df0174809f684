// The grabbed-item icon: the current icon, showing and hiding the item's icon on touch devices, following
// the slot, and its bindings.
#include "game/items/grabbed_item_icon.h"

#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/input_service.h"
#include "platform/thread.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "widgets/panel.h"

namespace Tovik {

namespace {

// Maps are attached on the loader thread too, so the current icon is kept under a lock.
struct SCurrentGrabbedItemIcon {
    CCriticalSection lock;
    std::weak_ptr<CGrabbedItemIcon> icon;
};

SCurrentGrabbedItemIcon& CurrentGrabbedItemIcon()
{
    static SCurrentGrabbedItemIcon slot;
    return slot;
}

} // namespace

CGrabbedItemIcon::CGrabbedItemIcon() = default;
CGrabbedItemIcon::~CGrabbedItemIcon() = default;

std::shared_ptr<CGrabbedItemIcon> CGrabbedItemIcon::GetInstance()
{
    CScopedLock guard(CurrentGrabbedItemIcon().lock);
    return CurrentGrabbedItemIcon().icon.lock();
}

void CGrabbedItemIcon::ResetInstance()
{
    CScopedLock guard(CurrentGrabbedItemIcon().lock);
    CurrentGrabbedItemIcon().icon.reset();
}

bool CGrabbedItemIcon::IsTouchDevice()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input && input->IsTouchAvailable();
}

bool CGrabbedItemIcon::IsIconShown()
{
    if (!IsTouchDevice())
        return false;
    std::shared_ptr<CGrabbedItemIcon> icon = GetInstance();
    return icon && icon->IsVisibleInTree();
}

std::shared_ptr<CPanel> CGrabbedItemIcon::GetIconPanel() const
{
    return CastByClass<CPanel>(FindChild(kIconChildName));
}

void CGrabbedItemIcon::ShowIcon(const std::string& textureName, const vec2& scale,
                                const std::shared_ptr<CHierarchyObject2D>& followed)
{
    std::shared_ptr<CGrabbedItemIcon> icon = GetInstance();
    if (!icon || !IsTouchDevice())
        return;
    icon->SetScale(scale);
    if (std::shared_ptr<CPanel> panel = icon->GetIconPanel()) {
        panel->SetTextureName(textureName);
        panel->FitSizeToTexture();
        panel->SetPivotInCenter(true);
        panel->SetPosition(vec2{});
    }
    icon->SetVisible(true);
    icon->FireEvent("OnShowIcon");
    icon->m_followed = followed;
}

void CGrabbedItemIcon::HideIcon()
{
    std::shared_ptr<CGrabbedItemIcon> icon = GetInstance();
    if (!icon || !IsTouchDevice())
        return;
    if (std::shared_ptr<CPanel> panel = icon->GetIconPanel())
        panel->SetTextureName("");
    icon->SetVisible(false);
    icon->FireEvent("OnHideIcon");
    icon->m_followed.reset();
}

void CGrabbedItemIcon::Update(float dt)
{
    CWidget::Update(dt);
    if (std::shared_ptr<CHierarchyObject2D> followed = m_followed.lock())
        SetWorldPosition(followed->GetWorldPosition());
}

void CGrabbedItemIcon::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::SetHierarchy(hierarchy);
    if (!hierarchy)
        return;
    CScopedLock guard(CurrentGrabbedItemIcon().lock);
    CurrentGrabbedItemIcon().icon = CastSelfByClass<CGrabbedItemIcon>(*this);
}

void CGrabbedItemIcon::PostLoad()
{
    CWidget::PostLoad();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner || owner->IsEditorMode())
        return;
    SetNoInput(true);
    SetVisible(false);
}

TOVIK_IMPLEMENT_CLASS(CGrabbedItemIcon, 0)
{
    // The current icon is forgotten when the engine shuts down.
    RegisterShutdownCallback(&CGrabbedItemIcon::ResetInstance);
    bind.Group("Events");
    bind.EventSlot("OnShowIcon").Values(&MakeActionClassList);
    bind.EventSlot("OnHideIcon").Values(&MakeActionClassList);
}

} // namespace Tovik
