// The diary classes touched for registration, their reference template instances, and the answer to the
// project's back key: the current diary, closed through its button.
#include "game/diary/register_diary.h"

#include "game/diary/book.h"
#include "game/diary/diary.h"
#include "game/diary/diary_actions.h"
#include "game/diary/diary_map.h"
#include "game/diary/diary_objectives.h"
#include "game/diary/guide.h"
#include "project/project_diary.h"
#include "project/project_nodes.h"
#include "reflection/reference_family.h"

namespace Tovik {

// Instantiates the reference templates for the diary, book and guide types, then offers one
// function that touches the classes and installs the project's diary lookup. Through that lookup
// the project asks for the current diary and receives a small adapter, so it can query and close
// the diary through the IProjectDiary interface alone. The adapter is made anew for each request
// and passes the calls on to the diary and its button.
TOVIK_REFERENCE_FAMILY(CDiary);
TOVIK_REFERENCE_FAMILY(CDiaryButton);
TOVIK_REFERENCE_FAMILY(CDiaryTab);
TOVIK_REFERENCE_FAMILY(CDiaryPage);
TOVIK_REFERENCE_FAMILY(CDiaryObjective);
TOVIK_REFERENCE_FAMILY(CDiaryObjectiveStyle);
TOVIK_REFERENCE_FAMILY(CDiaryPageGenerator);
TOVIK_REFERENCE_FAMILY(CDiaryPageGenerationArea);
TOVIK_REFERENCE_FAMILY(CBookPage);
TOVIK_REFERENCE_FAMILY(CBookPageSwitcher);
// Types held in vectors of references need this second form as well, such as the guide page's list
// of picture switchers further down.
TOVIK_REFERENCE_VECTOR_FAMILY(CBookPage);
TOVIK_REFERENCE_VECTOR_FAMILY(CBookPageSwitcher);
TOVIK_REFERENCE_VECTOR_FAMILY(CProject_Hierarchy);
TOVIK_REFERENCE_FAMILY(CDynamicLabel);
TOVIK_REFERENCE_FAMILY(CStrategyGuide);
TOVIK_REFERENCE_FAMILY(CStrategyGuideChapter);
TOVIK_REFERENCE_FAMILY(CStrategyGuidePage);
TOVIK_REFERENCE_FAMILY(CStrategyGuidePopupSwitcher);
TOVIK_REFERENCE_VECTOR_FAMILY(CStrategyGuidePopupSwitcher);

namespace {

// Adapts a diary to IProjectDiary. It dereferences the diary without a test, so it must be
// constructed with a non-null one, which the lookup below ensures.
class CProjectDiaryAnswer : public IProjectDiary {
public:
    explicit CProjectDiaryAnswer(std::shared_ptr<CDiary> diary) : m_diary(std::move(diary)) {}
    bool IsDiaryShown() override { return m_diary->IsShown(); }
    void CloseDiaryIfIdle() override
    {
        // Closing goes through the diary's button. Nothing happens when the diary has no button or
        // while an open or close scenario is playing, so a running transition is not interrupted.
        std::shared_ptr<CDiaryButton> button = m_diary->GetDiaryButton();
        if (button && !button->IsOpenOrCloseScenarioPlaying())
            button->CloseDiary();
    }

private:
    // Shared ownership keeps the diary alive for as long as the caller holds the answer.
    std::shared_ptr<CDiary> m_diary;
};

} // namespace

void RegisterDiaryClasses()
{
    CDiary::GetStaticClass();
    CDiaryButton::GetStaticClass();
    CDiaryTab::GetStaticClass();
    CDiaryPageNumber::GetStaticClass();
    CDiaryPage::GetStaticClass();
    CDiaryPageContent::GetStaticClass();
    CDiaryObjective::GetStaticClass();
    CDiaryObjectiveStyle::GetStaticClass();
    CDiaryPageGenerator::GetStaticClass();
    CDiaryPageGenerationArea::GetStaticClass();
    CBook::GetStaticClass();
    CBookPage::GetStaticClass();
    CBookPageSwitcher::GetStaticClass();
    CStrategyGuide::GetStaticClass();
    CStrategyGuideChapter::GetStaticClass();
    CStrategyGuidePage::GetStaticClass();
    CStrategyGuidePopupSwitcher::GetStaticClass();
    CShowStrategyGuideChapterAction::GetStaticClass();
    CQuessaMapButton::GetStaticClass();
    CDiaryMapObjective::GetStaticClass();
    CUnlockDiaryEntryAction::GetStaticClass();
    CUnlockDiaryObjectiveAction::GetStaticClass();
    CCompleteDiaryObjectiveAction::GetStaticClass();
    COpenCloseDiaryAction::GetStaticClass();
    CShowDiaryTabAction::GetStaticClass();
    CSwitchDiaryPageAction::GetStaticClass();
    CChangeDiaryPageAction::GetStaticClass();
    CActivateDiaryButtonAction::GetStaticClass();
    // The lambda captures nothing and asks for the instance at each call, so it follows a change
    // of diary after registration. With no current diary it returns null, which the caller has to
    // expect.
    SetProjectDiaryLookup([]() -> std::shared_ptr<IProjectDiary> {
        std::shared_ptr<CDiary> diary = CDiary::GetInstance();
        return diary ? std::make_shared<CProjectDiaryAnswer>(diary) : nullptr;
    });
}

} // namespace Tovik
