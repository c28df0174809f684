// CBaseLabel: the widget that shows text as one text drawable per laid-out line (word wrap, alignment,
// clamping, fit height), and CLabelEffect, the interface of the text effect a label runs and owns.
#pragma once

#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CBaseLabel;
class IGfxFont;
class IGfxText2D;

// A text effect run by a label, one at a time. The label calls Update every frame and, once IsFinished
// answers true, Finish and deletes it; it also finishes and deletes it when detached or when its flight
// is finished.
class CLabelEffect {
public:
    virtual ~CLabelEffect() = default;
    // Leaves the label's lines in their final state.
    virtual void Finish(CBaseLabel& label) = 0;
    virtual bool IsFinished(CBaseLabel& label) = 0;
    virtual void Update(CBaseLabel& label, float dt) { (void)label, (void)dt; }
    // A spare hook; nothing calls it.
    virtual void OnEffectHook() {}
};

class CBaseLabel : public CWidget {
    TOVIK_CLASS(CBaseLabel, CWidget)
public:
    // Bits of the object word that the label owns.
    static constexpr uint32_t kClampText = 0x200;
    static constexpr uint32_t kTranslateText = 0x8000;
    static constexpr uint32_t kDisableTextAlignment = 0x40000000;

    // Horizontal align values (any other value centres).
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignRight = 1;
    static constexpr int kAlignCenter = 2;
    // Vertical align values.
    static constexpr int kAlignFitHeight = 0;
    static constexpr int kAlignTop = 1;
    static constexpr int kAlignMiddle = 2;
    static constexpr int kAlignBottom = 3;
    static constexpr int kAlignJustified = 4;

    CBaseLabel();
    ~CBaseLabel() override;

    // Overrides of the bases.
    // True while an effect exists or the fade runs; otherwise the 2D object's answer.
    bool IsInFlight(float& remaining) const override;
    // The 2D object's FinishFlight, then the fade is stopped and the effect finished and deleted.
    void FinishFlight() override;
    // The 2D object's update, the fade, the effect, then the layout and the placing when dirty.
    void Update(float dt) override;
    // The widget's, with no effect running and the text laid out and placed.
    bool IsAtRest() const override;
    void PrepareRender() override;
    // Finishes and deletes the effect, then the 2D object's DetachAll.
    void DetachAll() override;
    // The creation hook: a new object (not one being loaded) reads the font metrics and lays out.
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // Both lay out and place the lines first when dirty (a fit-height label sets its own height).
    float GetHeight() const override;
    float GetWidth() const override;
    // A fit-height label drops the vertical part of the drag (in its local frame).
    void ResizeByHandle(const vec2& worldOffset, int handle) override;
    // The 2D object's colour handling, then every line drawable gets the effective colour.
    void ApplyColorToGfx() override;

    // The label's own operations, in slot order.
    // Sets "Translate text" and stores the dictionary key.
    virtual void SetTextKey(const std::string& key);
    // Clears "Translate text" and stores the literal text.
    virtual void SetText(const std::string& text);
    virtual const std::string& GetText() const;
    // The four setters go through the object's own property, so OnPropertyChanged sees the change.
    virtual void SetFontName(const std::string& name);
    virtual const std::string& GetFontName() const;
    virtual void SetLineSpacing(float spacing);
    virtual float GetLineSpacing() const;
    virtual void SetHorizontalAlign(int align);
    virtual int GetHorizontalAlign() const;
    virtual void SetVerticalAlign(int align);
    virtual int GetVerticalAlign() const;
    // Lays out first when dirty; the number of line drawables.
    virtual unsigned GetLineCount();
    virtual float GetAscender() const;
    virtual float GetDescender() const;
    virtual float GetLineHeight() const;
    // Lay out first when dirty; 0 for a line index at or past the line count.
    virtual float GetLineTop(unsigned index);
    virtual float GetLineBaseline(unsigned index);
    virtual float GetLineBottom(unsigned index);
    // Rebuilds the lines: text preparation, word wrap, clamp, line drawables and their texts.
    virtual void Layout();
    // Places the line drawables; a fit-height label then takes the height of its lines.
    virtual void PositionLines();
    // Offsets of a line inside the label from the current lines (no layout runs); 0 past the last line.
    virtual float GetLineY(unsigned index);
    virtual float GetLineX(unsigned index);
    // Sets "No Input" through the object's own property.
    virtual void DisableInput();
    // Called at the end of PositionLines; empty here.
    virtual void OnLinesPositioned() {}
    // Run after the map the label is in has loaded: lays out. (The hierarchy calls it once it has a
    // map-loaded hook.)
    virtual void OnMapLoaded();
    // The 2D layout refresh: marks the layout dirty.
    virtual void RefreshLayout();

    // Script function "Clear": SetTextKey with the empty text.
    void Clear();
    // Ascender, descender and line height from the font of the font name (all 0 without one); every line
    // drawable then gets the font name.
    void UpdateFontMetrics();
    // Makes the number of line drawables equal to count; false when a drawable cannot be created (the
    // ones made so far stay).
    bool EnsureLineDrawables(unsigned count);
    // Gives line drawable i the string i; false when the counts differ.
    bool SetLineTexts(const std::vector<std::string>& texts);
    // Sets the width to that of the widest hard line of the prepared text (no wrap); needs a font.
    void RefreshText();
    // Lays out the text of the key at once and types it out over typingTime seconds with a typing
    // effect that hides the label after fadeOutDelay seconds (defined with the label effects).
    void TypeText(const std::string& key, float typingTime, float fadeOutDelay);

    bool IsTranslateText() const { return (GetObjectWord() & kTranslateText) != 0; }
    bool IsClampText() const { return (GetObjectWord() & kClampText) != 0; }
    bool IsTextAlignmentDisabled() const { return (GetObjectWord() & kDisableTextAlignment) != 0; }
    const std::vector<std::shared_ptr<IGfxText2D>>& GetLines() const { return m_Lines; }
    bool IsLayoutDirty() const { return m_LayoutDirty; }
    bool ArePositionsDirty() const { return m_PositionsDirty; }
    // The update lays the text out again.
    void MarkLayoutDirty()
    {
        m_LayoutDirty = true;
        WakeInUpdate();
    }
    void MarkPositionsDirty()
    {
        m_PositionsDirty = true;
        WakeInUpdate();
    }
    // Both flags.
    void MarkTextDirty()
    {
        m_LayoutDirty = m_PositionsDirty = true;
        WakeInUpdate();
    }

    CLabelEffect* GetEffect() const { return m_Effect.get(); }
    // Replaces the effect (the old one is deleted without being finished).
    void SetEffect(std::unique_ptr<CLabelEffect> effect)
    {
        m_Effect = std::move(effect);
        WakeInUpdate();
    }
    // Finishes and deletes the running effect, if any.
    void FinishEffect();

protected:
    // The font of the font name from the engine's renderer; empty without a renderer or font.
    std::shared_ptr<IGfxFont> FindFont() const;
    // The text to lay out: the dictionary text of the key while "Translate text" is set, else the text;
    // every backslash + 'n' made a line feed.
    std::string PrepareText() const;
    // The end of a layout: line drawables for the lines and their texts; on success the layout is clean
    // and the positions dirty. False (flags unchanged) when a drawable cannot be made.
    bool ApplyLines(const std::vector<std::string>& lines);

    float m_LineSpacing = 0.0f;
    std::string m_FontName = "Default";
    std::string m_Text;
    int32_t m_HorizontalAlign = 0;
    int32_t m_VerticalAlign = 0;
    bool m_LayoutDirty = true;
    bool m_PositionsDirty = true;
    bool m_Resizing = false;
    std::vector<std::shared_ptr<IGfxText2D>> m_Lines;
    float m_Ascender = 0.0f;
    float m_Descender = 0.0f;
    float m_LineHeight = 0.0f;
    std::unique_ptr<CLabelEffect> m_Effect;

private:
    // Runs Layout and PositionLines when their flags are set.
    void EnsureLaidOut();
    // Sets a reflected field of this object through its property (the change is reported).
    void SetOwnProperty(const char* name, const std::string& text);
};

} // namespace Tovik
