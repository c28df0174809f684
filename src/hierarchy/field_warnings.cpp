// The warnings of a field's value, naming the map, the object and the field.
#include "hierarchy/field_warnings.h"

#include "core/string_utils.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "platform/log.h"

#include <cmath>

namespace Tovik {

// The other warnings here all end in this call, so the map and object prefix is built in one
// place.
void WarnOfMapObject(const CHierarchyObject& owner, const char* where, const std::string& said)
{
    // Holding the owner in a local keeps its name's characters alive until the log call is done;
    // an object without a map is logged with an empty map name.
    std::shared_ptr<CHierarchy> map = owner.GetOwner();
    TOVIK_LOG(&owner, LOG_WARNING, where, "map '%s', '%s': %s", map ? map->GetName().c_str() : "",
              owner.GetName().c_str(), said.c_str());
}

void WarnOfField(const CHierarchyObject& owner, const char* where, const char* field, const std::string& said)
{
    WarnOfMapObject(owner, where, StringPrintf("\"%s\" %s", field, said.c_str()));
}

int64_t KeepFieldWithin(const CHierarchyObject& owner, const char* where, const char* field, int64_t value,
                        int64_t low, int64_t high)
{
    // Both bounds belong to the range. With 0 .. 9, a 9 passes silently, while 12 is not below low
    // and so becomes 9.
    if (value >= low && value <= high)
        return value;
    const int64_t used = value < low ? low : high;
    WarnFieldOutOfBounds(owner, where, field, value, low, high, used);
    return used;
}

float KeepFieldFinite(const CHierarchyObject& owner, const char* where, const char* field, float value,
                      float used)
{
    // The replacement is returned unchecked, so the caller has to pass a finite one.
    if (std::isfinite(value))
        return value;
    WarnOfField(owner, where, field,
                StringPrintf("%g is no number; %g is used", double(value), double(used)));
    return used;
}

float KeepAnimationTime(const CHierarchyObject& owner, const char* where, const char* field, float value,
                        float classDefault)
{
    // The finite test is needed besides the comparison: negative infinity is below the limit and
    // would pass it. Exactly 60 is kept.
    if (std::isfinite(value) && value <= kLongestAnimationTime)
        return value;
    // 90 gives "90 s is longer than an animation may take (60 s)"; infinities and NaN take the
    // second wording.
    const std::string what = std::isfinite(value)
                                 ? StringPrintf("%g s is longer than an animation may take (%g s)",
                                                double(value), double(kLongestAnimationTime))
                                 : StringPrintf("%g is no number of seconds", double(value));
    WarnOfField(owner, where, field, StringPrintf("%s; %g s is used", what.c_str(), double(classDefault)));
    return classDefault;
}

void WarnFieldOutOfBounds(const CHierarchyObject& owner, const char* where, const char* field, int64_t value,
                          int64_t low, int64_t high, int64_t used)
{
    // Only the low bound is tested, so the value must already lie outside the range: one inside it
    // would be reported as above high. The casts match %lld whatever type int64_t is.
    WarnOfField(owner, where, field,
                StringPrintf("%lld is %s %lld; %lld is used", (long long)value,
                             value < low ? "below" : "above", (long long)(value < low ? low : high),
                             (long long)used));
}

// This only logs; the field keeps its value. The reason follows the quoted field name, so it
// should read on from there, without a final full stop.
void WarnStartsSolved(const CHierarchyObject& owner, const char* where, const char* field,
                      const std::string& why)
{
    WarnOfField(owner, where, field, why + "; the game starts solved");
}

void WarnTakesNoMove(const CHierarchyObject& owner, const char* where, const char* field,
                     const std::string& why)
{
    WarnOfField(owner, where, field, why + "; the board takes no move");
}

} // namespace Tovik
