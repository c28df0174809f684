// The 24 cursor type names and their look-ups.
#include "input/cursor_types.h"

namespace Tovik {

namespace {

// Maps cursor types to names and back through one table, where an entry's position is its type
// index. Other code relies on that order: CCursorPreset indexes its records by it, and
// CCursorObject takes entry 0 as the default type. The strings are built during static
// initialisation, so static initialisers in other source files must not call the look-ups.
const std::string kTypeNames[kCursorTypeCount] = {"Default",
                                                  "Pointer",
                                                  "Hand",
                                                  "Dragging",
                                                  "Text",
                                                  "Wait",
                                                  "Help",
                                                  "Close Up",
                                                  "Pick Up",
                                                  "Use",
                                                  "Question Mark",
                                                  "Nav Back",
                                                  "Nav Forward",
                                                  "Nav Forward Left",
                                                  "Nav Forward Right",
                                                  "Nav Up",
                                                  "Nav Down",
                                                  "Nav Left",
                                                  "Nav Right",
                                                  "Speech",
                                                  "Nav Down Left",
                                                  "Nav Down Right",
                                                  "HO Punish",
                                                  "Gears"};

// Kept as a static object because GetCursorTypeName returns a reference.
const std::string kUnknown = "Unknown";

} // namespace

const std::string& GetCursorTypeName(uint32_t type)
{
    // The unsigned comparison also catches a negative index converted by the caller, since -1
    // becomes 4294967295.
    return type < uint32_t(kCursorTypeCount) ? kTypeNames[type] : kUnknown;
}

int GetCursorTypeIndex(const std::string& name)
{
    // "Nav Up" gives 15, while "Unknown" is not in the table and gives 25.
    for (int i = 0; i < kCursorTypeCount; ++i) {
        if (kTypeNames[i] == name)
            return i;
    }
    return kCursorTypeNone;
}

} // namespace Tovik
