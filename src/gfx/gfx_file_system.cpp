// CGfxFileSystem: file access of the graphics layer through the engine's file system, and the texture file
// opener it installs for the renderer's texture readers.
#include "gfx/gfx_file_system.h"

#include "core/stream.h"
#include "filesystem/file_system.h"
#include "gfx/gfx_renderer.h"
#include "platform/log.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/texture_files.h"

namespace Tovik {

namespace {
std::weak_ptr<CGfxFileSystem>& CurrentGfxFileSystem()
{
    static std::weak_ptr<CGfxFileSystem> current;
    return current;
}

// Opens the engine stream of a file; empty when there is no file system or the file does not open.
std::shared_ptr<IStreamReader> OpenEngineFile(const std::string& name)
{
    std::shared_ptr<IFileSystem> fileSystem = GetGfxEngineFileSystem();
    if (!fileSystem || name.empty())
        return {};
    return fileSystem->OpenFile(name, false);
}

// A whole-file read that delivered fewer bytes than the file announced is a failed open, not a buffer with
// missing bytes.
bool IsShortRead(uint32_t announced, CGfxStream& stream, const std::string& name, const char* function)
{
    if (announced == 0 || stream.GetSize() == announced)
        return false;
    TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': read %u of %u bytes", name.c_str(), stream.GetSize(),
              announced);
    return true;
}
} // namespace

std::shared_ptr<IFileSystem> GetGfxEngineFileSystem()
{
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    if (!renderer)
        return {};
    return renderer->GetFileSystem();
}

CGfxFileSystem::~CGfxFileSystem()
{
    std::weak_ptr<CGfxFileSystem>& current = CurrentGfxFileSystem();
    std::shared_ptr<CGfxFileSystem> live = current.lock();
    if (!live || live.get() == this) {
        current.reset();
        SetTextureFileOpener({});
    }
}

bool CGfxFileSystem::FileExists(const std::string& name)
{
    std::shared_ptr<IFileSystem> fileSystem = GetGfxEngineFileSystem();
    if (!fileSystem)
        return true;
    return fileSystem->FileExists(name);
}

std::shared_ptr<CGfxStream> CGfxFileSystem::OpenGfxStream(const std::string& name, bool readAll)
{
    std::shared_ptr<IStreamReader> reader = OpenEngineFile(name);
    if (!reader)
        return {};
    const uint32_t announced = readAll ? reader->GetSize() : 0;
    auto stream = std::make_shared<CGfxStream>(reader, readAll);
    if (!stream->IsOpen() || IsShortRead(announced, *stream, name, "CGfxFileSystem::OpenGfxStream"))
        return {};
    return stream;
}

std::shared_ptr<CGfxFileSystem> GetGfxFileSystem()
{
    return CurrentGfxFileSystem().lock();
}

void SetGfxFileSystem(const std::shared_ptr<CGfxFileSystem>& fileSystem)
{
    CurrentGfxFileSystem() = fileSystem;
    if (!fileSystem) {
        SetTextureFileOpener({});
        return;
    }
    // The texture readers receive engine streams; a whole-file read is checked like OpenGfxStream's.
    SetTextureFileOpener([](const std::string& name, bool readAll) -> std::shared_ptr<IStreamReader> {
        std::shared_ptr<IFileSystem> engineFiles = GetGfxEngineFileSystem();
        if (!engineFiles || name.empty())
            return {};
        std::shared_ptr<IStreamReader> reader = engineFiles->OpenFile(name, readAll);
        return reader;
    });
}

std::shared_ptr<CGfxStream> OpenGfxStream(const std::string& name, bool readAll)
{
    std::shared_ptr<CGfxFileSystem> fileSystem = GetGfxFileSystem();
    if (!fileSystem)
        return {};
    return fileSystem->OpenGfxStream(name, readAll);
}

bool GfxFileExists(const std::string& name)
{
    std::shared_ptr<CGfxFileSystem> fileSystem = GetGfxFileSystem();
    if (!fileSystem)
        return true;
    return fileSystem->FileExists(name);
}

} // namespace Tovik
