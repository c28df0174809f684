// The boards of the demo's "Puzzles" page, as the title's tests play them one at a time: each holder of each
// collection's map (or the map itself where it has no holders), and the map's text with only that board
// left in it.
#pragma once

#include "../../fuzz/puzzle_boards.h"

#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_object.h"
#include "minigames/framework/base_minigame.h"
#include "support/log_counter.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace TitleTest {

// The demo's maps, found beside this file's folder whatever folder the test runs in.
inline const std::vector<TovikPuzzleBoards::SPuzzleMap>& PageMaps()
{
    static const auto* maps =
        new std::vector<TovikPuzzleBoards::SPuzzleMap>(TovikPuzzleBoards::ReadPuzzleMaps(
            (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "demo" / "Game" / "maps")
                .string()));
    return *maps;
}

// One case: a board, or one part of a large board's runs (every parts-th run from the part's own).
struct SPageBoard {
    size_t map;    // in PageMaps()
    size_t holder; // among the map's holders (0 for a map that is one board)
    std::string name;
    size_t part = 0;
    size_t parts = 1;
};

// Every board of the page, a board of many objects split into parts of about objectsAPart objects each.
inline std::vector<SPageBoard> ListPageBoards(size_t objectsAPart = std::numeric_limits<size_t>::max())
{
    using namespace TovikPuzzleBoards;
    std::vector<SPageBoard> found;
    const auto add = [&found, objectsAPart](size_t m, size_t h, const std::string& name,
                                            const std::shared_ptr<Tovik::IXMLNode>& board) {
        std::vector<std::shared_ptr<Tovik::IXMLNode>> objects;
        CollectObjects(board, objects);
        const size_t parts = 1 + objects.size() / objectsAPart;
        for (size_t part = 0; part < parts; ++part)
            found.push_back(
                {m, h,
                 parts == 1 ? name : name + "_part" + std::to_string(part + 1) + "of" + std::to_string(parts),
                 part, parts});
    };
    for (size_t m = 0; m < PageMaps().size(); ++m) {
        const SPuzzleMap& map = PageMaps()[m];
        std::shared_ptr<Tovik::IXMLNode> document = ParseMap(map.text, map.name);
        std::shared_ptr<Tovik::IXMLNode> root = document ? document->FindChild("OBJECT") : nullptr;
        if (!root)
            continue;
        std::string stem = map.name.substr(0, map.name.size() - std::string(".zullmap").size());
        const std::vector<std::shared_ptr<Tovik::IXMLNode>> holders = Holders(root);
        if (holders.empty())
            add(m, 0, stem, root);
        for (size_t h = 0; h < holders.size(); ++h)
            add(m, h, stem + "_" + holders[h]->GetAttribute("NAME"), holders[h]);
    }
    return found;
}

// The map's text with only the board's holder left in it.
inline std::string BoardText(const SPageBoard& board)
{
    using namespace TovikPuzzleBoards;
    const SPuzzleMap& map = PageMaps()[board.map];
    std::shared_ptr<Tovik::IXMLNode> document = ParseMap(map.text, map.name);
    if (!KeepBoard(document, board.holder))
        return std::string();
    std::vector<unsigned char> bytes;
    document->Save(std::make_shared<Tovik::CMemoryStreamWriter>(bytes));
    return std::string(bytes.begin(), bytes.end());
}

// A map file's name without its extension ("puzzles_dials.zullmap": "puzzles_dials"), as a board's map is
// named.
inline std::string MapStem(const std::string& file)
{
    return file.substr(0, file.find('.'));
}

// The text of the page map's board in the holder ("puzzles_dials.zullmap", "DialSafeHolder"); empty when the
// map has no such holder.
inline std::string HolderBoardText(const std::string& mapFile, const std::string& holder)
{
    for (const SPageBoard& board : ListPageBoards())
        if (board.name == MapStem(mapFile) + "_" + holder)
            return BoardText(board);
    return std::string();
}

// The minigames of the board's map.
inline std::vector<std::shared_ptr<Tovik::CBaseMinigame>>
BoardGames(const std::shared_ptr<Tovik::CHierarchy>& map)
{
    std::vector<std::shared_ptr<Tovik::CBaseMinigame>> games;
    auto found = map->FindObjectsOfClass(Tovik::CBaseMinigame::GetStaticClass());
    for (uint32_t i = 0; found && i < found->Count(); ++i)
        if (auto game = Tovik::CastByClassDescriptor<Tovik::CBaseMinigame>(found->GetObjectAt(i)))
            games.push_back(game);
    return games;
}

// Every minigame of the board's map is finished.
inline bool AllBoardGamesFinished(const std::shared_ptr<Tovik::CHierarchy>& map)
{
    for (const std::shared_ptr<Tovik::CBaseMinigame>& game : BoardGames(map))
        if (!game->IsFinished())
            return false;
    return true;
}

// A case's name as GoogleTest takes it.
inline std::string PageBoardCaseName(std::string name)
{
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            c = '_';
    return name;
}

// What the warning of a board that starts solved, and of one that takes no move, ends with.
inline constexpr char kStartsSolved[] = "; the game starts solved";
inline constexpr char kTakesNoMove[] = "; the board takes no move";

// The warnings of the log that name a field of a map, one a line: what a failed case shows.
inline std::string FieldWarnings(const TovikTest::ErrorLogCounter& log)
{
    std::string said;
    for (const std::string& message : log.messages())
        if (message.rfind("map '", 0) == 0)
            said += message + "\n";
    return said;
}

// The text of a whole map of the demo ("garden_gatepanel.zullmap"); empty when there is none.
inline std::string ReadDemoMap(const std::string& name)
{
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "demo" / "Game" / "maps" /
                         name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first object of the name in the subtree (the object itself first, then depth-first); empty when none.
inline Tovik::HierarchyObjectPtr FindNamed(const Tovik::HierarchyObjectPtr& object, const std::string& name)
{
    if (!object || object->GetName() == name)
        return object;
    for (unsigned i = 0; i < object->GetChildCount(); ++i)
        if (Tovik::HierarchyObjectPtr found = FindNamed(object->GetChildObject(i), name))
            return found;
    return nullptr;
}

// The field set to the value on every object of a map document of that name, or of that class; how many.
inline int SetOnObjectsNamedOrOfClass(const std::shared_ptr<Tovik::IXMLNode>& document,
                                      const std::string& target, const char* field, const char* value)
{
    std::vector<std::shared_ptr<Tovik::IXMLNode>> objects;
    TovikPuzzleBoards::CollectObjects(document, objects);
    int found = 0;
    for (const std::shared_ptr<Tovik::IXMLNode>& object : objects)
        if (std::string(object->GetAttribute("NAME")) == target ||
            std::string(object->GetAttribute("CLASSNAME")) == target) {
            TovikPuzzleBoards::SetProperty(object, field, value);
            ++found;
        }
    return found;
}

} // namespace TitleTest
