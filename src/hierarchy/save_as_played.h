// The binary form of a map as it is being played, for a save slot.
#pragma once

#include <memory>
#include <vector>

namespace Tovik {

class CHierarchy;
class CHierarchyObject;
class IStreamWriter;

// Writes the map in its binary form (the answer is SaveBinary's) leaving every object in place: tracks keep
// their key objects instead of packing them into a key store, so the game plays on with the same objects and
// the saved copy loads back with them.
bool SaveBinaryAsPlayed(CHierarchy& map, const std::shared_ptr<IStreamWriter>& stream);

// The object's own part of that form (its head and fields, its children aside unless withSubtree), as a
// save of its map writes it: equal before and after a call when the call changed nothing the save keeps of
// the object (and of the objects below it).
std::vector<unsigned char> SaveObjectFieldsAsPlayed(CHierarchyObject& object, bool withSubtree = false);

// True while this thread writes the map through SaveBinaryAsPlayed: its objects then write themselves
// without changing.
bool IsSavingAsPlayed(const CHierarchy* map);

// True while the object's map is not being played and its root is marked entered ("FirstEnterPassed"): the
// map was written while it was being played, as a save where the player stands writes it, and is being read
// back. What it shows under way (a presentation, a first visit's lines) the player has already been shown.
bool IsReadBackFromPlay(const CHierarchyObject& object);

} // namespace Tovik
