// The pack tool: writes one data pack from the packable files of a game folder and its sub-folders, with
// the rules the engine's own pack builder applies, so a build can make the packs of a game from its
// source folders. A game ships its maps in binary form: every XML map (".zullmap") is loaded and stored
// in the pack as its binary twin (".zullbin").
//
//     tovik_packtool <source folder> <output pack path without ".zul">
//     tovik_packtool --hitmaps <game folder>
//
// Packing makes the hit maps the maps' hit-map components ask for; "--hitmaps" writes them into a folder of
// loose files instead, beside their pictures. It warns of what the game's files hold wrong, as the engine
// will meet it: among them each key the engine asks for itself that a language's texts lack.
#include "core/stream_file.h"
#include "core/stream_memory.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "editor/engine_texts.h"
#include "editor/map_calls.h"
#include "editor/map_diary.h"
#include "editor/map_hitmaps.h"
#include "editor/map_items.h"
#include "editor/map_rings.h"
#include "editor/map_ways.h"
#include "engine/register_classes.h"
#include "filesystem/directory_iterator.h"
#include "filesystem/file_system.h"
#include "filesystem/package.h"
#include "filesystem/spreadsheet.h"
#include "hierarchy/binary_twin.h"
#include "hierarchy/hierarchy.h"
#include "platform/log.h"
#include "reflection/rtti_class.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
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

// The language of a game folder, as the engine names the folder of a language's pack ("Game_de": "de"); none
// for the root folder ("Game") and any other.
std::string FolderLanguage(const std::string& folder)
{
    const std::string leaf = std::filesystem::path(folder).filename().string();
    const std::string prefix = "Game_";
    return leaf.compare(0, prefix.size(), prefix) == 0 ? leaf.substr(prefix.size()) : std::string();
}

// Reads a texts file ("text.xml", "text_ios.xml" and the like) as the game will read it, so that a file the
// game would refuse at run time, leaving it without texts, fails the build instead; the reader logs why. The
// texts of a language's folder ("text.xml") are checked for the keys the engine asks for itself, each one
// they lack named.
bool CheckTextsFile(const std::string& path, const std::string& leaf, const std::string& language)
{
    if (leaf.compare(0, 4, "text") != 0 || !EndsWith(leaf, ".xml"))
        return true;
    // Read through memory, so that the messages name the file by the path the caller gave.
    auto input = std::make_shared<Tovik::CStreamReader>(path);
    std::vector<unsigned char> bytes;
    if (input->Open()) {
        bytes.resize(input->GetSize());
        bytes.resize(input->Read(bytes.data(), unsigned(bytes.size())));
    }
    Tovik::TextTable texts;
    if (!Tovik::ImportTextWorkbook(
            std::make_shared<Tovik::CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), path.c_str()),
            texts))
        return false;
    if (leaf == "text.xml" && !language.empty())
        Tovik::WarnOfEngineTextsALanguageLacks(texts, path, language);
    return true;
}

// A map of the folder, read before any is converted, so that each one's links are checked against the
// objects of them all.
struct SMapSource {
    std::string path;
    std::string leaf;
    std::shared_ptr<Tovik::IXMLNode> document;
};

std::shared_ptr<Tovik::IXMLNode> ReadXmlFile(const std::string& path)
{
    auto input = std::make_shared<Tovik::CStreamReader>(path);
    return input->Open() ? Tovik::LoadXml(input) : nullptr;
}

// Adds a file made in memory under its leaf name.
void AddMadeFile(const std::string& name, const std::vector<unsigned char>& bytes,
                 Tovik::CPackageCreator& creator)
{
    auto file = std::make_shared<Tovik::CPackageFileInfo>("", name, uint32_t(bytes.size()));
    file->source =
        std::make_shared<Tovik::CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), name.c_str());
    creator.GetFiles().push_back(file);
}

std::string LowerLeaf(std::string text)
{
    Tovik::ToLowerAscii(text);
    return text;
}

// Adds the binary twin of the map under its leaf name with ".zullbin".
bool AddBinaryMap(const SMapSource& map, const Tovik::SGameObjects& objects, Tovik::CPackageCreator& creator)
{
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    if (!Tovik::MakeBinaryTwin(map.document, map.path, *bytes, &objects)) {
        std::fprintf(stderr, "tovik_packtool: %s holds no objects that can be stored\n", map.path.c_str());
        return false;
    }
    AddMadeFile(map.leaf.substr(0, map.leaf.size() - 3) + "bin", *bytes, creator);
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
    std::vector<SMapSource> maps;
    std::vector<Tovik::SGameFileDocument> documents;
    Tovik::SGameObjects objects;
    Tovik::GameFilePaths files;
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
            const std::string path = current + "/" + entry.name;
            files.emplace(LowerLeaf(entry.name), path);
            if (EndsWith(entry.name, ".zullmap")) {
                SMapSource map{path, entry.name, ReadXmlFile(path)};
                if (!map.document) {
                    std::fprintf(stderr, "tovik_packtool: %s is not a readable map\n", path.c_str());
                    return false;
                }
                Tovik::AddGameObjects(*map.document, objects);
                documents.push_back({path, map.document});
                maps.push_back(std::move(map));
                continue;
            }
            if (entry.size == 0 || !Tovik::CPackageCreator::ShouldPackFile(entry, selection)) {
                std::fprintf(stderr, "tovik_packtool: %s is not packed\n", path.c_str());
                continue;
            }
            // The project's own objects (its locations and scenes) are linked to by the maps.
            if (EndsWith(entry.name, ".zullproject"))
                if (auto project = ReadXmlFile(path)) {
                    Tovik::AddGameObjects(*project, objects);
                    documents.push_back({path, project});
                }
            if (!CheckTextsFile(path, entry.name, FolderLanguage(root)))
                return false;
            creator.GetFiles().push_back(
                std::make_shared<Tovik::CPackageFileInfo>(path, entry.name, entry.size));
        }
    }
    // The ways between the places of the game map, which only the files of the whole game tell.
    Tovik::WarnOfWaysLostToBackSwitchers(documents);
    // The diary tabs an arrow turns, whose page turn lies in a scenario that may be in another file.
    Tovik::WarnOfDiaryTabsThatTurnNoPage(documents);
    // The items a use or a condition waits for, whose givers may lie in any file of the game.
    Tovik::WarnOfItemsNothingGives(documents);
    // The stand-ins a box's own good pattern fits, whose item and box may lie in different files.
    Tovik::WarnOfStandInsTheBoxTakesBack(documents);
    // The calls by name whose object, in any file of the game, publishes no function of that name.
    Tovik::WarnOfCallsToNoFunction(documents);
    // The hit maps the maps' hit-map components ask for, made from the pictures before the maps are
    // converted, so that each widget's "Hitmap file" names its own in the binary twin.
    std::map<std::string, std::vector<unsigned char>> hitmaps;
    for (const SMapSource& map : maps) {
        Tovik::MakeHitmapsOfMap(*map.document, map.path, files, hitmaps);
        Tovik::WarnOfOverlapsWithoutHitmaps(*map.document, map.path, files);
        Tovik::WarnOfRingTolerancesNoDragReaches(*map.document, map.path);
    }
    for (const auto& [name, bytes] : hitmaps)
        AddMadeFile(name, bytes, creator);
    for (const SMapSource& map : maps)
        if (!AddBinaryMap(map, objects, creator))
            return false;
    return true;
}

// "--hitmaps": the hit maps the folder's maps ask for, written into the folder beside their pictures (as
// the editor's component writes them), for a game played from its loose files; a hit map already there is
// kept. Returns the exit code.
int WriteHitmapsBesidePictures(const std::string& root)
{
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        std::fprintf(stderr, "tovik_packtool: %s is not a folder\n", root.c_str());
        return 1;
    }
    Tovik::GameFilePaths files;
    std::vector<std::string> maps;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error))
        if (entry.is_regular_file()) {
            const std::string leaf = entry.path().filename().string();
            files.emplace(LowerLeaf(leaf), entry.path().string());
            if (EndsWith(leaf, ".zullmap"))
                maps.push_back(entry.path().string());
        }
    std::sort(maps.begin(), maps.end());
    std::map<std::string, std::vector<unsigned char>> hitmaps;
    for (const std::string& path : maps) {
        std::shared_ptr<Tovik::IXMLNode> document = ReadXmlFile(path);
        if (!document) {
            std::fprintf(stderr, "tovik_packtool: %s is not a readable map\n", path.c_str());
            return 1;
        }
        Tovik::MakeHitmapsOfMap(*document, path, files, hitmaps);
    }
    for (const auto& [name, bytes] : hitmaps) {
        // Beside the picture it is made of: "<leaf>_hitmap.bmp" of "<leaf>.png" or "<leaf>.dds".
        const std::string leaf = std::filesystem::path(name).filename().string();
        const std::string stem = leaf.substr(0, leaf.size() - std::string("_hitmap.bmp").size());
        auto picture = files.find(stem + ".png");
        if (picture == files.end())
            picture = files.find(stem + ".dds");
        const std::filesystem::path folder = picture == files.end()
                                                 ? std::filesystem::path(root)
                                                 : std::filesystem::path(picture->second).parent_path();
        const std::string target = (folder / leaf).string();
        std::FILE* out = std::fopen(target.c_str(), "wb");
        const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (out && std::fclose(out) != 0)
            std::fprintf(stderr, "tovik_packtool: cannot close %s\n", target.c_str());
        if (!written) {
            std::fprintf(stderr, "tovik_packtool: cannot write %s\n", target.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tovik_packtool <source folder> <output pack without .zul>\n"
                             "       tovik_packtool --hitmaps <game folder>\n");
        return 2;
    }
    Tovik::SetLogSink(&PrintLog);
    Tovik::RegisterEngineClasses();
    Tovik::InitializeReflection();
    if (std::string(argv[1]) == "--hitmaps") {
        std::error_code error;
        return WriteHitmapsBesidePictures(
            std::filesystem::absolute(argv[2], error).lexically_normal().string());
    }
    // A failed run leaves no pack at all: neither a partial one nor the one of an earlier run, which
    // would look up to date to the build.
    // The engine takes a relative path from its executable's folder; the tool's paths are the caller's, so
    // they are made absolute from the working folder first.
    std::error_code error;
    // Without a "/" at its end, so that the paths of its files hold none twice and its name is its last part.
    std::string source = std::filesystem::absolute(argv[1], error).lexically_normal().string();
    if (source.size() > 1 && source.back() == '/')
        source.pop_back();
    const std::string base = std::filesystem::absolute(argv[2], error).lexically_normal().string();
    const std::string output = base + ".zul";
    if (!std::filesystem::is_directory(source, error)) {
        std::fprintf(stderr, "tovik_packtool: %s (%s) is not a folder\n", argv[1], source.c_str());
        std::filesystem::remove(output, error);
        return 1;
    }
    Tovik::CPackageCreator creator;
    // A file the game would not read (named by the reader) fails the run as a folder with nothing to pack
    // does.
    const bool collected = CollectFiles(source, creator);
    if (!collected || creator.GetFiles().empty()) {
        if (collected)
            std::fprintf(stderr, "tovik_packtool: %s holds no packable file\n", source.c_str());
        std::filesystem::remove(output);
        return 1;
    }
    // The pack's folder is made when it does not exist yet, as a build that packs into a fresh folder
    // expects.
    const std::filesystem::path folder = std::filesystem::path(output).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, error) &&
        !std::filesystem::create_directories(folder, error)) {
        std::fprintf(stderr, "tovik_packtool: cannot make the folder %s: %s\n", folder.string().c_str(),
                     error.message().c_str());
        return 1;
    }
    if (!creator.Save(base)) {
        std::fprintf(stderr, "tovik_packtool: cannot write %s\n", output.c_str());
        std::filesystem::remove(output);
        return 1;
    }
    return 0;
}
