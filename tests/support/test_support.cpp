// Scratch folders and file helpers for the tests.
#include "support/test_support.h"

#include <atomic>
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
    TempDir kept;
    fs::copy(folder, kept.Path(), fs::copy_options::recursive);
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

std::string DataPath(const std::string& name)
{
    const char* root = std::getenv("TOVIK_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/" + name;
}

} // namespace TovikTest
