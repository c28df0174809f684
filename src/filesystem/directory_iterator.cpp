// The directory walker over the standard library's directory iteration, on the platform-mapped path.
#include "filesystem/directory_iterator.h"

#include "platform/platform_files.h"

#include <filesystem>
#include <system_error>

namespace Tovik {

struct CFileSystemIterator::Search {
    std::filesystem::directory_iterator it;
};

CFileSystemIterator::CFileSystemIterator(const std::string& folder, bool pattern)
    : m_folder(folder), m_pattern(pattern)
{
}

CFileSystemIterator::~CFileSystemIterator() = default;

bool CFileSystemIterator::Next(SDirectoryEntry& entry)
{
    std::error_code error;
    if (!m_started) {
        m_started = true;
        const std::string path = ToOsPath(MapProgramDataPath(m_folder));
        m_search = std::make_unique<Search>();
        m_search->it = std::filesystem::directory_iterator(path, error);
        if (error) {
            m_search.reset();
            return false;
        }
    } else if (m_search) {
        m_search->it.increment(error);
        if (error) {
            m_search.reset();
            return false;
        }
    }
    if (!m_search || m_search->it == std::filesystem::directory_iterator())
        return false;
    const std::filesystem::directory_entry& current = *m_search->it;
    entry.name = current.path().filename().string();
    entry.isDirectory = current.is_directory(error) && !current.is_symlink(error);
    entry.size = 0;
    if (!entry.isDirectory) {
        const auto size = current.is_regular_file(error) ? current.file_size(error) : 0;
        entry.size = error || size > 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(size);
    }
    return true;
}

} // namespace Tovik
