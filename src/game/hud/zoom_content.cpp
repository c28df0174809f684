// The zoom contents: showing (finding the scene, filling the open record, handing the content to the
// scene), attaching to and returning from a scene, the expired counter, the close buttons, the pop-up's
// playback tied to its visibility, the zoom group, and the binding blocks of the four classes.
#include "game/hud/zoom_content.h"

#include "game/hud/hud_hidden_objects.h"
#include "game/hud/zoom_scene.h"
#include "gfx/gfx_animated_element.h"
#include "gfx/gfx_object.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"
#include "widgets/button.h"

namespace Tovik {

namespace {

// Implements what a zoomed piece of scenery does for itself, while the zoom scene owns the opening
// and closing. ShowFrom finds the scene, fills m_openInfo, makes the content current with
// SetContent and starts MakeVisible, in that order, because the scene reads both the current
// content and its record. Hide only passes the request on to that scene. AttachToScene and
// ReturnToContentNode move the content between its home and a display node. The kinds are told
// apart by exact class name, so a derived class matches none of them.
bool ZoomContentClassIs(const CHierarchyObject& object, const char* name)
{
    return object.GetClassName() == name;
}

// The first object of the class in the node's subtree (pre-order), as a 2D object.
std::shared_ptr<CHierarchyObject2D> FindFirstOfClass(const HierarchyObjectPtr& node,
                                                     const std::shared_ptr<CClassTypeInfo>& cls)
{
    // FindCloseButton passes on what FindClassByName gave it without a test, so a null class
    // counts as "nothing found" here.
    if (!node || !cls)
        return nullptr;
    auto found = node->FindObjectsOfClass(cls);
    // An object that does not cast to a 2D object is passed over and the search goes on with the
    // next one.
    for (uint32_t i = 0; found && i < found->Count(); ++i)
        if (auto object = CastByClassDescriptor<CHierarchyObject2D>(found->GetObjectAt(i)))
            return object;
    return nullptr;
}

// Starts (play) or stops the playback of every drawable of the object that shows an animation.
void PlayPopUpDrawables(const CHierarchyObject2D& object, bool play)
{
    for (const auto& drawable : object.GetDrawables()) {
        // A drawable without animation controls gives null and is skipped.
        auto* controls = dynamic_cast<IGfxAnimationControls*>(drawable.get());
        if (!controls)
            continue;
        // Testing IsPlaying makes repeated calls harmless: UpdateGfxVisibility can run again for a
        // visible pop-up without restarting an animation halfway through. Play is handed the
        // current loop setting so that it does not change.
        if (play && !controls->IsPlaying())
            controls->Play(controls->IsLooped());
        else if (!play && controls->IsPlaying())
            controls->Stop();
    }
}

} // namespace

bool IsExactlyZoomContent(const CHierarchyObject& object)
{
    return ZoomContentClassIs(object, "CZoomContent");
}

bool IsExactlyPopUpContent(const CHierarchyObject& object)
{
    return ZoomContentClassIs(object, "CPopUpContent");
}

bool IsExactlyMiniZoomContent(const CHierarchyObject& object)
{
    return ZoomContentClassIs(object, "CMiniZoomContent");
}

// ---- CZoomContent ----------------------------------------------------------------------------------------

CZoomContent::CZoomContent() = default;
CZoomContent::~CZoomContent() = default;

std::shared_ptr<CZoomScene> CZoomContent::FindSceneAbove() const
{
    // The search starts at the parent. The exact name test is also what makes the static cast
    // below valid.
    for (HierarchyObjectPtr up = GetParentObject(); up; up = up->GetParentObject())
        if (up->GetClassName() == "CZoomScene")
            return std::static_pointer_cast<CZoomScene>(up);
    return nullptr;
}

void CZoomContent::Show(const SEventCallInfo& info)
{
    // A sender that is no hierarchy object becomes a null source, and the zoom then opens from the
    // default start point.
    ShowFrom(std::dynamic_pointer_cast<CHierarchyObject>(info.sender));
}

void CZoomContent::MakeVisible()
{
    ShowFrom(nullptr);
}

void CZoomContent::ShowFrom(const HierarchyObjectPtr& source)
{
    // Kept alive through the whole opening: the actions it runs may change the tree.
    const auto self = std::static_pointer_cast<CZoomContent>(GetSelfObject());
    // 1-2. The scene above, else (shared) the first zoom scene of the project's active map.
    std::shared_ptr<CZoomScene> scene = FindSceneAbove();
    if (!scene && m_Shared) {
        // Only a shared content without a scene above gets here. The first scene in the active
        // map's list is taken, and a map without one leaves scene empty.
        if (std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject()))
            if (std::shared_ptr<CHierarchy> map = project->GetActiveMap(); map && map->HasRoot()) {
                auto scenes = map->GetRoot()->FindObjectsOfClass(CZoomScene::GetStaticClass());
                if (scenes && scenes->Count() > 0)
                    scene = std::static_pointer_cast<CZoomScene>(scenes->GetObjectAt(0));
            }
        if (scene) {
            if (std::shared_ptr<IProperty> visible = FindProperty("Visible", ""))
                visible->SetBool(false);
            // Attaching can move the content under the scene, where FindSceneAbove finds it
            // directly at the next show, until ReturnToContentNode takes it back home.
            AttachToScene(scene);
        }
    }
    // 3.
    if (IsExpired() || IsVisibleInTree())
        return;
    // 4-5.
    std::shared_ptr<CWidget> widget = CastByClassDescriptor<CWidget>(source);
    // The offset is given in the scene's own units and turned into a world vector, because it is
    // added to a world position. With an unscaled, unrotated scene, a widget at (100, 200) and an
    // offset of (10, -5) give a start of (110, 195). The default start point ignores the offset.
    const vec2 offset = scene ? scene->LocalVectorToWorld(m_PositionOffset) : m_PositionOffset;
    // 6. ScaleFromSourceOnOpen and CustomSourceSize keep what they held.
    SZoomOpenInfo& r = m_openInfo;
    // The record is reused by every opening, so the values of the last one are overwritten before
    // anything new is added; otherwise a rotation or end position from an earlier source would
    // leak into this zoom. Source is a weak pointer and does not keep the widget alive.
    r.Source = widget;
    r.Valid = true;
    if (widget) {
        const vec2 at = widget->GetWorldPosition();
        r.StartPosition = vec2{at.x + offset.x, at.y + offset.y};
    } else {
        r.StartPosition = vec2{kDefaultStartX, kDefaultStartY};
    }
    r.HasEndPosition = false;
    r.EndPosition = vec2{};
    r.UseCustomSourceSize = false;
    r.ScaleToSourceOnClose = false;
    r.HasRotation = false;
    r.HideSourceWhileOpen = false;
    r.ShowSourceAfterClose = false;
    r.ShowPopUpParticles = false;
    r.IsMiniHO = false;
    r.Rotation = 0.0f;
    // 7.
    FillZoomOpenInfo(r);
    // Runs after the content's own filling, so where both write a field the widget's value stands.
    if (widget)
        widget->FillZoomOpenInfo(r);
    // 8.
    if (!scene)
        return;
    // 9. A second plain pop-up closes the first and does not open.
    if (const std::shared_ptr<CZoomContent>& current = scene->GetContent())
        if (current->GetClassName() == GetClassName() && IsExactlyPopUpContent(*this)) {
            // Hide does nothing while the scene is still animating; the second pop-up is dropped
            // in that case too.
            scene->Hide();
            return;
        }
    // 10.
    if (!IsExactlyMiniZoomContent(*this) || scene->GetPositionFirstKey(*this)) {
        // Every kind is converted except a mini zoom without a first key: for that one
        // CZoomScene::MakeVisible sets the holder's world position straight from StartPosition, so
        // it has to stay global.
        r.StartPosition = scene->WorldToLocal(r.StartPosition, false);
        r.EndPosition = scene->WorldToLocal(r.EndPosition, false);
    }
    // 11-13.
    scene->SetContent(self);
    // Set before MakeVisible, which copies the record and picks the frame by this flag, and after
    // the fillings above, since the reset cleared it.
    r.IsMiniHO = ContainsHOInstance();
    scene->MakeVisible();
    // 14-16.
    RefreshZoomHints();
    FireEvent("OnShow");
    if (!WasShown()) {
        // The bit is set before the event runs, so an action of "OnFirstShow" that shows this
        // content again does not fire the event a second time.
        SetObjectWord(GetObjectWord() | kShown);
        FireEvent("OnFirstShow");
    }
    PlayMechanicsSound(m_openSound);
}

void CZoomContent::Hide()
{
    std::shared_ptr<CZoomScene> scene = FindSceneAbove();
    // A content covered by another is not the current one, so its Hide has no effect. If it
    // expired meanwhile, CZoomScene::AfterHide closes it once it becomes current again.
    if (scene && scene->GetContent().get() == this)
        scene->Hide();
}

bool CZoomContent::IsVisibleInTree() const
{
    return m_forceShown || CLogicObject::IsVisibleInTree();
}

bool CZoomContent::AcceptsInput() const
{
    return m_forceShown || IsEnabled();
}

bool CZoomContent::IsInputEnabled() const
{
    return m_forceShown || !GetNoInput();
}

bool CZoomContent::IsActive() const
{
    return IsVisibleInTree();
}

void CZoomContent::OnCreated(bool loading)
{
    CLogicObject::OnCreated(loading);
    if (!IsInEditorMap())
        return;
    for (const char* name : {"Zoom_in", "Zoom_out", "Pop-Up_in_Generic", "Pop-Up_out_Generic"})
        RegisterMechanicsSound(name);
}

void CZoomContent::NotifyLogicObjects(bool entering)
{
    const auto self = GetSelfObject();
    // The list is gathered before the first call, and it holds the objects while they are told.
    auto found = self ? self->FindObjectsOfClass(CLogicObject::GetStaticClass()) : nullptr;
    for (uint32_t i = 0; found && i < found->Count(); ++i) {
        auto object = std::static_pointer_cast<CLogicObject>(found->GetObjectAt(i));
        if (entering)
            object->EnterZoom();
        else
            object->LeaveZoom();
    }
}

void CZoomContent::NotifyEnterZoom()
{
    NotifyLogicObjects(true);
}

void CZoomContent::NotifyLeaveZoom()
{
    NotifyLogicObjects(false);
}

void CZoomContent::FinishHOEffects()
{
    if (std::shared_ptr<IHudHiddenObjects> scenes = GetHudHiddenObjects())
        scenes->FinishPendingEffects();
}

bool CZoomContent::ContainsHOInstance()
{
    const auto cls = FindClassByName("CHOInstance");
    const auto self = GetSelfObject();
    if (!cls || !self)
        return false;
    auto found = self->FindObjectsOfClass(cls);
    return found && found->Count() > 0;
}

void CZoomContent::AttachToScene(const std::shared_ptr<CZoomScene>& scene)
{
    if (!scene)
        return;
    // 1. The content's home.
    if (m_ContentNode.IsNull() || !m_ContentNode.Lock())
        if (const HierarchyObjectPtr& parent = GetParentObject())
            m_ContentNode = parent;
    // 2. Hidden without an announcement.
    SetObjectWord(GetObjectWord() & ~kVisible);
    // 3-4.
    HierarchyObjectPtr node = scene->GetDisplayNodeFor(GetClassName());
    // GetDisplayNodeFor knows the three exact class names only. For another class, or an unset
    // node, the content stays where it is, but it is hidden by now and its home is recorded.
    if (!node)
        return;
    Reparent(node, false);
    // 5.
    if (IsExactlyPopUpContent(*this) || IsExactlyMiniZoomContent(*this)) {
        // Pop-ups and mini zooms sit at the origin of their display node, since the scene moves
        // them through keys or the node's holder.
        SetPosition(vec2{});
    } else if (IsExactlyZoomContent(*this) && scene->m_AllowCustomSizeZooms) {
        // Centres a content of its own size in the default area: with a default of 800 by 600 and
        // a content of 600 by 400 the shift is (100, 100). A content larger than the area gets a
        // negative shift, which centres it as well.
        const vec2 size = scene->m_DefaultZoomSize;
        MoveBy(vec2{(size.x - GetWidth()) * 0.5f, (size.y - GetHeight()) * 0.5f});
    }
}

void CZoomContent::ReturnToContentNode()
{
    // If the home is gone the content stays under its present parent. The reference is cleared
    // either way, so the next attach records the parent of that moment as the home.
    if (HierarchyObjectPtr home = m_ContentNode.Lock())
        Reparent(home, false);
    m_ContentNode.Reset();
}

void CZoomContent::PlayCloseSound()
{
    PlayMechanicsSound(m_closeSound);
}

bool CZoomContent::IsExpired() const
{
    // Only 0 counts as expired. The default of -1 stands for no limit, because DecExpiredCounter
    // leaves negative values alone.
    return m_ExpiredCounter == 0;
}

void CZoomContent::DecExpiredCounter()
{
    // Stops at 0 as well, so "OnExpired" is not fired again by further calls on an expired
    // content.
    if (m_ExpiredCounter < 1)
        return;
    // Holds the object through Hide and the event, whose actions may remove it from the tree.
    const auto self = GetSelfObject();
    // Lowered before Hide, so everything the closing runs already sees IsExpired as true. From 2,
    // the first call leaves 1 and returns; the second reaches 0, hides the content and fires the
    // event.
    --m_ExpiredCounter;
    if (m_ExpiredCounter != 0)
        return;
    Hide();
    FireEvent("OnExpired");
}

void CZoomContent::ProbeDecExpiredCounter()
{
    // 1 is the one value from which a real DecExpiredCounter would reach 0.
    if (m_ExpiredCounter == 1)
        FireEvent("OnExpired");
}

std::shared_ptr<CHierarchyObject2D> CZoomContent::GetCloseButton()
{
    std::shared_ptr<CZoomScene> scene = CZoomScene::GetActiveZoomScene();
    // A full zoom has its close button in the scene's frame, not in its own subtree. GetFrameFor
    // chooses between the normal and the mini hidden-object frame by the current content's record.
    return scene ? FindCloseButton(scene->GetFrameFor()) : nullptr;
}

std::shared_ptr<CHierarchyObject2D> CZoomContent::FindCloseButton(const HierarchyObjectPtr& node)
{
    if (!node)
        return nullptr;
    // The whole subtree is searched for an image button first, so one deep in the tree wins over a
    // plain button that comes earlier.
    if (auto image = FindFirstOfClass(node, FindClassByName("CImageButton")))
        return image;
    return FindFirstOfClass(node, CButton::GetStaticClass());
}

TOVIK_IMPLEMENT_CLASS(CZoomContent, 0)
{
    bind.Group("Logic");
    bind.Field("Content Node", &CZoomContent::m_ContentNode)
        .Description("The node where the content of a Zoom will be displayed.");
    bind.Field("Expired Counter", &CZoomContent::m_ExpiredCounter)
        .Description("When this value reaches 0, the Zoom will be closed and deactivated automatically. This "
                     "value can be decremented using actions.");
    bind.Field("Shared", &CZoomContent::m_Shared)
        .Description(
            "Select this flag to indicate that this ZoomContent is shared among different locations.");
    bind.Field("Position Offset", &CZoomContent::m_PositionOffset)
        .Description("An offset applied to default Zoom position for this ZoomContent object.");
    bind.Flag("Shown", CZoomContent::kShown);
    bind.Group("");
    // These slots hold the actions that FireEvent runs, while the triggers bound at the end are
    // raised with FireTrigger. "OnHiding" exists as both, and CZoomScene::Hide fires both.
    bind.EventSlot("OnExpired").Values(&MakeActionClassList);
    bind.EventSlot("OnShow").Values(&MakeActionClassList);
    bind.EventSlot("OnFirstShow").Values(&MakeActionClassList);
    bind.EventSlot("OnHiding").Values(&MakeActionClassList);
    bind.EventSlot("OnHide").Values(&MakeActionClassList);
    bind.Function(
        MakeFunctionDef("DecExpiredCounter", &CZoomContent::DecExpiredCounter, FUNCTION_STORY_STEP));
    bind.Event(MakeTriggerDef<void()>("AfterShow"));
    bind.Event(MakeTriggerDef<void()>("OnHiding"));
}

// ---- CPopUpContent ---------------------------------------------------------------------------------------

CPopUpContent::CPopUpContent()
{
    // Replaces the zoom sounds the base class initialised; ShowFrom and PlayCloseSound then need
    // no test for the kind.
    m_openSound = "Pop-Up_in_Generic";
    m_closeSound = "Pop-Up_out_Generic";
}

CPopUpContent::~CPopUpContent() = default;

std::shared_ptr<CHierarchyObject2D> CPopUpContent::GetCloseButton()
{
    // Without a visible zoom scene no pop-up counts as open, so no button is offered although the
    // subtree may hold one.
    if (!CZoomScene::GetActiveZoomScene())
        return nullptr;
    return FindCloseButton(GetSelfObject());
}

void CPopUpContent::Enter()
{
    CZoomContent::Enter();
    // A pop-up that is hidden when its map is entered stays still; UpdateGfxVisibility starts it
    // when it is shown.
    if (!IsVisibleInTree())
        return;
    PlayPopUpDrawables(*this, true);
}

void CPopUpContent::UpdateGfxVisibility()
{
    CZoomContent::UpdateGfxVisibility();
    std::shared_ptr<CHierarchy> map = GetOwner();
    // In a map that is not active nothing is started or stopped; Enter makes up for the start when
    // the map is activated.
    if (!map || !map->IsActive())
        return;
    PlayPopUpDrawables(*this, IsVisibleInTree());
}

TOVIK_IMPLEMENT_CLASS(CPopUpContent, 0) {}

// ---- CMiniZoomContent ------------------------------------------------------------------------------------

CMiniZoomContent::CMiniZoomContent() = default;
CMiniZoomContent::~CMiniZoomContent() = default;

std::shared_ptr<CHierarchyObject2D> CMiniZoomContent::GetCloseButton()
{
    std::shared_ptr<CZoomScene> scene = CZoomScene::GetActiveZoomScene();
    if (!scene)
        return nullptr;
    // The search starts at the node's parent, so it also covers what lies beside the node in its
    // holder. An unset node gives null, which FindCloseButton answers with empty.
    HierarchyObjectPtr node = scene->GetMiniZoomNode();
    return FindCloseButton(node ? node->GetParentObject() : nullptr);
}

TOVIK_IMPLEMENT_CLASS(CMiniZoomContent, 0) {}

// ---- CZoomGroup ------------------------------------------------------------------------------------------

CZoomGroup::CZoomGroup() = default;
CZoomGroup::~CZoomGroup() = default;

TOVIK_IMPLEMENT_CLASS(CZoomGroup, 0)
{
    bind.Field("Filename", &CZoomGroup::m_Filename, FIELD_FILE_NAME)
        .Description("Hierarchy filename.")
        .FileFilter("ZULL map (*.zullmap)");
}

} // namespace Tovik
