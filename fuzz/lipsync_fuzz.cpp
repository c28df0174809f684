// Fuzz target for lip-sync documents: the first byte picks the binary (".lipbtex") or text (".liptext")
// form of a document, or of a character file, and the rest is read as that file.
#include "widgets/lipsync.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size < 1 || size > (1u << 20))
        return 0;
    static const char* const kNames[] = {"fuzz.lipbtex", "fuzz.liptext", "fuzz.lipbcha", "fuzz.lipcha"};
    const int pick = data[0] % 4;
    TovikFuzz::PutInput(kNames[pick], data + 1, size - 1);
    if (pick < 2) {
        CLipsync::Timeline timeline;
        CLipsync::LoadLipsyncDocument("fuzz", timeline);
    } else {
        CLipsync::MouthImages images;
        CLipsync::LoadCharacterFile("fuzz.lipcha", images);
        std::vector<std::string> list;
        CLipsync::ListCharacterImages("fuzz.lipcha", list);
    }
    return 0;
}
