// CStageMinigame plays a list of sub-minigames one after another as numbered stages; CMultiMinigame runs up
// to five side by side and finishes when all have. Both take their sub-minigames off the HUD and learn of
// each one's end through its trigger "Minigame finished".
#pragma once

#include "minigames/framework/base_minigame.h"

#include <vector>

namespace Tovik {

class CStageMinigame : public CBaseMinigame {
    TOVIK_CLASS(CStageMinigame, CBaseMinigame)
public:
    // Only stages 1 to 5 have events; the end of a later stage is ignored.
    static constexpr size_t kNumberedStages = 5;

    CStageMinigame();
    ~CStageMinigame() override;

    // Older maps stored the stages as "Minigame 1" to "Minigame 8".
    std::shared_ptr<CClassField> FindLegacyProperty(const std::string& name, const std::string& group,
                                                    bool& wholeValue) override;
    // A list of more than five stages is logged: its sixth stage could never finish the stage minigame.
    void PostLoad() override;
    void ShowHint() override;
    void InitGame() override;
    void OnGameStarted() override { StartNextStage(); }
    void SolveOnSkip() override;

    // The first stage that resolves and is active, else empty.
    std::shared_ptr<CBaseMinigame> GetActiveStage();
    // The first stage that resolves and is neither active nor finished, with its index.
    std::shared_ptr<CBaseMinigame> FindNextStage(size_t& index);
    // Starts the next stage when none is active; false when nothing started.
    bool StartNextStage();
    void MinigameHasFinished(const SEventCallInfo& info);
    // The stage list was checked at load and holds more than five stages.
    bool HasTooManyStages() const { return m_Minigames.size() > kNumberedStages; }

    std::vector<reference_ptr<CBaseMinigame>> m_Minigames;
    bool m_AutostartNextStage = true;
    bool m_StartAndFinishAllOnSkip = false;
    bool m_NoSkipInActiveStage = false;

protected:
    // A skipped stage that runs finishes on its own skip's wait, then this one.
    bool AwaitsSkippedParts() override;

private:
    // Warns of a stage that can take clicks over an earlier stage it covers while that one runs (at load,
    // from a map file).
    void WarnOfCoveredStages();
};

class CMultiMinigame : public CBaseMinigame {
    TOVIK_CLASS(CMultiMinigame, CBaseMinigame)
public:
    static constexpr size_t kSlots = 5;

    CMultiMinigame();
    ~CMultiMinigame() override;

    void InitGame() override;
    void OnGameStarted() override;
    void SolveOnSkip() override;

    void MinigameFinished(const SEventCallInfo& info);
    // The slot whose reference names the sender, or -1.
    int FindSubMinigame(const std::shared_ptr<CRttiClass>& sender);
    // Every slot is empty or finished.
    bool AreAllFinished();

    // Slot 0 to 4; the slots are separate fields, one per name "Minigame 1" to "Minigame 5".
    reference_ptr<CBaseMinigame>& Slot(size_t index);

    reference_ptr<CBaseMinigame> m_Minigame1;
    reference_ptr<CBaseMinigame> m_Minigame2;
    reference_ptr<CBaseMinigame> m_Minigame3;
    reference_ptr<CBaseMinigame> m_Minigame4;
    reference_ptr<CBaseMinigame> m_Minigame5;

protected:
    // A skipped sub-minigame that runs finishes on its own skip's wait, then this one.
    bool AwaitsSkippedParts() override;
};

} // namespace Tovik
