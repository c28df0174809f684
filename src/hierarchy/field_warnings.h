// The warnings of a value a map or a save gave an object's field: each names the map, the object and the
// field, in one wording for every game and scene that checks its fields (where: the class's method), and the
// checks of a count, a float and an animation's time that give them.
#pragma once

#include <cstdint>
#include <string>

namespace Tovik {

class CHierarchyObject;

// A warning of an object of a map: "map 'M', 'Object': " and what is said of it.
void WarnOfMapObject(const CHierarchyObject& owner, const char* where, const std::string& said);
// A warning of a field of a map's object: "map 'M', 'Object': "Field" " and what is said of its value.
void WarnOfField(const CHierarchyObject& owner, const char* where, const char* field,
                 const std::string& said);
// A number a map or a save gave a field (a count, a step number, a state), kept within low .. high: outside
// it the nearer bound is used, with a warning that names the map, the object and the field.
int64_t KeepFieldWithin(const CHierarchyObject& owner, const char* where, const char* field, int64_t value,
                        int64_t low, int64_t high);
// A number a map or a save gave a float field (a speed, an angle), kept finite: infinity or not-a-number is
// replaced by used, with a warning that names the map, the object and the field (where: the class's method).
float KeepFieldFinite(const CHierarchyObject& owner, const char* where, const char* field, float value,
                      float used);
// The longest time (seconds) a map may give an animation of a board: one longer is taken as a slip.
constexpr float kLongestAnimationTime = 60.0f;
// An animation's time (a turn, a glide, a fade) a map or a save gave a field, kept a number no longer than
// kLongestAnimationTime: not a number, infinite or longer, the class's default is used, with a warning that
// names the map, the object and the field (where: the class's method). Times of 0 or less are kept (they
// mean at once).
float KeepAnimationTime(const CHierarchyObject& owner, const char* where, const char* field, float value,
                        float classDefault);
// The warning KeepFieldWithin gives, for an object that brings the value into low .. high its own way
// (used: the value it takes instead).
void WarnFieldOutOfBounds(const CHierarchyObject& owner, const char* where, const char* field, int64_t value,
                          int64_t low, int64_t high, int64_t used);
// The warning of a game that starts solved, so that it finishes before any move, because of a field: names
// the map, the object that holds the field and the field, and what its value does (why: "0 builds no
// piece").
void WarnStartsSolved(const CHierarchyObject& owner, const char* where, const char* field,
                      const std::string& why);
// The warning of a game that takes no move, so that only its skip can finish it, because of a field: names
// the map, the object that holds the field and the field, and what its value does (why: "0 places no gem").
void WarnTakesNoMove(const CHierarchyObject& owner, const char* where, const char* field,
                     const std::string& why);

} // namespace Tovik
