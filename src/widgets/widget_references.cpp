// The reference template instances for the classes the widgets' fields point at, in one place so that each
// is instantiated once.
#include "reflection/reference_family.h"

#include "hierarchy/hierarchy_object_2d.h"
#include "widgets/drag_widget.h"
#include "widgets/scroll_bar.h"
#include "widgets/slider.h"
#include "widgets/widget.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CHierarchyObject);
TOVIK_REFERENCE_FAMILY(CHierarchyObject2D);
TOVIK_REFERENCE_FAMILY(CWidget);
TOVIK_REFERENCE_FAMILY(CScrollBar);
TOVIK_REFERENCE_FAMILY(CSliderElement);
TOVIK_REFERENCE_FAMILY(CDragWidget);

} // namespace Tovik
