// The decoder base with its live-decoder count, and the WAV decoder: RIFF chunk search (with or without the
// pad byte of odd-sized chunks), the PCM format record (plain, or extensible with a PCM sub-format) and raw
// reads of the data chunk.
#include "audio/decoder.h"

#include "audio/audio_file.h"
#include "platform/log.h"

#include <algorithm>
#include <cstring>

namespace Tovik {

cDecoderBase::cDecoderBase()
{
    AddLiveDecoder();
}

cDecoderBase::~cDecoderBase()
{
    RemoveLiveDecoder();
}

namespace {

constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;
constexpr std::uint32_t kWaveExtensibleSize = 40;
// The sub-format identifier of PCM samples, as the file stores it.
constexpr unsigned char kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// A chunk of odd size is followed by a pad byte (0) that its size does not count. Some writers leave it
// out; a chunk name never starts with 0, so the byte is skipped only when it is one.
void SkipPadByte(IAudioFile& file, std::uint32_t size)
{
    if ((size & 1u) == 0)
        return;
    const std::uint32_t at = file.Tell();
    unsigned char pad = 1;
    if (file.Read(&pad, 1) != 1 || pad != 0)
        file.SeekSet(at);
}

// Looks for a chunk from the file's position on, at most limit / 8 chunk headers. On success the file
// stands at the chunk's first byte and size holds its size. Chunks that claim to run past the end of the
// file end the search.
bool FindChunk(IAudioFile& file, const char* key, std::uint32_t limit, std::uint32_t& size)
{
    while (limit != 0) {
        unsigned char header[8];
        if (file.Read(header, 8) != 8)
            return false;
        size = ReadLe32(header + 4);
        if (std::memcmp(header, key, 4) == 0)
            return true;
        if (limit < 8)
            return false;
        if (!file.Skip(size))
            return false;
        SkipPadByte(file, size);
        limit -= 8;
    }
    return false;
}

} // namespace

bool cWaveDecoder::ParseHeaders(IAudioFile& file, WaveFormat& format, std::uint32_t& dataSize)
{
    unsigned char riff[12];
    if (file.Read(riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    std::uint32_t size = 0;
    if (!FindChunk(file, "fmt ", 2048, size)) {
        TOVIK_LOG(this, LOG_WARNING, "cWaveDecoder::Open", "'%s': no format chunk", file.GetName().c_str());
        return false;
    }
    // The plain record is 16 bytes; the extensible one adds its size, valid bits, channel mask and the
    // sub-format identifier.
    unsigned char fields[kWaveExtensibleSize];
    if (size < 16 || file.Read(fields, 16) != 16) {
        TOVIK_LOG(this, LOG_WARNING, "cWaveDecoder::Open", "'%s': format chunk of %u bytes at offset %u",
                  file.GetName().c_str(), size, file.Tell());
        return false;
    }
    std::uint32_t read = 16;
    if (ReadLe16(fields) == kWaveFormatExtensible && size >= kWaveExtensibleSize) {
        if (file.Read(fields + 16, kWaveExtensibleSize - 16) != kWaveExtensibleSize - 16)
            return false;
        read = kWaveExtensibleSize;
    }
    if (size > read && !file.Skip(size - read))
        return false;
    SkipPadByte(file, size);
    format = WaveFormat{};
    format.formatTag = ReadLe16(fields);
    format.channels = ReadLe16(fields + 2);
    format.samplesPerSec = ReadLe32(fields + 4);
    format.avgBytesPerSec = ReadLe32(fields + 8);
    format.blockAlign = ReadLe16(fields + 12);
    format.bitsPerSample = ReadLe16(fields + 14);
    // An extensible record whose sub-format is PCM describes plain PCM samples.
    if (format.formatTag == kWaveFormatExtensible && read == kWaveExtensibleSize &&
        std::memcmp(fields + 24, kPcmSubFormat, sizeof(kPcmSubFormat)) == 0)
        format.formatTag = DSound::WAVE_FORMAT_PCM;
    if (format.formatTag != DSound::WAVE_FORMAT_PCM) {
        TOVIK_LOG(this, LOG_WARNING, "cWaveDecoder::Open", "'%s': format %u is not PCM",
                  file.GetName().c_str(), unsigned(format.formatTag));
        return false;
    }
    // Every later step divides by these; a file with a zero in them describes no playable sound.
    if (format.channels == 0 || format.samplesPerSec == 0 || format.avgBytesPerSec == 0 ||
        format.blockAlign == 0) {
        TOVIK_LOG(this, LOG_WARNING, "cWaveDecoder::Open", "'%s': empty PCM format at offset %u",
                  file.GetName().c_str(), file.Tell());
        return false;
    }
    if (!FindChunk(file, "data", 1024, dataSize)) {
        TOVIK_LOG(this, LOG_WARNING, "cWaveDecoder::Open", "'%s': no data chunk", file.GetName().c_str());
        return false;
    }
    // A data chunk that claims more than the file holds ends where the file ends.
    const std::uint32_t remaining = file.GetSize() - std::min(file.GetSize(), file.Tell());
    if (dataSize > remaining)
        dataSize = remaining;
    return true;
}

std::shared_ptr<IDecoder> cWaveDecoder::Clone()
{
    return std::make_shared<cWaveDecoder>();
}

bool cWaveDecoder::Probe(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return false;
    const std::uint32_t position = file->Tell();
    WaveFormat format;
    std::uint32_t dataSize = 0;
    const bool ok = ParseHeaders(*file, format, dataSize);
    file->SeekSet(position);
    return ok;
}

bool cWaveDecoder::Open(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return false;
    WaveFormat format;
    std::uint32_t dataSize = 0;
    if (!ParseHeaders(*file, format, dataSize))
        return false;
    m_file = file;
    m_format = format;
    m_dataSize = dataSize;
    m_dataStart = file->Tell();
    m_position = 0;
    return true;
}

void cWaveDecoder::Close()
{
    m_file.reset();
    m_dataSize = 0;
    m_dataStart = 0;
    m_position = 0;
}

bool cWaveDecoder::Read(void* destination, std::uint32_t bytes, std::uint32_t& delivered)
{
    delivered = 0;
    if (!m_file || m_position >= m_dataSize)
        return false;
    const std::uint32_t m = std::min(bytes, m_dataSize - m_position);
    delivered = m_file->Read(destination, m);
    // The position follows the reads, so a decoder kept open reads on where the last read ended.
    m_position += delivered;
    return true;
}

bool cWaveDecoder::Seek(std::uint32_t position)
{
    if (!m_file || position >= m_dataSize)
        return false;
    m_position = position;
    return m_file->SeekSet(std::int64_t(m_dataStart) + position) != -1;
}

} // namespace Tovik
