// The registration of the navigation graph's family: the graph, its nodes and connections, the walking
// character, and the graph actions and condition.
#pragma once

namespace Tovik {

// Touches every class of the family in registration order; the game folder's registration calls it.
void RegisterSceneGraphClasses();

} // namespace Tovik
