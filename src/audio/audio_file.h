// The audio subsystem's own file interface and its two adapters (the engine's virtual file system, and
// plain files), and the scratch pool of working blocks that the decoders recycle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class IFileSystem;
class IStreamReader;
class FileBufferedStdC;

class IAudioFile {
public:
    virtual ~IAudioFile() = default;
    virtual bool IsOpen() = 0;
    virtual std::uint32_t GetSize() = 0;
    virtual std::uint32_t Tell() = 0;
    virtual std::string GetName() = 0;
    // Reads up to n bytes; answers the number read.
    virtual std::uint32_t Read(void* destination, std::uint32_t n) = 0;
    // Moves n bytes on; false (and no move) when that passes the end.
    virtual bool Skip(std::uint32_t n) = 0;
    // Origins 0 (start), 1 (current position), 2 (end: the size minus the offset). -1 on failure.
    virtual int Seek(std::int64_t offset, int origin) = 0;
    // -1 when the position lies outside the file, which is then not moved.
    virtual int SeekSet(std::int64_t position) = 0;
};

class IAudioFileSystem {
public:
    virtual ~IAudioFileSystem() = default;
    virtual std::shared_ptr<IAudioFile> Open(const std::string& name) = 0;
};

// Sound files through the engine's file system (root folders and data packs).
class CAudio2File : public IAudioFile {
public:
    explicit CAudio2File(std::shared_ptr<IStreamReader> stream) : m_stream(std::move(stream)) {}
    bool IsOpen() override;
    std::uint32_t GetSize() override;
    std::uint32_t Tell() override;
    std::string GetName() override;
    std::uint32_t Read(void* destination, std::uint32_t n) override;
    bool Skip(std::uint32_t n) override;
    int Seek(std::int64_t offset, int origin) override;
    int SeekSet(std::int64_t position) override;

private:
    std::shared_ptr<IStreamReader> m_stream;
};

class CAudio2FileSystem : public IAudioFileSystem {
public:
    explicit CAudio2FileSystem(std::shared_ptr<IFileSystem> fileSystem) : m_fileSystem(std::move(fileSystem))
    {
    }
    std::shared_ptr<IAudioFile> Open(const std::string& name) override;

private:
    std::shared_ptr<IFileSystem> m_fileSystem;
};

// Sound files read directly from the disk.
class cAudioFile : public IAudioFile {
public:
    cAudioFile();
    ~cAudioFile() override;
    cAudioFile(const cAudioFile&) = delete;
    cAudioFile& operator=(const cAudioFile&) = delete;

    bool IsOpen() override;
    std::uint32_t GetSize() override;
    std::uint32_t Tell() override;
    std::string GetName() override;
    std::uint32_t Read(void* destination, std::uint32_t n) override;
    bool Skip(std::uint32_t n) override;
    int Seek(std::int64_t offset, int origin) override;
    int SeekSet(std::int64_t position) override;
    bool OpenPath(const std::string& name);
    void Close();

private:
    std::unique_ptr<FileBufferedStdC> m_file;
    std::uint32_t m_size = 0;
    std::string m_name;
};

class cAudioFileSystem : public IAudioFileSystem {
public:
    std::shared_ptr<IAudioFile> Open(const std::string& name) override;
};

// The scratch pool: blocks handed out first-fit from a free list; up to 0x80000 bytes of returned blocks
// are kept, the rest freed. The pool empties itself when the last decoder goes.
void* TakeScratch(std::uint32_t bytes);
void GiveScratch(void* block); // null is ignored
void FreeScratch();
std::uint32_t GetKeptScratchBytes();
// The live-decoder count that governs the pool.
void AddLiveDecoder();
void RemoveLiveDecoder();

// A scratch block returned to the pool when the holder goes.
class CScratchBlock {
public:
    explicit CScratchBlock(std::uint32_t bytes) : m_block(TakeScratch(bytes)) {}
    ~CScratchBlock() { GiveScratch(m_block); }
    CScratchBlock(const CScratchBlock&) = delete;
    CScratchBlock& operator=(const CScratchBlock&) = delete;
    template <typename T> T* As() const { return static_cast<T*>(m_block); }

private:
    void* m_block;
};

} // namespace Tovik
