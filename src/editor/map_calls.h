// The calls by name that call nothing, told from the XML files of a whole game folder: a
// CCallFunctionAction names its object by GUID (which may lie in another file) and the function by its name,
// and a name the object's class does not publish makes the call do nothing, silently at run time but for
// one log line.
#pragma once

#include "editor/map_ways.h"

#include <vector>

namespace Tovik {

// Warns, for each CCallFunctionAction whose "Object" is an object of the files, when that object's class
// publishes no function of its "Function" without arguments: the file, the action, its field, the object
// with its class, and the nearest name the class publishes. An object no file holds is left to the
// reference checks. Returns the number of warnings.
int WarnOfCallsToNoFunction(const std::vector<SGameFileDocument>& files);

} // namespace Tovik
