// Fuzz target for the block container of reflected objects: the input is opened as a container and read
// as a run of object blocks, each written again into a new container.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes there containers of the sample
// panels (reflection_fuzz_class.h), all of them and one alone, and ends.
#include "reflection_fuzz_class.h"

#include "core/stream_memory.h"
#include "reflection/serialize_binary.h"

#include "fuzz_seeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Tovik;

namespace {

[[noreturn]] void WriteBlockSeeds(const std::string& folder)
{
    for (const auto& [name, written] : SampleFuzzPanelRuns(".blocks")) {
        auto out = std::make_shared<CMemoryStreamWriter>();
        CBlockWriter writer;
        writer.Open(out);
        for (const auto& panel : written)
            panel->WriteBinaryBlocks(writer);
        writer.Close();
        TovikFuzz::WriteSeed(folder, name, out->GetData());
    }
    std::_Exit(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        WriteBlockSeeds(out);
    if (size > (1u << 20))
        return 0;
    // Before the container opens: its dictionary is resolved against the registered classes.
    RegisterFuzzPanel();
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
