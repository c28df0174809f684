// The single-instance lock standing for a named mutex: a lock file in the user's runtime folder, held with
// flock, so the operating system frees it when the holding process ends, even by a crash.
#include "platform/win32/win32_internal.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_window.h"

#include "platform/forked_children.h"
#include "platform/log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tovik::Win32 {

struct NamedMutexRecord {
    int fd = -1;
    bool owned = false;
};

namespace {

// The lock file's name comes from a hash of the mutex name, so no text of the caller's reaches the path.
std::string LockFilePath(const std::string& name)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char file[64];
    std::snprintf(file, sizeof(file), "tovik-%u-%016llx.lock", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(hash));
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info;
    std::string folder = "/tmp";
    if (runtime && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode))
        folder = runtime;
    return folder + "/" + file;
}

} // namespace

HNamedMutex CreateNamedMutex(const char16_t* name, bool initialOwner)
{
    const std::string path = LockFilePath(ToUtf8(name ? name : u""));
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        TOVIK_LOG(nullptr, LOG_ERROR, "Win32::CreateNamedMutex", "cannot open the lock file '%s': %s",
                  path.c_str(), std::strerror(errno));
        SetLastErrorCode(ERROR_CODE_ACCESS_DENIED);
        return nullptr;
    }
    // A forked child (a system box's) does not hold the name on past the game.
    KeepFromForkedChildren(fd);
    auto* record = new NamedMutexRecord;
    record->fd = fd;
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Another holder has the name: the handle is answered all the same, as the mutex would be.
        SetLastErrorCode(ERROR_CODE_ALREADY_EXISTS);
        return record;
    }
    record->owned = initialOwner;
    SetLastErrorCode(ERROR_CODE_NONE);
    return record;
}

bool ReleaseNamedMutex(HNamedMutex mutex)
{
    if (!mutex || !mutex->owned)
        return false;
    mutex->owned = false;
    return true;
}

void CloseNamedMutex(HNamedMutex mutex)
{
    if (!mutex)
        return;
    if (mutex->fd >= 0) {
        ForgetForForkedChildren(mutex->fd);
        close(mutex->fd);
    }
    delete mutex;
}

} // namespace Tovik::Win32
