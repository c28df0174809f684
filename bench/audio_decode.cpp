// Decoding speed. Ogg Vorbis: 60 s of stereo music decoded through the streamed-buffer path (the refills
// of the working thread, with the decoder kept open between refills and reopened for each) beside bare
// sequential ov_read of the same file (the limit). Apple Lossless: 60 s of 16-bit stereo encoded by
// libavcodec, decoded by our decoder and by libavcodec's (the peer), compared sample for sample. The Vorbis
// figures are medians of several runs after a warm-up run.
#include "audio/audio_system.h"
#include "audio/sound_buffer.h"
#include "platform/alac/alac_decoder.h"
#include "platform/dsound/dsound.h"
#include "platform/thread.h"
#include "platform/win32/win32_window.h"

#include "bench_runs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Tovik;
using Clock = std::chrono::steady_clock;

namespace {

// Makes its own test music, encodes it, and times decoders over the result. main writes one
// temporary Ogg file, then InterleavedMedians takes BareVorbis and two forms of StreamedVorbis in
// turn, each returning its own seconds; the file is deleted once those runs are over. AlacBench
// then works in memory: it keeps the encoded packets and the source samples, and both decoders run
// over the same packets. The dummy video driver, the window and manual output have to be set up
// before the first StreamedVorbis call.
constexpr int kRate = 44100;
constexpr int kSeconds = 60;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The value depends on nothing but the channel and the frame index, so blocks of any length join
// without a seam. Channel 0 carries 220 Hz and channel 1 330 Hz under a slow swell between 0.2 and
// 1, plus a faint 3520 Hz tone. The peak is at most 0.3 * 1 + 0.05 = 0.35, so it cannot clip.
float Music(int channel, long i)
{
    const double t = static_cast<double>(i) / kRate;
    return static_cast<float>(0.3 * std::sin(2 * M_PI * (220 + 110 * channel) * t) *
                                  (0.6 + 0.4 * std::sin(t)) +
                              0.05 * std::sin(2 * M_PI * 3520 * t + channel));
}

// Builds the whole Ogg stream in memory and writes it in one go. Samples pass from the analysis
// buffer to blocks, from blocks to packets through the bitrate manager, and from packets to pages.
std::string EncodeVorbis(const std::string& path)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 2, kRate, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    std::string bytes;
    ogg_page page;
    // With all false, a page comes out once libogg has gathered enough data for one; with all
    // true, whatever is waiting is forced out as a page, even a small one.
    auto flush = [&](bool all) {
        while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            bytes.append(reinterpret_cast<char*>(page.header), page.header_len);
            bytes.append(reinterpret_cast<char*>(page.body), page.body_len);
        }
    };
    ogg_packet header, commentPacket, code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &code);
    // Vorbis in Ogg needs the first audio packet to start on a fresh page, so the three header
    // packets are forced out here.
    flush(true);
    long written = 0;
    const long total = static_cast<long>(kRate) * kSeconds;
    while (true) {
        // 60 s is 2,646,000 frames: 645 blocks of 4096, one of 4080, and then a last pass with n =
        // 0.
        const int n = written < total ? static_cast<int>(std::min<long>(4096, total - written)) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 2; ++c)
                    buffer[c][i] = Music(c, written + i);
            written += n;
        }
        // A count of 0 tells libvorbis that the input has ended. The loop below then drains the
        // remaining blocks, which is why the exit test comes after it and not before.
        vorbis_analysis_wrote(&dsp, n);
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                flush(false);
            }
        }
        if (n == 0)
            break;
    }
    flush(true);
    ogg_stream_clear(&stream);
    // The block and the analysis state refer to info, so info is cleared last.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

double BareVorbis(const std::string& path, std::uint64_t& bytes)
{
    const auto start = Clock::now();
    OggVorbis_File file;
    ov_fopen(path.c_str(), &file);
    std::vector<char> buffer(4096);
    // Reset on each call, so repeated runs do not add up. A full decode gives 2,646,000 frames * 4
    // bytes = 10,584,000.
    bytes = 0;
    for (;;) {
        // Asks for little-endian signed 16-bit samples. A call may return less than the buffer
        // holds, so the loop runs until 0 (the end) or a negative error code.
        const long n = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, nullptr);
        if (n <= 0)
            break;
        bytes += static_cast<std::uint64_t>(n);
    }
    ov_clear(&file);
    return Since(start);
}

Win32::LResult Procedure(Win32::HWindow w, std::uint32_t m, Win32::WParam a, Win32::LParam b)
{
    return Win32::DefaultWindowProc(w, m, a, b);
}

// The time of the working thread's passes while a streamed sound plays to its end.
double StreamedVorbis(const std::string& path, bool keep, void* window)
{
    // Set on every call, because runs with the decoder kept and reopened take turns within one
    // process.
    SetKeepStreamDecoders(keep);
    auto system = std::make_shared<cDSAudioSystem>();
    system->SetSelf(system.get(), system);
    if (!system->Initialize(window))
        return -1;
    double passes = 0;
    {
        // The inner scope drops this handle to the sound before Deinitialize is called on the
        // system.
        auto controler = system->LoadSound(path.c_str(), true);
        if (!controler)
            return -1;
        controler->Play();
        std::vector<std::int16_t> period(2048);
        while (controler->IsPlaying()) {
            // Rendering 1024 stereo frames moves playback on. It stays outside the timed span, so
            // the mixing is not counted as decoding.
            DSound::RenderOutput(period.data(), 1024);
            const auto start = Clock::now();
            {
                // Update runs under the audio lock. Taking the lock is part of the measured time,
                // and the closing brace releases it before the clock is read.
                CScopedLock lock(GetAudioLock());
                system->Update();
            }
            passes += Since(start);
        }
    }
    system->Deinitialize();
    return passes;
}

void AlacBench()
{
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_ALAC);
    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_ALAC);
    if (!encoder || !decoder) {
        std::printf("Apple Lossless: libavcodec has no ALAC codec\n");
        return;
    }
    AVCodecContext* enc = avcodec_alloc_context3(encoder);
    enc->sample_rate = kRate;
    // Planar samples: each channel has its own plane in frame->data, while source and both outputs
    // are interleaved left, right.
    enc->sample_fmt = AV_SAMPLE_FMT_S16P;
    av_channel_layout_default(&enc->ch_layout, 2);
    if (avcodec_open2(enc, encoder, nullptr) < 0)
        return;
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::int16_t> source;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const long total = static_cast<long>(kRate) * kSeconds;
    // A fixed seed repeats the same noise on each run with the same C library.
    std::srand(5);
    for (long done = 0; done <= total; done += enc->frame_size) {
        const int n = static_cast<int>(std::min<long>(enc->frame_size, total - done));
        if (n > 0) {
            frame->nb_samples = n;
            frame->format = enc->sample_fmt;
            av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
            // The sample count, format and layout must be set before this call, which sizes the
            // planes from them. av_frame_unref below clears them again, so they are filled in for
            // every block.
            av_frame_get_buffer(frame, 0);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 2; ++c) {
                    // Adds whole-number noise from -32 to 32. The music peaks near 0.35 * 32767 =
                    // 11468, so the sum stays well inside 16 bits.
                    const auto s =
                        static_cast<std::int16_t>(Music(c, done + i) * 32767 + (std::rand() % 65) - 32);
                    reinterpret_cast<std::int16_t*>(frame->data[c])[i] = s;
                    source.push_back(s);
                }
            avcodec_send_frame(enc, frame);
            av_frame_unref(frame);
        } else {
            avcodec_send_frame(enc, nullptr);
        }
        while (avcodec_receive_packet(enc, packet) == 0) {
            // The bytes are copied out because av_packet_unref lets go of the encoder's buffer.
            packets.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
        if (n <= 0)
            break;
    }
    // Ours.
    Alac::CDecoder ours;
    if (ours.Init(enc->extradata, static_cast<std::uint32_t>(enc->extradata_size)) != Alac::ALAC_OK) {
        std::printf("Apple Lossless: our decoder refused libavcodec's cookie\n");
        return;
    }
    const std::uint32_t frameLength = ours.GetConfig().frameLength;
    // The scratch space and the output block are allocated once, ahead of the timing, from the
    // frame length our decoder read out of the cookie.
    std::vector<std::uint8_t> work(Alac::WorkBytes(frameLength));
    std::vector<std::int16_t> oursOut;
    oursOut.reserve(source.size());
    std::vector<std::int16_t> block(std::size_t(frameLength) * 2);
    auto oursDecode = [&] {
        // clear keeps the reserved capacity, so appending up to the source's length does not
        // allocate inside the timed span.
        oursOut.clear();
        const auto start = Clock::now();
        for (const auto& p : packets) {
            std::uint32_t frames = 0;
            ours.Decode(p.data(), static_cast<std::uint32_t>(p.size()),
                        reinterpret_cast<std::uint8_t*>(block.data()), frameLength, 2, frames, work.data(),
                        static_cast<std::uint32_t>(work.size()));
            // A packet may hold fewer than frameLength frames, so just the frames reported by
            // Decode are kept, two samples for each.
            oursOut.insert(oursOut.end(), block.begin(), block.begin() + 2 * frames);
        }
        return Since(start);
    };
    // Peer.
    AVCodecContext* dec = avcodec_alloc_context3(decoder);
    // libavcodec frees extradata together with the context, so it must come from its own
    // allocator. The zeroed padding covers bitstream readers that read past the end. It has to be
    // in place before avcodec_open2.
    dec->extradata =
        static_cast<std::uint8_t*>(av_mallocz(enc->extradata_size + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(dec->extradata, enc->extradata, enc->extradata_size);
    dec->extradata_size = enc->extradata_size;
    dec->sample_rate = kRate;
    av_channel_layout_default(&dec->ch_layout, 2);
    avcodec_open2(dec, decoder, nullptr);
    std::vector<std::int16_t> peerOut;
    peerOut.reserve(source.size());
    auto peerDecode = [&] {
        peerOut.clear();
        const auto start = Clock::now();
        for (const auto& p : packets) {
            // The packet just borrows bytes owned by packets; the cast is needed because AVPacket
            // has no const data pointer.
            packet->data = const_cast<std::uint8_t*>(p.data());
            packet->size = static_cast<int>(p.size());
            avcodec_send_packet(dec, packet);
            while (avcodec_receive_frame(dec, frame) == 0) {
                const auto* left = reinterpret_cast<const std::int16_t*>(frame->data[0]);
                const auto* right = reinterpret_cast<const std::int16_t*>(frame->data[1]);
                for (int i = 0; i < frame->nb_samples; ++i) {
                    // The planes are woven into the order of source. This copying is inside the
                    // peer's time, as the insert is inside ours.
                    peerOut.push_back(left[i]);
                    peerOut.push_back(right[i]);
                }
                av_frame_unref(frame);
            }
        }
        return Since(start);
    };
    // A warm-up of each, then the two take turns five times; the medians are kept.
    const std::vector<double> medians = TovikBench::InterleavedMedians(5, {oursDecode, peerDecode});
    const double oursSeconds = medians[0], peerSeconds = medians[1];
    // Drops the borrowed pointer before the packet is freed; the vectors still own those bytes.
    packet->data = nullptr;
    packet->size = 0;
    // Each run clears its output first, so these hold the last run. The comparison covers length
    // as well as samples, and a lossless codec must match in both.
    const bool exact = oursOut == source && peerOut == source;
    std::printf("Apple Lossless, %d s 16-bit stereo, %zu packets:\n", kSeconds, packets.size());
    std::printf("  ours      : %7.1f ms (%6.0fx real time)\n", oursSeconds * 1000, kSeconds / oursSeconds);
    std::printf("  libavcodec: %7.1f ms (%6.0fx real time)\n", peerSeconds * 1000, kSeconds / peerSeconds);
    // Speed is the inverse of time, so the peer's time goes on top: 50 ms for ours against 40 ms
    // for the peer gives 0.80x.
    std::printf("  speed ours / libavcodec: %.2fx (goal: at least 0.8x); bit-exact with the source: %s\n",
                peerSeconds / oursSeconds, exact ? "yes" : "NO");
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&dec);
    avcodec_free_context(&enc);
}

} // namespace

int main()
{
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps benches running at the same time from sharing a file.
    const std::string path =
        std::string(tmp ? tmp : "/tmp") + "/tovik_decode_bench_" + std::to_string(getpid()) + ".ogg";
    EncodeVorbis(path);
    // Must come before the window is created, so that SDL needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Win32::WindowClassDesc desc;
    desc.procedure = &Procedure;
    desc.className = u"TovikDecodeBench";
    Win32::RegisterWindowClass(desc);
    void* window = Win32::CreateAppWindow(0, u"TovikDecodeBench", u"Bench", Win32::STYLE_WINDOWED_GAME, 0, 0,
                                          64, 64, nullptr, nullptr, nullptr, nullptr);
    DSound::SetOutputMode(DSound::EOutput::Manual);
    // Each decode is run once to warm the page cache and the heap, then the three take turns five times and
    // the median of each is kept.
    constexpr int kRuns = 5;
    std::uint64_t bytes = 0;
    // The medians come back in the order of this list. The bare run also fills bytes, which is
    // printed below as the PCM size.
    const std::vector<double> medians = TovikBench::InterleavedMedians(
        kRuns, {[&] { return BareVorbis(path, bytes); }, [&] { return StreamedVorbis(path, true, window); },
                [&] { return StreamedVorbis(path, false, window); }});
    const double bare = medians[0], kept = medians[1], reopened = medians[2];
    std::printf("Ogg Vorbis, %d s stereo (%.1f MB of PCM):\n", kSeconds, bytes / 1e6);
    std::printf("  bare ov_read (limit)            : %7.1f ms\n", bare * 1000);
    std::printf("  streamed, decoder kept open     : %7.1f ms, %.2fx the bare speed (goal: at least 0.8x)\n",
                kept * 1000, bare / kept);
    std::printf("  streamed, decoder reopened      : %7.1f ms, %.2fx the bare speed\n", reopened * 1000,
                bare / reopened);
    // Every Vorbis run opens the file anew, so it can go only after the last of them.
    std::remove(path.c_str());
    Win32::ShutdownWindowing();
    AlacBench();
    return 0;
}
