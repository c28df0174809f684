// Fuzz target for the null backend's texture loader: the first byte picks a texture file name (a PNG,
// JPEG, DDS, PVR or PKM file, or a name without extension) and the rest is that file, measured or
// refused; the texture is released again.
#include "gfx/gfx_renderer.h"
#include "renderer/renderer.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size < 1 || size > (1u << 20))
        return 0;
    static const char* const kNames[] = {"fuzz.png", "fuzz.jpg", "fuzz.dds", "fuzz.pvr", "fuzz.pkm", "fuzz"};
    const char* name = kNames[data[0] % 6];
    TovikFuzz::PutInput(name, data + 1, size - 1);
    std::shared_ptr<IRenderer> backend = GetBackendRenderer();
    if (!backend)
        std::abort();
    if (std::shared_ptr<ITexture> texture = backend->CreateTexture(name)) {
        texture->GetWidth();
        texture->GetDataSize();
    }
    return 0;
}
