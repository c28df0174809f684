// The process-wide texture file opener.
#include "renderer/texture_files.h"

#include "core/stream.h"

#include <utility>

namespace Tovik {

namespace {
// A function-local static is built on first use, so an opener can be installed even during static
// initialisation.
TextureFileOpener& Opener()
{
    static TextureFileOpener opener;
    return opener;
}
} // namespace

TextureFileOpener SetTextureFileOpener(TextureFileOpener opener)
{
    TextureFileOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

std::shared_ptr<IStreamReader> OpenTextureFile(const std::string& name, bool readAll)
{
    const TextureFileOpener& opener = Opener();
    // Calling an empty std::function would throw, so a missing opener yields an empty pointer
    // instead.
    if (!opener || name.empty())
        return {};
    return opener(name, readAll);
}

} // namespace Tovik
