// Movie decoding speed: a generated 10-second 1280 x 720 movie, as WebM (VP8) and as Ogg Theora, played
// through the decoders into a 32-bit texture and a Y, U, V, A texture, beside the bare libvpx and
// libtheora decode of the same frames with no copying (the limit); prints frames a second and the ratio.
#include "gfx/theora_decoder.h"
#include "gfx/webm_decoder.h"

#include "../fuzz/movie_decoder_fuzz_support.h"

#include "bench_summary.h"

#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <theora/theoraenc.h>
#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The frame size must stay a multiple of 16 both ways, because Theora codes whole 16-pixel blocks
// and these values are also its frame size; 1280 is 80 blocks and 720 is 45. The same sizes halve
// evenly for the chroma planes.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The WebM times are written as 40 ms a frame, which is 1000 / 25, so a change here means changing
// those literals as well.
constexpr int kFps = 25;
constexpr int kFrames = 10 * kFps;

// A moving picture: diagonal luma bands and drifting colour, different in every frame.
void FillFrame(std::vector<uint8_t>& planes, int frame)
{
    // Planar 4:2:0 without row padding: 921,600 bytes of luma, then two chroma planes of 230,400
    // each, 1,382,400 in all. A caller that passes the same vector again reuses its memory.
    planes.resize(static_cast<size_t>(kWidth) * kHeight * 3 / 2);
    uint8_t* y = planes.data();
    uint8_t* u = y + kWidth * kHeight;
    uint8_t* v = u + kWidth * kHeight / 4;
    // Luma stays within 16 to 235. The bands move 6 pixels a frame: the top left pixel is 16 in
    // frame 0 and 16 + 6 / 3 = 18 in frame 1.
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x)
            y[row * kWidth + x] = static_cast<uint8_t>(16 + ((x + row + frame * 6) / 3) % 220);
    // Chroma stays within 64 to 191; U changes along x and V down the rows, so the two planes
    // differ.
    for (int row = 0; row < kHeight / 2; ++row)
        for (int x = 0; x < kWidth / 2; ++x) {
            u[row * kWidth / 2 + x] = static_cast<uint8_t>(64 + (x + frame * 2) % 128);
            v[row * kWidth / 2 + x] = static_cast<uint8_t>(64 + (row + frame) % 128);
        }
}

// Builds one element: the id, an eight-byte size field, then the body. The size comes from the
// finished body, so nested elements have to be built from the inside out.
std::string Ebml(uint32_t id, const std::string& body)
{
    std::string out;
    // The id goes out high byte first in as few bytes as it needs: 0xA3 takes one byte, 0x4286
    // two, 0x2AD7B1 three and 0x1A45DFA3 four. Its length marker is already part of the value.
    for (int i = id > 0xFFFFFF ? 3 : id > 0xFFFF ? 2 : id > 0xFF ? 1 : 0; i >= 0; --i)
        out.push_back(static_cast<char>((id >> (8 * i)) & 0xFF));
    // A leading 0x01 announces a size field of eight bytes, leaving seven for the value. A
    // four-byte body such as "webm" gets 01 00 00 00 00 00 00 04.
    out.push_back(0x01);
    for (int i = 6; i >= 0; --i)
        out.push_back(static_cast<char>((static_cast<uint64_t>(body.size()) >> (8 * i)) & 0xFF));
    return out + body;
}

// The value is written as eight bytes, high byte first, with leading zeros kept, so a one-byte id
// makes an element of 1 + 8 + 8 = 17 bytes whatever the number.
std::string EbmlUint(uint32_t id, uint64_t value)
{
    std::string body;
    for (int i = 7; i >= 0; --i)
        body.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return Ebml(id, body);
}

// Each movie is held twice: as a complete container file for the decoders under test, and as its
// separate compressed packets, so that the bare loops decode the same data without parsing a
// container.
struct Movies {
    std::vector<std::string> vp8Frames;
    std::string webm;
    std::vector<std::string> theoraHeaders;
    std::vector<std::string> theoraPackets;
    std::string ogg;
};

void EncodeWebm(Movies& movies)
{
    vpx_codec_enc_cfg_t config;
    vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &config, 0);
    config.g_w = kWidth;
    config.g_h = kHeight;
    // Times given to the encoder are in milliseconds.
    config.g_timebase = {1, 1000};
    // With no look-ahead the encoder does not hold frames back to study later ones.
    config.g_lag_in_frames = 0;
    // In kilobits a second, the same target as the 3,000,000 bits a second given to Theora.
    config.rc_target_bitrate = 3000;
    vpx_codec_ctx_t codec;
    vpx_codec_enc_init(&codec, vpx_codec_vp8_cx(), &config, 0);
    // The fastest setting: it shortens the preparation at the cost of compression.
    vpx_codec_control(&codec, VP8E_SET_CPUUSED, 16);
    std::vector<uint8_t> planes;
    // Drains the encoder after a call. The iterator starts at null for each drain, packets that
    // are not frames are passed over, and the bytes are copied because the encoder owns the
    // packet's buffer.
    auto collect = [&] {
        vpx_codec_iter_t iterator = nullptr;
        while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec, &iterator))
            if (packet->kind == VPX_CODEC_CX_FRAME_PKT)
                movies.vp8Frames.emplace_back(static_cast<const char*>(packet->data.frame.buf),
                                              packet->data.frame.sz);
    };
    for (int i = 0; i < kFrames; ++i) {
        FillFrame(planes, i);
        vpx_image_t image;
        // The image only points into planes and copies nothing, so planes must stay unchanged
        // until the encode call returns. Alignment 1 matches the unpadded rows of FillFrame.
        vpx_img_wrap(&image, VPX_IMG_FMT_I420, kWidth, kHeight, 1, planes.data());
        // Frame i starts at i * 40 ms and lasts 40 ms. The first is forced to be a key frame, as a
        // decoder has nothing earlier to build on.
        vpx_codec_encode(&codec, &image, i * 40, 40, i == 0 ? VPX_EFLAG_FORCE_KF : 0, VPX_DL_REALTIME);
        collect();
    }
    // A null image tells the encoder that the input has ended, and the drain after it picks up
    // whatever was still pending.
    vpx_codec_encode(&codec, nullptr, 0, 0, 0, VPX_DL_REALTIME);
    collect();
    vpx_codec_destroy(&codec);

    const std::string header = EbmlUint(0x4286, 1) + EbmlUint(0x42F7, 1) + EbmlUint(0x42F2, 4) +
                               EbmlUint(0x42F3, 8) + Ebml(0x4282, "webm") + EbmlUint(0x4287, 2) +
                               EbmlUint(0x4285, 2);
    const std::string track =
        Ebml(0xAE, EbmlUint(0xD7, 1) + EbmlUint(0x73C5, 1) + EbmlUint(0x83, 1) + Ebml(0x86, "V_VP8") +
                       Ebml(0xE0, EbmlUint(0xB0, kWidth) + EbmlUint(0xBA, kHeight)));
    std::string segment = Ebml(0x1549A966, EbmlUint(0x2AD7B1, 1000000)) + Ebml(0x1654AE6B, track);
    // One cluster a second.
    for (size_t first = 0; first < movies.vp8Frames.size(); first += kFps) {
        // The cluster carries the absolute time of its first frame: the second cluster begins with
        // frame 25, at 1000 ms.
        std::string cluster = EbmlUint(0xE7, first * 40);
        for (size_t i = first; i < first + kFps && i < movies.vp8Frames.size(); ++i) {
            // Block times count from the start of their cluster and are stored in a signed 16-bit
            // field. The largest here is 24 * 40 = 960, written as 03 C0; much longer clusters
            // would overflow it.
            const int relative = static_cast<int>((i - first) * 40);
            std::string block = {static_cast<char>(0x81), static_cast<char>(relative >> 8),
                                 static_cast<char>(relative & 0xFF),
                                 static_cast<char>(i % kFps == 0 ? 0x80 : 0)};
            cluster += Ebml(0xA3, block + movies.vp8Frames[i]);
        }
        segment += Ebml(0x1F43B675, cluster);
    }
    movies.webm = Ebml(0x1A45DFA3, header) + Ebml(0x18538067, segment);
}

void EncodeOgg(Movies& movies)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = kWidth;
    info.frame_height = kHeight;
    info.pic_width = kWidth;
    info.pic_height = kHeight;
    info.fps_numerator = kFps;
    info.fps_denominator = 1;
    info.pixel_fmt = TH_PF_420;
    info.target_bitrate = 3000000;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    // The encoder keeps its own copy of the settings, so they can be cleared at once.
    th_info_clear(&info);
    int speed = 0;
    // The highest speed level depends on the library, so it is asked for and then set.
    th_encode_ctl(encoder, TH_ENCCTL_GET_SPLEVEL_MAX, &speed, sizeof(speed));
    th_encode_ctl(encoder, TH_ENCCTL_SET_SPLEVEL, &speed, sizeof(speed));
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet packet;
    ogg_page page;
    // A page points into memory of the stream that later calls reuse, so header and body are
    // appended to the file straight away.
    auto put = [&](const ogg_page& p) {
        movies.ogg.append(reinterpret_cast<const char*>(p.header), static_cast<size_t>(p.header_len));
        movies.ogg.append(reinterpret_cast<const char*>(p.body), static_cast<size_t>(p.body_len));
    };
    th_comment comment;
    th_comment_init(&comment);
    bool first = true;
    // The header packets must all be taken before the first frame is encoded; the call returns 0
    // once there are no more.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        movies.theoraHeaders.emplace_back(reinterpret_cast<const char*>(packet.packet), packet.bytes);
        ogg_stream_packetin(&stream, &packet);
        // Ogg wants the first header packet alone on the opening page, so the page is forced out
        // before the next packet goes in.
        if (first)
            while (ogg_stream_flush(&stream, &page) > 0)
                put(page);
        first = false;
    }
    // Ends the header pages here, so that the first video packet starts on a fresh page.
    while (ogg_stream_flush(&stream, &page) > 0)
        put(page);
    th_comment_clear(&comment);
    std::vector<uint8_t> planes;
    for (int i = 0; i < kFrames; ++i) {
        FillFrame(planes, i);
        th_ycbcr_buffer buffer;
        buffer[0] = {kWidth, kHeight, kWidth, planes.data()};
        buffer[1] = {kWidth / 2, kHeight / 2, kWidth / 2, planes.data() + kWidth * kHeight};
        // The V plane starts after luma and U: 921,600 * 5 / 4 = 1,152,000 bytes in.
        buffer[2] = {kWidth / 2, kHeight / 2, kWidth / 2, planes.data() + kWidth * kHeight * 5 / 4};
        th_encode_ycbcr_in(encoder, buffer);
        // The flag is true for the last frame only and lets the encoder mark the end of the stream
        // on its final packet.
        while (th_encode_packetout(encoder, i + 1 == kFrames, &packet) > 0) {
            movies.theoraPackets.emplace_back(reinterpret_cast<const char*>(packet.packet), packet.bytes);
            ogg_stream_packetin(&stream, &packet);
        }
        // Hands over pages that are full enough; the rest waits in the stream until the flush
        // after the loop.
        while (ogg_stream_pageout(&stream, &page) > 0)
            put(page);
    }
    while (ogg_stream_flush(&stream, &page) > 0)
        put(page);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
}

const Movies& GetMovies()
{
    // Encoding happens once, on the first call, and later calls share the result.
    static const Movies movies = [] {
        Movies m;
        EncodeWebm(m);
        EncodeOgg(m);
        std::printf("generated %d frames of %dx%d: WebM %.1f MB, Ogg %.1f MB\n", kFrames, kWidth, kHeight,
                    m.webm.size() / 1e6, m.ogg.size() / 1e6);
        return m;
    }();
    return movies;
}

// Times whole passes over a movie as a game would play it, with container parsing and the copy
// into the texture included. Opening and texture creation stay outside the timed loop.
void PlayThroughDecoder(benchmark::State& state, Tovik::CMovieDecoder& decoder, const std::string& name,
                        const std::string& bytes, uint32_t format)
{
    std::shared_ptr<TovikTest::MemoryFileSystem> files = TovikFuzz::FuzzFiles();
    // The decoder opens the movie by name, so the bytes must be stored under that name before
    // Open.
    files->files.clear();
    files->files[name].assign(bytes.begin(), bytes.end());
    if (!decoder.Open(name) || !decoder.Initialize()) {
        state.SkipWithError("the movie does not open");
        return;
    }
    int width = 0, height = 0;
    decoder.GetFrameSize(width, height);
    auto texture = std::make_shared<TovikFuzz::FuzzTexture>(width, height, format);
    int64_t frames = 0;
    for (auto _ : state) {
        decoder.Rewind();
        // The first update advances by no time to get the opening frame; later ones step one frame
        // length, 0.04 s. Frames are counted as they are copied, and a false result ends the pass.
        for (bool more = decoder.Update(0.0f, false); more; more = decoder.Update(1.0f / kFps, false)) {
            decoder.CopyFrame(texture);
            ++frames;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void WebmDecoder(benchmark::State& state, uint32_t format)
{
    Tovik::CWebmDecoder decoder;
    PlayThroughDecoder(state, decoder, "bench.webm", GetMovies().webm, format);
}

void OggDecoder(benchmark::State& state, uint32_t format)
{
    Tovik::COggDecoder decoder;
    PlayThroughDecoder(state, decoder, "bench.ogv", GetMovies().ogg, format);
}

void BareVp8(benchmark::State& state)
{
    const Movies& movies = GetMovies();
    int64_t frames = 0;
    for (auto _ : state) {
        // A new decoder for each pass starts cleanly at the key frame; its setup and release are
        // part of the measured time.
        vpx_codec_ctx_t codec;
        vpx_codec_dec_init(&codec, vpx_codec_vp8_dx(), nullptr, 0);
        for (const std::string& frame : movies.vp8Frames) {
            vpx_codec_decode(&codec, reinterpret_cast<const uint8_t*>(frame.data()),
                             static_cast<unsigned>(frame.size()), nullptr, 1);
            // Fetches the decoded image without reading its pixels, which keeps copying out of the
            // limit.
            vpx_codec_iter_t iterator = nullptr;
            while (const vpx_image_t* image = vpx_codec_get_frame(&codec, &iterator))
                benchmark::DoNotOptimize(image);
            ++frames;
        }
        vpx_codec_destroy(&codec);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BareTheora(benchmark::State& state)
{
    const Movies& movies = GetMovies();
    int64_t frames = 0;
    for (auto _ : state) {
        th_info info;
        th_comment comment;
        th_setup_info* setup = nullptr;
        th_info_init(&info);
        th_comment_init(&comment);
        ogg_packet packet{};
        // The headers go in by their original order, with the first marked as the beginning of the
        // stream; they fill info and setup, which the decoder is then created from.
        for (size_t i = 0; i < movies.theoraHeaders.size(); ++i) {
            packet.packet =
                reinterpret_cast<unsigned char*>(const_cast<char*>(movies.theoraHeaders[i].data()));
            packet.bytes = static_cast<long>(movies.theoraHeaders[i].size());
            packet.b_o_s = i == 0;
            th_decode_headerin(&info, &comment, &setup, &packet);
        }
        th_dec_ctx* decoder = th_decode_alloc(&info, setup);
        int level = 0;
        // Level 0 turns post-processing off, leaving the plain decode.
        th_decode_ctl(decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
        ogg_int64_t granule = 0;
        for (const std::string& data : movies.theoraPackets) {
            packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(data.data()));
            packet.bytes = static_cast<long>(data.size());
            packet.b_o_s = 0;
            // -1 means that the packet carries no position of its own, so the decoder counts on
            // from the previous frame.
            packet.granulepos = -1;
            th_decode_packetin(decoder, &packet, &granule);
            ++frames;
        }
        th_decode_free(decoder);
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// A pass over the movie takes about a second, so a run is mostly one pass: each benchmark is warmed up
// first and the median of five runs is kept (a pass on a cold heap pays for every fresh page of its frames).
void MovieRuns(benchmark::internal::Benchmark* b)
{
    // Two of these settings are relied on in main: the warm-up time becomes part of the run name
    // that the median lookup matches, and its printed text states 5 runs.
    b->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->Repetitions(5);
}

} // namespace

// The capture name is joined to the function name, giving "WebmDecoder/argb"; the rows in main
// must spell it the same way.
BENCHMARK_CAPTURE(WebmDecoder, argb, Tovik::TEXTURE_FORMAT_ARGB8888)->Apply(MovieRuns);
BENCHMARK_CAPTURE(WebmDecoder, yuva, Tovik::TEXTURE_FORMAT_YUVA)->Apply(MovieRuns);
BENCHMARK(BareVp8)->Apply(MovieRuns);
BENCHMARK_CAPTURE(OggDecoder, argb, Tovik::TEXTURE_FORMAT_ARGB8888)->Apply(MovieRuns);
BENCHMARK_CAPTURE(OggDecoder, yuva, Tovik::TEXTURE_FORMAT_YUVA)->Apply(MovieRuns);
BENCHMARK(BareTheora)->Apply(MovieRuns);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Encodes both movies up front, so the line about their sizes is printed ahead of the results.
    GetMovies();
    TovikBench::CounterSummary reporter("fps");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const struct {
        const char* name;
        const char* bare;
    } rows[] = {{"WebmDecoder/argb", "BareVp8"},
                {"WebmDecoder/yuva", "BareVp8"},
                {"OggDecoder/argb", "BareTheora"},
                {"OggDecoder/yuva", "BareTheora"}};
    // The median of a benchmark's runs, whose name carries the run settings after the benchmark's own.
    auto median = [&](const std::string& name) {
        // Matches names that start with the benchmark's own name and the warm-up setting and end
        // in "_median", which skips the single runs, the mean and the deviation.
        for (const auto& [run, value] : reporter.values)
            if (run.rfind(name + "/min_warmup_time", 0) == 0 && run.size() > 7 &&
                run.compare(run.size() - 7, 7, "_median") == 0)
                return value;
        // Zero stands for a benchmark that did not run, for example one left out by a filter on
        // the command line.
        return 0.0;
    };
    for (const auto& row : rows) {
        const double ours = median(row.name);
        const double bare = median(row.bare);
        // Skips a row when either side is absent, which also avoids dividing by zero. With 300
        // frames a second against a bare 400, the ratio is 0.75 and meets the goal.
        if (ours > 0 && bare > 0)
            std::printf(
                "movie_decode %s: %.0f frames/s into the texture, bare decode %.0f frames/s, ratio %.2f "
                "(goal at least 0.70; medians of 5 runs)\n",
                row.name, ours, bare, ours / bare);
    }
    return 0;
}
