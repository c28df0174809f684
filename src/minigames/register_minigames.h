// The minigames folder's registration.
#pragma once

namespace Tovik {

// Registers the framework and every collection of minigames.
void RegisterMinigamesClasses();

} // namespace Tovik
