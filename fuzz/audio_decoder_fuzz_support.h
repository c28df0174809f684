// Shared by the sound decoder fuzz targets: the input as an audio file, probed, opened, read in pieces and
// seeked, with every delivered count checked against what was asked.
#pragma once

#include "audio/audio_file.h"
#include "audio/decoder.h"
#include "core/stream_memory.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace TovikFuzz {

inline void RunDecoder(Tovik::IDecoder& prototype, const uint8_t* data, size_t size)
{
    auto stream = std::make_shared<Tovik::CMemoryStreamReader>(data, static_cast<unsigned>(size), "fuzz");
    auto file = std::make_shared<Tovik::CAudio2File>(stream);
    const bool probed = prototype.Probe(file);
    if (file->Tell() != 0)
        std::abort(); // a probe leaves the file where it found it
    auto decoder = prototype.Clone();
    if (!decoder->Open(file))
        return;
    (void)probed;
    // Reads stop after 4 MiB of output: a damaged size may claim far more.
    std::vector<unsigned char> buffer(0x10003);
    uint32_t total = 0;
    while (total < (4u << 20)) {
        uint32_t got = 0;
        const bool ok = decoder->Read(buffer.data(), static_cast<uint32_t>(buffer.size()), got);
        if (got > buffer.size())
            std::abort();
        total += got;
        if (!ok || got == 0)
            break;
    }
    const uint32_t bytes = decoder->GetSize();
    if (bytes > 0 && decoder->Seek(bytes / 3)) {
        uint32_t got = 0;
        decoder->Read(buffer.data(), 4096, got);
        if (got > 4096)
            std::abort();
    }
    decoder->Close();
}

} // namespace TovikFuzz
