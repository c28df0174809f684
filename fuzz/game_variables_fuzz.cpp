// Fuzz target for the game variables reader: the input is parsed as a "game.json" text and the tree is
// walked; the reader must stay inside the text.
#include "core/game_variables.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace Tovik;

namespace {

size_t Walk(const std::shared_ptr<CJSONNode>& node, int depth)
{
    if (!node || depth > 10000)
        return 0;
    size_t count = node->values.size();
    for (const auto& child : node->children)
        count += Walk(child.second, depth + 1);
    for (const auto& item : node->items)
        count += Walk(item, depth + 1);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;
    // An exact-size copy, so any read past the end is caught.
    std::vector<char> text(data, data + size);
    Walk(ParseJSONDocument(text.data(), static_cast<unsigned int>(text.size())), 0);
    return 0;
}
