// The story's actions on the game map: refresh it, lock or unlock its elements, mark locations visited,
// show, hide or toggle it, and force the current location. Each reports success.
#pragma once

#include "logic/actions/action_logic.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CGameMap;
class CGameMapLocation;

class CRefreshMapAction : public CActionLogic {
    TOVIK_CLASS(CRefreshMapAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CGameMap> m_Map;
};

// Sets "Locked" of every target that is a location or a connector; refreshes nothing.
class CLockMapElementsAction : public CActionLogic {
    TOVIK_CLASS(CLockMapElementsAction, CActionLogic)
public:
    bool Execute() override;

    std::vector<reference_ptr<CHierarchyObject>> m_Targets;
    bool m_Lock = true;
    // Stored with the action; the targets alone say what changes.
    reference_ptr<CGameMap> m_GameMap;
};

// Every target location becomes visited, reachable and revealed; the map is not refreshed.
class CMarkAsVisitedAction : public CActionLogic {
    TOVIK_CLASS(CMarkAsVisitedAction, CActionLogic)
public:
    bool Execute() override;

    std::vector<reference_ptr<CHierarchyObject>> m_Targets;
};

class CControlMapAction : public CActionLogic {
    TOVIK_CLASS(CControlMapAction, CActionLogic)
public:
    static constexpr int32_t kShow = 0;
    static constexpr int32_t kHide = 1;
    static constexpr int32_t kToggle = 2;

    // The map is the one FindGameMap gives for the action's hierarchy, looked up again only when the one
    // found before is gone.
    bool Execute() override;

    int32_t m_ControlType = kToggle;
    bool m_Instant = false;

private:
    std::weak_ptr<CGameMap> m_map;
};

class CForceCurrentMapLocationAction : public CActionLogic {
    TOVIK_CLASS(CForceCurrentMapLocationAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CGameMapLocation> m_Location;
};

} // namespace Tovik
