// Fuzz target for animated-image XML (".zullimage"): any input is parsed into sources and frames or
// refused.
#include "core/stream_memory.h"
#include "renderer/animated_image.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size > (1u << 20))
        return 0;
    CZullImageParser parser([data, size](const std::string& name) -> std::shared_ptr<IStreamReader> {
        return std::make_shared<CMemoryStreamReader>(data, unsigned(size), name.c_str());
    });
    parser.Parse("fuzz.zullimage");
    parser.GetFrames();
    return 0;
}
