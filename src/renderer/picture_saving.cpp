// Loading pictures by name and composing and writing wallpapers.
#include "renderer/picture_saving.h"

#include "core/stream.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "filesystem/file_system.h"
#include "platform/jpeg_writer.h"
#include "platform/platform_files.h"
#include "renderer/image_data.h"
#include "renderer/image_data_ops.h"

#include <climits>

namespace Tovik {

std::shared_ptr<SImageData> LoadImageFile(IFileSystem* fileSystem, const std::string& name)
{
    if (!fileSystem || name.empty() || !fileSystem->FileExists(name))
        return nullptr;
    std::shared_ptr<IStreamReader> stream = fileSystem->OpenFile(name, false);
    if (!stream)
        return nullptr;
    // The name alone picks the decoder, never the content. The extension is compared without its
    // dot, so "PHOTO.JPG" matches "jpg" while "photo.jpeg" ends in the null return.
    const std::string extension = ToLowerUtf8(GetFileExtension(name));
    if (extension == "jpg")
        return SImageData::LoadJpeg(stream);
    if (extension == "png")
        return SImageData::LoadPng(stream);
    return nullptr;
}

std::shared_ptr<SImageData> LoadPictureWithAlpha(IFileSystem* fileSystem, const std::string& name)
{
    // A PNG is handed to LoadImageFile, which makes its own checks for a null file system and a
    // missing file; the DDS path has to make them here.
    const std::string extension = ToLowerUtf8(GetFileExtension(name));
    if (extension == "png")
        return LoadImageFile(fileSystem, name);
    if (extension != "dds" || !fileSystem || !fileSystem->FileExists(name))
        return nullptr;
    std::shared_ptr<IStreamReader> stream = fileSystem->OpenFile(name, false);
    return stream ? SImageData::LoadDds(stream) : nullptr;
}

std::string MakeWallpaperFileName(const std::string& background, int width, int height)
{
    // The base name drops every folder of the name, so the file always lands in the chosen folder.
    return "VT_" + GetFileBaseName(background) + "_" + std::to_string(width) + "x" + std::to_string(height) +
           ".jpg";
}

bool SaveWallpaperToFolder(IFileSystem* fileSystem, const SWallpaperRequest& request,
                           const std::string& folder)
{
    // Resizing, cropping and the blend destination all work on "RGB" pixels, so the conversion
    // comes first. A background that failed to load passes through it as an empty pointer and is
    // caught by the next test.
    std::shared_ptr<SImageData> picture = ConvertToRGB(LoadImageFile(fileSystem, request.background));
    if (!picture || picture->width < 1 || picture->height < 1)
        return false;
    const int targetWidth = request.width;
    const int targetHeight = request.height;
    const float w = static_cast<float>(picture->width);
    const float h = static_cast<float>(picture->height);
    const float W = static_cast<float>(targetWidth);
    const float H = static_cast<float>(targetHeight);
    // A side beyond the int range is refused by the resize like any other size too large to hold.
    const auto toSide = [](float side) { return side < 2147483520.0f ? static_cast<int>(side) : INT_MAX; };
    int newWidth = 0;
    int newHeight = 0;
    // The larger of the two scales is used, so the picture covers the target and only one
    // direction is cropped. A 1600 x 1200 background for 1920 x 1080 has scales 1.2 and 0.9: it
    // becomes 1920 x 1440, and the crop takes 180 rows off the top and the bottom.
    if (H / h <= W / w) {
        newWidth = targetWidth;
        newHeight = toSide(h * W / w);
    } else {
        newWidth = toSide(w * H / h);
        newHeight = targetHeight;
    }
    picture = ResizeImage(picture, newWidth, newHeight);
    // Both calls return their input when they refuse the sizes, so picture stays non-null but may
    // keep other dimensions. The logo positions and the JPEG size below are therefore read from
    // picture and not from the request.
    picture = CropImage(picture, (picture->width - targetWidth) / 2, (picture->height - targetHeight) / 2,
                        targetWidth, targetHeight);

    std::shared_ptr<SImageData> logos[4] = {
        LoadImageFile(fileSystem, request.topLeft), LoadImageFile(fileSystem, request.topRight),
        LoadImageFile(fileSystem, request.bottomLeft), LoadImageFile(fileSystem, request.bottomRight)};
    // One loaded logo is enough; the missing ones are skipped in the loop.
    if (!logos[0] && !logos[1] && !logos[2] && !logos[3])
        return false;
    for (int corner = 0; corner < 4; ++corner) {
        std::shared_ptr<SImageData> logo = ConvertToARGB(logos[corner]);
        if (!logo)
            continue;
        const int right = picture->width - logo->width;
        const int bottom = picture->height - logo->height;
        // Corners run top left, top right, bottom left, bottom right: odd indices sit at the right
        // edge, indices from 2 at the bottom. A logo larger than the picture gets a negative
        // offset and is not drawn.
        const int x = (corner == 1 || corner == 3) ? right : 0;
        const int y = (corner >= 2) ? bottom : 0;
        BlendImage(picture, logo, x, y);
    }

    const std::string path = folder + MakeWallpaperFileName(request.background, targetWidth, targetHeight);
    SJpegWriteParams params;
    params.quality = 85;
    params.chromaSubsamplingX = 2;
    params.chromaSubsamplingY = 2;
    params.useLumaTableForChroma = false;
    params.twoPass = false;
    // The 3 matches the three bytes per pixel that ConvertToRGB produced.
    return WriteJpegFile(path, picture->width, picture->height, 3, picture->pixels.get(), params);
}

bool SaveWallpaper(IFileSystem* fileSystem, const std::string& background, const std::string& topLeft,
                   const std::string& topRight, const std::string& bottomLeft, const std::string& bottomRight,
                   bool toDesktop, int width, int height)
{
    SWallpaperRequest request;
    request.background = background;
    request.topLeft = topLeft;
    request.topRight = topRight;
    request.bottomLeft = bottomLeft;
    request.bottomRight = bottomRight;
    request.width = width;
    request.height = height;
    return SaveWallpaperToFolder(fileSystem, request, toDesktop ? GetDesktopFolder() : GetDocumentsFolder());
}

} // namespace Tovik
