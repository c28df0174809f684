// Files, paths and folders over the C library and POSIX: stdio streams and descriptors, the executable's
// path from /proc/self/exe, per-user folders from the XDG base and user directories.
#include "platform/platform_files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Tovik {
namespace {

// Gives the engine one file interface over two back ends, a stdio stream and a bare descriptor,
// with path mapping and folder work around them. FileHandle picks a back end, opens the mapped
// path with it and forwards later calls. Paths pass through two stages: MapProgramDataPath or
// ToAbsolutePath settles where a relative or prefixed path points, and ToOsPath turns backslashes
// into slashes just before a system call. The folder getters return paths that end in a separator,
// so names are appended to them directly.
const char kProgramDataPrefix[] = "program_data:";
constexpr std::size_t kProgramDataPrefixLength = sizeof(kProgramDataPrefix) - 1; // 13

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool HasProgramDataPrefix(const std::string& path)
{
    // A path shorter than the prefix simply compares unequal, so no length check is needed.
    return path.compare(0, kProgramDataPrefixLength, kProgramDataPrefix) == 0;
}

int ToWhence(int origin)
{
    switch (origin) {
    case FILE_SEEK_SET:
        return SEEK_SET;
    case FILE_SEEK_CUR:
        return SEEK_CUR;
    case FILE_SEEK_END:
        return SEEK_END;
    default:
        // Both Seek methods take a negative value as an unknown origin and refuse it before
        // touching the file.
        return -1;
    }
}

// The interface reports 32-bit positions: one of 3000000000 comes back as 2147483647, while the -1
// of a failed ftello or lseek passes through unchanged.
std::int32_t ClampToInt32(off_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Keeps counts within what an int result can carry. Read and Write apply it to the request too, so
// one call moves at most 2147483647 bytes.
int ClampCount(std::size_t count)
{
    return count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}

bool IsDirectoryDescriptor(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// An absolute folder from an environment variable; relative values are ignored as the XDG rules ask.
std::string AbsoluteEnvFolder(const char* name)
{
    const char* value = std::getenv(name);
    if (value && value[0] == '/')
        return value;
    return {};
}

std::string HomeFolder()
{
    std::string home = AbsoluteEnvFolder("HOME");
    if (!home.empty())
        return home;
    // Without a usable HOME, the user database is asked. The strings in entry point into buffer,
    // so the folder is copied into the returned string before both go out of scope.
    struct passwd entry;
    struct passwd* result = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] == '/')
        return result->pw_dir;
    return {};
}

// Reads one entry (for example "XDG_DESKTOP_DIR") from the user's user-dirs.dirs file. Values have the
// form "$HOME/rest" or "/absolute"; anything else is ignored.
std::string UserDirFromConfig(const char* key, const std::string& home)
{
    std::string config = AbsoluteEnvFolder("XDG_CONFIG_HOME");
    if (config.empty()) {
        if (home.empty())
            return {};
        config = home + "/.config";
    }
    std::ifstream file(config + "/user-dirs.dirs");
    if (!file)
        return {};
    // The opening quote is part of the prefix, so an unquoted value never matches, and neither
    // does a longer key that merely starts the same.
    const std::string prefix = std::string(key) + "=\"";
    std::string line;
    while (std::getline(file, line)) {
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0)
            continue;
        start += prefix.size();
        const std::size_t end = line.find('"', start);
        if (end == std::string::npos)
            continue;
        const std::string value = line.substr(start, end - start);
        // The character after $HOME must be a slash or the end: with home /home/user,
        // "$HOME/Desktop" becomes /home/user/Desktop, while "$HOMES/x" is passed over. The first
        // usable entry for the key wins.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty())
                continue;
            return home + value.substr(5);
        }
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return {};
}

std::string WithTrailingSlash(std::string folder)
{
    // Stopping at one character keeps the root itself: "/data//" becomes "/data/", and "//"
    // becomes "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder == "/")
        return folder;
    return folder + '/';
}

const std::string& ExecutableFullPath()
{
    // Read once and kept, so every path derived from it stays the same for the whole run.
    static const std::string path = [] {
        std::string result;
        std::string buffer(PATH_MAX, '\0');
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        // readlink adds no terminator and cuts silently. A result that fills the buffer may be
        // cut, so it counts as a failure and the path stays empty.
        if (length > 0 && static_cast<std::size_t>(length) < buffer.size())
            result.assign(buffer.data(), static_cast<std::size_t>(length));
        return result;
    }();
    return path;
}

std::size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// FileBufferedStdC

FileBufferedStdC::~FileBufferedStdC()
{
    Close();
}

bool FileBufferedStdC::Open(const std::string& path, int mode)
{
    // 'e': the descriptor is not inherited by programs the engine starts.
    const char* stdioMode = nullptr;
    switch (mode) {
    case FILE_MODE_READ:
        stdioMode = "rbe";
        break;
    case FILE_MODE_WRITE:
        stdioMode = "wbe";
        break;
    case FILE_MODE_APPEND:
        stdioMode = "abe";
        break;
    default:
        return false;
    }
    // An unknown mode has returned by now and leaves the current file open. From here on the old
    // file is gone, even if the new one fails to open.
    Close();
    std::FILE* file = std::fopen(ToOsPath(path).c_str(), stdioMode);
    if (!file)
        return false;
    // A folder is not a file, although the C library opens one for reading.
    if (IsDirectoryDescriptor(fileno(file))) {
        std::fclose(file);
        return false;
    }
    m_file = file;
    return true;
}

int FileBufferedStdC::Close()
{
    if (!m_file)
        return 0;
    // fclose writes out what is still buffered, so a nonzero result can mean lost data. The stream
    // is unusable afterwards even on failure, hence the pointer is cleared regardless.
    const int result = std::fclose(m_file);
    m_file = nullptr;
    return result;
}

std::int32_t FileBufferedStdC::GetSize()
{
    if (!m_file)
        return 0;
    const off_t position = ftello(m_file);
    // Measures by seeking to the end and back. The seeks also clear the stream's end-of-file flag,
    // so IsEof is false again until another read meets the end.
    if (position < 0 || fseeko(m_file, 0, SEEK_END) != 0)
        return 0;
    const off_t size = ftello(m_file);
    fseeko(m_file, position, SEEK_SET);
    return size < 0 ? 0 : ClampToInt32(size);
}

bool FileBufferedStdC::IsEof()
{
    // True only after a read has tried to pass the end: having read exactly 10 bytes of a 10-byte
    // file, this is still false, while the unbuffered version already says true.
    return m_file && std::feof(m_file) != 0;
}

bool FileBufferedStdC::Seek(std::int32_t offset, int origin)
{
    const int whence = ToWhence(origin);
    return m_file && whence >= 0 && fseeko(m_file, offset, whence) == 0;
}

std::int32_t FileBufferedStdC::Tell()
{
    return m_file ? ClampToInt32(ftello(m_file)) : -1;
}

int FileBufferedStdC::GetChar()
{
    return m_file ? std::fgetc(m_file) : -1;
}

int FileBufferedStdC::PutChar(int byte)
{
    return m_file ? std::fputc(byte, m_file) : -1;
}

int FileBufferedStdC::Read(void* buffer, unsigned count)
{
    if (!m_file || !buffer)
        return 0;
    return ClampCount(std::fread(buffer, 1, static_cast<std::size_t>(ClampCount(count)), m_file));
}

int FileBufferedStdC::Write(const void* bytes, unsigned count)
{
    if (!m_file || !bytes)
        return 0;
    return ClampCount(std::fwrite(bytes, 1, static_cast<std::size_t>(ClampCount(count)), m_file));
}

// ---------------------------------------------------------------------------------------------------------
// FileUnbufferedStdC

FileUnbufferedStdC::~FileUnbufferedStdC()
{
    Close();
}

bool FileUnbufferedStdC::Open(const std::string& path, int mode)
{
    int flags = 0;
    switch (mode) {
    case FILE_MODE_READ:
        flags = O_RDONLY;
        break;
    case FILE_MODE_WRITE:
        flags = O_WRONLY;
        break;
    case FILE_MODE_APPEND:
        flags = O_WRONLY | O_APPEND;
        break;
    default:
        return false;
    }
    Close();
    const int fd = ::open(ToOsPath(path).c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    // open accepts a folder for reading, so the descriptor has to be checked and released here
    // before it is stored.
    if (IsDirectoryDescriptor(fd)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

int FileUnbufferedStdC::Close()
{
    if (m_fd < 0)
        return 0;
    const int result = ::close(m_fd);
    // Cleared whatever close returned: Linux releases the descriptor even when it reports an
    // error, and a second close could hit a number reused by another file.
    m_fd = -1;
    return result;
}

std::int32_t FileUnbufferedStdC::GetSize()
{
    if (m_fd < 0)
        return 0;
    const off_t position = lseek(m_fd, 0, SEEK_CUR);
    if (position < 0)
        return 0;
    const off_t end = lseek(m_fd, 0, SEEK_END);
    if (end <= 0)
        return 0;
    lseek(m_fd, position, SEEK_SET);
    return ClampToInt32(end);
}

bool FileUnbufferedStdC::IsEof()
{
    if (m_fd < 0)
        return false;
    struct stat st;
    const off_t position = lseek(m_fd, 0, SEEK_CUR);
    // Compares the position with the current size, so a file that grows in the meantime stops
    // being at its end.
    return position >= 0 && fstat(m_fd, &st) == 0 && position >= st.st_size;
}

bool FileUnbufferedStdC::Seek(std::int32_t offset, int origin)
{
    const int whence = ToWhence(origin);
    return m_fd >= 0 && whence >= 0 && lseek(m_fd, offset, whence) >= 0;
}

std::int32_t FileUnbufferedStdC::Tell()
{
    return m_fd >= 0 ? ClampToInt32(lseek(m_fd, 0, SEEK_CUR)) : -1;
}

int FileUnbufferedStdC::GetChar()
{
    // Unsigned, so a byte of 0xFF returns 255 and stays distinct from the -1 of end or failure.
    unsigned char byte = 0;
    if (m_fd < 0 || ::read(m_fd, &byte, 1) != 1)
        return -1;
    return byte;
}

int FileUnbufferedStdC::PutChar(int byte)
{
    const unsigned char low = static_cast<unsigned char>(byte & 0xFF);
    if (m_fd < 0 || ::write(m_fd, &low, 1) != 1)
        return -1;
    // Returns the argument, not the byte written: 0x141 writes 0x41 and returns 0x141, where the
    // buffered version returns 0x41.
    return byte;
}

int FileUnbufferedStdC::Read(void* buffer, unsigned count)
{
    if (m_fd < 0 || !buffer)
        return -1;
    // A single system call: it may deliver fewer bytes than asked, 0 at the end and -1 on failure.
    // The buffered version returns 0 for a missing file or buffer, so callers cannot treat both
    // kinds alike.
    return static_cast<int>(::read(m_fd, buffer, static_cast<std::size_t>(ClampCount(count))));
}

int FileUnbufferedStdC::Write(const void* bytes, unsigned count)
{
    if (m_fd < 0 || !bytes)
        return -1;
    return static_cast<int>(::write(m_fd, bytes, static_cast<std::size_t>(ClampCount(count))));
}

// ---------------------------------------------------------------------------------------------------------
// FileHandle

FileHandle::FileHandle(const char* path, int mode, int kind) : m_mode(mode), m_kind(kind)
{
    Open(path, mode, kind);
}

bool FileHandle::Open(const char* path, int mode, int kind)
{
    const std::string mapped = MapProgramDataPath(path ? path : "");
    if (kind < FILE_KIND_BUFFERED || kind > FILE_KIND_UNBUFFERED)
        return false;
    std::shared_ptr<FileInterface> file;
    if (kind == FILE_KIND_UNBUFFERED) {
        auto unbuffered = std::make_shared<FileUnbufferedStdC>();
        if (!unbuffered->Open(mapped, mode))
            return false;
        file = std::move(unbuffered);
    } else {
        auto buffered = std::make_shared<FileBufferedStdC>();
        if (!buffered->Open(mapped, mode))
            return false;
        file = std::move(buffered);
    }
    // Replaced only once the new file is open, so a failed Open leaves the handle on its previous
    // file, mode and kind.
    m_file = std::move(file);
    m_mode = mode;
    m_kind = kind;
    return true;
}

int FileHandle::Close()
{
    // The closed back end stays in place and answers later calls itself: Tell gives -1 after
    // Close, but 0 on a handle that never opened a file.
    return m_file ? m_file->Close() : 0;
}

std::int32_t FileHandle::GetSize()
{
    return m_file ? m_file->GetSize() : 0;
}

bool FileHandle::IsEof()
{
    return m_file ? m_file->IsEof() : false;
}

bool FileHandle::Seek(std::int32_t offset, int origin)
{
    return m_file ? m_file->Seek(offset, origin) : false;
}

std::int32_t FileHandle::Tell()
{
    return m_file ? m_file->Tell() : 0;
}

int FileHandle::Read(void* buffer, unsigned count)
{
    return m_file ? m_file->Read(buffer, count) : 0;
}

int FileHandle::Write(const void* bytes, unsigned count)
{
    return m_file ? m_file->Write(bytes, count) : -1;
}

// ---------------------------------------------------------------------------------------------------------
// Paths

std::string MapProgramDataPath(const std::string& path)
{
    std::string result = path;
    if (HasProgramDataPrefix(path))
        result = GetAppDataFolder() + path.substr(kProgramDataPrefixLength);
    // A mapped path already starts with a slash and passes through unchanged; an unprefixed
    // relative one lands beside the executable. "program_data:save/a.dat" becomes the application
    // data folder followed by "save/a.dat".
    return ToAbsolutePath(result);
}

std::string ToAbsolutePath(const std::string& path)
{
    // A drive-letter path such as "C:\x" counts as absolute and is left alone.
    if (path.size() >= 2 && path[1] == ':')
        return path;
    // Both separators are accepted, so a path that starts with either one names the file system's root.
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return path;
    if (HasProgramDataPrefix(path))
        return GetAppDataFolder() + path.substr(kProgramDataPrefixLength);
    return GetExecutableDirectory() + path;
}

void ToNativePath(std::string& path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
}

std::string ToOsPath(const std::string& path)
{
    std::string result = path;
    // A file name that really contains a backslash therefore cannot be reached through this
    // function.
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

std::string GetExecutablePath(bool keepExtension)
{
    std::string path = ExecutableFullPath();
    if (!keepExtension) {
        // Only a real extension is dropped: Linux programs usually have none.
        const std::size_t separator = LastSeparator(path);
        const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
        // Needs a dot followed by three characters and at least one character before it.
        // "game.exe" loses its last four characters and becomes "game", while ".exe" and
        // "game.x86_64" stay whole.
        if (path.size() >= nameStart + 5 && path[path.size() - 4] == '.')
            path.resize(path.size() - 4);
    }
    return path;
}

std::string GetExecutableBaseName(bool keepExtension)
{
    const std::string path = GetExecutablePath(keepExtension);
    const std::size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string GetExecutableDirectory()
{
    const std::string path = GetExecutablePath(false);
    const std::size_t separator = LastSeparator(path);
    // The separator is kept, so ToAbsolutePath can append a relative path directly.
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string GetSpecialFolderPath(int folder)
{
    const std::string home = HomeFolder();
    std::string result;
    switch (folder) {
    case SPECIAL_FOLDER_APP_DATA:
        result = AbsoluteEnvFolder("XDG_DATA_HOME");
        if (result.empty() && !home.empty())
            result = home + "/.local/share";
        break;
    case SPECIAL_FOLDER_DESKTOP:
        result = UserDirFromConfig("XDG_DESKTOP_DIR", home);
        if (result.empty() && !home.empty())
            result = home + "/Desktop";
        break;
    case SPECIAL_FOLDER_DOCUMENTS:
        result = UserDirFromConfig("XDG_DOCUMENTS_DIR", home);
        // Documents falls back to the home folder itself, not to a subfolder as the desktop does.
        if (result.empty())
            result = home;
        break;
    default:
        break;
    }
    return WithTrailingSlash(result);
}

std::string GetAppDataFolder()
{
    return GetSpecialFolderPath(SPECIAL_FOLDER_APP_DATA);
}

std::string GetDesktopFolder()
{
    return GetSpecialFolderPath(SPECIAL_FOLDER_DESKTOP);
}

std::string GetDocumentsFolder()
{
    return GetSpecialFolderPath(SPECIAL_FOLDER_DOCUMENTS);
}

// ---------------------------------------------------------------------------------------------------------
// Folders and files

bool CreateDirectoryRecursive(const std::string& path)
{
    const std::string osPath = ToOsPath(path);
    if (osPath.empty())
        return false;
    // Made now, or there already as a folder; errno is kept from the making that failed.
    auto made = [&osPath] {
        if (::mkdir(osPath.c_str(), 0777) == 0)
            return true;
        // Saved at once, because the stat below may overwrite errno. stat follows links, so a link
        // to a folder counts as the folder.
        const int refused = errno;
        struct stat there {};
        if (refused == EEXIST && ::stat(osPath.c_str(), &there) == 0 && S_ISDIR(there.st_mode))
            return true;
        // An existing non-folder becomes ENOTDIR, which the caller's ENOENT test below treats as
        // final.
        errno = refused == EEXIST ? ENOTDIR : refused;
        return false;
    };
    if (made())
        return true;
    if (errno != ENOENT)
        return false;
    // A parent is missing: make it, then try once more.
    std::string parent = path;
    // Trailing separators go first, or the cut would remove only an empty last part: "a/b/"
    // becomes "a/b", then "a".
    while (!parent.empty() && IsSeparator(parent.back()))
        parent.pop_back();
    const std::size_t separator = LastSeparator(parent);
    if (separator == std::string::npos)
        return false;
    parent.resize(separator);
    while (!parent.empty() && IsSeparator(parent.back()))
        parent.pop_back();
    if (parent.empty())
        return false;
    // With only /x present, "/x/y/z" fails, the call for "/x/y" succeeds, and the second attempt
    // then makes z. Each level works on a shorter path, so the recursion ends.
    return CreateDirectoryRecursive(parent) && made();
}

void DeleteDirectoryTree(const std::string& path, bool removeFolder)
{
    const std::string osPath = ToOsPath(path);
    if (DIR* folder = ::opendir(osPath.c_str())) {
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            const std::string child = osPath + "/" + name;
            struct stat st;
            // lstat does not follow links, so a link to a folder is unlinked as an entry and its
            // target's contents stay untouched.
            if (::lstat(child.c_str(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode)) {
                // The dot test keeps the recursion out of "." and "..", which would loop or climb
                // to the parent; other subfolders named with a leading dot are left as well.
                if (!name.empty() && name[0] != '.')
                    DeleteDirectoryTree(child, true);
            } else {
                ::unlink(child.c_str());
            }
        }
        ::closedir(folder);
    }
    if (removeFolder)
        ::rmdir(osPath.c_str());
}

std::string CreateTemporaryFolder(const std::string& prefix)
{
    // A separator in the prefix would place the folder somewhere other than directly in the
    // temporary folder.
    if (prefix.find_first_of("/\\") != std::string::npos)
        return {};
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X characters in the string itself, so pattern holds the real name
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

void DeleteFileAt(const std::string& path)
{
    ::unlink(ToOsPath(ToAbsolutePath(path)).c_str());
}

bool RenamePath(const std::string& oldPath, const std::string& newPath)
{
    // Relative paths here follow the working directory, unlike in DeleteFileAt. An existing file
    // at the new path is replaced, and a move to another file system fails.
    return std::rename(ToOsPath(oldPath).c_str(), ToOsPath(newPath).c_str()) == 0;
}

} // namespace Tovik
