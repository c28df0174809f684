// The reference template instances of the item hidden-object game: the references to its definitions,
// inventory and games.
#include "reflection/reference_family.h"

#include "game/items/item_ho.h"
#include "game/items/item_ho_game.h"
#include "game/items/item_ho_inventory.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CIHOSItemDef);
TOVIK_REFERENCE_FAMILY(CIHOSInventory);
TOVIK_REFERENCE_FAMILY(CIHOSInstance);

} // namespace Tovik
