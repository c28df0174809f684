// The rings boards of a map whose "Ring Angle Tolerance" no drag can reach: the ring held turns with the
// pointer's angle about its centre, and the pointer moves by whole pixels.
#pragma once

#include <string>

namespace Tovik {

class IXMLNode;

// Warns, for each CRingsMinigame of the map, when a one-pixel step of the pointer on the edge of its
// narrowest ring (half the ring's "Width" from its centre), the finest turn a drag along that ring gives
// it, turns it further than the width of the tolerance on both sides of its desired angle (twice "Ring
// Angle Tolerance", 10 when the map leaves it out): then no drag can leave that ring within the tolerance,
// and the board is solved only by its skip. A tolerance of no number is warned of as well. The rings are
// the minigame objects below the board's "Rings Parent" (else the board). Returns the number of warnings.
int WarnOfRingTolerancesNoDragReaches(const IXMLNode& document, const std::string& path);

} // namespace Tovik
