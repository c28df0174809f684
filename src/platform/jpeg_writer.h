// Baseline JPEG writing of 3-channel (red, green, blue) pixel rows into a file named by an 8-bit path.
#pragma once

#include <string>

namespace Tovik {

struct SJpegWriteParams {
    // 1 to 100.
    int quality = 85;
    // Chroma subsampling factors: 2 x 2 is 4:2:0, 1 x 1 is 4:4:4.
    int chromaSubsamplingX = 2;
    int chromaSubsamplingY = 2;
    // Quantise the chroma channels with the luma table instead of their own.
    bool useLumaTableForChroma = false;
    // Compute optimal Huffman tables in a second pass instead of using the standard ones.
    bool twoPass = false;
};

// Writes width x height pixels of channels bytes each (rows top to bottom, no padding) as a baseline JPEG
// file, replacing an existing one. Only 3 channels are accepted. False when the arguments are refused or
// the file cannot be created or written; a file that failed part way is removed.
bool WriteJpegFile(const std::string& path, int width, int height, int channels, const unsigned char* pixels,
                   const SJpegWriteParams& params = SJpegWriteParams());

} // namespace Tovik
