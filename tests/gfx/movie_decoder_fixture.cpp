// Encoders and writers of the test movies (VP8 in WebM, Theora in Ogg) and the memory texture.
#include "movie_decoder_fixture.h"

#include "gfx/gfx_renderer.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace TovikTest {

namespace {

// Lays the Y, U and V planes back to back without row padding. Chroma sizes round up: 5 x 3 gives
// 15 luma bytes and 3 * 2 = 6 bytes for each chroma plane, 27 in all.
std::vector<uint8_t> FlatPlanes(const FlatFrame& frame, int width, int height)
{
    const size_t luma = static_cast<size_t>(width) * height;
    const size_t chroma = static_cast<size_t>((width + 1) / 2) * ((height + 1) / 2);
    std::vector<uint8_t> planes(luma + 2 * chroma);
    std::memset(planes.data(), frame.y, luma);
    std::memset(planes.data() + luma, frame.u, chroma);
    std::memset(planes.data() + luma + chroma, frame.v, chroma);
    return planes;
}

// EBML writing: an ID, an 8-byte size and the body.
void PutId(std::string& out, uint32_t id)
{
    // EBML IDs carry their own length marker in the leading bits, so they are written as they
    // stand, without leading zero bytes: 0x4286 takes two bytes and 0xA3 one.
    int bytes = id > 0xFFFFFF ? 4 : id > 0xFFFF ? 3 : id > 0xFF ? 2 : 1;
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((id >> (8 * i)) & 0xFF));
}

// The size comes before the body, so nested elements are built from the inside out. The first size
// byte, 0x01, announces an eight-byte size and leaves 56 bits for the value: a body of 4 bytes
// gets 01 00 00 00 00 00 00 04.
std::string Element(uint32_t id, const std::string& body)
{
    std::string out;
    PutId(out, id);
    out.push_back(static_cast<char>(0x01));
    const uint64_t size = body.size();
    for (int i = 6; i >= 0; --i)
        out.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
    return out + body;
}

// Writes the value in eight bytes, high byte first, whatever its size; EBML permits the leading
// zeros.
std::string Uint(uint32_t id, uint64_t value)
{
    std::string body;
    for (int i = 7; i >= 0; --i)
        body.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return Element(id, body);
}

} // namespace

// Encodes at a high quality so the decoded colours stay near the flat input. Each failure of setup
// or encoding throws, and the result has exactly one entry per input frame, in order.
std::vector<std::string> EncodeVp8(const std::vector<FlatFrame>& frames, int width, int height)
{
    vpx_codec_enc_cfg_t config;
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
        throw std::runtime_error("vp8 config");
    config.g_w = static_cast<unsigned>(width);
    config.g_h = static_cast<unsigned>(height);
    // Ticks of one millisecond; the frames go in 40 ticks apart, so frame 3 is at 120.
    config.g_timebase.num = 1;
    config.g_timebase.den = 1000;
    // Without lookahead the encoder doesn't hold frames back to study later ones.
    config.g_lag_in_frames = 0;
    config.rc_end_usage = VPX_CBR;
    config.rc_target_bitrate = 4000;
    config.rc_min_quantizer = 0;
    config.rc_max_quantizer = 4;
    config.g_threads = 1;
    vpx_codec_ctx_t codec;
    if (vpx_codec_enc_init(&codec, vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
        throw std::runtime_error("vp8 init");
    vpx_codec_control(&codec, VP8E_SET_CPUUSED, 8);

    std::vector<std::string> out;
    // Drains the packets that are ready. Their memory belongs to the encoder and may be reused by
    // the next encode call, so the bytes are copied at once. Packets of other kinds, such as
    // statistics, are skipped.
    auto collect = [&] {
        vpx_codec_iter_t iterator = nullptr;
        while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec, &iterator)) {
            if (packet->kind == VPX_CODEC_CX_FRAME_PKT)
                out.emplace_back(static_cast<const char*>(packet->data.frame.buf), packet->data.frame.sz);
        }
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        std::vector<uint8_t> planes = FlatPlanes(frames[i], width, height);
        vpx_image_t image;
        // The image only points into planes, which must therefore live until the encode call
        // returns.
        vpx_img_wrap(&image, VPX_IMG_FMT_I420, static_cast<unsigned>(width), static_cast<unsigned>(height), 1,
                     planes.data());
        // Decoding can start only at a key frame, so the first one is forced. MuxWebm relies on
        // this when it flags the first block.
        const vpx_enc_frame_flags_t flags = i == 0 ? VPX_EFLAG_FORCE_KF : 0;
        if (vpx_codec_encode(&codec, &image, static_cast<vpx_codec_pts_t>(i * 40), 40, flags,
                             VPX_DL_REALTIME) != VPX_CODEC_OK)
            throw std::runtime_error("vp8 encode");
        collect();
    }
    // A null image tells the encoder that the input has ended, and the last collect picks up what
    // it still held.
    vpx_codec_encode(&codec, nullptr, 0, 0, 0, VPX_DL_REALTIME);
    collect();
    vpx_codec_destroy(&codec);
    // Rate control may drop frames. A missing one would shift all later frames against their
    // times, which MuxWebm matches by index.
    if (out.size() != frames.size())
        throw std::runtime_error("vp8 frame count");
    return out;
}

// Needs a time for each frame, non-negative and ascending, and a positive clusterMs. The track
// size is written as given and isn't compared with the size inside the VP8 frames, so a test can
// make the two differ.
std::string MuxWebm(const std::vector<std::string>& frames, const std::vector<int>& timesMs,
                    WebmTrackSize size, int clusterMs)
{
    std::string header = Uint(0x4286, 1) + Uint(0x42F7, 1) + Uint(0x42F2, 4) + Uint(0x42F3, 8) +
                         Element(0x4282, "webm") + Uint(0x4287, 2) + Uint(0x4285, 2);
    // A timestamp scale of 1000000 nanoseconds makes cluster and block times count in
    // milliseconds.
    std::string info = Element(0x1549A966, Uint(0x2AD7B1, 1000000));
    std::string video = Element(0xE0, Uint(0xB0, size.width) + Uint(0xBA, size.height));
    std::string track =
        Element(0xAE, Uint(0xD7, 1) + Uint(0x73C5, 1) + Uint(0x83, 1) + Element(0x86, "V_VP8") + video);
    std::string tracks = Element(0x1654AE6B, track);

    std::string clusters;
    std::string cluster;
    int clusterStart = -1;
    // Closes the cluster gathered so far, which can be wrapped only once its length is known. A
    // start of -1 means none was begun, so a movie without frames gets no cluster.
    auto flush = [&] {
        if (clusterStart >= 0)
            clusters += Element(0x1F43B675, Uint(0xE7, static_cast<uint64_t>(clusterStart)) + cluster);
        cluster.clear();
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        const int time = timesMs[i];
        if (clusterStart < 0 || time - clusterStart >= clusterMs) {
            flush();
            // Starts lie on multiples of clusterMs. With 1000, a frame at 2350 opens a cluster at
            // 2000 and is stored as 350; one at 2990 joins it, and one at 3000 opens the next.
            clusterStart = time - time % clusterMs;
        }
        // The block stores this as a signed 16-bit number, so it must not pass 32767; the default
        // clusterMs of 30000 keeps it below that.
        const int relative = time - clusterStart;
        std::string block;
        block.push_back(static_cast<char>(0x81)); // track 1
        block.push_back(static_cast<char>((relative >> 8) & 0xFF));
        block.push_back(static_cast<char>(relative & 0xFF));
        // The top bit marks a key frame. Later frames are left unmarked.
        block.push_back(static_cast<char>(i == 0 ? 0x80 : 0x00));
        cluster += Element(0xA3, block + frames[i]);
    }
    flush();
    return Element(0x1A45DFA3, header) + Element(0x18538067, info + tracks + clusters);
}

std::string MakeWebm(const std::vector<FlatFrame>& frames, const std::vector<int>& timesMs, int width,
                     int height)
{
    return MuxWebm(EncodeVp8(frames, width, height), timesMs,
                   {static_cast<uint64_t>(width), static_cast<uint64_t>(height)});
}

namespace {

// The frame size of a picture at an offset: both rounded up to whole 16 x 16 blocks.
int OggFrameSize(int picture, int offset)
{
    // For example, a picture of 100 at offset 0 gives 112, and at offset 13 gives 128.
    return (picture + offset + 15) & ~15;
}

} // namespace

// Writes the header pages first and then the frames. The given planes cover the whole coded frame,
// not just the picture, which the offsets place inside it.
std::string MakeOggFrames(const std::vector<OggPlanes>& frames, int width, int height, int fps,
                          int pixelFormat, int pictureX, int pictureY)
{
    const int frameWidth = OggFrameSize(width, pictureX);
    const int frameHeight = OggFrameSize(height, pictureY);
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<uint32_t>(frameWidth);
    info.frame_height = static_cast<uint32_t>(frameHeight);
    info.pic_width = static_cast<uint32_t>(width);
    info.pic_height = static_cast<uint32_t>(height);
    info.pic_x = static_cast<uint32_t>(pictureX);
    info.pic_y = static_cast<uint32_t>(pictureY);
    info.fps_numerator = static_cast<uint32_t>(fps);
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = static_cast<th_pixel_fmt>(pixelFormat);
    // With a target bitrate of 0 the encoder goes by quality, and 63 is the highest, which keeps
    // the coding loss small.
    info.target_bitrate = 0;
    info.quality = 63;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder)
        throw std::runtime_error("theora init");

    ogg_stream_state stream;
    // The serial number tells streams in one file apart; with a single stream its value doesn't
    // matter.
    ogg_stream_init(&stream, 0x1234);
    std::string out;
    // The page points into memory of the stream state, so its bytes are copied before the next
    // page is taken.
    auto putPage = [&](const ogg_page& page) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    ogg_page page;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        // PatchOggSize depends on this page break, as it takes the body of the first page for the
        // identification header.
        if (first) {
            // The identification header alone on the beginning-of-stream page.
            while (ogg_stream_flush(&stream, &page) > 0)
                putPage(page);
            first = false;
        }
    }
    // Ends the page of the remaining headers, so the first frame starts on a fresh page as Theora
    // in Ogg requires.
    while (ogg_stream_flush(&stream, &page) > 0)
        putPage(page);
    th_comment_clear(&comment);

    // A 64 x 48 frame has chroma planes of 32 x 24 in 4:2:0, 32 x 48 in 4:2:2 and 64 x 48 in
    // 4:4:4. Frame sizes are multiples of 16, so the halves are exact.
    const int chromaWidth = pixelFormat == TH_PF_444 ? frameWidth : frameWidth / 2;
    const int chromaHeight = pixelFormat == TH_PF_420 ? frameHeight / 2 : frameHeight;
    for (size_t i = 0; i < frames.size(); ++i) {
        // Works on a copy because the resizing changes the planes: short ones gain zeros and long
        // ones are cut. The encoder then finds as many bytes as the sizes below promise.
        OggPlanes planes = frames[i];
        planes.y.resize(static_cast<size_t>(frameWidth) * frameHeight);
        planes.u.resize(static_cast<size_t>(chromaWidth) * chromaHeight);
        planes.v.resize(static_cast<size_t>(chromaWidth) * chromaHeight);
        th_ycbcr_buffer buffer;
        buffer[0] = {frameWidth, frameHeight, frameWidth, planes.y.data()};
        buffer[1] = {chromaWidth, chromaHeight, chromaWidth, planes.u.data()};
        buffer[2] = {chromaWidth, chromaHeight, chromaWidth, planes.v.data()};
        if (th_encode_ycbcr_in(encoder, buffer) != 0)
            throw std::runtime_error("theora encode");
        // Set for the final frame, so that its packet carries the end-of-stream mark.
        const int last = i + 1 == frames.size() ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0)
            ogg_stream_packetin(&stream, &packet);
        // One page per frame, as a cut file then keeps its earlier frames.
        while (ogg_stream_flush(&stream, &page) > 0)
            putPage(page);
    }
    while (ogg_stream_flush(&stream, &page) > 0)
        putPage(page);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return out;
}

std::string MakeOgg(const std::vector<FlatFrame>& frames, int width, int height, int fps, int pictureX,
                    int pictureY)
{
    // Both frame sides are multiples of 16, so a quarter of the luma is exactly one chroma plane:
    // 64 x 48 gives 3072 and 768 bytes.
    const size_t luma = static_cast<size_t>(OggFrameSize(width, pictureX)) * OggFrameSize(height, pictureY);
    std::vector<OggPlanes> planes;
    for (const FlatFrame& frame : frames)
        planes.push_back({std::vector<uint8_t>(luma, frame.y), std::vector<uint8_t>(luma / 4, frame.u),
                          std::vector<uint8_t>(luma / 4, frame.v)});
    return MakeOggFrames(planes, width, height, fps, TH_PF_420, pictureX, pictureY);
}

// Changes the header alone; the coded frames keep their old size, so header and data can disagree.
// The input must begin with a whole identification page, as MakeOggFrames writes it. The length of
// the file stays the same.
std::string PatchOggSize(const std::string& ogg, uint32_t width, uint32_t height)
{
    std::string out = ogg;
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    // Byte 26 of an Ogg page counts the segments, whose lengths follow from byte 27 and add up to
    // the body. The 42-byte identification header takes one segment, so the body starts at byte
    // 28.
    const int segments = bytes[26];
    const int headerLength = 27 + segments;
    int bodyLength = 0;
    for (int i = 0; i < segments; ++i)
        bodyLength += bytes[27 + i];
    unsigned char* body = bytes + headerLength;
    // Identification header: 7 bytes of signature, 3 of version, then the frame size in macroblocks
    // (16 bits each) and the picture size (24 bits each), big-endian.
    const uint32_t mbWidth = (width + 15) / 16;
    const uint32_t mbHeight = (height + 15) / 16;
    // A width of 320 becomes 20 macroblocks, stored as 00 14, and a picture width of 00 01 40.
    body[10] = static_cast<unsigned char>(mbWidth >> 8);
    body[11] = static_cast<unsigned char>(mbWidth);
    body[12] = static_cast<unsigned char>(mbHeight >> 8);
    body[13] = static_cast<unsigned char>(mbHeight);
    body[14] = static_cast<unsigned char>(width >> 16);
    body[15] = static_cast<unsigned char>(width >> 8);
    body[16] = static_cast<unsigned char>(width);
    body[17] = static_cast<unsigned char>(height >> 16);
    body[18] = static_cast<unsigned char>(height >> 8);
    body[19] = static_cast<unsigned char>(height);
    body[20] = 0; // picture x
    body[21] = 0; // picture y
    // The page refers to the bytes of out, so the checksum is written straight into the result. It
    // covers header and body and must come after the last change, as libogg drops a page whose
    // checksum doesn't match.
    ogg_page page;
    page.header = bytes;
    page.header_len = headerLength;
    page.body = body;
    page.body_len = bodyLength;
    ogg_page_checksum_set(&page);
    return out;
}

MemoryTexture::MemoryTexture(int width, int height, uint32_t format, bool flag, uint8_t fill)
    : m_width(width), m_height(height), m_format(format), m_flag(flag)
{
    // Each row has 16 spare bytes: a width of 64 gives a pitch of 272 instead of 256. A decoder
    // that ignores the pitch writes its second row in the wrong place, and one that overruns a row
    // changes the fill bytes. The buffer size below needs the pitch to be set first.
    pitch = width * 4 + 16;
    pixels.assign(static_cast<size_t>(pitch) * height, fill);
}

void* MemoryTexture::Lock(uint16_t* outPitch)
{
    // Counts failed attempts as well. When lockFails is set, the caller's pitch is left untouched.
    ++locks;
    if (lockFails)
        return nullptr;
    *outPitch = static_cast<uint16_t>(pitch);
    return pixels.data();
}

bool MemoryTexture::Unlock()
{
    ++unlocks;
    return true;
}

void MovieFilesTest::SetUp()
{
    files = std::make_shared<MemoryFileSystem>();
    Tovik::CreateGfxRenderer(renderer, nullptr, Tovik::RENDERER_NULL);
    ASSERT_TRUE(renderer);
    // The file system is set on the concrete renderer, fetched through the global accessor. The
    // assertions end SetUp before a null pointer could be used.
    std::shared_ptr<Tovik::CGfxRenderer> instance = Tovik::GetGfxRendererInstance();
    ASSERT_TRUE(instance);
    instance->SetFileSystem(files);
}

void MovieFilesTest::TearDown()
{
    // SetUp may have stopped without a renderer, and TearDown runs even then.
    if (renderer)
        renderer->Shutdown();
    renderer.reset();
}

::testing::AssertionResult NearYuva(const uint8_t* pixel, int y, int u, int v, int a, int tolerance)
{
    // The limit is inclusive: 128 with a tolerance of 3 accepts 125 to 131. The first byte outside
    // it ends the check, but the message shows all four.
    const int want[4] = {y, u, v, a};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(pixel[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel " << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]) << ","
                   << int(pixel[3]) << " want " << y << "," << u << "," << v << "," << a;
    }
    return ::testing::AssertionSuccess();
}

} // namespace TovikTest
