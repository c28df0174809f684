// The explicit list of reflected classes the engine registers. Static libraries drop object files that
// nothing references, so classes are never registered by static initialisers: each family of classes has a
// function that touches every class of the family, and RegisterEngineClasses calls them all.
#pragma once

namespace Tovik {

// Makes the descriptor of every engine class (bases are made on the way). Touches no manager; call it
// before InitializeReflection.
void RegisterEngineClasses();

// The classes of the reflection layer itself.
void RegisterReflectionClasses();

} // namespace Tovik
