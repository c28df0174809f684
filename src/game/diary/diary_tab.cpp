// CDiaryTab: authored pages moved between the two holder widgets or a page generator's pages, the two-phase
// flip (index and scenario now, "SwitchPages" at the turn), the four page-end events and the quit actions;
// and CDiaryPageNumber, the page label.
#include "game/diary/diary.h"

#include "core/mistake_text.h"
#include "game/diary/diary_actions.h"
#include "game/diary/diary_ancestor.h"
#include "game/diary/diary_objectives.h"
#include "hierarchy/field_warnings.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/actions/custom_actions.h"
#include "logic/logic_binding.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"

#include <algorithm>
#include <cstdio>

namespace Tovik {

// Turns the pages of a diary tab and keeps its page labels and page-end events in step. A tab
// works in one of two modes: if a page generator is among its children, paging goes to that
// generator, otherwise m_CurrentPage indexes the list given by PageList. PostLoad finds the mode,
// gathers the pages and settles the index, and Enter then shows the page and fires the starting
// events. A flip first changes the index and plays the switch scenario; the widgets move later,
// when SwitchPages runs. CDiaryPageNumber labels read the index and count back from the tab.
bool CDiaryTab::IsInEditor() const
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    return owner && owner->IsEditorMode();
}

// The list m_CurrentPage indexes: in the editor locked pages can be turned to as well, in the game
// only unlocked ones. It returns the member itself, so do not add or remove pages while walking
// the result.
const std::vector<reference_ptr<CDiaryPage>>& CDiaryTab::PageList() const
{
    return IsInEditor() ? m_allPages : m_unlockedPages;
}

// Counts from 0, with -1 for no page yet. During a flip of authored pages this is already the new
// page, since m_CurrentPage moves before the scenario plays; a generator still reports the page it
// shows.
int CDiaryTab::GetCurrentPage()
{
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_pageGenerator.Lock())
        return generator->GetCurrentPageIndex();
    return m_CurrentPage;
}

// For authored pages this is the stored count, which CollectPages and RenumberPages refresh. Code
// that changes m_unlockedPages must run one of them or the count goes stale.
int CDiaryTab::GetPageCount()
{
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_pageGenerator.Lock())
        return generator->GetPageCount();
    return m_pageCount;
}

// With five pages, index 3 has a next page and index 4 has none. The size is cast to int so that
// it compares as signed with an index that may be -1.
bool CDiaryTab::HasNextPage()
{
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_pageGenerator.Lock())
        return generator->GetCurrentPageIndex() < generator->GetPageCount() - 1;
    return m_CurrentPage + 1 < int(PageList().size());
}

bool CDiaryTab::HasPreviousPage()
{
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_pageGenerator.Lock())
        return generator->GetCurrentPageIndex() != 0;
    return m_CurrentPage > 0;
}

// Looks at direct children only and takes the first generator. The reference is cleared on each
// pass, so a tab whose children include no generator ends with an empty one and uses authored
// pages.
void CDiaryTab::FindPageGenerator()
{
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        m_pageGenerator = reference_ptr<CDiaryPageGenerator>();
        if (std::shared_ptr<CDiaryPageGenerator> generator =
                CastByClassDescriptor<CDiaryPageGenerator>(GetChildObject(i))) {
            m_pageGenerator.SetObject(generator);
            if (m_pageGenerator.Lock())
                return;
        }
    }
}

// Rebuilds both page lists from the hierarchy. FindPageGenerator must have run before, because a
// tab with a generator leaves here at once.
void CDiaryTab::CollectPages()
{
    if (m_pageGenerator.Lock())
        return;
    m_allPages.clear();
    m_unlockedPages.clear();
    if (std::shared_ptr<CHierarchyObjectCollection> pages = FindObjectsOfClass(CDiaryPage::GetStaticClass()))
        for (uint32_t i = 0; i < pages->Count(); ++i)
            if (std::shared_ptr<CDiaryPage> page = CastByClassDescriptor<CDiaryPage>(pages->GetObjectAt(i)))
                m_allPages.emplace_back(page);
    // In the editor the unlocked list stays empty, so m_pageCount becomes 0 there and authored
    // page numbers are not overwritten.
    if (!IsInEditor()) {
        for (reference_ptr<CDiaryPage>& page : m_allPages)
            if (std::shared_ptr<CDiaryPage> resolved = page.Lock(); resolved && resolved->IsUnlocked())
                m_unlockedPages.push_back(page);
        // The sort must come before the numbering: each page's number is then replaced by its
        // position, so three unlocked pages end up as 0, 1 and 2 whatever gaps their numbers had.
        std::sort(m_unlockedPages.begin(), m_unlockedPages.end(), CompareDiaryPagesByNumber);
        for (size_t i = 0; i < m_unlockedPages.size(); ++i)
            if (std::shared_ptr<CDiaryPage> page = m_unlockedPages[i].Lock())
                page->SetPageNumber(int32_t(i));
    }
    m_pageCount = int32_t(m_unlockedPages.size());
}

// Turns "no page yet" into page 0 once there is a page to show. An index that is already set is
// kept, and an empty list leaves it at -1.
void CDiaryTab::EnsureCurrentPage()
{
    if (!m_pageGenerator.Lock() && m_CurrentPage < 0 && !PageList().empty())
        m_CurrentPage = 0;
}

// Numbers the pages in their present order without sorting, so a page just appended by
// OnPageUnlocked takes the last number.
void CDiaryTab::RenumberPages()
{
    if (m_pageGenerator.Lock())
        return;
    m_pageCount = int32_t(m_unlockedPages.size());
    for (size_t i = 0; i < m_unlockedPages.size(); ++i)
        if (std::shared_ptr<CDiaryPage> page = m_unlockedPages[i].Lock())
            page->SetPageNumber(int32_t(i));
}

// Builds the warning text in one of two wordings: an empty scenario name means the tab has no
// scenario set, any other name means that scenario lacks the switch action for this tab.
std::string DiaryTabTurnsNoPageMistake(const std::string& file, const std::string& tab,
                                       const std::string& tabClass, const std::string& arrow,
                                       const std::string& scenario)
{
    const std::string why = scenario.empty()
                                ? "the tab names no \"Switch page scenario\""
                                : "its \"Switch page scenario\" '" + scenario +
                                      "' runs no CSwitchDiaryPageAction whose \"Diary tab\" is this tab";
    return FormatMistake({file, tab, tabClass, "Switch page scenario"},
                         "the arrow '" + arrow + "' (CChangeDiaryPageAction) turns this tab, but " + why +
                             ": a page turns only when that scenario runs such an action (at its end, in "
                             "its \"OnEnd\" list), so the page shown stays and the others cannot be read",
                         GuideSection::kDiary);
}

// Runs outside the editor for hierarchies with a load source. It needs one arrow aimed at this tab
// and then looks in the switch scenario for a matching action, so a tab gets at most one warning
// per call, naming the first arrow found.
void CDiaryTab::WarnOfPageTurnsThatNeverRun()
{
    // An arrow only asks for a page and plays the switch scenario; the page changes when that scenario runs
    // a CSwitchDiaryPageAction of this tab. Asked of the arrows of the tab's own map.
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner || !owner->HasLoadSource() || owner->IsEditorMode())
        return;
    const auto actionsOf = [](CHierarchyObject& root, const std::shared_ptr<CClassTypeInfo>& cls) {
        std::vector<std::shared_ptr<CHierarchyObject>> found;
        if (std::shared_ptr<CHierarchyObjectCollection> all = root.FindObjectsOfClass(cls))
            for (uint32_t i = 0; i < all->Count(); ++i)
                if (std::shared_ptr<CHierarchyObject> object = all->GetObjectAt(i))
                    found.push_back(object);
        return found;
    };
    std::shared_ptr<CHierarchyObject> root = owner->GetRoot();
    if (!root)
        return;
    std::string arrow;
    for (const std::shared_ptr<CHierarchyObject>& object :
         actionsOf(*root, CChangeDiaryPageAction::GetStaticClass()))
        if (std::shared_ptr<CChangeDiaryPageAction> action =
                CastByClassDescriptor<CChangeDiaryPageAction>(object);
            action && action->m_DiaryTab.Lock().get() == this) {
            arrow = action->GetName();
            break;
        }
    // With no arrow aimed at this tab nothing asks for a turn through one, so a scenario without
    // the switch action is no mistake.
    if (arrow.empty())
        return;
    std::shared_ptr<CScenario> scenario = m_SwitchPageScenario.Lock();
    // A scenario named but not found here may lie in a map not loaded yet; the reference checks tell of one
    // that lies nowhere.
    if (!scenario && !m_SwitchPageScenario.IsNull())
        return;
    // One action aimed at this tab is enough to stay silent. Actions for other tabs do not count,
    // as a scenario may serve several tabs.
    if (scenario)
        for (const std::shared_ptr<CHierarchyObject>& object :
             actionsOf(*scenario, CSwitchDiaryPageAction::GetStaticClass()))
            if (std::shared_ptr<CSwitchDiaryPageAction> action =
                    CastByClassDescriptor<CSwitchDiaryPageAction>(object);
                action && action->m_DiaryTab.Lock().get() == this)
                return;
    TOVIK_LOG(this, LOG_WARNING, "CDiaryTab::PostLoad", "%s",
              DiaryTabTurnsNoPageMistake(owner->LoadSourceName(), GetName(), GetClassName(), arrow,
                                         scenario ? scenario->GetName() : std::string())
                  .c_str());
}

// The order matters: the generator decides whether pages are collected, the list size gives the
// range for the index, and EnsureCurrentPage then turns a remaining -1 into 0. After Enter has
// activated the tab, only the base class part runs.
void CDiaryTab::PostLoad()
{
    CWidget::PostLoad();
    if (m_activated)
        return;
    WarnOfPageTurnsThatNeverRun();
    FindPageGenerator();
    CollectPages();
    // The page a map or a save gave is one of the pages the tab turns through (-1: none yet), which the
    // turns and the ends' events count from.
    if (!m_pageGenerator.Lock())
        m_CurrentPage = int32_t(KeepFieldWithin(*this, "CDiaryTab::PostLoad", "current_page", m_CurrentPage,
                                                -1, std::max<int64_t>(int64_t(PageList().size()) - 1, 0)));
    EnsureCurrentPage();
}

// Does its own work once, guarded by m_activated. SwitchPages comes first because it can change
// the generator's shown page, which the events below are chosen from.
void CDiaryTab::Enter()
{
    CWidget::Enter();
    if (m_activated)
        return;
    SwitchPages();
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_pageGenerator.Lock()) {
        const int current = generator->GetCurrentPageIndex();
        const int count = generator->GetPageCount();
        // One event of each pair is fired, so listeners learn the state of both ends at the start.
        // A single page has current 0 and count 1 and is reported as both first and last reached.
        FireEvent(current <= 0 ? "OnFirstPageReached" : "OnFirstPageLeaved");
        FireEvent(current == count - 1 || count == 0 ? "OnLastPageReached" : "OnLastPageLeaved");
    } else {
        FireEvent(m_CurrentPage > 0 ? "OnFirstPageLeaved" : "OnFirstPageReached");
        FireEvent(m_CurrentPage == UnlockedCount() - 1 || m_unlockedPages.empty() ? "OnLastPageReached"
                                                                                  : "OnLastPageLeaved");
    }
    m_activated = true;
}

// The turn itself: shows the page the index already names. It neither steps the index of authored
// pages nor plays the scenario, so it can be run from that scenario.
void CDiaryTab::SwitchPages()
{
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_pageGenerator.Lock()) {
        const int requested = generator->GetRequestedPageIndex();
        // Keeps the request within the pages. With three pages, a request of 5 becomes 2 and -4
        // becomes 0; a request of 0 with no pages becomes -1, which equals the generator's
        // starting index, so nothing is shown.
        const int n = requested < 0 ? 0 : std::min(requested, generator->GetPageCount() - 1);
        // The corrected request is stored back, or repeated steps past the end would pile up and
        // need as many steps back before the page moved.
        generator->SetRequestedPageIndex(n);
        if (n != generator->GetCurrentPageIndex())
            generator->ShowPage(n);
        // Comes after ShowPage, because the labels read the generator's shown index.
        RefreshDiaryPageNumbers(GetSelfObject());
        return;
    }
    // The index of authored pages has already moved, so labels can be refreshed first; they are
    // then right even if a holder widget is missing and the function leaves below.
    RefreshDiaryPageNumbers(GetSelfObject());
    std::shared_ptr<IHierarchyObject> active = m_ActivePageWidget.Lock();
    std::shared_ptr<IHierarchyObject> all = m_AllPagesWidget.Lock();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    HierarchyObjectPtr activeObject = std::dynamic_pointer_cast<CHierarchyObject>(active);
    HierarchyObjectPtr allObject = std::dynamic_pointer_cast<CHierarchyObject>(all);
    if (!activeObject || !allObject || !owner || m_CurrentPage < 0)
        return;
    // Empties the active holder before the new page goes in. Moving child 0 brings the next one to
    // its place, and the break on a refused move keeps the loop from running forever.
    while (activeObject->GetChildCount() > 0) {
        HierarchyObjectPtr child = activeObject->GetChildObject(0);
        if (!owner->Reparent(child, allObject, false))
            break;
    }
    const std::vector<reference_ptr<CDiaryPage>>& pages = PageList();
    // The index may lie past the end of the list; then the active holder stays empty.
    if (m_CurrentPage < int(pages.size()))
        if (std::shared_ptr<CDiaryPage> page = reference_ptr<CDiaryPage>(pages[size_t(m_CurrentPage)]).Lock())
            owner->Reparent(page, activeObject, false);
    // Only the "reached" events belong here. The "leaved" ones need to know the page before the
    // turn, which is known to the functions that change the index.
    if (m_CurrentPage == 0)
        FireEvent("OnFirstPageReached");
    if (m_CurrentPage == UnlockedCount() - 1 || m_unlockedPages.empty())
        FireEvent("OnLastPageReached");
}

void CDiaryTab::PlaySwitchPageScenario()
{
    if (std::shared_ptr<CScenario> scenario = m_SwitchPageScenario.Lock())
        scenario->Play();
}

// Shared first half of a step, with step 1 or -1. True means the caller must now move
// m_CurrentPage and play the scenario; false means the request was handled here or cannot be met.
bool CDiaryTab::StartPageStep(int step)
{
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_pageGenerator.Lock()) {
        // Only the request moves and it may leave the range; SwitchPages corrects it at the turn.
        generator->SetRequestedPageIndex(generator->GetRequestedPageIndex() + step);
        PlaySwitchPageScenario();
        return false;
    }
    // With no current page the step is spent on choosing the first one, so the reader sees page 0
    // and does not skip to page 1.
    if (!HasCurrentPage()) {
        EnsureCurrentPage();
        PlaySwitchPageScenario();
        return false;
    }
    if (step > 0 ? !HasNextPage() : !HasPreviousPage())
        return false;
    // A second click during a flip is dropped, otherwise the index would move twice for one turn.
    // Without a scenario the step is refused too, so the index does not run ahead of the page on
    // show.
    std::shared_ptr<CScenario> scenario = m_SwitchPageScenario.Lock();
    return scenario && !scenario->IsPlaying();
}

// Index 1 after the increment means page 0 was just left, so the event fires at the start of the
// flip and not at the turn.
void CDiaryTab::ShowNextPage()
{
    if (!StartPageStep(1))
        return;
    ++m_CurrentPage;
    if (m_CurrentPage == 1)
        FireEvent("OnFirstPageLeaved");
    PlaySwitchPageScenario();
}

// After the decrement, the count less 2 means the last page was just left: with five pages, going
// from 4 to 3. The test for 0 or more keeps a negative index from matching.
void CDiaryTab::ShowPreviousPage()
{
    if (!StartPageStep(-1))
        return;
    --m_CurrentPage;
    if (m_CurrentPage == UnlockedCount() - 2 && m_CurrentPage >= 0)
        FireEvent("OnLastPageLeaved");
    PlaySwitchPageScenario();
}

// Jumps straight to a page without the scenario. Pages are matched by key, and false comes back
// for a page not in the current list or for a tab with a generator.
bool CDiaryTab::ShowPage(reference_ptr<CDiaryPage> page)
{
    if (m_pageGenerator.Lock())
        return false;
    const int old = m_CurrentPage;
    const std::vector<reference_ptr<CDiaryPage>>& pages = PageList();
    bool found = false;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].GetKey() == page.GetKey()) {
            m_CurrentPage = int32_t(i);
            SwitchPages();
            found = true;
            break;
        }
    // The index is compared with the old one so that showing the current page again fires no
    // "leaved" event. SwitchPages has already fired the "reached" events by now.
    if (m_CurrentPage != old) {
        if (old == UnlockedCount() - 1)
            FireEvent("OnLastPageLeaved");
        if (old == 0)
            FireEvent("OnFirstPageLeaved");
    }
    return found;
}

// For authored pages this sets the index and leaves the turn to the scenario; an index past the
// list returns false and changes nothing. With a generator the page changes at once, without the
// scenario.
bool CDiaryTab::SetCurrentPage(uint32_t index)
{
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_pageGenerator.Lock()) {
        generator->ShowPage(int(index));
        RefreshDiaryPageNumbers(GetSelfObject());
        return true;
    }
    if (index >= PageList().size())
        return false;
    m_CurrentPage = int32_t(index);
    PlaySwitchPageScenario();
    return true;
}

// Files a newly unlocked page once, going by its key. The diary is told in either mode, even if
// the page was already filed.
void CDiaryTab::OnPageUnlocked(reference_ptr<CDiaryPage> page)
{
    if (m_pageGenerator.Lock()) {
        RefreshDiaryPageNumbers(GetSelfObject());
    } else {
        const bool filed =
            std::any_of(m_unlockedPages.begin(), m_unlockedPages.end(),
                        [&page](const reference_ptr<CDiaryPage>& p) { return p.GetKey() == page.GetKey(); });
        if (!filed) {
            m_unlockedPages.push_back(page);
            // Must precede SwitchPages, which moves no page while the index is negative; thus the
            // first page unlocked in an empty tab appears at once.
            EnsureCurrentPage();
            SwitchPages();
            RenumberPages();
            FireEvent("OnContentChanged");
        }
    }
    if (std::shared_ptr<CDiary> diary = GetDiary())
        diary->NotifyContentAdded(std::static_pointer_cast<CDiaryTab>(GetSelfObject()), page.Lock());
}

// Searches the ancestors until a diary is found and then keeps the reference. Null is possible, so
// callers test the result.
std::shared_ptr<CDiary> CDiaryTab::GetDiary()
{
    if (m_diary.IsNull()) {
        if (std::shared_ptr<CDiary> diary = FindDiaryAncestor<CDiary>(*this))
            m_diary.SetObject(diary);
        else
            m_diary = reference_ptr<CDiary>();
    }
    return m_diary.Lock();
}

// Sets alpha as well as visibility, since a page faded out earlier would stay unseen if it were
// only made visible.
void CDiaryTab::ShowTemplatePage()
{
    if (std::shared_ptr<CWidget> page = m_TemplatePage.Lock()) {
        page->SetVisible(true);
        page->SetAlpha(1.0f);
    }
}

void CDiaryTab::ShowInDiary()
{
    if (std::shared_ptr<CDiary> diary = GetDiary())
        diary->ShowTab(std::static_pointer_cast<CDiaryTab>(GetSelfObject()));
}

// True until the quit actions have been run once, provided they resolve and the tab is visible in
// the tree. Lock is called on a copy because the member is const here.
bool CDiaryTab::IsQuitPending() const
{
    return !m_quitActionsDone && reference_ptr<CCustomAction>(m_QuitActions).Lock() && IsVisibleInTree();
}

// Pending quit actions count as a flight, so whoever waits for the tab goes on waiting. In that
// case remaining is not written.
bool CDiaryTab::IsInFlight(float& remaining) const
{
    if (IsQuitPending())
        return true;
    return CWidget::IsInFlight(remaining);
}

// Runs the quit actions that IsQuitPending still reports; setting the flag afterwards ends the
// pending state, so a later call does not trigger them again.
void CDiaryTab::FinishFlight()
{
    CWidget::FinishFlight();
    if (!IsQuitPending())
        return;
    if (std::shared_ptr<CCustomAction> quit = m_QuitActions.Lock())
        quit->Trigger(false);
    m_quitActionsDone = true;
}

TOVIK_IMPLEMENT_CLASS(CDiaryTab, 0)
{
    bind.Field("Switch page scenario", &CDiaryTab::m_SwitchPageScenario)
        .Description("Select a scenario to be played on page flip.");
    bind.Field("Active page widget", &CDiaryTab::m_ActivePageWidget)
        .Description("Select a widget to attach the active page to.");
    bind.Field("All pages widget", &CDiaryTab::m_AllPagesWidget)
        .Description("Select a widget to attach the all pages to.");
    bind.Field("Content changed scenario", &CDiaryTab::m_ContentChangedScenario)
        .Description("Select a scenario to be played when new content is available.");
    bind.Field("Template page", &CDiaryTab::m_TemplatePage);
    bind.Field("current_page", &CDiaryTab::m_CurrentPage).Flags(FIELD_EDITOR_1);
    bind.Field("Quit actions", &CDiaryTab::m_QuitActions);
    // These five names are the strings passed to FireEvent above, so a name must be changed in
    // both places.
    ActionList(bind, "OnFirstPageReached");
    ActionList(bind, "OnLastPageReached");
    ActionList(bind, "OnFirstPageLeaved");
    ActionList(bind, "OnLastPageLeaved");
    ActionList(bind, "OnContentChanged");
    bind.Function(MakeFunctionDef("SwitchPages", &CDiaryTab::SwitchPages));
    bind.Function(MakeFunctionDef("ShowNextPage", &CDiaryTab::ShowNextPage));
    bind.Function(MakeFunctionDef("ShowPreviousPage", &CDiaryTab::ShowPreviousPage));
}

// ---- CDiaryPageNumber -------------------------------------------------------------------------------------

void CDiaryPageNumber::FindTab()
{
    // Cleared first, so a label moved out of its tab ends with an empty reference and not with the
    // old tab.
    m_tab = reference_ptr<CDiaryTab>();
    if (std::shared_ptr<CDiaryTab> tab = FindDiaryAncestor<CDiaryTab>(*this))
        m_tab.SetObject(tab);
}

// The tab is looked up on first use and again if the stored reference no longer resolves. Outside
// a tab the label keeps its text.
void CDiaryPageNumber::UpdateText()
{
    std::shared_ptr<CDiaryTab> tab = m_tab.Lock();
    if (!tab) {
        FindTab();
        tab = m_tab.Lock();
    }
    if (!tab)
        return;
    // A tab with no page yet reports -1 and one without pages a count of 0; the limits make such a
    // tab read as the first page of one.
    const int c = std::max(tab->GetCurrentPage(), 0);
    const int n = std::max(tab->GetPageCount(), 1);
    int shown = c, count = n;
    // Types 0 and 1 number the two halves of a spread, type 2 whole pages. For index 2 of 5 they
    // show 5 of 10, 6 of 10 and 3 of 5. Other values show the index from 0.
    switch (m_PageNumberType) {
    case 0:
        shown = 2 * c + 1;
        count = 2 * n;
        break;
    case 1:
        shown = 2 * c + 2;
        count = 2 * n;
        break;
    case 2:
        shown = c + 1;
        break;
    default:
        break;
    }
    // Sixteen bytes hold any 32-bit int: at most eleven characters with the sign, plus the end
    // mark.
    char number[16];
    std::snprintf(number, sizeof number, "%d", shown);
    std::string text = number;
    if (m_DisplayPageCount) {
        std::snprintf(number, sizeof number, "%d", count);
        text += m_Divider;
        text += number;
    }
    SetTextKey(text);
}

// The text is put together at run time, so its characters are declared here: the digits with the
// usual divider, and the custom divider, which may hold others.
void CDiaryPageNumber::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CHierarchyObject::CollectFontUsage(records);
    records.emplace_back(GetFontName(), "0123456789 /");
    records.emplace_back(GetFontName(), m_Divider);
}

// Updates the page labels found from the given object. A null object or no collection means
// nothing to do, so callers need no test of their own.
void RefreshDiaryPageNumbers(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
        return;
    std::shared_ptr<CHierarchyObjectCollection> labels =
        object->FindObjectsOfClass(CDiaryPageNumber::GetStaticClass());
    if (!labels)
        return;
    for (uint32_t i = 0; i < labels->Count(); ++i)
        if (std::shared_ptr<CDiaryPageNumber> label =
                CastByClassDescriptor<CDiaryPageNumber>(labels->GetObjectAt(i)))
            label->UpdateText();
}

TOVIK_IMPLEMENT_CLASS(CDiaryPageNumber, 0)
{
    // UpdateText knows the values 0, 1 and 2; a new type needs a case there.
    bind.Field("Page number type", &CDiaryPageNumber::m_PageNumberType)
        .Description("Select a the type of the page number.")
        .Flags(FIELD_EDITOR_40);
    bind.Field("Display Page Count", &CDiaryPageNumber::m_DisplayPageCount)
        .Description(
            "If set to true, label will add page count to displayed information. \nFormat: PageNumber / "
            "PageCount");
    bind.Field("Divider String", &CDiaryPageNumber::m_Divider)
        .Description("Custom divider string used when displaying PageCount.\n Default: ' / '  ");
}

} // namespace Tovik
