// Fuzz target for the texture container: the header query, the level reader (LZ4 included) and the
// loaders' conversion of every level it accepts.
#include "core/stream_memory.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/texture_container.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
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
