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
    virtual bool Remove(const std::string& osPath) = 0;
    virtual bool SyncFolder(const std::string& osFolder) = 0;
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

// The name of the temporary file a durable write of `path` uses; a reader can remove a leftover one.
std::string DurableTemporaryPath(const std::string& path);

// A durable file written piece by piece: it takes the place of the old one only once it is complete. The
// bytes go to the temporary file, every write is checked, and Commit syncs the file, renames it over the
// target and syncs the folder. A writer dropped without Commit, or one whose write failed, removes its
// temporary file and leaves the target as it was.
class CDurableFileWriter {
public:
    // `path` is an engine path; nothing is opened yet.
    explicit CDurableFileWriter(const std::string& path);
    ~CDurableFileWriter();
    CDurableFileWriter(const CDurableFileWriter&) = delete;
    CDurableFileWriter& operator=(const CDurableFileWriter&) = delete;

    // Creates the temporary file; false (with the reason logged and stored) when it cannot be made.
    bool Open(std::string* error = nullptr);
    // Appends the bytes; false once any write has failed (the writer then stays failed).
    bool Write(const void* data, std::size_t size);
    // Replaces bytes already written that are still in the writer's buffer; false for any other range.
    bool Overwrite(std::uint64_t position, const void* data, std::size_t size);
    // Puts the file in place durably; false (the old file untouched) when anything failed before or now.
    bool Commit(std::string* error = nullptr);
    // Drops the temporary file; the target stays as it was.
    void Abandon();

    bool IsOpen() const { return m_handle >= 0; }
    bool HasFailed() const { return m_failed; }
    // The bytes written so far.
    std::uint64_t GetSize() const { return m_flushed + m_buffer.size(); }
    const std::string& GetPath() const { return m_path; }

    // Bytes collected before they are handed to the layer in one write.
    static constexpr std::size_t kBufferSize = 256 * 1024;

private:
    bool Flush();
    bool Fail(const char* what, std::string* error);

    std::string m_path;
    std::string m_target;
    std::string m_temporary;
    int m_handle = -1;
    bool m_failed = false;
    std::uint64_t m_flushed = 0;
    std::vector<unsigned char> m_buffer;
};

} // namespace Tovik
