// Fuzz target for the hit-map file reader: any input gives no mask or a mask whose bits, row totals and
// pixel tests stay inside it, and an accepted mask writes a file that reads back the same.
#include "core/stream_memory.h"
#include "widgets/hitmap_image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    CMemoryStreamReader stream(data, static_cast<unsigned>(size), "fuzz_hitmap.bmp");
    CHitmapImage image(stream);
    if (!image.IsValid())
        return 0;
    if (image.GetBits().size() < size_t(image.GetStride()) * image.GetHeight())
        std::abort();
    image.Test(0.5f, 0.5f);
    image.TestPixel(image.GetWidth(), image.GetHeight());
    unsigned x = 0, y = 0;
    if (image.GetSetPixelCount() > 0 && !image.GetNthSetPixel(image.GetSetPixelCount() - 1, x, y))
        std::abort();
    std::vector<unsigned char> saved;
    CMemoryStreamWriter writer(saved);
    if (!image.SaveBmp(writer))
        std::abort();
    CMemoryStreamReader again(saved, "again.bmp");
    CHitmapImage copy(again);
    if (!copy.IsValid() || copy.GetBits() != image.GetBits())
        std::abort();
    return 0;
}
