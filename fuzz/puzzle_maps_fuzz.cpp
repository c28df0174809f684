// Fuzz target for the minigames as the demo's "Puzzles" page holds them: the input chooses a collection's
// map (demo/Game/maps/puzzles_*.zullmap) and one game's holder in it, and sets numeric fields (speeds,
// counts, rotations, sizes, switches) of the objects of that game's board to values of its own, in the map
// as it is read, so that each game's load checks see them; the game is then shown, started and run for
// 300 frames in the demo's engine, with the mouse presses, moves and releases the input gives at the frames
// it gives. A watchdog thread ends the process when one frame (or the load, or the
// start) takes longer than TOVIK_FUZZ_WATCHDOG seconds (default 10), naming the map, the game and the frame:
// a hang is a fault as a crash is.
//
// Input: byte 0 the map, byte 1 the game (holder) of the map, byte 2 the seed of the random numbers, then
// records of 7 bytes: a field (the object of the board's objects in map order, the numeric field of its
// class's fields of that kind, the value's kind and 4 bytes of value, see FieldValue), or, after a first
// byte 0xFF, a mouse event (the frame, the kind: press, move or release, and the position, see MouseEvent).
// A field record of kinds 4 to 7 picks from a table of its own instead: one of the numeric fields that the
// collection classes of the board's objects declare (the counts, steps, states and times the games read;
// its first two bytes choose it) and one of its extreme values (the largest, 0, -1, not a number, the most
// negative, 65536, two billion; its fourth byte), set on every object of that class, so that a run soon
// tries each count, step and state at its extremes.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes there one seed a board (its map
// and holder, no field set, the pointer moved over the middle) and ends.
#include "core/stream_memory.h"
#include "core/xml.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "input/input_event_queue.h"
#include "input/new_input.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/register_minigames.h"
#include "reflection/class_field.h"
#include "reflection/type_info.h"

#include "fuzz_engine.h"
#include "puzzle_boards.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef TOVIK_FUZZ_MAPS_DIR
#error "TOVIK_FUZZ_MAPS_DIR names the demo's map folder"
#endif

using namespace Tovik;

namespace {

constexpr int kFrames = 300;
constexpr float kFrameTime = 1.0f / 30.0f;
constexpr std::size_t kRecordSize = 7;
constexpr std::uint8_t kMouseRecord = 0xFF;

using namespace TovikPuzzleBoards;

// The collections' maps of the page, read once.
const std::vector<SPuzzleMap>& PuzzleMaps()
{
    static const std::vector<SPuzzleMap>* maps = [] {
        auto* found = new std::vector<SPuzzleMap>(ReadPuzzleMaps(TOVIK_FUZZ_MAPS_DIR));
        if (found->empty())
            std::abort();
        return found;
    }();
    return *maps;
}

void StartWatchdog()
{
    const char* limitText = std::getenv("TOVIK_FUZZ_WATCHDOG");
    CWatchdog::Get().Start(limitText && std::atoi(limitText) > 0 ? std::atoi(limitText) : 10);
}

void Beat(int frame)
{
    CWatchdog::Get().Beat(frame);
}

// ---- the board's fields --------------------------------------------------------------------------------

// The value a record gives, as the map's text of the field: kind 0 a small number (the value's first byte,
// signed), 1 one of the values that break loops and sizes, 2 the 4 bytes as a float, 3 as an int.
std::string FieldValue(const CClassField& field, std::uint8_t kind, const std::uint8_t* bytes)
{
    static const double kSpecial[] = {0.0, -1.0, 1.0, 1e10, -1e10, 1e-7,  -1e-7, 1e38,     65536.0,
                                      1e6, -1e6, 0.5, 2e9,  -2e9,  1e300, 360.0, 6.2831853};
    double value = 0.0;
    std::int32_t raw = 0;
    std::memcpy(&raw, bytes, 4);
    switch (kind % 4) {
    case 0:
        value = static_cast<std::int8_t>(bytes[0]);
        break;
    case 1:
        value = kSpecial[std::size_t(raw) % (sizeof(kSpecial) / sizeof(kSpecial[0]))];
        break;
    case 2: {
        float f = 0.0f;
        std::memcpy(&f, bytes, 4);
        value = f;
        break;
    }
    default:
        value = raw;
        break;
    }
    char text[64];
    const int code = field.GetTypeCode();
    if (code == TYPE_FLOAT || code == TYPE_DOUBLE) {
        std::snprintf(text, sizeof(text), "%.9g", value);
    } else if (code == TYPE_BOOL) {
        std::snprintf(text, sizeof(text), "%d", value != 0.0 ? 1 : 0);
    } else {
        const double limited = std::isfinite(value) ? std::clamp(value, -2147483648.0, 4294967295.0) : 0.0;
        std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(limited));
    }
    return text;
}

// ---- the player --------------------------------------------------------------------------------------

struct SMouseEvent {
    int frame;
    int kind; // 0 press, 1 move, 2 release
    vec2 position;
};

// A mouse record's event: the frame (of the 300), the kind, and the position on the 1024 x 768 screen.
SMouseEvent MouseEvent(const std::uint8_t* bytes)
{
    return {bytes[0] % kFrames, bytes[1] % 3,
            vec2{float(bytes[2] * 4 + bytes[3] % 4), float(bytes[4] * 3 + bytes[5] % 3)}};
}

void Send(CLowLevelInput& mouse, const SMouseEvent& event)
{
    if (event.kind == 0)
        mouse.OnMouseButtonDown(event.position, 0, 0);
    else if (event.kind == 1)
        mouse.OnMouseMove(event.position, 0);
    else
        mouse.OnMouseButtonUp(event.position, 0, 0);
}

void WritePuzzleMapSeeds(const std::string& out)
{
    std::filesystem::create_directories(out);
    for (std::size_t i = 0; i < PuzzleMaps().size(); ++i) {
        const SPuzzleMap& map = PuzzleMaps()[i];
        std::shared_ptr<IXMLNode> document = ParseMap(map.text, map.name);
        std::shared_ptr<IXMLNode> root = document ? document->FindChild("OBJECT") : nullptr;
        const std::size_t boards = root ? std::max<std::size_t>(1, Holders(root).size()) : 1;
        const std::string stem = map.name.substr(0, map.name.size() - std::strlen(".zullmap"));
        for (std::size_t board = 0; board < boards; ++board) {
            std::ofstream seed(out + "/" + stem + "_" + std::to_string(board), std::ios::binary);
            // Two records, the pointer moved over the middle at the first frames, so that libFuzzer's first
            // inputs are long enough to hold records; a move's kind byte is 4, so that a change of its first
            // byte makes it a record of the table of extremes.
            const unsigned char header[3] = {static_cast<unsigned char>(i), static_cast<unsigned char>(board),
                                             1};
            const unsigned char moves[2 * kRecordSize] = {kMouseRecord, 0, 4, 128, 0, 128, 0,
                                                          kMouseRecord, 1, 4, 140, 0, 140, 0};
            seed.write(reinterpret_cast<const char*>(header), sizeof(header));
            seed.write(reinterpret_cast<const char*>(moves), sizeof(moves));
        }
    }
    std::exit(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IZull& engine = TovikFuzz::DemoEngine();
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        WritePuzzleMapSeeds(out);
    static const bool ready = [&engine] {
        // The minigames' library, as the game's services add it, so that the boards find their targets.
        if (!TovikMinigamesObjectsLibrary::GetInstance())
            if (std::shared_ptr<TovikMinigamesObjectsLibrary> library =
                    TovikMinigamesObjectsLibrary::Create(&engine, MinigameCollections()))
                engine.AddObjectLibrary(library);
        return true;
    }();
    (void)ready;
    StartWatchdog();
    if (size < 3)
        return 0;

    const SPuzzleMap& chosen = PuzzleMaps()[data[0] % PuzzleMaps().size()];
    std::shared_ptr<IXMLNode> document = ParseMap(chosen.text, chosen.name);
    std::shared_ptr<IXMLNode> board = KeepBoard(document, data[1]);
    if (!board)
        std::abort();
    std::string where = chosen.name + ", " + board->GetAttribute("NAME");

    std::vector<std::shared_ptr<IXMLNode>> objects;
    CollectObjects(board, objects);
    // The numeric fields the collection classes of the board's objects declare, one entry a class and
    // field, for the records of the extreme table: a record sets the field on every object of the class.
    struct SDeclared {
        std::string className;
        std::shared_ptr<CClassField> field;
    };
    std::vector<SDeclared> declared;
    std::vector<std::string> classes;
    for (const std::shared_ptr<IXMLNode>& object : objects) {
        const std::string className = object->GetAttribute("CLASSNAME");
        if (std::find(classes.begin(), classes.end(), className) != classes.end())
            continue;
        classes.push_back(className);
        if (std::shared_ptr<CClassTypeInfo> cls = FindClassByName(className))
            for (const std::shared_ptr<CClassField>& field : CollectionNumericFields(cls))
                declared.push_back({className, field});
    }
    std::vector<SMouseEvent> events;
    for (std::size_t at = 3; at + kRecordSize <= size; at += kRecordSize) {
        if (data[at] == kMouseRecord) {
            events.push_back(MouseEvent(data + at + 1));
            continue;
        }
        if (data[at + 2] % 8 >= 4) {
            if (declared.empty())
                continue;
            const SDeclared& chosenField = declared[(data[at] * 256u + data[at + 1]) % declared.size()];
            const std::string value = ExtremeText(*chosenField.field, data[at + 3] % kExtremeCount);
            if (value.empty())
                continue;
            for (const std::shared_ptr<IXMLNode>& object : objects)
                if (chosenField.className == object->GetAttribute("CLASSNAME"))
                    SetProperty(object, chosenField.field->GetFullName(), value);
            where += ", " + chosenField.className + " \"" + chosenField.field->GetFullName() + "\" " + value;
            continue;
        }
        if (objects.empty())
            continue;
        const std::shared_ptr<IXMLNode>& object = objects[data[at] % objects.size()];
        std::shared_ptr<CClassTypeInfo> cls = FindClassByName(object->GetAttribute("CLASSNAME"));
        if (!cls)
            continue;
        std::vector<std::shared_ptr<CClassField>> numeric;
        for (unsigned i = 0; i < cls->GetFieldCount(); ++i)
            if (cls->GetField(i) && IsNumeric(*cls->GetField(i)))
                numeric.push_back(cls->GetField(i));
        if (numeric.empty())
            continue;
        const CClassField& field = *numeric[data[at + 1] % numeric.size()];
        SetProperty(object, field.GetFullName(), FieldValue(field, data[at + 2], data + at + 3));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const SMouseEvent& a, const SMouseEvent& b) { return a.frame < b.frame; });

    std::srand(data[2]);
    CWatchdog::Get().Watch(where);
    std::shared_ptr<CHierarchy> map = CHierarchy::Create(false);
    map->LoadXmlDocument(document, true, chosen.name);
    Beat(-1);
    map->Activate();
    StartGames(map->GetRoot());
    auto input = std::dynamic_pointer_cast<CNewInput>(engine.GetInput());
    std::shared_ptr<CLowLevelInput> mouse = input ? input->GetLowLevelInput() : nullptr;
    std::size_t next = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        Beat(frame);
        for (; mouse && next < events.size() && events[next].frame == frame; ++next)
            Send(*mouse, events[next]);
        if (input)
            input->Update(map);
        map->Update(kFrameTime);
    }
    // A button the input left down is let go, so that the next input starts with the mouse up.
    if (mouse && input) {
        mouse->OnMouseButtonUp(events.empty() ? vec2{0.0f, 0.0f} : events.back().position, 0, 0);
        input->Update(map);
    }
    Beat(kFrames);
    map->Shutdown();
    CWatchdog::Get().Stop();
    return 0;
}
