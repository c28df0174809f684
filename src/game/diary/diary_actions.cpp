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

// A null objective gives a null generator, so callers need to test only the result.
std::shared_ptr<CDiaryPageGenerator> GeneratorAbove(const std::shared_ptr<CDiaryObjective>& objective)
{
    return objective ? FindDiaryAncestor<CDiaryPageGenerator>(*objective) : nullptr;
}

// An action on one diary object: runs the call on it when it is there, and answers whether it was.
template <class Target, class Call> bool OnTarget(const std::shared_ptr<Target>& target, Call call)
{
    // The answer tells whether the target was there, not whether the call changed anything on it.
    if (!target)
        return false;
    call(*target);
    return true;
}

} // namespace

bool CUnlockDiaryEntryAction::Execute()
{
    // The reference can name any hierarchy object; one that is not a CDiaryPageContent makes the
    // action answer false.
    return OnTarget(CastByClassDescriptor<CDiaryPageContent>(m_Target.Lock()),
                    [](CDiaryPageContent& content) { content.Unlock(); });
}

void CUnlockDiaryObjectiveAction::FindPageGenerator()
{
    std::shared_ptr<CDiaryObjective> objective = m_Target.Lock();
    // A stored generator that still resolves is kept without a new search, even if the target has
    // since changed.
    if (!objective || m_generator.Lock())
        return;
    // Drops a reference that no longer resolves, so a failed search leaves the member empty and
    // the next firing searches again.
    m_generator = reference_ptr<CDiaryPageGenerator>();
    if (std::shared_ptr<CDiaryPageGenerator> generator = GeneratorAbove(objective))
        m_generator.SetObject(generator);
}

bool CUnlockDiaryObjectiveAction::Execute()
{
    // Covers both the first firing and a stored generator that has since been destroyed.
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
    // Looks the generator up directly instead of through FindPageGenerator, so collecting fonts
    // leaves the action's stored reference untouched.
    std::shared_ptr<CDiaryPageGenerator> generator = GeneratorAbove(objective);
    if (!generator)
        return;
    // One string is reused for all five queries, and a record is added only when a query answers
    // true. If all do, the objective yields five records: three pair a font with the title, two
    // with the description.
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
    // Target, stored generator and search are inherited from the unlock action; only the final
    // call on the generator differs.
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
    // Calls CActionLogic directly, past the parent class, so this action adds no records for the
    // objective's title or description.
    CActionLogic::CollectFontUsage(records);
}

bool COpenCloseDiaryAction::Execute()
{
    // Capturing this is fine here because OnTarget runs the call before it returns and does not
    // keep it.
    return OnTarget(m_DiaryButton.Lock(), [this](CDiaryButton& button) {
        if (m_Open)
            button.OpenDiary();
        else
            button.CloseDiary();
    });
}

bool CShowDiaryTabAction::Execute()
{
    return OnTarget(m_Target.Lock(), [](CDiaryTab& tab) { tab.ShowInDiary(); });
}

bool CSwitchDiaryPageAction::Execute()
{
    // This is the turn itself, meant to run from inside the tab's switch scenario;
    // CChangeDiaryPageAction is the one that asks for a step.
    return OnTarget(m_DiaryTab.Lock(), [](CDiaryTab& tab) { tab.SwitchPages(); });
}

bool CChangeDiaryPageAction::Execute()
{
    return OnTarget(m_DiaryTab.Lock(), [this](CDiaryTab& tab) {
        // The direction is settled first, so a request for the next page on the last page does
        // nothing rather than going back. The action still answers true then, because the tab was
        // there.
        if (m_ShowNextPage) {
            if (tab.HasNextPage())
                tab.ShowNextPage();
        } else if (tab.HasPreviousPage()) {
            tab.ShowPreviousPage();
        }
    });
}

std::shared_ptr<CDiary> CActivateDiaryButtonAction::FindDiary()
{
    // The hierarchy is searched only while no living diary is remembered; the weak pointer lets a
    // destroyed one be replaced at the next firing.
    if (std::shared_ptr<CDiary> diary = m_diary.lock())
        return diary;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    std::shared_ptr<CHierarchyObjectCollection> found =
        owner ? owner->FindObjectsOfClass(CDiary::GetStaticClass()) : nullptr;
    if (!found || found->Count() == 0)
        return nullptr;
    // With several diaries in the owner's hierarchy the first one found is taken, which need not
    // be the one CDiary::GetInstance returns.
    std::shared_ptr<CDiary> diary = CastByClassDescriptor<CDiary>(found->GetObjectAt(0));
    m_diary = diary;
    return diary;
}

bool CActivateDiaryButtonAction::Execute()
{
    std::shared_ptr<CDiary> diary = FindDiary();
    if (!diary)
        return false;
    // The flag is inverted: Activate true calls SetNoInput(false), which lets the button take
    // input again. A diary without a button answers false.
    return OnTarget(diary->GetDiaryButton(),
                    [this](CDiaryButton& button) { button.SetNoInput(!m_Activate); });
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
    // Binds the member inherited from the unlock action, so FindPageGenerator reads the same
    // target for both classes.
    bind.Field("Target", &CCompleteDiaryObjectiveAction::m_Target)
        .Description("The DiaryObjective to be completed by this action.");
}

TOVIK_IMPLEMENT_CLASS(COpenCloseDiaryAction, 0)
{
    bind.Field("Diary button", &COpenCloseDiaryAction::m_DiaryButton)
        .Description("Select a DiaryButton object connected with the Diary which this action should open.");
    // Off by default, so an action whose box is left alone closes the diary.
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
    // Off by default as well: an untouched action steps to the previous page.
    bind.Field("Show next page", &CChangeDiaryPageAction::m_ShowNextPage)
        .Description("Select to show next page. Deselect to show previous page.");
}

TOVIK_IMPLEMENT_CLASS(CActivateDiaryButtonAction, 0)
{
    bind.Field("Activate", &CActivateDiaryButtonAction::m_Activate);
}

} // namespace Tovik
