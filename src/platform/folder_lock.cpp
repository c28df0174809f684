// CFolderLock: the lock file beside the folder, opened once and held with an exclusive flock.
#include "platform/folder_lock.h"

#include "platform/forked_children.h"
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

namespace {

CFolderLock::ERefusedForTests g_refusedForTests = CFolderLock::ERefusedForTests::kNothing;

// Opens the folder that holds the path, or the nearest one above it that is there, for reading; -1 when none
// can be opened.
int OpenNearestFolder(const std::string& path)
{
    std::string folder = path;
    for (;;) {
        const std::size_t cut = folder.find_last_of('/');
        if (cut == std::string::npos)
            return -1;
        folder = cut == 0 ? std::string("/") : folder.substr(0, cut);
        const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (handle >= 0 || errno != ENOENT || folder == "/")
            return handle;
    }
}

// Opens the plain file at the path for reading; -1 when none is there.
int OpenPlainFile(const std::string& path)
{
    const int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat status {};
    if (handle >= 0 && (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(handle);
        return -1;
    }
    return handle;
}

// The lock object opened (or -1), when another holder has it locked: the handle, kept for the refused
// copy's mark; otherwise -1, the object closed. It is only probed, shared, so that probing copies do not
// refuse each other.
int HeldByAnother(int handle)
{
    if (handle < 0)
        return -1;
    int result;
    do {
        result = flock(handle, LOCK_SH | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0 && errno == EWOULDBLOCK)
        return handle;
    // Closing the descriptor lets the shared probe go.
    close(handle);
    return -1;
}

// The whole of the lock object, as a record lock covers it.
struct flock WholeObject(short type)
{
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    return whole;
}

} // namespace

void CFolderLock::SetRefusedForTests(ERefusedForTests refused)
{
    g_refusedForTests = refused;
}

CFolderLock::EResult CFolderLock::Take(const std::string& folder)
{
    Release();
    const std::string path = LockFilePath(folder);
    const std::size_t cut = path.find_last_of('/');
    if (cut != std::string::npos && cut > 0)
        CreateDirectoryRecursive(path.substr(0, cut));
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    // (The tests' stand-in refuses the open as the system refuses one without the right.)
    struct stat there {};
    const bool plainThere = lstat(path.c_str(), &there) == 0 && S_ISREG(there.st_mode);
    auto openAs = [&](int mode, bool refusedForTests) {
        const bool creationRefused = (g_refusedForTests == ERefusedForTests::kCreating ||
                                      g_refusedForTests == ERefusedForTests::kCreatingWithoutRoom) &&
                                     !plainThere && (mode & O_CREAT) != 0;
        if ((refusedForTests && plainThere) || creationRefused) {
            errno = g_refusedForTests == ERefusedForTests::kCreatingWithoutRoom ? ENOSPC : EACCES;
            return -1;
        }
        return open(path.c_str(), mode | kFlags, 0600);
    };
    int handle = openAs(O_RDWR | O_CREAT, g_refusedForTests == ERefusedForTests::kWriting ||
                                              g_refusedForTests == ERefusedForTests::kWritingAndReading);
    // A plain lock file that may not be written (a read-only mount, an immutable file, no right to it) is
    // locked through a descriptor for reading: flock asks no more, so the copies still meet at it.
    bool readOnly = false;
    bool folderLocked = false;
    if (handle < 0 && errno != ELOOP && errno != EISDIR) {
        const int refused = errno;
        handle = openAs(O_RDONLY, g_refusedForTests == ERefusedForTests::kWritingAndReading);
        readOnly = handle >= 0;
        if (handle < 0 && (errno == EACCES || errno == EPERM)) {
            // There, and no copy may open it: none could hold the lock.
            TOVIK_LOG(nullptr, LOG_ERROR, "CFolderLock::Take",
                      "the lock file '%s' of '%s' cannot be opened: %s", path.c_str(), folder.c_str(),
                      std::strerror(errno));
            return EResult::Unopenable;
        }
        if (handle < 0 && errno == ENOENT) {
            // No lock file, and none can be made there, whatever stops it (no room, no right, a read-only
            // folder): the folder that would hold it is locked instead, which every copy may open for
            // reading, so that the copies still meet.
            handle = OpenNearestFolder(path);
            folderLocked = handle >= 0;
            if (folderLocked)
                TOVIK_LOG(nullptr, LOG_WARNING, "CFolderLock::Take",
                          "the lock file '%s' of '%s' cannot be made (%s): the folder that would hold it is "
                          "locked instead",
                          path.c_str(), folder.c_str(), std::strerror(refused));
            else
                errno = refused;
        }
    }
    struct stat status {};
    const bool plain = handle >= 0 && fstat(handle, &status) == 0 &&
                       (S_ISREG(status.st_mode) || (folderLocked && S_ISDIR(status.st_mode)));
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
    if (readOnly)
        TOVIK_LOG(nullptr, LOG_WARNING, "CFolderLock::Take",
                  "the lock file '%s' of '%s' may not be written: it is locked for reading", path.c_str(),
                  folder.c_str());
    int result;
    do {
        result = flock(handle, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    const int error = errno;
    if (result == 0) {
        // The copies meet at one of two objects, the lock file or the folder that would hold it: one that
        // locked the folder while no lock file could be made (a full disk) holds it on after room is made
        // and a later copy makes the lock file, so a holder of either object looks at the other too. Both
        // are held while it looks, so of two copies that take the two objects at once neither plays alone
        // unseen.
        const int other = HeldByAnother(folderLocked ? OpenPlainFile(path) : OpenNearestFolder(path));
        if (other < 0) {
            m_handle = handle;
            // A forked child (a system box's) does not hold the folder on past the game.
            KeepFromForkedChildren(handle);
            return EResult::Taken;
        }
        close(handle);
        handle = other;
    }
    if (result == 0 || error == EWOULDBLOCK) {
        // Marked while this copy tells its player and ends: the holder keeps its window as it is when the
        // focus goes to this copy's box.
        struct flock mark = WholeObject(F_RDLCK);
        if (fcntl(handle, F_SETLK, &mark) == 0)
            m_refusedHandle = handle;
        else
            close(handle);
        return EResult::HeldElsewhere;
    }
    close(handle);
    TOVIK_LOG(nullptr, LOG_WARNING, "CFolderLock::Take", "cannot lock the lock file '%s' of '%s': %s",
              path.c_str(), folder.c_str(), std::strerror(error));
    return EResult::Failed;
}

bool CFolderLock::IsACopyRefused() const
{
    if (m_handle < 0)
        return false;
    // A record lock of another process on the object: a refused copy's mark (the holder's own is never
    // reported, and the holder places none).
    struct flock probe = WholeObject(F_WRLCK);
    return fcntl(m_handle, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

void CFolderLock::Release()
{
    if (m_refusedHandle >= 0) {
        close(m_refusedHandle);
        m_refusedHandle = -1;
    }
    if (m_handle < 0)
        return;
    // Closing the only descriptor of the open file lets its flock go.
    ForgetForForkedChildren(m_handle);
    close(m_handle);
    m_handle = -1;
}

} // namespace Tovik
