// The strategy guide: the chapters paginated at activation by measuring text in the template's content
// label and by the template's picture slots, content pages shown alternately in the template and its copy
// so one fades out while the next fades in, the navigation widgets and the page number; the page layout's
// fit test and picture slots, the pop-up switcher's full picture, and the show-chapter action.
#include "game/diary/guide.h"

#include "core/game_variables.h"
#include "core/value_text.h"
#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "filesystem/lookup.h"
#include "game/hud/zoom_content.h"
#include "gfx/gfx_file_system.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

#include <cstdio>

namespace Tovik {

namespace {

// A title or step as shown: a "json:" game variable, or the dictionary text of the key.
std::string ResolveGuideText(const std::string& key)
{
    // Without an engine both services stay null and are handed to the lookup that way; the result
    // is then whatever the lookup wrote into the string, which starts out empty.
    IZull* engine = GetEngine();
    std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
    std::shared_ptr<IJSONManager> variables = engine ? engine->GetJSONManager() : nullptr;
    std::string out;
    LookupText(locale.get(), variables.get(), key, out);
    return out;
}

// The step's picture: the step followed by ".png", when such a file exists.
bool FindGuideStepImage(const std::string& step, std::string& name)
{
    // The file name is built from the step's key, not from the text it resolves to, so a step
    // "guide_step_3" looks for "guide_step_3.png". On a miss the name is cleared, so the caller
    // never keeps the name of a file that was not found.
    name = step + ".png";
    if (GfxFileExists(name))
        return true;
    name.clear();
    return false;
}

// Yields null when the engine or its input service is absent; both flick functions test the result
// before using it.
std::shared_ptr<IWidgetsInputManager> GuideWidgetsInput()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

// One step of the flattened step list that BuildPages works on. The image is an index into
// m_images, with -1 for a step that has no picture.
struct SGuideStep {
    std::string text;
    int32_t image = -1;
};

} // namespace

// ---- CStrategyGuideChapter, CStrategyGuidePopupSwitcher, CStrategyGuidePage
// --------------------------------

TOVIK_IMPLEMENT_CLASS(CStrategyGuideChapter, 0)
{
    bind.Field("Chapter Title", &CStrategyGuideChapter::m_ChapterTitle, FIELD_TEXT);
    bind.Field("Chapter Steps", &CStrategyGuideChapter::m_ChapterSteps, FIELD_TEXT);
    // m_chapterIndex is left out of the binding because BuildPages assigns it afresh at each
    // pagination.
    bind.Field("Show Title On Every Page", &CStrategyGuideChapter::m_ShowTitleOnEveryPage);
}

// The texture has to be set on the target before the base class opens it, or the pop-up would open
// with the picture of an earlier page. When the target does not resolve, the base call still runs.
void CStrategyGuidePopupSwitcher::OpenZoom()
{
    if (std::shared_ptr<CZoomContent> content = m_Target.Lock())
        content->SetTextureName(m_pictureName);
    CPopupSwitcher::OpenZoom();
}

TOVIK_IMPLEMENT_CLASS(CStrategyGuidePopupSwitcher, 0) {}

// The result tells whether a title label exists, not whether its text changed.
bool CStrategyGuidePage::SetTitleText(const std::string& text)
{
    std::shared_ptr<CDynamicLabel> label = m_TitleLabel.Lock();
    if (label)
        label->SetText(text);
    return label != nullptr;
}

bool CStrategyGuidePage::SetContentText(const std::string& text)
{
    std::shared_ptr<CDynamicLabel> label = m_ContentLabel.Lock();
    if (label)
        label->SetText(text);
    return label != nullptr;
}

// Without a title label the output string is left as the caller passed it, which in
// CollectFontUsage means an empty font name.
bool CStrategyGuidePage::GetTitleFontName(std::string& out)
{
    std::shared_ptr<CDynamicLabel> label = m_TitleLabel.Lock();
    if (label)
        out = label->GetFontName();
    return label != nullptr;
}

bool CStrategyGuidePage::GetContentFontName(std::string& out)
{
    std::shared_ptr<CDynamicLabel> label = m_ContentLabel.Lock();
    if (label)
        out = label->GetFontName();
    return label != nullptr;
}

// Fills one picture slot, or hides it when the thumbnail name is empty. False means that the slot
// is out of range or its switcher does not resolve; hiding a slot counts as success.
bool CStrategyGuidePage::SetImage(uint32_t slot, const std::string& thumbnail, const std::string& picture)
{
    if (slot >= m_ImagePopupSwitchers.size())
        return false;
    std::shared_ptr<CStrategyGuidePopupSwitcher> switcher = m_ImagePopupSwitchers[slot].Lock();
    if (!switcher)
        return false;
    if (thumbnail.empty()) {
        switcher->SetVisible(false);
        return true;
    }
    switcher->SetVisible(true);
    // The slot itself shows the small picture, while the full picture's name is only stored here
    // until OpenZoom hands it to the pop-up.
    switcher->m_pictureName = picture;
    switcher->SetTextureName(thumbnail);
    return true;
}

// Measures by really laying the text out in the content label, so it overwrites what the label
// showed. It must therefore run before FillPage puts the final text in, which is the order Enter
// keeps.
bool CStrategyGuidePage::FitsText(const std::string& text)
{
    if (text.empty())
        return true;
    // With no label, or with vertical alignment 0, nothing is measured and the answer is no.
    // BuildPages then puts a single step on each page.
    std::shared_ptr<CDynamicLabel> label = m_ContentLabel.Lock();
    if (!label || label->GetVerticalAlign() == 0)
        return false;
    label->SetText(text);
    const unsigned lines = label->GetLineCount();
    // Both ends are checked, since a block of lines may stick out above the label as well as below
    // it. In a label 200 high, lines running from 10 to 190 fit, while lines from -6 to 206 or
    // from 0 to 212 do not.
    const bool fits =
        lines == 0 || (label->GetLineTop(0) >= 0.0f && label->GetHeight() >= label->GetLineBottom(lines - 1));
    label->Clear();
    return fits;
}

TOVIK_IMPLEMENT_CLASS(CStrategyGuidePage, 0)
{
    bind.Field("Title Label", &CStrategyGuidePage::m_TitleLabel);
    bind.Field("Content Label", &CStrategyGuidePage::m_ContentLabel);
    bind.Field("Image Popup Switchers", &CStrategyGuidePage::m_ImagePopupSwitchers);
}

// ---- CStrategyGuide ---------------------------------------------------------------------------------------

CStrategyGuide::CStrategyGuide() = default;
CStrategyGuide::~CStrategyGuide() = default;

// The last dot decides where the suffix goes: "map.v2.png" becomes "map.v2_thumb.png", and "map"
// becomes "map_thumb". For an empty name the output is left untouched.
bool CStrategyGuide::MakeThumbnailName(const std::string& picture, std::string& thumbnail)
{
    if (picture.empty())
        return false;
    const size_t dot = picture.rfind('.');
    thumbnail = dot == std::string::npos ? picture + "_thumb"
                                         : picture.substr(0, dot) + "_thumb" + picture.substr(dot);
    return true;
}

// The order in which the hierarchy search returns the chapters becomes the chapter order of the
// guide, because BuildPages numbers them by their position in this list.
std::vector<std::shared_ptr<CStrategyGuideChapter>> CStrategyGuide::CollectChapters()
{
    std::vector<std::shared_ptr<CStrategyGuideChapter>> chapters;
    if (std::shared_ptr<CHierarchyObjectCollection> found =
            FindObjectsOfClass(CStrategyGuideChapter::GetStaticClass()))
        for (uint32_t i = 0; i < found->Count(); ++i)
            if (auto chapter = CastByClassDescriptor<CStrategyGuideChapter>(found->GetObjectAt(i)))
                chapters.push_back(chapter);
    return chapters;
}

// Works in two passes. The first flattens the chapters into one list of resolved steps and
// remembers each chapter's range in it; the second packs those steps greedily into pages. Results
// of an earlier run are dropped first, so it can be repeated on each activation.
bool CStrategyGuide::BuildPages()
{
    m_pages.clear();
    m_images.clear();
    m_chapterStartPages.clear();
    struct SChapterLayout {
        // The range [first, end) indexes the flattened step list; a chapter with no usable step
        // has first equal to end.
        bool everyPage = true;
        uint32_t first = 0, end = 0;
        std::string title;
    };
    std::vector<SGuideStep> steps;
    std::vector<SChapterLayout> layouts;
    const std::vector<std::shared_ptr<CStrategyGuideChapter>> chapters = CollectChapters();
    for (size_t i = 0; i < chapters.size(); ++i) {
        // This number is the chapter's position in m_chapterStartPages too, as the second pass
        // pushes one start page per chapter in the same order. The show-chapter action relies on
        // that match.
        chapters[i]->m_chapterIndex = uint32_t(i);
        SChapterLayout layout{chapters[i]->m_ShowTitleOnEveryPage, uint32_t(steps.size()), 0,
                              ResolveGuideText(chapters[i]->m_ChapterTitle)};
        for (const std::string& entry : chapters[i]->m_ChapterSteps) {
            SGuideStep step{ResolveGuideText(entry), -1};
            // A step that resolves to nothing is dropped before its picture is looked up, so it
            // adds neither text nor an entry to m_images.
            if (step.text.empty())
                continue;
            std::string picture;
            if (FindGuideStepImage(entry, picture)) {
                // The index is taken before the push, so it is the position the picture is about
                // to get. Pictures enter m_images in step order, which lets a page describe its
                // pictures as one contiguous range.
                step.image = int32_t(m_images.size());
                m_images.push_back(picture);
            }
            steps.push_back(step);
        }
        layout.end = uint32_t(steps.size());
        layouts.push_back(layout);
    }
    // Pages cannot be measured without the template, so the page list stays empty here and
    // GoToPage then refuses any index.
    std::shared_ptr<CStrategyGuidePage> templatePage = m_TemplatePage.Lock();
    if (!templatePage)
        return false;
    const uint32_t slots = uint32_t(templatePage->m_ImagePopupSwitchers.size());
    // The table of contents takes index 0, where GoToTableOfContents expects it, and moves the
    // first chapter's start to page 1.
    if (m_TableOfContentsPage.Lock()) {
        m_pages.emplace_back();
        m_pages.back().contentPage = false;
    }
    for (const SChapterLayout& layout : layouts) {
        // Recorded even for a chapter without steps, to keep the numbering aligned. Such a chapter
        // shares its start page with the chapter after it; at the very end of the guide its start
        // equals the page count, which GoToPage rejects.
        m_chapterStartPages.push_back(uint32_t(m_pages.size()));
        uint32_t k = layout.first;
        while (k < layout.end) {
            m_pages.emplace_back();
            SStrategyGuidePageLayout& page = m_pages.back();
            // With the title on every page switched off, only the page that holds the chapter's
            // first step gets it, and the others keep an empty title.
            if (layout.everyPage || k == layout.first)
                page.title = layout.title;
            // The first step of a page is accepted without a fit test. This guarantees that the
            // outer loop advances: a step too long for the label gets a page of its own instead of
            // being retried forever.
            page.text = steps[k].text;
            bool hasImage = false;
            if (steps[k].image >= 0) {
                page.firstImage = uint32_t(steps[k].image);
                page.endImage = page.firstImage + 1;
                hasImage = true;
            }
            ++k;
            // Adds further steps of the same chapter while they fit. The step that breaks the loop
            // is not consumed and opens the next page, and a new chapter never continues on the
            // last page of the previous one.
            while (k < layout.end) {
                // The whole page text is measured again with the new step appended, not the step
                // alone, because both share one label. The separator is a backslash followed by
                // the letter n, two characters.
                const std::string candidate = page.text + "\\n" + steps[k].text;
                if (!templatePage->FitsText(candidate))
                    break;
                // A step with a picture also needs a free slot. With two slots and three short
                // steps that have pictures 0, 1 and 2, the page closes with the range [0, 2) and
                // the third step moves to the next page, even though its text would fit. A
                // template without slots sets no such limit.
                if (slots > 0 && steps[k].image >= 0) {
                    if (hasImage && page.endImage - page.firstImage >= slots)
                        break;
                    if (!hasImage)
                        page.firstImage = uint32_t(steps[k].image);
                    // The range can simply be stretched to this picture, since any pictures
                    // between the page's first one and this one belong to steps already on the
                    // page.
                    page.endImage = uint32_t(steps[k].image) + 1;
                    hasImage = true;
                }
                page.text = candidate;
                ++k;
            }
        }
    }
    return true;
}

// Hides the contents page and the template and makes sure that a second instance exists. GoToPage
// has to run afterwards to make a page visible again.
bool CStrategyGuide::PreparePageInstances()
{
    if (std::shared_ptr<CStrategyGuidePage> contents = m_TableOfContentsPage.Lock())
        contents->SetVisible(false);
    std::shared_ptr<CStrategyGuidePage> templatePage = m_TemplatePage.Lock();
    if (!templatePage)
        return false;
    templatePage->SetVisible(false);
    m_instances[0] = templatePage;
    // The copy from an earlier activation is reused while it is still alive, so repeated entering
    // does not pile up clones under the template's parent.
    if (m_instances[1].lock())
        return true;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    HierarchyObjectPtr copy = owner ? owner->Clone(templatePage, templatePage->GetParentObject()) : nullptr;
    std::shared_ptr<CStrategyGuidePage> instance = CastByClassDescriptor<CStrategyGuidePage>(copy);
    if (!instance) {
        TOVIK_LOG(this, LOG_ERROR, "CStrategyGuide::PreparePageInstances",
                  "%s: the template page cannot be copied", GetName().c_str());
        return false;
    }
    instance->SetVisible(false);
    m_instances[1] = instance;
    return true;
}

// Not a plain getter: for a content page it switches to the other instance and fills it. Calling
// it without then showing the result would upset the alternation, and the next call could refill
// the page on screen.
std::shared_ptr<CWidget> CStrategyGuide::GetPageWidget(uint32_t index)
{
    if (index >= m_pages.size())
        return nullptr;
    if (!m_pages[index].contentPage)
        return m_TableOfContentsPage.Lock();
    // The toggle starts at 0, so the first content page uses the copy, the second the template,
    // the third the copy again. A visit to the contents page leaves the toggle as it is.
    m_instanceToggle = m_instanceToggle == 0 ? 1 : 0;
    std::shared_ptr<CStrategyGuidePage> instance = m_instances[m_instanceToggle].lock();
    // Without a copy both turns use the template, so no content page is ever shown empty.
    if (!instance)
        instance = m_instances[0].lock();
    if (instance)
        FillPage(index, instance);
    return instance;
}

// Writes every slot of the page, not just those in use, because the instance still carries the
// pictures of the page it showed before.
void CStrategyGuide::FillPage(uint32_t index, const std::shared_ptr<CStrategyGuidePage>& page)
{
    const SStrategyGuidePageLayout& layout = m_pages[index];
    page->SetContentText(layout.text);
    page->SetTitleText(layout.title);
    for (uint32_t s = 0; s < page->m_ImagePopupSwitchers.size(); ++s) {
        // With the range [4, 6) and three slots, the first two get pictures 4 and 5 and the third
        // is hidden. A page without pictures has the range [0, 0), which hides all its slots.
        const uint32_t image = layout.firstImage + s;
        std::string thumbnail;
        if (image < layout.endImage && image < m_images.size() &&
            MakeThumbnailName(m_images[image], thumbnail))
            page->SetImage(s, thumbnail, m_images[image]);
        else
            page->SetImage(s, std::string(), std::string());
    }
}

// The single place where the page changes; buttons, flicks, the table of contents and the
// show-chapter action end up here. An index out of range changes nothing.
bool CStrategyGuide::GoToPage(uint32_t index, bool instant)
{
    // This test also stops a step back from page 0: the unsigned 0 - 1 wraps to 4294967295, which
    // is beyond the page count. It has to come before GetPageWidget, so that a refused turn does
    // not switch instances.
    if (index >= m_pages.size())
        return false;
    std::shared_ptr<CWidget> shown = m_shownPage.lock();
    std::shared_ptr<CWidget> next = GetPageWidget(index);
    // When old and new page are the same widget, as when no copy exists, it must not be hidden or
    // faded out, for it is about to be shown.
    if (shown && shown != next) {
        if (instant)
            shown->SetVisible(false);
        else
            shown->FadeOut(m_PageFadeTime);
    }
    if (next) {
        if (instant) {
            next->SetVisible(true);
            // Visibility alone is not enough after a fade, so the alpha is put back to full for a
            // page shown at once.
            next->SetAlpha(1.0f);
        } else {
            next->FadeIn(m_PageFadeTime);
        }
    }
    m_currentPage = index;
    m_shownPage = next;
    UpdateNavigationWidgets(index, instant);
    UpdatePageNumberLabel(index);
    return true;
}

bool CStrategyGuide::GoToTableOfContents(bool instant)
{
    if (!m_TableOfContentsPage.Lock())
        return false;
    return GoToPage(0, instant);
}

void CStrategyGuide::UpdateNavigationWidgets(uint32_t index, bool instant)
{
    // In a guide of five pages with a table of contents, page 0 wants only the next button, page 2
    // wants all three, and page 4 wants the previous and back buttons. Adding 1 to the index,
    // rather than subtracting 1 from the count, keeps the test right for an empty page list.
    const bool contents = m_TableOfContentsPage.Lock() != nullptr;
    const struct {
        reference_ptr<CWidget>* widget;
        bool wanted;
    } entries[] = {
        {&m_PrevPageWidget, index != 0},
        {&m_NextPageWidget, index + 1 < m_pages.size()},
        {&m_BackToTableWidget, contents && index < m_pages.size() && m_pages[index].contentPage},
    };
    for (const auto& entry : entries) {
        std::shared_ptr<CWidget> widget = entry.widget->Lock();
        // A widget already in the wanted state is skipped, so turning through the middle pages
        // does not restart its fade each time.
        if (!widget || widget->IsVisibleInTree() == entry.wanted)
            continue;
        if (instant)
            widget->SetVisible(entry.wanted);
        else if (entry.wanted)
            widget->FadeIn(m_ButtonFadeTime);
        else
            widget->FadeOut(m_ButtonFadeTime);
    }
}

void CStrategyGuide::UpdatePageNumberLabel(uint32_t index)
{
    std::shared_ptr<CDynamicLabel> label = m_PageNumberLabel.Lock();
    if (!label)
        return;
    // Sixteen characters are enough for the ten digits of the largest 32-bit number and the
    // terminator.
    char number[16];
    // Shown counting from one, with the table of contents included: index 2 of 12 pages gives "3 /
    // 12" with the default divider, or "3" when the total is switched off.
    std::snprintf(number, sizeof number, "%u", index + 1);
    std::string text = number;
    if (m_DisplayTotalPageCount) {
        std::snprintf(number, sizeof number, "%u", unsigned(m_pages.size()));
        text += m_PageCountDivider + number;
    }
    label->SetText(text);
}

void CStrategyGuide::Enter()
{
    // The steps below depend on each other: pagination clears the template's label while
    // measuring, the instances are prepared next, and the page is filled and shown last. If the
    // hierarchy's root is not visible, none of them run.
    CPanel::Enter();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    HierarchyObjectPtr root = owner ? owner->GetRoot() : nullptr;
    if (!root || !root->IsVisibleInTree())
        return;
    BuildPages();
    PreparePageInstances();
    // The current page is kept between activations, so the guide reopens where it was left,
    // without a fade.
    GoToPage(m_currentPage, true);
    if (IsVisibleInTree())
        RequestFlickGesture(true);
}

void CStrategyGuide::RequestFlickGesture(bool deferred)
{
    if (!m_UseFlickGesture)
        return;
    // The wish is recorded even when registration does not follow at once; Update sees it and
    // calls again with deferred false. In the editor the wish stays set but is never acted on.
    m_flickWanted = true;
    if (deferred || m_flickRegistered || IsInEditorMap())
        return;
    // An input observer of flicks: every gesture sequence then looks for flicks, and each recognised one
    // reaches OnInputGestureRecognized with its velocity, wherever it lands.
    if (std::shared_ptr<IWidgetsInputManager> manager = GuideWidgetsInput())
        manager->AddInputObserver(GetSelfObject(), {GESTURE_FLICK});
    m_flickRegistered = true;
}

void CStrategyGuide::ReleaseFlickGesture()
{
    // Cleared before the early return, so that a request which Update has not yet served is
    // withdrawn as well. Repeated calls are harmless, which matters because hiding, leaving and
    // detaching can follow one another.
    m_flickWanted = false;
    if (!m_flickRegistered)
        return;
    if (std::shared_ptr<IWidgetsInputManager> manager = GuideWidgetsInput())
        manager->RemoveInputObserver(GetSelfObject());
    m_flickRegistered = false;
}

void CStrategyGuide::Update(float dt)
{
    CPanel::Update(dt);
    if (!IsInEditorMap() && m_flickWanted && !m_flickRegistered)
        RequestFlickGesture(false);
}

void CStrategyGuide::Leave()
{
    CPanel::Leave();
    ReleaseFlickGesture();
}

void CStrategyGuide::DetachAll()
{
    CPanel::DetachAll();
    ReleaseFlickGesture();
}

void CStrategyGuide::UpdateGfxVisibility()
{
    CPanel::UpdateGfxVisibility();
    if (IsVisibleInTree())
        RequestFlickGesture(true);
    else
        ReleaseFlickGesture();
}

void CStrategyGuide::Show(const SEventCallInfo& info)
{
    CPanel::Show(info);
    RequestFlickGesture(true);
}

void CStrategyGuide::MakeVisible()
{
    CPanel::MakeVisible();
    RequestFlickGesture(true);
}

void CStrategyGuide::Hide()
{
    CPanel::Hide();
    ReleaseFlickGesture();
}

void CStrategyGuide::OnInputGestureRecognized(const std::shared_ptr<CWidget>& widget,
                                              SGestureEventInfo* record)
{
    // A flick that a widget expecting flicks has taken is that widget's.
    if (!record || record->gestureId != GESTURE_FLICK || widget)
        return;
    // The observer hears flicks from anywhere on the screen, so the guide itself must check that
    // it is visible, takes input and lies under the flick's position.
    if (!IsVisibleInTree() || !AcceptsInput() || GetNoInput())
        return;
    if (!HitTest(record->position.x, record->position.y))
        return;
    // A flick to the right turns back, to the left forward; a vertical, zero or tied one does nothing.
    switch (GetVec2Direction(static_cast<const SFlickGestureEventInfo*>(record)->velocity)) {
    case 1:
        // No range check is needed at either end, since GoToPage refuses both the wrapped index
        // before page 0 and the one past the last page.
        GoToPage(m_currentPage - 1, false);
        break;
    case 0:
        GoToPage(m_currentPage + 1, false);
        break;
    default:
        break;
    }
}

void CStrategyGuide::PostLoad()
{
    CPanel::PostLoad();
    // In editor mode the buttons stay unconnected, so a click there does not turn pages.
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner || owner->IsEditorMode())
        return;
    // PostLoad can run more than once for the same guide: each widget is connected once, so that a click
    // turns one page.
    std::shared_ptr<CRttiClass> self = GetSelf();
    const auto connect = [&self](const std::shared_ptr<CWidget>& widget, const std::string& function) {
        if (widget)
            widget->ConnectTriggerOnce("OnClick", self, function);
    };
    // These strings must match the function names bound in the class description at the end;
    // renaming a handler means changing both.
    connect(m_PrevPageWidget.Lock(), "OnPrevWidgetClick");
    connect(m_NextPageWidget.Lock(), "OnNextWidgetClick");
    connect(m_BackToTableWidget.Lock(), "OnBackToTableWidgetClick");
}

void CStrategyGuide::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CPanel::CollectFontUsage(records);
    if (std::shared_ptr<CDynamicLabel> label = m_PageNumberLabel.Lock()) {
        // All ten digits are listed because page numbers are composed at run time. The divider is
        // recorded even when the total count is switched off.
        records.emplace_back(label->GetFontName(), "0123456789");
        records.emplace_back(label->GetFontName(), m_PageCountDivider);
    }
    std::shared_ptr<CStrategyGuidePage> templatePage = m_TemplatePage.Lock();
    if (!templatePage)
        return;
    std::string titleFont, contentFont;
    templatePage->GetTitleFontName(titleFont);
    templatePage->GetContentFontName(contentFont);
    // Chapters are gathered directly rather than taken from the built pages, so this works before
    // any activation. The title and step keys are recorded as they stand, not the texts they
    // resolve to.
    for (const std::shared_ptr<CStrategyGuideChapter>& chapter : CollectChapters()) {
        records.emplace_back(titleFont, chapter->m_ChapterTitle);
        for (const std::string& step : chapter->m_ChapterSteps)
            records.emplace_back(contentFont, step);
    }
}

TOVIK_IMPLEMENT_CLASS(CStrategyGuide, 0)
{
    bind.Function(MakeFunctionDef("OnNextWidgetClick", &CStrategyGuide::OnNextWidgetClick));
    bind.Function(MakeFunctionDef("OnPrevWidgetClick", &CStrategyGuide::OnPrevWidgetClick));
    bind.Function(MakeFunctionDef("OnBackToTableWidgetClick", &CStrategyGuide::OnBackToTableWidgetClick));
    bind.Field("Page Number Label", &CStrategyGuide::m_PageNumberLabel);
    bind.Field("Prev Page Widget", &CStrategyGuide::m_PrevPageWidget);
    bind.Field("Next Page Widget", &CStrategyGuide::m_NextPageWidget);
    bind.Field("Back To Table Of Content Widget", &CStrategyGuide::m_BackToTableWidget);
    bind.Field("Table Of Contents Page", &CStrategyGuide::m_TableOfContentsPage);
    bind.Field("Template Page", &CStrategyGuide::m_TemplatePage);
    bind.Field("Page Fade Time", &CStrategyGuide::m_PageFadeTime);
    bind.Field("Button Fade Time", &CStrategyGuide::m_ButtonFadeTime);
    bind.Field("Use Flick Gesture", &CStrategyGuide::m_UseFlickGesture);
    bind.Field("Display Total Page Count", &CStrategyGuide::m_DisplayTotalPageCount)
        .Description("If set to true, label will add page count to displayed information. \nFormat: "
                     "PageNumber<Page Count Divider>PageCount");
    bind.Field("Page Count Divider", &CStrategyGuide::m_PageCountDivider)
        .Description("Custom divider string used when displaying PageCount.\n Default: ' / ' ");
}

// ---- CShowStrategyGuideChapterAction ----------------------------------------------------------------------

bool CShowStrategyGuideChapterAction::Execute()
{
    std::shared_ptr<CStrategyGuide> guide = m_Target.Lock();
    std::shared_ptr<CStrategyGuideChapter> chapter = m_Chapter.Lock();
    // Failure is reported only for an unresolved guide or chapter.
    if (!guide || !chapter)
        return false;
    const std::vector<uint32_t>& starts = guide->GetChapterStartPages();
    // The start pages are empty until the guide has been paginated; until then the action changes
    // no page and still returns true.
    if (chapter->m_chapterIndex < starts.size())
        guide->GoToPage(starts[chapter->m_chapterIndex], false);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CShowStrategyGuideChapterAction, 0)
{
    bind.Field("Target", &CShowStrategyGuideChapterAction::m_Target);
    bind.Field("Chapter", &CShowStrategyGuideChapterAction::m_Chapter);
}

} // namespace Tovik
