// An engine file system that serves files from memory, shared by the tests, fuzz targets and benchmarks;
// header-only so that programs that do not link the test support library can include it by path.
#pragma once

#include "core/stream_memory.h"
#include "filesystem/file_entry.h"
#include "filesystem/file_system.h"

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace TovikTest {

// A stream that announces more bytes than it holds, to drive the readers' short-read paths.
class ShortReader : public Tovik::IStreamReader {
public:
    // Takes its own copy of the bytes, so the stream stays valid when the file system's entry is
    // replaced. The missing count changes only what GetSize reports.
    ShortReader(std::string bytes, uint32_t missing, std::string name)
        : m_bytes(std::move(bytes)), m_missing(missing), m_name(std::move(name))
    {
    }
    // Copies at most what is left and returns the count actually copied, so a caller sees the
    // shortage in the return value. With 10 bytes held and 4 missing, a Read of the announced 14
    // at position 0 returns 10, and the next one returns 0.
    unsigned int Read(void* data, unsigned int size) override
    {
        const unsigned int left = unsigned(m_bytes.size()) - m_position;
        const unsigned int take = size < left ? size : left;
        // A zero-length read skips memcpy, which must not be given a null pointer even for a size
        // of 0.
        if (take)
            std::memcpy(data, m_bytes.data() + m_position, take);
        m_position += take;
        return take;
    }
    // The sum is made in signed arithmetic so that a negative offset moves back: from position 8,
    // an offset of -3 gives 5.
    void SeekRelative(int offset) override { m_position = unsigned(int(m_position) + offset); }
    void Seek(unsigned int position) override { m_position = position; }
    unsigned int Tell() override { return m_position; }
    // Measured against the bytes held, not against GetSize: with 10 held and 4 missing, the end is
    // reached at 10 although 14 were announced.
    bool IsEof() override { return m_position >= m_bytes.size(); }
    unsigned int GetSize() override { return unsigned(m_bytes.size()) + m_missing; }
    const std::string& GetName() override { return m_name; }

private:
    std::string m_bytes;
    uint32_t m_missing;
    std::string m_name;
    unsigned int m_position = 0;
};

// Files by name; every other service answers empty. Names match as written, or with LowerCaseNames
// case-insensitively (Put stores lower-cased names and every look-up lower-cases the name asked for).
class MemoryFileSystem : public Tovik::IFileSystem {
public:
    // Chosen at construction and fixed from then on, since a change would leave stored keys that
    // look-ups no longer match.
    enum NameCase { ExactNames, LowerCaseNames };

    explicit MemoryFileSystem(NameCase names = ExactNames, std::string lang = "en")
        : language(std::move(lang)), m_names(names)
    {
    }

    // Put passes names through Key, but a test that writes here directly does not: with
    // LowerCaseNames it must use lower-case keys, or no look-up finds them. The same holds for
    // shortBy.
    std::map<std::string, std::string> files;
    // Files whose stream announces more bytes than it delivers.
    std::map<std::string, uint32_t> shortBy;
    std::string language;

    // Text (a template, so that a braced list of bytes picks the byte overload) or bytes under the name.
    template <class Text, std::enable_if_t<std::is_convertible_v<const Text&, std::string>, int> = 0>
    void Put(const std::string& name, const Text& bytes)
    {
        // Replaces what the name held before. A plain character literal is taken up to its first
        // zero byte, so binary content belongs in the vector overload.
        files[Key(name)] = bytes;
    }
    void Put(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        // Copies byte by byte over the whole range, zero bytes included.
        files[Key(name)].assign(bytes.begin(), bytes.end());
    }
    static std::string Lower(std::string s)
    {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a byte above 127 can be where char is signed.
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    bool Init(bool, bool) override { return true; }
    std::shared_ptr<Tovik::IStreamWriter> OpenForWrite(const std::string&, const std::string&,
                                                       uint32_t) override
    {
        return {};
    }
    // An unknown name gives a null pointer. An entry in shortBy only takes effect when files holds
    // the same key, as files is searched first.
    std::shared_ptr<Tovik::IStreamReader> OpenFile(const std::string& name, bool) override
    {
        auto found = files.find(Key(name));
        if (found == files.end())
            return {};
        auto missing = shortBy.find(Key(name));
        if (missing != shortBy.end())
            return std::make_shared<ShortReader>(found->second, missing->second, name);
        // The pointer leads into the string stored in files, so a later Put under the same name
        // may invalidate it.
        return std::make_shared<Tovik::CMemoryStreamReader>(
            found->second.data(), static_cast<unsigned>(found->second.size()), name.c_str());
    }
    std::shared_ptr<Tovik::IStreamReader> OpenFile(const std::string& name) override
    {
        // Forwards to the overload above, so short files behave alike through both.
        return OpenFile(name, false);
    }
    bool BuildPacks(const std::string&, bool, bool, bool) override { return false; }
    std::shared_ptr<Tovik::IPackageFactory> CreatePackage(const std::string&, const std::string&) override
    {
        return {};
    }
    bool FileExists(const std::string& name) override { return files.count(Key(name)) != 0; }
    // Answers with the same value-initialised entry for every name, present or not. It is a member
    // because the returned reference must outlive the call.
    const Tovik::SFileEntry& GetFileEntry(const std::string&) override { return m_entry; }
    void Rebuild(const std::shared_ptr<Tovik::IStreamWriter>&) override {}
    bool CreateFolderInSearchPath(const std::string&) override { return false; }
    bool CreateFolder(const std::string&) override { return false; }
    // Leaves the caller's list as it was, without clearing it.
    void FindFiles(const std::string&, std::vector<Tovik::SFileListEntry>&, bool) override {}
    void FindFilesByExtension(const std::vector<std::string>&, std::vector<Tovik::SFileListEntry>&,
                              bool) override
    {
    }
    bool RemoveFile(const std::string&) override { return false; }
    bool RemoveFileIn(const std::string&, const std::string&) override { return false; }
    bool DeleteFolder(const std::string&) override { return false; }
    bool ClearFolder(const std::string&) override { return false; }
    // Gives the stored size and ignores shortBy: 10 stored bytes with 4 missing are 10 here but 14
    // from the opened stream's GetSize. An absent name gives 0, just as an empty file does;
    // FileExists tells them apart.
    uint32_t GetFileSize(const std::string& name) override
    {
        auto found = files.find(Key(name));
        return found == files.end() ? 0 : static_cast<uint32_t>(found->second.size());
    }
    bool MountPack(const std::string&, bool) override { return false; }
    bool MountPackFiles(const std::string&, const std::vector<Tovik::SPackFileBytes>&) override
    {
        return false;
    }
    bool UnmountPack(const std::string&) override { return false; }
    void ReleasePackBytes(const std::string&) override {}
    bool DeletePack(const std::string&) override { return false; }
    // Returns false without writing to the flag, so the caller's value remains.
    bool VerifyPack(const std::string&, bool&) override { return false; }
    std::string GetLanguage() override { return language; }
    uint32_t GetLanguageCount() override { return 0; }
    std::string GetLanguageAt(uint32_t) override { return {}; }
    // Only changes what GetLanguage returns; file look-ups don't depend on it.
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
    // The one place where the case rule is applied. With LowerCaseNames, "Maps/A.xml" and
    // "maps/a.XML" share the key "maps/a.xml"; with ExactNames they are two files.
    std::string Key(const std::string& name) const { return m_names == LowerCaseNames ? Lower(name) : name; }

    NameCase m_names;
    Tovik::SFileEntry m_entry{};
};

} // namespace TovikTest
