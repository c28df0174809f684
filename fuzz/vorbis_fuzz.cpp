// Fuzz target for the Ogg Vorbis decoder and its file callbacks: any input (with its page checksums set
// right) is probed, opened, read and seeked through vorbisfile, or refused.
#include "audio/vorbis_decoder.h"

#include "audio_decoder_fuzz_support.h"
#include "ogg_pages_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    TovikFuzz::FixPageChecksums(bytes);
    Tovik::cVorbisDecoder decoder;
    TovikFuzz::RunDecoder(decoder, bytes.data(), bytes.size());
    return 0;
}
