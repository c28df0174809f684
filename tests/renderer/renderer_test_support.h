// Test helpers of the renderer tests: an in-memory file system, a texture file opener over it, and a
// null renderer that is initialised for the test and shut down afterwards.
#pragma once

#include "filesystem/file_system.h"
#include "filesystem/stream_memory.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"
#include "renderer/Source/LowLevel/Null/null_texture.h"
#include "renderer/texture_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace TovikTest {

// Files by name (case-sensitive, as the tests name them); every other service answers empty.
class MemoryFileSystem : public Tovik::IFileSystem {
public:
    std::map<std::string, std::string> files;
    std::string language = "en";

    bool Init(bool, bool) override { return true; }
    std::shared_ptr<Tovik::IStreamWriter> OpenForWrite(const std::string&, const std::string&,
                                                       uint32_t) override
    {
        return {};
    }
    std::shared_ptr<Tovik::IStreamReader> OpenFile(const std::string& name, bool) override
    {
        auto it = files.find(name);
        if (it == files.end())
            return {};
        return std::make_shared<Tovik::CMemoryStreamReader>(
            it->second.data(), static_cast<unsigned>(it->second.size()), name.c_str());
    }
    std::shared_ptr<Tovik::IStreamReader> OpenFile(const std::string& name) override
    {
        return OpenFile(name, false);
    }
    bool BuildPacks(const std::string&, bool, bool, bool) override { return false; }
    std::shared_ptr<Tovik::IPackageFactory> CreatePackage(const std::string&, const std::string&) override
    {
        return {};
    }
    bool FileExists(const std::string& name) override { return files.count(name) != 0; }
    const Tovik::SFileEntry& GetFileEntry(const std::string&) override { return m_entry; }
    void Rebuild(const std::shared_ptr<Tovik::IStreamWriter>&) override {}
    bool CreateFolderInSearchPath(const std::string&) override { return false; }
    bool CreateFolder(const std::string&) override { return false; }
    void FindFiles(const std::string&, std::vector<Tovik::SFileListEntry>&, bool) override {}
    void FindFilesByExtension(const std::vector<std::string>&, std::vector<Tovik::SFileListEntry>&,
                              bool) override
    {
    }
    bool RemoveFile(const std::string&) override { return false; }
    bool RemoveFileIn(const std::string&, const std::string&) override { return false; }
    bool DeleteFolder(const std::string&) override { return false; }
    bool ClearFolder(const std::string&) override { return false; }
    uint32_t GetFileSize(const std::string& name) override
    {
        auto it = files.find(name);
        return it == files.end() ? 0 : static_cast<uint32_t>(it->second.size());
    }
    bool MountPack(const std::string&, bool) override { return false; }
    bool UnmountPack(const std::string&) override { return false; }
    bool DeletePack(const std::string&) override { return false; }
    bool VerifyPack(const std::string&, bool&) override { return false; }
    std::string GetLanguage() override { return language; }
    uint32_t GetLanguageCount() override { return 0; }
    std::string GetLanguageAt(uint32_t) override { return {}; }
    void SetLanguage(const std::string& value) override { language = value; }
    bool GetRootPaths(std::vector<std::string>&) override { return false; }
    bool GetSearchFolders(std::vector<std::string>&) override { return false; }
    std::string GetSearchFolderOf(const std::string&) override { return {}; }
    bool IsLocalized(const std::string&) override { return false; }
    bool CopyToDesktop(const std::string&, const std::string&) override { return false; }
    bool CopyToDocuments(const std::string&, const std::string&) override { return false; }
    std::string GetProjectPath() override { return {}; }
    bool CopyFileTo(const std::string&, const std::string&) override { return false; }
    bool CopyPack(const std::string&, const std::string&) override { return false; }
    bool RenameFile(const std::string&, const std::string&) override { return false; }
    bool RenamePack(const std::string&, const std::string&) override { return false; }
    void SetAutoRefresh(bool) override {}
    bool IsLowResolution() override { return false; }
    bool IsInSearchFolder(const std::string&) override { return false; }
    void GetFileList(std::vector<std::string>&) override {}
    uint32_t GetFileCount() override { return static_cast<uint32_t>(files.size()); }
    void SetOpenMode(unsigned char) override {}

private:
    Tovik::SFileEntry m_entry{};
};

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
