// CFolderLock: the folder's name, listened at in the abstract socket namespace, and the lock file beside the
// folder, opened once and held with an exclusive flock.
#include "platform/folder_lock.h"

#include "platform/forked_children.h"
#include "platform/log.h"
#include "platform/platform_files.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// The whole of the lock object, as a record lock covers it.
struct flock WholeObject(short type)
{
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    return whole;
}

// The abstract socket address of a name (sun_path starts with a zero byte; the name follows, unterminated).
socklen_t AddressOf(const std::string& name, sockaddr_un& address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// Whether the socket's peer (the process that listens at a name, or that connected to it) runs as this
// process's user.
bool PeerIsThisUser(int socket)
{
    struct ucred peer {};
    socklen_t size = sizeof(peer);
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

// What a copy finds at the folder's name.
struct SNameTaken {
    // Listening at it: this copy holds the name (-1 when it does not).
    int held = -1;
    // Connected to a copy that holds it (-1 when none does): the refused copy's mark.
    int holder = -1;
    // Another copy holds it, connected to or not (its queue full).
    bool heldElsewhere = false;
};

SNameTaken TakeName(const std::string& name, const std::string& folder)
{
    SNameTaken taken;
    sockaddr_un address;
    const socklen_t size = AddressOf(name, address);
    int why = 0;
    // A holder that ends between a refused bind and the connect frees the name: it is tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        why = errno;
        if (listener < 0)
            break;
        if (bind(listener, reinterpret_cast<const sockaddr*>(&address), size) == 0 &&
            listen(listener, 8) == 0) {
            taken.held = listener;
            return taken;
        }
        why = errno;
        close(listener);
        if (why != EADDRINUSE)
            break;
        const int caller = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        why = errno;
        if (caller < 0)
            break;
        if (connect(caller, reinterpret_cast<const sockaddr*>(&address), size) == 0) {
            if (PeerIsThisUser(caller)) {
                taken.holder = caller;
                taken.heldElsewhere = true;
                return taken;
            }
            close(caller);
            // Another user's process at the name is no copy of this one's, and cannot be told to let it
            // go: the lock file alone keeps the copies apart.
            TOVIK_LOG(nullptr, LOG_WARNING, "CFolderLock::Take",
                      "the name of '%s' is held by a process of another user: only its lock file is taken",
                      folder.c_str());
            return taken;
        }
        why = errno;
        close(caller);
        if (why == EAGAIN) {
            // Its queue is full of refused copies: held, by whom this copy cannot ask.
            taken.heldElsewhere = true;
            return taken;
        }
        if (why != ECONNREFUSED)
            break;
    }
    TOVIK_LOG(nullptr, LOG_WARNING, "CFolderLock::Take",
              "the name of '%s' cannot be taken (%s): only its lock file is taken", folder.c_str(),
              std::strerror(why));
    return taken;
}

// Takes the first exclusive flock of the handle, through interruptions; 0 or the error.
int LockExclusively(int handle)
{
    int result;
    do {
        result = flock(handle, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// Whether the making of files and folders is refused by the tests' stand-in.
bool CreatingRefusedForTests()
{
    return g_refusedForTests == CFolderLock::ERefusedForTests::kCreating ||
           g_refusedForTests == CFolderLock::ERefusedForTests::kCreatingWithoutRoom;
}

} // namespace

void CFolderLock::SetRefusedForTests(ERefusedForTests refused)
{
    g_refusedForTests = refused;
}

std::string CFolderLock::NameOf(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // The folder's links resolved as far as it is there: a folder made since has the name it had before.
    std::string rest;
    std::string there = path;
    for (;;) {
        char resolved[PATH_MAX];
        if (realpath(there.c_str(), resolved)) {
            path = std::string(resolved);
            if (path.size() > 1 && !rest.empty())
                path += '/';
            path += rest;
            break;
        }
        const std::size_t cut = there.find_last_of('/');
        if (cut == std::string::npos || there.size() <= 1)
            break;
        rest = there.substr(cut + 1) + (rest.empty() ? "" : "/" + rest);
        there = cut == 0 ? std::string("/") : there.substr(0, cut);
    }
    static const std::string kPrefix = "tovik-folder-lock:";
    constexpr std::size_t kLongest = sizeof(sockaddr_un::sun_path) - 1;
    if (kPrefix.size() + path.size() <= kLongest)
        return kPrefix + path;
    // A path too long for a name: its FNV-1a hash, which every copy works out alike.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : path)
        hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(hash));
    return kPrefix + "#" + hex;
}

CFolderLock::EResult CFolderLock::Take(const std::string& folder)
{
    Release();
    m_folder = folder;
    // The name first: of two copies that start at once, the one refused there never reaches the lock file.
    const SNameTaken name = TakeName(NameOf(folder), folder);
    if (name.heldElsewhere) {
        // The connection is the mark while this copy tells its player and ends.
        m_refusedHandle = name.holder;
        return EResult::HeldElsewhere;
    }
    m_name = name.held;
    if (m_name >= 0)
        // A forked child (a system box's) does not hold the folder on past the game.
        KeepFromForkedChildren(m_name);
    const EResult result = TakeLockFile(true);
    if (result == EResult::Taken || (result == EResult::Failed && m_name >= 0))
        return EResult::Taken;
    // Refused at the lock file, or no copy could hold it: the name goes too.
    if (m_name >= 0) {
        ForgetForForkedChildren(m_name);
        close(m_name);
        m_name = -1;
    }
    return result;
}

bool CFolderLock::TakeLockFileOnceItCan()
{
    if (m_handle >= 0)
        return true;
    if (!WantsItsLockFile())
        return false;
    // (What stops it was logged at the first try.)
    const EResult result = TakeLockFile(false);
    if (result == EResult::Taken) {
        TOVIK_LOG(nullptr, LOG_INFO, "CFolderLock::TakeLockFileOnceItCan",
                  "the lock file '%s' of '%s' is held", LockFilePath(m_folder).c_str(), m_folder.c_str());
        return true;
    }
    if (result == EResult::HeldElsewhere) {
        // A copy the name did not reach (on another machine) took it meanwhile: this one is no copy refused
        // there, and leaves no mark on it.
        if (m_refusedHandle >= 0) {
            close(m_refusedHandle);
            m_refusedHandle = -1;
        }
        TOVIK_LOG(nullptr, LOG_WARNING, "CFolderLock::TakeLockFileOnceItCan",
                  "the lock file '%s' of '%s' is held by a copy elsewhere", LockFilePath(m_folder).c_str(),
                  m_folder.c_str());
    }
    if (result != EResult::Failed)
        // Held elsewhere, or unusable: trying again changes nothing.
        m_lockFileGivenUp = true;
    return false;
}

CFolderLock::EResult CFolderLock::TakeLockFile(bool tellWhy)
{
    const std::string& folder = m_folder;
    const std::string path = LockFilePath(folder);
    const std::size_t cut = path.find_last_of('/');
    if (cut != std::string::npos && cut > 0 && !CreatingRefusedForTests())
        CreateDirectoryRecursive(path.substr(0, cut));
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    // (The tests' stand-in refuses the open as the system refuses one without the right.)
    struct stat there {};
    const bool plainThere = lstat(path.c_str(), &there) == 0 && S_ISREG(there.st_mode);
    auto openAs = [&](int mode, bool refusedForTests) {
        const bool creationRefused = CreatingRefusedForTests() && !plainThere && (mode & O_CREAT) != 0;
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
            // folder, a folder to hold it that cannot be made): the folder's name alone keeps the copies
            // on this machine apart.
            if (tellWhy)
                TOVIK_LOG(nullptr, LOG_WARNING, "CFolderLock::Take",
                          "the lock file '%s' of '%s' cannot be made (%s)%s", path.c_str(), folder.c_str(),
                          std::strerror(refused),
                          m_name >= 0 ? ": the folder's name alone is held until it can" : "");
            return EResult::Failed;
        }
    }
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
        if (tellWhy)
            TOVIK_LOG(nullptr, LOG_WARNING, "CFolderLock::Take", "cannot open the lock file '%s' of '%s': %s",
                      path.c_str(), folder.c_str(), std::strerror(errno));
        return EResult::Failed;
    }
    if (readOnly)
        TOVIK_LOG(nullptr, LOG_WARNING, "CFolderLock::Take",
                  "the lock file '%s' of '%s' may not be written: it is locked for reading", path.c_str(),
                  folder.c_str());
    const int error = LockExclusively(handle);
    if (error == 0) {
        m_handle = handle;
        KeepFromForkedChildren(handle);
        return EResult::Taken;
    }
    if (error == EWOULDBLOCK) {
        // Held by a copy that the name did not meet (on another machine). Marked while this copy tells its
        // player and ends: the holder keeps its window as it is when the focus goes to this copy's box.
        struct flock mark = WholeObject(F_RDLCK);
        if (m_refusedHandle < 0 && fcntl(handle, F_SETLK, &mark) == 0)
            m_refusedHandle = handle;
        else
            close(handle);
        return EResult::HeldElsewhere;
    }
    close(handle);
    if (tellWhy)
        TOVIK_LOG(nullptr, LOG_WARNING, "CFolderLock::Take", "cannot lock the lock file '%s' of '%s': %s",
                  path.c_str(), folder.c_str(), std::strerror(error));
    return EResult::Failed;
}

bool CFolderLock::IsACopyRefused() const
{
    if (!IsHeld())
        return false;
    // A copy refused by the name stays connected to it while it lives: the connections are taken from the
    // name's queue, and one that its copy closed reads as ended.
    std::vector<int>& callers = m_refusedCopies;
    if (m_name >= 0)
        for (int caller; (caller = accept4(m_name, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
            if (PeerIsThisUser(caller))
                callers.push_back(caller);
            else
                close(caller);
        }
    for (std::size_t i = 0; i < callers.size();) {
        char byte;
        const ssize_t read = recv(callers[i], &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            ++i;
            continue;
        }
        close(callers[i]);
        callers.erase(callers.begin() + std::ptrdiff_t(i));
    }
    if (!callers.empty())
        return true;
    // A record lock of another process on the lock file: the mark of a copy refused there (the holder's own
    // is never reported, and the holder places none).
    struct flock probe = WholeObject(F_WRLCK);
    return m_handle >= 0 && fcntl(m_handle, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

void CFolderLock::Release()
{
    if (m_refusedHandle >= 0) {
        close(m_refusedHandle);
        m_refusedHandle = -1;
    }
    for (int caller : m_refusedCopies)
        close(caller);
    m_refusedCopies.clear();
    m_lockFileGivenUp = false;
    // Closing the only descriptor of each object lets it go: the name is free, the flock undone.
    if (m_name >= 0) {
        ForgetForForkedChildren(m_name);
        close(m_name);
        m_name = -1;
    }
    if (m_handle >= 0) {
        ForgetForForkedChildren(m_handle);
        close(m_handle);
        m_handle = -1;
    }
}

} // namespace Tovik
