// CSimpleCloth: a widget that shows its texture on a regular grid of a few columns and rows whose inner
// lines sway with one sine wave per direction, the border staying still.
#pragma once

#include "core/math_types.h"
#include "widgets/widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CVertexImage;

class CSimpleCloth : public CWidget {
    TOVIK_CLASS(CSimpleCloth, CWidget)
public:
    CSimpleCloth();
    ~CSimpleCloth() override;

    // The widget's update, then (in the game, while visible) the sway at the hierarchy's time.
    void Update(float dt) override;
    void PrepareRender() override;
    void DetachAll() override;
    // The widget's post-load, then the drawable and the mesh.
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // The grid displaced for time t, handed to the vertex image.
    void Animate(float t);

    const std::vector<vec2>& GetRestGrid() const { return m_restGrid; }
    const std::shared_ptr<CVertexImage>& GetVertexImage() const { return m_vertexImage; }

    int32_t m_AlphaBlendMode = 0;
    std::string m_TextureName;
    uint32_t m_ColumnsCount = 3;
    uint32_t m_RowsCount = 1;
    float m_ColumnAmplitude = 0.1f;
    float m_ColumnSpeed = 1.0f;
    float m_ColumnPhaseShift = 137.0f;
    float m_ColumnStartPhase = 0.0f;
    float m_RowAmplitude = 0.1f;
    float m_RowSpeed = 1.0f;
    float m_RowPhaseShift = 137.0f;
    float m_RowStartPhase = 0.0f;

private:
    void Rebuild();
    void CreateDrawable();
    void ReleaseDrawable();
    // The counts as the grid uses them: within 1 .. 8 whatever a map holds.
    uint32_t Columns() const;
    uint32_t Rows() const;

    std::vector<vec2> m_restGrid;
    std::shared_ptr<IGfxAnimatedCustom2D> m_drawable;
    std::shared_ptr<CVertexImage> m_vertexImage;
};

} // namespace Tovik
