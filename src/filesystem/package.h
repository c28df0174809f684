// Data packs (".zul"): the header and entry records, the running check value of the trailer, the byte
// scramble, the pack writer (stream and block forms) and the loader that reads a pack's index.
#pragma once

#include "filesystem/file_entry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CDurableStreamWriter;
class IStreamReader;
class IStreamWriter;
struct SDirectoryEntry;
struct SPackSelection;

constexpr unsigned int kPackageHeaderSize = 268;
constexpr unsigned int kPackageEntrySize = 264;
constexpr unsigned int kPackagePathSize = 256;
constexpr unsigned int kPackageTrailerSize = 8;

struct SPackageHeader {
    unsigned char bytes[kPackageHeaderSize];
    // The entry count of the block form; 0 marks the stream form.
    uint32_t GetEntryCount() const;
};

struct SPackageEntry {
    unsigned char bytes[kPackageEntrySize];

    SPackageEntry();
    // Stores the path, cut to 255 bytes, with a NUL after it.
    void SetPath(const std::string& path);
    // The text up to the first NUL; false when the 256-byte field holds no NUL.
    bool GetPath(std::string& path) const;
    uint32_t GetOffset() const;
    void SetOffset(uint32_t offset);
    uint32_t GetSize() const;
    void SetSize(uint32_t size);
};

// A running 32-bit check over a byte sequence, used by the desktop pack trailer and by player profiles.
class CheckValue {
public:
    CheckValue();
    // Starts again at the given table index (clamped to 19).
    void Reset(uint32_t start);
    void Update(const void* bytes, size_t count);
    // Feeds the value as its 4 little-endian bytes.
    void AddU32(uint32_t value);
    // Feeds the text's bytes without a terminator.
    void AddString(const std::string& text);

    uint32_t GetStartIndex() const { return m_startIndex; }
    uint32_t GetIndex() const { return m_index; }
    uint32_t GetValue() const { return m_value; }

private:
    uint32_t m_startIndex;
    uint32_t m_index;
    uint32_t m_value;
};

// XORs the bytes with the pack key in place; does nothing on mobile platforms.
void PackScramble(void* bytes, size_t count);

// One file to be written into a pack.
class CPackageFileInfo {
public:
    // Stream form: the entry is made from the source's name and size, its data lies right after the entry
    // at the output's current position.
    CPackageFileInfo(const std::shared_ptr<IStreamReader>& source, IStreamWriter& output);
    // Block form: the file at sourcePath, stored as entryPath, of the given size.
    CPackageFileInfo(const std::string& sourcePath, const std::string& entryPath, uint32_t size);

    // The held stream, or a newly opened file stream on the source path (empty when that fails).
    std::shared_ptr<IStreamReader> GetSource() const;

    std::string sourcePath;
    SPackageEntry entry;
    std::shared_ptr<IStreamReader> source;
};

// Writes a pack file by file (stream form) or from a prepared list (block form).
class IPackageFactory {
public:
    virtual ~IPackageFactory() = default;
    virtual bool AddFile(const std::shared_ptr<IStreamReader>& source) = 0;
    // Also writes the pack's bytes as a copy, base name + ".zul" (a save's backup), written and put in place
    // only after the pack is; only before the first AddFile. False when the copy cannot be asked.
    virtual bool AddCopy(const std::string& baseName) = 0;
    virtual bool Finish() = 0;
    // Whether Finish put the copy in place. A copy that failed leaves its older file as it was.
    virtual bool IsCopyInPlace() const = 0;
};

class CPackageCreator : public IPackageFactory {
public:
    // Block form: no pack is open; the caller fills the file list and calls Save or WriteAll.
    CPackageCreator();
    // Stream form: opens folder + name + ".zul" and writes its header at once.
    CPackageCreator(const std::string& name, const std::string& folder);

    // Stream form: writes the file's entry and data. False when no pack is open or the file is empty.
    bool AddFile(const std::shared_ptr<IStreamReader>& source) override;
    bool AddCopy(const std::string& baseName) override;
    // Writes the trailer and puts the pack in place; a pack abandoned before (a failed AddFile, or the
    // creator dropped without Finish) leaves no file behind.
    bool Finish() override;
    bool IsCopyInPlace() const override { return m_copyInPlace; }

    // Block form: writes name + ".zul" from the file list; on failure no partial pack is left.
    bool Save(const std::string& name);
    bool WriteAll(IStreamWriter& output);

    // Opens a durable writer of folder + name + ".zul" and, on desktop, draws the check start index. The
    // pack takes the place of an older file of that name only once it is complete (Finish, Save).
    std::shared_ptr<CDurableStreamWriter> OpenOutput(const std::string& name, const std::string& folder);

    // Builds and writes folder + ".zul" from the packable files of the folder and its sub-folders.
    bool CreateFromDirectory(const std::string& folder, const SPackSelection& selection);
    // Whether one file belongs in a pack for the platform and device the engine runs as.
    static bool ShouldPackFile(const SDirectoryEntry& entry, const SPackSelection& selection);

    SPackageHeader FillHeader() const;
    uint32_t AssignOffsets();
    bool WriteHeader(IStreamWriter& output);
    bool WriteEntry(IStreamWriter& output, SPackageEntry& entry);
    bool WriteData(IStreamWriter& output, const CPackageFileInfo& file);
    bool WriteBlock(IStreamWriter& output, const void* bytes, unsigned int count);
    bool WriteTrailer(IStreamWriter& output);

    std::vector<std::shared_ptr<CPackageFileInfo>>& GetFiles() { return m_files; }
    const CheckValue& GetCheckValue() const { return m_check; }

private:
    // Scrambles the bytes in place, adds them to the check value and writes them.
    bool WriteStored(IStreamWriter& output, unsigned char* bytes, unsigned int count);
    // Puts a written pack in place, or drops it when it was not written completely.
    bool Commit(CDurableStreamWriter& output, bool written);

    std::vector<std::shared_ptr<CPackageFileInfo>> m_files;
    CheckValue m_check;
    std::shared_ptr<CDurableStreamWriter> m_output;
    bool m_filesAdded = false;
    bool m_copyInPlace = false;
};

// The largest pack whose bytes a verified mount keeps in memory (save packs are far smaller); a larger one
// is checked through the file and its entries are read from the file.
constexpr uint32_t kKeptPackBytes = 8u << 20;

// One mounted pack: its open pack file, shared by every stream that reads from it, and, for a pack mounted
// with verification, the bytes that were checked.
class CPackageLoader : public std::enable_shared_from_this<CPackageLoader> {
public:
    // basePath: the pack's path without ".zul".
    explicit CPackageLoader(const std::string& basePath);

    // Opens the pack and writes every entry into the index (replacing entries of the same name). With
    // verify, the check trailer must match; a pack of up to kKeptPackBytes is then read once, checked and
    // kept unscrambled in memory, so that its entries are read from the bytes that were checked. A damaged
    // pack is logged and leaves the index unchanged.
    bool ReadIndex(FileIndex& index, bool verify);
    // Writes the files held in memory into the index as this pack's entries, read from those bytes for as
    // long as the pack lives (its bytes are never let go: there is no file behind them). False when a
    // name does not serve as an entry's path (logged).
    bool ReadIndexFromFiles(FileIndex& index, const std::vector<SPackFileBytes>& files);
    std::shared_ptr<IStreamReader> GetStream() const { return m_stream; }
    const std::string& GetBasePath() const { return m_basePath; }

    // The whole pack file, unscrambled, when its bytes are kept (entry offsets index it); else empty.
    std::shared_ptr<const unsigned char[]> GetKeptBytes() const;
    // Lets the kept bytes go (streams made before keep their own hold); later streams read the file.
    void ReleaseKeptBytes();

    // The trailer test of any pack file; the stream is left at position 0.
    static bool VerifyTrailer(IStreamReader& stream);
    // The trailer test of a whole pack file in memory.
    static bool VerifyTrailer(const unsigned char* bytes, uint32_t size);

private:
    bool ReadIndexBlock(IStreamReader& stream, std::vector<SFileEntry>& entries, uint32_t count,
                        uint32_t fileSize);
    bool ReadIndexStream(IStreamReader& stream, std::vector<SFileEntry>& entries, uint32_t fileSize);
    // Unscrambles the entry and adds it to entries; the reason it is damaged, or empty when it is not.
    std::string AddEntry(std::vector<SFileEntry>& entries, SPackageEntry& entry, uint32_t dataStart,
                         uint32_t fileSize);
    // Reads the whole pack file and checks its trailer; empty when it cannot be read or does not match.
    std::shared_ptr<unsigned char[]> ReadVerified();

    std::string m_basePath;
    std::shared_ptr<IStreamReader> m_stream;
    std::shared_ptr<const unsigned char[]> m_kept;
    // The pack is held in memory only (ReadIndexFromFiles).
    bool m_inMemory = false;
};

// The pack file name of a base name: base + ".zul".
std::string GetPackFileName(const std::string& baseName);
// A file stream on the pack file, or empty when it cannot be opened.
std::shared_ptr<IStreamReader> OpenPackFile(const std::string& baseName);
// Opens the pack; opened tells whether it opened; the result is the trailer test (false when absent).
bool VerifyPackFile(const std::string& baseName, bool& opened);

} // namespace Tovik
