// CFolderLock: the lock file beside the folder, opened once and held with an exclusive flock.
#include "platform/folder_lock.h"

#include "platform/log.h"
#include "platform/platform_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tovik {

std::string CFolderLock::LockFilePath(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path + ".lock";
}

CFolderLock::EResult CFolderLock::Take(const std::string& folder)
{
    Release();
    const std::string path = LockFilePath(folder);
    const std::size_t cut = path.find_last_of('/');
    if (cut != std::string::npos && cut > 0)
        CreateDirectoryRecursive(path.substr(0, cut));
    const int handle = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat status {};
    const bool plain = handle >= 0 && fstat(handle, &status) == 0 && S_ISREG(status.st_mode);
    if ((handle < 0 && (errno == ELOOP || errno == EISDIR)) || (handle >= 0 && !plain)) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CFolderLock::Take",
                  "the lock file '%s' of '%s' is no plain file (a folder or a symbolic link stands there)",
                  path.c_str(), folder.c_str());
        if (handle >= 0)
            close(handle);
        return EResult::NotAFile;
    }
    if (handle < 0) {
        TOVIK_LOG(nullptr, LOG_WARNING, "CFolderLock::Take", "cannot open the lock file '%s' of '%s': %s",
                  path.c_str(), folder.c_str(), std::strerror(errno));
        return EResult::Failed;
    }
    int result;
    do {
        result = flock(handle, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_handle = handle;
        return EResult::Taken;
    }
    const int error = errno;
    close(handle);
    if (error == EWOULDBLOCK)
        return EResult::HeldElsewhere;
    TOVIK_LOG(nullptr, LOG_WARNING, "CFolderLock::Take", "cannot lock the lock file '%s' of '%s': %s",
              path.c_str(), folder.c_str(), std::strerror(error));
    return EResult::Failed;
}

void CFolderLock::Release()
{
    if (m_handle < 0)
        return;
    // Closing the only descriptor of the open file lets its flock go.
    close(m_handle);
    m_handle = -1;
}

} // namespace Tovik
