// Pictures loaded by name through the file system, and wallpapers: a background scaled to cover a target
// size, cropped to it, with up to four corner logos, written as a JPEG file into a user folder.
#pragma once

#include <memory>
#include <string>

namespace Tovik {

class IFileSystem;
struct SImageData;

// A ".jpg" or ".png" file (extension in any letter case) decoded through the file system; empty for an
// empty name, a missing file or any other extension.
std::shared_ptr<SImageData> LoadImageFile(IFileSystem* fileSystem, const std::string& name);
// A ".png" or ".dds" file (extension in any letter case), the pictures with an alpha channel, decoded through
// the file system; empty for an empty name, a missing file or any other extension.
std::shared_ptr<SImageData> LoadPictureWithAlpha(IFileSystem* fileSystem, const std::string& name);

// "VT_" + the background's base name (without folders and extension) + "_" + width + "x" + height + ".jpg".
std::string MakeWallpaperFileName(const std::string& background, int width, int height);

struct SWallpaperRequest {
    std::string background;
    std::string topLeft;
    std::string topRight;
    std::string bottomLeft;
    std::string bottomRight;
    int width = 1920;
    int height = 1080;
};

// Composes the wallpaper and writes it into folder (which ends with '/'). False when the background or
// every logo fails to load, or when the file cannot be written.
bool SaveWallpaperToFolder(IFileSystem* fileSystem, const SWallpaperRequest& request,
                           const std::string& folder);

// The same into the user's desktop folder, or the documents folder.
bool SaveWallpaper(IFileSystem* fileSystem, const std::string& background, const std::string& topLeft,
                   const std::string& topRight, const std::string& bottomLeft, const std::string& bottomRight,
                   bool toDesktop, int width, int height);

} // namespace Tovik
