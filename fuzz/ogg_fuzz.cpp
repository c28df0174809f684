// Fuzz target for the Ogg Theora movie decoder: any input is demultiplexed, its headers read, its frames
// decoded and copied into textures, or refused, without reading outside a buffer or hanging. The page
// checksums of the input are set right first, so that damaged page contents reach the Theora decoder
// rather than being dropped by the page check.
#include "gfx/theora_decoder.h"

#include "movie_decoder_fuzz_support.h"

#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void FixPageChecksums(std::vector<uint8_t>& bytes)
{
    size_t at = 0;
    while (at + 27 <= bytes.size()) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const size_t segments = bytes[at + 26];
        const size_t headerLength = 27 + segments;
        if (at + headerLength > bytes.size())
            return;
        size_t bodyLength = 0;
        for (size_t i = 0; i < segments; ++i)
            bodyLength += bytes[at + 27 + i];
        if (at + headerLength + bodyLength > bytes.size())
            return;
        ogg_page page;
        page.header = bytes.data() + at;
        page.header_len = static_cast<long>(headerLength);
        page.body = bytes.data() + at + headerLength;
        page.body_len = static_cast<long>(bodyLength);
        ogg_page_checksum_set(&page);
        at += headerLength + bodyLength;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    FixPageChecksums(bytes);
    Tovik::COggDecoder decoder;
    TovikFuzz::PlayMovie(decoder, "fuzz.ogv", bytes.data(), bytes.size());
    return 0;
}
