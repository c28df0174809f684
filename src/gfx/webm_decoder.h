// CWebmDecoder: WebM movies (VP8 video) parsed with libwebm and decoded with libvpx, with the optional
// "_alpha" companion movie whose luma becomes the frame's alpha, or else the alpha planes that the movie's
// blocks carry in their additions.
#pragma once

#include "gfx/movie_decoder.h"

#include <vpx/vpx_decoder.h>
#include <webm/reader.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CGfxStream;

class CWebmDecoder : public CMovieDecoder {
public:
    // The parser's data source over a CGfxStream: positioned reads for the frame data, and the parser's
    // sequential reader interface.
    class MkvReader : public webm::Reader {
    public:
        // Opens the file through the graphics file system, dropping any previous stream.
        bool Open(const std::string& fileName);
        void Release();
        bool HasStream() const { return m_stream != nullptr; }

        // Reads length bytes at position: 0 when all were read; -1 without a stream, for a negative position
        // or length, a position at or past the end, or a short read. A length of 0 reads nothing.
        int Read(long long position, long length, unsigned char* buffer);
        // Both set to the stream size; -1 without a stream.
        int Length(long long* total, long long* available);

        // The parser's interface: reads and skips from the current position.
        webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* done) override;
        webm::Status Skip(std::uint64_t count, std::uint64_t* done) override;
        std::uint64_t Position() const override { return m_position; }
        void SetPosition(std::uint64_t position) { m_position = position; }
        std::uint64_t Size() const;

    private:
        std::shared_ptr<CGfxStream> m_stream;
        std::uint64_t m_position = 0;
    };

    // One video frame of the track: its absolute time in milliseconds and where its data lies in the file.
    struct BlockEntry {
        int32_t timecode = 0;
        uint64_t position = 0;
        uint32_t size = 0;
    };

    // What the parse of a segment yields: the video track's size and its frames in file order.
    // alphaBlocks: the alpha planes the track's blocks carry in their additions, with their frames' times.
    struct Segment {
        int width = 0;
        int height = 0;
        bool alphaInAdditions = false;
        std::vector<BlockEntry> blocks;
        std::vector<BlockEntry> alphaBlocks;
    };

    CWebmDecoder() = default;
    ~CWebmDecoder() override;
    CWebmDecoder(const CWebmDecoder&) = delete;
    CWebmDecoder& operator=(const CWebmDecoder&) = delete;

    using CMovieDecoder::Open;

    bool Initialize() override;
    bool Close() override;
    bool GetSize(int& width, int& height) override;
    bool Open(const std::string& fileName) override;
    bool Update(float time, bool absolute) override;
    bool CopyFrame(const std::shared_ptr<ITexture>& texture) override;
    bool Rewind() override;
    bool GetFrameSize(int& width, int& height) override;
    bool GetFrameCount(int& count) override;
    float GetTime() override { return m_time; }

    bool HasAlpha() const { return m_hasAlpha; }

private:
    // One of the two movies: the main one or its alpha companion.
    struct Stream {
        MkvReader reader;
        std::vector<uint8_t> frameData;
        vpx_codec_ctx_t codec{};
        bool codecStarted = false;
        uint64_t headerPosition = 0;
        std::shared_ptr<Segment> segment;
        const vpx_image_t* image = nullptr;
        std::vector<BlockEntry> index;
        int lastDecoded = -1;
    };

    static bool OpenStream(Stream& stream, const std::string& fileName, const char* function);
    static bool LoadSegment(Stream& stream, const char* name, const char* function);
    static bool StartCodec(Stream& stream, const char* function);
    // Without a companion, the alpha planes of the movie's own block additions.
    bool StartAdditionsAlpha(const char* function);
    static void ReleaseStream(Stream& stream);
    // Decodes the entries after the last decoded one up to the first at or after the target time.
    static bool DecodeTo(Stream& stream, int32_t target, bool keepFirstImage, const char* function);
    static bool DecodeEntry(Stream& stream, size_t entry, bool keepFirstImage, const char* function);

    Stream m_main;
    Stream m_alpha;
    std::string m_fileName;
    int m_width = 0;
    int m_height = 0;
    bool m_hasAlpha = false;
    // The alpha comes from the movie's block additions rather than from a companion.
    bool m_alphaInAdditions = false;
    bool m_alphaEndLogged = false;
    float m_time = 0.0f;
};

} // namespace Tovik
