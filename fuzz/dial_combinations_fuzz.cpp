// Fuzz target for the dial safe lock's combination strings and saved counters: the input gives the five
// solution strings, the texts of the turns and the counters a save brings back ("Entered Length", "Current
// Step", "Last Symbol", the distances), applied to a lock made here, which is then loaded, solved by force,
// reset and turned by drags and rotations. Whatever the strings and counters, the entry stays within its
// five steps, the dial on its ten digits, every digit read from a string is a digit, and nothing reads or
// writes outside the lock's rows (the sanitizers watch every access).
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/dials/dial_safe_lock.h"
#include "minigames/framework/base_minigame.h"
#include "widgets/label_variants.h"

#include "fuzz_files.h"
#include "fuzz_map_classes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace Tovik;

// The input, with the readers of this target's values.
struct SDialBytes : TovikFuzz::SFuzzBytes {
    // A counter a little beyond its range either way, now and then far outside it.
    int32_t Counter()
    {
        const uint8_t b = Next();
        if (b >= 0xF0)
            return int32_t(uint32_t(Next()) << 24 | uint32_t(Next()) << 16 | uint32_t(Next()) << 8 | Next());
        return int32_t(b % 32) - 12;
    }
    // A short string: length 0 .. 3, its characters from a small alphabet and now and then any byte.
    std::string Text()
    {
        static const char kAlphabet[] = "LRX0123456789x ";
        std::string text;
        for (int n = Next() % 4; n > 0; --n) {
            const uint8_t b = Next();
            text += b >= 0xE0 ? char(Next()) : kAlphabet[b % (sizeof(kAlphabet) - 1)];
        }
        return text;
    }
    float Angle() { return (float(Next()) - 128.0f) / 16.0f; }
};

void CheckLock(const CNewSafeLockMinigame& lock)
{
    if (lock.m_EnteredLength < 0 || lock.m_EnteredLength > CNewSafeLockMinigame::kSteps ||
        lock.m_CurrentStep < 0 || lock.m_CurrentStep >= CNewSafeLockMinigame::kDigits)
        __builtin_trap();
}

void PlayDials(SDialBytes& in)
{
    auto map = CHierarchy::Create(false);
    HierarchyObjectPtr root = map->GetRoot();
    if (!root)
        return;
    auto game = CastByClassDescriptor<CBaseMinigame>(root->CreateChild("Game", "CBaseMinigame"));
    auto lock =
        game ? CastByClassDescriptor<CNewSafeLockMinigame>(game->CreateChild("Dial", "CNewSafeLockMinigame"))
             : nullptr;
    if (!lock)
        return;
    for (int i = 0; i < CNewSafeLockMinigame::kSteps; ++i) {
        if (in.Next() & 1)
            lock->m_Labels[size_t(i)].SetObject(
                CastByClassDescriptor<CLabel>(game->CreateChild("Label" + std::to_string(i), "CLabel")));
        lock->m_Solutions[size_t(i)] = in.Text();
        const int digit = CNewSafeLockMinigame::SymbolDigit(lock->m_Solutions[size_t(i)]);
        if (digit < 0 || digit > 9)
            __builtin_trap();
    }
    for (int i = 0; i < CNewSafeLockMinigame::kDigits; ++i) {
        lock->m_LeftTexts[size_t(i)] = in.Text();
        lock->m_RightTexts[size_t(i)] = in.Text();
    }
    lock->m_EnteredLength = in.Counter();
    lock->m_CurrentStep = in.Counter();
    lock->m_LastSymbol = in.Counter();
    lock->m_IsLocked = (in.Next() & 1) != 0;
    lock->m_SequenceCorrupted = (in.Next() & 1) != 0;
    lock->PostLoad();
    CheckLock(*lock);
    game->StartGame();
    while (in.at < in.size) {
        switch (in.Next() % 6) {
        case 0:
            lock->ForceSolve();
            break;
        case 1:
            lock->Reset();
            break;
        case 2: {
            SDragGestureEventInfo drag;
            drag.position = {float(in.Next()) * 4.0f, float(in.Next()) * 4.0f};
            lock->DragStart(&drag);
            for (int n = in.Next() % 4; n >= 0; --n) {
                drag.position = {float(in.Next()) * 4.0f, float(in.Next()) * 4.0f};
                lock->DragUpdate(&drag);
            }
            lock->DragEnd(&drag);
            break;
        }
        case 3: {
            SRotateGestureEventInfo turn;
            lock->RotateStart(&turn);
            turn.angleChange = in.Angle();
            turn.angle = turn.angleChange;
            lock->RotateUpdate(&turn);
            lock->RotateEnd(&turn);
            break;
        }
        case 4:
            lock->m_EnteredLength = in.Counter();
            lock->m_CurrentStep = in.Counter();
            lock->PostLoad();
            break;
        default:
            for (int n = in.Next() % 8; n >= 0; --n)
                map->Update(0.05f);
            break;
        }
        CheckLock(*lock);
    }
    lock->FinishFlight();
    CheckLock(*lock);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TovikFuzz::QuietLog();
    if (!TovikFuzz::RegisterMapClasses())
        return 0;
    SDialBytes in{{data, size}};
    PlayDials(in);
    return 0;
}
