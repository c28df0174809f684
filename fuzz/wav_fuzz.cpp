// Fuzz target for the WAV decoder: any input is probed, opened, read and seeked, or refused, without
// reading outside a buffer or walking outside the file.
#include "audio/decoder.h"

#include "audio_decoder_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tovik::cWaveDecoder decoder;
    TovikFuzz::RunDecoder(decoder, data, size);
    return 0;
}
