// Fuzz target for the Ogg Theora movie decoder: any input is demultiplexed, its headers read, its frames
// decoded and copied into textures, or refused, without reading outside a buffer or hanging. The page
// checksums of the input are set right first, so that damaged page contents reach the Theora decoder
// rather than being dropped by the page check.
#include "gfx/theora_decoder.h"

#include "movie_decoder_fuzz_support.h"
#include "ogg_pages_fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    TovikFuzz::FixPageChecksums(bytes);
    Tovik::COggDecoder decoder;
    TovikFuzz::PlayMovie(decoder, "fuzz.ogv", bytes.data(), bytes.size());
    return 0;
}
