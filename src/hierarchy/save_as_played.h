// The binary form of a map as it is being played, for a save slot.
#pragma once

#include <memory>

namespace Tovik {

class CHierarchy;
class CHierarchyObject;
class CHierarchyRoot;
class IStreamWriter;

// Writes the map in its binary form (the answer is SaveBinary's) leaving every object in place: tracks keep
// their key objects instead of packing them into a key store, so the game plays on with the same objects and
// the saved copy loads back with them.
bool SaveBinaryAsPlayed(CHierarchy& map, const std::shared_ptr<IStreamWriter>& stream);

// True while this thread writes the map through SaveBinaryAsPlayed: its objects then write themselves
// without changing.
bool IsSavingAsPlayed(const CHierarchy* map);

// True while the object's map is not being played and its root is marked entered ("FirstEnterPassed"): the
// map was written while it was being played, as a save where the player stands writes it, and is being read
// back. What it shows under way (a presentation, a first visit's lines) the player has already been shown.
bool IsReadBackFromPlay(const CHierarchyObject& object);

// For its lifetime, marks the map's root entered ("FirstEnterPassed") when it was not, and takes the mark
// back at its end. A save taken as a switch arrives in the map, in the frame the map is entered and just
// before its enter runs, holds the map as entered: read back, its first visit has begun (its first lines
// and what else its enter starts are not shown again), also when no later save comes before a kill, as in
// a round under way, which is saved only by its win or by the way out of it.
class CMarkedEnteredForSave {
public:
    explicit CMarkedEnteredForSave(const std::shared_ptr<CHierarchy>& map);
    ~CMarkedEnteredForSave();
    CMarkedEnteredForSave(const CMarkedEnteredForSave&) = delete;
    CMarkedEnteredForSave& operator=(const CMarkedEnteredForSave&) = delete;

private:
    // The root this marked, empty when it was marked already.
    std::shared_ptr<CHierarchyRoot> m_marked;
};

} // namespace Tovik
