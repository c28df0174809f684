// The Ogg Vorbis decoder: the four vorbisfile callbacks over IAudioFile, probing with ov_test_callbacks,
// and sequential 16-bit decoding with ov_read.
#include "audio/vorbis_decoder.h"

#include "audio/audio_file.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Tovik {

struct cVorbisDecoder::SState {
    OggVorbis_File stream{};
    vorbis_info info{};
};

namespace {

std::size_t ReadCallback(void* buffer, std::size_t size, std::size_t count, void* source)
{
    auto* file = static_cast<IAudioFile*>(source);
    const std::size_t bytes = size * count;
    return file->Read(buffer, static_cast<std::uint32_t>(std::min<std::size_t>(bytes, UINT32_MAX)));
}

int SeekCallback(void* source, ogg_int64_t offset, int origin)
{
    return static_cast<IAudioFile*>(source)->Seek(offset, origin);
}

int CloseCallback(void*)
{
    return 0;
}

long TellCallback(void* source)
{
    return static_cast<long>(static_cast<IAudioFile*>(source)->Tell());
}

const ov_callbacks kCallbacks = {&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};

// Whether every link of the stream has a setup the synthesis can start from. libvorbis keeps what a failed
// start built of the codebooks in the stream's info and leaves it half made, so a second start (the next
// read, or any seek) decodes with broken books and can divide by zero: a stream that fails here must not be
// decoded at all. A start that succeeds builds the books once, as the first read would.
bool EveryLinkCanDecode(OggVorbis_File& stream)
{
    const long links = ov_streams(&stream);
    if (links <= 0)
        return false;
    for (long link = 0; link < links; ++link) {
        vorbis_info* info = ov_info(&stream, int(link));
        if (!info)
            return false;
        vorbis_dsp_state synthesis{};
        if (vorbis_synthesis_init(&synthesis, info) != 0)
            return false; // the failed start has cleared its own state
        vorbis_dsp_clear(&synthesis);
    }
    return true;
}

} // namespace

cVorbisDecoder::cVorbisDecoder() : m_state(std::make_unique<SState>()) {}

cVorbisDecoder::~cVorbisDecoder()
{
    Close();
}

std::shared_ptr<IDecoder> cVorbisDecoder::Clone()
{
    return std::make_shared<cVorbisDecoder>();
}

bool cVorbisDecoder::Probe(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return false;
    const std::uint32_t position = file->Tell();
    OggVorbis_File probe{};
    const bool ok = ov_test_callbacks(file.get(), &probe, nullptr, 0, kCallbacks) == 0;
    if (ok)
        ov_clear(&probe);
    file->SeekSet(position);
    return ok;
}

bool cVorbisDecoder::Open(const std::shared_ptr<IAudioFile>& file)
{
    if (!file || m_open)
        return false;
    m_file = file;
    if (ov_open_callbacks(file.get(), &m_state->stream, nullptr, 0, kCallbacks) < 0) {
        m_file.reset();
        return false;
    }
    m_open = true;
    const vorbis_info* info = ov_info(&m_state->stream, -1);
    if (!info || info->channels <= 0 || info->rate <= 0 || !EveryLinkCanDecode(m_state->stream)) {
        Close();
        return false;
    }
    m_state->info = *info;
    const ogg_int64_t samples = ov_pcm_total(&m_state->stream, -1);
    const std::uint64_t bytes = samples > 0 ? std::uint64_t(samples) * std::uint64_t(info->channels) * 2 : 0;
    m_totalBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, UINT32_MAX));
    m_format = WaveFormat{};
    m_format.formatTag = DSound::WAVE_FORMAT_PCM;
    m_format.channels = static_cast<std::uint16_t>(info->channels);
    m_format.samplesPerSec = static_cast<std::uint32_t>(info->rate);
    m_format.blockAlign = static_cast<std::uint16_t>(info->channels * 2);
    m_format.avgBytesPerSec = m_format.samplesPerSec * m_format.blockAlign;
    m_format.bitsPerSample = 16;
    m_format.extraSize = 20;
    return true;
}

void cVorbisDecoder::Close()
{
    if (m_open)
        ov_clear(&m_state->stream);
    m_open = false;
    m_file.reset();
    m_totalBytes = 0;
    m_bigEndian = 0;
    m_splitSize = m_splitUsed = 0;
}

bool cVorbisDecoder::Read(void* destination, std::uint32_t bytes, std::uint32_t& delivered)
{
    delivered = 0;
    if (!m_open)
        return false;
    std::uint32_t wanted = std::min(bytes, m_totalBytes);
    const std::uint32_t asked = wanted;
    auto* out = static_cast<char*>(destination);
    auto take = [&](const void* from, std::uint32_t count) {
        std::memcpy(out, from, count);
        delivered += count;
        out += count;
        wanted -= count;
    };
    // What is left of a frame that the last read split.
    if (m_splitUsed < m_splitSize) {
        const std::uint32_t count = std::min(wanted, m_splitSize - m_splitUsed);
        take(m_split + m_splitUsed, count);
        m_splitUsed += count;
    }
    const std::uint32_t frame = std::uint32_t(m_state->info.channels) * 2;
    while (wanted > 0) {
        if (wanted < frame && frame <= sizeof(m_split)) {
            // Less than a frame wanted: the decoder hands out whole frames only.
            const long got = ov_read(&m_state->stream, reinterpret_cast<char*>(m_split), int(frame),
                                     m_bigEndian, 2, 1, nullptr);
            if (got < 0)
                return false;
            if (got == 0)
                break;
            m_splitSize = std::uint32_t(got);
            m_splitUsed = std::min(wanted, m_splitSize);
            take(m_split, m_splitUsed);
            continue;
        }
        const long got =
            ov_read(&m_state->stream, out, static_cast<int>(std::min<std::uint32_t>(wanted, INT_MAX)),
                    m_bigEndian, 2, 1, nullptr);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        delivered += static_cast<std::uint32_t>(got);
        out += got;
        wanted -= static_cast<std::uint32_t>(got);
    }
    return delivered == asked;
}

bool cVorbisDecoder::Seek(std::uint32_t position)
{
    if (!m_open)
        return false;
    m_splitSize = m_splitUsed = 0;
    return ov_pcm_seek(&m_state->stream, position / (std::uint32_t(m_state->info.channels) * 2)) == 0;
}

} // namespace Tovik
