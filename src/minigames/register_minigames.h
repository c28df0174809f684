// The minigames folder's registration: one line a collection, each collection one list of its classes.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

// The framework, then every collection, in registration order.
std::span<const SMinigameCollection> MinigameCollections();

// Registers the framework's and every collection's classes and installs the framework's services.
void RegisterMinigamesClasses();

} // namespace Tovik
