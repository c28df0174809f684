// Shared by the movie fuzz targets and the movie benchmark: a graphics renderer on the null backend whose
// file system holds one file (the fuzz input), a texture in memory, and the play loop every input goes
// through.
#pragma once

#include "filesystem/file_system.h"
#include "filesystem/stream_memory.h"
#include "gfx/gfx_renderer.h"
#include "gfx/movie_decoder.h"
#include "renderer/renderer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace TovikFuzz {

// One file by name; every other service answers empty.
class OneFileSystem : public Tovik::IFileSystem {
public:
    std::string name;
    std::vector<uint8_t> bytes;

    bool Init(bool, bool) override { return true; }
    std::shared_ptr<Tovik::IStreamWriter> OpenForWrite(const std::string&, const std::string&,
                                                       uint32_t) override
    {
        return {};
    }
    std::shared_ptr<Tovik::IStreamReader> OpenFile(const std::string& file, bool) override
    {
        if (file != name)
            return {};
        return std::make_shared<Tovik::CMemoryStreamReader>(bytes.data(), static_cast<unsigned>(bytes.size()),
                                                            file.c_str());
    }
    std::shared_ptr<Tovik::IStreamReader> OpenFile(const std::string& file) override
    {
        return OpenFile(file, false);
    }
    bool BuildPacks(const std::string&, bool, bool, bool) override { return false; }
    std::shared_ptr<Tovik::IPackageFactory> CreatePackage(const std::string&, const std::string&) override
    {
        return {};
    }
    bool FileExists(const std::string& file) override { return file == name; }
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
    uint32_t GetFileSize(const std::string& file) override
    {
        return file == name ? static_cast<uint32_t>(bytes.size()) : 0;
    }
    bool MountPack(const std::string&, bool) override { return false; }
    bool UnmountPack(const std::string&) override { return false; }
    bool DeletePack(const std::string&) override { return false; }
    bool VerifyPack(const std::string&, bool&) override { return false; }
    std::string GetLanguage() override { return "en"; }
    uint32_t GetLanguageCount() override { return 0; }
    std::string GetLanguageAt(uint32_t) override { return {}; }
    void SetLanguage(const std::string&) override {}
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
    uint32_t GetFileCount() override { return 1; }
    void SetOpenMode(unsigned char) override {}

private:
    Tovik::SFileEntry m_entry{};
};

// A texture in memory of any size and format 0 or 11.
class FuzzTexture : public Tovik::ITexture {
public:
    FuzzTexture(int width, int height, uint32_t format) : m_width(width), m_height(height), m_format(format)
    {
        m_pixels.resize(static_cast<size_t>(width) * height * 4);
    }
    void Release() override {}
    bool IsManaged() override { return true; }
    Tovik::RendererResType GetType() override { return Tovik::RES_TEXTURE; }
    uint32_t GetFormat() override { return m_format; }
    uint16_t GetWidth() override { return static_cast<uint16_t>(m_width); }
    void* Lock(uint16_t* pitch) override
    {
        *pitch = static_cast<uint16_t>(m_width * 4);
        return m_pixels.data();
    }
    bool Unlock() override { return true; }
    uint16_t GetHeight() override { return static_cast<uint16_t>(m_height); }
    uint32_t GetDataSize() override { return static_cast<uint32_t>(m_pixels.size()); }
    bool IsLoaded() override { return true; }
    const std::string& GetName() override { return m_name; }
    bool GetFlag() override { return m_format == Tovik::TEXTURE_FORMAT_ARGB8888; }
    uint32_t GetFrameStamp() override { return 0; }

private:
    int m_width;
    int m_height;
    uint32_t m_format;
    std::vector<uint8_t> m_pixels;
    std::string m_name = "fuzz";
};

// The process-wide renderer and file system, made on the first input.
inline std::shared_ptr<OneFileSystem> FuzzFiles()
{
    // Both live to the end of the process and are never destroyed, so that no exit-time destructor order
    // matters.
    static auto* renderer = new std::shared_ptr<Tovik::IGfxRenderer>();
    static auto* files = new std::shared_ptr<OneFileSystem>();
    if (!*files) {
        *files = std::make_shared<OneFileSystem>();
        Tovik::CreateGfxRenderer(*renderer, nullptr, Tovik::RENDERER_NULL);
        std::shared_ptr<Tovik::CGfxRenderer> instance = Tovik::GetGfxRendererInstance();
        if (!instance)
            std::abort();
        instance->SetFileSystem(*files);
    }
    return *files;
}

// Opens the input as a movie and plays it forward, with a seek back and a restart, copying every frame into
// textures of the frame size (which may be smaller than the frames the codec delivers). Movies larger than
// 1024 x 1024 are opened but not played, to keep the codecs' memory within the fuzzer's limit.
inline void PlayMovie(Tovik::CMovieDecoder& decoder, const std::string& name, const uint8_t* data,
                      size_t size)
{
    std::shared_ptr<OneFileSystem> files = FuzzFiles();
    files->name = name;
    files->bytes.assign(data, data + size);
    if (!decoder.Open(name) || !decoder.Initialize())
        return;
    int width = 0, height = 0;
    decoder.GetSize(width, height);
    if (!decoder.GetFrameSize(width, height) || width <= 0 || height <= 0 || width > 1024 || height > 1024)
        return;
    auto colour = std::make_shared<FuzzTexture>(width, height, Tovik::TEXTURE_FORMAT_ARGB8888);
    auto video = std::make_shared<FuzzTexture>(width + 3, height + 1, Tovik::TEXTURE_FORMAT_YUVA);
    for (int step = 0; step < 40; ++step) {
        if (step == 20)
            decoder.Update(0.01f, true);
        else if (step == 30)
            decoder.Rewind();
        else if (!decoder.Update(0.04f, false))
            continue;
        decoder.CopyFrame(colour);
        decoder.CopyFrame(video);
        decoder.GetTime();
    }
    decoder.Close();
}

} // namespace TovikFuzz
