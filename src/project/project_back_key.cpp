// The record of the back key's steps that the game folders answer.
#include "project/project_back_key.h"

namespace Tovik {

SProjectBackKeyServices& GetProjectBackKeyServices()
{
    static SProjectBackKeyServices services;
    return services;
}

void ListWaitingBackKeyServices(std::vector<std::string>& names)
{
    TOVIK_LIST_WAITING_HOOKS(TOVIK_BACK_KEY_HOOKS, GetProjectBackKeyServices(), names);
}

} // namespace Tovik
