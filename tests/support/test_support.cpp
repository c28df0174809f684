// Scratch folders and file helpers for the tests.
#include "support/test_support.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace TovikTest {

TempDir::TempDir()
{
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const auto name = "tovik-test-" + std::to_string(rd()) + "-" + std::to_string(counter++);
    m_path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void KeepFolderThrough(const std::filesystem::path& folder, const std::function<void()>& action)
{
    namespace fs = std::filesystem;
    // A folder not made yet (nothing written so far) is not there after the kill either.
    if (!fs::exists(folder)) {
        action();
        fs::remove_all(folder);
        return;
    }
    TempDir kept;
    // The folder as it stands at this moment, though the game's background writes may still put files in
    // place and take temporary ones away while it is read: a file gone before it is copied was not there.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it);
         it.increment(error)) {
        const fs::path to = kept.Path() / fs::relative(it->path(), folder);
        std::error_code copied;
        if (it->is_directory(copied))
            fs::create_directories(to, copied);
        else
            fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, copied);
        if (copied && copied != std::errc::no_such_file_or_directory)
            throw fs::filesystem_error("cannot keep the folder as it stands", it->path(), to, copied);
    }
    action();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    fs::copy(kept.Path(), folder, fs::copy_options::recursive);
}

std::string TempDir::File(const std::string& name) const
{
    return (m_path / name).string();
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, const std::string& value)
    : m_name(std::move(name))
{
    const char* old = std::getenv(m_name.c_str());
    m_had = old != nullptr;
    m_old = old ? old : "";
    setenv(m_name.c_str(), value.c_str(), 1);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    if (m_had)
        setenv(m_name.c_str(), m_old.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool IsFileLockedExclusively(const std::string& path)
{
    // A flock of another open of the file meets every holder's, this process's own too.
    const int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool locked = flock(handle, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(handle);
    return locked;
}

std::string DataPath(const std::string& name)
{
    const char* root = std::getenv("TOVIK_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/" + name;
}

int StartTestInAProcess(const std::string& test, const std::vector<std::string>& entries,
                        const std::string& output)
{
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error)
        return -1;
    // Everything the child needs is made before the fork: only exec runs between fork and exec.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    environment.insert(environment.end(), entries.begin(), entries.end());
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string filter = "--gtest_filter=" + test;
    const int out =
        output.empty() ? -1 : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (!output.empty() && out < 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execle(self.c_str(), self.c_str(), "--gtest_also_run_disabled_tests", filter.c_str(),
               static_cast<char*>(nullptr), envp.data());
        _exit(127);
    }
    if (out >= 0)
        close(out);
    return child > 0 ? int(child) : -1;
}

int WaitForTheProcess(int process)
{
    int status = 0;
    if (process <= 0 || waitpid(pid_t(process), &status, 0) != pid_t(process))
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace TovikTest
