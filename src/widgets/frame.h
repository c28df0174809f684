// CFrame: a resizable box drawn from a background inset by a margin, four stretched edges and four corners;
// CFrameDecorator: an object in a frame's "Frame Decorators" list that pins a 2D object to a frame corner.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <memory>
#include <string>

namespace Tovik {

class IGfxImage2D;

class CFrame : public CWidget {
    TOVIK_CLASS(CFrame, CWidget)
public:
    // The border slices, in the order of their fields and drawables.
    enum ESlice {
        kTopEdge,
        kBottomEdge,
        kLeftEdge,
        kRightEdge,
        kTopLeftCorner,
        kTopRightCorner,
        kBottomLeftCorner,
        kBottomRightCorner,
        kSliceCount
    };
    // The position names of the slices ("Top Edge" ... "Bottom Right Corner"), the prefixes of their fields.
    static const std::string& GetSliceName(int slice);

    CFrame();
    ~CFrame() override;

    // The creation hook: a new object (not one being loaded) builds its slices, background and layout.
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // The base renumbering, then the background and the eight borders in slice order take new numbers, so
    // the borders lie above the background and the corners above the ends of the edges.
    void RefreshDrawOrder(bool changed) override;
    // A rebuilt transform re-pins the decorators.
    void OnTransformChanged() override;

    // A plain frame ("CFrame" itself) takes no input; derived classes are left alone.
    virtual void ApplyClassDefaults();

    // Sizes the frame around the object's width and height; false without an object.
    bool FitToContent(const std::shared_ptr<CHierarchyObject2D>& content);
    // Width and height grow by twice the margin (never below 0); the position stays. Always true.
    bool SetContentSize(float width, float height);

    const std::string& GetSliceTexture(int slice) const { return this->*kSliceTextures[slice]; }
    const vec2& GetSliceSize(int slice) const { return this->*kSliceSizes[slice]; }
    const std::shared_ptr<IGfxImage2D>& GetSliceImage(int slice) const { return m_SliceImages[slice]; }
    const std::shared_ptr<IGfxImage2D>& GetBackgroundImage() const { return m_BackgroundImage; }
    const vec2& GetMargin() const { return m_Margin; }

    std::string m_BackgroundTexture;
    std::string m_TopEdgeTexture;
    std::string m_BottomEdgeTexture;
    std::string m_LeftEdgeTexture;
    std::string m_RightEdgeTexture;
    std::string m_TopLeftCornerTexture;
    std::string m_TopRightCornerTexture;
    std::string m_BottomLeftCornerTexture;
    std::string m_BottomRightCornerTexture;
    vec2 m_Margin;
    vec2 m_TopEdgeSize;
    vec2 m_BottomEdgeSize;
    vec2 m_LeftEdgeSize;
    vec2 m_RightEdgeSize;
    vec2 m_TopLeftCornerSize;
    vec2 m_TopRightCornerSize;
    vec2 m_BottomLeftCornerSize;
    vec2 m_BottomRightCornerSize;

    // The slice members by slice index.
    static std::string CFrame::*const kSliceTextures[kSliceCount];
    static vec2 CFrame::*const kSliceSizes[kSliceCount];

private:
    // Every slice from its stored texture name and size (no measuring).
    void UpdateSlices();
    // One slice; when measuring, its stored size becomes its texture's size.
    void UpdateSlice(int slice, bool measure);
    void UpdateBackground();
    // Places the borders and the background for the frame's size, then the decorators.
    void Layout();
    // Every decorator of the list applies itself to this frame.
    void UpdateDecorators();

    std::shared_ptr<IGfxImage2D> m_BackgroundImage;
    std::shared_ptr<IGfxImage2D> m_SliceImages[kSliceCount];
};

class CFrameDecorator : public CHierarchyObject {
    TOVIK_CLASS(CFrameDecorator, CHierarchyObject)
public:
    // "Positioning": the corner in the low 4 bits, the offset axis in the next 4, and the percentage bit.
    static constexpr int32_t kCornerMask = 0x0F;
    static constexpr int32_t kCornerTopRight = 2;
    static constexpr int32_t kCornerBottomLeft = 3;
    static constexpr int32_t kCornerBottomRight = 4;
    static constexpr int32_t kAxisMask = 0xF0;
    static constexpr int32_t kAxisVertical = 0x10;
    static constexpr int32_t kAxisHorizontal = 0x20;
    static constexpr int32_t kOffsetPercent = 0x100;

    CFrameDecorator();
    ~CFrameDecorator() override;

    // Any changed field re-pins the target.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // A new decorator (not one being loaded) pins its target at once.
    void OnCreated(bool loading) override;

    // Places the target at the frame's corner, shifted by the offset; nothing without a frame or a target.
    void Apply(const std::shared_ptr<CFrame>& frame);
    // Applies to the nearest enclosing frame; nothing without one.
    void Reposition();

    reference_ptr<CHierarchyObject2D> m_TargetObject;
    int32_t m_Positioning = 0x31;
    float m_Offset = 0.0f;
};

} // namespace Tovik
