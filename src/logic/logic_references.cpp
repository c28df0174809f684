// The reference template instances for the classes that the fields of actions and conditions point at,
// in one place so that each is instantiated once.
#include "reflection/reference_family.h"

#include "hierarchy/hierarchy_object_2d.h"
#include "logic/actions/custom_actions.h"
#include "logic/actions/cutscene_actions.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/wide_scene_2d.h"
#include "widgets/check_box.h"
#include "widgets/panel.h"
#include "widgets/radio_group.h"
#include "widgets/slider.h"
#include "widgets/toggle_button.h"
#include "widgets/widget.h"

namespace Tovik {

TOVIK_REFERENCE_VECTOR_FAMILY(CWidget);
TOVIK_REFERENCE_FAMILY(CHierarchySwitcher);
TOVIK_REFERENCE_FAMILY(CPanel);
TOVIK_REFERENCE_FAMILY(CCustomAction);
TOVIK_REFERENCE_FAMILY(CWideScene2D);
TOVIK_REFERENCE_FAMILY(CRadioGroup);
TOVIK_REFERENCE_FAMILY(CToggleButton);
TOVIK_REFERENCE_FAMILY(CCheckbox);
TOVIK_REFERENCE_FAMILY(CSlider);
TOVIK_REFERENCE_VECTOR_FAMILY(CHierarchyObject2D);

} // namespace Tovik
