// CButton: the push button: three skin images (up, over, down) chosen from the pressed and hovered
// state, an optional localised caption, the hover cursor and context text, and the mechanics sounds.
#pragma once

#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class IGfxImage2D;
class IGfxText2D;

class CButton : public CWidget {
    TOVIK_CLASS(CButton, CWidget)
public:
    // Bits of the object word that the button owns.
    static constexpr uint32_t kPlaysMechanicsSounds = 0x800;
    static constexpr uint32_t kPressed = 0x1000;

    // The three skin images.
    enum ESkin : int { SKIN_UP = 0, SKIN_DOWN = 1, SKIN_OVER = 2 };

    CButton();
    ~CButton() override;

    // Overrides of the bases.
    void Update(float dt) override;
    // The widget's, with no pressed look counting down and the caption laid out.
    bool IsAtRest() const override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // The widget's own handling, then the caption is made and the mechanics sounds are registered.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void RefreshDrawOrder(bool changed) override;
    void ApplyColorToGfx() override;
    void HandleGestureStart(SGestureEventRecord* record) override;
    void HandleGestureEnd(SGestureEventRecord* record) override;
    void HandleGestureCancel(SGestureEventRecord* record) override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseButtonDown(int32_t key, const vec2* position) override;
    void HandleMouseButtonUp(int32_t key, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    // The button's own operations, in slot order.
    // Sets "Caption" through the property interface, so the change is handled as an edit would be.
    virtual void SetCaption(const std::string& key);
    virtual const std::string& GetCaption() const { return m_Caption; }
    // Chooses and shows the skin for the pressed and hovered state, and shows or hides the caption.
    virtual void UpdateSkin();

    // The caption's text again from the dictionary, for a change of language.
    void RefreshLocalizedText();

    // Creates, re-textures or removes one skin image.
    void SetSkinImage(ESkin slot, const std::string& name);
    // Shows one skin image (or, when empty and fallback is allowed, the first existing one) and hides
    // the others.
    void ShowSkin(const std::shared_ptr<IGfxImage2D>& image, bool noFallback);
    // Places the caption by the alignments and the offset; clears layout dirty.
    void LayoutCaption();
    // The skins and the caption from the fields.
    void RebuildVisuals();
    // The hover context text of the HUD.
    void ShowContextText();
    void HideContextText();

    bool IsPressed() const { return (GetObjectWord() & kPressed) != 0; }
    bool PlaysMechanicsSounds() const { return (GetObjectWord() & kPlaysMechanicsSounds) != 0; }
    bool IsHovered() const { return m_Hovered; }
    bool IsLayoutDirty() const { return m_LayoutDirty; }
    uint8_t GetPressLookFrames() const { return m_PressLookFrames; }
    const std::shared_ptr<IGfxImage2D>& GetSkinImage(ESkin slot) const;
    const std::shared_ptr<IGfxText2D>& GetCaptionText() const { return m_CaptionText; }

protected:
    // Sets or clears "Pressed" in the object word (no change report).
    void SetPressedBit(bool on);
    // The update lays the caption out again.
    void MarkCaptionLayoutDirty()
    {
        m_LayoutDirty = true;
        WakeInUpdate();
    }
    // The effective colour times "Image Color" / "Text Color", component by component.
    color GetImageColor();
    color GetTextColor();
    // The caption's text for the "Caption" key from the dictionary.
    std::string GetCaptionString() const;
    // True for the press gesture's events (kind and id 8).
    static bool IsPressGesture(const SGestureEventRecord* record);

public:
    // Fields.
    bool m_LayoutDirty = true;
    bool m_Hovered = false;
    std::string m_CursorContextText;
    std::string m_Cursor;
    color m_CursorContextColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_CursorContextBackgroundTexture;
    std::string m_FontName;
    std::string m_Caption;
    color m_TextColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_AlphaBlendMode = 0;
    int32_t m_HorizontalAlign = 2;
    int32_t m_VerticalAlign = 2;
    std::shared_ptr<IGfxText2D> m_CaptionText;
    color m_ImageColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_TextureUp;
    std::shared_ptr<IGfxImage2D> m_UpImage;
    std::string m_TextureDown;
    std::shared_ptr<IGfxImage2D> m_DownImage;
    std::string m_TextureOver;
    std::shared_ptr<IGfxImage2D> m_OverImage;
    vec2 m_CaptionOffset;
    uint8_t m_PressLookFrames = 0;

private:
    // The first frame the button is shown with pictures it was given, names once a run each that does not
    // exist, with the button and the skin's field (the engine's stand-in name for no down picture is not
    // checked).
    void CheckPicturesOnceShown();
    // The skins given a picture not yet checked, one bit per ESkin.
    uint8_t m_SkinsToCheck = 0;
};

// The caption's position along one axis: fraction × (room − extent) + offset, rounded by adding 0.5
// and truncating toward zero.
int PlaceCaptionAxis(float fraction, float room, float extent, float offset);

} // namespace Tovik
