// The reflection template instances of the mazes collection. The maze's references (to widgets and to
// particle effects) are the widgets' and the effects' own instances.
#include "reflection/reference_family.h"

namespace Tovik {
} // namespace Tovik
