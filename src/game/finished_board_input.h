// IFinishedBoardInput: the refusal of input of a finished board, which the minigame base and the
// hidden-object minigame base share. Once a game is finished (and it takes no input then), a hit on anything
// under it, whatever its class (a piece, a plain panel or button wired to the game, an item placed in it),
// lands on nothing, so a click, a drag or a hover after the finish changes no state of the board and plays
// no sound; only the way back of its map (IsWayBack) keeps its input there. Never in the editor's map.
#pragma once

#include <memory>

namespace Tovik {

class CHierarchyObject;
using HierarchyObjectPtr = std::shared_ptr<CHierarchyObject>;

class IFinishedBoardInput {
public:
    // Whether the pieces of the board still take the player's input once the game is finished; a finished
    // game takes none unless a game answers true.
    virtual bool TakesInputWhenFinished() const { return false; }
    // Whether the game, finished, now refuses the player's input: its hit test asks this, and so does every
    // way a press reaches the game past the hit test (a panel or button whose click the map wires to one of
    // the game's functions, an object under the game that counts presses of its own).
    bool RefusesInputAsFinished() const;
    // The same question asked for an object under a game: whether the nearest game above it refuses input.
    static bool IsUnderGameRefusingInput(const CHierarchyObject& object);
    // The object is a way back of a map: a back switcher, or a switcher or button with the "Nav Back"
    // cursor.
    static bool IsWayBack(const HierarchyObjectPtr& object);

protected:
    ~IFinishedBoardInput() = default;
    // The game's object (the hierarchy object the board is) and whether the game is finished.
    virtual const CHierarchyObject& FinishedBoardObject() const = 0;
    virtual bool IsBoardFinished() const = 0;
    // What the game's hit test answers for the hit its base class found: nothing, with found left set (the
    // press lands on the finished board and goes no further), while the game refuses input, unless the hit
    // is a way back or the test is forced.
    HierarchyObjectPtr FilterHitWhenFinished(HierarchyObjectPtr hit, bool force, bool found) const;
};

} // namespace Tovik
