// Fuzz target for the picture header query: any input gives a size within the texture limit (with the
// resolution of a pHYs chunk before the image data) or a zero size.
#include "core/stream_memory.h"
#include "renderer/image_data.h"
#include "renderer/renderer_types.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    if (size > (1u << 20))
        return 0;
    auto header = SImageHeader::ReadPng(
        std::make_shared<CMemoryStreamReader>(data, static_cast<unsigned>(size), "fuzz.png"));
    if (!header)
        std::abort();
    if (header->width != 0 && (header->width < 0 || header->height <= 0 ||
                               !IsTextureSizeAllowed(uint32_t(header->width), uint32_t(header->height), 4) ||
                               header->dataSize != uint32_t(header->width) * uint32_t(header->height) * 4))
        std::abort();
    return 0;
}
