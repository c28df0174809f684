// The one-copy lock of a folder, held while its holder lives, so that two processes (two logins of one user,
// whatever their runtime folders) never work in the folder at once. It has two objects, both freed by the
// operating system when the holding process ends, even by a crash or a kill:
// - the folder's name on the machine: a listening socket in the abstract namespace named after the folder's
//   full path. It needs no room, no right and no file, so a copy that starts where nothing can be made (a
//   full disk at the first start, before the folder itself exists) still holds it, and a later copy meets
//   it wherever the folder is made since; a copy of another game, whose folder has another name, never does.
//   A holder of another user is no copy of this one's and is passed over;
// - the lock file beside the folder, held with flock, which copies on other machines (a shared home) and in
//   other network namespaces meet at too. A lock file that may not be written is locked through a
//   descriptor for reading. Where none is and none can be made, the name alone keeps the copies apart, and
//   the holder makes and locks the lock file once it can (TakeLockFileOnceItCan).
// Every copy takes the name first, then the lock file, so of two copies started at once one has both.
// A forked child lets the lock go. A copy refused keeps a mark on the lock object (a connection to the name,
// or a record lock on the file) while it tells its player, so that the holder knows the focus it loses goes
// to that copy's box, not to the player leaving.
#pragma once

#include <string>
#include <vector>

namespace Tovik {

class CFolderLock {
public:
    enum class EResult {
        // This holder has the folder.
        Taken,
        // Another holder has it (another process, or another lock of this one).
        HeldElsewhere,
        // The lock file cannot be made or locked (a read-only place, say); the reason is logged.
        Failed,
        // Something that is no plain file stands at the lock file's name (a folder, a symbolic link): no
        // copy can hold the lock there, so none may take the folder as its own; the reason is logged.
        NotAFile,
        // A plain lock file stands there that may be opened neither for writing nor for reading (no right
        // to it): no copy can hold the lock either; the reason is logged.
        Unopenable,
    };

    CFolderLock() = default;
    ~CFolderLock() { Release(); }
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    // Takes the lock of the folder (an OS path, with or without its trailing '/'); the folder's parent is
    // made when missing, since the lock file lies there. A lock already held is let go first.
    EResult Take(const std::string& folder);
    // Held by the folder's name alone (no lock file could be made when it was taken): makes and locks the
    // lock file now if it can. True when the lock file is held (also when it was already).
    bool TakeLockFileOnceItCan();
    // Lets the folder go; nothing when it is not held.
    void Release();
    // Held by either object.
    bool IsHeld() const { return m_handle >= 0 || m_name >= 0; }
    // Held by its name while the lock file is not: TakeLockFileOnceItCan has something to do.
    bool WantsItsLockFile() const { return m_name >= 0 && m_handle < 0 && !m_lockFileGivenUp; }
    // Held: whether a copy refused by this lock (HeldElsewhere) is still telling its player so.
    bool IsACopyRefused() const;
    // The lock file of a folder: the folder's own name with ".lock", beside it.
    static std::string LockFilePath(const std::string& folder);
    // Tests stand in for a lock file this process may not write, or not even read (root may open any file):
    // the open of a plain file already there is then refused as for a file without that right.
    // kCreating stands for a folder that may not be written: a lock file that is not there cannot be made,
    // nor a missing folder to hold it; kCreatingWithoutRoom for a full disk: neither can be made for want of
    // room.
    enum class ERefusedForTests { kNothing, kWriting, kWritingAndReading, kCreating, kCreatingWithoutRoom };
    static void SetRefusedForTests(ERefusedForTests refused);

private:
    // The folder's name as a copy takes it (an abstract socket's name without its leading zero byte): the
    // folder's full path with its links resolved, as far as it is there.
    static std::string NameOf(const std::string& folder);
    // The lock file: makes (when it may), opens and locks it; the result of Take for it. What keeps it from
    // being made, opened or locked is logged when `tellWhy`.
    EResult TakeLockFile(bool tellWhy);

    std::string m_folder;
    // The lock file, locked.
    int m_handle = -1;
    // The folder's name, listened at; -1 when not held.
    int m_name = -1;
    // Connections of copies refused by the name, accepted, while they may still be open.
    mutable std::vector<int> m_refusedCopies;
    // The lock file is held by a copy elsewhere (on another machine), or no copy can hold it: this holder
    // stops trying to take it.
    bool m_lockFileGivenUp = false;
    // Refused: the lock object, marked for the holder until this lock is let go or taken again (the
    // lock file with a record lock, or a connection to the holder's name).
    int m_refusedHandle = -1;
};

} // namespace Tovik
