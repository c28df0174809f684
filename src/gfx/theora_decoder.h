// COggDecoder: Ogg movies (Theora video) demultiplexed with libogg and decoded with libtheora, with the
// optional "_alpha" companion movie whose luma becomes the frame's alpha.
#pragma once

#include "gfx/movie_decoder.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IStreamReader;

// libtheora's records of one stream: information and comments (initialised on creation), the setup
// information and the decoder context, both freed with it.
struct STheoraDecoder {
    STheoraDecoder();
    ~STheoraDecoder();
    STheoraDecoder(const STheoraDecoder&) = delete;
    STheoraDecoder& operator=(const STheoraDecoder&) = delete;

    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
};

// One logical stream of an Ogg file.
struct COggStream {
    explicit COggStream(int serialNumber);
    ~COggStream();
    COggStream(const COggStream&) = delete;
    COggStream& operator=(const COggStream&) = delete;

    enum : int { KIND_THEORA = 1, KIND_UNKNOWN = 2 };

    int serial = 0;
    ogg_stream_state state;
    int kind = KIND_UNKNOWN;
    // Cleared for every stream that is not the chosen video stream.
    bool active = true;
    // Set once the stream's packets are no longer offered as headers (not Theora, or headers complete).
    bool headersDone = false;
    std::shared_ptr<STheoraDecoder> theora;
};

class COggDecoder : public CMovieDecoder {
public:
    COggDecoder();
    ~COggDecoder() override;
    COggDecoder(const COggDecoder&) = delete;
    COggDecoder& operator=(const COggDecoder&) = delete;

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
    float GetTime() override;

    bool HasAlpha() const { return m_hasAlpha; }

private:
    // The movie or its alpha companion.
    struct Half {
        std::map<int, std::shared_ptr<COggStream>> streams;
        std::shared_ptr<COggStream> video;
        ogg_sync_state sync;
        bool syncStarted = false;
        std::string fileName;
        int64_t granulePosition = 0;
        std::shared_ptr<IStreamReader> file;
        bool frameDecoded = false;
    };

    static bool StartSync(Half& half);
    static void StopSync(Half& half);
    static bool ReadPage(Half& half, ogg_page& page);
    static void ReadHeaders(Half& half);
    static bool SelectVideo(Half& half, const char* function);
    // Opens the file, reads its headers and starts the decoder of its video stream.
    static bool Load(Half& half, const char* function);
    static void Release(Half& half);
    static bool NextVideoPacket(Half& half, ogg_packet& packet);
    static bool DecodeTo(Half& half, int32_t milliseconds, const char* function);
    static double FrameTime(const Half& half);
    // The start of the last decoded frame in milliseconds.
    static double FrameStart(const Half& half);
    static bool GetPicture(Half& half, th_ycbcr_buffer planes, MoviePicture& picture, const char* function);

    Half m_main;
    Half m_alpha;
    float m_time = 0.0f;
    bool m_hasAlpha = false;
    bool m_alphaEndLogged = false;
};

} // namespace Tovik
