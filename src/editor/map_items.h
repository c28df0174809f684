// The items a use or a condition waits for that nothing of the game ever gives, told from the XML files of a
// whole game folder: an item reaches the bar, the hand or a place only through an object of some file (an
// action that gives it, a place's picture of it, a box or a slot that holds it), and the use that waits for
// it may lie in another file than the item itself; and the stand-ins that the box which gives them takes
// back as its good item.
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

// Warns, for each item box whose "Item Removed" or "Good Item Removed" list gives an item into the bar (a
// stand-in of the item taken out, by a CAddItemAction), when the box's "Good Item Pattern Name" fits that
// item's name as the box matches names: the box then takes the stand-in back as its good item, and the next
// emptying gives no stand-in. The warning names the file, the box, its pattern, the list and the item.
// Returns the number of warnings.
int WarnOfStandInsTheBoxTakesBack(const std::vector<SGameFileDocument>& files);

} // namespace Tovik
