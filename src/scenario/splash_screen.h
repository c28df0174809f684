// CSplashScreen: the widget that plays the logo screens at the start of the game, read from the game
// variables' "splashscreen" list: each entry fades its image in over a solid background, holds it, fades it
// out and goes on; a click skips skippable entries; "OnEnd" fires after the last one.
#pragma once

#include "widgets/widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IGfxImage2D;
class IJSONManager;

class CSplashScreen : public CWidget {
    TOVIK_CLASS(CSplashScreen, CWidget)
public:
    struct SEntry {
        float fadeIn = 0.5f;
        float fadeOut = 0.5f;
        float hold = 1.0f;
        color background{0.0f, 0.0f, 0.0f, 1.0f};
        bool skippable = true;
        std::string image;
    };

    CSplashScreen();
    ~CSplashScreen() override;

    // Replaces the sequence with the records of "splashscreen"; missing or empty keys keep the defaults.
    void ReadSequence(IJSONManager& variables);
    // The pictures the sequence of "splashscreen" shows, in its order, for the resource reports.
    static std::vector<std::string> ListSequenceImages(IJSONManager& variables);
    // From the first entry, the widget transparent.
    void Start();

    const std::vector<SEntry>& GetEntries() const { return m_Entries; }
    int GetIndex() const { return m_Index; }
    bool IsHolding() const { return m_Holding; }
    bool IsFinished() const { return m_Index >= int(m_Entries.size()); }
    const std::shared_ptr<IGfxImage2D>& GetBackgroundDrawable() const { return m_Background; }
    const std::shared_ptr<IGfxImage2D>& GetImageDrawable() const { return m_Image; }

    // The location became active: the sequence starts.
    void Enter() override;
    void Update(float dt) override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void DetachAll() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void ApplyColorToGfx() override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // A running fade disables a widget; the splash screen still takes the click that skips it.
    bool AcceptsInput() const override { return IsEnabled() || IsFading(); }
    void FadeInDone() override;
    void FadeOutDone() override;

private:
    void ShowCurrent();
    void LayOut();

    std::vector<SEntry> m_Entries;
    std::shared_ptr<IGfxImage2D> m_Background;
    std::shared_ptr<IGfxImage2D> m_Image;
    int m_Index = 0;
    bool m_Holding = false;
    bool m_FadingIn = false;
    float m_HoldTimer = 0.0f;
};

} // namespace Tovik
