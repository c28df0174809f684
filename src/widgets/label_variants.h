// The concrete label classes: the plain, context, debug and dynamic labels, the paragraph text, the comment
// label, the label with backgrounds, the animated loading label and the version label.
#pragma once

#include "widgets/label.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IGfxImage2D;

// The ordinary text label of screens and scenes; reflects "Caption" and "Translate text".
class CLabel : public CBaseLabel {
    TOVIK_CLASS(CLabel, CBaseLabel)
public:
    CLabel();
    ~CLabel() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
};

// The same label under its own class names.
class CContextLabel : public CBaseLabel {
    TOVIK_CLASS(CContextLabel, CBaseLabel)
public:
    CContextLabel();
    ~CContextLabel() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
};

class CDebugLabel : public CBaseLabel {
    TOVIK_CLASS(CDebugLabel, CBaseLabel)
public:
    CDebugLabel();
    ~CDebugLabel() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
};

// A label whose text only code sets; the editor shows "dynamic" in its place.
class CDynamicLabel : public CBaseLabel {
    TOVIK_CLASS(CDynamicLabel, CBaseLabel)
public:
    CDynamicLabel();
    ~CDynamicLabel() override;
    void OnCreated(bool loading) override;
    void PostLoad() override;

private:
    void ShowEditorPlaceholder();
};

// Several paragraphs (split at hard line breaks), each wrapped by width, with "Paragraph Spacing" between.
class CText : public CLabel {
    TOVIK_CLASS(CText, CLabel)
public:
    CText();
    ~CText() override;
    void Layout() override;
    float GetLineY(unsigned index) override;

    const std::vector<int>& GetParagraphIndices() const { return m_ParagraphIndices; }

    float m_ParagraphSpacing = 0.0f;

private:
    std::vector<int> m_ParagraphIndices;
};

// Remembers the font and colour it was loaded with, so that comments can return to them.
class CCommentLabel : public CLabel {
    TOVIK_CLASS(CCommentLabel, CLabel)
public:
    CCommentLabel();
    ~CCommentLabel() override;
    void PostLoad() override;

    std::string m_DefaultFont;
    color m_DefaultColor;
};

// Draws images behind its text: one for the whole label or one per line.
class CLabelWithBackground : public CLabel {
    TOVIK_CLASS(CLabelWithBackground, CLabel)
public:
    static constexpr uint32_t kAdjustBackground = 0x100000;
    static constexpr uint32_t kBackgroundPerLine = 0x200000;

    CLabelWithBackground();
    ~CLabelWithBackground() override;
    void DetachAll() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void ApplyColorToGfx() override;
    void OnLinesPositioned() override;
    // The backgrounds are numbered before the other drawables, so they draw behind the lines.
    void RefreshDrawOrder(bool changed) override;

    // Stores a different texture and reports the change of "Background Texture".
    void SetBackgroundTexture(const std::string& texture);
    // Makes the number of backgrounds equal to count and gives every one its colour, texture and
    // visibility; false when a drawable cannot be created.
    bool EnsureBackgrounds(unsigned count);
    // Sizes and places the backgrounds after the lines (none while the texture is empty).
    void PositionBackgrounds();

    bool IsAdjustBackground() const { return (GetObjectWord() & kAdjustBackground) != 0; }
    bool IsBackgroundPerLine() const { return (GetObjectWord() & kBackgroundPerLine) != 0; }
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetBackgrounds() const { return m_Backgrounds; }

    std::string m_BackgroundTexture;
    vec2 m_BackgroundOffset{30.0f, 10.0f};
    float m_BackgroundAlpha = 0.6f;

private:
    color BackgroundColor();

    std::vector<std::shared_ptr<IGfxImage2D>> m_Backgrounds;
};

// "Loading" followed by a growing run of dots, one more per "Time to change".
class CLoadingLabel : public CBaseLabel {
    TOVIK_CLASS(CLoadingLabel, CBaseLabel)
public:
    CLoadingLabel();
    ~CLoadingLabel() override;
    // Only the text animation: no 2D update, fade, effect or layout (the layout runs before drawing).
    void Update(float dt) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // A centred or right-aligned text keeps the prefix in place while the dots grow.
    float GetLineX(unsigned index) override;

    const std::string& GetCurrentText() const { return m_CurrentText; }

    std::string m_ProgressText = "...";
    std::string m_PrefixText = "Loading";
    float m_TimeToChange = 0.5f;

private:
    std::string m_CurrentText;
    int m_Step = 0;
    float m_Timer = 0.0f;
};

// The game's version text: prefix, edition tag, version and build date.
class CVersionLabel : public CBaseLabel {
    TOVIK_CLASS(CVersionLabel, CBaseLabel)
public:
    CVersionLabel();
    ~CVersionLabel() override;
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void RefreshLayout() override;
    void Layout() override;

    void BuildVersionText(std::string& target);

    std::string m_VersionPrefix;
    bool m_AppendBuildDate = true;
};

// The build date "Mmm dd yyyy" (as the compiler writes it) as eight digits "yyyymmdd"; empty when the text
// cannot be read.
std::string FormatBuildDate(const char* compilerDate);
// The date this library was built on, as FormatBuildDate gives it: what the version label appends.
std::string LibraryBuildDate();

} // namespace Tovik
