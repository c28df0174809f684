// Small scene classes: CTextOverlay shows one localised line in a named font and takes the text's size;
// CTextureOverlay shows one image with a blend mode and a texture rectangle; CDockObject2D keeps itself at
// an edge, a corner or the centre of its 2D scene's zoom limits; CLink names an object shared among
// locations (data only).
#pragma once

#include "hierarchy/hierarchy_object_2d.h"

#include <cstdint>
#include <string>

namespace Tovik {

class CTextOverlay : public CHierarchyObject2D {
    TOVIK_CLASS(CTextOverlay, CHierarchyObject2D)
public:
    CTextOverlay();
    ~CTextOverlay() override;

    void Update(float dt) override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void DetachAll() override;
    // Set up anew (not loaded) and after the map's graphics were made again (a language change): the
    // text is laid out again.
    void OnCreated(bool loading) override;
    void OnGfxResourcesLoaded() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // The text decides the size: the editor's resize handles do nothing.
    void ResizeByHandle(const vec2&, int) override {}
    // The caption's text again, in the language now loaded.
    void RefreshTexts() override;

    // Text, font, size, colour and visibility from the fields.
    void RefreshText();
    // The caption's localised text (what the locale system answers for a missing key).
    std::string GetLocalisedCaption() const;
    const std::shared_ptr<IGfxText2D>& GetTextDrawable() const { return m_text; }

    // Stored and saved; the text drawable does not use it.
    float m_SpaceWidth = 1.0f;
    std::string m_FontName = "Default";
    std::string m_Caption;

private:
    std::shared_ptr<IGfxText2D> m_text;
};

class CTextureOverlay : public CHierarchyObject2D {
    TOVIK_CLASS(CTextureOverlay, CHierarchyObject2D)
public:
    CTextureOverlay();
    ~CTextureOverlay() override;

    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void DetachAll() override;
    // Set up anew and after the map's graphics were made again: the image is set up again.
    void OnCreated(bool loading) override;
    void OnGfxResourcesLoaded() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // Size, texture, visibility, blend mode, texture rectangle and colour from the fields.
    void RefreshImage();
    // One step of a pulse shared by every texture overlay: "Color" becomes |sin(phase)| in all channels.
    void FadeTest();
    const std::shared_ptr<IGfxImage2D>& GetImageDrawable() const { return m_image; }

    std::string m_TextureName;
    // Stored and saved; the image drawable does not use it.
    std::string m_ColorTexture;
    int32_t m_AlphaBlendMode = 0;
    // The texture-space rectangle shown; the whole texture by default.
    float m_CoordsLeft = 0.0f;
    float m_CoordsTop = 0.0f;
    float m_CoordsRight = 1.0f;
    float m_CoordsBottom = 1.0f;

private:
    void ApplyCoords();

    std::shared_ptr<IGfxImage2D> m_image;
};

class CDockObject2D : public CHierarchyObject2D {
    TOVIK_CLASS(CDockObject2D, CHierarchyObject2D)
public:
    // "Horizontal Align": 0 left edge, 1 right edge, 2 centred.
    static constexpr int32_t kAlignLeft = 0;
    static constexpr int32_t kAlignRight = 1;
    static constexpr int32_t kAlignCentre = 2;
    // "Vertical Align": 0 or 1 top edge, 2 centred, 3 bottom edge.
    static constexpr int32_t kAlignTop = 1;
    static constexpr int32_t kAlignBottom = 3;

    CDockObject2D();
    ~CDockObject2D() override;

    // Set up anew and after the map's graphics were made again: docked again.
    void OnCreated(bool loading) override;
    void OnGfxResourcesLoaded() override;
    void PostLoad() override;
    void OnTransformChanged() override;

    // Places the object in its 2D scene's own zoom limits by the two alignments (also when one of them is
    // edited); nothing outside a scene.
    void Dock();

    int32_t m_HorizontalAlign = kAlignLeft;
    int32_t m_VerticalAlign = kAlignTop;

private:
    bool m_docking = false;
};

class CLink : public CHierarchyObject {
    TOVIK_CLASS(CLink, CHierarchyObject)
public:
    CLink();
    ~CLink() override;

    bool m_Shared = false;
    std::string m_Target;
};

} // namespace Tovik
