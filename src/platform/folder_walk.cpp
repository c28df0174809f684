// The folder walk over the standard library's directory iteration.
#include "platform/folder_walk.h"

#include <filesystem>
#include <system_error>

namespace Tovik {

bool IsFolderAt(const std::string& osPath)
{
    std::error_code error;
    return std::filesystem::is_directory(osPath, error);
}

struct CFolderWalk::Search {
    std::filesystem::directory_iterator it;
};

CFolderWalk::CFolderWalk(std::string osPath) : m_path(std::move(osPath)) {}

CFolderWalk::~CFolderWalk() = default;

bool CFolderWalk::Next(SFolderEntry& entry)
{
    std::error_code error;
    if (!m_started) {
        m_started = true;
        m_search = std::make_unique<Search>();
        m_search->it = std::filesystem::directory_iterator(m_path, error);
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
    entry.isFolder = current.is_directory(error) && !current.is_symlink(error);
    entry.size = 0;
    if (!entry.isFolder && current.is_regular_file(error)) {
        const auto size = current.file_size(error);
        entry.size = error ? 0 : size;
    }
    return true;
}

} // namespace Tovik
