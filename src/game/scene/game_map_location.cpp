// The game map's locations and connectors: first-load set-up, state textures, the three icons, entering a
// location's scene, the switchers that open the ways to neighbours, hover and touch zoom, the travel click,
// the connectors' passability, and the bindings.
#include "game/scene/game_map_location.h"

#include "core/zull.h"
#include "game/game_rooms.h"
#include "game/scene/game_map.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "platform/log.h"
#include "project/project_nodes.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "scenario/hierarchy_switcher.h"
#include "widgets/hud_cursor_context.h"

#include <algorithm>

namespace Tovik {

namespace {

// The click kind that HandleMouseClick puts through the two-step zoom; other kinds go straight to
// its travel check.
constexpr int kMapLocationTouchClick = 3;
constexpr int kMapOverBlendAdditive = 2;
constexpr int kMapOverBlendNormal = 1;

// Null while there is no engine, so SetMapCursor tests the result before using it.
std::shared_ptr<CCursor> MapLocationCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

// The position names the icon's centre, while the matrix needs its corner: position (100, 40) with
// size (20, 20) gives a translation of (90, 30).
void SetMapIconTransform(IGfxImage2D* icon, const vec2& position, const vec2& size)
{
    if (!icon)
        return;
    icon->SetSize(size.x, size.y);
    // Centred on its position, relative to the location and untouched by the hover scale.
    icon->SetMatrix(TranslationMatrix(position.x - size.x * 0.5f, position.y - size.y * 0.5f, 0.0f));
}

// The switcher can be used: visible in the tree, taking input and enabled.
bool IsMapSwitcherInteractive(const CHierarchySwitcher& switcher)
{
    return switcher.IsVisibleInTree() && !switcher.GetNoInput() && switcher.IsEnabled();
}

} // namespace

// ---- CGameMapLocation ----------------------------------------------------------------------------------

CGameMapLocation::CGameMapLocation() = default;
CGameMapLocation::~CGameMapLocation() = default;

// A location without an owning hierarchy counts as running in the game, so PostLoad's first-load
// set-up applies to it.
bool CGameMapLocation::InEditor() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    return hierarchy && hierarchy->IsEditorMode();
}

std::shared_ptr<CHierarchyRoot> CGameMapLocation::GetLocationRoot()
{
    return m_LocationRoot.Lock();
}

std::shared_ptr<CProject_Location> CGameMapLocation::GetLocationReference()
{
    return m_LocationReference.Lock();
}

// Null until m_LocationRoot resolves; Enter is what points it at the root of the location's scene.
std::shared_ptr<CHierarchy> CGameMapLocation::GetLoadedHierarchy()
{
    std::shared_ptr<CHierarchyRoot> root = GetLocationRoot();
    return root ? root->GetOwner() : nullptr;
}

// Creates only what is missing, so a repeated PostLoad keeps the images it already has.
void CGameMapLocation::MakeDrawables()
{
    if (!m_overImage)
        m_overImage = CreateGfxImage();
    if (!m_youAreHereIcon)
        m_youAreHereIcon = CreateGfxImage();
    if (!m_actionIcon)
        m_actionIcon = CreateGfxImage();
}

// The nearest CGameMap among the ancestors becomes the owner. Without one the rest of the set-up
// is skipped, and the methods that need a map do nothing or fall back to defaults.
void CGameMapLocation::PostLoad()
{
    CPanel::PostLoad();
    std::shared_ptr<CGameMap> map;
    for (HierarchyObjectPtr up = GetParentObject(); up && !map; up = up->GetParentObject())
        map = CastByClassDescriptor<CGameMap>(up);
    m_ownerMap = map;
    if (!map)
        return;
    // Runs once per location: m_FirstLoad is a bound field, so once it is loaded as false the
    // progress flags and textures are left alone. In the editor the flag stays set and the
    // authored look is kept.
    if (m_FirstLoad && !InEditor()) {
        m_SavedScale = GetScale();
        // The empty state textures take m_TextureName before RefreshAppearance below chooses among
        // them; in the other order it could select an empty name.
        if (m_NormalTexture.empty())
            m_NormalTexture = m_TextureName;
        m_FirstLoad = false;
        for (std::string* texture : {&m_GreyTexture, &m_OverTexture, &m_LockedTexture})
            if (texture->empty())
                *texture = m_TextureName;
        // RefreshAppearance has the last word here: it sets visibility from m_Revealed, so a
        // location already marked revealed ends up visible.
        SetVisible(false);
        RefreshAppearance();
    }
    MakeDrawables();
    PlaceIcons();
    if (m_overImage) {
        m_overImage->SetTextureName(m_OverTexture);
        m_overImage->SetSize(GetWidth(), GetHeight());
        // Starts fully transparent; ApplyColorToGfx later raises the alpha in step with
        // m_overLevel.
        m_overImage->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        m_overImage->SetBlendMode(m_AdditiveOver ? kMapOverBlendAdditive : kMapOverBlendNormal);
    }
    UpdateGfxVisibility();
    // Finds nothing while the location's scene is unresolved; Enter collects again once it has the
    // root.
    CollectSwitchers();
}

// The map's offset is shared by its locations and each location adds its own: a map offset of (0,
// -30) and a location offset of (5, 10) put the icon's centre at (5, -20).
void CGameMapLocation::PlaceIcons()
{
    std::shared_ptr<CGameMap> map = GetOwnerMap();
    if (!map)
        return;
    m_youAreHerePosition = {m_YouAreHereOffset.x + map->m_YouAreHereOffset.x,
                            m_YouAreHereOffset.y + map->m_YouAreHereOffset.y};
    if (m_youAreHereIcon) {
        m_youAreHereIcon->SetTextureName(map->m_YouAreHereTexture);
        SetMapIconTransform(m_youAreHereIcon.get(), m_youAreHerePosition, map->m_YouAreHereSize);
    }
    m_actionIconPosition = {map->m_ActionAvailableOffset.x + m_ActionAvailableOffset.x,
                            map->m_ActionAvailableOffset.y + m_ActionAvailableOffset.y};
    if (m_actionIcon) {
        m_actionIcon->SetTextureName(map->m_ActionAvailableTexture);
        SetMapIconTransform(m_actionIcon.get(), m_actionIconPosition, map->m_ActionAvailableSize);
    }
}

// Both icons need the location visible in its tree. The action icon also needs m_Visited, so a
// reachable place the player has not been to can hold an available action without showing it.
void CGameMapLocation::RefreshIconVisibility()
{
    const bool shown = IsVisibleInTree();
    if (m_youAreHereIcon)
        m_youAreHereIcon->SetVisible(m_current && shown);
    if (m_actionIcon)
        m_actionIcon->SetVisible(m_actionIconShown && m_Visited && shown);
}

void CGameMapLocation::UpdateGfxVisibility()
{
    CPanel::UpdateGfxVisibility();
    RefreshIconVisibility();
}

// The over image takes the location's effective colour with its alpha scaled by the hover level:
// alpha 0.8 at level 0.5 gives 0.4, so a fading location fades its highlight too.
void CGameMapLocation::ApplyColorToGfx()
{
    CPanel::ApplyColorToGfx();
    if (m_overImage) {
        color value = GetEffectiveColor();
        value.a *= m_overLevel;
        m_overImage->SetColor(value);
    }
}

// Turns m_overLevel (0 at rest, 1 fully hovered) into scale and highlight opacity. With an end
// scale of 1.2, level 0.5 gives 1.1; without a map the scale stays 1.
void CGameMapLocation::ApplyHover()
{
    std::shared_ptr<CGameMap> map = GetOwnerMap();
    const vec2 end = map ? map->m_MouseOverEndScale : vec2{1.0f, 1.0f};
    const float sx = 1.0f + (end.x - 1.0f) * m_overLevel;
    const float sy = 1.0f + (end.y - 1.0f) * m_overLevel;
    // With width 100 and scale 1.2, the left edge goes from 0 to -10 and the right edge from 100
    // to 110, so growth is even on both sides.
    const float cx = GetWidth() * 0.5f;
    const float cy = GetHeight() * 0.5f;
    // Scaled about the location's centre.
    const matrix4 scale =
        MultiplyMatrix(MultiplyMatrix(TranslationMatrix(-cx, -cy, 0.0f), ScaleMatrix(sx, sy, 1.0f)),
                       TranslationMatrix(cx, cy, 0.0f));
    if (m_overImage)
        m_overImage->SetMatrix(scale);
    if (m_Image)
        m_Image->SetMatrix(scale);
    ApplyColorToGfx();
}

// m_overFadeRate is the signed change of level per second, and 0 means no fade is running. At rate
// 2 a step of 0.1 s adds 0.2.
void CGameMapLocation::Update(float dt)
{
    CPanel::Update(dt);
    if (m_overFadeRate == 0.0f)
        return;
    m_overLevel += dt * m_overFadeRate;
    // A step can overshoot, above all at the instant rate, so the level is clamped and the rate
    // zeroed. ApplyHover still runs once more to draw the exact end state.
    if (m_overFadeRate > 0.0f && m_overLevel >= 1.0f) {
        m_overLevel = 1.0f;
        m_overFadeRate = 0.0f;
    } else if (m_overFadeRate < 0.0f && m_overLevel <= 0.0f) {
        m_overLevel = 0.0f;
        m_overFadeRate = 0.0f;
    }
    ApplyHover();
}

// The collected switchers belong to the tree of the location's scene, not to the map, so the
// references to them are dropped with the rest.
void CGameMapLocation::DetachAll()
{
    CPanel::DetachAll();
    m_switchers.clear();
    m_adjacency.clear();
}

// Binds the location to its loaded scene: resolves the scene's root, listens to its enter and
// leave triggers and collects its switchers. Each early return leaves the later steps undone.
void CGameMapLocation::Enter()
{
    CPanel::Enter();
    std::shared_ptr<CHierarchy> own = GetOwner();
    HierarchyObjectPtr ownRoot = own ? own->GetRoot() : nullptr;
    // While the map's own hierarchy is not visible only the action mark is refreshed, using
    // whatever root was resolved before.
    if (ownRoot && !ownRoot->IsVisibleInTree()) {
        UpdateActionAvailable();
        return;
    }
    std::shared_ptr<CProject_Location> node = GetLocationReference();
    // The location's own project is preferred; the running one is used when that offers no play
    // interface.
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    if (!project)
        project = ProjectPlay(RunningProject());
    if (!project || !node)
        return;
    // A scene without a loaded hierarchy leaves the previous m_LocationRoot and its connections as
    // they were.
    std::shared_ptr<CHierarchy> loaded = project->GetNodeHierarchy(node);
    if (!loaded)
        return;
    std::shared_ptr<CHierarchyRoot> root = CastByClassDescriptor<CHierarchyRoot>(loaded->GetRoot());
    if (root)
        m_LocationRoot.SetObject(root);
    else
        m_LocationRoot.Reset();
    if (!root)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    // Connected once: a later Enter replaces the connection rather than adding a second one.
    root->DisconnectTrigger("OnEnterLocation", self, "OnEnterLocation");
    root->DisconnectTrigger("OnLeaveLocation", self, "OnLeaveLocation");
    root->ConnectTrigger("OnEnterLocation", self, "OnEnterLocation");
    root->ConnectTrigger("OnLeaveLocation", self, "OnLeaveLocation");
    CollectSwitchers();
    // The map lies inside this location's own scene, so the location is marked as entered
    // directly, without waiting for the trigger.
    if (loaded == own)
        OnEnterLocation();
    // Comes last because it needs the root set above and m_Reachable, which OnEnterLocation may
    // just have set.
    UpdateActionAvailable();
}

// Locked or unreachable outranks visited: a visited location that becomes locked shows the locked
// texture. Reachable and visited gives the normal texture, reachable but unvisited the grey one.
void CGameMapLocation::RefreshAppearance()
{
    SetVisible(m_Revealed);
    const std::string* texture = &m_GreyTexture;
    if (!m_Reachable || m_locked)
        texture = &m_LockedTexture;
    else if (m_Visited)
        texture = &m_NormalTexture;
    if (*texture != m_TextureName)
        SetTextureName(*texture);
}

// Leaves m_Reachable alone, so revealing an unreachable location shows it with the locked texture.
void CGameMapLocation::Reveal()
{
    m_Revealed = true;
    SetVisible(true);
    GetLocationRoot();
    RefreshAppearance();
}

// Keeps m_Visited, so a concealed location remembers the visit, but it takes no travel click until
// it is reachable again.
void CGameMapLocation::Conceal()
{
    m_Reachable = false;
    m_Revealed = false;
    SetVisible(false);
    GetLocationRoot();
    RefreshAppearance();
}

// A visited location must also be revealed and reachable, so the three flags are set together.
// Unlike OnEnterLocation, this neither moves the player's current location nor shows linked
// widgets.
void CGameMapLocation::MarkVisited()
{
    m_Revealed = true;
    m_Visited = true;
    m_Reachable = true;
    SetVisible(true);
    RefreshAppearance();
}

// Called by the scene root's trigger, or directly from Enter when the map belongs to this scene.
void CGameMapLocation::OnEnterLocation()
{
    m_Visited = true;
    m_Reachable = true;
    m_Revealed = true;
    SetVisible(true);
    RefreshAppearance();
    // OnLeaveLocation does not hide these again, so they stay shown after the first visit.
    // References that do not resolve are skipped.
    for (auto& linked : m_LinkedWidgets)
        if (std::shared_ptr<CWidget> widget = linked.Lock())
            widget->SetVisible(true);
    // m_current is not set in this method; the map is told of the new location before the icons
    // are recomputed from that flag.
    if (std::shared_ptr<CGameMap> map = GetOwnerMap())
        map->SetCurrentLocation(std::static_pointer_cast<CGameMapLocation>(GetSelf()));
    RefreshIconVisibility();
}

// Leaving clears none of the progress flags; only the icons are worked out again.
void CGameMapLocation::OnLeaveLocation()
{
    RefreshIconVisibility();
}

// Walks the scene's tree with an explicit stack, parents before children. The resulting order
// matters, because FindSwitcherTo returns the first match.
void CGameMapLocation::CollectSwitchers()
{
    m_switchers.clear();
    std::shared_ptr<CHierarchyRoot> root = GetLocationRoot();
    if (!root)
        return;
    std::vector<HierarchyObjectPtr> stack{root};
    while (!stack.empty()) {
        HierarchyObjectPtr object = std::move(stack.back());
        stack.pop_back();
        if (auto switcher = CastByClassDescriptor<CHierarchySwitcher>(object))
            m_switchers.push_back(std::move(switcher));
        // Pushing the last child first makes the first child come off the stack next. Counting
        // down to 1 and using i - 1 keeps the unsigned index from wrapping, also with no children.
        for (unsigned i = object->GetChildCount(); i > 0; --i)
            stack.push_back(object->GetChildObject(i - 1));
    }
}

// Matches on the project node, so the other location's scene need not be loaded. Whether a
// switcher is usable is tested at each call, so one that is hidden or disabled now may open the
// way later.
std::shared_ptr<CHierarchySwitcher>
CGameMapLocation::FindSwitcherTo(const std::shared_ptr<CGameMapLocation>& other)
{
    if (!other)
        return nullptr;
    std::shared_ptr<CProject_Location> node = other->GetLocationReference();
    if (!node)
        return nullptr;
    for (const auto& switcher : m_switchers)
        if (IsMapSwitcherInteractive(*switcher) && switcher->GetTarget() == node)
            return switcher;
    return nullptr;
}

// Directional: it records a way from here to the other location, not back. Duplicates are not
// filtered.
void CGameMapLocation::AddAdjacent(const std::shared_ptr<CGameMapLocation>& other)
{
    if (other && FindSwitcherTo(other))
        m_adjacency.push_back(other);
}

// Reveals and makes reachable the neighbours the player can really go to: a connector alone is not
// enough, this location's scene must also hold a usable switcher to the other end.
// CollectSwitchers must have run before.
void CGameMapLocation::OpenNeighbours(const std::vector<std::shared_ptr<CGameMapConnector>>& connectors)
{
    m_adjacency.clear();
    const std::shared_ptr<CGameMapLocation> self = std::static_pointer_cast<CGameMapLocation>(GetSelf());
    for (const auto& connector : connectors) {
        if (connector->IsLocked())
            continue;
        std::shared_ptr<CGameMapLocation> start = connector->GetStartLocation();
        std::shared_ptr<CGameMapLocation> end = connector->GetEndLocation();
        // For a one-way connector from A to B, the call on A can open B, while the call on B opens
        // nothing; a two-way connector works from either end.
        if (start == self && end && !end->IsLocked() && FindSwitcherTo(end)) {
            end->Reveal();
            end->m_Reachable = true;
        }
        if (!connector->m_OneWayConnection && end == self && start && !start->IsLocked() &&
            FindSwitcherTo(start)) {
            start->Reveal();
            start->m_Reachable = true;
        }
    }
}

// Asks again only for a reachable location whose scene is resolved; otherwise the earlier marks
// stand. The icons are refreshed either way.
void CGameMapLocation::UpdateActionAvailable()
{
    std::shared_ptr<CGameMap> map = GetOwnerMap();
    // Without a hint system the marks stay as they are.
    if (map && m_Reachable && GetLocationRoot() && GetGameMapHintSearch()) {
        m_actionAvailable = map->AskActionAvailable(GetLoadedHierarchy());
        // The top difficulty hides only the icon; m_actionAvailable still keeps the search's
        // answer.
        m_actionIconShown =
            m_actionAvailable && CGameMap::CurrentDifficulty() != CGameMap::kNoActionIconDifficulty;
    }
    RefreshIconVisibility();
}

void CGameMapLocation::SetMapCursor(bool on)
{
    std::shared_ptr<CGameMap> map = GetOwnerMap();
    if (!map)
        return;
    if (std::shared_ptr<CCursor> cursor = MapLocationCursor()) {
        if (on)
            cursor->SetCursorType(kMapCursorLayer, uint32_t(map->m_MapCursorType));
        else
            cursor->SetImageByName(kMapCursorLayer, "");
    }
}

// Only starts the fade; Update carries it out. The fade and the cursor need a reachable location,
// the context text needs just a map, and the event is raised regardless.
void CGameMapLocation::Zoom()
{
    std::shared_ptr<CGameMap> map = GetOwnerMap();
    if (map && m_Reachable) {
        const float time = map->m_MouseOverFadeTime;
        // The rate is the inverse of the fade time: 0.25 s gives 4 levels per second. A time of 0
        // takes the instant rate instead of dividing by zero.
        m_overFadeRate = time == 0.0f ? kInstantFadeRate : 1.0f / time;
        SetMapCursor(true);
    }
    if (map) {
        GameHud().SetCursorContextObject(std::static_pointer_cast<CHierarchyObject2D>(GetSelf()));
        ShowHudCursorContext(m_ContextString, color{1.0f, 1.0f, 1.0f, 1.0f}, std::string());
    }
    FireEvent("OnLocationZoomed");
}

// Fades back from the current level rather than from 1: with a fade time of 0.5 s, a hover left at
// level 0.4 is gone after 0.2 s.
void CGameMapLocation::Unzoom()
{
    std::shared_ptr<CGameMap> map = GetOwnerMap();
    if (map && m_Reachable) {
        const float time = map->m_MouseOverFadeTime;
        m_overFadeRate = -(time == 0.0f ? kInstantFadeRate : 1.0f / time);
        SetMapCursor(false);
    }
    if (map) {
        ClearHudCursorContext();
        GameHud().SetCursorContextObject(nullptr);
    }
    FireEvent("OnLocationUnzoomed");
}

// m_notZoomed is false while a touch holds the zoom open; hovering then must not start it again.
void CGameMapLocation::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CPanel::HandleMouseEnter(from, position);
    if (m_Visited && m_notZoomed)
        Zoom();
}

// A zoom opened by touch outlasts the pointer leaving; a second touch click or OnMapTouch closes
// it.
void CGameMapLocation::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CPanel::HandleMouseLeave(to, position);
    if (m_Visited && m_notZoomed)
        Unzoom();
}

void CGameMapLocation::HandleMouseClick(int32_t kind, const vec2* position)
{
    // Held: the click's events and the travel may take the location out of its tree.
    const std::shared_ptr<CRttiClass> self = GetSelf();
    CPanel::HandleMouseClick(kind, position);
    std::shared_ptr<CGameMap> map = GetOwnerMap();
    if (!map)
        return;
    // The first touch click only zooms and returns; the second unzooms and goes on to the travel
    // check. When clicks aim the travel button this step is skipped, so one touch is enough.
    if (kind == kMapLocationTouchClick && map->m_MapClickActionType != CGameMap::kClickAimsTravelButton) {
        if (m_notZoomed) {
            Zoom();
            m_notZoomed = false;
            return;
        }
        Unzoom();
        m_notZoomed = true;
    }
    // An unvisited or unreachable location can still be zoomed by touch, but its second touch ends
    // here without travelling.
    if (m_Reachable && m_Visited) {
        map->HandleLocationClick(std::static_pointer_cast<CGameMapLocation>(self));
        m_notZoomed = true;
    }
}

// A touch on this location itself is left to HandleMouseClick. Closing the zoom here would set
// m_notZoomed again, and the second touch would count as a first one and never travel.
void CGameMapLocation::OnMapTouch(const std::shared_ptr<CHierarchyObject>& touched)
{
    if (m_notZoomed || touched.get() == static_cast<CHierarchyObject*>(this))
        return;
    Unzoom();
    m_notZoomed = true;
}

void CGameMapLocation::GetExpectedGestures(std::set<int>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_FIRST_TOUCH);
}

TOVIK_IMPLEMENT_CLASS(CGameMapLocation, 0)
{
    bind.Field("Normal Texture", &CGameMapLocation::m_NormalTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Over Texture", &CGameMapLocation::m_OverTexture, FIELD_FILE_NAME).FileFilter(kFilterImages);
    bind.Field("Grey Texture", &CGameMapLocation::m_GreyTexture, FIELD_FILE_NAME).FileFilter(kFilterImages);
    bind.Field("Locked Texture", &CGameMapLocation::m_LockedTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Context String", &CGameMapLocation::m_ContextString, FIELD_TEXT);
    bind.Field("Action Available Offset", &CGameMapLocation::m_ActionAvailableOffset);
    bind.Field("You Are Here Offset", &CGameMapLocation::m_YouAreHereOffset);
    bind.Field("Location Reference", &CGameMapLocation::m_LocationReference);
    bind.Field("Additive Over", &CGameMapLocation::m_AdditiveOver);
    bind.Field("Has Background", &CGameMapLocation::m_HasBackground);
    bind.Field("Linked Widgets", &CGameMapLocation::m_LinkedWidgets);
    bind.Field("Saved Scale", &CGameMapLocation::m_SavedScale).Flags(FIELD_EDITOR_1);
    bind.Field("Location Root", &CGameMapLocation::m_LocationRoot).Flags(FIELD_EDITOR_1);
    bind.Field("Reachable", &CGameMapLocation::m_Reachable).Flags(FIELD_EDITOR_1);
    bind.Field("Visited", &CGameMapLocation::m_Visited).Flags(FIELD_EDITOR_1);
    bind.Field("Revealed", &CGameMapLocation::m_Revealed).Flags(FIELD_EDITOR_1);
    bind.Field("First Load", &CGameMapLocation::m_FirstLoad).Flags(FIELD_EDITOR_1);
    // These two names must match the strings Enter passes to ConnectTrigger and DisconnectTrigger.
    bind.Function(MakeFunctionDef("OnEnterLocation", &CGameMapLocation::OnEnterLocation));
    bind.Function(MakeFunctionDef("OnLeaveLocation", &CGameMapLocation::OnLeaveLocation));
    bind.Group("Events");
    bind.EventSlot("OnLocationClicked").Values(&MakeActionClassList);
    bind.EventSlot("OnLocationClickedEx").Values(&MakeActionClassList);
    // This slot and the next are raised by Zoom and Unzoom under the same names, so a rename has
    // to be made in both places.
    bind.EventSlot("OnLocationZoomed").Values(&MakeActionClassList);
    bind.EventSlot("OnLocationUnzoomed").Values(&MakeActionClassList);
}

// ---- CGameMapConnector ---------------------------------------------------------------------------------

CGameMapConnector::CGameMapConnector() = default;
CGameMapConnector::~CGameMapConnector() = default;

// Outside the editor a connector starts hidden, once; later loads leave its visibility as it is.
void CGameMapConnector::PostLoad()
{
    CPanel::PostLoad();
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    if (m_FirstLoad && !(hierarchy && hierarchy->IsEditorMode())) {
        SetVisible(false);
        m_FirstLoad = false;
    }
}

std::shared_ptr<CGameMapLocation> CGameMapConnector::GetStartLocation()
{
    return m_StartLocation.Lock();
}

std::shared_ptr<CGameMapLocation> CGameMapConnector::GetEndLocation()
{
    return m_EndLocation.Lock();
}

// Needs an unlocked connector and two ends that both resolve and are open. It does not look at
// switchers, which OpenNeighbours checks for itself.
bool CGameMapConnector::IsPassableForward()
{
    if (m_locked)
        return false;
    std::shared_ptr<CGameMapLocation> start = GetStartLocation();
    std::shared_ptr<CGameMapLocation> end = GetEndLocation();
    return start && end && start->IsOpen() && end->IsOpen();
}

// The forward test treats both ends alike, so the way back needs only the one-way check added to
// it.
bool CGameMapConnector::IsPassableBackward()
{
    return !m_OneWayConnection && IsPassableForward();
}

TOVIK_IMPLEMENT_CLASS(CGameMapConnector, 0)
{
    bind.Field("Start Location", &CGameMapConnector::m_StartLocation);
    bind.Field("End Location", &CGameMapConnector::m_EndLocation);
    // Bars the way from end to start, both in IsPassableBackward and in
    // CGameMapLocation::OpenNeighbours.
    bind.Field("One Way Connection", &CGameMapConnector::m_OneWayConnection);
    bind.Field("First Load", &CGameMapConnector::m_FirstLoad).Flags(FIELD_EDITOR_1);
}

} // namespace Tovik
