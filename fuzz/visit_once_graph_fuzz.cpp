// Fuzz target for the visit once game's "Graph Connections" reader: the first byte is the slot count, the
// rest the text. Every link read names two nodes below the count, and every message ends its line.
#include "minigames/tokens/visit_once_minigame.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size < 1 || size > (1u << 17))
        return 0;
    const size_t slots = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string messages;
    for (const auto& link : ReadVisitOnceGraph(text, slots, messages))
        if (link.first < 0 || link.second < 0 || size_t(link.first) >= slots || size_t(link.second) >= slots)
            __builtin_trap();
    if (!messages.empty() && messages.back() != '\n')
        __builtin_trap();
    return 0;
}
