// The second slide cipher field: a strip of symbol images from a list of any length that scrolls on along
// one axis (vertical, or horizontal). A finger drags and flings it; it glides on, slowing each time a symbol
// passes, and snaps onto the nearest symbol when slow enough; a click beside the middle cell flings it by
// one symbol. Resting on one of its "Valid Positions" fires "OnSolved" once; "Solve" glides to the first.
#pragma once

#include "game/scene/logic_object.h"
#include "minigames/framework/minigames_library.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IGfxImage2D;

class CCipherSlideField2 : public CGameObject {
    TOVIK_CLASS(CCipherSlideField2, CGameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int32_t kCursorEntry = 8;
    // A touch held still this long cancels the fling; drag samples closer than the interval are dropped.
    static constexpr float kHoldCancelsFling = 0.15f;
    static constexpr float kSampleInterval = 0.01f;
    // Shown images are kept to a sane number whatever the map says.
    static constexpr int32_t kMaxVisibleSide = 32;

    CCipherSlideField2();
    ~CCipherSlideField2() override;

    bool IsInFlight(float& remaining) const override;
    // Puts the strip on its first valid position at once.
    void FinishFlight() override;
    void Update(float dt) override;
    // With the hierarchy's root visible the strip returns to "Initial Position".
    void Enter() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void DetachAll() override;
    // Touch drags move the strip along its axis and leave it the finger's last speed.
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    // A touch press holds the strip.
    void HandleGestureStart(SGestureEventRecord* record) override;
    void HandleGestureEnd(SGestureEventRecord* record) override;
    void HandleGestureCancel(SGestureEventRecord* record) override { HandleGestureEnd(record); }
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseMoveOver(const vec2* position) override;
    // A left click beside the middle cell flings the strip one symbol that way.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    // Script function "Solve": a settling glide to the first valid position.
    virtual void Solve();
    // At rest (not held, not settling) on a valid position.
    virtual bool IsAtValidRest() const;
    // Script functions "SlideOneDown" / "SlideOneUp": a fling of one symbol towards higher or lower indices.
    void SlideOneDown() { FlingForward(1); }
    void SlideOneUp() { FlingBackward(1); }
    virtual void FlingBackward(uint32_t n);
    virtual void FlingForward(uint32_t n);

    // The cell size, its length along the axis and the strip's length.
    vec2 GetCellSize() const { return m_cell; }
    float CellLength() const;
    float StripLength() const;
    int PositionAt(float offset) const;
    int NearestPosition(float offset) const;
    float OffsetOf(int position) const;
    float GetScrollOffset() const { return m_scrollOffset; }
    float GetSpeed() const { return m_speed; }
    bool IsSettling() const { return m_settling; }
    bool IsPressed() const { return m_pressed; }
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetImages() const { return m_images; }

    std::string m_CursorUp;
    std::string m_CursorDown;
    std::vector<std::string> m_SymbolTextures = std::vector<std::string>(10);
    int32_t m_InitialPosition = 0;
    int32_t m_CurrentPosition = 0;
    std::vector<int32_t> m_ValidPositions{0};
    int32_t m_VisibleBefore = 1;
    int32_t m_VisibleAfter = 1;
    bool m_IsHorizontal = false;
    bool m_StretchImages = false;
    std::string m_SymbolChangeSound;

private:
    int Count() const { return int(m_SymbolTextures.size()); }
    int WrapDistance(int a, int b) const;
    void MeasureCells();
    void RebuildImages();
    void ApplyImageLook();
    void ShowPosition(int position);
    void LayoutImages(float fraction);
    void SetCurrentPosition(int position);
    void ShowRest();
    void ReportRest();
    // The pointer's coordinate along the axis, decreasing as it moves down or right.
    float AxisCoordinate(const vec2& point);
    // A point's local coordinate along the axis and the middle of the field along it.
    float LocalAlongAxis(const vec2& point);
    float AxisMiddle() const;
    void SetHoverCursor(int mode);
    void HoverAt(const vec2* position);
    void Sample(float coordinate, bool moveStrip);
    float Now() const;
    bool IsInEditor() const;

    std::vector<std::shared_ptr<IGfxImage2D>> m_images;
    vec2 m_cell{0.0f, 0.0f};
    float m_scrollOffset = 0.0f;
    float m_speed = 0.0f;
    bool m_pressed = false;
    bool m_settling = false;
    bool m_solvedReported = false;
    float m_lastSampleTime = 0.0f;
    float m_dragStartCoord = 0.0f;
    float m_dragLastMoved = 0.0f;
    float m_offsetAtDragStart = 0.0f;
    int m_hoverCursor = 0;
};

} // namespace Tovik
