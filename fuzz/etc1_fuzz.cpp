// Fuzz target for the PKM reader with and without ETC1 decoding, its header query and the PKM
// container converter.
#include "core/stream_memory.h"
#include "renderer/etc1_reader.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/texture_container.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// Runs the input twice over one shared reader, decoding off and then on; refused input passes
// quietly, and the target aborts only on a wrong decoded size or a moved stream position.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    auto reader = std::make_shared<CMemoryStreamReader>(data, static_cast<unsigned>(size), "fuzz.pkm");
    for (bool decode : {false, true}) {
        auto stream = std::make_shared<CGfxStream>(reader, true);
        uint32_t w = 0, h = 0, format = 0;
        bool alpha = false;
        std::vector<uint8_t> out;
        // Four bytes a pixel, checked only after a successful decoding read; widening w first
        // keeps 40000 x 40000 x 4 from wrapping at 32 bits.
        if (ReadPkm(stream, &w, &h, &format, &alpha, out, decode) && decode &&
            out.size() != size_t(w) * h * 4)
            std::abort();
        stream->Seek(0);
        ReadPkmInfo(stream, &w, &h);
        // The query's result is ignored, so the position must be back at 0 even when it refuses
        // the header.
        if (stream->Tell() != 0)
            std::abort();
        std::vector<uint8_t> container;
        stream->Seek(0);
        ConvertPkmToContainer(stream, decode, container);
    }
    return 0;
}
