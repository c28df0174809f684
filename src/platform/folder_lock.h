// The one-copy lock of a folder: a lock file beside it, held with flock while its holder lives, so that two
// processes (two logins of one user, whatever their runtime folders) never work in the folder at once. The
// operating system frees the lock when the holding process ends, even by a crash or a kill. A lock file that
// may not be written is locked through a descriptor for reading; where none is and none can be made (no room,
// no right, a read-only place), the folder that would hold it is locked instead, so the copies still meet;
// the holder of either object checks that no other holder has the other. A forked child
// lets the lock go. A copy refused marks the lock object while it tells its player, so that the holder knows
// the focus it loses goes to that copy's box, not to the player leaving.
#pragma once

#include <string>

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
    // Lets the folder go; nothing when it is not held.
    void Release();
    bool IsHeld() const { return m_handle >= 0; }
    // Held: whether a copy refused by this lock (HeldElsewhere) is still telling its player so.
    bool IsACopyRefused() const;
    // The lock file of a folder: the folder's own name with ".lock", beside it.
    static std::string LockFilePath(const std::string& folder);
    // Tests stand in for a lock file this process may not write, or not even read (root may open any file):
    // the open of a plain file already there is then refused as for a file without that right.
    // kCreating stands for a folder that may not be written: a lock file that is not there cannot be made;
    // kCreatingWithoutRoom for a full disk: one that is not there cannot be made for want of room.
    enum class ERefusedForTests { kNothing, kWriting, kWritingAndReading, kCreating, kCreatingWithoutRoom };
    static void SetRefusedForTests(ERefusedForTests refused);

private:
    int m_handle = -1;
    // Refused: the lock object, marked for the holder until this lock is let go or taken again.
    int m_refusedHandle = -1;
};

} // namespace Tovik
