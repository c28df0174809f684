// CPicklockMinigame: three locks opened in turn with three picklocks. The current picklock is taken into the
// hand (it becomes the cursor) and, while held, only the locks take input; a click on its own lock inserts
// it, a click on another lock reports a wrong insertion through an event, and with the picklock inserted a
// click reports an attempt to open; the content answers through its actions and calls "LockWasOpened".
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class CMinigameObject;
class CPanel;
struct SEventCallInfo;

class CPicklockMinigame : public CBaseMinigame {
    TOVIK_CLASS(CPicklockMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // "Picklock state".
    static constexpr int kIdle = 0;
    static constexpr int kInHand = 1;
    static constexpr int kInserted = 2;
    static constexpr int kStuck = 3;
    static constexpr int kLocks = 3;

    CPicklockMinigame();
    ~CPicklockMinigame() override;

    // On the first initialisation ever: the locks' and picklocks' clicks wired, the picklocks hidden, the
    // covers shown, the current lock drawn last.
    void InitGame() override;
    // The saved picklock state and the lock it works on kept within their ranges, each warned of.
    void PostLoad() override;
    // A picklock in the hand or stuck in a wrong lock goes back: state 0, the cursor restored, the input
    // filter cleared.
    void ReleaseGrabbedObject() override;
    // The same as letting go of the picklock.
    void Reset() override;

    void LockOrPicklockClicked(const SEventCallInfo& info);
    void TakePicklockInHand();
    void LockWasOpened();
    void PL1Inserted() { InsertPicklock(0); }
    void PL2Inserted() { InsertPicklock(1); }
    void PL3Inserted() { InsertPicklock(2); }

    std::array<reference_ptr<CMinigameObject>, kLocks> m_Picklocks;
    std::array<reference_ptr<CMinigameObject>, kLocks> m_Locks;
    std::array<reference_ptr<CPanel>, kLocks> m_LockMasks;
    std::string m_InsertGoodSound;
    std::string m_InsertWrongSound;
    std::string m_PushUpSound;
    std::string m_LockOpenedSound;
    std::string m_PicklockHang;
    int32_t m_PicklockState = kIdle;
    int32_t m_PicklockIndex = 0;

private:
    // Picklock n into lock n: shown in the lock, its cover faded away, the cursor and filter restored.
    void InsertPicklock(int n);
    void MoveCurrentLockToEnd();
    void LetGoOfPicklock();
};

} // namespace Tovik
