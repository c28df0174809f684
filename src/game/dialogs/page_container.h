// Paged panels: CPageContainer shows one of its child pages at a time and cross-fades to another, fading
// its next and previous buttons by whether a page lies beyond; CPage runs its "OnShow" actions when it has
// faded in; three actions turn pages from events; CPageNumberLabel shows the page number.
#pragma once

#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"

#include <cstdint>

namespace Tovik {

class CPageContainer : public CPanel {
    TOVIK_CLASS(CPageContainer, CPanel)
public:
    static constexpr float kTurnFade = 0.125f;

    void PostLoad() override;

    virtual void ShowNextPage();
    virtual void ShowPrevPage();
    virtual void ShowFirstPage();
    virtual void ShowLastPage();
    virtual void ShowPage(uint32_t page);

    // The number of pages (the common page is none of them) and the first visible one (0: none).
    uint32_t GetPageCount() const;
    uint32_t GetCurrentPage() const;
    // Fires "OnShowNewPage".
    void OnNewPage();

    bool m_HasCommonPage = false;
    reference_ptr<CWidget> m_NextButton;
    reference_ptr<CWidget> m_PrevButton;
    bool m_Initialised = false;
};

class CPage : public CPanel {
    TOVIK_CLASS(CPage, CPanel)
public:
    // Runs the actions under "OnShow".
    void OnShowPage();
};

// The base of the page actions: the container named, or the nearest one above when none is named.
class CPageContainerAction : public CActionLogic {
    TOVIK_CLASS(CPageContainerAction, CActionLogic)
public:
    bool ProbeTest() override { return false; }
    std::shared_ptr<CPageContainer> FindContainer();

    reference_ptr<CPageContainer> m_PageContainer;
};

class CShowNextPageAction : public CPageContainerAction {
    TOVIK_CLASS(CShowNextPageAction, CPageContainerAction)
public:
    bool Execute() override;
};

class CShowPrevPageAction : public CPageContainerAction {
    TOVIK_CLASS(CShowPrevPageAction, CPageContainerAction)
public:
    bool Execute() override;
};

class CShowPageAction : public CPageContainerAction {
    TOVIK_CLASS(CShowPageAction, CPageContainerAction)
public:
    bool Execute() override;

    int32_t m_PageNumber = 1;
};

class CPageNumberLabel : public CLabel {
    TOVIK_CLASS(CPageNumberLabel, CLabel)
public:
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // The map became active: the number is shown anew.
    void Enter() override;
    void PostLoad() override;

    std::shared_ptr<CPageContainer> FindContainer();
    void UpdatePageNumber();

    reference_ptr<CPageContainer> m_PageContainer;
    bool m_DisplayPageCount = false;
    std::string m_Divider = " / ";
};

} // namespace Tovik
