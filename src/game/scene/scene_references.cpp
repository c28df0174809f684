// The reference template instances for the scene classes that fields of this and other rooms point at.
#include "reflection/reference_family.h"

#include "game/scene/active_element.h"
#include "game/scene/location.h"
#include "game/scene/logic_object.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CActiveElement);
TOVIK_REFERENCE_FAMILY(CGameObject);
TOVIK_REFERENCE_FAMILY(CLocation);

} // namespace Tovik
