// The folder walk over the system's directory reading: each entry's kind comes from the listing where the
// system gives it, and a file's size from a look-up relative to the open folder, so a walk over a folder
// of many files does not resolve the folder's whole path again for every file.
#include "platform/folder_walk.h"

#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace Tovik {

bool IsFolderAt(const std::string& osPath)
{
    std::error_code error;
    return std::filesystem::is_directory(osPath, error);
}

struct CFolderWalk::Search {
    DIR* dir = nullptr;
    ~Search()
    {
        if (dir)
            closedir(dir);
    }
};

CFolderWalk::CFolderWalk(std::string osPath) : m_path(std::move(osPath)) {}

CFolderWalk::~CFolderWalk() = default;

bool CFolderWalk::Next(SFolderEntry& entry)
{
    if (!m_started) {
        m_started = true;
        m_search = std::make_unique<Search>();
        m_search->dir = opendir(m_path.c_str());
        if (!m_search->dir) {
            m_search.reset();
            return false;
        }
    }
    if (!m_search)
        return false;
    for (;;) {
        const dirent* found = readdir(m_search->dir);
        if (!found) {
            m_search.reset();
            return false;
        }
        const char* name = found->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        entry.name = name;
        entry.isFolder = false;
        entry.size = 0;
        const int folder = dirfd(m_search->dir);
        unsigned char type = found->d_type;
        struct stat info {};
        if (type == DT_UNKNOWN) {
            // The listing does not tell the kind: ask for the entry itself, not what a link names.
            if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                return true;
            if (S_ISREG(info.st_mode)) {
                entry.size = std::uint64_t(info.st_size);
                return true;
            }
            type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            entry.isFolder = true;
            return true;
        }
        // A link counts as a file of the size of what it names when that is a regular file; other
        // entries (devices, pipes, sockets, links to folders or to nothing) have no size.
        if ((type == DT_REG || type == DT_LNK) && fstatat(folder, name, &info, 0) == 0 &&
            S_ISREG(info.st_mode))
            entry.size = std::uint64_t(info.st_size);
        return true;
    }
}

} // namespace Tovik
