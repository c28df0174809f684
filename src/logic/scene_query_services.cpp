// The scene-query service slots and the list of those still waiting.
#include "logic/scene_query_services.h"

namespace Tovik {

SSceneQueryServices& GetSceneQueryServices()
{
    static SSceneQueryServices services;
    return services;
}

void ListWaitingSceneQueryServices(std::vector<std::string>& names)
{
    const SSceneQueryServices& s = GetSceneQueryServices();
    if (!s.elementState || !s.setElementCursorType)
        names.push_back("active elements (state conditions, cursor-type action)");
    if (!s.logicObjectActive || !s.enableGlimmering)
        names.push_back("game objects (active condition, glimmer action)");
    if (!s.zoomContentVisible || !s.zoomShownOverride || !s.setZoomShownOverride)
        names.push_back("zooms (zoom conditions)");
    if (!s.minigameFinished)
        names.push_back("minigames (minigame-passed condition)");
    if (!s.runningHOInstance || !s.hoInstancePassed)
        names.push_back("hidden-object scenes (hidden-object-passed condition)");
    if (!s.mapVisited)
        names.push_back("locations (location-visited condition)");
    if (!s.swapStaticItem)
        names.push_back("items (swap-static action)");
    if (!s.handAllowsFollower || !s.setRightClickDrop)
        names.push_back("inventory (cursor animation action)");
}

} // namespace Tovik
