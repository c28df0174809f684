// The JPEG writer over libjpeg-turbo. libjpeg reports fatal errors through a callback that must not
// return; it jumps back to the writer, which cleans up and reports failure.
#include "platform/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace Tovik {

namespace {

struct SErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<SErrorManager*>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr) {}

// The largest side libjpeg accepts.
constexpr int kMaxSide = 65500;

// The compression itself; separated so that no C++ object with a destructor lives across setjmp.
bool Compress(std::FILE* file, int width, int height, const unsigned char* pixels,
              const SJpegWriteParams& params)
{
    jpeg_compress_struct info;
    SErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.output_message = OnMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Baseline: 8-bit quantisation tables, clamped to the baseline range.
    jpeg_set_quality(&info, params.quality, TRUE);
    if (params.useLumaTableForChroma) {
        // Every component uses quantisation table 0.
        for (int i = 0; i < info.num_components; ++i)
            info.comp_info[i].quant_tbl_no = 0;
    }
    info.comp_info[0].h_samp_factor = params.chromaSubsamplingX;
    info.comp_info[0].v_samp_factor = params.chromaSubsamplingY;
    for (int i = 1; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    info.optimize_coding = params.twoPass ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool WriteJpegFile(const std::string& path, int width, int height, int channels, const unsigned char* pixels,
                   const SJpegWriteParams& params)
{
    if (path.empty() || !pixels || channels != 3 || width < 1 || height < 1 || width > kMaxSide ||
        height > kMaxSide || params.quality < 1 || params.quality > 100)
        return false;
    const auto validFactor = [](int factor) { return factor == 1 || factor == 2; };
    if (!validFactor(params.chromaSubsamplingX) || !validFactor(params.chromaSubsamplingY))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = Compress(file, width, height, pixels, params);
    if (std::fflush(file) != 0 || std::ferror(file))
        written = false;
    if (std::fclose(file) != 0)
        written = false;
    if (!written)
        std::remove(path.c_str());
    return written;
}

} // namespace Tovik
