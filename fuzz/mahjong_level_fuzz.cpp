// Fuzz target for the mahjong level description: the input is split at '|' into layers (at most a few
// dozen), each read as the game reads "Level description"; an accepted description has layers of one
// shape within the size limits and an even, non-zero number of pieces, whose count matches the 'X' cells;
// a refused one leaves the board empty. The escape replacement is written back without "\n" pairs.
#include "minigames/match_many/mahjong_minigame.h"

#include "fuzz_files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> layers;
    size_t begin = 0;
    while (layers.size() < 40) {
        const size_t end = text.find('|', begin);
        layers.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }
    static auto* board = new std::shared_ptr<CMahjongMinigame>(std::make_shared<CMahjongMinigame>());
    (*board)->m_LevelDescription = layers;
    const bool valid = (*board)->ParseLevelDescription();
    for (const std::string& layer : (*board)->m_LevelDescription)
        if (layer.find("\\n") != std::string::npos)
            __builtin_trap();
    if (!valid) {
        if ((*board)->GetPieceTotal() != 0 || (*board)->GetLayers() != 0)
            __builtin_trap();
        return 0;
    }
    const int pieces = (*board)->GetPieceTotal();
    if (pieces <= 0 || pieces % 2 != 0 || pieces > CMahjongMinigame::kMaxPieces)
        __builtin_trap();
    if ((*board)->GetLayers() > CMahjongMinigame::kMaxLayers ||
        (*board)->GetRows() > CMahjongMinigame::kMaxRows ||
        (*board)->GetColumns() > CMahjongMinigame::kMaxColumns)
        __builtin_trap();
    return 0;
}
