// Page containers: the set-up after loading, the page turns with their button fades, the page actions and
// the page number label.
#include "game/dialogs/page_container.h"

#include "hierarchy/hierarchy_lists.h"
#include "logic/logic_binding.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

#include <string>

namespace Tovik {

namespace {

// Pages count from 1 and children from 0, so page 3 is child 2. The limit is the child count and
// not GetPageCount, which lets PostLoad reach the common page as the one after the last. Page 0,
// meaning no current page, gives null.
std::shared_ptr<CWidget> PageAt(const CPageContainer& container, uint32_t page)
{
    if (page == 0 || page > container.GetChildCount())
        return nullptr;
    return CastByClassDescriptor<CWidget>(container.GetChildObject(page - 1));
}

// A reference that is set but does not resolve finds nothing; an unset one the nearest container above.
std::shared_ptr<CPageContainer> ResolveContainer(reference_ptr<CPageContainer>& reference,
                                                 const CHierarchyObject& from)
{
    if (!reference.IsNull())
        return reference.Lock();
    // The search starts at the parent, so the nearest enclosing container wins when containers are
    // nested.
    for (HierarchyObjectPtr up = from.GetParentObject(); up; up = up->GetParentObject())
        if (auto container = CastByClassDescriptor<CPageContainer>(up))
            return container;
    return nullptr;
}

// A button that is already visible is left alone, so turning between middle pages does not restart
// its fade.
void FadeInIfHidden(const std::shared_ptr<CWidget>& button)
{
    if (button && !button->IsVisibleInTree())
        button->FadeIn(CPageContainer::kTurnFade);
}

} // namespace

// The common page must be the last child: 4 children make 3 pages with it and 4 without. The test
// for 0 keeps an empty container from wrapping to a huge unsigned count.
uint32_t CPageContainer::GetPageCount() const
{
    const uint32_t children = GetChildCount();
    if (!m_HasCommonPage)
        return children;
    return children > 0 ? children - 1 : 0;
}

// The current page is not stored but read from the children's visibility flags. While two pages
// are flagged visible the lower number wins, so 2 and 3 together give 2.
uint32_t CPageContainer::GetCurrentPage() const
{
    const uint32_t count = GetPageCount();
    for (uint32_t page = 1; page <= count; ++page)
        if (IsVisibleFlagSet(*GetChildObject(page - 1)))
            return page;
    return 0;
}

void CPageContainer::PostLoad()
{
    CPanel::PostLoad();
    // m_Initialised limits the set-up to one run, so a second PostLoad does not throw the player
    // back to page 1.
    if (IsInEditorMap() || m_Initialised)
        return;
    const uint32_t count = GetPageCount();
    // The count matters beside the pointer: with the common page as the only child, PageAt finds
    // it as page 1 although there are no pages.
    if (auto first = PageAt(*this, 1); first && count >= 1) {
        first->FadeIn(0.0f);
        first->SetEnabled(true);
    }
    for (uint32_t page = 2; page <= count; ++page)
        if (auto widget = PageAt(*this, page))
            widget->SetVisible(false);
    // Shown once and then left alone: ShowPage rejects its number, which lies beyond the count.
    if (m_HasCommonPage)
        if (auto common = PageAt(*this, count + 1))
            common->SetVisible(true);
    if (auto prev = m_PrevButton.Lock())
        prev->SetVisible(false);
    if (auto next = m_NextButton.Lock())
        next->SetVisible(true);
    m_Initialised = true;
}

// With no page visible the current number is 0, so this opens page 1; on the last page it does
// nothing.
void CPageContainer::ShowNextPage()
{
    const uint32_t current = GetCurrentPage();
    if (current < GetPageCount())
        ShowPage(current + 1);
}

void CPageContainer::ShowPrevPage()
{
    const uint32_t current = GetCurrentPage();
    // Neither page 1 nor the 0 for no visible page has a page before it.
    if (current >= 2)
        ShowPage(current - 1);
}

void CPageContainer::ShowFirstPage()
{
    ShowPage(1);
}

void CPageContainer::ShowLastPage()
{
    // An empty container asks for page 0, which ShowPage rejects.
    ShowPage(GetPageCount());
}

// Fades the old page out and the new one in at the same time, then adjusts the buttons. Numbers
// outside 1 to the count and the page already shown are ignored, so a repeated request does not
// restart the fades.
void CPageContainer::ShowPage(uint32_t page)
{
    const uint32_t count = GetPageCount();
    if (page < 1 || page > count)
        return;
    const uint32_t current = GetCurrentPage();
    if (page == current)
        return;
    // Null when no page was visible; the new page then fades in alone.
    if (auto old = PageAt(*this, current)) {
        old->FadeOut(kTurnFade);
        // Both the end of this fade and the end of the new page's report to OnNewPage. Listeners
        // can hear of one turn twice and should reread the state, as CPageNumberLabel does, rather
        // than count calls.
        old->ConnectTrigger("OnFadeOutFinished", GetSelf(), "OnNewPage");
    }
    if (auto shown = PageAt(*this, page)) {
        shown->FadeIn(kTurnFade);
        shown->ConnectTrigger("OnFadeInFinished", GetSelf(), "OnNewPage");
        // The page is told itself as well, so that a CPage runs its own actions once it has faded
        // in.
        shown->ConnectTrigger("OnFadeInFinished", shown, "OnShowPage");
    }
    std::shared_ptr<CWidget> next = m_NextButton.Lock();
    std::shared_ptr<CWidget> prev = m_PrevButton.Lock();
    if (page == count) {
        if (next)
            next->FadeOut(kTurnFade);
        FadeInIfHidden(prev);
    } else if (page == 1) {
        if (prev)
            prev->FadeOut(kTurnFade);
        FadeInIfHidden(next);
    } else {
        FadeInIfHidden(next);
        FadeInIfHidden(prev);
    }
}

void CPageContainer::OnNewPage()
{
    FireTrigger("OnShowNewPage");
}

TOVIK_IMPLEMENT_CLASS(CPageContainer, 0)
{
    bind.Field("Next Page Button", &CPageContainer::m_NextButton);
    bind.Field("Prev Page Button", &CPageContainer::m_PrevButton);
    bind.Field("Has Common Page", &CPageContainer::m_HasCommonPage);
    bind.Event(MakeTriggerDef<void()>("OnShowNewPage"));
    // ShowPage connects the fades to this function by name, so the two strings must stay the same.
    bind.Function(MakeFunctionDef("OnNewPage", &CPageContainer::OnNewPage));
}

void CPage::OnShowPage()
{
    FireEvent("OnShow");
}

TOVIK_IMPLEMENT_CLASS(CPage, 0)
{
    // The same name as OnShowPage fires; actions listed under another name would not run.
    ActionList(bind, "OnShow");
    bind.Function(MakeFunctionDef("OnShowPage", &CPage::OnShowPage));
}

std::shared_ptr<CPageContainer> CPageContainerAction::FindContainer()
{
    return ResolveContainer(m_PageContainer, *this);
}

// Kept out of the editor's class lists; its subclasses are listed.
TOVIK_IMPLEMENT_CLASS(CPageContainerAction, 4)
{
    bind.Field("Page Container", &CPageContainerAction::m_PageContainer);
}

bool CShowNextPageAction::Execute()
{
    std::shared_ptr<CPageContainer> container = FindContainer();
    if (!container)
        return false;
    container->ShowNextPage();
    // True means that a container was found, not that the page turned: on the last page the call
    // still succeeds.
    return true;
}

TOVIK_IMPLEMENT_CLASS(CShowNextPageAction, 0) {}

bool CShowPrevPageAction::Execute()
{
    std::shared_ptr<CPageContainer> container = FindContainer();
    if (!container)
        return false;
    container->ShowPrevPage();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CShowPrevPageAction, 0) {}

bool CShowPageAction::Execute()
{
    std::shared_ptr<CPageContainer> container = FindContainer();
    if (!container)
        return false;
    // A number below 1 is no page; it is kept from wrapping into a large unsigned one.
    if (m_PageNumber >= 1)
        container->ShowPage(uint32_t(m_PageNumber));
    // Succeeds for a number out of range as well, with the page left as it was.
    return true;
}

TOVIK_IMPLEMENT_CLASS(CShowPageAction, 0)
{
    bind.Field("Page Numebr", &CShowPageAction::m_PageNumber);
}

std::shared_ptr<CPageContainer> CPageNumberLabel::FindContainer()
{
    return ResolveContainer(m_PageContainer, *this);
}

// Builds the text from the container's present state, for instance "2 / 5" on page 2 of 5 with the
// default divider, or "2" without the count. Without a container the old text stays.
void CPageNumberLabel::UpdatePageNumber()
{
    std::shared_ptr<CPageContainer> container = FindContainer();
    if (!container)
        return;
    std::string text = std::to_string(container->GetCurrentPage());
    if (m_DisplayPageCount)
        text += m_Divider + std::to_string(container->GetPageCount());
    SetTextKey(text);
}

void CPageNumberLabel::PostLoad()
{
    CLabel::PostLoad();
    if (IsInEditorMap())
        return;
    if (std::shared_ptr<CPageContainer> container = FindContainer())
        container->ConnectTrigger("OnShowNewPage", GetSelf(), "UpdatePageNumber");
    // The trigger comes only with a page turn, so the first number is written here.
    UpdatePageNumber();
}

void CPageNumberLabel::Enter()
{
    CLabel::Enter();
    UpdatePageNumber();
}

void CPageNumberLabel::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CLabel::CollectFontUsage(records);
    // The number is put together at run time and stands in no text the font could be prepared
    // from, so all digits are recorded. The divider is recorded on its own because custom data can
    // bring in other characters.
    records.emplace_back(GetFontName(), "0123456789 /");
    records.emplace_back(GetFontName(), m_Divider);
}

TOVIK_IMPLEMENT_CLASS(CPageNumberLabel, 0)
{
    bind.Field("Page Container", &CPageNumberLabel::m_PageContainer);
    bind.Field("Display Page Count", &CPageNumberLabel::m_DisplayPageCount)
        .Description("If set to true, label will add page count to displayed information. \n"
                     "Format: PageNumber / PageCount");
    bind.Field("Divider string", &CPageNumberLabel::m_Divider)
        .Description("Custom divider string used when displaying PageCount.\n Default: ' / '  ");
    bind.Function(MakeFunctionDef("UpdatePageNumber", &CPageNumberLabel::UpdatePageNumber));
}

} // namespace Tovik
