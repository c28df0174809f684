// CScrollImage: the image carousel: one image of a list over the whole widget, swiped horizontally to
// the next or previous one with wrap-around, an optional automatic page turn and a row of page dots.
#pragma once

#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IGfxImage2D;

class CScrollImage : public CWidget {
    TOVIK_CLASS(CScrollImage, CWidget)
public:
    static constexpr uint32_t kAutoScroll = 0x80;
    // A release faster than this (units per second) turns the page.
    static constexpr float kSwipeSpeed = 400.0f;
    // Seconds a page animation takes per page of distance.
    static constexpr float kSecondsPerPage = 0.5f;

    CScrollImage();
    ~CScrollImage() override;

    // Overrides of the bases.
    void Update(float dt) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    // The swipe; the drag hooks replace the widget's own, which would move the whole widget.
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    // A press pauses the automatic turn.
    void HandleGestureStart(SGestureEventRecord* record) override;
    void HandleGestureEnd(SGestureEventRecord* record) override;
    void HandleGestureCancel(SGestureEventRecord* record) override;
    // Tap, drag and press.
    void GetExpectedGestures(std::set<int>& gestures) override;

    void AnimateToNextPage();
    void AnimateToPreviousPage();
    void AnimateToNearestPage();
    void LayoutPages();
    void UpdateDots();
    void RebuildDrawables();

    bool IsAutoScroll() const { return (GetObjectWord() & kAutoScroll) != 0; }
    float GetPagePosition() const { return m_Position; }
    // Sets the position in pages and lays the pages out.
    void SetPagePosition(float position);
    bool IsSwiping() const { return m_Dragging; }
    bool IsPressed() const { return m_Pressed; }
    bool IsAnimating() const { return m_Animating; }
    float GetAnimationTarget() const { return m_AnimTarget; }
    float GetAnimationDuration() const { return m_AnimDuration; }
    float GetCountdown() const { return m_Countdown; }
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetPages() const { return m_Pages; }
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetDots() const { return m_Dots; }

    float m_AutoScrollTime = 2.0f;
    vec2 m_DotsPositionInPercent{50.0f, 85.0f};
    std::string m_UsedDotFilename;
    std::string m_UnusedDotFilename;
    std::vector<std::string> m_Images;

private:
    // Starts an animation from the current position to the target page.
    void AnimateTo(float target);
    void EndSwipeCommon();
    void OnPressEnd(SGestureEventRecord* record);

    std::vector<std::shared_ptr<IGfxImage2D>> m_Pages;
    std::vector<std::shared_ptr<IGfxImage2D>> m_Dots;
    float m_Position = 0.0f;
    bool m_Dragging = false;
    vec2 m_SwipeStart;
    float m_SwipeStartPosition = 0.0f;
    float m_SwipeVelocity = 0.0f;
    bool m_Pressed = false;
    float m_Countdown = 2.0f;
    bool m_Animating = false;
    float m_AnimStart = 0.0f;
    float m_AnimTarget = 0.0f;
    float m_AnimDuration = 0.0f;
    float m_AnimElapsed = 0.0f;
};

} // namespace Tovik
