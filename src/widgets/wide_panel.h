// CWidePanel: a widget that shows one wide-image drawable (an image that may be three atlas slices side by
// side) with a texture and a blend mode, and no animation.
#pragma once

#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class IGfxWideImage2D;

class CWidePanel : public CWidget {
    TOVIK_CLASS(CWidePanel, CWidget)
public:
    CWidePanel();
    ~CWidePanel() override;

    void PostLoad() override;
    // The creation hook: a new object (not one being loaded) loads its texture at once.
    void OnCreated(bool loading) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // The wide panel's own operations, in slot order.
    // Stores a different name and reports the change of "Texture Name".
    virtual void SetTextureName(const std::string& name);
    // Height, then Width, to the texture's size.
    virtual void FitSizeToTexture();
    // A plain wide panel ("CWidePanel" itself) takes no input; derived classes are left alone.
    virtual void ApplyClassDefaults();

    const std::string& GetTextureName() const { return m_TextureName; }
    int32_t GetAlphaBlendMode() const { return m_AlphaBlendMode; }
    const std::shared_ptr<IGfxWideImage2D>& GetImage() const { return m_Image; }

protected:
    void LoadTexture();

    std::string m_TextureName;
    int32_t m_AlphaBlendMode = 0;
    std::shared_ptr<IGfxWideImage2D> m_Image;

private:
    void SetUpImage(IGfxWideImage2D& image);
};

} // namespace Tovik
