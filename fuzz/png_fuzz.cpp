// Fuzz target for the PNG decoder, the image-data PNG reader, the PNG header query and the stb_image
// readers behind it: any input must decode or fail cleanly, a success giving exactly the image's pixels.
#include "core/stream_memory.h"
#include "renderer/image_data.h"
#include "renderer/png_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    SPngInfo info;
    std::vector<uint8_t> out;
    DecodePng(info, data, size, out);
    if (info.error == 0 && out.size() != size_t(info.width) * info.height * 4)
        std::abort();
    if (info.error != 0 && !out.empty())
        std::abort();
    auto stream = std::make_shared<CMemoryStreamReader>(data, static_cast<unsigned>(size), "fuzz.png");
    auto image = SImageData::LoadPng(stream);
    if (!image || (image->dataSize != 0 && !image->pixels))
        std::abort();
    stream->Seek(0);
    SImageHeader::ReadPng(stream);
    stream->Seek(0);
    auto jpeg = SImageData::LoadJpeg(stream);
    if (jpeg && jpeg->dataSize != uint32_t(jpeg->width) * uint32_t(jpeg->height) * 3)
        std::abort();
    std::vector<uint8_t> in(data, data + size), inflated;
    ZlibDecompress(in.data(), in.size(), inflated, 1u << 20);
    if (inflated.size() > (1u << 20))
        std::abort();
    return 0;
}
