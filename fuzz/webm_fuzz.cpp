// Fuzz target for the WebM movie decoder: any input is parsed, indexed, decoded and copied into textures,
// or refused, without reading outside a buffer, hanging or allocating without bound.
#include "gfx/webm_decoder.h"

#include "movie_decoder_fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tovik::CWebmDecoder decoder;
    TovikFuzz::PlayMovie(decoder, "fuzz.webm", data, size);
    return 0;
}
