// The game map: CGameMap keeps the locations and connectors of its subtree, the player's current location,
// which locations can be reached, shows and hides itself through a progress controller, turns clicks on
// locations into events or travel and answers the hint system; CGameMapPointer names the map another
// hierarchy uses, CGameMapPMWraper is the map's profile monitor, FindGameMap finds a hierarchy's map.
#pragma once

#include "profiles/profile_manager.h"
#include "project/project_game_map.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_observer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CGameMap;
class CGameMapConnector;
class CGameMapLocation;
class CHierarchy;
class CHierarchySwitcher;
class CProgressControler;

// What the map asks of the hint system: whether a hierarchy still holds a useful action. The hint system
// installs it when it exists; without one no location has an action available.
class IGameMapHintSearch {
public:
    virtual ~IGameMapHintSearch() = default;
    virtual bool HasAvailableHint(const std::shared_ptr<CHierarchy>& hierarchy) = 0;
};
// The hint system installs its available-hint search here (empty uninstalls it).
void SetGameMapHintSearch(std::shared_ptr<IGameMapHintSearch> search);
std::shared_ptr<IGameMapHintSearch> GetGameMapHintSearch();

// The map's profile monitor: after a profile's difficulty changed, the map refreshes its locations'
// action-available marks; every other notification does nothing.
class CGameMapPMWraper : public CProfileMonitorBase {
public:
    void SetMap(const std::shared_ptr<CGameMap>& map) { m_map = map; }
    std::shared_ptr<CGameMap> GetMap() const { return m_map.lock(); }
    void OnDifficultyChanged(const std::shared_ptr<IProfile>& profile, int difficulty) override;

private:
    std::weak_ptr<CGameMap> m_map;
};

class CGameMap : public CHierarchyObject, public IGlobalGestureListener, public IProjectGameMap {
    TOVIK_CLASS(CGameMap, CHierarchyObject)
public:
    // "Map Click Action Type".
    static constexpr int32_t kClickEventsOnly = 0;
    static constexpr int32_t kClickRaisesClicked = 1;
    static constexpr int32_t kClickTravels = 2;
    static constexpr int32_t kClickAimsTravelButton = 3;
    // "Travel Method".
    static constexpr int32_t kTravelNone = 0;
    static constexpr int32_t kTravelByConnectors = 1;
    static constexpr int32_t kTravelKeepReached = 2;
    // The difficulty at which no action-available icon shows.
    static constexpr int kNoActionIconDifficulty = 3;
    // The icon size taken in the editor when the texture is not found.
    static constexpr float kMissingIconSize = 20.0f;

    CGameMap();
    ~CGameMap() override;

    void Update(float dt) override;
    void Enter() override;
    void Leave() override;
    void DetachAll() override;
    void PostLoad() override;
    // A first touch anywhere reaches every location (a touch elsewhere closes a location's touch zoom).
    void OnGlobalGesture(SGestureEventRecord* record, const std::shared_ptr<CHierarchyObject>& touched,
                         const vec2& position) override;

    // Published "RefreshMap": opens the neighbours of the visited locations, recomputes reachability and
    // refreshes the action-available marks.
    void RefreshMap();
    void SetCurrentLocation(const std::shared_ptr<CGameMapLocation>& location);
    void UpdateReachability();
    void ShowMap(bool instant);
    void HideMap(bool instant) override;
    bool IsMapShown() const override { return m_shown; }
    bool IsShown() const { return m_shown; }
    // A click on a reachable, visited location: its events, then travel by "Map Click Action Type".
    void HandleLocationClick(const std::shared_ptr<CGameMapLocation>& location);
    // Reveals or conceals (and marks visited) a location, shows or hides a connector, or treats every
    // location of another object's subtree alike; nothing without a target.
    void EnableElement(bool enable, const std::shared_ptr<CHierarchyObject>& target, bool markVisited);

    // The hint system's questions. HasHintTarget: the map is worth a hint, shown or hidden, when a visited
    // location elsewhere has an action available (a map with nowhere to go is not opened for a hint, and
    // the marks of a hidden map are as its last refresh left them); always false while "Use Hints" is off
    // or while the map's own action-available search runs.
    bool HasHintTarget() const;
    // The hint search's pass over the map: while hidden the "Show Map button" is the target to point at;
    // while shown the first visited location elsewhere with an action raises "Map Hint Action".
    void CollectHints(std::vector<std::shared_ptr<CHierarchyObject>>* targets);
    // The hint's action: shows a hidden map; on a shown map that keeps reached locations and travels by
    // click, travels through the main switcher to the first visited location elsewhere with an action.
    void TravelToHintedLocation();
    // Whether the hint's action can take the player anywhere: the map keeps reached locations, travels by
    // click and has its main switcher.
    bool TravelsForHints();

    // Every location (connector) of the subtree, the object before its children, appended to list.
    void CollectLocations(std::vector<std::shared_ptr<CGameMapLocation>>& list);
    void CollectConnectors(std::vector<std::shared_ptr<CGameMapConnector>>& list);
    // The action-available update of every location.
    void RefreshActionAvailable();
    // Asks the hint search whether the hierarchy has a useful action, with the map's own hint answer off.
    bool AskActionAvailable(const std::shared_ptr<CHierarchy>& hierarchy);
    // The current profile's difficulty (0 without a profile).
    static int CurrentDifficulty();

    const std::vector<std::shared_ptr<CGameMapLocation>>& GetLocations() const { return m_locations; }
    const std::vector<std::shared_ptr<CGameMapConnector>>& GetConnectors() const { return m_connectors; }
    float GetShowProgress() const { return m_showProgress; }
    float GetShowRate() const { return m_showRate; }
    std::shared_ptr<CGameMapLocation> GetLastVisited();
    std::shared_ptr<CGameMapPMWraper> GetProfileMonitor() const { return m_monitor; }
    bool IsListeningForTouches() const { return m_listening; }

    std::string m_ActionAvailableTexture;
    std::string m_YouAreHereTexture;
    int32_t m_MapCursorType = 0;
    float m_MouseOverFadeTime = 1.0f;
    vec2 m_ActionAvailableOffset{0.0f, 0.0f};
    vec2 m_YouAreHereOffset{0.0f, 0.0f};
    vec2 m_MouseOverEndScale{1.2f, 1.2f};
    reference_ptr<CWidget> m_TravelButton;
    reference_ptr<CHierarchySwitcher> m_TravelSwitcher;
    reference_ptr<CHierarchySwitcher> m_MainSwitcher;
    bool m_AutoShowConnections = true;
    bool m_HideOnEnter = true;
    bool m_UseHints = true;
    reference_ptr<CProgressControler> m_ProgressControler;
    reference_ptr<CHierarchyObject> m_ProgressTarget;
    reference_ptr<CWidget> m_ShowMapButton;
    int32_t m_MapClickActionType = kClickEventsOnly;
    int32_t m_TravelMethod = kTravelByConnectors;
    vec2 m_ActionAvailableSize{0.0f, 0.0f};
    vec2 m_YouAreHereSize{0.0f, 0.0f};
    reference_ptr<CGameMapLocation> m_LastVisited;

private:
    bool InEditor() const;
    // Applies the progress through the controller when it resolves.
    void ApplyProgress(float progress);
    // The first visited location with an action available that is neither the current one nor the one
    // whose scene is the map's own hierarchy: the places a hint may lead to.
    std::shared_ptr<CGameMapLocation> FindHintedLocation() const;
    // Reveals, conceals and marks one location as EnableElement does.
    void EnableLocation(CGameMapLocation& location, bool enable, bool markVisited);

    float m_showProgress = 0.0f;
    float m_showRate = 0.0f;
    std::vector<std::shared_ptr<CGameMapLocation>> m_locations;
    std::vector<std::shared_ptr<CGameMapConnector>> m_connectors;
    bool m_shown = false;
    bool m_switchersStale = true;
    bool m_listening = false;
    // Above 0 while the map's own action-available search runs: the map answers no hint then.
    int m_ownSearchDepth = 0;
    std::shared_ptr<CGameMapPMWraper> m_monitor;
};

// Names the map another hierarchy (the HUD, for example) uses; no behaviour of its own.
class CGameMapPointer : public CHierarchyObject {
    TOVIK_CLASS(CGameMapPointer, CHierarchyObject)
public:
    CGameMapPointer();
    ~CGameMapPointer() override;

    reference_ptr<CGameMap> m_GameMap;
};

// The hierarchy's game map: what its first CGameMapPointer names (possibly none), else its first CGameMap;
// none when it holds neither.
std::shared_ptr<CGameMap> FindGameMap(const std::shared_ptr<CHierarchy>& hierarchy);

} // namespace Tovik
