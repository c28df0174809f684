// The pack tool: writes one data pack from the packable files of a game folder and its sub-folders, with
// the rules the engine's own pack builder applies, so a build can make the packs of a game from its
// source folders.
//
//     tovik_packtool <source folder> <output pack path without ".zul">
#include "filesystem/directory_iterator.h"
#include "filesystem/file_system.h"
#include "filesystem/package.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Breadth-first over the folder, as the engine's builder walks it; entries keep their leaf names.
bool CollectFiles(const std::string& root, Tovik::CPackageCreator& creator)
{
    const std::vector<std::string> skip{".svn", ".", ".."};
    Tovik::SPackSelection selection;
    selection.skipNames = skip;
    std::vector<std::string> folders{root};
    for (size_t i = 0; i < folders.size(); ++i) {
        const std::string current = folders[i];
        Tovik::CFileSystemIterator walker(current, true);
        Tovik::SDirectoryEntry entry;
        while (walker.Next(entry)) {
            if (entry.isDirectory) {
                if (std::find(skip.begin(), skip.end(), entry.name) == skip.end())
                    folders.push_back(current + "/" + entry.name);
                continue;
            }
            if (entry.size == 0 || !Tovik::CPackageCreator::ShouldPackFile(entry, selection)) {
                std::fprintf(stderr, "tovik_packtool: %s/%s is not packed\n", current.c_str(),
                             entry.name.c_str());
                continue;
            }
            creator.GetFiles().push_back(std::make_shared<Tovik::CPackageFileInfo>(current + "/" + entry.name,
                                                                                   entry.name, entry.size));
        }
    }
    return !creator.GetFiles().empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tovik_packtool <source folder> <output pack without .zul>\n");
        return 2;
    }
    Tovik::CPackageCreator creator;
    if (!CollectFiles(argv[1], creator)) {
        std::fprintf(stderr, "tovik_packtool: %s holds no packable file\n", argv[1]);
        return 1;
    }
    if (!creator.Save(argv[2])) {
        std::fprintf(stderr, "tovik_packtool: cannot write %s.zul\n", argv[2]);
        return 1;
    }
    return 0;
}
