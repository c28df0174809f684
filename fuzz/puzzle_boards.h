// The boards of the demo's "Puzzles" page as the minigame fuzz target and the suite's extreme-value table
// use them: the collections' maps, each game's holder kept alone in its map, the objects of a board, the
// numeric fields the collections' own classes declare, the extreme values of a field as a map's text, the
// start of the board's games, and a watchdog thread that ends the process when a run stops making progress,
// naming the map, the board, what it set and the frame.
#pragma once

#include "core/stream_memory.h"
#include "core/xml.h"
#include "editor/map_ways.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_class_list.h"
#include "minigames/register_minigames.h"
#include "reflection/class_field.h"
#include "reflection/type_info.h"
#include "title/register_title.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace TovikPuzzleBoards {

using namespace Tovik;

struct SPuzzleMap {
    std::string name;
    std::string text;
};

// The collections' maps of the page in the folder, by name; the page itself and its HUD are no collection.
inline std::vector<SPuzzleMap> ReadPuzzleMaps(const std::string& folder)
{
    std::vector<SPuzzleMap> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("puzzles_", 0) != 0 || entry.path().extension() != ".zullmap" ||
            name == "puzzles_hud.zullmap")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        found.push_back({name, std::string(std::istreambuf_iterator<char>(in), {})});
    }
    std::sort(found.begin(), found.end(),
              [](const SPuzzleMap& a, const SPuzzleMap& b) { return a.name < b.name; });
    return found;
}

inline std::shared_ptr<IXMLNode> ParseMap(const std::string& text, const std::string& name)
{
    return LoadXml(std::make_shared<CMemoryStreamReader>(text.data(), unsigned(text.size()), name.c_str()));
}

inline bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

inline bool IsHolder(const std::shared_ptr<IXMLNode>& node)
{
    return node && node->NameIs("OBJECT") && EndsWith(node->GetAttribute("NAME"), "Holder");
}

// The scene's holders (one a game) of the map's root object; a map without holders is one board as a whole.
inline std::vector<std::shared_ptr<IXMLNode>> Holders(const std::shared_ptr<IXMLNode>& root)
{
    std::vector<std::shared_ptr<IXMLNode>> holders;
    for (unsigned i = 0; i < root->GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> scene = root->GetChild(i);
        if (!scene || !scene->NameIs("OBJECT"))
            continue;
        for (unsigned j = 0; j < scene->GetChildCount(); ++j)
            if (IsHolder(scene->GetChild(j)))
                holders.push_back(scene->GetChild(j));
    }
    return holders;
}

// Sets the field's PROPERTY in the object element (made when the map leaves the field out).
inline void SetProperty(const std::shared_ptr<IXMLNode>& object, const std::string& name,
                        const std::string& value)
{
    SetPropertyOf(*object, name, value);
}

// Keeps only the chosen holder under its scene, shown.
inline void KeepHolder(const std::shared_ptr<IXMLNode>& root, const std::shared_ptr<IXMLNode>& kept)
{
    for (unsigned i = 0; i < root->GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> scene = root->GetChild(i);
        if (!scene || !scene->NameIs("OBJECT"))
            continue;
        for (unsigned j = scene->GetChildCount(); j-- > 0;)
            if (IsHolder(scene->GetChild(j)) && scene->GetChild(j) != kept)
                scene->RemoveChild(j);
    }
    SetProperty(kept, "Visible", "1");
}

// The element of the board (the holder given by index among the map's, or the whole map without holders)
// in the document, every other holder taken out of it; empty when the document has no root object.
inline std::shared_ptr<IXMLNode> KeepBoard(const std::shared_ptr<IXMLNode>& document, std::size_t index)
{
    std::shared_ptr<IXMLNode> root = document ? document->FindChild("OBJECT") : nullptr;
    if (!root)
        return nullptr;
    std::vector<std::shared_ptr<IXMLNode>> holders = Holders(root);
    if (holders.empty())
        return root;
    std::shared_ptr<IXMLNode> board = holders[index % holders.size()];
    KeepHolder(root, board);
    return board;
}

inline void CollectObjects(const std::shared_ptr<IXMLNode>& element,
                           std::vector<std::shared_ptr<IXMLNode>>& out)
{
    for (unsigned i = 0; i < element->GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = element->GetChild(i);
        if (child && child->NameIs("OBJECT")) {
            out.push_back(child);
            CollectObjects(child, out);
        }
    }
}

// A field a map sets with a number (a switch included).
inline bool IsNumeric(const CClassField& field)
{
    if (field.IsVector() || (field.GetFlags() & FIELD_NOT_SAVED_XML))
        return false;
    switch (field.GetTypeCode()) {
    case TYPE_BOOL:
    case TYPE_BYTE:
    case TYPE_INT16:
    case TYPE_UINT16:
    case TYPE_INT32:
    case TYPE_UINT32:
    case TYPE_FLOAT:
    case TYPE_DOUBLE:
        return true;
    default:
        return false;
    }
}

// Whether the class is one a collection of minigames, the minigame framework or the title module declares.
inline bool IsCollectionClass(const CClassTypeInfo* cls)
{
    static const std::set<const CClassTypeInfo*>* classes = [] {
        auto* made = new std::set<const CClassTypeInfo*>;
        for (const SMinigameCollection& collection : MinigameCollections())
            for (MinigameClassGetter getter : collection.classes())
                made->insert(getter().get());
        for (MinigameClassGetter getter : TitleMinigameClasses())
            made->insert(getter().get());
        return made;
    }();
    return classes->count(cls) != 0;
}

// The numeric fields, switches left out, that the collections' classes of the class's chain declare
// themselves (the engine's widget and 2D object fields are not theirs), the class's own first.
inline std::vector<std::shared_ptr<CClassField>>
CollectionNumericFields(const std::shared_ptr<CClassTypeInfo>& cls)
{
    std::vector<std::shared_ptr<CClassField>> fields;
    for (std::shared_ptr<CClassTypeInfo> at = cls; at; at = at->GetBaseClass()) {
        if (!IsCollectionClass(at.get()))
            continue;
        for (unsigned i = 0; i < at->GetOwnFieldCount(); ++i) {
            const std::shared_ptr<CClassField>& field = at->GetOwnField(i);
            if (field && IsNumeric(*field) && field->GetTypeCode() != TYPE_BOOL)
                fields.push_back(field);
        }
    }
    return fields;
}

// The extreme values of a field: the largest its type holds, 0, -1 (the largest again for an unsigned
// field, as a map that says -1 gives it), not a number (floating-point fields only), then, for the fuzz
// target, the most negative, 65536 and two billion.
enum EExtreme { kHuge, kZero, kMinusOne, kNotANumber, kMostNegative, k65536, kTwoBillion, kExtremeCount };
// The first kTableExtremes are the suite's table's values.
constexpr int kTableExtremes = 4;

inline const char* ExtremeName(int which)
{
    static const char* const names[kExtremeCount] = {"huge",          "zero",  "minus_one",  "nan",
                                                     "most_negative", "65536", "two_billion"};
    return which >= 0 && which < kExtremeCount ? names[which] : "?";
}

// The value as the map's text of the field; empty when the value is none the field's type has (not a
// number for a whole number).
inline std::string ExtremeText(const CClassField& field, int which)
{
    const int code = field.GetTypeCode();
    const bool real = code == TYPE_FLOAT || code == TYPE_DOUBLE;
    const bool isUnsigned = code == TYPE_BYTE || code == TYPE_UINT16 || code == TYPE_UINT32;
    long long largest = 0, smallest = 0;
    switch (code) {
    case TYPE_BYTE:
        largest = 255;
        break;
    case TYPE_INT16:
        largest = 32767, smallest = -32768;
        break;
    case TYPE_UINT16:
        largest = 65535;
        break;
    case TYPE_INT32:
        largest = 2147483647, smallest = -2147483648LL;
        break;
    case TYPE_UINT32:
        largest = 4294967295LL;
        break;
    default:
        break;
    }
    switch (which) {
    case kHuge:
        return real ? (code == TYPE_FLOAT ? "3.4e+38" : "1e+300") : std::to_string(largest);
    case kZero:
        return "0";
    case kMinusOne:
        return "-1";
    case kNotANumber:
        return real ? "nan" : "";
    case kMostNegative:
        return real         ? (code == TYPE_FLOAT ? "-3.4e+38" : "-1e+300")
               : isUnsigned ? ""
                            : std::to_string(smallest);
    case k65536:
        return real || largest >= 65536 ? "65536" : "";
    case kTwoBillion:
        return real || code == TYPE_INT32 || code == TYPE_UINT32 ? "2000000000" : "";
    default:
        return "";
    }
}

// Starts the first minigame of each branch of the board's objects.
inline void StartGames(const HierarchyObjectPtr& object)
{
    if (!object)
        return;
    if (auto game = CastByClassDescriptor<CBaseMinigame>(object)) {
        game->StartGame();
        return;
    }
    for (unsigned i = 0; i < object->GetChildCount(); ++i)
        StartGames(object->GetChildObject(i));
}

// ---- the watchdog --------------------------------------------------------------------------------------

// One watchdog thread for the process: while watching, a run that gives no beat for the limit in seconds
// ends the process, naming what it runs and the frame of the last beat; a hang is a fault as a crash is.
class CWatchdog {
public:
    static CWatchdog& Get()
    {
        static CWatchdog* watchdog = new CWatchdog;
        return *watchdog;
    }
    // Starts the thread the first time; later calls change nothing.
    void Start(int limitSeconds)
    {
        std::call_once(m_started, [this, limitSeconds] {
            std::thread([this, limitSeconds] { Run(limitSeconds); }).detach();
        });
    }
    // What runs now (the map, the board, the field set), for the report.
    void Watch(const std::string& where)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_where = where;
        }
        Beat(-1);
        m_watching.store(true);
    }
    void Stop() { m_watching.store(false); }
    void Beat(int frame)
    {
        m_frame.store(frame);
        m_beat.fetch_add(1);
    }

private:
    void Run(int limit)
    {
        std::uint64_t seen = 0;
        int still = 0;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const std::uint64_t beat = m_beat.load();
            if (!m_watching.load() || beat != seen) {
                seen = beat;
                still = 0;
                continue;
            }
            if (++still >= limit) {
                std::lock_guard<std::mutex> lock(m_lock);
                std::fprintf(stderr, "watchdog: %s, frame %d: no progress for %d s\n", m_where.c_str(),
                             m_frame.load(), limit);
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::once_flag m_started;
    std::atomic<std::uint64_t> m_beat{0};
    std::atomic<bool> m_watching{false};
    std::atomic<int> m_frame{-1};
    std::mutex m_lock;
    std::string m_where;
};

} // namespace TovikPuzzleBoards
