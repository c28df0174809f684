// Fuzz target for the CAF decoder (IMA4 and Apple Lossless): any input is probed, opened, read and seeked,
// or refused, without overflowing a packet table or a working block, dividing by zero or looping for ever.
#include "audio/caf_decoder.h"

#include "audio_decoder_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tovik::cCaffDecoder decoder;
    TovikFuzz::RunDecoder(decoder, data, size);
    return 0;
}
