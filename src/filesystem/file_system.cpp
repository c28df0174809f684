// The virtual file system: index build over root folders and packs, language choice, look-ups, opening
// files for reading and writing, and the file management services.
#include "filesystem/file_system.h"

#include "core/async_task.h"
#include "core/config.h"
#include "core/game_variables.h"
#include "core/stream_durable.h"
#include "core/stream_file.h"
#include "core/stream_memory.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "filesystem/directory_iterator.h"
#include "filesystem/load_info.h"
#include "filesystem/package.h"
#include "filesystem/package_stream.h"
#include "platform/folder_walk.h"
#include "platform/log.h"
#include "platform/platform_files.h"

#include <algorithm>
#include <utility>

namespace Tovik {

namespace {

// Keeps a flat index from bare file name to file and answers look-ups, opens and writes through
// it. BuildIndex fills it in a fixed order: the Game pack with its load info, the language, the
// remaining packs, then the loose folders, whose files replace entries of the same name. Opening
// and the size and existence queries go through Lookup, which may rebuild the whole index on a
// miss. Packs are shared between m_packs and the index entries, so an entry outlives the
// unmounting of its pack. Pack checks run in the background and the destructor waits for them.
constexpr unsigned int kFileCopyChunk = 1u << 20;
const char kProgramDataPrefix[] = "program_data:";

std::string Slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool HasParentComponent(const std::string& path)
{
    std::string rest = Slashes(path);
    const size_t prefix = sizeof(kProgramDataPrefix) - 1;
    // The prefix is cut off first, as "program_data:.." would otherwise form one part that differs
    // from "..". Whole parts are compared, so "a..b/c" passes and "a/../c" does not.
    if (rest.compare(0, prefix, kProgramDataPrefix) == 0)
        rest.erase(0, prefix);
    std::vector<std::string> parts;
    SplitString(rest, "/", parts, false);
    return std::find(parts.begin(), parts.end(), "..") != parts.end();
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    return CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// Whether path is folder itself or lies below it (ASCII case ignored, '/' after the folder).
bool IsBelow(const std::string& path, std::string folder)
{
    // The trailing slash goes so that "Game/" and "Game" test alike. "game/ui" lies below "Game",
    // while "Game2/ui" does not, because the character after the folder is "2".
    folder = TrimRight(Slashes(folder), "/");
    if (folder.empty())
        return false;
    const std::string p = Slashes(path);
    return StartsWithNoCase(p, folder) && (p.size() == folder.size() || p[folder.size()] == '/');
}

bool PlainFileExists(const std::string& path)
{
    FileHandle file(path.c_str(), FILE_MODE_READ, FILE_KIND_BUFFERED);
    return file.IsOpen();
}

bool FolderExists(const std::string& path)
{
    return IsFolderAt(ToOsPath(MapProgramDataPath(path)));
}

std::shared_ptr<IStreamReader> OpenPlainFile(const std::string& path)
{
    auto stream = std::make_shared<CStreamReader>(path);
    if (!stream->Open())
        return nullptr;
    return stream;
}

std::shared_ptr<IStreamWriter> OpenPlainWriter(const std::string& path, bool append)
{
    auto stream = std::make_shared<CStreamWriter>(path);
    if (!stream->Open(append))
        return nullptr;
    return stream;
}

} // namespace

CFileSystem::CFileSystem(SFileSystemServices services) : m_services(std::move(services)) {}

CFileSystem::~CFileSystem()
{
    // The checks are awaited so that none is still running when the file system is gone.
    WaitForPackChecks();
}

void CFileSystem::WaitForPackChecks()
{
    for (const auto& check : m_packChecks)
        check->Wait();
    m_packChecks.clear();
}

// The work captures the base name by value and logs without an object, so it touches no member of
// the file system while it runs. Only a pack that was opened and failed its check is reported; one
// that cannot be opened is not.
void CFileSystem::StartPackCheck(const std::string& baseName)
{
    auto check = CAsyncTask::Create();
    check->SetWork(
        [baseName](const std::shared_ptr<IAsyncTask>&) {
            bool opened = false;
            if (!VerifyPackFile(baseName, opened) && opened)
                TOVIK_LOG(nullptr, LOG_ERROR, "CFileSystem::StartPackCheck",
                          "%s: the pack is damaged (its bytes do not match its check value); what the game "
                          "reads from it may be wrong",
                          GetPackFileName(baseName).c_str());
        },
        false);
    if (check->Start(0))
        m_packChecks.push_back(check);
}

bool CFileSystem::GetConfigBool(const char* key) const
{
    bool value = false;
    return m_services.config && m_services.config->GetBool(key, value) && value;
}

bool CFileSystem::GetConfigString(const char* key, std::string& out) const
{
    return m_services.config && m_services.config->GetString(key, out);
}

// Returns false only when BuildIndex misses a required pack. Automatic refresh is on for the exact
// text 1 and for no other value.
bool CFileSystem::Init(bool packsRequired, bool lowResolution)
{
    m_packsRequired = packsRequired;
    m_lowResolution = lowResolution;
    m_projectPath.clear();
    std::string autoRefresh;
    m_autoRefresh = GetConfigString("FileSystem.AutoRefreshMap", autoRefresh) && autoRefresh == "1";
    m_skipNames.push_back(".svn");
    m_skipNames.push_back(".");
    m_skipNames.push_back("..");
    LoadRootPaths();
    LoadRootPaths();
    return BuildIndex();
}

// Roots are read once: later calls, such as the one in Rebuild, return at the top while the list
// is filled. "Game;Mods\Extra" gives "Game" and "Mods/Extra".
void CFileSystem::LoadRootPaths()
{
    if (!m_rootPaths.empty())
        return;
    std::string text;
    GetConfigString("FileSystem.RootPaths", text);
    std::vector<std::string> roots;
    SplitString(text, ";", roots, true);
    for (std::string& root : roots) {
        // An empty root would stand for the executable's whole folder.
        if (!root.empty())
            m_rootPaths.push_back(Slashes(root));
    }
}

// Finds its file through the index, so the Game pack has to be mounted first. The binary form wins
// when both are present.
void CFileSystem::ReadLoadInfo()
{
    ILoadInfo* loadInfo = m_services.loadInfo.get();
    if (!loadInfo)
        return;
    if (FileExists("loadinfo.binldinfo")) {
        if (auto stream = OpenFile("loadinfo.binldinfo"))
            loadInfo->LoadBinary(stream);
    } else if (FileExists("loadinfo.xml")) {
        if (auto stream = OpenFile("loadinfo.xml")) {
            auto root = CreateXmlNode();
            root->Load(stream, 0);
            loadInfo->LoadXml(root);
        }
    }
}

bool CFileSystem::BuildIndex()
{
    bool noPacks = GetConfigBool("FileSystem.NoPacks");
    const bool onlyPacks = GetConfigBool("FileSystem.OnlyPacks");
    const std::string suffix = m_lowResolution ? "_lores" : "_hires";
    // A report run leaves the packs out, so the duplicates it lists are between loose files.
    if (m_report)
        noPacks = true;
    const bool savedAutoRefresh = m_autoRefresh;
    // Refresh on a miss is switched off during the build: ReadLoadInfo and ChooseProjectPath ask
    // FileExists, and a miss there would enter Rebuild and this method again. Each return below
    // has to restore the saved value.
    m_autoRefresh = false;
    ILoadInfo* loadInfo = m_services.loadInfo.get();

    const std::string prefix = m_rootPaths.empty() ? std::string() : GetFolderPath(m_rootPaths.front());
    if (!noPacks && Mount(prefix + "Game", false))
        ReadLoadInfo();

    FindLanguages(prefix);
    ChooseLanguage();

    const bool hasLoadInfo = loadInfo && loadInfo->HasLanguages();
    m_searchFolders.clear();
    if (hasLoadInfo) {
        for (const std::string& name : loadInfo->GetPackages())
            m_searchFolders.push_back(prefix + name);
        for (const std::string& name : loadInfo->GetLocalizedPackages())
            m_searchFolders.push_back(prefix + name + "_" + m_language);
    } else {
        // With root "Game", high resolution and language "de" this gives Game, Game_hires, Game_de
        // and Game_hires_de, in that order. The order matters to WalkLooseFolders, where a later
        // folder replaces files of an earlier one.
        for (const std::string& root : m_rootPaths) {
            m_searchFolders.push_back(root);
            m_searchFolders.push_back(root + suffix);
            m_searchFolders.push_back(root + "_" + m_language);
            m_searchFolders.push_back(root + suffix + "_" + m_language);
        }
    }

    if (!noPacks) {
        for (const std::string& name : m_searchFolders) {
            if (m_packs.find(name) == m_packs.end())
                Mount(name, false);
        }
        if (onlyPacks || m_packsRequired) {
            for (const std::string& name : m_searchFolders) {
                if (m_packs.find(name) != m_packs.end())
                    continue;
                bool fatal = hasLoadInfo;
                if (!fatal) {
                    const std::string base = GetFileBaseName(name);
                    fatal = base == "Game" || base == "Game_" + suffix || base == "Game_" + m_language ||
                            base == "Game_" + suffix + m_language;
                }
                if (fatal) {
                    TOVIK_LOG(this, LOG_ERROR, "CFileSystem::BuildIndex", "required pack %s.zul is missing",
                              name.c_str());
                    if (m_services.setStartupError)
                        m_services.setStartupError("no_packs");
                    m_autoRefresh = savedAutoRefresh;
                    return false;
                }
            }
        }
    }

    // Loose folders come after the packs, so a loose file takes the place of a packed one with the
    // same name.
    if (!onlyPacks)
        WalkLooseFolders();
    ChooseProjectPath();
    m_autoRefresh = savedAutoRefresh;
    return true;
}

void CFileSystem::WalkLooseFolders()
{
    std::vector<std::string> work = m_searchFolders;
    // The list grows while it is walked: subfolders are put at its end, so the search folders all
    // come first and Game/ui is read after Game_de. This needs a loop by index that tests the size
    // at each turn.
    for (size_t i = 0; i < work.size(); ++i) {
        // A copy, because push_back below may move the list's storage and leave a reference
        // dangling.
        const std::string folder = work[i];
        CFileSystemIterator walker(folder, true);
        SDirectoryEntry entry;
        while (walker.Next(entry)) {
            if (entry.isDirectory) {
                if (std::find(m_skipNames.begin(), m_skipNames.end(), entry.name) == m_skipNames.end())
                    work.push_back(folder + "/" + entry.name);
                continue;
            }
            // One look-up finds an earlier file of the name (a later folder's file replaces it, under its
            // own spelling) and the place of the new entry.
            auto slot = m_index.lower_bound(entry.name);
            if (slot != m_index.end() && !m_index.key_comp()(entry.name, slot->first)) {
                if (m_report) {
                    m_report->WriteText("<b>" + entry.name + "</b>: " + folder + "\\" + entry.name + ", " +
                                        slot->second.name + "</br>");
                }
                // Map keys cannot be changed in place, so the old entry is erased to let the new
                // spelling in; erase returns the next position, which still fits as the hint.
                slot = m_index.erase(slot);
            }
            SFileEntry file;
            file.name = folder + "/" + entry.name;
            file.size = entry.size;
            m_index.emplace_hint(slot, entry.name, std::move(file));
        }
    }
}

// Tries the fixed names in order, then files whose name contains a project extension. The index is
// sorted, so the first match by name wins; without a match m_projectPath stays empty, as Init or
// Rebuild left it.
void CFileSystem::ChooseProjectPath()
{
    for (const char* name : {"game.zullbinproj", "Quessa.zullbinproj", "Quessa.zullproject"}) {
        if (FileExists(name)) {
            m_projectPath = name;
            return;
        }
    }
    for (const char* part : {"zullbinproj", "zullproject"}) {
        for (const auto& entry : m_index) {
            if (entry.first.find(part) != std::string::npos) {
                m_projectPath = entry.first;
                return;
            }
        }
    }
}

// The first source that answers wins: the "languages" variable, then the load info, then a scan
// beside each root named Game. A filled list is kept, so a rebuild does not look again.
void CFileSystem::FindLanguages(const std::string& prefix)
{
    if (!m_languages.empty())
        return;
    std::string text;
    if (m_services.variables && m_services.variables->ReadVariable("languages", text)) {
        SplitString(text, ", ", m_languages, true);
        return;
    }
    ILoadInfo* loadInfo = m_services.loadInfo.get();
    if (loadInfo && loadInfo->HasLanguages()) {
        for (const auto& language : loadInfo->GetLanguages()) {
            bool all = true;
            for (const std::string& pack : language.second) {
                if (!PlainFileExists(prefix + pack)) {
                    all = false;
                    break;
                }
            }
            if (all)
                m_languages.push_back(language.first);
        }
        return;
    }
    for (const std::string& rootPath : m_rootPaths) {
        const std::string root = TrimRight(rootPath, "/\\");
        const std::string base = GetFileBaseName(root);
        if (base != "Game")
            continue;
        std::string parent = GetFolderPath(root);
        if (parent.empty())
            parent = "./";
        CFileSystemIterator walker(parent, true);
        SDirectoryEntry entry;
        while (walker.Next(entry)) {
            if (entry.name.size() <= base.size() + 1 ||
                entry.name.compare(0, base.size() + 1, base + "_") != 0)
                continue;
            // The lengths pick two-letter codes: for base "Game" a folder has 7 characters, such
            // as Game_de, and a pack 11, such as Game_de.zul. A folder Game_hires has 10 and is
            // passed over.
            const bool folder = entry.isDirectory && entry.name.size() == base.size() + 3;
            const bool pack = !entry.isDirectory && entry.name.size() == base.size() + 7 &&
                              entry.name.compare(entry.name.size() - 4, 4, ".zul") == 0;
            if (folder || pack)
                m_languages.push_back(ToLowerUtf8(entry.name.substr(base.size() + 1, 2)));
        }
    }
}

// A language already set is kept, which is how the choice of SetLanguage survives its rebuild.
// Otherwise the configured one counts if the list has it, compared in lower case; then "en" if it
// is listed or the list is empty; else the first. With "fr" and "de" listed and nothing configured
// the result is "fr".
void CFileSystem::ChooseLanguage()
{
    if (!m_language.empty())
        return;
    std::string wanted;
    GetConfigString("CURRENT_LANGUAGE", wanted);
    ToLowerAscii(wanted);
    if (!wanted.empty() && std::find(m_languages.begin(), m_languages.end(), wanted) != m_languages.end()) {
        m_language = wanted;
    } else if (m_languages.empty()) {
        m_language = "en";
    } else if (m_languages.size() == 1) {
        m_language = m_languages.front();
    } else if (std::find(m_languages.begin(), m_languages.end(), "en") != m_languages.end()) {
        m_language = "en";
    } else {
        m_language = m_languages.front();
    }
}

FileIndex::iterator CFileSystem::Lookup(const std::string& name)
{
    auto it = m_index.find(name);
    // One miss costs a full rebuild when automatic refresh is on. Rebuild empties the index, so
    // iterators and entry references taken before the call are invalid afterwards.
    if (it == m_index.end() && m_autoRefresh) {
        Rebuild(nullptr);
        it = m_index.find(name);
    }
    return it;
}

bool CFileSystem::FileExists(const std::string& name)
{
    return Lookup(name) != m_index.end();
}

// The reference points into the index and ends with its entry, so copy what is needed before a
// write or rebuild. An unknown name gives m_emptyEntry.
const SFileEntry& CFileSystem::GetFileEntry(const std::string& name)
{
    auto it = Lookup(name);
    return it != m_index.end() ? it->second : m_emptyEntry;
}

uint32_t CFileSystem::GetFileSize(const std::string& name)
{
    auto it = Lookup(name);
    return it != m_index.end() ? it->second.size : 0;
}

bool CFileSystem::IsAllowedPlainPath(const std::string& path) const
{
    // Parent steps are refused before the folder tests, since "Game/../x" begins with a game
    // folder and would pass them.
    if (path.empty() || HasParentComponent(path))
        return false;
    if (path.compare(0, sizeof(kProgramDataPrefix) - 1, kProgramDataPrefix) == 0)
        return true;
    for (const std::string& root : m_rootPaths) {
        if (IsBelow(path, root))
            return true;
    }
    for (const std::string& folder : m_searchFolders) {
        if (IsBelow(path, folder))
            return true;
    }
    return false;
}

std::shared_ptr<IStreamReader> CFileSystem::OpenFile(const std::string& name, bool readWhole)
{
    auto it = Lookup(name);
    // Tested after Lookup, which may have filled the index. While it is empty nothing is opened,
    // not even an allowed plain path.
    if (m_index.empty())
        return nullptr;
    if (it == m_index.end()) {
        if (!IsAllowedPlainPath(name)) {
            // A bare name that is missing is an ordinary miss and returns null without a message;
            // only a name with a separator or colon is logged.
            if (name.find_first_of("/\\:") != std::string::npos)
                TOVIK_LOG(this, LOG_WARNING, "CFileSystem::OpenFile",
                          "'%s' lies outside the game folders and is not opened", name.c_str());
            return nullptr;
        }
        return OpenPlainFile(name);
    }
    const SFileEntry& entry = it->second;
    if (!entry.pack)
        return OpenPlainFile(entry.name);
    if (!readWhole)
        return std::make_shared<CStreamReaderPackage>(entry);
    // A pack that keeps its checked bytes is read in place; any other is read once into the stream's bytes.
    if (auto kept = entry.pack->GetKeptBytes())
        return std::make_shared<CMemoryStreamReader>(kept, kept.get() + entry.offset, entry.size,
                                                     name.c_str());
    // The buffer is left uninitialised, as the read fills it. After a short read the stream is
    // given the count really read, so the unfilled tail stays out of reach.
    std::shared_ptr<unsigned char[]> bytes = std::make_shared_for_overwrite<unsigned char[]>(entry.size);
    const unsigned int got = CStreamReaderPackage(entry).Read(bytes.get(), entry.size);
    if (got != entry.size)
        TOVIK_LOG(this, LOG_ERROR, "CFileSystem::OpenFile", "'%s': only %u of %u bytes came from the pack",
                  name.c_str(), got, entry.size);
    return std::make_shared<CMemoryStreamReader>(bytes, bytes.get(), got, name.c_str());
}

std::shared_ptr<IStreamWriter> CFileSystem::OpenForWrite(const std::string& name, const std::string& folder,
                                                         uint32_t flags)
{
    // The file stays inside the folder it is given.
    if (name.empty() || HasParentComponent(name) || name[0] == '/' || name[0] == '\\' ||
        (name.size() >= 2 && name[1] == ':')) {
        TOVIK_LOG(this, LOG_WARNING, "CFileSystem::OpenForWrite", "refused file name '%s'", name.c_str());
        return nullptr;
    }
    if (HasParentComponent(folder)) {
        TOVIK_LOG(this, LOG_WARNING, "CFileSystem::OpenForWrite", "refused folder '%s'", folder.c_str());
        return nullptr;
    }
    const std::string target = folder + "/" + name;
    const bool append = (flags & WRITE_APPEND) != 0;

    // Drops an entry whose file is gone from the disk. A packed entry's name is a path inside its
    // pack, so unless such a file also lies on the disk it is dropped too, and the file is then
    // written loose as a new one.
    auto it = m_index.find(name);
    if (it != m_index.end() && !PlainFileExists(it->second.name)) {
        m_index.erase(it);
        it = m_index.end();
    }
    const bool indexed = it != m_index.end();

    // Outside writes need a folder that is no search folder, and refuse an indexed name unless
    // WRITE_ALLOW_INDEXED is set. No index entry is made for them, so look-ups by name do not
    // learn of the file.
    if (flags & WRITE_OUTSIDE_GAME) {
        if (folder.empty() || IsInSearchFolder(folder))
            return nullptr;
        if (indexed && !(flags & WRITE_ALLOW_INDEXED))
            return nullptr;
        if ((flags & WRITE_FAIL_IF_EXISTS) && PlainFileExists(target))
            return nullptr;
        CreateDirectoryRecursive(MapProgramDataPath(folder));
        return OpenPlainWriter(target, append);
    }

    if (flags & WRITE_ALLOW_INDEXED)
        return nullptr;
    if ((flags & WRITE_MOVE_TO_FOLDER) && folder.empty())
        return nullptr;
    if (!folder.empty() && !IsInSearchFolder(folder))
        return nullptr;
    // For an indexed Game/ui/a.xml and folder Game/fx, a plain write goes to Game/ui/a.xml, while
    // WRITE_MOVE_TO_FOLDER deletes that file and writes Game/fx/a.xml. A name that is not indexed
    // needs a folder.
    std::string path = target;
    if (!indexed) {
        if (folder.empty())
            return nullptr;
        CreateDirectoryRecursive(MapProgramDataPath(folder));
    } else {
        if (flags & WRITE_FAIL_IF_EXISTS)
            return nullptr;
        if (flags & WRITE_MOVE_TO_FOLDER) {
            if (it->second.name != target) {
                DeleteFileAt(it->second.name);
                m_index.erase(it);
                CreateDirectoryRecursive(MapProgramDataPath(folder));
            }
        } else {
            path = it->second.name;
        }
    }
    auto writer = OpenPlainWriter(path, append);
    // The entry is made only once the file is open. It is reset first, so no pack or offset of an
    // earlier entry remains and OpenFile reads the loose path.
    if (writer) {
        SFileEntry& entry = m_index[name];
        entry = SFileEntry();
        entry.name = path;
    }
    return writer;
}

std::shared_ptr<IPackageFactory> CFileSystem::CreatePackage(const std::string& name,
                                                            const std::string& folder)
{
    return std::make_shared<CPackageCreator>(name, folder);
}

// Roots, languages and the chosen language survive; index, packs and project path are built anew.
// The report is held only for this run, because BuildIndex leaves out the packs while it is set.
void CFileSystem::Rebuild(const std::shared_ptr<IStreamWriter>& report)
{
    m_projectPath.clear();
    m_index.clear();
    m_packs.clear();
    m_report = report;
    if (m_report)
        m_report->WriteText("<h3>Duplicated files</h3>");
    LoadRootPaths();
    BuildIndex();
    m_report.reset();
}

bool CFileSystem::CreateFolderInSearchPath(const std::string& path)
{
    return IsInSearchFolder(path) && CreateFolder(path);
}

bool CFileSystem::CreateFolder(const std::string& path)
{
    // The folder is made where the file calls find it: "program_data:" is the per-user data folder and a
    // relative path lies beside the game, never in the working folder.
    CreateDirectoryRecursive(MapProgramDataPath(path));
    return FolderExists(path);
}

void CFileSystem::FindFiles(const std::string& pattern, std::vector<SFileListEntry>& out, bool clear)
{
    if (clear)
        out.clear();
    if (!m_services.regexMatch)
        return;
    for (const auto& entry : m_index) {
        if (m_services.regexMatch(entry.first, pattern)) {
            std::string key = entry.first;
            ToLowerAscii(key);
            out.push_back({key, entry.second.size});
        }
    }
}

void CFileSystem::FindFilesByExtension(const std::vector<std::string>& extensions,
                                       std::vector<SFileListEntry>& out, bool clear)
{
    if (clear)
        out.clear();
    for (const auto& entry : m_index) {
        // The last dot counts: "a.tar.gz" has the extension "gz". Wanted extensions are given
        // without a dot, and a name without one is skipped.
        const size_t dot = entry.first.rfind('.');
        if (dot == std::string::npos)
            continue;
        const std::string extension = entry.first.substr(dot + 1);
        for (const std::string& wanted : extensions) {
            if (CompareNoCase(extension, wanted) == 0) {
                std::string key = entry.first;
                ToLowerAscii(key);
                out.push_back({key, entry.second.size});
                // One match is enough; going on would list the file again for a repeated extension
                // such as "png" and "PNG".
                break;
            }
        }
    }
}

// The result tells whether the file can no longer be opened, so deleting a missing file succeeds.
// The index is not changed.
bool CFileSystem::RemoveFile(const std::string& path)
{
    DeleteFileAt(path);
    return !PlainFileExists(path);
}

bool CFileSystem::RemoveFileIn(const std::string& folder, const std::string& name)
{
    return RemoveFile(folder + name);
}

bool CFileSystem::DeleteFolder(const std::string& path)
{
    DeleteDirectoryTree(path, true);
    return !FolderExists(path);
}

bool CFileSystem::ClearFolder(const std::string& path)
{
    DeleteDirectoryTree(path, false);
    return FolderExists(path);
}

bool CFileSystem::MountPack(const std::string& baseName, bool verify)
{
    if (Mount(baseName, verify))
        return true;
    // A relative pack path is taken from the game's folder, as every relative path of the game is; one
    // meant from the working folder would otherwise be missing without a word.
    const std::string file = GetPackFileName(baseName);
    const std::string absolute = ToAbsolutePath(file);
    // Reports only a relative path whose pack cannot be opened. A pack that opens but has an
    // unusable index returns false without this message.
    if (file.rfind("program_data:", 0) != 0 && absolute != file && !OpenPackFile(baseName))
        TOVIK_LOG(this, LOG_ERROR, "CFileSystem::MountPack",
                  "%s: no such pack at %s (a relative pack path lies in the game's folder, not in the "
                  "working folder)",
                  file.c_str(), absolute.c_str());
    return false;
}

bool CFileSystem::Mount(const std::string& baseName, bool verify)
{
    // m_packs is changed only after the index was read, so a failed mount leaves an earlier pack
    // of the name in its slot.
    auto loader = std::make_shared<CPackageLoader>(baseName);
    if (!loader->ReadIndex(m_index, verify))
        return false;
    if (!verify)
        StartPackCheck(baseName);
    // A first mount creates an empty slot. A replaced loader may live on through index entries, so
    // its kept bytes are released explicitly.
    std::shared_ptr<CPackageLoader>& mounted = m_packs[baseName];
    if (mounted)
        mounted->ReleaseKeptBytes();
    mounted = loader;
    return true;
}

bool CFileSystem::MountPackFiles(const std::string& baseName, const std::vector<SPackFileBytes>& files)
{
    auto loader = std::make_shared<CPackageLoader>(baseName);
    if (!loader->ReadIndexFromFiles(m_index, files))
        return false;
    std::shared_ptr<CPackageLoader>& mounted = m_packs[baseName];
    if (mounted)
        mounted->ReleaseKeptBytes();
    mounted = loader;
    return true;
}

bool CFileSystem::UnmountPack(const std::string& baseName)
{
    // Entries of the pack stay in the index and read its file; the bytes it kept are let go.
    ReleasePackBytes(baseName);
    // This drops only the map's share of the loader, which is why its bytes were released first,
    // while it could still be found by name.
    return m_packs.erase(baseName) != 0;
}

void CFileSystem::ReleasePackBytes(const std::string& baseName)
{
    auto it = m_packs.find(baseName);
    if (it != m_packs.end())
        it->second->ReleaseKeptBytes();
}

bool CFileSystem::DeletePack(const std::string& baseName)
{
    const bool unmounted = UnmountPack(baseName);
    RemoveFile(GetPackFileName(baseName));
    return unmounted;
}

bool CFileSystem::VerifyPack(const std::string& baseName, bool& exists)
{
    return VerifyPackFile(baseName, exists);
}

std::string CFileSystem::GetLanguageAt(uint32_t index)
{
    if (m_languages.empty())
        return std::string();
    // An index past the end gives the last language: 7 with three languages becomes 2.
    return m_languages[std::min<size_t>(index, m_languages.size() - 1)];
}

void CFileSystem::SetLanguage(const std::string& language)
{
    // Set before the rebuild, because ChooseLanguage keeps a language that is already there. It is
    // not tested against m_languages.
    m_language = language;
    Rebuild(nullptr);
}

bool CFileSystem::GetRootPaths(std::vector<std::string>& out)
{
    out = m_rootPaths;
    return true;
}

bool CFileSystem::GetSearchFolders(std::vector<std::string>& out)
{
    out = m_searchFolders;
    return true;
}

std::string CFileSystem::GetSearchFolderOf(const std::string& name)
{
    auto it = m_index.find(name);
    if (it == m_index.end() || it->second.pack)
        return std::string();
    const std::string& path = it->second.name;
    for (const std::string& folder : m_searchFolders) {
        // The "/" test keeps Game from claiming Game_de/a.xml, whose fifth character is "_". Case
        // counts here, unlike in IsInSearchFolder.
        if (path.size() > folder.size() && path[folder.size()] == '/' &&
            path.compare(0, folder.size(), folder) == 0)
            return folder;
    }
    return std::string();
}

bool CFileSystem::IsLocalized(const std::string& name)
{
    return GetSearchFolderOf(name).find("Game_" + m_language) != std::string::npos;
}

namespace {

// The names that content hands in land right in the player's folder: the bare file name, never a folder
// part, a parent-folder step or an absolute path; empty when nothing of a file name is left.
std::string BareCopyName(const std::string& name, const std::string& destination)
{
    std::string bare = GetFileName(destination.empty() ? name : destination);
    return bare == "." || bare == ".." ? std::string() : bare;
}

} // namespace

bool CFileSystem::CopyToDesktop(const std::string& name, const std::string& destination)
{
    const std::string bare = BareCopyName(name, destination);
    return !bare.empty() && CopyFileTo(name, GetDesktopFolder() + bare);
}

bool CFileSystem::CopyToDocuments(const std::string& name, const std::string& destination)
{
    const std::string bare = BareCopyName(name, destination);
    return !bare.empty() && CopyFileTo(name, GetDocumentsFolder() + bare);
}

bool CFileSystem::CopyFileTo(const std::string& name, const std::string& destination)
{
    auto source = OpenFile(name, false);
    return source && CopyStream(*source, destination);
}

bool CFileSystem::CopyStream(IStreamReader& source, const std::string& destination)
{
    // The copy replaces the destination only once it is complete (a backup save pack is one of them).
    CDurableStreamWriter output(destination);
    if (!output.Open())
        return false;
    const uint32_t size = source.GetSize();
    // The buffer is never larger than the file. With full reads, 2.5 MiB is copied in pieces of
    // 1048576, 1048576 and 524288 bytes; an empty file skips the loop and is committed empty.
    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(std::min(size, kFileCopyChunk));
    uint32_t done = 0;
    while (done < size) {
        const unsigned int got = source.Read(buffer.get(), std::min(size - done, kFileCopyChunk));
        if (got == 0 || output.Write(buffer.get(), got) != got)
            break;
        done += got;
    }
    if (done != size) {
        TOVIK_LOG(this, LOG_ERROR, "CFileSystem::CopyStream", "%s: the copy stopped after %u of %u bytes",
                  destination.c_str(), done, size);
        output.Abandon();
        return false;
    }
    return output.Commit();
}

bool CFileSystem::CopyPack(const std::string& baseName, const std::string& destination)
{
    // Pack files lie beside the game folders, so they are copied as plain files.
    auto source = OpenPackFile(baseName);
    return source && CopyStream(*source, GetPackFileName(destination));
}

bool CFileSystem::RenameFile(const std::string& from, const std::string& to)
{
    return RenamePath(MapProgramDataPath(from), MapProgramDataPath(to));
}

bool CFileSystem::RenamePack(const std::string& from, const std::string& to)
{
    // The pack is unmounted before its file is renamed, and it is not mounted under the new name.
    UnmountPack(from);
    return RenameFile(GetPackFileName(from), GetPackFileName(to));
}

// Unlike IsBelow it does not convert backslashes, so the path has to use "/". The folder itself
// counts as inside, and Game_de does not count as inside Game.
bool CFileSystem::IsInSearchFolder(const std::string& path)
{
    for (const std::string& folder : m_searchFolders) {
        if (path.size() < folder.size())
            continue;
        if (path.size() > folder.size() && path[folder.size()] != '/')
            continue;
        if (CompareNoCase(path.substr(0, folder.size()), folder) == 0)
            return true;
    }
    return false;
}

void CFileSystem::GetFileList(std::vector<std::string>& out)
{
    for (const auto& entry : m_index)
        out.push_back(entry.first);
}

} // namespace Tovik
