// The CAF decoder: the chunk walk ("desc", "kuki", "pakt", "data"), the IMA4 packet decoder, and packet
// reads for IMA4 and Apple Lossless with their working blocks from the scratch pool.
#include "audio/caf_decoder.h"

#include "audio/audio_file.h"
#include "platform/alac/alac_decoder.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tovik {
namespace {

// Packs four characters with the first in the top byte, matching ReadBe32: "data" becomes
// 0x64617461. The array size of 5 includes the terminator, so a literal of another length does not
// compile.
constexpr std::uint32_t FourCc(const char (&code)[5])
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
           (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

// The format codes the decoder knows; only "ima4" and "alac" are decoded.
constexpr std::uint32_t kLpcm = FourCc("lpcm"), kIma4 = FourCc("ima4"), kAac = FourCc("aac "),
                        kMac3 = FourCc("MAC3"), kMac6 = FourCc("MAC6"), kUlaw = FourCc("ulaw"),
                        kAlaw = FourCc("alaw"), kMp1 = FourCc(".mp1"), kMp2 = FourCc(".mp2"),
                        kMp3 = FourCc(".mp3"), kAlac = FourCc("alac");

// Two header bytes and 32 data bytes; with two 4-bit codes to a byte that gives the 64 frames
// below.
constexpr std::uint32_t kImaBytesPerChannel = 34;
constexpr std::uint32_t kImaFramesPerPacket = 64;
// Size of the input block and of the output block in ReadIma4; it sets how many packets one pass
// can take.
constexpr std::uint32_t kImaBlock = 0x8000;
// A magic cookie is a few dozen bytes; anything far larger is not one.
constexpr std::uint32_t kMaxCookieBytes = 0x10000;

// Indexed from 0 to 88; the decoder clamps its index to that range before each use.
const int kImaStepTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Bit 3 of a code is the sign and does not affect the step, so the second half repeats the first.
// Codes with a magnitude of 0 to 3 lower the index by one, larger ones raise it.
const int kImaIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// One channel's 34-byte IMA4 packet into every stride-th sample of out. The header holds the predictor's
// top nine bits and the step index; when they match the state the previous packet ended with, that state's
// full predictor goes on (the header only resynchronises a decoder that lost track), otherwise the packet
// starts from the header.
void DecodeImaChannel(const unsigned char* packet, std::int16_t* out, std::uint32_t stride, SIma4State& state)
{
    const std::uint16_t header = ReadBe16(packet);
    // A header of 0x1234 gives predictor 0x1200 and index 0x34, which is 52. The cast to 16 bits
    // restores the sign of the predictor.
    const int headerPredictor = static_cast<std::int16_t>(header & 0xFF80);
    // Seven bits can hold up to 127, but the step table ends at 88.
    const int headerIndex = std::min(header & 0x7F, 88);
    // A state that ended at predictor 1000 matches a header predictor of 896, since the header
    // lacks the low seven bits. With the same index, decoding goes on from 1000 and not from 896.
    if (state.index != headerIndex || (state.predictor & ~0x7F) != headerPredictor) {
        state.predictor = headerPredictor;
        state.index = headerIndex;
    }
    int predictor = state.predictor;
    int index = state.index;
    for (std::uint32_t i = 0; i < 32; ++i) {
        const unsigned char byte = packet[2 + i];
        for (int half = 0; half < 2; ++half) {
            // The low half of a byte is the earlier sample.
            const int nibble = half == 0 ? (byte & 0x0F) : (byte >> 4);
            const int step = kImaStepTable[index];
            // Sums step/8, step, step/2 and step/4 as the code's bits ask. At index 0 the step is
            // 7, so code 5 adds 0 + 7 + 1 = 8 and moves the index to 4.
            int diff = step >> 3;
            if (nibble & 4)
                diff += step;
            if (nibble & 2)
                diff += step >> 1;
            if (nibble & 1)
                diff += step >> 2;
            predictor = (nibble & 8) ? predictor - diff : predictor + diff;
            // Keeps the predictor within 16 bits, so the cast on storing it changes nothing.
            predictor = std::clamp(predictor, -32768, 32767);
            index = std::clamp(index + kImaIndexTable[nibble], 0, 88);
            *out = static_cast<std::int16_t>(predictor);
            out += stride;
        }
    }
    // Handed back for the next packet of the same channel, whose header is compared with it.
    state.predictor = predictor;
    state.index = index;
}

// A variable-length integer of the packet table: up to 5 bytes, 7 bits each, most significant first.
bool ReadVarInt(const unsigned char*& p, const unsigned char* end, std::uint32_t& value)
{
    // Five groups of 7 bits make 35, which needs the wider type; bits above the 32nd are dropped
    // on return. The bytes 0x81 0x00 give 1 x 128 + 0 = 128.
    std::uint64_t result = 0;
    for (int i = 0; i < 5; ++i) {
        if (p >= end)
            return false;
        const unsigned char byte = *p++;
        result = (result << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            value = static_cast<std::uint32_t>(result);
            return true;
        }
    }
    // A fifth byte that still asks for another one makes the entry invalid, and value is left
    // unset.
    return false;
}

std::uint32_t ContainerBytes(std::uint32_t bits)
{
    // Rounds up to whole bytes: 20 bits take 3 bytes.
    return (bits + 7) / 8;
}

} // namespace

// Answers the number of frames per channel, not of samples; out needs room for packetCount x 64 x
// channels samples. With a null state, a local one carries over between the packets of this call
// only.
std::uint32_t DecodeIma4Packets(const unsigned char* packets, std::uint32_t packetCount,
                                std::uint32_t channels, std::int16_t* out, SIma4State* state)
{
    if (channels == 0 || channels > 2)
        return 0;
    SIma4State fresh[2];
    if (!state)
        state = fresh;
    for (std::uint32_t p = 0; p < packetCount; ++p) {
        // A packet holds one 34-byte block per channel, one after the other, while the output is
        // interleaved. In stereo, packet 1 starts at byte 68 and writes from sample 128 on.
        const unsigned char* slice = packets + p * kImaBytesPerChannel * channels;
        std::int16_t* target = out + p * kImaFramesPerPacket * channels;
        // The second channel's block fills the odd samples.
        if (channels == 2)
            DecodeImaChannel(slice + kImaBytesPerChannel, target + 1, 2, state[1]);
        DecodeImaChannel(slice, target, channels, state[0]);
    }
    return packetCount * kImaFramesPerPacket;
}

cCaffDecoder::cCaffDecoder() = default;

cCaffDecoder::~cCaffDecoder()
{
    Close();
}

// Gives a fresh, closed decoder; nothing of this one's state is copied.
std::shared_ptr<IDecoder> cCaffDecoder::Clone()
{
    return std::make_shared<cCaffDecoder>();
}

// Walks from the current position, which the callers leave just past the 8-byte file header, and
// fills m_chunks. Without tables it notes where the cookie and packet table lie; with tables it
// also loads them. A false answer can leave m_chunks partly filled, and both callers reset it.
bool cCaffDecoder::WalkChunks(IAudioFile& file, bool tables)
{
    SChunks& c = m_chunks;
    c = SChunks{};
    const std::uint32_t fileSize = file.GetSize();
    const std::string name = file.GetName();
    // The test for an empty file comes first because fileSize - 1 would wrap round. A single
    // leftover byte at the end is ignored.
    while (fileSize > 0 && file.Tell() < fileSize - 1) {
        unsigned char header[12];
        if (file.Read(header, 12) != 12)
            return false;
        const std::uint32_t type = ReadBe32(header);
        // Only the low 32 bits of the size are used; a chunk never runs past the end of the file.
        std::uint32_t size = static_cast<std::uint32_t>(ReadBe64(header + 4));
        const std::uint32_t position = file.Tell();
        // A data chunk of unknown length carries -1 as its size, which reads as 0xFFFFFFFF here.
        // In a file of 1000 bytes with the chunk body at 100, it is cut to 900.
        const std::uint32_t remaining = fileSize - position;
        if (size > remaining)
            size = remaining;
        if (type == FourCc("data")) {
            // The body opens with a 4-byte edit count, which is not sound data, so offset and size
            // are both moved past it.
            if (size < 4) {
                TOVIK_LOG(this, LOG_WARNING, "cCaffDecoder::Open",
                          "'%s': data chunk of %u bytes at offset %u", name.c_str(), size, position);
                return false;
            }
            c.dataFound = true;
            c.dataOffset = position + 4;
            c.dataSize = size - 4;
        } else if (type == FourCc("desc")) {
            unsigned char desc[32];
            if (size < 32 || file.Read(desc, 32) != 32) {
                TOVIK_LOG(this, LOG_WARNING, "cCaffDecoder::Open",
                          "'%s': description chunk of %u bytes at offset %u", name.c_str(), size, position);
                return false;
            }
            c.descFound = true;
            const std::uint64_t rateBits = ReadBe64(desc);
            // The rate is stored as a big-endian double: its bits are assembled as an integer
            // first and then copied over unchanged.
            std::memcpy(&c.sampleRate, &rateBits, sizeof(double));
            c.formatCode = ReadBe32(desc + 8);
            c.formatFlags = ReadBe32(desc + 12);
            c.bytesPerPacket = ReadBe32(desc + 16);
            c.framesPerPacket = ReadBe32(desc + 20);
            c.channelsPerFrame = ReadBe32(desc + 24);
            c.bitsPerChannel = ReadBe32(desc + 28);
        } else if (type == FourCc("kuki")) {
            c.kukiFound = true;
            // Noted in both modes, because Probe goes back to read the cookie itself.
            c.cookiePosition = position;
            c.cookieSize = size;
            if (tables) {
                if (size > kMaxCookieBytes) {
                    TOVIK_LOG(this, LOG_WARNING, "cCaffDecoder::Open",
                              "'%s': cookie of %u bytes at offset %u", name.c_str(), size, position);
                    return false;
                }
                c.cookie.resize(size);
                if (size > 0 && file.Read(c.cookie.data(), size) != size)
                    return false;
            }
        } else if (type == FourCc("pakt")) {
            // The header is 24 bytes; a smaller chunk has no table at all.
            if (size < 24) {
                TOVIK_LOG(this, LOG_WARNING, "cCaffDecoder::Open",
                          "'%s': packet table of %u bytes at offset %u", name.c_str(), size, position);
                return false;
            }
            unsigned char pakt[24];
            if (file.Read(pakt, 24) != 24)
                return false;
            c.paktFound = true;
            c.tableBytes = size - 24;
            c.tablePosition = position + 24;
            c.packetCount = static_cast<std::int64_t>(ReadBe64(pakt));
            c.validFrames = static_cast<std::int64_t>(ReadBe64(pakt + 8));
            c.primingFrames = static_cast<std::int32_t>(ReadBe32(pakt + 16));
            c.remainderFrames = static_cast<std::int32_t>(ReadBe32(pakt + 20));
            // Every entry takes at least one byte of the table.
            if (c.packetCount < 0 || static_cast<std::uint64_t>(c.packetCount) > c.tableBytes) {
                TOVIK_LOG(this, LOG_WARNING, "cCaffDecoder::Open",
                          "'%s': %lld packets in a table of %u bytes at offset %u", name.c_str(),
                          static_cast<long long>(c.packetCount), c.tableBytes, position);
                return false;
            }
            if (tables) {
                std::vector<unsigned char> table(c.tableBytes);
                if (c.tableBytes > 0 && file.Read(table.data(), c.tableBytes) != c.tableBytes)
                    return false;
                // The check against tableBytes has already bounded the count, so the cast loses
                // nothing and the two arrays cannot outgrow what the file could hold.
                const auto count = static_cast<std::uint32_t>(c.packetCount);
                c.packetSizes.assign(count, 0);
                c.packetOffsets.assign(count, 0);
                const unsigned char* p = table.data();
                const unsigned char* end = p + table.size();
                std::uint64_t offset = 0;
                for (std::uint32_t i = 0; i < count; ++i) {
                    if (!ReadVarInt(p, end, c.packetSizes[i])) {
                        TOVIK_LOG(this, LOG_WARNING, "cCaffDecoder::Open",
                                  "'%s': packet table entry %u at offset %u", name.c_str(), i, position);
                        return false;
                    }
                    // Offsets are running sums from the start of the sound data: sizes 100, 120
                    // and 90 give 0, 100 and 220. A sum beyond 32 bits sticks at the maximum
                    // instead of wrapping to an early packet.
                    c.packetOffsets[i] =
                        static_cast<std::uint32_t>(std::min<std::uint64_t>(offset, UINT32_MAX));
                    offset += c.packetSizes[i];
                }
            }
        }
        // Every chunk ends where its size says, whatever was read of it.
        if (file.SeekSet(std::int64_t(position) + size) == -1)
            return false;
    }
    return true;
}

// Runs on the shared prototype, so it leaves no trace: the chunks are cleared and the file goes
// back to where it stood, whatever the answer.
bool cCaffDecoder::Probe(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return false;
    const std::uint32_t position = file->Tell();
    bool ok = false;
    unsigned char header[8];
    if (file->Read(header, 8) == 8 && std::memcmp(header, "caff", 4) == 0 && ReadBe16(header + 4) == 1 &&
        ReadBe16(header + 6) == 0 && WalkChunks(*file, false) && m_chunks.descFound) {
        // The format code is enough here; Open checks the packet layout, so a file accepted by
        // Probe can still fail to open.
        if (m_chunks.formatCode == kIma4) {
            ok = true;
        } else if (m_chunks.formatCode == kAlac && m_chunks.kukiFound && m_chunks.paktFound &&
                   m_chunks.dataFound && m_chunks.cookieSize <= kMaxCookieBytes) {
            // The walk without tables has skipped over the cookie, so it is read now to see
            // whether the Apple Lossless decoder accepts it.
            std::vector<unsigned char> cookie(m_chunks.cookieSize);
            Alac::SConfig config;
            ok = file->SeekSet(m_chunks.cookiePosition) != -1 &&
                 file->Read(cookie.data(), m_chunks.cookieSize) == m_chunks.cookieSize &&
                 Alac::ParseCookie(cookie.data(), m_chunks.cookieSize, config) == Alac::ALAC_OK;
        }
    }
    m_chunks = SChunks{};
    file->SeekSet(position);
    return ok;
}

// Succeeds only on a closed decoder. The file is taken over at the very end, once nothing can fail
// any more.
bool cCaffDecoder::Open(const std::shared_ptr<IAudioFile>& file)
{
    if (!file || m_open)
        return false;
    const std::uint32_t position = file->Tell();
    const std::string name = file->GetName();
    // Each failure from here on goes through this: the decoder ends up closed and the file back at
    // its old position, so the caller can try something else with it.
    auto fail = [&] {
        Close();
        file->SeekSet(position);
        return false;
    };
    unsigned char header[8];
    if (file->Read(header, 8) != 8 || std::memcmp(header, "caff", 4) != 0 || ReadBe16(header + 4) != 1 ||
        ReadBe16(header + 6) != 0 || !WalkChunks(*file, true) || !m_chunks.descFound)
        return fail();
    // Refers to m_chunks itself, which fail() resets; the log calls that use it therefore come
    // before fail().
    const SChunks& c = m_chunks;
    const double rate = c.sampleRate;
    // Written as a negated range so that a rate that is not a number is rejected too, since each
    // comparison with it is false.
    if (!(rate >= 1.0 && rate <= 1000000.0)) {
        TOVIK_LOG(this, LOG_WARNING, "cCaffDecoder::Open", "'%s': sample rate %g", name.c_str(), rate);
        return fail();
    }
    m_format = WaveFormat{};
    if (c.formatCode == kIma4) {
        // IMA4 packets are 34 bytes per channel and 64 frames; other values cannot be decoded.
        if (c.channelsPerFrame == 0 || c.channelsPerFrame > 2 ||
            c.bytesPerPacket != kImaBytesPerChannel * c.channelsPerFrame ||
            c.framesPerPacket != kImaFramesPerPacket || !c.dataFound) {
            TOVIK_LOG(this, LOG_WARNING, "cCaffDecoder::Open",
                      "'%s': IMA4 with %u channels, %u bytes and %u frames per packet", name.c_str(),
                      c.channelsPerFrame, c.bytesPerPacket, c.framesPerPacket);
            return fail();
        }
        // An incomplete packet at the end is left out: 100 bytes of mono data hold 2 packets of 34
        // bytes, which decode to 2 x 64 x 2 = 256 bytes.
        m_packetBound = c.dataSize / c.bytesPerPacket;
        m_totalBytes = m_packetBound * c.framesPerPacket * c.channelsPerFrame * 2;
        m_format.channels = static_cast<std::uint16_t>(c.channelsPerFrame);
        m_format.blockAlign = static_cast<std::uint16_t>(c.channelsPerFrame * 2);
        m_format.bitsPerSample = 16;
    } else if (c.formatCode == kAlac) {
        if (!c.kukiFound || !c.paktFound || !c.dataFound)
            return fail();
        m_alac = std::make_unique<Alac::CDecoder>();
        if (m_alac->Init(c.cookie.data(), static_cast<std::uint32_t>(c.cookie.size())) != Alac::ALAC_OK)
            return fail();
        const Alac::SConfig& config = m_alac->GetConfig();
        if (c.channelsPerFrame == 0 || c.channelsPerFrame > 8 || c.framesPerPacket == 0 ||
            c.framesPerPacket > Alac::kMaxFrameLength) {
            TOVIK_LOG(this, LOG_WARNING, "cCaffDecoder::Open",
                      "'%s': Apple Lossless with %u channels and %u frames per packet", name.c_str(),
                      c.channelsPerFrame, c.framesPerPacket);
            return fail();
        }
        m_packetBound = static_cast<std::uint32_t>(c.packetCount);
        // Samples are delivered in whole bytes, so a depth of 20 bits is announced as 24.
        const std::uint32_t sampleBytes = ContainerBytes(config.bitDepth);
        m_format.channels = static_cast<std::uint16_t>(c.channelsPerFrame);
        m_format.bitsPerSample = static_cast<std::uint16_t>(sampleBytes * 8);
        m_format.blockAlign = static_cast<std::uint16_t>(c.channelsPerFrame * sampleBytes);
        // The length comes from the packet table's valid frames, not from the number of packets. A
        // count of zero or less gives 0, and a total beyond 32 bits is capped.
        const std::uint64_t total =
            c.validFrames > 0 ? std::uint64_t(c.validFrames) * sampleBytes * c.channelsPerFrame : 0;
        m_totalBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX));
    } else {
        // Known but undecoded codes ("lpcm", "aac ", "MAC3", "MAC6", "ulaw", "alaw", ".mp1" to ".mp3") and
        // unknown ones alike.
        (void)kLpcm, (void)kAac, (void)kMac3, (void)kMac6, (void)kUlaw, (void)kAlaw, (void)kMp1, (void)kMp2,
            (void)kMp3;
        return fail();
    }
    m_format.formatTag = DSound::WAVE_FORMAT_PCM;
    m_format.samplesPerSec = static_cast<std::uint32_t>(rate);
    m_format.avgBytesPerSec = m_format.samplesPerSec * m_format.blockAlign;
    m_format.extraSize = 20;
    m_frameOffset = 0;
    m_currentPacket = 0;
    // Clears what an earlier file left behind, so the first packet starts from its own header.
    std::fill(m_ima, m_ima + 2, SIma4State{});
    if (file->SeekSet(c.dataOffset) == -1)
        return fail();
    m_file = file;
    m_open = true;
    return true;
}

// Can be called again on a closed decoder, and Open also uses it to undo a partial set-up.
void cCaffDecoder::Close()
{
    m_open = false;
    m_file.reset();
    m_alac.reset();
    m_totalBytes = 0;
    m_currentPacket = 0;
    m_packetBound = 0;
    m_frameOffset = 0;
    m_chunks = SChunks{};
}

// The position counts decoded bytes and is rounded down to a whole frame. In stereo IMA4, byte
// 1000 is frame 250, which is packet 3 (from frame 192) at offset 58; the next read decodes that
// packet and skips 58 frames.
bool cCaffDecoder::Seek(std::uint32_t position)
{
    if (!m_open || position >= m_totalBytes)
        return false;
    const std::uint32_t frames = position / m_format.blockAlign;
    const std::uint32_t packet = frames / m_chunks.framesPerPacket;
    // The total can come from the valid-frame count, which may promise more than the packets
    // listed.
    if (packet >= m_packetBound)
        return false;
    m_frameOffset = frames % m_chunks.framesPerPacket;
    m_currentPacket = packet;
    // An IMA4 packet reached by a seek starts from its header.
    std::fill(m_ima, m_ima + 2, SIma4State{});
    // IMA4 packets are all the same size, so the place is a product; Apple Lossless packets vary
    // and need the offset table.
    const std::uint64_t offset =
        m_alac ? m_chunks.packetOffsets[packet] : std::uint64_t(packet) * m_chunks.bytesPerPacket;
    return m_file->SeekSet(std::int64_t(m_chunks.dataOffset) + std::int64_t(offset)) != -1;
}

// After a read that stopped inside a packet, the file and m_currentPacket are already past it.
// This steps both back, so that the next read decodes the packet again and skips the m_frameOffset
// frames already delivered. With an offset of 0, the next packet is the right one.
void cCaffDecoder::ResumeInsidePacket()
{
    if (m_frameOffset == 0 || m_currentPacket == 0)
        return;
    --m_currentPacket;
    const std::uint64_t offset = m_alac ? m_chunks.packetOffsets[m_currentPacket]
                                        : std::uint64_t(m_currentPacket) * m_chunks.bytesPerPacket;
    m_file->SeekSet(std::int64_t(m_chunks.dataOffset) + std::int64_t(offset));
}

bool cCaffDecoder::Read(void* destination, std::uint32_t bytes, std::uint32_t& delivered)
{
    // Set before the first return, so the caller finds a valid count after a failure as well.
    delivered = 0;
    if (!m_open)
        return false;
    // Only whole frames are delivered: a request for less than one delivers nothing and says so.
    if (bytes > 0 && bytes < m_format.blockAlign)
        return false;
    auto* out = static_cast<unsigned char*>(destination);
    return m_alac ? ReadAlac(out, bytes, delivered) : ReadIma4(out, bytes, delivered);
}

bool cCaffDecoder::ReadIma4(unsigned char* destination, std::uint32_t bytes, std::uint32_t& delivered)
{
    const std::uint32_t blockAlign = m_format.blockAlign;
    const std::uint32_t fpp = m_chunks.framesPerPacket;
    const std::uint32_t bpp = m_chunks.bytesPerPacket;
    const std::uint32_t channels = m_format.channels;
    // Only whole frames are delivered.
    const std::uint32_t wanted = bytes / blockAlign * blockAlign;
    // Both blocks go back to the pool on each way out of the function.
    CScratchBlock input(kImaBlock);
    CScratchBlock output(kImaBlock);
    // The number of packets whose decoded frames fill one output block. In stereo a packet decodes
    // to 4 x 64 = 256 bytes, so a pass takes 128; their 128 x 68 = 8704 input bytes fit as well.
    const std::uint32_t perPass = kImaBlock / (blockAlign * fpp);
    // Rounds up to whole packets, counting the frames to be skipped: at offset 58, 10 more frames
    // need (58 + 10 + 63) / 64 = 2 packets.
    std::uint32_t needed = (m_frameOffset + wanted / blockAlign + fpp - 1) / fpp;
    std::uint32_t copied = 0;
    bool first = true;
    bool ok = true;
    while (copied < wanted && needed > 0) {
        // Running out of packets answers false, but what was copied before that is still
        // delivered.
        if (m_currentPacket >= m_packetBound) {
            ok = false;
            break;
        }
        const std::uint32_t k = std::min({perPass, needed, m_packetBound - m_currentPacket});
        const std::uint32_t inBytes = k * bpp;
        const std::uint32_t got = m_file->Read(input.As<unsigned char>(), inBytes);
        if (got < inBytes)
            std::memset(input.As<unsigned char>() + got, 0, inBytes - got); // a short file decodes as silence
        m_currentPacket += k;
        needed -= k;
        // Packet by packet, so that the state before the last one is known.
        for (std::uint32_t p = 0; p < k; ++p) {
            // Overwritten before each packet, so after the loop it holds the state in front of the
            // last packet decoded.
            std::copy(m_ima, m_ima + 2, m_imaBeforeLast);
            DecodeIma4Packets(input.As<unsigned char>() + p * bpp, 1, channels,
                              output.As<std::int16_t>() + p * fpp * channels, m_ima);
        }
        std::uint32_t produced = k * fpp * blockAlign;
        // Only the first pass can begin inside a packet, so only there are frames dropped from the
        // front.
        const std::uint32_t skip = first ? std::min(produced, m_frameOffset * blockAlign) : 0;
        produced -= skip;
        // The last packet may decode more than is still wanted; the surplus is not kept but
        // decoded again by the next read.
        const std::uint32_t n = std::min(produced, wanted - copied);
        std::memcpy(destination + copied, output.As<unsigned char>() + skip, n);
        copied += n;
        first = false;
    }
    delivered = copied;
    // Continuing the example, 58 + 10 = 68 frames leave an offset of 4 in the second packet.
    m_frameOffset = (m_frameOffset + copied / blockAlign) % fpp;
    // A read that decoded nothing leaves the position where it was.
    if (copied == 0)
        return ok;
    // The last packet will be decoded again, so it has to start from the same state as the first
    // time; going on from its end state would change the samples in mid-packet.
    if (m_frameOffset != 0)
        std::copy(m_imaBeforeLast, m_imaBeforeLast + 2, m_ima);
    ResumeInsidePacket();
    return ok;
}

bool cCaffDecoder::ReadAlac(unsigned char* destination, std::uint32_t bytes, std::uint32_t& delivered)
{
    const std::uint32_t blockAlign = m_format.blockAlign;
    const std::uint32_t fpp = m_chunks.framesPerPacket;
    const std::uint32_t wanted = bytes / blockAlign * blockAlign;
    // At the end of the file this answers false with nothing delivered. A read that reaches the
    // end part-way answers true with a smaller count, unlike ReadIma4, so the caller has to look
    // at delivered.
    if (m_currentPacket >= m_packetBound)
        return false;
    // Room for one packet's frames uncompressed and 512 bytes more. The same figure serves as the
    // size limit for a packet read from the file.
    const std::uint32_t blockBytes = blockAlign * fpp + 512;
    const std::uint32_t workBytes = Alac::WorkBytes(m_alac->GetConfig().frameLength);
    CScratchBlock input(blockBytes);
    CScratchBlock output(blockBytes);
    CScratchBlock work(workBytes);
    std::uint32_t copied = 0;
    bool first = true;
    bool ok = true;
    while (copied < wanted && m_currentPacket < m_packetBound) {
        const std::uint32_t packetBytes = m_chunks.packetSizes[m_currentPacket];
        // A packet larger than its frames can take uncompressed is damaged.
        if (packetBytes > blockBytes) {
            TOVIK_LOG(this, LOG_WARNING, "cCaffDecoder::Read", "'%s': packet %u of %u bytes",
                      m_file->GetName().c_str(), m_currentPacket, packetBytes);
            ok = false;
            break;
        }
        const std::uint32_t got = m_file->Read(input.As<unsigned char>(), packetBytes);
        // Counted as soon as the file has moved past the packet, since ResumeInsidePacket expects
        // both to be one ahead.
        ++m_currentPacket;
        std::uint32_t frames = 0;
        if (m_alac->Decode(input.As<std::uint8_t>(), got, output.As<std::uint8_t>(), fpp, m_format.channels,
                           frames, work.As<void>(), workBytes) != Alac::ALAC_OK) {
            ok = false;
            break;
        }
        std::uint32_t produced = frames * blockAlign;
        const std::uint32_t skip = first ? m_frameOffset * blockAlign : 0;
        // Keeps the subtraction below from wrapping, and also marks the end: if the last packet
        // has 1000 frames and all were delivered, the next read decodes it again, finds 1000
        // frames to skip and answers false.
        if (produced <= skip) {
            ok = false;
            break;
        }
        produced -= skip;
        const std::uint32_t n = std::min(produced, wanted - copied);
        std::memcpy(destination + copied, output.As<unsigned char>() + skip, n);
        copied += n;
        first = false;
    }
    delivered = copied;
    // After an error the frames copied from earlier packets still count, so the position matches
    // what the caller received.
    m_frameOffset = (m_frameOffset + copied / blockAlign) % fpp;
    ResumeInsidePacket();
    return ok;
}

} // namespace Tovik
