// Fuzz target for the block container of reflected objects: the input is opened as a container and read
// as a run of object blocks, each written again into a new container.
#include "reflection_fuzz_class.h"

#include "core/stream_memory.h"
#include "reflection/serialize_binary.h"

#include <cstddef>
#include <cstdint>

using namespace Tovik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    auto stream = std::make_shared<CMemoryStreamReader>(data, static_cast<unsigned int>(size), "fuzz");
    CBlockReader reader;
    if (!reader.Open(stream))
        return 0;
    GuidRemapMap map;
    auto out = std::make_shared<CMemoryStreamWriter>();
    CBlockWriter writer;
    writer.Open(out);
    for (int i = 0; i < 64 && !stream->IsEof(); ++i) {
        auto panel = NewFuzzPanel();
        unsigned int before = stream->Tell();
        if (panel->ReadBinaryBlocks(reader, map))
            panel->WriteBinaryBlocks(writer);
        if (stream->Tell() <= before)
            break;
    }
    writer.Close();
    return 0;
}
