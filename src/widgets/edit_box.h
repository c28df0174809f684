// CEditBox: the one-line text entry widget: text and blinking caret drawables, editing by key codes and
// characters within a character set and a length limit, and accept and cancel on Enter and Escape.
#pragma once

#include "widgets/widget.h"

#include <memory>
#include <string>

namespace Tovik {

class IGfxText2D;

class CEditBox : public CWidget {
    TOVIK_CLASS(CEditBox, CWidget)
public:
    // The engine key codes the box reacts to.
    static constexpr int kKeyRight = 4;
    static constexpr int kKeyLeft = 5;
    static constexpr int kKeyBackspace = 10;
    static constexpr int kKeyDelete = 11;
    static constexpr int kKeyEnter = 19;
    static constexpr int kKeyEscape = 23;
    // The caret is shown and hidden for this long in turn (seconds).
    static constexpr float kBlinkHalfPeriod = 0.5f;

    CEditBox();
    ~CEditBox() override;

    // Overrides of the bases.
    void Update(float dt) override;
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    void DetachAll() override;
    // The creation hook: a new object (not one being loaded) makes its drawables at once.
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    // The caret draws above the text.
    void RefreshDrawOrder(bool changed) override;
    void ApplyColorToGfx() override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // Keys and characters are taken only while the box is active, visible and in the top dialog.
    void HandleKeyDown(int key) override;
    void HandleChar(int character) override;

    // The box's own operations, in slot order. The setters go through the reflected property, so the
    // change reactions below run.
    virtual bool IsActive() const { return m_Active; }
    virtual void SetActive(bool active);
    virtual const std::string& GetText() const { return m_Text; }
    virtual void SetText(const std::string& text);
    virtual float GetMaxWidth() const { return m_MaxWidth; }
    virtual void SetMaxWidth(float width);
    virtual bool IsPixelWidth() const { return m_PixelWidth; }
    virtual void SetPixelWidth(bool on);
    // The size of the "Font Name" font as the renderer's font definitions give it; 10 without one.
    virtual float GetFontSize();
    virtual const std::string& GetFontName() const { return m_FontName; }
    virtual void SetFontName(const std::string& name);
    virtual void SetValidCharset(const std::string& charset);
    // "Valid Charset" looked up as a localisation key (its translation, else the value itself).
    virtual const std::string& GetAllowedCharacters();
    virtual void Clear();

    void SetTextAndMoveCaretToEnd(const std::string& text);
    // While set, the next editing key or accepted character first empties the whole text.
    void SetReplaceOnInput(bool on) { m_ReplaceOnInput = on; }
    bool IsReplaceOnInput() const { return m_ReplaceOnInput; }

    // The editing steps behind HandleKeyDown and HandleChar, without the input gate.
    void ApplyKey(int key);
    void ApplyCharacter(int character);
    // True when the nearest dialog above the box is the top dialog of its hierarchy.
    bool IsInTopDialog() const;

    int GetCaretIndex() const { return m_CaretIndex; }
    bool GetCaretPhase() const { return m_CaretPhase; }
    int GetHorizontalAlign() const { return m_HorizontalAlign; }
    const std::string& GetValidCharset() const { return m_ValidCharset; }
    const std::shared_ptr<IGfxText2D>& GetTextDrawable() const { return m_TextGfx; }
    const std::shared_ptr<IGfxText2D>& GetCaretDrawable() const { return m_CaretGfx; }

    bool m_Active = false;
    bool m_PixelWidth = false;
    bool m_ReplaceOnInput = false;
    float m_MaxWidth = 16.0f;
    std::string m_Text;
    std::string m_FontName;
    std::string m_ValidCharset;
    std::string m_AllowedCharacters;
    std::shared_ptr<IGfxText2D> m_TextGfx;
    std::shared_ptr<IGfxText2D> m_CaretGfx;
    bool m_CaretPhase = false;
    int m_CaretIndex = 0;
    float m_BlinkTimer = 0.0f;
    int m_HorizontalAlign = 0;

private:
    void CreateGfx();
    // Cuts the text to the character limit (character mode) and keeps the caret inside it.
    void ClampText();
    // Hands the text to its drawable, cuts it to the pixel limit and places both drawables.
    void UpdateLayout();
    float CaretOffset();
    void UpdateCaretVisibility();
    int CodePointCount() const;
    void SetPropertyValue(const char* name, const std::string& text);
};

// The default "Valid Charset": letters, a space, digits and the common punctuation.
extern const char* const kEditBoxDefaultCharset;

} // namespace Tovik
