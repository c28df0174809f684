// Fuzz target for the plain binary records of reflected objects: the input is read as a run of object
// records, then written back and read again.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes there the records of the sample
// panels (reflection_fuzz_class.h), all of them in a run and one alone, and ends.
#include "reflection_fuzz_class.h"

#include "core/stream_memory.h"

#include "fuzz_seeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Tovik;

namespace {

[[noreturn]] void WritePlainSeeds(const std::string& folder)
{
    for (const auto& [name, written] : SampleFuzzPanelRuns(".raw")) {
        auto writer = std::make_shared<CMemoryStreamWriter>();
        for (const auto& panel : written) {
            uint32_t bytes = 0;
            panel->WriteBinaryRaw(writer, bytes);
        }
        TovikFuzz::WriteSeed(folder, name, writer->GetData());
    }
    std::_Exit(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        WritePlainSeeds(out);
    if (size > (1u << 20))
        return 0;
    auto reader = std::make_shared<CMemoryStreamReader>(data, static_cast<unsigned int>(size), "fuzz");
    GuidRemapMap map;
    for (int i = 0; i < 64 && !reader->IsEof(); ++i) {
        auto panel = NewFuzzPanel();
        unsigned int before = reader->Tell();
        uint32_t bytes = 0;
        panel->ReadBinaryRaw(reader, map, bytes);
        if (reader->Tell() <= before)
            break;
        // What was read must write and read back.
        auto writer = std::make_shared<CMemoryStreamWriter>();
        uint32_t written = 0;
        panel->WriteBinaryRaw(writer, written);
        auto again = NewFuzzPanel();
        again->ReadBinaryRaw(std::make_shared<CMemoryStreamReader>(writer->GetData(), "again"), map, bytes);
    }
    return 0;
}
