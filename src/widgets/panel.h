// CPanel: the textured widget: one image drawable named by "Texture Name" (a still image, a stop-motion
// image or a movie), whose animation it plays, loops, stops and saves with the object.
#pragma once

#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class IGfxImage2D;
struct SMistakePlace;

// A sub-rectangle of a texture in texture coordinates.
struct STextureRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
};

class CPanel : public CWidget {
    TOVIK_CLASS(CPanel, CWidget)
public:
    // Bits of the object word that the panel owns.
    static constexpr uint32_t kAutostartOnce = 0x40;
    static constexpr uint32_t kLooped = 0x80;
    static constexpr uint32_t kAutostart = 0x100;
    // The saved animation state word: the current frame (low 8 bits are restored) and these flags.
    static constexpr uint32_t kStatePlaying = 0x8000;
    static constexpr uint32_t kStatePaused = 0x4000;
    static constexpr uint32_t kStateLooped = 0x2000;
    static constexpr uint32_t kStateChunkId = 1;

    CPanel();
    ~CPanel() override;

    // Overrides of the bases.
    // A non-looped animation that plays keeps the panel in flight, as does a running fade.
    bool IsInFlight(float& remaining) const override;
    // Ends the flight and the fade; a non-looped animation that plays stops on its last frame.
    void FinishFlight() override;
    // The widget update, then the loop and end events the drawable reports for this frame.
    void Update(float dt) override;
    // The widget's, with no picture left to look for once shown (or the panel hidden by a "Visible" flag).
    bool IsAtRest() const override;
    // The widget's, and a picture still to look for wakes the panel: it may be shown now.
    void UpdateGfxVisibility() override;
    bool ReadCustomData(const std::shared_ptr<IStreamReader>& reader, const GuidRemapMap& map) override;
    bool WriteCustomData(const std::shared_ptr<IStreamWriter>& writer) override;
    // Activation by the hierarchy: the autostart.
    void Enter() override;
    // The creation hook: a new object (not one being loaded) loads its texture at once.
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // The panel's own operations, in slot order.
    virtual void SetTextureName(const std::string& name);
    virtual void Play();
    virtual void Stop();
    virtual bool IsPlaying() const;
    virtual void SetLooped(bool looped);
    virtual void SetFrame(uint32_t frame);
    // Shows the frame at that time when the animation has it; false (frame unchanged) otherwise.
    virtual bool SetFrameAtTime(float seconds);
    virtual uint32_t GetFrameCount() const;
    // Called by the action that plays an animation on a panel; nothing here, subclasses give it a meaning.
    virtual void PlayAnimation() {}
    // Height, then Width, to the texture's size.
    virtual void FitSizeToTexture();
    // The end of an animation stopped from outside: the end hook, the triggers "OnEnd" and "OnStop", then
    // the "OnEnd" list.
    void NotifyAnimationStopped() { RaiseEndEvents(); }
    // Hooks run first when the start, end and loop events are raised.
    virtual void OnAnimationStarted() {}
    virtual void OnAnimationEnded() {}
    virtual void OnAnimationLooped() {}
    // The part of the texture shown, in texture coordinates, and whether it repeats.
    virtual STextureRect GetTextureRect() const { return STextureRect(); }
    virtual bool IsTextureTiled() const { return false; }
    // True where the panel's picture covers the point (global coordinates) as it is drawn: inside the panel,
    // and in "Alpha Blend Mode" 0 (a copy, transparent pixels included) anywhere there; in the other modes
    // where the picture's pixel is not transparent (for a picture of an atlas, its pixel in the atlas's
    // picture). A picture whose alpha cannot be read (a JPEG, a movie, the placeholder of a missing one)
    // covers the whole panel. False without a picture.
    bool DrawsPictureAt(const vec2& point);
    // A plain panel ("CPanel" itself) takes no input; derived classes are left alone.
    virtual void ApplyClassDefaults();

    const std::string& GetTextureName() const { return m_TextureName; }
    int32_t GetAlphaBlendMode() const { return m_AlphaBlendMode; }
    // Stores a different mode and reports the change of "Alpha Blend Mode".
    void SetAlphaBlendMode(int32_t mode);
    uint32_t GetPreviewFrame() const { return m_PreviewFrame; }
    uint32_t GetSavedAnimationState() const { return m_SavedAnimationState; }
    bool IsLooped() const { return (GetObjectWord() & kLooped) != 0; }
    bool IsAutostart() const { return (GetObjectWord() & kAutostart) != 0; }
    bool IsAutostartOnce() const { return (GetObjectWord() & kAutostartOnce) != 0; }
    const std::shared_ptr<IGfxImage2D>& GetImage() const { return m_Image; }

protected:
    // The object and field a missing picture is named by when the panel is first shown with it: the panel's
    // "Texture Name" here; a class that sets the texture from fields of its own names those.
    virtual SMistakePlace PictureAsker(const std::string& picture) const;
    // Creates or refreshes the drawable from the fields and applies the saved animation state.
    void LoadTexture();
    void RaiseStartEvents();
    void RaiseLoopEvents();
    void RaiseEndEvents();

    std::string m_TextureName;
    int32_t m_AlphaBlendMode = 0;
    uint32_t m_PreviewFrame = 0;
    uint32_t m_SavedAnimationState = 0;
    std::string m_PictureToCheck; // the picture given, not yet checked
    std::shared_ptr<IGfxImage2D> m_Image;

private:
    // Hands the panel's values to a drawable, as a texture load does, up to the preview frame.
    void SetUpImage(IGfxImage2D& image, const std::string& textureName);
    // The first frame the panel is shown with a picture it was given, names the picture once a run when it
    // does not exist, with this panel as the object that asked (a name given and taken back before, as a
    // preview's, is not checked).
    void CheckPictureOnceShown();
    // Whether the panel's "Visible" flag, or that of an object above it that is shown or hidden, is clear.
    bool IsHiddenByVisibleFlag() const;
    // Takes the drawable's current frame as "Preview Frame", without a change report.
    void TakePreviewFrame();
};

} // namespace Tovik
