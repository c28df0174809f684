// The directory walker: lists the entries of one folder, one level deep.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

struct SDirectoryEntry {
    std::string name;
    bool isDirectory = false;
    // Size in bytes of a file; 0 for a folder.
    uint32_t size = 0;
};

class CFileSystemIterator {
public:
    // folder is an engine path (relative to the executable's folder, "program_data:" or absolute). Nothing
    // is read until the first Next.
    CFileSystemIterator(const std::string& folder, bool pattern);
    virtual ~CFileSystemIterator();
    CFileSystemIterator(const CFileSystemIterator&) = delete;
    CFileSystemIterator& operator=(const CFileSystemIterator&) = delete;

    // The next entry; false when there is none or the folder cannot be listed. A symbolic link to a folder
    // is listed as a file of size 0, so walks never loop through links.
    bool Next(SDirectoryEntry& entry);

private:
    struct Search;
    std::string m_folder;
    bool m_pattern;
    std::unique_ptr<Search> m_search;
    bool m_started = false;
};

} // namespace Tovik
