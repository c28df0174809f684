// Fuzz target for the locks' designer texts: the first byte chooses the reader. The rings' partner text
// (the next byte the ring count) gives couplings between two different rings below the count, each with a
// finite factor; the battery item tag gives a value and a tint; the vending machine's "Sequence" and shifts
// are applied to a machine whose shelves, slots and pointers the input lays out, then slid, reset, launched
// and skipped, and every shelf's current slot stays one of its slots.
#include "hierarchy/hierarchy.h"
#include "minigames/locks/battery_minigame.h"
#include "minigames/locks/rings_minigame.h"
#include "minigames/locks/vending_machine_minigame.h"
#include "widgets/widget.h"

#include "fuzz_files.h"
#include "fuzz_map_classes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tovik;

struct SLockTextBytes : TovikFuzz::SFuzzBytes {
    // A short text: mostly digits, now and then any byte.
    std::string Text(size_t longest)
    {
        std::string text;
        for (size_t n = Next() % (longest + 1); n > 0; --n) {
            const uint8_t b = Next();
            text += b >= 0xE0 ? char(Next()) : char('0' + b % 12);
        }
        return text;
    }
    int32_t Shift()
    {
        const uint8_t b = Next();
        if (b >= 0xF0)
            return int32_t(uint32_t(Next()) << 24 | uint32_t(Next()) << 16 | uint32_t(Next()) << 8 | Next());
        return int32_t(b % 9) - 4;
    }
};

void Partners(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    const int rings = int(data[0] % 16);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const SRingPartnerEntry& entry : ParseRingPartners(text, rings))
        if (entry.driver < 0 || entry.driver >= rings || entry.driven < 0 || entry.driven >= rings ||
            entry.driver == entry.driven || !std::isfinite(entry.factor))
            __builtin_trap();
}

void Tag(const uint8_t* data, size_t size)
{
    const std::string tag(reinterpret_cast<const char*>(data), size);
    int32_t value = -1;
    color tint{0.0f, 0.0f, 0.0f, 0.0f};
    ReadBatteryItemTag(tag, value, tint);
    if (!std::isfinite(tint.r) || !std::isfinite(tint.g) || !std::isfinite(tint.b) || tint.a != 1.0f)
        __builtin_trap();
}

void CheckShelves(const std::vector<std::weak_ptr<CVendingMachineShelf>>& shelves)
{
    for (const auto& entry : shelves)
        if (std::shared_ptr<CVendingMachineShelf> shelf = entry.lock())
            if (shelf->GetSlotCount() > 0 &&
                (shelf->GetCurrentSlot() < 0 || size_t(shelf->GetCurrentSlot()) >= shelf->GetSlotCount()))
                __builtin_trap();
}

void Vending(SLockTextBytes& in)
{
    auto map = CHierarchy::Create(false);
    HierarchyObjectPtr root = map->GetRoot();
    if (!root)
        return;
    auto game =
        CastByClassDescriptor<CVendingMachineMinigame>(root->CreateChild("Game", "CVendingMachineMinigame"));
    if (!game)
        return;
    game->m_Sequence = in.Text(12);
    game->m_UpShift = in.Shift();
    game->m_LowShift = in.Shift();
    const bool running = (in.Next() & 1) != 0;
    if (running)
        game->StartGame();
    std::vector<std::weak_ptr<CVendingMachineShelf>> shelves;
    for (int n = in.Next() % 8, s = 0; s < n; ++s) {
        auto shelf = CastByClassDescriptor<CVendingMachineShelf>(
            game->CreateChild("Shelf" + std::to_string(s), "CVendingMachineShelf"));
        if (!shelf)
            return;
        for (int k = in.Next() % 14, i = 0; i < k; ++i) {
            const uint8_t kind = in.Next();
            // Mostly a slot of a normal and a selected widget; now and then one short, a stray child or a
            // pointer.
            const std::string name = kind % 8 == 6   ? "Pointer"
                                     : kind % 8 == 7 ? "Other"
                                                     : "Slot" + std::to_string(i);
            HierarchyObjectPtr child = shelf->CreateChild(name, "CWidget");
            if (!child)
                return;
            for (int w = kind % 8 == 5 ? 1 : 2, j = 0; j < w; ++j)
                if (auto widget = CastByClassDescriptor<CWidget>(
                        child->CreateChild(j ? "Selected" : "Normal", "CWidget")))
                    widget->SetColor(color{1.0f, 1.0f, 1.0f, float(in.Next() % 3) / 2.0f});
        }
        shelf->PostLoad();
        shelves.push_back(shelf);
    }
    if (!running)
        game->StartGame();
    CheckShelves(shelves);
    while (in.at < in.size) {
        const uint8_t op = in.Next();
        std::shared_ptr<CVendingMachineShelf> shelf =
            shelves.empty() ? nullptr : shelves[in.Next() % shelves.size()].lock();
        switch (op % 6) {
        case 0:
            if (shelf)
                shelf->ReceiveCustomValue("left");
            break;
        case 1:
            if (shelf)
                shelf->ReceiveCustomValue((op & 0x10) ? "right" : "up");
            break;
        case 2:
            game->ReceiveCustomValue((op & 0x10) ? "reset" : "launch");
            break;
        case 3:
            game->SkipGame();
            break;
        case 4:
            if (shelf)
                shelf->Shift(in.Shift());
            break;
        default:
            if (shelf)
                map->DeleteObject(shelf);
            break;
        }
        if (game->GetCode().size() > shelves.size() * 2)
            __builtin_trap();
        CheckShelves(shelves);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TovikFuzz::QuietLog();
    if (size < 1 || size > (1u << 16))
        return 0;
    switch (data[0] % 3) {
    case 0:
        Partners(data + 1, size - 1);
        break;
    case 1:
        Tag(data + 1, size - 1);
        break;
    default: {
        if (!TovikFuzz::RegisterMapClasses())
            return 0;
        SLockTextBytes in{{data + 1, size - 1}};
        Vending(in);
        break;
    }
    }
    return 0;
}
