// What the game says, in play, of a reference that finds nothing when the object holding it uses it: once a
// run for each object and field, naming the map in play, the object, its class and the field.
#pragma once

#include "core/mistake_text.h"

#include <string>

namespace Tovik {

class CHierarchyObject;

// Where a mistake of the object's field lies, for FormatMistake: the map in play that holds the object (empty
// for an object of no map), its name, its class and the field.
SMistakePlace MistakePlaceInPlay(const CHierarchyObject& object, const std::string& field);

// Says once a run for the object's field: "<the map in play>: object 'N' (C), field "F": <what>; see
// docs/making-a-game.md, '<section>'". False when it was said before.
bool WarnOfUnresolvedReference(const CHierarchyObject& object, const std::string& field,
                               const std::string& what, const char* guideSection, const char* function);

// Each reference field of the object whose key names no object of a loaded map is told of once, by
// WarnOfUnresolvedReference (an unset field names nothing and is left to the object).
void WarnOfReferencesToNoObject(CHierarchyObject& object, const char* function);

} // namespace Tovik
