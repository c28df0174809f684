// The slide cipher field: one reel of a symbol cipher, a vertical strip of up to twelve symbol images of
// which three show (the current symbol in the middle). A click above the middle symbol's centre slides the
// strip down a symbol, below it up a symbol; each step shifts the drawn strip by a quarter of the field's
// height and deals the images again, so the strip seems to scroll without end. The field itself stays where
// it rests, so that a save taken in the middle of a slide holds the field's own place. Coming to rest on a
// solution symbol runs "OnCorrectSymbolSet" and fires "OnSolved"; other games slide it by several steps as a
// dial.
#pragma once

#include "game/scene/logic_object.h"
#include "minigames/framework/minigames_library.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class IGfxImage2D;

class CCipherSlideField : public CGameObject {
    TOVIK_CLASS(CCipherSlideField, CGameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int kMaxSymbols = 12;
    static constexpr int kSlots = 4;
    // Slide states.
    static constexpr int kIdle = 0;
    static constexpr int kSlidingDown = 1; // towards lower indices
    static constexpr int kSlidingUp = 2;   // towards higher indices
    // The cursor entry the hover cursors take.
    static constexpr int32_t kCursorEntry = 8;

    CCipherSlideField();
    ~CCipherSlideField() override;

    bool IsInFlight(float& remaining) const override;
    // Ends a running slide at once on its landing symbol.
    void FinishFlight() override;
    void Update(float dt) override;
    // Deals the images; the first load in play puts "current" and "target" on "Initial position". Counts
    // and saved indices outside their ranges are brought into them (logged).
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void DetachAll() override;
    // The render group of a drag; the field never follows one.
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo*) override {}
    void DragEnd(SDragGestureEventInfo*) override {}
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseMoveOver(const vec2* position) override;
    // A left or touch click while idle: above the split line slides down one symbol, below it up one.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    // Script function "Solve": the solution shown at once, reported as right.
    virtual void Solve();

    // Slide commands, refused unless the field rests ("target" = "current", idle) and n is not 0.
    void SlideUpBy(int n);
    void SlideDownBy(int n);
    // Script functions "SlideUp" and "SlideDown": one symbol.
    void SlideUpOne() { SlideUpBy(1); }
    void SlideDownOne() { SlideDownBy(1); }
    // Slides by the plain distance (no wrap-around shortcut) to "Initial position" or "Solution position";
    // a longest time above 0 shortens the slide to the solution to last no longer (a skip's show).
    void GoToInitialPosition();
    void GoToSolutionPosition(float longest = 0.0f);
    bool IsSliding() const { return m_slideState != kIdle; }
    // "current" is "Solution position" or "Solution position 2".
    bool IsAtSolution() const;

    // The world y of the line through the current symbol's centre.
    float GetSplitLine();
    int GetSlideState() const { return m_slideState; }
    const std::shared_ptr<IGfxImage2D>& GetSymbolImage(int slot) const { return m_images[size_t(slot)]; }
    // The symbol index a number wraps to on the strip.
    int Wrap(int index) const;

    std::array<std::string, kMaxSymbols> m_Textures;
    int32_t m_CursorUp = 0;
    int32_t m_CursorDown = 0;
    int32_t m_InitialPosition = 0;
    int32_t m_SolutionPosition = 0;
    int32_t m_SolutionPosition2 = -1;
    int32_t m_SymbolCount = 10;
    int32_t m_Current = 0;
    int32_t m_Target = 0;
    bool m_LoadedFromSave = false;
    static constexpr float kDefaultSwitchTime = 1.0f;
    float m_SwitchTime = kDefaultSwitchTime;

private:
    void SlideTo(int goal);
    void RebuildSymbolImages();
    void PlaceImages();
    // The drawn strip shifted that far down from its rest (negative: up), in the field's own frame.
    void ShiftStrip(float shift);
    void ShowEdgeImages(bool topShown);
    void StartDownStep();
    void ReportRest();
    bool IsInEditor() const;
    vec2 PointerPosition() const;
    void RequestCursor(int mode);

    int m_slideState = kIdle;
    float m_stepElapsed = 0.0f;
    float m_stepDuration = 0.0f;
    // The running step's shift of the drawn strip, from and to.
    float m_stepStart = 0.0f;
    float m_stepEnd = 0.0f;
    float m_stripShift = 0.0f;
    int m_hoverCursor = 0;
    std::array<std::shared_ptr<IGfxImage2D>, kSlots> m_images;
};

} // namespace Tovik
