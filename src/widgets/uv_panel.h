// CUVPanel: a panel that shows a sub-rectangle of its texture given in texture coordinates, optionally
// tiled when the rectangle spans more than the texture.
#pragma once

#include "widgets/panel.h"

namespace Tovik {

class CUVPanel : public CPanel {
    TOVIK_CLASS(CUVPanel, CPanel)
public:
    CUVPanel();
    ~CUVPanel() override;

    // The coordinates as they stand, neither clamped nor ordered.
    STextureRect GetTextureRect() const override { return {m_Left, m_Top, m_Right, m_Bottom}; }
    bool IsTextureTiled() const override { return m_NoTextureClamp; }
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    float m_Left = 0.0f;
    float m_Top = 0.0f;
    float m_Right = 1.0f;
    float m_Bottom = 1.0f;
    bool m_NoTextureClamp = false;
};

} // namespace Tovik
