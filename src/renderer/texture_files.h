// How the renderer's texture readers reach files: an opener the graphics layer installs at set-up (its
// file access over the engine's file system). Without one no texture file can be opened.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Tovik {

class IStreamReader;

// Opens a file by name; readAll asks for the whole file in memory. Empty when the file cannot be opened.
using TextureFileOpener =
    std::function<std::shared_ptr<IStreamReader>(const std::string& name, bool readAll)>;

// Installs the opener (an empty one removes it); returns the previous one.
TextureFileOpener SetTextureFileOpener(TextureFileOpener opener);
std::shared_ptr<IStreamReader> OpenTextureFile(const std::string& name, bool readAll);

} // namespace Tovik
