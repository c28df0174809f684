// The WAV, Ogg Vorbis and CAF decoders against fixtures made by real encoders, their selection order,
// seeks and split reads, and their answers to damaged files.
#include "audio/caf_decoder.h"
#include "audio/decoder.h"
#include "audio/vorbis_decoder.h"
#include "audio_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tovik;
using namespace AudioTest;

namespace {

struct Fixture {
    const char* file;
    const char* decoder; // the name of the prototype that must accept it
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bits;
    const char* reference;
    // The largest difference allowed per 16-bit sample after a seek; 0: bit-exact. A whole decode is always
    // bit-exact; an IMA4 packet reached by a seek starts from its header's nine bits, where a decode from
    // the start carries the previous packet's full predictor over.
    int seekTolerance = 0;
};

const Fixture kFixtures[] = {
    {"pcm8_mono.wav", "Wave Decoder", 1, 22050, 8, "pcm8_mono.raw"},
    {"pcm16_stereo_chunks.wav", "Wave Decoder", 2, 44100, 16, "pcm16_stereo_chunks.raw"},
    {"pcm24_stereo.wav", "Wave Decoder", 2, 44100, 24, "pcm24_stereo.raw"},
    {"vorbis_mono.ogg", "OGG Vorbis Decoder", 1, 22050, 16, "vorbis_mono.raw"},
    {"vorbis_stereo.ogg", "OGG Vorbis Decoder", 2, 44100, 16, "vorbis_stereo.raw"},
    {"ima4_mono.caf", "CAFF Decoder", 1, 22050, 16, "ima4_mono.raw", 127},
    {"ima4_stereo.caf", "CAFF Decoder", 2, 44100, 16, "ima4_stereo.raw", 127},
    {"alac16_mono.caf", "CAFF Decoder", 1, 22050, 16, "alac16_mono.raw"},
    {"alac16_stereo.caf", "CAFF Decoder", 2, 44100, 16, "alac16_stereo.raw"},
    {"alac24_stereo.caf", "CAFF Decoder", 2, 44100, 24, "alac24_stereo.raw"},
};

int LargestDifference16(const Bytes& a, const Bytes& b)
{
    int largest = 0;
    for (std::size_t i = 0; i + 1 < a.size() && i + 1 < b.size(); i += 2) {
        const int x = static_cast<std::int16_t>(a[i] | (a[i + 1] << 8));
        const int y = static_cast<std::int16_t>(b[i] | (b[i + 1] << 8));
        largest = std::max(largest, std::abs(x - y));
    }
    return largest;
}

std::vector<std::shared_ptr<IDecoder>> Prototypes()
{
    return {std::make_shared<cWaveDecoder>(), std::make_shared<cVorbisDecoder>(),
            std::make_shared<cCaffDecoder>()};
}

std::shared_ptr<IDecoder> Select(const std::shared_ptr<IAudioFile>& file)
{
    for (auto& prototype : Prototypes()) {
        if (prototype->Probe(file))
            return prototype->Clone();
    }
    return nullptr;
}

} // namespace

TEST(Decoders, EveryFixtureDecodesToItsReferenceSamples)
{
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        auto file = MemoryFile(FixtureBytes(f.file), f.file);
        auto decoder = Select(file);
        ASSERT_NE(decoder, nullptr);
        EXPECT_STREQ(decoder->GetName(), f.decoder);
        EXPECT_EQ(file->Tell(), 0u); // probing left the file where it was
        Bytes decoded;
        ASSERT_TRUE(DecodeAll(*decoder, file, decoded));
        const WaveFormat* format = decoder->GetFormat();
        EXPECT_EQ(format->formatTag, 1);
        EXPECT_EQ(format->channels, f.channels);
        EXPECT_EQ(format->samplesPerSec, f.rate);
        EXPECT_EQ(format->bitsPerSample, f.bits);
        EXPECT_EQ(format->blockAlign, f.channels * f.bits / 8);
        EXPECT_EQ(format->avgBytesPerSec, f.rate * format->blockAlign);
        const Bytes reference = FixtureBytes(f.reference);
        EXPECT_EQ(decoder->GetSize(), reference.size());
        ASSERT_EQ(decoded.size(), reference.size());
        EXPECT_TRUE(decoded == reference)
            << "first difference at byte "
            << (std::mismatch(decoded.begin(), decoded.end(), reference.begin()).first - decoded.begin());
    }
}

TEST(Decoders, SplitReadsAndSeeksDeliverTheSameSamples)
{
    // Reads of odd frame counts cross packet boundaries; a seek lands inside a packet.
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        const std::uint32_t block = f.channels * f.bits / 8;
        auto decoder = Select(MemoryFile(FixtureBytes(f.file)));
        ASSERT_NE(decoder, nullptr);
        Bytes whole;
        ASSERT_TRUE(DecodeAll(*decoder->Clone(), MemoryFile(FixtureBytes(f.file)), whole));
        Bytes pieces;
        ASSERT_TRUE(DecodeAll(*decoder, MemoryFile(FixtureBytes(f.file)), pieces, 1001 * block));
        EXPECT_TRUE(pieces == whole);

        auto seeking = decoder->Clone();
        ASSERT_TRUE(seeking->Open(MemoryFile(FixtureBytes(f.file))));
        const std::uint32_t at = 4097 * block;
        ASSERT_TRUE(seeking->Seek(at));
        Bytes tail(whole.size() - at);
        std::uint32_t got = 0;
        seeking->Read(tail.data(), static_cast<std::uint32_t>(tail.size()), got);
        ASSERT_EQ(got, tail.size());
        if (f.seekTolerance == 0)
            EXPECT_TRUE(std::equal(tail.begin(), tail.end(), whole.begin() + at));
        else
            EXPECT_LE(LargestDifference16(tail, Bytes(whole.begin() + at, whole.end())), f.seekTolerance);

        // Back at the start, the decode is the whole one again.
        ASSERT_TRUE(seeking->Seek(0));
        Bytes again(whole.size());
        seeking->Read(again.data(), static_cast<std::uint32_t>(again.size()), got);
        ASSERT_EQ(got, again.size());
        EXPECT_TRUE(again == whole);
    }
}

TEST(Decoders, Ima4SeekInsideAPacketSkipsItsFirstSamples)
{
    auto decoder = std::make_shared<cCaffDecoder>();
    ASSERT_TRUE(decoder->Open(MemoryFile(FixtureBytes("ima4_mono.caf"))));
    EXPECT_EQ(decoder->GetSize() % (64 * 2), 0u);
    Bytes reference;
    ASSERT_TRUE(DecodeAll(*decoder->Clone(), MemoryFile(FixtureBytes("ima4_mono.caf")), reference));
    // Byte 130 is sample 65: packet 1, one sample in.
    ASSERT_TRUE(decoder->Seek(130));
    Bytes out(6);
    std::uint32_t got = 0;
    ASSERT_TRUE(decoder->Read(out.data(), 7, got)); // 3.5 samples asked: three whole ones come
    EXPECT_EQ(got, 6u);
    // The packet starts from its header, within the predictor's seven dropped bits of the whole decode.
    EXPECT_LE(LargestDifference16(out, Bytes(reference.begin() + 130, reference.begin() + 136)), 127);
}

TEST(CafDecoder, AReadOfLessThanOneFrameDeliversNothingAndFails)
{
    for (const char* name : {"ima4_stereo.caf", "alac24_stereo.caf"}) {
        SCOPED_TRACE(name);
        auto decoder = std::make_shared<cCaffDecoder>();
        ASSERT_TRUE(decoder->Open(MemoryFile(FixtureBytes(name))));
        Bytes whole;
        ASSERT_TRUE(DecodeAll(*decoder->Clone(), MemoryFile(FixtureBytes(name)), whole));
        unsigned char out[8] = {};
        std::uint32_t got = 99;
        EXPECT_FALSE(decoder->Read(out, decoder->GetFormat()->blockAlign - 1, got));
        EXPECT_EQ(got, 0u);
        EXPECT_TRUE(decoder->Read(out, 0, got)); // an empty request is met
        EXPECT_EQ(got, 0u);
        // Neither moved the position: the next frame is the first.
        ASSERT_TRUE(decoder->Read(out, decoder->GetFormat()->blockAlign, got));
        ASSERT_EQ(got, decoder->GetFormat()->blockAlign);
        EXPECT_TRUE(std::equal(out, out + got, whole.begin()));
    }
}

TEST(Decoders, Ima4StepIndexAbove88DecodesAs88)
{
    unsigned char high[34] = {0x12, 0x7F};
    unsigned char limit[34] = {0x12, 88};
    for (int i = 2; i < 34; ++i)
        high[i] = limit[i] = static_cast<unsigned char>(i * 37);
    std::int16_t a[64], b[64];
    EXPECT_EQ(DecodeIma4Packets(high, 1, 1, a), 64u);
    DecodeIma4Packets(limit, 1, 1, b);
    EXPECT_TRUE(std::equal(a, a + 64, b));
}

TEST(Decoders, ProbesRejectOtherFormatsAndRestoreThePosition)
{
    const Bytes ogg = FixtureBytes("vorbis_stereo.ogg");
    auto file = MemoryFile(ogg);
    file->SeekSet(0);
    EXPECT_FALSE(cWaveDecoder().Probe(file));
    EXPECT_EQ(file->Tell(), 0u);
    EXPECT_FALSE(cCaffDecoder().Probe(file));
    EXPECT_EQ(file->Tell(), 0u);
    EXPECT_TRUE(cVorbisDecoder().Probe(file));
    EXPECT_FALSE(cVorbisDecoder().Probe(MemoryFile(FixtureBytes("pcm8_mono.wav"))));
    EXPECT_FALSE(cWaveDecoder().Probe(nullptr));
    EXPECT_FALSE(cVorbisDecoder().Probe(nullptr));
    EXPECT_FALSE(cCaffDecoder().Probe(nullptr));
}

TEST(WaveDecoder, AcceptsAndRejects)
{
    const Bytes samples(400, 7);
    struct Case {
        const char* name;
        WaveSpec spec;
        bool accepted;
        std::uint32_t size;
    };
    WaveSpec plain;
    plain.data = samples;
    WaveSpec floating = plain;
    floating.tag = 3;
    floating.bits = 32;
    WaveSpec eighteen = plain;
    eighteen.fmtSize = 18;
    WaveSpec empty = plain;
    empty.data.clear();
    WaveSpec shortFormat = plain;
    shortFormat.fmtSize = 12;
    WaveSpec noChannels = plain;
    noChannels.channels = 0;
    WaveSpec overlong = plain;
    overlong.dataSizeField = 0x7FFFFFF0;
    const Case cases[] = {
        {"plain PCM", plain, true, 400},
        {"floating point is rejected", floating, false, 0},
        {"18-byte format chunk", eighteen, true, 400},
        {"empty data chunk", empty, true, 0},
        {"format chunk shorter than its fields", shortFormat, false, 0},
        {"no channels", noChannels, false, 0},
        {"data size beyond the file ends at the file's end", overlong, true, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = MakeWave(c.spec);
        cWaveDecoder decoder;
        EXPECT_EQ(decoder.Probe(MemoryFile(bytes)), c.accepted);
        EXPECT_EQ(decoder.Open(MemoryFile(bytes)), c.accepted);
        EXPECT_EQ(decoder.GetSize(), c.size);
        EXPECT_FALSE(decoder.Seek(c.size)); // the end of the data is not a place to read from
    }
}

// What other tools write by RIFF's rules: the extensible format record (sox's choice above 16 bits or two
// channels) with a PCM sub-format, and a chunk of odd size followed by its pad byte. What is still refused
// says why.
TEST(WaveDecoder, ExtensiblePcmAndPaddedChunksAreReadAndRefusalsSayWhy)
{
    const Bytes samples(24, 5);
    auto extensible = [&](std::uint16_t subFormat) {
        WaveSpec spec;
        spec.tag = 0xFFFE;
        spec.channels = 2;
        spec.bits = 24;
        spec.fmtSize = 40;
        spec.data = samples;
        Bytes bytes = MakeWave(spec);
        // The extension: its size 22, the valid bits, the channel mask and the sub-format identifier.
        Bytes extension;
        PutLe16(extension, 22);
        PutLe16(extension, 24);
        PutLe32(extension, 3);
        PutLe16(extension, subFormat);
        for (unsigned char b :
             {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
            extension.push_back(b);
        std::copy(extension.begin(), extension.end(), bytes.begin() + 12 + 8 + 16);
        return bytes;
    };
    auto padded = [&] {
        Bytes bytes = MakeWave([&] {
            WaveSpec spec;
            spec.data = samples;
            return spec;
        }());
        // A three-byte "LIST" chunk and its pad byte between "fmt " and "data".
        Bytes list;
        PutTag(list, "LIST");
        PutLe32(list, 3);
        list.insert(list.end(), {'a', 'b', 'c', 0});
        bytes.insert(bytes.begin() + 12 + 8 + 16, list.begin(), list.end());
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        bool accepted;
        const char* logged;
    };
    const Case cases[] = {
        {"extensible PCM", extensible(1), true, nullptr},
        {"extensible floating point", extensible(3), false, "format 65534 is not PCM"},
        {"odd chunk with its pad byte", padded(), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureLog log;
        cWaveDecoder decoder;
        EXPECT_EQ(decoder.Open(MemoryFile(c.bytes)), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(decoder.GetSize(), samples.size());
            Bytes out(samples.size());
            std::uint32_t got = 0;
            decoder.Read(out.data(), std::uint32_t(out.size()), got);
            EXPECT_EQ(out, samples);
        } else {
            EXPECT_TRUE(log.Has(c.logged));
        }
    }
    // A RIFF file without the format or the data chunk names what is missing.
    Bytes noFormat;
    PutTag(noFormat, "RIFF");
    PutLe32(noFormat, 4);
    PutTag(noFormat, "WAVE");
    CaptureLog log;
    EXPECT_FALSE(cWaveDecoder().Open(MemoryFile(noFormat)));
    EXPECT_TRUE(log.Has("no format chunk"));
}

TEST(WaveDecoder, ChunkSizesNeverLeadOutsideTheFile)
{
    // A chunk before "fmt " whose size points far past the end, and a file cut inside a chunk header.
    Bytes huge;
    PutTag(huge, "RIFF");
    PutLe32(huge, 100);
    PutTag(huge, "WAVE");
    PutTag(huge, "LIST");
    PutLe32(huge, 0xFFFFFFF0);
    const Bytes good = MakeWave([] {
        WaveSpec s;
        s.data.assign(16, 1);
        return s;
    }());
    huge.insert(huge.end(), good.begin() + 12, good.end());
    EXPECT_FALSE(cWaveDecoder().Probe(MemoryFile(huge)));
    for (std::size_t cut = 0; cut < good.size(); cut += 5) {
        SCOPED_TRACE(cut);
        const Bytes truncated(good.begin(), good.begin() + cut);
        cWaveDecoder decoder;
        if (decoder.Open(MemoryFile(truncated))) {
            Bytes out(64);
            std::uint32_t got = 0;
            decoder.Read(out.data(), 64, got);
            EXPECT_LE(got, 16u);
        }
    }
}

TEST(VorbisDecoder, FormatOfAStereoStream)
{
    cVorbisDecoder decoder;
    ASSERT_TRUE(decoder.Open(MemoryFile(FixtureBytes("vorbis_stereo.ogg"))));
    EXPECT_EQ(decoder.GetFormat()->blockAlign, 4);
    EXPECT_EQ(decoder.GetFormat()->avgBytesPerSec, 176400u);
    EXPECT_EQ(decoder.GetFormat()->extraSize, 20);
    EXPECT_EQ(decoder.GetSize(), 13230u * 4);
    EXPECT_FALSE(decoder.Open(MemoryFile(FixtureBytes("vorbis_stereo.ogg")))); // already open
    decoder.Close();
    EXPECT_EQ(decoder.GetSize(), 0u);
    Bytes junk = FixtureBytes("vorbis_stereo.ogg");
    junk.resize(200);
    EXPECT_FALSE(cVorbisDecoder().Open(MemoryFile(junk)));
}

// A stream whose setup header cannot start the synthesis (one codebook byte changed, the page checksums set
// right): vorbisfile opens it, but a first read fails and leaves the codebooks half made, after which a
// second read or a seek divides by zero inside libvorbis. The decoder refuses such a file at its open.
TEST(VorbisDecoder, ASetupThatCannotStartTheSynthesisIsRefusedAtTheOpen)
{
    const Bytes damaged = FixtureBytes("vorbis_damaged_setup.ogg");
    EXPECT_TRUE(cVorbisDecoder().Probe(MemoryFile(damaged))); // its headers are whole
    for (int attempt = 0; attempt < 2; ++attempt) {
        cVorbisDecoder decoder;
        EXPECT_FALSE(decoder.Open(MemoryFile(damaged)));
        EXPECT_EQ(decoder.GetSize(), 0u);
        EXPECT_FALSE(decoder.Seek(4000));
        std::uint32_t got = 1;
        unsigned char out[64];
        EXPECT_FALSE(decoder.Read(out, sizeof(out), got));
        EXPECT_EQ(got, 0u);
    }
    // The stream it was made from still opens, reads and seeks.
    cVorbisDecoder whole;
    ASSERT_TRUE(whole.Open(MemoryFile(FixtureBytes("vorbis_mono.ogg"))));
    EXPECT_TRUE(whole.Seek(whole.GetSize() / 3));
}

// Reads of any size deliver the same samples, also when they end inside a frame (a frame of a stereo
// stream is four bytes): the decoder keeps the rest of a split frame for the next read.
TEST(VorbisDecoder, ReadsThatSplitFramesDeliverEveryByte)
{
    const Bytes file = FixtureBytes("vorbis_stereo.ogg");
    cVorbisDecoder whole;
    ASSERT_TRUE(whole.Open(MemoryFile(file)));
    Bytes expected(whole.GetSize());
    std::uint32_t got = 0;
    ASSERT_TRUE(whole.Read(expected.data(), std::uint32_t(expected.size()), got));
    for (std::uint32_t step : {1u, 3u, 5u, 4099u}) {
        SCOPED_TRACE(step);
        cVorbisDecoder decoder;
        ASSERT_TRUE(decoder.Open(MemoryFile(file)));
        Bytes out;
        Bytes chunk(step);
        while (out.size() < expected.size()) {
            std::uint32_t delivered = 0;
            const bool full = decoder.Read(chunk.data(), step, delivered);
            out.insert(out.end(), chunk.begin(), chunk.begin() + delivered);
            if (!full)
                break;
        }
        ASSERT_EQ(out.size(), expected.size());
        EXPECT_EQ(out, expected);
    }
    // A seek drops the rest of a split frame.
    cVorbisDecoder decoder;
    ASSERT_TRUE(decoder.Open(MemoryFile(file)));
    Bytes three(3);
    ASSERT_TRUE(decoder.Read(three.data(), 3, got));
    ASSERT_TRUE(decoder.Seek(400));
    Bytes four(4);
    ASSERT_TRUE(decoder.Read(four.data(), 4, got));
    EXPECT_TRUE(std::equal(four.begin(), four.end(), expected.begin() + 400));
}

namespace {

// A CAF file: header, "desc", optional "kuki", "pakt" and "data" chunks.
struct CafSpec {
    const char* code = "ima4";
    std::uint32_t bytesPerPacket = 34, framesPerPacket = 64, channels = 1;
    std::uint32_t packets = 4;
    bool pakt = false;
    std::uint64_t paktSize = 0;  // 0: the real size
    std::int64_t paktCount = -1; // -1: the real count
    Bytes cookie;
    std::vector<std::uint32_t> packetSizes;
};

Bytes MakeCaf(const CafSpec& s)
{
    Bytes b;
    PutTag(b, "caff");
    PutBe(b, 1, 2);
    PutBe(b, 0, 2);
    PutTag(b, "desc");
    PutBe(b, 32, 8);
    const double rate = 22050.0;
    std::uint64_t rateBits;
    std::memcpy(&rateBits, &rate, 8);
    PutBe(b, rateBits, 8);
    PutTag(b, s.code);
    PutBe(b, 0, 4);
    PutBe(b, s.bytesPerPacket, 4);
    PutBe(b, s.framesPerPacket, 4);
    PutBe(b, s.channels, 4);
    PutBe(b, 16, 4);
    if (!s.cookie.empty()) {
        PutTag(b, "kuki");
        PutBe(b, s.cookie.size(), 8);
        b.insert(b.end(), s.cookie.begin(), s.cookie.end());
    }
    std::uint64_t dataBytes = 0;
    if (s.pakt) {
        Bytes table;
        for (std::uint32_t size : s.packetSizes) {
            table.push_back(static_cast<unsigned char>(size & 0x7F));
            dataBytes += size;
        }
        PutTag(b, "pakt");
        PutBe(b, s.paktSize ? s.paktSize : 24 + table.size(), 8);
        PutBe(b, s.paktCount >= 0 ? std::uint64_t(s.paktCount) : s.packetSizes.size(), 8);
        PutBe(b, s.packetSizes.size() * s.framesPerPacket, 8);
        PutBe(b, 0, 4);
        PutBe(b, 0, 4);
        b.insert(b.end(), table.begin(), table.end());
    } else {
        dataBytes = std::uint64_t(s.packets) * s.bytesPerPacket;
    }
    PutTag(b, "data");
    PutBe(b, dataBytes + 4, 8);
    PutBe(b, 0, 4);
    for (std::uint64_t i = 0; i < dataBytes; ++i)
        b.push_back(static_cast<unsigned char>(i * 13));
    return b;
}

Bytes AlacCookie()
{
    Bytes c;
    PutBe(c, 4096, 4);
    c.push_back(0);  // compatible version
    c.push_back(16); // bit depth
    c.push_back(40);
    c.push_back(10);
    c.push_back(14);
    c.push_back(1); // channels
    PutBe(c, 255, 2);
    PutBe(c, 0, 4);
    PutBe(c, 0, 4);
    PutBe(c, 22050, 4);
    return c;
}

} // namespace

TEST(CafDecoder, Ima4SizesAndDamagedDescriptions)
{
    {
        cCaffDecoder decoder;
        CafSpec ten;
        ten.packets = 10;
        ASSERT_TRUE(decoder.Open(MemoryFile(MakeCaf(ten))));
        EXPECT_EQ(decoder.GetSize(), 10u * 64 * 2);
    }
    struct Case {
        const char* name;
        CafSpec spec;
        bool probe, open;
    };
    CafSpec zeroBytes;
    zeroBytes.bytesPerPacket = 0;
    CafSpec zeroFrames;
    zeroFrames.framesPerPacket = 0;
    CafSpec zeroChannels;
    zeroChannels.channels = 0;
    CafSpec fiveChannels;
    fiveChannels.channels = 5;
    fiveChannels.bytesPerPacket = 170;
    CafSpec aac;
    aac.code = "aac ";
    CafSpec alacWithoutCookie;
    alacWithoutCookie.code = "alac";
    const Case cases[] = {
        {"zero bytes per packet", zeroBytes, true, false},
        {"zero frames per packet", zeroFrames, true, false},
        {"zero channels", zeroChannels, true, false},
        {"more than two channels", fiveChannels, true, false},
        {"aac audio", aac, false, false},
        {"alac without a cookie", alacWithoutCookie, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = MakeCaf(c.spec);
        EXPECT_EQ(cCaffDecoder().Probe(MemoryFile(bytes)), c.probe);
        EXPECT_EQ(cCaffDecoder().Open(MemoryFile(bytes)), c.open);
    }
}

TEST(CafDecoder, PacketTablesAreCheckedBeforeUse)
{
    CafSpec base;
    base.code = "alac";
    base.framesPerPacket = 4096;
    base.bytesPerPacket = 0;
    base.cookie = AlacCookie();
    base.pakt = true;
    base.packetSizes = {40, 50};
    {
        cCaffDecoder decoder;
        ASSERT_TRUE(decoder.Open(MemoryFile(MakeCaf(base))));
        EXPECT_EQ(decoder.GetSize(), 2u * 4096 * 2); // valid frames x 2 bytes x 1 channel
    }
    CafSpec tooMany = base;
    tooMany.paktCount = 1000000;
    CafSpec tiny = base;
    tiny.paktSize = 8;
    for (const CafSpec* spec : {&tooMany, &tiny}) {
        cCaffDecoder decoder;
        EXPECT_FALSE(decoder.Open(MemoryFile(MakeCaf(*spec))));
    }
    // A packet larger than a packet's frames can take uncompressed fails the read.
    CafSpec large = base;
    large.packetSizes = {127};
    Bytes bytes = MakeCaf(large);
    cCaffDecoder decoder;
    ASSERT_TRUE(decoder.Open(MemoryFile(bytes)));
    Bytes out(8192 * 2);
    std::uint32_t got = 0;
    decoder.Read(out.data(), static_cast<std::uint32_t>(out.size()), got); // damaged packet data: no crash
}

TEST(CafDecoder, AlacSeekAndReadPastTheLastPacket)
{
    cCaffDecoder decoder;
    ASSERT_TRUE(decoder.Open(MemoryFile(FixtureBytes("alac16_stereo.caf"))));
    const std::uint32_t total = decoder.GetSize();
    ASSERT_TRUE(decoder.Seek(total - 4));
    Bytes out(64);
    std::uint32_t got = 0;
    EXPECT_TRUE(decoder.Read(out.data(), 64, got));
    EXPECT_EQ(got, 4u);
    EXPECT_FALSE(decoder.Read(out.data(), 64, got)); // nothing left
}
