// COggDecoder: Ogg page reading, Theora header detection and decoder start-up for the movie and its alpha
// companion, forward decoding by granule time, restart from the beginning, and the frame copy.
#include "gfx/theora_decoder.h"

#include "core/stream.h"
#include "filesystem/file_system.h"
#include "gfx/gfx_file_system.h"
#include "gfx/gfx_image.h"
#include "gfx/yuv_convert.h"
#include "platform/log.h"
#include "renderer/renderer.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {

// Bytes read from the file each time the sync state needs more data.
constexpr int kReadBlock = 4096;
// Logical streams tracked per file; beginning-of-stream pages beyond it are ignored.
constexpr size_t kMaxStreams = 64;

} // namespace

// libtheora requires both structures to be initialised before the first header packet is offered,
// and the destructor clears them even if no header was ever accepted.
STheoraDecoder::STheoraDecoder()
{
    th_info_init(&info);
    th_comment_init(&comment);
}

// A decoder exists only for the stream SelectVideo chose, and a setup only once the setup header
// was read, so both are tested. The info and comment structures are cleared in every case.
STheoraDecoder::~STheoraDecoder()
{
    if (decoder)
        th_decode_free(decoder);
    if (setup)
        th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
}

// The serial number given to libogg must be that of the pages fed in later; ogg_stream_pagein
// rejects pages with a different one.
COggStream::COggStream(int serialNumber) : serial(serialNumber)
{
    ogg_stream_init(&state, serialNumber);
}

COggStream::~COggStream()
{
    ogg_stream_clear(&state);
}

COggDecoder::COggDecoder() = default;

COggDecoder::~COggDecoder()
{
    Close();
}

// On a half that is already started this only drops the buffered bytes, which is what a restart
// needs: data left from the old file position must not be joined to what is read next.
bool COggDecoder::StartSync(Half& half)
{
    if (half.syncStarted) {
        ogg_sync_reset(&half.sync);
        return true;
    }
    if (ogg_sync_init(&half.sync) != 0)
        return false;
    half.syncStarted = true;
    return true;
}

void COggDecoder::StopSync(Half& half)
{
    if (half.syncStarted) {
        ogg_sync_clear(&half.sync);
        half.syncStarted = false;
    }
}

// Returns the next whole page of any stream, reading the file block by block until one is
// complete. The page points into the sync state's memory, so it has to be passed to its stream
// before the next call. False means the file has ended, or that no file or sync state is there.
bool COggDecoder::ReadPage(Half& half, ogg_page& page)
{
    if (!half.file || !half.syncStarted)
        return false;
    // A negative answer means bytes were skipped to regain sync; reading goes on.
    while (ogg_sync_pageout(&half.sync, &page) != 1) {
        char* buffer = ogg_sync_buffer(&half.sync, kReadBlock);
        if (!buffer)
            return false;
        const unsigned int got = half.file->Read(buffer, kReadBlock);
        if (got == 0)
            return false;
        ogg_sync_wrote(&half.sync, static_cast<long>(got));
    }
    return true;
}

// Feeds pages to their streams until one Theora stream has delivered all its headers or a header
// is damaged, then stops at once. Pages not yet read stay in the sync state, and the video packets
// already paged in stay in the stream, so NextVideoPacket carries on exactly where this ends.
void COggDecoder::ReadHeaders(Half& half)
{
    ogg_page page;
    while (ReadPage(half, page)) {
        const int serial = ogg_page_serialno(&page);
        auto found = half.streams.find(serial);
        if (found == half.streams.end()) {
            // A stream is taken up only from its beginning-of-stream page. Joining later would
            // mean its identification header is missed, and nothing after that could be decoded.
            if (!ogg_page_bos(&page) || half.streams.size() >= kMaxStreams)
                continue;
            found = half.streams.emplace(serial, std::make_shared<COggStream>(serial)).first;
        }
        COggStream& stream = *found->second;
        if (stream.headersDone)
            continue;
        ogg_stream_pagein(&stream.state, &page);
        ogg_packet packet;
        for (;;) {
            const int peeked = ogg_stream_packetpeek(&stream.state, &packet);
            if (peeked == 0)
                break;
            if (peeked < 0) {
                // A gap in the data: step over it.
                ogg_stream_packetout(&stream.state, &packet);
                continue;
            }
            // Created for every new stream, since only th_decode_headerin can tell whether the
            // first packet is Theora.
            if (!stream.theora)
                stream.theora = std::make_shared<STheoraDecoder>();
            const int answer = th_decode_headerin(&stream.theora->info, &stream.theora->comment,
                                                  &stream.theora->setup, &packet);
            if (answer == TH_ENOTFORMAT) {
                // Not a Theora stream: its packets are no longer offered.
                stream.headersDone = true;
                break;
            }
            if (answer > 0) {
                stream.kind = COggStream::KIND_THEORA;
                // The packet was only peeked at, so an accepted header must be removed here or the
                // loop would offer it again.
                ogg_stream_packetout(&stream.state, &packet);
                continue;
            }
            // 0: the headers are complete and this is the first video packet, which stays in the stream to
            // be decoded. Any other answer is a damaged header. Either ends the header phase.
            stream.headersDone = true;
            return;
        }
    }
}

bool COggDecoder::SelectVideo(Half& half, const char* function)
{
    half.video.reset();
    for (auto& [serial, stream] : half.streams) {
        // A Theora stream whose setup header has not been read cannot be decoded.
        if (!half.video && stream->kind == COggStream::KIND_THEORA && stream->theora && stream->theora->setup)
            half.video = stream;
        else
            stream->active = false;
    }
    if (!half.video) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s' has no Theora video stream", half.fileName.c_str());
        return false;
    }
    STheoraDecoder& theora = *half.video->theora;
    // The frame size is the coded size, a multiple of 16, and the picture is the visible area
    // inside it: a 1920x1080 movie is coded as 1920x1088. The texture limit is tested on the
    // larger, coded size.
    if (!IsTextureSizeAllowed(theora.info.frame_width, theora.info.frame_height, 4) ||
        theora.info.pic_width == 0 || theora.info.pic_height == 0) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': frame size %ux%u is not a texture size",
                  half.fileName.c_str(), theora.info.frame_width, theora.info.frame_height);
        half.video.reset();
        return false;
    }
    theora.decoder = th_decode_alloc(&theora.info, theora.setup);
    if (!theora.decoder) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': the Theora decoder does not start",
                  half.fileName.c_str());
        half.video.reset();
        return false;
    }
    int level = 0;
    th_decode_ctl(theora.decoder, TH_DECCTL_GET_PPLEVEL_MAX, &level, sizeof(level));
    // Level 0 turns libtheora's post-processing off, whatever maximum the query reported.
    level = 0;
    th_decode_ctl(theora.decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
    return true;
}

// Needs the file name and the started sync state that Open leaves. Streams, position and the
// decoded flag are cleared before the headers are read, so nothing from an earlier file is mixed
// in.
bool COggDecoder::Load(Half& half, const char* function)
{
    std::shared_ptr<IFileSystem> fileSystem = GetGfxEngineFileSystem();
    if (half.fileName.empty() || !fileSystem || !half.syncStarted) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s' cannot be opened", half.fileName.c_str());
        return false;
    }
    half.file = fileSystem->OpenFile(half.fileName, false);
    if (!half.file) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s' cannot be opened", half.fileName.c_str());
        return false;
    }
    half.streams.clear();
    half.video.reset();
    half.granulePosition = 0;
    half.frameDecoded = false;
    ReadHeaders(half);
    return SelectVideo(half, function);
}

// Also works on a half that was never opened. The file name goes too, so Load refuses this half
// until Open names a file again.
void COggDecoder::Release(Half& half)
{
    half.video.reset();
    half.streams.clear();
    half.file.reset();
    StopSync(half);
    half.fileName.clear();
    half.granulePosition = 0;
    half.frameDecoded = false;
}

// Only records the names and starts the sync states; the files themselves are opened by
// Initialize. Whether a companion file exists under the alpha name decides here if the movie has
// alpha.
bool COggDecoder::Open(const std::string& fileName)
{
    m_time = 0.0f;
    m_main.granulePosition = 0;
    m_hasAlpha = false;
    if (!StartSync(m_main))
        return false;
    m_main.fileName = fileName;
    if (fileName.empty())
        return false;
    const std::string alphaName = MakeAlphaName(fileName);
    m_hasAlpha = GfxFileExists(alphaName);
    if (m_hasAlpha) {
        m_alpha.granulePosition = 0;
        if (!StartSync(m_alpha))
            return false;
        m_alpha.fileName = alphaName;
    }
    return true;
}

bool COggDecoder::Initialize()
{
    const char* function = "COggDecoder::Initialize";
    VideoAlphaTable();
    m_alphaEndLogged = false;
    if (!Load(m_main, function))
        return false;
    if (!m_hasAlpha)
        return true;
    // A companion that exists but cannot be loaded fails the whole start, whereas one that loads
    // with a different frame size is only dropped, and the movie plays opaque.
    if (!Load(m_alpha, function))
        return false;
    const th_info& movie = m_main.video->theora->info;
    const th_info& alpha = m_alpha.video->theora->info;
    if (movie.frame_width != alpha.frame_width || movie.frame_height != alpha.frame_height) {
        TOVIK_LOG(nullptr, LOG_WARNING, function, "'%s' is %ux%u, the movie %ux%u: played without alpha",
                  m_alpha.fileName.c_str(), alpha.frame_width, alpha.frame_height, movie.frame_width,
                  movie.frame_height);
        // This destroys the stream info that alpha refers to and clears the file name, so the
        // message has to be written first.
        Release(m_alpha);
        m_hasAlpha = false;
    }
    return true;
}

bool COggDecoder::Close()
{
    Release(m_main);
    Release(m_alpha);
    m_time = 0.0f;
    return true;
}

// The visible picture size, which can be smaller than the coded size GetFrameSize returns. Both
// fail until Initialize has selected a video stream.
bool COggDecoder::GetSize(int& width, int& height)
{
    if (!m_main.video)
        return false;
    width = static_cast<int>(m_main.video->theora->info.pic_width);
    height = static_cast<int>(m_main.video->theora->info.pic_height);
    return true;
}

bool COggDecoder::GetFrameSize(int& width, int& height)
{
    if (!m_main.video)
        return false;
    width = static_cast<int>(m_main.video->theora->info.frame_width);
    height = static_cast<int>(m_main.video->theora->info.frame_height);
    return true;
}

// Succeeds with -1 in place of a count, so a caller has to test the value and not just the result.
bool COggDecoder::GetFrameCount(int& count)
{
    count = -1;
    return true;
}

// In seconds, at the end of the current frame: at 25 frames per second the first frame gives 0.04.
// FrameStart, in contrast, works in milliseconds and gives the frame's beginning.
double COggDecoder::FrameTime(const Half& half)
{
    if (!half.video || !half.video->theora->decoder)
        return 0.0;
    return th_granule_time(half.video->theora->decoder, half.granulePosition);
}

float COggDecoder::GetTime()
{
    return static_cast<float>(FrameTime(m_main));
}

// Takes packets already in the stream first and reads another page only when they run out. The
// caller must have checked half.video. The packet's data belongs to the stream state and has to be
// decoded before the next call. False means the file has ended.
bool COggDecoder::NextVideoPacket(Half& half, ogg_packet& packet)
{
    COggStream& video = *half.video;
    for (;;) {
        const int answer = ogg_stream_packetout(&video.state, &packet);
        if (answer == 1)
            return true;
        if (answer < 0)
            continue; // a gap in the data is stepped over
        ogg_page page;
        if (!ReadPage(half, page))
            return false;
        // Pages of the other streams are dropped.
        if (ogg_page_serialno(&page) == video.serial)
            ogg_stream_pagein(&video.state, &page);
    }
}

double COggDecoder::FrameStart(const Half& half)
{
    if (!half.video || !half.video->theora->decoder)
        return 0.0;
    const th_info& info = half.video->theora->info;
    const ogg_int64_t frame = th_granule_frame(half.video->theora->decoder, half.granulePosition);
    // Before the first frame the granule position is 0, which can map to frame -1; that counts as
    // time 0. The second test keeps the division below from dividing by zero.
    if (frame < 0 || info.fps_numerator == 0)
        return 0.0;
    // Frame 3 at 30000/1001 frames per second starts at 3 * 1000 * 1001 / 30000 = 100.1 ms.
    return static_cast<double>(frame) * 1000.0 * info.fps_denominator / info.fps_numerator;
}

// Moves forward only, and decodes every packet on the way because later frames are predicted from
// earlier ones. At 25 frames per second the starts are 0, 40, 80 and 120 ms, so a request for 100
// stops at the frame starting at 120, and a following request for 110 decodes nothing. False means
// the stream ended before the time was reached.
bool COggDecoder::DecodeTo(Half& half, int32_t milliseconds, const char* function)
{
    if (!half.video || !half.video->theora->decoder)
        return false;
    // The frame shown at a time is the first whose start is at or after it, as in the WebM decoder (whose
    // block times are frame starts); the granule time libtheora gives is a frame's end.
    while (!half.frameDecoded || FrameStart(half) < milliseconds) {
        ogg_packet packet;
        if (!NextVideoPacket(half, packet))
            return false;
        ogg_int64_t granule = half.granulePosition;
        const int answer = th_decode_packetin(half.video->theora->decoder, &packet, &granule);
        // Repeated frames answer with a positive code and count as decoded, so the position moves
        // on. After an error the position stays where it was and the loop tries the next packet.
        if (answer >= 0) {
            half.granulePosition = granule;
            half.frameDecoded = true;
        } else {
            TOVIK_LOG(nullptr, LOG_WARNING, function, "'%s': a video packet does not decode (%d)",
                      half.fileName.c_str(), answer);
        }
    }
    return true;
}

bool COggDecoder::Update(float time, bool absolute)
{
    const char* function = "COggDecoder::Update";
    if (!m_main.video)
        return false;
    const float target = absolute ? time : m_time + time;
    // Tested before m_time is changed: a NaN stored there would make every later comparison false
    // and carry over into each relative step.
    if (std::isnan(target))
        return false;
    // The decoder cannot step back, so going from 10 to 4 restarts the movie and decodes
    // everything up to 4 again. If the restart fails for the movie, its video is empty and
    // DecodeTo below returns false.
    if (target < m_time)
        Rewind();
    m_time = target;
    const int32_t milliseconds = MovieMilliseconds(target);
    if (!DecodeTo(m_main, milliseconds, function))
        return false;
    // A companion that ends before the movie keeps its last frame: the picture plays to its end.
    if (m_hasAlpha && !DecodeTo(m_alpha, milliseconds, function) && !m_alphaEndLogged) {
        m_alphaEndLogged = true;
        TOVIK_LOG(nullptr, LOG_WARNING, function, "'%s' ends before its movie at %d ms",
                  m_alpha.fileName.c_str(), milliseconds);
    }
    return true;
}

// Starts every half that has a file again from its first byte. Fresh streams and decoders are
// built from the headers, since the old ones hold packets and reference frames from the later
// position.
bool COggDecoder::Rewind()
{
    const char* function = "COggDecoder::Rewind";
    m_time = 0.0f;
    bool restarted = true;
    Half* halves[] = {&m_main, &m_alpha};
    for (Half* half : halves) {
        half->granulePosition = 0;
        half->frameDecoded = false;
        if (!half->file)
            continue;
        half->file->Seek(0);
        half->video.reset();
        half->streams.clear();
        StartSync(*half);
        ReadHeaders(*half);
        // SelectVideo stands first so that it runs for the companion even when the movie has
        // already failed.
        restarted = SelectVideo(*half, function) && restarted;
    }
    return restarted;
}

// Fills picture with pointers into the decoder's own frame buffers; nothing is copied. They hold
// only until the next packet is decoded into this half, so the caller must finish with them before
// another Update or Rewind.
bool COggDecoder::GetPicture(Half& half, th_ycbcr_buffer planes, MoviePicture& picture, const char* function)
{
    if (!half.video || !half.video->theora->decoder || !half.frameDecoded)
        return false;
    if (th_decode_ycbcr_out(half.video->theora->decoder, planes) != 0)
        return false;
    const th_info& info = half.video->theora->info;
    const int x = static_cast<int>(info.pic_x);
    const int y = static_cast<int>(info.pic_y);
    // The picture offset must lie inside the luma plane and the chroma planes must not be empty.
    // This also keeps the divisions below from having a zero divisor.
    if (planes[0].width <= x || planes[0].height <= y || planes[1].width <= 0 || planes[1].height <= 0)
        return false;
    // Chroma planes start at the picture offset scaled to their size (half of it in 4:2:0).
    const int cx = x * planes[1].width / planes[0].width;
    const int cy = y * planes[1].height / planes[0].height;
    // The row offset is widened before the multiplication, so a large frame cannot overflow int.
    picture.y = planes[0].data + static_cast<std::ptrdiff_t>(y) * planes[0].stride + x;
    picture.u = planes[1].data + static_cast<std::ptrdiff_t>(cy) * planes[1].stride + cx;
    picture.v = planes[2].data + static_cast<std::ptrdiff_t>(cy) * planes[2].stride + cx;
    picture.yStride = planes[0].stride;
    picture.uvStride = planes[1].stride;
    // Rows and columns are read from the picture offset to the end of the planes, never beyond them.
    picture.width = planes[0].width - x;
    picture.height = planes[0].height - y;
    if (info.pixel_fmt != TH_PF_420 && info.pixel_fmt != TH_PF_422 && info.pixel_fmt != TH_PF_444) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': pixel format %d is not read", half.fileName.c_str(),
                  static_cast<int>(info.pixel_fmt));
        return false;
    }
    // The copy reads the chroma at the clip's own resolution: 4:2:2 keeps every chroma row, 4:4:4 every
    // sample, so a colour edge stays where the clip has it.
    picture.chromaShiftX = planes[1].width == planes[0].width ? 0 : 1;
    // For 4:2:0 both shifts are 1, for 4:2:2 the horizontal one is 1 and the vertical one 0, and
    // for 4:4:4 both are 0.
    picture.chromaShiftY = planes[1].height == planes[0].height ? 0 : 1;
    return true;
}

// Copies the frame the last Update reached and decodes nothing itself. It fails while no frame has
// been decoded yet, and also when the movie has a companion whose picture cannot be read.
bool COggDecoder::CopyFrame(const std::shared_ptr<ITexture>& texture)
{
    if (!texture)
        return false;
    th_ycbcr_buffer planes;
    MoviePicture picture;
    const char* function = "COggDecoder::CopyFrame";
    if (!GetPicture(m_main, planes, picture, function))
        return false;
    MovieAlphaPlane alpha;
    if (m_hasAlpha) {
        th_ycbcr_buffer alphaPlanes;
        MoviePicture alphaPicture;
        if (!GetPicture(m_alpha, alphaPlanes, alphaPicture, function))
            return false;
        // The companion's brightness serves as the alpha channel; its chroma is not used. The
        // plane carries its own size and stride because its picture offset may differ from the
        // movie's.
        alpha.luma = alphaPicture.y;
        alpha.stride = alphaPicture.yStride;
        alpha.width = alphaPicture.width;
        alpha.height = alphaPicture.height;
    }
    return CopyMovieFrame(*texture, picture, m_hasAlpha ? &alpha : nullptr, function);
}

} // namespace Tovik
