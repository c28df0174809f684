// The engine's virtual file system: one flat, case-insensitive index of the files of the root folders and
// of the data packs beside them, the current language, typed input streams by bare file name, writable
// files, and the file management services of the tools (copy, delete, rename, list, build packs).
#pragma once

#include "filesystem/file_entry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IConfig;
class IJSONManager;
class ILoadInfo;
class IStreamReader;
class IStreamWriter;
class IPackageFactory;
class CPackageLoader;

struct SFileListEntry {
    std::string name;
    uint32_t size = 0;
};

// OpenForWrite flags.
enum : uint32_t {
    WRITE_FAIL_IF_EXISTS = 0x1,
    WRITE_APPEND = 0x2,
    WRITE_MOVE_TO_FOLDER = 0x4,
    WRITE_OUTSIDE_GAME = 0x8,
    WRITE_ALLOW_INDEXED = 0x10,
};

// The services of other managers the pack builder asks; the engine fills them from the texture atlas
// manager and the resource information manager. Without them no atlas holds a name and no resource is
// known.
struct SPackSelection {
    class IFileSystem* fileSystem = nullptr;
    std::function<bool(const std::string&)> isInAtlas;
    std::function<int(const std::string&)> atlasSliceKind;
    std::function<int(const std::string&)> resourceState;
    std::vector<std::string> skipNames;
};

// What the file system needs of the engine. The engine core fills it when it creates the file system.
struct SFileSystemServices {
    std::shared_ptr<IConfig> config;
    std::shared_ptr<ILoadInfo> loadInfo;
    std::shared_ptr<IJSONManager> variables;
    // The engine's regular-expression match of a text against a pattern (FindFiles).
    std::function<bool(const std::string& text, const std::string& pattern)> regexMatch;
    // Records the start-up failure reason ("no_packs").
    std::function<void(const char* reason)> setStartupError;
    // Whether the engine runs in low-resources mode (pack building).
    bool lowResourcesMode = false;
    // The managers the pack builder consults.
    std::function<bool(const std::string&)> isInAtlas;
    std::function<int(const std::string&)> atlasSliceKind;
    std::function<int(const std::string&)> resourceState;
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual bool Init(bool packsRequired, bool lowResolution) = 0;
    virtual std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                        uint32_t flags) = 0;
    virtual std::shared_ptr<IStreamReader> OpenFile(const std::string& name, bool readWhole) = 0;
    virtual std::shared_ptr<IStreamReader> OpenFile(const std::string& name) = 0;
    virtual bool BuildPacks(const std::string& languages, bool plain, bool hires, bool lores) = 0;
    virtual std::shared_ptr<IPackageFactory> CreatePackage(const std::string& name,
                                                           const std::string& folder) = 0;
    virtual bool FileExists(const std::string& name) = 0;
    virtual const SFileEntry& GetFileEntry(const std::string& name) = 0;
    virtual void Rebuild(const std::shared_ptr<IStreamWriter>& report) = 0;
    virtual bool CreateFolderInSearchPath(const std::string& path) = 0;
    virtual bool CreateFolder(const std::string& path) = 0;
    virtual void FindFiles(const std::string& pattern, std::vector<SFileListEntry>& out, bool clear) = 0;
    virtual void FindFilesByExtension(const std::vector<std::string>& extensions,
                                      std::vector<SFileListEntry>& out, bool clear) = 0;
    virtual bool RemoveFile(const std::string& path) = 0;
    virtual bool RemoveFileIn(const std::string& folder, const std::string& name) = 0;
    virtual bool DeleteFolder(const std::string& path) = 0;
    virtual bool ClearFolder(const std::string& path) = 0;
    virtual uint32_t GetFileSize(const std::string& name) = 0;
    virtual bool MountPack(const std::string& baseName, bool verify) = 0;
    // Mounts under the pack's base name a pack whose files are held in memory (a save kept after its write
    // failed): its entries are read from those bytes, in place of any file of that name, until the pack is
    // mounted again or unmounted. False for a file of no name.
    virtual bool MountPackFiles(const std::string& baseName, const std::vector<SPackFileBytes>& files) = 0;
    virtual bool UnmountPack(const std::string& baseName) = 0;
    // Lets go of the bytes a pack mounted with verification keeps; it stays mounted and its entries read
    // its file from then on. Nothing happens for a pack that keeps none or is not mounted.
    virtual void ReleasePackBytes(const std::string& baseName) = 0;
    virtual bool DeletePack(const std::string& baseName) = 0;
    virtual bool VerifyPack(const std::string& baseName, bool& exists) = 0;
    virtual std::string GetLanguage() = 0;
    virtual uint32_t GetLanguageCount() = 0;
    virtual std::string GetLanguageAt(uint32_t index) = 0;
    virtual void SetLanguage(const std::string& language) = 0;
    virtual bool GetRootPaths(std::vector<std::string>& out) = 0;
    virtual bool GetSearchFolders(std::vector<std::string>& out) = 0;
    virtual std::string GetSearchFolderOf(const std::string& name) = 0;
    virtual bool IsLocalized(const std::string& name) = 0;
    virtual bool CopyToDesktop(const std::string& name, const std::string& destination) = 0;
    virtual bool CopyToDocuments(const std::string& name, const std::string& destination) = 0;
    virtual std::string GetProjectPath() = 0;
    virtual bool CopyFileTo(const std::string& name, const std::string& destination) = 0;
    virtual bool CopyPack(const std::string& baseName, const std::string& destination) = 0;
    virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
    virtual bool RenamePack(const std::string& from, const std::string& to) = 0;
    virtual void SetAutoRefresh(bool on) = 0;
    virtual bool IsLowResolution() = 0;
    virtual bool IsInSearchFolder(const std::string& path) = 0;
    virtual void GetFileList(std::vector<std::string>& out) = 0;
    virtual uint32_t GetFileCount() = 0;
    virtual void SetOpenMode(unsigned char mode) = 0;
};

class CFileSystem : public IFileSystem {
public:
    explicit CFileSystem(SFileSystemServices services);
    ~CFileSystem() override;

    bool Init(bool packsRequired, bool lowResolution) override;
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                uint32_t flags) override;
    std::shared_ptr<IStreamReader> OpenFile(const std::string& name, bool readWhole) override;
    std::shared_ptr<IStreamReader> OpenFile(const std::string& name) override
    {
        return OpenFile(name, false);
    }
    bool BuildPacks(const std::string& languages, bool plain, bool hires, bool lores) override;
    std::shared_ptr<IPackageFactory> CreatePackage(const std::string& name,
                                                   const std::string& folder) override;
    bool FileExists(const std::string& name) override;
    const SFileEntry& GetFileEntry(const std::string& name) override;
    void Rebuild(const std::shared_ptr<IStreamWriter>& report) override;
    bool CreateFolderInSearchPath(const std::string& path) override;
    bool CreateFolder(const std::string& path) override;
    void FindFiles(const std::string& pattern, std::vector<SFileListEntry>& out, bool clear) override;
    void FindFilesByExtension(const std::vector<std::string>& extensions, std::vector<SFileListEntry>& out,
                              bool clear) override;
    bool RemoveFile(const std::string& path) override;
    bool RemoveFileIn(const std::string& folder, const std::string& name) override;
    bool DeleteFolder(const std::string& path) override;
    bool ClearFolder(const std::string& path) override;
    uint32_t GetFileSize(const std::string& name) override;
    bool MountPack(const std::string& baseName, bool verify) override;
    bool MountPackFiles(const std::string& baseName, const std::vector<SPackFileBytes>& files) override;
    bool UnmountPack(const std::string& baseName) override;
    void ReleasePackBytes(const std::string& baseName) override;
    bool DeletePack(const std::string& baseName) override;
    bool VerifyPack(const std::string& baseName, bool& exists) override;
    std::string GetLanguage() override { return m_language; }
    uint32_t GetLanguageCount() override { return static_cast<uint32_t>(m_languages.size()); }
    std::string GetLanguageAt(uint32_t index) override;
    void SetLanguage(const std::string& language) override;
    bool GetRootPaths(std::vector<std::string>& out) override;
    bool GetSearchFolders(std::vector<std::string>& out) override;
    std::string GetSearchFolderOf(const std::string& name) override;
    bool IsLocalized(const std::string& name) override;
    bool CopyToDesktop(const std::string& name, const std::string& destination) override;
    bool CopyToDocuments(const std::string& name, const std::string& destination) override;
    std::string GetProjectPath() override { return m_projectPath; }
    bool CopyFileTo(const std::string& name, const std::string& destination) override;
    bool CopyPack(const std::string& baseName, const std::string& destination) override;
    bool RenameFile(const std::string& from, const std::string& to) override;
    bool RenamePack(const std::string& from, const std::string& to) override;
    void SetAutoRefresh(bool on) override { m_autoRefresh = on; }
    bool IsLowResolution() override { return m_lowResolution; }
    bool IsInSearchFolder(const std::string& path) override;
    void GetFileList(std::vector<std::string>& out) override;
    uint32_t GetFileCount() override { return static_cast<uint32_t>(m_index.size()); }
    void SetOpenMode(unsigned char mode) override { m_openMode = mode; }
    // Waits for the checks of the packs mounted without verification (each logs a damaged pack by name).
    void WaitForPackChecks();

private:
    bool BuildIndex();
    void LoadRootPaths();
    void FindLanguages(const std::string& prefix);
    void ChooseLanguage();
    void WalkLooseFolders();
    void ChooseProjectPath();
    void ReadLoadInfo();
    // Mounts the pack; the index build's packs, most of them optional, are looked for without a word.
    bool Mount(const std::string& baseName, bool verify);
    // Checks a pack mounted without verification on a thread of its own, so the first frame does not wait
    // for a read of the whole pack; a pack whose bytes do not match its check value is logged by name.
    void StartPackCheck(const std::string& baseName);
    // Finds the key; on a miss with auto-refresh on, rebuilds once and looks again.
    FileIndex::iterator Lookup(const std::string& name);
    // Whether an unindexed name may be opened as a plain path: inside a root folder or the per-user
    // folder, with no ".." component.
    bool IsAllowedPlainPath(const std::string& path) const;
    bool CopyStream(IStreamReader& source, const std::string& destination);
    bool GetConfigBool(const char* key) const;
    bool GetConfigString(const char* key, std::string& out) const;

    SFileSystemServices m_services;
    FileIndex m_index;
    std::map<std::string, std::shared_ptr<CPackageLoader>> m_packs;
    std::vector<std::shared_ptr<class IAsyncTask>> m_packChecks;
    std::vector<std::string> m_searchFolders;
    std::vector<std::string> m_rootPaths;
    std::vector<std::string> m_skipNames;
    bool m_autoRefresh = false;
    bool m_packsRequired = false;
    bool m_lowResolution = false;
    unsigned char m_openMode = 1;
    std::string m_language;
    std::vector<std::string> m_languages;
    std::string m_projectPath;
    std::shared_ptr<IStreamWriter> m_report;
    SFileEntry m_emptyEntry;
};

} // namespace Tovik
