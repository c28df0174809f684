// CScrollImage: the page drawables and their cropped layout, swipes, page animations, the automatic turn,
// the page dots and the class binding.
#include "widgets/scroll_image.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"

#include <cmath>

namespace Tovik {

namespace {

// The page index of an integer page number, wrapped into 0 .. n - 1.
int WrapPage(long long page, int n)
{
    // An empty list would make the remainder below divide by zero. It gives page 0 instead, so an
    // animation that ends with no pages leaves the position at 0.
    if (n <= 0)
        return 0;
    const long long r = page % n;
    // The remainder takes the sign of the page number: with 5 pages, -1 stays -1 and becomes 4,
    // while 7 gives 2 directly.
    return int(r < 0 ? r + n : r);
}

// A page number as an integer, for wrapping; positions far outside any list are clamped first.
long long PageNumber(float value)
{
    // The negated comparison also catches NaN, whose conversion to an integer would be undefined.
    if (!(value > -1e9f))
        return -1000000000LL;
    if (value > 1e9f)
        return 1000000000LL;
    return (long long)value;
}

} // namespace

CScrollImage::CScrollImage() = default;
CScrollImage::~CScrollImage() = default;

void CScrollImage::SetPagePosition(float position)
{
    // A running animation is not stopped here: its next step computes the position from its own
    // start and target and overwrites this one.
    m_Position = position;
    LayoutPages();
}

// ---- layout ----

void CScrollImage::LayoutPages()
{
    const int n = int(m_Pages.size());
    if (n == 0)
        return;
    // The position wrapped into 0 .. n; fmod keeps positions far outside the list from looping long.
    float p = std::fmod(m_Position, float(n));
    // fmod keeps the sign of the position. With 4 pages, -0.25 becomes 3.75: page 3 is current and
    // page 0 has come in by three quarters.
    if (p < 0.0f)
        p += float(n);
    const float whole = std::trunc(p);
    // Adding n to a tiny negative remainder can round up to n itself, which is no valid index; the
    // wrap turns it into page 0.
    const int k = WrapPage(PageNumber(whole), n);
    const float f = p - whole;
    const int m = (n + 1 + k) % n;
    const bool show = IsVisibleInTree();
    // At rest only the current page is shown; the next one joins it while the position lies
    // between two pages.
    for (int j = 0; j < n; ++j)
        if (m_Pages[j])
            m_Pages[j]->SetVisible(show && (j == k || (j == m && f != 0.0f)));

    const float w = GetWidth();
    const float h = GetHeight();
    // The width the current page still covers, rounded to a whole unit. At width 320 and f = 0.25
    // it is 240.
    const float shown = std::trunc(w * (1.0f - f) + 0.5f);
    if (const auto& current = m_Pages[k]) {
        current->SetSize(shown, h);
        // Clears the offset this drawable may still carry from when it was the incoming page.
        current->SetMatrix(matrix4());
        // Cuts the left part off the texture instead of moving the quad outside the widget: 240 of
        // 320 starts u at 0.25, so the image seems to slide out to the left.
        current->SetUVRect(w > 0.0f ? 1.0f - shown / w : 0.0f, 0.0f, 1.0f, 1.0f);
    }
    // With one image the next page is the current one: it keeps the current page's layout.
    if (m == k)
        return;
    if (const auto& next = m_Pages[m]) {
        // The incoming page starts one unit early and is one unit wider, so the two overlap at the
        // seam. In the same example it lies at x = 239 with width 81.
        const float rest = w - shown + 1.0f;
        next->SetMatrix(TranslationMatrix(shown - 1.0f, 0.0f, 0.0f));
        next->SetSize(rest, h);
        next->SetUVRect(0.0f, 0.0f, w > 0.0f ? rest / w : 1.0f, 1.0f);
    }
}

// LayoutPages does not call this, so the frames of a swipe or animation leave the marked dot
// alone; it moves once the animation has arrived.
void CScrollImage::UpdateDots()
{
    const int n = int(m_Dots.size());
    if (n == 0)
        return;
    const int c = WrapPage(PageNumber(std::trunc(m_Position + 0.5f)), n);
    for (int i = 0; i < n; ++i)
        if (m_Dots[i])
            m_Dots[i]->SetTextureName(i == c ? m_UsedDotFilename : m_UnusedDotFilename);
}

void CScrollImage::RebuildDrawables()
{
    // Dots need both textures; with either name empty the old dots are removed and none are made.
    const bool dots = !m_UsedDotFilename.empty() && !m_UnusedDotFilename.empty();
    const bool show = IsVisibleInTree();
    const size_t count = m_Images.size();
    // Page drawables are reused and only the difference in number is created or removed, whereas
    // the dots are made anew on each rebuild.
    while (m_Pages.size() < count) {
        std::shared_ptr<IGfxImage2D> page = CreateGfxImage();
        // Without a renderer there are no drawables to make.
        if (!page)
            break;
        m_Pages.push_back(page);
    }
    while (m_Pages.size() > count) {
        RemoveGfxObject(m_Pages.back());
        m_Pages.pop_back();
    }
    for (const auto& dot : m_Dots)
        RemoveGfxObject(dot);
    m_Dots.clear();
    if (dots) {
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<IGfxImage2D> dot = CreateGfxImage();
            if (!dot)
                break;
            m_Dots.push_back(dot);
        }
    }
    const float w = GetWidth();
    const float h = GetHeight();
    const float cx = w * m_DotsPositionInPercent.x * 0.01f;
    const float cy = h * m_DotsPositionInPercent.y * 0.01f;
    const float n = float(count);
    // Either list can be shorter than the image list when drawables could not be made, hence the
    // separate index checks.
    for (size_t i = 0; i < count; ++i) {
        if (i < m_Pages.size()) {
            m_Pages[i]->SetTextureName(m_Images[i]);
            m_Pages[i]->SetSize(w, h);
            // Left hidden here; the LayoutPages call that follows each rebuild shows the right
            // pages, and UpdateDots then marks the current dot.
            m_Pages[i]->SetVisible(false);
        }
        if (i < m_Dots.size()) {
            const auto& dot = m_Dots[i];
            dot->SetTextureName(m_UnusedDotFilename);
            dot->SetBlendMode(1);
            // The dot takes its size from its texture, so the name has to be set before the size
            // is read.
            const float tw = dot->GetTextureWidth();
            const float th = dot->GetTextureHeight();
            dot->SetSize(tw, th);
            // Centres the row on cx: with cx = 240 and three dots 16 wide, they start at 216, 232
            // and 248. Vertically, cy is where the dots start, not their middle.
            const float x = std::trunc(cx + float(i) * tw - n * tw * 0.5f + 0.5f);
            const float y = std::trunc(cy + 0.5f);
            dot->SetMatrix(TranslationMatrix(x, y, 0.0f));
            dot->SetVisible(show);
        }
    }
}

void CScrollImage::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    const int n = int(m_Pages.size());
    if (n == 0 || !IsVisibleInTree())
        return;
    // This pass only hides pages. Truncating goes towards zero, so the neighbour depends on the
    // sign: -0.25 gives page 0 and the last page, the same pair LayoutPages shows.
    const float whole = std::trunc(m_Position);
    const float f = m_Position - whole;
    const long long k = PageNumber(whole);
    const int current = WrapPage(k, n);
    int neighbour = current;
    if (f > 0.0f)
        neighbour = WrapPage(k + 1, n);
    else if (f < 0.0f)
        neighbour = WrapPage(k - 1, n);
    for (int j = 0; j < n; ++j)
        if (m_Pages[j] && j != current && j != neighbour)
            m_Pages[j]->SetVisible(false);
}

// ---- animation ----

void CScrollImage::AnimateTo(float target)
{
    // The countdown stands still during an animation, so the full waiting time begins after the
    // arrival.
    m_Countdown = m_AutoScrollTime;
    m_Animating = true;
    m_AnimElapsed = 0.0f;
    m_AnimStart = m_Position;
    m_AnimTarget = target;
    // Going from 1.25 to 2 takes 0.375 seconds. A distance of zero gives a duration of zero, which
    // the next Update treats as already finished.
    m_AnimDuration = std::fabs(m_AnimStart - target) * kSecondsPerPage;
}

void CScrollImage::AnimateToNextPage()
{
    // From 1.25 this goes to 2, and from exactly 2 to 3. On the last page the target is n, which
    // is wrapped to 0 only on arrival so that the motion continues forwards.
    AnimateTo(std::floor(m_Position) + 1.0f);
}

void CScrollImage::AnimateToPreviousPage()
{
    // From 1.25 this goes back to 1; from 0 it goes to -1, which arrives as the last page.
    AnimateTo(std::ceil(m_Position) - 1.0f);
}

void CScrollImage::AnimateToNearestPage()
{
    AnimateTo(std::trunc(m_Position + 0.5f));
}

void CScrollImage::Update(float dt)
{
    CWidget::Update(dt);
    if (m_Animating) {
        m_AnimElapsed += dt;
        // A zero duration fails this test at once, so the division below never sees it.
        if (m_AnimElapsed < m_AnimDuration) {
            const float t = m_AnimElapsed / m_AnimDuration;
            // The average of a linear and a smoothstep curve: 0 and 1 map to themselves, and 0.25
            // gives about 0.203.
            const float e = (t + 3.0f * t * t - 2.0f * t * t * t) * 0.5f;
            m_Position = m_AnimStart + (m_AnimTarget - m_AnimStart) * e;
            LayoutPages();
        } else {
            // The target page wrapped into the list: -1 is the last page, n the first.
            m_Position = float(WrapPage(PageNumber(std::floor(m_AnimTarget + 0.5f)), int(m_Pages.size())));
            m_Animating = false;
            m_AnimStart = 0.0f;
            m_AnimTarget = 0.0f;
            m_AnimDuration = 0.0f;
            m_AnimElapsed = 0.0f;
            UpdateDots();
            LayoutPages();
        }
    } else if (!m_Dragging && !m_Pressed && IsAutoScroll()) {
        // Runs only without an animation, swipe or press. AnimateToNextPage sets it back to the
        // full time through AnimateTo.
        m_Countdown -= dt;
        if (m_Countdown < 0.0f) {
            m_Countdown = 0.0f;
            AnimateToNextPage();
        }
    }
}

// ---- swipe and press ----

void CScrollImage::DragStart(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    info->renderLayer = GetRenderLayer();
    m_SwipeStart = WorldToLocal(info->position, true);
    m_Dragging = true;
    // Catches a moving page where it is: the position is kept and becomes the base of the swipe.
    m_Animating = false;
    m_SwipeStartPosition = m_Position;
    m_AnimStart = 0.0f;
    m_AnimTarget = 0.0f;
    m_AnimDuration = 0.0f;
    m_AnimElapsed = 0.0f;
}

void CScrollImage::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    const float x = WorldToLocal(info->position, true).x;
    m_SwipeVelocity = WorldVectorToLocal(info->velocity).x;
    const float w = GetWidth();
    // Without a width every move counts as one whole page.
    const float travel = w > 0.0f ? (x - m_SwipeStart.x) / w : 1.0f;
    // Moving right lowers the position: 80 units at width 320 takes 2 to 1.75, towards the
    // previous page. The value may leave the list, as LayoutPages wraps it itself.
    m_Position = m_SwipeStartPosition - travel;
    LayoutPages();
}

void CScrollImage::EndSwipeCommon()
{
    m_Dragging = false;
    m_SwipeStartPosition = 0.0f;
    m_SwipeVelocity = 0.0f;
}

void CScrollImage::DragEnd(SDragGestureEventInfo*)
{
    // The speed is the one stored by the last DragUpdate. A release without any update finds 0 and
    // settles on a page instead of turning.
    const float v = m_SwipeVelocity;
    if (std::fabs(v) > kSwipeSpeed) {
        if (v < 0.0f)
            AnimateToNextPage();
        else
            AnimateToPreviousPage();
    } else {
        AnimateToNearestPage();
    }
    EndSwipeCommon();
}

void CScrollImage::DragCancel(SDragGestureEventInfo*)
{
    AnimateToNearestPage();
    EndSwipeCommon();
}

void CScrollImage::HandleGestureStart(SGestureEventRecord* record)
{
    CWidget::HandleGestureStart(record);
    if (record && record->id == GESTURE_PRESS)
        m_Pressed = true;
}

void CScrollImage::OnPressEnd(SGestureEventRecord* record)
{
    if (!record || record->id != GESTURE_PRESS)
        return;
    m_Pressed = false;
    m_Countdown = m_AutoScrollTime;
}

void CScrollImage::HandleGestureEnd(SGestureEventRecord* record)
{
    CWidget::HandleGestureEnd(record);
    OnPressEnd(record);
}

void CScrollImage::HandleGestureCancel(SGestureEventRecord* record)
{
    CWidget::HandleGestureCancel(record);
    OnPressEnd(record);
}

void CScrollImage::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_PRESS);
}

// ---- life cycle ----

void CScrollImage::PostLoad()
{
    CWidget::PostLoad();
    m_Countdown = m_AutoScrollTime;
    // The order matters: the rebuild hides the pages and gives every dot the unused texture, and
    // the two calls after it restore the visible pages and the marked dot.
    RebuildDrawables();
    LayoutPages();
    UpdateDots();
}

void CScrollImage::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Images" || name == "Dots Position In Percent" || name == "Used Dot Filename" ||
        name == "Unused Dot Filename") {
        RebuildDrawables();
        LayoutPages();
        UpdateDots();
    } else if (name == kPropWidth || name == kPropHeight) {
        LayoutPages();
        UpdateDots();
    }
}

TOVIK_IMPLEMENT_CLASS(CScrollImage, 0)
{
    bind.Group("");
    bind.Flag("Auto Scroll", kAutoScroll);
    bind.Field("Auto Scroll Time", &CScrollImage::m_AutoScrollTime);
    // OnPropertyChanged compares this name and those of the dot files and images as text, so
    // renaming one here must be matched there.
    bind.Field("Dots Position In Percent", &CScrollImage::m_DotsPositionInPercent);
    bind.Field("Used Dot Filename", &CScrollImage::m_UsedDotFilename, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Unused Dot Filename", &CScrollImage::m_UnusedDotFilename, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Images", &CScrollImage::m_Images, FIELD_FILE_NAME).FileFilter(kFilterImages);
}

} // namespace Tovik
