// One file of the file system's index, and the index itself: a flat map from bare file name to entry whose
// keys ignore ASCII case.
#pragma once

#include "core/string_utils.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CPackageLoader;

struct SFileEntry {
    // A loose file: the path it is opened by. A packed file: the entry path stored in the pack.
    std::string name;
    uint32_t size = 0;
    // The pack that holds the data; empty for a loose file. Shared, so an entry (and a stream made from
    // it) stays readable after the pack is unmounted or replaced.
    std::shared_ptr<CPackageLoader> pack;
    // Absolute position of the data inside the pack file; 0 for loose files.
    uint32_t offset = 0;
};

// A file of a pack held in memory: its name in the pack and its plain bytes.
struct SPackFileBytes {
    std::string name;
    std::vector<unsigned char> bytes;
};

using FileIndex = std::map<std::string, SFileEntry, LessNoCaseFn>;

} // namespace Tovik
