// The book: CBook (leaves of an even front and an odd back page, turned forward and back with queued
// leaves, drags coordinated, switchers faded, glides between three positions), CBookPage (one side of a
// leaf: the squash of a turn, clicks, drags and flicks) and CBookPageSwitcher (the next and previous arrows).
#pragma once

#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CBookPage;
class CBookPageSwitcher;

class CBook : public CPanel {
    TOVIK_CLASS(CBook, CPanel)
public:
    static constexpr float kSwitcherFade = 0.1f;

    CBook();
    ~CBook() override;

    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    int32_t GetLeftPage() const { return m_CurrentPage % 2 == 0 ? m_CurrentPage - 1 : m_CurrentPage; }
    int32_t GetRightPage() const { return m_CurrentPage % 2 != 0 ? m_CurrentPage + 1 : m_CurrentPage; }
    static int32_t GetOtherSide(int32_t i) { return i % 2 == 0 ? i + 1 : i - 1; }
    bool IsValidPageIndex(int32_t i) const { return i >= 0 && i < int32_t(m_Pages.size()); }
    bool CanGoForward() const;
    bool CanGoBack() const;

    bool IsAnyPageFlippingForward();
    bool IsAnyPageFlippingBackward();
    bool IsAnyPageDragged();
    bool IsOtherLeafFlipping(int32_t i);
    bool HasPageToShowAhead();
    bool HasPageToShowBehind();
    // Some page on show still holds something to do.
    bool IsHintOnShownPage();

    void TurnForward();
    void TurnBack();
    bool CanStartDrag(int32_t i);
    void OnDragBegin(int32_t i, bool isRightPage);
    void SetFlipProgress(int32_t i, float progress, bool forward);
    void EndDrag(int32_t i, float progress, bool forward, bool flick);
    void OnFlipFinished(int32_t i, bool arrived);

    void UpdateSwitchers(bool canGoBack, bool canGoForward);
    void UpdatePageVisibility();
    void ApplyCustomPosition();
    bool IsGliding() const { return m_gliding; }

    std::vector<reference_ptr<CBookPage>> m_Pages;
    std::vector<reference_ptr<CBookPageSwitcher>> m_Switchers;
    int32_t m_CurrentPage = 0;
    bool m_UseCustomPositions = false;
    vec2 m_OnFrontCover;
    vec2 m_OnNormalPage;
    vec2 m_OnBackCover;
    float m_FlipTime = 1.0f;
    bool m_AllowClosingOnFront = true;
    bool m_AllowClosingOnBack = true;

private:
    std::shared_ptr<CBookPage> PageAt(int32_t i);
    void StartGlide(const vec2& from, const vec2& to, float startTime = 0.0f);
    void RefreshLook();

    bool m_gliding = false;
    float m_glideTime = 0.0f;
    vec2 m_glideStart;
    vec2 m_glideTarget;
};

class CBookPage : public CPanel {
    TOVIK_CLASS(CBookPage, CPanel)
public:
    static constexpr int kDragGesture = 1;
    static constexpr int kPageRenderLayer = 7;

    CBookPage();
    ~CBookPage() override;

    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    void SetBook(const std::shared_ptr<CBook>& book) { m_book = book; }
    void StartFlipForward();
    void StartFlipBackward();
    void SetFlipState(float progress, bool forward, bool flick);
    void ApplyFlipScale(float progress, bool forward);
    void Show();
    void Hide();
    bool NeedsShowing() const;
    bool IsRightPage() const { return m_pageIndex >= 0 && m_pageIndex % 2 == 0; }

    bool IsFlippingForward() const { return m_flippingForward; }
    bool IsFlippingBackward() const { return m_flippingBackward; }
    bool IsFlipping() const { return m_flippingForward || m_flippingBackward; }
    bool IsDragged() const { return m_dragged; }
    float GetFlipTime() const { return m_flipTime; }
    float GetFlipDuration() const { return m_flipDuration; }
    void RaiseFlipTime(float time) { m_flipTime = time > m_flipTime ? time : m_flipTime; }
    void SetPageIndex(int32_t index) { m_pageIndex = index; }
    void SetFlipDuration(float duration) { m_flipDuration = duration; }
    int32_t GetPageIndex() const { return m_pageIndex; }

    bool m_Required = false;
    bool m_Visited = false;
    bool m_Active = false;

private:
    vec2 DragPoint(const SDragGestureEventInfo& info);
    // The progress of the drag the turning way (0 the other way).
    float DragProgress(const vec2& point) const;
    void ReleaseDrag(SDragGestureEventInfo* info);

    bool m_flippingForward = false;
    bool m_flippingBackward = false;
    float m_flipTime = 0.0f;
    float m_flipDuration = 0.0f;
    int32_t m_pageIndex = -1;
    std::weak_ptr<CBook> m_book;
    vec2 m_dragStart;
    bool m_dragged = false;
    float m_dragTime = 0.0f;
};

class CBookPageSwitcher : public CGameObject {
    TOVIK_CLASS(CBookPageSwitcher, CGameObject)
public:
    CBookPageSwitcher();
    ~CBookPageSwitcher() override;

    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // A faded-out switcher stays in the scene, fully transparent.
    void FadeOutDone() override;
    // The arrow towards a page that still has to be seen, or that holds something to do, while the pages
    // on show hold nothing.
    bool IsHintTarget() const;
    bool HasHintAction() const override;

    void SetBook(const std::shared_ptr<CBook>& book) { m_book = book; }

    int32_t m_SwitcherType = 0;

private:
    std::weak_ptr<CBook> m_book;
};

} // namespace Tovik
