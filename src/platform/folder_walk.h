// Folder queries of the platform layer: whether a path names a folder, and the walk over the entries of
// one folder. Paths are as the operating system takes them (see ToOsPath).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

// True when the path names an existing folder (or a link to one).
bool IsFolderAt(const std::string& osPath);

// One entry of a folder.
struct SFolderEntry {
    std::string name;
    // A folder itself; a symbolic link to a folder is not one, so walks never loop through links.
    bool isFolder = false;
    // Size in bytes of a regular file; 0 for anything else.
    std::uint64_t size = 0;
};

// The entries of one folder, one level deep, in the order the system lists them. The folder is opened by
// the first Next.
class CFolderWalk {
public:
    explicit CFolderWalk(std::string osPath);
    ~CFolderWalk();
    CFolderWalk(const CFolderWalk&) = delete;
    CFolderWalk& operator=(const CFolderWalk&) = delete;

    // The next entry; false when there is none left or the folder cannot be read.
    bool Next(SFolderEntry& entry);

private:
    struct Search;
    std::string m_path;
    std::unique_ptr<Search> m_search;
    bool m_started = false;
};

} // namespace Tovik
