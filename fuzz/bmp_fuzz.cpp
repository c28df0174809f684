// Fuzz target for the BMP reader: any input gives an image of exactly width x height x 3 bytes or none.
#include "core/stream_memory.h"
#include "renderer/image_data.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    auto stream = std::make_shared<CMemoryStreamReader>(data, static_cast<unsigned>(size), "fuzz.bmp");
    auto image = SImageData::LoadBmp(stream);
    if (image && (image->dataSize != uint32_t(image->width) * uint32_t(image->height) * 3 || !image->pixels))
        std::abort();
    return 0;
}
