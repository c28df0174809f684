// Small helpers shared by the test binaries: a scratch folder that removes itself, and file helpers.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace TovikTest {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Full path of a file inside the folder, as a UTF-8 string.
    std::string File(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

// Runs the action (a game's close, which writes the player's files on its way out) and puts the folder back
// as it was before it, as a crash or a kill -9 leaves the files on disk (a folder not there before is not
// there after).
void KeepFolderThrough(const std::filesystem::path& folder, const std::function<void()>& action);

// Sets an environment variable for the life of the object and puts the old value (or its absence) back.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::string name, const std::string& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// The per-user data folder ("program_data:") moved into the given folder.
struct ScopedDataHome : ScopedEnvironmentVariable {
    explicit ScopedDataHome(const std::string& folder) : ScopedEnvironmentVariable("XDG_DATA_HOME", folder) {}
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// Whether the file is there and held by an exclusive flock (of any process, this one's too).
bool IsFileLockedExclusively(const std::string& path);

// The folder of committed test data (tests/data), from the TOVIK_TEST_DATA environment variable.
std::string DataPath(const std::string& name);

// Starts one test of this test program (its full name; a disabled one runs too) in a process of its own,
// with this process's environment and the entries given ("NAME=value"), its output going into the file
// given (empty: this process's own). Answers the process's number, or -1 when it did not start.
int StartTestInAProcess(const std::string& test, const std::vector<std::string>& entries,
                        const std::string& output = std::string());
// Waits for the process: its exit status, or -1 when it did not exit by itself.
int WaitForTheProcess(int process);

} // namespace TovikTest
