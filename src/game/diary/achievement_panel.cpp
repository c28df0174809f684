// CAchievementItemPanel: the refresh from its achievement at creation, loading and every visibility
// refresh, the posted mark, the label's characters for the font cache, and the class record.
#include "game/diary/achievement_panel.h"

#include "game/diary/achievement.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "widgets/label_variants.h"
#include "widgets/progress_bar.h"

#include <cstdio>

namespace Tovik {

namespace {

constexpr int32_t kPostedOnNetworkBit = 0x2;

// Takes a null object, so the designer may leave the locked, unlocked and posted references unset.
void ShowOrHide(const std::shared_ptr<CHierarchyObject2D>& object, bool show)
{
    if (!object)
        return;
    if (show)
        object->MakeVisible();
    else
        object->Hide();
}

} // namespace

CAchievementItemPanel::CAchievementItemPanel() = default;
CAchievementItemPanel::~CAchievementItemPanel() = default;

// Pulls the state from the achievement, and leaves the panel untouched in editor mode, without an
// owner or without an achievement. The overlap guard matters because SetVisible can lead back here
// through UpdateGfxVisibility; each exit after the flag is set has to clear it, or the panel would
// never refresh again.
void CAchievementItemPanel::GenerateList()
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner || owner->IsEditorMode() || m_refreshing)
        return;
    std::shared_ptr<CAchievement> achievement = m_Achievement.Lock();
    if (!achievement)
        return;
    m_refreshing = true;
    // A hidden achievement takes the whole panel out of view; the bar, label and icons keep their
    // last values.
    if (achievement->IsHiddenAchievement()) {
        SetVisible(false);
        m_refreshing = false;
        return;
    }
    SetVisible(true);
    const float progress = achievement->GetProgress();
    if (auto bar = m_ProgressBar.Lock())
        bar->SetValue(progress);
    if (auto label = m_ProgressLabel.Lock()) {
        char text[32];
        // Rounds to the nearest whole count: progress 0.29 with a maximum of 10 gives 2.9 + 0.5 =
        // 3.4, shown as 3/10. Two 32-bit numbers and the slash need at most 23 characters, so the
        // buffer holds them.
        std::snprintf(text, sizeof text, "%d/%d", int(progress * float(m_ProgressMaxValue) + 0.5f),
                      int(m_ProgressMaxValue));
        label->SetTextKey(text);
    }
    const bool completed = achievement->IsCompleted();
    ShowOrHide(m_UnlockedContent.Lock(), completed);
    ShowOrHide(m_LockedContent.Lock(), !completed);
    // A value above zero shows the icon, whichever bit set it.
    ShowOrHide(m_WasPostedIcon.Lock(), achievement->GetWasPosted() > 0);
    m_refreshing = false;
}

bool CAchievementItemPanel::MarkPostedOnNetwork()
{
    std::shared_ptr<CAchievement> achievement = m_Achievement.Lock();
    if (!achievement)
        return false;
    // The bit is added to the value already there, so marks made elsewhere are passed on
    // unchanged.
    achievement->MarkPosted(achievement->GetWasPosted() | kPostedOnNetworkBit);
    if (auto icon = m_WasPostedIcon.Lock())
        icon->MakeVisible();
    return true;
}

void CAchievementItemPanel::OnCreated(bool loading)
{
    CWidget::OnCreated(loading);
    // While loading, the refresh is left to PostLoad.
    if (!loading)
        GenerateList();
}

void CAchievementItemPanel::PostLoad()
{
    CWidget::PostLoad();
    GenerateList();
}

void CAchievementItemPanel::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    if (IsVisibleInTree())
        GenerateList();
}

void CAchievementItemPanel::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CWidget::CollectFontUsage(records);
    // These are the characters GenerateList prints for a progress and maximum that are not
    // negative; a change to the label's format has to be matched here.
    if (auto label = m_ProgressLabel.Lock())
        records.emplace_back(label->GetFontName(), "0123456789/");
}

TOVIK_IMPLEMENT_CLASS(CAchievementItemPanel, 0)
{
    bind.Field("Achievement", &CAchievementItemPanel::m_Achievement)
        .Description("Select an achievement object to be presented by this object.");
    bind.Field("Locked Content", &CAchievementItemPanel::m_LockedContent)
        .Description("The container used to display the Achievement when it is not unlocked.");
    bind.Field("Unlocked Content", &CAchievementItemPanel::m_UnlockedContent)
        .Description("The container used to display the Achievement when it is unlocked.");
    bind.Field("Progress Bar", &CAchievementItemPanel::m_ProgressBar)
        .Description("Progress bar to indicate Achievement progress.");
    bind.Field("Progress Max Value", &CAchievementItemPanel::m_ProgressMaxValue)
        .Description("Maximum value to calculate numerical progress.");
    bind.Field("Progress Label", &CAchievementItemPanel::m_ProgressLabel)
        .Description("A label to indicate achievement progress as a numerical progress.");
    bind.Field("Was Posted Icon", &CAchievementItemPanel::m_WasPostedIcon)
        .Description("A reference to an image that indicates that the achievement has been posted.");
    bind.Function(MakeFunctionDef("GenerateList", &CAchievementItemPanel::GenerateList));
}

} // namespace Tovik
