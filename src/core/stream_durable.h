// A stream writer over a durable file: what is written goes to a temporary file that takes the place of
// the target only when Commit succeeds, so a crash or power loss while writing leaves the old file.
#pragma once

#include "core/stream.h"

#include <memory>
#include <string>

namespace Tovik {

class CDurableFileWriter;

class CDurableStreamWriter : public IStreamWriter {
public:
    explicit CDurableStreamWriter(const std::string& path);
    ~CDurableStreamWriter() override;

    // Creates the temporary file; false when it cannot be made.
    bool Open(std::string* error = nullptr);
    // Also writes every byte to a copy at `path`, put in place only after this file is (see
    // CDurableFileWriter::AddCopy); false when the copy cannot be asked.
    bool AddCopy(const std::string& path);
    // Whether the last Commit put the copy in place.
    bool IsCopyInPlace() const;
    // Puts the file in place; false, with the target untouched, when any write failed or the commit did.
    bool Commit(std::string* error = nullptr);
    // Drops what was written; the target stays as it was. Also what the destructor does without Commit.
    void Abandon();
    bool HasFailed() const;
    const std::string& GetPath() const { return m_path; }

    using IStreamWriter::Write;
    unsigned int Write(const void* data, unsigned int size) override;
    unsigned int Tell() override;
    // Only bytes still held in the writer's buffer can be overwritten; anything else writes nothing.
    unsigned int WriteAt(const void* data, unsigned int size, unsigned int position) override;

private:
    std::string m_path;
    std::unique_ptr<CDurableFileWriter> m_file;
};

} // namespace Tovik
