// The zoom scene: the process-wide list of scenes (joined on the loader thread, so guarded, and pruned of
// expired entries), making a content current, the opening and closing with their events and animation
// keys, the ends of the animations, adopting and returning contents, the close for a map switch, the
// finish-flights close, the click filter, and the scene's binding block.
#include "game/hud/zoom_scene.h"

#include "core/mistake_text.h"
#include "core/zull.h"
#include "game/hud/hint_system.h"
#include "game/hud/zoom_content.h"
#include "game/items/inventory.h"
#include "game/loaded_list.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "platform/log.h"
#include "project/project_hints.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/trigger.h"
#include "scenario/keyframe.h"
#include "widgets/frame.h"

#include <algorithm>
#include <vector>

namespace Tovik {

namespace {

// Every zoom scene joins this list in its post-load.
CLoadedList<CZoomScene>& ZoomScenes()
{
    // Runs the zoom overlay as a small state machine. SetContent makes a content current,
    // MakeVisible shows it, writes the animation keys and fires the triggers, and AfterShow,
    // AfterShowNext, AfterShowPrev and AfterHide take over when the animations end. m_busy is set
    // from the start of an opening or closing until one of those ends arrives, and Hide is ignored
    // meanwhile. Full zooms opened over each other pass through the show-next node into the
    // previous-content node, from which Hide brings them back in reverse order. The static lookups
    // work on the list below.
    static CLoadedList<CZoomScene> list;
    return list;
}

// The live scenes, in the order they joined.
std::vector<std::shared_ptr<CZoomScene>> LiveZoomScenes()
{
    // Expired entries are dropped by the list; the predicate also leaves out scenes that still
    // exist but are no longer alive.
    return ZoomScenes().Live([](const CZoomScene& scene) { return scene.IsAlive(); });
}

void ClearZoomSceneList()
{
    // A free function, because the shutdown callback registered in the binding block takes a plain
    // function pointer.
    CZoomScene::ResetSceneList();
}

// Writes the "Position" value of a key; nothing for an empty key.
void WriteVec2Key(const std::shared_ptr<CKeyVec2>& key, const vec2& value)
{
    // Callers pass the result of the key getters unchecked: an unset key, or one the content's
    // kind does not use, comes in as null.
    if (!key)
        return;
    if (std::shared_ptr<IProperty> property = key->FindProperty("Position", ""))
        property->SetVec2(value);
}

void WriteFloatKey(const std::shared_ptr<CKeyFloat>& key, float value)
{
    if (!key)
        return;
    if (std::shared_ptr<IProperty> property = key->FindProperty("Position", ""))
        property->SetFloat(value);
}

float ZoomClamp(float value, float low, float high)
{
    // Below the minimum gives the minimum, above the maximum the maximum (the minimum wins when they cross).
    if (value > high)
        value = high;
    // Tested last so that the minimum wins. With low 100 and high 700, 900 becomes 700; with
    // crossed limits low 500 and high 300, 400 first becomes 300 and then 500.
    if (value < low)
        value = low;
    return value;
}

// The first child of node, in child order, that is of cls (or derived) and visible in the tree.
std::shared_ptr<CZoomContent> FirstVisibleChildOf(const HierarchyObjectPtr& node,
                                                  const std::shared_ptr<CClassTypeInfo>& cls)
{
    // Only direct children are looked at, because contents are attached straight under their
    // display node. cls has to be CZoomContent or derived from it, or the static cast below would
    // be invalid.
    if (!node)
        return nullptr;
    for (unsigned i = 0; i < node->GetChildCount(); ++i) {
        const HierarchyObjectPtr& child = node->GetChildObject(i);
        if (child && child->IsKindOf(cls) && child->IsVisibleInTree())
            return std::static_pointer_cast<CZoomContent>(child);
    }
    return nullptr;
}

HierarchyObjectPtr ParentOf(const HierarchyObjectPtr& object)
{
    return object ? object->GetParentObject() : nullptr;
}

// A vec2 field of the object (group "Transformation" fields such as "Scale" and "Position").
vec2 ReadVec2Field(const HierarchyObjectPtr& object, const char* name)
{
    // Stays (0, 0) when the object or the property is missing.
    vec2 value{};
    if (object)
        if (std::shared_ptr<IProperty> property = object->FindProperty(name, ""))
            property->GetVec2(value);
    return value;
}

void WriteVec2Field(const HierarchyObjectPtr& object, const char* name, const vec2& value)
{
    if (object)
        if (std::shared_ptr<IProperty> property = object->FindProperty(name, ""))
            property->SetVec2(value);
}

// The source's scale and the size the pop-up grows from or shrinks to: the custom size when the record
// asks for it, else the source's own width and height.
void SourceScaleAndSize(CWidget& source, const SZoomOpenInfo& info, vec2& scale, vec2& size)
{
    scale = source.GetScale();
    // A source of 100 by 50 gives that size, unless the record asks for a custom size of, say, 80
    // by 80.
    size = info.UseCustomSourceSize ? info.CustomSourceSize : vec2{source.GetWidth(), source.GetHeight()};
}

// A quotient that stays finite: a content of zero width or height keeps the scale 0 on that axis.
float SafeRatio(float numerator, float denominator)
{
    return denominator != 0.0f ? numerator / denominator : 0.0f;
}

// The place of target in the order the tree under root is drawn (each object before its children, the
// children in their order); -1 when it is not in that tree.
int DrawPlaceUnder(const HierarchyObjectPtr& root, const HierarchyObjectPtr& target)
{
    int place = 0;
    // An explicit stack replaces recursion.
    std::vector<HierarchyObjectPtr> stack{root};
    while (!stack.empty()) {
        HierarchyObjectPtr object = std::move(stack.back());
        stack.pop_back();
        if (!object)
            continue;
        if (object == target)
            return place;
        // Null entries were skipped above without being counted. The root has place 0, so a place
        // above 0 means a real descendant of it. For a root with the children A and C, where A
        // holds B, the places are root 0, A 1, B 2 and C 3.
        ++place;
        // Pushed from last to first so that the first child is popped first, which gives the draw
        // order.
        for (unsigned i = object->GetChildCount(); i > 0; --i)
            stack.push_back(object->GetChildObject(i - 1));
    }
    return -1;
}

} // namespace

void RefreshZoomHints()
{
    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        hints->Refresh();
}

CZoomScene::CZoomScene() = default;
CZoomScene::~CZoomScene() = default;

// ---- the process-wide list -------------------------------------------------------------------------------

std::shared_ptr<CZoomScene> CZoomScene::GetActiveZoomScene()
{
    // The first visible scene in joining order wins; further visible ones are not considered.
    for (const std::shared_ptr<CZoomScene>& scene : LiveZoomScenes())
        if (scene->IsVisibleInTree())
            return scene;
    return nullptr;
}

bool CZoomScene::IsAnyZoomOpen()
{
    return GetActiveZoomContent() != nullptr;
}

std::shared_ptr<CZoomContent> CZoomScene::GetActiveZoomContent()
{
    std::shared_ptr<CZoomScene> scene = GetActiveZoomScene();
    // A scene can be visible while its content is not, so the content's own visibility in the tree
    // is asked too.
    if (!scene || !scene->m_content || !scene->m_content->IsActive())
        return nullptr;
    return scene->m_content;
}

bool CZoomScene::IsAnyZoomMoving()
{
    for (const std::shared_ptr<CZoomScene>& scene : LiveZoomScenes())
        if (scene->IsMoving())
            return true;
    return false;
}

bool CZoomScene::IsMoving() const
{
    // The second part covers the time when m_busy is already cleared but the scene is still
    // disabled: AfterShowNext clears the flag, yet only AfterShow enables the scene again.
    return m_busy || (m_content && IsVisible() && !IsEnabled());
}

size_t CZoomScene::GetKnownSceneCount()
{
    return ZoomScenes().Size();
}

void CZoomScene::ResetSceneList()
{
    ZoomScenes().Clear();
}

void CZoomScene::PostLoad()
{
    CPanel::PostLoad();
    // The list takes a shared pointer to the scene, so this has to run on an object that is
    // already owned by one, as it is in the post-load.
    ZoomScenes().Add(std::static_pointer_cast<CZoomScene>(GetSelfObject()));
    WarnOfHiddenNestedZooms();
}

void CZoomScene::WarnOfHiddenNestedZooms()
{
    // A zoom opened inside another moves the first into the "Prev Content Node" and opens in the "Content
    // Node"; the scene shows and hides each display node's holder (its parent) on its own. Two display
    // nodes in one holder hide each other's zoom, and a previous zoom whose holder is drawn after the
    // current one's covers the zoom just opened.
    std::shared_ptr<CHierarchy> owner = GetOwner();
    const HierarchyObjectPtr content = m_ContentNode.Lock();
    // The check only makes sense for a hierarchy that has a load source, since the message names
    // it, and for a scene with a content node to compare against.
    if (!owner || !owner->HasLoadSource() || !content)
        return;
    const HierarchyObjectPtr self = GetSelfObject();
    const HierarchyObjectPtr holder = ParentOf(content);
    // Names the source, the scene, its class and the field at fault, so that the message can be
    // followed back to one place in the map.
    const auto warn = [&](const char* field, const std::string& what) {
        TOVIK_LOG(this, LOG_WARNING, "CZoomScene::PostLoad", "%s",
                  FormatMistake({owner->LoadSourceName(), GetName(), GetClassName(), field}, what,
                                GuideSection::kZoomInAZoom)
                      .c_str());
    };
    const HierarchyObjectPtr prev = m_PrevContentNode.Lock();
    const HierarchyObjectPtr next = m_ShowNextNode.Lock();
    // Both nodes take part in stacking: the covered zoom passes through the show-next node on its
    // way to the previous-content node.
    const std::pair<const char*, HierarchyObjectPtr> nodes[] = {{"Prev Content Node", prev},
                                                                {"Show Next Node", next}};
    for (const auto& [field, node] : nodes)
        if (node && holder && ParentOf(node) == holder)
            warn(field, "the display node '" + node->GetName() + "' lies in the holder '" +
                            holder->GetName() + "' of the \"Content Node\" '" + content->GetName() +
                            "'; the scene shows and hides each display node's holder by itself, so a zoom "
                            "opened inside another is hidden with the one it leaves; give each display "
                            "node a holder of its own");
    // A shared holder was reported by the loop above, and comparing a holder's draw place with
    // itself would say nothing.
    if (!prev || !holder || ParentOf(prev) == holder)
        return;
    const HierarchyObjectPtr prevHolder = ParentOf(prev);
    const int prevPlace = DrawPlaceUnder(self, prevHolder);
    const int currentPlace = DrawPlaceUnder(self, holder);
    // -1 means outside this scene and 0 is the scene itself; neither can be compared. With the
    // previous holder at place 5 and the current one at 2, the previous zoom is drawn later and
    // covers the new one, so the warning is given.
    if (prevPlace > 0 && currentPlace > 0 && prevPlace > currentPlace)
        warn("Prev Content Node",
             "the holder '" + prevHolder->GetName() + "' of the previous zoom's display node '" +
                 prev->GetName() + "' is drawn after the holder '" + holder->GetName() +
                 "' of the \"Content Node\" '" + content->GetName() +
                 "', so a zoom opened inside another opens hidden under the first; put '" +
                 prevHolder->GetName() + "' before '" + holder->GetName() + "' among the scene's children");
}

void CZoomScene::DetachAll()
{
    // m_content is an owning pointer; dropping it here keeps the scene from holding the content
    // alive after the detach.
    m_content.reset();
    m_ContentNode.Reset();
    CHierarchyObject2D::DetachAll();
}

// ---- field helpers ---------------------------------------------------------------------------------------

void CZoomScene::SetVisibleField(const std::shared_ptr<CHierarchyObject>& object, bool visible)
{
    // Null objects and a missing property are accepted silently, which lets callers pass ParentOf
    // and Lock results without testing them.
    if (object)
        if (std::shared_ptr<IProperty> property = object->FindProperty("Visible", ""))
            property->SetBool(visible);
}

void CZoomScene::SetEnabledField(const std::shared_ptr<CHierarchyObject>& object, bool enabled)
{
    if (object)
        if (std::shared_ptr<IProperty> property = object->FindProperty("Enabled", ""))
            property->SetBool(enabled);
}

void CZoomScene::SetSceneVisible(bool visible)
{
    // Shown again by the restore of a saved game, the scene holds the content that was open when the game
    // was saved, but knows no current one: that content becomes current, so that it closes as any open zoom
    // does. With none left open the scene stays hidden: empty, it would cover the place and take its clicks.
    if (visible && !m_content) {
        HierarchyObjectPtr holder;
        // Mini zooms are asked first, then full zooms, then pop-ups, and the first content found
        // ends the search.
        for (const HierarchyObjectPtr& node :
             {m_MiniZoomNode.Lock(), m_ContentNode.Lock(), m_PopUpNode.Lock()}) {
            for (unsigned i = 0; node && !m_content && i < node->GetChildCount(); ++i) {
                // IsVisible is asked instead of IsVisibleInTree because the scene above is still
                // hidden at this moment.
                const HierarchyObjectPtr& child = node->GetChildObject(i);
                if (child && child->IsKindOf(CZoomContent::GetStaticClass()) &&
                    std::static_pointer_cast<CZoomContent>(child)->IsVisible())
                    m_content = std::static_pointer_cast<CZoomContent>(child);
            }
            if (m_content) {
                WakeInUpdate();
                // The holder was hidden or shown separately from the content, so it has to be
                // switched on again below.
                holder = ParentOf(node);
                break;
            }
        }
        if (!m_content) {
            // Turns the request to show into a hide, which the write at the end then carries out.
            m_WasVisible = false;
            visible = false;
        } else {
            // Brings the scene to the state AfterShow leaves: not busy, with the scene, the
            // content and its display node enabled. No opening animation runs here whose end would
            // do it, and without this the restored zoom would take no input and could not be
            // closed.
            m_busy = false;
            SetVisibleField(holder, true);
            SetEnabledField(GetSelfObject(), true);
            SetEnabledField(m_content, true);
            SetEnabledField(GetDisplayNodeFor(m_content->GetClassName()), true);
        }
    }
    SetVisibleField(GetSelfObject(), visible);
}

// ---- lookups ---------------------------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CZoomScene::GetDisplayNodeFor(const std::string& className)
{
    // Compared as exact names, so a derived content class gets no node and AttachToScene leaves it
    // under its parent.
    if (className == "CZoomContent")
        return m_ContentNode.Lock();
    if (className == "CPopUpContent")
        return m_PopUpNode.Lock();
    if (className == "CMiniZoomContent")
        return m_MiniZoomNode.Lock();
    return nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetPositionFirstKey(const CZoomContent& content)
{
    if (IsExactlyZoomContent(content))
        return m_PositionFirstKey.Lock();
    if (IsExactlyPopUpContent(content))
        return m_PopUpPositionFirstKey.Lock();
    // For a mini zoom an unset key has a meaning of its own: ShowFrom then keeps global positions
    // and MakeVisible places the holder directly.
    if (IsExactlyMiniZoomContent(content))
        return m_MiniPositionFirstKey.Lock();
    return nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetPositionLastKey(const CZoomContent& content)
{
    if (IsExactlyZoomContent(content))
        return m_PositionLastKey.Lock();
    if (IsExactlyPopUpContent(content))
        return m_PopUpPositionLastKey.Lock();
    // Hide writes the closing target into this key, so it is read when the zoom goes back to its
    // source.
    if (IsExactlyMiniZoomContent(content))
        return m_MiniPositionLastKey.Lock();
    return nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetMiniShowKey(const CZoomContent& content)
{
    // Used together with the hide key: AnimateFromOpenInfo writes the two only when both are set.
    return IsExactlyMiniZoomContent(content) ? m_MiniPositionLastKeyShow.Lock() : nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetMiniHideKey(const CZoomContent& content)
{
    return IsExactlyMiniZoomContent(content) ? m_MiniPositionFirstKeyHide.Lock() : nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetScaleFirstKey(const CZoomContent& content)
{
    // Only pop-ups are scaled through keys. The null for other kinds makes the later write do
    // nothing, so callers need no test for the kind.
    return IsExactlyPopUpContent(content) ? m_PopUpScaleFirstKey.Lock() : nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetScaleLastKey(const CZoomContent& content)
{
    return IsExactlyPopUpContent(content) ? m_PopUpScaleLastKey.Lock() : nullptr;
}

std::shared_ptr<CKeyFloat> CZoomScene::GetRotationFirstKey(const CZoomContent& content)
{
    return IsExactlyPopUpContent(content) ? m_PopUpRotationFirstKey.Lock() : nullptr;
}

std::shared_ptr<CKeyFloat> CZoomScene::GetRotationLastKey(const CZoomContent& content)
{
    return IsExactlyPopUpContent(content) ? m_PopUpRotationLastKey.Lock() : nullptr;
}

std::shared_ptr<CZoomContent> CZoomScene::FindVisibleZoomContent()
{
    // The class test accepts derived contents as well, but only among the direct children of the
    // content node.
    return FirstVisibleChildOf(m_ContentNode.Lock(), CZoomContent::GetStaticClass());
}

std::shared_ptr<CZoomContent> CZoomScene::FindVisibleMiniContent()
{
    // Hide and MakeVisible use this to tell whether a mini zoom lies under a pop-up.
    return FirstVisibleChildOf(m_MiniZoomNode.Lock(), CMiniZoomContent::GetStaticClass());
}

std::shared_ptr<CHierarchyObject> CZoomScene::GetMiniZoomNode()
{
    return m_MiniZoomNode.Lock();
}

std::shared_ptr<CWidget> CZoomScene::GetFrameFor()
{
    if (!m_content)
        return nullptr;
    // IsMiniHO is set by ShowFrom for each opening, so the answer holds for the content as it was
    // last opened.
    return m_content->GetOpenInfo().IsMiniHO ? m_MiniHOFrame.Lock() : m_Frame.Lock();
}

void CZoomScene::HideSourceIfRequested(const SZoomOpenInfo& info)
{
    if (!info.HideSourceWhileOpen)
        return;
    // The record holds the source weakly; it may have been destroyed or removed since the zoom was
    // asked for.
    if (std::shared_ptr<CWidget> source = info.Source.lock(); source && source->IsAlive())
        source->Hide();
}

// ---- making a content current ----------------------------------------------------------------------------

void CZoomScene::SetContent(const std::shared_ptr<CZoomContent>& content)
{
    if (!content)
        return;
    const bool full = IsExactlyZoomContent(*content);
    // 1-2.
    if (m_content)
        SetEnabledField(m_content->GetParentObject(), false);
    // Comes after the disabling above because the current full zoom lies in this same node. The
    // other way round, the new zoom would open in a disabled node.
    if (full)
        SetEnabledField(m_ContentNode.Lock(), true);
    // 3. A full zoom over a full zoom: the current one moves to the "next" place.
    HierarchyObjectPtr showNext = m_ShowNextNode.Lock();
    if (m_content && showNext && full) {
        // Exactly one child in the show-next node is the sign by which MakeVisible fires
        // "OnShowNext" and AfterShowNext moves the covered zoom on to the previous-content node.
        m_content->Reparent(showNext, false);
        SetVisibleField(showNext->GetParentObject(), true);
        m_content = content;
        WakeInUpdate();
        return;
    }
    // 4. A full zoom over another with nowhere to stack it stays closed: the game maker learns why.
    if (m_content && full && m_content != content)
        TOVIK_LOG(this, LOG_WARNING, "CZoomScene::SetContent",
                  "'%s' cannot open over '%s': the zoom scene '%s' has no \"Show Next Node\"",
                  content->GetName().c_str(), m_content->GetName().c_str(), GetName().c_str());
    // A pop-up or mini zoom takes over while the content below stays in its own node, still
    // visible; AfterHide finds it there again. A full zoom becomes current here only when nothing
    // was open.
    if (IsExactlyPopUpContent(*content) || IsExactlyMiniZoomContent(*content) || !m_content)
        m_content = content;
    WakeInUpdate();
}

// ---- opening ---------------------------------------------------------------------------------------------

void CZoomScene::MakeVisible()
{
    // 1. Held for the whole opening: the events below may change the tree.
    const std::shared_ptr<CZoomContent> content = m_content;
    // Without a current content there is nothing to open, so SetContent has to come first.
    if (!content)
        return;
    const auto self = GetSelfObject();
    // 2-3.
    SetVisibleField(content, true);
    // Shown but disabled, as is the scene, so that clicks during the animation have no effect.
    // AfterShow enables both.
    SetEnabledField(content, false);
    SetVisibleField(self, true);
    SetEnabledField(self, false);
    // Cleared again when the last content has closed or been given back.
    m_WasVisible = true;
    // 4.
    const SZoomOpenInfo info = content->GetOpenInfo();
    // info is a copy, so actions that rewrite the content's record during the opening do not
    // change what is animated. A source hidden here returns only if ShowSourceAfterClose is set,
    // in AfterHide.
    HideSourceIfRequested(info);
    ShowFrame(info.IsMiniHO);
    // 5.
    if (IsExactlyZoomContent(*content)) {
        // A full zoom switches its own holder on and the pop-up holder off, so no earlier pop-up
        // frame remains over it.
        SetVisibleField(ParentOf(m_ContentNode.Lock()), true);
        SetVisibleField(ParentOf(m_PopUpNode.Lock()), false);
    }
    // 6-8.
    content->NotifyEnterZoom();
    // The keys are written before the triggers below, so an animation started by one finds the
    // values of this opening.
    AnimateFromOpenInfo(info);
    // Set before the triggers as well: a Hide called from one of them is ignored instead of
    // closing a half-opened zoom.
    m_busy = true;
    // 9. Next or first.
    bool first = false;
    HierarchyObjectPtr showNext = m_ShowNextNode.Lock();
    // One child means SetContent has just moved the covered full zoom there.
    if (showNext && showNext->GetChildCount() == 1) {
        FireTrigger("OnShowNext");
    } else {
        // Looks for a content under the new one. The new content may be found itself, since it is
        // already marked visible, and that still counts as the first. A pop-up over a full zoom
        // finds the full zoom, so "OnShowFirst" is not fired.
        std::shared_ptr<CZoomContent> shown = FindVisibleZoomContent();
        if (!shown)
            shown = FindVisibleMiniContent();
        if (!shown || shown == content) {
            FireTrigger("OnShowFirst");
            first = true;
        }
    }
    // 10. By kind.
    if (IsExactlyZoomContent(*content)) {
        FireTrigger("OnShow");
    } else if (IsExactlyPopUpContent(*content)) {
        FireTrigger("OnShowPopUp");
        // Over a mini zoom that lies on a full zoom the first trigger fires; over a mini zoom
        // alone, the second. Over a full zoom alone it is "OnShowNextPopUp", and a pop-up with
        // nothing below fires none of the three.
        const bool mini = FindVisibleMiniContent() != nullptr;
        const bool zoom = FindVisibleZoomContent() != nullptr;
        if (mini && zoom)
            FireTrigger("OnShowPopUpOverMiniZoom");
        else if (mini)
            FireTrigger("OnShowPopUpOnlyOverMiniZoom");
        else if (!first)
            FireTrigger("OnShowNextPopUp");
        SetVisibleField(ParentOf(m_PopUpNode.Lock()), true);
        // Written both ways, so particles from an earlier pop-up are switched off when this one
        // does not want them.
        SetVisibleField(m_PopUpParticleNode.Lock(), info.ShowPopUpParticles);
    } else if (IsExactlyMiniZoomContent(*content)) {
        HierarchyObjectPtr miniNode = m_MiniZoomNode.Lock();
        HierarchyObjectPtr holder = ParentOf(miniNode);
        // Without a first key no position key brings the mini zoom to its start, so the holder is
        // put there at once. StartPosition is still global in this case, which is why the world
        // setter is used.
        if (auto widget = CastByClassDescriptor<CWidget>(holder); widget && !m_MiniPositionFirstKey.Lock())
            widget->SetWorldPosition(info.StartPosition);
        FireTrigger("OnShowMiniZoom");
        // first is false when another zoom was already visible, so this marks a mini zoom opened
        // on top of one.
        if (!first)
            FireTrigger("OnShowMiniZoomOver");
        SetVisibleField(holder, true);
    }
}

void CZoomScene::AnimateFromOpenInfo(const SZoomOpenInfo& info)
{
    if (!m_content)
        return;
    const CZoomContent& content = *m_content;
    // 1.
    WriteVec2Key(GetPositionFirstKey(content), info.StartPosition);
    // At this point the key gets what the record holds; Hide later overwrites it with the real
    // closing target.
    WriteVec2Key(GetPositionLastKey(content), info.EndPosition);
    // 2. The mini keys take the start clamped into the allowed box.
    std::shared_ptr<CKeyVec2> miniShow = GetMiniShowKey(content);
    std::shared_ptr<CKeyVec2> miniHide = GetMiniHideKey(content);
    if (miniShow && miniHide) {
        // Keeps a mini zoom inside its box wherever it was opened from. With m_MinLeft 100 and
        // m_MaxRight 900, a start at x 950 is moved to 900, while 400 stays.
        const vec2 p{ZoomClamp(info.StartPosition.x, m_MinLeft, m_MaxRight),
                     ZoomClamp(info.StartPosition.y, m_MinTop, m_MaxBottom)};
        // Both keys take the same point, so the zoom closes from the place where it opened.
        WriteVec2Key(miniShow, p);
        WriteVec2Key(miniHide, p);
    }
    // 3. Rotation.
    const float firstRotation = info.HasRotation ? info.Rotation : 0.0f;
    // Without a rotation in the record both keys are 0, whatever the default is. With a rotation
    // of 0.3 the first key is 0.3, and the last is 0.3 too, or m_DefaultPopUpRotation when the
    // default is switched on.
    const float lastRotation =
        !m_UseDefaultPopUpRotation ? firstRotation : (info.HasRotation ? m_DefaultPopUpRotation : 0.0f);
    WriteFloatKey(GetRotationFirstKey(content), firstRotation);
    WriteFloatKey(GetRotationLastKey(content), lastRotation);
    // 4. Scale.
    std::shared_ptr<CKeyVec2> scaleFirst = GetScaleFirstKey(content);
    std::shared_ptr<CKeyVec2> scaleLast = GetScaleLastKey(content);
    // The first key is the scale the pop-up grows from, the last the one it shrinks to; each
    // depends on its own flag in the record.
    if (scaleFirst)
        WriteVec2Key(scaleFirst, ComputePopUpScale(info, true));
    if (scaleLast)
        WriteVec2Key(scaleLast, ComputePopUpScale(info, false));
}

vec2 CZoomScene::ComputePopUpScale(const SZoomOpenInfo& info, bool opening)
{
    // The source may be gone by now. A scale of (0, 0) then lets the pop-up grow from, or shrink
    // to, a point.
    std::shared_ptr<CWidget> source = info.Source.lock();
    if (!source || !m_content)
        return vec2{};
    if (opening ? !info.ScaleFromSourceOnOpen : !info.ScaleToSourceOnClose)
        return vec2{};
    vec2 scale, size;
    SourceScaleAndSize(*source, info, scale, size);
    // Gives the content the size the source has on screen: a source of 100 by 50 at scale 1 and a
    // content of 400 by 200 give (0.25, 0.25).
    return vec2{SafeRatio(scale.x * size.x, m_content->GetWidth()),
                SafeRatio(scale.y * size.y, m_content->GetHeight())};
}

void CZoomScene::ShowFrame(bool isMiniHO)
{
    std::shared_ptr<CWidget> frame = m_Frame.Lock();
    std::shared_ptr<CWidget> miniFrame = m_MiniHOFrame.Lock();
    std::shared_ptr<CFrame> toFit;
    // The frame to fit is the widget itself or, failing that, its first child. Without custom
    // sizes toFit stays empty and the frame keeps its size.
    if (m_AllowCustomSizeZooms && frame) {
        toFit = CastByClassDescriptor<CFrame>(frame);
        if (!toFit && frame->GetChildCount() > 0)
            toFit = CastByClassDescriptor<CFrame>(frame->GetChildObject(0));
    }
    // A pop-up or mini zoom leaves the frames alone, since the full zoom below may still be using
    // one.
    if (!m_content || !IsExactlyZoomContent(*m_content))
        return;
    // Exactly one of the two is switched on; an unset frame is skipped by the helper.
    SetVisibleField(frame, !isMiniHO);
    SetVisibleField(miniFrame, isMiniHO);
    if (toFit)
        toFit->FitToContent(m_content);
}

// ---- closing ---------------------------------------------------------------------------------------------

void CZoomScene::Hide()
{
    // 1.
    const std::shared_ptr<CZoomContent> content = m_content;
    // A request during an opening or closing is dropped, not kept for later. This also keeps the
    // triggers below from starting a second closing.
    if (m_busy || !content)
        return;
    m_busy = true;
    const auto self = GetSelfObject();
    // 2-3.
    content->FinishHOEffects();
    // Input is cut off before the closing events, and AfterHide enables the scene again if another
    // content remains.
    SetEnabledField(self, false);
    content->FireTrigger("OnHiding");
    content->PlayCloseSound();
    SetEnabledField(content, false);
    content->FireEvent("OnHiding");
    // 4. The target of the closing, with the pop-up's last scale read from its source now.
    const SZoomOpenInfo info = content->GetOpenInfo();
    // The record was copied after the "OnHiding" events, so what their actions changed in it still
    // counts. Without an end position the zoom goes back to where it started.
    vec2 target = info.HasEndPosition ? info.EndPosition : info.StartPosition;
    // With a custom source size the last scale key keeps the value AnimateFromOpenInfo wrote at
    // the opening. Otherwise it is computed anew, as the source may have changed its size since.
    if (!info.UseCustomSourceSize && info.ScaleToSourceOnClose) {
        vec2 lastScale{};
        if (std::shared_ptr<CWidget> source = info.Source.lock()) {
            // Lift and growth apply only while the source still exists; without it the pop-up
            // shrinks to scale 0 at the plain target.
            target.y -= kCloseLift;
            vec2 scale, size;
            SourceScaleAndSize(*source, info, scale, size);
            // Like ComputePopUpScale, with kCloseSizeGrowth added to both sides: for a source 100
            // wide at scale 1 and a content 400 wide, x is (100 + kCloseSizeGrowth) / 400.
            lastScale = vec2{SafeRatio(scale.x * (size.x + kCloseSizeGrowth), content->GetWidth()),
                             SafeRatio(scale.y * (size.y + kCloseSizeGrowth), content->GetHeight())};
        }
        WriteVec2Key(GetScaleLastKey(*content), lastScale);
    }
    WriteVec2Key(GetPositionLastKey(*content), target);
    // 5.
    const bool othersOpen = !IsExactlyZoomContent(*content) &&
                            (FindVisibleMiniContent() != nullptr || FindVisibleZoomContent() != nullptr);
    // 6. The previous content comes back, or this was the last one.
    HierarchyObjectPtr showNext = m_ShowNextNode.Lock();
    // othersOpen is false for a full zoom. For a pop-up over another zoom it is true, so the stack
    // of covered full zooms is left untouched. A closing mini zoom is still visible and finds
    // itself, which is why the second branch has its own test for that kind.
    HierarchyObjectPtr prev = m_PrevContentNode.Lock();
    bool last = false;
    if (showNext && prev && prev->GetChildCount() > 0 && !othersOpen) {
        // The last child is the one covered most recently. With A and B covered by C, closing C
        // brings back B while A stays.
        HierarchyObjectPtr back = prev->GetChildObject(prev->GetChildCount() - 1);
        // The returning zoom goes through the show-next node, which has its own holder, while the
        // old one still closes in the content node. AfterHide then moves it on.
        back->Reparent(showNext, false);
        // The holder stays visible as long as further covered zooms lie in it.
        if (prev->GetChildCount() == 0)
            SetVisibleField(prev->GetParentObject(), false);
        SetVisibleField(showNext->GetParentObject(), true);
        FireTrigger("OnShowPrev");
    } else if ((prev && prev->GetChildCount() == 0 && !othersOpen) ||
               (IsExactlyMiniZoomContent(*content) && !FindVisibleZoomContent())) {
        // Nothing is left below: either the stack is empty and no other zoom shows, or a mini zoom
        // closes with no full zoom under it.
        FireTrigger("OnHideLast");
        last = true;
    }
    // 7. By kind.
    if (IsExactlyZoomContent(*content)) {
        FireTrigger("OnHide");
    } else if (IsExactlyPopUpContent(*content)) {
        FireTrigger("OnHidePopUp");
        // The closing of the last pop-up was announced by "OnHideLast", so the triggers for a
        // remaining zoom are left out.
        if (!last) {
            const bool mini = FindVisibleMiniContent() != nullptr;
            const bool zoom = FindVisibleZoomContent() != nullptr;
            // Mirrors the choice in MakeVisible: mini and full zoom below, mini zoom alone,
            // otherwise the "next" trigger.
            if (zoom && mini)
                FireTrigger("OnHidePopUpOverMiniZoom");
            else if (mini)
                FireTrigger("OnHidePopUpOnlyOverMiniZoom");
            else
                FireTrigger("OnHideNextPopUp");
        }
    } else if (IsExactlyMiniZoomContent(*content)) {
        FireTrigger("OnHideMiniZoom");
        if (!last)
            FireTrigger("OnHideMiniZoomOver");
    }
    // 8.
    RefreshZoomHints();
}

// ---- the ends of the animations --------------------------------------------------------------------------

void CZoomScene::AfterShow()
{
    // Cleared before the test for a content, so an end that arrives with nothing open does not
    // leave the scene busy for good.
    m_busy = false;
    SetEnabledField(GetSelfObject(), true);
    const std::shared_ptr<CZoomContent> content = m_content;
    if (!content)
        return;
    // The node is enabled too, because SetContent disables the parent of whatever was current
    // before. All of it comes before the trigger, so listeners find a zoom that takes input.
    SetEnabledField(content, true);
    SetEnabledField(GetDisplayNodeFor(content->GetClassName()), true);
    content->FireTrigger("AfterShow");
}

void CZoomScene::AfterShowNext()
{
    HierarchyObjectPtr showNext = m_ShowNextNode.Lock();
    // Any other count means no zoom was just covered, and only the flag is cleared.
    if (showNext && showNext->GetChildCount() == 1) {
        HierarchyObjectPtr prev = m_PrevContentNode.Lock();
        // From here Hide can bring the covered zoom back. Without a previous-content node it
        // remains in the show-next node, whose holder is hidden next.
        if (prev)
            showNext->GetChildObject(0)->Reparent(prev, false);
        SetVisibleField(showNext->GetParentObject(), false);
        SetVisibleField(ParentOf(prev), true);
    }
    // The scene itself stays disabled until AfterShow, so IsMoving can still report true after
    // this.
    m_busy = false;
}

void CZoomScene::AfterShowPrev()
{
    // The returned zoom is not made current here; AfterHide does that together with the clean-up
    // of the closed one.
    m_busy = false;
}

void CZoomScene::AfterHide()
{
    // Held locally because m_content is released halfway through, while the closed content is
    // still needed for the last trigger and event.
    const std::shared_ptr<CZoomContent> old = m_content;
    if (!old) {
        // A stray end of an animation: nothing was closing.
        m_busy = false;
        return;
    }
    const auto self = GetSelfObject();
    // 1-2.
    SetVisibleField(old, false);
    // Told after it was hidden, so the logic objects find the zoom already closed.
    old->NotifyLeaveZoom();
    if (IsExactlyPopUpContent(*old))
        SetVisibleField(ParentOf(m_PopUpNode.Lock()), false);
    else if (IsExactlyZoomContent(*old))
        if (std::shared_ptr<CHierarchyObject2D> group = m_AnimGroup.Lock())
            group->SetScale(vec2{1.0f, 1.0f});
    // 3-4.
    m_busy = false;
    // m_busy is already cleared at this point; the Hide for an expired content further down would
    // otherwise return at once.
    const SZoomOpenInfo info = old->GetOpenInfo();
    if (info.ShowSourceAfterClose)
        if (std::shared_ptr<CWidget> source = info.Source.lock(); source && source->IsAlive())
            source->MakeVisible();
    // 5.
    m_content.reset();
    // 6. The returned previous content becomes current.
    HierarchyObjectPtr showNext = m_ShowNextNode.Lock();
    if (showNext && showNext->GetChildCount() == 1) {
        HierarchyObjectPtr back = showNext->GetChildObject(0);
        // A child that is no zoom content gives null, and the searches below then look for another
        // one.
        m_content = CastByClassDescriptor<CZoomContent>(back);
        if (HierarchyObjectPtr contentNode = m_ContentNode.Lock()) {
            back->Reparent(contentNode, false);
            HierarchyObjectPtr holder = contentNode->GetParentObject();
            // Scale and position are copied from the holder in which the zoom returned to the one
            // it now moves into. Otherwise it would jump whenever the two holders differ.
            WriteVec2Field(holder, "Scale", ReadVec2Field(showNext->GetParentObject(), "Scale"));
            WriteVec2Field(holder, "Position", ReadVec2Field(showNext->GetParentObject(), "Position"));
        }
        SetVisibleField(showNext->GetParentObject(), false);
    }
    // 7.
    if (!m_content)
        m_content = FindVisibleMiniContent();
    // Asked only after the mini zooms: when a pop-up closes over a mini zoom that lies on a full
    // one, the mini zoom has to become current.
    if (!m_content)
        m_content = FindVisibleZoomContent();
    // 8.
    if (!m_content) {
        m_WasVisible = false;
        SetVisibleField(self, false);
    } else {
        // Undoes the disabling done by Hide and SetContent. The returned zoom may run no opening
        // animation, so no AfterShow can be relied on here.
        SetEnabledField(self, true);
        SetEnabledField(m_content, true);
        SetEnabledField(GetDisplayNodeFor(m_content->GetClassName()), true);
    }
    // 9. A content that expired while it was covered closes as well, unless the scene closes for a switch.
    if (m_content && m_content->IsExpired() && !m_closingForSwitch)
        Hide();
    // The flag holds for one closing only. CloseForSwitch sets it for a pop-up so that an expired
    // zoom below is not closed along with it.
    m_closingForSwitch = false;
    // 10.
    old->FireTrigger("OnHide");
    // Fired last, when the next content is current or the scene is hidden, so an action that opens
    // another zoom meets a settled scene.
    old->FireEvent("OnHide");
}

void CZoomScene::HideExpired()
{
    // Closes an expired content that is still current, such as one whose counter ran out while
    // Hide was being ignored.
    if (m_content && IsVisible() && m_content->IsExpired())
        Hide();
}

// ---- contents of the hierarchy ---------------------------------------------------------------------------

void CZoomScene::AdoptContents()
{
    const auto self = std::static_pointer_cast<CZoomScene>(GetSelfObject());
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!self || !map || !map->HasRoot())
        return;
    auto found = map->GetRoot()->FindObjectsOfClass(CZoomContent::GetStaticClass());
    for (uint32_t i = 0; found && i < found->Count(); ++i) {
        auto content = std::static_pointer_cast<CZoomContent>(found->GetObjectAt(i));
        // Derived pop-ups count here, unlike in the exact name tests.
        const bool popUp = content->IsKindOf(CPopUpContent::GetStaticClass());
        // The nearest zoom scene above the content (a derived scene counts).
        std::shared_ptr<CZoomScene> owner;
        // The loop stops at the first scene on the way up, so a scene nested in another keeps its
        // own contents.
        for (HierarchyObjectPtr up = content->GetParentObject(); !owner && up; up = up->GetParentObject())
            if (up->IsKindOf(CZoomScene::GetStaticClass()))
                owner = std::static_pointer_cast<CZoomScene>(up);
        // A pop-up is taken when it lies under no scene or already under this one, which moves it
        // into the pop-up node. Other contents are taken only when they lie under no scene; a full
        // zoom placed under this scene by hand stays where it was put.
        const bool adopt = popUp ? (!owner || owner == self) : !owner;
        if (!adopt)
            continue;
        // Hidden before the move, so no content shows up in the scene merely by being attached.
        content->SetVisible(false);
        content->AttachToScene(self);
    }
}

void CZoomScene::ReturnContents()
{
    const auto self = GetSelfObject();
    // A content without a recorded home is not moved and remains in the scene.
    auto found = self ? self->FindObjectsOfClass(CZoomContent::GetStaticClass()) : nullptr;
    for (uint32_t i = 0; found && i < found->Count(); ++i)
        std::static_pointer_cast<CZoomContent>(found->GetObjectAt(i))->ReturnToContentNode();
    // A content given back is no longer open here, also while its closing still plays: the scene holds
    // none, so that showing the scene again later does not bring back a zoom of the place that was left.
    if (m_content && !m_content->IsDescendantOf(self)) {
        // The end of a closing animation may still arrive later; AfterHide then finds no content
        // and only clears the flag.
        m_content.reset();
        m_busy = false;
        m_WasVisible = false;
    }
}

// ---- map switches and the finish-flights pass ------------------------------------------------------------

bool CZoomScene::CloseForSwitch(bool popUpsOnly)
{
    if (!m_content)
        return false;
    if (popUpsOnly) {
        // A content without this property counts as not forced.
        if (std::shared_ptr<IProperty> force = m_content->FindProperty("Force One Scene", "Dynamic")) {
            bool forced = false;
            force->GetBool(forced);
            if (forced)
                return false;
        }
        if (!IsExactlyPopUpContent(*m_content))
            return false;
    }
    // Set before Hide because AfterHide reads it when the closing ends. Closing everything leaves
    // it false, so an expired zoom that comes back is closed in turn.
    m_closingForSwitch = popUpsOnly;
    Hide();
    // Tells the caller that a close was requested; the closing itself ends in AfterHide.
    return true;
}

bool CZoomScene::ClosesInFinishFlights() const
{
    // A busy scene is already opening or closing, and Hide would do nothing.
    if (!m_content || m_busy)
        return false;
    std::shared_ptr<CHierarchy> map = GetOwner();
    // Without a map the reason is 0, which is even and has no fast-forward bit, so
    // m_HideAllOnLeave alone decides.
    const int reason = map ? map->GetFinishFlightsArgument() : 0;
    // Odd passes settle the map for a save and always close the zoom. "HideAllOnLeave" closes it in the
    // passes of a location switch, not in the fast-forward's pass after a step, which only lands what
    // flies: the zoom the step opened stays open for the next step.
    if ((reason & 1) != 0)
        return true;
    return m_HideAllOnLeave && (reason & kFastForwardFlightsPass) == 0;
}

bool CZoomScene::IsInFlight(float& remaining) const
{
    // An open zoom that has to close is reported as a flight with no time left. FinishFlight uses
    // the same test, so the two agree on which scenes are concerned.
    if (ClosesInFinishFlights()) {
        remaining = 0.0f;
        return true;
    }
    return CPanel::IsInFlight(remaining);
}

void CZoomScene::FinishFlight()
{
    CPanel::FinishFlight();
    // Asked after the base work, so the decision rests on the state that work leaves behind,
    // m_busy included.
    if (ClosesInFinishFlights())
        Hide();
}

// ---- input -----------------------------------------------------------------------------------------------

void CZoomScene::HandleMouseClick(int32_t kind, const vec2* position)
{
    // While an item is selected the click is not handled by the scene at all, so trying an item
    // inside the zoom does not close it.
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        if (inventory->GetSelectedItem())
            return;
    // Other click kinds end here and do not reach the panel.
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    CPanel::HandleMouseClick(kind, position);
}

TOVIK_IMPLEMENT_CLASS(CZoomScene, 0)
{
    // Empties the process-wide list at shutdown, so it holds no entries once the scenes are gone.
    RegisterShutdownCallback(&ClearZoomSceneList);
    // Several fields share a name, such as "Position First Key" for full zooms, pop-ups and mini
    // zooms; the prefix keeps them apart. The null pointer only carries the member's type to
    // MakeSimpleField and is not read.
    const auto prefixed = [&bind](const char* prefix, const char* name, auto CZoomScene::*member) {
        using M = std::remove_reference_t<decltype(std::declval<CZoomScene>().*member)>;
        return bind.Add(MakeSimpleField(static_cast<const M*>(nullptr), prefix, name,
                                        BindDetail::MemberOffset<CZoomScene>(member), 0));
    };
    const char* zoomKeys = "Keys that are changed in zooms - only position";
    const char* popUpKeys = "Keys that are changed in PopUps: position, scale, rotation";
    const char* miniKeys = "Keys that are changed in Minizooms - only position";
    bind.Group("Zoom");
    bind.Field("Content Node", &CZoomScene::m_ContentNode)
        .Description("The node where the content of a Zoom will be displayed.");
    bind.Field("Prev Content Node", &CZoomScene::m_PrevContentNode)
        .Description("The node where the previous content of a Zoom will be displayed.");
    bind.Field("Show Next Node", &CZoomScene::m_ShowNextNode)
        .Description("The node where the next content of a Zoom will be displayed.");
    bind.Field("MiniZoom Node", &CZoomScene::m_MiniZoomNode)
        .Description("The node where the contents of a Minizoom will be displayed.");
    bind.Field("PopUp Node", &CZoomScene::m_PopUpNode)
        .Description("The node where the contents of a PopUp will be displayed.");
    bind.Field("PopUp Particle Node", &CZoomScene::m_PopUpParticleNode)
        .Description("The node where the Particle FX od a PopUp will be displayed.");
    bind.Field("Anim Group", &CZoomScene::m_AnimGroup)
        .Description("The node which scale will be restored to identity after hiding a zoom");
    bind.Field("Position First Key", &CZoomScene::m_PositionFirstKey).Description(zoomKeys);
    bind.Field("Position Last Key", &CZoomScene::m_PositionLastKey).Description(zoomKeys);
    prefixed("PopUp", "Scale First Key", &CZoomScene::m_PopUpScaleFirstKey).Description(popUpKeys);
    prefixed("PopUp", "Scale Last Key", &CZoomScene::m_PopUpScaleLastKey).Description(popUpKeys);
    prefixed("PopUp", "Position First Key", &CZoomScene::m_PopUpPositionFirstKey).Description(popUpKeys);
    prefixed("PopUp", "Position Last Key", &CZoomScene::m_PopUpPositionLastKey).Description(popUpKeys);
    prefixed("PopUp", "Rotation First Key", &CZoomScene::m_PopUpRotationFirstKey).Description(popUpKeys);
    prefixed("PopUp", "Rotation Last Key", &CZoomScene::m_PopUpRotationLastKey).Description(popUpKeys);
    prefixed("MiniZooms", "Position First Key", &CZoomScene::m_MiniPositionFirstKey).Description(miniKeys);
    prefixed("MiniZooms", "Position Last Key", &CZoomScene::m_MiniPositionLastKey).Description(miniKeys);
    prefixed("MiniZooms", "Position Last Key Show", &CZoomScene::m_MiniPositionLastKeyShow)
        .Description(miniKeys);
    prefixed("MiniZooms", "Position First Key Hide", &CZoomScene::m_MiniPositionFirstKeyHide)
        .Description(miniKeys);
    // These four limits form the box into which AnimateFromOpenInfo clamps the start of a mini
    // zoom.
    prefixed("MiniZooms", "Min top", &CZoomScene::m_MinTop);
    prefixed("MiniZooms", "Max bottom", &CZoomScene::m_MaxBottom);
    prefixed("MiniZooms", "Min left", &CZoomScene::m_MinLeft);
    prefixed("MiniZooms", "Max right", &CZoomScene::m_MaxRight);
    bind.Field("HideAllOnLeave", &CZoomScene::m_HideAllOnLeave)
        .Description("Select this flag to force closing the Zoom when location is switched");
    bind.Field("Frame", &CZoomScene::m_Frame).Description("Select an object used as a frame for the zoom.");
    bind.Field("MiniHOFrame", &CZoomScene::m_MiniHOFrame)
        .Description("Select an object used as a frame for the Mini HO.");
    bind.Field("Default PopUp Rotation", &CZoomScene::m_DefaultPopUpRotation, FIELD_ANGLE)
        .Description("Default final rotation value for PopUp closing animation.")
        .CharParam(2)
        .Step(0.01f);
    bind.Field("Use Default PopUp Rotation", &CZoomScene::m_UseDefaultPopUpRotation)
        .Description("Select this field to use default PopUp rotation.");
    bind.Field("Was Visible", &CZoomScene::m_WasVisible);
    bind.Field("Allow Custom Size Zooms", &CZoomScene::m_AllowCustomSizeZooms);
    bind.Field("Default Zoom Size", &CZoomScene::m_DefaultZoomSize);
    // Bound by name so that the end of an animation can call back into the scene. An opening or
    // closing whose end calls none of the four leaves m_busy set, and Hide is then ignored.
    bind.Function(MakeFunctionDef("AfterShow", &CZoomScene::AfterShow));
    bind.Function(MakeFunctionDef("AfterHide", &CZoomScene::AfterHide));
    bind.Function(MakeFunctionDef("AfterShowNext", &CZoomScene::AfterShowNext));
    bind.Function(MakeFunctionDef("AfterShowPrev", &CZoomScene::AfterShowPrev));
    bind.Function(MakeFunctionDef("HideExpired", &CZoomScene::HideExpired));
    // Matched as text with the FireTrigger calls in MakeVisible and Hide, so a name has to be
    // changed in both places.
    for (const char* name :
         {"OnShowNext", "OnShowPrev", "OnShowFirst", "OnHideLast", "OnShowPopUp", "OnHidePopUp",
          "OnShowNextPopUp", "OnHideNextPopUp", "OnShowPopUpOverMiniZoom", "OnHidePopUpOverMiniZoom",
          "OnShowPopUpOnlyOverMiniZoom", "OnHidePopUpOnlyOverMiniZoom", "OnShowMiniZoom", "OnHideMiniZoom",
          "OnShowMiniZoomOver", "OnHideMiniZoomOver"})
        bind.Event(MakeTriggerDef<void()>(name));
}

} // namespace Tovik
