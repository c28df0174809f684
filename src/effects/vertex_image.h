// CVertexImage: turns control points inside a rectangle into a textured grid mesh of rows and columns,
// drawn by an animated custom drawable, and moves the mesh's vertices with the points every frame.
#pragma once

#include "core/math_types.h"

#include <memory>
#include <vector>

namespace Tovik {

class IGfxAnimatedCustom2D;

class CVertexImage {
public:
    // One vertex of the grid. index: the driving point's position in the list Build was given; the list's
    // size for a corner that no point drives; -1 for a vertex added by column filling.
    struct SVertex {
        float x = 0.0f;
        float y = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
        int index = -1;
    };

    explicit CVertexImage(std::shared_ptr<IGfxAnimatedCustom2D> drawable);
    virtual ~CVertexImage();

    // Build, the regularity test, the texture coordinates and the full mesh; false (and, for an irregular
    // grid, no drawable any more) when one of them fails or there is nothing to build.
    bool BuildFromPoints(const std::vector<vec2>& points, float width, float height);
    // The rows of the grid from the points and the rectangle's two corners (0, 0) and (width, height).
    void Build(const std::vector<vec2>& points, float width, float height);
    // Every row as long as the one before it; otherwise the rows are discarded, the drawable is released and
    // the answer is false.
    bool IsRegular();
    void SetTexCoords(float width, float height);
    // Sends the mesh: a full build (full) or an in-place update of the positions. An update after a full
    // build of the same rows and texture coordinates writes the positions only: the texture coordinates
    // and the indices the drawable holds are already those.
    void EmitMesh(bool full);
    // Every vertex whose index lies within the list takes that point's position; then an update pass.
    bool UpdatePositions(const std::vector<vec2>& points);

    const std::vector<std::vector<SVertex>>& GetRows() const { return m_rows; }
    const std::shared_ptr<IGfxAnimatedCustom2D>& GetDrawable() const { return m_drawable; }

private:
    std::vector<std::vector<SVertex>> m_rows;
    std::shared_ptr<IGfxAnimatedCustom2D> m_drawable;
    // True from a full build the drawable accepted until the rows or their texture coordinates change.
    bool m_meshSent = false;
    // The positions of an update pass, kept between frames so that no frame allocates them.
    std::vector<vec2> m_positions;
};

// Whether two coordinates lie on one grid line: equal values always; a value on the rectangle's border (0
// or limit) only with an equal one; others within 10 units.
bool SameLine(float a, float b, float limit);

} // namespace Tovik
