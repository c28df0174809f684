// Test helpers of the renderer tests: a texture file opener over the in-memory file system, a null
// renderer that is initialised for the test and shut down afterwards, and byte writers.
#pragma once

#include "renderer/Source/LowLevel/Null/null_renderer.h"
#include "renderer/Source/LowLevel/Null/null_texture.h"
#include "renderer/texture_files.h"
#include "support/memory_file_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace TovikTest {

// A null renderer, initialised at 800 x 600, with the texture file opener serving the fixture's files.
class NullRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fileSystem = std::make_shared<MemoryFileSystem>();
        auto files = fileSystem;
        previousOpener = Tovik::SetTextureFileOpener(
            [files](const std::string& name, bool readAll) { return files->OpenFile(name, readAll); });
        renderer = std::make_shared<Tovik::cNullRenderer>();
        ASSERT_TRUE(renderer->Init(Tovik::OsWinData(1), 800, 600));
    }
    void TearDown() override
    {
        renderer->Shutdown();
        renderer.reset();
        Tovik::SetTextureFileOpener(previousOpener);
    }

    std::shared_ptr<MemoryFileSystem> fileSystem;
    std::shared_ptr<Tovik::cNullRenderer> renderer;
    Tovik::TextureFileOpener previousOpener;
    // Counts the destructions of test textures. It lives as long as the fixture because textures left in
    // the cache are destroyed by the shutdown in TearDown, after the test body has returned.
    int destroyed = 0;
};

// Little-endian byte writers for the fixture files.
inline void PutU8(std::string& out, uint8_t v)
{
    out.push_back(static_cast<char>(v));
}
inline void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void PutF32(std::string& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutU32(out, bits);
}
inline void PutString(std::string& out, const std::string& s)
{
    PutU32(out, static_cast<uint32_t>(s.size()));
    out += s;
}

} // namespace TovikTest
