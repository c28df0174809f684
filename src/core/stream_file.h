// Streams over one file on disk, through the platform file handle (buffered kind). Creators open the
// stream and hand it out only when the file opened.
#pragma once

#include "core/stream.h"
#include "platform/platform_files.h"

namespace Tovik {

class CStreamReader : public IStreamReader {
public:
    // Stores the path with native separators; the file is not opened yet.
    explicit CStreamReader(const std::string& path);
    ~CStreamReader() override;

    CStreamReader(const CStreamReader&) = delete;
    CStreamReader& operator=(const CStreamReader&) = delete;

    // Opens the file for reading and takes its size; false when it cannot be opened.
    bool Open();

    using IStreamReader::Read;
    unsigned int Read(void* data, unsigned int size) override;

    void SeekRelative(int offset) override;
    void Seek(unsigned int position) override;
    unsigned int Tell() override;
    // True only after a read has run into the end of the file.
    bool IsEof() override { return m_file.IsEof(); }
    // The size taken when the file was opened.
    unsigned int GetSize() override { return m_size; }
    const std::string& GetName() override { return m_path; }

private:
    std::string m_path;     // with native separators: the stream's name
    std::string m_openPath; // as given: opened through the platform layer, which takes either separator
    FileHandle m_file;
    unsigned int m_size = 0;
};

class CStreamWriter : public IStreamWriter {
public:
    // Stores the path with native separators; the file is not opened yet.
    explicit CStreamWriter(const std::string& path);
    ~CStreamWriter() override;

    CStreamWriter(const CStreamWriter&) = delete;
    CStreamWriter& operator=(const CStreamWriter&) = delete;

    // Opens the file for writing: emptied (created when missing), or, with append, written at its end.
    // False when it cannot be opened, for instance when its folder does not exist.
    bool Open(bool append);

    using IStreamWriter::Write;
    unsigned int Write(const void* data, unsigned int size) override;
    unsigned int Tell() override;
    unsigned int WriteAt(const void* data, unsigned int size, unsigned int position) override;

    const std::string& GetName() const { return m_path; }

private:
    std::string m_path;     // with native separators: the stream's name
    std::string m_openPath; // as given: opened through the platform layer, which takes either separator
    FileHandle m_file;
};

} // namespace Tovik
