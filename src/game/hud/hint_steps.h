// CGameProjectHints: the game's answer to what the project asks while it plays the game by itself: the
// HUD's state, the next step the hint search finds, and carrying that step out as the player would.
#pragma once

#include <string>

#include "game/hud/hint_data.h"
#include "project/project_hints.h"

namespace Tovik {

class CGameProjectHints : public IProjectHints {
public:
    bool IsHudEnabled() const override;
    bool CollectHintActions(bool seeded) override;
    bool PerformLastHintAction() override;
    std::string DescribeLastHintAction() const override;

    // Carries out one record by its kind; false for a kind that cannot be carried out or that names
    // nothing to act on.
    static bool PerformHintStep(const SHintData& record);

    const HintList& GetRecords() const { return m_records; }

private:
    HintList m_records;
};

} // namespace Tovik
