// The pack tool: writes one data pack from the packable files of a game folder and its sub-folders, with
// the rules the engine's own pack builder applies, so a build can make the packs of a game from its
// source folders. A game ships its maps in binary form: every XML map (".zullmap") is loaded and stored
// in the pack as its binary twin (".zullbin").
//
//     tovik_packtool <source folder> <output pack path without ".zul">
#include "core/stream_file.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "engine/register_classes.h"
#include "filesystem/directory_iterator.h"
#include "filesystem/file_system.h"
#include "filesystem/package.h"
#include "hierarchy/binary_twin.h"
#include "platform/log.h"
#include "reflection/rtti_class.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The engine's warnings and errors (a map's unread elements, objects of missing classes, damaged files)
// are the tool's messages too.
void PrintLog(const void*, int level, const char*, int, const char*, const char* message)
{
    if (level >= Tovik::LOG_WARNING)
        std::fprintf(stderr, "tovik_packtool: %s: %s\n", level >= Tovik::LOG_ERROR ? "error" : "warning",
                     message);
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Loads the XML map at path and adds its binary twin under the leaf name with ".zullbin".
bool AddBinaryMap(const std::string& path, const std::string& leaf, Tovik::CPackageCreator& creator)
{
    auto input = std::make_shared<Tovik::CStreamReader>(path);
    auto document = input->Open() ? Tovik::LoadXml(input) : nullptr;
    if (!document) {
        std::fprintf(stderr, "tovik_packtool: %s is not a readable map\n", path.c_str());
        return false;
    }
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    if (!Tovik::MakeBinaryTwin(document, path, *bytes)) {
        std::fprintf(stderr, "tovik_packtool: %s holds no objects that can be stored\n", path.c_str());
        return false;
    }
    const std::string name = leaf.substr(0, leaf.size() - 3) + "bin";
    auto file = std::make_shared<Tovik::CPackageFileInfo>("", name, uint32_t(bytes->size()));
    file->source =
        std::make_shared<Tovik::CMemoryStreamReader>(bytes->data(), unsigned(bytes->size()), name.c_str());
    creator.GetFiles().push_back(file);
    return true;
}

// Breadth-first over the folder, as the engine's builder walks it; entries keep their leaf names.
bool CollectFiles(const std::string& root, Tovik::CPackageCreator& creator)
{
    const std::vector<std::string> skip{".svn", ".", ".."};
    Tovik::SPackSelection selection;
    selection.skipNames = skip;
    // The game folders hold only pictures, sounds and movies the game uses: every one counts as known.
    selection.resourceState = [](const std::string&) { return 0; };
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
            if (EndsWith(entry.name, ".zullmap")) {
                if (!AddBinaryMap(current + "/" + entry.name, entry.name, creator))
                    return false;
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
    Tovik::SetLogSink(&PrintLog);
    Tovik::RegisterEngineClasses();
    Tovik::InitializeReflection();
    // A failed run leaves no pack at all: neither a partial one nor the one of an earlier run, which
    // would look up to date to the build.
    // The engine takes a relative path from its executable's folder; the tool's paths are the caller's, so
    // they are made absolute from the working folder first.
    std::error_code error;
    const std::string source = std::filesystem::absolute(argv[1], error).lexically_normal().string();
    const std::string base = std::filesystem::absolute(argv[2], error).lexically_normal().string();
    const std::string output = base + ".zul";
    if (!std::filesystem::is_directory(source, error)) {
        std::fprintf(stderr, "tovik_packtool: %s (%s) is not a folder\n", argv[1], source.c_str());
        std::filesystem::remove(output, error);
        return 1;
    }
    Tovik::CPackageCreator creator;
    if (!CollectFiles(source, creator)) {
        std::fprintf(stderr, "tovik_packtool: %s holds no packable file\n", source.c_str());
        std::filesystem::remove(output);
        return 1;
    }
    if (!creator.Save(base)) {
        std::fprintf(stderr, "tovik_packtool: cannot write %s\n", output.c_str());
        std::filesystem::remove(output);
        return 1;
    }
    return 0;
}
