// The registration of the placed switchers and the small scene widgets beside them.
#pragma once

namespace Tovik {

// Registers the location, back, full-screen zoom, minigame, exit and new-game switchers, the eye, the
// hierarchy pointer, the group-resolved indicator, the sudden zoom and its two actions.
void RegisterSwitcherClasses();

} // namespace Tovik
