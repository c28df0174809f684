// The strategy guide: CStrategyGuideChapter (a title and steps as text keys), CStrategyGuidePage (the
// page layout and the measure of what fits), CStrategyGuidePopupSwitcher (a thumbnail opening its full
// picture), CStrategyGuide (pagination at activation, two alternating page instances, navigation and the
// page number) and CShowStrategyGuideChapterAction.
#pragma once

#include "game/hud/zoom_switcher.h"
#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"
#include "widgets/widgets_input_observer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CStrategyGuideChapter : public CHierarchyObject {
    TOVIK_CLASS(CStrategyGuideChapter, CHierarchyObject)
public:
    std::string m_ChapterTitle;
    std::vector<std::string> m_ChapterSteps;
    bool m_ShowTitleOnEveryPage = true;
    uint32_t m_chapterIndex = 0;
};

class CStrategyGuidePopupSwitcher : public CPopupSwitcher {
    TOVIK_CLASS(CStrategyGuidePopupSwitcher, CPopupSwitcher)
public:
    // Gives the pop-up the full picture, then opens it as any pop-up switcher.
    void OpenZoom() override;

    std::string m_pictureName;
};

class CStrategyGuidePage : public CPanel {
    TOVIK_CLASS(CStrategyGuidePage, CPanel)
public:
    bool SetTitleText(const std::string& text);
    bool SetContentText(const std::string& text);
    bool GetTitleFontName(std::string& out);
    bool GetContentFontName(std::string& out);
    bool SetImage(uint32_t slot, const std::string& thumbnail, const std::string& picture);
    // Whether the text fits the content label; the label is left empty.
    bool FitsText(const std::string& text);

    reference_ptr<CDynamicLabel> m_TitleLabel;
    reference_ptr<CDynamicLabel> m_ContentLabel;
    std::vector<reference_ptr<CStrategyGuidePopupSwitcher>> m_ImagePopupSwitchers;
};

struct SStrategyGuidePageLayout {
    std::string title;
    std::string text;
    uint32_t firstImage = 0;
    uint32_t endImage = 0;
    bool contentPage = true;
};

class CStrategyGuide : public CPanel, public IWidgetsInputObserver {
    TOVIK_CLASS(CStrategyGuide, CPanel)
public:
    CStrategyGuide();
    ~CStrategyGuide() override;

    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    void Enter() override;
    void PostLoad() override;

    // The flick listener: while the guide is shown it watches every gesture sequence for flicks, and a
    // horizontal flick over it turns the page. Showing asks for the listener, registered by the next
    // Update (never in the editor, never with "Use Flick Gesture" false); hiding, leaving and detaching
    // release it; a visibility refresh does either by the visibility in the tree.
    void Update(float dt) override;
    void Leave() override;
    void DetachAll() override;
    void UpdateGfxVisibility() override;
    void Show(const SEventCallInfo& info) override;
    void MakeVisible() override;
    void Hide() override;
    void RequestFlickGesture(bool deferred);
    void ReleaseFlickGesture();
    bool IsFlickListenerRegistered() const { return m_flickRegistered; }
    bool IsFlickListenerWanted() const { return m_flickWanted; }
    // The input routing's report of a recognised gesture; widget is the one that took it, if any.
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;

    void OnNextWidgetClick() { GoToPage(m_currentPage + 1, false); }
    void OnPrevWidgetClick() { GoToPage(m_currentPage - 1, false); }
    void OnBackToTableWidgetClick() { GoToTableOfContents(false); }
    bool GoToPage(uint32_t index, bool instant);
    bool GoToTableOfContents(bool instant);

    bool BuildPages();
    bool PreparePageInstances();
    const std::vector<SStrategyGuidePageLayout>& GetPages() const { return m_pages; }
    const std::vector<std::string>& GetImages() const { return m_images; }
    const std::vector<uint32_t>& GetChapterStartPages() const { return m_chapterStartPages; }
    uint32_t GetCurrentPage() const { return m_currentPage; }
    std::shared_ptr<CWidget> GetShownPage() const { return m_shownPage.lock(); }
    // "_thumb" before the last "." of the picture name (appended without one); false for an empty name.
    static bool MakeThumbnailName(const std::string& picture, std::string& thumbnail);

    reference_ptr<CDynamicLabel> m_PageNumberLabel;
    reference_ptr<CWidget> m_PrevPageWidget;
    reference_ptr<CWidget> m_NextPageWidget;
    reference_ptr<CWidget> m_BackToTableWidget;
    reference_ptr<CStrategyGuidePage> m_TableOfContentsPage;
    reference_ptr<CStrategyGuidePage> m_TemplatePage;
    float m_PageFadeTime = 0.125f;
    float m_ButtonFadeTime = 0.125f;
    bool m_UseFlickGesture = true;
    bool m_DisplayTotalPageCount = true;
    std::string m_PageCountDivider = " / ";

private:
    std::vector<std::shared_ptr<CStrategyGuideChapter>> CollectChapters();
    std::shared_ptr<CWidget> GetPageWidget(uint32_t index);
    void FillPage(uint32_t index, const std::shared_ptr<CStrategyGuidePage>& page);
    void UpdateNavigationWidgets(uint32_t index, bool instant);
    void UpdatePageNumberLabel(uint32_t index);

    std::weak_ptr<CStrategyGuidePage> m_instances[2];
    std::weak_ptr<CWidget> m_shownPage;
    std::vector<SStrategyGuidePageLayout> m_pages;
    std::vector<std::string> m_images;
    std::vector<uint32_t> m_chapterStartPages;
    uint32_t m_currentPage = 0;
    int32_t m_instanceToggle = 0;
    bool m_flickRegistered = false;
    bool m_flickWanted = false;
};

class CShowStrategyGuideChapterAction : public CActionLogic {
    TOVIK_CLASS(CShowStrategyGuideChapterAction, CActionLogic)
public:
    bool ProbeTest() override { return false; }
    bool Execute() override;

    reference_ptr<CStrategyGuide> m_Target;
    reference_ptr<CStrategyGuideChapter> m_Chapter;
};

} // namespace Tovik
