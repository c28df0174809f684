// The blocks a player lays out on a board by hand (the jigsaw's pieces, the shapes fit's blocks): spread
// along home strips at the start, a released block kept clear of closed areas and above the screen's
// bottom band, and the hold scenario played on the block in hand.
#pragma once

#include "core/math_types.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Tovik {

class CHierarchyObject;
class CScenario;
class CWidget;

// Where block index of count starts: the blocks spread evenly, in order, over the long sides of the home
// widgets laid end to end (a widget at least as wide as high along its top edge, else down its left edge),
// each side from the widget's local origin. The screen point of that local point, the widget's pivot added
// to it unless fromCorner; the fallback without a block or a home widget.
vec2 HomeStripPoint(size_t index, size_t count, const std::vector<std::shared_ptr<CWidget>>& homes,
                    bool fromCorner, const vec2& fallback = vec2{512.0f, 384.0f});

// The size of the screen the object's game plays on: its project's, else the configuration's default
// screen, else 1024 x 768.
vec2 MinigameScreenSize(const CHierarchyObject& object);

// Where a block taken up at pickUp and released at released (screen points) comes to rest. The release
// point is tried first, then points back along the drag towards pickUp, a twentieth of the drag each (21
// tries), each also shifted back by a fifth of the drag along y and then along x; the first point no
// closed area holds (edges included; empty entries hold none) is taken and kept on the screen, at most
// bottomBorder / 1024 of its height from the bottom. pickUp itself, as it is, when every try lies in an
// area.
vec2 ReleasePointClearOfAreas(const vec2& pickUp, const vec2& released,
                              const std::vector<std::shared_ptr<CWidget>>& closedAreas, const vec2& screen,
                              int bottomBorder);

// With start and a held block: every track of the scenario aims at the block and the scenario plays.
// Otherwise the scenario goes back to its start, with showStart puts its first values back on the block it
// played on, and stops. Nothing without a scenario.
void PlayHoldScenario(const std::shared_ptr<CScenario>& scenario,
                      const std::shared_ptr<CHierarchyObject>& held, bool start, bool showStart = false);

} // namespace Tovik
