// The diary: CDiary (the journal panel and its unread mark), CDiaryTab (one section, paged by a two-phase
// flip), CDiaryPage and CDiaryPageContent (what the story unlocks), CDiaryPageNumber (the page label) and
// CDiaryButton (the HUD button whose state machine opens and closes the diary).
#pragma once

#include "reflection/reference_ptr.h"
#include "scenario/scenario.h"
#include "widgets/button.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CCustomAction;
class CDiaryButton;
class CDiaryPage;
class CDiaryPageGenerator;
class CDiaryTab;
class CScenario;

class CDiary : public CPanel {
    TOVIK_CLASS(CDiary, CPanel)
public:
    CDiary();
    ~CDiary() override;

    // The diary that loaded last, while it lives.
    static std::shared_ptr<CDiary> GetInstance();

    void OnCreated(bool loading) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    // Turns the next opening to that tab and page, tells the button and marks the content unread.
    virtual void NotifyContentAdded(const std::shared_ptr<CDiaryTab>& tab,
                                    const std::shared_ptr<CDiaryPage>& page);
    virtual void MarkContentRead();
    virtual bool HasUnreadContent() const { return m_UnreadContent; }
    virtual void SetDiaryButton(reference_ptr<CDiaryButton> button);
    // Shows that direct child tab (matched by identifier) and hides the others.
    virtual void ShowTab(const std::shared_ptr<CDiaryTab>& tab);
    virtual bool IsFullyShown();
    virtual bool IsShown();
    std::shared_ptr<CDiaryButton> GetDiaryButton() { return m_DiaryButton.Lock(); }

    bool m_UnreadContent = false;
    reference_ptr<CDiaryButton> m_DiaryButton;
    bool m_GameInitialized = false;

private:
    float EffectiveAlpha();
};

class CDiaryPage : public CWidget {
    TOVIK_CLASS(CDiaryPage, CWidget)
public:
    void PostLoad() override;

    // Shows the page, records the unlock and hands the page to its tab (every time).
    virtual void Unlock(const std::shared_ptr<CHierarchyObject>& source);
    virtual bool IsUnlocked() const { return m_Unlocked; }
    virtual void SetPageNumber(int32_t number);
    virtual int32_t GetPageNumber() const { return m_PageNumber; }
    std::shared_ptr<CDiaryTab> GetTab() const;
    // Makes the tab above show this page.
    void ShowInTab();

    bool m_Unlocked = false;
    int32_t m_PageNumber = -1;
};

class CDiaryPageContent : public CWidget {
    TOVIK_CLASS(CDiaryPageContent, CWidget)
public:
    void PostLoad() override;

    virtual void Unlock();
    virtual bool IsUnlocked() const { return m_Unlocked; }
    std::shared_ptr<CDiaryPage> GetPage() const;
    void SetVisibleProperty(bool visible);

    bool m_Unlocked = false;
};

// The strict order of a tab's pages: by stored page number; a reference that does not resolve is
// ordered against nothing.
bool CompareDiaryPagesByNumber(reference_ptr<CDiaryPage> first, reference_ptr<CDiaryPage> second);

class CDiaryTab : public CWidget {
    TOVIK_CLASS(CDiaryTab, CWidget)
public:
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // Never at rest while its quit actions are still to run (it is in flight then, once shown): the
    // widget's answer otherwise.
    bool IsAtRest() const override
    {
        return (m_quitActionsDone || m_QuitActions.IsNull()) && CWidget::IsAtRest();
    }
    void Enter() override;
    void PostLoad() override;

    virtual void ShowNextPage();
    virtual void ShowPreviousPage();
    virtual bool ShowPage(reference_ptr<CDiaryPage> page);
    virtual bool SetCurrentPage(uint32_t index);
    virtual bool HasNextPage();
    virtual bool HasPreviousPage();
    // The turn itself: shows the current page (called by the switch scenario at the moment of the turn).
    virtual void SwitchPages();
    virtual void PlaySwitchPageScenario();
    // An unlocked page (empty: new generated content) is filed and the diary told.
    virtual void OnPageUnlocked(reference_ptr<CDiaryPage> page);
    virtual std::shared_ptr<CDiary> GetDiary();

    // The common start of a page step (+1 or -1): a generated tab asks its generator for the page and a
    // tab without a current page shows one; true when the tab's own index may move now (a page lies that
    // way and the switch scenario is idle).
    bool StartPageStep(int step);
    bool IsInEditor() const;
    int GetCurrentPage();
    int GetPageCount();
    bool HasCurrentPage() { return GetCurrentPage() >= 0; }
    void ShowTemplatePage();
    void ShowInDiary();
    std::shared_ptr<CScenario> GetContentChangedScenario() { return m_ContentChangedScenario.Lock(); }
    std::shared_ptr<CDiaryPageGenerator> GetPageGenerator() { return m_pageGenerator.Lock(); }
    // The pages flipped through: every page in the editor, the unlocked ones in play.
    const std::vector<reference_ptr<CDiaryPage>>& PageList() const;
    const std::vector<reference_ptr<CDiaryPage>>& UnlockedPages() const { return m_unlockedPages; }

    int32_t m_CurrentPage = -1;
    reference_ptr<CScenario> m_SwitchPageScenario;
    reference_ptr<IHierarchyObject> m_ActivePageWidget;
    reference_ptr<IHierarchyObject> m_AllPagesWidget;
    reference_ptr<CWidget> m_TemplatePage;
    reference_ptr<CScenario> m_ContentChangedScenario;
    reference_ptr<CCustomAction> m_QuitActions;

private:
    void FindPageGenerator();
    void CollectPages();
    // Warns at load of a tab that an arrow of its map turns while its page turn can never run.
    void WarnOfPageTurnsThatNeverRun();
    void EnsureCurrentPage();
    void RenumberPages();
    bool IsQuitPending() const;
    int UnlockedCount() const { return int(m_unlockedPages.size()); }

    bool m_activated = false;
    reference_ptr<CDiaryPageGenerator> m_pageGenerator;
    reference_ptr<CDiary> m_diary;
    std::vector<reference_ptr<CDiaryPage>> m_allPages;
    std::vector<reference_ptr<CDiaryPage>> m_unlockedPages;
    bool m_quitActionsDone = false;
    int32_t m_pageCount = 0;
};

// What the game's log and the pack tool say of a diary tab that an arrow ('arrow', a
// CChangeDiaryPageAction) turns but whose page turn never runs: it names no "Switch page scenario"
// (scenario empty), or that scenario runs no CSwitchDiaryPageAction of the tab.
std::string DiaryTabTurnsNoPageMistake(const std::string& file, const std::string& tab,
                                       const std::string& tabClass, const std::string& arrow,
                                       const std::string& scenario);

class CDiaryPageNumber : public CLabel {
    TOVIK_CLASS(CDiaryPageNumber, CLabel)
public:
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;

    void UpdateText();
    void FindTab();

    int32_t m_PageNumberType = 0;
    bool m_DisplayPageCount = false;
    std::string m_Divider = " / ";

private:
    reference_ptr<CDiaryTab> m_tab;
};

// Updates every page number label in the object's subtree.
void RefreshDiaryPageNumbers(const std::shared_ptr<CHierarchyObject>& object);

class CDiaryButton : public CButton {
    TOVIK_CLASS(CDiaryButton, CButton)
public:
    static constexpr double kStepInterval = 0.05;

    CDiaryButton();
    ~CDiaryButton() override;

    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    virtual void NotifyContentAdded(const std::shared_ptr<CDiaryTab>& tab);
    virtual void ClearNewContent() { m_newContentWanted = false; }
    virtual void OpenDiary();
    virtual void CloseDiary();
    virtual void SetHovered() { m_hovered = true; }
    virtual void ClearHovered() { m_hovered = false; }
    // Opens a diary that is not fully shown, closes one that is (script function "DoToggleAction").
    virtual void DoToggleAction();
    virtual bool HasUnreadContent();
    virtual void SetDiary(reference_ptr<CDiary> diary);
    virtual void CheckFinishedScenario();
    bool IsOpenOrCloseScenarioPlaying();
    std::shared_ptr<CDiary> GetDiary();

    // The machine's states, for the tests and the HUD.
    bool IsDiaryOpen() const { return m_diaryOpen; }
    bool IsOpenRequested() const { return m_openRequested; }
    bool IsHighlightShown() const { return m_highlightShown; }
    bool IsNewContentShown() const { return m_newContentShown; }
    bool IsNewContentWanted() const { return m_newContentWanted; }
    size_t GetQueuedScenarioCount() const { return m_scenarioQueue.size(); }

    reference_ptr<CScenario> m_OpenDiaryScenario;
    reference_ptr<CScenario> m_CloseDiaryScenario;
    reference_ptr<CScenario> m_HighlightEnableScenario;
    reference_ptr<CScenario> m_HighlightDisableScenario;
    reference_ptr<CScenario> m_NewContentEnableScenario;
    reference_ptr<CScenario> m_NewContentDisableScenario;
    bool m_BlockClosingWithButton = false;

private:
    void AdvanceState();
    bool PlayScenario(reference_ptr<CScenario>& scenario);
    bool IsCurrentScenarioPlaying();
    bool HasOpenState() const;
    // Hides the new-content notice and the highlight before anything else plays; true when a scenario
    // started.
    bool HideNotices();

    bool m_diaryOpen = false;
    bool m_openRequested = false;
    bool m_highlightShown = false;
    bool m_hovered = false;
    bool m_newContentShown = false;
    bool m_newContentWanted = false;
    double m_stepTimer = 0.0;
    std::weak_ptr<CDiary> m_diary;
    std::vector<reference_ptr<CScenario>> m_scenarioQueue;
    reference_ptr<CScenario> m_currentScenario;
};

} // namespace Tovik
