// CBook, CBookPage and CBookPageSwitcher: turns by click with queued leaves, drags that squash the leaf
// and fall back or complete on release (a quick, level drag is a flick), switcher fades, page events and
// the glides between the three custom positions.
#include "game/diary/book.h"

#include "game/hud/hint_system.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "reflection/class_binder.h"
#include "reflection/property.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {

constexpr float kBookDegreesPerRadian = 180.0f / 3.1415927f;

// Does not clamp t; callers keep it from running past 1.
vec2 LerpBookPosition(const vec2& a, const vec2& b, float t)
{
    return vec2{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

} // namespace

// ---- CBook ------------------------------------------------------------------------------------------------

CBook::CBook() = default;
CBook::~CBook() = default;

// Gives null both for an index outside the book and for an empty slot, so callers can ask for
// neighbours such as page -1 beside the front cover without testing the range first.
std::shared_ptr<CBookPage> CBook::PageAt(int32_t i)
{
    return IsValidPageIndex(i) ? m_Pages[size_t(i)].Lock() : nullptr;
}

// Tests for the back of the leaf lying on the right. With pages 3 and 4 open, both possible values
// of m_CurrentPage lead to page 5: 3 + 2 and 4 + 1.
bool CBook::CanGoForward() const
{
    return IsValidPageIndex(m_CurrentPage % 2 != 0 ? m_CurrentPage + 2 : m_CurrentPage + 1);
}

// Tests for the front of the leaf lying on the left: with pages 3 and 4 open, 3 - 1 and 4 - 2 both
// give page 2. At page 0 the result is -2, so there is no way back.
bool CBook::CanGoBack() const
{
    return IsValidPageIndex(m_CurrentPage % 2 != 0 ? m_CurrentPage - 1 : m_CurrentPage - 2);
}

bool CBook::IsAnyPageFlippingForward()
{
    for (reference_ptr<CBookPage>& page : m_Pages)
        if (std::shared_ptr<CBookPage> p = page.Lock(); p && p->IsFlippingForward())
            return true;
    return false;
}

bool CBook::IsAnyPageFlippingBackward()
{
    for (reference_ptr<CBookPage>& page : m_Pages)
        if (std::shared_ptr<CBookPage> p = page.Lock(); p && p->IsFlippingBackward())
            return true;
    return false;
}

bool CBook::IsAnyPageDragged()
{
    for (reference_ptr<CBookPage>& page : m_Pages)
        if (std::shared_ptr<CBookPage> p = page.Lock(); p && p->IsDragged())
            return true;
    return false;
}

// Both sides of the leaf of page i are left out, because they flip together and finish in separate
// updates; only a different leaf still in motion counts.
bool CBook::IsOtherLeafFlipping(int32_t i)
{
    const int32_t other = GetOtherSide(i);
    for (int32_t k = 0; k < int32_t(m_Pages.size()); ++k) {
        if (k == i || k == other)
            continue;
        if (std::shared_ptr<CBookPage> p = PageAt(k); p && p->IsFlipping())
            return true;
    }
    return false;
}

// The scan starts at the current page itself, not at the one after it.
bool CBook::HasPageToShowAhead()
{
    const int32_t n = int32_t(m_Pages.size());
    if (m_CurrentPage < 0 || m_CurrentPage >= n)
        return false;
    for (int32_t k = m_CurrentPage; k < n; ++k)
        if (std::shared_ptr<CBookPage> p = PageAt(k); p && p->NeedsShowing())
            return true;
    return false;
}

bool CBook::HasPageToShowBehind()
{
    for (int32_t k = 0; k < m_CurrentPage && k < int32_t(m_Pages.size()); ++k)
        if (std::shared_ptr<CBookPage> p = PageAt(k); p && p->NeedsShowing())
            return true;
    return false;
}

// Goes by m_Active, which follows Show and Hide, and not by which pages are drawn. Without a hint
// system the answer is false.
bool CBook::IsHintOnShownPage()
{
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    if (!hints)
        return false;
    for (int32_t k = 0; k < int32_t(m_Pages.size()); ++k)
        if (std::shared_ptr<CBookPage> p = PageAt(k); p && p->m_Active && hints->HasHintInside(p))
            return true;
    return false;
}

// Replaces a glide already running. A start time above zero begins part of the way along, which
// lets a released drag carry on from where the book stands.
void CBook::StartGlide(const vec2& from, const vec2& to, float startTime)
{
    m_glideStart = from;
    m_glideTarget = to;
    m_glideTime = startTime;
    m_gliding = true;
}

// Turns the leaf on the right, or queues the next one behind leaves already turning forward. It
// does nothing while a page is dragged or turns backward, so clicks never set leaves moving
// against each other.
void CBook::TurnForward()
{
    if (IsAnyPageFlippingBackward() || IsAnyPageDragged())
        return;
    int32_t i = GetRightPage();
    std::shared_ptr<CBookPage> front = PageAt(i), back = PageAt(i + 1);
    if (!front || !back)
        return;
    // m_CurrentPage moves only when a leaf lands, so the search starts at the settled spread and
    // steps over leaves in motion. With pages 0 and 1 in flight from the front cover, a second
    // call skips them and takes pages 2 and 3.
    while (front->IsFlippingForward() || back->IsFlippingForward()) {
        i += 2;
        front = PageAt(i);
        back = PageAt(i + 1);
        if (!front || !back)
            return;
    }
    const int32_t last = int32_t(m_Pages.size()) - 1;
    // Turning the last leaf closes the book on its back cover.
    if (i + 1 == last && !m_AllowClosingOnBack)
        return;
    // Just the first and last leaves move the book as a whole; turns between inner pages leave it
    // at the normal position.
    if (m_UseCustomPositions) {
        if (i == 0)
            StartGlide(m_OnFrontCover, m_OnNormalPage);
        else if (i + 1 == last)
            StartGlide(m_OnNormalPage, m_OnBackCover);
    }
    front->StartFlipForward();
    back->StartFlipForward();
    // With another leaf in motion the spread was already hidden by the first turn, so a run of
    // queued turns raises OnHide once for it.
    if (IsOtherLeafFlipping(i))
        return;
    for (int32_t k : {i, i - 1})
        if (std::shared_ptr<CBookPage> p = PageAt(k))
            p->Hide();
    UpdateSwitchers(false, false);
}

// Mirrors TurnForward from the left page: with pages 3 and 4 open it turns pages 3 and 2, and a
// further call made during that turn takes pages 1 and 0. On the front cover the left page is -1,
// so nothing happens.
void CBook::TurnBack()
{
    if (IsAnyPageFlippingForward() || IsAnyPageDragged())
        return;
    int32_t j = GetLeftPage();
    std::shared_ptr<CBookPage> back = PageAt(j), front = PageAt(j - 1);
    if (!back || !front)
        return;
    while (back->IsFlippingBackward() || front->IsFlippingBackward()) {
        j -= 2;
        back = PageAt(j);
        front = PageAt(j - 1);
        if (!back || !front)
            return;
    }
    const int32_t last = int32_t(m_Pages.size()) - 1;
    // Landing on page 0 closes the book on its front cover.
    if (j - 1 == 0 && !m_AllowClosingOnFront)
        return;
    if (m_UseCustomPositions) {
        if (j - 1 == 0)
            StartGlide(m_OnNormalPage, m_OnFrontCover);
        else if (j == last)
            StartGlide(m_OnBackCover, m_OnNormalPage);
    }
    back->StartFlipBackward();
    front->StartFlipBackward();
    if (IsOtherLeafFlipping(j))
        return;
    for (int32_t k : {j, j + 1})
        if (std::shared_ptr<CBookPage> p = PageAt(k))
            p->Hide();
    UpdateSwitchers(false, false);
}

// Each side of a leaf reports its own end, but only the side that now lies face up has arrived, so
// the current page is set once per leaf. It becomes odd after a forward turn and even after a
// backward one; GetLeftPage and GetRightPage give the same spread either way.
void CBook::OnFlipFinished(int32_t i, bool arrived)
{
    if (!IsValidPageIndex(i) || !arrived)
        return;
    m_CurrentPage = i;
    // While other leaves still fly or a page is dragged, the spread is not final. The last leaf to
    // land raises OnShow and brings the switchers back.
    if (IsOtherLeafFlipping(i) || IsAnyPageDragged())
        return;
    for (int32_t k : {GetLeftPage(), GetRightPage()})
        if (std::shared_ptr<CBookPage> p = PageAt(k))
            p->Show();
    UpdateSwitchers(CanGoBack(), CanGoForward());
}

// Allows one drag at a time. Pages 1 and n - 2 are the ones whose turn closes the book, so they
// need the matching permission and a cover to land on; opening from a cover is not restricted.
bool CBook::CanStartDrag(int32_t i)
{
    if (IsAnyPageDragged())
        return false;
    const int32_t n = int32_t(m_Pages.size());
    if (i == 1)
        return m_AllowClosingOnFront && n > 0 && PageAt(0);
    if (i == n - 2)
        return m_AllowClosingOnBack && PageAt(n - 1);
    return true;
}

// Hides the spread the drag starts from, unless a turn in progress has already done so. The page
// must not be marked as dragged before this call, or the first test would end it early.
void CBook::OnDragBegin(int32_t i, bool isRightPage)
{
    if (IsAnyPageDragged() || IsAnyPageFlippingForward() || IsAnyPageFlippingBackward())
        return;
    for (int32_t k : {i, isRightPage ? i - 1 : i + 1})
        if (std::shared_ptr<CBookPage> p = PageAt(k))
            p->Hide();
    UpdateSwitchers(false, false);
}

// Poses both sides of the dragged leaf. Both are made visible because the far side may lie outside
// the range UpdatePageVisibility shows.
void CBook::SetFlipProgress(int32_t i, float progress, bool forward)
{
    for (int32_t k : {i, GetOtherSide(i)})
        if (std::shared_ptr<CBookPage> p = PageAt(k)) {
            p->SetVisible(true);
            p->ApplyFlipScale(progress, forward);
        }
    // Leaves still flying are pushed on to at least the drag's progress: at 0.6 with a duration of
    // 1 second, a flip time of 0.4 becomes 0.6, while 0.8 stays. This keeps the dragged leaf from
    // overtaking them.
    for (reference_ptr<CBookPage>& page : m_Pages)
        if (std::shared_ptr<CBookPage> p = page.Lock(); p && p->IsFlipping())
            p->RaiseFlipTime(progress * p->GetFlipDuration());
    if (!m_UseCustomPositions)
        return;
    // Covers and their neighbours carry the book along with the pointer. Progress counts from the
    // side the drag began on, so page 1 runs from normal to front cover and page 0 the other way.
    const int32_t n = int32_t(m_Pages.size());
    if (i == 1)
        SetPosition(LerpBookPosition(m_OnNormalPage, m_OnFrontCover, progress));
    else if (i == 0)
        SetPosition(LerpBookPosition(m_OnFrontCover, m_OnNormalPage, progress));
    else if (i == n - 2)
        SetPosition(LerpBookPosition(m_OnNormalPage, m_OnBackCover, progress));
    else if (i == n - 1)
        SetPosition(LerpBookPosition(m_OnBackCover, m_OnNormalPage, progress));
}

// Hands the leaf over from the pointer to the timed flip, giving both sides the same state so that
// they stay in step.
void CBook::EndDrag(int32_t i, float progress, bool forward, bool flick)
{
    for (int32_t k : {i, GetOtherSide(i)})
        if (std::shared_ptr<CBookPage> p = PageAt(k))
            p->SetFlipState(progress, forward, flick);
    std::shared_ptr<CBookPage> page = PageAt(i);
    if (!m_UseCustomPositions || !page)
        return;
    const int32_t n = int32_t(m_Pages.size());
    // The direction is read back after SetFlipState, which may have reversed it. Page 1 released
    // at 0.3 falls back forward from 0.7, and the glide from front cover to normal position at 0.7
    // is the very point the drag had reached, so the book does not jump.
    const bool back = page->IsFlippingBackward();
    if (i == 0 || i == 1) {
        if (back)
            StartGlide(m_OnNormalPage, m_OnFrontCover, page->GetFlipTime());
        else
            StartGlide(m_OnFrontCover, m_OnNormalPage, page->GetFlipTime());
    } else if (i == n - 1 || i == n - 2) {
        if (back)
            StartGlide(m_OnBackCover, m_OnNormalPage, page->GetFlipTime());
        else
            StartGlide(m_OnNormalPage, m_OnBackCover, page->GetFlipTime());
    }
}

// Arrows serve inner spreads only. In a book of 8 pages the forward arrow shows with right page 2
// or 4, but not with 0, the front cover, or 6, whose turn would close the book; the backward arrow
// is likewise absent at left pages 7 and 1.
void CBook::UpdateSwitchers(bool canGoBack, bool canGoForward)
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    const bool editor = owner && owner->IsEditorMode();
    const int32_t n = int32_t(m_Pages.size());
    for (reference_ptr<CBookPageSwitcher>& reference : m_Switchers) {
        std::shared_ptr<CBookPageSwitcher> switcher = reference.Lock();
        if (!switcher)
            continue;
        bool shown;
        if (switcher->m_SwitcherType == 0)
            shown = canGoForward && GetRightPage() != 0 && GetRightPage() != n - 2;
        else if (switcher->m_SwitcherType == 1)
            shown = canGoBack && GetLeftPage() != n - 1 && GetLeftPage() != 1;
        else
            continue;
        if (shown)
            switcher->FadeIn(kSwitcherFade);
        else
            switcher->FadeOut(kSwitcherFade);
        // In editor mode the final alpha is set at once, on top of the fade.
        if (editor)
            switcher->SetAlpha(shown ? 1.0f : 0.0f);
    }
}

// Shows the even pages still on the right and the odd pages already turned to the left. With 8
// pages and page 3 current, these are 4 and 6 on the right and 1 and 3 on the left; page 4 as
// current gives the same set.
void CBook::UpdatePageVisibility()
{
    for (int32_t i = 0; i < int32_t(m_Pages.size()); ++i)
        if (std::shared_ptr<CBookPage> p = PageAt(i))
            p->SetVisible(i % 2 == 0 ? i >= m_CurrentPage : i <= m_CurrentPage);
}

void CBook::ApplyCustomPosition()
{
    if (!m_UseCustomPositions)
        return;
    const int32_t n = int32_t(m_Pages.size());
    if (m_CurrentPage == 0)
        SetPosition(m_OnFrontCover);
    else if (m_CurrentPage == n - 1)
        SetPosition(m_OnBackCover);
    else
        SetPosition(m_OnNormalPage);
}

void CBook::Update(float dt)
{
    CPanel::Update(dt);
    if (!m_gliding)
        return;
    // The glide runs on the same flip time the pages receive in PostLoad, so book and leaf arrive
    // together. The last step uses t = 1, so a long frame does not carry the book past its target.
    m_glideTime += dt;
    float t = m_FlipTime > 0.0f ? m_glideTime / m_FlipTime : 1.0f;
    if (m_FlipTime <= 0.0f || t >= 1.0f) {
        m_gliding = false;
        t = 1.0f;
    }
    SetPosition(LerpBookPosition(m_glideStart, m_glideTarget, t));
}

void CBook::RefreshLook()
{
    ApplyCustomPosition();
    UpdatePageVisibility();
    UpdateSwitchers(CanGoBack(), CanGoForward());
}

// Completes the set-up of the pages: until they get an index here, it stays -1 and
// StartFlipForward and StartFlipBackward refuse to run. An index outside the book falls back to
// page 0.
void CBook::PostLoad()
{
    CPanel::PostLoad();
    const int32_t n = int32_t(m_Pages.size());
    if (m_CurrentPage < 0 || m_CurrentPage >= n)
        m_CurrentPage = 0;
    // Has to come before the loop, which copies the flip time into each page.
    if (m_FlipTime <= 0.1f)
        m_FlipTime = 0.1f;
    std::shared_ptr<CBook> self = std::static_pointer_cast<CBook>(GetSelfObject());
    for (int32_t i = 0; i < n; ++i) {
        std::shared_ptr<CBookPage> page = PageAt(i);
        if (!page)
            continue;
        page->SetPageIndex(i);
        page->SetFlipDuration(m_FlipTime);
        page->SetBook(self);
        // The opening spread counts as visited straight away, without raising OnShow. Other pages
        // lose only the active mark and keep their visited state.
        if (i == GetLeftPage() || i == GetRightPage()) {
            page->m_Active = true;
            page->m_Visited = true;
        } else {
            page->m_Active = false;
        }
    }
    for (reference_ptr<CBookPageSwitcher>& reference : m_Switchers)
        if (std::shared_ptr<CBookPageSwitcher> switcher = reference.Lock())
            switcher->SetBook(self);
    RefreshLook();
}

void CBook::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // These strings must equal the field names bound in the class record; renaming one there
    // without the other would silently stop the handling here.
    if (name == "Current page number") {
        const int32_t n = int32_t(m_Pages.size());
        int32_t corrected = m_CurrentPage;
        // With 6 pages, 9 becomes 5 and -2 becomes 0; an empty book gets 0. The value is written
        // back only when it changed, so a notification caused by that write would find nothing
        // more to correct.
        if (corrected >= n && corrected != 0)
            corrected = n > 0 ? n - 1 : 0;
        if (corrected < 0)
            corrected = 0;
        if (corrected != m_CurrentPage)
            if (std::shared_ptr<IProperty> property = FindProperty("Current page number", ""))
                property->SetInt(corrected);
        RefreshLook();
    } else if (name == "Use custom positions" || name == "On front cover" || name == "On normal page" ||
               name == "On back cover") {
        ApplyCustomPosition();
    }
}

bool CBook::IsInFlight(float& remaining) const
{
    if (m_gliding)
        return true;
    return CPanel::IsInFlight(remaining);
}

// One step of the full flip time brings t to at least 1 from any point of the glide, so the book
// lands on its target through the normal path.
void CBook::FinishFlight()
{
    CPanel::FinishFlight();
    if (m_gliding)
        Update(m_FlipTime);
}

TOVIK_IMPLEMENT_CLASS(CBook, 0)
{
    bind.Field("Pages", &CBook::m_Pages)
        .Group("Book pages settings")
        .Description(
            "The number of pages must be even. Page with index 0 must be front cover or empty. First page "
            "inside the book must have index 1. Page with last index must be back cover or empty. Every page "
            "visible on the left side of the book must have odd index and every page on the right side must "
            "have even index.");
    bind.Field("Page switchers", &CBook::m_Switchers);
    bind.Field("Page flip time", &CBook::m_FlipTime).Group("Book pages settings");
    bind.Field("Current page number", &CBook::m_CurrentPage).Group("Book pages settings");
    bind.Field("Allow closing on front cover", &CBook::m_AllowClosingOnFront)
        .Group("Book pages settings")
        .Description(
            "If this option is disabled then the book cannot be closed on front cover (but it can be opened "
            "if it is closed at start at front cover)");
    bind.Field("Allow closing on back cover", &CBook::m_AllowClosingOnBack)
        .Group("Book pages settings")
        .Description(
            "If this option is disabled then the book cannot be closed on back cover (but it can be opened "
            "if it is closed at start at back cover)");
    bind.Field("Use custom positions", &CBook::m_UseCustomPositions).Group("Custom book positions");
    bind.Field("On front cover", &CBook::m_OnFrontCover)
        .Group("Custom book positions")
        .Description("Red cross position");
    bind.Field("On normal page", &CBook::m_OnNormalPage)
        .Group("Custom book positions")
        .Description("Green cross position");
    bind.Field("On back cover", &CBook::m_OnBackCover)
        .Group("Custom book positions")
        .Description("Blue cross position");
}

// ---- CBookPage --------------------------------------------------------------------------------------------

CBookPage::CBookPage() = default;
CBookPage::~CBookPage() = default;

// Squashes the page sideways to mimic the leaf standing up and falling over. On a forward turn at
// 0.25 the right page has half its width and the left one has none; at 0.75 the right page is gone
// and the left one has half its width. A backward turn swaps the roles.
void CBookPage::ApplyFlipScale(float progress, bool forward)
{
    // A flip time may overshoot the duration in its last frame, and the width must not exceed 1.
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const bool firstHalf = p < 0.5f;
    // The side a turn leaves narrows in the first half; the side it arrives at widens in the second.
    const bool leaving = IsRightPage() == forward;
    if (leaving)
        SetScale(firstHalf ? vec2{1.0f - 2.0f * p, 1.0f} : vec2{0.0f, 0.0f});
    else
        SetScale(firstHalf ? vec2{0.0f, 0.0f} : vec2{2.0f * p - 1.0f, 1.0f});
}

// Does nothing for a page already flipping, whose progress would otherwise restart, or one that
// has no index yet.
void CBookPage::StartFlipForward()
{
    if (IsFlipping() || m_pageIndex < 0)
        return;
    m_flipTime = 0.0f;
    m_flippingForward = true;
    SetVisible(true);
}

void CBookPage::StartFlipBackward()
{
    if (IsFlipping() || m_pageIndex < 0)
        return;
    m_flipTime = 0.0f;
    m_flippingBackward = true;
    SetVisible(true);
}

void CBookPage::SetFlipState(float progress, bool forward, bool flick)
{
    if (!flick && progress < 0.5f) {
        forward = !forward;
        progress = 1.0f - progress;
    }
    m_flippingForward = forward;
    m_flippingBackward = !forward;
    m_flipTime = progress * m_flipDuration;
}

void CBookPage::Update(float dt)
{
    CPanel::Update(dt);
    if (m_dragged)
        m_dragTime += dt;
    if (!IsFlipping())
        return;
    m_flipTime += dt;
    const float p = m_flipDuration > 0.0f ? m_flipTime / m_flipDuration : 1.0f;
    ApplyFlipScale(p, m_flippingForward);
    if (p < 1.0f)
        return;
    // A forward turn ends on the left, odd page and a backward turn on the right, even one; the
    // opposite side has shrunk to nothing.
    const bool arrived = (!IsRightPage() && m_flippingForward) || (IsRightPage() && m_flippingBackward);
    // Cleared before the call, so the book and whatever its page events start find this page at
    // rest.
    m_flippingForward = m_flippingBackward = false;
    if (std::shared_ptr<CBook> book = m_book.lock())
        book->OnFlipFinished(m_pageIndex, arrived);
}

bool CBookPage::IsInFlight(float& remaining) const
{
    if (IsFlipping() || m_dragged)
        return true;
    return CPanel::IsInFlight(remaining);
}

void CBookPage::FinishFlight()
{
    CPanel::FinishFlight();
    // Progress 0 without a flick makes SetFlipState reverse the drag and set the flip time to the
    // full duration, so the update below lands the leaf where it lay before the drag.
    if (m_dragged)
        if (std::shared_ptr<CBook> book = m_book.lock())
            book->EndDrag(m_pageIndex, 0.0f, IsRightPage(), false);
    if (IsFlipping())
        Update(m_flipDuration);
}

// The side decides the direction: the right page turns the book forward, the left one back. The
// book itself refuses the turn while a page is dragged.
void CBookPage::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    if (kind != 0 && kind != 3)
        return;
    std::shared_ptr<CBook> book = m_book.lock();
    if (!book)
        return;
    if (IsRightPage())
        book->TurnForward();
    else
        book->TurnBack();
}

void CBookPage::GetExpectedGestures(std::set<int>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    gestures.insert(kDragGesture);
}

vec2 CBookPage::DragPoint(const SDragGestureEventInfo& info)
{
    // Measured in the parent's space: the page's own squash would stretch its local space (and its scale of
    // nothing at half a turn has no inverse), so local measures would run ahead of the pointer.
    return WorldToParent(vec2{info.position.x + info.offset.x, info.position.y + info.offset.y}, false);
}

// A full turn takes a drag of two page widths, from one outer edge to the other. With a width of
// 400, a right page dragged 200 to the left stands at 0.25 and dragged 400 at 0.5. A page without
// width gives 0 instead of dividing by zero.
float CBookPage::DragProgress(const vec2& point) const
{
    const float dx = point.x - m_dragStart.x;
    const bool turningWay = IsRightPage() ? dx < 0.0f : dx >= 0.0f;
    const float width = GetWidth();
    if (!turningWay || width <= 0.0f)
        return 0.0f;
    return std::clamp(std::fabs(dx) / (2.0f * width), 0.0f, 1.0f);
}

void CBookPage::DragStart(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    info->renderLayer = kPageRenderLayer;
    m_dragStart = DragPoint(*info);
    // A page in mid-turn cannot be caught; the drag is ignored until the next start.
    if (IsFlipping()) {
        m_dragged = false;
        return;
    }
    if (std::shared_ptr<CBook> book = m_book.lock()) {
        if (!book->CanStartDrag(m_pageIndex)) {
            m_dragged = false;
            return;
        }
        // Called before m_dragged is set, because OnDragBegin does nothing once it finds a dragged
        // page.
        book->OnDragBegin(m_pageIndex, IsRightPage());
    }
    m_dragged = true;
    m_dragTime = 0.0f;
}

void CBookPage::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info || !m_dragged)
        return;
    const float p = DragProgress(DragPoint(*info));
    const bool forward = IsRightPage();
    std::shared_ptr<CBook> book = m_book.lock();
    if (!book)
        return;
    // A drag is dropped if leaves are still turning the opposite way. Leaves turning the same way
    // are allowed, and SetFlipProgress pushes them along.
    if (forward ? book->IsAnyPageFlippingBackward() : book->IsAnyPageFlippingForward()) {
        m_dragged = false;
        return;
    }
    book->SetFlipProgress(m_pageIndex, p, forward);
}

void CBookPage::ReleaseDrag(SDragGestureEventInfo* info)
{
    if (!info || !m_dragged)
        return;
    const vec2 point = DragPoint(*info);
    const float p = DragProgress(point);
    const bool forward = IsRightPage();
    const float dx = point.x - m_dragStart.x;
    const float dy = point.y - m_dragStart.y;
    // With dx as the first argument the angle is measured from the vertical axis, so a level drag
    // gives 90 degrees in either direction. A move of -100 by 10 gives about 84 and is level
    // enough for a flick; -100 by 80 gives about 51 and is not.
    const float angle = std::fabs(std::atan2(dx, dy)) * kBookDegreesPerRadian;
    // A flick must last under half a second and go the turning way, since p is 0 otherwise. It
    // completes the turn even from a progress of 0.1.
    const bool flick = m_dragTime < 0.5f && p > 0.0f && angle > 60.0f && angle < 120.0f;
    if (std::shared_ptr<CBook> book = m_book.lock())
        book->EndDrag(m_pageIndex, p, forward, flick);
    m_dragged = false;
}

void CBookPage::DragEnd(SDragGestureEventInfo* info)
{
    ReleaseDrag(info);
}

// A cancelled drag ends like a released one: past the half, or as a flick, it still completes the
// turn.
void CBookPage::DragCancel(SDragGestureEventInfo* info)
{
    ReleaseDrag(info);
}

// Marks the page as part of the open spread and does not touch its drawing, which SetVisible
// controls. The event is fired before the marks change.
void CBookPage::Show()
{
    FireEvent("OnShow");
    m_Active = true;
    m_Visited = true;
}

void CBookPage::Hide()
{
    FireEvent("OnHide");
    m_Active = false;
}

// A hint inside calls for the page even when it was visited before; without one, only a required
// page not yet visited does.
bool CBookPage::NeedsShowing() const
{
    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        if (hints->HasHintInside(GetSelfObject()))
            return true;
    return m_Required && !m_Visited;
}

TOVIK_IMPLEMENT_CLASS(CBookPage, 0)
{
    bind.Field("Requied", &CBookPage::m_Required)
        .Description("If page is requied then hint will indicate that you must show it");
    bind.Field("Visited", &CBookPage::m_Visited).Flags(FIELD_EDITOR_1);
    bind.Field("Active", &CBookPage::m_Active).Flags(FIELD_EDITOR_1);
    // The two list names must match the events that Show and Hide fire.
    ActionList(bind, "OnShow");
    ActionList(bind, "OnHide");
}

// ---- CBookPageSwitcher ------------------------------------------------------------------------------------

CBookPageSwitcher::CBookPageSwitcher() = default;
CBookPageSwitcher::~CBookPageSwitcher() = default;

// Type 0 turns forward and other values turn back, with the same two click kinds that pages
// accept.
void CBookPageSwitcher::HandleMouseClick(int32_t kind, const vec2* position)
{
    CGameObject::HandleMouseClick(kind, position);
    if (kind != 0 && kind != 3)
        return;
    std::shared_ptr<CBook> book = m_book.lock();
    if (!book)
        return;
    if (m_SwitcherType == 0)
        book->TurnForward();
    else
        book->TurnBack();
}

// Runs after the base class, so that its own alpha and visibility have the last word and the next
// FadeIn starts from a visible object.
void CBookPageSwitcher::FadeOutDone()
{
    CGameObject::FadeOutDone();
    SetAlpha(0.0f);
    SetVisible(true);
}

bool CBookPageSwitcher::IsHintTarget() const
{
    std::shared_ptr<CBook> book = m_book.lock();
    if (!book)
        return false;
    // Something to do on the open spread comes first, so the arrows do not lead away from it.
    if (book->IsHintOnShownPage())
        return false;
    return (m_SwitcherType == 0 && book->HasPageToShowAhead()) ||
           (m_SwitcherType == 1 && book->HasPageToShowBehind());
}

bool CBookPageSwitcher::HasHintAction() const
{
    return IsHintTarget();
}

TOVIK_IMPLEMENT_CLASS(CBookPageSwitcher, 0)
{
    // Type 0 is the forward arrow and type 1 the backward one; UpdateSwitchers leaves a switcher
    // with another value alone.
    bind.Field("Switcher type", &CBookPageSwitcher::m_SwitcherType).Flags(FIELD_EDITOR_40);
}

} // namespace Tovik
