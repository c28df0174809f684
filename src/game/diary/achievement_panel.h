// CAchievementItemPanel, one achievement in a list of achievements: it switches the designer's locked and
// unlocked looks, progress bar, "count/total" label and posted icon to the achievement's state.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

namespace Tovik {

class CAchievement;
class CLabel;
class CProgressBar;

class CAchievementItemPanel : public CWidget {
    TOVIK_CLASS(CAchievementItemPanel, CWidget)
public:
    CAchievementItemPanel();
    ~CAchievementItemPanel() override;

    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void UpdateGfxVisibility() override;
    // Marks the achievement posted to a social network (bit 0x2) and shows the posted icon; false without
    // an achievement.
    virtual bool MarkPostedOnNetwork();

    // Refreshes the panel from the achievement (script function "GenerateList").
    void GenerateList();

    reference_ptr<CAchievement> m_Achievement;
    reference_ptr<CHierarchyObject2D> m_LockedContent;
    reference_ptr<CHierarchyObject2D> m_UnlockedContent;
    reference_ptr<CProgressBar> m_ProgressBar;
    int32_t m_ProgressMaxValue = 0;
    reference_ptr<CLabel> m_ProgressLabel;
    reference_ptr<CHierarchyObject2D> m_WasPostedIcon;

private:
    // Set while a refresh runs: the visibility it changes refreshes nothing again.
    bool m_refreshing = false;
};

} // namespace Tovik
