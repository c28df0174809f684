// The reflection template instances of the tiles collection. The relief game holds no references; the
// collection's games that reference pieces and effects add their families here.
#include "reflection/reference_family.h"

namespace Tovik {
} // namespace Tovik
