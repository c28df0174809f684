// The items a use or a condition waits for that nothing of the game ever gives, told from the XML files of a
// whole game folder: an item reaches the bar, the hand or a place only through an object of some file (an
// action that gives it, a place's picture of it, a box or a slot that holds it), and the use that waits for
// it may lie in another file than the item itself.
#pragma once

#include "editor/map_ways.h"

#include <vector>

namespace Tovik {

// Warns, for each use (a CUseItemAction's "Target") and each condition that asks for an item in the hand,
// the bar or a box, whole or used up (not reversed), when no object of the files gives that item: no
// CAddItemAction and no CInsertItemToBox names it, no CItemObject shows it in a place, no item box or slot
// of the bar holds it, and its map does not put it into the bar. The warning names the file, the object
// that waits, the element it belongs to and the item. Items that no file holds are left to the reference
// checks. Returns the number of warnings.
int WarnOfItemsNothingGives(const std::vector<SGameFileDocument>& files);

} // namespace Tovik
