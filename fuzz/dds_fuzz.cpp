// Fuzz target for the DDS readers: the image-data reader (A8R8G8B8 and DXT decoding) and the container
// converter must read only what the file holds and never write past the image.
#include "core/stream_memory.h"
#include "renderer/image_data.h"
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
    auto stream = std::make_shared<CMemoryStreamReader>(data, static_cast<unsigned>(size), "fuzz.dds");
    auto image = SImageData::LoadDds(stream);
    if (image && image->dataSize != uint32_t(image->width) * uint32_t(image->height) * 4)
        std::abort();
    stream->Seek(0);
    std::vector<uint8_t> out;
    for (bool compress : {false, true}) {
        stream->Seek(0);
        if (ConvertDdsToContainer(std::make_shared<CGfxStream>(stream, false), compress, out)) {
            STextureContainerHeader header;
            std::vector<STextureContainerLevel> levels;
            CMemoryStreamReader* reader =
                new CMemoryStreamReader(out.data(), static_cast<unsigned>(out.size()), "c");
            if (!ReadTextureContainer(
                    std::make_shared<CGfxStream>(std::shared_ptr<IStreamReader>(reader), true), header,
                    levels))
                std::abort();
        }
    }
    return 0;
}
