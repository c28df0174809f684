// The diary actions: each resolves its reference at every firing and calls one diary operation.
#include "game/diary/diary_actions.h"

#include "game/diary/diary.h"
#include "game/diary/diary_ancestor.h"
#include "game/diary/diary_objectives.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"

namespace Tovik {

namespace {

std::shared_ptr<CDiaryPageGenerator> GeneratorAbove(const std::shared_ptr<CDiaryObjective>& objective)
{
    return objective ? FindDiaryAncestor<CDiaryPageGenerator>(*objective) : nullptr;
}

} // namespace

bool CUnlockDiaryEntryAction::Execute()
{
    std::shared_ptr<CDiaryPageContent> content = CastByClassDescriptor<CDiaryPageContent>(m_Target.Lock());
    if (!content)
        return false;
    content->Unlock();
    return true;
}

void CUnlockDiaryObjectiveAction::FindPageGenerator()
{
    std::shared_ptr<CDiaryObjective> objective = m_Target.Lock();
    if (!objective || m_generator.Lock())
        return;
    m_generator = reference_ptr<CDiaryPageGenerator>();
    if (std::shared_ptr<CDiaryPageGenerator> generator = GeneratorAbove(objective))
        m_generator.SetObject(generator);
}

bool CUnlockDiaryObjectiveAction::Execute()
{
    if (!m_generator.Lock())
        FindPageGenerator();
    std::shared_ptr<CDiaryPageGenerator> generator = m_generator.Lock();
    std::shared_ptr<CDiaryObjective> objective = m_Target.Lock();
    if (!generator || !objective)
        return false;
    generator->AddObjective(objective);
    return true;
}

void CUnlockDiaryObjectiveAction::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CActionLogic::CollectFontUsage(records);
    std::shared_ptr<CDiaryObjective> objective = m_Target.Lock();
    std::shared_ptr<CDiaryPageGenerator> generator = GeneratorAbove(objective);
    if (!generator)
        return;
    std::string font;
    if (generator->GetActiveTitleFontName(font))
        records.emplace_back(font, objective->m_Title);
    if (generator->GetInactiveTitleFontName(font))
        records.emplace_back(font, objective->m_Title);
    if (generator->GetAddedLabelFontName(font))
        records.emplace_back(font, objective->m_Title);
    if (generator->GetActiveDescriptionFontName(font))
        records.emplace_back(font, objective->m_Description);
    if (generator->GetInactiveDescriptionFontName(font))
        records.emplace_back(font, objective->m_Description);
}

bool CCompleteDiaryObjectiveAction::Execute()
{
    if (!m_generator.Lock())
        FindPageGenerator();
    std::shared_ptr<CDiaryPageGenerator> generator = m_generator.Lock();
    std::shared_ptr<CDiaryObjective> objective = m_Target.Lock();
    if (!generator || !objective)
        return false;
    generator->CompleteObjective(objective);
    return true;
}

void CCompleteDiaryObjectiveAction::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CActionLogic::CollectFontUsage(records);
}

bool COpenCloseDiaryAction::Execute()
{
    std::shared_ptr<CDiaryButton> button = m_DiaryButton.Lock();
    if (!button)
        return false;
    if (m_Open)
        button->OpenDiary();
    else
        button->CloseDiary();
    return true;
}

bool CShowDiaryTabAction::Execute()
{
    std::shared_ptr<CDiaryTab> tab = m_Target.Lock();
    if (!tab)
        return false;
    tab->ShowInDiary();
    return true;
}

bool CSwitchDiaryPageAction::Execute()
{
    std::shared_ptr<CDiaryTab> tab = m_DiaryTab.Lock();
    if (!tab)
        return false;
    tab->SwitchPages();
    return true;
}

bool CChangeDiaryPageAction::Execute()
{
    std::shared_ptr<CDiaryTab> tab = m_DiaryTab.Lock();
    if (!tab)
        return false;
    if (m_ShowNextPage) {
        if (tab->HasNextPage())
            tab->ShowNextPage();
    } else if (tab->HasPreviousPage()) {
        tab->ShowPreviousPage();
    }
    return true;
}

std::shared_ptr<CDiary> CActivateDiaryButtonAction::FindDiary()
{
    if (std::shared_ptr<CDiary> diary = m_diary.lock())
        return diary;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    std::shared_ptr<CHierarchyObjectCollection> found =
        owner ? owner->FindObjectsOfClass(CDiary::GetStaticClass()) : nullptr;
    if (!found || found->Count() == 0)
        return nullptr;
    std::shared_ptr<CDiary> diary = CastByClassDescriptor<CDiary>(found->GetObjectAt(0));
    m_diary = diary;
    return diary;
}

bool CActivateDiaryButtonAction::Execute()
{
    std::shared_ptr<CDiary> diary = FindDiary();
    if (!diary)
        return false;
    std::shared_ptr<CDiaryButton> button = diary->GetDiaryButton();
    if (!button)
        return false;
    button->SetNoInput(!m_Activate);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CUnlockDiaryEntryAction, 0)
{
    bind.Field("Target", &CUnlockDiaryEntryAction::m_Target)
        .Description("Target DiaryEntry to be unlocked by this action.");
}

TOVIK_IMPLEMENT_CLASS(CUnlockDiaryObjectiveAction, 0)
{
    bind.Field("Target", &CUnlockDiaryObjectiveAction::m_Target)
        .Description("The DiaryObjective to be unlocked by this action.");
}

TOVIK_IMPLEMENT_CLASS(CCompleteDiaryObjectiveAction, 0)
{
    bind.Field("Target", &CCompleteDiaryObjectiveAction::m_Target)
        .Description("The DiaryObjective to be completed by this action.");
}

TOVIK_IMPLEMENT_CLASS(COpenCloseDiaryAction, 0)
{
    bind.Field("Diary button", &COpenCloseDiaryAction::m_DiaryButton)
        .Description("Select a DiaryButton object connected with the Diary which this action should open.");
    bind.Field("Open", &COpenCloseDiaryAction::m_Open)
        .Description(
            "When selected, the action will open the diary. When deselected, the diary will be closed.");
}

TOVIK_IMPLEMENT_CLASS(CShowDiaryTabAction, 0)
{
    bind.Field("Target", &CShowDiaryTabAction::m_Target)
        .Description("Select a Diary tab which this action should show.");
}

TOVIK_IMPLEMENT_CLASS(CSwitchDiaryPageAction, 0)
{
    bind.Field("Diary tab", &CSwitchDiaryPageAction::m_DiaryTab)
        .Description("The tab on which the action should have effect.");
}

TOVIK_IMPLEMENT_CLASS(CChangeDiaryPageAction, 0)
{
    bind.Field("Diary tab", &CChangeDiaryPageAction::m_DiaryTab)
        .Description("The tab on which the action should have effect.");
    bind.Field("Show next page", &CChangeDiaryPageAction::m_ShowNextPage)
        .Description("Select to show next page. Deselect to show previous page.");
}

TOVIK_IMPLEMENT_CLASS(CActivateDiaryButtonAction, 0)
{
    bind.Field("Activate", &CActivateDiaryButtonAction::m_Activate);
}

} // namespace Tovik
