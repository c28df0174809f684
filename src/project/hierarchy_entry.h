// The record of one map of the project or of a content part: its file, the map once read, and the names
// of the objects it shares with other maps.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchy;

struct SProjectHierarchyEntry {
    bool contentEntry = false;
    std::shared_ptr<CHierarchy> map;
    std::string fileName;
    std::vector<std::string> sharedObjects;
    bool loadPending = false;
    bool reload = false;
};

} // namespace Tovik
