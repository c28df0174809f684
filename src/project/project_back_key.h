// The back key's steps that belong to the game folders above the project: after the game map and the
// diary, the project asks the hidden-object scenes, then the new-item window, then (inside a content part)
// the open zoom. Each step answers true when it took the key, which ends the handling.
#pragma once

#include "core/service_hooks.h"

#include <string>
#include <vector>

namespace Tovik {

// The slots, each once: X(name, signature, the folder or subsystem that answers it); an empty slot takes no
// key.
#define TOVIK_BACK_KEY_HOOKS(X)                                                                              \
    /* The running instance of the active hidden-object inventory closes its open view or is left. */        \
    X(hiddenObjectBack, bool(), "hidden_objects")                                                            \
    /* A shown new-item window sends its items into the inventory. */                                        \
    X(newItemWindowBack, bool(), "items")                                                                    \
    /* An open zoom gives back the item in hand and closes. */                                               \
    X(zoomBack, bool(), "hud")

struct SProjectBackKeyServices {
    TOVIK_BACK_KEY_HOOKS(TOVIK_DECLARE_HOOK)
};

SProjectBackKeyServices& GetProjectBackKeyServices();
// Appends the back-key steps that nothing has installed, each with the folder that answers it.
void ListWaitingBackKeyServices(std::vector<std::string>& names);

} // namespace Tovik
