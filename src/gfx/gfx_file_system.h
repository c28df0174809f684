// The graphics layer's file access: CGfxFileSystem over the engine's file system, the process-wide instance
// and the opening of CGfxStream read streams by file name.
#pragma once

#include <memory>
#include <string>

namespace Tovik {

class CGfxStream;
class IFileSystem;

class CGfxFileSystem {
public:
    CGfxFileSystem() = default;
    // Clears the process-wide instance and removes the texture file opener it installed.
    virtual ~CGfxFileSystem();

    // Whether the engine's file system holds the file; true when no file system can be asked.
    bool FileExists(const std::string& name);
    // Opens the file through the engine's file system; readAll reads the whole file into memory at once.
    // Empty when the file cannot be opened, or when a whole-file read delivers fewer bytes than the file has.
    std::shared_ptr<CGfxStream> OpenGfxStream(const std::string& name, bool readAll);
};

// The registered instance; empty when none is registered or it is gone.
std::shared_ptr<CGfxFileSystem> GetGfxFileSystem();
// Registers the instance (weakly) and makes the renderer's texture readers open files through it.
void SetGfxFileSystem(const std::shared_ptr<CGfxFileSystem>& fileSystem);

// The engine file system the graphics layer reads from: the graphics renderer's, or empty.
std::shared_ptr<IFileSystem> GetGfxEngineFileSystem();

// OpenGfxStream through the registered instance; empty without one.
std::shared_ptr<CGfxStream> OpenGfxStream(const std::string& name, bool readAll);
// FileExists through the registered instance; true without one.
bool GfxFileExists(const std::string& name);

} // namespace Tovik
