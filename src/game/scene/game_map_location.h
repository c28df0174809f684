// The pictures and lines of the game map: CGameMapLocation stands for one project location (its state
// textures, you-are-here and action-available icons, the hover over-image, the travel click, the switchers
// of its scene that open the ways to other locations); CGameMapConnector joins two locations.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CGameMap;
class CGameMapConnector;
class CHierarchy;
class CHierarchyRoot;
class CHierarchySwitcher;
class CProject_Location;
class IGfxImage2D;

class CGameMapLocation : public CPanel {
    TOVIK_CLASS(CGameMapLocation, CPanel)
public:
    // The rate of the over-image fade when the map's fade time is 0.
    static constexpr float kInstantFadeRate = 100000.0f;
    // The cursor priority of the map's hover cursor.
    static constexpr int32_t kMapCursorLayer = 6;

    CGameMapLocation();
    ~CGameMapLocation() override;

    // The location's own operations, in slot order.
    // Published "OnEnterLocation": visited, reachable and revealed, the linked widgets shown, and the map's
    // current location.
    virtual void OnEnterLocation();
    // Published "OnLeaveLocation": the you-are-here icon's visibility.
    virtual void OnLeaveLocation();
    virtual std::shared_ptr<CHierarchyRoot> GetLocationRoot();
    virtual std::shared_ptr<CProject_Location> GetLocationReference();
    // Hover (or the first touch): the over-image fades in, the map cursor and the context text show.
    virtual void Zoom();
    virtual void Unzoom();

    void Update(float dt) override;
    void Enter() override;
    void DetachAll() override;
    void PostLoad() override;
    void UpdateGfxVisibility() override;
    void ApplyColorToGfx() override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    // A first touch that reached the map: a touch on another object closes this location's touch zoom.
    void OnMapTouch(const std::shared_ptr<CHierarchyObject>& touched);

    // Revealed and not locked.
    bool IsOpen() const { return m_Revealed && !m_locked; }
    // Visible exactly when Revealed; the texture by state: "Locked Texture" when unreachable or locked,
    // else "Normal Texture" when visited and "Grey Texture" when not.
    void RefreshAppearance();
    void Reveal();
    void Conceal();
    void MarkVisited();
    // The switchers of the location root's subtree, in hierarchy order.
    void CollectSwitchers();
    // The first interactive switcher of this location's scene aimed at the other location's project node.
    std::shared_ptr<CHierarchySwitcher> FindSwitcherTo(const std::shared_ptr<CGameMapLocation>& other);
    // Reveals (and makes reachable) the neighbours this location opens along the connectors.
    void OpenNeighbours(const std::vector<std::shared_ptr<CGameMapConnector>>& connectors);
    // Appends other when this location's scene holds a switcher to it.
    void AddAdjacent(const std::shared_ptr<CGameMapLocation>& other);
    // The hierarchy loaded for the location's scene (the root's), none before it was entered.
    std::shared_ptr<CHierarchy> GetLoadedHierarchy();
    // The action-available mark: asked of the hint search for a reachable location whose root resolves.
    void UpdateActionAvailable();
    // The you-are-here and action-available icons visible as the location's state says.
    void RefreshIconVisibility();
    // Places the you-are-here and action-available icons by the map's offsets, textures and sizes.
    void PlaceIcons();

    std::shared_ptr<CGameMap> GetOwnerMap() const { return m_ownerMap.lock(); }
    bool IsLocked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }
    bool IsCurrent() const { return m_current; }
    void SetCurrent(bool current) { m_current = current; }
    bool IsActionAvailable() const { return m_actionAvailable; }
    bool IsActionIconShown() const { return m_actionIconShown; }
    void SetActionAvailable(bool available) { m_actionAvailable = available; }
    bool IsNotZoomed() const { return m_notZoomed; }
    float GetOverLevel() const { return m_overLevel; }
    float GetOverFadeRate() const { return m_overFadeRate; }
    const std::vector<std::weak_ptr<CGameMapLocation>>& GetAdjacency() const { return m_adjacency; }
    void ClearAdjacency() { m_adjacency.clear(); }
    const std::vector<std::shared_ptr<CHierarchySwitcher>>& GetSwitchers() const { return m_switchers; }
    const std::shared_ptr<IGfxImage2D>& GetOverImage() const { return m_overImage; }
    const std::shared_ptr<IGfxImage2D>& GetYouAreHereIcon() const { return m_youAreHereIcon; }
    const std::shared_ptr<IGfxImage2D>& GetActionIcon() const { return m_actionIcon; }

    std::string m_NormalTexture;
    std::string m_OverTexture;
    std::string m_GreyTexture;
    std::string m_LockedTexture;
    std::string m_ContextString;
    vec2 m_ActionAvailableOffset{0.0f, 0.0f};
    vec2 m_YouAreHereOffset{0.0f, 0.0f};
    reference_ptr<CProject_Location> m_LocationReference;
    bool m_AdditiveOver = false;
    bool m_HasBackground = false;
    std::vector<reference_ptr<CWidget>> m_LinkedWidgets;
    vec2 m_SavedScale{0.0f, 0.0f};
    reference_ptr<CHierarchyRoot> m_LocationRoot;
    bool m_Reachable = false;
    bool m_Visited = false;
    bool m_Revealed = false;
    bool m_FirstLoad = true;

private:
    bool InEditor() const;
    // Creates the three drawables when the location has a scene to draw in.
    void MakeDrawables();
    // The panel image and over-image scaled about the centre by the hover level; the over-image's alpha.
    void ApplyHover();
    void SetMapCursor(bool on);

    bool m_current = false;
    bool m_actionAvailable = false;
    bool m_actionIconShown = false;
    bool m_notZoomed = true;
    bool m_locked = false;
    bool m_rootConnected = false;
    float m_overLevel = 0.0f;
    float m_overFadeRate = 0.0f;
    vec2 m_youAreHerePosition{0.0f, 0.0f};
    vec2 m_actionIconPosition{0.0f, 0.0f};
    std::weak_ptr<CGameMap> m_ownerMap;
    std::vector<std::weak_ptr<CGameMapLocation>> m_adjacency;
    std::vector<std::shared_ptr<CHierarchySwitcher>> m_switchers;
    std::shared_ptr<IGfxImage2D> m_overImage;
    std::shared_ptr<IGfxImage2D> m_youAreHereIcon;
    std::shared_ptr<IGfxImage2D> m_actionIcon;
};

class CGameMapConnector : public CPanel {
    TOVIK_CLASS(CGameMapConnector, CPanel)
public:
    CGameMapConnector();
    ~CGameMapConnector() override;

    void PostLoad() override;

    std::shared_ptr<CGameMapLocation> GetStartLocation();
    std::shared_ptr<CGameMapLocation> GetEndLocation();
    // Not locked, and both ends resolve and are open; backward also needs a two-way connector.
    bool IsPassableForward();
    bool IsPassableBackward();
    bool IsLocked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }

    reference_ptr<CGameMapLocation> m_StartLocation;
    reference_ptr<CGameMapLocation> m_EndLocation;
    bool m_OneWayConnection = false;
    bool m_FirstLoad = true;

private:
    bool m_locked = false;
};

} // namespace Tovik
