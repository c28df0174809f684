// The reflection template instances of the rotating collection: references to the lock buttons, the
// labyrinth's path points and handles, the linked toggle buttons and the rotating parts.
#include "reflection/reference_family.h"

#include "minigames/rotating/gears_labyrinth_minigame.h"
#include "minigames/rotating/rotate_two_parts_minigame.h"
#include "minigames/rotating/rotating_fields_minigame.h"
#include "minigames/rotating/toggle_linked_buttons_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CLockButton);
TOVIK_REFERENCE_FAMILY(CGLPathpoint);
TOVIK_REFERENCE_VECTOR_FAMILY(CGLPathpoint);
TOVIK_REFERENCE_FAMILY(CGearsLabyrinthHandle);
TOVIK_REFERENCE_FAMILY(CLinkedToggleButton);
TOVIK_REFERENCE_VECTOR_FAMILY(CLinkedToggleButton);
TOVIK_REFERENCE_FAMILY(CRotatingPart);
TOVIK_REFERENCE_VECTOR_FAMILY(CRotatingPart);

} // namespace Tovik
