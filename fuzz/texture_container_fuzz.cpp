// Fuzz target for the texture container: the header query, the level reader (LZ4 included) and the
// loaders' conversion of every level it accepts.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes there the containers the engine's
// converters make of the DDS, PVR and PKM seeds of the other texture targets, stored and LZ4-compressed,
// and ends.
#include "core/stream_memory.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/texture_container.h"

#include "fuzz_seeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

[[noreturn]] void WriteContainerSeeds(const std::string& folder)
{
    using namespace Tovik;
    for (const char* kind : {"dds", "pvr", "etc1"}) {
        // In name order, so that the seeds are the same on every run.
        std::set<std::filesystem::path> sources;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(TOVIK_FUZZ_SEEDS_DIR "/") + kind))
            sources.insert(entry.path());
        for (const std::filesystem::path& path : sources) {
            std::ifstream in(path, std::ios::binary);
            const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                                   std::istreambuf_iterator<char>());
            for (bool compress : {false, true}) {
                std::vector<uint8_t> out;
                if (!ConvertTextureToContainer(std::make_shared<CMemoryStreamReader>(bytes, "seed"), compress,
                                               out))
                    continue;
                TovikFuzz::WriteSeed(folder, path.stem().string() + (compress ? "_lz4" : "") + ".stex", out);
            }
        }
    }
    std::_Exit(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        WriteContainerSeeds(out);
    auto reader = std::make_shared<CMemoryStreamReader>(data, static_cast<unsigned>(size), "fuzz.stex");
    auto stream = std::make_shared<CGfxStream>(reader, true);
    uint32_t w = 0, h = 0;
    ReadTextureContainerInfo(stream, &w, &h);
    if (stream->Tell() != 0)
        std::abort();
    STextureContainerHeader header;
    std::vector<STextureContainerLevel> levels;
    if (ReadTextureContainer(stream, header, levels)) {
        for (const STextureContainerLevel& level : levels) {
            std::vector<uint8_t> out;
            uint32_t format = 0;
            if (ConvertTextureContainerLevel(header, level, out, format) && format == 0 &&
                out.size() != size_t(level.width) * level.height * 4)
                std::abort();
        }
    }
    return 0;
}
