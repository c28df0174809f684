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
    TOVIK_LIST_WAITING_HOOKS(TOVIK_SCENE_QUERY_HOOKS, GetSceneQueryServices(), names);
}

} // namespace Tovik
