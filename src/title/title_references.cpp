// The reflection template instances of the title: the panel lists the cake pieces name their neighbours in.
#include "reflection/reference_family.h"

#include "widgets/panel.h"

namespace Tovik {

TOVIK_REFERENCE_VECTOR_FAMILY(CPanel);

} // namespace Tovik
