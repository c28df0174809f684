// The game folder's registration.
#pragma once

namespace Tovik {

// Touches every class of the game folder.
void RegisterGameClasses();

} // namespace Tovik
