// The vending machine minigame: sliding shelves (CVendingMachineShelf) under the game
// (CVendingMachineMinigame). Each shelf has slots and a pointer at its current slot; sliding a shelf a step
// moves the shelf before it by "Up Shift" steps and the one after it by "Low Shift" steps the same way,
// wrapping round each shelf's slots. The current slots of the shelves, written one after the other in
// decimal, are the code; the code "Sequence" finishes the game. Both take their commands as texts
// ("left", "right"; "reset", "launch") through "ReceiveCustomValue".
#pragma once

#include "game/scene/logic_object.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CVendingMachineMinigame;
class CWidget;

class CVendingMachineShelf : public CGameObject {
    TOVIK_CLASS(CVendingMachineShelf, CGameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    // Slot fades take this long.
    static constexpr float kFadeTime = 0.75f;

    CVendingMachineShelf();
    ~CVendingMachineShelf() override;

    // Outside the editor: the slots and the pointer from the children, the owner above, the middle slot
    // (or, for a game running or saved after its start, the slot the shelf shows selected), and the
    // registration.
    void PostLoad() override;
    void DetachAll() override;

    // "left" slides the shelf one step back, "right" one step on, any other text by none; the owner then
    // moves the neighbours.
    virtual void ReceiveCustomValue(const std::string& text);
    // The slot steps on (either way, any number of steps), wrapping round the slots.
    virtual void Shift(int steps);
    virtual void SelectSlot(int index);
    virtual int GetCurrentSlot() const { return m_currentSlot; }
    virtual void ResetToMiddle();
    // The current slot shows its selected widget, every other its normal one.
    virtual void RefreshSlots();

    size_t GetSlotCount() const { return m_slots.size(); }
    std::shared_ptr<CWidget> GetPointer() const { return m_pointer; }

private:
    struct SSlot {
        std::shared_ptr<CWidget> normal;
        std::shared_ptr<CWidget> selected;
    };
    void PlacePointer();
    void ShowSlot(size_t index, bool selected);

    std::vector<SSlot> m_slots;
    int m_currentSlot = 0;
    std::shared_ptr<CWidget> m_pointer;
    std::weak_ptr<CVendingMachineMinigame> m_owner;
};

class CVendingMachineMinigame : public CBaseMinigame {
    TOVIK_CLASS(CVendingMachineMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CVendingMachineMinigame();
    ~CVendingMachineMinigame() override;

    // The most slots a neighbour's shift may name either way; a larger shift is brought onto it.
    static constexpr int32_t kMaxShift = 1000;

    // "Up Shift" and "Low Shift" kept within -kMaxShift .. kMaxShift.
    void PostLoad() override;
    // Shelf i goes to the i-th digit of "Sequence" (one digit a shelf; not a digit reads 0), then the finish.
    void SolveOnSkip() override;

    // "reset": every shelf back to its middle; "launch": every shelf shows its slots again.
    virtual void ResetShelves();
    virtual void RefreshShelves();
    virtual void ReceiveCustomValue(const std::string& text);
    // After a shelf slid: its two neighbours move, "On Slide" fires, and the code "Sequence" finishes.
    virtual void OnShelfSlid(const std::shared_ptr<CVendingMachineShelf>& shelf, int steps);
    virtual void RegisterShelf(const std::shared_ptr<CVendingMachineShelf>& shelf);

    // The current slots of the living shelves in decimal, joined.
    std::string GetCode() const;
    size_t GetShelfCount() const { return m_shelves.size(); }

    std::string m_Sequence = "0000";
    int32_t m_UpShift = -1;
    int32_t m_LowShift = 2;

private:
    std::vector<std::weak_ptr<CVendingMachineShelf>> m_shelves;
};

} // namespace Tovik
