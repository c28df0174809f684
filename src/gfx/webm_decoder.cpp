// CWebmDecoder: the EBML header check, the segment parse that indexes every frame of the video track by
// time, forward VP8 decoding to a requested time, and the frame copy with the alpha companion's luma.
#include "gfx/webm_decoder.h"

#include "gfx/gfx_file_system.h"
#include "gfx/gfx_image.h"
#include "gfx/yuv_convert.h"
#include "platform/log.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/renderer.h"

#include <vpx/vp8dx.h>
#include <webm/callback.h>
#include <webm/webm_parser.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovik {

namespace {

// The decode deadline asking for real-time decoding (libvpx's value 1).
constexpr unsigned long kRealTimeDeadline = 1;

// The largest compressed frame read into memory.
constexpr uint64_t kMaxFrameBytes = 64u << 20;

// Whether an element claims more bytes than the file holds (damage, or a size that must not be allocated).
bool ExceedsFile(const webm::ElementMetadata& metadata, uint64_t fileSize)
{
    // libwebm marks an unknown size or position with a huge sentinel value, which would otherwise
    // compare as larger than the file. Elements without a stated size therefore pass this test.
    if (metadata.size == webm::kUnknownElementSize || metadata.position == webm::kUnknownElementPosition)
        return false;
    // The size is tested on its own first, so a huge claimed size is caught before it can wrap the
    // sum. In a 1000-byte file, an element at 900 with a 5-byte header passes with 95 bytes of
    // data (ends at 1000) and fails with 96.
    return metadata.size > fileSize || metadata.position + metadata.header_size + metadata.size > fileSize;
}

// Stops the parse right after the EBML header, which must be the first element.
class HeaderCallback : public webm::Callback {
public:
    explicit HeaderCallback(uint64_t fileSize) : m_fileSize(fileSize) {}

    webm::Status OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) override
    {
        // Until the header has been met, anything but an EBML element ends the parse, so a file of
        // another kind is refused at its first element. m_done then stays false, which is how
        // OpenStream learns of it.
        if (!m_seenHeader && metadata.id != webm::Id::kEbml)
            return webm::Status(webm::Status::kInvalidElementId);
        if (ExceedsFile(metadata, m_fileSize))
            return webm::Status(webm::Status::kInvalidElementSize);
        if (metadata.id == webm::Id::kEbml) {
            // A header of unknown size gives no end to compute, so it is refused, although
            // ExceedsFile lets unknown sizes through.
            if (metadata.size == webm::kUnknownElementSize)
                return webm::Status(webm::Status::kInvalidElementSize);
            m_seenHeader = true;
            // The offset just past the header: an element at 0 with a 5-byte header and 31 bytes
            // of data ends at 36.
            m_end = metadata.position + metadata.header_size + metadata.size;
        }
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnEbml(const webm::ElementMetadata&, const webm::Ebml& ebml) override
    {
        // libwebm hands over the parsed header with the format's defaults filled in for absent
        // children, so value() is usable even for a minimal header. All the conditions below must
        // hold: a reader version of at most 1, a known document type, and ID and size fields no
        // longer than 4 and 8 bytes.
        const std::string& docType = ebml.doc_type.value();
        m_valid = ebml.ebml_read_version.value() <= 1 && (docType == "webm" || docType == "matroska") &&
                  ebml.doc_type_read_version.value() >= 1 && ebml.ebml_max_id_length.value() >= 1 &&
                  ebml.ebml_max_id_length.value() <= 4 && ebml.ebml_max_size_length.value() >= 1 &&
                  ebml.ebml_max_size_length.value() <= 8;
        // Set whether or not the header is acceptable: m_done says it was read to its end, m_valid
        // says it passed. OpenStream requires both.
        m_done = true;
        // Any status other than completion stops the parser here.
        return webm::Status(webm::Status::kWouldBlock);
    }

    uint64_t m_fileSize;
    bool m_seenHeader = false;
    bool m_done = false;
    bool m_valid = false;
    uint64_t m_end = 0;
};

// What is kept of one track entry. The number is what blocks refer to, and the size stays 0x0 when
// the entry has no video element.
struct TrackRecord {
    uint64_t number = 0;
    bool video = false;
    // The track says its frames carry an alpha plane in their block additions.
    bool alphaInAdditions = false;
    uint64_t width = 0;
    uint64_t height = 0;
};

// One indexed block. The timecode is absolute but still in the segment's units, positions are byte
// offsets from the start of the file, and an alphaSize of 0 means the block has no alpha plane.
struct RawBlock {
    uint64_t track = 0;
    int64_t timecode = 0;
    uint64_t position = 0;
    uint64_t size = 0;
    uint64_t alphaPosition = 0;
    uint64_t alphaSize = 0;
};

// The block addition that holds a frame's alpha plane, as a VP8 frame of its own.
constexpr uint64_t kAlphaAdditionId = 1;

// Collects the tracks, the timecode scale and the first frame of every block of the segment.
class IndexCallback : public webm::Callback {
public:
    explicit IndexCallback(uint64_t fileSize) : m_fileSize(fileSize) {}

    webm::Status OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) override
    {
        *action = webm::Action::kRead;
        // Decides per element whether the parser descends into it or passes over it. Cues, tags
        // and chapters are not needed, because LoadSegment builds its own index from the blocks.
        switch (metadata.id) {
        case webm::Id::kCues:
        case webm::Id::kTags:
        case webm::Id::kChapters:
            *action = webm::Action::kSkip;
            break;
        // Exempt from the size check in the default case: in a file that was cut short, the
        // segment and its last cluster claim more bytes than exist, and skipping them would lose
        // every frame before the cut.
        case webm::Id::kSegment:
        case webm::Id::kCluster:
            break;
        case webm::Id::kBlockGroup:
            // Remembers how many blocks were indexed before this group, so that OnBlockGroupEnd
            // can tell whether the group added one. A group whose frame was rejected adds none,
            // and its alpha must not land on the preceding block.
            m_groupFirstBlock = m_blocks.size();
            m_groupAdditions.clear();
            break;
        case webm::Id::kBlockMore:
            // Each BlockMore gets a slot, even if no usable data follows, so that slot i keeps
            // matching block_mores[i] when the group ends.
            m_groupAdditions.emplace_back(0, 0);
            break;
        case webm::Id::kBlockAdditional:
            // Only where the data lies is kept; the frame is read when it is decoded.
            *action = webm::Action::kSkip;
            // When the data is missing, too large or outside the file, the slot stays (0, 0), and
            // OnBlockGroupEnd reads the zero size as no alpha.
            if (!m_groupAdditions.empty() && !ExceedsFile(metadata, m_fileSize) &&
                metadata.size != webm::kUnknownElementSize && metadata.size <= kMaxFrameBytes)
                m_groupAdditions.back() = {metadata.position + metadata.header_size, metadata.size};
            break;
        default:
            // An element that claims more bytes than the file holds is damaged: it is skipped (to the end
            // of the file) rather than read into memory.
            if (ExceedsFile(metadata, m_fileSize))
                *action = webm::Action::kSkip;
            break;
        }
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override
    {
        // Nanoseconds per timecode unit, as Matroska defines it: 1000000 makes one unit a
        // millisecond.
        m_timecodeScale = info.timecode_scale.value();
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override
    {
        // Tracks of every type are recorded in file order; LoadSegment later takes the first one
        // marked as video.
        TrackRecord track;
        track.number = entry.track_number.value();
        track.video = entry.track_type.value() == webm::TrackType::kVideo;
        if (entry.video.is_present()) {
            track.width = entry.video.value().pixel_width.value();
            track.height = entry.video.value().pixel_height.value();
            track.alphaInAdditions = entry.video.value().alpha_mode.value() == 1;
        }
        m_tracks.push_back(track);
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                webm::Action* action) override
    {
        // Block timecodes are relative to their cluster, so this value has to be in place before
        // BeginBlock runs for the cluster's blocks.
        m_clusterTimecode = cluster.timecode.value();
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override
    {
        // Simple blocks and grouped blocks share this path. A simple block has no group around it
        // and so gets no alpha plane.
        BeginBlock(block);
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block,
                              webm::Action* action) override
    {
        BeginBlock(block);
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnFrame(const webm::FrameMetadata& metadata, webm::Reader* reader,
                         std::uint64_t* bytesRemaining) override
    {
        // A laced block reports several frames, and only its first is indexed. Clearing the flag
        // at once also prevents a second entry if the parser calls again for a frame it had only
        // partly consumed. The bounds test subtracts from the file size instead of adding to the
        // position, so it cannot overflow.
        if (m_firstFramePending) {
            m_firstFramePending = false;
            // Only frames that lie wholly inside the file are indexed.
            if (metadata.size > 0 && metadata.size <= kMaxFrameBytes && metadata.position <= m_fileSize &&
                metadata.size <= m_fileSize - metadata.position) {
                m_current.position = metadata.position;
                m_current.size = metadata.size;
                m_blocks.push_back(m_current);
            }
        }
        // The base implementation skips over the frame's bytes. They are not loaded here;
        // DecodeEntry reads them later from the stored position.
        return webm::Callback::OnFrame(metadata, reader, bytesRemaining);
    }

    webm::Status OnBlockGroupEnd(const webm::ElementMetadata&, const webm::BlockGroup& group) override
    {
        // The group's block (indexed when its frame was seen) takes the alpha addition's place.
        if (m_blocks.size() > m_groupFirstBlock && group.additions.is_present()) {
            const auto& mores = group.additions.value().block_mores;
            // Pairs each parsed BlockMore, which carries the ID, with the slot that holds its
            // data's location. The loop stops at the shorter list and at the first alpha addition
            // with data, so a later duplicate is ignored.
            for (std::size_t i = 0; i < mores.size() && i < m_groupAdditions.size(); ++i) {
                if (mores[i].value().id.value() == kAlphaAdditionId && m_groupAdditions[i].second > 0) {
                    m_blocks.back().alphaPosition = m_groupAdditions[i].first;
                    m_blocks.back().alphaSize = m_groupAdditions[i].second;
                    break;
                }
            }
        }
        m_groupAdditions.clear();
        return webm::Status(webm::Status::kOkCompleted);
    }

    // Stays at one millisecond per unit when the segment has no information element.
    uint64_t m_timecodeScale = 1000000;
    std::vector<TrackRecord> m_tracks;
    std::vector<RawBlock> m_blocks;

private:
    void BeginBlock(const webm::Block& block)
    {
        // Starts from an empty record so that no position or size of the preceding block carries
        // over. The record joins m_blocks only if OnFrame accepts its first frame.
        m_current = RawBlock{};
        m_current.track = block.track_number;
        // The block's own timecode is signed and may be negative: cluster 5000 with block -40
        // gives 4960. Capping the cluster time at 2^40 keeps a damaged value from overflowing the
        // signed sum.
        m_current.timecode =
            static_cast<int64_t>(std::min<uint64_t>(m_clusterTimecode, 1ull << 40)) + block.timecode;
        m_firstFramePending = true;
    }

    uint64_t m_fileSize;
    uint64_t m_clusterTimecode = 0;
    RawBlock m_current;
    // True between a block's start and its first frame.
    bool m_firstFramePending = false;
    std::size_t m_groupFirstBlock = 0;
    // Where the data of each block addition of the open block group lies (position, size).
    std::vector<std::pair<uint64_t, uint64_t>> m_groupAdditions;
};

// A timecode in the segment's units as milliseconds, kept within the 32-bit range.
int32_t ToMilliseconds(int64_t timecode, uint64_t scale)
{
    // Computed in floating point because the integer product could overflow. A timecode of 1500 at
    // a scale of 500000 gives 750 ms.
    const double ms = static_cast<double>(timecode) * static_cast<double>(scale) / 1000000.0;
    // Converting an out-of-range double to an integer is undefined in C++, so both ends are
    // clamped before the cast, which then drops the fraction.
    if (!(ms > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (ms >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(ms);
}

} // namespace

// ---- MkvReader
// ---------------------------------------------------------------------------------------------

bool CWebmDecoder::MkvReader::Open(const std::string& fileName)
{
    m_stream = OpenGfxStream(fileName, false);
    // The parser's position starts over even if the open fails, in which case HasStream() is false
    // and reads report failure or end of file.
    m_position = 0;
    return m_stream != nullptr;
}

void CWebmDecoder::MkvReader::Release()
{
    m_stream.reset();
    m_position = 0;
}

std::uint64_t CWebmDecoder::MkvReader::Size() const
{
    // A reader without a stream counts as empty, which makes the sequential Read and Skip report
    // the end of the file.
    return m_stream ? m_stream->GetSize() : 0;
}

int CWebmDecoder::MkvReader::Read(long long position, long length, unsigned char* buffer)
{
    if (!m_stream || position < 0 || length < 0)
        return -1;
    if (length == 0)
        return 0;
    const uint64_t size = m_stream->GetSize();
    // The position is compared first so that the subtraction cannot wrap. With 100 bytes and
    // position 90, a length of 10 is accepted and 11 is refused; nothing is read in part.
    if (static_cast<uint64_t>(position) >= size || static_cast<uint64_t>(length) > size - position)
        return -1;
    // This moves the underlying stream but not m_position, so frame reads leave the parser's place
    // alone. The sequential Read notices the move through Tell().
    if (!m_stream->Seek(static_cast<uint32_t>(position)))
        return -1;
    const uint32_t got = m_stream->Read(buffer, static_cast<uint32_t>(length));
    return got == static_cast<uint32_t>(length) ? 0 : -1;
}

int CWebmDecoder::MkvReader::Length(long long* total, long long* available)
{
    if (!m_stream)
        return -1;
    // The whole file is reported as available at once. Either pointer may be null when the caller
    // does not want that value.
    const long long size = m_stream->GetSize();
    if (total)
        *total = size;
    if (available)
        *available = size;
    return 0;
}

webm::Status CWebmDecoder::MkvReader::Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* done)
{
    *done = 0;
    const uint64_t size = Size();
    if (!m_stream || m_position >= size)
        return webm::Status(webm::Status::kEndOfFile);
    // Near the end of the file the request is cut to what remains: 100 bytes wanted with 30 left
    // reads 30 and returns kOkPartial, and the following call returns kEndOfFile.
    const uint32_t wanted = static_cast<uint32_t>(std::min<uint64_t>(count, size - m_position));
    // Seeks only when the stream is elsewhere, which happens after Skip, SetPosition or a
    // positioned read. Consecutive reads go on without a seek.
    if (m_stream->Tell() != m_position && !m_stream->Seek(static_cast<uint32_t>(m_position)))
        return webm::Status(webm::Status::kEndOfFile);
    const uint32_t got = m_stream->Read(buffer, wanted);
    m_position += got;
    *done = got;
    if (got == 0)
        return webm::Status(webm::Status::kEndOfFile);
    return webm::Status(got == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

webm::Status CWebmDecoder::MkvReader::Skip(std::uint64_t count, std::uint64_t* done)
{
    *done = 0;
    const uint64_t size = Size();
    if (!m_stream || m_position >= size)
        return webm::Status(webm::Status::kEndOfFile);
    // Only the position advances; the seek is left to the next Read, so a run of skips costs no
    // stream access. A skip past the end is cut short and reported as partial.
    const uint64_t skipped = std::min<uint64_t>(count, size - m_position);
    m_position += skipped;
    *done = skipped;
    return webm::Status(skipped == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

// ---- CWebmDecoder
// ------------------------------------------------------------------------------------------

CWebmDecoder::~CWebmDecoder()
{
    // Close frees the codecs and indexes but keeps the readers open, so the files are let go
    // separately here.
    Close();
    m_main.reader.Release();
    m_alpha.reader.Release();
}

bool CWebmDecoder::OpenStream(Stream& stream, const std::string& fileName, const char* function)
{
    if (!stream.reader.Open(fileName)) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s' cannot be opened", fileName.c_str());
        return false;
    }
    // The reader stays open on success because LoadSegment and DecodeEntry go on using it; it is
    // released here only if the header is refused.
    stream.reader.SetPosition(0);
    HeaderCallback header(stream.reader.Size());
    webm::WebmParser parser;
    // The status of Feed says nothing useful here, since HeaderCallback ends even a good parse
    // with kWouldBlock. The callback's flags are the result.
    parser.Feed(&header, &stream.reader);
    if (!header.m_done || !header.m_valid) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s' is not a WebM file", fileName.c_str());
        stream.reader.Release();
        return false;
    }
    stream.headerPosition = header.m_end;
    return true;
}

bool CWebmDecoder::Open(const std::string& fileName)
{
    const char* function = "CWebmDecoder::Open";
    m_fileName = fileName;
    m_hasAlpha = false;
    // Only the header is checked at this stage; indexing and codec start are left to Initialize,
    // which must follow a successful Open.
    if (!OpenStream(m_main, fileName, function))
        return false;
    const std::string alphaName = MakeAlphaName(fileName);
    m_hasAlpha = GfxFileExists(alphaName);
    // A missing companion is normal, but one that exists and is not a WebM file makes the whole
    // open fail.
    if (m_hasAlpha && !OpenStream(m_alpha, alphaName, function))
        return false;
    return true;
}

bool CWebmDecoder::LoadSegment(Stream& stream, const char* name, const char* function)
{
    // Without an open reader there is nothing to parse, so Open has to come first.
    if (!stream.reader.HasStream())
        return false;
    const uint64_t fileSize = stream.reader.Size();
    IndexCallback index(fileSize);
    webm::WebmParser parser;
    // The whole document is parsed from the start; the EBML header was checked by Open.
    stream.reader.SetPosition(0);
    // A parse that stops early is only a warning: the tracks and blocks collected up to that point
    // are still used, so a truncated movie plays as far as its index goes.
    const webm::Status status = parser.Feed(&index, &stream.reader);
    if (!status.completed_ok())
        TOVIK_LOG(nullptr, LOG_WARNING, function, "'%s': parsing stopped at offset %llu (status %d)", name,
                  static_cast<unsigned long long>(stream.reader.Position()), static_cast<int>(status.code));

    // Points into index.m_tracks, which no longer changes once the parse is over.
    const TrackRecord* video = nullptr;
    for (const TrackRecord& track : index.m_tracks) {
        if (track.video) {
            video = &track;
            break;
        }
    }
    if (!video) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s' has no video track", name);
        return false;
    }
    // The limits are tested on the 64-bit values before they are narrowed; a width of 2^32 + 16
    // would otherwise turn into 16 and pass.
    if (video->width > kMaxTextureDimension || video->height > kMaxTextureDimension ||
        !IsTextureSizeAllowed(static_cast<uint32_t>(video->width), static_cast<uint32_t>(video->height), 4)) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': frame size %llux%llu is not a texture size", name,
                  static_cast<unsigned long long>(video->width),
                  static_cast<unsigned long long>(video->height));
        return false;
    }

    auto segment = std::make_shared<Segment>();
    segment->width = static_cast<int>(video->width);
    segment->height = static_cast<int>(video->height);
    segment->alphaInAdditions = video->alphaInAdditions;
    // A scale of 0 would put every frame at time 0, so one millisecond per unit is used instead.
    const uint64_t scale = index.m_timecodeScale != 0 ? index.m_timecodeScale : 1000000;
    // The lowest possible value, so that the first block keeps its own time, even a negative one.
    int32_t previous = std::numeric_limits<int32_t>::min();
    for (const RawBlock& block : index.m_blocks) {
        if (block.track != video->number)
            continue;
        BlockEntry entry;
        // Frame times never go back, so that the time search stays well defined on a damaged file.
        entry.timecode = std::max(ToMilliseconds(block.timecode, scale), previous);
        entry.position = block.position;
        // The narrowing loses nothing, because OnFrame admits no frame above kMaxFrameBytes.
        entry.size = static_cast<uint32_t>(block.size);
        previous = entry.timecode;
        segment->blocks.push_back(entry);
        // The alpha entry takes the corrected time of its frame, so the alpha list is ordered like
        // the picture list and both reach the same time together. Frames without alpha leave no
        // entry, so the two lists may differ in length.
        if (block.alphaSize > 0)
            segment->alphaBlocks.push_back(
                {entry.timecode, block.alphaPosition, static_cast<uint32_t>(block.alphaSize)});
    }
    stream.segment = segment;
    stream.index = segment->blocks;
    // -1 means that no entry has been decoded, so the next DecodeTo starts at entry 0.
    stream.lastDecoded = -1;
    stream.image = nullptr;
    return true;
}

bool CWebmDecoder::StartCodec(Stream& stream, const char* function)
{
    // Repeated calls are harmless: a running codec is kept as it is.
    if (stream.codecStarted)
        return true;
    stream.codec = vpx_codec_ctx_t{};
    if (vpx_codec_dec_init(&stream.codec, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "the VP8 decoder does not start: %s",
                  vpx_codec_error(&stream.codec));
        return false;
    }
    // Set only after a successful start, so that ReleaseStream does not destroy a context that was
    // not initialised.
    stream.codecStarted = true;
    return true;
}

void CWebmDecoder::ReleaseStream(Stream& stream)
{
    // Drops all that LoadSegment and StartCodec built, but not the reader, so Initialize can load
    // the same file again.
    stream.lastDecoded = -1;
    stream.index.clear();
    stream.index.shrink_to_fit();
    stream.frameData.clear();
    stream.frameData.shrink_to_fit();
    stream.segment.reset();
    // The image is memory of the codec, so the pointer has to go when the codec is destroyed.
    stream.image = nullptr;
    if (stream.codecStarted) {
        vpx_codec_destroy(&stream.codec);
        stream.codecStarted = false;
    }
}

bool CWebmDecoder::Initialize()
{
    const char* function = "CWebmDecoder::Initialize";
    VideoAlphaTable();
    const std::string alphaName = MakeAlphaName(m_fileName);
    if (!LoadSegment(m_main, m_fileName.c_str(), function))
        return false;
    // The main movie sets the frame size; the companion has to match it below.
    m_width = m_main.segment->width;
    m_height = m_main.segment->height;
    if (!StartCodec(m_main, function))
        return false;

    if (m_alphaInAdditions) // a second start: the movie has no companion
        m_hasAlpha = false;
    m_alphaInAdditions = false;
    m_alphaEndLogged = false;
    // The movie's own alpha planes are used only when there is no companion file, so a companion
    // takes precedence.
    if (!m_hasAlpha && m_main.segment->alphaInAdditions)
        return StartAdditionsAlpha(function);
    if (m_hasAlpha) {
        if (!LoadSegment(m_alpha, alphaName.c_str(), function))
            return false;
        // A companion of another size is dropped and the start still succeeds, whereas one that
        // cannot be indexed at all makes Initialize fail.
        if (m_alpha.segment->width != m_width || m_alpha.segment->height != m_height) {
            TOVIK_LOG(nullptr, LOG_WARNING, function, "'%s' is %dx%d, the movie %dx%d: played without alpha",
                      alphaName.c_str(), m_alpha.segment->width, m_alpha.segment->height, m_width, m_height);
            m_alpha.reader.Release();
            ReleaseStream(m_alpha);
            m_hasAlpha = false;
            return true;
        }
        if (!StartCodec(m_alpha, function))
            return false;
    }
    return true;
}

bool CWebmDecoder::StartAdditionsAlpha(const char* function)
{
    const std::shared_ptr<Segment>& segment = m_main.segment;
    // The track's alpha flag alone is not enough. With no alpha plane indexed, the start succeeds
    // and m_hasAlpha stays false.
    if (segment->alphaBlocks.empty()) {
        TOVIK_LOG(nullptr, LOG_WARNING, function,
                  "'%s' says its frames carry alpha but none holds an alpha plane: played opaque",
                  m_fileName.c_str());
        return true;
    }
    // The alpha planes are VP8 frames of their own inside the movie's blocks: a second decoder reads them
    // from a second reader over the same file, as it reads a companion's frames.
    if (!m_alpha.reader.Open(m_fileName)) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s' cannot be opened", m_fileName.c_str());
        return false;
    }
    // Builds a segment whose ordinary blocks are the alpha planes, so DecodeTo and DecodeEntry
    // need no special case. The movie's size is copied because DecodeEntry checks key frames
    // against it.
    auto alphaSegment = std::make_shared<Segment>();
    alphaSegment->width = segment->width;
    alphaSegment->height = segment->height;
    alphaSegment->blocks = segment->alphaBlocks;
    m_alpha.segment = alphaSegment;
    m_alpha.index = alphaSegment->blocks;
    m_alpha.lastDecoded = -1;
    m_alpha.image = nullptr;
    if (!StartCodec(m_alpha, function))
        return false;
    // Both flags are set last, so a failed start leaves the decoder without alpha.
    // m_alphaInAdditions also makes CopyFrame choose the identity table.
    m_hasAlpha = true;
    m_alphaInAdditions = true;
    return true;
}

bool CWebmDecoder::Close()
{
    m_time = 0.0f;
    // The readers stay open and the alpha flag is kept, which lets Initialize follow without
    // another Open.
    ReleaseStream(m_main);
    ReleaseStream(m_alpha);
    return true;
}

bool CWebmDecoder::GetSize(int& width, int& height)
{
    // Both are 0 until Initialize has loaded the main segment, and the call still returns true.
    width = m_width;
    height = m_height;
    return true;
}

bool CWebmDecoder::GetFrameSize(int& width, int& height)
{
    return GetSize(width, height);
}

bool CWebmDecoder::GetFrameCount(int& count)
{
    // The count is reported as unknown: -1 together with a false result.
    count = -1;
    return false;
}

bool CWebmDecoder::Rewind()
{
    m_time = 0.0f;
    // Only the decode positions are reset. The codecs keep running, and the next Update decodes
    // again from entry 0; a VP8 key frame there needs nothing from earlier frames.
    m_main.lastDecoded = -1;
    m_alpha.lastDecoded = -1;
    return true;
}

bool CWebmDecoder::DecodeEntry(Stream& stream, size_t entry, bool keepFirstImage, const char* function)
{
    // Decoding can reuse the memory behind the old image, so the pointer is cleared first, and
    // every failure below leaves the stream without a picture.
    stream.image = nullptr;
    if (!stream.codecStarted || entry >= stream.index.size())
        return false;
    const BlockEntry& block = stream.index[entry];
    if (block.size == 0)
        return false;
    // The buffer is reused from frame to frame, and its capacity grows only when a larger frame
    // comes.
    stream.frameData.resize(block.size);
    if (stream.reader.Read(static_cast<long long>(block.position), static_cast<long>(block.size),
                           stream.frameData.data()) != 0) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "frame at offset %llu cannot be read",
                  static_cast<unsigned long long>(block.position));
        return false;
    }
    // A key frame sets the size the codec allocates for; one larger than the track (whose size was checked
    // against the texture limit) is refused rather than decoded.
    vpx_codec_stream_info_t info{};
    // libvpx requires the structure's size to be filled in before the call.
    info.sz = sizeof(info);
    if (stream.segment &&
        vpx_codec_peek_stream_info(vpx_codec_vp8_dx(), stream.frameData.data(), block.size, &info) ==
            VPX_CODEC_OK &&
        info.is_kf &&
        (info.w > static_cast<unsigned>(stream.segment->width) ||
         info.h > static_cast<unsigned>(stream.segment->height))) {
        TOVIK_LOG(nullptr, LOG_ERROR, function,
                  "key frame at offset %llu is %ux%u, larger than the track's %dx%d",
                  static_cast<unsigned long long>(block.position), info.w, info.h, stream.segment->width,
                  stream.segment->height);
        // DecodeTo still counts a refused entry as passed, so it is not tried again until a
        // rewind.
        return false;
    }
    // A decoding error is logged but does not end the call, since the codec may still deliver a
    // picture. Whether one came out decides the result.
    if (vpx_codec_decode(&stream.codec, stream.frameData.data(), block.size, nullptr, kRealTimeDeadline) !=
        VPX_CODEC_OK) {
        const char* detail = vpx_codec_error_detail(&stream.codec);
        TOVIK_LOG(nullptr, LOG_WARNING, function, "frame at offset %llu: %s%s%s",
                  static_cast<unsigned long long>(block.position), vpx_codec_error(&stream.codec),
                  detail ? ": " : "", detail ? detail : "");
    }
    vpx_codec_iter_t iterator = nullptr;
    while (const vpx_image_t* image = vpx_codec_get_frame(&stream.codec, &iterator)) {
        // If one block yields several pictures, the alpha stream keeps the first and the main
        // stream the last, as Update asks for.
        if (!keepFirstImage || !stream.image)
            stream.image = image;
    }
    return stream.image != nullptr;
}

bool CWebmDecoder::DecodeTo(Stream& stream, int32_t target, bool keepFirstImage, const char* function)
{
    // Finds the first entry at or after the target. With frames at 0, 40 and 80 ms, a target of 40
    // selects entry 1 and a target of 50 selects entry 2.
    const auto found =
        std::lower_bound(stream.index.begin(), stream.index.end(), target,
                         [](const BlockEntry& entry, int32_t value) { return entry.timecode < value; });
    // Past the last frame's time nothing is decoded and the current image is left in place, which
    // is what lets an ended alpha keep its last frame.
    if (found == stream.index.end())
        return false;
    const int last = static_cast<int>(found - stream.index.begin());
    // The wanted entry has already been decoded, as when updates come faster than frames. The
    // present image serves again, and the result says whether there is one.
    if (stream.lastDecoded >= last)
        return stream.image != nullptr;
    // A block that gives no picture (a hidden alternate reference frame, which two-pass encoders store
    // as a block of its own) only feeds the codec. When the block reached gives none, decoding goes on
    // to the next block that does; running out of blocks first is the end of the movie.
    const int count = static_cast<int>(stream.index.size());
    bool shown = false;
    // Entries are not jumped over, because VP8 frames are predicted from earlier ones. With
    // lastDecoded 1 and last 3, entries 2 and 3 are decoded, and entry 4 as well if 3 shows
    // nothing. Only the final entry's outcome is returned.
    for (int entry = stream.lastDecoded + 1; entry < count && (entry <= last || !shown); ++entry) {
        shown = DecodeEntry(stream, static_cast<size_t>(entry), keepFirstImage, function);
        stream.lastDecoded = entry;
    }
    return shown;
}

bool CWebmDecoder::Update(float time, bool absolute)
{
    const char* function = "CWebmDecoder::Update";
    const float target = absolute ? time : m_time + time;
    // NaN compares false with everything, so it would slip past the rewind test and be stored as
    // the current time.
    if (std::isnan(target))
        return false;
    // Decoding only runs forward, so going back means starting over: from 5 with a relative step
    // of -1, every frame up to 4 is decoded again.
    if (m_time > target)
        Rewind();
    // Stored before decoding, so the time advances even if this update then finds no frame.
    m_time = target;
    const int32_t milliseconds = MovieMilliseconds(target);
    // False here means that the movie has ended or its frame gave no picture; the alpha stream is
    // then not advanced.
    if (!DecodeTo(m_main, milliseconds, false, function))
        return false;
    // An alpha that ends before the picture keeps its last frame: the picture plays to its end.
    if (m_hasAlpha && !DecodeTo(m_alpha, milliseconds, true, function) && !m_alphaEndLogged) {
        // Limits the warning to one per start, since every later update would meet the same end;
        // Initialize clears the flag.
        m_alphaEndLogged = true;
        TOVIK_LOG(nullptr, LOG_WARNING, function, "the alpha of '%s' ends before its picture at %d ms",
                  m_fileName.c_str(), milliseconds);
    }
    return true;
}

bool CWebmDecoder::CopyFrame(const std::shared_ptr<ITexture>& texture)
{
    const char* function = "CWebmDecoder::CopyFrame";
    // Works on the image left by the last Update. It belongs to the codec, so the copy has to be
    // made before the next decode or Close.
    if (!texture || !m_main.image)
        return false;
    const vpx_image_t& image = *m_main.image;
    // Only 8-bit planar 4:2:0 is handled, and the texture is not touched for another format.
    if (image.fmt != VPX_IMG_FMT_I420)
        return false;
    MoviePicture picture;
    picture.y = image.planes[VPX_PLANE_Y];
    picture.u = image.planes[VPX_PLANE_U];
    picture.v = image.planes[VPX_PLANE_V];
    picture.yStride = image.stride[VPX_PLANE_Y];
    // One stride serves both chroma planes, which have equal dimensions in I420.
    picture.uvStride = image.stride[VPX_PLANE_U];
    // The decoded image bounds the copy as much as the track's size does.
    picture.width = std::min<int>(m_width, static_cast<int>(image.d_w));
    // With a track height of 360 and a decoded height of 352, only 352 rows are copied, so no row
    // beyond the image is read.
    picture.height = std::min<int>(m_height, static_cast<int>(image.d_h));

    MovieAlphaPlane alpha;
    // Even with m_hasAlpha set there may be no alpha image, for instance after a failed decode;
    // the picture is then copied without an alpha plane.
    const bool withAlpha = m_hasAlpha && m_alpha.image && m_alpha.image->fmt == VPX_IMG_FMT_I420;
    if (withAlpha) {
        // Only the luma plane matters for alpha; the chroma planes of the alpha image are ignored.
        alpha.luma = m_alpha.image->planes[VPX_PLANE_Y];
        alpha.stride = m_alpha.image->stride[VPX_PLANE_Y];
        // The alpha image's own size is passed along because its decoded size may differ from the
        // picture's.
        alpha.width = static_cast<int>(m_alpha.image->d_w);
        alpha.height = static_cast<int>(m_alpha.image->d_h);
        // An alpha plane stored in the blocks holds the alpha values themselves, where a companion's
        // luma is video-range brightness.
        if (m_alphaInAdditions)
            alpha.table = IdentityAlphaTable();
    }
    return CopyMovieFrame(*texture, picture, withAlpha ? &alpha : nullptr, function);
}

} // namespace Tovik
