// The reference template instances for the classes of this layer: CRttiClass and the hierarchy interface.
#include "reflection/reference_family.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CRttiClass);
TOVIK_REFERENCE_FAMILY(IHierarchyObject);
TOVIK_REFERENCE_VECTOR_FAMILY(CRttiClass);
TOVIK_REFERENCE_VECTOR_FAMILY(IHierarchyObject);

} // namespace Tovik
