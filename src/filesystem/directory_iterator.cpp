// The directory walker over the platform's folder walk, on the platform-mapped path.
#include "filesystem/directory_iterator.h"

#include "platform/folder_walk.h"
#include "platform/platform_files.h"

namespace Tovik {

// The platform walk is created on the first Next and dropped when it ends, so an iterator runs
// once and further calls return false.
struct CFileSystemIterator::Search {
    explicit Search(std::string path) : walk(std::move(path)) {}
    CFolderWalk walk;
};

CFileSystemIterator::CFileSystemIterator(const std::string& folder, bool pattern)
    : m_folder(folder), m_pattern(pattern)
{
}

CFileSystemIterator::~CFileSystemIterator() = default;

bool CFileSystemIterator::Next(SDirectoryEntry& entry)
{
    if (!m_started) {
        m_started = true;
        m_search = std::make_unique<Search>(ToOsPath(MapProgramDataPath(m_folder)));
    }
    SFolderEntry found;
    if (!m_search || !m_search->walk.Next(found)) {
        m_search.reset();
        return false;
    }
    entry.name = found.name;
    entry.isDirectory = found.isFolder;
    // The entry holds 32 bits: a file above 4294967295 bytes is listed with size 0, not with a
    // wrapped value.
    entry.size = found.size > 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(found.size);
    return true;
}

} // namespace Tovik
