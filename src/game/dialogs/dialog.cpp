// CDialog: showing over a covered map, the stack closing, going home, the backdrop and the occlusion.
#include "game/dialogs/dialog.h"

#include "game/dialogs/dialog_actions.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "platform/log.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "renderer/renderer_types.h"
#include "scenario/base_scene_2d.h"
#include "widgets/widget_fade.h"

namespace Tovik {

namespace {

vec2 MultiplyEach(const vec2& a, const vec2& b)
{
    return {a.x * b.x, a.y * b.y};
}
vec2 DivideEach(const vec2& a, const vec2& b)
{
    return {b.x != 0.0f ? a.x / b.x : a.x, b.y != 0.0f ? a.y / b.y : a.y};
}
// The scene's ratio of reference size to size (1 where a size is 0).
vec2 SceneRatio(const CBaseScene2D& scene)
{
    return DivideEach(scene.GetReferenceSize(), scene.GetSize());
}

} // namespace

CDialog::CDialog() = default;
CDialog::~CDialog() = default;

std::shared_ptr<CDialog> AsDialog(const std::shared_ptr<CHierarchyObject>& object)
{
    return CastByClassDescriptor<CDialog>(object);
}

void CDialog::PlayNamedSound(const std::string& name)
{
    if (!name.empty())
        PlaySound(name);
}

std::shared_ptr<CDialog> CDialog::FindProjectDialog(const std::string& className) const
{
    std::shared_ptr<IProjectDialogs> project = ProjectDialogs(GetProject());
    return project ? AsDialog(project->FindDialog(className)) : nullptr;
}

void CDialog::WireButton(const std::shared_ptr<CWidget>& widget, const std::string& function)
{
    if (!widget)
        return;
    widget->ConnectTrigger("OnClick", GetSelf(), function);
    widget->ConnectTrigger("OnMouseEnter", GetSelf(), "OnWidgetOver");
}

bool CDialog::IsOnStack() const
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    return owner && owner->HasDialog(GetSelfObject());
}

bool CDialog::IsShown() const
{
    return IsOnStack() && IsVisibleInTree();
}

void CDialog::Show(const std::shared_ptr<CHierarchy>& target, float fade)
{
    if (!target)
        return;
    auto oldScene = CastByClassDescriptor<CBaseScene2D>(GetScene());
    // Away from home already: a second show changes nothing.
    if (m_Away && m_HomeHierarchy.lock())
        return;
    HierarchyObjectPtr self = GetSelfObject();
    std::shared_ptr<CHierarchy> own = GetOwner();
    // Shown again while it still stands on its own map's stack (fading out, say): it comes back.
    if (own == target && IsOnStack()) {
        // The running fade-out is dropped, not finished (finishing it would send the dialog home); the
        // dialog takes input again once it is back.
        if (m_Fade) {
            m_Fade.reset();
            SetEnabled(true);
        }
        if (fade > 0.0f) {
            FadeIn(fade);
        } else {
            SetAlpha(1.0f);
            MakeVisible();
        }
        return;
    }
    if (own && target != own) {
        // Under the 2D scene of the last root child that holds one.
        HierarchyObjectPtr parent;
        if (HierarchyObjectPtr root = target->GetRoot()) {
            for (unsigned i = root->GetChildCount(); i-- > 0 && !parent;) {
                auto scenes = root->GetChildObject(i)->FindObjectsOfClass(CBaseScene2D::GetStaticClass());
                if (scenes && scenes->Count() > 0)
                    parent = scenes->GetObjectAt(0);
            }
        }
        if (parent && own->Reparent(self, parent, false)) {
            m_HomeHierarchy = own;
            m_Away = true;
        } else if (parent) {
            // The covered scene holds an object of the dialog's name, and no two children of one parent
            // share a name: left at home, the dialog would stand on its own map's stack, which is neither
            // drawn nor played, and the player could not answer it.
            TOVIK_LOG(
                this, LOG_WARNING, "CDialog::Show",
                "dialog '%s' cannot be shown over %s: its scene '%s' holds an object of that name already",
                GetName().c_str(), target->GetName().c_str(), parent->GetName().c_str());
            return;
        }
    }
    std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject());
    const vec2 screen = project ? project->GetScreenSize() : vec2{1280.0f, 768.0f};
    if (m_Backdrop) {
        m_Backdrop->SetSize(screen.x, screen.y);
        m_Backdrop->SetVisible(true);
    }
    if (oldScene) {
        m_ShownPosition = oldScene->ScreenToScene(GetPosition());
        m_ShownScale = MultiplyEach(GetScale(), SceneRatio(*oldScene));
    } else {
        m_ShownPosition = GetPosition();
        m_ShownScale = GetScale();
    }
    if (auto scene = CastByClassDescriptor<CBaseScene2D>(GetScene())) {
        SetPosition(scene->SceneToScreen(m_ShownPosition));
        SetScale(DivideEach(m_ShownScale, SceneRatio(*scene)));
    }
    SetAlpha(0.0f);
    if (std::shared_ptr<CHierarchy> now = GetOwner())
        now->PushDialog(self, fade);
    SetRenderLayerRecursive(kDialogLayer);
    InvalidateTransformTree();
}

void CDialog::Hide(bool cancel, float fade)
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    // A dialog that is not open closes nothing: the dialogs open in its map belong to other openers.
    if (!owner || !owner->HasDialog(GetSelfObject())) {
        TOVIK_LOG(this, LOG_WARNING, "CDialog::Hide", "dialog '%s' is not open: nothing is closed",
                  GetName().c_str());
        return;
    }
    // Only a dialog that stands open on the stack really closes; one still fading is passed over.
    const bool closes = !IsFading();
    owner->CloseTopDialogs(GetSelfObject(), cancel, fade);
    if (closes)
        FireTrigger("OnDialogHide");
}

bool CDialog::IsClosingOnAnAnswer() const
{
    return m_Fade && m_Fade->IsRunning() && !m_Fade->IsFadeIn();
}

void CDialog::Dismiss()
{
    if (IsClosingOnAnAnswer()) {
        StopFade();
        return;
    }
    if (!IsOnStack())
        return;
    OnDismissed();
    FadeOut(0.0f);
}

namespace {

// Links the object and everything below it to the map (the owner link only, as a move between maps does).
void LinkSubtreeTo(const HierarchyObjectPtr& object, const std::shared_ptr<CHierarchy>& map)
{
    CHierarchyIterator it(object);
    for (HierarchyObjectPtr o = it.Current(); o; it.Next(), o = it.Current())
        o->SetHierarchyLink(map);
}

} // namespace

void CDialog::SetAsideForWrite(bool aside)
{
    HierarchyObjectPtr self = GetSelfObject();
    if (aside) {
        if (m_SetAside || !IsOnStack())
            return;
        m_SetAside = true;
        // A dialog closing on the player's answer has nothing unconfirmed left to keep out.
        m_AsideAnswered = IsClosingOnAnAnswer();
        if (!m_AsideAnswered)
            OnSetAsideForWrite(true);
        // Only the tree changes, and back again before anything else runs: no leave, no enter, no drawables
        // released, as a write sees none of them.
        m_AsideVisible = IsVisible();
        SetObjectWord(GetObjectWord() & ~kVisible);
        std::shared_ptr<CHierarchy> home = m_Away ? m_HomeHierarchy.lock() : nullptr;
        HierarchyObjectPtr homeRoot = home ? home->GetRoot() : nullptr;
        HierarchyObjectPtr parent = GetParentObject();
        const int index = parent ? parent->GetChildIndex(self) : -1;
        if (homeRoot && index >= 0) {
            m_AsideParent = parent;
            m_AsideIndex = index;
            parent->RemoveChildAt(unsigned(index));
            homeRoot->AddChild(self);
            LinkSubtreeTo(self, home);
        }
        return;
    }
    if (!m_SetAside)
        return;
    m_SetAside = false;
    if (HierarchyObjectPtr parent = std::move(m_AsideParent)) {
        if (std::shared_ptr<CHierarchy> home = GetOwner())
            if (HierarchyObjectPtr homeRoot = home->GetRoot())
                homeRoot->RemoveChild(self);
        parent->AddChild(self);
        for (int at = int(parent->GetChildCount()) - 1; at > m_AsideIndex; --at)
            parent->MoveChildUp(self);
        LinkSubtreeTo(self, parent->GetOwner());
    }
    m_AsideIndex = -1;
    if (m_AsideVisible)
        SetObjectWord(GetObjectWord() | kVisible);
    if (!m_AsideAnswered)
        OnSetAsideForWrite(false);
}

void CDialog::FadeOut(float seconds)
{
    CPanel::FadeOut(seconds);
    if (seconds <= 0.001f && m_Fade)
        StopFade();
}

void CDialog::Hide()
{
    CPanel::Hide();
    HierarchyObjectPtr self = GetSelfObject();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (owner)
        owner->RemoveDialog(self);
    std::shared_ptr<CHierarchy> home = m_HomeHierarchy.lock();
    if (m_Away && home && owner) {
        m_Away = false;
        m_HomeHierarchy.reset();
        if (HierarchyObjectPtr root = home->GetRoot())
            owner->Reparent(self, root, false);
    }
    m_Away = false;
    m_HomeHierarchy.reset();
    if (m_Backdrop)
        m_Backdrop->SetVisible(false);
    SetScale(m_ShownScale);
    SetPosition(m_ShownPosition);
}

void CDialog::Leave()
{
    CPanel::Leave();
    if (!IsOnStack())
        return;
    if (IsFading())
        StopFade();
    if (IsOnStack())
        Hide();
}

bool CDialog::NoteAnswered()
{
    std::shared_ptr<CShowDialogAction> asker = m_StoryAsker.lock();
    m_StoryAsker.reset();
    if (!asker || !asker->IsAwaitingAnswer())
        return false;
    asker->NoteAnswered();
    return true;
}

void CDialog::OnExitClick()
{
    PlayClickSound();
    Hide(true, kFade);
}

void CDialog::OnWidgetOver()
{
    PlayNamedSound(m_WidgetOverSound);
}

void CDialog::UpdateScreenBackground()
{
    if (m_ScreenBackground) {
        if (!m_Backdrop) {
            m_Backdrop = CreateGfxImage();
            if (m_Backdrop) {
                m_Backdrop->SetTextureName("_whiteTex.png");
                m_Backdrop->SetVisible(false);
                m_Backdrop->SetSize(1024.0f, 768.0f);
                m_Backdrop->SetAbsoluteMatrix(matrix4());
            }
        }
        if (m_Backdrop)
            m_Backdrop->SetColor(m_ScreenBackgroundColor);
    } else if (m_Backdrop) {
        RemoveGfxObject(m_Backdrop);
        m_Backdrop.reset();
    }
}

void CDialog::PostLoad()
{
    CPanel::PostLoad();
    UpdateScreenBackground();
    if (IsInEditorMap())
        return;
    if (auto exit = m_ExitWidget.Lock()) {
        exit->ConnectTrigger("OnClick", GetSelf(), "OnExitClick");
        exit->ConnectTrigger("OnMouseEnter", GetSelf(), "OnWidgetOver");
    }
}

void CDialog::RefreshDrawOrder(bool changed)
{
    std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer) {
        CPanel::RefreshDrawOrder(changed);
        return;
    }
    const uint32_t first = uint32_t(renderer->NextDrawOrder());
    if (m_FullScreen && IsVisibleInTree() && !IsFading())
        renderer->RaiseDrawFloor(uint32_t(GetRenderLayer()), first);
    CPanel::RefreshDrawOrder(changed);
    if (m_Backdrop)
        m_Backdrop->SetOrder(first);
}

void CDialog::ApplyColorToGfx()
{
    CPanel::ApplyColorToGfx();
    if (m_Backdrop) {
        const color own = GetEffectiveColor();
        m_Backdrop->SetColor(color{m_ScreenBackgroundColor.r * own.r, m_ScreenBackgroundColor.g * own.g,
                                   m_ScreenBackgroundColor.b * own.b, m_ScreenBackgroundColor.a * own.a});
    }
}

TOVIK_IMPLEMENT_CLASS(CDialog, 0)
{
    bind.Field("Treat as FullScreen Dialog", &CDialog::m_FullScreen)
        .Description("When selected, no objects behind dialog will render.");
    bind.Field("Permanent Dialog", &CDialog::m_Permanent)
        .Description("When selected, dialog will not hide when entering background.");
    bind.Field("Screen Background", &CDialog::m_ScreenBackground)
        .Description("When selected, the background will be stretched to fill the screen.")
        .OnChange(&CDialog::UpdateScreenBackground);
    bind.Field("Screen Background Color", &CDialog::m_ScreenBackgroundColor)
        .Description("Select the color value from the pallete or edit the primaries directly.")
        .OnChange(&CDialog::UpdateScreenBackground);
    bind.Field("Widget Over Sound", &CDialog::m_WidgetOverSound);
    bind.Field("Widget Click Sound", &CDialog::m_WidgetClickSound);
    bind.Field("Exit Widget", &CDialog::m_ExitWidget);
    bind.EventSlot("OnCancel").Values(MakeActionClassList);
    bind.EventSlot("OnAccept").Values(MakeActionClassList);
    bind.EventSlot("OnOpen").Values(MakeActionClassList);
    bind.Function(MakeFunctionDef("OnExitClick", &CDialog::OnExitClick));
    bind.Function(MakeFunctionDef("OnWidgetOver", &CDialog::OnWidgetOver));
    bind.Event(MakeTriggerDef<void()>("OnDialogHide"));
    bind.Event(MakeTriggerDef<void()>("OnCancel"));
    bind.Event(MakeTriggerDef<void()>("OnAccept"));
}

} // namespace Tovik
