// The battery minigame: links (CBatteryLink) that add up the values of the battery items in their four item
// boxes, show the sum on a label, tint each box with its item's colour and switch on when every box holds an
// item and the sum is the link's required value; the game (CBatteryMinigame) finishes when every link is on.
#pragma once

#include "core/math_types.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CItem;
class CItemBox;
class CLabel;
class CScenario;

// The value and tint of a battery item's tag "value:red:green:blue" (parts split at every ':', empty ones
// kept; integers in decimal or after "0x" in hexadecimal; the colours 0 to 255). value starts at 0 and tint
// at white; a tag of fewer than four parts leaves both, a part that is empty or no number leaves its own.
void ReadBatteryItemTag(const std::string& tag, int32_t& value, color& tint);

class CBatteryLink : public CPanel {
    TOVIK_CLASS(CBatteryLink, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int kBoxCount = 4;

    CBatteryLink();
    ~CBatteryLink() override;

    // The panel's update; then, when some box's item changed, the sum, the boxes' tints, the label and
    // "On" follow, with the on or off scenario when "On" changes.
    void Update(float dt) override;
    // The value and tint of the item's tag; 0 and white without an item.
    virtual void ItemTagValue(const std::shared_ptr<CItem>& item, int32_t& value, color& tint) const;

    int32_t m_RequiredVal = 0;
    std::array<reference_ptr<CItemBox>, kBoxCount> m_ItemBoxes;
    reference_ptr<CLabel> m_Label;
    reference_ptr<CScenario> m_OnScenario;
    reference_ptr<CScenario> m_OffScenario;
    bool m_On = false;
    int32_t m_Sum = 0;

private:
    // The item each box held at the last look.
    std::array<std::weak_ptr<CItem>, kBoxCount> m_seenItems;
};

class CBatteryMinigame : public CBaseMinigame {
    TOVIK_CLASS(CBatteryMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBatteryMinigame();
    ~CBatteryMinigame() override;

    // While the game runs: the links below it, collected once, and the finish when every one is on.
    void Update(float dt) override;
    // A skip only finishes the game.
    void SolveOnSkip() override { FinishGame(); }

    const std::vector<std::shared_ptr<CBatteryLink>>& GetLinks() const { return m_links; }

private:
    std::vector<std::shared_ptr<CBatteryLink>> m_links;
    bool m_linksCollected = false;
};

} // namespace Tovik
