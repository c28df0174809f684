// Writing a whole file so that a crash or a power cut at any instant leaves either the old file or the new
// one, never a damaged one: the bytes go to a temporary file in the same folder, every write is checked,
// the file is synced, renamed over the target and the folder is synced so that the rename itself lasts.
// The low-level calls go through a layer that tests replace to cut a write short at any point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovik {

// The file calls a durable write makes. The default layer is POSIX; a test installs its own to drop
// writes that were not synced yet, as a power cut would.
class IDurableFileLayer {
public:
    virtual ~IDurableFileLayer() = default;
    // Creates (truncating) a file for writing; returns a handle or -1.
    virtual int Create(const std::string& osPath) = 0;
    // Writes all of the bytes or answers false.
    virtual bool Write(int handle, const void* data, std::size_t size) = 0;
    virtual bool Sync(int handle) = 0;
    virtual bool Close(int handle) = 0;
    // Replaces `to` by `from` in one step.
    virtual bool Rename(const std::string& fromOsPath, const std::string& toOsPath) = 0;
    // Keeps the file at the path from being freed until Release, so that a rename replacing it does not
    // wait for its blocks to be freed; -1 when nothing is held. This default holds nothing.
    virtual int Hold(const std::string& osPath);
    // Lets the held files go; they are freed in the background. This default has nothing to let go.
    virtual void Release(const std::vector<int>& handles);
    virtual bool Remove(const std::string& osPath) = 0;
    virtual bool SyncFolder(const std::string& osFolder) = 0;
    // Makes the folder and any missing folders above it (one there already is made); false with errno set
    // when it cannot be (a full disk: ENOSPC). This default makes them.
    virtual bool MakeFolder(const std::string& osFolder);
};

// The layer in use; SetDurableFileLayer(nullptr) puts the POSIX one back.
IDurableFileLayer& GetDurableFileLayer();
void SetDurableFileLayer(IDurableFileLayer* layer);

// Writes `size` bytes as the whole content of `path` (an engine path) durably. On failure the old file is
// untouched, the temporary file is removed, the reason is logged and, when `error` is given, stored there.
bool WriteFileDurably(const std::string& path, const void* data, std::size_t size,
                      std::string* error = nullptr);
bool WriteFileDurably(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Renames `from` over `to` (engine paths in one folder) and syncs the folder, so that the new name lasts.
bool RenameDurably(const std::string& from, const std::string& to, std::string* error = nullptr);

// Removes the file (an engine path; one that is not there is no failure) and syncs its folder, so that the
// removal lasts.
bool RemoveFileDurably(const std::string& path, std::string* error = nullptr);

// Makes the folder (an engine path) that a durable write of a file in it needs, through the layer in use. On
// failure the reason is logged, stored in `error` when given, and kept as the last durable write error: a
// folder that cannot be made for want of room is a full disk, not a folder missing.
bool MakeFolderForDurableWrites(const std::string& folder, std::string* error = nullptr);

// The name of the temporary file a durable write of `path` uses: the path, this process's number and
// ".tmp", so that two processes writing the same file never write, rename or remove each other's.
std::string DurableTemporaryPath(const std::string& path);
// Whether the file name is the temporary file of a durable write of any process (or of a write of an
// older version, the target's name and ".tmp"); `target` then gets the name of the file it was to replace.
// A reader can remove a leftover one.
bool IsDurableTemporaryName(const std::string& name, std::string& target);

// The system's error number (errno) of the last step of a durable write that failed on this thread, 0 when
// none failed since the last clear; a caller tells a full disk from a folder it may not write by it.
// The process ends its durable work: the side work still waiting (closing the files commits replaced) is
// done and its thread joined; later side work runs on the caller's thread.
void FinishDurableFileWork();

int GetLastDurableWriteError();
void ClearLastDurableWriteError();

// A durable file written piece by piece: it takes the place of the old one only once it is complete. The
// bytes go to the temporary file, every write is checked, and Commit syncs the file, renames it over the
// target and syncs the folder. A writer dropped without Commit, or one whose write failed, removes its
// temporary file and leaves the target as it was.
// A writer may also keep a copy (a save's backup) of the same bytes. The copy is written only once the file
// itself is in place, its folder synced and the old file it replaced freed, and then takes the place of
// its own target the same way; so a write with a copy needs room for one new file at a time, never two.
// The writer keeps the bytes for the copy until then. The copy never decides the outcome: when any of its
// steps fails, its temporary file is removed, a warning is logged and its old target stays.
class CDurableFileWriter {
public:
    // `path` is an engine path; nothing is opened yet.
    explicit CDurableFileWriter(const std::string& path);
    ~CDurableFileWriter();
    CDurableFileWriter(const CDurableFileWriter&) = delete;
    CDurableFileWriter& operator=(const CDurableFileWriter&) = delete;

    // Waits for this process's writers of the same file before it, in the order they opened, then creates
    // the temporary file; false (with the reason logged and stored) when it cannot be made, or when this
    // thread has a writer of the file open already.
    bool Open(std::string* error = nullptr);
    // Asks for a copy at `copyPath` (an engine path) of every byte written. Only while all of them are
    // still in the buffer, so that the copy receives every byte; false when it cannot be asked.
    bool AddCopy(const std::string& copyPath);
    // Appends the bytes; false once any write has failed (the writer then stays failed).
    bool Write(const void* data, std::size_t size);
    // Replaces bytes already written that are still in the writer's buffer; false for any other range.
    bool Overwrite(std::uint64_t position, const void* data, std::size_t size);
    // Puts the file in place durably; false (the old file untouched) when anything failed before or now.
    bool Commit(std::string* error = nullptr);
    // Drops the temporary file; the target stays as it was.
    void Abandon();

    bool IsOpen() const { return m_file.handle >= 0; }
    bool HasFailed() const { return m_failed; }
    // Whether the last Commit put the copy in place.
    bool IsCopyInPlace() const { return m_copyInPlace; }
    // The bytes written so far.
    std::uint64_t GetSize() const { return m_flushed + m_buffer.size(); }
    const std::string& GetPath() const { return m_file.path; }

    // Bytes collected before they are handed to the layer in one write.
    static constexpr std::size_t kBufferSize = 256 * 1024;

private:
    // A target, the temporary file written in its place and that file's handle.
    struct SFile {
        std::string path;
        std::string target;
        std::string temporary;
        int handle = -1;
    };

    bool WriteOut(const void* data, std::size_t size);
    bool Flush();
    bool Fail(const char* what, std::string* error);
    // Forgets the copy asked and the bytes kept for it.
    void ForgetCopy();
    // Writes the copy's temporary file from the kept bytes, syncs it, renames it over its target and syncs
    // its folder, once the file itself is in place.
    void PlaceCopy();

    // Gives up this writer's turn on its target, once its file is in place or dropped.
    void GiveTurn();

    SFile m_file;
    SFile m_copy;
    // This writer holds the turn on its target among the process's writers.
    bool m_turn = false;
    bool m_failed = false;
    bool m_copyInPlace = false;
    std::uint64_t m_flushed = 0;
    std::vector<unsigned char> m_buffer;
    // Every byte handed to the file, while a copy is asked.
    std::vector<unsigned char> m_copyBytes;
};

} // namespace Tovik
