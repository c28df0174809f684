// The reflection template instances of the beams collection: references to its pieces (the gears among
// them) and the starfish's notifiers.
#include "reflection/reference_family.h"

#include "minigames/beams/beams_minigame.h"
#include "minigames/beams/gears2_minigame.h"
#include "minigames/beams/gears3_minigame.h"
#include "minigames/beams/gears_minigame.h"
#include "minigames/beams/invitation_minigame.h"
#include "minigames/beams/lantern_minigame.h"
#include "minigames/beams/starfish_minigame.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CBeamsMGBeam);
TOVIK_REFERENCE_FAMILY(CBeamsMGElement);
TOVIK_REFERENCE_FAMILY(CBeamsMGBoundingBox);
TOVIK_REFERENCE_FAMILY(CGear);
TOVIK_REFERENCE_FAMILY(CGear2Pin);
TOVIK_REFERENCE_FAMILY(CGear2Object);
TOVIK_REFERENCE_VECTOR_FAMILY(CGear2Object);
TOVIK_REFERENCE_FAMILY(CGears3Pin);
TOVIK_REFERENCE_FAMILY(CGears3Object);
TOVIK_REFERENCE_VECTOR_FAMILY(CGears3Object);
TOVIK_REFERENCE_FAMILY(CInvitationPin);
TOVIK_REFERENCE_FAMILY(CLanternPart);
TOVIK_REFERENCE_FAMILY(CStarfishObject);
TOVIK_REFERENCE_FAMILY(CStarfishNotifier);

} // namespace Tovik
