// Fuzz target for the word riddle's answer: the first byte chooses the percent given in advance (and, in
// its top bit, whether the first character is among them), the second seeds the draws, the rest is the
// answer text. A refused text leaves no characters; a split one deals a row that is solved exactly when no
// tile can be shown wrong, with given tiles locked on their right character, every index one of the four,
// and a click step that stays among them. The deal's redraws are bounded, so every input ends.
#include "minigames/memory/riddle_minigame.h"
#include "platform/random.h"

#include "fuzz_files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size < 2 || size > Tovik::RiddleGame::kMaxAnswerBytes + 16)
        return 0;
    const int percent = int(data[0] & 0x7F) - 10; // a little below 0 and above 100 too
    const bool first = (data[0] & 0x80) != 0;
    SeedRandomNumbers(data[1]);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<std::string> characters;
    if (!RiddleGame::SplitAnswer(text, characters)) {
        if (!characters.empty())
            __builtin_trap();
        return 0;
    }
    std::string joined;
    for (const std::string& c : characters)
        joined += c;
    if (joined != text || characters.empty())
        return 0;
    const int n = int(characters.size());
    const std::vector<bool> given = RiddleGame::ChooseGiven(percent, first, n);
    if (given.size() != characters.size() || (n > 0 && std::count(given.begin(), given.end(), true) >= n))
        __builtin_trap();
    std::vector<RiddleGame::STile> tiles;
    const bool playable = RiddleGame::Deal(characters, given, tiles);
    if (tiles.size() != characters.size() || playable != RiddleGame::CanBeShownWrong(tiles) ||
        RiddleGame::IsSolved(tiles) == playable)
        __builtin_trap();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const RiddleGame::STile& tile = tiles[i];
        if (tile.index < 0 || tile.index > 3 || tile.letters[0] != characters[i] || tile.locked != given[i] ||
            (tile.locked && tile.index != 0))
            __builtin_trap();
        const int32_t next = RiddleGame::NextIndex(tile);
        if (next < 0 || next > 3)
            __builtin_trap();
    }
    return 0;
}
