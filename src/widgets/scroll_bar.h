// CScrollBar: the skinnable scroll bar: two arrows at the ends of a track, a draggable thumb ("slider"),
// an optional bar image filling the track up to the thumb, a background and a foreground image.
#pragma once

#include "widgets/widget.h"

#include <memory>
#include <string>

namespace Tovik {

class IGfxImage2D;

class CScrollBar : public CWidget {
    TOVIK_CLASS(CScrollBar, CWidget)
public:
    // The eight image drawables, in the order the bar creates them.
    enum EPart : int {
        PART_BACKGROUND = 0,
        PART_BAR,
        PART_TOP_ARROW,
        PART_BOTTOM_ARROW,
        PART_TOP_ARROW_OVER,
        PART_BOTTOM_ARROW_OVER,
        PART_SLIDER,
        PART_FOREGROUND,
        PART_COUNT
    };

    CScrollBar();
    ~CScrollBar() override;

    // Overrides of the bases.
    // The widget update, then the layout when something changed it.
    void Update(float dt) override;
    // Joining a hierarchy makes the eight drawables and gives them their textures and blend modes.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // A new bar (not one being loaded) takes the size 17 x 100 and its images.
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void RefreshDrawOrder(bool changed) override;
    void ApplyColorToGfx() override;
    // Thumb drag: only a press on the thumb (grown by the active area offset) drags it.
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseMoveOver(const vec2* position) override;
    // Left and touch clicks step by an arrow or jump the thumb to a track point.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // Tap and drag.
    void GetExpectedGestures(std::set<int>& gestures) override;

    // The bar's own operation: centres the thumb on the point (input event coordinates).
    virtual void SetValueFromPoint(const vec2& point);

    // Each sets the field through the property interface, so a change reaches OnPropertyChanged.
    void SetValue(float value);
    void SetStep(float step);
    // "Min Value", then "Max Value".
    void SetRange(float minValue, float maxValue);
    float GetValue() const { return m_Value; }
    float GetMinValue() const { return m_MinValue; }
    float GetMaxValue() const { return m_MaxValue; }
    float GetStep() const { return m_Step; }
    bool IsHorizontal() const { return m_Horizontal; }
    bool IsThumbDragged() const { return m_ThumbDrag; }
    bool IsLayoutDirty() const { return m_LayoutDirty; }
    bool IsTopArrowHovered() const { return m_TopHovered; }
    bool IsBottomArrowHovered() const { return m_BottomHovered; }
    const std::shared_ptr<IGfxImage2D>& GetPart(int part) const { return m_Parts[part]; }

    // The thumb's position along the axis (top arrow height plus the thumb offset) and the travel.
    float GetThumbPosition() const;
    float GetTravel() const;

    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    float m_Step = 0.1f;
    float m_Value = 0.0f;
    float m_TopArrowHeight = 17.0f;
    float m_BottomArrowHeight = 17.0f;
    float m_SliderHeight = 17.0f;
    bool m_FlipBottomArrow = true;
    bool m_Horizontal = false;
    bool m_SliderOverForeground = false;
    bool m_WrapBarUV = false;
    std::string m_TopArrowSource = "scroll_arrow.png";
    std::string m_TopArrowOverSource;
    std::string m_BottomArrowSource = "scroll_arrow.png";
    std::string m_BottomArrowOverSource;
    std::string m_SliderSource = "scroll_slider.png";
    std::string m_BackgroundSource = "scroll_background.png";
    std::string m_ForegroundSource;
    std::string m_SoundOnDragEnd;
    int32_t m_ArrowOverAlphaBlendMode = 1;
    std::string m_BarSource;

private:
    void LayoutParts();
    void UpdateOverImages();
    void UpdateDecorImages();
    void RefreshImages();
    // The field that names a part's texture.
    const std::string& SourceOf(int part) const;
    // Sets a float field through the property interface.
    void SetFloatProperty(const char* name, float value);
    // The length along the axis and a point's local coordinate along it.
    float GetLength() const;
    float AlongOf(const vec2& local) const { return m_Horizontal ? local.x : local.y; }
    float ActiveOffsetAlong() const { return m_Horizontal ? m_ActiveAreaOffset.x : m_ActiveAreaOffset.y; }
    float GetFraction() const;
    void PlayDragEndSound();

    std::shared_ptr<IGfxImage2D> m_Parts[PART_COUNT];
    bool m_TopHovered = false;
    bool m_BottomHovered = false;
    bool m_ThumbDrag = false;
    bool m_LayoutDirty = true;
};

} // namespace Tovik
