// Shared by the fuzz targets whose readers open files by name: a graphics renderer on the null backend
// whose in-memory file system (also the engine's file system of the graphics layer) holds the inputs, and
// a log sink that drops the readers' messages.
#pragma once

#include "gfx/gfx_renderer.h"
#include "platform/log.h"

#include "../tests/support/memory_file_system.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace TovikFuzz {

// The process-wide renderer and file system, made on the first input.
inline std::shared_ptr<TovikTest::MemoryFileSystem> FuzzFiles()
{
    // Both live to the end of the process and are never destroyed, so that no exit-time destructor order
    // matters.
    static auto* renderer = new std::shared_ptr<Tovik::IGfxRenderer>();
    static auto* files = new std::shared_ptr<TovikTest::MemoryFileSystem>();
    if (!*files) {
        *files = std::make_shared<TovikTest::MemoryFileSystem>();
        Tovik::CreateGfxRenderer(*renderer, nullptr, Tovik::RENDERER_NULL);
        std::shared_ptr<Tovik::CGfxRenderer> instance = Tovik::GetGfxRendererInstance();
        if (!instance)
            std::abort();
        instance->SetFileSystem(*files);
    }
    return *files;
}

// Empties the file system and puts the input under the name.
inline std::shared_ptr<TovikTest::MemoryFileSystem> PutInput(const std::string& name, const uint8_t* data,
                                                             size_t size)
{
    std::shared_ptr<TovikTest::MemoryFileSystem> files = FuzzFiles();
    files->files.clear();
    files->files[name].assign(reinterpret_cast<const char*>(data), size);
    return files;
}

// The input of a target that builds its board from bytes, read byte by byte; 0 once it runs out.
struct SFuzzBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
    bool Left() const { return at < size; }
    // Four bytes, the first the highest.
    uint32_t Word()
    {
        return uint32_t(Next()) << 24 | uint32_t(Next()) << 16 | uint32_t(Next()) << 8 | Next();
    }
};

// Drops every log line, once for the process.
inline void QuietLog()
{
    static const bool quiet = [] {
        Tovik::SetLogSink([](const void*, int, const char*, int, const char*, const char*) {});
        return true;
    }();
    (void)quiet;
}

} // namespace TovikFuzz
