// The game map: its lists of locations and connectors, the current location, reachability (breadth first
// along passable connectors, or kept once reached), showing and hiding through a progress controller,
// the click handling and travel, the hint answers, the profile monitor, FindGameMap and the bindings.
#include "game/scene/game_map.h"

#include "core/zull.h"
#include "game/scene/game_map_location.h"
#include "game/scene/progress_controllers.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "profiles/profile.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "scenario/hierarchy_switcher.h"
#include "widgets/widgets_input_manager.h"

#include <cmath>
#include <deque>
#include <utility>

namespace Tovik {

namespace {

std::shared_ptr<IGameMapHintSearch>& GameMapHintSearchSlot()
{
    // A static inside the function is built on the first call, so the slot is ready even for a
    // caller that runs during static initialisation.
    static std::shared_ptr<IGameMapHintSearch> search;
    return search;
}

// Visits object and its subtree, the object before its children, children in order.
template <class Visit> void VisitGameMapSubtree(const HierarchyObjectPtr& object, Visit& visit)
{
    if (!object)
        return;
    visit(object);
    // The count is read again on each pass, so the loop stays within the list when a visit adds or
    // removes children.
    for (unsigned i = 0; i < object->GetChildCount(); ++i) {
        // A copy: the visit may change the tree.
        const HierarchyObjectPtr child = object->GetChildObject(i);
        VisitGameMapSubtree(child, visit);
    }
}

// The width and height of an image as the graphics layer reports them; the missing size without one.
std::shared_ptr<CGfxRenderer> GameMapIconRenderer()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetRenderer() : nullptr;
}

// A graphics layer runs that can report the icons' image sizes.
bool GameMapIconsMeasurable()
{
    return GameMapIconRenderer() != nullptr;
}

vec2 MeasureGameMapIcon(const std::string& texture)
{
    // A size comes back only when both sides are above 0; an empty name, no renderer, an unknown
    // image or a zero side all end in the square fallback size.
    std::shared_ptr<CGfxRenderer> renderer = GameMapIconRenderer();
    if (!texture.empty() && renderer)
        if (std::shared_ptr<IGfxImage> image = renderer->GetImage(texture))
            if (image->GetWidth() > 0 && image->GetHeight() > 0)
                return {float(image->GetWidth()), float(image->GetHeight())};
    return {CGameMap::kMissingIconSize, CGameMap::kMissingIconSize};
}

// A duration the progress can follow frame by frame: above 0 and finite (a broken controller time from
// the map would otherwise leave the map half shown for ever).
bool IsTimedMapDuration(float duration)
{
    // NaN fails the first test and infinity the second. An infinite duration would give a rate of
    // 1 / inf = 0, which Update takes for a map at rest, so the end event would never fire.
    return duration > 0.0f && std::isfinite(duration);
}

} // namespace

void SetGameMapHintSearch(std::shared_ptr<IGameMapHintSearch> search)
{
    // The new search replaces the one before it, and null takes it out; AskActionAvailable then
    // answers false.
    GameMapHintSearchSlot() = std::move(search);
}

std::shared_ptr<IGameMapHintSearch> GetGameMapHintSearch()
{
    return GameMapHintSearchSlot();
}

// ---- CGameMapPMWraper ----------------------------------------------------------------------------------

void CGameMapPMWraper::OnDifficultyChanged(const std::shared_ptr<IProfile>&, int)
{
    // The monitor holds the map weakly, so it does not keep the map alive, and a notice after the
    // map is gone or after Leave has cleared it does nothing.
    if (std::shared_ptr<CGameMap> map = m_map.lock())
        map->RefreshActionAvailable();
}

// ---- CGameMap ------------------------------------------------------------------------------------------

CGameMap::CGameMap() = default;
CGameMap::~CGameMap() = default;

bool CGameMap::InEditor() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    // A map without an owning hierarchy counts as being in the game.
    return hierarchy && hierarchy->IsEditorMode();
}

void CGameMap::PostLoad()
{
    CHierarchyObject::PostLoad();
    if (InEditor()) {
        // Without a graphics layer to ask (the pack tool reads maps as the editor does, to write their
        // binary twins) the sizes stay as the map holds them: they are what the editor measured, and a
        // fallback size here would reach the twin and draw its icons at another size than the XML's.
        if (GameMapIconsMeasurable()) {
            m_YouAreHereSize = MeasureGameMapIcon(m_YouAreHereTexture);
            m_ActionAvailableSize = MeasureGameMapIcon(m_ActionAvailableTexture);
        }
        // A map with no target of its own fades itself. A target that is already set is kept.
        if (m_ProgressTarget.IsNull())
            m_ProgressTarget.SetObject(GetSelfObject());
        return;
    }
    // The collectors append, so the lists are emptied first; a second PostLoad would otherwise
    // enter each location twice.
    m_locations.clear();
    m_connectors.clear();
    CollectLocations(m_locations);
    CollectConnectors(m_connectors);
}

void CGameMap::CollectLocations(std::vector<std::shared_ptr<CGameMapLocation>>& list)
{
    auto visit = [&list](const HierarchyObjectPtr& object) {
        if (auto location = CastByClassDescriptor<CGameMapLocation>(object))
            list.push_back(std::move(location));
    };
    // The list comes out in tree order, and FindHintedLocation returns the first match in that
    // order, so the order of the children decides which location a hint picks.
    VisitGameMapSubtree(GetSelfObject(), visit);
}

void CGameMap::CollectConnectors(std::vector<std::shared_ptr<CGameMapConnector>>& list)
{
    auto visit = [&list](const HierarchyObjectPtr& object) {
        if (auto connector = CastByClassDescriptor<CGameMapConnector>(object))
            list.push_back(std::move(connector));
    };
    VisitGameMapSubtree(GetSelfObject(), visit);
}

void CGameMap::DetachAll()
{
    // The lists own their entries, so they are released here to stop the map from keeping detached
    // locations and connectors alive.
    m_connectors.clear();
    m_locations.clear();
    CHierarchyObject::DetachAll();
}

void CGameMap::Enter()
{
    CHierarchyObject::Enter();
    // The editor measures the icons into the map, so the binary twin the pack tool writes has their sizes
    // while the map's XML, read in the game, has none: they are measured here, on the main thread, the
    // same way, and both forms draw the same pin.
    if (!InEditor()) {
        bool measured = false;
        // The pairs hold pointers, so the measured size is written into the member itself. A size
        // with either side above 0 counts as known and is left alone.
        for (auto [size, texture] : {std::pair{&m_YouAreHereSize, &m_YouAreHereTexture},
                                     std::pair{&m_ActionAvailableSize, &m_ActionAvailableTexture}})
            if (size->x <= 0.0f && size->y <= 0.0f && !texture->empty()) {
                *size = MeasureGameMapIcon(*texture);
                measured = true;
            }
        // The locations are asked to place their icons again only when a size has just changed.
        if (measured)
            for (const auto& location : m_locations)
                location->PlaceIcons();
    }
    // The collecting is done once for each time the flag is set; further enters skip it until
    // something sets it again.
    if (m_switchersStale) {
        for (const auto& location : m_locations)
            location->CollectSwitchers();
        m_switchersStale = false;
    }
    // One monitor serves all enters: Leave takes the map out of it but keeps the object, and the
    // next line puts the map back.
    if (!m_monitor)
        m_monitor = std::make_shared<CGameMapPMWraper>();
    m_monitor->SetMap(std::static_pointer_cast<CGameMap>(GetSelf()));
    // The flag prevents a second registration. It is set only when a manager was there, so an
    // enter without one leaves the next enter free to try again.
    if (!m_listening)
        if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager()) {
            manager->AddGlobalListener(GetSelfObject(), {GESTURE_FIRST_TOUCH});
            m_listening = true;
        }
    // Hidden on entry; without "Hide On Enter" the picture stays as it was, and so does what the map knows of
    // it, so that the next show or hide (one click on the map button) changes what the player sees.
    if (m_HideOnEnter) {
        // The rate is cleared too, or a fade cut short by leaving would go on from here. No end
        // event fires, since this is a reset and not a hide.
        m_showProgress = 0.0f;
        m_shown = false;
        m_showRate = 0.0f;
        if (std::shared_ptr<CProgressControler> controller = m_ProgressControler.Lock())
            controller->SetProgress(0.0f, m_ProgressTarget.Lock());
    }
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
        profiles->AddMonitor(m_monitor);
    // m_LastVisited is a bound field, so the current location can come from loaded data; its mark
    // and icon are set again here.
    if (std::shared_ptr<CGameMapLocation> last = GetLastVisited()) {
        last->SetCurrent(true);
        last->RefreshIconVisibility();
    }
}

void CGameMap::Leave()
{
    if (m_listening) {
        if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
            manager->RemoveGlobalListener(GetSelfObject());
        // Cleared even when the manager is gone, so that the next Enter registers afresh.
        m_listening = false;
    }
    if (m_monitor) {
        if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
            profiles->RemoveMonitor(m_monitor);
        // With no map in it, a monitor that is still called does nothing.
        m_monitor->SetMap(nullptr);
    }
    CHierarchyObject::Leave();
}

void CGameMap::OnGlobalGesture(SGestureEventRecord*, const std::shared_ptr<CHierarchyObject>& touched,
                               const vec2&)
{
    // A copy: a location's reaction may change the lists.
    const std::vector<std::shared_ptr<CGameMapLocation>> locations = m_locations;
    for (const auto& location : locations)
        location->OnMapTouch(touched);
}

std::shared_ptr<CGameMapLocation> CGameMap::GetLastVisited()
{
    return m_LastVisited.Lock();
}

void CGameMap::ApplyProgress(float progress)
{
    if (std::shared_ptr<CProgressControler> controller = m_ProgressControler.Lock())
        controller->SetProgress(progress, m_ProgressTarget.Lock());
}

void CGameMap::Update(float dt)
{
    CHierarchyObject::Update(dt);
    // The sign of the rate is the direction: above 0 the map is showing, below 0 hiding, and 0
    // means at rest.
    if (m_showRate == 0.0f)
        return;
    // Progress runs from 0 to 1. A duration of 0.5 s gives a rate of 2, so a frame of 0.1 s adds
    // 0.2. An overshoot is cut to the end value below.
    m_showProgress += dt * m_showRate;
    if (m_showRate < 0.0f && m_showProgress <= 0.0f) {
        m_showProgress = 0.0f;
        // The rate is cleared before the event fires, so an action that starts a new show sets a
        // rate that nothing here overwrites.
        m_showRate = 0.0f;
        FireEvent("Hide End Action");
    } else if (m_showRate > 0.0f && m_showProgress >= 1.0f) {
        m_showProgress = 1.0f;
        m_showRate = 0.0f;
        FireEvent("Show End Action");
    }
    // Reads the member after the event: if a "Hide End Action" called ShowMap(true), progress is 1
    // by now and that value is applied, not the 0 from above.
    ApplyProgress(m_showProgress);
}

void CGameMap::ShowMap(bool instant)
{
    // m_shown turns true when a show starts and not when it ends, so a second call during the fade
    // is ignored while HideMap can still turn the fade round.
    if (m_shown)
        return;
    std::shared_ptr<CProgressControler> controller = m_ProgressControler.Lock();
    const float duration = controller ? controller->GetDuration() : 0.0f;
    if (!controller || !IsTimedMapDuration(duration) || instant) {
        m_showProgress = 1.0f;
        m_showRate = 0.0f;
        FireEvent("Show End Action");
        if (controller)
            controller->SetProgress(1.0f, m_ProgressTarget.Lock());
    } else {
        // Progress is not reset, so a show that interrupts a hide carries on from where the
        // picture is: at 0.4 with a duration of 2 s the rate is 0.5 and 1.2 s remain.
        m_showRate = 1.0f / duration;
    }
    m_shown = true;
    // The locations are refreshed as the fade begins, so the map does not appear with an old
    // state.
    RefreshMap();
}

void CGameMap::HideMap(bool instant)
{
    if (!m_shown)
        return;
    std::shared_ptr<CProgressControler> controller = m_ProgressControler.Lock();
    const float duration = controller ? controller->GetDuration() : 0.0f;
    if (!controller || !IsTimedMapDuration(duration) || instant) {
        m_showProgress = 0.0f;
        m_showRate = 0.0f;
        FireEvent("Hide End Action");
        if (controller)
            controller->SetProgress(0.0f, m_ProgressTarget.Lock());
    } else {
        // The mirror of ShowMap: from 0.4 with a duration of 2 s the map is gone after 0.8 s.
        m_showRate = -1.0f / duration;
    }
    // The map counts as hidden from the start of the fade, so hints point at the show button again
    // at once.
    m_shown = false;
}

void CGameMap::SetCurrentLocation(const std::shared_ptr<CGameMapLocation>& location)
{
    // The old mark goes before the new one is set. When both are the same location it is cleared
    // and set again, and so ends as current; the other order would leave it unmarked.
    if (std::shared_ptr<CGameMapLocation> previous = GetLastVisited()) {
        previous->SetCurrent(false);
        previous->RefreshIconVisibility();
    }
    if (location) {
        location->SetCurrent(true);
        location->RefreshIconVisibility();
        location->OpenNeighbours(m_connectors);
        m_LastVisited.SetObject(location);
    } else {
        // With no current location UpdateReachability returns at once, so the reachable flags stay
        // as they were.
        m_LastVisited.Reset();
    }
    UpdateReachability();
}

void CGameMap::RefreshMap()
{
    const std::vector<std::shared_ptr<CGameMapLocation>> locations = m_locations;
    for (const auto& location : locations)
        if (location->m_Visited)
            location->OpenNeighbours(m_connectors);
    // Has to come before the loop below, which asks only the locations that are reachable now.
    UpdateReachability();
    for (const auto& location : locations)
        if (location->m_Reachable)
            location->UpdateActionAvailable();
}

void CGameMap::UpdateReachability()
{
    std::shared_ptr<CGameMapLocation> current = GetLastVisited();
    if (!current)
        return;
    if (m_TravelMethod == kTravelKeepReached) {
        for (const auto& location : m_locations) {
            // This mode only takes reachability away here: a location that becomes locked loses
            // its flag, and unlocking it does not bring the flag back in this loop.
            location->m_Reachable = location->m_Reachable && !location->IsLocked();
            location->RefreshAppearance();
        }
        return;
    }
    // Everything starts unreachable with no neighbours, so connectors that have closed since the
    // last run leave no trace.
    for (const auto& location : m_locations) {
        location->m_Reachable = false;
        location->ClearAdjacency();
    }
    // Each connector gives up to two one-way edges, so a path passable only forward leads from
    // start to end but not back.
    for (const auto& connector : m_connectors) {
        std::shared_ptr<CGameMapLocation> start = connector->GetStartLocation();
        std::shared_ptr<CGameMapLocation> end = connector->GetEndLocation();
        if (connector->IsPassableForward())
            start->AddAdjacent(end);
        if (connector->IsPassableBackward())
            end->AddAdjacent(start);
    }
    // The search starts at the current location, which is therefore reachable without any test.
    std::deque<std::shared_ptr<CGameMapLocation>> queue{current};
    while (!queue.empty()) {
        std::shared_ptr<CGameMapLocation> location = std::move(queue.front());
        queue.pop_front();
        // The flag is set when a location leaves the queue, not when it joins. If A leads to B and
        // C and both lead to D, D is queued twice; the second turn alters no flag, and the search
        // still ends because flagged locations are not queued again.
        location->m_Reachable = true;
        for (const auto& weak : location->GetAdjacency())
            if (std::shared_ptr<CGameMapLocation> next = weak.lock(); next && !next->m_Reachable)
                queue.push_back(std::move(next));
    }
    // Appearances are refreshed only after the search has finished, so none is drawn from a
    // half-built result. The neighbour lists are dropped because each run builds its own.
    for (const auto& location : m_locations) {
        location->RefreshAppearance();
        location->ClearAdjacency();
    }
}

void CGameMap::HandleLocationClick(const std::shared_ptr<CGameMapLocation>& location)
{
    if (!location)
        return;
    // Fires for every click on a location, ahead of the action type and even when the type matches
    // no case below.
    location->FireEvent("OnLocationClickedEx");
    switch (m_MapClickActionType) {
    case kClickRaisesClicked:
        location->FireEvent("OnLocationClicked");
        break;
    case kClickTravels:
        if (m_TravelMethod != kTravelNone)
            if (std::shared_ptr<CHierarchySwitcher> switcher = m_MainSwitcher.Lock()) {
                // The target has to be set before the switch, which goes to whatever target the
                // switcher holds.
                switcher->SetTarget(
                    CastByClassDescriptor<CHierarchyObject>(location->GetLocationReference()));
                switcher->SwitchToTarget();
            }
        break;
    case kClickAimsTravelButton:
        // This click only prepares the journey: the travel switcher gets its target and the button
        // appears, but nothing switches here. The button is shown even when no travel switcher
        // resolves.
        if (m_TravelMethod != kTravelNone) {
            if (std::shared_ptr<CHierarchySwitcher> switcher = m_TravelSwitcher.Lock())
                switcher->SetTarget(
                    CastByClassDescriptor<CHierarchyObject>(location->GetLocationReference()));
            if (std::shared_ptr<CWidget> button = m_TravelButton.Lock())
                button->SetVisible(true);
        }
        break;
    default:
        break;
    }
}

void CGameMap::EnableLocation(CGameMapLocation& location, bool enable, bool markVisited)
{
    if (enable)
        location.Reveal();
    else
        location.Conceal();
    // Independent of enable, so a location can be concealed and marked visited in one call.
    if (markVisited)
        location.MarkVisited();
}

void CGameMap::EnableElement(bool enable, const std::shared_ptr<CHierarchyObject>& target, bool markVisited)
{
    if (!target)
        return;
    if (auto connector = CastByClassDescriptor<CGameMapConnector>(target)) {
        // A connector needs both flags to show; with m_AutoShowConnections off it is hidden even
        // when enable is true. markVisited has no meaning for it.
        connector->SetVisible(enable && m_AutoShowConnections);
        return;
    }
    if (auto location = CastByClassDescriptor<CGameMapLocation>(target)) {
        EnableLocation(*location, enable, markVisited);
        return;
    }
    // Any other object stands for a group. Its locations are collected first and changed
    // afterwards, so revealing or concealing one can't disturb the walk. Connectors inside the
    // group are left as they are.
    std::vector<std::shared_ptr<CGameMapLocation>> locations;
    auto visit = [&locations](const HierarchyObjectPtr& object) {
        if (auto location = CastByClassDescriptor<CGameMapLocation>(object))
            locations.push_back(std::move(location));
    };
    VisitGameMapSubtree(target, visit);
    for (const auto& location : locations)
        EnableLocation(*location, enable, markVisited);
}

int CGameMap::CurrentDifficulty()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    // Without a manager or a selected profile the difficulty is 0.
    return profile ? profile->GetDifficulty() : 0;
}

bool CGameMap::AskActionAvailable(const std::shared_ptr<CHierarchy>& hierarchy)
{
    std::shared_ptr<IGameMapHintSearch> search = GetGameMapHintSearch();
    if (!search || !hierarchy)
        return false;
    // The search may come upon this map: it answers no hint while its own search runs.
    struct SOwnSearch {
        // A counter and not a flag, so nested searches each take back only their own step. The
        // destructor lowers it on every way out, after HasAvailableHint has returned.
        int& depth;
        explicit SOwnSearch(int& d) : depth(d) { ++depth; }
        ~SOwnSearch() { --depth; }
    } own(m_ownSearchDepth);
    return search->HasAvailableHint(hierarchy);
}

void CGameMap::RefreshActionAvailable()
{
    const std::vector<std::shared_ptr<CGameMapLocation>> locations = m_locations;
    // Asks every location, reachable or not, where RefreshMap asks only the reachable ones.
    for (const auto& location : locations)
        location->UpdateActionAvailable();
}

std::shared_ptr<CGameMapLocation> CGameMap::FindHintedLocation() const
{
    std::shared_ptr<CHierarchy> own = GetOwner();
    const std::shared_ptr<CGameMapLocation> current =
        const_cast<reference_ptr<CGameMapLocation>&>(m_LastVisited).Lock();
    for (const auto& location : m_locations) {
        if (!location->m_Visited || !location->IsActionAvailable() || location == current)
            continue;
        std::shared_ptr<CHierarchy> loaded = location->GetLoadedHierarchy();
        // Skips the location whose scene is the one this map belongs to. The test of loaded comes
        // first so that a scene not yet loaded does not equal a missing owner and drop out.
        if (loaded && loaded == own)
            continue;
        return location;
    }
    return nullptr;
}

bool CGameMap::HasHintTarget() const
{
    // While the counter is up, the map itself has started the search that is asking; answering
    // would let the map's hints feed on each other.
    if (!m_UseHints || m_ownSearchDepth > 0)
        return false;
    return FindHintedLocation() != nullptr;
}

void CGameMap::CollectHints(std::vector<std::shared_ptr<CHierarchyObject>>* targets)
{
    if (!m_UseHints)
        return;
    // For a hidden map the hint is the button that opens it. targets may be null, and then nothing
    // is reported.
    if (!m_shown) {
        if (targets)
            if (std::shared_ptr<CWidget> button = m_ShowMapButton.Lock())
                targets->push_back(button);
        return;
    }
    // A shown map adds no target: it answers through its event, and only when there is a location
    // to go to.
    if (FindHintedLocation())
        FireEvent("Map Hint Action");
}

void CGameMap::TravelToHintedLocation()
{
    if (!m_UseHints)
        return;
    // Travel takes two calls: the first only opens the map, and a later one, with the map shown,
    // goes to the location.
    if (!m_shown) {
        ShowMap(false);
        return;
    }
    if (!TravelsForHints())
        return;
    std::shared_ptr<CHierarchySwitcher> switcher = m_MainSwitcher.Lock();
    if (!switcher)
        return;
    if (std::shared_ptr<CGameMapLocation> location = FindHintedLocation()) {
        switcher->SetTarget(CastByClassDescriptor<CHierarchyObject>(location->GetLocationReference()));
        switcher->SwitchToTarget();
    }
}

bool CGameMap::TravelsForHints()
{
    // These are the two click types for which HandleLocationClick arranges travel itself. The main
    // switcher is required even for the travel button type, because TravelToHintedLocation
    // switches through it.
    return m_TravelMethod == kTravelKeepReached &&
           (m_MapClickActionType == kClickTravels || m_MapClickActionType == kClickAimsTravelButton) &&
           m_MainSwitcher.Lock();
}

TOVIK_IMPLEMENT_CLASS(CGameMap, 0)
{
    bind.Field("Action Available Texture", &CGameMap::m_ActionAvailableTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("You Are Here Texture", &CGameMap::m_YouAreHereTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Map Cursor Type", &CGameMap::m_MapCursorType).Flags(FIELD_EDITOR_40);
    bind.Field("Mouse Over Fade Time", &CGameMap::m_MouseOverFadeTime);
    bind.Field("Action Available Offset", &CGameMap::m_ActionAvailableOffset);
    bind.Field("You Are Here Offset", &CGameMap::m_YouAreHereOffset);
    bind.Field("Mouse Over End Scale", &CGameMap::m_MouseOverEndScale);
    bind.Field("Travel Button Reference", &CGameMap::m_TravelButton);
    bind.Field("Travel Switcher Reference", &CGameMap::m_TravelSwitcher);
    bind.Field("Main Switcher Reference", &CGameMap::m_MainSwitcher);
    bind.Field("Auto Show Connections", &CGameMap::m_AutoShowConnections);
    bind.Field("Hide On Enter", &CGameMap::m_HideOnEnter);
    bind.Field("Use Hints", &CGameMap::m_UseHints);
    bind.Field("Progress Controler", &CGameMap::m_ProgressControler);
    bind.Field("Progress target", &CGameMap::m_ProgressTarget);
    bind.Field("Show Map button", &CGameMap::m_ShowMapButton);
    bind.Field("Map Click Action Type", &CGameMap::m_MapClickActionType).Flags(FIELD_EDITOR_40);
    bind.Field("Travel Method", &CGameMap::m_TravelMethod).Flags(FIELD_EDITOR_40);
    // Binding the sizes lets them be stored with the map; Enter measures only those that arrive as
    // zero.
    bind.Field("Action Available Size", &CGameMap::m_ActionAvailableSize).Flags(FIELD_EDITOR_1);
    bind.Field("You Are Here Size", &CGameMap::m_YouAreHereSize).Flags(FIELD_EDITOR_1);
    bind.Field("Last Visited", &CGameMap::m_LastVisited).Flags(FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("RefreshMap", &CGameMap::RefreshMap));
    bind.Group("Events");
    // The slot names have to match the strings given to FireEvent in CollectHints, Update, ShowMap
    // and HideMap.
    bind.EventSlot("Map Hint Action").Values(&MakeActionClassList);
    bind.EventSlot("Show End Action").Values(&MakeActionClassList);
    bind.EventSlot("Hide End Action").Values(&MakeActionClassList);
}

// ---- CGameMapPointer -----------------------------------------------------------------------------------

CGameMapPointer::CGameMapPointer() = default;
CGameMapPointer::~CGameMapPointer() = default;

TOVIK_IMPLEMENT_CLASS(CGameMapPointer, 0)
{
    bind.Field("Game Map", &CGameMapPointer::m_GameMap);
}

std::shared_ptr<CGameMap> FindGameMap(const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (!hierarchy)
        return nullptr;
    std::shared_ptr<CGameMapPointer> pointer;
    std::shared_ptr<CGameMap> first;
    // The walk goes on after the first map because a pointer found later still takes precedence;
    // once a pointer is found the remaining visits do nothing.
    auto visit = [&](const HierarchyObjectPtr& object) {
        if (pointer)
            return;
        if (auto found = CastByClassDescriptor<CGameMapPointer>(object))
            pointer = std::move(found);
        else if (!first)
            first = CastByClassDescriptor<CGameMap>(object);
    };
    VisitGameMapSubtree(hierarchy->GetRoot(), visit);
    // A pointer decides even when its target does not resolve: the result is then null and not the
    // first map found.
    if (pointer)
        return pointer->m_GameMap.Lock();
    return first;
}

} // namespace Tovik
