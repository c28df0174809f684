// Files, paths and folders of the platform layer: the file interface with its buffered (stdio) and
// unbuffered (descriptor) implementations, the value handle FileHandle, the engine's path conventions
// ("program_data:", absolute, relative to the executable's folder) and the folder services.
// Paths are UTF-8; '\' and '/' are both accepted as separators.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace Tovik {

// Open modes.
enum : int {
    FILE_MODE_READ = 0,
    FILE_MODE_WRITE = 1,
    FILE_MODE_APPEND = 2,
};

// File kinds: 0 and 1 are buffered, 2 is unbuffered.
enum : int {
    FILE_KIND_BUFFERED = 0,
    FILE_KIND_BUFFERED_ALT = 1,
    FILE_KIND_UNBUFFERED = 2,
};

// Seek origins.
enum : int {
    FILE_SEEK_SET = 0,
    FILE_SEEK_CUR = 1,
    FILE_SEEK_END = 2,
};

// One open file.
class FileInterface {
public:
    virtual ~FileInterface() = default;
    virtual int Close() = 0;
    virtual std::int32_t GetSize() = 0;
    virtual bool IsEof() = 0;
    virtual bool Seek(std::int32_t offset, int origin) = 0;
    virtual std::int32_t Tell() = 0;
    virtual int GetChar() = 0;
    virtual int PutChar(int byte) = 0;
    virtual int Read(void* buffer, unsigned count) = 0;
    virtual int Write(const void* bytes, unsigned count) = 0;
};

// A C library stdio stream.
class FileBufferedStdC : public FileInterface {
public:
    FileBufferedStdC() = default;
    ~FileBufferedStdC() override;
    FileBufferedStdC(const FileBufferedStdC&) = delete;
    FileBufferedStdC& operator=(const FileBufferedStdC&) = delete;

    bool Open(const std::string& path, int mode);

    int Close() override;
    std::int32_t GetSize() override;
    bool IsEof() override;
    bool Seek(std::int32_t offset, int origin) override;
    std::int32_t Tell() override;
    int GetChar() override;
    int PutChar(int byte) override;
    int Read(void* buffer, unsigned count) override;
    int Write(const void* bytes, unsigned count) override;

private:
    std::FILE* m_file = nullptr;
};

// A file descriptor. Modes 1 and 2 open an existing file only.
class FileUnbufferedStdC : public FileInterface {
public:
    FileUnbufferedStdC() = default;
    ~FileUnbufferedStdC() override;
    FileUnbufferedStdC(const FileUnbufferedStdC&) = delete;
    FileUnbufferedStdC& operator=(const FileUnbufferedStdC&) = delete;

    bool Open(const std::string& path, int mode);

    int Close() override;
    std::int32_t GetSize() override;
    bool IsEof() override;
    bool Seek(std::int32_t offset, int origin) override;
    std::int32_t Tell() override;
    int GetChar() override;
    int PutChar(int byte) override;
    int Read(void* buffer, unsigned count) override;
    int Write(const void* bytes, unsigned count) override;

private:
    int m_fd = -1;
};

// A copyable handle to an open file; copies share the file, the last one closes it.
class FileHandle {
public:
    FileHandle() = default;
    FileHandle(const char* path, int mode, int kind);

    // Maps the path with MapProgramDataPath and opens it. On failure the handle keeps what it held.
    bool Open(const char* path, int mode, int kind);
    // True while the handle holds a file object, also after Close.
    bool IsOpen() const { return m_file != nullptr; }
    int Close();
    std::int32_t GetSize();
    bool IsEof();
    bool Seek(std::int32_t offset, int origin);
    std::int32_t Tell();
    int Read(void* buffer, unsigned count);
    int Write(const void* bytes, unsigned count);

    int GetMode() const { return m_mode; }
    int GetKind() const { return m_kind; }

private:
    std::shared_ptr<FileInterface> m_file;
    int m_mode = 0;
    int m_kind = 0;
};

// Paths. An absolute path has ':' as its second character or begins with '/'; "program_data:" stands for
// the per-user application-data folder; anything else lies in the executable's folder.
std::string MapProgramDataPath(const std::string& path);
std::string ToAbsolutePath(const std::string& path);
// Replaces every '/' by '\' (the platform layer accepts both separators).
void ToNativePath(std::string& path);

// The executable's full path; without the extension a trailing four-character ".xxx" extension is dropped.
std::string GetExecutablePath(bool keepExtension);
// The part of GetExecutablePath after its last separator.
std::string GetExecutableBaseName(bool keepExtension);
// The executable's folder with its trailing separator.
std::string GetExecutableDirectory();

// Folder numbers of GetSpecialFolderPath.
enum : int {
    SPECIAL_FOLDER_DOCUMENTS = 5,
    SPECIAL_FOLDER_DESKTOP = 16,
    SPECIAL_FOLDER_APP_DATA = 26,
};

// A per-user folder, ending in '/'. The application-data folder is $XDG_DATA_HOME (else
// ~/.local/share); desktop and documents come from the XDG user folders, else from the home folder.
std::string GetSpecialFolderPath(int folder);
std::string GetAppDataFolder();
std::string GetDesktopFolder();
std::string GetDocumentsFolder();

// Creates a folder and any missing parents; an existing folder is not an error. False when the folder is not
// there after it, errno then holding why the first folder that could not be made was not (ENOSPC: no room).
bool CreateDirectoryRecursive(const std::string& path);
// Deletes the files and folders inside a folder, leaving folders whose names begin with '.'; then removes
// the folder itself when asked (which fails quietly when something was left in it). Symbolic links are
// removed as links, never followed.
void DeleteDirectoryTree(const std::string& path, bool removeFolder);
// Makes a new folder, the user's alone, in the temporary folder ($TMPDIR, else /tmp), named prefix and six
// characters no other folder there has; answers its path, empty when it cannot be made (or when prefix
// holds a separator).
std::string CreateTemporaryFolder(const std::string& prefix);
// Deletes a file after making its path absolute.
void DeleteFileAt(const std::string& path);
// Renames a file or folder; true on success. An existing file at the new path is replaced.
bool RenamePath(const std::string& oldPath, const std::string& newPath);

// The path as the operating system takes it: every '\' replaced by '/'.
std::string ToOsPath(const std::string& path);

} // namespace Tovik
