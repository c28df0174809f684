// The movie decoder interfaces (IMovieDecoder, CMovieDecoder) and the frame copy both decoders share: a
// 4:2:0 picture, with the optional luma of an alpha movie, written into a 32-bit or a Y, U, V, A texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class ITexture;

class IMovieDecoder {
public:
    virtual ~IMovieDecoder() = default;
    // Reads the container headers, finds the video track, starts the codec(s) and prepares the frame
    // indexes; called once after Open (file name).
    virtual bool Initialize() = 0;
    // Releases the codecs and the parsing state.
    virtual bool Close() = 0;
    // The picture size.
    virtual bool GetSize(int& width, int& height) = 0;

    // The same as Initialize.
    bool Open() { return Initialize(); }
};

class CMovieDecoder : public IMovieDecoder {
public:
    using IMovieDecoder::Open;

    // Remembers the file and looks for its alpha movie.
    virtual bool Open(const std::string& fileName) = 0;
    // Decodes forward to the time (seconds; absolute, or relative to the current time); false when the
    // movie has no frame at or after it (the end) or a frame cannot be decoded.
    virtual bool Update(float time, bool absolute) = 0;
    // Writes the current frame into a texture of format 0 (32-bit colour) or 11 (Y, U, V, A).
    virtual bool CopyFrame(const std::shared_ptr<ITexture>& texture) = 0;
    // Back to the start, time 0.
    virtual bool Rewind() = 0;
    // The size of the decoded frames, which the target texture is made with.
    virtual bool GetFrameSize(int& width, int& height) = 0;
    // Writes -1: the frame count is not known in advance.
    virtual bool GetFrameCount(int& count) = 0;
    // The time of the current frame in seconds.
    virtual float GetTime() = 0;

    // The same as Open (file name).
    bool SetSource(const std::string& fileName) { return Open(fileName); }
    // The same as Update.
    bool Advance(float time, bool absolute) { return Update(time, absolute); }
};

// One decoded picture as the copy reads it: width x height luma samples from y; the chroma sample of pixel
// (x, y) at (x >> chromaShiftX, y >> chromaShiftY) in u and v. 4:2:0 halves both coordinates, 4:2:2 the
// column only, 4:4:4 neither.
struct MoviePicture {
    const uint8_t* y = nullptr;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
    int yStride = 0;
    int uvStride = 0;
    int width = 0;
    int height = 0;
    int chromaShiftX = 1;
    int chromaShiftY = 1;
};

// The luma of an alpha movie's picture: width x height samples from luma.
struct MovieAlphaPlane {
    const uint8_t* luma = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    // The alpha of each luma value; VideoAlphaTable when none is given.
    const uint8_t* table = nullptr;
};

// The table that keeps each value: for alpha planes that hold the alpha itself.
const uint8_t* IdentityAlphaTable();

// A requested movie time in whole milliseconds, the fraction dropped and kept within the 32-bit range; both
// decoders show the first frame that starts at or after it.
int32_t MovieMilliseconds(float seconds);

// Writes the picture into the texture (format 0 or 11; any other format is refused) with a one-pixel
// border column and row where the picture is narrower or shorter than the texture; the alpha plane, when
// given, becomes the alpha of every pixel through VideoAlphaTable. A picture larger than the texture is cut
// to it. A texture that locks without pixels is left alone and the copy counts as done.
bool CopyMovieFrame(ITexture& texture, const MoviePicture& picture, const MovieAlphaPlane* alpha,
                    const char* function);

} // namespace Tovik
