// A file written piece by piece that takes the place of the old one only once it is complete: the bytes
// go to the temporary file of a durable write, every write is checked, and Commit syncs the file, renames
// it over the target and syncs the folder. A writer dropped without Commit, or one whose write failed,
// removes its temporary file and leaves the target as it was. All calls go through the durable file layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovik {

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
