// Fuzz target for the plain binary records of reflected objects: the input is read as a run of object
// records, then written back and read again.
#include "reflection_fuzz_class.h"

#include "core/stream_memory.h"

#include <cstddef>
#include <cstdint>

using namespace Tovik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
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
